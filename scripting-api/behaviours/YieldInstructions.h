#pragma once
// What a coroutine may yield: the native scheduler reads these classes' fields. SetupCoroutine is
// how the engine calls script methods by name when it cannot pass the argument itself.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class Type;
}

namespace MorvaEngine {

class YieldInstruction : public System::Object {
    MORVA_CLASS("MorvaEngine", YieldInstruction, System::Object)
};

// Resumes after m_Seconds of game time, in a pass after Update or LateUpdate (never the same frame).
class WaitForSeconds : public YieldInstruction {
    MORVA_CLASS("MorvaEngine", WaitForSeconds, YieldInstruction)
  public:
    WaitForSeconds() = default;
    explicit WaitForSeconds(float seconds) : m_Seconds(seconds) {}
    void Ctor(float seconds) { m_Seconds = seconds; }
    float m_Seconds = 0;
};

// Resumes at the next fixed-step pass.
class WaitForFixedUpdate : public YieldInstruction {
    MORVA_CLASS("MorvaEngine", WaitForFixedUpdate, YieldInstruction)
};
// Resumes at the end of the frame, after rendering.
class WaitForEndOfFrame : public YieldInstruction {
    MORVA_CLASS("MorvaEngine", WaitForEndOfFrame, YieldInstruction)
};

// The handle of a running coroutine: m_Ptr is the native record. Only the engine creates them;
// the finalizer releases the record (the record outlives the coroutine while the handle lives).
class Coroutine : public YieldInstruction {
    MORVA_CLASS("MorvaEngine", Coroutine, YieldInstruction)
  public:
    void Finalize();
    void ReleaseCoroutine();
    intptr_t m_Ptr = 0;
};

class SetupCoroutine : public System::Object {
    MORVA_CLASS("MorvaEngine", SetupCoroutine, System::Object)
  public:
    // behaviour.GetType().InvokeMember(name, InvokeMethod | Public | NonPublic | Instance, ...) with
    // variable as the one argument, or none when it is null. NullReferenceException for a null
    // behaviour; MissingMethodException when no method takes those arguments.
    static System::Object* InvokeMember(System::Object* behaviour, System::String* name, System::Object* variable);
    // The same for a static method of klass.
    static System::Object* InvokeStatic(System::Type* klass, System::String* name, System::Object* variable);
};

}  // namespace MorvaEngine
