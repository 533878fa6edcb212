#pragma once
// Behaviour.isActiveAndEnabled read without the internal call's indirection, for the managed UI
// library's own loops: the same answer, and the same exception for a destroyed behaviour.

namespace MorvaEngine {
class Behaviour;

bool BehaviourIsActiveAndEnabled(Behaviour* behaviour);

}  // namespace MorvaEngine
