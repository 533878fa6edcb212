// Damage formulas with the draws scripted: the enemy and character formulas in their written order, the
// critical chance with the combo bonus, the team battle's defence, the floor of 1 damage, and the small
// formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "game/battle/common/CollisionShapes.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/GameCalculation.h"
#include "game/battle/quest/SoulTreeEnhancement.h"
#include "game/battle/quest/characters/CharaBase.h"
#include "game/common/GameConstant.h"
#include "game/masterdata/records/AttackCollision.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/RandomBindings.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"

namespace battlegamecalculationtest {
namespace {
using namespace Vantor::Games::QuestBattle;
using Battle::AttackButtonType;
using Battle::StateEffectType;
using UI::CharacterStatus;
using Utils::DamageInfoDetail;
using Utils::GameCalculation;
using E = Vantor::Common::CharacterElementType;

class GameCalculationTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        ResetPendingHooksForTests();
        // Value draws come from the script (1 = never critical unless certain); every range draw is 1.
        GameCalculation::SetRandomForTests([this](float min, float max) {
            if (min == 0.0f && max == 1.0f) {
                if (values.empty()) return 1.0f;
                const float v = values.front();
                values.pop_front();
                return v;
            }
            ++rangeDraws;
            EXPECT_FLOAT_EQ(min, 0.95f);
            EXPECT_FLOAT_EQ(max, 1.05f);
            return 1.0f;
        });
        Battle::CharacterElementMagnification::ClearCacheForTests();
    }
    void TearDown() override {
        GameCalculation::SetRandomForTests(nullptr);
        GameCalculation::UseBaselineEnemyFormulaForTests(false);
        GameWorldTest::TearDown();
    }

    static CharacterStatus* Status(int32_t attack, int32_t defence, int32_t sp = 0) {
        auto* s = managed::New<CharacterStatus>();
        s->Attack = attack;
        s->Defence = defence;
        s->Sp = sp;
        return s;
    }
    static Battle::Attack Hit(AttackButtonType button, float magnification, int32_t critical = 0) {
        Battle::Attack a{};
        a.AttackButtonType = button;
        a.Magnification = magnification;
        a.Critical = critical;
        return a;
    }

    std::deque<float> values;
    int rangeDraws = 0;
};

TEST_F(GameCalculationTest, EnemyDamageFollowsTheFormula) {
    struct Case {
        const char* name;
        AttackButtonType button;
        int32_t attack, sp, defence;
        float magnification;
        bool guard, teamBattle;
        int32_t expected;
    };
    const Case cases[] = {
        {"SP2 with its SP term", AttackButtonType::SP2, 1000, 200, 400, 1.5f, false, false, 975},
        {"the same on guard", AttackButtonType::SP2, 1000, 200, 400, 1.5f, true, false, 98},
        {"normal has no SP term", AttackButtonType::Normal, 1000, 200, 400, 1.5f, false, false, 900},
        {"normal: a negative SP adds nothing either", AttackButtonType::Normal, 1000, -300, 400, 1.5f, false, false,
         900},
        {"normal: attack equal to defence is the least damage", AttackButtonType::Normal, 500, -300, 500, 1.5f, false,
         false, 1},
        {"SP1: attack equal to defence leaves the SP term", AttackButtonType::SP1, 500, 100, 500, 1.0f, false, false,
         20},
        {"Ex takes half the SP", AttackButtonType::Ex, 1000, 200, 400, 1.0f, false, false, 700},
        {"defence above attack still hurts", AttackButtonType::Normal, 100, 0, 500, 1.0f, false, false, 1},
        {"team battle: defence 5 counts 1", AttackButtonType::Normal, 10, 0, 5, 1.0f, false, true, 9},
        {"team battle: defence 2 counts 0", AttackButtonType::Normal, 10, 0, 2, 1.0f, false, true, 10},
        {"team battle: defence 0 stays 0", AttackButtonType::Normal, 10, 0, 0, 1.0f, false, true, 10},
        {"outside the team battle defence counts whole", AttackButtonType::Normal, 10, 0, 5, 1.0f, false, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DamageInfoDetail* d =
            GameCalculation::GetCalculationEnemy(Hit(c.button, c.magnification), Status(c.attack, 0, c.sp),
                                                 Status(0, c.defence), 0, E::Atk, E::Def, c.guard, c.teamBattle);
        EXPECT_EQ(d->LastDamage, c.expected);
        EXPECT_EQ(d->IsGuard, c.guard);
        EXPECT_TRUE(d->IsPlayerSideAttacker);
        EXPECT_FALSE(d->IsTeamBattle);  // the caller sets it
        EXPECT_EQ(d->ElemAttacker, E::Atk);
        EXPECT_EQ(d->ElemReceiver, E::Def);
        EXPECT_FLOAT_EQ(d->ElemRate, 1.0f);
    }
    EXPECT_EQ(rangeDraws, 12);
}

// The last rounding is the ceiling with a floor of 1 across the whole range: fractions just over and under an
// integer, the integers, the edge where floats stop holding fractions (2^23) and beyond, zero and negatives.
TEST_F(GameCalculationTest, TheDamageIsTheCeilingOfTheFormulaAndAtLeastOne) {
    const struct {
        float v;
        int32_t expected;
    } cases[] = {{0.25f, 1},
                 {0.99999994f, 1},
                 {1.0f, 1},
                 {1.0000001f, 2},
                 {2.5f, 3},
                 {41.0f, 41},
                 {41.000004f, 42},
                 {8388607.5f, 8388608},
                 {8388608.0f, 8388608},
                 {8388610.0f, 8388610},
                 {1.0e9f, 1000000000},
                 {0.0f, 1},
                 {-0.5f, 1},
                 {-7.0f, 1}};
    // Under the processor's form of the formula and the baseline's.
    for (bool baseline : {false, true}) {
        GameCalculation::UseBaselineEnemyFormulaForTests(baseline);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.v << (baseline ? " baseline" : ""));
            CharacterStatus* attacker = Status(1, 0);  // attack 1 against defence 0: the formula is its rates
            attacker->AtkAdjustRate = c.v;
            DamageInfoDetail* d = GameCalculation::GetCalculationEnemy(Hit(AttackButtonType::Normal, 1.0f), attacker,
                                                                       Status(0, 0), 0, E::None, E::None, false, false);
            EXPECT_EQ(d->LastDamage, c.expected);
        }
    }
    GameCalculation::UseBaselineEnemyFormulaForTests(false);
}

