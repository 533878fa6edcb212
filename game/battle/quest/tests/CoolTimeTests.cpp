// A player character's cool times built from the sample master character (heavy attack 2 absent, the switch
// wait from "character.change_ct"), the switch wait's run, restart refusal and large steps, heavy charges by
// number, the shortened reset point, a switch wait that does not read; the action lottery by behaviour number.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/quest/AttackCoolTime.h"
#include "game/battle/quest/CoolTime.h"
#include "game/common/StoredValues.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace battlecooltimetest {
namespace {
using masterdatatest::MasterDataTest;
using masterdatatest::Thrown;
using namespace Vantor::Games::QuestBattle::Battle;
using Vantor::Model::Orvels::MCharacter;

// Cool times are stepped with seconds passed in by the test, so no frames are needed. The two
// kinds of gauge run in opposite directions: a heavy attack fills up to 1 and is then ready, while
// the switch wait starts at 1 and empties to 0. The sample database has to be written before the
// master character is loaded and the cool times are built, since both read from it. The action
// lottery is tested apart, without a database.
class CoolTimeTest : public MasterDataTest {
  protected:
    CoolTime* Ren() {
        WriteSampleMasterDatabase();
        MCharacter* master = MCharacter::LoadFromPK(10001);
        // A plain expectation, because gtest's ASSERT macros return without a value and cannot be
        // used in a function that returns a pointer.
        EXPECT_NE(master, nullptr);
        return managed::New<CoolTime>(master);
    }
};

TEST_F(CoolTimeTest, HeavyAttacksTheMasterNamesGetTheirCoolTimes) {
    CoolTime* ct = Ren();
    // Stops the test here if the first attack is absent, since the lines below go through this
    // pointer.
    ASSERT_NE(ct->get_HeavyAttackCT1(), nullptr);
    EXPECT_EQ(ct->get_HeavyAttackCT2(), nullptr);  // no group
    EXPECT_EQ(ct->get_HeavyAttackCT3(), nullptr);  // group 0: no attack either
    EXPECT_FLOAT_EQ(ct->get_HeavyAttackCT1()->get_ChargeTime(), 6.0f);
    EXPECT_TRUE(ct->get_HeavyAttackCT1()->get_IsClickable());
    // A new cool time begins full, so the attack can be used at once without a first wait.
    EXPECT_EQ(ct->get_HeavyAttackCT1()->get_ChargeProgress(), 1.0f);
    EXPECT_EQ(ct->get_HeavyAttackCT1()->get_ButtonOnSpriteName()->ToUTF8(), "2_heavy1");
    EXPECT_EQ(ct->get_NormalAtkIconSpriteName()->ToUTF8(), "2_normal");
    EXPECT_FLOAT_EQ(ct->characterChangeCT->characterChangeCT, 2.0f);

    // Number 2 (absent), 0 and 4 are skipped; 1 charges from the shortened reset point.
    for (int n : {0, 2, 4}) ct->ChargeHeavyAttackByIndex(n);
    // The first attack is still ready, so a charge for a missing number did not fall through to
    // it.
    EXPECT_TRUE(ct->get_HeavyAttackCT1()->get_IsClickable());
    // A length of 0.75 moves the restart point to 1 - 0.75 = 0.25, and the filling speed stays the
    // same.
    ct->ChangeCoolTimeLength(0.75f);
    EXPECT_EQ(ct->get_HeavyAttackCT1()->get_ResetPoint(), 0.25f);
    ct->ChargeHeavyAttackByIndex(1);
    EXPECT_EQ(ct->get_HeavyAttackCT1()->get_ChargeProgress(), 0.25f);
    // 3 of 6 seconds add 0.5, so 0.25 becomes 0.75. A full recharge from 0.25 takes 4.5 seconds,
    // which is 0.75 of the 6.
    ct->UpdateHeavyAttackCT(3.0f);
    EXPECT_NEAR(ct->get_HeavyAttackCT1()->get_ChargeProgress(), 0.75f, 1e-5f);
    ct->AllClear();
    EXPECT_TRUE(ct->get_HeavyAttackCT1()->get_IsClickable());
}

TEST_F(CoolTimeTest, SwitchWaitRunsOnceAndEndsEvenOnALargeStep) {
    CoolTime* ct = Ren();
    // Here 0 means that no wait is running and a change is possible.
    EXPECT_EQ(ct->get_ChargeProgressCharacterCT(), 0.0f);
    ct->CharacterChange();
    EXPECT_TRUE(ct->get_IsCharging());
    EXPECT_EQ(ct->get_ChargeProgressCharacterCT(), 1.0f);
    // The wait lasts 2 seconds, so half a second takes off a quarter.
    ct->UpdateCharacterChangeCoolTime(0.5f);
    EXPECT_NEAR(ct->get_ChargeProgressCharacterCT(), 0.75f, 1e-5f);
    ct->CharacterChange();  // running: not restarted
    EXPECT_NEAR(ct->get_ChargeProgressCharacterCT(), 0.75f, 1e-5f);
    // Far more than the 1.5 seconds left. The value must stop at exactly 0, since a negative one
    // would show as an odd gauge.
    ct->UpdateCharacterChangeCoolTime(10.0f);
    EXPECT_FALSE(ct->get_IsCharging());
    EXPECT_EQ(ct->characterChangeCT->chargeProgressCharacterCT, 0.0f);
    // A finished wait can be started again; the clear then has to end one that is still running.
    ct->CharacterChange();
    ct->AllClear();
    EXPECT_FALSE(ct->get_IsCharging());
}

TEST_F(CoolTimeTest, SwitchWaitNeedsItsConstant) {
    // The table exists but has no rows. A missing constant is an error, unlike one whose value
    // cannot be read, which counts as no wait.
    WriteMasterDatabase({{"m_constant", {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}}, {}}});
    EXPECT_EQ(Thrown([] { managed::New<CharacterChangeCoolTime>(); }),
              "System.Collections.Generic.KeyNotFoundException: No constant character.change_ct");
}

