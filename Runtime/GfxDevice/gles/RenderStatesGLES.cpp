/*
 * Interns render-state descriptors as device objects, and issues the GL calls for clears and
 * raster state against a mirror of what GL holds. The intern functions build a zeroed key, look it
 * up and make an object only on a miss, so the same pointer comes back for equal descriptors until
 * the maps are freed. The clear opens masks behind the pass's back and relies on the mirror to get
 * them restored.
 */
#include "Runtime/GfxDevice/gles/RenderStatesGLES.h"

#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"

// The order has no meaning beyond being consistent, which is what the maps need. Two descriptors
// are the same key only when their padding bytes agree as well.
template <typename T>
bool GlesDescLess<T>::operator()(const T& a, const T& b) const {
    return std::memcmp(&a, &b, sizeof(T)) < 0;
}
// The operator's body is visible only here, so each descriptor type used as a map key needs its
// instantiation; a new state type without one fails to link.
template struct GlesDescLess<GfxBlendState>;
template struct GlesDescLess<GfxDepthState>;
template struct GlesDescLess<GfxStencilState>;
template struct GlesDescLess<GfxRasterState>;

// A negative or too large index gives entry 0 instead of reading past the table: with count 9,
// index 9 and index -1 both return table[0].
uint32_t LookupRenderStateEnumGLES(const uint32_t* table, int count, int index) {
    return index >= 0 && index < count ? table[index] : table[0];
}

DeviceBlendState* InternBlendStateGLES(RenderStateMapsGLES& maps, const GfxBlendState& state) {
    GfxBlendState key;
    std::memset(static_cast<void*>(&key), 0, sizeof(key));  // padding too: keys compare as bytes
    // Copied field by field, since assigning the whole struct could bring the caller's padding
    // bytes along. A field added to the descriptor must be added here too, or states differing
    // only in it would share one object.
    key.srcBlend = state.srcBlend;
    key.dstBlend = state.dstBlend;
    key.srcBlendAlpha = state.srcBlendAlpha;
    key.dstBlendAlpha = state.dstBlendAlpha;
    key.blendOp = state.blendOp;
    key.blendOpAlpha = state.blendOpAlpha;
    key.renderTargetWriteMask = state.renderTargetWriteMask;
    key.alphaTest = state.alphaTest;
    key.alphaToMask = state.alphaToMask;
    auto it = maps.blend.find(key);
    if (it != maps.blend.end()) return it->second;
    DeviceBlendState* object = new DeviceBlendState{key};
    maps.blend.emplace(key, object);
    return object;
}

DeviceDepthState* InternDepthStateGLES(RenderStateMapsGLES& maps, const RenderStateTablesGLES& tables,
                                       const GfxDepthState& state) {
    GfxDepthState key;
    std::memset(static_cast<void*>(&key), 0, sizeof(key));
    key.depthWrite = state.depthWrite;
    key.depthFunc = state.depthFunc;
    auto it = maps.depth.find(key);
    if (it != maps.depth.end()) return it->second;
    // The enum is translated from the key once, so applying the state later needs no table lookup.
    DeviceDepthState* object = new DeviceDepthState{key, CompareEnumGLES(tables, key.depthFunc)};
    maps.depth.emplace(key, object);
    return object;
}

DeviceStencilState* InternStencilStateGLES(RenderStateMapsGLES& maps, const RenderStateTablesGLES& tables,
                                           const GfxStencilState& state) {
    GfxStencilState key;
    std::memset(static_cast<void*>(&key), 0, sizeof(key));
    key.stencilEnable = state.stencilEnable;
    key.readMask = state.readMask;
    key.writeMask = state.writeMask;
    key.stencilFuncFront = state.stencilFuncFront;
    key.stencilPassOpFront = state.stencilPassOpFront;
    key.stencilFailOpFront = state.stencilFailOpFront;
    key.stencilZFailOpFront = state.stencilZFailOpFront;
    key.stencilFuncBack = state.stencilFuncBack;
    key.stencilPassOpBack = state.stencilPassOpBack;
    key.stencilFailOpBack = state.stencilFailOpBack;
    key.stencilZFailOpBack = state.stencilZFailOpBack;
    auto it = maps.stencil.find(key);
    if (it != maps.stencil.end()) return it->second;
    // Operations are stored as fail, depth-fail, pass, the argument order of glStencilOpSeparate,
    // while the descriptor lists pass first.
    auto op = [&tables](int index) { return LookupRenderStateEnumGLES(tables.stencilOps, 8, index); };
    DeviceStencilState* object = new DeviceStencilState{
        key,
        {CompareEnumGLES(tables, key.stencilFuncFront), op(key.stencilFailOpFront), op(key.stencilZFailOpFront),
         op(key.stencilPassOpFront), CompareEnumGLES(tables, key.stencilFuncBack), op(key.stencilFailOpBack),
         op(key.stencilZFailOpBack), op(key.stencilPassOpBack)}};
    maps.stencil.emplace(key, object);
    return object;
}

