// The result screen's widgets: the clear time and number count-ups reached by their messages, the slide
// along its curve, and the experience gauge's fixed-step count over the level table (one level-up clone for
// two levels in a frame, the maximum level full with nothing left, missing rows ending the count once).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/result/ResultWidgets.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/CommonThumbnail.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Box.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace resultwidgettest {
namespace {
using namespace Vantor::Games::QuestBattle::Result;
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;

// A null parent leaves the node at the root of the scene. With a parent, the false argument keeps
// the child's local transform as it is instead of preserving its world position.
GameObject* Node(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

// The three UTF-8 bytes of U+FF1A, spelled as escapes so that the expected strings do not depend
// on how this source is encoded.
const std::string kColon = "\xEF\xBC\x9A";

// Each gauge test calls WriteLevels before MakeGauge, so the gauge finds the test's own level rows
// when it is set. The gauge's end callback counts into an int owned by the test.
class ResultWidgetTest : public masterdatatest::MasterGameWorldTest {
  protected:
    // Levels 1 to 5 at 0, 100, 300, 600 and 1000 experience, or the rows given.
    void WriteLevels(std::vector<std::pair<int, int>> levels = {{1, 0}, {2, 100}, {3, 300}, {4, 600}, {5, 1000}}) {
        // All sample tables are read and written back, with only the level table's rows replaced,
        // so other master lookups still find their data. A failed ASSERT leaves this helper alone,
        // not the test that called it.
        std::vector<SampleData::MasterTable> tables;
        std::string error;
        ASSERT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
        for (auto& t : tables) {
            if (t.name != "m_character_level_table") continue;
            t.rows.clear();
            // Row ids follow the position in the list, not the level: the rows {2, 100} and {3,
            // 300} get the ids 1 and 2.
            int id = 0;
            for (auto [level, exp] : levels)
                t.rows.push_back({std::to_string(++id), std::to_string(level), std::to_string(exp)});
        }
        WriteMasterDatabase(tables);
    }

    struct Panel {
        GameObject* root;
        UiLevelUpGauge* gauge;
        int ended = 0;
    };
    // A party panel as the result prefab lays it out, set from before to after with a character of `maxLevel`.
    Panel MakeGauge(int beforeLevel, int beforeExp, int afterExp, int maxLevel, int* ended, int afterLevel = 0,
                    Vantor::Common::CharacterThumbnailHolder* thumb = nullptr) {
        GameObject* root = Node(nullptr, "PartyChara");
        // The root stays inactive while its parts are wired, so the frame loop does not drive the
        // gauge. Most tests step it by calling FixedUpdate and Update themselves, which makes the
        // number of steps exact.
        root->SetActive(false);
        auto* gauge = root->AddComponent<UiLevelUpGauge>();
        gauge->gaugeBar = Node(root, "Bar")->AddComponent<UISprite>();
        gauge->labelTable = Node(root, "Labels")->AddComponent<UITable>();
        gauge->levelLabel = Node(gauge->labelTable->get_gameObject(), "Level")->AddComponent<UILabel>();
        gauge->maxLevelLabel = Node(gauge->labelTable->get_gameObject(), "MaxLevel")->AddComponent<UILabel>();
        gauge->nextExpLabel = Node(root, "Next")->AddComponent<UILabel>();
        GameObject* effect = Node(root, "LevelUp");
        effect->get_transform()->set_localPosition(MorvaEngine::Vector3{30, 40, 0});
        // The level-up effect is a template and starts inactive. Its name matters too, because
        // Clones looks for copies called "LevelUp(Clone)".
        effect->SetActive(false);
        gauge->levelUpAnim = effect;
        gauge->thumb = thumb;
        auto* character = managed::New<Vantor::Model::CharacterModel>();
        character->set_MCharacterId(1001);
        character->set_MaxLevel(maxLevel);
        UiLevelUpGauge::CharacterResult result;
        result.CharacterId = 7;
        result.MCharacterId = 1001;
        result.Before.Level = beforeLevel;
        result.Before.Exp = beforeExp;
        result.After.Exp = afterExp;
        // The gauge tests leave this level at 0 and still expect the label to climb, so the
        // counted level has to come from the experience and the level table, not from here.
        result.After.Level = afterLevel;
        // The delegate keeps the pointer, so the caller's counter must outlive the panel. Set
        // comes before the hand-made Start call, since the root is inactive and Start would not
        // run by itself.
        gauge->Set(character, result, managed::NewDelegate<System::Action>([ended] { ++*ended; }));
        gauge->Start();
        return Panel{root, gauge};
    }
    // Counts active direct children whose name begins with "LevelUp(Clone)"; rfind with position 0
    // is a prefix test. The template is left out by its name as well as by being inactive.
    static int Clones(GameObject* root) {
        int n = 0;
        for (int i = 0; i < root->get_transform()->get_childCount(); ++i) {
            GameObject* child = root->get_transform()->GetChild(i)->get_gameObject();
            if (U(child->get_name()).rfind("LevelUp(Clone)", 0) == 0 && child->get_activeSelf()) ++n;
        }
        return n;
    }
};

// Minutes are not folded into hours: 3600 seconds give 60 minutes, and 6000 give 100, so the
// minute part may grow to three digits. Whole days fall away first: 86461 leaves 61 seconds, which
// reads 01 and 01.
TEST_F(ResultWidgetTest, ClearTimeCountsUpAsMinutesAndSecondsWithTheFullWidthColon) {
    EXPECT_EQ(U(UiTimeCountup::FormatClearTime(75)), "01" + kColon + "15");
    EXPECT_EQ(U(UiTimeCountup::FormatClearTime(3600)), "60" + kColon + "00");
    EXPECT_EQ(U(UiTimeCountup::FormatClearTime(5999)), "99" + kColon + "59");
    EXPECT_EQ(U(UiTimeCountup::FormatClearTime(6000)), "100" + kColon + "00");
    EXPECT_EQ(U(UiTimeCountup::FormatClearTime(86400 + 61)), "01" + kColon + "01");  // days are dropped

    struct Case {
        const char* name;
        int seconds;
        bool invalid;
        std::string shown;
    };
    for (const Case& c :
         {Case{"75 s", 75, false, "01" + kColon + "15"}, Case{"an hour", 3600, false, "60" + kColon + "00"},
          Case{"invalid first", 75, true, "--" + kColon + "--"}}) {
        SCOPED_TRACE(c.name);
        GameObject* go = Node(nullptr, "ClearTime");
        // The object is inactive until its label is assigned, so the component wakes with the
        // label in place and can write the dashes that are checked right after activation.
        go->SetActive(false);
        auto* label = go->AddComponent<UILabel>();
        auto* countup = go->AddComponent<UiTimeCountup>();
        countup->label = label;
        go->SetActive(true);
        EXPECT_EQ(U(label->get_text()), "--" + kColon + "--");
        // The invalid mark is sent before the start message, and the dashes must survive the whole
        // count that follows.
        if (c.invalid) go->SendMessage(S("SetInvalidTime"));
        // A message carries one object argument, so the integer has to be boxed as the int32 the
        // receiver expects.
        go->SendMessage(S("SetStart"), managed::Box<int32_t>(c.seconds));
        Frames(30);
        if (!c.invalid) {
            // Half-way after half the duration, at the end afterwards.
            const std::string half = U(label->get_text());
            EXPECT_NE(half, c.shown);
        }
        // Together with the 30 frames above this makes 70, enough to pass the end of the count, so
        // the text must then be the exact final time.
        Frames(40);
        EXPECT_EQ(U(label->get_text()), c.shown);
        MorvaEngine::Object::DestroyImmediate(go);
    }
}

// Covers three states of the count: idle before its message, running, and finished. The isActive
// and progress fields carry the run, so the test resets them to use the same component twice.
TEST_F(ResultWidgetTest, NumberCountUpRunsOnceFromItsStartAndShowsZeroAtOnce) {
    GameObject* go = Node(nullptr, "Coins");
    auto* label = go->AddComponent<UILabel>();
    auto* countup = go->AddComponent<UiNumberCountup>();
    countup->label = label;
    label->set_text(S("before"));
    Frames(3);
    EXPECT_EQ(U(label->get_text()), "before");  // idle until its message
    // A target of 0 has nothing to count through, so a single frame is enough to replace the old
    // text.
    go->SendMessage(S("SetStart"), managed::Box<int32_t>(0));
    Frame();
    EXPECT_EQ(U(label->get_text()), "0");

    // A start message does not rewind a count that has already run, as the end of this test shows.
    // Both fields are therefore cleared by hand before the second number.
    countup->isActive = false;
    countup->progress = 0;
    go->SendMessage(S("SetStart"), managed::Box<int32_t>(1200));
    Frames(30);
    // Half of 1200 is 600. The band from 400 to 800 leaves room for a few frames of timing and
    // still fails a count that jumps to its end or has barely moved.
    const int half = std::stoi(U(label->get_text()));
    EXPECT_GT(half, 400);
    EXPECT_LT(half, 800);
    Frames(40);
    EXPECT_EQ(U(label->get_text()), "1200");
    // A second start does not rewind: the count stays at its end.
    go->SendMessage(S("SetStart"), managed::Box<int32_t>(1200));
    Frame();
    EXPECT_EQ(U(label->get_text()), "1200");
}

TEST_F(ResultWidgetTest, FrameOutSlidesAlongItsCurveFromWhereItStartedAndStaysThere) {
    GameObject* go = Node(nullptr, "Board");
    go->get_transform()->set_localPosition(MorvaEngine::Vector3{10, 20, 0});
    auto* slide = go->AddComponent<UiFrameOut>();
    // Two keys from (0, 0) to (1, 1) with all tangents 1 make a straight line, so the share of the
    // way covered equals the share of the duration elapsed.
    auto* keys = managed::Array<MorvaEngine::Keyframe>::New(2);
    (*keys)[0].Ctor(0, 0, 1, 1);
    (*keys)[1].Ctor(1, 1, 1, 1);
    slide->curve = managed::New<MorvaEngine::AnimationCurve>(keys);
    slide->duration = 0.5f;
    slide->RelativePoint = MorvaEngine::Vector3{-300, 0, 0};
    go->SendMessage(S("StartFrameOut"));
    Frames(15);
    // Half of the -300 offset added to the start at 10 gives -140. A frame moves the board by
    // about 10 here, so the tolerance of 12 forgives one frame.
    EXPECT_NEAR(go->get_transform()->get_localPosition().x, 10 - 150, 12);
    Frames(30);
    // The frames run past the duration, yet the board rests at 10 - 300 = -290. The offset is
    // relative to the starting position, and y keeps its 20 because the offset has no y part.
    EXPECT_NEAR(go->get_transform()->get_localPosition().x, -290, 0.01);
    EXPECT_NEAR(go->get_transform()->get_localPosition().y, 20, 0.01);
    // The slide stays active after arriving, which is what lets the reversal below work without
    // another message.
    EXPECT_TRUE(slide->isActive);

    // Reversed, it runs back to where it was started.
    slide->isReverse = true;
    Frames(40);
    EXPECT_NEAR(go->get_transform()->get_localPosition().x, 10, 0.01);
}

// FixedUpdate advances the counted experience, while Update turns it into labels, bar and clones.
// Calling them separately shows which of the two changes what.
TEST_F(ResultWidgetTest, GaugeCountsInFixedStepsAndClonesOneLevelUpPerFrame) {
    WriteLevels();
    int ended = 0;
    Panel p = MakeGauge(1, 50, 650, 99, &ended);
    EXPECT_EQ(U(p.gauge->levelLabel->get_text()), "1");
    EXPECT_EQ(U(p.gauge->maxLevelLabel->get_text()), "/99");
    p.gauge->Update();
    // Level 1 runs from 0 to 100, so 50 experience leaves 50 to go and fills the bar to (50 - 0) /
    // (100 - 0) = 0.5.
    EXPECT_EQ(U(p.gauge->nextExpLabel->get_text()), "50");
    EXPECT_FLOAT_EQ(p.gauge->gaugeBar->get_transform()->get_localScale().x, 0.5f);

    // Each step covers a thirty-third of what is left plus half a point.
    p.gauge->FixedUpdate();
    // The way left is 650 - 50 = 600, so the first step adds 18.18 and 0.5 and lands near 68.68.
    EXPECT_FLOAT_EQ(p.gauge->currentCountExp, 50 + 600.0f / 33 + 0.5f);

    // Past 100 and 300 between two frames: one clone, the label two levels up.
    p.gauge->currentCountExp = 310;
    p.gauge->Update();
    EXPECT_EQ(U(p.gauge->levelLabel->get_text()), "3");
    // 310 lies in level 3, which ends at 600, so 290 is left.
    EXPECT_EQ(U(p.gauge->nextExpLabel->get_text()), "290");
    EXPECT_EQ(Clones(p.root), 1);
    // A second Update without new experience must not add another clone.
    p.gauge->Update();
    EXPECT_EQ(Clones(p.root), 1);

    // The steps shrink as the rest shrinks, and the constant half point is what lets the count
    // arrive. The limit of 1000 turns a count that never ends into a failure instead of a hang.
    int steps = 0;
    while (!p.gauge->isFinish && steps < 1000) {
        p.gauge->FixedUpdate();
        ++steps;
    }
    EXPECT_LT(steps, 1000);
    // The last step is cut to the target, so the count does not overshoot 650.
    EXPECT_FLOAT_EQ(p.gauge->currentCountExp, 650);
    EXPECT_EQ(ended, 1);
    // A fixed step after the end must not call the end delegate again.
    p.gauge->FixedUpdate();
    EXPECT_EQ(ended, 1);
    // The loop ran no Update, so the label still showed level 3. This call brings it to level 4,
    // which begins at 600 and leaves 1000 - 650 = 350, and adds the second clone.
    p.gauge->Update();
    EXPECT_EQ(U(p.gauge->levelLabel->get_text()), "4");
    EXPECT_EQ(U(p.gauge->nextExpLabel->get_text()), "350");
    EXPECT_EQ(Clones(p.root), 2);
    // The template stays as it was.
    EXPECT_FALSE(p.gauge->levelUpAnim->get_activeSelf());
}

// The table still has a row for level 4 at 600, so the character's maximum of 3 has to stop the
// gauge: from 300 experience the table alone would report 300 left, and 700 would count as level
// 4.
TEST_F(ResultWidgetTest, GaugeAtTheMaximumIsFullWithNothingLeftAndNoClone) {
    WriteLevels();
    struct Case {
        const char* name;
        int beforeLevel, beforeExp, afterExp, maxLevel;
        const char* level;
    };
    for (const Case& c : {Case{"at the maximum", 3, 300, 300, 3, "3"}, Case{"reaching it", 2, 150, 700, 3, "3"}}) {
        SCOPED_TRACE(c.name);
        int ended = 0;
        Panel p = MakeGauge(c.beforeLevel, c.beforeExp, c.afterExp, c.maxLevel, &ended);
        for (int i = 0; i < 200 && !p.gauge->isFinish; ++i) {
            p.gauge->FixedUpdate();
            // Drawing only on every third step mimics frames that are slower than the fixed rate.
            if (i % 3 == 0) p.gauge->Update();
        }
        // The loop can finish on a step without an Update, so one more brings the labels to the
        // final count.
        p.gauge->Update();
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(U(p.gauge->levelLabel->get_text()), c.level);
        EXPECT_EQ(U(p.gauge->nextExpLabel->get_text()), "0");
        EXPECT_FLOAT_EQ(p.gauge->gaugeBar->get_transform()->get_localScale().x, 1.0f);
        // Going from level 2 to the maximum of 3 crosses a single threshold and leaves one clone.
        // Starting at the maximum crosses none.
        EXPECT_EQ(Clones(p.root), c.beforeLevel < c.maxLevel ? 1 : 0);
        MorvaEngine::Object::DestroyImmediate(p.root);
    }
}

// The thumbnail's character is made from the master row, which has no level: it shows the level the quest's end
// names (the one reached; the one before when the answer leaves it out), never "Lv.0".
TEST_F(ResultWidgetTest, GaugeThumbnailShowsTheCharactersLevel) {
    // The small thumbnail is built by hand and served under its resource path, so the holder can
    // produce a view without the real prefab.
    WriteLevels();
    GameObject* thumbnail = Node(nullptr, "CharacterThumbnailSmall");
    thumbnail->SetActive(false);
    auto* view = thumbnail->AddComponent<Vantor::Common::CharacterThumbnailView>();
    view->size = Vantor::Common::CharacterThumbnailView::ThumbnailSize::Small;
    view->content = Node(thumbnail, "Content");
    view->thumb = Node(view->content.Get(), "Thumb")->AddComponent<UITexture>();
    view->frame = Node(thumbnail, "Frame")->AddComponent<UISprite>();
    view->level = Node(thumbnail, "Level")->AddComponent<UILabel>();
    view->loupe = Node(thumbnail, "Loupe")->AddComponent<UISprite>();
    ServeResource("Default/Prefabs/Common/CharacterThumbnailSmall", thumbnail);
    struct Case {
        const char* name;
        int beforeLevel, afterLevel;
        const char* shown;
    };
    // The experience is the same in all three cases, so only the two levels decide the text. With
    // 2 before and 0 after, the 0 counts as left out and the thumbnail shows Lv.2.
    for (const Case& c : {Case{"a level gained", 2, 3, "Lv.3"}, Case{"none gained", 4, 4, "Lv.4"},
                          Case{"no level after", 2, 0, "Lv.2"}}) {
        SCOPED_TRACE(c.name);
        GameObject* holderObject = Node(nullptr, "Thumb");
        auto* holder = holderObject->AddComponent<Vantor::Common::CharacterThumbnailHolder>();
        holder->size = Vantor::Common::CharacterThumbnailHolder::ThumbnailSize::Small;
        int ended = 0;
        Panel p = MakeGauge(c.beforeLevel, 100, 300, 5, &ended, c.afterLevel, holder);
        ASSERT_NE(holder->get_Thumbnail(), nullptr);
        EXPECT_EQ(U(holder->get_Thumbnail()->level->get_text()), c.shown);
        MorvaEngine::Object::DestroyImmediate(p.root);
        // The holder is not a child of the panel, so destroying the panel's root does not remove
        // it.
        MorvaEngine::Object::DestroyImmediate(holderObject);
    }
    // The template goes last because each case above relies on it.
    MorvaEngine::Object::DestroyImmediate(thumbnail);
}

TEST_F(ResultWidgetTest, GaugeWithoutTheRowsItNeedsKeepsItsLevelFullAndEndsOnce) {
    // No row for level 4: the count from level 3 has no next level to measure against.
    WriteLevels({{2, 100}, {3, 300}});
    struct Case {
        const char* name;
        int beforeLevel, beforeExp;
    };
    // The first case has its own row but no following one; the second starts at level 1, which has
    // no row. Both must give a full bar and 0 left rather than measure against a missing
    // threshold.
    for (const Case& c : {Case{"no next level", 3, 320}, Case{"below the first row", 1, 20}}) {
        SCOPED_TRACE(c.name);
        int ended = 0;
        Panel p = MakeGauge(c.beforeLevel, c.beforeExp, 5000, 99, &ended);
        // No fixed step has been made yet, so the gauge must be finished without any counting,
        // although 5000 experience is the target.
        p.gauge->Update();
        EXPECT_TRUE(p.gauge->isFinish);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(U(p.gauge->levelLabel->get_text()), std::to_string(c.beforeLevel));
        EXPECT_EQ(U(p.gauge->nextExpLabel->get_text()), "0");
        EXPECT_FLOAT_EQ(p.gauge->gaugeBar->get_transform()->get_localScale().x, 1.0f);
        // Further steps and frames must neither end the count again nor raise a clone.
        p.gauge->FixedUpdate();
        p.gauge->Update();
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(Clones(p.root), 0);
        MorvaEngine::Object::DestroyImmediate(p.root);
    }
}

// The start and the target are both 150, so there is no distance to cover, but the end must still
// be reported so that whoever waits for it can go on.
TEST_F(ResultWidgetTest, GaugeWithNothingGainedEndsInItsFirstFixedStep) {
    WriteLevels();
    int ended = 0;
    Panel p = MakeGauge(2, 150, 150, 99, &ended);
    // This test activates the panel and lets the frame loop call the gauge, so it also covers the
    // engine's own order of calls.
    p.root->SetActive(true);
    Frame();
    EXPECT_TRUE(p.gauge->isFinish);
    EXPECT_EQ(ended, 1);
    Frames(5);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(U(p.gauge->levelLabel->get_text()), "2");
    // Level 2 ends at 300, so 150 remains: the normal display, not the full bar of a maximum
    // level.
    EXPECT_EQ(U(p.gauge->nextExpLabel->get_text()), "150");
}

}  // namespace
}  // namespace resultwidgettest
