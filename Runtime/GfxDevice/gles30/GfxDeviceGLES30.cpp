/*
 * Drives an OpenGL ES 3.0 context for the engine. Render state is mirrored in m_State so that many
 * GL calls can be skipped when the mirror already holds the value, while textures, buffers and
 * surfaces are handed to GLES helpers. CreateGfxDeviceGLES30 starts the context, loads the entry
 * points and fills the caps before the constructor makes its first GL call. PresentToScreen also
 * holds the CPU back when too many frames are queued. InvalidateState resets the mirror when GL
 * may have been changed elsewhere, and ReloadResources rebuilds the GL objects after a context
 * loss.
 */
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PendingHooks.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/DriverWarmUp.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/gles/StreamingTextureGLES.h"
#include "Runtime/GfxDevice/gles/TextureUploadGLES.h"
#include "Runtime/GfxDevice/gles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "Runtime/GfxDevice/gles30/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/gles30/SkinningGLES30.h"
#include "Runtime/GfxDevice/gles30/TextureFormatsGLES30.h"
#include "Runtime/GfxDevice/gles30/VBOGLES30.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Textures/TextureFormat.h"
#include "platform/ios/MainGLContext.h"

namespace {

// Set by the constructor and cleared by the destructor only if it still names that device. It lets
// the free functions below reach the device and does not own it.
GfxDeviceGLES30* s_ActiveDeviceGLES30 = nullptr;

// Built-in vectors this device writes (indices of the built-in vector table).
enum {
    // InvalidateState walks the table from this index up to kES3VecFrontShininess, so the five
    // vectors 110 to 114 are written, including those without a name here.
    kES3VecFrontEmission = 110,
    kES3VecFrontShininess = 114,
    // Start of a second run, 115 to 117, which InvalidateState fills with zeros instead of ones.
    kES3VecAlphaTestReference = 115,
    kES3VecFogParams = 117,
};

// Comparison 0 is GL_NEVER on this level: an enabled stencil test with function 0 fails everything.
const RenderStateTablesGLES& ES3RenderStateTables() {
    // Position in each list carries the meaning, so entries must not be reordered: in the
    // comparison list position 4 holds GL_LEQUAL, and in the blend factor list position 5 holds
    // GL_SRC_ALPHA and position 10 GL_ONE_MINUS_SRC_ALPHA.
    static const RenderStateTablesGLES tables = {
        {GL_NEVER, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS},
        {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP},
        {GL_ZERO, GL_ONE, GL_DST_COLOR, GL_SRC_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR,
         GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA},
        {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX}};
    return tables;
}

void ES3Identity(float* m) {
    // The diagonal of a 4 by 4 matrix lies at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// Returns 0 for a dimension with no target here. SetTexture and SetTextureParams take that as a
// reason to return before binding anything.
GLenum ES3TextureTarget(int dimension) {
    switch (dimension) {
        case 2:
            return GL_TEXTURE_2D;
        case 3:
            return GL_TEXTURE_3D;
        case 4:
            return GL_TEXTURE_CUBE_MAP;
        default:
            return 0;
    }
}

}  // namespace

GfxDeviceGLES30* GetActiveGfxDeviceGLES30() { return s_ActiveDeviceGLES30; }

// Lets code without a device pointer change the unit through the device's mirror. A direct
// glActiveTexture call would leave activeTextureUnit stale, and a later SelectTextureUnit could
// then skip a switch it needs. Without a device it does nothing.
void SelectTextureUnitGLES30(int unit) {
    if (s_ActiveDeviceGLES30 != nullptr) s_ActiveDeviceGLES30->SelectTextureUnit(unit);
}

// --- Construction and state ----------------------------------------------------------------------------

GfxDeviceGLES30::GfxDeviceGLES30() {
    ES3Identity(m_State.worldMatrix);
    ES3Identity(m_State.projectionMatrix);
    ES3Identity(m_State.worldViewMatrix);
    ES3Identity(m_State.viewMatrix);
    m_State.device = this;
    // gGlesState points into this object, so the destructor has to clear it before the memory
    // goes.
    gGlesState = &m_State;
    ResetStreamingTexturesGLES();
    s_ActiveDeviceGLES30 = this;
    PrintToConsole("Creating OpenGL ES 3.0 graphics device\n");
    ResetDeviceState();
    // Makes GL calls through gGL, so the entry points must be loaded and a context current before
    // a device is constructed.
    InvalidateState();
    m_Renderer = kGfxRendererGLES30;
    m_IsThreadable = true;
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
    m_State.currentBlend = nullptr;
    m_State.currentStencil = nullptr;
    m_State.currentRaster = nullptr;
    // Placeholders stand for the back buffer's surfaces from the start. The destructor releases
    // them and then clears both pointers.
    SetBackBufferColorSurface(CreateBackBufferColorPlaceholderGLES30());
    SetBackBufferDepthSurface(CreateBackBufferDepthPlaceholderGLES30());
}

GfxDeviceGLES30::~GfxDeviceGLES30() {
    // The warm-up thread's context shares this device's objects, which go now.
    StopDriverWarmUpThread();
    // Runs while the context may still be current, since the fences can only be deleted then. The
    // list is emptied in either case.
    ForgetQueuedFrameFences();
    ReleaseSkinningPrograms();
    delete m_State.dynamicVBO;
    m_State.dynamicVBO = nullptr;
    // These two exist only if WrapHeadlessMainDisplayGLES30 wrapped the shell's own display.
    // Otherwise they are null and nothing is destroyed.
    if (m_State.shellColor != nullptr) DestroyMainSurfaceGLES30(m_State.shellColor);
    if (m_State.shellDepth != nullptr) DestroyMainSurfaceGLES30(m_State.shellDepth);
    m_State.shellColor = m_State.shellDepth = nullptr;
    delete m_State.framebufferCache;
    m_State.framebufferCache = nullptr;
    m_State.currentFramebuffer = m_State.backBufferFramebuffer = nullptr;
    ReleaseBackBufferPlaceholdersGLES30();
    m_BackBufferColor = m_BackBufferDepth = nullptr;
    ResetImmediateMode();
    // The pool outlives the device: its buffers go now, while their context is still current.
    GetDataBufferPool().DeleteAll();
    ReleaseFixedFunctionProgramsGLES30();
    FreeRenderStatesGLES(m_State.renderStates);
    ClearUniformBuffers(m_State.uniformBuffers);
    // The test keeps the global intact if another device has since pointed it at its own state.
    // The same holds for s_ActiveDeviceGLES30 on the next line.
    if (gGlesState == &m_State) gGlesState = nullptr;
    if (s_ActiveDeviceGLES30 == this) s_ActiveDeviceGLES30 = nullptr;
}

// Two flips cancel out. With both flags 0 or both 1 the front face is GL_CW, the winding
// InvalidateState also sets; with only one of them set it is GL_CCW.
void GfxDeviceGLES30::ApplyWinding() { gGL.glFrontFace(m_State.flipBackface == m_State.userBackface ? GL_CW : GL_CCW); }

// Puts values no real setting uses, mostly -1, into the mirror, so the next setter finds a
// difference and sends its GL call. A few states, such as depth and winding, are instead forced to
// a known value in GL and in the mirror together. Call it whenever other code may have changed the
// context.
void GfxDeviceGLES30::InvalidateState() {
    GlesDeviceStateES3& s = m_State;
    s.fog.fogMode = -1;
    s.fog.start = s.fog.end = s.fog.density = -1.0f;
    for (float& c : s.fog.color) c = -1.0f;
    for (TextureUnitRecordGLES& unit : s.textures) ResetTextureUnitRecordGLES(unit);
    for (int32_t& bound : s.boundTextures) bound = -1;
    s.ffTextureUnitCount = 0;
    // No program object has this name, so a comparison with a real program name cannot match by
    // accident.
    s.currentProgram = GLuint(-1);
    for (int& type : s.lightTypes) type = 1;
    s.lightCount = 0;
    // SetBlendState returns early only if both the state pointer and the reference match. With -1
    // here, setting the same blend state again with a reference such as 0.5 still goes through.
    s.alphaRef = -1.0f;
    s.colorMaterial = 0xFF;
    s.lighting = false;
    s.separateSpecular = false;
    s.vertexColorPresent = true;
    s.alphaFunc = -1;
    s.blendEnabled = -1;
    // Marking the first two of the four factors is enough, because SetBlendState compares all four
    // in one memcmp and resends them together.
    s.blendFuncs[0] = s.blendFuncs[1] = uint32_t(-1);
    s.blendEquations[0] = s.blendEquations[1] = uint32_t(-1);
    s.cullMode = -1;
    s.flipBackface = s.userBackface = 0;
    s.normalizationMode = -1;
    s.scissorEnabled = -1;
    s.slopeDepthBias = s.depthBias = -1000.0f;
    s.colorMask = -1;
    s.activeTextureUnit = -1;
    s.texGenPositionUnits = s.texGenNormalUnits = 0;
    std::memset(s.viewport, 0, sizeof(s.viewport));
    std::memset(s.scissorRect, 0, sizeof(s.scissorRect));
    // Works like alphaRef: a stencil state set again with a reference of 0 or more no longer
    // matches, so SetStencilState sends it in full.
    s.stencilRef = -1;
    s.currentFramebuffer = nullptr;
    s.gpuProgram = nullptr;
    s.gpuProgramParams = nullptr;
    s.paramValues.clear();
    s.activeLightCount = 0;
    for (float* v :
         {s.materialDiffuse, s.materialAmbient, s.materialSpecular, s.materialEmission, s.lightModelAmbient, s.ffColor})
        std::fill(v, v + 4, -1.0f);
    s.materialShininess = -1.0f;
    ResetImmediateMode();
    gGL.glFrontFace(GL_CW);
    DisableAllVertexAttributes();
    s.matrixDirty = 7;
    // SetDepthState compares with the previous state's description, so the mirror needs a real
    // state here. The interned state with the test and writes off is recorded, and the three GL
    // calls below bring the context into line with it.
    GfxDepthState off;
    off.depthWrite = false;
    off.depthFunc = 0;
    s.currentDepth = CreateDepthState(off);
    gGL.glDepthFunc(GL_NEVER);
    gGL.glDisable(GL_DEPTH_TEST);
    gGL.glDepthMask(GL_FALSE);
    BuiltinShaderParamValues& values = GetBuiltinParamValues();
    for (int v = kES3VecFrontEmission; v <= kES3VecFrontShininess; ++v) values.SetVectorParam(v, 1, 1, 1, 1);
    for (int v = kES3VecAlphaTestReference; v <= kES3VecFogParams; ++v) values.SetVectorParam(v, 0, 0, 0, 0);
    values.SetVectorParam(kShaderVecFFColor, 1, 1, 1, 1);
    // Relies on the eight texture environment colours sitting one after another in the vector
    // table.
    for (int i = 0; i < 8; ++i) values.SetVectorParam(kShaderVecFFTextureEnvColor0 + i, 0, 0, 0, 0);
}

// Plugin code may have issued GL calls of its own, after which the mirror no longer tells what the
// context holds.
void GfxDeviceGLES30::AfterPluginRender() { InvalidateState(); }

// --- Render states -------------------------------------------------------------------------------------

DeviceBlendState* GfxDeviceGLES30::CreateBlendState(const GfxBlendState& state) {
    // Interning gives out state objects kept in m_State.renderStates. They belong to the device
    // and are freed together in its destructor, so callers must not delete them.
    return InternBlendStateGLES(m_State.renderStates, state);
}
DeviceDepthState* GfxDeviceGLES30::CreateDepthState(const GfxDepthState& state) {
    return InternDepthStateGLES(m_State.renderStates, ES3RenderStateTables(), state);
}
DeviceStencilState* GfxDeviceGLES30::CreateStencilState(const GfxStencilState& state) {
    return InternStencilStateGLES(m_State.renderStates, ES3RenderStateTables(), state);
}
DeviceRasterState* GfxDeviceGLES30::CreateRasterState(const GfxRasterState& state) {
    return InternRasterStateGLES(m_State.renderStates, state);
}

// A null currentFramebuffer stands for the back buffer, which is taken to have colour. Any other
// target is asked for its first colour attachment, and a negative index means it has none.
bool GfxDeviceGLES30::CurrentTargetHasColor() const {
    return m_State.currentFramebuffer == nullptr || FirstColorAttachmentIndex(m_State.currentFramebuffer) >= 0;
}

// Each group of values (write mask, factors, equations, enable flag, alpha test) is compared with
// the mirror by itself, so a change of state sends only the groups that differ.
void GfxDeviceGLES30::SetBlendState(const DeviceBlendState* state, float alphaRef) {
    GlesDeviceStateES3& s = m_State;
    if (state == s.currentBlend && alphaRef == s.alphaRef) return;
    s.currentBlend = state;
    // A null state is recorded but leaves GL as it was. The next real state differs from null, so
    // it is applied.
    if (state == nullptr) return;
    const GfxBlendState& d = state->desc;
    const RenderStateTablesGLES& t = ES3RenderStateTables();
    // A target without colour gets mask 0, whatever the state asks for.
    int mask = CurrentTargetHasColor() ? d.renderTargetWriteMask : 0;
    if (mask != s.colorMask) {
        // Bit 8 is red, 4 green, 2 blue and 1 alpha. A mask of 7 therefore writes green, blue and
        // alpha but not red.
        gGL.glColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
        s.colorMask = mask;
    }
    GLenum funcs[4] = {BlendFactorEnumGLES(t, d.srcBlend), BlendFactorEnumGLES(t, d.dstBlend),
                       BlendFactorEnumGLES(t, d.srcBlendAlpha), BlendFactorEnumGLES(t, d.dstBlendAlpha)};
    // Source times one plus destination times zero is the source itself, so blending is switched
    // off. The factor and equation mirrors keep what GL last received, which is still right when
    // blending is enabled again.
    if (funcs[0] == GL_ONE && funcs[1] == GL_ZERO && funcs[2] == GL_ONE && funcs[3] == GL_ZERO) {
        if (s.blendEnabled != 0) {
            gGL.glDisable(GL_BLEND);
            s.blendEnabled = 0;
        }
    } else {
        GLenum ops[2] = {BlendOpEnumGLES(t, d.blendOp), BlendOpEnumGLES(t, d.blendOpAlpha)};
        if (std::memcmp(funcs, s.blendFuncs, sizeof(funcs)) != 0) {
            gGL.glBlendFuncSeparate(funcs[0], funcs[1], funcs[2], funcs[3]);
            std::memcpy(s.blendFuncs, funcs, sizeof(funcs));
        }
        if (ops[0] != s.blendEquations[0] || ops[1] != s.blendEquations[1]) {
            gGL.glBlendEquationSeparate(ops[0], ops[1]);
            s.blendEquations[0] = ops[0];
            s.blendEquations[1] = ops[1];
        }
        if (s.blendEnabled != 1) {
            gGL.glEnable(GL_BLEND);
            s.blendEnabled = 1;
        }
    }
    const GraphicsCaps& caps = GetGLESCaps();
    // The alpha test exists here only through an extension, so both the capability and the
    // function pointer are checked. Function 0 means no test and disables it.
    if (caps.gles.hasAlphaTestQCOM && gGlesExtensions != nullptr && gGlesExtensions->alphaFuncQCOM != nullptr &&
        (d.alphaTest != s.alphaFunc || alphaRef != s.alphaRef)) {
        if (d.alphaTest != 0) {
            gGlesExtensions->alphaFuncQCOM(CompareEnumGLES(t, d.alphaTest), alphaRef);
            gGL.glEnable(GL_ALPHA_TEST_QCOM);
        } else {
            gGL.glDisable(GL_ALPHA_TEST_QCOM);
        }
    }
    // Recorded even if the extension is absent, because the early return at the top compares
    // alphaRef on every device.
    s.alphaFunc = d.alphaTest;
    s.alphaRef = alphaRef;
}

// Sends only the differences between the previous and the new description. A null state is
// ignored, so currentDepth keeps its last value.
void GfxDeviceGLES30::SetDepthState(const DeviceDepthState* state) {
    GlesDeviceStateES3& s = m_State;
    if (state == s.currentDepth || state == nullptr) return;
    const DeviceDepthState* previous = s.currentDepth;
    s.currentDepth = state;
    int previousFunc = previous != nullptr ? previous->desc.depthFunc : -1;
    // With no previous state, the opposite of the wanted value is assumed, which makes the
    // comparison at the end differ and glDepthMask go out.
    bool previousWrite = previous != nullptr ? previous->desc.depthWrite : !state->desc.depthWrite;
    if (state->desc.depthFunc != previousFunc) {
        if (state->desc.depthFunc == 0) {
            gGL.glDisable(GL_DEPTH_TEST);
        } else {
            // The previous function is 0 if the test was off and -1 if nothing was known; in both
            // cases the test must be enabled. Going from one nonzero function to another needs
            // only glDepthFunc.
            if (previousFunc <= 0) gGL.glEnable(GL_DEPTH_TEST);
            gGL.glDepthFunc(state->glFunc);
        }
    }
    if (state->desc.depthWrite != previousWrite) gGL.glDepthMask(state->desc.depthWrite ? GL_TRUE : GL_FALSE);
}

// Nothing is compared value by value here: once the state or the reference differs, the whole
// stencil setup is sent.
void GfxDeviceGLES30::SetStencilState(const DeviceStencilState* state, int stencilRef) {
    GlesDeviceStateES3& s = m_State;
    if (state == s.currentStencil && stencilRef == s.stencilRef) return;
    s.currentStencil = state;
    if (state == nullptr) return;
    const GfxStencilState& d = state->desc;
    if (d.stencilEnable)
        gGL.glEnable(GL_STENCIL_TEST);
    else
        gGL.glDisable(GL_STENCIL_TEST);
    // The eight values are the front comparison and its three operations in 0 to 3, then the same
    // for the back in 4 to 7. Without two-sided stencil, the front values serve both faces.
    const uint32_t* e = state->glEnums;
    if (GetGLES3DeviceCaps().hasTwoSidedStencil) {
        gGL.glStencilFuncSeparate(GL_FRONT, e[0], stencilRef, d.readMask);
        gGL.glStencilOpSeparate(GL_FRONT, e[1], e[2], e[3]);
        gGL.glStencilFuncSeparate(GL_BACK, e[4], stencilRef, d.readMask);
        gGL.glStencilOpSeparate(GL_BACK, e[5], e[6], e[7]);
    } else {
        gGL.glStencilFunc(e[0], stencilRef, d.readMask);
        gGL.glStencilOp(e[1], e[2], e[3]);
    }
    gGL.glStencilMask(d.writeMask);
    s.stencilRef = stencilRef;
}

void GfxDeviceGLES30::SetRasterState(const DeviceRasterState* state) { ApplyRasterStateGLES(m_State, state); }

void GfxDeviceGLES30::SetUserBackfaceMode(bool enable) {
    // Comparing first avoids a redundant glFrontFace, since the winding depends only on the two
    // flags.
    if (m_State.userBackface == uint8_t(enable)) return;
    m_State.userBackface = enable;
    ApplyWinding();
}

void GfxDeviceGLES30::SetNormalizationBackface(int mode, bool backface) {
    m_State.normalizationMode = mode;
    if (m_State.flipBackface != uint8_t(backface)) {
        m_State.flipBackface = backface;
        ApplyWinding();
    }
}

// --- Clears, viewport, scissor -------------------------------------------------------------------------

void GfxDeviceGLES30::Clear(uint32_t clearFlags, const float* color, float depth, int stencil) {
    GlesDeviceStateES3& s = m_State;
    // Flag 1 is the colour clear. It is dropped for a target with no colour attachment, while the
    // other flags pass through.
    if (!CurrentTargetHasColor()) clearFlags &= ~1u;
    ClearBuffersGLES(*this, s, clearFlags, color, depth, stencil);
}

// Sent without comparing. The copy in m_State answers GetViewport and lets BeginFrame put the
// viewport back after its own clear.
void GfxDeviceGLES30::SetViewport(int x, int y, int width, int height) {
    m_State.viewport[0] = x;
    m_State.viewport[1] = y;
    m_State.viewport[2] = width;
    m_State.viewport[3] = height;
    gGL.glViewport(x, y, width, height);
}

void GfxDeviceGLES30::GetViewport(int* outValues) { std::memcpy(outValues, m_State.viewport, sizeof(int) * 4); }

void GfxDeviceGLES30::SetScissorRect(int x, int y, int width, int height) {
    // After InvalidateState scissorEnabled is -1, which is neither 1 nor 0, so whichever of
    // SetScissorRect and DisableScissor comes next makes its GL call.
    if (m_State.scissorEnabled != 1) {
        gGL.glEnable(GL_SCISSOR_TEST);
        m_State.scissorEnabled = 1;
    }
    m_State.scissorRect[0] = x;
    m_State.scissorRect[1] = y;
    m_State.scissorRect[2] = width;
    m_State.scissorRect[3] = height;
    gGL.glScissor(x, y, width, height);
}

void GfxDeviceGLES30::DisableScissor() {
    if (m_State.scissorEnabled != 0) {
        gGL.glDisable(GL_SCISSOR_TEST);
        m_State.scissorEnabled = 0;
    }
}

void GfxDeviceGLES30::GetScissorRect(int* outValues) { std::memcpy(outValues, m_State.scissorRect, sizeof(int) * 4); }

// --- Matrices ------------------------------------------------------------------------------------------

void GfxDeviceGLES30::SetWorldMatrix(const float* matrix) { SetWorldMatrixGLES(m_State, matrix); }

void GfxDeviceGLES30::SetViewMatrix(const float* matrix) { SetViewMatrixGLES(*this, m_State, matrix); }

void GfxDeviceGLES30::SetProjectionMatrix(const float* matrix) { SetProjectionMatrixGLES(*this, m_State, matrix); }

void GfxDeviceGLES30::GetMatrix(float* outMatrix) { GetWorldViewMatrixGLES(m_State, outMatrix); }

// --- Textures ------------------------------------------------------------------------------------------

void GfxDeviceGLES30::SelectTextureUnit(int unit) {
    if (m_State.activeTextureUnit == unit) return;
    gGL.glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    m_State.activeTextureUnit = unit;
}

// Units 0 to 7 have a full record with texture coordinate generation and bias; units 8 to 31 keep
// only the bound name. An unknown texture, or a dimension without a target, leaves the unit's
// binding as it was.
void GfxDeviceGLES30::SetTexture(int, int unit, int, int textureID, int dimension, float mipBias) {
    if (unit < 0 || unit >= 32) return;
    GlesDeviceStateES3& s = m_State;
    GLenum target = ES3TextureTarget(dimension);
    GLuint name = GLuint(TextureIdMap::QueryNativeTexture(textureID));
    if (dimension == 1 || target == 0 || name == 0) return;
    // Noted before the early return, so a texture that is already bound still counts as used. The
    // upload methods ask for this to decide whether the storage may have been read by a draw.
    NoteTextureBoundForDrawingGLES(name);
    int32_t bound = unit < 8 ? s.textures[unit].boundTexture : s.boundTextures[unit];
    if (unit < s.ffTextureUnitCount && bound == int32_t(name)) return;
    SelectTextureUnit(unit);
    gGL.glBindTexture(target, name);
    // Grows to one past the highest unit used and stops at 8: binding unit 2 first gives 3. A unit
    // at or beyond the count is bound whatever its record says.
    s.ffTextureUnitCount = std::max(s.ffTextureUnitCount, std::min(unit + 1, 8));
    s.boundTextures[unit] = int32_t(name);
    if (unit < 8) {
        TextureUnitRecordGLES& record = s.textures[unit];
        record.boundTexture = int32_t(name);
        record.dimension = dimension;
        if (record.texGen == -1) record.texGen = 0;
        // Clears this unit's bit, then sets it again if the record needs positions. For unit 2
        // only the bit with value 4 changes.
        s.texGenPositionUnits = (s.texGenPositionUnits & ~(1u << unit)) | (record.usesPosition ? 1u << unit : 0u);
        s.texGenNormalUnits = (s.texGenNormalUnits & ~(1u << unit)) | (record.usesNormal ? 1u << unit : 0u);
        // INFINITY means the caller has no bias to give, as in SetTextureParams, and the stored
        // one stays.
        if (mipBias != INFINITY) record.lodBias = mipBias;
    }
}

void GfxDeviceGLES30::SetTextureParams(int textureID, int dimension, int filterMode, int wrapMode, int anisoLevel,
                                       bool hasMipMap, bool) {
    UploadBindingScopeGLES scope;
    GLuint name = GLuint(TextureIdMap::QueryNativeTexture(textureID));
    DriverWarmUpWillRespecify(name);
    if (name == 0) {
        // A texture whose parameters arrive before its image gets its GL name here. It must be in
        // the map before SetTexture below, which looks the name up again.
        gGL.glGenTextures(1, &name);
        TextureIdMap::UpdateTexture(textureID, intptr_t(name));
    }
    GLenum target = ES3TextureTarget(dimension);
    if (target == 0) return;
    SetTexture(kShaderFragment, 0, 0, textureID, dimension, INFINITY);
    // SetTexture can return early when unit 0 already holds this texture, leaving another unit
    // active. glTexParameteri acts on the active unit, so unit 0 is selected explicitly.
    SelectTextureUnit(0);
    if (GetGLES3DeviceCaps().hasAnisoFilter)
        gGL.glTexParameteri(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(anisoLevel, GetGLESCaps().maxAnisoLevel));
    GLint wrap = wrapMode == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    gGL.glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    gGL.glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
    // Filter 2 blends between mip levels, so without mips it falls back to 1, plain linear.
    int filter = filterMode == 2 && !hasMipMap ? 1 : filterMode;
    GLint mag = filter == 0 ? GL_NEAREST : GL_LINEAR;
    static const GLint kES3MipFilters[3] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
                                            GL_LINEAR_MIPMAP_LINEAR};
    // The index is clamped to 0 to 2 to stay within the table. Without mips the minifying filter
    // equals the magnifying one, because a mip filter would leave a texture with a single level
    // incomplete.
    GLint min = hasMipMap ? kES3MipFilters[std::max(0, std::min(filter, 2))] : mag;
    gGL.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag);
    gGL.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, min);
}

