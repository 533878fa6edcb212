#include "framework/core/threading/MainThreadDispatcher.h"

#include <atomic>
#include <mutex>

#include "Runtime/Core/Threads/Thread.h"
#include "framework/core/CoreRegistration.h"
#include "framework/core/logging/Logger.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Ref.h"
#include "platform/managed/Registration.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/threading/Threading.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"

namespace Pinwale {
namespace {
// What a worker in SendAndWait shares with the wrapper that runs on the main thread.
class SendAndWaitState : public System::Object {
    MORVA_CLASS_NAMED("Pinwale", SendAndWaitState, "MainThreadDispatcher/SendAndWaitState", System::Object)

  public:
    System::Threading::ManualResetEvent* done = nullptr;
    bool failed = false;
};

// Serialises making and destroying. Recursive: destroying a half-made dispatcher on the main
// thread delivers OnDestroy while Initialize still holds it. Nothing waits for a worker under it.
std::recursive_mutex s_dispatcherLifecycleLock;
std::mutex s_callbackLock;  // the callback is swapped from any thread
std::atomic<bool> s_initialized{false};
managed::StaticRoot<MainThreadDispatcher> s_dispatcherInstance{managed::StaticImage::Game};
managed::StaticRoot<ExceptionCallback> s_dispatcherDefaultCallback{managed::StaticImage::Game};
managed::StaticRoot<ExceptionCallback> s_exceptionCallback{managed::StaticImage::Game};

void LogDispatcherError(System::Exception* error) { Logger::Get<MainThreadDispatcher>()->Error(error, nullptr); }

[[noreturn]] void FailCreation() {
    System::Exception* error =
        managed::CreateException("System", "InvalidOperationException", MainThreadDispatcher::RequireMainThreadMessage);
    Logger::Get<MainThreadDispatcher>()->Fatal(error, nullptr);
    managed::Throw(error);
}

// Main thread, under the lifecycle lock: the game object, kept across level loads, and the behaviour.
MainThreadDispatcher* MakeDispatcher() {
    MorvaEngine::GameObject* gameObject = nullptr;
    MainThreadDispatcher* dispatcher = nullptr;
    System::Exception* error = managed::CatchManaged([&gameObject, &dispatcher] {
        gameObject = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL("MainThreadDispatcher"));
        MorvaEngine::Object::DontDestroyOnLoad(gameObject);
        dispatcher = gameObject->AddComponent<MainThreadDispatcher>();
    });
    if (error == nullptr && managed::IsAlive(dispatcher)) return dispatcher;
    if (gameObject != nullptr && managed::IsAlive(gameObject))
        managed::CatchManaged([gameObject] { MorvaEngine::Object::DestroyImmediate(gameObject); });
    return nullptr;
}
}  // namespace

void MainThreadDispatcher::Initialize() {
    if (s_initialized.load(std::memory_order_acquire)) return;
    // A first use elsewhere would mark the wrong thread as the main one, and game objects belong
    // to the main thread: make nothing.
    if (!Thread::CurrentThreadIsMainThread()) FailCreation();
    {
        std::lock_guard<std::recursive_mutex> lock(s_dispatcherLifecycleLock);
        if (s_initialized.load(std::memory_order_relaxed)) return;
        MainThreadDispatcher* dispatcher = MakeDispatcher();
        if (dispatcher != nullptr) {
            dispatcher->queue_ = managed::New<ActionQueue>();
            s_dispatcherInstance = dispatcher;
            s_initialized.store(true, std::memory_order_release);
            return;
        }
        s_dispatcherInstance = nullptr;
    }
    FailCreation();
}

bool MainThreadDispatcher::IsInitialized() { return s_initialized.load(std::memory_order_acquire); }

MainThreadDispatcher* MainThreadDispatcher::GetCurrent() {
    std::lock_guard<std::recursive_mutex> lock(s_dispatcherLifecycleLock);
    return s_dispatcherInstance.Get();
}

bool MainThreadDispatcher::get_IsMainThread() {
    Initialize();
    return Thread::CurrentThreadIsMainThread();
}

ExceptionCallback* MainThreadDispatcher::get_DefaultExceptionCallback() { return s_dispatcherDefaultCallback.Get(); }

ExceptionCallback* MainThreadDispatcher::get_ExceptionCallback() {
    Initialize();
    std::lock_guard<std::mutex> lock(s_callbackLock);
    ExceptionCallback* callback = s_exceptionCallback.Get();
    return callback ? callback : s_dispatcherDefaultCallback.Get();
}

void MainThreadDispatcher::set_ExceptionCallback(ExceptionCallback* callback) {
    Initialize();
    std::lock_guard<std::mutex> lock(s_callbackLock);
    s_exceptionCallback = callback ? callback : s_dispatcherDefaultCallback.Get();
}

MainThreadDispatcher* MainThreadDispatcher::get_Instance() {
    Initialize();
    return GetCurrent();
}

