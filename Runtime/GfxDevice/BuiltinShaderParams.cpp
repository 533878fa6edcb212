/*
 * Maps built-in shader parameter names to indices and back, and fills some of the values those
 * indices address. The name arrays fix each index by position; Init copies them, with some alias
 * names, into sorted tables that the Find functions search, and a look-up builds the tables if
 * they are absent. InstallIntoPropertyNames passes look-ups on to the property-name table as
 * callbacks. SetupVertexLightParams writes one light into the device's value record, and
 * ChannelAssigns tracks which vertex channel feeds which input slot.
 */
#include "Runtime/GfxDevice/BuiltinShaderParams.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "Runtime/GfxDevice/FastPropertyName.h"

namespace {
// A name's position is its index into BuiltinShaderParamValues::vectors and must agree with the
// kShaderVec constants: light data comes in groups of eight, so light 2's attenuation is 24 + 2 =
// 26, and _Time sits at 63. A name inserted in the middle shifts all later ones, and the constants
// have to move with them.
const char* const kBuiltinVectorParamNames[] = {
    "morva_LightColor0",
    "morva_LightColor1",
    "morva_LightColor2",
    "morva_LightColor3",
    "morva_LightColor4",
    "morva_LightColor5",
    "morva_LightColor6",
    "morva_LightColor7",
    "morva_LightPosition0",
    "morva_LightPosition1",
    "morva_LightPosition2",
    "morva_LightPosition3",
    "morva_LightPosition4",
    "morva_LightPosition5",
    "morva_LightPosition6",
    "morva_LightPosition7",
    "morva_SpotDirection0",
    "morva_SpotDirection1",
    "morva_SpotDirection2",
    "morva_SpotDirection3",
    "morva_SpotDirection4",
    "morva_SpotDirection5",
    "morva_SpotDirection6",
    "morva_SpotDirection7",
    "morva_LightAtten0",
    "morva_LightAtten1",
    "morva_LightAtten2",
    "morva_LightAtten3",
    "morva_LightAtten4",
    "morva_LightAtten5",
    "morva_LightAtten6",
    "morva_LightAtten7",
    "glstate_lightmodel_ambient",
    "_WorldSpaceLightPos0",
    "_LightColor0",
    "_WorldSpaceCameraPos",
    "_ProjectionParams",
    "_ScreenParams",
    "_ZBufferParams",
    "_LightPositionRange",
    "morva_Ambient",
    "morva_LightmapFade",
    "_ShadowOffsets0",
    "_ShadowOffsets1",
    "_ShadowOffsets2",
    "_ShadowOffsets3",
    "_LightShadowData",
    "morva_LightShadowBias",
    "_LightSplitsNear",
    "_LightSplitsFar",
    "morva_ShadowSplitSpheres0",
    "morva_ShadowSplitSpheres1",
    "morva_ShadowSplitSpheres2",
    "morva_ShadowSplitSpheres3",
    "morva_ShadowSplitSqRadii",
    "morva_ShadowFadeCenterAndType",
    "morva_SHAr",
    "morva_SHAg",
    "morva_SHAb",
    "morva_SHBr",
    "morva_SHBg",
    "morva_SHBb",
    "morva_SHC",
    "_Time",
    "_SinTime",
    "_CosTime",
    "_PiTime",
    "morva_DeltaTime",
    "morva_4LightPosX0",
    "morva_4LightPosY0",
    "morva_4LightPosZ0",
    "morva_4LightAtten0",
    "morva_LightmapST",
    "morva_FogStart",
    "morva_FogEnd",
    "morva_FogDensity",
    "morva_FogColor",
    "morva_ColorSpaceGrey",
    "morva_NPOTScale",
    "morva_CameraWorldClipPlanes0",
    "morva_CameraWorldClipPlanes1",
    "morva_CameraWorldClipPlanes2",
    "morva_CameraWorldClipPlanes3",
    "morva_CameraWorldClipPlanes4",
    "morva_CameraWorldClipPlanes5",
    "white_TexelSize",
    "black_TexelSize",
    "red_TexelSize",
    "gray_TexelSize",
    "grey_TexelSize",
    "grayscaleRamp_TexelSize",
    "greyscaleRamp_TexelSize",
    "bump_TexelSize",
    "lightmap_TexelSize",
    "morva_Lightmap_TexelSize",
    "morva_LightmapInd_TexelSize",
    "morva_LightmapThird_TexelSize",
    "_LightTextureB0_TexelSize",
    "_GUIClipTexture_TexelSize",
    "_DitherMaskLOD_TexelSize",
    "morva_RandomRotation16_TexelSize",
    "_glesFFColor",
    "_glesTextureEnvColor0",
    "_glesTextureEnvColor1",
    "_glesTextureEnvColor2",
    "_glesTextureEnvColor3",
    "_glesTextureEnvColor4",
    "_glesTextureEnvColor5",
    "_glesTextureEnvColor6",
    "_glesTextureEnvColor7",
    "_glesFrontMaterial.emission",
    "_glesFrontMaterial.ambient",
    "_glesFrontMaterial.diffuse",
    "_glesFrontMaterial.specular",
    "_glesFrontMaterial.shininess",
    "_glesAlphaTestReference",
    "_glesFogColor",
    "_glesFogParams",
};
// Positions 5 to 8 hold the shadow matrices. Init writes these numbers out for its alias names, so
// moving the entries means changing them there too.
const char* const kBuiltinMatrixParamNames[] = {
    "morva_MatrixV",  "glstate_matrix_projection",
    "morva_MatrixVP", "_WorldToCamera",
    "_CameraToWorld", "_World2Shadow",
    "_World2Shadow1", "_World2Shadow2",
    "_World2Shadow3", "morva_LightmapMatrix",
    "_Projector",     "_ProjectorDistance",
    "_ProjectorClip", "_GUIClipTextureMatrix",
    "_LightMatrix0",
};
// These positions index BuiltinShaderParamIndices::mat, the record of where a program reads each
// matrix, not the matrices of the value record.
const char* const kBuiltinInstanceMatrixParamNames[] = {
    "glstate_matrix_mvp",
    "glstate_matrix_modelview0",
    "_Object2World",
    "_World2Object",
    "glstate_matrix_transpose_modelview0",
    "glstate_matrix_invtrans_modelview0",
    "glstate_matrix_texture0",
    "glstate_matrix_texture1",
    "glstate_matrix_texture2",
    "glstate_matrix_texture3",
    "glstate_matrix_texture4",
    "glstate_matrix_texture5",
    "glstate_matrix_texture6",
    "glstate_matrix_texture7",
    "_glesNormalMatrix",
};
// The two spellings of gray are separate parameters with slots of their own: 3 and 4, and 5 and 6
// for the ramps.
const char* const kBuiltinTexEnvParamNames[] = {
    "white",
    "black",
    "red",
    "gray",
    "grey",
    "grayscaleRamp",
    "greyscaleRamp",
    "bump",
    "lightmap",
    "morva_Lightmap",
    "morva_LightmapInd",
    "morva_LightmapThird",
    "_DitherMaskLOD",
    "morva_RandomRotation16",
};

// The name points at a string literal, so entries own nothing. Several entries may carry one
// index, which is how an alias reaches the same value.
struct BuiltinParamNameEntry {
    const char* name;
    int index;
};
typedef std::vector<BuiltinParamNameEntry> BuiltinParamNameTable;

struct BuiltinParamTables {
    BuiltinParamNameTable vectors, matrices, instanceMatrices, instanceVectors, texEnvs;
};
BuiltinParamTables* s_BuiltinParamTables = nullptr;

void FillBuiltinParamTable(BuiltinParamNameTable& table, const char* const* names, int count) {
    for (int i = 0; i < count; ++i) table.push_back({names[i], i});
}

// This must be the same strcmp order that FindInBuiltinParamTable searches by; under another order
// the halving would miss names that are present.
void SortBuiltinParamTable(BuiltinParamNameTable& table) {
    std::sort(table.begin(), table.end(), [](const BuiltinParamNameEntry& a, const BuiltinParamNameEntry& b) {
        return std::strcmp(a.name, b.name) < 0;
    });
}

// The tables are sorted by name once built, so a look-up halves its way to the first entry of that name (the one
// a walk from the start would stop at): the cameras and the forward passes look names up every frame, some per draw.
bool FindInBuiltinParamTable(const BuiltinParamNameTable& table, const char* name, int* outIndex) {
    auto found = std::lower_bound(
        table.begin(), table.end(), name,
        [](const BuiltinParamNameEntry& entry, const char* key) { return std::strcmp(entry.name, key) < 0; });
    // lower_bound stops at the first entry not less than the key, which can be the end or a
    // different name, so equality still has to be tested. On a miss the caller's index keeps its
    // old value.
    if (found == table.end() || std::strcmp(found->name, name) != 0) return false;
    if (outIndex != nullptr) *outIndex = found->index;
    return true;
}

// Builds on demand, so a look-up made before Init or after Cleanup still works. The reference is
// good until the next Cleanup.
const BuiltinParamTables& BuiltinTables() {
    if (s_BuiltinParamTables == nullptr) BuiltinShaderParams::Init();
    return *s_BuiltinParamTables;
}

// N comes from the array's own type, so the bound follows the list as names are added. For the
// vector names, 117 is the last valid index and 118 gives null.
template <size_t N>
const char* BuiltinParamNameAt(const char* const (&names)[N], int index) {
    return index >= 0 && size_t(index) < N ? names[index] : nullptr;
}

// The extra names: the fixed-function light names and the numbered shadow matrices.
const char* const kBuiltinLightDiffuseNames[4] = {"glstate_light0_diffuse", "glstate_light1_diffuse",
                                                  "glstate_light2_diffuse", "glstate_light3_diffuse"};
// The position in each of these arrays is the light number, which Init adds to the first index of
// the group. Lights 4 to 7 have no such aliases.
const char* const kBuiltinLightPositionNames[4] = {"glstate_light0_position", "glstate_light1_position",
                                                   "glstate_light2_position", "glstate_light3_position"};
const char* const kBuiltinLightAttenNames[4] = {"glstate_light0_attenuation", "glstate_light1_attenuation",
                                                "glstate_light2_attenuation", "glstate_light3_attenuation"};
const char* const kBuiltinLightSpotNames[4] = {"glstate_light0_spotDirection", "glstate_light1_spotDirection",
                                               "glstate_light2_spotDirection", "glstate_light3_spotDirection"};

// The standard wiring: channel -> vertex-input slot.
const int kStandardVertexComponent[kShaderChannelCount] = {1, 3, 2, 5, 6, 7};
}  // namespace

