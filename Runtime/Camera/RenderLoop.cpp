/*
 * Draws one camera's visible renderers through the deferred, forward or vertex-lit path.
 * BuildRenderObjectLists expands each visible node into one entry per material and splits the
 * entries into opaque and transparent lists. RenderLoop::Render then draws the opaque list, the
 * skybox, the opaque image filters and the transparent list, in that order. The sort functions
 * give the draw orders, which rest on the distances and keys stored in the entries. The queueMin
 * and queueMax window that Render sets for each half also bounds the RenderQueueCallbackRunner,
 * which fits renderable callbacks between the queues.
 */
#include "Runtime/Camera/RenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/DeferredRenderLoop.h"
#include "Runtime/Camera/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/ReplacementRender.h"
#include "Runtime/Camera/VertexLitRenderLoop.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Textures/RenderTexture.h"

using Morva::Material;

// --- Sort orders -------------------------------------------------------------------------------

namespace {

// The sorting key packs two signed 16-bit numbers, the layer in the low half and the order in the
// high half. 0x0002FFFF means layer -1, order 2; without the int16_t casts, negative layers would
// sort last.
inline int RenderLoopLayerValue(int32_t sortingKey) { return int16_t(uint32_t(sortingKey) & 0xFFFFu); }
inline int RenderLoopSortingOrder(int32_t sortingKey) { return int16_t(uint32_t(sortingKey) >> 16); }

// Instance IDs are compared in place of addresses, so the order does not depend on where objects
// sit in memory. Null sorts as ID 0.
inline int32_t RenderLoopObjectID(const void* object, bool isShader) {
    if (object == nullptr) return 0;
    return isShader ? static_cast<const Morva::Shader*>(object)->GetInstanceID()
                    : static_cast<const Material*>(object)->GetInstanceID();
}

// -1 when a sorts first, 1 when b sorts first, 0 when equal by the common leading keys.
inline int CompareLayerOrderQueue(const RenderObjectEntry& a, const RenderObjectEntry& b) {
    const int layerA = RenderLoopLayerValue(a.sortingKey), layerB = RenderLoopLayerValue(b.sortingKey);
    if (layerA != layerB) return layerA < layerB ? -1 : 1;
    const int orderA = RenderLoopSortingOrder(a.sortingKey), orderB = RenderLoopSortingOrder(b.sortingKey);
    if (orderA != orderB) return orderA < orderB ? -1 : 1;
    if (a.queue != b.queue) return a.queue < b.queue ? -1 : 1;
    return 0;
}

// The points in which the pass orders differ: which flag marks a first pass, whether state or
// distance decides first, the direction of static batch IDs, and whether the shader is a key at
// all.
struct PassOrderTraits {
    uint32_t firstFlag;
    bool opaque;
    bool staticBatchDescending;
    bool compareShader;
};

// Indexed directly by PassSortOrder, so the rows must stay in the order of that enum's values.
constexpr PassOrderTraits kPassOrderTraits[] = {
    {kForwardPassFirst, true, true, true},
    {kForwardPassFirst, false, true, true},
    {kVertexLitPassFirst, true, false, false},
    {kVertexLitPassFirst, false, false, false},
};

// The state keys shared by every pass order: first-pass flag, lightmap, static batch, material slot,
// shader, material. Returns -1 / 1 when decided, 0 when equal.
inline int ComparePassState(PassEntry ka, PassEntry kb, const RenderObjectEntry& a, const RenderObjectEntry& b,
                            const PassOrderTraits& traits) {
    const bool firstA = (PassEntryFlags(ka) & traits.firstFlag) != 0;
    const bool firstB = (PassEntryFlags(kb) & traits.firstFlag) != 0;
    // First passes go ahead of the others within the same layer, order and queue.
    if (firstA != firstB) return firstA ? -1 : 1;
    if (a.lightmapIndex != b.lightmapIndex) return a.lightmapIndex < b.lightmapIndex ? -1 : 1;
    if (a.staticBatchId != b.staticBatchId) {
        const bool aFirst =
            traits.staticBatchDescending ? a.staticBatchId > b.staticBatchId : a.staticBatchId < b.staticBatchId;
        return aFirst ? -1 : 1;
    }
    // The material slot counts just for entries outside a static batch. Within a batch it is
    // skipped, so that entries with the same material end up side by side whichever slot it came
    // from.
    if (a.staticBatchId == 0 && a.materialIndex != b.materialIndex) return a.materialIndex < b.materialIndex ? -1 : 1;
    // Equal pointers skip the ID lookup. Different pointers with equal IDs do not decide, and the
    // comparison goes on to the next key.
    if (traits.compareShader && a.shader != b.shader) {
        const int32_t idA = RenderLoopObjectID(a.shader, true), idB = RenderLoopObjectID(b.shader, true);
        if (idA != idB) return idA < idB ? -1 : 1;
    }
    if (a.material != b.material) {
        const int32_t idA = RenderLoopObjectID(a.material, false), idB = RenderLoopObjectID(b.material, false);
        if (idA != idB) return idA < idB ? -1 : 1;
    }
    return 0;
}

// Orders pass entries by looking up the render objects they index. Opaque entries compare state
// before distance, to keep state changes few; transparent ones compare distance before state,
// because blending needs back-to-front order.
struct PassEntryLess {
    const RenderObjectEntry* entries;
    const PassOrderTraits* traits;

