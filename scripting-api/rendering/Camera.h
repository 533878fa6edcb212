#pragma once
// MorvaEngine.Camera: the camera component as scripts see it. Every member reads or changes the
// engine camera; the statics find the main camera by tag, the camera being rendered and the render
// manager's enabled cameras.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class String;
}

namespace MorvaEngine {

class RenderTexture;
class Shader;

enum class CameraClearFlags : int32_t { Skybox = 1, SolidColor = 2, Color = 2, Depth = 3, Nothing = 4 };
MORVA_ENUM("MorvaEngine", CameraClearFlags, Skybox, SolidColor, Color, Depth, Nothing)
enum class DepthTextureMode : int32_t { None = 0, Depth = 1, DepthNormals = 2 };
MORVA_ENUM("MorvaEngine", DepthTextureMode, None, Depth, DepthNormals)
enum class TransparencySortMode : int32_t { Default = 0, Perspective = 1, Orthographic = 2 };
MORVA_ENUM("MorvaEngine", TransparencySortMode, Default, Perspective, Orthographic)

class Camera : public Behaviour {
    MORVA_CLASS("MorvaEngine", Camera, Behaviour)
  public:
    float get_fieldOfView();
    void set_fieldOfView(float value);
    float get_nearClipPlane();
    void set_nearClipPlane(float value);
    float get_farClipPlane();
    void set_farClipPlane(float value);
    float get_orthographicSize();
    void set_orthographicSize(float value);
    bool get_orthographic();
    void set_orthographic(bool value);
    bool get_isOrthoGraphic() { return get_orthographic(); }
    TransparencySortMode get_transparencySortMode();
    void set_transparencySortMode(TransparencySortMode value);
    // Setting re-sorts the camera behind the others of its new depth.
    float get_depth();
    void set_depth(float value);
    float get_aspect();
    void set_aspect(float value);
    int32_t get_cullingMask();
    void set_cullingMask(int32_t value);
    int32_t get_eventMask();
    void set_eventMask(int32_t value);
    void set_backgroundColor(Color value);
    // Normalized viewport (0..1); setting it also refreshes an implicit aspect.
    Rect get_rect();
    void set_rect(Rect value);
    // The viewport in pixels of the target texture or screen.
    Rect get_pixelRect();
    float get_pixelWidth();
    // Null renders to the current back buffer.
    RenderTexture* get_targetTexture();
    void set_targetTexture(RenderTexture* value);
    Matrix4x4 get_cameraToWorldMatrix();
    Matrix4x4 get_worldToCameraMatrix();
    Matrix4x4 get_projectionMatrix();
    void set_projectionMatrix(Matrix4x4 value);
    // Back to the projection computed from field of view (or size), aspect and clip planes.
    void ResetProjectionMatrix();
    CameraClearFlags get_clearFlags();
    void set_clearFlags(CameraClearFlags value);
    DepthTextureMode get_depthTextureMode();
    void set_depthTextureMode(DepthTextureMode value);
    bool get_hdr();

    Vector3 WorldToScreenPoint(Vector3 position);
    Vector3 WorldToViewportPoint(Vector3 position);
    Vector3 ViewportToWorldPoint(Vector3 position);
    Vector3 ScreenToWorldPoint(Vector3 position);
    Vector3 ScreenToViewportPoint(Vector3 position);
    Ray ScreenPointToRay(Vector3 position);

    // The first enabled camera of the game objects tagged "MainCamera", searched on every call.
    static Camera* get_main();
    // The camera being culled or rendered; null outside rendering.
    static Camera* get_current();
    static int32_t get_allCamerasCount();
    // On-screen cameras, then off-screen ones; the rest of the array is cleared. Returns the count.
    static int32_t GetAllCameras(managed::Array<Camera*>* cameras);

    void Render();
    void RenderWithShader(Shader* shader, System::String* replacementTag);
    // Every setting and the transform of `other`; logs and changes nothing when it is null.
    void CopyFrom(Camera* other);
};

void RegisterCameraApiClasses();

}  // namespace MorvaEngine
