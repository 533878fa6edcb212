#include "Runtime/Core/Objects/ComponentRequirements.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/ScriptComponentHooks.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/Serialization/PersistentManagerInterface.h"

using Morva::Component;
using Morva::GameObject;

namespace {

struct NamePair {
    const char* klass;
    const char* other;
};

const NamePair kRequiredPairs[] = {
    {"Renderer", "Transform"},
    {"MeshFilter", "Transform"},
    {"ParticleAnimator", "Transform"},
    {"EllipsoidParticleEmitter", "Transform"},
    {"WorldParticleCollider", "Transform"},
    {"ParticleSystem", "Transform"},
    {"ParticleSystemRenderer", "Transform"},
    {"Camera", "Transform"},
    {"Light", "Transform"},
    {"SpriteRenderer", "Transform"},
    {"Rigidbody", "Transform"},
    {"Rigidbody2D", "Transform"},
    {"Collider2D", "Transform"},
    {"Joint2D", "Transform"},
    {"Joint2D", "Rigidbody2D"},
    {"GUIElement", "Transform"},
    {"AudioSource", "Transform"},
    {"AudioListener", "Transform"},
    {"AudioReverbZone", "Transform"},
    {"AudioLowPassFilter", "AudioBehaviour"},
    {"AudioEchoFilter", "AudioBehaviour"},
    {"AudioDistortionFilter", "AudioBehaviour"},
    {"AudioReverbFilter", "AudioBehaviour"},
    {"AudioHighPassFilter", "AudioBehaviour"},
    {"AudioChorusFilter", "AudioBehaviour"},
    {"TextMesh", "Transform"},
    {"TextMesh", "MeshRenderer"},
    {"Collider", "Transform"},
    {"Joint", "Rigidbody"},
    {"ConstantForce", "Rigidbody"},
    {"FlareLayer", "Camera"},
    {"GUILayer", "Camera"},
    {"Halo", "Transform"},
    {"Canvas", "RectTransform"},
    {"Cloth", "Transform"},
    {"ClothRenderer", "InteractiveCloth"},
    {"SkinnedCloth", "SkinnedMeshRenderer"},
};

const char* const k3DPhysics[] = {"Rigidbody", "Collider", "Joint", "ConstantForce"};
const char* const k2DPhysics[] = {"Rigidbody2D", "Collider2D", "Joint2D"};

const char* const kMultipleAllowed[] = {
    "SpringJoint2D", "DistanceJoint2D",  "HingeJoint2D",      "SliderJoint2D",  "WheelJoint2D",      "HingeJoint",
    "FixedJoint",    "CharacterJoint",   "ConfigurableJoint", "SpringJoint",    "AudioSource",       "OffMeshLink",
    "Skybox",        "MonoBehaviour",    "NetworkView",       "BoxCollider",    "SphereCollider",    "CapsuleCollider",
    "MeshCollider",  "CircleCollider2D", "BoxCollider2D",     "EdgeCollider2D", "PolygonCollider2D",
};

struct RuleTables {
    bool built = false;
    std::vector<std::vector<int32_t>> required;
    std::vector<std::vector<int32_t>> conflicting;
    std::vector<uint8_t> multipleAllowed;
};

RuleTables s_Rules;
bool s_ImmediateDestructionDisabled = false;
const std::vector<int32_t> kNoClasses;

void InsertSorted(std::vector<int32_t>& set, int32_t value) {
    auto it = std::lower_bound(set.begin(), set.end(), value);
    if (it == set.end() || *it != value) set.insert(it, value);
}

void AddPair(std::vector<std::vector<int32_t>>& table, const char* klass, const char* other) {
    int a = ClassIDForName(klass);
    int b = ClassIDForName(other);
    if (a == -1 || b == -1) return;
    std::vector<int32_t> derived;
    FindAllDerivedClasses(a, derived, false);
    if (std::find(derived.begin(), derived.end(), a) == derived.end()) derived.push_back(a);
    for (int32_t id : derived)
        if (id >= 0 && size_t(id) < table.size()) InsertSorted(table[size_t(id)], b);
}

void BuildRuleTables() {
    if (s_Rules.built) return;
    s_Rules.built = true;
    s_Rules.required.assign(kClassIDSlotCount, std::vector<int32_t>());
    s_Rules.conflicting.assign(kClassIDSlotCount, std::vector<int32_t>());
    s_Rules.multipleAllowed.assign(kClassIDSlotCount, 0);
    for (const NamePair& pair : kRequiredPairs) AddPair(s_Rules.required, pair.klass, pair.other);
    AddPair(s_Rules.conflicting, "MeshFilter", "SpriteRenderer");
    AddPair(s_Rules.conflicting, "MeshRenderer", "SpriteRenderer");
    AddPair(s_Rules.conflicting, "SpriteRenderer", "MeshFilter");
    AddPair(s_Rules.conflicting, "SpriteRenderer", "MeshRenderer");
    for (const char* a : k3DPhysics)
        for (const char* b : k2DPhysics) AddPair(s_Rules.conflicting, a, b);
    for (const char* a : k2DPhysics)
        for (const char* b : k3DPhysics) AddPair(s_Rules.conflicting, a, b);
    for (const char* name : kMultipleAllowed) {
        int id = ClassIDForName(name);
        if (id >= 0 && id < kClassIDSlotCount) s_Rules.multipleAllowed[size_t(id)] = 1;
    }
}

bool IsAbstractClass(int classID) {
    RTTI* record = FindClassRecord(classID);
    return record != nullptr && record->isAbstract;
}

void SetError(std::string* error, const std::string& text) {
    if (error != nullptr) *error = text;
}

const ScriptComponentHooks& Hooks() { return GetScriptComponentHooks(); }

std::string ClassNameOf(ScriptingClassPtr klass) {
    return klass != nullptr && Hooks().getClassName != nullptr ? Hooks().getClassName(klass) : std::string();
}

bool IsSubclassOrSame(ScriptingClassPtr klass, ScriptingClassPtr base) {
    if (klass == nullptr || base == nullptr) return false;
    if (klass == base) return true;
    return Hooks().isSubclassOf != nullptr && Hooks().isSubclassOf(klass, base);
}

ScriptingClassPtr ScriptClassOf(Component* component) {
    if (component == nullptr || Hooks().getScriptClass == nullptr) return nullptr;
    return Hooks().getScriptClass(component);
}

// Steps for a script component: its record's load state, single instance, required components.
bool CollectScriptComponent(GameObject& gameObject, ScriptingClassPtr scriptClass, ComponentRequestList& toAdd,
                            ComponentRequestList& accepted, std::string* error) {
    const ScriptComponentHooks& hooks = Hooks();
    if (hooks.findScriptForClass == nullptr) {
        SetError(error, "Can't add script behaviour because the managed-code bridge is not running.");
        return false;
    }
    Morva::Object* record = scriptClass != nullptr ? hooks.findScriptForClass(scriptClass) : nullptr;
    if (record != nullptr) {
        int state = hooks.getScriptLoadState != nullptr ? hooks.getScriptLoadState(record) : -1;
        if (state != 0) {
            const char* name = record->GetName();
            std::string text;
            if (state == -3)
                text = FormatString(
                    "Can't add script behaviour %s. The scripts file name does not match the name of "
                    "the class defined in the script!",
                    name);
            else if (hooks.isEditorScript != nullptr && hooks.isEditorScript(record))
                text = FormatString(
                    "Can't add script behaviour %s because it is an editor script. To attach a script "
                    "it needs to be outside the 'Editor' folder.",
                    name);
            else if (state == -5)
                text = FormatString("Can't add script behaviour %s. The script can't be an interface!", name);
            else if (state == -4)
                text = FormatString("Can't add script behaviour %s. The script class can't be abstract!", name);
            else if (state == -1)
                text = FormatString(
                    "Script %s has not finished compilation yet. Please wait until compilation of the "
                    "script has finished and try again.",
                    name);
            else if (state == -6)
                text = FormatString("Can't add script behaviour %s. Generic MonoBehaviours are not supported!", name);
            else
                text =
                    FormatString("Can't add script behaviour %s. The script needs to derive from MonoBehaviour!", name);
            SetError(error, text);
            return false;
        }
    }
    if (hooks.getParentTypeDisallowingMultipleInclusion != nullptr && scriptClass != nullptr) {
        ScriptingClassPtr single = hooks.getParentTypeDisallowingMultipleInclusion(scriptClass);
        if (single != nullptr) {
            for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
                if (!IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), kMonoBehaviourClassID)) continue;
                ScriptingClassPtr existing = ScriptClassOf(gameObject.GetComponentAtIndex(i));
                if (!IsSubclassOrSame(existing, single)) continue;
                std::string recorded = record != nullptr && hooks.getScriptRecordClassName != nullptr
                                           ? hooks.getScriptRecordClassName(record)
                                           : ClassNameOf(scriptClass);
                std::string text = FormatString(
                    "Can't add '%s' to %s because a '%s' is already added to the game "
                    "object!",
                    recorded.c_str(), gameObject.GetName(), ClassNameOf(existing).c_str());
                if (existing != single)
                    text +=
                        FormatString("\nA GameObject can only contain one '%s' component", ClassNameOf(single).c_str());
                SetError(error, text);
                return false;
            }
        }
    }
    if (hooks.getRequiredComponents != nullptr && scriptClass != nullptr) {
        std::vector<ScriptingClassPtr> requiredTypes;
        hooks.getRequiredComponents(scriptClass, requiredTypes);
        for (ScriptingClassPtr type : requiredTypes) {
            if (type == nullptr) continue;
            bool satisfied = false;
            for (const ComponentRequest& request : accepted) {
                ScriptingClassPtr klass = request.scriptClass;
                if (klass == nullptr && hooks.getClassForClassID != nullptr)
                    klass = hooks.getClassForClassID(request.classID);
                if (IsSubclassOrSame(klass, type)) satisfied = true;
            }
            for (int i = 0; i < gameObject.GetComponentCount() && !satisfied; ++i) {
                int classID = gameObject.GetComponentClassIDAtIndex(i);
                ScriptingClassPtr klass =
                    IsDerivedFrom(classID, kMonoBehaviourClassID)
                        ? ScriptClassOf(gameObject.GetComponentAtIndex(i))
                        : (hooks.getClassForClassID != nullptr ? hooks.getClassForClassID(classID) : nullptr);
                if (IsSubclassOrSame(klass, type)) satisfied = true;
            }
            if (satisfied) continue;
            int requiredClassID = kMonoBehaviourClassID;
            ScriptingClassPtr requiredScript = nullptr;
            std::string nameSpace = hooks.getClassNamespace != nullptr ? hooks.getClassNamespace(type) : std::string();
            std::string typeName = ClassNameOf(type);
            int nativeID = ClassIDForName(typeName.c_str());
            bool engineNamespace = nameSpace.size() == 11 && strncasecmp(nameSpace.c_str(), "MorvaEngine", 11) == 0;
            if (engineNamespace && nativeID != -1 && IsDerivedFrom(nativeID, kComponentClassID)) {
                requiredClassID = nativeID;
            } else {
                Morva::Object* requiredRecord = hooks.findScriptForClass(type);
                if (requiredRecord == nullptr) continue;
                requiredScript =
                    hooks.getScriptRecordClass != nullptr ? hooks.getScriptRecordClass(requiredRecord) : type;
            }
            if (!CheckRequiredClassNotAbstract(gameObject, requiredClassID, error)) return false;
            if (!CollectComponentsToAdd(gameObject, requiredClassID, requiredScript, toAdd, accepted, error))
                return false;
        }
    }
    toAdd.push_back({kMonoBehaviourClassID, scriptClass});
    return true;
}

