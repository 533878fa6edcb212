/*
 * Runs sprite renderers, the tint conversion and the bounds queries against small made-up sprites.
 * Each fixture test builds game objects through NewSpriteObject and gives them sprites owned by
 * the fixture's SpriteWorld; teardown destroys the objects while those sprites are still alive.
 * The batching fixture swaps in a recording graphics device, draws a run of renderers and reads
 * the batches back from the device's call list. The graphics device and the renderer scene are
 * global, so teardown has to leave them usable for the next test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/PendingHooks.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Meshes/GameObjectBounds.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Meshes/Sprites/SpriteRenderer.h"
#include "Runtime/Meshes/Sprites/tests/SpriteTestSupport.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"
#include "testsupport/RecordingGfxDevice.h"

namespace {

// The world member is destroyed with the fixture, after TearDown has run, so the renderers are
// gone before the sprites they point to.
class SpriteRendererTest : public ::testing::Test {
  protected:
    void SetUp() override { meshtest::EnsureMeshTestEngine(); }
    void TearDown() override {
        // Objects go first; the renderer list and the scene are brought up to date afterwards, so
        // no entry of this test reaches the next one.
        for (Morva::GameObject* go : objects) DestroyObjectImmediate(go, true);
        Morva::Renderer::UpdateRenderersOnList();
        GetRendererScene().ApplyPendingRemovals();
    }
    Morva::GameObject& NewSpriteObject() {
        Morva::GameObject* go = CreateGameObject("S", "Transform", "SpriteRenderer", nullptr);
        // Recording the object here is what gets it destroyed. An object destroyed by a test
        // itself must be taken out of the list again.
        objects.push_back(go);
        return *go;
    }
    static Morva::SpriteRenderer& RendererOf(Morva::GameObject& go) {
        // The lookup result is used unchecked, so the object must carry a sprite renderer, as
        // those from NewSpriteObject do.
        return *static_cast<Morva::SpriteRenderer*>(static_cast<Morva::Renderer*>(go.FindComponentOfExactClass(212)));
    }
    // A sprite of `indices` indices (a triangle fan over a quad's four vertices, repeated).
    Morva::Sprite* SpriteWithIndices(uint32_t indices) {
        // Without a texture the size comes from the rectangle alone: 100 pixels, which is one unit
        // at 100 pixels per unit.
        Morva::Sprite* s = world.MakeSprite(nullptr, Rectf(0, 0, 100, 100));
        SpriteRenderData& rd = s->GetRenderData();
        // The low bit of i gives x and the next bit gives y: (0,0), (1,0), (0,1), (1,1).
        for (int i = 0; i < 4; ++i) rd.vertices.push_back(SpriteVertex{Vector3f(float(i & 1), float(i >> 1), 0), {}});
        // The remainder keeps each index below 4, so any requested count stays within the four
        // vertices.
        for (uint32_t i = 0; i < indices; ++i) rd.indices.push_back(uint16_t(i % 4));
        return s;
    }
    spritetest::SpriteWorld world;
    std::vector<Morva::GameObject*> objects;
};

// Checks the state right after creation, then the state after a reset, which must leave exactly
// one material.
TEST_F(SpriteRendererTest, NewRendererCastsNoShadowsAndResetsToTheDefaultMaterial) {
    Morva::SpriteRenderer& r = RendererOf(NewSpriteObject());
    EXPECT_FALSE(r.GetCastShadows());
    EXPECT_FALSE(r.GetReceiveShadows());
    EXPECT_EQ(r.GetRendererType(), kRendererSprite);
    r.ResetInContext();
    ASSERT_EQ(r.GetMaterialCount(), 1);
    EXPECT_EQ(r.GetMaterial(0).GetInstanceID(), Morva::SpriteRenderer::GetDefaultMaterial().GetInstanceID());
    const ColorRGBAf c = r.GetColor();
    // Opaque white adds up to 4.
    EXPECT_EQ(c.r + c.g + c.b + c.a, 4.0f);
}

// The dirty flag is the witness here: setting a sprite raises it, reading the local box clears it,
// and setting the same instance again must leave it clear.
TEST_F(SpriteRendererTest, SettingTheSameSpriteDoesNotMarkTheBoundsDirty) {
    Morva::GameObject& go = NewSpriteObject();
    Morva::SpriteRenderer& r = RendererOf(go);
    Morva::Sprite* s = SpriteWithIndices(6);
    r.SetSprite(s->GetInstanceID());
    EXPECT_TRUE(r.IsBoundsDirty());
    // This read is also a step of the test, because it recomputes the box and clears the flag
    // checked next.
    EXPECT_FLOAT_EQ(r.GetLocalAABB().GetExtent().x, 0.5f);  // 100 pixels at 100 per unit
    EXPECT_FALSE(r.IsBoundsDirty());
    r.SetSprite(s->GetInstanceID());
    EXPECT_FALSE(r.IsBoundsDirty());
    // The texture properties went into the property block.
    ASSERT_NE(r.GetCustomProperties(), nullptr);
    static FastPropertyName texelSize("_MainTex_TexelSize");
    // The lookup goes by the index of the interned name and gives a pointer to the vector's
    // floats, or null when the property was never set.
    const float* texel = r.GetCustomProperties()->FindVector(texelSize.index);
    ASSERT_NE(texel, nullptr);
    EXPECT_EQ(texel[2], 0.0f) << "no texture: zero texel size";
}

TEST_F(SpriteRendererTest, WorldBoxUsesTheMatrixUnchangedAndMarksNonUniformScale) {
    Morva::GameObject& go = NewSpriteObject();
    // Set before the sprite and the first GetTransformInfo call, so the box is computed once from
    // the final matrix.
    go.GetTransform()->SetLocalScale(Vector3f(2, 2, 2));
    go.GetTransform()->SetPosition(Vector3f(10, 0, 0));
    Morva::SpriteRenderer& r = RendererOf(go);
    r.SetSprite(SpriteWithIndices(6)->GetInstanceID());
    const TransformInfo& info = r.GetTransformInfo();
    // The scale is the same on all axes, yet the low two bits must read 2 and the inverse scale
    // must stay 1, so the renderer does not factor the scale out of the matrix.
    EXPECT_EQ(info.transformType & 3, 2);
    EXPECT_EQ(info.invScale, 1.0f);
    // Half of one unit is 0.5, and the scale of 2 makes it 1.
    EXPECT_FLOAT_EQ(info.worldAABB.GetExtent().x, 1.0f);
    EXPECT_FLOAT_EQ(info.worldAABB.GetCenter().x, 10.0f);
}

// Calls the static conversion directly, so no engine setup is needed. The packed colour is read
// byte by byte in memory order: red, green, blue, alpha.
TEST(SpriteRendererColor, TintIsLinearisedInLinearSpace) {
    const ColorRGBAf half(0.5f, 0.5f, 0.5f, 0.5f);
    const uint32_t linear = Morva::SpriteRenderer::ComputeVertexColor(half, true);
    const uint32_t gamma = Morva::SpriteRenderer::ComputeVertexColor(half, false);
    const uint8_t* l = reinterpret_cast<const uint8_t*>(&linear);
    const uint8_t* g = reinterpret_cast<const uint8_t*>(&gamma);
    EXPECT_EQ(l[0], 55);  // about 0.214 * 255 + 0.5
    EXPECT_EQ(l[2], 55);
    EXPECT_EQ(l[3], 128) << "alpha stays";
    // Without linearising, 0.5 * 255 + 0.5 gives 128, the same as alpha gets in both modes.
    EXPECT_EQ(g[0], 128);
    // Out of range: clamped bytes; above 1 raised to 2.4 first.
    const uint32_t bright = Morva::SpriteRenderer::ComputeVertexColor(ColorRGBAf(2, -1, 0.02f, 1), true);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&bright);
    EXPECT_EQ(b[0], 255);
    EXPECT_EQ(b[1], 0);
    // Small values take the straight part of the sRGB curve: 0.02 / 12.92 * 255 + 0.5 is about
    // 0.89, which truncates to 0.
    EXPECT_EQ(b[2], uint8_t(0.02f / 12.92f * 255.0f + 0.5f));
    // A damaged stored colour (NaN) gives zero bytes.
    EXPECT_EQ(Morva::SpriteRenderer::ComputeVertexColor(ColorRGBAf(NAN, NAN, NAN, NAN), true), 0u);
}

// Adds a device that records its calls, so batching can be judged by the calls made instead of by
// pixels.
class SpriteBatchTest : public SpriteRendererTest {
  protected:
    void SetUp() override {
        SpriteRendererTest::SetUp();
        device = new testsupport::RecordingGfxDevice();
        // From here on the device is reached through the global and is destroyed by
        // DestroyGfxDevice in TearDown; the member pointer only observes it.
        SetGfxDevice(device);
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    }
    void TearDown() override {
        // Hooks are reset first and the objects destroyed next, while the recording device is
        // still installed. Only then is the device replaced, so later suites find a null device in
        // its place.
        ResetPendingHooksForTests();
        SpriteRendererTest::TearDown();
        DestroyGfxDevice();
        InstallNullGfxDevice();
    }
    // Index counts of the sprites of each dynamic batch drawn.
    std::vector<std::vector<std::string>> DrawRun(std::initializer_list<int> indexCounts) {
        // The entries point at renderers whose objects live until TearDown, so several runs in one
        // test add objects but never share entries.
        std::vector<BatchInstance> entries;
        for (int count : indexCounts) {
            Morva::GameObject& go = NewSpriteObject();
            // A negative count leaves the renderer without a sprite.
            if (count >= 0) RendererOf(go).SetSprite(SpriteWithIndices(uint32_t(count))->GetInstanceID());
            BatchInstance e;
            e.renderer = &RendererOf(go);
            entries.push_back(e);
        }
        // Drops what setup and earlier runs recorded, so the list read below belongs to this draw
        // alone.
        device->ClearCalls();
        Morva::SpriteRenderer::RenderMultiple(entries.data(), entries.size(), channels);
        std::vector<std::vector<std::string>> batches;
        for (const testsupport::RecordingGfxDevice::Call& call : device->GetCalls()) {
            if (call.name == "BeginDynamicBatching") batches.emplace_back();
            // A sprite joins the batch opened last, so a begin call must precede it. The fifth
            // argument is the index count as text.
            if (call.name == "DynamicBatchSprite") batches.back().push_back(call.args[4]);
        }
        return batches;
    }
    testsupport::RecordingGfxDevice* device = nullptr;
    ChannelAssigns channels;
};

TEST_F(SpriteBatchTest, RunsSplitAt2048Indices) {
    using Batches = std::vector<std::vector<std::string>>;
    // 1500 + 600 is 2100, above 2048, so the second sprite opens a new batch; 600 + 100 then fits.
    EXPECT_EQ(DrawRun({1500, 600, 100}), (Batches{{"1500"}, {"600", "100"}}));
    // A sprite above the limit on its own is still drawn, alone in its batch, and the ones after
    // it start afresh.
    EXPECT_EQ(DrawRun({100, 3000, 100, 90}), (Batches{{"100"}, {"3000"}, {"100", "90"}}));
    EXPECT_EQ(DrawRun({-1, -1}), Batches{}) << "entries without sprites draw nothing";
    // 1024 + 1024 is exactly 2048, so the limit itself still fits.
    EXPECT_EQ(DrawRun({1024, -1, 1024}), (Batches{{"1024", "1024"}})) << "a missing sprite stays inside the batch";
}

// Two sprites in one batch must cost one fence, not one for each sprite.
TEST_F(SpriteBatchTest, BatchedSpritesWaitForTheirFenceBeforeGoing) {
    DrawRun({6, 6});
    EXPECT_EQ(device->CallTexts("InsertCPUFence").size(), 1u);
    EXPECT_EQ(device->CallTexts("GetNextCPUFence").size(), 1u);
}

TEST_F(SpriteRendererTest, BoundsQueriesFallThroughRendererMeshAndSprite) {
    // A sprite renderer without a sprite: zero box, false.
    Morva::GameObject& bare = NewSpriteObject();
    AABB box;
    // Either a false result or a box without width passes.
    EXPECT_FALSE(GetObjectLocalBounds(bare, box) && box.GetExtent().x > 0);
    // Hiding the renderer takes its own box out of the world query, which leaves only the mesh and
    // sprite fallbacks.
    RendererOf(bare).SetVisible(false);
    EXPECT_FALSE(GetGameObjectWorldBounds(bare, box));
    EXPECT_EQ(box.GetExtent(), Vector3f());
    EXPECT_EQ(GetRendererGameObjectBounds(bare).GetCenter(), Vector3f());

    // Hidden sprite renderer with a sprite: the sprite's bounds moved by the transform.
    RendererOf(bare).SetSprite(SpriteWithIndices(6)->GetInstanceID());
    bare.GetTransform()->SetPosition(Vector3f(3, 0, 0));
    ASSERT_TRUE(GetGameObjectWorldBounds(bare, box));
    EXPECT_FLOAT_EQ(box.GetCenter().x, 3.0f);
    EXPECT_FALSE(GetObjectLocalBounds(bare, box)) << "the local query does not look at sprites";

    // A mesh renderer with a filter: the renderer's local box in the object's own space.
    Morva::GameObject* meshObject = CreateGameObject("M", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    objects.push_back(meshObject);
    // The quad spans 0 to 1 in x and y, hence centre and half size of 0.5 below. It is not owned
    // by the fixture's world and is destroyed at the end of the test.
    Morva::Mesh* mesh = meshtest::NewQuadMesh();
    static_cast<Morva::MeshFilter*>(meshObject->FindComponentOfExactClass(33))->SetMesh(mesh);
    meshObject->GetTransform()->SetPosition(Vector3f(0, 5, 0));
    meshObject->GetTransform()->SetLocalScale(Vector3f(2, 3, 4));
    ASSERT_TRUE(GetObjectLocalBounds(*meshObject, box));
    // The position and scale set above must not show in a local box.
    EXPECT_NEAR(box.GetCenter().x, 0.5f, 1e-5f);
    EXPECT_NEAR(box.GetExtent().y, 0.5f, 1e-5f);
    // Modules that do not link the renderers (navigation) get the same answer through the core.
    float center[3], extents[3];
    ASSERT_TRUE(QueryObjectLocalBounds(*meshObject, center, extents));
    EXPECT_NEAR(center[0], 0.5f, 1e-5f);
    EXPECT_NEAR(extents[1], 0.5f, 1e-5f);
    EXPECT_FALSE(QueryObjectLocalBounds(bare, center, extents));
    // A failed query still writes its outputs, as zeros.
    EXPECT_EQ(extents[0], 0.0f);
    ASSERT_TRUE(GetGameObjectWorldBounds(*meshObject, box));
    // The quad's centre at 0.5 is scaled by 3 to 1.5, then moved up by 5.
    EXPECT_NEAR(box.GetCenter().y, 5.0f + 1.5f, 1e-4f);
    // Hidden renderer: the filter's mesh, moved by the transform (world) or as it is (local).
    static_cast<Morva::Renderer*>(meshObject->FindComponentOfExactClass(23))->SetVisible(false);
    ASSERT_TRUE(GetGameObjectWorldBounds(*meshObject, box));
    // 0.5 scaled by 2 in x.
    EXPECT_NEAR(box.GetExtent().x, 1.0f, 1e-5f);
    ASSERT_TRUE(GetObjectLocalBounds(*meshObject, box));
    EXPECT_NEAR(box.GetExtent().x, 0.5f, 1e-5f);
    // The object goes before the mesh its filter uses. It was the last one pushed, so removing the
    // last entry keeps TearDown from destroying it twice.
    DestroyObjectImmediate(meshObject, true);
    objects.pop_back();
    DestroySingleObject(mesh);
}

}  // namespace
