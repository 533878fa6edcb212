#include "Runtime/Core/Managers/MessageHandlers.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/CoreSupport.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/UserList.h"

// --- Identifiers -----------------------------------------------------------------------------------

MessageIdentifier kOnTriggerEnter, kOnTriggerExit, kOnTriggerStay, kOnCollisionEnter, kOnCollisionExit,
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

namespace {

std::vector<MessageIdentifier*>* s_Identifiers = nullptr;
bool s_BuiltinsRegistered = false;
std::vector<ClassMessageHandlers>* s_PerClassTable = nullptr;
MessageHandlers* s_MessageHandlers = nullptr;

struct CStringLess {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

// which 0: the identifiers without option bit 1; 1: those with it.
void CollectMessageIdentifiers(int which, std::map<const char*, MessageIdentifier, CStringLess>& out) {
    for (MessageIdentifier* identifier : GetRegisteredMessageIdentifiers()) {
        if (int((identifier->options & kNeverIndexed) != 0) != which) continue;
        auto it = out.find(identifier->messageName);
        if (it == out.end()) {
            out.emplace(identifier->messageName, *identifier);
            continue;
        }
        const MessageIdentifier& first = it->second;
        std::string name = identifier->messageName;
        std::string conflict = "There are conflicting definitions of the message: " + name +
                               ". The parameter of one message has to be the same across all definitions of that "
                               "message.";
        if (first.parameterClassId != identifier->parameterClassId)
            ReportLogMessage(conflict.c_str(), __LINE__, kLogModeError);
        if (first.scriptParameterName != identifier->scriptParameterName)
            ReportLogMessage(conflict.c_str(), __LINE__, kLogModeError);
        if (first.options != identifier->options) {
            std::string text = "There are conflicting options of the message: " + name;
            ReportLogMessage(text.c_str(), __LINE__, kLogModeError);
        }
    }
}

}  // namespace

void RegisterMessageIdentifier(MessageIdentifier& identifier, const char* name, uint32_t options, int parameterClassID,
                               const char* parameterTypeName) {
    identifier.messageName = name;
    identifier.scriptParameterName = parameterTypeName;
    identifier.messageID = -1;
    identifier.parameterClassId = parameterClassID;
    identifier.options = options;
    if (s_Identifiers == nullptr) s_Identifiers = new std::vector<MessageIdentifier*>();
    s_Identifiers->push_back(&identifier);
}

const std::vector<MessageIdentifier*>& GetRegisteredMessageIdentifiers() {
    static const std::vector<MessageIdentifier*> kEmpty;
    return s_Identifiers != nullptr ? *s_Identifiers : kEmpty;
}

void CleanupMessageIdentifiers() {
    delete s_Identifiers;
    s_Identifiers = nullptr;
    s_BuiltinsRegistered = false;
}

void RegisterAllMessageIdentifiers() {
    if (s_BuiltinsRegistered) return;
    s_BuiltinsRegistered = true;
    struct Row {
        MessageIdentifier* identifier;
        const char* name;
        uint32_t options;
        int parameterClass;
        const char* typeName;
    };
    const Row rows[] = {
        {&kOnTriggerEnter, "OnTriggerEnter", 1, 56, nullptr},
        {&kOnTriggerExit, "OnTriggerExit", 1, 56, nullptr},
        {&kOnTriggerStay, "OnTriggerStay", 1, 56, nullptr},
        {&kOnCollisionEnter, "OnCollisionEnter", 1, 100004, nullptr},
        {&kOnCollisionExit, "OnCollisionExit", 1, 100004, nullptr},
        {&kOnCollisionStay, "OnCollisionStay", 1, 100004, nullptr},
        {&kOnCollisionEnter2D, "OnCollisionEnter2D", 1, 100007, nullptr},
        {&kOnCollisionExit2D, "OnCollisionExit2D", 1, 100007, nullptr},
        {&kOnCollisionStay2D, "OnCollisionStay2D", 1, 100007, nullptr},
        {&kOnTriggerEnter2D, "OnTriggerEnter2D", 1, 53, nullptr},
        {&kOnTriggerExit2D, "OnTriggerExit2D", 1, 53, nullptr},
        {&kOnTriggerStay2D, "OnTriggerStay2D", 1, 53, nullptr},
        {&kOnJointBreak, "OnJointBreak", 1, 100002, nullptr},
        {&kTransformChanged, "OnTransformChanged", 0, 100000, nullptr},
        {&kBeforeTransformParentChanged, "OnBeforeTransformParentChanged", 1, 0, nullptr},
        {&kTransformParentChanged, "OnTransformParentChanged", 1, 0, nullptr},
        {&kTransformChildrenChanged, "OnTransformChildrenChanged", 1, 0, nullptr},
        {&kOnParticleCollision, "OnParticleCollision", 1, 1, nullptr},
        {&kDidModifyMeshValidity, "OnDidModifyMeshValidity", 0, 0, nullptr},
        {&kDidDeleteMesh, "OnDidModifyMeshDelete", 0, 43, nullptr},
        {&kDidModifyBounds, "OnDidModifyMeshBounds", 0, 0, nullptr},
        {&kDidModifyMesh, "OnDidModifyMesh", 0, 0, nullptr},
        {&kLayersChanged, "OnLayersChanged", 0, 0, nullptr},
        {&kDestroyedComponent, "OnDestroyedComponent", 2, 0, nullptr},
        {&kDidAddComponent, "OnDidAddComponent", 0, 2, nullptr},
        {&kBecameVisible, "OnBecameVisible", 1, 0, nullptr},
        {&kBecameInvisible, "OnBecameInvisible", 1, 0, nullptr},
        {&kOnWillRenderObject, "OnWillRenderObject", 5, 0, nullptr},
        {&kPreCull, "OnPreCull", 5, 0, nullptr},
        {&kPostRender, "OnPostRender", 5, 0, nullptr},
        {&kPreRender, "OnPreRender", 5, 0, nullptr},
        {&kControllerColliderHit, "OnControllerColliderHit", 1, 100003, nullptr},
        {&kAnimatorMove, "OnAnimatorMove", 5, 0, nullptr},
        {&kAnimatorMoveBuiltin, "OnAnimatorMoveBuiltin", 0, 100006, nullptr},
        {&kAnimatorIK, "OnAnimatorIK", 5, 100000, nullptr},
        {&kForceRecreateCollider, "ForceRecreateCollider", 0, 0, nullptr},
        {&kRecreateRigidBodyDependencies2D, "RecreateRigidBodyDependencies2D", 0, 50, nullptr},
        {&kServerInitialized, "OnServerInitialized", 1, 100000, "NetworkPlayer"},
        {&kPlayerConnected, "OnPlayerConnected", 1, 100000, "NetworkPlayer"},
        {&kConnectedToServer, "OnConnectedToServer", 1, 0, nullptr},
        {&kPlayerDisconnected, "OnPlayerDisconnected", 1, 100000, "NetworkPlayer"},
        {&kDisconnectedFromServer, "OnDisconnectedFromServer", 1, 100000, "NetworkDisconnection"},
        {&kFailedToConnect, "OnFailedToConnect", 1, 100000, "NetworkConnectionError"},
        {&kFailedToConnectToMasterServer, "OnFailedToConnectToMasterServer", 1, 100000, "NetworkConnectionError"},
        {&kDisconnectedFromMasterServer, "OnDisconnectedFromMasterServer", 1, 100000, "NetworkDisconnection"},
        {&kMasterServerEvent, "OnMasterServerEvent", 1, 100000, "MasterServerEvent"},
        {&kLevelWasLoaded, "OnLevelWasLoaded", 1, 100000, nullptr},
        {&kApplicationPause, "OnApplicationPause", 1, 100001, nullptr},
        {&kApplicationFocus, "OnApplicationFocus", 1, 100001, nullptr},
        {&kApplicationQuit, "OnApplicationQuit", 1, 0, nullptr},
        {&kTerrainChanged, "OnTerrainChanged", 1, 100000, "TerrainChangedFlags"},
        {&kSetLightmapIndex, "SetLightmapIndex", 1, 100000, nullptr},
        {&kShiftLightmapIndex, "ShiftLightmapIndex", 1, 100000, nullptr},
        {&kDidModifyAnimatorController, "OnDidModifyAnimatorController", 0, 0, nullptr},
        {&kDidModifyMotion, "OnDidModifyMotion", 0, 0, nullptr},
        {&kDidVelocityChange, "OnDidVelocityChange", 4, 100005, nullptr},
        {&kDidModifyAvatar, "OnDidModifyAvatar", 0, 0, nullptr},
        {&kOnRectTransformRemoved, "OnRectTransformRemoved", 1, 0, nullptr},
        {&kOnRectTransformDimensionsChange, "OnRectTransformDimensionsChange", 1, 0, nullptr},
        {&kOnCanvasGroupChanged, "OnCanvasGroupChanged", 1, 0, nullptr},
        {&kOnCanvasHierarchyChanged, "OnCanvasHierarchyChanged", 1, 0, nullptr},
    };
    static_assert(sizeof(rows) / sizeof(rows[0]) == 61, "61 built-in messages");
    for (const Row& row : rows)
        RegisterMessageIdentifier(*row.identifier, row.name, row.options, row.parameterClass, row.typeName);
}

// --- Per-class records -----------------------------------------------------------------------------

void ClassMessageHandlers::SetHandler(int messageIndex, MessageHandlerFunction handler, int parameterClassID) {
    if (messageIndex < 0) return;
    if (m_Handlers.size() < size_t(messageIndex) + 1) {
        m_Handlers.resize(size_t(messageIndex) + 1, nullptr);
        m_ParameterClasses.resize(size_t(messageIndex) + 1, 0);
    }
    m_Handlers[messageIndex] = handler;
    m_ParameterClasses[messageIndex] = parameterClassID;
}

void ClassMessageHandlers::SetAllMessagesHandler(MessageHandlerFunction handler, CanHandleMessageFunction canHandle) {
    m_AllMessagesHandler = handler;
    m_CanHandle = canHandle;
}

void ClassMessageHandlers::InheritFrom(const ClassMessageHandlers& base) {
    size_t size = std::max(m_Handlers.size(), base.m_Handlers.size());
    m_Handlers.resize(size, nullptr);
    m_ParameterClasses.resize(size, 0);
    for (size_t i = 0; i < base.m_Handlers.size(); ++i) {
        if (m_Handlers[i] == nullptr && base.m_Handlers[i] != nullptr) {
            m_Handlers[i] = base.m_Handlers[i];
            m_ParameterClasses[i] = base.m_ParameterClasses[i];
        }
    }
    if (m_AllMessagesHandler == nullptr) m_AllMessagesHandler = base.m_AllMessagesHandler;
}

bool ClassMessageHandlers::HasHandler(const MessageIdentifier& identifier) const {
    int index = identifier.messageID;
    if (index >= 0 && size_t(index) < m_Handlers.size() && m_Handlers[index] != nullptr) return true;
    if (m_AllMessagesHandler != nullptr) return (identifier.options & kSendToScripts) != 0;
    return false;
}

bool ClassMessageHandlers::WillHandle(Morva::Object* receiver, const MessageIdentifier& identifier) const {
    int index = identifier.messageID;
    if (index >= 0 && size_t(index) < m_Handlers.size() && m_Handlers[index] != nullptr) return true;
    if (m_AllMessagesHandler == nullptr || (identifier.options & kSendToScripts) == 0) return false;
    if (m_CanHandle == nullptr) return true;
    MessageData empty;
    return m_CanHandle(receiver, index, empty);
}

void CallMessageHandler(const ClassMessageHandlers& record, Morva::Object* receiver, int messageIndex,
                        MessageData& data) {
    if (messageIndex >= 0 && size_t(messageIndex) < record.m_Handlers.size() &&
        record.m_Handlers[messageIndex] != nullptr) {
        record.m_Handlers[messageIndex](receiver, messageIndex, data);
    } else if (record.m_AllMessagesHandler != nullptr) {
        record.m_AllMessagesHandler(receiver, messageIndex, data);
    }
}

// --- Registry --------------------------------------------------------------------------------------

void MessageHandlers::IndexMessageIdentifiers() {
    std::map<const char*, MessageIdentifier, CStringLess> collected;
    CollectMessageIdentifiers(0, collected);
    m_Identifiers.clear();
    m_NameToIndex.clear();
    int index = 0;
    for (auto& entry : collected) {
        MessageIdentifier copy = entry.second;
        copy.messageID = index;
        m_Identifiers.push_back(copy);
        m_NameToIndex[copy.messageName] = index;
        ++index;
    }
    m_MessageCount = index;
    for (MessageIdentifier* identifier : GetRegisteredMessageIdentifiers()) {
        if ((identifier->options & kNeverIndexed) != 0) {
            identifier->messageID = -1;
            continue;
        }
        auto it = m_NameToIndex.find(identifier->messageName);
        identifier->messageID = it != m_NameToIndex.end() ? it->second : -1;
    }
}

void MessageHandlers::Initialize(const std::vector<ClassMessageHandlers>& perClass) {
    m_PerClass = perClass;
    m_ClassCount = int(perClass.size());
    m_MessageCount = int(m_NameToIndex.size());
    size_t bits = size_t(m_ClassCount) * size_t(m_MessageCount);
    m_SupportedMessages.assign((bits + 63) / 64, 0);
    for (int j = 0; j < m_ClassCount; ++j) {
        const ClassMessageHandlers& record = m_PerClass[j];
        for (int k = 0; k < m_MessageCount; ++k) {
            const MessageIdentifier& identifier = m_Identifiers[k];
            if (!record.HasHandler(identifier)) continue;
            int expected = 0;
            if (size_t(k) < record.m_ParameterClasses.size()) expected = record.m_ParameterClasses[k];
            if (expected == 0 || expected == identifier.parameterClassId) {
                SetMessageSupported(j, k, true);
            } else {
                ReportLogFormat(kLogModeError,
                                "The message: %s in the class with classID: %d uses a parameter type that is different "
                                "from the message's parameter type: %d != %d.",
                                identifier.messageName, j, expected, identifier.parameterClassId);
            }
        }
    }
}

void MessageHandlers::SetMessageSupported(int classID, int messageIndex, bool supported) {
    if (classID < 0 || classID >= m_ClassCount || messageIndex < 0 || messageIndex >= m_MessageCount) return;
    size_t bit = size_t(classID) + size_t(messageIndex) * size_t(m_ClassCount);
    uint64_t mask = uint64_t(1) << (bit & 63);
    if (supported)
        m_SupportedMessages[bit >> 6] |= mask;
    else
        m_SupportedMessages[bit >> 6] &= ~mask;
}

bool MessageHandlers::WillHandleMessage(Morva::Object* receiver, int classID, int messageIndex) const {
    if (classID < 0 || classID >= m_ClassCount || messageIndex < 0 || messageIndex >= m_MessageCount) return false;
    return m_PerClass[classID].WillHandle(receiver, m_Identifiers[messageIndex]);
}

bool MessageHandlers::DispatchMessage(Morva::Object* receiver, int classID, int messageIndex, MessageData& data) const {
    if (!HasMessageCallback(classID, messageIndex)) return false;
    CallMessageHandler(m_PerClass[classID], receiver, messageIndex, data);
    return true;
}

int MessageHandlers::GetMessageIndex(const char* name) const {
    auto it = m_NameToIndex.find(name);
    return it != m_NameToIndex.end() ? it->second : -1;
}

std::vector<ClassMessageHandlers>& GetClassMessageHandlersTable() {
    if (s_PerClassTable == nullptr) s_PerClassTable = new std::vector<ClassMessageHandlers>(kClassIDSlotCount);
    return *s_PerClassTable;
}

static void InheritFromAncestors(std::vector<ClassMessageHandlers>& perClass, int classID, std::vector<char>& done) {
    if (done[classID]) return;
    done[classID] = 1;
    int base = GetSuperClassID(classID);
    RTTI* record = FindClassRecord(classID);
    if (record == nullptr || record->base == nullptr || base == classID) return;
    if (base >= 0 && size_t(base) < perClass.size()) {
        InheritFromAncestors(perClass, base, done);
        perClass[classID].InheritFrom(perClass[base]);
    }
}

void InheritMessageHandlers(std::vector<ClassMessageHandlers>& perClass) {
    std::vector<char> done(perClass.size(), 0);
    for (size_t classID = 0; classID < perClass.size(); ++classID) InheritFromAncestors(perClass, int(classID), done);
}

MessageHandlers& GetMessageHandlers() {
    if (s_MessageHandlers == nullptr) {
        void* memory = ObjectAllocate(sizeof(MessageHandlers), alignof(MessageHandlers), MemoryLabel::NewDelete);
        s_MessageHandlers = new (memory) MessageHandlers();
        RegisterAllMessageIdentifiers();
        s_MessageHandlers->IndexMessageIdentifiers();
    }
    return *s_MessageHandlers;
}

namespace {
// Asset user lists notify their users (renderers of a changed mesh, …) through the same dispatch
// test every sender uses; the message carries no data.
void SendAssetUserMessage(Morva::Object* receiver, const MessageIdentifier& message) {
    if (receiver == nullptr || message.messageID < 0) return;
    MessageData data;
    GetMessageHandlers().DispatchMessage(receiver, receiver->GetCachedClassID(), message.messageID, data);
}
}  // namespace

void BuildMessageHandlers() {
    MessageHandlers& handlers = GetMessageHandlers();
    std::vector<ClassMessageHandlers>& perClass = GetClassMessageHandlersTable();
    InheritMessageHandlers(perClass);
    handlers.Initialize(perClass);
    AssetUserList::SetMessageSender(&SendAssetUserMessage);
}

void CleanupMessageHandlers() {
    if (s_MessageHandlers != nullptr) {
        s_MessageHandlers->~MessageHandlers();
        ObjectFree(s_MessageHandlers, MemoryLabel::NewDelete);
        s_MessageHandlers = nullptr;
    }
    delete s_PerClassTable;
    s_PerClassTable = nullptr;
}
