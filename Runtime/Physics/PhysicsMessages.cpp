// Collision, trigger and joint-break messages: the kit's reports copy each event into a queue of the
// physics manager during the step and do nothing else; ProcessReports turns the queues into native
// messages after every step, triggers first, then collisions, then joint breaks.
#include <cstring>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace {

// Type tag that SendTriggerMessage puts beside the pointer in its argument. All three trigger
// messages carry a collider, so they share this one tag.
constexpr int kTriggerMessageColliderClassID = 56;

// The report objects live as long as the process; each holds the queue it fills.
class TriggerMessage final : public NxUserTriggerReport {
  public:
    explicit TriggerMessage(std::vector<TriggerRecord>* queue) : m_Queue(queue) {}
    // Runs inside the kit's step, so it only copies the status and the two shapes' user data.
    // Nothing is filtered here: a record with a null collider on either side is dropped later by
    // DeliverTrigger.
    void onTrigger(NxShape& triggerShape, NxShape& otherShape, NxTriggerFlag status) override {
        m_Queue->push_back(TriggerRecord{int32_t(status), static_cast<Morva::Collider*>(triggerShape.userData),
                                         static_cast<Morva::Collider*>(otherShape.userData)});
    }
    std::vector<TriggerRecord>* m_Queue;
};

// Stands for a whole actor by the collider of its first shape. An actor built from several shapes
// is therefore reported by shape 0 even when another one touched; the exact colliders are in the
// contact points. A missing actor or one without shapes gives null.
Morva::Collider* FirstShapeCollider(const NxActor* actor) {
    if (actor == nullptr || actor->getNbShapes() == 0) return nullptr;
    return static_cast<Morva::Collider*>(actor->getShapes()[0]->userData);
}

class ContactMessage final : public NxUserContactReport {
  public:
    explicit ContactMessage(std::vector<CollisionRecord>* queue) : m_Queue(queue) {}
    void onContactNotify(NxContactPair& pair, uint32_t events) override {
        // The record is appended first and filled in place, so its vector of points is never
        // copied from a temporary.
        m_Queue->emplace_back();
        CollisionRecord& record = m_Queue->back();
        record.events = events;
        for (int side = 0; side < 2; ++side) {
            NxActor* actor = pair.actors[side];
            record.rigidbodies[side] = actor != nullptr ? static_cast<Morva::Rigidbody*>(actor->userData) : nullptr;
            record.colliders[side] = FirstShapeCollider(actor);
        }
        record.normalForce = FromKit(pair.sumNormalForce);
        record.frictionForce = FromKit(pair.sumFrictionForce);
        // Velocities are read now, during the report. A missing or non-dynamic actor counts as
        // standing still. The difference is side 0 minus side 1: (3,0,0) against (-1,0,0) gives
        // (4,0,0), and against a static wall (3,0,0).
        Vector3f v0(0, 0, 0), v1(0, 0, 0);
        if (pair.actors[0] != nullptr && pair.actors[0]->isDynamic()) v0 = FromKit(pair.actors[0]->getLinearVelocity());
        if (pair.actors[1] != nullptr && pair.actors[1]->isDynamic()) v1 = FromKit(pair.actors[1]->getLinearVelocity());
        record.relativeVelocity = v0 - v1;
        record.points.reserve(pair.points.size());
        for (const NxContactPair::Point& point : pair.points) {
            ContactPointRecord out;
            // Each point names its own two colliders, which may differ from the pair's colliders
            // when an actor has several shapes.
            for (int side = 0; side < 2; ++side)
                out.colliders[side] = point.shapes[side] != nullptr
                                          ? static_cast<Morva::Collider*>(point.shapes[side]->userData)
                                          : nullptr;
            out.point = FromKit(point.point);
            out.normal = FromKit(point.normal);
            record.points.push_back(out);
        }
    }
    std::vector<CollisionRecord>* m_Queue;
};

// A broken joint: its component drops the handle (the kit releases the joint on our answer) and the
// break waits in the queue for delivery after the step.
class JointBreakMessage final : public NxUserNotify {
  public:
    explicit JointBreakMessage(std::vector<BrokenJointRecord>* queue) : m_Queue(queue) {}
    // Every path returns true, which lets the kit release the joint. Because of that, the
    // component must give up its handle before the return, or it would keep a pointer to a
    // released joint.
    bool onJointBreak(float breakingImpulse, NxJoint& brokenJoint) override {
        Morva::Joint* joint = static_cast<Morva::Joint*>(brokenJoint.userData);
        // A joint without a component, or one whose component now holds a different handle, is
        // released without a queue entry, so no message is sent and no component is destroyed for
        // it.
        if (joint == nullptr || joint->GetNxJoint() != &brokenJoint) return true;
        joint->ForgetBrokenNxJoint();
        // The instance ID is stored, not the pointer, because the component may be gone by the
        // time ProcessReports looks it up.
        m_Queue->push_back(BrokenJointRecord{breakingImpulse, joint->GetInstanceID()});
        return true;
    }
    // Waking and sleeping leave no entry in any queue, so scripts get no message for them.
    void onWake(NxActor**, uint32_t) override {}
    void onSleep(NxActor**, uint32_t) override {}
    std::vector<BrokenJointRecord>* m_Queue;
};

