// The battle and menu constants: code defaults, the master rows and their conversions, applying the
// table once per run, a failed application and its retry, values that do not read, the single-row reads
// and the integer constants, and the aspect classes with the map's lateral ratio.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/common/CameraInfo.h"
#include "game/common/ConstantValues.h"
#include "game/common/GameConstant.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/ios/Screen.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace {

using gametest::S;
using Vantor::Common::CameraInfo;
using Vantor::Common::GameConstant;
using Vantor::Common::MenuConstant;

// Copies the list item by item into a vector, so a test can compare all thresholds, their order
// and their number in one check. The list is used without a null check, so the getter has to
// return one even before the table is applied.
std::vector<int32_t> ConstantThresholds() {
    std::vector<int32_t> values;
    auto* list = GameConstant::get_BossExIgniteHpThresholds();
    for (int32_t i = 0; i < list->get_Count(); ++i) values.push_back(list->get_Item(i));
    return values;
}

// The constants are static and outlive a single test, so they are reset both before and after each
// one. A test writes its own variant of the sample rows and then calls SetReflection itself.
class GameConstantTest : public masterdatatest::MasterGameWorldTest {
  protected:
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        GameConstant::ResetForTests();
        std::vector<SampleData::MasterTable> tables;
        std::string error;
        // A fatal failure here makes gtest skip the test body, so no test runs against an empty
        // sampleRows_.
        ASSERT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
        for (const auto& table : tables) {
            if (table.name != "m_constant") continue;
            // The id is dereferenced unchecked, so it must not be NULL. A NULL value is stored as
            // empty text; only the changes argument of WriteConstants can put a real NULL in the
            // table.
            for (const auto& row : table.rows) sampleRows_[*row[0]] = row[1].value_or("");
        }
    }
    void TearDown() override {
        GameConstant::ResetForTests();
        MasterGameWorldTest::TearDown();
    }
    // The sample's constant rows with some values replaced (nullopt: NULL) and some rows left out.
    void WriteConstants(const std::map<std::string, std::optional<std::string>>& changes,
                        const std::vector<std::string>& missing = {}) {
        SampleData::MasterTable table{"m_constant", {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}}, {}};
        // The loop runs over the sample's ids, so a change for an id the sample lacks is dropped
        // without a word. An id named in both arguments is left out.
        for (const auto& [id, value] : sampleRows_) {
            bool skip = false;
            for (const auto& gone : missing) skip = skip || gone == id;
            if (skip) continue;
            auto changed = changes.find(id);
            table.rows.push_back(
                {id, changed != changes.end() ? changed->second : std::optional<std::string>(value), ""});
        }
        WriteMasterDatabase({table});
        Vantor::Model::Orvels::BaseMasterData::ClearCache();  // the rows are read again from the new file
    }

    // Id to stored text, filled in SetUp and only read afterwards. Each WriteConstants call
    // therefore starts from the sample again, and changes from an earlier call do not carry over.
    std::map<std::string, std::string> sampleRows_;
};

