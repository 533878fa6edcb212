#pragma once
// The vertex-lit path: objects drawn with per-vertex (fixed-function) lights and lightmaps only, no
// pixel lights and no shadows. Each object's vertex-lit subshader is chosen by its lightmap use, its
// most important lights become its fixed-function lights, and consecutive passes of one draw state
// share one set-up and are batched.

#include <cstdint>

#include "Runtime/Camera/RenderLoop.h"

struct ActiveLights;
struct VertexLitObjectLights;

struct VertexLitDrawState {
    int32_t rendererType;
    int32_t transformType;
    float invScale;
    float lodFade;
    Morva::Material* material;
    Morva::Shader* shader;
    int32_t subShaderIndex;
    int32_t passIndex;
    const VertexLitObjectLights* lights;
    int32_t lightmapIndex;
    float lightmapST[4];
    uint32_t propertyBlockHash;
};

bool IsVertexLitPassUsable(int options, int requiredOptions, int lightMode, bool lightmapped, bool rgbmLightmaps);
bool SameVertexLitDrawState(const VertexLitDrawState& a, const VertexLitDrawState& b);

void RenderVertexLitList(RenderLoop& loop, RenderObjectList& list, bool opaque, const ActiveLights* lights, bool linear,
                         bool clearFirst);
