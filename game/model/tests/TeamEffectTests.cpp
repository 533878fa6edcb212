// Team effects over a test master database: trio and combi counts, exact rarity, a rarity-bound effect
// over the rarity-free one, higher-group chains and cycles, group and type spelling, the strict date
// window, the period filter and view order of the list, and the corrections added once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/AppTime.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MTeamEffect.h"
#include "game/masterdata/store/Sqlite.h"
#include "game/model/CharacterModel.h"
#include "game/model/TeamEffect.h"
#include "game/model/TeamModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace teameffecttest {
namespace {
using managed::corlib::DateTime;
using managed::corlib::DateTimeKind;
using managed::corlib::TimeSpan;
using modeltest::Cell;
using modeltest::Cells;
using modeltest::Character;
using modeltest::kNull;
using modeltest::Reader;
using namespace Vantor::Model;
using Vantor::Model::Orvels::MTeamEffect;

// One m_team_effect row in shorthand. The cases fill it by position, so a new field belongs at the
// end: one put in the middle would shift the values of the rows that spell out dates, view order
// or points. The members from rarity on have defaults, so a row names only what its case is about.
struct Effect {
    int id;
    const char* type;
    const char* group;
    // NULL in the column makes the effect rarity-free. A text such as "5" binds it, and then only
    // members of exactly that rarity count towards it.
    Cell rarity = kNull;
    const char* higher = "";
    const char* start = "";
    const char* end = "";
    int viewOrder = 0;
    int hp = 0;
    int atk = 0;
};

// Numbers go in as text, like the other cells. The columns sp, def and crt are fixed at "0", so a
// row made here can only correct hp and atk.
modeltest::MasterTable Effects(const std::vector<Effect>& effects) {
    std::vector<Cells> rows;
    for (const Effect& e : effects) {
        rows.push_back({{"id", std::to_string(e.id)},
                        {"condition_type", std::string(e.type)},
                        {"condition_group", std::string(e.group)},
                        {"condition_rarity", e.rarity},
                        {"higher_condition_groups", std::string(e.higher)},
                        {"start_date", std::string(e.start)},
                        {"end_date", std::string(e.end)},
                        {"view_order", std::to_string(e.viewOrder)},
                        {"hp", std::to_string(e.hp)},
                        {"sp", "0"},
                        {"atk", std::to_string(e.atk)},
                        {"def", "0"},
                        {"crt", "0"}});
    }
    return modeltest::RowsLike("m_team_effect", rows);
}

class TeamEffectTest : public modeltest::ModelWorldTest {
  protected:
    // The application time is reset after the base fixture is up and again before it goes down, so
    // a clock set by one test does not decide the periods in the next.
    void SetUp() override {
        ModelWorldTest::SetUp();
        Vantor::Common::AppTime::ResetForTests();
    }
    void TearDown() override {
        Vantor::Common::AppTime::ResetForTests();
        ModelWorldTest::TearDown();
    }

    // Characters 1..n of the team are m_character rows given here.
    void Write(const std::vector<Cells>& characters, const std::vector<Effect>& effects) {
        // Both tables go in with one call, because a team read needs the characters and the
        // effects together. The cases reuse the ids 1, 2 and 3 with other contents, so each call
        // has to replace what the previous one wrote.
        WriteMasterDatabase({modeltest::RowsLike("m_character", characters), Effects(effects)});
    }
    // Goes through the JSON reader because reading is what computes the effects; the database must
    // therefore be written before this is called. A member's own id is its position plus one and
    // the argument is its master id: {1, 2, 424242} gives members 1, 2 and 3, the last of them
    // pointing at master id 424242.
    static TeamModel* Team(const std::vector<int>& masterIds) {
        std::string json = R"({"id":1,"is_main":1,"characters":[)";
        for (size_t i = 0; i < masterIds.size(); ++i) {
            json += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i + 1) + R"(,"m_character_id":)" +
                    std::to_string(masterIds[i]) + "}";
        }
        return TeamModel::CreateFromJson(Reader(json + "]}"), 0);
    }
    // Joins the ids in list order, so a comparison checks the order as well as the set. A null
    // list and an empty one both give "", which means an expected "" does not tell them apart.
    static std::string Ids(TeamModel* team) {
        std::string out;
        auto* effects = team->get_TeamEffects();
        for (int32_t i = 0; effects && i < effects->Count(); ++i) {
            out += (i ? "," : "") + std::to_string((*effects)[i]->get_Id());
        }
        return out;
    }
};

