// A script's automatic layout drawn on Mesa through the ES 2 device (and the ES 3 device in the ES 3
// process): a behaviour's OnGUI lays out two buttons in a vertical group inside an area, and the GUI
// manager's layout and repaint passes put their backgrounds on the pixels the layout gave them.

#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GUIElements/GUIClipDrawing.h"
#include "Runtime/GUIElements/GUITexture.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Input/InputEventQueue.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "platform/ios/Screen.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/gui/GUILayout.h"
#include "scripting-api/gui/GUISkin.h"
#include "scripting-api/gui/GUIStyle.h"
#include "scripting-api/gui/GUIUtility.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/tests/ScriptingWorld.h"

#if MORVA_GLES_TEST_LEVEL == 3
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
// Both branches define the same name, so the fixture and test below are written once and run on
// either device.
typedef gles30test::DeviceES3Test GUILayoutPixelDeviceTest;
#else
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
#include "testsupport/GlesTestSupport.h"
typedef gles20test::DeviceES2Test GUILayoutPixelDeviceTest;
#endif

namespace GUILayoutPixelScripts {

// The skin the script draws under (set per test).
managed::StaticRoot<MorvaEngine::GUISkin> g_layoutPixelSkin{managed::StaticImage::Game};

// Two 40 x 12 buttons in a vertical group with 6 pixels between them, in an area at (8, 8).
class StackedButtons : public MorvaEngine::MonoBehaviour {
    // AddStackedButtons finds the class by this namespace and class name as strings. A rename here
    // must be made there too, or the lookup fails at run time.
    MORVA_CLASS("GUILayoutPixelTests", StackedButtons, MorvaEngine::MonoBehaviour)
  public:
    // Runs once for the layout pass and again for the repaint. Both runs must make the same layout
    // calls in the same order, since the repaint takes its rectangles from the layout pass by
    // position.
    void OnGUI() {
        using namespace MorvaEngine;
        // Without a skin nothing is laid out or drawn, so an event before the test has set one
        // leaves the screen black.
        if (g_layoutPixelSkin.Get() == nullptr) return;
        GUI::set_skin(g_layoutPixelSkin.Get());
        GUILayout::BeginArea(Rect{8, 8, 48, 48});
        GUILayout::BeginVertical(nullptr);
        for (int i = 0; i < 2; ++i) {
            // The space goes before the second button and not after each one. The column is 12 + 6
            // + 12 = 30 pixels high and fits in the 48 pixel area.
            if (i == 1) GUILayout::Space(6);
            auto* options = GUILayoutOptions::New(2);
            (*options)[0] = GUILayout::Width(40);
            (*options)[1] = GUILayout::Height(12);
            // The text is empty, so the button's background is the one thing that colours pixels.
            GUILayout::Button(System::String::New(""), options);
        }
        GUILayout::EndVertical();
        GUILayout::EndArea();
    }
};
MORVA_BIND(StackedButtons) { MORVA_METHOD(OnGUI); }

void RegisterLayoutPixelClasses() { managed::ClassList<StackedButtons>::Register(managed::GetGameImage()); }

}  // namespace GUILayoutPixelScripts

