#include "game/battle/quest/QuestBattleTutorial.h"

#include <cmath>

#include "game/battle/hud/AttackUI.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/hud/StatusGauges.h"
#include "game/battle/hud/TutorialOverlays.h"
#include "game/battle/hud/UIController.h"
#include "game/battle/hud/VirtualPad.h"
#include "game/battle/managers/BossManager.h"
#include "game/battle/managers/EnemiesManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/EnemyGroupController.h"
#include "game/battle/quest/PlayerController.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/I18n.h"
#include "game/common/TutorialManager.h"
#include "game/masterdata/records/MMainQuest.h"
#include "game/menus/character-theater/views/FullScreenViews.h"
#include "game/model/QuestStage.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace Vantor::Games::QuestBattle {
namespace {
using MorvaEngine::Vector3;
using System::String;
using Vantor::Managers::TutorialStep;

constexpr int32_t kQuest1_1 = int32_t(TutorialStep::Quest1_1);
constexpr int32_t kQuest1_2 = int32_t(TutorialStep::Quest1_2);

bool Empty(String* text) { return text == nullptr || text->Length() == 0; }

template <class T>
void Hide(T* overlay) {
    if (managed::IsAlive(overlay)) overlay->Hide();
}

template <class D, class T, class M>
D* Handler(T* self, M method) {
    return managed::NewDelegate<D>(self, method);
}
}  // namespace

int32_t QuestBattleTutorial::Step() const {
    auto* tutorial = Vantor::Managers::TutorialManager::get_Instance();
    return tutorial != nullptr ? int32_t(tutorial->get_CurrentStep()) : 0;
}

void QuestBattleTutorial::Start() {
    questBattleController = QuestBattleController::get_Instance();
    playablesManager = Vantor::Managers::PlayablesManager::get_Instance();
    enemiesManager = Vantor::Managers::EnemiesManager::get_Instance();
    bossManager = Vantor::Managers::BossManager::get_Instance();
    uiController = UI::UIController::get_Instance();
    tutorialUI = UI::TutorialUI::get_Instance();
    ImageLoaded = false;
    CurrentState = bossManager && bossManager->get_ContainBoss() ? States::FightingBoss : States::Wait;
    if (uiController) uiController->SetUIForTutorial();
}

void QuestBattleTutorial::Update() {
    if (CurrentState == States::FightingBoss) FightingBossRoutine();
    if (playablesManager && playablesManager->get_Playable() != nullptr) CheckAndRecoveryPlayableHP();
}

