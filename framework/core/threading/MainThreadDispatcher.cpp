#include "framework/core/threading/MainThreadDispatcher.h"

#include <atomic>
#include <mutex>

#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Player/Player.h"
#include "framework/core/CoreRegistration.h"
#include "framework/core/logging/Logger.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/threading/Threading.h"

namespace Pinwale {
namespace {
// What a worker in SendAndWait shares with the wrapper that runs on the main thread.
class SendAndWaitState : public System::Object {
public:
    System::Threading::ManualResetEvent* done = nullptr;
    bool failed = false;
};

std::mutex s_lifecycleLock;    // serialises making and destroying; nothing waits under it
std::mutex s_callbackLock;     // the callback is swapped from any thread
std::atomic<bool> s_initialized{false};
managed::StaticRoot<MainThreadDispatcher> s_instance{managed::StaticImage::Game};
managed::StaticRoot<ExceptionCallback> s_defaultCallback{managed::StaticImage::Game};
managed::StaticRoot<ExceptionCallback> s_exceptionCallback{managed::StaticImage::Game};

void LogDispatcherError(System::Exception* error) { Logger::Get<MainThreadDispatcher>()->Error(error, nullptr); }
}  // namespace

void MainThreadDispatcher::Initialize() {
    if (s_initialized.load(std::memory_order_acquire)) return;
    RegisterFrameworkThreadingClasses();
    bool onMainThread = Thread::CurrentThreadIsMainThread();
    if (onMainThread) {
        std::lock_guard<std::mutex> lock(s_lifecycleLock);
        if (s_initialized.load(std::memory_order_relaxed)) return;
        MainThreadDispatcher* dispatcher = managed::New<MainThreadDispatcher>();
        dispatcher->queue_ = managed::New<ActionQueue>();
        dispatcher->coroutines_ = managed::New<managed::List<System::Collections::IEnumerator*>>();
        s_instance = dispatcher;
        GetPlayerLoopCallbacks().MainThreadDispatcherUpdate = &MainThreadDispatcher::FrameUpdate;
        s_initialized.store(true, std::memory_order_release);
        return;
    }
    // A first use elsewhere would mark the wrong thread as the main one: make nothing.
    System::Exception* error = managed::CreateException("System", "InvalidOperationException", RequireMainThreadMessage);
    Logger::Get<MainThreadDispatcher>()->Fatal(error, nullptr);
    managed::Throw(error);
}

bool MainThreadDispatcher::IsInitialized() { return s_initialized.load(std::memory_order_acquire); }

bool MainThreadDispatcher::get_IsMainThread() {
    Initialize();
    return Thread::CurrentThreadIsMainThread();
}

ExceptionCallback* MainThreadDispatcher::get_DefaultExceptionCallback() {
    RegisterFrameworkThreadingClasses();
    return s_defaultCallback.Get();
}

ExceptionCallback* MainThreadDispatcher::get_ExceptionCallback() {
    Initialize();
    std::lock_guard<std::mutex> lock(s_callbackLock);
    ExceptionCallback* callback = s_exceptionCallback.Get();
    return callback ? callback : s_defaultCallback.Get();
}

void MainThreadDispatcher::set_ExceptionCallback(ExceptionCallback* callback) {
    Initialize();
    std::lock_guard<std::mutex> lock(s_callbackLock);
    s_exceptionCallback = callback ? callback : s_defaultCallback.Get();
}

MainThreadDispatcher* MainThreadDispatcher::get_Instance() {
    Initialize();
    std::lock_guard<std::mutex> lock(s_lifecycleLock);
    return s_instance.Get();
}

void MainThreadDispatcher::Post(System::Action* action) {
    MainThreadDispatcher* dispatcher = get_Instance();
    if (action && dispatcher) dispatcher->queue_->Enqueue(action);
}

void MainThreadDispatcher::Post(System::Collections::IEnumerator* enumerator) {
    Post(managed::NewDelegate<System::Action>([enumerator] {
        if (!enumerator)
            managed::ThrowNew<System::NullReferenceException>("routine is null");
        MainThreadDispatcher* dispatcher = s_instance.Get();
        if (dispatcher) dispatcher->StartCoroutine(enumerator);
    }));
}

void MainThreadDispatcher::Send(System::Action* action) {
    if (!action) return;
    if (!get_IsMainThread()) {
        Post(action);
        return;
    }
    ActionQueue::RunGuarded(action, get_ExceptionCallback(), s_defaultCallback.Get());
}

bool MainThreadDispatcher::Send(System::Collections::IEnumerator* enumerator) {
    if (!enumerator) return false;
    if (!get_IsMainThread()) {
        Post(enumerator);
        return false;
    }
    return get_Instance()->StartCoroutine(enumerator);
}

bool MainThreadDispatcher::SendAndWait(System::Action* action, int32_t millisecondsTimeout) {
    if (!action) return false;
    if (get_IsMainThread()) {
        // On the main thread the action runs now; waiting for the next frame would never end.
        System::Exception* error = managed::CatchManaged([action] { action->Invoke(); });
        if (error) ActionQueue::RunGuarded(managed::NewDelegate<System::Action>([error] { managed::Throw(error); }),
                                           get_ExceptionCallback(), s_defaultCallback.Get());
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
    bool signalled = state->done->WaitOne(millisecondsTimeout < 0 ? System::Threading::Timeout_Infinite
                                                                  : millisecondsTimeout);
    if (!signalled) {
        Logger::Get<MainThreadDispatcher>()->Error(
            System::String::New("SendAndWait timed out before the main thread ran the action."));
        return false;
    }
    return !state->failed;
}

void MainThreadDispatcher::FrameUpdate() {
    if (!s_initialized.load(std::memory_order_acquire)) return;
    MainThreadDispatcher* dispatcher = s_instance.Get();
    if (dispatcher) dispatcher->Update();
}

void MainThreadDispatcher::Update() {
    // Coroutines started by this frame's actions have taken their first step already.
    managed::List<System::Collections::IEnumerator*>* running = coroutines_;
    coroutines_ = managed::New<managed::List<System::Collections::IEnumerator*>>();
    if (queue_) queue_->ProcessAll(get_ExceptionCallback());
    StepCoroutines(running);
}

bool MainThreadDispatcher::StartCoroutine(System::Collections::IEnumerator* enumerator) {
    // The first step runs at once, as an engine coroutine's does.
    if (StepCoroutine(enumerator)) coroutines_->Add(enumerator);
    return true;
}

bool MainThreadDispatcher::StepCoroutine(System::Collections::IEnumerator* enumerator) {
    bool more = false;
    System::Exception* error = managed::CatchManaged([enumerator, &more] { more = enumerator->MoveNext(); });
    if (!error) return more;
    ActionQueue::RunGuarded(managed::NewDelegate<System::Action>([error] { managed::Throw(error); }),
                            get_ExceptionCallback(), s_defaultCallback.Get());
    return false;
}

void MainThreadDispatcher::StepCoroutines(managed::List<System::Collections::IEnumerator*>* running) {
    managed::List<System::Collections::IEnumerator*>* survivors = managed::New<managed::List<System::Collections::IEnumerator*>>();
    for (int32_t i = 0, n = running->get_Count(); i < n; ++i) {
        System::Collections::IEnumerator* enumerator = (*running)[i];
        if (StepCoroutine(enumerator)) survivors->Add(enumerator);
    }
    if (s_instance.Get() != this) return;  // destroyed by a step: its coroutines end with it
    survivors->AddRange(coroutines_);  // started during this frame, after the older ones
    coroutines_ = survivors;
}

int32_t MainThreadDispatcher::get_RunningCoroutineCount() { return coroutines_ ? coroutines_->get_Count() : 0; }

void MainThreadDispatcher::Destroy() {
    std::lock_guard<std::mutex> lock(s_lifecycleLock);
    s_instance = nullptr;
    s_initialized.store(false, std::memory_order_release);
    if (GetPlayerLoopCallbacks().MainThreadDispatcherUpdate == &MainThreadDispatcher::FrameUpdate)
        GetPlayerLoopCallbacks().MainThreadDispatcherUpdate = nullptr;
}

void RegisterFrameworkThreadingClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        using namespace managed;
        RegisterFrameworkCoreClasses();
        RegisterActionQueueClasses();
        ClassBuilder<SendAndWaitState>(GetGameImage(), "Pinwale", "MainThreadDispatcher/SendAndWaitState");
        ClassBuilder<MainThreadDispatcher>(GetGameImage(), "Pinwale", "MainThreadDispatcher")
            .Method<&MainThreadDispatcher::Initialize>("Initialize")
            .Method<&MainThreadDispatcher::get_IsMainThread>("get_IsMainThread")
            .Method<&MainThreadDispatcher::set_ExceptionCallback>("set_ExceptionCallback")
            .Method<static_cast<void (*)(System::Action*)>(&MainThreadDispatcher::Post)>("Post")
            .Method<static_cast<void (*)(System::Action*)>(&MainThreadDispatcher::Send)>("Send")
            .Method<&MainThreadDispatcher::FrameUpdate>("Update");
        s_defaultCallback = NewDelegate<ExceptionCallback>(&LogDispatcherError);
        s_exceptionCallback = s_defaultCallback.Get();
    });
}

}  // namespace Pinwale