TEST_F(GameCalculationTest, BuffsRatesAndSoulTreeApplyToEnemyDamage) {
    CharacterStatus* attacker = Status(1000, 0);
    CharacterStatus* receiver = Status(0, 400);
    attacker->Buff->atk = 1.2f;  // A = 1200
    receiver->Buff->def = 0.5f;  // D = 200
    attacker->AtkAdjustRate = 2.0f;
    receiver->DefAdjustRate = 0.5f;
    attacker->StEnhance->sum->lastAtkDmgRateSp = 1.5f;
    DamageInfoDetail* d = GameCalculation::GetCalculationEnemy(Hit(AttackButtonType::SP1, 1.0f), attacker, receiver, 0,
                                                               E::None, E::None, false, false);
    EXPECT_EQ(d->LastDamage, 1500);  // 1000 x soul tree 1.5 x 2 x 0.5
}

TEST_F(GameCalculationTest, TypePowersComeFromTheGameConstants) {
    using Vantor::Common::GameConstant;
    const float spRate = GameConstant::PlayerAttackSpRateSp2, power = GameConstant::PlayerAttackTypePowerSp2;
    const float bossEx = GameConstant::CharaBossAttackTypePowerEx,
                bossNormal = GameConstant::CharaBossAttackTypePowerNormal;
    GameConstant::PlayerAttackSpRateSp2 = 0.5f;
    GameConstant::PlayerAttackTypePowerSp2 = 2.0f;
    GameConstant::CharaBossAttackTypePowerEx = 3.0f;
    GameConstant::CharaBossAttackTypePowerNormal = 0.5f;
    EXPECT_EQ(GameCalculation::GetCalculationEnemy(Hit(AttackButtonType::SP2, 1.0f), Status(1000, 0, 200),
                                                   Status(0, 400), 0, E::None, E::None, false, false)
                  ->LastDamage,
              1400);  // 2 x (600 + 200 x 0.5)

    // Only a boss played by a playable character's model takes the chara-boss powers.
    CharacterStatus* boss = Status(1000, 0);
    boss->IsBoss = true;
    const int32_t plain =
        GameCalculation::GetCalculationCharacter(Hit(AttackButtonType::Ex, 1.0f), boss, Status(0, 0), E::None, E::None)
            ->LastDamage;
    boss->IsPlayableCharacterModel = true;
    const int32_t ex =
        GameCalculation::GetCalculationCharacter(Hit(AttackButtonType::Ex, 1.0f), boss, Status(0, 0), E::None, E::None)
            ->LastDamage;
    const int32_t other =
        GameCalculation::GetCalculationCharacter(Hit(AttackButtonType(7), 1.0f), boss, Status(0, 0), E::None, E::None)
            ->LastDamage;
    GameConstant::PlayerAttackSpRateSp2 = spRate;
    GameConstant::PlayerAttackTypePowerSp2 = power;
    GameConstant::CharaBossAttackTypePowerEx = bossEx;
    GameConstant::CharaBossAttackTypePowerNormal = bossNormal;
    EXPECT_EQ(plain, 1000);
    EXPECT_EQ(ex, 3000);
    EXPECT_EQ(other, 500);  // an unknown button takes the normal power
}

TEST_F(GameCalculationTest, CriticalChanceGrowsWithTheComboUpToDouble) {
    struct Case {
        int32_t combo;
        float buffCri;
        float chance;
    };
    const Case cases[] = {{0, 1.0f, 0.1f}, {50, 1.0f, 0.15f}, {100, 1.0f, 0.2f}, {250, 1.0f, 0.2f}, {0, 1.5f, 0.15f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "combo " << c.combo << " buff " << c.buffCri);
        CharacterStatus* attacker = Status(0, 0);
        attacker->Buff->cri = c.buffCri;
        const Battle::Attack hit = Hit(AttackButtonType::Normal, 1.0f, 100);
        values = {c.chance - 0.001f, c.chance + 0.001f};
        EXPECT_TRUE(GameCalculation::GetisCritical(hit, attacker, c.combo));
        EXPECT_FALSE(GameCalculation::GetisCritical(hit, attacker, c.combo));
    }
}

