// The managed immediate-mode controls, containers, windows, automatic layout and the authorization
// dialog, each driven through real GUI passes of the GUI manager.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Input/InputEventQueue.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "platform/ios/OnScreenKeyboard.h"
#include "platform/ios/Screen.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/DateTime.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/gui/GUIEvent.h"
#include "scripting-api/gui/GUILayout.h"
#include "scripting-api/gui/GUISkin.h"
#include "scripting-api/gui/GUIUtility.h"
#include "scripting-api/gui/SliderHandler.h"
#include "scripting-api/gui/UserAuthorizationDialog.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/tests/ScriptingWorld.h"
#include "testsupport/ManagedText.h"

namespace GUIControlScripts {

// The body the script runs in every OnGUI call (set per test), under the test skin when one is set.
void (*g_body)() = nullptr;
// Empty until SetUp fills it and emptied again in TearDown. While it is empty, OnGUI leaves the
// current skin alone.
managed::StaticRoot<MorvaEngine::GUISkin> g_testSkin{managed::StaticImage::Game};

// One script class serves the whole suite: tests swap g_body instead of declaring a class of their
// own. The names given here must match the ones AddScript passes to FindClass.
class Scripted : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("GUIControlTests", Scripted, MorvaEngine::MonoBehaviour)
  public:
    void OnGUI() {
        // The skin is set on every call and before the body, so a body that calls set_skin itself,
        // as the toolbar and window tests do, still gets its own skin for the rest of the pass.
        if (g_testSkin.Get() != nullptr) MorvaEngine::GUI::set_skin(g_testSkin.Get());
        if (g_body != nullptr) g_body();
    }
};
MORVA_BIND(Scripted) { MORVA_METHOD(OnGUI); }

// Has to run before AddScript looks the class up. SetUp guards it with a once flag, because SetUp
// runs for each test while the registration lasts for the whole process.
void RegisterClasses() { managed::ClassList<Scripted>::Register(managed::GetGameImage()); }

}  // namespace GUIControlScripts

namespace GUIControlsSuite {
using namespace MorvaEngine;
using GUIControlScripts::g_body;
using GUIControlScripts::g_testSkin;
using managed::corlib::DateTime;
using managed::corlib::ManualClock;
using managed::corlib::TimeSpan;
using MorvaEngine::GUIContent;
using MorvaEngine::GUIStyle;
using MorvaEngine::RectOffset;

using managedtest::S;
using managedtest::U;

// Draws the styles asked for, as rectangles in screen space.
struct RecordingSink : GUIDrawSink {
    void DrawTexture(const Rectf& rect, Morva::Texture*, int, int, int, int, const ColorRGBAf&) override {
        textures.push_back(rect);
    }
    void DrawText(const Rectf& rect, TextMeshGenerator&, Morva::Font*, const ColorRGBAf&) override {
        texts.push_back(rect);
    }
    // Both lists grow until somebody clears them, so a test interested in a single repaint clears
    // them first.
    std::vector<Rectf> textures, texts;
};

// The log callback is a lambda without captures, so it reaches the running fixture's list through
// this pointer. It must be set before the callback is installed and stay valid until the callback
// is removed.
std::vector<std::string>* s_reports = nullptr;

// A style with the given padding and margin on every side and no stretching.
GUIStyle* PlainStyle(int32_t padding = 0, int32_t margin = 0) {
    // The caller has to store the result in g_keep if a body is to use it in later passes.
    auto* style = managed::New<GUIStyle>();
    RectOffset* p = style->get_padding();
    p->set_left(padding), p->set_right(padding), p->set_top(padding), p->set_bottom(padding);
    RectOffset* m = style->get_margin();
    m->set_left(margin), m->set_right(margin), m->set_top(margin), m->set_bottom(margin);
    // Without stretching, a control in automatic layout keeps the size it asked for, which is what
    // lets the layout tests compare exact numbers.
    style->set_stretchWidth(false);
    style->set_stretchHeight(false);
    return style;
}
void SetFixedWidth(GUIStyle* style, float width) {
    // Writes straight into the native style behind the managed one, so the managed style must
    // already have its native part.
    reinterpret_cast<Morva::GUIStyle*>(style->m_Ptr)->m_FixedWidth = width;
}

// Values the bodies read and write (plain data; managed objects the bodies use are held by g_keep).
struct Shared {
    float value = 0, size = 0, start = 0, end = 100;
    // Reused by several bodies: the toolbar's selection, the grid's nearest cell, and in
    // TextFieldBody a flag where any value but 0 means a secure field.
    int32_t selected = 0;
    bool result = false;
    // Usually counts the passes in which a control returned true. The grid test stores a cell
    // index here instead, so -1 is a valid content.
    int32_t trueCount = 0;
    std::vector<Rect> rects;
    // Window IDs in the order their functions ran. The group test uses it for differences between
    // control IDs instead.
    std::vector<int32_t> windowCalls;
    // Doubles as the window position in WindowBody, where the returned rectangle is fed into the
    // next pass.
    Vector2 scroll{0, 0};
    std::string text;
    int32_t changedCount = 0;
};
// Global because g_body is a plain function pointer: the lambdas assigned to it cannot capture, so
// everything they read or report passes through here.
Shared g;
// Roots the managed objects that must outlive a single pass. The slots have no fixed meaning; each
// test decides what it puts at which index.
managed::StaticRoot<managed::Array<System::Object*>> g_keep{managed::StaticImage::Game};
// The cast is unchecked, so the slot must really hold a GUIStyle. Slots with arrays or skins are
// read directly from g_keep with their own cast.
GUIStyle* Kept(int i) { return static_cast<GUIStyle*>((*g_keep.Get())[i]); }

// Resets the process-wide GUI state around each test, so tests can run in any order. A typical
// test calls AddScript, fills g_keep, sets g_body, then alternates Send with checks on g.
class GUIControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Comes first because the class registration, the skin and the managed array created below
        // all need the scripting runtime.
        scriptingtest::EnsureScriptingWorld();
        static std::once_flag once;
        std::call_once(once, &GUIControlScripts::RegisterClasses);
        RegisterIMGUIModule();
        // The queue outlives a test: it is created once if absent, and afterwards merely cleared
        // here and in TearDown.
        if (GetInputEventQueuePtr() == nullptr) CreateInputEventQueue();
        GetInputEventQueue().Clear();
        // A control left hot by an earlier test would otherwise still count as pressed and could
        // take this test's first events.
        GetGUIGlobalControlState().hotControl = 0;
        GetGUIManager().GetKeyboardState().keyboardControl = 0;
        SetGUIDrawSink(&sink_);
        managed::corlib::Clock::SetClock(&clock_);
        // The scroll timer is static while the manual clock starts from the same instant in every
        // test. A step time left by an earlier test could therefore lie in this test's future and
        // hold back its steps.
        GUI::set_nextScrollStepTime(DateTime(0));
        GUI::scrollControlID = 0;
        g = Shared();
        g_keep = managed::Array<System::Object*>::New(8);
        g_testSkin = ScriptableObject::CreateInstance<GUISkin>();
        g_body = nullptr;
        ios::ResetKeyboard();
        // Set before the callback is installed, since the callback dereferences it without a null
        // check.
        s_reports = &reports_;
        SetLogReceivedCallback([](const std::string& m, const std::string&, ::LogType) { s_reports->push_back(m); },
                               false);
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    }
    void TearDown() override {
        g_body = nullptr;
        // Objects are remembered by instance ID, not by pointer, so one that is already gone is
        // simply not found and gets skipped instead of being destroyed twice.
        for (int32_t id : objects_)
            if (Morva::Object* object = FindObjectFromInstanceID(id)) DestroyObjectImmediate(object, true);
        ResetUserAuthorizationStateForTests();
        GetInputEventQueue().Clear();
        SetGUIDrawSink(nullptr);
        managed::corlib::Clock::SetClock(nullptr);
        // The callback goes before s_reports is cleared below; the other way round, a message
        // logged in between would dereference null.
        SetLogReceivedCallback(nullptr, false);
        SetConsoleFilterCallback(nullptr);
        s_reports = nullptr;
        // Emptying the roots lets the collector reclaim the styles, arrays and skins of this test.
        g_keep = nullptr;
        g_testSkin = nullptr;
        ios::ResetKeyboard();
    }

    void AddScript() {
        Morva::GameObject* go = Morva::CreateGameObjectWithTransform("gui");
        // Recorded before the component is added: if the assertion below fails it returns from
        // this function, and TearDown can still destroy the object.
        objects_.push_back(go->GetInstanceID());
        std::string error;
        auto* native = static_cast<Morva::MonoBehaviour*>(
            AddComponentByClassID(*go, Morva::MonoBehaviour::kClassID,
                                  managed::GetGameImage()->FindClass("GUIControlTests", "Scripted"), nullptr, &error));
        ASSERT_NE(native, nullptr) << error;
        // With the layout pass enabled, one Send runs g_body twice, first for Layout and then for
        // the event itself. Many of the expected counts below are multiples of two for this
        // reason.
        native->SetUseGUILayout(true);
    }
    // One event through the GUI manager (a layout pass first); returns the event's type afterwards.
    static int Send(int type, float x = 0, float y = 0, Vector2f delta = Vector2f(0, 0)) {
        // Fields not set here keep the event's defaults, so key events sent through this helper
        // carry no particular key.
        InputEvent e;
        e.type = type;
        e.mousePosition = Vector2f(x, y);
        e.delta = delta;
        GetGUIManager().DoGUIEvent(e, type != InputEvent::kRepaint);
        // A control that consumes the event turns its type into kUsed; an event nobody wanted
        // comes back with the type it was sent with. The tests use this to tell the two apart.
        return e.type;
    }
    // One millisecond is 10,000 ticks, so 250 becomes 2,500,000. The cast comes before the
    // multiplication to keep it in 64 bits. Moving the clock runs no GUI pass; controls notice the
    // new time at the next Send.
    void Advance(int milliseconds) { clock_.Advance(TimeSpan::FromTicks(int64_t(milliseconds) * 10000)); }
    // Searches for a fragment in everything logged since SetUp. The list is not cleared between
    // passes, so a match does not tell which Send caused the message.
    bool Reported(const std::string& fragment) const {
        for (const std::string& m : reports_)
            if (m.find(fragment) != std::string::npos) return true;
        return false;
    }

    RecordingSink sink_;
    ManualClock clock_{DateTime(2026, 1, 1)};
    std::vector<int32_t> objects_;
    std::vector<std::string> reports_;
};

