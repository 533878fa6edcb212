/*
 * Turns Box2D's contact callbacks into enter, stay and exit messages for game objects.
 * BeginContact and EndContact keep one record per pair of colliders in m_Records, and PreSolve
 * fills in points, normal and velocity. ReportContacts then copies the records due into m_Reports,
 * moves their states on and sends the messages. Sending works on copies because a receiver may
 * change colliders and so alter m_Records; the methods that change or remove records mark the
 * copies as well.
 */
#include "Runtime/Physics2D/CollisionListener2D.h"

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace {

// Reads back the Object pointer that CreateFixtures stored. Callers ignore a contact if either
// side yields null.
Morva::Collider2D* Contact2DCollider(b2Fixture* fixture) {
    return dynamic_object_cast<Morva::Collider2D>(reinterpret_cast<Morva::Object*>(fixture->GetUserData().pointer));
}

// The smaller ID goes first, so both orders of a pair reach the same record: IDs 7 and -3 give
// {-3, 7} either way.
CollisionListener2D::PairKey Contact2DKey(Morva::Collider2D* a, Morva::Collider2D* b) {
    int32_t i = a->GetInstanceID(), j = b->GetInstanceID();
    return i < j ? CollisionListener2D::PairKey{i, j} : CollisionListener2D::PairKey{j, i};
}

// Tells a real separation from contacts that end because a collider was disabled or deactivated.
bool Contact2DLive(Morva::Collider2D* collider) {
    Morva::GameObject* gameObject = collider->GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy() && collider->GetEnabled();
}

Morva::GameObject* Contact2DObject(Morva::Component* component) {
    return component != nullptr ? component->GetGameObjectPtr() : nullptr;
}

void Contact2DSend(Morva::GameObject* target, const MessageIdentifier& message, ContactRecord2D& report, bool trigger,
                   Morva::Collider2D* other) {
    if (target == nullptr) return;
    MessageData argument;
    // A trigger message carries the other collider itself. A collision message carries the address
    // of the report, which is good only during the send, as m_Reports is cleared afterwards.
    if (trigger) {
        argument.type = Morva::Collider2D::kClassID;
        argument.data.pointer = reinterpret_cast<intptr_t>(other);
    } else {
        argument.type = kMessageCollision2DParameter;
        argument.data.pointer = reinterpret_cast<intptr_t>(&report);
    }
    target->SendMessageToComponents(message, argument);
}

}  // namespace

size_t CollisionListener2D::PairHash::operator()(const PairKey& key) const {
    // Unsigned arithmetic, so overflow wraps in a defined way. The hash depends on the order of
    // the two IDs, which Contact2DKey has fixed.
    uint32_t i = uint32_t(key.first), j = uint32_t(key.second);
    uint32_t a = i + (i << 12) + 0x7ED55D16u;
    a = (a ^ j) ^ (a >> 19) ^ 0xC761C23Cu;
    a = a + (a << 5);
    return size_t((a + 0xE9F8CC1Du) ^ ((a + 0x165667B1u) << 9));
}

ContactRecord2D* CollisionListener2D::Find(b2Contact* contact) {
    Morva::Collider2D* a = Contact2DCollider(contact->GetFixtureA());
    Morva::Collider2D* b = Contact2DCollider(contact->GetFixtureB());
    if (a == nullptr || b == nullptr) return nullptr;
    auto it = m_Records.find(Contact2DKey(a, b));
    return it != m_Records.end() ? &it->second : nullptr;
}

void CollisionListener2D::BeginContact(b2Contact* contact) {
    Morva::Collider2D* a = Contact2DCollider(contact->GetFixtureA());
    Morva::Collider2D* b = Contact2DCollider(contact->GetFixtureB());
    if (a == nullptr || b == nullptr) return;
    // Creates the record on the pair's first contact.
    ContactRecord2D& record = m_Records[Contact2DKey(a, b)];
    if (record.state == ContactRecord2D::kEntered || record.state == ContactRecord2D::kStaying) {
        // One pair can have several contacts, for example a circle resting on two segments of a
        // chain. Further ones only raise the count.
        ++record.touching;
        return;
    }
    // A suspended record belongs to a collider whose fixtures were rebuilt, so the contact goes on
    // as staying. Any other state reaching this point starts over as entered and not yet reported.
    if (record.state == ContactRecord2D::kSuspended) {
        record.state = ContactRecord2D::kStaying;
    } else {
        record.state = ContactRecord2D::kEntered;
        record.reported = false;
    }
    record.rigidbodyA = a->GetAttachedRigidbody();
    record.rigidbodyB = b->GetAttachedRigidbody();
    record.colliderA = a;
    record.colliderB = b;
    record.touching = 1;
    // Cleared because PreSolve may not follow: the library doesn't call it for sensors, so trigger
    // records keep these zeros.
    record.pointCount = 0;
    record.relativeVelocity = Vector2f(0, 0);
    record.swap = false;
    record.isTrigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
}

