/*
 * Tests the on-screen log inside a running engine world: first the life of its shared instance,
 * then its drawing. For drawing, a repaint event goes through the GUI manager to LogDrawer::OnGUI,
 * which calls Draw on the handler held in g_handler. LogRecordingSink stands in for the renderer
 * and collects texture rectangles, which the test compares by position in the list. The roots, the
 * skin and the sink must be set before the first repaint.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "framework/core/logging/GuiLogHandler.h"
#include "framework/core/tests/FrameworkWorld.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/ScriptingApi.h"
#include "scripting-api/gui/GUISkin.h"
#include "scripting-api/gui/GUIUtility.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"

namespace GuiLogWorldScripts {

// The engine creates LogDrawer from its class, so the test hands over the handler and skin through
// these roots. They are set before the component is added and cleared at the end of the test.
managed::StaticRoot<GuiLogHandler> g_handler{managed::StaticImage::Game};
managed::StaticRoot<MorvaEngine::GUISkin> g_skin{managed::StaticImage::Game};

// Draws the on-screen log from inside a real OnGUI, under a skin of the test's own.
class LogDrawer : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("GuiLogTests", LogDrawer, MorvaEngine::MonoBehaviour)
  public:
    // Does nothing while no handler is set, so a GUI pass outside the drawing test is harmless.
    // The fixed arguments make the result repeatable: 640 and 480 are the screen size that the
    // expected rectangles use.
    void OnGUI() {
        if (g_handler.Get() == nullptr) return;
        MorvaEngine::GUI::set_skin(g_skin.Get());
        g_handler->Draw(1u << 20, 4u << 20, 0.1f, 640, 480);
    }
};
// No C++ here calls OnGUI; this binding exposes it to the engine.
MORVA_BIND(LogDrawer) { MORVA_METHOD(OnGUI); }

}  // namespace GuiLogWorldScripts

namespace {

TEST(GuiLogHandlerWorldTest, InstanceLivesOnItsOwnGameObjectAndIsMadeAgainAfterDestruction) {
    frameworktest::EnsureFrameworkWorld();
    GuiLogHandler* first = GuiLogHandler::get_Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GuiLogHandler::get_Instance(), first);
    MorvaEngine::GameObject* gameObject = first->get_gameObject();
    ASSERT_NE(gameObject, nullptr);
    EXPECT_EQ(gameObject->get_name()->ToUTF8(), "GuiLogHandler");
    // Awake ran within the add: hidden, with the default size and the status style.
    EXPECT_FALSE(first->get_IsDisplay());
    EXPECT_EQ(first->Reports()->GetLogSize(), GuiLogHandler::DefaultLogSize);
    ASSERT_NE(first->get_Style(), nullptr);
    EXPECT_NE(first->get_Style()->get_normal()->get_background(), nullptr);

    // Destroys at once, not at the end of the frame, so the next get_Instance already has to
    // notice that its object is gone and build another.
    MorvaEngine::Object::DestroyImmediate(gameObject);
    GuiLogHandler* second = GuiLogHandler::get_Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // A non-null pointer does not prove that the engine object is alive; this conversion asks
    // that.
    EXPECT_TRUE(MorvaEngine::Object::op_Implicit(second));
    MorvaEngine::Object::DestroyImmediate(second->get_gameObject());
}

// Records where textures are drawn, in drawing order, and ignores which texture, its borders and
// its colour. Text is dropped, so an element shows up here only through its background.
struct LogRecordingSink : GUIDrawSink {
    void DrawTexture(const Rectf& rect, Morva::Texture*, int, int, int, int, const ColorRGBAf&) override {
        textures.push_back(rect);
    }
    void DrawText(const Rectf&, TextMeshGenerator&, Morva::Font*, const ColorRGBAf&) override {}
    std::vector<Rectf> textures;
};

// A style without a background adds no rectangle to the sink, which lets the test choose what it
// counts. A fixedHeight of 0 leaves the style's own default.
MorvaEngine::GUIStyle* LogTestStyle(bool withBackground, float fixedHeight = 0) {
    auto* style = managed::New<MorvaEngine::GUIStyle>();
    if (withBackground) style->get_normal()->set_background(managed::New<MorvaEngine::Texture2D>(1, 1));
    if (fixedHeight != 0) style->set_fixedHeight(fixedHeight);
    return style;
}

TEST(GuiLogHandlerWorldTest, DrawsTheStatusAlwaysAndTheReportsThroughARealGUIPassWhenShown) {
    frameworktest::EnsureFrameworkWorld();
    static std::once_flag once;
    std::call_once(once, [] { managed::ClassList<GuiLogWorldScripts::LogDrawer>::Register(managed::GetGameImage()); });
    RegisterIMGUIModule();
    LogRecordingSink sink;
    // The sink lives on this function's stack, so it is detached again below before the function
    // returns.
    SetGUIDrawSink(&sink);

    auto* skin = MorvaEngine::ScriptableObject::CreateInstance<MorvaEngine::GUISkin>();
    skin->set_box(LogTestStyle(true));
    skin->set_label(LogTestStyle(true));  // rows show as their backgrounds (no fonts here)
    // Rows 4000 wide overflow a 640-wide view, but neither scrollbar has a background, so the bars
    // do not disturb the expected count.
    skin->set_horizontalScrollbar(LogTestStyle(false, 15));
    skin->set_verticalScrollbar(LogTestStyle(false));
    skin->set_scrollView(MorvaEngine::GUIStyle::get_none());
    GuiLogWorldScripts::g_skin = skin;
    auto* handler = managed::New<GuiLogHandler>();  // not on a game object: drawn by the test's behaviour
    GuiLogWorldScripts::g_handler = handler;

    Morva::GameObject* go = Morva::CreateGameObjectWithTransform("log drawer");
    std::string error;
    ASSERT_NE(AddComponentByClassID(*go, Morva::MonoBehaviour::kClassID,
                                    managed::GetGameImage()->FindClass("GuiLogTests", "LogDrawer"), nullptr, &error),
              nullptr)
        << error;
    // Runs one full GUI pass. Rectangles are appended to those of earlier passes, hence the clear
    // before the second call.
    auto repaint = [] {
        InputEvent e;
        e.type = InputEvent::kRepaint;
        GetGUIManager().DoGUIEvent(e, false);
    };

    repaint();
    // Hidden: the status line alone, over its half-white background across the top 20 pixels.
    ASSERT_EQ(sink.textures.size(), 1u);
    EXPECT_EQ(sink.textures[0], Rectf(0, 0, 640, 20));

    handler->HandleLog(managed::New<Pinwale::LoggerReport>(Pinwale::LogLevel::Info, System::String::New("Test"),
                                                           System::String::New("first")));
    handler->HandleLog(managed::New<Pinwale::LoggerReport>(Pinwale::LogLevel::Info, System::String::New("Test"),
                                                           System::String::New("second")));
    handler->Show();
    sink.textures.clear();
    repaint();
    // Shown: the status, the box over the whole screen, then one 20-pixel row per report in the
    // scroll view (newest first).
    ASSERT_EQ(sink.textures.size(), 4u);
    EXPECT_EQ(sink.textures[1], Rectf(0, 0, 640, 480));
    // Row n starts at 20 × n, so two reports give tops of 0 and 20. The sink sees their places,
    // not their text.
    EXPECT_EQ(sink.textures[2], Rectf(0, 0, 4000, 20));
    EXPECT_EQ(sink.textures[3], Rectf(0, 20, 4000, 20));

    SetGUIDrawSink(nullptr);
    DestroyObjectImmediate(go, true);
    GuiLogWorldScripts::g_handler = nullptr;
    GuiLogWorldScripts::g_skin = nullptr;
}

}  // namespace
