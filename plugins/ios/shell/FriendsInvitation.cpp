/*
 * Sends an invitation out through Facebook, LINE, Twitter, mail or the pasteboard, and takes in
 * invitation URLs that open the app. The C entry points turn missing texts into empty ones and
 * either call the FILibrary share functions directly or build a share page whose selected row
 * calls the same functions. Incoming URLs take the other path: the shell notifies FIManager, which
 * checks the URL, marks the first look-up as used and queues a message after a delay. The shared
 * state is the list of pages, the single manager with its logging switch, and one stored user
 * default.
 */
#include "plugins/ios/shell/FriendsInvitation.h"

#include <cstdlib>
#include <fstream>
#include <mutex>

#include "Classes/MorvaAppController.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "platform/ios/Application.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/SendMessageQueue.h"
#include "platform/ios/SharingServices.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/URLParts.h"
#include "platform/ios/UserDefaults.h"
#include "plugins/ios/QMPCore.h"
#include "plugins/ios/StringCategories.h"

namespace morva::plugins {

const char* const kInvitationReceiverName = "FriendsInvitationMessageReceiver";
// The flag is stored on the device under this text, so another text would make every installation
// count as new again.
const char* const kFirstLookUpDefaultsKey = "ZezCommonFriendsInvitation_isFirstLookUp";

namespace {
// A mail attachment is read whole; a larger file is no picture to share.
constexpr std::streamoff kMaxInvitationImageBytes = 32 << 20;

// The list owns the pages, because presenting one passes on a raw pointer only. It is allocated
// once and not freed, so no page is destroyed while the process shuts down.
std::vector<std::unique_ptr<FIIndexPageViewController>>& InvitationPages() {
    static auto* s_Pages = new std::vector<std::unique_ptr<FIIndexPageViewController>>();
    return *s_Pages;
}

// Pages closed since the last one was made are freed when the next one is.
void ForgetClosedInvitationPages() {
    // A page without a presenting controller counts as closed. That is also true of a page not yet
    // presented, so this has to run before a new page enters the list.
    auto& pages = InvitationPages();
    for (size_t i = 0; i < pages.size();) {
        // The index stays put after an erase because the next page moves into the freed place:
        // with [closed, open], index 0 is erased and then looked at again for the open one.
        if (pages[i]->PresentingViewController() == nullptr)
            pages.erase(pages.begin() + long(i));
        else
            ++i;
    }
}

// Building a std::string from a null pointer is undefined, so null becomes the empty text here.
std::string InvitationText(const char* text) { return text != nullptr ? text : ""; }

// The top controller is looked up when the sheet completes, not when it was shown, and its
// presenter does the dismissing. When the root itself is on top it has no presenter and nothing
// happens.
void DismissTopController() {
    if (ios::ViewController* top = FILibrary::topController()) {
        if (top->PresentingViewController() != nullptr) top->PresentingViewController()->DismissViewController(true);
    }
}

// Starts from the end of the presentation chain, as a controller that already presents one cannot
// present a second. Without a root view controller the call does nothing.
void PresentFromTop(ios::ViewController* controller) {
    if (ios::ViewController* top = FILibrary::topController()) top->PresentViewController(controller, true);
}

// Opening at the end makes tellg the file size, so the limit is checked before any memory is
// taken: 33554432 bytes still pass, one more does not. An empty file succeeds with no bytes. After
// a failed read the contents of bytes are not to be used.
bool ReadInvitationFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return false;
    const std::streamoff size = file.tellg();
    if (size < 0 || size > kMaxInvitationImageBytes) return false;
    file.seekg(0);
    bytes.resize(static_cast<size_t>(size));
    return size == 0 || static_cast<bool>(file.read(reinterpret_cast<char*>(bytes.data()), size));
}
}  // namespace

// --- The share list page ---------------------------------------------------------------------------

FIIndexPageViewController::FIIndexPageViewController() : pageView_(new ios::View()) { SetView(pageView_.get()); }

// Members are destroyed before the base class, so the base must let go of the view first or it
// would hold a pointer to the freed pageView_.
FIIndexPageViewController::~FIIndexPageViewController() { SetView(nullptr); }

// The type is the row number that didSelectRow uses; one outside 0 to 4 is ignored.
void FIIndexPageViewController::setButtonText(const std::string& text, int type) {
    if (type >= 0 && type < 5) texts[size_t(type)] = text;
}

// Copies the title as it is now, so titleText has to be set before this call.
void FIIndexPageViewController::viewDidLoad() { titleItemTitle = titleText; }

void FIIndexPageViewController::cancelAction() {
    if (PresentingViewController() != nullptr) PresentingViewController()->DismissViewController(true);
}

