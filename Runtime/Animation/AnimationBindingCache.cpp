/*
 * Resolves hashed curve bindings to properties that can be read and written, and performs those
 * reads and writes. A binding goes to a registered custom implementation, to a script's fields or
 * to a native component's fields. For the last two, a table of animatable fields sorted by hash is
 * built on first use and kept per class. The result holds a target, an address and a kind, and the
 * read and write functions at the end switch on that kind. A single global cache owns the tables,
 * and callbacks feed it custom bindings and drop script tables.
 */
#include "Runtime/Animation/AnimationBindingCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Serialization/ObjectCopy.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TypeTree.h"

namespace {

constexpr int kGameObjectBindingClassID = 1;
constexpr int kAnimatorBindingClassID = 95;
constexpr int kScriptBindingClassID = 114;
// A field whose meta flags contain this bit gets no kind, whatever its type.
constexpr uint32_t kNotAnimatableFlag = 0x800000;
// Values up to this distance from zero, the limit included, count as false.
constexpr float kBoolThreshold = 0.001f;

}  // namespace

// The cache's own record holds these tables, so they have a named home.
namespace animation_binding_tables {
// One animatable field. The offset counts from the managed instance for scripts and from the
// native object otherwise. The referenced class ID is -1 unless the field is a script's object
// reference.
struct BindingTableEntry {
    uint32_t hash;
    int32_t offset;
    int32_t kind;
    int32_t referencedClassID;
};

struct PropertyTable {
    // The key among script tables, and null in the table of a native class, which is found by
    // class ID instead.
    ScriptingClass* scriptClass = nullptr;
    int32_t classID = 0;
    // LookupProperty does a binary search, so the order must hold before the table is used.
    std::vector<BindingTableEntry> entries;  // by hash, ascending
};
}  // namespace animation_binding_tables

