#pragma once
// The forward rendering path: every object lit per object, a base pass with the main directional light,
// the vertex lights and the harmonics lights, then one additive pass per extra pixel light.
// RenderForwardList chooses each object's subshader and light block, keeps the usable passes, sorts
// them and hands them to the forward object loop, which sets lights and lightmaps per pass and batches
// consecutive draws of one state.

#include <cstdint>

#include "Runtime/Camera/RenderLoop.h"

struct ActiveLights;
struct ForwardLightsBlock;

// Per list entry, in list order (an entry without passes keeps its slot).
struct ObjectDrawData {
    float invScale;
    float lodFade;
    uint64_t lightBlockOffset;
    int32_t subShaderIndex;
};

// The draw state of one pass entry; equal states share one pass set-up.
struct ForwardDrawState {
    int32_t rendererType;
    int32_t transformType;
    float invScale;
    float lodFade;
    Morva::Material* material;
    Morva::Shader* shader;
    int32_t subShaderIndex;
    int32_t lightMode;
    int32_t passIndex;
    const ForwardLightsBlock* lights;
    int32_t receiveShadows;
    int32_t lightmapIndex;
    float lightmapST[4];
    uint32_t propertyBlockHash;
};

// Required options are the pass's requirement bits (bit 0 soft vegetation); options the quality level's.
bool IsForwardPassUsable(int options, int requiredOptions, int lightMode, bool lightmapped, bool rgbmLightmaps,
                         bool vertexLitSubShader, bool hasPixelLights);
bool SameForwardDrawState(const ForwardDrawState& a, const ForwardDrawState& b);

// Prepares and draws one list. `opaque` selects the sort order (and would enable shadows);
// `fromDeferred` marks objects the deferred path left over; `screenShadowTexture` is that path's
// screen-space shadow texture (0 none); `clearFirst` clears the camera's target before drawing.
void RenderForwardList(RenderLoop& loop, RenderObjectList& list, bool opaque, bool fromDeferred,
                       int32_t screenShadowTexture, const ActiveLights* lights, bool linear, bool clearFirst);

// The quality level's options word (bit 0 soft vegetation).
int GetRenderPathOptions();