// Covers only the eight units that have a record. An identity flag or a null matrix stores the
// identity, so record.matrix can be read in either case.
void GfxDeviceGLES30::SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float* matrix) {
    if (unit < 0 || unit >= 8) return;
    TextureUnitRecordGLES& record = m_State.textures[unit];
    SetTextureUnitTexGenGLES(record, texGen);
    if (identity || matrix == nullptr)
        ES3Identity(record.matrix);
    else
        std::memcpy(record.matrix, matrix, 64);
    record.identityMatrix = identity;
    const float* m = record.matrix;
    // Elements 3, 7, 11 and 15 form the bottom row of the column-major matrix. If it is 0, 0, 0,
    // 1, then w stays 1 for ordinary coordinates and no projective divide is needed.
    record.projected = dimension == 2 && !identity && (m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f);
    m_State.texGenPositionUnits =
        (m_State.texGenPositionUnits & ~(1u << unit)) | (record.usesPosition ? 1u << unit : 0u);
    m_State.texGenNormalUnits = (m_State.texGenNormalUnits & ~(1u << unit)) | (record.usesNormal ? 1u << unit : 0u);
}

TextureCombinersHandle* GfxDeviceGLES30::CreateTextureCombiners(int count, const Tintora::TextureBinding* texEnvs,
                                                                const Tintora::PropertySheet*) {
    return CreateTextureCombinersGLES(count, texEnvs);
}

