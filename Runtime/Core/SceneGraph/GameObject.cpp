/*
 * Keeps a game object's ordered component list, its active state and the messages sent to its
 * components. Each list entry pairs a recorded class ID with a reference that may still be
 * unresolved, so lookups filter by the recorded class and then confirm it on the live component.
 * Activation has two phases: a recursive walk over the transform children recomputes the cached
 * states, deactivates components on the spot and queues the newly active ones, and the queue is
 * awakened after the walk. Active objects are also linked into one of two shared lists, chosen by
 * tag, which exist between InitializeClass and CleanupClass.
 */
#include "Runtime/Core/SceneGraph/GameObject.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/ConstantStringTransfer.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/OutsideCallCount.h"
#include "Runtime/Core/SceneGraph/ScriptComponentHooks.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Serialization/TransferFunctions.h"

std::atomic<uint32_t> g_ComponentListVersion{0};

namespace Morva {

namespace {

// Null before InitializeClass and after CleanupClass; head 0 links the active objects with a
// nonzero tag, head 1 those with tag 0.
ActiveListNode* s_ActiveLists = nullptr;  // two sentinel heads, allocated together

// An empty list is a head linked to itself, so appending and unlinking never meet a null
// neighbour. The null owner tells a head from a game object's node.
void InitializeHead(ActiveListNode& head) {
    head.previous = &head;
    head.next = &head;
    head.owner = nullptr;
}

// Inserts just before the head, which is the end of the ring. The old tail is reached through
// head.previous, so that link has to be changed last; in an empty list the old tail is the head
// itself, and head.next becomes the node.
void AppendToList(ActiveListNode& head, ActiveListNode& node) {
    node.previous = head.previous;
    node.next = &head;
    head.previous->next = &node;
    head.previous = &node;
}

}  // namespace

namespace {

// Counts a handler call as outside code, except the all-messages handler on a component that does not
// take the message: that handler returns at once (the script component without a method of the name).
void NoteHandlerCall(const ClassMessageHandlers& record, Morva::Object* receiver, int messageIndex, MessageData& data) {
    // The handler vector can be shorter than the message index, so the bound is checked before the
    // slot is read.
    const bool ownHandler = messageIndex >= 0 && size_t(messageIndex) < record.m_Handlers.size() &&
                            record.m_Handlers[size_t(messageIndex)] != nullptr;
    // An all-messages handler without an m_CanHandle test counts as taking the message.
    if (ownHandler || (record.m_AllMessagesHandler != nullptr &&
                       (record.m_CanHandle == nullptr || record.m_CanHandle(receiver, messageIndex, data))))
        NoteSceneGraphOutsideCall();
}

}  // namespace

// The components queued by an activation walk, awakened after it in class order.
struct AwakeQueue {
    // The order of these values is the awake order, because AwakeAll goes through the buckets by
    // index: rigidbodies first, scripts last, so a script's awake finds the other components
    // queued by the same walk already awakened.
    enum { kRigidbodies, kCanvas, kOthers, kAnimators, kScripts, kBucketCount };
    struct Entry {
        int32_t id;
        Component* component;
    };
    // Within a bucket the entries stay in walk order, where a child object's components come
    // before its parent's; only scripts may be reordered.
    std::vector<Entry> buckets[kBucketCount];
    std::vector<std::pair<int, Entry>> ordered;  // scripts with their execution order, for the sort
    // The queued components are used as queued while no object anywhere has been released since the
    // first was queued (objects leave the instance-ID map only when released); else each is looked up.
    uint64_t releasedAtFirst = 0;
    bool queuedAny = false;
    bool releasedWhileQueuing = false;

    static int BucketOf(int classID) {
        // The usual classes by their ID: neither kind of transform nor the script class derives from
        // the class of another bucket.
        if (IsTransformClassID(classID)) return kOthers;
        if (classID == kMonoBehaviourClassID) return kScripts;
        if (IsDerivedFrom(classID, kRigidbodyClassID) || IsDerivedFrom(classID, kRigidbody2DClassID))
            return kRigidbodies;
        if (IsDerivedFrom(classID, kCanvasClassID)) return kCanvas;
        if (IsDerivedFrom(classID, kAnimatorClassID)) return kAnimators;
        if (IsDerivedFrom(classID, kMonoBehaviourClassID)) return kScripts;
        return kOthers;
    }

