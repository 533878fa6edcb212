#pragma once
// The 2D world's contact listener: one record per pair of touching colliders (not per fixture pair),
// counting the Box2D contacts that make the pair touch; after each step ReportContacts turns the
// records into the six script messages of the 2D collision and trigger families.

#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Runtime/Core/Math/Vector2f.h"

namespace Morva {
class Collider2D;
}
namespace Morva {
class Rigidbody2D;
}

struct ContactRecord2D {
    enum State : int32_t { kRemoved = 0, kEntered = 1, kExited = 2, kStaying = 3, kSuspended = 4 };
    Morva::Rigidbody2D* rigidbodyA = nullptr;
    Morva::Rigidbody2D* rigidbodyB = nullptr;
    Morva::Collider2D* colliderA = nullptr;
    Morva::Collider2D* colliderB = nullptr;
    int32_t pointCount = 0;
    int32_t touching = 0;
    Vector2f normal;
    Vector2f points[2];
    Vector2f relativeVelocity;
    int32_t state = kRemoved;
    bool swap = false;
    bool isTrigger = false;
    bool reported = false;
};

class CollisionListener2D final : public b2ContactListener {
  public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    void ReportContacts();
    void SetColliderContactsState(Morva::Collider2D* collider, int32_t state);
    void RemoveColliderContacts(Morva::Collider2D* collider);
    void RemoveRigidbodyContacts(Morva::Rigidbody2D* body);
    void Clear();
    size_t GetRecordCount() const { return m_Records.size(); }

    struct PairKey {
        int32_t first, second;
        bool operator==(const PairKey& o) const { return first == o.first && second == o.second; }
    };
    struct PairHash {
        size_t operator()(const PairKey& key) const;
    };

  private:
    ContactRecord2D* Find(b2Contact* contact);
    std::unordered_map<PairKey, ContactRecord2D, PairHash> m_Records;
    std::vector<ContactRecord2D> m_Reports;
};

CollisionListener2D* GetCollisionListener2D();

// The report a collision message carries (MessageData of kMessageCollision2DParameter points to it);
// with swap set the receiver is side A and sees side B as the other collider.
struct Collision2DView {
    Morva::Rigidbody2D* rigidbody;
    Morva::Collider2D* collider;       // the other side
    Morva::Collider2D* otherCollider;  // the receiving side
    Vector2f normal;
    Vector2f relativeVelocity;
    int32_t pointCount;
    Vector2f points[2];
};
Collision2DView MakeCollision2DView(const ContactRecord2D& report);