TriggerMessage* s_TriggerMessage = nullptr;
JointBreakMessage* s_JointBreakMessage = nullptr;
ContactMessage* s_ContactMessage = nullptr;

Morva::GameObject* ReportGameObject(Morva::Object* component) {
    Morva::Component* c = dynamic_object_cast<Morva::Component>(component);
    return c != nullptr ? c->GetGameObjectPtr() : nullptr;
}

void SendTriggerMessage(Morva::GameObject* target, const MessageIdentifier& message, Morva::Collider* data) {
    if (target == nullptr) return;
    MessageData argument;
    argument.type = kTriggerMessageColliderClassID;
    argument.data.pointer = reinterpret_cast<intptr_t>(data);
    target->SendMessageToComponents(message, argument);
}

// The rigidbody a collider's shape is attached to, or the collider itself when it has none.
Morva::Component* TriggerOwner(Morva::Collider* collider) {
    Morva::Rigidbody* body = collider->GetRigidbody();
    return body != nullptr ? static_cast<Morva::Component*>(body) : collider;
}

// Sends one event to up to four targets, each receiving the collider of the opposite side.
// Example: trigger T has no rigidbody and touches collider C, a child of body B. T receives C and
// B receives T. C's own object receives T only if C is a trigger as well. With a body on a parent
// P of T, P also receives C.
void DeliverTrigger(const TriggerRecord& record) {
    if (record.trigger == nullptr || record.other == nullptr) return;
    // Any status other than enter or leave is delivered as stay.
    const MessageIdentifier& message = record.status == NX_TRIGGER_STATUS_ENTER   ? kOnTriggerEnter
                                       : record.status == NX_TRIGGER_STATUS_LEAVE ? kOnTriggerExit
                                                                                  : kOnTriggerStay;
    Morva::Collider* a = record.trigger;
    Morva::Collider* b = record.other;
    // All four targets are looked up before the first message goes out, so handlers that change
    // the hierarchy or attachments do not alter who receives this event.
    Morva::GameObject* aObject = a->GetGameObjectPtr();
    Morva::GameObject* bObject = b->GetGameObjectPtr();
    Morva::GameObject* ownerAObject = TriggerOwner(a)->GetGameObjectPtr();
    Morva::GameObject* ownerBObject = TriggerOwner(b)->GetGameObjectPtr();
    SendTriggerMessage(aObject, message, b);
    SendTriggerMessage(ownerBObject, message, a);
    // The comparisons with the owner objects keep an object that holds both the collider and its
    // rigidbody from getting the same message twice.
    if (bObject != ownerBObject && b->GetIsTrigger()) SendTriggerMessage(bObject, message, a);
    if (ownerAObject != aObject) SendTriggerMessage(ownerAObject, message, b);
}

// The rigidbody's object is preferred, so a hit on a child collider is reported to the body that
// moves it. The first shape's collider serves only when that side has no rigidbody; with neither,
// the side is skipped.
Morva::GameObject* CollisionSideObject(const CollisionRecord& record, int side) {
    if (record.rigidbodies[side] != nullptr) return record.rigidbodies[side]->GetGameObjectPtr();
    return record.colliders[side] != nullptr ? record.colliders[side]->GetGameObjectPtr() : nullptr;
}

// Both sides receive the same record, one after the other. receiverSide is changed before each
// delivery so that the receiver can tell which half of the record is its own.
void SendCollisionMessage(CollisionRecord& record, const MessageIdentifier& message) {
    for (uint8_t side = 0; side < 2; ++side) {
        record.receiverSide = side;
        Morva::GameObject* target = CollisionSideObject(record, side);
        if (target == nullptr) continue;
        MessageData argument;
        argument.type = kMessageCollisionParameter;
        // The argument points at the queued record itself, which lives only until the contact
        // queue is cleared, so a receiver must take what it needs while handling the message.
        argument.data.pointer = reinterpret_cast<intptr_t>(&record);
        target->SendMessageToComponents(message, argument);
    }
}

}  // namespace

