/*
 * Turns a render mesh into collision data for the physics kit. ExtractCollisionData copies the
 * positions, gathers the submeshes into one 16-bit triangle list and lets WeldVertexArray merge
 * equal positions. CookMesh runs that step, applies an optional matrix and has the kit cook the
 * result into a MemoryStream. CreateNxMeshFromMesh then builds a kit mesh from a temporary stream,
 * while CookMeshToNewStream hands the stream itself to the caller. Indices are checked before
 * welding, because welding uses them to look up the remap table.
 */
#include "Runtime/Physics/CollisionMeshData.h"

#include <cstring>
#include <new>
#include <unordered_map>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/TriangleStripUtility.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace {

// Holds the raw bits of the three floats, so equality and hashing see the same data, as the hash
// map requires.
struct WeldPositionKey {
    uint32_t bits[3];
    bool operator==(const WeldPositionKey& o) const {
        return bits[0] == o.bits[0] && bits[1] == o.bits[1] && bits[2] == o.bits[2];
    }
};
struct WeldPositionHash {
    size_t operator()(const WeldPositionKey& k) const {
        // The products are 32-bit unsigned and wrap on overflow, which is well defined; the result
        // is widened to size_t only at the end.
        return size_t(k.bits[0] * 73856093u ^ k.bits[1] * 19349663u ^ k.bits[2] * 83492791u);
    }
};

WeldPositionKey WeldKeyOf(const Vector3f& p) {
    // Exact equality of the values: -0 and 0 are one position.
    WeldPositionKey key;
    for (int i = 0; i < 3; ++i) {
        // Minus zero equals zero as a float but differs in its sign bit, so without this step the
        // two would become separate keys.
        float v = p[i] == 0.0f ? 0.0f : p[i];
        std::memcpy(&key.bits[i], &v, 4);
    }
    return key;
}

}  // namespace

// For positions A, B, A the kept table is A, B and remap is 0, 1, 0; an index of 2 is rewritten to
// 0 and the result is true. Incoming indices must be below the number of positions.
bool WeldVertexArray(std::vector<Vector3f>& positions, std::vector<uint16_t>& indices, std::vector<uint16_t>& remap) {
    std::unordered_map<WeldPositionKey, uint16_t, WeldPositionHash> kept;
    kept.reserve(positions.size());
    remap.assign(positions.size(), 0);
    std::vector<Vector3f> welded;
    welded.reserve(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        // The candidate number is the size before the push, so it is the slot a new position is
        // about to take. For a known position emplace inserts nothing and returns the earlier
        // entry, so remap is right in both cases.
        auto found = kept.emplace(WeldKeyOf(positions[i]), uint16_t(welded.size()));
        if (found.second) welded.push_back(positions[i]);
        remap[i] = found.first->second;
    }
    const bool merged = welded.size() != positions.size();
    for (uint16_t& index : indices) index = remap[index];
    positions.swap(welded);
    return merged;
}

// On failure the output vectors may already be partly filled, so callers must not use them after a
// false result.
bool ExtractCollisionData(Morva::Mesh& mesh, std::vector<Vector3f>& positions, std::vector<uint16_t>& indices,
                          std::vector<uint16_t>& remap) {
    const uint32_t vertexCount = mesh.GetVertexCount();
    if (vertexCount == 0) return false;
    // The data decides, not the readable flag: a mesh that keeps its vertices for its collider cooks.
    if (mesh.GetVertexData().GetDataPtr() == nullptr) {
        ReportLogMessage("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible",
                         __LINE__, kLogModeError, mesh.GetInstanceID());
        return false;
    }
    // 16-bit indices name at most 65536 vertices; the welded table could not count past them.
    if (vertexCount > 0x10000u) {
        ReportLogMessage("Failed to extract collision data: the mesh has more vertices than 16-bit indices reach.",
                         __LINE__, kLogModeError, mesh.GetInstanceID());
        return false;
    }
    positions.resize(vertexCount);
    mesh.ExtractVertexArray(positions.data());
    indices.clear();
    const size_t indexBytes = mesh.GetIndexBuffer().size();
    for (uint32_t s = 0; s < mesh.GetSubMeshCount(); ++s) {
        const SubMesh& sub = mesh.GetSubMesh(s);
        if (sub.indexCount == 0) continue;
        // An index takes two bytes: firstByte 12 with 6 indices needs a buffer of 24 bytes. The
        // sum below is made in 64 bits so that large table values cannot wrap around and pass.
        const uint16_t* source = mesh.GetSubMeshBuffer16(s);
        // The submesh table comes from files: its range is checked against the index buffer.
        if (source == nullptr || uint64_t(sub.firstByte) + uint64_t(sub.indexCount) * 2 > indexBytes) {
            ReportLogMessage("Failed to extract collision data: a submesh lies outside the mesh's indices.", __LINE__,
                             kLogModeError, mesh.GetInstanceID());
            return false;
        }
        // Submeshes are appended to one shared list; start marks where this one begins, so the
        // range check below covers just the new indices.
        const size_t start = indices.size();
        if (sub.topology == kPrimitiveTriangles) {
            // Leaves out an incomplete last triangle: 8 indices give 6.
            indices.insert(indices.end(), source, source + sub.indexCount - sub.indexCount % 3);
        } else if (sub.topology == kPrimitiveTriangleStripDeprecated) {
            // The converter writes through a raw pointer, so the triangles are counted first and
            // the list is grown to fit them.
            const int triangles = CountStripTriangles(source, int(sub.indexCount));
            indices.resize(start + size_t(triangles) * 3);
            ConvertStripToTriangles(source, int(sub.indexCount), indices.data() + start);
        } else {
            ReportLogMessage("Failed to extract collision data: non-triangle mesh.", __LINE__, kLogModeError, 0);
            return false;
        }
        for (size_t i = start; i < indices.size(); ++i) {
            if (indices[i] >= vertexCount) {
                ReportLogMessage("Failed to extract collision data: an index lies outside the mesh's vertices.",
                                 __LINE__, kLogModeError, mesh.GetInstanceID());
                return false;
            }
        }
    }
    // The result only tells whether anything merged; a mesh without duplicates is no failure.
    WeldVertexArray(positions, indices, remap);
    return true;
}

