#pragma once
// The support mail as a "mailto:" link: the player's id and name, the system, the device and the free
// storage filled into a localized body, handed to the system's URL opener on the phones. Main thread only.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}

namespace Vantor::Utils {

class MailUtil : public System::Object {
    MORVA_CLASS("Vantor.Utils", MailUtil, System::Object)
  public:
    enum class MailType : int32_t { AboutGem = 0, Order = 1, Other = 2, Ban = 3 };

    // Opens the mail on iOS and Android; nothing elsewhere.
    static void CallMailer(MailType type);
    // "mailto:" + recipient + "?subject=" + subject + "&body=" + body, both URI-data encoded; the body
    // template is rebuilt from the localization at every call.
    static System::String* CreateMailText(MailType type);
    static void SendMailIos(System::String* mailText);
    static void SendMailAndroid(System::String* mailText);
    // Every "/" as "_".
    static System::String* Escape(System::String* text);
};
MORVA_ENUM_NAMED("Vantor.Utils", MailUtil::MailType, "MailUtil/MailType", AboutGem, Order, Other, Ban)

}  // namespace Vantor::Utils
