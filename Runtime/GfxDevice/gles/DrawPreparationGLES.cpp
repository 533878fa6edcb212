/*
 * Turns the fixed-function and shader state of an OpenGL ES device into what one draw needs: a
 * current program, its uniforms and, for immediate mode, its vertex attributes. Setters store
 * matrices, material, fog and combiners in DrawInputsGLES and GlesDeviceState, and some also write
 * the device's built-in parameter values. PrepareDrawGLES reads that state, finishes the
 * world-view product and picks either the GLSL program or a cached program generated from a
 * FixedFunctionKey. Its result names the built-in table, through which WriteBuiltinMatricesGLES
 * then hands out matrices, so preparation must come before MatrixInputsGLES and the matrix writes.
 * A null gpuProgram is the switch that selects the fixed-function path throughout.
 */
#include "Runtime/GfxDevice/gles/DrawPreparationGLES.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "Runtime/GfxDevice/gles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/gles/TextureUploadGLES.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderProgram.h"
#include "Runtime/Shaders/runtime/TexEnv.h"
#include "Runtime/Shaders/runtime/TextureBinding.h"

namespace {

// -1 less, 1 greater, 0 equal.
template <typename T>
int DrawPrepCompare(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Reads only the units in use, at most eight, so stale entries in higher units can't split keys
// that are otherwise equal. Taking the count from a alone is symmetric only because each ordering
// compares unitCount before it gets here; without that, a<b and b<a could look at different units
// and break the strict ordering std::map relies on.
int DrawPrepCompareUnits(const FixedFunctionKey& a, const FixedFunctionKey& b) {
    int units = a.unitCount > 8 ? 8 : a.unitCount;
    for (int i = 0; i < units; ++i) {
        if (int c = DrawPrepCompare(int32_t(a.texGen[i]), int32_t(b.texGen[i]))) return c;
        if (int c = DrawPrepCompare(a.colorCombiner[i], b.colorCombiner[i])) return c;
        if (int c = DrawPrepCompare(a.alphaCombiner[i], b.alphaCombiner[i])) return c;
    }
    return 0;
}

// The fields the program and vertex orderings have in common. Two keys that tie here have the same
// unitCount, which DrawPrepCompareUnits depends on.
int DrawPrepCompareLighting(const FixedFunctionKey& a, const FixedFunctionKey& b) {
    if (int c = DrawPrepCompare(a.lightTypes, b.lightTypes)) return c;
    if (int c = DrawPrepCompare(a.texMatrixBits, b.texMatrixBits)) return c;
    if (int c = DrawPrepCompare(a.cubeUnits, b.cubeUnits)) return c;
    if (int c = DrawPrepCompare(a.unitCount, b.unitCount)) return c;
    if (int c = DrawPrepCompare(a.lightCount, b.lightCount)) return c;
    return DrawPrepCompare(int8_t(a.fogMode), int8_t(b.fogMode));
}

}  // namespace

// The finest of the three orderings: it covers each field the vertex and fragment orderings look
// at. Keys equal here are therefore equal in both of those, so one cached program always matches
// one vertex and one fragment shader.
bool FixedFunctionProgramOrder::operator()(const FixedFunctionKey& a, const FixedFunctionKey& b) const {
    if (int c = DrawPrepCompareLighting(a, b)) return c < 0;
    if (int c = DrawPrepCompare(int8_t(a.alphaTest), int8_t(b.alphaTest))) return c < 0;
    if (int c = DrawPrepCompare(a.flags, b.flags)) return c < 0;
    return DrawPrepCompareUnits(a, b) < 0;
}

// Leaves out alphaTest, so two keys that differ only there get separate programs but one vertex
// shader. A field that starts to influence the generated vertex source must be compared here too,
// or a lookup would return a shader made for a different key.
bool FixedFunctionVertexOrder::operator()(const FixedFunctionKey& a, const FixedFunctionKey& b) const {
    if (int c = DrawPrepCompareLighting(a, b)) return c < 0;
    if (int c = DrawPrepCompare(a.flags, b.flags)) return c < 0;
    return DrawPrepCompareUnits(a, b) < 0;
}

// Leaves out the lights, the texture matrix bits and flags, so keys that differ only in lightTypes
// share a fragment shader. As with the vertex ordering, whatever shapes the fragment source has to
// be compared here.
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

// Tries the general 3D inverse first and falls back to the full 4 x 4 inversion when that one
// reports failure.
void DrawPrepInvert(const Matrix4x4f& in, Matrix4x4f& out) {
    if (!in.Invert_General3D(out)) InvertMatrix4x4Full(in, out);
}

}  // namespace

