/*
 * Turns pad, button and flick input into moves, attacks and dashes of the one character the
 * playables manager puts in control. Awake subscribes to the manager's change event and to the
 * attack buttons, and PlayableHasChanged keeps the reference the commands depend on. Update writes
 * direction and speed to the character, while FixedUpdate does the moving and waits until a first
 * Update has tracked input. A flick the character refuses is stored with its time and tried again
 * by later updates until it expires.
 */
#include "game/battle/quest/PlayerController.h"

#include "game/battle/hud/AttackUI.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/hud/UIController.h"
#include "game/battle/hud/VirtualPad.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/AttackCoolTime.h"
#include "game/battle/quest/BombStock.h"
#include "game/battle/quest/CoolTime.h"
#include "game/battle/quest/ElementCompatibilityUI.h"
#include "game/battle/quest/FollowPlayable.h"
#include "game/battle/quest/InputController.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/StatusEffects.h"
#include "game/battle/quest/characters/AutoModeAI.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/GameConstant.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"

namespace Vantor::Games::QuestBattle {
namespace {
using MorvaEngine::Time;
using MorvaEngine::Vector3;
}  // namespace

PlayerController* PlayerController::get_Instance() {
    // The static root can still hold a controller whose object is destroyed; that one reads as
    // null.
    return managed::IsAlive(s_instance.Get()) ? s_instance.Get() : nullptr;
}

bool PlayerController::IsControllableOnQuest() const {
    QuestBattleController* controller = QuestBattleController::get_Instance();
    return controller != nullptr && controller->get_IsControllableOnQuest();
}

Managers::PlayablesManager* PlayerController::Manager() const {
    if (playablesManager) return playablesManager.Get();
    return Managers::PlayablesManager::get_Instance();
}

void PlayerController::Awake() {
    s_instance = this;
    Managers::PlayablesManager* manager = Manager();
    if (manager == nullptr) managed::ThrowNullReference();
    // Combined, not assigned, so other listeners of the manager's event stay subscribed.
    manager->OnPlayableChanged = managed::Combine(
        manager->OnPlayableChanged,
        managed::NewDelegate<Managers::PlayablesManager::PlayableEvent>(this, &PlayerController::PlayableHasChanged));
    UI::AttackUI* attack = uiController->AttackUI.Get();
    if (attack == nullptr) managed::ThrowNullReference();
    // One delegate serves all three buttons; the button number passed to it tells them apart.
    auto* heavy = managed::NewDelegate<UI::AttackUI::HeavyAttackHandler>(this, &PlayerController::HeavyAttack);
    attack->OnHeavyAttack1ButtonPressed = heavy;
    attack->OnHeavyAttack2ButtonPressed = heavy;
    attack->OnHeavyAttack3ButtonPressed = heavy;
    attack->OnEXButtonPressed = managed::NewDelegate<UI::AttackUI::ExHandler>(this, &PlayerController::ExtraAttack);
    inputController->VirtualPad->OnReleased =
        managed::NewDelegate<UI::VirtualPad::ReleasedHandler>(this, &PlayerController::VirtualPadHasBeenReleased);
    if (MorvaEngine::Camera* main = MorvaEngine::Camera::get_main()) {
        followPlayable = main->get_gameObject()->GetComponent<Cameras::FollowPlayable>();
    }
}

void PlayerController::Start() {
    beforeMousePos = MorvaEngine::Input::get_mousePosition();
    get_gameObject()->AddComponent<FlickChecker>();
    if (Managers::EffectManager* effects = Managers::EffectManager::get_Instance()) {
        effects->LoadPlayerTargetGuideController();
    }
}

void PlayerController::PlayableHasChanged(Characters::Playable* character) {
    if (character == nullptr) {
        playable = nullptr;
        return;
    }
    playable = character;
    ElementCompatibilityUI::get_InstanceChecked()->SetEffectParent(character->GetCharacterElementType());
}

// Drops the character here and in the manager, so both agree that nobody is controlled.
void PlayerController::PlayableIsDead() {
    playable = nullptr;
    if (Managers::PlayablesManager* manager = Manager()) manager->set_Playable(nullptr);
}

void PlayerController::Update() {
    if (!playable || !IsControllableOnQuest()) return;
    // Comes before the auto-mode branch, so a press cancels the EX wind-up in auto mode too.
    CheckEXCancel();
    // In auto mode the AI steers; only a reserved dash is retried.
    Characters::AutoModeAI* automatic = playable->get_AutoModeAI();
    if (automatic != nullptr && automatic->get_IsEnabled()) {
        CheckInputSpeedFlick();
        return;
    }
    TrackUserInput();
    playable->Rotate();
    // Opens the gate in FixedUpdate. The auto-mode branch returns before this line, so frames
    // steered by the AI do not open it.
    isRunnedUpdate = true;
}

void PlayerController::CheckEXCancel() {
    if (playable->IsExAttacking && MorvaEngine::Input::GetMouseButtonDown(0)) playable->CancelExPreAction();
}

void PlayerController::TrackUserInput() {
    if (!IsEnabled || !playable) return;
    Characters::Playable* p = playable.Get();
    // Cleared before the IsControllable check, so a character that refuses control keeps no
    // direction from the frame before.
    p->MovingDirection = Vector3{0, 0, 0};
    CheckInputSpeedFlick();
    if (!p->IsControllable) return;
    const Vector3 direction = inputController->VirtualPad->Direction;
    // Any direction other than zero gives the full MovingSpeed; the speed is not scaled by how far
    // the pad is pushed.
    if (direction.get_magnitude() != 0) {
        p->MovingDirection = direction;
        p->Speed = p->MovingSpeed;
    } else {
        p->MovingDirection = Vector3{0, 0, 0};
        p->Speed = 0;
    }
    if (inputController->IsAttacking && !p->IsInputLock) p->Attack(false, 0);
    UI::CharacterStatus* status = p->CharacterStatus.Get();
    // Confusion is applied last, to the finished direction: (1, 0, 0) becomes (-1, 0, 0), and
    // standing still stays standing still.
    if (status != nullptr && status->StateEffect && status->StateEffect->get_IsConfuseNow()) {
        p->MovingDirection = -p->MovingDirection;
    }
}

void PlayerController::FixedUpdate() {
    if (!isRunnedUpdate || !playable) return;
    QuestBattleController* controller = QuestBattleController::get_Instance();
    if (controller != nullptr && controller->IsFinishedQuest) return;
    // The step goes along the character's facing, not along MovingDirection, so it depends on the
    // Rotate call in Update.
    playable->Move(playable->get_transform()->get_forward());
}

void PlayerController::OnFlick(MorvaEngine::Vector2 flick) {
    if (!IsEnabled || !IsControllableOnQuest() || !playable) return;
    // The flick's y becomes the ground's z and both axes are negated: a flick of (3, 4) asks for a
    // dash along (-3, 0, -4).
    const Vector3 direction{-flick.x, 0, -flick.y};
    if (!playable->DashStart(direction)) {
        // Kept for a short while: the dash starts as soon as the character allows it.
        reserveFlickTime = Time::get_time();
        // One slot holds the reservation, so a newer refused flick replaces the older one.
        reserveFlickDir = direction;
    }
}

void PlayerController::CheckInputSpeedFlick() {
    if (!playable) return;
    // An empty reservation carries the time -9999, which makes its age at least 9999 seconds and
    // lets it read as long expired.
    if (Time::get_time() - reserveFlickTime >= ::Vantor::Common::GameConstant::ControlDashInputReserveCacheTime) return;
    // On a refusal the reservation is kept as it is, with its first time, so retries do not extend
    // its life.
    if (playable->DashStart(reserveFlickDir)) {
        reserveFlickDir = Vector3{0, 0, 0};
        reserveFlickTime = -9999.0f;
    }
}

// Starts heavy attack 1, 2 or 3 if its cool time allows. The attack's name is ignored, and any
// other number does nothing.
void PlayerController::HeavyAttack(System::String*, int32_t buttonNumber) {
    if (!playable || !playable->IsAbleToAttack || !playable->IsEnabled) return;
    Battle::CoolTime* coolTime = playable->CoolTime;
    if (coolTime == nullptr) managed::ThrowNullReference();
    Battle::AttackCoolTime* state = nullptr;
    switch (buttonNumber) {
        case 1:
            state = coolTime->get_HeavyAttackCT1();
            break;
        case 2:
            state = coolTime->get_HeavyAttackCT2();
            break;
        case 3:
            state = coolTime->get_HeavyAttackCT3();
            break;
        default:
            return;
    }
    // A button still charging does nothing and does not restart its cool time.
    if (state == nullptr || state->get_IsCharging()) return;
    // The cool time starts charging only if the character really began the attack, so a refused
    // one costs nothing.
    if (playable->HeavyAttack(buttonNumber)) coolTime->ChargeHeavyAttackByIndex(buttonNumber);
}

void PlayerController::ExtraAttack(UI::ChargeExButton*) {
    QuestBattleController* controller = QuestBattleController::get_Instance();
    // The EX lock is tested on the button's path alone; a direct call of ExRoutine does not look
    // at it.
    if (controller != nullptr && controller->get_IsExLock()) return;
    ExRoutine();
}

bool PlayerController::ExRoutine() {
    if (!playable || !playable->IsAbleToAttack || !playable->IsEnabled) return false;
    Managers::PlayablesManager* manager = Manager();
    Battle::BombStock* stock = manager != nullptr ? manager->get_BombStock() : nullptr;
    if (stock == nullptr) managed::ThrowNullReference();
    // The stock is checked first and paid last, so an EX the character refuses to start uses no
    // unit.
    if (!stock->CheckEnough(1)) return false;
    if (!playable->StartExAttack()) return false;
    stock->UseStock(1);
    return true;
}

}  // namespace Vantor::Games::QuestBattle

MORVA_BIND(Vantor::Games::QuestBattle::PlayerController) {
    MORVA_FIELD(IsEnabled);
    MORVA_FIELD(playablesManager);
    MORVA_FIELD(uiController);
    MORVA_FIELD(inputController);
    MORVA_FIELD(playable, managed::FieldAttr::Private);
    MORVA_FIELD(followPlayable, managed::FieldAttr::Private);
    MORVA_FIELD(beforeMousePos, managed::FieldAttr::Private);
    MORVA_FIELD(isRunnedUpdate, managed::FieldAttr::Private);
    MORVA_FIELD(reserveFlickTime, managed::FieldAttr::Private);
    MORVA_FIELD(reserveFlickDir, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(FixedUpdate);
    MORVA_METHOD(PlayableHasChanged);
    MORVA_METHOD(PlayableIsDead);
    MORVA_METHOD(HeavyAttack);
    MORVA_METHOD(ExtraAttack);
    MORVA_METHOD(OnFlick);
    MORVA_METHOD(VirtualPadHasBeenReleased);
    MORVA_METHOD(CheckEXCancel);
    MORVA_METHOD(CheckInputSpeedFlick);
    MORVA_METHOD(TrackUserInput);
    MORVA_METHOD(ExRoutine);
}
