// The ES 3 device's draw inputs, draw preparation and immediate mode. Preparation is shared with the
// ES 2 device (../gles/DrawPreparationGLES.h); this level writes built-in matrices a program keeps
// in uniform blocks into the block's CPU copy and commits the dirty blocks before the draw.

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles/DrawPreparationGLES.h"
#include "Runtime/GfxDevice/gles/FixedFunctionGLES.h"
#include "Runtime/GfxDevice/gles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/gles/TextureUploadGLES.h"
#include "Runtime/GfxDevice/gles/UniformBufferSet.h"
#include "Runtime/GfxDevice/gles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/gles30/VBOGLES30.h"
#include "Runtime/Shaders/runtime/ShaderProgram.h"
#include "platform/ios/MainGLContext.h"

namespace {

// Created on first use and shared by draw preparation, the release function and the program count
// below.
FixedFunctionCacheGLES& DrawES3FFCache() {
    static FixedFunctionCacheGLES* cache = new FixedFunctionCacheGLES();
    return *cache;
}

// Where the matrices of the selected program go: plain uniforms, or the program's uniform blocks.
struct DrawES3MatrixTarget {
    const BuiltinShaderParamIndices* table;
    const GpuProgramParameters* params;
    UniformBufferSet* buffers;
};

// Callback that WriteBuiltinMatricesGLES receives from BeforeDrawCall, so context must point to a
// DrawES3MatrixTarget that lives through that call. The cbID of the matrix chooses the route: -1
// sets a plain uniform, another value names the block to look up.
void DrawES3WriteMatrix(int index, int location, const float* values, void* context) {
    const DrawES3MatrixTarget& target = *static_cast<const DrawES3MatrixTarget*>(context);
    bool normal = index == kBuiltinMatNormal;
    int block = target.table->mat[index].cbID;
    if (block == -1) {
        if (normal)
            gGL.glUniformMatrix3fv(location, 1, GL_FALSE, values);
        else
            gGL.glUniformMatrix4fv(location, 1, GL_FALSE, values);
        return;
    }
    // A block missing from the program's list is not written.
    const std::vector<GpuProgramParameters::ConstantBuffer>& blocks = target.params->GetConstantBuffers();
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].name != block) continue;
        // Blocks are bound at their index in the program unless a binding point was recorded.
        int binding = blocks[i].bindPoint >= 0 ? blocks[i].bindPoint : int(i);
        // The row is looked up by name, binding and size. If there is none yet, the block is added
        // and looked up again, and if that fails too, the matrix is skipped.
        int row = FindUniformBuffer(*target.buffers, block, binding, blocks[i].size);
        if (row < 0) {
            AddUniformBuffer(*target.buffers, block, blocks[i].size);
            row = FindUniformBuffer(*target.buffers, block, binding, blocks[i].size);
        }
        // The normal matrix is 3x3, nine floats or 36 bytes. The other matrices are 4x4, sixteen
        // floats or 64 bytes.
        if (row >= 0) SetUniformBufferData(*target.buffers, row, location, values, normal ? 36 : 64);
        return;
    }
}

// 512 quads of 16-bit indices: quad q gives 4q+1, 4q+2, 4q, 4q+2, 4q+3, 4q.
constexpr int kDrawES3ImmediateQuads = 512;

}  // namespace

void ReleaseFixedFunctionProgramsGLES30() { ReleaseFixedFunctionCacheGLES(DrawES3FFCache()); }
size_t GetFixedFunctionProgramCountGLES30() { return DrawES3FFCache().programs.size(); }

// --- Fixed-function inputs and programs ----------------------------------------------------------------

void GfxDeviceGLES30::SetInverseScale(float invScale) {
    GfxDevice::SetInverseScale(invScale);
    // The draw reads this copy: BeforeDrawCall passes it to WriteBuiltinScaleGLES.
    m_State.inverseScale = invScale;
}

// Records the settings without a GL call. They reach the next draw when BeforeDrawCall hands
// m_State to PrepareDrawGLES.
void GfxDeviceGLES30::SetFFLighting(bool on, bool separateSpecular, int colorMaterial) {
    m_State.lighting = on;
    m_State.separateSpecular = separateSpecular;
    m_State.colorMaterial = colorMaterial;
}

void GfxDeviceGLES30::SetMaterial(const float* ambient, const float* diffuse, const float* specular,
                                  const float* emissive, float shininess) {
    SetMaterialGLES(m_State, ambient, diffuse, specular, emissive, shininess);
}

void GfxDeviceGLES30::SetColor(const float* color) {
    std::memcpy(m_State.ffColor, color, 16);
    // The colour also becomes the current immediate colour, so immediate vertices added after this
    // call carry it.
    ImmediateColor(color[0], color[1], color[2], color[3]);
}

// The shared helper takes two state arguments, and on this device one object serves as both.
void GfxDeviceGLES30::DisableLights(int startLight) { DisableLightsGLES(m_State, m_State, startLight); }

void GfxDeviceGLES30::SetLight(int light, const VertexLightData& data) { SetLightGLES(*this, m_State, light, data); }