// The cases must keep the order of the button texts set in _ShowShareList, or a row would share
// through another channel than its label says.
void FIIndexPageViewController::didSelectRow(int row) {
    switch (row) {
        case 0:
            FILibrary::shareViaFacebook(facebookInvitationURL);
            break;
        case 1:
            FILibrary::shareViaLine(lineMessage);
            break;
        case 2:
            FILibrary::shareViaTwitter(twitterMessage);
            break;
        case 3:
            // The pointer leads into this page's own optional. It needs to hold only during the
            // call, since the mailer reads the picture before it returns.
            FILibrary::shareViaEmail(emailMessage, imagePath ? &*imagePath : nullptr);
            break;
        case 4:
            FILibrary::shareViaOther(clipboardMessage);
            break;
        default:
            break;
    }
}

// Takes the presenter's answer so that the page rotates just as the screen beneath it; true
// applies only while nothing presents it.
bool FIIndexPageViewController::ShouldAutorotate() const {
    const ios::ViewController* presenting = PresentingViewController();
    return presenting != nullptr ? presenting->ShouldAutorotate() : true;
}

int32_t FIIndexPageViewController::SupportedInterfaceOrientations() const {
    const ios::ViewController* presenting = PresentingViewController();
    return presenting != nullptr ? presenting->SupportedInterfaceOrientations() : 30;
}

// --- FILibrary -------------------------------------------------------------------------------------

ios::ViewController* FILibrary::topController() {
    // With a null root the loop does not run and null comes back, so callers test the result.
    auto* top = static_cast<ios::ViewController*>(GetRootViewController());
    while (top != nullptr && top->PresentedViewController() != nullptr) top = top->PresentedViewController();
    return top;
}

void FILibrary::shareViaFacebook(const std::string& url) {
    ios::ComposeViewController* sheet = ios::ComposeViewController::ForServiceType(ios::kServiceTypeFacebook);
    // No sheet for the service means nothing is shown and the caller is not told.
    if (sheet == nullptr) return;
    sheet->AddURL(url);
    // The result is ignored: the sheet is dismissed whether the user posted or cancelled. The
    // handler is set before the sheet is presented so that no outcome can be missed.
    sheet->SetCompletionHandler([](int32_t) { DismissTopController(); });
    PresentFromTop(sheet);
}

void FILibrary::shareViaTwitter(const std::string& text) {
    log("twitter:" + text);
    ios::ComposeViewController* sheet = ios::ComposeViewController::ForServiceType(ios::kServiceTypeTwitter);
    if (sheet == nullptr) return;
    sheet->SetInitialText(text);
    sheet->SetCompletionHandler([](int32_t) { DismissTopController(); });
    PresentFromTop(sheet);
}

void FILibrary::shareViaLine(const std::string& text) {
    const std::string encoded = urlEncode(text);
    log("line:" + encoded);
    const std::string line = "line";
    // Without LINE installed the user is taken to its store page instead, and the message itself
    // is dropped.
    if (!isApplicationInstalled(&line)) {
        openStore("443904275");
        return;
    }
    ios::OpenURLWithSystem("line://msg/text/" + encoded);
}

void FILibrary::shareViaEmail(const std::string& message, const std::string* imagePath) {
    FIManager::sharedManager().showMailerWithMessage(message, imagePath);
}

// No screen is shown for this channel: the text is just put on the general pasteboard for the user
// to paste elsewhere.
void FILibrary::shareViaOther(const std::string& text) { ios::Pasteboard::General().SetValue(text, "public.text"); }

bool FILibrary::isApplicationInstalled(const std::string* scheme) {
    return scheme != nullptr && ios::CanOpenURL(*scheme + "://");
}

void FILibrary::openStore(const std::string& applicationId) {
    std::string url = "itms-apps://itunes.apple.com";
    // strtof reads the leading number only, so "12.4.1" gives 12.4 and takes the short form, as
    // does exactly 7.0. A version text that does not start with a number gives 0 and the older
    // form.
    if (std::strtof(ios::SystemVersion().c_str(), nullptr) >= 7.0f)
        url += "/app/id" + applicationId;
    else
        url += "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?id=" + applicationId +
               "&onlyLatestVersion=true&pageNumber=0&sortOrdering=1&type=Purple+Software";
    log("openStoreURL:" + url);
    ios::OpenURLWithSystem(url);
}

std::string FILibrary::urlEncode(const std::string& text) { return URIEncoding::stringByEncodingURIComponent(text); }

std::string FILibrary::urlDecode(const std::string& text) {
    // Decoding also fails when the bytes are not UTF-8, as for "%FF"; the whole text then comes
    // back unchanged, not partly decoded.
    const std::optional<std::string> decoded = URIEncoding::stringByDecodingURIComponent(text);
    return decoded ? *decoded : text;
}

