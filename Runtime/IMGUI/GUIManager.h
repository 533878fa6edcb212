#pragma once
// The GUI manager decides which script behaviours receive which immediate-mode GUI events, and in
// which order. Behaviours whose script has OnGUI join its receivers while enabled. Each frame it
// delivers the queued input events and, for every rendered frame, one Repaint: a Layout pass through
// the behaviours that use automatic layout (each reports its depth), then the event pass front to back
// for input and back to front for Repaint, with the windows slotted in by depth. Between dispatches it
// keeps the keyboard control, the named controls and the window list, and lends them to the one
// GUIState during each dispatch. Main thread only.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/SceneGraph/GameObject.h"  // Component.h needs the complete class
#include "Runtime/IMGUI/GUIState.h"

struct GUIKeyboardState {
    int32_t keyboardControl = 0;
    int32_t keyboardFocusAllowed = 1;
    GUIWindowList* windows = nullptr;
    NamedControlMap* namedControls = nullptr;
};

struct GUIReceiverEntry {
    int32_t depth = 0;
    int32_t instanceID = 0;  // resolved again at each call: an OnGUI may destroy another behaviour
    ObjectGUIState* idList = nullptr;
};

class GUIManager {
  public:
    GUIManager();
    ~GUIManager();
    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    // Appends the node at the tail (unlinking it first); the list head itself is ignored.
    void AddReceiver(ListNode& node);
    int GetReceiverCount() const;
    // Once per frame after the input update: every queued event but MouseMove goes through the GUI,
    // and the ones it used leave the queue.
    void ProcessInputEvents();
    // For every rendered frame: a Repaint made from the last input event.
    void Repaint();
    void DoGUIEvent(InputEvent& event, bool processInput);

    bool GetMouseUsed() const { return m_MouseUsed != 0; }
    const InputEvent& GetLastEvent() const { return m_LastEvent; }
    GUIKeyboardState& GetKeyboardState() { return m_KeyboardState; }
    const std::vector<GUIReceiverEntry>& GetOrderedReceivers() const { return m_OrderedReceivers; }

  private:
    void LendKeyboardState(GUIState& state);
    void TakeBackKeyboardState(GUIState& state);

    ListNode m_Receivers;  // sentinel of a circular list
    uint8_t m_MouseUsed = 0;
    std::vector<GUIReceiverEntry> m_OrderedReceivers;  // cleared, never shrunk: no allocation after warm-up
    std::vector<int32_t> m_LayoutSet;
    InputEvent m_LastEvent;
    GUIKeyboardState m_KeyboardState;
};

void CreateGUIManager();
void DestroyGUIManager();
GUIManager& GetGUIManager();
GUIManager* GetGUIManagerPtr();

// Installs the GUI into the engine: the player loop's GUI seams, the script components' OnGUI hooks
// and the manager's creation at start-up and destruction at shutdown.
void RegisterIMGUIModule();
