/*
 * Implements the OpenGL ES 2.0 graphics device over the shared GLES helpers and the function table
 * gGL. Setters mostly record values in m_State and call GL only where the recorded value differs,
 * so m_State has to mirror the context; InvalidateState resets that mirror after anything else may
 * have touched GL. Draws go through BeforeDrawCall, which applies the render targets, picks a
 * program and writes its built-in values. Immediate-mode calls gather vertices on the CPU, and
 * ImmediateEnd draws them by the same path. CreateGfxDeviceGLES20 needs a context, entry points
 * and caps, in that order, before it constructs the device.
 */
#include "Runtime/GfxDevice/gles20/GfxDeviceGLES20.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/gles/DrawPreparationGLES.h"
#include "Runtime/GfxDevice/gles/FixedFunctionGLES.h"
#include "Runtime/GfxDevice/gles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/gles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/gles/StreamingTextureGLES.h"
#include "Runtime/GfxDevice/gles/TextureUploadGLES.h"
#include "Runtime/GfxDevice/gles20/CapsGLES20.h"
#include "Runtime/GfxDevice/gles20/VBOGLES20.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderProgram.h"
#include "Runtime/Shaders/runtime/TexEnv.h"
#include "Runtime/Shaders/runtime/TextureBinding.h"
#include "Runtime/Textures/TextureFormat.h"
#include "platform/ios/MainGLContext.h"

namespace {

// Built-in vectors this device writes (indices of the built-in vector table).
enum {
    // The order matters as well as the numbers: InvalidateState walks 110 to 114 as one range set
    // to ones and 115 to 117 as another set to zeros. A new index placed between them would be
    // caught by one of those loops.
    kES2VecFrontEmission = 110,
    kES2VecFrontAmbient = 111,
    kES2VecFrontDiffuse = 112,
    kES2VecFrontSpecular = 113,
    kES2VecFrontShininess = 114,
    kES2VecAlphaTestReference = 115,
    kES2VecFogColor = 116,
    kES2VecFogParams = 117,
};

// Indexed by the engine's comparison number: 5 gives GL_GREATER, the case SetBlendState treats
// specially, and both 0 and 8 give GL_ALWAYS. Only the alpha test reads this table; depth and
// stencil use the copy in ES2RenderStateTables, so the two must stay in step.
const GLenum kES2CompareFuncs[9] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                    GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
// Indexed by the engine's blend factor number. Ordinary transparency, source 5 and destination 10,
// becomes GL_SRC_ALPHA and GL_ONE_MINUS_SRC_ALPHA.
const GLenum kES2BlendFactors[11] = {GL_ZERO,
                                     GL_ONE,
                                     GL_DST_COLOR,
                                     GL_SRC_COLOR,
                                     GL_ONE_MINUS_DST_COLOR,
                                     GL_SRC_ALPHA,
                                     GL_ONE_MINUS_SRC_COLOR,
                                     GL_DST_ALPHA,
                                     GL_ONE_MINUS_DST_ALPHA,
                                     GL_SRC_ALPHA_SATURATE,
                                     GL_ONE_MINUS_SRC_ALPHA};
const GLenum kES2BlendOps[6] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN_EXT, GL_MAX_EXT, 0};

// The ES 2 level's tables for the shared state interning (comparison 0 is GL_ALWAYS here).
const RenderStateTablesGLES& ES2RenderStateTables() {
    // Function-local static, so it is built on first use and the returned reference stays valid
    // for the callers that intern depth and stencil states.
    static const RenderStateTablesGLES tables = {
        {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS},
        {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP},
        {GL_ZERO, GL_ONE, GL_DST_COLOR, GL_SRC_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR,
         GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA},
        {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN_EXT, GL_MAX_EXT}};
    return tables;
}

template <size_t N>
GLenum ES2Lookup(const GLenum (&table)[N], int index) {
    // An index outside the table falls back to entry 0 instead of reading past the end. With the
    // 11 blend factors, -1 and 11 both give GL_ZERO. The cast to size_t comes after the sign test,
    // since a negative number would otherwise turn into a huge one.
    return index >= 0 && size_t(index) < N ? table[index] : table[0];
}

void ES2Identity(float* m) {
    // In a 4 x 4 matrix stored flat the diagonal sits at 0, 5, 10 and 15, which are the multiples
    // of 5 below 16.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void ES2Fill(float* v, int n, float value) {
    for (int i = 0; i < n; ++i) v[i] = value;
}

// The fixed-function cache of this device.
FixedFunctionCacheGLES& ES2FFCache() {
    // Allocated once and never deleted, so no destructor runs at process exit, when the GL context
    // may already be gone. The cache is shared by the whole process rather than owned by a device;
    // its programs are dropped through ReleaseFixedFunctionProgramsGLES2.
    static FixedFunctionCacheGLES* cache = new FixedFunctionCacheGLES();
    return *cache;
}

void ES2WriteMatrix(int index, int location, const float* values, void*) {
    // The normal matrix is the one built-in sent as 3 x 3, so values must hold 9 floats for it and
    // 16 for the others. The transpose argument has to be GL_FALSE, as ES 2.0 accepts nothing
    // else.
    if (index == kBuiltinMatNormal)
        gGL.glUniformMatrix3fv(location, 1, GL_FALSE, values);
    else
        gGL.glUniformMatrix4fv(location, 1, GL_FALSE, values);
}

}  // namespace

// --- Construction and state ------------------------------------------------------------------------

GfxDeviceGLES20::GfxDeviceGLES20() {
    // Room for 2048 quads at 12 bytes each, six 16-bit indices, which makes 24576 bytes. The
    // device owns the block and frees it in the destructor.
    m_State.immediate.quadIndices =
        static_cast<uint16_t*>(MORVA_MALLOC_ALIGNED(MemoryLabel::ImmediateGeometry, 2048 * 12, 16));
    // Splits each quad into two triangles that share its first corner. Quad 1 has base 4 and gets
    // 5, 6, 4 and 6, 7, 4. The highest index is 2047 * 4 + 3 = 8191, which fits in 16 bits.
    for (uint32_t q = 0; q < 2048; ++q) {
        uint16_t base = uint16_t(q * 4);
        uint16_t* o = m_State.immediate.quadIndices + q * 6;
        o[0] = uint16_t(base + 1);
        o[1] = uint16_t(base + 2);
        o[2] = base;
        o[3] = uint16_t(base + 2);
        o[4] = uint16_t(base + 3);
        o[5] = base;
    }
    ES2Identity(m_State.worldMatrix);
    ES2Identity(m_State.projectionMatrix);
    ES2Identity(m_State.worldViewMatrix);
    ES2Identity(m_State.viewMatrix);
    m_State.device = this;
    // Free functions such as SetHasVertexColorGLES2 reach the device state through this pointer,
    // so it is set before the helpers below run.
    gGlesState = &m_State;
    ResetStreamingTexturesGLES();
    PrintToConsole("Creating OpenGLES2.0 graphics device\n");
    ResetDeviceState();
    InitRenderSurfacesGLES();
    InvalidateState();
    m_Renderer = kGfxRendererGLES20;
    m_IsThreadable = true;
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
    // InvalidateState leaves these three pointers alone, so they are cleared here to make the
    // first state of each kind count as new. The depth state is absent because InvalidateState has
    // already given it a real value.
    m_State.currentBlend = nullptr;
    m_State.currentStencil = nullptr;
    m_State.currentRaster = nullptr;
    m_AuxFramebuffers[0] = m_AuxFramebuffers[1] = 0;
    m_BackBufferColor = GetBackbufferColorSurfaceGLES();
    m_BackBufferDepth = GetBackbufferDepthSurfaceGLES();
}

