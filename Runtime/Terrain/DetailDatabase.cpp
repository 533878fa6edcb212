/*
 * Expands per-cell plant counts into one mesh per terrain patch and render mode, with all plant
 * textures packed into a shared atlas. RefreshPrototypes must run first: it rebuilds each
 * prototype's geometry and moves its texture coordinates into the atlas, adopting an atlas that
 * SetupPreloadAtlas packed on the loading thread if there is one. BuildPatchMesh then counts
 * vertices and indices, creates a mesh only when there is something to draw, and has
 * GeneratePatchMesh fill it. Counting and generating share the same dither and layer filter, so
 * their totals agree. A prototype with no vertices marks one that failed setup and is skipped
 * everywhere.
 */
#include "Runtime/Terrain/DetailDatabase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureFormat.h"

using Morva::GameObject;
using Morva::Mesh;
using Morva::Texture2D;

namespace {
constexpr int kDetailHideAndDontSave = 13;
constexpr int kDetailWrapClamp = 1;

// The reference permutation of improved noise, stored twice.
const uint8_t kDetailPerlinBase[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask wraps the index, so a sum such as 255 + 255 still reads inside the 256 entries.
inline int DetailPerm(int i) { return kDetailPerlinBase[i & 255]; }
// The curve maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope at both ends, so neighbouring noise
// cells join without a visible crease.
inline float DetailFade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
inline float DetailLerp(float w, float p, float q) { return p + w * (q - p); }
// This is the three-dimensional gradient choice with z fixed at 0, which is why some hashes
// contribute only one coordinate. Hash 1 gives -x + y, and hash 5 gives just -x.
inline float DetailGrad(int h, float x, float y) {
    const int k = h & 15;
    const float first = k < 8 ? x : y;
    const float second = k < 4 ? y : (k == 12 || k == 14 ? x : 0.0f);
    return ((h & 1) ? -first : first) + ((h & 2) ? -second : second);
}

// 8 x 8 Bayer matrix, rows first.
struct DetailBayer {
    int m[8][8];
    DetailBayer() {
        int size = 1;
        m[0][0] = 0;
        // Each pass turns a size x size matrix into one twice as large, from [0] to [0 2; 3 1] and
        // on to 8 x 8. The result holds each value from 0 to 63 exactly once.
        while (size < 8) {
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    // The old value is read before its cell is overwritten. The other three writes
                    // land outside the area this pass still reads.
                    const int v = 4 * m[y][x];
                    m[y][x] = v;
                    m[y][x + size] = v + 2;
                    m[y + size][x] = v + 3;
                    m[y + size][x + size] = v + 1;
                }
            size *= 2;
        }
    }
};
const DetailBayer kDetailBayer;

uint8_t DetailColourByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

float PerlinNoise2D(float x, float y) {
    // Negative coordinates are mirrored, so the noise is symmetric about both axes and the integer
    // parts below are never negative.
    x = std::fabs(x);
    y = std::fabs(y);
    const int X = int(x), Y = int(y);
    const float fx = std::min(x - float(X), 1.0f), fy = std::min(y - float(Y), 1.0f);
    const float u = DetailFade(fx), v = DetailFade(fy);
    // The pattern repeats every 256 units on each axis.
    const int Xi = X & 255, Yi = Y & 255;
    // A and B hash the left and right columns of the cell. The extra lookup in the return
    // expression stands for the third dimension at z = 0. At whole-number coordinates all offsets
    // and weights vanish, so the result is 0.
    const int A = DetailPerm(Xi) + Yi, B = DetailPerm(Xi + 1) + Yi;
    return DetailLerp(
        v,
        DetailLerp(u, DetailGrad(DetailPerm(DetailPerm(A)), fx, fy), DetailGrad(DetailPerm(DetailPerm(B)), fx - 1, fy)),
        DetailLerp(u, DetailGrad(DetailPerm(DetailPerm(A + 1)), fx, fy - 1),
                   DetailGrad(DetailPerm(DetailPerm(B + 1)), fx - 1, fy - 1)));
}

// The result lies in 1 to 64 and repeats every 8 cells: (0, 0) gives 1 and (1, 0) gives 33.
// Callers subtract 0.5 and divide by 64 to get a rounding offset strictly between 0 and 1.
int DetailDitherValue(int x, int z) { return kDetailBayer.m[z & 7][x & 7] + 1; }

DetailDatabase::DetailDatabase(TerrainData* owner, TreeDatabase* trees) : m_Owner(owner), m_TreeDatabase(trees) {}

DetailDatabase::~DetailDatabase() {
    if (m_AtlasTexture != nullptr) {
        // An instance ID of 0 means the atlas came from SetupPreloadAtlas and RefreshPrototypes
        // never registered it, so it is deleted directly instead of through the path for
        // registered objects.
        if (m_AtlasTexture->GetInstanceID() != 0)
            DestroySingleObject(m_AtlasTexture);
        else
            DeleteObjectInternal(m_AtlasTexture);
        m_AtlasTexture = nullptr;
    }
}

// `reason` is written only when the result is false, so callers must not read it after success.
bool DetailDatabase::CheckConsistency(const char** reason) const {
    if (m_PatchCount < 0 || m_PatchSamples < 0) {
        *reason = "negative detail patch count or samples";
        return false;
    }
    // Widening to 64 bits before multiplying matters: a count of 65536 squared is 2^32, which
    // would not fit in an int.
    if (uint64_t(m_PatchCount) * uint64_t(m_PatchCount) != m_Patches.size()) {
        *reason = "detail patches do not match the patch count";
        return false;
    }
    const uint64_t cells = uint64_t(m_PatchSamples) * uint64_t(m_PatchSamples);
    for (const DetailPatch& patch : m_Patches) {
        // A patch may have layers and no counts (empty); otherwise one count per cell and layer.
        if (!patch.numberOfObjects.empty() &&
            uint64_t(patch.layerIndices.size()) * cells != patch.numberOfObjects.size()) {
            *reason = "detail counts do not match the patch's layers and samples";
            return false;
        }
        for (uint8_t layer : patch.layerIndices) {
            if (layer >= m_DetailPrototypes.size()) {
                *reason = "detail layer names no prototype";
                return false;
            }
        }
    }
    return true;
}

void DetailDatabase::Clear() {
    // Swapping with a temporary releases the memory, whereas clear() would keep the capacity. The
    // atlas is left alone.
    std::vector<DetailPatch>().swap(m_Patches);
    std::vector<DetailPrototype>().swap(m_DetailPrototypes);
    std::vector<PPtr<Texture2D>>().swap(m_PreloadTextureAtlasData);
    std::vector<Vector3f>().swap(m_RandomRotations);
    m_PatchCount = 0;
    m_PatchSamples = 8;
}

// Resizing discards the layers and counts of every patch, even when the size is unchanged.
// Negative arguments become 0, which leaves no patches.
void DetailDatabase::SetPatchGrid(int patchCount, int patchSamples) {
    m_PatchCount = std::max(patchCount, 0);
    m_PatchSamples = std::max(patchSamples, 0);
    m_Patches.assign(size_t(m_PatchCount) * size_t(m_PatchCount), DetailPatch());
}

bool DetailDatabase::IsPatchEmpty(int x, int z) const {
    // Patches are stored row by row along x: with 4 patches per side, x 1 and z 2 is entry 9. An
    // index past the last patch counts as empty.
    const size_t index = size_t(x) + size_t(z) * size_t(m_PatchCount);
    return index >= m_Patches.size() || m_Patches[index].numberOfObjects.empty();
}

bool DetailDatabase::IsPatchDirty(int x, int z) const {
    const size_t index = size_t(x) + size_t(z) * size_t(m_PatchCount);
    // An index past the last patch is reported as not dirty, so it never asks for a rebuild.
    return index < m_Patches.size() && m_Patches[index].dirty;
}

namespace {
// Empty vertices are the sign by which ForEachDetailLayer leaves a prototype out, so clearing also
// disables it.
void ClearDetailMeshData(DetailPrototype& p) {
    p.vertices.clear();
    p.normals.clear();
    p.uvs.clear();
    p.colors.clear();
    p.triangles.clear();
}

// Copies a mesh prototype's geometry into plain arrays. It may return false after filling some of
// them, so the caller has to clear the prototype on failure.
bool SetupDetailMeshPrototype(DetailPrototype& p, GameObject& gameObject, Texture2D*& texture) {
    Morva::Renderer* renderer =
        static_cast<Morva::Renderer*>(gameObject.FindComponentDerivedFromAny(Morva::Renderer::kClassID));
    // Exactly one material is required because each prototype has a single texture slot in the
    // atlas.
    if (renderer == nullptr || renderer->GetMaterialCount() != 1) return false;
    Morva::Material* material = renderer->GetMaterial(0).Get();
    Morva::MeshFilter* filter = gameObject.QueryComponent<Morva::MeshFilter>();
    Mesh* mesh = filter != nullptr ? filter->GetSharedMesh() : nullptr;
    if (material == nullptr || mesh == nullptr) return false;
    const uint32_t count = mesh->GetVertexCount();
    const VertexData& data = mesh->GetVertexData();
    // Positions and texture coordinates are mandatory; colours and normals have defaults below.
    if (count == 0 || !data.HasChannel(kVertexChannelPosition) || !data.HasChannel(kVertexChannelUV)) return false;
    p.vertices.resize(count);
    mesh->ExtractVertexArray(p.vertices.data());
    p.uvs.resize(count);
    mesh->ExtractUVArray(0, p.uvs.data());
    // White is neutral in GeneratePatchMesh, where ((c + 1) * 255) >> 8 gives back c. Meshes
    // without colours, or with a format not handled below, therefore show the plain healthy and
    // dry blend.
    p.colors.assign(count, ColorRGBA32(255, 255, 255, 255));
    if (data.HasChannel(kVertexChannelColor)) {
        const ChannelInfo& channel = data.GetChannel(kVertexChannelColor);
        if (channel.format == kChannelFormatColor) {
            StrideIterator<ColorRGBA32> it = data.MakeStrideIterator<ColorRGBA32>(kVertexChannelColor);
            for (uint32_t i = 0; i < count; ++i, ++it) p.colors[i] = *it;
        } else if (channel.format == kChannelFormatFloat && channel.dimension == 4) {
            StrideIterator<ColorRGBAf> it = data.MakeStrideIterator<ColorRGBAf>(kVertexChannelColor);
            for (uint32_t i = 0; i < count; ++i, ++it) p.colors[i] = ColorRGBA32(*it);
        }
    }
    // Straight up is the fallback when the mesh has no normals or does not store them as floats.
    p.normals.assign(count, Vector3f(0, 1, 0));
    if (data.HasChannel(kVertexChannelNormal) && data.GetChannel(kVertexChannelNormal).format == kChannelFormatFloat) {
        StrideIterator<Vector3f> it = data.MakeStrideIterator<Vector3f>(kVertexChannelNormal);
        for (uint32_t i = 0; i < count; ++i, ++it) p.normals[i] = *it;
    }
    std::vector<uint32_t> triangles;
    mesh->GetTriangles(triangles);
    if (triangles.empty()) return false;
    p.triangles.resize(triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i) p.triangles[i] = uint16_t(triangles[i]);
    texture = dynamic_object_cast<Texture2D>(material->GetTexture(FastPropertyName("_MainTex").index));
    return true;
}
}  // namespace

void DetailDatabase::SetupPrototypes(std::vector<Texture2D*>& textures) {
    // Slot i belongs to prototype i, and failed prototypes keep a null slot. Closing the gaps
    // would pair later prototypes with the wrong atlas areas.
    textures.assign(m_DetailPrototypes.size(), nullptr);
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i) {
        DetailPrototype& p = m_DetailPrototypes[i];
        // The arrays are rebuilt from the source on each call. This also restores unmapped texture
        // coordinates, which MapDetailUVs overwrites in place and must not map twice.
        ClearDetailMeshData(p);
        bool ok = false;
        // A prototype flagged as a mesh never falls back to its texture: without a usable object
        // it is disabled.
        if (p.usePrototypeMesh != 0) {
            if (GameObject* gameObject = p.prototype.Get()) ok = SetupDetailMeshPrototype(p, *gameObject, textures[i]);
        } else if (Texture2D* texture = p.prototypeTexture.Get()) {
            // The quad is one unit wide, centred on x, with its base at y = 0, so scaling by width
            // and height grows it upwards from the ground. GeneratePatchMesh lists its billboard
            // corners in this same order.
            p.vertices = {Vector3f(-0.5f, 0, 0), Vector3f(-0.5f, 1, 0), Vector3f(0.5f, 1, 0), Vector3f(0.5f, 0, 0)};
            // The two base corners are darker and have alpha 0, the two top corners are white with
            // alpha 255, giving a ramp from root to tip.
            p.colors = {ColorRGBA32(160, 160, 160, 0), ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255),
                        ColorRGBA32(160, 160, 160, 0)};
            p.uvs = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)};
            p.triangles = {0, 1, 2, 2, 3, 0};
            textures[i] = texture;
            ok = true;
        }
        if (!ok) {
            ClearDetailMeshData(p);
            textures[i] = nullptr;
        }
    }
}

