// A camera's image-filter chain drawn through the real GLES devices on Mesa: a filter that inverts the
// picture, two filters in component order, opaque filters before the transparent objects (which keep
// depth testing against the scene), the back-buffer grab of a camera that keeps what is there, a
// camera target texture as the chain's end, and filters that remove filters or destroy the camera
// from their callback. Built for the ES 2 and the ES 3 process.

#include <string>
#include <vector>

#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/gles/tests/ImageFilterSceneFixture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Textures/RenderTexture.h"

namespace imagefilterchainpixel {
namespace {

// Each channel becomes 255 minus its value, so the background (51, 102, 153) turns into (204, 153,
// 102). Applying it twice would give the input back, which makes a filter run twice visible.
const char* const kInvertShader =
    "Shader \"Test/Invert\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} }\n"
    "SubShader { Pass { ZTest Always Cull Off ZWrite Off Lighting Off Fog { Mode Off }\n"
    "  SetTexture [_MainTex] { combine one - texture } } } }\n";
// A full channel becomes 127.5, which the tests expect as 128 within their tolerance.
const char* const kHalveShader =
    "Shader \"Test/Halve\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} }\n"
    "SubShader { Pass { ZTest Always Cull Off ZWrite Off Lighting Off Fog { Mode Off }\n"
    "  SetTexture [_MainTex] { constantColor (0.5, 0.5, 0.5, 0.5) combine texture * constant } } } }\n";
// Depth writing matters here: the transparent quad behind is rejected later only because this pass
// left its depth.
const char* const kRedShader =
    "Shader \"Test/Red\" { SubShader { Pass { Cull Off ZWrite On ZTest LEqual Lighting Off Color (1, 0, 0, 1) } } "
    "}\n";
// The queue tag places this after the opaque filters, and the depth test against the scene is what
// hides it behind nearer opaque objects.
const char* const kGreenTransparentShader =
    "Shader \"Test/GreenTransparent\" { SubShader { Tags { \"Queue\" = \"Transparent\" }\n"
    "  Pass { Cull Off ZWrite Off ZTest LEqual Lighting Off Color (0, 1, 0, 1) } } }\n";

// What the filters do, keyed by their behaviour; set by each test.
struct ChainFilterState {
    Morva::Material* invert = nullptr;
    Morva::Material* halve = nullptr;
    // Each filter appends its name when called, so this shows both which filters ran and in what
    // order. A test that renders several times clears it in between.
    std::vector<std::string> ran;
    // Inside its callback the invert filter removes this filter (when set) or destroys this object.
    ImageFilter removeInCallback;
    // The removal happens only when this camera and the behaviour of the filter to remove are both
    // set.
    Morva::Camera* removeFrom = nullptr;
    // An instance ID rather than a pointer, so the callback can look up whether the object still
    // exists. Zero means that nothing is destroyed.
    int32_t destroyInCallback = 0;
};
// The callbacks are plain functions that receive only the behaviour and two textures, so their
// materials and orders reach them through this shared state. The fixture resets it before and
// after each test.
ChainFilterState& ChainState() {
    static ChainFilterState state;
    return state;
}

// Draws first and only then removes a filter or destroys an object, so the destination already
// holds the inverted picture when the chain is changed under the running camera.
void InvertFilter(Morva::Component*, Morva::Object* source, Morva::Object* destination) {
    ChainFilterState& state = ChainState();
    state.ran.push_back("invert");
    ImageFilters::BlitWithMaterial(static_cast<Morva::Texture*>(source),
                                   static_cast<Morva::RenderTexture*>(destination), state.invert, 0, true);
    if (state.removeFrom != nullptr && state.removeInCallback.behaviour != nullptr)
        state.removeFrom->RemoveImageFilter(state.removeInCallback);
    if (state.destroyInCallback != 0)
        if (Morva::Object* object = FindObjectFromInstanceID(state.destroyInCallback)) DestroyObjectImmediate(object);
}

void HalveFilter(Morva::Component*, Morva::Object* source, Morva::Object* destination) {
    ChainState().ran.push_back("halve");
    ImageFilters::BlitWithMaterial(static_cast<Morva::Texture*>(source),
                                   static_cast<Morva::RenderTexture*>(destination), ChainState().halve, 0, true);
}

class ImageFilterChainPixelTest : public imagefilterscenetest::ImageFilterSceneTest {
  protected:
    // The state is reset before the materials are stored, so no orders from an earlier test
    // remain. The materials themselves are recorded in the base fixture's object list, which
    // destroys them.
    void SetUp() override {
        ImageFilterSceneTest::SetUp();
        if (HasFatalFailure()) return;
        ChainState() = ChainFilterState();
        ChainState().invert = MakeMaterial(kInvertShader);
        ChainState().halve = MakeMaterial(kHalveShader);
    }
    // Drops the material pointers before the base fixture destroys what they point to.
    void TearDown() override {
        ChainState() = ChainFilterState();
        ImageFilterSceneTest::TearDown();
    }

