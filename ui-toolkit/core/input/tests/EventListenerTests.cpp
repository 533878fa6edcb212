// The event listener: one per object however often it is asked for, and each named event, sent as the
// UI camera sends it, reaching its callback with the listener's object first and the event's argument
// (none for the drag-over and drag-out events, whose dragged object stays behind); a tap through the UI
// camera itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/managed/Box.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/input/UIEventListener.h"
#include "ui-toolkit/core/input/tests/UICameraWorld.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace eventlistenertest {
using MorvaEngine::GameObject;
using Calls = std::vector<std::string>;

std::string NameOf(GameObject* go) { return go != nullptr ? go->get_name()->ToUTF8() : "null"; }

class EventListenerTest : public liroTest::ToolkitTest {
  protected:
    void Send(GameObject* go, const char* message, System::Object* arg) {
        go->SendMessage(System::String::New(message), arg, MorvaEngine::SendMessageOptions::DontRequireReceiver);
    }
};

TEST_F(EventListenerTest, GetAddsOneListenerAndMessagesWithoutCallbacksDoNothing) {
    GameObject* go = scene.Make("Button");
    UIEventListener* listener = UIEventListener::Get(go);
    EXPECT_EQ(UIEventListener::Get(go), listener);
    EXPECT_EQ(go->GetComponents<UIEventListener>()->Length(), 1);
    int errors = 0;
    MorvaEngine::Application::RegisterLogCallback(managed::NewDelegate<MorvaEngine::LogCallback>(
        [&errors](System::String*, System::String*, MorvaEngine::LogType type) {
            if (type != MorvaEngine::LogType::Log && type != MorvaEngine::LogType::Warning) ++errors;
        }));
    Send(go, "OnClick", nullptr);
    Send(go, "OnPress", managed::Box(true));
    Send(go, "OnDrag", managed::Box(MorvaEngine::Vector2{1, 1}));
    Send(go, "OnDrop", scene.Make("Dropped"));
    Send(go, "OnKey", managed::Box(MorvaEngine::KeyCode::Return));
    MorvaEngine::Application::RegisterLogCallback(nullptr);
    EXPECT_EQ(errors, 0);
}

TEST_F(EventListenerTest, EveryEventReachesItsCallbackWithTheListenersObjectFirst) {
    GameObject* go = scene.Make("Button");
    GameObject* dragged = scene.Make("Dragged");
    UIEventListener* listener = UIEventListener::Get(go);
    Calls calls;
    auto record = [&calls](std::string what) { calls.push_back(std::move(what)); };
    auto voidCall = [&](const char* name) {
        return managed::NewDelegate<UIEventListener::VoidDelegate>(
            [record, name](GameObject* g) { record(std::string(name) + " " + NameOf(g)); });
    };
    auto boolCall = [&](const char* name) {
        return managed::NewDelegate<UIEventListener::BoolDelegate>(
            [record, name](GameObject* g, bool b) { record(std::string(name) + " " + NameOf(g) + (b ? " 1" : " 0")); });
    };
    listener->onSubmit = voidCall("submit");
    listener->onClick = voidCall("click");
    listener->onDoubleClick = voidCall("double");
    listener->onHover = boolCall("hover");
    listener->onPress = boolCall("press");
    listener->onSelect = boolCall("select");
    listener->onTooltip = boolCall("tooltip");
    listener->onDragStart = voidCall("dragStart");
    listener->onDragOver = voidCall("dragOver");
    listener->onDragOut = voidCall("dragOut");
    listener->onDragEnd = voidCall("dragEnd");
    listener->onScroll = managed::NewDelegate<UIEventListener::FloatDelegate>(
        [record](GameObject* g, float v) { record("scroll " + NameOf(g) + " " + std::to_string(v)); });
    listener->onDrag =
        managed::NewDelegate<UIEventListener::VectorDelegate>([record](GameObject* g, MorvaEngine::Vector2 d) {
            record("drag " + NameOf(g) + " " + std::to_string(d.x) + "," + std::to_string(d.y));
        });
    listener->onDrop = managed::NewDelegate<UIEventListener::ObjectDelegate>(
        [record](GameObject* g, GameObject* d) { record("drop " + NameOf(g) + " " + NameOf(d)); });
    listener->onKey = managed::NewDelegate<UIEventListener::KeyCodeDelegate>(
        [record](GameObject* g, MorvaEngine::KeyCode k) { record("key " + NameOf(g) + " " + std::to_string(int(k))); });

    struct Case {
        const char* message;
        System::Object* arg;
        const char* call;
    };
    const Case cases[] = {
        {"OnSubmit", nullptr, "submit Button"},
        {"OnClick", nullptr, "click Button"},
        {"OnDoubleClick", nullptr, "double Button"},
        {"OnHover", managed::Box(true), "hover Button 1"},
        {"OnPress", managed::Box(false), "press Button 0"},
        {"OnSelect", managed::Box(true), "select Button 1"},
        {"OnTooltip", managed::Box(false), "tooltip Button 0"},
        {"OnScroll", managed::Box(0.5f), "scroll Button 0.500000"},
        {"OnDragStart", nullptr, "dragStart Button"},
        {"OnDrag", managed::Box(MorvaEngine::Vector2{3, -4}), "drag Button 3.000000,-4.000000"},
        {"OnDragOver", dragged, "dragOver Button"},  // the dragged object is not passed on
        {"OnDragOut", dragged, "dragOut Button"},
        {"OnDragEnd", nullptr, "dragEnd Button"},
        {"OnDrop", dragged, "drop Button Dragged"},
        {"OnKey", managed::Box(MorvaEngine::KeyCode::Escape), "key Button 27"},
    };
    for (const Case& c : cases) {
        calls.clear();
        Send(go, c.message, c.arg);
        EXPECT_EQ(calls, Calls{c.call}) << c.message;
    }

    // Two targets on one event run in the order added.
    listener->onClick = managed::Combine(voidCall("first"), voidCall("second"));
    calls.clear();
    Send(go, "OnClick", nullptr);
    EXPECT_EQ(calls, (Calls{"first Button", "second Button"}));
}

class EventListenerCameraTest : public liroTest::UICameraTest {};

TEST_F(EventListenerCameraTest, ATapThroughTheUICameraReachesTheListener) {
    MakeCameraUI();
    GameObject* button = AddButton(ui.root, "Button", 0, 0, 200, 100, 1);
    frames.Frame();
    UIEventListener* listener = UIEventListener::Get(button);
    Calls calls;
    listener->onPress = managed::NewDelegate<UIEventListener::BoolDelegate>(
        [&calls](GameObject* g, bool down) { calls.push_back(NameOf(g) + (down ? " down" : " up")); });
    listener->onClick = managed::NewDelegate<UIEventListener::VoidDelegate>(
        [&calls](GameObject* g) { calls.push_back(NameOf(g) + " click"); });
    TouchFrame({{0, 0, Px(0), Py(0)}});
    TouchFrame({{0, 3, Px(0), Py(0)}});
    EXPECT_EQ(calls, (Calls{"Button down", "Button up", "Button click"}));
}

}  // namespace eventlistenertest
