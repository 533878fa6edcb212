/*
 * Checks which slots each installer fills in a class record, how the engine's orientation request
 * becomes a mask, and how the status bar values are read and kept. The screen manager, the info
 * dictionary and the status bar cache are shared by the process, so the tests that change them
 * reset them when done.
 */
#include <gtest/gtest.h>

#include "Classes/ViewControllerMethods.h"
#include "platform/ios/Application.h"
#include "platform/ios/Screen.h"

namespace ViewControllerMethodsSuite {

TEST(ViewControllerMethods, InstallersFillTheirSlots) {
    ViewControllerClassRecord splash;
    splash.name = "SplashScreenController";
    AddStatusBarMethods(splash);
    EXPECT_NE(splash.prefersStatusBarHidden, nullptr);
    // An installer leaves the slots of the other group null.
    EXPECT_EQ(splash.supportedInterfaceOrientations, nullptr);
    EXPECT_EQ(splash.typeEncodings.at("preferredStatusBarStyle"), "i8@0:4");

    ViewControllerClassRecord movie;
    movie.name = "MovieViewController";
    AddDefaultOrientationMethods(movie);
    EXPECT_EQ(movie.supportedInterfaceOrientations, &DefaultSupportedInterfaceOrientations);
    EXPECT_TRUE(movie.shouldAutorotate());
    EXPECT_EQ(movie.prefersStatusBarHidden, nullptr);

    ViewControllerClassRecord all;
    all.name = "MorvaDefaultViewController";
    AddViewControllerMethods(all);
    EXPECT_EQ(all.typeEncodings.size(), 4u);
    EXPECT_EQ(all.typeEncodings.at("supportedInterfaceOrientations"), "I8@0:4");
}

TEST(ViewControllerMethods, SupportedOrientationsFollowTheEnginesRequest) {
    ios::ScreenManagerIPhone& screen = ios::GetScreenManager();
    // Requests 1 to 4 give the single bit 1 << requested, and 0 gives the same mask as 1. Request
    // 5 takes the autorotation bits moved up by one: 1 | 8 becomes 2 | 16.
    const struct {
        int32_t requested;
        int32_t autorotationBits;
        int32_t mask;
    } cases[] = {{1, 0, 2}, {2, 0, 4}, {3, 0, 8}, {4, 0, 16}, {0, 0, 2}, {5, 1 | 8, 2 | 16}, {5, 15, 30}, {5, 4, 8}};
    for (const auto& c : cases) {
        screen.Reset();
        screen.RequestOrientation(c.requested);
        screen.SetAutorotationMask(c.autorotationBits);
        EXPECT_EQ(DefaultSupportedInterfaceOrientations(), c.mask) << c.requested << " " << c.autorotationBits;
    }
    screen.Reset();
}

TEST(ViewControllerMethods, StatusBarValuesComeFromTheInfoPlistOnceAndDefaultToHidden) {
    const struct {
        const char* hidden;  // null: key missing
        const char* style;
        bool expectHidden;
        int32_t expectStyle;
    } cases[] = {
        {nullptr, nullptr, true, 0},
        {"NO", "UIStatusBarStyleBlackOpaque", false, 1},
        {"YES", "UIStatusBarStyleBlackTranslucent", true, 1},
        {"NO", "UIStatusBarStyleLightContent", false, 0},
    };
    for (const auto& c : cases) {
        ios::PlistValue info = ios::PlistValue::MakeDictionary();
        if (c.hidden) info.Set("UIStatusBarHidden", ios::PlistValue::Boolean(std::string(c.hidden) == "YES"));
        if (c.style) info.Set("UIStatusBarStyle", ios::PlistValue::String(c.style));
        ios::SetMainBundleInfoDictionary(info);
        // Without this the values read in the first case would answer for all the others.
        ResetStatusBarCacheForTests();
        EXPECT_EQ(InfoPlistPrefersStatusBarHidden(), c.expectHidden);
        EXPECT_EQ(InfoPlistPreferredStatusBarStyle(), c.expectStyle);
    }
    // Kept: a later change of the dictionary is not seen.
    ios::SetMainBundleInfoDictionary(ios::PlistValue::MakeDictionary());
    // The last case stored false. The empty dictionary set just now would give true, the default,
    // so false proves the kept value was used.
    EXPECT_FALSE(InfoPlistPrefersStatusBarHidden());
    ResetStatusBarCacheForTests();
    ios::ReloadMainBundleInfoDictionary();
}

}  // namespace ViewControllerMethodsSuite
