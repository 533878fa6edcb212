/*
 * Writes meshes to bytes, reads them back and checks the field layout, the round trip and the
 * handling of bad data. Most tests build a quad, pass it through WriteMesh, perhaps change bytes
 * in the result, and hand it to ReadMesh. SubMeshesAt and IndexBufferAt compute field positions by
 * hand, so they hold only while the name, the bone name hashes and the blend shapes are empty. The
 * remaining tests cover the type tree, the copies made for an owner and arrays that borrow from a
 * resource image.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/tests/MeshTestSupport.h"
#include "Runtime/Serialization/CacheReaderBase.h"
#include "Runtime/Serialization/CachedReader.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Serialization/TypeTree.h"

namespace {

// Only reads: the awake step is left to the caller, who also destroys the mesh. The flags must be
// those the bytes were written with.
Morva::Mesh* ReadMesh(const std::vector<uint8_t>& bytes, uint32_t flags = 0) {
    meshtest::EnsureMeshTestEngine();
    Morva::Mesh* mesh =
        static_cast<Morva::Mesh*>(CreateObjectOfClass(Morva::Mesh::kClassID, 0, MemoryLabel::BaseObject, 0));
    ReadObjectFromVector(*mesh, bytes, flags);
    return mesh;
}

std::vector<uint8_t> WriteMesh(Morva::Mesh& mesh, uint32_t flags = 0) {
    std::vector<uint8_t> bytes;
    WriteObjectToVector(mesh, bytes, flags);
    return bytes;
}

// Copies the bytes because a field's address inside the vector need not be aligned, and takes them
// in the machine's own byte order.
uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t v;
    std::memcpy(&v, &bytes[at], 4);
    return v;
}
void WriteU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); }

// Offsets in a mesh with an empty name and empty blend shapes.
size_t SubMeshesAt() { return 4; }
// The terms are the name length, the submesh count, 44 bytes per submesh, four empty blend-shape
// arrays, the bind pose count, 64 bytes per matrix, the count of bone name hashes, the root hash,
// and five single-byte settings padded to 8. A quad with one submesh and no bind poses gives 4 + 4
// + 44 + 16 + 4 + 4 + 4 + 8 = 88.
size_t IndexBufferAt(const Morva::Mesh& mesh) {
    return 4 + 4 + 44 * mesh.GetSubMeshCount() + 16 + 4 + 64 * mesh.GetBindPose().size() + 4 + 4 + 8;
}

TEST(MeshSerializedForm, FieldLayoutOfTheWriter) {
    Morva::Mesh* mesh = meshtest::NewQuadMesh();
    Matrix4x4f pose;
    pose.SetIdentity();
    // Three different values, so that each one can be recognised at its place in the stored
    // matrix.
    pose.SetPosition(Vector3f(1, 2, 3));
    mesh->GetBindPose().push_back(pose);
    const uint32_t tri[3] = {0, 1, 2};
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(tri, 3, 0);
    // The second submesh stays empty, so it adds a 44-byte record but no indices.
    mesh->SetTriangles(nullptr, 0, 1);
    std::vector<uint8_t> bytes = WriteMesh(*mesh);
    EXPECT_EQ(ReadU32(bytes, SubMeshesAt()), 2u);
    // Past the submesh count and two records of 44 bytes.
    const size_t shapesAt = SubMeshesAt() + 4 + 88;
    EXPECT_EQ(ReadU32(bytes, shapesAt), 0u);
    // The four blend-shape arrays are empty and take one 4-byte count each.
    const size_t bindAt = shapesAt + 16;
    EXPECT_EQ(ReadU32(bytes, bindAt), 1u);
    float row0[4];
    std::memcpy(row0, &bytes[bindAt + 4], 16);
    EXPECT_EQ(row0[3], 1.0f) << "e03 holds the x translation";
    float e13, e23;
    // The matrix is stored row by row: row 1 starts 16 bytes after row 0, and the translation is
    // the fourth float in it, 12 bytes further on. Row 2 starts at 32.
    std::memcpy(&e13, &bytes[bindAt + 4 + 16 + 12], 4);
    std::memcpy(&e23, &bytes[bindAt + 4 + 32 + 12], 4);
    EXPECT_EQ(e13, 2.0f);
    EXPECT_EQ(e23, 3.0f);
    const size_t indicesAt = IndexBufferAt(*mesh);
    // The count is in bytes, not indices: three 16-bit indices.
    EXPECT_EQ(ReadU32(bytes, indicesAt), 6u);
    // Six bytes of indices are padded with two zeros to a multiple of four, which puts the skin
    // count at 4 + 6 + 2 = 12.
    EXPECT_EQ(bytes[indicesAt + 4 + 6], 0);
    EXPECT_EQ(bytes[indicesAt + 4 + 7], 0);
    EXPECT_EQ(ReadU32(bytes, indicesAt + 12), 0u) << "the skin follows the padding";
    // An uncompressed mesh ends with eleven empty packed vectors, the box and the usage flags.
    const size_t compressedSize = 5 * 20 + 6 * 12;
    const size_t compressedAt = bytes.size() - 28 - compressedSize;
    for (size_t i = compressedAt; i < compressedAt + compressedSize; ++i) ASSERT_EQ(bytes[i], 0) << i;
    DestroySingleObject(mesh);
}

TEST(MeshSerializedForm, RoundTripsUncompressedAndAsObjectCopy) {
    Morva::Mesh* mesh = meshtest::NewQuadMesh();
    mesh->SetName("quad");
    // Everything added here refers only to what exists: bone 0 has a bind pose, vertex 2 is one of
    // four, and the shape and the channel each cover one entry. A reference out of range would
    // make the reader clear the mesh.
    mesh->GetSkin().resize(4, BoneInfluence{{1, 0, 0, 0}, {0, 0, 0, 0}});
    mesh->GetBindPose().resize(1, Matrix4x4f());
    mesh->GetBlendShapeData().vertices.push_back(BlendShapeVertex{Vector3f(0, 0, 1), {}, {}, 2});
    mesh->GetBlendShapeData().shapes.push_back(MeshBlendShape{0, 1, false, false});
    mesh->GetBlendShapeData().channels.push_back(MeshBlendShapeChannel{"ab", 7, 0, 1});
    mesh->GetBlendShapeData().fullWeights.push_back(100.0f);
    mesh->SetMeshCompression(2);
    for (uint32_t flags : {0u, uint32_t(kIsCloningObject)}) {
        if (flags == 0) mesh->SetMeshCompression(0);
        std::vector<uint8_t> bytes = WriteMesh(*mesh, flags);
        Morva::Mesh* read = ReadMesh(bytes, flags);
        EXPECT_STREQ(read->GetName(), "quad");
        EXPECT_EQ(read->GetVertexCount(), 4u);
        EXPECT_EQ(read->GetIndexBuffer(), mesh->GetIndexBuffer());
        EXPECT_EQ(read->GetSkin().size(), 4u);
        EXPECT_EQ(read->GetBlendShapeData().channels[0].name, "ab");
        EXPECT_EQ(0, std::memcmp(read->GetVertexData().GetDataPtr(), mesh->GetVertexData().GetDataPtr(),
                                 mesh->GetVertexData().GetDataSize()));
        // Comparing the whole output also covers fields that have no check of their own above.
        EXPECT_EQ(WriteMesh(*read, flags), bytes) << "a second write gives the same bytes";
        DestroySingleObject(read);
    }
    DestroySingleObject(mesh);
}

TEST(MeshSerializedForm, CompressedMeshWritesEmptyArraysAndReadsBack) {
    Morva::Mesh* mesh = meshtest::NewQuadMesh();
    mesh->SetMeshCompression(2);
    std::vector<uint8_t> bytes = WriteMesh(*mesh);
    // The offset comes from the source mesh, whose submeshes and bind poses are written in full
    // even when the geometry is compressed.
    const size_t indicesAt = IndexBufferAt(*mesh);
    EXPECT_EQ(ReadU32(bytes, indicesAt), 0u);
    // With no indices there is no padding either, so the skin count comes straight after the index
    // count, and the vertex data 4 bytes later.
    EXPECT_EQ(ReadU32(bytes, indicesAt + 4), 0u) << "empty skin";
    EXPECT_EQ(ReadU32(bytes, indicesAt + 8), 0u) << "vertex data without channels";
    Morva::Mesh* read = ReadMesh(bytes);
    EXPECT_EQ(read->GetIndexBuffer(), mesh->GetIndexBuffer());
    ASSERT_EQ(read->GetVertexCount(), 4u);
    // The channels are rebuilt from the packed vectors alone, since the plain vertex data was
    // written without any.
    EXPECT_EQ(read->GetAvailableChannels(), mesh->GetAvailableChannels());
    StrideIterator<Vector3f> a = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kVertexChannelPosition);
    StrideIterator<Vector3f> b = read->GetVertexData().MakeStrideIterator<Vector3f>(kVertexChannelPosition);
    StrideIterator<Vector3f> n = read->GetVertexData().MakeStrideIterator<Vector3f>(kVertexChannelNormal);
    for (int v = 0; v < 4; ++v) {
        // Packing positions loses precision, so they are compared with a tolerance, unlike the
        // indices, which must match exactly.
        EXPECT_NEAR(a[v].x, b[v].x, 1e-4f);
        EXPECT_NEAR(a[v].y, b[v].y, 1e-4f);
        EXPECT_NEAR(n[v].z, 1.0f, 1e-4f);
    }
    DestroySingleObject(read);
    DestroySingleObject(mesh);
}

// Hostile files: made by our writer, then damaged. Every case clears the mesh with an error.
TEST(MeshSerializedForm, DamagedFilesClearTheMesh) {
    struct Case {
        const char* name;
        std::function<void(Morva::Mesh&)> prepare;                        // state the writer does not check
        std::function<void(Morva::Mesh&, std::vector<uint8_t>&)> damage;  // bytes changed after writing
    };
    // A submesh record starts 4 bytes after SubMeshesAt(), with its start at 0, its index count at
    // 4 and its topology at 8. The first case overwrites the low byte of the second 16-bit index
    // with 9, while the quad has only vertices 0 to 3.
    const Case cases[] = {
        {"index beyond the vertices", nullptr,
         [](Morva::Mesh& m, std::vector<uint8_t>& b) { b[IndexBufferAt(m) + 4 + 2] = 9; }},
        {"submesh longer than the index buffer", nullptr,
         [](Morva::Mesh&, std::vector<uint8_t>& b) { WriteU32(b, SubMeshesAt() + 4 + 4, 100); }},
        {"submesh not at the start", nullptr,
         [](Morva::Mesh&, std::vector<uint8_t>& b) { WriteU32(b, SubMeshesAt() + 4, 2); }},
        {"unknown topology", nullptr,
         [](Morva::Mesh&, std::vector<uint8_t>& b) { WriteU32(b, SubMeshesAt() + 4 + 8, 9); }},
        {"skin shorter than the vertices", [](Morva::Mesh& m) { m.GetSkin().resize(3, BoneInfluence()); }, nullptr},
        {"negative bone index",
         [](Morva::Mesh& m) {
             m.GetSkin().resize(4, BoneInfluence());
             // The skin has the right length, so the negative index is the only thing wrong.
             m.GetSkin()[1].boneIndex[2] = -1;
         },
         nullptr},
        {"bone index past the bind poses",
         [](Morva::Mesh& m) {
             m.GetBindPose().resize(2, Matrix4x4f());
             m.GetSkin().resize(4, BoneInfluence());
             // Two bind poses allow bones 0 and 1, so 2 is the first index outside.
             m.GetSkin()[3].boneIndex[0] = 2;
         },
         nullptr},
        {"blend-shape vertex index past the vertices",
         [](Morva::Mesh& m) {
             // Vertices run from 0 to 3, so 4 is just past the end. The shape and the weight that
             // follow are valid, which leaves this index as the only error.
             m.GetBlendShapeData().vertices.push_back(BlendShapeVertex{{}, {}, {}, 4});
             m.GetBlendShapeData().shapes.push_back(MeshBlendShape{0, 1, false, false});
             m.GetBlendShapeData().fullWeights.push_back(100.0f);
         },
         nullptr},
        {"blend shape past its vertices",
         [](Morva::Mesh& m) {
             // The shape claims three vertices from 0 on, but none are stored.
             m.GetBlendShapeData().shapes.push_back(MeshBlendShape{0, 3, false, false});
             m.GetBlendShapeData().fullWeights.push_back(100.0f);
         },
         nullptr},
        {"channel past its shapes",
         [](Morva::Mesh& m) {
             // The channel claims two shapes from 0 on, but there are none.
             m.GetBlendShapeData().channels.push_back(MeshBlendShapeChannel{"x", 0, 0, 2});
         },
         nullptr},
        {"unknown vertex channel format", nullptr,
         [](Morva::Mesh& m, std::vector<uint8_t>& b) {
             // m_VertexData: channels, count, count of 6 channel records; the normal's format byte.
             const size_t at = IndexBufferAt(m) + 4 + 12 + 4 + 4 + 4 + 4 + 4 * kVertexChannelNormal + 2;
             // The offset passes the index count (4), six 16-bit indices (12), the skin count, the
             // channel mask, the vertex count and the number of channel records (4 each), then
             // goes to byte 2 of the normal's 4-byte record.
             b[at] = 7;
         }},
    };
    for (const Case& c : cases) {
        Morva::Mesh* mesh = meshtest::NewQuadMesh();
        // Prepared cases go through the writer in their bad state; the others are written intact
        // and changed afterwards. Either way the reader is the one that must notice.
        if (c.prepare) c.prepare(*mesh);
        std::vector<uint8_t> bytes = WriteMesh(*mesh);
        if (c.damage) c.damage(*mesh, bytes);
        // Capturing starts after writing, so the message can only come from the read.
        meshtest::LogCapture log;
        Morva::Mesh* read = ReadMesh(bytes);
        EXPECT_TRUE(log.Contains("is corrupt")) << c.name;
        EXPECT_EQ(read->GetVertexCount(), 0u) << c.name;
        EXPECT_TRUE(read->GetIndexBuffer().empty()) << c.name;
        // A cleared mesh still has one submesh, not zero.
        EXPECT_EQ(read->GetSubMeshCount(), 1u) << c.name;
        EXPECT_TRUE(read->GetSkin().empty()) << c.name;
        // The awake that follows loading must cope with a cleared mesh, and no vertex buffer may
        // come out of it.
        read->AwakeAfterLoad(2);
        EXPECT_EQ(read->GetOrCreateVBO(0), nullptr) << c.name;
        DestroySingleObject(read);
        DestroySingleObject(mesh);
    }
}

TEST(MeshSerializedForm, TruncatedFilesNeverReadOutside) {
    Morva::Mesh* mesh = meshtest::NewQuadMesh();
    mesh->GetSkin().resize(4, BoneInfluence());
    // Level 0 stores plain arrays and level 3 packed vectors, so the cuts fall into both forms.
    for (int level : {0, 3}) {
        mesh->SetMeshCompression(level);
        const std::vector<uint8_t> bytes = WriteMesh(*mesh);
        meshtest::LogCapture log;
        // Cuts start at an empty file. A step of 3 shares no factor with 4, so in turn they land
        // on every position within a 4-byte field.
        for (size_t cut = 0; cut < bytes.size(); cut += 3) {
            std::vector<uint8_t> part(bytes.begin(), bytes.begin() + cut);
            Morva::Mesh* read = ReadMesh(part);
            // Whatever survived is consistent with itself.
            std::vector<uint32_t> triangles;
            read->GetTriangles(triangles);
            // A cut file may still leave some geometry, but no triangle may refer to a vertex that
            // was not read.
            for (uint32_t index : triangles) ASSERT_LT(index, read->GetVertexCount());
            DestroySingleObject(read);
        }
    }
    DestroySingleObject(mesh);
}

TEST(MeshSerializedForm, TypeTreeShape) {
    Morva::Mesh* mesh = meshtest::NewMesh();
    TypeTree tree;
    GenerateTypeTree(*mesh, tree, 0);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children) names.push_back(child.m_Name.c_str());
    // The names must match in order as well, because the fields follow each other in the file in
    // this order and the offset helpers above count on it.
    EXPECT_EQ(names,
              (std::vector<std::string>{"m_Name", "m_SubMeshes", "m_Shapes", "m_BindPose", "m_BoneNameHashes",
                                        "m_RootBoneNameHash", "m_MeshCompression", "m_StreamCompression",
                                        "m_IsReadable", "m_KeepVertices", "m_KeepIndices", "m_IndexBuffer", "m_Skin",
                                        "m_VertexData", "m_CompressedMesh", "m_LocalAABB", "m_MeshUsageFlags"}));
    EXPECT_EQ(tree.m_Type, "Mesh");
    EXPECT_EQ(tree.m_Version, 8);
    DestroySingleObject(mesh);
}

TEST(MeshOwnerCopies, CopyOnceThenReuse) {
    Morva::Mesh* shared = meshtest::NewQuadMesh();
    shared->SetName("rock");
    meshtest::MeshUserComponent* owner = CreateObject<meshtest::MeshUserComponent>();
    Morva::Mesh* copy = InstantiateMeshForOwner(shared, *owner);
    ASSERT_NE(copy, shared);
    EXPECT_STREQ(copy->GetName(), "rock Instance");
    EXPECT_EQ(copy->GetOwnerInstanceID(), owner->GetInstanceID());
    EXPECT_EQ(copy->GetIndexBuffer(), shared->GetIndexBuffer());
    // A mesh that already belongs to the owner is handed back as it is, so asking repeatedly does
    // not pile up copies.
    EXPECT_EQ(InstantiateMeshForOwner(copy, *owner), copy);
    // A shared mesh without vertex bytes is taken over.
    Morva::Mesh* empty = meshtest::NewMesh();
    // There is nothing to copy, so the same object is returned and the owner is recorded on it.
    EXPECT_EQ(InstantiateMeshForOwner(empty, *owner), empty);
    EXPECT_EQ(empty->GetOwnerInstanceID(), owner->GetInstanceID());
    DestroySingleObject(copy);
    DestroySingleObject(empty);
    DestroySingleObject(shared);
    DestroySingleObject(owner);
}

}  // namespace

namespace {

// An array redirected to the file's resource image becomes a view of the image, for that array only.
TEST(MeshSerializedForm, RedirectedArraysBorrowTheResourceImage) {
    // Shared by both passes of the loop; the message is looked for only in the second, which uses
    // the bad offset.
    meshtest::LogCapture log;
    const BlendShapeVertex stored[2] = {{Vector3f(1, 2, 3), {}, {}, 7}, {Vector3f(4, 5, 6), {}, {}, 9}};
    // Sixteen filler bytes come before the records, so a reader that ignored the offset would get
    // 0xAB bytes instead of the stored values.
    std::vector<uint8_t> image(16 + sizeof(stored), 0xAB);
    std::memcpy(image.data() + 16, stored, sizeof(stored));
    // mkstemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char path[] = "/tmp/morva-mesh-resource-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    ASSERT_EQ(write(file, image.data(), image.size()), ssize_t(image.size()));
    close(file);
    ResourceImage resource(path, false);
    // Once the image has been opened the name is no longer needed, and removing it now leaves no
    // file behind if a later check fails.
    unlink(path);

    // Offset 16 is where the records begin; 1000 lies past the end of the image.
    for (uint32_t offset : {16u, 1000u}) {
        // vertices: (count 2, offset); shapes, channels and weights empty and read from the file itself.
        std::vector<uint8_t> bytes(4 * 5, 0);
        // These fill the first two of five words. The three left at zero are the counts of the
        // shapes, channels and weights.
        const uint32_t head[2] = {2, offset};
        std::memcpy(bytes.data(), head, 8);
        MemoryCacheReader cache(bytes);
        CachedReader reader;
        reader.InitRead(cache, 0, bytes.size());
        ResourceImage* images[CachedReader::kResourceImageCount] = {&resource, nullptr, nullptr};
        reader.SetResourceImages(images);
        // With an image active, the next array's count is followed by an offset into the image
        // instead of by its elements. Slot 0 is the only one filled above.
        reader.SetActiveResourceImage(0);
        BinaryReadTransfer transfer;
        transfer.SetReader(reader);
        BlendShapeData shapes;
        shapes.Transfer(transfer);
        reader.End();
        if (offset == 16) {
            ASSERT_EQ(shapes.vertices.size(), 2u);
            // Not owning the data shows that the elements were not copied. The image must
            // therefore outlive the array for as long as it stays a view.
            EXPECT_FALSE(shapes.vertices.owns_data());
            EXPECT_EQ(shapes.vertices[1].index, 9u);
            EXPECT_EQ(shapes.vertices[0].vertex, Vector3f(1, 2, 3));
            EXPECT_EQ(reader.GetActiveResourceImage(), nullptr) << "the redirect applies to one array";
            // Growing copies out of the image into owned storage first.
            shapes.vertices.push_back(BlendShapeVertex());
            // The view cannot grow in place, so the two stored elements move into memory of the
            // array's own and must survive the move.
            EXPECT_TRUE(shapes.vertices.owns_data());
            EXPECT_EQ(shapes.vertices[1].index, 9u);
        } else {
            EXPECT_TRUE(shapes.vertices.empty()) << "an offset outside the image gives nothing";
            EXPECT_TRUE(log.Contains("out of bounds"));
        }
        // Holds for both offsets: a refused redirect still leaves the reader at the counts that
        // follow.
        EXPECT_TRUE(shapes.shapes.empty());
    }
}

}  // namespace
