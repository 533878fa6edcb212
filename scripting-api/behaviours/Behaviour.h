#pragma once
// MorvaEngine.Behaviour and MonoBehaviour: components that can be enabled, and script components.

#include "scripting-api/object/Component.h"

namespace MorvaEngine {

class Behaviour : public Component {};
class MonoBehaviour : public Behaviour {};

// Behaviour, MonoBehaviour, ScriptableObject, the yield instructions and Coroutine.
void RegisterBehaviourApiClasses();

}  // namespace MorvaEngine
