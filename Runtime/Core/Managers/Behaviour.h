#pragma once
// Behaviour: a component that can be switched on and off and that takes part in the per-frame
// passes. It sits in its class's manager exactly while it is enabled and its game object is active
// in the hierarchy. Main thread only.

#include <cstdint>

#include "Runtime/Core/SceneGraph/Component.h"

namespace Morva {
class Behaviour;
}

// The intrusive node by which a behaviour sits in one manager list; owned by the behaviour (one node
// per pass it takes part in). Unlinked when both links are null.
struct ListNode {
    ListNode* previous = nullptr;
    ListNode* next = nullptr;
    Morva::Behaviour* owner = nullptr;

    explicit ListNode(Morva::Behaviour* behaviour = nullptr) : owner(behaviour) {}
    ~ListNode() { RemoveFromList(); }
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;

    bool IsInList() const { return next != nullptr; }
    void RemoveFromList() {
        if (next == nullptr) return;
        previous->next = next;
        next->previous = previous;
        previous = nullptr;
        next = nullptr;
    }
};

namespace Morva {
class Behaviour : public Morva::Component {
    MORVA_DECLARE_OBJECT_CLASS(Behaviour, 8)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Component Super;
    ~Behaviour() override;

    void AwakeAfterLoad(int awakeMode) override;
    void Deactivate(int deactivateMode) override;

    // The three passes; empty unless a class takes part in them.
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    // The managed setter of `enabled` ends here.
    virtual void SetEnabled(bool enable);
    // Every concrete behaviour class registers with its own manager.
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

    bool GetEnabled() const { return m_Enabled != 0; }
    // The managed `isActiveAndEnabled`.
    bool IsAddedToManager() const { return m_IsAddedToManager != 0; }
    // Brings the added state in line with the enable flag and the given activity.
    void UpdateEnabledState(bool active);

    // Class lifetime: the four behaviour managers.
    static void InitializeClass();
    static void CleanupClass();

  protected:
    uint8_t m_Enabled;
    uint8_t m_IsAddedToManager;
};
}  // namespace Morva

// Enters Behaviour and the delayed-call manager into the lifetime table; engine start-up calls it
// before InitializeClassRegistry.
void RegisterBehaviourClasses();
