/*
 * Connects the script-side drawing classes to the engine: Graphics for blits, mesh draws and
 * render targets, GL for immediate drawing and matrix state, and GeometryUtility for frustum
 * planes and box tests. Most methods hand their arguments to a single internal call, with structs
 * passed by address and bools as 1 or 0. CalculateFrustumPlanes does some work of its own,
 * combining the camera's matrices and allocating the result. The binding blocks at the end list
 * the members, public entry points and private Internal_ helpers alike.
 */
#include "scripting-api/rendering/Graphics.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/ComputeBuffer.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Texture.h"

namespace MorvaEngine {

// --- Graphics --------------------------------------------------------------------------------------

void Graphics::Internal_DrawMeshNow2(Mesh* mesh, Matrix4x4 matrix, int32_t materialIndex) {
    // The matrix is passed by address and points at this method's own copy, so the caller's matrix
    // is out of the engine's reach.
    ICallCell<ICall::Graphics_INTERNAL_CALL_Internal_DrawMeshNow2>::Invoke(mesh, &matrix, materialIndex);
}
// No vertex or instance count is passed: the draw takes its arguments from bufferWithArgs,
// starting at argsOffset.
void Graphics::DrawProceduralIndirect(MeshTopology topology, ComputeBuffer* bufferWithArgs, int32_t argsOffset) {
    ICallCell<ICall::Graphics_DrawProceduralIndirect>::Invoke(static_cast<int32_t>(topology), bufferWithArgs,
                                                              argsOffset);
}
void Graphics::Blit(Texture* source, RenderTexture* dest) { ICallCell<ICall::Graphics_Blit>::Invoke(source, dest); }
// The form that draws with a material. pass and setRT are handed on unchecked, setRT as 1 or 0.
void Graphics::Internal_BlitMaterial(Texture* source, RenderTexture* dest, Material* mat, int32_t pass, bool setRT) {
    ICallCell<ICall::Graphics_Internal_BlitMaterial>::Invoke(source, dest, mat, pass, setRT ? 1 : 0);
}
// The public name only forwards. The internal call sits in the private Internal_BlitMultiTap,
// which is bound separately below, so a change of parameters must be made in both.
void Graphics::BlitMultiTap(Texture* source, RenderTexture* dest, Material* mat, managed::Array<Vector2>* offsets) {
    Internal_BlitMultiTap(source, dest, mat, offsets);
}
void Graphics::Internal_BlitMultiTap(Texture* source, RenderTexture* dest, Material* mat,
                                     managed::Array<Vector2>* offsets) {
    ICallCell<ICall::Graphics_Internal_BlitMultiTap>::Invoke(source, dest, mat, offsets);
}
void Graphics::Internal_SetRT(RenderTexture* rt, int32_t mipLevel, int32_t face) {
    ICallCell<ICall::Graphics_Internal_SetRT>::Invoke(rt, mipLevel, face);
}
// Forwards in the same way to a helper whose name says Buffer, as the target here is a
// ComputeBuffer. ClearRandomWriteTargets takes no index and so is not limited to one slot.
void Graphics::SetRandomWriteTarget(int32_t index, ComputeBuffer* uav) {
    Internal_SetRandomWriteTargetBuffer(index, uav);
}
void Graphics::Internal_SetRandomWriteTargetBuffer(int32_t index, ComputeBuffer* uav) {
    ICallCell<ICall::Graphics_Internal_SetRandomWriteTargetBuffer>::Invoke(index, uav);
}
void Graphics::ClearRandomWriteTargets() { ICallCell<ICall::Graphics_ClearRandomWriteTargets>::Invoke(); }

// --- GL --------------------------------------------------------------------------------------------

void GL::Vertex3(float x, float y, float z) { ICallCell<ICall::GL_Vertex3>::Invoke(x, y, z); }
void GL::TexCoord2(float x, float y) { ICallCell<ICall::GL_TexCoord2>::Invoke(x, y); }
void GL::MultiTexCoord2(int32_t unit, float x, float y) { ICallCell<ICall::GL_MultiTexCoord2>::Invoke(unit, x, y); }
// Begin and End bracket a run of vertices: the Vertex3 and texture coordinate calls belong between
// them.
void GL::Begin(int32_t mode) { ICallCell<ICall::GL_Begin>::Invoke(mode); }
void GL::End() { ICallCell<ICall::GL_End>::Invoke(); }
void GL::LoadOrtho() { ICallCell<ICall::GL_LoadOrtho>::Invoke(); }
void GL::LoadProjectionMatrix(Matrix4x4 mat) { ICallCell<ICall::GL_INTERNAL_CALL_LoadProjectionMatrix>::Invoke(&mat); }
void GL::LoadIdentity() { ICallCell<ICall::GL_LoadIdentity>::Invoke(); }
// Saves the matrix state that a later PopMatrix restores, so the two calls must be paired. Code
// that calls LoadOrtho or LoadProjectionMatrix for its own drawing normally does so between them.
void GL::PushMatrix() { ICallCell<ICall::GL_PushMatrix>::Invoke(); }
void GL::PopMatrix() { ICallCell<ICall::GL_PopMatrix>::Invoke(); }
// Returns the converted projection as a new matrix; proj is a copy, so the caller's matrix stays
// as it was. renderIntoTexture is part of the input because the conversion can differ between a
// texture and the screen.
Matrix4x4 GL::GetGPUProjectionMatrix(Matrix4x4 proj, bool renderIntoTexture) {
    return ICallCell<ICall::GL_INTERNAL_CALL_GetGPUProjectionMatrix>::Invoke(&proj, renderIntoTexture ? 1 : 0);
}
// The two flags choose independently what is cleared, so colour and depth are passed even when
// their flag is false.
void GL::Internal_Clear(bool clearDepth, bool clearColor, Color backgroundColor, float depth) {
    ICallCell<ICall::GL_INTERNAL_CALL_Internal_Clear>::Invoke(clearDepth ? 1 : 0, clearColor ? 1 : 0, &backgroundColor,
                                                              depth);
}
void GL::ClearWithSkybox(bool clearDepth, Camera* camera) {
    ICallCell<ICall::GL_ClearWithSkybox>::Invoke(clearDepth ? 1 : 0, camera);
}

// --- GeometryUtility -------------------------------------------------------------------------------

managed::Array<Plane>* GeometryUtility::CalculateFrustumPlanes(Camera* camera) {
    // Raises the managed exception before either matrix is read from the camera.
    if (camera == nullptr) managed::ThrowNew<System::NullReferenceException>("%s", "");
    // The order of the factors matters: a world point is first taken into camera space by the
    // right-hand matrix and then projected by the left-hand one. Swapping them would give planes
    // of no use in world space.
    return CalculateFrustumPlanes(camera->get_projectionMatrix() * camera->get_worldToCameraMatrix());
}
managed::Array<Plane>* GeometryUtility::CalculateFrustumPlanes(Matrix4x4 worldToProjectionMatrix) {
    // A frustum has six sides, hence six planes. The array must exist before the call, because
    // Internal_ExtractPlanes returns nothing and only fills the one it is given. Each call
    // allocates a new array, which counts for code that runs every frame.
    managed::Array<Plane>* planes = managed::Array<Plane>::New(6);
    Internal_ExtractPlanes(planes, worldToProjectionMatrix);
    return planes;
}
void GeometryUtility::Internal_ExtractPlanes(managed::Array<Plane>* planes, Matrix4x4 worldToProjectionMatrix) {
    ICallCell<ICall::GeometryUtility_INTERNAL_CALL_Internal_ExtractPlanes>::Invoke(planes, &worldToProjectionMatrix);
}
// Takes planes such as those CalculateFrustumPlanes returns, so one array can serve for testing
// many boxes while the camera stays still.
bool GeometryUtility::TestPlanesAABB(managed::Array<Plane>* planes, Bounds bounds) {
    return ICallCell<ICall::GeometryUtility_INTERNAL_CALL_TestPlanesAABB>::Invoke(planes, &bounds) != 0;
}

MORVA_BIND(Graphics) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    constexpr uint32_t kPrivateStatic = MethodAttr::Private | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_METHOD(DrawMeshNow, kStatic);
    MORVA_METHOD(DrawProceduralIndirect, kStatic);
    // Blit is overloaded, so each form is bound with its full signature; the bare name would not
    // say which one is meant. Clear and CalculateFrustumPlanes are listed this way for the same
    // reason.
    MORVA_OVERLOAD(Blit, (void(Texture*, RenderTexture*)), kStatic);
    MORVA_OVERLOAD(Blit, (void(Texture*, RenderTexture*, Material*)), kStatic);
    MORVA_OVERLOAD(Blit, (void(Texture*, RenderTexture*, Material*, int32_t)), kStatic);
    MORVA_METHOD(BlitMultiTap, kStatic);
    MORVA_METHOD(SetRenderTarget, kStatic);
    MORVA_METHOD(SetRandomWriteTarget, kStatic);
    MORVA_METHOD(ClearRandomWriteTargets, kStatic);
    MORVA_METHOD(Internal_DrawMeshNow2, kPrivateStatic);
    MORVA_METHOD(Internal_BlitMaterial, kPrivateStatic);
    MORVA_METHOD(Internal_BlitMultiTap, kPrivateStatic);
    MORVA_METHOD(Internal_SetRT, kPrivateStatic);
    MORVA_METHOD(Internal_SetRandomWriteTargetBuffer, kPrivateStatic);
}