// ----- slider handler -----

// A horizontal slider 110 wide: thumb 10 wide (its padding), no trough padding, so one pixel per
// value unit over 0..100.
void SliderBody() {
    // The track is 110 pixels less the 10 of the thumb, so 100 pixels cover 100 units and pixel
    // distances read directly as value changes.
    const Rect r{0, 0, 110, 20};
    // The same hint is used in every pass, so the slider is recognised as the same control between
    // the press, the drag and the release.
    const int32_t id = GUIUtility::GetControlID(4242, FocusType::Native, r);
    // The result goes back into g.value, which makes the value carry over from one pass to the
    // next as it would in a real script.
    g.value = GUI::Slider(r, g.value, g.size, g.start, g.end, Kept(0), Kept(1), true, id);
}

// Fills slot 0 with the trough and slot 1 with the thumb, the places SliderBody and ScrollerBody
// read them from.
void MakeSliderStyles() {
    (*g_keep.Get())[0] = PlainStyle();
    GUIStyle* thumb = PlainStyle();
    // Left and right padding of 5 give a thumb of 10 pixels at size 0. A size adds to that: 10
    // units at one pixel each make a thumb of 20.
    thumb->get_padding()->set_left(5);
    thumb->get_padding()->set_right(5);
    (*g_keep.Get())[1] = thumb;
}

