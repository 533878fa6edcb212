// Canvases, the canvas manager and canvas renderers: draw order, scale factor, nesting, the screen
// rectangle an overlay root drives, the element list with masks and placeholders, renderer changes
// and their limits, stencil copies, and drawing through the recording device.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/CanvasServices.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/tests/UITestWorld.h"
#include "platform/ios/Screen.h"
#include "testsupport/RecordingGfxDevice.h"

using UI::Canvas;
using UI::CanvasRenderer;

namespace {

// Builds small canvas trees with UIWorld, changes them through the public setters and reads the
// outcome from the manager's order, the draw list, the batches or what the fakes recorded.
// Materials and cameras come from tables of lambdas over static records, which a test installs
// itself when it needs them. TearDown removes both tables and resets the default materials, so
// each test starts without them.
class CanvasTest : public uitest::UIWorld {
  protected:
    void TearDown() override {
        UI::SetCanvasMaterialServices(nullptr);
        UI::SetCanvasCameraServices(nullptr);
        UI::ResetDefaultCanvasMaterials();
        uitest::UIWorld::TearDown();
    }
};

// --- Material services over plain records -------------------------------------------------------

struct FakeMaterial {
    // A property exists when its name is a key here, which is what hasProperty asks.
    std::map<std::string, float> floats;
    int passes = 1;
    // One answer for every pass of the material, given by passIsAlways.
    bool alwaysPass = true;
};
// The records outlive a single test; ids stay distinct because the counter below only goes up.
std::map<int32_t, FakeMaterial>& FakeMaterials() {
    static std::map<int32_t, FakeMaterial> materials;
    return materials;
}
// Shared by all tests, so a test clears it before the draw it wants to look at.
std::vector<std::string>& FakeDraws() {
    static std::vector<std::string> draws;
    return draws;
}
int32_t s_NextFakeMaterial = 700000;
// Only its address matters: setPass returns it as a channel pointer that is not null, and
// drawSubMesh ignores it.
int s_FakeChannels = 1;

// The lambdas capture nothing and reach their data through the statics above. The tests keep the
// returned table in a static of their own, since the setter takes a pointer to it.
UI::CanvasMaterialServices MakeFakeMaterialServices() {
    UI::CanvasMaterialServices s;
    s.isMaterial = [](int32_t id) { return FakeMaterials().count(id) != 0; };
    s.createMaterialFromMaterial = [](int32_t source, int) {
        int32_t id = ++s_NextFakeMaterial;
        // Inserting into a std::map leaves references to other entries valid, so the new record
        // can be filled from the source in one statement.
        FakeMaterials()[id] = FakeMaterials()[source];
        return id;
    };
    s.createMaterialWithShaderName = [](const char* shader, int) {
        // Every other shader counts as missing and gives id 0, which lets a test see a default
        // material that cannot be made.
        if (std::string(shader) != "UI/Default") return int32_t(0);
        int32_t id = ++s_NextFakeMaterial;
        FakeMaterials()[id] = FakeMaterial();
        return id;
    };
    s.hasProperty = [](int32_t id, const char* name) { return FakeMaterials()[id].floats.count(name) != 0; };
    s.getFloat = [](int32_t id, const char* name) { return FakeMaterials()[id].floats[name]; };
    s.setFloat = [](int32_t id, const char* name, float value) { FakeMaterials()[id].floats[name] = value; };
    s.destroyMaterial = [](int32_t id) { FakeMaterials().erase(id); };
    s.passCount = [](int32_t id) { return FakeMaterials()[id].passes; };
    s.passIsAlways = [](int32_t id, int) { return FakeMaterials()[id].alwaysPass; };
    s.setPass = [](int32_t, int) { return static_cast<const void*>(&s_FakeChannels); };
    // Writes down the submesh and its index count instead of drawing. One quad is two triangles,
    // so it reads as 6 indices.
    s.drawSubMesh = [](const void*, Morva::Mesh& mesh, int subMesh) {
        const SubMesh& sub = mesh.GetSubMesh(uint32_t(subMesh));
        FakeDraws().push_back("submesh " + std::to_string(subMesh) + " indices " + std::to_string(sub.indexCount));
    };
    return s;
}

// --- Draw order, scale factor and nesting ---------------------------------------------------------

TEST_F(CanvasTest, OverlayCanvasesDrawInSortingOrderAndKeepTheirAdditionOrderOnTies) {
    Canvas* a = MakeOverlayCanvas("a");
    Canvas* b = MakeOverlayCanvas("b");
    UI::CanvasManager& manager = UI::GetCanvasManager();
    EXPECT_EQ(manager.GetRenderOrder(a), 0);
    EXPECT_EQ(manager.GetRenderOrder(b), 1);
    // Raising b first puts it alone at order 1; when a follows they tie again. The tie goes to a,
    // which was added first, and not to the canvas that was changed last.
    b->SetSortingOrder(1);
    a->SetSortingOrder(1);
    EXPECT_EQ(manager.GetRenderOrder(a), 0);
    // Added later with a smaller order: drawn first.
    Morva::GameObject* cObject = MakeUI("c");
    Canvas* c = Add<Canvas>(cObject);
    EXPECT_EQ(c->GetRenderMode(), UI::kWorldSpace);
    // Mode and order are set while the canvas is out of the manager, so enabling it inserts it
    // with its final values. Order 0 is below the 1 of a and b, which puts c at index 0 and moves
    // a to 1.
    c->SetEnabled(false);
    c->SetRenderMode(UI::kScreenSpaceOverlay);
    c->SetSortingOrder(0);
    c->SetEnabled(true);
    EXPECT_EQ(manager.GetRenderOrder(c), 0);
    EXPECT_EQ(manager.GetRenderOrder(a), 1);
    // A canvas not in the manager answers the list's size.
    c->SetEnabled(false);
    // The size is one past the last index, so the answer cannot be taken for a real position.
    EXPECT_EQ(manager.GetRenderOrder(c), int(manager.GetCanvases().size()));
}

// A canvas below another one is listed by its root and not by the manager. It answers with the
// root's render mode and scale, and setting the scale on it changes the root. Overriding sorting
// changes only who lists it.
TEST_F(CanvasTest, NestedCanvasesShareTheRootsScaleAndLeaveTheManager) {
    Morva::GameObject* rootObject = nullptr;
    Canvas* root = MakeOverlayCanvas("root", &rootObject);
    Canvas* nested = Add<Canvas>(MakeUI("nested", rootObject));
    EXPECT_EQ(nested->GetParentCanvas(), root);
    EXPECT_EQ(UI::GetCanvasManager().GetCanvases().size(), 1u);
    // A new canvas is world space by itself; the overlay mode seen here is the root's.
    EXPECT_EQ(nested->GetRenderMode(), UI::kScreenSpaceOverlay);
    ASSERT_EQ(root->GetNestedCanvases().size(), 1u);
    nested->SetScaleFactor(2.0f);
    EXPECT_FLOAT_EQ(root->GetScaleFactor(), 2.0f);
    EXPECT_FLOAT_EQ(nested->GetScaleFactor(), 2.0f);
    // The setter has a floor of 0.0001, so zero never becomes the scale that the screen size is
    // divided by.
    root->SetScaleFactor(0.0f);
    EXPECT_FLOAT_EQ(root->GetScaleFactor(), 0.0001f);
    // NaN compares false with everything, so a plain comparison could let it through; the factor
    // has to stay at the floor.
    root->SetScaleFactor(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(root->GetScaleFactor(), 0.0001f);
    // The consistency check has a higher floor than the setter and lifts 0.0001 to 0.001.
    root->CheckConsistency();
    EXPECT_FLOAT_EQ(root->GetScaleFactor(), 0.001f);
    // Overriding sorting moves the nested canvas into the manager, keeping its parent.
    nested->SetOverrideSorting(true);
    EXPECT_EQ(UI::GetCanvasManager().GetCanvases().size(), 2u);
    EXPECT_TRUE(root->GetNestedCanvases().empty());
    EXPECT_EQ(nested->GetParentCanvas(), root);
}

TEST_F(CanvasTest, AnOverlayRootSpansTheScreenScaledByItsFactor) {
    Morva::GameObject* object = nullptr;
    Canvas* canvas = MakeOverlayCanvas("screen", &object);
    UI::RectTransform* rect = RectOf(object);
    // The size is in canvas units: 800 / 2 = 400 and 600 / 2 = 300, which the scale of 2 stretches
    // back over the whole screen. The position is in pixels and is not divided, so (400, 300) is
    // the screen's centre.
    canvas->SetScaleFactor(2.0f);
    EXPECT_EQ(rect->GetSizeDelta(), Vector2f(400, 300));
    EXPECT_EQ(rect->GetLocalScale(), Vector3f(2, 2, 2));
    EXPECT_EQ(rect->GetLocalPosition(), Vector3f(400, 300, 0));
    // At factor 2 the new surface gives 1024 / 2 = 512 by 768 / 2 = 384.
    ios::GetScreenManager().UpdateSurfaceSize(1024, 768, 3);
    UI::UpdateCanvasRectTransforms();
    EXPECT_EQ(rect->GetSizeDelta(), Vector2f(512, 384));
    // A world-space canvas is left alone.
    Morva::GameObject* worldObject = MakeUI("world");
    Add<Canvas>(worldObject);
    UI::UpdateCanvasRectTransforms();
    EXPECT_EQ(RectOf(worldObject)->GetSizeDelta(), Vector2f(100, 100));
}

// --- Element list and renderers -------------------------------------------------------------------

std::vector<int32_t> ElementKinds(Canvas& canvas) {
    std::vector<int32_t> kinds;
    // Placeholders are reported as 9, whatever kind they carry, to keep them apart from plain
    // elements (0), masks (1) and unmasks (2).
    for (const UI::CanvasDrawElement& e : canvas.GetDrawList().elements)
        kinds.push_back(e.placeholder != 0 ? 9 : e.kind);
    return kinds;
}

TEST_F(CanvasTest, MasksCloseAfterTheirSubtreeAndNestedCanvasesLeaveOnePlaceholder) {
    Morva::GameObject* rootObject = nullptr;
    Canvas* root = MakeOverlayCanvas("root", &rootObject);
    CanvasRenderer* outerMask = MakeQuad(rootObject, "outer", Rectf(0, 0, 100, 100), 900001);
    Morva::GameObject* outerObject = outerMask->GetGameObjectPtr();
    CanvasRenderer* innerMask = MakeQuad(outerObject, "inner", Rectf(0, 0, 50, 50), 900001);
    MakeQuad(innerMask->GetGameObjectPtr(), "deep", Rectf(0, 0, 10, 10), 900002);
    // The flags go on after the tree is built; the element list has to pick them up at the next
    // preparation.
    outerMask->SetIsMask(true);
    innerMask->SetIsMask(true);
    Morva::GameObject* nestedObject = MakeUI("nested", rootObject);
    Canvas* nested = Add<Canvas>(nestedObject);
    MakeQuad(nestedObject, "n1", Rectf(0, 0, 10, 10), 900003);
    MakeQuad(nestedObject, "n2", Rectf(0, 0, 10, 10), 900003);
    MakeQuad(rootObject, "after", Rectf(0, 0, 10, 10), 900004);
    // A renderer has no depth until its canvas has been prepared.
    EXPECT_EQ(outerMask->GetAbsoluteDepth(), -1);
    root->Prepare();
    nested->Prepare();
    // outer mask, inner mask, deep, inner unmask, outer unmask (the walk left both), placeholder, after.
    EXPECT_EQ(ElementKinds(*root), (std::vector<int32_t>{1, 1, 0, 2, 2, 9, 0}));
    const auto& elements = root->GetDrawList().elements;
    // An unmask element names its mask by position in the same list. The inner mask is element 1
    // and closes first; the outer one is element 0 and closes last.
    EXPECT_EQ(elements[3].maskIndex, 1);
    EXPECT_EQ(elements[4].maskIndex, 0);
    EXPECT_EQ(nested->GetDrawList().elements.size(), 2u);
    // Depths count across the tree (unmask elements too): the nested canvas's two renderers take
    // the placeholder's place.
    EXPECT_EQ(outerMask->GetAbsoluteDepth(), 0);
    auto depthOf = [](Morva::Transform* t) {
        return static_cast<CanvasRenderer*>(t->GetGameObjectPtr()->FindComponentOfExactClass(222))->GetAbsoluteDepth();
    };
    // Counting through: outer 0, inner 1, deep 2, the two unmasks 3 and 4, then the nested
    // renderers 5 and 6. That leaves 7 for the last quad, although it is element 6 in the root's
    // own list.
    EXPECT_EQ(depthOf(nestedObject->GetTransform()->GetChild(0)), 5);
    EXPECT_EQ(depthOf(nestedObject->GetTransform()->GetChild(1)), 6);
    EXPECT_EQ(depthOf(rootObject->GetTransform()->GetChild(2)), 7);
    // Batches: one of the placeholder among them.
    int32_t placeholders = 0;
    // Sums the flags over all batches: two renderers in the nested canvas still make a single
    // placeholder.
    for (const auto& entry : root->GetBatchedMeshes())
        for (uint8_t flag : entry.second.placeholderFlags) placeholders += flag;
    EXPECT_EQ(placeholders, 1);
}

TEST_F(CanvasTest, RendererChangesTravelAsDirtyBitsToTheNextPreparation) {
    Morva::GameObject* rootObject = nullptr;
    Canvas* canvas = MakeOverlayCanvas("root", &rootObject);
    CanvasRenderer* renderer = MakeQuad(rootObject, "quad", Rectf(0, 0, 10, 10), 900001);
    ASSERT_TRUE(canvas->Prepare());
    EXPECT_EQ(renderer->GetDirtyBits(), 0);
    // Kept to compare addresses: four new vertices for four old ones must be written into the same
    // array.
    const UI::UIVertex* array = renderer->GetVertices();
    // The same count reuses the array; colour is applied at the next preparation.
    std::vector<UI::UIVertex> quad = uitest::MakeQuads(1, 5.0f);
    renderer->SetVertices(quad.data(), 4);
    EXPECT_EQ(renderer->GetVertices(), array);
    const float red[4] = {1, 0, 0, 1};
    renderer->SetColor(red);
    // Index 1 is green. It keeps the white quad's 1 until Prepare copies the red colour in, and
    // then becomes 0.
    EXPECT_EQ(canvas->GetDrawList().elements[0].color[1], 1.0f);
    canvas->Prepare();
    EXPECT_EQ(canvas->GetDrawList().elements[0].color[1], 0.0f);
    // The new quad starts at x = 5, so the vertices travelled in the same preparation as the
    // colour.
    EXPECT_FLOAT_EQ(canvas->GetDrawList().elements[0].canvasRect.x, 5.0f);
    // An unchanged material and texture queue nothing.
    renderer->SetMaterial(900001, 0);
    EXPECT_EQ(renderer->GetDirtyBits(), 0);
    // A count whose bytes overflow is refused whole; the old vertices stay.
    EXPECT_FALSE(renderer->SetVertices(quad.data(), int64_t(1) << 62));
    EXPECT_FALSE(renderer->SetVertices(quad.data(), int64_t(std::numeric_limits<int32_t>::max()) + 1));
    EXPECT_EQ(renderer->GetVertexCount(), 4);
    EXPECT_EQ(uitest::CountLogs("vertex count"), 2);
    // Count 0 frees the array and the element is no longer drawn.
    renderer->SetVertices(nullptr, 0);
    EXPECT_EQ(renderer->GetVertices(), nullptr);
    // The only element has no vertices left, so there is nothing to batch and Prepare answers
    // false.
    EXPECT_FALSE(canvas->Prepare());
}

TEST_F(CanvasTest, ClearOnAnInactiveObjectStillTakesEffect) {
    Morva::GameObject* rootObject = nullptr;
    Canvas* canvas = MakeOverlayCanvas("root", &rootObject);
    CanvasRenderer* renderer = MakeQuad(rootObject, "quad", Rectf(0, 0, 10, 10), 900001);
    ASSERT_TRUE(canvas->Prepare());
    Morva::GameObject* quadObject = renderer->GetGameObjectPtr();
    // From here on the renderer's changes are held back: Prepare runs but leaves its dirty bits
    // set.
    quadObject->SetActive(false);
    const float blue[4] = {0, 0, 1, 1};
    renderer->SetColor(blue);
    canvas->Prepare();
    // A colour waits while the object is inactive ...
    EXPECT_NE(renderer->GetDirtyBits(), 0);
    EXPECT_EQ(canvas->GetDrawList().elements[0].color[0], 1.0f);
    // ... a clear does not.
    renderer->Clear();
    // The cleared element was the only one, so no batch is left even though its object is still
    // inactive.
    EXPECT_FALSE(canvas->Prepare());
    EXPECT_EQ(canvas->GetDrawList().elements[0].vertexCount, 0);
    EXPECT_EQ(canvas->GetDrawList().elements[0].color[2], 1.0f);
}

TEST_F(CanvasTest, NewVerticesOfAnInactiveRendererNeverLeaveItsElementOnTheFreedArray) {
    Morva::GameObject* rootObject = nullptr;
    Canvas* canvas = MakeOverlayCanvas("root", &rootObject);
    CanvasRenderer* sleeping = MakeQuad(rootObject, "sleeping", Rectf(0, 0, 10, 10), 900001);
    CanvasRenderer* awake = MakeQuad(rootObject, "awake", Rectf(50, 0, 10, 10), 900002);
    ASSERT_TRUE(canvas->Prepare());
    sleeping->GetGameObjectPtr()->SetActive(false);
    // A new count reallocates while the copy into the element waits for activation ...
    std::vector<UI::UIVertex> two = uitest::MakeQuads(2);
    // Eight vertices instead of four force a new array, so the old address must not stay in the
    // element.
    sleeping->SetVertices(two.data(), 8);
    // ... and a change elsewhere rebuilds the batches, reading every element's vertices.
    const float half[4] = {1, 1, 1, 0.5f};
    // The active renderer is what makes Prepare rebuild, and the rebuild also reads the sleeping
    // element.
    awake->SetColor(half);
    canvas->Prepare();
    const UI::CanvasDrawElement& element = canvas->GetDrawList().elements[0];
    // The element follows the renderer's array and count even though its other changes are still
    // waiting.
    EXPECT_EQ(element.vertices, sleeping->GetVertices());
    EXPECT_EQ(element.vertexCount, 8);
    sleeping->SetVertices(nullptr, 0);
    // Checked before any preparation: freeing the array has to empty the element's pointer at
    // once.
    EXPECT_EQ(canvas->GetDrawList().elements[0].vertices, nullptr);
    // Has no expectation of its own; it has to get through a list with a null vertex pointer.
    canvas->Prepare();
}

TEST_F(CanvasTest, DestroyingRenderersAndCanvasesLeavesNothingBehind) {
    Morva::GameObject* rootObject = nullptr;
    Canvas* canvas = MakeOverlayCanvas("root", &rootObject);
    CanvasRenderer* renderer = MakeQuad(rootObject, "quad", Rectf(0, 0, 10, 10), 900001);
    canvas->Prepare();
    // Queues a change so that the renderer is waiting in the manager when it is destroyed. The
    // count of 0 below shows that its destruction took it out again. The temporary array lives
    // until the end of the statement, long enough for the call.
    renderer->SetColor(std::array<float, 4>{0.5f, 0.5f, 0.5f, 1}.data());
    DestroyObjectImmediate(renderer->GetGameObjectPtr(), true);
    EXPECT_EQ(UI::GetCanvasManager().CountDirtyRenderers(canvas), 0u);
    EXPECT_FALSE(canvas->Prepare());
    // A renderer whose canvas is destroyed before it reads as having none.
    CanvasRenderer* orphan = MakeQuad(rootObject, "orphan", Rectf(0, 0, 10, 10), 900001);
    // Destroys only the canvas component; its game object and the orphan's stay.
    DestroyObjectImmediate(canvas, true);
    EXPECT_EQ(orphan->GetCanvas(), nullptr);
    // A change must not reach for the destroyed canvas.
    orphan->SetColor(std::array<float, 4>{1, 1, 1, 0.5f}.data());
    EXPECT_TRUE(UI::GetCanvasManager().GetCanvases().empty());
}

// --- Stencil copies -------------------------------------------------------------------------------

TEST_F(CanvasTest, MasksGetStencilWritingAndRestoringCopies) {
    // Each nesting level takes the lowest stencil bit not yet used. At stencil 0 that is 1: the
    // mask refers to 1, writes bit 1 and reads through 0. At stencil 1 it is 2: the mask refers to
    // 1 + 2 = 3, writes only bit 2 and reads through the parent's 1. The unmask has the same
    // reference and write mask but reads through all bits, 1 and then 3. Its colour mask of 0
    // keeps it from painting anything.
    struct Case {
        float stencil;
        float mask[4];    // _Stencil, _StencilWriteMask, _StencilReadMask, _StencilOp
        float unmask[5];  // _Stencil, _StencilWriteMask, _StencilReadMask, _StencilOp, _ColorMask
    } cases[] = {
        {0, {1, 1, 0, 2}, {1, 1, 1, 1, 0}},
        {1, {3, 2, 1, 2}, {3, 2, 3, 1, 0}},
    };
    // Static, so the pointer handed over stays valid after the test body ends, until TearDown
    // clears it.
    static UI::CanvasMaterialServices services = MakeFakeMaterialServices();
    UI::SetCanvasMaterialServices(&services);
    Morva::GameObject* rootObject = nullptr;
    MakeOverlayCanvas("root", &rootObject);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stencil);
        int32_t material = ++s_NextFakeMaterial;
        // All four stencil names are filled in because hasProperty looks for the name and not for
        // a value.
        FakeMaterials()[material].floats = {
            {"_Stencil", c.stencil}, {"_StencilOp", 0}, {"_StencilReadMask", 255}, {"_StencilWriteMask", 255}};
        CanvasRenderer* renderer = MakeQuad(rootObject, "mask", Rectf(0, 0, 10, 10), material);
        renderer->SetIsMask(true);
        // The lookups below use this id, so a missing copy has to stop the test here.
        ASSERT_NE(renderer->GetMaskMaterial(), 0);
        auto& mask = FakeMaterials()[renderer->GetMaskMaterial()].floats;
        EXPECT_EQ(mask["_Stencil"], c.mask[0]);
        EXPECT_EQ(mask["_StencilWriteMask"], c.mask[1]);
        EXPECT_EQ(mask["_StencilReadMask"], c.mask[2]);
        EXPECT_EQ(mask["_StencilOp"], c.mask[3]);
        auto& unmask = FakeMaterials()[renderer->GetUnmaskMaterial()].floats;
        EXPECT_EQ(unmask["_Stencil"], c.unmask[0]);
        EXPECT_EQ(unmask["_StencilWriteMask"], c.unmask[1]);
        EXPECT_EQ(unmask["_StencilReadMask"], c.unmask[2]);
        EXPECT_EQ(unmask["_StencilOp"], c.unmask[3]);
        EXPECT_EQ(unmask["_ColorMask"], c.unmask[4]);
        // No longer a mask: both copies are gone.
        int32_t maskCopy = renderer->GetMaskMaterial();
        renderer->SetIsMask(false);
        EXPECT_EQ(renderer->GetMaskMaterial(), 0);
        EXPECT_EQ(FakeMaterials().count(maskCopy), 0u);
    }
    // Without a material table nothing is made.
    UI::SetCanvasMaterialServices(nullptr);
    CanvasRenderer* renderer = MakeQuad(rootObject, "plain", Rectf(0, 0, 10, 10), 900001);
    renderer->SetIsMask(true);
    EXPECT_EQ(renderer->GetMaskMaterial(), 0);
}

