// Cooked meshes: the kit's own cooked form, written by the cookers and read back by the SDK, and the
// triangle-mesh and convex shapes over them.
//
// Cooked form (machine byte order):
//   uint32 magic "KMSH", uint32 version 1, uint32 kind (1 triangles, 2 convex hull),
//   uint32 vertex count, uint32 triangle count, uint32 index size (2 or 4),
//   vertex count x 3 float32 positions (each within +-1e6), triangle count x 3 indices of the index size.
// A convex mesh stores its hull: the hull's vertices and its faces cut into triangles.

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/physics/KitInternal.h"

namespace {

// The bytes spell the tag in memory on a little-endian machine. Since the header is written and
// read in machine byte order, a stream cooked with the other order shows a different magic and is
// rejected instead of being misread.
constexpr uint32_t kKitCookedMagic = 0x48534D4Bu;  // "KMSH"
constexpr uint32_t kKitCookedVersion = 1;
// The kind is part of the header and the reader must ask for the same one, so a convex stream
// given to createTriangleMesh is refused, and the reverse.
constexpr uint32_t kKitCookedTriangles = 1;
constexpr uint32_t kKitCookedConvex = 2;
// Far above any mesh the engine cooks (16-bit indices); bounds a hostile header before any read.
constexpr uint32_t kKitCookedMaxVertices = 1u << 22;
// With both counts held to 4194304, three elements each make 12582912, or 50331648 bytes at four
// bytes apiece, so the 32-bit sizes in the writer and reader cannot wrap.
constexpr uint32_t kKitCookedMaxTriangles = 1u << 22;
// Data are read in chunks, so memory grows only as far as the stream really holds data.
constexpr uint32_t kKitCookedChunk = 1u << 14;

// Fetches one position from a caller's array whose records may be wider than the three floats. The
// index is widened to size_t before the multiplication so large arrays do not wrap. Returns false,
// leaving out untouched, when a coordinate is out of range or not finite, which lets both cookers
// stop at the first bad point.
bool KitReadPoint(const void* points, uint32_t stride, uint32_t index, btVector3& out) {
    const float* p = reinterpret_cast<const float*>(static_cast<const uint8_t*>(points) + size_t(index) * stride);
    if (!KitCookedCoordinateInRange(p[0]) || !KitCookedCoordinateInRange(p[1]) || !KitCookedCoordinateInRange(p[2]))
        return false;
    out.setValue(p[0], p[1], p[2]);
    return true;
}

// The stride is counted per triangle, not per index, and rows may carry padding after their three
// corners. Both widths come back as 32 bits; the caller compares the result with the vertex count.
uint32_t KitReadIndex(const void* triangles, uint32_t stride, bool sixteenBit, uint32_t triangle, int corner) {
    const uint8_t* row = static_cast<const uint8_t*>(triangles) + size_t(triangle) * stride;
    if (sixteenBit) return reinterpret_cast<const uint16_t*>(row)[corner];
    return reinterpret_cast<const uint32_t*>(row)[corner];
}

// Writes the header and then the two arrays, in exactly the order KitReadCooked consumes them. It
// checks nothing itself, so callers must hand it whole triples and indices below the vertex count,
// or the result will not read back.
void KitWriteCooked(NxStream& stream, uint32_t kind, const std::vector<float>& points,
                    const std::vector<uint32_t>& triangles) {
    const uint32_t vertexCount = uint32_t(points.size() / 3);
    // The limit is inclusive because indices start at zero: 65536 vertices have 65535 as their
    // highest index, which still fits 16 bits. One vertex more switches the whole index block to
    // 32 bits.
    const bool small = vertexCount <= 0x10000u;
    stream.storeDword(kKitCookedMagic);
    stream.storeDword(kKitCookedVersion);
    stream.storeDword(kind);
    stream.storeDword(vertexCount);
    stream.storeDword(uint32_t(triangles.size() / 3));
    stream.storeDword(small ? 2 : 4);
    stream.storeBuffer(points.data(), uint32_t(points.size() * sizeof(float)));
    if (small) {
        // Narrowing loses nothing here, as every index is below a vertex count of at most 65536.
        std::vector<uint16_t> narrow(triangles.begin(), triangles.end());
        stream.storeBuffer(narrow.data(), uint32_t(narrow.size() * sizeof(uint16_t)));
    } else {
        stream.storeBuffer(triangles.data(), uint32_t(triangles.size() * sizeof(uint32_t)));
    }
}

// Reads a whole cooked mesh of the given kind; false for anything else (truncated, damaged, foreign).
bool KitReadCooked(const NxStream& stream, uint32_t kind, std::vector<float>& points,
                   std::vector<uint32_t>& triangles) {
    // Six 32-bit words in stream order: magic, version, kind, vertex count, triangle count, index
    // size. On any failure below, points and triangles may hold partial data, so a caller must
    // discard them when the result is false.
    uint32_t header[6];
    if (!stream.readBuffer(header, sizeof(header))) return false;
    const uint32_t vertexCount = header[3], triangleCount = header[4], indexSize = header[5];
    if (header[0] != kKitCookedMagic || header[1] != kKitCookedVersion || header[2] != kind) return false;
    // The counts are bounded before they are multiplied or used to size anything. A triangle mesh
    // needs at least one triangle, while a convex stream without any passes here and is stopped
    // later by the volume test in createConvexMesh.
    if (vertexCount == 0 || vertexCount > kKitCookedMaxVertices || triangleCount > kKitCookedMaxTriangles ||
        (indexSize != 2 && indexSize != 4) || (kind == kKitCookedTriangles && triangleCount == 0))
        return false;
    const uint32_t floatCount = vertexCount * 3;
    points.clear();
    // Each pass grows the vector by one chunk and fills it before growing again. For 10000
    // vertices, 30000 floats arrive as 16384 and then 13616. A chunk may end in the middle of a
    // vertex, which does no harm because the loop counts floats.
    while (points.size() < floatCount) {
        const uint32_t n = std::min<uint32_t>(kKitCookedChunk, floatCount - uint32_t(points.size()));
        const size_t at = points.size();
        points.resize(at + n);
        if (!stream.readBuffer(points.data() + at, n * uint32_t(sizeof(float)))) return false;
    }
    // The cooker applied the same range test, but a stream can be damaged after cooking, and NaN
    // or huge values must not reach Bullet's tree or the volume sum.
    for (float v : points)
        if (!KitCookedCoordinateInRange(v)) return false;
    const uint32_t indexCount = triangleCount * 3;
    triangles.clear();
    std::vector<uint16_t> narrow;
    while (triangles.size() < indexCount) {
        const uint32_t n = std::min<uint32_t>(kKitCookedChunk, indexCount - uint32_t(triangles.size()));
        const size_t at = triangles.size();
        triangles.resize(at + n);
        if (indexSize == 4) {
            if (!stream.readBuffer(triangles.data() + at, n * 4)) return false;
        } else {
            // Two-byte indices are read into a scratch buffer and widened, so the rest of the
            // code, and Bullet, see 32-bit indices whatever the stream used.
            narrow.resize(n);
            if (!stream.readBuffer(narrow.data(), n * 2)) return false;
            std::copy(narrow.begin(), narrow.end(), triangles.begin() + std::ptrdiff_t(at));
        }
    }
    // Later code indexes points with these values and does no check of its own, among them
    // KitHullVolume, KitMeshTriangle and Bullet, so one index past the end has to fail the whole
    // mesh.
    for (uint32_t index : triangles)
        if (index >= vertexCount) return false;
    return true;
}

// Adds the signed volumes of the tetrahedra between the origin and each triangle, each being a .
// (b x c) / 6. Parts outside a closed surface cancel, so the origin may lie anywhere. For the
// corners (1,0,0), (0,1,0), (0,0,1) and the origin, only the slanted face contributes: 1 / 6. The
// triangles must be closed and wound alike, and their indices already checked.
float KitHullVolume(const std::vector<float>& points, const std::vector<uint32_t>& triangles) {
    // Coordinates reach 1e6 and their triple products 1e18, and the terms largely cancel when the
    // mesh lies far from the origin, so the sum is kept in double.
    double volume = 0;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const float* a = &points[size_t(triangles[t]) * 3];
        const float* b = &points[size_t(triangles[t + 1]) * 3];
        const float* c = &points[size_t(triangles[t + 2]) * 3];
        volume += double(a[0]) * (double(b[1]) * c[2] - double(b[2]) * c[1]) -
                  double(a[1]) * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
                  double(a[2]) * (double(b[0]) * c[1] - double(b[1]) * c[0]);
    }
    // The sign depends only on whether the faces wind inwards or outwards, so it is dropped. An
    // empty triangle list gives 0.
    return float(std::fabs(volume) / 6.0);
}

}  // namespace