// The three report objects are created once and then reused: each call points them at this
// manager's queues, so the manager that installed last receives the events. Without a scene the
// queues are still switched, but nothing is attached.
void PhysicsManager::InstallSimulationReports() {
    if (s_TriggerMessage == nullptr) s_TriggerMessage = new TriggerMessage(&m_TriggerQueue);
    if (s_ContactMessage == nullptr) s_ContactMessage = new ContactMessage(&m_ContactQueue);
    s_TriggerMessage->m_Queue = &m_TriggerQueue;
    if (s_JointBreakMessage == nullptr) s_JointBreakMessage = new JointBreakMessage(&m_BrokenJointQueue);
    s_ContactMessage->m_Queue = &m_ContactQueue;
    s_JointBreakMessage->m_Queue = &m_BrokenJointQueue;
    NxScene* scene = GetPhysicsScene();
    if (scene == nullptr) return;
    scene->setUserTriggerReport(s_TriggerMessage);
    scene->setUserContactReport(s_ContactMessage);
    scene->setUserNotify(s_JointBreakMessage);
}

void PhysicsManager::RemoveSimulationReports() {
    NxScene* scene = GetPhysicsScene();
    if (scene != nullptr) {
        // Only this manager's reports: a second manager (a level's copy) leaves the installed ones alone.
        if (s_TriggerMessage != nullptr && s_TriggerMessage->m_Queue == &m_TriggerQueue &&
            scene->getUserTriggerReport() == s_TriggerMessage)
            scene->setUserTriggerReport(nullptr);
        if (s_ContactMessage != nullptr && s_ContactMessage->m_Queue == &m_ContactQueue &&
            scene->getUserContactReport() == s_ContactMessage)
            scene->setUserContactReport(nullptr);
        if (s_JointBreakMessage != nullptr && s_JointBreakMessage->m_Queue == &m_BrokenJointQueue &&
            scene->getUserNotify() == s_JointBreakMessage)
            scene->setUserNotify(nullptr);
    }
}

// Each queue is cleared after its own pass, which sets when late entries arrive. A joint break
// queued by a trigger handler is still delivered in this call; a trigger event queued by a
// collision handler waits for the next one.
void PhysicsManager::ProcessReports() {
    // Components may be destroyed only deferred while scripts see these messages; the state found on
    // entry is restored at the end (a caller may itself have forbidden immediate destruction).
    const bool immediateWasDisabled = IsImmediateDestructionDisabled();
    SetDisableImmediateDestruction(true);

    // Re-read the queue after every message: entries added meanwhile are delivered too.
    for (size_t i = 0; i < m_TriggerQueue.size(); ++i) {
        // Copied by value, because a handler that adds an event can make the vector move its
        // storage.
        TriggerRecord record = m_TriggerQueue[i];
        DeliverTrigger(record);
    }
    m_TriggerQueue.clear();

    for (size_t i = 0; i < m_ContactQueue.size(); ++i) {
        CollisionRecord& record = m_ContactQueue[i];
        // The three bits are tested independently, so a record with several of them set sends
        // enter, then exit, then stay.
        if ((record.events & NX_NOTIFY_ON_START_TOUCH) != 0) SendCollisionMessage(m_ContactQueue[i], kOnCollisionEnter);
        if ((m_ContactQueue[i].events & NX_NOTIFY_ON_END_TOUCH) != 0)
            SendCollisionMessage(m_ContactQueue[i], kOnCollisionExit);
        if ((m_ContactQueue[i].events & NX_NOTIFY_ON_TOUCH) != 0)
            SendCollisionMessage(m_ContactQueue[i], kOnCollisionStay);
    }
    m_ContactQueue.clear();

    for (size_t i = 0; i < m_BrokenJointQueue.size(); ++i) {
        BrokenJointRecord record = m_BrokenJointQueue[i];
        Morva::Object* joint = record.jointInstanceID != 0 ? ResolveObjectReference(record.jointInstanceID) : nullptr;
        Morva::GameObject* gameObject = ReportGameObject(joint);
        // An inactive object gets no message, but its broken joint is still destroyed below.
        if (gameObject != nullptr && gameObject->IsActiveInHierarchy()) {
            MessageData argument;
            argument.type = kMessageFloatParameter;
            argument.data.floatValue = record.impulse;
            gameObject->SendMessageToComponents(kOnJointBreak, argument);
        }
        // The message may have destroyed the joint or its game object: look both up again.
        joint = record.jointInstanceID != 0 ? ResolveObjectReference(record.jointInstanceID) : nullptr;
        if (joint != nullptr && ReportGameObject(joint) != nullptr) {
            // Immediate destruction is allowed for this one joint only and forbidden again before
            // the next record's message is sent.
            SetDisableImmediateDestruction(false);
            DestroyObjectImmediate(joint);
            SetDisableImmediateDestruction(true);
        }
    }
    m_BrokenJointQueue.clear();

    SetDisableImmediateDestruction(immediateWasDisabled);
}
