/*
 * Exercises volume textures through their managed class and checks the results in the native
 * texture's own memory. Textures are built by the managed constructor, changed with SetPixels and
 * Apply, and then read back byte by byte, because the tests compare stored pixels and not what a
 * getter reports. The scripting world and a graphics device have to exist before the first texture
 * is made. Refused calls are judged by three things together: the exception, the logged message
 * and the absence of any change.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Textures/Texture3D.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/tests/ScriptingLog.h"
#include "scripting-api/tests/ScriptingWorld.h"

namespace Texture3DApiSuite {
using MorvaEngine::Color;
using MorvaEngine::TextureFormat;
using MTexture3D = MorvaEngine::Texture3D;
using scriptingtest::ScriptingLog;

class Texture3DApiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scriptingtest::EnsureScriptingWorld();
        // A device is installed only when there is none, and TearDown leaves it in place, so later
        // tests find it and reuse it.
        if (!IsGfxDevice()) SetGfxDevice(new NullGfxDevice());
    }
    void TearDown() override {
        // The lookup gives null for a wrapper whose native texture a test has already destroyed,
        // and such entries are skipped.
        for (MTexture3D* t : made_)
            if (Morva::Object* native = Texture3DFromScriptingWrapper(t)) DestroySingleObject(native);
    }
    MTexture3D* Make(int32_t w, int32_t h, int32_t d, TextureFormat format, bool mipmap) {
        // The constructor runs before push_back, so a texture that raises while being built is
        // never recorded.
        made_.push_back(managed::New<MTexture3D>(w, h, d, format, mipmap));
        return made_.back();
    }
    static Morva::Texture3D& Native(MTexture3D* texture) { return ScriptingObjectToTexture3DOrThrow(texture); }
    static managed::Array<Color>* Filled(int32_t count, Color c) {
        auto* colors = managed::Array<Color>::New(count);
        for (int32_t i = 0; i < count; ++i) (*colors)[i] = c;
        return colors;
    }
    // The RGBA32 pixel `index` of level `level`, as r, g, b, a.
    static std::vector<int> Pixel(MTexture3D* texture, int level, int index) {
        Morva::Texture3D& n = Native(texture);
        // The size of the first `level` levels together is the offset at which that level starts.
        // For a 4 x 2 x 8 texture level 1 starts at 64 * 4 = 256, and its pixel 3 at 256 + 12 =
        // 268. The factor of 4 makes this helper fit four-byte formats only.
        const int64_t offset = Morva::Texture3D::ComputeDataSize(level, n.GetDataWidth(), n.GetDataHeight(),
                                                                 n.GetDepth(), n.GetTextureFormat());
        const uint8_t* p = n.GetRawImageData() + offset + 4 * index;
        return {p[0], p[1], p[2], p[3]};
    }

    std::vector<MTexture3D*> made_;
};

TEST_F(Texture3DApiTest, ConstructorBindsAVolumeWithItsSizesFormatAndChain) {
    MTexture3D* texture = Make(4, 2, 8, TextureFormat::RGBA32, true);
    Morva::Texture3D& native = Native(texture);
    EXPECT_EQ(native.GetClassID(), 117);
    EXPECT_EQ(GetScriptingWrapper(&native), texture);
    EXPECT_NE(native.GetInstanceID(), 0);
    EXPECT_EQ(texture->get_width(), 4);
    EXPECT_EQ(texture->get_height(), 2);
    EXPECT_EQ(native.GetDepth(), 8);
    EXPECT_EQ(native.GetTextureFormat(), kTexFormatRGBA32);
    // The longest side decides the number of levels: 8, 4, 2, 1. Width and height reach 1 earlier
    // and stay there.
    EXPECT_EQ(native.CountMipmaps(), 4) << "the depth of 8 sets the chain";
    // 4x2x8 + 2x1x4 + 1x1x2 + 1x1x1 pixels of four bytes.
    EXPECT_EQ(native.GetRawImageDataSize(), uint32_t(4 * (64 + 8 + 2 + 1)));

    MTexture3D* single = Make(2, 2, 2, TextureFormat::Alpha8, false);
    EXPECT_EQ(Native(single).CountMipmaps(), 1);
    // One byte for each of the 2 * 2 * 2 pixels, with no further levels.
    EXPECT_EQ(Native(single).GetRawImageDataSize(), 8u);
}

TEST_F(Texture3DApiTest, RefusedParametersLogTheReasonRaiseAndLeaveNoTexture) {
    // The size of 2048 is a power of two, so it passes that test and is stopped by the range check
    // instead. The expected message thus also shows which check refused the values.
    struct Case {
        int32_t width, height, depth, format;
        const char* logged;
    } cases[] = {
        {3, 4, 4, 4, "Texture3D has non-power of two size"},
        {4, -4, 4, 4, "Texture3D has non-power of two size"},
        {4, 4, 4, int32_t(TextureFormat::DXT1), "Invalid texture format for Texture3D"},
        {4, 4, 4, 99, "Invalid texture format for Texture3D"},
        {2048, 4, 4, 4, "Texture3D has out of range width / height / depth"},
        // The lowest integer passes the power-of-two test bit-wise; the range check still stops it.
        {4, 4, INT_MIN, 4, "Texture3D has out of range width / height / depth"},
    };
    // Taken before the loop, so a native texture left behind by any of the refused constructors
    // shows up in the count at the end.
    const size_t before = GetLiveObjectCount();
    for (const Case& c : cases) {
        // A fresh log for each case keeps the counts apart, since several cases expect the same
        // message.
        ScriptingLog log;
        System::Exception* ex = managed::CatchManaged(
            [&] { managed::New<MTexture3D>(c.width, c.height, c.depth, static_cast<TextureFormat>(c.format), true); });
        ASSERT_NE(ex, nullptr) << c.logged;
        EXPECT_EQ(ex->GetClass()->GetName(), "MorvaException");
        EXPECT_EQ(ex->get_Message()->ToUTF8(), "Failed to create texture because of invalid parameters.");
        EXPECT_EQ(log.Count(c.logged), 1u) << c.width << "x" << c.height << "x" << c.depth << " format " << c.format;
    }
    EXPECT_EQ(GetLiveObjectCount(), before);
}

TEST_F(Texture3DApiTest, SetPixelsWritesWholeLevelsSliceAfterSlice) {
    MTexture3D* texture = Make(4, 2, 8, TextureFormat::RGBA32, true);
    // Level 1 is 2x1x4: eight pixels, the slices one after another.
    auto* colors = managed::Array<Color>::New(8);
    // Steps of 32 divided by 255 turn back into the same bytes, up to 7 * 32 = 224, so a pixel
    // written to the wrong slice is noticed.
    for (int i = 0; i < 8; ++i) (*colors)[i] = Color{float(i * 32) / 255.0f, 0.0f, 1.0f, 1.0f};
    texture->SetPixels(colors, 1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Pixel(texture, 1, i), (std::vector<int>{i * 32, 0, 255, 255})) << i;
    // Levels that were never written still hold 0xCD in each byte, which makes a stray write
    // visible.
    EXPECT_EQ(Pixel(texture, 0, 0), (std::vector<int>{0xCD, 0xCD, 0xCD, 0xCD})) << "level 0 untouched";
    EXPECT_EQ(Pixel(texture, 2, 0), (std::vector<int>{0xCD, 0xCD, 0xCD, 0xCD})) << "level 2 untouched";

    // The one-argument form writes level 0, all 64 pixels.
    texture->SetPixels(Filled(64, Color{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(Pixel(texture, 0, 0), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(texture, 0, 63), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(texture, 1, 0), (std::vector<int>{0, 0, 255, 255})) << "level 1 keeps its own pixels";
}

TEST_F(Texture3DApiTest, ApplyRebuildsTheChainOnlyWhenAsked) {
    MTexture3D* texture = Make(4, 4, 4, TextureFormat::RGBA32, true);
    ASSERT_EQ(Native(texture).CountMipmaps(), 3);
    texture->SetPixels(Filled(64, Color{1.0f, 0.0f, 0.0f, 1.0f}));
    // Without the rebuild, level 1 keeps its unwritten bytes although level 0 is now red.
    texture->Apply(false);
    EXPECT_EQ(Pixel(texture, 1, 0), (std::vector<int>{0xCD, 0xCD, 0xCD, 0xCD}));
    texture->Apply();
    // Averaging a level of one colour gives that colour again, so the expected value does not
    // depend on how the levels are filtered.
    for (int level = 1; level < 3; ++level)
        EXPECT_EQ(Pixel(texture, level, 0), (std::vector<int>{255, 0, 0, 255})) << level;
}

TEST_F(Texture3DApiTest, WrongLevelsAndShortArraysAreLoggedAndWriteNothing) {
    // A 2 x 2 x 2 volume has two levels, 0 and 1, so level 2 below is the first one past the end.
    MTexture3D* texture = Make(2, 2, 2, TextureFormat::RGBA32, true);
    // A copy of the whole chain, 4 * (8 + 1) = 36 bytes, so a write to either level would be seen.
    const std::vector<uint8_t> before(Native(texture).GetRawImageData(),
                                      Native(texture).GetRawImageData() + Native(texture).GetRawImageDataSize());
    ScriptingLog log;
    auto* colors = Filled(8, Color{1.0f, 1.0f, 1.0f, 1.0f});
    texture->SetPixels(colors, 2);
    texture->SetPixels(colors, -1);
    EXPECT_EQ(log.Count("Invalid mip level"), 2u);
    // One colour short of the 8 pixels of level 0. Nothing is written, not even the seven that are
    // there.
    texture->SetPixels(Filled(7, Color{1.0f, 1.0f, 1.0f, 1.0f}), 0);
    EXPECT_EQ(log.Count("Array size must be at least width*height"), 1u);
    // A null or empty array is nothing to write, not an error.
    EXPECT_EQ(managed::CatchManaged([&] { texture->SetPixels(nullptr, 0); }), nullptr);
    texture->SetPixels(managed::Array<Color>::New(0), 0);
    // Two wrong levels and one short array make three messages, so the null and the empty array
    // logged nothing.
    EXPECT_EQ(log.messages.size(), 3u);
    const std::vector<uint8_t> after(Native(texture).GetRawImageData(),
                                     Native(texture).GetRawImageData() + Native(texture).GetRawImageDataSize());
    EXPECT_EQ(after, before);
}

TEST_F(Texture3DApiTest, DestroyedTexturesRaiseNullReference) {
    MTexture3D* texture = Make(2, 2, 2, TextureFormat::RGBA32, false);
    // The managed object stays in made_, and TearDown passes over it because its native texture is
    // gone.
    DestroySingleObject(&Native(texture));
    auto* colors = Filled(8, Color{});
    for (auto call : std::vector<std::function<void()>>{[&] { texture->SetPixels(colors); }, [&] { texture->Apply(); },
                                                        [&] { texture->get_width(); }}) {
        System::Exception* ex = managed::CatchManaged(call);
        EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
    }
}

}  // namespace Texture3DApiSuite
