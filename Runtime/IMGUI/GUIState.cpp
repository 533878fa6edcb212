/*
 * Carries one event at a time through the GUI: gives each control an ID that lasts from pass to
 * pass, filters what the control sees of the event, and moves the mouse position into the
 * innermost clip. The clip stack rewrites the event on Begin, Push, Pop and a matrix change,
 * working from the absolute mouse that Begin saved, and End puts the screen values back.
 * BeginOnGUI selects the ID list that GetControlID walks; on a key press that walk also notes the
 * neighbours of the focused control, from which CycleKeyboardFocus picks.
 */
#include "Runtime/IMGUI/GUIState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "platform/ios/Screen.h"

namespace {
GUIState* gGUIState = nullptr;
GUIMasterEventHook gMasterEventHook = nullptr;

// The root record: local space equals GUI space, and it covers any screen.
GUIClipRecord MakeRootClipRecord() {
    GUIClipRecord root;
    root.visible = Rectf(-10000, -10000, 40000, 40000);
    root.pushed = root.visible;
    // Cancels the visible origin: -10000 + 10000 = 0, so a rectangle pushed at x = 10 starts at
    // GUI x = 10. globalScroll stays 0 to keep this 10000 out of the sums.
    root.scroll = Vector2f(10000, 10000);
    root.globalScroll = Vector2f(0, 0);
    root.renderOffset = Vector2f(0, 0);
    return root;
}

// The point through the matrix with perspective division; (0, 0) when the divisor is about 0.
Vector2f GUIProjectPoint(const Matrix4x4f& m, float x, float y) {
    const float* d = m.GetPtr();
    const float px = d[0] * x + d[4] * y + d[12];
    const float py = d[1] * x + d[5] * y + d[13];
    const float w = d[3] * x + d[7] * y + d[15];
    if (std::fabs(w) <= 1e-7f) return Vector2f(0, 0);
    return Vector2f(px / w, py / w);
}

// Inverts nothing itself: callers pass the matrix that is already inverted. The point is taken at
// z = 0 and the resulting z is dropped.
Vector2f GUIInverseAffine(const Matrix4x4f& m, Vector2f p) {
    Vector3f v = m.MultiplyPoint3(Vector3f(p.x, p.y, 0));
    return Vector2f(v.x, v.y);
}

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
float GUIRoundHalfUp(float v) { return std::floor(v + 0.5f); }
}  // namespace

// The entries stay, so a repeated control sequence finds its old IDs again from position 0. In the
// ID fields -1 means none seen in this pass.
void ObjectGUIState::ResetPass() {
    position = 0;
    firstID = lastID = previousID = nextID = -1;
    hasKeyboardControl = false;
    cycleState = kSearching;
}

GUIGlobalControlState& GetGUIGlobalControlState() {
    // Lives until the process ends: hot control and the ID counter outlive every state.
    static GUIGlobalControlState* state = new GUIGlobalControlState();
    return *state;
}

// ----- clip stack -----

GUIClipState::GUIClipState() : m_AbsoluteMouse(0, 0), m_PreviousAbsoluteMouse(0, 0), m_VisibleRect() {}

// The event must still be in screen space here, because the two saved mouse positions are the
// source of every later conversion. For a scroll-wheel event the delta is the scroll amount;
// subtracting it here lets End recover it by the opposite subtraction.
void GUIClipState::Begin(InputEvent& event) {
    m_AbsoluteMouse = event.mousePosition;
    m_PreviousAbsoluteMouse = event.mousePosition - event.delta;
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
    m_Stack.clear();
    m_Stack.push_back(MakeRootClipRecord());
    Apply(event);
}

