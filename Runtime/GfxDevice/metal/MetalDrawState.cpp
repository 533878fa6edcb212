// Draw-time state of the Metal device: program binding, matrices, fog records, and the pipeline and
// depth-stencil states found (or built once) in caches keyed by everything they depend on.

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GfxDeviceStates.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalFixedFunction.h"
#include "Runtime/GfxDevice/metal/MetalShell.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderProgram.h"
#include "Runtime/Shaders/runtime/TextureBinding.h"
#include "Runtime/Textures/HalfFloat.h"
#include "platform/metal/Metal.h"

namespace {
// _glesFrontMaterial (emission, ambient, diffuse, specular, shininess), _glesAlphaTestReference,
// _glesFogColor and _glesFogParams of the built-in vector table.
constexpr int kMetalFrontMaterialVector = 110, kMetalAlphaTestReferenceVector = 115;
constexpr int kMetalFogColorVector = 116, kMetalFogParamsVector = 117;

// Indexed by the engine's compare code; 0 and 8 both mean that the test passes.
// BuildMetalStencilDescriptor and GetMetalDepthStencilState read it through MetalCompare, which
// also maps codes outside the table to Always.
const mtl::CompareFunction kMetalCompareFunctions[9] = {
    mtl::CompareFunctionAlways,   mtl::CompareFunctionNever,        mtl::CompareFunctionLess,
    mtl::CompareFunctionEqual,    mtl::CompareFunctionLessEqual,    mtl::CompareFunctionGreater,
    mtl::CompareFunctionNotEqual, mtl::CompareFunctionGreaterEqual, mtl::CompareFunctionAlways};
// The order defines the engine's blend codes: 0 is zero and 1 is one, which is why
// IsMetalOpaqueBlend looks for source 1 and destination 0. Changing the order would break that
// test as well.
const mtl::BlendFactor kMetalBlendFactors[11] = {mtl::BlendFactorZero,
                                                 mtl::BlendFactorOne,
                                                 mtl::BlendFactorDestinationColor,
                                                 mtl::BlendFactorSourceColor,
                                                 mtl::BlendFactorOneMinusDestinationColor,
                                                 mtl::BlendFactorSourceAlpha,
                                                 mtl::BlendFactorOneMinusSourceColor,
                                                 mtl::BlendFactorDestinationAlpha,
                                                 mtl::BlendFactorOneMinusDestinationAlpha,
                                                 mtl::BlendFactorSourceAlphaSaturated,
                                                 mtl::BlendFactorOneMinusSourceAlpha};

mtl::CompareFunction MetalCompare(int code) {
    return code >= 0 && code <= 8 ? kMetalCompareFunctions[code] : mtl::CompareFunctionAlways;
}
mtl::BlendFactor MetalBlendFactor(int code) {
    return code >= 0 && code <= 10 ? kMetalBlendFactors[code] : mtl::BlendFactorOne;
}
// The code is cast directly, so codes 0 to 4 have to keep the numeric order of Metal's enum: add,
// subtract, reverse subtract, min, max. Other codes become add.
mtl::BlendOperation MetalBlendOperation(int code) {
    return code >= 0 && code <= 4 ? mtl::BlendOperation(code) : mtl::BlendOperationAdd;
}
// Also a direct cast, relying on codes 0 to 7 matching Metal's stencil operations, from keep at 0
// to decrement with wrap at 7. Anything else keeps the stored value.
mtl::StencilOperation MetalStencilOperation(int code) {
    return code >= 0 && code <= 7 ? mtl::StencilOperation(code) : mtl::StencilOperationKeep;
}
mtl::CullMode MetalCullMode(int code) { return code >= 0 && code <= 2 ? mtl::CullMode(code) : mtl::CullModeNone; }

void BuildMetalStencilDescriptor(mtl::StencilDescriptor* descriptor, const GfxStencilState& state, bool front) {
    if (descriptor == nullptr) return;
    descriptor->stencilCompareFunction = MetalCompare(front ? state.stencilFuncFront : state.stencilFuncBack);
    descriptor->stencilFailureOperation =
        MetalStencilOperation(front ? state.stencilFailOpFront : state.stencilFailOpBack);
    descriptor->depthFailureOperation =
        MetalStencilOperation(front ? state.stencilZFailOpFront : state.stencilZFailOpBack);
    descriptor->depthStencilPassOperation =
        MetalStencilOperation(front ? state.stencilPassOpFront : state.stencilPassOpBack);
    // The read and write masks are shared by both faces; the compare function and the three
    // operations are chosen per face.
    descriptor->readMask = state.readMask;
    descriptor->writeMask = state.writeMask;
}

// The identity blend writes every channel: Metal needs no blending for it.
bool IsMetalOpaqueBlend(const GfxBlendState& b) {
    // The write mask belongs to the test because GetMetalPipelineState sets it just on the blended
    // path. Factors of one and zero with a mask of 7 therefore still go through that path;
    // otherwise alpha would be written.
    return b.srcBlend == 1 && b.dstBlend == 0 && b.srcBlendAlpha == 1 && b.dstBlendAlpha == 0 && b.blendOp == 0 &&
           b.blendOpAlpha == 0 && b.renderTargetWriteMask == 15;
}

void CopyMetalMatrix(float* to, const float* from) { std::memcpy(to, from, 16 * sizeof(float)); }
}  // namespace