    bool operator()(PassEntry ka, PassEntry kb) const {
        const uint32_t ia = PassEntryIndex(ka), ib = PassEntryIndex(kb);
        const RenderObjectEntry& a = entries[ia];
        const RenderObjectEntry& b = entries[ib];
        if (int c = CompareLayerOrderQueue(a, b)) return c < 0;
        if (traits->opaque) {
            if (int c = ComparePassState(ka, kb, a, b, *traits)) return c < 0;
            const int passA = PassEntryPass(ka), passB = PassEntryPass(kb);
            if (passA != passB) return passA < passB;
            // Near first.
            if (a.sortDistance != b.sortDistance) return a.sortDistance > b.sortDistance;
            if (a.sortOrder16 != b.sortOrder16) return a.sortOrder16 > b.sortOrder16;
            // The entry index is the last key. std::sort is not stable, so without it equal
            // entries could change places from one frame to the next.
            return ia < ib;
        }
        // Far first.
        if (a.sortDistance != b.sortDistance) return a.sortDistance < b.sortDistance;
        if (a.sortOrder16 != b.sortOrder16) return a.sortOrder16 < b.sortOrder16;
        if (int c = ComparePassState(ka, kb, a, b, *traits)) return c < 0;
        const int passA = PassEntryPass(ka), passB = PassEntryPass(kb);
        if (passA != passB) return passA < passB;
        return ia < ib;
    }
};

// Sorts the render entries themselves, not pass entries, so it has no first-pass flag or pass
// number to compare. Lightmap, static batch and material come before distance, which runs near to
// far.
struct DeferredBaseLess {
    bool operator()(const RenderObjectEntry& a, const RenderObjectEntry& b) const {
        if (int c = CompareLayerOrderQueue(a, b)) return c < 0;
        if (a.lightmapIndex != b.lightmapIndex) return a.lightmapIndex < b.lightmapIndex;
        if (a.staticBatchId != b.staticBatchId) return a.staticBatchId > b.staticBatchId;
        if (a.material != b.material) {
            const int32_t idA = RenderLoopObjectID(a.material, false), idB = RenderLoopObjectID(b.material, false);
            if (idA != idB) return idA < idB;
        }
        if (a.sortDistance != b.sortDistance) return a.sortDistance > b.sortDistance;
        return a.sortOrder16 > b.sortOrder16;
    }
};

}  // namespace

// Moves the pass entries alone; the render objects they index must stay in place, during the sort
// and for as long as the passes are used.
void SortPassEntries(PassEntry* passes, size_t count, const RenderObjectEntry* entries, PassSortOrder order) {
    if (count < 2) return;
    std::sort(passes, passes + count, PassEntryLess{entries, &kPassOrderTraits[order]});
}

// Rearranges the entries themselves, so indices into the list taken before this call no longer
// name the same objects.
void SortDeferredBaseEntries(RenderObjectEntry* entries, size_t count) {
    if (count < 2) return;
    std::sort(entries, entries + count, DeferredBaseLess{});
}

