#pragma once
// The render state and programs of one runtime pass, resolved against property sheets into the
// device's state objects (cached per key), and applied to the device in a fixed order of calls.

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceStates.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class ChannelAssigns;
class GfxDevice;
class SubProgram;

namespace Tintora {

// Program slots of a pass: 1 vertex ("vp"), 2 fragment ("fp"), 3 geometry, 4 hull, 5 domain; 0 is unused.
enum { kShaderProgramVertex = 1, kShaderProgramFragment = 2, kShaderProgramSlotCount = 6 };

class Program;
class PropertySheet;

// A stencil face in the runtime order: comparison first.
struct StencilFaceValues {
    FloatVal comparison, pass, fail, zFail;
};
bool IsDefaultStencilFace(const StencilFaceValues& face);

class PassState {
  public:
    struct CacheEntry {
        int32_t key;
        DeviceBlendState* blendState;
        DeviceDepthState* depthState;
        DeviceRasterState* rasterState;
        DeviceStencilState* stencilState;
        // The descriptions the objects were made from (the support test reads the blend one).
        GfxBlendState blend;
        GfxDepthState depth;
        GfxRasterState raster;
        GfxStencilState stencil;
    };

    PassState();
    PassState(const PassState&) = delete;
    PassState& operator=(const PassState&) = delete;
    ~PassState();

    // The entry for the key, made on first use: descriptions resolved against the sheet, objects created
    // in the order blend, depth, raster, stencil.
    const CacheEntry& GetDeviceStates(int32_t key, const PropertySheet* sheet);
    // Which plain properties the blend, depth, raster and stencil words read; the new ones go to shaderList.
    void CollectPropertyUsage(const PropertySheet* defaultSheet, std::vector<int>& shaderList);
    // Keeps a usable program (one reference) and answers its channel mask; else marks the pass unsupported.
    uint32_t SetProgram(int slot, Program* program);
    void ReleasePrograms();
    bool IsSupported() const;
    // The variants for the current keywords; the error shader's when a program failed.
    void SelectPrograms(SubProgram* outPrograms[6], const void* ownerShader) const;
    // Applies fog, programs, lighting, material, colour and the state objects; returns the channels of the
    // vertex variant, or null.
    const ChannelAssigns* Apply(int32_t key, const PropertySheet* sheet, const void* ownerShader);
    bool UsesShadowKeywords() const;

    Program* GetProgram(int slot) const { return programs[slot]; }
    const std::vector<CacheEntry>& GetStateCache() const { return stateCache; }
    static void BuildBlendState(const PassState& state, const PropertySheet* sheet, GfxBlendState& out);
    void BuildDescriptions(const PropertySheet* sheet, CacheEntry& entry) const;

    std::vector<CacheEntry> stateCache;
    FloatVal alphaTestReference, shininess;
    VectorVal color, diffuse, ambient, specular, emission;
    FloatVal stencilRef;
    bool lighting = false;
    bool separateSpecular = false;
    FloatVal fogStart, fogEnd, fogDensity;
    VectorVal fogColor;
    int32_t fogMode = -1;
    int32_t colorMaterial = 0;
    Program* programs[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    bool unsupported = false;
    std::vector<int32_t> usedProperties;
    bool usesOtherProperties = false;
    FloatVal srcBlend, dstBlend, srcBlendAlpha, dstBlendAlpha, blendOp, blendOpAlpha, colorMask, alphaTestFunction,
        alphaToMask;
    FloatVal zWrite, zTest;
    FloatVal cullMode, offsetUnits, offsetFactor;
    FloatVal stencilReadMask, stencilWriteMask;
    StencilFaceValues stencilFaces[3];  // general, front, back
};

// The process-wide fog mode the render settings publish (0 when fog is off); passes with fog mode -1 use it.
int GetGlobalFogMode();
void SetGlobalFogMode(int mode);
// Passes apply their stencil state only while this is set (the lighting code clears it around its own use).
bool GetShaderStencilEnabled();
void SetShaderStencilEnabled(bool enabled);

// MurmurHash2A (seed 0x9747B28C) of the properties' float values; 0 for an empty list.
uint32_t ComputeFloatValuesHash(const int32_t* ids, size_t count, const PropertySheet* sheet);

// The error shader's programs stand in for a pass whose programs failed; the shader assets install
// these (GetErrorShader's first pass variants, AddFailedProgramShader).
struct ErrorShaderServices {
    // Fills the six variants of the error shader's active subshader's first pass; false when there is none.
    bool (*getErrorShaderPrograms)(SubProgram* outPrograms[6]) = nullptr;
    void (*addFailedProgramShader)(const void* ownerShader) = nullptr;
};
void SetErrorShaderServices(const ErrorShaderServices& services);

}  // namespace Tintora

// Hands a pass's six selected variants (indexed by program kind, slot 0 unused) and the sheet to the device for the
// next draws: directly on a main-thread device; on threadable ones per stage through parameter sets and value buffers.
void SetShadersForDevice(GfxDevice& device, SubProgram* const programs[6], const Tintora::PropertySheet* sheet);
