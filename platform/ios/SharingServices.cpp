/*
 * Compose sheets and mail composers are created into one shared state that owns them, while
 * callers get plain pointers to fill in and present. A finish call only runs the handler set on
 * that object. The pasteboard is a separate process-wide object, and the reset returns both to
 * their starting state.
 */
#include "platform/ios/SharingServices.h"

namespace ios {

const char* const kServiceTypeTwitter = "com.apple.social.twitter";
const char* const kServiceTypeFacebook = "com.apple.social.facebook";

namespace {
struct SharingState {
    // Held by unique_ptr so that pointers already handed out stay valid when the vector grows.
    std::vector<std::unique_ptr<ComposeViewController>> sheets;
    std::vector<std::unique_ptr<MailComposeViewController>> composers;
    bool canSendMail = false;
};
SharingState& Sharing() {
    static SharingState* s_State = new SharingState();
    return *s_State;
}
}  // namespace

bool ComposeViewController::IsAvailableForServiceType(const std::string& serviceType) {
    return serviceType == kServiceTypeTwitter || serviceType == kServiceTypeFacebook;
}

// Each call makes another sheet, even for the same service. The caller must not delete it.
ComposeViewController* ComposeViewController::ForServiceType(const std::string& serviceType) {
    if (!IsAvailableForServiceType(serviceType)) return nullptr;
    Sharing().sheets.push_back(std::make_unique<ComposeViewController>(serviceType));
    return Sharing().sheets.back().get();
}

bool ComposeViewController::SetInitialText(const std::string& text) {
    m_Text = text;
    return true;
}

bool ComposeViewController::AddImage(std::vector<uint8_t> imageData) {
    // Empty data is refused and leaves the list unchanged.
    if (imageData.empty()) return false;
    m_Images.push_back(std::move(imageData));
    return true;
}

bool ComposeViewController::AddURL(const std::string& url) {
    if (url.empty()) return false;
    m_URLs.push_back(url);
    return true;
}

void ComposeViewController::UserFinishes(int32_t result) {
    // The handler stays set, so a second finish runs it again; without one nothing happens.
    if (m_Completion) m_Completion(result);
}

bool MailComposeViewController::CanSendMail() { return Sharing().canSendMail; }
void MailComposeViewController::SetCanSendMail(bool canSend) { Sharing().canSendMail = canSend; }

MailComposeViewController* MailComposeViewController::Create() {
    // Checked only at creation: turning mail off later leaves existing composers usable.
    if (!CanSendMail()) return nullptr;
    Sharing().composers.push_back(std::make_unique<MailComposeViewController>());
    return Sharing().composers.back().get();
}

void MailComposeViewController::SetMessageBody(const std::string& body, bool isHTML) {
    m_Body = body;
    m_HTML = isHTML;
}

void MailComposeViewController::AddAttachmentData(std::vector<uint8_t> data, const std::string& mimeType,
                                                  const std::string& fileName) {
    m_Attachments.push_back(MailAttachment{std::move(data), mimeType, fileName});
}

void MailComposeViewController::UserFinishes(int32_t result) {
    // The composer passes itself, so one handler can serve several composers.
    if (m_Finish) m_Finish(*this, result);
}

// The list is a snapshot of pointers the shared state owns; they dangle after a reset.
std::vector<ComposeViewController*> ComposeSheets() {
    std::vector<ComposeViewController*> sheets;
    for (const auto& sheet : Sharing().sheets) sheets.push_back(sheet.get());
    return sheets;
}

std::vector<MailComposeViewController*> MailComposers() {
    std::vector<MailComposeViewController*> composers;
    for (const auto& composer : Sharing().composers) composers.push_back(composer.get());
    return composers;
}

Pasteboard& Pasteboard::General() {
    static Pasteboard* s_General = new Pasteboard();
    return *s_General;
}

void Pasteboard::SetValue(const std::string& value, const std::string& type) {
    m_Value = value;
    m_Type = type;
    // Counts every set, even one that stores the same value again.
    ++m_Changes;
}

void ResetSharingForTests() {
    SharingState& state = Sharing();
    // A controller unlinks itself from its presenter when it goes.
    state.sheets.clear();
    state.composers.clear();
    state.canSendMail = false;
    // Assigned in place, so references from General() stay valid and the change count returns to
    // 0.
    Pasteboard::General() = Pasteboard();
}

}  // namespace ios