bool KitCookedCoordinateInRange(float value) {
    return std::fabs(value) <= kKitCookedMaxCoordinate;  // false for NaN and infinities too
}

// KitWriteCooked has internal linkage, so this and KitReadCookedForm are the way in for code
// outside this file.
void KitWriteCookedForm(NxStream& stream, uint32_t kind, const std::vector<float>& points,
                        const std::vector<uint32_t>& triangles) {
    KitWriteCooked(stream, kind, points, triangles);
}
bool KitReadCookedForm(const NxStream& stream, uint32_t kind, std::vector<float>& points,
                       std::vector<uint32_t>& triangles) {
    return KitReadCooked(stream, kind, points, triangles);
}

// Bullet's side of a cooked mesh.
struct NxKitMeshData {
    // Bullet's vertex array keeps raw pointers into these two vectors. Once array is built,
    // neither vector may be resized or reassigned.
    std::vector<float> points;
    std::vector<uint32_t> triangles;
    // Set by createConvexMesh alone; it stays 0 for triangle meshes.
    float volume = 0;
    // Triangle meshes: the vertex array Bullet reads and one tree that every shape of the mesh shares.
    btTriangleIndexVertexArray* array = nullptr;
    btBvhTriangleMeshShape* tree = nullptr;
    // The tree refers to the array and the array to the vectors, so they go in that order; the
    // vectors are destroyed after this body. For convex meshes both pointers are null and the
    // deletes do nothing.
    ~NxKitMeshData() {
        delete tree;
        delete array;
    }
};

