#pragma once
// Quest battles against the server: the start (play), the continue after a defeat and the finish with
// the battle's result. One class serves the four quest kinds; the kind only picks the path. All three
// are signed, go to the API host and are retried 3 times; the finish shows no loading indicator. Each
// answer is read only for a success callback.
#include <cstdint>

#include "game/api/BaseApiRequest.h"

namespace System::Collections::Generic {
template <class T>
class List;
template <class K, class V>
class Dictionary;
}  // namespace System::Collections::Generic
namespace managed {
template <class T>
class Array;
}
namespace Vantor::Model {
class QuestBattlePlayResponse;
class QuestBattleFinishResponse;
class QuestBattleContinueResponse;
}  // namespace Vantor::Model
namespace Vantor::Model::Orvels {
class MEnemy;
class MBoss;
}  // namespace Vantor::Model::Orvels

namespace Vantor::Common::Api {

class JsonReader;

class QuestBattleApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", QuestBattleApi, BaseApiRequest)
  public:
    static constexpr const char* MainQuestBattleApiPlayUrl = "main_quest/play";
    static constexpr const char* MainQuestBattleApiFinishUrl = "main_quest/finish";
    static constexpr const char* MainQuestBattleApiContinueUrl = "main_quest/do_continuation";
    static constexpr const char* WeeklyQuestBattleApiPlayUrl = "weekly_quest/play";
    static constexpr const char* WeeklyQuestBattleApiFinishUrl = "weekly_quest/finish";
    static constexpr const char* WeeklyQuestBattleApiContinueUrl = "weekly_quest/do_continuation";
    static constexpr const char* GuerrillaQuestBattleApiPlayUrl = "guerrilla_quest/play";
    static constexpr const char* GuerrillaQuestBattleApiFinishUrl = "guerrilla_quest/finish";
    static constexpr const char* GuerrillaQuestBattleApiContinueUrl = "guerrilla_quest/do_continuation";
    static constexpr const char* LimitedQuestBattleApiPlayUrl = "limited_quest/play";
    static constexpr const char* LimitedQuestBattleApiFinishUrl = "limited_quest/finish";
    static constexpr const char* LimitedQuestBattleApiContinueUrl = "limited_quest/do_continuation";

    using PlayCallback = Pinwale::Action<Model::QuestBattlePlayResponse*>;
    using FinishCallback = Pinwale::Action<Model::QuestBattleFinishResponse*>;
    using ContinueCallback = Pinwale::Action<Model::QuestBattleContinueResponse*>;
    using IdArray = managed::Array<int32_t>;
    using EnemyList = System::Collections::Generic::List<Model::Orvels::MEnemy*>;
    using BossList = System::Collections::Generic::List<Model::Orvels::MBoss*>;
    using ResultDictionary = System::Collections::Generic::Dictionary<System::String*, System::Object*>;

    QuestBattleApi();

    // followFriendId -1: no friend; useProductId 0 or less: no AP product. questType names a quest kind
    // ("Main", "Weekly", "Guerrilla", "Limited"); anything else, null included, is a main quest.
    void GetQuestBattlePlay(PlayCallback* onSuccess, ErrorCallback* onError, int32_t questId, int32_t teamId,
                            int32_t level, IdArray* buffItemIds, int32_t followFriendId, System::String* questType,
                            int32_t useProductId);
    // The time is the clear time in seconds. A theater-only quest sends the empty result whatever the
    // other arguments hold; otherwise the lists must be given (they may be empty).
    void GetQuestBattleFinish(FinishCallback* onSuccess, ErrorCallback* onError, int32_t playLogId, bool clear,
                              EnemyList* killedEnemies, BossList* killedBosses, float questBattleClearedTime,
                              System::String* questType, bool isTheaterOnly);
    void RequestContinue(ContinueCallback* onSuccess, ErrorCallback* onError, int32_t playLogId,
                         System::String* questType);

    // The result the finish sends as "result_json", keys in their fixed order; the statistics come from
    // the current quest records.
    static ResultDictionary* CreateQuestFinishParameter(int32_t playLogId, bool clear, EnemyList* killedEnemies,
                                                        BossList* killedBosses, float questBattleClearedTime);

    static Model::QuestBattlePlayResponse* ParseQuestBattlePlayResponse(JsonReader* json);
    static Model::QuestBattleFinishResponse* ParseQuestBattleFinishResponse(JsonReader* json);
    static Model::QuestBattleContinueResponse* ParseQuestBattleContinueResponse(JsonReader* json);

    // The last play answer this object received, exactly as sent (quest-resume data); empty before one.
    System::String* get_QuestBattleStartJson() const { return questBattleStartJson; }

    // The answer handlers, each after the base's success step.
    void OnPlaySuccess(System::String* text, PlayCallback* onSuccess, ErrorCallback* onError);
    void OnFinishSuccess(System::String* text, FinishCallback* onSuccess, ErrorCallback* onError);
    void OnContinueSuccess(System::String* text, ContinueCallback* onSuccess, ErrorCallback* onError);

  private:
    System::String* questBattleStartJson;
};

}  // namespace Vantor::Common::Api
