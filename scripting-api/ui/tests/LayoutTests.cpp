/*
 * Builds small trees of rectangles, runs the canvas pre-render step by hand and checks where the
 * layout system put each object. Tests attach probe components that report fixed sizes or append
 * to one shared call log, mark a rectangle dirty, and then either look at the rebuild queue or let
 * a frame drain it and read positions, sizes or the log. The order is the same in most places: a
 * frame first to flush what building the objects queued, then the change, then the measurement.
 * Size queries, size fitters and the canvas scaler are also driven directly, without going through
 * the queue.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ios/DeviceInfo.h"
#include "platform/ios/Screen.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/core/CanvasUpdateRegistry.h"
#include "scripting-api/ui/layout/LayoutGroups.h"
#include "scripting-api/ui/layout/LayoutRebuilder.h"
#include "scripting-api/ui/layout/SizeFitters.h"
#include "scripting-api/ui/tests/UiLibraryWorld.h"

namespace UiLayoutTests {
using namespace MorvaEngine::UI;
using MGameObject = MorvaEngine::GameObject;
using MorvaEngine::RectTransform;
using MorvaEngine::TextAnchor;
using MorvaEngine::Vector2;

// Entries have the form "object:pass", such as "child:calcH", in call order. The log is global
// because components write to it and the fixture has no handle on them, so a test clears it after
// its warm-up frame or it would also compare the setup's passes.
std::vector<std::string> g_layoutCalls;

// A layout element with fixed sizes and priority that logs the passes it takes part in.
class FixedLayoutElement : public MorvaEngine::MonoBehaviour, public ILayoutElement {
    MORVA_MEMBERLESS_CLASS("UiLayoutTests", FixedLayoutElement, MorvaEngine::MonoBehaviour)
  public:
    void CalculateLayoutInputHorizontal() override { Log("calcH"); }
    void CalculateLayoutInputVertical() override { Log("calcV"); }
    float get_minWidth() override { return minWidth; }
    float get_preferredWidth() override { return preferredWidth; }
    float get_flexibleWidth() override { return flexibleWidth; }
    float get_minHeight() override { return minHeight; }
    float get_preferredHeight() override { return preferredHeight; }
    float get_flexibleHeight() override { return flexibleHeight; }
    int32_t get_layoutPriority() override { return priority; }
    void Log(const char* what) { g_layoutCalls.push_back(get_gameObject()->get_name()->ToUTF8() + ":" + what); }

    // A negative size means "no value": a query passes over it and looks at the other elements,
    // ending at the default of 0. A size of 0 is a real value and does take part.
    float minWidth = -1, preferredWidth = -1, flexibleWidth = -1;
    float minHeight = -1, preferredHeight = -1, flexibleHeight = -1;
    int32_t priority = 0;
};

// A self controller and a group controller that log their passes.
class ProbeSelfController : public MorvaEngine::MonoBehaviour, public ILayoutSelfController {
    MORVA_MEMBERLESS_CLASS("UiLayoutTests", ProbeSelfController, MorvaEngine::MonoBehaviour)
  public:
    void SetLayoutHorizontal() override { g_layoutCalls.push_back(get_gameObject()->get_name()->ToUTF8() + ":selfH"); }
    void SetLayoutVertical() override { g_layoutCalls.push_back(get_gameObject()->get_name()->ToUTF8() + ":selfV"); }
};
class ProbeGroupController : public MorvaEngine::MonoBehaviour, public ILayoutGroup {
    MORVA_MEMBERLESS_CLASS("UiLayoutTests", ProbeGroupController, MorvaEngine::MonoBehaviour)
  public:
    void SetLayoutHorizontal() override { g_layoutCalls.push_back(get_gameObject()->get_name()->ToUTF8() + ":groupH"); }
    void SetLayoutVertical() override { g_layoutCalls.push_back(get_gameObject()->get_name()->ToUTF8() + ":groupV"); }
};

class LayoutTest : public uilibtest::UiLibraryTest {
  protected:
    // This hides the base fixture's static function of the same name, so the base has to be called
    // explicitly. The flag lives for the whole process, so the probe classes are registered once
    // even when the suite is set up again, as with repeated test runs.
    static void SetUpTestSuite() {
        uilibtest::UiLibraryTest::SetUpTestSuite();
        static bool registered = false;
        if (registered) return;
        registered = true;
        managed::ClassList<FixedLayoutElement, ProbeSelfController, ProbeGroupController>::Register(
            managed::GetGameImage());
    }
    void SetUp() override {
        uilibtest::UiLibraryTest::SetUp();
        g_layoutCalls.clear();
        MorvaEngine::Canvas::SendWillRenderCanvases();
    }
    // The cast is unchecked and holds because objects made by UiGo carry a RectTransform as their
    // transform; do not pass an object with a plain one.
    static RectTransform* Rt(MGameObject* go) { return static_cast<RectTransform*>(go->get_transform()); }
    // A rectangle of the given size under parent (centred anchors).
    MGameObject* Box(const char* name, float w, float h, MGameObject* parent = nullptr) {
        MGameObject* go = UiGo(name, parent);
        Rt(go)->set_sizeDelta(Vector2{w, h});
        return go;
    }
    // Both axes get the same three numbers. Each call adds another component rather than changing
    // an existing one, so calling it twice on one object gives two competing elements of equal
    // priority.
    FixedLayoutElement* Fixed(MGameObject* go, float min, float preferred, float flexible) {
        auto* e = go->AddComponent<FixedLayoutElement>();
        e->minWidth = e->minHeight = min;
        e->preferredWidth = e->preferredHeight = preferred;
        e->flexibleWidth = e->flexibleHeight = flexible;
        return e;
    }
    // Raising the pre-render event is what runs the queued rebuilds, so a layout change made
    // through a setter becomes visible in the rectangles only after this call.
    static void Frame() { MorvaEngine::Canvas::SendWillRenderCanvases(); }
    // Only meaningful between a mark and the next Frame(), since the frame empties the queue.
    static int32_t QueuedLayout() { return CanvasUpdateRegistry::get_instance()->m_LayoutRebuildQueue->Count(); }
    // Inset from the parent's left edge and width of a child a group placed.
    static float Left(MGameObject* go) {
        // The anchored position locates the pivot, so the pivot's share of the width is taken off:
        // a child 100 wide with its pivot at 0.5 and x at 160 starts at 160 - 50 = 110. It relies
        // on the group having anchored the child to the parent's upper left; with stretched
        // anchors sizeDelta is not the size.
        RectTransform* rt = Rt(go);
        return rt->get_anchoredPosition().x - rt->get_pivot().x * rt->get_sizeDelta().x;
    }
    static float Top(MGameObject* go) {
        // The y axis points up, so positions below the top edge are negative and get negated. The
        // part of the height above the pivot is then removed: y at -50, height 40 and pivot 0.5
        // give 50 - 20 = 30.
        RectTransform* rt = Rt(go);
        return -rt->get_anchoredPosition().y - (1 - rt->get_pivot().y) * rt->get_sizeDelta().y;
    }
    // Reads the resolved rectangle instead of sizeDelta, so it is also right for stretched
    // anchors, where sizeDelta is only the difference from the parent.
    static float Width(MGameObject* go) { return Rt(go)->get_rect().m_Width; }
    static float Height(MGameObject* go) { return Rt(go)->get_rect().m_Height; }
};

// --- rebuild -------------------------------------------------------------------------------------

TEST_F(LayoutTest, MarkingQueuesOneRebuilderForTheOutermostGroupAndNothingOutsideLayouts) {
    MGameObject* loose = Box("loose", 10, 10);
    MGameObject* element = Box("element", 10, 10, loose);
    // A LayoutElement only supplies sizes. With no group above it and nothing on the object that
    // controls layout, there is no root to rebuild and marking queues nothing.
    element->AddComponent<LayoutElement>();
    Frame();
    LayoutRebuilder::MarkLayoutForRebuild(Rt(element));
    EXPECT_EQ(QueuedLayout(), 0);

    MGameObject* a = Box("A", 100, 100);
    a->AddComponent<VerticalLayoutGroup>();
    MGameObject* bGo = Box("B", 100, 100, a);
    bGo->AddComponent<HorizontalLayoutGroup>();
    MGameObject* c = Box("C", 10, 10, bGo);
    Frame();
    // All three marks climb to A, the outermost enabled group, so the second and third are
    // duplicates of the first and the count stays at one.
    LayoutRebuilder::MarkLayoutForRebuild(Rt(c));
    LayoutRebuilder::MarkLayoutForRebuild(Rt(bGo));
    LayoutRebuilder::MarkLayoutForRebuild(Rt(a));
    ASSERT_EQ(QueuedLayout(), 1);
    ICanvasElement* queued = CanvasUpdateRegistry::get_instance()->m_LayoutRebuildQueue->get_Item(0);
    EXPECT_EQ(queued->get_transform(), a->get_transform());
    auto* rebuilder = dynamic_cast<LayoutRebuilder*>(queued);
    ASSERT_NE(rebuilder, nullptr);
    // Two rebuilders are equal when they stand for the same rectangle, and the hash is that
    // rectangle's own. Both must agree for a fresh rebuilder to be recognised as one already
    // waiting.
    EXPECT_TRUE(rebuilder->Equals(managed::New<LayoutRebuilder>(Rt(a))));
    EXPECT_EQ(rebuilder->GetHashCode(), Rt(a)->GetHashCode());
    // Searching backwards from position 0 can only match at position 0, which makes this a "starts
    // with" test; the object's description after the prefix is left open.
    EXPECT_EQ(rebuilder->ToString()->ToUTF8().rfind("(Layout Rebuilder for) ", 0), 0u);

    // A disabled group does not hold the layout together: B becomes the root.
    Frame();
    // Switching the group off may queue work of its own, so the frame that follows clears the
    // queue before the mark being counted.
    a->GetComponent<VerticalLayoutGroup>()->set_enabled(false);
    Frame();
    LayoutRebuilder::MarkLayoutForRebuild(Rt(c));
    ASSERT_EQ(QueuedLayout(), 1);
    EXPECT_EQ(CanvasUpdateRegistry::get_instance()->m_LayoutRebuildQueue->get_Item(0)->get_transform(),
              bGo->get_transform());
    Frame();
}

TEST_F(LayoutTest, RebuildRunsCalculationBottomUpAndControlTopDownSelfControllersFirst) {
    MGameObject* root = Box("root", 100, 100);
    Fixed(root, 0, 0, 0);
    // The group controller is added before the self controller on purpose for this check: the
    // expected "selfH" before "groupH" therefore cannot come from component order alone.
    root->AddComponent<ProbeGroupController>();
    root->AddComponent<ProbeSelfController>();
    MGameObject* child = Box("child", 10, 10, root);
    Fixed(child, 0, 0, 0);
    child->AddComponent<ProbeSelfController>();
    MGameObject* skipped = Box("plain", 10, 10, root);  // no layout components: its subtree is not visited
    MGameObject* hidden = Box("hidden", 10, 10, skipped);
    Fixed(hidden, 0, 0, 0);
    hidden->AddComponent<ProbeSelfController>();
    Frame();
    g_layoutCalls.clear();
    LayoutRebuilder::MarkLayoutForRebuild(Rt(root));
    Frame();
    // Sizes are collected from the children up, because a parent's size depends on theirs, and
    // applied from the root down, because a child's space depends on its parent. The whole
    // horizontal round ends before the vertical one starts, so heights can be worked out from
    // final widths. "hidden" has probes of its own but is absent, since its parent "plain" stops
    // the walk.
    EXPECT_EQ(g_layoutCalls,
              (std::vector<std::string>{"child:calcH", "root:calcH", "root:selfH", "root:groupH", "child:selfH",
                                        "child:calcV", "root:calcV", "root:selfV", "root:groupV", "child:selfV"}));

    // A root destroyed before the layout phase is dropped without a call.
    g_layoutCalls.clear();
    // The mark leaves a rebuilder in the queue whose rectangle is gone by the time the frame runs;
    // the frame must notice this instead of walking a destroyed object.
    LayoutRebuilder::MarkLayoutForRebuild(Rt(root));
    MorvaEngine::Object::DestroyImmediate(root);
    Frame();
    EXPECT_TRUE(g_layoutCalls.empty());
}

TEST_F(LayoutTest, QueriesTakeTheHighestPriorityWithAValueAndTheLargestAmongEquals) {
    MGameObject* go = Box("q", 10, 10);
    FixedLayoutElement* low = Fixed(go, -1, 100, -1);
    LayoutElement* element = go->AddComponent<LayoutElement>();  // priority 1, nothing set
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(Rt(go)), 100);
    element->set_preferredWidth(50);
    ILayoutElement* source = nullptr;
    // The out parameter names the component whose value won. The element has priority 1 and now
    // holds a value, so its 50 beats the 100 at priority 0 even though it is smaller.
    EXPECT_EQ(LayoutUtility::GetLayoutProperty(
                  Rt(go), [](ILayoutElement* e) { return e->get_preferredWidth(); }, 0, &source),
              50);
    EXPECT_EQ(source, static_cast<ILayoutElement*>(element));
    element->set_enabled(false);  // disabled behaviours do not count
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(Rt(go)), 100);

    // Two elements now share priority 0 with 80 and 30, so the larger counts. The disabled
    // LayoutElement with its 50 stays out of it.
    FixedLayoutElement* other = Fixed(go, -1, 30, -1);
    low->preferredWidth = 80;
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(Rt(go)), 80);
    other->priority = 0;
    low->minWidth = 120;  // the preferred size is never below the minimum
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(Rt(go)), 120);
    EXPECT_EQ(LayoutUtility::GetFlexibleSize(Rt(go), 0), 0);  // nothing set: the default
    // A null rectangle is accepted and reads as 0 on either axis.
    EXPECT_EQ(LayoutUtility::GetMinSize(nullptr, 1), 0);
}

// The queries reuse an object's component list while no component list changed: a component added
// or destroyed between two queries is seen by the second, also past the few a query copies to its
// stack.
TEST_F(LayoutTest, QueriesSeeComponentsAddedAndDestroyedBetweenThem) {
    MGameObject* go = Box("changing", 10, 10);
    Fixed(go, -1, 10, -1);
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(Rt(go)), 10);
    std::vector<FixedLayoutElement*> more;
    // The new elements hold 11 to 30, all at priority 0, so the answer is always the largest one
    // still alive.
    for (int i = 1; i <= 20; ++i) more.push_back(Fixed(go, -1, 10.0f + float(i), -1));
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(Rt(go)), 30);
    MorvaEngine::Object::DestroyImmediate(more.back());
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(Rt(go)), 29);
    // Destroying one element and adding another leaves the component count as it was, so a kept
    // list that was checked by count alone would go unnoticed here. The new flexible width of 7
    // shows that the replacement was really read, because the preferred width stays 29 either way.
    MorvaEngine::Object::DestroyImmediate(more.front());
    more.front() = Fixed(go, -1, 25, 7);
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(Rt(go)), 29);
    EXPECT_EQ(LayoutUtility::GetFlexibleWidth(Rt(go)), 7);
    // The loop stops short of the last entry because that element was already destroyed above and
    // its pointer must not be used again. What remains is the first element with 10 and the
    // replacement with 25.
    for (size_t i = 1; i + 1 < more.size(); ++i) MorvaEngine::Object::DestroyImmediate(more[i]);
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(Rt(go)), 25);
}

// Emptying the kept answers after a change must drop every one kept since the last emptying: with
// many objects asked (enough that some answers replace others), each object changed afterwards is
// seen changed by its next query, in both directions.
TEST_F(LayoutTest, QueriesOfManyObjectsSeeEveryObjectChanged) {
    constexpr int kObjects = 1500;
    std::vector<MGameObject*> objects;
    for (int i = 0; i < kObjects; ++i) {
        objects.push_back(Box("many", 10, 10));
        Fixed(objects.back(), -1, float(i % 7), -1);
    }
    // Mismatches are counted and checked once, so a broken cache gives one failure with a number
    // instead of up to 1500 messages.
    auto expectAll = [&](float added) {
        int wrong = 0;
        for (int i = 0; i < kObjects; ++i)
            wrong += LayoutUtility::GetPreferredWidth(Rt(objects[size_t(i)])) != float(i % 7) + added;
        EXPECT_EQ(wrong, 0) << "added " << added;
    };
    expectAll(0);
    expectAll(0);  // answered from the kept entries
    std::vector<FixedLayoutElement*> larger;
    // The second element has the same priority and a larger value, so it must win: object 10 goes
    // from 10 % 7 = 3 to 103, and back to 3 once it is destroyed.
    for (int i = 0; i < kObjects; ++i) larger.push_back(Fixed(objects[size_t(i)], -1, float(i % 7) + 100, -1));
    expectAll(100);
    for (FixedLayoutElement* e : larger) MorvaEngine::Object::DestroyImmediate(e);
    expectAll(0);
}

// A group asks each child for its three sizes of an axis in one walk; every size must be the one its
// own query gives, over priorities, unset and NaN values, disabled elements, inactive objects and more
// components than a walk keeps on the stack.
TEST_F(LayoutTest, GroupSizesOfAChildAreTheSizesItsOwnQueriesGive) {
    const float nan = std::nanf("");
    struct Element {
        // The tables below fill these by position: the three widths, the three heights, then
        // priority and enabled.
        float minW, prefW, flexW, minH, prefH, flexH;
        int32_t priority;
        bool enabled;
    };
    struct Case {
        const char* what;
        std::vector<Element> elements;
        bool active;
        int extraUnset;  // further elements with nothing set
    };
    // The cases carry no expected numbers. The single-size queries serve as the reference, and
    // their own rules are checked with fixed numbers in the priority test above; a rule changed in
    // one path only shows up here.
    const Case cases[] = {
        {"no layout element", {}, true, 0},
        {"nothing set", {{-1, -1, -1, -1, -1, -1, 0, true}}, true, 0},
        {"minimum only", {{30, -1, -1, 12, -1, -1, 0, true}}, true, 0},
        {"preferred below the minimum", {{30, 20, 1, 40, 10, 2, 0, true}}, true, 0},
        {"equal priorities: the larger values",
         {{10, 50, 1, 5, 60, 3, 0, true}, {20, 40, 2, 6, 70, 1, 0, true}},
         true,
         0},
        {"a higher priority without values gives way",
         {{10, 50, 1, 5, 60, 3, 0, true}, {-1, -1, -1, -1, -1, -1, 2, true}},
         true,
         0},
        {"a higher priority wins with smaller values",
         {{10, 50, 1, 5, 60, 3, 0, true}, {1, 2, 0.5f, 1, 2, 0.25f, 2, true}},
         true,
         0},
        {"mixed: priority per size", {{10, -1, 1, -1, 60, -1, 0, true}, {-1, 40, -1, 6, -1, 2, 3, true}}, true, 0},
        {"a disabled element does not count",
         {{10, 50, 1, 5, 60, 3, 0, true}, {90, 90, 9, 90, 90, 9, 5, false}},
         true,
         0},
        {"NaN values", {{nan, 20, nan, 10, nan, 1, 0, true}, {5, nan, 2, nan, 15, nan, 0, true}}, true, 0},
        {"an inactive object", {{10, 50, 1, 5, 60, 3, 0, true}}, false, 0},
        {"more components than the stack keeps",
         {{10, 50, 1, 5, 60, 3, 0, true}, {70, 80, 2, 1, 1, 1, 1, true}},
         true,
         20},
    };
    // NaN compares unequal to itself, so two NaN answers need their own clause to count as
    // agreement.
    auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    for (const Case& c : cases) {
        MGameObject* go = Box(c.what, 10, 10);
        for (const Element& e : c.elements) {
            FixedLayoutElement* f = go->AddComponent<FixedLayoutElement>();
            f->minWidth = e.minW;
            f->preferredWidth = e.prefW;
            f->flexibleWidth = e.flexW;
            f->minHeight = e.minH;
            f->preferredHeight = e.prefH;
            f->flexibleHeight = e.flexH;
            f->priority = e.priority;
            f->set_enabled(e.enabled);
        }
        // The extra elements hold only unset values and must not change the result. In the last
        // case they bring the object to 22 layout elements, and the preferred width is still 80
        // from the priority 1 element.
        for (int i = 0; i < c.extraUnset; ++i) go->AddComponent<FixedLayoutElement>();
        go->SetActive(c.active);
        for (int32_t axis = 0; axis < 2; ++axis) {
            // The three start at -7, a value no query is expected to return, so an output that
            // GetSizes leaves unwritten fails the comparison.
            float min = -7, preferred = -7, flexible = -7;
            LayoutUtility::GetSizes(Rt(go), axis, min, preferred, flexible);
            EXPECT_TRUE(same(min, LayoutUtility::GetMinSize(Rt(go), axis))) << c.what << " axis " << axis;
            EXPECT_TRUE(same(preferred, LayoutUtility::GetPreferredSize(Rt(go), axis))) << c.what << " axis " << axis;
            EXPECT_TRUE(same(flexible, LayoutUtility::GetFlexibleSize(Rt(go), axis))) << c.what << " axis " << axis;
        }
    }
    float min = -7, preferred = -7, flexible = -7;
    // A null rectangle must overwrite all three outputs with 0; untouched they would add up to
    // -21.
    LayoutUtility::GetSizes(nullptr, 0, min, preferred, flexible);
    EXPECT_EQ(min + preferred + flexible, 0);
}

// What each component is to the layout is kept beside the kept component answer: a component of
// another kind in the same place is seen as what it is.
TEST_F(LayoutTest, QueriesSeeAComponentReplacedByOneOfAnotherKind) {
    MGameObject* go = Box("swapped", 10, 10);
    FixedLayoutElement* element = Fixed(go, 5, 10, 1);
    MGameObject* child = Box("child", 10, 10, go);
    float min = 0, preferred = 0, flexible = 0;
    LayoutUtility::GetSizes(Rt(go), 0, min, preferred, flexible);
    EXPECT_EQ(preferred, 10);
    Frame();
    LayoutRebuilder::MarkLayoutForRebuild(Rt(child));
    EXPECT_EQ(QueuedLayout(), 0);  // no group above the child, and the child controls nothing

    MorvaEngine::Object::DestroyImmediate(element);
    // The new component takes the place of the destroyed one, so the object again has one layout
    // component, but of another kind. It offers no sizes, which gives three zeros, and it does
    // make the object a layout root for its child.
    ProbeGroupController* group = go->AddComponent<ProbeGroupController>();
    LayoutUtility::GetSizes(Rt(go), 0, min, preferred, flexible);
    EXPECT_EQ(min + preferred + flexible, 0);
    LayoutRebuilder::MarkLayoutForRebuild(Rt(child));
    ASSERT_EQ(QueuedLayout(), 1);  // the group above the child is the root
    EXPECT_EQ(CanvasUpdateRegistry::get_instance()->m_LayoutRebuildQueue->get_Item(0)->get_transform(),
              go->get_transform());
    Frame();

    MorvaEngine::Object::DestroyImmediate(group);
    // The same swap in the other direction: sizes are reported again and the object no longer acts
    // as a group, so marking the child queues nothing.
    Fixed(go, 7, 20, 2);
    LayoutUtility::GetSizes(Rt(go), 1, min, preferred, flexible);
    EXPECT_EQ(preferred, 20);
    EXPECT_EQ(flexible, 2);
    LayoutRebuilder::MarkLayoutForRebuild(Rt(child));
    EXPECT_EQ(QueuedLayout(), 0);
}

// --- groups --------------------------------------------------------------------------------------

struct RowCase {
    // The row's width, followed by the group settings and then the expected result: x0 and x1 are
    // the left insets of the two children and w is the width they share.
    float width;
    bool forceExpand;
    TextAnchor alignment;
    float x0, x1, w;
};

TEST_F(LayoutTest, HorizontalGroupSharesItsWidthInThreeRegimes) {
    // The children need 50 + 50 + 10 spacing = 110 at least and prefer 210. At 300 they keep 100
    // each and alignment places the spare 90, centred as 45 and 155. At 150 they sit (150 - 110) /
    // 100 = 0.4 of the way from 50 to 100, so 70. At 80 they stay at 50 and overflow the row. With
    // forced expansion the spare 90 is split into 45 each, giving 145, and nothing is left to
    // align.
    const RowCase cases[] = {
        {300, false, TextAnchor::UpperLeft, 0, 110, 100},   {300, false, TextAnchor::MiddleCenter, 45, 155, 100},
        {150, false, TextAnchor::UpperLeft, 0, 80, 70},     {80, false, TextAnchor::UpperLeft, 0, 60, 50},
        {300, true, TextAnchor::MiddleCenter, 0, 155, 145},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.width);
        MGameObject* row = Box("row", c.width, 100);
        auto* group = row->AddComponent<HorizontalLayoutGroup>();
        group->set_spacing(10);
        group->set_childForceExpandWidth(c.forceExpand);
        group->set_childForceExpandHeight(false);
        group->set_childAlignment(c.alignment);
        MGameObject* a = Box("a", 10, 10, row);
        MGameObject* bb = Box("b", 10, 10, row);
        Fixed(a, 50, 100, 0);
        Fixed(bb, 50, 100, 0);
        Frame();
        EXPECT_FLOAT_EQ(group->get_minWidth(), 110);
        EXPECT_FLOAT_EQ(group->get_preferredWidth(), 210);
        EXPECT_FLOAT_EQ(Left(a), c.x0);
        EXPECT_FLOAT_EQ(Left(bb), c.x1);
        EXPECT_FLOAT_EQ(Width(a), c.w);
        EXPECT_FLOAT_EQ(Width(bb), c.w);
        // The row goes before the next case builds its own, so later frames do not lay out
        // leftovers.
        MorvaEngine::Object::DestroyImmediate(row);
    }
}

TEST_F(LayoutTest, AcrossTheRowChildrenTakeTheirPreferredHeightOrTheInnerHeightWhenFlexible) {
    MGameObject* row = Box("row", 300, 100);
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->set_childForceExpandHeight(false);
    group->set_childAlignment(TextAnchor::MiddleCenter);
    MGameObject* a = Box("a", 10, 10, row);
    FixedLayoutElement* e = Fixed(a, 0, 40, 0);
    Frame();
    // The child keeps its preferred 40 and is centred in the row's 100, which leaves (100 - 40) /
    // 2 = 30 above it.
    EXPECT_FLOAT_EQ(Height(a), 40);
    EXPECT_FLOAT_EQ(Top(a), 30);
    // Forced expansion makes the child count as flexible although its own flexible height is 0, so
    // it fills the inner height and centring has no space left to distribute.
    group->set_childForceExpandHeight(true);
    e->flexibleHeight = 0;
    Frame();
    EXPECT_FLOAT_EQ(Height(a), 100);
    EXPECT_FLOAT_EQ(Top(a), 0);
}

TEST_F(LayoutTest, VerticalGroupLeavesOutChildrenThatIgnoreLayoutOrAreInactive) {
    MGameObject* column = Box("column", 100, 300);
    auto* group = column->AddComponent<VerticalLayoutGroup>();
    // Left on, forced expansion would hand the column's spare 200 to the two children and move c
    // from 40 to 140.
    group->set_childForceExpandHeight(false);
    MGameObject* a = Box("a", 10, 10, column);
    Fixed(a, 0, 40, 0);
    MGameObject* ignored = Box("ignored", 33, 33, column);
    ignored->AddComponent<LayoutElement>()->set_ignoreLayout(true);
    MGameObject* inactive = Box("inactive", 10, 10, column);
    inactive->SetActive(false);
    MGameObject* c = Box("c", 10, 10, column);
    Fixed(c, 0, 60, 0);
    Frame();
    // Only a and c remain, so the preferred height is 40 + 60 and c follows directly after a: the
    // two left out neither count nor leave a gap.
    EXPECT_EQ(group->get_rectChildren()->Count(), 2);
    EXPECT_FLOAT_EQ(group->get_preferredHeight(), 100);
    EXPECT_FLOAT_EQ(Top(a), 0);
    EXPECT_FLOAT_EQ(Top(c), 40);
    EXPECT_FLOAT_EQ(Width(ignored), 33);  // keeps its own rectangle
}

TEST_F(LayoutTest, GridCountsCellsAndPlacesFromItsStartCorner) {
    MGameObject* gridGo = Box("grid", 250, 400);
    auto* grid = gridGo->AddComponent<GridLayoutGroup>();
    std::vector<MGameObject*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Box("cell", 10, 10, gridGo));
    Frame();
    // Cells are 100 by 100 without spacing by default. The minimum is one column and the preferred
    // width is three, independent of the two columns that really fit into 250.
    EXPECT_FLOAT_EQ(grid->get_minWidth(), 100);
    EXPECT_FLOAT_EQ(grid->get_preferredWidth(), 300);
    EXPECT_FLOAT_EQ(grid->get_preferredHeight(), 300);  // 2 columns in 250: 3 rows
    // Two columns put the second cell beside the first and wrap the third to the next row.
    EXPECT_FLOAT_EQ(Left(cells[1]), 100);
    EXPECT_FLOAT_EQ(Top(cells[2]), 100);

    // The sixth cell fills a grid of 3 columns and 2 rows exactly, and 300 by 200 fits it without
    // spare space, so the insets below come from the start corner alone.
    Box("cell", 10, 10, gridGo);
    grid->set_constraint(GridConstraint::FixedColumnCount);
    grid->set_constraintCount(3);
    grid->set_startCorner(GridCorner::LowerRight);
    Rt(gridGo)->set_sizeDelta(Vector2{300, 200});
    Frame();
    EXPECT_FLOAT_EQ(Left(cells[0]), 200);  // column 2
    EXPECT_FLOAT_EQ(Top(cells[0]), 100);   // row 1 (bottom)
    EXPECT_FLOAT_EQ(Width(cells[0]), 100);

    // The count is a divisor when rows and columns are worked out, so the setter raises anything
    // below 1 to 1.
    grid->set_constraintCount(0);
    EXPECT_EQ(grid->get_constraintCount(), 1);

    // A cell step of zero would divide the width by it: one column.
    grid->set_constraint(GridConstraint::Flexible);
    grid->set_cellSize(Vector2{0, 10});
    Frame();
    // Six cells in a single column, each 10 high.
    EXPECT_FLOAT_EQ(grid->get_preferredHeight(), 60);
}

// --- fitters and scaler --------------------------------------------------------------------------

TEST_F(LayoutTest, ContentSizeFitterTakesThePreferredWidthKeepingTheHeightFree) {
    MGameObject* go = Box("fit", 10, 20);
    Fixed(go, 100, 230, 0);
    auto* fitter = go->AddComponent<ContentSizeFitter>();
    // Only the horizontal fit is set. The element reports the same sizes for the height, yet the
    // rectangle's 20 must survive because the vertical axis is not being fitted.
    fitter->set_horizontalFit(ContentFitMode::PreferredSize);
    Frame();
    EXPECT_FLOAT_EQ(Width(go), 230);
    EXPECT_FLOAT_EQ(Height(go), 20);
    fitter->set_horizontalFit(ContentFitMode::MinSize);
    Frame();
    EXPECT_FLOAT_EQ(Width(go), 100);
}

TEST_F(LayoutTest, AspectRatioFitterFitsEnvelopesAndIgnoresARatioOfZero) {
    MGameObject* parent = Box("parent", 400, 300);
    MGameObject* go = Box("aspect", 50, 50, parent);
    auto* fitter = go->AddComponent<AspectRatioFitter>();
    fitter->set_aspectRatio(2);
    fitter->set_aspectMode(AspectMode::FitInParent);
    // No frame is needed: the setters resize the rectangle at once. Full width at ratio 2 gives
    // 400 by 200, which fits into the 300. The anchors stretch over the parent, so sizeDelta holds
    // the difference, 200 - 300 = -100.
    EXPECT_FLOAT_EQ(Width(go), 400);
    EXPECT_FLOAT_EQ(Height(go), 200);
    EXPECT_FLOAT_EQ(Rt(go)->get_sizeDelta().y, -100);
    fitter->set_aspectMode(AspectMode::EnvelopeParent);
    // Covering the parent starts from its height instead: 300 x 2 = 600, which is 200 more than
    // its width.
    EXPECT_FLOAT_EQ(Width(go), 600);
    EXPECT_FLOAT_EQ(Height(go), 300);
    EXPECT_FLOAT_EQ(Rt(go)->get_sizeDelta().x, 200);

    // The mode has to be off before the rectangle is set by hand. The anchors must also be brought
    // together again, because while they stretch, a sizeDelta of 100 would mean 100 more than the
    // parent.
    fitter->set_aspectMode(AspectMode::None);
    Rt(go)->set_anchorMin(Vector2{0.5f, 0.5f});
    Rt(go)->set_anchorMax(Vector2{0.5f, 0.5f});
    Rt(go)->set_sizeDelta(Vector2{100, 10});
    fitter->set_aspectRatio(0.5f);
    fitter->set_aspectMode(AspectMode::WidthControlsHeight);
    // The width of 100 divided by the ratio 0.5.
    EXPECT_FLOAT_EQ(Height(go), 200);
    // Taken literally, a ratio of 0 would divide by zero in the mode still active and then give a
    // width of 200 x 0 = 0. The rectangle must keep its 100 by 200 through both calls.
    fitter->set_aspectRatio(0);
    fitter->set_aspectMode(AspectMode::HeightControlsWidth);
    EXPECT_FLOAT_EQ(Width(go), 100);
    EXPECT_FLOAT_EQ(Height(go), 200);
}

TEST_F(LayoutTest, CanvasScalerModes) {
    ios::GetScreenManager().UpdateSurfaceSize(1600, 900, 3);
    MGameObject* canvasGo = UiGo("canvas");
    auto* canvas = canvasGo->AddComponent<MorvaEngine::Canvas>();
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    // A new canvas is world-space: the dynamic pixels per unit are its scale factor.
    ASSERT_EQ(canvas->get_renderMode(), MorvaEngine::RenderMode::WorldSpace);
    scaler->set_dynamicPixelsPerUnit(3);
    scaler->set_referencePixelsPerUnit(50);
    scaler->Update();
    EXPECT_FLOAT_EQ(canvas->get_scaleFactor(), 3);
    EXPECT_FLOAT_EQ(canvas->get_referencePixelsPerUnit(), 50);
    // Set back to 100 because the physical-size mode below derives its own value from this number.
    scaler->set_referencePixelsPerUnit(100);

    struct MatchCase {
        ScreenMatchMode mode;
        float weight, scale;
    };
    // The screen is 2 times the reference width and 1.5 times the reference height. Weights 0 and
    // 1 pick one of these, and 0.5 gives their geometric mean, the square root of 2 x 1.5, not the
    // average 1.75. Expand takes the smaller factor and Shrink the larger.
    const MatchCase cases[] = {{ScreenMatchMode::MatchWidthOrHeight, 0, 2},
                               {ScreenMatchMode::MatchWidthOrHeight, 1, 1.5f},
                               {ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(3.0f)},
                               {ScreenMatchMode::Expand, 0, 1.5f},
                               {ScreenMatchMode::Shrink, 0, 2}};
    for (const MatchCase& c : cases) {
        scaler->set_screenMatchMode(c.mode);
        scaler->set_matchWidthOrHeight(c.weight);
        // The handler is called directly because Update on this world-space canvas applies the
        // dynamic pixels per unit instead.
        scaler->HandleScaleWithScreenSize();
        EXPECT_NEAR(canvas->get_scaleFactor(), c.scale, 1e-4) << static_cast<int>(c.mode) << " " << c.weight;
    }

    // An unknown device reports no DPI (0, or -1 for models the platform does not list): the fallback.
    const std::string model = ios::HardwareModel();
    // The hardware model is global state, so the real one is saved first and put back after the
    // checks.
    ios::SetHardwareModel("unknown");
    EXPECT_LE(MorvaEngine::Screen::get_dpi(), 0);
    scaler->set_physicalUnit(PhysicalUnit::Points);
    scaler->HandleConstantPhysicalSize();
    // With 96 as the fallback DPI and 72 points to an inch the scale is 96 / 72. The reference
    // pixels per unit move the other way: 100 x 72 / 96 = 75.
    EXPECT_NEAR(canvas->get_scaleFactor(), 96.0f / 72.0f, 1e-5);
    EXPECT_FLOAT_EQ(canvas->get_referencePixelsPerUnit(), 75);
    ios::SetHardwareModel(model);

    // Written only on change: a value set elsewhere stays while the scaler's own does not move.
    canvas->set_scaleFactor(5);
    // The result is again 96 / 72, equal to what the scaler last wrote, so it does not write and
    // the 5 set from outside stays.
    scaler->HandleConstantPhysicalSize();
    EXPECT_FLOAT_EQ(canvas->get_scaleFactor(), 5);

    // A nested canvas is left alone; disabling restores the root's defaults.
    MGameObject* nestedGo = UiGo("nested", canvasGo);
    auto* nested = nestedGo->AddComponent<MorvaEngine::Canvas>();
    EXPECT_FALSE(nested->get_isRootCanvas());
    auto* nestedScaler = nestedGo->AddComponent<CanvasScaler>();
    nestedScaler->set_dynamicPixelsPerUnit(7);
    nestedScaler->Update();
    // The nested scaler's 7 must not reach the root, which still holds the 5.
    EXPECT_FLOAT_EQ(canvas->get_scaleFactor(), 5);
    // Disabling takes effect at once and writes a scale of 1 and 100 pixels per unit, whatever the
    // canvas held before, here 5 and 75.
    scaler->set_enabled(false);
    EXPECT_FLOAT_EQ(canvas->get_scaleFactor(), 1);
    EXPECT_FLOAT_EQ(canvas->get_referencePixelsPerUnit(), 100);
    // The screen manager outlives the test, so without this the 1600 by 900 surface would stay in
    // force for tests that run later.
    ios::GetScreenManager().UpdateSurfaceSize(800, 600, 3);
}

}  // namespace UiLayoutTests