MORVA_BIND(GL) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_METHOD(Vertex3, kStatic);
    MORVA_METHOD(TexCoord2, kStatic);
    MORVA_METHOD(MultiTexCoord2, kStatic);
    MORVA_METHOD(Begin, kStatic);
    MORVA_METHOD(End, kStatic);
    MORVA_METHOD(LoadOrtho, kStatic);
    MORVA_METHOD(LoadProjectionMatrix, kStatic);
    MORVA_METHOD(LoadIdentity, kStatic);
    MORVA_METHOD(PushMatrix, kStatic);
    MORVA_METHOD(PopMatrix, kStatic);
    MORVA_METHOD(GetGPUProjectionMatrix, kStatic);
    MORVA_OVERLOAD(Clear, (void(bool, bool, Color)), kStatic);
    MORVA_OVERLOAD(Clear, (void(bool, bool, Color, float)), kStatic);
    MORVA_METHOD(ClearWithSkybox, kStatic);
    // The private helper that takes all four values, including the depth that the three-argument
    // Clear has no parameter for.
    MORVA_METHOD(Internal_Clear, MethodAttr::Private | MethodAttr::Static);
}

MORVA_BIND(GeometryUtility) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_OVERLOAD(CalculateFrustumPlanes, (managed::Array<Plane> * (Camera*)), kStatic);
    MORVA_OVERLOAD(CalculateFrustumPlanes, (managed::Array<Plane> * (Matrix4x4)), kStatic);
    MORVA_METHOD(TestPlanesAABB, kStatic);
    MORVA_METHOD(Internal_ExtractPlanes, MethodAttr::Private | MethodAttr::Static);
}

void RegisterGraphicsApiClasses() {
    // MeshTopology is registered with the classes because DrawProceduralIndirect has it in its
    // signature.
    managed::ClassList<MeshTopology, Graphics, GL, GeometryUtility>::Register(managed::GetEngineImage());
}

}  // namespace MorvaEngine
