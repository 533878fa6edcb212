// The managed bridges of the game client and invitation plug-ins: nothing without the native object,
// the keys from the deployment settings, the engine log lines, and the native calls they make; the share
// list's setting built from a message and a link; invitation codes from launch URLs reaching the receiver
// through the shell's delivery; the logging switch on both sides.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "Classes/MorvaEngineEntry.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "framework/plugins/ClientPlugin.h"
#include "framework/plugins/FriendsInvitation.h"
#include "framework/plugins/tests/PluginsTestSupport.h"
#include "framework/services/tests/ServicesWorld.h"
#include "platform/ios/Application.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/LocalNotifications.h"
#include "platform/ios/PushBackend.h"
#include "platform/ios/SharingServices.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "plugins/ios/shell/FriendsInvitation.h"
#include "plugins/ios/shell/tests/ShellPluginsStage.h"
#include "scripting-api/object/GameObject.h"

namespace pluginstest {
namespace {

namespace P = Vantor::Common::Plugin;
namespace FI = FriendsInvitationPlugin;

// Guards g_bridgeLog, which the log callback appends to and TakeEngineLog empties.
std::mutex g_bridgeLogMutex;
std::vector<std::string> g_bridgeLog;
// Keeps the message alone and drops the second text and the log type, so the tests compare
// messages only.
void CaptureBridgeLog(const std::string& message, const std::string&, LogType) {
    std::lock_guard<std::mutex> lock(g_bridgeLogMutex);
    g_bridgeLog.push_back(message);
}

System::String* BridgeText(const char* text) { return System::String::New(text); }

// Runs the bridges over a staged native shell and engine frames, with the engine log captured.
// Game objects made through Make are destroyed at the end of the test.
class PluginBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        frames_.Start();
        SetLogReceivedCallback(&CaptureBridgeLog, false);
        // Drops lines left in the process-wide list, so that a test sees its own lines only.
        TakeEngineLog();
    }
    void TearDown() override {
        // The callback goes first, so nothing logged during the clean-up is captured. The objects
        // are destroyed before the last frame and delivery, and then the process-wide settings and
        // the logging switch return to their defaults for the next test.
        SetLogReceivedCallback(nullptr, false);
        for (MorvaEngine::GameObject* made : made_) MorvaEngine::Object::DestroyImmediate(made);
        frames_.Frame(0.0);
        DeliverPluginMessages();
        frames_.Stop();
        ios::SetMainDeploymentSettings(ios::DeploymentSettings());
        FI::FiLog::set_Enabled(false);
    }
    // Creates a game object of the given name and adds a T to it. The name matters where a plug-in
    // addresses its messages by object name, as with the invitation receiver below.
    template <class T>
    T* Make(const char* name) {
        auto* object = managed::New<MorvaEngine::GameObject>(BridgeText(name));
        made_.push_back(object);
        return object->AddComponent<T>();
    }
    // The swap under the lock empties the shared list, so each call returns only the lines logged
    // since the call before it.
    std::vector<std::string> TakeEngineLog() {
        std::lock_guard<std::mutex> lock(g_bridgeLogMutex);
        std::vector<std::string> lines;
        lines.swap(g_bridgeLog);
        return lines;
    }

    // Members are constructed in this order and destroyed in reverse, so the stage outlives the
    // frames.
    shellpluginstest::ShellPluginsStage stage_;
    servicestest::EngineFrames frames_;
    std::vector<MorvaEngine::GameObject*> made_;
};

TEST_F(PluginBridgeTest, WithoutTheNativeObjectTheClientOnlyLogs) {
    // Initialize is not called here, so there is no native object: the questions answer with an
    // empty text or false, and the setters write their log line without reaching the native side.
    P::VantorClientObject* client = Make<P::VantorClientObject>("Game");
    EXPECT_FALSE(client->get_IsInitialized());
    EXPECT_EQ(client->GetParseInstallationData()->ToUTF8(), "");
    EXPECT_FALSE(client->ShareViaTwitter(BridgeText("hi"), nullptr));
    client->UpdateParseColumn(P::ParseColumn::isPushNewsEnabled, false);
    client->SetLocalNotificationInterval(P::VantorClientObject::KeyLocalNotificationApRest, BridgeText("t"),
                                         BridgeText("m"), 600);
    client->SetLocalNotificationRepeatable(2, BridgeText("t"), BridgeText("m"), BridgeText("2015/06/01 21:00"));
    // This overload takes two numbers instead of a date text; they appear in the log as "3 21".
    client->SetLocalNotificationRepeatable(2, BridgeText("t"), BridgeText("m"), 3, 21);
    client->CancelLocalNotification(3);
    EXPECT_TRUE(ios::ScheduledLocalNotifications().empty());
    EXPECT_EQ(ios::push::GetPushRecords().saves, 0);
    EXPECT_EQ(TakeEngineLog(), (std::vector<std::string>{
                                   "UpdateParseColumn:isPushNewsEnabled, False",
                                   "SetLocalNotificationInterval:600",
                                   "SetLocalNotificationRepeatable:2015/06/01 21:00",
                                   "SetLocalNotificationRepeatable:3 21",
                                   "CancelLocalNotification:3",
                               }));
    EXPECT_EQ(P::ParseColumnText::ColumnName(P::ParseColumn::isPushMaintenanceEnabled)->ToUTF8(),
              "isPushMaintenanceEnabled");
}