// --- Cooking -------------------------------------------------------------------------------------

bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream) {
    // All input is checked before the first byte is written, so a refused description leaves
    // nothing in the stream. A position takes 12 bytes, so a smaller stride would make records
    // overlap.
    if (desc.numVertices == 0 || desc.numTriangles == 0 || desc.points == nullptr || desc.triangles == nullptr ||
        desc.numVertices > kKitCookedMaxVertices || desc.numTriangles > kKitCookedMaxTriangles ||
        desc.pointStrideBytes < 12)
        return false;
    const bool sixteenBit = (desc.flags & NX_MF_16_BIT_INDICES) != 0;
    if (desc.triangleStrideBytes < (sixteenBit ? 6u : 12u)) return false;
    std::vector<float> points(size_t(desc.numVertices) * 3);
    for (uint32_t i = 0; i < desc.numVertices; ++i) {
        btVector3 p;
        if (!KitReadPoint(desc.points, desc.pointStrideBytes, i, p)) return false;
        points[size_t(i) * 3] = p.x();
        points[size_t(i) * 3 + 1] = p.y();
        points[size_t(i) * 3 + 2] = p.z();
    }
    const bool flip = (desc.flags & NX_MF_FLIPNORMALS) != 0;
    std::vector<uint32_t> triangles(size_t(desc.numTriangles) * 3);
    for (uint32_t t = 0; t < desc.numTriangles; ++t) {
        for (int c = 0; c < 3; ++c) {
            uint32_t index = KitReadIndex(desc.triangles, desc.triangleStrideBytes, sixteenBit, t, c);
            if (index >= desc.numVertices) return false;
            // Flipping keeps corner 0 and swaps corners 1 and 2, which reverses the winding and so
            // the normal: indices 5, 6, 7 are stored as 5, 7, 6.
            triangles[size_t(t) * 3 + size_t(flip && c > 0 ? 3 - c : c)] = index;
        }
    }
    KitWriteCooked(stream, kKitCookedTriangles, points, triangles);
    return true;
}

bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream) {
    // Four points are the fewest that can enclose a volume. The points need no order and may
    // include interior ones, as only the computed hull is cooked.
    if (desc.numVertices < 4 || desc.points == nullptr || desc.numVertices > kKitCookedMaxVertices ||
        desc.pointStrideBytes < 12)
        return false;
    std::vector<float> input(size_t(desc.numVertices) * 3);
    for (uint32_t i = 0; i < desc.numVertices; ++i) {
        btVector3 p;
        if (!KitReadPoint(desc.points, desc.pointStrideBytes, i, p)) return false;
        input[size_t(i) * 3] = p.x();
        input[size_t(i) * 3 + 1] = p.y();
        input[size_t(i) * 3 + 2] = p.z();
    }
    // The hull's vertices and faces; a flat or degenerate point set has no hull.
    btConvexHullComputer hull;
    // The two trailing zeros ask for no shrinking, so the hull passes through the outermost input
    // points.
    hull.compute(input.data(), int(sizeof(float) * 3), int(desc.numVertices), 0, 0);
    // A flat point set can still yield four or more vertices, but not four faces, so both counts
    // are tested.
    if (hull.vertices.size() < 4 || hull.faces.size() < 4) return false;
    std::vector<float> points;
    points.reserve(size_t(hull.vertices.size()) * 3);
    for (int i = 0; i < hull.vertices.size(); ++i) {
        points.push_back(hull.vertices[i].x());
        points.push_back(hull.vertices[i].y());
        points.push_back(hull.vertices[i].z());
    }
    std::vector<uint32_t> triangles;
    for (int f = 0; f < hull.faces.size(); ++f) {
        // Cuts each face into a fan around the source vertex of its first edge, walking the
        // remaining edges until one leads back to that vertex. A face 4, 5, 6, 7 gives 4, 5, 6 and
        // 4, 6, 7, so a cube's six faces become 12 triangles. Walking every face the same way
        // round keeps the winding consistent, which KitHullVolume relies on.
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const uint32_t anchor = uint32_t(first->getSourceVertex());
        const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace();
        while (edge->getTargetVertex() != int(anchor)) {
            triangles.push_back(anchor);
            triangles.push_back(uint32_t(edge->getSourceVertex()));
            triangles.push_back(uint32_t(edge->getTargetVertex()));
            edge = edge->getNextEdgeOfFace();
        }
    }
    // The same volume test runs again on loading, so a hull that failed it there could never
    // become a mesh.
    if (KitHullVolume(points, triangles) <= 0) return false;
    KitWriteCooked(stream, kKitCookedConvex, points, triangles);
    return true;
}

// --- Meshes --------------------------------------------------------------------------------------

NxTriangleMesh::~NxTriangleMesh() {
    // The data was built by placement new in KitAllocate memory, so it is destroyed by hand and
    // returned through KitFree; a plain delete would use the wrong allocator. m_Data is not tested
    // for null, so a mesh must receive its data before it is deleted.
    m_Data->~NxKitMeshData();
    KitFree(m_Data);
}
uint32_t NxTriangleMesh::getNbVertices() const { return uint32_t(m_Data->points.size() / 3); }
uint32_t NxTriangleMesh::getNbTriangles() const { return uint32_t(m_Data->triangles.size() / 3); }
const float* NxTriangleMesh::getPoints() const { return m_Data->points.data(); }
const uint32_t* NxTriangleMesh::getTriangles() const { return m_Data->triangles.data(); }