TEST_F(GameCalculationTest, ACriticalHitUsesTheCriticalElementRate) {
    // Sp and Atk are unrelated in the element cycle: the critical base rate applies.
    values = {0.0f};
    DamageInfoDetail* d = GameCalculation::GetCalculationEnemy(
        Hit(AttackButtonType::SP2, 1.5f, 1), Status(1000, 0, 200), Status(0, 400), 0, E::Sp, E::Atk, false, false);
    EXPECT_TRUE(d->IsCritical);
    EXPECT_FLOAT_EQ(d->ElemRate, 1.2f);
    EXPECT_EQ(d->LastDamage, 1170);

    values = {0.0f};
    EXPECT_FLOAT_EQ(GameCalculation::GetCritical(Hit(AttackButtonType::Normal, 1, 1), Status(0, 0), E::Sp, E::Atk),
                    1.2f);
    values = {0.5f};
    EXPECT_FLOAT_EQ(GameCalculation::GetCritical(Hit(AttackButtonType::Normal, 1, 1), Status(0, 0), E::None, E::None),
                    1.0f);
}

// The enemy formula's element rate is the element table's for every pair of element values, the six elements and
// values outside them (an attacker outside answers as None, a defender outside is neither), critical or not: the
// formula's quick test of a pair strong or weak may leave out no pair the table rates.
TEST_F(GameCalculationTest, TheElementRateIsTheTablesForEveryPairOfValues) {
    for (int32_t a = -1; a <= 9; ++a) {
        for (int32_t d = -1; d <= 9; ++d) {
            for (bool critical : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "attacker " << a << ", defender " << d << (critical ? ", critical" : ""));
                values = {critical ? 0.0f : 1.0f};
                DamageInfoDetail* detail =
                    GameCalculation::GetCalculationEnemy(Hit(AttackButtonType::Normal, 1.0f, critical ? 1 : 0),
                                                         Status(1000, 0), Status(0, 400), 0, E(a), E(d), false, false);
                EXPECT_EQ(detail->IsCritical, critical);
                const float expected =
                    critical ? Battle::CharacterElementMagnification::GetCriticalMagnification(E(a), E(d), 1.2f)
                             : Battle::CharacterElementMagnification::GetAttackMagnification(E(a), E(d));
                EXPECT_EQ(detail->ElemRate, expected);
            }
        }
    }
}

TEST_F(GameCalculationTest, CharacterDamageSoftensDefenceAndTakesNoComboBonus) {
    DamageInfoDetail* d = GameCalculation::GetCalculationCharacter(Hit(AttackButtonType::Normal, 1.0f), Status(1000, 0),
                                                                   Status(0, 400), E::Hp, E::Sp);
    EXPECT_EQ(d->LastDamage, 880);  // 1000 - 400^0.8
    EXPECT_FALSE(d->IsPlayerSideAttacker);
    EXPECT_FALSE(d->IsGuard);

    CharacterStatus* receiver = Status(0, 400);
    receiver->StEnhance->sum->lastRcvDmgRateAll = 0.5f;
    EXPECT_EQ(GameCalculation::GetCalculationCharacter(Hit(AttackButtonType::Normal, 1.0f), Status(1000, 0), receiver,
                                                       E::None, E::None)
                  ->LastDamage,
              440);
    EXPECT_EQ(GameCalculation::GetCalculationCharacter(Hit(AttackButtonType::Normal, 1.0f), Status(10, 0),
                                                       Status(0, 5000), E::None, E::None)
                  ->LastDamage,
              1);

    // Critical 100 is 0.1 without the combo bonus: a draw of 0.12 misses.
    values = {0.12f};
    EXPECT_FALSE(GameCalculation::GetCalculationCharacter(Hit(AttackButtonType::Normal, 1.0f, 100), Status(1000, 0),
                                                          Status(0, 0), E::None, E::None)
                     ->IsCritical);
}

TEST_F(GameCalculationTest, FormsWithoutTheAttackersStatusReadItFromTheAttackingCharacter) {
    auto* go = managed::New<MorvaEngine::GameObject>(gametest::S("Attacker"));
    auto* chara = go->AddComponent<Vantor::Games::QuestBattle::Characters::CharaBase>();
    chara->CharacterStatus = Status(1000, 0);
    Battle::Attack attack = Hit(AttackButtonType::Normal, 1.0f);
    attack.Attacker = chara;
    EXPECT_EQ(GameCalculation::GetCalculationCharacter(attack, Status(0, 400), E::Hp, E::Sp)->LastDamage, 880);
    values = {0.0f};
    EXPECT_EQ(GameCalculation::GetCalculationEnemy(attack, Status(0, 400), 0, E::None, E::None, false)->LastDamage,
              GameCalculation::GetCalculationEnemy(attack, chara->CharacterStatus.Get(), Status(0, 400), 0, E::None,
                                                   E::None, false, false)
                  ->LastDamage);

    // An attack no character makes has no attacker's status.
    const std::string thrown = masterdatatest::Thrown([&] {
        GameCalculation::GetCalculationEnemy(Hit(AttackButtonType::Normal, 1.0f), Status(0, 0), 0, E::None, E::None,
                                             false);
    });
    EXPECT_NE(thrown.find("NullReferenceException"), std::string::npos) << thrown;
}

