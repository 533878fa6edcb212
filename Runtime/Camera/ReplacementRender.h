#pragma once
// Replacement-shader drawing: visible objects drawn with one shader instead of their own, each
// material choosing the replacement subshader whose tag (normally "RenderType") has the same value as
// its own shader's. The camera's depth and depth-normals textures are made this way.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Camera/RenderLoop.h"

struct RenderNode;
namespace Morva {
class Camera;
class RenderTexture;
class Shader;
}  // namespace Morva

struct ReplacementEntry {
    float sortDistance;  // camera-space z: larger is nearer
    int32_t subShaderIndex;
    Morva::Material* material;
    RenderNode* node;
    Morva::Shader* shader;
    int32_t materialIndex;
    int32_t sortingKey;
    uint16_t sortOrder16;
};

// Draws every material slot of every node with the replacement shader (an empty tag: its first
// subshader for every material).
void RenderNodesWithReplacementShader(RenderNode* nodes, size_t count, Morva::Shader& shader, const std::string& tag);
// The same over a render-object list.
void RenderObjectsWithReplacementShader(const RenderObjectList& list, Morva::Shader& shader, const std::string& tag);
// Sorts entries by the replacement order (layer, sorting order, subshader, nearer first, secondary order).
void SortReplacementEntries(ReplacementEntry* entries, size_t count);
// Adds a list drawn outside the deferred passes to the deferred path's depth texture (after the
// transparent list only) and depth-normals texture, then sets the camera up again (restore flags 2 after
// the opaque call, 18 after the transparent one).
void RenderListIntoDepthTextures(Morva::Camera& camera, Morva::RenderTexture* depthTarget,
                                 Morva::RenderTexture* depthNormals, const RenderObjectList& list, bool separateDepth,
                                 bool afterOpaque, bool opaqueCall);