void GfxDeviceGLES30::DeleteTextureCombiners(TextureCombinersHandle*& combiners) {
    DeleteTextureCombinersGLES(combiners);
}

void GfxDeviceGLES30::SetTextureCombiners(TextureCombinersHandle* combiners, const Tintora::PropertySheet* props) {
    SetTextureCombinersGLES(*this, combiners, props);
}

void GfxDeviceGLES30::SetTextureCombinersThreadable(TextureCombinersHandle* combiners,
                                                    const Tintora::TexEnvData* texEnvData, const float* texColors) {
    // The unit goes back to 0 only when the helper reports true.
    if (ApplyTextureCombinersGLES(m_State, m_State, combiners, texEnvData, texColors)) SelectTextureUnit(0);
}

// Removes a GL name and each trace of it in the unit mirror. GL may give the same number to a new
// texture, and a stale record would then make SetTexture skip a bind that is needed.
void GfxDeviceGLES30::DeleteTextureName(uint32_t name) {
    DriverWarmUpWillDelete(DriverWarmUpObject::kTexture, name);
    GLuint deleted = name;
    gGL.glDeleteTextures(1, &deleted);
    NoteTextureNameDeletedGLES(name);
    // On an emulator one further name is generated and never used, which keeps that number from
    // being given to the next texture.
    if (GetGLES3DeviceCaps().isEmulator) {
        GLuint unused = 0;
        gGL.glGenTextures(1, &unused);
    }
    int units = std::min(GetGLESCaps().maxTexCoords, 32);
    for (int i = 0; i < units; ++i) {
        if (m_State.boundTextures[i] == int32_t(name)) m_State.boundTextures[i] = -1;
        if (i < 8 && m_State.textures[i].boundTexture == int32_t(name)) ResetTextureUnitRecordGLES(m_State.textures[i]);
    }
}