// Each matrix is computed only when its table location is 0 or more, so a program pays just for
// what it reads. The writer gets pointers to locals of this function, valid only during the call;
// a writer that defers its upload has to copy the floats.
void WriteBuiltinMatricesGLES(const BuiltinShaderParamIndices& table, const BuiltinMatrixInputsGLES& inputs,
                              BuiltinMatrixWriterGLES writer, void* context) {
    const auto location = [&](int index) { return table.mat[index].gpuIndex; };
    Matrix4x4f worldView, world, projection;
    // 64 bytes are the 16 floats of a matrix. Working on copies leaves the caller's arrays
    // untouched by the scaling and transposing below.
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
        // Scaling before the inversion cancels a uniform object scale. With a world scale of 2 and
        // an inverse scale of 0.5 the 3 x 3 part becomes a pure rotation, and so does its inverse,
        // which keeps unit normals at unit length.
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
        // Transposing after the inversion gives the inverse transpose, the form that keeps normals
        // perpendicular to their surface under non-uniform scale.
        inverse.Transpose();
        writer(kBuiltinMatInvTransModelView, location(kBuiltinMatInvTransModelView), inverse.m_Data, context);
    }
    // The 3 x 3 part of world-view itself, not its inverse transpose; the two agree in direction
    // as long as the scale is uniform.
    if (location(kBuiltinMatNormal) >= 0) {
        Matrix4x4f scaled = worldView;
        if (inputs.scaleNormals) DrawPrepScale3x3(scaled, inputs.inverseScale);
        float normal[9];
        // Packs the nine floats column by column as GL expects: row 2 of column 1 lands in
        // normal[5]. The source has four floats per column, so it can't be handed over directly.
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row) normal[column * 3 + row] = scaled.Get(row, column);
        writer(kBuiltinMatNormal, location(kBuiltinMatNormal), normal, context);
    }
    // Without a state the count is 0 and each texture matrix the program reads is written as the
    // identity.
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
                    // The generated coordinate starts from the eye-space position, so world-view
                    // is applied first and the unit's own matrix after it.
                    MultiplyMatrices4x4(unitMatrix, worldView, m);
                    break;
                case kGlesTexGenCubeReflect:
                case kGlesTexGenCubeNormal: {
                    // The object's scale, measured as the length of the first column of the world
                    // matrix; this stands for all three axes only if the scale is uniform. A world
                    // scale of 4 gives length 4 and s = 0.25. A zero-length column gives s = 1,
                    // which avoids dividing by zero.
                    float length = std::sqrt(world.m_Data[0] * world.m_Data[0] + world.m_Data[1] * world.m_Data[1] +
                                             world.m_Data[2] * world.m_Data[2]);
                    float s = length > 0.0f ? 1.0f / length : 1.0f;
                    m = worldView;
                    // Elements 0 to 11 are the first three columns. Scaling them and clearing the
                    // translation leaves a matrix that turns directions into eye space without
                    // moving or stretching them. The unit's own matrix is not applied in the two
                    // cube modes.
                    for (int e = 0; e < 12; ++e) m.m_Data[e] *= s;
                    m.m_Data[12] = m.m_Data[13] = m.m_Data[14] = 0.0f;
                    break;
                }
                case kGlesTexGenNone:
                case kGlesTexGenSphereMap:
                case kGlesTexGenObject:
                    // Generated or not, these coordinates take just the unit's matrix; m is
                    // already the identity, so an identity unit needs no copy.
                    if (!unit.identityMatrix) m = unitMatrix;
                    break;
                default:
                    // After the report m is still the identity, and it is written below like any
                    // other matrix.
                    ReportLogFormat(kLogModeError, "Unknown TexGen mode %d", unit.texGen);
                    break;
            }
        }
        writer(kBuiltinMatTexture0 + i, loc, m.m_Data, context);
    }
}

