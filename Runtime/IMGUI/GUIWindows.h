#pragma once
// GUI windows: rectangles with their own window function, style and skin that float above the OnGUI
// content of behaviours. Scripts register them with GUI.Window in every pass; the window manager
// routes each event to one window, keeps front-to-back order (a clicked window comes to the front
// and is focused), runs every window function in the layout pass, paints all windows in the repaint
// pass and forgets windows not registered in a layout pass. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/ScriptingRuntime.h"

namespace Morva {
class GUIStyle;
}

struct GUIWindow {
    GUIWindow() = default;
    ~GUIWindow();
    GUIWindow(const GUIWindow&) = delete;
    GUIWindow& operator=(const GUIWindow&) = delete;
    void ReleaseCallbacks();

    int32_t id = 0;
    ObjectGUIState idList;
    Rectf rect;
    int32_t depth = -1;
    UTF16String title;
    int32_t image = 0;
    bool used = false;
    bool moved = false;
    bool forceRect = false;
    // Strong handles on the managed delegate, skin and style, held from DoWindow to the end of the
    // dispatch.
    uint32_t functionHandle = 0;
    uint32_t skinHandle = 0;
    uint32_t styleHandle = 0;
    ColorRGBAf color, backgroundColor, contentColor;
    Matrix4x4f matrix;
    bool enabled = true;
};

struct GUIWindowList {
    std::vector<std::unique_ptr<GUIWindow>> windows;  // front first after each sort
    int32_t focusedWindowID = -1;
    bool needsSorting = false;  // once set it stays set
    GUIWindow* currentWindow = nullptr;
};

void DestroyGUIWindowList(GUIWindowList* list);

// Registers or refreshes a window; returns its rectangle (dragging may have changed it).
Rectf DoWindow(GUIState& state, int id, const Rectf& clientRect, ScriptingObject* function,
               const Morva::GUIContent& title, ScriptingObject* style, ScriptingObject* skin, bool forceRect);
void DragWindow(GUIState& state, const Rectf& position);
void MoveWindow(GUIState& state, int id, const Rectf& rect);
Rectf GetWindowRect(GUIState& state, int id);
void FocusWindow(GUIState& state, int id);
GUIWindow* GetFocusedWindow(GUIState& state);
void BeginWindows(GUIState& state, bool beginClip);
void EndWindows(GUIState& state);
void ReleaseWindowCallbacks(GUIWindowList* list);

// Runs a window function through the managed GUI.CallWindowDelegate (installed by the scripting API):
// (function, id, skin, forceRect, width, height, style). Empty: no window function runs.
typedef void (*GUIWindowFunctionCaller)(ScriptingObject* function, int id, ScriptingObject* skin, bool forceRect,
                                        float width, float height, ScriptingObject* style);
void SetGUIWindowFunctionCaller(GUIWindowFunctionCaller caller);
// The native style record behind a managed GUIStyle (its m_Ptr), installed by the scripting API.
typedef Morva::GUIStyle* (*GUIManagedStyleResolver)(ScriptingObject* style);
void SetGUIManagedStyleResolver(GUIManagedStyleResolver resolver);