// The native name is read before the map entry is removed, since the entry is the only link from
// textureID to it here.
void GfxDeviceGLES30::DeleteTexture(int textureID) {
    GLuint name = GLuint(TextureIdMap::QueryNativeTexture(textureID));
    if (name == 0) return;
    UnregisterExternalAllocation(uintptr_t(textureID), "", __LINE__);
    DeleteTextureName(name);
    TextureIdMap::RemoveTexture(textureID);
}

// If the whole image is supplied and the texture has been bound for drawing, the full image is
// uploaded again, which lets UploadTexture2D switch to a fresh name. Otherwise the base class
// updates the regions in place.
void GfxDeviceGLES30::UpdateStreamingTexture2D(int textureID, const uint8_t* image, size_t imageSize, int width,
                                               int height, int format, const RectInt* regions, int regionCount) {
    const GLuint name = GLuint(TextureIdMap::QueryNativeTexture(textureID));
    const int64_t needed = CalculateImageSize64(width, height, TextureFormat(format));
    // The image must really contain every pixel the size implies, reckoned in 64 bits: 256 by 256
    // at four bytes a pixel needs 262144 bytes. A shorter buffer takes the region path.
    const bool whole = image != nullptr && width > 0 && height > 0 && needed > 0 && uint64_t(needed) <= imageSize &&
                       GetTextureFormatRowGLES30(format).kind == 1;
    if (name != 0 && whole && regionCount > 0 && WasTextureBoundSinceStorageMadeGLES(name)) {
        UploadTexture2D(textureID, 2, image, imageSize, width, height, format, 1, 1u, 0, 0, 0);
        return;
    }
    UploadBindingScopeGLES scope;
    GfxDevice::UpdateStreamingTexture2D(textureID, image, imageSize, width, height, format, regions, regionCount);
}

