/*
 * Draws visible renderers with one substitute shader in place of their own. Both entry points, one
 * over render nodes and one over a render-object list, resolve the tag once, turn material slots
 * into entries through AddReplacementEntry, then let DrawReplacementEntries sort and draw them.
 * Entries hold pointers to the caller's nodes, so those must not move before the call returns.
 * RenderListIntoDepthTextures runs the list variant into a camera's depth and depth-normals
 * targets and sets the camera up again after each.
 */
#include "Runtime/Camera/ReplacementRender.h"

#include <algorithm>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"
#include "Runtime/Textures/RenderTexture.h"

using Morva::Material;

namespace {

struct ReplacementTagQuery {
    bool hasTag;
    int tagID;
};

// The flag, not the zero ID, marks an empty tag: AddReplacementEntry tests hasTag and leaves tagID
// unread when it is false.
ReplacementTagQuery MakeReplacementTagQuery(const std::string& tag) {
    return {!tag.empty(), tag.empty() ? 0 : GetShaderTagID(tag.c_str())};
}

void AddReplacementEntry(std::vector<ReplacementEntry>& entries, Material* material, Morva::Shader& replacement,
                         const ReplacementTagQuery& query, RenderNode& node, int materialIndex, int32_t sortingKey,
                         float distance, uint16_t sortOrder16) {
    // An empty slot is still drawn, with the default material, whose shader then takes part in the
    // tag match below.
    if (material == nullptr) material = Material::GetDefault();
    int subShader = 0;
    if (query.hasTag) {
        const Morva::Shader* own = material->GetShader();
        const Tintora::IntShader* parsed = own != nullptr ? own->GetShaderLabShader() : nullptr;
        const int value = parsed != nullptr ? parsed->GetTag(query.tagID, true) : -1;
        // -1 also stands for a material without a shader or without a parsed one; such a slot adds
        // no entry.
        if (value == -1) return;
        // Matches on the tag's value, not just its presence: if the material's own shader yields
        // value 7, the replacement must have a subshader with 7 too, else the slot is dropped.
        subShader = replacement.GetSubShaderWithTagValue(query.tagID, value);
        if (subShader == -1) return;
    }
    // The callers' first reserve may be zero, so the max lifts the request to at least 1. Three
    // nodes reserve 3 / 4 = 0; the requests then go 1, 2, 4 as entries arrive.
    if (entries.size() == entries.capacity()) entries.reserve(std::max<size_t>(entries.capacity() * 2, 1));
    entries.push_back({distance, subShader, material, &node, &replacement, materialIndex, sortingKey, sortOrder16});
}

void DrawReplacementEntries(const Matrix4x4f& worldToCamera, std::vector<ReplacementEntry>& entries) {
    SortReplacementEntries(entries.data(), entries.size());
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(worldToCamera.GetPtr());
    for (const ReplacementEntry& entry : entries) {
        device.SetInverseScale(1.0f);
        BaseRenderer* renderer = entry.node->renderer;
        // The replacement passes read the material: the renderer's block goes into it while they draw.
        PropertyBlockOnMaterial block(*renderer, *entry.material, *entry.shader, entry.subShaderIndex);
        const int passCount = entry.shader->GetPassCount(entry.subShaderIndex);
        for (int pass = 0; pass < passCount; ++pass) {
            const ChannelAssigns* channels =
                entry.material->SetPassWithShader(pass, entry.shader, entry.subShaderIndex);
            // A pass that yields no channels is skipped alone; the entry's later passes are still
            // tried.
            if (channels == nullptr) continue;
            SetDeviceWorldMatrixAndType(entry.node->transformInfo.worldMatrix, entry.node->transformInfo.transformType);
            renderer->Render(renderer->GetSubsetIndex(entry.materialIndex), *channels);
        }
    }
}

// The current camera's world-to-camera matrix (identity without a current camera).
Matrix4x4f ReplacementCameraMatrix() {
    RenderManager* manager = GetRenderManagerPtr();
    Morva::Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    return camera != nullptr ? camera->GetWorldToCameraMatrix() : Matrix4x4f();
}

}  // namespace

void SortReplacementEntries(ReplacementEntry* entries, size_t count) {
    std::sort(entries, entries + count, [](const ReplacementEntry& a, const ReplacementEntry& b) {
        // The low half of the key is the layer and the high half the sorting order, both signed.
        // Key 0x0002FFFF gives layer -1 and order 2, so it sorts before layer 0; without the
        // int16_t cast its layer would be 65535 and sort last.
        const int layerA = int16_t(uint32_t(a.sortingKey) & 0xFFFFu),
                  layerB = int16_t(uint32_t(b.sortingKey) & 0xFFFFu);
        if (layerA != layerB) return layerA < layerB;
        const int orderA = int16_t(uint32_t(a.sortingKey) >> 16), orderB = int16_t(uint32_t(b.sortingKey) >> 16);
        if (orderA != orderB) return orderA < orderB;
        // Subshader comes before distance, so nearer-first holds only among entries of equal
        // layer, order and subshader.
        if (a.subShaderIndex != b.subShaderIndex) return a.subShaderIndex < b.subShaderIndex;
        if (a.sortDistance != b.sortDistance) return a.sortDistance > b.sortDistance;
        // Here the larger value goes first, unlike layer and sorting order, which ascend. Entries
        // equal in this too come out in unspecified order, as std::sort is not stable.
        return a.sortOrder16 > b.sortOrder16;
    });
}

