// Layers of whole trees, culling masks as layer sets, widget depth of a tree, and positions carried
// between a UI camera and a 3-D camera.
#include <gtest/gtest.h>

#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "game/common/SceneGraphUtils.h"
#include "platform/managed/String.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace scenegraphutilstest {
namespace {

using gametest::S;
using MorvaEngine::Camera;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Utils::DepthUtils;
using Vantor::Utils::LayersUtils;
using Vantor::Utils::VectorUtils;

// Checks the static helpers for layers, widget depth and camera positions on small trees and
// cameras built inside each test. Node makes the objects, NewCamera adds a camera with a chosen
// mask, and the fixture makes sure that layer names exist, because the named helpers look a layer
// up by its name. The tests destroy the roots they built before they end.
GameObject* Node(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

class SceneGraphUtilsTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // The built-in layer names, as the player starts with them.
        if (MorvaEngine::LayerMask::NameToLayer(S("UI")) < 0) RegisterDefaultTagsAndLayers();
    }
    // Bit n of the mask stands for layer n, so -1 renders every layer.
    Camera* NewCamera(const char* name, int32_t mask) {
        auto* cam = Node(nullptr, name)->AddComponent<Camera>();
        cam->set_cullingMask(mask);
        return cam;
    }
};

TEST_F(SceneGraphUtilsTest, WholeTreeMovesToTheLayerAndLaterChildrenDoNot) {
    GameObject* root = Node(nullptr, "Root");
    GameObject* a = Node(root, "A");
    GameObject* b = Node(a, "B");
    GameObject* c = Node(b, "C");
    GameObject* sibling = Node(root, "Sibling");
    LayersUtils::SetLayerRecursively(root, 9);
    for (GameObject* go : {root, a, b, c, sibling}) EXPECT_EQ(go->get_layer(), 9);
    // Its parent is already on layer 9, but the helper changed only the objects present at the
    // time of the call, so the new child starts on layer 0.
    GameObject* late = Node(b, "Late");
    EXPECT_EQ(late->get_layer(), 0);

    int32_t ui = MorvaEngine::LayerMask::NameToLayer(S("UI"));
    ASSERT_GE(ui, 0);
    LayersUtils::SetLayerRecursively(root, S("UI"));
    // The second call walks the tree afresh and so reaches the late child too.
    for (GameObject* go : {root, a, b, c, sibling, late}) EXPECT_EQ(go->get_layer(), ui);

    // An unknown name is reported and changes nothing.
    uint64_t errors = GetLogMessageCount(LogType::Error);
    LayersUtils::SetLayerRecursively(root, S("NoSuchLayer"));
    EXPECT_EQ(GetLogMessageCount(LogType::Error), errors + 1);
    EXPECT_EQ(c->get_layer(), ui);
    MorvaEngine::Object::DestroyImmediate(root);
}

