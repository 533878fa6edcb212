// The image effects drawn on Mesa through the ES 3 device (and, in the ES 2 process, greyscale, blur and
// bloom through the ES 2 device), read back and compared with the C++ twins of their shaders
// (game/effects/tests/EffectReferences.h) per channel within 2/255, or by property where a twin would be
// the shader again (ambient occlusion).

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Time/TimeManager.h"
#include "game/common/RenderComponents.h"
#include "game/effects/image-effects/BlurAndGlow.h"
#include "game/effects/image-effects/ImageEffectBase.h"
#include "game/effects/image-effects/MotionBlurAndContrast.h"
#include "game/effects/image-effects/NoiseEffect.h"
#include "game/effects/image-effects/SSAOEffect.h"
#include "game/effects/post-effects/Antialiasing.h"
#include "game/effects/post-effects/Bloom.h"
#include "game/effects/post-effects/BlurBloomTiltShift.h"
#include "game/effects/post-effects/CameraMotionBlur.h"
#include "game/effects/post-effects/ColorCorrection.h"
#include "game/effects/post-effects/DepthEffects.h"
#include "game/effects/post-effects/DepthOfField.h"
#include "game/effects/post-effects/LensAndFilm.h"
#include "game/effects/post-effects/SunShafts.h"
#include "game/effects/post-effects/Tonemapping.h"
#include "game/effects/shaders/EffectShaders.h"
#include "game/effects/tests/EffectReferences.h"
#include "game/effects/tests/SampleWorld.h"
#include "platform/ios/Screen.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/bindings/RandomBindings.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Graphics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"

#if MORVA_GLES_TEST_LEVEL == 3
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "testsupport/GlesTestSupport.h"
// The test fixture below derives from this alias, so the same test bodies run on whichever device
// MORVA_GLES_TEST_LEVEL selects.
typedef gles30test::DeviceES3Test EffectPixelDeviceTest;
#else
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
#include "testsupport/GlesTestSupport.h"
typedef gles20test::DeviceES2Test EffectPixelDeviceTest;
#endif

