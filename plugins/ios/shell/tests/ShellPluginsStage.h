#pragma once
// The stage the shell plug-ins' suites play on: the game's application controller as the application's
// delegate with a root view controller over a 320 x 568 point view at scale 2, the web view playing its
// loads, the plug-ins' process-wide state reset, the plug-ins' log lines and queued messages captured.

#include <memory>
#include <string>
#include <vector>

#include "platform/ios/SendMessageQueue.h"
#include "platform/ios/Views.h"

class VantorAppController;

namespace shellpluginstest {

class ShellPluginsStage {
  public:
    ShellPluginsStage();
    ~ShellPluginsStage();
    ShellPluginsStage(const ShellPluginsStage&) = delete;
    ShellPluginsStage& operator=(const ShellPluginsStage&) = delete;

    ios::ViewController& Root() { return root_; }
    ios::View& RootView() { return rootView_; }
    VantorAppController& Controller() { return *controller_; }
    // The plug-ins' log lines since the last call.
    std::vector<std::string> TakeLog();
    // The queued messages since the last call, as "object.method(text)".
    std::vector<std::string> TakeMessages();
    // Turns of the main run loop covering this many frame-clock seconds.
    void RunFor(double seconds);

  private:
    std::unique_ptr<VantorAppController> controller_;
    ios::ViewController root_;
    ios::View rootView_{ios::MakeRect(0, 0, 320, 568)};
    std::string previousDefaults_;
    std::string defaultsFolder_;
};

}  // namespace shellpluginstest