uint32_t GfxDeviceGLES30::GetNativeTextureID(int textureID) {
    return uint32_t(TextureIdMap::QueryNativeTexture(textureID));
}

void GfxDeviceGLES30::RegisterNativeTextureOnDevice(int textureID, intptr_t nativeTexture) {
    TextureIdMap::UpdateTexture(textureID, nativeTexture);
}

// The old name stays nonzero only when the texture was moved to a fresh one. It is deleted last,
// through DeleteTextureName, so the unit mirror forgets it too.
void GfxDeviceGLES30::UploadTexture2D(int textureID, int dimension, const uint8_t* data, size_t dataSize, int width,
                                      int height, int format, int mipCount, uint32_t, int skipMipLevels, int,
                                      int colorSpace) {
    // A new image for storage a draw read goes to a fresh name: writing the old one would wait for the
    // queued frames that read it.
    const GLuint name = GLuint(TextureIdMap::QueryNativeTexture(textureID));
    const uint32_t old = dimension == 2 && data != nullptr && name != 0 && WasTextureBoundSinceStorageMadeGLES(name)
                             ? MoveTextureToFreshNameGLES(*this, textureID, GetGLES3DeviceCaps().hasAnisoFilter)
                             : 0;
    // Written in place unless it went to a fresh name just now.
    if (old == 0) DriverWarmUpWillRespecify(name);
    UploadBindingScopeGLES scope;
    UploadTexture2DGLES30(textureID, dimension, data, dataSize, width, height, format, mipCount, skipMipLevels,
                          colorSpace);
    if (old != 0) DeleteTextureName(old);
}