namespace effectpixeltest {
namespace {

using effectref::Color;
using effectref::Image;
using MorvaEngine::RenderTexture;
using namespace Vantor;

// The time in seconds that the time manager is shown instead of the real clock. It is a global
// because the clock callback is a lambda without captures; Advance is what moves it during a test.
double g_EffectPixelClock = 10.0;

// Gives each test a device plus the managers that the effects reach through global slots, then
// offers helpers to make shaders, cameras, scripts and textures and to compare what was drawn with
// a reference picture. Nearly everything a helper creates has its instance ID put in the objects
// list, which TearDown walks to destroy it.
class EffectPixelTest : public EffectPixelDeviceTest {
  protected:
    // The order matters: the managed world and the device come first, then the screen and render
    // manager, then the script mapper that MakeShader writes to, and last the time and delayed
    // call managers. A fatal failure in the device set-up ends the method before anything is built
    // on a device that is not there.
    void SetUp() override {
        sampletest::EnsureSampleWorld();
        EffectPixelDeviceTest::SetUp();
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
        // Screen and window are both 64 x 64, which is why the tests that render whole camera
        // frames read back a 64 x 64 block of pixels.
        ios::GetScreenManager().UpdateSurfaceSize(64, 64, 1);
        if (!IsRenderManagerCreated()) InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
        mapper = CreateObject<ScriptMapper>();
        // The mapper has to sit in its global slot before shaders are made, since each one is
        // entered in it by name.
        SetGlobalManagerAt(kScriptMapper, mapper);
        {
            // Collects the output while the built-in clear and copy shaders are built; it ends
            // with this block.
            testsupport::GlesCapturedOutput log;
            clearShader = MakeShader(testsupport::BuiltinShaderSource("Internal-Clear.shader"));
            SetClearShaderOverride(clearShader);
            MakeShader(testsupport::BuiltinShaderSource("Internal-BlitCopy.shader"));
        }
        // Each test begins at the same time, whatever an earlier one did to the clock.
        g_EffectPixelClock = 10.0;
        SetTimeManagerClock([](void*) { return g_EffectPixelClock; }, nullptr);
        time = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        time->Reset();
        time->AwakeAfterLoad(0);
        SetGlobalManagerAt(kTimeManager, time);
        // The first update takes in the starting time of 10 seconds, so that a later Advance is
        // measured from there.
        time->Update();
        calls = static_cast<DelayedCallManager*>(
            CreateObjectOfClass(DelayedCallManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        SetGlobalManagerAt(kDelayedCallManager, calls);
        // Blits in the test bodies need an open device frame. Tests that render whole camera
        // frames close it first and open it again afterwards.
        GetGfxDevice().BeginFrame();
    }
    void TearDown() override {
        // A test can stop at a fatal assertion between its EndFrame and BeginFrame, so the frame
        // is closed only when one is open.
        if (IsGfxDevice() && GetGfxDevice().IsInsideFrame()) GetGfxDevice().EndFrame();
        // No render texture may remain the active target when the list of objects is destroyed
        // below.
        Morva::RenderTexture::SetActive(nullptr);
        // Pending delayed calls go before the objects they might refer to.
        calls->ClearAll();
        SetGlobalManagerAt(kDelayedCallManager, nullptr);
        DestroySingleObject(calls);
        // Newest first, so that what was built on something goes before it. Looking each one up by
        // ID skips objects that have already been destroyed together with another.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            if (Morva::Object* object = FindObjectFromInstanceID(*it)) DestroyObjectImmediate(object, true);
        GetRenderBufferManager().Cleanup();
        SetGlobalManagerAt(kTimeManager, nullptr);
        DestroySingleObject(time);
        // The clock callback is removed only once the time manager that reads it is gone.
        SetTimeManagerClock(nullptr, nullptr);
        SetGlobalManagerAt(kScriptMapper, nullptr);
        DestroySingleObject(mapper);
        // The clear shader was destroyed with the list above, so the override must not go on
        // pointing at it.
        SetClearShaderOverride(nullptr);
        ios::GetScreenManager().Reset();
        Tintora::StaticCleanup();
        EffectPixelDeviceTest::TearDown();
    }

    // The checks are of the non-fatal kind because the fatal ones of GoogleTest can only be used
    // in functions returning void. A shader that fails is therefore still registered and returned,
    // and the test goes on with its failure recorded.
    Morva::Shader* MakeShader(const std::string& text) {
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        objects.push_back(shader->GetInstanceID());
        EXPECT_TRUE(shader->SetScriptText(text));
        EXPECT_TRUE(shader->IsSupported()) << shader->GetName();
        // Registering the name is what lets code that looks a shader up by name find this one.
        mapper->GetShaders().Add(shader->GetInstanceID(), shader->GetName());
        return shader;
    }
    // The project's effect shader of that name, built on this test's device.
    MorvaEngine::Shader* Effect(const char* name) {
        // The output is captured from here on, so a message raised while the shader is parsed or
        // built is counted below. The search text "rror" fits both "Error" and "error".
        testsupport::GlesCapturedOutput log;
        const std::string text = EffectShaderTextFor(name);
        EXPECT_FALSE(text.empty()) << name;
        Morva::Shader* shader = MakeShader(text);
        EXPECT_EQ(log.Count("rror"), 0u) << log.All();
        return static_cast<MorvaEngine::Shader*>(GetScriptingWrapper(shader));
    }
    // The camera has a transform and default settings only; tests that depend on the view set
    // position, field of view and clear colour themselves.
    Morva::GameObject* MakeCamera() {
        Morva::GameObject* go = Morva::CreateGameObjectWithTransform("Effect Camera");
        objects.push_back(go->GetInstanceID());
        std::string error;
        EXPECT_NE(AddComponentByName(*go, "Camera", &error), nullptr) << error;
        return go;
    }
    // Adds a script component whose managed class is T and returns the managed half, on which the
    // tests set public fields. The cast holds because the instance was made from that same class.
    template <class T>
    T* Script(Morva::GameObject* go) {
        std::string error;
        auto* behaviour = static_cast<Morva::MonoBehaviour*>(
            AddComponentByClassID(*go, Morva::MonoBehaviour::kClassID, managed::ClassOf<T>(), nullptr, &error));
        EXPECT_NE(behaviour, nullptr) << error;
        return static_cast<T*>(behaviour->GetInstance());
    }
    // No depth buffer is asked for, since these targets only receive full-screen draws. The list
    // takes the ID of the native object behind the managed wrapper.
    RenderTexture* Target(int width, int height, int format = 0) {
        auto* texture =
            managed::New<RenderTexture>(width, height, 0, static_cast<MorvaEngine::RenderTextureFormat>(format));
        objects.push_back(GetCachedPtrFromScriptingWrapper(texture)->GetInstanceID());
        return texture;
    }
    // A texture of the image's pixels (bilinear, clamped unless the image repeats).
    MorvaEngine::Texture2D* Upload(const Image& image) {
        auto* texture =
            managed::New<MorvaEngine::Texture2D>(image.width, image.height, MorvaEngine::TextureFormat::RGBA32, false);
        objects.push_back(GetCachedPtrFromScriptingWrapper(texture)->GetInstanceID());
        auto* colors = managed::Array<MorvaEngine::Color>::New(int32_t(image.pixels.size()));
        // Pixels are rounded to 8-bit steps before the upload. The references are worked out from
        // the same rounded picture, so a difference found later comes from the drawing and not
        // from the input.
        const Image exact = effectref::Quantized(image);
        for (size_t i = 0; i < exact.pixels.size(); ++i) {
            const Color& c = exact.pixels[i];
            (*colors)[int32_t(i)] = MorvaEngine::Color{c[0], c[1], c[2], c[3]};
        }
        texture->SetPixels(colors);
        texture->set_wrapMode(image.wrap == effectref::Wrap::Repeat ? MorvaEngine::TextureWrapMode::Repeat
                                                                    : MorvaEngine::TextureWrapMode::Clamp);
        texture->Apply(false, false);
        return texture;
    }
    // A render texture holding the picture (a copy of its upload).
    RenderTexture* Source(const Image& image) {
        // Source and target have the same size, so the blit copies texel for texel. The format is
        // the default one; a test that needs another format makes its target itself.
        RenderTexture* target = Target(image.width, image.height);
        MorvaEngine::Graphics::Blit(Upload(image), target);
        return target;
    }
    // Fetches the GL name behind the render texture and reads its pixels as four bytes each. The
    // pixel at x, y therefore starts at (y * width + x) * 4, the index used throughout the tests.
    std::vector<uint8_t> Read(RenderTexture* texture) {
        Morva::RenderTexture* native = RenderTextureFromScriptingWrapper(texture);
        const intptr_t name = TextureIdMap::QueryNativeTexture(native->GetTextureID());
        return ReadTextureLevel(GLuint(name), native->GetWidth(), native->GetHeight());
    }
    // The camera's after-everything filters, as its chain runs them.
    void Render(Morva::GameObject* camera, RenderTexture* source, RenderTexture* destination) {
        ImageFilters& filters = camera->QueryComponent<Morva::Camera>()->GetImageFilters();
        testsupport::GlesCapturedOutput log;
        // Each filter in the phase gets the same source and destination rather than the output of
        // the one before. Two enabled effects on one camera would overwrite each other, so tests
        // disable the first or take a new camera.
        filters.RunPhase(false, [&](const ImageFilter& filter, size_t, size_t) {
            filter.callback(filter.behaviour, GetCachedPtrFromScriptingWrapper(source),
                            destination != nullptr ? GetCachedPtrFromScriptingWrapper(destination) : nullptr);
        });
        // The GL error flag and the captured output are both checked after each render, so an
        // effect that draws with errors fails even if its picture happens to match.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << log.All();
        EXPECT_EQ(log.Count("rror"), 0u) << log.All();
    }
    // A post effect's start: its resources checked and its materials made.
    static void Step(PostEffectsBase* effect) {
        // Start must leave the effect enabled. The assertion only leaves this helper, not the
        // calling test, which goes on with the failure recorded.
        effect->Start();
        ASSERT_TRUE(effect->get_enabled());
    }
    // A mesh renderer of the shader over a mesh of these positions, normals and triangles.
    void MakeMeshObject(const char* name, Morva::Shader* shader, const Vector3f* positions, const Vector3f* normals,
                        uint32_t count, const uint32_t* triangles, uint32_t indexCount, const Vector3f& position) {
        // The mesh, the material and the game object are each entered in the list of objects,
        // because destroying the game object does not by itself account for the other two.
        Morva::Mesh* mesh =
            CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
        objects.push_back(mesh->GetInstanceID());
        mesh->SetVertices(positions, count);
        mesh->SetNormals(normals, count);
        mesh->SetSubMeshCount(1);
        mesh->SetTriangles(triangles, indexCount, 0);
        // The bounds follow from the vertices, so they are worked out after the vertices are set.
        mesh->RecalculateBounds();
        Morva::Material* material = Morva::Material::CreateMaterialWithShader(shader, 0);
        objects.push_back(material->GetInstanceID());
        Morva::GameObject* go = CreateGameObject(name, "Transform", "MeshFilter", "MeshRenderer", nullptr);
        objects.push_back(go->GetInstanceID());
        go->GetTransform()->SetPosition(position);
        // The components are fetched by class number and cast without a check, so each number has
        // to agree with the type it is cast to. The order of names passed to CreateGameObject
        // plays no part in it.
        static_cast<Morva::MeshFilter*>(go->FindComponentOfExactClass(33))->SetMesh(mesh);
        auto* renderer =
            static_cast<Morva::MeshRenderer*>(static_cast<Morva::Renderer*>(go->FindComponentOfExactClass(23)));
        // The material slot has to exist before slot 0 can be filled.
        renderer->SetMaterialCount(1);
        renderer->SetMaterialRaw(0, material);
    }
#if MORVA_GLES_TEST_LEVEL == 3
    // The default is a single box centred at y = 0.5, half its height, so that its underside rests
    // on the plane.
    void MakeBoxOnPlane(bool darkBox = false, const std::vector<Vector3f>& boxes = {Vector3f(0, 0.5f, 0)});
    Morva::GameObject* MakeTopDownCamera();
#endif
    void Advance(double seconds) {
        // The clock moves first and the manager then reads it, so the frame's delta time comes out
        // as the seconds given here.
        g_EffectPixelClock += seconds;
        time->Update();
    }
    static void ExpectClose(const std::vector<uint8_t>& actual, const Image& expected, const char* what,
                            int tolerance = 2) {
        // The expected picture is rounded to bytes before the comparison, since the device's own
        // result was stored that way. A single byte further off than the tolerance fails the
        // check, and the message reports the largest difference found.
        const effectref::ByteDifference d = effectref::Compare(actual, effectref::ToBytes(expected), tolerance);
        EXPECT_EQ(d.over, 0u) << what << ": largest difference " << d.largest;
    }

    // Owned by the fixture and shared through the global manager slot; MakeShader adds to it.
    ScriptMapper* mapper = nullptr;
    // Only used as the clear override; it is destroyed along with the other listed shaders.
    Morva::Shader* clearShader = nullptr;
    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    // Instance IDs rather than pointers, because an object may already be gone when TearDown
    // reaches it.
    std::vector<int32_t> objects;
};

#if MORVA_GLES_TEST_LEVEL == 3
// A grey plane at y = 0 facing up (20 x 20) with unit boxes standing on it (their centres given; one at the
// origin unless said), grey too or dark.
void EffectPixelTest::MakeBoxOnPlane(bool darkBox, const std::vector<Vector3f>& boxes) {
    // Lighting is off, so the plane has the same colour from all angles: 0.8 x 255 = 204, the
    // value the depth tests expect on open ground.
    Morva::Shader* flat = MakeShader(
        "Shader \"Test/OpaqueGrey\" { SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { Lighting Off "
        "Color (0.8, 0.8, 0.8, 1) } } }");
    // The plane, wound to face up, and a unit box from y = 0 to 1.
    const Vector3f planeCorners[4] = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    // One upward normal for each corner.
    const Vector3f up[4] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    // For corners 0, 2, 1 the cross product of the edges (20, 0, 20) and (20, 0, 0) is (0, 400,
    // 0), which points up. Swapping two indices would turn the plane's face away from a camera
    // above it.
    const uint32_t planeTriangles[6] = {0, 2, 1, 0, 3, 2};
    MakeMeshObject("Plane", flat, planeCorners, up, 4, planeTriangles, 6, Vector3f(0, 0, 0));
    std::vector<Vector3f> boxPositions, boxNormals;
    std::vector<uint32_t> boxTriangles;
    const Vector3f axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Builds six faces of four vertices each, 24 in all. Corners are not shared between faces,
    // because each face needs its own normal.
    for (int a = 0; a < 3; ++a)
        for (float sign : {1.0f, -1.0f}) {
            // t and b span the face. Only b takes the sign, so t x b equals n on the positive and
            // the negative side alike, and one index pattern winds all six faces outwards.
            const Vector3f n = axes[a] * sign, t = axes[(a + 1) % 3], b = axes[(a + 2) % 3] * sign;
            // The index of this face's first vertex: 0 for the first face, 4 for the second, up to
            // 20.
            const uint32_t base = uint32_t(boxPositions.size());
            static constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : kCorners) {
                // Halving gives coordinates of -0.5 or 0.5 about the box's own centre. For the +x
                // face the first corner is (1, -1, -1) * 0.5 = (0.5, -0.5, -0.5); the object's
                // position then moves the box to its place.
                boxPositions.push_back((n + t * c[0] + b * c[1]) * 0.5f);
                boxNormals.push_back(n);
            }
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) boxTriangles.push_back(base + i);
        }
    // The dark box shows 0.1 x 255, about 26, against the plane's 204. That gap lets a test
    // recognise blurred pixels by their in-between values; otherwise the box shares the plane's
    // shader.
    Morva::Shader* boxShader =
        darkBox ? MakeShader(
                      "Shader \"Test/OpaqueDark\" { SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { "
                      "Lighting Off Color (0.1, 0.1, 0.1, 1) } } }")
                : flat;
    // The same vertex data serves all boxes, but each one gets a mesh, material and game object of
    // its own.
    for (const Vector3f& at : boxes)
        MakeMeshObject("Box", boxShader, boxPositions.data(), boxNormals.data(), uint32_t(boxPositions.size()),
                       boxTriangles.data(), uint32_t(boxTriangles.size()), at);
}

// A camera 5 units above the plane looking straight down (60 degrees, far plane 20), clearing to black.
Morva::GameObject* EffectPixelTest::MakeTopDownCamera() {
    // The quarter turn about x points the camera's forward axis along -y. World x then runs across
    // the picture and world z runs up it, which the tests use when they pick rows and columns.
    Morva::GameObject* cam = MakeCamera();
    cam->GetTransform()->SetPositionAndRotation(Vector3f(0, 5, 0),
                                                AxisAngleToQuaternion(Vector3f(1, 0, 0), 3.14159265f / 2.0f));
    Morva::Camera& camera = *cam->QueryComponent<Morva::Camera>();
    camera.SetClearFlags(Morva::Camera::kSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    // At the plane, 5 units away, the view is 2 x 5 x tan 30 = 5.77 units high, so a 64 pixel
    // picture has about 11 pixels to a unit.
    camera.SetFieldOfView(60);
    camera.SetFar(20.0f);
    return cam;
}
#endif

// --- Test pictures ----------------------------------------------------------------------------------

// Smooth colour ramps across x and y with a varying alpha.
[[maybe_unused]] Image Ramps(int w, int h) {
    // Width and height must both be at least 2, since the ramps divide by one less. Texel (0, 0)
    // is (0, 0, 0, 0.5) and the opposite corner (1, 1, 1, 1); red, green and blue rise in
    // different directions, so swapped axes or channels show up.
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.At(x, y) = {float(x) / float(w - 1), float(y) / float(h - 1), float(x + y) / float(w + h - 2),
                              0.5f + 0.5f * float(x) / float(w - 1)};
    return image;
}

// Cells of `cell` texels, black and white, the colours slightly tinted so channels differ.
[[maybe_unused]] Image Checkerboard(int w, int h, int cell) {
    // The parity of the cell column plus the cell row picks the colour. With cells of 8, texel (7,
    // 7) is in cell (0, 0) and light, while (8, 0) is in cell (1, 0) and dark.
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.At(x, y) =
                ((x / cell + y / cell) % 2 == 0) ? Color{0.9f, 0.95f, 1.0f, 1.0f} : Color{0.1f, 0.05f, 0.0f, 1.0f};
    return image;
}

// A white square on black.
[[maybe_unused]] Image WhiteSquare(int w, int h, int x0, int y0, int size) {
    // The square covers x0 to x0 + size - 1 in both directions and is not clipped, so it has to
    // fit within the picture.
    Image image(w, h, {0, 0, 0, 1});
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x) image.At(x, y) = {1, 1, 1, 1};
    return image;
}

// A 256 x 1 ramp of three different curves.
[[maybe_unused]] Image CurveRamp() {
    // Red is squared, green is the square root and blue is inverted. At entry 128 that gives about
    // 0.25, 0.71 and 0.50, so reading the wrong channel cannot go unnoticed.
    Image ramp(256, 1);
    for (int i = 0; i < 256; ++i) {
        const float t = float(i) / 255.0f;
        ramp.At(i, 0) = {t * t, std::sqrt(t), 1.0f - t, 1.0f};
    }
    return ramp;
}

// --- The shader set ---------------------------------------------------------------------------------

// Every pass of every effect shader compiles, links and draws on the device (programs are built when first
// drawn, so each pass draws once). The volume lookup needs 3D textures, which the ES 2 device lacks.
TEST_F(EffectPixelTest, EveryPassOfEveryEffectShaderDrawsOnTheDevice) {
    // The picture's content hardly matters here: this test checks that each pass draws without an
    // error, not what it draws. Eight texels a side keep the many draws small.
    RenderTexture* source = Source(Checkerboard(8, 8, 2));
    RenderTexture* target = Target(8, 8);
    for (const EffectShaderText& text : MakeEffectShaderTexts()) {
        if (MORVA_GLES_TEST_LEVEL == 2 && text.name == "Hidden/PostEffects/ColorCorrection3DLut") continue;
        // A new capture for each shader, so that a message is reported under the name of the
        // shader that caused it.
        testsupport::GlesCapturedOutput log;
        Morva::Shader* shader = MakeShader(text.text);
        auto* material =
            managed::New<MorvaEngine::Material>(static_cast<MorvaEngine::Shader*>(GetScriptingWrapper(shader)));
        objects.push_back(GetCachedPtrFromScriptingWrapper(material)->GetInstanceID());
        const int32_t passes = material->get_passCount();
        // A shader without passes would skip the loop below and seem to succeed.
        EXPECT_GT(passes, 0) << text.name;
        for (int32_t pass = 0; pass < passes; ++pass) {
            // The pass number is given explicitly, so each pass is drawn by itself, including
            // those an effect would reach only in certain modes.
            MorvaEngine::Graphics::Blit(source, target, material, pass);
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << text.name << " pass " << pass;
        }
        EXPECT_EQ(log.Count("rror"), 0u) << text.name << ": " << log.All();
    }
}

// --- Single-pass effects ----------------------------------------------------------------------------

TEST_F(EffectPixelTest, GreyscaleLooksTheLuminanceUpInItsRamp) {
    Morva::GameObject* cam = MakeCamera();
    auto* grey = Script<GrayscaleEffect>(cam);
    grey->shader = Effect("Hidden/ImageEffects/Grayscale");
    const Image ramp = CurveRamp();
    grey->textureRamp = Upload(ramp);
    // The offset goes to the effect and to the reference alike. A value other than zero makes sure
    // that the shift is really applied to the lookup.
    grey->rampOffset = 0.05f;
    const Image picture = Ramps(64, 48);
    RenderTexture* source = Source(picture);
    RenderTexture* dest = Target(64, 48);
    Render(cam, source, dest);
    // Picture and ramp are both rounded as their uploads were. The reference is then evaluated
    // once for each pixel of a 64 x 48 picture, the same size as the target.
    const Image q = effectref::Quantized(picture), r = effectref::Quantized(ramp);
    ExpectClose(Read(dest),
                effectref::Draw(64, 48, [&](float u, float v) { return effectref::Grayscale(q, r, 0.05f, u, v); }),
                "greyscale");
}

#if MORVA_GLES_TEST_LEVEL == 3
// Draws two effects in turn from one camera, one source and one destination; the second comparison
// reads the destination after sepia has drawn over it.
TEST_F(EffectPixelTest, RampCorrectionAndSepiaMatchTheirReferences) {
    Morva::GameObject* cam = MakeCamera();
    auto* correction = Script<ColorCorrectionEffect>(cam);
    correction->shader = Effect("Hidden/ImageEffects/ColorCorrectionRamp");
    const Image ramp = CurveRamp();
    correction->textureRamp = Upload(ramp);
    const Image picture = Ramps(64, 48);
    RenderTexture* source = Source(picture);
    RenderTexture* dest = Target(64, 48);
    Render(cam, source, dest);
    const Image q = effectref::Quantized(picture), r = effectref::Quantized(ramp);
    ExpectClose(Read(dest),
                effectref::Draw(64, 48, [&](float u, float v) { return effectref::ColorCorrectionRamp(q, r, u, v); }),
                "ramp correction");

    // The ramp correction has to be off before sepia runs, because Render gives each enabled
    // filter the same source and destination.
    correction->set_enabled(false);
    auto* sepia = Script<SepiaToneEffect>(cam);
    sepia->shader = Effect("Hidden/ImageEffects/Sepiatone");
    Render(cam, source, dest);
    ExpectClose(Read(dest), effectref::Draw(64, 48, [&](float u, float v) { return effectref::Sepia(q, u, v); }),
                "sepia");
}

TEST_F(EffectPixelTest, TwirlAndVortexTurnACheckerboardAboutTheirCentre) {
    const Image board = Checkerboard(64, 64, 8);
    const Image q = effectref::Quantized(board);
    // Each round makes its own camera, so the twirl of the first round is not part of the chain
    // when the vortex runs.
    for (bool vortex : {false, true}) {
        Morva::GameObject* cam = MakeCamera();
        RenderTexture* source = Source(board);
        RenderTexture* dest = Target(64, 64);
        // Centre x and y, then radius x and y. The centre is off the middle and the two radii
        // differ, so a mix-up of axes or an effect that ignores either setting gives a different
        // picture.
        const float cr[4] = {0.45f, 0.55f, 0.35f, 0.3f};
        const float degrees = vortex ? 120.0f : 70.0f;
        if (vortex) {
            auto* effect = Script<VortexEffect>(cam);
            effect->shader = Effect("Hidden/ImageEffects/Vortex");
            effect->center = MorvaEngine::Vector2{cr[0], cr[1]};
            effect->radius = MorvaEngine::Vector2{cr[2], cr[3]};
            effect->angle = degrees;
        } else {
            auto* effect = Script<TwirlEffect>(cam);
            effect->shader = Effect("Hidden/ImageEffects/Twirl");
            effect->center = MorvaEngine::Vector2{cr[0], cr[1]};
            effect->radius = MorvaEngine::Vector2{cr[2], cr[3]};
            effect->angle = degrees;
        }
        Render(cam, source, dest);
        // The effects take degrees and the references radians: 70 degrees becomes about 1.22 and
        // 120 degrees about 2.09.
        const float angle = degrees * 0.017453292f;
        const Image expected = effectref::Draw(64, 64, [&](float u, float v) {
            return vortex ? effectref::Vortex(q, cr, angle, u, v) : effectref::Twirl(q, cr, angle, u, v);
        });
        ExpectClose(Read(dest), expected, vortex ? "vortex" : "twirl");
        // Far from the centre the board is untouched.
        const std::vector<uint8_t> out = Read(dest);
        // Pixel (0, 0) is about 0.44 / 0.35 = 1.26 radii from the centre in x alone, so it lies
        // outside the turned ellipse and must keep its colour.
        EXPECT_EQ(out[0], effectref::ToBytes(q)[0]);
    }
}
#endif

// --- Blur and glow ----------------------------------------------------------------------------------

TEST_F(EffectPixelTest, BlurOfAWhiteSquareMatchesItsFourTapCones) {
    // The target is 32 x 32, a quarter of the 128 x 128 source along each side, and the reference
    // works at that size from its first step on. Comparing at this size leaves no enlargement to
    // account for.
    Morva::GameObject* cam = MakeCamera();
    auto* blur = Script<BlurEffect>(cam);
    blur->blurShader = Effect("Hidden/ImageEffects/BlurConeTap");
    blur->iterations = 2;
    blur->blurSpread = 0.6f;
    // The square covers 48 to 79 across and 40 to 71 down the rows, which becomes columns 12 to 19
    // and rows 10 to 17 in the small picture.
    const Image picture = WhiteSquare(128, 128, 48, 40, 32);
    RenderTexture* source = Source(picture);
    RenderTexture* dest = Target(32, 32);
    Render(cam, source, dest);
    // Each step of the effect as the device stores it.
    const float down[8] = {-1, -1, -1, 1, 1, 1, 1, -1};
    const Color quarter{1, 1, 1, 0.25f};
    // Each step is rounded to bytes before the next one reads it, since the device keeps its steps
    // in 8-bit textures. Rounding only at the end would let small differences build up.
    Image step = effectref::Quantized(effectref::Draw(32, 32, [&](float u, float v) {
        return effectref::FourTap(effectref::Quantized(picture), down, quarter, u, v);
    }));
    for (int i = 0; i < 2; ++i) {
        // The taps move outwards with each round: 0.5 texels in the first, 0.5 + 0.6 = 1.1 in the
        // second.
        const float o = 0.5f + float(i) * 0.6f;
        const float cone[8] = {-o, -o, -o, o, o, o, o, -o};
        // The new picture is drawn completely from the old step before the assignment replaces it,
        // so the lambda never reads a half-written image.
        step = effectref::Quantized(
            effectref::Draw(32, 32, [&](float u, float v) { return effectref::FourTap(step, cone, quarter, u, v); }));
    }
    ExpectClose(Read(dest), step, "blur");
    // Blurred: the square's edge is soft and its middle still white.
    const std::vector<uint8_t> out = Read(dest);
    // Column 16, row 14 is in the middle of the reduced square and stays close to white.
    EXPECT_GT(out[size_t((14 * 32 + 16) * 4)], 250);
    // Column 12, row 10 is the square's corner texel. It mixes white with the black around it, so
    // its value has to lie well between the two.
    EXPECT_GT(out[size_t((10 * 32 + 12) * 4)], 20);
    EXPECT_LT(out[size_t((10 * 32 + 12) * 4)], 235);
}

#if MORVA_GLES_TEST_LEVEL == 3
TEST_F(EffectPixelTest, GlowAddsTheBlurredTintedSquareOverTheFrame) {
    Morva::GameObject* cam = MakeCamera();
    auto* glow = Script<GlowEffect>(cam);
    glow->compositeShader = Effect("Hidden/ImageEffects/GlowCompose");
    glow->blurShader = Effect("Hidden/ImageEffects/GlowConeTap");
    glow->downsampleShader = Effect("Hidden/ImageEffects/GlowDownsample");
    // The three colour parts of the tint differ, so that a swapped channel changes the result.
    glow->glowTint = MorvaEngine::Color{1.0f, 0.5f, 0.25f, 1.0f};
    glow->glowIntensity = 1.0f;
    glow->blurIterations = 2;
    // Unlike the plain blur test, this one runs Start by hand and stops if the effect has turned
    // itself off.
    glow->Start();
    ASSERT_TRUE(glow->get_enabled());
    // The square covers 48 to 79 both ways. Column 44 in row 64, checked at the end, is four
    // pixels outside its left edge and can only be lit by the glow.
    const Image picture = WhiteSquare(128, 128, 48, 48, 32);
    RenderTexture* source = Source(picture);
    RenderTexture* dest = Target(128, 128);
    Render(cam, source, dest);
    const Image q = effectref::Quantized(picture);
    const Color tint{1.0f, 0.5f, 0.25f, 0.25f};
    // The glow starts from a tinted picture a quarter as large along each side, 128 / 4 = 32,
    // rounded as it is stored.
    Image glowImage = effectref::Quantized(
        effectref::Draw(32, 32, [&](float u, float v) { return effectref::GlowDownsample(q, tint, u, v); }));
    const Color gain{1, 1, 1, 0.25f};
    for (int i = 0; i < 2; ++i) {
        // Offsets of 0.5 and then 1.2 texels. The test does not set the spread, so the 0.7 has to
        // agree with the value the effect starts with.
        const float o = 0.5f + float(i) * 0.7f;
        const float cone[8] = {o, o, -o, o, o, -o, -o, -o};
        glowImage = effectref::Quantized(
            effectref::Draw(32, 32, [&](float u, float v) { return effectref::FourTap(glowImage, cone, gain, u, v); }));
    }
    const Image expected = effectref::Draw(128, 128, [&](float u, float v) {
        // The last step adds the small blurred picture, stretched to the full frame, to the
        // untouched source at the same position.
        return effectref::GlowCompose(glowImage, Color{1, 1, 1, 1}, q.Sample(u, v), u, v);
    });
    ExpectClose(Read(dest), expected, "glow");
    // The glow reaches past the square.
    EXPECT_GT(Read(dest)[size_t((64 * 128 + 44) * 4)], 10);
}
#endif

#if MORVA_GLES_TEST_LEVEL == 3
// The game's fast glow with a red glow colour over a white square on blue: by default the frame stays and
// the red glow spreads past the square; in Blur mode only the glow reaches the (black) destination.
TEST_F(EffectPixelTest, FastGlowAddsItsGlowOverTheFrameOrAloneInBlurMode) {
    Image picture(128, 128, {0, 0, 1, 1});
    for (int y = 48; y < 80; ++y)
        for (int x = 48; x < 80; ++x) picture.At(x, y) = {1, 1, 1, 1};
    RenderTexture* source = Source(picture);
    struct Px {
        int r, g, b;
    };
    // Picks the red, green and blue bytes of one pixel from a picture 128 wide; alpha is left out.
    const auto at = [](const std::vector<uint8_t>& p, int x, int y) {
        const size_t i = size_t((y * 128 + x) * 4);
        return Px{p[i], p[i + 1], p[i + 2]};
    };
    // Both modes share the checks on the glow itself and differ in what they expect of the frame
    // behind it.
    for (FastGlow::Mode mode : {FastGlow::Mode::Default, FastGlow::Mode::Blur}) {
        SCOPED_TRACE(mode == FastGlow::Mode::Blur ? "Blur" : "Default");
        Morva::GameObject* cam = MakeCamera();
        auto* glow = Script<FastGlow>(cam);
        glow->material = managed::New<MorvaEngine::Material>(Effect("Custom/FastGlow"));
        glow->blurColor = MorvaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f};
        glow->glowPower = 1.0f;  // the glow drawn at full strength; the default 0.1 is checked below
        glow->renderMode = mode;
        // The destination starts as opaque black instead of a new target, so that its earlier
        // content is known when the checks look for the absence of the frame.
        RenderTexture* dest = Source(Image(128, 128, {0, 0, 0, 1}));
        Render(cam, source, dest);
        const std::vector<uint8_t> out = Read(dest);
        // A point far from the square, one in its middle and one four pixels to the left of its
        // edge at column 48.
        const Px corner = at(out, 2, 2), centre = at(out, 64, 64), beside = at(out, 44, 64);
        EXPECT_LT(corner.r, 5);   // no glow far from the square
        EXPECT_GT(beside.r, 10);  // the glow reaches past the square's edge
        EXPECT_LT(beside.g, 5);   // in the glow's colour only
        if (mode == FastGlow::Mode::Default) {
            // The background is pure blue, so blue shows whether the frame was kept, while red
            // away from the square can only come from the glow.
            EXPECT_GT(corner.b, 250);  // the frame itself
            EXPECT_GT(centre.r, 250);
            EXPECT_GT(centre.g, 250);
            EXPECT_GT(beside.b, 250);
        } else {
            EXPECT_LT(corner.b, 5);  // nothing of the frame
            EXPECT_GT(centre.r, 200);
            // White in the source would carry green and blue; their absence in the middle shows
            // that only the tinted glow was written.
            EXPECT_LT(centre.g, 5);
            EXPECT_LT(centre.b, 5);
        }
    }
    // At the default power the glow is a tenth as strong.
    Morva::GameObject* cam = MakeCamera();
    auto* glow = Script<FastGlow>(cam);
    glow->material = managed::New<MorvaEngine::Material>(Effect("Custom/FastGlow"));
    glow->blurColor = MorvaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f};
    // Blur mode leaves the frame out, so the red in the middle measures the strength of the glow
    // alone. The power is not set here, so the component's own value is the one under test.
    glow->renderMode = FastGlow::Mode::Blur;
    RenderTexture* dest = Source(Image(128, 128, {0, 0, 0, 1}));
    Render(cam, source, dest);
    const Px centre = at(Read(dest), 64, 64);
    // A tenth of full strength is about 0.1 x 255 = 25, and the limits of 15 and 40 leave room for
    // the blur around it.
    EXPECT_GT(centre.r, 15);
    EXPECT_LT(centre.r, 40);
}
#endif