TEST_F(GUIControlsTest, SliderJumpsToATroughPressDragsFromThereAndKeepsThePressPointOnTheThumb) {
    AddScript();
    MakeSliderStyles();
    g_body = &SliderBody;
    struct Case {
        const char* name;
        float startValue, pressX, dragX, afterPress, afterDrag;
    };
    // Traced with the 10-pixel thumb: pressing at 55 puts its centre there, so the value is 55 - 5
    // = 50, and dragging 20 pixels gives 70. At value 30 the thumb covers 30 to 40 with its centre
    // at 35, so 40.5 lies outside it but within 6 of the centre and still grabs it. In the last
    // case 50 + 345 is cut to 100.
    const Case cases[] = {
        {"trough press centres the thumb, then drags", 0, 55, 75, 50, 70},
        {"press on the thumb does not move it", 30, 36, 56, 30, 50},
        {"a thumb narrower than 12 is caught within 6 of its centre", 30, 40.5f, 50.5f, 30, 40},
        {"drag past the end clamps", 50, 55, 400, 50, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own value; the release at the end of the previous round has
        // already freed the hot control.
        g.value = c.startValue;
        EXPECT_EQ(Send(InputEvent::kMouseDown, c.pressX, 10), InputEvent::kUsed);
        EXPECT_FLOAT_EQ(g.value, c.afterPress);
        Send(InputEvent::kMouseDrag, c.dragX, 10);
        EXPECT_FLOAT_EQ(g.value, c.afterDrag);
        // Released outside: the press ends, the value stays.
        EXPECT_EQ(Send(InputEvent::kMouseUp, 500, 500), InputEvent::kUsed);
        // Checked although the mouse is far outside the slider: if the release counted only over
        // the control, the slider would stay hot and swallow later events.
        EXPECT_EQ(GetGUIGlobalControlState().hotControl, 0);
        EXPECT_FLOAT_EQ(g.value, c.afterDrag);
    }
}

TEST_F(GUIControlsTest, ScrollbarTroughPressPagesTowardsTheMouseWithRepeatDelaysUntilTheThumbArrives) {
    AddScript();
    MakeSliderStyles();
    g_body = &SliderBody;
    // With a size the slider acts as a scrollbar: a trough press moves by pages instead of jumping
    // to the mouse. The thumb is then 10 + 10 = 20 pixels wide.
    g.size = 10;  // a page is 9
    g.value = 0;
    // Pixels per unit: (110 - 10) / 100 = 1; the thumb is 20 wide.
    Send(InputEvent::kMouseDown, 60, 10);
    // The first page is taken by the press itself, without waiting for a repaint.
    EXPECT_FLOAT_EQ(g.value, 9);
    Send(InputEvent::kRepaint, 60, 10);  // within 250 ms: no step
    EXPECT_FLOAT_EQ(g.value, 9);
    // Exactly 250 ms after the press, so the step is already due when the delay is reached, not
    // only once it has passed.
    Advance(250);
    Send(InputEvent::kRepaint, 60, 10);
    EXPECT_FLOAT_EQ(g.value, 18);
    Advance(10);
    Send(InputEvent::kRepaint, 60, 10);  // 30 ms between steps
    EXPECT_FLOAT_EQ(g.value, 18);
    // Together with the 10 ms above this makes 30 since the last step, which is the shorter delay
    // between repeated steps.
    Advance(20);
    Send(InputEvent::kRepaint, 60, 10);
    EXPECT_FLOAT_EQ(g.value, 27);
    Send(InputEvent::kMouseDrag, 90, 10);  // a trough press is no drag
    EXPECT_FLOAT_EQ(g.value, 27);
    // Steps continue from 27 to 36, where the thumb covers 36 to 56, and to 45, where it covers 45
    // to 65 and contains the mouse at 60. Two rounds get there; the other eight show that paging
    // does not resume.
    for (int i = 0; i < 10; ++i) {
        Advance(30);
        Send(InputEvent::kRepaint, 60, 10);
    }
    // The thumb [value, value + 20) reached the mouse and the press ended there.
    EXPECT_FLOAT_EQ(g.value, 45);
    EXPECT_EQ(GetGUIGlobalControlState().hotControl, 0);
}

TEST_F(GUIControlsTest, ReversedAndEmptySlidersStayInRangeAndNeverDrawNaN) {
    AddScript();
    MakeSliderStyles();
    g_body = &SliderBody;
    // Reversed scrollbar 100..0 with size 10: a press on the far (low) side pages down by 9.
    g.start = 100, g.end = 0, g.size = 10, g.value = 50;
    Send(InputEvent::kMouseDown, 100, 10);
    EXPECT_FLOAT_EQ(g.value, 41);
    // Ends the press, so that the empty slider below starts without a hot control.
    Send(InputEvent::kMouseUp, 100, 10);

    // An empty slider ignores presses; its thumb sits at the start.
    g.start = g.end = 5, g.size = 0, g.value = 5;
    // The type comes back unchanged, which shows that the press was not consumed and stays
    // available to other controls.
    EXPECT_EQ(Send(InputEvent::kMouseDown, 50, 10), InputEvent::kMouseDown);
    EXPECT_FLOAT_EQ(g.value, 5);
    sink_.textures.clear();
    Send(InputEvent::kRepaint, 50, 10);
    // Built directly, without a GUI pass, because the thumb's geometry follows from the arguments
    // alone. With start equal to end the range is 0, and dividing the track by it would give no
    // usable scale.
    SliderHandler empty(Rect{0, 0, 110, 20}, 5, 0, 5, 5, Kept(0), Kept(1), true, 1);
    const Rect thumb = empty.ThumbRect();
    EXPECT_FLOAT_EQ(thumb.m_XMin, 0);
    // Nothing but the thumb's padding, 5 + 5, since the size is 0.
    EXPECT_FLOAT_EQ(thumb.m_Width, 10);
    // Clamp of a scrollbar 0..100 with size 30.
    SliderHandler bar(Rect{0, 0, 110, 20}, 0, 30, 0, 100, Kept(0), Kept(1), true, 1);
    // The value marks the near end of the thumb, so the highest one allowed is the end less the
    // size: 100 - 30 = 70.
    EXPECT_FLOAT_EQ(bar.Clamp(90), 70);
    EXPECT_FLOAT_EQ(bar.Clamp(-5), 0);
}

// ----- buttons, repeat button, toggle, toolbar -----

TEST_F(GUIControlsTest, RepeatButtonIsTrueOnlyWhileHeldWithTheMouseOverIt) {
    AddScript();
    (*g_keep.Get())[0] = PlainStyle();
    g_body = [] {
        const bool held = GUI::DoRepeatButton(Rect{10, 10, 50, 20}, GUIContent::GetNone(), Kept(0), FocusType::Native);
        // The state is taken from the repaint alone, so a pass for another event leaves the last
        // repaint's answer in place. The counter below covers all passes.
        if (Event::get_current()->get_type() == EventType::Repaint) g.result = held;
        g.trueCount += held ? 1 : 0;
    };
    Send(InputEvent::kRepaint, 20, 15);
    EXPECT_FALSE(g.result);  // not pressed
    EXPECT_EQ(Send(InputEvent::kMouseDown, 20, 15), InputEvent::kUsed);
    Send(InputEvent::kRepaint, 20, 15);
    EXPECT_TRUE(g.result);
    // The button is still held here and only the mouse has moved, so being hot is not enough for a
    // true result.
    Send(InputEvent::kRepaint, 200, 15);
    EXPECT_FALSE(g.result);  // dragged outside
    // Cleared so that the count covers just the layout and mouse-up passes of the release.
    g.trueCount = 0;
    Send(InputEvent::kMouseUp, 200, 15);
    EXPECT_EQ(g.trueCount, 0);  // released outside
    EXPECT_EQ(GetGUIGlobalControlState().hotControl, 0);
}

TEST_F(GUIControlsTest, ToolbarSelectsOnReleaseKeepsOutOfRangeSelectionsAndIgnoresEmptyContents) {
    AddScript();
    (*g_keep.Get())[0] = PlainStyle();
    // Three cells share a width of 90, so each is 30 wide: x 5 is in cell 0, 45 in cell 1 and 75
    // in cell 2.
    auto* contents = managed::Array<GUIContent*>::New(3);
    for (int i = 0; i < 3; ++i) (*contents)[i] = managed::New<GUIContent>(S("x"));
    (*g_keep.Get())[1] = contents;
    (*g_keep.Get())[2] = managed::Array<GUIContent*>::New(0);
    (*g_keep.Get())[3] = ScriptableObject::CreateInstance<GUISkin>();
    g_body = [] {
        // Replaces the skin that OnGUI has just set, for this body only.
        GUI::set_skin(static_cast<GUISkin*>((*g_keep.Get())[3]));
        auto* all = static_cast<managed::Array<GUIContent*>*>((*g_keep.Get())[1]);
        g.selected = GUI::Toolbar(Rect{0, 0, 90, 20}, g.selected, all, Kept(0));
        auto* none = static_cast<managed::Array<GUIContent*>*>((*g_keep.Get())[2]);
        // The returned index is stored as the x of a rectangle, so one list collects the answers
        // of every pass. It must equal the 7 passed in, even though there is no cell 7.
        g.rects.push_back(Rect{float(GUI::Toolbar(Rect{0, 40, 90, 20}, 7, none, Kept(0))), 0, 0, 0});
        if (GUI::get_changed()) ++g.changedCount;
    };
    g.selected = 5;  // out of range: kept until a click
    Send(InputEvent::kRepaint, 0, 0);
    EXPECT_EQ(g.selected, 5);
    Send(InputEvent::kMouseDown, 75, 10);  // cell 2
    // A press alone selects nothing; the choice depends on where the mouse is at the release.
    EXPECT_EQ(g.selected, 5);
    Send(InputEvent::kMouseUp, 5, 10);  // released on cell 0
    EXPECT_EQ(g.selected, 0);
    EXPECT_GT(g.changedCount, 0);
    Send(InputEvent::kMouseDown, 45, 10);
    // The press began inside the grid, so the release counts wherever it happens. From x 45 the
    // nearest cell is number 1.
    Send(InputEvent::kMouseUp, 45, 300);  // outside every cell: the nearest
    EXPECT_EQ(g.selected, 1);
    // This press does not make the toolbar hot, so the release over cell 2 has nothing to complete
    // and the selection stays.
    Send(InputEvent::kMouseDown, 45, 300);  // press outside the grid
    Send(InputEvent::kMouseUp, 75, 10);
    EXPECT_EQ(g.selected, 1);
    for (const Rect& r : g.rects) EXPECT_EQ(r.m_XMin, 7);  // the empty toolbar returns what it was given
}

TEST_F(GUIControlsTest, ToggleFlipsOnAClickAndButtonsPressedInsideButReleasedOutsideDoNothing) {
    AddScript();
    (*g_keep.Get())[0] = PlainStyle();
    g_body = [] {
        // The toggle receives its own last answer. It returns the current state in every pass and
        // the flipped one on the completing release, so storing the result each time is correct.
        g.result = GUI::Toggle(Rect{0, 0, 50, 20}, g.result, GUIContent::Temp(S("t")), Kept(0));
        if (GUI::Button(Rect{0, 30, 50, 20}, GUIContent::Temp(S("b")), Kept(0))) ++g.trueCount;
    };
    Send(InputEvent::kMouseDown, 10, 10);
    Send(InputEvent::kMouseUp, 10, 10);
    EXPECT_TRUE(g.result);
    Send(InputEvent::kMouseDown, 10, 40);
    // The release ends the press without a click, and the button works normally for the next one.
    Send(InputEvent::kMouseUp, 300, 300);
    EXPECT_EQ(g.trueCount, 0);
    Send(InputEvent::kMouseDown, 10, 40);
    Send(InputEvent::kMouseUp, 10, 40);
    EXPECT_EQ(g.trueCount, 1);
}

// An arrow of a scroller 120 wide: arrows 10 wide at each end, a trough of 100 between.
void ScrollerBody() {
    // With a size of 20 on a range of 0 to 100, the value can go up to 80. Slot 2 supplies both
    // arrows.
    g.value = GUI::Scroller(Rect{0, 0, 120, 20}, g.value, 20, g.start, g.end, Kept(0), Kept(1), Kept(2), Kept(2), true);
}

TEST_F(GUIControlsTest, ScrollerArrowsStepOnceThenWaitThenRepeatAndStayInRange) {
    AddScript();
    MakeSliderStyles();
    GUIStyle* arrow = PlainStyle();
    // The arrow's fixed width determines how much of the 120 pixels goes to the ends, so the
    // increase arrow covers x 110 to 120 and the decrease arrow 0 to 10.
    SetFixedWidth(arrow, 10);
    (*g_keep.Get())[2] = arrow;
    g_body = &ScrollerBody;
    g.value = 0;
    Send(InputEvent::kMouseDown, 115, 10);  // the increase arrow
    // Unlike a trough press, pressing an arrow does not step by itself; the step waits for a
    // repaint or for the release.
    EXPECT_FLOAT_EQ(g.value, 0);
    Send(InputEvent::kRepaint, 115, 10);
    EXPECT_FLOAT_EQ(g.value, 10);  // the first repaint that finds it held
    Advance(200);
    Send(InputEvent::kRepaint, 115, 10);
    EXPECT_FLOAT_EQ(g.value, 10);
    // 200 + 50 reaches the first delay of 250 ms. After that, steps follow every 30 ms, which the
    // 29 and 1 below test on both sides of the limit.
    Advance(50);
    Send(InputEvent::kRepaint, 115, 10);
    EXPECT_FLOAT_EQ(g.value, 20);
    Advance(29);
    Send(InputEvent::kRepaint, 115, 10);
    EXPECT_FLOAT_EQ(g.value, 20);
    Advance(1);
    Send(InputEvent::kRepaint, 115, 10);
    EXPECT_FLOAT_EQ(g.value, 30);
    Send(InputEvent::kMouseUp, 115, 10);
    // The repaints have already stepped for this press, so the release must not add another.
    EXPECT_FLOAT_EQ(g.value, 30);
    EXPECT_EQ(GUI::scrollControlID, 0);

    // Pressed and released without a repaint: one step, on the release.
    Send(InputEvent::kMouseDown, 115, 10);
    Send(InputEvent::kMouseUp, 115, 10);
    // Had the step depended on repaints alone, a quick tap between two frames would be lost.
    EXPECT_FLOAT_EQ(g.value, 40);
    EXPECT_EQ(GUI::scrollControlID, 0);
    // Never beyond the end minus the thumb's size.
    g.value = 75;
    Send(InputEvent::kMouseDown, 115, 10);
    Send(InputEvent::kMouseUp, 115, 10);
    // 75 + 10 would be 85, which is cut to 100 - 20 = 80.
    EXPECT_FLOAT_EQ(g.value, 80);
    // Reversed: the decrease arrow raises the value.
    g.start = 100, g.end = 0, g.value = 50;
    Send(InputEvent::kMouseDown, 5, 10);
    Send(InputEvent::kMouseUp, 5, 10);
    // The arrow moves towards the start of the range, which is now 100, so a step of 10 takes 50
    // to 60.
    EXPECT_FLOAT_EQ(g.value, 60);
}

TEST_F(GUIControlsTest, GridCellsAreRoundedAndTiesGoToTheLowerCell) {
    AddScript();
    (*g_keep.Get())[0] = PlainStyle();
    g_body = [] {
        GUIStyle* style = Kept(0);
        // Two cells in two columns, 10 wide and 20 high. The half-pixel x exposes the rounding:
        // the edges 0.5, 10.5 and 20.5 become 1, 11 and 21, so neighbours still touch.
        auto* rects = GUI::CalcMouseRects(Rect{0.5f, 0, 100, 20}, 2, 2, 10, 20, style, style, style, style);
        g.rects = {(*rects)[0], (*rects)[1]};
        // Between the two cells, as far from one as from the other.
        auto* pair = managed::Array<Rect>::New(2);
        (*pair)[0] = Rect{0, 0, 10, 10};
        (*pair)[1] = Rect{20, 0, 10, 10};
        // The mouse at x 15 is 5 pixels from the right edge of the first cell and 5 from the left
        // edge of the second. The last argument asks for the nearest cell; without it a miss gives
        // -1.
        g.selected = GUI::GetButtonGridMouseSelection(pair, Vector2{15, 5}, true);
        g.trueCount = GUI::GetButtonGridMouseSelection(pair, Vector2{15, 5}, false);
    };
    Send(InputEvent::kRepaint, 0, 0);
    EXPECT_FLOAT_EQ(g.rects[0].m_XMin, 1);    // round(0.5)
    EXPECT_FLOAT_EQ(g.rects[0].m_Width, 10);  // round(10.5) - round(0.5)
    EXPECT_FLOAT_EQ(g.rects[1].m_XMin, 11);
    EXPECT_EQ(g.selected, 0);
    EXPECT_EQ(g.trueCount, -1);
}

TEST_F(GUIControlsTest, LayoutToolbarAsksForItsWidestButtonTimesTheCountPlusItsMargins) {
    AddScript();
    // A margin of 2 on every side, which the expected width below has to include.
    GUIStyle* button = PlainStyle(0, 2);
    SetFixedWidth(button, 60);
    button->set_fixedHeight(20);
    (*g_keep.Get())[0] = button;
    auto* contents = managed::Array<GUIContent*>::New(3);
    for (int i = 0; i < 3; ++i) (*contents)[i] = managed::New<GUIContent>(S("x"));
    (*g_keep.Get())[1] = contents;
    g_body = [] {
        auto* all = static_cast<managed::Array<GUIContent*>*>((*g_keep.Get())[1]);
        GUILayout::Toolbar(0, all, Kept(0), nullptr);
        // The layout pass is when the entries are recorded, so the toolbar's request can be read
        // as the entry just added to the top-level group.
        if (Event::get_current()->get_type() == EventType::Layout) {
            GUILayoutGroup* top = GUILayoutUtility::GetCurrent()->topLevel;
            g.value = (*top->entries)[top->entries->Count() - 1]->minWidth;
        }
    };
    Send(InputEvent::kRepaint, 0, 0);
    // Three buttons of 60 make 180 and the margins add 8, so the toolbar asks for at least 188.
    EXPECT_FLOAT_EQ(g.value, 3 * 60 + 2 + 2 + 2 + 2);
}

// ----- text field -----

void TextFieldBody() {
    GUIContent* content = GUIContent::Temp(System::String::New(g.text));
    // Taken in every pass, whatever the event, so that the field keeps the same ID from the press
    // that focuses it to the repaints that read the keyboard.
    const int32_t id = GUIUtility::GetControlID(FocusType::Keyboard);
    // A non-null string here is what makes the field secure; for a normal field it must stay null.
    System::String* secure = g.selected != 0 ? System::String::New(g.text) : nullptr;
    GUI::DoTextField(Rect{0, 0, 100, 20}, id, content, false, 5, Kept(0), secure, u'*');
    // Counted in repaints alone, because that is where the field picks up what was typed.
    if (Event::get_current()->get_type() == EventType::Repaint && GUI::get_changed()) ++g.changedCount;
    // The field writes new text into the content object, not into g.text, so it must be copied
    // back after the call or the next pass would start from the old text.
    g.text = U(content->get_text());
}

TEST_F(GUIControlsTest, TextFieldOpensTheKeyboardAndTakesTypedTextOnRepaintsCutToItsLength) {
    AddScript();
    (*g_keep.Get())[0] = PlainStyle();
    g_body = &TextFieldBody;
    g.text = "abc";
    Send(InputEvent::kMouseDown, 10, 10);
    EXPECT_TRUE(ios::IsKeyboardActive());
    EXPECT_EQ(ios::GetKeyboardText(), "abc");
    EXPECT_TRUE(ios::GetShownKeyboardOptions().autocorrection);
    // Typing sends no GUI event. The field finds out by reading the keyboard's text at the next
    // repaint.
    ios::PlayerTypesOnKeyboard("abcdefgh");
    Send(InputEvent::kRepaint, 0, 0);
    EXPECT_EQ(g.text, "abcde");  // maxLength 5
    // The text has changed already, but no change is announced while the keyboard is still in use.
    EXPECT_EQ(g.changedCount, 0);
    ios::PlayerPressesKeyboardDone();
    Send(InputEvent::kRepaint, 0, 0);
    EXPECT_EQ(g.changedCount, 1);  // raised once, on the repaint that sees done
    // A second repaint after done proves that the finished keyboard is not reported again.
    Send(InputEvent::kRepaint, 0, 0);
    EXPECT_EQ(g.changedCount, 1);
}

TEST_F(GUIControlsTest, PasswordFieldShowsMasksOnRepaintAndPressAndOpensASecureKeyboardWithoutAutocorrection) {
    AddScript();
    (*g_keep.Get())[0] = PlainStyle();
    g_body = &TextFieldBody;
    g.text = "pwd";
    g.selected = 1;  // secure
    Send(InputEvent::kMouseDown, 10, 10);
    ios::KeyboardOptions shown = ios::GetShownKeyboardOptions();
    EXPECT_TRUE(shown.secure);
    EXPECT_FALSE(shown.autocorrection);
    g_body = [] {
        const auto type = Event::get_current()->get_type();
        g.rects.push_back(Rect{0, 0, 0, 0});
        // Each entry is a bar, the text to show and the number of the event type, so a check can
        // tie a text to the event it was shown for.
        g.text += "|" + U(GUI::PasswordFieldGetStrToShow(S("pwd"), u'*')) + std::to_string(int(type));
    };
    // Drops the text left from the secure field, so that the log starts empty.
    g.text.clear();
    Send(InputEvent::kRepaint, 0, 0);
    Send(InputEvent::kKeyDown, 0, 0);
    // Searched for rather than compared as a whole, since the layout passes add entries of their
    // own.
    EXPECT_NE(g.text.find("|***7"), std::string::npos);
    EXPECT_NE(g.text.find("|pwd4"), std::string::npos);
}

// ----- scroll views and groups -----

void ScrollBody() {
    GUIStyle* hs = Kept(0);
    GUIStyle* vs = Kept(1);
    // The returned position must be stored: clamping, pinning and wheel movement reach the next
    // pass only through it.
    g.scroll =
        GUI::BeginScrollView(Rect{0, 0, 100, 100}, g.scroll, g.rects[0], false, false, hs, vs, GUIStyle::get_none());
    // A button 70 down the content.
    if (GUI::Button(Rect{0, 70, 50, 20}, GUIContent::GetNone(), Kept(2))) ++g.trueCount;
    // Closes the view opened above. Each begin needs its end in every pass, or later controls
    // would be placed inside the view.
    GUI::EndScrollView();
}

void MakeScrollStyles() {
    GUIStyle* hs = PlainStyle();
    // The bar's thickness comes from its style: the height for the horizontal bar, the width for
    // the vertical one.
    hs->set_fixedHeight(15);
    GUIStyle* vs = PlainStyle();
    SetFixedWidth(vs, 15);
    (*g_keep.Get())[0] = hs;
    (*g_keep.Get())[1] = vs;
    (*g_keep.Get())[2] = PlainStyle();
}

TEST_F(GUIControlsTest, ScrollViewsShowTheBarsTheirContentNeedsScrollByTheWheelAndOffsetTheirContent) {
    AddScript();
    MakeScrollStyles();
    g_body = &ScrollBody;
    struct Case {
        Rect content;
        bool horizontal, vertical;
    };
    // 100 x 100 view with bars 15 thick: the vertical bar narrows the view to 85, which may bring the
    // horizontal bar as well.
    const Case cases[] = {{{0, 0, 90, 95}, false, false},
                          {{0, 0, 80, 300}, false, true},
                          {{0, 0, 90, 300}, true, true},
                          {{0, 0, 300, 50}, true, false}};
    // In the third case the content height of 300 needs the vertical bar, which leaves 85 of the
    // 100 pixels; the content's 90 no longer fit and the horizontal bar appears too. In the second
    // case 80 still fits into 85.
    for (const Case& c : cases) {
        g.rects = {c.content};
        // Starts off zero on both axes, so that an axis pinned to 0 can be told from one left
        // alone.
        g.scroll = Vector2{7, 7};
        Send(InputEvent::kRepaint, 0, 0);
        // An axis without its bar is pinned to 0; one with it keeps the caller's value.
        EXPECT_EQ(g.scroll.x > 0, c.horizontal);
        EXPECT_EQ(g.scroll.y > 0, c.vertical);
    }
    // Wheel over the view: 3 lines of 20, applied on the next pass.
    g.rects = {{0, 0, 80, 300}};
    g.scroll = Vector2{0, 0};
    EXPECT_EQ(Send(InputEvent::kScrollWheel, 50, 50, Vector2f(0, 3)), InputEvent::kUsed);
    Send(InputEvent::kRepaint, 0, 0);
    EXPECT_FLOAT_EQ(g.scroll.y, 60);
    // Outside the view the wheel event is left for others.
    EXPECT_NE(Send(InputEvent::kScrollWheel, 150, 150, Vector2f(0, 3)), InputEvent::kUsed);
    // The content moved up by 60: the button at content y 70 is now at y 10, and clipped to the view.
    Send(InputEvent::kMouseDown, 10, 15);
    // The click at y 15 plus the scroll of 60 is content y 75, inside the button's 70 to 90.
    Send(InputEvent::kMouseUp, 10, 15);
    EXPECT_EQ(g.trueCount, 1);
    // The furthest position for content 300 high in a view of 100. A click at y 75 now lands on
    // content y 275, well below the button.
    g.scroll = Vector2{0, 200};
    Send(InputEvent::kMouseDown, 10, 75);  // where the button was before scrolling, now scrolled away
    Send(InputEvent::kMouseUp, 10, 75);
    EXPECT_EQ(g.trueCount, 1);
}

TEST_F(GUIControlsTest, GroupsOffsetTheirContentAndScrollViewsTakeAsManyIDsInLayoutAsInRepaint) {
    AddScript();
    MakeScrollStyles();
    g_body = [] {
        GUI::BeginGroup(Rect{30, 40, 50, 50}, GUIContent::GetNone(), GUIStyle::get_none());
        if (GUI::Button(Rect{5, 5, 10, 10}, GUIContent::GetNone(), Kept(2))) ++g.trueCount;
        GUI::EndGroup();
        // IDs are handed out in call order, so the distance between these two tells how many the
        // scroll view took. If layout and repaint differed, every control after the view would
        // change its ID between passes.
        const int32_t before = GUIUtility::GetControlID(FocusType::Passive);
        GUI::BeginScrollView(Rect{0, 0, 100, 100}, Vector2{0, 0}, Rect{0, 0, 300, 300}, false, false, Kept(0), Kept(1),
                             GUIStyle::get_none());
        GUI::EndScrollView();
        const int32_t after = GUIUtility::GetControlID(FocusType::Passive);
        g.windowCalls.push_back(after - before);
    };
    Send(InputEvent::kMouseDown, 7, 7);  // the button's own rectangle, outside the group
    Send(InputEvent::kMouseUp, 7, 7);
    EXPECT_EQ(g.trueCount, 0);
    // The group adds (30, 40), which puts the button at 35 to 45 across and 45 to 55 down.
    Send(InputEvent::kMouseDown, 37, 47);
    Send(InputEvent::kMouseUp, 37, 47);
    EXPECT_EQ(g.trueCount, 1);
    // The mouse passes above recorded differences as well; just the two passes of the coming
    // repaint should be compared.
    g.windowCalls.clear();
    Send(InputEvent::kRepaint, 0, 0);
    ASSERT_EQ(g.windowCalls.size(), 2u);  // layout, repaint with both bars
    EXPECT_EQ(g.windowCalls[0], g.windowCalls[1]);
}

// ----- windows and automatic layout -----

void WindowFunctionBody(int32_t id) {
    g.windowCalls.push_back(id);
    // Asks for more than the window's 100 pixels, which forces the layout to widen it.
    g.rects.push_back(GUILayoutUtility::GetRect(300, 20, Kept(1), nullptr));
    // Has to be called from inside a window function, and comes after the layout request so that
    // the drag covers the window without taking events from earlier controls.
    GUI::DragWindow();
}

void WindowBody() {
    auto* function = managed::NewDelegate<WindowFunction>(&WindowFunctionBody);
    const Rect r = GUILayout::Window(3, Rect{g.scroll.x, g.scroll.y, 100, 80}, function, S("w"), nullptr);
    // Dragging shows up as a moved result rectangle. Without feeding it back, the window would
    // return to its old place in the next pass.
    g.scroll = Vector2{r.m_XMin, r.m_YMin};
    g.value = r.m_Width;
}

TEST_F(GUIControlsTest, LayoutedWindowsRunTheirFunctionsThroughTheDelegateLayOutInsideAndDragAsAWhole) {
    AddScript();
    GUISkin* skin = ScriptableObject::CreateInstance<GUISkin>();
    // A padding of 8 on every side, visible later in the offset of the content and in the final
    // width.
    GUIStyle* windowStyle = PlainStyle(8);
    windowStyle->set_stretchWidth(true);
    skin->set_window(windowStyle);
    (*g_keep.Get())[0] = skin;
    (*g_keep.Get())[1] = PlainStyle();
    g_body = [] {
        GUI::set_skin(static_cast<GUISkin*>((*g_keep.Get())[0]));
        WindowBody();
    };
    g.scroll = Vector2{20, 30};
    Send(InputEvent::kRepaint, 0, 0);
    // The window ran in the layout pass and in the repaint, with its own ID.
    ASSERT_GE(g.windowCalls.size(), 2u);
    // The function receives the ID given to Window, not an index of the call.
    EXPECT_EQ(g.windowCalls.front(), 3);
    // Layout: the dummy rectangle; repaint: inside the window's padding.
    EXPECT_FLOAT_EQ(g.rects.front().m_Width, 1);
    EXPECT_FLOAT_EQ(g.rects.back().m_XMin, 8);
    EXPECT_FLOAT_EQ(g.rects.back().m_YMin, 8);
    EXPECT_FLOAT_EQ(g.rects.back().m_Width, 300);
    // The layout widened the 100-wide window to its content plus the style's padding on each side.
    EXPECT_FLOAT_EQ(g.value, 316);

    // Drag the window by 15, 5.
    // A window and a behaviour with the same number keep separate layout caches.
    EXPECT_NE(GUILayoutUtility::SelectIDList(3, true), GUILayoutUtility::SelectIDList(3, false));
    // The press lies at (5, 5) within the window at (20, 30). Moving the mouse from (25, 35) to
    // (40, 40) shifts the window by (15, 5), to (35, 35).
    Send(InputEvent::kMouseDown, 25, 35);
    Send(InputEvent::kMouseDrag, 40, 40);
    Send(InputEvent::kMouseUp, 40, 40);
    Send(InputEvent::kRepaint, 0, 0);
    EXPECT_FLOAT_EQ(g.scroll.x, 35);
    EXPECT_FLOAT_EQ(g.scroll.y, 35);
}

TEST_F(GUIControlsTest, AWindowFunctionThatThrowsIsReportedAndTheOtherWindowsStillRun) {
    AddScript();
    (*g_keep.Get())[0] = PlainStyle();
    g_body = [] {
        // The exception is thrown inside the delegate call and must be caught and logged by the
        // GUI code; if it got out, neither the second window nor this test would continue.
        auto* failing = managed::NewDelegate<WindowFunction>(
            [](int32_t) { managed::ThrowNew<System::InvalidOperationException>("window 1 failed"); });
        auto* working = managed::NewDelegate<WindowFunction>([](int32_t id) { g.windowCalls.push_back(id); });
        GUI::Window(1, Rect{0, 0, 50, 50}, failing, GUIContent::GetNone(), Kept(0));
        GUI::Window(2, Rect{100, 0, 50, 50}, working, GUIContent::GetNone(), Kept(0));
        ++g.trueCount;
    };
    Send(InputEvent::kRepaint, 0, 0);
    EXPECT_TRUE(Reported("window 1 failed"));
    EXPECT_EQ(std::count(g.windowCalls.begin(), g.windowCalls.end(), 2), 2);  // layout and repaint
    // The body got past both Window calls in the layout pass and in the repaint.
    EXPECT_EQ(g.trueCount, 2);
    // Outside a window function, dragging is refused with an error.
    g_body = [] { GUI::DragWindow(); };
    Send(InputEvent::kMouseDown, 10, 10);
    EXPECT_TRUE(Reported("Dragwindow can only be called within a window callback"));
}

TEST_F(GUIControlsTest, LayoutHandsBackComputedRectanglesAndFlexibleSpacePushesToTheFarEdge) {
    AddScript();
    (*g_keep.Get())[0] = PlainStyle();
    g_body = [] {
        // Rectangles inside the area are relative to its corner, so the first one below starts at
        // x 0 and not at 10.
        GUILayout::BeginArea(Rect{10, 10, 300, 200});
        GUILayout::BeginHorizontal(nullptr);
        g.rects.push_back(GUILayoutUtility::GetRect(50, 20, Kept(0), nullptr));
        // Takes up whatever width the two fixed controls leave over: 300 - 50 - 50 = 200.
        GUILayout::FlexibleSpace();
        g.rects.push_back(GUILayoutUtility::GetRect(50, 20, Kept(0), nullptr));
        GUILayout::EndHorizontal();
        GUILayout::Space(10);
        auto* options = GUILayoutOptions::New(1);
        (*options)[0] = GUILayout::Width(120);
        g.rects.push_back(GUILayoutUtility::GetRect(50, 20, Kept(0), options));
        GUILayout::EndArea();
    };
    Send(InputEvent::kRepaint, 0, 0);
    // Three requests in the layout pass, then the same three in the repaint with their real
    // places.
    ASSERT_EQ(g.rects.size(), 6u);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(g.rects[i].m_Width, 1);  // recording
    EXPECT_FLOAT_EQ(g.rects[3].m_XMin, 0);
    EXPECT_FLOAT_EQ(g.rects[4].m_XMin, 250);  // pushed to the right edge of the 300-wide area
    EXPECT_FLOAT_EQ(g.rects[5].m_YMin, 30);   // below the row and the 10-pixel space
    // The explicit width option overrides the 50 the call asked for.
    EXPECT_FLOAT_EQ(g.rects[5].m_Width, 120);
}

TEST_F(GUIControlsTest, AfterAControlUsesTheEventLaterLayoutCallsGetTheDummyRectangleAndGroupsAreMadeAnew) {
    AddScript();
    (*g_keep.Get())[0] = PlainStyle();
    g_body = [] {
        // Consumes the mouse press before any layout call is made, so the calls that follow run
        // with an event that is already used.
        GUI::Button(Rect{0, 0, 50, 20}, GUIContent::GetNone(), Kept(0));
        GUILayout::BeginVertical(nullptr);
        g.rects.push_back(GUILayoutUtility::GetRect(30, 10, Kept(0), nullptr));
        GUILayout::EndVertical();
        g.rects.push_back(GUILayoutUtility::GetRect(30, 10, Kept(0), nullptr));
    };
    EXPECT_EQ(Send(InputEvent::kMouseDown, 10, 10), InputEvent::kUsed);
    ASSERT_EQ(g.rects.size(), 4u);  // layout, then the used press
    // All four look alike, but for two reasons: the first two were recorded in the layout pass,
    // the last two were asked for after the event was used.
    for (const Rect& r : g.rects) {
        EXPECT_FLOAT_EQ(r.m_XMin, 0);
        EXPECT_FLOAT_EQ(r.m_Width, 1);
        EXPECT_FLOAT_EQ(r.m_Height, 1);
    }
    // With a used event the recorded layout is not replayed, so there is nothing that could fail
    // to match it.
    EXPECT_FALSE(Reported("GUILayout"));
    EXPECT_FALSE(Reported("Getting control"));
    Send(InputEvent::kMouseUp, 10, 10);
}

TEST_F(GUIControlsTest, ReplaysThatDoNotMatchTheRecordingRaiseTheLayoutMessages) {
    AddScript();
    (*g_keep.Get())[0] = PlainStyle();
    g_body = [] {
        GUILayoutUtility::GetRect(10, 10, Kept(0), nullptr);
        // The layout pass records two plain entries. The repaint then asks for a group where the
        // second entry is, and an entry that is not a group cannot be opened as one.
        if (Event::get_current()->get_type() == EventType::Layout)
            GUILayoutUtility::GetRect(10, 10, Kept(0), nullptr);
        else
            GUILayout::BeginHorizontal(nullptr);
    };
    Send(InputEvent::kRepaint, 0, 0);
    EXPECT_TRUE(Reported("GUILayout: Mismatched LayoutGroup.Repaint"));
    g_body = [] {
        GUILayoutUtility::GetRect(10, 10, Kept(0), nullptr);
        GUILayoutUtility::GetRect(10, 10, Kept(0), nullptr);
        // The repaint makes a third request, index 2 counted from 0, although only two entries
        // were recorded.
        if (Event::get_current()->get_type() != EventType::Layout) GUILayoutUtility::GetRect(10, 10, Kept(0), nullptr);
    };
    Send(InputEvent::kRepaint, 0, 0);
    EXPECT_TRUE(Reported("Getting control 2's position in a group with only 2 controls when doing Repaint\nAborting"));
}

// ----- the authorization dialog -----

TEST_F(GUIControlsTest, AuthorizationDialogTakesEveryEventAndItsButtonsAnswerTheRequest) {
    AddScript();
    // Counts every call the ordinary script receives, which shows when the dialog silences it.
    g_body = [] { ++g.trueCount; };
    // The size matters for the position checked below, as the dialog centres itself on the screen.
    ios::GetScreenManager().UpdateSurfaceSize(1024, 768, 1);
    GetUserAuthorizationState().authorizedModes = 0;
    RequestUserAuthorization(kUserAuthorizationWebCam, nullptr, nullptr);
    // The dialog is looked for after a GUI pass has run, so that its window rectangle and layout
    // exist.
    Send(InputEvent::kRepaint, 0, 0);
    EXPECT_EQ(g.trueCount, 0);  // the other behaviours are silent while the dialog exists
    const int dialogID = GetUserAuthorizationState().dialogInstanceID;
    ASSERT_NE(dialogID, 0);
    auto* dialog = dynamic_cast<Morva::MonoBehaviour*>(FindObjectFromInstanceID(dialogID));
    ASSERT_NE(dialog, nullptr);
    auto* managedDialog = static_cast<UserAuthorizationDialog*>(dialog->GetInstance());
    const Rect window = managedDialog->windowRect;
    EXPECT_FLOAT_EQ(window.m_Width, 385);
    EXPECT_FLOAT_EQ(window.m_Height, 155);
    // Centring gives (1024 - 385) / 2 = 319.5 across and (768 - 155) / 2 = 306.5 down; both halves
    // are rounded up.
    EXPECT_FLOAT_EQ(window.m_XMin, 320);
    EXPECT_FLOAT_EQ(window.m_YMin, 307);

    // The window's own layout: flexible space, the message row, flexible space, the button row
    // (Deny, flexible space, Always Allow, 5 pixels, Allow), flexible space.
    LayoutCache* cache = nullptr;
    // The cache is stored under the window's ID, which is 0 for the dialog.
    ASSERT_TRUE(GUILayoutUtility::storedWindows->TryGetValue(0, &cache));
    // A single group left on the stack means that every group the dialog opened was closed again.
    EXPECT_EQ(cache->layoutGroups->Count(), 1);
    GUILayoutGroup* root = cache->topLevel;
    ASSERT_EQ(root->entries->Count(), 5);
    // Entry 3 is the button row, after two flexible spaces and the message row. The cast yields
    // null if the entry is not a group.
    auto* row = managed::As<GUILayoutGroup*>((*root->entries)[3]);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->entries->Count(), 5);
    const Rect allow = (*row->entries)[4]->rect;
    // The button's rectangle is relative to the window, so the window's corner is added before
    // aiming at the middle of the button.
    const float x = window.m_XMin + allow.m_XMin + allow.m_Width / 2;
    const float y = window.m_YMin + allow.m_YMin + allow.m_Height / 2;
    Send(InputEvent::kMouseDown, x, y);
    Send(InputEvent::kMouseUp, x, y);
    EXPECT_EQ(GetUserAuthorizationState().authorizedModes, kUserAuthorizationWebCam);
    // The answer ends the request at once, while the dialog object itself lives until the next
    // dispatch.
    EXPECT_EQ(GetUserAuthorizationRequestMode(), 0);
    // The next dispatch destroys the dialog and the other behaviours hear events again.
    Send(InputEvent::kRepaint, 0, 0);
    EXPECT_EQ(GetUserAuthorizationState().dialogInstanceID, 0);
    EXPECT_EQ(FindObjectFromInstanceID(dialogID), nullptr);
    EXPECT_GT(g.trueCount, 0);
    // TearDown does not restore the screen, so tests that change its size do it themselves.
    ios::GetScreenManager().Reset();
}

