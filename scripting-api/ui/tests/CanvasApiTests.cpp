// The canvas classes' own logic through the managed API: the vertex-count guard of CanvasRenderer
// (list and array forms), sizing from a parent edge and with the current anchors, rays parallel to a
// rectangle, and the canvas group's raycast filter.
#include <gtest/gtest.h>

#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/tests/UiLibraryWorld.h"

namespace UiCanvasApiTests {
using MGameObject = MorvaEngine::GameObject;
using MorvaEngine::CanvasRenderer;
using MorvaEngine::RectTransform;
using MorvaEngine::UIVertex;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;

// The limit named in the text is the one the tests probe: 65535 vertices pass and 65536 trigger
// the message.
constexpr const char* kTooManyVertices =
    "Number of vertices set exceeds 65535, rendering of this element will be skipped";

class CanvasApiTest : public uilibtest::UiLibraryTest {
  protected:
    // The cast is unchecked, so this relies on UiGo building objects whose transform is a
    // RectTransform.
    RectTransform* Rect(const char* name, MGameObject* parent = nullptr) {
        return static_cast<RectTransform*>(UiGo(name, parent)->get_transform());
    }
    // Reaches the native renderer behind the managed wrapper, so the checks read what was really
    // submitted rather than what the wrapper was given.
    static UI::CanvasRenderer& Native(CanvasRenderer* renderer) {
        return *static_cast<UI::CanvasRenderer*>(GetCachedPtrFromScriptingWrapper(renderer));
    }
    // Writes each vertex's index into its x position, which lets a check tell which vertex landed
    // in a slot.
    static managed::List<UIVertex>* VertexList(int32_t count) {
        auto* list = managed::New<managed::List<UIVertex>>(count);
        for (int32_t i = 0; i < count; ++i) {
            UIVertex v = UIVertex::get_simpleVert();
            v.position = Vector3{float(i), 0, 0};
            list->Add(v);
        }
        return list;
    }
};

TEST_F(CanvasApiTest, VertexListsAboveTheLimitAreWarnedClearedAndSubmittedEmpty) {
    CanvasRenderer* renderer = UiGo("element")->AddComponent<CanvasRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The largest accepted count, to show that the limit itself is still allowed and logs nothing.
    managed::List<UIVertex>* limit = VertexList(65535);
    renderer->SetVertices(limit);
    EXPECT_EQ(Native(renderer).GetVertexCount(), 65535);
    EXPECT_EQ(Native(renderer).GetVertices()[65534].position[0], 65534.0f);
    EXPECT_EQ(CountLogs(kTooManyVertices), 0);

    managed::List<UIVertex>* over = VertexList(65536);
    // One vertex too many. The caller's own list is emptied, and the native count falls from 65535
    // to 0, so the earlier geometry does not linger.
    renderer->SetVertices(over);
    EXPECT_EQ(CountLogs(kTooManyVertices), 1);
    EXPECT_EQ(over->Count(), 0);
    EXPECT_EQ(Native(renderer).GetVertexCount(), 0);
    // The cast picks the list overload, as a bare nullptr would also fit the array one. A null
    // list throws, whereas a null array in the next test submits nothing.
    EXPECT_THROW(renderer->SetVertices(static_cast<managed::List<UIVertex>*>(nullptr)), managed::ManagedException);
}

TEST_F(CanvasApiTest, VertexArraysSubmitTheSizeClampedToTheArray) {
    CanvasRenderer* renderer = UiGo("element")->AddComponent<CanvasRenderer>();
    auto* array = managed::Array<UIVertex>::New(6);
    // Positions count from 1, so the x of the last submitted vertex equals the number submitted:
    // with four submitted, vertex 3 holds 4.
    for (int32_t i = 0; i < 6; ++i) (*array)[i].position = Vector3{float(i + 1), 0, 0};
    const struct {
        managed::Array<UIVertex>* vertices;
        int32_t size;
        int32_t submitted;
        // Messages expected from this case alone. The 65536 case shows that the limit is tested on
        // the requested size, since clamping to the array's 6 first would log nothing.
        int warnings;
    } cases[] = {
        {array, 4, 4, 0},      // the first four
        {array, 50, 6, 0},     // never past the array's end
        {array, -3, 0, 0},     // a negative size submits nothing
        {nullptr, 10, 0, 0},   // no array: nothing
        {array, 65536, 0, 1},  // above the limit: warned, nothing
    };
    // A running total, because CountLogs is compared with the messages of all the cases so far.
    int warnings = 0;
    for (const auto& c : cases) {
        // Empties the renderer between cases, so a count left by the previous case cannot pass for
        // this one's result.
        Native(renderer).SetVertices(nullptr, 0);
        renderer->SetVertices(c.vertices, c.size);
        warnings += c.warnings;
        EXPECT_EQ(Native(renderer).GetVertexCount(), c.submitted) << "size " << c.size;
        if (c.submitted > 0) {
            EXPECT_EQ(Native(renderer).GetVertices()[c.submitted - 1].position[0], float(c.submitted));
        }
        EXPECT_EQ(CountLogs(kTooManyVertices), warnings) << "size " << c.size;
    }
    EXPECT_EQ(renderer->get_absoluteDepth(), -1);  // not under a canvas
}

// With an inset of 10, a size of 100 and a centred pivot, the pivot lies 10 + 50 = 60 from the
// edge. Right and top measure from anchor 1, so their position is negative.
TEST_F(CanvasApiTest, InsetAndSizeFromEachParentEdge) {
    const struct {
        RectTransform::Edge edge;
        int axis;
        float anchor, position;
    } cases[] = {
        {RectTransform::Edge::Left, 0, 0, 60},
        {RectTransform::Edge::Right, 0, 1, -60},
        {RectTransform::Edge::Top, 1, 1, -60},
        {RectTransform::Edge::Bottom, 1, 0, 60},
    };
    for (const auto& c : cases) {
        RectTransform* rt = Rect("r");
        // Starting values that match none of the expected results, so an axis that was wrongly
        // changed or wrongly skipped shows up.
        rt->set_anchorMin(Vector2{0.3f, 0.3f});
        rt->set_anchorMax(Vector2{0.6f, 0.6f});
        rt->set_anchoredPosition(Vector2{7, 7});
        rt->set_sizeDelta(Vector2{9, 9});
        rt->SetInsetAndSizeFromParentEdge(c.edge, 10, 100);
        // These pick the axis under test and the opposite one, so the same checks serve horizontal
        // and vertical edges.
        auto at = [&](Vector2 v) { return c.axis == 0 ? v.x : v.y; };
        auto other = [&](Vector2 v) { return c.axis == 0 ? v.y : v.x; };
        const int e = int(c.edge);
        EXPECT_FLOAT_EQ(at(rt->get_anchorMin()), c.anchor) << e;
        EXPECT_FLOAT_EQ(at(rt->get_anchorMax()), c.anchor) << e;
        EXPECT_FLOAT_EQ(at(rt->get_sizeDelta()), 100) << e;
        EXPECT_FLOAT_EQ(at(rt->get_anchoredPosition()), c.position) << e;
        // The other axis is left as it was.
        EXPECT_FLOAT_EQ(other(rt->get_anchorMin()), 0.3f) << e;
        EXPECT_FLOAT_EQ(other(rt->get_sizeDelta()), 9) << e;
        EXPECT_FLOAT_EQ(other(rt->get_anchoredPosition()), 7) << e;
    }
}

TEST_F(CanvasApiTest, SizeWithCurrentAnchorsSubtractsTheAnchoredShareOfTheParent) {
    // Under a plain transform the parent counts as size 0.
    MGameObject* plain = Go("plain");
    RectTransform* loose = Rect("loose", plain);
    loose->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 200);
    EXPECT_FLOAT_EQ(loose->get_sizeDelta().x, 200);