void AppendDestroyList(ObjectList& list, Morva::Object* object) {
    if (object == nullptr) return;
    if (object->IsPersistent()) {
        if (IPersistentManager* manager = GetPersistentManagerInterface())
            manager->MakeObjectUnpersistent(object->GetInstanceID(), 1);
    }
    if (list.count == list.capacity) {
        // A callback added objects after the counting pass: grow rather than write past the end.
        size_t capacity = list.capacity == 0 ? 8 : list.capacity * 2;
        Morva::Object** grown = static_cast<Morva::Object**>(
            ObjectAllocate(capacity * sizeof(Morva::Object*), 16, MemoryLabel::GarbageCollector));
        if (list.count != 0) std::memcpy(grown, list.objects, list.count * sizeof(Morva::Object*));
        if (list.objects != nullptr) ObjectFree(list.objects, MemoryLabel::GarbageCollector);
        list.objects = grown;
        list.capacity = capacity;
    }
    list.objects[list.count++] = object;
}

void CollectChildrenObjects(GameObject& gameObject, std::vector<GameObject*>& out) {
    out.clear();
    Morva::Transform* transform = gameObject.GetTransform();
    if (transform == nullptr) return;
    for (int i = 0; i < transform->GetChildCount(); ++i)
        if (Morva::Transform* child = transform->GetChild(i))
            if (GameObject* childObject = child->GetGameObjectPtr()) out.push_back(childObject);
}