TEST_F(GameCalculationTest, SmallFormulas) {
    EXPECT_EQ(GameCalculation::GetMinMaxValue(100, 1090, 1), 100);
    EXPECT_EQ(GameCalculation::GetMinMaxValue(100, 1090, 100), 1090);
    EXPECT_EQ(GameCalculation::GetMinMaxValue(100, 1090, 2), 110);
    EXPECT_EQ(GameCalculation::CalcDot(10.0f, 0.55f), 6);
    EXPECT_EQ(GameCalculation::CalcDot(10.0f, 0.5f), 5);
    EXPECT_FLOAT_EQ(GameCalculation::GetDistanceXZ({0, 0, 0}, {3, 10, 4}), 5.0f);
    const MorvaEngine::Vector3 dir = GameCalculation::GetDirectXZ({1, 0, 1}, {1, 7, 3});
    EXPECT_FLOAT_EQ(dir.x, 0.0f);
    EXPECT_FLOAT_EQ(dir.y, 0.0f);
    EXPECT_FLOAT_EQ(dir.z, 1.0f);
    const MorvaEngine::Vector3 none = GameCalculation::GetDirectXZ({1, 0, 1}, {1, 5, 1});
    EXPECT_EQ(none.x + none.y + none.z, 0.0f);
    EXPECT_FLOAT_EQ(GameCalculation::GetCalculationEnemyBaseDamage(500, 100, 2, 1, 1.5f, 100), 1320.0f);
    EXPECT_FLOAT_EQ(GameCalculation::GetRandomMagnification(), 1.0f);

    values = {0.5f, 0.5f};
    EXPECT_TRUE(GameCalculation::CalcStateEffectOccur(0.5f));
    EXPECT_FALSE(GameCalculation::CalcStateEffectOccur(0.49f));
}

// The enemy formula is built for AVX beside the baseline and the processor's form runs; its roundings up are then
// the rounding instruction where the baseline's std::ceil is a truncation and a conversion back. The two give
// the same bits for every float the formula rounds: exhaustively over the magnitudes where rounding up changes a
// value and where the baseline's integer path ends (below 2^23 it converts, from 2^23 on every float is an integer),
// over every 4,099th bit pattern, and at the edges below. Signalling NaNs are left out: the rounding instruction
// quiets them and the baseline hands them back as they came, but every number the formula rounds is a product,
// which is never one.
[[gnu::noinline]] void CeilEachBaseline(const float* in, float* out, size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = std::ceil(in[i]);
}
#if defined(__x86_64__)
[[gnu::noinline, gnu::target("avx")]] void CeilEachAvx(const float* in, float* out, size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = std::ceil(in[i]);
}
#endif

TEST(DamageRoundingTest, TheProcessorsRoundingUpGivesTheBaselinesBitsForEveryProduct) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "one form only";
#else
    if (!__builtin_cpu_supports("avx")) GTEST_SKIP() << "the baseline form runs";
    constexpr size_t kBlock = 4096;
    std::vector<uint32_t> bits;
    bits.reserve(kBlock);
    std::vector<float> in(kBlock), baseline(kBlock), avx(kBlock);
    uint64_t compared = 0, differing = 0;
    auto flush = [&] {
        for (size_t i = 0; i < bits.size(); ++i) {
            uint32_t b = bits[i];
            if ((b & 0x7F800000u) == 0x7F800000u && (b & 0x007FFFFFu) != 0) b |= 0x00400000u;  // quiet
            std::memcpy(&in[i], &b, sizeof b);
        }
        CeilEachBaseline(in.data(), baseline.data(), bits.size());
        CeilEachAvx(in.data(), avx.data(), bits.size());
        for (size_t i = 0; i < bits.size(); ++i) {
            if (std::memcmp(&baseline[i], &avx[i], sizeof(float)) != 0 && ++differing <= 5) {
                ADD_FAILURE() << std::hexfloat << in[i] << ": baseline " << baseline[i] << ", AVX " << avx[i];
            }
        }
        compared += bits.size();
        bits.clear();
    };
    auto add = [&](uint32_t b) {
        bits.push_back(b);
        if (bits.size() == kBlock) flush();
    };
    // Every float of magnitude in [1/2, 2) and [2^22, 2^24), both signs.
    for (uint32_t exponent : {126u, 127u, 149u, 150u}) {
        for (uint32_t sign : {0u, 0x80000000u}) {
            for (uint32_t m = 0; m < (1u << 23); ++m) add(sign | exponent << 23 | m);
        }
    }
    for (uint64_t b = 0; b <= 0xFFFFFFFFu; b += 4099) add(uint32_t(b));
    const uint32_t edges[] = {0x00000000u, 0x00000001u, 0x007FFFFFu, 0x00800000u, 0x3EFFFFFFu, 0x3F000000u,
                              0x3F000001u, 0x3F7FFFFFu, 0x3F800000u, 0x3F800001u, 0x4AFFFFFFu, 0x4B000000u,
                              0x4B000001u, 0x4B7FFFFFu, 0x4B800000u, 0x4F000000u, 0x7F7FFFFFu, 0x7F800000u,
                              0x7FC00000u, 0x7FC00001u, 0x7FFFFFFFu};
    for (uint32_t b : edges) {
        add(b);
        add(b | 0x80000000u);
    }
    flush();
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(compared, 68'000'000u);
#endif
}

