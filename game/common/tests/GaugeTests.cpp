// The bar gauge's width and change reports, and the experience gauge's fill over the level table: level-ups,
// the end, the last level and forced completion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "game/common/UI/Gauge.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/managed/Box.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace gaugetest {
namespace {

using gametest::S;
using MorvaEngine::GameObject;
using Vantor::Common::UI::Gauge;

// The bar is 300 wide when full, so an expected width is 300 x value / maximum with the fraction
// cut off.
class GaugeTest : public masterdatatest::MasterGameWorldTest {
  protected:
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        // Built inactive, as a prefab is: Awake runs on activation with the bar in place.
        root_.Reset(managed::New<GameObject>(S("Gauge")));
        root_->SetActive(false);
        auto* bar = managed::New<GameObject>(S("Bar"));
        bar->get_transform()->SetParent(root_->get_transform(), false);
        sprite_ = bar->AddComponent<UISprite>();
        sprite_->set_width(300);
        gauge_ = root_->AddComponent<Gauge>();
        gauge_->valueSprite = sprite_;
        root_->SetActive(true);
    }
    void TearDown() override {
        MorvaEngine::Object::DestroyImmediate(root_.Get());
        MasterGameWorldTest::TearDown();
    }
    // total_exp is the running total at which a level begins: with level 2 at 100 and level 3 at
    // 300, level 2 is 200 long. Ids follow the order given, so rows can be written out of level
    // order.
    void WriteLevels(const std::vector<std::pair<int, int>>& levels) {
        SampleData::MasterTable table{
            "m_character_level_table", {{"id", "INTEGER"}, {"level", "INTEGER"}, {"total_exp", "INTEGER"}}, {}};
        int id = 0;
        for (auto [level, exp] : levels)
            table.rows.push_back({std::to_string(++id), std::to_string(level), std::to_string(exp)});
        WriteMasterDatabase({table});
    }
    // Has to be called before the animation starts, or early reports are lost. It also empties
    // both lists.
    void Record() {
        levelUps_.clear();
        ends_.clear();
        gauge_->set_ActionProgressMax(
            managed::NewDelegate<Gauge::FloatAction>([this](float v) { levelUps_.push_back(v); }));
        gauge_->set_ActionProgressEnd(managed::NewDelegate<Gauge::BoolAction>([this](bool m) { ends_.push_back(m); }));
    }

    managed::Handle<GameObject> root_;
    // Plain pointers into the tree under root_, good only until TearDown destroys it.
    UISprite* sprite_ = nullptr;
    Gauge* gauge_ = nullptr;
    std::vector<float> levelUps_;
    std::vector<bool> ends_;
};

TEST_F(GaugeTest, PlainValuesAreClampedDrawnTruncatedAndReportedOnChange) {
    GameObject* receiver = managed::New<GameObject>(S("Receiver"));
    receiver->get_transform()->SetParent(root_->get_transform(), false);
    gauge_->target = receiver;
    gauge_->changeValueAction = S("NoSuchMethodHere");  // sent without a receiver required: silent
    gauge_->changeValueAction = nullptr;
    // The maximum comes first because SetValue clamps to it.
    gauge_->SetMaxValue(7.0f);
    gauge_->SetValue(1.0f);
    EXPECT_EQ(sprite_->get_width(), 42);  // 300 x 1 / 7 = 42.86
    struct Case {
        float in, shown;
        int32_t width;
    };
    // The sprite keeps the toolkit's least width of 2 at 0, and is hidden there: a gauge at 0 shows nothing filled
    // (it showed a 2-pixel stub, a sliced bar one as wide as its borders); any other value shows it again.
    for (Case c : {Case{9.0f, 7.0f, 300}, Case{-2.0f, 0.0f, 2}, Case{3.5f, 3.5f, 150}, Case{0.01f, 0.01f, 2}}) {
        gauge_->SetValue(c.in);
        EXPECT_EQ(gauge_->GetValue(), c.shown) << c.in;
        EXPECT_EQ(sprite_->get_width(), c.width) << c.in;
        // 0.01 is hidden too: 300 x 0.01 / 7 = 0.43 is cut to 0 and then raised to the least width
        // of 2. The 3.5 case, coming after the one at 0, checks that a hidden bar returns.
        EXPECT_EQ(sprite_->get_gameObject()->get_activeSelf(), c.width > 2) << c.in;
    }
}

TEST_F(GaugeTest, ChangeReportsOnlyWhenTheValueChanges) {
    WriteLevels({{1, 0}, {2, 100}, {3, 300}});
    gauge_->PrepareExpProgressAnimation(1, 50, 2, 120);
    std::vector<float> totals;
    gauge_->set_ActionProgressChangeValue(
        managed::NewDelegate<Gauge::FloatAction>([&totals](float v) { totals.push_back(v); }));
    gauge_->SetMaxValue(10.0f);
    gauge_->SetValue(4.0f);
    gauge_->SetValue(4.0f);
    gauge_->SetValue(5.0f);
    // Three SetValue calls give two reports, as the second 4 changes nothing. The number reported
    // is the prepared experience total of 50, not the gauge's own 4 or 5.
    EXPECT_EQ(totals, (std::vector<float>{50.0f, 50.0f}));
}

