#pragma once
// The particle renderer's vertex generators: every particle becomes a camera-facing, velocity-stretched
// or axis-aligned quad of four 52-byte vertices (positions in view space, normals in world space), or a
// transformed copy of one of up to four meshes, written in batches that stay within 16-bit indices.
// The renderer fills the per-draw constants; the generators only read them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Meshes/StrideIterator.h"

namespace Morva {

class ParticleArrays;

// The particle renderer's stored settings.
struct ParticleRendererSettings {
    enum RenderMode {
        kBillboard = 0,
        kStretched = 1,
        kHorizontalBillboard = 2,
        kVerticalBillboard = 3,
        kMesh = 4,
    };
    enum SortMode { kSortNone = 0, kSortByDistance = 1, kSortOldestInFront = 2, kSortYoungestInFront = 3 };
    int32_t renderMode = kBillboard;
    float maxParticleSize = 0.5f;
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    float sortingFudge = 0.0f;
    float normalDirection = 1.0f;
    int32_t sortMode = kSortNone;

    void CheckConsistency();
};

// Colour, size and sheet index of each drawn particle, for one draw.
struct ParticleRenderData {
    ColorRGBA32* colors = nullptr;
    float* sizes = nullptr;
    float* sheetIndices = nullptr;  // only with texture-sheet animation
    size_t capacity = 0;

    // Colour and size arrays for n particles, plus the sheet indices (zeroed) when asked.
    void Allocate(size_t n, bool withSheetIndices);
    // Adds the sheet-index array (zeroed) when missing.
    void AllocateSheetIndices();
    void Free();

  private:
    std::vector<ColorRGBA32> m_ColorStorage;
    std::vector<float> m_SizeStorage;
    std::vector<float> m_SheetStorage;
};

// The quad modes' vertex: position, normal, colour, uv and a tangent carrying the next sheet frame's
// uv and the blend towards it.
struct ParticleVertex {
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    float u, v;
    float tangent[4];
};
static_assert(sizeof(ParticleVertex) == 52, "particle quad vertices are 52 bytes");

// The triangle indices of one cached mesh.
struct ParticleMeshIndices {
    const uint16_t* indices = nullptr;
    uint32_t count = 0;
};

struct ParticleGeometryConstants {
    static constexpr int kMaxMeshes = 4;
    Matrix4x4f viewMatrix;       // the camera's view matrix as the device holds it
    Matrix4x4f worldViewMatrix;  // view x the draw's world matrix: particle positions into view space
    Matrix4x4f inverseView;      // for the world-space normals
    Vector3f cameraVelocity;     // in view space
    ParticleRendererSettings renderer;
    ParticleMeshIndices meshIndices[kMaxMeshes];
    int32_t tilesX = 1, tilesY = 1;
    float sizeFactor = 0.0f, sizeConstant = 0.0f;
    float tileCount = 1.0f, invTilesX = 1.0f, invTilesY = 1.0f;
    Vector3f xSpan, ySpan;
    bool usesSheetIndex = false;
    float normalBend = 0.70710677f;
    Vector3f normalOffset;

