/*
 * Puts a thin layer over PlayerPrefs that adds defaults, logging and a few stored formats. Reads
 * by key ask HasKey first and fall back to the caller's default; the typed setters ignore a null
 * key and log each write. Booleans travel in integer slots and binary strings in text slots, so a
 * value must be read with the getter that matches its setter. SetValue writes only when the key is
 * absent, which lets InitialValueOptionSetting fill in defaults without undoing a player's choice.
 * No setter calls Save, which is left to the caller, and TellIfUnsaved reports a failed write once
 * until its flag is reset.
 */
#include "game/common/PlayerPrefsManager.h"

#include <string>
#include <vector>

#include "framework/core/logging/Logger.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/menus/other-menu-option/OtherMenuOption.h"
#include "platform/ios/UserDefaults.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Base64.h"
#include "platform/managed/corlib/BinaryFormat.h"
#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/NumberFormat.h"
#include "scripting-api/application/PlayerPrefs.h"

namespace Vantor::Common {
namespace {
using MorvaEngine::PlayerPrefs;

Pinwale::ILogger* PrefsLogger() { return Pinwale::Logger::Get<PlayerPrefsManager>(); }

System::String* Text(const char* utf8) { return System::String::New(utf8); }

// "<prefix><key> value=<value>", the value hidden for the device credential.
void LogWrite(const char* prefix, System::String* key, std::u16string_view value) {
    // The key is used without a null check, so each setter tests it before calling.
    std::u16string line(Text(prefix)->View());
    line += key->View();
    line += u" value=";
    // The comparison is with the exact key, so renaming the credential's key means changing this
    // literal too, or its value would go to the log.
    if (key->EqualsText(u"device-id"))
        line += Text(PlayerPrefsManager::RedactedValue)->View();
    else
        line += value;
    PrefsLogger()->Debug(System::String::NewUtf16(line));
}

// The spelling .NET gives for Boolean.ToString, used in log lines only; the store holds 1 or 0.
std::u16string_view BoolText(bool value) { return value ? u"True" : u"False"; }

// Section 3 at difficulty 2 gives SectionId3Difficulty2. The word between the numbers keeps pairs
// such as 1, 12 and 11, 2 from sharing a key. With another layout, positions already stored would
// no longer be found.
System::String* QuestPositionKey(int32_t sectionId, int32_t difficulty) {
    std::u16string key = u"SectionId";
    key += managed::corlib::ToString(sectionId);
    key += u"Difficulty";
    key += managed::corlib::ToString(difficulty);
    return System::String::NewUtf16(key);
}
}  // namespace

System::String* PlayerPrefsManager::GetString(System::String* key, System::String* defaultValue) {
    return HasKey(key) ? PlayerPrefs::GetString(key, defaultValue) : defaultValue;
}

int32_t PlayerPrefsManager::GetInt(System::String* key, int32_t defaultValue) {
    return HasKey(key) ? PlayerPrefs::GetInt(key, defaultValue) : defaultValue;
}

float PlayerPrefsManager::GetFloat(System::String* key, float defaultValue) {
    return HasKey(key) ? PlayerPrefs::GetFloat(key, defaultValue) : defaultValue;
}

bool PlayerPrefsManager::GetBool(System::String* key, bool defaultValue) {
    // Only a stored 1 counts as true; another number, such as 2, reads as false.
    return HasKey(key) ? PlayerPrefs::GetInt(key, 0) == 1 : defaultValue;
}

System::String* PlayerPrefsManager::GetBinaryString(System::String* key, System::String* defaultValue) {
    System::String* stored = GetString(key, defaultValue);
    // An absent key makes GetString return the default, which is plain text and not Base64, so it
    // has to leave here before the decoding starts.
    if (System::String::Equals(stored, defaultValue)) return defaultValue;
    // Only one string record is read: stored bytes never choose what objects get built.
    std::string error;
    // The error text doubles as the state of the decoding: a later step runs only while it is
    // empty, so the first failure is the one logged.
    std::u16string text;
    std::vector<uint8_t> bytes;
    if (stored == nullptr) {
        error = "Value cannot be null.";
    } else {
        // FromBase64String reports malformed text by throwing, while DeserializeString fills in
        // error; the catch brings both to the same form.
        try {
            bytes = managed::corlib::Base64::FromBase64String(stored->View());
        } catch (const managed::corlib::CorlibError& e) {
            error = e.what();
        }
    }
    if (error.empty()) managed::corlib::BinaryFormat::DeserializeString(bytes.data(), bytes.size(), text, error);
    if (!error.empty()) {
        PrefsLogger()->Error(Text(error.c_str()));
        // Unreadable data gives empty text and not defaultValue. The stored value is left in
        // place, so the next read fails and logs again.
        return System::String::Empty();
    }
    return System::String::NewUtf16(text);
}

bool PlayerPrefsManager::HasKey(System::String* key) { return PlayerPrefs::HasKey(key); }
void PlayerPrefsManager::DeleteKey(System::String* key) { PlayerPrefs::DeleteKey(key); }
void PlayerPrefsManager::Save() { PlayerPrefs::Save(); }

namespace {
// Lives in memory only, so a new start of the game can show the notice again.
bool s_toldUnsaved = false;
}  // namespace

void PlayerPrefsManager::TellIfUnsaved() {
    // The flag is tested first, so once the notice has been shown the store is no longer asked. It
    // is set before the popup opens, so a call made during the opening does not add a second one.
    if (s_toldUnsaved || !ios::UserDefaults::Standard().HasFailedToWrite()) return;
    s_toldUnsaved = true;
    // Queued behind a box already on screen, never in its place.
    auto* ok = managed::New<PopupButton>(
        I18n::GetMessage(MORVA_LITERAL("ui_ok"), nullptr),
        managed::NewDelegate<System::Action>([] { CommonPopup::get_Instance()->Close(); }), ButtonSoundType::None);
    CommonPopup::get_Instance()->Open(
        System::String::Empty(), I18n::GetMessage(MORVA_LITERAL("error_preferences_not_saved"), nullptr), ok, true);
}

void PlayerPrefsManager::ResetUnsavedNoticeForTests() { s_toldUnsaved = false; }

void PlayerPrefsManager::SetString(System::String* key, System::String* value) {
    if (key == nullptr) return;
    // A null value is logged as empty text but handed to PlayerPrefs as null. The line comes
    // before the write, so it does not prove that the value was stored.
    LogWrite("PlayerPrefsManager::SetString key=", key, value != nullptr ? value->View() : std::u16string_view());
    PlayerPrefs::SetString(key, value);
}

void PlayerPrefsManager::SetInt(System::String* key, int32_t value) {
    if (key == nullptr) return;
    LogWrite("PlayerPrefsManager::SetInt key=", key, managed::corlib::ToString(value));
    PlayerPrefs::SetInt(key, value);
}

void PlayerPrefsManager::SetFloat(System::String* key, float value) {
    if (key == nullptr) return;
    LogWrite("PlayerPrefsManager::SetFloat key=", key, managed::corlib::ToString(value));
    PlayerPrefs::SetFloat(key, value);
}

void PlayerPrefsManager::SetBool(System::String* key, bool value) {
    if (key == nullptr) return;  // as the other setters: nothing written, nothing logged
    // Stored as the 1 or 0 that GetBool expects. Here the log line follows the write, unlike in
    // the other setters.
    PlayerPrefs::SetInt(key, value ? 1 : 0);
    LogWrite("PlayerPrefsManager::SetBool key=", key, BoolText(value));
}

void PlayerPrefsManager::SetBinaryString(System::String* key, System::String* value) {
    // The reverse of GetBinaryString: the text becomes a serialized string record, and Base64
    // makes those bytes fit a text preference. Null is serialized as empty text, so it does not
    // read back as null. The test for a null key is left to SetString, whose log line shows the
    // Base64 form.
    const std::vector<uint8_t> bytes =
        managed::corlib::BinaryFormat::SerializeString(value != nullptr ? value->View() : std::u16string_view());
    SetString(key, System::String::NewUtf16(managed::corlib::Base64::ToBase64String(bytes)));
}

// The debug line is written on every call, even when the key exists and nothing is stored, so it
// shows an attempt; a real write adds the line from SetBool.
void PlayerPrefsManager::SetValue(System::String* key, bool value) {
    std::u16string line = u"SetValue(bool) key:";
    if (key != nullptr) line += key->View();
    line += u"value:";
    line += BoolText(value);
    PrefsLogger()->Debug(System::String::NewUtf16(line));
    if (!HasKey(key)) SetBool(key, value);
}

// A volume the player set to 30 stays 30 when the default of 70 is offered again.
void PlayerPrefsManager::SetValue(System::String* key, float value) {
    if (!HasKey(key)) SetFloat(key, value);
}

// With nothing stored, section 3 gives 3-1-1, the same section-area-stage form that
// SetQuestLastPositions writes, so callers have one format to parse.
System::String* PlayerPrefsManager::GetQuestLastPosition(int32_t sectionId, int32_t difficulty) {
    std::u16string fallback = managed::corlib::ToString(sectionId);
    fallback += u"-1-1";
    return PlayerPrefs::GetString(QuestPositionKey(sectionId, difficulty), System::String::NewUtf16(fallback));
}

// Difficulty goes into the key only: section 3, area 4, stage 5, difficulty 2 stores 3-4-5 under
// SectionId3Difficulty2. The write goes straight to PlayerPrefs, so no log line appears.
void PlayerPrefsManager::SetQuestLastPositions(int32_t sectionId, int32_t areaId, int32_t stageId, int32_t difficulty) {
    std::u16string value = managed::corlib::ToString(sectionId);
    value += u'-';
    value += managed::corlib::ToString(areaId);
    value += u'-';
    value += managed::corlib::ToString(stageId);
    PlayerPrefs::SetString(QuestPositionKey(sectionId, difficulty), System::String::NewUtf16(value));
}

// Can be called repeatedly: keys that exist keep their values and only absent ones get a default.
// The update request goes out on every call, whether or not anything was written, after the
// defaults are in place.
void PlayerPrefsManager::InitialValueOptionSetting() {
    PrefsLogger()->Debug(MORVA_LITERAL("exec InitialValueOptionSetting"));
    SetValue(Text(PrefsOptionStopSleepMode), false);
    SetValue(Text(PrefsOptionNoticeDisplay), false);
    // The literal's type picks the overload. A plain 70 would not compile, since an int converts
    // to bool and to float equally well.
    SetValue(Text(PrefsOptionBgmVolume), 70.0f);
    SetValue(Text(PrefsOptionSEVolume), 70.0f);
    SetValue(Text(PrefsOptionVoiceVolume), 70.0f);
    SetValue(Text(PrefsOptionMessageSpeed), true);
    SetValue(Text(PrefsOptionGraphicQuality), false);
    SetValue(Text(PrefsOptionUseOfHand), false);
    SetValue(Text(PrefsOptionShowStoryCleared), false);
    SetValue(Text(PrefsOptionExCutInSkip), false);
    SetValue(Text(PrefsOptionCameraZoom), false);
    SetValue(Text(PrefsOptionPushAll), true);
    SetValue(Text(PrefsOptionPushActionPointHeal), true);
    SetValue(Text(PrefsOptionPushUnei), true);
    SetValue(Text(PrefsOptionPushEventStart), true);
    SetValue(Text(PrefsOptionPushEventEnd), true);
    SetValue(Text(DefaultAutoModeIsTrueKey), false);
    // The server keeps five of them.
    managed::New<Menus::OtherMenuOption::OtherMenuOptionCommand>()->RequestPlayerSettingUpdate();
}

MORVA_BIND(PlayerPrefsManager) {
    using namespace managed;
    // TellIfUnsaved and its test reset are not registered here and are reached from C++.
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(GetString, kStatic).Params("key, defaultValue");
    MORVA_METHOD(GetInt, kStatic).Params("key, defaultValue");
    MORVA_METHOD(GetFloat, kStatic).Params("key, defaultValue");
    MORVA_METHOD(GetBool, kStatic).Params("key, defaultValue");
    MORVA_METHOD(GetBinaryString, kStatic).Params("key, defaultValue");
    MORVA_METHOD(HasKey, kStatic).Params("key");
    MORVA_METHOD(DeleteKey, kStatic).Params("key");
    MORVA_METHOD(Save, kStatic);
    MORVA_METHOD(SetString, kStatic).Params("key, value");
    MORVA_METHOD(SetInt, kStatic).Params("key, value");
    MORVA_METHOD(SetFloat, kStatic).Params("key, value");
    MORVA_METHOD(SetBool, kStatic).Params("key, value");
    MORVA_METHOD(SetBinaryString, kStatic).Params("key, value");
    // Both versions keep the same registered name, so the signature is what tells them apart.
    MORVA_OVERLOAD(SetValue, (void(System::String*, bool)), kStatic).Params("key, value");
    MORVA_OVERLOAD(SetValue, (void(System::String*, float)), kStatic).Params("key, value");
    MORVA_METHOD(GetQuestLastPosition, kStatic).Params("sectionId, difficulty");
    // The names follow the order of the C++ parameters; difficulty comes last here but second in
    // GetQuestLastPosition.
    MORVA_METHOD(SetQuestLastPositions, kStatic).Params("sectionId, areaId, stageId, difficulty");
    MORVA_METHOD(InitialValueOptionSetting, kStatic);
}

}  // namespace Vantor::Common
