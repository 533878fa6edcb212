/*
 * Exercises script-side render textures against a fake graphics device that allocates plain
 * records instead of GPU surfaces. The fixture installs that device, widens the graphics caps and
 * puts both back afterwards. A test drives a texture through its managed wrapper, then checks the
 * outcome on the native object behind it, on the device's record of the current target, or in the
 * captured log. Textures made with `New` are handed to Keep for destruction, while temporary ones
 * belong to the buffer pool that TearDown destroys. Cleanup has to run while the fake device is
 * still installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/tests/ScriptingLog.h"
#include "scripting-api/tests/ScriptingWorld.h"

namespace RenderTextureApiSuite {
using MorvaEngine::RenderTextureFormat;
using MRenderTexture = MorvaEngine::RenderTexture;

using scriptingtest::ScriptingLog;

// A headless device whose render surfaces are plain records, so render textures can be created and
// made the target.
class RenderTextureApiDevice : public NullGfxDevice {
  public:
    // The back buffer pair is registered with the base device and also made the current target, so
    // a test starts out rendering to the back buffer, as it does again after set_active(nullptr).
    RenderTextureApiDevice() {
        backColor.isColor = 1;
        backColor.isBackbuffer = 1;
        backDepth.isBackbuffer = 1;
        SetBackBufferColorSurface(&backColor);
        SetBackBufferDepthSurface(&backDepth);
        activeColor = &backColor;
        activeDepth = &backDepth;
    }
    // Frees surfaces that were never handed back through DestroyRenderSurface. The two back buffer
    // records are members and never enter `live`, so they are not deleted here.
    ~RenderTextureApiDevice() override {
        for (RenderSurfaceBase* s : live) delete s;
    }
    // Records only size and kind; the other creation arguments are dropped by the callers. The new
    // surface is owned by `live` until DestroyRenderSurface takes it out.
    RenderSurfaceHandle Make(bool color, int width, int height) {
        RenderSurfaceBase* s = new RenderSurfaceBase();
        s->width = width;
        s->height = height;
        s->isColor = color ? 1 : 0;
        live.push_back(s);
        return s;
    }
    RenderSurfaceHandle CreateRenderColorSurface(int, int width, int height, int, int, int, uint32_t) override {
        return Make(true, width, height);
    }
    RenderSurfaceHandle CreateRenderDepthSurface(int, int width, int height, int, int, int, uint32_t) override {
        return Make(false, width, height);
    }
    void DestroyRenderSurface(RenderSurfaceHandle surface) override {
        // The pointer leaves `live` before the delete, otherwise the destructor would delete the
        // same surface a second time.
        std::erase(live, surface);
        delete surface;
    }
    // Tracks the first colour target only. The count is ignored and colors[0] is read
    // unconditionally, so the caller has to pass at least one entry.
    void SetRenderTargets(int, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int, int) override {
        activeColor = colors[0];
        activeDepth = depth;
    }
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override { return index == 0 ? activeColor : nullptr; }
    RenderSurfaceHandle GetActiveRenderDepthSurface() override { return activeDepth; }
    // Counts calls, one per surface, so discarding a texture that has both colour and depth adds
    // 2.
    void DiscardContents(RenderSurfaceHandle) override { ++discards; }

    RenderSurfaceBase backColor, backDepth;
    RenderSurfaceHandle activeColor = nullptr, activeDepth = nullptr;
    std::vector<RenderSurfaceBase*> live;
    int discards = 0;
};

class RenderTextureApiTest : public ::testing::Test {
  protected:
    // The old device pointer and a copy of the caps are saved before anything is overwritten,
    // because TearDown restores from them. The caps are then set so that no test is turned down
    // for its format or size: the largest texture requested here is 256, well below the 2048
    // limit.
    void SetUp() override {
        scriptingtest::EnsureScriptingWorld();
        m_Previous = GetUncheckedGfxDevice();
        SetGfxDevice(&m_Device);
        m_SavedCaps = GetGraphicsCaps();
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasRenderToTexture = true;
        caps.maxRenderTextureSize = 2048;
        caps.npotRenderTextureLevel = 2;
        for (bool& format : caps.supportsRenderTextureFormat) format = true;
        // Starts from a default render texture state, so a target left active elsewhere cannot be
        // seen by this test.
        GetRenderTextureDeviceState() = RenderTextureDeviceState();
    }
    // The order matters: the active target is forgotten first, then pool and kept textures are
    // destroyed while m_Device is still current, so their surfaces go back to the device that
    // allocated them. Caps and previous device return last.
    void TearDown() override {
        GetRenderTextureDeviceState() = RenderTextureDeviceState();
        RenderBufferManager::Destroy();
        // The list holds wrappers, which can outlive their native texture. A wrapper that no
        // longer resolves gives null and is skipped.
        for (MRenderTexture* t : m_Made)
            if (Morva::Object* native = RenderTextureFromScriptingWrapper(t)) DestroySingleObject(native);
        GetGraphicsCaps() = m_SavedCaps;
        SetGfxDevice(m_Previous);
    }
    // Registers a texture for destruction in TearDown and passes it through, so it can wrap the
    // constructor call. Pool textures must stay out of it, since the pool is destroyed separately.
    MRenderTexture* Keep(MRenderTexture* texture) {
        m_Made.push_back(texture);
        return texture;
    }
    static Morva::RenderTexture& Native(MRenderTexture* texture) {
        return ScriptingObjectToRenderTextureOrThrow(texture);
    }

    RenderTextureApiDevice m_Device;
    GfxDevice* m_Previous = nullptr;
    GraphicsCaps m_SavedCaps;
    std::vector<MRenderTexture*> m_Made;
};

TEST_F(RenderTextureApiTest, ConstructorMakesAScriptTextureWithSizeDepthAndFormatButNoSurfaces) {
    MRenderTexture* texture = Keep(managed::New<MRenderTexture>(64, 32, 16, RenderTextureFormat::ARGBHalf));
    Morva::RenderTexture& native = Native(texture);
    // Wrapper and native object refer to each other: Native led from the wrapper to the texture,
    // and this checks the way back.
    EXPECT_EQ(GetScriptingWrapper(&native), texture);
    EXPECT_EQ(native.GetWidth(), 64);
    EXPECT_EQ(native.GetHeight(), 32);
    EXPECT_EQ(native.GetDepthFormat(), kDepthFormat16);
    EXPECT_EQ(texture->get_format(), RenderTextureFormat::ARGBHalf);
    EXPECT_TRUE(native.GetCreatedFromScript());
    EXPECT_FALSE(native.IsCreated()) << "surfaces wait for the first use";
    EXPECT_FALSE(native.GetSRGBReadWrite()) << "gamma colour space";
    // The size getters are the texture's virtual slots, overridden.
    MorvaEngine::Texture* asTexture = texture;
    EXPECT_EQ(asTexture->get_width(), 64);
    EXPECT_EQ(asTexture->get_height(), 32);

    // The short form asks for the default format, which the device resolves.
    MRenderTexture* plain = Keep(managed::New<MRenderTexture>(8, 8, 0));
    EXPECT_EQ(Native(plain).GetDepthFormat(), kDepthFormatNone);
    // The getter must report the resolved format, not the "default" placeholder that was
    // requested, and it must agree with what the native texture stores.
    EXPECT_NE(static_cast<int>(plain->get_format()), kRTFormatDefault);
    EXPECT_EQ(static_cast<int>(plain->get_format()), Native(plain).GetColorFormat());

    // Depth in bits maps to none, 16-bit or 24-bit buffers.
    struct DepthCase {
        int32_t bits;
        int format;
    } depths[] = {{-5, kDepthFormatNone}, {0, kDepthFormatNone}, {1, kDepthFormat16},
                  {16, kDepthFormat16},   {17, kDepthFormat24},  {24, kDepthFormat24}};
    // The bit count is rounded up to the next supported depth: 1 becomes 16 and 17 becomes 24,
    // while zero and negative values mean no depth buffer. The setter takes effect here because
    // the texture has no surfaces yet.
    for (const DepthCase& c : depths) {
        texture->set_depth(c.bits);
        EXPECT_EQ(native.GetDepthFormat(), c.format) << c.bits;
    }
    texture->set_isPowerOfTwo(true);  // accepted, nothing changes
    EXPECT_EQ(native.GetWidth(), 64);
}

TEST_F(RenderTextureApiTest, ActiveTargetCreatesSurfacesAndSettersAreRefusedUntilReleased) {
    MRenderTexture* texture = Keep(managed::New<MRenderTexture>(32, 16, 24));
    Morva::RenderTexture& native = Native(texture);
    // Making the texture active is its first use, which is what creates the surfaces. The device
    // must then hold this texture's colour surface as its target.
    MRenderTexture::set_active(texture);
    EXPECT_EQ(Morva::RenderTexture::GetActive(), &native);
    EXPECT_TRUE(native.IsCreated());
    EXPECT_EQ(m_Device.activeColor, native.GetColorSurface());

    // Four setters are called on a created texture. Width and height share one message, hence a
    // count of 2, while depth and format log one each. The refusals are log messages, not
    // exceptions, and the old values 32, 16 and 24-bit depth remain.
    ScriptingLog log;
    texture->set_width(128);
    texture->set_height(128);
    texture->set_depth(0);
    texture->set_format(RenderTextureFormat::RGB565);
    EXPECT_EQ(log.Count("Resizing of render texture that is loaded not supported!"), 2u);
    EXPECT_EQ(log.Count("Setting depth of render texture that is loaded not supported!"), 1u);
    EXPECT_EQ(log.Count("Changing format of render texture that is loaded not supported!"), 1u);
    EXPECT_EQ(texture->get_width(), 32);
    EXPECT_EQ(texture->get_height(), 16);
    EXPECT_EQ(native.GetDepthFormat(), kDepthFormat24);
    EXPECT_NE(texture->get_format(), RenderTextureFormat::RGB565);

    texture->DiscardContents();
    EXPECT_EQ(m_Device.discards, 2) << "colour and depth surfaces";
    texture->MarkRestoreExpected();

    // Null goes back to the back buffer.
    MRenderTexture::set_active(nullptr);
    EXPECT_EQ(Morva::RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(m_Device.activeColor, &m_Device.backColor);
    // Dropping the surfaces lifts the refusal: the same set_width(128) that was only logged above
    // now changes the width from 32 to 128.
    native.Release();
    texture->set_width(128);
    EXPECT_EQ(texture->get_width(), 128);
}

TEST_F(RenderTextureApiTest, TemporaryTexturesComeFromThePoolAndAreReusedAfterRelease) {
    // The exact counts below rely on the pool starting empty, which holds between these tests
    // because TearDown destroys it.
    RenderBufferManager& pool = GetRenderBufferManager();
    MRenderTexture* first = MRenderTexture::GetTemporary(256, 256);
    ASSERT_NE(first, nullptr);
    Morva::RenderTexture& native = Native(first);
    EXPECT_EQ(native.GetWidth(), 256);
    EXPECT_EQ(native.GetDepthFormat(), kDepthFormatNone) << "no depth buffer by default";
    EXPECT_FALSE(native.GetCreatedFromScript()) << "a new pool texture is the pool's";
    EXPECT_EQ(pool.GetHandedOutCount(), 1u);

    // Same size as `first` but with a depth buffer, so it has to be a separate texture. Two are
    // now handed out.
    MRenderTexture* deep = MRenderTexture::GetTemporary(256, 256, 24);
    EXPECT_NE(deep, first);
    EXPECT_EQ(Native(deep).GetDepthFormat(), kDepthFormat24);

    // Handed out drops from 2 to 1, and the next matching request returns the very same wrapper,
    // raising it to 2 again.
    MRenderTexture::ReleaseTemporary(first);
    EXPECT_EQ(pool.GetHandedOutCount(), 1u);
    EXPECT_EQ(MRenderTexture::GetTemporary(256, 256), first) << "the released texture is reused";
    EXPECT_TRUE(native.GetCreatedFromScript()) << "reused for a script, it is marked as the script's";
    MRenderTexture* half = MRenderTexture::GetTemporary(64, 64, 16, RenderTextureFormat::ARGBHalf,
                                                        MorvaEngine::RenderTextureReadWrite::Linear, 1);
    EXPECT_EQ(half->get_format(), RenderTextureFormat::ARGBHalf);
    EXPECT_EQ(Native(half).GetDepthFormat(), kDepthFormat16);
    // Created counts textures, not requests: first, deep and half make 3, and the reuse in between
    // adds nothing.
    EXPECT_EQ(pool.GetCreatedCount(), 3);

    // Only pool textures go back; null is ignored.
    MRenderTexture* own = Keep(managed::New<MRenderTexture>(8, 8, 0));
    // Two releases but one message: the script's own texture is reported, null passes silently.
    // The handed-out count stays at 3 in both cases.
    ScriptingLog log;
    MRenderTexture::ReleaseTemporary(own);
    MRenderTexture::ReleaseTemporary(nullptr);
    EXPECT_EQ(log.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"), 1u);
    EXPECT_EQ(pool.GetHandedOutCount(), 3u);
}

TEST_F(RenderTextureApiTest, ScriptTexturesReadAndWriteSRGBInLinearColourSpaceOnly) {
    MRenderTexture* gamma = Keep(managed::New<MRenderTexture>(8, 8, 0));
    EXPECT_EQ(MorvaEngine::QualitySettings::get_activeColorSpace(), MorvaEngine::ColorSpace::Gamma);
    EXPECT_FALSE(Native(gamma).GetSRGBReadWrite());
    MRenderTexture::set_active(gamma);
    EXPECT_FALSE(m_Device.GetSRGBWrite());
    MRenderTexture::set_active(nullptr);

    // Linear colour space is set up from two sides: the player setting is installed as a global
    // manager, and the platform seam is replaced by a captureless lambda, which converts to the
    // plain function pointer the seam stores.
    PlayerSettings* settings = CreateObject<PlayerSettings>();
    settings->m_ActiveColorSpace = 1;
    SetGlobalManagerAt(kPlayerSettings, settings);
    bool (*savedLinear)() = GetPlayerSeams().supportsLinearColorSpace;
    GetPlayerSeams().supportsLinearColorSpace = [] { return true; };
    EXPECT_EQ(MorvaEngine::QualitySettings::get_activeColorSpace(), MorvaEngine::ColorSpace::Linear);
    MRenderTexture* linear = Keep(managed::New<MRenderTexture>(8, 8, 0));
    // The results are kept in locals and checked only after the global state is back in place.
    const bool linearSRGB = Native(linear).GetSRGBReadWrite();
    MRenderTexture::set_active(linear);
    const bool writesSRGB = m_Device.GetSRGBWrite();
    MRenderTexture::set_active(nullptr);
    GetPlayerSeams().supportsLinearColorSpace = savedLinear;
    // The manager slot is cleared before the settings object is destroyed, so it never points at a
    // dead object.
    SetGlobalManagerAt(kPlayerSettings, nullptr);
    DestroySingleObject(settings);
    EXPECT_TRUE(linearSRGB);
    EXPECT_TRUE(writesSRGB) << "the target's sRGB write follows the texture";
}

TEST_F(RenderTextureApiTest, DestroyedTexturesRaiseNullReference) {
    MRenderTexture* texture = managed::New<MRenderTexture>(8, 8, 0);
    // Destroys only the native texture; the managed wrapper stays usable as a pointer. It was not
    // given to Keep because nothing is left for TearDown to destroy.
    DestroySingleObject(&Native(texture));
    for (auto call : std::vector<std::function<void()>>{
             [&] { texture->get_width(); }, [&] { texture->set_height(4); }, [&] { texture->set_depth(16); },
             [&] { texture->get_format(); }, [&] { texture->set_isPowerOfTwo(true); },
             [&] { texture->DiscardContents(); }, [&] { texture->MarkRestoreExpected(); }}) {
        // Even set_isPowerOfTwo, which changes nothing on a live texture, has to raise here. A
        // null result also fails the check, since dynamic_cast of null is null.
        System::Exception* ex = managed::CatchManaged(call);
        EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
    }
    // Static calls take a dead wrapper as null: the back buffer, nothing released.
    MRenderTexture::set_active(texture);
    EXPECT_EQ(Morva::RenderTexture::GetActive(), nullptr);
    MRenderTexture::ReleaseTemporary(texture);
}

// Placed here for the device fixture: the built-in textures are made once graphics start.
TEST_F(RenderTextureApiTest, WhiteAndBlackTexturesAreTheEngineBuiltIns) {
    // Has to run before the getters. The assertion after it keeps the white comparison from
    // passing with null on both sides.
    InitBuiltinTextures();
    ASSERT_NE(GetWhiteTexture(), nullptr);
    MorvaEngine::Texture2D* white = MorvaEngine::Texture2D::get_whiteTexture();
    MorvaEngine::Texture2D* black = MorvaEngine::Texture2D::get_blackTexture();
    EXPECT_EQ(Texture2DFromScriptingWrapper(white), GetWhiteTexture());
    EXPECT_EQ(Texture2DFromScriptingWrapper(black), GetBlackTexture());
    EXPECT_EQ(MorvaEngine::Texture2D::get_whiteTexture(), white) << "one wrapper per texture";
    EXPECT_NE(white, black);
}

}  // namespace RenderTextureApiSuite