// The counts size the arrays of the value record and bound the copy loops in Init, so a list and
// its count that disagree stop the build here.
static_assert(sizeof(kBuiltinVectorParamNames) / sizeof(kBuiltinVectorParamNames[0]) == kBuiltinVectorParamCount);
static_assert(sizeof(kBuiltinMatrixParamNames) / sizeof(kBuiltinMatrixParamNames[0]) == kBuiltinMatrixParamCount);
static_assert(sizeof(kBuiltinTexEnvParamNames) / sizeof(kBuiltinTexEnvParamNames[0]) == kBuiltinTexEnvParamCount);

BuiltinShaderParamValues::BuiltinShaderParamValues() {
    std::memset(vectors, 0, sizeof(vectors));
    for (Matrix4x4f& matrix : matrices) matrix.SetZero();
    // An unset light gets position (1, 0, 0, 0): w = 0 is the form a directional light has, and
    // the length is not zero, so the vector can be normalized.
    for (int i = 0; i < 8; ++i) vectors[kShaderVecLightPosition0 + i][0] = 1.0f;
    std::memset(instanceScale, 0, sizeof(instanceScale));
}

namespace BuiltinShaderParams {

void Init() {
    // Repeated calls do nothing, so the property-name table and BuiltinTables can each call this,
    // whichever comes first.
    if (s_BuiltinParamTables != nullptr) return;
    BuiltinParamTables* tables = new BuiltinParamTables();
    FillBuiltinParamTable(tables->vectors, kBuiltinVectorParamNames, kBuiltinVectorParamCount);
    // For i = 2, glstate_light2_attenuation gets 24 + 2 = 26, the index of morva_LightAtten2, so
    // both names reach one value.
    for (int i = 0; i < 4; ++i) {
        tables->vectors.push_back({kBuiltinLightDiffuseNames[i], kShaderVecLightColor0 + i});
        tables->vectors.push_back({kBuiltinLightPositionNames[i], kShaderVecLightPosition0 + i});
        tables->vectors.push_back({kBuiltinLightAttenNames[i], kShaderVecLightAtten0 + i});
        tables->vectors.push_back({kBuiltinLightSpotNames[i], kShaderVecSpotDirection0 + i});
    }
    FillBuiltinParamTable(tables->matrices, kBuiltinMatrixParamNames, kBuiltinMatrixParamCount);
    // Index 5 is _World2Shadow, reached both by the plain name and by the form ending in 0.
    tables->matrices.push_back({"morva_World2Shadow", 5});
    tables->matrices.push_back({"morva_World2Shadow0", 5});
    tables->matrices.push_back({"morva_World2Shadow1", 6});
    tables->matrices.push_back({"morva_World2Shadow2", 7});
    tables->matrices.push_back({"morva_World2Shadow3", 8});
    FillBuiltinParamTable(tables->instanceMatrices, kBuiltinInstanceMatrixParamNames, kBuiltinInstanceMatrixParamCount);
    tables->instanceVectors.push_back({"morva_Scale", 0});
    FillBuiltinParamTable(tables->texEnvs, kBuiltinTexEnvParamNames, kBuiltinTexEnvParamCount);
    // Sorting has to wait until the aliases are in, because they are appended at the end and the
    // search needs the whole table in order.
    for (BuiltinParamNameTable* table :
         {&tables->vectors, &tables->matrices, &tables->instanceMatrices, &tables->instanceVectors, &tables->texEnvs})
        SortBuiltinParamTable(*table);
    s_BuiltinParamTables = tables;
}

// Deleting null is harmless, so this may run twice or without Init. Tables built again later give
// the same indices, as these come from the fixed arrays.
void Cleanup() {
    delete s_BuiltinParamTables;
    s_BuiltinParamTables = nullptr;
}

bool FindVector(const char* name, int* outIndex) {
    return FindInBuiltinParamTable(BuiltinTables().vectors, name, outIndex);
}
bool FindMatrix(const char* name, int* outIndex) {
    return FindInBuiltinParamTable(BuiltinTables().matrices, name, outIndex);
}
bool FindTexEnv(const char* name, int* outIndex) {
    return FindInBuiltinParamTable(BuiltinTables().texEnvs, name, outIndex);
}

// Stores callbacks only; the tables are built when the first property name is created. Call it
// before then, since a built-in name interned earlier would keep an ordinary ID.
void InstallIntoPropertyNames() {
    BuiltinShaderParamNameTables tables;
    tables.build = &Init;
    tables.release = &Cleanup;
    tables.findVector = [](const char* name, int* index) { return FindVector(name, index); };
    tables.findMatrix = [](const char* name, int* index) { return FindMatrix(name, index); };
    tables.findTexEnv = [](const char* name, int* index) { return FindTexEnv(name, index); };
    tables.vectorName = &GetBuiltinVectorName;
    tables.matrixName = &GetBuiltinMatrixName;
    tables.texEnvName = &GetBuiltinTexEnvName;
    SetBuiltinShaderParamNameTables(tables);
}

}  // namespace BuiltinShaderParams