bool FILibrary::firstLookup() {
    ios::UserDefaults& defaults = ios::UserDefaults::Standard();
    const std::optional<ios::DefaultsValue> seen = defaults.ValueForKey(kFirstLookUpDefaultsKey);
    // Only a stored Boolean true counts as seen. A missing, false or differently typed value falls
    // through and is overwritten with true.
    if (seen && seen->kind == ios::DefaultsKind::Boolean && seen->integer != 0) return false;
    defaults.SetBool(kFirstLookUpDefaultsKey, true);
    defaults.Synchronize();
    return true;
}

void FILibrary::log(const std::string& text) {
    // Safe form of the logging switch: the plug-in writes its lines only while logging is on.
    if (FIManager::sharedManager().isLogEnabled) _QMPCore_Log(text.c_str());
}

// --- FIManager -------------------------------------------------------------------------------------

FIManager& FIManager::sharedManager() {
    // The lock makes creation and registration happen once even if two threads come first
    // together. The manager is not deleted, so the pointer given to the shell stays valid.
    static std::mutex s_Lock;
    static FIManager* s_Manager = nullptr;
    std::lock_guard<std::mutex> lock(s_Lock);
    if (s_Manager == nullptr) {
        s_Manager = new FIManager();
        // Registration runs with s_Lock held, and std::mutex is not recursive, so nothing called
        // from here may come back to sharedManager; FILibrary::log does so too.
        MorvaRegisterAppDelegateListener(s_Manager);
    }
    return *s_Manager;
}

// Converting to std::string compares the characters; comparing the two pointers would depend on
// where the texts are stored.
bool FIManager::RespondsToSelector(const char* selector) const {
    return selector != nullptr && std::string(selector) == "onOpenURL:";
}

// The selector is checked again here, so one that was not asked about first, or is null, has no
// effect.
void FIManager::PerformSelector(const char* selector, const ios::NotificationRecord& notification) {
    if (RespondsToSelector(selector)) onOpenURL(notification);
}

void FIManager::onOpenURL(const ios::NotificationRecord& notification) {
    const ios::PlistValue& url = notification.userInfo.Get("url");
    // A notification whose "url" entry is not a text is dropped before AsString is called.
    if (!url.IsString()) return;
    FILibrary::log("FIManager onOpenURL: " + url.AsString());
    notifyOpenURL(url.AsString());
}

bool FIManager::notifyOpenURL(const std::string& url) {
    FILibrary::log("openURL : " + url);
    const std::optional<ios::URLParts> parts = ios::ParseURL(url);
    // The scheme is not compared, only the host, and that with its exact letter case.
    if (!parts || parts->host != "friends-invitation") return false;
    const std::vector<std::string> components = parts->PathComponents();
    // "code" is read at index 1 and the invitation code at index 2, so three components are the
    // least. Longer paths pass too, and their remaining parts travel on within the launch
    // arguments.
    if (components.size() <= 2) {
        FILibrary::log("Path Components must be 3 but " + std::to_string(components.size()));
        return false;
    }
    if (components[1] != "code" || components[2].empty() || components[2] == "/") return false;
    FILibrary::log("FriendsInvitation: notified invitationCode:" + components[2]);
    // Called for its side effect, the answer being ignored: arriving by an invitation uses up the
    // first look-up, so _LookUpInvitation no longer opens its URL.
    FILibrary::firstLookup();
    const std::string arguments = InvitationLaunchArguments(url);
    // The timer fires once, long after this function has returned, so the lambda holds its own
    // copy of the arguments.
    ios::GetMainRunLoop().AddTimer(2.0, false, [arguments] {
        FILibrary::log(std::string("MorvaSendMessage(\"") + kInvitationReceiverName +
                       "\", \"OnLaunchArgumentsReceived\", \"" + arguments + "\")");
        QueueSendMessage(kInvitationReceiverName, "OnLaunchArgumentsReceived", arguments.c_str());
    });
    return true;
}

void FIManager::showMailerWithMessage(const std::string& message, const std::string* imagePath) {
    ios::MailComposeViewController* composer = ios::MailComposeViewController::Create();
    if (composer == nullptr) return;
    composer->SetMessageBody(message, false);
    // The handler goes through the finished composer's own presenter, whatever the result, so
    // another controller on top by then is not the one addressed.
    composer->SetFinishHandler([](ios::MailComposeViewController& finished, int32_t) {
        if (ios::ViewController* presenting = finished.PresentingViewController())
            presenting->DismissViewController(true);
    });
    // The two failures differ. An unsupported type ends the call and no mail is shown; a file that
    // cannot be read or is over the size limit is only logged, and the mail opens without a
    // picture.
    if (imagePath != nullptr) {
        const std::string mimeType = InvitationImageMimeType(*imagePath);
        if (mimeType.empty()) {
            FILibrary::log("unsupported image type");
            return;
        }
        std::vector<uint8_t> bytes;
        if (ReadInvitationFile(*imagePath, bytes))
            composer->AddAttachmentData(std::move(bytes), mimeType, "image");
        else
            FILibrary::log("file not found:" + *imagePath);
    }
    PresentFromTop(composer);
}