void CollisionListener2D::EndContact(b2Contact* contact) {
    Morva::Collider2D* a = Contact2DCollider(contact->GetFixtureA());
    Morva::Collider2D* b = Contact2DCollider(contact->GetFixtureB());
    if (a == nullptr || b == nullptr) return;
    auto it = m_Records.find(Contact2DKey(a, b));
    if (it == m_Records.end()) return;
    ContactRecord2D& record = it->second;
    // With two contacts the count goes from 2 to 1 and the pair still touches; only the step to 0
    // goes on.
    if (--record.touching > 0) return;
    if (Contact2DLive(a) && Contact2DLive(b)) {
        // DestroyFixtures set this state just before the library called here, and it must survive
        // until BeginContact or ReportContacts deals with it.
        if (record.state == ContactRecord2D::kRemoved || record.state == ContactRecord2D::kSuspended) return;
        // An exit is due only if the pair was reported before. One that began and ended between
        // two reports vanishes without any message.
        if (record.reported)
            record.state = ContactRecord2D::kExited;
        else
            m_Records.erase(it);
    } else {
        // ReportContacts erases removed records without sending an exit.
        record.state = ContactRecord2D::kRemoved;
    }
}

// Runs before the contact is solved, so the velocities are those of the approach, not of the
// rebound. If a pair has several contacts, the last call's values remain.
void CollisionListener2D::PreSolve(b2Contact* contact, const b2Manifold*) {
    ContactRecord2D* record = Find(contact);
    if (record == nullptr ||
        (record->state != ContactRecord2D::kEntered && record->state != ContactRecord2D::kStaying &&
         record->state != ContactRecord2D::kSuspended))
        return;
    const b2Manifold* manifold = contact->GetManifold();
    record->pointCount = manifold->pointCount;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    b2WorldManifold world;
    world.Initialize(manifold, fa->GetBody()->GetTransform(), fa->GetShape()->m_radius, fb->GetBody()->GetTransform(),
                     fb->GetShape()->m_radius);
    // The library's normal points from fixture A to fixture B; MakeCollision2DView turns it for
    // the other side.
    record->normal = Vector2f(world.normal.x, world.normal.y);
    for (int i = 0; i < 2; ++i) record->points[i] = Vector2f(world.points[i].x, world.points[i].y);
    // A collider without a rigid body is measured against the ground body.
    auto bodyOf = [](Morva::Collider2D* collider) {
        Morva::Rigidbody2D* rb = collider->GetAttachedRigidbody();
        return rb != nullptr && rb->GetBody() != nullptr ? rb->GetBody() : GetGroundBody();
    };
    b2Body* bodyA = bodyOf(record->colliderA);
    b2Body* bodyB = bodyOf(record->colliderB);
    if (bodyA == nullptr || bodyB == nullptr) return;
    b2Vec2 p = world.points[0];
    b2Vec2 rA = p - bodyA->GetWorldCenter(), rB = p - bodyB->GetWorldCenter();
    // The velocity of the body at the first contact point: linear part plus spin. If A rests and B
    // falls at (0, -5) without spin, the relative velocity is (0, -5).
    b2Vec2 vA = bodyA->GetLinearVelocity() + b2Cross(bodyA->GetAngularVelocity(), rA);
    b2Vec2 vB = bodyB->GetLinearVelocity() + b2Cross(bodyB->GetAngularVelocity(), rB);
    b2Vec2 relative = vB - vA;
    record->relativeVelocity = Vector2f(relative.x, relative.y);
}

// A removed record stays removed, so a later suspend can't revive it. Reports being sent are
// marked removed whichever state was asked for, which is how ReportContacts notices the change.
void CollisionListener2D::SetColliderContactsState(Morva::Collider2D* collider, int32_t state) {
    for (auto& [key, record] : m_Records)
        if ((record.colliderA == collider || record.colliderB == collider) && record.state != ContactRecord2D::kRemoved)
            record.state = state;
    for (ContactRecord2D& report : m_Reports)
        if (report.colliderA == collider || report.colliderB == collider) report.state = ContactRecord2D::kRemoved;
}

// Erases the records at once, with no exit message. The reports are only marked, because
// ReportContacts may be walking through them.
void CollisionListener2D::RemoveColliderContacts(Morva::Collider2D* collider) {
    for (auto it = m_Records.begin(); it != m_Records.end();)
        it = (it->second.colliderA == collider || it->second.colliderB == collider) ? m_Records.erase(it)
                                                                                    : std::next(it);
    for (ContactRecord2D& report : m_Reports)
        if (report.colliderA == collider || report.colliderB == collider) report.state = ContactRecord2D::kRemoved;
}

