/*
 * Builds a small ES 3 rendering world and draws single frames of it. StartGles3BenchScene has to
 * run first: it brings up the context, the caps, the object model, the device and the managers in
 * that order, and the other helpers work on what it installed. A bench then fills the scene with
 * meshes, objects and a camera, and passes the returned device and that camera to
 * RenderGles3BenchFrame.
 */
#include "bench/Gles3BenchScene.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "platform/ios/MainGLContext.h"
#include "platform/ios/Screen.h"
#include "testsupport/PlayerSetup.h"

namespace {

// Set at the end of a successful start and null until then. Gles3BenchRenderSettings dereferences
// it unchecked, so call that only after StartGles3BenchScene has returned a device.
RenderSettings* g_Gles3BenchRenderSettings = nullptr;

void RegisterGles3BenchClasses() {
    RegisterGraphicsClasses();
    RegisterTextAssetClass();
    RegisterShaderAssetClasses();
}

}  // namespace

GfxDeviceGLES30* StartGles3BenchScene(void (*adjustCaps)(GraphicsCaps&)) {
    // The entry points are loaded only once the context has started. Either failure returns before
    // the caps, the object model or the device are touched.
    if (!ios::StartMainGLContext(3, 64, 64) || !LoadGles3EntryPoints()) return nullptr;
    SetGLExtensionTextProvider(nullptr);
    InitGLES3Caps(GetGraphicsCaps());
    if (adjustCaps != nullptr) adjustCaps(GetGraphicsCaps());
    testsupport::StartPlayerObjectModel(&RegisterGles3BenchClasses);
    GfxDeviceGLES30* device = new GfxDeviceGLES30();
    SetGfxDevice(device);
    Tintora::StaticInitialize();
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    // The surface and the window rectangle repeat the 64 x 64 size given to the context above;
    // change all three together.
    ios::GetScreenManager().UpdateSurfaceSize(64, 64, 1);
    GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
    RenderSettings* settings = CreateObject<RenderSettings>();
    settings->Reset();
    // The manager slot and the file's pointer get the same object, so what a bench changes through
    // the accessor is changed on the installed settings.
    SetGlobalManagerAt(kRenderSettings, settings);
    g_Gles3BenchRenderSettings = settings;
    return device;
}

RenderSettings& Gles3BenchRenderSettings() { return *g_Gles3BenchRenderSettings; }

QualitySetting& AddGles3BenchQualitySettings() {
    Morva::QualitySettings* quality = CreateObject<Morva::QualitySettings>();
    quality->Reset();
    SetGlobalManagerAt(kQualitySettings, quality);
    // The level is handed back by reference, so the bench edits it in place.
    return quality->GetLevels()[size_t(quality->GetCurrentIndex())];
}

Morva::Mesh* MakeGles3BenchQuad(const Vector3f (&corners)[4], const Vector3f& normal) {
    Morva::Mesh* mesh = CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
    const Vector3f normals[4] = {normal, normal, normal, normal};
    // Both triangles share the diagonal from corner 0 to corner 2, so the corners must follow the
    // outline; swapping two neighbours would make the triangles overlap.
    const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(corners, 4);
    mesh->SetNormals(normals, 4);
    mesh->SetSubMeshCount(1);
    mesh->SetTriangles(triangles, 6, 0);
    mesh->RecalculateBounds();
    return mesh;
}

Morva::Mesh* MakeGles3BenchGroundQuad(float half) {
    // A half of 5 gives corners from (-5, 0, -5) to (5, 0, 5), a 10 x 10 square at y = 0.
    const Vector3f corners[4] = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    return MakeGles3BenchQuad(corners, Vector3f(0, 1, 0));
}

Morva::GameObject* PlaceGles3BenchMesh(Morva::Mesh* mesh, Morva::Material* material, const Vector3f& position) {
    Morva::GameObject* go = CreateGameObject("Quad", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    go->GetTransform()->SetPosition(position);
    // The component lookups are used without a null check, so the class names passed to
    // CreateGameObject must keep both mesh components.
    static_cast<Morva::MeshFilter*>(go->FindComponentOfExactClass(33))->SetMesh(mesh);
    auto* renderer =
        static_cast<Morva::MeshRenderer*>(static_cast<Morva::Renderer*>(go->FindComponentOfExactClass(23)));
    renderer->SetMaterialCount(1);
    renderer->SetMaterialRaw(0, material);
    return go;
}

Morva::Camera* MakeGles3BenchCamera(const Vector3f& position, const Quaternionf& rotation) {
    Morva::GameObject* cameraObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
    cameraObject->GetTransform()->SetPositionAndRotation(position, rotation);
    Morva::Camera* camera = cameraObject->QueryComponent<Morva::Camera>();
    // Reset comes before the setters, since it would otherwise put defaults over the values chosen
    // here.
    camera->Reset();
    camera->SetClearFlags(Morva::Camera::kSolidColor);
    camera->SetFieldOfView(90);
    camera->SetFar(200);
    return camera;
}

void RenderGles3BenchFrame(GfxDeviceGLES30& device, Morva::Camera& camera) {
    device.BeginFrame();
    camera.StandaloneRender(kRenderFlagSetTargetAndViewport, nullptr, "");
    device.EndFrame();
    // Blocks until GL has completed the frame, so a timed call covers the drawing and not just the
    // queuing of commands.
    glFinish();
}