// Keys compare bytewise up to their last field: the tail padding is not carried along when a key is
// copied into the cache.
bool GfxDeviceMetal::KeyLess::operator()(const MetalPipelineKey& a, const MetalPipelineKey& b) const {
    // This needs hasStencil to stay the last field and one byte wide; a field added behind it
    // would not be compared. Padding between fields is compared, so keys are zeroed with memset
    // before they are filled.
    return std::memcmp(&a, &b, offsetof(MetalPipelineKey, hasStencil) + 1) < 0;
}
bool GfxDeviceMetal::KeyLess::operator()(const MetalDepthStencilKey& a, const MetalDepthStencilKey& b) const {
    // The same rule holds here for invertProjection. State pointers compare by address, so two
    // depth states with equal contents but different addresses get separate cache entries.
    return std::memcmp(&a, &b, offsetof(MetalDepthStencilKey, invertProjection) + 1) < 0;
}

// --- Programs ------------------------------------------------------------------------------------
void GfxDeviceMetal::SetShadersThreadable(const ChannelAssigns* channels, GpuProgram* const* programs,
                                          const GpuProgramParameters* const* params,
                                          const uint8_t* const* paramsBuffer) {
    // Selects the programs for the next draws and gives each stage its room in the constant ring.
    // Null channels, programs or parameters are accepted and leave default channels or empty
    // stages, for which ApplyMetalDrawState later substitutes the fixed-function pair.
    m_Channels = channels != nullptr ? *channels : ChannelAssigns();
    m_FixedFunctionDraw = false;
    EnsureMetalRenderPass();
    m_ConstantRing.CloseBlock();
    for (int stage = 0; stage < 2; ++stage) {
        // The cast yields null for a program that is not a Metal one, which then counts as an
        // empty stage.
        m_Programs[stage] = programs != nullptr ? dynamic_cast<GpuProgramMetal*>(programs[stage]) : nullptr;
        m_ProgramParams[stage] = params != nullptr ? params[stage] : nullptr;
        // Room is reserved for the first constant buffer alone, in the slot given by the program's
        // kind. ApplyMaterialProperties keeps to the same limit.
        if (m_Programs[stage] != nullptr && m_ProgramParams[stage] != nullptr &&
            !m_ProgramParams[stage]->GetConstantBuffers().empty())
            m_ConstantRing.AddStage(m_Programs[stage]->GetKind(), m_ProgramParams[stage]->GetConstantBuffers()[0].size);
    }
    // Comes before the programs are applied, because it may switch to another buffer and so change
    // the address that GetStageData returns.
    m_ConstantRing.FinishLayout();
    for (int stage = 0; stage < 2; ++stage)
        if (m_Programs[stage] != nullptr && m_ProgramParams[stage] != nullptr)
            m_Programs[stage]->ApplyGpuProgram(*m_ProgramParams[stage],
                                               paramsBuffer != nullptr ? paramsBuffer[stage] : nullptr);
}

bool GfxDeviceMetal::IsShaderActive(int shaderType) {
    return shaderType >= 0 && shaderType < 2 && m_Programs[shaderType] != nullptr;
}

void GfxDeviceMetal::DestroySubProgram(SubProgram* subprogram) { delete subprogram; }

// --- Texture combiners ----------------------------------------------------------------------------
TextureCombinersHandle* GfxDeviceMetal::CreateTextureCombiners(int count, const Tintora::TextureBinding* texEnvs,
                                                               const Tintora::PropertySheet* props) {
    auto* combiners = new TextureCombinersMetal{std::max(0, count), texEnvs, 0u};
    // With a sheet, each unit's texgen comes from its texture property (15 when it has none); without
    // one every override stays 0, so no unit generates coordinates.
    if (props != nullptr)
        for (int unit = 0; unit < combiners->count && unit < 8; ++unit) {
            int dimension = -1, texGen = -1;
            Tintora::PropertySheet::GetTexEnvDimensionAndTexGen(props, texEnvs[unit].textureName, &dimension, &texGen);
            // Each unit takes four bits: texgen 3 on unit 2 is stored as 3 << 8 = 0x300. A texgen
            // left at -1 masks to 15, which SetTextureCombiners reads as no override.
            combiners->texGenOverrides |= (uint32_t(texGen) & 15u) << (4 * unit);
        }
    return reinterpret_cast<TextureCombinersHandle*>(combiners);
}

void GfxDeviceMetal::DeleteTextureCombiners(TextureCombinersHandle*& combiners) {
    // The handle is taken by reference and nulled, so the caller's variable does not keep a
    // dangling pointer.
    delete reinterpret_cast<TextureCombinersMetal*>(combiners);
    combiners = nullptr;
}

void GfxDeviceMetal::SetTextureCombiners(TextureCombinersHandle* handle, const Tintora::PropertySheet* props) {
    if (handle == nullptr) return;
    const TextureCombinersMetal& combiners = *reinterpret_cast<const TextureCombinersMetal*>(handle);
    // envData and colors have room for eight units, so a larger count is cut here.
    const int units = std::min(combiners.count, 8);
    Tintora::TexEnvData envData[8];
    float colors[8 * 4];
    for (int unit = 0; unit < units; ++unit) {
        const Tintora::TextureBinding& stage = combiners.stages[unit];
        PrepareTextureStageEnvData(stage, props, envData[unit]);
        uint32_t override = (combiners.texGenOverrides >> (4 * unit)) & 15u;
        // Bits 4 to 7 of the flags hold the texgen mode. Flags 0x52 with override 3 become 0x32:
        // the low digit, which SetTextureCombinersThreadable reads as the dimension, stays 2.
        if (override != 15u) envData[unit].flags = uint16_t((envData[unit].flags & ~0xF0u) | (override << 4));
        PrepareTextureStageConstantColor(stage, props, &colors[4 * unit]);
    }
    SetTextureCombinersThreadable(handle, envData, colors);
}

