#pragma once
// Engine-object equality for the canvas UI: a destroyed engine object equals null, two live ones
// are equal when they are the same object.

#include "platform/managed/Ref.h"

namespace MorvaEngine::UI::detail {

inline bool Live(const System::Object* o) { return managed::IsAlive(o); }

inline bool SameObject(const System::Object* a, const System::Object* b) {
    bool la = managed::IsAlive(a), lb = managed::IsAlive(b);
    if (!la || !lb) return la == lb;
    return a == b;
}

}  // namespace MorvaEngine::UI::detail
