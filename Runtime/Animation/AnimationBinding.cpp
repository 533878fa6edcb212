/*
 * Turns keys naming an animated property (path, class, attribute, script) into rows that say where
 * and how a float is written. A hash set gives each distinct key a dense index, and binding fills
 * the row at that same index. A key is resolved from its path to a transform, then to a target
 * object, then to an address and a packed kind, by a class-specific rule or a search of the
 * serialized layout. Marks set on transforms while binding afterwards yield the topmost animated
 * ones. Whatever binding packs into kind and address, WriteFloat must unpack in the same way.
 */
#include "Runtime/Animation/AnimationBinding.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <sparsehash/dense_hash_set>

#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Serialization/ObjectCopy.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Shaders/assets/Material.h"

namespace {

// Classes whose target or address is found by a special rule. Keys of other classes go through
// FindComponentOfClass and the serialized field search.
constexpr int kBindGameObjectClassID = 1;
constexpr int kBindTransformClassID = 4;
constexpr int kBindMaterialCurveClassID = 21;
constexpr int kBindRendererClassID = 25;
constexpr int kBindMonoBehaviourClassID = 114;
constexpr int kBindSkinnedMeshRendererClassID = 137;
// Meta flag of a UInt8 field treated as a boolean.
constexpr uint32_t kBindTreatIntegerAsBoolean = 1u << 8;

// Shifts each byte in and folds the top four bits back down, so the result stays below 2^28. For
// "ab" it gives 97, then 97 * 16 + 98 = 1650. An empty string gives 0.
uint32_t ElfHashOfBytes(const char* text) {
    uint32_t h = 0;
    // Bytes are read as signed, so one above 127 is added as a negative number. Reading them as
    // unsigned would give other hashes for non-ASCII names.
    for (const signed char* p = reinterpret_cast<const signed char*>(text); *p != 0; ++p) {
        h = (h << 4) + uint32_t(int32_t(*p));
        uint32_t g = h & 0xF0000000u;
        h ^= g >> 24;
        h &= ~0xF0000000u;
    }
    return h;
}

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Lives until the module's cleanup empties it; never destroyed with the process's statics, so the
// trees stay reachable (not leaked) when a process ends without shutting the engine down.
std::map<int, TypeTree*>& ClassTypeTreeCache() {
    static std::map<int, TypeTree*>* cache = new std::map<int, TypeTree*>();
    return *cache;
}

// The first behaviour whose script is the key's script or derives from it.
Morva::Object* FindBehaviourWithScript(Morva::GameObject& gameObject, const MonoScript* script) {
    // Without a script only the identity test below can match, which then finds a behaviour whose
    // own script pointer is null.
    ScriptingClass* wanted = script != nullptr ? script->GetClass() : nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
        if (gameObject.GetComponentClassIDAtIndex(i) != kBindMonoBehaviourClassID) continue;
        Morva::MonoBehaviour* behaviour = static_cast<Morva::MonoBehaviour*>(gameObject.GetComponentAtIndex(i));
        if (behaviour == nullptr) continue;
        if (behaviour->GetScript().Get() == script) return behaviour;
        if (wanted != nullptr && IsScriptingClassOrSubclass(behaviour->GetClass(), wanted)) return behaviour;
    }
    return nullptr;
}

// The first component deriving from Renderer.
Morva::Object* FindFirstRenderer(Morva::GameObject& gameObject) {
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (::IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), kBindRendererClassID))
            return gameObject.GetComponentAtIndex(i);
    return nullptr;
}

