/*
 * Runs a player-side character in a quest battle, from building its attacks and status out of
 * master data to moving, dashing, attacking, taking damage, healing and reviving. Update,
 * LateUpdate and FixedUpdate drive it, while input or AI code calls in through methods such as
 * DashStart, NormalAttack, HeavyAttack and StartExAttack. These steer one another through shared
 * flags (IsEnabled, IsAbleToAttack, IsAttackActionState, IsDoingDash, IsStunned, IsExAttacking)
 * and through currentAttack, which the hit check, healing and auto-turning read. Attacks have to
 * be registered before the status is built, and whatever starts an action has to be matched by the
 * step that gives the flags back.
 */
#include "game/battle/quest/characters/Playable.h"

#include <cmath>
#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "game/battle/common/MotionSetting.h"
#include "game/battle/hud/BattleNotices.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/hud/ComboUI.h"
#include "game/battle/hud/DamageNumbers.h"
#include "game/battle/hud/StatusGauges.h"
#include "game/battle/hud/UIController.h"
#include "game/battle/managers/BoxManager.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/managers/EnemiesManager.h"
#include "game/battle/managers/GameManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/AttackSoundManager.h"
#include "game/battle/quest/BattleEffects.h"
#include "game/battle/quest/BulletControl.h"
#include "game/battle/quest/CoolTime.h"
#include "game/battle/quest/ElementCompatibilityUI.h"
#include "game/battle/quest/FollowPlayable.h"
#include "game/battle/quest/GameCalculation.h"
#include "game/battle/quest/MapBox.h"
#include "game/battle/quest/PlayerController.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/QuestMapComponents.h"
#include "game/battle/quest/QuestRecords.h"
#include "game/battle/quest/SoulTreeEnhancement.h"
#include "game/battle/quest/StatusEffects.h"
#include "game/battle/quest/characters/AstarAI.h"
#include "game/battle/quest/characters/AutoModeAI.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/common/GameConstant.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SoundManager.h"
#include "game/common/TutorialManager.h"
#include "game/masterdata/records/MAttackCollision.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MCharacterAttack.h"
#include "game/model/AttackBehaviorModel.h"
#include "game/model/CharacterElementType.h"
#include "game/model/CharacterModel.h"
#include "game/model/CharacterSkillModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/NumberParse.h"
#include "platform/managed/corlib/Regex.h"
#include "platform/managed/corlib/StringBuilder.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/SkinnedMeshRenderer.h"

