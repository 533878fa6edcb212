// The viewport camera and the front-of-interface render order drawn on Mesa's ES 3 device, 64 x 64 pixels at one
// unit a pixel. The viewport camera sits on the UI camera over a red left half and a green right half, drawn over a
// blue backdrop in the same frame, so what the shifted camera leaves undrawn shows blue. The render-order case puts
// an opaque red mesh behind a blue UI quad and checks which one the overlap shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/RenderComponents.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Renderer.h"
#include "testsupport/GlesTestSupport.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"

namespace rendercomponentpixeltest {
namespace {

using liropixeltest::kBlack;
using liropixeltest::kGreen;
using liropixeltest::kRed;
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
using Vantor::Common::ViewportCamera;

const std::vector<int> kBlue{0, 0, 255};

// Opaque, unlit, drawn with the opaque objects unless the material says otherwise.
const char* const kRedMeshShader =
    "Shader \"Test/OpaqueRed\" { SubShader { Tags { \"Queue\" = \"Geometry\" }\n"
    "  Pass { Cull Off Lighting Off Color (1, 0, 0, 1) } } }\n";
const char* const kBlueMeshShader =
    "Shader \"Test/OpaqueBlue\" { SubShader { Tags { \"Queue\" = \"Geometry\" }\n"
    "  Pass { Cull Off Lighting Off Color (0, 0, 1, 1) } } }\n";

std::string Name(const std::vector<int>& c) {
    if (c == kRed) return "red";
    if (c == kGreen) return "green";
    if (c == kBlue) return "blue";
    if (c == kBlack) return "black";
    return "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + ")";
}

class RenderComponentPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    // A w x h unit rectangle mesh of the shader's colour under parent, on the layer, at local depth z (farther
    // from the UI camera than the interface's quads).
    MorvaEngine::Material* MeshRect(GameObject* parent, int layer, float w, float h, float z, const char* shader) {
        GameObject* go = scene.Child(parent, "Mesh");
        go->set_layer(layer);
        go->get_transform()->set_localPosition(Vector3{0, 0, z});
        auto* mesh = managed::New<MorvaEngine::Mesh>();
        scene.TrackObject(mesh);
        auto* vertices = managed::Array<Vector3>::New(4);
        (*vertices)[0] = Vector3{-w / 2, -h / 2, 0};
        (*vertices)[1] = Vector3{w / 2, -h / 2, 0};
        (*vertices)[2] = Vector3{-w / 2, h / 2, 0};
        (*vertices)[3] = Vector3{w / 2, h / 2, 0};
        auto* triangles = managed::Array<int32_t>::New(6);
        const int32_t order[6] = {0, 2, 1, 1, 2, 3};
        for (int32_t i = 0; i < 6; ++i) (*triangles)[i] = order[i];
        mesh->set_vertices(vertices);
        mesh->set_triangles(triangles);
        mesh->RecalculateBounds();
        go->AddComponent<MorvaEngine::MeshFilter>()->set_mesh(mesh);
        auto* material = managed::New<MorvaEngine::Material>(shaders.Add(shader));
        scene.TrackObject(material);
        go->AddComponent<MorvaEngine::MeshRenderer>()->set_material(material);
        return material;
    }
    // A second camera beside the UI one drawing a blue rectangle over the whole screen on layer 8, rendered first in
    // the same frame (the next frame may land in another buffer).
    void MakeBackdrop() {
        constexpr int kBackdropLayer = 8;
        GameObject* go = scene.Child(root, "Backdrop");
        backdrop = go->AddComponent<MorvaEngine::Camera>();
        backdrop->set_orthographic(true);
        backdrop->set_orthographicSize(1.0f);
        backdrop->set_nearClipPlane(-10.0f);
        backdrop->set_farClipPlane(10.0f);
        backdrop->set_cullingMask(1 << kBackdropLayer);
        backdrop->set_clearFlags(MorvaEngine::CameraClearFlags::Nothing);
        MeshRect(root, kBackdropLayer, 64, 64, 100, kBlueMeshShader);
    }
    void DrawOverBackdrop() {
        frames.Frame();
        auto* under = static_cast<Morva::Camera*>(ScriptingWrapperToObject(backdrop, Morva::Camera::kClassID));
        auto* over = static_cast<Morva::Camera*>(ScriptingWrapperToObject(camera, Morva::Camera::kClassID));
        ASSERT_NE(under, nullptr);
        ASSERT_NE(over, nullptr);
        testsupport::RenderCameraFrame(
            *over, [under] { under->StandaloneRender(kRenderFlagSetTargetAndViewport, nullptr, ""); });
    }
    // Row y as runs of one colour: "red@0 green@19 blue@51".
    std::string Runs(int y) {
        const std::vector<uint8_t> p = ReadPixelsRGBA(0, y, 64, 1);
        std::string out;
        std::vector<int> last;
        for (int x = 0; x < 64; ++x) {
            const std::vector<int> c{p[size_t(x) * 4], p[size_t(x) * 4 + 1], p[size_t(x) * 4 + 2]};
            if (c == last) continue;
            if (!out.empty()) out += " ";
            out += Name(c) + "@" + std::to_string(x);
            last = c;
        }
        return out;
    }

