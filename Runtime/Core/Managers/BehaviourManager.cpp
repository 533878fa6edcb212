#include "Runtime/Core/Managers/BehaviourManager.h"

#include "Runtime/Core/Objects/HierarchyQueries.h"
#include "Runtime/Core/SceneGraph/GameObject.h"

namespace {

BehaviourManager* s_BehaviourManager = nullptr;
FixedBehaviourManager* s_FixedBehaviourManager = nullptr;
LateBehaviourManager* s_LateBehaviourManager = nullptr;
UpdateManager* s_UpdateManager = nullptr;

ListNode* NewListHead() {
    ListNode* head = new ListNode();
    head->previous = head;
    head->next = head;
    return head;
}

// Unlinks every node of a list and frees its head, so that no behaviour keeps a link into freed
// memory when the managers go before the behaviours.
void FreeListHead(ListNode* head) {
    ListNode* node = head->next;
    while (node != head) {
        ListNode* next = node->next;
        node->previous = nullptr;
        node->next = nullptr;
        node = next;
    }
    head->previous = nullptr;
    head->next = nullptr;
    delete head;
}

void LinkAtEnd(ListNode& head, ListNode& node) {
    node.previous = head.previous;
    node.next = &head;
    head.previous->next = &node;
    head.previous = &node;
}

// Moves every node of `from` to the end of `to`, leaving `from` empty.
void SpliceAtEnd(ListNode& to, ListNode& from) {
    if (from.next == &from) return;
    ListNode* first = from.next;
    ListNode* last = from.previous;
    first->previous = to.previous;
    to.previous->next = first;
    last->next = &to;
    to.previous = last;
    from.next = &from;
    from.previous = &from;
}

// Starts fetching the line at address into the cache. Written out, as the optimiser drops the builtin prefetch in a
// walk like the one below as doing nothing.
inline void FetchLine(const void* address) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address);
#endif
}

// What calling a behaviour reads first, fetched while the behaviour before it runs: its object's first line (its
// class's table, its managed instance, its game object) and its managed instance's first two lines. A pass over many
// behaviours otherwise waits for each of these in turn. (Fetching the game object's activity too saved no time for
// the instructions it took.)
inline void FetchBehaviour(const Morva::Behaviour& behaviour) {
    FetchLine(&behaviour);
    if (const void* instance = behaviour.GetCachedScriptingObject()) {
        FetchLine(instance);
        FetchLine(static_cast<const char*>(instance) + 64);
    }
}

// The walk of one bucket: the unvisited nodes sit in a private list on the stack, each visited node
// goes back to the active list before its call. A node removed during a call is thus simply unlinked.
class SafeIterator {
  public:
    explicit SafeIterator(ListNode& source) {
        m_Head.previous = &m_Head;
        m_Head.next = &m_Head;
        SpliceAtEnd(m_Head, source);
    }
    ~SafeIterator() {
        while (m_Head.next != &m_Head) m_Head.next->RemoveFromList();
        m_Head.previous = nullptr;
        m_Head.next = nullptr;
    }
    SafeIterator(const SafeIterator&) = delete;
    SafeIterator& operator=(const SafeIterator&) = delete;

    // The first unvisited node moved from the front of the private list to the end of the source, in one step (no
    // pass through the unlinked state); the behaviour after it starts coming into the cache meanwhile. The walk hands
    // in the source it was made with (held in a register across the calls, not read back from the iterator each time).
    Morva::Behaviour* Next(ListNode& source) {
        ListNode* node = m_Head.next;
        if (node == &m_Head) return nullptr;
        ListNode* after = node->next;
        m_Head.next = after;
        after->previous = &m_Head;
        ListNode* last = source.previous;
        node->previous = last;
        node->next = &source;
        last->next = node;
        source.previous = node;
        if (const Morva::Behaviour* next = after->owner) FetchBehaviour(*next);  // the head has none
        return node->owner;
    }

  private:
    ListNode m_Head;
};

}  // namespace

BaseBehaviourManager::~BaseBehaviourManager() {
    for (auto& entry : m_Lists) {
        FreeListHead(entry.second.active);
        FreeListHead(entry.second.pending);
    }
    m_Lists.clear();
}

void BaseBehaviourManager::AddBehaviour(ListNode& node, int executionOrder) {
    node.RemoveFromList();
    auto found = m_Lists.find(executionOrder);
    if (found == m_Lists.end()) found = m_Lists.emplace(executionOrder, Lists{NewListHead(), NewListHead()}).first;
    LinkAtEnd(*found->second.pending, node);
}

void BaseBehaviourManager::IntegrateLists() {
    for (auto& entry : m_Lists) SpliceAtEnd(*entry.second.active, *entry.second.pending);
}

size_t BaseBehaviourManager::CountBehaviours() const {
    size_t count = 0;
    for (const auto& entry : m_Lists) {
        for (const ListNode* head : {entry.second.active, entry.second.pending})
            for (const ListNode* node = head->next; node != head; node = node->next) ++count;
    }
    return count;
}

template <void (Morva::Behaviour::*Call)()>
void BaseBehaviourManager::CommonUpdate() {
    IntegrateLists();
    // Map iterators survive insertions, so a bucket created by a call is met when it sorts later.
    for (auto it = m_Lists.begin(); it != m_Lists.end(); ++it) {
        ListNode& active = *it->second.active;
        SafeIterator walk(active);
        while (Morva::Behaviour* behaviour = walk.Next(active)) (behaviour->*Call)();
    }
}

void BehaviourManager::Update() { CommonUpdate<&Morva::Behaviour::Update>(); }
void FixedBehaviourManager::Update() { CommonUpdate<&Morva::Behaviour::FixedUpdate>(); }
void LateBehaviourManager::Update() { CommonUpdate<&Morva::Behaviour::LateUpdate>(); }
void UpdateManager::Update() { CommonUpdate<&Morva::Behaviour::Update>(); }

BehaviourManager& GetBehaviourManager() { return *s_BehaviourManager; }
FixedBehaviourManager& GetFixedBehaviourManager() { return *s_FixedBehaviourManager; }
LateBehaviourManager& GetLateBehaviourManager() { return *s_LateBehaviourManager; }
UpdateManager& GetUpdateManager() { return *s_UpdateManager; }
bool AreBehaviourManagersCreated() { return s_BehaviourManager != nullptr; }

void Morva::Behaviour::InitializeClass() {
    s_BehaviourManager = new BehaviourManager();
    s_FixedBehaviourManager = new FixedBehaviourManager();
    s_LateBehaviourManager = new LateBehaviourManager();
    s_UpdateManager = new UpdateManager();
    // Queries over the hierarchy (the main camera) ask whether a behaviour is enabled.
    Morva::SetBehaviourEnabledQuery(
        [](Component* behaviour) { return static_cast<Morva::Behaviour*>(behaviour)->GetEnabled(); });
}

void Morva::Behaviour::CleanupClass() {
    delete s_BehaviourManager;
    s_BehaviourManager = nullptr;
    delete s_FixedBehaviourManager;
    s_FixedBehaviourManager = nullptr;
    delete s_LateBehaviourManager;
    s_LateBehaviourManager = nullptr;
    delete s_UpdateManager;
    s_UpdateManager = nullptr;
}
