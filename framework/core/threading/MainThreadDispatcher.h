#pragma once

#include <cstddef>
// Carries work from any thread to the engine's main thread (the one the engine recorded at
// start-up). The dispatcher is a behaviour on a game object of its own, "MainThreadDispatcher",
// made on first use and kept across level loads; posted actions run in its next Update, in posting
// order, and posted coroutines run as its engine coroutines. Everything is class-wide; callers
// never hold the dispatcher itself. Failures of posted actions go to one replaceable callback.

#include <cstdint>

#include "framework/core/threading/ActionQueue.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System::Collections {
class IEnumerator;
}
namespace MorvaEngine {
class Coroutine;
}

namespace managed {
class Image;
}

namespace Pinwale {

class MainThreadDispatcher : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Pinwale", MainThreadDispatcher, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* RequireMainThreadMessage =
        "Require a MainThreadDispatcher component create on main thread.";
    static constexpr const char* GameObjectName = "MainThreadDispatcher";
    // How long a worker waits in SendAndWait unless told otherwise.
    static constexpr int32_t DefaultSendTimeoutMilliseconds = 30000;

    // Makes the dispatcher if it is not made. Only the engine's main thread may make it: anywhere
    // else nothing is made, a Fatal report is logged and the call raises that error.
    static void Initialize();
    static bool get_IsMainThread();
    static void set_ExceptionCallback(ExceptionCallback* callback);  // absent: the default
    static ExceptionCallback* get_DefaultExceptionCallback();

    static void Post(System::Action* action);
    // On the main thread the coroutine starts as an engine coroutine of the dispatcher, so it
    // honours what it yields (waits, nested coroutines, operations, downloads).
    static void Post(System::Collections::IEnumerator* enumerator);
    static void Send(System::Action* action);
    // Starts the coroutine now on the main thread and answers its handle (null once it ended in
    // its first step); elsewhere posts it and answers null.
    static MorvaEngine::Coroutine* Send(System::Collections::IEnumerator* enumerator);
    // True once the action has run without failing; false when it failed (the error also goes to
    // the exception callback) or did not run within the time-out (negative: no limit).
    static bool SendAndWait(System::Action* action, int32_t millisecondsTimeout = DefaultSendTimeoutMilliseconds);

    // Destroys the dispatcher's game object now (main thread): pending actions and coroutines are
    // dropped and the next use makes a fresh dispatcher.
    static void Destroy();
    static bool IsInitialized();
    // The behaviour currently dispatching, or null.
    static MainThreadDispatcher* GetCurrent();

    // Engine messages.
    void Update();
    void OnDestroy();

  private:
    static ExceptionCallback* get_ExceptionCallback();
    static MainThreadDispatcher* get_Instance();
    MorvaEngine::Coroutine* StartRoutine(System::Collections::IEnumerator* enumerator);

    ActionQueue* queue_ = nullptr;
};

// Makes the dispatcher's default callbacks; called once by the framework's registration.
void InitializeDispatcherStatics();

// The dispatcher's own state class, declared in its unit.
struct DispatcherLocalClasses {
    static constexpr size_t kClassCount = 1;
    static void Register(managed::Image* image);
};

}  // namespace Pinwale