GfxDeviceGLES20::~GfxDeviceGLES20() {
    // GL objects are deleted here, so the context must still exist and be current on the calling
    // thread.
    for (GLuint& framebuffer : m_AuxFramebuffers)
        if (framebuffer != 0) gGL.glDeleteFramebuffers(1, &framebuffer);
    delete m_State.dynamicVBO;
    m_State.dynamicVBO = nullptr;
    ReleaseImmediateIndexBuffer();
    MORVA_FREE(MemoryLabel::ImmediateGeometry, m_State.immediate.quadIndices);
    // The blend, depth, stencil and raster states handed out by the Create functions live in this
    // store, so pointers to them are dead from here on.
    FreeRenderStatesGLES(m_State.renderStates);
    ClearUniformBuffers(m_State.uniformBuffers);
    if (m_State.shellColor != nullptr) DeleteMainSurfaceRecord(m_State.shellColor);
    if (m_State.shellDepth != nullptr) DeleteMainSurfaceRecord(m_State.shellDepth);
    // Cleared only if it still points at this device, so that destroying an old device does not
    // cut off a newer one that has taken the pointer over.
    if (gGlesState == &m_State) gGlesState = nullptr;
}

// The device keeps two spare framebuffer names for targets, resolves, grabs and read-back, made on
// first need; count is how many of them the operation wants.
void GfxDeviceGLES20::EnsureAuxFramebuffers(int count) {
    // Names already made are kept, so asking for two after one adds just the second. A zero entry
    // means not made yet, which is why ReloadResources sets both back to zero.
    for (int i = 0; i < count && i < 2; ++i)
        if (m_AuxFramebuffers[i] == 0) gGL.glGenFramebuffers(1, &m_AuxFramebuffers[i]);
}

void GfxDeviceGLES20::ReleaseImmediateIndexBuffer() {
    // Zeroing the name makes ImmediateEnd build the buffer again at the next quad batch. The CPU
    // copy in quadIndices is kept for that.
    if (m_State.immediate.quadIndexBuffer != 0) {
        gGL.glDeleteBuffers(1, &m_State.immediate.quadIndexBuffer);
        m_State.immediate.quadIndexBuffer = 0;
    }
}

// Two flips cancel out: with both flags equal the front face is clockwise, and with just one set
// it is counter-clockwise.
void GfxDeviceGLES20::ApplyWinding() { gGL.glFrontFace(m_State.flipBackface == m_State.userBackface ? GL_CW : GL_CCW); }

void GfxDeviceGLES20::InvalidateState() {
    GlesDeviceStateES2& s = m_State;
    // Most values below are ones no caller normally passes, such as -1, so the next setter sees a
    // difference and sends its state to GL again. A field newly cached in m_State needs a reset
    // here too, or it may go on describing state that GL no longer has.
    s.fog.fogMode = -1;
    s.fog.start = s.fog.end = s.fog.density = -1.0f;
    ES2Fill(s.fog.color, 4, -1.0f);
    for (TextureUnitRecordGLES& unit : s.textures) ResetTextureUnitRecordGLES(unit);
    // Name 0 is a valid binding in GL, so unknown is marked by -1. Together with the unit count of
    // 0 below, this stops SetTexture from skipping a bind.
    for (int i = 0; i < 32; ++i) s.boundTextures[i] = s.boundDimensions[i] = -1;
    s.ffTextureUnitCount = 0;
    s.gpuProgram = nullptr;
    s.gpuProgramParams = nullptr;
    s.paramValues.clear();
    s.currentProgram = GLuint(-1);
    for (int& type : s.lightTypes) type = kLightTypeDirectional;
    s.activeLightCount = 0;
    s.lightCount = 0;
    // SetBlendState returns early when both the state pointer and the reference match. The pointer
    // is not cleared here, so it is this value that makes the next call with an ordinary reference
    // of 0 to 1 go through.
    s.alphaRef = -1.0f;
    s.colorMaterial = 0xFF;
    s.lighting = false;
    s.separateSpecular = false;
    s.vertexColorPresent = true;
    s.alphaFunc = -1;
    // Neither 0 nor 1, so SetBlendState issues its enable or disable whichever way the next state
    // goes.
    s.blendEnabled = -1;
    for (uint32_t& f : s.blendFuncs) f = uint32_t(-1);
    s.blendEquations[0] = s.blendEquations[1] = uint32_t(-1);
    s.cullMode = -1;
    s.flipBackface = s.userBackface = 0;
    s.normalizationMode = -1;
    s.scissorEnabled = -1;
    ES2Fill(s.materialDiffuse, 4, -1.0f);
    ES2Fill(s.materialAmbient, 4, -1.0f);
    ES2Fill(s.materialSpecular, 4, -1.0f);
    ES2Fill(s.materialEmission, 4, -1.0f);
    ES2Fill(s.lightModelAmbient, 4, -1.0f);
    s.materialShininess = -1.0f;
    s.slopeDepthBias = s.depthBias = -1000.0f;
    s.colorMask = -1;
    ES2Fill(s.ffColor, 4, -1.0f);
    s.activeTextureUnit = -1;
    s.texGenPositionUnits = s.texGenNormalUnits = 0;
    std::memset(s.viewport, 0, sizeof(s.viewport));
    std::memset(s.scissorRect, 0, sizeof(s.scissorRect));
    // Plays the same part for SetStencilState, whose current pointer is also left as it was: a
    // reference of 0 or more no longer matches, so the whole stencil state is sent again.
    s.stencilRef = -1;
    // Matches the two backface flags zeroed above, since ApplyWinding picks GL_CW when they are
    // equal. Changing one without the other would leave the winding out of step until a flag next
    // changes.
    gGL.glFrontFace(GL_CW);
    ReleaseImmediateIndexBuffer();
    s.immediate.vertices.clear();
    s.immediate.current = ImmediateVertexGLES2{};
    DisableAllVertexAttributes();
    s.matrixDirty = 7;
    // The constructor also runs this method, before CreateGfxDeviceGLES20 has returned the device
    // to its caller, hence the test.
    if (IsGfxDevice()) ApplyRenderTargetsGLES();
    GfxDepthState off;
    off.depthWrite = false;
    off.depthFunc = 0;
    // Depth is handled differently from the other states: SetDepthState compares against the
    // fields of the current state, so a real one is installed and the GL calls below bring the
    // context to the same setting, with test and writes off.
    s.currentDepth = CreateDepthState(off);
    gGL.glDepthFunc(GL_NEVER);
    gGL.glDisable(GL_DEPTH_TEST);
    gGL.glDepthMask(GL_FALSE);
    // Gives shaders defined inputs until real values arrive: ones for the material vectors and the
    // fixed-function colour, zeros for alpha reference, fog and the eight texture environment
    // colours.
    BuiltinShaderParamValues& values = GetBuiltinParamValues();
    for (int v = kES2VecFrontEmission; v <= kES2VecFrontShininess; ++v) values.SetVectorParam(v, 1, 1, 1, 1);
    for (int v = kES2VecAlphaTestReference; v <= kES2VecFogParams; ++v) values.SetVectorParam(v, 0, 0, 0, 0);
    values.SetVectorParam(kShaderVecFFColor, 1, 1, 1, 1);
    for (int i = 0; i < 8; ++i) values.SetVectorParam(kShaderVecFFTextureEnvColor0 + i, 0, 0, 0, 0);
}

