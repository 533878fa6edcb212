#pragma once
// The sample assembly's scripts ("Assembly-CSharp.dll"): Sample.Spinner counts its Update calls and
// the objects it started on; Sample.PhysicsLogger logs the trigger and collision messages its object
// receives; Sample.Overlay builds the canvas overlay. The generator puts them on level objects; the headless player
// runs them through the scripting bridge.

#include <cstdint>

#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class Collider;
class Collision;
}  // namespace MorvaEngine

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

// Logs "<object> OnTriggerEnter <other>" and "<object> OnCollisionEnter <other>" with the names of
// the game objects involved.
class PhysicsLogger : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", PhysicsLogger, MorvaEngine::MonoBehaviour)

  public:
    void OnTriggerEnter(MorvaEngine::Collider* other);
    void OnCollisionEnter(MorvaEngine::Collision* collision);
};

// Builds the level's screen overlay under its own game object (which carries the Canvas): a caption
// in the built-in font at the top left, a picture of a texture made in code at the bottom left and
// a labelled button at the bottom right whose clicks it logs.
class Overlay : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", Overlay, MorvaEngine::MonoBehaviour)

  public:
    void Start();
    void OnButtonClicked();
};

// Registers the sample classes in the game image (after the engine API's classes).
void RegisterSampleScriptClasses();

}  // namespace Sample
