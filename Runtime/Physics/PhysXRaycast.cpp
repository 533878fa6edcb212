/*
 * Answers single raycasts through the physics manager and batches of segments directly against kit
 * shapes. A batch gathers candidate shapes once from a box around all segments, then narrows them
 * per segment by box tests before the costly shape raycast. Both paths report through
 * FillServiceHit, so their hits carry instance IDs instead of pointers.
 */
#include "Runtime/Physics/PhysXRaycast.h"

#include <cmath>
#include <limits>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsQueries.h"
#include "Runtime/Physics/Rigidbody.h"

namespace {

// Widens boxes slightly so that flat ones, such as that of an axis-aligned segment, don't miss a
// shape through rounding.
constexpr float kRaycastServiceBoxSlack = 0.00001f;
constexpr float kRaycastServiceMinLength = 0.000001f;

struct RaycastServiceBox {
    Vector3f center;
    Vector3f extent;
};

// Boxes are a center and half sizes, and touching counts as overlap: centers 0 and 3 with extents
// 1 and 2 give 3 > 3, which is false, so that axis doesn't separate them.
bool RaycastServiceBoxesOverlap(const RaycastServiceBox& a, const RaycastServiceBox& b) {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a.center[i] - b.center[i]) > a.extent[i] + b.extent[i]) return false;
    return true;
}

void FillServiceHit(Morva::Collider& collider, const Vector3f& point, const Vector3f& normal, RaycastServiceHit& hit) {
    for (int i = 0; i < 3; ++i) {
        hit.point[i] = point[i];
        hit.normal[i] = normal[i];
    }
    hit.colliderInstanceID = collider.GetInstanceID();
    Morva::Rigidbody* body = collider.GetRigidbody();
    // A collider without a rigidbody reports its own ID as the body, so the field is filled either
    // way.
    hit.bodyInstanceID = body != nullptr ? body->GetInstanceID() : collider.GetInstanceID();
}

// Returns raw memory without running constructors, so elements must be written before they are
// read. The caller frees it under the same label.
template <class T>
T* AllocateRaycastTemp(int count) {
    return static_cast<T*>(
        AllocateLabeled(sizeof(T) * size_t(count), alignof(T), MemoryLabel::TempAlloc, kAllocateOptionNone, "", 0));
}

}  // namespace

PhysXRaycast::PhysXRaycast() = default;
PhysXRaycast::~PhysXRaycast() = default;

bool PhysXRaycast::Intersect(const Vector3f& origin, const Vector3f& direction, uint32_t layerMask,
                             RaycastServiceHit& hit, float maxDistance) {
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr) return false;
    Morva::RaycastHit found;
    // A hit without a collider counts as a miss, and hit is left untouched whenever false is
    // returned.
    if (!manager->Raycast(PhysicsRay{origin, direction}, found, int(layerMask), maxDistance) ||
        found.collider == nullptr)
        return false;
    FillServiceHit(*found.collider, found.point, found.normal, hit);
    return true;
}

