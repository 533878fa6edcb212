#pragma once
// Component: the base of everything attached to a game object. It knows its game object, takes its
// name from it, forwards native messages to it, and adds the four operations through which the game
// object talks to its components.

#include <cstdint>

#include "Runtime/Core/Objects/PPtr.h"

struct MessageIdentifier;
struct MessageData;

namespace Morva {

class GameObject;

// Bits of the supported-message mask (the OR over a game object's components).
enum SupportedMessageBits : uint32_t {
    kSupportsCollisionStay = 0x1,
    kSupportsCollisionEnterExit = 0x2,
    kSupportsTransformChanged = 0x8,
    kSupportsWillRenderObject = 0x10,
    kSupportsNavMeshObstacle = 0x20,
    kSupportsAnimatorMove = 0x40,
    kSupportsAnimatorIK = 0x80,
    kSupportsCollision2D = 0x100,
};

class Component : public EditorExtension {
    MORVA_DECLARE_OBJECT_CLASS(Component, 2)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef EditorExtension Super;
    ~Component() override;

    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    const char* GetName() const override;
    void SetName(const char* name) override;

    // Called only by the game object and the destruction rules.
    virtual uint32_t GetSupportedMessages() { return 0; }
    virtual void SupportedMessagesDidChange(uint32_t mask) { (void)mask; }
    virtual void WillDestroyComponent() {}
    virtual void Deactivate(int deactivateMode) { (void)deactivateMode; }

    // The owning game object (resolved), or null.
    GameObject* GetGameObjectPtr() const { return m_GameObject.Get(); }
    int32_t GetGameObjectInstanceID() const { return m_GameObject.GetInstanceID(); }
    // The owner when the reference is already resolved, else null: never loads.
    GameObject* GetResolvedGameObjectPtr() const {
        return m_GameObject.IsResolved() ? reinterpret_cast<GameObject*>(m_GameObject.GetRawSlot()) : nullptr;
    }
    // Only the game object's component list and the repair after loading set it.
    void SetGameObjectInternal(GameObject* gameObject) { m_GameObject.SetObject(gameObject); }
    void SetGameObjectInstanceIDInternal(int32_t instanceID) { m_GameObject.SetInstanceID(instanceID); }

    void SendMessageToGameObject(const MessageIdentifier& message, MessageData& data);

  protected:
    mutable TaggedReference<GameObject> m_GameObject;
};

}  // namespace Morva

// The inline accessors above resolve the owner through its full class, so the header brings it.
#include "Runtime/Core/SceneGraph/GameObject.h"
