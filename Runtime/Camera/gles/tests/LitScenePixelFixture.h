/*
 * Prepares a scene whose brightness comes from its lights alone, with helpers that assemble
 * shaders, meshes, renderers and a camera in it. SetUp fills the global slots and copies the
 * current quality level; a test may then change that level, and TearDown writes the copy back.
 * What the helpers create is recorded by instance ID in one list and destroyed at the end, before
 * the managers' slots are emptied. Derived fixtures can hook in between those two steps to restore
 * settings the objects may still have been using.
 */
#pragma once
// The lit scene the shadow and deferred pixel tests share, on this process's device (ES 2 or ES 3): a
// 64 x 64 window, the render and light managers, render settings without ambient light, the current
// quality level (restored afterwards), objects destroyed in reverse order, a receiving ground, mesh
// renderers and a camera looking straight down.

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "platform/ios/Screen.h"
#include "testsupport/GlesTestSupport.h"
#if MORVA_GLES_TEST_LEVEL == 2
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
#else
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#endif

namespace litscenetest {

#if MORVA_GLES_TEST_LEVEL == 2
using LitScenePixelBase = gles20test::DeviceES2Test;
#else
using LitScenePixelBase = gles30test::DeviceES3Test;
#endif

class LitSceneTest : public LitScenePixelBase {
  protected:
    void SetUp() override {
        LitScenePixelBase::SetUp();
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
        ios::GetScreenManager().UpdateSurfaceSize(64, 64, 1);
        if (!IsRenderManagerCreated()) InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
        // Created once and not removed in TearDown, so later tests in the same process use the
        // same light manager.
        if (GetLightManagerPtr() == nullptr) CreateLightManager();
        renderSettings = CreateObject<RenderSettings>();
        renderSettings->Reset();
        // With black ambient light, a spot that no light reaches gets nothing from the settings,
        // which keeps shadowed and lit pixels apart.
        renderSettings->SetAmbientLight(ColorRGBAf(0, 0, 0, 1));
        SetGlobalManagerAt(kRenderSettings, renderSettings);
        // Quality settings that already exist are used as they are. Only an object made here is
        // remembered in ownQuality, which tells TearDown to remove it.
        if (GetQualitySettingsPtr() == nullptr) {
            ownQuality = CreateObject<Morva::QualitySettings>();
            ownQuality->Reset();
            SetGlobalManagerAt(kQualitySettings, ownQuality);
        }
        // Must come after the block above, since reading the level goes through the quality
        // manager. This is a copy, so later changes to the level do not touch it.
        savedQuality = Level();
    }
    void TearDown() override {
        // Empties the mapper slot before the listed objects are destroyed, and only when ownMapper
        // says that the slot was filled for this test. The mapper itself is not destroyed by this
        // block.
        if (ownMapper) {
            SetGlobalManagerAt(kScriptMapper, nullptr);
            ownMapper = false;
        }
        testsupport::DestroyKeptObjects(objects);
        AfterObjectsDestroyed();
        // Written back while the quality settings still exist; after the next block the manager
        // may be gone.
        Level() = savedQuality;
        if (ownQuality != nullptr) {
            SetGlobalManagerAt(kQualitySettings, nullptr);
            DestroySingleObject(ownQuality);
            ownQuality = nullptr;
        }
        SetGlobalManagerAt(kRenderSettings, nullptr);
        if (renderSettings != nullptr) DestroySingleObject(renderSettings);
        GetRenderBufferManager().Cleanup();
        ios::GetScreenManager().Reset();
        Tintora::StaticCleanup();
        LitScenePixelBase::TearDown();
    }
    // Restores what a test changed that the scene's objects may still have used.
    virtual void AfterObjectsDestroyed() {}

