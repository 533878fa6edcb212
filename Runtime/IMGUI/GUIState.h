#pragma once
// The immediate-mode GUI keeps no widgets: what must last between OnGUI calls, or be shared by the
// controls of one call, lives in the one GUIState. It holds the colours and flags scripts set, the
// control-ID lists of every GUI owner, keyboard focus and Tab cycling, the filtered event type a
// control sees, and the clip stack that maps the mouse into the innermost clip and sets the device up
// for drawing inside it. Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Input/InputEventQueue.h"
#include "Runtime/Text/TextMeshGenerator.h"

struct GUIWindowList;

// The managed FocusType values; anything above Passive counts as keyboard-focusable.
enum GUIFocusType : int32_t { kGUIFocusNative = 0, kGUIFocusKeyboard = 1, kGUIFocusPassive = 2 };

struct ControlIDEntry {
    int32_t hint = 0;
    int32_t id = 0;
    bool focusable = false;
    Rectf rect = Rectf(-1, -1, -1, -1);
};

// The ID list of one GUI owner (a behaviour with OnGUI, or a window). Entries last for the owner's
// life; only the pass state is reset for each OnGUI call.
struct ObjectGUIState {
    enum CycleState : int32_t { kSearching = 1, kKeyboardControlSeen = 2, kNextTaken = 3 };
    int32_t cycleState = kSearching;
    int32_t firstID = -1;
    int32_t lastID = -1;
    int32_t previousID = -1;
    int32_t nextID = -1;
    bool hasKeyboardControl = false;
    std::vector<ControlIDEntry> entries;
    int32_t position = 0;

    void ResetPass();
};

struct NamedControl {
    int32_t controlID = 0;
    int32_t windowID = -1;  // -1 when the control is not inside a window
};
typedef std::map<std::string, NamedControl> NamedControlMap;

// One per process, never freed: the ID counter and the hot control outlive every GUI state.
struct GUIGlobalControlState {
    int32_t nextControlID = 1;
    int32_t hotControl = 0;
    bool hoverAllowed = true;  // cleared for the behaviours painted under a window
};
GUIGlobalControlState& GetGUIGlobalControlState();

struct GUIClipRecord {
    Rectf visible;          // GUI space: what the parents leave visible of the pushed rectangle
    Rectf pushed;           // exactly what Push got
    Vector2f scroll;        // local (0, 0) lies at visible origin + scroll
    Vector2f globalScroll;  // sum of the scrolls below, the root excepted
    Vector2f renderOffset;
};

class GUIClipState {
  public:
    GUIClipState();
    void Begin(InputEvent& event);
    void End(InputEvent& event);
    void Reset() { m_Stack.clear(); }
    void Push(InputEvent& event, const Rectf& screenRect, Vector2f scrollOffset, Vector2f renderOffset,
              bool resetOffset);
    void Pop(InputEvent& event);
    // Ignored, with an error, when the matrix cannot be inverted.
    void SetMatrix(InputEvent& event, const Matrix4x4f& matrix);
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    const Matrix4x4f& GetInverseMatrix() const { return m_InverseMatrix; }
    // Screen space to the local space of the innermost record.
    Vector2f Clip(Vector2f screenPoint) const;
    // The innermost record's visible area in its own local space.
    const Rectf& GetVisibleRect() const { return m_VisibleRect; }
    bool IsMouseInside() const { return m_MouseInside != 0; }
    Vector2f GetAbsoluteMouse() const { return m_AbsoluteMouse; }
    int GetCount() const { return int(m_Stack.size()); }
    const GUIClipRecord& GetRecord(int index) const { return m_Stack[size_t(index)]; }

  private:
    void Apply(InputEvent& event);
    void SetUpDevice(const GUIClipRecord& record);

    std::vector<GUIClipRecord> m_Stack;
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
    Vector2f m_AbsoluteMouse;
    Vector2f m_PreviousAbsoluteMouse;
    Rectf m_VisibleRect;
    int32_t m_MouseInside = 0;
};

// The matrix that maps `rect` (local GUI space) onto the opaque interior of the 16x16 clip texture.
Matrix4x4f ComputeGUIClipTextureMatrix(const Rectf& rect);
// Loads it into the device's built-in "_GUIClipTextureMatrix" (nothing without a device).
void SetGUIClipTextureMatrix(const Rectf& rect);

namespace Morva {
// The temporary native content every draw and measure call takes; its texts may borrow managed
// strings, valid only during the call that filled it.
struct GUIContent {
    UTF16String text;
    UTF16String tooltip;
    int32_t image = 0;  // instance ID of a texture, 0 none
};
}  // namespace Morva
Morva::GUIContent& GetTempGUIContent();

class GUIState {
  public:
    GUIState();
    ~GUIState();
    GUIState(const GUIState&) = delete;
    GUIState& operator=(const GUIState&) = delete;

    // Makes the managed master event current (its record becomes the current event), then copies
    // `event` into the current event.
    void SetEvent(const InputEvent& event);
    void SetCurrentEvent(InputEvent* event) { m_CurrentEvent = event != nullptr ? event : &m_PrivateEvent; }
    InputEvent& GetEvent() { return *m_CurrentEvent; }
    const InputEvent& GetEvent() const { return *m_CurrentEvent; }
    bool IsPrivateEventCurrent() const { return m_CurrentEvent == &m_PrivateEvent; }

    void BeginOnGUI(ObjectGUIState& list);
    void EndOnGUI();

    int GetControlID(int hint, int focusType);
    int GetControlID(int hint, int focusType, const Rectf& rect);

    void SetNameOfNextControl(const std::string& name) { m_NextControlName = name; }
    void FocusControl(const std::string& name);
    void CycleKeyboardFocus(const std::vector<ObjectGUIState*>& lists, bool forward);

    int GetEventTypeForControl(const InputEvent& event, int controlID) const;
    int GetFilteredEventType(const InputEvent& event) const;

    // The window whose function is running, -1 when none.
    int GetCurrentWindowID() const;

    int32_t m_KeyboardControl = 0;
    NamedControlMap* m_NamedControls = nullptr;  // lent by the GUI manager
    GUIWindowList* m_Windows = nullptr;          // lent by the GUI manager
    ColorRGBAf m_Color = ColorRGBAf(1, 1, 1, 1);
    ColorRGBAf m_BackgroundColor = ColorRGBAf(1, 1, 1, 1);
    ColorRGBAf m_ContentColor = ColorRGBAf(1, 1, 1, 1);
    int32_t m_Enabled = 1;
    int32_t m_Changed = 0;
    int32_t m_Depth = 0;
    int32_t m_KeyboardFocusAllowed = 1;
    std::optional<std::string> m_NextControlName;
    ObjectGUIState* m_CurrentIDList = nullptr;
    GUIClipState m_Clip;
    int32_t m_MouseUsed = 0;
    GUIGlobalControlState* m_Global;
    int32_t m_OnGUIDepth = 0;

  private:
    int GetControlIDImpl(int hint, int focusType, const Rectf* rect);

    InputEvent m_PrivateEvent;
    InputEvent* m_CurrentEvent;
};

GUIState& GetGUIState();
GUIState* GetGUIStatePtr();
// Created and destroyed by the GUI manager; destroying also frees the lent map and window list.
void CreateGUIState();
void DestroyGUIState();

// The managed Event.Internal_MakeMasterEventCurrent, installed by the scripting API (which points the
// state's current event at the master event's record). Empty: the state keeps its current event.
typedef void (*GUIMasterEventHook)();
void SetGUIMasterEventHook(GUIMasterEventHook hook);
