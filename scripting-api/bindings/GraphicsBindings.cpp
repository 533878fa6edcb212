// Graphics, GL and GeometryUtility: every body works on the global device (the threaded client when a
// render thread runs, which records the call) or calls the camera code's drawing, blit, matrix-stack
// and culling functions.
#include <cstring>

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/Intersection.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/ComputeBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Textures/RenderTexture.h"
#include "platform/managed/Array.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/MaterialPassState.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/ComputeBuffer.h"
#include "scripting-api/rendering/Graphics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Texture.h"

namespace MorvaEngine {
namespace {

// Carries script drawing calls to the graphics device and the camera code. Managed matrices,
// colours and arrays are converted or viewed in their native layout, which these size checks
// guard, and wrappers become native pointers before the call goes on. Drawing a mesh depends on
// state left by an earlier material pass, and immediate drawing on the order Begin, vertices, End.
// Bad input is handled in two ways: some bodies log an error and return, others raise a managed
// exception.
static_assert(sizeof(MorvaEngine::Plane) == sizeof(Morva::Plane), "planes cross as four floats");
// Graphics_Internal_BlitMultiTap reads the managed array directly as native vectors, so a size
// difference would shift every element after the first.
static_assert(sizeof(MorvaEngine::Vector2) == sizeof(Vector2f), "offsets cross as two floats");

// Builds a separate native matrix, so callers may change the result without touching the script's
// value.
Matrix4x4f GfxApiMatrix(const MorvaEngine::Matrix4x4* m) { return Matrix4x4f(m->m); }

::ComputeBuffer* GfxApiNativeBuffer(MorvaEngine::ComputeBuffer* buffer) {
    // A null wrapper gives a null buffer, and so does a wrapper whose m_Ptr is null. Callers that
    // need a real buffer must check the result.
    return buffer != nullptr ? reinterpret_cast<::ComputeBuffer*>(buffer->m_Ptr) : nullptr;
}

// --- Graphics --------------------------------------------------------------------------------------

void Graphics_INTERNAL_CALL_Internal_DrawMeshNow2(MorvaEngine::Mesh* mesh, MorvaEngine::Matrix4x4* matrix,
                                                  int32_t materialIndex) {
    // The pass is checked before the mesh: without one a null mesh only logs.
    const ChannelAssigns* channels = GetScriptPassChannels();
    // The shader is looked up by instance ID, not held by pointer, so one destroyed since the pass
    // was set counts as no pass at all.
    if (channels == nullptr || FindObjectFromInstanceID(GetScriptPassShaderInstanceID()) == nullptr) {
        ErrorString("DrawMesh requires material.SetPass before!");
        return;
    }
    // From here a bad mesh raises an exception, whereas the missing pass above only logs and skips
    // the draw.
    Morva::Mesh& native = ScriptingObjectToMeshOrThrow(mesh);
    ::DrawMeshNow(*channels, native, GfxApiMatrix(matrix), materialIndex);
}

// The buffer is passed on without a check, unlike in Graphics_Internal_SetRandomWriteTargetBuffer,
// which raises when there is none.
void Graphics_DrawProceduralIndirect(int32_t topology, MorvaEngine::ComputeBuffer* bufferWithArgs, int32_t argsOffset) {
    ::DrawProceduralIndirect(topology, GfxApiNativeBuffer(bufferWithArgs), static_cast<uint32_t>(argsOffset));
}

// Uses the pointer conversions, not the throwing ones, so this body itself raises nothing for
// either texture.
void Graphics_Blit(MorvaEngine::Texture* source, MorvaEngine::RenderTexture* dest) {
    ImageFilters::Blit(TextureFromScriptingWrapper(source), RenderTextureFromScriptingWrapper(dest));
}

void Graphics_Internal_BlitMaterial(MorvaEngine::Texture* source, MorvaEngine::RenderTexture* dest,
                                    MorvaEngine::Material* mat, int32_t pass, int32_t setRT) {
    Morva::Material* material = MaterialFromScriptingWrapper(mat);
    // Tested before the textures are converted: without a material the blit is logged and dropped,
    // and the destination is left as it was.
    if (material == nullptr) {
        ErrorString("Graphics.Blit: material is null");
        return;
    }
    ImageFilters::BlitWithMaterial(TextureFromScriptingWrapper(source), RenderTextureFromScriptingWrapper(dest),
                                   material, pass, setRT != 0);
}

void Graphics_Internal_BlitMultiTap(MorvaEngine::Texture* source, MorvaEngine::RenderTexture* dest,
                                    MorvaEngine::Material* mat, managed::ArrayBase* offsets) {
    Morva::Material* material = MaterialFromScriptingWrapper(mat);
    if (material == nullptr) {
        ErrorString("Graphics.BlitMultiTap: material is null");
        return;
    }
    // A missing array is treated like an empty one: the count is 0 and the pointer null, and the
    // blit is still issued.
    const int32_t count = offsets != nullptr ? offsets->Length() : 0;
    // Points into the managed array itself without copying. Four offsets give a count of 4 and a
    // view over 8 floats, valid for the duration of the call.
    const Vector2f* first = count > 0 ? static_cast<const Vector2f*>(offsets->Data()) : nullptr;
    ImageFilters::BlitMultiTap(TextureFromScriptingWrapper(source), RenderTextureFromScriptingWrapper(dest), material,
                               first, count);
}

// Makes the texture the active render target at the given mip level and face. Both numbers go
// through unchanged.
void Graphics_Internal_SetRT(MorvaEngine::RenderTexture* rt, int32_t mipLevel, int32_t face) {
    Morva::RenderTexture::SetActive(RenderTextureFromScriptingWrapper(rt), mipLevel, face, 0);
}

void Graphics_Internal_SetRandomWriteTargetBuffer(int32_t index, MorvaEngine::ComputeBuffer* uav) {
    ::ComputeBuffer* buffer = GfxApiNativeBuffer(uav);
    // Covers a null wrapper and a wrapper without a native buffer alike, and has to come before
    // the handle is read from the buffer.
    if (buffer == nullptr) RaiseNullException("GetRef");
    GetGfxDevice().SetRandomWriteTargetBuffer(index, buffer->GetBufferHandle());
}

void Graphics_ClearRandomWriteTargets() { GetGfxDevice().ClearRandomWriteTargets(); }

// --- GL --------------------------------------------------------------------------------------------

void GL_Vertex3(float x, float y, float z) { GetGfxDevice().ImmediateVertex(x, y, z); }
// Names no unit, whereas GL_MultiTexCoord2 sets just the one it is given. In both, the
// two-component form fills the third coordinate with 0. Immediate mode applies coordinates to the
// vertices that follow, so they are set before GL_Vertex3.
void GL_TexCoord2(float x, float y) { GetGfxDevice().ImmediateTexCoordAll(x, y, 0.0f); }
void GL_MultiTexCoord2(int32_t unit, float x, float y) { GetGfxDevice().ImmediateTexCoord(unit, x, y, 0.0f); }

// Translates the script's mode number into the device's own primitive type. Mode 7, for example,
// becomes kPrimitiveQuads, while mode 2 has no case and raises.
void GL_Begin(int32_t mode) {
    int shape = 0;
    switch (mode) {
        case 1:
            shape = kPrimitiveLines;
            break;
        case 4:
            shape = kPrimitiveTriangles;
            break;
        case 5:
            shape = kPrimitiveTriangleStripDeprecated;
            break;
        case 7:
            shape = kPrimitiveQuads;
            break;
        // Raising here keeps the initial 0 in shape from reaching the device as if it were a
        // chosen primitive, and no immediate batch is opened.
        default:
            RaiseMorvaException("Invalid mode for GL.Begin");
    }
    GetGfxDevice().ImmediateBegin(shape);
}
void GL_End() { GetGfxDevice().ImmediateEnd(); }

void GL_LoadOrtho() { ::LoadFullScreenOrtho(false, GetGfxDevice(), -1.0f, 100.0f); }
// The script's matrix goes to the device as given. The device-specific conversion is a separate
// step, made by GL_INTERNAL_CALL_GetGPUProjectionMatrix.
void GL_INTERNAL_CALL_LoadProjectionMatrix(MorvaEngine::Matrix4x4* mat) { GetGfxDevice().SetProjectionMatrix(mat->m); }
// Replaces the view matrix only; the projection stays. The matrix is a temporary, so its pointer
// is valid only until this call returns.
void GL_LoadIdentity() { GetGfxDevice().SetViewMatrix(Matrix4x4f().GetPtr()); }
void GL_PushMatrix() { ::GLPushMatrix(); }
void GL_PopMatrix() { ::GLPopMatrix(); }

MorvaEngine::Matrix4x4 GL_INTERNAL_CALL_GetGPUProjectionMatrix(MorvaEngine::Matrix4x4* proj,
                                                               int32_t renderIntoTexture) {
    // The conversion below works in place, so it is given this copy and the script's projection
    // stays unchanged.
    Matrix4x4f result = GfxApiMatrix(proj);
    // The result depends on the device's texture coordinate convention and on whether the target
    // is a texture, so a matrix computed for one kind of target should not be reused for the
    // other.
    CalculateDeviceProjectionMatrix(result, GetGfxDevice().UsesOpenGLTextureCoords(), renderIntoTexture != 0);
    MorvaEngine::Matrix4x4 out{};
    std::memcpy(out.m, result.GetPtr(), sizeof(out.m));
    return out;
}

void GL_INTERNAL_CALL_Internal_Clear(int32_t clearDepth, int32_t clearColor, MorvaEngine::Color* backgroundColor,
                                     float depth) {
    // Depth and stencil are cleared together, since the script has no separate switch for stencil.
    // With clearDepth 1 and clearColor 0 the flags are the depth and stencil bits; with both 0
    // they are 0 and the call is still made.
    const uint32_t flags =
        (clearColor != 0 ? kClearColorBit : 0u) | (clearDepth != 0 ? (kClearDepthBit | kClearStencilBit) : 0u);
    const float color[4] = {backgroundColor->r, backgroundColor->g, backgroundColor->b, backgroundColor->a};
    ::ClearRenderTarget(flags, color, depth, 0);
}

void GL_ClearWithSkybox(int32_t clearDepth, MorvaEngine::Camera* camera) {
    ::ClearWithSkybox(clearDepth != 0, CameraFromScriptingWrapper(camera));
}

// --- GeometryUtility -------------------------------------------------------------------------------

void GeometryUtility_INTERNAL_CALL_Internal_ExtractPlanes(managed::ArrayBase* planes,
                                                          MorvaEngine::Matrix4x4* worldToProjectionMatrix) {
    // Must precede the length check, which reads the array.
    if (planes == nullptr) RaiseNullException("planes");
    // Six planes are written: a shorter array would be written past its end.
    if (planes->Length() < 6) RaiseArgumentException("The planes array must hold six planes");
    // Extraction writes to a local array of native planes, and the managed array is filled only
    // once all six are ready.
    Morva::Plane extracted[6];
    ::ExtractProjectionPlanes(GfxApiMatrix(worldToProjectionMatrix), extracted);
    // Copies 6 planes of 4 floats, 96 bytes, which matches the managed elements because of the
    // size check at the top. In an array of 8, the last two planes keep their old values.
    std::memcpy(planes->Data(), extracted, sizeof(extracted));
}

// Accepts any number of planes, not just the six that extraction produces, because the count comes
// from the array.
int32_t GeometryUtility_INTERNAL_CALL_TestPlanesAABB(managed::ArrayBase* planes, MorvaEngine::Bounds* bounds) {
    const int32_t count = planes != nullptr ? planes->Length() : 0;
    // With no planes there is nothing to reject the box, so a null or empty array reports it as
    // visible.
    if (count == 0) return 1;
    // The native box is built from centre and extents, as the managed one stores them, so no
    // conversion to minimum and maximum corners is needed.
    const AABB box(Vector3f(bounds->m_Center.x, bounds->m_Center.y, bounds->m_Center.z),
                   Vector3f(bounds->m_Extents.x, bounds->m_Extents.y, bounds->m_Extents.z));
    return ::TestPlanesAABB(static_cast<const Morva::Plane*>(planes->Data()), count, box) ? 1 : 0;
}

}  // namespace

// Connects the Graphics, GL and GeometryUtility calls to their bodies in one place. A new body
// stays unreachable for scripts until it is added here.
void RegisterGraphicsBindings() {
    RegisterICall<ICall::Graphics_INTERNAL_CALL_Internal_DrawMeshNow2>(&Graphics_INTERNAL_CALL_Internal_DrawMeshNow2);
    RegisterICall<ICall::Graphics_DrawProceduralIndirect>(&Graphics_DrawProceduralIndirect);
    RegisterICall<ICall::Graphics_Blit>(&Graphics_Blit);
    RegisterICall<ICall::Graphics_Internal_BlitMaterial>(&Graphics_Internal_BlitMaterial);
    RegisterICall<ICall::Graphics_Internal_BlitMultiTap>(&Graphics_Internal_BlitMultiTap);
    RegisterICall<ICall::Graphics_Internal_SetRT>(&Graphics_Internal_SetRT);
    RegisterICall<ICall::Graphics_Internal_SetRandomWriteTargetBuffer>(&Graphics_Internal_SetRandomWriteTargetBuffer);
    RegisterICall<ICall::Graphics_ClearRandomWriteTargets>(&Graphics_ClearRandomWriteTargets);
    RegisterICall<ICall::GL_Vertex3>(&GL_Vertex3);
    RegisterICall<ICall::GL_TexCoord2>(&GL_TexCoord2);
    RegisterICall<ICall::GL_MultiTexCoord2>(&GL_MultiTexCoord2);
    RegisterICall<ICall::GL_Begin>(&GL_Begin);
    RegisterICall<ICall::GL_End>(&GL_End);
    RegisterICall<ICall::GL_LoadOrtho>(&GL_LoadOrtho);
    RegisterICall<ICall::GL_INTERNAL_CALL_LoadProjectionMatrix>(&GL_INTERNAL_CALL_LoadProjectionMatrix);
    RegisterICall<ICall::GL_LoadIdentity>(&GL_LoadIdentity);
    RegisterICall<ICall::GL_PushMatrix>(&GL_PushMatrix);
    RegisterICall<ICall::GL_PopMatrix>(&GL_PopMatrix);
    RegisterICall<ICall::GL_INTERNAL_CALL_GetGPUProjectionMatrix>(&GL_INTERNAL_CALL_GetGPUProjectionMatrix);
    RegisterICall<ICall::GL_INTERNAL_CALL_Internal_Clear>(&GL_INTERNAL_CALL_Internal_Clear);
    RegisterICall<ICall::GL_ClearWithSkybox>(&GL_ClearWithSkybox);
    RegisterICall<ICall::GeometryUtility_INTERNAL_CALL_Internal_ExtractPlanes>(
        &GeometryUtility_INTERNAL_CALL_Internal_ExtractPlanes);
    RegisterICall<ICall::GeometryUtility_INTERNAL_CALL_TestPlanesAABB>(&GeometryUtility_INTERNAL_CALL_TestPlanesAABB);
}

}  // namespace MorvaEngine