TEST_F(TeamEffectTest, TheRulesOfTheDataDecideWhichEffectsATeamEarns) {
    struct Case {
        const char* name;
        std::vector<Cells> characters;
        std::vector<Effect> effects;
        std::vector<int> team;
        const char* earned;
    };
    // A trio takes three matching members, a combi two. The two chain cases show that a higher
    // effect outranks only while it applies itself. In the first, G has 2 members, H has 3 and K
    // none: K fails, so H's trio holds and displaces G's combi, giving "2". In the second, K has 2
    // members and applies, H is displaced, and G's combi stands again beside K's, giving "1,3".
    // View orders are all 0 here, so the earned ids come in table order.
    const std::vector<Case> cases = {
        {"three of G earn trio and combi",
         {Character(1, 3, "G"), Character(2, 4, "G"), Character(3, 5, "G")},
         {{1, "trio", "G"}, {2, "combi", "G"}},
         {1, 2, 3},
         "1,2"},
        {"two of G earn only the combi",
         {Character(1, 3, "G"), Character(2, 4, "G"), Character(3, 5, "X")},
         {{1, "trio", "G"}, {2, "combi", "G"}},
         {1, 2, 3},
         "2"},
        {"a trio of rarity 5 needs three of rarity 5",
         {Character(1, 5, "G"), Character(2, 5, "G"), Character(3, 4, "G")},
         {{1, "trio", "G", "5"}},
         {1, 2, 3},
         ""},
        {"the rarity-bound combi takes the place of the rarity-free one",
         {Character(1, 5, "G"), Character(2, 5, "G")},
         {{1, "combi", "G"}, {2, "combi", "G", "5"}},
         {1, 2},
         "2"},
        {"other rarities earn the rarity-free combi",
         {Character(1, 3, "G"), Character(2, 4, "G")},
         {{1, "combi", "G"}, {2, "combi", "G", "5"}},
         {1, 2},
         "1"},
        {"a higher trio takes the place of the combi",
         {Character(1, 3, "G"), Character(2, 3, "G"), Character(3, 3, "H"), Character(4, 3, "H"), Character(5, 3, "H")},
         {{1, "combi", "G", kNull, "H"}, {2, "trio", "H"}},
         {1, 2, 3, 4, 5},
         "2"},
        {"without the higher trio the combi holds",
         {Character(1, 3, "G"), Character(2, 3, "G"), Character(3, 3, "H"), Character(4, 3, "H")},
         {{1, "combi", "G", kNull, "H"}, {2, "trio", "H"}},
         {1, 2, 3, 4},
         "1"},
        {"a chain K above H above G: H applies and takes G's place",
         {Character(1, 3, "G&H"), Character(2, 3, "G&H"), Character(3, 3, "H")},
         {{1, "combi", "G", kNull, "H"}, {2, "trio", "H", kNull, "K"}, {3, "combi", "K"}},
         {1, 2, 3},
         "2"},
        {"the same chain with K applying: H gives way, so G holds again",
         {Character(1, 3, "G&H&K"), Character(2, 3, "G&H&K"), Character(3, 3, "H")},
         {{1, "combi", "G", kNull, "H"}, {2, "trio", "H", kNull, "K"}, {3, "combi", "K"}},
         {1, 2, 3},
         "1,3"},
        {"a rarity-bound effect without higher groups is never outranked",
         {Character(1, 5, "G"), Character(2, 5, "G"), Character(3, 5, "G")},
         {{1, "combi", "G", "5"}, {2, "trio", "G", "5"}},
         {1, 2, 3},
         "1,2"},
        {"groups joined by & count for both; lower case is another group",
         {Character(1, 3, "G&H"), Character(2, 3, "H&G"), Character(3, 3, "g")},
         {{1, "combi", "G"}, {2, "combi", "H"}, {3, "trio", "G"}},
         {1, 2, 3},
         "1,2"},
        {"type spellings: TRIO and Combi read; Chara and tri_o give no checker",
         {Character(1, 3, "G"), Character(2, 3, "G"), Character(3, 3, "G")},
         {{1, "TRIO", "G"}, {2, "Combi", "G"}, {3, "Chara", "G"}, {4, "tri_o", "G"}},
         {1, 2, 3},
         "1,2"},
        {"a member without a master row never counts",
         {Character(1, 3, "G"), Character(2, 3, "G")},
         {{1, "trio", "G"}, {2, "combi", "G"}},
         {1, 2, 424242},
         "2"},
    };
    // Each case gets its own database, and the trace puts the case's name into a failure message,
    // since the line alone would not tell which row failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.characters, c.effects);
        EXPECT_EQ(Ids(Team(c.team)), c.earned);
    }
}