// The inverse scale sits in the fourth component, so only a four-component uniform receives it and
// narrower ones get zeros. Other dimensions, and a negative location, write nothing.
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

// Record offsets count floats into values. A record that has no matching parameter, a different
// row count or data reaching past valueCount is skipped on its own, and the rest still apply. The
// program that params describes must be current, since the uniform calls act on the current
// program.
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
            // The slot holds the bits of an integer texture ID, not a float value, so it is copied
            // bytewise; a numeric conversion would change it.
            std::memcpy(&textureID, &values[offset], sizeof(textureID));
            device.SetTexture(kShaderFragment, texture->index, texture->samplerIndex, textureID, record.texDim,
                              HUGE_VALF);
            continue;
        }
        const ValueParameter* value = params->FindValueParam(record.name);
        if (value == nullptr || value->gpuIndex < 0 || value->rows != record.rows) continue;
        if (record.rows == 4) {
            // A matrix needs 16 floats: with valueCount 20, offset 4 is the last one accepted.
            // Matrices go straight to GL and leave the value cache out.
            if (offset + 16 > valueCount) continue;
            gGL.glUniformMatrix4fv(value->gpuIndex, 1, GL_FALSE, &values[offset]);
        } else if (record.rows == 1 && cache != nullptr) {
            // The record's column count says how many floats to read, the parameter's how many to
            // upload. A two-float value sent to a four-component uniform arrives as (x, y, 0, 0),
            // and a four-float value sent to a two-component one loses its last two.
            int components = value->cols;
            if (offset + size_t(record.cols) > valueCount || components < 1 || components > 4) continue;
            float vector[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (int c = 0; c < record.cols && c < 4; ++c) vector[c] = values[offset + size_t(c)];
            // The cached setters get floats either way; this flag tells them that the uniform is
            // declared as an integer.
            bool asInteger = value->type == kGlesParamInt;
            if (components == 1) SetUniformFloat(*cache, asInteger, value->gpuIndex, vector);
            if (components == 2) SetUniformVec2(*cache, asInteger, value->gpuIndex, vector);
            if (components == 3) SetUniformVec3(*cache, asInteger, value->gpuIndex, vector);
            if (components == 4) SetUniformVec4(*cache, asInteger, value->gpuIndex, vector);
        }
    }
}

// --- Shared draw preparation -----------------------------------------------------------------------

namespace {

// Built-in vectors draw preparation writes (indices of the built-in vector table).
enum {
    // Emission, ambient, diffuse and specular must stay consecutive and in this order:
    // PrepareDrawGLES adds a loop index to the first one.
    kDrawPrepVecFrontEmission = 110,
    kDrawPrepVecFrontAmbient = 111,
    kDrawPrepVecFrontDiffuse = 112,
    kDrawPrepVecFrontSpecular = 113,
    kDrawPrepVecFrontShininess = 114,
    kDrawPrepVecAlphaTestReference = 115,
    kDrawPrepVecFogColor = 116,
    kDrawPrepVecFogParams = 117,
};

uint32_t DrawPrepCompileShader(uint32_t type, int stage, const std::string& source) {
    uint32_t shader = gGL.glCreateShader(type);
    CompileShaderGLES(shader, stage, source.c_str());
    return shader;
}

}  // namespace

// Looks in three maps, the finest first. A program miss may still find one or both shaders,
// because other keys can share them; only what is absent is generated and compiled. The cache owns
// the program, and since it is allocated on the heap the reference stays valid while the map
// grows, until ReleaseFixedFunctionCacheGLES.
FixedFunctionProgramGLES& FindFixedFunctionProgramGLES(FixedFunctionCacheGLES& cache, const FixedFunctionKey& key,
                                                       int glslVersion) {
    auto found = cache.programs.find(key);
    if (found != cache.programs.end()) return *found->second;
    auto vs = cache.vertexShaders.find(key);
    if (vs == cache.vertexShaders.end())
        vs = cache.vertexShaders
                 .emplace(key, DrawPrepCompileShader(GL_VERTEX_SHADER, 0,
                                                     GenerateFixedFunctionVertexShader(key, glslVersion)))
                 .first;
    auto fs = cache.fragmentShaders.find(key);
    if (fs == cache.fragmentShaders.end())
        fs = cache.fragmentShaders
                 .emplace(key, DrawPrepCompileShader(GL_FRAGMENT_SHADER, 1,
                                                     GenerateFixedFunctionFragmentShader(key, glslVersion)))
                 .first;
    auto* program = new FixedFunctionProgramGLES(vs->second, fs->second);
    cache.programs.emplace(key, program);
    return *program;
}