// Makes the engine's chosen target the bound one before the plugin draws, as a target change may
// still be pending.
void GfxDeviceGLES20::BeforePluginRender() { ApplyRenderTargetsGLES(); }
// A plugin may leave any GL state behind, so nothing recorded before it ran can be relied on.
void GfxDeviceGLES20::AfterPluginRender() { InvalidateState(); }

// --- Render states ---------------------------------------------------------------------------------

DeviceBlendState* GfxDeviceGLES20::CreateBlendState(const GfxBlendState& state) {
    // No enum table is passed here, unlike for depth and stencil: blend factors and operations are
    // translated when SetBlendState applies them, while depth and stencil states already carry
    // their GL enums. The result belongs to m_State.renderStates and must not be deleted by the
    // caller.
    return InternBlendStateGLES(m_State.renderStates, state);
}

DeviceDepthState* GfxDeviceGLES20::CreateDepthState(const GfxDepthState& state) {
    return InternDepthStateGLES(m_State.renderStates, ES2RenderStateTables(), state);
}

DeviceStencilState* GfxDeviceGLES20::CreateStencilState(const GfxStencilState& state) {
    return InternStencilStateGLES(m_State.renderStates, ES2RenderStateTables(), state);
}

DeviceRasterState* GfxDeviceGLES20::CreateRasterState(const GfxRasterState& state) {
    return InternRasterStateGLES(m_State.renderStates, state);
}

void GfxDeviceGLES20::SetBlendState(const DeviceBlendState* state, float alphaRef) {
    GlesDeviceStateES2& s = m_State;
    // States are compared by address, so the alpha reference, which is not part of the state, has
    // to be compared separately.
    if (state == s.currentBlend && alphaRef == s.alphaRef) return;
    s.currentBlend = state;
    // Null only forgets the current state; GL and the other cached values stay as they are.
    if (state == nullptr) return;
    const GfxBlendState& d = state->desc;
    GLenum funcs[4] = {ES2Lookup(kES2BlendFactors, d.srcBlend), ES2Lookup(kES2BlendFactors, d.dstBlend),
                       ES2Lookup(kES2BlendFactors, d.srcBlendAlpha), ES2Lookup(kES2BlendFactors, d.dstBlendAlpha)};
    GLenum ops[2] = {ES2Lookup(kES2BlendOps, d.blendOp), ES2Lookup(kES2BlendOps, d.blendOpAlpha)};
    // One and zero for both colour and alpha replaces the destination, which is the same as no
    // blending. The blend operation is not looked at, so a state with these factors runs with
    // blending off whatever its operation.
    bool blending = !(funcs[0] == GL_ONE && funcs[1] == GL_ZERO && funcs[2] == GL_ONE && funcs[3] == GL_ZERO);

    // The mask has 8 for red, 4 for green, 2 for blue and 1 for alpha, so 14 writes colour but not
    // alpha. It depends on the bound target as well as on the state: without a colour surface
    // nothing is written, and on the flagged device a partial mask with blending into a
    // multisampled surface is widened, so 14 becomes 15.
    int mask = d.renderTargetWriteMask;
    if (IsActiveRenderTargetColorGLES()) {
        if (mask != 0 && mask != 15 && blending && GetGLES2DeviceCaps().colorMaskBuggyWithMSAA &&
            IsActiveRenderTargetMultisampledGLES())
            mask = 15;
    } else {
        mask = 0;
    }
    if (mask != s.colorMask) {
        gGL.glColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
        s.colorMask = mask;
    }
    // Factors and equations are not touched while blending is off. Their cached values still
    // describe GL, so turning blending on again with the same factors costs only the enable.
    if (!blending) {
        if (s.blendEnabled != 0) {
            gGL.glDisable(GL_BLEND);
            s.blendEnabled = 0;
        }
    } else {
        if (std::memcmp(funcs, s.blendFuncs, sizeof(funcs)) != 0) {
            gGL.glBlendFuncSeparate(funcs[0], funcs[1], funcs[2], funcs[3]);
            std::memcpy(s.blendFuncs, funcs, sizeof(funcs));
        }
        if (ops[0] != s.blendEquations[0] || ops[1] != s.blendEquations[1]) {
            // Minimum and maximum come from an extension. Without it neither GL nor the cached
            // equations change, so the cache keeps telling what GL really uses.
            bool minMax = ops[0] == GL_MIN_EXT || ops[0] == GL_MAX_EXT || ops[1] == GL_MIN_EXT || ops[1] == GL_MAX_EXT;
            if (!minMax || GetGLESCaps().hasBlendMinMax) {
                gGL.glBlendEquationSeparate(ops[0], ops[1]);
                s.blendEquations[0] = ops[0];
                s.blendEquations[1] = ops[1];
            }
        }
        if (s.blendEnabled != 1) {
            gGL.glEnable(GL_BLEND);
            s.blendEnabled = 1;
        }
    }
    int func = d.alphaTest;
    // Comparison 5 is greater-than. With a reference of 0.01 or less it would reject almost
    // nothing, so it is treated as no alpha test; a reference of 0.5 keeps the test.
    if (func == 5 && alphaRef <= 0.01f) func = 0;
    const GraphicsCaps& caps = GetGLESCaps();
    // Needs both the capability and a resolved entry point. The function and reference are
    // recorded below even when this block is skipped, because the early return above depends on
    // the reference.
    if (caps.gles.hasAlphaTestQCOM && gGlesExtensions->alphaFuncQCOM != nullptr &&
        (func != s.alphaFunc || alphaRef != s.alphaRef)) {
        if (func == 0) {
            gGL.glDisable(GL_ALPHA_TEST_QCOM);
        } else {
            gGlesExtensions->alphaFuncQCOM(ES2Lookup(kES2CompareFuncs, func), alphaRef);
            gGL.glEnable(GL_ALPHA_TEST_QCOM);
        }
    }
    s.alphaFunc = func;
    s.alphaRef = alphaRef;
}

void GfxDeviceGLES20::SetDepthState(const DeviceDepthState* state) {
    GlesDeviceStateES2& s = m_State;
    // Null is ignored and the current depth state stays in force, whereas null blend and stencil
    // states clear their current pointer.
    if (state == s.currentDepth || state == nullptr) return;
    const DeviceDepthState* previous = s.currentDepth;
    int previousFunc = previous != nullptr ? previous->desc.depthFunc : -1;
    // With no previous state, the write flag is taken as the opposite of the wanted one, and the
    // function as -1, so both differ and are sent to GL.
    bool previousWrite = previous != nullptr ? previous->desc.depthWrite : !state->desc.depthWrite;
    if (state->desc.depthFunc != previousFunc) {
        if (state->desc.depthFunc == 0) {
            gGL.glDisable(GL_DEPTH_TEST);
        } else {
            // Covers both -1, nothing known, and 0, test disabled. Going from one active
            // comparison to another, say 2 to 4, changes just the function.
            if (previousFunc <= 0) gGL.glEnable(GL_DEPTH_TEST);
            gGL.glDepthFunc(state->glFunc);
        }
    }
    if (state->desc.depthWrite != previousWrite) gGL.glDepthMask(state->desc.depthWrite ? GL_TRUE : GL_FALSE);
    s.currentDepth = state;
}

