/*
 * Lets managed code share an invitation through several channels and hands incoming invitation
 * codes back to it. Calls enter through FriendsInvitation, which passes them to
 * FriendsInvitationIOSImplementation, where the texts become UTF-8 for the native entry points.
 * The share list takes its texts from a setting object, filled in by the caller or built by
 * FromMessage from a message and a link. In the other direction, FriendsInvitationMessageReceiver
 * splits a launch text into a code and a remainder for its subclass. FiLog holds the one piece of
 * shared state, a switch that EnableLogging turns together with the native one.
 */
#include "framework/plugins/FriendsInvitation.h"

#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/ManagedTextTime.h"
#include "platform/managed/corlib/StringOps.h"
#include "plugins/ios/shell/FriendsInvitation.h"
#include "scripting-api/logging/Debug.h"

namespace FriendsInvitationPlugin {

// Logging starts off, so both Log overloads stay silent until EnableLogging(true) or the property
// setter turns it on.
bool FiLog::Enabled = false;

namespace {
using ButtonTexts = System::Collections::Generic::Dictionary<System::String*, System::String*>;

// A managed text as the entry points take it: UTF-8, null staying null.
class InvitationArg {
  public:
    // A std::string cannot represent null, so the flag remembers it beside the text. A null input
    // gives a null pointer from c_str(), while an empty managed string gives a pointer to an empty
    // C string.
    explicit InvitationArg(System::String* text)
        : null_(text == nullptr), utf8_(text ? text->ToUTF8() : std::string()) {}
    // The pointer refers to this object's own buffer and must not outlive it. A temporary
    // InvitationArg written inside a call's arguments lasts until that call has returned.
    const char* c_str() const { return null_ ? nullptr : utf8_.c_str(); }

