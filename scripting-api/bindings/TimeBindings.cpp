// Time: each body reads the time manager (the narrowing to single happens there).
#include "Runtime/Time/TimeManager.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"

namespace MorvaEngine {
namespace {
// Serves the script-side time properties from the engine's single time manager. The bodies hold no
// state: each one fetches the manager and makes one call on it, so a new value shows up on the
// next read. Registration pairs each body with its internal-call identifier.
float Time_get_time() { return GetTimeManager().GetCurTime(); }
float Time_get_timeSinceLevelLoad() { return GetTimeManager().GetTimeSinceLevelLoad(); }
float Time_get_deltaTime() { return GetTimeManager().GetDeltaTime(); }
float Time_get_unscaledTime() { return GetTimeManager().GetUnscaledTime(); }
float Time_get_unscaledDeltaTime() { return GetTimeManager().GetUnscaledDeltaTime(); }
float Time_get_smoothDeltaTime() { return GetTimeManager().GetSmoothDeltaTime(); }
float Time_get_timeScale() { return GetTimeManager().GetTimeScale(); }
// Out-of-range values are refused and logged by the manager; the scale stays.
void Time_set_timeScale(float value) { GetTimeManager().SetTimeScale(value); }
int32_t Time_get_frameCount() { return GetTimeManager().GetFrameCount(); }
// The cast narrows the manager's value here. From 131072 seconds (about 36 hours) a float steps by
// 1/64 s, so short intervals taken as the difference of two readings turn coarse.
float Time_get_realtimeSinceStartup() { return static_cast<float>(GetTimeManager().GetRealtimeSinceStartup()); }
}  // namespace

// The float getters share one signature, so pointing an identifier at the wrong one still compiles
// and shows only as a wrong value.
void RegisterTimeBindings() {
    RegisterICall<ICall::Time_get_time>(&Time_get_time);
    RegisterICall<ICall::Time_get_timeSinceLevelLoad>(&Time_get_timeSinceLevelLoad);
    RegisterICall<ICall::Time_get_deltaTime>(&Time_get_deltaTime);
    RegisterICall<ICall::Time_get_unscaledTime>(&Time_get_unscaledTime);
    RegisterICall<ICall::Time_get_unscaledDeltaTime>(&Time_get_unscaledDeltaTime);
    RegisterICall<ICall::Time_get_smoothDeltaTime>(&Time_get_smoothDeltaTime);
    RegisterICall<ICall::Time_get_timeScale>(&Time_get_timeScale);
    RegisterICall<ICall::Time_set_timeScale>(&Time_set_timeScale);
    RegisterICall<ICall::Time_get_frameCount>(&Time_get_frameCount);
    RegisterICall<ICall::Time_get_realtimeSinceStartup>(&Time_get_realtimeSinceStartup);
}

}  // namespace MorvaEngine
