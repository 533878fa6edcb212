/*
 * Tests immediate-mode GUI from two sides: how native code dispatches input events to script OnGUI
 * methods, and how the managed wrappers for events, styles, skins and text editing behave. For
 * dispatch, Painter scripts log each event they see, and the tests compare the log, the event's
 * final type and the focus state. The wrapper tests change managed objects and often read the
 * native record behind m_Ptr to prove that a value arrived or was copied. Hot control, keyboard
 * control, input queue and log callbacks are shared by the whole process, so the fixture resets
 * them around each test.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Input/InputEventQueue.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/Serialization/ScriptFieldSerialization.h"
#include "Runtime/Serialization/CacheReaderBase.h"
#include "Runtime/Serialization/CacheWriterBase.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/gui/GUIEvent.h"
#include "scripting-api/gui/GUISkin.h"
#include "scripting-api/gui/GUIUtility.h"
#include "scripting-api/gui/TextEditor.h"
#include "scripting-api/tests/ScriptingWorld.h"
#include "testsupport/ManagedText.h"

namespace GUITestScripts {

// A function-local static is built on first use, so it exists whenever a script first logs. SetUp
// clears it for each test.
std::vector<std::string>& GUILog() {
    static std::vector<std::string> log;
    return log;
}

// A behaviour whose OnGUI notes each event it sees and, as configured, uses key events, throws on
// repaint, or runs a native button.
class Painter : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("GUITests", Painter, MorvaEngine::MonoBehaviour)
  public:
    // Logs first and acts afterwards, so an event that is used or that causes an exception still
    // leaves its line. A line reads "<tag>:<event type>", for example "1:8" for a layout pass seen
    // by painter 1.
    void OnGUI() {
        MorvaEngine::Event* e = MorvaEngine::Event::get_current();
        const int32_t type = static_cast<int32_t>(e->get_rawType());
        GUILog().push_back(std::to_string(tag) + ":" + std::to_string(type));
        // Restricted to key down (4), so the layout pass that comes before the key event goes
        // through unused.
        if (useKeys && type == 4) e->Use();
        if (throwOnRepaint && type == 7)
            managed::ThrowNew<System::InvalidOperationException>("painter %d failed", static_cast<int>(tag));
        // Asks for the IDs in every pass and in the same order, overwriting the earlier ones, so
        // ids holds those of the latest pass. The array has four slots, so keyboardControls must
        // not exceed 4.
        for (int32_t i = 0; i < keyboardControls; ++i)
            ids[i] = MorvaEngine::GUIUtility::GetControlID(100 + i, MorvaEngine::FocusType::Keyboard);
        if (button) {
            // Created on first need and then kept, so later passes reuse the same style.
            if (style == nullptr) style = managed::New<MorvaEngine::GUIStyle>();
            // The button covers x 10 to 110 and y 10 to 30. The tests press at (20, 15), which is
            // inside, and release at (500, 500), which is outside.
            if (MorvaEngine::GUI::DoButton(MorvaEngine::Rect{10, 10, 100, 20},
                                           MorvaEngine::GUIContent::Temp(MORVA_LITERAL("ok")), style->m_Ptr))
                GUILog().push_back(std::to_string(tag) + ":clicked");
        }
    }
    int32_t tag = 0;
    bool useKeys = false;
    bool throwOnRepaint = false;
    bool button = false;
    int32_t keyboardControls = 0;
    // Written by OnGUI and read by the Tab test to learn which control ID the focus should be on.
    int32_t ids[4] = {0, 0, 0, 0};
    MorvaEngine::GUIStyle* style = nullptr;
};

MORVA_BIND(Painter) { MORVA_METHOD(OnGUI); }

// Registered in the game image because AddPainter looks the class up there by namespace and name.
void RegisterGUITestClasses() { managed::ClassList<Painter>::Register(managed::GetGameImage()); }

}  // namespace GUITestScripts

namespace GUIApiSuite {
using namespace MorvaEngine;
// The managed classes, not the native records of the same names.
using GUITestScripts::GUILog;
using GUITestScripts::Painter;
using MorvaEngine::GUIContent;
using MorvaEngine::GUIStyle;
using MorvaEngine::GUIStyleState;
using MorvaEngine::RectOffset;

using managedtest::S;
using managedtest::U;

// The log callback is a lambda without captures and cannot reach the fixture, so it goes through
// this pointer. It is set only between SetUp and TearDown.
std::vector<std::string>* s_GUIReports = nullptr;

// Brings up the scripting world and the GUI module, and collects log messages so that tests can
// look for expected reports.
class GUIApiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scriptingtest::EnsureScriptingWorld();
        static std::once_flag once;
        std::call_once(once, &GUITestScripts::RegisterGUITestClasses);
        RegisterIMGUIModule();
        // The queue is created only if none exists yet, then emptied, so events left by an earlier
        // test cannot be dispatched here.
        if (GetInputEventQueuePtr() == nullptr) CreateInputEventQueue();
        GetInputEventQueue().Clear();
        // Both controls outlive a test; a leftover hot control or focus would change how the next
        // test's events are handled.
        GetGUIGlobalControlState().hotControl = 0;
        GetGUIManager().GetKeyboardState().keyboardControl = 0;
        GUILog().clear();
        // Must be set before the callback is installed, which dereferences it on every message.
        s_GUIReports = &reports_;
        SetLogReceivedCallback([](const std::string& m, const std::string&, ::LogType) { s_GUIReports->push_back(m); },
                               false);
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    }
    void TearDown() override {
        for (int32_t id : objects_)
            if (Morva::Object* object = FindObjectFromInstanceID(id)) DestroyObjectImmediate(object, true);
        GetInputEventQueue().Clear();
        // The callback is removed before the pointer it uses is set to null, so a message logged
        // in between cannot go through a null pointer.
        SetLogReceivedCallback(nullptr, false);
        SetConsoleFilterCallback(nullptr);
        s_GUIReports = nullptr;
    }

    // Builds the script the native way: the component is added to a game object by class, and the
    // managed instance is then taken from it. With layout false the script gets no layout pass
    // before an event.
    Painter* AddPainter(int32_t tag, bool layout = true) {
        Morva::GameObject* go = Morva::CreateGameObjectWithTransform("gui");
        objects_.push_back(go->GetInstanceID());
        std::string error;
        auto* native = static_cast<Morva::MonoBehaviour*>(
            AddComponentByClassID(*go, Morva::MonoBehaviour::kClassID,
                                  managed::GetGameImage()->FindClass("GUITests", "Painter"), nullptr, &error));
        // The error text is printed with the failure, since the native pointer is used right
        // afterwards.
        EXPECT_NE(native, nullptr) << error;
        native->SetUseGUILayout(layout);
        auto* painter = static_cast<Painter*>(native->GetInstance());
        painter->tag = tag;
        return painter;
    }
    static InputEvent MakeEvent(int type, float x = 0, float y = 0) {
        InputEvent e;
        e.type = type;
        e.mousePosition = Vector2f(x, y);
        return e;
    }
    // Looks for a part of a message, so tests need not repeat text that varies, such as a skin's
    // name.
    bool Reported(const std::string& fragment) const {
        for (const std::string& m : reports_)
            if (m.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::vector<int32_t> objects_;
    std::vector<std::string> reports_;
};

// ----- dispatch -----

TEST_F(GUIApiTest, QueuedEventsUsedByTheGUILeaveTheQueueAndMouseMovesNeverReachOnGUI) {
    AddPainter(1)->useKeys = true;
    InputEventQueue& queue = GetInputEventQueue();
    queue.Post(MakeEvent(InputEvent::kMouseMove));
    queue.Post(MakeEvent(InputEvent::kMouseUp));
    queue.Post(MakeEvent(InputEvent::kKeyDown));
    queue.Post(MakeEvent(InputEvent::kScrollWheel));
    GetGUIManager().ProcessInputEvents();
    // Four events were posted and the used key event was taken out. The others stay in their
    // order, including the mouse move, which has no line in the log.
    ASSERT_EQ(queue.Count(), 3);
    EXPECT_EQ(queue.At(0).type, InputEvent::kMouseMove);
    EXPECT_EQ(queue.At(1).type, InputEvent::kMouseUp);
    EXPECT_EQ(queue.At(2).type, InputEvent::kScrollWheel);
    // Each event: a layout pass (8), then the event itself.
    const std::vector<std::string> expected = {"1:8", "1:1", "1:8", "1:4", "1:8", "1:6"};
    EXPECT_EQ(GUILog(), expected);
}

TEST_F(GUIApiTest, RepaintRunsSameDepthReceiversInReverseAndAThrowingOnGUIStopsNoOther) {
    AddPainter(1)->throwOnRepaint = true;
    AddPainter(2);
    GetGUIManager().Repaint();
    // Layout goes through the painters in order, 1 then 2, while repaint goes 2 then 1. Both
    // repaint lines are there although painter 1 raises, and the exception ends up as a report
    // instead of leaving Repaint.
    const std::vector<std::string> expected = {"1:8", "2:8", "2:7", "1:7"};
    EXPECT_EQ(GUILog(), expected);
    EXPECT_TRUE(Reported("painter 1 failed"));
}

TEST_F(GUIApiTest, BehavioursWithoutLayoutAreCalledOnceAndAUseStopsTheRest) {
    AddPainter(1, false)->useKeys = true;
    AddPainter(2, false);
    InputEvent key = MakeEvent(InputEvent::kKeyDown);
    // The event is passed by reference and changed in place, so the caller sees that a script has
    // used it.
    GetGUIManager().DoGUIEvent(key, true);
    EXPECT_EQ(key.type, InputEvent::kUsed);
    // There is no "1:8" because layout is switched off, and no line from painter 2 because painter
    // 1 had already used the key.
    const std::vector<std::string> expected = {"1:4"};
    EXPECT_EQ(GUILog(), expected);
}

TEST_F(GUIApiTest, AButtonReportsOneClickAndAClickOnNothingClearsKeyboardFocus) {
    AddPainter(1)->button = true;
    InputEvent down = MakeEvent(InputEvent::kMouseDown, 20, 15);
    GetGUIManager().DoGUIEvent(down, true);
    EXPECT_EQ(down.type, InputEvent::kUsed);
    // The press makes the button the hot control; that is how the later release finds its way back
    // to it.
    EXPECT_NE(GetGUIGlobalControlState().hotControl, 0);
    EXPECT_TRUE(GetGUIManager().GetMouseUsed());
    InputEvent up = MakeEvent(InputEvent::kMouseUp, 20, 15);
    GetGUIManager().DoGUIEvent(up, true);
    EXPECT_EQ(GetGUIGlobalControlState().hotControl, 0);
    int clicks = 0;
    // The comparison counts as 1 or 0, so this adds up the click lines over both the press and the
    // release.
    for (const std::string& line : GUILog()) clicks += line == "1:clicked";
    EXPECT_EQ(clicks, 1);

    // Released outside: used, but no click.
    GUILog().clear();
    InputEvent down2 = MakeEvent(InputEvent::kMouseDown, 20, 15);
    GetGUIManager().DoGUIEvent(down2, true);
    InputEvent up2 = MakeEvent(InputEvent::kMouseUp, 500, 500);
    GetGUIManager().DoGUIEvent(up2, true);
    // The button still holds the hot control from the press, so it uses the release even though
    // the pointer has left it. A click needs the release inside the rectangle.
    EXPECT_EQ(up2.type, InputEvent::kUsed);
    for (const std::string& line : GUILog()) EXPECT_NE(line, "1:clicked");

    // An arbitrary ID that no control here has. A press that hits nothing must reset it to 0.
    GetGUIManager().GetKeyboardState().keyboardControl = 77;
    InputEvent nothing = MakeEvent(InputEvent::kMouseDown, 500, 500);
    GetGUIManager().DoGUIEvent(nothing, true);
    EXPECT_EQ(GetGUIManager().GetKeyboardState().keyboardControl, 0);
}

TEST_F(GUIApiTest, WithoutReceiversAnEventOnlyClearsTheMouseUsedFlag) {
    GetGUIManager().GetKeyboardState().keyboardControl = 5;
    InputEvent down = MakeEvent(InputEvent::kMouseDown);
    GetGUIManager().DoGUIEvent(down, true);
    EXPECT_EQ(down.type, InputEvent::kMouseDown);
    EXPECT_FALSE(GetGUIManager().GetMouseUsed());
    // Unlike the press on empty space in the previous test, there is no script to receive this
    // one, so the focus stays at 5 and the event keeps its type.
    EXPECT_EQ(GetGUIManager().GetKeyboardState().keyboardControl, 5);
}

TEST_F(GUIApiTest, TabMovesKeyboardFocusAcrossBehavioursAndShiftTabMovesBack) {
    Painter* first = AddPainter(1);
    first->keyboardControls = 2;
    Painter* second = AddPainter(2);
    second->keyboardControls = 1;
    // Sends one key down with character 9, the Tab character, and returns the control that has the
    // focus afterwards. Shift reverses the direction.
    auto tab = [](bool shift) {
        InputEvent e = MakeEvent(InputEvent::kKeyDown);
        e.character = 9;
        e.modifiers = shift ? InputEvent::kShift : 0;
        GetGUIManager().DoGUIEvent(e, true);
        return GetGUIManager().GetKeyboardState().keyboardControl;
    };
    // SetUp left the focus at 0, so the first Tab goes to the first control of the first painter.
    // The remaining steps visit its second control, the other painter's only control, and then the
    // start again.
    EXPECT_EQ(tab(false), first->ids[0]);
    EXPECT_EQ(tab(false), first->ids[1]);
    EXPECT_EQ(tab(false), second->ids[0]);
    EXPECT_EQ(tab(false), first->ids[0]);  // wraps to the first behaviour
    EXPECT_EQ(tab(true), second->ids[0]);  // Shift+Tab goes back, wrapping
    EXPECT_EQ(tab(true), first->ids[1]);

    // FocusControl of a name no control has clears the keyboard control.
    GetGUIState().FocusControl("nobody");
    EXPECT_EQ(GetGUIState().m_KeyboardControl, 0);
}

// ----- managed classes -----

TEST_F(GUIApiTest, RectOffsetsAddAndRemoveAndStartAtZero) {
    auto* fresh = managed::New<RectOffset>();
    // A new offset must not carry values over from uninitialised memory; this and the two sums
    // below read all four sides.
    EXPECT_EQ(fresh->get_left() + fresh->get_right() + fresh->get_top() + fresh->get_bottom(), 0);
    EXPECT_EQ(fresh->get_horizontal(), 0);
    EXPECT_EQ(fresh->get_vertical(), 0);
    // The arguments are left, right, top and bottom, as the text form at the end of the test
    // shows.
    auto* offset = managed::New<RectOffset>(2, 3, 4, 5);
    // Add grows the rectangle outwards: x is 10 - 2 = 8, y is 10 - 4 = 6, the width 100 + 2 + 3 =
    // 105 and the height 50 + 4 + 5 = 59.
    const Rect added = offset->Add(Rect{10, 10, 100, 50});
    EXPECT_EQ(added.m_XMin, 8);
    EXPECT_EQ(added.m_YMin, 6);
    EXPECT_EQ(added.m_Width, 105);
    EXPECT_EQ(added.m_Height, 59);
    // Remove is the inverse and shrinks the rectangle: 10 + 2 = 12, 10 + 4 = 14, 100 - 5 = 95 and
    // 50 - 9 = 41.
    const Rect removed = offset->Remove(Rect{10, 10, 100, 50});
    EXPECT_EQ(removed.m_XMin, 12);
    EXPECT_EQ(removed.m_YMin, 14);
    EXPECT_EQ(removed.m_Width, 95);
    EXPECT_EQ(removed.m_Height, 41);
    EXPECT_EQ(U(managed::New<RectOffset>(1, 2, 3, 4)->ToString()), "RectOffset (l:1 r:2 t:3 b:4)");
}

TEST_F(GUIApiTest, StyleHandlesAreSharedOnceAndAssignmentsCopy) {
    auto* style = managed::New<GUIStyle>();
    // Reading the property twice must give the same wrapper object, not a new one for each read.
    EXPECT_EQ(style->get_normal(), style->get_normal());
    auto* state = managed::New<GUIStyleState>();
    const Morva::GUIStyleState& fresh = *reinterpret_cast<Morva::GUIStyleState*>(state->m_Ptr);
    EXPECT_EQ(fresh.background, 0);
    EXPECT_EQ(fresh.textColor, ColorRGBAf(0, 0, 0, 1));
    state->set_textColor(Color{1, 0, 0, 1});
    // Assigning copies the state into the style's own record. The later change to green therefore
    // does not reach the style, whose native colour is still red.
    style->set_normal(state);
    state->set_textColor(Color{0, 1, 0, 1});
    const Morva::GUIStyle& native = *reinterpret_cast<Morva::GUIStyle*>(style->m_Ptr);
    EXPECT_EQ(native.m_States[0].textColor, ColorRGBAf(1, 0, 0, 1));

    style->set_name(S("button"));
    // The copy constructor gives the new style a record of its own; renaming the copy leaves the
    // source's name alone.
    auto* copy = managed::New<GUIStyle>(style);
    EXPECT_EQ(U(copy->get_name()), "button");
    copy->set_name(S("other"));
    EXPECT_EQ(U(style->get_name()), "button");
    EXPECT_EQ(U(style->ToString()), "GUIStyle 'button'");

    style->set_fixedHeight(20);
    style->set_wordWrap(true);
    // Word wrap alone would let the height follow the width, but a fixed height of 20 takes
    // precedence.
    EXPECT_FALSE(style->get_isHeightDependantOnWidth());
}

TEST_F(GUIApiTest, SlotIndicesOutsideTheStyleAndMissingRecordsRaise) {
    auto* style = managed::New<GUIStyle>();
    System::Exception* state =
        managed::CatchManaged([&] { ICallCell<ICall::GUIStyle_GetStyleStatePtr>::Invoke(style, 8); });
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetClass(), managed::FindClassAnywhere("System", "ArgumentOutOfRangeException"));
    System::Exception* offset =
        managed::CatchManaged([&] { ICallCell<ICall::GUIStyle_AssignRectOffset>::Invoke(style, -1, intptr_t(0)); });
    EXPECT_NE(offset, nullptr);
    // Built without running a constructor, so it has no native record. Using it must raise a
    // managed exception and not follow a missing pointer.
    auto* empty = managed::New<GUIStyle>(managed::NoConstructorTag{});
    System::Exception* getRef = managed::CatchManaged([&] { empty->get_name(); });
    ASSERT_NE(getRef, nullptr);
    EXPECT_EQ(U(getRef->get_Message()), "GetRef");
}

TEST_F(GUIApiTest, EventsCompareByKeyOrPositionAndReportTheirFields) {
    auto* e = managed::New<Event>();
    EXPECT_EQ(e->get_rawType(), EventType::Ignore);
    EXPECT_EQ(e->get_keyCode(), KeyCode::None);
    EXPECT_EQ(e->get_character(), u'\0');
    EXPECT_EQ(U(e->get_commandName()), "");
    EXPECT_FALSE(e->get_isKey());
    EXPECT_FALSE(e->get_isMouse());
    e->Use();
    // Use changes the event's type in place; 12 is the value a used event reports.
    EXPECT_EQ(static_cast<int32_t>(e->get_rawType()), 12);

    // Gives direct access to the native record, so the test can set up fields in any combination.
    // The reference is valid only while the event object owns that record.
    auto record = [](Event* ev) -> InputEvent& { return *reinterpret_cast<InputEvent*>(ev->m_Ptr); };
    auto* a = managed::New<Event>();
    auto* b = managed::New<Event>();
    record(a).type = record(b).type = InputEvent::kKeyDown;
    record(a).keyCode = record(b).keyCode = 97;
    record(a).character = 'a';
    record(b).character = 'A';
    EXPECT_TRUE(a->Equals(b));
    // With key code 97 the expected hash is 37 * 97 = 3589. The two characters differ, yet events
    // and hashes are equal, so the character takes no part in either.
    EXPECT_EQ(a->GetHashCode(), 3589);
    EXPECT_EQ(a->GetHashCode(), b->GetHashCode());

    record(a).type = record(b).type = InputEvent::kMouseMove;
    record(a).mousePosition = Vector2f(1, 1);
    // Positions are compared with a small tolerance: a difference of 0.001 makes the events
    // unequal, while the 0.000001 used below does not.
    record(b).mousePosition = Vector2f(1.001f, 1);
    EXPECT_FALSE(a->Equals(b));
    record(b).mousePosition = Vector2f(1.000001f, 1);
    EXPECT_TRUE(a->Equals(b));

    record(a).type = record(b).type = InputEvent::kRepaint;
    // For an event that is neither key nor mouse, equal fields are not enough: two repaint events
    // differ, and only the same object equals itself.
    EXPECT_FALSE(a->Equals(b));
    EXPECT_TRUE(a->Equals(a));
    record(a).type = InputEvent::kLayout;
    EXPECT_EQ(U(a->ToString()), "Layout");
}

TEST_F(GUIApiTest, PopEventTakesTheOldestQueuedEventOrLeavesTheEventAlone) {
    auto* e = managed::New<Event>();
    // With an empty queue the call reports false and leaves the passed event as it was, still of
    // type Ignore.
    EXPECT_FALSE(Event::PopEvent(e));
    EXPECT_EQ(e->get_rawType(), EventType::Ignore);
    InputEvent key = MakeEvent(InputEvent::kKeyDown);
    key.keyCode = 13;
    key.SetCommandName("Submit");
    GetInputEventQueue().Post(key);
    GetInputEventQueue().Post(MakeEvent(InputEvent::kKeyUp));
    EXPECT_TRUE(Event::PopEvent(e));
    EXPECT_EQ(e->get_rawType(), EventType::KeyDown);
    EXPECT_EQ(U(e->get_commandName()), "Submit");
    // The oldest event was copied out and removed; the key up posted after it is still waiting.
    EXPECT_EQ(GetInputEventQueue().Count(), 1);
    EXPECT_NE(managed::CatchManaged([] { Event::PopEvent(nullptr); }), nullptr);
}

TEST_F(GUIApiTest, CopyBufferRoundTripsAndStateObjectsKeepTheirExactType) {
    GUIUtility::set_systemCopyBuffer(S("copied text"));
    EXPECT_EQ(U(GUIUtility::get_systemCopyBuffer()), "copied text");

    System::Type* editorType = managed::TypeOf<TextEditor>();
    System::Type* contentType = managed::TypeOf<GUIContent>();
    System::Object* a1 = GUIUtility::GetStateObject(editorType, 5);
    // The same type and control ID give back the same object, which is how a control keeps its
    // state from one event to the next.
    EXPECT_EQ(GUIUtility::GetStateObject(editorType, 5), a1);
    // One ID holds one object at a time. Asking for another type replaces the text editor, so the
    // later request for an editor gets a new one and the old state is gone.
    System::Object* b = GUIUtility::GetStateObject(contentType, 5);
    EXPECT_NE(b, a1);
    EXPECT_TRUE(managed::Is<GUIContent>(b));
    System::Object* a2 = GUIUtility::GetStateObject(editorType, 5);
    EXPECT_NE(a2, a1);
    EXPECT_TRUE(managed::Is<TextEditor>(a2));
}

TEST_F(GUIApiTest, GUIFunctionsOutsideOnGUIThrowAndTemporariesAreShared) {
    // The test body runs outside any OnGUI call, which is the state this check has to detect.
    System::Exception* outside = managed::CatchManaged([] { GUI::get_skin(); });
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(U(outside->get_Message()), "You can only call GUI functions from inside OnGUI.");

    GUIContent* first = GUIContent::Temp(S("a"));
    GUIContent* second = GUIContent::Temp(S("b"));
    // Temp hands out one shared object and overwrites its text, so the first pointer now reads "b"
    // too. Code that needs the content beyond the next Temp call must make its own.
    EXPECT_EQ(first, second);
    EXPECT_EQ(U(second->get_text()), "b");
    GUIContent::ClearStaticCache();
    // Clearing leaves null in the shared object, whereas a newly made content has an empty string.
    EXPECT_EQ(first->get_text(), nullptr);
    EXPECT_EQ(U(managed::New<GUIContent>()->get_text()), "");
    EXPECT_EQ(U(GUIContent::none->get_text()), "");
}

TEST_F(GUIApiTest, SkinLookupsIgnoreCaseAndLetLaterCustomStylesWin) {
    auto* skin = managed::New<GUISkin>();
    ASSERT_NE(skin->get_customStyles(), nullptr);
    EXPECT_EQ(skin->get_customStyles()->Length(), 1);
    // Applied before the lookups below, which go by style name and ignore case: "Button" finds the
    // built-in button.
    skin->Apply();
    EXPECT_EQ(U(skin->get_box()->get_name()), "box");
    EXPECT_EQ(U(skin->get_scrollView()->get_name()), "scrollview");
    EXPECT_EQ(skin->FindStyle(S("Button")), skin->get_button());

    auto* custom = managed::Array<GUIStyle*>::New(2);
    (*custom)[0] = managed::New<GUIStyle>();
    (*custom)[0]->set_name(S("label"));
    (*custom)[1] = managed::New<GUIStyle>();
    (*custom)[1]->set_name(S("LABEL"));
    GUIStyle* builtinLabel = skin->get_label();
    skin->set_customStyles(custom);
    // Both custom names match when case is ignored. The later one wins, and it also hides the
    // built-in label from the lookup by name.
    EXPECT_EQ(skin->FindStyle(S("label")), (*custom)[1]);
    // The typed property does not go through the name lookup, so it still returns the built-in
    // style.
    EXPECT_EQ(skin->get_label(), builtinLabel);

    GUIStyle* missing = skin->GetStyle(S("nothing"));
    // A missing name does not give null: the caller gets the shared error style with red text, and
    // the name is reported in the log.
    EXPECT_EQ(missing, GUISkin::get_error());
    EXPECT_TRUE(Reported("Unable to find style 'nothing' in skin '"));
    const Morva::GUIStyle& error = *reinterpret_cast<Morva::GUIStyle*>(missing->m_Ptr);
    EXPECT_EQ(error.m_States[0].textColor, ColorRGBAf(1, 0, 0, 1));
    EXPECT_TRUE(error.m_StretchHeight);
    EXPECT_EQ(skin->get_settings()->get_cursorFlashSpeed(), -1);
}

// A stored skin: its styles, custom styles and settings through the script-field serializer.
std::vector<uint8_t> WriteStoredSkin(GUISkin* skin) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter cache(bytes);
    CachedWriter writer;
    writer.InitWrite(cache);
    BinaryWriteTransfer transfer(0);
    transfer.SetWriter(writer);
    TransferScriptFieldsBinaryWrite(transfer, skin, managed::ClassOf<GUISkin>(), nullptr);
    // Completes the writer before the vector is returned, so the caller receives all of the bytes.
    writer.CompleteWriting();
    return bytes;
}
// Returns false when the reader tried to go past the end of the bytes. The skin may still have
// been partly filled by then, as the truncation loop below relies on.
bool ReadStoredSkin(GUISkin* skin, const std::vector<uint8_t>& bytes) {
    MemoryCacheReader cache(bytes);
    CachedReader reader;
    reader.InitRead(cache, 0, bytes.size());
    BinaryReadTransfer transfer(0);
    transfer.SetReader(reader);
    TransferScriptFieldsBinaryRead(transfer, skin, managed::ClassOf<GUISkin>(), nullptr);
    // Asked before End, while the reader is still in use.
    bool ok = !reader.IsOutOfBounds();
    reader.End();
    return ok;
}

TEST_F(GUIApiTest, StoredSkinsKeepTheirStylesCustomStylesAndSettings) {
    auto* skin = managed::New<GUISkin>();
    // The values set from here on differ per field and per style, so a field stored in the wrong
    // place would show up on reading.
    skin->get_label()->get_normal()->set_textColor(Color{0.25f, 0.5f, 0.75f, 1});
    RectOffset* border = skin->get_box()->get_border();
    border->set_left(4);
    border->set_bottom(7);
    skin->get_button()->set_fontSize(17);
    auto* custom = managed::Array<GUIStyle*>::New(2);
    (*custom)[0] = managed::New<GUIStyle>();
    (*custom)[0]->set_name(S("first"));
    (*custom)[0]->set_fontSize(9);
    (*custom)[1] = managed::New<GUIStyle>();
    (*custom)[1]->set_name(S("second"));
    skin->set_customStyles(custom);
    std::vector<uint8_t> bytes = WriteStoredSkin(skin);

    auto* copy = managed::New<GUISkin>();
    ASSERT_TRUE(ReadStoredSkin(copy, bytes));
    const Morva::GUIStyle& label = *reinterpret_cast<Morva::GUIStyle*>(copy->get_label()->m_Ptr);
    EXPECT_EQ(label.m_States[0].textColor, ColorRGBAf(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(copy->get_box()->get_border()->get_left(), 4);
    EXPECT_EQ(copy->get_box()->get_border()->get_bottom(), 7);
    EXPECT_EQ(reinterpret_cast<Morva::GUIStyle*>(copy->get_button()->m_Ptr)->m_FontSize, 17);
    ASSERT_NE(copy->get_customStyles(), nullptr);
    // Fatal on a mismatch, since both elements are indexed below.
    ASSERT_EQ(copy->get_customStyles()->Length(), 2);
    EXPECT_EQ(U((*copy->get_customStyles())[1]->get_name()), "second");
    EXPECT_EQ(reinterpret_cast<Morva::GUIStyle*>((*copy->get_customStyles())[0]->m_Ptr)->m_FontSize, 9);
    EXPECT_EQ(copy->get_settings()->get_cursorFlashSpeed(), -1);
    // Needed before the lookup by name, because the custom styles have just been replaced by the
    // ones read.
    copy->Apply();
    EXPECT_EQ(copy->FindStyle(S("FIRST")), (*copy->get_customStyles())[0]);
    // Writing the copy again must give identical bytes even after Apply, which shows that nothing
    // was lost in reading and that Apply does not alter the stored data.
    EXPECT_EQ(WriteStoredSkin(copy), bytes);

    // A skin cut short loads what it can and reports, without crashing.
    for (size_t cut : {size_t(3), bytes.size() / 2, bytes.size() - 4}) {
        std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut));
        auto* damaged = managed::New<GUISkin>();
        // The cuts are taken near the start, in the middle and four bytes before the end. Each
        // must be recognised as incomplete, and the skin must still have a label.
        EXPECT_FALSE(ReadStoredSkin(damaged, truncated)) << cut;
        ASSERT_NE(damaged->get_label(), nullptr);
    }
}

// ----- text editor -----

TextEditor* Editor(const char* text, int32_t pos, int32_t selectPos) {
    auto* editor = managed::New<TextEditor>();
    editor->content->set_text(S(text));
    editor->pos = pos;
    editor->selectPos = selectPos;
    return editor;
}

TEST_F(GUIApiTest, TextEditorDeletesAndReplacesSelections) {
    struct Case {
        const char* text;
        int32_t pos, selectPos;
        const char* expected;
        int32_t cursor;
    } cases[] = {
        {"hello", 4, 1, "ho", 1}, {"hello", 1, 4, "ho", 1}, {"hello", 9, 2, "he", 2}, {"hello", -3, 2, "llo", 0}};
    // The positions may come in either order and are clamped first. "hello" with 9 and 2 is
    // treated as 5 and 2 and leaves "he"; with -3 and 2 it is treated as 0 and 2 and leaves "llo".
    // The cursor ends at the lower position.
    for (const Case& c : cases) {
        TextEditor* editor = Editor(c.text, c.pos, c.selectPos);
        EXPECT_TRUE(editor->DeleteSelection()) << c.text << " " << c.pos;
        EXPECT_EQ(U(editor->content->get_text()), c.expected) << c.pos << "/" << c.selectPos;
        EXPECT_EQ(editor->pos, c.cursor);
        EXPECT_EQ(editor->selectPos, c.cursor);
    }
    TextEditor* insert = Editor("abcd", 2, 2);
    // Nothing is selected, so this is a plain insertion at 2, and the cursor moves behind the two
    // new characters, to 4.
    insert->ReplaceSelection(S("XY"));
    EXPECT_EQ(U(insert->content->get_text()), "abXYcd");
    EXPECT_EQ(insert->pos, 4);

    TextEditor* nullText = Editor("abcd", 1, 3);
    EXPECT_NE(managed::CatchManaged([&] { nullText->ReplaceSelection(nullptr); }), nullptr);
    EXPECT_EQ(U(nullText->content->get_text()), "ad");  // deleted before the insertion raised

    TextEditor* empty = Editor("", 0, 0);
    // Selecting all of an empty text must leave both ends at 0.
    empty->SelectAll();
    EXPECT_EQ(empty->pos, 0);
    EXPECT_EQ(empty->selectPos, 0);
}

TEST_F(GUIApiTest, TextEditorCopiesAndPastesThroughTheCopyBuffer) {
    TextEditor* editor = Editor("abcdef", 3, 1);
    editor->Copy();
    // The selection from 1 to 3 is copied although the cursor is at its far end; it covers "bc".
    EXPECT_EQ(U(GUIUtility::get_systemCopyBuffer()), "bc");
    // The selection is still there, so pasting puts "bc" over "bc". The text looks unchanged, but
    // the selection has collapsed to the cursor.
    EXPECT_TRUE(editor->Paste());
    EXPECT_EQ(U(editor->content->get_text()), "abcdef");
    EXPECT_EQ(editor->pos, editor->selectPos);

    TextEditor* password = Editor("secret", 0, 6);
    password->isPasswordField = true;
    password->Copy();
    // Copying from a password field must leave the buffer alone, so the earlier text is still in
    // it.
    EXPECT_EQ(U(GUIUtility::get_systemCopyBuffer()), "bc");

    GUIUtility::set_systemCopyBuffer(S(""));
    // With nothing in the buffer Paste reports false.
    EXPECT_FALSE(editor->Paste());

    // Narrow, low content keeps the offsets at 0.
    TextEditor* small = Editor("", 0, 0);
    small->position = Rect{0, 0, 200, 100};
    small->UpdateScrollOffset();
    EXPECT_EQ(small->scrollOffset.x, 0);
    EXPECT_EQ(small->scrollOffset.y, 0);
}

TEST_F(GUIApiTest, TextEditorFollowsTheKeyboardControlAndClamps) {
    TextEditor* editor = Editor("abc", 7, -2);
    editor->controlID = 42;
    // Matches the editor's control ID, so the next ClampPos sees the editor gain the focus.
    GUIUtility::set_keyboardControl(42);
    editor->ClampPos();
    EXPECT_TRUE(editor->m_HasFocus);
    // Both starting positions, 7 and -2, lie outside "abc", but gaining the focus replaces them
    // with a selection of the whole text, 0 to 3.
    EXPECT_EQ(editor->pos, 0);  // focus selects all of a single-line field
    EXPECT_EQ(editor->selectPos, 3);
    GUIUtility::set_keyboardControl(0);
    editor->scrollOffset = Vector2{5, 5};
    // The keyboard control no longer matches, so the editor loses the focus, and the horizontal
    // scroll offset goes back to 0.
    editor->ClampPos();
    EXPECT_FALSE(editor->m_HasFocus);
    EXPECT_EQ(editor->scrollOffset.x, 0);
}

}  // namespace GUIApiSuite
