#pragma once
// The scene the frame benchmarks draw on the ES 3 device over Mesa: a 64x64 main GL context, the
// device, the player's object model with the graphics classes, the render manager's window and the
// render settings; and the quads, mesh renderers and camera they fill it with.

class GfxDeviceGLES30;
class RenderSettings;
struct GraphicsCaps;
struct QualitySetting;
struct Quaternionf;
struct Vector3f;
namespace Morva {
class Camera;
class GameObject;
class Material;
class Mesh;
}  // namespace Morva

// Starts the context, the device and the managers; null when there is no ES 3 context. adjustCaps, when
// given, changes the caps after they are read and before the device is made.
GfxDeviceGLES30* StartGles3BenchScene(void (*adjustCaps)(GraphicsCaps&) = nullptr);
// The render settings StartGles3BenchScene installed.
RenderSettings& Gles3BenchRenderSettings();
// Installs quality settings at their defaults and returns the current level, for the bench to set.
QualitySetting& AddGles3BenchQualitySettings();

// A one-sided quad (two triangles) over the four corners in order, all with the one normal.
Morva::Mesh* MakeGles3BenchQuad(const Vector3f (&corners)[4], const Vector3f& normal);
// A square of half size `half` in the ground plane, facing up.
Morva::Mesh* MakeGles3BenchGroundQuad(float half);
// A game object at `position` drawing `mesh` with `material`.
Morva::GameObject* PlaceGles3BenchMesh(Morva::Mesh* mesh, Morva::Material* material, const Vector3f& position);
// A camera clearing to its solid colour, with a 90 degree field of view and its far plane at 200.
Morva::Camera* MakeGles3BenchCamera(const Vector3f& position, const Quaternionf& rotation);

// One frame of the camera, the GL queue finished at its end.
void RenderGles3BenchFrame(GfxDeviceGLES30& device, Morva::Camera& camera);
