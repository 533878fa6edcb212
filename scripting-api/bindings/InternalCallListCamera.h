#pragma once
// Internal calls of the camera component (CameraBindings.cpp). Included by InternalCallList.h.

#include <cstdint>

namespace managed {
class ArrayBase;
}
namespace System {
class String;
}
namespace MorvaEngine {
struct Color;
struct Matrix4x4;
struct Ray;
struct Rect;
struct Vector3;
class Camera;
class Component;
class GameObject;
class RenderTexture;
class Shader;
}  // namespace MorvaEngine

#define MORVA_INTERNAL_CALLS_CAMERA(X)                                                                                 \
    X(Camera_get_fieldOfView, "MorvaEngine.Camera::get_fieldOfView()", Bound, float(MorvaEngine::Camera*))             \
    X(Camera_set_fieldOfView, "MorvaEngine.Camera::set_fieldOfView(System.Single)", Bound,                             \
      void(MorvaEngine::Camera*, float))                                                                               \
    X(Camera_get_nearClipPlane, "MorvaEngine.Camera::get_nearClipPlane()", Bound, float(MorvaEngine::Camera*))         \
    X(Camera_set_nearClipPlane, "MorvaEngine.Camera::set_nearClipPlane(System.Single)", Bound,                         \
      void(MorvaEngine::Camera*, float))                                                                               \
    X(Camera_get_farClipPlane, "MorvaEngine.Camera::get_farClipPlane()", Bound, float(MorvaEngine::Camera*))           \
    X(Camera_set_farClipPlane, "MorvaEngine.Camera::set_farClipPlane(System.Single)", Bound,                           \
      void(MorvaEngine::Camera*, float))                                                                               \
    X(Camera_get_orthographicSize, "MorvaEngine.Camera::get_orthographicSize()", Bound, float(MorvaEngine::Camera*))   \
    X(Camera_set_orthographicSize, "MorvaEngine.Camera::set_orthographicSize(System.Single)", Bound,                   \
      void(MorvaEngine::Camera*, float))                                                                               \
    X(Camera_get_orthographic, "MorvaEngine.Camera::get_orthographic()", Bound, int32_t(MorvaEngine::Camera*))         \
    X(Camera_set_orthographic, "MorvaEngine.Camera::set_orthographic(System.Boolean)", Bound,                          \
      void(MorvaEngine::Camera*, int32_t))                                                                             \
    X(Camera_get_transparencySortMode, "MorvaEngine.Camera::get_transparencySortMode()", Bound,                        \
      int32_t(MorvaEngine::Camera*))                                                                                   \
    X(Camera_set_transparencySortMode,                                                                                 \
      "MorvaEngine.Camera::set_transparencySortMode(MorvaEngine.TransparencySortMode)", Bound,                         \
      void(MorvaEngine::Camera*, int32_t))                                                                             \
    X(Camera_get_depth, "MorvaEngine.Camera::get_depth()", Bound, float(MorvaEngine::Camera*))                         \
    X(Camera_set_depth, "MorvaEngine.Camera::set_depth(System.Single)", Bound, void(MorvaEngine::Camera*, float))      \
    X(Camera_get_aspect, "MorvaEngine.Camera::get_aspect()", Bound, float(MorvaEngine::Camera*))                       \
    X(Camera_set_aspect, "MorvaEngine.Camera::set_aspect(System.Single)", Bound, void(MorvaEngine::Camera*, float))    \
    X(Camera_get_cullingMask, "MorvaEngine.Camera::get_cullingMask()", Bound, int32_t(MorvaEngine::Camera*))           \
    X(Camera_set_cullingMask, "MorvaEngine.Camera::set_cullingMask(System.Int32)", Bound,                              \
      void(MorvaEngine::Camera*, int32_t))                                                                             \
    X(Camera_get_eventMask, "MorvaEngine.Camera::get_eventMask()", Bound, int32_t(MorvaEngine::Camera*))               \
    X(Camera_set_eventMask, "MorvaEngine.Camera::set_eventMask(System.Int32)", Bound,                                  \
      void(MorvaEngine::Camera*, int32_t))                                                                             \
    X(Camera_INTERNAL_set_backgroundColor, "MorvaEngine.Camera::INTERNAL_set_backgroundColor(MorvaEngine.Color&)",     \
      Bound, void(MorvaEngine::Camera*, MorvaEngine::Color*))                                                          \
    X(Camera_INTERNAL_get_rect, "MorvaEngine.Camera::INTERNAL_get_rect(MorvaEngine.Rect&)", Bound,                     \
      void(MorvaEngine::Camera*, MorvaEngine::Rect*))                                                                  \
    X(Camera_INTERNAL_set_rect, "MorvaEngine.Camera::INTERNAL_set_rect(MorvaEngine.Rect&)", Bound,                     \
      void(MorvaEngine::Camera*, MorvaEngine::Rect*))                                                                  \
    X(Camera_INTERNAL_get_pixelRect, "MorvaEngine.Camera::INTERNAL_get_pixelRect(MorvaEngine.Rect&)", Bound,           \
      void(MorvaEngine::Camera*, MorvaEngine::Rect*))                                                                  \
    X(Camera_get_pixelWidth, "MorvaEngine.Camera::get_pixelWidth()", Bound, float(MorvaEngine::Camera*))               \
    X(Camera_get_targetTexture, "MorvaEngine.Camera::get_targetTexture()", Bound,                                      \
      MorvaEngine::RenderTexture*(MorvaEngine::Camera*))                                                               \
    X(Camera_set_targetTexture, "MorvaEngine.Camera::set_targetTexture(MorvaEngine.RenderTexture)", Bound,             \
      void(MorvaEngine::Camera*, MorvaEngine::RenderTexture*))                                                         \
    X(Camera_INTERNAL_get_cameraToWorldMatrix,                                                                         \
      "MorvaEngine.Camera::INTERNAL_get_cameraToWorldMatrix(MorvaEngine.Matrix4x4&)", Bound,                           \
      void(MorvaEngine::Camera*, MorvaEngine::Matrix4x4*))                                                             \
    X(Camera_INTERNAL_get_worldToCameraMatrix,                                                                         \
      "MorvaEngine.Camera::INTERNAL_get_worldToCameraMatrix(MorvaEngine.Matrix4x4&)", Bound,                           \
      void(MorvaEngine::Camera*, MorvaEngine::Matrix4x4*))                                                             \
    X(Camera_INTERNAL_get_projectionMatrix,                                                                            \
      "MorvaEngine.Camera::INTERNAL_get_projectionMatrix(MorvaEngine.Matrix4x4&)", Bound,                              \
      void(MorvaEngine::Camera*, MorvaEngine::Matrix4x4*))                                                             \
    X(Camera_INTERNAL_set_projectionMatrix,                                                                            \
      "MorvaEngine.Camera::INTERNAL_set_projectionMatrix(MorvaEngine.Matrix4x4&)", Bound,                              \
      void(MorvaEngine::Camera*, MorvaEngine::Matrix4x4*))                                                             \
    X(Camera_INTERNAL_CALL_ResetProjectionMatrix,                                                                      \
      "MorvaEngine.Camera::INTERNAL_CALL_ResetProjectionMatrix(MorvaEngine.Camera)", Bound,                            \
      void(MorvaEngine::Camera*))                                                                                      \
    X(Camera_get_clearFlags, "MorvaEngine.Camera::get_clearFlags()", Bound, int32_t(MorvaEngine::Camera*))             \
    X(Camera_set_clearFlags, "MorvaEngine.Camera::set_clearFlags(MorvaEngine.CameraClearFlags)", Bound,                \
      void(MorvaEngine::Camera*, int32_t))                                                                             \
    X(Camera_get_depthTextureMode, "MorvaEngine.Camera::get_depthTextureMode()", Bound, int32_t(MorvaEngine::Camera*)) \
    X(Camera_set_depthTextureMode, "MorvaEngine.Camera::set_depthTextureMode(MorvaEngine.DepthTextureMode)", Bound,    \
      void(MorvaEngine::Camera*, int32_t))                                                                             \
    X(Camera_get_hdr, "MorvaEngine.Camera::get_hdr()", Bound, int32_t(MorvaEngine::Camera*))                           \
    X(Camera_INTERNAL_CALL_WorldToScreenPoint,                                                                         \
      "MorvaEngine.Camera::INTERNAL_CALL_WorldToScreenPoint(MorvaEngine.Camera,MorvaEngine.Vector3&)", Bound,          \
      MorvaEngine::Vector3(MorvaEngine::Camera*, MorvaEngine::Vector3*))                                               \
    X(Camera_INTERNAL_CALL_WorldToViewportPoint,                                                                       \
      "MorvaEngine.Camera::INTERNAL_CALL_WorldToViewportPoint(MorvaEngine.Camera,MorvaEngine.Vector3&)", Bound,        \
      MorvaEngine::Vector3(MorvaEngine::Camera*, MorvaEngine::Vector3*))                                               \
    X(Camera_INTERNAL_CALL_ViewportToWorldPoint,                                                                       \
      "MorvaEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint(MorvaEngine.Camera,MorvaEngine.Vector3&)", Bound,        \
      MorvaEngine::Vector3(MorvaEngine::Camera*, MorvaEngine::Vector3*))                                               \
    X(Camera_INTERNAL_CALL_ScreenToWorldPoint,                                                                         \
      "MorvaEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint(MorvaEngine.Camera,MorvaEngine.Vector3&)", Bound,          \
      MorvaEngine::Vector3(MorvaEngine::Camera*, MorvaEngine::Vector3*))                                               \
    X(Camera_INTERNAL_CALL_ScreenToViewportPoint,                                                                      \
      "MorvaEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint(MorvaEngine.Camera,MorvaEngine.Vector3&)", Bound,       \
      MorvaEngine::Vector3(MorvaEngine::Camera*, MorvaEngine::Vector3*))                                               \
    X(Camera_INTERNAL_CALL_ScreenPointToRay,                                                                           \
      "MorvaEngine.Camera::INTERNAL_CALL_ScreenPointToRay(MorvaEngine.Camera,MorvaEngine.Vector3&)", Bound,            \
      MorvaEngine::Ray(MorvaEngine::Camera*, MorvaEngine::Vector3*))                                                   \
    X(Camera_get_main, "MorvaEngine.Camera::get_main()", Bound, MorvaEngine::Camera*())                                \
    X(Camera_get_current, "MorvaEngine.Camera::get_current()", Bound, MorvaEngine::Camera*())                          \
    X(Camera_get_allCamerasCount, "MorvaEngine.Camera::get_allCamerasCount()", Bound, int32_t())                       \
    X(Camera_GetAllCameras, "MorvaEngine.Camera::GetAllCameras(MorvaEngine.Camera[])", Bound,                          \
      int32_t(managed::ArrayBase*))                                                                                    \
    X(Camera_Render, "MorvaEngine.Camera::Render()", Bound, void(MorvaEngine::Camera*))                                \
    X(Camera_RenderWithShader, "MorvaEngine.Camera::RenderWithShader(MorvaEngine.Shader,System.String)", Bound,        \
      void(MorvaEngine::Camera*, MorvaEngine::Shader*, System::String*))                                               \
    X(Camera_CopyFrom, "MorvaEngine.Camera::CopyFrom(MorvaEngine.Camera)", Bound,                                      \
      void(MorvaEngine::Camera*, MorvaEngine::Camera*))                                                                \
    /* The first camera of the game object; null without one. */                                                       \
    X(Component_get_camera, "MorvaEngine.Component::get_camera()", Bound,                                              \
      MorvaEngine::Camera*(MorvaEngine::Component*))                                                                   \
    X(GameObject_get_camera, "MorvaEngine.GameObject::get_camera()", Bound,                                            \
      MorvaEngine::Camera*(MorvaEngine::GameObject*))