void GfxDeviceMetal::SetTextureCombinersThreadable(TextureCombinersHandle* handle,
                                                   const Tintora::TexEnvData* texEnvData, const float* texColors) {
    if (handle == nullptr) return;
    const TextureCombinersMetal& combiners = *reinterpret_cast<const TextureCombinersMetal*>(handle);
    // The units hold eight stages, and the caller prepared no more than that.
    const int active = std::clamp(std::min(combiners.count, GetGraphicsCaps().maxTexUnits), 0, 8);
    m_ActiveTextureUnits = active;
    for (int unit = 0; unit < active; ++unit) {
        ApplyTexEnvData(unit, unit, texEnvData[unit]);
        MetalTextureUnit& state = m_TextureUnits[unit];
        std::memcpy(state.constantColor, &texColors[4 * unit], sizeof(state.constantColor));
        state.colorCombiner = combiners.stages[unit].colorCombiner;
        state.alphaCombiner = combiners.stages[unit].alphaCombiner;
        state.dimension = uint8_t(texEnvData[unit].flags & 0xF);
    }
    if (active < 8) {
        // Clears texgen bits that units past the active ones kept from earlier use: with 3 active
        // units the mask is 7, so bits 3 to 7 go. With 8 active there is nothing to clear.
        const uint32_t activeMask = (1u << active) - 1u;
        m_TexGenPositionMask &= activeMask;
        m_TexGenNormalMask &= activeMask;
    }
}

// --- Fixed-function lighting, material and colour -------------------------------------------------
void GfxDeviceMetal::SetFFLighting(bool on, bool separateSpecular, int colorMaterial) {
    m_FFLighting = on;
    m_FFSeparateSpecular = separateSpecular;
    m_FFColorMaterial = colorMaterial;
}

void GfxDeviceMetal::SetMaterial(const float* ambient, const float* diffuse, const float* specular,
                                 const float* emissive, float shininess) {
    std::memcpy(m_Material.ambient, ambient, 16);
    std::memcpy(m_Material.diffuse, diffuse, 16);
    std::memcpy(m_Material.specular, specular, 16);
    std::memcpy(m_Material.emissive, emissive, 16);
    // Diffuse is the one colour that keeps the caller's alpha; the other three are forced to 1.
    m_Material.ambient[3] = m_Material.specular[3] = m_Material.emissive[3] = 1.0f;
    // Maps the 0 to 1 range to an exponent of 0 to 128, so 0.5 becomes 64. Input outside the range
    // is clamped first.
    m_Material.shininess = std::clamp(shininess, 0.0f, 1.0f) * 128.0f;
}

void GfxDeviceMetal::SetColor(const float* color) {
    std::memcpy(GetBuiltinParamValues().vectors[kShaderVecFFColor], color, 16);
}

void GfxDeviceMetal::SetAmbient(const float* ambient) {
    std::memcpy(GetBuiltinParamValues().vectors[kShaderVecLightModelAmbient], ambient, 16);
}

void GfxDeviceMetal::DisableLights(int startLight) {
    const int maximum = std::clamp(GetGraphicsCaps().maxLights, 0, 8);
    // Lights below startLight stay on and their number becomes m_LightCount. With startLight 2 and
    // a maximum of 8, lights 2 to 7 are set to black so that a shader reading them adds nothing
    // from old values.
    m_LightCount = std::clamp(startLight, 0, maximum);
    BuiltinShaderParamValues& builtins = GetBuiltinParamValues();
    for (int light = m_LightCount; light < maximum; ++light) {
        const float black[4] = {0, 0, 0, 0}, position[4] = {0, 0, 1, 0};
        std::memcpy(builtins.vectors[kShaderVecLightColor0 + light], black, 16);
        std::memcpy(builtins.vectors[kShaderVecLightPosition0 + light], position, 16);
    }
}

void GfxDeviceMetal::SetLight(int light, const VertexLightData& data) {
    // An index past the limit is ignored. Setting a light does not change m_LightCount, which
    // DisableLights determines.
    if (light < 0 || light >= std::min(GetGraphicsCaps().maxLights, 8)) return;
    m_LightTypes[light] = data.type;
    SetupVertexLightParams(*this, light, data);
}

// --- Fog -----------------------------------------------------------------------------------------
void GfxDeviceMetal::EnableFog(const GfxFogParams& fog) {
    m_Fog = fog;
    float scale = 0.0f, offset = 0.0f;
    // Linear fog becomes distance * scale + offset. With start 10 and end 110, scale is -0.01 and
    // offset 1.1, giving 1 at distance 10 and 0 at 110. A range of almost zero leaves both at 0
    // and avoids the division.
    if (fog.fogMode == 1 && std::fabs(fog.end - fog.start) > 0.0001f) {
        scale = -1.0f / (fog.end - fog.start);
        offset = fog.end / (fog.end - fog.start);
    }
    const float constants[8] = {fog.density * 1.2011224f,
                                fog.density * 1.442695f,
                                scale,
                                offset,
                                fog.color[0],
                                fog.color[1],
                                fog.color[2],
                                fog.color[3]};
    BuiltinShaderParamValues& builtins = GetBuiltinParamValues();
    std::memcpy(builtins.vectors[kMetalFogParamsVector], constants, 4 * sizeof(float));
    std::memcpy(builtins.vectors[kMetalFogColorVector], fog.color, 4 * sizeof(float));
    // Unchanged constants keep the current record. The built-in vectors above are written before
    // this test, so they are refreshed on each call.
    if (std::memcmp(constants, m_LastFogConstants, sizeof(constants)) == 0) return;
    std::memcpy(m_LastFogConstants, constants, sizeof(constants));
    // A change takes a new 32-byte record, because draws already encoded refer to the old offset.
    // The 32768 bytes hold 1024 records, after which the offset returns to 0.
    m_FogOffset += 32;
    if (m_FogOffset >= 32768) m_FogOffset = 0;
    uint8_t* record = MetalBufferPointer(m_FogConstantBuffer, m_FogOffset);
    if (record == nullptr) return;
    std::memcpy(record, constants, 4 * sizeof(float));
    // The colour is stored as four half floats at byte 16 of the record, the address that
    // ApplyMetalDrawState binds for the fragment stage. The four full floats before it are bound
    // for the vertex stage.
    for (int i = 0; i < 4; ++i) {
        uint16_t half = FloatToHalf(fog.color[i]);
        std::memcpy(record + 16 + 2 * i, &half, 2);
    }
}