void QuestBattleTutorial::Initialize(Vantor::Model::Orvels::IQuest* questIn, Vantor::Model::QuestStage* stage) {
    quest = questIn;
    questStage = stage;
    QuestBattleTutorial* self = this;
    if (QuestBattleController* controller = QuestBattleController::get_Instance()) {
        controller->OnQuestStart =
            managed::Combine(controller->OnQuestStart, Handler<System::Action>(self, &QuestBattleTutorial::QuestStart));
        controller->OnQuestFinish = managed::Combine(controller->OnQuestFinish,
                                                     Handler<System::Action>(self, &QuestBattleTutorial::QuestFinish));
        controller->OnQuestBlockStart = managed::Combine(
            controller->OnQuestBlockStart, Handler<System::Action>(self, &QuestBattleTutorial::QuestBlockStart));
    }
    using PlayableEvent = Vantor::Managers::PlayablesManager::PlayableEvent;
    if (auto* playables = Vantor::Managers::PlayablesManager::get_Instance()) {
        playables->OnPlayableChanged = managed::Combine(
            playables->OnPlayableChanged, Handler<PlayableEvent>(self, &QuestBattleTutorial::PlayableHasBeenChanged));
        // Assigned: a death in the tutorial neither stops the enemies nor switches characters.
        playables->OnPlayableKilled = Handler<PlayableEvent>(self, &QuestBattleTutorial::PlayableHasBeenKilledTutorial);
        if (Characters::Playable* playable = playables->get_Playable())
            playable->OnStartMoving = managed::Combine(playable->OnStartMoving,
                                                       Handler<System::Action>(self, &QuestBattleTutorial::MoveStart));
    }
    if (auto* enemies = Vantor::Managers::EnemiesManager::get_Instance()) {
        using FoundHandler = Pinwale::Action<EnemyGroupController*>;
        if (auto* groups = enemies->get_Groups())
            for (EnemyGroupController* group : *groups)
                if (managed::IsAlive(group))
                    group->OnTargetFound = managed::Combine(
                        group->OnTargetFound, Handler<FoundHandler>(self, &QuestBattleTutorial::PlayerHasBeenFound));
        using KilledHandler = Pinwale::Action<Characters::Enemy*>;
        enemies->OnEnemyKilled = managed::Combine(
            enemies->OnEnemyKilled, Handler<KilledHandler>(self, &QuestBattleTutorial::EnemyHasBeenKilled));
        enemies->OnAllEnemiesKilled = managed::Combine(
            enemies->OnAllEnemiesKilled, Handler<System::Action>(self, &QuestBattleTutorial::AllEnemiesHasBeenKilled));
    }
    if (auto* bosses = Vantor::Managers::BossManager::get_Instance())
        bosses->OnBossKilled = managed::Combine(
            bosses->OnBossKilled,
            Handler<Vantor::Managers::BossManager::EnemyEvent>(self, &QuestBattleTutorial::BossHasBeenKilled));
    if (UI::UIController* hud = UI::UIController::get_Instance(); hud != nullptr && hud->AttackUI) {
        UI::AttackUI* attack = hud->AttackUI.Get();
        attack->OnAttackButtonPressed = managed::Combine(
            attack->OnAttackButtonPressed, Handler<System::Action>(self, &QuestBattleTutorial::AttackButtonPressed));
        attack->OnHeavyAttack1ButtonPressed = managed::Combine(
            attack->OnHeavyAttack1ButtonPressed,
            Handler<UI::AttackUI::HeavyAttackHandler>(self, &QuestBattleTutorial::HeavyAttackButtonPressed));
        attack->OnEXButtonPressed = managed::Combine(
            attack->OnEXButtonPressed, Handler<UI::AttackUI::ExHandler>(self, &QuestBattleTutorial::ExButtonPressed));
    }
    if (auto* view = Vantor::Menus::CharacterTheater::FullScreenSizeView::get_Instance())
        widget = view->get_gameObject()->GetComponent<UIWidget>();
}

void QuestBattleTutorial::CharacterTheaterFinished() {
    auto* bosses = Vantor::Managers::BossManager::get_bosses();
    if (Step() == kQuest1_1 && bosses != nullptr && bosses->get_Count() > 0 && uiController)
        uiController->SwitchToSubCharacter1();
}

void QuestBattleTutorial::SetChatText(String* key, float seconds) {
    if (!tutorialUI || !tutorialUI->TutorialDialogBoxUI) return;
    UI::TutorialDialogBoxUI* box = tutorialUI->TutorialDialogBoxUI.Get();
    box->set_Text(I18n::GetMessage(key, nullptr));
    if (seconds > 0)
        box->Show(seconds);
    else
        box->Show();
}

#define VANTOR_TUTORIAL_TEXT(Name, key, seconds) \
    void QuestBattleTutorial::Name() { SetChatText(MORVA_LITERAL(key), seconds); }
VANTOR_TUTORIAL_TEXT(DisplayTextQuestStart, "tutorial_quest_1_1_start", 1.0f)
VANTOR_TUTORIAL_TEXT(DisplayTextHurryUp, "tutorial_quest_1_1_hurry_up", 2.5f)
VANTOR_TUTORIAL_TEXT(DisplayTextFirstEnemyKilled, "tutorial_quest_1_1_first_enemy_killed", 2.5f)
VANTOR_TUTORIAL_TEXT(DisplayWarningBoss1_1, "tutorial_quest_1_1_warning_boss", 2.5f)
VANTOR_TUTORIAL_TEXT(DisplayWarningBoss1_2, "tutorial_quest_1_2_warning_boss", 2.5f)
VANTOR_TUTORIAL_TEXT(DisplayTextAlmostDone, "tutorial_quest_1_1_almost_done", 2.5f)
VANTOR_TUTORIAL_TEXT(DisplayTextBossKilled1_1, "tutorial_quest_1_1_boss_killed", 2.5f)
VANTOR_TUTORIAL_TEXT(DisplayTextBossKilled1_2, "tutorial_quest_1_2_boss_killed", 2.5f)
VANTOR_TUTORIAL_TEXT(DisplayTextFirstBlockClearQuest1_2, "tutorial_quest_1_2_first_block_clear", 2.5f)
VANTOR_TUTORIAL_TEXT(DisplayTextAfterCharacterChange1_2, "tutorial_quest_1_2_after_character_change", 3.0f)
VANTOR_TUTORIAL_TEXT(DisplayTextCharacterHaveSkillAttack, "tutorial_quest_1_2_have_skill_attack", 3.0f)
VANTOR_TUTORIAL_TEXT(DisplayTextNoExCharacter, "tutorial_quest_1_2_no_ex_character", 0.0f)
#undef VANTOR_TUTORIAL_TEXT