// The instance tables are not among those handed to the property-name table, so _Object2World, for
// one, gets an ordinary property ID.
bool FindInstanceMatrix(const char* name, int* outIndex) {
    return FindInBuiltinParamTable(BuiltinTables().instanceMatrices, name, outIndex);
}
bool FindInstanceVector(const char* name, int* outIndex) {
    return FindInBuiltinParamTable(BuiltinTables().instanceVectors, name, outIndex);
}

const char* GetBuiltinVectorName(int index) { return BuiltinParamNameAt(kBuiltinVectorParamNames, index); }
const char* GetBuiltinMatrixName(int index) { return BuiltinParamNameAt(kBuiltinMatrixParamNames, index); }
const char* GetBuiltinInstanceMatrixName(int index) {
    return BuiltinParamNameAt(kBuiltinInstanceMatrixParamNames, index);
}
const char* GetBuiltinTexEnvName(int index) { return BuiltinParamNameAt(kBuiltinTexEnvParamNames, index); }

// Returns false and leaves indices untouched when the name is no instance matrix, so a caller can
// go on to try it as something else. Sizes are narrowed to 16 bits.
bool SetInstanceMatrixIndex(BuiltinShaderParamIndices& indices, const char* name, int gpuIndex, int rows, int cols,
                            int cbID) {
    int index = -1;
    if (!FindInstanceMatrix(name, &index)) return false;
    BuiltinShaderParamIndices::MatrixParamData& entry = indices.mat[index];
    entry.gpuIndex = gpuIndex;
    entry.rows = uint16_t(rows);
    entry.cols = uint16_t(cols);
    entry.cbID = cbID;
    return true;
}

