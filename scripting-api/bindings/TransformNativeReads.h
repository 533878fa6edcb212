#pragma once
// Transform reads without an internal call each: InverseTransformPoint of several points, for the managed UI
// library's anchors (a view's four sides into a parent's space), and hasChanged, for its panels' pass over their
// widgets each frame, each answer the one call would give and the same exception for a destroyed transform; and the
// world poses of two root transforms at once, for the battle's hit tests (two or three reads a test, whose calls cost
// more than the poses they copy).

#include <cstdint>

#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Transform;

// Converts `points` in place.
void TransformInverseTransformPoints(Transform* transform, Vector3* points, int32_t count);

// Transform.hasChanged.
bool TransformHasChanged(Transform* transform);

// The world poses a hit test reads of two transforms: both positions and the first's rotation, each on 16 bytes of
// its own. For two bound roots each is one 16-byte store (a position's pad then holds whatever follows it in the
// engine's transform), so a reader's 16-byte load of one is answered by its store, where a load across two stores
// waits for both to reach the cache; otherwise the internal calls write them (a position's x and y in one 8-byte
// store and z in another, the pad left as it was).
struct alignas(16) RootPoses {
    Quaternion firstRotation;
    Vector3 firstPosition;
    float firstPad;
    Vector3 secondPosition;
    float secondPad;
};

// Both transforms' world positions (and the first's world rotation) as Transform.position and Transform.rotation
// give them, with the same exception for a destroyed transform. Bound roots, whose world pose is their local one
// (nearly every battle object), are copied in this one call; otherwise each is read as its internal call reads it,
// in the order the caller's own reads took: first then second, or for the poses the second's position first when
// `secondFirst` says so.
void TransformReadPositions(Transform* first, Transform* second, RootPoses* out);
void TransformReadPoses(Transform* first, Transform* second, RootPoses* out, bool secondFirst);

}  // namespace MorvaEngine