void QuestBattleTutorial::CheckAndRecoveryPlayableHP() {
    Characters::Playable* playable = playablesManager ? playablesManager->get_Playable() : nullptr;
    if (playable == nullptr || !playable->CharacterStatus) return;
    UI::CharacterStatus* status = playable->CharacterStatus.Get();
    const int32_t floor = static_cast<int32_t>(float(status->get_HPMax()) * 0.1f);
    if (status->get_HP() < floor) status->set_HP(floor);
}

void QuestBattleTutorial::PlayableHasBeenKilledTutorial(Characters::Playable*) { CheckAndRecoveryPlayableHP(); }

void QuestBattleTutorial::HideStatusUIForFirstQuest() {
    if (!uiController) return;
    if (UI::StatusUI* secondary = uiController->get_SecondaryStatus(); managed::IsAlive(secondary))
        secondary->get_gameObject()->SetActive(false);
}

void QuestBattleTutorial::SetInputLocked(bool locked) {
    if (auto* pad = UI::VirtualPad::get_Instance()) pad->IsActive = !locked;
    if (uiController && uiController->AttackUI) uiController->AttackUI->IsActive = !locked;
    if (locked && uiController) uiController->IsEnabledCharacterChange = false;
    if (auto* player = PlayerController::get_Instance()) player->IsEnabled = !locked;
}

void QuestBattleTutorial::QuestStart() {
    const int32_t step = Step();
    if (step == kQuest1_1) {
        Invoke(MORVA_LITERAL("DisplayTextQuestStart"), WaitForStartText);
        Invoke(MORVA_LITERAL("DisplayMoveInstruction"), WaitForMoveInstructionTime);
        HideStatusUIForFirstQuest();
    } else if (step == kQuest1_2) {
        if (!hasDisplayedCharacterChangeInstruction) {
            hasDisplayedCharacterChangeInstruction = true;
            Invoke(MORVA_LITERAL("DisplayCharacterChangeInstruction"), WaitForCharacterChangeInstructionTime);
        }
        SetInputLocked(true);
    }
}

void QuestBattleTutorial::QuestBlockStart() {
    const int32_t step = Step();
    if (step == kQuest1_1) HideStatusUIForFirstQuest();
    if ((step == kQuest1_1 || step == kQuest1_2) && bossManager && bossManager->get_ContainBoss())
        CurrentState = States::FightingBoss;
}

void QuestBattleTutorial::DisplayMoveInstruction() {
    CurrentState = States::DisplayMoveInstruction;
    if (tutorialUI && tutorialUI->FingerMoveUI) {
        const float w = widget ? float(widget->get_width()) : 0.0f;
        const float h = widget ? float(widget->get_height()) : 0.0f;
        tutorialUI->FingerMoveUI->Show(Vector3{-0.25f * w, -0.25f * h, 0});
    }
    SetChatText(MORVA_LITERAL("tutorial_quest_1_1_stage_start"), 0);
}

void QuestBattleTutorial::MoveStart() {
    if (Step() == kQuest1_1 && CurrentState == States::DisplayMoveInstruction)
        Invoke(MORVA_LITERAL("HideMoveInstruction"), 0.5f);
}

void QuestBattleTutorial::HideMoveInstruction() {
    if (!tutorialUI) return;
    Hide(tutorialUI->FingerMoveUI.Get());
    Hide(tutorialUI->TutorialDialogBoxUI.Get());
}

