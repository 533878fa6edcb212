/*
 * Turns wind sources into forces by two routes that share one pulse formula and the time since
 * level load. The first sums force and turbulence on a box straight from the live sources. In the
 * second, PrepareWindSources flattens the sources into bytes in the run state, and Update pushes
 * particle velocities from those bytes alone, without touching the list or a transform.
 * PrepareWindSources therefore has to run before Update, and ReleaseWindSources may only follow
 * once no Update still reads the bytes.
 */
#include "Runtime/Particles/ParticleWind.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/Intersection.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Time/TimeManager.h"

namespace Morva {

namespace {
constexpr float kWindPi = 3.1415927f;

float WindTimeSinceLevelLoad() {
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetTimeSinceLevelLoad() : 0.0f;
}

Vector3f WindSnapshotVector(const float v[3]) { return Vector3f(v[0], v[1], v[2]); }
}  // namespace

IntrusiveObjectList& GetWindSourceList() {
    // Built on the first call, so a source registered during static initialisation still finds a
    // constructed list.
    static IntrusiveObjectList s_WindSources;
    return s_WindSources;
}

void WindSource::Register() { GetWindSourceList().PushBack(m_Node); }

float ComputeWindPulse(float magnitude, float angle) {
    // 0.333 rather than a third: a magnitude of 0 gives exactly 1.
    return magnitude * ((std::cos(angle) + std::cos(0.375f * angle) + std::cos(0.05f * angle)) * 0.333f) + 1.0f;
}

Vector4f ComputeWindSourceForce(const WindSource& source, const AABB& box, float time) {
    const Transform* transform = source.transform.Get();
    if (transform == nullptr) return Vector4f();
    const Vector3f& c = box.GetCenter();
    // The box centre shifts the phase, so boxes in different places sway out of step: 10 units
    // along x or z add one radian.
    const float angle = time * kWindPi * source.windPulseFrequency + c.x * 0.1f + c.z * 0.1f;
    const float pulse = ComputeWindPulse(source.windPulseMagnitude, angle);
    const Vector3f position = transform->GetPosition();
    if (source.mode != WindSource::kDirectional) {
        const float r2 = source.radius * source.radius;
        // Falls with the squared distance to the box: radius 20 and distance 10 give 1 - 100 / 400
        // = 0.75. A zero radius gives 0 instead of a division by zero.
        const float k = r2 > 0.0f ? 1.0f - CalculateSqrDistance(position, box) / r2 : 0.0f;
        if (!(k > 0.0f)) return Vector4f();
        const float e = box.GetExtent().y;
        // Aims at three quarters of the box's height: centre 5 and extent 4 span 1 to 9, and the
        // target is 7.
        const Vector3f target(c.x, c.y + ((c.y + e) - (c.y - e)) * 0.25f, c.z);
        const Vector3f dir = NormalizeRobust(target - position);
        const Vector3f f = dir * (source.windMain * pulse * k);
        return Vector4f(f.x, f.y, f.z, source.windTurbulence * pulse * k);
    }
    // Normalised, so the transform's scale does not change the strength on this route.
    const Vector3f dir = NormalizeRobust(transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)));
    const Vector3f f = dir * (source.windMain * pulse);
    return Vector4f(f.x, f.y, f.z, source.windTurbulence * pulse);
}

Vector4f ComputeWindForceAt(IntrusiveObjectList& list, const AABB& box) {
    Vector4f sum;
    const float time = WindTimeSinceLevelLoad();
    list.ForEach([&](void* object) {
        // The cast is unchecked: a list passed in must hold nodes of WindSource objects and
        // nothing else.
        const Vector4f f = ComputeWindSourceForce(*static_cast<const WindSource*>(object), box, time);
        sum.x += f.x;
        sum.y += f.y;
        sum.z += f.z;
        sum.w += f.w;
    });
    return sum;
}

// --- The external-forces module -------------------------------------------------------------------