TEST_F(GameCalculationTest, DotDamageIsAPercentOfMaximumHpForBurnAndPoison) {
    struct Case {
        int32_t hpMax;
        StateEffectType type;
        bool playerSide;
        int32_t expected;
    };
    const Case cases[] = {{1000, StateEffectType::Brn, true, 50},  {1000, StateEffectType::Psn, true, 50},
                          {1000, StateEffectType::Brn, false, 50}, {1000, StateEffectType::Psn, false, 50},
                          {99, StateEffectType::Brn, true, 4},     {1000, StateEffectType::Frz, true, 0},
                          {1000, StateEffectType::Rcv, false, 0},  {1000, StateEffectType::none, true, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(GameCalculation::GetDotResult(c.hpMax, c.type, c.playerSide), c.expected)
            << c.hpMax << " type " << int(c.type) << " player " << c.playerSide;
    }
}

// A hit test and an enemy damage per pair, with the engine's own generator seeded: what each pair gives (hit,
// damage, critical) and how many draws the table took stay exactly as they were, so a faster path through the
// transforms, the statuses or the draws cannot move a single point of damage. Each table runs under both forms of
// the enemy formula (the processor's and the baseline's).
class DamageTableTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        ResetPendingHooksForTests();
        GameCalculation::SetRandomForTests(nullptr);
        saved_ = MorvaEngine::GetRandomState();
        MorvaEngine::SetRandomState(MorvaEngine::MakeRandomState(20261231u));
    }
    void TearDown() override {
        GameCalculation::UseBaselineEnemyFormulaForTests(false);
        MorvaEngine::SetRandomState(saved_);
        GameWorldTest::TearDown();
    }
    // A table under the enemy formula's form for this processor, then under the baseline's, each from the seed.
    template <class Table>
    void UnderBothForms(Table table) {
        for (bool baseline : {false, true}) {
            SCOPED_TRACE(baseline ? "the baseline form" : "the processor's form");
            GameCalculation::UseBaselineEnemyFormulaForTests(baseline);
            MorvaEngine::SetRandomState(MorvaEngine::MakeRandomState(20261231u));
            table();
        }
    }
    MorvaEngine::RandomState saved_{};
};