  private:
    bool null_;
    std::string utf8_;
};

// The fallback applies when there is no dictionary or no such key. A key that is present with a
// null value counts as found, so that null replaces the fallback.
System::String* ButtonText(ButtonTexts* texts, const char* key, System::String* fallback) {
    System::String* value = nullptr;
    if (texts != nullptr && texts->TryGetValue(System::String::New(key), &value)) return value;
    return fallback;
}
}  // namespace

// Builds a fresh setting on each call and leaves its image path unset. With "Join me" and a link
// U, the shared text is "Join me U". A null url leaves "Join me " with the space at its end, and
// an empty but non-null message still puts a space before the link.
FriendsInvitationShareListSetting* FriendsInvitationShareListSetting::FromMessage(System::String* message,
                                                                                  System::String* url,
                                                                                  ButtonTexts* buttonTexts) {
    auto* setting = managed::New<FriendsInvitationShareListSetting>();
    // The separating space belongs to the prefix, so a null message adds neither text nor space.
    System::String* prefix =
        message != nullptr ? System::String::Concat(message, MORVA_LITERAL(" ")) : System::String::Empty();
    System::String* shared = System::String::Concat(prefix, url != nullptr ? url : System::String::Empty());
    setting->set_TwitterMessage(shared);
    setting->set_LineMessage(shared);
    setting->set_EmailMessage(shared);
    // These three take the url itself rather than the joined text, so a null url stays null here,
    // while the shared text above is an empty string at the least.
    setting->set_FacebookInvitationUrl(url);
    setting->set_OtherMessage(url);
    setting->set_ClipboardMessage(url);
    // The fallback is the setting's present value, which is null in a new setting. A title or
    // button text that the dictionary lacks therefore stays null instead of getting a default
    // wording here.
    setting->set_Title(ButtonText(buttonTexts, "title", setting->get_Title()));
    // The lookup keys are the FriendsInvitationShareType words, so a caller's dictionary must use
    // exactly those: "twitter" sets this text. "title" is the one key that is not a share type.
    setting->set_TwitterButtonText(
        ButtonText(buttonTexts, FriendsInvitationShareType::TWITTER, setting->get_TwitterButtonText()));
    setting->set_FacebookButtonText(
        ButtonText(buttonTexts, FriendsInvitationShareType::FACEBOOK, setting->get_FacebookButtonText()));
    setting->set_LineButtonText(
        ButtonText(buttonTexts, FriendsInvitationShareType::LINE, setting->get_LineButtonText()));
    setting->set_EmailButtonText(
        ButtonText(buttonTexts, FriendsInvitationShareType::EMAIL, setting->get_EmailButtonText()));
    setting->set_ClipboardButtonText(
        ButtonText(buttonTexts, FriendsInvitationShareType::CLIPBOARD, setting->get_ClipboardButtonText()));
    setting->set_OtherButtonText(
        ButtonText(buttonTexts, FriendsInvitationShareType::OTHER, setting->get_OtherButtonText()));
    return setting;
}

// Passes the message on as it stands; braces in it have no special meaning, unlike in the overload
// that takes a format.
void FiLog::Log(System::String* message) {
    if (Enabled) MorvaEngine::Debug::Log(message);
}

// Leaves before formatting, so a switched-off log costs no string work.
void FiLog::Log(System::String* format, System::Object* argument) {
    if (!Enabled) return;
    // The array holds a single argument, so {0} is the only placeholder a format may use here.
    System::Object* const arguments[] = {argument};
    MorvaEngine::Debug::Log(managed::corlib::StringFormat(format, arguments));
}

// Splits at the first slash and decodes afterwards, so an escaped slash stays inside the code. For
// "AB%2FC/x/y" the slash is found at index 6, the code becomes "AB/C" and the remainder is "x/y".
// Without a slash the whole text is the code. A null argument still reaches the callback, as two
// empty strings.
void FriendsInvitationMessageReceiver::OnLaunchArgumentsReceived(System::String* args) {
    FiLog::Log(MORVA_LITERAL("OnLaunchArgumentsReceived: {0}"), args);
    System::String* text = args != nullptr ? args : System::String::Empty();
    const int32_t slash = managed::StringOps::IndexOf(text, u'/');
    System::String* first = slash < 0 ? text : managed::StringOps::Substring(text, 0, slash);
    System::String* rest = slash < 0 ? System::String::Empty() : managed::StringOps::Substring(text, slash + 1);
    // Only the code is percent-decoded; the remainder is handed over still escaped, so the
    // subclass must decode its parts itself.
    OnInvitationCodeReceived(managed::corlib::Managed::UnescapeDataString(first), rest);
}

// A null setting shows nothing. The converted texts are named locals, so their pointers hold until
// _ShowShareList returns; unset properties travel as null pointers.
void FriendsInvitationIOSImplementation::ShowShareList(FriendsInvitationShareListSetting* setting) {
    if (setting == nullptr) return;
    const InvitationArg imagePath(setting->get_ImagePath()), title(setting->get_Title()),
        facebookUrl(setting->get_FacebookInvitationUrl()), lineMessage(setting->get_LineMessage()),
        twitterMessage(setting->get_TwitterMessage()), emailMessage(setting->get_EmailMessage()),
        clipboardMessage(setting->get_ClipboardMessage()), facebookButton(setting->get_FacebookButtonText()),
        lineButton(setting->get_LineButtonText()), twitterButton(setting->get_TwitterButtonText()),
        emailButton(setting->get_EmailButtonText()), clipboardButton(setting->get_ClipboardButtonText());
    // The twelve texts go by position and look alike to the compiler, which would not notice two
    // of them swapped. Both the messages and the button texts run Facebook, LINE, Twitter, e-mail,
    // clipboard, which differs from the property order in the setting class.
    _ShowShareList(imagePath.c_str(), title.c_str(), facebookUrl.c_str(), lineMessage.c_str(), twitterMessage.c_str(),
                   emailMessage.c_str(), clipboardMessage.c_str(), facebookButton.c_str(), lineButton.c_str(),
                   twitterButton.c_str(), emailButton.c_str(), clipboardButton.c_str());
}

// The temporary InvitationArg lives to the end of the full expression, so its pointer is valid
// during the call but not after it. The single-channel methods below rely on the same rule.
void FriendsInvitationIOSImplementation::ShareViaTwitter(System::String* text) {
    _ShareViaTwitter(InvitationArg(text).c_str());
}
void FriendsInvitationIOSImplementation::ShareViaLine(System::String* text) {
    _ShareViaLine(InvitationArg(text).c_str());
}
void FriendsInvitationIOSImplementation::ShareViaFacebook(System::String* url) {
    _ShareViaFacebook(InvitationArg(url).c_str());
}
// Each argument keeps its own null, so a mail without a picture passes a null path, not an empty
// one.
void FriendsInvitationIOSImplementation::ShareViaEmail(System::String* message, System::String* imagePath) {
    _ShareViaEmail(InvitationArg(message).c_str(), InvitationArg(imagePath).c_str());
}
void FriendsInvitationIOSImplementation::ShareViaOther(System::String* text) {
    _ShareViaOther(InvitationArg(text).c_str());
}
void FriendsInvitationIOSImplementation::LookUpInvitation(System::String* url) {
    _LookUpInvitation(InvitationArg(url).c_str());
}
// Turns only the native side's logging; FriendsInvitation::EnableLogging is the call that turns
// both.
void FriendsInvitationIOSImplementation::EnableLogging(bool enabled) { _EnableLogging(enabled); }

void FriendsInvitation::ShowShareList(FriendsInvitationShareListSetting* setting) {
    FriendsInvitationIOSImplementation::ShowShareList(setting);
}
// Goes through the overload above, so both ways of opening the list share one native call and one
// null check.
void FriendsInvitation::ShowShareList(System::String* message, System::String* url, ButtonTexts* buttonTexts) {
    ShowShareList(FriendsInvitationShareListSetting::FromMessage(message, url, buttonTexts));
}
void FriendsInvitation::ShareViaTwitter(System::String* text) {
    FriendsInvitationIOSImplementation::ShareViaTwitter(text);
}
void FriendsInvitation::ShareViaLine(System::String* text) { FriendsInvitationIOSImplementation::ShareViaLine(text); }
void FriendsInvitation::ShareViaFacebook(System::String* url) {
    FriendsInvitationIOSImplementation::ShareViaFacebook(url);
}
void FriendsInvitation::ShareViaEmail(System::String* message, System::String* imagePath) {
    FriendsInvitationIOSImplementation::ShareViaEmail(message, imagePath);
}
// Null means no picture, and InvitationArg carries it through to the native call as a null
// pointer.
void FriendsInvitation::ShareViaEmail(System::String* message) {
    FriendsInvitationIOSImplementation::ShareViaEmail(message, nullptr);
}
void FriendsInvitation::ShareViaOther(System::String* text) { FriendsInvitationIOSImplementation::ShareViaOther(text); }
void FriendsInvitation::LookUpInvitation(System::String* url) {
    FriendsInvitationIOSImplementation::LookUpInvitation(url);
}
// The managed and native logs have separate switches. Setting both here keeps them in step; using
// FiLog's property alone would change only the managed one.
void FriendsInvitation::EnableLogging(bool enabled) {
    FiLog::set_Enabled(enabled);
    FriendsInvitationIOSImplementation::EnableLogging(enabled);
}

// Only the class itself is described here. Its channel words are C++ constants and get no entry,
// so native code reads them from the header.
MORVA_BIND(FriendsInvitationShareType) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
}