namespace Vantor::Games::QuestBattle::Characters {
namespace {
using MorvaEngine::Time;
using MorvaEngine::Vector3;
using Vantor::Common::GameConstant;
using Vantor::Model::Orvels::AttackRangeType;
using Vantor::Model::Orvels::MAttackCollision;
using Vantor::Model::Orvels::MCharacter;
using Vantor::Model::Orvels::MCharacterAttack;
using Vantor::Model::Orvels::ShapeType;
using ButtonType = Battle::AttackButtonType;

System::String* PlayableText(const std::string& text) { return System::String::New(text); }
// Gives an empty text for a null object or an unnamed one, so the log lines built from it need no
// check.
std::string PlayableName(MorvaEngine::Object* object) {
    System::String* name = object == nullptr ? nullptr : object->get_name();
    return name == nullptr ? std::string() : name->ToUTF8();
}
// Goes through the managed StringBuilder, so the number is written as managed code writes it and
// not as std::to_string would, with its six decimals.
System::String* PlayableFloat(float value) {
    auto* text = managed::New<System::Text::StringBuilder>();
    text->Append(value);
    return text->ToString();
}
// Compares exactly, without a tolerance: a speed of 0.0001 still counts as moving. That suits
// vectors that were set to zero outright.
bool IsZeroVelocity(Vector3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }

// May be null, which is why callers test the result before recording anything.
Menus::Quest::QuestRecords* Records() { return Menus::Quest::QuestRecords::get_Instance(); }

// The skills of a character as the soul-tree set-up takes them.
System::Collections::Generic::List<Vantor::Model::CharacterSkillModel*>* SkillList(
    managed::Array<Vantor::Model::CharacterSkillModel*>* skills) {
    // A fresh list, so the model's own array is left alone; a null array gives an empty list, not
    // null.
    auto* list = managed::New<System::Collections::Generic::List<Vantor::Model::CharacterSkillModel*>>();
    for (int32_t i = 0; skills != nullptr && i < skills->Length(); ++i) list->Add((*skills)[i]);
    return list;
}

// The text form of a snapshot value, as the resume reads every entry.
bool ValueText(System::Object* value, std::u16string& out) {
    // On failure the output text is left as it was, so callers must look at the result before
    // using it.
    if (value == nullptr) return false;
    System::String* text = value->ToString();
    if (text == nullptr) return false;
    out = std::u16string(text->View());
    return true;
}
// The HUD's auto-mode button; off without a HUD.
bool HudAutoModeOn() {
    UI::UIController* hud = UI::UIController::get_Instance();
    if (hud == nullptr || !hud->OptionsUI || !hud->OptionsUI->AutoModeButton) return false;
    return hud->OptionsUI->AutoModeButton->get_IsAutoMode();
}
}  // namespace

// A regular expression with two alternatives, matched by CharacterUniqueStatusSet anywhere in a
// character's identity id.
Playable::Playable() { charaIdsMultiDash = MORVA_LITERAL("TEB|NOQ"); }

void Playable::Awake() {
    isPlayableSide = true;
    animator = GetComponent<MorvaEngine::Animator>();
    ai = GetComponent<PlayableAI>();
    autoModeAI = GetComponent<AutoModeAI>();
}

// Looks the component up again while the cached reference is empty, which covers one added after
// Awake.
AutoModeAI* Playable::get_AutoModeAI() {
    if (!autoModeAI) autoModeAI = GetComponent<AutoModeAI>();
    return autoModeAI.Get();
}

// The position of a name in the table is its enum value, so the two orders must stay the same. The
// comparison is case-sensitive; null and unknown names give Normal.
Characters::DashType Playable::ParseDashType(System::String* text) {
    static constexpr const char* kNames[] = {"Normal", "Skelto", "Halvin", "Mordel", "CommonDash"};
    if (text == nullptr) return Characters::DashType::Normal;
    const std::string name = text->ToUTF8();
    for (int32_t i = 0; i < 5; ++i)
        if (name == kNames[i]) return static_cast<Characters::DashType>(i);
    return Characters::DashType::Normal;
}

// The common set-up comes first, as the steps below work on the cool time, status and animator.
// Most of them are guarded, so a character without one of these still starts.
void Playable::Start() {
    BaseCommonSetup();
    if (CoolTime != nullptr && CharacterStatus && CharacterStatus->StEnhance)
        CoolTime->ChangeCoolTimeLength(CharacterStatus->StEnhance->get_CoolTimeLengthRate());
    if (CharacterStatus) CharacterStatus->IsPlayableCharacterModel = true;
    currentAttack.Name = System::String::Empty();
    if (auto* body = GetComponent<MorvaEngine::Rigidbody>()) {
        using C = MorvaEngine::RigidbodyConstraints;
        // Leaves the body free to slide on the ground and to turn about the vertical axis; without
        // these locks a collision could lift it or tip it over.
        body->set_constraints(
            static_cast<C>(int32_t(C::FreezePositionY) | int32_t(C::FreezeRotationX) | int32_t(C::FreezeRotationZ)));
    }
    SetAvailableMotions();
    beforePosition = get_transform()->get_position();
    // Taken now so that the first Update does not mistake the starting state for a state change.
    if (animator) prevStateHash = get_CurrentBaseState().get_nameHash();
    // Built once from master data and kept as a template, which DashStart copies into
    // currentAttack when dash charging is switched on. A missing row is logged and leaves the
    // template unfilled.
    if (MAttackCollision* row = MAttackCollision::LoadFromPK(DashChargeAttackCollisionId)) {
        dashChargeAttack.Set(this, CharacterStatus.Get(), row, 1.0f, 0);
        dashChargeAttack.KnockBackType = Battle::KnockBackType::Strong;
        dashChargeAttack.KnockBackWeight = 3.0f;
        dashChargeAttack.IsCanChase = true;
        dashChargeAttack.AttackButtonType = ButtonType::Normal;
        dashChargeAttack.EffectType = Battle::AttackEffectType::Punch;
    } else {
        Debug::LogError(PlayableText("No attack collision " + std::to_string(DashChargeAttackCollisionId) +
                                     " for the dash charge attack. " + PlayableName(this)));
    }
    CharacterUniqueStatusSet();
}

// Raises the number of chained dashes when all conditions hold: a limit above 1, an identity id
// that matches the pattern, a rarity of at least 5 and a level of at least 100. Rarity 5 at level
// 99 does not qualify, and chainDashAbleNum then keeps its value.
void Playable::CharacterUniqueStatusSet() {
    const int32_t most = GameConstant::PlayerChainDashMaxNum;
    if (most <= 1 || CharacterModel == nullptr) return;
    System::String* identity = CharacterModel->get_CharaIdentityId();
    if (identity == nullptr || charaIdsMultiDash == nullptr) return;
    if (!managed::corlib::Regex::IsMatch(identity->View(), charaIdsMultiDash->View())) return;
    if (CharacterModel->get_Rarity() > 4 && CharacterModel->get_Level() >= 100) chainDashAbleNum = most;
}

// Needs the character model and throws without one. RegisterAllAttacks has to run first, because
// HasEx is decided by whether allExAttacks holds anything.
void Playable::SetCharacterStatus(int32_t index) {
    auto* status = managed::New<UI::CharacterStatus>();
    Vantor::Model::CharacterModel* model = CharacterModel;
    if (model == nullptr) managed::ThrowNullReference();
    MCharacter* master = model->get_Master();
    status->IsPlayerSide = true;
    status->CharaType = Battle::CharacterType::Player;
    status->Name = model->get_Name();
    status->Index = index;
    status->CharaModel = model;
    status->set_Level(model->get_Level());
    status->set_EXMax(master != nullptr ? master->get_MaxExGauge() : 0);
    status->set_EX(0);
    status->set_EXPMax(model->get_Exp());
    status->set_EXP(model->get_Exp());
    status->HasEx = allExAttacks->Count() > 0;
    status->set_CharacterElementType(static_cast<Vantor::Common::CharacterElementType>(model->get_CharacterElement()));
    status->set_HPMax(model->get_CorrectionHp());
    status->set_HP(model->get_CorrectionHp());
    status->Defence = model->get_CorrectionDef();
    status->Attack = model->get_CorrectionAtk();
    status->Sp = model->get_CorrectionSp();
    // Both skill lists go into the same enhancement object; the flag tells them apart, true for
    // the unlocked skills and false for the activated ones.
    status->StEnhance->Setup(SkillList(model->get_UnlockedSkills()), true);
    status->StEnhance->Setup(SkillList(model->get_ActivatedSkills()), false);
    CharacterStatus = status;
    // Comes after the status is stored, since the gauge is created for CharacterStatus and is
    // skipped without it.
    if (IsFriend) CreateFriendGaugeUI();
}

void Playable::CreateFriendGaugeUI() {
    // The friend's gauge goes into the HUD's gauge container, hidden until it is hit.
    UI::UIController* hud = UI::UIController::get_Instance();
    if (hud == nullptr || !CharacterStatus) return;
    friendGaugeUI = UI::GaugeUI::CreateGaugeUI(MORVA_LITERAL("QuestBattle/UI/FriendGaugeUI"),
                                               hud->get_BaseGaugeContainer(), get_transform(), CharacterStatus.Get());
    friendGaugeUI->set_IsVisible(false);
}

// Loads the rows of all five attack groups with one query and their hit areas with a second, then
// joins the two by id and deals the rows out by group. This keeps the number of queries at two,
// however many attacks the character has.
void Playable::RegisterAllAttacks() {
    MCharacter* master = CharacterModel != nullptr ? CharacterModel->get_Master() : nullptr;
    if (master == nullptr) managed::ThrowNullReference();
    // The order here fixes what each index means below: 0 normal, 1 to 3 heavy, 4 Ex. A group id
    // that is not set counts as 0.
    const int32_t groups[5] = {
        master->get_MCharacterAttackGroupIdNormal().GetValueOrDefault(),
        master->get_MCharacterAttackGroupIdHeavy1().GetValueOrDefault(),
        master->get_MCharacterAttackGroupIdHeavy2().GetValueOrDefault(),
        master->get_MCharacterAttackGroupIdHeavy3().GetValueOrDefault(),
        master->get_MCharacterAttackGroupIdEx().GetValueOrDefault(),
    };
    auto* groupIds = managed::New<System::Collections::Generic::List<int32_t>>();
    for (int32_t id : groups) groupIds->Add(id);
    AttackRowList* rows = MCharacterAttack::LoadFromGroupIds(groupIds);
    auto* collisionIds = managed::New<System::Collections::Generic::List<int32_t>>();
    for (int32_t i = 0; i < rows->Count(); ++i) collisionIds->Add((*rows)[i]->get_MAttackCollisionId());
    auto* collisions = MAttackCollision::LoadFromIds(collisionIds);
    for (int32_t i = 0; i < rows->Count(); ++i) {
        MCharacterAttack* row = (*rows)[i];
        MAttackCollision* found = nullptr;
        // Stops at the first hit area with the wanted id, so a second one with the same id would
        // be ignored.
        for (int32_t k = 0; k < collisions->Count() && found == nullptr; ++k)
            if ((*collisions)[k]->get_Id() == row->get_MAttackCollisionId()) found = (*collisions)[k];
        row->set_Collision(found);
    }
    AttackRowList* lists[5];
    for (auto*& list : lists) list = managed::New<AttackRowList>();
    // There is no early exit: if two buttons share a group id, the row goes into both lists and is
    // registered for both.
    for (int32_t i = 0; i < rows->Count(); ++i)
        for (int32_t k = 0; k < 5; ++k)
            if ((*rows)[i]->get_GroupId() == groups[k]) lists[k]->Add((*rows)[i]);
    RegisterAttack(lists[0], System::String::Empty(), allNormalAttacks.Get(), ButtonType::Normal, master);
    // The three heavy groups share one list, so their order matters: HeavyAttack(2) takes index 1,
    // which is Sp2 as long as each group contributes one row.
    RegisterAttack(lists[1], MORVA_LITERAL("Sp1"), allHeavyAttacks.Get(), ButtonType::SP1, master);
    RegisterAttack(lists[2], MORVA_LITERAL("Sp2"), allHeavyAttacks.Get(), ButtonType::SP2, master);
    RegisterAttack(lists[3], MORVA_LITERAL("Sp3"), allHeavyAttacks.Get(), ButtonType::SP3, master);
    RegisterAttack(lists[4], MORVA_LITERAL("Skill"), allExAttacks.Get(), ButtonType::Ex, master);
}

// Builds one Attack per row from four sources: the behaviour gives multiplier, knock-back and
// healing, the hit area gives the shape, the model gives power and critical, and the master gives
// status effect, cool time and icon by button.
void Playable::RegisterAttack(AttackRowList* rows, System::String* name, AttackList* target, ButtonType buttonType,
                              MCharacter* master) {
    Vantor::Model::CharacterModel* model = CharacterModel;
    for (int32_t i = 0; i < rows->Count(); ++i) {
        MCharacterAttack* row = (*rows)[i];
        Vantor::Model::AttackBehaviorModel* behavior = row->get_Behavior();
        // Attached by RegisterAllAttacks (no query here); the master gives every attack row its hit area.
        MAttackCollision* collision = row->get_Collision();
        Battle::Attack attack{};
        attack.AttackButtonType = buttonType;
        attack.KnockBackWeight = behavior->get_Weight();
        attack.IsCanChase = behavior->get_CanChase();
        // The name is also the animator state that Attack() fades to. Normal attacks have none
        // passed in and are numbered from 1, so the third row plays "Attack3".
        attack.Name = System::String::IsNullOrEmpty(name) ? PlayableText("Attack" + std::to_string(i + 1)) : name;
        attack.CollisionId = collision->get_Id();
        attack.RangeType = collision->get_AttackRangeType();
        // Projectile sizes and melee shapes are filled in one or the other. CheckCollisionRoutine
        // later handles the Fighting range type alone, so a projectile's hits do not come from
        // there.
        if (attack.RangeType == AttackRangeType::Projectile) {
            if (auto* projectile = collision->get_Projectile()) {
                attack.ProjectileWidth = projectile->get_Width();
                attack.ProjectileLength = projectile->get_Length();
                attack.ProjectileSpeed = projectile->get_Speed();
                attack.ProjectileLifetime = projectile->get_Time();
                attack.ProjectileImpactRadius = projectile->get_ImpactRadius();
                attack.ProjectileType = projectile->get_ImpactType();
            }
            attack.ProjectileHeight = 1.0f;
        } else if (auto* fighting = collision->get_Fighting()) {
            attack.ShapeType = fighting->get_ShapeType();
            attack.ShapeAngle = float(fighting->get_Angle());
            attack.ShapeRadius = fighting->get_Radius();
            attack.ShapeLength = fighting->get_Length();
            attack.ShapeWidth = fighting->get_Width();
            attack.ShapeDistance = fighting->get_Distance();
        }
        attack.KnockBackType = static_cast<Battle::KnockBackType>(behavior->get_DoDown());
        attack.Attacker = this;
        attack.OwnerType = Battle::CharacterType::Player;
        attack.Magnification = behavior->get_Magnification();
        // Critical and power are read now, at registration; a later change to the model does not
        // reach attacks that are already in the list.
        attack.Critical = model->get_CorrectionCrt();
        attack.HealType = behavior->get_HealType();
        attack.HealValue = behavior->get_HealValue();
        attack.Power = model->get_CorrectionAtk();
        switch (buttonType) {
            case ButtonType::Normal:
                attack.SetBadStatus(master->get_NormalAtkStateEffect(),
                                    master->get_NormalAtkStateEffectProbability().GetValueOrDefault(),
                                    master->get_NormalAtkStateEffectTime().GetValueOrDefault());
                attack.SetEffectType(master->get_NormalAtkIcon());
                break;
            case ButtonType::SP1:
                attack.SetBadStatus(master->get_HeavyAtkStatusEffect1(),
                                    master->get_HeavyAtkStatusEffect1Probability().GetValueOrDefault(),
                                    master->get_HeavyAtkStatusEffect1Time().GetValueOrDefault());
                // Scales the master value by 0.001, so 8000 becomes 8.0; an unset cool time
                // becomes 0. The other two heavy buttons do the same.
                attack.HeavyAttackCT = float(master->get_HeavyAtkCt1().GetValueOrDefault()) * 0.001f;
                attack.SetEffectType(master->get_HeavyAtkIcon1());
                break;
            case ButtonType::SP2:
                attack.SetBadStatus(master->get_HeavyAtkStatusEffect2(),
                                    master->get_HeavyAtkStatusEffect2Probability().GetValueOrDefault(),
                                    master->get_HeavyAtkStatusEffect2Time().GetValueOrDefault());
                attack.HeavyAttackCT = float(master->get_HeavyAtkCt2().GetValueOrDefault()) * 0.001f;
                attack.SetEffectType(master->get_HeavyAtkIcon2());
                break;
            case ButtonType::SP3:
                attack.SetBadStatus(master->get_HeavyAtkStatusEffect3(),
                                    master->get_HeavyAtkStatusEffect3Probability().GetValueOrDefault(),
                                    master->get_HeavyAtkStatusEffect3Time().GetValueOrDefault());
                attack.HeavyAttackCT = float(master->get_HeavyAtkCt3().GetValueOrDefault()) * 0.001f;
                attack.SetEffectType(master->get_HeavyAtkIcon3());
                break;
            case ButtonType::Ex:
                // The Ex attack gets a status effect but neither a cool time nor an icon from
                // here.
                attack.SetBadStatus(master->get_ExAtkStatusEffect(),
                                    master->get_ExAtkStatusEffectProbability().GetValueOrDefault(),
                                    master->get_ExAtkStatusEffectTime().GetValueOrDefault());
                break;
        }
        // A behaviour whose buff time is 0 or less carries no buff, and the attack's buff data
        // stay at their defaults.
        if (behavior->get_BuffTimeVal() > 0) attack.SetBuffParam(behavior);
        target->Add(attack);
    }
}

// Feeds the HUD's attack buttons. A friend has no buttons there, so it must not overwrite those of
// the player's character.
void Playable::SetAvailableMotions() {
    if (IsFriend) return;
    UI::UIController* hud = UI::UIController::get_Instance();
    if (hud == nullptr || !CharacterStatus) return;
    hud->SetExAttackAndSpecialAttackCoolTime(CoolTime, CharacterStatus->HasEx, CharacterStatus.Get());
}

// Brings a character that has just been switched to into a clean state: HUD cool times, any attack
// input still open, lasting effects, and the auto mode, which follows the HUD button and not what
// this character had before.
void Playable::CharacterHasChanged() {
    SetAvailableMotions();
    OnFinishedInput(nullptr);
    EraseKeepableFxs();
    if (AutoModeAI* automatic = get_AutoModeAI()) automatic->set_IsEnabled(HudAutoModeOn());
}

void Playable::PlayAnimation(System::String* state, float transition) {
    if (animator) animator->CrossFade(state, transition);
}

// Read from the master, not from the status, so it works before SetCharacterStatus has run. It
// throws when there is no model or master.
Vantor::Common::CharacterElementType Playable::GetCharacterElementType() {
    MCharacter* master = CharacterModel != nullptr ? CharacterModel->get_Master() : nullptr;
    if (master == nullptr) managed::ThrowNullReference();
    return static_cast<Vantor::Common::CharacterElementType>(master->get_CharacterElement());
}

// ---- Frame, late and fixed steps.

namespace {

// Used to tell whether the Ex view has handed the picture back to the main camera; no main camera
// counts as disabled.
bool MainCameraEnabled() {
    MorvaEngine::Camera* camera = MorvaEngine::Camera::get_main();
    return camera != nullptr && camera->get_enabled();
}
}  // namespace

void Playable::Update() {
    // Done every frame so that the physics does not leave a motionless body asleep.
    if (auto* body = GetComponent<MorvaEngine::Rigidbody>()) body->WakeUp();
    // Both nearest targets are refreshed before anything else in the frame;
    // AutoAttackTuraningTarget uses these stored results and does no search of its own.
    closestEnemy = Managers::EnemiesManager::GetClosestEnemy(get_transform()->get_position());
    closestBoxObject = Managers::BoxManager::GetClosestBox(get_transform()->get_position());
    BodyFlashColorRoutine();
    InvincibleRoutine();
    CheckCollisionRoutine();
    if (animator) {
        const int32_t hash = get_CurrentBaseState().get_nameHash();
        const bool inTransition = get_IsInTransitionCurrentAnimator();
        // An attack clip that went back to Idle without its finished-input event.
        if (!inTransition && hash == stateIdle && IsAttackActionState && hash != prevStateHash)
            OnFinishedInput(nullptr);
        // Stored after the comparison above, so that check sees a change on the first frame in a
        // new state and not again while the state lasts.
        prevStateHash = hash;
        // Ends a cut-in once the animator rests in Idle and the main camera is back. Waiting for
        // both keeps the player from steering while the other view is still shown.
        if (!inTransition && hash == stateIdle && IsInCutout && MainCameraEnabled()) {
            if (PlayerController* player = PlayerController::get_Instance()) player->IsEnabled = true;
            IsInCutout = false;
            IsEnabled = true;
        }
    }
    if (IsDoingDash) {
        DashRoutine();
    } else {
        if (MeshRenderer) EmergeMeshRenderer();
        BackFromEvade();
        // Cleared on each frame without a dash, so the count covers dashes that were started out
        // of a running dash; a pause starts it over.
        chainDashNum = 0;
    }
    if (IsStunned) StunnedRoutine();
    Transform* self = get_transform();
    const Vector3 position = self->get_position();
    // Records the way covered on the ground while the character is enabled.
    if (IsEnabled) {
        if (auto* records = Records())
            records->Movement(Vector3{position.x - beforePosition.x, 0, position.z - beforePosition.z});
    }
    // Updated even when nothing was recorded; otherwise the way covered while disabled would be
    // counted in one jump after re-enabling.
    beforePosition = position;
    UI::StateEffectSingle* effect = CharacterStatus ? CharacterStatus->StateEffect.Get() : nullptr;
    // A freezing status restarts the damage action on each frame at the same point of the clip,
    // which holds the pose and sets the stun time back to 0. The stun therefore runs its full
    // length once the status has gone.
    if (effect != nullptr && effect->get_IsAnimFreezeType() && !IsDead) {
        if (auto* body = GetComponent<MorvaEngine::Rigidbody>()) body->set_velocity(Vector3{});
        ShiftToDamageAction(0.2f);
    }
    BaseUpdate(1);
    // Opens FixedUpdate, which may be called before the first Update and would otherwise work on a
    // character that is not fully set up.
    isCompleteStart = true;
}

void Playable::LateUpdate() {
    // A fallback for a skill clip that reached Idle without raising its end event: it does by hand
    // what the event would have started. OnExFinished clears IsExAttacking, so this does not run
    // again on the next frame. Without it the Ex lock and the stopped enemies would stay.
    if (!IsExAttacking || !animator) return;
    if (get_IsInTransitionCurrentAnimator() || get_CurrentBaseState().get_nameHash() != stateIdle) return;
    Debug::LogError(MORVA_LITERAL("必殺技(Skill)アニメーションに OnExFinished() イベントがありません。"));
    if (OnExAnimationFinished != nullptr) OnExAnimationFinished->Invoke();
    OnFinishedInput(nullptr);
    OnExFinished();
}

void Playable::FixedUpdate() {
    if (!isCompleteStart) return;
    if (GameConstant::IsDashChargeAttack) {
        // Emitted half a unit above the character's position on each fixed step while dash
        // charging is switched on.
        if (auto* effects = Managers::EffectManager::get_Instance())
            effects->EmitWindStorm(get_transform()->get_position() + Vector3{0, 0.5f, 0});
    }
    BaseFixedUpdate();
}

// ---- Movement, turning and dash.

void Playable::Move(Vector3 direction) {
    auto* body = GetComponent<MorvaEngine::Rigidbody>();
    // Starts from a standstill; the velocity is set again further down, unless the camera
    // constraint takes over the movement.
    if (body != nullptr) body->set_velocity(Vector3{});
    // velocityMove still holds the value of the last step here, while Speed is already the new
    // one. Comparing the two gives the moments of starting and stopping, so these checks must stay
    // above the assignment below.
    if (IsZeroVelocity(velocityMove) && Speed != 0 && OnStartMoving != nullptr) OnStartMoving->Invoke();
    if (!IsZeroVelocity(velocityMove) && Speed == 0 && OnStopMoving != nullptr) OnStopMoving->Invoke();
    if (IsDoingDash && IsDashMoving) {
        // A dash follows the facing that DashStart set and ignores the direction passed in, so it
        // cannot be steered.
        velocityMove = get_transform()->get_forward() * GameConstant::DashMoveSpeed;
    } else if (!IsAttackActionState && animator &&
               (get_NextBaseState().get_nameHash() == stateRun || get_CurrentBaseState().get_nameHash() == stateRun)) {
        // The next state counts as well as the current one, so movement begins during the blend
        // into Run. The status rate slows or speeds the walk: a Speed of 5 with a rate of 0.8 and
        // a constant of 1 gives 4.
        const float rate = CharacterStatus ? CharacterStatus->GetAnimationSpeedRate() : 1.0f;
        velocityMove = direction * (Speed * rate * GameConstant::PlayerWalkSpeedRate);
    }
    // Under the player's control the camera constraint keeps the character in view.
    PlayerController* player = PlayerController::get_Instance();
    const bool constrained = IsEnabled && !IsInCutout && !IsStunned && player != nullptr && player->IsEnabled;
    if (body != nullptr) {
        if (constrained) {
            // In this case the velocity goes to the constraint with the transform, and the body's
            // own velocity stays at zero; setting both would apply the movement twice.
            Utils::CharacterInsideCamera::ConstraintInsideCamera(get_transform(), velocityMove);
        } else {
            // While stunned the character slides with the knock-back instead of its own movement.
            body->set_velocity(IsStunned ? velocityKnockback : velocityMove);
        }
        // Keeps collisions from spinning the character; its facing is set by LookAtPoint and
        // set_forward alone in this class.
        body->set_angularVelocity(Vector3{});
        body->set_freezeRotation(true);
    }
    wasInTransition = animator ? get_IsInTransitionCurrentAnimator() : false;
    Transform* self = get_transform();
    const Vector3 position = self->get_position();
    // Puts the character back on ground level, as pushes and root positions can leave it slightly
    // above or below.
    if (position.y != 0) self->set_position(Vector3{position.x, 0, position.z});
    // Follows the input direction, not the velocity: the Run state has to begin first, because the
    // walking branch above waits for it.
    if (animator && CharacterStatus) SetAnimatorStateRunning(!IsZeroVelocity(MovingDirection));
}

void Playable::Rotate() {
    // An attack keeps the facing chosen at its start, so turning is refused until the attack
    // action is over.
    if (!IsEnabled || IsStunned || IsAttackActionState || IsZeroVelocity(MovingDirection)) return;
    LookAtPoint(get_transform()->get_position() + MovingDirection);
}

// Three cases are checked in turn. An attack may be cancelled by a dash in its cancel window, a
// running dash may be chained up to chainDashAbleNum (without limit when dash charging is on), and
// otherwise the character must be free to act. With chainDashAbleNum at 2, a second dash out of
// the first is accepted and a third is refused.
bool Playable::DashStart(Vector3 direction) {
    if (IsInputLock) return false;
    if (IsAttackActionState) {
        if (!IsCancelAbleTiming) return false;
    } else if (IsDoingDash) {
        if (!GameConstant::IsDashChargeAttack && chainDashNum >= chainDashAbleNum) return false;
    } else if (IsStunned || !IsAbleToAttack || !IsEnabled) {
        return false;
    }
    ++chainDashNum;
    UI::StateEffectSingle* effect = CharacterStatus ? CharacterStatus->StateEffect.Get() : nullptr;
    // Confusion reverses the dash; the turned direction also decides the facing below.
    if (effect != nullptr && effect->get_IsConfuseNow()) direction = direction * -1.0f;
    IsDoingDash = true;
    IsDashMoving = true;
    // Ends the hit state of an attack that this dash cancels. It has to come before the dash
    // charge switches the hit check on again further down.
    ClearAttackHitState();
    IsAbleToAttack = false;
    IsControllable = false;
    IsHeavyAttacking = false;
    IsExAttacking = false;
    // Set back for a chained dash as well, so each dash lasts its full time.
    dashTimeCount = 0;
    invincibleCount = GameConstant::DashMutekiTimeForQuest;
    if (OnStartDash != nullptr) OnStartDash->Invoke();
    // Unless the constant says to keep it, a dash breaks the normal combo, and the next normal
    // attack is the first one again.
    if (!GameConstant::IsAttacksNumberKeepOnDashCancel) normalAttackCurrentIndex = 0;
    currentAttack = Battle::Attack{};
    if (animator) animator->CrossFade(stateDash, 0.0f, -1);
    Debug::Log(System::String::Concat(MORVA_LITERAL("Dash "), direction.ToString()));
    const Vector3 flat{direction.x, 0, direction.z};
    // A zero vector has no direction to face, so without one the dash goes the way the character
    // already looks.
    if (!IsZeroVelocity(flat)) get_transform()->set_forward(flat);
    // These dash types replace the body with an effect; DashRoutine shows the mesh again when the
    // moving part ends.
    if (DashType != Characters::DashType::Normal) {
        if (MeshRenderer) HideMeshRenderer();
        if (auto* effects = Managers::EffectManager::get_Instance()) effects->EmitDashEffect(get_transform());
    }
    if (GameConstant::IsDashEvadeThrough || GameConstant::IsDashChargeAttack) ShiftToEvade();
    EraseKeepableFxs();
    if (auto* records = Records()) records->IncrementCountDash();
    if (GameConstant::IsDashChargeAttack) {
        // From here CheckCollisionRoutine treats the dash as an attack. The hit list is emptied so
        // that targets struck by an earlier attack or dash can be struck again.
        currentAttack = dashChargeAttack;
        IsAtkHitJudgeActive = true;
        hittedList->Clear();
    }
    return true;
}

// One timer passes three marks: the moving part ends after DashMovingTime, evasion after
// DashMutekiTimeForQuest, and the whole dash at DashTime. Between the first and last mark the
// character no longer moves forward but still cannot attack.
void Playable::DashRoutine() {
    dashTimeCount += Time::get_deltaTime();
    if (dashTimeCount > DashMovingTime) {
        IsDashMoving = false;
        ClearAttackHitState();
        if (MeshRenderer) EmergeMeshRenderer();
    }
    if (dashTimeCount > GameConstant::DashMutekiTimeForQuest) BackFromEvade();
    if (dashTimeCount >= DashTime) {
        IsDoingDash = false;
        IsDashMoving = false;
        // Gives back what DashStart took away. While the dash runs, Attack refuses on both
        // IsDoingDash and this flag.
        IsAbleToAttack = true;
        IsControllable = true;
        chainDashNum = 0;
        // The path was planned from the place before the dash, so the AI needs a new one.
        if (ai) ai->FindPathToTarget();
    }
}

// ---- Attacks.

bool Playable::NormalAttack() {
    if (IsInputLock) return false;
    return Attack(false, 0);
}

// Chooses and starts a normal or heavy attack. The checks come before any change, so a refused
// attack leaves currentAttack and the combo as they were. The index counts from 0 and is used for
// heavy attacks alone; normal ones follow the combo counter.
bool Playable::Attack(bool heavy, int32_t index) {
    if (IsDoingDash || !IsAbleToAttack) return false;
    if (animator && CheckCurrentBaseState(stateDamage)) return false;
    if (heavy) {
        if (index < 0 || index >= allHeavyAttacks->Count()) return false;
        currentAttack = (*allHeavyAttacks)[index];
        IsHeavyAttacking = true;
    } else {
        const int32_t count = allNormalAttacks->Count();
        if (count == 0) return false;
        if (normalAttackCurrentIndex < 0 || normalAttackCurrentIndex >= count) normalAttackCurrentIndex = 0;
        currentAttack = (*allNormalAttacks)[normalAttackCurrentIndex];
        // Moves on as soon as the attack begins and wraps round: with three normal attacks the
        // order is 0, 1, 2, 0. Damage sets it back to 0, as does a dash unless the constant keeps
        // it.
        normalAttackCurrentIndex = (normalAttackCurrentIndex + 1) % count;
    }
    IsAbleToAttack = false;
    didHitEnemy = false;
    IsCancelAbleTiming = false;
    // Healing and turning both read currentAttack, so they have to come after it was chosen: one
    // for the heal type, the other for the range type.
    Heal();
    AutoTurningOnAttack(MovingDirection);
    ClearAttackHitState();
    IsAttackActionState = true;
    if (animator) animator->CrossFade(currentAttack.Name, 0.05f);
    if (auto* records = Records()) records->UsePlayerAttack(currentAttack.AttackButtonType);
    return true;
}

// Numbers count from 1 as on the buttons, so 3 uses index 2. The camera moves in after Attack has
// accepted, so a refused press does not zoom.
bool Playable::HeavyAttack(int32_t number) {
    if (IsInputLock || number < 1 || number > allHeavyAttacks->Count()) return false;
    if (!Attack(true, number - 1)) return false;
    if (auto* camera = Cameras::FollowPlayable::get_Instance()) {
        camera->ZoomSpeed = 8.0f;
        camera->set_Zoom(Cameras::FollowPlayable::ZoomType::Close);  // resets itself 0.7 s later
    }
    return true;
}

// Decides the facing at the start of an attack in order of rank: confusion turns it at random,
// then the player's direction counts, and with no input the nearest target in range is faced. With
// none of these the facing stays.
void Playable::AutoTurningOnAttack(Vector3 direction) {
    UI::StateEffectSingle* effect = CharacterStatus ? CharacterStatus->StateEffect.Get() : nullptr;
    if (effect != nullptr && effect->get_IsConfuseNow()) {
        AttackConfuseRandomDirection();
        return;
    }
    if (!IsZeroVelocity(direction)) {
        LookAtPoint(get_transform()->get_position() + direction);
        return;
    }
    if (GameObject* target = AutoAttackTuraningTarget()) LookAtPoint(target->get_transform()->get_position());
}

// An enemy in range goes before a box, even if the box is closer. The longer reach of shots
// applies to enemies; boxes use 80 percent of the melee range for any attack, so a range of 5
// gives 4.
CharaBase::GameObject* Playable::AutoAttackTuraningTarget() {
    const Vector3 own = get_transform()->get_position();
    const float range = currentAttack.RangeType == AttackRangeType::Projectile ? GameConstant::AttackTurnRangeShoot
                                                                               : GameConstant::AttackTurnRangeFight;
    if (closestEnemy && Vector3::Distance(own, closestEnemy->get_transform()->get_position()) < range)
        return closestEnemy.Get();
    if (closestBoxObject && Vector3::Distance(own, closestBoxObject->get_transform()->get_position()) <
                                GameConstant::AttackTurnRangeFight * 0.8f)
        return closestBoxObject.Get();
    return nullptr;
}

// Starts the Ex attack and its cut-in: takes the lock, stops the enemies, changes camera, shader
// and lighting, and plays the skill. The way back has two parts: FinishExPreAction returns the
// camera at the end of the cut-in, and OnExFinished releases the lock, the enemies and the
// character at the end of the skill.
bool Playable::StartExAttack() {
    if (!IsEnabled || IsInputLock || IsExAttacking || !IsAbleToAttack) return false;
    if (allExAttacks->Count() == 0) return false;
    if (animator && CheckCurrentBaseState(stateSkill)) return false;
    QuestBattleController* controller = QuestBattleController::get_Instance();
    if (controller != nullptr && controller->get_IsExLock()) return false;
    // Taken right after the check, so that no other character can begin an Ex attack until
    // OnExFinished frees it.
    if (controller != nullptr) controller->SetLockForEx();
    Debug::LogWarning(PlayableText("プレイヤーの必殺技発動！" + PlayableName(this)));
    // The first registered Ex attack is the one used, whatever the list holds beyond it.
    currentAttack = (*allExAttacks)[0];
    if (GameConstant::IsPlayerExSkillAutoTurn) AutoTurningOnAttack(MovingDirection);
    // Keeps the animation and its events running while the character is out of the camera's view;
    // the end of the skill depends on those events.
    if (animator) animator->set_cullingMode(MorvaEngine::AnimatorCullingMode::AlwaysAnimate);
    if (Managers::PlayablesManager* players = Managers::PlayablesManager::get_Instance())
        SetCharacterShader(players->ToonShaderMovie.Get());
    SetRealTimeLightEnabled(false);
    IsInCutout = true;
    if (CharacterStatus) CharacterStatus->set_EX(0);
    ShiftToEvade();
    Managers::EnemiesManager::StopAllEnemies();
    auto* camera = Cameras::FollowPlayable::get_Instance();
    if (camera != nullptr) camera->IsEnabled = false;
    DisableMainCameraForEx();
    DisableMainCharaObj();
    skillInstance = ExCreateWithPositionControl();
    Transform* self = get_transform();
    // Puts the cut-in instance exactly where the character stands and faces, so the change between
    // the two shows no jump.
    if (skillInstance) {
        Transform* at = skillInstance->get_transform();
        at->set_position(self->get_position());
        at->set_rotation(self->get_rotation());
    }
    // StopCharacter may replace the animator by the one of the Ex model, so whatever concerns the
    // base animator, such as the culling mode, has to be done above this call.
    StopCharacter(MORVA_LITERAL("Skill"), 0);
    IsExAttacking = true;
    EraseKeepableFxs();
    if (OnExAnimationStart != nullptr) OnExAnimationStart->Invoke();
    if (auto* records = Records()) records->UsePlayerAttack(currentAttack.AttackButtonType);
    // Without a cut-in there is no pre-action end to wait for: the skill plays on in game time.
    if (!skillInstance) FinishExPreAction();
    return true;
}

void Playable::RestoreToonShader() {
    if (Managers::PlayablesManager* players = Managers::PlayablesManager::get_Instance())
        SetCharacterShader(players->ToonShader.Get());
}

// Skips the rest of the cut-in if the player has switched that option on and ExSkipWaitTime has
// passed. The time is measured on the real clock, so slowed or stopped game time does not lengthen
// the wait.
void Playable::CancelExPreAction() {
    if (!IsSkillCutInView) return;
    if (!Vantor::Common::PlayerPrefsManager::GetBool(
            MORVA_LITERAL(Vantor::Common::PlayerPrefsManager::PrefsOptionExCutInSkip), false))
        return;
    if (Time::get_realtimeSinceStartup() - exAttackStartTime < ExSkipWaitTime) return;
    if (exSkillPreActionFinishTime != 0 && animator) {
        const float length = get_CurrentBaseState().get_length();
        // Play takes the start point as a share of the clip, hence the division: a finish time of
        // 2 seconds in a clip of 5 seconds starts at 0.4. A clip without a length is left where it
        // is.
        if (length > 0) animator->Play(stateSkill, -1, exSkillPreActionFinishTime / length);
        Vantor::Common::SoundManager::get_Instance()->PlaySe(Vantor::Common::SeEvent::StopSkill, get_gameObject());
    }
    if (OnExAnimationFinished != nullptr) OnExAnimationFinished->Invoke();
}

// Called by an event in the skill clip; its argument is not used. The check lets an event that
// arrives outside a cut-in pass without effect. Shader, lighting and the Ex model are put right
// first, and then the part shared with the case without a cut-in follows.
void Playable::OnExPreActionFinished(MorvaEngine::AnimationEvent*) {
    if (!IsSkillCutInView) return;
    ExFinishWithPositionControl();
    RestoreToonShader();
    SetRealTimeLightEnabled(true);
    RecoveryExCharacterShader();
    if (skillInstance) {
        MorvaEngine::Object::Destroy(skillInstance.Get());
        skillInstance = nullptr;
    }
    FinishExPreAction();
}

// Runs at the end of a cut-in, or straight from StartExAttack when there is none. The buff starts
// here and not at the button press, so none of its time is lost to the cut-in. The skill itself
// goes on afterwards; IsExAttacking stays set.
void Playable::FinishExPreAction() {
    if (currentAttack.BuffInAtk != nullptr && CharacterStatus && CharacterStatus->Buff) {
        Debug::LogWarning(MORVA_LITERAL("必殺技演出終了時にBuffを実行します。"));
        CharacterStatus->Buff->BuffStart(currentAttack.BuffInAtk);
    }
    BackFromEvade();
    if (Managers::PlayablesManager* players = Managers::PlayablesManager::get_Instance())
        players->FocusCameraOnPlayable();
    // The camera is pointed at the character before it starts to follow again, so it does not
    // resume from the place it had before the cut-in.
    if (auto* camera = Cameras::FollowPlayable::get_Instance()) camera->IsEnabled = true;
    RecoveryMainCameraForEx();
    if (OnExAnimationFinished != nullptr) OnExAnimationFinished->Invoke();
}

// Ends the whole Ex attack, called by the clip's event or by LateUpdate as a fallback. It undoes
// what StartExAttack set up, and the tests in between also catch a cut-in that was never closed
// properly.
void Playable::OnExFinished() {
    IsInCutout = false;
    // currentAttack is still the Ex attack here, so a healing skill takes effect at its end.
    Heal();
    Map::FogOverride::FogShow();
    if (QuestBattleController* controller = QuestBattleController::get_Instance()) controller->SetUnlockForEx();
    IsExAttacking = false;
    // Normally OnExPreActionFinished has already destroyed the instance; this catches a clip that
    // never raised that event.
    if (skillInstance) {
        Debug::LogError(MORVA_LITERAL("skillInstance が破棄されていませんでした。"));
        MorvaEngine::Object::Destroy(skillInstance.Get());
        skillInstance = nullptr;
    }
    Managers::GameManager* game = Managers::GameManager::get_Instance();
    MorvaEngine::Camera* mainCamera = game != nullptr ? game->get_MainCamera() : nullptr;
    // A main camera that is still off means the cut-in's end was missed, so shader and camera are
    // restored here.
    if (mainCamera != nullptr && !mainCamera->get_enabled()) {
        Debug::LogError(MORVA_LITERAL("メインカメラが復旧されていませんでした。"));
        RestoreToonShader();
        RecoveryMainCameraForEx();
    }
    RecoveryMainCharaObj();
    UnstopCharacter();
    if (animator) {
        // The fade is given as a share of the current clip: 0.2 seconds of a 4 second clip is
        // 0.05. The length is read before the fade changes the state; without a length the plain
        // 0.2 is used.
        const float length = get_CurrentBaseState().get_length();
        animator->CrossFade(stateIdle, length > 0 ? 0.2f / length : 0.2f, -1);
    }
    // Goes back to the base animator after the fade, so the fade to Idle still reaches the
    // animator that played the skill.
    if (baseAnimator && animator.Get() != baseAnimator.Get()) animator = baseAnimator.Get();
    Managers::EnemiesManager::UnStopAllEnemies();
    // Comes after the switch back, because StartExAttack changed the culling mode on the animator
    // in use before the Ex model took over.
    if (animator) animator->set_cullingMode(MorvaEngine::AnimatorCullingMode::BasedOnRenderers);
}

// Takes away control, AI, attacks and movement, and then plays the given state. The stop holds
// even when the motion setting does not list the state; just the animation is left out. A dead
// character is not touched.
void Playable::StopCharacter(System::String* state, float transition) {
    if (IsDead) return;
    IsEnabled = false;
    if (ai) ai->IsActive = false;
    // A friend is not steered by the player, so stopping one must not switch off the player's
    // controls and HUD.
    if (!IsFriend) SetPlayerControl(false);
    IsAbleToAttack = false;
    MovingDirection = Vector3{};
    if (auto* body = GetComponent<MorvaEngine::Rigidbody>()) body->set_velocity(Vector3{});
    Speed = 0;
    bool known = false;
    if (_setting) {
        auto* names = _setting->get_StateNames();
        known = names != nullptr && names->Contains(state);
    }
    if (!known) return;
    // Chosen before the fade, so the skill plays on the separate Ex model when the character uses
    // one.
    if (state != nullptr && state->EqualsText(u"Skill") && IsExCharaShift && ex_CharaAnimator)
        animator = ex_CharaAnimator.Get();
    if (animator) animator->CrossFade(state, transition);
}

// The counterpart of StopCharacter. It does nothing for a dead character or once the quest is
// finished, so a late end of a skill cannot wake the character again. The AI follows the HUD's
// auto button as it stands now, not its state before the stop.
void Playable::UnstopCharacter() {
    if (IsDead) return;
    QuestBattleController* controller = QuestBattleController::get_Instance();
    if (controller != nullptr && controller->IsFinishedQuest) return;
    IsEnabled = true;
    if (ai) ai->IsActive = HudAutoModeOn();
    if (!IsFriend) SetPlayerControl(true);
    IsAbleToAttack = true;
}

// Switches input and HUD together, so the buttons do not look usable while input is off.
void Playable::SetPlayerControl(bool on) {
    if (PlayerController* player = PlayerController::get_Instance()) player->IsEnabled = on;
    if (UI::UIController* hud = UI::UIController::get_Instance()) hud->IsEnabled = on;
}

// Hangs the visible shot on a bullet object that carries the attack and does the flying. A null
// shot throws, while a bullet resource that cannot be loaded drops the shot quietly.
void Playable::SetShootingAttack(GameObject* shot, const Battle::Attack& attack) {
    if (shot == nullptr) managed::ThrowNullReference();
    auto* bullet = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL("Bullets/BulletBaseObj"));
    if (bullet == nullptr) return;
    Transform* at = bullet->get_transform();
    Transform* shotTransform = shot->get_transform();
    // The first child of the shot marks the muzzle; without a child the bullet keeps the position
    // it was loaded with.
    if (shotTransform->get_childCount() > 0) {
        Transform* muzzle = shotTransform->GetChild(0);
        at->set_position(muzzle->get_position());
        at->set_rotation(muzzle->get_rotation());
    }
    // Attached after the bullet has been placed; done earlier, moving the bullet would drag the
    // shot along with it.
    shotTransform->set_parent(at);
    auto* control = bullet->GetComponent<Battle::BulletControl>();
    // Uses the control component if the bullet already has one, so a second one is not added.
    if (control == nullptr) control = bullet->AddComponent<Battle::BulletControl>();
    control->SetUp(attack, false);
}