// --- RenderLoop ----------------------------------------------------------------------------------

RenderLoop::RenderLoop() {
    opaqueObjects.set_label(MemoryLabel::DynamicArray);
    transparentObjects.set_label(MemoryLabel::DynamicArray);
}

RenderLoop::~RenderLoop() { ReleaseTemporaryTextures(); }

bool RenderLoop::AddTemporaryTexture(int32_t renderTextureID) {
    // On false the ID is not recorded, and ReleaseTemporaryTextures will not release that texture.
    if (temporaryTextureCount >= kMaxTemporaryTextures) return false;
    temporaryTextures[temporaryTextureCount++] = renderTextureID;
    return true;
}

// Hands the recorded textures back through the camera's hook, if one is set, and empties the list.
// The count is reset, so a second call, such as the destructor's, does not release a texture
// twice.
void RenderLoop::ReleaseTemporaryTextures() {
    const CameraRenderTextureHooks* hooks = GetCameraRenderTextureHooks();
    for (int i = 0; i < temporaryTextureCount; ++i) {
        if (temporaryTextures[i] != 0 && hooks != nullptr && hooks->releaseTemporary != nullptr)
            hooks->releaseTemporary(temporaryTextures[i]);
        temporaryTextures[i] = 0;
    }
    temporaryTextureCount = 0;
    Tintora::ReleaseGrabTextures();
}

namespace {

// The render queue of a shader (its parsed form's), 2000 without one.
int RenderLoopShaderQueue(const Morva::Shader* shader) {
    const Tintora::IntShader* parsed = shader != nullptr ? shader->GetShaderLabShader() : nullptr;
    return parsed != nullptr ? parsed->queue : 2000;
}

// Restores the device's wireframe state however the render ends.
class RenderLoopWireframeGuard {
  public:
    // The device pointer is taken once, so the destructor restores the same device that was read;
    // without a device both ends do nothing.
    RenderLoopWireframeGuard() : m_Device(IsGfxDevice() ? &GetGfxDevice() : nullptr) {
        if (m_Device != nullptr) m_Wireframe = m_Device->GetWireframe();
    }
    ~RenderLoopWireframeGuard() {
        if (m_Device != nullptr) m_Device->SetWireframe(m_Wireframe);
    }
    RenderLoopWireframeGuard(const RenderLoopWireframeGuard&) = delete;
    RenderLoopWireframeGuard& operator=(const RenderLoopWireframeGuard&) = delete;

  private:
    GfxDevice* m_Device;
    bool m_Wireframe = false;
};

// Clears the loop's cull pointers however the render ends.
struct RenderLoopCullScope {
    RenderLoop* loop;  // null once the loop is gone with its camera
    // The cull results belong to the caller of Render, so the loop must not keep pointing at them
    // after it returns.
    ~RenderLoopCullScope() {
        if (loop == nullptr) return;
        loop->cullResults = nullptr;
        loop->shadowCullData = nullptr;
    }
};

}  // namespace

