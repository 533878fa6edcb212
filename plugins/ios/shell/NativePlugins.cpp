/*
 * Connects the plug-ins to the shell once per process: it registers a factory for the game's
 * application controller, names that class as the one to use, and brings the invitation manager
 * into being.
 */
#include "plugins/ios/shell/NativePlugins.h"

#include "Classes/MorvaAppController.h"
#include "platform/ios/Application.h"
#include "plugins/ios/shell/FriendsInvitation.h"
#include "plugins/ios/shell/VantorClientPlugin.h"

void RegisterNativePlugins() {
    static bool s_Registered = false;
    if (s_Registered) return;
    s_Registered = true;
    ios::RegisterDelegateClass("VantorAppController",
                               [] { return static_cast<ios::ApplicationDelegate*>(new VantorAppController()); });
    AppControllerClassName = "VantorAppController";
    // Called only for its effect: first use creates the manager and registers it as a listener.
    morva::plugins::FIManager::sharedManager();
}
