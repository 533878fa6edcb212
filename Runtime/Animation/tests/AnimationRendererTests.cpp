// Animation components over real renderers: culling by the visibility of the renderers below them
// and material properties written through the renderer's own material copy.
#include <gtest/gtest.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/tests/LegacyAnimationTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullingState.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"

using namespace legacyanimtest;

namespace {

// The suite's process registers the graphics classes before its engine starts, so animations can
// watch real renderers.
class AnimationGraphicsClasses : public ::testing::Environment {
  public:
    // Runs once, before the first fixture's SetUp, because the environment is registered while the
    // program's globals are initialised. The test framework takes ownership of the object and
    // deletes it.
    void SetUp() override {
        RegisterGraphicsClasses();
        RegisterShaderAssetClasses();
    }
};
::testing::Environment* const kAnimationGraphicsClasses =
    ::testing::AddGlobalTestEnvironment(new AnimationGraphicsClasses);

// Puts the Animation on the root and a MeshRenderer on the child, so visibility and material
// writes have to reach across the hierarchy from one object to the other.
class AnimationRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::StartAnimationEngine();
        // The initialiser of a static local runs once, so the null device is installed for the
        // first test and shared by the later ones.
        static bool s_Device = (InstallNullGfxDevice(), true);
        (void)s_Device;
        root = Morva::CreateGameObjectWithTransform("Root");
        child = Morva::CreateGameObjectWithTransform("Child");
        child->GetTransform()->SetParent(root->GetTransform(), false);
        std::string error;
        animation = static_cast<Morva::Animation*>(
            AddComponentByClassID(*root, Morva::Animation::kClassID, nullptr, nullptr, &error));
        ASSERT_NE(animation, nullptr) << error;
        renderer = static_cast<Morva::MeshRenderer*>(
            AddComponentByClassID(*child, Morva::MeshRenderer::kClassID, nullptr, nullptr, &error));
        ASSERT_NE(renderer, nullptr) << error;
    }
    // The tree is destroyed before the clips and materials that its components refer to.
    void TearDown() override {
        DestroyObjectImmediate(root, false);
        for (Morva::Object* object : owned) DestroyObjectImmediate(object, false);
    }

    Morva::GameObject* root = nullptr;
    Morva::GameObject* child = nullptr;
    Morva::Animation* animation = nullptr;
    Morva::MeshRenderer* renderer = nullptr;
    // Holds whatever a test creates outside the tree: clips, materials or a camera object. Each
    // entry must be listed once and still be alive at TearDown.
    std::vector<Morva::Object*> owned;
};

// Calls the renderer's notifications directly, so no camera is needed. Being in the manager's list
// is the sign that the animation gets updated.
TEST_F(AnimationRendererTest, CulledAnimationsFollowTheirRenderersVisibility) {
    Morva::AnimationClip* clip = MakeMovingClip("walk", "Child", 1.0f, 1.0f, kWrapLoop);
    owned.push_back(clip);
    animation->SetClips({PPtr<Morva::AnimationClip>(clip)});
    animation->SetCullingType(kCullBasedOnRenderers);
    animation->Play("walk", kPlayStopSameLayer);
    EXPECT_FALSE(animation->GetManagerNode().IsInList());  // its only renderer is off screen

    // Becoming visible links it and catches up with the time at once.
    renderer->RendererBecameVisible();
    EXPECT_TRUE(animation->GetManagerNode().IsInList());
    renderer->RendererBecameInvisible();
    EXPECT_FALSE(animation->GetManagerNode().IsInList());

    // A destroyed renderer leaves the watched list: nothing is visible any more.
    renderer->RendererBecameVisible();
    EXPECT_TRUE(animation->GetManagerNode().IsInList());
    DestroyObjectImmediate(renderer, false);
    renderer = nullptr;
    // The renderer was visible when it was destroyed. If it were still counted, the animation
    // would stay linked with nothing left on screen.
    EXPECT_FALSE(animation->GetManagerNode().IsInList());
}