void MainThreadDispatcher::Post(System::Action* action) {
    MainThreadDispatcher* dispatcher = get_Instance();
    if (action && dispatcher && dispatcher->queue_) dispatcher->queue_->Enqueue(action);
}

void MainThreadDispatcher::Post(System::Collections::IEnumerator* enumerator) {
    Post(managed::NewDelegate<System::Action>([enumerator] {
        MainThreadDispatcher* dispatcher = s_dispatcherInstance.Get();
        if (dispatcher) dispatcher->StartRoutine(enumerator);
    }));
}

void MainThreadDispatcher::Send(System::Action* action) {
    if (!action) return;
    if (!get_IsMainThread()) {
        Post(action);
        return;
    }
    ActionQueue::RunGuarded(action, get_ExceptionCallback(), s_dispatcherDefaultCallback.Get());
}

MorvaEngine::Coroutine* MainThreadDispatcher::Send(System::Collections::IEnumerator* enumerator) {
    if (!enumerator) return nullptr;
    if (!get_IsMainThread()) {
        Post(enumerator);
        return nullptr;
    }
    return get_Instance()->StartRoutine(enumerator);
}

bool MainThreadDispatcher::SendAndWait(System::Action* action, int32_t millisecondsTimeout) {
    if (!action) return false;
    if (get_IsMainThread()) {
        // On the main thread the action runs now; waiting for the next frame would never end.
        System::Exception* error = managed::CatchManaged([action] { action->Invoke(); });
        if (error)
            ActionQueue::RunGuarded(managed::NewDelegate<System::Action>([error] { managed::Throw(error); }),
                                    get_ExceptionCallback(), s_dispatcherDefaultCallback.Get());
        return error == nullptr;
    }
    SendAndWaitState* state = managed::New<SendAndWaitState>();
    state->done = managed::New<System::Threading::ManualResetEvent>(false);
    Post(managed::NewDelegate<System::Action>([state, action] {
        System::Exception* error = managed::CatchManaged([action] { action->Invoke(); });
        state->failed = error != nullptr;
        state->done->Set();
        if (error) managed::Throw(error);  // the frame's drain hands it to the exception callback
    }));
    bool signalled =
        state->done->WaitOne(millisecondsTimeout < 0 ? System::Threading::Timeout_Infinite : millisecondsTimeout);
    if (!signalled) {
        Logger::Get<MainThreadDispatcher>()->Error(
            System::String::New("SendAndWait timed out before the main thread ran the action."));
        return false;
    }
    return !state->failed;
}

void MainThreadDispatcher::Update() {
    if (queue_) queue_->ProcessAll(get_ExceptionCallback());
}

void MainThreadDispatcher::OnDestroy() {
    std::lock_guard<std::recursive_mutex> lock(s_dispatcherLifecycleLock);
    // Another dispatcher behaviour added by hand ends without touching the current one.
    if (s_dispatcherInstance.Get() != this && s_dispatcherInstance.Get() != nullptr) return;
    s_dispatcherInstance = nullptr;
    s_initialized.store(false, std::memory_order_release);
}

MorvaEngine::Coroutine* MainThreadDispatcher::StartRoutine(System::Collections::IEnumerator* enumerator) {
    // An engine coroutine of this behaviour: its first step runs now, and it ends with the
    // dispatcher. The engine refuses an absent routine or a destroyed behaviour with an error.
    return StartCoroutine(enumerator);
}

void MainThreadDispatcher::Destroy() {
    std::lock_guard<std::recursive_mutex> lock(s_dispatcherLifecycleLock);
    MainThreadDispatcher* dispatcher = s_dispatcherInstance.Get();
    if (dispatcher != nullptr && managed::IsAlive(dispatcher)) {
        MorvaEngine::GameObject* gameObject = dispatcher->get_gameObject();
        managed::CatchManaged([gameObject] { MorvaEngine::Object::DestroyImmediate(gameObject); });
    }
    // Also when the engine object was gone already without the message.
    s_dispatcherInstance = nullptr;
    s_initialized.store(false, std::memory_order_release);
}

MORVA_BIND(SendAndWaitState) {}

void DispatcherLocalClasses::Register(managed::Image* image) { managed::ClassList<SendAndWaitState>::Register(image); }

MORVA_BIND(MainThreadDispatcher) {
    using namespace managed;
    MORVA_METHOD(Initialize);
    MORVA_METHOD(get_IsMainThread);
    MORVA_METHOD(set_ExceptionCallback);
    MORVA_OVERLOAD(Post, (void(System::Action*)));
    MORVA_OVERLOAD(Send, (void(System::Action*)));
    MORVA_METHOD(Update, MethodAttr::Private);
    MORVA_METHOD(OnDestroy, MethodAttr::Private);
}

void InitializeDispatcherStatics() {
    InitializeActionQueueStatics();
    s_dispatcherDefaultCallback = managed::NewDelegate<ExceptionCallback>(&LogDispatcherError);
    s_exceptionCallback = s_dispatcherDefaultCallback.Get();
}

}  // namespace Pinwale
