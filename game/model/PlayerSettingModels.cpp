/*
 * Turns the stored option preferences into the JSON text of a settings request, and builds managed
 * objects from the settings and warning objects of an answer. Request and response share one set
 * of key constants, so changing a key changes what is sent and what is read together. Settings go
 * out as texts but come back through a numeric read that is then reduced to booleans. Nothing here
 * writes an answer back to the preferences; that is left to the caller.
 */
#include "game/model/PlayerSettingModels.h"

#include "framework/core/logging/Logger.h"
#include "game/api/JsonReader.h"
#include "game/common/PlayerPrefsManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberFormat.h"
#include "platform/managed/json/Json.h"

namespace Vantor::Model {
namespace {
using Common::PlayerPrefsManager;
using Common::Api::JsonReader;

// A preference that was never stored goes out as "0", because the read falls back to false.
System::String* Flag(const char* preference) {
    return PlayerPrefsManager::GetBool(System::String::New(preference), false) ? MORVA_LITERAL("1")
                                                                               : MORVA_LITERAL("0");
}

// The fallback of 0 makes an absent setting read as off, under both the "equals 1" and the "above
// 0" test.
float SettingNumber(JsonReader* json, const char* key) { return json->GetFloat(System::String::New(key), 0); }
}  // namespace

System::String* PlayerSettingRequest::ToJsonString() {
    auto* values = managed::New<managed::Dictionary<System::String*, System::Object*>>();
    values->set_Item(MORVA_LITERAL(NoticeDisplayKey), Flag(PlayerPrefsManager::PrefsOptionNoticeDisplay));
    // Sent as its decimal value, not as a flag: a stored speed of 2 goes out as "2", and an unset
    // one as "0".
    const int32_t speed = PlayerPrefsManager::GetInt(MORVA_LITERAL(PlayerPrefsManager::PrefsOptionMessageSpeed), 0);
    values->set_Item(MORVA_LITERAL(MessageSpeedKey), System::String::NewUtf16(managed::corlib::ToString(speed)));
    values->set_Item(MORVA_LITERAL(UseOfHandKey), Flag(PlayerPrefsManager::PrefsOptionUseOfHand));
    values->set_Item(MORVA_LITERAL(HideStoryClearedKey), Flag(PlayerPrefsManager::PrefsOptionShowStoryCleared));
    values->set_Item(MORVA_LITERAL(ExCutInSkipKey), Flag(PlayerPrefsManager::PrefsOptionExCutInSkip));
    System::String* text = managed::json::WriteString(values);
    Pinwale::Logger::Get<PlayerSettingRequest>()->Debug(System::String::Concat(MORVA_LITERAL("request json: "), text));
    return text;
}

PlayerSettingResponse* PlayerSettingResponse::CreateFromJson(JsonReader* json) {
    // Checked before the first read, so a missing object raises a FormatException and is not
    // mistaken for settings that are all off.
    if (json == nullptr) managed::RaiseException("System", "FormatException", "No settings object");
    auto* r = managed::New<PlayerSettingResponse>();
    r->noticeDisplay_ = SettingNumber(json, NoticeDisplayKey) == 1;
    // The one setting tested with "above 0", since speeds beyond 1 also count: 2 gives true here,
    // while 2 in one of the flags below gives false. The speed itself is not kept.
    r->messageSpeed_ = SettingNumber(json, MessageSpeedKey) > 0;
    r->useOfHand_ = SettingNumber(json, UseOfHandKey) == 1;
    r->hideStoryCleared_ = SettingNumber(json, HideStoryClearedKey) == 1;
    // Read from the answer although ToJsonString puts no such key in the request.
    r->screenZoom_ = SettingNumber(json, ScreenZoomKey) == 1;
    r->exCutInSkip_ = SettingNumber(json, ExCutInSkipKey) == 1;
    return r;
}

PlayerWarningMessageModel* PlayerWarningMessageModel::CreateFromJson(JsonReader* json) {
    if (json == nullptr) managed::RaiseException("System", "FormatException", "No warning object");
    auto* m = managed::New<PlayerWarningMessageModel>();
    m->showPopup_ = json->GetBool(MORVA_LITERAL(ShowPopupKey), false);
    // The fallback is the empty string, so an absent message does not leave the null that the
    // field starts with.
    m->message_ = json->GetString(MORVA_LITERAL(MessageKey), System::String::Empty());
    m->id_ = json->GetInt(MORVA_LITERAL(IdKey), 0);
    m->requireAgreement_ = json->GetBool(MORVA_LITERAL(RequireAgreementKey), false);
    return m;
}

MORVA_BIND(PlayerSettingRequest) { MORVA_METHOD(ToJsonString); }

MORVA_BIND(PlayerSettingResponse) {
    MORVA_METHOD(CreateFromJson);
    MORVA_PROPERTY(NoticeDisplay);
    MORVA_PROPERTY(MessageSpeed);
    MORVA_PROPERTY(UseOfHand);
    MORVA_PROPERTY(HideStoryCleared);
    MORVA_PROPERTY(ScreenZoom);
    MORVA_PROPERTY(ExCutInSkip);
}

MORVA_BIND(PlayerWarningMessageModel) {
    MORVA_METHOD(CreateFromJson);
    MORVA_PROPERTY(id);
    MORVA_PROPERTY(ShowPopup);
    MORVA_PROPERTY(Message);
    MORVA_PROPERTY(RequireAgreement);
}

}  // namespace Vantor::Model