    // The release count is sampled at the first entry and compared at each later one. With a count
    // of 40 at the first and 41 at the third, releasedWhileQueuing is set and Resolve goes by ID
    // for all entries, including those queued before the release.
    void Add(Component& component) {
        const uint64_t released = GetReleasedInstanceIDCount();
        if (!queuedAny) {
            queuedAny = true;
            releasedAtFirst = released;
        } else if (released != releasedAtFirst) {
            releasedWhileQueuing = true;
        }
        buckets[BucketOf(component.GetCachedClassID())].push_back({component.GetInstanceID(), &component});
    }

    // The count is compared again on each call because an awake may itself release objects. From
    // then on the stored pointers may dangle, and the lookup by ID gives null for a component that
    // is gone.
    Morva::Object* Resolve(const Entry& entry) const {
        if (!releasedWhileQueuing && GetReleasedInstanceIDCount() == releasedAtFirst) return entry.component;
        return FindObjectFromInstanceIDUnlocked(entry.id);
    }

    void AwakeAll() {
        std::vector<Entry>& scripts = buckets[kScripts];
        const ScriptComponentHooks& hooks = GetScriptComponentHooks();
        // Fewer than two scripts need no order, so the hook is not called for them.
        if (hooks.getExecutionOrder != nullptr && scripts.size() > 1) {
            ordered.clear();
            for (const Entry& entry : scripts) {
                Morva::Object* object = Resolve(entry);
                // A script that no longer exists gets order 0; it keeps its place in the bucket
                // and is skipped when the bucket is awakened.
                int order = object != nullptr ? hooks.getExecutionOrder(static_cast<Component*>(object)) : 0;
                ordered.emplace_back(order, entry);
            }
            // The sort must be stable so that scripts of equal order keep their walk order: orders
            // 10, -5, 10 become -5, 10, 10 with the two tens as they were queued.
            std::stable_sort(ordered.begin(), ordered.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (size_t i = 0; i < ordered.size(); ++i) scripts[i] = ordered[i].second;
        }
        for (auto& bucket : buckets) {
            for (const Entry& entry : bucket) {
                // Resolved right before the call, since an earlier awake in this loop may have
                // destroyed the component.
                if (Morva::Object* object = Resolve(entry)) object->AwakeAfterLoad(kActivateAwakeFromLoad);
            }
        }
    }

    // Keeps the storage for the next walk unless one walk made it unusually large.
    void Clear() {
        constexpr size_t kKeptCapacity = 4096;
        for (auto& bucket : buckets) {
            // Clearing a vector keeps its capacity, so swapping with an empty temporary is what
            // gives the memory back. A bucket with room for exactly 4096 entries is still kept.
            if (bucket.capacity() > kKeptCapacity)
                std::vector<Entry>().swap(bucket);
            else
                bucket.clear();
        }
        // Its old contents may stay, because AwakeAll clears it before use.
        if (ordered.capacity() > kKeptCapacity) std::vector<std::pair<int, Entry>>().swap(ordered);
        queuedAny = false;
        releasedWhileQueuing = false;
    }
};

namespace {

// One queue per nesting level (an awake may start another walk), kept between walks so that a warm
// activation allocates nothing.
std::vector<AwakeQueue*>* s_AwakeQueues = nullptr;
// The number of queues now in use, which is also the index of the next free one. An outer walk
// takes queue 0 and sets this to 1; a walk started by one of its awakes takes queue 1 and sets it
// to 2.
size_t s_AwakeQueueDepth = 0;

// Holds one queue for the length of a walk and its awakes. Leases end in the reverse order of
// their start, as locals do, so lowering the depth always gives back the queue taken last.
struct AwakeQueueLease {
    AwakeQueueLease() : queue(Take()) {}
    ~AwakeQueueLease() {
        queue.Clear();
        --s_AwakeQueueDepth;
    }
    AwakeQueueLease(const AwakeQueueLease&) = delete;
    AwakeQueueLease& operator=(const AwakeQueueLease&) = delete;

