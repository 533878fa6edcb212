#include "Runtime/GfxDevice/gles/DrawPreparationGLES.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "Runtime/GfxDevice/gles/GlslGpuProgramGLES.h"

namespace {

// -1 less, 1 greater, 0 equal.
template <typename T>
int DrawPrepCompare(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

int DrawPrepCompareUnits(const FixedFunctionKey& a, const FixedFunctionKey& b) {
    int units = a.unitCount > 8 ? 8 : a.unitCount;
    for (int i = 0; i < units; ++i) {
        if (int c = DrawPrepCompare(int32_t(a.texGen[i]), int32_t(b.texGen[i]))) return c;
        if (int c = DrawPrepCompare(a.colorCombiner[i], b.colorCombiner[i])) return c;
        if (int c = DrawPrepCompare(a.alphaCombiner[i], b.alphaCombiner[i])) return c;
    }
    return 0;
}

int DrawPrepCompareLighting(const FixedFunctionKey& a, const FixedFunctionKey& b) {
    if (int c = DrawPrepCompare(a.lightTypes, b.lightTypes)) return c;
    if (int c = DrawPrepCompare(a.texMatrixBits, b.texMatrixBits)) return c;
    if (int c = DrawPrepCompare(a.cubeUnits, b.cubeUnits)) return c;
    if (int c = DrawPrepCompare(a.unitCount, b.unitCount)) return c;
    if (int c = DrawPrepCompare(a.lightCount, b.lightCount)) return c;
    return DrawPrepCompare(int8_t(a.fogMode), int8_t(b.fogMode));
}

}  // namespace

bool FixedFunctionProgramOrder::operator()(const FixedFunctionKey& a, const FixedFunctionKey& b) const {
    if (int c = DrawPrepCompareLighting(a, b)) return c < 0;
    if (int c = DrawPrepCompare(int8_t(a.alphaTest), int8_t(b.alphaTest))) return c < 0;
    if (int c = DrawPrepCompare(a.flags, b.flags)) return c < 0;
    return DrawPrepCompareUnits(a, b) < 0;
}

bool FixedFunctionVertexOrder::operator()(const FixedFunctionKey& a, const FixedFunctionKey& b) const {
    if (int c = DrawPrepCompareLighting(a, b)) return c < 0;
    if (int c = DrawPrepCompare(a.flags, b.flags)) return c < 0;
    return DrawPrepCompareUnits(a, b) < 0;
}

bool FixedFunctionFragmentOrder::operator()(const FixedFunctionKey& a, const FixedFunctionKey& b) const {
    if (int c = DrawPrepCompare(a.cubeUnits, b.cubeUnits)) return c < 0;
    if (int c = DrawPrepCompare(a.unitCount, b.unitCount)) return c < 0;
    if (int c = DrawPrepCompare(int8_t(a.fogMode), int8_t(b.fogMode))) return c < 0;
    if (int c = DrawPrepCompare(int8_t(a.alphaTest), int8_t(b.alphaTest))) return c < 0;
    return DrawPrepCompareUnits(a, b) < 0;
}

namespace {

// The upper-left 3 x 3 scaled by s (normalization by the inverse scale).
void DrawPrepScale3x3(Matrix4x4f& m, float s) {
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) m.Get(row, column) *= s;
}

void DrawPrepInvert(const Matrix4x4f& in, Matrix4x4f& out) {
    if (!in.Invert_General3D(out)) InvertMatrix4x4Full(in, out);
}

}  // namespace

