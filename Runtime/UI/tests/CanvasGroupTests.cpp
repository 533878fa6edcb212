// Canvas groups: the alpha product down the hierarchy, disabled and parent-ignoring groups, the group
// on the canvas's own object, the clamp of loaded values and the renderers' refresh.

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/tests/UITestWorld.h"

using UI::CanvasGroup;

namespace {

// Groups are changed through their setters or by loading bytes, and the effect is read where
// drawing picks it up: the alpha walk from a leaf to the canvas, the canvas's own alpha, the dirty
// bits and the prepared draw element.
class CanvasGroupTest : public uitest::UIWorld {};

TEST_F(CanvasGroupTest, GroupAlphaMultipliesDownToTheCanvas) {
    Morva::GameObject* canvasObject = nullptr;
    UI::Canvas* canvas = MakeOverlayCanvas("canvas", &canvasObject);
    Morva::GameObject* outer = MakeUI("outer", canvasObject);
    Morva::GameObject* inner = MakeUI("inner", outer);
    Morva::GameObject* leaf = MakeUI("leaf", inner);
    CanvasGroup* outerGroup = Add<CanvasGroup>(outer);
    CanvasGroup* innerGroup = Add<CanvasGroup>(inner);
    CanvasGroup* canvasGroup = Add<CanvasGroup>(canvasObject);
    // The walk ends at the canvas's transform, and a group there does not enter the renderers'
    // product. The last case shows it: 0.4 on the canvas leaves the leaf at 1.0.
    Morva::Transform* stop = canvasObject->GetTransform();
    struct Case {
        const char* what;
        float outer, inner, onCanvas;
        bool innerEnabled, innerIgnores;
        float renderer, canvasAlpha;
    } cases[] = {
        {"nested halves", 0.5f, 0.5f, 1.0f, true, false, 0.25f, 1.0f},
        {"a disabled group counts for nothing", 0.5f, 0.5f, 1.0f, false, false, 0.5f, 1.0f},
        {"a disabled group does not stop the product", 0.5f, 0.5f, 1.0f, false, true, 0.5f, 1.0f},
        {"an ignoring group gives its own alpha", 0.5f, 0.8f, 1.0f, true, true, 0.8f, 1.0f},
        {"the canvas's own group is the canvas alpha", 1.0f, 1.0f, 0.4f, true, false, 1.0f, 0.4f},
    };
    // Each case sets all five inputs again, so nothing carries over from the case before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        outerGroup->SetAlpha(c.outer);
        innerGroup->SetAlpha(c.inner);
        innerGroup->SetIgnoreParentGroups(c.innerIgnores);
        innerGroup->SetEnabled(c.innerEnabled);
        canvasGroup->SetAlpha(c.onCanvas);
        // Nested halves give 0.5 * 0.5 = 0.25. With the inner group disabled only the outer 0.5 is
        // left, even if the inner one ignores its parents. An enabled ignoring group ends the
        // walk: 0.8 and not 0.8 * 0.5 = 0.4.
        EXPECT_FLOAT_EQ(UI::GetGroupAlpha(leaf->GetTransform(), stop, 1.0f), c.renderer);
        EXPECT_FLOAT_EQ(canvas->GetCanvasAlpha(), c.canvasAlpha);
    }
}

TEST_F(CanvasGroupTest, LoadedAlphaIsClampedAndFieldsRoundTrip) {
    Morva::GameObject* gameObject = MakeUI("group");
    CanvasGroup* group = Add<CanvasGroup>(gameObject);
    // Blocking raycasts stays at its default of true, so the three flags read false, true, true
    // and a mix-up of the first with another would show.
    group->SetInteractable(false);
    group->SetIgnoreParentGroups(true);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*group, bytes, 0));
    // The group's part ends the record: alpha, three bools, one byte of alignment.
    ASSERT_GE(bytes.size(), 8u);
    const size_t alphaOffset = bytes.size() - 8;
    const float loaded[] = {1.5f, -0.2f, 0.3f};
    const float expected[] = {1.0f, 0.0f, 0.3f};
    for (int i = 0; i < 3; ++i) {
        // Writing into the bytes goes round SetAlpha, so 1.5 and -0.2 can only be brought to 1 and
        // 0 by the read or the consistency check; 0.3 has to come through unchanged.
        std::memcpy(&bytes[alphaOffset], &loaded[i], 4);
        // Read back into the same group: the record names its game object.
        CanvasGroup* copy = group;
        ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
        copy->CheckConsistency();
        EXPECT_FLOAT_EQ(copy->GetAlpha(), expected[i]);
        EXPECT_FALSE(copy->GetInteractable());
        EXPECT_TRUE(copy->GetBlocksRaycasts());
        EXPECT_TRUE(copy->GetIgnoreParentGroups());
    }
}

TEST_F(CanvasGroupTest, AGroupChangeRefreshesTheRenderersBelow) {
    Morva::GameObject* canvasObject = nullptr;
    UI::Canvas* canvas = MakeOverlayCanvas("canvas", &canvasObject);
    Morva::GameObject* groupObject = MakeUI("group", canvasObject);
    UI::CanvasRenderer* renderer = MakeQuad(groupObject, "quad", Rectf(0, 0, 10, 10), 900001);
    // Clears the bits left by building the quad, so the alpha bit seen later comes from the group.
    canvas->Prepare();
    ASSERT_EQ(renderer->GetDirtyBits(), 0);
    CanvasGroup* group = Add<CanvasGroup>(groupObject);
    group->SetAlpha(0.5f);
    // Tests this one bit and lets others be set as well.
    EXPECT_EQ(renderer->GetDirtyBits() & UI::kDirtyAlphaMultiplier, UI::kDirtyAlphaMultiplier);
    canvas->Prepare();
    const UI::CanvasDrawElement& element = canvas->GetDrawList().elements[0];
    EXPECT_FLOAT_EQ(element.alphaMultiplier, 0.5f);
    // A fully transparent canvas builds no batches (record 0 stays, empty).
    Add<CanvasGroup>(canvasObject)->SetAlpha(0.0f);
    EXPECT_FALSE(canvas->Prepare());
    // Checked before indexing, because [] on a standard map would create the missing record and
    // hide its absence.
    ASSERT_EQ(canvas->GetBatchedMeshes().count(0), 1u);
    EXPECT_EQ(canvas->GetBatchedMeshes()[0].BatchCount(), 0);
}

}  // namespace
