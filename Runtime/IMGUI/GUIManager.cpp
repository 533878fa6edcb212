#include "Runtime/IMGUI/GUIManager.h"

#include <algorithm>

#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Player/PlayerSeams.h"

namespace {
GUIManager* gGUIManager = nullptr;

Morva::MonoBehaviour* ResolveGUIReceiver(int32_t instanceID) {
    return AsMonoBehaviour(FindObjectFromInstanceID(instanceID));
}

void AppendGUINode(ListNode& head, ListNode& node) {
    node.previous = head.previous;
    node.next = &head;
    head.previous->next = &node;
    head.previous = &node;
}

// The receivers moved onto a private head for one walk: each step moves the first node back to the
// tail of the receivers, so a behaviour registering meanwhile is not visited and one unregistering
// before its turn is skipped. Nodes left when the walk ends early are unlinked.
struct GUISafeWalk {
    ListNode privateHead;
    explicit GUISafeWalk(ListNode& receivers) {
        privateHead.next = privateHead.previous = &privateHead;
        if (receivers.next == &receivers) return;
        privateHead.next = receivers.next;
        privateHead.previous = receivers.previous;
        privateHead.next->previous = &privateHead;
        privateHead.previous->next = &privateHead;
        receivers.next = receivers.previous = &receivers;
    }
    ~GUISafeWalk() {
        while (privateHead.next != &privateHead) privateHead.next->RemoveFromList();
        privateHead.next = privateHead.previous = nullptr;
    }
    // The next node, already moved back to the receivers; null at the end.
    ListNode* Next(ListNode& receivers) {
        if (privateHead.next == &privateHead) return nullptr;
        ListNode* node = privateHead.next;
        node->RemoveFromList();
        AppendGUINode(receivers, *node);
        return node;
    }
};

// Hooks of the script components.
ObjectGUIState* CreateBehaviourGUIState() { return new ObjectGUIState(); }
void DestroyBehaviourGUIState(ObjectGUIState* state) { delete state; }
void AddBehaviourGUIReceiver(ListNode& node) { GetGUIManager().AddReceiver(node); }
void BeginBehaviourOnGUI(ObjectGUIState& list) {
    GUIState& state = GetGUIState();
    state.m_Clip.Begin(state.GetEvent());
    state.BeginOnGUI(list);
}
void EndBehaviourOnGUI(bool threw) {
    GUIState& state = GetGUIState();
    if (threw) {
        state.m_Clip.Reset();
        state.EndOnGUI();
        return;
    }
    state.EndOnGUI();
    state.m_Clip.End(state.GetEvent());
}
int CurrentGUIEventType() { return GetGUIState().GetEvent().type; }

void DispatchQueuedGUIEvent(InputEvent& event, void* manager) {
    static_cast<GUIManager*>(manager)->DoGUIEvent(event, true);
}
void PlayerGUIDispatchInputEvents() { GetGUIManager().ProcessInputEvents(); }
void PlayerGUIRepaint() { GetGUIManager().Repaint(); }
// Graphics start selects the built-in default font.
void SelectBuiltinGUIFont() { SetDefaultGUIFont(nullptr); }
}  // namespace

GUIManager::GUIManager() {
    m_Receivers.next = m_Receivers.previous = &m_Receivers;
    CreateGUIState();
}

GUIManager::~GUIManager() {
    while (m_Receivers.next != &m_Receivers) m_Receivers.next->RemoveFromList();
    m_Receivers.next = m_Receivers.previous = nullptr;
    if (GUIState* state = GetGUIStatePtr()) {
        // The lent records live with the manager between dispatches.
        if (state->m_NamedControls == m_KeyboardState.namedControls) state->m_NamedControls = nullptr;
        if (state->m_Windows == m_KeyboardState.windows) state->m_Windows = nullptr;
    }
    delete m_KeyboardState.namedControls;
    DestroyGUIWindowList(m_KeyboardState.windows);
    DestroyGUIState();
}