// Evaluating effect 1 asks whether H applies, H asks about G, and G is already being checked. That
// repeat counts as not applying, so H applies and displaces effect 1. Starting from effect 2 gives
// the mirror image, so neither is earned. Without the stop at the repeat the check would never
// end.
TEST_F(TeamEffectTest, CyclesInTheHigherGroupsEndAndAreLoggedOncePerEvaluation) {
    // G above H above G: each, checked from the other, counts as not applying at the repeat.
    Write({Character(1, 3, "G&H"), Character(2, 3, "G&H"), Character(3, 3, "G&H")},
          {{1, "trio", "G", kNull, "H"}, {2, "trio", "H", kNull, "G"}});
    // Drops the lines logged so far, so the count below covers only what reading this team logs.
    TakeLoggerLines();
    TeamModel* team = Team({1, 2, 3});
    EXPECT_EQ(Ids(team), "");  // each is outranked by the other, which applies once the repeat stops
    std::vector<std::string> warnings = TakeLoggerLines("Warn");
    ASSERT_EQ(warnings.size(), 2u);  // one per row evaluated
    EXPECT_NE(warnings[0].find("above itself"), std::string::npos);

    // G above itself: the repeat does not apply, so nothing outranks the effect.
    Write({Character(1, 3, "G"), Character(2, 3, "G")}, {{1, "combi", "G", kNull, "G"}});
    // Here the effect's only higher group is its own, so the repeat is met at the first step.
    // Nothing else stands above it, and the combi is earned at the price of one warning.
    EXPECT_EQ(Ids(Team({1, 2})), "1");
    EXPECT_EQ(TakeLoggerLines("Warn").size(), 1u);
}

// An answer of thousands of teams reads the effect table and the members' rows once, not once per team or member
// (nor per nested check).
TEST_F(TeamEffectTest, AnAnswerOfThousandsOfTeamsReadsTheEffectTableOnce) {
    // Effect 1 names H as a higher group, so evaluating it also runs the nested check over the two
    // H rows. With only G members in the team, H has no count and the combi of G is earned.
    Write({Character(1, 3, "G"), Character(2, 3, "G"), Character(3, 3, "H")},
          {{1, "combi", "G", kNull, "H"}, {2, "trio", "H"}, {3, "combi", "H"}});
    std::string json = R"({"teams":[)";
    constexpr int kTeams = 3000;
    for (int i = 0; i < kTeams; ++i) {
        if (i > 0) json += ',';
        json += R"({"id":)" + std::to_string(i + 1) +
                R"(,"characters":[{"id":1,"m_character_id":1},{"id":2,"m_character_id":2}]})";
    }
    json += "]}";
    // The counter is a running total, so the cost of the answer is the difference around this one
    // call. Anything else that reads the database has to stay outside the two readings; the single
    // team used for comparison is built after the second one.
    const int64_t before = ::Sqlite::OpenedConnectionTotal();
    auto* response = Vantor::Model::TeamsResponse::CreateFromJson(Reader(json));
    const int64_t opened = ::Sqlite::OpenedConnectionTotal() - before;
    // This has to be fatal: the lines below index the last team directly.
    ASSERT_EQ(response->get_Teams()->Count(), kTeams);
    // The last team is compared with one read by itself, so sharing the rows across the answer
    // must not change what a team earns.
    EXPECT_EQ(Ids((*response->get_Teams())[kTeams - 1]), Ids(Team({1, 2})));
    // The effect table once and the members' character rows once, whatever the number of teams.
    EXPECT_LE(opened, 2) << opened;
    // The members keep the rows they were read with.
    auto* member = (*(*response->get_Teams())[kTeams - 1]->get_Characters())[1];
    ASSERT_NE(member->get_Master(), nullptr);
    EXPECT_EQ(member->get_Master()->get_Id(), 2);
}

