// The attack value filled from hit-area rows, its setters and range; the element cycle's multipliers read
// from the character-element table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/AttackCoolTime.h"
#include "game/battle/quest/GameCalculation.h"
#include "game/battle/quest/characters/CharaBase.h"
#include "game/masterdata/records/MAttackCollision.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/AttackBehaviorModel.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/GameWorld.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace battleattacktest {
namespace {
using namespace Vantor::Games::QuestBattle::Battle;
using masterdatatest::MasterDataTest;
using masterdatatest::MasterTable;
using masterdatatest::Thrown;
using Vantor::Model::Orvels::AttackRangeType;
using Vantor::Model::Orvels::ImpactType;
using Vantor::Model::Orvels::MAttackCollision;
using Vantor::Model::Orvels::ShapeType;
using Cell = std::optional<std::string>;
using E = Vantor::Common::CharacterElementType;
using M = CharacterElementMagnification;
// A database NULL, which is not the same as "0" or an empty text: it marks a column the row has no
// figure for.
const Cell N = std::nullopt;

// The cells of a row are matched to the columns by position, so each row needs all fifteen in this
// order, with N for those that do not apply. Only memo is text.
MasterTable Collisions(std::vector<std::vector<Cell>> rows) {
    MasterTable table{"m_attack_collision", {}, std::move(rows)};
    for (const char* c :
         {"id", "memo", "range_type", "shape_type", "collision_radius", "collision_angle", "belt_shape_width",
          "belt_shape_length", "circle_shape_distance", "projectile_type", "projectile_width", "projectile_length",
          "projectile_speed", "projectile_time", "projectile_impact_radius"})
        table.columns.push_back({c, std::string(c) == "memo" ? "TEXT" : "INTEGER"});
    return table;
}

// The id is the element's number and the four rates are whole percentages: 150 is read as 1.5.
MasterTable Elements(std::vector<std::vector<Cell>> rows) {
    MasterTable table{"m_character_element", {}, std::move(rows)};
    for (const char* c : {"id", "effective_magnification", "non_effective_magnification", "crt_effective_magnification",
                          "crt_non_effective_magnification"})
        table.columns.push_back({c, "INTEGER"});
    return table;
}

// The five elements' rows the element tests read.
MasterTable TheElementRows() {
    // Row 3 stands last, so a lookup by position instead of id would fail. Its figures differ from
    // the others, which shows whose row was read: Hp against Atk must give 0.6 from Atk's row 3,
    // where Hp's own row would give 0.8.
    return Elements({{"1", "150", "80", "130", "90"},
                     {"2", "150", "80", "130", "90"},
                     {"4", "160", "70", "135", "95"},
                     {"5", "150", "80", "130", "90"},
                     {"3", "120", "60", "110", "75"}});
}

class AttackTest : public MasterDataTest {
  protected:
    void TearDown() override {
        // The element cache is static and outlives a test. Left filled, it would break the checks
        // that expect neutral rates before CacheMaster has run.
        M::ClearCacheForTests();
        MasterDataTest::TearDown();
    }
};

TEST_F(AttackTest, HitAreaRowsFillTheirOwnPartOnly) {
    // Lengths, widths and speeds are stored in hundredths and times in milliseconds: a radius of
    // 200 becomes 2.0, a speed of 1000 becomes 10 and a time of 2000 becomes 2 s. Angles are plain
    // degrees.
    WriteMasterDatabase({Collisions({
        {"360275", "fan", "1", "1", "200", "90", N, N, N, N, N, N, N, N, N},
        {"2", "belt", "1", "2", N, N, "80", "300", N, N, N, N, N, N, N},
        {"5", "bolt", "2", N, N, N, N, N, N, "1", "40", "50", "1000", "2000", "150"},
    })});
    Attack attack{};
    // The magnification and the ready time come from the caller, not from the row, and are stored
    // as given.
    attack.SetCollisionRecord(MAttackCollision::LoadFromPK(5), 1.5f, 0.25f);
    EXPECT_EQ(attack.RangeType, AttackRangeType::Projectile);
    // The name is built from the id; the row's memo, "bolt", is not used.
    EXPECT_EQ(attack.Name->ToUTF8(), "COL ID = 5");
    EXPECT_EQ(attack.CollisionId, 5);
    EXPECT_EQ(attack.Magnification, 1.5f);
    EXPECT_EQ(attack.ReadyTime, 0.25f);
    // The bolt row has NULL in the melee columns, so these fields keep the zeros that Attack{}
    // gave them.
    EXPECT_EQ(attack.ShapeRadius, 0);
    EXPECT_EQ(attack.ShapeAngle, 0);
    EXPECT_EQ(int(attack.ShapeType), 0);
    EXPECT_EQ(attack.ProjectileType, ImpactType::Stop);
    // The height does not follow from the row's length of 50, which would give 0.5, while the
    // width of 40 does become 0.4.
    EXPECT_EQ(attack.ProjectileHeight, 1.0f);
    EXPECT_EQ(attack.ProjectileWidth, 0.4f);
    EXPECT_EQ(attack.ProjectileImpactRadius, 1.5f);
    EXPECT_EQ(attack.KnockBackWeight, 1.0f);
    EXPECT_EQ(attack.UniqueHitFxPath->ToUTF8(), "");
    EXPECT_FLOAT_EQ(attack.get_AttackRange(), 16.0f);  // speed 10 x 2 s x 0.8

    // A melee row over it keeps the projectile figures it lacks.
    attack.SetCollisionRecord(MAttackCollision::LoadFromPK(360275), 1, 0);
    EXPECT_EQ(attack.ShapeType, ShapeType::Fan);
    EXPECT_EQ(attack.ShapeAngle, 90.0f);
    EXPECT_EQ(attack.ShapeRadius, 2.0f);
    // Still the bolt's speed, 1000 / 100, because the fan row has no value to put over it. An
    // Attack that is filled again therefore mixes old and new figures.
    EXPECT_EQ(attack.ProjectileSpeed, 10.0f);
    // The range follows the range type, which is melee again: the radius of 2 counts, and the
    // projectile figures left behind, worth 16, do not.
    EXPECT_EQ(attack.get_AttackRange(), 2.0f);
    // The fan row brought no length, so one is set by hand to make it exceed the radius.
    attack.ShapeLength = 3;
    EXPECT_EQ(attack.get_AttackRange(), 3.0f);  // the larger of radius and length

    Attack none{};
    // Thrown gives the managed exception as its type and message in one string, so the wording is
    // compared as well.
    EXPECT_EQ(Thrown([&] { none.SetCollisionRecord(nullptr, 1, 0); }),
              "System.NullReferenceException: Object reference not set to an instance of an object");
}

TEST_F(AttackTest, SetTakesTheAttackerAndItsStatusBeforeTheRow) {
    WriteMasterDatabase({Collisions({{"2", "belt", "1", "2", N, N, "80", "300", N, N, N, N, N, N, N}})});
    auto* go = managed::New<MorvaEngine::GameObject>(System::String::New("Boss"));
    auto* chara = go->AddComponent<Vantor::Games::QuestBattle::Characters::CharaBase>();
    // The owner type, boss flag, power and critical are expected to come from this status and not
    // from the CharaBase, which is only stored as the attacker.
    auto* status = managed::New<Vantor::Games::QuestBattle::UI::CharacterStatus>();
    status->CharaType = CharacterType::Enemy;
    status->IsBoss = true;
    status->Attack = 1200;
    status->Critical = 35;
    Attack attack{};
    attack.Set(chara, status, MAttackCollision::LoadFromPK(2), 2, 0.5f);
    // Attacker is a reference wrapper, so Get is needed to compare it with the plain pointer.
    EXPECT_EQ(attack.Attacker.Get(), chara);
    EXPECT_EQ(attack.OwnerType, CharacterType::Enemy);
    EXPECT_TRUE(attack.IsBoss);
    EXPECT_EQ(attack.Power, 1200);
    EXPECT_EQ(attack.Critical, 35);
    // From here on the values come from the row and the last two arguments, as with
    // SetCollisionRecord.
    EXPECT_EQ(attack.CollisionId, 2);
    EXPECT_EQ(attack.Magnification, 2.0f);
    EXPECT_EQ(attack.ShapeType, ShapeType::Belt);

    Attack none{};
    // The status and the row are both required; leaving out either one gives the same exception.
    EXPECT_EQ(Thrown([&] { none.Set(chara, nullptr, MAttackCollision::LoadFromPK(2), 1, 0); }),
              "System.NullReferenceException: Object reference not set to an instance of an object");
    EXPECT_EQ(Thrown([&] { none.Set(chara, status, nullptr, 1, 0); }),
              "System.NullReferenceException: Object reference not set to an instance of an object");
}

TEST_F(AttackTest, TheSampleHitAreasCoverEveryShapeAndImpact) {
    std::vector<SampleData::MasterTable> tables;
    std::string error;
    ASSERT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    // Writes all the sample tables, not only the hit areas, so the rows are read through the same
    // loader as in the other tests.
    WriteMasterDatabase(tables);
    std::set<int> shapes, impacts;
    managed::ForEach<MAttackCollision*>(MAttackCollision::LoadAll(System::String::Empty())->GetEnumerator(),
                                        [&](MAttackCollision* row) {
                                            // A new Attack for each row matters:
                                            // SetCollisionRecord leaves alone what a row lacks, so
                                            // a shared one would carry the figures of earlier rows
                                            // into later ones and hide a gap.
                                            Attack attack{};
                                            attack.SetCollisionRecord(row, 1, 0);
                                            // Only the half that belongs to the range type is
                                            // collected. A projectile row leaves the shape at 0,
                                            // which would otherwise turn up among the shapes.
                                            if (attack.RangeType == AttackRangeType::Fighting) {
                                                shapes.insert(int(attack.ShapeType));
                                            } else {
                                                impacts.insert(int(attack.ProjectileType));
                                            }
                                            // A range of 0 would mean that a row lacks the figures
                                            // its own type needs; the id in the message points to
                                            // that row.
                                            EXPECT_GT(attack.get_AttackRange(), 0) << row->get_Id();
                                        });
    EXPECT_EQ(shapes, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(impacts, (std::set<int>{0, 1, 2}));
    Attack whirl{};
    whirl.SetCollisionRecord(MAttackCollision::LoadFromPK(360275), 1, 0);
    // This is the sample data's row 360275, a full circle with a radius of 2.75, not the 90 degree
    // fan that the first test writes under the same id.
    EXPECT_EQ(whirl.ShapeAngle, 360.0f);
    EXPECT_FLOAT_EQ(whirl.get_AttackRange(), 2.75f);
}

TEST_F(AttackTest, SettersAndButtonKinds) {
    Attack attack{};
    // The probability is given in percent and the time in milliseconds: 25 becomes 0.25 and 1500
    // becomes 1.5 s.
    attack.SetBadStatus(gametest::S("Frz"), 25, 1500);
    EXPECT_EQ(attack.BadStatus->StatusType, StateEffectType::Frz);
    EXPECT_FLOAT_EQ(attack.BadStatus->Probability, 0.25f);
    EXPECT_FLOAT_EQ(attack.BadStatus->Time, 1.5f);
    // Only the exact name counts: other casing, the number of a status, an empty text and an
    // unknown word all give none. The probability then drops to 0 too, although 25 was passed.
    for (const char* name : {"frz", "2", "", "Poison"}) {
        attack.SetBadStatus(gametest::S(name), 25, 1500);
        EXPECT_EQ(attack.BadStatus->StatusType, StateEffectType::none) << name;
        EXPECT_EQ(attack.BadStatus->Probability, 0) << name;
    }
    // Null is treated like an unknown name and does not throw.
    attack.SetBadStatus(nullptr, 25, 1500);
    EXPECT_EQ(attack.BadStatus->StatusType, StateEffectType::none);
    attack.SetBadStatusTmp(gametest::S("Psn"), 50, 200);
    EXPECT_EQ(attack.BadStatus->StatusType, StateEffectType::Psn);
    // The empty braces pass a nullable time without a value. Reading it throws, so a known status
    // cannot be set without a time.
    EXPECT_EQ(Thrown([&] { attack.SetBadStatusTmp(gametest::S("Psn"), 50, {}); }),
              "System.InvalidOperationException: Nullable object must have a value.");

    Attack copy = attack;  // copies share the status and buff objects
    // The four last arguments are all different, so a swapped pair would show: 5 must arrive as
    // the attack buff and 8 as the buff time.
    attack.SetBuffParam(managed::New<Vantor::Model::AttackBehaviorModel>(
        1.0f, 0, false, 1.0f, Vantor::Model::HealType::None, 0.0f, 5, 6, 7, 8));
    EXPECT_EQ(copy.BadStatus, attack.BadStatus);
    EXPECT_EQ(attack.BuffInAtk->buffAtk, 5);
    EXPECT_EQ(attack.BuffInAtk->buffTime, 8);

    // The leading number decides and what follows it is ignored: "3x" is read as 3, which is Bow.
    attack.SetEffectType(gametest::S("3x"));
    EXPECT_EQ(attack.EffectType, AttackEffectType::Bow);
    attack.SetEffectType(gametest::S(""));
    attack.SetEffectType(nullptr);
    // Bow is still the value from "3x" above, since an empty or null text changes nothing.
    EXPECT_EQ(attack.EffectType, AttackEffectType::Bow);
    // Without a number at the start the text is an error and not a silent default, unlike an
    // unknown status name.
    EXPECT_EQ(Thrown([&] { attack.SetEffectType(gametest::S("x3")); }),
              "System.FormatException: Input string was not in a correct format.");

    struct Kind {
        AttackButtonType button;
        bool normal, heavy, ex;
    };
    // At most one of the three answers is true for a button. A number outside the enum, such as 9,
    // is none of them, so code that branches on these needs a case for that.
    for (const Kind& k :
         {Kind{AttackButtonType::Normal, true, false, false}, Kind{AttackButtonType::SP1, false, true, false},
          Kind{AttackButtonType::SP3, false, true, false}, Kind{AttackButtonType::Ex, false, false, true},
          Kind{AttackButtonType(9), false, false, false}}) {
        attack.AttackButtonType = k.button;
        EXPECT_EQ(attack.get_IsNormalAttack(), k.normal);
        EXPECT_EQ(attack.get_IsHeavyAttack(), k.heavy);
        EXPECT_EQ(attack.get_IsExAttack(), k.ex);
    }
}

TEST_F(AttackTest, ElementMultipliersComeFromTheStrongerSidesRow) {
    // Before any cache: every pair is neutral, the critical keeps its base.
    EXPECT_EQ(M::GetAttackMagnification(E::Hp, E::Def), 1.0f);
    // Without a row the result is 1, even though a base of 1.2 is passed in; the base is returned
    // only for a neutral pair, as the table below shows.
    EXPECT_EQ(M::GetCriticalMagnification(E::Hp, E::Def, 1.2f), 1.0f);
    EXPECT_EQ(M::GetMCharacterElement(E::Hp), nullptr);

    WriteMasterDatabase({TheElementRows()});
    // The rows are read into the cache here, so the database has to be written first; the lookups
    // below use the cache.
    M::CacheMaster();
    ASSERT_NE(M::GetMCharacterElement(E::Atk), nullptr);
    struct Case {
        E attacker, target;
        float attack, critical;
    };
    // Each pair picks a row and then a column. Hp against Atk is weak, so Atk's row 3 gives its
    // non-effective rates, 60 and 75, as 0.6 and 0.75. Turned round, Atk is strong and the same
    // row gives 120 and 110, as 1.2 and 1.1.
    for (const Case& c : {Case{E::Hp, E::Def, 1.5f, 1.3f},        // strong: the attacker's row
                          Case{E::Hp, E::Atk, 0.6f, 0.75f},       // weak: the target's row
                          Case{E::Def, E::Hp, 0.8f, 0.9f},        // Def is weak against Hp: Hp's row
                          Case{E::Atk, E::Hp, 1.2f, 1.1f},        // Atk beats Hp
                          Case{E::Sp, E::Crt, 1.5f, 1.3f},        // Sp and Crt beat each other
                          Case{E::Crt, E::Sp, 1.5f, 1.3f},        //
                          Case{E::Sp, E::Hp, 1.0f, 1.2f},         // neutral: the base unchanged
                          Case{E::Sp, E::None, 1.0f, 1.0f},       // weak against None: no row 0, so 1 (not the base)
                          Case{E::None, E::None, 1.0f, 1.0f}}) {  // strong side None: no row 0
        SCOPED_TRACE(std::to_string(int(c.attacker)) + " vs " + std::to_string(int(c.target)));
        EXPECT_FLOAT_EQ(M::GetAttackMagnification(c.attacker, c.target), c.attack);
        // The base of 1.2 differs from every critical rate in the rows, so a result of 1.2 can
        // only be the neutral case.
        EXPECT_FLOAT_EQ(M::GetCriticalMagnification(c.attacker, c.target, 1.2f), c.critical);
    }
    // An unknown number is answered with None instead of failing, which is why such an attacker
    // forms a strong pair with None.
    EXPECT_EQ(M::GetEffective(E(99)), E::None);
    // Crt has no element that it is weak against, and None stands for that. Against a None target
    // this counts as a pair without a row, which gives 1.
    EXPECT_EQ(M::GetNonEffective(E::Crt), E::None);
}

// The enemy damage takes the element rate its critical draw chose, from the rows: a critical hit the critical
// rate of a strong or weak pair and the base 1.2 of a neutral one, any other hit the plain rate or 1; the two draws
// are taken either way. Numbers outside the six elements (from a bad row or a server's character) are paired too:
// as an attacker such a number is strong and weak against None only, as a target it is neither.
TEST_F(AttackTest, EnemyDamageTakesTheElementRateItsCriticalDrawChose) {
    using Vantor::Games::QuestBattle::UI::CharacterStatus;
    using Vantor::Games::QuestBattle::Utils::GameCalculation;
    WriteMasterDatabase({TheElementRows()});
    M::CacheMaster();
    float critical = 0;
    int draws = 0;
    // Replaces the random source for the whole calculation. The lambda tells the two draws apart
    // by their lower bound: the critical draw starts at 0, the range draw does not.
    GameCalculation::SetRandomForTests([&](float min, float) {
        ++draws;
        return min == 0.0f ? critical : 1.0f;  // the value draw decides the critical, the range draw is 1
    });
    // The six real elements, then numbers just outside them, one far off and both ends of the int
    // range, so that a lookup using the number as an index would be caught.
    const E elements[] = {E::None, E::Hp, E::Sp, E::Atk,       E::Def,      E::Crt,
                          E(-1),   E(6),  E(99), E(INT32_MIN), E(INT32_MAX)};
    for (E attacker : elements) {
        for (E target : elements) {
            for (bool isCritical : {false, true}) {
                SCOPED_TRACE(std::to_string(int(attacker)) + " vs " + std::to_string(int(target)) +
                             (isCritical ? " critical" : ""));
                // The expected rate comes from the same functions the calculation should use, so
                // the loop proves that the right one was chosen; the rates themselves are pinned
                // by the spot checks at the end.
                const float rate = isCritical ? M::GetCriticalMagnification(attacker, target, 1.2f)
                                              : M::GetAttackMagnification(attacker, target);
                auto* from = managed::New<CharacterStatus>();
                from->Attack = 1000;
                Attack attack{};
                attack.Magnification = 1.0f;
                // The critical value counts in thousandths, so 500 is 0.5.
                attack.Critical = 500;  // a chance of 0.5: draws of 0 and 1 fall either side
                critical = isCritical ? 0.0f : 1.0f;
                // Reset for every combination, as the check below wants the count of a single
                // calculation.
                draws = 0;
                auto* detail = GameCalculation::GetCalculationEnemy(attack, from, managed::New<CharacterStatus>(), 0,
                                                                    attacker, target, false, false);
                EXPECT_EQ(detail->IsCritical, isCritical);
                EXPECT_EQ(detail->ElemRate, rate);
                // With an attack of 1000, a magnification of 1 and a range draw of 1, only the
                // element rate is left, and the result is rounded up: a rate of 1.5 gives 1500.
                // The fresh target status takes nothing off.
                EXPECT_EQ(detail->LastDamage, int32_t(std::ceil(rate * 1000.0f)));
                // Skipping a draw when the hit is not critical would shift every later number of a
                // shared random sequence.
                EXPECT_EQ(draws, 2);
            }
        }
    }
    // The lambda refers to locals of this test, so it must be removed before they go out of scope.
    GameCalculation::SetRandomForTests(nullptr);
    // Spot checks of the rows behind the rates above: strong, weak, neutral and the critical base.
    EXPECT_FLOAT_EQ(M::GetCriticalMagnification(E::Hp, E::Def, 1.2f), 1.3f);
    EXPECT_FLOAT_EQ(M::GetAttackMagnification(E::Hp, E::Atk), 0.6f);
    EXPECT_FLOAT_EQ(M::GetCriticalMagnification(E::Sp, E::Hp, 1.2f), 1.2f);
    EXPECT_FLOAT_EQ(M::GetAttackMagnification(E::Sp, E::Hp), 1.0f);
}

using Vantor::Games::QuestBattle::Battle::AttackCoolTime;

// A heavy-attack button's charge: from its reset point to full over the charge time, its events, the overlay
// fill and an early clear.
class AttackCoolTimeTest : public gametest::GameWorldTest {
  protected:
    // The charge time is given in milliseconds and read back in seconds. Both events write into
    // one list, so their order can be checked as well as their number.
    AttackCoolTime* Make(int32_t ms) {
        auto* ct = managed::New<AttackCoolTime>(ms, gametest::S("btn_sp1_on"));
        ct->OnChargeStart = managed::NewDelegate<System::Action>([this] { events.push_back("start"); });
        ct->OnChargeEnd = managed::NewDelegate<System::Action>([this] { events.push_back("end"); });
        return ct;
    }
    std::vector<std::string> events;
};

TEST_F(AttackCoolTimeTest, ChargeFromTheResetPointEndsOnceWhenFull) {
    AttackCoolTime* ct = Make(2000);
    // A new button starts out full and usable, without a first charge.
    EXPECT_TRUE(ct->get_IsClickable());
    EXPECT_FLOAT_EQ(ct->get_ChargeProgress(), 1.0f);
    EXPECT_FLOAT_EQ(ct->get_ChargeTime(), 2.0f);
    // The overlay covers the part still missing, 1 - progress: 0 when full and 0.5 when half
    // charged.
    EXPECT_EQ(ct->GetOffButtonFillAmount(), 0.0f);
    ct->UpdateCoolTime(0.5f);  // nothing charges yet
    EXPECT_TRUE(events.empty());

    // The reset point is a share of the whole charge and has to be set before Charge, which starts
    // from it: 0.5 of 2 s puts the charging time at 1 s.
    ct->set_ResetPoint(0.5f);
    ct->Charge();
    EXPECT_FALSE(ct->get_IsClickable());
    EXPECT_TRUE(ct->get_IsCharging());
    EXPECT_FLOAT_EQ(ct->get_ChargingTime(), 1.0f);
    EXPECT_FLOAT_EQ(ct->GetOffButtonFillAmount(), 0.5f);
    // Three steps of 0.25 s bring the time from 1 s to 1.75 s, and 1.75 / 2 is 0.875. The end
    // event must not have come yet.
    for (int i = 0; i < 3; ++i) ct->UpdateCoolTime(0.25f);
    EXPECT_FLOAT_EQ(ct->get_ChargeProgress(), 0.875f);
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    // The fourth step reaches exactly 2 s; arriving at the full time is enough and it need not be
    // passed.
    ct->UpdateCoolTime(0.25f);
    EXPECT_TRUE(ct->get_IsClickable());
    EXPECT_FALSE(ct->get_IsCharging());
    EXPECT_EQ(ct->get_ChargeProgress(), 1.0f);
    // An update after the end must do nothing, or the end event would be sent again on every
    // frame.
    ct->UpdateCoolTime(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
}

TEST_F(AttackCoolTimeTest, ClearEndsAChargeAtOnce) {
    AttackCoolTime* ct = Make(3000);
    // No reset point is set here, and the charge is only 1 s into its 3 s when it is cleared.
    ct->Charge();
    ct->UpdateCoolTime(1.0f);
    ct->Clear();
    EXPECT_TRUE(ct->get_IsClickable());
    EXPECT_EQ(ct->get_ChargeProgress(), 1.0f);
    // After a clear the charging time is 0 while the progress is 1, so the progress cannot be
    // worked out from the time alone once the charge is over.
    EXPECT_EQ(ct->get_ChargingTime(), 0.0f);
    ct->UpdateCoolTime(1.0f);
    // The update after the clear adds no second end, so a listener hears one end for each start
    // whether the charge ran out or was cut short.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
}

}  // namespace
}  // namespace battleattacktest
