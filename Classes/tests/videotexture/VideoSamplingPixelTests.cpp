// Video frames on the ES 3 device on Mesa: textures the cache makes from BGRA pixel buffers, and
// CMVideoSampling with and without the cache, read back exactly.

#include <GLES2/gl2.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/CVTextureCache.h"
#include "Classes/DisplayManager.h"
#include "Classes/MorvaAppController.h"
#include "Classes/MorvaEngineEntry.h"
#include "Classes/MorvaView.h"
#include "Classes/VideoPlayer.h"
#include "Classes/tests/videotexture/VideoDisplayFixture.h"
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "platform/ios/Application.h"
#include "platform/ios/EAGL.h"
#include "platform/ios/MainGLContext.h"
#include "platform/ios/Screen.h"
#include "platform/ios/TextInput.h"
#include "platform/ios/VideoTextureCache.h"
#include "testsupport/GlesTestSupport.h"

namespace videosamplingtests {
namespace {

class VideoSamplingTest : public videotexturetests::VideoDisplayFixture {
  protected:
    // A 2 x 2 frame whose pixels are distinct per call: BGRA bytes in, RGBA expected back.
    static ios::SampleBuffer* Frame(uint8_t seed, std::vector<uint8_t>* rgba) {
        ios::PixelBuffer* image = ios::PixelBuffer::Create(2, 2);
        image->Lock();
        uint8_t* bgra = image->BaseAddress();
        rgba->assign(16, 0);
        for (int i = 0; i < 4; ++i) {
            const uint8_t r = uint8_t(seed + 10 * i), g = uint8_t(seed + 50 + i), b = uint8_t(200 - seed - i),
                          a = uint8_t(255 - i);
            bgra[4 * i] = b, bgra[4 * i + 1] = g, bgra[4 * i + 2] = r, bgra[4 * i + 3] = a;
            (*rgba)[4 * i] = r, (*rgba)[4 * i + 1] = g, (*rgba)[4 * i + 2] = b, (*rgba)[4 * i + 3] = a;
        }
        image->Unlock();
        ios::SampleBuffer* sample = ios::SampleBuffer::Create(image);
        image->Release();
        return sample;
    }

    // The texture's level 0, rows as stored (first row first).
    static std::vector<uint8_t> ReadTexture(uintptr_t texture, int width, int height) {
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GLuint(texture), 0);
        std::vector<uint8_t> pixels(size_t(width) * height * 4, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        glDeleteFramebuffers(1, &framebuffer);
        return pixels;
    }

