// The shell's rendering resolution: the player setting targetResolution applied to the main display's
// size on the device in hand.

#include <gtest/gtest.h>

#include <string>

#include "Classes/DeviceIdentity.h"
#include "Classes/tests/ShellWorld.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/Views.h"

namespace deviceidentity {
namespace {

class RenderingResolutionTest : public testsupport::ShellWorldTest {
  protected:
    void SetUp() override {
        previous_ = GlobalManagerAt(kPlayerSettings);
        settings_ = CreateObject<PlayerSettings>();
        SetGlobalManagerAt(kPlayerSettings, settings_);
        model_ = ios::HardwareModel();
    }
    void TearDown() override {
        SetGlobalManagerAt(kPlayerSettings, previous_);
        DestroySingleObject(settings_);
        ios::SetHardwareModel(model_);
        ios::Screen::Main().Reset();
        SetMorvaMainDisplaySizeQuery(nullptr);
    }
    Morva::Object* previous_ = nullptr;
    PlayerSettings* settings_ = nullptr;
    std::string model_;
};

TEST_F(RenderingResolutionTest, TargetResolutionScalesTheMainDisplayOrFixesTheSize) {
    ios::SetHardwareModel("iPhone3,1");  // iPhone4
    ios::Screen::Main().Set(320, 480, 2, 2);
    unsigned width = 0, height = 0;
    settings_->targetResolution = 3;
    MorvaGetRenderingResolution(&width, &height);
    EXPECT_EQ(width, 384u);
    EXPECT_EQ(height, 576u);
    settings_->targetResolution = 6;
    MorvaGetRenderingResolution(&width, &height);
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 960u);
    // The display manager's size, once it answers, is the one scaled.
    SetMorvaMainDisplaySizeQuery([](float* w, float* h) { *w = 1000, *h = 500; });
    settings_->targetResolution = 4;
    MorvaGetRenderingResolution(&width, &height);
    EXPECT_EQ(width, 800u);
    EXPECT_EQ(height, 400u);
    settings_->targetResolution = 0;
    MorvaGetRenderingResolution(&width, &height);
    EXPECT_EQ(width, 1000u);
    EXPECT_EQ(height, 500u);
}

}  // namespace
}  // namespace deviceidentity