void ExternalForcesModule::PrepareWindSources(const ParticleSystemSettings&, ParticleSystemRunState& state) const {
    std::vector<uint8_t>& data = state.externalForcesFrameData;
    // Keeps the capacity, so a steady number of sources needs no new allocation on the next call.
    data.clear();
    const float time = WindTimeSinceLevelLoad();
    GetWindSourceList().ForEach([&](void* object) {
        const WindSource& source = *static_cast<const WindSource*>(object);
        Transform* transform = source.transform.Get();
        if (transform == nullptr) return;
        WindSourceSnapshot snapshot;
        const Vector3f position = transform->GetPosition();
        // The forward axis with the transform's scale: a scaled source pushes particles harder.
        const Vector3f axis = transform->GetLocalToWorldMatrix().GetAxisZ();
        for (int k = 0; k < 3; ++k) {
            snapshot.position[k] = position[k];
            snapshot.axis[k] = axis[k];
        }
        snapshot.mode = source.mode;
        snapshot.radius = source.radius;
        // No position enters the phase here: the pulse is worked out once per source and is the
        // same for all particles.
        snapshot.pulsedStrength =
            source.windMain * ComputeWindPulse(source.windPulseMagnitude, time * kWindPi * source.windPulseFrequency);
        const size_t at = data.size();
        data.resize(at + sizeof(WindSourceSnapshot));
        // Records lie back to back as raw bytes. Update gets their number from the byte size and
        // copies each one out the same way, so both must use the same struct.
        std::memcpy(data.data() + at, &snapshot, sizeof(snapshot));
    });
}

void ExternalForcesModule::ReleaseWindSources(ParticleSystemRunState& state) {
    // Swapping with an empty vector gives the memory back, which clear() would not.
    std::vector<uint8_t>().swap(state.externalForcesFrameData);
}

void ExternalForcesModule::Update(const ParticleSystemSettings& settings, const ParticleSystemRunState& state,
                                  ParticleArrays& p, size_t first, size_t end, float step) const {
    const std::vector<uint8_t>& data = state.externalForcesFrameData;
    const size_t count = data.size() / sizeof(WindSourceSnapshot);
    if (count == 0) return;
    Matrix4x4f m;
    // With moveWithTransform the wind, held in world space, is brought into the system's local
    // space before it meets the particles.
    if (settings.moveWithTransform) state.localToWorld.Invert_General3D(m);
    const AABB box((state.minBounds + state.maxBounds) * 0.5f, (state.maxBounds - state.minBounds) * 0.5f);
    for (size_t k = 0; k < count; ++k) {
        WindSourceSnapshot snapshot;
        std::memcpy(&snapshot, data.data() + k * sizeof(WindSourceSnapshot), sizeof(snapshot));
        const float s = snapshot.pulsedStrength * multiplier;
        if (snapshot.mode == WindSource::kDirectional) {
            const Vector3f push = m.MultiplyVector3(WindSnapshotVector(snapshot.axis)) * (s * step);
            for (size_t i = first; i < end; ++i) p.velocity[i] += push;
        } else if (snapshot.mode == WindSource::kSpherical) {
            Sphere sphere;
            sphere.center = m.MultiplyPoint3(WindSnapshotVector(snapshot.position));
            sphere.radius = snapshot.radius;
            // Drops the whole source when its sphere misses the particle bounds, and keeps a zero
            // radius away from the division below.
            if (!(snapshot.radius > 0.0f) || !IntersectAABBSphere(box, sphere)) continue;
            for (size_t i = first; i < end; ++i) {
                const Vector3f v = sphere.center - p.position[i];
                const float dist = Magnitude(v);
                const Vector3f dir = dist > 1e-5f ? v / dist : Vector3f::zero;
                // The clamp makes the push fade to nothing at the radius and stay zero beyond it.
                // At half the radius r is 0.5 and the factor 1 - 0.25 = 0.75.
                const float r = std::clamp(dist / snapshot.radius, 0.0f, 1.0f);
                p.velocity[i] += dir * (s * (1.0f - r * r) * step);
            }
        }
    }
}

}  // namespace Morva
