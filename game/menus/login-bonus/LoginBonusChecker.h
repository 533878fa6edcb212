#pragma once
// What the home page has already shown today, kept in the preferences so the daily login-bonus screens
// and the news popup appear once per in-game day. "Today" is the server-synchronised in-game date, never
// the device's. Neither checker talks to the server or the screen; each answers from the preferences
// and records what it answered.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Menus::LoginBonus {

class LoginBonusChecker : public System::Object {
    MORVA_CLASS("Vantor.Menus.LoginBonus", LoginBonusChecker, System::Object)
  public:
    enum class BonusType : int32_t { Normal = 0, Beginner = 1 };

    // The day's login bonus is still to be requested from the server.
    bool IsNeedRequest();
    // The screen of that kind is due for the server's day count; records the count on a yes.
    bool IsNeedShow(BonusType bonusType, int32_t day);
    // Today as "login_bonus_check_date"; called right after a yes, before the screen opens.
    void SetPrefsLastReceiveDate();
    void ClearPrefs();

  private:
    bool IsPastDay();
    int32_t GetPrefsDay(BonusType bonusType);
    void SetPrefsDay(BonusType bonusType, int32_t day);
};
MORVA_ENUM_NAMED("Vantor.Menus.LoginBonus", LoginBonusChecker::BonusType, "LoginBonusChecker/BonusType", Normal,
                 Beginner)

class NewsChecker : public System::Object {
    MORVA_CLASS("Vantor.Menus.LoginBonus", NewsChecker, System::Object)
  public:
    // Offered only when the home page is entered from the title screen.
    bool IsNeedShow();
    // "news_visibility" is 1. The news popup's check box writes the inverse of its state here.
    bool get_PrefsVisibility();
    void set_PrefsVisibility(bool value);
    void ClearPrefs();

  private:
    bool IsPastDay();
    void SetPrefsLastDate();
};

}  // namespace Vantor::Menus::LoginBonus
