#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Textures/RenderTexture.h"
#include "testsupport/PlayerSetup.h"
#include "testsupport/RecordingGfxDevice.h"

namespace cameratest {
// The camera suite's classes (CameraTests.cpp).
void RegisterCameraTestClasses();
}  // namespace cameratest

namespace {

// What the filters of one walk did, in order.
std::vector<std::string>& ImageFilterLog() {
    static std::vector<std::string> log;
    return log;
}

void LogImageFilter(Morva::Component* behaviour, Morva::Object*, Morva::Object*) {
    ImageFilterLog().push_back(std::to_string(behaviour->GetGameObjectPtr()->GetComponentIndex(behaviour)));
}

void OtherImageFilterCallback(Morva::Component*, Morva::Object*, Morva::Object*) {}

// A recording device whose render textures are upside down against the back buffer.
class ImageFilterFlippingDevice : public testsupport::RecordingGfxDevice {
  public:
    ImageFilterFlippingDevice() { m_UsesOpenGLTextureCoords = false; }
};

class ImageFilterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::StartPlayerObjectModel(&cameratest::RegisterCameraTestClasses);
        InstallNullGfxDevice();
        ImageFilterLog().clear();
        // Component 0 the transform, 1 the camera, 2..5 components that stand for script behaviours.
        go = CreateGameObject("filters", "Transform", "Camera", "CameraProbe", "MeshFilter", "MeshRenderer", "Light",
                              nullptr);
        ASSERT_EQ(go->GetComponentCount(), 6);
        id = go->GetInstanceID();
        camera = go->QueryComponent<Morva::Camera>();
    }
    void TearDown() override {
        if (FindObjectFromInstanceID(id) != nullptr) DestroyObjectImmediate(go);
    }
    ImageFilter Filter(int componentIndex, bool opaque = false, bool toLDR = false) {
        ImageFilter f;
        f.behaviour = go->GetComponentAtIndex(componentIndex);
        f.callback = &LogImageFilter;
        f.opaque = opaque ? 1 : 0;
        f.transformsToLDR = toLDR ? 1 : 0;
        return f;
    }
    static std::vector<int> Indices(const std::vector<ImageFilter>& list) {
        std::vector<int> out;
        for (const ImageFilter& f : list) out.push_back(ImageFilters::GetComponentIndex(f));
        return out;
    }
    std::vector<std::string> RunAfterEverything() {
        ImageFilterLog().clear();
        camera->GetImageFilters().RunPhase(
            false, [](const ImageFilter& f, size_t, size_t) { f.callback(f.behaviour, nullptr, nullptr); });
        return ImageFilterLog();
    }
    Morva::GameObject* go = nullptr;
    int32_t id = 0;
    Morva::Camera* camera = nullptr;
};

TEST_F(ImageFilterTest, FiltersRunInComponentOrderAndOpaqueOnesInTheirOwnList) {
    camera->AddImageFilter(Filter(4));
    camera->AddImageFilter(Filter(2));
    camera->AddImageFilter(Filter(5, true));
    camera->AddImageFilter(Filter(3));
    ImageFilters& filters = camera->GetImageFilters();
    EXPECT_EQ(Indices(filters.GetAfterEverythingFilters()), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Indices(filters.GetOpaqueFilters()), (std::vector<int>{5}));
    EXPECT_EQ(RunAfterEverything(), (std::vector<std::string>{"2", "3", "4"}));

    // Removing and adding again at the same position keeps the component order.
    camera->RemoveImageFilter(Filter(2));
    camera->AddImageFilter(Filter(2));
    EXPECT_EQ(Indices(filters.GetAfterEverythingFilters()), (std::vector<int>{2, 3, 4}));

    // Equality is behaviour and callback: another callback of the same behaviour is another filter.
    ImageFilter other = Filter(3);
    other.callback = &OtherImageFilterCallback;
    camera->AddImageFilter(other);
    EXPECT_EQ(filters.GetAfterEverythingFilters().size(), 4u);
    camera->RemoveImageFilter(Filter(3));
    ASSERT_EQ(filters.GetAfterEverythingFilters().size(), 3u);
    EXPECT_EQ(filters.GetAfterEverythingFilters()[1].callback, &OtherImageFilterCallback);

    // A removal takes the filter from whichever list holds it.
    camera->RemoveImageFilter(Filter(5));
    EXPECT_TRUE(filters.GetOpaqueFilters().empty());
}