    static AwakeQueue& Take() {
        if (s_AwakeQueues == nullptr) s_AwakeQueues = new std::vector<AwakeQueue*>();
        // The vector holds pointers, so growing it for a nested walk does not move the queues that
        // outer leases refer to.
        if (s_AwakeQueueDepth == s_AwakeQueues->size()) s_AwakeQueues->push_back(new AwakeQueue());
        return *(*s_AwakeQueues)[s_AwakeQueueDepth++];
    }

    AwakeQueue& queue;
};

void FreeAwakeQueues() {
    // With a lease still open, its queue is in use and nothing is freed.
    if (s_AwakeQueues == nullptr || s_AwakeQueueDepth != 0) return;
    for (AwakeQueue* queue : *s_AwakeQueues) delete queue;
    delete s_AwakeQueues;
    s_AwakeQueues = nullptr;
}

}  // namespace

// A null next marks a node that is in no list, which makes a second call harmless. Both links are
// cleared to restore that mark.
void ActiveListNode::Unlink() {
    if (next == nullptr) return;
    previous->next = next;
    next->previous = previous;
    previous = nullptr;
    next = nullptr;
}

// Both heads are null while the lists do not exist, so a caller has to test them before walking.
ActiveGameObjectLists GetActiveGameObjectLists() {
    ActiveGameObjectLists lists;
    lists.heads[0] = s_ActiveLists;
    lists.heads[1] = s_ActiveLists != nullptr ? s_ActiveLists + 1 : nullptr;
    return lists;
}

// --- Class ------------------------------------------------------------------------------------------

GameObject::GameObject(MemoryLabel label, int creationMode)
    : EditorExtension(label, creationMode),
      m_Component(MemoryLabel::BaseObject),
      m_Layer(0),
      m_Tag(0),
      m_IsActive(0),
      m_IsActiveCached(255),
      m_IsDestroying(0),
      m_IsActivating(0),
      m_SupportedMessages(0) {
    // Lets code that walks an active list get from the node back to its game object.
    m_ActiveListNode.owner = this;
}

GameObject::~GameObject() {
    // The node is part of this object, so it must leave the ring before the memory goes; otherwise
    // its neighbours would keep pointing into it.
    m_ActiveListNode.Unlink();
    m_Name.Release();
    m_Component.clear();
    NoteComponentListChange();
}

MORVA_IMPLEMENT_OBJECT_CLASS(GameObject)

void GameObject::InitializeClass() {
    // A second call keeps the existing heads, since new ones would strand the nodes already
    // linked.
    if (s_ActiveLists != nullptr) return;
    void* memory = ObjectAllocate(sizeof(ActiveListNode) * 2, 16, MemoryLabel::BaseObject);
    s_ActiveLists = new (memory) ActiveListNode[2];
    InitializeHead(s_ActiveLists[0]);
    InitializeHead(s_ActiveLists[1]);
}

void GameObject::CleanupClass() {
    if (s_ActiveLists != nullptr) {
        // Game objects may outlive the lists. Their links are cleared so that a later Unlink
        // returns at once instead of writing into the freed heads.
        for (int i = 0; i < 2; ++i) {
            ActiveListNode& head = s_ActiveLists[i];
            ActiveListNode* node = head.next;
            while (node != &head) {
                ActiveListNode* next = node->next;
                node->previous = nullptr;
                node->next = nullptr;
                node = next;
            }
        }
        ObjectFree(s_ActiveLists, MemoryLabel::BaseObject);
        s_ActiveLists = nullptr;
    }
    FreeAwakeQueues();
    CleanupMessageHandlers();
}

void GameObject::AwakeAfterLoad(int awakeMode) {
    (void)awakeMode;
    // Neither the message mask nor the list membership is serialized, so both are rebuilt from the
    // components, tag and active flag that were loaded.
    UpdateSupportedMessages();
    UpdateActiveListMembership();
}

void GameObject::Reset() {
    m_Layer = 0;
    m_Tag = 0;
}

void GameObject::SetName(const char* name) {
    if (name == nullptr) name = "";
    m_Name.AssignCString(name, GetMemoryLabel());
}

void GameObject::SetHideFlags(int flags) {
    Super::SetHideFlags(flags);
    // Components carry the flags of their game object; AddComponentInternal hands them to
    // components added later.
    for (int i = 0; i < GetComponentCount(); ++i)
        if (Component* component = GetComponentAtIndex(i)) component->SetHideFlags(flags);
}

// --- Component list ---------------------------------------------------------------------------------

int GameObject::GetComponentIndex(Component* component) {
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (m_Component[i].second.Get() == component) return int(i);
    return -1;
}

// Resolves entry i and stores the result back into the list. The lookup runs on a copy because it
// may load objects, and loading can change or reallocate m_Component under a reference into it.
Component* GameObject::ResolveComponentEntry(size_t i) {
    TaggedReference<Component>& slot = m_Component[i].second;
    if (slot.IsResolved()) return slot.Get();
    TaggedReference<Component> copy = slot;
    const uintptr_t raw = copy.GetRawSlot();
    Component* component = copy.Get();
    // Written back only if entry i still exists and still holds the value that was looked up, so
    // an entry replaced in the meantime keeps its new reference.
    if (i < m_Component.size() && m_Component[i].second.GetRawSlot() == raw) m_Component[i].second.SetObject(component);
    return component;
}

// An entry's recorded class is read from data before the repair checks it: a lookup confirms it on
// the object itself, so a caller that casts by class never gets an object of another class.
static Component* ConfirmedComponentOfEntry(GameObject& gameObject, size_t i, int classID) {
    Component* component = gameObject.ResolveComponentEntry(i);
    return component != nullptr && ::IsDerivedFrom(component->GetCachedClassID(), classID) ? component : nullptr;
}

// Entry 0 holds the transform once the object is repaired: one resolved entry to confirm. Null when
// the entry is anything else, and the full search decides.
static inline Transform* TransformAtEntryZero(GameObject::Container& components) {
    if (components.empty()) return nullptr;
    GameObject::ComponentPair& first = components[0];
    if (!IsTransformClassID(first.first) || !first.second.IsResolved()) return nullptr;
    Component* component = first.second.Get();
    return component != nullptr && IsTransformClassID(component->GetCachedClassID())
               ? static_cast<Transform*>(component)
               : nullptr;
}

// The quick test of entry 0 covers the usual case. The search behind it covers a transform that is
// unresolved or sits elsewhere in the list.
Transform* GameObject::GetTransform() {
    if (Transform* transform = TransformAtEntryZero(m_Component)) return transform;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (IsTransformClassID(m_Component[i].first))
            if (Component* component = ConfirmedComponentOfEntry(*this, i, Transform::kClassID))
                return static_cast<Transform*>(component);
    return nullptr;
}

// Matches the class itself, not derived ones, and both the recorded and the live class ID must
// agree; a mismatching entry is passed over and the search goes on.
Component* GameObject::FindComponentOfExactClass(int classID) {
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (m_Component[i].first == classID) {
            Component* component = ResolveComponentEntry(i);
            if (component != nullptr && component->GetCachedClassID() == classID) return component;
        }
    return nullptr;
}

Component* GameObject::FindComponentOfClass(int classID) {
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (::IsDerivedFrom(m_Component[i].first, classID))
            if (Component* component = ConfirmedComponentOfEntry(*this, i, classID)) return component;
    return nullptr;
}

// Goes by the recorded classes alone and resolves nothing, so unresolved or missing components
// count too, and the result can exceed what FindComponentOfClass is able to return.
int GameObject::CountComponentsDerivedFrom(int classID) const {
    int count = 0;
    for (const ComponentPair& pair : m_Component)
        if (::IsDerivedFrom(pair.first, classID)) ++count;
    return count;
}

// The class passed in is not the one searched for: it selects a set of conflicting classes, and
// the first component, in list order, derived from one of them is returned. Null means no conflict
// was found.
Component* GameObject::FindComponentDerivedFromAny(int classID) {
    const std::vector<int32_t>& conflicts = GetConflictingComponentClasses(classID);
    if (conflicts.empty()) return nullptr;
    for (size_t i = 0; i < m_Component.size(); ++i)
        for (int32_t conflict : conflicts)
            if (::IsDerivedFrom(m_Component[i].first, conflict))
                if (Component* component = ConfirmedComponentOfEntry(*this, i, conflict)) return component;
    return nullptr;
}

// Adds the component and brings it to life. The order matters: the list entry and the owner are
// set before the awake, so code run by it can find the component from the game object and the
// other way round.
void GameObject::AddComponentInternal(Component* component) {
    ComponentPair pair;
    pair.first = component->GetCachedClassID();
    pair.second.SetObject(component);
    m_Component.push_back(pair);
    NoteComponentListChange();
    component->SetHideFlags(GetHideFlags());
    component->SetGameObjectInternal(this);
    // Under an inactive object the component gets the default awake; the activating one follows
    // from the walk once the object becomes active.
    component->AwakeAfterLoad(IsActiveInHierarchy() ? kActivateAwakeFromLoad : kDefaultAwakeFromLoad);
    MessageData data;
    // Handlers receive the base component class as the type and the new component's address as the
    // payload.
    data.type = Component::kClassID;
    data.data.pointer = reinterpret_cast<intptr_t>(component);
    SendMessageToComponents(kDidAddComponent, data);
    UpdateSupportedMessages();
}

// Links the component and its owner and nothing more: hide flags, awake, the added message and the
// supported-message mask are left to the caller.
void GameObject::AppendComponentEntry(Component* component) {
    ComponentPair pair;
    pair.first = component->GetCachedClassID();
    pair.second.SetObject(component);
    m_Component.push_back(pair);
    NoteComponentListChange();
    component->SetGameObjectInternal(this);
}

// Detaches the component without destroying it. The index must be valid, as it is not checked
// here.
void GameObject::RemoveComponentAtIndex(int index) {
    // Read before the erase, after which the same index names the following entry.
    Component* component = m_Component[size_t(index)].second.Get();
    m_Component.erase(m_Component.begin() + index);
    NoteComponentListChange();
    if (component != nullptr) component->SetGameObjectInternal(nullptr);
    UpdateSupportedMessages();
}

// The supported-message mask is an OR over the components and does not depend on their order, so
// it needs no update, while the version does move because query results follow list order.
void GameObject::SwapComponentEntries(int a, int b) {
    std::swap(m_Component[size_t(a)], m_Component[size_t(b)]);
    NoteComponentListChange();
}

// --- Activation -------------------------------------------------------------------------------------

// Inline: the activation walk asks it for every object it passes.
inline bool GameObject::ComputeActiveInHierarchy(Transform* transform) {
    // Set before the parent is asked, so a damaged parent chain that leads back here ends.
    m_IsActiveCached = (m_IsActive != 0 && !IsPersistent()) ? 1 : 0;
    if (m_IsActiveCached != 0) {
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        GameObject* parentObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
        if (parentObject != nullptr) m_IsActiveCached = parentObject->IsActiveInHierarchy() ? 1 : 0;
    }
    return m_IsActiveCached != 0;
}

// An object that is switched off or persistent is inactive whatever its parents are, so the search
// for the transform is skipped.
bool GameObject::ComputeActiveInHierarchy() {
    if (m_IsActive == 0 || IsPersistent()) {
        m_IsActiveCached = 0;
        return false;
    }
    return ComputeActiveInHierarchy(GetTransform());
}

void GameObject::SetActive(bool active) {
    if (active)
        Activate();
    else
        Deactivate(kNormalDeactivate);
}

// Under an inactive parent the own flag is set but the computed state stays 0, so nothing is
// awakened until the parent is activated and its walk gets here.
void GameObject::Activate() {
    if (IsActiveInHierarchy()) return;
    m_IsActive = 1;
    PropagateActivation(kNormalDeactivate);
}

void GameObject::Deactivate(int deactivateMode) {
    // Already inactive through a parent: clearing the own flag changes no effective state, so no
    // walk is needed, but it keeps the object off when the parent comes back.
    if (!IsActiveInHierarchy()) {
        m_IsActive = 0;
        return;
    }
    m_IsActive = 0;
    PropagateActivation(deactivateMode);
}

// Repeats the walk, for when something other than the own flag may have changed the state. True
// means the walk ran without outside code being noted, so what the caller held before is still
// valid. A state that was never computed (255) gives false and no walk.
bool GameObject::ReevaluateActivation() {
    if (m_IsActiveCached == 255) return false;
    const uint64_t before = GetSceneGraphOutsideCallCount();
    PropagateActivation(kNormalDeactivate);
    return GetSceneGraphOutsideCallCount() == before;
}

// The awakes run after the whole walk, when the activating marks it set are cleared again, so an
// awake may activate or deactivate these objects; such a nested walk leases its own queue.
void GameObject::PropagateActivation(int deactivateMode) {
    AwakeQueueLease lease;
    PropagateActivationInternal(*this, deactivateMode, lease.queue);
    lease.queue.AwakeAll();
}

void GameObject::PropagateActivationInternal(GameObject& gameObject, int deactivateMode, AwakeQueue& queue) {
    // Reached when a component's Deactivate starts a walk over an object still being walked, or
    // when a damaged hierarchy leads back to it; stopping here ends the recursion.
    if (gameObject.m_IsActivating) {
        NoteSceneGraphOutsideCall();
        ReportLogMessage("GameObject is already being activated or deactivated.", __LINE__, kLogModeError,
                         gameObject.GetInstanceID());
        return;
    }
    gameObject.m_IsActivating = 1;
    uint8_t old = gameObject.m_IsActiveCached;
    Transform* transform = TransformAtEntryZero(gameObject.m_Component);
    if (transform == nullptr) transform = gameObject.GetTransform();
    // Must come before the children are visited, because each of them reads this object's new
    // cached state through its parent.
    bool now = gameObject.ComputeActiveInHierarchy(transform);
    // A first evaluation (255) counts as a change even if the result is inactive. Otherwise 1 to
    // inactive and 0 to active are changes, and 0 to inactive is not.
    bool changed = old == 255 || (old != 0) != now;

    if (transform != nullptr) {
        // Children go first, so their components are deactivated or queued before this object's.
        // The count is read anew on each pass because a Deactivate may alter the hierarchy.
        for (int i = 0; i < transform->GetChildCount(); ++i) {
            Transform* child = transform->GetChild(i);
            GameObject* childObject = child != nullptr ? child->GetGameObjectPtr() : nullptr;
            if (childObject != nullptr) PropagateActivationInternal(*childObject, deactivateMode, queue);
        }
    }
    if (changed) {
        NoteSceneGraphOutsideCall();  // the components hear of it, now or after the walk
        for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
            Component* component = gameObject.GetComponentAtIndex(i);
            if (component == nullptr) continue;
            if (now) {
                // The owner is set again so that the awake finds this very object, even if the
                // loaded reference was unresolved or named another one.
                component->SetGameObjectInternal(&gameObject);
                queue.Add(*component);
            } else {
                // Deactivation is immediate, unlike the awake, and runs while this object is still
                // marked as activating.
                component->Deactivate(deactivateMode);
            }
        }
        if (now)
            gameObject.UpdateActiveListMembership();
        else
            gameObject.m_ActiveListNode.Unlink();
    }
    gameObject.m_IsActivating = 0;
}

// Unlinks first and then appends, so a repeated call never links the node twice and a changed tag
// moves the object to the other list. The object ends up last in its list.
void GameObject::UpdateActiveListMembership() {
    m_ActiveListNode.Unlink();
    if (s_ActiveLists == nullptr || !IsActiveInHierarchy()) return;
    AppendToList(s_ActiveLists[m_Tag != 0 ? 0 : 1], m_ActiveListNode);
}

void GameObject::SetLayer(uint32_t layer) {
    // The layer is unsigned, so a negative number passed by a caller arrives as a huge one and is
    // refused as well. A refused layer leaves the old one in place and sends nothing.
    if (layer > 31) {
        ReportLogMessage("A game object can only be in one layer. The layer needs to be in the range [0...31]",
                         __LINE__, kLogModeError);
        return;
    }
    m_Layer = layer;
    MessageData data;
    SendMessageToComponents(kLayersChanged, data);
}

void GameObject::SetTag(uint32_t tag) {
    m_Tag = uint16_t(tag);
    // The tag selects the list, so membership is brought up to date before the handlers run and
    // can look at it.
    UpdateActiveListMembership();
    MessageData data;
    SendMessageToComponents(kLayersChanged, data);
}

// --- Messages ---------------------------------------------------------------------------------------

void GameObject::SendMessageToComponents(const MessageIdentifier& message, MessageData& data) {
    int messageIndex = message.messageID;
    if (messageIndex < 0) return;
    const MessageHandlers& handlers = GetMessageHandlers();
    for (size_t i = 0; i < m_Component.size(); ++i) {
        int classID = m_Component[i].first;
        // Tested before the reference is resolved, so a component that does not care about the
        // message is not loaded for it. It also has to precede GetClassHandlers, whose result is
        // dereferenced without a test.
        if (!handlers.HasMessageCallback(classID, messageIndex)) continue;
        Component* component = m_Component[i].second.Get();
        if (component == nullptr) continue;
        const ClassMessageHandlers& record = *handlers.GetClassHandlers(classID);
        NoteHandlerCall(record, component, messageIndex, data);
        CallMessageHandler(record, component, messageIndex, data);
    }
}

// Sends to one component and uses its live class ID, not the one recorded in a list entry.
void GameObject::DispatchMessageToComponent(Component* component, const MessageIdentifier& message, MessageData& data) {
    if (component == nullptr || message.messageID < 0) return;
    const MessageHandlers& handlers = GetMessageHandlers();
    int classID = component->GetCachedClassID();
    if (!handlers.HasMessageCallback(classID, message.messageID)) return;
    const ClassMessageHandlers& record = *handlers.GetClassHandlers(classID);
    NoteHandlerCall(record, component, message.messageID, data);
    CallMessageHandler(record, component, message.messageID, data);
}

bool GameObject::WillHandleMessage(const MessageIdentifier& message) {
    int messageIndex = message.messageID;
    if (messageIndex < 0) return false;
    const MessageHandlers& handlers = GetMessageHandlers();
    for (size_t i = 0; i < m_Component.size(); ++i) {
        int classID = m_Component[i].first;
        if (!handlers.HasMessageCallback(classID, messageIndex)) continue;
        // A callback alone is not enough: the handler table is asked about this particular
        // component, and the search ends at the first that accepts.
        if (handlers.WillHandleMessage(m_Component[i].second.Get(), classID, messageIndex)) return true;
    }
    return false;
}

// Recomputes the mask as the OR over the components: one answering 0x1 and another 0x8 give 0x9.
// When the result differs from the old mask, all components are told, not just the one that caused
// it.
void GameObject::UpdateSupportedMessages() {
    uint32_t old = m_SupportedMessages;
    m_SupportedMessages = 0;
    // During destruction the mask stays 0 and the components are not notified.
    if (m_IsDestroying) return;
    uint32_t mask = 0;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = m_Component[i].second.Get()) mask |= component->GetSupportedMessages();
    m_SupportedMessages = mask;
    if (mask == old) return;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = m_Component[i].second.Get()) component->SupportedMessagesDidChange(mask);
}

