/*
 * Runs a boss from setup to its EX attack. InitSetFromBossModel has to come first: it stores the
 * two master rows, makes the brain and fills the status that Start later hands to the attack
 * patterns. From then on FixedUpdate passes the current HP to the vital manager, which adds EX
 * stock as thresholds are crossed, and Update spends that stock through CheckStartBossEx. The
 * stock is the link between the two loops: one fills it, the other empties it.
 */
#include "game/battle/quest/characters/Boss.h"

#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/hud/StatusGauges.h"
#include "game/battle/quest/BombStock.h"
#include "game/battle/quest/GameCalculation.h"
#include "game/battle/quest/characters/BossAi.h"
#include "game/common/GameConstant.h"
#include "game/common/I18n.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MBossAi.h"
#include "game/masterdata/records/MCharacter.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/physics/Physics.h"

namespace Vantor::Games::QuestBattle::Characters {
namespace {
using System::String;
using Vantor::Common::GameConstant;
}  // namespace

BossVitalManager::BossVitalManager() {
    bossExStock = managed::New<Battle::BombStock>(0, 2);
    vitCheckers = managed::New<CheckerList>();
    auto* thresholds = GameConstant::get_BossExIgniteHpThresholds();
    // Thresholds are whole percents and checkers hold fractions, so 50 becomes 0.5. A null
    // threshold list leaves no checkers, and the stock then gets nothing from CheckUpdate.
    for (int32_t i = 0; thresholds != nullptr && i < thresholds->Count(); ++i)
        vitCheckers->Add(managed::New<VitalChecker>(float((*thresholds)[i]) * 0.01f));
}

void BossVitalManager::CheckUpdate(int32_t hp, int32_t hpMax) {
    // The loop does not stop at the first hit: with thresholds 75 and 50, one blow from 80% to 40%
    // fires both checkers and calls AddStock twice in the same pass.
    for (int32_t i = 0; i < vitCheckers->Count(); ++i) {
        if (!(*vitCheckers)[i]->Check(hp, hpMax)) continue;
        bossExStock->AddStock();
        ::Debug::Log(MORVA_LITERAL("ボス用EXストックを増やしました。"));
    }
}

bool BossVitalManager::get_IsEmptyExStock() const { return bossExStock->get_IsEmpty(); }
bool BossVitalManager::UseExStock() { return bossExStock->UseStock(1); }

void Boss::InitSetFromBossModel(Vantor::Model::Orvels::MBoss* boss, Vantor::Model::Orvels::MBossAi* ai) {
    if (boss == nullptr || ai == nullptr) managed::ThrowNullReference();
    ::Debug::LogWarning(
        String::Concat(String::Concat(String::New("Init BossParam : " + std::to_string(boss->get_Id()) + "("),
                                      boss->get_Resource3DId()),
                       String::Concat(MORVA_LITERAL("):"), get_gameObject()->get_name())));
    bossInfo = boss;
    aiInfo = ai;
    // The order matters from here: the brain takes collisionSize, and SetBossStatus reads both
    // stored rows and calls into the brain, so it has to run last.
    collisionSize = float(boss->get_CollisionSize());
    brain = managed::New<EnemyBrain>(this, collisionSize);
    // A base id of 0 means the boss is not built on a playable-style character row, and
    // charaBossModel stays null.
    if (boss->get_MCharacterIdBase() != 0)
        charaBossModel = Vantor::Model::Orvels::MCharacter::LoadFromPK(boss->get_MCharacterIdBase());
    SetBossStatus();
}

void Boss::SetBossStatus() {
    using Utils::GameCalculation;
    Vantor::Model::Orvels::MBoss* boss = bossInfo;
    auto* status = managed::New<UI::CharacterStatus>();
    const int32_t level = boss->get_Level();
    status->CharaType = Battle::CharacterType::Enemy;
    // One value, worked out from the level, goes to both maximum and current HP, so the boss
    // begins at full health.
    const int32_t hp = GameCalculation::GetMinMaxValue(boss->get_InitHp(), boss->get_MaxHp(), level);
    status->set_HPMax(hp);
    status->set_HP(hp);
    status->Attack = GameCalculation::GetMinMaxValue(boss->get_InitAtk(), boss->get_MaxAtk(), level);
    status->Defence = GameCalculation::GetMinMaxValue(boss->get_InitDef(), boss->get_MaxDef(), level);
    status->Critical = GameCalculation::GetMinMaxValue(boss->get_InitCrt(), boss->get_MaxCrt(), level);
    status->Magnification = 1.0f;
    status->Name = boss->get_Name();
    status->set_Level(level);
    status->set_CharacterElementType(boss->CharacterElementType);
    status->IsBoss = true;
    if (boss->get_IsPlayableCharacter()) {
        status->IsPlayableCharacterModel = true;
        String* model = boss->get_Resource3DId();
        const std::string id = model != nullptr ? model->ToUTF8() : std::string();
        // rfind with position 0 can match only at the start, so this is a prefix test. A null
        // resource id matches neither prefix and leaves EX enabled; a boss that skips this branch
        // keeps IsUseEx as it was, false by default.
        IsUseEx = !(id.rfind("BS_", 0) == 0 || id.rfind("ZK_", 0) == 0);
    }
    // The row holds speed in hundredths: 150 gives an aiSpeed of 1.5 and an ActInterval of 3 / 1.5
    // = 2. A speed of 0 gives an interval of 0 instead of a division by zero.
    aiSpeed = float(aiInfo->get_MovementSpeed()) * 0.01f;
    status->ActInterval = aiSpeed > 0 ? 3.0f / aiSpeed : 0.0f;
    // Attack times are stored in thousandths, so 2500 becomes 2.5.
    status->AtkCoolTime = float(aiInfo->get_NextAttackTime()) * 0.001f;
    status->AtkCoolTimeBlur = float(aiInfo->get_NextAttackTimeBlur()) * 0.001f;
    CharacterStatus = status;
    stunnedTimeNormal = 2.0f;
    stunnedTimeStrong = 4.0f;
    impactVelocityRatio = 1.0f;
    delayBeforeTwinkle = 1.5f;
    brain->SetBehaviorType(boss->get_BehaviorType());
}

void Boss::Awake() { Enemy::Awake(); }

void Boss::Start() {
    if (auto* body = GetComponent<MorvaEngine::Rigidbody>()) body->set_mass(10);
    gaugePrefabPath = MORVA_LITERAL(BossGaugePrefabPath);
    gaugeLabel = I18n::GetMessage(bossInfo->get_Name(), nullptr);
    StartEnemyBossCommon();
    // The patterns take the boss's CharacterStatus and both rows while being built, so
    // InitSetFromBossModel must have run before Start. The brain's keep range then comes from the
    // finished patterns.
    bossAiPatternControl = managed::New<BossAiPatternControl>(bossInfo, aiInfo, this);
    brain->SetKeepRangeTypeForBoss(bossAiPatternControl->GetKeepRadType());
    actionIntervalTimeLeft = MorvaEngine::Random::Range(0.0f, 0.5f);
    // gaugeUI is tested because the boss can go on without a gauge; only its display settings are
    // skipped.
    if (gaugeUI) {
        gaugeUI->IsDynamic = false;
        gaugeUI->IsAlwaysVisible = true;
    }
    isDestroyable = false;
    bossVitManager = managed::New<BossVitalManager>();
    turningSpeed = aiSpeed * 1.5f;
    // Set last, because FixedUpdate leaves the HP thresholds alone until this flag is up and
    // bossVitManager exists.
    isCompleteStart = true;
}

void Boss::Update() {
    // The check comes before the countdown, so it sees the cooldown left by the previous frame,
    // and before Enemy::Update, so the base update already runs with the new mode when an EX
    // starts.
    CheckStartBossEx();
    exIntervalCoolTimeLeft -= MorvaEngine::Time::get_deltaTime();
    Enemy::Update();
}

void Boss::FixedUpdate() {
    // Thresholds are tested before the base step, on the HP as it stands when the step begins.
    if (isCompleteStart && bossVitManager != nullptr && CharacterStatus)
        bossVitManager->CheckUpdate(CharacterStatus->get_HP(), CharacterStatus->get_HPMax());
    Enemy::FixedUpdate();
}

Vantor::Common::CharacterElementType Boss::GetCharacterElementType() {
    if (bossInfo == nullptr) managed::ThrowNullReference();
    return bossInfo->CharacterElementType;
}

// Starts an EX attack when every condition holds: EX enabled, an EX pattern present, at least one
// stock, the cooldown run out, and the boss standing or walking. The cooldown starts at 0, so the
// first EX waits only for stock and a free moment.
void Boss::CheckStartBossEx() {
    if (!IsUseEx || bossAiPatternControl == nullptr || !bossAiPatternControl->get_IsHasEx()) return;
    if (bossVitManager == nullptr || bossVitManager->bossExStock->get_CurrentNum() < 1) return;
    if (exIntervalCoolTimeLeft > 0 || (_mode != EnemyActionBaseMode::Stay && _mode != EnemyActionBaseMode::Walk))
        return;
    // The cooldown and the stock are charged at the start of the wind-up, not when the attack
    // lands. IsExAttacking goes up before the mode changes, so code run by set_ActionMode already
    // sees it.
    exIntervalCoolTimeLeft = GameConstant::BossExCoolTimeInterval;
    bossVitManager->UseExStock();
    IsExAttacking = true;
    // Before any pattern was drawn the wind-up takes the EX pattern's own state and time.
    if (currentBapmForBoss == nullptr) currentBapmForBoss = bossAiPatternControl->GetExBapm();
    set_ActionMode(EnemyActionBaseMode::Ready);
}

}  // namespace Vantor::Games::QuestBattle::Characters

