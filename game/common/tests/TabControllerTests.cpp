// The tab bar found by child names (gaps end it, with or without a button container), its start state,
// the change and click messages with forced and locked tabs, captions; the section panel's area and
// stage text; the extended panel spring's snapping distance and its clip offset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/UI/TabController.h"
#include "game/common/UIParts.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace tabtest {
namespace {

using gametest::S;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Common::UI::SectionPanel;
using Vantor::Common::UI::TabController;

// Records the tab messages as "change <i>" and "click <i>".
class TabReceiver : public MorvaEngine::MonoBehaviour {
    // The controller knows its receiver only as a game object plus method names, so this class has
    // to be declared, bound and registered with the managed layer before a message can arrive.
    MORVA_CLASS("TabTests", TabReceiver, MorvaEngine::MonoBehaviour)
  public:
    // Both messages share one log, so a test can check their order relative to each other as well
    // as their number.
    std::vector<std::string> log;

  private:
    void OnTabChanged(int32_t index) { log.push_back("change " + std::to_string(index)); }
    void OnTabClicked(int32_t index) { log.push_back("click " + std::to_string(index)); }
};
// The bound names must equal the texts MakeBar puts into changeTabAction and clickTabAction.
MORVA_BIND(TabReceiver) {
    MORVA_METHOD(OnTabChanged);
    MORVA_METHOD(OnTabClicked);
}

// Runs during static initialization, so the class is on the list before a test builds its world.
// The bool exists only to trigger the call.
[[maybe_unused]] const bool g_registered = [] {
    gametest::RegisterGameWorldClasses([](managed::Image* image) { managed::ClassList<TabReceiver>::Register(image); });
    return true;
}();

// TabController finds its parts by child name, so the names passed here decide what it discovers.
GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}
// A missing sprite name reads as an empty text, so a comparison fails instead of dereferencing
// null.
std::string Sprite(UISprite* s) { return s->get_spriteName() ? s->get_spriteName()->ToUTF8() : ""; }

class TabTest : public gametest::GameWorldTest {
  protected:
    // A bar with tab buttons of the given numbers (each with "Name", "Lock" and "DisabledMask") and a
    // container per number, the buttons under "TabBtnContainer" when asked.
    TabController* MakeBar(std::vector<int> numbers, bool withButtonContainer = true) {
        bar_ = managed::New<GameObject>(S("TabBar"));
        // Only the buttons move between the two layouts; the content containers hang on the bar in
        // both.
        GameObject* holder = withButtonContainer ? Child(bar_, "TabBtnContainer") : bar_;
        for (int n : numbers) {
            GameObject* button = Child(holder, ("TabBtn_" + std::to_string(n)).c_str());
            // Stored by position in the number list, not by tab number: with {0, 1, 3}, index 2
            // belongs to tab 3.
            sprites_.push_back(button->AddComponent<UISprite>());
            Child(button, "Name")->AddComponent<UILabel>();
            // Shown on purpose, so that a test can see the controller's start hide it.
            Child(button, "Lock")->SetActive(true);
            Child(button, "DisabledMask");
            contents_.push_back(Child(bar_, ("Container_" + std::to_string(n)).c_str()));
        }
        receiver_ = managed::New<GameObject>(S("Screen"))->AddComponent<TabReceiver>();
        auto* tabs = bar_->AddComponent<TabController>();
        tabs->target = receiver_->get_gameObject();
        tabs->changeTabAction = S("OnTabChanged");
        tabs->clickTabAction = S("OnTabClicked");
        // Children, target and action names must all be in place before this frame, because the
        // controller's start searches the bar and makes the first switch.
        Frame();  // Start
        return tabs;
    }
    // Goes through TabBtnContainer, so it serves only bars that were built with one.
    GameObject* Button(int n) {
        return bar_->get_transform()
            ->Find(S("TabBtnContainer"))
            ->Find(S(("TabBtn_" + std::to_string(n)).c_str()))
            ->get_gameObject();
    }
    // Reads the part's own active flag, regardless of whether its parents are shown.
    bool Shown(int n, const char* part) {
        return Button(n)->get_transform()->Find(S(part))->get_gameObject()->get_activeSelf();
    }

