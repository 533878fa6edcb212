/*
 * Keeps particles as parallel channels, where one index across the arrays is one particle, and
 * resizes, copies, swaps, appends or maps those channels together. Axis of rotation, rotational
 * speed and emit accumulators are optional: their switches decide whether the per-particle methods
 * touch them, so a new channel has to be added to each of those methods. Collision events sit
 * apart in two alternating buffers and do not follow particle indices.
 */
#include "Runtime/Particles/ParticleArrays.h"

#include <algorithm>
#include <utility>

namespace Morva {

namespace {
template <class T>
void ResizeParticleChannel(DynamicArray<T>& channel, size_t n) {
    // Growth goes to exactly n; the contents are kept.
    if (channel.capacity() < n) channel.reserve(n);
    channel.resize(n);
}
template <class T>
void SwapParticleEntries(DynamicArray<T>& channel, size_t i, size_t j) {
    std::swap(channel[i], channel[j]);
}
template <class T>
void AttachParticleChannel(DynamicArray<T>& channel, uint8_t*& cursor, size_t n) {
    channel.clear();
    // The channel is pointed at n entries at the cursor, which then moves past them, so the order
    // of calls is the layout of the block.
    channel.assign_external(reinterpret_cast<T*>(cursor), n);
    cursor += sizeof(T) * n;
}
}  // namespace

ParticleArrays::ParticleArrays()
    : position(MemoryLabel::Particles),
      velocity(MemoryLabel::Particles),
      animatedVelocity(MemoryLabel::Particles),
      axisOfRotation(MemoryLabel::Particles),
      rotation(MemoryLabel::Particles),
      rotationalSpeed(MemoryLabel::Particles),
      size(MemoryLabel::Particles),
      color(MemoryLabel::Particles),
      randomSeed(MemoryLabel::Particles),
      lifetime(MemoryLabel::Particles),
      startLifetime(MemoryLabel::Particles),
      emitAccumulator{DynamicArray<float>(MemoryLabel::Particles), DynamicArray<float>(MemoryLabel::Particles)},
      collisionEvents{DynamicArray<ParticleCollisionEvent>(MemoryLabel::Particles),
                      DynamicArray<ParticleCollisionEvent>(MemoryLabel::Particles)} {}

void ParticleArrays::SetSize(size_t n) {
    ResizeParticleChannel(position, n);
    ResizeParticleChannel(velocity, n);
    ResizeParticleChannel(animatedVelocity, n);
    // A channel that is switched off is skipped and its length may lag behind; the SetUses methods
    // bring it to size when it is switched on.
    if (usesAxisOfRotation) ResizeParticleChannel(axisOfRotation, n);
    ResizeParticleChannel(rotation, n);
    if (usesRotationalSpeed) ResizeParticleChannel(rotationalSpeed, n);
    ResizeParticleChannel(size, n);
    ResizeParticleChannel(color, n);
    ResizeParticleChannel(randomSeed, n);
    ResizeParticleChannel(lifetime, n);
    ResizeParticleChannel(startLifetime, n);
    for (int k = 0; k < emitAccumulatorCount; ++k) ResizeParticleChannel(emitAccumulator[k], n);
}

// Overwrites one particle with another in every channel in use and leaves the source entry alone.
// The indices are not checked here.
void ParticleArrays::CopyParticle(size_t to, size_t from) {
    position[to] = position[from];
    velocity[to] = velocity[from];
    animatedVelocity[to] = animatedVelocity[from];
    if (usesAxisOfRotation) axisOfRotation[to] = axisOfRotation[from];
    rotation[to] = rotation[from];
    if (usesRotationalSpeed) rotationalSpeed[to] = rotationalSpeed[from];
    size[to] = size[from];
    color[to] = color[from];
    randomSeed[to] = randomSeed[from];
    lifetime[to] = lifetime[from];
    startLifetime[to] = startLifetime[from];
    for (int k = 0; k < emitAccumulatorCount; ++k) emitAccumulator[k][to] = emitAccumulator[k][from];
}

void ParticleArrays::Swap(size_t i, size_t j) {
    SwapParticleEntries(position, i, j);
    SwapParticleEntries(velocity, i, j);
    SwapParticleEntries(animatedVelocity, i, j);
    if (usesAxisOfRotation) SwapParticleEntries(axisOfRotation, i, j);
    SwapParticleEntries(rotation, i, j);
    if (usesRotationalSpeed) SwapParticleEntries(rotationalSpeed, i, j);
    SwapParticleEntries(size, i, j);
    SwapParticleEntries(color, i, j);
    SwapParticleEntries(randomSeed, i, j);
    SwapParticleEntries(lifetime, i, j);
    SwapParticleEntries(startLifetime, i, j);
    for (int k = 0; k < emitAccumulatorCount; ++k) SwapParticleEntries(emitAccumulator[k], i, j);
}

void ParticleArrays::AppendFrom(const ParticleArrays& source, size_t at, bool withAxis, bool withAccumulators) {
    const size_t n = source.GetSize();
    // Does not grow the arrays: the caller sets the size first, and a range that does not fit
    // copies nothing at all. With a size of 10, at = 8 and three source particles, 11 exceeds 10
    // and the call returns.
    if (n == 0 || at + n > GetSize()) return;
    std::copy_n(source.position.data(), n, position.data() + at);
    std::copy_n(source.velocity.data(), n, velocity.data() + at);
    std::copy_n(source.animatedVelocity.data(), n, animatedVelocity.data() + at);
    std::copy_n(source.rotation.data(), n, rotation.data() + at);
    // This object's switches decide what is written. A channel the source lacks is filled with its
    // default, so that no stale values remain, and a channel found just in the source is dropped.
    if (usesRotationalSpeed) {
        if (source.usesRotationalSpeed)
            std::copy_n(source.rotationalSpeed.data(), n, rotationalSpeed.data() + at);
        else
            std::fill_n(rotationalSpeed.data() + at, n, 0.0f);
    }
    std::copy_n(source.size.data(), n, size.data() + at);
    std::copy_n(source.color.data(), n, color.data() + at);
    std::copy_n(source.randomSeed.data(), n, randomSeed.data() + at);
    std::copy_n(source.lifetime.data(), n, lifetime.data() + at);
    std::copy_n(source.startLifetime.data(), n, startLifetime.data() + at);
    // Without withAxis the axis entries in the range keep whatever they held, so the caller has to
    // fill them; the same goes for withAccumulators.
    if (withAxis && usesAxisOfRotation) {
        if (source.usesAxisOfRotation)
            std::copy_n(source.axisOfRotation.data(), n, axisOfRotation.data() + at);
        else
            std::fill_n(axisOfRotation.data() + at, n, Vector3f(0, 1, 0));
    }
    if (withAccumulators) {
        for (int k = 0; k < emitAccumulatorCount; ++k) {
            if (k < source.emitAccumulatorCount)
                std::copy_n(source.emitAccumulator[k].data(), n, emitAccumulator[k].data() + at);
            else
                std::fill_n(emitAccumulator[k].data() + at, n, 0.0f);
        }
    }
}

size_t ParticleArrays::GetBufferBytes(size_t n, bool rotationalSpeed, bool axis, int accumulators) {
    // Three vector channels plus six counted at four bytes each: rotation, size, colour, seed,
    // lifetime and start lifetime. With a 12-byte vector, 100 particles take 100 * 60 = 6000
    // bytes, and rotational speed with one accumulator raises that to 6800. The flags come from
    // the parameters, not from this object.
    size_t bytes = n * (3 * sizeof(Vector3f) + 6 * 4);
    if (rotationalSpeed) bytes += n * 4;
    if (axis) bytes += n * sizeof(Vector3f);
    bytes += size_t(std::clamp(accumulators, 0, kMaxEmitAccumulators)) * n * 4;
    return bytes;
}

void ParticleArrays::AttachBuffer(void* block, size_t n) {
    // The block's size is not checked, so it must hold at least GetBufferBytes for the same n and
    // the same optional channels. Set the switches before this call, because they decide which
    // channels get a place and where the later ones begin.
    uint8_t* cursor = static_cast<uint8_t*>(block);
    AttachParticleChannel(position, cursor, n);
    AttachParticleChannel(velocity, cursor, n);
    AttachParticleChannel(animatedVelocity, cursor, n);
    AttachParticleChannel(rotation, cursor, n);
    if (usesRotationalSpeed) AttachParticleChannel(rotationalSpeed, cursor, n);
    AttachParticleChannel(size, cursor, n);
    AttachParticleChannel(color, cursor, n);
    AttachParticleChannel(randomSeed, cursor, n);
    AttachParticleChannel(lifetime, cursor, n);
    AttachParticleChannel(startLifetime, cursor, n);
    if (usesAxisOfRotation) AttachParticleChannel(axisOfRotation, cursor, n);
    for (int k = 0; k < emitAccumulatorCount; ++k) AttachParticleChannel(emitAccumulator[k], cursor, n);
}

void ParticleArrays::SetUsesAxisOfRotation() {
    // There is no way back to off here, and a repeated call returns early so that existing axes
    // are kept.
    if (usesAxisOfRotation) return;
    usesAxisOfRotation = true;
    axisOfRotation.resize(GetSize(), Vector3f(0, 1, 0));
}

void ParticleArrays::SetUsesRotationalSpeed() {
    if (usesRotationalSpeed) return;
    usesRotationalSpeed = true;
    // Particles that already exist start with no spin from this channel.
    rotationalSpeed.resize(GetSize(), 0.0f);
}

void ParticleArrays::SetEmitAccumulatorCount(int count) {
    count = std::clamp(count, 0, kMaxEmitAccumulators);
    // The count can grow but not shrink: asking for 0 after 1 leaves 1. Newly added accumulators
    // start at zero for the particles already present, while those in use keep their values.
    for (int k = emitAccumulatorCount; k < count; ++k) emitAccumulator[k].resize(GetSize(), 0.0f);
    emitAccumulatorCount = std::max(emitAccumulatorCount, count);
}

void ParticleArrays::SetUsesCollisionEvents(bool on) {
    // Switching off empties both buffers, so that no old events turn up when events are switched
    // on again.
    if (usesCollisionEvents && !on) {
        collisionEvents[0].clear();
        collisionEvents[1].clear();
    }
    usesCollisionEvents = on;
}

void ParticleArrays::FlipCollisionEvents() {
    // The index alternates between 0 and 1. Just the buffer that becomes current is cleared, so
    // the events recorded before the flip stay readable in the other one until the next flip.
    currentCollisionBuffer = (currentCollisionBuffer + 1) % 2;
    collisionEvents[currentCollisionBuffer].clear();
}

void ParticleArrays::SortCollisionEvents() {
    DynamicArray<ParticleCollisionEvent>& events = collisionEvents[currentCollisionBuffer];
    // Puts events with the same body next to each other. std::sort does not keep the order of
    // equal elements, so the order within one body is unspecified. The other buffer is not sorted,
    // so sort before flipping.
    std::sort(events.begin(), events.end(), [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b) {
        return a.bodyInstanceID < b.bodyInstanceID;
    });
}

}  // namespace Morva