    // Tiles, reciprocals, spans and normal terms from the view matrix and the renderer's settings
    // (the size terms and mesh lists are the caller's).
    void Setup(const Matrix4x4f& view, const Matrix4x4f& world, const ParticleRendererSettings& settings,
               int sheetTilesX, int sheetTilesY);
};

// The half size a particle at view depth z is drawn with (the on-screen size limit applied).
inline float ParticleHalfSize(const ParticleGeometryConstants& c, float size, float viewZ) {
    const float limit = c.sizeConstant + c.sizeFactor * viewZ;
    return (limit < size ? limit : size) * 0.5f;
}

// Texture coordinates of a sheet index: this frame's corners and the next frame's, and the blend.
struct ParticleSheetUV {
    float uL, uR, vB, vT;
    float nextUL, nextUR, nextVB, nextVT;
    float blend;
};
ParticleSheetUV ComputeParticleSheetUV(const ParticleGeometryConstants& c, float sheetIndex);

// Writes 4 x (end - first) vertices for particles [first, end) of the quad render modes (0..3; other
// modes write nothing and return false).
bool GenerateParticleGeometry(ParticleVertex* out, const ParticleGeometryConstants& c, const ParticleArrays& particles,
                              const ParticleRenderData& data, size_t first, size_t end);
void GenerateBillboardGeometry(ParticleVertex* out, const ParticleGeometryConstants& c, const ParticleArrays& particles,
                               const ParticleRenderData& data, size_t first, size_t end);
void GenerateStretchedGeometry(ParticleVertex* out, const ParticleGeometryConstants& c, const ParticleArrays& particles,
                               const ParticleRenderData& data, size_t first, size_t end);
// Horizontal and vertical billboards (the spans make the difference).
void GenerateHorizontalGeometry(ParticleVertex* out, const ParticleGeometryConstants& c,
                                const ParticleArrays& particles, const ParticleRenderData& data, size_t first,
                                size_t end);
inline void GenerateVerticalGeometry(ParticleVertex* out, const ParticleGeometryConstants& c,
                                     const ParticleArrays& particles, const ParticleRenderData& data, size_t first,
                                     size_t end) {
    GenerateHorizontalGeometry(out, c, particles, data, first, end);
}

// --- Mesh particles ---

// One usable mesh: its channels (missing ones read a constant with stride 0) and triangle indices.
struct ParticleMeshRecord {
    uint32_t vertexCount = 0;
    StrideIterator<Vector3f> position;
    StrideIterator<Vector3f> normal;
    StrideIterator<Vector4f> tangent;
    StrideIterator<ColorRGBA32> color;
    StrideIterator<Vector2f> uv;
    const uint16_t* indices = nullptr;
    uint32_t indexCount = 0;
};

// Where mesh particles go: a chunk per batch, then its draw (the device's dynamic buffer in the
// renderer; tests record). GetChunk false ends the draw.
class ParticleMeshSink {
  public:
    virtual ~ParticleMeshSink() = default;
    virtual bool GetChunk(uint32_t channelMask, uint32_t vertices, uint32_t indices, void** outVertices,
                          uint16_t** outIndices) = 0;
    virtual void DrawChunk(uint32_t vertices, uint32_t indices) = 0;
};

// 0, 2 or 34 from the pass's source channels; -1 for anything else (reported as an error).
int ComputeParticleNormalTangentMask(uint32_t sourceChannels);
// The mesh a particle takes among n records.
int ChooseParticleMesh(uint32_t randomSeed, int recordCount);
// Bytes per vertex for a normal/tangent mask of 0, 2 or 34.
uint32_t ParticleMeshVertexStride(int normalTangentMask);
// Writes every particle as a copy of its mesh, in batches of at most 65536 vertices whose indices
// before the last particle stay within 31999. A mesh too large for a batch of its own is skipped.
// Returns the number of batches drawn.
int GenerateMeshParticles(ParticleMeshSink& sink, const ParticleMeshRecord* records, int recordCount,
                          int normalTangentMask, const ParticleArrays& particles, const ParticleRenderData& data);
// One particle's vertices into dst (stride from the mask).
uint8_t* WriteMeshParticleVertices(uint8_t* dst, const ParticleMeshRecord& mesh, int normalTangentMask,
                                   const Matrix4x4f& scaled, const Matrix4x4f& rotation, ColorRGBA32 color);

// --- Sorting ---

// Orders particles for drawing by sort mode 1..3 (others leave the order): keys from the matrix (mode
// 1) or the age, ascending. Every particle channel moves; with render data (merged draws) its colour,
// size and sheet entries move too.
void SortParticles(int sortMode, const Matrix4x4f& matrix, ParticleArrays& particles, ParticleRenderData* data);
// The 32-bit key of a product, truncated towards zero and saturated.
int32_t ParticleSortKey(float value);

}  // namespace Morva