void QuestBattleTutorial::PlayerHasBeenFound(EnemyGroupController* group) {
    if (Step() != kQuest1_1 || group == nullptr) return;
    if (group->ID == 0) DisplayAttackInstruction();
    if (group->ID == 1) SetChatText(MORVA_LITERAL("tutorial_quest_1_1_hurry_up"), 2.5f);
}

bool QuestBattleTutorial::PointAt(UIWidget* button, const char* key) {
    String* text = I18n::GetMessage(key);
    if (Empty(text) || !tutorialUI || !managed::IsAlive(button)) return false;
    MorvaEngine::Transform* target = button->get_transform()->get_parent();
    if (target == nullptr) target = button->get_transform();
    if (auto* point = tutorialUI->FingerTapPointUI.Get(); managed::IsAlive(point)) {
        point->SetPositionWithTransform(target);
        point->Show();
    }
    if (auto* arrow = tutorialUI->GuideArrowUI.Get(); managed::IsAlive(arrow)) {
        arrow->set_Direction(UI::GuideArrowUIDirection::Down);
        arrow->SetPositionWithTransform(target, Vector3{0, 100, 0});
        arrow->Show();
    }
    if (auto* box = tutorialUI->TutorialDialogBoxUI.Get(); managed::IsAlive(box)) {
        box->set_Text(text);
        box->Show();
    }
    return true;
}

void QuestBattleTutorial::HidePointing() {
    if (!tutorialUI) return;
    Hide(tutorialUI->FingerTapPointUI.Get());
    Hide(tutorialUI->GuideArrowUI.Get());
    Hide(tutorialUI->TutorialDialogBoxUI.Get());
}

void QuestBattleTutorial::DisplayAttackInstruction() {
    if (Empty(I18n::GetMessage("tutorial_quest_1_1_player_has_been_found"))) return;
    CurrentState = States::DisplayAttackInstruction;
    if (tutorialUI) Hide(tutorialUI->FingerMoveUI.Get());
    UIWidget* button = uiController && uiController->AttackUI ? uiController->AttackUI->get_AttackButton() : nullptr;
    PointAt(button, "tutorial_quest_1_1_player_has_been_found");
}

void QuestBattleTutorial::AttackButtonPressed() {
    if (CurrentState == States::DisplayAttackInstruction) HideAttackInstruction();
}

void QuestBattleTutorial::HideAttackInstruction() {
    CurrentState = States::Wait;
    HidePointing();
}

void QuestBattleTutorial::FightingBossRoutine() {
    Characters::Enemy* boss = bossManager ? bossManager->GetCurrentBoss() : nullptr;
    if (!managed::IsAlive(boss)) return;
    const int32_t step = Step();
    if (step == kQuest1_1) {
        Characters::Playable* playable = playablesManager ? playablesManager->get_Playable() : nullptr;
        if (managed::IsAlive(playable) && !hasDisplayedHeavyAttackInstruction &&
            MorvaEngine::Vector3::Distance(playable->get_transform()->get_position(),
                                           boss->get_transform()->get_position()) < 8.0f)
            DisplayHeavyAttackInstruction();
        UI::CharacterStatus* status = boss->CharacterStatus.Get();
        if (!hasDisplayedAlmostDone && status != nullptr &&
            float(status->get_HP()) < float(status->get_HPMax()) * 0.5f) {
            hasDisplayedAlmostDone = true;
            SetChatText(MORVA_LITERAL("tutorial_quest_1_1_almost_done"), 2.5f);
        }
    } else if (step == kQuest1_2 && !hasDisplayedEXAttackInstruction) {
        CheckShouldDisplayEXInstruction();
    }
}

void QuestBattleTutorial::DisplayHeavyAttackInstruction() {
    UIWidget* button =
        uiController && uiController->AttackUI ? uiController->AttackUI->get_HeavyAttack1Button() : nullptr;
    if (PointAt(button, "tutorial_quest_1_1_press_heavy_attack")) hasDisplayedHeavyAttackInstruction = true;
}

void QuestBattleTutorial::HeavyAttackButtonPressed(String*, int32_t) {
    if (Step() == kQuest1_1 && CurrentState == States::FightingBoss) HidePointing();
}

