#pragma once
// Fixed-function emulation of the Metal device: passes without programs (texture combiners, lighting,
// fog, alpha test) are described by a key, Metal source is written for the key, compiled, and the
// programs are kept per key half (vertex, fragment) for the device's life. The generated uniform
// structures match two parameter layouts whose members are named by the built-in values feeding them,
// so the device's ordinary parameter writing fills them.

#include <cstdint>
#include <map>
#include <string>

class ChannelAssigns;
class GfxDeviceMetal;
class GpuProgramMetal;
class GpuProgramParameters;

struct FixedFunctionStateKey {
    uint32_t colorCombiners[8];
    uint32_t alphaCombiners[8];
    uint32_t texGenModes[8];  // 0 none, 1 sphere map, 2 object linear, 3 eye linear, 4 cube reflection, 5 cube normal
    uint32_t lightTypes;      // 4 bits per light: 0 spot, 1 directional, 2 point
    uint32_t texCoordFlags;   // bit 2u: unit u needs its texture matrix; bit 2u+1: its coordinates are projected
    uint16_t flags;
    uint8_t cubeMask;
    uint8_t unitCount;
    uint8_t lightCount;
    uint8_t fogMode;
    uint8_t alphaTest;  // compare code 1..7; 0 off or always
};

enum FixedFunctionKeyFlag : uint16_t {
    kFFKeyLighting = 1 << 0,
    kFFKeySeparateSpecular = 1 << 1,
    kFFKeyAllLightsDirectional = 1 << 2,
    kFFKeyNoVertexColor = 1 << 4,
    kFFKeyColorMaterialAmbientDiffuse = 1 << 5,
    kFFKeyColorMaterialEmission = 1 << 6,
    kFFKeyNormalBound = 1 << 8,
};

// The two halves compare only the fields their generated text depends on.
struct FixedFunctionVertexKeyLess {
    bool operator()(const FixedFunctionStateKey& a, const FixedFunctionStateKey& b) const;
};
struct FixedFunctionFragmentKeyLess {
    bool operator()(const FixedFunctionStateKey& a, const FixedFunctionStateKey& b) const;
};
using FixedFunctionVertexProgramMap = std::map<FixedFunctionStateKey, GpuProgramMetal*, FixedFunctionVertexKeyLess>;
using FixedFunctionFragmentProgramMap = std::map<FixedFunctionStateKey, GpuProgramMetal*, FixedFunctionFragmentKeyLess>;

// The key of the device's fixed-function state for a draw with these channel assignments.
void BuildFixedFunctionKey(const GfxDeviceMetal& device, FixedFunctionStateKey& key, const ChannelAssigns& channels);

// Whether the unit's colour or alpha combiner reads its texture.
bool UnitSamplesTexture(const FixedFunctionStateKey& key, int unit);

// Whole text (both halves), or one half alone, each beginning with the standard library include.
std::string BuildMetalFixedFunctionSource(const FixedFunctionStateKey& key);
std::string BuildMetalFixedFunctionVertexSource(const FixedFunctionStateKey& key);
std::string BuildMetalFixedFunctionFragmentSource(const FixedFunctionStateKey& key);
void WriteFixedFunctionVertexProgram(std::string& out, const FixedFunctionStateKey& key);
void WriteFixedFunctionFragmentShader(std::string& out, const FixedFunctionStateKey& key);
// part: 0 rgba, 1 rgb, 2 alpha.
void WriteCombinerStatement(std::string& out, int unit, uint32_t word, int part);
void WriteCombinerArgument(std::string& out, int unit, int part, int operand, int source);

// One constant buffer each: "ffpMtlVProgUniform" (1424 bytes) and "ffpMtlFShaderUniform" (80 bytes).
void BuildFixedFunctionUniformLayouts(GpuProgramParameters& vertexParams, GpuProgramParameters& fragmentParams);

// The programs generated so far and the two layouts (built on the first fixed-function draw).
struct MetalFixedFunctionCache {
    FixedFunctionVertexProgramMap vertexPrograms;
    FixedFunctionFragmentProgramMap fragmentPrograms;
    GpuProgramParameters* vertexParams = nullptr;
    GpuProgramParameters* fragmentParams = nullptr;
    int sourcesGenerated = 0;  // texts written (a whole text counts once)
};
MetalFixedFunctionCache& GetMetalFixedFunctionCache();
// The vertex and fragment program for the key, generating and compiling what is missing (null when
// compiling failed; the failure is kept so it is not tried again).
void GetFixedFunctionPrograms(const FixedFunctionStateKey& key, GpuProgramMetal*& vertex, GpuProgramMetal*& fragment);
// Builds the two layouts once.
void EnsureFixedFunctionUniformLayouts();
// Programs made on a device belong to it: they go with it.
void ClearMetalFixedFunctionCache();
