// The debug overlay: its kept lines, the joined log, its object made once, and what its OnGUI lays out
// in a real GUI pass (the logged lines, else the hovered object's path without double quotes).

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Input/InputEventQueue.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/List.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/ScriptableObject.h"
#include "scripting-api/gui/GUISkin.h"
#include "scripting-api/gui/GUIStyle.h"
#include "scripting-api/gui/GUIUtility.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/StaticTestFont.h"
#include "ui-toolkit/core/input/LiroDebug.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/input/tests/UICameraWorld.h"

namespace lirodebugtest {

managed::StaticRoot<MorvaEngine::GUISkin> g_debugSkin{managed::StaticImage::Game};
managed::StaticRoot<LiroDebug> g_overlay{managed::StaticImage::Game};

// Lays the overlay out under a skin whose labels have a font, so the texts reach the draw sink.
class LiroDebugDrawer : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("LiroTests", LiroDebugDrawer, MorvaEngine::MonoBehaviour)
  public:
    void OnGUI() {
        MorvaEngine::GUI::set_skin(g_debugSkin.Get());
        if (g_overlay.Get() != nullptr) g_overlay->OnGUI();
    }
};
MORVA_BIND(LiroDebugDrawer) { MORVA_METHOD(OnGUI); }

struct TextSink : GUIDrawSink {
    void DrawTexture(const Rectf&, Morva::Texture*, int, int, int, int, const ColorRGBAf&) override {}
    void DrawText(const Rectf&, TextMeshGenerator& generator, Morva::Font*, const ColorRGBAf&) override {
        const UTF16String& text = generator.GetText();
        std::string ascii;
        for (int i = 0; i < text.GetCount(); ++i) ascii += static_cast<char>(text.GetBuffer()[i]);
        texts.push_back(ascii);
    }
    std::vector<std::string> texts;
};

std::vector<std::string> Texts(managed::List<System::String*>* lines) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < lines->get_Count(); ++i) out.push_back((*lines)[i]->ToUTF8());
    return out;
}

int32_t OverlayObjects() {
    int32_t count = 0;
    for (MorvaEngine::GameObject* go : *MorvaEngine::Object::FindObjectsOfType<MorvaEngine::GameObject>())
        if (go->get_name()->ToUTF8() == "_Liro Debug") ++count;
    return count;
}

class LiroDebugTest : public liroTest::UICameraTest {
  protected:
    void TearDown() override {
        LiroDebug::Clear();
        LiroDebug::set_debugRaycast(false);
        for (MorvaEngine::GameObject* go : *MorvaEngine::Object::FindObjectsOfType<MorvaEngine::GameObject>())
            if (go->get_name()->ToUTF8() == "_Liro Debug") MorvaEngine::Object::DestroyImmediate(go);
        UICameraTest::TearDown();
    }
};

TEST_F(LiroDebugTest, TheOverlayKeepsTheLast21LinesOnOneObjectAndLogJoinsTexts) {
    for (int32_t i = 0; i < 25; ++i) LiroDebug::LogString(System::String::New("line " + std::to_string(i)));
    std::vector<std::string> lines = Texts(LiroDebug::Lines());
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines.front(), "line 4");
    EXPECT_EQ(lines.back(), "line 24");
    EXPECT_EQ(OverlayObjects(), 1);

    LiroDebug::Clear();
    auto* two = managed::Array<System::Object*>::New(2);
    two->Get()[0] = managed::Box(7);
    two->Get()[1] = System::String::New("seven");
    LiroDebug::Log(two);
    LiroDebug::Log(managed::Array<System::Object*>::New(0));
    EXPECT_EQ(Texts(LiroDebug::Lines()), (std::vector<std::string>{"7, seven", ""}));
    LiroDebug::set_debugRaycast(true);
    EXPECT_TRUE(LiroDebug::get_debugRaycast());
    EXPECT_EQ(OverlayObjects(), 1);
}

TEST_F(LiroDebugTest, OnGUILaysOutTheLinesElseTheHoveredPathWithoutQuotes) {
    static std::once_flag once;
    std::call_once(once, [] { managed::ClassList<LiroDebugDrawer>::Register(managed::GetGameImage()); });
    RegisterIMGUIModule();
    if (GetInputEventQueuePtr() == nullptr) CreateInputEventQueue();
    Morva::Font* font = testsupport::NewStaticTestFont();
    auto* skin = MorvaEngine::ScriptableObject::CreateInstance<MorvaEngine::GUISkin>();
    auto* label = managed::New<MorvaEngine::GUIStyle>();
    label->set_font(managed::As<MorvaEngine::Object*>(GetScriptingWrapper(font)));
    skin->set_label(label);
    g_debugSkin = skin;
    TextSink sink;
    SetGUIDrawSink(&sink);

    MakeCameraUI();
    UICamera::hoveredObject = scene.Child(ui.root, "Say \"hi\"");
    LiroDebug::set_debugRaycast(true);
    // The overlay's own object stays quiet: the test's drawer lays it out under the test's skin.
    MorvaEngine::GameObject* overlayGo = nullptr;
    for (MorvaEngine::GameObject* go : *MorvaEngine::Object::FindObjectsOfType<MorvaEngine::GameObject>())
        if (go->get_name()->ToUTF8() == "_Liro Debug") overlayGo = go;
    ASSERT_NE(overlayGo, nullptr);
    g_overlay = overlayGo->GetComponent<LiroDebug>();
    g_overlay->set_enabled(false);
    scene.Make("Drawer")->AddComponent<LiroDebugDrawer>();
    auto repaint = [&sink] {
        sink.texts.clear();
        InputEvent e;
        e.type = InputEvent::kRepaint;
        GetGUIManager().DoGUIEvent(e, false);
        return sink.texts;
    };

    EXPECT_EQ(repaint(), (std::vector<std::string>{"Last Hit: UI Root\\Say hi"}));
    LiroDebug::LogString(MORVA_LITERAL("first"));
    LiroDebug::LogString(MORVA_LITERAL("second"));
    EXPECT_EQ(repaint(), (std::vector<std::string>{"first", "second"})) << "the lines hide the hovered path";
    LiroDebug::Clear();
    LiroDebug::set_debugRaycast(false);
    EXPECT_EQ(repaint(), std::vector<std::string>{});

    SetGUIDrawSink(nullptr);
    g_overlay = nullptr;
    g_debugSkin = nullptr;
    DestroySingleObject(font);
}

}  // namespace lirodebugtest