// --- Drawing --------------------------------------------------------------------------------------

class ScopedRecordingDevice {
  public:
    // Members are built before the constructor body and destroyed after the destructor body. The
    // device is therefore complete when it is installed, and the earlier one is back before it
    // goes away.
    ScopedRecordingDevice() : m_Previous(GetUncheckedGfxDevice()) { SetGfxDevice(&m_Device); }
    ~ScopedRecordingDevice() { SetGfxDevice(m_Previous); }
    testsupport::RecordingGfxDevice& Device() { return m_Device; }

  private:
    GfxDevice* m_Previous;
    testsupport::RecordingGfxDevice m_Device;
};

TEST_F(CanvasTest, OverlayCanvasesDrawAfterTheCamerasThroughTheDevice) {
    static UI::CanvasMaterialServices services = MakeFakeMaterialServices();
    UI::SetCanvasMaterialServices(&services);
    // The first call makes the material from the fake's one known shader; the second must give the
    // same id and not make another.
    int32_t material = UI::GetDefaultCanvasMaterial();
    ASSERT_NE(material, 0);
    EXPECT_EQ(UI::GetDefaultCanvasMaterial(), material);
    EXPECT_EQ(UI::GetDefaultCanvasTextMaterial(), 0);  // its shader is missing here
    int32_t other = ++s_NextFakeMaterial;
    FakeMaterials()[other] = FakeMaterial();

    Morva::GameObject* backObject = nullptr;
    Canvas* back = MakeOverlayCanvas("back", &backObject);
    MakeQuad(backObject, "a", Rectf(0, 0, 10, 10), material);
    // A different material keeps b out of a's batch, so the back canvas draws two submeshes.
    MakeQuad(backObject, "b", Rectf(5, 5, 10, 10), other);
    Morva::GameObject* frontObject = nullptr;
    Canvas* front = MakeOverlayCanvas("front", &frontObject);
    // Puts it after the back canvas, so its submesh 0 is the last of the three draws.
    front->SetSortingOrder(1);
    MakeQuad(frontObject, "c", Rectf(0, 0, 10, 10), material);
    // A stored mode outside 0-2 is kept and never drawn.
    Morva::GameObject* oddObject = nullptr;
    Canvas* odd = MakeOverlayCanvas("odd", &oddObject);
    MakeQuad(oddObject, "d", Rectf(0, 0, 10, 10), material);
    // The quad on this canvas would be a fourth draw if the mode were treated as overlay.
    odd->SetRenderMode(7);
    EXPECT_EQ(odd->GetRenderMode(), 7);

    ScopedRecordingDevice recording;
    FakeDraws().clear();
    UI::DrawOverlayCanvases();
    // One viewport for the whole pass, the full 800 by 600 screen, and not one per canvas.
    EXPECT_EQ(recording.Device().CallTexts("SetViewport"), std::vector<std::string>{"SetViewport(0, 0, 800, 600)"});
    EXPECT_EQ(FakeDraws(),
              (std::vector<std::string>{"submesh 0 indices 6", "submesh 1 indices 6", "submesh 0 indices 6"}));
    EXPECT_EQ(recording.Device().CallTexts("SetProjectionMatrix").size(), 3u);
    EXPECT_EQ(recording.Device().CallTexts("SetSRGBWrite"),
              (std::vector<std::string>{"SetSRGBWrite(false)", "SetSRGBWrite(false)", "SetSRGBWrite(false)",
                                        "SetSRGBWrite(false)"}));
    // Canvas units map to pixels: the projection takes the canvas centre to the screen centre.
    Vector3f centre;
    // The matrix is read after drawing. The canvas's origin is its centre, so it has to come out
    // at 0, 0 in the range from -1 to 1.
    back->overlayProjection.PerspectiveMultiplyPoint3(Vector3f(0, 0, 0), centre);
    EXPECT_NEAR(centre.x, 0.0f, 1e-6f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-6f);
    // A pass with another light mode draws nothing.
    FakeMaterials()[material].alwaysPass = false;
    FakeMaterials()[other].alwaysPass = false;
    FakeDraws().clear();
    UI::DrawOverlayCanvases();
    EXPECT_TRUE(FakeDraws().empty());
}

