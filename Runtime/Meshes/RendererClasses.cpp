#include "Runtime/Meshes/Renderer.h"

void RegisterRendererClasses() {
    static bool s_Registered = false;
    if (s_Registered) return;
    s_Registered = true;
    RegisterRendererBaseClass();
}
