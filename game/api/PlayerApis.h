#pragma once
// The player's own requests: the start-up request that fills the shared user state after login, the
// first-play tutorial's requests, the name, comment and web-view token requests, the profile, the
// option settings, the start-up warning's acknowledgement and the my-page badges.
#include <cstdint>

#include "game/api/BaseApiRequest.h"

namespace System {
class Action;
}
namespace Vantor::Model {
class GachaPlayResponse;
class QuestBattlePlayResponse;
class QuestBattleFinishResponse;
class InitResponse;
class PlayerModel;
class PlayerProfileResponse;
class PlayerSettingResponse;
class TeamListRequest;
class TeamsResponse;
}  // namespace Vantor::Model

namespace Vantor::Model::Orvels {
class MEnemy;
class MBoss;
}  // namespace Vantor::Model::Orvels
namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Common::Api {

using TextCallback = Pinwale::Action<System::String*>;

class InitApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", InitApi, BaseApiRequest)
  public:
    // The push installation's object id and device token go out only when set. The record is built on
    // a pool worker; the shared state, the option preferences and the callback follow on the main
    // thread. An answer that gives no record reaches onError as code 0.
    void Init(Pinwale::Action<Model::InitResponse*>* onSuccess, ErrorCallback* onError, System::String* objectId,
              System::String* deviceToken);
};

class TutorialApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", TutorialApi, BaseApiRequest)
  public:
    using EnemyList = System::Collections::Generic::List<Model::Orvels::MEnemy*>;
    using BossList = System::Collections::Generic::List<Model::Orvels::MBoss*>;

    // The tutorial quest's start; the answer's player becomes the shared one.
    void GetQuestBattlePlay(Pinwale::Action<Model::QuestBattlePlayResponse*>* onSuccess, ErrorCallback* onError);
    // The tutorial quest's end, always cleared, with loading hidden; player, teams, characters and items shared.
    void GetQuestBattleFinish(Pinwale::Action<Model::QuestBattleFinishResponse*>* onSuccess, ErrorCallback* onError,
                              int32_t playLogId, EnemyList* killedEnemies, BossList* killedBosses,
                              float questBattleClearedTime);
    // The tutorial's draw: the player and characters become the shared ones also without a callback.
    void GachaPlay(Pinwale::Action<Model::GachaPlayResponse*>* onSuccess, ErrorCallback* onError);
    // The player from the answer's "player", then the teams; the request record must be given.
    void UpdateTeamList(Pinwale::Action<Model::TeamsResponse*>* onSuccess, ErrorCallback* onError,
                        Model::TeamListRequest* requestData);
    // Teams, characters, data links and items from the start-up shape; the player stays as it is.
    void FinishTutorial(System::Action* onSuccess, ErrorCallback* onError);
    // The server's debug route that skips the rest of the tutorial: player, teams and characters.
    void SkipTutorial(System::Action* onSuccess, ErrorCallback* onError);
};

class PlayerApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", PlayerApi, BaseApiRequest)
  public:
    // The answer's "count" as text ("" when absent).
    void GetSameNameCount(System::String* name, TextCallback* onSuccess, ErrorCallback* onError);
    // The answer's player becomes the shared one; the callback gets the answer text.
    void UpdateProfileName(System::String* name, TextCallback* onSuccess, ErrorCallback* onError);
    void UpdateProfileComment(System::String* comment, TextCallback* onSuccess, ErrorCallback* onError);
    void CreateWebViewToken(TextCallback* onSuccess, ErrorCallback* onError);

  private:
    void UpdateProfile(const char* field, System::String* value, TextCallback* onSuccess, ErrorCallback* onError);
};

class PlayerProfileApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", PlayerProfileApi, BaseApiRequest)
  public:
    void PlayerProfile(Pinwale::Action<Model::PlayerProfileResponse*>* onSuccess, ErrorCallback* onError);
};

class PlayerSettingApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", PlayerSettingApi, BaseApiRequest)
  public:
    // Sends the option flags stored in the preferences.
    void PlayerSettingUpdate(Pinwale::Action<Model::PlayerSettingResponse*>* onSuccess, ErrorCallback* onError);
};

class PlayerWarningApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", PlayerWarningApi, BaseApiRequest)
  public:
    void Accept(TextCallback* onSuccess, ErrorCallback* onError, int32_t messageId, System::String* objectId,
                System::String* deviceToken);
};

class MyPageApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", MyPageApi, BaseApiRequest)
  public:
    // The badge counts as a partial player; nothing is shared.
    void GetMyPageInfo(Pinwale::Action<Model::PlayerModel*>* onSuccess, ErrorCallback* onError, bool loading);
};

}  // namespace Vantor::Common::Api
