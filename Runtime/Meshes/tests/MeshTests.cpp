/*
 * Exercises meshes through their public calls: creation and IDs, vertex and index setters, bounds,
 * skinning, the device vertex buffer, and notification of users and listeners. Most tests start
 * from the quad of meshtest::NewQuadMesh, hold it in a MeshPtr that destroys it at the end of the
 * scope, change it and then read back its data, the captured log or the event list. Event entries
 * go into one list shared by components and listeners, so tests that compare it clear it first.
 * Buffer tests count uploads on the null device's buffer, and the fence test swaps in a recording
 * device for its duration.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullVBO.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/tests/MeshTestSupport.h"
#include "testsupport/RecordingGfxDevice.h"

namespace {

// Owns one mesh and destroys it at scope end, also when an ASSERT leaves the test early. Keep a
// mesh in a single MeshPtr; a test that destroys its mesh itself must set the pointer to null so
// that it is not destroyed a second time.
struct MeshPtr {
    Morva::Mesh* mesh;
    explicit MeshPtr(Morva::Mesh* m) : mesh(m) {}
    ~MeshPtr() { DestroySingleObject(mesh); }
    Morva::Mesh* operator->() { return mesh; }
    Morva::Mesh& operator*() { return *mesh; }
};

// Gathers the triangles of all submeshes into one list, in submesh order, with quads and strips
// already converted, so a test can compare topologies by their resulting triangles.
std::vector<uint32_t> Triangles(const Morva::Mesh& mesh) {
    std::vector<uint32_t> out;
    mesh.GetTriangles(out);
    return out;
}

TEST(MeshLifecycle, NewMeshDefaultsAndMeshIDs) {
    meshtest::EnsureMeshTestEngine();
    // Created through the class table and not awakened, so the checks below see the state from
    // construction, with mesh ID 0 because no ID has been taken yet.
    Morva::Mesh* raw =
        static_cast<Morva::Mesh*>(CreateObjectOfClass(Morva::Mesh::kClassID, 0, MemoryLabel::BaseObject, 0));
    EXPECT_EQ(raw->GetSubMeshCount(), 1u);
    EXPECT_EQ(raw->GetSubMesh(0).indexCount, 0u);
    EXPECT_EQ(raw->GetVertexCount(), 0u);
    EXPECT_TRUE(raw->GetIsReadable());
    EXPECT_TRUE(raw->GetVerticesDirty());
    EXPECT_TRUE(raw->GetIndicesDirty());
    EXPECT_EQ(raw->GetMeshID(), 0u);
    EXPECT_TRUE(raw->QueryFixedClassFlag());
    DestroySingleObject(raw);

    // IDs come back last returned, first reused; a mesh takes one when it awakes.
    const uint32_t x = MeshIDPool::Take();
    const uint32_t y = MeshIDPool::Take();
    EXPECT_NE(x, 0u);
    EXPECT_NE(x, y);
    // Returning x and then y leaves y on top, so the next two calls of Take give y and then x. The
    // second pair is returned the other way round to put x on top, which is why the mesh made next
    // must get x.
    MeshIDPool::Return(x);
    MeshIDPool::Return(y);
    EXPECT_EQ(MeshIDPool::Take(), y);
    EXPECT_EQ(MeshIDPool::Take(), x);
    MeshIDPool::Return(y);
    MeshIDPool::Return(x);
    MeshPtr a(meshtest::NewMesh());
    EXPECT_EQ(a->GetMeshID(), x);
    // Releasing hands the ID back at once and leaves 0 in the mesh, so the pool gives x out again
    // while the mesh object still exists.
    a->ReleaseMainThreadResources();
    EXPECT_EQ(a->GetMeshID(), 0u);
    EXPECT_EQ(MeshIDPool::Take(), x);
    MeshIDPool::Return(x);
}

// Objects made at run time get negative instance IDs that count down in steps of 2: after -10
// comes -12. The two meshes are created back to back because an object made between them would
// take an ID too.
TEST(MeshLifecycle, CreateMeshFromCodeGivesRunTimeIDs) {
    MeshPtr first(meshtest::NewMesh());
    MeshPtr second(meshtest::NewMesh());
    EXPECT_LT(first->GetInstanceID(), 0);
    EXPECT_EQ(second->GetInstanceID(), first->GetInstanceID() - 2);
    EXPECT_EQ(FindObjectFromInstanceID(first->GetInstanceID()), first.mesh);
    EXPECT_STREQ(first->GetName(), "");
    EXPECT_EQ(first->GetHideFlags(), 0);
}

TEST(MeshLifecycle, ClearAndSubMeshCount) {
    MeshPtr mesh(meshtest::NewQuadMesh());
    mesh->GetBindPose().resize(2, Matrix4x4f());
    // Passing true keeps the channel layout while the vertices go. 0x0B has three bits set, one
    // for each channel the quad carries: positions, normals and uv. The bind poses survive as
    // well.
    mesh->Clear(true);
    EXPECT_EQ(mesh->GetAvailableChannels(), 0x0Bu);
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    EXPECT_EQ(mesh->GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh->GetBindPose().size(), 2u);
    // Without vertices there is nothing to drop: the layout stays.
    mesh->Clear(false);
    EXPECT_EQ(mesh->GetAvailableChannels(), 0x0Bu);
    MeshPtr other(meshtest::NewQuadMesh());
    // With vertices present, false drops the layout together with the data, unlike the call on the
    // already empty mesh above.
    other->Clear(false);
    EXPECT_EQ(other->GetAvailableChannels(), 0u);
    EXPECT_EQ(other->GetVertexData().GetDataPtr(), nullptr);

    MeshPtr quad(meshtest::NewQuadMesh());
    // The quad's 6 indices take 2 bytes each, so the empty submeshes added behind them both start
    // at byte 12. Going down to 0 submeshes empties the index buffer too.
    quad->SetSubMeshCount(3);
    EXPECT_EQ(quad->GetSubMeshCount(), 3u);
    EXPECT_EQ(quad->GetSubMesh(1).firstByte, 12u);
    EXPECT_EQ(quad->GetSubMesh(2).firstByte, 12u);
    EXPECT_EQ(quad->GetSubMesh(2).indexCount, 0u);
    quad->SetSubMeshCount(0);
    EXPECT_EQ(quad->GetSubMeshCount(), 0u);
    EXPECT_TRUE(quad->GetIndexBuffer().empty());

    // A layout beyond 32-bit sizes loses the vertices, and with them everything that refers to them.
    meshtest::LogCapture log;
    MeshPtr big(meshtest::NewQuadMesh());
    big->GetSkin().resize(4, BoneInfluence());
    // The positions alone would need 2147483647 * 12 bytes, about 25.8 billion, where 32 bits end
    // near 4.3 billion. The call returns 0 as the resulting count; indices and skin go as well
    // because they would refer to vertices that no longer exist, and one submesh remains.
    EXPECT_EQ(big->ResizeVertices(0x7FFFFFFF, kVertexChannelMaskAll, VertexData::SingleStreamLayout,
                                  VertexData::FloatChannelLayout),
              0u);
    EXPECT_EQ(big->GetVertexCount(), 0u);
    EXPECT_TRUE(big->GetIndexBuffer().empty());
    EXPECT_TRUE(big->GetSkin().empty());
    EXPECT_EQ(big->GetSubMeshCount(), 1u);
}

// The two counts bracket the limit: 65536 vertices are refused and leave the mesh empty, 65535 are
// accepted. A mesh that got nothing but vertices carries just the position channel.
TEST(MeshScripting, VertexLimitsAndShrinking) {
    meshtest::LogCapture log;
    MeshPtr mesh(meshtest::NewMesh());
    std::vector<Vector3f> many(65536, Vector3f(1, 2, 3));
    mesh->SetVertices(many.data(), 65536);
    EXPECT_TRUE(log.Contains("A mesh may not have more than 65000 vertices."));
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    mesh->SetVertices(many.data(), 65535);
    EXPECT_EQ(mesh->GetVertexCount(), 65535u);
    EXPECT_EQ(mesh->GetAvailableChannels(), uint32_t(kVertexChannelMaskPosition));

    MeshPtr quad(meshtest::NewQuadMesh());
    log.Clear();
    const Vector3f three[3] = {};
    // The quad's triangles use index 3, so cutting it to three vertices would leave that index
    // pointing past the end. The call is refused as a whole and the mesh keeps its 4 vertices.
    quad->SetVertices(three, 3);
    EXPECT_TRUE(log.Contains("Mesh.vertices is too small."));
    EXPECT_EQ(quad->GetVertexCount(), 4u);
}

// Growing from 4 to 6 vertices keeps the old channel values and gives vertices 4 and 5 defaults:
// zero normals, white colours, zero uv. Bounds follow the positions only when the count changes,
// so code that moves vertices in place has to call RecalculateBounds itself.
TEST(MeshScripting, GrowingFillsDefaultsAndSameCountKeepsBounds) {
    MeshPtr mesh(meshtest::NewQuadMesh());
    const ColorRGBA32 red[4] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}};
    mesh->SetColors32(red, 4);
    std::vector<Vector3f> six(6, Vector3f(5, 5, 5));
    mesh->SetVertices(six.data(), 6);
    const VertexData& data = mesh->GetVertexData();
    // The iterators are made after the growth, because a new vertex count lays the vertices out
    // anew.
    StrideIterator<Vector3f> normals = data.MakeStrideIterator<Vector3f>(kVertexChannelNormal);
    StrideIterator<ColorRGBA32> colors = data.MakeStrideIterator<ColorRGBA32>(kVertexChannelColor);
    StrideIterator<Vector2f> uvs = data.MakeStrideIterator<Vector2f>(kVertexChannelUV);
    for (int v = 4; v < 6; ++v) {
        EXPECT_EQ(normals[v], Vector3f::zero);
        EXPECT_EQ(colors[v].GetUInt32(), 0xFFFFFFFFu);
        EXPECT_EQ(uvs[v].x, 0.0f);
    }
    EXPECT_EQ(colors[0].GetUInt32(), ColorRGBA32(255, 0, 0, 255).GetUInt32());
    EXPECT_EQ(mesh->GetBounds().GetCenter(), Vector3f(5, 5, 5)) << "new count: bounds recomputed";
    std::vector<Vector3f> moved(6, Vector3f(-1, -1, -1));
    mesh->SetVertices(moved.data(), 6);
    EXPECT_EQ(mesh->GetBounds().GetCenter(), Vector3f(5, 5, 5)) << "same count: bounds left as they were";
}

TEST(MeshScripting, ChannelSettersCheckSizesAndRemove) {
    meshtest::LogCapture log;
    MeshPtr mesh(meshtest::NewQuadMesh());
    meshtest::MeshUserComponent* user = CreateObject<meshtest::MeshUserComponent>();
    user->label = "u";
    mesh->AddUser(user->node);
    meshtest::UserEvents().clear();
    const Vector3f three[3] = {};
    // A wrong count is refused before anything changes, so the user hears nothing. A count of 0
    // with a null pointer is a valid request to remove the channel, and it sends one message.
    mesh->SetNormals(three, 3);
    EXPECT_TRUE(log.Contains("Mesh.normals is out of bounds."));
    EXPECT_TRUE(meshtest::UserEvents().empty());
    mesh->SetNormals(nullptr, 0);
    EXPECT_FALSE(mesh->GetVertexData().HasChannel(kVertexChannelNormal));
    EXPECT_EQ(meshtest::UserEvents(), std::vector<std::string>{"u:OnDidModifyMesh"});

    // Float colours are clamped and rounded to bytes: 1.2 becomes 255, 0.5 * 255 = 127.5 becomes
    // 128, and -0.1 becomes 0.
    const ColorRGBAf colors[4] = {{1.2f, 0.5f, -0.1f, 1.0f}, {}, {}, {}};
    mesh->SetColors(colors, 4);
    const ColorRGBA32 c = *mesh->GetVertexData().MakeStrideIterator<ColorRGBA32>(kVertexChannelColor);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 128);
    EXPECT_EQ(c.b, 0);
    EXPECT_EQ(c.a, 255);
    DestroySingleObject(user);
}

// Each channel set into the interleaved vertices reads back bit for bit (NaN payloads and signs of zero included),
// and leaves the positions and the channels set before it as they were.
TEST(MeshScripting, ChannelsSetIntoInterleavedVerticesReadBackBitForBit) {
    MeshPtr mesh(meshtest::NewQuadMesh());
    // Values that a float conversion or arithmetic on the way could alter: a negative zero, a NaN
    // with a payload, an infinity and a number too small for a normal float. The index wraps after
    // six, so pattern(7) is the NaN again and each vertex gets a different mix.
    const float odd[] = {-0.0f, std::nanf("0x2a"), -std::numeric_limits<float>::infinity(), 1.0e-40f, 3.5f, -7.25f};
    auto pattern = [&](int i) { return odd[i % 6]; };
    Vector3f normals[4];
    Vector4f tangents[4];
    Vector2f uvs[4];
    ColorRGBA32 colors[4];
    for (int v = 0; v < 4; ++v) {
        normals[v] = Vector3f(pattern(v), pattern(v + 1), pattern(v + 2));
        tangents[v] = Vector4f(pattern(v + 3), pattern(v + 4), pattern(v + 5), pattern(v));
        uvs[v] = Vector2f(pattern(v + 1), pattern(v + 4));
        colors[v] = ColorRGBA32(uint8_t(v * 60 + 1), uint8_t(255 - v), uint8_t(v), uint8_t(128 + v));
    }
    const VertexData& data = mesh->GetVertexData();
    std::vector<Vector3f> positions(4);
    // The positions are copied out before the setters run, as the reference to compare with once
    // the other channels have been written around them.
    for (int v = 0; v < 4; ++v) positions[v] = data.MakeStrideIterator<Vector3f>(kVertexChannelPosition)[v];
    mesh->SetNormals(normals, 4);
    mesh->SetTangents(tangents, 4);
    mesh->SetUV(0, uvs, 4);
    mesh->SetColors32(colors, 4);
    // A uv stride above 8 bytes proves that other channels lie between the uvs. Without this check
    // the test could pass on tightly packed channels and miss the strided copy it is about.
    ASSERT_GT(data.GetChannelStride(kVertexChannelUV), sizeof(Vector2f)) << "the channels share interleaved vertices";
    struct Channel {
        int channel;
        const void* values;
        size_t size;
    };
    const Channel channels[] = {{kVertexChannelNormal, normals, sizeof(Vector3f)},
                                {kVertexChannelTangent, tangents, sizeof(Vector4f)},
                                {kVertexChannelUV, uvs, sizeof(Vector2f)},
                                {kVertexChannelColor, colors, sizeof(ColorRGBA32)},
                                {kVertexChannelPosition, positions.data(), sizeof(Vector3f)}};
    for (const Channel& c : channels) {
        // Pointers are fetched after the last setter, since adding tangents and colours changes
        // the layout. The comparison is by bytes because a NaN is unequal to itself and -0 equals
        // +0, so comparing floats would fail on the first and overlook a change in the second.
        const uint8_t* stored = data.GetChannelPointer(c.channel);
        ASSERT_NE(stored, nullptr) << "channel " << c.channel;
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ(std::memcmp(stored + v * data.GetChannelStride(c.channel),
                                  static_cast<const uint8_t*>(c.values) + v * c.size, c.size),
                      0)
                << "channel " << c.channel << ", vertex " << v;
    }
}

// The mesh's box and a submesh's box are the boxes the general MinMaxAABB::Encapsulate gives over the vertices and over
// the submesh's indices in their order, to the bit: NaN coordinates left out as the library's fminf leaves them, the
// first of a -0 and a +0 kept, infinities, and a vertex with no ordered coordinate at all.
TEST(MeshScripting, BoundsAreTheGeneralEncapsulationsBoxToTheBit) {
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    const std::vector<std::vector<Vector3f>> cases = {
        {{1, 2, 3}, {-4, 5, -6}, {0.5f, -0.5f, 9}, {7, 7, -7}},
        {{nan, 1, 2}, {3, nan, 4}, {-1, -2, nan}, {2, 2, 2}},
        {{0.0f, -0.0f, 0.0f}, {-0.0f, 0.0f, -0.0f}, {0.0f, 0.0f, 0.0f}, {-0.0f, -0.0f, -0.0f}},
        {{-0.0f, 0.0f, -0.0f}, {0.0f, -0.0f, 0.0f}, {-0.0f, -0.0f, 0.0f}, {0.0f, 0.0f, -0.0f}},
        {{inf, -inf, 1}, {-inf, inf, nan}, {0, 0, inf}, {1, 1, -inf}},
        {{nan, nan, nan}, {nan, nan, nan}, {nan, nan, nan}, {nan, nan, nan}},
    };
    // Indices out of the vertices' order, one of them twice, so a submesh meets its zeros in another order; the
    // quads a UI draw call lists (the first vertex again last), over all the vertices or only the first of them
    // (vertices behind the quads left out), and the same with one index changed.
    const std::vector<std::vector<uint32_t>> indexLists = {
        {3, 1, 0, 0, 2, 1},
        {0, 1, 2, 2, 3, 0},
        {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4},
        {0, 1, 2, 2, 3, 1, 4, 5, 6, 6, 7, 4},
    };
    // Behind the four points of a case: four more, one far out and one a zero of the other sign.
    const std::vector<Vector3f> behind = {{100, -100, 50}, {-0.0f, 0.0f, -0.0f}, {nan, 3, -3}, {2, -inf, 1}};
    // Compares bytes so that a zero of the wrong sign counts as a difference, which comparing the
    // floats would not show.
    auto same = [](const AABB& a, const AABB& b) { return std::memcmp(&a, &b, sizeof(AABB)) == 0; };
    for (size_t k = 0; k < cases.size(); ++k) {
        for (const bool more : {false, true}) {
            std::vector<Vector3f> points = cases[k];
            if (more) points.insert(points.end(), behind.begin(), behind.end());
            for (size_t l = 0; l < indexLists.size(); ++l) {
                const std::vector<uint32_t>& indices = indexLists[l];
                // The last two lists use indices up to 7, so they need the eight points of the
                // longer run; with the four points of a case SetTriangles would refuse them.
                if (!more && l >= 2) continue;  // they reach the vertices behind
                MeshPtr mesh(meshtest::NewMesh());
                mesh->SetVertices(points.data(), uint32_t(points.size()));
                ASSERT_TRUE(mesh->SetTriangles(indices.data(), uint32_t(indices.size()), 0));
                mesh->RecalculateBounds();
                MinMaxAABB all, sub;
                // The expected boxes take the points in the order the mesh has to: vertex order
                // for the whole, index order for the submesh. In the third case x starts with +0
                // in vertex order, but the first list begins with vertex 3, whose x is -0, so the
                // two boxes keep zeros of different sign.
                for (const Vector3f& p : points) all.Encapsulate(p);
                for (uint32_t i : indices) sub.Encapsulate(points[i]);
                EXPECT_TRUE(same(mesh->GetBounds(), all.ToAABB())) << "case " << k << " list " << l;
                // When none of the submesh's vertices has an ordered coordinate, its box is the
                // default AABB. The mesh's own box gets no such replacement and is compared with
                // the conversion of the box just as it stands.
                EXPECT_TRUE(same(mesh->GetSubMesh(0).localAABB, sub.IsEmpty() ? AABB() : sub.ToAABB()))
                    << "case " << k << " list " << l << (more ? " with vertices behind" : "");
            }
        }
    }
}

// Walks through the index setters: refused input first, each with its message, then conversion to
// triangles, the shifting of later submeshes, strips, reserved room and 16-bit input.
TEST(MeshScripting, IndicesTopologiesAndTriangles) {
    meshtest::LogCapture log;
    MeshPtr mesh(meshtest::NewQuadMesh());
    const uint32_t seven[7] = {0, 1, 2, 0, 2, 3, 1};
    EXPECT_FALSE(mesh->SetTriangles(seven, 7, 0));
    EXPECT_TRUE(log.Contains("must be a multiple of 3"));
    const uint32_t eight[8] = {0, 1, 2, 3, 3, 2, 1, 0};
    EXPECT_TRUE(mesh->SetIndices(eight, 8, 0, kPrimitiveQuads, 0));
    // Index 4 is one past the quad's last vertex. The same list is then sent to submesh 5 of a
    // mesh with one submesh, where the submesh error is reported.
    const uint32_t outside[3] = {0, 1, 4};
    EXPECT_FALSE(mesh->SetTriangles(outside, 3, 0));
    EXPECT_TRUE(log.Contains("referencing out of bounds vertices"));
    EXPECT_FALSE(mesh->SetTriangles(outside, 3, 5));
    EXPECT_TRUE(log.Contains("Submesh index is out of bounds."));
    EXPECT_FALSE(mesh->SetTriangles(nullptr, 3, 0));
    EXPECT_TRUE(log.Contains("triangles is NULL"));

    // Triangles then quads: the triangle, then (a, b, c) and (a, c, d).
    const uint32_t tri[3] = {0, 1, 2};
    const uint32_t quad[4] = {0, 1, 2, 3};
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(tri, 3, 0);
    mesh->SetIndices(quad, 4, 1, kPrimitiveQuads, 0);
    // Submesh 0 gives its triangle unchanged and the quad 0, 1, 2, 3 splits into (0, 1, 2) and (0,
    // 2, 3). The primitive count is 3 because the quad counts as two triangles.
    EXPECT_EQ(Triangles(*mesh), (std::vector<uint32_t>{0, 1, 2, 0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh->GetPrimitiveCount(), 3);

    // Replacing submesh 0's indices moves submesh 1 and keeps its indices.
    const uint32_t six[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetTriangles(six, 6, 0);
    // Six indices of 2 bytes put submesh 1 at byte 12; back at three indices it moves to byte 6.
    // Its offset has to follow each change, or it would read its neighbour's indices.
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 12u);
    mesh->SetTriangles(tri, 3, 0);
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 6u);
    EXPECT_EQ(Triangles(*mesh), (std::vector<uint32_t>{0, 1, 2, 0, 1, 2, 0, 2, 3}));

    // Strips: degenerate triangles dropped, odd positions swapped.
    struct StripCase {
        std::vector<uint32_t> strip;
        std::vector<uint32_t> triangles;
    };
    // In 0, 1, 2, 2, 3 the second and third triangles, (1, 2, 2) and (2, 2, 3), repeat a vertex
    // and vanish. In 0, 1, 2, 3 the second triangle (1, 2, 3) is at an odd position, so its first
    // two indices swap to (2, 1, 3) and it faces the same way as the first.
    const StripCase strips[] = {{{0, 1, 2, 2, 3}, {0, 1, 2}}, {{0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}}};
    for (const StripCase& s : strips) {
        // Going back to one submesh drops the earlier second one, whose triangles would otherwise
        // appear in the result.
        mesh->SetSubMeshCount(1);
        mesh->SetIndices(s.strip.data(), uint32_t(s.strip.size()), 0, kPrimitiveTriangleStripDeprecated, 0);
        EXPECT_EQ(Triangles(*mesh), s.triangles);
    }
    // Making room only: the caller writes the indices itself.
    mesh->SetSubMeshCount(1);
    // A null pointer is accepted here because of the make-room flag; without it the call is
    // refused, as above. Bounds are skipped since the indices they would be computed from are not
    // written yet.
    ASSERT_TRUE(
        mesh->SetIndices(nullptr, 6, 0, kPrimitiveTriangles, kMeshIndicesOnlyMakeRoom | kMeshIndicesSkipBounds));
    EXPECT_EQ(mesh->GetIndexBuffer().size(), 12u);
    uint16_t* room = mesh->GetSubMeshBuffer16(0);
    ASSERT_NE(room, nullptr);
    const uint16_t written[6] = {3, 2, 1, 0, 1, 2};
    std::memcpy(room, written, sizeof(written));
    const uint16_t sixteen[3] = {1, 2, 3};
    // The 16-bit flag tells the setter how to read the untyped pointer. The whole-range flag takes
    // the vertex range and the box from the mesh instead of from the indices, so the submesh
    // reports 4 vertices although indices 1 to 3 touch three.
    ASSERT_TRUE(mesh->SetIndices(sixteen, 3, 0, kPrimitiveTriangles, kMeshIndices16Bit | kMeshIndicesWholeVertexRange));
    EXPECT_EQ(mesh->GetSubMesh(0).vertexCount, 4u);
    EXPECT_EQ(mesh->GetSubMesh(0).localAABB, mesh->GetBounds());
    EXPECT_EQ(Triangles(*mesh), (std::vector<uint32_t>{1, 2, 3}));

    mesh->SetSubMeshCount(2);
    const uint32_t line[2] = {0, 1};
    mesh->SetIndices(line, 2, 1, kPrimitiveLines, 0);
    log.Clear();
    // Lines have no triangles to give, so that submesh is passed over with a message and the
    // others are still returned.
    EXPECT_EQ(Triangles(*mesh).size(), 3u) << "the triangle, nothing of the lines";
    EXPECT_TRUE(log.Contains("Submesh topology is lines or points."));
}

TEST(MeshScripting, NormalsBoundsAndTransformedCopies) {
    MeshPtr mesh(meshtest::NewMesh());
    const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const uint32_t tri[3] = {0, 1, 2};
    mesh->SetVertices(positions, 3);
    mesh->SetTriangles(tri, 3, 0);
    mesh->RecalculateNormals();
    StrideIterator<Vector3f> normals = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kVertexChannelNormal);
    // The edges (1, 0, 0) and (0, 1, 0) have the cross product (0, 0, 1), which all three vertices
    // get from their single triangle.
    for (int v = 0; v < 3; ++v) EXPECT_EQ(normals[v], Vector3f(0, 0, 1));
    EXPECT_EQ(mesh->GetBounds().GetCenter(), Vector3f(0.5f, 0.5f, 0));
    EXPECT_EQ(mesh->GetSubMesh(0).localAABB.GetExtent(), Vector3f(0.5f, 0.5f, 0));

    MeshPtr copy(meshtest::NewMesh());
    Matrix4x4f scale;
    scale.SetIdentity();
    // Scaling x by 2 halves it in the inverse transpose: the normal (0.6, 0, 0.8) becomes (0.3, 0,
    // 0.8), of length about 0.854, and then about (0.35, 0, 0.94) at unit length. Transforming it
    // like a position would tilt it the wrong way.
    scale.Get(0, 0) = 2.0f;
    MeshPtr slanted(meshtest::NewMesh());
    const Vector3f slantedNormal[3] = {{0.6f, 0, 0.8f}, {0.6f, 0, 0.8f}, {0.6f, 0, 0.8f}};
    mesh->SetNormals(slantedNormal, 3);
    copy->CopyTransformed(*mesh, scale);
    StrideIterator<Vector3f> p = copy->GetVertexData().MakeStrideIterator<Vector3f>(kVertexChannelPosition);
    StrideIterator<Vector3f> n = copy->GetVertexData().MakeStrideIterator<Vector3f>(kVertexChannelNormal);
    EXPECT_EQ(p[1].x, 2.0f);
    EXPECT_NEAR(Magnitude(n[0]), 1.0f, 1e-5f);
    EXPECT_LT(n[0].x, 0.6f) << "the inverse transpose shrinks the scaled axis";
    EXPECT_EQ(copy->GetIndexBuffer(), mesh->GetIndexBuffer());
    // Vertex 1 now lies at x = 2 while the copied box still ends at x = 1, so a caller that needs
    // a fitting box has to recalculate it.
    EXPECT_EQ(copy->GetBounds(), mesh->GetBounds()) << "bounds are copied, not transformed";
}

// Covers the narrower forms of the skin made for one and two bones per vertex, and the stream
// layout, which depends on whether the mesh has a skin.
TEST(MeshSkin, InfluencesBoneIndexAndLayout) {
    MeshPtr mesh(meshtest::NewQuadMesh());
    EXPECT_EQ(&mesh->GetStreamsLayout(), &VertexData::SingleStreamLayout);
    DynamicArray<BoneInfluence>& skin = mesh->GetSkin();
    skin.resize(4, BoneInfluence());
    skin[0] = BoneInfluence{{0.5f, 0.3f, 0.2f, 0.0f}, {1, 2, 3, 7}};
    skin[1] = BoneInfluence{{0.0f, 0.0f, 1.0f, 0.0f}, {4, 5, 0, 0}};
    const BoneInfluence2* two = static_cast<const BoneInfluence2*>(mesh->GetSkinInfluence(2));
    // The two-bone form keeps the first two weights and scales them to a sum of 1: 0.5 / 0.8 =
    // 0.625 and 0.3 / 0.8 = 0.375. For vertex 1 both are 0, and dividing by their sum would give
    // NaN.
    EXPECT_FLOAT_EQ(two[0].weight[0], 0.625f);
    EXPECT_FLOAT_EQ(two[0].weight[1], 0.375f);
    EXPECT_EQ(two[0].boneIndex[1], 2);
    EXPECT_EQ(two[1].weight[0], 1.0f) << "two zero weights give (1, 0), not NaN";
    EXPECT_EQ(two[1].weight[1], 0.0f);
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 7) << "a bone with weight 0 still counts";
    // The one-bone form is a plain array of bone indices taken from the first slot, here 4 for
    // vertex 1, even though that vertex's full weight sits in its third slot.
    EXPECT_EQ(static_cast<const int32_t*>(mesh->GetSkinInfluence(1))[1], 4);
    EXPECT_EQ(mesh->GetSkinInfluence(3), nullptr);
    // Adding a skin changes which layout the mesh asks for, but not the vertices already stored;
    // they keep their arrangement until something lays them out again.
    EXPECT_EQ(&mesh->GetStreamsLayout(), &VertexData::SkinnedStreamLayout);
    // The next re-layout (a new vertex count) splits the streams.
    const Vector3f moved[5] = {};
    mesh->SetVertices(moved, 5);
    // After the split the second stream holds nothing but uv. The skin grew with the vertices, so
    // there is still one influence for each.
    EXPECT_EQ(mesh->GetVertexData().GetStream(1).channelMask, uint32_t(kVertexChannelMaskUV));
    EXPECT_EQ(mesh->GetSkin().size(), 5u);
}

TEST(MeshSkin, BoneBoundsCoverWeightedVerticesAndBlendShapes) {
    MeshPtr mesh(meshtest::NewQuadMesh());
    Matrix4x4f shift;
    shift.SetIdentity();
    shift.SetPosition(Vector3f(10, 0, 0));
    mesh->GetBindPose().push_back(shift);
    mesh->GetBindPose().push_back(shift);
    mesh->GetBindPose().push_back(shift);
    // Bone 0 carries the vertices fully, except vertex 2, which it shares equally with bone 1.
    // Bone 2 is named in slots of weight 0 and must not gain a box from them.
    mesh->GetSkin().resize(4, BoneInfluence{{1, 0, 0, 0}, {0, 2, 2, 2}});
    mesh->GetSkin()[2] = BoneInfluence{{0.5f, 0.5f, 0, 0}, {0, 1, 2, 2}};
    const DynamicArray<MinMaxAABB>& boxes = mesh->GetCachedBonesBounds();
    ASSERT_EQ(boxes.size(), 3u);
    // Boxes are in the bones' space after the bind pose, which here adds 10 to x: the quad from 0
    // to 1 becomes 10 to 11, and vertex 2 at (1, 1, 0) becomes (11, 1, 0).
    EXPECT_EQ(boxes[0].m_Min, Vector3f(10, 0, 0));
    EXPECT_EQ(boxes[0].m_Max, Vector3f(11, 1, 0));
    EXPECT_EQ(boxes[1].m_Min, Vector3f(11, 1, 0)) << "only vertex 2 weights bone 1";
    EXPECT_TRUE(boxes[2].m_Min.x > boxes[2].m_Max.x) << "a bone no vertex weights stays empty";

    // A blend shape's moved position widens its vertex's box; a position change empties the cache.
    mesh->GetBlendShapeData().vertices.push_back(BlendShapeVertex{Vector3f(0, 0, 5), {}, {}, 2});
    const Vector3f same[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The positions are unchanged; setting them again serves to drop the cached boxes. Vertex 2
    // moved by (0, 0, 5) reaches (1, 1, 5), which the bind pose takes to (11, 1, 5), so bone 1's
    // box grows in z.
    mesh->SetVertices(same, 4);
    EXPECT_EQ(mesh->GetCachedBonesBounds()[1].m_Max, Vector3f(11, 1, 5));
}

TEST(MeshVertexBuffer, FillsOnlyWhenDirtyAndChannelsOnlyGrow) {
    MeshPtr mesh(meshtest::NewQuadMesh());
    NullVBO* vbo = static_cast<NullVBO*>(mesh->GetOrCreateVBO(0));
    ASSERT_NE(vbo, nullptr);
    // The starting count is kept as a base, and the checks below add up from it: the new colour
    // channel makes 1, the changed positions 2, the lost buffer 3. Each call in between that needs
    // no refill has to leave the count alone.
    const int uploads = vbo->GetVertexUploads();
    EXPECT_EQ(mesh->GetVBOChannels() & kVertexChannelMaskPosition, uint32_t(kVertexChannelMaskPosition));
    mesh->GetOrCreateVBO(kVertexChannelMaskPosition);
    EXPECT_EQ(vbo->GetVertexUploads(), uploads) << "nothing dirty, nothing new: no refill";
    // The mesh has no colours, so asking for them adds a white channel to the mesh itself before
    // the buffer is filled.
    mesh->GetOrCreateVBO(kVertexChannelMaskPosition | kVertexChannelMaskColor);
    EXPECT_EQ(vbo->GetVertexUploads(), uploads + 1);
    EXPECT_TRUE(mesh->GetVertexData().HasChannel(kVertexChannelColor)) << "a white colour channel was added";
    EXPECT_EQ(mesh->GetVertexData().MakeStrideIterator<ColorRGBA32>(kVertexChannelColor)[3].GetUInt32(), 0xFFFFFFFFu);
    mesh->GetOrCreateVBO(kVertexChannelMaskPosition);
    EXPECT_EQ(vbo->GetVertexUploads(), uploads + 1);
    EXPECT_NE(mesh->GetVBOChannels() & kVertexChannelMaskColor, 0u) << "the mask only grows";
    const int indexUploads = vbo->GetIndexUploads();
    const Vector3f moved[4] = {};
    mesh->SetVertices(moved, 4);
    mesh->GetOrCreateVBO(kVertexChannelMaskPosition);
    EXPECT_EQ(vbo->GetVertexUploads(), uploads + 2);
    EXPECT_EQ(vbo->GetIndexUploads(), indexUploads) << "vertices and indices refill independently";

    // uv2 reads the uv bytes; the mesh itself gains no uv2.
    EXPECT_EQ(vbo->GetUploadedChannelMask() & kVertexChannelMaskUV2, uint32_t(kVertexChannelMaskUV2));
    // The buffer describes uv2 with the same channel data as uv, so a shader that reads uv2 gets
    // the first set.
    EXPECT_EQ(vbo->GetBufferedChannel(kVertexChannelUV2), mesh->GetVertexData().GetChannel(kVertexChannelUV));
    EXPECT_FALSE(mesh->GetVertexData().HasChannel(kVertexChannelUV2));

    // A dynamic mesh whose buffer lost its contents refills.
    mesh->MarkDynamic();
    vbo->SetLost(true);
    mesh->GetOrCreateVBO(kVertexChannelMaskPosition);
    EXPECT_EQ(vbo->GetVertexUploads(), uploads + 3);
    EXPECT_EQ(vbo->GetVertexStreamMode(0), int(kStreamModeDynamic));

    // A null pointer with a count of 0 clears the submesh, in contrast to null with a count above
    // 0, which is refused. From the next call on, vbo points to a deleted buffer and must not be
    // used.
    mesh->SetTriangles(nullptr, 0, 0);
    EXPECT_EQ(mesh->GetOrCreateVBO(0), nullptr) << "no indices: the buffer is deleted";
}

TEST(MeshVertexBuffer, NonReadableMeshDropsItsCopyWhenTheDeviceHoldsIt) {
    // Runs both ways: if the buffer relies on client memory, the mesh's copy has to stay; if it
    // does not, vertex and index data are freed once the mesh awakes as non-readable.
    for (bool clientMemory : {false, true}) {
        MeshPtr mesh(meshtest::NewQuadMesh());
        NullVBO* vbo = static_cast<NullVBO*>(mesh->GetOrCreateVBO(0));
        ASSERT_NE(vbo, nullptr);
        vbo->SetClientMemory(clientMemory);
        mesh->SetIsReadable(false);
        mesh->AwakeAfterLoad(2);
        EXPECT_EQ(mesh->GetVertexData().GetDataPtr() == nullptr, !clientMemory);
        EXPECT_EQ(mesh->GetIndexBuffer().empty(), !clientMemory);
        // A channel that a shader may ask for later has to be in the buffer by now, because
        // nothing can be added once the source data is gone.
        EXPECT_NE(vbo->GetUploadedChannelMask() & kVertexChannelMaskColor, 0u) << "colours before the copy goes";
        const int uploads = vbo->GetVertexUploads();
        // Tangents were not uploaded, yet the request returns the same buffer and does not try to
        // fill them in.
        EXPECT_EQ(mesh->GetOrCreateVBO(kVertexChannelMaskTangent), vbo);
        EXPECT_EQ(vbo->GetVertexUploads(), uploads) << "never refilled";
        // Awoken again without its CPU copy: nothing to re-lay out, nothing uploaded.
        mesh->AwakeAfterLoad(2);
        EXPECT_EQ(mesh->GetSharedVBO(), vbo) << "the buffer survives";
        EXPECT_EQ(vbo->GetVertexUploads(), uploads);
        // The count outlives the vertex data, so it cannot be used as a sign that there are
        // vertices to read.
        EXPECT_EQ(mesh->GetVertexCount(), 4u);
    }
}

// Writes into the same list as the component messages, so a single comparison shows the order
// between users and listeners.
class RecordingListener : public MeshListener {
  public:
    void OnListenedObjectDestroyed() override { meshtest::UserEvents().push_back(label + ":destroyed"); }
    void OnListenedBoundsChanged() override { meshtest::UserEvents().push_back(label + ":bounds"); }
    std::string label;
};

TEST(MeshUsers, UnlinkingDuringNotificationAndReleaseOrder) {
    MeshPtr mesh(meshtest::NewQuadMesh());
    meshtest::MeshUserComponent* a = CreateObject<meshtest::MeshUserComponent>();
    meshtest::MeshUserComponent* b = CreateObject<meshtest::MeshUserComponent>();
    meshtest::MeshUserComponent* c = CreateObject<meshtest::MeshUserComponent>();
    a->label = "a";
    b->label = "b";
    c->label = "c";
    mesh->AddUser(a->node);
    mesh->AddUser(b->node);
    mesh->AddUser(c->node);
    // a unlinks itself and the next user: the walk goes on with c.
    a->onMessage = [&](meshtest::MeshUserComponent& self, const std::string&) {
        self.node.Unlink();
        b->node.Unlink();
    };
    meshtest::UserEvents().clear();
    mesh->RecalculateNormals();
    EXPECT_EQ(meshtest::UserEvents(), (std::vector<std::string>{"a:OnDidModifyMesh", "c:OnDidModifyMesh"}));

    // Without this, a would unlink itself and b again at the next message, and the orders checked
    // below would no longer hold.
    a->onMessage = nullptr;
    mesh->AddUser(a->node);
    mesh->AddUser(b->node);  // tail order now c, a, b
    RecordingListener listener;
    listener.label = "l";
    mesh->AddListener(listener);
    meshtest::UserEvents().clear();
    mesh->RecalculateBounds();
    // Users are told first, in the order they were added, and listeners after them. Destruction
    // below keeps the same order.
    EXPECT_EQ(meshtest::UserEvents(), (std::vector<std::string>{"c:OnDidModifyMeshBounds", "a:OnDidModifyMeshBounds",
                                                                "b:OnDidModifyMeshBounds", "l:bounds"}));
    meshtest::UserEvents().clear();
    DestroySingleObject(mesh.mesh);
    // Cleared because MeshPtr would otherwise destroy the mesh a second time at the end of the
    // test.
    mesh.mesh = nullptr;
    EXPECT_EQ(meshtest::UserEvents(), (std::vector<std::string>{"c:OnDidModifyMeshDelete", "a:OnDidModifyMeshDelete",
                                                                "b:OnDidModifyMeshDelete", "l:destroyed"}));
    EXPECT_FALSE(a->node.IsInList()) << "the mesh unlinked its remaining users";
    // Unlinking a node that is in no list has to be harmless, as a user may do so after its mesh
    // has gone. The components do not belong to the mesh, so the test destroys them itself.
    a->node.Unlink();
    DestroySingleObject(a);
    DestroySingleObject(b);
    DestroySingleObject(c);
    // Notifying an empty list must simply return; there is nothing to compare, the call just has
    // to come back.
    IntrusiveObjectList empty;
    ListenerList::Notify(empty, kListenerNotifyDestroyed);
}

}  // namespace

namespace {

// Data handed to the render thread is guarded by a fence: the first change waits on it once.
TEST(MeshLifecycle, ChangesWaitOnTheRenderFenceOnce) {
    MeshPtr mesh(meshtest::NewQuadMesh());
    testsupport::RecordingGfxDevice device;
    // The previous device is put back before the scope ends. The recording device is declared
    // after the mesh and so goes first, and the mesh is then destroyed with the earlier device in
    // place.
    GfxDevice* previous = GetUncheckedGfxDevice();
    SetGfxDevice(&device);
    mesh->SetRenderFence(5);
    const uint32_t tri[3] = {0, 1, 2};
    // Two changes follow one fence: the first waits on fence 5 and uses it up, so the second goes
    // ahead without waiting, and exactly one call is recorded.
    mesh->SetTriangles(tri, 3, 0);
    mesh->RecalculateNormals();
    EXPECT_EQ(device.CallTexts("WaitOnCPUFence"), std::vector<std::string>{"WaitOnCPUFence(5)"});
    SetGfxDevice(previous);
}

}  // namespace
