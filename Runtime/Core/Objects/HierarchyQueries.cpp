#include "Runtime/Core/Objects/HierarchyQueries.h"

#include <set>
#include <string>

#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/ScriptComponentHooks.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"

namespace Morva {

namespace {
BehaviourEnabledQuery s_BehaviourEnabled = nullptr;

void CollectInChildren(GameObject& gameObject, bool includeInactive, int classID, DynamicArray<Component*>& out) {
    if (includeInactive || gameObject.IsActiveInHierarchy()) {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            if (::IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), classID))
                out.push_back(gameObject.GetComponentAtIndex(i));
    }
    Transform* transform = gameObject.GetTransform();
    if (transform == nullptr) return;
    for (int i = 0; i < transform->GetChildCount(); ++i) {
        Transform* child = transform->GetChild(i);
        GameObject* childObject = child != nullptr ? child->GetGameObjectPtr() : nullptr;
        if (childObject != nullptr) CollectInChildren(*childObject, includeInactive, classID, out);
    }
}
}  // namespace

void SetBehaviourEnabledQuery(BehaviourEnabledQuery query) { s_BehaviourEnabled = query; }

GameObject* FindGameObjectWithTag(int tag) {
    if (tag < 1 || tag > 65535) return nullptr;
    ActiveListNode* head = GetActiveGameObjectLists().heads[0];
    if (head == nullptr) return nullptr;
    for (ActiveListNode* node = head->next; node != head; node = node->next)
        if (int(node->owner->GetTag()) == tag) return node->owner;
    return nullptr;
}

void FindGameObjectsWithTag(int tag, std::vector<GameObject*>& out) {
    if (tag < 1 || tag > 65535) return;
    ActiveListNode* head = GetActiveGameObjectLists().heads[0];
    if (head == nullptr) return;
    for (ActiveListNode* node = head->next; node != head; node = node->next)
        if (int(node->owner->GetTag()) == tag) out.push_back(node->owner);
}

Component* FindMainCamera() {
    if (s_BehaviourEnabled == nullptr) {
        ReportLogMessage("FindMainCamera: no behaviour module is installed to tell enabled cameras", __LINE__,
                         kLogModeError);
        return nullptr;
    }
    // Scripts ask for the main camera many times a frame: the tagged list is walked where it lies (the
    // enabled query only reads) instead of being copied into a fresh vector at every call.
    ActiveListNode* head = GetActiveGameObjectLists().heads[0];
    if (head == nullptr) return nullptr;
    for (ActiveListNode* node = head->next; node != head; node = node->next) {
        if (int(node->owner->GetTag()) != kMainCameraTag) continue;
        Component* camera = node->owner->FindComponentOfExactClass(kCameraClassID);
        if (camera != nullptr && s_BehaviourEnabled(camera)) return camera;
    }
    return nullptr;
}

void SendMessageToActiveGameObjects(const MessageIdentifier& message, MessageData& data) {
    std::vector<Morva::Object*> objects;
    FindObjectsOfClass(GameObject::kClassID, &objects, false);
    std::set<int32_t> active;
    for (Morva::Object* object : objects)
        if (static_cast<GameObject*>(object)->IsActiveInHierarchy()) active.insert(object->GetInstanceID());
    for (int32_t instanceID : active) {
        GameObject* gameObject = dynamic_object_cast<GameObject>(FindObjectFromInstanceIDUnlocked(instanceID));
        if (gameObject != nullptr && gameObject->IsActiveInHierarchy())
            gameObject->SendMessageToComponents(message, data);
    }
}

Component* FindComponentOfClassOrScript(GameObject& gameObject, int classID, Morva::Object* scriptRecord) {
    if (classID != kMonoBehaviourClassID) return gameObject.FindComponentOfClass(classID);
    const ScriptComponentHooks& hooks = GetScriptComponentHooks();
    if (scriptRecord == nullptr || hooks.getScriptRecordClass == nullptr || hooks.getScriptClass == nullptr)
        return nullptr;
    ScriptingClassPtr scriptClass = hooks.getScriptRecordClass(scriptRecord);
    if (scriptClass == nullptr) return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
        if (!::IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), kMonoBehaviourClassID)) continue;
        Component* component = gameObject.GetComponentAtIndex(i);
        ScriptingClassPtr klass = component != nullptr ? hooks.getScriptClass(component) : nullptr;
        if (klass == nullptr) continue;
        if (klass == scriptClass || (hooks.isSubclassOf != nullptr && hooks.isSubclassOf(klass, scriptClass)))
            return component;
    }
    return nullptr;
}

void CollectComponentsInChildren(GameObject& gameObject, bool includeInactive, int classID,
                                 DynamicArray<Component*>& out) {
    CollectInChildren(gameObject, includeInactive, classID, out);
}

void CollectComponentsOfExactClassInHierarchy(GameObject& gameObject, int classID, DynamicArray<Component*>& out) {
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (gameObject.GetComponentClassIDAtIndex(i) == classID) out.push_back(gameObject.GetComponentAtIndex(i));
    Transform* transform = gameObject.GetTransform();
    if (transform == nullptr) return;
    for (int i = 0; i < transform->GetChildCount(); ++i) {
        Transform* child = transform->GetChild(i);
        GameObject* childObject = child != nullptr ? child->GetGameObjectPtr() : nullptr;
        if (childObject != nullptr) CollectComponentsOfExactClassInHierarchy(*childObject, classID, out);
    }
}

Component* FindComponentInParents(GameObject& gameObject, int classID) {
    for (Transform* transform = gameObject.GetTransform(); transform != nullptr; transform = transform->GetParent()) {
        GameObject* owner = transform->GetGameObjectPtr();
        if (owner == nullptr) continue;
        if (Component* found = owner->FindComponentOfExactClass(classID)) return found;
    }
    return nullptr;
}

}  // namespace Morva

int TagFromScriptingString(const char* utf8Name) {
    int tag = StringToTag(utf8Name);
    if (tag != -1) return tag;
    std::string message = FormatString("Tag: %s is not defined!", utf8Name != nullptr ? utf8Name : "");
    const ScriptComponentHooks& hooks = GetScriptComponentHooks();
    if (hooks.raiseMorvaException != nullptr) hooks.raiseMorvaException(message.c_str());
    ReportLogMessage(message.c_str(), __LINE__, kLogModeError);
    return -1;
}