void QuestBattleTutorial::CheckShouldDisplayEXInstruction() {
    if (hasPerformedExAttack) return;
    Characters::Enemy* boss = bossManager ? bossManager->GetCurrentBoss() : nullptr;
    UI::CharacterStatus* bossStatus = managed::IsAlive(boss) ? boss->CharacterStatus.Get() : nullptr;
    if (bossStatus == nullptr || float(bossStatus->get_HP()) > float(bossStatus->get_HPMax()) * 0.7f) return;
    Characters::Playable* playable = playablesManager ? playablesManager->get_Playable() : nullptr;
    if (managed::IsAlive(playable) && playable->CharacterStatus && playable->CharacterStatus->HasEx) {
        DisplayEXAttackInstruction();
        hasDisplayedEXAttackInstruction = true;
        return;
    }
    if (tutorialUI) {
        Hide(tutorialUI->FingerTapPointUI.Get());
        Hide(tutorialUI->GuideArrowUI.Get());
    }
    SetChatText(MORVA_LITERAL("tutorial_quest_1_2_no_ex_character"), 0);
}

void QuestBattleTutorial::DisplayEXAttackInstruction() {
    UIWidget* button = uiController && uiController->AttackUI ? uiController->AttackUI->get_EXButton() : nullptr;
    PointAt(button, "tutorial_quest_1_2_press_ex_attack");
}

void QuestBattleTutorial::ExButtonPressed(UI::ChargeExButton*) {
    HidePointing();
    hasPerformedExAttack = true;
    CurrentState = States::Wait;
}

void QuestBattleTutorial::DisplayCharacterChangeInstruction() {
    String* text = I18n::GetMessage("tutorial_quest_1_2_character_change");
    if (Empty(text) || !tutorialUI) return;
    UISprite* portrait = uiController && uiController->CharacterStatusUI
                             ? uiController->CharacterStatusUI->get_SecondPortrait()
                             : nullptr;
    if (managed::IsAlive(portrait)) {
        if (auto* point = tutorialUI->FingerTapPointUI.Get(); managed::IsAlive(point)) {
            point->SetPositionWithTransform(portrait->get_transform(), Vector3{52, -52, 0});
            point->Show();
        }
        if (auto* arrow = tutorialUI->GuideArrowUI.Get(); managed::IsAlive(arrow)) {
            arrow->set_Direction(UI::GuideArrowUIDirection::Left);
            arrow->SetPositionWithTransform(portrait->get_transform(), Vector3{152, -52, 0});
            arrow->Show();
        }
    }
    if (auto* box = tutorialUI->TutorialDialogBoxUI.Get(); managed::IsAlive(box)) {
        box->set_Text(text);
        box->Show();
    }
    if (tutorialUI->FadeForCharaChange) tutorialUI->FadeForCharaChange->get_gameObject()->SetActive(true);
    if (uiController) uiController->IsEnabledCharacterChange = true;
}

void QuestBattleTutorial::HideCharacterChangeInstruction() {
    HidePointing();
    Invoke(MORVA_LITERAL("DisplayTextAfterCharacterChange1_2"), 1.0f);
}

void QuestBattleTutorial::PlayableHasBeenChanged(Characters::Playable*) {
    if (Step() != kQuest1_2) return;
    CheckShouldDisplayEXInstruction();
    if (hasPerformedCharacterChange) return;
    hasPerformedCharacterChange = true;
    HideCharacterChangeInstruction();
    if (tutorialUI && tutorialUI->FadeForCharaChange)
        tutorialUI->FadeForCharaChange->get_gameObject()->SetActive(false);
    SetInputLocked(false);
}

void QuestBattleTutorial::EnemyHasBeenKilled(Characters::Enemy*) { ++killedCount; }

void QuestBattleTutorial::AllEnemiesHasBeenKilled() {
    if (Step() == kQuest1_2) SetChatText(MORVA_LITERAL("tutorial_quest_1_2_first_block_clear"), 2.5f);
}

void QuestBattleTutorial::BossHasBeenKilled(Characters::Enemy*) {
    if (Step() == kQuest1_1) SetChatText(MORVA_LITERAL("tutorial_quest_1_1_boss_killed"), 2.5f);
}

