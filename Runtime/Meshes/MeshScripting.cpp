// The mesh's editing operations: what scripts and engine code call to build and change a mesh.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/SkinMeshInfo.h"
#include "Runtime/Meshes/TriangleStripUtility.h"

namespace {
// A mesh may not have more vertices than 16-bit indices reach.
constexpr uint32_t kMeshMaxVertexCount = 65536;

// One channel's elements into the interleaved vertices, each of a size known here so that no element is a library call
// (a UI draw call's colours and UVs went through one per vertex at every refill).
template <size_t kSize>
void CopyElements(uint8_t* out, size_t stride, const uint8_t* in, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) std::memcpy(out + i * stride, in + i * kSize, kSize);
}

// When stride equals elementSize, the channel lies alone without gaps and one copy does it.
// Otherwise each element lands one stride apart and the bytes of the other channels between them
// stay untouched: with stride 24 and elementSize 12, vertex 2 is read at byte 24 and written at
// byte 48.
void CopyChannel(uint8_t* out, size_t stride, const uint8_t* in, uint32_t count, size_t elementSize) {
    if (stride == elementSize) {
        std::memcpy(out, in, size_t(count) * elementSize);
        return;
    }
    switch (elementSize) {
        case 4:
            return CopyElements<4>(out, stride, in, count);
        case 8:
            return CopyElements<8>(out, stride, in, count);
        case 12:
            return CopyElements<12>(out, stride, in, count);
        case 16:
            return CopyElements<16>(out, stride, in, count);
        default:
            for (uint32_t i = 0; i < count; ++i) std::memcpy(out + i * stride, in + i * elementSize, elementSize);
    }
}

// A bounds pass starts from the empty box, whose sides are never NaN, and a side only ever takes a point's ordered
// coordinate, so each component is MinComponent's ordered answer (a NaN coordinate leaves the side as the library's
// fminf would): the same box without the unordered test and its branch at every component. The SSE minimum and
// maximum of (point, side) answer exactly that (the side where the point is not smaller or larger, NaN included), three
// components at once.
class BoxOfPoints {
  public:
#if defined(__SSE2__)
    void Enclose(const Vector3f& p) {
        // Loads x and y as a pair and z alone, so exactly 12 bytes are read. A four-float load
        // would run past the last position in the buffer. The fourth lane is 0 and is dropped in
        // Box().
        const __m128 xy = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&p.x));
        const __m128 point = _mm_movelh_ps(xy, _mm_load_ss(&p.z));
        // The point has to stay the first operand. When either value is NaN the instruction
        // returns the second one, so swapping them would let a NaN coordinate replace a good side.
        m_Lo = _mm_min_ps(point, m_Lo);
        m_Hi = _mm_max_ps(point, m_Hi);
    }
    MinMaxAABB Box() const {
        // If no point was enclosed, the sides come out as +infinity and -infinity. The submesh
        // passes test for that with IsEmpty before converting the box.
        alignas(16) float lo[4], hi[4];
        _mm_store_ps(lo, m_Lo);
        _mm_store_ps(hi, m_Hi);
        return MinMaxAABB(Vector3f(lo[0], lo[1], lo[2]), Vector3f(hi[0], hi[1], hi[2]));
    }

  private:
    __m128 m_Lo = _mm_set1_ps(HUGE_VALF);
    __m128 m_Hi = _mm_set1_ps(-HUGE_VALF);
#else
    void Enclose(const Vector3f& p) {
        // The comparison is false for a NaN coordinate and on a tie, so the side keeps its value,
        // just as in the SSE version.
        m_Lo.x = p.x < m_Lo.x ? p.x : m_Lo.x;
        m_Lo.y = p.y < m_Lo.y ? p.y : m_Lo.y;
        m_Lo.z = p.z < m_Lo.z ? p.z : m_Lo.z;
        m_Hi.x = p.x > m_Hi.x ? p.x : m_Hi.x;
        m_Hi.y = p.y > m_Hi.y ? p.y : m_Hi.y;
        m_Hi.z = p.z > m_Hi.z ? p.z : m_Hi.z;
    }
    MinMaxAABB Box() const { return MinMaxAABB(m_Lo, m_Hi); }

  private:
    Vector3f m_Lo{HUGE_VALF, HUGE_VALF, HUGE_VALF};
    Vector3f m_Hi{-HUGE_VALF, -HUGE_VALF, -HUGE_VALF};
