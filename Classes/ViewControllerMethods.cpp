/*
 * Fills a controller class record with functions that answer orientation and status-bar questions.
 * Orientations are worked out from the screen manager on each call, while both status-bar answers
 * come from Info.plist through one shared cache. The orientation installer takes its functions as
 * arguments, so a caller can supply others in place of the defaults.
 */
#include "Classes/ViewControllerMethods.h"

#include "platform/ios/Application.h"
#include "platform/ios/Screen.h"

namespace {
struct StatusBarCache {
    bool read = false;
    bool hidden = true;
    int32_t style = 0;
};
StatusBarCache s_StatusBarCache;

const StatusBarCache& ReadStatusBarCache() {
    // The first question of either kind fills both fields; later ones never look at the plist
    // again until the cache is reset.
    if (!s_StatusBarCache.read) {
        const ios::PlistValue& info = ios::MainBundleInfoDictionary();
        const ios::PlistValue& hidden = info.Get("UIStatusBarHidden");
        s_StatusBarCache.hidden = hidden.IsNull() ? true : hidden.AsBool();
        const std::string& style = info.Get("UIStatusBarStyle").AsString();
        s_StatusBarCache.style =
            style == "UIStatusBarStyleBlackOpaque" || style == "UIStatusBarStyleBlackTranslucent" ? 1 : 0;
        s_StatusBarCache.read = true;
    }
    return s_StatusBarCache;
}
}  // namespace

int32_t DefaultSupportedInterfaceOrientations() {
    const ios::ScreenManagerIPhone& screen = ios::GetScreenManager();
    const int32_t requested = screen.GetRequestedOrientation();
    if (requested == 5) {
        // Each of the low four bits moves up one place, so 5 (1 and 4) becomes 10 (2 and 8).
        // Higher bits are dropped, and an empty mask gives 0.
        const int32_t bits = screen.GetAutorotationMask();
        int32_t mask = 0;
        if (bits & 1) mask |= 2;
        if (bits & 2) mask |= 4;
        if (bits & 4) mask |= 8;
        if (bits & 8) mask |= 16;
        return mask;
    }
    // The range check comes before the shift: 3 gives 8, while 0 or 6 falls back to 2.
    return requested >= 1 && requested <= 4 ? int32_t(1) << requested : 2;
}

bool DefaultShouldAutorotate() { return true; }
bool InfoPlistPrefersStatusBarHidden() { return ReadStatusBarCache().hidden; }
int32_t InfoPlistPreferredStatusBarStyle() { return ReadStatusBarCache().style; }
void ResetStatusBarCacheForTests() { s_StatusBarCache = StatusBarCache(); }

void AddViewControllerOrientationMethods(ViewControllerClassRecord& viewControllerClass,
                                         int32_t (*supportedOrientations)(), bool (*shouldAutorotate)()) {
    viewControllerClass.supportedInterfaceOrientations = supportedOrientations;
    viewControllerClass.shouldAutorotate = shouldAutorotate;
    viewControllerClass.typeEncodings["supportedInterfaceOrientations"] = "I8@0:4";
    viewControllerClass.typeEncodings["shouldAutorotate"] = "c8@0:4";
}

void AddDefaultOrientationMethods(ViewControllerClassRecord& viewControllerClass) {
    AddViewControllerOrientationMethods(viewControllerClass, &DefaultSupportedInterfaceOrientations,
                                        &DefaultShouldAutorotate);
}

void AddStatusBarMethods(ViewControllerClassRecord& viewControllerClass) {
    viewControllerClass.prefersStatusBarHidden = &InfoPlistPrefersStatusBarHidden;
    viewControllerClass.preferredStatusBarStyle = &InfoPlistPreferredStatusBarStyle;
    viewControllerClass.typeEncodings["prefersStatusBarHidden"] = "c8@0:4";
    viewControllerClass.typeEncodings["preferredStatusBarStyle"] = "i8@0:4";
}

void AddViewControllerMethods(ViewControllerClassRecord& viewControllerClass) {
    AddDefaultOrientationMethods(viewControllerClass);
    AddStatusBarMethods(viewControllerClass);
}