namespace {
using animation_binding_tables::BindingTableEntry;
using animation_binding_tables::PropertyTable;

// Only floats and booleans count as animatable here. References in scripts are recognised
// separately, by CollectBindingEntries.
int32_t AnimatableKind(const TypeTree& node) {
    if ((node.m_MetaFlag & kNotAnimatableFlag) != 0) return kBoundNone;
    if (node.m_Type == "float") return kBoundFloatField;
    if (node.m_Type == "bool") return kBoundBoolField;
    if (node.m_Type == "UInt8" && (node.m_MetaFlag & kTreatIntegerValueAsBoolean) != 0) return kBoundBoolField;
    return kBoundNone;
}

// Walks a field node and its children depth-first with the dotted field path.
void CollectBindingEntries(const TypeTree& node, const std::string& path, bool topLevel, const char* instanceStart,
                           int instanceSize, ScriptingClass* scriptClass, std::vector<BindingTableEntry>& out) {
    // The hash covers the whole dotted path, such as "settings.speed", because a binding carries
    // its attribute only as a hash.
    const uint32_t hash = kinetra::HashName(path);
    const int32_t kind = AnimatableKind(node);
    if (scriptClass == nullptr) {
        // Native fields need a real byte offset; those at -1 are skipped, though their children
        // are still visited.
        if (node.m_ByteOffset != -1 && kind != kBoundNone) out.push_back({hash, node.m_ByteOffset, kind, -1});
    } else if (kind != kBoundNone) {
        const char* direct = static_cast<const char*>(node.m_DirectPtr);
        // The pointer is turned into an offset so that the table serves each instance of the
        // class. A field outside the instance block has no such fixed offset and is left out.
        if (direct != nullptr && direct >= instanceStart && direct - instanceStart < instanceSize)
            out.push_back({hash, int32_t(direct - instanceStart), kind, -1});
    } else if (topLevel) {
        // A script's reference to an engine object: the managed field's type names the class.
        std::string name(node.m_Name.c_str());
        // Works for top-level fields only, because the lookup takes a plain field name on the
        // script class and not a dotted path.
        if (ScriptingField* field = FindScriptingField(scriptClass, name.c_str())) {
            ScriptingClass* type = GetScriptingFieldType(field);
            const int classID = type != nullptr ? ScriptingClassToClassID(type) : -1;
            // Fields whose type maps to no class ID, to 0 or to the script class itself get no
            // entry, so curves cannot bind to them.
            if (classID != -1 && classID != 0 && classID != kScriptBindingClassID)
                out.push_back({hash, int32_t(GetScriptingFieldOffset(field)), kBoundScriptReference, classID});
        }
    }
    // Children are visited whether or not their parent got an entry, so floats nested in a struct
    // are found under their longer path.
    for (const TypeTree& child : node.m_Children)
        CollectBindingEntries(child, path + "." + child.m_Name.c_str(), false, instanceStart, instanceSize, scriptClass,
                              out);
}

// The type tree is only needed while building: the table keeps hashes and offsets, nothing that
// points into the tree or the object. The caller owns the returned table.
PropertyTable* BuildPropertyTable(Morva::Object& object, int32_t classID, ScriptingObject* instance,
                                  ScriptingClass* scriptClass) {
    TypeTree tree;
    GenerateTypeTreeForObject(object, tree, 0);
    PropertyTable* table = new PropertyTable();
    table->classID = classID;
    table->scriptClass = scriptClass;
    const char* start = reinterpret_cast<const char*>(instance);
    const int size = scriptClass != nullptr ? GetScriptingClassInstanceSize(scriptClass) : 0;
    for (const TypeTree& field : tree.m_Children)
        CollectBindingEntries(field, field.m_Name.c_str(), true, start, size, scriptClass, table->entries);
    // The search depends on ascending hashes. The stable sort keeps fields with equal hashes in
    // the order they were walked, so the first of them is the one found.
    std::stable_sort(table->entries.begin(), table->entries.end(),
                     [](const BindingTableEntry& a, const BindingTableEntry& b) { return a.hash < b.hash; });
    return table;
}

// Finds the field by hash and adds its offset to the given base. Returns a value type, or the
// referenced class ID for an object reference. On failure the property is reset and kUnboundValue
// returned.
int32_t LookupProperty(const PropertyTable& table, const GenericBinding& binding, Morva::Object* target, char* base,
                       BoundProperty& property) {
    auto entry = std::lower_bound(table.entries.begin(), table.entries.end(), binding.attribute,
                                  [](const BindingTableEntry& e, uint32_t hash) { return e.hash < hash; });
    // lower_bound returns the first entry not below the wanted hash, which may belong to another
    // field, so equality has to be tested as well.
    if (entry == table.entries.end() || entry->hash != binding.attribute) {
        property = BoundProperty();
        return kUnboundValue;
    }
    property.target = target;
    property.address = base + entry->offset;
    property.kind = entry->kind;
    property.customBinding = nullptr;
    // The field must suit the sort of curve: number curves take bool and float fields, object
    // curves take script references.
    if (!binding.isPPtrCurve && entry->kind == kBoundBoolField) return kBoolValueType;
    if (!binding.isPPtrCurve && entry->kind == kBoundFloatField) return kFloatValueType;
    if (binding.isPPtrCurve && entry->kind == kBoundScriptReference) return entry->referencedClassID;
    // The field exists but does not fit the curve, so the values filled in above are wiped and no
    // caller can use them.
    property = BoundProperty();
    return kUnboundValue;
}

// The first component of the object whose class derives from the class.
Morva::Component* FindDerivedComponent(Morva::GameObject& gameObject, int classID) {
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), classID)) return gameObject.GetComponentAtIndex(i);
    return nullptr;
}

// The first script component running the script (or any, without one).
Morva::MonoBehaviour* FindScriptBehaviour(Morva::GameObject& gameObject, int32_t scriptID) {
    MonoScript* script = nullptr;
    if (scriptID != 0) {
        script = dynamic_object_cast<MonoScript>(ResolveInstanceReference<Morva::Object>(scriptID));
        // A script ID that no longer resolves finds nothing. Falling through with a null script
        // would match the first behaviour of any kind.
        if (script == nullptr) return nullptr;
    }
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
        Morva::MonoBehaviour* behaviour = AsMonoBehaviour(gameObject.GetComponentAtIndex(i));
        if (behaviour == nullptr) continue;
        if (script == nullptr) return behaviour;
        MonoScript* own = behaviour->GetScript().Get();
        ScriptingClass* ownClass = own != nullptr ? own->GetClass() : nullptr;
        ScriptingClass* wanted = script->GetClass();
        // A behaviour matches by the same script or by a class derived from the wanted one, so a
        // curve recorded for a base script also binds to its subclasses.
        if (own == script || (ownClass != nullptr && wanted != nullptr && IsScriptingClassOrSubclass(ownClass, wanted)))
            return behaviour;
    }
    return nullptr;
}

// Created on demand by GetAnimationBindingCache and null again after DestroyAnimationBindingCache,
// so the callbacks test it first.
AnimationBindingCache* g_AnimationBindingCache = nullptr;

}  // namespace