// ---- Damage, melee hits, healing, revival and the snapshot.

void Playable::PushEnhanceNotice(EnhanceData* data) {
    auto* notices = ::EnhanceInfosContainerUI::get_Instance();
    if (notices == nullptr || CharacterModel == nullptr) return;
    Vantor::Model::Orvels::MCharacter* master = CharacterModel->get_Master();
    if (master == nullptr) managed::ThrowNullReference();
    notices->PushEnhanceInfo(master->get_Id(), data);
}

// Handles one incoming hit in stages: reasons to ignore it, a chance to cancel it, the damage with
// its display and records, a chance to survive a deadly hit, and then either the stagger or death.
// The order counts, as each stage uses the HP left by the one before.
void Playable::GetDamage(Battle::Attack attack) {
    QuestBattleController* controller = QuestBattleController::get_Instance();
    if (controller == nullptr || !controller->get_IsControllableOnQuest()) return;
    auto* attacker = managed::As<CharaBase*>(attack.Attacker.Get());
    // The attacker must still exist and be alive, so a shot that lands after its shooter has died
    // does no damage.
    if (attacker == nullptr || !managed::IsAlive(attacker) || attacker->IsDead) return;
    if (get_IsEvadeLayer() || IsDead) return;
    if (animator && CheckCurrentBaseState(stateDead)) return;
    // invincibleCount is set by a dash and after a revival. Heavy and Ex attacks cannot be
    // interrupted, as hits during them are dropped altogether.
    if (invincibleCount > 0 || IsHeavyAttacking || IsExAttacking) return;
    if (!CharacterStatus) return;
    SoulTreeEnhancement* enhance = CharacterStatus->StEnhance.Get();
    Transform* self = get_transform();
    auto* effects = Managers::EffectManager::get_Instance();
    // The chance is asked for after the checks above, so it is not spent on a hit that would not
    // have counted. Ex attacks skip it and go through.
    if (!attack.get_IsExAttack() && enhance != nullptr && enhance->get_IsRcvDmgInvalidProb()) {
        // Shown at the head and carried with it, so a knock-back does not leave it behind.
        Transform* head = get_NodeHead();
        if (effects != nullptr) {
            if (GameObject* fx = effects->EmitFx_DamageInvalid(head->get_position()))
                fx->get_transform()->set_parent(head);
        }
        Debug::Log(MORVA_LITERAL("受けるダメージを無効化しました。UIに表示します（無効化）"));
        PushEnhanceNotice(enhance->GetRcvDmgInvalidProb());
        Vantor::Common::SoundManager::get_Instance()->PlaySe(Vantor::Common::SeEvent::PlaySePercentInvalid,
                                                             get_gameObject());
        return;
    }
    UI::StateEffectSingle* effect = CharacterStatus->StateEffect.Get();
    const Vector3 attackerPosition = attacker->get_transform()->get_position();
    // A frozen character keeps its pose and is not turned towards the attacker.
    if (effect == nullptr || !effect->get_IsAnimFreezeType()) LookAtPoint(attackerPosition);
    const auto attackerElement = attacker->GetCharacterElementType();
    const auto ownElement = GetCharacterElementType();
    Utils::DamageInfoDetail* detail =
        Utils::GameCalculation::GetCalculationCharacter(attack, CharacterStatus.Get(), attackerElement, ownElement);
    CharacterStatus->set_HP(CharacterStatus->get_HP() - detail->LastDamage);
    CreateDamageUI(detail);
    if (auto* elements = ElementCompatibilityUI::get_Instance())
        elements->EmitDamageEffect(int32_t(ownElement), int32_t(attackerElement));
    if (auto* sounds = AttackSoundManager::get_Instance()) sounds->PlayAttackSE(attack, get_gameObject());
    // Counts hits from the enemy side alone; damage with another owner type still lowers the HP
    // but stays out of this record.
    if (attack.OwnerType == Battle::CharacterType::Enemy) {
        if (auto* records = Records()) records->HitEnemyAttackToPlayer(detail->LastDamage, attack.IsBoss);
    }
    damageBodyColorIntensity = 1;
    if (auto* camera = Cameras::FollowPlayable::get_Instance())
        camera->SetShakeVector(MorvaEngine::Vector2{0.75f * GameConstant::CameraShakePlayerDamage, 0}, 0.25f);
    // The survival chance is asked for just when the hit would be deadly. With 30 HP and 50 damage
    // the HP goes below 1 and is put back to 1, and the hit then continues in the branch for
    // survivors, with stagger and status effect.
    if (CharacterStatus->get_HP() < 1 && enhance != nullptr && enhance->get_IsDyingSurvivalProb()) {
        CharacterStatus->set_HP(1);
        if (effects != nullptr) {
            if (GameObject* fx = effects->EmitFx_DyingSurvival(self->get_position()))
                fx->get_transform()->set_parent(self);
        }
        Vantor::Common::SoundManager::get_Instance()->PlaySe(Vantor::Common::SeEvent::PlaySePercentInfinite,
                                                             get_gameObject());
        PushEnhanceNotice(enhance->GetDyingSurvivalProb());
    }
    if (CharacterStatus->get_HP() > 0) {
        const bool changed = CharacterStatus->CheckChangeBadStatus(attack, self, get_NodeHead(), get_NodeSpine_01());
        if (changed && !IsFriend) {
            if (auto* records = Records()) records->ChangedBadStatus();
        }
        // A hit on a friend does not break the player's combo count.
        if (!IsFriend) {
            if (auto* hud = UI::UIController::get_Instance()) hud->ComboUI->ResetCombo();
        }
        // A character already in the damage clip is not knocked back or stunned anew, so a quick
        // series of hits costs HP but does not prolong the stun without end.
        if (!(animator && CheckCurrentBaseState(stateDamage))) {
            const Vector3 away = self->get_position() - attackerPosition;
            // Points from the attacker to this character. A boss pushes with a fixed 4, other
            // attackers with the weight of their attack.
            SetKnockBackVelocity(Vector3::Normalize(away), attack.IsBoss ? 4.0f : attack.KnockBackWeight);
            ShiftToDamageAction(0);
        }
        return;
    }
    auto* tutorial = Vantor::Managers::TutorialManager::get_Instance();
    // In the tutorial the character is not marked dead and its collider stays on, but OnDead is
    // still raised below.
    if (tutorial == nullptr || !tutorial->get_IsTutorial()) {
        // Must come before IsDead is set, because StopCharacter returns at once for a dead
        // character and the death clip would not play.
        StopCharacter(MORVA_LITERAL("Dead"), 0.1f);
        IsDead = true;
        if (auto* collider = GetComponent<MorvaEngine::Collider>()) collider->set_enabled(false);
        if (auto* records = Records()) {
            if (IsFriend)
                records->DeadFriendChara();
            else
                records->DeadPlayerChara();
        }
    }
    ClearAttackHitState();
    if (OnDead != nullptr) OnDead->Invoke();
}