// --- Bloom (both processes) ------------------------------------------------------------------------

// Grey with a bright square: the cheap path halves twice by copies, thresholds, blurs both ways and adds
// the result over the frame.
TEST_F(EffectPixelTest, BloomsBrightPassAndBlurAddTheBrightPartsBackBlurred) {
    // Four shaders are assigned although the cheap path leaves some of their passes unused. The
    // settings below fix one blur round, so the reference can follow the path step by step.
    Morva::GameObject* cam = MakeCamera();
    auto* bloom = Script<Bloom>(cam);
    bloom->screenBlendShader = Effect("Hidden/PostEffects/BlendForBloom");
    bloom->lensFlareShader = Effect("Hidden/PostEffects/LensFlareCreate");
    bloom->blurAndFlaresShader = Effect("Hidden/PostEffects/BlurAndFlares");
    bloom->brightPassFilterShader = Effect("Hidden/PostEffects/BrightPassFilter2");
    bloom->quality = Bloom::BloomQuality::Cheap;
    bloom->bloomBlurIterations = 1;
    // The spread reaches the reference as 40 / 512 = 0.078 of the picture's width, which is 1.25
    // texels at a width of 16.
    bloom->sepBlurSpread = 40.0f;
    bloom->bloomIntensity = 1.0f;
    bloom->Start();
    ASSERT_TRUE(bloom->get_enabled());
    // The grey of 0.3 is under the threshold of 0.5 and adds nothing to the bloom; the square,
    // covering 24 to 39 both ways, is above it in all three channels.
    Image picture(64, 64, {0.3f, 0.3f, 0.3f, 1.0f});
    for (int y = 24; y < 40; ++y)
        for (int x = 24; x < 40; ++x) picture.At(x, y) = {1.0f, 0.9f, 0.8f, 1.0f};
    RenderTexture* source = Source(picture);
    RenderTexture* dest = Target(64, 64);
    Render(cam, source, dest);

    using effectref::Draw;
    using effectref::Quantized;
    const Image q = Quantized(picture);
    // The sizes go 64, 32, 16. Each halving reads between four texels and is rounded on its own,
    // so a single step from 64 to 16 would not give the same picture.
    const Image half = Quantized(Draw(32, 32, [&](float u, float v) { return q.Sample(u, v); }));
    const Image quarter = Quantized(Draw(16, 16, [&](float u, float v) { return half.Sample(u, v); }));
    // The test does not set a threshold on the effect, so these values have to agree with the one
    // it starts with.
    const float threshold[3] = {0.5f, 0.5f, 0.5f};
    const Image bright =
        Quantized(Draw(16, 16, [&](float u, float v) { return effectref::BrightPass(quarter, threshold, u, v); }));
    const float step = 40.0f / 512.0f;
    // The vertical blur comes first and the horizontal one reads its rounded result. Swapping them
    // could change the last bits through the rounding.
    const Image vertical =
        Quantized(Draw(16, 16, [&](float u, float v) { return effectref::FiveTapBlur(bright, 0.0f, step, u, v); }));
    const Image blurred =
        Quantized(Draw(16, 16, [&](float u, float v) { return effectref::FiveTapBlur(vertical, step, 0.0f, u, v); }));
    ExpectClose(Read(dest), Draw(64, 64, [&](float u, float v) { return effectref::BloomAdd(blurred, q, 1.0f, u, v); }),
                "bloom");
    // The grey around the square is brighter than the frame's, the far corner unchanged.
    const std::vector<uint8_t> out = Read(dest);
    // Column 20 in row 32 is four pixels to the left of the square. The plain grey there is 0.3 x
    // 255, about 77, so a value above 80 has to come from the bloom.
    EXPECT_GT(out[size_t((32 * 64 + 20) * 4)], 80);
    // The corner is out of the blur's reach and still shows the plain grey.
    EXPECT_NEAR(out[0], 77, 1);
}

