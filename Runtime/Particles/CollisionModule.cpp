// The collision module: particles bounce off up to six planes or off the physics world's colliders
// (rays through the physics module's batch; at medium and low quality only a budgeted window of
// particles casts rays and the others look surfaces up in a cache of voxel cells), lose lifetime,
// die when too slow, fire collision sub-emitters and leave collision events for the messages.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <sparsehash/dense_hash_map>
#include <vector>

#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/Hash.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Player/PlayerModules.h"

namespace Morva {

// A surface found by a ray, kept for the particles of the same cell and direction.
struct CollisionCacheEntry {
    // Normal and distance describe a plane with Dot(normal, p) + distance = 0, in the space the
    // particles are simulated in.
    Vector3f normal;
    float distance;
    int32_t colliderInstanceID;
    int32_t bodyInstanceID;
};

namespace {
// Copied to and from a byte buffer with memcpy, so it must stay trivially copyable.
struct CollisionPlaneRecord {
    Vector3f normal;
    float distance;
};

// What the search phase of Update found for one particle. The response phase reads nothing else
// about the surface.
struct ParticleCollisionRecord {
    Vector3f normal;
    float distance = FLT_MAX;  // FLT_MAX: no collision
    // True only for a ray that ends at the particle's own position. Other records may describe a
    // surface the particle has not reached, so the response tests them further.
    bool exact = false;
    int32_t colliderInstanceID = -1;
    int32_t bodyInstanceID = -1;
};

constexpr uint64_t kCollisionCacheEmptyKey = ~uint64_t(0);

int32_t CollisionCellCoordinate(float v) {
    // Far-away or broken positions still give a defined cell.
    const float f = std::floor(v);
    // Written as a negated comparison so that NaN lands here too. 2147483520 is the largest float
    // below 2^31, so what passes both tests converts to int32_t without overflow.
    if (!(f > -2147483520.0f)) return INT32_MIN;
    if (f > 2147483520.0f) return INT32_MAX;
    return int32_t(f);
}

// Hashes the cell of the position together with the main axis of the direction. Cells are four
// times as tall as they are wide: with a voxel of 0.5, the point (1.2, 1.2, -0.3) falls in cell
// (2, 0, -1). Only the direction's main axis and sign count, so d need not have unit length.
uint64_t CollisionCellKey(const Vector3f& q, const Vector3f& d, float voxel) {
    const int32_t cell[3] = {CollisionCellCoordinate(q.x / voxel), CollisionCellCoordinate(q.y / (4.0f * voxel)),
                             CollisionCellCoordinate(q.z / voxel)};
    const uint64_t h = MurmurHash64A(cell, sizeof(cell), 0xDEADBEEF186726FEull);
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    uint64_t code;
    // X wins only when strictly largest, and a tie between y and z goes to y. A zero direction
    // gets code 3, so a particle at rest still has a defined key.
    if (ax > ay && ax > az)
        code = d.x > 0.0f ? 0 : 1;
    else if (ay >= az)
        code = d.y > 0.0f ? 2 : 3;
    else
        code = d.z > 0.0f ? 4 : 5;
    const uint64_t key = h ^ code;
    // The map reserves one key value for its empty slots.
    return key == kCollisionCacheEmptyKey ? key - 8 : key;
}

// Very short vectors give zero instead of a division by almost nothing.
Vector3f CollisionUnit(const Vector3f& v) {
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : Vector3f::zero;
}
}  // namespace

struct CollisionModule::Cache {
    google::dense_hash_map<uint64_t, CollisionCacheEntry> entries;
    float voxelSize = 0.0f;
    int32_t quality = -1;
    // dense_hash_map must be given its empty key before anything is inserted.
    Cache() { entries.set_empty_key(kCollisionCacheEmptyKey); }
};

CollisionModule::CollisionModule() : ParticleSystemModule(false), m_Cache(new Cache()) {}
CollisionModule::~CollisionModule() { delete m_Cache; }

size_t CollisionModule::GetCacheSize() const { return m_Cache->entries.size(); }

// Packs the usable planes one after another for Update, in simulation space. Unset or missing
// transforms leave no gap, so the buffer's size alone gives the plane count.
void CollisionModule::PreparePlanes(const ParticleSystemSettings& settings, ParticleSystemRunState& state) const {
    std::vector<uint8_t>& data = state.collisionFrameData;
    data.clear();
    for (int k = 0; k < kMaxPlanes; ++k) {
        if (planes[k].IsNull()) continue;
        Transform* transform = planes[k].Get();
        if (transform == nullptr) continue;
        Vector3f n = transform->TransformDirection(Vector3f(0.0f, 1.0f, 0.0f));
        Vector3f p = transform->GetPosition();
        if (settings.moveWithTransform) {
            n = state.worldToLocal.MultiplyVector3(n);
            p = state.worldToLocal.MultiplyPoint3(p);
        }
        float factor = 0.0f;
        CollisionPlaneRecord plane;
        plane.normal = NormalizeRobust(n, factor);
        // The dot product uses n before normalisation, so it needs the same scale. For n = (0, 2,
        // 0) and p = (0, 3, 0) the factor is 0.5 and the distance -3, which gives 0 at height 3.
        plane.distance = -Dot(n, p) * factor;
        const size_t at = data.size();
        data.resize(at + sizeof(plane));
        std::memcpy(data.data() + at, &plane, sizeof(plane));
    }
}

void CollisionModule::FreePlanes(ParticleSystemRunState& state) {
    // Swapping with an empty vector releases the memory, which clear() would keep as capacity.
    std::vector<uint8_t>().swap(state.collisionFrameData);
}

// Works in two phases: first a surface is looked for and recorded per particle, then the recorded
// ones bounce, lose lifetime and may die. Positions are taken as already moved by this step, so
// the start of a path is P minus velocity times step. Particles before first are left alone.
void CollisionModule::Update(ParticleSystem& system, const ParticleSystemSettings& settings,
                             ParticleSystemRunState& state, ParticleArrays& particles, size_t first, float step) {
    size_t count = particles.GetSize();
    if (first >= count) return;
    particles.SetUsesCollisionEvents(collisionMessages);

    // The share of the speed along the normal that is taken away, so a bounce of 1 removes none of
    // it.
    const float restitution = 1.0f - bounce;
    const float damping = 1.0f - dampen;
    const float sqrKillSpeed = minKillSpeed * minKillSpeed;
    const float r = particleRadius;
    const bool world = type != 0;
    IRaycast* raycast = world ? GetIRaycast() : nullptr;
    // A null cache stands for the exact mode below: a ray for each particle, with no window and no
    // lookups.
    Cache* cache = world && quality != 0 ? m_Cache : nullptr;
    if (cache != nullptr && (cache->voxelSize != voxelSize || cache->quality != quality)) {
        // Keys do not hold the cell size: entries of another size or quality would name wrong surfaces.
        cache->entries.clear();
        cache->voxelSize = voxelSize;
        cache->quality = quality;
    }
    const uint64_t budget = state.rayBudget;
    // A cursor at or past the end starts again at first, so the window wraps round the particles
    // over successive updates.
    const uint64_t windowStart = state.traceCursor < count ? std::max<uint64_t>(state.traceCursor, first) : first;

    // Indexed like the particles, so the two must be kept in step when one is killed.
    std::vector<ParticleCollisionRecord> records(count);
    size_t raysCast = 0, lookups = 0, planeHits = 0;
    if (!world) {
        const size_t planeCount = state.collisionFrameData.size() / sizeof(CollisionPlaneRecord);
        CollisionPlaneRecord planeList[kMaxPlanes];
        const size_t usable = std::min<size_t>(planeCount, kMaxPlanes);
        if (usable > 0) std::memcpy(planeList, state.collisionFrameData.data(), usable * sizeof(CollisionPlaneRecord));
        for (size_t i = first; i < count && usable > 0; ++i) {
            const Vector3f& P = particles.position[i];
            for (size_t k = 0; k < usable; ++k) {
                // Touching within the radius counts, as does being behind the plane. The first
                // match in slot order wins, even if a later plane is nearer.
                if (Dot(planeList[k].normal, P) + planeList[k].distance <= r) {
                    records[i].normal = planeList[k].normal;
                    records[i].distance = planeList[k].distance;
                    // Zero marks a hit without a collider, which keeps plane hits out of the
                    // collision events.
                    records[i].colliderInstanceID = records[i].bodyInstanceID = 0;
                    ++planeHits;
                    break;
                }
            }
        }
    } else if (raycast != nullptr) {
        const bool local = settings.moveWithTransform;
        const float voxel = voxelSize;
        const size_t windowBegin = cache != nullptr ? size_t(windowStart) : first;
        // With a cursor at 100, a budget of 64 and 300 particles, the window covers 100 to 163.
        const size_t windowEnd = cache != nullptr ? size_t(std::min<uint64_t>(count, windowStart + budget)) : count;
        std::vector<RaycastSegment> rays;
        if (windowEnd > windowBegin) rays.reserve(windowEnd - windowBegin);
        for (size_t i = windowBegin; i < windowEnd; ++i) {
            const Vector3f P = particles.position[i];
            Vector3f start = P - (particles.velocity[i] + particles.animatedVelocity[i]) * step;
            // With a cache the ray reaches four voxels from the start, beyond this step's
            // movement, to find surfaces ahead that later particles can reuse. Whether this
            // particle reaches the surface is decided in the response.
            Vector3f end = cache != nullptr ? start + CollisionUnit(P - start) * (4.0f * voxel) : P;
            records[i].exact = cache == nullptr;
            if (local) {
                start = state.localToWorld.MultiplyPoint3(start);
                end = state.localToWorld.MultiplyPoint3(end);
            }
            RaycastSegment ray;
            // Carries the particle index through the batch, since a ray's place in the list
            // differs from it when the window does not start at 0.
            ray.userData = int32_t(i);
            for (int k = 0; k < 3; ++k) {
                ray.start[k] = start[k];
                ray.end[k] = end[k];
            }
            rays.push_back(ray);
        }
        if (!rays.empty()) {
            std::vector<RaycastBatchHit> hits(rays.size());
            const size_t hitCount =
                std::min(raycast->BatchIntersect(rays.data(), rays.size(), hits.data(), collidesWith, cache != nullptr),
                         hits.size());
            raysCast = rays.size();
            for (size_t h = 0; h < hitCount; ++h) {
                const RaycastBatchHit& hit = hits[h];
                if (hit.segmentIndex < 0 || size_t(hit.segmentIndex) >= rays.size()) continue;
                const RaycastSegment& ray = rays[size_t(hit.segmentIndex)];
                const size_t i = size_t(ray.userData);
                Vector3f point(hit.hit.point[0], hit.hit.point[1], hit.hit.point[2]);
                Vector3f normal(hit.hit.normal[0], hit.hit.normal[1], hit.hit.normal[2]);
                if (local) {
                    point = state.worldToLocal.MultiplyPoint3(point);
                    normal = state.worldToLocal.MultiplyVector3(normal);
                }
                ParticleCollisionRecord& record = records[i];
                record.normal = normal;
                record.distance = -Dot(normal, point);
                record.colliderInstanceID = hit.hit.colliderInstanceID;
                record.bodyInstanceID = hit.hit.bodyInstanceID;
                if (cache != nullptr) {
                    const Vector3f start(ray.start[0], ray.start[1], ray.start[2]);
                    const Vector3f end(ray.end[0], ray.end[1], ray.end[2]);
                    // The key comes from the world-space segment, as in the lookup below, while
                    // the stored plane is in simulation space. A later hit with the same key
                    // replaces the earlier one.
                    CollisionCacheEntry& entry = cache->entries[CollisionCellKey(start, end - start, voxel)];
                    entry.normal = record.normal;
                    entry.distance = record.distance;
                    entry.colliderInstanceID = record.colliderInstanceID;
                    entry.bodyInstanceID = record.bodyInstanceID;
                }
            }
        }
        if (cache != nullptr) {
            for (size_t i = first; i < count; ++i) {
                if (i >= windowBegin && i < windowEnd) continue;
                const Vector3f P = particles.position[i];
                Vector3f start = P - (particles.velocity[i] + particles.animatedVelocity[i]) * step;
                Vector3f end = P;
                if (local) {
                    start = state.localToWorld.MultiplyPoint3(start);
                    end = state.localToWorld.MultiplyPoint3(end);
                }
                auto found = cache->entries.find(CollisionCellKey(start, end - start, voxel));
                // No ray has filled this cell for this direction, so the particle passes without a
                // collision in this update.
                if (found == cache->entries.end()) continue;
                ParticleCollisionRecord& record = records[i];
                record.normal = found->second.normal;
                record.distance = found->second.distance;
                record.colliderInstanceID = found->second.colliderInstanceID;
                record.bodyInstanceID = found->second.bodyInstanceID;
                ++lookups;
            }
        }
    }

    // Moves on by the whole budget, even when the window was cut short at the last particle.
    state.traceCursor = budget + windowStart;
    // The values are unsigned, so the test keeps a larger ray count from wrapping round to a huge
    // budget.
    state.rayBudget = budget > raysCast ? budget - raysCast : 0;
    if (raysCast == 0 && lookups == 0 && planeHits == 0) return;

    const std::vector<SubEmitterLink>& collisionLinks = state.subEmitterLinks[SubModule::kCollision];
    // There is no increment here, because after a kill the same index has to be looked at again.
    for (size_t i = first; i < count;) {
        const ParticleCollisionRecord& record = records[i];
        if (record.distance == FLT_MAX) {
            ++i;
            continue;
        }
        const Vector3f V = particles.velocity[i] + particles.animatedVelocity[i];
        const Vector3f P = particles.position[i];
        const Vector3f n = record.normal;
        Vector3f H;
        if (!world) {
            const float dist = Dot(n, P) + record.distance;
            const float a = Dot(n, V);
            if (dist > r || a == 0.0f) {
                ++i;
                continue;
            }
            // Slides back along the velocity to where the distance equals the radius. With r =
            // 0.1, dist = -0.1 and a = -2 the factor is -0.1, which lifts the particle by 0.2 to a
            // distance of 0.1.
            H = P + V * ((r - dist) / a);
        } else {
            const Vector3f D = V * step;
            const float a = Dot(n, D);
            // Zero would divide by zero below. Movement along the normal means leaving the
            // surface, which rules out a record that is not exact.
            if (a == 0.0f || (a > 0.0f && !record.exact)) {
                ++i;
                continue;
            }
            // The fraction of the step at which the path meets the plane. Starting 1 above a plane
            // at height 0 and moving by -4 gives 0.25.
            const float f = -(record.distance + Dot(n, P - D)) / a;
            // Lengthened rays and cached planes may lie behind the start or beyond this step, and
            // neither is a hit now.
            if (!record.exact && (f < 0.0f || f > 1.0f)) {
                ++i;
                continue;
            }
            // The small push along the normal keeps the contact point off the surface, so the next
            // path does not start on it.
            H = (P - D) + D * f + n * 1e-5f;
        }
        const Vector3f d = P - H;
        // Movement left over after the contact is mirrored, damped and loses part of its normal
        // share, just as the velocity is below.
        const Vector3f d1 = (d - n * (2.0f * Dot(d, n))) * damping;
        const Vector3f d2 = d1 - n * (restitution * Dot(n, d1));
        particles.position[i] = H + d2;
        const Vector3f v1 = (V - n * (2.0f * Dot(V, n))) * damping;
        // With bounce 0.5, dampen 0 and an upward normal, a velocity of (3, -4, 0) is mirrored to
        // (3, 4, 0) and ends as (3, 2, 0).
        const Vector3f v2 = v1 - n * (restitution * Dot(n, v1));
        // V included the animated velocity, so it is taken out again here. Otherwise it would
        // count twice when the two are next added.
        particles.velocity[i] = v2 - particles.animatedVelocity[i];

        // Emission comes after the bounce is written and before any kill, so the particle at i is
        // still the one that collided.
        for (size_t k = 0; k < collisionLinks.size(); ++k) {
            EmissionAccumulator scratch;
            system.EmitSubEmitterParticles(scratch, collisionLinks[k], SubModule::kCollision, int(k), particles, i,
                                           0.0f, 1e-4f, 1.0f);
        }
        // The loss is a share of the starting lifetime, not of what remains: 0.25 of a lifetime of
        // 8 takes 2 on each collision.
        particles.lifetime[i] -= energyLossOnCollision * particles.startLifetime[i];
        if (particles.UsesCollisionEvents() && record.colliderInstanceID != 0) {
            ParticleCollisionEvent event;
            event.intersection = H;
            event.normal = n;
            // Receivers get the velocity from before the bounce.
            event.velocity = V;
            if (settings.moveWithTransform) {
                event.intersection = state.localToWorld.MultiplyPoint3(H);
                event.normal = state.localToWorld.MultiplyVector3(n);
                event.velocity = state.localToWorld.MultiplyVector3(V);
            }
            event.colliderInstanceID = record.colliderInstanceID;
            event.bodyInstanceID = record.bodyInstanceID;
            particles.PushCollisionEvent(event);
        }
        // Comparing squares avoids a square root. The test is strict, so a minimum speed of 0
        // kills nothing for being slow.
        if (particles.lifetime[i] < 0.0f || SqrMagnitude(v2) < sqrKillSpeed) {
            // The last record follows the last particle into the freed slot. It must be copied
            // before count is refreshed, and i stays put so that the moved particle gets its own
            // response.
            records[i] = records[count - 1];
            system.KillParticle(particles, i);
            count = particles.GetSize();
            continue;
        }
        ++i;
    }
    // Sorted once, after the loop has pushed the last event.
    if (particles.UsesCollisionEvents()) particles.SortCollisionEvents();
}

}  // namespace Morva