void GfxDeviceGLES20::SetStencilState(const DeviceStencilState* state, int stencilRef) {
    GlesDeviceStateES2& s = m_State;
    // The reference is not part of the state object, so the same state with another reference
    // still has to be sent.
    if (state == s.currentStencil && stencilRef == s.stencilRef) return;
    s.currentStencil = state;
    if (state == nullptr) return;
    const GfxStencilState& d = state->desc;
    if (d.stencilEnable)
        gGL.glEnable(GL_STENCIL_TEST);
    else
        gGL.glDisable(GL_STENCIL_TEST);
    // The eight enums are laid out as comparison, fail, depth fail and pass for the front face,
    // then the same four for the back face. The reference and both masks are shared by the two
    // faces.
    const GLenum* e = state->glEnums;
    if (GetGLES2DeviceCaps().hasTwoSidedStencil) {
        gGL.glStencilFuncSeparate(GL_FRONT, e[0], stencilRef, d.readMask);
        gGL.glStencilOpSeparate(GL_FRONT, e[1], e[2], e[3]);
        gGL.glStencilFuncSeparate(GL_BACK, e[4], stencilRef, d.readMask);
        gGL.glStencilOpSeparate(GL_BACK, e[5], e[6], e[7]);
    } else {
        // The calls without a face set both faces, so back faces follow the front settings here
        // and entries 4 to 7 go unused.
        gGL.glStencilFunc(e[0], stencilRef, d.readMask);
        gGL.glStencilOp(e[1], e[2], e[3]);
    }
    gGL.glStencilMask(d.writeMask);
    s.stencilRef = stencilRef;
}

void GfxDeviceGLES20::SetRasterState(const DeviceRasterState* state) { ApplyRasterStateGLES(m_State, state); }

void GfxDeviceGLES20::SetUserBackfaceMode(bool enable) {
    if (m_State.userBackface == uint8_t(enable)) return;
    m_State.userBackface = enable;
    ApplyWinding();
}

void GfxDeviceGLES20::SetNormalizationBackface(int mode, bool backface) {
    // The mode is just stored for later draws; GL is called only when the backface flag changes
    // the winding.
    m_State.normalizationMode = mode;
    if (m_State.flipBackface != uint8_t(backface)) {
        m_State.flipBackface = backface;
        ApplyWinding();
    }
}

// --- Clears, viewport, scissor ---------------------------------------------------------------------

void GfxDeviceGLES20::Clear(uint32_t clearFlags, const float* color, float depth, int stencil) {
    GlesDeviceStateES2& s = m_State;
    // Target changes are applied late, so this must come first: it makes the clear hit the chosen
    // target and lets the colour test below speak about that target.
    ApplyRenderTargetsGLES();
    // Bit 1 asks for a colour clear, which is dropped when there is no colour surface. Flags 7
    // become 6, leaving the other requests in place.
    if (!IsActiveRenderTargetColorGLES()) clearFlags &= ~1u;
    ClearBuffersGLES(*this, s, clearFlags, color, depth, stencil);
}

void GfxDeviceGLES20::SetViewport(int x, int y, int width, int height) {
    // The requested numbers are kept so that GetViewport can answer without asking GL.
    m_State.viewport[0] = x;
    m_State.viewport[1] = y;
    m_State.viewport[2] = width;
    m_State.viewport[3] = height;
    SetViewportGLES(x, y, width, height);
}

void GfxDeviceGLES20::GetViewport(int* outValues) { std::memcpy(outValues, m_State.viewport, sizeof(int) * 4); }

void GfxDeviceGLES20::SetScissorRect(int x, int y, int width, int height) {
    // Enabling is tracked apart from the rectangle. After InvalidateState the flag is -1, so
    // either SetScissorRect or DisableScissor will reach GL.
    if (m_State.scissorEnabled != 1) {
        gGL.glEnable(GL_SCISSOR_TEST);
        m_State.scissorEnabled = 1;
    }
    m_State.scissorRect[0] = x;
    m_State.scissorRect[1] = y;
    m_State.scissorRect[2] = width;
    m_State.scissorRect[3] = height;
    SetScissorGLES(x, y, width, height);
}

void GfxDeviceGLES20::DisableScissor() {
    if (m_State.scissorEnabled != 0) {
        gGL.glDisable(GL_SCISSOR_TEST);
        m_State.scissorEnabled = 0;
    }
}

void GfxDeviceGLES20::GetScissorRect(int* outValues) { std::memcpy(outValues, m_State.scissorRect, sizeof(int) * 4); }

// --- Matrices --------------------------------------------------------------------------------------

void GfxDeviceGLES20::SetWorldMatrix(const float* matrix) { SetWorldMatrixGLES(m_State, matrix); }

void GfxDeviceGLES20::SetViewMatrix(const float* matrix) { SetViewMatrixGLES(*this, m_State, matrix); }

void GfxDeviceGLES20::SetProjectionMatrix(const float* matrix) { SetProjectionMatrixGLES(*this, m_State, matrix); }

void GfxDeviceGLES20::GetMatrix(float* outMatrix) { GetWorldViewMatrixGLES(m_State, outMatrix); }

void GfxDeviceGLES20::SetInverseScale(float invScale) {
    // Both copies are needed: the base class keeps its own, and BeforeDrawCall writes the one in
    // m_State to the program.
    GfxDevice::SetInverseScale(invScale);
    m_State.inverseScale = invScale;
}

// --- Fixed-function inputs -------------------------------------------------------------------------

void GfxDeviceGLES20::SetFFLighting(bool on, bool separateSpecular, int colorMaterial) {
    // ES 2.0 has no lighting switches to set, so the values wait in m_State until BeforeDrawCall
    // passes the state to draw preparation.
    m_State.lighting = on;
    m_State.separateSpecular = separateSpecular;
    m_State.colorMaterial = colorMaterial;
}

void GfxDeviceGLES20::SetMaterial(const float* ambient, const float* diffuse, const float* specular,
                                  const float* emissive, float shininess) {
    SetMaterialGLES(m_State, ambient, diffuse, specular, emissive, shininess);
}

void GfxDeviceGLES20::SetColor(const float* color) {
    // Kept twice: as four floats, 16 bytes, for fixed-function draws and as colour bytes for the
    // immediate-mode vertices that follow.
    std::memcpy(m_State.ffColor, color, 16);
    ImmediateColor(color[0], color[1], color[2], color[3]);
}

void GfxDeviceGLES20::DisableLights(int startLight) { DisableLightsGLES(m_State, m_State, startLight); }

void GfxDeviceGLES20::SetLight(int light, const VertexLightData& data) { SetLightGLES(*this, m_State, light, data); }

void GfxDeviceGLES20::SetAmbient(const float* ambient) { SetAmbientGLES(*this, m_State, ambient); }

void GfxDeviceGLES20::EnableFog(const GfxFogParams& fog) { m_State.fog = fog; }

void GfxDeviceGLES20::DisableFog() { DisableFogGLES(m_State); }

// --- Textures --------------------------------------------------------------------------------------

TextureCombinersHandle* GfxDeviceGLES20::CreateTextureCombiners(int count, const Tintora::TextureBinding* texEnvs,
                                                                const Tintora::PropertySheet*) {
    return CreateTextureCombinersGLES(count, texEnvs);
}

void GfxDeviceGLES20::DeleteTextureCombiners(TextureCombinersHandle*& combiners) {
    DeleteTextureCombinersGLES(combiners);
}

void GfxDeviceGLES20::SetTextureCombiners(TextureCombinersHandle* combiners, const Tintora::PropertySheet* props) {
    SetTextureCombinersGLES(*this, combiners, props);
}

void GfxDeviceGLES20::SetTextureCombinersThreadable(TextureCombinersHandle* combiners,
                                                    const Tintora::TexEnvData* texEnvData, const float* texColors) {
    // When the helper reports true and another unit is active, unit 0 is selected again and the
    // cache is updated with it.
    if (ApplyTextureCombinersGLES(m_State, m_State, combiners, texEnvData, texColors) &&
        m_State.activeTextureUnit != 0) {
        gGL.glActiveTexture(GL_TEXTURE0);
        m_State.activeTextureUnit = 0;
    }
}