TEST_F(ImageFilterTest, FilterWithoutGameObjectGoesFirst) {
    ImageFilters filters;
    ImageFilter loose;
    loose.behaviour = nullptr;
    loose.callback = &OtherImageFilterCallback;
    filters.AddImageFilter(Filter(3));
    filters.AddImageFilter(loose);
    ASSERT_EQ(filters.GetAfterEverythingFilters().size(), 2u);
    EXPECT_EQ(filters.GetAfterEverythingFilters()[0].behaviour, nullptr) << "component index -1";
}

// A filter that enables or disables filters from its callback does not break the walk: it goes over the
// list as it was when the phase began and skips entries removed meanwhile.
TEST_F(ImageFilterTest, FiltersChangedInsideTheChainDoNotBreakIt) {
    camera->AddImageFilter(Filter(2));
    camera->AddImageFilter(Filter(3));
    camera->AddImageFilter(Filter(4));
    ImageFilters& filters = camera->GetImageFilters();
    ImageFilterLog().clear();
    const int ran = filters.RunPhase(false, [&](const ImageFilter& f, size_t, size_t) {
        f.callback(f.behaviour, nullptr, nullptr);
        if (ImageFilters::GetComponentIndex(f) == 2) {
            camera->RemoveImageFilter(Filter(3));  // a later filter disabled
            camera->RemoveImageFilter(Filter(2));  // and the running one itself
            camera->AddImageFilter(Filter(5));     // a new one waits for the next frame
        }
    });
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(ImageFilterLog(), (std::vector<std::string>{"2", "4"}));
    EXPECT_EQ(Indices(filters.GetAfterEverythingFilters()), (std::vector<int>{4, 5}));
    EXPECT_EQ(RunAfterEverything(), (std::vector<std::string>{"4", "5"}));
}

// A source whose texel height is negative is stored upside down: the blit swaps the quad's v so it
// lands upright; an upright source keeps them.
TEST_F(ImageFilterTest, BlitOfAFlippedSourceSwapsTheQuadsTextureRows) {
    GfxDevice* previous = GetUncheckedGfxDevice();
    ImageFilterFlippingDevice device;
    SetGfxDevice(&device);
    Morva::Shader* shader = CreateObject<Morva::Shader>();
    ASSERT_TRUE(shader->SetScriptText("Shader \"Test/BlitWhite\" { SubShader { Pass { Color (1,1,1,1) } } }\n"));
    Morva::Material* material = Morva::Material::CreateMaterialWithShader(shader, 0);
    Morva::RenderTexture* source = CreateObject<Morva::RenderTexture>();
    source->SetWidth(4);
    source->SetHeight(8);
    source->UpdateTexelSize();
    auto texCoords = [&](bool flipped) {
        source->CorrectVerticalTexelSize(!flipped);
        EXPECT_EQ(source->GetTexelSizeY() < 0.0f, flipped);
        device.ClearCalls();
        ImageFilters::BlitWithMaterial(source, nullptr, material, 0, false);
        return device.CallTexts("ImmediateTexCoordAll");
    };
    const std::vector<std::string> upright = texCoords(false), flipped = texCoords(true);
    SetGfxDevice(previous);
    DestroySingleObject(source);
    DestroySingleObject(material);
    DestroySingleObject(shader);
    ASSERT_EQ(upright.size(), 4u);
    ASSERT_EQ(flipped.size(), 4u);
    // Corners (0,0), (0,1), (1,1), (1,0): the flipped quad reads each corner from the opposite row.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(flipped[i], upright[i ^ 1u]) << i;
    EXPECT_NE(upright[0], flipped[0]);
}

}  // namespace