namespace {
void MapDetailUVs(DetailPrototype& p, const Rectf& r) {
    // Coordinates from 0 to 1 are moved into the area: with x 0.5, y 0, width 0.25 and height 0.5,
    // (1, 1) becomes (0.75, 0.5). An empty area at the origin collapses all of them to (0, 0).
    for (Vector2f& uv : p.uvs) uv = Vector2f(r.x + r.width * uv.x, r.y + r.height * uv.y);
}

// The atlas has one colour space for all its textures, so a single texture with a nonzero setting
// decides it. Null slots are ignored.
int DetailAtlasColorSpace(const std::vector<Texture2D*>& textures) {
    for (Texture2D* t : textures)
        if (t != nullptr && t->GetColorSpace() != 0) return 1;
    return 0;
}
}  // namespace

void DetailDatabase::RefreshPrototypes() {
    std::vector<Texture2D*> textures;
    // This must come before either branch below, since both map the fresh coordinates it produces.
    SetupPrototypes(textures);
    // Only an atlas handed over by the loading thread still has ID 0. Once registered here, later
    // refreshes take the packing path.
    if (m_AtlasTexture != nullptr && m_AtlasTexture->GetInstanceID() == 0) {
        // Packed on the loading thread: register, map through the stored areas, upload.
        m_AtlasTexture->AssignNewInstanceID();
        m_AtlasTexture->SetHideFlags(kDetailHideAndDontSave);
        m_AtlasTexture->SetWrapMode(kDetailWrapClamp);
        // Areas are matched by position, so the preload list has to follow prototype order.
        // Prototypes beyond its end get an empty area.
        for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
            MapDetailUVs(m_DetailPrototypes[i], i < m_PreloadRects.size() ? m_PreloadRects[i] : Rectf(0, 0, 0, 0));
        m_AtlasTexture->AwakeAfterLoad(0);
        m_PrototypesDirty = false;
        return;
    }
    // The texture object is created once and repacked on later refreshes.
    if (m_AtlasTexture == nullptr) {
        m_AtlasTexture = CreateObject<Texture2D>(MemoryLabel::Texture);
        m_AtlasTexture->Reset();
        m_AtlasTexture->AwakeAfterLoad(4);
        m_AtlasTexture->SetHideFlags(kDetailHideAndDontSave);
        m_AtlasTexture->InitTexture(2, 2, kTexFormatARGB32, kTexInitMipmaps, 1);
        m_AtlasTexture->SetWrapMode(kDetailWrapClamp);
    }
    // The colour space is set before packing, which writes the pixels.
    m_AtlasTexture->SetSettingInt(DetailAtlasColorSpace(textures));
    std::vector<Rectf> rects(textures.size(), Rectf(0, 0, 0, 0));
    // When packing fails every prototype gets an empty area: nothing is drawn rather than garbage.
    if (!textures.empty() && !Texture2D::PackTextures(m_AtlasTexture, 2048, int(textures.size()), textures.data(),
                                                      rects.data(), 0, true, false))
        std::fill(rects.begin(), rects.end(), Rectf(0, 0, 0, 0));
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i) MapDetailUVs(m_DetailPrototypes[i], rects[i]);
    m_PrototypesDirty = false;
}

