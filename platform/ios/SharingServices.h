#pragma once
// Sharing, headless: the social compose sheet (a text, images and links for one service), the mail
// composer (body and attachments) and the general pasteboard. Sheets and composers are view-controller
// records that a plug-in presents on a controller; nothing is sent anywhere: tests read what would have
// been shared and play the user finishing a sheet. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ios/Views.h"

namespace ios {

// Service types of the compose sheet.
extern const char* const kServiceTypeTwitter;   // "com.apple.social.twitter"
extern const char* const kServiceTypeFacebook;  // "com.apple.social.facebook"

class ComposeViewController : public ViewController {
  public:
    enum Result : int32_t { kCancelled = 0, kDone = 1 };
    // composeViewControllerForServiceType: a new sheet, kept by this layer until the next reset; null
    // for a service that is not available.
    static ComposeViewController* ForServiceType(const std::string& serviceType);
    static bool IsAvailableForServiceType(const std::string& serviceType);

    const std::string& ServiceType() const { return m_Service; }
    bool SetInitialText(const std::string& text);
    bool AddImage(std::vector<uint8_t> imageData);  // the image's encoded bytes
    bool AddURL(const std::string& url);
    void SetCompletionHandler(std::function<void(int32_t result)> handler) { m_Completion = std::move(handler); }

    const std::string& InitialText() const { return m_Text; }
    const std::vector<std::vector<uint8_t>>& Images() const { return m_Images; }
    const std::vector<std::string>& URLs() const { return m_URLs; }
    // The user posts or cancels: the completion handler runs with the result.
    void UserFinishes(int32_t result);

    explicit ComposeViewController(std::string service) : m_Service(std::move(service)) {}

  private:
    std::string m_Service;
    std::string m_Text;
    std::vector<std::vector<uint8_t>> m_Images;
    std::vector<std::string> m_URLs;
    std::function<void(int32_t)> m_Completion;
};

struct MailAttachment {
    std::vector<uint8_t> data;
    std::string mimeType;
    std::string fileName;
};

class MailComposeViewController : public ViewController {
  public:
    enum Result : int32_t { kCancelled = 0, kSaved = 1, kSent = 2, kFailed = 3 };
    // canSendMail: whether a mail account is set up; headless none is unless a test says so.
    static bool CanSendMail();
    static void SetCanSendMail(bool canSend);
    // A new composer, kept by this layer until the next reset; null when no mail can be sent (the platform
    // gives no composer then).
    static MailComposeViewController* Create();

    void SetMessageBody(const std::string& body, bool isHTML);
    void AddAttachmentData(std::vector<uint8_t> data, const std::string& mimeType, const std::string& fileName);
    // The delegate's mailComposeController:didFinishWithResult:error:.
    void SetFinishHandler(std::function<void(MailComposeViewController&, int32_t result)> handler) {
        m_Finish = std::move(handler);
    }

    const std::string& Body() const { return m_Body; }
    bool IsHTML() const { return m_HTML; }
    const std::vector<MailAttachment>& Attachments() const { return m_Attachments; }
    void UserFinishes(int32_t result);

  private:
    std::string m_Body;
    bool m_HTML = false;
    std::vector<MailAttachment> m_Attachments;
    std::function<void(MailComposeViewController&, int32_t)> m_Finish;
};

// The sheets and composers made so far, oldest first.
std::vector<ComposeViewController*> ComposeSheets();
std::vector<MailComposeViewController*> MailComposers();

// The general pasteboard: the last value set and its type.
class Pasteboard {
  public:
    static Pasteboard& General();
    void SetValue(const std::string& value, const std::string& type);
    const std::string& Value() const { return m_Value; }
    const std::string& Type() const { return m_Type; }
    int ChangeCount() const { return m_Changes; }

  private:
    std::string m_Value;
    std::string m_Type;
    int m_Changes = 0;
};

// Drops every sheet and composer (dismissing those still presented), clears the pasteboard; no mail
// account.
void ResetSharingForTests();

}  // namespace ios
