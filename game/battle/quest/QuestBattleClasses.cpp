/*
 * Gathers the managed classes of the quest battle in one type list and registers them with a
 * managed image in a single call. The includes supply the types, the list fixes their order, and
 * Register passes the image on to the list; no state is kept here. The order is part of the
 * contract because a base has to be registered before the classes derived from it: Enemy, for
 * instance, stands ahead of Boss. Nested types are entries of their own, so
 * FollowPlayable::ZoomType is listed beside FollowPlayable and is not brought in by it.
 */
#include "game/battle/quest/QuestBattleClasses.h"

#include "game/battle/quest/AnimationEventReceiver.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/AttackCoolTime.h"
#include "game/battle/quest/AttackDisplays.h"
#include "game/battle/quest/AttackSoundManager.h"
#include "game/battle/quest/BattleEffects.h"
#include "game/battle/quest/BombStock.h"
#include "game/battle/quest/BoundItem.h"
#include "game/battle/quest/BulletControl.h"
#include "game/battle/quest/CoolTime.h"
#include "game/battle/quest/DropContents.h"
#include "game/battle/quest/DropPrefabPaths.h"
#include "game/battle/quest/EffectLifeTime.h"
#include "game/battle/quest/ElementCompatibilityUI.h"
#include "game/battle/quest/EnemyGroupController.h"
#include "game/battle/quest/ExAnimTimeShifter.h"
#include "game/battle/quest/FollowFriendInfo.h"
#include "game/battle/quest/FollowPlayable.h"
#include "game/battle/quest/GameCalculation.h"
#include "game/battle/quest/InputController.h"
#include "game/battle/quest/MapBox.h"
#include "game/battle/quest/PlayerController.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/QuestBattleTutorial.h"
#include "game/battle/quest/QuestMapComponents.h"
#include "game/battle/quest/QuestRecords.h"
#include "game/battle/quest/ReachTargetObject.h"
#include "game/battle/quest/SoulTreeEnhancement.h"
#include "game/battle/quest/StatusEffects.h"
#include "game/battle/quest/characters/AstarAI.h"
#include "game/battle/quest/characters/AutoModeAI.h"
#include "game/battle/quest/characters/Boss.h"
#include "game/battle/quest/characters/BossAi.h"
#include "game/battle/quest/characters/CharaBase.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/battle/quest/characters/EnemyBrain.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/battle/quest/characters/ShiftCharaEventReceiver.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
namespace battle = Games::QuestBattle::Battle;
// In registration order: a base before the classes that derive from it.
using QuestBattleClassesList = managed::ClassList<
    battle::AttackButtonType, battle::AttackEffectType, battle::StateEffectType, battle::CharacterType,
    battle::KnockBackType, battle::BuffInAttack, battle::BadStatusAttack, battle::Attack,
    battle::CharacterElementMagnification, Games::QuestBattle::EnhanceData, Games::QuestBattle::SoulTreeEnhancement,
    Games::QuestBattle::SoulTreeEnhancement::EnhanceParam, Menus::Quest::QuestDroppedBoxRecords,
    Menus::Quest::QuestRecords, Games::QuestBattle::Utils::DamageInfoDetail, Games::QuestBattle::Utils::GameCalculation,
    Games::QuestBattle::UI::CharacterBuffer, Games::QuestBattle::UI::StateEffectSingle, battle::AttackCoolTime,
    Games::QuestBattle::AttackSoundManager, Games::QuestBattle::AnimationEventReceiver,
    Games::QuestBattle::CharaBaseAttackDisplay, Games::QuestBattle::ProjectileAttackDisplay,
    Games::QuestBattle::EnemyReadyDisplay, Games::QuestBattle::Characters::ExAnimTimeShifter,
    Games::QuestBattle::Characters::FollowFriendInfo, Games::QuestBattle::EffectLifeTime, battle::SoulpieceColor,
    battle::PresentBoxHelper, battle::SoulpieceHelper, battle::CharacterChangeCoolTime, battle::CoolTime,
    battle::ActionPolicy, battle::IntentionInfo, battle::AttackActionIntentions,
    Games::QuestBattle::Cameras::FollowPlayable::ZoomType, Games::QuestBattle::Cameras::FollowPlayable,
    Games::QuestBattle::Characters::CharaBase, Games::QuestBattle::Characters::ShiftCharaEventReceiver,
    Games::QuestBattle::Data::QuestBattleResult, Games::QuestBattle::QuestBattleController,
    Games::QuestBattle::Characters::DashType, Games::QuestBattle::Characters::Playable, battle::BombStock,
    battle::BombItemType, battle::BombItem, Games::QuestBattle::InputController, Games::QuestBattle::FingerInfo,
    Games::QuestBattle::FlickChecker, battle::DropItem, battle::DropBomb, battle::DropCharacter, battle::DropSoulpiece,
    battle::PreDroppedContentHelper, battle::MapBox, Games::QuestBattle::Characters::AstarAI,
    Games::QuestBattle::Characters::PlayableAI, Games::QuestBattle::Characters::EnemyAI,
    Games::QuestBattle::Characters::OrientationAI, Games::QuestBattle::ElementCompatibilityUI, battle::BulletControl,
    battle::Laser, Games::QuestBattle::Utils::MapJumpDirection, Games::QuestBattle::Utils::CharacterInsideCamera,
    Games::QuestBattle::Utils::ResetShader, Games::QuestBattle::Utils::Twinkle, Games::QuestBattle::DashLineEffect,
    Games::QuestBattle::SparkLineEffect, Games::QuestBattle::LineFxController, Games::QuestBattle::SlashFxController,
    Games::QuestBattle::MirrorReflection, Games::QuestBattle::PlayerTargetGuideController,
    Games::QuestBattle::PlayerController, Games::QuestBattle::Characters::AutoModeAiMode,
    Games::QuestBattle::Characters::AutoModeAI, Games::QuestBattle::Characters::FriendsAI,
    battle::StartPropertyParticleSystem, battle::BoundItem::ItemType, battle::BoundItem, battle::Space,
    battle::ReachTargetObjectState, battle::ReachTargetObject, battle::Coin, battle::PresentBox, battle::Soulpiece,
    Games::QuestBattle::Map::FormationsPositions, Games::QuestBattle::Map::MapSize,
    Games::QuestBattle::Map::FogOverride, Games::QuestBattle::Map::EventBox, Games::QuestBattle::Map::Barricade,
    Games::QuestBattle::RepositionAudioListener, ButtonAttribute, Games::QuestBattle::Characters::RangeRadiusType,
    Games::QuestBattle::Characters::KeepDistanceState, Games::QuestBattle::Characters::EnemyWalkingType,
    Games::QuestBattle::Characters::GuardStatus, Games::QuestBattle::Characters::EnemyBrain,
    Games::QuestBattle::Characters::EnemyBrain::RangeAndAttack, Games::QuestBattle::Characters::Enemy,
    Games::QuestBattle::Characters::Enemy::EnemyActionBaseMode,
    Games::QuestBattle::Characters::Enemy::EnemyActionAiType, Games::QuestBattle::Characters::BossAiPatternType,
    Games::QuestBattle::Characters::AiParameter, Games::QuestBattle::Characters::BossAiDetails,
    Games::QuestBattle::Characters::BossAiPatternControl, Games::QuestBattle::Characters::VitalChecker,
    Games::QuestBattle::Characters::BossVitalManager, Games::QuestBattle::Characters::Boss,
    Games::QuestBattle::EnemyGroupController, Games::QuestBattle::QuestBattleTutorialStates,
    Games::QuestBattle::QuestBattleTutorial>;
// Compares the length of the list with the constant in the header while compiling, so a class
// added or dropped on one side alone stops the build. The header says 111: a 112th entry fails
// here until kClassCount is raised to 112 as well. The check sees the number and nothing else.
// Replacing one class by another keeps the count at 111 and passes, and so does moving an entry to
// another place, so whoever edits the list still has to look at the order of bases and derived
// classes.
static_assert(QuestBattleClassesList::kCount == QuestBattleClasses::kClassCount,
              "QuestBattleClasses.h counts the folder's list");
}  // namespace

// The list above has internal linkage, so this function is the way in for other files. It adds
// nothing of its own: the image pointer goes to the list unchecked, which makes a valid image the
// caller's duty, and the classes are handled in the order written above. A new class of the folder
// therefore needs its header included here, an entry after its base, and a higher count, but no
// change to this function.
void QuestBattleClasses::Register(managed::Image* image) { QuestBattleClassesList::Register(image); }
}  // namespace Vantor