TEST_F(GameConstantTest, TheSampleRowsHoldTheCodeDefaultsUnderTheirConversions) {
    EXPECT_FALSE(GameConstant::isComplete);
    EXPECT_EQ(GameConstant::RangePatternOut, 100.0f);
    EXPECT_EQ(GameConstant::TeamBattleAiExSkillTacticsGetSoulBombWeight, 30);
    // The thresholds start as an empty list and get their 70 and 30 only from the row, unlike the
    // two numbers checked above, which have a value before anything is applied.
    EXPECT_TRUE(ConstantThresholds().empty());

    // Every row the table reads is in the sample, and applying them changes no field.
    WriteConstants({});
    GameConstant::SetReflection();
    EXPECT_TRUE(GameConstant::isComplete);
    // This row is stored in thousandths: the next test turns 2500 into 2.5, so 5.0 corresponds to
    // a stored 5000.
    EXPECT_EQ(GameConstant::DashInputThreshold, 5.0f);
    EXPECT_EQ(GameConstant::TeamBattleAiWaitStateTime, 1.0f);
    EXPECT_FLOAT_EQ(GameConstant::TeamBattleAiUseHealSkillHpRate, 0.5f);
    EXPECT_TRUE(GameConstant::IsDashEvadeThrough);
    EXPECT_FALSE(GameConstant::IsUseSubFx);
    EXPECT_EQ(GameConstant::RangePatternShort, 3.5f);
    EXPECT_EQ(GameConstant::ControlDashFlickDulationLimit, 0.25f);
    EXPECT_EQ(GameConstant::PlayerChainDashMaxNum, 1);
    EXPECT_EQ(GameConstant::TeamBattleAiCriticalTacticsGetSoulBombWeight, 50);
    EXPECT_EQ(ConstantThresholds(), (std::vector<int32_t>{70, 30}));
    EXPECT_EQ(MenuConstant::get_LimitBreakMaxLevel(), 4);  // the sample's four limit breaks
    // The count is exact, so adding a row to the applied table or removing one means changing this
    // number too.
    EXPECT_EQ(GameConstant::ReflectedRowCount(), 71);
}

// The new values differ from the defaults checked in the test above, so a row that was skipped or
// converted with the wrong scale shows up.
TEST_F(GameConstantTest, ConversionsScaleAndBooleansIgnoreCase) {
    WriteConstants({{"control.dash_input_threshold", "2500"},
                    {"team_battle.ai.wait_state_time", "800"},
                    {"team_battle.ai.use_heal_skill_hp_rate", "35"},
                    {"fx.use_sub_fx", "TRUE"},
                    {"fx.walkig_dust_view", "true"},
                    {"guide.enemy_attack_alert_body_flash", "false"},
                    {"battle.range_pattern_5_out", "12.5"},
                    {"enemy.guard_receive_heavy_count", "4"},
                    {"enemy.boss_ex_ignite_hp_thresholds", "80,50,20"}});
    GameConstant::SetReflection();
    // Thousandths: 2500 / 1000 = 2.5 here and 800 / 1000 = 0.8 below. The heal rate is in
    // hundredths, 35 / 100 = 0.35.
    EXPECT_FLOAT_EQ(GameConstant::DashInputThreshold, 2.5f);
    EXPECT_FLOAT_EQ(GameConstant::TeamBattleAiWaitStateTime, 0.8f);
    EXPECT_FLOAT_EQ(GameConstant::TeamBattleAiUseHealSkillHpRate, 0.35f);
    EXPECT_TRUE(GameConstant::IsUseSubFx);
    EXPECT_TRUE(GameConstant::IsWalkigDustView);
    EXPECT_FALSE(GameConstant::IsEnemyAttackAlertBodyFlash);
    EXPECT_EQ(GameConstant::RangePatternOut, 12.5f);
    // The row id says "receive" while the field says "Recovery"; the two belong together, so a
    // search for one name does not find the other.
    EXPECT_EQ(GameConstant::EnemyGuardRecoveryHeavyCount, 4);
    // The list takes its length from the row: three pieces give three thresholds, in the order
    // written.
    EXPECT_EQ(ConstantThresholds(), (std::vector<int32_t>{80, 50, 20}));
}

TEST_F(GameConstantTest, TheTableIsAppliedOncePerRun) {
    WriteConstants({{"battle.range_pattern_1_close", "9"}});
    GameConstant::SetReflection();
    EXPECT_EQ(GameConstant::RangePatternClose, 9.0f);
    // Both rows change, so a second application would show twice: the distance would fall to 1 and
    // the list would hold a 10.
    WriteConstants({{"battle.range_pattern_1_close", "1"}, {"enemy.boss_ex_ignite_hp_thresholds", "10"}});
    GameConstant::SetReflection();
    EXPECT_EQ(GameConstant::RangePatternClose, 9.0f);
    EXPECT_EQ(ConstantThresholds(), (std::vector<int32_t>{70, 30}));
}