// The melee hit check of each frame. It first collects enemies and map items in a circle large
// enough for the attack's shape, then lets IsEligibleAsTarget test the exact shape, and then deals
// the hits. Attacks of other range types leave at the second check.
void Playable::CheckCollisionRoutine() {
    if (IsHeavyAttacking && IsAttackActionState) outlineFlashColorIntensity = 1;
    if (!IsAtkHitJudgeActive || currentAttack.RangeType != AttackRangeType::Fighting) return;
    Transform* self = get_transform();
    Vector3 centre = self->get_position();
    float radius = currentAttack.ShapeRadius;
    switch (currentAttack.ShapeType) {
        case ShapeType::Belt:
            // A belt reaches as far as its length, so the circle takes that instead of the shape's
            // radius.
            radius = currentAttack.ShapeLength;
            break;
        case ShapeType::Tail:
            // The circle spans the way moved during the attack plus 1, so it grows as the
            // character travels.
            radius = get_ExMoveDif().get_magnitude() + 1;
            break;
        case ShapeType::Circle:
            // Moves the circle ahead of the character: a distance of 3 with a radius of 2 covers
            // the ground from 1 to 5 units in front.
            centre = centre + self->get_forward() * currentAttack.ShapeDistance;
            break;
        default:
            break;
    }
    GameObjectList* candidates = Managers::EnemiesManager::GetEnemiesInRadius(centre, radius);
    candidates->AddRange(Managers::BoxManager::GetMapItemsInRadius(centre, radius));
    HitTargets(IsEligibleAsTarget(candidates));
}