    // Component 0 the transform, 1 the camera; 2, 3 (and 4) stand for the script behaviours of filters.
    Morva::Camera& MakeCamera(const char* extraComponent = nullptr) {
        // The component names end at the first null. Without an extra component there are four, at
        // indices 0 to 3; passing "MeshRenderer" adds a fifth at index 4.
        Morva::GameObject* go =
            CreateGameObject("Camera", "Transform", "Camera", "MeshFilter", "Skybox", extraComponent, nullptr);
        objects.push_back(go->GetInstanceID());
        Morva::Camera& camera = *go->QueryComponent<Morva::Camera>();
        camera.Reset();
        camera.SetClearFlags(Morva::Camera::kSolidColor);
        // In bytes these are 0.2 * 255 = 51, 0.4 * 255 = 102 and 0.6 * 255 = 153, the values the
        // pixel checks expect where no quad is drawn.
        camera.SetBackgroundColor(ColorRGBAf(0.2f, 0.4f, 0.6f, 1));
        camera.SetFieldOfView(60);
        camera.SetRenderingPath(1);
        return camera;
    }
    // The component index decides the filter's place in the chain, so tests choose the order
    // through it. The component only serves as the filter's behaviour; the drawing is done by the
    // callback.
    static ImageFilter Filter(Morva::Camera& camera, int componentIndex, ImageFilterCallback callback,
                              bool opaque = false) {
        ImageFilter filter;
        filter.behaviour = camera.GetGameObjectPtr()->GetComponentAtIndex(componentIndex);
        filter.callback = callback;
        filter.opaque = opaque ? 1 : 0;
        return filter;
    }
    // Renders one frame and leaves the back buffer active, so that a following pixel read does not
    // come from a working target. When a colour is given, the back buffer is filled with it before
    // the camera draws, which lets a test tell kept pixels from drawn ones.
    void Render(Morva::Camera& camera, const float* backBufferColor = nullptr) {
        const std::string log = testsupport::RenderCameraFrame(camera, [&] {
            if (backBufferColor == nullptr) return;
            Morva::RenderTexture::SetActive(nullptr);
            GetGfxDevice().SetViewport(0, 0, 64, 64);
            GetGfxDevice().Clear(kClearColorBit | kClearDepthBit, backBufferColor, 1.0f, 0);
        });
        // A working texture released wrongly shows up only as a log message, so each rendered
        // frame is checked for it.
        EXPECT_EQ(log.find("Attempting to release"), std::string::npos) << log;
        Morva::RenderTexture::SetActive(nullptr);
    }
    // Three steps of slack on each channel absorb rounding, such as 127.5 read back as 127 or 128.
    static void ExpectRGB(const std::vector<int>& pixel, int r, int g, int b, const std::string& what) {
        EXPECT_NEAR(pixel[0], r, 3) << what;
        EXPECT_NEAR(pixel[1], g, 3) << what;
        EXPECT_NEAR(pixel[2], b, 3) << what;
    }
};

// The scene: red on the left half, the background (51, 102, 153) on the right.
TEST_F(ImageFilterChainPixelTest, AnInvertingFilterInvertsTheCamerasFrame) {
    // At depth 5 a 60 degree view reaches 5 * tan(30) = 2.89 units to each side. Pixel 10 looks at
    // about x = -1.9, on the quad, and pixel 54 at about x = 2.0, past its edge at 0.
    MakeQuad(kRedShader, -20.0f, 0.0f, 5.0f);
    Morva::Camera& camera = MakeCamera();
    Render(camera);
    ExpectRGB(RGB(10, 32), 255, 0, 0, "no filter: left");
    ExpectRGB(RGB(54, 32), 51, 102, 153, "no filter: right");
    camera.AddImageFilter(Filter(camera, 2, &InvertFilter));
    Render(camera);
    ExpectRGB(RGB(10, 32), 0, 255, 255, "inverted left");
    ExpectRGB(RGB(54, 32), 204, 153, 102, "inverted right");
    EXPECT_EQ(ChainState().ran, std::vector<std::string>({"invert"}));
    // Checked after the frame: a target still held here would mean that the chain had not let go
    // of its textures.
    EXPECT_EQ(camera.GetImageFilters().GetFirstTarget(), nullptr) << "the working targets went back to the pool";
}

TEST_F(ImageFilterChainPixelTest, TwoFiltersRunInComponentOrder) {
    struct OrderCase {
        int invertIndex, halveIndex;
        std::vector<std::string> order;
        int left[3];
    };
    // Red (255, 0, 0): inverted then halved is (0, 128, 128); halved then inverted (128, 255, 255).
    const OrderCase cases[] = {{2, 3, {"invert", "halve"}, {0, 128, 128}},
                               {3, 2, {"halve", "invert"}, {128, 255, 255}}};
    MakeQuad(kRedShader, -20.0f, 0.0f, 5.0f);
    for (const OrderCase& c : cases) {
        // Each case has its own camera, destroyed at the end of the loop body so that it takes no
        // part in the next case. Its ID stays in the object list, where the teardown finds no
        // object for it and moves on.
        Morva::Camera& camera = MakeCamera();
        // Added in the opposite order: the list follows the component order.
        camera.AddImageFilter(Filter(camera, c.halveIndex, &HalveFilter));
        // In the first case halve is at index 3 and invert at 2, so a list kept in order of adding
        // would run halve first and fail. In the second case both orders agree.
        camera.AddImageFilter(Filter(camera, c.invertIndex, &InvertFilter));
        ChainState().ran.clear();
        Render(camera);
        EXPECT_EQ(ChainState().ran, c.order);
        ExpectRGB(RGB(10, 32), c.left[0], c.left[1], c.left[2], c.order[0] + " first");
        DestroyObjectImmediate(camera.GetGameObjectPtr());
    }
}

// Left, red at depth 5 hides green at depth 8, so the inverted red (0, 255, 255) must survive; had
// the scene's depth been lost, green would give (0, 255, 0). Right, green drawn before the filter
// would have come out as (255, 0, 255), so plain green shows that it was drawn afterwards.
TEST_F(ImageFilterChainPixelTest, OpaqueFiltersRunBeforeTransparentObjectsWhichKeepTheScenesDepth) {
    MakeQuad(kRedShader, -20.0f, 0.0f, 5.0f);
    // A transparent quad behind the red one over the whole view: it shows only where nothing opaque is.
    MakeQuad(kGreenTransparentShader, -20.0f, 20.0f, 8.0f);
    Morva::Camera& camera = MakeCamera();
    camera.AddImageFilter(Filter(camera, 2, &InvertFilter, true));
    Render(camera);
    ExpectRGB(RGB(10, 32), 0, 255, 255, "the opaque red, inverted, still in front of the transparent quad");
    ExpectRGB(RGB(54, 32), 0, 255, 0, "the transparent quad drawn after the filter, not inverted");
}

TEST_F(ImageFilterChainPixelTest, ACameraThatKeepsTheBackBufferFiltersACopyOfIt) {
    MakeQuad(kRedShader, -20.0f, 0.0f, 5.0f);
    Morva::Camera& camera = MakeCamera();
    // With only depth cleared, the pixels the quad does not cover must come from the back buffer,
    // so the filter needs a copy of it as part of its source.
    camera.SetClearFlags(Morva::Camera::kDepthOnly);
    camera.AddImageFilter(Filter(camera, 2, &InvertFilter));
    ASSERT_TRUE(camera.NeedsBackBufferGrab());
    // Yellow (255, 255, 0) inverts to (0, 0, 255), a colour that neither the quad nor the camera's
    // background could produce.
    const float yellow[4] = {1, 1, 0, 1};
    Render(camera, yellow);
    ExpectRGB(RGB(10, 32), 0, 255, 255, "the camera's red, inverted");
    ExpectRGB(RGB(54, 32), 0, 0, 255, "what the back buffer held, inverted");
}

TEST_F(ImageFilterChainPixelTest, TheChainEndsInTheCamerasTargetTexture) {
    MakeQuad(kRedShader, -20.0f, 0.0f, 5.0f);
    Morva::Camera& camera = MakeCamera();
    Morva::RenderTexture* target = CreateObject<Morva::RenderTexture>();
    objects.push_back(target->GetInstanceID());
    target->SetWidth(32);
    target->SetHeight(32);
    ASSERT_TRUE(target->Create());
    camera.SetTargetTexture(target->GetInstanceID());
    camera.AddImageFilter(Filter(camera, 2, &InvertFilter));
    // Filling the back buffer with black first gives it a known content, so any stray drawing by
    // the camera or its chain would show.
    const float black[4] = {0, 0, 0, 1};
    Render(camera, black);
    ExpectRGB(RGB(10, 32), 0, 0, 0, "the back buffer is untouched");
    // Pixel reads follow the active render texture, so the target has to be active for them and
    // the back buffer is restored afterwards. The target is 32 wide, so x = 4 lies in the red half
    // and x = 28 in the background.
    Morva::RenderTexture::SetActive(target);
    ExpectRGB(RGB(4, 16), 0, 255, 255, "inverted red in the target");
    ExpectRGB(RGB(28, 16), 204, 153, 102, "inverted background in the target");
    Morva::RenderTexture::SetActive(nullptr);
}

// A filter that removes the filter after it from its callback: the removed one is skipped and the
// picture still reaches the back buffer.
TEST_F(ImageFilterChainPixelTest, AFilterRemovedByAnEarlierFilterIsSkippedAndThePictureStillArrives) {
    MakeQuad(kRedShader, -20.0f, 0.0f, 5.0f);
    Morva::Camera& camera = MakeCamera();
    camera.AddImageFilter(Filter(camera, 2, &InvertFilter));
    // The same value is added to the camera and later handed to the callback for removal, so both
    // refer to one behaviour and callback.
    const ImageFilter halve = Filter(camera, 3, &HalveFilter);
    camera.AddImageFilter(halve);
    ChainState().removeFrom = &camera;
    ChainState().removeInCallback = halve;
    Render(camera);
    EXPECT_EQ(ChainState().ran, std::vector<std::string>({"invert"}));
    // Had the removed filter still run, this would be (0, 128, 128).
    ExpectRGB(RGB(10, 32), 0, 255, 255, "the inverted picture");
    ExpectRGB(RGB(54, 32), 204, 153, 102, "the inverted picture");
    EXPECT_TRUE(camera.GetImageFilters().GetAfterEverythingFilters().size() == 1);
}

// Runs once with filters after everything and once with opaque filters, since the camera can
// vanish at either point. The second filter must then not be called, and the textures already
// taken must still be returned.
TEST_F(ImageFilterChainPixelTest, AFilterThatDestroysItsCameraEndsTheChain) {
    MakeQuad(kRedShader, -20.0f, 0.0f, 5.0f);
    for (bool opaque : {false, true}) {
        Morva::Camera& camera = MakeCamera();
        camera.AddImageFilter(Filter(camera, 2, &InvertFilter, opaque));
        camera.AddImageFilter(Filter(camera, 3, &HalveFilter, opaque));
        // Taken before rendering, because the camera reference is no longer valid once the
        // callback has destroyed its game object.
        const int32_t cameraObject = camera.GetGameObjectPtr()->GetInstanceID();
        ChainState().destroyInCallback = cameraObject;
        ChainState().ran.clear();
        // Compared with the count after the frame, so textures that were already handed out before
        // it do not matter.
        const size_t handedOut = GetRenderBufferManager().GetHandedOutCount();
        Render(camera);
        EXPECT_EQ(FindObjectFromInstanceID(cameraObject), nullptr) << opaque;
        EXPECT_EQ(ChainState().ran, std::vector<std::string>({"invert"})) << opaque;
        EXPECT_EQ(GetRenderBufferManager().GetHandedOutCount(), handedOut) << "every working texture went back";
    }
}

}  // namespace
}  // namespace imagefilterchainpixel

