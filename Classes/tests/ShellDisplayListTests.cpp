// The display manager's screens and the managed display list: connections follow the screens that
// connect and disconnect, and the engine rebuilds Display.displays by name with exactly the screens
// the manager reports available, in the order of the screens list. No GL: no surface is made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/DeviceIdentity.h"
#include "Classes/DisplayManager.h"
#include "Classes/MorvaEngineDisplay.h"
#include "Classes/MorvaShellHooks.h"
#include "Classes/tests/ShellWorld.h"
#include "Runtime/Player/PlayerSeams.h"
#include "platform/ios/Application.h"
#include "platform/ios/DisplayServices.h"
#include "platform/ios/EAGL.h"
#include "platform/ios/Screen.h"
#include "platform/ios/Views.h"
#include "scripting-api/rendering/Display.h"

namespace {

class ShellDisplayListTest : public testsupport::ShellWorldTest {
  protected:
    void TearDown() override {
        DisplayManager::Destroy();
        ios::ResetScreensForTests();
    }
    static std::vector<intptr_t> ManagedDisplays() {
        std::vector<intptr_t> out;
        MorvaEngine::DisplayArray* list = MorvaEngine::Display::displays.Get();
        for (int32_t i = 0; list != nullptr && i < list->Length(); ++i) out.push_back((*list)[i]->nativeDisplay);
        return out;
    }
};

TEST_F(ShellDisplayListTest, TheManagedListHoldsExactlyTheAvailableScreensInScreenOrder) {
    ios::Screen external;
    external.Set(40, 30, 2, 2);
    DisplayManager::Initialize();
    DisplayManager& manager = DisplayManager::Instance();
    ASSERT_NE(manager.mainDisplay(), nullptr);
    EXPECT_EQ(MorvaDisplayCount(), 1);

    const intptr_t mainScreen = reinterpret_cast<intptr_t>(&ios::Screen::Main());
    const intptr_t externalScreen = reinterpret_cast<intptr_t>(&external);
    ios::ConnectScreen(&external);
    EXPECT_EQ(MorvaDisplayCount(), 2);
    EXPECT_TRUE(MorvaDisplayAvailable(&external));
    EXPECT_EQ(ManagedDisplays(), (std::vector<intptr_t>{mainScreen, externalScreen}));
    EXPECT_EQ(MorvaEngine::Display::get_main()->nativeDisplay, mainScreen);
    // A connected screen gets no view or surface until the engine asks for it.
    EXPECT_EQ(manager.display(&external)->view(), nullptr);
    EXPECT_EQ(manager.display(&external)->surface(), nullptr);

    // Still in the screens list, but no longer a display the manager reports: the list leaves it out.
    manager.screenDidDisconnect(&external);
    EXPECT_EQ(ios::Screens().size(), 2u);
    EXPECT_FALSE(MorvaDisplayAvailable(&external));
    EXPECT_EQ(ManagedDisplays(), (std::vector<intptr_t>{mainScreen}));
}

TEST_F(ShellDisplayListTest, InitializeTwiceIsAnAssertionAndTheDisplayServicesAreInstalled) {
    DisplayManager::Initialize();
    (void)ios::TakeAssertionFailures();
    DisplayManager::Initialize();
    const std::vector<std::string> failures = ios::TakeAssertionFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], "Classes/Morva/DisplayManager: [DisplayManager Initialize] called after creating handler");

    const MorvaShellHooks savedHooks = GetMorvaShellHooks();
    const PlayerSeams savedSeams = GetPlayerSeams();
    InstallMorvaDisplayManager();
    const ios::DisplayServices& services = ios::GetDisplayServices();
    EXPECT_EQ(services.systemResolution, &MorvaDisplaySystemResolution);
    EXPECT_EQ(services.renderingBuffers, &MorvaDisplayRenderingBuffers);
    EXPECT_NE(GetMorvaShellHooks().presentDisplays, nullptr);
    GetMorvaShellHooks() = savedHooks;
    GetPlayerSeams() = savedSeams;
    ios::GetDisplayServices() = ios::DisplayServices();
    SetMorvaMainDisplaySizeQuery(nullptr);
    ios::SetBlitTextureFactory(ios::BlitTextureFactory());
}

}  // namespace