    GameObject* bar_ = nullptr;
    TabReceiver* receiver_ = nullptr;
    std::vector<UISprite*> sprites_;
    std::vector<GameObject*> contents_;
};

TEST_F(TabTest, DiscoveryStopsAtTheFirstGapWithOrWithoutAButtonContainer) {
    for (bool withContainer : {true, false}) {
        SCOPED_TRACE(withContainer ? "under TabBtnContainer" : "under the controller");
        // MakeBar appends to both vectors, so entries of the first bar would otherwise shift the
        // indices of the second.
        sprites_.clear();
        contents_.clear();
        // The search goes 0, 1, 2 and ends at the missing 2, so the existing tab 3 is never
        // reached and the count is 2.
        TabController* tabs = MakeBar({0, 1, 3}, withContainer);
        EXPECT_EQ(tabs->get_TabCount(), 2);
        EXPECT_EQ(tabs->GetCurrentTabIndex(), 0);
        EXPECT_EQ(Sprite(sprites_[0]), "tab_on");
        EXPECT_EQ(Sprite(sprites_[1]), "tab_off");
        EXPECT_TRUE(contents_[0]->get_activeSelf());
        EXPECT_FALSE(contents_[1]->get_activeSelf());
        EXPECT_TRUE(contents_[2]->get_activeSelf());  // tab 3 is not part of the bar
        EXPECT_TRUE(receiver_->log.empty());          // the first switch reports nothing
    }
}

TEST_F(TabTest, SwitchingReportsChangesAndForcedReselection) {
    TabController* tabs = MakeBar({0, 1, 2});
    // Tab 0 is already selected after the start, so this call stays silent; the same call with
    // force reports "change 0".
    tabs->SwitchTab(0, false);
    tabs->SwitchTab(0, true);
    tabs->SwitchTab(2, false);
    // A click first switches and then reports itself, hence "change 1" ahead of "click 1" in the
    // log.
    tabs->OnClickTab(Button(1));
    EXPECT_EQ(receiver_->log, (std::vector<std::string>{"change 0", "change 2", "change 1", "click 1"}));
    EXPECT_EQ(Sprite(sprites_[1]), "tab_on");
    EXPECT_EQ(Sprite(sprites_[2]), "tab_off");
    EXPECT_TRUE(contents_[1]->get_activeSelf());
    EXPECT_FALSE(contents_[2]->get_activeSelf());
}

TEST_F(TabTest, LockedTabTakesClicksButNotTheSelection) {
    TabController* tabs = MakeBar({0, 1});
    EXPECT_FALSE(Shown(1, "Lock"));  // start clears the prefab's lock marks
    tabs->SetTabBtnLock(1, true);
    EXPECT_TRUE(Shown(1, "Lock"));
    EXPECT_TRUE(Shown(1, "DisabledMask"));
    // The click is still reported, so the screen can react to it, but no change message goes out
    // and tab 0 keeps its content.
    tabs->OnClickTab(Button(1));
    EXPECT_EQ(receiver_->log, (std::vector<std::string>{"click 1"}));
    EXPECT_EQ(tabs->GetCurrentTabIndex(), 0);
    EXPECT_TRUE(contents_[0]->get_activeSelf());
    tabs->SetTabBtnLock(1, false);
    EXPECT_FALSE(Shown(1, "Lock"));
    tabs->OnClickTab(Button(1));
    EXPECT_EQ(tabs->GetCurrentTabIndex(), 1);
}