void PrepareForDestruction(GameObject& gameObject, size_t& count) {
    if (gameObject.IsActivating()) {
        ReportLogMessage("Cannot destroy GameObject while it is being activated or deactivated.", __LINE__,
                         kLogModeError, gameObject.GetInstanceID());
        return;
    }
    gameObject.WillDestroyGameObject();
    count += size_t(gameObject.GetComponentCount()) + 1;
    std::vector<GameObject*> children;
    CollectChildrenObjects(gameObject, children);
    for (GameObject* child : children) PrepareForDestruction(*child, count);
}

void CollectForDestruction(GameObject& gameObject, ObjectList& list) {
    if (gameObject.IsActivating()) {
        if (Morva::Transform* transform = gameObject.GetTransform()) transform->RemoveFromParent(true);
        ReportLogMessage("Cannot destroy GameObject while it is being activated or deactivated.", __LINE__,
                         kLogModeError, gameObject.GetInstanceID());
        return;
    }
    std::vector<GameObject*> children;
    CollectChildrenObjects(gameObject, children);
    for (GameObject* child : children) CollectForDestruction(*child, list);
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) AppendDestroyList(list, gameObject.GetComponentAtIndex(i));
    AppendDestroyList(list, &gameObject);
}

// A transform destroyed on its own (forced) leaves neither its parent nor its children pointing at it.
void UnlinkTransformBeingDestroyed(Morva::Transform& transform) {
    transform.RemoveFromParent(false);
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Morva::Transform* child = transform.GetChild(i)) child->SetParentInternal(nullptr);
    transform.GetChildrenInternal().clear();
}

}  // namespace

