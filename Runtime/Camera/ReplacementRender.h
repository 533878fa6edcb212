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
class Shader;
}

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
