// The overlap sort, batches, the cut into meshes and the mesh fill, over hand-made element lists.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/tests/UITestWorld.h"

using UI::CanvasDrawElement;

namespace {

// One row of a sort case. Material 0 means the element has none, which drops it from the sorted
// output unless it is a placeholder, as the cases with N and P show.
struct ElementSpec {
    char name;
    int32_t material;
    Rectf rect;
    bool placeholder = false;
};

// Elements over the given rects with their own index as mask index, one quad each.
class ElementList {
  public:
    // Every drawn element points at the same single quad, because in these cases only the rect,
    // the material and the placeholder flag differ. The pointers lead into m_Quad, so the list
    // must outlive any sorting or batching of its elements.
    explicit ElementList(const std::vector<ElementSpec>& specs) : m_Quad(uitest::MakeQuads(1)) {
        for (size_t i = 0; i < specs.size(); ++i) {
            CanvasDrawElement e;
            e.material = specs[i].material;
            // The mask index doubles as an identity tag: it is unique per element and still there
            // after the sort, which lets Order translate sorted elements back into names.
            e.maskIndex = int32_t(i);
            e.canvasRect = specs[i].rect;
            e.placeholder = specs[i].placeholder ? 1 : 0;
            // A placeholder keeps a null vertex pointer or whatever default the element has, since
            // it stands for a position in the order and brings no geometry here.
            if (!specs[i].placeholder) {
                e.vertices = m_Quad.data();
                e.vertexCount = 4;
            }
            m_Elements.push_back(e);
            m_Names.push_back(specs[i].name);
        }
    }
    // The sorted order as names, and the batch sizes.
    std::string Order(std::vector<int>* batchSizes = nullptr) const {
        // The output is sized for the full input, although the sort may keep fewer elements. Only
        // the first kept entries are meaningful, so both the name lookup and the batch build stop
        // there.
        std::vector<CanvasDrawElement> out(m_Elements.size());
        int32_t kept = UI::SortElements(m_Elements.data(), int32_t(m_Elements.size()), out.data());
        std::string order;
        for (int32_t i = 0; i < kept; ++i)
            for (size_t j = 0; j < m_Elements.size(); ++j)
                if (out[size_t(i)].maskIndex == m_Elements[j].maskIndex) order += m_Names[j];
        // Sizes are appended to the caller's vector without clearing it, so each call needs an
        // empty one.
        if (batchSizes != nullptr) {
            DynamicArray<UI::CanvasBatch> batches;
            UI::BuildBatches(out.data(), kept, batches);
            for (const UI::CanvasBatch& b : batches) batchSizes->push_back(b.elementCount);
        }
        return order;
    }
    std::vector<CanvasDrawElement> m_Elements;

