/*
 * Keeps, for each render mode, a map from patch index to a built mesh, and turns it into draw
 * requests for one camera. Render chooses a window of patches around the camera, fetches their
 * meshes through GetPatch, marks those in range and in view, and queues the marked ones. GetPatch
 * stamps each entry with the render count, which is how stale entries are found. The renderer owns
 * its materials and the meshes behind the entries' plain pointers.
 */
#include "Runtime/Terrain/DetailRenderer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Intersection.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Time/TimeManager.h"

using Morva::Camera;
using Morva::Material;
using Morva::Mesh;
using Morva::Shader;

namespace {
constexpr int kDetailPatchNodeBlockSize = 64;
MemoryPool* s_DetailPatchNodePool = nullptr;

// Indexed by DetailRenderMode, so the order must stay billboard, lit mesh, grass.
const char* const kDetailShaderNames[kDetailRenderModeCount] = {
    "Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
    "Hidden/TerrainEngine/Details/Vertexlit",
    "Hidden/TerrainEngine/Details/WavingDoublePass",
};

int DetailPropertyID(const char* name) { return FastPropertyName(name).index; }

Shader* FindDetailShader(const char* name) {
    ScriptMapper* mapper = GetScriptMapperPtr();
    return mapper != nullptr ? mapper->FindShader(name) : nullptr;
}

void DestroyDetailPatchMesh(DetailPatchEntry& entry) {
    if (entry.mesh != nullptr) DestroySingleObject(entry.mesh);
    entry.mesh = nullptr;
}

void EmptyDetailPatchCache(DetailRenderer::PatchCache& cache) {
    for (auto& [key, entry] : cache) DestroyDetailPatchMesh(entry);
    cache.clear();
}
}  // namespace

MemoryPool& GetDetailPatchNodePool() {
    if (s_DetailPatchNodePool == nullptr) {
        s_DetailPatchNodePool = MORVA_NEW(MemoryPool, MemoryLabel::PoolAlloc)(
            false, "mempoolalloc", kDetailPatchNodeBlockSize, 32768, MemoryLabel::PoolAlloc);
        RegisterMemoryPool(s_DetailPatchNodePool);
    }
    return *s_DetailPatchNodePool;
}

// Only drops the pointer. Small blocks released after this are ignored by FreeDetailPatchNode, and
// a new small request would make a new pool.
void ForgetDetailPatchNodePool() { s_DetailPatchNodePool = nullptr; }

