#pragma once
// DetailRenderer: draws one terrain's details (grass and small meshes) for one camera. Patch meshes are
// built once per patch and render mode and cached; with patch collection on, only a window of patches
// around the camera is kept. Every visible patch mesh goes to the camera as an intermediate renderer,
// with the wind and camera values the detail shaders read.

#include <cstddef>
#include <cstdint>
#include <map>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"

class TerrainData;
class MemoryPool;
namespace Morva {
class Camera;
class Material;
class Mesh;
}  // namespace Morva

inline constexpr int kDetailRenderModeCount = 3;

// Cache nodes come from one shared pool of 64-byte blocks ("mempoolalloc"), made on first use and
// destroyed with the engine's pools at shut-down; larger requests use the heap.
MemoryPool& GetDetailPatchNodePool();
void ForgetDetailPatchNodePool();
void* AllocateDetailPatchNode(size_t size);
void FreeDetailPatchNode(void* p, size_t size) noexcept;

template <class T>
class DetailPatchNodeAllocator {
  public:
    using value_type = T;
    DetailPatchNodeAllocator() noexcept = default;
    template <class U>
    DetailPatchNodeAllocator(const DetailPatchNodeAllocator<U>&) noexcept {}
    T* allocate(size_t count) { return static_cast<T*>(AllocateDetailPatchNode(count * sizeof(T))); }
    void deallocate(T* p, size_t count) noexcept { FreeDetailPatchNode(p, count * sizeof(T)); }
    template <class U>
    bool operator==(const DetailPatchNodeAllocator<U>&) const noexcept {
        return true;
    }
    template <class U>
    bool operator!=(const DetailPatchNodeAllocator<U>&) const noexcept {
        return false;
    }
};

struct DetailPatchEntry {
    Morva::Mesh* mesh = nullptr;
    bool visible = false;
    bool empty = false;
    bool initialized = false;
    int lastUsed = 0;
    int x = 0, z = 0;
};

class DetailRenderer {
  public:
    typedef std::map<int, DetailPatchEntry, std::less<int>,
                     DetailPatchNodeAllocator<std::pair<const int, DetailPatchEntry>>>
        PatchCache;

    DetailRenderer(TerrainData* terrainData, int lightmapIndex, const Vector3f& position);
    ~DetailRenderer();
    DetailRenderer(const DetailRenderer&) = delete;
    DetailRenderer& operator=(const DetailRenderer&) = delete;

    void Cleanup();
    void ReloadAllDetails();
    void ReloadDirtyDetails();
    DetailPatchEntry& GetPatch(int x, int z, int mode, float density);
    void Render(Morva::Camera& camera, int layer, bool collectPatches, float detailDistance, float density);

    void SetLightmapIndex(int index) { m_LightmapIndex = index; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    int GetRenderCount() const { return m_RenderCount; }
    float GetWindTime() const { return m_WindTime; }
    const PatchCache& GetPatchCache(int mode) const { return m_Patches[mode]; }
    Morva::Material* GetMaterial(int mode) const { return m_Materials[mode]; }
    const MaterialPropertyBlock& GetPropertyBlock(int mode) const { return m_Properties[mode]; }
    // The window of patches the last Render visited (min x, min z, max x, max z).
    const int* GetLastWindow() const { return m_LastWindow; }

  private:
    TerrainData* GetTerrainData() const;

    Morva::Material* m_Materials[kDetailRenderModeCount] = {};
    int32_t m_TerrainDataID = 0;
    Vector3f m_TerrainSize{0, 0, 0};
    int m_LightmapIndex = -1;
    PatchCache m_Patches[kDetailRenderModeCount];
    Vector3f m_Position;
    int m_RenderCount = 0;
    float m_WindTime = 0;
    MaterialPropertyBlock m_Properties[kDetailRenderModeCount];
    int m_LastWindow[4] = {0, 0, -1, -1};
};