  private:
    std::vector<UI::UIVertex> m_Quad;
    std::vector<char> m_Names;
};

// Each case gives elements in hierarchy order, the expected order after the sort and the size of
// each batch. In the first, A spans 0 to 10, T 5 to 15 and B 100 to 110: B has A's material and
// crosses nothing, so it moves ahead of T and the batches are 2 and 1. In the second, B starts at
// 12, inside T, and moving it would draw it under T, so three batches remain.
TEST(CanvasBatchingTest, TheOverlapSortReordersOnlyWhatNothingCovers) {
    const int32_t image = 11, text = 22;
    struct Case {
        const char* what;
        std::vector<ElementSpec> specs;
        const char* order;
        std::vector<int> batches;
    } cases[] = {
        {"B overlaps nothing: it joins A's batch",
         {{'A', image, {0, 0, 10, 10}}, {'T', text, {5, 5, 10, 10}}, {'B', image, {100, 100, 10, 10}}},
         "ABT",
         {2, 1}},
        {"B overlaps T: the order stays",
         {{'A', image, {0, 0, 10, 10}}, {'T', text, {5, 5, 10, 10}}, {'B', image, {12, 12, 10, 10}}},
         "ATB",
         {1, 1, 1}},
        {"side by side, no overlaps: hierarchy order",
         {{'A', image, {0, 0, 10, 10}}, {'T', text, {20, 0, 10, 10}}, {'B', image, {40, 0, 10, 10}}},
         "ATB",
         {1, 1, 1}},
        {"two overlapping images with one material share a batch",
         {{'A', image, {0, 0, 10, 10}}, {'B', image, {5, 5, 10, 10}}},
         "AB",
         {2}},
        {"touching edges overlap",
         {{'A', image, {0, 0, 10, 10}}, {'T', text, {10, 0, 10, 10}}, {'B', image, {20, 0, 10, 10}}},
         "ATB",
         {1, 1, 1}},
        {"an element without material is left out",
         {{'A', image, {0, 0, 10, 10}}, {'N', 0, {0, 0, 10, 10}}, {'B', image, {5, 5, 10, 10}}},
         "AB",
         {2}},
        {"a placeholder is a batch of its own; what covers it stays after it",
         {{'A', image, {0, 0, 10, 10}}, {'P', 0, {0, 0, 1000, 1000}, true}, {'B', image, {500, 500, 10, 10}}},
         "APB",
         {1, 1, 1}},
        {"what does not cover the placeholder may move before it",
         {{'A', image, {0, 0, 10, 10}}, {'P', 0, {0, 0, 1, 1}, true}, {'B', image, {500, 500, 10, 10}}},
         "ABP",
         {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh list and a fresh size vector per case keep results from leaking between rows;
        // the trace names the row that failed.
        ElementList list(c.specs);
        std::vector<int> batches;
        EXPECT_EQ(list.Order(&batches), c.order);
        EXPECT_EQ(batches, c.batches);
    }
}

TEST(CanvasBatchingTest, MixedGroupsHoldAtMostEightMembers) {
    // Nine alternating, non-overlapping elements keep their order; the ninth opens a new group.
    std::vector<ElementSpec> specs;
    // Rects are 10 wide at steps of 20, leaving gaps of 10, and the materials alternate between 1
    // and 2, so no two neighbours could share a batch.
    for (int i = 0; i < 9; ++i) specs.push_back({char('a' + i), i % 2 == 0 ? 1 : 2, {float(i) * 20, 0, 10, 10}});
    EXPECT_EQ(ElementList(specs).Order(), "abcdefghi");
    // A long run of one material is one batch.
    std::vector<ElementSpec> run;
    // At steps of 5 each 10-wide rect overlaps its neighbour. With a single material that does not
    // matter, and all 20 land in one batch, well past the eight of a mixed group.
    for (int i = 0; i < 20; ++i) run.push_back({char('a' + i), 7, {float(i) * 5, 0, 10, 10}});
    std::vector<int> batches;
    ElementList(run).Order(&batches);
    EXPECT_EQ(batches, std::vector<int>{20});
}

TEST(CanvasBatchingTest, TheSpatialIndexGivesThePlainScansOrder) {
    // Random lists: clusters of overlapping rectangles, three materials and none, placeholders,
    // mask indices pointing back, a few rectangles that are not numbers or infinite.
    uint32_t seed = 12345;
    // A fixed seed makes the sequence repeat on every run, so a reported trial number can be
    // reproduced. Unsigned overflow wraps by definition, and the shift discards the low bits,
    // which repeat quickly in this kind of generator. The range must not be zero.
    auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    std::vector<UI::UIVertex> quad = uitest::MakeQuads(1);
    for (int trial = 0; trial < 300; ++trial) {
        const int count = 1 + int(next(400));
        std::vector<CanvasDrawElement> elements(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            CanvasDrawElement& e = elements[size_t(i)];
            e.material = int32_t(next(4));
            e.texture = int32_t(next(2));
            // About one element in eight takes a mask index from 0 to i, itself or an earlier
            // element; the others refer to themselves.
            e.maskIndex = next(8) == 0 ? int32_t(next(uint32_t(i + 1))) : i;
            e.vertices = quad.data();
            e.vertexCount = 4;
            // Every third trial squeezes the origins into 50 units while sides reach 199, so
            // nearly everything overlaps; the other trials spread over 2000 units and leave many
            // elements apart.
            const float span = trial % 3 == 0 ? 50.0f : 2000.0f;
            e.canvasRect =
                Rectf(float(next(uint32_t(span))), float(next(uint32_t(span))), float(next(200)), float(next(200)));
            if (next(40) == 0) {
                e.placeholder = 1;
                e.material = 0;
            }
            // Comparisons with NaN are false and an infinite width has no last grid position, so
            // these rects check that the index agrees with the plain scan even where ordinary
            // range arithmetic breaks down.
            if (next(150) == 0) e.canvasRect.x = std::numeric_limits<float>::quiet_NaN();
            if (next(150) == 0) e.canvasRect.width = std::numeric_limits<float>::infinity();
        }
        std::vector<CanvasDrawElement> plain(static_cast<size_t>(count)), indexed(static_cast<size_t>(count));
        int32_t keptPlain = UI::SortElementsWithIndex(elements.data(), count, plain.data(), false);
        int32_t keptIndexed = UI::SortElementsWithIndex(elements.data(), count, indexed.data(), true);
        // Equal counts come first, because the loop below reads both outputs up to this one's
        // length.
        ASSERT_EQ(keptPlain, keptIndexed) << "trial " << trial;
        // Comparing bytes covers all fields at once, and it lets a copied NaN match itself, which
        // a float comparison would not.
        for (int32_t i = 0; i < keptPlain; ++i)
            ASSERT_EQ(std::memcmp(&plain[size_t(i)], &indexed[size_t(i)], sizeof(CanvasDrawElement)), 0)
                << "trial " << trial << " position " << i;
    }
}

// A batch list of given vertex sums, one element per batch with its own material.
struct BatchFixture {
    // The elements point into quads, so the vertex pointers are taken only once that vector is
    // complete, and the fixture must outlive the build. Distinct materials from 100 upwards keep
    // neighbours from merging, and rects 1000 apart never overlap.
    explicit BatchFixture(const std::vector<int>& quadCounts) {
        for (size_t i = 0; i < quadCounts.size(); ++i) quads.push_back(uitest::MakeQuads(quadCounts[i]));
        for (size_t i = 0; i < quadCounts.size(); ++i) {
            CanvasDrawElement e;
            e.material = int32_t(100 + i);
            e.maskIndex = int32_t(i);
            e.vertices = quads[i].data();
            e.vertexCount = int32_t(quads[i].size());
            e.canvasRect = Rectf(float(i) * 1000, 0, 10, 10);
            elements.push_back(e);
        }
    }
    std::vector<std::vector<UI::UIVertex>> quads;
    std::vector<CanvasDrawElement> elements;
};

TEST(CanvasBatchingTest, MeshesSplitUnderTheIndexLimitAndOversizedBatchesAreRefused) {
    // The batched meshes are engine objects found by instance ID, so the engine has to be up
    // before any are built; the sort tests above need only plain data.
    uitest::EnsureUIEngine();
    {
        // Three batches of 30,000 vertices: two meshes, 60,000 and 30,000.
        BatchFixture f({7500, 7500, 7500});
        // 7500 quads are 30,000 vertices. Two batches make 60,000, and a third would reach 90,000,
        // beyond what 16-bit indices address, so it opens mesh 1.
        UI::BatchedMeshMap meshes;
        UI::BuildBatchedMeshes(f.elements.data(), 3, meshes, 1.0f);
        ASSERT_EQ(meshes.size(), 2u);
        EXPECT_EQ(meshes[0].BatchCount(), 2);
        EXPECT_EQ(meshes[0].mesh->GetVertexCount(), 60000u);
        EXPECT_EQ(meshes[1].BatchCount(), 1);
        EXPECT_EQ(meshes[1].mesh->GetVertexCount(), 30000u);
        // Six indices per quad: 7500 times 6 is 45,000. Submeshes and materials count from zero
        // again in each mesh, so entry 0 here is the third batch, with material 102.
        EXPECT_EQ(meshes[1].mesh->GetSubMesh(0).indexCount, 45000u);
        EXPECT_EQ(meshes[1].materials[0], 102);
        // Each record's mesh is an engine mesh made from code, hidden and never saved.
        for (const auto& entry : meshes) {
            const Morva::Mesh* mesh = entry.second.mesh.Get();
            ASSERT_NE(mesh, nullptr);
            EXPECT_STREQ(mesh->GetName(), "BatchedMesh");
            EXPECT_EQ(mesh->GetHideFlags(), kHideAndDontSave);
            EXPECT_LT(mesh->GetInstanceID(), 0);
            EXPECT_EQ(FindObjectFromInstanceID(mesh->GetInstanceID()), mesh);
        }
        // The ID is kept as a plain number so that it can still be looked up after the mesh is
        // destroyed.
        const int32_t first = meshes[0].mesh.GetInstanceID();
        // A rebuild refills the meshes it has; the destroy ends them.
        UI::BuildBatchedMeshes(f.elements.data(), 1, meshes, 1.0f);
        EXPECT_EQ(meshes[0].mesh.GetInstanceID(), first);
        EXPECT_EQ(meshes[0].mesh->GetVertexCount(), 30000u);
        // With one element left, the second mesh is emptied but stays in the map, ready for a
        // later rebuild.
        EXPECT_EQ(meshes[1].BatchCount(), 0);
        EXPECT_EQ(meshes[1].mesh->GetVertexCount(), 0u);
        UI::DestroyBatchedMeshes(meshes);
        EXPECT_EQ(FindObjectFromInstanceID(first), nullptr);
    }
    // The two sides of the limit: 16,383 quads are 65,532 vertices and fit, while 16,384 quads are
    // 65,536, one more than 65,535.
    struct Case {
        int quads;
        bool refused;
    } cases[] = {{16383, false}, {16384, true}};
    for (const Case& c : cases) {
        // Captured logs are shared between cases, so they are emptied first and the count below
        // belongs to this build alone.
        uitest::CapturedLogs().clear();
        BatchFixture f({c.quads});
        UI::BatchedMeshMap meshes;
        UI::BuildBatchedMeshes(f.elements.data(), 1, meshes, 1.0f);
        const char* message = "Canvas element contains more than 65535 vertices. This is not supported";
        EXPECT_EQ(uitest::CountLogs(message), c.refused ? 1 : 0) << c.quads;
        ASSERT_EQ(meshes.size(), 1u);
        // The refused batch keeps its material but has no geometry.
        EXPECT_EQ(meshes[0].BatchCount(), 1);
        EXPECT_EQ(meshes[0].materials[0], 100);
        EXPECT_EQ(meshes[0].mesh->GetVertexCount(), c.refused ? 0u : uint32_t(c.quads) * 4);
        UI::DestroyBatchedMeshes(meshes);
    }
}

TEST(CanvasBatchingTest, FillTransformsVerticesAndBakesColourAndAlpha) {
    uitest::EnsureUIEngine();
    BatchFixture f({2});
    f.quads[0][0].color = UI::UIColor32{200, 100, 50, 255};
    CanvasDrawElement& e = f.elements[0];
    // The scale is applied to a point before the translation, so corner (10, 10) becomes (5 + 20,
    // 6 + 20). The opposite order would give 30 for x.
    e.matrix.SetTranslate(Vector3f(5, 6, 0));
    e.matrix.Scale(Vector3f(2, 2, 2));
    // The element colour multiplies the vertex colour, and both alpha factors touch only the alpha
    // byte. In the second row green is 100 times 0.5, or 50, and alpha is 255 times 0.5, rounded
    // to 128. In the third, alpha is 255 times 0.5 three times over, 31.875, rounded to 32, while
    // red, green and blue stay as they were.
    struct Case {
        float color[4];
        float alphaMultiplier, canvasAlpha;
        UI::UIColor32 first;
    } cases[] = {
        // Gamma space, white at full alpha: the bytes pass through.
        {{1, 1, 1, 1}, 1.0f, 1.0f, {200, 100, 50, 255}},
        {{1, 0.5f, 1, 1}, 0.5f, 1.0f, {200, 50, 50, 128}},
        {{1, 1, 1, 0.5f}, 0.5f, 0.5f, {200, 100, 50, 32}},
    };
    for (const Case& c : cases) {
        // e refers to the fixture's own element, so each build sees the values written here.
        std::copy(c.color, c.color + 4, e.color);
        e.alphaMultiplier = c.alphaMultiplier;
        UI::BatchedMeshMap meshes;
        UI::BuildBatchedMeshes(f.elements.data(), 1, meshes, c.canvasAlpha);
        const Morva::Mesh& mesh = *meshes[0].mesh;
        ASSERT_EQ(mesh.GetVertexCount(), 8u);
        const UI::UIVertex* vertices = UI::GetBatchedMeshVertices(mesh);
        ASSERT_NE(vertices, nullptr);
        const UI::UIVertex& v = vertices[0];
        EXPECT_EQ(v.color.r, c.first.r);
        EXPECT_EQ(v.color.g, c.first.g);
        EXPECT_EQ(v.color.b, c.first.b);
        EXPECT_EQ(v.color.a, c.first.a);
        // Positions in canvas space; normals and tangents lose the scale.
        EXPECT_FLOAT_EQ(vertices[2].position[0], 5 + 20);
        EXPECT_FLOAT_EQ(vertices[2].position[1], 6 + 20);
        EXPECT_FLOAT_EQ(v.normal[2], -1.0f);
        EXPECT_FLOAT_EQ(v.tangent[0], 1.0f);
        EXPECT_FLOAT_EQ(v.tangent[3], -1.0f);
        ASSERT_EQ(mesh.GetTotalIndexCount(), 12u);
        const uint16_t* indices = mesh.GetSubMeshBuffer16(0);
        // The second quad repeats the pattern (0, 1, 2), (2, 3, 0) shifted by its first vertex, 4,
        // so it both starts and ends with index 4.
        EXPECT_EQ(indices[6], 4);
        EXPECT_EQ(indices[11], 4);
        // The bounds follow the transformed positions: the two quads together are centred on x 10,
        // which maps to 5 + 20.
        EXPECT_FLOAT_EQ(mesh.GetSubMesh(0).localAABB.GetCenter().x, 5 + 20);
        EXPECT_FLOAT_EQ(mesh.GetBounds().GetCenter().x, 5 + 20);
        EXPECT_EQ(mesh.GetSubMesh(0).firstVertex, 0u);
        EXPECT_EQ(mesh.GetSubMesh(0).vertexCount, 8u);
        // The mesh reference and vertex pointer above are valid only up to this call.
        UI::DestroyBatchedMeshes(meshes);
    }
}

}  // namespace