TEST_F(PluginBridgeTest, TheClientRegistersWithTheConfiguredKeysAndDrivesTheNativeHalf) {
    ios::DeploymentSettings settings;
    // Both keys contain "Key-0123456789", the piece that the log check further down searches for.
    settings.SetString(P::VantorClientObject::ApplicationKeySetting, "appKey-0123456789-0123456789-0123456789");
    settings.SetString(P::VantorClientObject::ClientKeySetting, "cliKey-0123456789-0123456789-0123456789");
    // The settings have to be in place before Initialize, which registers with the keys found in
    // them.
    ios::SetMainDeploymentSettings(settings);
    P::VantorClientObject* client = Make<P::VantorClientObject>("Game");
    client->Initialize();
    EXPECT_TRUE(client->get_IsInitialized());
    EXPECT_TRUE(ios::push::ApplicationKeysEqual("appKey-0123456789-0123456789-0123456789",
                                                "cliKey-0123456789-0123456789-0123456789"));
    EXPECT_NE(client->GetParseInstallationData()->ToUTF8().find("\"deviceType\": \"ios\""), std::string::npos);
    client->UpdateParseColumn(P::ParseColumn::isPushEventEndEnabled, false);
    EXPECT_FALSE(ios::push::SavedInstallation().Get("isPushEventEndEnabled").AsBool());
    client->SetLocalNotificationInterval(1, BridgeText("t"), BridgeText("Stamina"), 60);
    ASSERT_EQ(ios::ScheduledLocalNotifications().size(), 1u);
    EXPECT_EQ(ios::ScheduledLocalNotifications()[0].alertBody, "Stamina");
    client->CancelLocalNotification(1);
    EXPECT_TRUE(ios::ScheduledLocalNotifications().empty());
    // One search covers both keys: neither may appear in a line logged since the set-up.
    for (const std::string& line : TakeEngineLog()) EXPECT_EQ(line.find("Key-0123456789"), std::string::npos) << line;

    MorvaEngine::Object::DestroyImmediate(client);  // releases the native object
    // The managed object can still be called after DestroyImmediate; with its native half
    // released, the call schedules nothing.
    client->SetLocalNotificationInterval(1, BridgeText("t"), BridgeText("after"), 60);
    EXPECT_TRUE(ios::ScheduledLocalNotifications().empty());
}

