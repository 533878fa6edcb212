/*
 * Turns server JSON into player records and answers questions about login age and AP recovery from
 * a record's own fields. The two PlayerModel factories fill overlapping sets of fields, and
 * PlayerResponse wraps a record made by the fuller one. The AP methods build on each other:
 * GetRestTime gives the seconds to full AP, and GetUnitRestTime reduces that figure to the part
 * left over after whole refresh intervals. Neither factory sets updateAppTime_, so
 * set_UpdateAppTime has to run before those countdowns mean anything.
 */
#include "game/model/PlayerModel.h"

#include <cmath>
#include <limits>

#include "game/api/JsonReader.h"
#include "game/common/AppTime.h"
#include "game/model/RequiredJson.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"

namespace Vantor::Model {
namespace {
using Common::Api::JsonReader;

// The float quotient cut toward zero; a zero interval or an unrepresentable quotient saturates instead of
// being undefined.
int32_t TruncatedQuotient(float dividend, float divisor) {
    // Float division by zero does not trap: 5 / 0 gives infinity and ends at the int32 maximum,
    // while 0 / 0 gives NaN and ends at 0.
    const float q = dividend / divisor;
    if (std::isnan(q)) return 0;
    // As a float this literal rounds to 2147483648, so the test already catches the first value
    // too large for int32. The plain cast at the end is defined only inside that range.
    if (q >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (q <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(q);
}
}  // namespace

// Numbers fall back to 0 and strings to the empty string, apart from the last login date.
// updateAppTime_ is not part of the JSON and keeps its initial 0.
PlayerModel* PlayerModel::CreateFromJson(JsonReader* json) {
    if (json == nullptr) managed::RaiseException("System", "FormatException", "No player object");
    auto* m = managed::New<PlayerModel>();
    System::String* empty = System::String::Empty();
    m->id_ = json->GetInt(MORVA_LITERAL(IdKey), 0);
    m->name_ = json->GetString(MORVA_LITERAL(NameKey), empty);
    m->level_ = json->GetInt(MORVA_LITERAL(LevelKey), 0);
    m->exp_ = json->GetInt(MORVA_LITERAL(ExpKey), 0);
    m->maxCharacter_ = json->GetInt(MORVA_LITERAL(MaxCharacterKey), 0);
    m->maxTeam_ = json->GetInt(MORVA_LITERAL(MaxTeamKey), 0);
    m->ap_ = json->GetInt(MORVA_LITERAL(ApKey), 0);
    m->apRestSecond_ = json->GetInt(MORVA_LITERAL(ApRestSecondKey), 0);
    m->set_Coin(json->GetInt(MORVA_LITERAL(CoinKey), 0));
    m->friendPoint_ = json->GetInt(MORVA_LITERAL(FriendPointKey), 0);
    m->friendMax_ = json->GetInt(MORVA_LITERAL(FriendMaxKey), 0);
    m->totalLogionCount_ = json->GetInt(MORVA_LITERAL(TotalLoginCountKey), 0);
    m->ageVerificationStatus_ = json->GetInt(MORVA_LITERAL(AgeVerificationStatusKey), 0);
    m->gold_ = json->GetInt(MORVA_LITERAL(GoldKey), 0);
    m->presentCount_ = json->GetInt(MORVA_LITERAL(PresentCountKey), 0);
    // A value of the tutorial manager's step enumeration, kept as its number.
    m->tutorialStatus_ = json->GetInt(MORVA_LITERAL(TutorialStatusKey), 0);
    m->userType_ = json->GetInt(MORVA_LITERAL(UserTypeKey), 0);
    m->set_LastLoginCountUpdated(json->GetString(MORVA_LITERAL(LastLoginCountUpdatedKey), empty));
    // The fallback is null here, not empty: GetLoginPastSeconds tests for that null before it
    // parses.
    m->set_LastLoginDate(json->GetString(MORVA_LITERAL(LastLoginDateKey), nullptr));
    m->comment_ = json->GetString(MORVA_LITERAL(CommentKey), empty);
    m->nameChangeTimeRegulation_ = json->GetString(MORVA_LITERAL(NameChangeTimeRegulationKey), empty);
    m->set_OpenedGuerrillaQuestEventIds(json->GetIntList(MORVA_LITERAL(OpenedGuerrillaQuestEventIdsKey)));
    return m;
}

// The strings are not touched, so they stay null instead of becoming empty as in CreateFromJson.
// ap_ and apRestSecond_ stay 0, which makes both rest-time methods return 0 on such a record.
PlayerModel* PlayerModel::CreateFromMyPageInfoJson(JsonReader* json) {
    if (json == nullptr) managed::RaiseException("System", "FormatException", "No my-page object");
    auto* m = managed::New<PlayerModel>();
    m->presentCount_ = json->GetInt(MORVA_LITERAL(PresentCountKey), 0);
    m->missionFreeNotReceiveCount_ = json->GetInt(MORVA_LITERAL(MissionFreeNotReceiveCountKey), 0);
    m->missionPeriodNotReceiveCount_ = json->GetInt(MORVA_LITERAL(MissionPeriodNotReceiveCountKey), 0);
    m->friendStockDemandCount_ = json->GetInt(MORVA_LITERAL(FriendStockDemandCountKey), 0);
    m->set_OpenedGuerrillaQuestEventIds(json->GetIntList(MORVA_LITERAL(OpenedGuerrillaQuestEventIdsKey)));
    return m;
}

int64_t PlayerModel::GetLoginPastSeconds() {
    if (lastLoginDate_ == nullptr) return 0;
    // A login time that does not read counts as none.
    Common::AppTime::DateTimeOffset login;
    if (!Common::AppTime::TryParseRecord(lastLoginDate_, login, "a player's last login")) return 0;
    // Both sides are Unix seconds: a login at 1000 seen at 4600 gives 3600. The difference is not
    // clamped, so a login time ahead of the clock gives a negative number.
    return Common::AppTime::get_UnixTimeNow() - Common::AppTime::ToUnixTime(login);
}

float PlayerModel::GetRestTime(int32_t refreshApMax) {
    if (apRestSecond_ == 0 || ap_ >= refreshApMax) return 0;
    // With 600 seconds left at app time 100, a call at app time 130 gives 600 + 100 - 130 = 570.
    // No field is decremented; the running clock alone makes the result fall.
    return static_cast<float>(apRestSecond_) + updateAppTime_ - MorvaEngine::Time::get_realtimeSinceStartup();
}

int32_t PlayerModel::GetRestCnt(float restTime, int32_t refreshApInterval) {
    return TruncatedQuotient(restTime, static_cast<float>(refreshApInterval));
}

int32_t PlayerModel::GetUnitRestTime(int32_t refreshApMax, int32_t refreshApInterval) {
    // The same guard as in GetRestTime, so a full or idle player returns before the interval is
    // used.
    if (apRestSecond_ == 0 || ap_ >= refreshApMax) return 0;
    const float rest = GetRestTime(refreshApMax);
    const float interval = static_cast<float>(refreshApInterval);
    // With rest 570 and interval 300 the quotient is 1, leaving 570 - 300 = 270. An exact multiple
    // such as 600 leaves 0, not 300. Rounding up counts a started second as whole, so 269.2
    // becomes 270. With interval 0 the product is 0 and the whole rest comes through.
    const float unit = std::ceil(rest - interval * static_cast<float>(TruncatedQuotient(rest, interval)));
    if (std::isnan(unit)) return 0;
    return static_cast<int32_t>(std::fmax(std::fmin(unit, 2147483647.0f), -2147483648.0f));
}

PlayerResponse* PlayerResponse::CreateFromJson(JsonReader* json) {
    auto* response = managed::New<PlayerResponse>();
    response->player_ = PlayerModel::CreateFromJson(RequiredJsonReader(json, PlayerKey));
    return response;
}

// MORVA_GETTER is used for the four properties whose setters are private in the header; those with
// a public setter use MORVA_PROPERTY.
MORVA_BIND(PlayerModel) {
    MORVA_METHOD(CreateFromJson);
    MORVA_METHOD(CreateFromMyPageInfoJson);
    MORVA_METHOD(GetLoginPastSeconds);
    MORVA_METHOD(GetRestTime);
    MORVA_METHOD(GetRestCnt);
    MORVA_METHOD(GetUnitRestTime);
    MORVA_PROPERTY(Id);
    MORVA_PROPERTY(Name);
    MORVA_PROPERTY(Level);
    MORVA_PROPERTY(Exp);
    MORVA_PROPERTY(MaxCharacter);
    MORVA_PROPERTY(MaxTeam);
    MORVA_PROPERTY(Ap);
    MORVA_PROPERTY(ApRestSecond);
    MORVA_PROPERTY(UpdateAppTime);
    MORVA_GETTER(Coin);
    MORVA_PROPERTY(FriendPoint);
    MORVA_PROPERTY(FriendMax);
    MORVA_PROPERTY(TotalLogionCount);
    MORVA_PROPERTY(AgeVerificationStatus);
    MORVA_PROPERTY(Gold);
    MORVA_PROPERTY(PresentCount);
    MORVA_PROPERTY(TutorialStatus);
    MORVA_PROPERTY(UserType);
    MORVA_GETTER(LastLoginCountUpdated);
    MORVA_GETTER(LastLoginDate);
    MORVA_PROPERTY(Comment);
    MORVA_PROPERTY(NameChangeTimeRegulation);
    MORVA_PROPERTY(MissionFreeNotReceiveCount);
    MORVA_PROPERTY(MissionPeriodNotReceiveCount);
    MORVA_PROPERTY(FriendStockDemandCount);
    MORVA_GETTER(OpenedGuerrillaQuestEventIds);
}

MORVA_BIND(PlayerResponse) {
    MORVA_METHOD(CreateFromJson);
    MORVA_PROPERTY(Player);
}

MORVA_BIND(MyPageInfoResponse) {}

}  // namespace Vantor::Model