// The fixture leaves no material table installed, so the canvas is drawn without one. Neither a
// submesh nor material properties may reach the device.
TEST_F(CanvasTest, DrawingWithoutAMaterialTableDrawsNothing) {
    Morva::GameObject* object = nullptr;
    MakeOverlayCanvas("canvas", &object);
    MakeQuad(object, "a", Rectf(0, 0, 10, 10), 900001);
    ScopedRecordingDevice recording;
    FakeDraws().clear();
    UI::DrawOverlayCanvases();
    EXPECT_TRUE(FakeDraws().empty());
    EXPECT_TRUE(recording.Device().CallTexts("SetMaterialProperties").empty());
}

// --- Camera canvases --------------------------------------------------------------------------------

std::vector<UI::CanvasBatchSubmission>& Submissions() {
    // Holds copies of what was submitted. It lasts across tests, so each test clears it before
    // submitting.
    static std::vector<UI::CanvasBatchSubmission> submissions;
    return submissions;
}
// Read by the fake isActiveAndEnabled for every camera. A test that turns it off must turn it on
// again, since TearDown does not.
bool s_FakeCameraEnabled = true;

UI::CanvasCameraServices MakeFakeCameraServices() {
    UI::CanvasCameraServices s;
    // A game object's transform stands for its camera.
    s.resolveCamera = [](int32_t id) { return FindObjectFromInstanceID(id); };
    s.isActiveAndEnabled = [](Morva::Object*) { return s_FakeCameraEnabled; };
    s.pixelViewport = [](Morva::Object*) { return Rectf(0, 0, 400, 200); };
    s.isOrthographic = [](Morva::Object*) { return true; };
    s.orthographicSize = [](Morva::Object*) { return 5.0f; };
    s.fieldOfView = [](Morva::Object*) { return 60.0f; };
    s.submitBatch = [](const UI::CanvasBatchSubmission& b) { Submissions().push_back(b); };
    return s;
}