// Takes a list that is already filtered. A target may have been destroyed by an earlier hit of the
// same loop, hence the check. An object with an Enemy component is treated as an enemy even if it
// is also a box, and boxes do not light up the outline.
void Playable::HitTargets(GameObjectList* targets) {
    for (int32_t i = 0; i < targets->Count(); ++i) {
        GameObject* target = (*targets)[i];
        if (!managed::IsAlive(target)) continue;
        if (auto* enemy = target->GetComponent<Enemy>()) {
            enemy->GetDamage(currentAttack);
            outlineFlashColorIntensity = 1;
        } else if (auto* box = target->GetComponent<Battle::MapBox>()) {
            box->GetDamage();
        }
    }
}

// Returns the candidates inside the attack's shape that have not been hit yet and notes them in
// hittedList. That side effect limits a swing to one hit per target, although the check runs on
// each frame; it also means that calling this just to look would use the targets up.
CharaBase::GameObjectList* Playable::IsEligibleAsTarget(GameObjectList* candidates) {
    auto* result = managed::New<GameObjectList>();
    Transform* self = get_transform();
    for (int32_t i = 0; candidates != nullptr && i < candidates->Count(); ++i) {
        GameObject* candidate = (*candidates)[i];
        if (!managed::IsAlive(candidate)) continue;
        const Vector3 at = candidate->get_transform()->get_position();
        bool accepted = false;
        switch (currentAttack.ShapeType) {
            case ShapeType::Fan:
                // The angle of a fan is its whole opening, so 90 accepts targets less than 45
                // degrees to either side; the edge itself is outside.
                accepted = std::fabs(GetAngleFromTarget(candidate->get_transform())) < currentAttack.ShapeAngle * 0.5f;
                break;
            case ShapeType::Circle:
                // The query circle was already moved and sized for this shape, so whatever it
                // returned is a hit.
                accepted = true;
                break;
            case ShapeType::Belt:
                accepted = CheckBeltHitRect(self, at, currentAttack.ShapeWidth, currentAttack.ShapeLength);
                break;
            case ShapeType::Tail:
                // The length is passed negated, opposite to the belt, as a tail attack covers the
                // way the character has come.
                accepted = CheckBeltHitRect(self, at, currentAttack.ShapeWidth, -get_ExMoveDif().get_magnitude());
                break;
            default:
                break;
        }
        if (!accepted || hittedList->Contains(candidate)) continue;
        result->Add(candidate);
        hittedList->Add(candidate);
    }
    return result;
}

