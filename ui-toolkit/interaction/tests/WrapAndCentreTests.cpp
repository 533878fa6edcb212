// Wrap-around content and centring: children leaving the strip move to its other end with their new
// item index, limits hold children back and make the view spring at that end, culling spares a pressed
// child, vertical indices count down, a pitch of 0 gives index 0; the centre picks the nearest active
// child, pages by swipes over a sorted grid (also at the ends), warns without a scroll view or a sorted
// grid; a click centres an item on the axes the view can move.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/SpringPosition.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/input/tests/UICameraWorld.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/interaction/UICenterOnChild.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"
#include "ui-toolkit/interaction/UIWrapContent.h"
#include "ui-toolkit/interaction/tests/InteractionTestSupport.h"
#include "ui-toolkit/tests/TestWidgets.h"

namespace wrapcentretest {
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
using MorvaEngine::Vector4;
using Movement = UIScrollView::Movement;

struct Init {
    std::string name;
    int32_t wrapIndex;
    int32_t realIndex;
    bool operator==(const Init& o) const {
        return name == o.name && wrapIndex == o.wrapIndex && realIndex == o.realIndex;
    }
};
void PrintTo(const Init& i, std::ostream* os) { *os << i.name << ":" << i.wrapIndex << "/" << i.realIndex; }

class WrapAndCentreTest : public liroTest::UICameraTest {
  protected:
    void SetUp() override {
        UICameraTest::SetUp();
        MakeCameraUI();
    }
    UIScrollView* View(Vector4 clip, Movement movement) {
        GameObject* go = scene.Child(ui.root, "View");
        panel = go->AddComponent<UIPanel>();
        panel->set_depth(1);
        panel->set_clipping(UIDrawCallClipping::SoftClip);
        panel->set_clipSoftness(Vector2{0, 0});
        panel->set_baseClipRegion(clip);
        auto* sv = go->AddComponent<UIScrollView>();
        sv->movement = movement;
        return sv;
    }
    // n quads named "0".. under parent, in sibling order or reversed (so a sort has work to do).
    std::vector<Transform*> Items(GameObject* parent, int n, float pitch, bool horizontal = true,
                                  bool reversed = false) {
        std::vector<Transform*> out;
        for (int i = 0; i < n; ++i) {
            LiroTestQuad* q = AddQuad(parent, std::to_string(i).c_str(), 2);
            q->SetDimensions(80, 80);
            float at = static_cast<float>(i) * pitch;
            q->get_transform()->set_localPosition(horizontal ? Vector3{at, 0, 0} : Vector3{0, -at, 0});
            out.push_back(q->get_transform());
        }
        if (reversed)
            for (Transform* t : out) t->SetAsFirstSibling();
        return out;
    }
    UIWrapContent* Wrap(UIScrollView* sv, int n, std::vector<Transform*>* kids, bool horizontal = true) {
        GameObject* strip = scene.Child(sv->get_gameObject(), "Strip");
        *kids = Items(strip, n, 100.0f, horizontal, true);
        auto* wrap = strip->AddComponent<UIWrapContent>();
        wrap->onInitializeItem = managed::NewDelegate<UIWrapContent::OnInitializeItem>(
            [this](GameObject* go, int32_t wrapIndex, int32_t realIndex) {
                inits.push_back(Init{go->get_name()->ToUTF8(), wrapIndex, realIndex});
            });
        return wrap;
    }
    static std::vector<float> Xs(const std::vector<Transform*>& kids) {
        std::vector<float> out;
        for (Transform* t : kids) out.push_back(t->get_localPosition().x);
        return out;
    }