#endif
};

// Whole quads from vertex 0 in the order the UI's draw calls list them (a, a+1, a+2, a+2, a+3, a for a = 0, 4, 8 ...),
// up to this many indices; longer lists take the general pass.
constexpr uint32_t kQuadListMaxIndices = 6 * 4096;

const uint16_t* QuadList() {
    // Built once, at the first call, and kept for the life of the program. It holds 24576 indices
    // for 4096 quads; the highest vertex is 4095 * 4 + 3 = 16383, so the 16-bit casts lose
    // nothing.
    static const std::vector<uint16_t> list = [] {
        std::vector<uint16_t> out(kQuadListMaxIndices);
        for (uint32_t q = 0; q < kQuadListMaxIndices / 6; ++q) {
            const uint16_t a = uint16_t(q * 4);
            const uint16_t quad[6] = {a, uint16_t(a + 1), uint16_t(a + 2), uint16_t(a + 2), uint16_t(a + 3), a};
            std::memcpy(&out[q * 6], quad, sizeof(quad));
        }
        return out;
    }();
    return list.data();
}

// The index list is that list of quads, so it reaches exactly the vertices below 4 * count / 6.
bool IsQuadListFromZero(const uint16_t* indices, uint32_t count) {
    // The limit on count comes before the memcmp because it keeps the comparison inside the table.
    // The 12 indices 0,1,2,2,3,0,4,5,6,6,7,4 match and reach vertices 0 to 7; the same pattern
    // starting at vertex 4 does not match.
    return count != 0 && count % 6 == 0 && count <= kQuadListMaxIndices &&
           std::memcmp(indices, QuadList(), size_t(count) * 2) == 0;
}
}  // namespace

// Replaces the positions and, if the count differs, resizes every channel. Null positions count as
// zero vertices. Both size checks come before the first write, so a refused call leaves the mesh
// as it was. A mesh with stream compression is left alone without an error.
void Morva::Mesh::SetVertices(const Vector3f* positions, uint32_t count) {
    if (m_StreamCompression != 0) return;
    if (positions == nullptr) count = 0;
    if (count >= kMeshMaxVertexCount) {
        ErrorStringObject("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", GetInstanceID());
        return;
    }
    const uint32_t oldCount = m_VertexData.GetVertexCount();
    if (count < oldCount) {
        // Shrinking is refused while any index still points past the new end: with count 4, an
        // index of 3 passes and an index of 4 fails. To make a mesh smaller, replace or clear its
        // triangles first. Growing cannot break an index, so it skips this scan.
        const uint8_t* bytes = m_IndexBuffer.data();
        for (size_t i = 0; i + 1 < m_IndexBuffer.size(); i += 2) {
            uint16_t index;
            std::memcpy(&index, bytes + i, 2);
            if (index >= count) {
                ErrorStringObject(
                    "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by "
                    "the "
                    "triangles array.",
                    GetInstanceID());
                return;
            }
        }
    }
    WaitForRenderFence();
    if (count != oldCount) {
        ResizeVerticesWithLayout(count, m_VertexData.GetChannelMask() | kVertexChannelMaskPosition);
        // The mask is read again because the resize may have added the position channel. When a
        // mesh that already had vertices grows, the new ones get default values in the other
        // channels: from 4 to 6 vertices, two are filled starting at 4.
        const uint32_t others = m_VertexData.GetChannelMask() & ~uint32_t(kVertexChannelMaskPosition);
        if (oldCount != 0 && oldCount < count && others != 0)
            FillDefaultChannelValues(oldCount, count - oldCount, others);
    } else if (!m_VertexData.HasChannel(kVertexChannelPosition) || m_VertexData.GetDataPtr() == nullptr) {
        ResizeVerticesWithLayout(count, m_VertexData.GetChannelMask() | kVertexChannelMaskPosition);
    }
    StrideIterator<Vector3f> out = m_VertexData.MakeStrideIterator<Vector3f>(kVertexChannelPosition);
    if (!out.IsNull())
        for (uint32_t i = 0; i < count; ++i) out[i] = positions[i];
    SetChannelsDirty(kVertexChannelMaskPosition, false);
    // With an unchanged count the bounds are not recomputed and no listener is told. A caller that
    // moves vertices in place has to call RecalculateBounds itself if the box should follow.
    if (count == oldCount) return;
    ComputeBounds();
    NotifyBoundsChanged();
}

