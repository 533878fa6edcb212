#pragma once
// A running coroutine: the enumerator it steps, its owner behaviour and what it waits for. Counted:
// each running step and each pending continuation holds one reference; the last release finishes
// the record and deletes it unless a managed Coroutine object still points to it.

#include <cstdint>

#include "Runtime/Mono/ScriptingRuntime.h"

namespace Morva {
class MonoBehaviour;
}
namespace Morva {
class Object;
}

namespace Morva {
struct Coroutine {
    Coroutine* next = this;  // the owner's circular list
    Coroutine* previous = this;
    uint32_t enumeratorHandle = 0;
    ScriptingObject* enumerator = nullptr;
    const ScriptingMethod* startMethod = nullptr;
    const ScriptingMethod* moveNext = nullptr;
    const ScriptingMethod* current = nullptr;
    MonoBehaviour* owner = nullptr;
    Coroutine* waiter = nullptr;   // the coroutine waiting for this one to end
    Coroutine* awaited = nullptr;  // the coroutine this one waits for
    int32_t refCount = 1;
    bool scriptReference = false;  // a managed Coroutine object holds the record
    bool finished = false;

    void Run();
    bool InvokeMoveNext(ScriptingException** exception);
    void ProcessCurrent();
    void HandleYieldValue(ScriptingObject* value);
    void Stop();
    void Unlink();
    bool IsInList() const { return next != this; }
    static void Release(void* record);
    static void Continue(Morva::Object* object, void* record);
    static void ContinueAfterOperation(Morva::Object* object, void* record);
};
}  // namespace Morva

void ReleaseCoroutineFromScript(Morva::Coroutine* record);

// The web layer's wait for a yielded web request (a managed WWW). It takes over the continuation:
// it calls continuation(owner, record) once the request is done and cleanup(record) exactly once
// when its wait ends. Answering false leaves the value to the next-frame continuation.
typedef bool (*CoroutineWebRequestWait)(ScriptingObject* request, Morva::Object* owner,
                                        void (*continuation)(Morva::Object* owner, void* record),
                                        void (*cleanup)(void* record), void* record);
void SetCoroutineWebRequestWait(CoroutineWebRequestWait wait);
ScriptingObject* NewScriptingCoroutineObject(Morva::Coroutine* record);
