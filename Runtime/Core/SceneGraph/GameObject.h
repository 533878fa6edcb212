#pragma once
// GameObject: the node of every scene, a named container of components with a layer, a tag and an
// active switch. Entry 0 of its component list is its transform, through which game objects form a
// hierarchy. Main thread only.

#include <algorithm>
#include <cstdint>

#include "Runtime/Core/Managers/ConstantString.h"
#include "Runtime/Core/Memory/DynamicArray.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/SceneGraph/Component.h"
#include "Runtime/Core/SceneGraph/ComponentListVersion.h"

namespace Morva {
class Transform;
}
struct MessageIdentifier;
struct MessageData;
class MessageHandlers;
typedef void (*MessageHandlerFunction)(Morva::Object* receiver, int messageIndex, MessageData& data);
typedef bool (*CanHandleMessageFunction)(Morva::Object* receiver, int messageIndex, MessageData& data);

namespace Morva {

class GameObject;
struct AwakeQueue;

// Deactivate modes handed to Component::Deactivate.
enum DeactivateOperation {
    kNormalDeactivate = 0,
    kDeprecatedDeactivateToggleForLevelLoad = 1,
    kWillDestroySingleComponentDeactivate = 2,
    kWillDestroyGameObjectDeactivate = 3
};

// Awake modes used by the scene graph.
enum AwakeFromLoadMode {
    kDefaultAwakeFromLoad = 0,
    kAwakeFromLoadNoTransformChange = 1,
    kInstantiateOrCreateFromCodeAwakeFromLoad = 4,
    kActivateAwakeFromLoad = 8
};

struct ActiveListNode {
    ActiveListNode* previous = nullptr;
    ActiveListNode* next = nullptr;
    GameObject* owner = nullptr;
    bool IsLinked() const { return next != nullptr; }
    void Unlink();
};

class GameObject : public EditorExtension {
    MORVA_DECLARE_OBJECT_CLASS(GameObject, 1)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef EditorExtension Super;

    struct ComponentPair {
        int32_t first;                      // the component's class ID
        TaggedReference<Component> second;  // the component
    };
    typedef DynamicArray<ComponentPair> Container;

    ~GameObject() override;

    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;
    // Takes the other's name, sharing its counted text: a clone's copy of the same name then keeps it
    // without a block of its own.
    void ShareNameOf(const GameObject& other) { m_Name = other.m_Name; }
    void SetHideFlags(int flags) override;

    // Component list.
    int GetComponentCount() const { return int(m_Component.size()); }
    Component* GetComponentAtIndex(int index) { return m_Component[size_t(index)].second.Get(); }
    int GetComponentClassIDAtIndex(int index) const { return m_Component[size_t(index)].first; }
    int GetComponentIndex(Component* component);
    Transform* GetTransform();
    Component* FindComponentOfExactClass(int classID);
    Component* FindComponentOfClass(int classID);
    int CountComponentsDerivedFrom(int classID) const;
    // The first component whose class derives from a class that classID conflicts with.
    Component* FindComponentDerivedFromAny(int classID);
    void AddComponentInternal(Component* component);
    void AppendComponentEntry(Component* component);
    void RemoveComponentAtIndex(int index);
    // The list for writing: handing it out counts as a change (ComponentListVersion.h).
    Container& GetComponentContainerInternal() {
        NoteComponentListChange();
        return m_Component;
    }
    const Container& GetComponentEntries() const { return m_Component; }
    // Entry i's component, loaded when needed. Loading runs the component's repair, which may add
    // to this list (and move it): the slot is written back only while it still holds the reference.
    Component* ResolveComponentEntry(size_t i);
    // Swaps two entries (the repair moves the transform to index 0 with it).
    void SwapComponentEntries(int a, int b);

    template <class T>
    T* QueryComponent() {
        return static_cast<T*>(FindComponentOfClass(T::kClassID));
    }

    // Activation.
    bool IsActive() const { return m_IsActive != 0; }
    bool IsActiveInHierarchy() {
        if (m_IsActiveCached != 255) return m_IsActiveCached != 0;
        return ComputeActiveInHierarchy();
    }
    void SetActive(bool active);
    void Activate();
    void Deactivate(int deactivateMode);
    bool IsActivating() const { return m_IsActivating != 0; }
    bool IsDestroying() const { return m_IsDestroying != 0; }
    // True when a walk ran over the whole hierarchy below and nothing outside the scene graph ran
    // during it: every object below then holds its current answer until outside code runs again.
    bool ReevaluateActivation();
    void SetIsStatic(bool) {}

    // Layer and tag.
    uint32_t GetLayer() const { return m_Layer; }
    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    void SetLayer(uint32_t layer);
    uint32_t GetTag() const { return m_Tag; }
    void SetTag(uint32_t tag);

    // Messages.
    void SendMessageToComponents(const MessageIdentifier& message, MessageData& data);
    bool WillHandleMessage(const MessageIdentifier& message);
    uint32_t GetSupportedMessages() const { return m_SupportedMessages; }
    void UpdateSupportedMessages();
    void WillDestroyGameObject();
    void DispatchMessageToComponent(Component* component, const MessageIdentifier& message, MessageData& data);

    // Class-level message registration (the tables are the message registry's).
    static void InitializeMessageIdentifiers();
    static void RegisterMessageHandler(int classID, const MessageIdentifier& message, MessageHandlerFunction handler,
                                       int parameterClassID);
    static void RegisterAllMessagesHandler(int classID, MessageHandlerFunction handler,
                                           CanHandleMessageFunction canHandle);
    static void InitializeMessageHandlers();
    static MessageHandlers& GetMessageHandlers();

    // The class's lifetime callbacks: the two active lists.
    static void InitializeClass();
    static void CleanupClass();

    ActiveListNode& GetActiveListNode() { return m_ActiveListNode; }
    void UpdateActiveListMembership();
    void SetActiveCachedInternal(uint8_t value) { m_IsActiveCached = value; }

  private:
    bool ComputeActiveInHierarchy();
    bool ComputeActiveInHierarchy(Transform* transform);  // this object's transform, already found
    void PropagateActivation(int deactivateMode);
    static void PropagateActivationInternal(GameObject& gameObject, int deactivateMode, AwakeQueue& queue);

    Container m_Component;
    uint32_t m_Layer;
    uint16_t m_Tag;
    uint8_t m_IsActive;
    uint8_t m_IsActiveCached;
    uint8_t m_IsDestroying;
    uint8_t m_IsActivating;
    uint32_t m_SupportedMessages;
    ConstantString m_Name;
    ActiveListNode m_ActiveListNode;
};

// The two process-wide active lists: 0 the tagged active game objects, 1 the untagged ones. Each head
// is a sentinel; walk from head->next until the head comes back.
struct ActiveGameObjectLists {
    ActiveListNode* heads[2];
};
ActiveGameObjectLists GetActiveGameObjectLists();

// Script-facing glue.
GameObject* CreateGameObjectWithTransform(const char* name);
// Adds a component of a managed type (a script class or an engine class) and returns its managed
// wrapper; a refusal is logged (log mode 0x4) and gives null.
ScriptingObjectPtr AddComponentFromScriptType(GameObject* gameObject, ScriptingObjectPtr systemTypeObject);

}  // namespace Morva