std::string InvitationLaunchArguments(const std::string& url) {
    size_t at = 0;
    for (int slash = 0; slash < 4; ++slash) {
        at = url.find('/', at);
        if (at == std::string::npos) return std::string();
        ++at;
    }
    return url.substr(at);
}

std::string InvitationImageMimeType(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder name: in "/a.b/photo" the dot is at 2 and
    // the slash at 4, so there is no extension. "photo.PNG" is unsupported as well, because the
    // comparisons below are exact.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    const std::string extension = path.substr(dot + 1);
    if (extension == "png") return "image/png";
    if (extension == "jpeg" || extension == "jpg") return "image/jpeg";
    if (extension == "gif") return "image/gif";
    if (extension == "webp") return "image/webp";
    if (extension == "svg") return "image/svg+xml";
    return std::string();
}

// The manager stays registered and the stored first look-up flag is left as it is.
void ResetFriendsInvitationForTests() {
    InvitationPages().clear();
    FIManager::sharedManager().isLogEnabled = false;
}

}  // namespace morva::plugins

// --- C entry points --------------------------------------------------------------------------------

using morva::plugins::FILibrary;
using morva::plugins::FIManager;

extern "C" void _ShowShareList(const char* imagePath, const char* title, const char* facebookUrl,
                               const char* lineMessage, const char* twitterMessage, const char* emailMessage,
                               const char* clipboardMessage, const char* facebookButtonText, const char* lineButtonText,
                               const char* twitterButtonText, const char* emailButtonText,
                               const char* clipboardButtonText) {
    using morva::plugins::InvitationText;
    // Runs before the new page is made: one still without a presenter would be taken for closed
    // and freed.
    morva::plugins::ForgetClosedInvitationPages();
    auto page = std::make_unique<morva::plugins::FIIndexPageViewController>();
    page->setButtonText(InvitationText(facebookButtonText), 0);
    page->setButtonText(InvitationText(lineButtonText), 1);
    page->setButtonText(InvitationText(twitterButtonText), 2);
    page->setButtonText(InvitationText(emailButtonText), 3);
    page->setButtonText(InvitationText(clipboardButtonText), 4);
    if (lineMessage != nullptr) page->lineMessage = lineMessage;
    if (twitterMessage != nullptr) page->twitterMessage = twitterMessage;
    if (emailMessage != nullptr) page->emailMessage = emailMessage;
    if (clipboardMessage != nullptr) page->clipboardMessage = clipboardMessage;
    // A null path leaves the optional without a value, which didSelectRow turns into a mail
    // without a picture.
    if (imagePath != nullptr) page->imagePath = imagePath;
    page->titleText = InvitationText(title);
    page->facebookInvitationURL = InvitationText(facebookUrl);
    // Comes after titleText is set, since it copies that text into the navigation title.
    page->viewDidLoad();
    // The raw pointer is taken before the move, which leaves page null. The list must own the page
    // before it is presented.
    morva::plugins::FIIndexPageViewController* shown = page.get();
    morva::plugins::InvitationPages().push_back(std::move(page));
    morva::plugins::PresentFromTop(shown);
}

extern "C" void _ShareViaTwitter(const char* text) { FILibrary::shareViaTwitter(morva::plugins::InvitationText(text)); }
extern "C" void _ShareViaLine(const char* text) { FILibrary::shareViaLine(morva::plugins::InvitationText(text)); }
extern "C" void _ShareViaFacebook(const char* url) { FILibrary::shareViaFacebook(morva::plugins::InvitationText(url)); }

extern "C" void _ShareViaEmail(const char* message, const char* imagePath) {
    const std::string path = morva::plugins::InvitationText(imagePath);
    // The null pointer keeps "no picture" apart from an empty path, which has no supported type
    // and so shows no mail at all. The local path lives until the call returns.
    FILibrary::shareViaEmail(morva::plugins::InvitationText(message), imagePath != nullptr ? &path : nullptr);
}

extern "C" void _ShareViaOther(const char* text) { FILibrary::shareViaOther(morva::plugins::InvitationText(text)); }

extern "C" void _LookUpInvitation(const char* url) {
    // The flag is stored before the URL is opened, so an opening that fails is not tried again on
    // the next call.
    if (FILibrary::firstLookup()) ios::OpenURLWithSystem(morva::plugins::InvitationText(url));
}

extern "C" void _EnableLogging(bool enabled) { FIManager::sharedManager().isLogEnabled = enabled; }
