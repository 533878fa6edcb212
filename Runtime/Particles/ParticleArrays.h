#pragma once
// Structure-of-arrays particle storage: one growable array per channel, all of one length; particle
// i is index i in every channel. Optional channels (axis of rotation, rotational speed, emit
// accumulators) cost nothing until switched on. Killing moves the last particle into the slot, so
// the order is not stable. Also holds the two collision event buffers.

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Memory/DynamicArray.h"

namespace Morva {

// One particle's collision (44 bytes); the last field keys the collision messages.
struct ParticleCollisionEvent {
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    int32_t colliderInstanceID;
    int32_t bodyInstanceID;
};
static_assert(sizeof(ParticleCollisionEvent) == 44, "collision event record is 44 bytes");

class ParticleArrays {
  public:
    static constexpr int kMaxEmitAccumulators = 2;

    ParticleArrays();
    ParticleArrays(const ParticleArrays&) = delete;
    ParticleArrays& operator=(const ParticleArrays&) = delete;

    size_t GetSize() const { return position.size(); }
    // Every present channel gets n entries (contents kept; new entries unspecified).
    void SetSize(size_t n);
    void CopyParticle(size_t to, size_t from);
    void Swap(size_t i, size_t j);
    // Copies the last particle over index and shrinks by one.
    void KillParticle(size_t index) {
        const size_t last = GetSize() - 1;
        if (index != last) CopyParticle(index, last);
        SetSize(last);
    }
    // Copies every particle of source to [at, at + source size); the size must already cover them.
    void AppendFrom(const ParticleArrays& source, size_t at, bool withAxis, bool withAccumulators);
    // Points the channels at consecutive parts of a caller-owned block of n particles.
    void AttachBuffer(void* block, size_t n);
    static size_t GetBufferBytes(size_t n, bool rotationalSpeed, bool axis, int accumulators);

    void SetUsesAxisOfRotation();
    void SetUsesRotationalSpeed();
    void SetEmitAccumulatorCount(int count);
    void SetUsesCollisionEvents(bool on);
    bool UsesAxisOfRotation() const { return usesAxisOfRotation; }
    bool UsesRotationalSpeed() const { return usesRotationalSpeed; }
    bool UsesCollisionEvents() const { return usesCollisionEvents; }
    int GetEmitAccumulatorCount() const { return emitAccumulatorCount; }

    // Collision events: appended to the current buffer; Flip makes the other one current (and empty).
    void PushCollisionEvent(const ParticleCollisionEvent& event) {
        collisionEvents[currentCollisionBuffer].push_back(event);
    }
    void FlipCollisionEvents();
    void SortCollisionEvents();
    const DynamicArray<ParticleCollisionEvent>& GetCurrentCollisionEvents() const {
        return collisionEvents[currentCollisionBuffer];
    }
    const DynamicArray<ParticleCollisionEvent>& GetOtherCollisionEvents() const {
        return collisionEvents[1 - currentCollisionBuffer];
    }

    DynamicArray<Vector3f> position;
    DynamicArray<Vector3f> velocity;
    DynamicArray<Vector3f> animatedVelocity;
    DynamicArray<Vector3f> axisOfRotation;
    DynamicArray<float> rotation;
    DynamicArray<float> rotationalSpeed;
    DynamicArray<float> size;
    DynamicArray<ColorRGBA32> color;
    DynamicArray<uint32_t> randomSeed;
    DynamicArray<float> lifetime;
    DynamicArray<float> startLifetime;
    DynamicArray<float> emitAccumulator[kMaxEmitAccumulators];

  private:
    DynamicArray<ParticleCollisionEvent> collisionEvents[2];
    int32_t currentCollisionBuffer = 0;
    bool usesAxisOfRotation = false;
    bool usesRotationalSpeed = false;
    bool usesCollisionEvents = false;
    int32_t emitAccumulatorCount = 0;
};

}  // namespace Morva
