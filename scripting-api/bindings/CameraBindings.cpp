// The camera component: every body dereferences its receiver as a live camera (NullReferenceException
// otherwise) and forwards to the engine camera or the render manager.
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Intersection.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Objects/HierarchyQueries.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "scripting-api/bindings/CameraNativeReads.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/bindings/ICallString.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/SceneObjectBindings.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"

namespace MorvaEngine {
namespace {

// CameraCopyMatrix and Camera_INTERNAL_set_projectionMatrix copy matrices as raw bytes, so a size
// mismatch would run past one of the arrays. Only the size is checked here: a change to the
// element order of one type has to be made in the other as well.
static_assert(sizeof(MorvaEngine::Matrix4x4) == sizeof(Matrix4x4f), "both are sixteen column-major floats");

using MCamera = MorvaEngine::Camera;

// Raises instead of returning null, so the bodies below can chain an engine call on the reference
// without a test, and a setter on a destroyed camera changes nothing.
Morva::Camera& CameraSelf(MCamera* self) { return ScriptingObjectToCameraOrThrow(self); }

// Null in gives null out, so lookups that may find no camera can pass their result straight
// through.
MCamera* CameraWrapperOf(Morva::Camera* camera) {
    return camera != nullptr ? static_cast<MCamera*>(GetScriptingWrapper(camera)) : nullptr;
}
// Vectors are converted component by component, so unlike the matrices they need no matching
// layout. The pointer is read untested: the caller must pass a real vector.
Vector3f CameraVec(const MorvaEngine::Vector3* v) { return Vector3f(v->x, v->y, v->z); }
MorvaEngine::Vector3 CameraManagedVec(const Vector3f& v) { return MorvaEngine::Vector3{v.x, v.y, v.z}; }
// The values go in by position, x and y first and then the size, so the order has to follow that
// of the managed Rect's fields.
void CameraCopyRect(const Rectf& rect, MorvaEngine::Rect* out) {
    *out = MorvaEngine::Rect{rect.x, rect.y, rect.width, rect.height};
}
// The byte count is taken from the destination, which works only while m is a true array member;
// for a pointer, sizeof would give the size of the pointer.
void CameraCopyMatrix(const Matrix4x4f& m, MorvaEngine::Matrix4x4* out) {
    std::memcpy(out->m, m.m_Data, sizeof(out->m));
}

float Camera_get_fieldOfView(MCamera* self) { return CameraSelf(self).GetFieldOfView(); }
void Camera_set_fieldOfView(MCamera* self, float value) { CameraSelf(self).SetFieldOfView(value); }
float Camera_get_nearClipPlane(MCamera* self) { return CameraSelf(self).GetNear(); }
void Camera_set_nearClipPlane(MCamera* self, float value) { CameraSelf(self).SetNear(value); }
float Camera_get_farClipPlane(MCamera* self) { return CameraSelf(self).GetFar(); }
void Camera_set_farClipPlane(MCamera* self, float value) { CameraSelf(self).SetFar(value); }
float Camera_get_orthographicSize(MCamera* self) { return CameraSelf(self).GetOrthographicSize(); }
void Camera_set_orthographicSize(MCamera* self, float value) { CameraSelf(self).SetOrthographicSize(value); }
// Booleans cross the boundary as int32_t. The getter answers exactly 0 or 1, while the setter
// takes any nonzero value as true, so 2 arrives as true.
int32_t Camera_get_orthographic(MCamera* self) { return CameraSelf(self).GetOrthographic() ? 1 : 0; }
void Camera_set_orthographic(MCamera* self, int32_t value) { CameraSelf(self).SetOrthographic(value != 0); }
int32_t Camera_get_transparencySortMode(MCamera* self) { return CameraSelf(self).GetTransparencySortMode(); }
void Camera_set_transparencySortMode(MCamera* self, int32_t value) { CameraSelf(self).SetTransparencySortMode(value); }
float Camera_get_depth(MCamera* self) { return CameraSelf(self).GetDepth(); }
void Camera_set_depth(MCamera* self, float value) { CameraSelf(self).SetDepth(value); }
float Camera_get_aspect(MCamera* self) { return CameraSelf(self).GetAspect(); }
void Camera_set_aspect(MCamera* self, float value) { CameraSelf(self).SetAspect(value); }
// The masks are unsigned in the engine and signed in script; the casts keep all 32 bits. A script
// value of -1 becomes 0xFFFFFFFF, every bit set, and reads back as -1.
int32_t Camera_get_cullingMask(MCamera* self) { return static_cast<int32_t>(CameraSelf(self).GetCullingMask()); }
void Camera_set_cullingMask(MCamera* self, int32_t value) {
    CameraSelf(self).SetCullingMask(static_cast<uint32_t>(value));
}
int32_t Camera_get_eventMask(MCamera* self) { return static_cast<int32_t>(CameraSelf(self).GetEventMask()); }
void Camera_set_eventMask(MCamera* self, int32_t value) { CameraSelf(self).SetEventMask(static_cast<uint32_t>(value)); }
void Camera_INTERNAL_set_backgroundColor(MCamera* self, MorvaEngine::Color* value) {
    CameraSelf(self).SetBackgroundColor(ColorRGBAf(value->r, value->g, value->b, value->a));
}
void Camera_INTERNAL_get_rect(MCamera* self, MorvaEngine::Rect* out) {
    CameraCopyRect(CameraSelf(self).GetNormalizedViewportRect(), out);
}
// Takes the viewport as normalized fractions, not pixels; Camera_INTERNAL_get_pixelRect is the
// pixel counterpart and has no setter here.
void Camera_INTERNAL_set_rect(MCamera* self, MorvaEngine::Rect* value) {
    CameraSelf(self).SetNormalizedViewportRect(Rectf(value->m_XMin, value->m_YMin, value->m_Width, value->m_Height));
}
void Camera_INTERNAL_get_pixelRect(MCamera* self, MorvaEngine::Rect* out) {
    CameraCopyRect(CameraSelf(self).GetPixelRect(), out);
}
float Camera_get_pixelWidth(MCamera* self) { return CameraSelf(self).GetPixelRect().width; }
MorvaEngine::RenderTexture* Camera_get_targetTexture(MCamera* self) {
    // The camera names its target by instance ID, with 0 for none. A nonzero ID is turned into its
    // wrapper, and the static_cast does no check of its own, so the ID has to be that of a render
    // texture.
    const int32_t id = CameraSelf(self).GetTargetTextureID();
    return id != 0 ? static_cast<MorvaEngine::RenderTexture*>(GetScriptingWrapperForInstanceID(id)) : nullptr;
}
void Camera_set_targetTexture(MCamera* self, MorvaEngine::RenderTexture* value) {
    // The receiver is resolved before the texture, so a destroyed camera raises whatever value was
    // passed.
    Morva::Camera& camera = CameraSelf(self);
    Morva::RenderTexture* texture = RenderTextureFromScriptingWrapper(value);
    // The ID is read from the wrapper only once a native texture has been found behind it. A null
    // or destroyed texture therefore gives 0 and clears the target, rather than storing the ID of
    // something gone.
    camera.SetTargetTexture(texture != nullptr ? GetInstanceIDFromScriptingWrapper(value) : 0);
}
void Camera_INTERNAL_get_cameraToWorldMatrix(MCamera* self, MorvaEngine::Matrix4x4* out) {
    CameraCopyMatrix(CameraSelf(self).GetCameraToWorldMatrix(), out);
}
void Camera_INTERNAL_get_worldToCameraMatrix(MCamera* self, MorvaEngine::Matrix4x4* out) {
    CameraCopyMatrix(CameraSelf(self).GetWorldToCameraMatrix(), out);
}
// Script gets a copy: changing an element of it does not touch the camera until the matrix is
// handed back through the setter.
void Camera_INTERNAL_get_projectionMatrix(MCamera* self, MorvaEngine::Matrix4x4* out) {
    CameraCopyMatrix(CameraSelf(self).GetProjectionMatrix(), out);
}
void Camera_INTERNAL_set_projectionMatrix(MCamera* self, MorvaEngine::Matrix4x4* value) {
    Matrix4x4f m;
    std::memcpy(m.m_Data, value->m, sizeof(value->m));
    CameraSelf(self).SetProjectionMatrix(m);
}
void Camera_INTERNAL_CALL_ResetProjectionMatrix(MCamera* self) { CameraSelf(self).ResetProjectionMatrix(); }
int32_t Camera_get_clearFlags(MCamera* self) { return CameraSelf(self).GetClearFlags(); }
void Camera_set_clearFlags(MCamera* self, int32_t value) { CameraSelf(self).SetClearFlags(value); }
int32_t Camera_get_depthTextureMode(MCamera* self) { return CameraSelf(self).GetDepthTextureMode(); }
void Camera_set_depthTextureMode(MCamera* self, int32_t value) { CameraSelf(self).SetDepthTextureMode(value); }
int32_t Camera_get_hdr(MCamera* self) { return CameraSelf(self).GetUsingHDR() ? 1 : 0; }

// In this group of conversions the point comes in by pointer and the answer goes back by value.
// All three components are passed on unchanged, z included, and the engine does the projection.
MorvaEngine::Vector3 Camera_INTERNAL_CALL_WorldToScreenPoint(MCamera* self, MorvaEngine::Vector3* p) {
    return CameraManagedVec(CameraSelf(self).WorldToScreenPoint(CameraVec(p)));
}
MorvaEngine::Vector3 Camera_INTERNAL_CALL_WorldToViewportPoint(MCamera* self, MorvaEngine::Vector3* p) {
    return CameraManagedVec(CameraSelf(self).WorldToViewportPoint(CameraVec(p)));
}
MorvaEngine::Vector3 Camera_INTERNAL_CALL_ViewportToWorldPoint(MCamera* self, MorvaEngine::Vector3* p) {
    return CameraManagedVec(CameraSelf(self).ViewportToWorldPoint(CameraVec(p)));
}
MorvaEngine::Vector3 Camera_INTERNAL_CALL_ScreenToWorldPoint(MCamera* self, MorvaEngine::Vector3* p) {
    return CameraManagedVec(CameraSelf(self).ScreenToWorldPoint(CameraVec(p)));
}
MorvaEngine::Vector3 Camera_INTERNAL_CALL_ScreenToViewportPoint(MCamera* self, MorvaEngine::Vector3* p) {
    return CameraManagedVec(CameraSelf(self).ScreenToViewportPoint(CameraVec(p)));
}
MorvaEngine::Ray Camera_INTERNAL_CALL_ScreenPointToRay(MCamera* self, MorvaEngine::Vector3* p) {
    // The two ray types are separate, so origin and direction are copied one by one; the direction
    // is passed on as the engine gives it, without normalizing here.
    const Morva::Ray ray = CameraSelf(self).ScreenPointToRay(CameraVec(p));
    MorvaEngine::Ray out{};
    out.m_Origin = CameraManagedVec(ray.origin);
    out.m_Direction = CameraManagedVec(ray.direction);
    return out;
}

// The cast is unchecked, so the lookup must yield a camera or null; null survives the cast and
// comes out of CameraWrapperOf as null.
MCamera* Camera_get_main() { return CameraWrapperOf(static_cast<Morva::Camera*>(Morva::FindMainCamera())); }
// A world without a render manager (no graphics) has no cameras: no current one, a count of 0.
MCamera* Camera_get_current() { return CameraWrapperOf(GetCurrentRenderCamera()); }
int32_t Camera_get_allCamerasCount() {
    const RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? manager->GetAllCamerasCount() : 0;
}
// Fills the caller's array and returns the number of cameras, not the array's length. With 3
// cameras and an array of 5, slots 0 to 2 get wrappers, slots 3 and 4 get null and the result is
// 3.
int32_t Camera_GetAllCameras(managed::ArrayBase* cameras) {
    if (cameras == nullptr) RaiseNullException("%s", "");
    std::vector<Morva::Camera*> all;
    // Without a manager the list stays empty, so an array of any length is accepted, filled with
    // nulls, and 0 is returned.
    if (const RenderManager* manager = GetRenderManagerPtr()) manager->GetAllCameras(all);
    const int length = GetScriptingArrayLength(cameras);
    // Checked before the first write, so an array that is too short keeps its old contents: length
    // 2 with 3 cameras raises, length 3 passes. The cast keeps the comparison signed.
    if (length < static_cast<int>(all.size()))
        RaiseArgumentException(
            "Passed in array to fill with cameras is to small to hold the number of cameras. Use "
            "Camera.allCamerasCount to get the needed size.");
    // Runs over the array's length rather than the camera count, so that references left over from
    // an earlier call are cleared from the unused slots.
    for (int i = 0; i < length; ++i)
        SetScriptingArrayObjectElement(cameras, i,
                                       i < static_cast<int>(all.size()) ? CameraWrapperOf(all[i]) : nullptr);
    return static_cast<int32_t>(all.size());
}

// Takes the same engine path and flags as Camera_RenderWithShader, only without a shader.
void Camera_Render(MCamera* self) { CameraSelf(self).StandaloneRender(kRenderFlagSetTargetAndViewport, nullptr, ""); }
void Camera_RenderWithShader(MCamera* self, MorvaEngine::Shader* shader, System::String* replacementTag) {
    // The camera is resolved first, so a destroyed one raises before the tag is converted or the
    // shader unwrapped.
    Morva::Camera& camera = CameraSelf(self);
    const std::string tag = ICallString::ToUTF8(replacementTag);
    camera.StandaloneRender(kRenderFlagSetTargetAndViewport, ShaderFromScriptingWrapper(shader), tag);
}
void Camera_CopyFrom(MCamera* self, MCamera* other) {
    Morva::Camera& camera = CameraSelf(self);
    // The source goes through the lookup that returns null instead of raising: a null or destroyed
    // source logs an error and leaves this camera as it was, whereas a bad receiver raises.
    Morva::Camera* source = CameraFromScriptingWrapper(other);
    if (source == nullptr) {
        ErrorString("Camera to copy from must not be null");
        return;
    }
    camera.CopyFrom(*source);
}

// A missing game object and one without a camera give the same null. The search is by the camera's
// class ID, which is what the cast to MCamera relies on.
MCamera* FirstCameraOf(Morva::GameObject* gameObject) {
    Morva::Object* camera = gameObject != nullptr ? gameObject->FindComponentOfClass(Morva::Camera::kClassID) : nullptr;
    return camera != nullptr ? static_cast<MCamera*>(GetScriptingWrapper(camera)) : nullptr;
}
// A component with no game object gives null here, since the pointer is handed to FirstCameraOf
// untested.
MCamera* Component_get_camera(MorvaEngine::Component* self) {
    return FirstCameraOf(ScriptingObjectToComponentOrThrow(self).GetGameObjectPtr());
}
MCamera* GameObject_get_camera(MorvaEngine::GameObject* self) {
    return FirstCameraOf(&ScriptingObjectToGameObjectOrThrow(self));
}

}  // namespace

void CameraViewportToWorldPoints(MCamera* camera, const MorvaEngine::Vector3* points, MorvaEngine::Vector3* out,
                                 int32_t count) {
    // Resolved once for the whole batch and before the loop, so a destroyed camera raises even
    // when count is 0. Both arrays must hold at least count elements.
    const Morva::Camera& self = CameraSelf(camera);
    // Points pass through fixed stack buffers, so no heap memory is needed here whatever the
    // count. Four corners take one pass; 20 points take three, of 8, 8 and 4.
    constexpr int32_t kChunk = 8;
    Vector3f in[kChunk], world[kChunk];
    for (int32_t start = 0; start < count; start += kChunk) {
        // The last pass takes only the remainder: with count 20 and start 16, n is 4. A count of
        // zero or less never enters the loop.
        const int32_t n = count - start < kChunk ? count - start : kChunk;
        for (int32_t i = 0; i < n; ++i) in[i] = CameraVec(&points[start + i]);
        self.ViewportToWorldPoints(in, world, n);
        // Written only after the whole chunk has been read and converted, at the same indices it
        // was read from, so out may be the same array as points.
        for (int32_t i = 0; i < n; ++i) out[start + i] = CameraManagedVec(world[i]);
    }
}

void RegisterCameraBindings() {
// One id names both the ICall entry and the function above, so a listed call without a body of
// that name does not compile. The other three macro arguments are ignored here; a new body is
// bound only once its id is in the list.
#define MORVA_REGISTER_CAMERA_ICALL(id, sig, kind, type) RegisterICall<ICall::id>(&id);
    MORVA_INTERNAL_CALLS_CAMERA(MORVA_REGISTER_CAMERA_ICALL)
#undef MORVA_REGISTER_CAMERA_ICALL
}

}  // namespace MorvaEngine
