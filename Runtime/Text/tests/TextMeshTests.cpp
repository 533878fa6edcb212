// The text mesh component: rebuilds only on real changes, places the block by anchor and alignment
// around the local origin at the font's pixel scale times the character size, hands its own mesh to
// the mesh renderer (also one added later) and follows font changes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Text/tests/TextTestSupport.h"

namespace textmeshtest {
namespace {

// The shared static font at pixel scale 0.5: 10-pixel advances, 10 x 14 glyphs, 20-pixel lines.
struct TextMeshStaticFont : TestStaticFont {
    TextMeshStaticFont() : TestStaticFont(0.5f) {}
};

std::vector<Vector3f> MeshPositions(Morva::Mesh& mesh) {
    std::vector<Vector3f> out;
    StrideIterator<Vector3f> it = mesh.GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    for (uint32_t i = 0; i < mesh.GetVertexCount(); ++i, ++it) out.push_back(*it);
    return out;
}

class TextMeshTest : public ::testing::Test {
  protected:
    void SetUp() override { ClearTextMeshGeneratorCache(); }
    void TearDown() override {
        for (Morva::GameObject* go : made) DestroyObjectImmediate(go);
        ClearTextMeshGeneratorCache();
    }
    TextMesh* Make(const char* text, bool withRenderer = true) {
        Morva::GameObject* go = withRenderer ? CreateGameObject("T", "Transform", "MeshRenderer", nullptr)
                                             : CreateGameObject("T", "Transform", nullptr);
        made.push_back(go);
        std::string error;
        auto* mesh = static_cast<TextMesh*>(AddComponentByClassID(*go, TextMesh::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(mesh, nullptr) << error;
        mesh->Reset();
        mesh->SetFont(font.font);
        mesh->SetText(text);
        return mesh;
    }
    Morva::MeshRenderer* RendererOf(TextMesh* mesh) {
        return static_cast<Morva::MeshRenderer*>(static_cast<Morva::Renderer*>(
            static_cast<Morva::Component*>(mesh->GetGameObjectPtr()->FindComponentOfExactClass(23))));
    }

    TextMeshStaticFont font;
    std::vector<Morva::GameObject*> made;
};

TEST_F(TextMeshTest, SettersRebuildOnlyOnRealChanges) {
    TextMesh* mesh = Make("AB");
    const int base = mesh->GetRebuildCount();
    mesh->SetText("AB");
    mesh->SetFont(font.font);
    mesh->SetCharacterSize(1);
    mesh->SetAnchor(0);
    mesh->SetAnchor(0x10000);  // differs only above bit 15
    EXPECT_EQ(mesh->GetRebuildCount(), base);
    mesh->SetText("ABC");
    mesh->SetAnchor(4);
    mesh->SetCharacterSize(2);
    EXPECT_EQ(mesh->GetRebuildCount(), base + 3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    mesh->SetCharacterSize(nan);
    mesh->SetCharacterSize(nan);
    EXPECT_EQ(mesh->GetRebuildCount(), base + 5) << "NaN never compares equal";
    // The mesh object stays the same for the component's life.
    Morva::Mesh* first = mesh->GetMesh();
    mesh->SetText("other");
    EXPECT_EQ(mesh->GetMesh(), first);
    EXPECT_EQ(RendererOf(mesh)->GetSharedMeshReference().GetInstanceID(), first->GetInstanceID());
}

TEST_F(TextMeshTest, PlacementByAnchorAlignmentSizeAndOffset) {
    TextMesh* mesh = Make("AB");
    const std::vector<Vector3f> upperLeft = MeshPositions(*mesh->GetMesh());
    ASSERT_GE(upperLeft.size(), 8u);
    // One font pixel is 0.5 units: the block (20 x 20 pixels) hangs below the origin, left edge on it.
    float minX = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const Vector3f& p : upperLeft) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
        EXPECT_FLOAT_EQ(p.z, 0);
    }
    EXPECT_FLOAT_EQ(minX, 0);
    EXPECT_FLOAT_EQ(maxX, 10);
    EXPECT_LE(maxY, 0.0f);

    // Middle centre with centred lines: the block's centre moves to the origin.
    mesh->SetAlignment(1);
    mesh->SetAnchor(4);
    const std::vector<Vector3f> centred = MeshPositions(*mesh->GetMesh());
    ASSERT_EQ(centred.size(), upperLeft.size());
    for (size_t i = 0; i < centred.size(); ++i) {
        EXPECT_NEAR(centred[i].x, upperLeft[i].x - 5, 1e-4f);
        EXPECT_NEAR(centred[i].y, upperLeft[i].y + 5, 1e-4f);
    }
    // An anchor above 8 places the upper-left corner at the origin.
    mesh->SetAlignment(0);
    mesh->SetAnchor(12);
    const std::vector<Vector3f> other = MeshPositions(*mesh->GetMesh());
    for (size_t i = 0; i < other.size(); ++i) EXPECT_NEAR(other[i].x, upperLeft[i].x, 1e-5f);

    // A negative size mirrors through the origin; the Z offset moves vertices and bounds by itself.
    mesh->SetAnchor(0);
    mesh->SetOffsetZ(3);
    mesh->SetCharacterSize(-1);
    const std::vector<Vector3f> mirrored = MeshPositions(*mesh->GetMesh());
    for (size_t i = 0; i < mirrored.size(); ++i) {
        EXPECT_NEAR(mirrored[i].x, -upperLeft[i].x, 1e-5f);
        EXPECT_NEAR(mirrored[i].y, -upperLeft[i].y, 1e-5f);
        EXPECT_FLOAT_EQ(mirrored[i].z, 3);
    }
    EXPECT_FLOAT_EQ(mesh->GetMesh()->GetBounds().GetCenter().z, 3);
}

TEST_F(TextMeshTest, MeshReachesARendererAddedLaterAndEmptyTextStillAssigns) {
    TextMesh* mesh = Make("", false);
    const AABB& bounds = mesh->GetMesh()->GetBounds();
    EXPECT_EQ(bounds.GetExtent().x, 0) << "an empty text gives a block without width";
    AddComponentsByName(*mesh->GetGameObjectPtr(), "MeshRenderer", nullptr);
    Morva::MeshRenderer* renderer = RendererOf(mesh);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetSharedMeshReference().GetInstanceID(), mesh->GetMesh()->GetInstanceID());
}

TEST_F(TextMeshTest, EqualMeshesShareAGeneratorAndFontChangesRefreshAll) {
    TextMesh* a = Make("Same");
    const size_t generators = GetTextMeshGeneratorCount();
    TextMesh* b = Make("Same");
    EXPECT_EQ(GetTextMeshGeneratorCount(), generators) << "equal parameters reuse the cached layout";
    EXPECT_NE(a->GetMesh(), b->GetMesh());
    const int beforeA = a->GetRebuildCount(), beforeB = b->GetRebuildCount();
    RefreshAllTextMeshes();
    EXPECT_EQ(a->GetRebuildCount(), beforeA + 1);
    EXPECT_EQ(b->GetRebuildCount(), beforeB + 1);
    // Without any font the previous mesh stays.
    const uint32_t vertices = a->GetMesh()->GetVertexCount();
    const int rebuilds = a->GetRebuildCount();
    a->SetFont(nullptr);
    EXPECT_EQ(a->GetRebuildCount(), rebuilds);
    EXPECT_EQ(a->GetMesh()->GetVertexCount(), vertices);
}

}  // namespace
}  // namespace textmeshtest
