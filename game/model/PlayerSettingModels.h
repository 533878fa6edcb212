#pragma once
// The option settings sent to and read back from the server, and the warning the start-up answer can
// carry.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Common::Api {
class JsonReader;
}

namespace Vantor::Model {

class PlayerSettingRequest : public System::Object {
    MORVA_CLASS("Vantor.Model", PlayerSettingRequest, System::Object)
  public:
    static constexpr const char* ParamsKey = "params";  // the form field carrying the JSON
    static constexpr const char* NoticeDisplayKey = "is_activity_notification_enabled";
    static constexpr const char* MessageSpeedKey = "message_speed";
    static constexpr const char* UseOfHandKey = "is_control_position_reverse";
    static constexpr const char* HideStoryClearedKey = "is_clear_character_theater";
    static constexpr const char* ScreenZoomKey = "is_heavy_atk_zoom";  // not sent
    static constexpr const char* ExCutInSkipKey = "is_ex_cut_in_skip";

    PlayerSettingRequest() = default;
    // The option preferences as one JSON object of texts ("1"/"0", the message speed in decimal), also
    // written to the debug log.
    System::String* ToJsonString();
};

class PlayerSettingResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", PlayerSettingResponse, System::Object)
  public:
    static constexpr const char* NoticeDisplayKey = PlayerSettingRequest::NoticeDisplayKey;
    static constexpr const char* MessageSpeedKey = PlayerSettingRequest::MessageSpeedKey;
    static constexpr const char* UseOfHandKey = PlayerSettingRequest::UseOfHandKey;
    static constexpr const char* HideStoryClearedKey = PlayerSettingRequest::HideStoryClearedKey;
    static constexpr const char* ScreenZoomKey = PlayerSettingRequest::ScreenZoomKey;
    static constexpr const char* ExCutInSkipKey = PlayerSettingRequest::ExCutInSkipKey;

    PlayerSettingResponse() = default;
    // Each key as a number: the message speed is on above 0, the other flags at exactly 1.
    static PlayerSettingResponse* CreateFromJson(Common::Api::JsonReader* json);

    bool get_NoticeDisplay() const { return noticeDisplay_; }
    void set_NoticeDisplay(bool v) { noticeDisplay_ = v; }
    bool get_MessageSpeed() const { return messageSpeed_; }
    void set_MessageSpeed(bool v) { messageSpeed_ = v; }
    bool get_UseOfHand() const { return useOfHand_; }
    void set_UseOfHand(bool v) { useOfHand_ = v; }
    bool get_HideStoryCleared() const { return hideStoryCleared_; }
    void set_HideStoryCleared(bool v) { hideStoryCleared_ = v; }
    bool get_ScreenZoom() const { return screenZoom_; }
    void set_ScreenZoom(bool v) { screenZoom_ = v; }
    bool get_ExCutInSkip() const { return exCutInSkip_; }
    void set_ExCutInSkip(bool v) { exCutInSkip_ = v; }

  private:
    bool noticeDisplay_ = false;
    bool messageSpeed_ = false;
    bool useOfHand_ = false;
    bool hideStoryCleared_ = false;
    bool screenZoom_ = false;
    bool exCutInSkip_ = false;
};

class PlayerWarningMessageModel : public System::Object {
    MORVA_CLASS("Vantor.Model", PlayerWarningMessageModel, System::Object)
  public:
    static constexpr const char* ShowPopupKey = "show_popup";
    static constexpr const char* MessageKey = "message";
    static constexpr const char* IdKey = "id";
    static constexpr const char* RequireAgreementKey = "require_agreement";

    PlayerWarningMessageModel() = default;
    // FormatException for a null reader: the start-up answer must carry the warning object.
    static PlayerWarningMessageModel* CreateFromJson(Common::Api::JsonReader* json);

    int32_t get_id() const { return id_; }
    void set_id(int32_t v) { id_ = v; }
    bool get_ShowPopup() const { return showPopup_; }
    void set_ShowPopup(bool v) { showPopup_ = v; }
    System::String* get_Message() const { return message_; }
    void set_Message(System::String* v) { message_ = v; }
    bool get_RequireAgreement() const { return requireAgreement_; }
    void set_RequireAgreement(bool v) { requireAgreement_ = v; }

  private:
    int32_t id_ = 0;
    bool showPopup_ = false;
    System::String* message_ = nullptr;
    bool requireAgreement_ = false;
};

}  // namespace Vantor::Model