    // Returns a reference into the list of levels, so assigning to it changes the live settings.
    // It follows the current index, so a test that selects another level has to return to the
    // first one before the teardown restores the copy.
    static QualitySetting& Level() {
        Morva::QualitySettings& quality = *GetQualitySettingsPtr();
        return quality.GetLevels()[size_t(quality.GetCurrentIndex())];
    }
    // Failures are recorded without ending the test, and the shader is returned either way,
    // because a fatal assertion cannot be used in a function with a return value.
    Morva::Shader* MakeShader(const std::string& text) {
        testsupport::GlesCapturedOutput log;
        Morva::Shader* made = CreateObject<Morva::Shader>();
        objects.push_back(made->GetInstanceID());
        EXPECT_TRUE(made->SetScriptText(text)) << log.All();
        EXPECT_TRUE(made->IsSupported()) << log.All();
        return made;
    }
    Morva::Mesh* NewMesh() {
        Morva::Mesh* mesh =
            CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
        objects.push_back(mesh->GetInstanceID());
        return mesh;
    }
    // Expects an object that has a mesh renderer: neither the search result nor the casts are
    // checked.
    static Morva::MeshRenderer* Renderer(Morva::GameObject* go) {
        return static_cast<Morva::MeshRenderer*>(static_cast<Morva::Renderer*>(go->FindComponentOfExactClass(23)));
    }
    // Each call makes its own material, so changing one object's material leaves others with the
    // same shader alone. The mesh and shader are only used here and may be shared between calls.
    Morva::GameObject* MakeRenderer(const char* name, Morva::Mesh* mesh, Morva::Shader* shader,
                                    const Vector3f& position) {
        Morva::Material* material = Morva::Material::CreateMaterialWithShader(shader, 0);
        objects.push_back(material->GetInstanceID());
        Morva::GameObject* go = CreateGameObject(name, "Transform", "MeshFilter", "MeshRenderer", nullptr);
        objects.push_back(go->GetInstanceID());
        go->GetTransform()->SetPosition(position);
        static_cast<Morva::MeshFilter*>(go->FindComponentOfExactClass(33))->SetMesh(mesh);
        Morva::MeshRenderer* renderer = Renderer(go);
        renderer->SetMaterialCount(1);
        renderer->SetMaterialRaw(0, material);
        return go;
    }
    // A 20 x 20 ground at y = 0 facing up. It only receives: its own depth would need a slope-scaled bias
    // at the test's shadow map sizes.
    Morva::GameObject* MakeGround(Morva::Shader* shader) {
        Morva::Mesh* mesh = NewMesh();
        // Reaches 10 units to each side of the origin, more than the 4.6 the top camera sees, so
        // the ground fills the whole picture.
        const Vector3f positions[4] = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
        // Given explicitly, straight up at every corner, so the lighting normal is the same across
        // the ground.
        const Vector3f normals[4] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
        const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetVertices(positions, 4);
        mesh->SetNormals(normals, 4);
        mesh->SetSubMeshCount(1);
        mesh->SetTriangles(triangles, 6, 0);
        mesh->RecalculateBounds();
        Morva::GameObject* ground = MakeRenderer("Ground", mesh, shader, Vector3f(0, 0, 0));
        // Switched off after MakeRenderer has built the object, so that other objects made through
        // it are not affected.
        Renderer(ground)->SetCastShadows(false);
        return ground;
    }
    // Eight units above the origin looking straight down over a blue background: screen right is +x,
    // screen up is +z.
    Morva::Camera& MakeTopCamera() {
        Morva::GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        objects.push_back(go->GetInstanceID());
        // A quarter turn about the x axis swings the view direction from +z to -y and the up
        // direction from +y to +z.
        go->GetTransform()->SetPositionAndRotation(Vector3f(0, 8, 0),
                                                   AxisAngleToQuaternion(Vector3f(1, 0, 0), 3.14159265f / 2.0f));
        Morva::Camera& camera = *go->QueryComponent<Morva::Camera>();
        camera.Reset();
        camera.SetClearFlags(Morva::Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
        // From a height of 8 the view reaches 8 * tan(30) = 4.6 units each way at y = 0. Over 64
        // pixels that is about 0.14 units a pixel, which helps to turn a ground position into a
        // pixel to read.
        camera.SetFieldOfView(60);
        return camera;
    }

    RenderSettings* renderSettings = nullptr;
    // Stays null when the process already had quality settings, and TearDown then leaves those in
    // place.
    Morva::QualitySettings* ownQuality = nullptr;
    QualitySetting savedQuality;
    ScriptMapper* mapper = nullptr;
    // False by default; code that puts a mapper into the global slot sets it, so that TearDown
    // empties the slot again.
    bool ownMapper = false;
    std::vector<int32_t> objects;
};

}  // namespace litscenetest
