#pragma once
// What every tween's Begin shares (for the tween units only).

#include "ui-toolkit/core/anim/UITweener.h"

// A tween begun with a duration of 0 or less takes its end value at once and switches off; its finished
// listeners are not run.
inline void FinishAtOnceIfInstant(UITweener* comp, float duration) {
    if (duration > 0.0f) return;
    comp->Sample(1.0f, true);
    comp->set_enabled(false);
}
