#pragma once
// The framework suite's engine world: the object model with the scene graph, behaviours, script
// components and time, and the bridge started over the scripting API, once per process. Frames
// run the player loop's behaviour and delayed-call passes on a stepped clock.

#include <cstdint>

class TimeManager;
class DelayedCallManager;

namespace frameworktest {

void EnsureFrameworkWorld();

// A time manager and a delayed-call manager on a stepped clock, made by Start and destroyed by Stop.
class EngineFrames {
  public:
    void Start();
    void Stop();
    // Advances the clock by seconds and runs one frame: time, delayed calls, Update, LateUpdate.
    void Frame(double seconds);
    TimeManager& Time() { return *time_; }

  private:
    TimeManager* time_ = nullptr;
    DelayedCallManager* calls_ = nullptr;
};

}  // namespace frameworktest