// A missing row stops the application with an exception, while a row that is present but
// unreadable only keeps its default, as the next test shows.
TEST_F(GameConstantTest, AFailedApplicationKeepsEarlierRowsAndItsRetryDoesNotRepeatTheThresholds) {
    // Row 28 is missing: rows 1 to 27, the thresholds among them, are applied before the failure.
    WriteConstants({{"control.dash_move_speed", "12"}}, {"enemy.boss_ex_cooltime_interval"});
    EXPECT_EQ(masterdatatest::Thrown([] { GameConstant::SetReflection(); }),
              "System.Collections.Generic.KeyNotFoundException: The master constant "
              "\"enemy.boss_ex_cooltime_interval\" does not exist");
    // The flag has to stay false after a failure, or the retry below would count as already
    // applied and do nothing.
    EXPECT_FALSE(GameConstant::isComplete);
    EXPECT_EQ(GameConstant::DashMoveSpeed, 12.0f);
    EXPECT_EQ(ConstantThresholds(), (std::vector<int32_t>{70, 30}));
    EXPECT_EQ(GameConstant::RangePatternOut, 100.0f);  // after the failing row

    // The missing row is back, since it is left out only when named in the second argument.
    WriteConstants({{"control.dash_move_speed", "12"}});
    GameConstant::SetReflection();
    EXPECT_TRUE(GameConstant::isComplete);
    // The retry goes through the thresholds row a second time. If it added to the list without
    // emptying it, the result would be 70, 30, 70, 30.
    EXPECT_EQ(ConstantThresholds(), (std::vector<int32_t>{70, 30}));
}

TEST_F(GameConstantTest, ValuesThatDoNotReadKeepTheirCodeDefaultsAndAreSaidOncePerRow) {
    // One hostile value per conversion, a NULL among them; the rows around them still apply.
    const std::map<std::string, std::optional<std::string>> hostile = {
        {"battle.range_pattern_5_out", "far"},               // Float
        {"enemy.guard_receive_heavy_count", "99999999999"},  // Int, out of range
        {"fx.use_sub_fx", std::nullopt},                     // Bool, NULL
        {"control.dash_input_threshold", "2.5e3"},           // Thousandths, not a whole number
        {"team_battle.ai.use_heal_skill_hp_rate", ""},       // Hundredths, empty
        {"enemy.boss_ex_ignite_hp_thresholds", "70,x"},      // IntList, one piece unreadable
        {"control.dash_move_speed", "12"}};
    WriteConstants(hostile);
    // Drops the lines logged so far, so the count at the end covers only the two passes.
    TakeLoggerLines();

    for (int pass = 0; pass < 2; ++pass) {
        // The reset lets the second pass apply the table again. It does not make the warnings
        // repeat, so the record of rows already reported outlasts it.
        GameConstant::ResetForTests();
        EXPECT_EQ(masterdatatest::Thrown([] { GameConstant::SetReflection(); }), "");
    }
    EXPECT_TRUE(GameConstant::isComplete);
    EXPECT_EQ(GameConstant::RangePatternOut, 100.0f);
    // 99999999999 is above the int32 limit of 2147483647; the row is refused, neither wrapped nor
    // cut to the limit.
    EXPECT_EQ(GameConstant::EnemyGuardRecoveryHeavyCount, 2);
    EXPECT_FALSE(GameConstant::IsUseSubFx);
    // As a float, 2.5e3 would be 2500 and give 2.5. The thousandths conversion accepts whole
    // numbers only, so 5.0 stays.
    EXPECT_EQ(GameConstant::DashInputThreshold, 5.0f);
    EXPECT_FLOAT_EQ(GameConstant::TeamBattleAiUseHealSkillHpRate, 0.5f);
    EXPECT_TRUE(ConstantThresholds().empty());  // never half a list
    EXPECT_EQ(GameConstant::DashMoveSpeed, 12.0f);
    EXPECT_EQ(GameConstant::RangePatternShort, 3.5f);  // a readable row after the unreadable ones

    // Two passes, one line per row.
    const std::vector<std::string> warnings = TakeLoggerLines("Warn");
    // Seven entries less the readable dash_move_speed make six lines; a warning per pass would
    // make twelve.
    ASSERT_EQ(warnings.size(), hostile.size() - 1);
    for (const auto& [id, value] : hostile) {
        if (id == "control.dash_move_speed") continue;
        bool named = false;
        // Searching every line leaves the order of the warnings open. The colon after the id keeps
        // an id from matching a longer one that begins with it.
        for (const std::string& line : warnings)
            named = named || line.find("in the master constant " + id + ": ") != std::string::npos;
        EXPECT_TRUE(named) << id;
    }
}