// Shared path of the normal, tangent, UV and colour setters. Values replace the whole channel, so
// count must equal the current vertex count and the vertices have to be set first. Null values or
// a zero count remove the channel from the layout. Elements are copied byte for byte, without any
// format conversion.
void Morva::Mesh::SetChannel(int channel, const void* values, uint32_t count, size_t elementSize, const char* name) {
    if (m_StreamCompression != 0) return;
    WaitForRenderFence();
    const uint32_t bit = 1u << channel;
    if (values != nullptr && count != 0) {
        if (count != m_VertexData.GetVertexCount()) {
            ErrorStringObject(FormatString("Mesh.%s is out of bounds. The supplied array needs to be the same size as "
                                           "the Mesh.vertices array.",
                                           name),
                              GetInstanceID());
            return;
        }
        if (!m_VertexData.HasChannel(channel) || m_VertexData.GetDataPtr() == nullptr)
            ResizeVerticesWithLayout(count, m_VertexData.GetChannelMask() | bit);
        // Pointer and stride are fetched only now, because adding the channel lays the vertices
        // out again and older values would no longer fit.
        uint8_t* out = m_VertexData.GetChannelPointer(channel);
        const size_t stride = m_VertexData.GetChannelStride(channel);
        const uint8_t* in = static_cast<const uint8_t*>(values);
        if (out != nullptr) CopyChannel(out, stride, in, count, elementSize);
    } else {
        ResizeVerticesWithLayout(m_VertexData.GetVertexCount(), m_VertexData.GetChannelMask() & ~bit);
    }
    SetChannelsDirty(bit, false);
}

void Morva::Mesh::SetNormals(const Vector3f* normals, uint32_t count) {
    SetChannel(kVertexChannelNormal, normals, count, sizeof(Vector3f), "normals");
}

void Morva::Mesh::SetTangents(const Vector4f* tangents, uint32_t count) {
    SetChannel(kVertexChannelTangent, tangents, count, sizeof(Vector4f), "tangents");
}

void Morva::Mesh::SetUV(int set, const Vector2f* uvs, uint32_t count) {
    // Set 0 is the first UV channel; any other number goes to the second.
    SetChannel(set == 0 ? kVertexChannelUV : kVertexChannelUV2, uvs, count, sizeof(Vector2f), set == 0 ? "uv" : "uv2");
}

void Morva::Mesh::SetColors32(const ColorRGBA32* colors, uint32_t count) {
    SetChannel(kVertexChannelColor, colors, count, sizeof(ColorRGBA32), "colors");
    // The colours are stored in the byte order they arrive in; the flag only takes over the
    // device's current setting. A compressed mesh keeps its flag, since SetChannel did not touch
    // its data.
    if (m_StreamCompression == 0) m_ColorsInDeviceOrder = GetGraphicsCaps().needsDeviceColorOrder;
}

void Morva::Mesh::SetColors(const ColorRGBAf* colors, uint32_t count) {
    if (colors == nullptr || count == 0) {
        SetColors32(nullptr, 0);
        return;
    }
    // The converted colours need to live only until SetColors32 returns, because SetChannel copies
    // them into the vertex data.
    std::vector<ColorRGBA32> bytes(count);
    for (uint32_t i = 0; i < count; ++i) bytes[i] = ConvertColorToRGBA32(colors[i]);
    SetColors32(bytes.data(), count);
}

// --- Triangles -------------------------------------------------------------------------------------

void Morva::Mesh::GetTriangles(std::vector<uint32_t>& out) const {
    // Submeshes are appended in order into one list. A submesh of lines or points logs an error
    // and adds nothing, and the rest are still collected.
    out.clear();
    for (uint32_t s = 0; s < GetSubMeshCount(); ++s) AppendSubMeshTriangles(out, s);
}