// The bounds carry an offset of +09:00, so 09:00 on 1 July is 00:00 UTC of the same day, which is
// the first moment below. At exactly that instant neither row applies, one second later both do,
// and at the end instant the windowed row is already out. An empty end date leaves the period
// open.
TEST_F(TeamEffectTest, TheDateWindowIsStrictAtBothEnds) {
    Write({Character(1, 3, "G"), Character(2, 3, "G")},
          {{1, "combi", "G", kNull, "", "2015-07-01T09:00:00+09:00", "2015-07-02T09:00:00+09:00"},
           {2, "combi", "G", kNull, "", "2015-07-01T09:00:00+09:00", ""}});
    // The rows are loaded once, outside the loop, and still have to answer differently for each
    // moment. IsTrial must therefore look at the clock on each call and not keep an earlier
    // answer.
    auto* row1 = MTeamEffect::LoadFromPK(1);
    auto* row2 = MTeamEffect::LoadFromPK(2);
    TeamModel* team = Team({1, 2});
    struct Moment {
        DateTime utc;
        bool windowed;
        bool openEnded;
    };
    const Moment moments[] = {
        {DateTime(2015, 7, 1, 0, 0, 0, DateTimeKind::Utc), false, false},  // S itself
        {DateTime(2015, 7, 1, 0, 0, 1, DateTimeKind::Utc), true, true},    // a second later
        {DateTime(2015, 7, 2, 0, 0, 0, DateTimeKind::Utc), false, true},   // E
    };
    for (const Moment& m : moments) {
        SetDeviceClock(m.utc);
        EXPECT_EQ(row1->IsTrial(team), m.windowed);
        EXPECT_EQ(row2->IsTrial(team), m.openEnded);
        // The overload for a single member follows the same window as the one for the team.
        EXPECT_EQ(row1->IsTrial((*team->get_Characters())[0]), m.windowed);
    }
}

// Row 3 has a well-formed end that cannot be represented: 9999-12-31T23:59:59 at -14:00 is
// 13:59:59 on 1 January of the year 10000 in UTC, past the last year DateTime holds. It has to be
// treated like unreadable text and must not throw. Row 4 shows that a bad start is enough when the
// end is open.
TEST_F(TeamEffectTest, AnEffectWhosePeriodDoesNotReadNeverAppliesAndIsSaidOnce) {
    // Each bound unreadable in turn, or past the game's calendar; the readable row still applies.
    Write({Character(1, 3, "G"), Character(2, 3, "G")},
          {{1, "combi", "G", kNull, "", "soon", "2099-01-01T00:00:00+09:00", 1},
           {2, "combi", "G", kNull, "", "2015-01-01T00:00:00+09:00", "later", 2},
           {3, "combi", "G", kNull, "", "2015-01-01T00:00:00+09:00", "9999-12-31T23:59:59-14:00", 3},
           {4, "combi", "G", kNull, "", "x", "", 4},
           {5, "combi", "G", kNull, "", "2015-01-01T00:00:00+09:00", "2099-01-01T00:00:00+09:00", 5}});
    TakeLoggerLines();
    TeamModel* team = nullptr;
    // Thrown gives an empty text when nothing is raised. The team is assigned inside the lambda,
    // so it stays null if reading throws.
    EXPECT_EQ(masterdatatest::Thrown([&team] { team = Team({1, 2}); }), "");
    EXPECT_EQ(Ids(team), "5");
    // The same four rows are asked directly, without the team's list, and must answer false
    // without raising.
    for (int32_t id : {1, 2, 3, 4}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(masterdatatest::Thrown([&] { EXPECT_FALSE(MTeamEffect::LoadFromPK(id)->IsTrial(team)); }), "");
    }
    const auto warnings = TakeLoggerLines("Warn");
    // One warning covers four bad rows, the team's evaluation and the direct checks together. It
    // is not repeated per row or per call.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("unreadable time in a team effect's period"), std::string::npos) << warnings[0];
}

TEST_F(TeamEffectTest, TheListDropsPassedPeriodsAndOrdersByViewOrderStably) {
    Write({Character(1, 3, "G"), Character(2, 3, "G")},
          {{1, "combi", "G", kNull, "", "", "", 1},
           {2, "combi", "G", kNull, "", "", "", 5},
           {3, "combi", "G", kNull, "", "2015-01-01T00:00:00+09:00", "2015-02-01T00:00:00+09:00", 9},
           {4, "combi", "G", kNull, "", "", "", 5},
           {5, "combi", "G", kNull, "", "2015-06-01T00:00:00+09:00", "2015-08-01T00:00:00+09:00", 0}});
    // The highest view order comes first: 2 and 4 share 5 and keep their table order, then 1 with
    // 1 and 5 with 0. Row 3 would lead with 9, but its period ended in February 2015. Row 5 stays
    // only while the clock is before 1 August 2015, and this test sets no time itself, so it rests
    // on the fixture's clock.
    EXPECT_EQ(Ids(Team({1, 2})), "2,4,1,5");
}