// SetReflection is not called here: these getters go to the rows directly and work without the
// table having been applied.
TEST_F(GameConstantTest, SingleRowsAreReadOnEveryCall) {
    WriteConstants({{"battle.range_pattern_2_short", "4.25"}, {"character.limit_break.max", "7"}});
    EXPECT_EQ(GameConstant::GetValueFloat(S("battle.range_pattern_2_short")), 4.25f);
    EXPECT_EQ(GameConstant::GetValueInt(S("player.chain_dash_max_num")), 1);
    EXPECT_TRUE(GameConstant::GetValueBool(S("control.dash.evade_through")));
    // The string getter returns the stored text as it is, with the list not split.
    EXPECT_EQ(gametest::U(GameConstant::GetValueString(S("enemy.boss_ex_ignite_hp_thresholds"))), "70,30");
    EXPECT_EQ(MenuConstant::get_LimitBreakMaxLevel(), 7);
    EXPECT_EQ(masterdatatest::Thrown([] { GameConstant::GetValueInt(S("no.such.row")); }),
              "System.Collections.Generic.KeyNotFoundException: The master constant \"no.such.row\" does not exist");
    // The row exists but holds 4.25, which is no integer. A direct read throws, where applying the
    // table would keep the default.
    EXPECT_EQ(masterdatatest::Thrown([] { GameConstant::GetValueInt(S("battle.range_pattern_2_short")); }),
              "System.FormatException: Input string was not in a correct format.");
}

TEST_F(GameConstantTest, IntegerConstantsThatDoNotReadAreTheMissingRowsOfTheirCallers) {
    // "reads" is the result expected from TryMasterConstantInt, and "value" is what its output
    // must hold afterwards, 0 when the read fails.
    struct Case {
        std::optional<std::string> stored;
        bool reads;
        int32_t value;
    };
    // Spaces around the number and a minus sign are accepted; fractions, hexadecimal, empty text,
    // NULL and numbers beyond int32 are not.
    const Case cases[] = {{" 12 ", true, 12}, {"-3", true, -3},          {"abc", false, 0}, {std::nullopt, false, 0},
                          {"", false, 0},     {"99999999999", false, 0}, {"1.5", false, 0}, {"0x10", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("NULL"));
        // Both rows get the same text, so the lenient and the strict reader are compared on equal
        // input.
        WriteConstants({{"player.friend_max", c.stored}, {"player.max_teams", c.stored}});
        int32_t value = 0;
        std::string thrown = masterdatatest::Thrown(
            [&] { EXPECT_EQ(Vantor::Common::TryMasterConstantInt("player.friend_max", value), c.reads); });
        EXPECT_EQ(thrown, "");
        EXPECT_EQ(value, c.value);
        // The output of the first reader has been checked by now, so the variable can be reused.
        thrown = masterdatatest::Thrown([&] { value = Vantor::Common::RequiredMasterConstantInt("player.max_teams"); });
        EXPECT_EQ(
            thrown,
            c.reads
                ? ""
                : "System.InvalidOperationException: The master constant \"player.max_teams\" is no decimal integer");
    }
    // An absent row has its own message, and it adds no warning to the two counted below.
    WriteConstants({}, {"player.max_teams"});
    EXPECT_EQ(masterdatatest::Thrown([] { Vantor::Common::RequiredMasterConstantInt("player.max_teams"); }),
              "System.InvalidOperationException: The master constant \"player.max_teams\" does not exist");
    // Said once for each constant, whatever the number of reads.
    const std::vector<std::string> warnings = TakeLoggerLines("Warn");
    // Six of the eight cases fail for each of the two constants, twelve failed reads in all, yet
    // only the first for each is logged. That is why both lines quote "abc", the first unreadable
    // case.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(
        warnings[0].find("unreadable number in the master constant player.friend_max: \"abc\"; its default is used"),
        std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("in the master constant player.max_teams: \"abc\"; refused"), std::string::npos)
        << warnings[1];
}

