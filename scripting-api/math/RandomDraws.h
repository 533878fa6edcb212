#pragma once
// Random.value and Random.Range(float, float) read inline, for hot callers that draw on every hit (a damage draws
// twice): the same internal calls as Random::get_value and Random::Range, which are these same bodies, without the
// member's own call before the internal call's.

#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/math/Random.h"

namespace MorvaEngine {

[[gnu::always_inline]] inline float RandomValueDraw() { return ICallCell<ICall::Random_get_value>::Invoke(); }

[[gnu::always_inline]] inline float RandomRangeDraw(float min, float max) {
    return ICallCell<ICall::Random_Range>::Invoke(min, max);
}

// The two internal calls' bodies, for a caller that draws through pointers of its own.
inline float (*RandomValueBody())() { return ICallCell<ICall::Random_get_value>::Body(); }
inline float (*RandomRangeBody())(float, float) { return ICallCell<ICall::Random_Range>::Body(); }

}  // namespace MorvaEngine
