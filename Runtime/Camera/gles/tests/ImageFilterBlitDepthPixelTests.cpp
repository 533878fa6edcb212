// A script's blit inside a filter's callback draws with the depth the chain lends its target: the
// source's depth buffer, so a blit that depth-tests keeps testing against the scene. Built for the ES 2
// and the ES 3 process.

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "platform/ios/Screen.h"
#if MORVA_GLES_TEST_LEVEL == 2
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
#else
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "testsupport/GlesTestSupport.h"
#endif

namespace imagefilterblitdepth {
namespace {

#if MORVA_GLES_TEST_LEVEL == 2
using BlitDepthPixelBase = gles20test::DeviceES2Test;
#else
using BlitDepthPixelBase = gles30test::DeviceES3Test;
#endif

const char* const kBlitDepthRedShader =
    "Shader \"Test/Red\" { SubShader { Pass { Cull Off ZWrite On ZTest LEqual Lighting Off Color (1, 0, 0, 1) } } "
    "}\n";
// Passes only where the scene is nearer than the blit's quad (which lies just behind the near plane).
const char* const kBlitDepthGreenBehindShader =
    "Shader \"Test/GreenBehind\" { SubShader { Pass { Cull Off ZWrite Off ZTest Greater Lighting Off Fog { Mode Off }\n"
    "  SetTexture [_MainTex] { constantColor (0, 1, 0, 1) combine constant } } } }\n";

struct BlitDepthState {
    Morva::Material* copy = nullptr;
    Morva::Material* green = nullptr;
};
BlitDepthState& BlitDepth() {
    static BlitDepthState state;
    return state;
}

// The first filter copies its source and then blits green with the depth test "greater".
void GreenWhereNearerFilter(Morva::Component*, Morva::Object* source, Morva::Object* destination) {
    auto* target = static_cast<Morva::RenderTexture*>(destination);
    ImageFilters::BlitWithMaterial(static_cast<Morva::Texture*>(source), target, BlitDepth().copy, -1, true);
    ImageFilters::BlitWithMaterial(nullptr, target, BlitDepth().green, 0, true);
}
// The second brings the picture to the screen.
void CopyFilter(Morva::Component*, Morva::Object* source, Morva::Object* destination) {
    ImageFilters::Blit(static_cast<Morva::Texture*>(source), static_cast<Morva::RenderTexture*>(destination));
}

class ImageFilterBlitDepthPixelTest : public BlitDepthPixelBase {
  protected:
    void SetUp() override {
        BlitDepthPixelBase::SetUp();
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
        ios::GetScreenManager().UpdateSurfaceSize(64, 64, 1);
        if (!IsRenderManagerCreated()) InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
        renderSettings = CreateObject<RenderSettings>();
        renderSettings->Reset();
        SetGlobalManagerAt(kRenderSettings, renderSettings);
        mapper = CreateObject<ScriptMapper>();
        SetGlobalManagerAt(kScriptMapper, mapper);
        Morva::Shader* copy = MakeShader(testsupport::BuiltinShaderSource("Internal-BlitCopy.shader"));
        mapper->GetShaders().Add(copy->GetInstanceID(), "Hidden/BlitCopy");
        mapper->GetShaders().RebuildNameToObject();
        SetClearShaderOverride(MakeShader(testsupport::BuiltinShaderSource("Internal-Clear.shader")));
        BlitDepth().copy = MakeMaterial(copy);
        BlitDepth().green = MakeMaterial(MakeShader(kBlitDepthGreenBehindShader));
    }
    void TearDown() override {
        SetClearShaderOverride(nullptr);
        BlitDepth() = BlitDepthState();
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            if (Morva::Object* object = FindObjectFromInstanceID(*it)) DestroyObjectImmediate(object);
        objects.clear();
        SetGlobalManagerAt(kRenderSettings, nullptr);
        if (renderSettings != nullptr) DestroySingleObject(renderSettings);
        SetGlobalManagerAt(kScriptMapper, nullptr);
        if (mapper != nullptr) DestroySingleObject(mapper);
        GetRenderBufferManager().Cleanup();
        ios::GetScreenManager().Reset();
        Tintora::StaticCleanup();
        BlitDepthPixelBase::TearDown();
    }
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
    // A red quad over the left half of the view, five units in front of the camera.
    void MakeLeftQuad() {
        Morva::Mesh* mesh =
            CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
        objects.push_back(mesh->GetInstanceID());
        const Vector3f positions[4] = {{-20, -20, 0}, {0, -20, 0}, {0, 20, 0}, {-20, 20, 0}};
        const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetVertices(positions, 4);
        mesh->SetSubMeshCount(1);
        mesh->SetTriangles(triangles, 6, 0);
        mesh->RecalculateBounds();
        Morva::GameObject* go = CreateGameObject("Quad", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        objects.push_back(go->GetInstanceID());
        go->GetTransform()->SetPosition(Vector3f(0, 0, 5));
        static_cast<Morva::MeshFilter*>(go->FindComponentOfExactClass(33))->SetMesh(mesh);
        auto* renderer =
            static_cast<Morva::MeshRenderer*>(static_cast<Morva::Renderer*>(go->FindComponentOfExactClass(23)));
        renderer->SetMaterialCount(1);
        renderer->SetMaterialRaw(0, MakeMaterial(MakeShader(kBlitDepthRedShader)));
    }
    std::vector<int> RGB(int x, int y) {
        const std::vector<uint8_t> p = ReadPixelsRGBA(x, y, 1, 1);
        return {p[0], p[1], p[2]};
    }

    RenderSettings* renderSettings = nullptr;
    ScriptMapper* mapper = nullptr;
    std::vector<int32_t> objects;
};

// An orthographic camera: the quad's depth (about 0.005) lies in front of the blit's quad (about
// 0.009), the cleared background (1.0) behind it, so the green blit shows exactly over the red quad.
TEST_F(ImageFilterBlitDepthPixelTest, AScriptBlitInsideTheChainTestsAgainstTheScenesDepth) {
    MakeLeftQuad();
    Morva::GameObject* go = CreateGameObject("Camera", "Transform", "Camera", "MeshFilter", "Skybox", nullptr);
    objects.push_back(go->GetInstanceID());
    Morva::Camera& camera = *go->QueryComponent<Morva::Camera>();
    camera.Reset();
    camera.SetClearFlags(Morva::Camera::kSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0.2f, 0.4f, 0.6f, 1));
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(3.0f);
    camera.SetRenderingPath(1);
    for (int index : {2, 3}) {
        ImageFilter filter;
        filter.behaviour = go->GetComponentAtIndex(index);
        filter.callback = index == 2 ? &GreenWhereNearerFilter : &CopyFilter;
        camera.AddImageFilter(filter);
    }
    testsupport::RenderCameraFrame(camera);
    Morva::RenderTexture::SetActive(nullptr);
    EXPECT_EQ(RGB(10, 32), (std::vector<int>{0, 255, 0})) << "over the quad";
    const std::vector<int> background = RGB(54, 32);
    EXPECT_NEAR(background[0], 51, 3) << "behind the blit: the background stays";
    EXPECT_NEAR(background[1], 102, 3);
    EXPECT_NEAR(background[2], 153, 3);
}

}  // namespace
}  // namespace imagefilterblitdepth
