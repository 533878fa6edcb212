/*
 * Keeps one snapshot of a player as plain numbers and strings, filled by a static factory and read
 * through accessors. The same type serves the full player object and the short my-page counts, so
 * a field at 0 or null may only mean that the factory used does not read it. Three fields work
 * together for AP recovery: ap_ and apRestSecond_ come from the JSON, while updateAppTime_ is set
 * by whoever holds the record. PlayerResponse carries a pointer to one such record.
 */
#pragma once
// The player record that nearly every answer carries, the answer that holds only a player, and the
// empty my-page record. The AP operations count from the moment the record became the shared player.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System::Collections::Generic {
// A forward declaration is enough because the list appears here only behind a pointer; code that
// reads the elements must include the full List header.
template <class T>
class List;
}

namespace Vantor::Common::Api {
class JsonReader;
}

namespace Vantor::Model {

// The numbers are explicit and have gaps, so a new entry needs its own value. The record keeps
// user_type as a plain int32, which lets a number outside this list pass through unchanged.
enum class PlayerUserTypeCode : int32_t { Tutorial = 0, Normal = 1, Deacvated = 10, Npc = 50, Ban = 99 };
// The registered name places the enumeration inside PlayerModel, and the UserTypeCode alias in the
// class gives C++ code the same nested spelling. The entries repeat the enumerators exactly, so a
// renamed enumerator must change in both places.
MORVA_ENUM_NAMED("Vantor.Model", PlayerUserTypeCode, "PlayerModel/UserTypeCode", Tutorial, Normal, Deacvated, Npc, Ban)

class PlayerModel : public System::Object {
    MORVA_CLASS("Vantor.Model", PlayerModel, System::Object)
  public:
    using UserTypeCode = PlayerUserTypeCode;
    using IntList = System::Collections::Generic::List<int32_t>;

    // These strings are the JSON member names, so changing one changes what is read from the
    // server's answer. A key that no longer matches would leave a plain number at its fallback of
    // 0.
    static constexpr const char* IdKey = "id";
    static constexpr const char* NameKey = "name";
    static constexpr const char* LevelKey = "level";
    static constexpr const char* ExpKey = "exp";
    static constexpr const char* MaxCharacterKey = "max_character";
    static constexpr const char* MaxTeamKey = "max_team";
    static constexpr const char* ApKey = "ap";
    // Seconds until AP is full, counted from the snapshot. It is not the time to the next single
    // point, which GetUnitRestTime derives from it.
    static constexpr const char* ApRestSecondKey = "ap_rest_second";
    static constexpr const char* CoinKey = "coin";
    static constexpr const char* FriendPointKey = "friend_point";
    static constexpr const char* FriendMaxKey = "friend_max";
    static constexpr const char* TotalLoginCountKey = "total_login_count";
    static constexpr const char* AgeVerificationStatusKey = "age_verification_status";
    static constexpr const char* GoldKey = "gold";
    // Read by both factories, as is the guerrilla id list; the other keys belong to just one of
    // them.
    static constexpr const char* PresentCountKey = "present_count";
    static constexpr const char* TutorialStatusKey = "tutorial_status";
    static constexpr const char* UserTypeKey = "user_type";
    static constexpr const char* LastLoginCountUpdatedKey = "last_login_count_updated";
    static constexpr const char* LastLoginDateKey = "last_login_date";
    static constexpr const char* CommentKey = "comment";
    static constexpr const char* NameChangeTimeRegulationKey = "name_change_time_regulation";
    // This key and the next two are read only by CreateFromMyPageInfoJson, so a record from
    // CreateFromJson shows 0 for all three counters.
    static constexpr const char* MissionFreeNotReceiveCountKey = "mission_free_not_receive_count";
    static constexpr const char* MissionPeriodNotReceiveCountKey = "mission_period_not_receive_count";
    static constexpr const char* FriendStockDemandCountKey = "friend_stock_demand_count";
    static constexpr const char* OpenedGuerrillaQuestEventIdsKey = "opened_guerrilla_quest_event_ids";

    PlayerModel() = default;