void GfxDeviceGLES20::SetTexture(int, int unit, int, int textureID, int dimension, float) {
    // Bounds the 32 entries of boundTextures and boundDimensions. The fixed-function records
    // further down exist only for the first 8 units.
    if (unit < 0 || unit >= 32) return;
    GLuint name = GLuint(TextureIdMap::QueryNativeTexture(textureID));
    NoteTextureBoundForDrawingGLES(name);
    GlesDeviceStateES2& s = m_State;
    // The unit is made active even if the bind is then skipped, because SetTextureParams calls
    // this and follows with glTexParameteri, which acts on the active unit.
    if (s.activeTextureUnit != unit) {
        gGL.glActiveTexture(GL_TEXTURE0 + GLenum(unit));
        s.activeTextureUnit = unit;
    }
    // Skips a bind only for units below the fixed-function count. This method raises that count
    // for units 0 to 7 alone, so a bind on unit 9, for example, is repeated even when the name is
    // the same.
    if (unit < s.ffTextureUnitCount && s.boundTextures[unit] == int32_t(name)) return;
    if (dimension == 4)
        gGL.glBindTexture(GL_TEXTURE_CUBE_MAP, name);
    else if (dimension == 2)
        gGL.glBindTexture(GL_TEXTURE_2D, name);
    if (unit < 8) s.ffTextureUnitCount = std::max(s.ffTextureUnitCount, unit + 1);
    s.boundTextures[unit] = int32_t(name);
    s.boundDimensions[unit] = dimension;
    if (unit < 8) {
        TextureUnitRecordGLES& record = s.textures[unit];
        record.boundTexture = int32_t(name);
        record.dimension = dimension;
        if (record.texGen == -1) record.texGen = 0;
        // Bit n of these masks says that unit n generates its coordinates from position or normal.
        // Clearing the bit before setting it lets it go off again: for unit 2 the bit is 4, and a
        // mask of 6 becomes 2 when the unit no longer uses position.
        s.texGenPositionUnits = (s.texGenPositionUnits & ~(1u << unit)) | (record.usesPosition ? 1u << unit : 0u);
        s.texGenNormalUnits = (s.texGenNormalUnits & ~(1u << unit)) | (record.usesNormal ? 1u << unit : 0u);
    }
}

void GfxDeviceGLES20::SetTextureParams(int textureID, int dimension, int filterMode, int wrapMode, int anisoLevel,
                                       bool hasMipMap, bool) {
    UploadBindingScopeGLES scope;
    GLuint name = GLuint(TextureIdMap::QueryNativeTexture(textureID));
    // Parameters may be set before any image is uploaded, so a missing name is made here and
    // entered in the map; the SetTexture call below looks it up there.
    if (name == 0) {
        gGL.glGenTextures(1, &name);
        TextureIdMap::UpdateTexture(textureID, intptr_t(name));
    }
    GLenum target = dimension == 4 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    SetTexture(kShaderFragment, 0, 0, textureID, dimension, HUGE_VALF);
    const GraphicsCaps& caps = GetGLESCaps();
    // The wanted level is capped at what the device offers: 16 asked with a maximum of 8 sets 8.
    // Without the extension the parameter would be an invalid enum, so it is not sent.
    if (GetGLES2DeviceCaps().hasAnisoFilter)
        gGL.glTexParameteri(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(anisoLevel, caps.maxAnisoLevel));
    GLint wrap = wrapMode == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    gGL.glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    gGL.glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
    int filter = filterMode;
    // Level 2 filters between mip levels, which needs mips. Without them it drops to linear, and
    // the minification filter below avoids the mipmap modes, since a texture lacking its mip chain
    // would be incomplete under them.
    if (filter == 2 && !hasMipMap) filter = 1;
    GLint mag = filter == 0 ? GL_NEAREST : GL_LINEAR;
    static const GLint kMipFilters[3] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR};
    GLint min = hasMipMap ? kMipFilters[std::max(0, std::min(filter, 2))] : mag;
    gGL.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag);
    gGL.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, min);
    GetRealGfxDevice().SetTexture(kShaderFragment, 0, 0, 0, 2, HUGE_VALF);
}

void GfxDeviceGLES20::SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float* matrix) {
    if (unit < 0 || unit >= 8) return;
    TextureUnitRecordGLES& record = m_State.textures[unit];
    SetTextureUnitTexGenGLES(record, texGen);
    if (identity || matrix == nullptr)
        ES2Identity(record.matrix);
    else
        std::memcpy(record.matrix, matrix, 64);
    record.identityMatrix = identity;
    const float* m = record.matrix;
    // These four entries form the last row of a column-major matrix. Anything but 0, 0, 0, 1 makes
    // the fourth coordinate vary, so a 2D lookup needs a divide; an m[11] of 0.5 sets the flag,
    // while a plain scale and offset does not.
    record.projected = dimension == 2 && !identity && (m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f);
    m_State.texGenPositionUnits =
        (m_State.texGenPositionUnits & ~(1u << unit)) | (record.usesPosition ? 1u << unit : 0u);
    m_State.texGenNormalUnits = (m_State.texGenNormalUnits & ~(1u << unit)) | (record.usesNormal ? 1u << unit : 0u);
}

void GfxDeviceGLES20::DeleteTextureName(uint32_t name) {
    GLuint deleted = name;
    // GL may hand a deleted name out again. If the caches still held it, SetTexture would take the
    // new texture for one already bound and skip the bind, so matching entries are reset below.
    gGL.glDeleteTextures(1, &deleted);
    NoteTextureNameDeletedGLES(name);
    int units = std::min(GetGLESCaps().maxTexCoords, 32);
    for (int i = 0; i < units; ++i) {
        if (m_State.boundTextures[i] == int32_t(name)) m_State.boundTextures[i] = -1;
        if (i < 8 && m_State.textures[i].boundTexture == int32_t(name)) ResetTextureUnitRecordGLES(m_State.textures[i]);
    }
}

void GfxDeviceGLES20::DeleteTexture(int textureID) {
    GLuint name = GLuint(TextureIdMap::QueryNativeTexture(textureID));
    // Zero means that no native texture was made for this ID, so there is nothing to delete or
    // unregister.
    if (name == 0) return;
    UnregisterExternalAllocation(uintptr_t(textureID), "", __LINE__);
    DeleteTextureName(name);
    TextureIdMap::RemoveTexture(textureID);
}

void GfxDeviceGLES20::UpdateStreamingTexture2D(int textureID, const uint8_t* image, size_t imageSize, int width,
                                               int height, int format, const RectInt* regions, int regionCount) {
    const GLuint name = GLuint(TextureIdMap::QueryNativeTexture(textureID));
    const int64_t needed = CalculateImageSize64(width, height, TextureFormat(format));
    // The fast path needs a complete, uncompressed image. The size is worked out in 64 bits and
    // compared with the bytes supplied, so a short buffer goes to the base class instead.
    const bool whole = image != nullptr && width > 0 && height > 0 && needed > 0 && uint64_t(needed) <= imageSize &&
                       !IsGlesCompressedTextureFormat(format);
    // When a draw may have read the present storage, the whole image is uploaded again and the
    // regions are ignored, since UploadTexture2D can then switch to a fresh name. Updating regions
    // in place would have to keep the old storage.
    if (name != 0 && whole && regionCount > 0 && WasTextureBoundSinceStorageMadeGLES(name)) {
        UploadTexture2D(textureID, 2, image, imageSize, width, height, format, 1, 1u, 0, 0, 0);
        return;
    }
    UploadBindingScopeGLES scope;
    GfxDevice::UpdateStreamingTexture2D(textureID, image, imageSize, width, height, format, regions, regionCount);
}

