/*
 * Checks what the camera render paths draw and in which order, without a real graphics device. The
 * first group of tests needs no engine start: it builds entries and keys by hand, runs the sort,
 * pass-selection or draw-state functions on them and looks at the result. The second group runs in
 * a fixture that starts the object model and a null device, then feeds fake renderers, wrapped in
 * cull nodes, to the list builder or to the replacement renderer. Those renderers note what they
 * are asked to draw, so the order and content of draws can be compared with plain vectors.
 * Materials belong to the fixture, while a test that creates shaders destroys them itself before
 * it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/LODFade.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/ReplacementRender.h"
#include "Runtime/Camera/VertexLitRenderLoop.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"
#include "testsupport/PlayerSetup.h"

namespace cameratest {
void RegisterCameraTestClasses();
}  // namespace cameratest

namespace {

// --- Sort orders -----------------------------------------------------------------------------------

struct SortEntrySpec {
    // The defaults are the same for both sides of a comparison, so two specs differ only in the
    // fields a case names and that difference alone must decide the order.
    int layer = 0;
    int order = 0;
    int queue = 2000;
    // Distances are negated, so a nearer object has the greater value: -1 is near and -100 is far.
    float distance = -10.0f;
    int sortOrder16 = 0;
    bool firstPass = true;
    int lightmap = 255;
    // Zero means outside a static batch. The material slot takes part in the order only then, so a
    // case about slots inside a batch has to give both sides the same nonzero batch.
    int staticBatch = 0;
    int materialIndex = 0;
    int pass = 0;
};

// Packs the sorting order into the high half of the key and the layer into the low half, both as
// 16-bit two's complement. Layer -1 with order 0 gives 0x0000FFFF, which as one plain integer is
// greater than the default key 0. The expected order, with layer -1 first, therefore holds only if
// the sort reads the halves as signed values and looks at the layer before the order.
RenderObjectEntry MakeSortEntry(const SortEntrySpec& spec) {
    RenderObjectEntry entry{};
    entry.queue = int16_t(spec.queue);
    entry.subShaderIndex = -1;
    entry.materialIndex = uint16_t(spec.materialIndex);
    entry.lightmapIndex = uint16_t(spec.lightmap);
    entry.sortOrder16 = uint16_t(spec.sortOrder16);
    entry.staticBatchId = spec.staticBatch;
    entry.sortDistance = spec.distance;
    entry.sortingKey = int32_t((uint32_t(uint16_t(int16_t(spec.order))) << 16) | uint16_t(int16_t(spec.layer)));
    return entry;
}

// The low bits carry the pass index and one flag bit marks the first pass of an object. Forward
// and vertex-lit keys use different constants for that flag, so a key built for one path must not
// be sorted by the other path's orders.
PassEntry MakeSortKey(uint32_t index, const SortEntrySpec& spec, bool vertexLit) {
    uint32_t flags = uint32_t(spec.pass);
    if (spec.firstPass) flags |= vertexLit ? kVertexLitPassFirst : kForwardPassFirst;
    return MakePassEntry(index, flags);
}

struct SortCase {
    const char* name;
    SortEntrySpec a;
    SortEntrySpec b;
    // Whether a sorts before b in: forward opaque, forward transparent, vertex-lit opaque, vertex-lit transparent.
    bool aFirst[4];
};

// Sets just the named fields. A name that matches none of the tests below is ignored without an
// error and leaves the default in place, so a misspelt field makes a case compare something other
// than its text says. Values pass through float, which is exact for the small integers used here.
SortEntrySpec Spec(std::initializer_list<std::pair<const char*, float>> fields) {
    SortEntrySpec spec;
    for (const auto& [name, value] : fields) {
        const std::string n = name;
        if (n == "layer") spec.layer = int(value);
        if (n == "order") spec.order = int(value);
        if (n == "queue") spec.queue = int(value);
        if (n == "distance") spec.distance = value;
        if (n == "sort16") spec.sortOrder16 = int(value);
        if (n == "first") spec.firstPass = value != 0;
        if (n == "lightmap") spec.lightmap = int(value);
        if (n == "batch") spec.staticBatch = int(value);
        if (n == "slot") spec.materialIndex = int(value);
        if (n == "pass") spec.pass = int(value);
    }
    return spec;
}

TEST(RenderLoopSortOrders, EveryPathOrdersItsPassesByItsKeys) {
    // Several cases set a second field against the one under test, to show which key is looked at
    // first. In the lightmap case the object with index 0 is at -1 and the one with index 1 at
    // -100: both opaque orders put index 0 first, while the transparent orders start with the far
    // object at -100, so there the distance is compared before the lightmap.
    const SortCase cases[] = {
        {"a layer before the default layer draws first in any queue",
         Spec({{"layer", -1}, {"queue", 3000}}),
         Spec({{"queue", 1000}}),
         {true, true, true, true}},
        {"a lower sorting order first",
         Spec({{"order", -2}, {"queue", 2500}}),
         Spec({{"order", 3}}),
         {true, true, true, true}},
        {"a lower queue first",
         Spec({{"queue", 2000}, {"distance", -900}}),
         Spec({{"queue", 2001}}),
         {true, true, true, true}},
        {"same state: opaque near first, transparent far first",
         Spec({{"distance", -1}}),
         Spec({{"distance", -100}}),
         {true, false, true, false}},
        {"the secondary order: opaque larger first, transparent smaller first",
         Spec({{"sort16", 5}}),
         Spec({{"sort16", 2}}),
         {true, false, true, false}},
        {"the first pass of an object sorts before other passes",
         Spec({{"first", 1}, {"distance", -1}}),
         Spec({{"first", 0}, {"distance", -100}}),
         {true, false, true, false}},
        {"transparent: distance decides before the first-pass flag",
         Spec({{"first", 0}, {"distance", -100}}),
         Spec({{"first", 1}, {"distance", -1}}),
         {false, true, false, true}},
        {"lower lightmap index first, before distance in opaque",
         Spec({{"lightmap", 0}, {"distance", -1}}),
         Spec({{"lightmap", 1}, {"distance", -100}}),
         {true, false, true, false}},
        {"static batches: forward larger first, vertex-lit smaller first",
         Spec({{"batch", 7}}),
         Spec({{"batch", 3}}),
         {true, true, false, false}},
        {"material slot order only outside static batches",
         Spec({{"slot", 0}, {"distance", -1}}),
         Spec({{"slot", 1}, {"distance", -100}}),
         {true, false, true, false}},
        {"in one static batch the slot does not count",
         Spec({{"slot", 0}, {"batch", 4}, {"distance", -100}}),
         Spec({{"slot", 1}, {"batch", 4}, {"distance", -1}}),
         {false, true, false, true}},
        {"lower pass index first",
         Spec({{"pass", 0}, {"first", 0}, {"distance", -100}}),
         Spec({{"pass", 1}, {"first", 0}, {"distance", -100}}),
         {true, true, true, true}},
    };
    for (const SortCase& c : cases) {
        for (int order = 0; order < 4; ++order) {
            const bool vertexLit = order >= kSortVertexLitOpaque;
            // b is listed first, so a sorting first is the sort's doing.
            RenderObjectEntry entries[2] = {MakeSortEntry(c.b), MakeSortEntry(c.a)};
            // Only the keys are sorted. The entries stay where they are and each key finds its own
            // by index, so index 1 in the first key afterwards means that a was moved ahead of b.
            PassEntry keys[2] = {MakeSortKey(0, c.b, vertexLit), MakeSortKey(1, c.a, vertexLit)};
            SortPassEntries(keys, 2, entries, PassSortOrder(order));
            // A non-fatal check, so one wrong key order still lets the remaining cases and orders
            // report, with the case text telling them apart.
            EXPECT_EQ(PassEntryIndex(keys[0]) == 1, c.aFirst[order]) << c.name << " (order " << order << ")";
        }
    }
}

TEST(RenderLoopSortOrders, EqualEntriesKeepListOrderAndTheOrderIsStrict) {
    // Twenty equal entries: the index breaks every tie, whatever the input order.
    std::vector<RenderObjectEntry> entries(20, MakeSortEntry(SortEntrySpec{}));
    std::vector<PassEntry> keys;
    // Counts down from 19 to 0, so the keys start in the reverse of the expected order and a sort
    // that left ties untouched would fail. The loop condition tests before it decrements, which
    // keeps the unsigned counter from wrapping inside the body.
    for (uint32_t i = 20; i-- > 0;) keys.push_back(MakePassEntry(i, kForwardPassFirst));
    for (int order = 0; order < 4; ++order) {
        std::vector<PassEntry> sorted = keys;
        const uint32_t first = order >= kSortVertexLitOpaque ? kVertexLitPassFirst : kForwardPassFirst;
        // Rebuilds the key from its index alone, because the forward first-pass flag set above is
        // not the one that the vertex-lit orders read.
        for (PassEntry& key : sorted) key = MakePassEntry(PassEntryIndex(key), first);
        SortPassEntries(sorted.data(), sorted.size(), entries.data(), PassSortOrder(order));
        for (uint32_t i = 0; i < 20; ++i) EXPECT_EQ(PassEntryIndex(sorted[i]), i) << order;
    }
}

// This sort moves the entries themselves and uses no pass keys. The distances are set against the
// expected result: the nearest object, at -1, comes last because its lightmap index is 2, and
// within lightmap 1 batch 9 at -90 goes before batch 1 at -50, so the larger batch id wins over
// the nearer object.
TEST(RenderLoopSortOrders, DeferredBaseOrderPutsLightmapsAndBatchesBeforeDistance) {
    RenderObjectEntry entries[3] = {MakeSortEntry(Spec({{"lightmap", 2}, {"distance", -1}})),
                                    MakeSortEntry(Spec({{"lightmap", 1}, {"batch", 1}, {"distance", -50}})),
                                    MakeSortEntry(Spec({{"lightmap", 1}, {"batch", 9}, {"distance", -90}}))};
    SortDeferredBaseEntries(entries, 3);
    EXPECT_EQ(entries[0].staticBatchId, 9);
    EXPECT_EQ(entries[1].staticBatchId, 1);
    EXPECT_EQ(entries[2].lightmapIndex, 2);
}

TEST(RenderLoopPassSelection, ForwardAndVertexLitPassesFollowLightModeLightmapsAndOptions) {
    using namespace Tintora;
    // The last two fields are the expected answers. The light mode, the required option and the
    // lightmapped flag go to both functions; the sub-shader kind and the pixel-light flag reach
    // only the forward one, which is why a ForwardAdd pass changes its forward answer with
    // hasPixelLights and stays unusable for vertex-lit.
    struct PassCase {
        int lightMode;
        int required;
        bool lightmapped;
        bool vertexLitSubShader;
        bool hasPixelLights;
        bool forward;
        bool vertexLit;
    };
    const PassCase cases[] = {
        {kLightModeAlways, 0, false, false, false, true, true},
        {kLightModeForwardBase, 0, false, false, false, true, false},
        {kLightModeForwardAdd, 0, false, false, false, false, false},
        {kLightModeForwardAdd, 0, false, false, true, true, false},
        {kLightModeVertex, 0, false, true, false, true, true},
        {kLightModeVertex, 0, true, true, false, false, false},
        {kLightModeVertexLM, 0, true, true, false, true, true},
        {kLightModeVertexLM, 0, false, true, false, false, false},
        {kLightModeVertexLMRGBM, 0, true, true, false, false, false},
        {kLightModePrePassBase, 0, false, false, true, false, false},
        // A soft-vegetation pass without soft vegetation on the quality level.
        {kLightModeAlways, 1, false, false, false, false, false},
    };
    // The first argument holds the options that are available and the second those the pass
    // requires. The argument after the lightmapped flag is false for all rows, so the refusal of
    // kLightModeVertexLMRGBM on a lightmapped object is checked for that value only.
    for (const PassCase& c : cases) {
        EXPECT_EQ(IsForwardPassUsable(0, c.required, c.lightMode, c.lightmapped, false, c.vertexLitSubShader,
                                      c.hasPixelLights),
                  c.forward)
            << c.lightMode << " " << c.lightmapped;
        EXPECT_EQ(IsVertexLitPassUsable(0, c.required, c.lightMode, c.lightmapped, false), c.vertexLit)
            << c.lightMode << " " << c.lightmapped;
    }
    // Same light mode and required option as the last row, but now the option is available too.
    // This shows that the row was refused for the option and not for its light mode.
    EXPECT_TRUE(IsForwardPassUsable(1, 1, kLightModeAlways, false, false, false, false));
}

TEST(RenderLoopDrawStates, NeighbouringFadesShareASetUpAndLightmapOffsetsDoNot) {
    VertexLitDrawState a{1, 0, 1.0f, 0.5f, nullptr, nullptr, 0, 0, nullptr, 3, {1, 1, 0, 0}, 0};
    alignas(8) uint8_t lightsBuffer[16] = {};  // an object list with no lights
    // Gives the state a light list that exists but is empty, which the comparison with a null list
    // further down needs.
    a.lights = reinterpret_cast<const VertexLitObjectLights*>(lightsBuffer);
    VertexLitDrawState b = a;
    // The fade is compared coarsely: from 0.5, a step to 0.55 still counts as the same set-up and
    // a step to 0.6 does not. Objects in the middle of a fade can so share one set-up instead of
    // each needing its own.
    b.lodFade = 0.55f;
    EXPECT_TRUE(SameVertexLitDrawState(a, b));
    b.lodFade = 0.6f;
    EXPECT_FALSE(SameVertexLitDrawState(a, b));
    b = a;
    // Unlike the fade, the offset has to match, since it selects the part of the lightmap that an
    // object reads. Sharing a set-up across different offsets would light one object with
    // another's texels.
    b.lightmapST[3] = 0.25f;
    EXPECT_FALSE(SameVertexLitDrawState(a, b));
    b = a;
    // An empty list and no list at all are different states, even though neither brings a light.
    // Two states that both have no list are equal, so the comparison must also cope with null on
    // both sides.
    b.lights = nullptr;
    EXPECT_FALSE(SameVertexLitDrawState(a, b));
    EXPECT_TRUE(SameVertexLitDrawState(b, b));
}

// --- Lists, queue callbacks and the level-of-detail fade (object model and headless device) ------------

class RenderLoopTestRenderer : public BaseRenderer {
  public:
    RenderLoopTestRenderer() : BaseRenderer(kRendererIntermediate) {}
    // Only notes the subset, so a test can tell which draws reached the renderer and in which
    // order.
    void Render(int subsetIndex, const ChannelAssigns&) override { drawnSubsets.push_back(subsetIndex); }
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return 0; }
    float GetSortingFudge() const override { return fudge; }
    // An empty material pointer still counts as a slot, which lets a test ask for a slot without a
    // material.
    int GetMaterialCount() const override { return int(materials.size()); }
    PPtr<Morva::Material> GetMaterial(int index) const override { return materials[size_t(index)]; }
    // Shifted by 10 so that a subset index can't be mistaken for a material slot: slot 2 gives
    // subset 12, and code that stored the slot in its place would fail the check.
    int GetSubsetIndex(int index) const override { return index + 10; }

    std::vector<PPtr<Morva::Material>> materials;
    std::vector<int> drawnSubsets;
    float fudge = 0.0f;
};

class RenderLoopRecordingRenderable : public Renderable {
  public:
    // Keeps a reference, so the log must outlive the callback. Several callbacks and the test
    // itself write to one log, and that is what makes their relative order visible.
    explicit RenderLoopRecordingRenderable(std::vector<std::string>& log) : m_Log(log) {}
    void RenderRenderable(int queue) override { m_Log.push_back("callback " + std::to_string(queue)); }

  private:
    std::vector<std::string>& m_Log;
};

class RenderLoopTest : public ::testing::Test {
  protected:
    // The object model has to be running before a test creates materials or shaders. If the render
    // manager is absent, the fatal check in here makes the framework skip the test body, so the
    // body may use the manager without testing for it.
    void SetUp() override {
        testsupport::StartPlayerObjectModel(&cameratest::RegisterCameraTestClasses);
        InstallNullGfxDevice();
        ASSERT_TRUE(IsRenderManagerCreated());
    }
    void TearDown() override {
        // Destroys only what NewMaterial handed out. Materials must therefore not be destroyed by
        // a test as well.
        for (Morva::Material* material : materials) DestroyObjectImmediate(material);
        materials.clear();
    }
    Morva::Material* NewMaterial(int customQueue) {
        Morva::Material* material = Morva::Material::CreateMaterialFromCode();
        // A negative value leaves the queue to the material's shader; zero and above are used as
        // given.
        material->SetCustomRenderQueue(customQueue);
        materials.push_back(material);
        return material;
    }
    // One node per renderer, with its bounds centred at the given point.
    static RenderNode MakeNode(RenderLoopTestRenderer& renderer, const Vector3f& center, float invScale = 1.0f) {
        // The node points to the renderer and does not copy it, so the renderer has to live as
        // long as the cull results that hold the node.
        RenderNode node;
        node.renderer = &renderer;
        node.transformInfo.worldAABB = AABB(center, Vector3f(0.5f, 0.5f, 0.5f));
        node.transformInfo.invScale = invScale;
        return node;
    }
    std::vector<Morva::Material*> materials;
    // Filled and emptied by the tests that create shaders. TearDown does not go through this list.
    std::vector<Morva::Shader*> shaders;
};

TEST_F(RenderLoopTest, MaterialSlotsSplitByQueueAndCustomQueueZeroIsUsedAsIs) {
    RenderLoopTestRenderer renderer;
    // 2500 and 2501 are the two sides of the border between the opaque and the transparent list.
    Morva::Material* opaqueEdge = NewMaterial(2500);
    Morva::Material* transparentEdge = NewMaterial(2501);
    Morva::Material* zero = NewMaterial(0);
    Morva::Material* shaderQueue = NewMaterial(-1);
    renderer.materials = {opaqueEdge, transparentEdge, zero, shaderQueue, PPtr<Morva::Material>()};
    CullResults results;
    results.nodes.push_back(MakeNode(renderer, Vector3f(0, 0, -5)));
    RenderLoop loop;
    BuildRenderObjectLists(loop, results);

    // The sizes are fatal checks because the lines below index into the lists. With five slots,
    // only slot 1 is transparent, which leaves slots 0, 2, 3 and 4 in the opaque list.
    ASSERT_EQ(loop.opaqueObjects.size(), 4u);
    ASSERT_EQ(loop.transparentObjects.size(), 1u);
    EXPECT_EQ(loop.transparentObjects[0].material, transparentEdge);
    EXPECT_EQ(loop.transparentObjects[0].queue, 2501);
    EXPECT_EQ(loop.transparentObjects[0].materialIndex, 1);
    // Building does not sort: queue 2500 stands before queue 0 because the entries follow the slot
    // order. Sorting is a separate, later step.
    EXPECT_EQ(loop.opaqueObjects[0].queue, 2500);
    EXPECT_EQ(loop.opaqueObjects[1].queue, 0);
    EXPECT_EQ(loop.opaqueObjects[1].subsetIndex, 12);
    // A negative custom queue takes the shader's; an empty slot draws with the default material.
    EXPECT_EQ(loop.opaqueObjects[2].material, shaderQueue);
    const Morva::Shader* shader = shaderQueue->GetShader();
    const Tintora::IntShader* parsed = shader != nullptr ? shader->GetShaderLabShader() : nullptr;
    // The expected queue is read from the shader, so the test does not depend on which shader a
    // new material starts with. Without a parsed shader the builder is expected to fall back to
    // 2000.
    EXPECT_EQ(loop.opaqueObjects[2].queue, parsed != nullptr ? parsed->queue : 2000);
    EXPECT_EQ(loop.opaqueObjects[3].material, Morva::Material::GetDefault());
    EXPECT_EQ(loop.opaqueObjects[3].materialIndex, 4);
    for (const RenderObjectEntry& entry : loop.opaqueObjects) {
        // -1 says that no replacement sub-shader was chosen. With a replacement shader the builder
        // stores a real index here.
        EXPECT_EQ(entry.subShaderIndex, -1);
        // Entries point at the node inside the cull results, so those results must stay alive and
        // unmoved while the lists are in use.
        EXPECT_EQ(entry.node, &results.nodes[0]);
    }

    // The lists keep their memory from one render to the next.
    const size_t capacity = loop.opaqueObjects.capacity();
    // The second build must give 4 entries again and not 8: the builder has to empty the lists
    // first, yet without giving up their storage.
    BuildRenderObjectLists(loop, results);
    EXPECT_EQ(loop.opaqueObjects.size(), 4u);
    EXPECT_EQ(loop.opaqueObjects.capacity(), capacity);
}

TEST_F(RenderLoopTest, SortDistancesFollowTheSortModeAndTheFudgeAndZeroScaleDrawsNothing) {
    RenderLoopTestRenderer near, far, fudged, flat;
    for (RenderLoopTestRenderer* r : {&near, &far, &fudged, &flat}) r->materials = {NewMaterial(2000)};
    fudged.fudge = 4.0f;
    CullResults results;
    results.nodes.push_back(MakeNode(near, Vector3f(0, 0, -2)));
    results.nodes.push_back(MakeNode(far, Vector3f(0, 3, -4)));
    results.nodes.push_back(MakeNode(fudged, Vector3f(0, 0, -2)));
    // The inverse of a zero scale is infinite, and that is how the builder recognises an object
    // with nothing to draw. It is added last, so the indices of the other three stay 0 to 2.
    results.nodes.push_back(MakeNode(flat, Vector3f(0, 0, -1), std::numeric_limits<float>::infinity()));
    RenderLoop loop;  // camera at the origin looking down -z (identity view)
    BuildRenderObjectLists(loop, results);
    ASSERT_EQ(loop.opaqueObjects.size(), 3u) << "a renderer scaled to zero has no entry";
    // Perspective: the negated squared distance, minus the fudge.
    EXPECT_FLOAT_EQ(loop.opaqueObjects[0].sortDistance, -4.0f);
    EXPECT_FLOAT_EQ(loop.opaqueObjects[1].sortDistance, -25.0f);
    EXPECT_FLOAT_EQ(loop.opaqueObjects[2].sortDistance, -8.0f);
    // The depth is measured along the view axis alone, so the offset of 3 in y does not count and
    // 4 remains, where the full distance would be 5.
    EXPECT_FLOAT_EQ(loop.opaqueObjects[1].viewDepth, 4.0f);

    loop.orthographicSort = true;
    BuildRenderObjectLists(loop, results);
    // An orthographic camera sorts by the plain view depth, not squared: 2, 4, and 2 with the
    // fudge of 4 added, each negated.
    EXPECT_FLOAT_EQ(loop.opaqueObjects[0].sortDistance, -2.0f);
    EXPECT_FLOAT_EQ(loop.opaqueObjects[1].sortDistance, -4.0f);
    EXPECT_FLOAT_EQ(loop.opaqueObjects[2].sortDistance, -6.0f);
}

TEST_F(RenderLoopTest, ReplacementShaderPicksTheSubshaderWhoseTagMatchesAndSkipsTheRest) {
    auto makeShader = [&](const char* text) {
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        shaders.push_back(shader);
        // Non-fatal because a fatal check returns without a value, which a lambda that returns the
        // shader can't do.
        EXPECT_TRUE(shader->SetScriptText(text));
        return shader;
    };
    Morva::Shader* replacement = makeShader(
        "Shader \"Test/Replace\" {\n"
        "SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { Color (1,0,0,1) } }\n"
        "SubShader { Tags { \"RenderType\" = \"Clear\" \"Queue\" = \"Transparent\" } Pass { Color (0,1,0,1) } }\n"
        "}\n");
    Morva::Shader* clear = makeShader(
        "Shader \"Test/Clear\" { SubShader { Tags { \"RenderType\" = \"Clear\" } Pass { Color (1,1,1,1) } } }\n");
    Morva::Shader* untagged = makeShader("Shader \"Test/Plain\" { SubShader { Pass { Color (1,1,1,1) } } }\n");
    Morva::Shader* unmatched = makeShader(
        "Shader \"Test/Odd\" { SubShader { Tags { \"RenderType\" = \"Odd\" } Pass { Color (1,1,1,1) } } }\n");
    RenderLoopTestRenderer renderer;
    // The slots are 0 for the matching tag value, 1 for no tag and 2 for a value that the
    // replacement shader lacks. Custom queue -1 keeps the materials from imposing a queue of their
    // own.
    for (Morva::Shader* shader : {clear, untagged, unmatched}) {
        Morva::Material* material = NewMaterial(-1);
        material->SetShader(shader);
        renderer.materials.push_back(material);
    }
    CullResults results;
    results.nodes.push_back(MakeNode(renderer, Vector3f(0, 0, -5)));
    results.replacementShader = replacement;
    results.replacementTagID = GetShaderTagID("RenderType");
    results.replacementTagSet = true;
    RenderLoop loop;
    BuildRenderObjectLists(loop, results);
    // Only the material whose shader's tag value has a replacement subshader is drawn, with that
    // subshader and its queue.
    ASSERT_EQ(loop.opaqueObjects.size(), 0u);
    ASSERT_EQ(loop.transparentObjects.size(), 1u);
    EXPECT_EQ(loop.transparentObjects[0].materialIndex, 0);
    // The value "Clear" is found in the second sub-shader, index 1. Its Queue tag is Transparent,
    // which is 3000, so the entry lands in the transparent list although the material's own shader
    // names no queue.
    EXPECT_EQ(loop.transparentObjects[0].subShaderIndex, 1);
    EXPECT_EQ(loop.transparentObjects[0].queue, 3000);
    EXPECT_EQ(loop.transparentObjects[0].shader, replacement);

    // Without a tag every material draws with the replacement shader's first subshader.
    results.replacementTagSet = false;
    BuildRenderObjectLists(loop, results);
    ASSERT_EQ(loop.opaqueObjects.size(), 3u);
    for (const RenderObjectEntry& entry : loop.opaqueObjects) {
        EXPECT_EQ(entry.subShaderIndex, 0);
        // The first sub-shader has no Queue tag, so its entries take the default geometry queue
        // and are opaque.
        EXPECT_EQ(entry.queue, 2000);
    }
    for (Morva::Shader* shader : shaders) DestroySingleObject(shader);
    shaders.clear();
}

TEST_F(RenderLoopTest, QueueCallbacksRunOnceBeforeTheFirstEntryOfTheirQueueWithinTheRange) {
    std::vector<std::string> log;
    RenderLoopRecordingRenderable halo(log), early(log);
    RenderManager& manager = GetRenderManager();
    // Registered with the higher queue first, so the expected order, 2600 before 3000, can come
    // only from the queue numbers and not from the order of registration.
    manager.AddRenderable(3000, &halo);
    manager.AddRenderable(2600, &early);
    BatchRenderer batch;
    RenderLoop loop;

    struct RangeCase {
        int min, max;
        std::vector<int> entryQueues;
        std::vector<std::string> expected;
    };
    // In the first case nothing is due before the two entries at 2550. The entry at 3000 then
    // releases both callbacks, 2600 because it was passed and 3000 because a callback goes ahead
    // of entries in its own queue; the entry at 3100 finds none left. The last range ends below
    // both callbacks, so neither may run, not even at the end.
    const RangeCase cases[] = {
        {2501,
         5000,
         {2550, 2550, 3000, 3100},
         {"entry 2550", "entry 2550", "callback 2600", "callback 3000", "entry 3000", "entry 3100"}},
        {2501, 5000, {2700, 2999}, {"callback 2600", "entry 2700", "entry 2999", "callback 3000"}},
        {2501, 5000, {}, {"callback 2600", "callback 3000"}},
        {0, 2501, {1000, 2000}, {"entry 1000", "entry 2000"}},
    };
    for (const RangeCase& c : cases) {
        log.clear();
        loop.queueMin = c.min;
        loop.queueMax = c.max;
        // A runner remembers which callbacks it has already run, so each case needs a new one,
        // made after the range is set in the loop.
        RenderQueueCallbackRunner runner(loop, nullptr);
        for (int queue : c.entryQueues) {
            // Must be called before the entry is drawn, or a callback would come after the entry
            // it has to precede.
            runner.BeforeEntry(queue, batch);
            log.push_back("entry " + std::to_string(queue));
        }
        // Runs the callbacks in the range that no entry has reached. Without this call an empty
        // list would run none, and the second case would lose its callback at 3000.
        runner.Finish();
        EXPECT_EQ(log, c.expected);
    }
    // The manager is shared and outlives this test, while the callbacks are locals. Left
    // registered, they would be dangling pointers for whatever renders next.
    manager.RemoveRenderable(&halo);
    manager.RemoveRenderable(&early);
}

TEST_F(RenderLoopTest, LevelOfDetailFadeSwitchesTheKeywordOffOnlyAt0999) {
    GfxDevice& device = GetGfxDevice();
    const int keyword = ShaderKeyword::Create("ENABLE_LOD_FADE");
    // 0.999 is the one value that switches the keyword off; a full fade of 1 and a fade of 0 both
    // keep it on. It comes last, after the keyword has been on, so the check sees a real change.
    for (float fade : {1.0f, 0.5f, 0.0f, 0.999f}) {
        SetObjectLODFadeAndScale(device, fade, 0.25f);
        EXPECT_EQ(IsKeywordEnabled(GetGlobalKeywords(), keyword), fade != 0.999f) << fade;
        const float* vector = device.GetBuiltinParamValues().instanceScale;
        EXPECT_EQ(vector[2], fade);
        EXPECT_EQ(vector[3], 0.25f);
        EXPECT_EQ(vector[0], 0.0f);
    }
}

// Records the material's colour as its replacement pass draws it.
class RenderLoopBlockRenderer : public RenderLoopTestRenderer {
  public:
    // Reads the colour while the draw is under way, the only time when values from a property
    // block are present in the material. A look after the render would find the material's own
    // colour again.
    void Render(int subsetIndex, const ChannelAssigns& channels) override {
        RenderLoopTestRenderer::Render(subsetIndex, channels);
        seen.push_back(materials[0]->GetColor(FastPropertyName("_Color").index));
    }
    void SetBlock(MaterialPropertyBlock* block) {
        m_CustomProperties = block;
        // The hash is derived from the block, so it has to be recomputed whenever the block is set
        // or cleared; otherwise it would still describe the previous one.
        ComputePropertyBlockHash();
    }
    std::vector<ColorRGBAf> seen;
};

TEST_F(RenderLoopTest, ReplacementPassesReadTheBlockThroughTheMaterialWhichKeepsItsOwnValues) {
    Morva::Shader* own = CreateObject<Morva::Shader>();
    shaders.push_back(own);
    ASSERT_TRUE(own->SetScriptText(
        "Shader \"Test/Own\" { Properties { _Color (\"Tint\", Color) = (1,1,1,1) _Gloss (\"Gloss\", Float) = 0.25 }"
        " SubShader { Pass { Color [_Color] } } }\n"));
    // The replacement pass reads _Color only: the block's _Gloss stays out of the material.
    Morva::Shader* replacement = CreateObject<Morva::Shader>();
    shaders.push_back(replacement);
    ASSERT_TRUE(replacement->SetScriptText("Shader \"Test/Tint\" { SubShader { Pass { Color [_Color] } } }\n"));
    // Both renderers draw with this one material, so a block value left behind by the first draw
    // would show up in the second.
    Morva::Material* shared = NewMaterial(-1);
    shared->SetShader(own);
    const int color = FastPropertyName("_Color").index, gloss = FastPropertyName("_Gloss").index;

    MaterialPropertyBlock block;
    const float red[4] = {1, 0, 0, 1};
    block.AddPropertyColor(color, red);
    // Differs from the shader default of 0.25, so a block value that wrongly reached the material
    // would be noticed at the end.
    block.AddPropertyFloat(gloss, 0.75f);
    RenderLoopBlockRenderer withBlock, without;
    withBlock.materials.push_back(shared);
    without.materials.push_back(shared);
    withBlock.SetBlock(&block);
    // The renderer with the block is nearer, so it draws first and the other one after it.
    RenderNode nodes[2] = {MakeNode(withBlock, Vector3f(0, 0, -1)), MakeNode(without, Vector3f(0, 0, -5))};
    RenderNodesWithReplacementShader(nodes, 2, *replacement, "");

    ASSERT_EQ(withBlock.seen.size(), 1u);
    ASSERT_EQ(without.seen.size(), 1u);
    // Green is the channel to check: red and white both have 1 in the red channel, and only green
    // tells 0 from 1.
    EXPECT_EQ(withBlock.seen[0].g, 0.0f);  // the block's red
    EXPECT_EQ(without.seen[0].g, 1.0f);    // the material's own white again
    EXPECT_EQ(shared->GetColor(color).g, 1.0f);
    // Looks at the stored property sheet as well as the getter, so the restore must have reached
    // the saved values too.
    EXPECT_EQ(shared->GetSavedProperties().m_Colors[color].g, 1.0f);
    EXPECT_EQ(shared->GetFloat(gloss), 0.25f);
    // The block is a local, so it is detached before the renderer and the block go out of scope.
    withBlock.SetBlock(nullptr);
    for (Morva::Shader* shader : shaders) DestroySingleObject(shader);
    shaders.clear();
}

TEST_F(RenderLoopTest, ReplacementEntriesSortByLayerSubshaderAndNearerFirst) {
    // The last entry is the farthest and has the highest sub-shader index, so only its layer can
    // bring it to the front. Layer -3 is packed into the low 16 bits as 65533, the largest of the
    // four keys if it were compared as a plain integer. After it come the two entries of
    // sub-shader 0, nearer first, and then sub-shader 1.
    ReplacementEntry entries[4] = {
        {-10.0f, 1, nullptr, nullptr, nullptr, 0, 0, 0},
        {-2.0f, 0, nullptr, nullptr, nullptr, 0, 0, 0},
        {-1.0f, 0, nullptr, nullptr, nullptr, 0, 0, 0},
        {-50.0f, 5, nullptr, nullptr, nullptr, 0, int32_t(uint16_t(int16_t(-3))), 0},
    };
    SortReplacementEntries(entries, 4);
    EXPECT_EQ(entries[0].subShaderIndex, 5);  // the negative layer first
    EXPECT_EQ(entries[1].sortDistance, -1.0f);
    EXPECT_EQ(entries[2].sortDistance, -2.0f);
    EXPECT_EQ(entries[3].subShaderIndex, 1);
}

}  // namespace