#if MORVA_GLES_TEST_LEVEL == 3
// --- Frame history ----------------------------------------------------------------------------------

TEST_F(EffectPixelTest, MotionBlurLeavesFadingTrailsOverThreeFrames) {
    Morva::GameObject* cam = MakeCamera();
    auto* blur = Script<MotionBlur>(cam);
    blur->shader = Effect("Hidden/ImageEffects/MotionBlur");
    // An amount of 0.6 means that 0.6 of the old picture stays, so the reference blends the new
    // one in with 1 - 0.6 = 0.4.
    blur->blurAmount = 0.6f;
    RenderTexture* dest = Target(64, 32);
    // Stays empty until the first frame has filled it; only later frames read from it.
    Image history;
    for (int frame = 0; frame < 3; ++frame) {
        // The square moves 16 pixels with each frame: columns 8 to 19, then 24 to 35, then 40 to
        // 51. The positions do not overlap, so each trail can be measured separately.
        const Image picture = effectref::Quantized(WhiteSquare(64, 32, 8 + 16 * frame, 8, 12));
        Render(cam, Source(picture), dest);
        // The first frame has nothing to blend with and is taken over unchanged. Later ones blend
        // with the rounded result of the frame before, as the effect keeps it in a texture.
        history = frame == 0 ? picture : effectref::Quantized(effectref::Draw(64, 32, [&](float u, float v) {
            // u is the centre of a pixel, so u * 64 is x + 0.5 and truncation gives x back. The
            // history is read texel by texel without filtering.
            const int x = int(u * 64.0f), y = int(v * 32.0f);
            return effectref::MotionBlurAccumulate(picture, history.At(x, y), 0.4f, u, v);
        }));
    }
    ExpectClose(Read(dest), history, "motion blur");
    // The first square fades to 0.6 x 0.6 of white, the second to 0.6 x 0.4, the newest shows at 0.4.
    const std::vector<uint8_t> out = Read(dest);
    // Row 12 crosses all three squares; columns 12, 28 and 44 lie in the first, second and third.
    // The expected bytes are 0.36, 0.24 and 0.4 times 255.
    EXPECT_NEAR(out[size_t((12 * 64 + 12) * 4)], 92, 2);
    EXPECT_NEAR(out[size_t((12 * 64 + 28) * 4)], 61, 2);
    EXPECT_NEAR(out[size_t((12 * 64 + 44) * 4)], 102, 2);
}

// A grey ramp from 0.05 to 0.95: the measured range starts from black in the first slot and moves
// halfway towards the measurement each frame (rate 0.5 at 30 frames a second); the frame is stretched by it.
TEST_F(EffectPixelTest, ContrastStretchAdaptsTheRangeOverFrames) {
    Morva::GameObject* cam = MakeCamera();
    auto* contrast = Script<ContrastStretchEffect>(cam);
    contrast->shaderLum = Effect("Hidden/ImageEffects/ContrastStretchLuminance");
    contrast->shaderReduce = Effect("Hidden/ImageEffects/ContrastStretchReduction");
    contrast->shaderAdapt = Effect("Hidden/ImageEffects/ContrastStretchAdaptation");
    contrast->shaderApply = Effect("Hidden/ImageEffects/ContrastStretchApply");
    contrast->adaptationSpeed = 0.5f;
    contrast->limitMinimum = 0.2f;
    contrast->limitMaximum = 0.6f;
    contrast->Start();
    ASSERT_TRUE(contrast->get_enabled());
    // The picture changes only across x, so its darkest grey is in column 0 and its brightest in
    // column 63, which gives the measured range directly.
    Image picture(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float g = 0.05f + 0.9f * float(x) / 63.0f;
            picture.At(x, y) = {g, g, g, 1.0f};
        }
    const Image q = effectref::Quantized(picture);
    RenderTexture* source = Source(picture);
    RenderTexture* dest = Target(64, 64);
    Color range{0, 0, 0, 1};  // the first slot starts black
    // The two ends of the ramp go into the first two channels and are rounded as a one-texel
    // picture. This replaces the chain of reductions the effect runs to find them.
    const Color measured = effectref::Quantized(Image(1, 1, {q.At(0, 0)[0], q.At(63, 0)[0], 0, 1})).At(0, 0);
    std::vector<uint8_t> first;
    for (int frame = 0; frame < 4; ++frame) {
        // Without this step the delta time would be zero and the rate would fall to its lower
        // limit of 0.01.
        Advance(1.0 / 30.0);
        const float dt = MorvaEngine::Time::get_deltaTime();
        // With a speed of 0.5 and a frame of 1/30 second this is 1 - 0.5 to the power of 1 = 0.5.
        // The delta time is read back from the engine, so both sides use the same float.
        const float rate = std::min(1.0f, std::max(0.01f, 1.0f - std::pow(1.0f - 0.5f, 30.0f * dt)));
        Render(cam, source, dest);
        const float params[4] = {rate, 0.2f, 0.6f, 0.0f};
        // The adapted range is rounded after every frame because it is kept in a texture between
        // frames. Carrying it on at full precision would drift away from the device.
        range = effectref::Quantized(Image(1, 1, effectref::ContrastAdaptation(range, measured, params))).At(0, 0);
        // Kept so that the final check can show the picture really changed while the range
        // adapted.
        if (frame == 0) first = Read(dest);
    }
    ExpectClose(Read(dest),
                effectref::Draw(64, 64, [&](float u, float v) { return effectref::ContrastApply(q, range, u, v); }),
                "contrast stretch");
    // The stretch grows as the range adapts: the darkest grey gets darker than on the first frame.
    EXPECT_LT(Read(dest)[0], first[0]);
}

