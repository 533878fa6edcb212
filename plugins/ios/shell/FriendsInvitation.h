#pragma once
// The friends invitation plug-in, native side: the share list page (Facebook, LINE, Twitter, e-mail,
// clipboard), the share operations of each channel, the mailer, the once-per-installation look-up URL, and
// invitation launch URLs ("…://friends-invitation/code/<code>/…"), whose arguments go to the managed
// object "FriendsInvitationMessageReceiver" two seconds after they arrive. Written over the sharing,
// URL and user-defaults stand-ins (platform/ios/). Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/MorvaListeners.h"
#include "platform/ios/Views.h"

// Texts are zero-terminated UTF-8; where a text may be missing, null means missing.
extern "C" {
void _ShowShareList(const char* imagePath, const char* title, const char* facebookUrl, const char* lineMessage,
                    const char* twitterMessage, const char* emailMessage, const char* clipboardMessage,
                    const char* facebookButtonText, const char* lineButtonText, const char* twitterButtonText,
                    const char* emailButtonText, const char* clipboardButtonText);
void _ShareViaTwitter(const char* text);
void _ShareViaLine(const char* text);
void _ShareViaFacebook(const char* url);
void _ShareViaEmail(const char* message, const char* imagePath);
void _ShareViaOther(const char* text);
// Opens the URL with the system the first time only (per installation; an invitation URL also counts).
void _LookUpInvitation(const char* url);
// On: the plug-in's log lines are written (off at start).
void _EnableLogging(bool enabled);
}

namespace morva::plugins {

extern const char* const kInvitationReceiverName;  // "FriendsInvitationMessageReceiver"
extern const char* const kFirstLookUpDefaultsKey;  // "ZezCommonFriendsInvitation_isFirstLookUp"

// The share list page: five rows (0 Facebook, 1 LINE, 2 Twitter, 3 e-mail, 4 clipboard) and a close button.
class FIIndexPageViewController : public ios::ViewController {
  public:
    FIIndexPageViewController();
    ~FIIndexPageViewController() override;

    void setButtonText(const std::string& text, int type);
    void viewDidLoad();
    // The close button.
    void cancelAction();
    // The table: one section of five rows, each showing its text; selecting one shares through its channel.
    int numberOfRows() const { return 5; }
    const std::string& rowText(int row) const { return texts.at(size_t(row)); }
    void didSelectRow(int row);

    bool PrefersStatusBarHidden() const override { return true; }
    bool ShouldAutorotate() const override;
    int32_t SupportedInterfaceOrientations() const override;

    std::string twitterMessage, lineMessage, emailMessage, clipboardMessage, facebookInvitationURL, titleText;
    std::optional<std::string> imagePath;  // none: the mail goes without a picture
    std::string titleItemTitle;            // what the navigation bar shows
    std::vector<std::string> texts = std::vector<std::string>(5);

  private:
    std::unique_ptr<ios::View> pageView_;
};

class FILibrary {
  public:
    // The root view controller followed along its presented controllers to the last one; null without one.
    static ios::ViewController* topController();
    static void shareViaFacebook(const std::string& url);
    static void shareViaTwitter(const std::string& text);
    static void shareViaLine(const std::string& text);
    static void shareViaEmail(const std::string& message, const std::string* imagePath);
    static void shareViaOther(const std::string& text);
    static bool isApplicationInstalled(const std::string* scheme);
    static void openStore(const std::string& applicationId);
    // Percent-encodes the UTF-8 bytes of everything but letters, digits and "-_.~".
    static std::string urlEncode(const std::string& text);
    // Every escape replaced; the text as written when an escape is malformed.
    static std::string urlDecode(const std::string& text);
    // True once per installation: the first call sets the user default and answers true.
    static bool firstLookup();
    static void log(const std::string& text);
};

class FIManager : public MorvaNotificationListener {
  public:
    // Made on first use, which registers it with the shell for opened URLs.
    static FIManager& sharedManager();

    void showMailerWithMessage(const std::string& message, const std::string* imagePath);
    // The shell's open-URL notification: its user info's "url".
    void onOpenURL(const ios::NotificationRecord& notification);
    // Accepts an invitation URL: its launch arguments go to the managed receiver two seconds later.
    bool notifyOpenURL(const std::string& url);

    bool RespondsToSelector(const char* selector) const override;
    void PerformSelector(const char* selector, const ios::NotificationRecord& notification) override;

    bool isLogEnabled = false;
};

// The launch arguments of an accepted URL: its text after the fourth "/".
std::string InvitationLaunchArguments(const std::string& url);
// The MIME type of an attachment's extension (exact, lower case); empty when unsupported.
std::string InvitationImageMimeType(const std::string& path);
// The pages made so far are dropped; the logging switch goes off.
void ResetFriendsInvitationForTests();

}  // namespace morva::plugins