// Writes at most one hit per segment, the nearest, packed without gaps and in segment order.
// Output therefore needs room for count entries, and segmentIndex tells which segment each belongs
// to: if only segments 1 and 4 of 5 hit, entries 0 and 1 hold them and 2 is returned.
size_t PhysXRaycast::BatchIntersect(const RaycastSegment* segments, size_t count, RaycastBatchHit* output,
                                    uint32_t layerMask, bool staticOnly) {
    NxScene* scene = GetPhysicsScene();
    if (scene == nullptr || segments == nullptr || count == 0 || output == nullptr) return 0;
    const float inf = std::numeric_limits<float>::infinity();
    // Starts inside out, so the first point replaces both corners.
    NxBounds3 all{NxVec3{inf, inf, inf}, NxVec3{-inf, -inf, -inf}};
    for (size_t i = 0; i < count; ++i) {
        for (const float* p : {segments[i].start, segments[i].end}) {
            all.min = NxVec3{std::fmin(all.min.x, p[0]), std::fmin(all.min.y, p[1]), std::fmin(all.min.z, p[2])};
            all.max = NxVec3{std::fmax(all.max.x, p[0]), std::fmax(all.max.y, p[1]), std::fmax(all.max.z, p[2])};
        }
    }
    all.min = NxVec3{all.min.x - kRaycastServiceBoxSlack, all.min.y - kRaycastServiceBoxSlack,
                     all.min.z - kRaycastServiceBoxSlack};
    all.max = NxVec3{all.max.x + kRaycastServiceBoxSlack, all.max.y + kRaycastServiceBoxSlack,
                     all.max.z + kRaycastServiceBoxSlack};

    NxShape** shapes = AllocateRaycastTemp<NxShape*>(kMaxCandidateShapes);
    RaycastServiceBox* boxes = AllocateRaycastTemp<RaycastServiceBox>(kMaxCandidateShapes);
    uint32_t found = scene->overlapAABBShapes(all, staticOnly ? NX_STATIC_SHAPES : NX_ALL_SHAPES, kMaxCandidateShapes,
                                              shapes, nullptr, layerMask);
    // Keeps the loops within the two arrays, whatever count the query returns.
    int candidates = int(std::min<uint32_t>(found, kMaxCandidateShapes));
    for (int s = 0; s < candidates; ++s) {
        NxBounds3 b;
        shapes[s]->getWorldBounds(b);
        Vector3f lo = FromKit(b.min), hi = FromKit(b.max);
        boxes[s].center = (lo + hi) * 0.5f;
        boxes[s].extent =
            (hi - lo) * 0.5f + Vector3f(kRaycastServiceBoxSlack, kRaycastServiceBoxSlack, kRaycastServiceBoxSlack);
    }

    size_t written = 0;
    for (size_t i = 0; i < count; ++i) {
        Vector3f start(segments[i].start[0], segments[i].start[1], segments[i].start[2]);
        Vector3f end(segments[i].end[0], segments[i].end[1], segments[i].end[2]);
        RaycastServiceBox ends{(start + end) * 0.5f, Abs(end - start) * 0.5f};
        bool any = false;
        // One overlap is enough to go on; segments that touch no candidate are dropped before the
        // square root and the division below.
        for (int s = 0; s < candidates && !any; ++s) any = RaycastServiceBoxesOverlap(ends, boxes[s]);
        if (!any) continue;
        float length = Magnitude(end - start);
        // Written as a negation so that a NaN length is skipped too. It also keeps the division
        // below away from zero.
        if (!(length > kRaycastServiceMinLength)) continue;
        Vector3f direction = (end - start) / length;
        Vector3f half = direction * (length * 0.5f);
        RaycastServiceBox segmentBox{
            start + half,
            Abs(half) + Vector3f(kRaycastServiceBoxSlack, kRaycastServiceBoxSlack, kRaycastServiceBoxSlack)};
        NxRay ray{ToKit(start), ToKit(direction)};
        float best = inf;
        RaycastBatchHit result{};
        for (int s = 0; s < candidates; ++s) {
            if (!RaycastServiceBoxesOverlap(segmentBox, boxes[s])) continue;
            NxRaycastHit kit;
            bool hit;
            {
                // The lock covers just the kit call, so other threads can run their own box tests
                // and hit handling meanwhile.
                FastLock::AutoLock lock(m_Lock);
                hit = shapes[s]->raycast(ray, length, kit);
            }
            if (!hit) continue;
            Vector3f point = FromKit(kit.worldImpact);
            float squared = SqrMagnitude(point - start);
            auto* collider = static_cast<Morva::Collider*>(shapes[s]->userData);
            // Triggers are rejected before best changes, so a trigger in front can't hide a solid
            // collider behind it. Squared distances are enough for comparing: hits 3 and 2 away
            // give 9 and 4, and the second wins. On a tie the earlier candidate stays.
            if (!(squared < best) || collider == nullptr || collider->GetIsTrigger()) continue;
            best = squared;
            result.segmentIndex = int32_t(i);
            FillServiceHit(*collider, point, FromKit(kit.worldNormal), result.hit);
        }
        // best is still infinite when no candidate was accepted, and such a segment writes
        // nothing.
        if (best < inf) output[written++] = result;
    }
    DeallocateWithLabel(boxes, MemoryLabel::TempAlloc);
    DeallocateWithLabel(shapes, MemoryLabel::TempAlloc);
    return written;
}