void* AllocateDetailPatchNode(size_t size) {
    // The size picks the source: 64 bytes still fits a pool block, 65 goes to the heap.
    // FreeDetailPatchNode repeats this test, so both must change together.
    void* block = size <= size_t(kDetailPatchNodeBlockSize) ? GetDetailPatchNodePool().Allocate(size)
                                                            : MORVA_MALLOC(MemoryLabel::PoolAlloc, size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void FreeDetailPatchNode(void* p, size_t size) noexcept {
    if (p == nullptr) return;
    if (size <= size_t(kDetailPatchNodeBlockSize)) {
        if (s_DetailPatchNodePool != nullptr) s_DetailPatchNodePool->Deallocate(p);
    } else {
        MORVA_FREE(MemoryLabel::PoolAlloc, p);
    }
}

// Keeps the terrain data's instance ID, 0 for none, instead of its address; GetTerrainData
// resolves it on each use and may yield null.
DetailRenderer::DetailRenderer(TerrainData* terrainData, int lightmapIndex, const Vector3f& position)
    : m_TerrainDataID(terrainData != nullptr ? terrainData->GetInstanceID() : 0),
      m_LightmapIndex(lightmapIndex),
      m_Position(position) {
    bool missing = false;
    for (int mode = 0; mode < kDetailRenderModeCount; ++mode) {
        Shader* shader = FindDetailShader(kDetailShaderNames[mode]);
        if (shader == nullptr) {
            shader = FindDetailShader("Diffuse");
            // Noted here and reported after the loop, so the message appears once and not per
            // mode.
            missing = true;
        }
        m_Materials[mode] = Material::CreateMaterialWithShader(shader, 13);
        if (m_Materials[mode] != nullptr) m_Materials[mode]->SetFloat(DetailPropertyID("_Cutoff"), 0.375f);
    }
    if (missing)
        ErrorString(
            "Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader in "
            "Graphics settings.");
}

DetailRenderer::~DetailRenderer() {
    Cleanup();
    for (PatchCache& cache : m_Patches) EmptyDetailPatchCache(cache);
}

TerrainData* DetailRenderer::GetTerrainData() const { return ResolveInstanceReference<TerrainData>(m_TerrainDataID); }

// Frees materials and meshes but keeps the cache entries. With initialized cleared, the next
// GetPatch rebuilds the mesh in place; materials are made only in the constructor and do not come
// back.
void DetailRenderer::Cleanup() {
    for (Material*& material : m_Materials) {
        if (material != nullptr) DestroySingleObject(material);
        material = nullptr;
    }
    for (PatchCache& cache : m_Patches)
        for (auto& [key, entry] : cache) {
            entry.initialized = false;
            DestroyDetailPatchMesh(entry);
        }
}

void DetailRenderer::ReloadAllDetails() {
    for (PatchCache& cache : m_Patches) EmptyDetailPatchCache(cache);
}

void DetailRenderer::ReloadDirtyDetails() {
    TerrainData* data = GetTerrainData();
    if (data == nullptr) return;
    const DetailDatabase& details = data->GetDetailDatabase();
    for (PatchCache& cache : m_Patches) {
        for (auto it = cache.begin(); it != cache.end();) {
            // The coordinates come from the entry because the key cannot be split without the
            // patch count it was made with.
            if (details.IsPatchDirty(it->second.x, it->second.z)) {
                DestroyDetailPatchMesh(it->second);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Finds or creates the entry keyed x + z * patchCount; with 16 patches per side, (3, 2) gives 35.
// Density and terrain size count only while building, so a cached mesh keeps the values it was
// made with until its entry is dropped or reset. The reference survives later insertions, since
// map nodes do not move.
DetailPatchEntry& DetailRenderer::GetPatch(int x, int z, int mode, float density) {
    TerrainData* data = GetTerrainData();
    const int patchCount = data != nullptr ? data->GetDetailDatabase().GetPatchCount() : 0;
    DetailPatchEntry& entry = m_Patches[mode][x + z * patchCount];
    if (!entry.initialized && data != nullptr) {
        entry.mesh = data->GetDetailDatabase().BuildPatchMesh(x, z, mode, m_TerrainSize, density);
        // A null mesh is remembered too, so a patch with nothing to draw in this mode is not built
        // again on each render.
        entry.empty = entry.mesh == nullptr;
        entry.x = x;
        entry.z = z;
        entry.initialized = true;
    }
    entry.lastUsed = m_RenderCount;
    return entry;
}

void DetailRenderer::Render(Camera& camera, int layer, bool collectPatches, float detailDistance, float density) {
    density = std::clamp(density, 0.0f, 1.0f);
    TerrainData* data = GetTerrainData();
    if (data == nullptr) return;
    DetailDatabase& details = data->GetDetailDatabase();
    const TimeManager* time = GetTimeManagerPtr();
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // Accumulated per frame, so a change of strength alters the pace without a jump. At strength
    // 0.5, a step of 0.02 adds 0.0005.
    m_WindTime += deltaTime * details.m_WavingGrassStrength * 0.05f;
    // Raised before patches are visited, so entries fetched in this call carry the newest count.
    ++m_RenderCount;
    m_TerrainSize = data->GetHeightmap().GetSize();
    const int N = details.GetPatchCount();
    // With no patches the clamps below would get an upper limit of -1, under their lower limit of
    // 0.
    if (N == 0) return;

    // Patch meshes are built from the prototype data prepared here, so this must precede GetPatch.
    details.RefreshDirtyPrototypes();
    const int mainTex = DetailPropertyID("_MainTex");
    for (Material* material : m_Materials)
        if (material != nullptr && material->HasProperty(mainTex))
            material->SetTexture(mainTex, details.GetAtlasTexture());

    const Vector3f rel = camera.GetPosition() - m_Position;
    const Vector3f& size = m_TerrainSize;
    // Centres the window on the patch border nearest the camera. With 16 patches over 1600 units,
    // x = 250 gives floor(2.5 + 0.5) = 3, though the camera stands in patch 2. The extra 1 in the
    // radius makes up for this: at distance 80 the radius is 2, and patches 1 to 5 cover the reach
    // from 170 to 330.
    const int cx = int(std::floor(float(N) * rel.x / size.x + 0.5f));
    const int cz = int(std::floor(float(N) * rel.z / size.z + 0.5f));
    const int rx = int(std::ceil(float(N) * detailDistance / size.x)) + 1;
    const int rz = int(std::ceil(float(N) * detailDistance / size.z)) + 1;
    const int minX = std::clamp(cx - rx, 0, N - 1), maxX = std::clamp(cx + rx, 0, N - 1);
    const int minZ = std::clamp(cz - rz, 0, N - 1), maxZ = std::clamp(cz + rz, 0, N - 1);
    m_LastWindow[0] = minX;
    m_LastWindow[1] = minZ;
    m_LastWindow[2] = maxX;
    m_LastWindow[3] = maxZ;

    const float D2 = detailDistance * detailDistance;
    Morva::Plane planes[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);
    Shader* billboardShader =
        m_Materials[kDetailBillboard] != nullptr ? m_Materials[kDetailBillboard]->GetShader() : nullptr;
    const int firstMode = billboardShader != nullptr && billboardShader->IsSupported() ? 0 : 1;

    // Empty patches return before GetPatch and so get no new cache entry. Patches outside the
    // window are still fetched, which keeps their stamps current, but are marked hidden.
    auto visit = [&](int x, int z, bool inside) {
        if (details.IsPatchEmpty(x, z)) return;
        for (int mode = firstMode; mode < kDetailRenderModeCount; ++mode) {
            DetailPatchEntry& entry = GetPatch(x, z, mode, density);
            if (!inside || entry.mesh == nullptr) {
                entry.visible = false;
                continue;
            }
            const AABB& local = entry.mesh->GetBounds();
            // The distance test runs in terrain space, like the camera offset and mesh bounds; the
            // planes are in world space, so the box is first moved by the terrain position.
            entry.visible = CalculateSqrDistance(rel, local) <= D2 &&
                            IntersectAABBFrustum(AABB(local.GetCenter() + m_Position, local.GetExtent()), planes);
        }
    };
    if (collectPatches) {
        for (int z = minZ; z <= maxZ; ++z)
            for (int x = minX; x <= maxX; ++x) visit(x, z, true);
    } else {
        // Without collection the whole grid is visited, so the first such render builds the meshes
        // of all non-empty patches.
        for (int z = 0; z < N; ++z)
            for (int x = 0; x < N; ++x) visit(x, z, x >= minX && x <= maxX && z >= minZ && z <= maxZ);
    }

    // Camera-facing axes for the billboard grass.
    Vector3f up(0, 0, 0), back(0, 0, -1);
    if (Morva::GameObject* go = camera.GetGameObjectPtr(); go != nullptr && go->GetTransform() != nullptr) {
        Morva::Transform& transform = *go->GetTransform();
        // Projects world up onto the camera's view plane by dropping its camera-space z. An
        // unrotated camera gives up (0, 1, 0) and back (0, 0, -1), whose cross product makes right
        // (1, 0, 0).
        const Vector3f localUp = transform.InverseTransformDirection(Vector3f(0, 1, 0));
        up = NormalizeSafe(transform.TransformDirection(Vector3f(localUp.x, localUp.y, 0)));
        back = transform.TransformDirection(Vector3f(0, 0, -1));
    }
    const Vector3f right = NormalizeSafe(Cross(back, up));

    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    IntermediateRenderers& list = GetCameraIntermediateRenderers(camera);
    const ColorRGBAf& tint = details.m_WavingGrassTint;
    for (int mode = 0; mode < kDetailRenderModeCount; ++mode) {
        // The renderers below receive this block's address, so it is a member that outlives the
        // call; the next Render refills it.
        MaterialPropertyBlock& block = m_Properties[mode];
        block.Clear();
        block.AddPropertyFloat(DetailPropertyID("_maxDistanceSqr"), D2);
        const float cameraPosition[4] = {rel.x, rel.y, rel.z, 1.0f / D2};
        block.AddPropertyVector(DetailPropertyID("_CameraPosition"), cameraPosition);
        const float wave[4] = {m_WindTime, details.m_WavingGrassSpeed * 0.4f,
                               mode == kDetailMeshLit ? 0.0f : details.m_WavingGrassAmount * 6.0f, D2};
        block.AddPropertyVector(DetailPropertyID("_WaveAndDistance"), wave);
        const float tintValues[4] = {tint.r, tint.g, tint.b, tint.a};
        block.AddPropertyColor(DetailPropertyID("_WavingTint"), tintValues);
        const float rightValues[4] = {right.x, right.y, right.z, 0};
        block.AddPropertyVector(DetailPropertyID("_CameraRight"), rightValues);
        const float upValues[4] = {up.x, up.y, up.z, 0};
        block.AddPropertyVector(DetailPropertyID("_CameraUp"), upValues);
        for (auto& [key, entry] : m_Patches[mode]) {
            if (!entry.visible || entry.mesh == nullptr) continue;
            IntermediateRenderer* renderer = CreateMeshIntermediateRendererForMesh(
                matrix, entry.mesh, PPtr<Material>(m_Materials[mode]), layer, false, true, 0, &list);
            if (renderer == nullptr) continue;
            renderer->SetCustomProperties(&block);
            renderer->ComputePropertyBlockHash();
            renderer->SetLightmapIndex(m_LightmapIndex);
        }
    }

    if (collectPatches) {
        for (PatchCache& cache : m_Patches) {
            for (auto it = cache.begin(); it != cache.end();) {
                // A stamp behind the count means the entry was not fetched in this call. Its mesh
                // is freed and will be rebuilt if the camera returns.
                if (it->second.lastUsed < m_RenderCount) {
                    DestroyDetailPatchMesh(it->second);
                    it = cache.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }
}