void GfxDeviceGLES30::SetAmbient(const float* ambient) { SetAmbientGLES(*this, m_State, ambient); }

void GfxDeviceGLES30::EnableFog(const GfxFogParams& fog) { m_State.fog = fog; }

void GfxDeviceGLES30::DisableFog() { DisableFogGLES(m_State); }

void GfxDeviceGLES30::DestroySubProgram(SubProgram* subprogram) { delete subprogram; }

void GfxDeviceGLES30::SetShadersThreadable(const ChannelAssigns*, GpuProgram* const* programs,
                                           const GpuProgramParameters* const* params,
                                           const uint8_t* const* paramsBuffer) {
    SetShadersGLES(m_State, programs, params, paramsBuffer);
}

void GfxDeviceGLES30::CreateShaderParameters(SubProgram* program, int fogMode) {
    CreateFogVariantGLES(program, fogMode);
}

bool GfxDeviceGLES30::IsPositionRequiredForTexGenUnit(int unit) {
    return IsTexGenInputRequiredGLES(m_State, m_State, unit, false);
}

bool GfxDeviceGLES30::IsNormalRequiredForTexGenUnit(int unit) {
    return IsTexGenInputRequiredGLES(m_State, m_State, unit, true);
}

// The two queries without a unit pass -1 where the per-unit ones pass their number. The last
// argument chooses the input asked about: false for position, true for normal.
bool GfxDeviceGLES30::IsPositionRequiredForTexGen() { return IsTexGenInputRequiredGLES(m_State, m_State, -1, false); }

bool GfxDeviceGLES30::IsNormalRequiredForTexGen() { return IsTexGenInputRequiredGLES(m_State, m_State, -1, true); }

// --- Draw preparation ----------------------------------------------------------------------------------

void GfxDeviceGLES30::BeforeDrawCall(bool) {
    ios::NoteGLDrawQueued();
    // Preparation comes first because it yields the parameter table, the parameters and the cache
    // that the writes below work with.
    PreparedDrawGLES prepared = PrepareDrawGLES(m_State, m_State, DrawES3FFCache(), 300);
    m_StageParamIndices[kShaderVertex] = prepared.table;
    DrawES3MatrixTarget target{prepared.table, prepared.params, &m_State.uniformBuffers};
    WriteBuiltinMatricesGLES(*prepared.table, MatrixInputsGLES(m_State, m_State), &DrawES3WriteMatrix, &target);
    WriteBuiltinScaleGLES(*prepared.table, *prepared.cache, m_State.inverseScale);
    ApplyQueuedMaterialValues(*this, m_MaterialProperties.data(), m_MaterialProperties.size(),
                              m_MaterialPropertyValues.data(), m_MaterialPropertyValues.size(),
                              m_State.gpuProgram != nullptr, m_State.gpuProgramParams, prepared.cache);
    // The queue belongs to this one draw. Left in place, its values would be applied again by the
    // next draw.
    m_MaterialProperties.clear();
    m_MaterialPropertyValues.clear();
    // Comes last, since the matrix writes above may have changed the CPU copies of the blocks.
    // Committed earlier, the draw would read the previous matrices.
    CommitUniformBuffers(m_State.uniformBuffers);
}

// --- Immediate mode ------------------------------------------------------------------------------------

void GfxDeviceGLES30::ResetImmediateMode() {
    ImmediateModeGLES30& im = m_State.immediate;
    // The index buffer goes back to the pool and the pointer is cleared, so the next quad batch
    // acquires and fills a new one in ImmediateEnd.
    if (im.quadIndexBuffer != nullptr) im.quadIndexBuffer->Release();
    im.quadIndexBuffer = nullptr;
    im.vertices.clear();
    im.current = ImmediateVertexGLES30{};
}

void GfxDeviceGLES30::ImmediateVertex(float x, float y, float z) {
    ImmediateModeGLES30& im = m_State.immediate;
    // A full batch is drawn and a new one begun in the same mode before the vertex is added.
    // Beginning a batch clears the vertex list but not the current attributes, so normal, colour
    // and texture coordinates carry over the split.
    if (ImmediateBatchFullGLES(im.mode, im.vertices.size())) {
        int mode = im.mode;
        ImmediateEnd();
        ImmediateBegin(mode);
    }
    im.current.position[0] = x;
    im.current.position[1] = y;
    im.current.position[2] = z;
    // The position completes a vertex: the current attributes are copied along with it. A colour
    // or normal set afterwards affects later vertices, not this one.
    im.vertices.push_back(im.current);
}

void GfxDeviceGLES30::ImmediateNormal(float x, float y, float z) {
    float* n = m_State.immediate.current.normal;
    n[0] = x;
    n[1] = y;
    n[2] = z;
}

void GfxDeviceGLES30::ImmediateColor(float r, float g, float b, float a) {
    const float in[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i) m_State.immediate.current.color[i] = ImmediateColorByteGLES(in[i]);
}

