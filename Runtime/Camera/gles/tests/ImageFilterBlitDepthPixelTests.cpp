// A script's blit inside a filter's callback draws with the depth the chain lends its target: the
// source's depth buffer, so a blit that depth-tests keeps testing against the scene. Built for the ES 2
// and the ES 3 process.

#include <string>
#include <vector>

#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/gles/tests/ImageFilterSceneFixture.h"
#include "Runtime/Textures/RenderTexture.h"

namespace imagefilterblitdepth {
namespace {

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

class ImageFilterBlitDepthPixelTest : public imagefilterscenetest::ImageFilterSceneTest {
  protected:
    void SetUp() override {
        ImageFilterSceneTest::SetUp();
        if (HasFatalFailure()) return;
        BlitDepth().copy = MakeMaterial(copyShader);
        BlitDepth().green = MakeMaterial(kBlitDepthGreenBehindShader);
    }
    void TearDown() override {
        BlitDepth() = BlitDepthState();
        ImageFilterSceneTest::TearDown();
    }
};

// An orthographic camera: the quad's depth (about 0.005) lies in front of the blit's quad (about
// 0.009), the cleared background (1.0) behind it, so the green blit shows exactly over the red quad.
TEST_F(ImageFilterBlitDepthPixelTest, AScriptBlitInsideTheChainTestsAgainstTheScenesDepth) {
    MakeQuad(kBlitDepthRedShader, -20, 0, 5);  // red over the left half of the view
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