    UIPanel* panel = nullptr;
    std::vector<Init> inits;
};

TEST_F(WrapAndCentreTest, ChildrenLeavingTheStripMoveToItsOtherEndWithTheirNewIndex) {
    // A clip 500 wide centred at 200 sees the strip 0..400 whole.
    UIScrollView* sv = View(Vector4{200, 0, 500, 100}, Movement::Horizontal);
    std::vector<Transform*> kids;
    Wrap(sv, 5, &kids);
    frames.Frame();
    // Reset gives each its list index, then the first wrap initialises the children inside once more.
    ASSERT_EQ(inits.size(), 10u);
    EXPECT_EQ(inits[0], (Init{"0", 0, 0}));
    EXPECT_EQ(inits[9], (Init{"4", 4, 4}));
    inits.clear();
    sv->MoveRelative(Vector3{-300, 0, 0});  // the view's centre at 500 in the strip
    EXPECT_EQ(Xs(kids), (std::vector<float>{500, 600, 700, 300, 400}));
    EXPECT_EQ(inits, (std::vector<Init>{{"0", 0, 5}, {"1", 1, 6}, {"2", 2, 7}}));
    EXPECT_FALSE(sv->restrictWithinPanel);  // no limits: the content scrolls freely
}

TEST_F(WrapAndCentreTest, IndexLimitsHoldAChildBackAndLetTheViewSpringAtThatEnd) {
    UIScrollView* sv = View(Vector4{200, 0, 500, 100}, Movement::Horizontal);
    std::vector<Transform*> kids;
    UIWrapContent* wrap = Wrap(sv, 5, &kids);
    wrap->minIndex = 0;
    wrap->maxIndex = 9;
    frames.Frame();
    for (int i = 0; i < 5; ++i) {
        sv->MoveRelative(Vector3{-100, 0, 0});
        EXPECT_FALSE(sv->restrictWithinPanel) << i;
    }
    EXPECT_EQ(Xs(kids), (std::vector<float>{500, 600, 700, 800, 900}));
    inits.clear();
    sv->MoveRelative(Vector3{-100, 0, 0});  // centre 800: the child at 500 would become item 10
    EXPECT_EQ(Xs(kids), (std::vector<float>{500, 600, 700, 800, 900}));
    EXPECT_TRUE(inits.empty());
    EXPECT_TRUE(sv->restrictWithinPanel);
    // The editor keeps the upper limit at or above the lower one.
    wrap->minIndex = 4;
    wrap->maxIndex = 2;
    wrap->OnValidate();
    EXPECT_EQ(wrap->maxIndex, 4);
}

TEST_F(WrapAndCentreTest, CullingSwitchesOffFarChildrenButNeverAPressedOne) {
    // A view 100 wide over a strip of 500: children more than an item beyond its edges go off.
    UIScrollView* sv = View(Vector4{0, 0, 100, 100}, Movement::Horizontal);
    std::vector<Transform*> kids;
    Wrap(sv, 5, &kids);
    UICamera::GetTouch(0)->pressed = kids[2]->get_gameObject();
    frames.Frame();
    auto active = [&] {
        std::vector<bool> out;
        for (Transform* t : kids) out.push_back(t->get_gameObject()->get_activeSelf());
        return out;
    };
    // 300 and 400 wrapped to -200 and -100; the held child at 200 stays on.
    EXPECT_EQ(Xs(kids), (std::vector<float>{0, 100, 200, -200, -100}));
    EXPECT_EQ(active(), (std::vector<bool>{true, true, true, false, true}));
    UICamera::GetTouch(0)->pressed = nullptr;
    sv->MoveRelative(Vector3{-1, 0, 0});
    EXPECT_EQ(active(), (std::vector<bool>{true, true, false, false, true}));
}

TEST_F(WrapAndCentreTest, AVerticalStripCountsItemIndicesDownwardsAndAPitchOfZeroGivesZero) {
    UIScrollView* sv = View(Vector4{0, -200, 100, 500}, Movement::Vertical);
    std::vector<Transform*> kids;
    Wrap(sv, 3, &kids, false);
    frames.Frame();
    ASSERT_GE(inits.size(), 3u);
    EXPECT_EQ((std::vector<Init>(inits.begin(), inits.begin() + 3)),
              (std::vector<Init>{{"0", 0, 0}, {"1", 1, -1}, {"2", 2, -2}}));

    Restart();
    inits.clear();
    UIScrollView* h = View(Vector4{0, 0, 500, 100}, Movement::Horizontal);
    UIWrapContent* wrap = Wrap(h, 3, &kids);
    wrap->itemSize = 0;
    frames.Frame();
    ASSERT_FALSE(inits.empty());
    for (const Init& i : inits) EXPECT_EQ(i.realIndex, 0) << i.name;
    // A pitch whose multiples pass the integer range still places the children at those multiples (in the
    // order the sort left the children standing at 0).
    wrap->itemSize = 1 << 30;
    wrap->SortBasedOnScrollMovement();
    std::vector<float> xs = Xs(kids);
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{0, 1073741824.0f, 2147483648.0f}));
}

