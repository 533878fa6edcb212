#pragma once
// Behaviour.isActiveAndEnabled and Behaviour.enabled read without the internal call's indirection, for the managed UI
// library's own loops: the same answers, and the same exception for a destroyed behaviour.

namespace MorvaEngine {
class Behaviour;

bool BehaviourIsActiveAndEnabled(Behaviour* behaviour);
bool BehaviourEnabled(Behaviour* behaviour);

}  // namespace MorvaEngine