// --- Noise ------------------------------------------------------------------------------------------

TEST_F(EffectPixelTest, NoiseAddsGrainAndScratchesAtTheSeededOffsets) {
    Morva::GameObject* cam = MakeCamera();
    auto* noise = Script<NoiseEffect>(cam);
    noise->shaderRGB = Effect("Hidden/ImageEffects/NoiseAndScratchesRGB");
    noise->shaderYUV = Effect("Hidden/ImageEffects/NoiseAndScratchesYUV");
    noise->grainSize = 1.0f;
    // Equal lower and upper limits take the chance out of the strengths, which leaves only the
    // offsets random.
    noise->grainIntensityMin = noise->grainIntensityMax = 0.3f;
    noise->scratchIntensityMin = noise->scratchIntensityMax = 0.2f;
    Image grain(16, 16), scratch(32, 8);
    // The grain and scratch pictures are laid over the frame several times, so they have to repeat
    // in the upload as well as in the reference.
    grain.wrap = scratch.wrap = effectref::Wrap::Repeat;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The products modulo 16 give an irregular pattern of 16 greys that is the same on
            // each run. For x = 1, y = 1 it is 20 % 16 = 4, hence 4 / 15.
            const float g = float((x * 7 + y * 13) % 16) / 15.0f;
            grain.At(x, y) = {g, g, g, 1};
        }
    // One white column in every nine on middle grey.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x) scratch.At(x, y) = x % 9 == 0 ? Color{1, 1, 1, 1} : Color{0.5f, 0.5f, 0.5f, 1};
    noise->grainTexture = Upload(grain);
    noise->scratchTexture = Upload(scratch);
    noise->Start();
    ASSERT_TRUE(noise->get_enabled());
    const Image picture = Ramps(64, 64);
    RenderTexture* dest = Target(64, 64);
    RenderTexture* source = Source(picture);
    // The seed is set directly before the render, so that no other use of the generator comes in
    // between.
    MorvaEngine::SetRandomState(MorvaEngine::MakeRandomState(77));
    Render(cam, source, dest);
    // The same seed starts the same sequence again, from which the test takes the numbers the
    // effect has just used.
    MorvaEngine::SetRandomState(MorvaEngine::MakeRandomState(77));
    // The values have to be drawn in the effect's own order: one that is discarded here, two for
    // the scratch position, then two each for the grain and scratch offsets. A draw added to or
    // taken from the effect shifts all that follow.
    MorvaEngine::RandomValue();  // how long the scratches stay
    // Declarators in one declaration are evaluated from left to right, so sx takes the earlier
    // number. Two calls written as arguments of one function would have no such order.
    const float sx = MorvaEngine::RandomValue(), sy = MorvaEngine::RandomValue();
    const float r1 = MorvaEngine::RandomValue(), r2 = MorvaEngine::RandomValue();
    const float r3 = MorvaEngine::RandomValue(), r4 = MorvaEngine::RandomValue();
    // Offset x and y, then how often the texture repeats: 64 / 16 = 4 times in both directions.
    const float g[4] = {r1, r2, 64.0f / 16.0f, 64.0f / 16.0f};
    // The scratch position is moved by at most 0.01 of the texture; the 32 x 8 picture repeats
    // twice across and eight times up the frame.
    const float sc[4] = {sx + r3 * 0.01f, sy + r4 * 0.01f, 64.0f / 32.0f, 64.0f / 8.0f};
    const float intensity[2] = {0.3f, 0.2f};
    const Image q = effectref::Quantized(picture), qg = effectref::Quantized(grain), qs = effectref::Quantized(scratch);
    ExpectClose(Read(dest),
                effectref::Draw(
                    64, 64, [&](float u, float v) { return effectref::NoiseRGB(q, qg, qs, g, sc, intensity, u, v); }),
                "noise");
}

// --- Tilt shift -------------------------------------------------------------------------------------

TEST_F(EffectPixelTest, TiltShiftKeepsItsBandSharpAndBlursTowardsTheEdges) {
    Morva::GameObject* cam = MakeCamera();
    auto* tilt = Script<TiltShiftHdr>(cam);
    tilt->tiltShiftShader = Effect("Hidden/PostEffects/TiltShiftHdrLensBlur");
    tilt->maxBlurSize = 3.0f;
    Step(tilt);
    const Image board = Checkerboard(64, 64, 4);
    RenderTexture* dest = Target(64, 64);
    Render(cam, Source(board), dest);
    const Image q = effectref::Quantized(board);
    // The 3.0 is the blur size set above. The other arguments match settings the test leaves as
    // the effect has them.
    ExpectClose(
        Read(dest),
        effectref::Draw(64, 64, [&](float u, float v) { return effectref::TiltShift(q, false, 8, 3.0f, 1.0f, u, v); }),
        "tilt shift");
    // The source as bytes, for a direct comparison of single rows with the output.
    const std::vector<uint8_t> out = Read(dest), board8 = effectref::ToBytes(q);
    // The middle row keeps the board as it is; the top row is blurred across the cells' edges.
    int middleChanged = 0, topBlurred = 0;
    // Only red is compared. The bytes are promoted to int before the subtraction, so a negative
    // difference is kept and abs sees its true size.
    for (int x = 0; x < 64; ++x) {
        middleChanged += std::abs(out[size_t((32 * 64 + x) * 4)] - board8[size_t((32 * 64 + x) * 4)]) > 2 ? 1 : 0;
        // Light and dark cells differ by about 204 in red, so a change above 40 is clear blurring
        // and not rounding. Cells four texels wide give 15 inner edges in the row, and 16 changed
        // pixels are asked for.
        topBlurred += std::abs(out[size_t((63 * 64 + x) * 4)] - board8[size_t((63 * 64 + x) * 4)]) > 40 ? 1 : 0;
    }
    EXPECT_EQ(middleChanged, 0);
    EXPECT_GE(topBlurred, 16);
}

// --- Ambient occlusion ------------------------------------------------------------------------------

// A unit box standing on a plane, seen from straight above through the camera's chain: the plane next to
// the box (in the crease) darkens, the open plane and the box's top stay as they were.
TEST_F(EffectPixelTest, SSAODarkensTheCreaseWhereABoxStandsOnAPlane) {
    // Rendering a whole camera frame goes beyond the single blits of the other tests and uses the
    // light manager, which SetUp does not create.
    if (GetLightManagerPtr() == nullptr) CreateLightManager();
    {
        testsupport::GlesCapturedOutput log;
        // Registered by name, ready for the depth and normals texture that the effect needs from
        // the camera.
        MakeShader(testsupport::BuiltinShaderSource("Camera-DepthNormalTexture.shader"));
    }
    MakeBoxOnPlane();
    Morva::GameObject* cam = MakeTopDownCamera();
    Morva::Camera& camera = *cam->QueryComponent<Morva::Camera>();
    auto* ssao = Script<SSAOEffect>(cam);
    ssao->m_SSAOShader = Effect("Hidden/ImageEffects/SSAO");
    Image random(4, 4);
    random.wrap = effectref::Wrap::Repeat;
    // Sixteen directions for a repeating 4 x 4 tile. Stepping the angle by 2.39996 radians spreads
    // them around the circle; x and y stay between 0.05 and 0.95, and z takes five levels from 0
    // to 1.
    for (int i = 0; i < 16; ++i) {
        const float a = float(i) * 2.39996f, z = float(i % 5) / 4.0f;
        random.pixels[size_t(i)] = {0.5f + 0.45f * std::cos(a), 0.5f + 0.45f * std::sin(a), z, 1.0f};
    }
    ssao->m_RandomTexture = Upload(random);
    ssao->m_Radius = 1.0f;
    // A factor of 1 keeps the occlusion at full size, so that single pixels can be checked.
    ssao->m_Downsampling = 1;
    ssao->Start();
    ASSERT_TRUE(ssao->get_enabled());
    // The test never sets this mode, so the bit shows that the effect itself asked the camera for
    // the texture.
    EXPECT_EQ(camera.GetDepthTextureMode() & 2, 2);

    // Camera frames are rendered outside the device frame that SetUp opened; it is opened again
    // after the last read.
    GetGfxDevice().EndFrame();
    // The first render without the effect gives the picture that the second is measured against,
    // with the same camera and scene.
    ssao->set_enabled(false);
    testsupport::RenderCameraFrame(camera);
    const std::vector<uint8_t> plain = ReadPixelsRGBA(0, 0, 64, 64);
    ssao->set_enabled(true);
    testsupport::RenderCameraFrame(camera);
    const std::vector<uint8_t> occluded = ReadPixelsRGBA(0, 0, 64, 64);
    GetGfxDevice().BeginFrame();
    auto at = [](const std::vector<uint8_t>& picture, int x, int y) { return int(picture[size_t((y * 64 + x) * 4)]); };
    // 64 pixels over 2 x 5 x tan 30 units: the box's top (seen 4 units away) spans about 16 pixels.
    ASSERT_NEAR(at(plain, 32, 32), 204, 2);
    // Fatal on purpose: if the scene itself is not the expected grey, comparing the occluded
    // picture with it says nothing.
    ASSERT_NEAR(at(plain, 2, 2), 204, 2);
    EXPECT_NEAR(at(occluded, 2, 2), at(plain, 2, 2), 2) << "the open plane";
    EXPECT_NEAR(at(occluded, 32, 32), at(plain, 32, 32), 2) << "the box's top";
    // Just outside the box's outline, on the plane, in the middle of each side.
    int darker = 0;
    // The points are 11 pixels from the middle. At 11 pixels to a unit that is one unit on the
    // plane, half a unit away from the box's side and within the sampling radius of 1.
    static constexpr int kSides[4][2] = {{32, 21}, {32, 43}, {21, 32}, {43, 32}};
    for (const auto& p : kSides) darker += at(occluded, p[0], p[1]) < at(plain, p[0], p[1]) - 15 ? 1 : 0;
    // All four sides have to be darker by more than 15, so occlusion in only one direction does
    // not pass.
    EXPECT_EQ(darker, 4);
}