    // The keys in table order, without the my-page counters. FormatException for a null reader, and for a
    // guerrilla id list that is null, no list, or holds a value that is no integer.
    static PlayerModel* CreateFromJson(Common::Api::JsonReader* json);
    // Only the present count, the three my-page counters and the guerrilla ids; everything else empty.
    static PlayerModel* CreateFromMyPageInfoJson(Common::Api::JsonReader* json);

    // Seconds since the last login by the server clock; 0 without a last login.
    int64_t GetLoginPastSeconds();
    // Seconds until AP is full (below 0 once recovered); 0 when not recovering or already full.
    float GetRestTime(int32_t refreshApMax);
    // The number of whole intervals that fit into restTime: 570 seconds at an interval of 300 give
    // 1. It is static and uses no record, so the caller passes in the result of GetRestTime. A
    // positive time with interval 0 gives the int32 maximum.
    static int32_t GetRestCnt(float restTime, int32_t refreshApInterval);
    // Seconds until the next AP point.
    int32_t GetUnitRestTime(int32_t refreshApMax, int32_t refreshApInterval);

    int32_t get_Id() const { return id_; }
    void set_Id(int32_t v) { id_ = v; }
    System::String* get_Name() const { return name_; }
    void set_Name(System::String* v) { name_ = v; }
    int32_t get_Level() const { return level_; }
    void set_Level(int32_t v) { level_ = v; }
    int32_t get_Exp() const { return exp_; }
    void set_Exp(int32_t v) { exp_ = v; }
    int32_t get_MaxCharacter() const { return maxCharacter_; }
    void set_MaxCharacter(int32_t v) { maxCharacter_ = v; }
    int32_t get_MaxTeam() const { return maxTeam_; }
    void set_MaxTeam(int32_t v) { maxTeam_ = v; }
    int32_t get_Ap() const { return ap_; }
    // Changes only the point count. apRestSecond_ and updateAppTime_ stay as they were, so a
    // caller that spends or adds AP has to bring them up to date for the countdown to fit the new
    // value.
    void set_Ap(int32_t v) { ap_ = v; }
    int32_t get_ApRestSecond() const { return apRestSecond_; }
    void set_ApRestSecond(int32_t v) { apRestSecond_ = v; }
    float get_UpdateAppTime() const { return updateAppTime_; }
    // The value must come from the same clock that GetRestTime reads, the engine's realtime since
    // startup in seconds. It marks the moment at which apRestSecond_ was correct.
    void set_UpdateAppTime(float v) { updateAppTime_ = v; }
    int32_t get_Coin() const { return coin_; }
    int32_t get_FriendPoint() const { return friendPoint_; }
    void set_FriendPoint(int32_t v) { friendPoint_ = v; }
    int32_t get_FriendMax() const { return friendMax_; }
    void set_FriendMax(int32_t v) { friendMax_ = v; }
    int32_t get_TotalLogionCount() const { return totalLogionCount_; }
    // The spelling of this property is shared by the field, the accessors and the binding entry,
    // while the JSON key reads total_login_count. A rename has to cover all of them.
    void set_TotalLogionCount(int32_t v) { totalLogionCount_ = v; }
    int32_t get_AgeVerificationStatus() const { return ageVerificationStatus_; }
    void set_AgeVerificationStatus(int32_t v) { ageVerificationStatus_ = v; }
    int32_t get_Gold() const { return gold_; }
    void set_Gold(int32_t v) { gold_ = v; }
    int32_t get_PresentCount() const { return presentCount_; }
    void set_PresentCount(int32_t v) { presentCount_ = v; }
    // The tutorial step reached (TutorialManager.TutorialStep's value).
    int32_t get_TutorialStatus() const { return tutorialStatus_; }
    void set_TutorialStatus(int32_t v) { tutorialStatus_ = v; }
    int32_t get_UserType() const { return userType_; }
    void set_UserType(int32_t v) { userType_ = v; }
    System::String* get_LastLoginCountUpdated() const { return lastLoginCountUpdated_; }
    // May be null, unlike the other strings of a record from CreateFromJson, which fall back to
    // the empty string.
    System::String* get_LastLoginDate() const { return lastLoginDate_; }
    System::String* get_Comment() const { return comment_; }
    void set_Comment(System::String* v) { comment_ = v; }
    System::String* get_NameChangeTimeRegulation() const { return nameChangeTimeRegulation_; }
    void set_NameChangeTimeRegulation(System::String* v) { nameChangeTimeRegulation_ = v; }
    int32_t get_MissionFreeNotReceiveCount() const { return missionFreeNotReceiveCount_; }
    void set_MissionFreeNotReceiveCount(int32_t v) { missionFreeNotReceiveCount_ = v; }
    int32_t get_MissionPeriodNotReceiveCount() const { return missionPeriodNotReceiveCount_; }
    void set_MissionPeriodNotReceiveCount(int32_t v) { missionPeriodNotReceiveCount_ = v; }
    int32_t get_FriendStockDemandCount() const { return friendStockDemandCount_; }
    void set_FriendStockDemandCount(int32_t v) { friendStockDemandCount_ = v; }
    // Hands out the stored list itself, not a copy, so a change made through this pointer is seen
    // by every holder of the record.
    IntList* get_OpenedGuerrillaQuestEventIds() const { return openedGuerrillaQuestEventIds_; }

