/*
 * Builds a small GL ES 3 rendering setup before each test and takes it down afterwards. Setup goes
 * from the device to the screen size, the display manager, the main view and its surface, and
 * checks for the main context only once the surface exists; the cache switch comes last. Teardown
 * turns the cache off first and ends with the base fixture.
 */
#pragma once
// The ES 3 device on Mesa behind a 16 x 16 main display whose context is current, with the video
// texture cache allowed: what the video-frame suites draw and sample with.

#include <gtest/gtest.h>

#include "Classes/CVTextureCache.h"
#include "Classes/DisplayManager.h"
#include "Classes/MorvaAppController.h"
#include "Classes/MorvaEngineEntry.h"
#include "Classes/MorvaView.h"
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "platform/ios/EAGL.h"
#include "platform/ios/Screen.h"

namespace videotexturetests {

class VideoDisplayFixture : public gles30test::DeviceES3Test {
  protected:
    static constexpr int kScreenSide = 16;

    void SetUp() override {
        gles30test::DeviceES3Test::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the display would be built on top of a failed device setup.
        if (HasFatalFailure()) return;
        MorvaSetSelectedRenderingAPI(apiNone);
        MorvaSetSelectedRenderingAPI(apiOpenGLES3);
        ios::Screen::Main().Set(kScreenSide, kScreenSide, 1, 1);
        ios::GetScreenManager().UpdateSurfaceSize(kScreenSide, kScreenSide, 1);
        InitRenderingGLES();
        InstallMorvaDisplayManager();
        DisplayManager::Initialize();
        DisplayConnection* main = DisplayManager::Instance().mainDisplay();
        ASSERT_NE(main, nullptr);
        main->createView(true, false);
        RenderingSurfaceParams params{};
        params.renderW = params.renderH = kScreenSide;
        params.use32bitColor = true;
        params.use24bitDepth = true;
        main->recreateSurface(params);
        ASSERT_NE(MorvaMainContext(), nullptr);
        ios::EAGLContext::SetCurrentContext(MorvaMainContext());
        SetCanUseCVTextureCache(true);
    }
    void TearDown() override {
        SetCanUseCVTextureCache(false);
        DisplayManager::Destroy();
        ios::ResetScreensForTests();
        ios::ReleaseScreenManager();
        ios::Screen::Main().Reset();
        MorvaSetSelectedRenderingAPI(apiNone);
        gles30test::DeviceES3Test::TearDown();
    }
};

}  // namespace videotexturetests
