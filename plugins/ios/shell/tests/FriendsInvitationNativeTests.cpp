// The invitation plug-in's native half: launch URLs through the shell's open-URL notification (which are
// accepted, what goes to the receiver two seconds later), the once-only look-up, the share list page and
// each channel (LINE or its store page, the mailer's picture types and files, the pasteboard), and the
// logging switch.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "platform/ios/Application.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/SharingServices.h"
#include "platform/ios/SystemServices.h"
#include "plugins/ios/shell/FriendsInvitation.h"
#include "plugins/ios/shell/tests/ShellPluginsStage.h"

namespace {

using morva::plugins::FIIndexPageViewController;
using morva::plugins::FIManager;

// Each test gets a new fixture, and so a new stage_, but the manager from sharedManager() is one
// shared object. Whatever it or the logging switch kept from an earlier test therefore has to be
// put right in SetUp.
class FriendsInvitationNativeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The manager listens from its first use; a suite that emptied the notification centre took that.
        FIManager& manager = FIManager::sharedManager();
        // Taking the listener off first leaves one registration whether or not an earlier one
        // survived. A second registration could hand over the same URL twice, and the tests expect
        // exactly one message.
        MorvaUnregisterAppDelegateListener(&manager);
        MorvaRegisterAppDelegateListener(&manager);
        // The logging switch is not part of the fixture, and several tests compare log lines, so
        // it is set on here. Emptying the log afterwards keeps set-up lines out of those
        // comparisons.
        _EnableLogging(true);
        stage_.TakeLog();
    }
    // The application opened by a URL, as the system hands it to the shell.
    void Open(const std::string& url) { ios::Application::Shared().OpenURL(url, nullptr, ios::PlistValue()); }
    // Looks only at what the root controller presents directly, so a sheet opened over the page
    // does not hide the page. The result is null when nothing, or another kind of controller, is
    // shown.
    FIIndexPageViewController* ShownPage() {
        return dynamic_cast<FIIndexPageViewController*>(stage_.Root().PresentedViewController());
    }

    shellpluginstest::ShellPluginsStage stage_;
};

TEST_F(FriendsInvitationNativeTest, InvitationURLsReachTheReceiverTwoSecondsLater) {
    struct Case {
        const char* url;
        const char* arguments;  // null: ignored
    };
    // The expected arguments are everything after "/code/" exactly as written: escapes, further
    // segments, query and fragment all stay. The host is compared with case, and something must
    // follow "code/".
    const Case cases[] = {
        {"vantor://friends-invitation/code/ABC", "ABC"},
        {"vantor://friends-invitation/code/A%20B/7/twitter", "A%20B/7/twitter"},
        {"vantor://friends-invitation/code/ABC/x?y=1#z", "ABC/x?y=1#z"},
        {"vantor://friends-invitation/code", nullptr},
        {"vantor://friends-invitation/code/", nullptr},
        {"vantor://friends-invitation/other/ABC", nullptr},
        {"vantor://Friends-Invitation/code/ABC", nullptr},
        {"vantor://elsewhere/code/ABC", nullptr},
        {"https://friends-invitation.example.com/code/ABC", nullptr},
        {"vantor:friends-invitation/code/ABC", nullptr},
        {"vantor://friends-invitation/code/A B", nullptr},  // not a URL
    };
    for (const Case& c : cases) {
        Open(c.url);
        EXPECT_TRUE(stage_.TakeMessages().empty()) << c.url;  // not yet
        stage_.RunFor(1.9);
        EXPECT_TRUE(stage_.TakeMessages().empty()) << c.url;
        // 1.9 s and then 0.2 s put the checks at 1.9 s and 2.1 s after the opening, on either side
        // of the two-second delay.
        stage_.RunFor(0.2);
        const std::vector<std::string> sent = stage_.TakeMessages();
        if (c.arguments == nullptr) {
            EXPECT_TRUE(sent.empty()) << c.url;
        } else {
            // Comparing the whole list also catches a message sent twice, which a search for the
            // text would miss.
            EXPECT_EQ(sent, std::vector<std::string>{std::string("FriendsInvitationMessageReceiver."
                                                                 "OnLaunchArgumentsReceived(") +
                                                     c.arguments + ")"})
                << c.url;
        }
    }
    const std::vector<std::string> log = stage_.TakeLog();
    // With the leading slash counted as a component, "/code" has two and "/code/ABC" has three.
    // Longer paths in the table are accepted, so three is a minimum.
    EXPECT_NE(std::find(log.begin(), log.end(), "Path Components must be 3 but 2"), log.end());
    // The log shows the code decoded as "A B", while the receiver got "A%20B" for the same URL.
    EXPECT_NE(std::find(log.begin(), log.end(), "FriendsInvitation: notified invitationCode:A B"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "MorvaSendMessage(\"FriendsInvitationMessageReceiver\", \"OnLaunchArgumentsReceived\", "
                        "\"ABC\")"),
              log.end());
}