  private:
    // Private, so outside code can read these four values but not replace them; the static
    // factories reach the setters as members of the class.
    void set_Coin(int32_t v) { coin_ = v; }
    void set_LastLoginCountUpdated(System::String* v) { lastLoginCountUpdated_ = v; }
    void set_LastLoginDate(System::String* v) { lastLoginDate_ = v; }
    void set_OpenedGuerrillaQuestEventIds(IntList* v) { openedGuerrillaQuestEventIds_ = v; }

    int32_t id_ = 0;
    System::String* name_ = nullptr;
    int32_t level_ = 0;
    int32_t exp_ = 0;
    int32_t maxCharacter_ = 0;
    int32_t maxTeam_ = 0;
    int32_t ap_ = 0;
    // 0 means that no recovery is running, and the rest-time methods then return 0 whatever ap_
    // holds.
    int32_t apRestSecond_ = 0;
    // App time of the snapshot in seconds. While it is still 0, GetRestTime treats apRestSecond_
    // as counted from application start and gives too small a result.
    float updateAppTime_ = 0;
    int32_t coin_ = 0;
    int32_t friendPoint_ = 0;
    int32_t friendMax_ = 0;
    int32_t totalLogionCount_ = 0;
    int32_t ageVerificationStatus_ = 0;
    int32_t gold_ = 0;
    int32_t presentCount_ = 0;
    int32_t tutorialStatus_ = 0;
    int32_t userType_ = 0;
    System::String* lastLoginCountUpdated_ = nullptr;
    System::String* lastLoginDate_ = nullptr;
    System::String* comment_ = nullptr;
    System::String* nameChangeTimeRegulation_ = nullptr;
    int32_t missionFreeNotReceiveCount_ = 0;
    int32_t missionPeriodNotReceiveCount_ = 0;
    int32_t friendStockDemandCount_ = 0;
    // Null only until a factory has stored the list; both factories do so as their last step.
    IntList* openedGuerrillaQuestEventIds_ = nullptr;
};

// An answer that returns only the changed player.
class PlayerResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", PlayerResponse, System::Object)
  public:
    static constexpr const char* PlayerKey = "player";
    PlayerResponse() = default;
    // FormatException naming "player" when the answer has no player object.
    static PlayerResponse* CreateFromJson(Common::Api::JsonReader* json);
    PlayerModel* get_Player() const { return player_; }
    // Replaces the pointer only; the record it pointed to before is left unchanged.
    void set_Player(PlayerModel* v) { player_ = v; }

  private:
    // Null in a default-constructed response. CreateFromJson fills it before it returns.
    PlayerModel* player_ = nullptr;
};

// The my-page answer's record has no fields: its counts are read by PlayerModel::CreateFromMyPageInfoJson.
class MyPageInfoResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", MyPageInfoResponse, System::Object)
  public:
    // Creates an object without state, so two instances differ only in identity.
    MyPageInfoResponse() = default;
};

}  // namespace Vantor::Model