void GUIClipState::End(InputEvent& event) {
    // One record, the root, should remain. An event that ended as Ignore or Used is not checked
    // for balance.
    if (m_Stack.size() != 1 && event.type != InputEvent::kIgnore && event.type != InputEvent::kUsed) {
        if (m_Stack.empty()) {
            ErrorString("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
            return;
        }
        ErrorString("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
    }
    if (!m_Stack.empty()) {
        // Only one record goes; the next Begin empties whatever an unbalanced call left.
        m_Stack.pop_back();
        event.mousePosition = m_AbsoluteMouse;
        event.delta = m_AbsoluteMouse - m_PreviousAbsoluteMouse;
    }
}

// Intersects the rectangle, given in the parent's local space, with the parent's visible area.
// What is cut off at the left or top moves into the scroll, so local (0, 0) stays at the
// rectangle's own corner plus the scroll. Example: the parent is visible from x = 10 to 110 with
// scroll 0, and x = -5, width 50 is pushed. Then left = 5 and right = 55, so visible.x = 10, the
// scroll is -5 and the width 45; local 0 lies at 10 - 5 = 5.
void GUIClipState::Push(InputEvent& event, const Rectf& r, Vector2f scroll, Vector2f renderOffset, bool resetOffset) {
    if (m_Stack.empty()) {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    const GUIClipRecord& p = m_Stack.back();
    const float left = r.x + p.visible.x + p.scroll.x;
    const float right = p.scroll.x + p.visible.x + r.x + r.width;
    const float top = r.y + p.visible.y + p.scroll.y;
    const float bottom = p.scroll.y + p.visible.y + r.y + r.height;

    GUIClipRecord record;
    record.pushed = r;
    Vector2f newScroll;
    if (left >= p.visible.x) {
        record.visible.x = left;
        newScroll.x = scroll.x;
    } else {
        record.visible.x = p.visible.x;
        newScroll.x = scroll.x + (left - p.visible.x);
    }
    if (top >= p.visible.y) {
        record.visible.y = top;
        newScroll.y = scroll.y;
    } else {
        record.visible.y = p.visible.y;
        newScroll.y = scroll.y + (top - p.visible.y);
    }
    // The outer max gives a rectangle wholly outside the parent a size of 0, never a negative one.
    record.visible.width =
        std::max(std::min(right, p.visible.x + p.visible.width), record.visible.x) - record.visible.x;
    record.visible.height =
        std::max(std::min(bottom, p.visible.y + p.visible.height), record.visible.y) - record.visible.y;
    record.scroll = newScroll;
    record.globalScroll = newScroll + p.globalScroll;
    // SetUpDevice subtracts this offset from the visible origin. With resetOffset the origin
    // itself is part of it, so drawing no longer depends on where the parents lie; otherwise the
    // offsets add up down the stack.
    record.renderOffset = resetOffset ? newScroll + Vector2f(record.visible.x, record.visible.y) + renderOffset
                                      : p.renderOffset + renderOffset;
    // The parent reference p points into this vector, and push_back may move its storage, so p
    // must not be read after this line.
    m_Stack.push_back(record);
    Apply(event);
}

void GUIClipState::Pop(InputEvent& event) {
    // The root record can't be popped here; only End removes it.
    if (m_Stack.size() < 2) {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    m_Stack.pop_back();
    Apply(event);
}

void GUIClipState::SetMatrix(InputEvent& event, const Matrix4x4f& matrix) {
    // Inverted into a local first, so a matrix that fails leaves both stored matrices as they were
    // and still matching.
    Matrix4x4f inverse;
    if (!InvertMatrix4x4Full(matrix, inverse)) {
        ErrorString(
            "Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale by 0 on "
            "Z-axis?");
        return;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    if (!m_Stack.empty()) Apply(event);
}

// Undoes the GUI matrix first, then the clip origin. With a scale of 2 and a clip at x = 10
// without scroll, screen x = 60 becomes GUI 30 and local 20. With an empty stack the result stays
// in GUI space.
Vector2f GUIClipState::Clip(Vector2f screenPoint) const {
    Vector2f gui = GUIInverseAffine(m_InverseMatrix, screenPoint);
    if (m_Stack.empty()) return gui;
    const GUIClipRecord& r = m_Stack.back();
    return Vector2f(gui.x - r.visible.x - r.scroll.x, gui.y - r.visible.y - r.scroll.y);
}

// Recomputes everything from the absolute mouse instead of adjusting the last result, so a Pop
// gives back exactly what the parent had.
void GUIClipState::Apply(InputEvent& event) {
    if (m_Stack.empty()) return;
    const GUIClipRecord& r = m_Stack.back();
    event.mousePosition = Clip(m_AbsoluteMouse);
    // The visible rectangles are kept in GUI space, so the inside test needs the point before the
    // clip origin is subtracted.
    const Vector2f gui = GUIInverseAffine(m_InverseMatrix, m_AbsoluteMouse);
    m_MouseInside = r.visible.Contains(gui.x, gui.y) ? ~0 : 0;
    // A scroll-wheel event keeps its scroll amount as delta.
    if (event.type != InputEvent::kScrollWheel) event.delta = event.mousePosition - Clip(m_PreviousAbsoluteMouse);
    // Must be set before SetUpDevice, which loads the clip texture matrix from it.
    m_VisibleRect = Rectf(-r.scroll.x, -r.scroll.y, r.visible.width, r.visible.height);
    if (event.type == InputEvent::kRepaint) SetUpDevice(r);
}

void GUIClipState::SetUpDevice(const GUIClipRecord& r) {
    if (!IsGfxDevice()) return;
    GfxDevice& device = GetGfxDevice();
    const float W = float(ios::GetScreenManager().GetWidth());
    const float H = float(ios::GetScreenManager().GetHeight());
    if (W <= 0 || H <= 0) return;
    const float x0 = GUIRoundHalfUp(r.visible.x - r.renderOffset.x);
    const float y0 = GUIRoundHalfUp(r.visible.y - r.renderOffset.y);
    const float w = r.visible.width < 0 ? 0 : GUIRoundHalfUp(r.visible.width);
    const float h = r.visible.height < 0 ? 0 : GUIRoundHalfUp(r.visible.height);

    const Vector2f p = GUIProjectPoint(m_Matrix, x0, y0);
    const Vector3f s(w / W, h / H, 1);
    Matrix4x4f scale;
    scale.SetScale(s);
    Matrix4x4f translate;
    translate.SetTranslate(Vector3f(p.x * s.x, p.y * s.y, 0));
    const Matrix4x4f m1 = translate * scale;

    device.SetViewport(0, 0, int(W), int(H));

    const Vector2f q = GUIProjectPoint(m_Matrix, -r.scroll.x, -r.scroll.y);
    Matrix4x4f ortho;
    // The larger y is passed as the bottom, which makes y grow downwards as in GUI space.
    ortho.SetOrtho(q.x * s.x, q.x * s.x + w, q.y * s.y + h, q.y * s.y, -1, 1);
    Matrix4x4f projection = ortho * m1 * m_Matrix;
    if (device.UsesHalfTexelOffset()) {
        Matrix4x4f shift;
        // Clip space is 2 units wide, so 1 / W is half a pixel. The shift is multiplied on the
        // left to act after the projection.
        shift.SetTranslate(Vector3f(-1.0f / W, 1.0f / H, 0));
        projection = shift * projection;
    }
    device.SetProjectionMatrix(projection.GetPtr());
    Matrix4x4f identity;
    device.SetViewMatrix(identity.GetPtr());
    SetGUIClipTextureMatrix(m_VisibleRect);
}

// Maps the rectangle's edges to 1/16 and 15/16 of the texture, one texel in from each side. For x
// = 5 and width 45, local 5 gives 0.0625 and local 50 gives 0.9375. A size of zero or less takes
// an infinite scale, so a negative one can't mirror the mapping.
Matrix4x4f ComputeGUIClipTextureMatrix(const Rectf& rect) {
    const float inf = std::numeric_limits<float>::infinity();
    const float sx = rect.width > 0 ? 0.875f / rect.width : inf;
    const float sy = rect.height > 0 ? 0.875f / rect.height : inf;
    Matrix4x4f m;
    for (float& v : m.m_Data) v = 0;
    m.Get(0, 0) = sx;
    m.Get(1, 1) = sy;
    m.Get(0, 3) = 0.0625f - rect.x * sx;
    m.Get(1, 3) = 0.0625f - rect.y * sy;
    m.Get(2, 3) = 1;
    m.Get(3, 3) = 1;
    return m;
}

void SetGUIClipTextureMatrix(const Rectf& rect) {
    if (!IsGfxDevice()) return;
    // "_GUIClipTextureMatrix" in the built-in matrix table.
    static const int kGUIClipTextureMatrixIndex = [] {
        for (int i = 0; i < kBuiltinMatrixParamCount; ++i)
            if (std::string(GetBuiltinMatrixName(i)) == "_GUIClipTextureMatrix") return i;
        return -1;
    }();
    // The table is searched only once; if the name is absent, each later call ends here.
    if (kGUIClipTextureMatrixIndex < 0) return;
    GetGfxDevice().GetBuiltinParamValues().GetMatrixParam(kGUIClipTextureMatrixIndex) =
        ComputeGUIClipTextureMatrix(rect);
}

// One object shared by all callers and never freed: filling it again overwrites what the previous
// caller put in.
Morva::GUIContent& GetTempGUIContent() {
    static Morva::GUIContent* content = new Morva::GUIContent();
    return *content;
}

// ----- the state -----

GUIState::GUIState() : m_Global(&GetGUIGlobalControlState()), m_CurrentEvent(&m_PrivateEvent) {}

// Frees whatever the pointers hold now, whether the manager lent the map or GetControlIDImpl
// allocated it, so no one may use either afterwards.
GUIState::~GUIState() {
    delete m_NamedControls;
    DestroyGUIWindowList(m_Windows);
}

void GUIState::SetEvent(const InputEvent& event) {
    // Runs before the copy because it may change which event is current. The comparison below then
    // skips copying an event onto itself.
    if (gMasterEventHook != nullptr) gMasterEventHook();
    if (m_CurrentEvent != &event) *m_CurrentEvent = event;
}

void GUIState::BeginOnGUI(ObjectGUIState& list) {
    m_CurrentIDList = &list;
    m_Color = m_BackgroundColor = m_ContentColor = ColorRGBAf(1, 1, 1, 1);
    m_Enabled = 1;
    m_Changed = 0;
    m_Depth = 1;
    list.ResetPass();
    ++m_OnGUIDepth;
}

// Drops a name no control took, so it can't reach the next owner. The current list becomes null,
// not the one before, so a caller that nests OnGUI calls has to select its own list again.
void GUIState::EndOnGUI() {
    m_NextControlName.reset();
    m_CurrentIDList = nullptr;
    --m_OnGUIDepth;
}

int GUIState::GetControlID(int hint, int focusType) { return GetControlIDImpl(hint, focusType, nullptr); }
int GUIState::GetControlID(int hint, int focusType, const Rectf& rect) {
    return GetControlIDImpl(hint, focusType, &rect);
}

// Matches the control to its entry by hint and call order. With hints A, B, C stored, the calls A,
// X, B keep A's ID; X is not found and goes to the end, and B, searched from there, gets a new ID
// too. The next pass with A, X, B finds all three. Without a list each call takes a fresh ID, and
// for a Used event the result is -1 and the position doesn't move.
int GUIState::GetControlIDImpl(int hint, int focusType, const Rectf* rect) {
    if (m_CurrentIDList == nullptr) return m_Global->nextControlID++;
    ObjectGUIState& list = *m_CurrentIDList;
    const int type = m_CurrentEvent->type;
    int result = -1;
    if (type != InputEvent::kUsed) {
        // Keyboard (1) and values above Passive (2) qualify; Native (0) doesn't.
        const bool focusable = focusType == kGUIFocusKeyboard || focusType > kGUIFocusPassive;
        // Forward scan from the last match: an unchanged sequence costs one comparison per control.
        int found = -1;
        for (size_t i = size_t(std::max(list.position, 0)); i < list.entries.size(); ++i)
            if (list.entries[i].hint == hint) {
                found = int(i);
                break;
            }
        if (found >= 0 && list.entries[size_t(found)].id != 0) {
            list.position = found + 1;
            result = list.entries[size_t(found)].id;
        } else {
            ControlIDEntry entry;
            entry.hint = hint;
            entry.id = m_Global->nextControlID++;
            entry.focusable = focusable;
            list.entries.push_back(entry);
            list.position = int(list.entries.size());
            result = entry.id;
        }
        // Notes the Tab neighbours for CycleKeyboardFocus. For focusable IDs 11, 12, 13 with 12
        // focused, first and previous become 11, next and last 13. If the focused control is not
        // in this list, previousID just ends as the last one, but hasKeyboardControl stays false
        // and nobody reads it.
        if (type == InputEvent::kKeyDown && m_Enabled == 1 && focusable) {
            if (list.cycleState == ObjectGUIState::kKeyboardControlSeen) {
                list.nextID = result;
                list.cycleState = ObjectGUIState::kNextTaken;
            } else if (list.cycleState == ObjectGUIState::kSearching) {
                if (list.firstID == -1) list.firstID = result;
                if (result == m_KeyboardControl) {
                    list.cycleState = ObjectGUIState::kKeyboardControlSeen;
                    list.hasKeyboardControl = true;
                } else {
                    list.previousID = result;
                }
            }
            list.lastID = result;
        }
        // Position is one past the entry just matched or added, hence the - 1. Layout passes leave
        // the stored rectangle alone.
        if (rect != nullptr && type != InputEvent::kLayout && focusable && list.position > 0)
            list.entries[size_t(list.position - 1)].rect = *rect;
    }
    // A passive control leaves the name waiting for the next control that isn't passive.
    if (focusType != kGUIFocusPassive && m_NextControlName) {
        if (m_NamedControls == nullptr) m_NamedControls = new NamedControlMap();
        NamedControl& named = (*m_NamedControls)[*m_NextControlName];
        named.controlID = result;
        named.windowID = GetCurrentWindowID();
        m_NextControlName.reset();
    }
    return result;
}

int GUIState::GetCurrentWindowID() const {
    if (m_Windows == nullptr || m_Windows->currentWindow == nullptr) return -1;
    return m_Windows->currentWindow->id;
}

// An unknown name clears the keyboard control and passes window -1, the value for no window.
void GUIState::FocusControl(const std::string& name) {
    if (m_NamedControls != nullptr) {
        auto it = m_NamedControls->find(name);
        if (it != m_NamedControls->end()) {
            m_KeyboardControl = it->second.controlID;
            FocusWindow(*this, it->second.windowID);
            return;
        }
    }
    m_KeyboardControl = 0;
    FocusWindow(*this, -1);
}

// Relies on the pass state the lists gathered during a key press, so it must run before they are
// reset. With list one holding 11 and 12 and list two holding 21, forward from 12 finds no next
// and takes 21; forward from 21 wraps to 11, and backward from 21 gives 12. With nothing focusable
// the result is 0.
void GUIState::CycleKeyboardFocus(const std::vector<ObjectGUIState*>& lists, bool forward) {
    const int n = int(lists.size());
    int result = 0;
    if (n > 0) {
        int q = -1;
        for (int i = 0; i < n; ++i)
            if (lists[size_t(i)]->hasKeyboardControl) {
                q = i;
                break;
            }
        if (forward) {
            if (q >= 0 && lists[size_t(q)]->nextID != -1) {
                result = lists[size_t(q)]->nextID;
            } else {
                // The focused list itself comes last in the search, so a single list wraps round
                // to its own first control.
                const int start = q >= 0 ? (q + 1) % n : 0;
                for (int k = 0; k < n; ++k) {
                    const ObjectGUIState* list = lists[size_t((start + k) % n)];
                    if (list->firstID != -1) {
                        result = list->firstID;
                        break;
                    }
                }
            }
        } else {
            if (q >= 0 && lists[size_t(q)]->previousID != -1) {
                result = lists[size_t(q)]->previousID;
            } else {
                // Without a focused list the search runs from n - 1 down to 0; otherwise it starts
                // before q and ends on q itself.
                const int stopAt = q >= 0 ? q : 0;
                int index = q >= 0 ? q : n;
                for (;;) {
                    index = index == 0 ? n - 1 : index - 1;
                    if (lists[size_t(index)]->lastID != -1) {
                        result = lists[size_t(index)]->lastID;
                        break;
                    }
                    if (index == stopAt) break;
                }
            }
        }
    }
    m_KeyboardControl = result;
}

// While a control is hot, others see mouse and key events only with the mouse inside the clip,
// except that the keyboard control still gets keys and scrolling. With 12 hot and the mouse
// outside, 12 sees a MouseUp and 13 sees Ignore. The range tests depend on the order of the event
// type values.
int GUIState::GetEventTypeForControl(const InputEvent& event, int controlID) const {
    const int t = event.type;
    const int hot = m_Global->hotControl;
    if (hot == 0) return GetFilteredEventType(event);
    const bool inside = m_Clip.IsMouseInside();
    if (t >= InputEvent::kKeyDown && t <= InputEvent::kScrollWheel) {
        if (m_Enabled == 0) return InputEvent::kIgnore;
        return inside || controlID == hot || controlID == m_KeyboardControl ? t : int(InputEvent::kIgnore);
    }
    if (t >= InputEvent::kMouseDown && t <= InputEvent::kMouseDrag) {
        if (m_Enabled == 0) return InputEvent::kIgnore;
        if (inside) return t;
        return controlID == hot ? t : int(InputEvent::kIgnore);
    }
    return t;
}

int GUIState::GetFilteredEventType(const InputEvent& event) const {
    const int t = event.type;
    if (m_Enabled != 0) {
        // MouseDrag and key events are not listed, so they pass even with the mouse outside the
        // clip.
        if (!m_Clip.IsMouseInside() && (t == InputEvent::kMouseDown || t == InputEvent::kMouseUp ||
                                        t == InputEvent::kDragUpdated || t == InputEvent::kDragPerform))
            return InputEvent::kIgnore;
        return t;
    }
    // A disabled control still takes part in Layout and Repaint, so it keeps its place and is
    // drawn.
    switch (t) {
        case InputEvent::kRepaint:
        case InputEvent::kLayout:
        case InputEvent::kUsed:
            return t;
        default:
            return InputEvent::kIgnore;
    }
}

// Creates the state on demand, even after DestroyGUIState; GetGUIStatePtr is the way to ask
// without creating one.
GUIState& GetGUIState() {
    if (gGUIState == nullptr) CreateGUIState();
    return *gGUIState;
}
GUIState* GetGUIStatePtr() { return gGUIState; }

void CreateGUIState() {
    if (gGUIState == nullptr) gGUIState = new GUIState();
}

void DestroyGUIState() {
    delete gGUIState;
    gGUIState = nullptr;
}

void SetGUIMasterEventHook(GUIMasterEventHook hook) { gMasterEventHook = hook; }