class CentreTest : public WrapAndCentreTest {
  protected:
    // Five items 200 apart in a sorted grid under a clip 400 wide; the view's centre at `centre`.
    void MakeList(float centre, UIGrid::Sorting sorting = UIGrid::Sorting::Horizontal) {
        sv = View(Vector4{0, 0, 400, 200}, Movement::Horizontal);
        GameObject* gridGo = scene.Child(sv->get_gameObject(), "Grid");
        grid = gridGo->AddComponent<UIGrid>();
        grid->cellWidth = 200;
        grid->sorting = sorting;
        kids = Items(gridGo, 5, 200.0f);
        centreOn = gridGo->AddComponent<UICenterOnChild>();
        centreOn->onCenter = managed::NewDelegate<UICenterOnChild::OnCenterCallback>(
            [this](GameObject* go) { centred.push_back(go != nullptr ? go->get_name()->ToUTF8() : "none"); });
        sv->MoveRelative(Vector3{-centre, 0, 0});
        frames.Frame();
    }
    // The panel's local x once its spring has arrived.
    float Settle() {
        for (int i = 0; i < 240; ++i) frames.Frame();
        return sv->get_transform()->get_localPosition().x;
    }
    UIScrollView* sv = nullptr;
    UIGrid* grid = nullptr;
    UICenterOnChild* centreOn = nullptr;
    std::vector<Transform*> kids;
    std::vector<std::string> centred;
};

TEST_F(CentreTest, TheNearestActiveChildIsCentred) {
    MakeList(430);
    EXPECT_EQ(centred, (std::vector<std::string>{"2"}));
    EXPECT_EQ(centreOn->get_centeredObject(), kids[2]->get_gameObject());
    EXPECT_NEAR(Settle(), -400.0f, 0.11f);
    // An inactive child is never chosen.
    kids[3]->get_gameObject()->SetActive(false);
    sv->MoveRelative(Vector3{-210, 0, 0});  // centre 610: 3 is nearest but off, 4 next
    centreOn->Recenter();
    EXPECT_EQ(centred.back(), "4");
}

TEST_F(CentreTest, SwipesPastTheThresholdPageToTheNeighbourAlsoAtTheEnds) {
    struct Case {
        float centre;
        float swipe;
        const char* expected;
    };
    const Case cases[] = {
        {400, -80, "3"},  // finger moving left: the next item
        {400, 80, "1"},   // right: the previous one
        {400, -30, "2"},  // within the threshold: the nearest
        {800, -80, "4"},  // already at the end
        {0, 80, "0"},     // already at the start
    };
    for (const Case& c : cases) {
        Restart();
        centred.clear();
        MakeList(c.centre);
        centreOn->nextPageThreshold = -50;
        centreOn->OnValidate();
        EXPECT_EQ(centreOn->nextPageThreshold, 50.0f);
        auto* touch = liroTest::UseTouch(UICamera::ControlScheme::Touch, nullptr, nullptr);
        touch->totalDelta = Vector2{c.swipe, 0};
        centreOn->Recenter();
        EXPECT_EQ(centred.back(), c.expected) << c.centre << " " << c.swipe;
        UICamera::currentTouch = nullptr;
    }
}

TEST_F(CentreTest, WithoutASortedGridOrAScrollViewTheCentreWarns) {
    std::vector<std::string> warnings;
    MorvaEngine::Application::RegisterLogCallback(managed::NewDelegate<MorvaEngine::LogCallback>(
        [&warnings](System::String* text, System::String*, MorvaEngine::LogType type) {
            if (type == MorvaEngine::LogType::Warning) warnings.push_back(text->ToUTF8());
        }));
    MakeList(400, UIGrid::Sorting::None);
    centreOn->nextPageThreshold = 50;
    auto* touch = liroTest::UseTouch(UICamera::ControlScheme::Touch, nullptr, nullptr);
    touch->totalDelta = Vector2{-80, 0};
    centreOn->Recenter();
    EXPECT_EQ(centred.back(), "2");
    UICamera::currentTouch = nullptr;

    GameObject* loose = scene.Child(ui.root, "Loose");
    auto* orphan = loose->AddComponent<UICenterOnChild>();
    frames.Frame();
    EXPECT_FALSE(orphan->get_enabled());
    MorvaEngine::Application::RegisterLogCallback(nullptr);
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"Next Page Threshold requires a sorted UIGrid in order to work properly",
                                        "UICenterOnChild requires UIScrollView on a parent object in order to work"}));
}

TEST_F(WrapAndCentreTest, AClickCentresTheItemOnTheAxesTheViewCanMove) {
    UIScrollView* sv = View(Vector4{0, 0, 400, 400}, Movement::Horizontal);
    LiroTestQuad* item = AddQuad(sv->get_gameObject(), "Item", 2);
    item->get_transform()->set_localPosition(Vector3{300, 40, 0});
    sv->get_transform()->set_localPosition(Vector3{0, 7, 0});
    auto* click = item->get_gameObject()->AddComponent<UICenterOnClick>();
    frames.Frame();
    click->OnClick();
    auto* spring = sv->GetComponent<SpringPanel>();
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(spring->strength, 6.0f);
    EXPECT_EQ(spring->target, (Vector3{-300, 7, 0}));
}

}  // namespace wrapcentretest
