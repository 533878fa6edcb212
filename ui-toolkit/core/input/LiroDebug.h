#pragma once
// LiroDebug: the toolkit's on-screen debug overlay. It keeps the last lines logged through it and lays
// them out at the top left with the immediate-mode GUI; with nothing logged and ray debugging on, it
// shows the hierarchy path of the object under the pointer instead. It lives on "_Liro Debug", made on
// demand and kept across level loads.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/Bounds.h"

namespace System {
class String;
}
namespace System::Collections::Generic {
template <class T>
class List;
}

class LiroDebug : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", LiroDebug, MorvaEngine::MonoBehaviour)
  public:
    static bool get_debugRaycast();
    // Only while playing; switching on makes the overlay.
    static void set_debugRaycast(bool value);
    static void CreateInstance();
    // The elements' texts joined by ", " (a null element adds an empty text).
    static void Log(managed::Array<System::Object*>* objs);
    // At most 21 lines are kept, the oldest going first.
    static void LogString(System::String* text);
    static void Clear();
    static void DrawBounds(MorvaEngine::Bounds b);

    void OnGUI();

    // mLines, the logged lines oldest first (C++ callers such as tests read them).
    static System::Collections::Generic::List<System::String*>* Lines();
};