namespace guilayoutpixeltest {
namespace {

const float kLayoutPixelBlack[4] = {0, 0, 0, 1};
// SetUp installs an override for each of these names and TearDown removes it, so both must walk
// the same list.
const char* const kLayoutPixelShaderFiles[] = {"Internal-GUITexture.shader", "Internal-GUITextureClip.shader",
                                               "Internal-GUITextureClipText.shader"};

class GUILayoutPixelTest : public GUILayoutPixelDeviceTest {
  protected:
    void SetUp() override {
        scriptingtest::EnsureScriptingWorld();
        static std::once_flag once;
        // SetUp runs for each test, but the script class is registered once per process.
        std::call_once(once, &GUILayoutPixelScripts::RegisterLayoutPixelClasses);
        GUILayoutPixelDeviceTest::SetUp();
        // A fatal assertion in the base SetUp ends just that function. Without this check the code
        // below would go on with a device that may not exist.
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
        RegisterIMGUIModule();
        if (GetInputEventQueuePtr() == nullptr) CreateInputEventQueue();
        GetInputEventQueue().Clear();
        // The input queue and the hot control are global, so what an earlier test left in them is
        // cleared before this one draws.
        GetGUIGlobalControlState().hotControl = 0;
        SetGUIDrawSink(nullptr);
        // The 64 x 64 size is also built into AtGUI, the pixel read and the loops of the test, and
        // they must change together.
        ios::GetScreenManager().UpdateSurfaceSize(64, 64, 3);
        for (const char* file : kLayoutPixelShaderFiles) {
            testsupport::GlesCapturedOutput log;
            Morva::Shader* shader = CreateObject<Morva::Shader>();
            shader->SetName(file);
            // The capture object is made before the shader is compiled, so a failure can print the
            // file name together with the captured output.
            ASSERT_TRUE(shader->SetScriptText(testsupport::BuiltinShaderSource(file))) << file << log.All();
            ASSERT_TRUE(shader->IsSupported()) << file << log.All();
            SetGUIBuiltinShaderOverride(file, shader);
            shaders.push_back(shader);
        }
        // Black is also what the test expects outside the buttons, so a pixel that nothing drew on
        // counts as correct there.
        GetGfxDevice().Clear(7, kLayoutPixelBlack, 1.0f, 0);
    }
    // Users go before what they use: the script object first, then the materials, then the
    // overrides, and the shaders after that. The base TearDown comes last, so the device is still
    // there while graphics objects are destroyed.
    void TearDown() override {
        GUILayoutPixelScripts::g_layoutPixelSkin = nullptr;
        if (Morva::Object* object = FindObjectFromInstanceID(scriptObject)) DestroyObjectImmediate(object, true);
        GetInputEventQueue().Clear();
        for (Morva::Material* material : {GetGUITextureMaterial(), GetGUIClipMaterial(), GetGUIClipTextMaterial()})
            if (material != nullptr) DestroySingleObject(material);
        for (const char* file : kLayoutPixelShaderFiles) SetGUIBuiltinShaderOverride(file, nullptr);
        ResetGUIClipMaterials();
        for (Morva::Shader* shader : shaders) DestroySingleObject(shader);
        Tintora::StaticCleanup();
        GUILayoutPixelDeviceTest::TearDown();
    }

    void AddStackedButtons() {
        Morva::GameObject* go = Morva::CreateGameObjectWithTransform("gui");
        // The ID is stored before the component is added, so TearDown can remove the object even
        // if the assertion below fails.
        scriptObject = go->GetInstanceID();
        std::string error;
        auto* native = static_cast<Morva::MonoBehaviour*>(AddComponentByClassID(
            *go, Morva::MonoBehaviour::kClassID,
            managed::GetGameImage()->FindClass("GUILayoutPixelTests", "StackedButtons"), nullptr, &error));
        ASSERT_NE(native, nullptr) << error;
        // GUILayout calls need the layout pass, and this setting asks for it on the behaviour.
        native->SetUseGUILayout(true);
    }