void ReleaseFixedFunctionCacheGLES(FixedFunctionCacheGLES& cache) {
    // GL keeps a deleted shader alive while it is attached to a program, so shaders may go before
    // the programs that use them. The owning context must be current. References handed out by
    // FindFixedFunctionProgramGLES dangle afterwards.
    for (auto& entry : cache.vertexShaders) gGL.glDeleteShader(entry.second);
    for (auto& entry : cache.fragmentShaders) gGL.glDeleteShader(entry.second);
    for (auto& entry : cache.programs) delete entry.second;
    cache.programs.clear();
    cache.vertexShaders.clear();
    cache.fragmentShaders.clear();
}

// Call once the state for the draw is complete. Vectors are written to the built-in values before
// a program is applied, because both paths below come after them and the fixed-function one
// receives those values directly.
PreparedDrawGLES PrepareDrawGLES(GlesDeviceState& s, DrawInputsGLES& in, FixedFunctionCacheGLES& ff, int glslVersion) {
    BuiltinShaderParamValues& values = s.device->GetBuiltinParamValues();
    // Bits 0 and 1 mean a new world or view matrix. Only they are cleared; the projection bit
    // stays set, as the projection plays no part in this product.
    if (in.matrixDirty & 3) {
        Matrix4x4f view, world, worldView;
        std::memcpy(view.m_Data, in.viewMatrix, 64);
        std::memcpy(world.m_Data, in.worldMatrix, 64);
        MultiplyMatrices4x4(view, world, worldView);
        std::memcpy(in.worldViewMatrix, worldView.m_Data, 64);
        in.matrixDirty &= ~3u;
    }
    if (s.lighting) {
        // The order follows the consecutive vector indices, emission first, and not the order of
        // SetMaterialGLES's arguments.
        const float* material[4] = {in.materialEmission, in.materialAmbient, in.materialDiffuse, in.materialSpecular};
        for (int i = 0; i < 4; ++i)
            values.SetVectorParam(kDrawPrepVecFrontEmission + i, material[i][0], material[i][1], material[i][2],
                                  material[i][3]);
        float shine = in.materialShininess;
        values.SetVectorParam(kDrawPrepVecFrontShininess, shine, shine, shine, shine);
    }
    if (s.fog.fogMode > 0) {
        bool linear = s.fog.fogMode == 1;
        float range = s.fog.end - s.fog.start;
        // Linear fog needs 1 / (end - start). With start 10 and end 60 the scale is 0.02, so the
        // last two parameters are -0.02 and 1.2, and distance x -0.02 + 1.2 runs from 1 at 10 to 0
        // at 60. A range of 0.0001 or less in magnitude gives 0 for both instead of a huge or
        // infinite scale; the other modes also leave them 0.
        float scale = linear && std::fabs(range) > 0.0001f ? 1.0f / range : 0.0f;
        values.SetVectorParam(kDrawPrepVecFogColor, s.fog.color[0], s.fog.color[1], s.fog.color[2], s.fog.color[3]);
        values.SetVectorParam(kDrawPrepVecFogParams, s.fog.density * 1.2011224f, s.fog.density * 1.442695f,
                              linear ? -scale : 0.0f, linear ? scale * s.fog.end : 0.0f);
    }
    // The reference goes into all four components: shaders may read any of them.
    values.SetVectorParam(kDrawPrepVecAlphaTestReference, in.alphaRef, in.alphaRef, in.alphaRef, in.alphaRef);

    PreparedDrawGLES prepared;
    if (in.gpuProgram == nullptr) {
        values.SetVectorParam(kShaderVecFFColor, in.ffColor[0], in.ffColor[1], in.ffColor[2], in.ffColor[3]);
        for (int i = 0; i < s.ffTextureUnitCount && i < 8; ++i) {
            const float* c = s.textures[i].envColor;
            values.SetVectorParam(kShaderVecFFTextureEnvColor0 + i, c[0], c[1], c[2], c[3]);
        }
        FixedFunctionKey key;
        // A negative fog mode counts as no fog, so it shares the key, and thus the program, of
        // mode 0.
        BuildFixedFunctionKey(s, s.fog.fogMode < 0 ? 0 : s.fog.fogMode, key);
        FixedFunctionProgramGLES& program = FindFixedFunctionProgramGLES(ff, key, glslVersion);
        ApplyFixedFunctionProgram(program, values, &s.uniformBuffers);
        prepared.params = &program.GetParameters();
        prepared.cache = &program.GetValueCache();
    } else {
        // The return value picks the value cache that belongs to what was just applied, so this
        // call has to come before GetValueCache. Later built-in writes go through that cache,
        // hence the cast away from const.
        int used = in.gpuProgram->ApplyGlslProgram(*in.gpuProgramParams, in.paramValues.data());
        prepared.params = in.gpuProgramParams;
        prepared.cache = const_cast<UniformValueCache*>(&in.gpuProgram->GetValueCache(used));
    }
    prepared.table = &prepared.params->GetBuiltinParams();
    return prepared;
}