// Works in the character's own space, where z points forward: straight ahead gives 0, and a target
// at x 1, z 1 gives 45. The factor turns radians into degrees.
float Playable::GetAngleFromTarget(Transform* target) {
    const Vector3 local = get_transform()->InverseTransformPoint(target->get_position());
    return std::atan2(local.x, local.z) * 57.29578f;
}

// Breaks off whatever the character was doing and starts the stun from zero. The start time is a
// share of the clip: a hit passes 0 and plays it from the beginning, a freezing status passes 0.2.
void Playable::ShiftToDamageAction(float startTime) {
    normalAttackCurrentIndex = 0;
    MovingDirection = Vector3{};
    Speed = 0;
    IsAbleToAttack = false;
    ClearAttackHitState();
    IsStunned = true;
    stunnedCount = 0;
    if (animator) animator->Play(stateDamage, -1, startTime);
}

// Ends the stun after stunnedTime. The attack flag is cleared here too, since an attack broken off
// by damage does not reach the end of its clip, and a flag left set would block turning and
// walking.
void Playable::StunnedRoutine() {
    stunnedCount += Time::get_deltaTime();
    if (stunnedCount < stunnedTime) return;
    IsStunned = false;
    stunnedCount = 0;
    normalAttackCurrentIndex = 0;
    IsAbleToAttack = true;
    IsAttackActionState = false;
    IsControllable = true;
}

