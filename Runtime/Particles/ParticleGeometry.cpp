/*
 * Turns particle arrays into vertices, either as camera-related quads or as batches of small
 * meshes, and sorts particles for drawing. ParticleRenderData holds colour, size and sheet index
 * under the same index as the particle, so SortParticles must move both together and run before
 * the generators. ParticleGeometryConstants::Setup comes before any quad generator, which reads
 * its matrices, spans and normal factors. Quad positions come out in view space with normals
 * turned back by the inverse view, while mesh particles stay in the space of the particle
 * positions. Each quad uses four vertices in a fixed corner order shared by positions, normals and
 * texture coordinates.
 */
#include "Runtime/Particles/ParticleGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleRandom.h"

namespace Morva {

namespace {

// Added to the particle's seed so that the mesh choice starts from a different seed than the
// particle's own.
constexpr uint32_t kParticleMeshChoiceStream = 0xBC524E5Fu;
// 16-bit indices reach vertex 65535 at most, so a batch can hold no more than this.
constexpr uint32_t kParticleMeshMaxBatchVertices = 65536;
// Checked before a mesh is added, not after. With at most 32000 indices per mesh, a batch ends at
// 63999 or fewer.
constexpr uint32_t kParticleMeshMaxIndicesBefore = 31999;
// A mesh with more indices than this never shares a batch and would overrun the index budget alone.
constexpr uint32_t kParticleMeshMaxOwnIndices = 32000;

Vector3f ParticleRotate3x3(const Matrix4x4f& m, const Vector3f& v) { return m.MultiplyVector3(v); }

// Returns zero for a near-zero vector, so callers get no direction instead of a division by almost
// nothing.
Vector3f ParticleSafeNormalize(const Vector3f& v) {
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : Vector3f(0, 0, 0);
}

// The four corners' uv and tangent from the sheet index (or the whole texture).
void ParticleFillCornerUVs(ParticleVertex* quad, const ParticleGeometryConstants& c, const ParticleRenderData& data,
                           size_t i) {
    ParticleSheetUV uv;
    if (c.usesSheetIndex && data.sheetIndices != nullptr) {
        uv = ComputeParticleSheetUV(c, data.sheetIndices[i]);
    } else {
        // Without a sheet index the current and the next frame both cover the whole texture.
        uv = ParticleSheetUV{0, 1, 0, 1, 0, 1, 0, 1, 0};
    }
    // Corner order is top left, top right, bottom right, bottom left; the position writers follow
    // the same order.
    const float us[4] = {uv.uL, uv.uR, uv.uR, uv.uL};
    const float vs[4] = {uv.vT, uv.vT, uv.vB, uv.vB};
    const float nus[4] = {uv.nextUL, uv.nextUR, uv.nextUR, uv.nextUL};
    const float nvs[4] = {uv.nextVT, uv.nextVT, uv.nextVB, uv.nextVB};
    for (int k = 0; k < 4; ++k) {
        quad[k].u = us[k];
        quad[k].v = vs[k];
        // The tangent carries the next frame's coordinates and the blend factor, so a shader can
        // fade between the two frames.
        quad[k].tangent[0] = nus[k];
        quad[k].tangent[1] = nvs[k];
        quad[k].tangent[2] = uv.blend;
        quad[k].tangent[3] = 0.0f;
    }
}

// Positions p +- h d, normals offset +- inverse-view (bend d), for the two in-plane directions.
void ParticleWriteQuad(ParticleVertex* quad, const ParticleGeometryConstants& c, const Vector3f corners[4],
                       const Vector3f& d0, const Vector3f& d1, ColorRGBA32 color) {
    // Corners 0 and 2 get opposite normals, as do 1 and 3, so callers must pass d0 for corner 0
    // and d1 for corner 1.
    const Vector3f n0 = ParticleRotate3x3(c.inverseView, d0 * c.normalBend);
    const Vector3f n1 = ParticleRotate3x3(c.inverseView, d1 * c.normalBend);
    quad[0].position = corners[0];
    quad[1].position = corners[1];
    quad[2].position = corners[2];
    quad[3].position = corners[3];
    quad[0].normal = c.normalOffset + n0;
    quad[1].normal = c.normalOffset + n1;
    quad[2].normal = c.normalOffset - n0;
    quad[3].normal = c.normalOffset - n1;
    for (int k = 0; k < 4; ++k) quad[k].color = color;
}

}  // namespace

// --- Settings and render data ---------------------------------------------------------------------

void ParticleRendererSettings::CheckConsistency() {
    // The negated comparison also catches NaN, which would pass a plain test for less than zero.
    if (!(maxParticleSize >= 0.0f)) maxParticleSize = 0.0f;
    if (!(normalDirection >= 0.0f)) normalDirection = 0.0f;
    if (normalDirection > 1.0f) normalDirection = 1.0f;
}

// Discards the old contents and points the public pointers at fresh storage of n entries. They
// hold until the next Allocate or Free.
void ParticleRenderData::Allocate(size_t n, bool withSheetIndices) {
    m_ColorStorage.assign(n, ColorRGBA32());
    m_SizeStorage.assign(n, 0.0f);
    colors = m_ColorStorage.data();
    sizes = m_SizeStorage.data();
    capacity = n;
    // Must be null before AllocateSheetIndices, which returns early on a non-null pointer and
    // would leave the old one in place.
    sheetIndices = nullptr;
    m_SheetStorage.clear();
    if (withSheetIndices) AllocateSheetIndices();
}

// May be called later, once sheet animation turns out to be needed; a repeated call keeps the
// existing values. New entries are 0, the first frame.
void ParticleRenderData::AllocateSheetIndices() {
    if (sheetIndices != nullptr) return;
    m_SheetStorage.assign(capacity, 0.0f);
    sheetIndices = m_SheetStorage.data();
}

void ParticleRenderData::Free() {
    // Swapping with an empty vector gives the memory back, whereas clear would keep the capacity.
    std::vector<ColorRGBA32>().swap(m_ColorStorage);
    std::vector<float>().swap(m_SizeStorage);
    std::vector<float>().swap(m_SheetStorage);
    colors = nullptr;
    sizes = nullptr;
    sheetIndices = nullptr;
    capacity = 0;
}

// --- Constants ------------------------------------------------------------------------------------

void ParticleGeometryConstants::Setup(const Matrix4x4f& view, const Matrix4x4f& world,
                                      const ParticleRendererSettings& settings, int sheetTilesX, int sheetTilesY) {
    viewMatrix = view;
    MultiplyMatrices3x4(view, world, worldViewMatrix);
    // A view matrix that cannot be inverted falls back to identity, so the normals stay finite.
    if (!view.Invert_General3D(inverseView)) inverseView.SetIdentity();
    renderer = settings;
    // At least one tile each way, so the reciprocals below never divide by zero.
    tilesX = std::max(sheetTilesX, 1);
    tilesY = std::max(sheetTilesY, 1);
    // Multiplied as floats, so large tile counts cannot overflow an int.
    tileCount = float(tilesX) * float(tilesY);
    invTilesX = 1.0f / float(tilesX);
    invTilesY = 1.0f / float(tilesY);

    // World axes lying flat on the ground, the default for horizontal billboards.
    xSpan = Vector3f(-1, 0, 0);
    ySpan = Vector3f(0, 0, 1);
    if (settings.renderMode == ParticleRendererSettings::kVerticalBillboard) {
        ySpan = Vector3f(0, 1, 0);
        // The cross product with world up keeps the quad's width level. It is zero when both
        // directions are parallel, and the quads then lose their width.
        xSpan = ParticleSafeNormalize(Cross(ySpan, ParticleRotate3x3(view, Vector3f(0, 0, 1))));
    }
    // Quads are built around view-space centres, so the spans have to be in view space too.
    xSpan = ParticleRotate3x3(view, xSpan);
    ySpan = ParticleRotate3x3(view, ySpan);

    // Maps 0..1 to 0..90 degrees. At 0 the corner normals point outward within the quad; at 1 the
    // bend vanishes and all four share one normal.
    const float angle = settings.normalDirection * 90.0f * 0.017453292f;
    Vector3f billboardNormal(0, 0, 1);
    if (settings.renderMode == ParticleRendererSettings::kHorizontalBillboard ||
        settings.renderMode == ParticleRendererSettings::kVerticalBillboard)
        billboardNormal = ParticleRotate3x3(view, ParticleSafeNormalize(Cross(xSpan, ySpan)));
    normalOffset = ParticleRotate3x3(inverseView, billboardNormal * std::sin(angle));
    // The billboard generator's corner directions (s - co, s + co) have length sqrt 2, and this
    // factor brings them back to 1. The other modes shown use unit directions.
    const float k = settings.renderMode == ParticleRendererSettings::kBillboard ? 0.70710677f : 1.0f;
    normalBend = k * std::cos(angle);
}

// sheetIndex is a fraction of the whole sheet. On 4 x 4 tiles 0.34375 gives f = 5.5: frame 5 is
// column 1, row 1, with u 0.25..0.5, v 0.5..0.75 and blend 0.5 towards frame 6.
ParticleSheetUV ComputeParticleSheetUV(const ParticleGeometryConstants& c, float sheetIndex) {
    ParticleSheetUV uv;
    // Limited below to the largest float under 2^32, because converting a larger value to uint32_t
    // is undefined.
    const float f = c.tileCount * sheetIndex;
    // A negative or NaN index (damaged render data) takes the first frame.
    const uint32_t i = f > 0.0f ? uint32_t(std::min(f, 4294967040.0f)) : 0u;
    uv.blend = f > 0.0f ? f - float(i) : 0.0f;
    const uint32_t tx = uint32_t(c.tilesX);
    auto corners = [&](uint32_t frame, float& uL, float& uR, float& vB, float& vT) {
        const uint32_t column = frame % tx, row = frame / tx;
        uL = float(column) * c.invTilesX;
        uR = uL + c.invTilesX;
        // Frames count from the top of the texture, while v grows upward.
        vB = (1.0f - c.invTilesY) - float(row) * c.invTilesY;
        vT = vB + c.invTilesY;
    };
    corners(i, uv.uL, uv.uR, uv.vB, uv.vT);
    // There is no wrap at the end: after frame 15 of 4 x 4 tiles comes row 4 with v -0.25..0,
    // which shows the first frame if the texture repeats.
    corners(i + 1, uv.nextUL, uv.nextUR, uv.nextVB, uv.nextVT);
    return uv;
}

// --- Quad generators ------------------------------------------------------------------------------

bool GenerateParticleGeometry(ParticleVertex* out, const ParticleGeometryConstants& c, const ParticleArrays& particles,
                              const ParticleRenderData& data, size_t first, size_t end) {
    // Writes four vertices per particle of [first, end), starting at out[0]. For other render
    // modes it writes nothing and returns false.
    switch (c.renderer.renderMode) {
        case ParticleRendererSettings::kBillboard:
            GenerateBillboardGeometry(out, c, particles, data, first, end);
            return true;
        case ParticleRendererSettings::kStretched:
            GenerateStretchedGeometry(out, c, particles, data, first, end);
            return true;
        case ParticleRendererSettings::kHorizontalBillboard:
            GenerateHorizontalGeometry(out, c, particles, data, first, end);
            return true;
        case ParticleRendererSettings::kVerticalBillboard:
            GenerateVerticalGeometry(out, c, particles, data, first, end);
            return true;
        default:
            return false;
    }
}

void GenerateBillboardGeometry(ParticleVertex* out, const ParticleGeometryConstants& c, const ParticleArrays& particles,
                               const ParticleRenderData& data, size_t first, size_t end) {
    // The hot path: the in-plane directions lie in view x and y, so their world-space normals are the
    // inverse view's first two columns scaled by the bend; whole-texture coordinates are written from a
    // template, and particles without rotation skip the trigonometry.
    const Vector3f bendX = c.inverseView.GetAxisX() * c.normalBend;
    const Vector3f bendY = c.inverseView.GetAxisY() * c.normalBend;
    const bool sheet = c.usesSheetIndex && data.sheetIndices != nullptr;
    ParticleVertex uvTemplate[4];
    // The empty render data makes the helper take its whole-texture branch, so one set of
    // coordinates serves every particle.
    if (!sheet) {
        const ParticleRenderData noSheet{};
        ParticleFillCornerUVs(uvTemplate, c, noSheet, 0);
    }
    const Vector3f* positions = particles.position.data();
    const float* rotations = particles.rotation.data();
    for (size_t i = first; i < end; ++i) {
        // Relative to first, so a caller can give each range of particles its own output block.
        ParticleVertex* quad = out + (i - first) * 4;
        const Vector3f p = c.worldViewMatrix.MultiplyPoint3(positions[i]);
        const float h = ParticleHalfSize(c, data.sizes[i], p.z);
        float s = 0.0f, co = 1.0f;
        if (const float r = rotations[i]; r != 0.0f) ::sincosf(r, &s, &co);
        // Without rotation s = 0 and co = 1, so a = (-h, h) and b = (h, h), the top left and top
        // right corners. The other two are their mirror images through the centre.
        const float ax = (s - co) * h, ay = (s + co) * h, bx = (s + co) * h, by = (co - s) * h;
        // The same factors as the corners but without h, so the particle's size does not affect
        // the normal.
        const Vector3f n0 = bendX * (s - co) + bendY * (s + co);
        const Vector3f n1 = bendX * (s + co) + bendY * (co - s);
        const ColorRGBA32 color = data.colors[i];
        quad[0].position = Vector3f(p.x + ax, p.y + ay, p.z);
        quad[1].position = Vector3f(p.x + bx, p.y + by, p.z);
        quad[2].position = Vector3f(p.x - ax, p.y - ay, p.z);
        quad[3].position = Vector3f(p.x - bx, p.y - by, p.z);
        quad[0].normal = c.normalOffset + n0;
        quad[1].normal = c.normalOffset + n1;
        quad[2].normal = c.normalOffset - n0;
        quad[3].normal = c.normalOffset - n1;
        for (int k = 0; k < 4; ++k) {
            quad[k].color = color;
            if (!sheet) {
                quad[k].u = uvTemplate[k].u;
                quad[k].v = uvTemplate[k].v;
                std::memcpy(quad[k].tangent, uvTemplate[k].tangent, sizeof(quad[k].tangent));
            }
        }
        if (sheet) ParticleFillCornerUVs(quad, c, data, i);
    }
}

// Draws each particle as a streak from its position back along its view-space velocity, with the
// width turned across the line of sight.
void GenerateStretchedGeometry(ParticleVertex* out, const ParticleGeometryConstants& c, const ParticleArrays& particles,
                               const ParticleRenderData& data, size_t first, size_t end) {
    // Subtracted from a view-space velocity, so cameraVelocity has to be in view space as well.
    const Vector3f cameraPart = c.cameraVelocity * c.renderer.cameraVelocityScale;
    for (size_t i = first; i < end; ++i) {
        ParticleVertex* quad = out + (i - first) * 4;
        const Vector3f p = c.worldViewMatrix.MultiplyPoint3(particles.position[i]);
        const float size = data.sizes[i];
        const float h = ParticleHalfSize(c, size, p.z);
        const Vector3f v =
            c.worldViewMatrix.MultiplyVector3(particles.velocity[i] + particles.animatedVelocity[i]) - cameraPart;
        const float sq = SqrMagnitude(v);
        // A nearly still particle keeps its tail at its position; corners then coincide in pairs
        // and the quad has no area.
        Vector3f tail = p;
        Vector3f side(1, 0, 0);
        if (sq > 1e-5f) {
            const float length = std::sqrt(sq);
            // The streak length becomes speed * velocityScale + lengthScale * size. Speed 4,
            // scales 0.1 and 2 and size 0.5 give r = 0.35 and a length of 1.4.
            const float r = c.renderer.velocityScale + c.renderer.lengthScale * size / length;
            tail = p - v * r;
            // The eye is the view-space origin, so this is the normal of the plane through eye,
            // head and tail, and its xy part lies across the streak on screen. It is zero for a
            // streak pointing straight at the eye, which then gets no width.
            const Vector3f cross = Cross(tail, p);
            const float sideLength = std::sqrt(cross.x * cross.x + cross.y * cross.y);
            side = sideLength != 0.0f ? Vector3f(cross.x / sideLength, cross.y / sideLength, 0) : Vector3f(0, 0, 0);
        }
        const Vector3f offset = side * h;
        const Vector3f corners[4] = {p + offset, tail + offset, tail - offset, p - offset};
        // Passing side twice suits this corner order: 0 and 1 lie on the positive side, 2 and 3 on
        // the negative.
        ParticleWriteQuad(quad, c, corners, side, side, data.colors[i]);
        ParticleFillCornerUVs(quad, c, data, i);
    }
}

void GenerateHorizontalGeometry(ParticleVertex* out, const ParticleGeometryConstants& c,
                                const ParticleArrays& particles, const ParticleRenderData& data, size_t first,
                                size_t end) {
    for (size_t i = first; i < end; ++i) {
        ParticleVertex* quad = out + (i - first) * 4;
        const Vector3f p = c.worldViewMatrix.MultiplyPoint3(particles.position[i]);
        const float h = ParticleHalfSize(c, data.sizes[i], p.z);
        // The extra 45 degrees turns the span directions into the directions of the corners.
        const float angle = particles.rotation[i] + 0.7853982f;
        const float s = std::sin(angle), co = std::cos(angle);
        // d1 and d2 are perpendicular unit vectors when the spans are, so corners lie at distance
        // h from the centre. Billboard corners lie h away along each axis instead.
        const Vector3f d1 = c.ySpan * s + c.xSpan * co;
        const Vector3f d2 = c.ySpan * co - c.xSpan * s;
        const Vector3f corners[4] = {p + d1 * h, p + d2 * h, p - d1 * h, p - d2 * h};
        ParticleWriteQuad(quad, c, corners, d1, d2, data.colors[i]);
        ParticleFillCornerUVs(quad, c, data, i);
    }
}

// --- Mesh particles -------------------------------------------------------------------------------

int ComputeParticleNormalTangentMask(uint32_t sourceChannels) {
    // Shifting bit 5 down to bit 1 makes tangents bring normals along: a source with 32 alone
    // yields 34.
    const uint32_t m = (sourceChannels & 34u) | ((sourceChannels >> 4) & 2u);
    return (m == 0 || m == 2 || m == 34) ? int(m) : -1;
}

// Depends on the seed and the record count alone, so a particle keeps its mesh from frame to frame
// and after sorting.
int ChooseParticleMesh(uint32_t randomSeed, int recordCount) {
    if (recordCount <= 1) return 0;
    Rand random(randomSeed + kParticleMeshChoiceStream);
    const float r = random.GetFloat();
    const float step = 1.0f / float(recordCount);
    // Example: four records and r = 0.6 choose k = 2, the range 0.5..0.75. On a shared bound such
    // as 0.5 the lower record wins, as it is tested first.
    for (int k = 0; k < recordCount; ++k)
        if (float(k) * step <= r && r <= float(k + 1) * step) return k;
    // Reached when rounding leaves r just above the last bound.
    return recordCount - 1;
}

// Position 12, colour 4 and uv 8 bytes make 24; normals add 12 and tangents 16. Must agree with
// what WriteMeshParticleVertices writes.
uint32_t ParticleMeshVertexStride(int normalTangentMask) {
    switch (normalTangentMask) {
        case 2:
            return 36;
        case 34:
            return 52;
        default:
            return 24;
    }
}

// Writes one mesh copy as packed vertices and returns the position after it, where the next copy
// starts. Mask 0 reads neither normals nor tangents.
uint8_t* WriteMeshParticleVertices(uint8_t* dst, const ParticleMeshRecord& mesh, int normalTangentMask,
                                   const Matrix4x4f& scaled, const Matrix4x4f& rotation, ColorRGBA32 color) {
    for (uint32_t v = 0; v < mesh.vertexCount; ++v) {
        const Vector3f position = scaled.MultiplyPoint3(mesh.position[v]);
        std::memcpy(dst, &position, 12);
        dst += 12;
        if (normalTangentMask != 0) {
            // Uses the matrix without size, so normals keep their length however large the
            // particle is.
            const Vector3f normal = rotation.MultiplyVector3(mesh.normal[v]);
            std::memcpy(dst, &normal, 12);
            dst += 12;
        }
        const ColorRGBA32 source = mesh.color[v];
        // Adding 1 makes 255 neutral: (255 + 1) * 200 >> 8 is 200, while a source of 127 gives
        // 100.
        const ColorRGBA32 out(
            uint8_t(((uint32_t(source.r) + 1) * color.r) >> 8), uint8_t(((uint32_t(source.g) + 1) * color.g) >> 8),
            uint8_t(((uint32_t(source.b) + 1) * color.b) >> 8), uint8_t(((uint32_t(source.a) + 1) * color.a) >> 8));
        std::memcpy(dst, &out, 4);
        dst += 4;
        const Vector2f uv = mesh.uv[v];
        std::memcpy(dst, &uv, 8);
        dst += 8;
        if (normalTangentMask == 34) {
            const Vector4f t = mesh.tangent[v];
            const Vector3f xyz = rotation.MultiplyVector3(Vector3f(t.x, t.y, t.z));
            // w is passed through unrotated, since it is no part of the direction.
            const float tangent[4] = {xyz.x, xyz.y, xyz.z, t.w};
            std::memcpy(dst, tangent, 16);
            dst += 16;
        }
    }
    return dst;
}

// Packs particles into batches in two passes each: the first adds up vertices and indices, the
// second fills the chunk obtained for exactly those totals. Both must skip the same particles.
// Returns the number of batches drawn.
int GenerateMeshParticles(ParticleMeshSink& sink, const ParticleMeshRecord* records, int recordCount,
                          int normalTangentMask, const ParticleArrays& particles, const ParticleRenderData& data) {
    const size_t n = particles.GetSize();
    if (recordCount <= 0 || n == 0) return 0;
    if (normalTangentMask != 0 && normalTangentMask != 2 && normalTangentMask != 34) return 0;
    std::vector<int8_t> choice(n);
    for (size_t i = 0; i < n; ++i) {
        const int k = ChooseParticleMesh(particles.randomSeed[i], recordCount);
        const ParticleMeshRecord& record = records[k];
        const bool fits =
            record.vertexCount <= kParticleMeshMaxBatchVertices && record.indexCount <= kParticleMeshMaxOwnIndices;
        // -1 marks a particle whose mesh is too big, and it is not drawn. An int8_t holds record
        // indices up to 127.
        choice[i] = int8_t(fits ? k : -1);
    }
    const uint32_t channelMask = uint32_t(normalTangentMask) | 13u;
    const bool withAxis = particles.UsesAxisOfRotation();
    int batches = 0;
    size_t i = 0;
    while (true) {
        while (i < n && choice[i] < 0) ++i;
        if (i >= n) break;
        // The first particle always fits an empty batch, because oversized meshes were marked
        // before; j therefore ends past i and the outer loop advances.
        uint32_t vertexTotal = 0, indexTotal = 0;
        size_t j = i;
        for (; j < n; ++j) {
            if (choice[j] < 0) continue;
            const ParticleMeshRecord& record = records[choice[j]];
            if (indexTotal > kParticleMeshMaxIndicesBefore ||
                vertexTotal + record.vertexCount > kParticleMeshMaxBatchVertices)
                break;
            vertexTotal += record.vertexCount;
            indexTotal += record.indexCount;
        }
        void* vertices = nullptr;
        uint16_t* indices = nullptr;
        // If the sink has no room, the remaining particles are left out and the batches already
        // drawn still count.
        if (!sink.GetChunk(channelMask, vertexTotal, indexTotal, &vertices, &indices)) return batches;
        uint8_t* dst = static_cast<uint8_t*>(vertices);
        uint16_t* indexOut = indices;
        uint32_t base = 0;
        for (size_t k = i; k < j; ++k) {
            if (choice[k] < 0) continue;
            const ParticleMeshRecord& record = records[choice[k]];
            Vector3f axis = withAxis ? particles.axisOfRotation[k] : Vector3f(0, 1, 0);
            const float axisLength = Magnitude(axis);
            // The quaternion needs a unit axis; a near-zero one falls back to up.
            axis = axisLength > 1e-5f ? axis / axisLength : Vector3f(0, 1, 0);
            const float half = particles.rotation[k] * 0.5f;
            const float sh = std::sin(half);
            const Quaternionf q(axis.x * sh, axis.y * sh, axis.z * sh, std::cos(half));
            Matrix4x4f rotation;
            rotation.SetTR(particles.position[k], q);
            Matrix4x4f scaled = rotation;
            const float size = data.sizes[k];
            for (int e = 0; e < 3; ++e) {
                // Scales the three axis columns and leaves the translation at 12 to 14 alone, so
                // the mesh grows around the particle's position.
                scaled[e] *= size;
                scaled[4 + e] *= size;
                scaled[8 + e] *= size;
            }
            dst = WriteMeshParticleVertices(dst, record, normalTangentMask, scaled, rotation, data.colors[k]);
            // Moves the mesh's own indices to its place in the batch: after one 24-vertex copy,
            // index 5 becomes 29.
            for (uint32_t x = 0; x < record.indexCount; ++x) *indexOut++ = uint16_t(record.indices[x] + base);
            base += record.vertexCount;
        }
        sink.DrawChunk(vertexTotal, indexTotal);
        ++batches;
        i = j;
    }
    return batches;
}

// --- Sorting --------------------------------------------------------------------------------------

int32_t ParticleSortKey(float value) {
    // NaN is the one value unequal to itself. It gets key 0, because NaN keys would break the
    // ordering std::sort relies on.
    if (!(value == value)) return 0;
    // The float literal rounds to 2^31, so every value too large for int32_t is caught before the
    // cast, which would be undefined.
    if (value >= 2147483647.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return int32_t(value);
}

namespace {
struct ParticleSortPair {
    uint32_t index;
    int32_t key;
};
static_assert(sizeof(ParticleSortPair) == 8, "sort pairs are 8 bytes");
// Up to this many particles are sorted without a heap allocation.
constexpr size_t kParticleSortStackPairs = 248;
}  // namespace

// Mode 1 sorts by depth with the smallest view z first, mode 2 youngest first, mode 3 oldest
// first; other modes leave the order alone. A non-null data is permuted along with the particles
// and must cover them all.
void SortParticles(int sortMode, const Matrix4x4f& matrix, ParticleArrays& particles, ParticleRenderData* data) {
    if (sortMode < 1 || sortMode > 3) return;
    const size_t n = particles.GetSize();
    if (n < 2) return;
    ParticleSortPair stackPairs[kParticleSortStackPairs];
    std::vector<ParticleSortPair> heapPairs;
    ParticleSortPair* pairs = stackPairs;
    if (n > kParticleSortStackPairs) {
        heapPairs.resize(n);
        pairs = heapPairs.data();
    }
    for (size_t i = 0; i < n; ++i) {
        float key;
        if (sortMode == 1) {
            const Vector3f& p = particles.position[i];
            // The matrix's third row without its translation, which shifts all depths equally and
            // cannot change the order. The factor keeps fractions in the integer key: 0.001
            // becomes 40. Depths beyond about 53687 saturate and compare equal.
            key = (matrix[2] * p.x + matrix[6] * p.y + matrix[10] * p.z) * 40000.0f;
        } else {
            const float age = particles.startLifetime[i] - particles.lifetime[i];
            key = age * (sortMode == 2 ? 40000.0f : -40000.0f);
        }
        pairs[i] = ParticleSortPair{uint32_t(i), ParticleSortKey(key)};
    }
    // Not a stable sort, so particles with equal keys may come out in either order.
    std::sort(pairs, pairs + n, [](const ParticleSortPair& a, const ParticleSortPair& b) { return a.key < b.key; });
    // Each particle's target slot; the particles then move along the cycles in place.
    uint32_t stackTargets[kParticleSortStackPairs];
    std::vector<uint32_t> heapTargets;
    uint32_t* target = stackTargets;
    if (n > kParticleSortStackPairs) {
        heapTargets.resize(n);
        target = heapTargets.data();
    }
    // Inverts the sorted list: sorted indices 2, 0, 1 give targets 1, 2, 0.
    for (size_t k = 0; k < n; ++k) target[pairs[k].index] = uint32_t(k);
    for (size_t i = 0; i < n; ++i) {
        // Each swap puts one particle in its final slot, so there are fewer than n swaps. With
        // targets 1, 2, 0 the particles A, B, C become B, A, C and then C, A, B.
        while (target[i] != i) {
            const uint32_t j = target[i];
            particles.Swap(i, j);
            if (data != nullptr) {
                std::swap(data->colors[i], data->colors[j]);
                std::swap(data->sizes[i], data->sizes[j]);
                if (data->sheetIndices != nullptr) std::swap(data->sheetIndices[i], data->sheetIndices[j]);
            }
            // The targets travel with their particles, or the next pass would move the wrong one.
            std::swap(target[i], target[j]);
        }
    }
}

}  // namespace Morva
