#pragma once
// Behaviour.isActiveAndEnabled and Behaviour.enabled read without the internal call's indirection, for the managed UI
// library's own loops: the same answers, and the same exception for a destroyed behaviour.

namespace MorvaEngine {
class Behaviour;

bool BehaviourIsActiveAndEnabled(Behaviour* behaviour);
bool BehaviourEnabled(Behaviour* behaviour);
// A live behaviour that is enabled, on a game object active in the hierarchy: the three managed reads (enabled, its
// game object, that object's activeInHierarchy) in one; false for a dead or null behaviour.
bool BehaviourEnabledOnActiveObject(Behaviour* behaviour);

}  // namespace MorvaEngine