NxConvexMesh::~NxConvexMesh() {
    m_Data->~NxKitMeshData();
    KitFree(m_Data);
}
uint32_t NxConvexMesh::getNbVertices() const { return uint32_t(m_Data->points.size() / 3); }
uint32_t NxConvexMesh::getNbTriangles() const { return uint32_t(m_Data->triangles.size() / 3); }
const float* NxConvexMesh::getPoints() const { return m_Data->points.data(); }
const uint32_t* NxConvexMesh::getTriangles() const { return m_Data->triangles.data(); }
float NxConvexMesh::getVolume() const { return m_Data->volume; }

NxTriangleMesh* NxPhysicsSDK::createTriangleMesh(const NxStream& stream) {
    NxKitMeshData* data = new (KitAllocate(sizeof(NxKitMeshData))) NxKitMeshData();
    if (!KitReadCooked(stream, kKitCookedTriangles, data->points, data->triangles)) {
        data->~NxKitMeshData();
        KitFree(data);
        KitReport(NXE_INVALID_PARAMETER, "NxPhysicsSDK::createTriangleMesh: the stream holds no cooked triangle mesh",
                  __LINE__);
        return nullptr;
    }
    // The array copies neither vertices nor indices. It reads the vectors inside data, whose
    // address stays fixed because the mesh takes over the pointer rather than the contents.
    data->array = new btTriangleIndexVertexArray(int(data->triangles.size() / 3),
                                                 reinterpret_cast<int*>(data->triangles.data()), 3 * sizeof(int),
                                                 int(data->points.size() / 3), data->points.data(), 3 * sizeof(float));
    // The last argument builds the tree now, once per mesh. It is the costly step, and
    // KitMakeMeshGeometry lends the result to each shape.
    data->tree = new btBvhTriangleMeshShape(data->array, true, true);
    NxTriangleMesh* mesh = new NxTriangleMesh();
    mesh->m_Data = data;
    ++m_TriangleMeshCount;
    return mesh;
}

NxConvexMesh* NxPhysicsSDK::createConvexMesh(const NxStream& stream) {
    NxKitMeshData* data = new (KitAllocate(sizeof(NxKitMeshData))) NxKitMeshData();
    // Twelve floats are four vertices, the same minimum the cooker demands.
    if (!KitReadCooked(stream, kKitCookedConvex, data->points, data->triangles) || data->points.size() < 12) {
        data->~NxKitMeshData();
        KitFree(data);
        KitReport(NXE_INVALID_PARAMETER, "NxPhysicsSDK::createConvexMesh: the stream holds no cooked convex mesh",
                  __LINE__);
        return nullptr;
    }
    data->volume = KitHullVolume(data->points, data->triangles);
    // Written as a negated comparison so that a NaN volume is refused along with zero.
    if (!(data->volume > 0)) {
        data->~NxKitMeshData();
        KitFree(data);
        KitReport(NXE_INVALID_PARAMETER, "NxPhysicsSDK::createConvexMesh: the cooked hull has no volume", __LINE__);
        return nullptr;
    }
    NxConvexMesh* mesh = new NxConvexMesh();
    mesh->m_Data = data;
    ++m_ConvexMeshCount;
    return mesh;
}

void NxPhysicsSDK::releaseTriangleMesh(NxTriangleMesh& mesh) {
    // Shapes count themselves in their constructors and out in their destructors. A mesh still in
    // use is reported and left alive, so shapes have to be released before their mesh.
    if (mesh.getReferenceCount() != 0)
        return KitReport(NXE_INVALID_OPERATION, "NxPhysicsSDK::releaseTriangleMesh: a shape still uses the mesh",
                         __LINE__);
    delete &mesh;
    --m_TriangleMeshCount;
}