// Accepts "property", "property.component" and either one behind an "[index]." prefix. Nothing is
// written through the address here: it carries the material index, and WriteFloat decodes the rest
// from kind. For "[2]._Color.g" the index is 2, the name "_Color" and the component 1.
bool BindMaterialAttribute(const char* attribute, uintptr_t& address, uint32_t& kind) {
    const char* property = attribute;
    long materialIndex = 0;
    if (*attribute == '[') {
        // Parsing stops at the closing bracket, and text without digits gives 0. The index is not
        // compared with the renderer's material count until WriteFloat.
        materialIndex = std::strtol(attribute + 1, nullptr, 10);
        const char* dot = std::strchr(attribute, '.');
        if (dot == nullptr) return false;
        property = dot + 1;
    }
    const char* componentDot = std::strchr(property, '.');
    uint32_t component = 0;
    uint32_t bindKind = kBindMaterialFloat;
    std::string name(property, componentDot != nullptr ? size_t(componentDot - property) : std::strlen(property));
    if (componentDot != nullptr) {
        const char* selector = componentDot + 1;
        // The last character of the whole attribute separates x from y for scale and offset, where
        // the selector is a word followed by its own component.
        char last = attribute[std::strlen(attribute) - 1];
        bindKind = kBindMaterialVectorComponent;
        switch (*selector) {
            case 'r':
                // A selector starting with r must be that single letter, so "_Color.rgb" does not
                // bind.
                if (selector[1] != 0) {
                    address = 0;
                    kind = 0;
                    return false;
                }
                component = 0;
                break;
            case 'g':
                component = 1;
                break;
            case 'b':
                component = 2;
                break;
            case 'a':
                component = 3;
                break;
            case 'x':
                component = 0;
                break;
            case 'y':
                component = 1;
                break;
            case 'z':
                component = 2;
                break;
            case 'w':
                component = 3;
                break;
            // Scale and offset share one four-value numbering: scale x is 0, scale y 1, offset x 2
            // and offset y 3. An attribute ending in ".offset.y" therefore gets component 3.
            case 's':
                bindKind = kBindMaterialScaleOffsetComponent;
                component = last == 'x' ? 0 : 1;
                break;
            case 'o':
                bindKind = kBindMaterialScaleOffsetComponent;
                component = last == 'x' ? 2 : 3;
                break;
            default:
                address = 0;
                kind = 0;
                return false;
        }
    }
    FastPropertyName propertyName(name.c_str());
    // The ID is cut to 24 bits because it sits between the kind in bits 0 to 3 and the component
    // from bit 28 up. A wider ID would spill into the component.
    uint32_t propertyID = uint32_t(propertyName.index) & 0xFFFFFFu;
    kind = (component << 28) | (propertyID << 4) | bindKind;
    address = uintptr_t(materialIndex);
    return true;
}

// Step 5 of a binding: the field of that name in the target's serialized layout.
bool BindSerializedField(int classID, Morva::Object& target, const char* attribute, uintptr_t& address,
                         uint32_t& kind) {
    // Backs the tree pointer for behaviours only. It must outlive the use of node below, which
    // points into it.
    TypeTree ownTree;
    const TypeTree* tree = nullptr;
    const char* instanceStart = nullptr;
    int instanceSize = 0;
    if (classID == kBindMonoBehaviourClassID) {
        Morva::MonoBehaviour* behaviour = dynamic_object_cast<Morva::MonoBehaviour>(&target);
        // A behaviour without a managed instance has no script fields to point at, so the key
        // stays unbound.
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr) return false;
        instanceStart = reinterpret_cast<const char*>(behaviour->GetInstance());
        instanceSize = GetScriptingClassInstanceSize(behaviour->GetClass());
        // The tree is built anew for each behaviour because its direct pointers lead into this one
        // instance and would be wrong for another.
        GenerateTypeTreeForObject(target, ownTree, 0);
        tree = &ownTree;
    } else {
        tree = GetCachedClassTypeTree(classID, target);
    }
    if (tree == nullptr) return false;
    const TypeTree* node = FindTypeTreeNodeByPath(*tree, attribute);
    if (node == nullptr) return false;
    uintptr_t fieldAddress = 0;
    // An offset other than -1 counts from the start of the native object, so a cached tree works
    // for any object with the same layout.
    if (node->m_ByteOffset != -1) {
        fieldAddress = reinterpret_cast<uintptr_t>(&target) + uintptr_t(node->m_ByteOffset);
    } else {
        // A cached tree may have been generated from another object, so a direct pointer in it
        // says nothing about this target.
        if (classID != kBindMonoBehaviourClassID) return false;
        const char* direct = static_cast<const char*>(node->m_DirectPtr);
        // Only addresses inside the instance's own block are accepted. With an instance size of
        // 64, distances 0 to 63 pass, while data the instance merely refers to elsewhere is
        // refused.
        if (direct == nullptr || direct < instanceStart || direct - instanceStart >= instanceSize) return false;
        fieldAddress = reinterpret_cast<uintptr_t>(direct);
    }
    // The type name decides how the address will be written. Types outside this list are refused,
    // so an integer field binds only when it is a UInt8 flagged as boolean.
    const TypeTreeString& type = node->m_Type;
    uint32_t bindKind;
    if (type == "float")
        bindKind = kBindFloatField;
    else if (type == "bool")
        bindKind = kBindBoolField;
    else if (type == "UInt8" && (node->m_MetaFlag & kBindTreatIntegerAsBoolean) != 0)
        bindKind = kBindBoolField;
    else if (type == "PPtr<Material>")
        bindKind = kBindMaterialReference;
    else if (type == "PPtr<Sprite>")
        bindKind = kBindSpriteReference;
    else
        return false;
    address = fieldAddress;
    kind = bindKind;
    return true;
}

