/*
 * Keeps the floating GUI windows of a GUIState and sends events to them. DoWindow stores what a
 * script asked for without running its function; BeginWindows and EndWindows later load that state
 * and run the function through CallGUIWindow. BeginWindows handles input and keeps the list front
 * first, while EndWindows does layout and repaint. A dispatch starts with a layout round, because
 * that renews the managed handles which EndWindows frees after other event types. DragWindow and
 * MoveWindow change a rectangle and set moved, which DoWindow honours once.
 */
#include "Runtime/IMGUI/GUIWindows.h"

#include <algorithm>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/IMGUI/GUIStyle.h"

namespace {
GUIWindowFunctionCaller gWindowFunctionCaller = nullptr;
GUIManagedStyleResolver gManagedStyleResolver = nullptr;

// Drag state, one per process.
Vector2f gWindowDragOffset(0, 0);
Vector2f gWindowDragSize(0, 0);

// Frees the old handle before taking a new one, so registering a window in several passes does not
// pile up strong handles. A null object leaves 0, read elsewhere as no handle.
void RenewWindowHandle(uint32_t& handle, ScriptingObject* object) {
    if (handle != 0) FreeScriptingGCHandle(handle);
    handle = object != nullptr ? NewScriptingGCHandle(object) : 0;
}

ScriptingObject* WindowHandleTarget(uint32_t handle) {
    return handle != 0 ? GetScriptingGCHandleTarget(handle) : nullptr;
}

GUIWindow* FindGUIWindow(GUIWindowList* list, int id) {
    if (list == nullptr) return nullptr;
    for (auto& window : list->windows)
        if (window->id == id) return window.get();
    return nullptr;
}

// Sorts by depth and renumbers from 0, so a depth of -1 puts a window in front of those sorted
// before. Depths 0, 1, 2 with the last set to -1 sort as -1, 0, 1 and become 0, 1, 2 with that
// window first. The sort is stable, so new windows that share -1 keep their registration order.
void SortGUIWindows(GUIWindowList& list) {
    if (list.windows.empty()) return;
    std::stable_sort(
        list.windows.begin(), list.windows.end(),
        [](const std::unique_ptr<GUIWindow>& a, const std::unique_ptr<GUIWindow>& b) { return a->depth < b->depth; });
    for (size_t i = 0; i < list.windows.size(); ++i) list.windows[i]->depth = int32_t(i);
}

bool WindowContains(const Rectf& r, Vector2f p) { return r.Contains(p.x, p.y); }

// The frontmost window under the mouse. The clip's GUI matrix is left at the last window tried;
// callers restore it.
GUIWindow* FindWindowUnderMouse(GUIWindowList& list, GUIState& state) {
    // SetMatrix rewrites the mouse position of the event it is given, so the search uses a copy.
    // The list is front first, so the first hit is the frontmost window.
    InputEvent copy = state.GetEvent();
    for (auto& window : list.windows) {
        state.m_Clip.SetMatrix(copy, window->matrix);
        if (WindowContains(window->rect, copy.mousePosition)) return window.get();
    }
    return nullptr;
}

struct SavedGUIValues {
    Matrix4x4f matrix;
    ColorRGBAf color, backgroundColor, contentColor;
    int32_t enabled;
    explicit SavedGUIValues(const GUIState& s)
        : matrix(s.m_Clip.GetMatrix()),
          color(s.m_Color),
          backgroundColor(s.m_BackgroundColor),
          contentColor(s.m_ContentColor),
          enabled(s.m_Enabled) {}
    void Restore(GUIState& s) const {
        s.m_Clip.SetMatrix(s.GetEvent(), matrix);
        s.m_Color = color;
        s.m_BackgroundColor = backgroundColor;
        s.m_ContentColor = contentColor;
        s.m_Enabled = enabled;
    }
};

void CallGUIWindow(GUIWindow& window, GUIState& state) {
    GUIWindowList& list = *state.m_Windows;
    InputEvent& event = state.GetEvent();
    const int32_t focusAllowedBefore = state.m_KeyboardFocusAllowed;
    // These values apply to the frame drawn below. BeginOnGUI then resets the colour and the
    // enabled flag, so the window function does not inherit them.
    state.m_Color = window.color;
    state.m_BackgroundColor = window.backgroundColor;
    state.m_ContentColor = window.contentColor;
    state.m_Enabled = window.enabled ? 1 : 0;
    state.m_Clip.SetMatrix(event, window.matrix);
    // DragWindow finds its window through this pointer, so it is set for the length of this call
    // and cleared after it.
    list.currentWindow = &window;
    const bool focused = list.focusedWindowID == window.id;

    if (event.type == InputEvent::kRepaint) {
        const bool mouseInside = WindowContains(window.rect, event.mousePosition);
        if (mouseInside) state.m_MouseUsed = 1;
        ScriptingObject* managedStyle = WindowHandleTarget(window.styleHandle);
        if (Morva::GUIStyle* style =
                managedStyle != nullptr && gManagedStyleResolver ? gManagedStyleResolver(managedStyle) : nullptr) {
            Morva::GUIContent title;
            title.text = window.title;
            title.image = window.image;
            // Drawn before the clip is pushed, while window.rect is still in the space it was
            // registered in. Focus is passed as the on argument, which gives the focused window
            // the style's on-states.
            style->Draw(state, window.rect, title, mouseInside, false, focused, false);
        }
    }
    state.m_Clip.Push(event, window.rect, Vector2f(0, 0), Vector2f(0, 0), false);
    ObjectGUIState* previousList = state.m_CurrentIDList;
    state.BeginOnGUI(window.idList);
    state.m_KeyboardFocusAllowed = focused ? 1 : 0;
    // Windows come from managed GUI.Window, so the scripting API that installs the caller is present
    // whenever a window exists. Exceptions of window functions are handled by the caller.
    if (gWindowFunctionCaller != nullptr) {
        ScriptingObject* function = WindowHandleTarget(window.functionHandle);
        gWindowFunctionCaller(function, window.id, WindowHandleTarget(window.skinHandle), window.forceRect,
                              window.rect.width, window.rect.height, WindowHandleTarget(window.styleHandle));
    }
    state.EndOnGUI();
    state.m_CurrentIDList = previousList;
    state.m_Clip.Pop(state.GetEvent());
    list.currentWindow = nullptr;
    state.m_KeyboardFocusAllowed = focusAllowedBefore;
}
}  // namespace

