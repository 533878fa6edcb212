#pragma once
// Run a callable later on the main thread: after a number of frames, after a time, or at an
// interval until finished. Time is the engine's unscaled frame time, so the game's time scale
// (0 included) does not change them. Each scheduler is a behaviour on a game object of its own,
// stepped by its Update; a finished one destroys its game object in the update after it finished,
// and a level loaded in place of the current one takes unfinished ones with it.

#include <cstdint>
#include <string>

#include "framework/core/lang/Callables.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/corlib/DateTime.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class Action;
}

namespace Pinwale {

enum class SchedulerState : int32_t { Waiting = 0, Working = 1, Done = 2 };
MORVA_ENUM("Pinwale", SchedulerState, Waiting, Working, Done)

// The caller's handle of a scheduler; a mixin beside the behaviour base.
class IScheduler {
    MORVA_INTERFACE("Pinwale", IScheduler)
  public:
    virtual SchedulerState get_State() = 0;
    virtual bool get_IsFollowTimeScale() = 0;
    virtual float get_DeltaTime() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Restart() = 0;
    virtual void Finish() = 0;

  protected:
    ~IScheduler() = default;
};

using SchedulerAction = Action<IScheduler*>;

class SchedulerBase : public MorvaEngine::MonoBehaviour, public IScheduler {
    MORVA_CLASS("Pinwale", SchedulerBase, MorvaEngine::MonoBehaviour)
  public:
    SchedulerState get_State() override { return state_; }
    bool get_IsFollowTimeScale() override { return followTimeScale_; }
    float get_DeltaTime() override;
    void Pause() override;
    void Resume() override;
    void Restart() override;
    void Finish() override;
    // The name of the scheduler's game object.
    std::string GetName();

    // Engine messages, main thread.
    void Start() {}
    void Update();

  protected:
    virtual void Init(SchedulerAction* action);
    // Every concrete scheduler overrides both; the base ones raise NotImplementedException.
    virtual void Reset();
    virtual void Work();
    // Runs the action; true when it returned normally (a failure is logged).
    bool RunAction();
    // Makes the game object named `name` (not kept across level loads) with a behaviour of T on it.
    template <class T>
    static T* Make(const char* name) {
        return static_cast<T*>(AddToNewGameObject(name, managed::ClassOf<T>()));
    }
    static SchedulerAction* Wrap(System::Action* action);

    SchedulerAction* action_ = nullptr;
    SchedulerState state_ = SchedulerState::Waiting;
    bool followTimeScale_ = false;

  private:
    static SchedulerBase* AddToNewGameObject(const char* name, managed::Class* klass);
};

class DelayFrameScheduler : public SchedulerBase {
    MORVA_CLASS("Pinwale", DelayFrameScheduler, SchedulerBase)
  public:
    static constexpr const char* DefaultName = "Scheduler Delay by FrameCount";
    static IScheduler* Create(const char* name, int32_t frameCount, SchedulerAction* action);
    static IScheduler* Create(const char* name, int32_t frameCount, System::Action* action);
    int32_t get_Delay() const { return delay_; }

  protected:
    void Reset() override { frames_ = 0; }
    void Work() override;

  private:
    int32_t frames_ = 0;
    int32_t delay_ = 1;
};

class IntervalScheduler : public SchedulerBase {
    MORVA_CLASS("Pinwale", IntervalScheduler, SchedulerBase)
  public:
    static constexpr const char* DefaultName = "Scheduler Schedule";
    static IScheduler* Create(const char* name, float seconds, SchedulerAction* action);
    static IScheduler* Create(const char* name, float seconds, System::Action* action);
    static IScheduler* Create(const char* name, managed::corlib::TimeSpan interval, SchedulerAction* action);
    static IScheduler* Create(const char* name, managed::corlib::TimeSpan interval, System::Action* action);
    managed::corlib::TimeSpan get_Interval() const { return interval_; }
    float get_Seconds() const { return float(interval_.TotalSeconds()); }

  protected:
    void Reset() override { stackTime_ = 0; }
    void Work() override;

  private:
    float stackTime_ = 0;
    managed::corlib::TimeSpan interval_;
};

class TimeoutScheduler : public SchedulerBase {
    MORVA_CLASS("Pinwale", TimeoutScheduler, SchedulerBase)
  public:
    static constexpr const char* DefaltName = "Scheduler Delay by Time";
    static IScheduler* Create(const char* name, int32_t milliSeconds, SchedulerAction* action);
    static IScheduler* Create(const char* name, int32_t milliSeconds, System::Action* action);
    static IScheduler* Create(const char* name, float seconds, SchedulerAction* action);
    static IScheduler* Create(const char* name, float seconds, System::Action* action);
    int32_t get_Delay() const { return delay_; }

  protected:
    void Reset() override { totalDeltaTime_ = 0; }
    void Work() override;

  private:
    float totalDeltaTime_ = 0;
    int32_t delay_ = 0;
};

// The short names game code uses. A null name is the scheduler's default name.
class Scheduler {
  public:
    template <class A>
    static IScheduler* DelayFrame(A* action) {
        return DelayFrameScheduler::Create(nullptr, 1, action);
    }
    template <class A>
    static IScheduler* DelayFrame(int32_t frameCount, A* action) {
        return DelayFrameScheduler::Create(nullptr, frameCount, action);
    }
    template <class A>
    static IScheduler* DelaySeconds(float seconds, A* action) {
        return TimeoutScheduler::Create(nullptr, seconds, action);
    }
    template <class A>
    static IScheduler* DelayMilliSeconds(int32_t milliSeconds, A* action) {
        return TimeoutScheduler::Create(nullptr, milliSeconds, action);
    }
    template <class A>
    static IScheduler* Schedule(float interval, A* action) {
        return IntervalScheduler::Create(nullptr, interval, action);
    }
    template <class A>
    static IScheduler* Schedule(managed::corlib::TimeSpan interval, A* action) {
        return IntervalScheduler::Create(nullptr, interval, action);
    }
};

// Seconds to whole milliseconds, the fraction dropped; clamped to the 32-bit range, NaN gives 0.
int32_t SecondsToMilliseconds(float seconds);
// Seconds to a time span, clamped to its range; NaN gives zero.
managed::corlib::TimeSpan SecondsToTimeSpan(double seconds);

}  // namespace Pinwale