struct AnimationBindingCache::Impl {
    std::vector<std::pair<int32_t, int32_t>> registrations;
    // Indexed by custom type. The implementations are borrowed: the destructor leaves them alone,
    // so they must outlive their use here.
    const IAnimationBinding* customBindings[kCustomBindingTypeCount] = {};
    // Indexed by concrete class ID. A slot stays null until a component of that class is first
    // bound.
    PropertyTable* classTables[kBindableClassCount] = {};
    // Owned here, with at most one table per script class.
    std::vector<PropertyTable*> scriptTables;
    // Hashed once in the constructor so that BindFloat compares two integers.
    uint32_t isActiveHash = 0;

    int32_t BindCustom(const GenericBinding& binding, Morva::GameObject& gameObject, BoundProperty& property) {
        const IAnimationBinding* implementation =
            binding.customType < kCustomBindingTypeCount ? customBindings[binding.customType] : nullptr;
        Morva::Object* target = binding.classID == kScriptBindingClassID
                                    ? static_cast<Morva::Object*>(FindScriptBehaviour(gameObject, binding.script))
                                    : FindDerivedComponent(gameObject, binding.classID);
        if (implementation == nullptr || target == nullptr) return kUnboundValue;
        // Bind works on a local copy, so a refusal leaves the caller's property as it was.
        BoundProperty prepared;
        // The custom type doubles as the kind, and the read and write functions reach the
        // implementation through it. It must differ from the built-in kinds they switch on, and be
        // at least 20 for references to work.
        prepared.kind = binding.customType;
        prepared.customBinding = implementation;
        prepared.target = target;
        int32_t result = implementation->Bind(*target, binding, prepared);
        if (result != kUnboundValue) property = prepared;
        return result;
    }

    int32_t BindScript(const GenericBinding& binding, Morva::GameObject& gameObject, BoundProperty& property) {
        Morva::MonoBehaviour* behaviour = FindScriptBehaviour(gameObject, binding.script);
        ScriptingObject* instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
        ScriptingClass* klass = behaviour != nullptr ? behaviour->GetClass() : nullptr;
        // Fields live in the managed instance, so without an instance or a class there is nothing
        // to address.
        if (instance == nullptr || klass == nullptr) {
            property = BoundProperty();
            return kUnboundValue;
        }
        PropertyTable* table = nullptr;
        // The search uses the behaviour's actual class and not the one the binding names, since a
        // subclass has a layout of its own.
        for (PropertyTable* candidate : scriptTables)
            if (candidate->scriptClass == klass) table = candidate;
        if (table == nullptr) {
            // The first instance met supplies the layout. Later behaviours of the class reuse the
            // offsets with their own instance as base.
            table = BuildPropertyTable(*behaviour, kScriptBindingClassID, instance, klass);
            scriptTables.push_back(table);
        }
        // The target is the native behaviour, while the address is counted from its managed
        // instance.
        return LookupProperty(*table, binding, behaviour, reinterpret_cast<char*>(instance), property);
    }

    int32_t BindClass(const GenericBinding& binding, Morva::GameObject& gameObject, BoundProperty& property) {
        // Returns here leave the property untouched, unlike a failed table lookup, which resets
        // it. Callers should rely on the return value alone.
        if (binding.classID >= kBindableClassCount) return kUnboundValue;
        Morva::Component* component = FindDerivedComponent(gameObject, binding.classID);
        if (component == nullptr) return kUnboundValue;
        // Tables are kept per concrete class: offsets of one derived class's fields must never be
        // used in a sibling class of another layout (a curve naming such a field would write past it).
        const int concreteClassID = component->GetClassID();
        if (concreteClassID < 0 || concreteClassID >= kBindableClassCount) return kUnboundValue;
        // A reference to the slot, so that the assignment below stores the new table in the cache.
        PropertyTable*& table = classTables[concreteClassID];
        if (table == nullptr) table = BuildPropertyTable(*component, concreteClassID, nullptr, nullptr);
        return LookupProperty(*table, binding, component, reinterpret_cast<char*>(component), property);
    }
};

AnimationBindingCache::AnimationBindingCache() : m_Impl(new Impl()) {
    m_Impl->isActiveHash = kinetra::HashName("m_IsActive");
}

// Script and class tables are freed before the Impl that lists them. The registered custom
// bindings are not deleted.
AnimationBindingCache::~AnimationBindingCache() {
    ClearScriptTables();
    for (PropertyTable*& table : m_Impl->classTables) {
        delete table;
        table = nullptr;
    }
    delete m_Impl;
}

