/*
 * Builds the global state that a camera with image filters draws against, and takes it down again
 * after each test. SetUp starts the shader system, then the window and render manager, then the
 * settings and shader mapper in their global slots, and last the shaders that depend on them. The
 * make functions record the instance ID of everything they create in one list, and TearDown
 * destroys from that list, so tests need not free anything. Tests that create objects themselves
 * must add them to the same list.
 */
#pragma once
// The scene the image-filter pixel tests share, on this process's device (ES 2 or ES 3): a 64 x 64
// window, the render manager and settings, the built-in copy shader found by name for the chain's own
// copies, the built-in clear shader for camera clears, objects destroyed in reverse order, and quads
// facing the camera.

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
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

namespace imagefilterscenetest {

#if MORVA_GLES_TEST_LEVEL == 2
using ImageFilterSceneBase = gles20test::DeviceES2Test;
#else
using ImageFilterSceneBase = gles30test::DeviceES3Test;
#endif

class ImageFilterSceneTest : public ImageFilterSceneBase {
  protected:
    void SetUp() override {
        ImageFilterSceneBase::SetUp();
        // Stops here when the device could not be set up, since everything below needs one.
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
        ios::GetScreenManager().UpdateSurfaceSize(64, 64, 1);
        if (!IsRenderManagerCreated()) InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
        renderSettings = CreateObject<RenderSettings>();
        renderSettings->Reset();
        SetGlobalManagerAt(kRenderSettings, renderSettings);
        // The chain's own copies use the built-in copy shader, found by name.
        mapper = CreateObject<ScriptMapper>();
        SetGlobalManagerAt(kScriptMapper, mapper);
        copyShader = MakeShader(testsupport::BuiltinShaderSource("Internal-BlitCopy.shader"));
        mapper->GetShaders().Add(copyShader->GetInstanceID(), "Hidden/BlitCopy");
        // The name index is rebuilt after the shader is added, so that a lookup by name can find
        // it.
        mapper->GetShaders().RebuildNameToObject();
        // Cameras clear rectangles of the back buffer with the built-in clear shader.
        SetClearShaderOverride(MakeShader(testsupport::BuiltinShaderSource("Internal-Clear.shader")));
    }
    void TearDown() override {
        // The override points to a shader in the object list, so it is withdrawn before that list
        // is destroyed.
        SetClearShaderOverride(nullptr);
        // Looks each object up by ID, because a test or a filter callback may have destroyed it
        // already; those entries are skipped.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            if (Morva::Object* object = FindObjectFromInstanceID(*it)) DestroyObjectImmediate(object);
        objects.clear();
        // The global slot is emptied before its object is destroyed, so it never holds a dangling
        // pointer. The mapper is handled the same way.
        SetGlobalManagerAt(kRenderSettings, nullptr);
        if (renderSettings != nullptr) DestroySingleObject(renderSettings);
        SetGlobalManagerAt(kScriptMapper, nullptr);
        if (mapper != nullptr) DestroySingleObject(mapper);
        GetRenderBufferManager().Cleanup();
        ios::GetScreenManager().Reset();
        Tintora::StaticCleanup();
        ImageFilterSceneBase::TearDown();
    }

    // Uses EXPECT rather than ASSERT because a fatal assertion needs a function returning void. A
    // shader that fails to parse is therefore still returned, with the failure recorded.
    Morva::Shader* MakeShader(const std::string& text) {
        testsupport::GlesCapturedOutput log;
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        objects.push_back(shader->GetInstanceID());
        EXPECT_TRUE(shader->SetScriptText(text)) << log.All();
        EXPECT_TRUE(shader->IsSupported()) << log.All();
        return shader;
    }
    Morva::Material* MakeMaterial(Morva::Shader* shader) {
        Morva::Material* material = Morva::Material::CreateMaterialWithShader(shader, 0);
        objects.push_back(material->GetInstanceID());
        return material;
    }
    // Makes a new shader on each call, even for text that was used before.
    Morva::Material* MakeMaterial(const char* shaderText) { return MakeMaterial(MakeShader(shaderText)); }
    // A quad facing the camera at depth z over x0..x1, 40 units high.
    void MakeQuad(const char* shaderText, float x0, float x1, float z) {
        Morva::Mesh* mesh =
            CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
        objects.push_back(mesh->GetInstanceID());
        const Vector3f positions[4] = {{x0, -20, 0}, {x1, -20, 0}, {x1, 20, 0}, {x0, 20, 0}};
        // Two triangles that share the diagonal from corner 0 to corner 2.
        const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetVertices(positions, 4);
        mesh->SetSubMeshCount(1);
        mesh->SetTriangles(triangles, 6, 0);
        mesh->RecalculateBounds();
        Morva::GameObject* go = CreateGameObject("Quad", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        objects.push_back(go->GetInstanceID());
        go->GetTransform()->SetPosition(Vector3f(0, 0, z));
        // The casts are unchecked, so the class numbers must match the components named when the
        // object was created.
        static_cast<Morva::MeshFilter*>(go->FindComponentOfExactClass(33))->SetMesh(mesh);
        auto* renderer =
            static_cast<Morva::MeshRenderer*>(static_cast<Morva::Renderer*>(go->FindComponentOfExactClass(23)));
        renderer->SetMaterialCount(1);
        renderer->SetMaterialRaw(0, MakeMaterial(shaderText));
    }
    // Widens the bytes to int for comparisons with a tolerance and leaves alpha out.
    std::vector<int> RGB(int x, int y) {
        const std::vector<uint8_t> p = ReadPixelsRGBA(x, y, 1, 1);
        return {p[0], p[1], p[2]};
    }

    RenderSettings* renderSettings = nullptr;
    ScriptMapper* mapper = nullptr;
    Morva::Shader* copyShader = nullptr;
    // IDs in order of creation; holding IDs instead of pointers lets an entry outlive its object.
    std::vector<int32_t> objects;
};

}  // namespace imagefilterscenetest
