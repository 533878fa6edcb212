/*
 * Drives two-dimensional textures through their managed class: construction, pixel access, image
 * loading, sampler settings and use after destruction. The managed calls do the work, and the
 * outcome is checked either through the managed getters or on the native texture behind the
 * wrapper. Make records the textures for TearDown, which needs the scripting world and graphics
 * device that SetUp prepares. Two kinds of failure are kept apart throughout: calls that raise an
 * exception, and calls that log a message and return null or an array without the requested
 * pixels.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageDecoding.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/bindings/TextureBindings.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/tests/ScriptingLog.h"
#include "scripting-api/tests/ScriptingWorld.h"

namespace TextureApiSuite {
using MorvaEngine::Color;
using MorvaEngine::Color32;
using MorvaEngine::TextureFormat;
using MTexture2D = MorvaEngine::Texture2D;

// A null managed string becomes a visible marker, so a failed comparison prints something readable
// instead of following a null pointer.
std::string Text(System::String* s) { return s != nullptr ? s->ToUTF8() : std::string("<null>"); }

using scriptingtest::ScriptingLog;

class TextureApiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scriptingtest::EnsureScriptingWorld();
        // The device is created once and kept for the tests that follow, because a texture needs
        // one and TearDown does not remove it.
        if (!IsGfxDevice()) SetGfxDevice(new NullGfxDevice());
    }
    void TearDown() override {
        // Textures already destroyed by their test give null here and are left alone.
        for (MTexture2D* t : made_)
            if (Morva::Object* native = Texture2DFromScriptingWrapper(t)) DestroySingleObject(native);
    }
    // Takes a finished texture and not its parameters, because the tests call several different
    // constructors. If the constructor raises, Make is never entered and nothing is recorded.
    MTexture2D* Make(MTexture2D* texture) {
        made_.push_back(texture);
        return texture;
    }
    static Morva::Texture2D& Native(MTexture2D* texture) { return ScriptingObjectToTexture2DOrThrow(texture); }
    static std::string MessageOf(System::Exception* ex) { return ex != nullptr ? Text(ex->get_Message()) : "<none>"; }

    std::vector<MTexture2D*> made_;
};

TEST_F(TextureApiTest, ConstructorsBindANativeTextureWithTheirDefaults) {
    MTexture2D* plain = Make(managed::New<MTexture2D>(4, 4));
    Morva::Texture2D& native = Native(plain);
    EXPECT_EQ(native.GetTextureFormat(), kTexFormatARGB32);
    EXPECT_TRUE(native.HasMipMap());
    // Sides of 4, 2 and 1 make three levels.
    EXPECT_EQ(native.CountMipmaps(), 3);
    EXPECT_EQ(native.GetColorSpace(), 1) << "sRGB unless linear is asked for";
    EXPECT_EQ(plain->get_width(), 4);
    EXPECT_EQ(plain->get_height(), 4);
    EXPECT_EQ(GetScriptingWrapper(&native), plain);

    // The last argument asks for linear colour, stored as colour space 0. The shorter constructors
    // leave it out and get 1.
    MTexture2D* linear = Make(managed::New<MTexture2D>(8, 2, TextureFormat::RGB24, false, true));
    EXPECT_EQ(Native(linear).GetTextureFormat(), kTexFormatRGB24);
    EXPECT_FALSE(Native(linear).HasMipMap());
    EXPECT_EQ(Native(linear).GetColorSpace(), 0);
    MTexture2D* alpha = Make(managed::New<MTexture2D>(2, 2, TextureFormat::Alpha8, true));
    EXPECT_EQ(Native(alpha).GetColorSpace(), 1);
}

TEST_F(TextureApiTest, InvalidParametersRaiseAndLeaveNoTexture) {
    ScriptingLog log;
    // Counted before the refused constructors run and compared afterwards, so a native object left
    // over from a failed construction is caught.
    const size_t before = GetLiveObjectCount();
    // The rows try a negative width, a height of 20000 and a format number of 99. They are built
    // without Make, as there should be no texture to clean up.
    struct Case {
        int32_t width, height, format;
    } cases[] = {{-1, 4, 5}, {4, 20000, 5}, {4, 4, 99}};
    for (const Case& c : cases) {
        System::Exception* ex = managed::CatchManaged(
            [&] { managed::New<MTexture2D>(c.width, c.height, static_cast<TextureFormat>(c.format), false); });
        ASSERT_NE(ex, nullptr) << c.width;
        EXPECT_EQ(ex->GetClass()->GetName(), "MorvaException") << c.width;
        EXPECT_EQ(MessageOf(ex), "Failed to create texture because of invalid parameters.") << c.width;
    }
    EXPECT_EQ(GetLiveObjectCount(), before);
}

TEST_F(TextureApiTest, WholeLevelPixelsUseLevelSizesThatNeverDropBelowOne) {
    MTexture2D* texture = Make(managed::New<MTexture2D>(16, 4, TextureFormat::RGBA32, true));
    // The wider side sets the chain: 16, 8, 4, 2, 1. The height runs 4, 2, 1 and then stays at 1
    // for the last two levels.
    ASSERT_EQ(Native(texture).CountMipmaps(), 5);
    auto* colors = managed::Array<Color>::New(2);
    (*colors)[0] = Color{1.0f, 0.0f, 0.0f, 1.0f};
    (*colors)[1] = Color{0.0f, 0.0f, 1.0f, 0.0f};
    // Halving the height of 4 three times would give 0. It is held at 1, so the level takes
    // exactly the two colours prepared above.
    texture->SetPixels(colors, 3);  // 16 x 4 at level 3 is 2 x 1
    managed::Array<Color>* level = texture->GetPixels(3);
    ASSERT_EQ(level->Length(), 2);
    // Only components of 0 and 1 are used, since they survive the conversion to bytes and back
    // exactly and can be compared without a tolerance.
    EXPECT_EQ((*level)[0].r, 1.0f);
    EXPECT_EQ((*level)[0].a, 1.0f);
    EXPECT_EQ((*level)[1].b, 1.0f);
    EXPECT_EQ((*level)[1].a, 0.0f);
    // Level 4 is 1 x 1. Level 0, read by the form without an argument, has 16 * 4 = 64 pixels.
    EXPECT_EQ(texture->GetPixels(4)->Length(), 1);
    EXPECT_EQ(texture->GetPixels()->Length(), 64);

    texture->SetPixel(3, 2, Color{0.0f, 1.0f, 0.0f, 1.0f});
    managed::Array<Color32>* bytes = texture->GetPixels32();
    ASSERT_EQ(bytes->Length(), 64);
    // Pixels are stored row by row, so x 3, y 2 is found at 2 * 16 + 3 = 35.
    const Color32 set = (*bytes)[2 * 16 + 3];
    EXPECT_EQ(set.r, 0);
    EXPECT_EQ(set.g, 255);
    EXPECT_EQ(set.a, 255);
    // Bilinear samples of mip 0: a level of one colour reads that colour anywhere.
    auto* green = managed::Array<Color>::New(64);
    for (int i = 0; i < 64; ++i) (*green)[i] = Color{0.0f, 1.0f, 0.0f, 1.0f};
    texture->SetPixels(green);
    const Color bilinear = texture->GetPixelBilinear(0.3f, 0.6f);
    EXPECT_EQ((std::vector<float>{bilinear.r, bilinear.g, bilinear.b, bilinear.a}), (std::vector<float>{0, 1, 0, 1}));
}

TEST_F(TextureApiTest, GetPixels32OutsideTheChainLogsTheCountAndReturnsNull) {
    MTexture2D* texture = Make(managed::New<MTexture2D>(16, 4));
    ScriptingLog log;
    // The chain has five levels, so 5 is the first one past the end. The number in the message is
    // the count of levels, and the last that can be read is 4, as shown below.
    EXPECT_EQ(texture->GetPixels32(5), nullptr);
    EXPECT_EQ(texture->GetPixels32(-1), nullptr);
    EXPECT_EQ(log.Count("GetPixels32 failed: invalid miplevel, must be between 0 and 5"), 2u);
    ASSERT_NE(texture->GetPixels32(4), nullptr);
    EXPECT_EQ(texture->GetPixels32(4)->Length(), 1);
}

TEST_F(TextureApiTest, BlocksThatCannotBeArraysGiveAnEmptyArrayAndTheTexturesError) {
    MTexture2D* texture = Make(managed::New<MTexture2D>(8, 8));
    ScriptingLog log;
    // A negative width gives an empty array and not null, so a script that uses the result without
    // checking it still works. The log carries the reason.
    managed::Array<Color>* negative = texture->GetPixels(0, 0, -4, 4, 0);
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(negative->Length(), 0);
    // The same log is used for the whole test, so the expected counts grow from one call to the
    // next.
    EXPECT_EQ(log.Count("Width and height must be positive"), 1u);
    // Two negative sides would make a small positive product.
    EXPECT_EQ(texture->GetPixels(0, 0, -100000, -100000, 0)->Length(), 0);
    EXPECT_EQ(log.Count("Width and height must be positive"), 2u);
    // The product 65536 * 65536 is 2 to the power of 32, which would wrap to 0 in 32 bits. The
    // sides have to be judged before they are multiplied.
    managed::Array<Color>* huge = texture->GetPixels(0, 0, 65536, 65536, 0);
    EXPECT_EQ(huge->Length(), 0);
    EXPECT_EQ(log.Count("Texture rectangle is out of bounds"), 1u);
    // Wider than the whole texture: never readable, so no array of the caller's size either.
    EXPECT_EQ(texture->GetPixels(0, 0, 9, 1, 0)->Length(), 0);
    EXPECT_EQ(log.Count("Texture rectangle is out of bounds"), 2u);
    // A block that is an array but not inside the level is returned zeroed.
    managed::Array<Color>* outside = texture->GetPixels(6, 0, 4, 1, 0);
    // The block is no wider than the texture, so its array of 4 is made, but columns 6 to 9 run
    // past the last column, 7. The colours stay zero, alpha included.
    ASSERT_EQ(outside->Length(), 4);
    EXPECT_EQ((*outside)[3].a, 0.0f);
}

TEST_F(TextureApiTest, LoadImageDecodesPngAndTurnsJunkIntoTheErrorPicture) {
    MTexture2D* texture = Make(managed::New<MTexture2D>(2, 2));
    ScriptingLog log;
    auto* junk = managed::Array<uint8_t>::New(16);
    for (int i = 0; i < 16; ++i) (*junk)[i] = uint8_t(i * 7);
    // Bytes that are no picture do not make the call fail: it returns true, and the texture turns
    // into an 8 x 8 RGB24 picture. A script cannot tell bad data from the return value.
    EXPECT_TRUE(texture->LoadImage(junk));
    EXPECT_EQ(texture->get_width(), 8);
    EXPECT_EQ(texture->get_height(), 8);
    EXPECT_EQ(Native(texture).GetTextureFormat(), kTexFormatRGB24);

    // A 3 x 2 RGBA picture written here by the engine's PNG encoder.
    const uint8_t rgba[3 * 2 * 4] = {255, 0,  0,  255, 0,  255, 0,  128, 0,  0,   255, 255,
                                     10,  20, 30, 40,  50, 60,  70, 80,  90, 100, 110, 120};
    // The 12 is the length of a row in bytes, 3 pixels of 4 bytes. The const_cast is needed
    // because ImageReference is given a pointer to writable bytes.
    ImageReference picture(3, 2, 12, kTexFormatRGBA32, const_cast<uint8_t*>(rgba));
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodeImageToPNG(picture, png));
    auto* bytes = managed::Array<uint8_t>::New(int32_t(png.size()));
    for (size_t i = 0; i < png.size(); ++i) (*bytes)[int32_t(i)] = png[i];
    EXPECT_TRUE(texture->LoadImage(bytes));
    // Loading replaces the size as well as the pixels: the texture was 8 x 8 after the previous
    // load and is now 3 x 2.
    ASSERT_EQ(texture->get_width(), 3);
    ASSERT_EQ(texture->get_height(), 2);
    managed::Array<Color32>* read = texture->GetPixels32();
    ASSERT_EQ(read->Length(), 6);
    // Pixel i is compared with the four source bytes at 4 * i, so the row order has to survive
    // both encoding and loading. The varied alpha values, such as 128 and 40, show that
    // transparency is kept too.
    for (int i = 0; i < 6; ++i) {
        const Color32 c = (*read)[i];
        const uint8_t* e = rgba + 4 * i;
        EXPECT_EQ((std::vector<int>{c.r, c.g, c.b, c.a}), (std::vector<int>{e[0], e[1], e[2], e[3]})) << i;
    }
}

TEST_F(TextureApiTest, AfterApplyMakingItUnreadableEveryPixelCallThrows) {
    MTexture2D* texture = Make(managed::New<MTexture2D>(4, 4));
    // The first argument skips the rebuilding of the smaller levels, and the second gives up
    // access to the pixels from scripts.
    texture->Apply(false, true);
    EXPECT_FALSE(Native(texture).IsReadable());
    const std::string expected =
        "Texture '' is not readable, the texture memory can not be accessed from scripts. You can make the texture "
        "readable in the Texture Import Settings.";
    // Sixteen colours fill the 4 x 4 level exactly, so SetPixels has no other reason to refuse
    // than the missing access.
    auto* colors = managed::Array<Color>::New(16);
    // Apply is in the list as well: once the pixels are given up, a second Apply raises the same
    // exception.
    std::vector<std::function<void()>> calls = {
        [&] { texture->SetPixel(0, 0, Color{}); }, [&] { texture->GetPixelBilinear(0.5f, 0.5f); },
        [&] { texture->SetPixels(colors); },       [&] { texture->GetPixels(); },
        [&] { texture->GetPixels32(); },           [&] { texture->Apply(); },
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        System::Exception* ex = managed::CatchManaged(calls[i]);
        ASSERT_NE(ex, nullptr) << i;
        EXPECT_EQ(ex->GetClass()->GetName(), "MorvaException") << i;
        EXPECT_EQ(MessageOf(ex), expected) << i;
    }
    // LoadImage has no readable check.
    ScriptingLog log;
    // A null result means that nothing was raised, even for an empty array on a texture that can
    // no longer be read.
    EXPECT_EQ(managed::CatchManaged([&] { texture->LoadImage(managed::Array<uint8_t>::New(0)); }), nullptr);
}

TEST_F(TextureApiTest, SamplerSettersSizeSettersAndDestroyedTextures) {
    MTexture2D* texture = Make(managed::New<MTexture2D>(4, 8));
    texture->set_filterMode(MorvaEngine::FilterMode::Trilinear);
    texture->set_wrapMode(MorvaEngine::TextureWrapMode::Clamp);
    texture->set_anisoLevel(5);
    // The setters are managed calls, and the values are checked on the native texture, where they
    // are stored.
    EXPECT_EQ(Native(texture).GetFilterMode(), kTexFilterTrilinear);
    EXPECT_EQ(Native(texture).GetWrapMode(), kTexWrapClamp);
    EXPECT_EQ(Native(texture).GetAnisoLevel(), 5);
    texture->set_filterMode(static_cast<MorvaEngine::FilterMode>(42));
    EXPECT_EQ(Native(texture).GetFilterMode(), kTexFilterTrilinear) << "clamped into range";
    const MorvaEngine::Vector2 texel = texture->get_texelSize();
    EXPECT_EQ(texel.x, Native(texture).GetTexelSizeX());
    EXPECT_EQ(texel.y, Native(texture).GetTexelSizeY());
    // The size has setters, but they only raise. They are tried while the native texture is alive,
    // so the message cannot stem from a missing object.
    EXPECT_EQ(MessageOf(managed::CatchManaged([&] { texture->set_width(2); })), "not implemented");
    EXPECT_EQ(MessageOf(managed::CatchManaged([&] { texture->set_height(2); })), "not implemented");

    // From here on the wrapper has no native texture. The calls below cover a getter, a sampler
    // setter, image loading and pixel reading, and they are all expected to raise the null
    // reference.
    DestroySingleObject(&Native(texture));
    for (auto call :
         std::vector<std::function<void()>>{[&] { texture->get_width(); }, [&] { texture->set_wrapMode({}); },
                                            [&] { texture->LoadImage(nullptr); }, [&] { texture->GetPixels32(); }}) {
        System::Exception* ex = managed::CatchManaged(call);
        EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
    }
}

TEST_F(TextureApiTest, TexturesMadeByCodeAreRegisteredAndAwake) {
    // Created from native code with no managed object involved. It is not recorded in made_, so
    // the test destroys it itself at the end.
    Morva::Texture2D* texture = CreateTexture2DFromCode(4, MemoryLabel::BaseObject);
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture->GetInstanceID(), 0);
    // The texture can be found by its id, which shows that it was registered and not merely
    // allocated.
    EXPECT_EQ(FindObjectFromInstanceID(texture->GetInstanceID()), texture);
    EXPECT_EQ(texture->GetMemoryLabel(), MemoryLabel::BaseObject);
    // A texture that no script created still gets a managed wrapper of the right class when one is
    // asked for.
    auto* wrapper = static_cast<MTexture2D*>(GetScriptingWrapper(texture));
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetClass()->GetName(), "Texture2D");
    DestroySingleObject(texture);
}

}  // namespace TextureApiSuite
