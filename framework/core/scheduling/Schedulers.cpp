/*
 * Runs a delegate later by counting frames or adding up frame time in a behaviour's Update. Each
 * Create checks the thread, makes a game object carrying the scheduler, hands the action to Init
 * and then sets the delay or interval. From there Update drives a small state machine: Working
 * calls the subclass's Work, Waiting does nothing, and Done releases the action and destroys the
 * game object. Work decides when the action is due and runs it through RunAction, which turns an
 * exception into a log entry.
 */
#include "framework/core/scheduling/Schedulers.h"

#include <cmath>
#include <mutex>

#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Time/TimeManager.h"
#include "framework/core/CoreRegistration.h"
#include "framework/core/logging/Logger.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/object/GameObject.h"

namespace Pinwale {

int32_t SecondsToMilliseconds(float seconds) {
    float milliSeconds = seconds * 1000.0f;
    // NaN compares false with both limits below, so without this test it would reach the cast,
    // whose result is then undefined.
    if (std::isnan(milliSeconds)) return 0;
    // As a float this limit rounds up to 2147483648, so >= stops the first value the cast cannot
    // hold; the next lower float, 2147483520, still fits.
    if (milliSeconds >= 2147483647.0f) return INT32_MAX;
    if (milliSeconds <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(milliSeconds);
}

managed::corlib::TimeSpan SecondsToTimeSpan(double seconds) {
    using managed::corlib::TimeSpan;
    if (std::isnan(seconds)) return TimeSpan::Zero();
    double ticks = seconds * double(TimeSpan::TicksPerSecond);
    // The limits lie slightly inside the 64-bit range of about 9.223e18, so the cast cannot
    // overflow; counts between the two are clamped as well.
    if (ticks >= 9.2e18) return TimeSpan::MaxValue();
    if (ticks <= -9.2e18) return TimeSpan::MinValue();
    return TimeSpan(static_cast<int64_t>(ticks));
}

float SchedulerBase::get_DeltaTime() {
    TimeManager* time = GetTimeManagerPtr();
    // Without a time manager no time passes: timed schedulers add 0 and keep waiting.
    if (!time) return 0;
    return followTimeScale_ ? time->GetDeltaTime() : time->GetUnscaledDeltaTime();
}

// Progress is kept, so after Resume a three-frame delay that had counted one frame needs two more.
// Done is final in Pause, Resume and Restart alike, because the next Update destroys the game
// object.
void SchedulerBase::Pause() {
    if (state_ != SchedulerState::Done) state_ = SchedulerState::Waiting;
}
void SchedulerBase::Resume() {
    if (state_ != SchedulerState::Done) state_ = SchedulerState::Working;
}
void SchedulerBase::Restart() {
    if (state_ == SchedulerState::Done) return;
    // Reset clears just the subclass's progress; the action and the delay or interval stay, so the
    // full wait starts again. A paused scheduler is set working too.
    Reset();
    state_ = SchedulerState::Working;
}
// Only marks the state. The action is not run, and the cleanup waits for the next Update.
void SchedulerBase::Finish() { state_ = SchedulerState::Done; }

void SchedulerBase::Reset() {
    managed::ThrowNew<System::NotImplementedException>("The method or operation is not implemented.");
}
void SchedulerBase::Work() {
    managed::ThrowNew<System::NotImplementedException>("The method or operation is not implemented.");
}

void SchedulerBase::Init(SchedulerAction* action) {
    // The state starts as Waiting, in which Update does nothing, so a scheduler that skipped Init
    // would never fire.
    state_ = SchedulerState::Working;
    action_ = action;
}

bool SchedulerBase::RunAction() {
    SchedulerAction* action = action_;
    System::Exception* error = managed::CatchManaged([this, action] {
        // Raised inside the guarded call, so a missing action is logged like one that failed and
        // does not escape into the engine's Update.
        if (!action)
            managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
        action->Invoke(this);
    });
    if (!error) return true;
    Logger::GetByClass(GetClass())->Error(error, nullptr);
    return false;
}

void SchedulerBase::Update() {
    switch (state_) {
        case SchedulerState::Working:
            // Work may set Done, but the case is already chosen, so the cleanup below comes one
            // update later.
            Work();
            break;
        case SchedulerState::Done:
            action_ = nullptr;
            MorvaEngine::Object::Destroy(get_gameObject());
            break;
        case SchedulerState::Waiting:
            break;
    }
}

std::string SchedulerBase::GetName() {
    MorvaEngine::GameObject* gameObject = get_gameObject();
    System::String* name = gameObject ? gameObject->get_name() : nullptr;
    return name ? name->ToUTF8() : std::string();
}

SchedulerBase* SchedulerBase::AddToNewGameObject(const char* name, managed::Class* klass) {
    auto* gameObject = managed::New<MorvaEngine::GameObject>(System::String::New(name));
    auto* scheduler = dynamic_cast<SchedulerBase*>(gameObject->AddComponent(managed::TypeOfClass(klass)));
    if (scheduler == nullptr) {
        // Removes the new object before throwing, so a failed creation leaves no empty game object
        // behind.
        MorvaEngine::Object::DestroyImmediate(gameObject);
        managed::ThrowNew<System::InvalidOperationException>("The scheduler could not be added to its game object.");
    }
    return scheduler;
}

// The result is never null, even for a null action; that case gets past the check in RunAction and
// fails here when due, with the same exception.
SchedulerAction* SchedulerBase::Wrap(System::Action* action) {
    return managed::NewDelegate<SchedulerAction>([action](IScheduler*) {
        if (!action)
            managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
        action->Invoke();
    });
}

namespace {
// Schedulers are engine-side objects of the main thread; anywhere else nothing is made.
void RequireMainThread(const char* name) {
    if (!Thread::CurrentThreadIsMainThread())
        managed::ThrowNew<System::InvalidOperationException>("%s must be created on the main thread.", name);
}
}  // namespace

void DelayFrameScheduler::Work() {
    // Counted before the comparison: a delay of 3 returns at 1 and 2 and fires at 3. Delays of 1,
    // 0 or less all fire in the first working update.
    frames_ += 1;
    if (frames_ < delay_) return;
    RunAction();
    // Finished whether or not the action failed: a failing one-shot must not run every frame.
    Finish();
}

IScheduler* DelayFrameScheduler::Create(const char* name, int32_t frameCount, SchedulerAction* action) {
    // Comes before Make, so a call from another thread throws without creating a game object.
    RequireMainThread("DelayFrameScheduler");
    DelayFrameScheduler* scheduler = Make<DelayFrameScheduler>(name ? name : DefaultName);
    scheduler->Init(action);
    scheduler->delay_ = frameCount;
    return scheduler;
}
IScheduler* DelayFrameScheduler::Create(const char* name, int32_t frameCount, System::Action* action) {
    return Create(name, frameCount, Wrap(action));
}

void IntervalScheduler::Work() {
    // The remainder is carried over to keep the average rate. With a 1 s interval and 0.6 s frames
    // the sum reaches 1.2, runs and leaves 0.2, then goes through 0.8 to 1.4 and runs again.
    stackTime_ += get_DeltaTime();
    float seconds = get_Seconds();
    if (stackTime_ < seconds) return;
    // A failing action keeps its time and is called again in the next update.
    if (RunAction()) stackTime_ -= seconds;
}

IScheduler* IntervalScheduler::Create(const char* name, managed::corlib::TimeSpan interval, SchedulerAction* action) {
    RequireMainThread("IntervalScheduler");
    IntervalScheduler* scheduler = Make<IntervalScheduler>(name ? name : DefaultName);
    scheduler->Init(action);
    scheduler->interval_ = interval;
    return scheduler;
}
IScheduler* IntervalScheduler::Create(const char* name, managed::corlib::TimeSpan interval, System::Action* action) {
    return Create(name, interval, Wrap(action));
}
IScheduler* IntervalScheduler::Create(const char* name, float seconds, SchedulerAction* action) {
    return Create(name, SecondsToTimeSpan(seconds), action);
}
IScheduler* IntervalScheduler::Create(const char* name, float seconds, System::Action* action) {
    return Create(name, SecondsToTimeSpan(seconds), Wrap(action));
}

void TimeoutScheduler::Work() {
    totalDeltaTime_ += get_DeltaTime();
    // The delay is in milliseconds and the sum in seconds, so 300 is compared as 0.3. A delay of 0
    // is due in the first update even if no time passed, since 0 is not less than 0.
    if (totalDeltaTime_ < float(delay_) / 1000.0f) return;
    RunAction();
    Finish();  // as for frames: a failure does not make it fire again every frame
}

IScheduler* TimeoutScheduler::Create(const char* name, int32_t milliSeconds, SchedulerAction* action) {
    RequireMainThread("TimeoutScheduler");
    TimeoutScheduler* scheduler = Make<TimeoutScheduler>(name ? name : DefaltName);
    scheduler->Init(action);
    scheduler->delay_ = milliSeconds;
    return scheduler;
}
IScheduler* TimeoutScheduler::Create(const char* name, int32_t milliSeconds, System::Action* action) {
    return Create(name, milliSeconds, Wrap(action));
}
IScheduler* TimeoutScheduler::Create(const char* name, float seconds, SchedulerAction* action) {
    // Delays below one millisecond become 0 here and so fire in the first working update.
    return Create(name, SecondsToMilliseconds(seconds), action);
}
IScheduler* TimeoutScheduler::Create(const char* name, float seconds, System::Action* action) {
    return Create(name, SecondsToMilliseconds(seconds), Wrap(action));
}

MORVA_BIND(IScheduler) {
    MORVA_METHOD(get_State);
    MORVA_METHOD(get_IsFollowTimeScale);
    MORVA_METHOD(get_DeltaTime);
    MORVA_METHOD(Pause);
    MORVA_METHOD(Resume);
    MORVA_METHOD(Restart);
    MORVA_METHOD(Finish);
}

MORVA_BIND(SchedulerBase) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    // The C++ class gives Reset and Work bodies that only throw, so it is not abstract by itself
    // and the managed flag is set explicitly.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract);
    b.Interface<IScheduler>();
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(get_State, kVirtual);
    MORVA_METHOD(get_IsFollowTimeScale, kVirtual);
    MORVA_METHOD(get_DeltaTime, kVirtual);
    MORVA_METHOD(Pause, kVirtual);
    MORVA_METHOD(Resume, kVirtual);
    MORVA_METHOD(Restart, kVirtual);
    MORVA_METHOD(Finish, kVirtual);
}

MORVA_BIND(DelayFrameScheduler) { MORVA_METHOD(get_Delay); }

MORVA_BIND(IntervalScheduler) { MORVA_METHOD(get_Seconds); }

MORVA_BIND(TimeoutScheduler) { MORVA_METHOD(get_Delay); }

}  // namespace Pinwale