TEST_F(FriendsInvitationNativeTest, TheLookUpOpensItsURLOnceAndNotAfterAnInvitation) {
    _LookUpInvitation("https://content.example.com/redirect");
    _LookUpInvitation("https://content.example.com/redirect");
    EXPECT_EQ(ios::TakeOpenedURLs(), std::vector<std::string>{"https://content.example.com/redirect"});
    // The first call uses up the flag, which is why the second opened nothing. The test needs the
    // flag to be still true when it starts.
    EXPECT_FALSE(morva::plugins::FILibrary::firstLookup());
}

TEST_F(FriendsInvitationNativeTest, AnAcceptedInvitationCountsAsTheLookUp) {
    // No time is run before the look-up, so accepting the URL must use up the look-up at once, not
    // when the message goes out two seconds later.
    Open("vantor://friends-invitation/code/ABC");
    _LookUpInvitation("https://content.example.com/redirect");
    EXPECT_TRUE(ios::TakeOpenedURLs().empty());
}

TEST_F(FriendsInvitationNativeTest, TheShareListPageSharesEachRowThroughItsChannel) {
    // The last label is null: its row stays in the list with an empty text, so there are still
    // five rows.
    _ShowShareList(nullptr, "Invite", "https://game.example.com/i/1", "line text", "tweet text", "mail text",
                   "copy text", "Facebook", "LINE", "Twitter", "Mail", nullptr);
    FIIndexPageViewController* page = ShownPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titleItemTitle, "Invite");
    EXPECT_EQ(page->numberOfRows(), 5);
    EXPECT_EQ(page->texts, (std::vector<std::string>{"Facebook", "LINE", "Twitter", "Mail", ""}));
    EXPECT_TRUE(page->PrefersStatusBarHidden());
    EXPECT_FALSE(page->imagePath.has_value());

    // Rows are chosen by index, so the row without a label still copies its text.
    page->didSelectRow(4);
    EXPECT_EQ(ios::Pasteboard::General().Value(), "copy text");
    EXPECT_EQ(ios::Pasteboard::General().Type(), "public.text");

    page->didSelectRow(2);  // the sheet opens over the page
    ios::ComposeViewController* tweet = ios::ComposeSheets().back();
    EXPECT_EQ(tweet->InitialText(), "tweet text");
    EXPECT_EQ(page->PresentedViewController(), tweet);
    tweet->UserFinishes(ios::ComposeViewController::kDone);  // dismissed; the page stays
    EXPECT_EQ(page->PresentedViewController(), nullptr);
    EXPECT_EQ(ShownPage(), page);

    // The Facebook sheet is checked for the link, where the Twitter sheet was checked for its
    // text.
    page->didSelectRow(0);
    EXPECT_EQ(ios::ComposeSheets().back()->URLs(), std::vector<std::string>{"https://game.example.com/i/1"});
    // Finishing the sheet clears the page, so the null check after the mail row tells only of that
    // row.
    ios::ComposeSheets().back()->UserFinishes(ios::ComposeViewController::kCancelled);

    page->didSelectRow(3);  // no mail account: nothing
    EXPECT_EQ(page->PresentedViewController(), nullptr);

    page->cancelAction();
    EXPECT_EQ(stage_.Root().PresentedViewController(), nullptr);
}