uint32_t GfxDeviceGLES20::GetNativeTextureID(int textureID) {
    return uint32_t(TextureIdMap::QueryNativeTexture(textureID));
}

void GfxDeviceGLES20::RegisterNativeTextureOnDevice(int textureID, intptr_t nativeTexture) {
    // Only the mapping changes. From here on DeleteTexture treats the registered name like one
    // made by this device and deletes it from GL.
    TextureIdMap::UpdateTexture(textureID, nativeTexture);
}

namespace {
// A driver that wants glFinish before re-uploading a texture gets it once per frame.
void ES2ReuploadGuard(GlesDeviceStateES2& s, int textureID) {
    // The flag is cleared in EndFrame, so later uploads in the same frame do not pay for another
    // finish.
    if (!GetGLES2DeviceCaps().finishBeforeTextureReupload || s.finishedThisFrame) return;
    // A texture without a native name has no storage that a queued draw could still be reading, so
    // it does not use up the frame's one finish.
    if (TextureIdMap::QueryNativeTexture(textureID) == 0) return;
    gGL.glFinish();
    s.finishedThisFrame = true;
}
}  // namespace

void GfxDeviceGLES20::UploadTexture2D(int textureID, int dimension, const uint8_t* data, size_t dataSize, int width,
                                      int height, int format, int mipCount, uint32_t, int skipMipLevels, int,
                                      int colorSpace) {
    // Runs before the texture can move to a fresh name, while the ID still maps to the storage
    // that earlier draws used.
    ES2ReuploadGuard(m_State, textureID);
    // A new image for storage a draw read goes to a fresh name: writing the old one would wait for the
    // queued frames that read it.
    const GLuint name = GLuint(TextureIdMap::QueryNativeTexture(textureID));
    const uint32_t old = dimension == 2 && data != nullptr && name != 0 && WasTextureBoundSinceStorageMadeGLES(name)
                             ? MoveTextureToFreshNameGLES(*this, textureID, GetGLES2DeviceCaps().hasAnisoFilter)
                             : 0;
    UploadBindingScopeGLES scope;
    UploadTexture2DGLES(textureID, dimension, data, dataSize, width, height, format, mipCount, skipMipLevels,
                        colorSpace);
    // Deleted after the upload, when the ID no longer needs the old name. GL keeps the storage
    // alive until queued commands that use it are done, so this does not wait for them. Going
    // through DeleteTextureName also clears the name from the binding caches.
    if (old != 0) DeleteTextureName(old);
}

void GfxDeviceGLES20::UploadTextureSubData2D(int textureID, const uint8_t* data, size_t dataSize, int mipLevel, int x,
                                             int y, int width, int height, int format) {
    UploadBindingScopeGLES scope;
    ES2ReuploadGuard(m_State, textureID);
    UploadTextureSubData2DGLES(textureID, data, dataSize, mipLevel, x, y, width, height, format, 0);
}

void GfxDeviceGLES20::UploadTextureCube(int textureID, const uint8_t* data, size_t dataSize, int faceDataSize, int size,
                                        int format, int mipCount, uint32_t, int colorSpace) {
    UploadBindingScopeGLES scope;
    ES2ReuploadGuard(m_State, textureID);
    UploadTextureCubeGLES(textureID, data, dataSize, faceDataSize, size, format, mipCount, colorSpace);
}

void GfxDeviceGLES20::UploadTexture3D(int, const uint8_t*, size_t, int, int, int, int, int, uint32_t) {
    UploadBindingScopeGLES scope;
    ErrorString("3D textures are not supported by OpenGLES!");
}

// --- Programs --------------------------------------------------------------------------------------

void GfxDeviceGLES20::SetShadersThreadable(const ChannelAssigns*, GpuProgram* const* programs,
                                           const GpuProgramParameters* const* params,
                                           const uint8_t* const* paramsBuffer) {
    SetShadersGLES(m_State, programs, params, paramsBuffer);
}

void GfxDeviceGLES20::CreateShaderParameters(SubProgram* program, int fogMode) {
    CreateFogVariantGLES(program, fogMode);
}

void GfxDeviceGLES20::DestroySubProgram(SubProgram* subprogram) { delete subprogram; }

// --- Vertex buffers --------------------------------------------------------------------------------

VBO* GfxDeviceGLES20::CreateVBO() {
    GLES2VBO* vbo = new GLES2VBO();
    // The list is how ReloadResources finds the buffers after a lost context, so a buffer left out
    // of it would keep dead names.
    vbo->LinkToList(GetVBOList());
    return vbo;
}

void GfxDeviceGLES20::DeleteVBO(VBO* vbo) {
    if (vbo == nullptr) return;
    // Unlinked before it is freed, so that the list never holds a dangling node.
    vbo->UnlinkFromList();
    delete vbo;
}

DynamicVBO& GfxDeviceGLES20::GetDynamicVBO() {
    // Made on first use and owned by the device, which deletes it in its destructor.
    if (m_State.dynamicVBO == nullptr) m_State.dynamicVBO = new DynamicGLES2VBO();
    return *m_State.dynamicVBO;
}

void* BeginScratchBufferGLES2(uint32_t target, uint32_t size) {
    // The cast holds only while the real device is this ES 2.0 device, whose GetDynamicVBO makes a
    // DynamicGLES2VBO. Targets other than vertex and index data get null.
    DynamicGLES2VBO& vbo = static_cast<DynamicGLES2VBO&>(GetRealGfxDevice().GetDynamicVBO());
    if (target == GL_ARRAY_BUFFER) return vbo.GrowClientVertices(size);
    if (target == GL_ELEMENT_ARRAY_BUFFER) return vbo.GrowClientIndices(size);
    return nullptr;
}

void SetHasVertexColorGLES2(bool hasColor) {
    if (gGlesState != nullptr) gGlesState->vertexColorPresent = hasColor;
}

// --- Surfaces --------------------------------------------------------------------------------------

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderColorSurface(int textureID, int width, int height, int samples,
                                                              int dimension, int format, uint32_t createFlags) {
    // The helper takes the same values in another order, with flags before format and samples
    // last. They are all plain integers, so a swapped pair would still compile.
    return CreateRenderColorSurfaceGLES(textureID, width, height, dimension, int(createFlags), format, samples);
}

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderDepthSurface(int textureID, int width, int height, int samples, int,
                                                              int depthFormat, uint32_t createFlags) {
    return CreateRenderDepthSurfaceGLES(textureID, width, height, int(createFlags), depthFormat, samples);
}

void GfxDeviceGLES20::DestroyRenderSurface(RenderSurfaceHandle surface) {
    if (surface == nullptr) return;
    DestroyRenderSurfaceGLES(static_cast<RenderSurfaceGLES*>(surface));
    // Deleting a surface can change what GL has bound, so the recorded state is dropped and the
    // targets are applied again.
    InvalidateState();
}