TEST_F(TeamEffectTest, CorrectionsAddEachApplyingEffectOnce) {
    Write({Character(1, 3, "G"), Character(2, 3, "G"), Character(3, 3, "X")},
          {{1, "combi", "G", kNull, "", "", "", 0, 100, 20}, {2, "combi", "G", kNull, "", "", "", 0, 0, 5}});
    TeamModel* team = Team({1, 2, 3});
    CharacterModel* member = (*team->get_Characters())[0];
    // The starting value shows that effects are added to what is there and do not overwrite it: 10
    // + 100 + 0 gives 110. Attack starts at 0 and takes 20 + 5 from the two effects.
    member->set_CorrectionHp(10);
    EXPECT_EQ(team->CorrectionTeamEffects(member), member);
    EXPECT_EQ(member->get_CorrectionHp(), 110);
    EXPECT_EQ(member->get_CorrectionAtk(), 25);
    EXPECT_EQ(member->get_CorrectionDef(), 0);
    // The member outside the group gets nothing.
    CharacterModel* outsider = (*team->get_Characters())[2];
    team->CorrectionTeamEffects(outsider);
    EXPECT_EQ(outsider->get_CorrectionHp(), 0);
    // Absent effects are computed first.
    team->set_TeamEffects(nullptr);
    // Another member is used because corrections accumulate: the first one already holds 110,
    // while this one starts at 0 and must end at exactly 100.
    CharacterModel* second = (*team->get_Characters())[1];
    team->CorrectionTeamEffects(second);
    EXPECT_EQ(second->get_CorrectionHp(), 100);
}

TEST_F(TeamEffectTest, HigherGroupListsKeepEmptyPieces) {
    Write({Character(1, 3, "G")},
          {{1, "combi", "G", kNull, "A&B"}, {2, "combi", "G", kNull, "A&&B"}, {3, "combi", "G", kNull, ""}});
    // The brackets make an empty piece visible: "A&&B" gives [A][][B], while a wholly empty column
    // gives no piece at all and not a single empty one.
    auto text = [](MTeamEffect* row) {
        std::string out;
        auto* list = row->GetHigherConditionGroupsList();
        for (int32_t i = 0; i < list->Count(); ++i) out += "[" + gametest::U((*list)[i]) + "]";
        return out;
    };
    EXPECT_EQ(text(MTeamEffect::LoadFromPK(1)), "[A][B]");
    EXPECT_EQ(text(MTeamEffect::LoadFromPK(2)), "[A][][B]");
    EXPECT_EQ(text(MTeamEffect::LoadFromPK(3)), "");
}

TEST_F(TeamEffectTest, AFailedReadIsLoggedAndRaisedAgain) {
    WriteMasterDatabase({modeltest::SampleTable("m_character")});  // no m_team_effect table
    TakeLoggerLines();
    // The error surfaces from reading the team, since the effects are computed there. It has to
    // reach the caller as well as the log.
    EXPECT_NE(masterdatatest::Thrown([] { Team({10001}); }), "");
    const auto errors = TakeLoggerLines("Error");
    ASSERT_FALSE(errors.empty());
    // Only the last error line is checked, so lower layers may log their own errors before it.
    EXPECT_NE(errors.back().find("MTeamEffectRepository.GetTeamEffects() : SQLiteError"), std::string::npos);
}

TEST_F(TeamEffectTest, ConditionTypesAreReadWhateverTheirCase) {
    // Upper and mixed case read as the lower-case type; a type with a "_" piece is none of them.
    Write({Character(1, 3, "G"), Character(2, 3, "G")},
          {{1, "COMBI", "G"}, {2, "Combi", "G"}, {3, "com_bi", "G"}, {4, "quartet", "G"}});
    // Both members are in G, which satisfies a combi in all four rows, so only the type's spelling
    // decides. The "_" is not dropped to turn com_bi into combi, and an unknown type earns nothing
    // without raising.
    EXPECT_EQ(Ids(Team({1, 2})), "1,2");
}

}  // namespace
}  // namespace teameffecttest