TEST_F(DamageTableTest, PairsGiveTheSameHitsDamageAndDraws) {
    UnderBothForms([&] {
        using namespace Vantor::Games::Common::Character::Attack;
        using MorvaEngine::Quaternion;
        using MorvaEngine::Vector3;
        using Vantor::Model::Orvels::FightingAttackCollision;
        using Vantor::Model::Orvels::ShapeType;
        CollisionShape* shapes[3] = {
            managed::New<CollisionShapeFanFactory>()->Create(
                managed::New<FightingAttackCollision>(ShapeType::Fan, 3.0f, 90, 0.0f, 0.0f, 0.0f)),
            managed::New<CollisionShapeBeltFactory>()->Create(
                managed::New<FightingAttackCollision>(ShapeType::Belt, 0.0f, 0, 2.0f, 5.0f, 0.0f)),
            managed::New<CollisionShapeCircleFactory>()->Create(
                managed::New<FightingAttackCollision>(ShapeType::Circle, 1.5f, 0, 0.0f, 0.0f, 2.0f))};
        // The attacker under a turned, scaled parent, so the world pose is more than the local one.
        auto* parent = managed::New<MorvaEngine::GameObject>(gametest::S("Parent"))->get_transform();
        parent->set_position(Vector3{0.5f, 0.0f, -0.25f});
        parent->set_rotation(Quaternion::Euler(0, 30, 0));
        parent->set_localScale(Vector3{1.5f, 1.5f, 1.5f});
        auto* attacker = managed::New<MorvaEngine::GameObject>(gametest::S("Attacker"))->get_transform();
        auto* target = managed::New<MorvaEngine::GameObject>(gametest::S("Target"))->get_transform();
        struct Expected {
            bool hit;
            int32_t damage;
            bool critical;
        };
        const Expected expected[] = {
            {false, 852, false}, {true, 1166, true},   {true, 1182, true},  {true, 1188, true},   {false, 1283, true},
            {false, 89, false},  {false, 1134, false}, {false, 1151, true}, {false, 1175, true},  {false, 1010, false},
            {true, 1047, true},  {false, 104, false},  {false, 929, false}, {false, 1178, false}, {true, 1269, true},
            {false, 1128, true}, {false, 1081, true},  {false, 120, true}};
        constexpr int kPairs = int(sizeof expected / sizeof expected[0]);
        for (int i = 0; i < kPairs; ++i) {
            SCOPED_TRACE("pair " + std::to_string(i));
            attacker->set_parent(i % 4 == 3 ? parent : nullptr);
            const float angle = float(i) * 0.7f;
            attacker->set_position(
                Vector3{-3.0f + std::sin(angle) * float(i % 7), 0.1f * float(i % 3), std::cos(angle) * float(i % 5)});
            attacker->set_rotation(Quaternion::Euler(0, float(i * 37 % 360), 0));
            target->set_position(attacker->get_position() +
                                 Vector3{std::sin(angle * 1.3f) * 3.0f, 0.2f, std::cos(angle * 0.9f) * 3.5f});
            auto* from = managed::New<CharacterStatus>();
            from->Attack = 900 + i % 100;
            from->Sp = 300;
            auto* to = managed::New<CharacterStatus>();
            to->Defence = 200 + i * 13 % 50;
            Battle::Attack attack{};
            attack.AttackButtonType = static_cast<AttackButtonType>(i % 5);
            attack.Magnification = 1.2f + 0.05f * float(i % 4);
            attack.Critical = 400;
            const bool hit = shapes[i % 3]->CheckHit(attacker, target);
            DamageInfoDetail* detail = GameCalculation::GetCalculationEnemy(attack, from, to, i * 11 % 120, E::Hp,
                                                                            E::Hp, i % 6 == 5, i % 7 == 6);
            EXPECT_EQ(hit, expected[i].hit);
            EXPECT_EQ(detail->LastDamage, expected[i].damage);
            EXPECT_EQ(detail->IsCritical, expected[i].critical);
        }
        // The same number of draws: the generator stands where it stood.
        EXPECT_EQ(MorvaEngine::RandomNextUInt(), 3984661246u);
    });
}

// A detail written again by the enemy formula reads as the new one the allocating form gives: the same damage,
// draws and flags, and nothing left of what the detail held before (a healing, a bad status, a team battle's side).
TEST_F(DamageTableTest, AWrittenAgainDetailReadsAsANewOne) {
    UnderBothForms([&] {
        struct Case {
            AttackButtonType button;
            int32_t combo;
            E attacker, defender;
            bool guard, teamBattle;
        };
        const Case cases[] = {{AttackButtonType::Normal, 0, E::Hp, E::Def, false, false},
                              {AttackButtonType::SP1, 40, E::Atk, E::Hp, true, false},
                              {AttackButtonType::SP3, 119, E::Def, E::Atk, false, true},
                              {AttackButtonType::Ex, 7, E::Crt, E::Sp, true, true},
                              {AttackButtonType::SP2, 100, E::None, E::None, false, false}};
        auto* kept = managed::New<DamageInfoDetail>();
        for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE("case " + std::to_string(i));
            auto* from = managed::New<CharacterStatus>();
            from->Attack = 900 + int32_t(i) * 37;
            from->Sp = 250;
            auto* to = managed::New<CharacterStatus>();
            to->Defence = 180 + int32_t(i) * 11;
            Battle::Attack attack{};
            attack.AttackButtonType = c.button;
            attack.Magnification = 1.1f + 0.1f * float(i);
            attack.Critical = 500;
            kept->LastDamage = -7;
            kept->IsCritical = !kept->IsCritical;
            kept->IsGuard = !c.guard;
            kept->ElemRate = 3.0f;
            kept->IsHealing = true;
            kept->IsBadStDamage = true;
            kept->BadStType = StateEffectType::Psn;
            kept->IsTeamBattle = true;
            kept->IsPlayerSideAttacker = false;
            const MorvaEngine::RandomState before = MorvaEngine::GetRandomState();
            DamageInfoDetail* fresh = GameCalculation::GetCalculationEnemy(attack, from, to, c.combo, c.attacker,
                                                                           c.defender, c.guard, c.teamBattle);
            const uint32_t nextAfterFresh = MorvaEngine::RandomNextUInt();
            MorvaEngine::SetRandomState(before);
            DamageInfoDetail* written = GameCalculation::GetCalculationEnemy(
                kept, attack, from, to, c.combo, c.attacker, c.defender, c.guard, c.teamBattle);
            EXPECT_EQ(written, kept);
            EXPECT_EQ(MorvaEngine::RandomNextUInt(), nextAfterFresh);
            EXPECT_EQ(written->LastDamage, fresh->LastDamage);
            EXPECT_EQ(written->IsCritical, fresh->IsCritical);
            EXPECT_EQ(written->IsGuard, fresh->IsGuard);
            EXPECT_EQ(written->ElemAttacker, fresh->ElemAttacker);
            EXPECT_EQ(written->ElemReceiver, fresh->ElemReceiver);
            EXPECT_EQ(written->ElemRate, fresh->ElemRate);
            EXPECT_EQ(written->IsHealing, fresh->IsHealing);
            EXPECT_EQ(written->IsBadStDamage, fresh->IsBadStDamage);
            EXPECT_EQ(written->BadStType, fresh->BadStType);
            EXPECT_EQ(written->IsTeamBattle, fresh->IsTeamBattle);
            EXPECT_EQ(written->IsPlayerSideAttacker, fresh->IsPlayerSideAttacker);
        }
        const std::string thrown = masterdatatest::Thrown([&] {
            GameCalculation::GetCalculationEnemy(nullptr, Battle::Attack{}, managed::New<CharacterStatus>(),
                                                 managed::New<CharacterStatus>(), 0, E::None, E::None, false, false);
        });
        EXPECT_NE(thrown.find("NullReferenceException"), std::string::npos) << thrown;
    });
}