// --- The second set: grading and tone mapping --------------------------------------------------------

// A curve of two keys with their slopes.
MorvaEngine::AnimationCurve* TwoKeyCurve(float v0, float s0, float v1, float s1) {
    // The keys are at times 0 and 1 and use the same slope on both sides. Between them the curve
    // is a cubic Hermite segment: with values 0 and 1 and slopes 0 and 2 it comes to exactly t
    // squared.
    auto* keys = managed::Array<MorvaEngine::Keyframe>::New(2);
    (*keys)[0] = MorvaEngine::Keyframe{0.0f, v0, s0, s0};
    (*keys)[1] = MorvaEngine::Keyframe{1.0f, v1, s1, s1};
    return managed::New<MorvaEngine::AnimationCurve>(keys);
}

TEST_F(EffectPixelTest, CurvesLookEachChannelUpInItsStripAndSaturate) {
    Morva::GameObject* cam = MakeCamera();
    auto* curves = Script<ColorCorrectionCurves>(cam);
    // Three shaders are assigned, though the reference only follows the simple variant.
    curves->simpleColorCorrectionCurvesShader = Effect("Hidden/PostEffects/ColorCorrectionCurvesSimple");
    curves->colorCorrectionCurvesShader = Effect("Hidden/PostEffects/ColorCorrectionCurves");
    curves->colorCorrectionSelectiveShader = Effect("Hidden/PostEffects/ColorCorrectionSelective");
    // Red inverted, green as it is, blue squared (a Hermite segment of slopes 0 and 2).
    curves->redChannel = TwoKeyCurve(1, -1, 0, -1);
    curves->greenChannel = TwoKeyCurve(0, 1, 1, 1);
    curves->blueChannel = TwoKeyCurve(0, 0, 1, 2);
    curves->saturation = 0.5f;
    Step(curves);
    const Image picture = Ramps(64, 48);
    RenderTexture* dest = Target(64, 48);
    Render(cam, Source(picture), dest);
    // One row for each channel in the order red, green, blue; the fourth row keeps its initial
    // value.
    Image strip(256, 4);
    // The position is summed in float steps, so i * 255 can fall just short of a whole number and
    // floor to the texel before. Counting in integers instead could give a slightly different
    // strip.
    for (float i = 0.0f; i <= 1.0f; i += 1.0f / 255.0f) {
        const int x = int(std::floor(i * 255.0f));
        strip.At(x, 0) = {1.0f - i, 1.0f - i, 1.0f - i, 1};
        strip.At(x, 1) = {i, i, i, 1};
        strip.At(x, 2) = {i * i, i * i, i * i, 1};
    }
    const Image q = effectref::Quantized(picture), qs = effectref::Quantized(strip);
    ExpectClose(Read(dest),
                effectref::Draw(64, 48, [&](float u, float v) { return effectref::CurvesSimple(q, qs, 0.5f, u, v); }),
                "curves");
}

TEST_F(EffectPixelTest, VolumeLookupsKeepOrInvertColoursInGammaAndLinearPasses) {
    Morva::GameObject* cam = MakeCamera();
    auto* lut = Script<ColorCorrectionLut>(cam);
    lut->shader = Effect("Hidden/PostEffects/ColorCorrection3DLut");
    // No table has been converted yet, so the first render has to leave the colours as they are.
    Step(lut);
    const Image picture = Ramps(64, 48);
    const Image q = effectref::Quantized(picture);
    RenderTexture* source = Source(picture);
    // Both tables are indexed r + g * 16 + b * 256, red fastest; red 15, green 1, blue 0 is entry
    // 31.
    std::vector<Color> identity(16 * 16 * 16), inverted(16 * 16 * 16);
    for (int b = 0; b < 16; ++b)
        for (int g = 0; g < 16; ++g)
            for (int r = 0; r < 16; ++r) {
                identity[size_t(r + g * 16 + b * 256)] = {float(r) / 15.0f, float(g) / 15.0f, float(b) / 15.0f, 1};
                inverted[size_t(r + g * 16 + b * 256)] = {1.0f - float(r) / 15.0f, 1.0f - float(g) / 15.0f,
                                                          1.0f - float(b) / 15.0f, 1};
            }
    RenderTexture* dest = Target(64, 48);
    Render(cam, source, dest);
    ExpectClose(
        Read(dest),
        effectref::Draw(64, 48, [&](float u, float v) { return effectref::Lut3D(q, identity, 16, false, u, v); }),
        "identity");

    // An inverting strip: 16 slices of 16 x 16 side by side, blue across, red along, green down from the top.
    auto* strip = managed::New<MorvaEngine::Texture2D>(256, 16, MorvaEngine::TextureFormat::RGBA32, false);
    objects.push_back(GetCachedPtrFromScriptingWrapper(strip)->GetInstanceID());
    auto* colors = managed::Array<MorvaEngine::Color>::New(256 * 16);
    // Column x holds red x % 16 in slice x / 16 for blue. Green counts down from the top row, so
    // green g is in row 15 - g; storing y / 15 there gives (15 - g) / 15, which is already the
    // inverted value.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 256; ++x)
            (*colors)[y * 256 + x] =
                MorvaEngine::Color{1.0f - float(x % 16) / 15.0f, float(y) / 15.0f, 1.0f - float(x / 16) / 15.0f, 1};
    strip->SetPixels(colors);
    strip->Apply(false, false);
    // Replaces the table used so far; the same camera and source then have to give the inverted
    // picture.
    lut->Convert(strip, MORVA_LITERAL("inverted"));
    Render(cam, source, dest);
    ExpectClose(
        Read(dest),
        effectref::Draw(64, 48, [&](float u, float v) { return effectref::Lut3D(q, inverted, 16, false, u, v); }),
        "inverted");

    // The linear pass of the same table, drawn with a material of the effect's shader.
    auto* material = managed::New<MorvaEngine::Material>(lut->shader.Get());
    objects.push_back(GetCachedPtrFromScriptingWrapper(material)->GetInstanceID());
    // The material is set up by hand, because the test wants one particular pass of the shader
    // whatever the effect itself would choose.
    material->SetTexture(MORVA_LITERAL("_ClutTex"), lut->converted3DLut.Get());
    // Scale and offset move the range from 0 to 1 onto the texel centres of the 16-wide table: 0
    // becomes 1/32, the centre of the first, and 1 becomes 15/16 + 1/32 = 31/32, the centre of the
    // last. Without them the ends would be sampled at the table's border.
    material->SetFloat(MORVA_LITERAL("_Scale"), 15.0f / 16.0f);
    material->SetFloat(MORVA_LITERAL("_Offset"), 1.0f / 32.0f);
    MorvaEngine::Graphics::Blit(source, dest, material, 1);
    ExpectClose(
        Read(dest),
        effectref::Draw(64, 48, [&](float u, float v) { return effectref::Lut3D(q, inverted, 16, true, u, v); }),
        "inverted, linear");
}

TEST_F(EffectPixelTest, FixedToneMappingOperatorsMatchTheirCurvesOnAHalfFloatGradient) {
    // Each row pairs an operator with the shader pass whose formula the reference uses and a
    // factor on the exposure. For the third row the reference gets 3.0 * 0.5 = 1.5.
    const struct {
        Tonemapping::TonemapperType type;
        int pass;
        float exposureScale;
    } cases[] = {{Tonemapping::TonemapperType::Hable, 5, 1.0f},
                 {Tonemapping::TonemapperType::SimpleReinhard, 6, 1.0f},
                 {Tonemapping::TonemapperType::OptimizedHejiDawson, 7, 0.5f},
                 {Tonemapping::TonemapperType::Photographic, 8, 1.0f}};
    const Image picture = Ramps(64, 48);
    // Source would create a target of the default format, so the half-float one is made and filled
    // here.
    RenderTexture* source = Target(64, 48, 2);  // ARGBHalf
    MorvaEngine::Graphics::Blit(Upload(picture), source);
    const Image q = effectref::Quantized(picture);
    for (const auto& c : cases) {
        // A new camera for each operator keeps the earlier ones out of the chain.
        Morva::GameObject* cam = MakeCamera();
        auto* tone = Script<Tonemapping>(cam);
        tone->tonemapper = Effect("Hidden/PostEffects/Tonemapper");
        tone->type = c.type;
        tone->exposureAdjustment = 3.0f;
        Step(tone);
        RenderTexture* dest = Target(64, 48);
        Render(cam, source, dest);
        ExpectClose(
            Read(dest),
            effectref::Draw(
                64, 48, [&](float u, float v) { return effectref::Tonemap(q, c.pass, 3.0f * c.exposureScale, u, v); }),
            ("tone mapping pass " + std::to_string(c.pass)).c_str());
    }
}

TEST_F(EffectPixelTest, ContrastCompositePushesPixelsAwayFromTheBlurredPicture) {
    // The shader is drawn directly with a material and no camera effect, so only this one pass is
    // under test.
    auto* material = managed::New<MorvaEngine::Material>(Effect("Hidden/PostEffects/ContrastComposite"));
    objects.push_back(GetCachedPtrFromScriptingWrapper(material)->GetInstanceID());
    // The ramps take the place of the blurred picture. The shader only sees two textures, and
    // unrelated ones give differences of many sizes on both sides of the threshold.
    const Image board = Checkerboard(64, 32, 8), blurred = Ramps(64, 32);
    material->SetTexture(MORVA_LITERAL("_MainTexBlurred"), Upload(blurred));
    material->SetFloat(MORVA_LITERAL("intensity"), 0.8f);
    material->SetFloat(MORVA_LITERAL("threshhold"), 0.3f);
    RenderTexture* dest = Target(64, 32);
    MorvaEngine::Graphics::Blit(Source(board), dest, material);
    const Image qb = effectref::Quantized(board), qr = effectref::Quantized(blurred);
    Image expected = effectref::Draw(
        64, 32, [&](float u, float v) { return effectref::ContrastComposite(qb, qr, 0.8f, 0.3f, u, v); });
    // A pixel whose difference sits on the threshold may go either way in the device's precision: it takes
    // what the device drew; every other pixel is compared.
    const std::vector<uint8_t> out = Read(dest);
    // Counts the pixels left out of the comparison, so that the exception cannot quietly grow to
    // cover a real mismatch.
    size_t onThreshold = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const Color c = qb.At(x, y), b = qr.At(x, y);
            const float lum = 0.299f * (c[0] - b[0]) + 0.587f * (c[1] - b[1]) + 0.114f * (c[2] - b[2]);
            // Only pixels whose weighted difference is within 0.01 of the threshold of 0.3, in
            // either direction, are left out.
            if (std::abs(std::abs(lum) - 0.3f) > 0.01f) continue;
            ++onThreshold;
            for (size_t ch = 0; ch < 4; ++ch)
                expected.At(x, y)[ch] = float(out[size_t((y * 64 + x) * 4) + ch]) / 255.0f;
        }
    // The limit is 2048 / 10 = 204 in integer division, so at least nine tenths of the picture are
    // really compared.
    EXPECT_LT(onThreshold, size_t(64 * 32 / 10));
    ExpectClose(out, expected, "contrast");
}

// --- The second set: lens and film -------------------------------------------------------------------