GUIWindow::~GUIWindow() { ReleaseCallbacks(); }

// Zeroing a handle after freeing it lets this run again, for instance from the destructor, without
// freeing twice.
void GUIWindow::ReleaseCallbacks() {
    for (uint32_t* handle : {&functionHandle, &skinHandle, &styleHandle}) {
        if (*handle != 0) FreeScriptingGCHandle(*handle);
        *handle = 0;
    }
}

void DestroyGUIWindowList(GUIWindowList* list) { delete list; }

void SetGUIWindowFunctionCaller(GUIWindowFunctionCaller caller) { gWindowFunctionCaller = caller; }
void SetGUIManagedStyleResolver(GUIManagedStyleResolver resolver) { gManagedStyleResolver = resolver; }

Rectf DoWindow(GUIState& state, int id, const Rectf& clientRect, ScriptingObject* function,
               const Morva::GUIContent& title, ScriptingObject* style, ScriptingObject* skin, bool forceRect) {
    if (state.m_Windows == nullptr) state.m_Windows = new GUIWindowList();
    GUIWindowList& list = *state.m_Windows;
    GUIWindow* window = FindGUIWindow(&list, id);
    if (window == nullptr) {
        list.windows.push_back(std::make_unique<GUIWindow>());
        window = list.windows.back().get();
        window->id = id;
        list.needsSorting = true;
    }
    // A rectangle set by DragWindow or MoveWindow survives one registration, so the script gets it
    // back as the return value. If the script still passes its old rectangle on the following
    // call, the window goes back there.
    if (window->moved)
        window->moved = false;
    else
        window->rect = clientRect;
    // The title is drawn in a later repaint, after this call has returned, so text in a buffer the
    // string does not own goes into a new string.
    window->title = title.text.OwnsBuffer() ? title.text : UTF16String(title.text.GetBuffer(), title.text.GetCount());
    window->image = title.image;
    RenewWindowHandle(window->styleHandle, style);
    RenewWindowHandle(window->functionHandle, function);
    RenewWindowHandle(window->skinHandle, skin);
    window->used = true;
    window->enabled = state.m_Enabled != 0;
    window->color = state.m_Color;
    window->backgroundColor = state.m_BackgroundColor;
    window->contentColor = state.m_ContentColor;
    window->matrix = state.m_Clip.GetMatrix();
    window->forceRect = forceRect;
    return window->rect;
}

