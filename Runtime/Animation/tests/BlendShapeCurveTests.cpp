// Animation curves on blend shapes: the Animation component's binder finds a skinned mesh renderer's
// channel by name and writes its weight; the renderer's weight accessors grow and guard the array.

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/tests/LegacyAnimationTestSupport.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"

namespace {

// Static storage lets the log callback, a lambda without captures, reach the list. It outlives a
// test, so it is cleared before each capture.
std::vector<std::string>& BlendShapeCurveMessages() {
    static std::vector<std::string> messages;
    return messages;
}

class BlendShapeCurveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::StartAnimationEngine();
        mesh = CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
        for (const char* name : {"a", "b", "c"}) {
            MeshBlendShapeChannel channel;
            channel.name = name;
            mesh->GetBlendShapeData().channels.push_back(channel);
        }
        go = CreateGameObject("skinned", "Transform", "SkinnedMeshRenderer", nullptr);
        // FindComponentOfExactClass matches the class ID alone, so 137 must be the ID of the
        // component created above. The casts are unchecked.
        renderer =
            static_cast<Morva::SkinnedMeshRenderer*>(static_cast<Morva::Renderer*>(go->FindComponentOfExactClass(137)));
        // Starting without stored weights makes the first write prove that the array grows.
        renderer->GetBlendShapeWeightsArray().clear();
        renderer->SetMeshReference(PPtr<Morva::Mesh>(mesh));
        renderer->UpdateCachedMesh();
    }
    // The renderer refers to the mesh, so its game object goes first.
    void TearDown() override {
        DestroyObjectImmediate(go, true);
        DestroySingleObject(mesh);
    }
    Morva::Mesh* mesh = nullptr;
    Morva::GameObject* go = nullptr;
    Morva::SkinnedMeshRenderer* renderer = nullptr;
};

TEST_F(BlendShapeCurveTest, WeightsGrowToTheChannelsAndAnIndexPastThemIsReported) {
    ASSERT_EQ(renderer->GetBlendShapeChannelCount(), 3u);
    ASSERT_TRUE(renderer->GetBlendShapeWeights().empty());
    // Writing index 1 into an empty array first sizes it to the three channels with zeros, giving
    // 0, 0.5, 0.
    renderer->SetBlendShapeWeight(1, 0.5f);
    EXPECT_EQ(renderer->GetBlendShapeWeights(), (std::vector<float>{0, 0.5f, 0}));
    EXPECT_EQ(renderer->GetBlendShapeWeight(2), 0.0f);
    // Reading past the channels yields 0. These reads run before the capture starts, so the test
    // does not say whether they log.
    EXPECT_EQ(renderer->GetBlendShapeWeight(7), 0.0f);
    SetLogMessageCallback([](const std::string& message, std::string*, std::string*, int, std::string*, int*, uint32_t,
                             int) { BlendShapeCurveMessages().push_back(message); });
    BlendShapeCurveMessages().clear();
    // Index 3 is the first one past three channels. Both refused writes must leave the array as it
    // was, neither grown nor changed.
    renderer->SetBlendShapeWeight(3, 1.0f);
    renderer->SetBlendShapeWeight(-1, 1.0f);
    SetLogMessageCallback(nullptr);
    EXPECT_EQ(BlendShapeCurveMessages(), (std::vector<std::string>{"Array index (3) is out of bounds (size=3)",
                                                                   "Array index (-1) is out of bounds (size=3)"}));
    EXPECT_EQ(renderer->GetBlendShapeWeights(), (std::vector<float>{0, 0.5f, 0}));
}

TEST_F(BlendShapeCurveTest, TheLegacyBinderWritesTheNamedChannel) {
    uintptr_t address = 0;
    uint32_t kind = 0;
    ASSERT_TRUE(LegacyCurveBinder::BindCurve(137, *renderer, "blendShape.c", nullptr, address, kind));
    // The kind carries the channel as well as the binding type: channel c has index 2, stored as 2
    // * 16, with the type added below it. That is why the row further down needs only a kind and a
    // target for WriteFloat to reach weight 2.
    EXPECT_EQ(kind, 2u * 16u + kBindBlendShapeWeight);
    // The address is the renderer and not a float in its weights array, which is still empty at
    // this point and is sized by a later write.
    EXPECT_EQ(address, reinterpret_cast<uintptr_t>(renderer));
    EXPECT_FALSE(LegacyCurveBinder::BindCurve(137, *renderer, "blendShape.d", nullptr, address, kind))
        << "a channel the mesh lacks stays unbound";
    // The prefix is matched with its case, so a lower-case s is refused.
    EXPECT_FALSE(LegacyCurveBinder::BindCurve(137, *renderer, "blendshape.c", nullptr, address, kind));

    LegacyBoundProperty row;
    row.kind = 2u * 16u + kBindBlendShapeWeight;
    row.target = renderer;
    EXPECT_TRUE(LegacyCurveBinder::WriteFloat(row, 0.75f));
    EXPECT_EQ(renderer->GetBlendShapeWeight(2), 0.75f);
}

}  // namespace
