/*
 * Pushes the Rigidbody of the same game object with four stored vectors, two world and two
 * relative, in each fixed step. AddToManager links m_FixedNode into the fixed behaviour manager,
 * which is how FixedUpdate comes to be called, and RemoveFromManager unlinks it. The body is
 * looked up anew in each step, so no pointer to it is kept.
 */
#include "Runtime/Physics/ConstantForce.h"

#include "Runtime/Core/Managers/BehaviourManager.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialization/TransferFunctions.h"

MORVA_IMPLEMENT_OBJECT_CLASS(ConstantForce)

ConstantForce::ConstantForce(MemoryLabel label, int creationMode)
    : Morva::Behaviour(label, creationMode), m_FixedNode(this) {}
// The node lives inside this object, so it must leave the manager's list before its memory goes.
ConstantForce::~ConstantForce() { m_FixedNode.RemoveFromList(); }

void ConstantForce::Reset() {
    Super::Reset();
    m_Force = m_RelativeForce = m_Torque = m_RelativeTorque = Vector3f(0, 0, 0);
}

template <class TransferFunction>
void ConstantForce::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Force, "m_Force");
    transfer.Transfer(m_RelativeForce, "m_RelativeForce");
    transfer.Transfer(m_Torque, "m_Torque");
    transfer.Transfer(m_RelativeTorque, "m_RelativeTorque");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(ConstantForce)

void ConstantForce::FixedUpdate() {
    Morva::GameObject* gameObject = GetGameObjectPtr();
    Morva::Rigidbody* body =
        gameObject != nullptr
            ? static_cast<Morva::Rigidbody*>(gameObject->FindComponentOfClass(Morva::Rigidbody::kClassID))
            : nullptr;
    // Without a body the step does nothing but report, and it reports again in each later step.
    if (body == nullptr) {
        ErrorStringObject("ConstantForce requires a Rigidbody component, but non is present.", GetInstanceID());
        return;
    }
    body->AddForce(m_Force, 0);
    body->AddRelativeForce(m_RelativeForce, 0);
    body->AddTorque(m_Torque, 0);
    body->AddRelativeTorque(m_RelativeTorque, 0);
}

void ConstantForce::AddToManager() { GetFixedBehaviourManager().AddBehaviour(m_FixedNode, -1); }
void ConstantForce::RemoveFromManager() { BaseBehaviourManager::RemoveBehaviour(m_FixedNode); }