void DragWindow(GUIState& state, const Rectf& position) {
    GUIWindowList* list = state.m_Windows;
    if (list == nullptr || list->currentWindow == nullptr) {
        ErrorString("Dragwindow can only be called within a window callback");
        return;
    }
    GUIWindow& window = *list->currentWindow;
    InputEvent& event = state.GetEvent();
    const int id = state.GetControlID(0, kGUIFocusPassive);
    const Vector2f absolute = state.m_Clip.GetAbsoluteMouse();
    GUIGlobalControlState& global = *state.m_Global;
    switch (state.GetEventTypeForControl(event, id)) {
        case InputEvent::kMouseDown:
            if (WindowContains(position, event.mousePosition)) {
                global.hotControl = id;
                event.type = InputEvent::kUsed;
                // The origin goes through the window's matrix because absolute is measured outside
                // it. With an identity matrix, origin (0, 0) and mouse (30, 10) store the offset
                // (30, 10); a drag to (70, 45) then puts the window at (40, 35).
                const Vector3f origin = window.matrix.MultiplyPoint3(Vector3f(window.rect.x, window.rect.y, 0));
                gWindowDragOffset = Vector2f(absolute.x - origin.x, absolute.y - origin.y);
                gWindowDragSize = Vector2f(window.rect.width, window.rect.height);
            }
            break;
        case InputEvent::kMouseUp:
            if (global.hotControl == id) {
                global.hotControl = 0;
                event.type = InputEvent::kUsed;
            }
            break;
        case InputEvent::kMouseDrag:
            if (global.hotControl == id) {
                Matrix4x4f inverse;
                if (!InvertMatrix4x4Full(window.matrix, inverse))
                    for (float& v : inverse.m_Data) v = 0;
                const Vector3f p = inverse.MultiplyPoint3(
                    Vector3f(absolute.x - gWindowDragOffset.x, absolute.y - gWindowDragOffset.y, 0));
                window.rect = Rectf(p.x, p.y, gWindowDragSize.x, gWindowDragSize.y);
                window.moved = true;
                event.type = InputEvent::kUsed;
            }
            break;
        default:
            break;
    }
}

void MoveWindow(GUIState& state, int id, const Rectf& rect) {
    GUIWindow* window = FindGUIWindow(state.m_Windows, id);
    // An equal rectangle must not set moved, or the next DoWindow would ignore a new rectangle
    // from the script.
    if (window == nullptr || window->rect == rect) return;
    window->rect = rect;
    window->moved = true;
}

Rectf GetWindowRect(GUIState& state, int id) {
    GUIWindow* window = FindGUIWindow(state.m_Windows, id);
    return window != nullptr ? window->rect : Rectf(0, 0, 0, 0);
}

// The ID is stored unchecked; the next layout EndWindows resets it to -1 if no window has it.
void FocusWindow(GUIState& state, int id) {
    if (state.m_Windows != nullptr) state.m_Windows->focusedWindowID = id;
}

GUIWindow* GetFocusedWindow(GUIState& state) {
    GUIWindowList* list = state.m_Windows;
    return list != nullptr ? FindGUIWindow(list, list->focusedWindowID) : nullptr;
}

