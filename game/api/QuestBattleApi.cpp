/*
 * Starts, continues and finishes quest battles on the server and brings the answers into the
 * client's shared state. Each request picks its path from the quest kind, fills the body and sends
 * it with a delegate that leads to the matching On...Success handler. The finish first gathers the
 * battle's statistics from QuestRecords into one ordered record, adds a digest of it and sends the
 * whole as a single JSON text. The handlers parse under CatchManaged, report a bad answer through
 * the error callback, and otherwise update User before they invoke the caller's callback. The play
 * answer's raw text is also kept in the object.
 */
#include "game/api/QuestBattleApi.h"

#include <cmath>
#include <string>
#include <string_view>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "framework/network/HTTPRequest.h"
#include "game/api/ApiCall.h"
#include "game/api/JsonReader.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/QuestRecords.h"
#include "game/common/MissionManager.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/User.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/model/QuestBattleResponses.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/Ref.h"
#include "platform/managed/String.h"
#include "platform/managed/crypto/Hash.h"
#include "platform/managed/json/Json.h"

namespace Vantor::Common::Api {
namespace {
using managed::json::JsonArray;
using managed::json::JsonObject;
using Model::QuestBattleContinueResponse;
using Model::QuestBattleFinishResponse;
using Model::QuestBattlePlayResponse;

// The values are used as indexes into the path arrays of QuestBattlePath, so their order must
// match the order of the paths there.
enum class QuestRequest { Play = 0, Finish = 1, Continue = 2 };

// The kinds with paths of their own, by their exact names; every other text is a main quest.
System::String* QuestBattlePath(QuestRequest request, System::String* questType) {
    // One quest kind with its three paths, placed in the order of QuestRequest: play, finish,
    // continue.
    struct Row {
        std::string_view kind;
        const char* paths[3];
    };
    // "Main" needs no row because it falls through to kMain. The comparison is case-sensitive, so
    // "weekly" also ends up as a main quest.
    static constexpr Row kRows[] = {
        {"Limited",
         {QuestBattleApi::LimitedQuestBattleApiPlayUrl, QuestBattleApi::LimitedQuestBattleApiFinishUrl,
          QuestBattleApi::LimitedQuestBattleApiContinueUrl}},
        {"Guerrilla",
         {QuestBattleApi::GuerrillaQuestBattleApiPlayUrl, QuestBattleApi::GuerrillaQuestBattleApiFinishUrl,
          QuestBattleApi::GuerrillaQuestBattleApiContinueUrl}},
        {"Weekly",
         {QuestBattleApi::WeeklyQuestBattleApiPlayUrl, QuestBattleApi::WeeklyQuestBattleApiFinishUrl,
          QuestBattleApi::WeeklyQuestBattleApiContinueUrl}},
    };
    static constexpr const char* kMain[] = {QuestBattleApi::MainQuestBattleApiPlayUrl,
                                            QuestBattleApi::MainQuestBattleApiFinishUrl,
                                            QuestBattleApi::MainQuestBattleApiContinueUrl};
    const int index = static_cast<int>(request);
    // The null test must come first, since ToUTF8 is called on the text.
    if (questType != nullptr) {
        const std::string kind = questType->ToUTF8();
        for (const Row& row : kRows) {
            // For example, Finish is index 1, so "Weekly" gives "weekly_quest/finish".
            if (row.kind == kind) return System::String::New(row.paths[index]);
        }
    }
    return System::String::New(kMain[index]);
}

// Used for form fields, and also for ids and levels that serve as JSON object keys, which have to
// be text.
System::String* QuestDecimal(int64_t value) { return System::String::New(std::to_string(value)); }
System::String* QuestFieldName(const char* key) { return System::String::New(key); }
// The JSON containers hold object pointers, so a plain number has to be boxed before it can be
// added.
System::Object* BoxedInt(int32_t value) { return managed::Box(value); }
// Flags travel as the numbers 1 and 0, not as JSON true and false.
System::Object* BoxedFlag(bool value) { return managed::Box(int32_t(value ? 1 : 0)); }

// A null list gives an empty array, so the key it is stored under is still sent.
JsonArray* QuestIntArray(System::Collections::Generic::List<int32_t>* values) {
    auto* array = managed::New<JsonArray>();
    for (int32_t i = 0; values != nullptr && i < values->Count(); ++i) array->Add(BoxedInt(values->get_Item(i)));
    return array;
}

// Block name → (box name → 1), as plain JSON objects so the writer takes them.
JsonObject* QuestDestroyedBoxes(Menus::Quest::BlockBoxMap* boxes) {
    auto* blocks = managed::New<JsonObject>();
    // Without a map the result is an empty object rather than null, so "dropped_boxes" keeps its
    // type.
    if (boxes == nullptr) return blocks;
    for (auto& entry : *boxes) {
        auto* inner = managed::New<JsonObject>();
        // A block whose inner map is null still appears, with an empty object as its value.
        if (entry.value != nullptr) {
            for (auto& box : *entry.value) inner->set_Item(box.key, BoxedInt(box.value));
        }
        blocks->set_Item(entry.key, inner);
    }
    return blocks;
}

}  // namespace

// Starts with an empty string instead of null, so the getter returns a real string object before
// the first play answer.
QuestBattleApi::QuestBattleApi() : questBattleStartJson(System::String::Empty()) {}

// Quest, team and level are always sent. The AP product, the buff items and the friend are left
// out of the body altogether when not chosen, rather than sent as 0 or as empty text.
void QuestBattleApi::GetQuestBattlePlay(PlayCallback* onSuccessCallback, ErrorCallback* onErrorCallback,
                                        int32_t questId, int32_t teamId, int32_t level, IdArray* buffItemIds,
                                        int32_t followFriendId, System::String* questType, int32_t useProductId) {
    // The delegate runs when the answer arrives, after this method has returned, so it captures
    // the two callbacks by value along with this.
    auto* success =
        managed::NewDelegate<SuccessCallback>([this, onSuccessCallback, onErrorCallback](System::String* text) {
            OnPlaySuccess(text, onSuccessCallback, onErrorCallback);
        });
    Pinwale::Network::HTTPRequest* request = CreateApiRequest(QuestBattlePath(QuestRequest::Play, questType), success,
                                                              ApiError(onErrorCallback), true, 3, false, true);
    request->AddBody(QuestFieldName("quest_id"), QuestDecimal(questId));
    request->AddBody(QuestFieldName("team_id"), QuestDecimal(teamId));
    request->AddBody(QuestFieldName("level"), QuestDecimal(level));
    if (useProductId > 0) request->AddBody(QuestFieldName("ap_product_id"), QuestDecimal(useProductId));
    // The ids 3 and 8 are sent as "3,8". A null array and an empty one are treated alike: no key
    // is added.
    if (buffItemIds != nullptr && buffItemIds->Length() > 0) {
        std::string ids;
        for (int32_t i = 0; i < buffItemIds->Length(); ++i) {
            if (i > 0) ids += ',';
            ids += std::to_string((*buffItemIds)[i]);
        }
        request->AddBody(QuestFieldName("use_buff_items"), System::String::New(ids));
    }
    // Only -1 stands for no friend. Unlike the product id above, a 0 here would be sent as an id.
    if (followFriendId != -1) request->AddBody(QuestFieldName("follow_friend_id"), QuestDecimal(followFriendId));
    request->Send();
}

// Builds one of two records, the short theater one or the full one with a digest. Both travel the
// same way, as the text of "result_json".
void QuestBattleApi::GetQuestBattleFinish(FinishCallback* onSuccessCallback, ErrorCallback* onErrorCallback,
                                          int32_t playLogId, bool clear, EnemyList* killedEnemies,
                                          BossList* killedBosses, float questBattleClearedTime,
                                          System::String* questType, bool isTheaterOnly) {
    ResultDictionary* result = nullptr;
    // This branch reads neither the lists, the time nor QuestRecords, so null lists are fine here.
    // The play log id and the clear flag are still the caller's. The short record carries no
    // "play_log" digest.
    if (isTheaterOnly) {
        result = managed::New<ResultDictionary>();
        result->Add(QuestFieldName("play_log_id"), QuestDecimal(playLogId));
        result->Add(QuestFieldName("clear"), BoxedFlag(clear));
        result->Add(QuestFieldName("destroyed_enemies"), managed::New<JsonObject>());
        result->Add(QuestFieldName("destroyed_bosses"), managed::New<JsonArray>());
        result->Add(QuestFieldName("clear_time"), BoxedInt(0));
    } else {
        result = CreateQuestFinishParameter(playLogId, clear, killedEnemies, killedBosses, questBattleClearedTime);
        // The integrity value: the lower-case hex SHA-256 of the record's text without it, added last (the
        // server strips it and hashes the rest again; no key is built in).
        managed::crypto::Bytes digest;
        // The digest covers the record exactly as written at this point. A new key must therefore
        // be added before this step; one added later would be part of the text the server hashes
        // but not of this digest.
        managed::crypto::ComputeHash(managed::crypto::HashAlgorithm::SHA256,
                                     managed::crypto::AsBytes(managed::json::Write(result)), digest);
        result->Add(QuestFieldName("play_log"), System::String::New(managed::crypto::ToHexLower(digest)));
    }
    auto* success =
        managed::NewDelegate<SuccessCallback>([this, onSuccessCallback, onErrorCallback](System::String* text) {
            OnFinishSuccess(text, onSuccessCallback, onErrorCallback);
        });
    // The last argument is false here and true for play and continue; this is the one request
    // without a loading indicator.
    Pinwale::Network::HTTPRequest* request = CreateApiRequest(QuestBattlePath(QuestRequest::Finish, questType), success,
                                                              ApiError(onErrorCallback), true, 3, false, false);
    // The record is written again here, now with "play_log" in it. Its other entries must stay
    // unchanged between the two writes, or the digest no longer matches.
    request->AddBody(QuestFieldName("result_json"), managed::json::WriteString(result));
    request->Send();
}

// The play log id is the only field sent. The quest type does not go into the body, it only
// selects the path.
void QuestBattleApi::RequestContinue(ContinueCallback* onSuccessCallback, ErrorCallback* onErrorCallback,
                                     int32_t playLogId, System::String* questType) {
    auto* success =
        managed::NewDelegate<SuccessCallback>([this, onSuccessCallback, onErrorCallback](System::String* text) {
            OnContinueSuccess(text, onSuccessCallback, onErrorCallback);
        });
    Pinwale::Network::HTTPRequest* request = CreateApiRequest(QuestBattlePath(QuestRequest::Continue, questType),
                                                              success, ApiError(onErrorCallback), true, 3, false, true);
    request->AddBody(QuestFieldName("play_log_id"), QuestDecimal(playLogId));
    request->Send();
}

// Combines the arguments with the QuestRecords values as they stand at the moment of the call, so
// it has to run while the records still describe this battle. The order of the Add calls matters
// too: GetQuestBattleFinish hashes the written text, and another key order gives another digest.
QuestBattleApi::ResultDictionary* QuestBattleApi::CreateQuestFinishParameter(int32_t playLogId, bool clear,
                                                                             EnemyList* killedEnemies,
                                                                             BossList* killedBosses,
                                                                             float questBattleClearedTime) {
    // Enemy id → (level → defeats), in the order each first appears.
    auto* enemies = managed::New<JsonObject>();
    // The lists are required outside a theater-only finish; a missing one raises as a managed caller sees it.
    managed::Ptr<EnemyList> enemyList(killedEnemies);
    managed::Ptr<BossList> bossList(killedBosses);
    // Counts defeats in two steps, by enemy id and then by level. Two defeats of enemy 12 at level
    // 3 and one at level 5 give {"12": {"3": 2, "5": 1}}.
    for (int32_t i = 0; i < enemyList->Count(); ++i) {
        managed::Ptr<Model::Orvels::MEnemy> enemy(enemyList->get_Item(i));
        System::String* id = QuestDecimal(enemy->get_Id());
        System::Object* found = nullptr;
        if (!enemies->TryGetValue(id, &found)) {
            found = managed::New<JsonObject>();
            enemies->Add(id, found);
        }
        // The cast holds because the values put into this map are the JsonObjects created just
        // above.
        auto* levels = static_cast<JsonObject*>(found);
        System::String* level = QuestDecimal(enemy->get_Level());
        System::Object* count = nullptr;
        // A level not met before counts as 0, so its first defeat stores 1.
        const int64_t counted = levels->TryGetValue(level, &count) ? managed::json::IntegerValue(count) : 0;
        // set_Item serves both cases: it adds the first count and replaces it on later defeats.
        levels->set_Item(level, BoxedInt(static_cast<int32_t>(counted + 1)));
    }
    // Bosses are not counted but listed, one entry per list element, so boss 7 defeated twice
    // gives [7, 7].
    auto* bosses = managed::New<JsonArray>();
    for (int32_t i = 0; i < bossList->Count(); ++i)
        bosses->Add(BoxedInt(managed::Ptr<Model::Orvels::MBoss>(bossList->get_Item(i))->get_Id()));

    Menus::Quest::QuestRecords* records = Menus::Quest::QuestRecords::get_Instance();
    // The caller's time is in seconds and the record's is in milliseconds.
    const float milliseconds = questBattleClearedTime * 1000.0f;
    auto* result = managed::New<ResultDictionary>();
    result->Add(QuestFieldName("play_log_id"), QuestDecimal(playLogId));
    result->Add(QuestFieldName("clear"), BoxedFlag(clear));
    result->Add(QuestFieldName("destroyed_enemies"), enemies);
    result->Add(QuestFieldName("destroyed_bosses"), bosses);
    // A started millisecond counts in full: 1.2345 s is 1234.5 ms and is sent as 1235.
    result->Add(QuestFieldName("clear_time"), BoxedInt(static_cast<int32_t>(std::ceil(milliseconds))));
    // The three collections go through helpers that turn null into an empty object or array, so
    // these keys are present even when nothing was dropped.
    result->Add(QuestFieldName("dropped_boxes"), QuestDestroyedBoxes(records->GetDestroyedBoxDict()));
    result->Add(QuestFieldName("enemy_dropped_ids"), QuestIntArray(records->get_GetItems()));
    result->Add(QuestFieldName("dropped_soul_pieces"), QuestIntArray(records->get_DroppedSoulPiecesList()));
    result->Add(QuestFieldName("change_sub_character"), BoxedInt(records->get_CountPlayerChange()));
    result->Add(QuestFieldName("auto_battle"), BoxedInt(records->get_AutoModeCount()));
    result->Add(QuestFieldName("no_bad_status"), BoxedFlag(records->get_Rsp_no_bad_status()));
    result->Add(QuestFieldName("no_character_defeated"), BoxedFlag(records->get_Rsp_no_character_defeated()));
    result->Add(QuestFieldName("no_following_friend_defeated"),
                BoxedFlag(records->get_Rsp_no_following_friend_defeated()));
    result->Add(QuestFieldName("received_damage"), BoxedInt(records->get_DamagePlayerTotal()));
    // Looks only at the type of the last attack; whether an Ex attack was used at any time is a
    // separate flag, "use_ex_attack".
    result->Add(QuestFieldName("last_attack_ex"),
                BoxedFlag(records->get_LastAttackType() == Games::QuestBattle::Battle::AttackButtonType::Ex));
    // Derived from the damage total: 0 damage from bosses gives 1, and a single point gives 0. A
    // battle in which no boss attacked also counts as dodged.
    result->Add(QuestFieldName("boss_attack_dodge"), BoxedFlag(records->get_DamagePlayerTotalFromBoss() == 0));
    // The count is reduced to a flag, so one Ex attack and five both give 1.
    result->Add(QuestFieldName("use_ex_attack"), BoxedFlag(records->get_CountExAttack() > 0));
    result->Add(QuestFieldName("combo_max"), BoxedInt(records->get_ComboMax()));
    result->Add(QuestFieldName("damage_max"), BoxedInt(records->get_DamageMaxToEnemey()));
    return result;
}

// Does not catch anything itself: an exception from CreateFromJson reaches the caller, and
// OnPlaySuccess turns it into an error report. The finish and continue parsers work the same way.
QuestBattlePlayResponse* QuestBattleApi::ParseQuestBattlePlayResponse(JsonReader* json) {
    return QuestBattlePlayResponse::CreateFromJson(json);
}

QuestBattleFinishResponse* QuestBattleApi::ParseQuestBattleFinishResponse(JsonReader* json) {
    return QuestBattleFinishResponse::CreateFromJson(json);
}

QuestBattleContinueResponse* QuestBattleApi::ParseQuestBattleContinueResponse(JsonReader* json) {
    return QuestBattleContinueResponse::CreateFromJson(json);
}

void QuestBattleApi::OnPlaySuccess(System::String* text, PlayCallback* onSuccessCallback,
                                   ErrorCallback* onErrorCallback) {
    // Without a success callback the whole answer is dropped: no text is kept, no missions or user
    // values are set, and the error callback is not called either.
    if (onSuccessCallback == nullptr) return;
    // Kept before parsing, so the getter returns this text even if the answer then turns out to be
    // invalid.
    questBattleStartJson = text;
    JsonReader* reader = ApiCallDetail::ReaderOver(text);
    // Takes the missions from the raw answer, ahead of the parse and independent of its outcome.
    // Without a manager the step is skipped.
    if (MissionManager* missions = MissionManager::get_Instance()) missions->SetUnachievedMissions(reader);
    QuestBattlePlayResponse* response = nullptr;
    // On failure the method ends here, so User and the preference below keep their values and only
    // the error callback's path is taken.
    if (System::Exception* failure = managed::CatchManaged([&] { response = ParseQuestBattlePlayResponse(reader); })) {
        ApiCallDetail::ReportInvalidResponse(logger, onErrorCallback, failure);
        return;
    }
    // These updates come before the Invoke at the end, so the caller's callback already sees the
    // new player and damage rates in User.
    User::UpdatePlayer(response->get_Player());
    User::set_CanUseExCount(response->get_CanUseExCount());
    User::set_PlayerAttackDamageRate(response->get_PlayerAttackDamageRate());
    User::set_EnemyAttackDamageRate(response->get_EnemyAttackDamageRate());
    // Works in one direction only: 0 switches the saved preference off, while any other value
    // leaves it as it is and does not switch it on.
    if (response->get_DefaultAutoModeUse() == 0)
        PlayerPrefsManager::SetBool(QuestFieldName(PlayerPrefsManager::DefaultAutoModeIsTrueKey), false);
    // The menu header's buff total goes back to 0; without a header there is nothing to reset.
    if (Menus::Common::MenuHeaderController* header = Menus::Common::MenuHeaderManager::GetController())
        header->set_BuffItemTotalPurchase(0);
    onSuccessCallback->Invoke(response);
}

void QuestBattleApi::OnFinishSuccess(System::String* text, FinishCallback* onSuccessCallback,
                                     ErrorCallback* onErrorCallback) {
    if (onSuccessCallback == nullptr) return;
    QuestBattleFinishResponse* response = nullptr;
    // The reader is created inside the guarded call, so a text it cannot read is reported in the
    // same way as a response that fails to parse.
    if (System::Exception* failure = managed::CatchManaged(
            [&] { response = ParseQuestBattleFinishResponse(ApiCallDetail::ReaderOver(text)); })) {
        ApiCallDetail::ReportInvalidResponse(logger, onErrorCallback, failure);
        return;
    }
    // The player is updated on every valid answer; the lists below depend on their own flags.
    User::UpdatePlayer(response->get_Player());
    // Only lists the server sent replace the player's: an absent key is no statement that they are empty.
    if (response->HasTeams) User::set_Teams(response->get_Teams());
    // The test is whether the key was sent, not whether the list has entries. An empty list that
    // was sent therefore clears the player's, unlike in ApplyPresentReceive, which skips empty
    // lists.
    if (response->HasCharacters) User::set_Characters(response->get_Characters());
    if (response->HasItems) User::set_Items(response->get_Items());
    onSuccessCallback->Invoke(response);
}

void QuestBattleApi::OnContinueSuccess(System::String* text, ContinueCallback* onSuccessCallback,
                                       ErrorCallback* onErrorCallback) {
    if (onSuccessCallback == nullptr) return;
    QuestBattleContinueResponse* response = nullptr;
    if (System::Exception* failure = managed::CatchManaged(
            [&] { response = ParseQuestBattleContinueResponse(ApiCallDetail::ReaderOver(text)); })) {
        ApiCallDetail::ReportInvalidResponse(logger, onErrorCallback, failure);
        return;
    }
    // A continue changes only the player; teams, characters and items stay as they are.
    User::UpdatePlayer(response->get_Player());
    onSuccessCallback->Invoke(response);
}

// Binds the requests, the record builder, the parsers and the getter for the kept play text. The
// three answer handlers are not listed, as they are reached through the delegates made above.
MORVA_BIND(QuestBattleApi) {
    MORVA_METHOD(GetQuestBattlePlay)
        .Params("onSuccess, onError, questId, teamId, level, buffItemIds, followFriendId, questType, useProductId");
    MORVA_METHOD(GetQuestBattleFinish)
        .Params(
            "onSuccess, onError, playLogId, clear, killedEnemies, killedBosses, questBattleClearedTime, questType, "
            "isTheaterOnly");
    MORVA_METHOD(RequestContinue).Params("onSuccess, onError, playLogId, questType");
    MORVA_METHOD(CreateQuestFinishParameter)
        .Params("playLogId, clear, killedEnemies, killedBosses, questBattleClearedTime");
    MORVA_METHOD(ParseQuestBattlePlayResponse).Params("json");
    MORVA_METHOD(ParseQuestBattleFinishResponse).Params("json");
    MORVA_METHOD(ParseQuestBattleContinueResponse).Params("json");
    MORVA_GETTER(QuestBattleStartJson);
}

}  // namespace Vantor::Common::Api