// Only borrows pointers into state and in, so the result must not outlive them. worldViewMatrix is
// up to date only after PrepareDrawGLES or GetWorldViewMatrixGLES has cleared the dirty bits.
BuiltinMatrixInputsGLES MatrixInputsGLES(const GlesDeviceState& state, const DrawInputsGLES& in) {
    return BuiltinMatrixInputsGLES{in.projectionMatrix, in.worldViewMatrix,        in.worldMatrix,
                                   in.inverseScale,     in.normalizationMode == 1, &state};
}

void SetMaterialGLES(DrawInputsGLES& in, const float* ambient, const float* diffuse, const float* specular,
                     const float* emissive, float shininess) {
    for (int i = 0; i < 3; ++i) {
        in.materialAmbient[i] = ambient[i];
        in.materialSpecular[i] = specular[i];
        in.materialEmission[i] = emissive[i];
    }
    // Only diffuse keeps the caller's alpha; the other three get 1, and their fourth input float
    // is never read.
    in.materialAmbient[3] = in.materialSpecular[3] = in.materialEmission[3] = 1.0f;
    std::memcpy(in.materialDiffuse, diffuse, 16);
    // Clamped before scaling: 0.5 becomes 64, 2 becomes 128 and a negative value 0.
    in.materialShininess = shininess < 0.0f ? 0.0f : std::min(shininess, 1.0f) * 128.0f;
}

void SetShadersGLES(DrawInputsGLES& in, GpuProgram* const* programs, const GpuProgramParameters* const* params,
                    const uint8_t* const* paramsBuffer) {
    // Only the vertex slot is examined. The cast gives null for an empty slot as well as for a
    // program of another kind, and both lead to the fixed-function path.
    auto* program = programs != nullptr ? dynamic_cast<GlslGpuProgramGLES*>(programs[kShaderVertex]) : nullptr;
    if (program == nullptr || params == nullptr || params[kShaderVertex] == nullptr) {
        in.gpuProgram = nullptr;
        in.gpuProgramParams = nullptr;
        return;
    }
    in.gpuProgram = program;
    in.gpuProgramParams = const_cast<GpuProgramParameters*>(params[kShaderVertex]);
    // A negative size is taken as 0 first; converted directly to size_t it would become enormous.
    size_t size = size_t(std::max(0, in.gpuProgramParams->GetValuesSize()));
    // The buffer grows but never shrinks here, so switching between programs doesn't reallocate
    // each time. Only the first size bytes belong to the current program.
    if (in.paramValues.size() < size) in.paramValues.resize(size);
    if (size != 0 && paramsBuffer != nullptr && paramsBuffer[kShaderVertex] != nullptr)
        std::memcpy(in.paramValues.data(), paramsBuffer[kShaderVertex], size);
}