void BeginWindows(GUIState& state, bool beginClip) {
    GUIWindowList* list = state.m_Windows;
    if (list == nullptr) return;
    const SavedGUIValues saved(state);
    InputEvent& event = state.GetEvent();
    if (beginClip) state.m_Clip.Begin(event);
    if (list->needsSorting) SortGUIWindows(*list);
    GUIWindow* target = nullptr;
    switch (event.type) {
        case InputEvent::kMouseDown:
            list->focusedWindowID = -1;
            target = FindWindowUnderMouse(*list, state);
            if (target != nullptr) {
                // Depth -1 sorts before the frontmost window's 0, so the clicked window comes to
                // the front at once.
                target->depth = -1;
                list->focusedWindowID = target->id;
                SortGUIWindows(*list);
            }
            break;
        case InputEvent::kMouseUp:
        case InputEvent::kMouseMove:
        case InputEvent::kMouseDrag:
            // While a control is hot the focused window keeps the events, so a drag goes on after
            // the mouse leaves the window.
            target = state.m_Global->hotControl != 0 ? GetFocusedWindow(state) : FindWindowUnderMouse(*list, state);
            break;
        case InputEvent::kScrollWheel:
        case InputEvent::kDragUpdated:
        case InputEvent::kDragPerform:
        case InputEvent::kDragExited:
            target = FindWindowUnderMouse(*list, state);
            break;
        case InputEvent::kRepaint:
            state.m_Global->hoverAllowed = FindWindowUnderMouse(*list, state) == nullptr;
            // Behaviours painted before the windows show hover only where no window covers them.
            saved.Restore(state);
            if (beginClip) state.m_Clip.End(state.GetEvent());
            return;
        case InputEvent::kLayout:
            // DoWindow sets the marks again during the pass, and EndWindows drops the windows left
            // unmarked.
            for (auto& window : list->windows) window->used = false;
            break;
        default:
            target = GetFocusedWindow(state);
            break;
    }
    // A handle of 0 means there is nothing to call: the window was registered without a function,
    // or its handles were freed after the last dispatch.
    if (target != nullptr && target->functionHandle != 0) CallGUIWindow(*target, state);
    saved.Restore(state);
    if (beginClip) state.m_Clip.End(state.GetEvent());
}

void EndWindows(GUIState& state) {
    GUIWindowList* list = state.m_Windows;
    if (list == nullptr) return;
    const SavedGUIValues saved(state);
    // Copied, because a window function can change the event's type and the release at the end
    // depends on the type at entry.
    const int type = state.GetEvent().type;
    if (type == InputEvent::kRepaint) {
        GUIWindow* hovered = FindWindowUnderMouse(*list, state);
        // Goes back to front, so that windows nearer the front paint over those behind them.
        for (size_t i = list->windows.size(); i-- > 0;) {
            GUIWindow& window = *list->windows[i];
            state.m_Global->hoverAllowed = &window == hovered;
            CallGUIWindow(window, state);
        }
        state.m_Global->hoverAllowed = true;
    } else if (type == InputEvent::kLayout) {
        // Runs from the end, so erasing entry i does not shift the entries still to be checked.
        for (size_t i = list->windows.size(); i-- > 0;) {
            if (!list->windows[i]->used) {
                list->windows.erase(list->windows.begin() + std::ptrdiff_t(i));
                list->needsSorting = true;
            }
        }
        if (FindGUIWindow(list, list->focusedWindowID) == nullptr) list->focusedWindowID = -1;
        if (list->needsSorting) SortGUIWindows(*list);
        for (size_t i = 0; i < list->windows.size(); ++i) CallGUIWindow(*list->windows[i], state);
    }
    saved.Restore(state);
    // After layout the handles stay, since the event that follows uses them in BeginWindows and
    // EndWindows.
    if (type != InputEvent::kLayout) ReleaseWindowCallbacks(list);
}

void ReleaseWindowCallbacks(GUIWindowList* list) {
    if (list == nullptr) return;
    for (auto& window : list->windows) window->ReleaseCallbacks();
}