void CollisionListener2D::RemoveRigidbodyContacts(Morva::Rigidbody2D* body) {
    // Matches the bodies noted at BeginContact, not those the colliders are attached to now.
    for (auto it = m_Records.begin(); it != m_Records.end();)
        it = (it->second.rigidbodyA == body || it->second.rigidbodyB == body) ? m_Records.erase(it) : std::next(it);
    for (ContactRecord2D& report : m_Reports)
        if (report.rigidbodyA == body || report.rigidbodyB == body) report.state = ContactRecord2D::kRemoved;
}

void CollisionListener2D::Clear() {
    m_Records.clear();
    m_Reports.clear();
}

// Works in two passes: first all records are sorted into m_Reports and their states advanced, then
// messages go out. No receiver runs while m_Records is being iterated.
void CollisionListener2D::ReportContacts() {
    m_Reports.clear();
    for (auto it = m_Records.begin(); it != m_Records.end();) {
        ContactRecord2D& record = it->second;
        switch (record.state) {
            case ContactRecord2D::kRemoved:
                it = m_Records.erase(it);
                continue;
            case ContactRecord2D::kSuspended:
                // Still suspended here means that the rebuilt fixtures didn't touch again, so the
                // pair has parted.
                record.state = ContactRecord2D::kExited;
                [[fallthrough]];
            case ContactRecord2D::kExited:
                m_Reports.push_back(record);
                it = m_Records.erase(it);
                continue;
            default: {
                record.reported = true;
                // A resting pair goes quiet only when both sides have sleeping rigid bodies.
                // Against a collider without one, stay messages continue.
                bool bothAsleep = record.state == ContactRecord2D::kStaying && record.rigidbodyA != nullptr &&
                                  record.rigidbodyB != nullptr && record.rigidbodyA->IsSleeping() &&
                                  record.rigidbodyB->IsSleeping();
                if (!bothAsleep) m_Reports.push_back(record);
                // Set after the copy was taken, so the report still says entered while the record
                // already says staying for the next call.
                record.state = ContactRecord2D::kStaying;
                ++it;
            }
        }
    }
    Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    bool changeStops = settings != nullptr && settings->m_ChangeStopsCallbacks;
    // Indexed: a script's message may append nothing here, but the reports' states change under it.
    for (size_t i = 0; i < m_Reports.size(); ++i) {
        ContactRecord2D& report = m_Reports[i];
        const MessageIdentifier& message = report.isTrigger
                                               ? (report.state == ContactRecord2D::kEntered  ? kOnTriggerEnter2D
                                                  : report.state == ContactRecord2D::kExited ? kOnTriggerExit2D
                                                                                             : kOnTriggerStay2D)
                                               : (report.state == ContactRecord2D::kEntered  ? kOnCollisionEnter2D
                                                  : report.state == ContactRecord2D::kExited ? kOnCollisionExit2D
                                                                                             : kOnCollisionStay2D);
        // Up to four receivers: the rigid body's object and the collider's object on both sides. A
        // collider on a child object is therefore heard by both the child and the body's object.
        Morva::GameObject* targets[4] = {Contact2DObject(report.rigidbodyA), Contact2DObject(report.colliderA),
                                         Contact2DObject(report.rigidbodyB), Contact2DObject(report.colliderB)};
        // A collider on its rigid body's own game object hears the message once.
        if (targets[1] == targets[0]) targets[1] = nullptr;
        if (targets[3] == targets[2]) targets[3] = nullptr;
        for (int k = 0; k < 4; ++k) {
            bool sideA = k < 2;
            // Receivers on side A are shown side B, and the other way round. All four share the
            // one report, so the flag is set anew before each send.
            report.swap = sideA;
            Contact2DSend(targets[k], message, report, report.isTrigger, sideA ? report.colliderB : report.colliderA);
            // Ends the remaining sends for this report only; the next report is still handled.
            if (changeStops &&
                (report.state == ContactRecord2D::kRemoved || report.state == ContactRecord2D::kSuspended))
                break;
        }
    }
    m_Reports.clear();
}

// Presents the report from the receiver's side: with swap set, the collider and rigid body shown
// are B's, and normal and velocity change sign. A stored normal of (0, 1) is then seen as (0, -1).
Collision2DView MakeCollision2DView(const ContactRecord2D& report) {
    Collision2DView view{};
    float sign = report.swap ? -1.0f : 1.0f;
    view.rigidbody = report.swap ? report.rigidbodyB : report.rigidbodyA;
    view.collider = report.swap ? report.colliderB : report.colliderA;
    view.otherCollider = report.swap ? report.colliderA : report.colliderB;
    view.normal = report.normal * sign;
    view.relativeVelocity = report.relativeVelocity * sign;
    // Limited to 0 to 2, the number of points the view can hold.
    view.pointCount = report.pointCount < 0 ? 0 : (report.pointCount > 2 ? 2 : report.pointCount);
    view.points[0] = report.points[0];
    view.points[1] = report.points[1];
    return view;
}