// What the watched renderer's became-visible notification saw, after the animation's own callback.
struct BecameVisibleProbe {
    Morva::Animation* animation = nullptr;
    Morva::Transform* target = nullptr;
    int calls = 0;
    bool duringCull = false;
    bool linked = false;
    bool pending = false;
    // The values are copied during the callback because linking, waiting and position must be
    // judged inside the cull; by the time Cull returns the catch-up has already run.
    Vector3f position;
    static void Callback(void* userData, Morva::Object*, int32_t eventKind) {
        // Other notifications from the renderer are ignored, so calls counts kind 0 alone.
        if (eventKind != 0) return;
        BecameVisibleProbe& probe = *static_cast<BecameVisibleProbe*>(userData);
        ++probe.calls;
        probe.duringCull = IsCullingInProgress();
        // Flickering within the same cull still leaves one catch-up waiting.
        probe.animation->SetVisible(false);
        // Going off and on again removes and restores the link. The values recorded next must
        // match a single change to visible.
        probe.animation->SetVisible(true);
        probe.linked = probe.animation->GetManagerNode().IsInList();
        probe.pending = probe.animation->IsVisibilityCatchUpPending();
        probe.position = probe.target->GetLocalPosition();
    }
};

// Sampling moves transforms, which must not happen while a cull is running. The animation is
// linked at once, but its catch-up sample waits for the end of the cull.
TEST_F(AnimationRendererTest, BecomingVisibleDuringACullCatchesUpOnlyAfterTheCullEnds) {
    Morva::AnimationClip* clip = MakeMovingClip("walk", "Child", 1.0f, 1.0f, kWrapLoop);
    owned.push_back(clip);
    animation->SetClips({PPtr<Morva::AnimationClip>(clip)});
    animation->SetCullingType(kCullBasedOnRenderers);
    animation->Play("walk", kPlayStopSameLayer);
    ASSERT_FALSE(animation->GetManagerNode().IsInList());
    Morva::Transform* target = child->GetTransform();
    // A marker that the clip cannot produce. At time 0 the clip puts the child at (0, 0, 0), so
    // the position alone tells whether a sample has run.
    const Vector3f unsampled(0.5f, 0.5f, 0.5f);
    target->SetLocalPosition(unsampled);

    BecameVisibleProbe probe;
    probe.animation = animation;
    probe.target = target;
    // Registered after the culling type was set, so the animation is already watching the renderer
    // and reacts before the probe does.
    renderer->AddEventCallback(&BecameVisibleProbe::Callback, &probe);

    // The render manager is shared by the whole process, so it is created only if no earlier test
    // has done so.
    if (!IsRenderManagerCreated()) InitializeRenderManager();
    GetRenderManager().SetWindowRect(Rectf(0, 0, 200, 100));
    Morva::GameObject* eye = CreateGameObject("Eye", "Transform", "Camera", nullptr);
    owned.push_back(eye);
    // The camera stands back along z, with the child near the origin in its view. Otherwise the
    // cull would not report the renderer as visible.
    eye->GetTransform()->SetPosition(Vector3f(0, 0, -10));
    Morva::Renderer::UpdateRenderersOnList();
    {
        CullResults results;
        eye->QueryComponent<Morva::Camera>()->Cull(results);
        EXPECT_TRUE(results.isFinished);
    }
    // The notification came from inside the cull: linked, waiting, nothing moved yet.
    ASSERT_EQ(probe.calls, 1);
    EXPECT_TRUE(probe.duringCull);
    EXPECT_TRUE(probe.linked);
    EXPECT_TRUE(probe.pending);
    EXPECT_EQ(probe.position, unsampled);
    // When the cull ended the animation caught up once and nothing is left waiting.
    EXPECT_FALSE(IsCullingInProgress());
    EXPECT_FALSE(animation->IsVisibilityCatchUpPending());
    EXPECT_TRUE(animation->GetManagerNode().IsInList());
    EXPECT_EQ(target->GetLocalPosition(), Vector3f(0, 0, 0));
    // The probe is a local variable, so its callback must go before the test ends. Removing it
    // here also keeps its visibility switching out of the steps below.
    renderer->RemoveEventCallback(&BecameVisibleProbe::Callback, &probe);

    // Outside a cull the catch-up runs at once.
    renderer->RendererBecameInvisible();
    ASSERT_FALSE(animation->GetManagerNode().IsInList());
    // Puts the marker back, so the final check proves a new sample rather than the earlier one.
    target->SetLocalPosition(unsampled);
    renderer->RendererBecameVisible();
    EXPECT_FALSE(animation->IsVisibilityCatchUpPending());
    EXPECT_EQ(target->GetLocalPosition(), Vector3f(0, 0, 0));
}