// Bit 14 is scratch state for one BindAllCurves run. A mark left from an earlier run would make
// CollectTopAnimatedTransforms report a transform that no current curve moves.
void ClearAnimatedMarks(Morva::Transform& transform) {
    transform.SetFreeFlagBit14(false);
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Morva::Transform* child = transform.GetChild(i)) ClearAnimatedMarks(*child);
}

// Parents are tested before children and the walk stops at a marked one. If both a hip and the leg
// below it are marked, only the hip is listed, since its subtree covers the leg.
void CollectTopAnimatedTransforms(Morva::Transform& transform, std::vector<Morva::Transform*>& out) {
    if (transform.GetFreeFlagBit14()) {
        out.push_back(&transform);
        return;
    }
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Morva::Transform* child = transform.GetChild(i)) CollectTopAnimatedTransforms(*child, out);
}

}  // namespace

// Class and script take no part in the hash, so keys differing only in those collide and are told
// apart by operator==. Equal path and attribute hashes cancel out and leave 4.
void CurveKey::ComputeHash() {
    uint32_t h = ElfHashOfBytes(path) ^ 4u ^ ElfHashOfBytes(attribute);
    // Results 0 and 1 are moved up to 2, or the key would carry the hash of a reserved one.
    // ElfHashOfBytes stays below 2^28, so the cast cannot turn negative.
    hash = int32_t(h) < 2 ? 2 : int32_t(h);
}

// The stored hashes are compared first, which settles most mismatches cheaply. Both keys must
// already have theirs computed, since equal names with one hash still 0 compare as different.
bool CurveKey::operator==(const CurveKey& other) const {
    return hash == other.hash && classID == other.classID && script == other.script &&
           std::strcmp(path, other.path) == 0 && std::strcmp(attribute, other.attribute) == 0;
}

// The set hashes by the key's stored hash.
struct CurveKeyStoredHash {
    // Going through uint32_t keeps a negative stored hash from being sign-extended to 64 bits.
    size_t operator()(const CurveKey& key) const { return size_t(uint32_t(key.hash)); }
};

struct CurveKeySet::Impl {
    // The keys hold pointers to their strings, not copies, so the strings must outlive the set.
    google::dense_hash_set<CurveKey, CurveKeyStoredHash> keys;
    Impl() : keys(1024) {
        CurveKey empty;
        // dense_hash_set needs its empty key before the first lookup or insertion, and no real key
        // may equal it. The reserved hash values ensure that even for an empty path and attribute.
        empty.hash = 0;
        keys.set_empty_key(empty);
        CurveKey deleted;
        deleted.hash = 1;
        keys.set_deleted_key(deleted);
    }
};

CurveKeySet::CurveKeySet() : m_Impl(new Impl) {}
// Defined here because unique_ptr needs the complete Impl type to delete it, and the header only
// declares it.
CurveKeySet::~CurveKeySet() = default;

int CurveKeySet::Insert(CurveKey key) {
    // A hash that is already set is used as it stands, so whoever changes a key's path or
    // attribute must reset it to 0.
    if (key.hash == 0) key.ComputeHash();
    auto found = m_Impl->keys.find(key);
    if (found != m_Impl->keys.end()) return found->index;
    // Nothing is ever erased, so indices run without gaps from 0 to size minus 1. GetKeysByIndex
    // and the rows of BindAllCurves rely on that.
    key.index = int(m_Impl->keys.size());
    m_Impl->keys.insert(key);
    return key.index;
}

int CurveKeySet::Find(CurveKey key) const {
    if (key.hash == 0) key.ComputeHash();
    auto found = m_Impl->keys.find(key);
    return found != m_Impl->keys.end() ? found->index : -1;
}

size_t CurveKeySet::Size() const { return m_Impl->keys.size(); }