// Has an entry for each FI_SETTING in the header, so a property added there needs a line here to
// be visible to managed code. FromMessage has no entry and is called from native code.
MORVA_BIND(FriendsInvitationShareListSetting) {
    MORVA_PROPERTY(Title);
    MORVA_PROPERTY(ImagePath);
    MORVA_PROPERTY(FacebookInvitationUrl);
    MORVA_PROPERTY(TwitterButtonText);
    MORVA_PROPERTY(TwitterMessage);
    MORVA_PROPERTY(FacebookButtonText);
    MORVA_PROPERTY(LineMessage);
    MORVA_PROPERTY(LineButtonText);
    MORVA_PROPERTY(EmailMessage);
    MORVA_PROPERTY(EmailButtonText);
    MORVA_PROPERTY(ClipboardMessage);
    MORVA_PROPERTY(ClipboardButtonText);
    MORVA_PROPERTY(OtherMessage);
    MORVA_PROPERTY(OtherButtonText);
}

MORVA_BIND(FiLog) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_PROPERTY(Enabled, kStatic);
    MORVA_OVERLOAD(Log, (void(System::String*)), kStatic).Params("message");
    MORVA_OVERLOAD(Log, (void(System::String*, System::Object*)), kStatic).Params("format, argument");
}

// The interface supplies no bodies: its methods are virtual and abstract, and an implementing
// class must provide the four of them.
MORVA_BIND(IFriendsInvitationMessageReceiver) {
    using namespace managed;
    constexpr uint32_t kAbstract = kVirtualMethod | MethodAttr::Abstract;
    MORVA_METHOD(OnInvitationStarted, kAbstract).Params("message");
    MORVA_METHOD(OnInvitationUpdated, kAbstract).Params("message");
    MORVA_METHOD(OnInvitationNotUpdated, kAbstract).Params("message");
    MORVA_METHOD(OnInvitationError, kAbstract).Params("message");
}