bool SetInstanceVectorIndex(BuiltinShaderParamIndices& indices, const char* name, int gpuIndex, int dim, int cbID) {
    int index = -1;
    if (!FindInstanceVector(name, &index)) return false;
    BuiltinShaderParamIndices::VectorParamData& entry = indices.vec[index];
    entry.gpuIndex = gpuIndex;
    entry.dim = uint16_t(dim);
    entry.cbID = cbID;
    return true;
}

// light must be 0 to 7: light 8 would put its colour into morva_LightPosition0. The view matrix
// must already be in the value record, because positions and directions are stored in view space
// and do not follow a later change of view.
void SetupVertexLightParams(GfxDevice& device, int light, const VertexLightData& data) {
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    const Matrix4x4f& view = values.GetMatrixParam(kShaderMatView);
    // Applies the upper 3x3 part of the view matrix alone, as directions need; a position adds the
    // translation from column 3 itself.
    auto row = [&](int r, const float* p) {
        return view.Get(r, 0) * p[0] + view.Get(r, 1) * p[1] + view.Get(r, 2) * p[2];
    };
    const float* p = data.position;
    values.SetVectorParam(kShaderVecLightColor0 + light, data.color[0], data.color[1], data.color[2], data.color[3]);
    // The vector is turned to point against the given direction, and w = 0 tells it from a real
    // position, which has w = 1.
    if (data.type == kLightTypeDirectional)
        values.SetVectorParam(kShaderVecLightPosition0 + light, -row(0, p), -row(1, p), -row(2, p), 0.0f);
    else
        values.SetVectorParam(kShaderVecLightPosition0 + light, row(0, p) + view.Get(0, 3), row(1, p) + view.Get(1, 3),
                              row(2, p) + view.Get(2, 3), 1.0f);
    float rangeSquared = data.range * data.range;
    if (data.spotAngle > 0.0f) {
        const float* d = data.spotDirection;
        values.SetVectorParam(kShaderVecSpotDirection0 + light, -row(0, d), -row(1, d), -row(2, d), 0.0f);
        // spotAngle spans the full cone. For 60 degrees, c1 = cos 15° = 0.966 and c2 = cos 30° =
        // 0.866, so inverse is about 10: (cosine - c2) * inverse runs from 0 at the cone's edge to
        // 1 halfway in.
        float angle = data.spotAngle / 360.0f * 2.0f * 3.14159265358979f;
        float c1 = std::cos(angle * 0.25f), c2 = std::cos(angle * 0.5f);
        // At a very small angle both cosines round to the same float, and 1 stands in for a
        // division by zero.
        float inverse = c1 != c2 ? 1.0f / (c1 - c2) : 1.0f;
        values.SetVectorParam(kShaderVecLightAtten0 + light, c2, inverse, data.quadAtten, rangeSquared);
    } else {
        // With no cone, the cutoff is -1, the lowest cosine there is, so no direction falls
        // outside it.
        values.SetVectorParam(kShaderVecSpotDirection0 + light, 0.0f, 0.0f, 1.0f, 0.0f);
        values.SetVectorParam(kShaderVecLightAtten0 + light, -1.0f, 1.0f, data.quadAtten, rangeSquared);
    }
}

