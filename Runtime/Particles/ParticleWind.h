#pragma once
// Wind sources: one process-wide list of sources (registered in code), the force one source puts on
// a box (tree wind) and the sum over the list. The external-forces particle module snapshots the
// sources on the main thread and pushes particles with them inside the update job.

#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Meshes/MeshUsers.h"

namespace Morva {

class WindSource {
  public:
    enum Mode { kDirectional = 0, kSpherical = 1 };

    WindSource() : m_Node(this) {}
    ~WindSource() { m_Node.Unlink(); }
    WindSource(const WindSource&) = delete;
    WindSource& operator=(const WindSource&) = delete;

    // Joins (at the tail) or leaves the global list; main thread.
    void Register();
    void Unregister() { m_Node.Unlink(); }
    bool IsRegistered() const { return m_Node.IsInList(); }

    // Where the source is and which way it faces; a source whose transform is gone blows nowhere.
    PPtr<Transform> transform;
    int32_t mode = kDirectional;
    float radius = 20.0f;
    float windMain = 1.0f;
    float windTurbulence = 1.0f;
    float windPulseMagnitude = 0.5f;
    float windPulseFrequency = 0.01f;

  private:
    ObjectListNode m_Node;
};

// The list's nodes point at WindSource objects. Main thread.
IntrusiveObjectList& GetWindSourceList();

// The strength factor of a source's pulsation at a phase angle.
float ComputeWindPulse(float magnitude, float angle);
// (force x, y, z, turbulence) of one source on a box at a time.
Vector4f ComputeWindSourceForce(const WindSource& source, const AABB& box, float time);
// The sum over the list at the time since the level was loaded; zero for an empty list.
Vector4f ComputeWindForceAt(IntrusiveObjectList& list, const AABB& box);

// One source as the particle update job reads it.
struct WindSourceSnapshot {
    float position[3];
    float axis[3];
    int32_t mode;
    float radius;
    float pulsedStrength;
};

}  // namespace Morva