// --- Tables -----------------------------------------------------------------------------------------

const std::vector<int32_t>& GetRequiredComponentClasses(int classID) {
    BuildRuleTables();
    if (classID < 0 || classID >= kClassIDSlotCount) return kNoClasses;
    return s_Rules.required[size_t(classID)];
}

const std::vector<int32_t>& GetConflictingComponentClasses(int classID) {
    BuildRuleTables();
    if (classID < 0 || classID >= kClassIDSlotCount) return kNoClasses;
    return s_Rules.conflicting[size_t(classID)];
}

bool AllowsMultipleComponents(int classID) {
    BuildRuleTables();
    return classID >= 0 && classID < kClassIDSlotCount && s_Rules.multipleAllowed[size_t(classID)] != 0;
}

void ResetComponentRequirementTables() { s_Rules = RuleTables(); }

bool CanAddAnotherComponent(GameObject& gameObject, int classID) {
    bool room = gameObject.CountComponentsDerivedFrom(classID) == 0 || AllowsMultipleComponents(classID);
    return room && gameObject.FindComponentDerivedFromAny(classID) == nullptr;
}

// --- Adding -----------------------------------------------------------------------------------------

Component* AddComponentByName(GameObject& gameObject, const char* className, std::string* error) {
    if (className == nullptr) className = "";
    if (std::strncmp(className, "MorvaEngine.", 12) == 0) className += 12;
    int classID = ClassIDForName(className);
    if (classID != -1 && IsDerivedFrom(classID, kComponentClassID))
        return AddComponentWithChecks(gameObject, classID, nullptr, error);
    const ScriptComponentHooks& hooks = Hooks();
    if (hooks.findScriptByClassName != nullptr) {
        if (Morva::Object* record = hooks.findScriptByClassName(className)) {
            ScriptingClassPtr klass =
                hooks.getScriptRecordClass != nullptr ? hooks.getScriptRecordClass(record) : nullptr;
            return AddComponentWithChecks(gameObject, kMonoBehaviourClassID, klass, error);
        }
    }
    if (classID == -1)
        SetError(error, FormatString("Can't add component because class '%s' doesn't exist!", className));
    else
        SetError(error, FormatString("Can't add component because '%s' is not derived from Component.", className));
    return nullptr;
}

Component* AddComponentWithChecks(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass,
                                  std::string* error) {
    ComponentRequestList toAdd;
    ComponentRequestList accepted;
    if (!CollectComponentsToAdd(gameObject, classID, scriptClass, toAdd, accepted, error) || toAdd.empty())
        return nullptr;
    Component* last = nullptr;
    for (const ComponentRequest& request : toAdd) {
        std::string local;
        last = AddComponentByClassIDWithScript(gameObject, request.classID, request.scriptClass, &local);
        if (!local.empty() && error != nullptr) *error += local;
    }
    return last;
}

