#pragma once
// The orientation and status-bar methods the shell adds to its view-controller classes at run time,
// so every controller answers the system's orientation and status-bar questions the same way. A
// class is a record of method slots; an installer fills the slots (and records the type encodings).

#include <cstdint>
#include <map>
#include <string>

struct ViewControllerClassRecord {
    std::string name;
    int32_t (*supportedInterfaceOrientations)() = nullptr;
    bool (*shouldAutorotate)() = nullptr;
    bool (*prefersStatusBarHidden)() = nullptr;
    int32_t (*preferredStatusBarStyle)() = nullptr;
    std::map<std::string, std::string> typeEncodings;  // selector -> encoding of the added methods
};

void AddViewControllerOrientationMethods(ViewControllerClassRecord& viewControllerClass,
                                         int32_t (*supportedOrientations)(), bool (*shouldAutorotate)());
void AddDefaultOrientationMethods(ViewControllerClassRecord& viewControllerClass);
void AddStatusBarMethods(ViewControllerClassRecord& viewControllerClass);
void AddViewControllerMethods(ViewControllerClassRecord& viewControllerClass);

// The default implementations. Supported orientations: the auto-rotation mask's orientations when the
// engine asked for auto-rotation (5), else the one it asked for (1-4: 2, 4, 8, 16; anything else 2).
int32_t DefaultSupportedInterfaceOrientations();
bool DefaultShouldAutorotate();
// "UIStatusBarHidden" (hidden when missing) and "UIStatusBarStyle" (1 for the two black styles, else
// 0), read from the bundle's Info.plist on first use and kept.
bool InfoPlistPrefersStatusBarHidden();
int32_t InfoPlistPreferredStatusBarStyle();
void ResetStatusBarCacheForTests();