TEST_F(PluginBridgeTest, TheShareListSettingOfAMessageAndALink) {
    auto* texts = managed::New<managed::Dictionary<System::String*, System::String*>>();
    // The dictionary mixes the page title, under "title", with button texts keyed by share type.
    // Types left out have no button text.
    texts->Add(BridgeText("title"), BridgeText("Invite"));
    texts->Add(BridgeText(FI::FriendsInvitationShareType::LINE), BridgeText("LINE"));
    texts->Add(BridgeText(FI::FriendsInvitationShareType::CLIPBOARD), BridgeText("Copy"));
    FI::FriendsInvitationShareListSetting* setting = FI::FriendsInvitationShareListSetting::FromMessage(
        BridgeText("Join me"), BridgeText("https://g.example/i"), texts);
    // Twitter, LINE and e-mail get the message, a space and the link; clipboard, Facebook and the
    // remaining channel get the link alone.
    EXPECT_EQ(setting->get_TwitterMessage()->ToUTF8(), "Join me https://g.example/i");
    EXPECT_EQ(setting->get_LineMessage()->ToUTF8(), "Join me https://g.example/i");
    EXPECT_EQ(setting->get_EmailMessage()->ToUTF8(), "Join me https://g.example/i");
    EXPECT_EQ(setting->get_ClipboardMessage()->ToUTF8(), "https://g.example/i");
    EXPECT_EQ(setting->get_FacebookInvitationUrl()->ToUTF8(), "https://g.example/i");
    EXPECT_EQ(setting->get_OtherMessage()->ToUTF8(), "https://g.example/i");
    EXPECT_EQ(setting->get_Title()->ToUTF8(), "Invite");
    EXPECT_EQ(setting->get_TwitterButtonText(), nullptr);
    EXPECT_EQ(setting->get_ImagePath(), nullptr);
    // Without a message the link stands alone, with no leading space, and a null dictionary of
    // texts is accepted.
    EXPECT_EQ(FI::FriendsInvitationShareListSetting::FromMessage(nullptr, BridgeText("https://g.example/i"), nullptr)
                  ->get_TwitterMessage()
                  ->ToUTF8(),
              "https://g.example/i");

    FI::FriendsInvitation::ShowShareList(BridgeText("Join me"), BridgeText("https://g.example/i"), texts);
    auto* page = dynamic_cast<morva::plugins::FIIndexPageViewController*>(stage_.Root().PresentedViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titleItemTitle, "Invite");
    // The page holds one text per button in a fixed order: LINE is second and the clipboard fifth.
    // A missing text, null in the setting, arrives here as an empty string.
    EXPECT_EQ(page->texts, (std::vector<std::string>{"", "LINE", "", "", "Copy"}));
    EXPECT_EQ(page->twitterMessage, "Join me https://g.example/i");
    EXPECT_EQ(page->clipboardMessage, "https://g.example/i");
    // A null image path reaches the native page as an absent value, not as an empty path.
    EXPECT_FALSE(page->imagePath.has_value());
}

TEST_F(PluginBridgeTest, LaunchURLsBringTheirCodeToTheReceiver) {
    // The messages are addressed to this object name, so a receiver under another name would get
    // nothing.
    InvitationCodes* receiver = Make<InvitationCodes>("FriendsInvitationMessageReceiver");
    morva::plugins::FIManager& manager = morva::plugins::FIManager::sharedManager();
    // Removing the manager before adding it keeps it from being registered twice, whatever an
    // earlier test left behind.
    MorvaUnregisterAppDelegateListener(&manager);
    MorvaRegisterAppDelegateListener(&manager);
    // The URLs cover a plain code, an escaped space with further arguments, a multi-byte character
    // and an escaped percent sign.
    for (const char* url : {"vantor://friends-invitation/code/ABC", "vantor://friends-invitation/code/A%20B/7/twitter",
                            "vantor://friends-invitation/code/%E3%81%82/x", "vantor://friends-invitation/code/50%25"})
        ios::Application::Shared().OpenURL(url, nullptr, ios::PlistValue());
    // The codes pass through three stages: the shell's running time, an engine frame and the
    // delivery of the plug-ins' messages. They are compared only after all three.
    stage_.RunFor(2.1);
    frames_.Frame(0.02);
    DeliverPluginMessages();
    // The first slash after the code ends it, and the rest is passed on whole: "A%20B/7/twitter"
    // becomes "A B" and "7/twitter". A URL without a rest gives an empty second text.
    EXPECT_EQ(receiver->codes, (std::vector<std::string>{"ABC|", "A B|7/twitter", "\xe3\x81\x82|x", "50%|"}));
    // The receiver's split on its own.
    receiver->OnLaunchArgumentsReceived(BridgeText("%zz/a//b"));
    // "%zz" is no valid escape and stays as it is; the empty segment in "a//b" is kept too.
    EXPECT_EQ(receiver->codes.back(), "%zz|a//b");
}

TEST_F(PluginBridgeTest, TheLoggingSwitchReachesBothSides) {
    // Logging is still off, so this line must be missing from the list compared below.
    FI::FiLog::Log(BridgeText("quiet"));
    FI::FriendsInvitation::EnableLogging(true);
    EXPECT_TRUE(morva::plugins::FIManager::sharedManager().isLogEnabled);
    FI::FiLog::Log(BridgeText("code {0}"), BridgeText("ABC"));
    EXPECT_EQ(TakeEngineLog(), std::vector<std::string>{"code ABC"});
    // On this platform the share through other means leaves its text on the general pasteboard.
    FI::FriendsInvitation::ShareViaOther(BridgeText("copied"));
    EXPECT_EQ(ios::Pasteboard::General().Value(), "copied");
    FI::FriendsInvitation::EnableLogging(false);
    EXPECT_FALSE(morva::plugins::FIManager::sharedManager().isLogEnabled);
}

}  // namespace
}  // namespace pluginstest