std::vector<CurveKey> CurveKeySet::GetKeysByIndex() const {
    std::vector<CurveKey> out(m_Impl->keys.size());
    // The set iterates in bucket order, so each key is placed by its own index instead of being
    // appended.
    for (const CurveKey& key : m_Impl->keys) out[size_t(key.index)] = key;
    return out;
}

// The first target of a class supplies the layout for all later ones. Offsets in the tree can be
// reused, but its direct pointers belong to that first object. The cache keeps ownership of the
// result.
const TypeTree* GetCachedClassTypeTree(int classID, Morva::Object& target) {
    std::map<int, TypeTree*>& cache = ClassTypeTreeCache();
    auto found = cache.find(classID);
    if (found != cache.end()) return found->second;
    TypeTree* tree = new TypeTree();
    GenerateTypeTreeForObject(target, *tree, 0);
    cache[classID] = tree;
    return tree;
}

// Pointers handed out by GetCachedClassTypeTree dangle after this. The map itself stays, so later
// bindings simply generate the trees again.
void ClearClassTypeTreeCache() {
    for (auto& entry : ClassTypeTreeCache()) delete entry.second;
    ClassTypeTreeCache().clear();
}

bool LegacyCurveBinder::BindCurve(int classID, Morva::Object& target, const char* attribute, const MonoScript*,
                                  uintptr_t& address, uint32_t& kind) {
    // Cleared first so that a failed bind leaves no value from an earlier one.
    address = 0;
    kind = 0;
    if (classID == kBindSkinnedMeshRendererClassID && StartsWith(attribute, "blendShape.")) {
        // The channel of the renderer's current mesh by its exact name; a channel the mesh lacks falls
        // through to the field search below.
        auto* renderer = dynamic_object_cast<Morva::SkinnedMeshRenderer>(&target);
        Morva::Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
        // The offset 11 skips the length of "blendShape.", leaving the bare channel name.
        int channel = mesh != nullptr ? mesh->GetBlendShapeData().FindChannelIndex(attribute + 11) : -1;
        if (channel >= 0) {
            // The channel goes above the four kind bits. Channel 3 gives 3 * 16 + 7 = 55, and
            // WriteFloat gets 3 back from 55 >> 4.
            kind = uint32_t(channel) * 16u + kBindBlendShapeWeight;
            address = reinterpret_cast<uintptr_t>(renderer);
            return true;
        }
    } else if (classID == kBindGameObjectClassID && std::strcmp(attribute, "m_IsActive") == 0) {
        kind = kBindGameObjectActive;
        address = reinterpret_cast<uintptr_t>(&target);
        return true;
    } else if (classID == kBindTransformClassID) {
        Morva::Transform& transform = static_cast<Morva::Transform&>(target);
        // The binder writes the transform's own storage (then notifies), as the raw stores do.
        if (std::strcmp(attribute, "m_LocalPosition") == 0) {
            kind = kBindTransformPosition;
            address = reinterpret_cast<uintptr_t>(&transform.GetLocalPosition());
            return true;
        }
        // Whole names are compared here and in the neighbouring tests, so an attribute such as
        // "m_LocalScale.x" goes on to the field search instead.
        if (std::strcmp(attribute, "m_LocalScale") == 0) {
            kind = kBindTransformScale;
            address = reinterpret_cast<uintptr_t>(&transform.GetLocalScale());
            return true;
        }
        if (std::strcmp(attribute, "m_LocalRotation") == 0) {
            kind = kBindTransformRotation;
            address = reinterpret_cast<uintptr_t>(&transform.GetLocalRotation());
            return true;
        }
    } else if (classID == kBindMaterialCurveClassID) {
        return BindMaterialAttribute(attribute, address, kind);
    }
    // Also reached by the special classes when none of their own names matched.
    return BindSerializedField(classID, target, attribute, address, kind);
}