void GameObject::WillDestroyGameObject() {
    // Set before the components are told, so that a mask update triggered by their teardown stops
    // early.
    m_IsDestroying = 1;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = m_Component[i].second.Get()) component->WillDestroyComponent();
}

void GameObject::InitializeMessageIdentifiers() {
    ::GetMessageHandlers();
    GetClassMessageHandlersTable();
}

// The handler table is indexed by class ID and grows on demand: class 7 on a table of 5 entries
// resizes it to 8. Negative IDs are ignored.
void GameObject::RegisterMessageHandler(int classID, const MessageIdentifier& message, MessageHandlerFunction handler,
                                        int parameterClassID) {
    ::GetMessageHandlers();  // numbers the messages
    std::vector<ClassMessageHandlers>& table = GetClassMessageHandlersTable();
    if (classID < 0) return;
    if (size_t(classID) >= table.size()) table.resize(size_t(classID) + 1);
    table[size_t(classID)].SetHandler(message.messageID, handler, parameterClassID);
}

void GameObject::RegisterAllMessagesHandler(int classID, MessageHandlerFunction handler,
                                            CanHandleMessageFunction canHandle) {
    std::vector<ClassMessageHandlers>& table = GetClassMessageHandlersTable();
    if (classID < 0) return;
    if (size_t(classID) >= table.size()) table.resize(size_t(classID) + 1);
    table[size_t(classID)].SetAllMessagesHandler(handler, canHandle);
}