void QuestBattleTutorial::QuestFinish() {
    CurrentState = States::None;
    if (!tutorialUI) return;
    Hide(tutorialUI->FingerDashUI.Get());
    Hide(tutorialUI->FingerMoveUI.Get());
    Hide(tutorialUI->FingerTapUI.Get());
    Hide(tutorialUI->FingerTapPointUI.Get());
    Hide(tutorialUI->GuideArrowUI.Get());
    Hide(tutorialUI->TutorialDialogBoxUI.Get());
}

MORVA_BIND(QuestBattleTutorial) {
    MORVA_FIELD(widget);
    MORVA_FIELD(questBattleController);
    MORVA_FIELD(playablesManager);
    MORVA_FIELD(enemiesManager);
    MORVA_FIELD(bossManager);
    MORVA_FIELD(uiController);
    MORVA_FIELD(tutorialUI);
    MORVA_FIELD(CurrentState);
    MORVA_FIELD(questStage);
    MORVA_FIELD(killedCount);
    MORVA_FIELD(currentTime);
    MORVA_FIELD(totalTime);
    MORVA_FIELD(hasPerformedDash);
    MORVA_FIELD(hasPressedAttackButton);
    MORVA_FIELD(hasDisplayedHeavyAttackInstruction);
    MORVA_FIELD(hasDisplayedAlmostDone);
    MORVA_FIELD(hasDisplayedCharacterChangeInstruction);
    MORVA_FIELD(hasPerformedCharacterChange);
    MORVA_FIELD(hasPerformedExAttack);
    MORVA_FIELD(hasDisplayedEXAttackInstruction);
    MORVA_FIELD(ImageLoaded);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(Initialize).Params("quest, stage");
    MORVA_METHOD(CharacterTheaterFinished);
    MORVA_METHOD(SetChatText).Params("key, seconds");
    MORVA_METHOD(DisplayTextQuestStart);
    MORVA_METHOD(DisplayTextHurryUp);
    MORVA_METHOD(DisplayTextFirstEnemyKilled);
    MORVA_METHOD(DisplayWarningBoss1_1);
    MORVA_METHOD(DisplayWarningBoss1_2);
    MORVA_METHOD(DisplayTextAlmostDone);
    MORVA_METHOD(DisplayTextBossKilled1_1);
    MORVA_METHOD(DisplayTextBossKilled1_2);
    MORVA_METHOD(DisplayTextFirstBlockClearQuest1_2);
    MORVA_METHOD(DisplayTextAfterCharacterChange1_2);
    MORVA_METHOD(DisplayTextCharacterHaveSkillAttack);
    MORVA_METHOD(DisplayTextNoExCharacter);
    MORVA_METHOD(DisplayMoveInstruction);
    MORVA_METHOD(HideMoveInstruction);
    MORVA_METHOD(DisplayAttackInstruction);
    MORVA_METHOD(HideAttackInstruction);
    MORVA_METHOD(DisplayHeavyAttackInstruction);
    MORVA_METHOD(DisplayCharacterChangeInstruction);
    MORVA_METHOD(HideCharacterChangeInstruction);
    MORVA_METHOD(DisplayEXAttackInstruction);
    MORVA_METHOD(CheckShouldDisplayEXInstruction);
    MORVA_METHOD(HideStatusUIForFirstQuest);
    MORVA_METHOD(CheckAndRecoveryPlayableHP);
    MORVA_METHOD(FightingBossRoutine);
    MORVA_METHOD(QuestStart);
    MORVA_METHOD(QuestFinish);
    MORVA_METHOD(QuestBlockStart);
    MORVA_METHOD(PlayableHasBeenChanged);
    MORVA_METHOD(PlayableHasBeenKilledTutorial);
    MORVA_METHOD(MoveStart);
    MORVA_METHOD(PlayerHasBeenFound);
    MORVA_METHOD(EnemyHasBeenKilled);
    MORVA_METHOD(AllEnemiesHasBeenKilled);
    MORVA_METHOD(BossHasBeenKilled);
    MORVA_METHOD(AttackButtonPressed);
    MORVA_METHOD(HeavyAttackButtonPressed);
    MORVA_METHOD(ExButtonPressed);
}

}  // namespace Vantor::Games::QuestBattle