// Applies the healing of currentAttack, if it has any. A healing attack switches the hit check off
// afterwards, so it does not strike enemies; other attacks return before that and keep their hit
// check.
void Playable::Heal() {
    switch (currentAttack.HealType) {
        case Vantor::Model::HealType::MySelf:
            GetHealing(currentAttack);
            break;
        case Vantor::Model::HealType::AllCharacters:
            HealAllCharacters();
            break;
        default:
            return;
    }
    IsAtkHitJudgeActive = false;
}

void Playable::HealMySelf() { GetHealing(currentAttack); }

// Party members are healed wherever they are, friends just within the attack's radius, with the
// limit itself included. Each one gets the share of its own maximum HP.
void Playable::HealAllCharacters() {
    for (int32_t i = 0; Playables && i < Playables->Count(); ++i)
        if (Playable* member = (*Playables)[i]; managed::IsAlive(member)) member->GetHealing(currentAttack);
    const Vector3 own = get_transform()->get_position();
    auto* effects = Managers::EffectManager::get_Instance();
    System::String* healer = CharacterModel != nullptr ? CharacterModel->get_CharaIdentityId() : nullptr;
    for (int32_t i = 0; Friends && i < Friends->Count(); ++i) {
        Playable* friendChara = (*Friends)[i];
        if (!managed::IsAlive(friendChara)) continue;
        Transform* at = friendChara->get_transform();
        if (Vector3::Distance(own, at->get_position()) > currentAttack.ShapeRadius) continue;
        friendChara->GetHealing(currentAttack);
        if (effects != nullptr) effects->AddHealEffect(healer, at);
    }
}