void GfxDeviceGLES30::UploadTextureSubData2D(int textureID, const uint8_t* data, size_t dataSize, int mipLevel, int x,
                                             int y, int width, int height, int format) {
    UploadBindingScopeGLES scope;
    UploadTextureSubData2DGLES30(textureID, data, dataSize, mipLevel, x, y, width, height, format);
}

void GfxDeviceGLES30::UploadTextureCube(int textureID, const uint8_t* data, size_t dataSize, int faceDataSize, int size,
                                        int format, int mipCount, uint32_t, int colorSpace) {
    DriverWarmUpWillRespecify(uint32_t(TextureIdMap::QueryNativeTexture(textureID)));
    UploadBindingScopeGLES scope;
    UploadTextureCubeGLES30(textureID, data, dataSize, faceDataSize, size, format, mipCount, colorSpace);
}

void GfxDeviceGLES30::UploadTexture3D(int textureID, const uint8_t* data, size_t dataSize, int width, int height,
                                      int depth, int format, int mipCount, uint32_t) {
    DriverWarmUpWillRespecify(uint32_t(TextureIdMap::QueryNativeTexture(textureID)));
    UploadBindingScopeGLES scope;
    UploadTexture3DGLES30(textureID, data, dataSize, width, height, depth, format, mipCount);
}

// --- Vertex buffers and drawing --------------------------------------------------------------------------

VBO* GfxDeviceGLES30::CreateVBO() {
    GLES3VBO* vbo = new GLES3VBO();
    // Being on the device's list is how ReloadResources finds the buffer after a context loss.
    vbo->LinkToList(GetVBOList());
    return vbo;
}

void GfxDeviceGLES30::DeleteVBO(VBO* vbo) {
    if (vbo == nullptr) return;
    // Unlinked before it is deleted, so a later walk of the list cannot meet freed memory.
    vbo->UnlinkFromList();
    delete vbo;
}

// Made on first use and owned by the device, whose destructor deletes it. The reference must not
// outlive the device.
DynamicVBO& GfxDeviceGLES30::GetDynamicVBO() {
    if (m_State.dynamicVBO == nullptr) m_State.dynamicVBO = new DynamicGLES3VBO();
    return *m_State.dynamicVBO;
}

// --- Frames, ownership, context loss ---------------------------------------------------------------------

void GfxDeviceGLES30::MakeBackBufferCurrent() {
    GlesDeviceStateES3& s = m_State;
    if (s.backBufferFramebuffer != nullptr)
        BindFramebufferGLES30(s.backBufferFramebuffer);
    else
        BindBackBufferFramebufferGLES30();
    // With no framebuffer object for the back buffer this becomes null, the value
    // CurrentTargetHasColor and EndFrame read as the back buffer.
    s.currentFramebuffer = s.backBufferFramebuffer;
}