void GUIManager::AddReceiver(ListNode& node) {
    if (&node == &m_Receivers) return;
    node.RemoveFromList();
    AppendGUINode(m_Receivers, node);
}

int GUIManager::GetReceiverCount() const {
    int count = 0;
    for (const ListNode* n = m_Receivers.next; n != &m_Receivers; n = n->next) ++count;
    return count;
}

void GUIManager::ProcessInputEvents() {
    if (InputEventQueue* queue = GetInputEventQueuePtr())
        ProcessQueuedInputEvents(*queue, m_LastEvent, &DispatchQueuedGUIEvent, this);
}

void GUIManager::Repaint() {
    InputEvent event = m_LastEvent;
    event.type = InputEvent::kRepaint;
    DoGUIEvent(event, false);
}

void GUIManager::LendKeyboardState(GUIState& state) {
    state.m_KeyboardControl = m_KeyboardState.keyboardControl;
    state.m_NamedControls = m_KeyboardState.namedControls;
    state.m_Windows = m_KeyboardState.windows;
    state.m_KeyboardFocusAllowed = m_KeyboardState.keyboardFocusAllowed;
    m_KeyboardState.windows = nullptr;
    m_KeyboardState.namedControls = nullptr;
}

void GUIManager::TakeBackKeyboardState(GUIState& state) {
    m_KeyboardState.keyboardControl = state.m_KeyboardControl;
    m_KeyboardState.namedControls = state.m_NamedControls;
    m_KeyboardState.windows = state.m_Windows;
    m_KeyboardState.keyboardFocusAllowed = state.m_KeyboardFocusAllowed;
    state.m_NamedControls = nullptr;
    state.m_Windows = nullptr;
}