TEST_F(FriendsInvitationNativeTest, LineOpensTheMessengerWhenInstalledElseItsStorePage) {
    _ShareViaLine("Join me: https://game.example.com/?a=1&b=2");
    // The name and version are set together, so both are saved here and put back before the
    // messenger case.
    const std::string name = ios::SystemName(), version = ios::SystemVersion();
    ios::SetSystemNameAndVersion(name, "6.1");  // the older store's review page
    _ShareViaLine("x");
    ios::SetSystemNameAndVersion(name, version);
    ios::SetInstalledURLSchemes({"line"});
    _ShareViaLine("Join me: https://game.example.com/?a=1&b=2");
    // The calls are read back in order. The message is escaped down to ":", "/", "&" and "=", so
    // "a=1&b=2" arrives as "a%3D1%26b%3D2" and cannot split the messenger's URL.
    EXPECT_EQ(ios::TakeOpenedURLs(),
              (std::vector<std::string>{
                  "itms-apps://itunes.apple.com/app/id443904275",
                  "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews?id=443904275&"
                  "onlyLatestVersion=true&pageNumber=0&sortOrdering=1&type=Purple+Software",
                  "line://msg/text/Join%20me%3A%20https%3A%2F%2Fgame.example.com%2F%3Fa%3D1%26b%3D2",
              }));
}

TEST_F(FriendsInvitationNativeTest, TheMailerAttachesPicturesOfKnownTypesOnly) {
    _ShareViaEmail("no account", nullptr);
    EXPECT_TRUE(ios::MailComposers().empty());
    ios::MailComposeViewController::SetCanSendMail(true);

    // A folder of this process's own: the plain, stressed and sanitized passes run this suite at once.
    std::string pattern = (std::filesystem::temp_directory_path() / "fi-mailer-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the folder name is copied only after the
    // call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern;
    // Three bytes of plain text are enough because the type comes from the extension; the same
    // three bytes are counted in the attachment below. Each stream closes at the end of its
    // statement, so the files are complete before they are read.
    for (const char* name : {"a.png", "b.jpg", "c.PNG", "d.svg"}) std::ofstream(folder + "/" + name) << "img";
    struct Case {
        std::string path;
        const char* mime;  // null: no attachment; "" : nothing shown
    };
    // Extensions are matched with case, so "c.PNG" is refused although it exists. "noext" was
    // never created and still shows nothing, whereas the missing "none.gif" opens a mail without a
    // picture: the type is checked before the file.
    const Case cases[] = {
        {folder + "/a.png", "image/png"}, {folder + "/b.jpg", "image/jpeg"}, {folder + "/d.svg", "image/svg+xml"},
        {folder + "/c.PNG", ""},          {folder + "/none.gif", nullptr},   {folder + "/noext", ""},
    };
    for (const Case& c : cases) {
        stage_.Root().DismissViewController(false);
        _ShareViaEmail("mail text", c.path.c_str());
        auto* composer = dynamic_cast<ios::MailComposeViewController*>(stage_.Root().PresentedViewController());
        // The null test has to come first, since a std::string must not be built from a null
        // pointer.
        if (c.mime != nullptr && std::string(c.mime).empty()) {
            EXPECT_EQ(composer, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(composer, nullptr) << c.path;
        EXPECT_EQ(composer->Body(), "mail text");
        EXPECT_FALSE(composer->IsHTML());
        if (c.mime == nullptr) {
            EXPECT_TRUE(composer->Attachments().empty()) << c.path;
        } else {
            // A fatal check, because the lines below index the first attachment.
            ASSERT_EQ(composer->Attachments().size(), 1u) << c.path;
            EXPECT_EQ(composer->Attachments()[0].mimeType, c.mime);
            EXPECT_EQ(composer->Attachments()[0].fileName, "image");
            EXPECT_EQ(composer->Attachments()[0].data.size(), 3u);
        }
        composer->UserFinishes(ios::MailComposeViewController::kSent);
        EXPECT_EQ(stage_.Root().PresentedViewController(), nullptr);
    }
    const std::vector<std::string> log = stage_.TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "unsupported image type"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "file not found:" + folder + "/none.gif"), log.end());
    std::filesystem::remove_all(folder);
}

TEST_F(FriendsInvitationNativeTest, TheLoggingSwitchSilencesThePlugin) {
    _EnableLogging(false);
    _ShareViaTwitter("quiet");
    // This URL is one that is refused with a log line when logging is on, so the silence covers
    // the open-URL path as well as sharing.
    Open("vantor://friends-invitation/code");
    EXPECT_TRUE(stage_.TakeLog().empty());
    _EnableLogging(true);
    _ShareViaTwitter("loud");
    // The exact list shows that the lines from the silent period were dropped, not held back until
    // logging came on again.
    EXPECT_EQ(stage_.TakeLog(), std::vector<std::string>{"twitter:loud"});
}

}  // namespace