TEST_F(GUIControlsTest, AuthorizationDialogOnATooSmallScreenDeniesAtOnceAndStillCentres) {
    // One pixel narrower than the dialog's 385. No script is added, since the dialog runs its own
    // GUI code.
    ios::GetScreenManager().UpdateSurfaceSize(384, 480, 1);
    GetUserAuthorizationState().authorizedModes = 0;
    RequestUserAuthorization(kUserAuthorizationMicrophone, nullptr, nullptr);
    Send(InputEvent::kRepaint, 0, 0);
    EXPECT_TRUE(Reported("Screen is to small to display authorization dialog. Authorization denied."));
    // The request is closed by the refusal, so the next pass has no question left to ask.
    EXPECT_EQ(GetUserAuthorizationRequestMode(), 0);
    EXPECT_EQ(GetUserAuthorizationState().authorizedModes, 0);
    ios::GetScreenManager().Reset();
}

TEST_F(GUIControlsTest, AuthorizationDialogWithoutAKnownModeClosesTheGroupsItOpened) {
    AddScript();
    ios::GetScreenManager().UpdateSurfaceSize(1024, 768, 1);
    RequestUserAuthorization(4, nullptr, nullptr);  // neither camera nor microphone
    Send(InputEvent::kRepaint, 0, 0);
    LayoutCache* cache = nullptr;
    ASSERT_TRUE(GUILayoutUtility::storedWindows->TryGetValue(0, &cache));
    // With no message to show, the dialog stops early, yet just the root group may remain open; a
    // leftover group would disturb the layout of the next pass.
    EXPECT_EQ(cache->layoutGroups->Count(), 1);
    EXPECT_EQ(cache->topLevel->entries->Count(), 2);  // flexible space and the message row
    EXPECT_FALSE(Reported("Mismatched"));
    RequestUserAuthorization(0, nullptr, nullptr);
    ios::GetScreenManager().Reset();
}

}  // namespace GUIControlsSuite