// The count is clamped to 0 up to the device's light limit and kept in both records. Only the four
// built-in light slots are reset: startLight 1 clears slots 1 to 3, and a count of 4 or more
// clears none.
void DisableLightsGLES(GlesDeviceState& state, DrawInputsGLES& in, int startLight) {
    int n = std::max(0, std::min(startLight, GetGLESCaps().maxLights));
    in.activeLightCount = n;
    state.lightCount = n;
    BuiltinShaderParamValues& values = state.device->GetBuiltinParamValues();
    for (int i = n; i < 4; ++i) {
        values.SetVectorParam(kShaderVecLightColor0 + i, 0, 0, 0, 0);
        values.SetVectorParam(kShaderVecLightPosition0 + i, 0, 0, 1, 0);
    }
}

// --- Immediate mode --------------------------------------------------------------------------------

uint32_t BindImmediateAttributesGLES(uint32_t vertexBuffer, const uint8_t* base, int stride) {
    DisableAllVertexAttributes();
    // Must come before the pointer calls: each glVertexAttribPointer captures the buffer bound at
    // that moment.
    gGL.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // With a buffer bound, GL reads the pointer as a byte offset, so the origin is null; with
    // buffer 0 it is a real address in client memory.
    const uint8_t* origin = vertexBuffer != 0 ? nullptr : base;
    gGL.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, origin);
    gGL.glEnableVertexAttribArray(0);
    gGL.glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, origin + 12);
    gGL.glEnableVertexAttribArray(2);
    gGL.glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, origin + 24);
    gGL.glEnableVertexAttribArray(1);
    const GraphicsCaps& caps = GetGLESCaps();
    int texCoords = std::min(caps.maxTexCoords, 8);
    uint32_t enabled = 0x7;
    // Coordinate 2, for example, becomes attribute 5 at byte 52. Two coordinates give the mask
    // 0x1F: bits 0 to 2 for position, colour and normal, then bits 3 and 4.
    // UnbindImmediateAttributesGLES takes this mask back.
    for (int k = 0; k < texCoords && 3 + k < caps.gles.maxAttributes; ++k) {
        gGL.glVertexAttribPointer(GLuint(3 + k), 3, GL_FLOAT, GL_FALSE, stride, origin + 28 + 12 * k);
        gGL.glEnableVertexAttribArray(GLuint(3 + k));
        enabled |= 1u << (3 + k);
    }
    return enabled;
}

int DrawImmediateVerticesGLES(int mode, size_t n, size_t maxQuads) {
    switch (mode) {
        case 0:
            gGL.glDrawArrays(GL_TRIANGLES, 0, GLsizei(n));
            return int(n / 3);
        case 1:
            gGL.glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(n));
            // The guard keeps the count from going negative for 0 or 1 vertices.
            return n >= 2 ? int(n) - 2 : 0;
        case 2: {
            // Each quad is four vertices, six 16-bit indices and two triangles. Ten vertices make
            // two quads, 12 indices and a result of 4, and the two left over are not drawn.
            // maxQuads keeps the draw within the bound index buffer, which is read from its start.
            size_t quads = std::min(n / 4, maxQuads);
            gGL.glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_SHORT, nullptr);
            return int(quads * 2);
        }
        case 3:
            gGL.glDrawArrays(GL_LINES, 0, GLsizei(n));
            return int(n / 2);
        default:
            return -1;
    }
}

void UnbindImmediateAttributesGLES(uint32_t enabledMask) {
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // The attributes were enabled by direct GL calls in BindImmediateAttributesGLES, so they are
    // disabled directly from its mask.
    for (int k = 0; k < 32; ++k)
        if (enabledMask & (1u << k)) gGL.glDisableVertexAttribArray(GLuint(k));
    DisableAllVertexAttributes();
}

// --- Texture combiners -----------------------------------------------------------------------------

namespace {
// What a TextureCombinersHandle really points to. The stages array is borrowed: deleting the
// handle leaves it alone, so it has to outlive the handle.
struct DrawPrepTextureCombiners {
    int count;
    const Tintora::TextureBinding* stages;
};
}  // namespace