void BuildRenderObjectLists(RenderLoop& loop, CullResults& results) {
    // Both lists are emptied first, so entries do not pile up when the same loop renders again.
    loop.opaqueObjects.resize(0);
    loop.transparentObjects.resize(0);
    Morva::Shader* replacement = results.replacementShader;
    const int tagID = results.replacementTagID;
    // With a replacement shader but no tag, each object is drawn with the replacement's sub-shader
    // 0. With a tag, objects whose own shader lacks it are left out.
    const bool hasTag = replacement != nullptr && results.replacementTagSet;
    loop.hasReplacement = replacement != nullptr;
    const Tintora::IntShader* replacementParsed = replacement != nullptr ? replacement->GetShaderLabShader() : nullptr;
    const Matrix4x4f& view = loop.worldToCamera;

    for (RenderNode& node : results.nodes) {
        BaseRenderer* renderer = node.renderer;
        if (renderer == nullptr) continue;
        const TransformInfo& info = node.transformInfo;
        // A renderer scaled to zero has no finite inverse scale: nothing to draw.
        if (!std::isfinite(info.invScale)) continue;
        if (renderer->HasNothingToDraw()) continue;
        const Vector3f c = info.worldAABB.GetCenter();
        // This is row 2 of the view matrix applied to the bounds' centre, the view-space z. It is
        // negative in front of the camera, so a larger value is nearer.
        const float viewZ = view.Get(2, 0) * c.x + view.Get(2, 1) * c.y + view.Get(2, 2) * c.z + view.Get(2, 3);
        float distance;
        if (loop.orthographicSort) {
            distance = viewZ;
        } else {
            const Vector3f d = c - loop.position;
            // The squared distance is negated to run the same way as viewZ, larger being nearer,
            // so one set of comparisons serves both modes. Squaring preserves the order, so no
            // root is needed.
            distance = -(d.x * d.x + d.y * d.y + d.z * d.z);
        }
        // A positive fudge makes the object count as farther: -4 with a fudge of 10 becomes -14,
        // which is drawn later among opaque objects and earlier among transparent ones.
        const float sortDistance = distance - renderer->GetSortingFudge();
        const int32_t staticBatchId = int32_t(renderer->GetStaticBatchIndex());
        const int materialCount = renderer->GetMaterialCount();
        const uint16_t lightmapIndex = renderer->GetLightmapIndex();
        const int32_t sortingKey = int32_t(renderer->GetSortKey());
        const uint16_t sortOrder16 = uint16_t(renderer->GetSortingOrder16());

        for (int i = 0; i < materialCount; ++i) {
            Material* material = renderer->GetMaterial(i);
            // An empty material slot is drawn with the default material instead of being skipped.
            if (material == nullptr) material = Material::GetDefault();
            Morva::Shader* shader = material->GetShader();
            int subShaderIndex = -1;
            if (replacement != nullptr) {
                subShaderIndex = 0;
                if (hasTag) {
                    const Tintora::IntShader* parsed = shader != nullptr ? shader->GetShaderLabShader() : nullptr;
                    const int value = parsed != nullptr ? parsed->GetTag(tagID, true) : -1;
                    if (value == -1) continue;
                    // The sub-shader is chosen by the value that the object's own shader gives the
                    // tag; when the replacement has none for that value, the object is not drawn.
                    subShaderIndex = replacement->GetSubShaderWithTagValue(tagID, value);
                    if (subShaderIndex == -1) continue;
                }
            }
            int queue = material->GetCustomRenderQueue();
            // A negative custom queue means the material sets none. The queue then comes from the
            // shader that will really be drawn, which is the replacement when there is one.
            if (queue < 0) {
                if (replacement != nullptr)
                    queue = replacementParsed != nullptr ? replacementParsed->GetSubShaderQueue(subShaderIndex)
                                                         : RenderLoopShaderQueue(replacement);
                else
                    queue = RenderLoopShaderQueue(shader);
            }
            // The list is chosen from the full queue number, before it is narrowed below.
            RenderObjectList& list = queue > kRenderLoopOpaqueQueueLast ? loop.transparentObjects : loop.opaqueObjects;
            RenderObjectEntry* entry = list.emplace_back();
            if (entry == nullptr) continue;
            entry->material = material;
            // Clamped because the field has 16 bits: 40000 is stored as 32767, where a bare cast
            // would make it negative and sort it first.
            entry->queue = int16_t(std::clamp(queue, -32768, 32767));
            entry->subsetIndex = int16_t(renderer->GetSubsetIndex(i));
            entry->subShaderIndex = int16_t(subShaderIndex);
            entry->materialIndex = uint16_t(i);
            entry->lightmapIndex = lightmapIndex;
            entry->sortOrder16 = sortOrder16;
            entry->staticBatchId = staticBatchId;
            entry->sortDistance = sortDistance;
            entry->viewDepth = -viewZ;
            // Points into results.nodes, so that vector must not grow or move while the entries
            // are in use. GetRenderNodeLightIndices also relies on such a pointer to work out the
            // node's index.
            entry->node = &node;
            entry->shader = replacement != nullptr ? replacement : shader;
            entry->sortingKey = sortingKey;
        }
    }
}

