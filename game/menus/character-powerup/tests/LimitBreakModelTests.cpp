// The limit break's model: the preview of a selection and the gauge's arithmetic (as tables over plain rows, and
// over the suite's master rows), the selection rules of the view command, and the API command's candidate list,
// request and error handling against the loopback server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/common/User.h"
#include "game/menus/character-detail/tests/CharacterDetailWorld.h"
#include "game/menus/character-powerup/LimitBreakModel.h"
#include "game/menus/character-powerup/LimitBreakRules.h"
#include "game/model/CharacterModel.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/object/GameObject.h"

namespace characterdetailtest {
namespace {
using Vantor::Model::CharacterModel;
using namespace Vantor::Menus::LimitBreak;
namespace R = Vantor::Menus::LimitBreak::Rules;
using CharacterList = System::Collections::Generic::List<CharacterModel*>;

// The levels here are 100 experience apart and stop at 4, so total experience tops out at 400.
// Every rules test that runs a simulation starts from this growth and changes a field or two in
// its own copy.
R::Growth Growth100() {
    R::Growth g;
    g.necessaryExp = 100;
    // Keyed by the material's rarity. Rarity 1 has no entry, and the cases for a missing gain
    // depend on that.
    g.gains = {{2, 40}, {3, 15}, {4, 90}, {5, 180}};
    // Keyed by the base's level at the moment a material is applied, so one selection can be
    // charged at several prices.
    g.coins = {{0, 100}, {1, 200}, {2, 300}, {3, 400}};
    g.maxLevel = 4;
    g.identityBonus = 1.5;
    return g;
}

// Each row is a base, a selection and the full outcome expected; the row's name is printed with
// any mismatch.
TEST(LimitBreakRulesTest, ASelectionPreviewsGainLevelAndCoinsWithTheLastLevelCapped) {
    struct Case {
        const char* name;
        // Experience is the running total, not the remainder inside a level: level 2 goes with 200
        // to 299, so a base at 250 is halfway to level 3.
        int32_t level, exp;
        std::vector<R::Material> materials;
        double bonus;
        // The gain is reported uncut while the experience after it is capped: 250 with a gain of
        // 180 reports 180, yet ends at 400 and not 430.
        int32_t gain, levelAfter, coin, expAfter;
        bool max;
    };
    // In the ascending row the gain of 40 goes first: 20 + 40 = 60 is still level 0, so the gain
    // of 90 also costs 100, 200 in all. In the chosen order, 20 + 90 = 110 would reach level 1 and
    // the second material would cost 200, 300 in all.
    const std::vector<Case> cases = {
        {"empty selection", 2, 250, {}, 1.5, 0, 2, 0, 250, false},
        {"empty selection at the maximum", 4, 400, {}, 1.5, 0, 4, 0, 400, true},
        {"+180 from 250 is cut at 400", 2, 250, {{5, false}}, 1.5, 180, 4, 300, 400, true},
        {"+40 from 250", 2, 250, {{2, false}}, 1.5, 40, 2, 300, 290, false},
        {"identity 15 x 1.5 = 23", 0, 0, {{3, true}}, 1.5, 23, 0, 100, 23, false},
        {"identity 15 x 1.0 = 15", 0, 0, {{3, true}}, 1.0, 15, 0, 100, 15, false},
        // Chosen high then low: the low one goes first, so the high one is priced at level 0 too.
        {"ascending gain, priced at the level reached", 0, 20, {{4, false}, {2, false}}, 1.5, 130, 1, 200, 150, false},
        {"a rarity without a gain counts 0", 0, 0, {{1, false}}, 1.5, 0, 0, 100, 0, false},
    };
    for (const Case& c : cases) {
        R::Growth g = Growth100();
        // Replaces the 1.5 from the shared growth, so the two identity rows differ in nothing but
        // the bonus: 15 x 1.5 = 22.5 goes up to 23, while 15 x 1.0 stays 15.
        g.identityBonus = c.bonus;
        const R::Outcome out = R::Simulate(g, c.level, c.exp, c.materials);
        EXPECT_EQ(out.gainExp, c.gain) << c.name;
        EXPECT_EQ(out.limitBreakLv, c.levelAfter) << c.name;
        EXPECT_EQ(out.necessaryCoin, c.coin) << c.name;
        EXPECT_EQ(out.limitBreakExp, c.expAfter) << c.name;
        EXPECT_EQ(out.isLimitBreakMax, c.max) << c.name;
    }
}

TEST(LimitBreakRulesTest, MissingOrZeroRowsNeitherDivideByZeroNorChargeAnything) {
    R::Growth none = Growth100();
    // Zero experience per level stands for a base without a usable row; the level is total
    // experience divided by this number.
    none.necessaryExp = 0;
    const R::Outcome blocked = R::Simulate(none, 1, 150, {{5, false}, {2, false}});
    EXPECT_TRUE(blocked.isLimitBreakMax);  // the base accepts nothing
    EXPECT_EQ(blocked.gainExp, 0);
    EXPECT_EQ(blocked.necessaryCoin, 0);
    EXPECT_EQ(blocked.limitBreakLv, 1);
    // CalcLevel updates the experience through its first argument, so it needs a variable, and the
    // check after the call shows that a step of zero leaves it at 150.
    int32_t exp = 150;
    EXPECT_EQ(R::CalcLevel(exp, 90, 0, 4, 1), 1);
    EXPECT_EQ(exp, 150);

    R::Growth holes = Growth100();
    holes.coins.erase(1);
    // Sorted by gain this runs 0, 90, 90. The rarity without a gain still costs 100 at level 0,
    // the first 90 costs 100 and lifts 90 to 180, and the last one is applied at level 1, whose
    // price was erased.
    const R::Outcome out = R::Simulate(holes, 0, 90, {{4, false}, {1, false}, {4, false}});
    EXPECT_TRUE(out.missingGain);
    EXPECT_TRUE(out.missingCoin);
    EXPECT_EQ(out.necessaryCoin, 100 + 100);  // the material applied at level 1 costs nothing
    EXPECT_EQ(out.gainExp, 180);
    // Huge gains and levels stay inside 32 bits.
    R::Growth huge = Growth100();
    // One material with the bonus is already worth 3,000,000,000, past the 32-bit limit of
    // 2,147,483,647, and the highest level times 100 is past it too. The reported gain has to stop
    // at the limit instead of wrapping to a negative number.
    huge.gains = {{5, 2000000000}};
    huge.maxLevel = 2000000000;
    const R::Outcome big = R::Simulate(huge, 0, 2000000000, {{5, true}, {5, true}});
    EXPECT_EQ(big.gainExp, 2147483647);
    EXPECT_GE(big.limitBreakLv, 0);
}

TEST(LimitBreakRulesTest, TheGaugeCountsLoopsAndShowsTheLastLoopFull) {
    struct Case {
        int32_t value, onGauge, loops;
    };
    // Values are held between 0 and 400 first. A plain division would turn 400 into loop 4 with an
    // empty bar; the last loop is shown full instead, as loop 3 with 100, and 1000 gives the same.
    for (Case c : {Case{-5, 0, 0}, Case{0, 0, 0}, Case{99, 99, 0}, Case{100, 0, 1}, Case{250, 50, 2}, Case{400, 100, 3},
                   Case{1000, 100, 3}}) {
        const R::Gauge g = R::GetGaugeInfo(c.value, 100, 4);
        EXPECT_EQ(g.valueOnGauge, c.onGauge) << c.value;
        EXPECT_EQ(g.loopCount, c.loops) << c.value;
    }
    EXPECT_EQ(R::GetGaugeInfo(50, 0, 4).valueOnGauge, 0);  // no experience per level: an empty gauge
    EXPECT_EQ(R::CalcWidth(50, 100, 300), 150);
    // The width is cut to a whole number: 100 / 3 gives 33.
    EXPECT_EQ(R::CalcWidth(1, 3, 100), 33);
    EXPECT_EQ(R::CalcWidth(50, 0, 300), 0);
    // The preview bar of the preview's last loop: 250 -> 380 is bar 1, the cap at 480 too, and a shrinking
    // preview never points below bar 0.
    EXPECT_EQ(R::PreviewBarIndex(250, 380, 100, 4), 1);
    EXPECT_EQ(R::PreviewBarIndex(250, 480, 100, 4), 1);
    // The index is the preview's loop minus the current loop: 399 is in loop 3 and 0 in loop 0,
    // giving 3. For 250 and 0 the difference is -2, which is held at 0.
    EXPECT_EQ(R::PreviewBarIndex(0, 399, 100, 4), 3);
    EXPECT_EQ(R::PreviewBarIndex(250, 0, 100, 4), 0);
    EXPECT_DOUBLE_EQ(R::ParseDecimal("1.5", 1.0), 1.5);
    // The second argument is the result for text that is not a number.
    EXPECT_DOUBLE_EQ(R::ParseDecimal("x", 1.0), 1.0);
    EXPECT_DOUBLE_EQ(R::ParseDecimal("", 1.0), 1.0);
}

// Builds characters from the same JSON shape the server uses, so a test states just the fields its
// rule depends on. The base has id 1 throughout; materials need other ids, because removal goes by
// id.
class LimitBreakModelTest : public CharacterDetailWorld {
  protected:
    // Alice (rarity 4, 100 a level) at the level and experience, identity "alice".
    static CharacterModel* Base(int32_t level, int32_t exp) {
        return Owned(R"({"id":1,"m_character_id":401,"rarity":4,"chara_identity_id":"alice","limit_break_level":)" +
                     std::to_string(level) + R"(,"limit_break_exp":)" + std::to_string(exp) + "}");
    }
    // The extra text is pasted in before the closing brace, so it must begin with a comma, as in
    // ,"is_in_team":true.
    static CharacterModel* Material(int32_t id, int32_t rarity, const char* identity, const std::string& more = "") {
        return Owned(R"({"id":)" + std::to_string(id) + R"(,"m_character_id":201,"rarity":)" + std::to_string(rarity) +
                     R"(,"chara_identity_id":")" + identity + "\"" + more + "}");
    }
    static CharacterList* ListOf(std::initializer_list<CharacterModel*> characters) {
        auto* list = managed::New<CharacterList>();
        for (CharacterModel* c : characters) list->Add(c);
        return list;
    }
};

TEST_F(LimitBreakModelTest, TheSimulatorReadsTheMasterRowsAndNeverChangesTheBase) {
    CharacterModel* base = Base(2, 250);
    auto* simulator = managed::New<LimitBreakSimulator>(base);
    LimitBreakSimulator::Result none = simulator->Simulate(ListOf({}));
    EXPECT_EQ(none.GainExp, 0);
    EXPECT_EQ(none.LimitBreakLv, 2);
    EXPECT_FALSE(none.IsLimitBreakMax);
    // Rarity 2 gives 15, rarity 4 gives 90; the copy of Alice's identity gains ceiling(90 x 1.5) = 135.
    LimitBreakSimulator::Result r = simulator->Simulate(ListOf({Material(5, 4, "alice"), Material(6, 2, "cy")}));
    EXPECT_EQ(r.GainExp, 135 + 15);
    EXPECT_EQ(r.LimitBreakLv, 4);
    EXPECT_EQ(r.NecessaryCoin, 300 + 300);
    EXPECT_TRUE(r.IsLimitBreakMax);
    EXPECT_EQ(base->get_LimitBreakExp(), 250);
    EXPECT_EQ(base->get_LimitBreakLevel(), 2);
    // CalcLevel writes the capped experience into the character it is given.
    CharacterModel* other = Base(2, 250);
    // 250 + 180 = 430 is cut to 400, which is level 4.
    EXPECT_EQ(LimitBreakSimulator::CalcLevel(other, 180), 4);
    EXPECT_EQ(other->get_LimitBreakExp(), 400);

    // Cy (rarity 2) has no experience row: the preview accepts nothing instead of dividing by zero.
    auto* cy = Owned(R"({"id":9,"m_character_id":201,"rarity":2,"limit_break_level":0})");
    LimitBreakSimulator::Result blocked =
        managed::New<LimitBreakSimulator>(cy)->Simulate(ListOf({Material(5, 4, "x")}));
    EXPECT_TRUE(blocked.IsLimitBreakMax);
    EXPECT_EQ(blocked.GainExp, 0);
    EXPECT_EQ(LimitBreakSimulator::CalcLevel(cy, 50), 0);
}

// A highest limit break the master cannot give offers none: the base counts as at its maximum, accepts nothing
// and keeps its level and experience; nothing raises.
TEST_F(LimitBreakModelTest, AMaximumThatDoesNotReadOffersNoLimitBreak) {
    for (const usertest::HostileConstant& stored : usertest::HostileConstants()) {
        SCOPED_TRACE(stored.what);
        // The master is rewritten before the simulator and its base are created, so both work from
        // the bad value in each round.
        WriteMaster(usertest::WithConstant(master_, "character.limit_break.max", stored));
        // The checks run inside the catch, so a managed exception from any of these calls fails
        // the test with its text and the name of the bad value.
        System::Exception* raised = managed::CatchManaged([&] {
            CharacterModel* base = Base(2, 250);
            LimitBreakSimulator::Result r =
                managed::New<LimitBreakSimulator>(base)->Simulate(ListOf({Material(5, 4, "alice")}));
            EXPECT_TRUE(r.IsLimitBreakMax);
            EXPECT_EQ(r.LimitBreakLv, 2);
            EXPECT_EQ(r.GainExp, 0);
            // With a readable maximum the same call returns 4 and writes 400; here the level and
            // the experience both stay as they were.
            EXPECT_EQ(LimitBreakSimulator::CalcLevel(base, 180), 2);
            EXPECT_EQ(base->get_LimitBreakExp(), 250);
        });
        // The streamed text is evaluated only when the assertion fails, so the exception is never
        // null where it is read.
        ASSERT_EQ(raised, nullptr) << managed::ToUTF8(raised->ToString());
    }
}

TEST_F(LimitBreakModelTest, TheSelectionTakesTenSelectableCharactersAndStopsAddingAtTheMaximum) {
    CharacterModel* base = Base(0, 0);
    auto* model = managed::New<LimitBreakViewModel>(base);
    EXPECT_EQ(model->AnimeState->get_Value(), AnimationState::Stop);
    EXPECT_EQ(model->BaseCharacter->get_Value(), base);
    LimitBreakViewCommand* command = LimitBreakViewCommand::Create(model);
    EXPECT_EQ(LimitBreakViewCommand::get_Instance(), command);
    auto* spareList = managed::New<CharacterList>();  // held where the collector sees them
    for (int32_t i = 0; i < 11; ++i) spareList->Add(Material(100 + i, 2, "cy"));
    auto spares = [spareList](int32_t i) { return (*spareList)[i]; };
    for (CharacterModel* c : *spareList) command->ToggleCharacter(c, base);
    EXPECT_EQ(model->SelectedCharacters->get_Count(), 10);  // the eleventh is refused
    command->ToggleCharacter(spares(3), base);              // a chosen one toggles out
    EXPECT_EQ(model->SelectedCharacters->get_Count(), 9);
    // The freed place is filled at the end of the list, index 9, and not at the position of the
    // character that left.
    command->ToggleCharacter(spares(10), base);
    EXPECT_EQ(model->SelectedCharacters->get_Item(9), spares(10));

    // Removal finds the chosen character by id, not by object.
    command->RemoveSelectedCharacter(Material(100, 2, "cy"));
    EXPECT_EQ(model->SelectedCharacters->get_Count(), 9);
    EXPECT_EQ(model->SelectedCharacters->get_Item(0), spares(1));

    // At the maximum nothing is added, but removing still works.
    command->SetLimitBreakMaxFlg(true);
    // Nine are chosen, so there is room for a tenth: the refusal comes from the maximum flag and
    // not from the limit of ten.
    command->ToggleCharacter(spares(0), base);
    EXPECT_EQ(model->SelectedCharacters->get_Count(), 9);
    command->ToggleCharacter(spares(1), base);
    EXPECT_EQ(model->SelectedCharacters->get_Count(), 8);
    // With the flag cleared and eight chosen, neither limit can be the reason for the refusals
    // below.
    command->SetLimitBreakMaxFlg(false);

    // The base, a team member and a linked character never toggle.
    CharacterModel* teamMember = Material(200, 2, "cy", R"(,"is_in_team":true)");
    Vantor::Common::User::set_Characters(ListOf({base, spares(0)}));
    CharacterModel* linked = Material(201, 2, "cy", R"(,"linked_character_id":1)");
    const int32_t before = model->SelectedCharacters->get_Count();
    // The first entry is a new object with the base's id, so the base is recognised without being
    // the same object.
    for (CharacterModel* c : {Base(0, 0), teamMember, linked}) command->ToggleCharacter(c, base);
    EXPECT_EQ(model->SelectedCharacters->get_Count(), before);
}

TEST_F(LimitBreakModelTest, TheSameErrorTwiceNotifiesTwiceAndMaterializingRebuildsTheCandidates) {
    CharacterModel* base = Base(0, 0);
    auto* model = managed::New<LimitBreakViewModel>(base);
    LimitBreakViewCommand* command = LimitBreakViewCommand::Create(model);
    int errors = 0;
    model->ErrorString->Bind(managed::NewDelegate<Pinwale::BindableObject<System::String*>::Handler>(
        [&errors](System::Object*, Pinwale::BindableObject<System::String*>::Args*) { ++errors; }));
    command->ForceUpdateErrorString(gametest::S("2001"));
    command->ForceUpdateErrorString(gametest::S("2001"));
    EXPECT_EQ(errors, 2);

    CharacterModel* a = Material(5, 2, "cy");
    CharacterModel* b = Material(6, 2, "cy");
    CharacterModel* c = Material(7, 2, "cy");
    model->MaterialCharacters->Edit(ListOf({base, a, b, c}));
    command->AddSelectedCharacter(a);
    command->AddSelectedCharacter(c);
    // Bound after the candidates are filled, so the list records only what materializing reports.
    std::vector<Pinwale::ListChangedEventKind> kinds;
    model->MaterialCharacters->Bind(managed::NewDelegate<LimitBreakViewModel::CharacterBindableList::Handler>(
        [&kinds](System::Object*, LimitBreakViewModel::CharacterBindableList::Args* e) {
            kinds.push_back(e->get_Kind());
        }));
    command->MaterializeSelectedCharacter();
    EXPECT_EQ(model->SelectedCharacters->get_Count(), 0);
    ASSERT_EQ(model->MaterialCharacters->get_Count(), 2);
    EXPECT_EQ(model->MaterialCharacters->get_Item(1), b);
    ASSERT_FALSE(kinds.empty());
    // Only the last event is checked; others may come before it.
    EXPECT_EQ(kinds.back(), Pinwale::ListChangedEventKind::Edit);  // the grid rebuilds
}

TEST_F(LimitBreakModelTest, TheCandidatesComeFromTheAccountAndTheRequestSendsTheChosenIdsInOrder) {
    SetPlayer(5000, 0, 120);
    CharacterModel* base = Base(0, 20);
    CharacterModel* a = Material(5, 2, "cy");
    CharacterModel* b = Material(6, 4, "bob");
    Vantor::Common::User::set_Characters(ListOf({a, base, b}));
    auto* model = managed::New<LimitBreakViewModel>(base);
    LimitBreakViewCommand::Create(model);
    LimitBreakApiCommand* api = LimitBreakApiCommand::Create(base, model);
    EXPECT_EQ(LimitBreakApiCommand::get_Instance(), api);
    api->RequestGetCharactersAll(LimitBreakViewCommand::get_SortCondition());
    EXPECT_EQ(model->MaterialCharacters->get_Count(), 3);
    EXPECT_EQ(model->CharacterStorageSize->get_Value(), 120);
    EXPECT_EQ(Server().RequestCount("character/get_all"), 0u);  // no server call

    // The rarity 4 material is chosen first, so the request must read 6,5: the order of choice,
    // not of id or gain.
    LimitBreakViewCommand::get_Instance()->AddSelectedCharacter(b);
    LimitBreakViewCommand::get_Instance()->AddSelectedCharacter(a);
    Server().Fail("limit_break/execute", 5103, "error_exception_not-enough-coin");
    api->RequestLimitBreak();
    Pump([&] { return Popup().shown; });
    EXPECT_EQ(Popup().message, "Not enough coins");
    EXPECT_EQ(Popup().middle, "OK");
    EXPECT_EQ(model->SelectedCharacters->get_Count(), 2);  // kept, as the base is
    EXPECT_EQ(model->BaseCharacter->get_Value(), base);
    // A copy of the request is checked, taken before the second one is sent.
    gameapitest::GameRequest sent = Server().Requests().back();
    EXPECT_EQ(sent.Field("base_character_id"), "1");
    EXPECT_EQ(sent.Field("material_character_ids"), "6,5");
    PressLeftOrMiddle();
    ClearPopups();

    Server().Answer("limit_break/execute",
                    gameapitest::SignedBody(R"({"base_character":{"id":1,"m_character_id":401,"limit_break_level":1,)"
                                            R"("limit_break_exp":130},"teams":[],"material_character_ids":[6,5],)"
                                            R"("player":{"user_type":1,"coin":4400,"max_character":120}})"));
    int changed = 0;
    // The handler is not called on binding, so the count stays 0 until the answer replaces the
    // base, and the wait below ends no sooner.
    model->BaseCharacter->Bind(managed::NewDelegate<Pinwale::BindableObject<CharacterModel*>::Handler>(
        [&changed](System::Object*, Pinwale::BindableObject<CharacterModel*>::Args*) { ++changed; }));
    // Sends the same two materials again, since the failed request left them chosen.
    api->RequestLimitBreak();
    Pump([&] { return changed > 0; });
    // The preview would give 20 + 15 + 90 = 125, so 130 shows that the base comes from the
    // server's answer and not from the local arithmetic.
    EXPECT_EQ(model->BaseCharacter->get_Value()->get_LimitBreakExp(), 130);
    // The API applied the answer to the account: the materials are gone.
    EXPECT_EQ(Vantor::Common::User::FindCharacter(5), nullptr);
    EXPECT_EQ(Vantor::Common::User::FindCharacter(6), nullptr);
}

}  // namespace
}  // namespace characterdetailtest