TEST_F(CanvasTest, CameraCanvasesArePlacedBeforeTheirCameraAndSkippedWhenItIsDisabled) {
    static UI::CanvasCameraServices services = MakeFakeCameraServices();
    UI::SetCanvasCameraServices(&services);
    Morva::GameObject* cameraObject = MakeUI("camera");
    // The camera is not rotated, so it looks along z and the plane distance of 10 puts the canvas
    // at 3 + 10 = 13.
    cameraObject->GetTransform()->SetPosition(Vector3f(1, 2, 3));
    Morva::GameObject* canvasObject = nullptr;
    Canvas* canvas = MakeOverlayCanvas("canvas", &canvasObject);
    canvas->SetPlaneDistance(10.0f);
    // The camera comes before the mode: without one, a camera-space canvas answers as an overlay
    // canvas, as the end of this test shows.
    canvas->SetCameraInstanceID(cameraObject->GetTransform()->GetInstanceID());
    canvas->SetRenderMode(UI::kScreenSpaceCamera);
    canvas->SetSortingOrder(3);
    ASSERT_EQ(canvas->GetRenderMode(), UI::kScreenSpaceCamera);
    MakeQuad(canvasObject, "a", Rectf(0, 0, 10, 10), 900001);
    MakeQuad(canvasObject, "b", Rectf(50, 0, 10, 10), 900002);
    // Orthographic size 5 over 200 pixels: 0.05 units per pixel, in front at the plane distance.
    UI::RectTransform* rect = RectOf(canvasObject);
    EXPECT_EQ(rect->GetSizeDelta(), Vector2f(400, 200));
    // An orthographic size of 5 is half the height: 2 * 5 = 10 units over 200 pixels is 0.05.
    EXPECT_FLOAT_EQ(rect->GetLocalScale().x, 0.05f);
    EXPECT_EQ(rect->GetPosition(), Vector3f(1, 2, 13));

    Submissions().clear();
    s_FakeCameraEnabled = true;
    UI::SubmitCameraCanvases();
    ASSERT_EQ(Submissions().size(), 2u);
    // The two materials make two batches, and their order counts on from 1.
    EXPECT_EQ(Submissions()[0].order, 1);
    EXPECT_EQ(Submissions()[1].order, 2);
    // The canvas's sorting order 3 fills the upper half of the key, 3 * 65536 = 196608, and the
    // lower half is zero.
    EXPECT_EQ(Submissions()[1].sortingKey, 3u << 16);
    EXPECT_EQ(Submissions()[0].camera, cameraObject->GetTransform());
    s_FakeCameraEnabled = false;
    Submissions().clear();
    UI::SubmitCameraCanvases();
    EXPECT_TRUE(Submissions().empty());
    // An on-demand render of the disabled camera still draws its canvases.
    UI::SubmitCanvasesForCamera(cameraObject->GetTransform());
    EXPECT_EQ(Submissions().size(), 2u);
    // Without a camera the canvas is an overlay canvas.
    canvas->SetCameraInstanceID(0);
    EXPECT_EQ(canvas->GetRenderMode(), UI::kScreenSpaceOverlay);
    // Sets the shared flag back for the tests that follow.
    s_FakeCameraEnabled = true;
}