TEST_F(TabTest, CaptionsAndSetUpErrors) {
    TabController* tabs = MakeBar({0, 1});
    tabs->SetTabBtnText(1, S("Skills"));
    // Index 2 is one past the last tab. Setting a caption there is silently ignored, while
    // SwitchTab with the same index throws.
    tabs->SetTabBtnText(2, S("ignored"));
    auto* label = Button(1)->get_transform()->Find(S("Name"))->GetComponent<UILabel>();
    EXPECT_EQ(label->get_text()->ToUTF8(), "Skills");
    // Bad indices and names fail without touching the state.
    EXPECT_NE(managed::CatchManaged([&] { tabs->SwitchTab(2, false); }), nullptr);
    // The bar object is no tab button, and its name carries no tab number.
    EXPECT_NE(managed::CatchManaged([&] { tabs->OnClickTab(bar_); }), nullptr);
    EXPECT_EQ(tabs->GetCurrentTabIndex(), 0);
    EXPECT_TRUE(receiver_->log.empty());
}

TEST_F(TabTest, SectionPanelTakesOnlyThreePieceStageTexts) {
    auto* go = managed::New<GameObject>(S("Section"));
    auto* panel = go->AddComponent<SectionPanel>();
    panel->areaValue = Child(go, "Area")->AddComponent<UILabel>();
    panel->stageValue = Child(go, "Stage")->AddComponent<UILabel>();
    panel->difficulty = Child(go, "Badge")->AddComponent<UISprite>();
    // The rows depend on their order. "4-2" and "1-2-3-4" have the wrong number of pieces, so the
    // labels still show 4 and 2 from the first row; the last row proves that they take new text
    // again. The first of three pieces is not displayed.
    const struct {
        const char* text;
        const char* area;
        const char* stage;
    } cases[] = {{"1-4-2", "4", "2"}, {"4-2", "4", "2"}, {"1-2-3-4", "4", "2"}, {"3-10-7", "10", "7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        panel->SetLabel(S(c.text));
        EXPECT_EQ(panel->areaValue->get_text()->ToUTF8(), c.area);
        EXPECT_EQ(panel->stageValue->get_text()->ToUTF8(), c.stage);
    }
    // The enumerator's own name serves as the sprite name, so renaming it would change the sprite
    // that is looked up.
    panel->SetDifficulty(SectionPanel::Difficulty::mode_veryhard);
    EXPECT_EQ(Sprite(panel->difficulty.Get()), "mode_veryhard");
    panel->VisibleDiffculty(false);
    EXPECT_FALSE(panel->difficulty->get_gameObject()->get_activeSelf());
}

TEST_F(TabTest, ExtendedSpringSnapsBelowASquaredDistanceOfTen) {
    // The limit applies to the square of the distance: 3 * 3 = 9 lies below ten and snaps, 4 * 4 =
    // 16 does not.
    const struct {
        float distance;
        bool snaps;
    } cases[] = {{3.0f, true}, {4.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        auto* go = managed::New<GameObject>(S("Scroll"));
        UIPanel* panel = go->AddComponent<UIPanel>();
        auto* spring = go->AddComponent<ExtSpringPanel>();
        spring->target = Vector3{0.0f, 0.0f, 0.0f};
        spring->strength = 0.0f;  // the step itself does not move: only the snap can
        go->get_transform()->set_localPosition(Vector3{0.0f, c.distance, 0.0f});
        int finished = 0;
        SpringPanel* current = nullptr;
        // The current spring is read inside the callback, because it is set only while onFinished
        // runs and is null again afterwards.
        spring->onFinished = managed::NewDelegate<SpringPanel::OnFinished>([&] {
            ++finished;
            current = SpringPanel::get_current();
        });
        // Over two frames the callback still counts once, since the snap disables the spring.
        Frame();
        Frame();
        EXPECT_EQ(go->get_transform()->get_localPosition().y, c.snaps ? 0.0f : c.distance);
        EXPECT_EQ(spring->get_enabled(), !c.snaps);
        EXPECT_EQ(finished, c.snaps ? 1 : 0);
        EXPECT_EQ(current, c.snaps ? spring : nullptr);
        // Snapping moves the panel from 3 to 0, and the clip offset takes the opposite 3, which
        // keeps the visible window in place while the content shifts.
        EXPECT_EQ(panel->get_clipOffset().y, c.snaps ? c.distance : 0.0f);
        EXPECT_EQ(SpringPanel::get_current(), nullptr);
    }
}

}  // namespace
}  // namespace tabtest