    MorvaEngine::Camera* backdrop = nullptr;
};

// The picture moves by the offset's share of the 64-pixel screen against the offset's sign, keeping its scale: the
// red/green edge at 32 - 64 x offset; the part of the screen the camera gives up keeps the backdrop. Each case is
// the next frame of one camera, so the last one (no offset) also shows the projection rebuilt, not compounded.
TEST_F(RenderComponentPixelTest, ViewportCameraShiftsThePictureByItsOffset) {
    Quad(root, -16, 0, 32, 64, Color{1, 0, 0, 1});
    Quad(root, 16, 0, 32, 64, Color{0, 1, 0, 1});
    MakeBackdrop();
    auto* shifter = camera->get_gameObject()->AddComponent<ViewportCamera>();
    const struct {
        float offset;
        const char* runs;  // edges at the pixel whose centre passes 32 - 64 x offset and the viewport's edge
    } cases[] = {
        {0.2f, "red@0 green@19 blue@51"},   // 19.2 and 51.2
        {-0.2f, "blue@0 red@13 green@45"},  // 12.8 and 44.8
        {0.0f, "red@0 green@32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset);
        shifter->viewportOffset = Vector2{c.offset, 0.0f};
        DrawOverBackdrop();
        // The whole height: only the horizontal offset moves anything.
        for (int y : {0, 32, 63}) EXPECT_EQ(Runs(y), c.runs) << "row " << y;
    }
}

// An opaque mesh behind a UI quad is drawn before the interface and hidden where they overlap; once the component
// on its parent starts, its material's queue is past the interface's and the overlap shows the mesh.
TEST_F(RenderComponentPixelTest, RenderFrontThanLiroDrawsAMeshOverTheInterface) {
    Quad(root, 0, 0, 32, 32, Color{0, 0, 1, 1}, 1);  // the panel: pixels 16 to 47 both ways
    GameObject* holder = scene.Child(root, "Model");
    // 40 x 16 units: x 12 to 51, y 24 to 39.
    MorvaEngine::Material* material = MeshRect(holder, 5, 40, 16, 100, kRedMeshShader);

    Draw();
    EXPECT_EQ(At(32, 32), kBlue) << "the interface over the mesh";
    EXPECT_EQ(At(14, 32), kRed) << "the mesh beside the panel";
    EXPECT_EQ(At(20, 20), kBlue);

    auto* front = holder->AddComponent<RenderFrontThanLiro>();
    Draw();  // its Start runs in this frame, before the render
    EXPECT_EQ(material->get_renderQueue(), front->rQueue);
    EXPECT_EQ(At(32, 32), kRed) << "the mesh over the interface";
    EXPECT_EQ(At(14, 32), kRed);
    EXPECT_EQ(At(20, 20), kBlue) << "the panel outside the mesh";
    EXPECT_EQ(At(32, 45), kBlue);
    EXPECT_EQ(At(32, 50), kBlack);
}

}  // namespace
}  // namespace rendercomponentpixeltest