// The camera is a child of the canvas here. Placing the canvas in front of it would carry the
// camera along, and each update would push both further away, so the canvas must stay where it was
// put.
TEST_F(CanvasTest, ACameraCanvasAboveItsOwnCameraIsNeverMoved) {
    static UI::CanvasCameraServices services = MakeFakeCameraServices();
    UI::SetCanvasCameraServices(&services);
    Morva::GameObject* canvasObject = MakeUI("canvas");
    Canvas* canvas = Add<Canvas>(canvasObject);
    canvasObject->GetTransform()->SetPosition(Vector3f(7, 8, 9));
    Morva::GameObject* cameraObject = MakeUI("camera", canvasObject);
    canvas->SetCameraInstanceID(cameraObject->GetTransform()->GetInstanceID());
    canvas->SetRenderMode(UI::kScreenSpaceCamera);
    ASSERT_EQ(canvas->GetRenderMode(), UI::kScreenSpaceCamera);
    UI::UpdateCameraCanvasPlacement();
    EXPECT_EQ(canvasObject->GetTransform()->GetPosition(), Vector3f(7, 8, 9));
}

TEST_F(CanvasTest, AMovedCanvasRefreshesMatricesWithoutRebuildingItsBatches) {
    Morva::GameObject* object = MakeUI("world");
    Canvas* canvas = Add<Canvas>(object);
    CanvasRenderer* renderer = MakeQuad(object, "a", Rectf(0, 0, 10, 10), 900001);
    ASSERT_TRUE(canvas->Prepare());
    // Counts how often the batch was filled; the test compares it instead of looking at the mesh.
    const int32_t fills = canvas->GetBatchedMeshes()[0].fillCount;
    object->GetTransform()->SetPosition(Vector3f(100, 0, 0));
    // The check is exact: the move may set these two bits and no other, because a further one
    // could ask for a rebuild.
    EXPECT_EQ(renderer->GetDirtyBits(), UI::kDirtyMatrix | UI::kDirtyCanvasRect);
    canvas->Prepare();
    EXPECT_EQ(canvas->GetBatchedMeshes()[0].fillCount, fills);
    // The element stays in canvas space.
    EXPECT_FLOAT_EQ(canvas->GetDrawList().elements[0].canvasRect.x, 0.0f);
    // A change of the renderer itself does rebuild.
    renderer->SetColor(std::array<float, 4>{1, 0, 0, 1}.data());
    canvas->Prepare();
    // Exactly one more fill: the move before it has not left a rebuild waiting.
    EXPECT_EQ(canvas->GetBatchedMeshes()[0].fillCount, fills + 1);
}

