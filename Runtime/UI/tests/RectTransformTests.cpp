// Rectangle transforms: the rectangle from the parent's, the anchored position following a direct
// move, the thresholds of the setters, re-parenting, the stored fields and the messages.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Meshes/Sprites/SpriteRenderer.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/tests/UITestWorld.h"

using UI::RectTransform;

namespace {

// The base world destroys whatever was made through MakeUI or pushed into m_Objects, so a test
// cleans up by hand only the objects it creates outside that list.
class RectTransformTest : public uitest::UIWorld {
  protected:
    // A root of 200 x 100 with its pivot at the centre.
    Morva::GameObject* MakeParent() {
        Morva::GameObject* parent = MakeUI("parent");
        // This object has no parent rectangle to stretch over, so the size delta is the whole size
        // and the rectangle runs from -100, -50 to 100, 50 around the pivot.
        RectOf(parent)->SetSizeDelta(Vector2f(200, 100));
        return parent;
    }
};

void ExpectRect(const Rectf& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

// The size is the parent's size times the anchor span plus the size delta, and the rectangle
// starts at minus pivot times size. The local position is the anchor point, taken between the two
// anchors at the pivot's fraction, plus the anchored position. For "stretched with insets" the
// width is 200 * 1 - 20 = 180, the rectangle starts at x = -1 * 180, and the local x is -100 + 200
// * 1 + 5 = 105.
TEST_F(RectTransformTest, RectanglesFollowAnchorsPivotAndSizeFromTheParent) {
    Morva::GameObject* parent = MakeParent();
    ExpectRect(RectOf(parent)->GetRect(), -100, -50, 200, 100);
    // The rectangle is relative to the child's own pivot, while the local position is relative to
    // the parent's pivot. A change that mixes the two spaces passes the centred cases and fails
    // the last two.
    struct Case {
        const char* what;
        Vector2f anchorMin, anchorMax, anchored, size, pivot;
        Rectf rect;
        Vector3f local;
    } cases[] = {
        {"default child",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {0.5f, 0.5f},
         {-50, -50, 100, 100},
         {0, 0, 0}},
        {"full stretch", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {-100, -50, 200, 100}, {0, 0, 0}},
        {"bottom-left corner, pivot at its corner",
         {0, 0},
         {0, 0},
         {10, 20},
         {30, 40},
         {0, 0},
         {0, 0, 30, 40},
         {-90, -30, 0}},
        {"stretched with insets", {0, 0}, {1, 1}, {5, 0}, {-20, -10}, {1, 1}, {-180, -90, 180, 90}, {105, 50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new child, so no setter starts from values left by the case before. The
        // earlier children stay under the same parent until TearDown and have no influence on the
        // result.
        Morva::GameObject* child = MakeUI("child", parent);
        RectTransform* rect = RectOf(child);
        rect->SetAnchorMin(c.anchorMin);
        rect->SetAnchorMax(c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.size);
        rect->SetAnchoredPosition(c.anchored);
        ExpectRect(rect->GetRect(), c.rect.x, c.rect.y, c.rect.width, c.rect.height);
        EXPECT_FLOAT_EQ(rect->GetLocalPosition().x, c.local.x);
        EXPECT_FLOAT_EQ(rect->GetLocalPosition().y, c.local.y);
    }
}

// Only the root is resized after the set-up, so the expected values can come only from the change
// passing down two levels. No explicit update call is made before the rectangles are read.
TEST_F(RectTransformTest, ResizingTheParentUpdatesStretchedChildrenAndNotifiesChildrenFirst) {
    Morva::GameObject* parent = MakeParent();
    Morva::GameObject* child = MakeUI("child", parent);
    Morva::GameObject* grandchild = MakeUI("grandchild", child);
    RectOf(child)->SetAnchorMin(Vector2f(0, 0));
    RectOf(child)->SetAnchorMax(Vector2f(1, 1));
    RectOf(child)->SetSizeDelta(Vector2f(0, 0));
    // The minimum is briefly beyond the maximum, which is still at the centre. The grandchild must
    // come out of this with its size of 100 x 100 intact once both anchors meet at the corner.
    RectOf(grandchild)->SetAnchorMin(Vector2f(1, 1));
    RectOf(grandchild)->SetAnchorMax(Vector2f(1, 1));
    RectOf(parent)->SetSizeDelta(Vector2f(400, 300));
    ExpectRect(RectOf(child)->GetRect(), -200, -150, 400, 300);
    // The grandchild keeps its size; its anchor, the top-right corner, moved.
    ExpectRect(RectOf(grandchild)->GetRect(), -50, -50, 100, 100);
    // The child's rectangle starts at -200, -150 and is 400 x 300, so its top-right corner is at
    // -200 + 400 = 200 and -150 + 300 = 150. The anchored position is still zero, so the local
    // position is exactly that corner.
    EXPECT_FLOAT_EQ(RectOf(grandchild)->GetLocalPosition().x, 200);
    EXPECT_FLOAT_EQ(RectOf(grandchild)->GetLocalPosition().y, 150);
}

TEST_F(RectTransformTest, SetterThresholdsAndDirectMovesOfTheLocalPosition) {
    Morva::GameObject* parent = MakeParent();
    Morva::GameObject* child = MakeUI("child", parent);
    RectTransform* rect = RectOf(child);
    // The flag is cleared after this first, real move; otherwise it would still be set by it and
    // say nothing about the next call.
    rect->SetAnchoredPosition(Vector2f(10, 20));
    // Within 0.00008 of the stored value: nothing is stored and the transform is not touched.
    rect->SetHasChanged(false);
    rect->SetAnchoredPosition(Vector2f(10.00007f, 20.0f));
    EXPECT_EQ(rect->GetAnchoredPosition().x, 10.0f);
    EXPECT_FALSE(rect->GetHasChanged());
    // A step of 0.0002 is above the absolute threshold, so this one has to be stored.
    rect->SetAnchoredPosition(Vector2f(10.0002f, 20.0f));
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, 10.0002f);
    // Large values use the relative threshold.
    EXPECT_TRUE(UI::RectVectorsApproximatelyEqual(Vector2f(1e6f, 0), Vector2f(1e6f + 0.5f, 0)));
    // At a million a difference of 0.5 counts as equal and 2 does not, though both are far above
    // 0.00008. Floats are 0.0625 apart there, so both sums are represented exactly.
    EXPECT_FALSE(UI::RectVectorsApproximatelyEqual(Vector2f(1e6f, 0), Vector2f(1e6f + 2.0f, 0)));

    rect->SetAnchoredPosition(Vector2f(10, 20));
    Vector3f local = rect->GetLocalPosition();
    // A direct move has to be carried back into the anchored position, 10 + 3 = 13 and 20 + 4 =
    // 24. The local position must also keep the new value instead of being recomputed from the old
    // anchored one.
    rect->SetLocalPosition(local + Vector3f(3, 4, 0));
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, 13);
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().y, 24);
    EXPECT_FLOAT_EQ(rect->GetLocalPosition().x, local.x + 3);
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldRectangle) {
    Morva::GameObject* a = MakeParent();
    Morva::GameObject* b = MakeUI("b");
    RectOf(b)->SetSizeDelta(Vector2f(50, 50));
    RectOf(b)->SetLocalPosition(Vector3f(300, 0, 0));
    Morva::GameObject* child = MakeUI("child", a);
    RectOf(child)->SetAnchorMin(Vector2f(0, 0));
    RectOf(child)->SetAnchorMax(Vector2f(1, 1));
    RectOf(child)->SetSizeDelta(Vector2f(0, 0));
    // Both values have to be read before the parent changes, since they are the reference for
    // everything checked afterwards.
    Vector3f worldBefore = RectOf(child)->GetPosition();
    Rectf rectBefore = RectOf(child)->GetRect();
    // With true the world placement is kept, so the stored fields have to change instead. The
    // checks below mean nothing if the new parent is refused, hence the assertion.
    ASSERT_TRUE(RectOf(child)->SetParent(RectOf(b), true));
    Vector3f worldAfter = RectOf(child)->GetPosition();
    EXPECT_NEAR(worldAfter.x, worldBefore.x, 1e-3f);
    EXPECT_NEAR(worldAfter.y, worldBefore.y, 1e-3f);
    ExpectRect(RectOf(child)->GetRect(), rectBefore.x, rectBefore.y, rectBefore.width, rectBefore.height);
    // Stretched over the new parent of 50 x 50, the size delta makes up the difference.
    EXPECT_FLOAT_EQ(RectOf(child)->GetSizeDelta().x, 150);
    EXPECT_FLOAT_EQ(RectOf(child)->GetSizeDelta().y, 50);
}

TEST_F(RectTransformTest, StoredFieldsRoundTripAndTheOldPositionNameIsKnown) {
    Morva::GameObject* gameObject = MakeParent();
    RectTransform* rect = RectOf(gameObject);
    // The values differ from field to field, so two fields swapped between writing and reading
    // would show. The size delta is still the 200 x 100 of MakeParent.
    rect->SetAnchorMin(Vector2f(0.1f, 0.2f));
    rect->SetAnchorMax(Vector2f(0.3f, 0.4f));
    rect->SetAnchoredPosition(Vector2f(5, 6));
    rect->SetPivot(Vector2f(0, 1));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*rect, bytes, 0));
    // Read into an unattached transform: the record names the original's game object.
    auto* copy = static_cast<RectTransform*>(
        CreateObjectOfClass(RectTransform::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    EXPECT_EQ(copy->GetAnchorMin(), Vector2f(0.1f, 0.2f));
    EXPECT_EQ(copy->GetAnchorMax(), Vector2f(0.3f, 0.4f));
    EXPECT_EQ(copy->GetAnchoredPosition(), Vector2f(5, 6));
    EXPECT_EQ(copy->GetSizeDelta(), Vector2f(200, 100));
    EXPECT_EQ(copy->GetPivot(), Vector2f(0, 1));
    // Truncated data reads as a corruption, not past the end.
    std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 12);
    // The failed read goes into the same copy, so it has to come after the field checks; nothing
    // relies on the copy's contents from here on.
    EXPECT_FALSE(ReadObjectFromVector(*copy, truncated, 0));
    // The copy was never added to m_Objects, so TearDown would not destroy it.
    DestroySingleObject(copy);
}

