/*
 * Checks the GUI state: control IDs, named and Tab keyboard focus, event filtering, clip mapping,
 * frame resets, and window calls with an unknown ID. GUIStateTest builds a new GUIState around
 * each test, and BeginPass and EndPass bracket a simulated OnGUI pass, so a test can replay one
 * owner's list under several event types and compare IDs. GUILogCapture gathers messages in one
 * static list, so starting a second capture also empties what the first one saw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"

namespace {

// Collects the log lines the GUI reports.
struct GUILogCapture {
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    GUILogCapture() {
        Lines().clear();
        SetLogReceivedCallback([](const std::string& m, const std::string&, LogType) { Lines().push_back(m); }, false);
    }
    ~GUILogCapture() { SetLogReceivedCallback(nullptr, false); }
    bool Has(const std::string& text) const {
        for (const std::string& line : Lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

class GUIStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Destroying first drops any state left from before. The hot control is cleared by hand
        // because it is kept in the global control state, which is fetched apart from GUIState.
        DestroyGUIState();
        CreateGUIState();
        GetGUIGlobalControlState().hotControl = 0;
    }
    void TearDown() override { DestroyGUIState(); }

    GUIState& S() { return GetGUIState(); }
    InputEvent& E() { return S().GetEvent(); }

    // One OnGUI pass of `list` for an event of `type`.
    void BeginPass(ObjectGUIState& list, int type) {
        E().type = type;
        S().m_Clip.Begin(E());
        S().BeginOnGUI(list);
    }
    void EndPass() {
        S().EndOnGUI();
        S().m_Clip.End(E());
    }
};

// IDs are matched by hint, searching forward from the list's position. Layout leaves the entries
// A, B, A. On repaint the first A takes entry 0, the second passes over B and takes entry 2, and
// the B asked for last finds nothing ahead, so it becomes the fourth entry.
TEST_F(GUIStateTest, ControlIDsStayStableWhenAHintIsSkipped) {
    ObjectGUIState list;
    const int A = 1, B = 2;
    BeginPass(list, InputEvent::kLayout);
    const int a1 = S().GetControlID(A, kGUIFocusPassive);
    const int b1 = S().GetControlID(B, kGUIFocusPassive);
    const int a2 = S().GetControlID(A, kGUIFocusPassive);
    EndPass();
    EXPECT_NE(a1, b1);
    EXPECT_NE(a1, a2);

    BeginPass(list, InputEvent::kRepaint);
    EXPECT_EQ(S().GetControlID(A, kGUIFocusPassive), a1);
    EXPECT_EQ(S().GetControlID(A, kGUIFocusPassive), a2);  // B is skipped, not consumed
    // Nothing matches any more: a new entry at the end.
    const int fresh = S().GetControlID(B, kGUIFocusPassive);
    EXPECT_NE(fresh, b1);
    EndPass();
    EXPECT_EQ(list.entries.size(), 4u);
}

// With no OnGUI frame open there is no list to match against, so the same hint gets the next new
// number.
TEST_F(GUIStateTest, ControlIDOutsideOnGUIIsFreshAndTouchesNoList) {
    const int first = S().GetControlID(5, kGUIFocusKeyboard);
    EXPECT_EQ(S().GetControlID(5, kGUIFocusKeyboard), first + 1);
}

TEST_F(GUIStateTest, UsedEventGivesMinusOneAndConsumesAPendingName) {
    ObjectGUIState list;
    BeginPass(list, InputEvent::kUsed);
    S().SetNameOfNextControl("field");
    EXPECT_EQ(S().GetControlID(3, kGUIFocusKeyboard), -1);
    EXPECT_EQ(list.position, 0);
    ASSERT_NE(S().m_NamedControls, nullptr);
    EXPECT_EQ(S().m_NamedControls->at("field").controlID, -1);
    // The name is dropped even though no real ID was given, or it would stick to a later control.
    EXPECT_FALSE(S().m_NextControlName.has_value());
    EndPass();
}

TEST_F(GUIStateTest, PassiveRequestLeavesTheNameForTheNextKeyboardControl) {
    ObjectGUIState list;
    BeginPass(list, InputEvent::kLayout);
    S().SetNameOfNextControl("x");
    // A passive request must leave the name pending, or the focus call below would pick the wrong
    // control.
    S().GetControlID(1, kGUIFocusPassive);
    const int keyboard = S().GetControlID(2, kGUIFocusKeyboard);
    EndPass();
    ASSERT_NE(S().m_NamedControls, nullptr);
    EXPECT_EQ(S().m_NamedControls->at("x").controlID, keyboard);
    EXPECT_EQ(S().m_NamedControls->at("x").windowID, -1);

    S().FocusControl("x");
    EXPECT_EQ(S().m_KeyboardControl, keyboard);
    // An unknown name clears the keyboard control instead of leaving the old one.
    S().FocusControl("nobody");
    EXPECT_EQ(S().m_KeyboardControl, 0);
    S().m_KeyboardControl = keyboard;
    S().FocusControl("");
    EXPECT_EQ(S().m_KeyboardControl, 0);
}

// Runs a KeyDown pass over two owners with `focusable` keyboard controls each; returns their IDs.
std::vector<int> TabPass(GUIState& s, std::vector<ObjectGUIState*>& lists, int perList) {
    std::vector<int> ids;
    for (ObjectGUIState* list : lists) {
        s.GetEvent().type = InputEvent::kKeyDown;
        s.m_Clip.Begin(s.GetEvent());
        s.BeginOnGUI(*list);
        // The owners share the same hints, but their IDs differ because each owner has its own
        // list. Passing the same lists again gives the same IDs, so the tests can compare with the
        // first run.
        for (int i = 0; i < perList; ++i) ids.push_back(s.GetControlID(100 + i, kGUIFocusKeyboard));
        s.EndOnGUI();
        s.m_Clip.End(s.GetEvent());
    }
    return ids;
}

// TabPass runs again before each CycleKeyboardFocus call, so the cycle works on lists that have
// just been through a pass. The four controls of the two owners form one ring: 0, 1, 2, 3 and back
// to 0.
TEST_F(GUIStateTest, TabWrapsAcrossOwnersBothWays) {
    ObjectGUIState first, second;
    std::vector<ObjectGUIState*> lists = {&first, &second};
    std::vector<int> ids = TabPass(S(), lists, 2);  // first: ids[0], ids[1]; second: ids[2], ids[3]

    S().m_KeyboardControl = ids[3];
    TabPass(S(), lists, 2);
    S().CycleKeyboardFocus(lists, true);
    EXPECT_EQ(S().m_KeyboardControl, ids[0]);  // last control of the last owner wraps to the first

    TabPass(S(), lists, 2);
    S().CycleKeyboardFocus(lists, false);
    EXPECT_EQ(S().m_KeyboardControl, ids[3]);  // backward from the first wraps to the last

    S().m_KeyboardControl = ids[1];
    TabPass(S(), lists, 2);
    S().CycleKeyboardFocus(lists, true);
    EXPECT_EQ(S().m_KeyboardControl, ids[2]);  // across owners

    TabPass(S(), lists, 2);
    S().CycleKeyboardFocus(lists, false);
    EXPECT_EQ(S().m_KeyboardControl, ids[1]);

    // An owner without controls offers no target, so the focus, still on ids[1] from the last
    // step, falls to 0.
    ObjectGUIState empty;
    std::vector<ObjectGUIState*> none = {&empty};
    TabPass(S(), none, 0);
    S().CycleKeyboardFocus(none, true);
    EXPECT_EQ(S().m_KeyboardControl, 0);
}

TEST_F(GUIStateTest, EventFilteringByEnabledClipAndHotControl) {
    ObjectGUIState list;
    BeginPass(list, InputEvent::kMouseDown);
    S().m_Clip.Push(E(), Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    // The mouse (0, 0) screen space is inside; move it outside through a fresh Begin.
    S().m_Clip.Pop(E());
    EndPass();

    InputEvent& e = E();
    e.mousePosition = Vector2f(50, 50);
    e.delta = Vector2f(0, 0);
    S().m_Clip.Begin(e);
    S().m_Clip.Push(e, Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    ASSERT_FALSE(S().m_Clip.IsMouseInside());
    struct Case {
        int type, expected;
    } enabledCases[] = {{InputEvent::kMouseDown, InputEvent::kIgnore},
                        {InputEvent::kMouseUp, InputEvent::kIgnore},
                        {InputEvent::kMouseMove, InputEvent::kMouseMove},
                        {InputEvent::kDragPerform, InputEvent::kIgnore},
                        {InputEvent::kKeyDown, InputEvent::kKeyDown}};
    // With the mouse outside the clip, presses, releases and drops are ignored, but moves and keys
    // still pass. No control is hot here, so control 7 gets the same answer as the plain filter.
    for (const Case& c : enabledCases) {
        e.type = c.type;
        EXPECT_EQ(S().GetEventTypeForControl(e, 7), c.expected) << c.type;
        EXPECT_EQ(S().GetFilteredEventType(e), c.expected) << c.type;
    }
    S().m_Enabled = 0;
    Case disabledCases[] = {{InputEvent::kRepaint, InputEvent::kRepaint},  {InputEvent::kLayout, InputEvent::kLayout},
                            {InputEvent::kUsed, InputEvent::kUsed},        {InputEvent::kKeyDown, InputEvent::kIgnore},
                            {InputEvent::kMouseMove, InputEvent::kIgnore}, {InputEvent::kIgnore, InputEvent::kIgnore}};
    // Disabling blocks input, moves included, yet lets repaint and layout through, so that a
    // disabled control can still be laid out and drawn.
    for (const Case& c : disabledCases) {
        e.type = c.type;
        EXPECT_EQ(S().GetFilteredEventType(e), c.expected) << c.type;
    }
    S().m_Enabled = 1;
    // A hot control keeps getting mouse events outside the clip; others do not.
    GetGUIGlobalControlState().hotControl = 7;
    e.type = InputEvent::kMouseDrag;
    EXPECT_EQ(S().GetEventTypeForControl(e, 7), InputEvent::kMouseDrag);
    EXPECT_EQ(S().GetEventTypeForControl(e, 8), InputEvent::kIgnore);
    e.type = InputEvent::kKeyDown;
    // Keys follow the keyboard control, not the hot one: 9 gets the event while 7 is hot, and 8
    // does not.
    S().m_KeyboardControl = 9;
    EXPECT_EQ(S().GetEventTypeForControl(e, 9), InputEvent::kKeyDown);
    EXPECT_EQ(S().GetEventTypeForControl(e, 8), InputEvent::kIgnore);
    GetGUIGlobalControlState().hotControl = 0;
}

// Push shifts the position by the record's origin, 15 - 10 = 5 and 25 - 20 = 5, while the delta
// stays, since a shift does not change a distance. After End the event holds its screen position
// again.
TEST_F(GUIStateTest, ClipMapsTheMouseIntoTheInnermostRecord) {
    InputEvent& e = E();
    e.type = InputEvent::kMouseDown;
    e.mousePosition = Vector2f(15, 25);
    e.delta = Vector2f(1, 1);
    GUIClipState& clip = S().m_Clip;
    clip.Begin(e);
    EXPECT_EQ(e.mousePosition.x, 15);  // the root's local space is screen space
    clip.Push(e, Rectf(10, 20, 100, 50), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_FLOAT_EQ(e.mousePosition.x, 5);
    EXPECT_FLOAT_EQ(e.mousePosition.y, 5);
    EXPECT_FLOAT_EQ(e.delta.x, 1);
    EXPECT_TRUE(clip.IsMouseInside());
    // A child wholly left of its parent: nothing visible, the clipped distance joins the scroll.
    clip.Push(e, Rectf(-300, 0, 100, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    const GUIClipRecord& child = clip.GetRecord(clip.GetCount() - 1);
    // In the parent's space the child covers -300 to -200 and the parent starts at 0, so the
    // visible width stops at 0 and does not go negative.
    EXPECT_EQ(child.visible.width, 0);
    EXPECT_FLOAT_EQ(child.scroll.x, -300);
    EXPECT_FALSE(clip.IsMouseInside());
    clip.Pop(e);
    clip.Pop(e);
    clip.End(e);
    EXPECT_EQ(e.mousePosition.x, 15);
    EXPECT_EQ(e.delta.x, 1);
}

TEST_F(GUIStateTest, UnbalancedClipsReportExceptForUsedEvents) {
    GUILogCapture log;
    InputEvent& e = E();
    e.type = InputEvent::kRepaint;
    GUIClipState& clip = S().m_Clip;
    clip.Begin(e);
    clip.Pop(e);
    EXPECT_TRUE(log.Has("Invalid GUIClip stack popping"));
    // The root record stays after the refused pop, so the pushes below still have a parent.
    EXPECT_EQ(clip.GetCount(), 1);
    clip.Push(e, Rectf(0, 0, 5, 5), Vector2f(0, 0), Vector2f(0, 0), false);
    clip.Push(e, Rectf(0, 0, 5, 5), Vector2f(0, 0), Vector2f(0, 0), false);
    clip.End(e);
    EXPECT_TRUE(log.Has("You are pushing more GUIClips than you are popping"));
    EXPECT_EQ(clip.GetCount(), 2);  // only one record goes; the next Begin discards the rest

    // Clears the shared lines, so the messages above do not count in the check for silence.
    GUILogCapture quiet;
    e.type = InputEvent::kUsed;
    clip.Begin(e);
    clip.Push(e, Rectf(0, 0, 5, 5), Vector2f(0, 0), Vector2f(0, 0), false);
    clip.End(e);
    EXPECT_TRUE(GUILogCapture::Lines().empty());
    clip.Reset();
    // Reset has removed the root as well, and this push is reported even though the event is used.
    clip.Push(e, Rectf(0, 0, 5, 5), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_TRUE(quiet.Has("GUIClip pushing empty stack not allowed."));
}

TEST_F(GUIStateTest, ClipTextureMatrixMapsTheRectOntoTheOpaqueInterior) {
    const Matrix4x4f m = ComputeGUIClipTextureMatrix(Rectf(10, 20, 100, 50));
    const Vector3f topLeft = m.MultiplyPoint3(Vector3f(10, 20, 0));
    const Vector3f bottomRight = m.MultiplyPoint3(Vector3f(110, 70, 0));
    EXPECT_FLOAT_EQ(topLeft.x, 0.0625f);
    EXPECT_FLOAT_EQ(topLeft.y, 0.0625f);
    EXPECT_FLOAT_EQ(bottomRight.x, 0.9375f);
    EXPECT_FLOAT_EQ(bottomRight.y, 0.9375f);
    const Matrix4x4f empty = ComputeGUIClipTextureMatrix(Rectf(0, 0, 0, 10));
    EXPECT_TRUE(std::isinf(empty.Get(0, 0)));
}

TEST_F(GUIStateTest, SingularMatrixIsRefused) {
    GUILogCapture log;
    InputEvent& e = E();
    S().m_Clip.Begin(e);
    Matrix4x4f singular;
    singular.SetScale(Vector3f(1, 1, 0));
    S().m_Clip.SetMatrix(e, singular);
    EXPECT_TRUE(log.Has("Ignoring invalid matrix"));
    // Still 1, so the old matrix was kept; the refused one has 0 here.
    EXPECT_EQ(S().m_Clip.GetMatrix().Get(2, 2), 1);
}

TEST_F(GUIStateTest, OnGUIFrameResetsColoursFlagsAndDepth) {
    ObjectGUIState list;
    S().m_Color = ColorRGBAf(1, 0, 0, 1);
    S().m_Enabled = 0;
    S().m_Changed = 1;
    S().BeginOnGUI(list);
    EXPECT_EQ(S().m_Color, ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(S().m_Enabled, 1);
    EXPECT_EQ(S().m_Changed, 0);
    EXPECT_EQ(S().m_Depth, 1);
    EXPECT_EQ(S().m_OnGUIDepth, 1);
    S().SetNameOfNextControl("pending");
    S().EndOnGUI();
    EXPECT_EQ(S().m_OnGUIDepth, 0);
    // A name that no control took ends with its frame and cannot reach a control of the next
    // owner.
    EXPECT_FALSE(S().m_NextControlName.has_value());
}

TEST_F(GUIStateTest, WindowRectOfUnknownIDIsZeroAndMoveDoesNothing) {
    EXPECT_EQ(GetWindowRect(S(), 4), Rectf(0, 0, 0, 0));
    MoveWindow(S(), 4, Rectf(1, 2, 3, 4));
    // Still zero, so MoveWindow did not create the window.
    EXPECT_EQ(GetWindowRect(S(), 4), Rectf(0, 0, 0, 0));
    GUILogCapture log;
    DragWindow(S(), Rectf(0, 0, 10, 10));
    EXPECT_TRUE(log.Has("Dragwindow can only be called within a window callback"));
}

}  // namespace
