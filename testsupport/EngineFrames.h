#pragma once
// Engine frames on a stepped clock for suites that run behaviours: a time manager and a
// delayed-call manager made by Start (over the world the suite started) and destroyed by Stop.
// A frame runs the player loop's behaviour and delayed-call passes.

class TimeManager;
class DelayedCallManager;

namespace testsupport {

class EngineFrames {
  public:
    void Start();
    void Stop();
    // Advances the clock by seconds and runs one frame: time, delayed calls, fixed steps, Update, the update hook,
    // LateUpdate.
    void Frame(double seconds);
    // The clock's reading in seconds (it starts at 100 on every Start).
    double Now() const;
    TimeManager& Time() { return *time_; }
    // Called at each fixed step after the behaviours' fixed updates (a suite's physics simulation).
    void SetFixedStepHook(void (*hook)(void*), void* data) {
        fixedHook_ = hook;
        fixedData_ = data;
    }
    // Called after Update and its delayed calls, before LateUpdate (where the player's loop runs the animators).
    void SetUpdateHook(void (*hook)(void*), void* data) {
        updateHook_ = hook;
        updateData_ = data;
    }

  private:
    TimeManager* time_ = nullptr;
    DelayedCallManager* calls_ = nullptr;
    void (*fixedHook_)(void*) = nullptr;
    void* fixedData_ = nullptr;
    void (*updateHook_)(void*) = nullptr;
    void* updateData_ = nullptr;
};

}  // namespace testsupport