TEST_F(GaugeTest, FillsAcrossALevelUpAndStopsAtTheEnd) {
    WriteLevels({{3, 300}, {1, 0}, {2, 100}});  // sorted by level when read
    Record();
    gauge_->PrepareExpProgressAnimation(1, 50, 2, 120);
    EXPECT_EQ(sprite_->get_width(), 150);  // 50 of 100
    // What is left to the next level: 100 - 50.
    EXPECT_EQ(gauge_->GetProgressLeftValue(), 50.0f);
    gauge_->StartExpProgressAnimation();
    // 100 per 2/3 s: the remaining 50 take a third of a second.
    Frames(19, 1.0 / 60.0);
    // At 150 per second a frame of 1/60 s adds 2.5, so 50 needs 20 frames. After 19 the value is
    // about 47.5, and three more frames pass the level.
    EXPECT_TRUE(levelUps_.empty());
    Frames(3, 1.0 / 60.0);
    ASSERT_EQ(levelUps_.size(), 1u);
    EXPECT_EQ(levelUps_[0], 100.0f);
    EXPECT_TRUE(FramesUntil([&] { return !ends_.empty(); }, 200));
    EXPECT_EQ(ends_, std::vector<bool>{false});
    Gauge::Progress* prog = gauge_->get_ProgForTests();
    // Values count from the start of the current level: 120 - 100 = 20, out of 300 - 100 = 200.
    EXPECT_FLOAT_EQ(prog->Value, 20.0f);
    EXPECT_FLOAT_EQ(prog->MaxValue, 200.0f);
    EXPECT_EQ(sprite_->get_width(), 30);  // 20 of 200
    EXPECT_FALSE(prog->IsMaxLevel);
    // Extra frames after the end, to show that neither report comes a second time.
    Frames(10);
    EXPECT_EQ(levelUps_.size(), 1u);
    EXPECT_EQ(ends_.size(), 1u);
    EXPECT_EQ(gauge_->get_CurrentStateForTests(), Gauge::State::Idle);
    EXPECT_FLOAT_EQ(gauge_->GetProgressLeftValue(), 180.0f);  // the progress stays after the end
}

TEST_F(GaugeTest, TheLastLevelShowsFullAndNeverRuns) {
    WriteLevels({{1, 0}, {2, 100}, {3, 300}});
    Record();
    // Level 3 is the last row, so there is no next total to measure against and the bar is full.
    // Starting the animation then reports nothing, not even an end, although the target of 400 is
    // higher.
    gauge_->PrepareExpProgressAnimation(3, 300, 3, 400);
    EXPECT_EQ(sprite_->get_width(), 300);
    gauge_->StartExpProgressAnimation();
    Frames(30);
    EXPECT_TRUE(levelUps_.empty());
    EXPECT_TRUE(ends_.empty());

    gauge_->SetExpValue(3, 350);
    EXPECT_EQ(sprite_->get_width(), 300);
    gauge_->SetExpValue(2, 150);
    EXPECT_EQ(sprite_->get_width(), 75);  // 50 of 200
}

TEST_F(GaugeTest, RunningPastTheLastLevelEndsFullAtMaxLevel) {
    WriteLevels({{1, 0}, {2, 100}, {3, 300}});
    Record();
    // The target of 900 lies far beyond the last total of 300, so the fill runs out of levels
    // before it runs out of experience.
    gauge_->PrepareExpProgressAnimation(1, 0, 3, 900);
    gauge_->StartExpProgressAnimation();
    EXPECT_TRUE(FramesUntil([&] { return !ends_.empty(); }, 600));
    // The end report carries true when the fill stopped at the last level, and false when it
    // stopped at its target within a level.
    EXPECT_EQ(ends_, std::vector<bool>{true});
    EXPECT_EQ(levelUps_.size(), 3u);  // to 2, to 3, then past the table
    EXPECT_TRUE(gauge_->get_ProgForTests()->IsMaxLevel);
    EXPECT_EQ(sprite_->get_width(), 300);
}

TEST_F(GaugeTest, ForcedCompletionShowsTheEndNextFrameAndReportsOnce) {
    WriteLevels({{1, 0}, {2, 100}, {3, 300}});
    Record();
    gauge_->ForceCompleteExpProgressAnimation();  // no progress: nothing
    Frames(2);
    EXPECT_TRUE(ends_.empty());

    gauge_->PrepareExpProgressAnimation(1, 10, 2, 120);
    gauge_->StartExpProgressAnimation();
    Frames(2);
    // Two frames in, the fill is still within level 1, so the completion has to jump over the
    // start of level 2.
    gauge_->ForceCompleteExpProgressAnimation();
    Frame();
    EXPECT_EQ(ends_, std::vector<bool>{false});
    // The jump lands where the full animation would: 20 of 200, or 300 x 20 / 200 = 30.
    EXPECT_EQ(sprite_->get_width(), 30);
    Frames(5);
    EXPECT_EQ(ends_.size(), 1u);
    // The level passed by the jump is not reported; a caller that forces completion gets only the
    // end report.
    EXPECT_TRUE(levelUps_.empty());
}

}  // namespace
}  // namespace gaugetest