TEST_F(CoolTimeTest, ASwitchWaitThatDoesNotReadIsNoneAndSaidOnce) {
    // The report is made once per constant and remembered, so an earlier test could otherwise have
    // used it up.
    Vantor::Common::StoredValues::ResetReportsForTests();
    TakeLogLines();
    // A fraction, an empty text, a word and a number too large for 32 bits. The refused 1.5 shows
    // that only whole numbers are read.
    for (const char* stored : {"1.5", "", "long", "99999999999"}) {
        SCOPED_TRACE(stored);
        WriteMasterDatabase({{"m_constant",
                              {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}},
                              {{"character.change_ct", stored, std::nullopt}}}});
        // Records are cached, so without this a later pass could get the row of the pass before.
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        CharacterChangeCoolTime* wait = nullptr;
        EXPECT_EQ(Thrown([&] { wait = managed::New<CharacterChangeCoolTime>(); }), "");
        ASSERT_NE(wait, nullptr);
        EXPECT_EQ(wait->characterChangeCT, 0.0f);
    }
    const std::vector<std::string> lines = TakeLogLines();
    // Four failures give one line, and it quotes the first value, so the three later ones were
    // silent.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(
        lines[0].find("Warn|Vantor.Common.StoredValues|unreadable number in the master constant character.change_ct: "
                      "\"1.5\"; a change has no cool time"),
        std::string::npos)
        << lines[0];
}

TEST(AttackActionIntentionsTest, BehaviourNumbersMakeTheirLotteries) {
    // This test has no fixture, so it has to bring up the world itself before it creates managed
    // objects.
    gametest::EnsureGameWorld();
    struct Case {
        int behaviour;
        std::vector<ActionPolicy> policies;
        float range;
    };
    // The order of the policies matters, as they are compared by position. The range factor is 1
    // except for behaviour 102, which gives 2.
    const Case cases[] = {
        {1, {ActionPolicy::Attack1}, 1},
        {3, {ActionPolicy::Around, ActionPolicy::Attack1, ActionPolicy::Attack2}, 1},
        {102, {ActionPolicy::Attack1, ActionPolicy::Away}, 2},
        {7, {ActionPolicy::Stay}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        auto* lottery = managed::New<AttackActionIntentions>(c.behaviour);
        // Must hold before the loop, which reads the list by index.
        ASSERT_EQ(lottery->intentions->get_Count(), int32_t(c.policies.size()));
        for (size_t i = 0; i < c.policies.size(); ++i)
            EXPECT_EQ(lottery->intentions->get_Item(int32_t(i))->policy, c.policies[i]);
        EXPECT_EQ(lottery->rangeRevRate, c.range);
        std::map<ActionPolicy, int> drawn;
        // Draws are random, so 300 are made to leave practically no chance that a listed policy
        // fails to appear.
        for (int i = 0; i < 300; ++i) ++drawn[lottery->GetIntention()];
        EXPECT_EQ(drawn.size(), c.policies.size());  // every listed policy comes up, nothing else
    }
    auto* empty = managed::New<AttackActionIntentions>(1);
    empty->intentions->Clear();
    // With nothing to draw from, the lottery answers Stay instead of failing.
    EXPECT_EQ(empty->GetIntention(), ActionPolicy::Stay);
    auto* weighted = managed::New<AttackActionIntentions>(2);
    // A rate of 0 takes an entry out of the draw while it stays in the list, so all 50 draws must
    // fall on Attack2.
    weighted->intentions->get_Item(0)->rate = 0;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(weighted->GetIntention(), ActionPolicy::Attack2);
}

}  // namespace
}  // namespace battlecooltimetest