void RenderLoop::Render(int renderingPath, CullResults& results) {
    // The two guards come first so that each return below, including the early ones, restores the
    // wireframe state and clears the cull pointers.
    RenderLoopWireframeGuard wireframe;
    RenderLoopCullScope cullScope{this};
    cullResults = &results;
    shadowCullData = nullptr;
    // The camera's values are copied before the lists are built, because the distances depend on
    // the matrix, position and sort mode. Without a camera the loop uses what it already holds.
    if (camera != nullptr) {
        worldToCamera = camera->GetWorldToCameraMatrix();
        renderRect = RoundRectf(camera->GetRenderRectangle());
        position = camera->GetPosition();
        const int mode = camera->GetTransparencySortMode();
        // Mode 2 forces sorting by view depth and mode 1 by distance; other values follow the
        // camera's projection.
        orthographicSort = mode == 2 ? true : mode == 1 ? false : camera->GetOrthographic();
    }
    BuildRenderObjectLists(*this, results);
    // The lists are complete at this point even without a device; just the drawing is skipped.
    if (!IsGfxDevice()) return;
    GfxDevice& device = GetGfxDevice();

    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const bool linear = settings != nullptr && settings->GetEffectiveColorSpace() == 1;
    const ActiveLights* lights = GetCullActiveLights(results);

    // The upper end is exclusive. The opaque half stops just short of
    // kRenderLoopTransparentQueueFirst and the transparent half starts on it, so no queue falls
    // into both.
    queueMin = 0;
    queueMax = kRenderLoopTransparentQueueFirst;
    // Filled by the deferred path alone. The other paths pass its default values on to the depth
    // texture step at the end.
    DeferredOutputs deferred;
    switch (renderingPath) {
        case 2: {
            // Collects the opaque entries that the deferred path hands back. They are drawn
            // forward with the deferred main shadow, or shadow ID 0 without one, and then added to
            // the depth textures.
            RenderObjectList leftOver(MemoryLabel::DynamicArray);
            RenderDeferredOpaque(*this, opaqueObjects, leftOver, lights, linear, deferred);
            if (!leftOver.empty()) {
                const int32_t shadowID = deferred.mainShadow != nullptr ? deferred.mainShadow->GetInstanceID() : 0;
                RenderForwardList(*this, leftOver, true, true, shadowID, lights, linear, false);
                if (camera != nullptr)
                    RenderListIntoDepthTextures(*camera, deferred.depthTarget, deferred.depthNormals, leftOver,
                                                deferred.separateDepth, true, true);
            }
            break;
        }
        case 1:
            RenderForwardList(*this, opaqueObjects, true, false, 0, lights, linear, true);
            break;
        default:
            RenderVertexLitList(*this, opaqueObjects, true, lights, linear, true);
            break;
    }

    // Conversion on write is switched on around the skybox and off again after it, so that the
    // image filters do not inherit it.
    device.SetSRGBWrite(linear);
    if (camera != nullptr && camera->GetClearFlags() == Morva::Camera::kSkybox) camera->RenderSkybox();
    device.SetSRGBWrite(false);
    if (camera != nullptr && !imageFilters.GetOpaqueFilters().empty()) {
        // The ID is copied to a local beforehand because neither the camera pointer nor the
        // members of this loop may be read once the filters have run, until the lookup shows that
        // the camera still exists.
        const int32_t cameraID = camera->GetInstanceID();
        camera->RenderImageFilters(true);
        // A filter destroyed the camera (and this loop with it).
        if (FindObjectFromInstanceID(cameraID) == nullptr) {
            // Keeps the scope's destructor from writing to a loop that has been destroyed. The
            // return must follow at once, as any member access here would touch freed memory.
            cullScope.loop = nullptr;
            return;
        }
    }

    queueMin = kRenderLoopTransparentQueueFirst;
    queueMax = kRenderLoopQueueEnd;
    // The deferred path joins the forward path here: its transparent objects are drawn by
    // RenderForwardList too.
    if (renderingPath == 0)
        RenderVertexLitList(*this, transparentObjects, false, lights, linear, false);
    else
        RenderForwardList(*this, transparentObjects, false, false, 0, lights, linear, false);
    if (camera != nullptr)
        RenderListIntoDepthTextures(*camera, deferred.depthTarget, deferred.depthNormals, transparentObjects,
                                    deferred.separateDepth, false, false);
}

void RenderLoopRenderCamera(RenderLoop& loop, CullResults& results, int renderingPath) {
    loop.Render(renderingPath, results);
}

