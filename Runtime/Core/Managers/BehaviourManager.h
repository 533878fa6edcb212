#pragma once
// The four behaviour managers: per execution order (ascending), an active list that a pass calls and
// a pending list of behaviours added since the last pass. A pass stays valid when the calls it makes
// add or remove behaviours: removed ones are not called later in the pass, added ones first run in
// the next pass. Main thread only.

#include <cstdint>
#include <map>

#include "Runtime/Core/Managers/Behaviour.h"

class BaseBehaviourManager {
  public:
    BaseBehaviourManager() = default;
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;
    // Frees the list heads; the behaviours' nodes are left alone.
    virtual ~BaseBehaviourManager();
    virtual void Update() = 0;

    // Links the node at the end of the pending list of that execution order (unlinking it first).
    void AddBehaviour(ListNode& node, int executionOrder);
    // Unlinks the node from whichever list holds it.
    static void RemoveBehaviour(ListNode& node) { node.RemoveFromList(); }
    // Moves every bucket's pending behaviours to the end of its active list.
    void IntegrateLists();

    // For tests and statistics: behaviours in the active and pending lists.
    size_t CountBehaviours() const;
    size_t GetBucketCount() const { return m_Lists.size(); }

  protected:
    struct Lists {
        ListNode* active;
        ListNode* pending;
    };
    // One pass: integrate, then every bucket in ascending order through a safe iterator.
    template <void (Morva::Behaviour::*Call)()>
    void CommonUpdate();

    std::map<int32_t, Lists> m_Lists;
};

class BehaviourManager : public BaseBehaviourManager {
  public:
    void Update() override;
};
class FixedBehaviourManager : public BaseBehaviourManager {
  public:
    void Update() override;
};
class LateBehaviourManager : public BaseBehaviourManager {
  public:
    void Update() override;
};
// A second Update list; no engine class adds itself, it is run with the others.
class UpdateManager : public BaseBehaviourManager {
  public:
    void Update() override;
};

// The process-wide instances (null outside Behaviour's class lifetime).
BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();
UpdateManager& GetUpdateManager();
bool AreBehaviourManagersCreated();
