#pragma once
// The interface through which occlusion data and its queries are reached. The data format, the query
// algorithms and every failure code but kOcclusionQueryFailed belong to the kit behind it; the engine
// fixes only what it passes in and what it does with the answers. The player installs no kit: a level
// that carries occlusion data then runs frustum-culled after one warning. Tests install a scripted kit.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"

namespace Morva {
struct Plane;
}

// A query the kit could not run: the cull falls back to the frustum.
constexpr int kOcclusionQueryFailed = 5;
// Blocks the engine hands the kit.
constexpr size_t kOcclusionQueryBlockSize = 102400;
constexpr size_t kOcclusionDepthBufferBlockSize = 67584;
constexpr size_t kOcclusionShadowQueryBlockSize = 40975;

// Opaque objects of the kit.
struct OcclusionData;
struct OcclusionQuery;
struct OcclusionDepthBuffer;

// The camera the kit culls for.
struct OcclusionCamera {
    Matrix4x4f worldToClip;
    Vector3f position;
    std::vector<Morva::Plane> extraPlanes;
};

// Indices the kit writes (object lists write straight into a cull's visible list).
struct OcclusionIndexList {
    int* buffer = nullptr;
    int capacity = 0;
    int size = 0;
};

// What a portal query leaves behind: the visible objects and clusters and the depth buffer that the
// dynamic renderers are tested against.
struct OcclusionVisibility {
    OcclusionIndexList* objects = nullptr;
    OcclusionIndexList* clusters = nullptr;
    OcclusionDepthBuffer* depthBuffer = nullptr;
};

class OcclusionKit {
  public:
    virtual ~OcclusionKit() = default;

    // Data: null when the bytes are not data the kit can load.
    virtual OcclusionData* LoadData(const uint8_t* bytes, size_t size) = 0;
    virtual bool IsDeprecatedData(const OcclusionData* data) const = 0;
    virtual size_t GetDataSize(const OcclusionData* data) const = 0;
    // The data's bytes as LoadData reads them back (GetDataSize of them).
    virtual void WriteData(const OcclusionData* data, uint8_t* out) const = 0;
    virtual void FreeData(OcclusionData* data) = 0;
    virtual int GetObjectCount(const OcclusionData* data) const = 0;
    virtual int GetGateCount(const OcclusionData* data) const = 0;
    virtual int GetObjectUserID(const OcclusionData* data, int index) const = 0;
    virtual int GetGateUserID(const OcclusionData* data, int index) const = 0;
    virtual int GetClusterCount(const OcclusionData* data) const = 0;
    // 4 bytes per 32 gates, rounded up.
    virtual size_t GetGateStateSize(const OcclusionData* data) const {
        return size_t((GetGateCount(data) + 31) / 32) * 4;
    }

    // Queries: made over the data in a caller's block of kOcclusionQueryBlockSize bytes.
    virtual OcclusionQuery* CreateQuery(const OcclusionData* data, void* block) = 0;
    virtual void DestroyQuery(OcclusionQuery* query) = 0;
    virtual void SetGateStates(OcclusionQuery* query, const uint8_t* gateStates) = 0;
    virtual void SetOcclusionStateWord(OcclusionQuery* query, const void* word) = 0;
    // Status kOcclusionQueryFailed when the query could not run; flags always carry bit 1 (value 2).
    virtual int QueryPortalVisibility(OcclusionQuery* query, uint32_t flags, OcclusionVisibility& visibility,
                                      const OcclusionCamera& camera) = 0;

    // The depth buffer a query fills, made in a caller's block of kOcclusionDepthBufferBlockSize bytes.
    virtual OcclusionDepthBuffer* CreateDepthBuffer(void* block) = 0;
    virtual bool IsBoxVisible(const OcclusionDepthBuffer* buffer, const Vector3f& minimum,
                              const Vector3f& maximum) const = 0;
};

// The installed kit; null in the player.
OcclusionKit* GetOcclusionKit();
void SetOcclusionKit(OcclusionKit* kit);