void GfxDeviceGLES30::ImmediateTexCoordAll(float x, float y, float z) {
    int units = std::max(0, std::min(GetGLESCaps().maxTexImageUnits, 32));
    for (int i = 0; i < units; ++i) {
        float* t = m_State.immediate.current.texCoord[i];
        t[0] = x;
        t[1] = y;
        t[2] = z;
    }
}

void GfxDeviceGLES30::ImmediateTexCoord(int unit, float x, float y, float z) {
    // Units 0 to 7 are accepted. Another number is reported and leaves the current coordinates as
    // they were.
    if (unit < 0 || unit > 7) {
        ErrorString("Invalid unit for texcoord");
        return;
    }
    float* t = m_State.immediate.current.texCoord[unit];
    t[0] = x;
    t[1] = y;
    t[2] = z;
}

// Vertices collected but not yet drawn are discarded. The current attributes stay as last set.
void GfxDeviceGLES30::ImmediateBegin(int topology) {
    m_State.immediate.mode = topology;
    m_State.immediate.vertices.clear();
}

void GfxDeviceGLES30::ImmediateEnd() {
    ImmediateModeGLES30& im = m_State.immediate;
    size_t n = im.vertices.size();
    // An empty batch returns before BeforeDrawCall, so queued material values remain for the next
    // real draw.
    if (n == 0) return;
    const int stride = int(sizeof(ImmediateVertexGLES30));
    const int bytes = int(n) * stride;
    // Four vertices or fewer come straight from client memory; larger batches from a pooled buffer. Where the driver
    // carries out the calls on a thread of its own, a draw from client memory waits for that thread and is carried out
    // on this one: every batch comes from a buffer there.
    DataBufferGLES30* vertexBuffer = nullptr;
    if (bytes >= 2048 || ios::GLCallsGoThroughDriverThread()) {
        vertexBuffer = AcquireDataBuffer(GetDataBufferPool(), bytes, kDataBufferDynamicVertices);
        if (vertexBuffer != nullptr) vertexBuffer->Upload(0, bytes, im.vertices.data());
    }
    // Mode 2 draws quads as indexed triangles. The index buffer is built once and kept for later
    // batches: 512 quads give 3072 indices or 6144 bytes. Quad 1 becomes 5, 6, 4 and 6, 7, 4, and
    // the highest index is 2047, well within 16 bits.
    if (im.mode == 2 && im.quadIndexBuffer == nullptr) {
        uint16_t indices[kDrawES3ImmediateQuads * 6];
        for (int q = 0; q < kDrawES3ImmediateQuads; ++q) {
            uint16_t b = uint16_t(q * 4);
            uint16_t* o = indices + q * 6;
            o[0] = uint16_t(b + 1);
            o[1] = uint16_t(b + 2);
            o[2] = b;
            o[3] = uint16_t(b + 2);
            o[4] = uint16_t(b + 3);
            o[5] = b;
        }
        im.quadIndexBuffer = AcquireDataBuffer(GetDataBufferPool(), int(sizeof(indices)), kDataBufferStaticIndices);
        // AllocateStorage replaces the storage whole, so it suits a new buffer and one reused from
        // the pool alike.
        if (im.quadIndexBuffer != nullptr) im.quadIndexBuffer->AllocateStorage(int(sizeof(indices)), indices);
    }
    // Immediate vertices always carry a colour: a mesh drawn before without one must not leave the
    // fixed-function programs on the constant colour.
    SetHasVertexColorGLES30(true);
    BeforeDrawCall(true);
    // Binding follows the uploads because they leave their targets at 0. Name 0 selects client
    // memory, which GL reads during the draw, so im.vertices must not change before the draw call
    // returns.
    uint32_t enabled = BindImmediateAttributesGLES(vertexBuffer != nullptr ? vertexBuffer->GetName() : 0,
                                                   reinterpret_cast<const uint8_t*>(im.vertices.data()), stride);
    // Stays -1 when quads have no index buffer. A negative count means nothing was drawn, and the
    // statistics are then left alone.
    int primitives = -1;
    if (im.mode == 2) {
        if (im.quadIndexBuffer != nullptr) {
            gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, im.quadIndexBuffer->GetName());
            primitives = DrawImmediateVerticesGLES(2, n, kDrawES3ImmediateQuads);
            im.quadIndexBuffer->MarkUsed();
        }
    } else {
        primitives = DrawImmediateVerticesGLES(im.mode, n, 0);
    }
    if (primitives >= 0) {
        m_Stats.draw.calls += 1;
        m_Stats.draw.tris += primitives;
        m_Stats.draw.trisSent += primitives;
        m_Stats.draw.verts += int32_t(n);
    }
    // The mask returned by the bind call tells which attributes to switch off again.
    UnbindImmediateAttributesGLES(enabled);
    if (vertexBuffer != nullptr) {
        // MarkUsed must come before Release, which decides by the last use frame. In the other
        // order the buffer could go straight to the free list, and the next batch could overwrite
        // vertices the GPU has yet to read.
        vertexBuffer->MarkUsed();
        vertexBuffer->Release();
    }
    // The emptied list makes a second ImmediateEnd do nothing, and its capacity is kept for the
    // next batch.
    im.vertices.clear();
}
