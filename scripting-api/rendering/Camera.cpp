/*
 * Carries the calls scripts make on a Camera to the engine's internal calls, and describes the
 * class to the managed runtime. The methods here keep no camera state on the wrapper: reads ask
 * the engine again and writes go straight to it. Numbers and object pointers cross as they are,
 * bools as 1 or 0, enums as int32_t and structs by address. The binding block lists the members by
 * name, and RegisterCameraApiClasses then puts the class and its enums into the engine image.
 */
#include "scripting-api/rendering/Camera.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"

namespace MorvaEngine {

// The template argument names the internal call and Invoke passes the wrapper as its first
// argument. The accessors below follow this pattern and differ only in how they convert the value.
float Camera::get_fieldOfView() { return ICallCell<ICall::Camera_get_fieldOfView>::Invoke(this); }
void Camera::set_fieldOfView(float value) { ICallCell<ICall::Camera_set_fieldOfView>::Invoke(this, value); }
float Camera::get_nearClipPlane() { return ICallCell<ICall::Camera_get_nearClipPlane>::Invoke(this); }
void Camera::set_nearClipPlane(float value) { ICallCell<ICall::Camera_set_nearClipPlane>::Invoke(this, value); }
float Camera::get_farClipPlane() { return ICallCell<ICall::Camera_get_farClipPlane>::Invoke(this); }
void Camera::set_farClipPlane(float value) { ICallCell<ICall::Camera_set_farClipPlane>::Invoke(this, value); }
float Camera::get_orthographicSize() { return ICallCell<ICall::Camera_get_orthographicSize>::Invoke(this); }
void Camera::set_orthographicSize(float value) { ICallCell<ICall::Camera_set_orthographicSize>::Invoke(this, value); }
// The internal call answers with a number, so a non-zero result becomes true. get_isOrthoGraphic
// in the header is a second name for this getter and follows any change made here.
bool Camera::get_orthographic() { return ICallCell<ICall::Camera_get_orthographic>::Invoke(this) != 0; }
void Camera::set_orthographic(bool value) { ICallCell<ICall::Camera_set_orthographic>::Invoke(this, value ? 1 : 0); }
// The cast does not check the range: 2 from the engine becomes Orthographic, while a number with
// no enumerator passes through unchanged. The other enum accessors convert in the same way.
TransparencySortMode Camera::get_transparencySortMode() {
    return static_cast<TransparencySortMode>(ICallCell<ICall::Camera_get_transparencySortMode>::Invoke(this));
}
void Camera::set_transparencySortMode(TransparencySortMode value) {
    ICallCell<ICall::Camera_set_transparencySortMode>::Invoke(this, static_cast<int32_t>(value));
}
float Camera::get_depth() { return ICallCell<ICall::Camera_get_depth>::Invoke(this); }
void Camera::set_depth(float value) { ICallCell<ICall::Camera_set_depth>::Invoke(this, value); }
float Camera::get_aspect() { return ICallCell<ICall::Camera_get_aspect>::Invoke(this); }
void Camera::set_aspect(float value) { ICallCell<ICall::Camera_set_aspect>::Invoke(this, value); }
int32_t Camera::get_cullingMask() { return ICallCell<ICall::Camera_get_cullingMask>::Invoke(this); }
void Camera::set_cullingMask(int32_t value) { ICallCell<ICall::Camera_set_cullingMask>::Invoke(this, value); }
int32_t Camera::get_eventMask() { return ICallCell<ICall::Camera_get_eventMask>::Invoke(this); }
void Camera::set_eventMask(int32_t value) { ICallCell<ICall::Camera_set_eventMask>::Invoke(this, value); }
// A Color crosses by address. The pointer refers to this method's own by-value copy, which lives
// only until the method returns.
void Camera::set_backgroundColor(Color value) {
    ICallCell<ICall::Camera_INTERNAL_set_backgroundColor>::Invoke(this, &value);
}
// The internal call returns nothing itself and fills the Rect through the pointer. Starting from
// Rect{} means the result is all zeros, not stack garbage, if the call writes nothing.
Rect Camera::get_rect() {
    Rect value{};
    ICallCell<ICall::Camera_INTERNAL_get_rect>::Invoke(this, &value);
    return value;
}
void Camera::set_rect(Rect value) { ICallCell<ICall::Camera_INTERNAL_set_rect>::Invoke(this, &value); }
// Read only, unlike rect: there is no setter here, which is why the binding uses MORVA_GETTER for
// it.
Rect Camera::get_pixelRect() {
    Rect value{};
    ICallCell<ICall::Camera_INTERNAL_get_pixelRect>::Invoke(this, &value);
    return value;
}
float Camera::get_pixelWidth() { return ICallCell<ICall::Camera_get_pixelWidth>::Invoke(this); }
// A null result is an ordinary answer, meaning that the camera draws to the back buffer, so
// callers must test for it.
RenderTexture* Camera::get_targetTexture() { return ICallCell<ICall::Camera_get_targetTexture>::Invoke(this); }
void Camera::set_targetTexture(RenderTexture* value) {
    ICallCell<ICall::Camera_set_targetTexture>::Invoke(this, value);
}
// Matrices use the same out-pointer pattern as get_rect. The caller gets a copy, so editing the
// returned matrix does not change the camera.
Matrix4x4 Camera::get_cameraToWorldMatrix() {
    Matrix4x4 value{};
    ICallCell<ICall::Camera_INTERNAL_get_cameraToWorldMatrix>::Invoke(this, &value);
    return value;
}
Matrix4x4 Camera::get_worldToCameraMatrix() {
    Matrix4x4 value{};
    ICallCell<ICall::Camera_INTERNAL_get_worldToCameraMatrix>::Invoke(this, &value);
    return value;
}
Matrix4x4 Camera::get_projectionMatrix() {
    Matrix4x4 value{};
    ICallCell<ICall::Camera_INTERNAL_get_projectionMatrix>::Invoke(this, &value);
    return value;
}
// Replaces the computed projection with the given matrix. ResetProjectionMatrix is the way back to
// the computed one.
void Camera::set_projectionMatrix(Matrix4x4 value) {
    ICallCell<ICall::Camera_INTERNAL_set_projectionMatrix>::Invoke(this, &value);
}
void Camera::ResetProjectionMatrix() { ICallCell<ICall::Camera_INTERNAL_CALL_ResetProjectionMatrix>::Invoke(this); }
// SolidColor and Color share the value 2, so a 2 from the engine compares equal to both; Skybox is
// 1, Depth 3 and Nothing 4.
CameraClearFlags Camera::get_clearFlags() {
    return static_cast<CameraClearFlags>(ICallCell<ICall::Camera_get_clearFlags>::Invoke(this));
}
void Camera::set_clearFlags(CameraClearFlags value) {
    ICallCell<ICall::Camera_set_clearFlags>::Invoke(this, static_cast<int32_t>(value));
}
DepthTextureMode Camera::get_depthTextureMode() {
    return static_cast<DepthTextureMode>(ICallCell<ICall::Camera_get_depthTextureMode>::Invoke(this));
}
void Camera::set_depthTextureMode(DepthTextureMode value) {
    ICallCell<ICall::Camera_set_depthTextureMode>::Invoke(this, static_cast<int32_t>(value));
}
bool Camera::get_hdr() { return ICallCell<ICall::Camera_get_hdr>::Invoke(this) != 0; }

// The point goes in by address but the converted point comes back as the return value, unlike the
// matrix getters, which use an out pointer. The other point conversions and ScreenPointToRay do
// the same, and the caller's own vector is never touched, because position is a copy.
Vector3 Camera::WorldToScreenPoint(Vector3 position) {
    return ICallCell<ICall::Camera_INTERNAL_CALL_WorldToScreenPoint>::Invoke(this, &position);
}
Vector3 Camera::WorldToViewportPoint(Vector3 position) {
    return ICallCell<ICall::Camera_INTERNAL_CALL_WorldToViewportPoint>::Invoke(this, &position);
}
Vector3 Camera::ViewportToWorldPoint(Vector3 position) {
    return ICallCell<ICall::Camera_INTERNAL_CALL_ViewportToWorldPoint>::Invoke(this, &position);
}
Vector3 Camera::ScreenToWorldPoint(Vector3 position) {
    return ICallCell<ICall::Camera_INTERNAL_CALL_ScreenToWorldPoint>::Invoke(this, &position);
}
Vector3 Camera::ScreenToViewportPoint(Vector3 position) {
    return ICallCell<ICall::Camera_INTERNAL_CALL_ScreenToViewportPoint>::Invoke(this, &position);
}
Ray Camera::ScreenPointToRay(Vector3 position) {
    return ICallCell<ICall::Camera_INTERNAL_CALL_ScreenPointToRay>::Invoke(this, &position);
}

// The static queries have no wrapper to pass, so Invoke gets no object. The result may be null and
// should be tested before use.
Camera* Camera::get_main() { return ICallCell<ICall::Camera_get_main>::Invoke(); }
Camera* Camera::get_current() { return ICallCell<ICall::Camera_get_current>::Invoke(); }
int32_t Camera::get_allCamerasCount() { return ICallCell<ICall::Camera_get_allCamerasCount>::Invoke(); }
// Nothing is allocated here: the caller supplies the array and the engine fills it. The returned
// count, not the array's length, tells how many entries are cameras.
int32_t Camera::GetAllCameras(managed::Array<Camera*>* cameras) {
    return ICallCell<ICall::Camera_GetAllCameras>::Invoke(cameras);
}

void Camera::Render() { ICallCell<ICall::Camera_Render>::Invoke(this); }
void Camera::RenderWithShader(Shader* shader, System::String* replacementTag) {
    ICallCell<ICall::Camera_RenderWithShader>::Invoke(this, shader, replacementTag);
}
// The null case described in the header is dealt with behind the internal call; this method tests
// nothing.
void Camera::CopyFrom(Camera* other) { ICallCell<ICall::Camera_CopyFrom>::Invoke(this, other); }

// These two shortcuts belong to other classes but return a Camera, so they are defined beside it.
// They are not part of the Camera binding below.
Camera* Component::get_camera() { return ICallCell<ICall::Component_get_camera>::Invoke(this); }
Camera* GameObject::get_camera() { return ICallCell<ICall::GameObject_get_camera>::Invoke(this); }

// The macros take bare member names, so renaming an accessor in the header means renaming it here
// as well. MORVA_PROPERTY is used where a getter and a setter both exist, MORVA_GETTER where there
// is only a getter.
MORVA_BIND(Camera) {
    using namespace managed;
    // The static members pass these flags explicitly, Public included, to be marked as callable
    // without an instance.
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_PROPERTY(fieldOfView);
    MORVA_PROPERTY(nearClipPlane);
    MORVA_PROPERTY(farClipPlane);
    MORVA_PROPERTY(orthographicSize);
    MORVA_PROPERTY(orthographic);
    MORVA_GETTER(isOrthoGraphic);
    MORVA_PROPERTY(transparencySortMode);
    MORVA_PROPERTY(depth);
    MORVA_PROPERTY(aspect);
    MORVA_PROPERTY(cullingMask);
    MORVA_PROPERTY(eventMask);
    // backgroundColor has a setter and no getter, so it cannot go through MORVA_PROPERTY. It is
    // bound as a plain method carrying SpecialName, the flag .NET metadata puts on property
    // accessors.
    MORVA_METHOD(set_backgroundColor, MethodAttr::Public | MethodAttr::SpecialName);
    MORVA_PROPERTY(rect);
    MORVA_GETTER(pixelRect);
    MORVA_GETTER(pixelWidth);
    MORVA_PROPERTY(targetTexture);
    MORVA_GETTER(cameraToWorldMatrix);
    MORVA_GETTER(worldToCameraMatrix);
    MORVA_PROPERTY(projectionMatrix);
    MORVA_METHOD(ResetProjectionMatrix);
    MORVA_PROPERTY(clearFlags);
    MORVA_PROPERTY(depthTextureMode);
    MORVA_GETTER(hdr);
    MORVA_METHOD(WorldToScreenPoint);
    MORVA_METHOD(WorldToViewportPoint);
    MORVA_METHOD(ViewportToWorldPoint);
    MORVA_METHOD(ScreenToWorldPoint);
    MORVA_METHOD(ScreenToViewportPoint);
    MORVA_METHOD(ScreenPointToRay);
    MORVA_GETTER(main, kStatic);
    MORVA_GETTER(current, kStatic);
    MORVA_GETTER(allCamerasCount, kStatic);
    MORVA_METHOD(GetAllCameras, kStatic);
    MORVA_METHOD(Render);
    MORVA_METHOD(RenderWithShader);
    MORVA_METHOD(CopyFrom);
}

// The three enums are registered along with Camera because its accessors use them in their
// signatures.
void RegisterCameraApiClasses() {
    managed::ClassList<Camera, CameraClearFlags, DepthTextureMode, TransparencySortMode>::Register(
        managed::GetEngineImage());
}

}  // namespace MorvaEngine
