// The viewport camera's drawing rectangle and shifted projection for offsets either way and a full
// offset; the visibility item's start state and children, and its removal when nested.
#include <gtest/gtest.h>

#include "game/common/RenderComponents.h"
#include "platform/managed/Ref.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "testsupport/GameWorld.h"

namespace rendertest {
namespace {

using gametest::S;
using MorvaEngine::GameObject;
using Vantor::Common::ViewportCamera;

GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

class RenderComponentTest : public gametest::GameWorldTest {};

TEST_F(RenderComponentTest, ViewportCameraDrawsIntoTheRestAndShiftsItsProjection) {
    const struct {
        float ox, oy;
        float x, width, height;
        float scaleX, shiftX;  // of the projection against the unshifted one
    } cases[] = {
        {0.2f, 0.0f, 0.0f, 0.8f, 1.0f, 1.25f, -0.25f},
        {-0.2f, 0.0f, 0.2f, 0.8f, 1.0f, 1.25f, 0.25f},
        {1.0f, 0.0f, 0.0f, 0.001f, 1.0f, 1000.0f, -999.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.ox);
        auto* go = managed::New<GameObject>(S("Camera"));
        auto* camera = go->AddComponent<MorvaEngine::Camera>();
        camera->ResetProjectionMatrix();
        const MorvaEngine::Matrix4x4 plain = camera->get_projectionMatrix();
        auto* shifter = go->AddComponent<ViewportCamera>();
        shifter->viewportOffset = MorvaEngine::Vector2{c.ox, c.oy};
        shifter->OnPreCull();
        const MorvaEngine::Rect r = camera->get_rect();
        EXPECT_NEAR(r.get_x(), c.x, 1e-6f);
        EXPECT_NEAR(r.get_width(), c.width, 1e-6f);
        EXPECT_NEAR(r.get_height(), c.height, 1e-6f);
        const MorvaEngine::Matrix4x4 shifted = camera->get_projectionMatrix();
        // Row 0 of M x P: scaleX times P's row 0 plus shiftX times P's row 3.
        for (int col = 0; col < 4; ++col) {
            EXPECT_NEAR(shifted.get_Item(0, col), c.scaleX * plain.get_Item(0, col) + c.shiftX * plain.get_Item(3, col),
                        1e-3f)
                << col;
            EXPECT_NEAR(shifted.get_Item(1, col), plain.get_Item(1, col), 1e-5f) << col;
        }
    }
}

TEST_F(RenderComponentTest, VisibilityItemHidesChildrenUntilSeen) {
    auto* root = managed::New<GameObject>(S("Prop"));
    root->SetActive(false);
    GameObject* a = Child(root, "A");
    GameObject* b = Child(root, "B");
    auto* item = root->AddComponent<VisibleJudgmentItem>();
    GameObject* inner = Child(a, "Inner");
    inner->AddComponent<VisibleJudgmentItem>();
    root->SetActive(true);  // wakes both items
    EXPECT_FALSE(a->get_activeSelf());
    EXPECT_FALSE(b->get_activeSelf());
    item->OnBecameVisible();
    EXPECT_TRUE(a->get_activeSelf());
    EXPECT_TRUE(b->get_activeSelf());
    Frame();  // the nested item has woken under the outer one and removed itself
    EXPECT_EQ(managed::Ref<VisibleJudgmentItem>(inner->GetComponent<VisibleJudgmentItem>()), nullptr);
    item->OnBecameInvisible();
    EXPECT_FALSE(a->get_activeSelf());
    EXPECT_FALSE(b->get_activeSelf());
}

}  // namespace
}  // namespace rendertest