// A type outside the range is ignored, and a second registration for the same type replaces the
// first.
void AnimationBindingCache::RegisterIAnimationBinding(int classID, int customType, const IAnimationBinding* binding) {
    if (customType < 0 || customType >= kCustomBindingTypeCount) return;
    m_Impl->registrations.emplace_back(classID, customType);
    m_Impl->customBindings[customType] = binding;
}

const IAnimationBinding* AnimationBindingCache::GetCustomBinding(int customType) const {
    return customType >= 0 && customType < kCustomBindingTypeCount ? m_Impl->customBindings[customType] : nullptr;
}

// Returns the type of value the curve drives, or kUnboundValue. The order of tests matters: a
// custom type wins over the class, so a custom binding on a script or game object never reaches
// the field tables.
int32_t AnimationBindingCache::BindFloat(const GenericBinding& binding, Morva::Transform& transform,
                                         BoundProperty& property) {
    Morva::GameObject* gameObject = transform.GetGameObjectPtr();
    if (gameObject == nullptr) return kUnboundValue;
    if (binding.customType != 0) return m_Impl->BindCustom(binding, *gameObject, property);
    if (binding.classID == kScriptBindingClassID) return m_Impl->BindScript(binding, *gameObject, property);
    // Animator curves feed controller parameters; they have no property.
    if (binding.classID == kAnimatorBindingClassID) return kFloatValueType;
    if (binding.classID != kGameObjectBindingClassID) return m_Impl->BindClass(binding, *gameObject, property);
    // The animated root cannot switch itself off.
    if (binding.attribute != m_Impl->isActiveHash || binding.path == 0) return kUnboundValue;
    // This kind is read and written through the target's methods, so it has no address.
    property.address = nullptr;
    property.kind = kBoundGameObjectActive;
    property.customBinding = nullptr;
    property.target = gameObject;
    return kBoolValueType;
}

// Native components end unbound unless a custom type handles them, because the tables of native
// classes hold only float and bool entries.
int32_t AnimationBindingCache::BindObjectReference(const GenericBinding& binding, Morva::Transform& transform,
                                                   BoundProperty& property) {
    Morva::GameObject* gameObject = transform.GetGameObjectPtr();
    if (gameObject == nullptr) return kUnboundValue;
    if (binding.customType != 0) return m_Impl->BindCustom(binding, *gameObject, property);
    if (binding.classID == kScriptBindingClassID) return m_Impl->BindScript(binding, *gameObject, property);
    return kUnboundValue;
}

// Properties already bound do not refer to the tables, so dropping these affects only later binds,
// which rebuild them. Class tables stay, since their key is a class ID and not a script class
// pointer.
void AnimationBindingCache::ClearScriptTables() {
    for (PropertyTable* table : m_Impl->scriptTables) delete table;
    m_Impl->scriptTables.clear();
}

size_t AnimationBindingCache::GetClassTableCount() const {
    size_t count = 0;
    for (PropertyTable* table : m_Impl->classTables) count += table != nullptr ? 1 : 0;
    return count;
}

size_t AnimationBindingCache::GetScriptTableCount() const { return m_Impl->scriptTables.size(); }

namespace {
void ClearAnimationBindingScriptTables() {
    if (g_AnimationBindingCache != nullptr) g_AnimationBindingCache->ClearScriptTables();
}
void CreateAnimationBindingCacheAtStart() { GetAnimationBindingCache(); }
void ReceiveAnimationBinding(int classID, int customType, const IAnimationBinding* binding) {
    // Registrations arriving while there is no cache are dropped.
    if (g_AnimationBindingCache != nullptr)
        g_AnimationBindingCache->RegisterIAnimationBinding(classID, customType, binding);
}
}  // namespace

AnimationBindingCache& GetAnimationBindingCache() {
    if (g_AnimationBindingCache == nullptr) {
        // The pointer is set before the receiver is installed, because ReceiveAnimationBinding
        // ignores everything while it is null.
        g_AnimationBindingCache = new AnimationBindingCache();
        // The custom bindings come from the classes that own them (registered at their start-up).
        SetAnimationBindingReceiver(&ReceiveAnimationBinding);
        // Script classes can be reloaded: their tables are dropped when the bindings are asked to.
        GetGlobalCallbacks()[kAnimationBindings].Register(&ClearAnimationBindingScriptTables);
    }
    return *g_AnimationBindingCache;
}