void GameObject::InitializeMessageHandlers() { BuildMessageHandlers(); }

MessageHandlers& GameObject::GetMessageHandlers() { return ::GetMessageHandlers(); }

// --- Serialization ----------------------------------------------------------------------------------

template <class TransferFunction>
void GameObject::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    const uint32_t referenceFlags = kHideInEditorMask | kStrongPPtrMask | kIgnoreWithInspectorUndoMask;
    // A clone does not take over the source's component list, just as Component::Transfer leaves
    // out the owner, so the two sides have to be linked separately.
    if ((transfer.GetFlags() & kIsCloningObject) == 0) {
        std::vector<std::pair<int32_t, PPtr<Component>>> components;
        // Writing and remapping start from the current list as instance IDs, which resolves no
        // component; reading starts empty and takes its size from the data.
        if constexpr (!TransferFunction::kIsReading) {
            components.reserve(m_Component.size());
            for (ComponentPair& pair : m_Component)
                components.emplace_back(pair.first, PPtr<Component>(pair.second.GetInstanceID()));
        }
        transfer.Transfer(components, "m_Component", referenceFlags);
        if constexpr (TransferFunction::kIsReading || TransferFunction::kIsRemapping) {
            NoteComponentListChange();
            if constexpr (TransferFunction::kIsReading) m_Component.resize(components.size());
            // Bounded by both sizes because remapping does not resize m_Component.
            for (size_t i = 0; i < components.size() && i < m_Component.size(); ++i) {
                if (TransferFunction::kIsReading) m_Component[i].first = components[i].first;
                // Reading takes every ID as stored; remapping touches just the entries whose ID
                // changed, and the others keep their resolved references.
                if (TransferFunction::kIsReading ||
                    components[i].second.GetInstanceID() != m_Component[i].second.GetInstanceID())
                    m_Component[i].second.SetInstanceID(components[i].second.GetInstanceID());
            }
        }
    }
    transfer.Transfer(m_Layer, "m_Layer");
    TransferConstantString(m_Name, "m_Name", kNoTransferFlags, GetMemoryLabel(), transfer);
    transfer.Transfer(m_Tag, "m_Tag");
    // Goes through a bool so the data holds a plain flag. The cached hierarchy state is not
    // stored, since it depends on the parents.
    bool isActive = m_IsActive != 0;
    transfer.Transfer(isActive, "m_IsActive");
    if constexpr (TransferFunction::kIsReading) m_IsActive = isActive ? 1 : 0;
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(GameObject)

}  // namespace Morva