// HealValue is a share of the receiver's maximum HP, rounded up: 1005 HP at 0.25 gives 251.25 and
// so heals 252. The number is shown for the character the player has in use, not for others healed
// along with it.
void Playable::GetHealing(Battle::Attack attack) {
    if (!CharacterStatus) return;
    const auto amount = int32_t(std::ceil(float(CharacterStatus->get_HPMax()) * attack.HealValue));
    CharacterStatus->Heal(amount, false);
    Managers::PlayablesManager* party = Managers::PlayablesManager::get_Instance();
    if (party != nullptr && party->get_Playable() == this) {
        if (auto* numbers = Utils::DamageUIPatterns::get_Instance()) numbers->EmitHealingUI(get_transform(), amount);
    }
}

// Takes back what death switched off: flags, AI, controls and collider. UnstopCharacter could not
// do this, as it returns for a dead character. The HP are not changed here, nor does it grant the
// invincible time, which StartRecoveryInvincible sets.
void Playable::ReviveCharacter() {
    IsEnabled = true;
    IsDead = false;
    if (ai) ai->IsActive = true;
    SetPlayerControl(true);
    IsAbleToAttack = true;
    if (auto* collider = GetComponent<MorvaEngine::Collider>()) collider->set_enabled(true);
    if (animator) animator->CrossFade(MORVA_LITERAL("Clear"), 0.3f);
}

// Uses the same counter as a dash, so GetDamage ignores hits until it has run out; a running value
// is replaced, not added to.
void Playable::StartRecoveryInvincible() {
    invincibleCount = RecoveryInvincibleTime;
    Debug::LogWarning(System::String::Concat(PlayableText("蘇生時無敵にしました。" + PlayableName(this) + "/ Time = "),
                                             PlayableFloat(RecoveryInvincibleTime)));
}

// Saves what Resume needs to restore the character in battle; both use the same key constants.
// CharacterStatus must exist, as it is read without a check.
Playable::Snapshot* Playable::ToDictionary() {
    auto* data = managed::New<Snapshot>();
    data->set_Item(MORVA_LITERAL(KeyAtkAdjustRate), managed::Box(CharacterStatus->AtkAdjustRate));
    data->set_Item(MORVA_LITERAL(KeyDefAdjustRate), managed::Box(CharacterStatus->DefAdjustRate));
    data->set_Item(MORVA_LITERAL(KeyHp), managed::Box(CharacterStatus->get_HP()));
    data->set_Item(MORVA_LITERAL(KeyStateEffect), CharacterStatus->StateEffect->ToDictionary());
    return data;
}

// Reads and checks all four entries before it changes anything, so false means that the character
// is as it was. A missing key, an unreadable number or a status entry of another type each lead to
// that.
bool Playable::Resume(Snapshot* data) {
    if (data == nullptr || !CharacterStatus) return false;
    System::Object* values[4] = {};
    const char* keys[4] = {KeyAtkAdjustRate, KeyDefAdjustRate, KeyHp, KeyStateEffect};
    for (int32_t i = 0; i < 4; ++i)
        if (!data->TryGetValue(System::String::New(keys[i]), &values[i])) return false;
    std::u16string text;
    double atk = 0, def = 0;
    int32_t hp = 0;
    // The values are read through their text, so it does not matter whether they come back as the
    // boxed type that was saved or as another number type. HP has to be a whole number.
    if (!ValueText(values[0], text) || !managed::corlib::TryParseDouble(text, atk)) return false;
    if (!ValueText(values[1], text) || !managed::corlib::TryParseDouble(text, def)) return false;
    if (!ValueText(values[2], text) || !managed::corlib::TryParseInt32(text, hp)) return false;
    auto* saved = managed::As<Snapshot*>(values[3]);
    if (saved == nullptr) return false;
    // Rebuilt with text keys, because a restored dictionary may hold its keys in another form; a
    // null key becomes the empty text.
    auto* copy = managed::New<Snapshot>();
    for (auto& entry : *saved)
        copy->set_Item(entry.key == nullptr ? System::String::Empty() : entry.key->ToString(), entry.value);
    CharacterStatus->AtkAdjustRate = float(atk);
    CharacterStatus->DefAdjustRate = float(def);
    CharacterStatus->set_HP(hp);
    CharacterStatus->StateEffect->Resume(copy, get_NodeHead(), get_NodeSpine_01());
    return true;
}

}  // namespace Vantor::Games::QuestBattle::Characters

MORVA_BIND(Vantor::Games::QuestBattle::Characters::Playable) {
    MORVA_FIELD(OnDead);
    MORVA_FIELD(OnStartMoving);
    MORVA_FIELD(OnStopMoving);
    MORVA_FIELD(OnStartDash);
    MORVA_FIELD(IsEnabled);
    MORVA_FIELD(MovingSpeed);
    MORVA_FIELD(CharacterModel);
    MORVA_FIELD(Playables);
    MORVA_FIELD(Friends);
    MORVA_FIELD(FriendName);
    MORVA_FIELD(prevStateHash);
    MORVA_FIELD(didHitEnemy);
    MORVA_FIELD(wasInTransition);
    MORVA_FIELD(stunnedTime);
    MORVA_FIELD(stunnedCount);
    MORVA_FIELD(dashTimeCount);
    MORVA_FIELD(exDebugCount);
    MORVA_FIELD(IsFriend);
    MORVA_FIELD(IsControllable);
    MORVA_FIELD(MovingDirection);
    MORVA_FIELD(Speed);
    MORVA_FIELD(CoolTime);
    MORVA_FIELD(DashType);
    MORVA_FIELD(beforePosition);
    MORVA_FIELD(closestEnemy);
    MORVA_FIELD(closestBoxObject);
    MORVA_FIELD(dashChargeAttack);
    MORVA_FIELD(friendGaugeUI);
    MORVA_FIELD(ai);
    MORVA_FIELD(autoModeAI);
    MORVA_PROPERTY(AutoModeAI);
    MORVA_FIELD(chainDashNum);
    MORVA_FIELD(chainDashAbleNum);
    MORVA_FIELD(charaIdsMultiDash);
    MORVA_CTOR();
    MORVA_METHOD(Awake);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(LateUpdate);
    MORVA_METHOD(FixedUpdate);
    MORVA_METHOD(ParseDashType).Params("text");
    MORVA_METHOD(SetCharacterStatus).Params("index");
    MORVA_METHOD(RegisterAllAttacks);
    MORVA_METHOD(RegisterAttack).Params("rows, name, target, buttonType, master");
    MORVA_METHOD(SetAvailableMotions);
    MORVA_METHOD(CharacterUniqueStatusSet);
    MORVA_METHOD(CreateFriendGaugeUI);
    MORVA_METHOD(CharacterHasChanged);
    MORVA_METHOD(SetChainDashAbleNum).Params("number");
    MORVA_METHOD(PlayAnimation).Params("state, transition");
    MORVA_METHOD(GetCharacterElementType, managed::kVirtualMethod);
    MORVA_METHOD(SetMovingDirection).Params("direction");
    MORVA_METHOD(Rotate);
    MORVA_METHOD(Move).Params("direction");
    MORVA_METHOD(DashStart).Params("direction");
    MORVA_METHOD(DashRoutine);
    MORVA_METHOD(NormalAttack);
    MORVA_METHOD(Attack).Params("heavy, index");
    MORVA_METHOD(HeavyAttack).Params("number");
    MORVA_METHOD(AutoTurningOnAttack).Params("direction");
    MORVA_METHOD(AutoAttackTuraningTarget);
    MORVA_METHOD(StartExAttack);
    MORVA_METHOD(CancelExPreAction);
    MORVA_METHOD(OnExPreActionFinished, managed::kVirtualMethod).Params("e");
    MORVA_METHOD(OnExFinished, managed::kVirtualMethod);
    MORVA_METHOD(StopCharacter).Params("state, transition");
    MORVA_METHOD(UnstopCharacter);
    MORVA_METHOD(SetShootingAttack).Params("shot, attack");
    MORVA_METHOD(GetDamage).Params("attack");
    MORVA_METHOD(CheckCollisionRoutine);
    MORVA_METHOD(IsEligibleAsTarget).Params("candidates");
    MORVA_METHOD(GetAngleFromTarget).Params("target");
    MORVA_METHOD(ShiftToDamageAction).Params("startTime");
    MORVA_METHOD(StunnedRoutine);
    MORVA_METHOD(Heal);
    MORVA_METHOD(HealMySelf);
    MORVA_METHOD(HealAllCharacters);
    MORVA_METHOD(GetHealing).Params("attack");
    MORVA_METHOD(ReviveCharacter);
    MORVA_METHOD(StartRecoveryInvincible);
    MORVA_METHOD(ToDictionary);
    MORVA_METHOD(Resume).Params("data");
    MORVA_GETTER(TargetEnemy);
    MORVA_GETTER(TargetBox);
}
