// Mesh renderers drawing through the ES 2 device: a renderer under a (1, 2, 1) scale draws its
// pre-scaled copy with the unscaled matrix, and the copy goes when the scale returns to 1.

#include <string>

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"

namespace gles20test {
namespace {

// The fixture builds a shader, a red material and a small quad object, then draws the object's
// renderer by hand and probes pixels for red. SetUp makes the shader and material, while the mesh
// and object exist only after a test calls MakeQuadObject. A draw applies the material's pass
// first, because Render needs the channel assignments it returns. The test changes the object's
// scale between draws and reads the effect from the pixels and from HasScaledMesh.
class MeshRendererES2Test : public DeviceES2Test {
  protected:
    void SetUp() override {
        DeviceES2Test::SetUp();
        // A fatal assertion leaves only the function it is in, so a failure in the base SetUp has
        // to be checked for here before anything uses the device.
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
        testsupport::GlesCapturedOutput log;
        shader = CreateObject<Morva::Shader>();
        ASSERT_TRUE(shader->SetScriptText(kFlatColorShaderText)) << log.All();
        material = Morva::Material::CreateMaterialWithShader(shader, 0);
        material->SetColor(FastPropertyName("_Color").index, ColorRGBAf(1, 0, 0, 1));
    }
    void TearDown() override {
        // Users go before what they use: the object before its mesh, the material before its
        // shader, and the device last. The null checks cover a SetUp that stopped early or a test
        // that never built the object.
        if (object != nullptr) DestroyObjectImmediate(object, true);
        if (mesh != nullptr) DestroySingleObject(mesh);
        if (material != nullptr) DestroySingleObject(material);
        if (shader != nullptr) DestroySingleObject(shader);
        Tintora::StaticCleanup();
        DeviceES2Test::TearDown();
    }
    // A unit quad of 8 x 8 pixels at the object's origin.
    void MakeQuadObject() {
        mesh = CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
        const Vector3f positions[4] = {{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {0, 8, 0}};
        const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetVertices(positions, 4);
        mesh->SetTriangles(triangles, 6, 0);
        object = CreateGameObject("Quad", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        // The offset puts the 8 x 8 quad at 8..16 on both axes.
        object->GetTransform()->SetLocalPosition(Vector3f(8, 8, 0));
        static_cast<Morva::MeshFilter*>(object->FindComponentOfExactClass(33))->SetMesh(mesh);
    }
    // The lookup result is cast and dereferenced unchecked, so MakeQuadObject has to run first.
    Morva::MeshRenderer& Renderer() {
        return *static_cast<Morva::MeshRenderer*>(static_cast<Morva::Renderer*>(object->FindComponentOfExactClass(23)));
    }
    // Clears, sets the pass, places the renderer with its own transform information and draws it.
    void DrawRenderer() {
        const float black[4] = {0, 0, 0, 1};
        es2->Clear(3, black, 1.0f, 0);
        SetPixelSpaceMatrices();
        const ChannelAssigns* channels = material->SetPass(0);
        ASSERT_NE(channels, nullptr);
        // The transform information is fetched anew for each draw, so a scale changed since the
        // last draw takes effect here.
        const TransformInfo& info = Renderer().GetTransformInfo();
        SetDeviceWorldMatrixAndType(info.worldMatrix, info.transformType);
        Renderer().Render(0, *channels);
    }
    // The material gives red 255 and the background 0, so the midpoint separates them clearly.
    bool Red(int x, int y) { return Pixel(x, y)[0] > 127; }

    Morva::Shader* shader = nullptr;
    Morva::Material* material = nullptr;
    Morva::Mesh* mesh = nullptr;
    Morva::GameObject* object = nullptr;
};

TEST_F(MeshRendererES2Test, ScaledRendererDrawsItsPrescaledCopy) {
    MakeQuadObject();
    DrawRenderer();
    EXPECT_TRUE(Red(12, 12));
    EXPECT_FALSE(Red(12, 20));
    EXPECT_FALSE(Red(4, 4));

    object->GetTransform()->SetLocalScale(Vector3f(1, 2, 1));
    DrawRenderer();
    EXPECT_TRUE(Renderer().HasScaledMesh());
    EXPECT_TRUE(Red(12, 12));
    EXPECT_TRUE(Red(12, 20));  // y now spans 8..24
    EXPECT_FALSE(Red(12, 28));
    EXPECT_FALSE(Red(20, 12));  // x unchanged: 8..16

    object->GetTransform()->SetLocalScale(Vector3f(1, 1, 1));
    DrawRenderer();
    // The point (12, 20) was red under the scale and has to be black again below. A leftover
    // scaled copy would still cover it.
    EXPECT_FALSE(Renderer().HasScaledMesh());
    EXPECT_TRUE(Red(12, 12));
    EXPECT_FALSE(Red(12, 20));
}

}  // namespace
}  // namespace gles20test
