// The player loop's mouse-event step: it calls the managed SendMouseEvents.DoSendMouseEvents with
// whether the immediate-mode GUI used the mouse this frame, skipping cameras that render into textures.
// The loop calls the step only when the build settings ask for mouse events.
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Player/PlayerSeams.h"
#include "scripting-api/bindings/ScriptingBindings.h"

namespace MorvaEngine {
namespace {
void DispatchManagedMouseEvents() {
    const ScriptingMethod* method = FindCommonScriptingMethod("SendMouseEvents.DoSendMouseEvents");
    if (method == nullptr) return;  // the managed runtime is not up (tools, some tests)
    const GUIManager* gui = GetGUIManagerPtr();
    ScriptingInvocation invocation(method);
    invocation.arguments.AddInt(gui != nullptr && gui->GetMouseUsed() ? 1 : 0);
    invocation.arguments.AddInt(1);
    invocation.Invoke();
}
}  // namespace

void RegisterSendMouseEventsBindings() { GetPlayerSeams().sendMouseEvents = &DispatchManagedMouseEvents; }

}  // namespace MorvaEngine
