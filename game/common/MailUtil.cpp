/*
 * Builds a support mail from localized texts and player and device details, and opens it as a link
 * on iOS or Android. CallMailer is the entry: it checks the platform, has CreateMailText assemble
 * the link and passes the result to the sender for that platform. CreateMailText refreshes the
 * four body templates, picks subject and body by mail type, fills in the values and encodes both.
 */
#include "game/common/MailUtil.h"

#include <string>

#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/common/I18n.h"
#include "game/common/User.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/EnumInfo.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/managed/corlib/Uri.h"
#include "scripting-api/application/Application.h"

namespace Vantor::Utils {
namespace {
using System::String;

// Latest body templates, one for each mail subject. CreateMailText overwrites all four before it
// reads one.
managed::StaticRoot<String> s_mailBodyOther{managed::StaticImage::Game};
managed::StaticRoot<String> s_mailBodyPurchase{managed::StaticImage::Game};
managed::StaticRoot<String> s_mailBodyRequest{managed::StaticImage::Game};
managed::StaticRoot<String> s_mailBodyBan{managed::StaticImage::Game};

// The template with its named places turned into the positional markers {0} to {4}.
String* BodyTemplate(const char* key) {
    // The marker numbers are a contract with the values array in CreateMailText: {0} is the id,
    // {1} the name, {2} the system, {3} the device and {4} the free space. Reordering one side
    // alone would put details in the wrong places of the mail.
    auto* places = managed::New<managed::Dictionary<String*, String*>>();
    places->set_Item(MORVA_LITERAL("player_id"), MORVA_LITERAL("{0}"));
    places->set_Item(MORVA_LITERAL("player_name"), MORVA_LITERAL("{1}"));
    places->set_Item(MORVA_LITERAL("os_name"), MORVA_LITERAL("{2}"));
    places->set_Item(MORVA_LITERAL("device_name"), MORVA_LITERAL("{3}"));
    places->set_Item(MORVA_LITERAL("free_disk_space"), MORVA_LITERAL("{4}"));
    return I18n::GetMessage(key, places);
}

// The device generation's member name, or its number when the enumeration has none.
String* GenerationName() {
    const int32_t generation = MorvaEngine::iPhone::get_generation();
    std::u16string out;
    // The type is looked up by name at run time, so a failed lookup is an expected case and leaves
    // the plain number as the text.
    if (managed::Class* type = managed::FindClassAnywhere("MorvaEngine", "iPhoneGeneration")) {
        managed::corlib::EnumInfoOf(type).AppendFormatted(out, generation);
        return String::NewUtf16(out);
    }
    return managed::corlib::FormatString(u"{0}", generation);
}

String* UriData(String* text) {
    // A null text is encoded as an empty one, so a missing subject or body leaves its part of the
    // link blank.
    return String::NewUtf16(managed::corlib::UriEscape::EscapeDataString(text != nullptr ? text->View() : u""));
}
}  // namespace

void MailUtil::CallMailer(MailType type) {
    // Other platforms leave before any text is built, so the templates stay untouched there.
    if (!Pinwale::Platform::IsIos() && !Pinwale::Platform::IsAndroid()) return;
    String* mailText = CreateMailText(type);
    if (Pinwale::Platform::IsIos()) {
        SendMailIos(mailText);
    } else {
        SendMailAndroid(mailText);
    }
}

String* MailUtil::CreateMailText(MailType type) {
    s_mailBodyOther = BodyTemplate("support_mail_body_other");
    s_mailBodyPurchase = BodyTemplate("support_mail_body_purchase");
    s_mailBodyRequest = BodyTemplate("support_mail_body_request");
    s_mailBodyBan = BodyTemplate("support_mail_body_ban");
    // The address is joined from two messages and enters the link as it is; only subject and body
    // are encoded.
    String* recipient =
        String::Concat(I18n::GetMessage("support_mail_local_part"), I18n::GetMessage("support_mail_domain"));

    Model::PlayerModel* player = Common::User::get_Player();
    // The reading is divided by 1024 and printed with grouped digits: 2097152 becomes 2048 and
    // shows as "2,048MB" where the comma is the group separator.
    String* freeSpace = String::Concat(
        managed::corlib::FormatString(u"{0:#,0}", Pinwale::Platform::GetDiskFreeSpace() / 1024), MORVA_LITERAL("MB"));
    // A suspended account reaches the ban notice at login, before any player record exists: its details stay
    // empty then.
    System::Object* values[] = {
        player != nullptr ? managed::corlib::FormatString(u"{0}", player->get_Id()) : System::String::Empty(),
        player != nullptr ? player->get_Name() : System::String::Empty(),
        MorvaEngine::SystemInfo::get_operatingSystem(), Escape(GenerationName()), freeSpace};

    // Subject and body start as the general pair, which serves Other and any value the switch does
    // not list.
    const char* subjectKey = "support_mail_title_other";
    String* body = s_mailBodyOther.Get();
    // Subject key and body must change together in each case. The names differ from the texts they
    // select: AboutGem takes the purchase pair, Order the request pair.
    switch (type) {
        case MailType::AboutGem:
            subjectKey = "support_mail_title_purchase";
            body = s_mailBodyPurchase.Get();
            break;
        case MailType::Order:
            subjectKey = "support_mail_title_request";
            body = s_mailBodyRequest.Get();
            break;
        case MailType::Ban:
            subjectKey = "support_mail_title_ban";
            body = s_mailBodyBan.Get();
            break;
        default:
            break;
    }
    // Filling comes before encoding. Encoding the template first would turn the braces of {0} into
    // %7B and %7D, and no marker would be found.
    String* filled = managed::corlib::StringFormat(body, values);
    String* mailText =
        managed::StringOps::Concat({MORVA_LITERAL("mailto:"), recipient, MORVA_LITERAL("?subject="),
                                    UriData(I18n::GetMessage(subjectKey)), MORVA_LITERAL("&body="), UriData(filled)});
    Pinwale::Logger::Get<MailUtil>()->Debug(mailText);
    return mailText;
}

void MailUtil::SendMailIos(String* mailText) { MorvaEngine::Application::OpenURL(mailText); }
void MailUtil::SendMailAndroid(String* mailText) { MorvaEngine::Application::OpenURL(mailText); }

String* MailUtil::Escape(String* text) {
    if (text == nullptr) return nullptr;
    // Works on a copy, so the caller's string keeps its slashes. CreateMailText uses this for the
    // device name only.
    std::u16string out(text->View());
    for (char16_t& c : out) {
        if (c == u'/') c = u'_';
    }
    return String::NewUtf16(out);
}

MORVA_BIND(MailUtil) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(CallMailer, kStatic).Params("type");
    MORVA_METHOD(CreateMailText, kStatic).Params("type");
    MORVA_METHOD(SendMailIos, kStatic).Params("mailText");
    MORVA_METHOD(SendMailAndroid, kStatic).Params("mailText");
    MORVA_METHOD(Escape, kStatic).Params("text");
}

}  // namespace Vantor::Utils