    // GUI space has y down: GUI row y is GL row 63 - y.
    std::vector<int> AtGUI(const std::vector<uint8_t>& pixels, int x, int y) {
        // Reads three of the four bytes of a pixel and leaves out alpha. GUI pixel (8, 8) is in GL
        // row 55, so its bytes start at (55 * 64 + 8) * 4 = 14112.
        const uint8_t* p = &pixels[(size_t(63 - y) * 64 + size_t(x)) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    }

    std::vector<Morva::Shader*> shaders;
    int32_t scriptObject = 0;
};

// Draws one frame and checks it twice: a count over the whole surface finds any wrong pixel, and
// single pixels at the borders show which edge moved.
TEST_F(GUILayoutPixelTest, VerticalGroupPutsTwoButtonBackgroundsOnTheirLayoutRectangles) {
    using namespace MorvaEngine;
    AddStackedButtons();
    // A 2 x 2 solid green background; no padding, margins or borders, so the layout's rectangles are
    // exactly what the fixed options ask for.
    auto* green = managed::New<Texture2D>(2, 2, TextureFormat::RGBA32, false);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) green->SetPixel(x, y, Color{0, 200 / 255.0f, 0, 1});
    // Point filtering stops the small texture from being blended when it is stretched, so button
    // pixels can be compared for the exact value 200.
    green->set_filterMode(FilterMode::Point);
    green->Apply(false, false);
    GUISkin* skin = ScriptableObject::CreateInstance<GUISkin>();
    MorvaEngine::GUIStyle* button = skin->get_button();
    for (MorvaEngine::RectOffset* offset : {button->get_padding(), button->get_margin(), button->get_border()})
        offset->set_left(0), offset->set_right(0), offset->set_top(0), offset->set_bottom(0);
    // The same texture is used for normal, hover and active, so the picture does not depend on
    // which of these looks is drawn.
    for (MorvaEngine::GUIStyleState* look : {button->get_normal(), button->get_hover(), button->get_active()})
        look->set_background(green);
    // Must be set before the event is sent, because OnGUI returns at once without a skin.
    GUILayoutPixelScripts::g_layoutPixelSkin = skin;

    // A layout pass, then the repaint, with the mouse away from both buttons.
    InputEvent e;
    e.type = InputEvent::kRepaint;
    e.mousePosition = Vector2f(-100, -100);
    GetGUIManager().DoGUIEvent(e, false);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);

    // The buttons: (8, 8, 40, 12) and, below the 6-pixel space, (8, 26, 40, 12).
    auto inButton = [](int x, int y) { return x >= 8 && x < 48 && ((y >= 8 && y < 20) || (y >= 26 && y < 38)); };
    // Wrong pixels are counted rather than reported one by one, which keeps a failure to two
    // numbers. The buttons cover 2 * 40 * 12 = 960 of the 4096 pixels, and the other 3136 must be
    // black.
    int unfilled = 0, stray = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::vector<int> at = AtGUI(pixels, x, y);
            if (inButton(x, y))
                unfilled += at != std::vector<int>{0, 200, 0} ? 1 : 0;
            else
                stray += at != std::vector<int>{0, 0, 0} ? 1 : 0;
        }
    EXPECT_EQ(unfilled, 0);
    EXPECT_EQ(stray, 0);
    // The edges one by one, so a shifted or resized rectangle names itself.
    const std::vector<int> filled{0, 200, 0}, black{0, 0, 0};
    EXPECT_EQ(AtGUI(pixels, 8, 8), filled);
    // The last pixel inside the first button: 8 + 40 - 1 = 47 across and 8 + 12 - 1 = 19 down. The
    // checks at 7 and 48 are just outside its left and right edges.
    EXPECT_EQ(AtGUI(pixels, 47, 19), filled);
    EXPECT_EQ(AtGUI(pixels, 7, 8), black);
    EXPECT_EQ(AtGUI(pixels, 48, 19), black);
    EXPECT_EQ(AtGUI(pixels, 20, 20), black) << "the space between the buttons";
    // Rows 20 and 25 are the first and last of the 6 pixel gap, so a space that is too short at
    // either end is noticed.
    EXPECT_EQ(AtGUI(pixels, 20, 25), black) << "the space between the buttons";
    EXPECT_EQ(AtGUI(pixels, 8, 26), filled);
    EXPECT_EQ(AtGUI(pixels, 47, 37), filled);
    // The second button ends at 26 + 12 = 38, so this is the first row below it.
    EXPECT_EQ(AtGUI(pixels, 20, 38), black);
}

}  // namespace
}  // namespace guilayoutpixeltest