DeviceRasterState* InternRasterStateGLES(RenderStateMapsGLES& maps, const GfxRasterState& state) {
    GfxRasterState key;
    std::memset(static_cast<void*>(&key), 0, sizeof(key));
    key.cullMode = state.cullMode;
    key.depthBias = state.depthBias;
    key.slopeScaledDepthBias = state.slopeScaledDepthBias;
    auto it = maps.raster.find(key);
    if (it != maps.raster.end()) return it->second;
    DeviceRasterState* object = new DeviceRasterState{key};
    maps.raster.emplace(key, object);
    return object;
}

// Pointers handed out earlier, a mirror's current states included, dangle after this.
void FreeRenderStatesGLES(RenderStateMapsGLES& maps) {
    for (auto& entry : maps.blend) delete entry.second;
    for (auto& entry : maps.depth) delete entry.second;
    for (auto& entry : maps.stencil) delete entry.second;
    for (auto& entry : maps.raster) delete entry.second;
    maps.blend.clear();
    maps.depth.clear();
    maps.stencil.clear();
    maps.raster.clear();
}

void ClearBuffersGLES(GfxDevice& device, GlesRenderStateMirror& mirror, uint32_t clearFlags, const float* color,
                      float depth, int stencil) {
    // A clear can run inside a draw's set-up (a target's first-use clear at its first draw), after the
    // pass has set its states; the masks and tests opened here are put back afterwards so that draw still
    // tests and writes as its pass asked.
    const int32_t savedColorMask = mirror.colorMask;
    const DeviceDepthState* savedDepth = mirror.currentDepth;
    const DeviceStencilState* savedStencil = mirror.currentStencil;
    const int32_t savedStencilRef = mirror.stencilRef;
    GLbitfield mask = 0;
    if (clearFlags & 1u) {
        // 15 means all four channels are already open; -1, the starting value, means no mask was
        // set yet.
        if (mirror.colorMask != 15) gGL.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gGL.glClearColor(color[0], color[1], color[2], color[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (clearFlags & 2u) {
        GfxDepthState write;
        write.depthWrite = true;
        write.depthFunc = 0;
        // The mirror is given a state object for the calls below, so that setting the pass's state
        // back counts as a change. The clear itself obeys the depth mask, not the depth test.
        mirror.currentDepth = device.CreateDepthState(write);
        gGL.glDepthFunc(GL_NEVER);
        gGL.glDisable(GL_DEPTH_TEST);
        gGL.glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
        gGL.glClearDepthf(depth);
    }
    if (clearFlags & 4u) {
        // Null and -1 stand for "no known state", because no object describes the open mask set
        // here.
        mirror.currentStencil = nullptr;
        mirror.stencilRef = -1;
        gGL.glDisable(GL_STENCIL_TEST);
        // glClear writes only the stencil bits the mask lets through; 255 opens all eight.
        gGL.glStencilMask(255);
        mask |= GL_STENCIL_BUFFER_BIT;
        gGL.glClearStencil(stencil);
    }
    gGL.glClear(mask);
    if ((clearFlags & 1u) && savedColorMask != 15) {
        if (savedColorMask >= 0) {
            // Red is bit 8, green 4, blue 2 and alpha 1: a saved 14 restores colour writes with
            // alpha closed. The mirror still holds that value, as the clear never changed it.
            gGL.glColorMask((savedColorMask & 8) != 0, (savedColorMask & 4) != 0, (savedColorMask & 2) != 0,
                            (savedColorMask & 1) != 0);
        } else {
            // Nothing set a mask yet: GL keeps the open one, and the next blend state sets its own.
            mirror.colorMask = 15;
            mirror.currentBlend = nullptr;
        }
    }
    // The mirror holds the clear's states now, so the device issues exactly the differences back.
    if ((clearFlags & 2u) && savedDepth != nullptr) device.SetDepthState(savedDepth);
    if ((clearFlags & 4u) && savedStencil != nullptr) device.SetStencilState(savedStencil, savedStencilRef);
}

void ApplyRasterStateGLES(GlesRenderStateMirror& s, const DeviceRasterState* state) {
    // Recorded even when null, in which case GL and the other mirrored values stay as they were.
    s.currentRaster = state;
    if (state == nullptr) return;
    const GfxRasterState& d = state->desc;
    // 1 culls front faces, 2 back faces and 0 turns culling off. The mirror starts at -1, so the
    // first real mode is issued.
    if (d.cullMode != s.cullMode) {
        if (d.cullMode == 1 || d.cullMode == 2) {
            gGL.glCullFace(d.cullMode == 1 ? GL_FRONT : GL_BACK);
            gGL.glEnable(GL_CULL_FACE);
        } else if (d.cullMode == 0) {
            gGL.glDisable(GL_CULL_FACE);
        }
        s.cullMode = d.cullMode;
    }
    const float units = float(d.depthBias);
    const float factor = d.slopeScaledDepthBias;
    // Both values travel in one call, so a change in either sends both. The mirror's -1000 start
    // lets even a first bias of zero through, which then switches the offset off.
    if (units != s.depthBias || factor != s.slopeDepthBias) {
        gGL.glPolygonOffset(factor, units);
        if (units == 0.0f && factor == 0.0f)
            gGL.glDisable(GL_POLYGON_OFFSET_FILL);
        else
            gGL.glEnable(GL_POLYGON_OFFSET_FILL);
        s.depthBias = units;
        s.slopeDepthBias = factor;
    }
}