void RenderNodesWithReplacementShader(RenderNode* nodes, size_t count, Morva::Shader& shader, const std::string& tag) {
    if (!IsGfxDevice()) return;
    const ReplacementTagQuery query = MakeReplacementTagQuery(tag);
    const Matrix4x4f view = ReplacementCameraMatrix();
    std::vector<ReplacementEntry> entries;
    entries.reserve(count / 4);
    for (size_t n = 0; n < count; ++n) {
        RenderNode& node = nodes[n];
        BaseRenderer* renderer = node.renderer;
        if (renderer == nullptr) continue;
        const Vector3f c = node.transformInfo.worldAABB.GetCenter();
        // Third row of the view matrix applied to the box center, giving camera-space z. With the
        // row (0, 0, 1, -10) and center (1, 2, 4) the result is 4 - 10 = -6; a center at z 7 gives
        // -3, which is larger and so sorts as nearer.
        const float distance = view.Get(2, 0) * c.x + view.Get(2, 1) * c.y + view.Get(2, 2) * c.z + view.Get(2, 3);
        const int materialCount = renderer->GetMaterialCount();
        const int32_t sortingKey = int32_t(renderer->GetSortKey());
        const uint16_t sortOrder16 = uint16_t(renderer->GetSortingOrder16());
        // Each slot becomes its own entry with the node's shared distance and keys, so slots of
        // one renderer may be drawn apart when their subshaders differ.
        for (int i = 0; i < materialCount; ++i)
            AddReplacementEntry(entries, renderer->GetMaterial(i), shader, query, node, i, sortingKey, distance,
                                sortOrder16);
    }
    DrawReplacementEntries(view, entries);
}

// Takes the distance stored in the list instead of computing it, so that value must follow the
// same larger-is-nearer rule. Each object's node and renderer must be non-null, since they are
// read without the test the node variant makes.
void RenderObjectsWithReplacementShader(const RenderObjectList& list, Morva::Shader& shader, const std::string& tag) {
    if (!IsGfxDevice()) return;
    const ReplacementTagQuery query = MakeReplacementTagQuery(tag);
    std::vector<ReplacementEntry> entries;
    entries.reserve(list.size() / 4);
    for (const RenderObjectEntry& object : list) {
        BaseRenderer* renderer = object.node->renderer;
        AddReplacementEntry(entries, renderer->GetMaterial(object.materialIndex), shader, query, *object.node,
                            object.materialIndex, int32_t(renderer->GetSortKey()), object.sortDistance,
                            uint16_t(renderer->GetSortingOrder16()));
    }
    DrawReplacementEntries(ReplacementCameraMatrix(), entries);
}

void RenderListIntoDepthTextures(Morva::Camera& camera, Morva::RenderTexture* depthTarget,
                                 Morva::RenderTexture* depthNormals, const RenderObjectList& list, bool separateDepth,
                                 bool afterOpaque, bool opaqueCall) {
    if (depthTarget == nullptr || list.empty() || !IsGfxDevice()) return;
    const int restoreFlags = opaqueCall ? 2 : 18;
    ScriptMapper* mapper = GetScriptMapperPtr();
    // A missing mapper, an unknown name or an unsupported shader all come back as null, and the
    // caller then skips that texture.
    auto findShader = [mapper](const char* name) -> Morva::Shader* {
        Morva::Shader* shader = mapper != nullptr ? mapper->FindShader(name) : nullptr;
        return shader != nullptr && shader->IsSupported() ? shader : nullptr;
    };
    GfxDevice& device = GetGfxDevice();
    // The camera's own depth buffer: the current target's, read before another target is made current.
    const RenderSurfaceHandle cameraDepth = device.GetActiveRenderDepthSurface();
    const int mode = camera.GetDepthTextureMode();
    // Bit 1 of the mode asks for the depth texture and bit 2 for depth-normals. Mode 3 asks for
    // both, so the list can be drawn twice; this first draw also needs native depth texture
    // support and afterOpaque false.
    if (GetGraphicsCaps().hasNativeDepthTexture && !afterOpaque && (mode & 1) != 0) {
        if (Morva::Shader* shader = findShader("Hidden/Camera-DepthTexture")) {
            Morva::RenderTexture* target = Morva::RenderTexture::EnsureCreated(depthTarget);
            if (target != nullptr) {
                RenderSurfaceHandle color = target->GetColorSurface();
                // Without separateDepth the camera's depth surface is bound beside the target's
                // color, so the list shares the depth buffer the camera was using.
                const RenderSurfaceHandle depth = separateDepth ? target->GetDepthSurface() : cameraDepth;
                Morva::RenderTexture::SetActiveTargets(1, &color, depth, &target, 0, -1, kRTKeepViewport);
                RenderObjectsWithReplacementShader(list, *shader, "RenderType");
                // The draw above changed the active target and the view matrix, so the camera is
                // set up again here rather than once at the end, whether or not the second block
                // runs.
                camera.SetupRender(restoreFlags);
            }
        }
    }
    // Depends on neither afterOpaque nor native depth support, and binds the camera's depth
    // surface whatever separateDepth says.
    if (depthNormals != nullptr && (mode & 2) != 0) {
        if (Morva::Shader* shader = findShader("Hidden/Camera-DepthNormalTexture")) {
            Morva::RenderTexture* target = Morva::RenderTexture::EnsureCreated(depthNormals);
            if (target != nullptr) {
                RenderSurfaceHandle color = target->GetColorSurface();
                Morva::RenderTexture::SetActiveTargets(1, &color, cameraDepth, &target, 0, -1, kRTKeepViewport);
                RenderObjectsWithReplacementShader(list, *shader, "RenderType");
                camera.SetupRender(restoreFlags);
            }
        }
    }
}