// Adds to the end of out without clearing it, as a plain triangle list with 32-bit indices,
// whatever triangle topology the submesh is stored in.
void Morva::Mesh::AppendSubMeshTriangles(std::vector<uint32_t>& out, uint32_t submesh) const {
    if (submesh >= GetSubMeshCount()) {
        ErrorStringObject("Failed getting triangles. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    const SubMesh& s = m_SubMeshes[submesh];
    if (s.topology == kPrimitiveLines || s.topology == kPrimitiveLineStrip || s.topology == kPrimitivePoints) {
        ErrorStringObject("Failed getting triangles. Submesh topology is lines or points.", GetInstanceID());
        return;
    }
    const uint16_t* indices = GetSubMeshBuffer16(submesh);
    if (indices == nullptr) return;
    // Never past the buffer, whatever the submesh claims.
    const uint32_t available = uint32_t((m_IndexBuffer.size() - s.firstByte) / 2);
    const uint32_t count = std::min(s.indexCount, available);
    if (s.topology == kPrimitiveTriangles) {
        out.insert(out.end(), indices, indices + count);
    } else if (s.topology == kPrimitiveTriangleStripDeprecated) {
        AppendStripAsTriangles(indices, count, out);
    } else if (s.topology == kPrimitiveQuads) {
        // Each quad is split along its first diagonal: 0,1,2,3 becomes 0,1,2 and 0,2,3. One to
        // three leftover indices at the end are dropped.
        for (uint32_t q = 0; q + 4 <= count; q += 4) {
            const uint32_t a = indices[q], b = indices[q + 1], c = indices[q + 2], d = indices[q + 3];
            out.insert(out.end(), {a, b, c, a, c, d});
        }
    }
}

// Takes 32-bit indices and also marks the shared collision meshes stale, which SetIndices does
// only when asked by flag.
bool Morva::Mesh::SetTriangles(const uint32_t* indices, uint32_t count, uint32_t submesh, int topology) {
    return SetIndices(indices, count, submesh, topology, kMeshIndicesMarkPhysicsStale);
}

// Replaces one submesh's indices. The flags decide whether indices points to 16-bit or 32-bit
// values, so a wrong flag misreads the array. With kMeshIndicesOnlyMakeRoom the pointer may be
// null: the range is sized but not filled. Every check runs before the first change, so a false
// result means the index data is untouched.
bool Morva::Mesh::SetIndices(const void* indices, uint32_t count, uint32_t submesh, int topology, int flags) {
    WaitForRenderFence();
    const bool onlyMakeRoom = (flags & kMeshIndicesOnlyMakeRoom) != 0;
    if (indices == nullptr && count != 0 && !onlyMakeRoom) {
        ErrorStringObject("failed setting triangles. triangles is NULL", GetInstanceID());
        return false;
    }
    if (submesh >= GetSubMeshCount()) {
        ErrorStringObject("Failed setting triangles. Submesh index is out of bounds.", GetInstanceID());
        return false;
    }
    // Only triangle lists are held to whole primitives: 6 indices pass and 7 fail. Other
    // topologies accept any count.
    if (topology == kPrimitiveTriangles && count % 3 != 0) {
        ErrorStringObject("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
                          GetInstanceID());
        return false;
    }
    if (!onlyMakeRoom && count != 0) {
        // Indices are checked against the vertices present now, so the vertices must be set before
        // the triangles. Under SetVertices' limit, an index that passes also fits in 16 bits,
        // which the narrowing in ReplaceSubMeshIndices depends on.
        const uint32_t vertexCount = m_VertexData.GetVertexCount();
        bool outOfBounds = false;
        if (flags & kMeshIndices16Bit) {
            const uint16_t* p = static_cast<const uint16_t*>(indices);
            for (uint32_t i = 0; i < count && !outOfBounds; ++i) outOfBounds = p[i] >= vertexCount;
        } else {
            const uint32_t* p = static_cast<const uint32_t*>(indices);
            for (uint32_t i = 0; i < count && !outOfBounds; ++i) outOfBounds = p[i] >= vertexCount;
        }
        if (outOfBounds) {
            ErrorStringObject("Failed setting triangles. Some indices are referencing out of bounds vertices.",
                              GetInstanceID());
            return false;
        }
    }
    ReplaceSubMeshIndices(submesh, indices, count, topology, flags);
    // This shortcut reads no index: it gives submesh 0 the full vertex range and the mesh's
    // current box. That box therefore has to be right before the call, and listeners are not told
    // of a bounds change.
    if (flags & kMeshIndicesWholeVertexRange) {
        m_SubMeshes[0].firstVertex = 0;
        m_SubMeshes[0].vertexCount = m_VertexData.GetVertexCount();
        m_SubMeshes[0].localAABB = m_LocalAABB;
    } else {
        // Only this submesh's range and box are renewed here; m_LocalAABB stays as it is. With
        // kMeshIndicesSkipBounds the submesh keeps its old box until the caller recomputes it.
        RecalculateSubMeshVertexRange(submesh);
        if ((flags & kMeshIndicesSkipBounds) == 0) {
            ComputeSubMeshBounds(submesh);
            NotifyBoundsChanged();
        }
    }
    if (flags & kMeshIndicesMarkPhysicsStale) m_PhysicsMeshes.MarkStale();
    SetChannelsDirty(0, true);
    return true;
}

// Throws away the existing submeshes and lays out new triangle ranges back to back. Counts of 6
// and 3 give first bytes 0 and 12 in an 18-byte buffer. The indices are not written here. Setting
// each submesh later with its reserved count then moves no other submesh's data.
void Morva::Mesh::ReserveSubMeshTriangles(const uint32_t* indexCounts, uint32_t submeshCount) {
    WaitForRenderFence();
    m_SubMeshes.clear();
    m_SubMeshes.resize(submeshCount);
    size_t bytes = 0;
    for (uint32_t k = 0; k < submeshCount; ++k) {
        SubMesh& s = m_SubMeshes[k];
        s.firstByte = uint32_t(bytes);
        s.indexCount = indexCounts[k];
        s.topology = kPrimitiveTriangles;
        bytes += size_t(indexCounts[k]) * 2;
    }
    m_IndexBuffer.resize(bytes);
}

// Resizes the submesh's byte range in place and shifts what follows. If submesh 0 grows from 6 to
// 9 indices, 6 bytes are inserted at byte 12 and submesh 1 moves from byte 12 to 18. The caller
// must have checked the submesh number and the indices.
void Morva::Mesh::ReplaceSubMeshIndices(uint32_t submesh, const void* indices, uint32_t count, int topology,
                                        int flags) {
    SubMesh& s = m_SubMeshes[submesh];
    // Both values are clamped to the buffer, so a submesh record that claims too much cannot push
    // the erase or insert below past its end.
    const size_t first = std::min<size_t>(s.firstByte, m_IndexBuffer.size());
    const size_t oldBytes = std::min<size_t>(size_t(s.indexCount) * 2, m_IndexBuffer.size() - first);
    const size_t newBytes = size_t(count) * 2;
    if (newBytes < oldBytes) {
        m_IndexBuffer.erase(m_IndexBuffer.begin() + first, m_IndexBuffer.begin() + first + (oldBytes - newBytes));
    } else if (newBytes > oldBytes) {
        m_IndexBuffer.insert(m_IndexBuffer.begin() + first + oldBytes, newBytes - oldBytes, 0);
    }
    s.firstByte = uint32_t(first);
    s.indexCount = count;
    s.topology = topology;
    // Each first byte is derived from the submesh before it. This relies on the submeshes lying in
    // the buffer in their own order and without gaps.
    for (size_t i = size_t(submesh) + 1; i < m_SubMeshes.size(); ++i)
        m_SubMeshes[i].firstByte = m_SubMeshes[i - 1].firstByte + 2 * m_SubMeshes[i - 1].indexCount;
    // Returning only after the layout is updated matters: the room and the later submeshes'
    // offsets are then right even when nothing is copied.
    if ((flags & kMeshIndicesOnlyMakeRoom) != 0 || count == 0) return;
    uint8_t* out = m_IndexBuffer.data() + first;
    if (flags & kMeshIndices16Bit) {
        std::memcpy(out, indices, newBytes);
    } else {
        const uint32_t* in = static_cast<const uint32_t*>(indices);
        for (uint32_t i = 0; i < count; ++i) {
            const uint16_t v = uint16_t(in[i]);
            std::memcpy(out + 2 * i, &v, 2);
        }
    }
}

// --- Bounds and normals ----------------------------------------------------------------------------

void Morva::Mesh::ComputeBounds() {
    // Computes the box of all vertices, used by an index or not, and then the box of each submesh
    // from its indices. Without vertices or float positions the mesh gets a default box.
    const uint32_t count = m_VertexData.GetVertexCount();
    StrideIterator<Vector3f> positions = m_VertexData.MakeStrideIterator<Vector3f>(kVertexChannelPosition);
    const bool floats = m_VertexData.GetChannel(kVertexChannelPosition).format == kChannelFormatFloat;
    uint32_t firstSubMeshDone = 0;
    if (count == 0 || positions.IsNull() || !floats) {
        m_LocalAABB = AABB();
    } else {
        // One submesh of quads from vertex 0 (a UI draw call's mesh): its box is the box of the vertices below 4q,
        // the vertex pass's own box when it has met them.
        const uint32_t quadVertices = GetSubMeshCount() == 1 ? QuadListVertices(0) : 0;
        // One accumulator serves both boxes, so each vertex is visited once. With 8 quad vertices
        // out of 10, the submesh's box is taken after vertex 7, and vertices 8 and 9 then widen
        // only the mesh's box.
        BoxOfPoints points;
        for (uint32_t v = 0; v < quadVertices; ++v) points.Enclose(positions[v]);
        if (quadVertices != 0) {
            const MinMaxAABB quads = points.Box();
            m_SubMeshes[0].localAABB = quads.IsEmpty() ? AABB() : quads.ToAABB();
            firstSubMeshDone = 1;
        }
        for (uint32_t v = quadVertices; v < count; ++v) points.Enclose(positions[v]);
        MinMaxAABB box = points.Box();
        // Each blend shape offset is added to its base position, so the box also covers any single
        // shape at full weight, but not the sum of several. Entries for vertices that do not exist
        // are skipped. The submesh boxes leave shapes out.
        for (const BlendShapeVertex& b : m_Shapes.vertices)
            if (b.index < count) box.Encapsulate(positions[b.index] + b.vertex);
        m_LocalAABB = box.ToAABB();
    }
    for (uint32_t s = firstSubMeshDone; s < GetSubMeshCount(); ++s) ComputeSubMeshBounds(s);
}

// Returns how many vertices the submesh covers if it is a plain quad list from vertex 0, or 0 if
// it is anything else: 18 matching indices give 12. A nonzero result also promises that all those
// vertices exist, so callers can read the positions without checking each index.
uint32_t Morva::Mesh::QuadListVertices(uint32_t submesh) const {
    const SubMesh& s = m_SubMeshes[submesh];
    const uint16_t* indices = GetSubMeshBuffer16(submesh);
    if (indices == nullptr || s.indexCount == 0 || s.firstByte > m_IndexBuffer.size()) return 0;
    const uint32_t count = std::min<uint32_t>(s.indexCount, uint32_t((m_IndexBuffer.size() - s.firstByte) / 2));
    if (!IsQuadListFromZero(indices, count) || count / 6 * 4 > m_VertexData.GetVertexCount()) return 0;
    return count / 6 * 4;
}

// Encloses only the vertices the submesh's indices name, so this box can be smaller than the
// mesh's. It changes no other submesh and tells no listener; callers do that.
void Morva::Mesh::ComputeSubMeshBounds(uint32_t submesh) {
    SubMesh& s = m_SubMeshes[submesh];
    const uint16_t* indices = GetSubMeshBuffer16(submesh);
    StrideIterator<Vector3f> positions = m_VertexData.MakeStrideIterator<Vector3f>(kVertexChannelPosition);
    const bool floats = m_VertexData.GetChannel(kVertexChannelPosition).format == kChannelFormatFloat;
    if (indices == nullptr || s.indexCount == 0 || positions.IsNull() || !floats) {
        s.localAABB = AABB();
        return;
    }
    const uint32_t count = std::min<uint32_t>(s.indexCount, uint32_t((m_IndexBuffer.size() - s.firstByte) / 2));
    const uint32_t vertexCount = m_VertexData.GetVertexCount();
    BoxOfPoints points;
    if (const uint32_t quadVertices = QuadListVertices(submesh)) {
        // Each vertex below 4q met first in the vertices' own order and again only inside the box (a side keeps its
        // value on a tie): the box of those vertices taken in order is the indices' box to the bit.
        for (uint32_t v = 0; v < quadVertices; ++v) points.Enclose(positions[v]);
    } else {
        // Indices beyond the vertex data are passed over. If none is left, the box is still empty
        // and the submesh gets the default box below instead of infinite sides.
        for (uint32_t i = 0; i < count; ++i)
            if (indices[i] < vertexCount) points.Enclose(positions[indices[i]]);
    }
    const MinMaxAABB box = points.Box();
    s.localAABB = box.IsEmpty() ? AABB() : box.ToAABB();
}

void Morva::Mesh::RecalculateBounds() {
    ComputeBounds();
    NotifyBoundsChanged();
}

// Sets the mesh's box only; the submesh boxes stay. The value lasts until the next ComputeBounds,
// for example when SetVertices changes the vertex count.
void Morva::Mesh::SetBounds(const AABB& bounds) {
    m_LocalAABB = bounds;
    NotifyBoundsChanged();
}

void Morva::Mesh::RecalculateNormals() {
    if (m_StreamCompression != 0) return;
    WaitForRenderFence();
    const uint32_t count = m_VertexData.GetVertexCount();
    if (count != 0 && m_VertexData.HasChannel(kVertexChannelPosition)) {
        if (!m_VertexData.HasChannel(kVertexChannelNormal))
            ResizeVerticesWithLayout(count, m_VertexData.GetChannelMask() | kVertexChannelMaskNormal);
        // The triangles of all submeshes go into one list, so a vertex shared by two submeshes
        // gets a normal smoothed across both.
        std::vector<uint32_t> triangles;
        GetTriangles(triangles);
        // Both iterators are made after the resize above, since adding the normal channel can move
        // the positions as well.
        StrideIterator<Vector3f> positions = m_VertexData.MakeStrideIterator<Vector3f>(kVertexChannelPosition);
        StrideIterator<Vector3f> normals = m_VertexData.MakeStrideIterator<Vector3f>(kVertexChannelNormal);
        if (!positions.IsNull() && !normals.IsNull())
            ComputeSmoothNormals(positions.GetRaw(), int(positions.GetStride()), triangles.data(), int(count),
                                 int(triangles.size() / 3), normals.GetRaw(), int(normals.GetStride()));
    }
    m_VerticesDirty = true;
    NotifyUsers(kDidModifyMesh);
}

// --- Copies and queries ----------------------------------------------------------------------------

void Morva::Mesh::CopyTransformed(const Morva::Mesh& source, const Matrix4x4f& matrix) {
    const VertexData& src = source.m_VertexData;
    const uint32_t count = src.GetVertexCount();
    ResizeVerticesWithLayout(count, src.GetChannelMask());

    // Normals go through the inverse transpose of the 3x3 part.
    Matrix3x3f normalMatrix(matrix);
    normalMatrix.InvertTranspose();
    // Scaling changes a normal's length, so it is normalised again: under a scale of (2,1,1),
    // (0.6,0.8,0) becomes (0.3,0.8,0) and is then divided by about 0.854. A result of almost no
    // length becomes zero instead of being divided by a tiny number.
    auto transformNormal = [&](const Vector3f& n) {
        Vector3f t = normalMatrix.MultiplyVector3(n);
        const float length = Magnitude(t);
        return length > 1e-5f ? t / length : Vector3f::zero;
    };
    // The vertex loop runs only if the resize produced the source's channel set, so a channel
    // found in the source is known to exist here too.
    const bool sameLayout = m_VertexData.GetChannelMask() == src.GetChannelMask();
    for (int c = 0; c < kVertexChannelCount && sameLayout; ++c) {
        if (!src.HasChannel(c) || src.GetDataPtr() == nullptr || m_VertexData.GetDataPtr() == nullptr) continue;
        const ChannelInfo& info = src.GetChannel(c);
        const bool floats = info.format == kChannelFormatFloat;
        if (c == kVertexChannelPosition && floats) {
            StrideIterator<Vector3f> in = src.MakeStrideIterator<Vector3f>(c);
            StrideIterator<Vector3f> out = m_VertexData.MakeStrideIterator<Vector3f>(c);
            for (uint32_t v = 0; v < count; ++v) out[v] = matrix.MultiplyPoint3(in[v]);
        } else if (c == kVertexChannelNormal && floats) {
            StrideIterator<Vector3f> in = src.MakeStrideIterator<Vector3f>(c);
            StrideIterator<Vector3f> out = m_VertexData.MakeStrideIterator<Vector3f>(c);
            for (uint32_t v = 0; v < count; ++v) out[v] = transformNormal(in[v]);
        } else if (c == kVertexChannelTangent && floats) {
            StrideIterator<Vector4f> in = src.MakeStrideIterator<Vector4f>(c);
            StrideIterator<Vector4f> out = m_VertexData.MakeStrideIterator<Vector4f>(c);
            for (uint32_t v = 0; v < count; ++v) {
                const Vector3f t = transformNormal(Vector3f(in[v].x, in[v].y, in[v].z));
                out[v] = Vector4f(t, in[v].w);
            }
        } else if (info == m_VertexData.GetChannel(c) || (info.format == m_VertexData.GetChannel(c).format &&
                                                          info.dimension == m_VertexData.GetChannel(c).dimension)) {
            // An element is its format size times its dimension, such as 4 * 2 = 8 bytes for a
            // float UV. Each side steps by its own stride, as the two layouts need not match.
            const size_t bytes = size_t(GetChannelFormatSize(info.format)) * info.dimension;
            const uint8_t* in = src.GetChannelPointer(c);
            uint8_t* out = m_VertexData.GetChannelPointer(c);
            for (uint32_t v = 0; v < count; ++v)
                std::memcpy(out + v * m_VertexData.GetChannelStride(c), in + v * src.GetChannelStride(c), bytes);
        }
    }
    m_IndexBuffer = source.m_IndexBuffer;
    m_SubMeshes = source.m_SubMeshes;
    m_Skin.assign(source.m_Skin.begin(), source.m_Skin.end());
    m_ColorsInDeviceOrder = source.m_ColorsInDeviceOrder;
    m_LocalAABB = source.m_LocalAABB;
    SetChannelsDirty(src.GetChannelMask(), true);
    ClearDerivedSkinData();
}

// Counts a quad as two triangles, so 8 quad indices give 4. A strip counts every step, including
// triangles with repeated vertices. Incomplete primitives at the end are not counted, and an
// unknown topology adds nothing.
int Morva::Mesh::GetPrimitiveCount() const {
    int total = 0;
    for (const SubMesh& s : m_SubMeshes) {
        // The count is made signed first: for an empty strip, n - 2 must be negative for the max
        // to give 0, where an unsigned value would wrap to a huge number.
        const int n = int(s.indexCount);
        switch (s.topology) {
            case kPrimitiveTriangles:
                total += n / 3;
                break;
            case kPrimitiveTriangleStripDeprecated:
                total += std::max(0, n - 2);  // a strip of fewer than 3 indices has no triangle
                break;
            case kPrimitiveQuads:
                total += (n / 4) * 2;
                break;
            case kPrimitiveLines:
                total += n / 2;
                break;
            case kPrimitiveLineStrip:
                total += std::max(0, n - 1);
                break;
            case kPrimitivePoints:
                total += n;
                break;
            default:
                break;
        }
    }
    return total;
}

// The caller provides room for GetVertexCount() entries. A mesh without positions fills them with
// zeros, so the whole array is written either way.
void Morva::Mesh::ExtractVertexArray(Vector3f* out) const {
    StrideIterator<Vector3f> positions = m_VertexData.MakeStrideIterator<Vector3f>(kVertexChannelPosition);
    for (uint32_t v = 0; v < m_VertexData.GetVertexCount(); ++v)
        out[v] = positions.IsNull() ? Vector3f::zero : positions[v];
}

// Follows the same rule as ExtractVertexArray: one entry per vertex, default values when the
// channel is missing.
void Morva::Mesh::ExtractUVArray(int set, Vector2f* out) const {
    const int channel = set == 0 ? kVertexChannelUV : kVertexChannelUV2;
    StrideIterator<Vector2f> uvs = m_VertexData.MakeStrideIterator<Vector2f>(channel);
    for (uint32_t v = 0; v < m_VertexData.GetVertexCount(); ++v) out[v] = uvs.IsNull() ? Vector2f() : uvs[v];
}