    static GLint TextureParameter(uintptr_t texture, GLenum name) {
        GLint value = 0;
        glBindTexture(GL_TEXTURE_2D, GLuint(texture));
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        glBindTexture(GL_TEXTURE_2D, 0);
        return value;
    }
};

TEST_F(VideoSamplingTest, CacheTexturesShowEachFrameAndReturnTheLastOneToTheCache) {
    CMVideoSampling sampling;
    CMVideoSampling_Initialize(&sampling);
    ASSERT_NE(sampling.cvTextureCache, nullptr);
    EXPECT_EQ(sampling.glTex[0], 0u);
    uintptr_t firstTexture = 0;
    for (uint8_t seed : {uint8_t(1), uint8_t(30), uint8_t(60)}) {
        std::vector<uint8_t> expected;
        ios::SampleBuffer* sample = Frame(seed, &expected);
        int32_t width = 0, height = 0;
        const uintptr_t texture = CMVideoSampling_SampleBuffer(&sampling, sample, &width, &height);
        ASSERT_NE(texture, 0u);
        EXPECT_EQ(width, 2);
        EXPECT_EQ(height, 2);
        EXPECT_EQ(CMVideoSampling_LastSampledTexture(&sampling), texture);
        EXPECT_EQ(ReadTexture(texture, 2, 2), expected) << int(seed);
        EXPECT_EQ(TextureParameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(TextureParameter(texture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(TextureParameter(texture, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
        EXPECT_EQ(TextureParameter(texture, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
        // One live texture: the previous one went back, the cache was flushed and its GL texture reused.
        const auto* cache = static_cast<const ios::GLTextureCache*>(sampling.cvTextureCache);
        EXPECT_EQ(cache->LiveTextureCount(), 1);
        EXPECT_EQ(cache->PendingDeletionCount(), 0u);
        EXPECT_EQ(cache->RecycledTextureCount(), 0u);
        if (firstTexture == 0) firstTexture = texture;
        EXPECT_EQ(texture, firstTexture);
        // The image stays retained by the sampling after the frame is gone.
        ios::PixelBuffer* image = sample->ImageBuffer();
        sample->Release();
        EXPECT_EQ(sampling.cvImageBuffer, image);
    }
    CMVideoSampling_Uninitialize(&sampling);
    EXPECT_EQ(sampling.cvTextureCache, nullptr);
    EXPECT_EQ(sampling.cvImageBuffer, nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(VideoSamplingTest, AFailedCacheTextureGivesZeroButKeepsTheImage) {
    CMVideoSampling sampling;
    CMVideoSampling_Initialize(&sampling);
    std::vector<uint8_t> expected;
    ios::SampleBuffer* sample = Frame(5, &expected);
    ios::GLTextureCache::FailNextTextureCreationForTests(-6663);
    int32_t width = 0, height = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(CMVideoSampling_SampleBuffer(&sampling, sample, &width, &height), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error at CVOpenGLESTextureCacheCreateTextureFromImage: -6663\n");
    EXPECT_EQ(sampling.cvImageBuffer, sample->ImageBuffer());
    EXPECT_EQ(sample->ImageBuffer()->RefCount(), 2);
    EXPECT_EQ(CMVideoSampling_LastSampledTexture(&sampling), 0u);
    sample->Release();
    CMVideoSampling_Uninitialize(&sampling);
}

TEST_F(VideoSamplingTest, WithoutTheCacheTwoTexturesAlternate) {
    SetCanUseCVTextureCache(false);
    CMVideoSampling sampling;
    CMVideoSampling_Initialize(&sampling);
    ASSERT_EQ(sampling.cvTextureCache, nullptr);
    ASSERT_NE(sampling.glTex[0], 0u);
    ASSERT_NE(sampling.glTex[1], 0u);
    std::vector<uintptr_t> textures;
    std::vector<std::vector<uint8_t>> frames;
    for (uint8_t seed : {uint8_t(2), uint8_t(40), uint8_t(80)}) {
        std::vector<uint8_t> expected;
        ios::SampleBuffer* sample = Frame(seed, &expected);
        int32_t width = 0, height = 0;
        textures.push_back(CMVideoSampling_SampleBuffer(&sampling, sample, &width, &height));
        frames.push_back(expected);
        sample->Release();
        EXPECT_EQ(ReadTexture(textures.back(), 2, 2), expected) << int(seed);
        EXPECT_EQ(TextureParameter(textures.back(), GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    }
    // The texture of one sample is the one the sample after next overwrites; the one between is intact.
    EXPECT_NE(textures[0], textures[1]);
    EXPECT_EQ(textures[0], textures[2]);
    EXPECT_EQ(ReadTexture(textures[1], 2, 2), frames[1]);
    CMVideoSampling_Uninitialize(&sampling);
    EXPECT_EQ(sampling.glTex[0], 0u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(VideoSamplingTest, ReadableTargetsAndRefusals) {
    auto* cache = static_cast<ios::GLTextureCache*>(CreateCVTextureCache());
    ASSERT_NE(cache, nullptr);
    ios::PixelBuffer* buffer = nullptr;
    auto* target = static_cast<ios::GLCacheTexture*>(CreateReadableRTFromCVTextureCache(cache, 4, 3, &buffer));
    ASSERT_NE(target, nullptr);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->Width(), 4);
    EXPECT_EQ(buffer->Height(), 3);
    EXPECT_NE(GetGLTextureFromCVTextureCache(target), 0u);
    EXPECT_FALSE(IsCVTextureFlipped(target));
    EXPECT_EQ(CreateTextureFromCVTextureCache(cache, nullptr, 4, 3), nullptr);
    EXPECT_EQ(CreateTextureFromCVTextureCache(nullptr, buffer, 4, 3), nullptr);
    // A size other than the image's is refused by the cache (printed).
    testing::internal::CaptureStdout();
    EXPECT_EQ(CreateTextureFromCVTextureCache(cache, buffer, 8, 3), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("CVOpenGLESTextureCacheCreateTextureFromImage"),
              std::string::npos);
    target->Release();
    EXPECT_EQ(cache->PendingDeletionCount(), 1u);
    FlushCVTextureCache(cache);
    EXPECT_EQ(cache->PendingDeletionCount(), 0u);
    EXPECT_EQ(cache->RecycledTextureCount(), 1u);
    // Only a texture of the same size takes the flushed one's place.
    ios::PixelBuffer* other = CreatePixelBufferForCVTextureCache(2, 2);
    ios::VideoCacheObject* small = CreateTextureFromCVTextureCache(cache, other, 2, 2);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(cache->RecycledTextureCount(), 1u);
    ios::VideoCacheObject* again = CreateTextureFromCVTextureCache(cache, buffer, 4, 3);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(cache->RecycledTextureCount(), 0u);
    small->Release();
    again->Release();
    other->Release();
    buffer->Release();
    cache->Release();
    // Without the cache nothing is made.
    SetCanUseCVTextureCache(false);
    EXPECT_EQ(CreateCVTextureCache(), nullptr);
    EXPECT_EQ(GetGLTextureFromCVTextureCache(nullptr), 0u);
    // Metal without the application's Metal device: asked for a cache, creation fails aloud.
    SetCanUseCVTextureCache(true);
    MorvaSetSelectedRenderingAPI(apiNone);
    MorvaSetSelectedRenderingAPI(apiMetal);
    testing::internal::CaptureStdout();
    EXPECT_EQ(CreateCVTextureCache(), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Error at CVOpenGLESTextureCacheCreate: "),
              std::string::npos);
}

// A lost context as Mesa shows it: the name's number is free again (ES binds an unused number as a new texture),
// and another object takes it: a 2 x 2 texture of one colour under that number.
std::vector<uint8_t> Solid(uint8_t red) { return {red, 0, 0, 255, red, 0, 0, 255, red, 0, 0, 255, red, 0, 0, 255}; }
GLuint TakeNumberOfLostName(GLuint lost, uint8_t red) {
    glDeleteTextures(1, &lost);
    const std::vector<uint8_t> pixels = Solid(red);
    glBindTexture(GL_TEXTURE_2D, lost);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return lost;
}

// After a lost context the cache's kept names are another object's: a new frame must not be written into it, and
// neither the flush nor the cache's end may delete it.
TEST_F(VideoSamplingTest, ACacheOverALostContextNeitherReusesNorDeletesItsDeadNames) {
    auto* cache = static_cast<ios::GLTextureCache*>(CreateCVTextureCache());
    ASSERT_NE(cache, nullptr);
    std::vector<uint8_t> first, second;
    ios::SampleBuffer* a = Frame(3, &first);
    ios::SampleBuffer* b = Frame(70, &second);
    auto* made = static_cast<ios::GLCacheTexture*>(CreateTextureFromCVTextureCache(cache, a->ImageBuffer(), 2, 2));
    ASSERT_NE(made, nullptr);
    const GLuint recycled = made->Name();
    made->Release();
    FlushCVTextureCache(cache);
    ASSERT_EQ(cache->RecycledTextureCount(), 1u);

    ios::AdvanceMainGLContextGenerationForTests();
    const GLuint other = TakeNumberOfLostName(recycled, 200);
    auto* fresh = static_cast<ios::GLCacheTexture*>(CreateTextureFromCVTextureCache(cache, b->ImageBuffer(), 2, 2));
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->Name(), other);
    EXPECT_EQ(ReadTexture(fresh->Name(), 2, 2), second);
    EXPECT_EQ(ReadTexture(other, 2, 2), Solid(200)) << "the new frame went into another object's texture";
    EXPECT_EQ(cache->RecycledTextureCount(), 0u);

    // A live texture of the lost context has no name any more, and its release hands back nothing to delete.
    auto* live = static_cast<ios::GLCacheTexture*>(CreateTextureFromCVTextureCache(cache, a->ImageBuffer(), 2, 2));
    ASSERT_NE(live, nullptr);
    const GLuint liveName = live->Name();
    fresh->Release();
    FlushCVTextureCache(cache);
    ios::AdvanceMainGLContextGenerationForTests();
    EXPECT_FALSE(live->IsOfCurrentContext());
    EXPECT_EQ(GetGLTextureFromCVTextureCache(live), 0u);
    const GLuint another = TakeNumberOfLostName(liveName, 120);
    live->Release();
    cache->Release();
    EXPECT_TRUE(glIsTexture(other));
    EXPECT_TRUE(glIsTexture(another)) << "the cache deleted a dead name that another object holds";
    EXPECT_EQ(ReadTexture(another, 2, 2), Solid(120));
    glDeleteTextures(1, &other);
    glDeleteTextures(1, &another);
    a->Release();
    b->Release();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A frame sampled before a loss is shown again after it, from the image the sampling kept, in a texture of the
// new context; the next frames follow. Both with the cache and with the sampling's own two textures.
TEST_F(VideoSamplingTest, SamplingAfterALostContextShowsItsFramesInTexturesOfTheNewContext) {
    for (const bool withCache : {true, false}) {
        SCOPED_TRACE(withCache ? "with the cache" : "without the cache");
        SetCanUseCVTextureCache(withCache);
        CMVideoSampling sampling;
        CMVideoSampling_Initialize(&sampling);
        std::vector<uint8_t> first, second;
        ios::SampleBuffer* a = Frame(9, &first);
        ios::SampleBuffer* b = Frame(90, &second);
        int32_t width = 0, height = 0;
        const uintptr_t before = CMVideoSampling_SampleBuffer(&sampling, a, &width, &height);
        ASSERT_NE(before, 0u);
        const GLuint spare = sampling.glTex[1];

        ios::AdvanceMainGLContextGenerationForTests();
        std::vector<GLuint> others = {TakeNumberOfLostName(GLuint(before), 210)};
        if (!withCache) others.push_back(TakeNumberOfLostName(spare, 150));
        if (withCache) {
            const uintptr_t again = CMVideoSampling_LastSampledTexture(&sampling);
            ASSERT_NE(again, 0u);
            EXPECT_NE(again, before);
            EXPECT_EQ(ReadTexture(again, 2, 2), first);
            EXPECT_EQ(TextureParameter(again, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        }
        const uintptr_t next = CMVideoSampling_SampleBuffer(&sampling, b, &width, &height);
        ASSERT_NE(next, 0u);
        for (GLuint other : others) EXPECT_NE(next, other);
        EXPECT_EQ(ReadTexture(next, 2, 2), second);
        EXPECT_EQ(ReadTexture(others[0], 2, 2), Solid(210)) << "a frame went into another object's texture";
        if (!withCache) {
            EXPECT_EQ(ReadTexture(others[1], 2, 2), Solid(150));
        }
        CMVideoSampling_Uninitialize(&sampling);
        for (GLuint other : others) {
            EXPECT_TRUE(glIsTexture(other));
            glDeleteTextures(1, &other);
        }
        a->Release();
        b->Release();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

// A video played to a texture: each new frame of the movie is sampled into the texture the player
// returns, the same texture comes back while the clock shows the same frame, and nothing once every
// frame is read.
TEST_F(VideoSamplingTest, AVideoPlayedToATextureShowsEachFrameOfTheMovie) {
    const std::string path = "/tmp/morva-video-texture-" + std::to_string(getpid()) + ".mvfs";
    ios::MovieAsset asset;
    asset.width = 2, asset.height = 2, asset.framesPerSecond = 10, asset.frameCount = 3;
    std::vector<std::vector<uint8_t>> expected(3);
    for (uint32_t f = 0; f < 3; ++f)
        for (int i = 0; i < 4; ++i) {
            const uint8_t r = uint8_t(40 * f + i), g = uint8_t(90 + f), b = uint8_t(200 - 30 * f), a = 255;
            asset.frames.insert(asset.frames.end(), {b, g, r, a});
            expected[f].insert(expected[f].end(), {r, g, b, a});
        }
    const std::vector<uint8_t> bytes = ios::WriteMovieAsset(asset);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    ios::GetMainRunLoop().Reset();
    VideoPlayer player;
    EXPECT_EQ(player.curFrameTexture(), 0u) << "no reader before playing to a texture";
    ASSERT_TRUE(player.loadVideo(ios::MovieURL{path, true}));
    ios::RunPendingMainThreadCalls();
    ASSERT_TRUE(player.playToTexture());
    // The clock at 0.05 s shows frame 1 (the first frame later than the clock), at 0.15 s frame 2.
    for (size_t frame = 1; frame < 3; ++frame) {
        player.advanceTime(frame == 1 ? 0.05 : 0.1);
        const uintptr_t texture = player.curFrameTexture();
        ASSERT_NE(texture, 0u) << frame;
        EXPECT_EQ(ReadTexture(texture, 2, 2), expected[frame]) << frame;
        EXPECT_EQ(player.curFrameTexture(), texture) << "the clock did not move";
        EXPECT_EQ(player.videoSize().width, 2);
    }
    player.advanceTime(0.1);
    EXPECT_EQ(player.curFrameTexture(), 0u) << "every frame read";
    player.unloadPlayer();
    std::remove(path.c_str());
    ios::GetMainRunLoop().Reset();
}

}  // namespace
}  // namespace videosamplingtests
