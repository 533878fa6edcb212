/*
 * Sends the player's start-up, tutorial, profile, setting, warning and my-page requests and
 * carries their answers back. A method wraps the caller's callback in a success delegate, creates
 * the request, adds its body fields and sends it last. Where an answer changes the player's data,
 * the record is built completely first, then copied into the shared User state, and the callback
 * runs after that, so it finds the new state in place. Start-up alone moves the parsing to a
 * worker and returns to the main thread before it touches shared state.
 */
#include "game/api/PlayerApis.h"

#include <string>

#include "framework/core/logging/Logger.h"
#include "framework/network/HTTPRequest.h"
#include "game/api/ApiCall.h"
#include "game/api/JsonReader.h"
#include "game/api/QuestBattleApi.h"
#include "game/common/FriendsInvitationManager.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SimpleThread.h"
#include "game/common/User.h"
#include "game/masterdata/records/MBoss.h"  // the tutorial finish binds lists of them
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/records/MTeamEffect.h"
#include "game/model/CharacterModel.h"
#include "game/model/GachaModels.h"
#include "game/model/InitResponse.h"
#include "game/model/PlayerModel.h"
#include "game/model/PlayerProfileResponse.h"
#include "game/model/PlayerSettingModels.h"
#include "game/model/QuestBattleResponses.h"
#include "game/model/RequiredJson.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/json/Json.h"