TEST_F(SceneGraphUtilsTest, CullingMaskOperations) {
    // Bit 31 is the sign bit of the mask, so k31 is a negative number. It is shifted as unsigned
    // and then cast, and it checks that the helpers treat the mask as bits and not as a signed
    // amount.
    constexpr int32_t k8 = 1 << 8, k9 = 1 << 9, k31 = static_cast<int32_t>(1u << 31);
    struct Case {
        const char* what;
        int32_t start;
        void (*op)(Camera*);
        int32_t expected;
    };
    // The plain toggle flips each bit by itself: k8 toggled with k8 and k9 leaves k9. The form
    // with a flag first asks whether any of the layers is rendered. On with k8 already there
    // changes nothing, so k9 stays hidden. Off clears the whole set instead of flipping it: from
    // k8 and 1 it leaves 1, where a flip would have left k9 and 1.
    const Case cases[] = {
        {"show", k8, [](Camera* c) { LayersUtils::LayerCullingShow(c, k9); }, k8 | k9},
        {"hide", k8 | k9, [](Camera* c) { LayersUtils::LayerCullingHide(c, k9); }, k8},
        {"show then hide", 1,
         [](Camera* c) { LayersUtils::LayerCullingShow(c, k8 | k9), LayersUtils::LayerCullingHide(c, k8 | k9); }, 1},
        {"toggle twice", k8 | 1,
         [](Camera* c) { LayersUtils::LayerCullingToggle(c, k8 | k9), LayersUtils::LayerCullingToggle(c, k8 | k9); },
         k8 | 1},
        {"toggle", k8, [](Camera* c) { LayersUtils::LayerCullingToggle(c, k8 | k9); }, k9},
        {"on over partly rendered", k8, [](Camera* c) { LayersUtils::LayerCullingToggle(c, k8 | k9, true); }, k8},
        {"off over partly rendered", k8 | 1, [](Camera* c) { LayersUtils::LayerCullingToggle(c, k8 | k9, false); }, 1},
        {"on over none rendered", 1, [](Camera* c) { LayersUtils::LayerCullingToggle(c, k8 | k9, true); }, 1 | k8 | k9},
        {"off over none rendered", 1, [](Camera* c) { LayersUtils::LayerCullingToggle(c, k8 | k9, false); }, 1},
        {"layer 31 shown", 0, [](Camera* c) { LayersUtils::LayerCullingShow(c, k31); }, k31},
        {"layer 31 hidden", k31 | k8, [](Camera* c) { LayersUtils::LayerCullingHide(c, k31); }, k8},
    };
    for (const Case& c : cases) {
        Camera* cam = NewCamera("Cam", c.start);
        c.op(cam);
        EXPECT_EQ(cam->get_cullingMask(), c.expected) << c.what;
        MorvaEngine::Object::DestroyImmediate(cam->get_gameObject());
    }

    Camera* cam = NewCamera("Cam", k31 | k8);
    EXPECT_TRUE(LayersUtils::LayerCullingIncludes(cam, k31));
    // One shared bit is enough: the camera renders layer 8 but not 9, and the pair still counts as
    // included.
    EXPECT_TRUE(LayersUtils::LayerCullingIncludes(cam, k8 | k9));
    EXPECT_FALSE(LayersUtils::LayerCullingIncludes(cam, k9));

    // The named forms work on the single bit of the layer.
    int32_t ui = MorvaEngine::LayerMask::NameToLayer(S("UI"));
    ASSERT_GE(ui, 0);
    EXPECT_FALSE(LayersUtils::LayerCullingIncludes(cam, S("UI")));
    LayersUtils::LayerCullingShow(cam, S("UI"));
    EXPECT_EQ(cam->get_cullingMask(), k31 | k8 | (1 << ui));
    // The layer is rendered already, so on changes nothing. The bare toggle then flips the bit
    // off, and the off form and the hide find nothing left to clear, which brings the mask back to
    // its start.
    LayersUtils::LayerCullingToggle(cam, S("UI"), true);
    EXPECT_TRUE(LayersUtils::LayerCullingIncludes(cam, S("UI")));
    LayersUtils::LayerCullingToggle(cam, S("UI"));
    LayersUtils::LayerCullingToggle(cam, S("UI"), false);
    EXPECT_FALSE(LayersUtils::LayerCullingIncludes(cam, S("UI")));
    LayersUtils::LayerCullingHide(cam, S("UI"));
    EXPECT_EQ(cam->get_cullingMask(), k31 | k8);
    MorvaEngine::Object::DestroyImmediate(cam->get_gameObject());
}

TEST_F(SceneGraphUtilsTest, DepthOfEveryWidgetInTheTreeMayGoNegative) {
    GameObject* root = Node(nullptr, "Root");
    auto* top = root->AddComponent<UISprite>();
    top->set_depth(3);
    // An object without a widget must not stop the walk; the sprite below it still has to change.
    GameObject* plain = Node(root, "NoWidget");
    auto* below = Node(plain, "Below")->AddComponent<UISprite>();
    below->set_depth(20);
    // Depths are shifted, not clamped at zero: 3 becomes -7 and 20 becomes 10.
    DepthUtils::AddDepthRecursively(root, -10);
    EXPECT_EQ(top->get_depth(), -7);
    EXPECT_EQ(below->get_depth(), 10);
    MorvaEngine::Object::DestroyImmediate(root);
}

TEST_F(SceneGraphUtilsTest, PositionsBetweenTheUIAndThe3DCamera) {
    Camera* ui = NewCamera("UICamera", -1);
    ui->set_orthographic(true);
    ui->set_orthographicSize(1.0f);
    Camera* world = NewCamera("WorldCamera", -1);
    // The two cameras stand apart, so merely copying the coordinates would not pass.
    world->get_transform()->set_position(Vector3{0.0f, 2.0f, -10.0f});

    Vector3 onWorld = VectorUtils::ConvUIPosTo3DPos(ui, world, Vector3{0.25f, -0.5f, 0.0f}, 7.0f);
    EXPECT_NEAR(world->WorldToScreenPoint(onWorld).z, 7.0f, 1e-3f);  // at the asked depth before the 3-D camera

    // The way back goes through the same screen point, so x and y return within rounding error.
    // The z is compared exactly, because the UI position is flat and drops the depth of 7.
    Vector3 back = VectorUtils::Conv3DPosToUIPos(ui, world, onWorld);
    EXPECT_EQ(back.z, 0.0f);
    EXPECT_NEAR(back.x, 0.25f, 1e-3f);
    EXPECT_NEAR(back.y, -0.5f, 1e-3f);
    // This point lies 50 units from the 3-D camera along z, and that depth must not reach the UI
    // position either.
    EXPECT_EQ(VectorUtils::Conv3DPosToUIPos(ui, world, Vector3{3.0f, 1.0f, 40.0f}).z, 0.0f);
    MorvaEngine::Object::DestroyImmediate(ui->get_gameObject());
    MorvaEngine::Object::DestroyImmediate(world->get_gameObject());
}

}  // namespace
}  // namespace scenegraphutilstest
