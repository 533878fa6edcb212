// Soul-tree bonuses: contributions on zero own and linked sets, sums over the defaults with their clamps,
// the chances drawn from a seeded generator, the survival used once per battle, and the pop-up lines.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "game/battle/quest/Attack.h"
#include "game/battle/quest/SoulTreeEnhancement.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/CharacterSkillModel.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Random.h"

namespace battlesoultreetest {
namespace {
using namespace Vantor::Games::QuestBattle;
using Battle::AttackButtonType;
using Vantor::Model::CharacterSkillModel;
using Skills = System::Collections::Generic::List<CharacterSkillModel*>;
using Cell = std::optional<std::string>;

// Builds the skill list in the order given, so a type that appears twice stays as two entries. A
// null type pointer becomes a null string, which lets a test feed Setup a skill that has no type.
Skills* Make(std::initializer_list<std::pair<const char*, int32_t>> skills) {
    auto* list = managed::New<Skills>();
    for (const auto& [type, value] : skills)
        list->Add(managed::New<CharacterSkillModel>(type ? System::String::New(type) : nullptr, value));
    return list;
}

class SoulTreeTest : public masterdatatest::MasterDataTest {
  protected:
    void TearDown() override {
        // The generator belongs to the class, not to one tree, so a seeded one left in place would
        // carry its draws into the next test.
        SoulTreeEnhancement::SetRandom(nullptr);
        MasterDataTest::TearDown();
    }
};

// The two set-ups add to one sum: the cool time starts at 1 and loses 0.3 from the own skills and
// 0.2 from the linked ones, which leaves 0.5. The skills with a null or unknown type must pass
// without any effect.
TEST_F(SoulTreeTest, SumsStartFromTheDefaultsAndContributionsFromZero) {
    auto* tree = managed::New<SoulTreeEnhancement>();
    tree->Setup(Make({{"cool_time_reudction_rate", 30},
                      {"last_atk_dmg_up_rate_heavy", 25},
                      {nullptr, 50},
                      {"drop_up_coin_amount_rate", 40},
                      {"unknown", 10}}),
                true);
    tree->Setup(
        Make({{"cool_time_reudction_rate", 20}, {"regist_frz_time_rate", 150}, {"block_start_healing_rate", 5}}),
        false);
    // A null list is accepted and adds nothing; the sum checked next still holds both earlier
    // sets.
    tree->Setup(nullptr, true);
    EXPECT_FLOAT_EQ(tree->get_CoolTimeLengthRate(), 0.5f);
    EXPECT_FLOAT_EQ(tree->get_MineParam()->coolTimeLengthRate, 0.0f);  // -0.3 clamped at 0
    // The linked set also starts at zero: 0 - 0.2 is clamped to 0.
    EXPECT_FLOAT_EQ(tree->link->coolTimeLengthRate, 0.0f);
    EXPECT_FLOAT_EQ(tree->get_BadStTimeRateFrz(), 0.0f);  // 1 - 1.5, clamped
    EXPECT_FLOAT_EQ(tree->get_BadStTimeRatePsn(), 1.0f);
    // This rate starts at 0 rather than 1, so a value of 5 gives 5 / 100 = 0.05.
    EXPECT_FLOAT_EQ(tree->get_BlockStartHealingRate(), 0.05f);
    EXPECT_FLOAT_EQ(tree->get_LastRcvDmgRateAll(), 1.0f);
    EXPECT_EQ(tree->get_LinkParam(), tree->get_MineParam());

    struct Case {
        AttackButtonType button;
        float damage;
    };
    // The heavy bonus of 25 reaches SP2 alone here: 100 * 1.25 = 125. The last case is a button
    // value of 7, which must return the damage unchanged.
    for (const Case& c : {Case{AttackButtonType::Normal, 100}, Case{AttackButtonType::SP2, 125},
                          Case{AttackButtonType::Ex, 100}, Case{AttackButtonType(7), 100}}) {
        EXPECT_FLOAT_EQ(tree->LastAtkDmgCalc(c.button, 100), c.damage) << int(c.button);
    }

    auto* overCap = managed::New<SoulTreeEnhancement>();
    // Equal types add up within one list: 1 - 0.7 - 0.45 = -0.15, clamped to exactly 0.
    overCap->Setup(Make({{"cool_time_reudction_rate", 70}, {"cool_time_reudction_rate", 45}}), true);
    EXPECT_EQ(overCap->get_CoolTimeLengthRate(), 0.0f);
    EXPECT_EQ(TakeLogLines().size(), 0u);  // the set-up line is at the debug level
}

TEST_F(SoulTreeTest, ChancesDrawAndTheSurvivalFiresOncePerBattle) {
    SoulTreeEnhancement::SetRandom(std::make_unique<managed::corlib::Random>(11));
    auto* sure = managed::New<SoulTreeEnhancement>();
    sure->Setup(Make({{"dying_survival_probability", 100}, {"dmg_invalid_probability", 100}}), true);
    // Reading this getter changes the tree: the first success uses the survival up, so even a
    // chance of 100 % fails on the later reads. The damage check below has no such limit and
    // succeeds twice.
    EXPECT_TRUE(sure->get_IsDyingSurvivalProb());
    EXPECT_FALSE(sure->get_IsDyingSurvivalProb());
    EXPECT_FALSE(sure->get_IsDyingSurvivalProb());
    EXPECT_TRUE(sure->get_IsRcvDmgInvalidProb());
    EXPECT_TRUE(sure->get_IsRcvDmgInvalidProb());

    auto* never = managed::New<SoulTreeEnhancement>();
    EXPECT_FALSE(never->get_IsDyingSurvivalProb());
    EXPECT_FALSE(never->get_IsRcvDmgInvalidProb());
    EXPECT_EQ(never->VitalAbsorbProbCalc(100), 0);  // no soul skill feeds the absorb values
    // The absorb values are written straight into the sum, since no skill can set them. With a
    // sure chance, 99 * 0.25 = 24.75 and the fraction is dropped, giving 24.
    never->sum->vitalAbsorbProb = 1.0f;
    never->sum->vitalAbsorbRate = 0.25f;
    EXPECT_EQ(never->VitalAbsorbProbCalc(99), 24);

    // A quarter chance over a seeded generator lands near a quarter.
    auto* quarter = managed::New<SoulTreeEnhancement>();
    // Passed as a linked set, which shows that the draw uses the sum and not just the own skills.
    quarter->Setup(Make({{"dmg_invalid_probability", 25}}), false);
    int hits = 0;
    for (int i = 0; i < 4000; ++i) hits += quarter->get_IsRcvDmgInvalidProb() ? 1 : 0;
    // The expected count is 4000 * 0.25 = 1000 with a standard deviation of about 27, so the
    // margin of 120 is more than four deviations wide.
    EXPECT_NEAR(hits, 1000, 120);
}

TEST_F(SoulTreeTest, PopUpLinesShowPercentsHalvesToEven) {
    std::vector<SampleData::MasterTable> tables;
    std::string error;
    ASSERT_TRUE(SampleData::ReadMasterSchema(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    for (auto& t : tables) {
        if (t.name != "m_dictionary") continue;
        // Any row with this key is removed first, so the one added below is the single match.
        std::erase_if(t.rows, [](const std::vector<Cell>& r) { return r[0] == "soullink_dying_survival_probability"; });
        std::vector<Cell> row(t.columns.size(), std::nullopt);
        row[0] = "soullink_dying_survival_probability";
        for (size_t i = 0; i < t.columns.size(); ++i)
            if (t.columns[i].name == "content_en") row[i] = "Survive a lethal blow";
        t.rows.push_back(row);
    }
    // The tables have to be written before the tree looks up a name, or the line would not find
    // the new text.
    WriteMasterDatabase(tables);

    auto* tree = managed::New<SoulTreeEnhancement>();
    tree->Setup(Make({{"dying_survival_probability", 5}}), true);
    // Set directly because skill values are whole percents and could not produce a half. The own
    // value keeps the 5 from Setup.
    tree->sum->dyingSurvivalProb = 0.125f;   // 12.5 goes to 12
    tree->link->dyingSurvivalProb = 0.145f;  // 14.5 goes to 14
    EnhanceData* line = tree->GetDyingSurvivalProb();
    EXPECT_EQ(gametest::U(line->nameVal), "Survive a lethal blow");
    EXPECT_EQ(line->sumVal, 12);
    EXPECT_EQ(line->mineVal, 5);
    EXPECT_EQ(line->linkVal, 14);
    EXPECT_TRUE(line->get_IsHaveMine());
    EXPECT_TRUE(line->get_IsHaveLink());

    EnhanceData* healing = tree->GetBlockStartHealingRate();  // no own skill: 0 % own, 0 % linked
    EXPECT_EQ(healing->sumVal, 0);
    EXPECT_FALSE(healing->get_IsHaveMine());
    EXPECT_FALSE(healing->get_IsHaveLink());
    EXPECT_EQ(gametest::U(healing->nameVal), "Healing at each new area");  // the sample's text
    EXPECT_EQ(gametest::U(tree->GetVitalAbsorbProb()->nameVal), "体力吸収");
    EXPECT_EQ(tree->GetRcvDmgInvalidProb()->mineVal, 0);
}

}  // namespace
}  // namespace battlesoultreetest