// Ignores ASCII case: "texcoord1" gives 4. An unknown name gives -1; null is not allowed.
int GetShaderChannelFromName(const char* name) {
    static const char* const kChannelNames[kShaderChannelCount] = {"VERTEX",   "NORMAL",    "COLOR",
                                                                   "TEXCOORD", "TEXCOORD1", "TANGENT"};
    char upper[32];
    size_t length = std::strlen(name);
    // The buffer takes 31 characters and the terminator, more than any channel name has, so a
    // longer name cannot match. The loop below runs to length inclusive to copy the terminator.
    if (length >= sizeof(upper)) return -1;
    for (size_t i = 0; i <= length; ++i) upper[i] = name[i] >= 'a' && name[i] <= 'z' ? char(name[i] - 32) : name[i];
    for (int i = 0; i < kShaderChannelCount; ++i)
        if (std::strcmp(upper, kChannelNames[i]) == 0) return i;
    return -1;
}

// The -1 for a channel out of range equals no valid slot, so ChannelAssigns counts such a binding
// as not directly wired.
int GetStandardVertexComponent(int channel) {
    return channel >= 0 && channel < kShaderChannelCount ? kStandardVertexComponent[channel] : -1;
}

ChannelAssigns::ChannelAssigns() : m_TargetMap(0), m_SourceMap(0), m_DirectlyWired(true) {
    // Filling the bytes with -1 makes each int8_t read -1, meaning no source.
    std::memset(m_Channels, -1, sizeof(m_Channels));
}