// Beyond marking the frame as begun, work is done only if the caps ask for targets to be cleared
// on first use. That clear sets GL directly and leaves the mirror alone, so the mirror can supply
// the values to restore.
void GfxDeviceGLES30::BeginFrame() {
    m_InsideFrame = true;
    GlesDeviceStateES3& s = m_State;
    if (!GetGLESCaps().clearRenderTargetsOnFirstUse) return;
    // A null currentFramebuffer is bound again even when both pointers are equal, since
    // InvalidateState also leaves null there without binding anything.
    if (s.currentFramebuffer != s.backBufferFramebuffer || s.currentFramebuffer == nullptr) MakeBackBufferCurrent();
    // The scissor rectangle would limit glClear to part of the target. The mirror stays at 1,
    // which is how the last line knows to enable the test again.
    if (s.scissorEnabled == 1) gGL.glDisable(GL_SCISSOR_TEST);
    gGL.glViewport(0, 0, 4096, 4096);
    gGL.glClearColor(0, 0, 0, 1);
    gGL.glClearStencil(0);
    gGL.glClearDepthf(1.0f);
    // The masks let the whole first-use clear through; their mirrors are applied again afterwards.
    if (s.colorMask != 15) gGL.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // glClear honours the depth mask, so writes must be on for depth to be cleared. An unknown
    // state is treated as off.
    if (s.currentDepth == nullptr || !s.currentDepth->desc.depthWrite) gGL.glDepthMask(GL_TRUE);
    gGL.glStencilMask(255);
    gGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // A mask of -1 means none is known. Nothing is restored then, and the next blend state applied
    // sends its own because no real mask equals -1.
    if (s.colorMask != 15 && s.colorMask >= 0)
        gGL.glColorMask((s.colorMask & 8) != 0, (s.colorMask & 4) != 0, (s.colorMask & 2) != 0, (s.colorMask & 1) != 0);
    if (s.currentDepth != nullptr && !s.currentDepth->desc.depthWrite) gGL.glDepthMask(GL_FALSE);
    if (s.currentStencil != nullptr) gGL.glStencilMask(s.currentStencil->desc.writeMask);
    gGL.glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    if (s.scissorEnabled == 1) gGL.glEnable(GL_SCISSOR_TEST);
}

// Depth is not needed once the back buffer's frame is done. Invalidating it tells GL not to keep
// the contents, which can spare a tile-based GPU the write to memory.
void GfxDeviceGLES30::EndFrame() {
    if (m_State.currentFramebuffer == nullptr) {
        const GLenum depth = GL_DEPTH_ATTACHMENT;
        gGL3.glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
    }
    GetDataBufferPool().AdvanceFrame();
    // The frame's last program is the warm-up thread's to draw with until the next frame makes it current again.
    DriverWarmUpWillUseProgram(0);
    m_InsideFrame = false;
}

void GfxDeviceGLES30::PresentToScreen() {
    if (GetPlayerSeams().presentFrame != nullptr) GetPlayerSeams().presentFrame();
    // Comes after the present hook, so the new fence stands behind the commands of the frame just
    // handed over.
    LimitQueuedFrames();
    // Warm-up draws queued for the main context take a slice of the time before the next frame.
    constexpr double kWarmUpSliceMilliseconds = 6.0;
    MakeQueuedDriverWarmUpDraws(kWarmUpSliceMilliseconds);
}

// Adds a fence for this frame, then waits for the oldest ones until no more than
// kMaxQueuedFramesGLES30 are left. If that limit were 2, the third present would wait for the
// first frame. This bounds how far the CPU can run ahead of the GPU.
void GfxDeviceGLES30::LimitQueuedFrames() {
    if (gGL3.glFenceSync == nullptr || gGL3.glClientWaitSync == nullptr || gGL3.glDeleteSync == nullptr) return;
    GLsync fence = gGL3.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Without a fence this frame goes uncounted, and the list stays as it was.
    if (fence == nullptr) return;
    m_QueuedFrameFences.push_back(fence);
    while (m_QueuedFrameFences.size() > kMaxQueuedFramesGLES30) {
        GLsync oldest = static_cast<GLsync>(m_QueuedFrameFences.front());
        m_QueuedFrameFences.erase(m_QueuedFrameFences.begin());
        // The flush bit hands the fence to the driver; a wait ends when the frame is drawn or the wait fails.
        GLenum result = GL_TIMEOUT_EXPIRED;
        for (GLbitfield flags = GL_SYNC_FLUSH_COMMANDS_BIT; result == GL_TIMEOUT_EXPIRED; flags = 0)
            result = gGL3.glClientWaitSync(oldest, flags, GL_TIMEOUT_IGNORED);
        gGL3.glDeleteSync(oldest);
    }
}

// glDeleteSync needs the context that made the fences, so they are deleted only while the main
// context is current. The list is cleared either way, leaving no handle to be used again.
void GfxDeviceGLES30::ForgetQueuedFrameFences() {
    if (gGL3.glDeleteSync != nullptr && ios::IsMainGLContextCurrent())
        for (void* fence : m_QueuedFrameFences) gGL3.glDeleteSync(static_cast<GLsync>(fence));
    m_QueuedFrameFences.clear();
}

// Returns true if the state was reset. The hook can answer that all is well, or ask for a full
// reload; with no hook installed, the mirror is reset on each call and nothing is reloaded.
bool GfxDeviceGLES30::HandleInvalidState() {
    PlayerSeams& seams = GetPlayerSeams();
    bool reload = false;
    if (seams.queryGraphicsInvalidState != nullptr && !seams.queryGraphicsInvalidState(&reload)) return false;
    if (reload) ReloadResources();
    InvalidateState();
    return true;
}

void GfxDeviceGLES30::FinishRendering() { gGL.glFinish(); }

// Taking and giving up the context is left to the player's hooks; without them both calls do
// nothing.
void GfxDeviceGLES30::AcquireThreadOwnership() {
    if (GetPlayerSeams().acquireGraphicsContext != nullptr) GetPlayerSeams().acquireGraphicsContext();
}