void LegacyCurveBinder::BindAllCurves(const CurveKeySet& keys, Morva::Transform& root,
                                      std::vector<LegacyBoundProperty>& bound,
                                      std::vector<Morva::Transform*>& animatedTransforms, int& channelMask) {
    std::vector<CurveKey> byIndex = keys.GetKeysByIndex();
    // All rows start out unbound, so each continue below can leave its row as it is and the
    // indices still line up with the key set.
    bound.assign(byIndex.size(), LegacyBoundProperty());
    animatedTransforms.clear();
    channelMask = 0;
    // Must come before the loop, which sets the marks again for transforms that really bind.
    ClearAnimatedMarks(root);
    for (const CurveKey& key : byIndex) {
        LegacyBoundProperty& row = bound[size_t(key.index)];
        // An empty path means the root itself.
        Morva::Transform* transform = key.path[0] == 0 ? &root : root.FindRelativeTransformWithPath(key.path);
        if (transform == nullptr) continue;
        Morva::GameObject* gameObject = transform->GetGameObjectPtr();
        if (gameObject == nullptr) continue;
        Morva::Object* target = nullptr;
        if (key.classID == kBindGameObjectClassID)
            target = gameObject;
        else if (key.classID == kBindMaterialCurveClassID)
            target = FindFirstRenderer(*gameObject);
        else if (key.classID == kBindMonoBehaviourClassID)
            target = FindBehaviourWithScript(*gameObject, key.script);
        else
            target = gameObject->FindComponentOfClass(key.classID);
        if (target == nullptr) continue;
        uintptr_t address = 0;
        uint32_t kind = 0;
        // The row is filled and the transform marked only after a successful bind, so a failed key
        // has no effect on the marks or the mask.
        if (!BindCurve(key.classID, *target, key.attribute, key.script, address, kind)) continue;
        if (key.classID == kBindTransformClassID) {
            static_cast<Morva::Transform*>(target)->SetFreeFlagBit14(true);
            // Prefixes are tested so that single components such as "m_LocalRotation.x" count for
            // the whole channel. Position and scale together give 1 | 8 = 9.
            if (StartsWith(key.attribute, "m_LocalRotation")) channelMask |= kAnimatedRotation;
            if (StartsWith(key.attribute, "m_LocalPosition")) channelMask |= kAnimatedPosition;
            if (StartsWith(key.attribute, "m_LocalScale")) channelMask |= kAnimatedScale;
        }
        // The row keeps raw pointers to the target or its storage, so it can be written only while
        // that object lives.
        row.targetInstanceID = target->GetInstanceID();
        row.address = address;
        row.kind = kind;
        row.target = target;
    }
    CollectTopAnimatedTransforms(root, animatedTransforms);
}

bool LegacyCurveBinder::WriteFloat(const LegacyBoundProperty& property, float value) {
    // Anything within 0.001 of zero is off, the limits included: 0.001 is off, 0.5 and -1 are on.
    // NaN fails both comparisons and is off too.
    bool on = value > 0.001f || value < -0.001f;
    switch (property.GetKind()) {
        case kBindFloatField:
            *reinterpret_cast<float*>(property.address) = value;
            return true;
        case kBindBoolField:
            *reinterpret_cast<uint8_t*>(property.address) = on ? 1 : 0;
            return true;
        case kBindGameObjectActive:
            static_cast<Morva::GameObject*>(property.target)->SetActive(on);
            return true;
        case kBindBlendShapeWeight: {
            auto* renderer = dynamic_object_cast<Morva::SkinnedMeshRenderer>(property.target);
            if (renderer == nullptr) return false;
            // The blend shape row uses all bits above the kind for its channel, unlike the
            // material rows, which split them into property and component.
            renderer->SetBlendShapeWeight(int(property.kind >> 4), value);
            return true;
        }
        case kBindMaterialFloat:
        case kBindMaterialVectorComponent:
        case kBindMaterialScaleOffsetComponent: {
            Morva::Renderer* renderer = dynamic_object_cast<Morva::Renderer>(property.target);
            // Read back as signed, so a negative index from the attribute text is caught by the
            // range check.
            const intptr_t index = intptr_t(property.address);
            // Binding never checked the index, and the number of materials can change afterwards,
            // so it is tested on each write.
            if (renderer == nullptr || index < 0 || index >= renderer->GetMaterialCount()) return false;
            // Animating a material property gives the renderer its own copy of the material.
            Morva::Material* material = renderer->GetInstantiatedMaterial(int(index));
            if (material == nullptr) return false;
            const int propertyID = int((property.kind >> 4) & 0xFFFFFFu);
            const int component = int(property.kind >> 28);
            if (property.GetKind() == kBindMaterialFloat)
                material->SetFloat(propertyID, value);
            else if (property.GetKind() == kBindMaterialVectorComponent)
                material->SetColorComponent(propertyID, component, value);
            else
                material->SetTextureScaleOffsetComponent(propertyID, component, value);
            return true;
        }
        // Transform rows and the material and sprite references end here, because a single float
        // cannot express them.
        default:
            return false;
    }
}