void GfxDeviceMetal::DisableFog() {
    // Mode 0 makes ApplyMetalDrawState choose the variant without fog and skip the fog buffers.
    // The last constants are kept, so enabling the same fog again reuses its record.
    m_Fog.fogMode = 0;
    m_Fog.density = 0.0f;
}

// --- Matrices ------------------------------------------------------------------------------------
void GfxDeviceMetal::SetWorldMatrix(const float* matrix) {
    CopyMetalMatrix(m_World, matrix);
    m_MatrixDirty |= 1;
}
void GfxDeviceMetal::SetViewMatrix(const float* matrix) {
    CopyMetalMatrix(m_View, matrix);
    // Setting the view resets the world matrix to identity, so the world matrix has to be set
    // after it. Both dirty bits are raised for that reason.
    CopyMetalMatrix(m_World, Matrix4x4f().GetPtr());
    m_MatrixDirty |= 3;
}
void GfxDeviceMetal::SetProjectionMatrix(const float* matrix) {
    // The caller's matrix is kept as given, and a second copy is converted for the device.
    // BeforeDrawCall uses the converted one. The conversion takes the invert flag as it stands at
    // this call.
    CopyMetalMatrix(m_Projection, matrix);
    Matrix4x4f device;
    CopyMetalMatrix(device.GetPtr(), matrix);
    CalculateDeviceProjectionMatrix(device, false, m_InvertProjectionMatrix);
    CopyMetalMatrix(m_DeviceProjection, device.GetPtr());
}
void GfxDeviceMetal::GetMatrix(float* outMatrix) {
    Matrix4x4f view, world, result;
    CopyMetalMatrix(view.GetPtr(), m_View);
    CopyMetalMatrix(world.GetPtr(), m_World);
    // The product is view times world, the same model-view order that BeforeDrawCall uses.
    MultiplyMatrices4x4(view, world, result);
    CopyMetalMatrix(outMatrix, result.GetPtr());
}

Matrix4x4f GfxDeviceMetal::TextureMatrixForUnit(int unit, const Matrix4x4f& world, const Matrix4x4f& modelView) const {
    Matrix4x4f result;
    // A default-constructed matrix serves as identity here, as it does in SetTextureTransform, so
    // an inactive unit gets identity whatever its old state says.
    if (unit >= m_ActiveTextureUnits) return result;
    const MetalTextureUnit& t = m_TextureUnits[unit];
    Matrix4x4f texture;
    CopyMetalMatrix(texture.GetPtr(), t.matrix);
    switch (t.texGen) {
        case 3:  // eye linear
            MultiplyMatrices4x4(texture, modelView, result);
            break;
        case 4:
        case 5: {  // cube reflection and normal: the rotation part of the model-view, unscaled
            result = modelView;
            const float* w = world.GetPtr();
            // The scale is measured on the first column of the world matrix, which stands for all
            // three axes under uniform scaling. A world scale of 2 gives a factor of 0.5, which
            // cancels it in the model-view. A zero column uses 1 to avoid dividing by zero.
            float length = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
            float scale = length > 0.0f ? 1.0f / length : 1.0f;
            float* m = result.GetPtr();
            for (int i = 0; i < 12; ++i) m[i] *= scale;
            // Directions must not move with the object, so the translation is removed.
            m[12] = m[13] = m[14] = 0.0f;
            break;
        }
        case 0:
        case 1:
        case 2:
            if (!t.identity) result = texture;
            break;
        default:
            ReportLogFormat(kLogModeError, "Unknown TexGen mode %d", t.texGen);
            break;
    }
    return result;
}

void GfxDeviceMetal::SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float* matrix) {
    if (unit < 0 || unit >= 8) return;
    MetalTextureUnit& t = m_TextureUnits[unit];
    t.texGen = texGen;
    // Modes 2 and 3 build coordinates from the position, and 1, 4 and 5 from the normal. Each unit
    // owns one bit in both masks: unit 2 with mode 4 sets bit 2 in the normal mask and clears it
    // in the position mask.
    t.needsPosition = texGen == 2 || texGen == 3;
    t.needsNormal = texGen == 1 || texGen == 4 || texGen == 5;
    m_TexGenPositionMask = (m_TexGenPositionMask & ~(1u << unit)) | (t.needsPosition ? 1u << unit : 0u);
    m_TexGenNormalMask = (m_TexGenNormalMask & ~(1u << unit)) | (t.needsNormal ? 1u << unit : 0u);
    if (identity || matrix == nullptr)
        CopyMetalMatrix(t.matrix, Matrix4x4f().GetPtr());
    else
        CopyMetalMatrix(t.matrix, matrix);
    t.identity = identity;
    // A 2D lookup needs a divide when the last row of the matrix, elements 3, 7, 11 and 15 in
    // column order, differs from 0, 0, 0, 1. The test reads the stored copy, so a null matrix
    // counts as not projective.
    t.projective = dimension == 2 && !identity &&
                   (t.matrix[3] != 0.0f || t.matrix[7] != 0.0f || t.matrix[11] != 0.0f || t.matrix[15] != 1.0f);
}

