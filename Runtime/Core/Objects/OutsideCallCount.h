#pragma once
// A count of the points where the scene graph hands control to code outside it: message handlers,
// the callbacks of an activation walk that changes something, its reports, and the loading of an
// object a reference names. Main thread only. Two equal readings mean nothing outside ran in between,
// so what an earlier walk over a hierarchy found still holds and the same walk may be skipped.

#include <cstdint>

namespace Morva {

extern uint64_t g_SceneGraphOutsideCalls;  // starts at 1, so 0 can mean "no reading"

inline uint64_t GetSceneGraphOutsideCallCount() { return g_SceneGraphOutsideCalls; }
inline void NoteSceneGraphOutsideCall() { ++g_SceneGraphOutsideCalls; }

}  // namespace Morva