void GUIManager::DoGUIEvent(InputEvent& event, bool processInput) {
    GUIState& state = GetGUIState();
    state.SetEvent(event);
    InputEvent& current = state.GetEvent();
    LendKeyboardState(state);

    Morva::MonoBehaviour* dialog = UpdateUserAuthorizationDialog();
    if (m_Receivers.next == &m_Receivers && dialog == nullptr) {
        m_MouseUsed = 0;
        TakeBackKeyboardState(state);
        return;
    }

    int tab = 0;
    if (current.type == InputEvent::kKeyDown && (current.character == 9 || current.character == 25))
        tab = (current.modifiers & InputEvent::kShift) != 0 ? -1 : 1;
    const int typeOnEntry = current.type;

    bool used = false;
    m_LayoutSet.clear();
    if (dialog != nullptr) {
        m_LayoutSet.push_back(dialog->GetInstanceID());
    } else {
        GUISafeWalk walk(m_Receivers);
        while (ListNode* node = walk.Next(m_Receivers)) {
            Morva::MonoBehaviour* behaviour = static_cast<Morva::MonoBehaviour*>(node->owner);
            if (behaviour->GetUseGUILayout())
                m_LayoutSet.push_back(behaviour->GetInstanceID());
            else if (!used)
                used = behaviour->DoGUI(0, 0);
        }
    }

    m_OrderedReceivers.clear();
    if (!m_LayoutSet.empty()) {
        current.type = InputEvent::kLayout;
        BeginWindows(state, true);
        for (int32_t id : m_LayoutSet) {
            Morva::MonoBehaviour* behaviour = ResolveGUIReceiver(id);
            if (behaviour == nullptr) continue;
            behaviour->DoGUI(1, 0);
            GUIReceiverEntry entry;
            entry.depth = state.m_Depth;
            entry.instanceID = id;
            entry.idList = behaviour->GetOrCreateGUIState();
            m_OrderedReceivers.push_back(entry);
        }
        state.m_Clip.Begin(current);
        EndWindows(state);
        state.m_Clip.End(current);
        std::stable_sort(m_OrderedReceivers.begin(), m_OrderedReceivers.end(),
                         [](const GUIReceiverEntry& a, const GUIReceiverEntry& b) { return a.depth < b.depth; });
        current.type = typeOnEntry;
    }

    const size_t count = m_OrderedReceivers.size();
    if (processInput) {
        state.m_MouseUsed = m_MouseUsed;
        if (count != 0 && !used) {
            bool windowsTookTurn = false;
            for (size_t i = 0; i < count; ++i) {
                const GUIReceiverEntry entry = m_OrderedReceivers[i];
                const bool withWindows = !windowsTookTurn && (entry.depth >= 1 || i + 1 == count);
                if (withWindows) BeginWindows(state, true);
                Morva::MonoBehaviour* behaviour = ResolveGUIReceiver(entry.instanceID);
                used = behaviour != nullptr && behaviour->DoGUI(1, 0);
                if (withWindows) {
                    EndWindows(state);
                    windowsTookTurn = true;
                }
                if (used) break;
            }
        }
        // A click on nothing clears keyboard focus.
        if (typeOnEntry == InputEvent::kMouseDown && !used) state.m_KeyboardControl = 0;
        if (typeOnEntry == InputEvent::kMouseDown || typeOnEntry == InputEvent::kMouseUp)
            state.m_MouseUsed = state.m_MouseUsed != 0 || used ? 1 : 0;
    } else {
        state.m_MouseUsed = 0;
        m_MouseUsed = 0;
        BeginWindows(state, true);
        bool windowsPainted = false;
        for (size_t i = count; i-- > 0;) {
            if (Morva::MonoBehaviour* behaviour = ResolveGUIReceiver(m_OrderedReceivers[i].instanceID))
                behaviour->DoGUI(1, 0);
            const bool successorBelow = i == 0 || m_OrderedReceivers[i - 1].depth < 1;
            if (!windowsPainted && successorBelow) {
                state.m_Clip.Begin(current);
                EndWindows(state);
                state.m_Clip.End(current);
                windowsPainted = true;
            }
        }
    }

    if (tab != 0 && !used && count != 0) {
        std::vector<ObjectGUIState*> lists;
        if (GUIWindow* focused = GetFocusedWindow(state)) {
            lists.push_back(&focused->idList);
        } else {
            for (const GUIReceiverEntry& entry : m_OrderedReceivers)
                if (entry.idList != nullptr) lists.push_back(entry.idList);
        }
        state.CycleKeyboardFocus(lists, tab > 0);
    }

    TakeBackKeyboardState(state);
    ReleaseWindowCallbacks(m_KeyboardState.windows);
    m_MouseUsed = state.m_MouseUsed != 0 ? 1 : 0;
    event.type = current.type;
}

void CreateGUIManager() {
    if (gGUIManager == nullptr) gGUIManager = new GUIManager();
}
void DestroyGUIManager() {
    delete gGUIManager;
    gGUIManager = nullptr;
}
GUIManager& GetGUIManager() {
    if (gGUIManager == nullptr) CreateGUIManager();
    return *gGUIManager;
}
GUIManager* GetGUIManagerPtr() { return gGUIManager; }

void RegisterIMGUIModule() {
    MonoBehaviourGUIHooks hooks;
    hooks.addReceiver = &AddBehaviourGUIReceiver;
    hooks.createGUIState = &CreateBehaviourGUIState;
    hooks.destroyGUIState = &DestroyBehaviourGUIState;
    hooks.beginOnGUI = &BeginBehaviourOnGUI;
    hooks.endOnGUI = &EndBehaviourOnGUI;
    hooks.currentEventType = &CurrentGUIEventType;
    SetMonoBehaviourGUIHooks(hooks);
    PlayerSeams& seams = GetPlayerSeams();
    seams.guiDispatchInputEvents = &PlayerGUIDispatchInputEvents;
    seams.guiRepaint = &PlayerGUIRepaint;
    static bool graphicsCallbackRegistered = false;
    if (!graphicsCallbackRegistered) {
        graphicsCallbackRegistered = true;
        GetGlobalCallbacks()[kGraphicsInitialized].Register(&SelectBuiltinGUIFont);
    }
    CreateGUIManager();
}