// A status missing a link the enemy formula reads through raises where the formula first reads it, after the
// draws made before that point and none after: the attacker's buff before the critical draw, the receiver's buff
// between the draws, the soul tree and its sum after both (the sum only for a button whose rate it holds). The
// formula reads its links once, ahead of the draws, so this pins that a missing one is still found in its place.
TEST_F(DamageTableTest, AMissingLinkRaisesAfterTheDrawsBeforeItsFirstRead) {
    UnderBothForms([&] {
        struct Case {
            const char* name;
            void (*unlink)(CharacterStatus* attacker, CharacterStatus* receiver);
            AttackButtonType button;
            int draws;  // -1: no exception
        };
        const Case cases[] = {
            {"attacker's buff", [](CharacterStatus* a, CharacterStatus*) { a->Buff = nullptr; },
             AttackButtonType::Normal, 0},
            {"receiver's buff", [](CharacterStatus*, CharacterStatus* r) { r->Buff = nullptr; }, AttackButtonType::SP1,
             1},
            {"attacker's soul tree", [](CharacterStatus* a, CharacterStatus*) { a->StEnhance = nullptr; },
             AttackButtonType::Ex, 2},
            {"soul tree's sum", [](CharacterStatus* a, CharacterStatus*) { a->StEnhance->sum = nullptr; },
             AttackButtonType::SP3, 2},
            {"soul tree's sum, a button without its rate",
             [](CharacterStatus* a, CharacterStatus*) { a->StEnhance->sum = nullptr; },
             static_cast<AttackButtonType>(9), -1},
            {"the receiver's soul tree, never read",
             [](CharacterStatus*, CharacterStatus* r) { r->StEnhance = nullptr; }, AttackButtonType::Normal, -1},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            auto* from = managed::New<CharacterStatus>();
            from->Attack = 950;
            auto* to = managed::New<CharacterStatus>();
            to->Defence = 210;
            c.unlink(from, to);
            Battle::Attack attack{};
            attack.AttackButtonType = c.button;
            attack.Magnification = 1.25f;
            attack.Critical = 300;
            const MorvaEngine::RandomState before = MorvaEngine::GetRandomState();
            const std::string thrown = masterdatatest::Thrown([&] {
                GameCalculation::GetCalculationEnemy(managed::New<DamageInfoDetail>(), attack, from, to, 12, E::Hp,
                                                     E::Atk, false, false);
            });
            const MorvaEngine::RandomState after = MorvaEngine::GetRandomState();
            if (c.draws < 0) {
                EXPECT_EQ(thrown, "") << thrown;
            } else {
                EXPECT_NE(thrown.find("NullReferenceException"), std::string::npos) << thrown;
            }
            // The generator moved by exactly the draws made before the raise (two when nothing raised).
            MorvaEngine::SetRandomState(before);
            for (int i = 0; i < (c.draws < 0 ? 2 : c.draws); ++i) MorvaEngine::RandomNextUInt();
            const MorvaEngine::RandomState expected = MorvaEngine::GetRandomState();
            EXPECT_TRUE(after.x == expected.x && after.y == expected.y && after.z == expected.z &&
                        after.w == expected.w);
            MorvaEngine::SetRandomState(after);
        }
    });
}