TEST_F(RectTransformTest, ARectTransformAddedOverAPlainTransformTakesItsPlace) {
    Morva::GameObject* parent = MakeParent();
    Morva::GameObject* plain = CreateGameObject("plain", "Transform", nullptr);
    m_Objects.push_back(plain->GetInstanceID());
    // Parent and position are set before the component is added, because the test is about both
    // surviving the replacement.
    plain->GetTransform()->SetParent(parent->GetTransform(), false);
    plain->GetTransform()->SetLocalPosition(Vector3f(3, 4, 0));
    ASSERT_NE(Add<RectTransform>(plain), nullptr);
    // The transform has to be fetched again after the addition: the game object now has a
    // different one. Its class is asserted before the cast below depends on it.
    Morva::Transform* transform = plain->GetTransform();
    ASSERT_EQ(transform->GetClassID(), RectTransform::kClassID);
    EXPECT_EQ(transform->GetParent(), parent->GetTransform());
    // Centred anchors under a parent with a centred pivot put the anchor point at 0, 0, so the
    // anchored position equals the old local position.
    EXPECT_EQ(static_cast<RectTransform*>(transform)->GetAnchoredPosition(), Vector2f(3, 4));
    EXPECT_FLOAT_EQ(transform->GetLocalPosition().x, 3);
}