TEST_F(GameConstantTest, GraphicQualitySetsBothFlagsAndSaysSo) {
    // Empties the engine log first, so the two entries counted below come from the two calls here.
    TakeEngineLog();
    GameConstant::SetPrefsOptionGraphicQuality(false);
    EXPECT_FALSE(GameConstant::IsQualityShadow);
    EXPECT_FALSE(GameConstant::IsQualityEffect);
    GameConstant::SetPrefsOptionGraphicQuality(true);
    const std::vector<std::string> log = TakeEngineLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "クエスト中のグラフィック設定をセットしました。 IsQualityShadow=False/IsQualityEffect=False");
    EXPECT_EQ(log[1], "クエスト中のグラフィック設定をセットしました。 IsQualityShadow=True/IsQualityEffect=True");
}

TEST_F(GameConstantTest, AspectClassesAndTheMapsLateralRatio) {
    struct Case {
        int32_t width, height;
        CameraInfo::AspectRatio aspect;
        float lateral;
    };
    // A screen gets the widest class whose lower bound it reaches: 1700 / 1000 = 1.7 still counts
    // as 16:9 and 960 / 640 = 1.5 as 3:2, but 1499 / 1000 = 1.499 falls to 4:3.
    const Case cases[] = {{1136, 640, CameraInfo::AspectRatio::Aspect_16_9, 1.0f},
                          {960, 640, CameraInfo::AspectRatio::Aspect_3_2, 0.95f},
                          {1024, 768, CameraInfo::AspectRatio::Aspect_4_3, 0.84f},
                          {1700, 1000, CameraInfo::AspectRatio::Aspect_16_9, 1.0f},
                          {1499, 1000, CameraInfo::AspectRatio::Aspect_4_3, 0.84f}};
    for (const Case& c : cases) {
        ios::GetScreenManager().UpdateSurfaceSize(c.width, c.height, 1);
        // Without this reset every case after the first would still see the class of 1136x640.
        CameraInfo::ResetForTests();
        EXPECT_EQ(CameraInfo::get_AspectRatio(), c.aspect) << c.width << "x" << c.height;
        EXPECT_EQ(GameConstant::get_MapStartEndPointsRatioLateral(), c.lateral) << c.width << "x" << c.height;
        EXPECT_EQ(GameConstant::get_MapStartEndPointsRatioVertical(), 1.0f);
    }
    // The class is kept for the run: a later screen change does not move it.
    ios::GetScreenManager().UpdateSurfaceSize(1024, 768, 1);
    CameraInfo::ResetForTests();
    EXPECT_EQ(CameraInfo::get_AspectRatio(), CameraInfo::AspectRatio::Aspect_4_3);
    ios::GetScreenManager().UpdateSurfaceSize(1136, 640, 1);
    EXPECT_EQ(CameraInfo::get_AspectRatio(), CameraInfo::AspectRatio::Aspect_4_3);
    // Clears the kept 4:3 class, so tests that run later in the process do not inherit it.
    CameraInfo::ResetForTests();
}

}  // namespace