// The root has no renderer of its own, only the placeholder of the nested canvas. Stopping at a
// root without batches would lose the nested quad, which is the single draw expected here.
TEST_F(CanvasTest, AnOverlayCanvasWithoutBatchesDrawsItsNestedCanvases) {
    static UI::CanvasMaterialServices services = MakeFakeMaterialServices();
    UI::SetCanvasMaterialServices(&services);
    int32_t material = ++s_NextFakeMaterial;
    FakeMaterials()[material] = FakeMaterial();
    Morva::GameObject* rootObject = nullptr;
    MakeOverlayCanvas("root", &rootObject);
    Morva::GameObject* nestedObject = MakeUI("nested", rootObject);
    Add<Canvas>(nestedObject);
    MakeQuad(nestedObject, "a", Rectf(0, 0, 10, 10), material);
    ScopedRecordingDevice recording;
    FakeDraws().clear();
    UI::DrawOverlayCanvases();
    EXPECT_EQ(FakeDraws(), std::vector<std::string>{"submesh 0 indices 6"});
}

TEST_F(CanvasTest, WorldCanvasesGoToEveryCamera) {
    static UI::CanvasCameraServices services = MakeFakeCameraServices();
    UI::SetCanvasCameraServices(&services);
    Morva::GameObject* object = MakeUI("world");
    Add<Canvas>(object);
    MakeQuad(object, "a", Rectf(0, 0, 10, 10), 900001);
    Submissions().clear();
    UI::SubmitWorldCanvases();
    ASSERT_EQ(Submissions().size(), 1u);
    // A null camera in a submission stands for every camera; the engine's table puts such batches
    // in the scene's list.
    EXPECT_EQ(Submissions()[0].camera, nullptr);
    // The extent is half the size: 10 / 2 = 5.
    EXPECT_FLOAT_EQ(Submissions()[0].bounds.GetExtent().x, 5.0f);
}

}  // namespace