TEST_F(EffectPixelTest, FisheyeAndVignettingBendAndDarkenACheckerboard) {
    const Image board = Checkerboard(64, 48, 4);
    const Image q = effectref::Quantized(board);
    RenderTexture* source = Source(board);
    {
        Morva::GameObject* cam = MakeCamera();
        auto* fisheye = Script<Fisheye>(cam);
        fisheye->fishEyeShader = Effect("Hidden/PostEffects/Fisheye");
        fisheye->strengthX = 0.4f;
        fisheye->strengthY = 0.3f;
        Step(fisheye);
        RenderTexture* dest = Target(64, 48);
        Render(cam, source, dest);
        // The horizontal strength also takes the aspect ratio: 0.4 * 4/3 * 80/512 = 0.083, the
        // vertical one 0.3 * 80/512 = 0.047. A frame that is not square makes a missing or
        // misplaced ratio visible.
        const float ix = 0.4f * (64.0f / 48.0f) * (80.0f / 512.0f), iy = 0.3f * (80.0f / 512.0f);
        ExpectClose(Read(dest),
                    effectref::Draw(64, 48, [&](float u, float v) { return effectref::Fisheye(q, ix, iy, u, v); }),
                    "fisheye");
    }
    {
        Morva::GameObject* cam = MakeCamera();
        auto* vignette = Script<Vignetting>(cam);
        vignette->vignetteShader = Effect("Hidden/PostEffects/VignettingShader");
        vignette->separableBlurShader = Effect("Hidden/PostEffects/SeparableBlur");
        vignette->chromAberrationShader = Effect("Hidden/PostEffects/ChromaticAberration");
        vignette->intensity = 0.8f;
        vignette->chromaticAberration = 3.0f;
        Step(vignette);
        RenderTexture* dest = Target(64, 48);
        Render(cam, source, dest);
        // The effect darkens first and shifts the colours in a second pass. The reference rounds
        // in between, because that pass reads a stored picture.
        const Image darkened = effectref::Quantized(
            effectref::Draw(64, 48, [&](float u, float v) { return effectref::Vignette(q, 0.8f, u, v); }));
        ExpectClose(Read(dest),
                    effectref::Draw(
                        64, 48, [&](float u, float v) { return effectref::ChromaticAberration(darkened, 3.0f, u, v); }),
                    "vignetting");
    }
}

TEST_F(EffectPixelTest, FxaaChangesOnlyPixelsAlongAnAliasedDiagonal) {
    Morva::GameObject* cam = MakeCamera();
    auto* aa = Script<AntialiasingAsPostEffect>(cam);
    // A shader is assigned for each variant, although the mode chosen below needs only one of
    // them.
    aa->ssaaShader = Effect("Hidden/PostEffects/SSAA");
    aa->dlaaShader = Effect("Hidden/PostEffects/DLAA");
    aa->nfaaShader = Effect("Hidden/PostEffects/NFAA");
    aa->shaderFXAAPreset2 = Effect("Hidden/PostEffects/FXAAPreset2");
    aa->shaderFXAAPreset3 = Effect("Hidden/PostEffects/FXAAPreset3");
    aa->shaderFXAAII = Effect("Hidden/PostEffects/FXAAII");
    aa->shaderFXAAIII = Effect("Hidden/PostEffects/FXAAIII");
    aa->mode = AAMode::FXAA3Console;
    Step(aa);
    // White above a stair-stepped diagonal, black below.
    Image stairs(64, 64, {0, 0, 0, 1});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (y * 2 > x * 3 - 20) stairs.At(x, y) = {1, 1, 1, 1};
    RenderTexture* dest = Target(64, 64);
    Render(cam, Source(stairs), dest);
    const std::vector<uint8_t> out = Read(dest), in = effectref::ToBytes(stairs);
    int changedNear = 0, changedFar = 0;
    // The outermost pixels are left out, where the filter would sample beyond the picture.
    for (int y = 1; y < 63; ++y)
        for (int x = 1; x < 63; ++x) {
            const bool changed = std::abs(int(out[size_t((y * 64 + x) * 4)]) - int(in[size_t((y * 64 + x) * 4)])) > 2;
            const int edge = y * 2 - (x * 3 - 20);  // distance from the diagonal, in half steps
            // At (20, 20) the value is 40 - 40 = 0, on the line; at (20, 24) it is 8 and counts as
            // far. Flat areas must stay unchanged, while enough pixels near the line have to
            // change to show that the filter ran at all.
            if (std::abs(edge) <= 6)
                changedNear += changed ? 1 : 0;
            else
                changedFar += changed ? 1 : 0;
        }
    EXPECT_EQ(changedFar, 0);
    EXPECT_GE(changedNear, 20);
}

// The box on the plane seen from above through each depth effect against the plain view: edges outline the
// box, fog thickens with distance, the crease darkens the plane around the box, and a still camera's motion
// blur changes nothing.
TEST_F(EffectPixelTest, DepthEffectsFollowTheBoxStandingOnThePlane) {
    if (GetLightManagerPtr() == nullptr) CreateLightManager();
    {
        testsupport::GlesCapturedOutput log;
        MakeShader(testsupport::BuiltinShaderSource("Camera-DepthTexture.shader"));
    }
    MakeBoxOnPlane();
    Morva::GameObject* cam = MakeTopDownCamera();
    Morva::Camera& camera = *cam->QueryComponent<Morva::Camera>();
    auto* edges = Script<EdgeDetectEffectNormals>(cam);
    edges->edgeDetectShader = Effect("Hidden/PostEffects/EdgeDetectNormals");
    // This mode finds edges from depth, which suits a scene where box and plane have the same
    // colour.
    edges->mode = EdgeDetectEffectNormals::EdgeDetectMode::SobelDepth;
    edges->sensitivityDepth = 4.0f;
    auto* fog = Script<GlobalFog>(cam);
    fog->fogShader = Effect("Hidden/PostEffects/GlobalFog");
    fog->fogMode = GlobalFog::FogMode::Distance;
    fog->startDistance = 1.0f;
    fog->globalDensity = 20.0f;  // 0.2 per unit
    fog->globalFogColor = MorvaEngine::Color{1, 1, 1, 1};
    auto* crease = Script<Crease>(cam);
    crease->blurShader = Effect("Hidden/PostEffects/SeparableBlur");
    crease->depthFetchShader = Effect("Hidden/PostEffects/ConvertDepth");
    crease->creaseApplyShader = Effect("Hidden/PostEffects/CreaseApply");
    crease->intensity = 40.0f;
    auto* blur = Script<CameraMotionBlur>(cam);
    blur->shader = Effect("Hidden/PostEffects/CameraMotionBlur");
    blur->replacementClear = Effect("Hidden/PostEffects/MotionBlurClear");
    blur->noiseTexture = Upload(Checkerboard(4, 4, 1));
    PostEffectsBase* all[] = {edges, fog, crease, blur};
    // All four are started and then disabled, so that the plain view can be taken first and each
    // effect switched on alone afterwards.
    for (PostEffectsBase* effect : all) {
        Step(effect);
        effect->set_enabled(false);
    }

    GetGfxDevice().EndFrame();
    testsupport::RenderCameraFrame(camera);
    const std::vector<uint8_t> plain = ReadPixelsRGBA(0, 0, 64, 64);
    // Renders one frame with only this effect enabled and turns it off again before returning, so
    // that the next one starts from the plain chain.
    auto frameWith = [&](PostEffectsBase* effect) {
        effect->set_enabled(true);
        testsupport::RenderCameraFrame(camera);
        effect->set_enabled(false);
        return ReadPixelsRGBA(0, 0, 64, 64);
    };
    const std::vector<uint8_t> outlined = frameWith(edges), fogged = frameWith(fog), creased = frameWith(crease),
                               blurred = frameWith(blur);
    GetGfxDevice().BeginFrame();
    auto at = [](const std::vector<uint8_t>& picture, int x, int y) { return int(picture[size_t((y * 64 + x) * 4)]); };
    ASSERT_NEAR(at(plain, 32, 32), 204, 2);
    ASSERT_NEAR(at(plain, 2, 2), 204, 2);
    // The box's outline is dark, the open plane and the top's middle are not.
    int outline = 0;
    // The left edge of the box's top is near column 25 in the middle row. Taking the darkest pixel
    // between 20 and 28 spares the test from depending on the exact column.
    for (int x = 20; x <= 28; ++x) outline = std::max(outline, 204 - at(outlined, x, 32));
    EXPECT_GT(outline, 100);
    EXPECT_NEAR(at(outlined, 2, 2), 204, 2);
    EXPECT_NEAR(at(outlined, 32, 32), 204, 2);
    // Fog: the box's top (4 units away) is clearer than the plane beside it (5 units), the corner (farther
    // still) foggiest; all lighter than the plain grey.
    EXPECT_GT(at(fogged, 32, 32), 204);
    // Row 10 is 22 pixels from the middle, about 2 units on the plane, so it is roughly 5.4 units
    // from the camera against 4 for the box's top.
    EXPECT_GT(at(fogged, 32, 10), at(fogged, 32, 32) + 3);
    // The corner is about 2.7 units off the middle in both directions and some 6.3 units from the
    // camera, the farthest of the three points.
    EXPECT_GT(at(fogged, 2, 2), at(fogged, 32, 10) + 1);
    // The crease: the plane just beside the box (its top spans about 25..39) darker, the open plane as it was.
    EXPECT_LT(at(creased, 32, 24), at(plain, 32, 24) - 10);
    // Rows 24 and 40 are both 8 pixels from the middle, just beyond the box's top on its two
    // sides.
    EXPECT_LT(at(creased, 32, 40), at(plain, 32, 40) - 10);
    EXPECT_NEAR(at(creased, 2, 2), 204, 2);
    // A camera that has not moved blurs nothing.
    const effectref::ByteDifference still = effectref::Compare(blurred, plain, 2);
    EXPECT_EQ(still.over, 0u) << "largest difference " << still.largest;
}