    RectTransform* parent = Rect("parent");
    parent->set_sizeDelta(Vector2{400, 300});
    RectTransform* child = Rect("child", parent->get_gameObject());
    // The anchors span half of the parent's width and none of its height, which exercises both a
    // partial share and a zero share.
    child->set_anchorMin(Vector2{0.25f, 0.5f});
    child->set_anchorMax(Vector2{0.75f, 0.5f});
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 200);
    // The anchored share is 400 * 0.5 = 200, which already provides the whole width, so the delta
    // is 200 - 200 = 0.
    EXPECT_FLOAT_EQ(child->get_sizeDelta().x, 0);
    EXPECT_FLOAT_EQ(child->get_rect().m_Width, 200);
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 40);
    // Both vertical anchors are at 0.5, so nothing is subtracted from 40 whatever the parent's
    // height.
    EXPECT_FLOAT_EQ(child->get_sizeDelta().y, 40);
}

TEST_F(CanvasApiTest, ARayAlongTheRectanglesPlaneMissesItAndGroupsFilterByTheirFlag) {
    // A third of a turn about (1, 1, 1) maps z onto x exactly: the rectangle's plane holds the screen
    // ray's direction.
    RectTransform* rt = Rect("edge-on");
    rt->set_rotation(MorvaEngine::Quaternion{0.5f, 0.5f, 0.5f, 0.5f});
    // Starts away from zero, so the checks below prove that a miss resets the output instead of
    // leaving it alone.
    Vector2 local{5, 5};
    EXPECT_FALSE(
        MorvaEngine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, Vector2{3, 4}, nullptr, local));
    EXPECT_EQ(local.x, 0.0f);
    EXPECT_EQ(local.y, 0.0f);

    auto* group = UiGo("group")->AddComponent<MorvaEngine::CanvasGroup>();
    auto& native = *static_cast<UI::CanvasGroup*>(GetCachedPtrFromScriptingWrapper(group));
    for (bool blocks : {true, false}) {
        native.SetBlocksRaycasts(blocks);
        // One point is very far away and the other is at the origin, yet both follow the flag,
        // which shows that the location plays no part in the answer.
        EXPECT_EQ(group->IsRaycastLocationValid(Vector2{-1e6f, 3}, nullptr), blocks);
        EXPECT_EQ(group->IsRaycastLocationValid(Vector2{0, 0}, nullptr), blocks);
    }
}

}  // namespace UiCanvasApiTests