void GfxDeviceGLES20::SetRenderTargets(int count, const RenderSurfaceHandle* colorSurfaces,
                                       RenderSurfaceHandle depthSurface, int mipLevel, int cubeFace) {
    // Unused slots stay null, and colour surfaces beyond the fourth are ignored.
    RenderSurfaceGLES* colors[4] = {};
    for (int i = 0; i < count && i < 4; ++i) colors[i] = static_cast<RenderSurfaceGLES*>(colorSurfaces[i]);
    EnsureAuxFramebuffers(1);
    if (SetRenderTargetsGLES(std::min(count, 4), colors, static_cast<RenderSurfaceGLES*>(depthSurface), mipLevel,
                             cubeFace))
        m_State.currentBlend = nullptr;
}

void GfxDeviceGLES20::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) {
    EnsureAuxFramebuffers(2);
    ResolveColorSurfaceGLES(static_cast<RenderSurfaceGLES*>(source), static_cast<RenderSurfaceGLES*>(destination));
}

void GfxDeviceGLES20::DiscardContents(RenderSurfaceHandle surface) {
    DiscardContentsGLES(static_cast<RenderSurfaceGLES*>(surface));
}

RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderColorSurface(int index) {
    return GetActiveRenderColorSurfaceGLES(index);
}

RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderDepthSurface() { return GetActiveRenderDepthSurfaceGLES(); }

void GfxDeviceGLES20::GrabIntoRenderTexture(RenderSurfaceHandle colorSurface, RenderSurfaceHandle, int x, int y,
                                            int width, int height) {
    EnsureAuxFramebuffers(2);
    GrabIntoRenderTextureGLES(static_cast<RenderSurfaceGLES*>(colorSurface), x, y, width, height);
}

bool GfxDeviceGLES20::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) {
    // Reads from the framebuffer bound at the time, bottom row first. The caller must supply width
    // * height * 4 bytes; 640 x 480 needs 1228800.
    gGL.glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
    return true;
}

bool GfxDeviceGLES20::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                                    int destY) {
    EnsureAuxFramebuffers(2);
    return ReadbackImageGLES(image, left, bottom, width, height, destX, destY);
}

int GfxDeviceGLES20::GetDefaultRenderTextureFormat() {
    int format = GetCurrentColorFormatGLES();
    // The range test comes before the lookup, as the format may be negative or beyond the 21
    // entries. Format 0 is the answer when the current one is out of range or unsupported.
    return format >= 0 && format < 21 && GetGLESCaps().supportsRenderTextureFormat[format] ? format : 0;
}

int GfxDeviceGLES20::GetDefaultHDRRenderTextureFormat() {
    return GetGLESCaps().supportsRenderTextureFormat[2] ? 2 : GetDefaultRenderTextureFormat();
}

int QueryBackBufferDepthFormatGLES2() {
    GLint bits = 0;
    gGL.glGetIntegerv(GL_DEPTH_BITS, &bits);
    // No depth bits give 0, 16 bits give 1, and any other depth, such as 24, gives 2.
    return bits == 0 ? 0 : (bits == 16 ? 1 : 2);
}

// --- Frames, ownership, context loss ---------------------------------------------------------------

void GfxDeviceGLES20::BeginFrame() {
    m_InsideFrame = true;
    BeginFrameGLES(true);
}

void GfxDeviceGLES20::EndFrame() {
    EndFrameGLES();
    // Lets the first texture upload of the next frame finish again on drivers that need it.
    m_State.finishedThisFrame = false;
    m_InsideFrame = false;
}

void GfxDeviceGLES20::PresentToScreen() {
    // Presenting belongs to the shell; without its hook the call does nothing.
    if (GetPlayerSeams().presentFrame != nullptr) GetPlayerSeams().presentFrame();
}

bool GfxDeviceGLES20::HandleInvalidState() {
    InvalidateState();
    return true;
}

void GfxDeviceGLES20::FinishRendering() { gGL.glFinish(); }

void GfxDeviceGLES20::AcquireThreadOwnership() {
    if (GetPlayerSeams().acquireGraphicsContext != nullptr) GetPlayerSeams().acquireGraphicsContext();
}

void GfxDeviceGLES20::ReleaseThreadOwnership() {
    if (GetPlayerSeams().releaseGraphicsContext != nullptr) GetPlayerSeams().releaseGraphicsContext();
}

void GfxDeviceGLES20::ReloadResources() {
    // Every native texture and program died with the context; their stale names are forgotten before anything is
    // made again, since the new context hands the same numbers out.
    TextureIdMap::Initialize();
    ReleaseFixedFunctionProgramsGLES2();
    // Deleting dead program names raises errors of its own, which say nothing about what follows.
    while (gGL.glGetError() != GL_NO_ERROR) {
    }
    // The list is a ring that starts and ends at head, so reaching head again stops the walk. All
    // buffers are marked lost before the first is made again; in a single pass, a new name could
    // equal a stale one still held further along.
    VBOListNode* head = GetVBOList();
    for (VBOListNode* node = head->next; node != nullptr && node != head; node = node->next)
        static_cast<VBO*>(node)->MarkBuffersLost();
    // The buffers' CPU copies are uploaded again now: nothing else would, and their names are dead.
    for (VBOListNode* node = head->next; node != nullptr && node != head; node = node->next)
        static_cast<VBO*>(node)->Recreate();
    GetDynamicVBO().Recreate();
    // Comes after the texture map was emptied, so that reloaded textures get new entries rather
    // than meeting names from the dead context.
    ReloadGraphicsResources(kReloadTextures | kReloadShaders | kReloadRenderTextures | kReloadFonts);
    ReloadRenderSurfacesGLES();
    // They died with the context.
    m_AuxFramebuffers[0] = m_AuxFramebuffers[1] = 0;
    // Last, because the steps above bind and create objects of their own and the recorded state
    // must not outlive them.
    InvalidateState();
}

bool GfxDeviceGLES20::IsPositionRequiredForTexGenUnit(int unit) {
    // The final argument selects which input is asked about, false for position and true for
    // normal. The variants without a unit pass -1 in its place.
    return IsTexGenInputRequiredGLES(m_State, m_State, unit, false);
}

bool GfxDeviceGLES20::IsNormalRequiredForTexGenUnit(int unit) {
    return IsTexGenInputRequiredGLES(m_State, m_State, unit, true);
}

bool GfxDeviceGLES20::IsPositionRequiredForTexGen() { return IsTexGenInputRequiredGLES(m_State, m_State, -1, false); }

bool GfxDeviceGLES20::IsNormalRequiredForTexGen() { return IsTexGenInputRequiredGLES(m_State, m_State, -1, true); }

// --- Draw preparation ------------------------------------------------------------------------------

void ReleaseFixedFunctionProgramsGLES2() { ReleaseFixedFunctionCacheGLES(ES2FFCache()); }

size_t GetFixedFunctionProgramCountGLES2() { return ES2FFCache().programs.size(); }

void GfxDeviceGLES20::BeforeDrawCall(bool) {
    // Must run before the draw is prepared, since changing the target later would send the draw
    // elsewhere.
    ApplyRenderTargetsGLES();
    // Chooses the program from the recorded state and returns the table of parameter locations
    // that the writes below use. Those writes set uniforms, which GL stores in the program in use,
    // so they cannot come earlier.
    PreparedDrawGLES prepared = PrepareDrawGLES(m_State, m_State, ES2FFCache(), 200);
    m_StageParamIndices[kShaderVertex] = prepared.table;
    WriteBuiltinMatricesGLES(*prepared.table, MatrixInputsGLES(m_State, m_State), &ES2WriteMatrix, nullptr);
    WriteBuiltinScaleGLES(*prepared.table, *prepared.cache, m_State.inverseScale);
    // Values queued for this draw are applied on top of the program just chosen. Both queues are
    // then cleared together, so they affect a single draw and their entries stay matched.
    ApplyQueuedMaterialValues(*this, m_MaterialProperties.data(), m_MaterialProperties.size(),
                              m_MaterialPropertyValues.data(), m_MaterialPropertyValues.size(),
                              m_State.gpuProgram != nullptr, m_State.gpuProgramParams, prepared.cache);
    m_MaterialProperties.clear();
    m_MaterialPropertyValues.clear();
}