namespace Vantor::Common::Api {
namespace {
using Pinwale::Network::HTTPRequest;
using System::String;

// The success delegate of the requests whose callback is not a record: returns at once without the
// caller's callback; otherwise builds inside a guard (a malformed answer reaches onError as code 0 with
// nothing applied), then applies and calls back outside it.
template <class Record, class Callback, class Build, class Apply>
BaseApiRequest::SuccessCallback* GuardedSuccess(Pinwale::ILogger* logger, Callback* onSuccess,
                                                BaseApiRequest::ErrorCallback* onError, Build build, Apply apply) {
    return managed::NewDelegate<BaseApiRequest::SuccessCallback>(
        [logger, onSuccess, onError, build, apply](String* text) {
            // The early return skips apply too, so a caller that passes no callback also gets no
            // update of the shared state: a profile name sent that way leaves the shared player as
            // it was.
            if (onSuccess == nullptr) return;
            Record* record = nullptr;
            // The record stays null when build raises, so the failure has to be tested before
            // apply, which uses the record without a check.
            System::Exception* failure = managed::CatchManaged([&] { record = build(text); });
            if (failure != nullptr) {
                ApiCallDetail::ReportInvalidResponse(logger, onError, failure);
                return;
            }
            // Kept out of the guard so that an exception from the shared state or from the
            // caller's own callback is not reported as a malformed answer.
            apply(record, text);
        });
}

// The whole answer text to the callback, nothing read.
BaseApiRequest::SuccessCallback* TextSuccess(TextCallback* onSuccess) {
    return managed::NewDelegate<BaseApiRequest::SuccessCallback>([onSuccess](String* text) {
        if (onSuccess != nullptr) onSuccess->Invoke(text);
    });
}

// Called only from build steps that run inside the guard, so a player that cannot be read ends at
// onError before any shared value has changed.
Model::PlayerModel* AnswerPlayer(JsonReader* json) {
    return Model::PlayerModel::CreateFromJson(Model::RequiredJsonReader(json, "player"));
}

// Copies a finished start-up record into the User state and the option preferences. Nothing is
// tested for being empty: what the record holds replaces what was there.
void ApplyInit(Model::InitResponse* r) {
    User::set_Teams(r->get_Teams());
    User::UpdatePlayer(r->get_Player());
    User::set_Characters(r->get_Characters());
    User::set_DataLink(r->get_DataLink());
    // Not taken from the answer: each start-up sets the current chapter back to 1.
    User::set_CurrentQuestChapterId(1);
    User::set_Items(r->get_Items());
    User::set_UsingExpUpItem(r->get_UsingExpUpItem());
    PlayerPrefsManager::SetBool(MORVA_LITERAL("option_notice_display"), r->get_NoticeDisplay());
    PlayerPrefsManager::SetBool(MORVA_LITERAL("option_message_speed"), r->get_MessageSpeed());
    PlayerPrefsManager::SetBool(MORVA_LITERAL("option_use_of_hand"), r->get_UseOfHand());
    PlayerPrefsManager::SetBool(MORVA_LITERAL("option_show_story_cleared"), r->get_HideStoryCleared());
    PlayerPrefsManager::SetBool(MORVA_LITERAL("option_ex_cut_in_skip"), r->get_ExCutInSkip());
    // Read back from the User state rather than from the record, so UpdatePlayer above has to run
    // first. Without a shared player the stored id becomes 0.
    Model::PlayerModel* player = User::get_Player();
    PlayerPrefsManager::SetInt(MORVA_LITERAL("PrefKeyUserId"), player != nullptr ? player->get_Id() : 0);
    User::set_LandingNewsId(r->get_LandingNewsId());
}

managed::StaticRoot<Pinwale::ILogger> s_playerSettingLogger{managed::StaticImage::Game};

// Gets the logger at the first call and keeps it in the static for later ones.
Pinwale::ILogger* PlayerSettingLogger() {
    if (!s_playerSettingLogger) s_playerSettingLogger = Pinwale::Logger::Get<PlayerSettingApi>();
    return s_playerSettingLogger;
}
}  // namespace

// Works as a chain of three delegates: success receives the text and queues work, work parses it
// on the pool, and done checks the result, shares it and calls back. The body fields are added
// once the request exists and before it is sent.
void InitApi::Init(Pinwale::Action<Model::InitResponse*>* onSuccessCallback, ErrorCallback* onErrorCallback,
                   String* objectId, String* deviceToken) {
    // The delegates capture this local instead of the object, so they do not depend on the InitApi
    // that sent the request.
    Pinwale::ILogger* log = logger;
    auto* success = managed::NewDelegate<SuccessCallback>([log, onSuccessCallback, onErrorCallback](String* text) {
        // Without a success callback the answer is not parsed, and neither the User state nor the
        // preferences change.
        if (onSuccessCallback == nullptr) return;
        // [0] the record, [1] the failure: written by the worker, read once the item is delivered.
        auto* outcome = managed::Array<System::Object*>::New(2);
        // Runs off the main thread, so it should touch nothing but the text and the outcome array;
        // sharing the result is left to done.
        auto* work = managed::NewDelegate<System::Action>([outcome, text] {
            // An exception is caught here and carried over in slot 1, because onError has to be
            // called from done and not from the worker.
            System::Exception* failure = managed::CatchManaged([&] {
                // The slot is assigned only when the parser returns, so a raised exception leaves
                // it null, and done takes that null as its sign of failure.
                outcome->Get()[0] = Model::InitResponse::CreateFromJson(ApiCallDetail::ReaderOver(text), true);
            });
            outcome->Get()[1] = failure;
        });
        // Tests the record and not the failure, which covers both ways to end up with nothing: the
        // parser raised, or it returned null.
        auto* done = managed::NewDelegate<System::Action>([log, outcome, onSuccessCallback, onErrorCallback] {
            auto* record = static_cast<Model::InitResponse*>(outcome->Get()[0]);
            if (record == nullptr) {
                // Without a record the title would wait for ever; its retry popup needs the error.
                auto* failure = static_cast<System::Exception*>(outcome->Get()[1]);
                // The parser returned null without raising, so there is no exception to report
                // yet. One is raised and caught on the spot to give the report the same kind of
                // object as a real parse failure.
                if (failure == nullptr)
                    failure = managed::CatchManaged(
                        [] { managed::RaiseException("System", "FormatException", "No start-up record"); });
                ApiCallDetail::ReportInvalidResponse(log, onErrorCallback, failure);
                return;
            }
            // Team effects read master data, which belongs to the main thread.
            if (Model::InitResponse::TeamList* teams = record->get_Teams()) {
                // Must stay alive around the whole loop; it ends with this block, before the
                // record is shared.
                Model::Orvels::MTeamEffect::RowsScope effectRows;  // one reading of the table for every team
                for (int32_t i = 0; i < teams->Count(); ++i) (*teams)[i]->UpdateTeamEffects();
            }
            // Comes after the team effects, so the teams placed in the User state are already
            // complete, and before the callback, which may read that state.
            ApplyInit(record);
            onSuccessCallback->Invoke(record);
        });
        // Only queues the work: this delegate returns while the text is still being parsed.
        SimpleThread::Call(work, done);
    });
    HTTPRequest* request =
        CreateApiRequest(MORVA_LITERAL("init/index"), success, ApiError(onErrorCallback), true, 3, false, true);
    if (!String::IsNullOrEmpty(objectId)) request->AddBody(MORVA_LITERAL("object_id"), objectId);
    if (!String::IsNullOrEmpty(deviceToken)) request->AddBody(MORVA_LITERAL("device_token"), deviceToken);
    // The three invitation fields go out together or not at all. Once a code is prepared, a
    // preference that is not stored is still sent, as an empty text.
    if (Managers::FriendsInvitationManager::IsInvitationCodePrepared()) {
        request->AddBody(
            MORVA_LITERAL("code"),
            PlayerPrefsManager::GetString(MORVA_LITERAL(PlayerPrefsManager::PrefsInvitationCode), String::Empty()));
        request->AddBody(
            MORVA_LITERAL("campaign"),
            PlayerPrefsManager::GetString(MORVA_LITERAL(PlayerPrefsManager::PrefsCampaignID), String::Empty()));
        request->AddBody(
            MORVA_LITERAL("share_type"),
            PlayerPrefsManager::GetString(MORVA_LITERAL(PlayerPrefsManager::PrefsShareType), String::Empty()));
    }
    request->Send();
}

void TutorialApi::GetQuestBattlePlay(Pinwale::Action<Model::QuestBattlePlayResponse*>* onSuccessCallback,
                                     ErrorCallback* onErrorCallback) {
    // The last argument is the step that shares the result; here only the player is taken over,
    // and the rest of the record goes to the callback.
    SuccessCallback* success = ApiSuccess<Model::QuestBattlePlayResponse>(
        logger, onSuccessCallback, onErrorCallback, &Model::QuestBattlePlayResponse::CreateFromJson,
        [](Model::QuestBattlePlayResponse* r) { User::UpdatePlayer(r->get_Player()); });
    CreateApiRequest(MORVA_LITERAL("tutorial/quest_play"), success, ApiError(onErrorCallback), true, 3, false, true)
        ->Send();
}

void TutorialApi::GetQuestBattleFinish(Pinwale::Action<Model::QuestBattleFinishResponse*>* onSuccessCallback,
                                       ErrorCallback* onErrorCallback, int32_t playLogId, EnemyList* killedEnemies,
                                       BossList* killedBosses, float questBattleClearedTime) {
    // The second argument reports the quest as cleared, so this method cannot report a lost
    // battle. The parameters are collected by the same helper as in QuestBattleApi, which keeps
    // both results in one shape.
    QuestBattleApi::ResultDictionary* result = QuestBattleApi::CreateQuestFinishParameter(
        playLogId, true, killedEnemies, killedBosses, questBattleClearedTime);
    SuccessCallback* success = ApiSuccess<Model::QuestBattleFinishResponse>(
        logger, onSuccessCallback, onErrorCallback, &Model::QuestBattleFinishResponse::CreateFromJson,
        [](Model::QuestBattleFinishResponse* r) {
            User::UpdatePlayer(r->get_Player());
            User::set_Teams(r->get_Teams());
            User::set_Characters(r->get_Characters());
            User::set_Items(r->get_Items());
        });
    HTTPRequest* request = CreateApiRequest(MORVA_LITERAL("tutorial/quest_finish"), success, ApiError(onErrorCallback),
                                            true, 3, false, false);
    // The whole result travels as JSON text in one body field, not as a field for each value.
    request->AddBody(MORVA_LITERAL("result_json"), managed::json::WriteString(result));
    request->Send();
}

void TutorialApi::GachaPlay(Pinwale::Action<Model::GachaPlayResponse*>* onSuccessCallback,
                            ErrorCallback* onErrorCallback) {
    Pinwale::ILogger* log = logger;
    // Written out instead of using GuardedSuccess, which would return early without a callback.
    // The draw has to reach the shared state in that case too, so the null test comes only at the
    // end.
    auto* success = managed::NewDelegate<SuccessCallback>([log, onSuccessCallback, onErrorCallback](String* text) {
        Model::GachaPlayResponse* record = nullptr;
        System::Exception* failure = managed::CatchManaged(
            [&] { record = Model::GachaPlayResponse::CreateFromJson(ApiCallDetail::ReaderOver(text)); });
        // A malformed answer stops here, before the player or the box is touched, and the success
        // callback is not called.
        if (failure != nullptr) {
            ApiCallDetail::ReportInvalidResponse(log, onErrorCallback, failure);
            return;
        }
        User::UpdatePlayer(record->get_Player());
        // The answer holds the drawn characters only: taken as the whole box they dropped the starter, and the
        // team edit that follows listed the drawn character alone ("1/100" for two).
        record->AddToBox();
        if (onSuccessCallback != nullptr) onSuccessCallback->Invoke(record);
    });
    CreateApiRequest(MORVA_LITERAL("tutorial/gacha_play"), success, ApiError(onErrorCallback), true, 3, false, true)
        ->Send();
}

void TutorialApi::UpdateTeamList(Pinwale::Action<Model::TeamsResponse*>* onSuccessCallback,
                                 ErrorCallback* onErrorCallback, Model::TeamListRequest* requestData) {
    // Raised to the caller at once, before a request exists; this case does not go through
    // onError.
    if (requestData == nullptr) managed::RaiseException("System", "ArgumentNullException", "requestData");
    SuccessCallback* success = GuardedSuccess<System::Object>(
        logger, onSuccessCallback, onErrorCallback,
        [](String* text) -> System::Object* {
            JsonReader* json = ApiCallDetail::ReaderOver(text);
            // The guarded build returns one object, so the two results travel in a list: slot 0
            // the player, slot 1 the teams. Building both before applying either means that
            // unreadable teams leave the shared player unchanged as well.
            auto* both = managed::New<managed::List<System::Object*>>();
            both->Add(AnswerPlayer(json));
            both->Add(Model::TeamsResponse::CreateFromJson(json));
            return both;
        },
        [onSuccessCallback](System::Object* built, String*) {
            // These casts are not checked at run time, so the slots read here must match the order
            // in which the build step added them.
            auto* both = static_cast<managed::List<System::Object*>*>(built);
            auto* teams = static_cast<Model::TeamsResponse*>((*both)[1]);
            User::UpdatePlayer(static_cast<Model::PlayerModel*>((*both)[0]));
            User::set_Teams(teams->get_Teams());
            onSuccessCallback->Invoke(teams);
        });
    HTTPRequest* request = CreateApiRequest(MORVA_LITERAL("tutorial/update_teams"), success, ApiError(onErrorCallback),
                                            true, 3, false, true);
    request->AddBody(MORVA_LITERAL("json"), requestData->ToJsonString());
    request->Send();
}

// Takes the same record as the start-up request but does not go through ApplyInit, so the option
// preferences, the current chapter and the landing news keep their values. The parsing runs
// directly in the success delegate, with no worker.
void TutorialApi::FinishTutorial(System::Action* onSuccessCallback, ErrorCallback* onErrorCallback) {
    SuccessCallback* success = GuardedSuccess<Model::InitResponse>(
        logger, onSuccessCallback, onErrorCallback,
        [](String* text) { return Model::InitResponse::CreateFromJson(ApiCallDetail::ReaderOver(text)); },
        [onSuccessCallback](Model::InitResponse* r, String*) {
            User::set_Teams(r->get_Teams());
            User::set_Characters(r->get_Characters());
            User::set_DataLink(r->get_DataLink());
            User::set_Items(r->get_Items());
            onSuccessCallback->Invoke();
        });
    CreateApiRequest(MORVA_LITERAL("tutorial/finish"), success, ApiError(onErrorCallback), true, 3, false, true)
        ->Send();
}

void TutorialApi::SkipTutorial(System::Action* onSuccessCallback, ErrorCallback* onErrorCallback) {
    SuccessCallback* success = GuardedSuccess<System::Object>(
        logger, onSuccessCallback, onErrorCallback,
        [](String* text) -> System::Object* {
            JsonReader* json = ApiCallDetail::ReaderOver(text);
            // Slot 0 is the player, slot 1 the teams response and slot 2 the character list; the
            // apply step casts by these positions, so a new part belongs at the end.
            auto* parts = managed::New<managed::List<System::Object*>>();
            parts->Add(AnswerPlayer(json));
            parts->Add(Model::TeamsResponse::CreateFromJson(json));
            auto* characters = managed::New<User::CharacterList>();
            // A null list is tolerated and leaves characters empty. That empty list is then shared
            // like any other and replaces the characters held so far.
            if (auto* list = json->GetJsonReaderList(MORVA_LITERAL("characters")))
                for (int32_t i = 0; i < list->Count(); ++i)
                    characters->Add(Model::CharacterModel::CreateFromJson((*list)[i]));
            parts->Add(characters);
            return parts;
        },
        [onSuccessCallback](System::Object* built, String*) {
            auto* parts = static_cast<managed::List<System::Object*>*>(built);
            User::UpdatePlayer(static_cast<Model::PlayerModel*>((*parts)[0]));
            User::set_Teams(static_cast<Model::TeamsResponse*>((*parts)[1])->get_Teams());
            User::set_Characters(static_cast<User::CharacterList*>((*parts)[2]));
            onSuccessCallback->Invoke();
        });
    CreateApiRequest(MORVA_LITERAL("debug_api/tutorial_skip"), success, ApiError(onErrorCallback), true, 3, false, true)
        ->Send();
}

// Only asks and shares nothing. The count is handed on as text, so a caller that wants to compare
// it has to convert it, and must expect an empty text, because a missing count is not treated as
// an error.
void PlayerApi::GetSameNameCount(String* name, TextCallback* onSuccessCallback, ErrorCallback* onErrorCallback) {
    SuccessCallback* success = GuardedSuccess<String>(
        logger, onSuccessCallback, onErrorCallback,
        [](String* text) {
            return ApiCallDetail::ReaderOver(text)->GetString(MORVA_LITERAL("count"), String::Empty());
        },
        [onSuccessCallback](String* count, String*) { onSuccessCallback->Invoke(count); });
    HTTPRequest* request =
        CreateApiRequest(MORVA_LITERAL("player/count_name"), success, ApiError(onErrorCallback), true, 3, false, true);
    request->AddBody(MORVA_LITERAL("name"), name);
    request->Send();
}

// The common path of the two public setters: field is the body field's name, so each request
// changes one value. The player is parsed for the shared state, while the callback receives the
// unparsed answer text.
void PlayerApi::UpdateProfile(const char* field, String* value, TextCallback* onSuccessCallback,
                              ErrorCallback* onErrorCallback) {
    SuccessCallback* success = GuardedSuccess<Model::PlayerModel>(
        logger, onSuccessCallback, onErrorCallback,
        [](String* text) { return AnswerPlayer(ApiCallDetail::ReaderOver(text)); },
        [onSuccessCallback](Model::PlayerModel* player, String* text) {
            // Shared before the callback, so a screen that redraws from the User state there shows
            // the new name or comment.
            User::UpdatePlayer(player);
            onSuccessCallback->Invoke(text);
        });
    HTTPRequest* request = CreateApiRequest(MORVA_LITERAL("player/update_profile"), success, ApiError(onErrorCallback),
                                            true, 3, false, true);
    request->AddBody(String::New(field), value);
    request->Send();
}

void PlayerApi::UpdateProfileName(String* name, TextCallback* onSuccessCallback, ErrorCallback* onErrorCallback) {
    UpdateProfile("name", name, onSuccessCallback, onErrorCallback);
}

void PlayerApi::UpdateProfileComment(String* comment, TextCallback* onSuccessCallback, ErrorCallback* onErrorCallback) {
    UpdateProfile("comment", comment, onSuccessCallback, onErrorCallback);
}

void PlayerApi::CreateWebViewToken(TextCallback* onSuccessCallback, ErrorCallback* onErrorCallback) {
    // The answer is passed on whole, so picking the token out of it, and noticing an answer
    // without one, is the caller's part.
    CreateApiRequest(MORVA_LITERAL("player/create_web_view_token"), TextSuccess(onSuccessCallback),
                     ApiError(onErrorCallback), true, 3, false, true)
        ->Send();
}

void PlayerProfileApi::PlayerProfile(Pinwale::Action<Model::PlayerProfileResponse*>* onSuccessCallback,
                                     ErrorCallback* onErrorCallback) {
    SuccessCallback* build = ApiSuccess<Model::PlayerProfileResponse>(logger, onSuccessCallback, onErrorCallback,
                                                                      &Model::PlayerProfileResponse::CreateFromJson);
    Pinwale::ILogger* log = logger;
    // Wraps the parsing delegate so that the text is logged before it is read. An answer that then
    // fails to parse is therefore in the debug log too, and so is one that arrives when there is
    // no success callback.
    auto* success = managed::NewDelegate<SuccessCallback>([build, log](String* text) {
        log->Debug(text);
        build->Invoke(text);
    });
    CreateApiRequest(MORVA_LITERAL("player/profile"), success, ApiError(onErrorCallback), true, 3, false, true)->Send();
}

void PlayerSettingApi::PlayerSettingUpdate(Pinwale::Action<Model::PlayerSettingResponse*>* onSuccessCallback,
                                           ErrorCallback* onErrorCallback) {
    SuccessCallback* build = ApiSuccess<Model::PlayerSettingResponse>(logger, onSuccessCallback, onErrorCallback,
                                                                      &Model::PlayerSettingResponse::CreateFromJson);
    // The same wrapping as in PlayerProfile, but it logs a fixed line instead of the answer,
    // through the logger kept for PlayerSettingApi.
    auto* success = managed::NewDelegate<SuccessCallback>([build](String* text) {
        PlayerSettingLogger()->Debug(MORVA_LITERAL(">>> PlayerSettingUpdate.CreateApiRequest success"));
        build->Invoke(text);
    });
    HTTPRequest* request = CreateApiRequest(MORVA_LITERAL("playerSetting/update"), success, ApiError(onErrorCallback),
                                            true, 3, false, true);
    // The request record is created at this moment and given no values by the caller, so changed
    // options must be in the preferences before this method is called.
    request->AddBody(MORVA_LITERAL("params"), managed::New<Model::PlayerSettingRequest>()->ToJsonString());
    request->Send();
}

void PlayerWarningApi::Accept(TextCallback* onSuccessCallback, ErrorCallback* onErrorCallback, int32_t messageId,
                              String* objectId, String* deviceToken) {
    HTTPRequest* request = CreateApiRequest(MORVA_LITERAL("playerWarning/accept"), TextSuccess(onSuccessCallback),
                                            ApiError(onErrorCallback), true, 3, false, true);
    if (!String::IsNullOrEmpty(objectId)) request->AddBody(MORVA_LITERAL("object_id"), objectId);
    if (!String::IsNullOrEmpty(deviceToken)) request->AddBody(MORVA_LITERAL("device_token"), deviceToken);
    // Sent on every call, unlike the two optional ids above, and written as decimal text: message
    // 12 goes out as "12".
    request->AddBody(MORVA_LITERAL("message_id"), String::New(std::to_string(messageId)));
    request->Send();
}

void MyPageApi::GetMyPageInfo(Pinwale::Action<Model::PlayerModel*>* onSuccessCallback, ErrorCallback* onErrorCallback,
                              bool showLoading) {
    // No apply step is passed, on purpose: the record holds only the badge part of a player, so it
    // belongs to the callback and should not be given to User::UpdatePlayer as a full one.
    SuccessCallback* success = ApiSuccess<Model::PlayerModel>(logger, onSuccessCallback, onErrorCallback,
                                                              &Model::PlayerModel::CreateFromMyPageInfoJson);
    CreateApiRequest(MORVA_LITERAL("mypage/index"), success, ApiError(onErrorCallback), true, 3, false, showLoading)
        ->Send();
}

MORVA_BIND(InitApi) { MORVA_METHOD(Init).Params("onSuccess, onError, objectId, deviceToken"); }

MORVA_BIND(TutorialApi) {
    MORVA_METHOD(GetQuestBattlePlay).Params("onSuccess, onError");
    // The names are listed in the order of the declaration, so a parameter that is added or moved
    // there has to be changed here as well.
    MORVA_METHOD(GetQuestBattleFinish)
        .Params("onSuccess, onError, playLogId, killedEnemies, killedBosses, questBattleClearedTime");
    MORVA_METHOD(GachaPlay).Params("onSuccess, onError");
    MORVA_METHOD(UpdateTeamList).Params("onSuccess, onError, requestData");
    MORVA_METHOD(FinishTutorial).Params("onSuccess, onError");
    MORVA_METHOD(SkipTutorial).Params("onSuccess, onError");
}

// UpdateProfile is left out: it is a private helper, reached through the two bound setters.
MORVA_BIND(PlayerApi) {
    MORVA_METHOD(GetSameNameCount).Params("name, onSuccess, onError");
    MORVA_METHOD(UpdateProfileName).Params("name, onSuccess, onError");
    MORVA_METHOD(UpdateProfileComment).Params("comment, onSuccess, onError");
    MORVA_METHOD(CreateWebViewToken).Params("onSuccess, onError");
}

MORVA_BIND(PlayerProfileApi) { MORVA_METHOD(PlayerProfile).Params("onSuccess, onError"); }

MORVA_BIND(PlayerSettingApi) { MORVA_METHOD(PlayerSettingUpdate).Params("onSuccess, onError"); }

MORVA_BIND(PlayerWarningApi) { MORVA_METHOD(Accept).Params("onSuccess, onError, messageId, objectId, deviceToken"); }

// The names follow the header, which is why the last one is loading here and showLoading in the
// definition.
MORVA_BIND(MyPageApi) { MORVA_METHOD(GetMyPageInfo).Params("onSuccess, onError, loading"); }

}  // namespace Vantor::Common::Api
