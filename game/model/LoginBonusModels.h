/*
 * Holds the data of the login bonus in two independent records. The answer record is created from
 * JSON by its own factory, while the calendar record has no JSON form here and gets its values
 * through setters. Both start with zero numbers and null references, so a record that has not been
 * filled can still be read.
 */
#pragma once
// The day's login bonus: the answer of "login_bonus/receive" and one bonus of the calendar screen.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Common::Api {
class JsonReader;
}

namespace Vantor::Model {

class PlayerModel;

// The setters stay open after CreateFromJson, so the values can be replaced later; nothing here
// checks their range.
class LoginBonusReceiveResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", LoginBonusReceiveResponse, System::Object)
  public:
    // The key constants are the member names in the answer's JSON. CreateFromJson looks the three
    // counters up by them, so a changed text makes the counter read as 0.
    static constexpr const char* NormalLoginDayKey = "normal_login_day";
    static constexpr const char* BeginnerLoginDayKey = "beginner_login_day";
    static constexpr const char* PlayerPresentCountKey = "player_present_count";
    static constexpr const char* PlayerKey = "player";

    // The counters through the converting getter (0 when absent or unconvertible); the player is null
    // when the answer has none.
    static LoginBonusReceiveResponse* CreateFromJson(Common::Api::JsonReader* reader);

    int32_t get_NormalLoginDay() const { return normalLoginDay_; }
    void set_NormalLoginDay(int32_t value) { normalLoginDay_ = value; }
    int32_t get_BeginnerLoginDay() const { return beginnerLoginDay_; }
    void set_BeginnerLoginDay(int32_t value) { beginnerLoginDay_ = value; }
    int32_t get_PlayerPresentCount() const { return playerPresentCount_; }
    void set_PlayerPresentCount(int32_t value) { playerPresentCount_ = value; }
    PlayerModel* get_Player() const { return player_; }
    void set_Player(PlayerModel* value) { player_ = value; }

  private:
    int32_t normalLoginDay_ = 0;
    int32_t beginnerLoginDay_ = 0;
    int32_t playerPresentCount_ = 0;
    // A plain reference: the getter hands out the same player object that was set, so changes made
    // through it are seen by other holders.
    PlayerModel* player_ = nullptr;
};

// One bonus entry, filled value by value. Its strings stay null until they are set, so a reader of
// a partly filled entry has to allow for null.
class LoginBonusItemModel : public System::Object {
    MORVA_CLASS("Vantor.Model", LoginBonusItemModel, System::Object)
  public:
    int32_t get_ContentId() const { return contentId_; }
    void set_ContentId(int32_t value) { contentId_ = value; }
    System::String* get_ContentType() const { return contentType_; }
    void set_ContentType(System::String* value) { contentType_ = value; }
    int32_t get_Amount() const { return amount_; }
    void set_Amount(int32_t value) { amount_ = value; }
    System::String* get_ResourceId() const { return resourceId_; }
    void set_ResourceId(System::String* value) { resourceId_ = value; }
    System::String* get_Name() const { return name_; }
    void set_Name(System::String* value) { name_ = value; }
    int32_t get_Rarity() const { return rarity_; }
    void set_Rarity(int32_t value) { rarity_ = value; }
    int32_t get_NeedLoginCount() const { return needLoginCount_; }
    void set_NeedLoginCount(int32_t value) { needLoginCount_ = value; }
    // Decided by the amount alone: a new entry with amount 0 is empty even once its name is set,
    // and an amount of 1 makes it non-empty even without a name. A negative amount counts as
    // empty.
    bool get_IsEmpty() const { return amount_ <= 0; }

  private:
    int32_t contentId_ = 0;
    System::String* contentType_ = nullptr;
    int32_t amount_ = 0;
    System::String* resourceId_ = nullptr;
    System::String* name_ = nullptr;
    int32_t rarity_ = 0;
    int32_t needLoginCount_ = 0;
};

}  // namespace Vantor::Model
