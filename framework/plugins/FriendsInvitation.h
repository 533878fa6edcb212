#pragma once
// The friends invitation plug-in's managed side: the share list page and the share operations of each
// channel over the native plug-in, the first-launch look-up, the logging switch, and the receiver of the
// invitation codes that launch URLs bring (a behaviour on the game object "FriendsInvitationMessageReceiver").

#include <cstddef>
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class String;
namespace Collections::Generic {
template <class K, class V>
class Dictionary;
}
}  // namespace System
namespace managed {
class Image;
}

namespace FriendsInvitationPlugin {

// The share channels; the same words key the button texts of ShowShareList.
class FriendsInvitationShareType : public System::Object {
    MORVA_CLASS("FriendsInvitationPlugin", FriendsInvitationShareType, System::Object)
  public:
    static constexpr const char* TWITTER = "twitter";
    static constexpr const char* FACEBOOK = "facebook";
    static constexpr const char* LINE = "line";
    static constexpr const char* EMAIL = "email";
    static constexpr const char* CLIPBOARD = "clipboard";
    static constexpr const char* OTHER = "other";
};

class FriendsInvitationShareListSetting : public System::Object {
    MORVA_CLASS("FriendsInvitationPlugin", FriendsInvitationShareListSetting, System::Object)
  public:
#define FI_SETTING(Name)                                   \
    System::String* get_##Name() const { return Name##_; } \
    void set_##Name(System::String* value) { Name##_ = value; }
    FI_SETTING(Title)
    FI_SETTING(ImagePath)
    FI_SETTING(FacebookInvitationUrl)
    FI_SETTING(TwitterButtonText)
    FI_SETTING(TwitterMessage)
    FI_SETTING(FacebookButtonText)
    FI_SETTING(LineMessage)
    FI_SETTING(LineButtonText)
    FI_SETTING(EmailMessage)
    FI_SETTING(EmailButtonText)
    FI_SETTING(ClipboardMessage)
    FI_SETTING(ClipboardButtonText)
    FI_SETTING(OtherMessage)
    FI_SETTING(OtherButtonText)
#undef FI_SETTING

    // The setting for a message and a link: Twitter, LINE and e-mail share "<message> <url>" (the url alone
    // for a null message), Facebook, the clipboard and "other" the url; button texts by their share type
    // and "title".
    static FriendsInvitationShareListSetting* FromMessage(
        System::String* message, System::String* url,
        System::Collections::Generic::Dictionary<System::String*, System::String*>* buttonTexts);

  private:
    System::String* Title_ = nullptr;
    System::String* ImagePath_ = nullptr;
    System::String* FacebookInvitationUrl_ = nullptr;
    System::String* TwitterButtonText_ = nullptr;
    System::String* TwitterMessage_ = nullptr;
    System::String* FacebookButtonText_ = nullptr;
    System::String* LineMessage_ = nullptr;
    System::String* LineButtonText_ = nullptr;
    System::String* EmailMessage_ = nullptr;
    System::String* EmailButtonText_ = nullptr;
    System::String* ClipboardMessage_ = nullptr;
    System::String* ClipboardButtonText_ = nullptr;
    System::String* OtherMessage_ = nullptr;
    System::String* OtherButtonText_ = nullptr;
};

// The plug-in's managed log: written to the engine log only while logging is on (EnableLogging).
class FiLog : public System::Object {
    MORVA_CLASS("FriendsInvitationPlugin", FiLog, System::Object)
  public:
    static bool get_Enabled() { return Enabled; }
    static void set_Enabled(bool value) { Enabled = value; }
    static void Log(System::String* message);
    static void Log(System::String* format, System::Object* argument);

  private:
    static bool Enabled;
};

class IFriendsInvitationMessageReceiver {
    MORVA_INTERFACE("FriendsInvitationPlugin", IFriendsInvitationMessageReceiver)
  public:
    virtual void OnInvitationStarted(System::String* message) = 0;
    virtual void OnInvitationUpdated(System::String* message) = 0;
    virtual void OnInvitationNotUpdated(System::String* message) = 0;
    virtual void OnInvitationError(System::String* message) = 0;

  protected:
    ~IFriendsInvitationMessageReceiver() = default;
};

// The base of the behaviour that takes invitation codes.
class FriendsInvitationMessageReceiver : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("FriendsInvitationPlugin", FriendsInvitationMessageReceiver, MorvaEngine::MonoBehaviour)
  public:
    // "CODE/rest/of/path": the code percent-decoded, the rest joined again with "/" ("" when none).
    void OnLaunchArgumentsReceived(System::String* args);
    virtual void OnInvitationCodeReceived(System::String* code, System::String* otherArguments) = 0;
};

class FriendsInvitationIOSImplementation : public System::Object {
    MORVA_CLASS("FriendsInvitationPlugin", FriendsInvitationIOSImplementation, System::Object)
  public:
    static void ShowShareList(FriendsInvitationShareListSetting* setting);
    static void ShareViaTwitter(System::String* text);
    static void ShareViaLine(System::String* text);
    static void ShareViaFacebook(System::String* url);
    static void ShareViaEmail(System::String* message, System::String* imagePath);
    static void ShareViaOther(System::String* text);
    static void LookUpInvitation(System::String* url);
    static void EnableLogging(bool enabled);
};

class FriendsInvitation : public System::Object {
    MORVA_CLASS("FriendsInvitationPlugin", FriendsInvitation, System::Object)
  public:
    static void ShowShareList(FriendsInvitationShareListSetting* setting);
    static void ShowShareList(System::String* message, System::String* url,
                              System::Collections::Generic::Dictionary<System::String*, System::String*>* buttonTexts);
    static void ShareViaTwitter(System::String* text);
    static void ShareViaLine(System::String* text);
    static void ShareViaFacebook(System::String* url);
    static void ShareViaEmail(System::String* message, System::String* imagePath);
    static void ShareViaEmail(System::String* message);
    static void ShareViaOther(System::String* text);
    static void LookUpInvitation(System::String* url);
    static void EnableLogging(bool enabled);
};

struct FriendsInvitationClasses {
    static constexpr size_t kClassCount = 7;
    static void Register(managed::Image* image);
};

}  // namespace FriendsInvitationPlugin