void NxPhysicsSDK::releaseConvexMesh(NxConvexMesh& mesh) {
    if (mesh.getReferenceCount() != 0)
        return KitReport(NXE_INVALID_OPERATION, "NxPhysicsSDK::releaseConvexMesh: a shape still uses the mesh",
                         __LINE__);
    delete &mesh;
    --m_ConvexMeshCount;
}

// --- Shapes --------------------------------------------------------------------------------------

NxConvexShape::NxConvexShape(NxActor& actor, const NxShapeDesc& desc)
    : NxShape(actor, desc), m_Mesh(static_cast<NxConvexMesh*>(desc.meshData)), m_MeshFlags(desc.meshFlags) {
    // The base constructor runs first, then the mesh is counted. The cast from meshData is
    // unchecked, so the description must hold a non-null convex mesh by the time it gets here.
    ++m_Mesh->m_References;
}
NxConvexShape::~NxConvexShape() { --m_Mesh->m_References; }

NxTriangleMeshShape::NxTriangleMeshShape(NxActor& actor, const NxShapeDesc& desc)
    : NxShape(actor, desc), m_Mesh(static_cast<NxTriangleMesh*>(desc.meshData)), m_MeshFlags(desc.meshFlags) {
    ++m_Mesh->m_References;
}
NxTriangleMeshShape::~NxTriangleMeshShape() { --m_Mesh->m_References; }

// Returns newly allocated geometry for a convex or triangle-mesh shape. Anything that is not
// convex is cast to a triangle-mesh shape, so the caller must pass only these two types.
btCollisionShape* KitMakeMeshGeometry(NxShape& shape) {
    if (shape.getType() == NX_SHAPE_CONVEX) {
        const NxConvexMesh& mesh = static_cast<NxConvexShape&>(shape).getConvexMesh();
        // Bullet's hull shape copies the points, so unlike the triangle case it does not read the
        // mesh afterwards.
        auto* hull = new btConvexHullShape(mesh.getPoints(), int(mesh.getNbVertices()), 3 * sizeof(float));
        // Bullet adds the margin outside the hull's points, so a smaller value than its default of
        // 0.04 keeps contacts closer to the cooked surface.
        hull->setMargin(0.01f);
        return hull;
    }
    NxKitMeshData& data = static_cast<NxTriangleMeshShape&>(shape).getTriangleMesh().data();
    // Each shape needs its own geometry (it names the shape); the tree is the mesh's.
    auto* geometry = new btBvhTriangleMeshShape(data.array, true, false);
    // Built without a tree above, the geometry must be given one before any query. Bullet marks a
    // tree set this way as not owned, so deleting the geometry leaves the mesh's tree intact. The
    // geometry also reads the mesh's array, so the mesh has to outlive it.
    geometry->setOptimizedBvh(data.tree->getOptimizedBvh());
    return geometry;
}

// Looks up a triangle by its index in the cooked order and gives its corners in world space.
// Returns false, with corners untouched, for a shape of another type, convex included, or an index
// past the end.
bool KitMeshTriangle(const NxShape& shape, uint32_t triangle, btVector3 corners[3]) {
    if (shape.getType() != NX_SHAPE_MESH) return false;
    const NxTriangleMesh& mesh = static_cast<const NxTriangleMeshShape&>(shape).getTriangleMesh();
    if (triangle >= mesh.getNbTriangles()) return false;
    const btTransform pose = KitShapeWorldTransform(shape);
    for (int c = 0; c < 3; ++c) {
        const float* p = mesh.getPoints() + size_t(mesh.getTriangles()[size_t(triangle) * 3 + size_t(c)]) * 3;
        corners[c] = pose * btVector3(p[0], p[1], p[2]);
    }
    return true;
}