TEST_F(AnimationRendererTest, AnAnimationDestroyedWhileItsCatchUpWaitsLeavesTheWaitingList) {
    Morva::AnimationClip* clip = MakeMovingClip("walk", "Child", 1.0f, 1.0f, kWrapLoop);
    owned.push_back(clip);
    animation->SetClips({PPtr<Morva::AnimationClip>(clip)});
    animation->SetCullingType(kCullBasedOnRenderers);
    animation->Play("walk", kPlayStopSameLayer);
    // Opens a cull by hand to hold the catch-up in the waiting state. It must be matched by
    // EndCulling, or later tests would run as if a cull were still in progress.
    BeginCulling();
    renderer->RendererBecameVisible();
    EXPECT_TRUE(animation->IsVisibilityCatchUpPending());
    DestroyObjectImmediate(animation, false);
    animation = nullptr;
    EndCulling();  // would touch the destroyed animation under ASan if it were still listed
    EXPECT_FALSE(IsCullingInProgress());
}

// Both curves rise from 0 to 2 in 1 s, so at 0.25 s the value is 0.5. It must land in a copy owned
// by the renderer, since other renderers may use the shared material.
TEST_F(AnimationRendererTest, MaterialCurvesWriteTheRenderersOwnMaterialCopy) {
    Morva::Material* shared = CreateObject<Morva::Material>();
    ASSERT_NE(shared, nullptr);
    owned.push_back(shared);
    const int glow = FastPropertyName("_Glow").index;
    // Gives the shared material a known value of 0, so a write that reached it by mistake would
    // show.
    shared->GetSavedProperties().GetOrAddFloat(glow) = 0.0f;
    renderer->SetMaterialCount(1);
    renderer->SetMaterialRaw(0, PPtr<Morva::Material>(shared));

    Morva::AnimationClip* clip = MakeClip("glow");
    owned.push_back(clip);
    // The renderer has a single material, so the first curve hits slot 0 while "[1]" names a slot
    // that does not exist.
    for (const char* attribute : {"_Glow", "[1]._Glow"}) {
        FloatCurve curve;
        curve.path = "Child";
        curve.classID = 21;
        curve.attribute = attribute;
        curve.curve = LinearCurve({{0, 0}, {1, 2}});
        clip->GetFloatCurves().push_back(curve);
    }
    clip->NotifyChanged();
    animation->SetClips({PPtr<Morva::AnimationClip>(clip)});
    Morva::AnimationState* state = animation->GetState("glow");
    state->SetEnabled(true);
    state->SetWeight(1.0f);
    state->SetTime(0.25);
    animation->Sample();

    ASSERT_EQ(animation->GetBoundCurves().size(), 2u);
    EXPECT_EQ(animation->GetBoundCurves()[1].GetKind(), uint32_t(kBindMaterialFloat));  // binds, writes nothing
    // Fetched after Sample, because the slot held the shared material until the first write put
    // the copy in its place.
    Morva::Material* own = renderer->GetMaterial(0).Get();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    // The copy was made during sampling and is not part of the tree, so the test lists it for
    // destruction.
    owned.push_back(own);
    EXPECT_NEAR(own->GetSavedProperties().m_Floats[glow], 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(shared->GetSavedProperties().m_Floats[glow], 0.0f);
    // The curve for slot 1 must not have made the material list longer.
    EXPECT_EQ(renderer->GetMaterialCount(), 1);
}

}  // namespace