namespace imagefilterchainpixel {
namespace {

// The colour format of each texture a filter received, in order.
std::vector<std::string>& ReceivedFormats() {
    // The fixture does not reset this list, so a test clears it before the render it wants to
    // record.
    static std::vector<std::string> formats;
    return formats;
}
// Anything that is not a render texture, including null, counts as the back buffer. "ldr" means
// any colour format other than the device's default HDR one.
std::string FormatOf(Morva::Object* texture) {
    auto* rt = dynamic_object_cast<Morva::RenderTexture>(texture);
    if (rt == nullptr) return "back buffer";
    return rt->GetColorFormat() == GetGfxDevice().GetDefaultHDRRenderTextureFormat() ? "hdr" : "ldr";
}
// Notes the pair of formats before drawing, then copies the picture unchanged, so red must still
// be red at the end of the chain.
void RecordFormatsFilter(Morva::Component*, Morva::Object* source, Morva::Object* destination) {
    ReceivedFormats().push_back(FormatOf(source) + ">" + FormatOf(destination));
    ImageFilters::Blit(static_cast<Morva::Texture*>(source), static_cast<Morva::RenderTexture*>(destination));
}
// Does the same work as the plain recorder; what sets this filter apart is the transformsToLDR
// flag on its entry in the chain.
void RecordFormatsToLDRFilter(Morva::Component* behaviour, Morva::Object* source, Morva::Object* destination) {
    RecordFormatsFilter(behaviour, source, destination);
}

TEST_F(ImageFilterChainPixelTest, FiltersAfterATransformToLDRFilterReceiveLDRTextures) {
    MakeQuad(kRedShader, -20.0f, 0.0f, 5.0f);
    Morva::Camera& camera = MakeCamera("MeshRenderer");
    camera.SetHDR(true);
    GfxDevice& device = GetGfxDevice();
    // If both default formats are equal, "hdr" and "ldr" could not be told apart and the expected
    // list would have no meaning.
    if (!camera.GetUsingHDR() || device.GetDefaultHDRRenderTextureFormat() == device.GetDefaultRenderTextureFormat())
        GTEST_SKIP() << "no HDR render textures on this device";
#if MORVA_GLES_TEST_LEVEL == 2
    // The ES 2 device's default render-texture format is the format of the target being drawn into, so
    // while the chain's HDR targets are current an LDR (default-format) request gives HDR again.
    GTEST_SKIP() << "the ES 2 device's default format follows the current target";
#endif
    // The filters below use components 2, 3 and 4, so the extra MeshRenderer must really have been
    // added.
    ASSERT_EQ(camera.GetGameObjectPtr()->GetComponentCount(), 5);
    ImageFilter toLDR = Filter(camera, 3, &RecordFormatsToLDRFilter);
    toLDR.transformsToLDR = 1;
    camera.AddImageFilter(Filter(camera, 2, &RecordFormatsFilter));
    camera.AddImageFilter(toLDR);
    camera.AddImageFilter(Filter(camera, 4, &RecordFormatsFilter));
    ReceivedFormats().clear();
    Render(camera);
    // Each filter's destination is the next one's source. The first hands on HDR, the flagged one
    // reads HDR and writes LDR, and the third therefore receives LDR and writes to the back
    // buffer.
    EXPECT_EQ(ReceivedFormats(), std::vector<std::string>({"hdr>hdr", "hdr>ldr", "ldr>back buffer"}));
    ExpectRGB(RGB(10, 32), 255, 0, 0, "the picture arrives");
}

}  // namespace
}  // namespace imagefilterchainpixel
