#pragma once
// The built-in shader parameters: five name tables whose names and indices are the contract between
// shader texts, property IDs and the device; the value record the device holds; where a program reads
// its instance parameters; the light routine; and ChannelAssigns, vertex channels -> vertex inputs.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/runtime/TexEnv.h"

enum {
    kShaderVecLightColor0 = 0,
    kShaderVecLightPosition0 = 8,
    kShaderVecSpotDirection0 = 16,
    kShaderVecLightAtten0 = 24,
    kShaderVecLightModelAmbient = 32,
    kShaderVecProjectionParams = 36,
    kShaderVecScreenParams = 37,
    kShaderVecTime = 63,
    kShaderVecFFColor = 101,
    kShaderVecFFTextureEnvColor0 = 102,
    kBuiltinVectorParamCount = 118,
};
enum { kShaderMatView = 0, kShaderMatProj = 1, kShaderMatViewProj = 2, kBuiltinMatrixParamCount = 15 };
enum { kShaderInstanceMatMVP = 0, kBuiltinInstanceMatrixParamCount = 15 };
enum { kShaderInstanceVecScale = 0, kBuiltinInstanceVectorParamCount = 1 };
enum { kBuiltinTexEnvParamCount = 14 };

struct BuiltinShaderParamValues {
    BuiltinShaderParamValues();
    float vectors[kBuiltinVectorParamCount][4];
    Matrix4x4f matrices[kBuiltinMatrixParamCount];
    Tintora::TexEnv texEnvs[kBuiltinTexEnvParamCount];
    float instanceScale[4];

    float* GetVectorParam(int index) { return vectors[index]; }
    const float* GetVectorParam(int index) const { return vectors[index]; }
    void SetVectorParam(int index, float x, float y, float z, float w) {
        vectors[index][0] = x;
        vectors[index][1] = y;
        vectors[index][2] = z;
        vectors[index][3] = w;
    }
    Matrix4x4f& GetMatrixParam(int index) { return matrices[index]; }
    const Matrix4x4f& GetMatrixParam(int index) const { return matrices[index]; }
    Tintora::TexEnv& GetTexEnvParam(int index) { return texEnvs[index]; }
    const Tintora::TexEnv& GetTexEnvParam(int index) const { return texEnvs[index]; }
};

namespace BuiltinShaderParams {
// Builds the tables (with the extra names); the property-name table calls it when it is created.
void Init();
void Cleanup();
bool FindVector(const char* name, int* outIndex = nullptr);
bool FindMatrix(const char* name, int* outIndex = nullptr);
bool FindTexEnv(const char* name, int* outIndex = nullptr);
// Hands the tables to the property-name table so built-in names get their flagged IDs.
void InstallIntoPropertyNames();
}  // namespace BuiltinShaderParams

bool FindInstanceMatrix(const char* name, int* outIndex = nullptr);
bool FindInstanceVector(const char* name, int* outIndex = nullptr);
// The name at that index of a table's own list (extra names are never returned); null outside it.
const char* GetBuiltinVectorName(int index);
const char* GetBuiltinMatrixName(int index);
const char* GetBuiltinInstanceMatrixName(int index);
const char* GetBuiltinTexEnvName(int index);

bool SetInstanceMatrixIndex(BuiltinShaderParamIndices& indices, const char* name, int gpuIndex, int rows, int cols,
                            int cbID);
bool SetInstanceVectorIndex(BuiltinShaderParamIndices& indices, const char* name, int gpuIndex, int dim, int cbID);

struct VertexLightData {
    float position[3];  // direction for directional lights
    float spotDirection[3];
    float color[4];
    float range;
    float quadAtten;
    float spotAngle;  // degrees; 0 or less: not a spot light
    int type;         // 1 directional
};
enum { kLightTypeDirectional = 1 };
// Fills the four light vectors of that index from the light and the current view matrix.
void SetupVertexLightParams(GfxDevice& device, int light, const VertexLightData& data);

// Vertex channels (sources) and vertex-input slots (targets).
enum ShaderChannel {
    kShaderChannelNone = -1,
    kShaderChannelVertex = 0,
    kShaderChannelNormal = 1,
    kShaderChannelColor = 2,
    kShaderChannelTexCoord0 = 3,
    kShaderChannelTexCoord1 = 4,
    kShaderChannelTangent = 5,
    kShaderChannelCount = 6,
};
enum VertexComponent {
    kVertexCompNone = 0,
    kVertexCompVertex = 1,
    kVertexCompColor = 2,
    kVertexCompNormal = 3,
    kVertexCompTexCoord = 4,
    kVertexCompTexCoord0 = 5,
    kVertexCompCount = 29
};
int GetShaderChannelFromName(const char* name);
// The slot the standard wiring gives each channel.
int GetStandardVertexComponent(int channel);

namespace Tintora {
struct ParserChannels;
}

class ChannelAssigns {
  public:
    ChannelAssigns();
    // The parsed bindings of a pass or sub-program: slots and both masks as written (shader build).
    void CopyFrom(const Tintora::ParserChannels& parsed);
    void Bind(int channel, int slot);
    void Unbind(int slot);
    void RecalculateIsDirectlyWired();
    uint32_t GetTargetMap() const { return m_TargetMap; }
    uint32_t GetSourceMap() const { return m_SourceMap; }
    int GetSourceForTarget(int slot) const { return m_Channels[slot]; }
    bool IsDirectlyWired() const { return m_DirectlyWired; }
    bool operator==(const ChannelAssigns& other) const;

  private:
    uint32_t m_TargetMap;
    uint32_t m_SourceMap;
    int8_t m_Channels[kVertexCompCount];
    bool m_DirectlyWired;
};