void WriteBuiltinMatricesGLES(const BuiltinShaderParamIndices& table, const BuiltinMatrixInputsGLES& inputs,
                              BuiltinMatrixWriterGLES writer, void* context) {
    const auto location = [&](int index) { return table.mat[index].gpuIndex; };
    Matrix4x4f worldView, world, projection;
    std::memcpy(worldView.m_Data, inputs.worldView, 64);
    std::memcpy(world.m_Data, inputs.world, 64);
    std::memcpy(projection.m_Data, inputs.projection, 64);
    if (location(kBuiltinMatMVP) >= 0) {
        Matrix4x4f mvp;
        MultiplyMatrices4x4(projection, worldView, mvp);
        writer(kBuiltinMatMVP, location(kBuiltinMatMVP), mvp.m_Data, context);
    }
    if (location(kBuiltinMatModelView) >= 0)
        writer(kBuiltinMatModelView, location(kBuiltinMatModelView), worldView.m_Data, context);
    if (location(kBuiltinMatObject2World) >= 0)
        writer(kBuiltinMatObject2World, location(kBuiltinMatObject2World), world.m_Data, context);
    if (location(kBuiltinMatWorld2Object) >= 0) {
        Matrix4x4f scaled = world, inverse;
        if (inputs.scaleNormals) DrawPrepScale3x3(scaled, inputs.inverseScale);
        DrawPrepInvert(scaled, inverse);
        writer(kBuiltinMatWorld2Object, location(kBuiltinMatWorld2Object), inverse.m_Data, context);
    }
    if (location(kBuiltinMatTransposeModelView) >= 0) {
        Matrix4x4f transposed = worldView;
        transposed.Transpose();
        writer(kBuiltinMatTransposeModelView, location(kBuiltinMatTransposeModelView), transposed.m_Data, context);
    }
    if (location(kBuiltinMatInvTransModelView) >= 0) {
        Matrix4x4f scaled = worldView, inverse;
        if (inputs.scaleNormals) DrawPrepScale3x3(scaled, inputs.inverseScale);
        DrawPrepInvert(scaled, inverse);
        inverse.Transpose();
        writer(kBuiltinMatInvTransModelView, location(kBuiltinMatInvTransModelView), inverse.m_Data, context);
    }
    if (location(kBuiltinMatNormal) >= 0) {
        Matrix4x4f scaled = worldView;
        if (inputs.scaleNormals) DrawPrepScale3x3(scaled, inputs.inverseScale);
        float normal[9];
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row) normal[column * 3 + row] = scaled.Get(row, column);
        writer(kBuiltinMatNormal, location(kBuiltinMatNormal), normal, context);
    }
    int unitCount = inputs.state != nullptr ? inputs.state->ffTextureUnitCount : 0;
    for (int i = 0; i < 8; ++i) {
        int loc = location(kBuiltinMatTexture0 + i);
        if (loc < 0) continue;
        Matrix4x4f m;  // identity
        if (i < unitCount) {
            const TextureUnitRecordGLES& unit = inputs.state->textures[i];
            Matrix4x4f unitMatrix;
            std::memcpy(unitMatrix.m_Data, unit.matrix, 64);
            switch (unit.texGen) {
                case kGlesTexGenEyeLinear:
                    MultiplyMatrices4x4(unitMatrix, worldView, m);
                    break;
                case kGlesTexGenCubeReflect:
                case kGlesTexGenCubeNormal: {
                    float length = std::sqrt(world.m_Data[0] * world.m_Data[0] + world.m_Data[1] * world.m_Data[1] +
                                             world.m_Data[2] * world.m_Data[2]);
                    float s = length > 0.0f ? 1.0f / length : 1.0f;
                    m = worldView;
                    for (int e = 0; e < 12; ++e) m.m_Data[e] *= s;
                    m.m_Data[12] = m.m_Data[13] = m.m_Data[14] = 0.0f;
                    break;
                }
                case kGlesTexGenNone:
                case kGlesTexGenSphereMap:
                case kGlesTexGenObject:
                    if (!unit.identityMatrix) m = unitMatrix;
                    break;
                default:
                    ReportLogFormat(kLogModeError, "Unknown TexGen mode %d", unit.texGen);
                    break;
            }
        }
        writer(kBuiltinMatTexture0 + i, loc, m.m_Data, context);
    }
}

void WriteBuiltinScaleGLES(const BuiltinShaderParamIndices& table, UniformValueCache& cache, float inverseScale) {
    int loc = table.vec[0].gpuIndex;
    int dim = table.vec[0].dim;
    if (loc < 0) return;
    const float scale[4] = {0.0f, 0.0f, 0.0f, inverseScale};
    switch (dim) {
        case 1:
            SetUniformFloat(cache, false, loc, scale);
            break;
        case 2:
            SetUniformVec2(cache, false, loc, scale);
            break;
        case 3:
            SetUniformVec3(cache, false, loc, scale);
            break;
        case 4:
            SetUniformVec4(cache, false, loc, scale);
            break;
        default:
            break;
    }
}

void ApplyQueuedMaterialValues(GfxDevice& device, const MaterialPropertyRecord* records, size_t recordCount,
                               const float* values, size_t valueCount, bool programActive,
                               const GpuProgramParameters* params, UniformValueCache* cache) {
    if (!programActive || params == nullptr) return;
    for (size_t i = 0; i < recordCount; ++i) {
        const MaterialPropertyRecord& record = records[i];
        if (record.offset < 0) continue;
        size_t offset = size_t(record.offset);
        if (record.texDim != 0) {
            const TextureParameter* texture = params->FindTextureParam(record.name, record.texDim);
            if (texture == nullptr || offset >= valueCount) continue;
            int textureID;
            std::memcpy(&textureID, &values[offset], sizeof(textureID));
            device.SetTexture(kShaderFragment, texture->index, texture->samplerIndex, textureID, record.texDim,
                              HUGE_VALF);
            continue;
        }
        const ValueParameter* value = params->FindValueParam(record.name);
        if (value == nullptr || value->gpuIndex < 0 || value->rows != record.rows) continue;
        if (record.rows == 4) {
            if (offset + 16 > valueCount) continue;
            gGL.glUniformMatrix4fv(value->gpuIndex, 1, GL_FALSE, &values[offset]);
        } else if (record.rows == 1 && cache != nullptr) {
            int components = value->cols;
            if (offset + size_t(record.cols) > valueCount || components < 1 || components > 4) continue;
            float vector[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (int c = 0; c < record.cols && c < 4; ++c) vector[c] = values[offset + size_t(c)];
            bool asInteger = value->type == kGlesParamInt;
            if (components == 1) SetUniformFloat(*cache, asInteger, value->gpuIndex, vector);
            if (components == 2) SetUniformVec2(*cache, asInteger, value->gpuIndex, vector);
            if (components == 3) SetUniformVec3(*cache, asInteger, value->gpuIndex, vector);
            if (components == 4) SetUniformVec4(*cache, asInteger, value->gpuIndex, vector);
        }
    }
}