void DetailDatabase::SetupPreloadAtlas() {
    // Leaving early here or below makes no new atlas, and RefreshPrototypes then does the packing
    // itself.
    if (m_PreloadTextureAtlasData.empty()) return;
    std::vector<Texture2D*> textures;
    textures.reserve(m_PreloadTextureAtlasData.size());
    for (const PPtr<Texture2D>& reference : m_PreloadTextureAtlasData) {
        Texture2D* texture =
            dynamic_object_cast<Texture2D>(ResolveInstanceReferenceThreaded(reference.GetInstanceID()));
        // One unresolved texture abandons the whole preload, because skipping it would shift every
        // later area onto the wrong prototype.
        if (texture == nullptr) return;
        textures.push_back(texture);
    }
    RTTI* record = FindClassRecord(Texture2D::kClassID);
    if (record == nullptr || record->factory == nullptr) return;
    // The object is made through the class factory with the non-main-thread mode; registration and
    // the final awake step wait for RefreshPrototypes.
    Texture2D* atlas = static_cast<Texture2D*>(record->factory(MemoryLabel::Texture, kCreateObjectFromNonMainThread));
    atlas->Reset();
    atlas->AwakeAfterLoadThreaded();
    m_PreloadRects.assign(textures.size(), Rectf(0, 0, 0, 0));
    atlas->SetSettingInt(DetailAtlasColorSpace(textures));
    if (!Texture2D::PackTextures(atlas, 2048, int(textures.size()), textures.data(), m_PreloadRects.data(), 0, false,
                                 false))
        std::fill(m_PreloadRects.begin(), m_PreloadRects.end(), Rectf(0, 0, 0, 0));
    // The atlas is stored last, when its areas are already in place.
    m_AtlasTexture = atlas;
}

