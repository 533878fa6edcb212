#pragma once
// The shape raycast service: IRaycast over the physics manager's raycast and the kit's shapes. The
// batch makes one bounds query for all segments, then tests each segment only against the shapes
// whose boxes its own box touches; every kit shape raycast runs under the service's lock, so particle
// jobs on several workers may call it at once.

#include "Runtime/Core/Threads/FastLock.h"
#include "Runtime/Player/PlayerModules.h"

class PhysXRaycast final : public IRaycast {
  public:
    PhysXRaycast();
    ~PhysXRaycast() override;
    size_t BatchIntersect(const RaycastSegment* segments, size_t count, RaycastBatchHit* output, uint32_t layerMask,
                          bool staticOnly) override;
    bool Intersect(const Vector3f& origin, const Vector3f& direction, uint32_t layerMask, RaycastServiceHit& hit,
                   float maxDistance) override;

    // The candidate set holds at most this many shapes; shapes beyond it are not tested.
    static constexpr int kMaxCandidateShapes = 256;

  private:
    FastLock m_Lock;
};