// The descriptions point into the local vectors, which therefore have to stay alive and unresized
// until the cook call returns.
bool CookMesh(Morva::Mesh& mesh, bool convex, const Matrix4x4f& matrix, int transformFlags, MemoryStream& stream) {
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices, remap;
    if (!ExtractCollisionData(mesh, positions, indices, remap)) return false;
    // Runs after welding, so vertices are merged by their positions in the mesh and not by the
    // transformed ones.
    if (transformFlags != 0)
        for (Vector3f& p : positions) p = matrix.MultiplyPoint3(p);
    // The braces copy the three values before the vector grows. The list goes from 3 to 6 indices,
    // two triangles over the same vertices.
    if (indices.size() == 3) indices.insert(indices.end(), {indices[0], indices[1], indices[2]});
    // The hull is computed from the points alone. Triangles and the mirror flag play no part, so a
    // mesh without indices gets through here but is turned away by the triangle path below.
    if (convex) {
        NxConvexMeshDesc desc;
        desc.numVertices = uint32_t(positions.size());
        desc.pointStrideBytes = sizeof(Vector3f);
        desc.points = positions.data();
        desc.flags = NX_CF_COMPUTE_CONVEX;
        return NxCookConvexMesh(desc, stream);
    }
    if (indices.empty()) return false;
    NxTriangleMeshDesc desc;
    desc.numVertices = uint32_t(positions.size());
    desc.numTriangles = uint32_t(indices.size() / 3);
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.triangleStrideBytes = 3 * sizeof(uint16_t);
    desc.points = positions.data();
    desc.triangles = indices.data();
    desc.flags =
        NX_MF_16_BIT_INDICES | ((transformFlags & kCookTransformMirrored) != 0 ? uint32_t(NX_MF_FLIPNORMALS) : 0u);
    desc.heightFieldVerticalAxis = 255;
    desc.heightFieldVerticalExtent = 0;
    desc.convexEdgeThreshold = 0.001f;
    return NxCookTriangleMesh(desc, stream);
}

// The convex argument decides which kit type the untyped result points to; the caller must cast it
// by the same value.
void* CreateNxMeshFromMesh(Morva::Mesh& mesh, bool convex, const Matrix4x4f& matrix, int transformFlags) {
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr) return nullptr;
    MemoryStream stream(nullptr, 0);
    if (!CookMesh(mesh, convex, matrix, transformFlags, stream)) return nullptr;
    if (convex) return sdk->createConvexMesh(stream);
    return sdk->createTriangleMesh(stream);
}

MemoryStream* CookMeshToNewStream(Morva::Mesh& mesh, bool convex) {
    void* memory =
        AllocateLabeled(sizeof(MemoryStream), alignof(MemoryStream), MemoryLabel::Physics, kAllocateOptionNone, "", 0);
    // Constructed in memory from AllocateLabeled, so the owner has to run the destructor and free
    // it through the matching allocator, not with a plain delete.
    MemoryStream* stream = new (memory) MemoryStream(nullptr, 0);
    CookMesh(mesh, convex, Matrix4x4f(), 0, *stream);
    return stream;
}
