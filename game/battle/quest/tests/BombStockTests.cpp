// The bomb stock's uses and additions with their notifications, the overlimit mode, a stock of maximum 0,
// the debug text; a resting ball that vanishes when its rest ends, and a copy of the ball no one started.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/battle/quest/BombStock.h"
#include "platform/managed/Delegate.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"

namespace bombstocktest {
namespace {
using gametest::U;
using Vantor::Games::QuestBattle::Battle::BombItem;
using Vantor::Games::QuestBattle::Battle::BombItemType;
using Vantor::Games::QuestBattle::Battle::BombStock;

class BombStockTest : public gametest::GameWorldTest {
  protected:
    BombStock* Make(int32_t current, int32_t max) {
        auto* stock = managed::New<BombStock>(current, max);
        stock->OnBombStockUpdated =
            managed::NewDelegate<BombStock::StockUpdated>([this](int32_t n) { heard_.push_back(n); });
        return stock;
    }
    std::vector<int32_t> heard_;
};

TEST_F(BombStockTest, UsesAndAdditions) {
    struct Case {
        const char* what;
        int32_t current, max;
        bool overlimit;
        int32_t use;  // 0: AddStock instead
        bool result;
        int32_t after;
        std::vector<int32_t> heard;
    };
    const Case cases[] = {
        {"two of one", 1, 3, false, 2, false, 1, {}},
        {"two of three", 3, 3, false, 2, true, 1, {1}},
        {"overlimit spends nothing", 3, 3, true, 2, true, 3, {}},
        {"add one", 0, 3, false, 0, true, 1, {1}},
        {"add on full tells the maximum", 3, 3, false, 0, true, 3, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard_.clear();
        BombStock* stock = Make(c.current, c.max);
        if (c.overlimit) stock->SetOverlimit();
        EXPECT_TRUE(heard_.empty());  // overlimit tells nobody
        if (c.use > 0) {
            EXPECT_EQ(stock->UseStock(c.use), c.result);
        } else {
            stock->AddStock();
        }
        EXPECT_EQ(stock->get_CurrentNum(), c.after);
        EXPECT_EQ(heard_, c.heard);
    }
    // Overlimit keeps answering true at the maximum, use after use.
    BombStock* over = Make(1, 3);
    over->SetOverlimit();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(over->UseStock(1));
    EXPECT_EQ(over->get_CurrentNum(), 3);
}

TEST_F(BombStockTest, MaximumZeroResumeAndDebugText) {
    TakeEngineLog();
    BombStock* empty = Make(0, 0);
    EXPECT_TRUE(TakeEngineLog().empty());  // its set-up line goes to the game's discarded debug log
    EXPECT_TRUE(empty->get_IsFull());
    EXPECT_TRUE(empty->get_IsEmpty());
    EXPECT_TRUE(std::isnan(empty->get_NumRate()));

    BombStock* stock = Make(1, 4);
    stock->Resume(7);  // stored as it stands
    EXPECT_EQ(stock->get_CurrentNum(), 7);
    EXPECT_TRUE(heard_.empty());
    stock->Resume(2);
    EXPECT_EQ(U(stock->GetDebugString()), "BombStockData current=2/max=4/rate=0.5/OverLimit=False");
    EXPECT_TRUE(stock->CheckEnough(2));
    EXPECT_FALSE(stock->CheckEnough(3));
}

TEST_F(BombStockTest, ANonAbsorbableHealBallVanishesWhenItsRestEnds) {
    auto* go = managed::New<MorvaEngine::GameObject>(gametest::S("FX_HLG_001_pfb"));
    go->get_transform()->set_position(MorvaEngine::Vector3{1, 0.2f, 1});
    auto* ball = go->AddComponent<BombItem>();
    ball->BombItemType = BombItemType::Heal;
    ball->IsAbsorbable = false;
    ball->Lifetime = 0.1f;
    ball->Init();
    int finished = 0;
    ball->OnBombEffectFinished = managed::NewDelegate<System::Action>([&finished] { ++finished; });
    // The frame whose time carries the rest past its end is the one it vanishes in.
    float restBefore = 0;
    for (int i = 0; i < 20 && finished == 0; ++i) {
        restBefore = ball->deltaTime;
        Frame(0.02);
    }
    ASSERT_EQ(finished, 1);
    EXPECT_LT(restBefore, 0.1f);
    EXPECT_GE(restBefore + 0.02f, 0.1f - 1e-5f);
    EXPECT_FALSE(ball->disappearEffect);
    EXPECT_FLOAT_EQ(ball->deltaTime, 0);  // ready for reuse
    EXPECT_FLOAT_EQ(ball->upVelocity, BombItem::UpVelocityDefault);
    // It did not move while resting.
    EXPECT_FLOAT_EQ(go->get_transform()->get_position().y, 0.2f);
    MorvaEngine::Object::DestroyImmediate(go);
}

// The ball's prefab carries its BombItem: its other copies (preloaded, or the league battle's bomb shown over a
// broken box) are plain effects. Only Init makes a pick-up, and only until it is gone: a pooled ball shown again
// without Init stays where it is instead of vanishing and handing itself back to the pool a second time.
TEST_F(BombStockTest, OnlyAStartedBallRestsAndVanishesOnce) {
    auto* go = managed::New<MorvaEngine::GameObject>(gametest::S("FX_PBL_001_pfb"));
    go->get_transform()->set_position(MorvaEngine::Vector3{0, 0.5f, 0});
    auto* ball = go->AddComponent<BombItem>();  // as the prefab gives it: an Ex ball, not absorbable
    ball->IsAbsorbable = false;
    int finished = 0;
    ball->OnBombEffectFinished = managed::NewDelegate<System::Action>([&finished] { ++finished; });
    struct Step {
        const char* what;
        bool init;
        int frames;
        int finishedAfter;
    };
    const Step steps[] = {
        {"never started, with no rest at all", false, 30, 0},
        {"started", true, 30, 1},
        {"shown again without a start", false, 30, 1},
        {"started again", true, 30, 2},
    };
    ball->BombItemType = BombItemType::Heal;  // no vanish effect or sound: nothing but the ball's own steps
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ball->Lifetime = step.init ? 0.1f : 0.0f;
        if (step.init) ball->Init();
        for (int i = 0; i < step.frames; ++i) Frame(0.02);
        EXPECT_EQ(finished, step.finishedAfter);
        EXPECT_TRUE(go->get_activeSelf());
        EXPECT_FLOAT_EQ(go->get_transform()->get_position().y, 0.5f);
    }
    MorvaEngine::Object::DestroyImmediate(go);
}

}  // namespace
}  // namespace bombstocktest
