#pragma once
// ConstantForce: pushes its game object's Rigidbody with four constant vectors in every fixed step.

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Math/Vector3f.h"

class ConstantForce : public Morva::Behaviour {
    MORVA_DECLARE_OBJECT_CLASS(ConstantForce, 75)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Behaviour Super;
    ~ConstantForce() override;
    void Reset() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    Vector3f m_Force;
    Vector3f m_RelativeForce;
    Vector3f m_Torque;
    Vector3f m_RelativeTorque;

  private:
    ListNode m_FixedNode;
};
