#pragma once
// The first play's two scripted quests: 1-1 teaches moving, attacking and the heavy attack, 1-2 the character
// change and the EX attack. Added to the quest controller in a tutorial play, it listens to the controller's and
// the managers' notifications, drives the HUD's tutorial overlays, keeps the controlled character above a tenth
// of its HP and locks the input until the player has done what is asked.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

class UIWidget;
namespace Vantor::Model {
class QuestStage;
}
namespace Vantor::Model::Orvels {
class IQuest;
}
namespace Vantor::Managers {
class BossManager;
class EnemiesManager;
class PlayablesManager;
}  // namespace Vantor::Managers
namespace Vantor::Games::QuestBattle::Characters {
class Enemy;
class Playable;
}  // namespace Vantor::Games::QuestBattle::Characters
namespace Vantor::Games::QuestBattle::UI {
class ChargeExButton;
class TutorialUI;
class UIController;
}  // namespace Vantor::Games::QuestBattle::UI

namespace Vantor::Games::QuestBattle {

class EnemyGroupController;
class QuestBattleController;

enum class QuestBattleTutorialStates : int32_t {
    None = 0,
    Wait = 1,
    DisplayMoveInstruction = 2,
    DisplayAttackInstruction = 3,
    FightingBoss = 4,
};
MORVA_ENUM("Vantor.Games.QuestBattle", QuestBattleTutorialStates, None, Wait, DisplayMoveInstruction,
           DisplayAttackInstruction, FightingBoss)

class QuestBattleTutorial : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle", QuestBattleTutorial, MorvaEngine::MonoBehaviour)
  public:
    using States = QuestBattleTutorialStates;

    static constexpr float WaitForStartText = 0.5f;
    static constexpr float WaitForMoveInstructionTime = 2.5f;
    static constexpr float WaitForCharacterChangeInstructionTime = 1.0f;
    static constexpr float DisplayAttackInstructionTime = 2.0f;
    static constexpr float DisplayMoveInstructionTime = 2.0f;

    void Start();
    void Update();
    void Initialize(Vantor::Model::Orvels::IQuest* quest, Vantor::Model::QuestStage* stage);
    void CharacterTheaterFinished();
    void SetChatText(System::String* key, float seconds);

    void DisplayTextQuestStart();
    void DisplayTextHurryUp();
    void DisplayTextFirstEnemyKilled();
    void DisplayWarningBoss1_1();
    void DisplayWarningBoss1_2();
    void DisplayTextAlmostDone();
    void DisplayTextBossKilled1_1();
    void DisplayTextBossKilled1_2();
    void DisplayTextFirstBlockClearQuest1_2();
    void DisplayTextAfterCharacterChange1_2();
    void DisplayTextCharacterHaveSkillAttack();
    void DisplayTextNoExCharacter();

    void DisplayMoveInstruction();
    void HideMoveInstruction();
    void DisplayAttackInstruction();
    void HideAttackInstruction();
    void DisplayHeavyAttackInstruction();
    void DisplayCharacterChangeInstruction();
    void HideCharacterChangeInstruction();
    void DisplayEXAttackInstruction();
    void CheckShouldDisplayEXInstruction();
    void HideStatusUIForFirstQuest();
    void CheckAndRecoveryPlayableHP();
    void FightingBossRoutine();

    // The notifications it is wired to.
    void QuestStart();
    void QuestFinish();
    void QuestBlockStart();
    void PlayableHasBeenChanged(Characters::Playable* playable);
    void PlayableHasBeenKilledTutorial(Characters::Playable* playable);
    void MoveStart();
    void PlayerHasBeenFound(EnemyGroupController* group);
    void EnemyHasBeenKilled(Characters::Enemy* enemy);
    void AllEnemiesHasBeenKilled();
    void BossHasBeenKilled(Characters::Enemy* boss);
    void AttackButtonPressed();
    void HeavyAttackButtonPressed(System::String* name, int32_t index);
    void ExButtonPressed(UI::ChargeExButton* button);

    managed::Ref<UIWidget> widget;
    managed::Ref<QuestBattleController> questBattleController;
    managed::Ptr<Vantor::Managers::PlayablesManager> playablesManager;
    managed::Ptr<Vantor::Managers::EnemiesManager> enemiesManager;
    managed::Ptr<Vantor::Managers::BossManager> bossManager;
    managed::Ref<UI::UIController> uiController;
    managed::Ref<UI::TutorialUI> tutorialUI;
    States CurrentState = States::Wait;
    Vantor::Model::Orvels::IQuest* quest = nullptr;
    managed::Ptr<Vantor::Model::QuestStage> questStage;
    int32_t killedCount = 0;
    float currentTime = 0;
    float totalTime = 0;
    bool hasPerformedDash = false;
    bool hasPressedAttackButton = false;
    bool hasDisplayedHeavyAttackInstruction = false;
    bool hasDisplayedAlmostDone = false;
    bool hasDisplayedCharacterChangeInstruction = false;
    bool hasPerformedCharacterChange = false;
    bool hasPerformedExAttack = false;
    bool hasDisplayedEXAttackInstruction = false;
    bool ImageLoaded = false;

  private:
    int32_t Step() const;
    // Shows the tapping finger and the arrow on the button's parent and the text in the dialog box; false (and
    // nothing shown) when the text is empty.
    bool PointAt(UIWidget* button, const char* key);
    void HidePointing();
    void SetInputLocked(bool locked);
};

}  // namespace Vantor::Games::QuestBattle
