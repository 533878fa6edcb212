#pragma once
// The deferred lighting path: a base pass writes normals, depth and stencil marks of the opaque
// objects, a light pass adds every visible light into a light buffer (a screen quad or a light volume
// per light, restricted by stencil to the pixels it may light, with its shadow map applied), and a
// final pass draws the objects again reading that buffer. Objects without pre-pass passes are handed
// back for forward drawing.

#include <cstdint>

#include "Runtime/Camera/RenderLoop.h"

namespace Morva {
class Mesh;
class RenderTexture;
}  // namespace Morva
struct ActiveLights;

// The layers some light leaves out, each of the first four (from layer 0 up) with a stencil bit.
struct LightStencilLayers {
    uint32_t excludedMask = 0;
    int8_t bits[32];
};
// Layers get bits 3, 2, 1, 0 in that order; the rest -1.
void BuildLightStencilLayers(uint32_t excludedMask, LightStencilLayers& out);
// The complement of the AND of the culling masks of the manager's lights (masks of 0 ignored); 0 with
// no lights.
uint32_t CalculateLightExcludedLayers();

// Base-pass stencil value of an object: bit 7 always, bit 6 when it takes realtime light from
// auto-lightmapped lights, bit 5 beyond the shadow range, plus its layer's bit.
int CalculateDeferredBaseStencil(bool lightmapped, bool probesAsLightmaps, bool usesProbes, bool beyondShadowRange,
                                 int layerBit);
// The stencil bits of the layers a light's culling mask leaves out (0 when the mask is all ones).
int CalculateDeferredLightLayerExclusion(uint32_t cullingMask, const LightStencilLayers& layers);

// How one light is drawn: passes with their stencil references, read masks, and whether it is a
// quad, a marked volume or a shape drawn from inside.
struct DeferredLightDrawPlan {
    int passCount = 1;
    int reference[2] = {128, 128};
    int readMask[2] = {0x80, 0x80};
    bool quad = false;
    bool volume = false;
    bool insideVolume = false;  // back faces with depth test "greater"
};
// lightmapping is the light's effective lightmapping, dual whether the lightmaps mode is dual.
DeferredLightDrawPlan PlanDeferredLight(int lightType, int lightmapping, bool dual, bool intersectsNear,
                                        bool intersectsFar, int layerExclusion);

// What the path hands back to the render loop.
struct DeferredOutputs {
    Morva::RenderTexture* depthTarget = nullptr;
    Morva::RenderTexture* depthNormals = nullptr;
    Morva::RenderTexture* mainShadow = nullptr;
    bool separateDepth = false;
};

// Draws the opaque list; entries it cannot draw are appended to `leftOver` (the whole list when the
// device cannot make the path's buffers).
void RenderDeferredOpaque(RenderLoop& loop, RenderObjectList& opaque, RenderObjectList& leftOver,
                          const ActiveLights* lights, bool linear, DeferredOutputs& out);

// Tests hand in the light volume meshes (null returns to the built-in resources).
void SetDeferredLightVolumeMeshes(Morva::Mesh* icosphere, Morva::Mesh* icosahedron, Morva::Mesh* pyramid);