// Abstract but not sealed, since a game class must derive from it and supply
// OnInvitationCodeReceived. OnLaunchArgumentsReceived is not virtual, so the splitting stays the
// same for every subclass.
MORVA_BIND(FriendsInvitationMessageReceiver) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract);
    MORVA_METHOD(OnLaunchArgumentsReceived).Params("args");
    MORVA_METHOD(OnInvitationCodeReceived, kVirtualMethod | MethodAttr::Abstract).Params("code, otherArguments");
}

MORVA_BIND(FriendsInvitationIOSImplementation) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_METHOD(ShowShareList, kStatic).Params("setting");
    MORVA_METHOD(ShareViaTwitter, kStatic).Params("text");
    MORVA_METHOD(ShareViaLine, kStatic).Params("text");
    MORVA_METHOD(ShareViaFacebook, kStatic).Params("url");
    MORVA_METHOD(ShareViaEmail, kStatic).Params("message, imagePath");
    MORVA_METHOD(ShareViaOther, kStatic).Params("text");
    MORVA_METHOD(LookUpInvitation, kStatic).Params("url");
    MORVA_METHOD(EnableLogging, kStatic).Params("enabled");
}

MORVA_BIND(FriendsInvitation) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    // Two methods of this class have overloads, ShowShareList and ShareViaEmail; their entries
    // give the full signature to pick the right one. The rest are found by name alone.
    MORVA_OVERLOAD(ShowShareList, (void(FriendsInvitationShareListSetting*)), kStatic).Params("setting");
    MORVA_OVERLOAD(ShowShareList, (void(System::String*, System::String*, ButtonTexts*)), kStatic)
        .Params("message, url, buttonTexts");
    MORVA_METHOD(ShareViaTwitter, kStatic).Params("text");
    MORVA_METHOD(ShareViaLine, kStatic).Params("text");
    MORVA_METHOD(ShareViaFacebook, kStatic).Params("url");
    MORVA_OVERLOAD(ShareViaEmail, (void(System::String*, System::String*)), kStatic).Params("message, imagePath");
    MORVA_OVERLOAD(ShareViaEmail, (void(System::String*)), kStatic).Params("message");
    MORVA_METHOD(ShareViaOther, kStatic).Params("text");
    MORVA_METHOD(LookUpInvitation, kStatic).Params("url");
    MORVA_METHOD(EnableLogging, kStatic).Params("enabled");
}

void FriendsInvitationClasses::Register(managed::Image* image) {
    using List = managed::ClassList<FriendsInvitationShareType, FriendsInvitationShareListSetting, FiLog,
                                    IFriendsInvitationMessageReceiver, FriendsInvitationMessageReceiver,
                                    FriendsInvitationIOSImplementation, FriendsInvitation>;
    // The interface and the abstract receiver count like the other classes, which makes 7. The
    // check ties this list to the header's number at compile time.
    static_assert(List::kCount == kClassCount, "FriendsInvitation.h counts its classes");
    List::Register(image);
}

}  // namespace FriendsInvitationPlugin