TextureCombinersHandle* CreateTextureCombinersGLES(int count, const Tintora::TextureBinding* stages) {
    // Three attributes are reserved for position, normal and colour, and the sum must stay below
    // the limit: with 16 attributes, 12 stages are accepted and 13 are not. Callers must expect
    // null; SetTextureCombinersGLES and ApplyTextureCombinersGLES both check for it.
    if (count < 0 || count + 3 >= GetGLESCaps().gles.maxAttributes) return nullptr;
    return reinterpret_cast<TextureCombinersHandle*>(new DrawPrepTextureCombiners{count, stages});
}

// Takes the handle by reference so that it is null afterwards; a second call is then harmless,
// since deleting null does nothing.
void DeleteTextureCombinersGLES(TextureCombinersHandle*& combiners) {
    delete reinterpret_cast<DrawPrepTextureCombiners*>(combiners);
    combiners = nullptr;
}

void SetTextureCombinersGLES(GfxThreadableDevice& device, TextureCombinersHandle* combiners,
                             const Tintora::PropertySheet* props) {
    if (combiners == nullptr) return;
    const DrawPrepTextureCombiners& object = *reinterpret_cast<DrawPrepTextureCombiners*>(combiners);
    int n = std::max(0, std::min(object.count, GetGLESCaps().maxTexCoords));
    // At least one element, so that data() is a usable pointer even with no stages. Both vectors
    // end with this function.
    std::vector<Tintora::TexEnvData> envData(size_t(std::max(n, 1)));
    std::vector<float> colors(size_t(std::max(object.count, 1)) * 4, 0.0f);
    for (int i = 0; i < n; ++i) PrepareTextureStageEnvData(object.stages[i], props, envData[size_t(i)]);
    // Environment data stops at the texture-coordinate limit, but colours are resolved for each
    // stage, four floats apiece.
    for (int i = 0; i < object.count; ++i)
        PrepareTextureStageConstantColor(object.stages[i], props, &colors[size_t(i) * 4]);
    device.SetTextureCombinersThreadable(combiners, envData.data(), colors.data());
}

// texEnvData needs an entry, and texColors four floats, for each stage up to the
// texture-coordinate limit, the layout SetTextureCombinersGLES builds.
bool ApplyTextureCombinersGLES(GlesDeviceState& s, DrawInputsGLES& in, TextureCombinersHandle* combiners,
                               const Tintora::TexEnvData* texEnvData, const float* texColors) {
    if (combiners == nullptr) return false;
    const DrawPrepTextureCombiners& object = *reinterpret_cast<DrawPrepTextureCombiners*>(combiners);
    int maxUnits = GetGLESCaps().maxTexCoords;
    int n = std::max(0, std::min(object.count, maxUnits));
    s.ffTextureUnitCount = std::min(n, 8);
    for (int i = 0; i < n; ++i) {
        ApplyTexEnvData(i, i, texEnvData[i]);
        // There are eight unit records; a stage beyond them has its texture applied but nothing
        // recorded.
        if (i < 8) {
            TextureUnitRecordGLES& unit = s.textures[i];
            std::memcpy(unit.envColor, &texColors[i * 4], 16);
            unit.colorCombiner = object.stages[i].colorCombiner;
            unit.alphaCombiner = object.stages[i].alphaCombiner;
        }
    }
    // Drops texgen needs left over from an earlier pass with more stages, which
    // IsTexGenInputRequiredGLES would otherwise still report for unit -1. The masks have 32 bits,
    // which bounds the shift.
    for (int i = n; i < maxUnits && i < 32; ++i) {
        in.texGenPositionUnits &= ~(1u << i);
        in.texGenNormalUnits &= ~(1u << i);
    }
    // Binding the textures may have raised the count past the stages.
    s.ffTextureUnitCount = std::min(n, 8);
    // With no GLSL program set, the next PrepareDrawGLES builds a fixed-function key.
    in.gpuProgram = nullptr;
    in.gpuProgramParams = nullptr;
    return true;
}

// --- Small fixed-function inputs -------------------------------------------------------------------

void SetLightGLES(GfxDevice& device, GlesDeviceState& state, int light, const VertexLightData& data) {
    // Only four vertex lights exist here; other indices are ignored. The light count is left as it
    // is, and DisableLightsGLES sets it.
    if (light < 0 || light > 3) return;
    state.lightTypes[light] = data.type;
    SetupVertexLightParams(device, light, data);
}

