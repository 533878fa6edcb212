// Rect transform corners, screen points on a rectangle's plane and layout flips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/managed/Array.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/tests/UiLibraryWorld.h"

namespace UiRectUtilityTests {
using MGameObject = MorvaEngine::GameObject;
using MorvaEngine::RectTransform;
using MorvaEngine::RectTransformUtility;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;

// Fixture for tests that work on bare rect transforms, with no canvas control on them.
class RectUtilityTest : public uilibtest::UiLibraryTest {
  protected:
    // The cast is unchecked and relies on UiGo giving the object a RectTransform instead of a
    // plain Transform.
    RectTransform* Rect(const char* name, MGameObject* parent = nullptr) {
        return static_cast<RectTransform*>(UiGo(name, parent)->get_transform());
    }
    // Unrolls the first n vectors into x, y, z triples so that a whole array compares in one go. n
    // must not exceed the array's length.
    static std::vector<float> Flat(managed::Array<Vector3>* a, int32_t n) {
        std::vector<float> v;
        for (int32_t i = 0; i < n; ++i) {
            v.push_back((*a)[i].x);
            v.push_back((*a)[i].y);
            v.push_back((*a)[i].z);
        }
        return v;
    }
};

TEST_F(RectUtilityTest, CornersGoClockwiseFromTheBottomLeft) {
    RectTransform* rt = Rect("r");
    rt->set_sizeDelta(Vector2{100, 50});
    // One element more than the four corners: the fifth holds a marker that must come through
    // unchanged.
    auto* five = managed::Array<Vector3>::New(5);
    (*five)[4] = Vector3{7, 7, 7};
    rt->GetLocalCorners(five);
    EXPECT_EQ(Flat(five, 5), (std::vector<float>{-50, -25, 0, -50, 25, 0, 50, 25, 0, 50, -25, 0, 7, 7, 7}));
    rt->set_position(Vector3{10, 20, 30});
    rt->GetWorldCorners(five);
    // The local corner (-50, -25, 0) moved by (10, 20, 30).
    EXPECT_EQ(Flat(five, 1), (std::vector<float>{-40, -5, 30}));
    // Too short for four corners. Nothing is written, not even the three that would fit, and each
    // refused call logs its message once.
    auto* three = managed::Array<Vector3>::New(3);
    rt->GetWorldCorners(three);
    rt->GetLocalCorners(nullptr);
    EXPECT_EQ(Flat(three, 3), std::vector<float>(9, 0.0f));
    EXPECT_EQ(CountLogs("Calling GetWorldCorners with an array that is null or has less than 4 elements."), 1);
    EXPECT_EQ(CountLogs("Calling GetLocalCorners with an array that is null or has less than 4 elements."), 1);
}

TEST_F(RectUtilityTest, ScreenPointsMeetTheRectanglesPlane) {
    // With no camera the ray starts at z = -100 and runs along +z through the screen point, which
    // is then taken as a world position.
    const MorvaEngine::Ray noCamera = RectTransformUtility::ScreenPointToRay(nullptr, Vector2{10, 20});
    EXPECT_EQ(noCamera.m_Origin.z, -100.0f);
    EXPECT_EQ(noCamera.m_Direction.z, 1.0f);
    RectTransform* rt = Rect("r");
    rt->set_position(Vector3{100, 50, 5});
    Vector2 local{};
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, Vector2{130, 40}, nullptr, local));
    // Local to the rectangle's pivot: 130 - 100 = 30 and 40 - 50 = -10.
    EXPECT_FLOAT_EQ(local.x, 30.0f);
    EXPECT_FLOAT_EQ(local.y, -10.0f);
    // A plane behind the ray's start is not met: false, and the output is zero.
    rt->set_position(Vector3{100, 50, -200});
    // Non-zero values beforehand show that the failing call itself writes the zeros.
    local = Vector2{9, 9};
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, Vector2{130, 40}, nullptr, local));
    EXPECT_EQ(local.x, 0.0f);
    EXPECT_EQ(local.y, 0.0f);
}

TEST_F(RectUtilityTest, FlipsMirrorAnAxisOrSwapTheAxesWithTheChildren) {
    RectTransform* rt = Rect("r");
    RectTransform* child = Rect("child", rt->get_gameObject());
    rt->set_anchorMin(Vector2{0.2f, 0.1f});
    rt->set_anchorMax(Vector2{0.7f, 0.4f});
    rt->set_pivot(Vector2{0.25f, 0.5f});
    child->set_anchoredPosition(Vector2{5, 6});
    // Keeps positions and leaves the children alone: only the pivot mirrors, 1 - 0.25 = 0.75.
    RectTransformUtility::FlipLayoutOnAxis(rt, 0, true, false);
    EXPECT_FLOAT_EQ(rt->get_pivot().x, 0.75f);
    EXPECT_FLOAT_EQ(rt->get_anchorMin().x, 0.2f);  // positions kept
    // Mirrored anchors trade places so that min stays below max: the new min is 1 - 0.7 = 0.3 and
    // the new max 1 - 0.2 = 0.8. The child's -5 also shows that the first flip did not reach it,
    // as two flips would have given 5 again.
    RectTransformUtility::FlipLayoutOnAxis(rt, 0, false, true);
    EXPECT_FLOAT_EQ(rt->get_anchorMin().x, 0.3f);
    EXPECT_FLOAT_EQ(rt->get_anchorMax().x, 0.8f);
    EXPECT_FLOAT_EQ(child->get_anchoredPosition().x, -5.0f);  // children never keep their positions
    // Swaps x and y: the anchor minimum (0.3, 0.1) becomes (0.1, 0.3), and the child's (-5, 6)
    // becomes (6, -5).
    RectTransformUtility::FlipLayoutAxes(rt, false, true);
    EXPECT_FLOAT_EQ(rt->get_anchorMin().x, 0.1f);
    EXPECT_FLOAT_EQ(rt->get_anchorMin().y, 0.3f);
    EXPECT_FLOAT_EQ(child->get_anchoredPosition().x, 6.0f);
    EXPECT_FLOAT_EQ(child->get_anchoredPosition().y, -5.0f);
    RectTransformUtility::FlipLayoutAxes(nullptr, false, true);  // nothing to flip
}

}  // namespace UiRectUtilityTests