// --- Queue callbacks -----------------------------------------------------------------------------

RenderQueueCallbackRunner::RenderQueueCallbackRunner(const RenderLoop& loop, CullResults* results)
    : m_LastQueue(loop.queueMin), m_NextCallbackQueue(loop.queueMin), m_QueueMax(loop.queueMax) {
    (void)results;
}

// Runs the callbacks from m_NextCallbackQueue up to the given queue, then moves the start past it,
// so each queue is handled at most once. In a window of 0 to 100, RunUpTo(40) covers 0 to 40, a
// later RunUpTo(30) returns at once, and Finish covers 41 to 99.
void RenderQueueCallbackRunner::RunUpTo(int queueInclusive) {
    const int limit = std::min(queueInclusive, m_QueueMax - 1);
    if (limit < m_NextCallbackQueue) return;
    RenderManager* manager = GetRenderManagerPtr();
    if (manager != nullptr) {
        // A callback may add or remove renderables: run over a copy of the due ones.
        std::vector<std::pair<int, Renderable*>> due;
        const auto& renderables = manager->GetRenderables();
        // The container is ordered by queue, so the walk can begin at the first due entry and stop
        // at the first one past the limit.
        for (auto it = renderables.lower_bound(m_NextCallbackQueue); it != renderables.end() && it->first <= limit;
             ++it)
            due.emplace_back(it->first, it->second);
        for (const auto& [queue, renderable] : due) renderable->RenderRenderable(queue);
    }
    // Advances even without a manager or a due callback, since these queues have had their turn.
    m_NextCallbackQueue = limit + 1;
}

// To be called before each entry is drawn. It acts when the queue rises above the highest seen so
// far; entries are sorted by layer before queue, so a later layer may start again at a lower
// queue, and that runs nothing twice.
void RenderQueueCallbackRunner::BeforeEntry(int queue, BatchRenderer& batch) {
    if (queue <= m_LastQueue) return;
    // Draws batched so far belong to lower queues and must reach the device before the callbacks
    // draw.
    batch.Flush();
    RunUpTo(queue);
    m_LastQueue = queue;
}

// Runs the callbacks above the last entry's queue, or the whole window when there were no entries.
// It flushes no batch, unlike BeforeEntry.
void RenderQueueCallbackRunner::Finish() { RunUpTo(m_QueueMax - 1); }

// --- What the paths read of the cull ---------------------------------------------------------------

const ActiveLights* GetCullActiveLights(CullResults& results) { return &results.activeLights; }

void GetRenderNodeLightIndices(const CullResults* results, const RenderNode* node, const int*& outIndices,
                               int& outCount) {
    // The outputs are set to empty first, so each early return below reports no lights.
    outIndices = nullptr;
    outCount = 0;
    if (results == nullptr || node == nullptr || results->nodes.empty()) return;
    // The index comes from the pointer's position, so the node has to be an element of
    // results->nodes and not a copy of one.
    const size_t index = size_t(node - results->nodes.data());
    if (index >= results->nodes.size() || index + 1 >= results->lightIndexOffsets.size()) return;
    // Entry i of the offsets is where node i's lights start, and entry i + 1 is where they end.
    // With offsets 0, 2, 2, 5, node 0 has two lights, node 1 none, and node 2 three, starting at
    // position 2.
    const int begin = results->lightIndexOffsets[index];
    const int end = results->lightIndexOffsets[index + 1];
    if (begin < 0 || end <= begin || size_t(end) > results->lightIndices.size()) return;
    outIndices = results->lightIndices.data() + begin;
    outCount = end - begin;
}

bool RenderLoopTargetTakesSRGBWrite(const RenderLoop& loop) {
    const int32_t target = loop.camera != nullptr ? loop.camera->GetCurrentTargetTexture() : 0;
    // ID 0 means the camera draws to no texture, which counts as taking the conversion. An ID that
    // does not resolve to a render texture gives false.
    if (target == 0) return true;
    const Morva::RenderTexture* texture = dynamic_object_cast<Morva::RenderTexture>(FindObjectFromInstanceID(target));
    return texture != nullptr && texture->GetSRGBReadWrite();
}