namespace {
// The layers of a patch drawn in a render mode: prototype with that mode and vertices.
template <class Visit>
void ForEachDetailLayer(const DetailPatch& patch, const std::vector<DetailPrototype>& prototypes, int renderMode,
                        Visit visit) {
    for (size_t l = 0; l < patch.layerIndices.size(); ++l) {
        const size_t index = patch.layerIndices[l];
        // The index is checked again here, so a layer naming no prototype is skipped even if
        // CheckConsistency was not run.
        if (index >= prototypes.size()) continue;
        const DetailPrototype& p = prototypes[index];
        // Skipping prototypes without vertices also protects the callers, which divide by the
        // vertex count.
        if (p.renderMode != renderMode || p.vertices.empty()) continue;
        // The visitor receives the layer's place in the patch, not the prototype index, because
        // the counts are stored by layer.
        visit(int(l), p);
    }
}
}  // namespace

// Works out the totals that GeneratePatchMesh needs for its buffers, so both must be given the
// same patch, render mode and density.
void DetailDatabase::CountPatchGeometry(const DetailPatch& patch, int renderMode, float density, int& vertexCount,
                                        int& indexCount) const {
    int V = 0, I = 0;
    const int s = m_PatchSamples;
    const size_t cells = size_t(s) * size_t(s);
    ForEachDetailLayer(patch, m_DetailPrototypes, renderMode, [&](int l, const DetailPrototype& p) {
        const int n = int(p.vertices.size());
        int64_t sum = 0;
        for (int z = 0; z < s; ++z) {
            for (int x = 0; x < s; ++x) {
                const size_t at = size_t(l) * cells + size_t(z) * size_t(s) + size_t(x);
                const int c = at < patch.numberOfObjects.size() ? patch.numberOfObjects[at] : 0;
                // The dither offset turns fractional counts into a spatial pattern. With count 1
                // and density 0.5, a cell gets a plant when its dither value is 33 or more, which
                // is half of the 64 cells. At density 1 the offset stays below 1, so the count is
                // unchanged.
                if (c > 0) sum += int64_t(float(c) * density + (float(DetailDitherValue(x, z)) - 0.5f) / 64.0f);
            }
        }
        // Only whole plants are kept: with room for 10 vertices and 4 per plant, 2 fit. Earlier
        // layers therefore have first claim on the room.
        const int k = int(std::min<int64_t>(sum, (kDetailPatchVertexCap - V) / n));
        I += int(p.triangles.size()) * k;
        V += n * k;
    });
    vertexCount = V;
    indexCount = I;
}