bool CollectComponentsToAdd(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass,
                            ComponentRequestList& toAdd, ComponentRequestList& accepted, std::string* error) {
    const char* className = ClassNameForID(classID);
    if (!IsDerivedFrom(classID, kComponentClassID)) {
        SetError(error, FormatString("Can't add component because '%s' is not derived from Component.", className));
        return false;
    }
    if (Component* existing = gameObject.FindComponentDerivedFromAny(classID)) {
        SetError(error, FormatString("Can't add component '%s' to %s because it conflicts with the existing '%s' "
                                     "derived component!",
                                     className, gameObject.GetName(), existing->GetClassName()));
        return false;
    }
    const std::vector<int32_t>& conflicts = GetConflictingComponentClasses(classID);
    if (!accepted.empty() && !conflicts.empty()) {
        for (const ComponentRequest& request : accepted) {
            for (int32_t conflict : conflicts) {
                if (!IsDerivedFrom(request.classID, conflict)) continue;
                SetError(error, FormatString("Can't add component '%s' to %s because it conflicts with the '%s' "
                                             "derived component!",
                                             className, gameObject.GetName(), ClassNameForID(conflict)));
                return false;
            }
        }
    }
    if (!CanAddAnotherComponent(gameObject, classID)) {
        SetError(error, FormatString("Can't add component '%s' to %s because such a component is already added to "
                                     "the game object!",
                                     className, gameObject.GetName()));
        return false;
    }
    const uint32_t persistentAndNotEditable =
        Morva::Object::kPersistentBit | (uint32_t(kNotEditable) << Morva::Object::kHideFlagsShift);
    if ((gameObject.GetFlagsWord() & persistentAndNotEditable) == persistentAndNotEditable) {
        SetError(error, FormatString("Can't add component '%s' to %s because the game object is a generated prefab "
                                     "and can only be modified through an AssetPostprocessor.",
                                     className, gameObject.GetName()));
        return false;
    }
    if (IsAbstractClass(classID)) {
        SetError(error, FormatString("Cannot add component of type '%s' because it is abstract. Add component of type "
                                     "that is derived from '%s' instead.",
                                     className, className));
        return false;
    }
    accepted.push_back({classID, scriptClass});
    const std::vector<int32_t> required = GetRequiredComponentClasses(classID);
    for (int32_t requiredID : required) {
        if (gameObject.CountComponentsDerivedFrom(requiredID) > 0) continue;
        bool inAccepted = false;
        for (const ComponentRequest& request : accepted)
            if (IsDerivedFrom(request.classID, requiredID)) inAccepted = true;
        if (inAccepted) continue;
        if (!CheckRequiredClassNotAbstract(gameObject, requiredID, error)) return false;
        if (!CollectComponentsToAdd(gameObject, requiredID, nullptr, toAdd, accepted, error)) return false;
    }
    if (classID != kMonoBehaviourClassID) {
        toAdd.push_back({classID, scriptClass});
        return true;
    }
    return CollectScriptComponent(gameObject, scriptClass, toAdd, accepted, error);
}

bool CheckRequiredClassNotAbstract(GameObject& gameObject, int requiredClassID, std::string* error) {
    if (!IsAbstractClass(requiredClassID)) return true;
    if (error != nullptr) {
        std::vector<int32_t> derived;
        FindAllDerivedClasses(requiredClassID, derived, true);
        std::sort(derived.begin(), derived.end());
        std::string list;
        for (int32_t id : derived) {
            if (!list.empty()) list += " or ";
            list += FormatString("'%s'", ClassNameForID(id));
        }
        *error = FormatString(
            "Adding component failed. Add required component of type %s to the game object '%s' "
            "first.",
            list.c_str(), gameObject.GetName());
    }
    return false;
}

Component* AddComponentByClassIDWithScript(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass,
                                           std::string* error) {
    Morva::Object* record = nullptr;
    if (scriptClass != nullptr && Hooks().findScriptForClass != nullptr)
        record = Hooks().findScriptForClass(scriptClass);
    return AddComponentByClassID(gameObject, classID, scriptClass, record, error);
}

