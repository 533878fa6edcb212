#pragma once
// The render loop: turns one camera's cull into draw calls. Every visible renderer and material slot
// becomes a RenderObjectEntry; entries are split by render queue into an opaque and a transparent list,
// each handed to the camera's rendering path (forward or vertex-lit), with the sky box and the opaque
// image filters between the two. The sort orders every path applies and the queue-callback protocol of
// a drawn list live here too, so the paths share them.

#include <cstddef>
#include <cstdint>

#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Memory/DynamicArray.h"

namespace Morva {
class Camera;
}

namespace Morva {
class Shader;
}
class BatchRenderer;
struct ActiveLights;
struct CullResults;
struct RenderNode;
namespace Morva {
class Material;
}

// One visible renderer's material slot.
struct RenderObjectEntry {
    Morva::Material* material;
    int16_t queue;
    int16_t subsetIndex;
    int16_t subShaderIndex;  // -1 for normal drawing, else the replacement shader's subshader
    uint16_t materialIndex;
    uint16_t lightmapIndex;
    uint16_t sortOrder16;
    int32_t staticBatchId;
    float sortDistance;  // smaller is farther away
    float viewDepth;
    RenderNode* node;
    Morva::Shader* shader;  // the replacement shader when one is set
    int32_t sortingKey;
};

typedef DynamicArray<RenderObjectEntry> RenderObjectList;

// A pass to draw: low 32 bits the entry's index in its list, high 32 bits the path's pass flags.
typedef uint64_t PassEntry;
// Forward path pass flags (high word).
constexpr uint32_t kForwardPassFirst = 0x1000000u;
constexpr uint32_t kForwardPassMulti = 0x2000000u;
// Vertex-lit path pass flags (high word).
constexpr uint32_t kVertexLitPassFirst = 0x10000u;
constexpr uint32_t kVertexLitPassMulti = 0x20000u;

inline uint32_t PassEntryIndex(PassEntry entry) { return uint32_t(entry); }
inline uint32_t PassEntryFlags(PassEntry entry) { return uint32_t(entry >> 32); }
inline int PassEntryPass(PassEntry entry) { return int((entry >> 32) & 0xFFu); }
inline PassEntry MakePassEntry(uint32_t index, uint32_t flags) { return (PassEntry(flags) << 32) | index; }

// Render queues above this go to the transparent list.
constexpr int kRenderLoopOpaqueQueueLast = 2500;
constexpr int kRenderLoopTransparentQueueFirst = 2501;
constexpr int kRenderLoopQueueEnd = 5000;

enum PassSortOrder {
    kSortForwardOpaque = 0,
    kSortForwardTransparent,
    kSortVertexLitOpaque,
    kSortVertexLitTransparent,
};
void SortPassEntries(PassEntry* passes, size_t count, const RenderObjectEntry* entries, PassSortOrder order);
// The deferred base order sorts the entries themselves (ties keep no defined order).
void SortDeferredBaseEntries(RenderObjectEntry* entries, size_t count);

// Per-camera state of the render loop, created with the camera.
struct RenderLoop {
    RenderLoop();
    ~RenderLoop();
    RenderLoop(const RenderLoop&) = delete;
    RenderLoop& operator=(const RenderLoop&) = delete;

    // Renders one camera's cull with the resolved rendering path (0 vertex-lit, 1 forward, 2 deferred).
    void Render(int renderingPath, CullResults& results);
    // Keeps a temporary render texture until the camera has finished rendering (false when full).
    bool AddTemporaryTexture(int32_t renderTextureID);
    // Returns the kept textures to the pool and lets the shader system release its own.
    void ReleaseTemporaryTextures();

    Morva::Camera* camera = nullptr;
    // Set for the duration of Render only.
    CullResults* cullResults = nullptr;
    const void* shadowCullData = nullptr;
    // The camera's data, refreshed at the start of each render.
    Matrix4x4f worldToCamera;
    RectInt renderRect;
    Vector3f position;
    bool orthographicSort = false;
    bool hasReplacement = false;
    // The two flags the camera's caller hands in.
    bool flagA = false;
    bool flagB = false;
    // The queue range of the list being drawn: [queueMin, queueMax).
    int queueMin = 0;
    int queueMax = kRenderLoopTransparentQueueFirst;
    RenderObjectList opaqueObjects;
    RenderObjectList transparentObjects;
    static constexpr int kMaxTemporaryTextures = 8;
    int32_t temporaryTextures[kMaxTemporaryTextures] = {};
    int temporaryTextureCount = 0;
    ImageFilters imageFilters;
};

// The camera's render-loop step (installed in the camera module as its default render loop).
void RenderLoopRenderCamera(RenderLoop& loop, CullResults& results, int renderingPath);

// Builds the opaque and transparent lists of a cull (the first half of RenderLoop::Render).
void BuildRenderObjectLists(RenderLoop& loop, CullResults& results);

// The draw protocol's queue handling for one list: callbacks of the render manager whose queue lies in
// the loop's current range run once each, in ascending order, before the first entry of a higher queue.
class RenderQueueCallbackRunner {
  public:
    RenderQueueCallbackRunner(const RenderLoop& loop, CullResults* results);
    // Before drawing an entry of this queue: when it is above the last queue, flushes the batch and runs
    // the callbacks up to it.
    void BeforeEntry(int queue, BatchRenderer& batch);
    // After the last entry: the callbacks of the range not run yet.
    void Finish();

  private:
    void RunUpTo(int queueInclusive);
    int m_LastQueue;
    int m_NextCallbackQueue;
    int m_QueueMax;
};

// What the paths read of the cull's lights: its ActiveLights (null when the cull made none) and a
// node's range of the per-object light list (none when the cull has no per-object lists).
const ActiveLights* GetCullActiveLights(CullResults& results);
void GetRenderNodeLightIndices(const CullResults* results, const RenderNode* node, const int*& outIndices,
                               int& outCount);
// Whether the camera's current target takes sRGB writes: the back buffer, or an sRGB render texture.
bool RenderLoopTargetTakesSRGBWrite(const RenderLoop& loop);
