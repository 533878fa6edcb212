#pragma once
// The sample assembly's scripts ("Assembly-CSharp.dll"): Sample.Spinner counts its Update calls and
// the objects it started on. The generator puts them on level objects; the headless player runs
// them through the scripting bridge.

#include <cstdint>

#include "scripting-api/behaviours/Behaviour.h"

namespace Sample {

class Spinner : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", Spinner, MorvaEngine::MonoBehaviour)

  public:
    void Start();
    void Update();

    float speed = 45.0f;  // degrees per second, serialized

    // Calls since the counters were last reset (the player prints them per frame).
    static int64_t s_UpdateCalls;
    static int64_t s_StartCalls;
};

// Registers the sample classes in the game image (after the engine API's classes).
void RegisterSampleScriptClasses();

}  // namespace Sample
