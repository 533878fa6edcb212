// The reachability walk: every managed object of a class reachable from given roots or from
// the static roots. The unused-asset collection uses it to find the engine objects scripts
// still reference. The walk is conservative (any word that points into a managed object or a
// runtime container counts), so it may keep more than the exact set, never less.
#pragma once

#include <cstddef>

namespace System {
class Object;
}

namespace managed {
class Class;
struct LivenessState;
// Reports found objects in batches of at most `capacity`.
using LivenessCallback = void (*)(System::Object** objects, int count, void* userData);

// filter: report only objects of this class or its subclasses (null: every managed object).
LivenessState* BeginLiveness(Class* filter, size_t capacity, LivenessCallback callback, void* userData);
void LivenessFromRoot(System::Object* root, LivenessState* state);
void LivenessFromStatics(LivenessState* state);
// Reports what is left in the batch, clears the marks and frees the state.
void EndLiveness(LivenessState* state);
}  // namespace managed
