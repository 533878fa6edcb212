// The shape module: where new particles start and which way they move (spheres, hemispheres, a box,
// four cones, mesh vertices, edges or area-weighted triangles), its mesh data and the box a
// procedural system can reach from the shape.
#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Intersection.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/TriangleStripUtility.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleSystem.h"

namespace Morva {

namespace {
constexpr float kShapePi = 3.1415927f;

// v / |v|, or zero when |v| is not above 1e-5.
Vector3f ShapeUnit(const Vector3f& v) {
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : Vector3f::zero;
}

void ShapeMeshDeleted(Object* receiver, int, MessageData&) {
    // Update jobs are finished before the module reacts, so none is running while its mesh state
    // changes.
    ParticleSystem::FinishUpdateJobs();
    static_cast<ParticleSystem*>(receiver)->GetShapeModule().DidDeleteMesh();
}
void ShapeMeshChanged(Object* receiver, int, MessageData&) {
    ParticleSystem::FinishUpdateJobs();
    static_cast<ParticleSystem*>(receiver)->GetShapeModule().DidModifyMesh();
}
}  // namespace

void InitializeParticleSystemClass() {
    // Handlers are registered for the ParticleSystem class ID, which is what lets them cast the
    // receiver without a check.
    GameObject::RegisterMessageHandler(ParticleSystem::kClassID, kDidDeleteMesh, &ShapeMeshDeleted,
                                       kMessageNoParameter);
    GameObject::RegisterMessageHandler(ParticleSystem::kClassID, kDidModifyMesh, &ShapeMeshChanged,
                                       kMessageNoParameter);
}

ShapeModule::ShapeModule() : ParticleSystemModule(true), random(0) {}

// Takes the node out of the mesh's user list, which would otherwise keep pointing into a destroyed
// module.
ShapeModule::~ShapeModule() { m_MeshUser.Unlink(); }

void ShapeModule::AwakeAfterLoad(ParticleSystem* system, const ParticleSystemSettings& settings) {
    m_MeshUser.SetObject(static_cast<Component*>(system));
    m_MeshPtr = m_Mesh.IsNull() ? nullptr : m_Mesh.Get();
    // Leaves the old mesh's list before joining a new one, so loading again, or loading with no
    // mesh, leaves no stale link. BuildMeshData reads m_MeshPtr and so comes after both.
    m_MeshUser.Unlink();
    if (m_MeshPtr != nullptr) m_MeshUser.InsertAfter(m_MeshPtr->GetUsers().GetHead());
    BuildMeshData();
    ResetSeed(settings);
}

void ShapeModule::ClearMeshData() {
    m_Vertices.clear();
    m_Triangles.clear();
    m_TotalArea = 0.0f;
}

// Flattens submesh 0 into a vertex array and a triangle list with areas, which EmitFromMesh
// samples without going back to the mesh. An early return leaves both lists empty, and
// EmitFromMesh then reports failure.
void ShapeModule::BuildMeshData() {
    ClearMeshData();
    Mesh* mesh = m_MeshPtr;
    if (mesh == nullptr) return;
    if (mesh->GetSubMeshCount() == 0) return;
    const SubMesh& sub = mesh->GetSubMesh(0);
    const uint16_t* indices = mesh->GetSubMeshBuffer16(0);
    const int indexCount = indices != nullptr ? int(sub.indexCount) : 0;
    std::vector<uint16_t> expanded;
    int triangleCount = 0;
    if (sub.topology == kPrimitiveTriangles) {
        // Integer division drops an incomplete last triangle: 7 indices give 2 triangles.
        triangleCount = indexCount / 3;
    } else if (sub.topology == kPrimitiveTriangleStripDeprecated) {
        triangleCount = indexCount > 0 ? CountStripTriangles(indices, indexCount) : 0;
        expanded.resize(size_t(triangleCount) * 3);
        if (triangleCount > 0) ConvertStripToTriangles(indices, indexCount, expanded.data());
        // From here strips and lists share one path. The pointer refers to the local vector, which
        // has to live until the triangle loop is done.
        indices = expanded.data();
    } else {
        // Clearing the pointer also makes CalculateProceduralBounds use a point instead of the
        // mesh's box.
        m_MeshPtr = nullptr;  // neither a list nor a strip: as if there were no mesh
        return;
    }
    const VertexData& vertices = mesh->GetVertexData();
    const uint32_t vertexCount = mesh->GetVertexCount();
    if (!vertices.HasChannel(kVertexChannelPosition) || vertexCount == 0) return;
    StrideIterator<Vector3f> positions = vertices.MakeStrideIterator<Vector3f>(kVertexChannelPosition);
    m_Triangles.reserve(size_t(triangleCount));
    for (int t = 0; t < triangleCount; ++t) {
        const uint16_t* tri = indices + size_t(t) * 3;
        // Indices come from stored data: a triangle naming a vertex the mesh lacks is left out.
        if (tri[0] >= vertexCount || tri[1] >= vertexCount || tri[2] >= vertexCount) continue;
        MeshEmitTriangle record;
        record.area = TriangleArea(positions[tri[0]], positions[tri[1]], positions[tri[2]]);
        record.indices[0] = tri[0];
        record.indices[1] = tri[1];
        record.indices[2] = tri[2];
        // Sums only the triangles that are kept, so the total matches what the area walk in
        // EmitFromMesh can reach.
        m_TotalArea += record.area;
        m_Triangles.push_back(record);
    }
    // Largest first, so the linear walk in EmitFromMesh tends to stop early: with areas 6, 3 and 1
    // it ends at the first triangle about 60% of the time.
    std::sort(m_Triangles.begin(), m_Triangles.end(),
              [](const MeshEmitTriangle& a, const MeshEmitTriangle& b) { return a.area > b.area; });
    const bool hasNormals = vertices.HasChannel(kVertexChannelNormal);
    // Colours are read only when stored in the packed format that ColorRGBA32 can view directly;
    // otherwise white is used, which leaves a particle's colour unchanged in Start.
    const bool hasColors = vertices.HasChannel(kVertexChannelColor) &&
                           vertices.GetChannel(kVertexChannelColor).format == kChannelFormatColor;
    StrideIterator<Vector3f> normals = vertices.MakeStrideIterator<Vector3f>(kVertexChannelNormal);
    StrideIterator<ColorRGBA32> colors = vertices.MakeStrideIterator<ColorRGBA32>(kVertexChannelColor);
    // Holds the mesh's vertices in full, not just those submesh 0 uses. Triangle indices stay
    // valid as they are, and kVertex can pick any vertex.
    m_Vertices.resize(vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v) {
        MeshEmitVertex& out = m_Vertices[v];
        out.position = positions[v];
        out.normal = hasNormals ? normals[v] : Vector3f::zero;
        out.color = hasColors ? colors[v] : ColorRGBA32(255, 255, 255, 255);
    }
}

bool ShapeModule::EmitFromMesh(Vector3f& p, Vector3f& d, ColorRGBA32& c) {
    // Triangles are required even for kVertex, so a mesh with vertices but no usable triangle
    // emits nothing.
    if (m_MeshPtr == nullptr || m_Vertices.empty() || m_Triangles.empty()) return false;
    if (placementMode == kVertex) {
        const MeshEmitVertex& v = m_Vertices[random.Get() % uint32_t(m_Vertices.size())];
        p = v.position;
        d = v.normal;
        c = v.color;
        return true;
    }
    // Picks a triangle with a chance proportional to its area. With areas 6, 3 and 1, a target of
    // 7 passes the first sum, 6, and stops at the second, 9. If rounding keeps the sum below the
    // target, the preset first triangle stands.
    const float target = (1.0f - random.GetFloat()) * m_TotalArea;
    const MeshEmitTriangle* picked = &m_Triangles[0];
    float sum = 0.0f;
    for (const MeshEmitTriangle& t : m_Triangles) {
        sum += t.area;
        if (sum >= target) {
            picked = &t;
            break;
        }
    }
    float b[3];
    b[0] = random.GetFloat();
    b[1] = random.GetFloat();
    // The two numbers cover a square, and the half outside the triangle is folded back in, which
    // keeps the spread even. 0.75 and 0.5 become 0.25 and 0.5, leaving 0.25 for the third weight.
    if (b[0] + b[1] > 1.0f) {
        b[0] = 1.0f - b[0];
        b[1] = 1.0f - b[1];
    }
    b[2] = 1.0f - b[0] - b[1];
    if (placementMode == kEdge) {
        // The vertex opposite the chosen edge hands its weight to the edge's two ends.
        const uint32_t r = random.Get();
        const int opposite = (r & 1u) ? 1 : ((r >> 1) & 1u) ? 2 : 0;
        // The weights still add up to 1: (0.2, 0.5, 0.3) with vertex 1 opposite becomes (0.45, 0,
        // 0.55).
        const float half = b[opposite] * 0.5f;
        b[(opposite + 1) % 3] += half;
        b[(opposite + 2) % 3] += half;
        b[opposite] = 0.0f;
    }
    const MeshEmitVertex& v0 = m_Vertices[picked->indices[0]];
    const MeshEmitVertex& v1 = m_Vertices[picked->indices[1]];
    const MeshEmitVertex& v2 = m_Vertices[picked->indices[2]];
    p = v0.position * b[0] + v1.position * b[1] + v2.position * b[2];
    d = v0.normal * b[0] + v1.normal * b[1] + v2.normal * b[2];
    const ColorRGBAf color = ColorRGBAf(v0.color) * b[0] + ColorRGBAf(v1.color) * b[1] + ColorRGBAf(v2.color) * b[2];
    c = ColorRGBA32(color);
    return true;
}

// Finishes one particle from a shape-space point p and direction d. On entry the particle's
// velocity matters only for its length, the start speed, and its position is added to, not
// replaced. fullRandom tells whether randomDirection may replace d with any direction on the
// sphere.
void ShapeModule::PlaceParticle(ParticleArrays& target, size_t i, const Matrix4x4f& emissionMatrix,
                                const Vector3f& emitterScale, Vector3f p, Vector3f d, bool fullRandom) {
    if (fullRandom && randomDirection) {
        // An even z with an even angle spreads directions evenly over the sphere; z = 0.6 gives a
        // ring of radius 0.8.
        const float z = 1.0f - 2.0f * random.GetFloat();
        const float theta = 2.0f * kShapePi * (1.0f - random.GetFloat());
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        d = Vector3f(ring * std::cos(theta), ring * std::sin(theta), z);
    }
    // A zero direction stays zero and stops the particle, as happens with a mesh that has no
    // normals unless randomDirection is on.
    d = ShapeUnit(d);
    // The emitter scale stretches the start point only; the direction below does not get it.
    const Vector3f offset = emissionMatrix.MultiplyVector3(Scale(p, emitterScale));
    target.position[i] += offset;
    target.velocity[i] = emissionMatrix.MultiplyVector3(d * Magnitude(target.velocity[i]));
    if (target.UsesAxisOfRotation()) {
        // This axis is at right angles to d but vanishes when d runs along z, as (0, 0, 1) does.
        // The start offset and then plain y step in, so Normalize does not get a near-zero vector.
        Vector3f axis(-d.y, d.x, 0.0f);
        if (SqrMagnitude(axis) <= 0.01f) axis = Vector3f(-offset.y, offset.x, 0.0f);
        if (SqrMagnitude(axis) <= 0.01f) axis = Vector3f(0.0f, 1.0f, 0.0f);
        target.axisOfRotation[i] = Normalize(axis);
    }
}

void ShapeModule::Start(const ParticleSystemSettings&, const ParticleSystemRunState& state, ParticleArrays& target,
                        const Matrix4x4f& emissionMatrix, size_t first) {
    const float a = angle / 360.0f * 2.0f * kShapePi;
    const float sinA = std::sin(a), cosA = std::cos(a);
    const Vector3f& scale = state.emitterScale;
    auto theta = [this] { return 2.0f * kShapePi * (1.0f - random.GetFloat()); };
    // The square root spreads points evenly over the disc's area instead of crowding the centre: a
    // quarter of the area lies within radius 0.5.
    auto discRadius = [this] { return std::sqrt(1.0f - random.GetFloat()); };
    auto circle = [](float t) {
        const float cx = std::cos(t), cy = std::sin(t);
        const float length = std::sqrt(cx * cx + cy * cy);
        return length > 1e-5f ? Vector3f(cx / length, cy / length, 0.0f) : Vector3f::zero;
    };
    auto spherePoint = [&](bool filled) {
        const float z = 1.0f - 2.0f * random.GetFloat();
        const float t = theta();
        // The cube root does the same for a volume: 0.125 gives half the radius. The shell types
        // stay at the full radius.
        const float s = filled ? std::pow(random.GetFloat(), 0.33333334f) : 1.0f;
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return Vector3f(ring * std::cos(t), ring * std::sin(t), z) * (radius * s);
    };
    const size_t end = target.GetSize();
    for (size_t i = first; i < end; ++i) {
        Vector3f p, d;
        bool fullRandom = true;
        switch (type) {
            case kSphere:
            case kSphereShell:
            case kHemisphere:
            case kHemisphereShell:
                p = spherePoint(type == kSphere || type == kHemisphere);
                // Mirrors the lower half up, so no draw is wasted and the spread stays even.
                if (type == kHemisphere || type == kHemisphereShell) p.z = std::fabs(p.z);
                d = p;
                break;
            case kCone:
            case kConeShell: {
                const float t = theta();
                Vector3f c;
                if (type == kCone) {
                    const float rho = discRadius();
                    c = Vector3f(rho * std::cos(t), rho * std::sin(t), 0.0f);
                } else {
                    c = circle(t);
                }
                p = c * radius;
                // The tilt grows from the axis to the rim. At 30 degrees a rim point (1, 0) gets
                // (0.5, 0, 0.866), while the centre points straight along z.
                d = Vector3f(sinA * c.x, sinA * c.y, cosA);
                if (randomDirection) {
                    // The random direction stays inside the cone.
                    const float t2 = theta();
                    const float rho2 = discRadius();
                    d.x = sinA * rho2 * std::cos(t2);
                    d.y = sinA * rho2 * std::sin(t2);
                }
                // Stops PlaceParticle from replacing the direction with one from the whole sphere.
                fullRandom = false;
                break;
            }
            case kBox: {
                const float u1 = random.GetFloat(), u2 = random.GetFloat(), u3 = random.GetFloat();
                // Centred on the origin: boxX = 4 and u1 = 0.25 give x = 1.
                p = Vector3f(boxX * (0.5f - u1), boxY * (0.5f - u2), boxZ * (0.5f - u3));
                d = Vector3f(0.0f, 0.0f, 1.0f);
                break;
            }
            case kConeVolume:
            case kConeVolumeShell: {
                const float t = theta();
                Vector3f c;
                if (type == kConeVolume) {
                    const float rho = discRadius();
                    c = Vector3f(rho * std::cos(t), rho * std::sin(t), 0.0f);
                } else {
                    c = circle(t);
                }
                d = Vector3f(sinA * c.x, sinA * c.y, cosA);
                // Slides the base point along its own unit direction by a random share of the
                // length. fullRandom stays true here, so unlike the flat cones, randomDirection
                // can send these particles any way.
                p = c * radius + ShapeUnit(d) * (length * random.GetFloat());
                break;
            }
            case kMeshShape: {
                ColorRGBA32 c;
                // Failure depends on the mesh data, not on the particle, so the rest would fail
                // too; they keep the position and velocity they came with.
                if (!EmitFromMesh(p, d, c)) return;
                PlaceParticle(target, i, emissionMatrix, scale, p, d, true);
                ColorRGBA32& out = target.color[i];
                // Multiplies bytes with a shift instead of a division by 255. The + 1 makes 255
                // neutral: 200 * 256 >> 8 = 200, while 127 halves it to 100.
                out.r = uint8_t((uint32_t(out.r) * (uint32_t(c.r) + 1u)) >> 8);
                out.g = uint8_t((uint32_t(out.g) * (uint32_t(c.g) + 1u)) >> 8);
                out.b = uint8_t((uint32_t(out.b) * (uint32_t(c.b) + 1u)) >> 8);
                out.a = uint8_t((uint32_t(out.a) * (uint32_t(c.a) + 1u)) >> 8);
                continue;
            }
            default:
                return;
        }
        PlaceParticle(target, i, emissionMatrix, scale, p, d, fullRandom);
    }
}

// Combines the box of start points (lo, hi) with the range of directions (dmin, dmax) and the near
// and far travel distances. The emission matrix is not applied, so the result is in the shape's
// own space. A change to a shape in Start needs a matching change here.
void ShapeModule::CalculateProceduralBounds(Vector3f& boxMin, Vector3f& boxMax, const Vector3f& emitterScale,
                                            float nearDistance, float farDistance) const {
    const float a = angle / 360.0f * 2.0f * kShapePi;
    const float sinA = std::sin(a), cosA = std::cos(a);
    Vector3f lo, hi;
    switch (type) {
        case kSphere:
        case kSphereShell:
            lo = Vector3f(-radius, -radius, -radius);
            hi = Vector3f(radius, radius, radius);
            break;
        case kHemisphere:
        case kHemisphereShell:
            lo = Vector3f(-radius, -radius, 0.0f);
            hi = Vector3f(radius, radius, radius);
            break;
        case kCone:
        case kConeShell:
            lo = Vector3f(-radius, -radius, 0.0f);
            hi = Vector3f(radius, radius, 0.0f);
            break;
        case kBox:
            hi = Vector3f(boxX, boxY, boxZ) * 0.5f;
            lo = -hi;
            break;
        case kMeshShape:
            if (m_MeshPtr != nullptr && m_MeshPtr->GetSubMeshCount() > 0) {
                const AABB& box = m_MeshPtr->GetSubMesh(0).localAABB;
                lo = box.GetCenter() - box.GetExtent();
                hi = box.GetCenter() + box.GetExtent();
            } else {
                lo = hi = Vector3f::zero;
            }
            break;
        default: {  // the two cone volumes
            // Widest sideways reach: a rim point carried the full length along the slant. Radius
            // 1, length 2 and 30 degrees give 1 + 2 * 0.5 = 2.
            const float e = radius + length * sinA;
            lo = Vector3f(-e, -e, 0.0f);
            hi = Vector3f(e, e, length * cosA);
            break;
        }
    }
    lo = Scale(lo, emitterScale);
    hi = Scale(hi, emitterScale);
    Vector3f dmin(-1, -1, -1), dmax(1, 1, 1);
    const bool cone = type == kCone || type == kConeShell || type == kConeVolume || type == kConeVolumeShell;
    if (type == kHemisphere || type == kHemisphereShell) {
        dmin.z = 0.0f;
    } else if (cone) {
        // A unit direction in the cone leans sideways by at most sinA, and z reaches 1 on the
        // axis.
        dmin = Vector3f(-sinA, -sinA, 0.0f);
        dmax = Vector3f(sinA, sinA, 1.0f);
    } else if (type == kBox) {
        dmin = Vector3f(0, 0, 0);
        dmax = Vector3f(0, 0, 1);
    }
    // Mirrors Start: the flat cones keep their random directions inside the cone, while the other
    // shapes may emit any way.
    if (randomDirection && type != kCone && type != kConeShell) {
        dmin = Vector3f(-1, -1, -1);
        dmax = Vector3f(1, 1, 1);
        // The range is now symmetric, so only the size of a distance counts; a negative one would
        // swap the lower and upper ends.
        nearDistance = std::fabs(nearDistance);
        farDistance = std::fabs(farDistance);
    }
    for (int k = 0; k < 3; ++k) {
        // Both near products go into each side, because a negative distance turns the smaller one
        // into the larger. A sphere of radius 1 with near 0 and far 5 gives min(-1, -6, 0, 0) = -6
        // and, on the other side, 6.
        boxMin[k] = std::min({lo[k], lo[k] + farDistance * dmin[k], nearDistance * dmin[k], nearDistance * dmax[k]});
        boxMax[k] = std::max({hi[k], hi[k] + farDistance * dmax[k], nearDistance * dmin[k], nearDistance * dmax[k]});
    }
}

}  // namespace Morva
