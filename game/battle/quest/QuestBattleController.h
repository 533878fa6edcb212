#pragma once
// The quest battle screen's controller, as far as the battle's characters consult it: the EX lock that
// keeps two EX skills (a player's or a boss's) from running at once, whether the quest still takes
// control (no story theater playing, the quest not finished), and its logger. One instance per battle
// scene, published at Awake.
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Pinwale {
class ILogger;
}
namespace System {
class Action;
}
namespace Vantor::Menus::CharacterTheater {
class CharacterTheaterController;
}

namespace Vantor::Games::QuestBattle {

class QuestBattleController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle", QuestBattleController, MorvaEngine::MonoBehaviour)
  public:
    QuestBattleController();

    // Null outside a battle scene (or once the scene's controller is destroyed).
    static QuestBattleController* get_Instance();
    void Awake();

    bool get_IsExLock() const { return isExLock; }
    // Taking a held lock (or releasing a free one) is a sequence fault: logged, and the lock still set.
    void SetLockForEx();
    void SetUnlockForEx();
    bool get_IsControllableOnQuest();

    bool IsFinishedQuest = false;
    // Raised when the last boss of the last block falls.
    System::Action* OnQuestFinish = nullptr;
    // Armed for one block start at a time (the block-start healing's display).
    System::Action* OnNextBlockStart = nullptr;
    managed::Ref<Vantor::Menus::CharacterTheater::CharacterTheaterController> characterTheater;
    Pinwale::ILogger* logger = nullptr;

  private:
    bool isExLock = false;
};

}  // namespace Vantor::Games::QuestBattle