// NaN is unequal even to itself, so an update that repeats until a value stops changing would
// never finish. Reaching the end of the test is therefore part of what is checked.
TEST_F(RectTransformTest, NotANumberFromDataSettlesWithoutLooping) {
    Morva::GameObject* parent = MakeParent();
    Morva::GameObject* child = MakeUI("child", parent);
    // The grandchild gives the child's update a further level to pass through.
    MakeUI("grandchild", child);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RectOf(parent)->SetAnchorMin(Vector2f(nan, 0));
    RectOf(child)->SetLocalPosition(Vector3f(nan, nan, 0));
    RectOf(child)->UpdateIfChanged();
    EXPECT_TRUE(std::isnan(RectOf(parent)->GetRect().width));
    // The child follows a finite parent again once the anchor is finite.
    RectOf(parent)->SetAnchorMin(Vector2f(0.5f, 0.5f));
    // The child was given NaN of its own through its local position, so a finite parent alone is
    // not enough and its position is set again too.
    RectOf(child)->SetAnchoredPosition(Vector2f(0, 0));
    ExpectRect(RectOf(child)->GetRect(), -50, -50, 100, 100);
}

// A rectangle transform added to a sprite object covers the sprite in world units and puts its pivot
// where the sprite's is (the rectangle's offset moves it); without a sprite it is 1 x 1, and a sprite
// of zero width keeps the centred pivot.
TEST_F(RectTransformTest, NewRectTransformTakesItsSpriteRenderersSpriteSizeAndPivot) {
    struct Case {
        const char* what;
        bool hasSprite;
        Rectf rect;
        Vector2f offset;
        float pixelsToUnits;
        Vector2f size, pivot;
    } cases[] = {
        {"no sprite", false, {}, {}, 100, {1, 1}, {0.5f, 0.5f}},
        {"centred sprite", true, {0, 0, 200, 100}, {0, 0}, 100, {2, 1}, {0.5f, 0.5f}},
        {"offset sprite", true, {10, 20, 200, 100}, {50, -25}, 100, {2, 1}, {0.75f, 0.25f}},
        {"4 pixels a unit", true, {0, 0, 64, 32}, {16, 0}, 4, {16, 8}, {0.75f, 0.5f}},
        {"zero width", true, {0, 0, 0, 50}, {0, 0}, 100, {0, 0.5f}, {0.5f, 0.5f}},
        {"no pixels-to-units", true, {0, 0, 64, 32}, {0, 0}, 0, {1, 1}, {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Morva::GameObject* go = CreateGameObject(c.what, "Transform", "SpriteRenderer", nullptr);
        m_Objects.push_back(go->GetInstanceID());
        Morva::Sprite* sprite = nullptr;
        if (c.hasSprite) {
            sprite = CreateObject<Morva::Sprite>(MemoryLabel::BaseObject);
            sprite->SetRect(c.rect);
            sprite->SetOffset(c.offset);
            sprite->SetPixelsToUnits(c.pixelsToUnits);
            auto* renderer =
                static_cast<Morva::SpriteRenderer*>(static_cast<Morva::Renderer*>(go->FindComponentOfExactClass(212)));
            // The sprite must be complete and assigned before the rectangle transform is added,
            // since the size is taken at that moment.
            renderer->SetSprite(sprite->GetInstanceID());
        }
        auto* rect = Add<RectTransform>(go);
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(go->GetTransform(), rect);
        EXPECT_FLOAT_EQ(rect->GetSizeDelta().x, c.size.x);
        EXPECT_FLOAT_EQ(rect->GetSizeDelta().y, c.size.y);
        EXPECT_FLOAT_EQ(rect->GetPivot().x, c.pivot.x);
        EXPECT_FLOAT_EQ(rect->GetPivot().y, c.pivot.y);
        // The sprite is not in m_Objects, so each pass destroys its own, after the checks.
        if (sprite != nullptr) DestroySingleObject(sprite);
    }

    // A plain object keeps the defaults.
    Morva::GameObject* bare = CreateGameObject("bare", "Transform", nullptr);
    m_Objects.push_back(bare->GetInstanceID());
    // Without a sprite renderer the size stays at 100 x 100, unlike the 1 x 1 of a renderer that
    // has no sprite.
    EXPECT_EQ(Add<RectTransform>(bare)->GetSizeDelta(), Vector2f(100, 100));
}

}  // namespace