MORVA_BIND(Vantor::Games::QuestBattle::Characters::BossVitalManager) {
    MORVA_FIELD(bossExStock);
    MORVA_FIELD(vitCheckers);
    MORVA_METHOD(CheckUpdate).Params("hp, hpMax");
    MORVA_GETTER(IsEmptyExStock);
    MORVA_METHOD(UseExStock);
}

MORVA_BIND(Vantor::Games::QuestBattle::Characters::Boss) {
    MORVA_FIELD(bossInfo);
    MORVA_FIELD(aiInfo);
    MORVA_FIELD(bossVitManager);
    MORVA_FIELD(charaBossModel);
    MORVA_FIELD(IsUseEx);
    MORVA_FIELD(exIntervalCoolTimeLeft);
    MORVA_METHOD(InitSetFromBossModel).Params("boss, ai");
    MORVA_METHOD(SetBossStatus);
    MORVA_METHOD(SetBossAttackInfo);
    MORVA_METHOD(CheckStartBossEx);
    // These five override Enemy's virtual methods and carry the virtual flag; the methods above
    // are the boss's own.
    MORVA_METHOD(Awake, managed::kVirtualMethod);
    MORVA_METHOD(Start, managed::kVirtualMethod);
    MORVA_METHOD(Update, managed::kVirtualMethod);
    MORVA_METHOD(FixedUpdate, managed::kVirtualMethod);
    MORVA_METHOD(GetCharacterElementType, managed::kVirtualMethod);
    // Bound under the name without get_: BossModel returns bossInfo, and CharaBossModel may be
    // null for a boss without a base character.
    MORVA_GETTER(BossModel);
    MORVA_GETTER(CharaBossModel);
}