// The same over many seeds and every shape, both formulas, all buttons, elements, guard and team battle: each
// seed's outcomes (hit, damage, critical, element rate, guard) are folded into one number recorded from the
// plain road, so a faster road that moves any damage, draw or hit under any seed fails here.
TEST_F(DamageTableTest, ManySeedsGiveTheRecordedOutcomes) {
    UnderBothForms([&] {
        using namespace Vantor::Games::Common::Character::Attack;
        using MorvaEngine::Quaternion;
        using MorvaEngine::Vector3;
        using Vantor::Model::Orvels::FightingAttackCollision;
        using Vantor::Model::Orvels::ShapeType;
        CollisionShape* shapes[4] = {
            managed::New<CollisionShapeFanFactory>()->Create(
                managed::New<FightingAttackCollision>(ShapeType::Fan, 3.0f, 120, 0.0f, 0.0f, 0.0f)),
            managed::New<CollisionShapeBeltFactory>()->Create(
                managed::New<FightingAttackCollision>(ShapeType::Belt, 0.0f, 0, 2.5f, 4.0f, 0.0f)),
            managed::New<CollisionShapeCircleFactory>()->Create(
                managed::New<FightingAttackCollision>(ShapeType::Circle, 1.75f, 0, 0.0f, 0.0f, 1.5f)),
            managed::New<CollisionShapeTailFactory>()->Create(
                managed::New<FightingAttackCollision>(ShapeType::Tail, 0.0f, 0, 2.0f, 3.5f, 0.0f))};
        auto* parent = managed::New<MorvaEngine::GameObject>(gametest::S("Parent"))->get_transform();
        parent->set_position(Vector3{-0.75f, 0.25f, 0.5f});
        parent->set_rotation(Quaternion::Euler(0, -50, 0));
        parent->set_localScale(Vector3{1.25f, 0.8f, 1.25f});
        auto* attacker = managed::New<MorvaEngine::GameObject>(gametest::S("Attacker"))->get_transform();
        auto* target = managed::New<MorvaEngine::GameObject>(gametest::S("Target"))->get_transform();
        const E elements[] = {E::None, E::Hp, E::Sp, E::Atk, E::Def, E::Crt};
        // Recorded from the road before any of its fast paths; one per seed.
        const struct {
            uint32_t seed;
            uint64_t outcomes;
        } seeds[] = {{1u, 11631911895678106912u},         {7u, 11043767933498455093u},
                     {20261231u, 8368515869259833130u},   {4000000007u, 4156252461602190486u},
                     {123456789u, 15620577225116512347u}, {99u, 5713084273830755789u}};
        constexpr int kPairs = 240;
        int hits[4] = {}, criticals = 0;
        for (const auto& s : seeds) {
            SCOPED_TRACE("seed " + std::to_string(s.seed));
            MorvaEngine::SetRandomState(MorvaEngine::MakeRandomState(s.seed));
            uint64_t h = 1469598103934665603u;
            auto fold = [&h](uint32_t v) { h = (h ^ v) * 1099511628211u; };
            for (int i = 0; i < kPairs; ++i) {
                const float angle = float(i) * 0.37f + float(s.seed % 11);
                attacker->set_parent(i % 4 == 3 ? parent : nullptr);
                attacker->set_position(Vector3{std::sin(angle) * 2.0f, 0.05f * float(i % 5), std::cos(angle * 1.1f)});
                attacker->set_rotation(Quaternion::Euler(float(i % 3) * 5.0f, float(i * 53 % 360), 0));
                target->set_position(attacker->get_position() +
                                     Vector3{std::sin(angle * 1.7f) * 3.0f, 0.1f, std::cos(angle * 0.8f) * 3.0f});
                auto* from = managed::New<CharacterStatus>();
                from->Attack = 700 + i * 7 % 400;
                from->Sp = 100 + i % 300;
                from->AtkAdjustRate = 1.0f + 0.125f * float(i % 3);
                from->IsBoss = i % 9 == 4;
                from->IsPlayableCharacterModel = i % 2 == 0;
                auto* to = managed::New<CharacterStatus>();
                to->Defence = 150 + i * 13 % 120;
                to->DefAdjustRate = 1.0f - 0.0625f * float(i % 4);
                Battle::Attack attack{};
                attack.AttackButtonType = static_cast<AttackButtonType>(i % 6);
                attack.Magnification = 1.0f + 0.07f * float(i % 5);
                attack.Critical = 50 + i % 4 * 100;
                const bool hit = shapes[i % 4]->CheckHit(attacker, target);
                hits[i % 4] += hit ? 1 : 0;
                fold(hit ? 1u : 0u);
                const E a = elements[i % 6], d = elements[(i / 6) % 6];
                DamageInfoDetail* detail = i % 5 == 4
                                               ? GameCalculation::GetCalculationCharacter(attack, from, to, a, d)
                                               : GameCalculation::GetCalculationEnemy(attack, from, to, i * 7 % 130, a,
                                                                                      d, i % 6 == 5, i % 7 == 6);
                criticals += detail->IsCritical ? 1 : 0;
                fold(uint32_t(detail->LastDamage));
                fold((detail->IsCritical ? 1u : 0u) | (detail->IsGuard ? 2u : 0u) |
                     (detail->IsPlayerSideAttacker ? 4u : 0u));
                uint32_t rate;
                std::memcpy(&rate, &detail->ElemRate, sizeof rate);
                fold(rate);
            }
            fold(MorvaEngine::RandomNextUInt());
            EXPECT_EQ(h, s.outcomes);
        }
        // The table reaches both sides of every test: each shape hits and misses, some hits are critical.
        constexpr int kAll = kPairs * int(sizeof seeds / sizeof seeds[0]);
        for (int shape = 0; shape < 4; ++shape) {
            EXPECT_GT(hits[shape], kAll / 80) << "shape " << shape;
            EXPECT_LT(hits[shape], kAll / 4 - kAll / 80) << "shape " << shape;
        }
        EXPECT_GT(criticals, kAll / 20);
        EXPECT_LT(criticals, kAll / 2);
    });
}
}  // namespace
}  // namespace battlegamecalculationtest