void GfxDeviceGLES30::ReleaseThreadOwnership() {
    if (GetPlayerSeams().releaseGraphicsContext != nullptr) GetPlayerSeams().releaseGraphicsContext();
}

// Rebuilds what a lost context took with it, and the order matters. Dead names are forgotten
// first, then buffers are made again from CPU copies, then textures, shaders and fonts are
// reloaded.
void GfxDeviceGLES30::ReloadResources() {
    // The queued frames' fences died with the context.
    m_QueuedFrameFences.clear();
    // Every native texture died with the context: nothing may delete its name again, since the new context hands
    // the same numbers out.
    TextureIdMap::Initialize();
    // Before any buffer or program is made again, so no dead name can delete a new one; the skinning's pooled buffers
    // go back to the pool, which forgets them below.
    ForgetSkinningAfterContextLoss();
    // The pooled buffers died with the context: the quad index buffer forgets its name first.
    if (m_State.immediate.quadIndexBuffer != nullptr) {
        // Release comes after the name is forgotten, so it has no dead GL name left to act on.
        m_State.immediate.quadIndexBuffer->ForgetGLBuffer();
        m_State.immediate.quadIndexBuffer->Release();
        m_State.immediate.quadIndexBuffer = nullptr;
    }
    // Forgets the buffers instead of deleting them as the destructor does, because their numbers
    // may soon belong to objects of the new context.
    GetDataBufferPool().ForgetAll();
    ReleaseFixedFunctionProgramsGLES30();
    // Deleting dead program names raises errors of its own, which say nothing about what follows.
    while (gGL.glGetError() != GL_NO_ERROR) {
    }
    RemakeUniformBuffers(m_State.uniformBuffers);
    // The walk ends at null or on returning to the head. It runs twice, so each buffer is marked
    // lost before the first one is recreated.
    VBOListNode* head = GetVBOList();
    for (VBOListNode* node = head->next; node != nullptr && node != head; node = node->next)
        static_cast<VBO*>(node)->MarkBuffersLost();
    // The buffers' CPU copies are uploaded again now: nothing else would, and their names are dead.
    for (VBOListNode* node = head->next; node != nullptr && node != head; node = node->next)
        static_cast<VBO*>(node)->Recreate();
    // GetDynamicVBO creates the buffer if there was none, so it exists after a reload even if
    // nothing had used it.
    GetDynamicVBO().Recreate();
    ReloadGraphicsResources(kReloadTextures | kReloadShaders | kReloadRenderTextures | kReloadFonts);
    if (m_State.framebufferCache != nullptr) ForgetFramebufferCacheGLES30(*m_State.framebufferCache);
    // Last, because the reloading above binds textures and buffers of its own and would leave the
    // mirror out of date again.
    InvalidateState();
}

// --- Creation --------------------------------------------------------------------------------------------

void WrapHeadlessMainDisplayGLES30(GfxDeviceGLES30& device) {
    // Does nothing without a main context or when the display has no framebuffer, and shellColor
    // and shellDepth are then left unset.
    if (!ios::HasMainGLContext()) return;
    const ios::MainGLDisplayInfo& display = ios::GetMainGLDisplay();
    if (display.framebuffer == 0) return;
    GlesDeviceStateES3& state = device.GetState();
    state.shellColor =
        WrapMainColorSurfaceGLES30(nullptr, 0, display.colorBuffer, display.width, display.height, true, 1, true);
    state.shellDepth =
        WrapMainDepthSurfaceGLES30(nullptr, 0, display.depthBuffer, display.width, display.height, true, 1, true);
    // The wrapped surfaces are tied to the display's existing framebuffer before they are made the
    // main ones and bound. The viewport follows, sized to the display.
    RegisterFramebufferGLES30(state.shellColor, state.shellDepth, display.framebuffer);
    SetMainSurfacesAndBindGLES30(state.shellColor, state.shellDepth);
    device.SetViewport(0, 0, display.width, display.height);
}

namespace {
// The extension text the caps and every later query read comes from this device's context.
const char* ExtensionTextGLES30() {
    // The entry is checked because this provider depends on the gGL table having been filled. A
    // null result means no extension text is available.
    const GLubyte* text = gGL.glGetString != nullptr ? gGL.glGetString(GL_EXTENSIONS) : nullptr;
    return text != nullptr ? reinterpret_cast<const char*>(text) : nullptr;
}
}  // namespace

// Each step relies on the one before: the shell must supply a context, its level must be at least
// 3, the entry points are then resolved, and the caps are read through them. Any failure is logged
// and returns null before a device exists.
GfxDevice* CreateGfxDeviceGLES30() {
    PlayerSeams& seams = GetPlayerSeams();
    if (seams.startGraphics == nullptr || !seams.startGraphics(3)) {
        ErrorString("OpenGL ES 3.0 device: the shell has no GL context");
        return nullptr;
    }
    if (ios::HasMainGLContext() && ios::GetMainGLDisplay().level < 3) {
        ErrorString("OpenGL ES 3.0 device: the shell's GL context is below OpenGL ES 3.0");
        return nullptr;
    }
    if (!LoadGles3EntryPoints()) {
        ErrorString("OpenGL ES 3.0 device: the GL entry points could not be loaded");
        return nullptr;
    }
    // Installed before InitGLES3Caps, so that extension queries made while the caps are filled
    // already read this context's text.
    SetGLExtensionTextProvider(&ExtensionTextGLES30);
    InitGLES3Caps(GetGraphicsCaps());
    GfxDeviceGLES30* device = new GfxDeviceGLES30();
    // Needs a finished device, since it fills the device's state and sets its viewport.
    WrapHeadlessMainDisplayGLES30(*device);
    return device;
}

// Only stores the function's address under this renderer's number; no context is started here.
void RegisterGfxDeviceGLES30() { RegisterGfxDeviceConstructor(kGfxRendererGLES30, &CreateGfxDeviceGLES30); }
