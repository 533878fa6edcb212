#pragma once
// Native messages: the registry of message identifiers, the per-class handler records and the
// class-by-message bit matrix that decides in one bit test whether a class wants a message.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ScriptingObjectHooks.h"

namespace Morva {
class Object;
}

// Options of a message.
enum MessageOptions {
    kDontSendToScripts = 0,
    kSendToScripts = 1 << 0,
    kNeverIndexed = 1 << 1,
    kDontSendToDisabled = 1 << 2,
};

// Parameter class IDs beyond the engine's classes.
enum MessageParameterClass {
    kMessageNoParameter = 0,
    kMessageIntParameter = 100000,
    kMessageBoolParameter = 100001,
    kMessageFloatParameter = 100002,
    kMessageScriptingObjectParameter = 100003,
    kMessageCollisionParameter = 100004,
    kMessageVelocityParameter = 100005,
    kMessageRootMotionParameter = 100006,
    kMessageCollision2DParameter = 100007,
};

struct MessageIdentifier {
    const char* messageName;
    const char* scriptParameterName;  // managed type name of the argument, or null
    int32_t messageID;                // -1 until indexed
    int32_t parameterClassId;
    uint32_t options;
};

struct MessageData {
    int32_t type;  // parameter class ID, 0 when there is no argument
    union {
        intptr_t pointer;
        int32_t intValue;
        bool boolValue;
        float floatValue;
        uint64_t raw;
    } data;
    ScriptingObjectPtr scriptingObject;

    MessageData() : type(0), scriptingObject(nullptr) { data.raw = 0; }
};

typedef void (*MessageHandlerFunction)(Morva::Object* receiver, int messageIndex, MessageData& data);
typedef bool (*CanHandleMessageFunction)(Morva::Object* receiver, int messageIndex, MessageData& data);

class ClassMessageHandlers {
  public:
    void SetHandler(int messageIndex, MessageHandlerFunction handler, int parameterClassID);
    void SetAllMessagesHandler(MessageHandlerFunction handler, CanHandleMessageFunction canHandle);
    void InheritFrom(const ClassMessageHandlers& base);
    bool HasHandler(const MessageIdentifier& identifier) const;
    bool WillHandle(Morva::Object* receiver, const MessageIdentifier& identifier) const;

    std::vector<MessageHandlerFunction> m_Handlers;
    std::vector<int32_t> m_ParameterClasses;
    MessageHandlerFunction m_AllMessagesHandler = nullptr;
    CanHandleMessageFunction m_CanHandle = nullptr;
};

void CallMessageHandler(const ClassMessageHandlers& record, Morva::Object* receiver, int messageIndex,
                        MessageData& data);

class MessageHandlers {
  public:
    void IndexMessageIdentifiers();
    void Initialize(const std::vector<ClassMessageHandlers>& perClass);

    bool WillHandleMessage(Morva::Object* receiver, int classID, int messageIndex) const;
    // The live dispatch bit.
    bool HasMessageCallback(int classID, int messageIndex) const {
        if (classID < 0 || classID >= m_ClassCount || messageIndex < 0 || messageIndex >= m_MessageCount) return false;
        size_t bit = size_t(classID) + size_t(messageIndex) * size_t(m_ClassCount);
        return ((m_SupportedMessages[bit >> 6] >> (bit & 63)) & 1u) != 0;
    }
    // Main thread, at run time: switches a class's bit for one message (for example the physics
    // step muting "OnTransformChanged" while it moves bodies). Dispatch reads the live bit.
    void SetMessageSupported(int classID, int messageIndex, bool supported);
    // Sends when the receiver's class has the bit; true when a handler was called.
    bool DispatchMessage(Morva::Object* receiver, int classID, int messageIndex, MessageData& data) const;

    const char* GetMessageName(int index) const { return m_Identifiers[index].messageName; }
    int GetMessageParameterClassID(int index) const { return m_Identifiers[index].parameterClassId; }
    MessageIdentifier GetMessageIdentifier(int index) const { return m_Identifiers[index]; }
    // -1 when the name is not an indexed message.
    int GetMessageIndex(const char* name) const;
    int GetMessageCount() const { return m_MessageCount; }
    int GetClassCount() const { return m_ClassCount; }
    const ClassMessageHandlers* GetClassHandlers(int classID) const {
        return classID >= 0 && classID < m_ClassCount ? &m_PerClass[classID] : nullptr;
    }

  private:
    std::vector<uint64_t> m_SupportedMessages;
    std::vector<ClassMessageHandlers> m_PerClass;
    int m_ClassCount = 0;
    int m_MessageCount = 0;
    std::vector<MessageIdentifier> m_Identifiers;
    std::map<std::string, int> m_NameToIndex;
};

// The global list of identifiers, in registration order.
void RegisterMessageIdentifier(MessageIdentifier& identifier, const char* name, uint32_t options, int parameterClassID,
                               const char* parameterTypeName);
const std::vector<MessageIdentifier*>& GetRegisteredMessageIdentifiers();
// Registers the 61 built-in messages once (later calls do nothing).
void RegisterAllMessageIdentifiers();
void CleanupMessageIdentifiers();

// The per-class handler records that classes fill in their class-initialisation callbacks.
std::vector<ClassMessageHandlers>& GetClassMessageHandlersTable();
// Fills every class's missing handlers from its ancestors (bases first).
void InheritMessageHandlers(std::vector<ClassMessageHandlers>& perClass);
// The process-wide registry; created and indexed on first use.
MessageHandlers& GetMessageHandlers();
// Inherits the per-class records and builds the matrix.
void BuildMessageHandlers();
void CleanupMessageHandlers();

// The built-in messages.
extern MessageIdentifier kOnTriggerEnter, kOnTriggerExit, kOnTriggerStay, kOnCollisionEnter, kOnCollisionExit,
    kOnCollisionStay, kOnCollisionEnter2D, kOnCollisionExit2D, kOnCollisionStay2D, kOnTriggerEnter2D, kOnTriggerExit2D,
    kOnTriggerStay2D, kOnJointBreak, kTransformChanged, kBeforeTransformParentChanged, kTransformParentChanged,
    kTransformChildrenChanged, kOnParticleCollision, kDidModifyMeshValidity, kDidDeleteMesh, kDidModifyBounds,
    kDidModifyMesh, kLayersChanged, kDestroyedComponent, kDidAddComponent, kBecameVisible, kBecameInvisible,
    kOnWillRenderObject, kPreCull, kPostRender, kPreRender, kControllerColliderHit, kAnimatorMove, kAnimatorMoveBuiltin,
    kAnimatorIK, kForceRecreateCollider, kRecreateRigidBodyDependencies2D, kServerInitialized, kPlayerConnected,
    kConnectedToServer, kPlayerDisconnected, kDisconnectedFromServer, kFailedToConnect, kFailedToConnectToMasterServer,
    kDisconnectedFromMasterServer, kMasterServerEvent, kLevelWasLoaded, kApplicationPause, kApplicationFocus,
    kApplicationQuit, kTerrainChanged, kSetLightmapIndex, kShiftLightmapIndex, kDidModifyAnimatorController,
    kDidModifyMotion, kDidVelocityChange, kDidModifyAvatar, kOnRectTransformRemoved, kOnRectTransformDimensionsChange,
    kOnCanvasGroupChanged, kOnCanvasHierarchyChanged;