// Solves point = corner 0 + u * e1 + v * e2 by least squares, so a point off the plane counts as
// its projection. With corners (0,0,0), (2,0,0), (0,2,0) and point (0.5,1,3), the dot products
// give u = 4 / 16 = 0.25 and v = 8 / 16 = 0.5. Corner 0 has the weight 1 - u - v. Nothing is
// clamped, so points outside the triangle give values outside 0 to 1.
void KitBarycentric(const btVector3 corners[3], const btVector3& point, float& u, float& v) {
    const btVector3 e1 = corners[1] - corners[0], e2 = corners[2] - corners[0], d = point - corners[0];
    const float d11 = e1.dot(e1), d12 = e1.dot(e2), d22 = e2.dot(e2), dp1 = d.dot(e1), dp2 = d.dot(e2);
    const float denominator = d11 * d22 - d12 * d12;
    // The denominator is the square of twice the triangle's area. When it is close to zero the
    // corners are in line or coincide, and the answer falls back to corner 0 instead of dividing
    // by it.
    if (std::fabs(denominator) < 1e-20f) {
        u = v = 0;
        return;
    }
    u = (d22 * dp1 - d12 * dp2) / denominator;
    v = (d11 * dp2 - d12 * dp1) / denominator;
}

// --- Height fields -------------------------------------------------------------------------------

namespace {
constexpr uint32_t kKitHeightFieldMaxSide = 4096;
}

bool NxHeightFieldDesc::isValid() const {
    // Two rows and two columns make the smallest field with a cell in it, and each sample occupies
    // at least four bytes.
    return samples != nullptr && nbRows >= 2 && nbColumns >= 2 && nbRows <= kKitHeightFieldMaxSide &&
           nbColumns <= kKitHeightFieldMaxSide && sampleStride >= 4 && format == NX_HF_S16_TM &&
           NxIsFinite(verticalExtent) && NxIsFinite(thickness) && NxIsFinite(convexEdgeThreshold);
}

NxHeightField::~NxHeightField() = default;

int16_t NxHeightField::getHeight(uint32_t row, uint32_t column) const {
    // Out-of-range positions read as 0, which is also a legal height, so callers that need to tell
    // them apart must check the size themselves.
    if (row >= m_Rows || column >= m_Columns) return 0;
    return m_Heights[size_t(column) * m_Rows + row];
}

// Bullet reads x (rows) fastest; the description holds a row's columns together.
bool NxHeightField::loadFromDesc(const NxHeightFieldDesc& desc) {
    if (!desc.isValid()) {
        KitReport(NXE_INVALID_PARAMETER, "NxHeightField::loadFromDesc: invalid description", __LINE__);
        return false;
    }
    // Shapes read the samples in place: while one does, only the heights may change, not the size.
    if (m_References != 0 && (desc.nbRows != m_Rows || desc.nbColumns != m_Columns)) {
        KitReport(NXE_INVALID_OPERATION, "NxHeightField::loadFromDesc: a shape uses the field; its size stays",
                  __LINE__);
        return false;
    }
    m_Rows = desc.nbRows;
    m_Columns = desc.nbColumns;
    uint32_t first;
    // One bit of the first sample sets the diagonal direction for the whole field, because
    // Bullet's terrain takes a single flag for it. That bit is not read from the other samples.
    std::memcpy(&first, desc.samples, 4);
    m_SplitsFromFirstSample = (first & (1u << 23)) != 0;
    // With an unchanged size, assign reuses the storage already held, so the pointer that existing
    // terrain shapes keep into m_Heights stays valid. This is why the size check above must come
    // first.
    m_Heights.assign(size_t(m_Rows) * m_Columns, 0);
    // The limits start reversed so the first sample replaces both; a valid description has at
    // least four samples.
    m_Min = INT16_MAX;
    m_Max = INT16_MIN;
    const uint8_t* samples = static_cast<const uint8_t*>(desc.samples);
    for (uint32_t row = 0; row < m_Rows; ++row) {
        for (uint32_t column = 0; column < m_Columns; ++column) {
            uint32_t sample;
            // Transposes while copying. With 3 rows and 4 columns, row 1, column 2 is read from
            // sample 1 * 4 + 2 = 6 and stored at 2 * 3 + 1 = 7. memcpy is used because the stride
            // need not keep samples aligned.
            std::memcpy(&sample, samples + (size_t(row) * m_Columns + column) * desc.sampleStride, 4);
            // The height is the low 16 bits taken as signed, so 0xFFFF becomes -1.
            const int16_t height = int16_t(uint16_t(sample & 0xFFFFu));
            m_Heights[size_t(column) * m_Rows + row] = height;
            m_Min = std::min(m_Min, height);
            m_Max = std::max(m_Max, height);
        }
    }
    return true;
}