// --- Immediate mode --------------------------------------------------------------------------------

void GfxDeviceGLES20::ImmediateVertex(float x, float y, float z) {
    ImmediateModeGLES2& im = m_State.immediate;
    // A full batch is drawn and a new one started with the same topology before the vertex is
    // added. The current normal, colour and texture coordinates survive this, because
    // ImmediateBegin resets only the mode and the vertex list.
    if (ImmediateBatchFullGLES(im.mode, im.vertices.size())) {
        int mode = im.mode;
        ImmediateEnd();
        ImmediateBegin(mode);
    }
    im.current.position[0] = x;
    im.current.position[1] = y;
    im.current.position[2] = z;
    // Stores a copy of the current attributes, so normals, colours and coordinates must be set
    // before the vertex they belong to and carry over to later ones.
    im.vertices.push_back(im.current);
}

void GfxDeviceGLES20::ImmediateNormal(float x, float y, float z) {
    float* n = m_State.immediate.current.normal;
    n[0] = x;
    n[1] = y;
    n[2] = z;
}

void GfxDeviceGLES20::ImmediateColor(float r, float g, float b, float a) {
    const float in[4] = {r, g, b, a};
    // Colours are packed to one byte per channel as they arrive, so the vertices hold bytes rather
    // than floats.
    for (int i = 0; i < 4; ++i) m_State.immediate.current.color[i] = ImmediateColorByteGLES(in[i]);
}

void GfxDeviceGLES20::ImmediateTexCoordAll(float x, float y, float z) {
    for (auto& t : m_State.immediate.current.texCoord) {
        t[0] = x;
        t[1] = y;
        t[2] = z;
    }
}

void GfxDeviceGLES20::ImmediateTexCoord(int unit, float x, float y, float z) {
    if (unit < 0 || unit > 7) {
        ErrorString("Invalid unit for texcoord");
        return;
    }
    float* t = m_State.immediate.current.texCoord[unit];
    t[0] = x;
    t[1] = y;
    t[2] = z;
}

void GfxDeviceGLES20::ImmediateBegin(int topology) {
    m_State.immediate.mode = topology;
    // Starting again throws away vertices that were never ended; nothing is drawn for them.
    m_State.immediate.vertices.clear();
}

void GfxDeviceGLES20::ImmediateEnd() {
    ImmediateModeGLES2& im = m_State.immediate;
    size_t n = im.vertices.size();
    // An empty batch returns before any GL call and leaves the statistics alone.
    if (n == 0) return;
    uint32_t bytes = uint32_t(n * sizeof(ImmediateVertexGLES2));
    // The vertices are copied to scratch memory of the dynamic buffer, and the attribute pointers
    // bound below point into that copy. It must therefore stay untouched until the draw has been
    // issued.
    uint8_t* base = static_cast<uint8_t*>(BeginScratchBufferGLES2(GL_ARRAY_BUFFER, bytes));
    std::memcpy(base, im.vertices.data(), bytes);
    // Mode 2 is quads, which ES 2.0 cannot draw directly, so they go through the triangle indices
    // prepared in the constructor. The buffer is made at the first quad batch and reused until it
    // is released.
    if (im.mode == 2 && im.quadIndexBuffer == 0) {
        gGL.glGenBuffers(1, &im.quadIndexBuffer);
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, im.quadIndexBuffer);
        // 12288 bytes are 1024 quads of six 2-byte indices, the first half of the table in memory.
        // The draw call below passes the same 1024 as its limit, so the two must change together.
        gGL.glBufferData(GL_ELEMENT_ARRAY_BUFFER, 12288, im.quadIndices, GL_STATIC_DRAW);
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    // Other modes bind 0 so that no index buffer from an earlier draw stays attached.
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, im.mode == 2 ? im.quadIndexBuffer : 0);
    uint32_t enabled = BindImmediateAttributesGLES(0, base, int(sizeof(ImmediateVertexGLES2)));
    // Immediate vertices carry a colour, and this has to be recorded before BeforeDrawCall, which
    // hands the state to draw preparation.
    SetHasVertexColorGLES2(true);
    BeforeDrawCall(true);
    // Batches stop at 2046 vertices, well inside the 1024 quads of the index buffer.
    int primitives = DrawImmediateVerticesGLES(im.mode, n, 1024);
    // A negative result means the helper reported no draw, so the statistics are left alone.
    if (primitives >= 0) {
        m_Stats.draw.calls += 1;
        m_Stats.draw.tris += primitives;
        m_Stats.draw.trisSent += primitives;
        m_Stats.draw.verts += int32_t(n);
    }
    // Switches off just the attributes enabled above, whose pointers lead into scratch memory that
    // a later batch may move or overwrite.
    UnbindImmediateAttributesGLES(enabled);
    im.vertices.clear();
}

namespace {
// The headless shell's main display is a framebuffer object, not framebuffer 0: its surfaces are
// wrapped here as the shell's main surfaces, as a windowed shell does after creating its display.
void WrapHeadlessMainDisplayGLES2(GlesDeviceStateES2& state) {
    // Returns without wrapping anything when there is no main context or when the display really
    // is framebuffer 0.
    if (!ios::HasMainGLContext()) return;
    const ios::MainGLDisplayInfo& display = ios::GetMainGLDisplay();
    if (display.framebuffer == 0) return;
    RenderSurfaceGLES* color =
        WrapMainColorSurface(nullptr, 0, display.colorBuffer, display.width, display.height, true, 1, true);
    RenderSurfaceGLES* depth =
        WrapMainDepthSurface(nullptr, 0, display.depthBuffer, display.width, display.height, true, 1, true);
    RegisterFramebuffer(color, depth, display.framebuffer);
    SetMainSurfaces(color, depth);
    // The device takes ownership of both records here and deletes them in its destructor.
    state.shellColor = color;
    state.shellDepth = depth;
    SetViewportGLES(0, 0, display.width, display.height);
}
}  // namespace

// --- Creation --------------------------------------------------------------------------------------

GfxDevice* CreateGfxDeviceGLES20() {
    PlayerSeams& seams = GetPlayerSeams();
    // The context comes first, since loading entry points and probing caps both need one that is
    // current. A shell without the hook is treated like one whose start failed, and the caller
    // gets null.
    if (seams.startGraphics == nullptr || !seams.startGraphics(2)) {
        ErrorString("OpenGL ES 2.0 device: the shell has no GL context");
        return nullptr;
    }
    if (!LoadGlesEntryPoints()) {
        ErrorString("OpenGL ES 2.0 device: the GL entry points could not be loaded");
        return nullptr;
    }
    // The device constructor already uses GL and the shared helpers, so the caps have to be filled
    // in before it runs.
    InitGLES2Caps(GetGraphicsCaps());
    GfxDeviceGLES20* device = new GfxDeviceGLES20();
    // Needs the finished device, as it stores the wrapped surfaces in its state.
    WrapHeadlessMainDisplayGLES2(device->GetState());
    return device;
}

// Only stores the function under the renderer number; no context is started and no device made
// until it is called.
void RegisterGfxDeviceGLES20() { RegisterGfxDeviceConstructor(kGfxRendererGLES20, &CreateGfxDeviceGLES20); }
