/*
 * Puts the process into a known state for one test and puts it back afterwards. The constructor
 * moves the standard user defaults to a folder of its own, resets the plug-ins' and platform's
 * shared state, then wires view, root controller, application controller and application together
 * and starts capturing the log. A test then acts on the plug-ins, turns the run loop with RunFor,
 * and reads the results with TakeLog and TakeMessages, which empty what they read. The log buffer
 * belongs to the process and not to a stage, so stages must follow one another and not overlap.
 */
#include "plugins/ios/shell/tests/ShellPluginsStage.h"

#include <unistd.h>

#include <filesystem>
#include <mutex>

#include "platform/ios/Application.h"
#include "platform/ios/LocalNotifications.h"
#include "platform/ios/NotificationStore.h"
#include "platform/ios/PushBackend.h"
#include "platform/ios/SharingServices.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/UserDefaults.h"
#include "platform/ios/WebStorage.h"
#include "platform/ios/WebView.h"
#include "plugins/ios/QMPCore.h"
#include "plugins/ios/shell/FriendsInvitation.h"
#include "plugins/ios/shell/QMPWebView.h"
#include "plugins/ios/shell/VantorClientPlugin.h"

namespace shellpluginstest {

namespace {
int s_stageCount = 0;
std::mutex g_stageLogMutex;
std::vector<std::string> g_stageLog;
// The log writer is a plain function pointer without a context, so the lines go to a global. The
// lock lets a line come from another thread while TakeLog swaps the buffer.
void CaptureStageLog(const char* line) {
    std::lock_guard<std::mutex> lock(g_stageLogMutex);
    g_stageLog.emplace_back(line);
}

// Runs at both ends of a stage. It clears whatever the standard defaults are at that moment, so it
// must run while they point into the stage's folder.
void ResetPluginWorld() {
    morva::plugins::QMPWebConfig::sharedConfig().resetForTests();
    morva::plugins::ResetFriendsInvitationForTests();
    ios::ResetWebStorageForTests();
    ios::UserDefaults::Standard().ClearRegisteredDefaults();
    ios::UserDefaults::Standard().Remove(morva::plugins::kFirstLookUpDefaultsKey);
    ios::ResetLocalNotificationsForTests();
    ios::ResetNotificationStore();
    ios::push::ResetPushBackendForTests();
    ios::ResetSharingForTests();
    ios::SetInstalledURLSchemes({});
    ios::TakeOpenedURLs();
    ios::GetMainRunLoop().Reset();
    SendMessageQueue& queue = GetSendMessageQueue();
    std::lock_guard<std::recursive_mutex> lock(queue.Mutex());
    queue.Clear();
}
}  // namespace

ShellPluginsStage::ShellPluginsStage() : controller_(std::make_unique<VantorAppController>()) {
    // The user defaults of a stage live in a file of its own.
    previousDefaults_ = ios::UserDefaults::Standard().GetPath();
    // The process id keeps parallel test runs apart and the counter keeps stages apart: the second
    // stage of process 4711 gets "shell-plugins-4711-2".
    defaultsFolder_ = (std::filesystem::temp_directory_path() /
                       ("shell-plugins-" + std::to_string(::getpid()) + "-" + std::to_string(++s_stageCount)))
                          .string();
    std::filesystem::create_directories(defaultsFolder_);
    ios::SetStandardUserDefaultsPath(defaultsFolder_ + "/UserDefaults.prefs");
    ResetPluginWorld();
    ios::SetWebViewLoading(ios::WebViewLoading::Driven);
    ios::GetFrameClock().SetStepped(1.0 / 60.0);
    rootView_.SetContentScaleFactor(2);
    root_.SetView(&rootView_);
    controller_->setRootViewController(&root_);
    ios::Application::Shared().SetDelegate(controller_.get());
    morva::plugins::SetDeviceLogWriter(&CaptureStageLog);
    // Drops lines left in the shared buffer by earlier stages or by the set-up.
    TakeLog();
}

ShellPluginsStage::~ShellPluginsStage() {
    morva::plugins::SetDeviceLogWriter(nullptr);
    // The application was given raw pointers to members of this stage, so it lets go of them
    // before they are destroyed.
    ios::Application::Shared().ResetForTests();
    controller_->setRootViewController(nullptr);
    root_.SetView(nullptr);
    ResetPluginWorld();
    ios::SetWebViewLoading(ios::WebViewLoading::Fetch);
    ios::SetStandardUserDefaultsPath(previousDefaults_);
    std::error_code error;
    // The overload with an error code does not throw on a file system error, which a destructor
    // must not let out.
    std::filesystem::remove_all(defaultsFolder_, error);
}

std::vector<std::string> ShellPluginsStage::TakeLog() {
    std::lock_guard<std::mutex> lock(g_stageLogMutex);
    std::vector<std::string> lines;
    lines.swap(g_stageLog);
    return lines;
}

std::vector<std::string> ShellPluginsStage::TakeMessages() {
    SendMessageQueue& queue = GetSendMessageQueue();
    // Held from the first read to the clearing, so that a message queued by another thread in
    // between is not lost unread.
    std::lock_guard<std::recursive_mutex> lock(queue.Mutex());
    std::vector<std::string> messages;
    for (size_t i = 0; i < queue.Count(); ++i) {
        const SendMessageRecord record = queue.CopyAt(i);
        messages.push_back(record.objectName + "." + record.methodName + "(" + record.message + ")");
    }
    queue.Clear();
    return messages;
}

void ShellPluginsStage::RunFor(double seconds) {
    // The loop ends only because the turns move the stepped clock. The extra turn afterwards
    // serves work that falls due at the deadline itself.
    const double until = ios::GetFrameClock().Now() + seconds;
    while (ios::GetFrameClock().Now() < until) ios::GetMainRunLoop().RunOnce();
    ios::GetMainRunLoop().RunOnce();
}

}  // namespace shellpluginstest
