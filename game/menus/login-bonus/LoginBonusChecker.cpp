/*
 * Decides from stored preferences whether the daily login-bonus screens and the news popup are
 * due. The login-bonus side keeps one day count per bonus kind and a single receive date shared by
 * both kinds; the news side keeps a visibility flag and a date of its own. Asking can also change
 * what is stored, so a repeated question may get another answer. The login bonus's IsNeedShow
 * writes only the count, and its caller has to store the date afterwards with
 * SetPrefsLastReceiveDate.
 */
#include "game/menus/login-bonus/LoginBonusChecker.h"

#include "game/common/AppTime.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"

namespace Vantor::Menus::LoginBonus {
namespace {
using Common::PlayerPrefsManager;

System::String* Key(const char* key) { return System::String::New(key); }

// The in-game date in one of the two stored patterns; stored texts are compared, never parsed.
System::String* Today(std::u16string_view pattern) {
    return System::String::NewUtf16(Common::AppTime::get_InGameTimeNow().ToString(pattern));
}

bool IsNullOrEmpty(System::String* text) { return text == nullptr || text->Length() == 0; }

const char* DayKey(LoginBonusChecker::BonusType bonusType) {
    return bonusType == LoginBonusChecker::BonusType::Beginner ? PlayerPrefsManager::PrefsLoginBonusBeginnerKey
                                                               : PlayerPrefsManager::PrefsLoginBonusNormalKey;
}
}  // namespace

bool LoginBonusChecker::IsNeedRequest() { return IsPastDay(); }

// With count 3 and today's date stored, day 3 gives no, while day 4 gives yes and stores 4. As
// long as the date isn't stored, IsPastDay stays true and the same count gets a yes again.
bool LoginBonusChecker::IsNeedShow(BonusType bonusType, int32_t day) {
    // Zero is also what GetPrefsDay returns for a missing count, so it can't stand for a real day.
    if (day == 0) return false;
    if (day == GetPrefsDay(bonusType) && !IsPastDay()) return false;
    SetPrefsDay(bonusType, day);
    return true;
}

void LoginBonusChecker::SetPrefsLastReceiveDate() {
    PlayerPrefsManager::SetString(Key(PlayerPrefsManager::PrefsLoginBonusLastReceiveDateKey), Today(u"yyyy-MM-dd"));
}

void LoginBonusChecker::ClearPrefs() {
    PlayerPrefsManager::DeleteKey(Key(PlayerPrefsManager::PrefsLoginBonusNormalKey));
    PlayerPrefsManager::DeleteKey(Key(PlayerPrefsManager::PrefsLoginBonusBeginnerKey));
    PlayerPrefsManager::DeleteKey(Key(PlayerPrefsManager::PrefsLoginBonusLastReceiveDateKey));
}

bool LoginBonusChecker::IsPastDay() {
    System::String* stored = PlayerPrefsManager::GetString(Key(PlayerPrefsManager::PrefsLoginBonusLastReceiveDateKey),
                                                           MORVA_LITERAL("0001-01-01"));
    if (IsNullOrEmpty(stored)) return true;
    // Tests for difference, not order: a date that moved backwards counts as a new day too.
    return !System::String::Equals(Today(u"yyyy-MM-dd"), stored);
}

int32_t LoginBonusChecker::GetPrefsDay(BonusType bonusType) {
    return PlayerPrefsManager::GetInt(Key(DayKey(bonusType)), 0);
}

void LoginBonusChecker::SetPrefsDay(BonusType bonusType, int32_t day) {
    PlayerPrefsManager::SetInt(Key(DayKey(bonusType)), day);
}

bool NewsChecker::IsNeedShow() {
    if (Common::SceneManager::get_Instance()->get_PreviousScene() != Common::Scenes::Title) return false;
    if (IsPastDay()) {
        // The day's first offer turns visibility back on, undoing a choice to hide the news made
        // on an earlier day. Later offers on the same day follow the stored flag.
        set_PrefsVisibility(true);
        SetPrefsLastDate();
        return true;
    }
    const bool visible = get_PrefsVisibility();
    SetPrefsLastDate();
    return visible;
}

bool NewsChecker::get_PrefsVisibility() {
    return PlayerPrefsManager::GetInt(Key(PlayerPrefsManager::PrefsNewsVisibilityKey), 0) == 1;
}

void NewsChecker::set_PrefsVisibility(bool value) {
    PlayerPrefsManager::SetInt(Key(PlayerPrefsManager::PrefsNewsVisibilityKey), value ? 1 : 0);
}

void NewsChecker::ClearPrefs() {
    // Both keys go together: without a date the next offer counts as the day's first and writes
    // the flag anew, so the missing flag is never read as hidden.
    PlayerPrefsManager::DeleteKey(Key(PlayerPrefsManager::PrefsNewsVisibilityKey));
    PlayerPrefsManager::DeleteKey(Key(PlayerPrefsManager::PrefsNewsLastDateKey));
}

bool NewsChecker::IsPastDay() {
    System::String* stored =
        PlayerPrefsManager::GetString(Key(PlayerPrefsManager::PrefsNewsLastDateKey), System::String::Empty());
    if (IsNullOrEmpty(stored)) return true;
    return !System::String::Equals(Today(u"yyMMdd"), stored);
}

void NewsChecker::SetPrefsLastDate() {
    PlayerPrefsManager::SetString(Key(PlayerPrefsManager::PrefsNewsLastDateKey), Today(u"yyMMdd"));
}

MORVA_BIND(LoginBonusChecker) {
    using namespace managed;
    MORVA_METHOD(IsNeedRequest);
    MORVA_METHOD(IsNeedShow).Params("bonusType, day");
    MORVA_METHOD(SetPrefsLastReceiveDate);
    MORVA_METHOD(ClearPrefs);
    MORVA_METHOD(IsPastDay, MethodAttr::Private);
    MORVA_METHOD(GetPrefsDay, MethodAttr::Private).Params("bonusType");
    MORVA_METHOD(SetPrefsDay, MethodAttr::Private).Params("bonusType, day");
}

MORVA_BIND(NewsChecker) {
    using namespace managed;
    MORVA_METHOD(IsNeedShow);
    MORVA_PROPERTY(PrefsVisibility);
    MORVA_METHOD(ClearPrefs);
    MORVA_METHOD(IsPastDay, MethodAttr::Private);
    MORVA_METHOD(SetPrefsLastDate, MethodAttr::Private);
}

}  // namespace Vantor::Menus::LoginBonus