void GfxDeviceMetal::SetInvertProjectionMatrix(bool invert) {
    // Returning early for an equal value avoids setting the dirty flags, which would make the next
    // draw send raster and depth-stencil state again.
    if (invert == m_InvertProjectionMatrix) return;
    GfxThreadableDevice::SetInvertProjectionMatrix(invert);
    // Face winding and the stencil face exchange depend on it.
    m_RasterDirty = m_DepthStencilDirty = true;
}

void GfxDeviceMetal::SetUserBackfaceMode(bool enable) {
    if (m_UserBackface == enable) return;
    m_UserBackface = enable;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetWireframe(bool wire) {
    if (m_Wireframe == wire) return;
    m_Wireframe = wire;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetNormalizationBackface(int mode, bool backface) {
    // The mode is stored before the early return because it is no raster state: BeforeDrawCall
    // reads it for each draw. A changed backface flag alone affects the winding.
    m_NormalizationMode = mode;
    if (m_Backface == backface) return;
    m_Backface = backface;
    m_RasterDirty = true;
}

void GfxDeviceMetal::ApplyMaterialProperties(int stage) {
    GpuProgramMetal* program = GetDrawProgram(stage);
    const GpuProgramParameters* params = GetDrawParams(stage);
    if (program == nullptr || params == nullptr || m_MaterialProperties.empty()) return;
    // Writes queued per-draw properties over the program's constants. It may run after the ring is
    // bound, since binding records just a buffer and an offset, but has to finish before
    // CopyBlockForward moves GetStageData to the next block.
    uint8_t* block = m_ConstantRing.GetStageData(program->GetKind());
    const size_t valueCount = m_MaterialPropertyValues.size();
    for (const MaterialPropertyRecord& property : m_MaterialProperties) {
        // A record whose first value lies outside the array is skipped; available then tells how
        // many values may be read from there.
        if (property.offset < 0 || size_t(property.offset) >= valueCount) continue;
        const float* values = &m_MaterialPropertyValues[size_t(property.offset)];
        size_t available = valueCount - size_t(property.offset);
        if (property.texDim != 0) {
            const TextureParameter* texture = params->FindTextureParam(property.name, property.texDim);
            if (texture == nullptr) continue;
            // A texture's id travels as raw bits in a float slot, so it is copied bytewise and not
            // converted.
            int textureID = 0;
            std::memcpy(&textureID, values, sizeof(textureID));
            SetTexture(stage, texture->index, texture->samplerIndex, textureID, texture->dim,
                       std::numeric_limits<float>::infinity());
            continue;
        }
        int cbIndex = -1;
        const ValueParameter* value = params->FindValueParam(property.name, &cbIndex);
        // Only the first constant buffer lives in the stage's slot, and writes stay inside it.
        if (value == nullptr || block == nullptr || cbIndex != 0) continue;
        // A four-row property is a matrix of 64 bytes, anything else is treated as 16. In a
        // 256-byte buffer a matrix at 208 would end at 272 and is skipped.
        int bytes = property.rows == 4 ? 64 : 16;
        if (value->gpuIndex < 0 || value->gpuIndex + bytes > params->GetConstantBuffers()[0].size) continue;
        if (property.rows == 4 && available >= 16) {
            WriteMetalProgramValue(block + value->gpuIndex, value->type, values, 16);
        } else if (property.rows == 1) {
            // A single value fills x and leaves the rest 0. All four are copied when the property
            // has four columns and that many values remain. The number written follows the
            // shader's own parameter, from 1 to 4.
            float vector[4] = {values[0], 0.0f, 0.0f, 0.0f};
            if (property.cols == 4 && available >= 4) std::memcpy(vector, values, sizeof(vector));
            WriteMetalProgramValue(block + value->gpuIndex, value->type, vector, std::clamp(int(value->cols), 1, 4));
        }
    }
}

void GfxDeviceMetal::BeforeDrawCall(bool) {
    // Computes the matrices for both stages, writes those each program asks for into its constant
    // block, and binds the blocks. ApplyMetalDrawState calls it once the programs are chosen,
    // because GetDrawProgram decides which parameter layout is filled.
    Matrix4x4f world, view, modelView, projection, mvp;
    CopyMetalMatrix(world.GetPtr(), m_World);
    CopyMetalMatrix(view.GetPtr(), m_View);
    CopyMetalMatrix(projection.GetPtr(), m_DeviceProjection);
    MultiplyMatrices4x4(view, world, modelView);
    // Projection is applied last: the result is device projection times view times world, so any
    // flip is already included.
    MultiplyMatrices4x4(projection, modelView, mvp);
    m_MatrixDirty = 0;
    EnsureMetalRenderPass();
    mtl::RenderCommandEncoder* encoder = GetMetalModuleState().encoder;
    for (int stage = 0; stage < 2; ++stage) {
        GpuProgramMetal* program = GetDrawProgram(stage);
        const GpuProgramParameters* params = GetDrawParams(stage);
        if (program == nullptr) continue;
        uint8_t* block = m_ConstantRing.GetStageData(program->GetKind());
        if (params != nullptr && block != nullptr) {
            const BuiltinShaderParamIndices& indices = params->GetBuiltinParams();
            auto write = [&](int which, const Matrix4x4f& value) {
                const BuiltinShaderParamIndices::MatrixParamData& data = indices.mat[which];
                // A negative index means that the program does not use this matrix, so nothing is
                // written.
                if (data.gpuIndex >= 0) std::memcpy(block + data.gpuIndex, value.GetPtr(), 16 * sizeof(float));
            };
            // Under normalization mode 1 the upper 3x3 is scaled by the inverse scale first.
            const float* instanceScale = GetBuiltinParamValues().instanceScale;
            auto scaled = [&](const Matrix4x4f& m) {
                // Works on a copy, leaving the matrices sent as model-view and world unscaled.
                // Just the inverses and the normal matrix go through it.
                Matrix4x4f result = m;
                if (m_NormalizationMode == 1)
                    for (int column = 0; column < 3; ++column)
                        for (int row = 0; row < 3; ++row) result.GetPtr()[4 * column + row] *= instanceScale[3];
                return result;
            };
            Matrix4x4f transposed = modelView, inverseWorld, inverseModelView;
            transposed.Transpose();
            InvertMatrix4x4Full(scaled(world), inverseWorld);
            InvertMatrix4x4Full(scaled(modelView), inverseModelView);
            // The transpose of the inverse keeps normals perpendicular to surfaces under
            // non-uniform scale.
            Matrix4x4f invTrans = inverseModelView;
            invTrans.Transpose();
            Matrix4x4f normal = scaled(modelView);
            normal.GetPtr()[12] = normal.GetPtr()[13] = normal.GetPtr()[14] = 0.0f;
            const BuiltinShaderParamIndices::VectorParamData& scaleParam = indices.vec[0];
            if (scaleParam.gpuIndex >= 0)
                std::memcpy(block + scaleParam.gpuIndex, instanceScale,
                            size_t(std::clamp(int(scaleParam.dim), 0, 4)) * sizeof(float));
            write(0, mvp);
            write(1, modelView);
            write(2, world);
            write(3, inverseWorld);
            write(4, transposed);
            write(5, invTrans);
            // Slots 6 to 13 belong to the eight texture units and 14 to the normal matrix;
            // inactive units write identity.
            for (int unit = 0; unit < 8; ++unit) write(6 + unit, TextureMatrixForUnit(unit, world, modelView));
            write(14, normal);
        }
        m_ConstantRing.BindStage(program->GetKind(), encoder);
    }
    for (int stage = 0; stage < 2; ++stage) ApplyMaterialProperties(stage);
    // Properties apply to one draw, so the queue is emptied after both stages have read it.
    m_MaterialProperties.clear();
    m_MaterialPropertyValues.clear();
    // Comes last: later writes go to the new copy, while this draw keeps the block bound above.
    m_ConstantRing.CopyBlockForward();
}

// --- Pipeline and depth-stencil states -----------------------------------------------------------
mtl::RenderPipelineState* GfxDeviceMetal::GetMetalPipelineState(const MetalPipelineKey& key) {
    auto it = m_PipelineCache.find(key);
    // A null state is found here too, so a combination that failed to build is not tried again and
    // its error is printed once.
    if (it != m_PipelineCache.end()) return it->second;
    const MetalClasses& classes = GetMetalClasses();
    auto* descriptor = static_cast<mtl::RenderPipelineDescriptor*>(mtl::allocInit(classes.renderPipelineDescriptor));
    if (descriptor != nullptr) {
        descriptor->depthAttachmentPixelFormat = mtl::PixelFormat(key.depthFormat);
        descriptor->stencilAttachmentPixelFormat = mtl::PixelFormat(key.stencilFormat);
        descriptor->sampleCount = uint64_t(std::max(1, key.sampleCount));
    }
    // The key holds the address of the blend state, not its contents. The state therefore has to
    // stay alive and unchanged for as long as its pipeline is cached.
    const GfxBlendState* blend = reinterpret_cast<const GfxBlendState*>(key.blend);
    // The count comes from the current targets and not from the key, so the key has to be made
    // from those same targets, as ApplyMetalDrawState does.
    for (int i = 0; i < GetMetalModuleState().targets.colorCount; ++i) {
        auto* attachment = static_cast<mtl::RenderPipelineColorAttachmentDescriptor*>(
            mtl::allocInit(classes.renderPipelineColorAttachmentDescriptor));
        if (attachment == nullptr) continue;
        attachment->pixelFormat = mtl::PixelFormat(key.colorFormats[i]);
        // Format 0 marks a slot without a texture, which gets no blending. The write mask is set
        // in this branch as well.
        if (blend != nullptr && key.colorFormats[i] != 0 && !IsMetalOpaqueBlend(*blend)) {
            attachment->blendingEnabled = true;
            attachment->rgbBlendOperation = MetalBlendOperation(blend->blendOp);
            attachment->alphaBlendOperation = MetalBlendOperation(blend->blendOpAlpha);
            attachment->sourceRGBBlendFactor = MetalBlendFactor(blend->srcBlend);
            attachment->sourceAlphaBlendFactor = MetalBlendFactor(blend->srcBlendAlpha);
            attachment->destinationRGBBlendFactor = MetalBlendFactor(blend->dstBlend);
            attachment->destinationAlphaBlendFactor = MetalBlendFactor(blend->dstBlendAlpha);
            attachment->writeMask = uint64_t(blend->renderTargetWriteMask);
        }
        mtl::setColorAttachment(descriptor, i, attachment);
        mtl::release(attachment);
    }
    // Fog is part of the key because it selects a different compiled function of the same program.
    mtl::Function* vertex = key.vertexProgram != nullptr ? key.vertexProgram->GetFunctionForFog(key.fog) : nullptr;
    mtl::Function* fragment =
        key.fragmentProgram != nullptr ? key.fragmentProgram->GetFunctionForFog(key.fog) : nullptr;
    mtl::setVertexFunction(descriptor, vertex);
    mtl::setFragmentFunction(descriptor, fragment);
    if (descriptor != nullptr && key.fragmentProgram != nullptr && !key.fragmentProgram->GetLabel().empty())
        mtl::setLabel(descriptor, key.fragmentProgram->GetLabel());
    if (key.vertexDescriptor != nullptr) mtl::setVertexDescriptor(descriptor, key.vertexDescriptor->descriptor);
    mtl::Error* error = nullptr;
    mtl::RenderPipelineState* state =
        mtl::newRenderPipelineStateWithDescriptor(GetMetalModuleState().device, descriptor, &error);
    if (error != nullptr)
        PrintToConsole("Metal: Error creating pipeline state: %s\n%s\n", error->localizedDescription.c_str(),
                       error->localizedFailureReason.c_str());
    mtl::release(descriptor);
    // Stored even when creation failed. The cache owns the state; callers get a borrowed pointer.
    m_PipelineCache.emplace(key, state);
    return state;
}

mtl::DepthStencilState* GfxDeviceMetal::GetMetalDepthStencilState(const MetalDepthStencilKey& key) {
    auto it = m_DepthStencilCache.find(key);
    if (it != m_DepthStencilCache.end()) return it->second;
    const MetalClasses& classes = GetMetalClasses();
    const GfxDepthState* depth = reinterpret_cast<const GfxDepthState*>(key.depth);
    const GfxStencilState* stencil = reinterpret_cast<const GfxStencilState*>(key.stencil);
    mtl::StencilDescriptor* front = nullptr;
    mtl::StencilDescriptor* back = nullptr;
    if (stencil != nullptr) {
        // Compare code 0 means no stencil test for that face, so its descriptor stays null. The
        // faces are independent: one can be tested while the other is not.
        if (stencil->stencilFuncFront != 0) {
            front = static_cast<mtl::StencilDescriptor*>(mtl::allocInit(classes.stencilDescriptor));
            BuildMetalStencilDescriptor(front, *stencil, true);
        }
        if (stencil->stencilFuncBack != 0) {
            back = static_cast<mtl::StencilDescriptor*>(mtl::allocInit(classes.stencilDescriptor));
            BuildMetalStencilDescriptor(back, *stencil, false);
        }
    }
    auto* descriptor = static_cast<mtl::DepthStencilDescriptor*>(mtl::allocInit(classes.depthStencilDescriptor));
    if (descriptor != nullptr && depth != nullptr) {
        descriptor->depthCompareFunction = MetalCompare(depth->depthFunc);
        descriptor->depthWriteEnabled = depth->depthWrite;
    }
    // Before 8.1 the system took the faces the other way round under an inverted projection.
    if (!GetMetalShellServices().systemVersion81OrLater && key.invertProjection != 0) std::swap(front, back);
    mtl::setFrontFaceStencil(descriptor, front);
    mtl::setBackFaceStencil(descriptor, back);
    char label[48];
    // Numbered by the cache size before insertion, so the first state is called DepthState_#0.
    std::snprintf(label, sizeof(label), "DepthState_#%i", int(m_DepthStencilCache.size()));
    mtl::setLabel(descriptor, label);
    mtl::DepthStencilState* state = mtl::newDepthStencilStateWithDescriptor(GetMetalModuleState().device, descriptor);
    mtl::release(descriptor);
    mtl::release(front);
    mtl::release(back);
    m_DepthStencilCache.emplace(key, state);
    return state;
}

void GfxDeviceMetal::UseFixedFunctionPrograms(const ChannelAssigns& channels) {
    // Turns the current fixed-function state into a key, fetches the matching program pair, and
    // fills its constants. It runs for each draw that lacks a user vertex or fragment program.
    FixedFunctionStateKey key;
    BuildFixedFunctionKey(*this, key, channels);
    // Runs before the cached parameter objects are read below, because their constant-buffer sizes
    // determine the block layout.
    EnsureFixedFunctionUniformLayouts();
    MetalFixedFunctionCache& cache = GetMetalFixedFunctionCache();
    // The generated pair replaces a bound program of the other stage too.
    GetFixedFunctionPrograms(key, m_FixedFunctionPrograms[kShaderVertex], m_FixedFunctionPrograms[kShaderFragment]);
    m_FixedFunctionParams[kShaderVertex] = cache.vertexParams;
    m_FixedFunctionParams[kShaderFragment] = cache.fragmentParams;
    m_FixedFunctionDraw = true;

    BuiltinShaderParamValues& builtins = GetBuiltinParamValues();
    for (int unit = 0; unit < m_ActiveTextureUnits && unit < 8; ++unit)
        std::memcpy(builtins.vectors[kShaderVecFFTextureEnvColor0 + unit], m_TextureUnits[unit].constantColor, 16);
    // Material vectors are refreshed just for lit draws; unlit draws leave the earlier values in
    // the table.
    if (m_FFLighting) {
        std::memcpy(builtins.vectors[kMetalFrontMaterialVector + 0], m_Material.emissive, 16);
        std::memcpy(builtins.vectors[kMetalFrontMaterialVector + 1], m_Material.ambient, 16);
        std::memcpy(builtins.vectors[kMetalFrontMaterialVector + 2], m_Material.diffuse, 16);
        std::memcpy(builtins.vectors[kMetalFrontMaterialVector + 3], m_Material.specular, 16);
        // Shininess is repeated in all four components, so a shader may read any of them.
        builtins.SetVectorParam(kMetalFrontMaterialVector + 4, m_Material.shininess, m_Material.shininess,
                                m_Material.shininess, m_Material.shininess);
    }
    std::memcpy(builtins.vectors[kMetalAlphaTestReferenceVector], m_AlphaTestReference, 16);

    // The uniform block is laid out afresh for the generated pair and filled from the built-in values.
    m_ConstantRing.CloseBlock();
    m_ConstantRing.AddStage(GpuProgramMetal::kVertex, cache.vertexParams->GetConstantBuffers()[0].size);
    m_ConstantRing.AddStage(GpuProgramMetal::kFragment, cache.fragmentParams->GetConstantBuffers()[0].size);
    m_ConstantRing.FinishLayout();
    // Values are written after FinishLayout, when the block has its final address, and after the
    // built-in vectors above were updated, since they are the source.
    for (int stage : {kShaderVertex, kShaderFragment})
        if (m_FixedFunctionPrograms[stage] != nullptr)
            m_FixedFunctionPrograms[stage]->WriteFixedFunctionParameters(*m_FixedFunctionParams[stage], builtins);
}

bool GfxDeviceMetal::ApplyMetalDrawState(const MetalVertexDescriptorEntry* entry, const ChannelAssigns& channels) {
    // Prepares the encoder for one draw. A false result tells the caller to skip it; a missing
    // vertex layout returns before any state is touched.
    if (entry == nullptr) return false;
    GpuProgramMetal* vertex = m_Programs[kShaderVertex];
    GpuProgramMetal* fragment = m_Programs[kShaderFragment];
    // Fog of user programs is a variant of theirs; the generated programs have it written in.
    int fog = vertex != nullptr ? std::max(0, m_Fog.fogMode) : 0;
    m_FixedFunctionDraw = false;
    // One missing stage is enough to replace both, so a user program is never paired with a
    // generated one.
    if (vertex == nullptr || fragment == nullptr) {
        UseFixedFunctionPrograms(channels);
        vertex = m_FixedFunctionPrograms[kShaderVertex];
        fragment = m_FixedFunctionPrograms[kShaderFragment];
    }
    MetalModuleState& m = GetMetalModuleState();
    MetalPipelineKey key;
    // Zeroing matters because keys are compared bytewise: leftover padding or unused colour slots
    // would make equal states look different and build extra pipelines.
    std::memset(&key, 0, sizeof(key));
    key.vertexProgram = vertex;
    key.fragmentProgram = fragment;
    key.vertexDescriptor = entry;
    key.blend = m_CurrentBlend;
    for (int i = 0; i < m.targets.colorCount; ++i) {
        RenderSurfaceMetal* color = m.targets.color[i];
        key.colorFormats[i] = color != nullptr && color->texture != nullptr ? uint64_t(color->texture->pixelFormat) : 0;
    }
    RenderSurfaceMetal* depth = m.targets.depth;
    key.depthFormat = depth != nullptr && depth->texture != nullptr ? uint64_t(depth->texture->pixelFormat) : 0;
    // The stencil format comes from the depth surface's second texture; without one it is 0.
    key.stencilFormat =
        depth != nullptr && depth->secondTexture != nullptr ? uint64_t(depth->secondTexture->pixelFormat) : 0;
    key.fog = fog;
    key.sampleCount = m.targets.color[0] != nullptr ? m.targets.color[0]->samples : 1;
    key.depthWrite = m_CurrentDepth != nullptr ? reinterpret_cast<const uint8_t*>(m_CurrentDepth)[0] : 0;
    key.hasStencil = depth != nullptr && depth->secondTexture != nullptr ? 1 : 0;
    mtl::RenderPipelineState* pipeline = GetMetalPipelineState(key);
    // Runs even if the pipeline is null, so the queued material properties are consumed and do not
    // leak into the next draw. The encoder is read afterwards because this call ensures the render
    // pass.
    BeforeDrawCall(false);
    mtl::RenderCommandEncoder* encoder = m.encoder;
    // A draw without a pipeline state cannot be encoded: it is skipped and not counted.
    if (pipeline == nullptr || encoder == nullptr) return false;
    // Skips the call when the pipeline is already set. m_CurrentPipeline has to match what the
    // encoder really holds, or a needed change would be left out.
    if (pipeline != m_CurrentPipeline) {
        m_CurrentPipeline = pipeline;
        mtl::setRenderPipelineState(encoder, pipeline);
    }
    if (m_DepthStencilDirty) {
        m_DepthStencilDirty = false;
        MetalDepthStencilKey dsKey;
        std::memset(&dsKey, 0, sizeof(dsKey));
        dsKey.depth = m_CurrentDepth;
        dsKey.stencil = m_CurrentStencil;
        dsKey.invertProjection = m_InvertProjectionMatrix ? 1 : 0;
        mtl::setDepthStencilState(encoder, GetMetalDepthStencilState(dsKey));
        // The reference value is not in the key, so draws with different references share one
        // state object. It is sent just when the dirty flag is set.
        mtl::setStencilReferenceValue(encoder, uint32_t(m_StencilRef));
    }
    // Without a raster state the flag stays set, so the work is done at the first draw that has
    // one.
    if (m_RasterDirty && m_CurrentRaster != nullptr) {
        m_RasterDirty = false;
        const GfxRasterState* raster = reinterpret_cast<const GfxRasterState*>(m_CurrentRaster);
        mtl::setCullMode(encoder, MetalCullMode(raster->cullMode));
        // With culling on and the two backface flags equal, the winding is counter-clockwise under
        // an inverted projection and clockwise otherwise. Changing one of the three flags flips
        // it, and changing two restores it. Without culling it stays clockwise.
        bool counterClockwise = raster->cullMode != 0 && ((m_Backface == m_UserBackface) == m_InvertProjectionMatrix);
        mtl::setFrontFacingWinding(encoder, counterClockwise ? mtl::WindingCounterClockwise : mtl::WindingClockwise);
        mtl::setDepthBias(encoder, float(raster->depthBias), raster->slopeScaledDepthBias, 0.0f);
        mtl::setTriangleFillMode(encoder, m_Wireframe ? mtl::TriangleFillModeLines : mtl::TriangleFillModeFill);
    }
    // Both stages read one record: the vertex stage takes the four floats at its start, and the
    // fragment stage the half-float colour 16 bytes further on.
    if (fog > 0) {
        mtl::setVertexBuffer(encoder, m_FogConstantBuffer, m_FogOffset, 6);
        mtl::setFragmentBuffer(encoder, m_FogConstantBuffer, m_FogOffset + 16, 1);
    }
    return true;
}