// Returns null for coordinates outside the grid and for patches with nothing to draw in this mode,
// so callers must accept null as a normal result.
Mesh* DetailDatabase::BuildPatchMesh(int x, int z, int renderMode, const Vector3f& size, float density) {
    const size_t index = size_t(x) + size_t(z) * size_t(m_PatchCount);
    if (x < 0 || z < 0 || index >= m_Patches.size()) return nullptr;
    int vertexCount = 0, indexCount = 0;
    CountPatchGeometry(m_Patches[index], renderMode, density, vertexCount, indexCount);
    if (vertexCount == 0 || indexCount == 0) return nullptr;
    Mesh* mesh = CreateObject<Mesh>(MemoryLabel::BaseObject);
    if (mesh == nullptr) return nullptr;
    mesh->Reset();
    mesh->AwakeAfterLoad(4);
    mesh->SetHideFlags(kDetailHideAndDontSave);
    GeneratePatchMesh(*mesh, x, z, renderMode, vertexCount, indexCount, size, density);
    return mesh;
}

void DetailDatabase::GeneratePatchMesh(Mesh& mesh, int x, int z, int renderMode, int vertexCount, int indexCount,
                                       const Vector3f& size, float density) {
    const size_t patchIndex = size_t(x) + size_t(z) * size_t(m_PatchCount);
    if (patchIndex >= m_Patches.size()) return;
    const DetailPatch& patch = m_Patches[patchIndex];
    const Heightmap& heightmap = m_Owner->GetHeightmap();
    std::vector<Vector3f> positions(static_cast<size_t>(vertexCount)), normals(static_cast<size_t>(vertexCount));
    std::vector<ColorRGBA32> colours(static_cast<size_t>(vertexCount));
    std::vector<Vector2f> uv0(static_cast<size_t>(vertexCount)), uv1(static_cast<size_t>(vertexCount));
    // Tangents carry the corner offsets of billboards, so the other modes do not allocate them.
    std::vector<Vector4f> tangents(renderMode == kDetailBillboard ? size_t(vertexCount) : 0);
    std::vector<uint32_t> indices(static_cast<size_t>(indexCount));
    int v = 0, t = 0;
    float largestHalfWidth = 0, largestHeight = 0;
    const int s = m_PatchSamples;
    const size_t cells = size_t(s) * size_t(s);
    // This is the size of one cell as a fraction of the terrain: 8 samples and 4 patches give
    // 1/32.
    const float patchScale = 1.0f / float(s * m_PatchCount);
    ForEachDetailLayer(patch, m_DetailPrototypes, renderMode, [&](int l, const DetailPrototype& p) {
        const int n = int(p.vertices.size());
        const int indexStep = int(p.triangles.size());
        for (int cz = 0; cz < s; ++cz) {
            for (int cx = 0; cx < s; ++cx) {
                const size_t cell = size_t(l) * cells + size_t(cz) * size_t(s) + size_t(cx);
                const int c = cell < patch.numberOfObjects.size() ? patch.numberOfObjects[cell] : 0;
                if (c <= 0) continue;
                // Reseeding from patch and cell makes placement repeatable: rebuilding a patch
                // puts its plants back in the same places. `cell` includes the layer, so layers
                // sharing a cell get different seeds. The order of random draws below is part of
                // the result.
                m_Random.Seed(uint32_t((uint32_t(x) * uint32_t(m_PatchCount) + uint32_t(z)) * 1013u + uint32_t(cell)));
                // The dither matches the counting pass, with the cell's count first limited to the
                // plants that still fit under the vertex cap.
                const int k = int((float(DetailDitherValue(cx, cz)) - 0.5f) / 64.0f +
                                  float(std::min(c, (kDetailPatchVertexCap - v) / n)) * density);
                for (int d = 0; d < k; ++d) {
                    // The counting pass sized the buffers: generation never writes past its totals.
                    if (v + n > vertexCount || t + indexStep > indexCount) break;
                    // Patch 1 of 4, cell 2 and a random value of 0.5 give 0.25 + 0.0625 + 0.015625
                    // = 0.328125 of the terrain's width.
                    const float px =
                        float(x) / float(m_PatchCount) + float(cx) * patchScale + m_Random.NextFloat() * patchScale;
                    const float pz =
                        float(z) / float(m_PatchCount) + float(cz) * patchScale + m_Random.NextFloat() * patchScale;
                    const Vector3f position(px * size.x, heightmap.GetInterpolatedHeight(px, pz), pz * size.z);
                    // Noise from -0.69 to 0.793 maps to 0 to 1, and noise of 0 gives about 0.465.
                    // The same r drives colour and size, so 0 means dry colour with minimum size
                    // and 1 means healthy colour with maximum size.
                    const float r =
                        (PerlinNoise2D(p.noiseSpread * position.x, p.noiseSpread * position.z) + 0.69f) / 1.483f;
                    const ColorRGBAf blend(
                        p.healthyColor.r * r + p.dryColor.r * (1 - r), p.healthyColor.g * r + p.dryColor.g * (1 - r),
                        p.healthyColor.b * r + p.dryColor.b * (1 - r), p.healthyColor.a * r + p.dryColor.a * (1 - r));
                    // Values are held as 32-bit numbers so that the products below do not overflow
                    // a byte.
                    const uint32_t colour[4] = {DetailColourByte(blend.r), DetailColourByte(blend.g),
                                                DetailColourByte(blend.b), DetailColourByte(blend.a)};
                    for (int j = 0; j < n; ++j) {
                        const ColorRGBA32& pc = p.colors[size_t(j)];
                        // Adding 1 before the shift makes 255 act as exactly one: 255 with a
                        // vertex colour of 160 gives 160.
                        colours[size_t(v + j)] =
                            ColorRGBA32(uint8_t(((colour[0] + 1) * pc.r) >> 8), uint8_t(((colour[1] + 1) * pc.g) >> 8),
                                        uint8_t(((colour[2] + 1) * pc.b) >> 8), uint8_t(((colour[3] + 1) * pc.a) >> 8));
                        uv0[size_t(v + j)] = p.uvs[size_t(j)];
                        // Every vertex of a plant gets the same value, the plant's place as a
                        // fraction of the terrain.
                        uv1[size_t(v + j)] = Vector2f(px, pz);
                    }
                    if (renderMode != kDetailBillboard) {
                        // This is half the turning angle, as a quaternion needs, so it runs from 0
                        // to pi while the plant turns through a full circle. A random value of 0.5
                        // gives a half turn.
                        const float angle = m_Random.NextFloat() * 6.283185f * 0.5f;
                        const Quaternionf q(0, std::sin(angle), 0, std::cos(angle));
                        const float width = p.minWidth * (1 - r) + p.maxWidth * r;
                        const float height = p.minHeight * (1 - r) + p.maxHeight * r;
                        Matrix4x4f matrix;
                        matrix.SetTRS(position, q, Vector3f(width, height, width));
                        // Grass quads have no normals of their own: they take the terrain's in both modes.
                        const bool terrainNormal = renderMode == kDetailGrass || p.normals.size() != size_t(n);
                        const Vector3f ground = terrainNormal ? heightmap.GetInterpolatedNormal(px, pz) : Vector3f();
                        for (int j = 0; j < n; ++j) {
                            positions[size_t(v + j)] = matrix.MultiplyPoint3(p.vertices[size_t(j)]);
                            normals[size_t(v + j)] =
                                terrainNormal ? ground : RotateVectorByQuat(q, p.normals[size_t(j)]);
                        }
                    } else {
                        // h is half the width while g is the full height: widths 1 to 2 with r 0.5
                        // give h = 0.75.
                        const float h = p.minWidth * 0.5f + (p.maxWidth - p.minWidth) * 0.5f * r;
                        const float g = p.minHeight + (p.maxHeight - p.minHeight) * r;
                        largestHalfWidth = std::max(largestHalfWidth, h);
                        largestHeight = std::max(largestHeight, g);
                        const Vector3f ground = heightmap.GetInterpolatedNormal(px, pz);
                        const float corners[4][2] = {{-h, 0}, {-h, g}, {h, g}, {h, 0}};
                        for (int j = 0; j < n; ++j) {
                            // All corners sit on the plant's root, and the offsets travel in the
                            // tangents.
                            positions[size_t(v + j)] = position;
                            normals[size_t(v + j)] = ground;
                            // Mesh prototypes past the quad's four corners get no offset.
                            tangents[size_t(v + j)] =
                                j < 4 ? Vector4f(corners[j][0], corners[j][1], 0, 0) : Vector4f(0, 0, 0, 0);
                        }
                    }
                    // Prototype indices start at 0, so they are shifted by the vertices already
                    // written. This has to happen before v advances.
                    for (int j = 0; j < indexStep; ++j)
                        indices[size_t(t + j)] = uint32_t(p.triangles[size_t(j)]) + uint32_t(v);
                    v += n;
                    t += indexStep;
                }
            }
        }
    });
    mesh.Clear(true);
    // Only the part actually written is uploaded; v can end below vertexCount if generation places
    // fewer plants than were counted.
    const uint32_t count = uint32_t(v);
    mesh.SetVertices(positions.data(), count);
    mesh.SetNormals(normals.data(), count);
    mesh.SetColors32(colours.data(), count);
    mesh.SetUV(0, uv0.data(), count);
    mesh.SetUV(1, uv1.data(), count);
    if (renderMode == kDetailBillboard) mesh.SetTangents(tangents.data(), count);
    mesh.SetTriangles(indices.data(), uint32_t(t), 0);
    mesh.RecalculateBounds();
    // Recalculated bounds see only the root points, so they are widened by the largest quad.
    if (renderMode == kDetailBillboard) {
        AABB bounds = mesh.GetBounds();
        // The larger of half width and height is used sideways, leaving horizontal room for a quad
        // that leans over as well as one that turns.
        const float m = std::max(largestHalfWidth, largestHeight);
        bounds.m_Extent.x += m;
        bounds.m_Extent.z += m;
        // Raising centre and extent by the same half height keeps the bottom fixed and lifts the
        // top. Centre 5, extent 1 and height 2 change the range from 4 to 6 into 4 to 8.
        bounds.m_Extent.y += largestHeight * 0.5f;
        bounds.m_Center.y += largestHeight * 0.5f;
        mesh.SetBounds(bounds);
    }
}