void DestroyAnimationBindingCache() {
    if (g_AnimationBindingCache == nullptr) return;
    // Both hooks are removed before the cache is deleted, so neither can run against it halfway
    // through. Clearing the pointer last lets a later GetAnimationBindingCache build a new one.
    SetAnimationBindingReceiver(nullptr);
    GetGlobalCallbacks()[kAnimationBindings].Unregister(&ClearAnimationBindingScriptTables);
    delete g_AnimationBindingCache;
    g_AnimationBindingCache = nullptr;
}

void RegisterAnimationBindingCacheLifetime() {
    static bool s_Registered = false;
    // Repeated calls are harmless: the flag keeps the callbacks from being registered twice.
    if (s_Registered) return;
    s_Registered = true;
    RegisterInitializeAndCleanupCallbacks(&CreateAnimationBindingCacheAtStart, &DestroyAnimationBindingCache, 0);
}

// --- Value access ------------------------------------------------------------------------------------

float ReadBoundFloat(const BoundProperty& property) {
    // The property must have come from a successful bind and its target must still exist, as
    // address and target are used directly.
    switch (property.kind) {
        case kBoundNone:
            return 0.0f;
        case kBoundFloatField:
            return *static_cast<const float*>(property.address);
        case kBoundBoolField:
            // Read as a byte, and anything other than 0 counts as 1.0.
            return *static_cast<const uint8_t*>(property.address) != 0 ? 1.0f : 0.0f;
        case kBoundGameObjectActive:
            return static_cast<Morva::GameObject*>(property.target)->IsActive() ? 1.0f : 0.0f;
        case kBoundScriptReference:
            return 0.0f;
        default:
            // Kinds not listed above are custom types, answered by their implementation.
            return property.customBinding != nullptr ? property.customBinding->ReadFloat(property) : 0.0f;
    }
}

// The result says whether a field in memory now holds a different value. It is not a success flag:
// the active state and custom bindings report false even after a write.
bool WriteBoundFloat(const BoundProperty& property, float value) {
    switch (property.kind) {
        case kBoundNone:
        case kBoundScriptReference:
            return false;
        case kBoundFloatField: {
            float* field = static_cast<float*>(property.address);
            // NaN never equals itself: a NaN written over NaN counts as a change, which is harmless.
            const bool changed = *field != value;
            *field = value;
            return changed;
        }
        case kBoundBoolField: {
            uint8_t* field = static_cast<uint8_t*>(property.address);
            // Stores exactly 0 or 1. A value of 0.001 gives 0 and 0.5 gives 1, and a field that
            // held 2 is rewritten to 1 and counts as changed.
            const uint8_t stored = value > kBoolThreshold || value < -kBoolThreshold ? 1 : 0;
            const bool changed = *field != stored;
            *field = stored;
            return changed;
        }
        case kBoundGameObjectActive:
            // No comparison is made here, so SetActive is called on each write.
            static_cast<Morva::GameObject*>(property.target)
                ->SetActive(value > kBoolThreshold || value < -kBoolThreshold);
            return false;
        default:
            if (property.customBinding != nullptr) property.customBinding->WriteFloat(property, value);
            return false;
    }
}

int32_t ReadBoundReference(const BoundProperty& property) {
    // The address is that of the managed field, so it is read once to get the wrapper object and
    // then mapped to an instance ID.
    if (property.kind == kBoundScriptReference)
        return GetInstanceIDFromScriptingWrapper(*static_cast<ScriptingObject* const*>(property.address));
    // Built-in kinds other than the script reference hold no object, so they give 0, as does a
    // missing custom binding.
    if (property.kind >= 20 && property.customBinding != nullptr)
        return property.customBinding->ReadReference(property);
    return 0;
}

bool WriteBoundReference(const BoundProperty& property, int32_t instanceID) {
    if (property.kind == kBoundScriptReference) {
        ScriptingObject** field = static_cast<ScriptingObject**>(property.address);
        // An ID of 0, or one whose object no longer resolves, clears the field instead of creating
        // a wrapper for something that is gone.
        ScriptingObject* wrapper = instanceID != 0 && ResolveInstanceReference<Morva::Object>(instanceID) != nullptr
                                       ? GetScriptingWrapperForInstanceID(instanceID)
                                       : nullptr;
        // Wrappers are compared by pointer, so writing the same wrapper again reports no change.
        const bool changed = *field != wrapper;
        *field = wrapper;
        return changed;
    }
    // Custom writes happen without being reported: the result is false whether or not the
    // implementation stored anything.
    if (property.kind >= 20 && property.customBinding != nullptr)
        property.customBinding->WriteReference(property, instanceID);
    return false;
}