void SetWorldMatrixGLES(DrawInputsGLES& inputs, const float* matrix) {
    std::memcpy(inputs.worldMatrix, matrix, 64);
    // Only marks the world-view product stale; it is multiplied out once, at the next draw or
    // query, however many matrices are set before.
    inputs.matrixDirty |= 1;
}

void SetViewMatrixGLES(GfxDevice& device, DrawInputsGLES& inputs, const float* matrix) {
    // Both bits, because the world matrix is replaced below as well. A caller that wants its own
    // world matrix must therefore set it after the view.
    inputs.matrixDirty |= 3;
    std::memcpy(inputs.viewMatrix, matrix, 64);
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    std::memcpy(values.GetMatrixParam(kShaderMatView).m_Data, matrix, 64);
    // Uses the projection stored at this moment, so a new projection has to be set before the view
    // to be part of this product.
    MultiplyMatrices4x4(values.GetMatrixParam(kShaderMatProj), values.GetMatrixParam(kShaderMatView),
                        values.GetMatrixParam(kShaderMatViewProj));
    const Matrix4x4f identity;
    std::memcpy(inputs.worldMatrix, identity.m_Data, 64);
}

void SetProjectionMatrixGLES(GfxDevice& device, DrawInputsGLES& inputs, const float* matrix) {
    std::memcpy(inputs.projectionMatrix, matrix, 64);
    std::memcpy(device.GetBuiltinParamValues().GetMatrixParam(kShaderMatProj).m_Data, matrix, 64);
    inputs.matrixDirty |= 4;
}

void GetWorldViewMatrixGLES(DrawInputsGLES& inputs, float* outMatrix) {
    // The same deferred product as in PrepareDrawGLES; clearing the bits here lets the next draw
    // reuse it.
    if (inputs.matrixDirty & 3) {
        Matrix4x4f view, world, worldView;
        std::memcpy(view.m_Data, inputs.viewMatrix, 64);
        std::memcpy(world.m_Data, inputs.worldMatrix, 64);
        MultiplyMatrices4x4(view, world, worldView);
        std::memcpy(inputs.worldViewMatrix, worldView.m_Data, 64);
        inputs.matrixDirty &= ~3u;
    }
    std::memcpy(outMatrix, inputs.worldViewMatrix, 64);
}

void SetAmbientGLES(GfxDevice& device, DrawInputsGLES& in, const float* ambient) {
    std::memcpy(in.lightModelAmbient, ambient, 16);
    device.GetBuiltinParamValues().SetVectorParam(kShaderVecLightModelAmbient, ambient[0], ambient[1], ambient[2],
                                                  ambient[3]);
}

// Resets mode and density but keeps colour, start and end. With mode 0, PrepareDrawGLES writes no
// fog vectors.
void DisableFogGLES(GlesDeviceState& state) {
    if (state.fog.fogMode != 0) {
        state.fog.fogMode = 0;
        state.fog.density = 0.0f;
    }
}

bool IsTexGenInputRequiredGLES(const GlesDeviceState& state, const DrawInputsGLES& in, int unit, bool normal) {
    if (in.gpuProgram != nullptr) return false;
    // Unit -1 asks about the units as a whole and reads the masks; a specific unit reads its own
    // record, and one outside the active count needs nothing.
    if (unit == -1) return (normal ? in.texGenNormalUnits : in.texGenPositionUnits) != 0;
    if (unit < 0 || unit >= state.ffTextureUnitCount) return false;
    return (normal ? state.textures[unit].usesNormal : state.textures[unit].usesPosition) != 0;
}

void CreateFogVariantGLES(SubProgram* program, int fogMode) {
    if (program == nullptr) return;
    auto* glsl = dynamic_cast<GlslGpuProgramGLES*>(program->GetGpuProgram());
    // Covers a null GPU program too, as the cast then gives null. A mode whose low two bits are 0
    // has no fog variant to make.
    if (glsl == nullptr || (fogMode & 3) == 0) return;
    glsl->CreateFogVariant(fogMode & 3, program->GetParameters(fogMode), &program->GetChannels());
}
