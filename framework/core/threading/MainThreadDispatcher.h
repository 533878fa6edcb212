#pragma once
// Carries work from any thread to the engine's main thread (the one the engine recorded at
// start-up). Posted actions and coroutines run in the next frame, in posting order, from the
// player loop's MainThreadDispatcherUpdate entry. Everything is class-wide; callers never hold the
// dispatcher itself. Failures of posted work go to one replaceable exception callback.

#include <cstdint>

#include "framework/core/threading/ActionQueue.h"

namespace System::Collections {
class IEnumerator;
}

namespace Pinwale {

class MainThreadDispatcher : public System::Object {
public:
    static constexpr const char* RequireMainThreadMessage =
        "Require a MainThreadDispatcher component create on main thread.";
    // How long a worker waits in SendAndWait unless told otherwise.
    static constexpr int32_t DefaultSendTimeoutMilliseconds = 30000;

    // Makes the dispatcher if it is not made. Only the engine's main thread may make it: anywhere
    // else nothing is made, a Fatal report is logged and the call raises that error.
    static void Initialize();
    static bool get_IsMainThread();
    static void set_ExceptionCallback(ExceptionCallback* callback);  // absent: the default
    static ExceptionCallback* get_DefaultExceptionCallback();

    static void Post(System::Action* action);
    static void Post(System::Collections::IEnumerator* enumerator);
    static void Send(System::Action* action);
    // Starts the coroutine now on the main thread (true); elsewhere posts it and answers false.
    static bool Send(System::Collections::IEnumerator* enumerator);
    // True once the action has run without failing; false when it failed (the error also goes to
    // the exception callback) or did not run within the time-out (negative: no limit).
    static bool SendAndWait(System::Action* action, int32_t millisecondsTimeout = DefaultSendTimeoutMilliseconds);

    // The per-frame step the player loop calls on the main thread.
    static void FrameUpdate();
    // Destroys the dispatcher (main thread): its pending actions and coroutines are dropped.
    static void Destroy();
    static bool IsInitialized();
    int32_t get_RunningCoroutineCount();

private:
    static ExceptionCallback* get_ExceptionCallback();
    static MainThreadDispatcher* get_Instance();
    void Update();
    void StepCoroutines(managed::List<System::Collections::IEnumerator*>* running);
    bool StartCoroutine(System::Collections::IEnumerator* enumerator);
    bool StepCoroutine(System::Collections::IEnumerator* enumerator);

    ActionQueue* queue_ = nullptr;
    managed::List<System::Collections::IEnumerator*>* coroutines_ = nullptr;
};

// Registers the dispatcher's classes in the game image; safe to call more than once.
void RegisterFrameworkThreadingClasses();

}  // namespace Pinwale