Component* AddComponentByClassID(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass,
                                 Morva::Object* scriptRecord, std::string* error) {
    if (classID == kTransformClassID && gameObject.FindComponentOfExactClass(kTransformClassID) != nullptr) {
        SetError(error, "Can't add a Transform component because one is already added.");
        return nullptr;
    }
    Morva::Object* object = CreateObjectOfClass(classID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    Component* component = dynamic_object_cast<Component>(object);
    if (component == nullptr) {
        if (object != nullptr) DestroySingleObject(object);
        SetError(error, FormatString("Can't add component because the component '%s' can't be produced.",
                                     ClassNameForID(classID)));
        return nullptr;
    }
    component->Reset();
    gameObject.AddComponentInternal(component);
    if (IsDerivedFrom(classID, kMonoBehaviourClassID)) {
        int32_t instanceID = component->GetInstanceID();
        if (Hooks().bindScript != nullptr) Hooks().bindScript(component, scriptRecord, scriptClass);
        if (FindObjectFromInstanceIDUnlocked(instanceID) != component) return nullptr;
    }
    component->Reset();
    component->ResetInContext();
    if (IsTransformClassID(classID)) {
        int32_t instanceID = component->GetInstanceID();
        Morva::EnsureUniqueTransform(gameObject, classID == kTransformClassID, true);
        // A merge may keep the transform that was there before; hand back the survivor then.
        if (FindObjectFromInstanceIDUnlocked(instanceID) != component) component = gameObject.GetTransform();
        if (component == nullptr) return nullptr;
    }
    component->AwakeAfterLoad(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad);
    return component;
}

void AddComponentsByNameList(GameObject& gameObject, const std::vector<const char*>& names) {
    for (const char* name : names) {
        std::string error;
        if (AddComponentByName(gameObject, name, &error) == nullptr)
            ReportLogMessage(error.c_str(), __LINE__, kLogModeError);
    }
}

void AddComponentsByName(GameObject& gameObject, const char* firstName, ...) {
    std::vector<const char*> names;
    va_list args;
    va_start(args, firstName);
    for (const char* name = firstName; name != nullptr; name = va_arg(args, const char*)) names.push_back(name);
    va_end(args);
    AddComponentsByNameList(gameObject, names);
}

GameObject* CreateGameObjectWithComponentList(const char* name, bool activate, int hideFlags, bool setHideFlags,
                                              const std::vector<const char*>& componentNames) {
    GameObject* gameObject = static_cast<GameObject*>(
        CreateObjectOfClass(GameObject::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    if (gameObject == nullptr) return nullptr;
    if (setHideFlags) gameObject->SetHideFlags(hideFlags);
    gameObject->Reset();
    gameObject->SetName(name);
    gameObject->AwakeAfterLoad(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad);
    if (activate) gameObject->Activate();
    AddComponentsByNameList(*gameObject, componentNames);
    return gameObject;
}

GameObject* CreateGameObject(const char* name, const char* firstComponentName, ...) {
    std::vector<const char*> names;
    va_list args;
    va_start(args, firstComponentName);
    for (const char* n = firstComponentName; n != nullptr; n = va_arg(args, const char*)) names.push_back(n);
    va_end(args);
    return CreateGameObjectWithComponentList(name, true, 0, false, names);
}

GameObject* CreateGameObjectWithHideFlags(const char* name, bool activate, int hideFlags,
                                          const char* firstComponentName, ...) {
    std::vector<const char*> names;
    va_list args;
    va_start(args, firstComponentName);
    for (const char* n = firstComponentName; n != nullptr; n = va_arg(args, const char*)) names.push_back(n);
    va_end(args);
    return CreateGameObjectWithComponentList(name, activate, hideFlags, true, names);
}

namespace Morva {
GameObject* CreateGameObjectWithTransform(const char* name) {
    return CreateGameObject(name != nullptr ? name : "New Game Object", "Transform", nullptr);
}

ScriptingObjectPtr AddComponentFromScriptType(GameObject* gameObject, ScriptingObjectPtr systemTypeObject) {
    const ScriptComponentHooks& hooks = Hooks();
    if (hooks.getClassFromSystemType == nullptr || systemTypeObject == nullptr) return nullptr;
    ScriptingClassPtr klass = hooks.getClassFromSystemType(systemTypeObject);
    if (klass == nullptr) return nullptr;
    int32_t gameObjectID = gameObject != nullptr ? gameObject->GetInstanceID() : 0;
    std::string error;
    Component* component = nullptr;
    if (gameObject != nullptr) {
        ScriptingClassPtr base =
            hooks.getScriptComponentBaseClass != nullptr ? hooks.getScriptComponentBaseClass() : nullptr;
        if (base != nullptr && IsSubclassOrSame(klass, base)) {
            if (hooks.findScriptForClass != nullptr && hooks.findScriptForClass(klass) == nullptr &&
                hooks.createScriptForClass != nullptr)
                hooks.createScriptForClass(klass);
            component = AddComponentWithChecks(*gameObject, kMonoBehaviourClassID, klass, &error);
        } else {
            component =
                AddComponentWithChecks(*gameObject, ClassIDForName(ClassNameOf(klass).c_str()), nullptr, &error);
        }
    }
    if (component != nullptr)
        return hooks.getScriptingWrapper != nullptr ? hooks.getScriptingWrapper(component) : nullptr;
    if (FindObjectFromInstanceIDUnlocked(gameObjectID) == nullptr) gameObjectID = 0;
    ReportLogMessage(error.c_str(), __LINE__, kLogModeLog, gameObjectID);
    return nullptr;
}
}  // namespace Morva

// --- Removing and destroying ------------------------------------------------------------------------

bool CanRemoveComponent(Component* component, std::string& error) {
    GameObject* gameObject = component != nullptr ? component->GetGameObjectPtr() : nullptr;
    if (gameObject == nullptr || gameObject->GetComponentIndex(component) == -1) return false;
    int classID = component->GetCachedClassID();
    if (classID == kTransformClassID) {
        error = FormatString(
            "Can't destroy Transform component of '%s'. If you want to destroy the game object, "
            "please call 'Destroy' on the game object instead. Destroying the transform component "
            "is not allowed.",
            gameObject->GetName());
        return false;
    }
    bool isScript = IsDerivedFrom(classID, kMonoBehaviourClassID);
    ScriptingClassPtr scriptClass = isScript ? ScriptClassOf(component) : nullptr;
    bool anyDependent = false;
    int sameKind = 0;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i) {
        int other = gameObject->GetComponentClassIDAtIndex(i);
        const std::vector<int32_t>& required = GetRequiredComponentClasses(other);
        if (std::binary_search(required.begin(), required.end(), classID)) {
            if (anyDependent) error += ", ";
            error += ClassNameForID(other);
            anyDependent = true;
        }
        if (isScript) {
            if (scriptClass != nullptr && IsDerivedFrom(other, kMonoBehaviourClassID) &&
                ScriptClassOf(gameObject->GetComponentAtIndex(i)) == scriptClass)
                ++sameKind;
        } else if (other == classID) {
            ++sameKind;
        }
    }
    if (anyDependent && sameKind < 2) {
        std::string dependents = error;
        error = FormatString("Can't remove %s because %s depends on it", GetComponentDisplayName(component).c_str(),
                             dependents.c_str());
        return false;
    }
    error.clear();
    return true;
}

void DestroyObjectImmediate(Morva::Object* object, bool force) {
    if (object == nullptr) return;
    int classID = object->GetCachedClassID();
    if (IsDerivedFrom(classID, kComponentClassID)) {
        Component* component = static_cast<Component*>(object);
        if (IsDerivedFrom(classID, kMonoBehaviourClassID) && Hooks().hasRunDestroyNotification != nullptr &&
            Hooks().hasRunDestroyNotification(component)) {
            ReportLogMessage(
                "Destroying object multiple times. Don't use DestroyImmediate on the same object in "
                "OnDisable or OnDestroy.",
                __LINE__, kLogModeError);
            return;
        }
        GameObject* gameObject = component->GetGameObjectPtr();
        if (gameObject == nullptr) {
            component->WillDestroyComponent();
            if (IsTransformClassID(classID)) UnlinkTransformBeingDestroyed(*static_cast<Morva::Transform*>(component));
            DestroySingleObject(component);
            return;
        }
        if (s_ImmediateDestructionDisabled) {
            ReportLogMessage(
                "Destroying components immediately is not permitted during physics trigger/contact, "
                "animation event callbacks or OnValidate. You must use Destroy instead.",
                __LINE__, kLogModeError, component->GetInstanceID());
            return;
        }
        if (gameObject->IsDestroying()) {
            ReportLogMessage(
                "Destroying object multiple times. Don't use DestroyImmediate on the same object in "
                "OnDisable or OnDestroy.",
                __LINE__, kLogModeError);
            return;
        }
        if (gameObject->IsActivating()) {
            ReportLogMessage("Cannot destroy Component while GameObject is being activated or deactivated.", __LINE__,
                             kLogModeError, gameObject->GetInstanceID());
            return;
        }
        if (!force) {
            std::string text;
            if (!CanRemoveComponent(component, text)) {
                ReportLogMessage(text.c_str(), __LINE__, kLogModeError, component->GetInstanceID());
                return;
            }
        }
        if (classID == kRectTransformClassID) {
            std::string text = FormatString(
                "Can't destroy RectTransform component of '%s'. If you want to destroy the "
                "game object, please call 'Destroy' on the game object instead. "
                "Destroying the RectTransform component is not allowed.",
                gameObject->GetName());
            ReportLogMessage(text.c_str(), __LINE__, kLogModeError, component->GetInstanceID());
            return;
        }
        int32_t instanceID = component->GetInstanceID();
        if (gameObject->IsActiveInHierarchy()) {
            component->Deactivate(Morva::kWillDestroySingleComponentDeactivate);
            if (FindObjectFromInstanceIDUnlocked(instanceID) != component) return;
        }
        component->WillDestroyComponent();
        if (FindObjectFromInstanceIDUnlocked(instanceID) != component) return;
        int index = gameObject->GetComponentIndex(component);
        if (index == -1)
            ReportLogMessage("Component Removing internal failure", __LINE__, kLogModeError);
        else
            gameObject->RemoveComponentAtIndex(index);
        if (IsTransformClassID(classID)) UnlinkTransformBeingDestroyed(*static_cast<Morva::Transform*>(component));
        DestroySingleObject(component);
        return;
    }
    if (IsDerivedFrom(classID, GameObject::kClassID)) {
        GameObject* gameObject = static_cast<GameObject*>(object);
        if (s_ImmediateDestructionDisabled) {
            ReportLogMessage(
                "Destroying GameObjects immediately is not permitted during physics trigger/contact, "
                "animation event callbacks or OnValidate. You must use Destroy instead.",
                __LINE__, kLogModeError, gameObject->GetInstanceID());
            return;
        }
        if (gameObject->IsDestroying()) {
            ReportLogMessage(
                "Destroying object multiple times. Don't use DestroyImmediate on the same object in "
                "OnDisable or OnDestroy.",
                __LINE__, kLogModeError);
            return;
        }
        Morva::Transform* transform = gameObject->GetTransform();
        Morva::Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        GameObject* parentObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
        if (gameObject->IsActivating() || (parentObject != nullptr && parentObject->IsActivating())) {
            ReportLogMessage("Cannot destroy GameObject while it is being activated or deactivated.", __LINE__,
                             kLogModeError, gameObject->GetInstanceID());
            return;
        }
        DestroyGameObjectHierarchy(*gameObject);
        return;
    }
    if (IsDerivedFrom(classID, kAssetBundleClassID)) {
        ReportLogMessage(
            "Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an "
            "asset bundle.",
            __LINE__, kLogModeError, object->GetInstanceID());
        return;
    }
    DestroySingleObject(object);
}

void DestroyGameObjectHierarchy(GameObject& gameObject) {
    gameObject.Deactivate(Morva::kWillDestroyGameObjectDeactivate);
    size_t count = 0;
    PrepareForDestruction(gameObject, count);
    if (Morva::Transform* transform = gameObject.GetTransform()) transform->RemoveFromParent(true);
    ObjectList list;
    list.capacity = count;
    list.count = 0;
    list.objects = count != 0 ? static_cast<Morva::Object**>(
                                    ObjectAllocate(count * sizeof(Morva::Object*), 16, MemoryLabel::GarbageCollector))
                              : nullptr;
    CollectForDestruction(gameObject, list);
    if (list.objects == nullptr) return;
    DeleteObjectList(list);
}

void SetDisableImmediateDestruction(bool disable) { s_ImmediateDestructionDisabled = disable; }
bool IsImmediateDestructionDisabled() { return s_ImmediateDestructionDisabled; }

std::string GetComponentDisplayName(Component* component) {
    if (component == nullptr) return std::string();
    if (component->IsDerivedFrom<Morva::Object>() &&
        IsDerivedFrom(component->GetCachedClassID(), kMonoBehaviourClassID) && Hooks().getScriptClassName != nullptr)
        return Hooks().getScriptClassName(component) + " (Script)";
    return component->GetClassName();
}

std::string FormatObjectDescription(Morva::Object* object) {
    if (object == nullptr) return "null";
    std::string type;
    if (IsDerivedFrom(object->GetCachedClassID(), kMonoBehaviourClassID) && Hooks().getScriptClassName != nullptr)
        type = Hooks().getScriptClassName(static_cast<Component*>(object));
    else
        type = std::string("MorvaEngine.") + object->GetClassName();
    return FormatString("%s (%s)", object->GetName(), type.c_str());
}
