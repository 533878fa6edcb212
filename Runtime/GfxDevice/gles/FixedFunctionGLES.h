#pragma once
// Fixed-function state (lighting, colour material, texture combiners, texture-coordinate generation,
// fog, alpha test) condensed into a key, and GLSL ES vertex and fragment shaders written for a key,
// for draws without a program of their own. The devices keep the programs and shaders by key.

#include <cstdint>
#include <string>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/gles/GlslGpuProgramGLES.h"

struct GlesDeviceState;
struct UniformBufferSet;
struct BuiltinShaderParamValues;

struct FixedFunctionKey {
    uint32_t colorCombiner[8];
    uint32_t alphaCombiner[8];
    int32_t texGen[8];
    uint32_t lightTypes;     // 4 bits per light: 0 spot, 1 directional, 2 point; 15 absent
    uint32_t texMatrixBits;  // bit 2i: unit i needs its matrix; bit 2i+1: projective coordinates
    uint16_t flags;
    uint8_t cubeUnits;
    uint8_t unitCount;
    uint8_t lightCount;
    uint8_t fogMode;
    uint8_t alphaTest;
};

enum FixedFunctionKeyFlags {
    kFFLighting = 1 << 0,
    kFFSpecular = 1 << 1,
    kFFAllLightsDirectional = 1 << 2,
    kFFPoints = 1 << 3,
    kFFConstantColor = 1 << 4,
    kFFColorMaterialAmbientDiffuse = 1 << 5,
    kFFColorMaterialEmission = 1 << 6,
};

// The key of the device state's fixed-function settings (fog mode -1 counts as none).
void BuildFixedFunctionKey(const GlesDeviceState& state, int fogMode, FixedFunctionKey& key);
// Shaders for a key; version 200 (ES 2) or 300 (ES 3).
std::string GenerateFixedFunctionVertexShader(const FixedFunctionKey& key, int version);
std::string GenerateFixedFunctionFragmentShader(const FixedFunctionKey& key, int version);

// One linked program per distinct key. The shaders are compiled by the device (and stay in its
// shader maps); a program whose link failed keeps name 0 and is never retried.
class FixedFunctionProgramGLES {
  public:
    FixedFunctionProgramGLES(uint32_t vertexShader, uint32_t fragmentShader);
    ~FixedFunctionProgramGLES();
    FixedFunctionProgramGLES(const FixedFunctionProgramGLES&) = delete;
    FixedFunctionProgramGLES& operator=(const FixedFunctionProgramGLES&) = delete;

    uint32_t GetProgram() const { return m_Program; }
    GpuProgramParameters& GetParameters() { return m_Parameters; }
    UniformValueCache& GetValueCache() { return m_ValueCache; }

  private:
    UniformValueCache m_ValueCache;
    uint32_t m_Program = 0;
    GpuProgramParameters m_Parameters;
};

// Makes the program current and sends the built-in values its parameters read; the device sets the
// matrices, texture matrices and fog itself afterwards.
void ApplyFixedFunctionProgram(FixedFunctionProgramGLES& program, const BuiltinShaderParamValues& builtins,
                               UniformBufferSet* uniformBuffers);