void ChannelAssigns::Bind(int channel, int slot) {
    if (slot < 0 || slot >= kVertexCompCount) return;
    // Slot 0 notes the channel as a source but sets no target. No channel has 0 as its standard
    // slot, so such a binding also clears m_DirectlyWired.
    if (slot != 0) {
        m_Channels[slot] = int8_t(channel);
        m_TargetMap |= 1u << slot;
    }
    if (channel >= 0 && channel < 32) m_SourceMap |= 1u << channel;
    // The flag can only fall here: channel 2 on slot 2 keeps it, channel 0 on slot 5 clears it
    // because its standard slot is 1. Raising it again takes RecalculateIsDirectlyWired.
    if (m_DirectlyWired) m_DirectlyWired = GetStandardVertexComponent(channel) == slot;
}

void ChannelAssigns::Unbind(int slot) {
    if (slot < 0 || slot >= kVertexCompCount) return;
    m_TargetMap &= ~(1u << slot);
    m_Channels[slot] = -1;
    // The binding just removed may have been the one that departed from the standard wiring, so
    // the remaining slots are checked afresh.
    RecalculateIsDirectlyWired();
}

void ChannelAssigns::RecalculateIsDirectlyWired() {
    m_DirectlyWired = true;
    for (int slot = 0; slot < kVertexCompCount; ++slot) {
        if (m_Channels[slot] == -1) continue;
        if (GetStandardVertexComponent(m_Channels[slot]) != slot) {
            m_DirectlyWired = false;
            return;
        }
    }
}

// Compares the masks and slots; m_DirectlyWired takes no part.
bool ChannelAssigns::operator==(const ChannelAssigns& other) const {
    return m_TargetMap == other.m_TargetMap && m_SourceMap == other.m_SourceMap &&
           std::memcmp(m_Channels, other.m_Channels, sizeof(m_Channels)) == 0;
}