NxHeightField* NxPhysicsSDK::createHeightField(const NxHeightFieldDesc& desc) {
    // Checked here as well as in loadFromDesc, so that a bad description allocates no field and is
    // not counted.
    if (!desc.isValid()) {
        KitReport(NXE_INVALID_PARAMETER, "NxPhysicsSDK::createHeightField: invalid description", __LINE__);
        return nullptr;
    }
    NxHeightField* field = new NxHeightField();
    field->loadFromDesc(desc);
    ++m_HeightFieldCount;
    return field;
}

void NxPhysicsSDK::releaseHeightField(NxHeightField& field) {
    if (field.getReferenceCount() != 0)
        return KitReport(NXE_INVALID_OPERATION, "NxPhysicsSDK::releaseHeightField: a shape still uses the field",
                         __LINE__);
    delete &field;
    --m_HeightFieldCount;
}

NxHeightFieldShape::NxHeightFieldShape(NxActor& actor, const NxShapeDesc& desc)
    : NxShape(actor, desc),
      m_Field(desc.heightField),
      m_HeightScale(desc.heightScale),
      m_RowScale(desc.rowScale),
      m_ColumnScale(desc.columnScale) {
    ++m_Field->m_References;
}
NxHeightFieldShape::~NxHeightFieldShape() { --m_Field->m_References; }

btCollisionShape* KitMakeHeightFieldGeometry(NxShape& shape) {
    NxHeightFieldShape& hf = static_cast<NxHeightFieldShape&>(shape);
    const NxHeightField& field = hf.getHeightField();
    float low = float(field.minHeight()) * hf.getHeightScale(), high = float(field.maxHeight()) * hf.getHeightScale();
    // A negative height scale turns the range over: heights -10 to 20 at scale -0.5 give 5 and
    // -10, while Bullet expects the lower bound first.
    if (low > high) std::swap(low, high);
    // Rows run along x, columns along z, and the 1 selects y as the up axis. The samples are read
    // in place as 16-bit values, so the field must outlive the terrain, which the shape's
    // reference on it provides for.
    auto* terrain =
        new btHeightfieldTerrainShape(int(field.getNbRows()), int(field.getNbColumns()), field.heights().data(),
                                      hf.getHeightScale(), low, high, 1, PHY_SHORT, field.splitsFromFirstSample());
    // The y factor stays 1 because the height scale was already passed to the constructor;
    // repeating it here would apply it twice.
    terrain->setLocalScaling(btVector3(hf.getRowScale(), 1, hf.getColumnScale()));
    return terrain;
}

// Bullet centres its height field on its bounds; the shape's world transform moves it back so that
// sample (0, 0) lies at the shape's origin.
btVector3 KitHeightFieldCentre(const NxShape& shape) {
    const NxHeightFieldShape& hf = static_cast<const NxHeightFieldShape&>(shape);
    const NxHeightField& field = hf.getHeightField();
    float low = float(field.minHeight()) * hf.getHeightScale(), high = float(field.maxHeight()) * hf.getHeightScale();
    // Half the extent on each axis. Five rows have four gaps, so a row scale of 2 gives x = 0.5 *
    // 4 * 2 = 4. The height is the middle of the scaled range, and the sum is the same whichever
    // bound is larger, so no swap is needed here.
    return btVector3(0.5f * float(field.getNbRows() - 1) * hf.getRowScale(), 0.5f * (low + high),
                     0.5f * float(field.getNbColumns() - 1) * hf.getColumnScale());
}