// The same scene while the camera slides sideways between frames: the motion blur smears the box's left
// and right edges along the motion and leaves its front and back edges as sharp as the still view.
TEST_F(EffectPixelTest, CameraMotionBlurSmearsAlongASidewaysPan) {
    if (GetLightManagerPtr() == nullptr) CreateLightManager();
    {
        testsupport::GlesCapturedOutput log;
        MakeShader(testsupport::BuiltinShaderSource("Camera-DepthTexture.shader"));
    }
    // A dark box on the grey plane, so that pixels smeared across an edge take values found
    // nowhere else in the scene.
    MakeBoxOnPlane(true);
    Morva::GameObject* cam = MakeTopDownCamera();
    Morva::Camera& camera = *cam->QueryComponent<Morva::Camera>();
    auto* blur = Script<CameraMotionBlur>(cam);
    blur->shader = Effect("Hidden/PostEffects/CameraMotionBlur");
    blur->replacementClear = Effect("Hidden/PostEffects/MotionBlurClear");
    blur->noiseTexture = Upload(Checkerboard(4, 4, 1));
    blur->velocityScale = 1.0f;
    blur->maxVelocity = 10.0f;
    // No jitter, so the noise texture cannot scatter the result.
    blur->jitter = 0.0f;
    Step(blur);
    GetGfxDevice().EndFrame();
    testsupport::RenderCameraFrame(camera);  // the first active frame: the pose to compare with
    // Gives the second frame a delta time above zero before the camera is moved.
    Advance(1.0 / 30.0);
    // A quarter of a unit sideways moves the box's top by about 3.5 pixels: at 4 units away one
    // unit covers nearly 14.
    cam->GetTransform()->SetPosition(Vector3f(0.25f, 5, 0));
    testsupport::RenderCameraFrame(camera);
    const std::vector<uint8_t> panned = ReadPixelsRGBA(0, 0, 64, 64);
    // The sharp picture is taken after the move, from the same position as the blurred one, so
    // that only the blur differs.
    blur->set_enabled(false);
    testsupport::RenderCameraFrame(camera);
    const std::vector<uint8_t> sharp = ReadPixelsRGBA(0, 0, 64, 64);
    GetGfxDevice().BeginFrame();
    // Pixels between the darkest and brightest along a line across an edge: the width of the transition.
    auto blurredRun = [](const std::vector<uint8_t>& picture, bool across) {
        int count = 0;
        // Walks along row 32 when across is true and along column 32 otherwise, leaving out eight
        // pixels at both ends. The box shows about 26 and the plane 204, so values from 36 to 193
        // belong to a transition.
        for (int i = 8; i < 56; ++i) {
            const int v = int(picture[size_t(((across ? 32 : i) * 64 + (across ? i : 32)) * 4)]);
            count += v > 35 && v < 194 ? 1 : 0;
        }
        return count;
    };
    // World x runs across the picture, so a sideways move may widen transitions along the row but
    // not along the column.
    EXPECT_GT(blurredRun(panned, true), blurredRun(sharp, true) + 2) << "across the left and right edges";
    EXPECT_LE(blurredRun(panned, false), blurredRun(sharp, false) + 1) << "across the front and back edges";
}

// Looking along the plane towards a white sky with the sun above the horizon: the shafts brighten the ground
// just below the horizon under the sun and leave the ground far from it as it was; with the sun behind the
// camera nothing changes.
TEST_F(EffectPixelTest, SunShaftsBrightenTheGroundAlongRaysFromTheSun) {
    if (GetLightManagerPtr() == nullptr) CreateLightManager();
    {
        testsupport::GlesCapturedOutput log;
        MakeShader(testsupport::BuiltinShaderSource("Camera-DepthTexture.shader"));
    }
    MakeBoxOnPlane();
    Morva::GameObject* cam = MakeCamera();
    cam->GetTransform()->SetPosition(Vector3f(0, 1, -9));
    Morva::Camera& camera = *cam->QueryComponent<Morva::Camera>();
    camera.SetClearFlags(Morva::Camera::kSolidColor);
    // The white background is the bright sky from which the shafts are drawn.
    camera.SetBackgroundColor(ColorRGBAf(1, 1, 1, 1));
    camera.SetFieldOfView(60);
    camera.SetFar(20.0f);
    Morva::GameObject* sun = Morva::CreateGameObjectWithTransform("Shaft Sun");
    objects.push_back(sun->GetInstanceID());
    // Seen from the camera at (0, 1, -9) the sun is 39 units ahead and 5 up. That puts it about 7
    // pixels above the middle row, well inside the picture.
    sun->GetTransform()->SetPosition(Vector3f(0, 6, 30));
    auto* shafts = Script<SunShafts>(cam);
    shafts->sunShaftsShader = Effect("Hidden/PostEffects/SunShaftsComposite");
    shafts->simpleClearShader = Effect("Hidden/PostEffects/SimpleClear");
    // The effect takes the managed wrapper of the transform. It reads the position through it,
    // which is why moving the native object later is enough.
    shafts->sunTransform = static_cast<MorvaEngine::Transform*>(GetScriptingWrapper(sun->GetTransform()));
    Step(shafts);
    GetGfxDevice().EndFrame();
    shafts->set_enabled(false);
    testsupport::RenderCameraFrame(camera);
    const std::vector<uint8_t> plain = ReadPixelsRGBA(0, 0, 64, 64);
    shafts->set_enabled(true);
    testsupport::RenderCameraFrame(camera);
    const std::vector<uint8_t> lit = ReadPixelsRGBA(0, 0, 64, 64);
    // The camera looks along +z from z = -9, so z = -40 is behind it. The effect stays enabled,
    // which makes this a check of its own handling of that case.
    sun->GetTransform()->SetPosition(Vector3f(0, 6, -40));
    testsupport::RenderCameraFrame(camera);
    const std::vector<uint8_t> behind = ReadPixelsRGBA(0, 0, 64, 64);
    GetGfxDevice().BeginFrame();
    auto at = [](const std::vector<uint8_t>& picture, int x, int y) { return int(picture[size_t((y * 64 + x) * 4)]); };
    // The ground below the horizon (a little under the middle row) under the sun, and a bottom corner.
    int brightened = 0;
    // Row 0 is the bottom of the picture. The far edge of the plane is 19 units away and about 3
    // pixels under the middle, so rows 20 to 29 lie just below the horizon; the strongest gain
    // among them counts.
    for (int y = 20; y < 30; ++y) brightened = std::max(brightened, at(lit, 32, y) - at(plain, 32, y));
    EXPECT_GT(brightened, 10);
    // The corner may gain a little, but less than half as much as the ground under the sun.
    EXPECT_LT(at(lit, 2, 2) - at(plain, 2, 2), brightened / 2);
    const effectref::ByteDifference none = effectref::Compare(behind, plain, 2);
    EXPECT_EQ(none.over, 0u) << "largest difference " << none.largest;
}

// Looking along the plane at a dark box 4 units away (the focus) and another 15 units away: the depth of field
// keeps the near box's edges as sharp as the plain view and softens the far one's.
TEST_F(EffectPixelTest, DepthOfFieldKeepsTheFocusSharpAndBlursTheFar) {
    if (GetLightManagerPtr() == nullptr) CreateLightManager();
    {
        testsupport::GlesCapturedOutput log;
        MakeShader(testsupport::BuiltinShaderSource("Camera-DepthTexture.shader"));
    }
    // With the camera at z = -9, the boxes at z = -5 and z = 6 are 4 and 15 units away. They stand
    // to the left and right of the middle, so each half of the picture can be judged for one box.
    MakeBoxOnPlane(true, {Vector3f(-1.2f, 0.5f, -5), Vector3f(2.5f, 0.5f, 6)});
    Morva::GameObject* focus = Morva::CreateGameObjectWithTransform("Focus");
    objects.push_back(focus->GetInstanceID());
    // The focus object is at the centre of the near box, so the focal distance follows from its
    // position.
    focus->GetTransform()->SetPosition(Vector3f(-1.2f, 0.5f, -5));
    Morva::GameObject* cam = MakeCamera();
    cam->GetTransform()->SetPosition(Vector3f(0, 1, -9));
    Morva::Camera& camera = *cam->QueryComponent<Morva::Camera>();
    camera.SetClearFlags(Morva::Camera::kSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(1, 1, 1, 1));
    camera.SetFieldOfView(60);
    camera.SetFar(20.0f);
    auto* dof = Script<DepthOfFieldScatter>(cam);
    dof->dofHdrShader = Effect("Hidden/PostEffects/DepthOfFieldScatter");
    dof->focalTransform = static_cast<MorvaEngine::Transform*>(GetScriptingWrapper(focus->GetTransform()));
    dof->maxBlurSize = 6.0f;
    dof->focalSize = 0.3f;  // the whole near box within the sharp band
    dof->highResolution = true;
    Step(dof);
    GetGfxDevice().EndFrame();
    // Start needed the effect enabled; it is switched off here only for the plain picture.
    dof->set_enabled(false);
    testsupport::RenderCameraFrame(camera);
    const std::vector<uint8_t> plain = ReadPixelsRGBA(0, 0, 64, 64);
    dof->set_enabled(true);
    testsupport::RenderCameraFrame(camera);
    const std::vector<uint8_t> focused = ReadPixelsRGBA(0, 0, 64, 64);
    GetGfxDevice().BeginFrame();
    // The darkest pixel of each half (the near box on the left, the far one on the right) and how many pixels
    // lie part way between the dark boxes and the grey or white around them.
    auto darkest = [](const std::vector<uint8_t>& picture, int x0, int x1) {
        // Starts at the largest byte value, so the first pixel read always replaces or equals it.
        int least = 255;
        for (int y = 0; y < 64; ++y)
            for (int x = x0; x < x1; ++x) least = std::min(least, int(picture[size_t((y * 64 + x) * 4)]));
        return least;
    };
    auto soft = [](const std::vector<uint8_t>& picture, int x0, int x1) {
        int count = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = x0; x < x1; ++x) {
                const int v = int(picture[size_t((y * 64 + x) * 4)]);
                // The dark boxes show about 26, the plane 204 and the background 255. Values from
                // 41 to 189 are therefore mixtures at an edge.
                count += v > 40 && v < 190 ? 1 : 0;
            }
        return count;
    };
    // Both boxes have to be visible and dark in the plain view, or the comparisons below would
    // compare nothing.
    ASSERT_LT(darkest(plain, 0, 32), 40);
    ASSERT_LT(darkest(plain, 32, 64), 40) << "the far box is in view";
    EXPECT_LT(darkest(focused, 0, 32), 40) << "the near box in focus";
    // Some extra soft pixels are allowed, since the effect resamples the picture even where it is
    // in focus.
    EXPECT_LE(soft(focused, 0, 32), soft(plain, 0, 32) + 16) << "the near box's edges";
    // The far box is only about 4 pixels wide, so the blur mixes its light surroundings into all
    // of it and even its darkest pixel becomes clearly lighter.
    EXPECT_GT(darkest(focused, 32, 64), darkest(plain, 32, 64) + 60) << "the far box";
}

#endif

// --- The second set: overlay, both devices ------------------------------------------------------------

TEST_F(EffectPixelTest, OverlayBlendModesMatchTheirFormulas) {
    const Image picture = Ramps(64, 32);
    Image overlay(16, 16);
    // Alpha varies along y as well as the colours, so a formula that uses or ignores it wrongly
    // gives a visible difference.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            overlay.At(x, y) = {float(x) / 15.0f, 1.0f - float(y) / 15.0f, float((x + y) % 4) / 3.0f, float(y) / 15.0f};
    const Image q = effectref::Quantized(picture), qo = effectref::Quantized(overlay);
    RenderTexture* source = Source(picture);
    Morva::GameObject* cam = MakeCamera();
    auto* effect = Script<ScreenOverlay>(cam);
    effect->overlayShader = Effect("Hidden/PostEffects/BlendModesOverlay");
    effect->texture = Upload(overlay);
    // A strength below 1 makes the reference check the mix with the source and not only the blend
    // itself.
    effect->intensity = 0.7f;
    // Started once; the mode is changed afterwards and takes effect with the next render.
    Step(effect);
    for (int mode = 0; mode < 5; ++mode) {
        // The number serves as the enum value for the effect and as the case for the reference, so
        // the two have to keep the same order.
        effect->blendMode = static_cast<ScreenOverlay::OverlayBlendMode>(mode);
        // A new target for each mode, so that a mode which draws nothing cannot pass on the
        // picture of the one before.
        RenderTexture* dest = Target(64, 32);
        Render(cam, source, dest);
        ExpectClose(
            Read(dest),
            effectref::Draw(64, 32, [&](float u, float v) { return effectref::Overlay(q, qo, mode, 0.7f, u, v); }),
            ("overlay mode " + std::to_string(mode)).c_str());
    }
}

}  // namespace
}  // namespace effectpixeltest
