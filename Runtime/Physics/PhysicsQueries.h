#pragma once
// The records of the 3D scene queries. RaycastHit is shared with managed code: the managed value type
// has the same fields in the same order, so arrays of hits are copied into managed arrays byte for
// byte and the collider reference (a native Collider here, its managed wrapper there) sits at 40.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Vector3f.h"

namespace Morva {
class Collider;
}

// A ray for the queries: the direction is unit length when it reaches the manager.
struct PhysicsRay {
    Vector3f origin;
    Vector3f direction;
};

namespace Morva {
struct RaycastHit {
    Vector3f point;
    Vector3f normal;
    uint32_t faceID;
    float distance;
    float uv[2];
    Collider* collider;
};
}  // namespace Morva
static_assert(offsetof(Morva::RaycastHit, collider) == 40, "the managed RaycastHit keeps its reference at 40");
static_assert(sizeof(Morva::RaycastHit) == 48, "the managed RaycastHit is 48 bytes");

// Distances the kit takes for an unlimited query.
constexpr float kPhysicsRaycastInfiniteDistance = 3.4028235e38f;
constexpr float kPhysicsSweepInfiniteDistance = 1000000.0f;