// ----- the layout records and their four passes, on hand-built trees (no GUI pass needed) -----

namespace GUILayoutEntrySuite {
using namespace MorvaEngine;
using MorvaEngine::GUIContent;
using MorvaEngine::GUIStyle;
using MorvaEngine::RectOffset;

// Builds entries and groups by hand and calls the passes itself. The order is CalcWidth,
// SetHorizontal, CalcHeight, SetVertical: sizes are gathered from the children before space is
// handed out, and widths are settled before heights are asked for.
class GUILayoutEntryTest : public ::testing::Test {
  protected:
    void SetUp() override { scriptingtest::EnsureScriptingWorld(); }

    // Takes the margin first and the padding second, the reverse of PlainStyle above.
    static GUIStyle* MarginStyle(int32_t margin, int32_t padding = 0) {
        auto* style = managed::New<GUIStyle>();
        RectOffset* m = style->get_margin();
        m->set_left(margin), m->set_right(margin), m->set_top(margin), m->set_bottom(margin);
        RectOffset* p = style->get_padding();
        p->set_left(padding), p->set_right(padding), p->set_top(padding), p->set_bottom(padding);
        style->set_stretchWidth(false);
        style->set_stretchHeight(false);
        return style;
    }
    // The height has equal minimum and maximum and is therefore fixed, which leaves the width as
    // the one thing that varies.
    static GUILayoutEntry* Entry(float minW, float maxW, float h, GUIStyle* style, int32_t stretch = 0) {
        auto* e = managed::New<GUILayoutEntry>(minW, maxW, h, h, style);
        e->stretchWidth = stretch;
        return e;
    }
    static GUILayoutGroup* Row(std::initializer_list<GUILayoutEntry*> children, GUIStyle* style = nullptr) {
        auto* g = managed::New<GUILayoutGroup>();
        // A new group stacks its children vertically, as the column test relies on, so a row has
        // to say otherwise.
        g->isVertical = false;
        // A group without a style passes its outer margins to the parent; one with a style takes
        // them into its padding. The null default therefore selects a behaviour, not just a look.
        if (style != nullptr) g->set_style(style);
        for (GUILayoutEntry* c : children) g->Add(c);
        return g;
    }
    static GUILayoutOptions* Options(std::initializer_list<GUILayoutOption*> list) {
        auto* options = GUILayoutOptions::New(static_cast<int32_t>(list.size()));
        int32_t i = 0;
        // The order of the list is kept, because options are applied one after the other and later
        // ones can override earlier ones.
        for (GUILayoutOption* o : list) (*options)[i++] = o;
        return options;
    }
    static GUILayoutOption* Option(GUILayoutOption::Type type, float v) {
        // The value is boxed as a float, the type the width and height options expect. An integer
        // box fails when it is read.
        return managed::New<GUILayoutOption>(type, managed::Box(v));
    }
};

TEST_F(GUILayoutEntryTest, RowsMoveEveryChildTowardsItsMaximumAndShareOnlyWhatLiesBeyondByStretch) {
    struct Case {
        const char* name;
        int32_t firstStretch;
        float width;
        float x0, w0, x1, w1;
    };
    // The row's limits are 100 and 200. A width of 150 is half way, so both children get 50 + 0.5
    // * 50 = 75. At 260 the 60 beyond the maximum go to the stretching child, 100 + 60 = 160; at
    // 250 nobody takes the 50 left over. At 50 both keep their minimum and run past the row.
    const Case cases[] = {
        {"halfway between minimum and maximum", 0, 150, 0, 75, 75, 75},
        {"beyond every maximum, nobody stretches", 0, 250, 0, 100, 100, 100},
        {"beyond every maximum, the stretching child takes it", 1, 260, 0, 160, 160, 100},
        {"below every minimum", 0, 50, 0, 50, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GUIStyle* none = GUIStyle::get_none();
        GUILayoutEntry* a = Entry(50, 100, 10, none, c.firstStretch);
        GUILayoutEntry* b = Entry(50, 100, 10, none);
        GUILayoutGroup* row = Row({a, b});
        // Gathers the children's minimum and maximum, which SetHorizontal needs to divide the
        // width.
        row->CalcWidth();
        row->SetHorizontal(0, c.width);
        EXPECT_FLOAT_EQ(a->rect.m_XMin, c.x0);
        EXPECT_FLOAT_EQ(a->rect.m_Width, c.w0);
        EXPECT_FLOAT_EQ(b->rect.m_XMin, c.x1);
        EXPECT_FLOAT_EQ(b->rect.m_Width, c.w1);
    }
}

TEST_F(GUILayoutEntryTest, PositionsAndSizesAreRoundedHalvesAwayFromZeroWhileTheRunningPositionKeepsItsFraction) {
    GUIStyle* none = GUIStyle::get_none();
    GUILayoutEntry* a = Entry(10.5f, 10.5f, 10, none);
    GUILayoutEntry* b = Entry(10.5f, 10.5f, 10, none);
    GUILayoutEntry* c = Entry(10.5f, 10.5f, 10, none);
    GUILayoutGroup* row = Row({a, b, c});
    row->CalcWidth();
    // The running positions are 0, 10.5 and 21. Rounding happens when a position is written to a
    // child, not in the sum; adding up rounded widths of 11 would put the third child at 22.
    row->SetHorizontal(0, 31.5f);
    EXPECT_FLOAT_EQ(a->rect.m_XMin, 0);
    EXPECT_FLOAT_EQ(a->rect.m_Width, 11);
    EXPECT_FLOAT_EQ(b->rect.m_XMin, 11);  // round(10.5)
    EXPECT_FLOAT_EQ(c->rect.m_XMin, 21);  // round(21.0), not 22
}

TEST_F(GUILayoutEntryTest, MarginsCollapseBetweenNeighboursAndOuterOnesBecomePaddingOrTheGroupsOwnMargin) {
    GUIStyle* margin4 = MarginStyle(4);
    // Without a style the outer margins are handed to the parent.
    GUILayoutGroup* plain = Row({Entry(10, 10, 10, margin4), Entry(10, 10, 10, margin4)});
    plain->spacing = 2;
    plain->CalcWidth();
    EXPECT_FLOAT_EQ(plain->minWidth, 10 + 2 + 4 + 10);  // one gap of max(4, 4) plus the spacing
    EXPECT_EQ(plain->get_margin()->get_left(), 4);
    EXPECT_EQ(plain->get_margin()->get_right(), 4);
    // With a style they enlarge the padding.
    GUILayoutGroup* styled = Row({Entry(10, 10, 10, margin4), Entry(10, 10, 10, margin4)}, MarginStyle(0, 1));
    styled->spacing = 2;
    styled->CalcWidth();
    // The style's own padding of 1 is not added to the margin of 4; the larger of the two counts,
    // so the total is 34.
    EXPECT_FLOAT_EQ(styled->minWidth, 4 + 26 + 4);
    styled->SetHorizontal(0, styled->minWidth);
    EXPECT_FLOAT_EQ((*styled->entries)[0]->rect.m_XMin, 4);
    EXPECT_FLOAT_EQ((*styled->entries)[1]->rect.m_XMin, 4 + 10 + 4 + 2);
    // An empty group with a style is as wide as its padding.
    GUILayoutGroup* empty = Row({}, MarginStyle(0, 3));
    empty->CalcWidth();
    EXPECT_FLOAT_EQ(empty->minWidth, 6);
    EXPECT_FLOAT_EQ(empty->maxWidth, 6);
}

TEST_F(GUILayoutEntryTest, OptionsApplyInOrderAndAMaximumStopsAGroupFromStretching) {
    using T = GUILayoutOption::Type;
    struct Case {
        const char* name;
        T first;
        float firstValue;
        T second;
        float secondValue;
        float minW, maxW;
    };
    // Starting from 50 to 80: a minimum of 200 lifts both limits to 200, then the maximum of 100
    // pulls both down. In the second case the maximum gives 50 to 100, then the minimum lifts both
    // to 200.
    const Case cases[] = {
        {"a maximum lowers the minimum", T::minWidth, 200, T::maxWidth, 100, 100, 100},
        {"a minimum raises the maximum", T::maxWidth, 100, T::minWidth, 200, 200, 200},
        {"fixed wins when last", T::minWidth, 200, T::fixedWidth, 30, 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* e =
            managed::New<GUILayoutEntry>(50, 80, 10, 10, GUIStyle::get_none(),
                                         Options({Option(c.first, c.firstValue), Option(c.second, c.secondValue)}));
        EXPECT_FLOAT_EQ(e->minWidth, c.minW);
        EXPECT_FLOAT_EQ(e->maxWidth, c.maxW);
    }
    // A value of the wrong kind fails with an invalid cast; the options before it stay applied.
    auto* bad =
        Options({Option(T::minWidth, 60), managed::New<GUILayoutOption>(T::maxWidth, managed::Box<int32_t>(1))});
    auto* e = managed::New<GUILayoutEntry>(50, 80, 10, 10, GUIStyle::get_none());
    // The second option holds a boxed integer where a float is expected, and unboxing does not
    // convert between the two.
    EXPECT_THROW(e->ApplyOptions(bad), managed::ManagedException);
    EXPECT_FLOAT_EQ(e->minWidth, 60);

    // A width option on a group marks the height flag; a maximum keeps the group from stretching.
    GUILayoutGroup* group = Row({Entry(10, 10, 10, GUIStyle::get_none(), 1)});
    group->ApplyOptions(Options({Option(T::maxWidth, 300)}));
    EXPECT_TRUE(group->userSpecifiedHeight);
    EXPECT_FALSE(group->userSpecifiedWidth);
    group->CalcWidth();
    // The child wants to stretch, and without the maximum the group would take that over from it.
    EXPECT_EQ(group->stretchWidth, 0);
}

TEST_F(GUILayoutEntryTest, VerticalGroupsStackHeightsWithSpacingAndRowsShareOne) {
    GUIStyle* none = GUIStyle::get_none();
    auto* column = managed::New<GUILayoutGroup>();
    column->spacing = 5;
    column->Add(managed::New<GUILayoutEntry>(10, 10, 20, 20, none));
    column->Add(managed::New<GUILayoutEntry>(10, 10, 30, 30, none));
    column->CalcWidth();
    column->SetHorizontal(0, 10);
    column->CalcHeight();
    // 20 + 5 + 30; the spacing is counted between children, not after the last one.
    EXPECT_FLOAT_EQ(column->childMinHeight, 55);
    column->SetVertical(0, 55);
    EXPECT_FLOAT_EQ((*column->entries)[1]->rect.m_YMin, 25);

    GUILayoutGroup* row =
        Row({managed::New<GUILayoutEntry>(10, 10, 20, 20, none), managed::New<GUILayoutEntry>(10, 10, 30, 30, none)});
    row->CalcWidth();
    row->SetHorizontal(0, 20);
    row->CalcHeight();
    // Children of a row lie side by side, so the tallest decides and heights are not added.
    EXPECT_FLOAT_EQ(row->minHeight, 30);
}

TEST_F(GUILayoutEntryTest, ScrollGroupsAskLittleOfTheirParentAndLayTheirContentOutAtItsOwnSize) {
    auto* scroll = managed::New<GUIScrollGroup>();
    GUIStyle* bar = MarginStyle(0);
    bar->set_fixedHeight(15);
    scroll->horizontalScrollbar = bar;
    scroll->verticalScrollbar = bar;
    // Larger than the group in both directions: 500 against 200 across and 400 against 100 down.
    GUILayoutEntry* content = Entry(500, 500, 400, GUIStyle::get_none());
    scroll->Add(content);
    scroll->CalcWidth();
    // The content's 500 is not passed on. A small minimum lets the parent shrink the view, and
    // scrolling makes up for the rest.
    EXPECT_FLOAT_EQ(scroll->minWidth, 32);
    scroll->SetHorizontal(0, 200);
    EXPECT_TRUE(scroll->needsHorizontalScrollbar);
    EXPECT_FLOAT_EQ(content->rect.m_Width, 500);
    EXPECT_FLOAT_EQ(scroll->rect.m_Width, 200);
    // The client size is the space the content is laid out in, while rect is the part visible in
    // the parent.
    EXPECT_FLOAT_EQ(scroll->clientWidth, 500);
    scroll->CalcHeight();
    EXPECT_FLOAT_EQ(scroll->minHeight, 32);
    scroll->SetVertical(0, 100);
    EXPECT_FLOAT_EQ(scroll->clientHeight, 400);
    EXPECT_FLOAT_EQ(scroll->rect.m_Height, 100);
}

TEST_F(GUILayoutEntryTest, AWordWrapSizerWithAFixedHeightNeverMeasuresItsHeight) {
    auto* style = MarginStyle(0);
    style->set_wordWrap(true);
    auto* sizer = managed::New<GUIWordWrapSizer>(
        style, GUIContent::Temp(System::String::New("some words")),
        Options({managed::New<GUILayoutOption>(GUILayoutOption::Type::fixedHeight, managed::Box(40.0f))}));
    // A width this small would make measured text wrap into many lines, so a height of 40 can come
    // only from the option.
    sizer->rect.m_Width = 1;
    sizer->CalcHeight();
    EXPECT_FLOAT_EQ(sizer->minHeight, 40);
    EXPECT_FLOAT_EQ(sizer->maxHeight, 40);
    EXPECT_EQ(sizer->content->get_text()->ToUTF8(), "some words");  // a copy of its own
}

TEST_F(GUILayoutEntryTest, TheTextFormNamesTypeStyleRectangleAndLimits) {
    GUILayoutGroup* row = Row({Entry(50, 100, 10, GUIStyle::get_none(), 1)});
    row->CalcWidth();
    row->SetHorizontal(0, 150);
    const std::string text = row->ToString()->ToUTF8();
    EXPECT_NE(text.find("MorvaEngine.GUILayoutGroup-"), std::string::npos) << text;
    EXPECT_NE(text.find("\n    MorvaEngine.GUILayoutEntry-"), std::string::npos) << text;
    // The minimum and the maximum width, followed by a plus because the child stretches.
    EXPECT_NE(text.find("W: 50-100+"), std::string::npos) << text;
    // The indentation is static and grows while children are written. It must be back at 0, or the
    // next text would start shifted.
    EXPECT_EQ(GUILayoutEntry::indent, 0);
}

}  // namespace GUILayoutEntrySuite
