#include "game/battle/quest/GameCalculation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/SoulTreeEnhancement.h"
#include "game/battle/quest/characters/CharaBase.h"
#include "game/common/GameConstant.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "scripting-api/bindings/RandomBindings.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/math/RandomDraws.h"

namespace Vantor::Games::QuestBattle::Utils {
namespace {
using Battle::AttackButtonType;
using Battle::StateEffectType;

using Vantor::Common::GameConstant;

// The type power and SP share of a player's attack by its button; Normal and anything else (1, 0). Inlined into
// the enemy formula's two forms, where a call of its own cost more than its switch.
[[gnu::always_inline]] inline void PlayerButtonTuning(AttackButtonType type, float& typePower, float& spRate) {
    switch (type) {
        case AttackButtonType::SP1:
            typePower = GameConstant::PlayerAttackTypePowerSp1;
            spRate = GameConstant::PlayerAttackSpRateSp1;
            return;
        case AttackButtonType::SP2:
            typePower = GameConstant::PlayerAttackTypePowerSp2;
            spRate = GameConstant::PlayerAttackSpRateSp2;
            return;
        case AttackButtonType::SP3:
            typePower = GameConstant::PlayerAttackTypePowerSp3;
            spRate = GameConstant::PlayerAttackSpRateSp3;
            return;
        case AttackButtonType::Ex:
            typePower = GameConstant::PlayerAttackTypePowerEx;
            spRate = GameConstant::PlayerAttackSpRateEx;
            return;
        default:
            typePower = 1.0f;
            spRate = 0.0f;
            return;
    }
}

float CharaBossTypePower(AttackButtonType type) {
    switch (type) {
        case AttackButtonType::SP1:
            return GameConstant::CharaBossAttackTypePowerSp1;
        case AttackButtonType::SP2:
            return GameConstant::CharaBossAttackTypePowerSp2;
        case AttackButtonType::SP3:
            return GameConstant::CharaBossAttackTypePowerSp3;
        case AttackButtonType::Ex:
            return GameConstant::CharaBossAttackTypePowerEx;
        default:
            return GameConstant::CharaBossAttackTypePowerNormal;
    }
}

std::function<float(float, float)>& TestDraw() {
    static std::function<float(float, float)> draw;
    return draw;
}

[[gnu::noinline, gnu::cold]] float TestValue() { return TestDraw()(0.0f, 1.0f); }
[[gnu::noinline, gnu::cold]] float TestRange(float min, float max) { return TestDraw()(min, max); }
float FirstValueDraw();
float FirstRangeDraw(float min, float max);

// Every damage draws twice, through these: the engine's internal-call bodies once the first draw has resolved them,
// or the test draw while a test sets one. A draw is then one load and a call, with no test of a flag or of the
// internal call's cell on the way, and each is the internal call itself, as Random.value and Random.Range are.
constinit std::atomic<float (*)()> s_valueDraw{&FirstValueDraw};
constinit std::atomic<float (*)(float, float)> s_rangeDraw{&FirstRangeDraw};

[[gnu::noinline, gnu::cold]] float FirstValueDraw() {
    float (*draw)() = MorvaEngine::RandomValueBody();
    s_valueDraw.store(draw, std::memory_order_relaxed);
    return draw();
}
[[gnu::noinline, gnu::cold]] float FirstRangeDraw(float min, float max) {
    float (*draw)(float, float) = MorvaEngine::RandomRangeBody();
    s_rangeDraw.store(draw, std::memory_order_relaxed);
    return draw(min, max);
}

// The enemy formula's two draws, value then range: the engine generator's two steps inline (RandomValueThenRange's,
// with its state in registers between them), or the test draw's two calls in that order while a test sets one.
[[gnu::noinline, gnu::cold]] MorvaEngine::ValueThenRange TestValueThenRange(float min, float max) {
    const float value = TestDraw()(0.0f, 1.0f);
    return {value, TestDraw()(min, max)};
}

[[gnu::always_inline]] inline float DrawValue() { return s_valueDraw.load(std::memory_order_relaxed)(); }
[[gnu::always_inline]] inline float DrawRange(float min, float max) {
    return s_rangeDraw.load(std::memory_order_relaxed)(min, max);
}
template <bool kTestDraws>
[[gnu::always_inline]] inline MorvaEngine::ValueThenRange DrawValueThenRange(float min, float max) {
    if constexpr (kTestDraws) return TestValueThenRange(min, max);
    return MorvaEngine::RandomValueThenRangeInline(min, max);
}

// The status on the attacking character; an attack without one is a null reference.
UI::CharacterStatus* StatusOfAttacker(const Battle::Attack& attack) {
    auto* attacker = managed::Cast<Characters::CharaBase*>(attack.Attacker.Get());
    if (attacker == nullptr) managed::ThrowNullReference();
    return attacker->CharacterStatus.Get();
}

// The element pairs that are strong or weak, one bit a pair at attacker x 8 + defender over the six elements (rows and
// columns 6 and 7 answer as an element outside them does): an attacker outside them answers as None does (its strong
// and weak elements are both None), and a defender outside them is neither. One test of both below 8, a shift and a
// test, where the two answers' switches were a dozen steps on every damage.
constexpr uint64_t kStrongOrWeakPairs = [] {
    using M = Battle::CharacterElementMagnification;
    using E = Vantor::Common::CharacterElementType;
    uint64_t bits = 0;
    for (int32_t a = 0; a < 8; ++a) {
        for (int32_t d = 0; d < 6; ++d) {
            const E attacker = E(a < 6 ? a : 0);
            if (M::GetEffective(attacker) == E(d) || M::GetNonEffective(attacker) == E(d)) {
                bits |= uint64_t(1) << (a * 8 + d);
            }
        }
    }
    return bits;
}();

[[gnu::always_inline]] inline bool IsStrongOrWeak(Vantor::Common::CharacterElementType attacker,
                                                  Vantor::Common::CharacterElementType defender) {
    const uint32_t a = uint32_t(attacker), d = uint32_t(defender);
    if ((a | d) < 8u) [[likely]]
        return ((kStrongOrWeakPairs >> (a * 8u + d)) & 1u) != 0;
    // An attacker outside the table answers as None (row 0); a defender outside it is neither.
    return d < 8u && ((kStrongOrWeakPairs >> d) & 1u) != 0;
}

[[gnu::always_inline]] inline float ElementRate(bool critical, Vantor::Common::CharacterElementType attacker,
                                                Vantor::Common::CharacterElementType defender) {
    using Battle::CharacterElementMagnification;
    // A pair neither strong nor weak (most hits) is the critical's base or 1, chosen without a branch on the
    // critical draw (a branch the predictor cannot learn).
    if (!IsStrongOrWeak(attacker, defender)) return critical ? 1.2f : 1.0f;
    return critical ? CharacterElementMagnification::GetCriticalMagnification(attacker, defender, 1.2f)
                    : CharacterElementMagnification::GetAttackMagnification(attacker, defender);
}

// Every damage ends here, at the end of the formula's chain of dependent steps. With the rounding instruction (SSE
// 4.1) the ceiling is one step for every v, so the general rule (the ceiling, at least 1) is the whole of it: the
// ceiling rounded and converted. Without it, for 0 < v < 2^23 the truncation is the floor, one step up where it fell
// short is the exact ceiling (at least 1), and the number is an integer already, in half the steps of rounding as
// a float and converting that. Both are the same number for every v.
template <bool kRoundInstruction>
[[gnu::always_inline]] inline int32_t AtLeastOne(float v) {
    if constexpr (!kRoundInstruction) {
        if (__builtin_expect(v > 0.0f && v < 8388608.0f, 1)) {
            const int32_t t = int32_t(v);
            return float(t) < v ? t + 1 : t;
        }
    }
    const float damage = std::ceil(v);
    return damage < 1.0f ? 1 : int32_t(damage);
}
}  // namespace

DamageInfoDetail* GameCalculation::GetCalculationEnemy(Battle::Attack attack, Status* receiver, int32_t combo,
                                                       Element attackerElement, Element defenderElement, bool isOnGuard,
                                                       bool isTeamBattle) {
    return GetCalculationEnemy(attack, StatusOfAttacker(attack), receiver, combo, attackerElement, defenderElement,
                               isOnGuard, isTeamBattle);
}

DamageInfoDetail* GameCalculation::GetCalculationCharacter(Battle::Attack attack, Status* receiver,
                                                           Element attackerElement, Element defenderElement) {
    return GetCalculationCharacter(attack, StatusOfAttacker(attack), receiver, attackerElement, defenderElement);
}

bool GameCalculation::GetisCritical(Battle::Attack attack, int32_t combo) {
    return GetisCritical(attack, StatusOfAttacker(attack), combo);
}

float GameCalculation::GetCritical(Battle::Attack attack, Element attackerElement, Element defenderElement) {
    return GetCritical(attack, StatusOfAttacker(attack), attackerElement, defenderElement);
}

namespace {
// Whether a critical draw is a critical hit for the attacker's buff (tested before the draw) and the combo.
[[gnu::always_inline]] inline bool IsCriticalDraw(float draw, const Battle::Attack& attack,
                                                  const UI::CharacterBuffer* buff, int32_t combo) {
    // Each combo hit adds 1 % of the chance, up to double at 100 hits.
    const float comboFactor = std::min(1.0f + float(combo) / 100.0f, 2.0f);
    return draw <= float(attack.Critical) * buff->cri * 0.001f * comboFactor;
}

// The critical draw, inlined into the damage formulas (a call each hit cost a third as much as the test).
[[gnu::always_inline]] inline bool DrawCritical(const Battle::Attack& attack, UI::CharacterStatus* attacker,
                                                int32_t combo) {
    const UI::CharacterBuffer* buff = attacker->Buff.Get();
    if (buff == nullptr) managed::ThrowNullReference();
    return IsCriticalDraw(DrawValue(), attack, buff, combo);
}
}  // namespace

bool GameCalculation::GetisCritical(const Battle::Attack& attack, Status* attacker, int32_t combo) {
    if (attacker == nullptr) managed::ThrowNullReference();
    return DrawCritical(attack, attacker, combo);
}

float GameCalculation::GetCritical(const Battle::Attack& attack, Status* attacker, Element attackerElement,
                                   Element defenderElement) {
    if (attacker == nullptr) managed::ThrowNullReference();
    const float chance = float(attack.Critical) * attacker->Buff->cri * 0.001f;
    if (DrawValue() <= chance) {
        return Battle::CharacterElementMagnification::GetCriticalMagnification(attackerElement, defenderElement, 1.2f);
    }
    return 1.0f;
}

namespace {
// SoulTreeEnhancement::LastAtkDmgCalc's rate for a button (1 for a button without one, whose damage it returns as
// it is), read ahead of the draws: `missing` when a link it reads through is null, raised after them.
struct LastAttackRate {
    float rate;
    bool missing;
};
[[gnu::always_inline]] inline LastAttackRate LastAttackRateOf(const SoulTreeEnhancement* enhance,
                                                              Battle::AttackButtonType button) {
    using Battle::AttackButtonType;
    if (enhance == nullptr) return {1.0f, true};
    const SoulTreeEnhancement::EnhanceParam* sum = enhance->sum.Get();
    switch (button) {
        case AttackButtonType::Normal:
            if (sum == nullptr) return {1.0f, true};
            return {sum->lastAtkDmgRateNormal, false};
        case AttackButtonType::SP1:
        case AttackButtonType::SP2:
        case AttackButtonType::SP3:
            if (sum == nullptr) return {1.0f, true};
            return {sum->lastAtkDmgRateSp, false};
        case AttackButtonType::Ex:
            if (sum == nullptr) return {1.0f, true};
            return {sum->lastAtkDmgRateEx, false};
        default:
            return {1.0f, false};
    }
}

// The enemy formula, written into `into` (every field as a new detail would have it). Everything it reads is read
// and combined ahead of the two draws, which change none of it, and only the draws' own steps come after them: the
// links then die before the draws (the formula kept eleven values across them, six in registers it had to save and
// restore on every damage), and the reads through the statuses, the buffs and the soul tree's sum, a cache miss
// each where a battle's objects lie spread, start before the draws' arithmetic. A missing link still raises where
// the formula first read through it: the attacker's buff before the critical draw, the receiver's between the
// draws (only the critical draw made), the soul tree and its sum after both.
template <bool kRoundInstruction, bool kTestDraws, bool kStrongOrWeak>
[[gnu::always_inline]] inline DamageInfoDetail* WriteEnemyDetail(DamageInfoDetail* into, const Battle::Attack& attack,
                                                                 UI::CharacterStatus* attacker,
                                                                 UI::CharacterStatus* receiver, int32_t combo,
                                                                 Vantor::Common::CharacterElementType attackerElement,
                                                                 Vantor::Common::CharacterElementType defenderElement,
                                                                 bool isOnGuard, bool isTeamBattle) {
    if (into == nullptr) managed::ThrowNullReference();
    if (attacker == nullptr || receiver == nullptr) managed::ThrowNullReference();
    UI::CharacterBuffer* const attackerBuff = attacker->Buff.Get();
    UI::CharacterBuffer* const receiverBuff = receiver->Buff.Get();
    SoulTreeEnhancement* const enhance = attacker->StEnhance.Get();
    if (attackerBuff == nullptr) managed::ThrowNullReference();
    if (receiverBuff == nullptr) [[unlikely]] {
        DrawValue();
        managed::ThrowNullReference();
    }
    // Each combo hit adds 1 % of the critical chance, up to double at 100 hits.
    const float comboFactor = std::min(1.0f + float(combo) / 100.0f, 2.0f);
    const float chance = float(attack.Critical) * attackerBuff->cri * 0.001f * comboFactor;
    const float a = std::ceil(attackerBuff->atk * float(attacker->Attack));
    float d = std::ceil(receiverBuff->def * float(receiver->Defence));
    if (isTeamBattle && d >= 1.0f) d = float(int32_t(d) / 3);
    const Battle::AttackButtonType button = attack.AttackButtonType;
    float typePower = 1.0f, scaled;
    if (button == Battle::AttackButtonType::Normal) [[likely]] {
        // A normal attack's type power is 1 and its SP share 0: the product by 1 is the number itself, and adding
        // the SP times 0 (a zero, the SP being a whole number) changes at most the sign of a zero difference,
        // which every product after it keeps as a zero or a NaN and the rounding up takes to the same damage.
        scaled = attack.Magnification * (a - d);
    } else {
        float spRate = 0.0f;
        PlayerButtonTuning(button, typePower, spRate);
        scaled = attack.Magnification * ((a - d) + float(attacker->Sp) * spRate);
    }
    const LastAttackRate last = LastAttackRateOf(enhance, button);
    const float atkAdjust = attacker->AtkAdjustRate, defAdjust = receiver->DefAdjustRate;

    const MorvaEngine::ValueThenRange draws = DrawValueThenRange<kTestDraws>(0.95f, 1.05f);
    const bool critical = draws.value <= chance;
    // A pair neither strong nor weak is the critical's base or 1, read from a table by the critical draw's answer
    // (a branch on it is one the predictor cannot learn, which the compiler chose for a select here).
    float element;
    if constexpr (kStrongOrWeak) {
        element = ElementRate(critical, attackerElement, defenderElement);
    } else {
        static constexpr float kCriticalBase[2] = {1.0f, 1.2f};
        element = kCriticalBase[critical ? 1 : 0];
    }
    float v = draws.range * (element * scaled);
    if (button != Battle::AttackButtonType::Normal) v = typePower * v;
    if (last.missing) managed::ThrowNullReference();
    // The product by a rate of 1 (a button without one) is the damage itself.
    v = v * last.rate;
    if (isOnGuard) v = v * 0.1f;
    v = v * atkAdjust * defAdjust;
    into->LastDamage = AtLeastOne<kRoundInstruction>(v);
    into->IsCritical = critical;
    into->IsGuard = isOnGuard;
    into->ElemAttacker = attackerElement;
    into->ElemReceiver = defenderElement;
    into->ElemRate = element;
    into->IsHealing = false;
    into->IsBadStDamage = false;
    into->BadStType = {};
    into->IsTeamBattle = false;
    into->IsPlayerSideAttacker = true;
    return into;
}

}  // namespace

DamageInfoDetail* GameCalculation::GetCalculationEnemy(const Battle::Attack& attack, Status* attacker, Status* receiver,
                                                       int32_t combo, Element attackerElement, Element defenderElement,
                                                       bool isOnGuard, bool isTeamBattle) {
    return GetCalculationEnemy(managed::New<DamageInfoDetail>(), attack, attacker, receiver, combo, attackerElement,
                               defenderElement, isOnGuard, isTeamBattle);
}

namespace {
using Element = Vantor::Common::CharacterElementType;

// A strong or weak element pair's rate is the element table's (a call): such a pair's whole damage is a form of its
// own, taken before anything is read or drawn (the pair is known from the elements alone), so the formula's forms
// for the other pairs (most hits) go there by a jump with their own arguments and keep no value across a call.
template <bool kTestDraws>
[[gnu::noinline, gnu::target("avx")]] DamageInfoDetail* StrongOrWeakDetailWithAvx(
    DamageInfoDetail* into, const Battle::Attack& attack, UI::CharacterStatus* attacker, UI::CharacterStatus* receiver,
    int32_t combo, Element attackerElement, Element defenderElement, bool isOnGuard, bool isTeamBattle) {
    return WriteEnemyDetail<true, kTestDraws, true>(into, attack, attacker, receiver, combo, attackerElement,
                                                    defenderElement, isOnGuard, isTeamBattle);
}
template <bool kTestDraws>
[[gnu::noinline]] DamageInfoDetail* StrongOrWeakDetailBaseline(DamageInfoDetail* into, const Battle::Attack& attack,
                                                               UI::CharacterStatus* attacker,
                                                               UI::CharacterStatus* receiver, int32_t combo,
                                                               Element attackerElement, Element defenderElement,
                                                               bool isOnGuard, bool isTeamBattle) {
    return WriteEnemyDetail<false, kTestDraws, true>(into, attack, attacker, receiver, combo, attackerElement,
                                                     defenderElement, isOnGuard, isTeamBattle);
}

template <bool kRoundInstruction, bool kTestDraws>
[[gnu::always_inline]] inline DamageInfoDetail* WriteEnemyDetailOfPair(
    DamageInfoDetail* into, const Battle::Attack& attack, UI::CharacterStatus* attacker, UI::CharacterStatus* receiver,
    int32_t combo, Element attackerElement, Element defenderElement, bool isOnGuard, bool isTeamBattle) {
    if (IsStrongOrWeak(attackerElement, defenderElement)) [[unlikely]] {
        if constexpr (kRoundInstruction) {
            return StrongOrWeakDetailWithAvx<kTestDraws>(into, attack, attacker, receiver, combo, attackerElement,
                                                         defenderElement, isOnGuard, isTeamBattle);
        }
        return StrongOrWeakDetailBaseline<kTestDraws>(into, attack, attacker, receiver, combo, attackerElement,
                                                      defenderElement, isOnGuard, isTeamBattle);
    }
    return WriteEnemyDetail<kRoundInstruction, kTestDraws, false>(
        into, attack, attacker, receiver, combo, attackerElement, defenderElement, isOnGuard, isTeamBattle);
}

// The enemy formula is built twice and the processor's form taken at the first damage. With AVX, each rounding up
// is the rounding instruction (SSE 4.1's, which AVX brings), where without it std::ceil is a dozen steps through an
// integer register and back, the longest of a damage's chain, and the three-operand forms need none of the register
// copies the two-operand ones make; a processor without AVX takes the baseline's form, as every processor did. Both
// round the same products up by IEEE rules and come to the same whole number, so every damage, draw and error is
// the same.
// Each form has a twin drawing through the test draw, taken while a test sets one, so the forms the engine's
// generator draws for test nothing on the way.
using EnemyDetailForm = DamageInfoDetail* (*)(DamageInfoDetail*, const Battle::Attack&, UI::CharacterStatus*,
                                              UI::CharacterStatus*, int32_t, Element, Element, bool, bool);
template <bool kTestDraws>
[[gnu::target("avx")]] DamageInfoDetail* EnemyDetailWithAvx(DamageInfoDetail* into, const Battle::Attack& attack,
                                                            UI::CharacterStatus* attacker,
                                                            UI::CharacterStatus* receiver, int32_t combo,
                                                            Element attackerElement, Element defenderElement,
                                                            bool isOnGuard, bool isTeamBattle) {
    return WriteEnemyDetailOfPair<true, kTestDraws>(into, attack, attacker, receiver, combo, attackerElement,
                                                    defenderElement, isOnGuard, isTeamBattle);
}
template <bool kTestDraws>
DamageInfoDetail* EnemyDetailBaseline(DamageInfoDetail* into, const Battle::Attack& attack,
                                      UI::CharacterStatus* attacker, UI::CharacterStatus* receiver, int32_t combo,
                                      Element attackerElement, Element defenderElement, bool isOnGuard,
                                      bool isTeamBattle) {
    return WriteEnemyDetailOfPair<false, kTestDraws>(into, attack, attacker, receiver, combo, attackerElement,
                                                     defenderElement, isOnGuard, isTeamBattle);
}
bool s_baselineFormForTests = false;
bool s_testDraws = false;
EnemyDetailForm CurrentEnemyDetailForm() {
    bool avx = false;
#if defined(__x86_64__) || defined(__i386__)
    avx = !s_baselineFormForTests && __builtin_cpu_supports("avx");
#endif
    if (avx) return s_testDraws ? &EnemyDetailWithAvx<true> : &EnemyDetailWithAvx<false>;
    return s_testDraws ? &EnemyDetailBaseline<true> : &EnemyDetailBaseline<false>;
}
DamageInfoDetail* FirstEnemyDetail(DamageInfoDetail* into, const Battle::Attack& attack, UI::CharacterStatus* attacker,
                                   UI::CharacterStatus* receiver, int32_t combo, Element attackerElement,
                                   Element defenderElement, bool isOnGuard, bool isTeamBattle);
constinit std::atomic<EnemyDetailForm> s_enemyDetail{&FirstEnemyDetail};
[[gnu::noinline, gnu::cold]] DamageInfoDetail* FirstEnemyDetail(DamageInfoDetail* into, const Battle::Attack& attack,
                                                                UI::CharacterStatus* attacker,
                                                                UI::CharacterStatus* receiver, int32_t combo,
                                                                Element attackerElement, Element defenderElement,
                                                                bool isOnGuard, bool isTeamBattle) {
    const EnemyDetailForm form = CurrentEnemyDetailForm();
    s_enemyDetail.store(form, std::memory_order_relaxed);
    return form(into, attack, attacker, receiver, combo, attackerElement, defenderElement, isOnGuard, isTeamBattle);
}
}  // namespace

DamageInfoDetail* GameCalculation::GetCalculationEnemy(DamageInfoDetail* into, const Battle::Attack& attack,
                                                       Status* attacker, Status* receiver, int32_t combo,
                                                       Element attackerElement, Element defenderElement, bool isOnGuard,
                                                       bool isTeamBattle) {
    return s_enemyDetail.load(std::memory_order_relaxed)(into, attack, attacker, receiver, combo, attackerElement,
                                                         defenderElement, isOnGuard, isTeamBattle);
}

DamageInfoDetail* GameCalculation::GetCalculationCharacter(const Battle::Attack& attack, Status* attacker,
                                                           Status* receiver, Element attackerElement,
                                                           Element defenderElement) {
    if (attacker == nullptr || receiver == nullptr) managed::ThrowNullReference();
    const bool critical = DrawCritical(attack, attacker, 0);
    const float a = std::ceil(attacker->Buff->atk * float(attacker->Attack));
    float typePower = 1.0f;
    if (attacker->IsBoss && attacker->IsPlayableCharacterModel) typePower = CharaBossTypePower(attack.AttackButtonType);
    const float d = std::ceil(receiver->Buff->def * float(receiver->Defence));
    const float dp = std::pow(d, 0.8f);
    const float element = ElementRate(critical, attackerElement, defenderElement);
    const float random = DrawRange(0.95f, 1.05f);
    float v = typePower * ((((a - dp) * attack.Magnification) * element) * random);
    v = v * receiver->StEnhance->get_LastRcvDmgRateAll() * attacker->AtkAdjustRate * receiver->DefAdjustRate;

    auto* detail = managed::New<DamageInfoDetail>();
    detail->LastDamage = AtLeastOne<false>(v);
    detail->IsCritical = critical;
    detail->ElemAttacker = attackerElement;
    detail->ElemReceiver = defenderElement;
    detail->ElemRate = element;
    return detail;
}

float GameCalculation::GetRandomMagnification() { return DrawRange(0.95f, 1.05f); }

int32_t GameCalculation::GetMinMaxValue(int32_t min, int32_t max, int32_t level) {
    return int32_t(float(min) + float(max - min) * 0.01010101f * float(level - 1));
}

int32_t GameCalculation::CalcDot(float correctionPower, float powerRate) {
    return int32_t(std::ceil(correctionPower * powerRate));
}

float GameCalculation::GetDistanceXZ(MorvaEngine::Vector3 from, MorvaEngine::Vector3 to) {
    MorvaEngine::Vector3 d{to.x - from.x, 0.0f, to.z - from.z};
    return d.get_magnitude();
}

MorvaEngine::Vector3 GameCalculation::GetDirectXZ(MorvaEngine::Vector3 from, MorvaEngine::Vector3 to) {
    return MorvaEngine::Vector3::Normalize(MorvaEngine::Vector3{to.x - from.x, 0.0f, to.z - from.z});
}

float GameCalculation::GetCalculationEnemyBaseDamage(float attackPower, float defence, float attackMagnification,
                                                     float random, float critical, int32_t combo) {
    return (attackPower - defence) * attackMagnification * random * critical * (float(combo) * 0.001f + 1.0f);
}

bool GameCalculation::CalcStateEffectOccur(float probability) { return DrawValue() <= probability; }

int32_t GameCalculation::GetDotResult(int32_t hpMax, StateEffectType type, bool isPlayerSide) {
    float rate = 0;
    if (type == StateEffectType::Brn) {
        rate = isPlayerSide ? GameConstant::BadstatusDotRatePlayerBurn : GameConstant::BadstatusDotRateEnemyBurn;
    } else if (type == StateEffectType::Psn) {
        rate = isPlayerSide ? GameConstant::BadstatusDotRatePlayerPoison : GameConstant::BadstatusDotRateEnemyPoison;
    }
    return int32_t(std::floor(float(hpMax) * rate * 0.01f));
}

void GameCalculation::UseBaselineEnemyFormulaForTests(bool baseline) {
    s_baselineFormForTests = baseline;
    s_enemyDetail.store(CurrentEnemyDetailForm(), std::memory_order_relaxed);
}

void GameCalculation::SetRandomForTests(std::function<float(float, float)> f) {
    TestDraw() = std::move(f);
    const bool scripted = static_cast<bool>(TestDraw());
    s_valueDraw.store(scripted ? &TestValue : &FirstValueDraw, std::memory_order_relaxed);
    s_rangeDraw.store(scripted ? &TestRange : &FirstRangeDraw, std::memory_order_relaxed);
    s_testDraws = scripted;
    s_enemyDetail.store(CurrentEnemyDetailForm(), std::memory_order_relaxed);
}

MORVA_BIND(DamageInfoDetail) {
    MORVA_FIELD(LastDamage);
    MORVA_FIELD(IsCritical);
    MORVA_FIELD(IsGuard);
    MORVA_FIELD(ElemAttacker);
    MORVA_FIELD(ElemReceiver);
    MORVA_FIELD(ElemRate);
    MORVA_FIELD(IsHealing);
    MORVA_FIELD(IsBadStDamage);
    MORVA_FIELD(BadStType);
    MORVA_FIELD(IsTeamBattle);
    MORVA_FIELD(IsPlayerSideAttacker);
}

MORVA_BIND(GameCalculation) {
    MORVA_METHOD(GetRandomMagnification);
    MORVA_METHOD(GetMinMaxValue);
    MORVA_METHOD(CalcDot);
    MORVA_METHOD(GetDistanceXZ);
    MORVA_METHOD(GetDirectXZ);
    MORVA_METHOD(GetCalculationEnemyBaseDamage);
    MORVA_METHOD(CalcStateEffectOccur);
    MORVA_METHOD(GetDotResult);
}

}  // namespace Vantor::Games::QuestBattle::Utils
