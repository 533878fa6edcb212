/*
 * Connects animation clips to the objects they animate. CreateAnimationSetBindings merges the
 * bindings of a controller's clips into one numbered list of values, and
 * CreateAnimatorControllerBinding resolves that list to the transforms and properties under one
 * root, with a default for each value it can read. The write functions then copy a ValueArray out
 * by the same numbers; transform writes are deferred and need the matching announce call
 * afterwards. A second group ties avatar skeleton nodes to transforms and writes poses to them.
 * Bound objects are held as raw pointers, so destroy callbacks empty their entries, and the
 * destroy functions take those callbacks off before freeing memory.
 */
#include "Runtime/Animation/AnimatorPropertyBindings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string_view>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Animator/kinetra/AnimationSet.h"
#include "Runtime/Animator/kinetra/AvatarConstant.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Animator/kinetra/ClipSampling.h"
#include "Runtime/Animator/kinetra/ValueArrayOps.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"

using kinetra::ValueArray;

namespace {

constexpr int kTransformClassID = 4;
constexpr int kAnimatorClassID = 95;
// A binding of the animator class with this custom type is an internal curve: NumberValue gives it
// no index, so it has no place in the value arrays.
constexpr uint8_t kAnimatorInternalCurve = 8;
// The awake mode of an object whose properties an animation wrote.
constexpr int kDidLoadFromAnimation = 16;

// The binding order of the set: transforms first (by attribute, then path), then the rest.
struct BindingOrder {
    // This order also decides which bindings the map treats as the same. For transforms only
    // attribute and path count, so two clips that move the same path share one entry, and
    // positions (1) come before rotations (2) and scales (3).
    bool operator()(const GenericBinding& a, const GenericBinding& b) const {
        const bool ta = a.classID == kTransformClassID, tb = b.classID == kTransformClassID;
        if (ta != tb) return ta;
        if (ta) {
            if (a.attribute != b.attribute) return a.attribute < b.attribute;
            return a.path < b.path;
        }
        if (a.classID != b.classID) return a.classID < b.classID;
        if (a.isPPtrCurve != b.isPPtrCurve) return a.isPPtrCurve < b.isPPtrCurve;
        if (a.customType != b.customType) return a.customType < b.customType;
        if (a.path != b.path) return a.path < b.path;
        if (a.script != b.script) return a.script < b.script;
        return a.attribute < b.attribute;
    }
};

// A clip's curves follow each other binding by binding with no stored offsets, so each walk adds
// this count to reach the next binding's first curve. A position, a rotation and a float in that
// order take curves 0 to 2, 3 to 6 and 7.
uint32_t CurvesOfBinding(const GenericBinding& binding) {
    if (binding.classID != kTransformClassID) return 1;
    return binding.attribute == 2 ? 4 : 3;
}

// How a binding is animated across the set's clips. A transform binding whose curves are among a
// clip's constant curves, with the same values in every clip that has it, needs no per-frame sampling.
enum class SetBindingState : uint8_t { Unseen, Varying, Constant };

// One entry of the merged list. The state is settled first, over all clips; type, index and size
// are filled in afterwards by NumberValue. The constants have meaning only while the state is
// Constant, and only the first three or four of them, by the binding's curve count.
struct NumberedValue {
    uint32_t type = 0;
    int32_t index = -1;  // within its type; -1 for internal curves
    uint32_t size = 0;
    SetBindingState state = SetBindingState::Unseen;
    float constants[4] = {};
};

// Takes the next free index within the value's type, so each type counts from 0 and counts ends up
// holding the number of values per type. counts must start at zero, and the calls must come in the
// final order: two varying positions and one constant one get indices 0, 1 and 2.
void NumberValue(const GenericBinding& binding, NumberedValue& value, uint32_t counts[11]) {
    auto assign = [&](uint32_t type, uint32_t size) {
        value.type = type;
        value.index = int32_t(counts[type]++);
        value.size = size;
    };
    if (binding.classID == kTransformClassID && binding.attribute == 3)
        assign(kinetra::kScaleType, 3);
    else if (binding.classID == kTransformClassID && binding.attribute == 2)
        assign(kinetra::kQuaternionType, 4);
    else if (binding.classID == kTransformClassID && binding.attribute == 1)
        assign(kinetra::kPositionType, 3);
    else if (binding.isPPtrCurve)
        assign(kinetra::kIntType, 1);
    else if (binding.classID == kAnimatorClassID && binding.customType == kAnimatorInternalCurve) {
        // Later loops recognise an internal curve by its negative index and pass over it. Its
        // curve still occupies a place in the clip and is still counted when the curves are
        // walked.
        value.type = kinetra::kLastType;
        value.index = -1;
        value.size = 1;
    } else
        assign(kinetra::kFloatType, 1);
}

bool IsTransformValueType(uint32_t type) {
    return type == kinetra::kPositionType || type == kinetra::kQuaternionType || type == kinetra::kScaleType;
}

// Marks each of the clip's bindings Varying or Constant (walking its curves streamed, dense, constant).
void ClassifyClipBindings(Morva::AnimationClip& clip, const kinetra::ClipMuscleConstant& muscle,
                          std::map<GenericBinding, NumberedValue, BindingOrder>& values) {
    const kinetra::Clip* curves = muscle.m_Clip.Get();
    // Curve numbers below this lie in the streamed and dense parts, and the constant part follows.
    // With 10 streamed and 5 dense curves, curve 17 is entry 2 of the constant data.
    const uint32_t sampled =
        curves != nullptr ? curves->m_StreamedClip.curveCount + curves->m_DenseClip.m_CurveCount : 0;
    uint32_t curve = 0;
    for (const GenericBinding& binding : clip.GetBindingConstant().genericBindings) {
        // The first clip that brings a binding creates its entry here, in the Unseen state.
        NumberedValue& value = values[binding];
        const uint32_t n = CurvesOfBinding(binding);
        float held[4] = {};
        // Only transform bindings can become Constant; floats and references are Varying even when
        // their curves are constant. A curve that runs past the end of the constant data also
        // makes the binding Varying, so held is never used half filled.
        bool constant = binding.classID == kTransformClassID && curve >= sampled && curves != nullptr;
        for (uint32_t k = 0; constant && k < n; ++k) {
            const uint32_t at = curve - sampled + k;
            constant = at < curves->m_ConstantClip.dataSize && !curves->m_ConstantClip.data.IsNull();
            if (constant) held[k] = curves->m_ConstantClip.data[at];
        }
        // The state moves only from Unseen to Constant to Varying. Once a clip samples the binding
        // or holds other values, no later clip can make it Constant again. The comparison is
        // bitwise, so 0.0 and -0.0 count as different; that only means the value is sampled after
        // all.
        if (!constant)
            value.state = SetBindingState::Varying;
        else if (value.state == SetBindingState::Unseen) {
            value.state = SetBindingState::Constant;
            std::copy(held, held + 4, value.constants);
        } else if (value.state == SetBindingState::Constant &&
                   std::memcmp(held, value.constants, n * sizeof(float)) != 0)
            value.state = SetBindingState::Varying;
        curve += n;
    }
}

// Returns the address of the entry's map pointer, so a caller can store a new map through it as
// well as read the present one. A type without a map, such as that of internal curves, gives null,
// which callers must check unless they pass one of the five listed types.
int16_t** MapOfType(kinetra::AnimationSetClip& entry, uint32_t type) {
    switch (type) {
        case kinetra::kPositionType:
            return &entry.m_PositionIndex;
        case kinetra::kQuaternionType:
            return &entry.m_QuaternionIndex;
        case kinetra::kScaleType:
            return &entry.m_ScaleIndex;
        case kinetra::kFloatType:
            return &entry.m_FloatIndex;
        case kinetra::kIntType:
            return &entry.m_IntIndex;
        default:
            return nullptr;
    }
}

// Appends the transform and then its descendants, each parent before its children. The path hash
// is built step by step by extending the parent's register with the child's name, so no path
// strings are put together. Called with the empty register and ID 0, it lists the root itself
// under path 0.
void CollectHierarchy(Morva::Transform& transform, uint32_t pathRegister, uint32_t pathID,
                      std::vector<std::pair<uint32_t, Morva::Transform*>>& out) {
    out.emplace_back(pathID, &transform);
    for (int i = 0; i < transform.GetChildCount(); ++i) {
        Morva::Transform* child = transform.GetChild(i);
        if (child == nullptr) continue;
        Morva::GameObject* owner = child->GetGameObjectPtr();
        // A child without a game object still takes part, under an empty name, so its own children
        // are reached.
        std::string_view name = owner != nullptr ? std::string_view(owner->GetName()) : std::string_view();
        uint32_t childRegister = kinetra::ExtendPathRegister(pathRegister, name);
        CollectHierarchy(*child, childRegister, kinetra::PathIDFromRegister(childRegister), out);
    }
}

// Empties every entry that points at the sender instead of stopping at the first, since one
// transform can hold a position, a rotation and a scale entry. Entries are cleared in place and
// not removed: a property's position in its array is its value index, and the writers skip empty
// entries.
void BoundTransformDestroyed(void* userData, Morva::Object* sender, int32_t eventKind) {
    if (eventKind != kObjectWillBeDestroyedEvent) return;
    AnimatorControllerBinding* binding = static_cast<AnimatorControllerBinding*>(userData);
    // Senders are transforms and property targets alike: compared as objects, never cast down.
    for (uint32_t i = 0; i < binding->m_TransformCount; ++i)
        if (binding->m_Transforms[i].transform != nullptr &&
            static_cast<Morva::Object*>(binding->m_Transforms[i].transform) == sender)
            binding->m_Transforms[i].transform = nullptr;
    if (binding->m_Root != nullptr && static_cast<Morva::Object*>(binding->m_Root) == sender) binding->m_Root = nullptr;
    for (uint32_t i = 0; i < binding->m_FloatPropertyCount; ++i)
        if (binding->m_FloatProperties[i].target == sender) binding->m_FloatProperties[i] = BoundProperty();
    for (uint32_t i = 0; i < binding->m_ReferencePropertyCount; ++i)
        if (binding->m_ReferenceProperties[i].target == sender) binding->m_ReferenceProperties[i] = BoundProperty();
}

// The first transform of the hierarchy (depth first) with the path hash.
Morva::Transform* FindPathInHierarchy(const std::vector<std::pair<uint32_t, Morva::Transform*>>& hierarchy,
                                      uint32_t path) {
    // Siblings with the same name share a path hash; the first one found is animated and the
    // others are left alone.
    for (const auto& [id, transform] : hierarchy)
        if (id == path) return transform;
    return nullptr;
}

// The position of the name ID among the avatar's skeleton node names; -1 when absent.
int32_t AvatarNodeOfNameID(const kinetra::AvatarConstant& avatar, uint32_t nameID) {
    const uint32_t* names = avatar.m_SkeletonNameIDArray.Get();
    for (uint32_t i = 0; names != nullptr && i < avatar.m_SkeletonNameIDCount; ++i)
        if (names[i] == nameID) return int32_t(i);
    return -1;
}

// Without a transform hierarchy a transform stands for the skeleton node whose name ID is its path.
Morva::Transform* FindNodeInHierarchy(const std::vector<std::pair<uint32_t, Morva::Transform*>>& hierarchy,
                                      const kinetra::AvatarConstant& avatar, int32_t node) {
    // Needed because AvatarNodeOfNameID also answers -1 for an unknown name: without this test,
    // node -1 would match the first transform that is not in the skeleton at all.
    if (node < 0) return nullptr;
    for (const auto& [id, transform] : hierarchy)
        if (AvatarNodeOfNameID(avatar, id) == node) return transform;
    return nullptr;
}

// Registers the destroy callback once per distinct object.
void WatchBoundObject(Morva::Object* object, AnimatorControllerBinding* binding) {
    // One registration is enough for an object with several entries, because the callback scans
    // all of them.
    if (object != nullptr && !object->HasEventCallback(&BoundTransformDestroyed, binding))
        object->AddEventCallback(&BoundTransformDestroyed, binding);
}

}  // namespace

// Works in passes: classify each binding over all clips, order and number the values, describe
// them in one constant, then give each clip a map from value index to curve number. Layer masks
// and parameter links come last, as they need the finished numbering. Returns null without a
// controller or when an allocation fails; otherwise the caller frees the result with
// DestroyAnimationSetBindings.
kinetra::AnimationSet* CreateAnimationSetBindings(const kinetra::ControllerConstant* controller,
                                                  const AnimationClipReferences& clips,
                                                  kinetra::memory::Allocator& allocator) {
    if (controller == nullptr) return nullptr;
    kinetra::AnimationSet* set = kinetra::CreateAnimationSet(controller, uint32_t(clips.size()), allocator);
    if (set == nullptr) return nullptr;
    set->m_IntegerRemapStride = 4;

    // The union of every playable clip's bindings.
    std::map<GenericBinding, NumberedValue, BindingOrder> values;
    // Keeps one place per clip reference. A clip that cannot be resolved or has no muscle data
    // stays null here and its entry is left unfilled, so the later clips keep their index.
    std::vector<Morva::AnimationClip*> resolved(clips.size(), nullptr);
    for (size_t c = 0; c < clips.size(); ++c) {
        Morva::AnimationClip* clip = ResolveInstanceReference<Morva::AnimationClip>(clips[c].instanceID);
        if (clip == nullptr || clip->GetMuscleClip() == nullptr) continue;
        resolved[c] = clip;
        ClassifyClipBindings(*clip, *clip->GetMuscleClip(), values);
    }
    // Varying values first, then the constant ones, each in binding order: an animator whose
    // transforms already hold the constants drops them from the end of its values.
    std::vector<std::pair<const GenericBinding*, NumberedValue*>> ordered;
    // The pairs point into the map, whose nodes stay where they are, so numbers written through
    // them below are seen by the later loops that read values directly.
    ordered.reserve(values.size());
    for (auto& [binding, value] : values)
        if (value.state == SetBindingState::Varying) ordered.emplace_back(&binding, &value);
    for (auto& [binding, value] : values)
        if (value.state == SetBindingState::Constant) ordered.emplace_back(&binding, &value);
    uint32_t counts[11] = {};
    uint32_t animatedTransforms = 0, constantFloats = 0;
    for (auto& [binding, value] : ordered) {
        // Numbering in this order gives the constant values of a type the highest indices of that
        // type, so cutting them off the end leaves the indices of the remaining values unchanged.
        NumberValue(*binding, *value, counts);
        if (IsTransformValueType(value->type) && value->state == SetBindingState::Varying) ++animatedTransforms;
        if (IsTransformValueType(value->type) && value->state == SetBindingState::Constant)
            constantFloats += value->size;
    }

    // From here on each allocation updates ok and the following steps run only while it holds, so
    // any failure falls through to the single cleanup at the end.
    bool ok = true;
    const uint32_t floats = counts[kinetra::kFloatType], references = counts[kinetra::kIntType];
    const uint32_t positions = counts[kinetra::kPositionType], rotations = counts[kinetra::kQuaternionType];
    const uint32_t scales = counts[kinetra::kScaleType];
    // Internal curves are not part of the total, as they were never counted into a type.
    const uint32_t total = floats + references + positions + rotations + scales;
    kinetra::ValueArrayConstant* constant = kinetra::CreateValueArrayConstant(kinetra::kFloatType, total, allocator);
    ok = constant != nullptr;
    if (ok) {
        set->m_DynamicFullValuesConstant = constant;
        // Floats, then references, then transforms in their value order (varying before constant).
        uint32_t nextTransform = floats + references;
        for (const auto& [binding, value] : ordered) {
            if (value->index < 0) continue;
            // With 5 floats and 2 references, the floats fill slots 0 to 4, the references 5 and
            // 6, and the transforms start at 7. The slot is the place in the whole array, while
            // m_Index below is the place within the type.
            const uint32_t slot = value->type == kinetra::kFloatType ? uint32_t(value->index)
                                  : value->type == kinetra::kIntType ? floats + uint32_t(value->index)
                                                                     : nextTransform++;
            kinetra::ValueConstant& entry = constant->m_ValueArray[slot];
            // A transform value is identified by its path hash, which the controller binding later
            // looks up in the hierarchy; other values are identified by their attribute hash,
            // which the gravity weight search below relies on.
            entry.m_ID = binding->classID == kTransformClassID ? binding->path : binding->attribute;
            entry.m_Type = value->type;
            entry.m_Index = uint32_t(value->index);
            entry.m_TypeID = binding->classID;
        }
    }
    const uint32_t transformBindings = positions + rotations + scales;
    if (ok && transformBindings != 0) {
        // Two numbers per binding, path then attribute: binding 3 is found at elements 6 and 7.
        set->m_TransformBindings = allocator.ConstructArray<uint32_t>(transformBindings * 2);
        ok = set->m_TransformBindings != nullptr;
        // The count is set only once the array exists, so a set that failed halfway never has a
        // count without its array.
        if (ok) set->m_TransformBindingCount = transformBindings;
    }
    if (ok && constantFloats != 0) {
        set->m_ConstantValues = allocator.ConstructArray<float>(constantFloats);
        ok = set->m_ConstantValues != nullptr;
        if (ok) set->m_ConstantValueCount = constantFloats;
    }
    if (ok) {
        set->m_AnimatedTransformCount = animatedTransforms;
        uint32_t t = 0, k = 0;
        // Bindings and constants are filled in the same walk, so the constants lie packed in
        // binding order, three or four floats each. CountTransformBindingsToKeep depends on this,
        // as it steps through both arrays side by side without stored offsets.
        for (const auto& [binding, value] : ordered) {
            if (!IsTransformValueType(value->type)) continue;
            set->m_TransformBindings[2 * t] = binding->path;
            set->m_TransformBindings[2 * t + 1] = binding->attribute;
            ++t;
            if (value->state != SetBindingState::Constant) continue;
            for (uint32_t i = 0; i < value->size; ++i) set->m_ConstantValues[k++] = value->constants[i];
        }
    }
    if (ok && floats != 0) {
        set->m_FloatBindings = allocator.ConstructArray<GenericBinding>(floats);
        ok = set->m_FloatBindings != nullptr;
        if (ok) set->m_FloatBindingCount = floats;
    }
    if (ok && references != 0) {
        set->m_ReferenceBindings = allocator.ConstructArray<GenericBinding>(references);
        ok = set->m_ReferenceBindings != nullptr;
        if (ok) set->m_ReferenceBindingCount = references;
    }
    // The order of this walk does not matter, since each binding is placed by its index. That
    // makes position i in these arrays the same as float or integer value i, which the property
    // bindings count on.
    for (const auto& [binding, value] : values) {
        if (!ok || value.index < 0) continue;
        if (value.type == kinetra::kFloatType) set->m_FloatBindings[value.index] = binding;
        if (value.type == kinetra::kIntType) set->m_ReferenceBindings[value.index] = binding;
    }
    for (size_t c = 0; ok && c < clips.size(); ++c) {
        kinetra::AnimationSetClip& entry = set->m_ClipConstant[c];
        Morva::AnimationClip* clip = resolved[c];
        if (clip == nullptr) continue;
        const kinetra::ClipMuscleConstant* muscle = clip->GetMuscleClip();
        // Only the pointer is stored, so the clip's muscle data has to live as long as the set
        // uses it.
        entry.m_Clip = muscle;
        entry.m_ClipIndex = int32_t(c);
        const uint32_t sizes[5] = {positions, rotations, scales, floats, references};
        const uint32_t types[5] = {kinetra::kPositionType, kinetra::kQuaternionType, kinetra::kScaleType,
                                   kinetra::kFloatType, kinetra::kIntType};
        for (int t = 0; ok && t < 5; ++t) {
            if (sizes[t] == 0) continue;
            int16_t* map = allocator.ConstructArray<int16_t>(sizes[t]);
            *MapOfType(entry, types[t]) = map;
            ok = map != nullptr;
            // A value this clip does not animate keeps -1 in the map.
            for (uint32_t i = 0; ok && i < sizes[t]; ++i) map[i] = -1;
        }
        uint32_t curve = 0, sampled = 0;
        for (const GenericBinding& binding : clip->GetBindingConstant().genericBindings) {
            // The binding was added when this clip was classified, so the lookup finds an existing
            // entry and its final index.
            const NumberedValue& value = values[binding];
            int16_t** map = MapOfType(entry, value.type);
            // Curve indices beyond 16 bits cannot be stored: such values stay unanimated.
            if (map != nullptr && *map != nullptr && value.index >= 0 && curve <= 0x7FFF)
                (*map)[value.index] = int16_t(curve);
            curve += CurvesOfBinding(binding);
            // Curves after the last varying value hold constants read without sampling.
            if (value.state == SetBindingState::Varying) sampled = curve;
        }
        // Cuts the count back to the curves that need sampling. If a clip has a varying position,
        // a varying rotation and then a constant scale, the walk reaches 10 but sampled stays at
        // 7. A constant binding that lies before a varying one is still inside the count.
        curve = sampled;
        uint32_t largest = 0;
        for (int i = 0; i < kinetra::kClipMuscleIndexCount; ++i)
            if (muscle->m_IndexArray[i] >= 0 && uint32_t(muscle->m_IndexArray[i]) + 1 > largest)
                largest = uint32_t(muscle->m_IndexArray[i]) + 1;
        // The muscle indices refer to curves directly, so the count must also reach the highest of
        // them. If the bindings need 7 curves and the largest muscle index is 11, the count
        // becomes 12.
        entry.m_TotalUsedOptimizedCurveCount = std::max(curve, largest);
        const DynamicArray<int32_t>& table = clip->GetBindingConstant().pptrCurveMapping;
        if (ok && table.size() != 0) {
            int32_t* copy = allocator.ConstructArray<int32_t>(table.size());
            ok = copy != nullptr;
            if (ok) {
                // The table is copied into the set's own memory, unlike the muscle data, which is
                // only pointed to.
                std::copy(table.data(), table.data() + table.size(), copy);
                entry.m_IntegerTable = copy;
                entry.m_IntegerTableCount = uint32_t(table.size());
            }
        }
    }
    // Layer masks: every value, or only floats and the masked paths.
    for (uint32_t l = 0; ok && l < set->m_LayerCount; ++l) {
        kinetra::ValueArrayMask* mask = kinetra::CreateValueArrayMask(constant, allocator);
        set->m_LayerMaskArray[l] = mask;
        ok = mask != nullptr;
        if (!ok) break;
        const kinetra::LayerConstant* layer = controller->m_LayerArray[l].Get();
        const kinetra::SkeletonMask* skeletonMask = layer != nullptr ? layer->m_SkeletonMask.Get() : nullptr;
        // A layer with no mask, or with an empty one, lets all values through; an empty mask does
        // not mean that nothing is animated.
        if (skeletonMask == nullptr || skeletonMask->m_Count == 0) {
            kinetra::FillValueMask(*mask, 1);
            continue;
        }
        // An element that is listed with weight 0 counts as not masked in, just like a path that
        // is not listed.
        auto masked = [&](uint32_t id) {
            for (uint32_t e = 0; e < skeletonMask->m_Count; ++e)
                if (skeletonMask->m_Data[e].m_Weight > 0.0f && skeletonMask->m_Data[e].m_PathHash == id) return true;
            return false;
        };
        for (uint32_t v = 0; v < total; ++v) {
            const kinetra::ValueConstant& entry = constant->m_ValueArray[v];
            uint32_t i = entry.m_Index;
            switch (entry.m_Type) {
                case kinetra::kFloatType:
                    if (i < mask->m_FloatCount) mask->m_FloatValues[i] = 1;
                    break;
                case kinetra::kIntType:
                    if (i < mask->m_IntCount) mask->m_IntValues[i] = masked(entry.m_ID);
                    break;
                case kinetra::kPositionType:
                    if (i < mask->m_PositionCount) mask->m_PositionValues[i] = masked(entry.m_ID);
                    break;
                case kinetra::kQuaternionType:
                    if (i < mask->m_QuaternionCount) mask->m_QuaternionValues[i] = masked(entry.m_ID);
                    break;
                case kinetra::kScaleType:
                    if (i < mask->m_ScaleCount) mask->m_ScaleValues[i] = masked(entry.m_ID);
                    break;
            }
        }
    }
    if (ok) {
        // Parameters a clip curve drives.
        const kinetra::ValueArrayConstant* parameters = controller->m_Values.Get();
        // Links controller parameter p to the float value whose attribute hash equals the
        // parameter's ID, so a clip curve on the animator can drive it. A parameter without such a
        // curve keeps the entry it was created with.
        for (uint32_t p = 0; parameters != nullptr && p < parameters->m_Count && p < set->m_AdditionalCount; ++p) {
            for (const auto& [binding, value] : values)
                if (binding.classID == kAnimatorClassID && value.type == kinetra::kFloatType &&
                    binding.attribute == parameters->m_ValueArray[p].m_ID) {
                    set->m_AdditionalIndexArray[p] = value.index;
                    break;
                }
        }
        const uint32_t gravity = kinetra::GetBindingNameHash(kinetra::kGravityWeightBindingName);
        // Floats fill the first slots in index order, so the slot number v is also the float index
        // that is stored.
        for (uint32_t v = 0; v < floats; ++v)
            if (constant->m_ValueArray[v].m_ID == gravity) {
                set->m_GravityWeightIndex = int32_t(v);
                break;
            }
    }
    if (!ok) {
        DestroyAnimationSetBindings(set, allocator);
        return nullptr;
    }
    return set;
}

// Frees the arrays that this code added to the set before handing the set itself on to be
// destroyed. It also accepts a set that was only partly built, which is how
// CreateAnimationSetBindings cleans up after a failure.
void DestroyAnimationSetBindings(kinetra::AnimationSet* set, kinetra::memory::Allocator& allocator) {
    if (set != nullptr) {
        allocator.Deallocate(set->m_FloatBindings);
        allocator.Deallocate(set->m_ReferenceBindings);
        allocator.Deallocate(set->m_TransformBindings);
        allocator.Deallocate(set->m_ConstantValues);
        set->m_TransformBindings = nullptr;
        set->m_ConstantValues = nullptr;
        set->m_TransformBindingCount = set->m_ConstantValueCount = set->m_AnimatedTransformCount = 0;
        set->m_FloatBindings = set->m_ReferenceBindings = nullptr;
        set->m_FloatBindingCount = set->m_ReferenceBindingCount = 0;
    }
    kinetra::DestroyAnimationSet(set, allocator);
}

// Tells how many leading transform bindings an animator still needs. Constants can only be cut
// from the end, so the answer is one past the last constant that differs from the present value.
// With 10 animated bindings and constants at 10 to 13, a difference at 11 alone gives 12: binding
// 10 stays although it matches, and 12 and 13 go.
uint32_t CountTransformBindingsToKeep(const kinetra::AnimationSet& set, const kinetra::AvatarConstant& avatar,
                                      Morva::Transform* root, bool hasTransformHierarchy) {
    uint32_t keep = set.m_AnimatedTransformCount;
    std::vector<std::pair<uint32_t, Morva::Transform*>> hierarchy;
    if (root != nullptr && hasTransformHierarchy) CollectHierarchy(*root, kinetra::kEmptyPathRegister, 0, hierarchy);
    const kinetra::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    const kinetra::SkeletonPose* pose = avatar.m_AvatarSkeletonPose.Get();
    uint32_t k = 0;
    for (uint32_t i = set.m_AnimatedTransformCount; i < set.m_TransformBindingCount; ++i) {
        const uint32_t path = set.m_TransformBindings[2 * i], attribute = set.m_TransformBindings[2 * i + 1];
        const uint32_t n = attribute == 2 ? 4 : 3;
        // Stops when the packed constants run out, so nothing is read beyond their end.
        if (k + n > set.m_ConstantValueCount) break;
        const float* constant = set.m_ConstantValues + k;
        // The cursor moves on before any of the skips below; otherwise a binding without a target
        // would shift the constants of all bindings after it.
        k += n;
        float current[4] = {};
        if (hasTransformHierarchy) {
            Morva::Transform* transform = FindPathInHierarchy(hierarchy, path);
            // Nothing exists at this path to hold a wrong value, so the binding gives no reason to
            // be kept.
            if (transform == nullptr) continue;
            const Vector3f& p = transform->GetLocalPosition();
            const Quaternionf& q = transform->GetLocalRotation();
            const Vector3f& s = transform->GetLocalScale();
            // Rows follow the attribute numbers 1 to 3, hence the range test before the row is
            // picked. The fourth column of position and scale is padding and is not compared.
            const float values[3][4] = {{p.x, p.y, p.z, 0}, {q.x, q.y, q.z, q.w}, {s.x, s.y, s.z, 0}};
            if (attribute < 1 || attribute > 3) continue;
            std::copy(values[attribute - 1], values[attribute - 1] + 4, current);
        } else {
            // Without a hierarchy the avatar's own pose is what the node holds when no value is
            // written, so the constants are compared with that pose.
            const int32_t node = kinetra::FindSkeletonNodeIndex(skeleton, path);
            if (node < 0 || pose == nullptr || uint32_t(node) >= pose->m_Count || pose->m_X.IsNull()) continue;
            const kinetra::xform& x = pose->m_X[uint32_t(node)];
            const kinetra::float4& v = attribute == 1 ? x.t : attribute == 2 ? x.q : x.s;
            current[0] = v.x, current[1] = v.y, current[2] = v.z, current[3] = v.w;
        }
        // Written as a negated less-than so that a NaN counts as a difference and the binding is
        // kept. Rotations are compared by component, so a quaternion with all signs flipped is
        // kept too, although it is the same rotation.
        for (uint32_t c = 0; c < n; ++c)
            if (!(std::fabs(current[c] - constant[c]) < 1e-5f)) {
                keep = i + 1;
                break;
            }
    }
    return keep;
}

// Resolves the set's values for one animator. The set, controller and avatar are only pointed to
// and must outlive the binding. Allocations come first and callbacks are registered only after the
// last of them, so a failed creation leaves no object holding a callback into freed memory.
// Returns null on failure.
AnimatorControllerBinding* CreateAnimatorControllerBinding(const kinetra::AnimationSet& set,
                                                           const kinetra::ControllerConstant& controller,
                                                           const kinetra::AvatarConstant& avatar,
                                                           Morva::Transform* root, bool hasTransformHierarchy,
                                                           bool optimizeConstants,
                                                           kinetra::memory::Allocator& allocator) {
    AnimatorControllerBinding* binding = allocator.Construct<AnimatorControllerBinding>();
    if (binding == nullptr) return nullptr;
    binding->m_Root = root;
    binding->m_HasTransformHierarchy = hasTransformHierarchy;
    kinetra::ControllerBindingConstant& constants = binding->m_Constants;
    constants.m_OutputConstant = set.m_DynamicFullValuesConstant;
    constants.m_Avatar = &avatar;
    constants.m_Controller = &controller;
    constants.m_AnimationSet = &set;
    bool ok = true;
    if (optimizeConstants && set.m_DynamicFullValuesConstant != nullptr) {
        // The dropped constant transforms are the last values of the set.
        const uint32_t keep = CountTransformBindingsToKeep(set, avatar, root, hasTransformHierarchy);
        // Also true when the set has no constant transforms at all, since nothing then remains
        // beyond the animated ones.
        binding->m_AllConstantsDropped = keep == set.m_AnimatedTransformCount;
        const uint32_t full = set.m_DynamicFullValuesConstant->m_Count;
        // Dropped bindings are taken off the full value count. With 20 values, 14 transform
        // bindings and 12 to keep, the first 18 values are used.
        const uint32_t used = full - (set.m_TransformBindingCount - std::min(keep, set.m_TransformBindingCount));
        if (used < full) {
            // The shortened description belongs to this binding, while the full one stays with the
            // set. m_OwnedOutputConstant remains unset when nothing is dropped, which keeps the
            // destroy function from freeing the set's own.
            binding->m_OwnedOutputConstant =
                kinetra::CopyValueArrayConstant(*set.m_DynamicFullValuesConstant, used, allocator);
            ok = binding->m_OwnedOutputConstant != nullptr;
            constants.m_OutputConstant = binding->m_OwnedOutputConstant;
        }
    }
    // Lets the code below run unchanged when the set has no value description: all its loops then
    // see zero values.
    kinetra::ValueArrayConstant empty;
    const kinetra::ValueArrayConstant& output =
        constants.m_OutputConstant != nullptr ? *constants.m_OutputConstant : empty;
    ok = ok && (constants.m_DefaultValues = kinetra::CreateValueArray(&output, allocator)) != nullptr;
    if (ok && controller.m_LayerCount != 0)
        ok = (constants.m_LayerRootMotion = allocator.ConstructArray<uint8_t>(controller.m_LayerCount)) != nullptr;
    const kinetra::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    if (ok) {
        // A layer carries the generic root motion when its mask holds the root-motion bone.
        uint32_t boneID = 0;
        const int32_t bone = avatar.m_RootMotionBoneIndex;
        if (bone >= 0 && skeleton != nullptr && uint32_t(bone) < skeleton->m_Count && !skeleton->m_ID.IsNull())
            boneID = skeleton->m_ID[uint32_t(bone)];
        for (uint32_t l = 0; l < controller.m_LayerCount; ++l) {
            const kinetra::LayerConstant* layer = controller.m_LayerArray[l].Get();
            const kinetra::SkeletonMask* mask = layer != nullptr ? layer->m_SkeletonMask.Get() : nullptr;
            uint8_t uses = 0;
            for (uint32_t e = 0; mask != nullptr && e < mask->m_Count && !uses; ++e)
                uses = mask->m_Data[e].m_Weight > 0.0f && mask->m_Data[e].m_PathHash == boneID ? 1 : 0;
            // A layer without a mask gets 0 here, unlike in the value masks of the set, where a
            // missing mask lets everything through.
            constants.m_LayerRootMotion[l] = uses;
        }
    }
    if (ok && skeleton != nullptr && skeleton->m_Count != 0) {
        binding->m_NodeValueIndices = allocator.ConstructArray<kinetra::SkeletonTQSMap>(skeleton->m_Count);
        ok = binding->m_NodeValueIndices != nullptr;
        if (ok) binding->m_NodeCount = skeleton->m_Count;
        constants.m_NodeValueIndices = binding->m_NodeValueIndices;
        constants.m_NodeValueCount = binding->m_NodeCount;
    }

    // With a hierarchy transforms are found by path; without, by the skeleton node their path names.
    std::vector<std::pair<uint32_t, Morva::Transform*>> hierarchy;
    // Collected in both modes: without a transform hierarchy the list is still searched for the
    // transforms that name skeleton nodes.
    if (ok && root != nullptr) CollectHierarchy(*root, kinetra::kEmptyPathRegister, 0, hierarchy);
    auto transformOfPath = [&](uint32_t path) -> Morva::Transform* {
        if (hasTransformHierarchy) return FindPathInHierarchy(hierarchy, path);
        return FindNodeInHierarchy(hierarchy, avatar, kinetra::FindSkeletonNodeIndex(skeleton, path));
    };
    // Counts what is left after constants were dropped, which can be fewer than the set's
    // transform bindings, so that m_Transforms gets exactly the entries filled below.
    uint32_t transformValues = 0;
    for (uint32_t v = 0; v < output.m_Count; ++v) {
        const kinetra::ValueConstant& entry = output.m_ValueArray[v];
        if (entry.m_Type == kinetra::kPositionType || entry.m_Type == kinetra::kQuaternionType ||
            entry.m_Type == kinetra::kScaleType)
            ++transformValues;
    }
    if (ok && set.m_FloatBindingCount != 0) {
        // Sized by the set's bindings, so property i, binding i and float value i always belong
        // together. The references below follow the same rule.
        binding->m_FloatProperties = allocator.ConstructArray<BoundProperty>(set.m_FloatBindingCount);
        ok = binding->m_FloatProperties != nullptr;
        if (ok) binding->m_FloatPropertyCount = set.m_FloatBindingCount;
    }
    if (ok && set.m_ReferenceBindingCount != 0) {
        binding->m_ReferenceProperties = allocator.ConstructArray<BoundProperty>(set.m_ReferenceBindingCount);
        ok = binding->m_ReferenceProperties != nullptr;
        if (ok) binding->m_ReferencePropertyCount = set.m_ReferenceBindingCount;
    }
    if (ok && transformValues != 0) {
        binding->m_Transforms = allocator.ConstructArray<AnimatorBoundTransform>(transformValues);
        ok = binding->m_Transforms != nullptr;
    }
    if (ok) {
        ValueArray& defaults = *constants.m_DefaultValues;
        uint32_t t = 0;
        for (uint32_t v = 0; v < output.m_Count; ++v) {
            const kinetra::ValueConstant& entry = output.m_ValueArray[v];
            uint32_t kind = entry.m_Type == kinetra::kPositionType     ? 1
                            : entry.m_Type == kinetra::kQuaternionType ? 2
                            : entry.m_Type == kinetra::kScaleType      ? 3
                                                                       : 0;
            if (kind == 0) continue;
            AnimatorBoundTransform& bound = binding->m_Transforms[t++];
            bound.kind = kind;
            bound.valueIndex = entry.m_Index;
            // Without a hierarchy the entry keeps no transform. Its value then reaches only the
            // skeleton node recorded below, and WriteTransformValues skips it.
            if (hasTransformHierarchy) bound.transform = FindPathInHierarchy(hierarchy, entry.m_ID);
            // The skeleton node the value animates: with a hierarchy only when its transform exists.
            const int32_t node = hasTransformHierarchy && bound.transform == nullptr
                                     ? -1
                                     : kinetra::FindSkeletonNodeIndex(skeleton, entry.m_ID);
            if (node >= 0 && uint32_t(node) < binding->m_NodeCount) {
                // Records for each skeleton node where its position, rotation and scale lie in the
                // value array, so a pose can be exchanged with the values without looking up
                // paths.
                kinetra::SkeletonTQSMap& slot = binding->m_NodeValueIndices[node];
                (kind == 1 ? slot.m_TIndex : kind == 2 ? slot.m_QIndex : slot.m_SIndex) = int32_t(entry.m_Index);
            }
            if (bound.transform == nullptr) continue;
            // Values no clip writes keep what the transform held at binding.
            const Vector3f& p = bound.transform->GetLocalPosition();
            const Quaternionf& q = bound.transform->GetLocalRotation();
            const Vector3f& s = bound.transform->GetLocalScale();
            // The bounds test guards the defaults, whose arrays were sized from the same output
            // description. Position gets a fourth component of 0 and scale one of 1.
            if (kind == 1 && entry.m_Index < defaults.m_PositionCount)
                defaults.m_PositionValues[entry.m_Index] = kinetra::float4(p.x, p.y, p.z, 0);
            if (kind == 2 && entry.m_Index < defaults.m_QuaternionCount)
                defaults.m_QuaternionValues[entry.m_Index] = kinetra::float4(q.x, q.y, q.z, q.w);
            if (kind == 3 && entry.m_Index < defaults.m_ScaleCount)
                defaults.m_ScaleValues[entry.m_Index] = kinetra::float4(s.x, s.y, s.z, 1);
            // WriteRootTransformValues returns at once unless some value was found to animate the
            // root itself.
            if (bound.transform == root) binding->m_BindsRoot = true;
        }
        // Set only now that the entries are filled; the destroy callback and the destroy function
        // rely on it to know how many are valid.
        binding->m_TransformCount = t;
        // Without a hierarchy the values of skeleton nodes start from the avatar's pose.
        const kinetra::SkeletonPose* avatarPose = avatar.m_AvatarSkeletonPose.Get();
        if (!hasTransformHierarchy && skeleton != nullptr && avatarPose != nullptr && binding->m_NodeValueIndices)
            kinetra::SkeletonPoseToValues(*skeleton, *avatarPose, binding->m_NodeValueIndices, defaults);
        // A transform with position, rotation and scale entries appears three times here, and the
        // test keeps it to one registration.
        for (uint32_t i = 0; i < t; ++i)
            if (binding->m_Transforms[i].transform != nullptr &&
                !binding->m_Transforms[i].transform->HasEventCallback(&BoundTransformDestroyed, binding))
                binding->m_Transforms[i].transform->AddEventCallback(&BoundTransformDestroyed, binding);
        // The root is watched even if no value animates it, because m_Root must be cleared when it
        // goes away.
        if (root != nullptr && !root->HasEventCallback(&BoundTransformDestroyed, binding))
            root->AddEventCallback(&BoundTransformDestroyed, binding);
        // Other components' properties: bound through the binding cache, their current values the
        // defaults of what no clip writes.
        AnimationBindingCache& cache = GetAnimationBindingCache();
        for (uint32_t i = 0; i < binding->m_FloatPropertyCount; ++i) {
            Morva::Transform* transform = transformOfPath(set.m_FloatBindings[i].path);
            BoundProperty& property = binding->m_FloatProperties[i];
            // A property without a transform stays empty and is skipped by the writers; its
            // default is not read from any object.
            if (transform == nullptr) continue;
            cache.BindFloat(set.m_FloatBindings[i], *transform, property);
            if (property.kind == kBoundNone) continue;
            // Reading the present value before the first write means that a float no clip drives
            // is written back as it was found.
            if (i < defaults.m_FloatCount) defaults.m_FloatValues[i] = ReadBoundFloat(property);
            WatchBoundObject(property.target, binding);
        }
        for (uint32_t i = 0; i < binding->m_ReferencePropertyCount; ++i) {
            Morva::Transform* transform = transformOfPath(set.m_ReferenceBindings[i].path);
            BoundProperty& property = binding->m_ReferenceProperties[i];
            if (transform == nullptr) continue;
            cache.BindObjectReference(set.m_ReferenceBindings[i], *transform, property);
            if (property.kind == kBoundNone) continue;
            if (i < defaults.m_IntCount) defaults.m_IntValues[i] = ReadBoundReference(property);
            WatchBoundObject(property.target, binding);
        }
        // Parameters driven by curves start from the controller's defaults.
        if (set.m_AdditionalIndexArray != nullptr && !controller.m_Values.IsNull() &&
            !controller.m_DefaultValues.IsNull() && output.m_Count != 0) {
            const kinetra::ValueArrayConstant& parameters = *controller.m_Values.Get();
            // Maps parameter index to float value index; -1 marks a parameter that no curve
            // drives.
            std::vector<int32_t> map(parameters.m_Count, -1);
            for (uint32_t p = 0; p < parameters.m_Count && p < set.m_AdditionalCount; ++p)
                map[p] = set.m_AdditionalIndexArray[p];
            // Runs after the property defaults were read, so for a parameter with a curve the
            // controller's default is what remains.
            kinetra::CopyValuesByConstant(parameters, *controller.m_DefaultValues.Get(), output, defaults, map.data());
        }
    }
    if (!ok) {
        DestroyAnimatorControllerBinding(binding, allocator);
        return nullptr;
    }
    return binding;
}

// Takes the callbacks off first, because each was registered with this binding as its user data
// and a later destroy event would otherwise write into freed memory. Objects that are already gone
// were cleared by BoundTransformDestroyed and are passed over. The set, avatar and controller are
// not freed here.
void DestroyAnimatorControllerBinding(AnimatorControllerBinding* binding, kinetra::memory::Allocator& allocator) {
    if (binding == nullptr) return;
    for (uint32_t i = 0; i < binding->m_TransformCount; ++i)
        if (Morva::Transform* transform = binding->m_Transforms[i].transform)
            transform->RemoveEventCallback(&BoundTransformDestroyed, binding);
    if (binding->m_Root != nullptr) binding->m_Root->RemoveEventCallback(&BoundTransformDestroyed, binding);
    for (uint32_t i = 0; i < binding->m_FloatPropertyCount; ++i)
        if (Morva::Object* target = binding->m_FloatProperties[i].target)
            target->RemoveEventCallback(&BoundTransformDestroyed, binding);
    for (uint32_t i = 0; i < binding->m_ReferencePropertyCount; ++i)
        if (Morva::Object* target = binding->m_ReferenceProperties[i].target)
            target->RemoveEventCallback(&BoundTransformDestroyed, binding);
    allocator.Deallocate(binding->m_FloatProperties);
    allocator.Deallocate(binding->m_ReferenceProperties);
    kinetra::DestroyValueArray(binding->m_Constants.m_DefaultValues, allocator);
    allocator.Deallocate(binding->m_Constants.m_LayerRootMotion);
    allocator.Deallocate(binding->m_Transforms);
    allocator.Deallocate(binding->m_NodeValueIndices);
    kinetra::DestroyValueArrayConstant(binding->m_OwnedOutputConstant, allocator);
    allocator.Deallocate(binding);
}

// Copies values into the bound transforms without announcing them; AnnounceTransformChanges must
// follow for others to learn of the change. With skipRoot the root is left out, and
// WriteRootTransformValues can write it separately. Returns true if at least one value was
// written.
bool WriteTransformValues(const AnimatorControllerBinding& binding, const ValueArray& values, bool skipRoot) {
    bool wrote = false;
    for (uint32_t i = 0; i < binding.m_TransformCount; ++i) {
        const AnimatorBoundTransform& bound = binding.m_Transforms[i];
        Morva::Transform* transform = bound.transform;
        if (transform == nullptr || (skipRoot && transform == binding.m_Root)) continue;
        const uint32_t v = bound.valueIndex;
        if (bound.kind == 1 && v < values.m_PositionCount) {
            const kinetra::float4& p = values.m_PositionValues[v];
            transform->SetLocalPositionDeferred(Vector3f(p.x, p.y, p.z));
        } else if (bound.kind == 2 && v < values.m_QuaternionCount) {
            kinetra::float4 q = values.m_QuaternionValues[v];
            float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
            // Blended rotations need not have unit length, so they are normalised here. A zero or
            // NaN length cannot be, and the transform then keeps its rotation. For example (0, 0,
            // 0, 2) is written as (0, 0, 0, 1).
            if (!(length > 0.0f)) continue;
            transform->SetLocalRotationDeferred(Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length));
        } else if (bound.kind == 3 && v < values.m_ScaleCount) {
            const kinetra::float4& s = values.m_ScaleValues[v];
            transform->SetLocalScaleDeferred(Vector3f(s.x, s.y, s.z));
        } else {
            continue;
        }
        wrote = true;
    }
    return wrote;
}

// Returns true if any property really changed. After the first write the binding and the values
// are no longer read, since either could be gone by then; the loop works only on the copied list.
bool WritePropertyValues(const AnimatorControllerBinding& binding, const ValueArray& values) {
    // Writes can run scripts (an object switched off, a component told of its change), which may
    // destroy targets, the animator or its bindings: the writes are taken out first, and each target
    // is looked up again by its instance ID before it is written.
    struct PropertyWrite {
        BoundProperty property;
        int32_t targetID;
        bool reference;
        float floatValue;
        int32_t referenceValue;
    };
    std::vector<PropertyWrite> writes;
    writes.reserve(binding.m_FloatPropertyCount + binding.m_ReferencePropertyCount);
    for (uint32_t i = 0; i < binding.m_FloatPropertyCount && i < values.m_FloatCount; ++i) {
        const BoundProperty& property = binding.m_FloatProperties[i];
        if (property.kind != kBoundNone && property.target != nullptr)
            writes.push_back({property, property.target->GetInstanceID(), false, values.m_FloatValues[i], 0});
    }
    for (uint32_t i = 0; i < binding.m_ReferencePropertyCount && i < values.m_IntCount; ++i) {
        const BoundProperty& property = binding.m_ReferenceProperties[i];
        if (property.kind != kBoundNone && property.target != nullptr)
            writes.push_back({property, property.target->GetInstanceID(), true, 0.0f, values.m_IntValues[i]});
    }
    // Consecutive changes of one object are announced once.
    int32_t pendingID = 0;
    bool any = false;
    auto announce = [](int32_t instanceID) {
        if (Morva::Object* object = FindObjectFromInstanceID(instanceID)) object->AwakeAfterLoad(kDidLoadFromAnimation);
    };
    for (const PropertyWrite& write : writes) {
        // The stored pointer is only compared, not followed, until the lookup confirms that the
        // same object still lives under that ID.
        if (FindObjectFromInstanceID(write.targetID) != write.property.target) continue;
        const bool changed = write.reference ? WriteBoundReference(write.property, write.referenceValue)
                                             : WriteBoundFloat(write.property, write.floatValue);
        // An unchanged value neither causes an announcement nor ends the run of changes on the
        // pending object.
        if (!changed) continue;
        any = true;
        if (pendingID != 0 && pendingID != write.targetID) announce(pendingID);
        pendingID = write.targetID;
    }
    // The loop announces an object only when another one changes, so the last one is still waiting
    // here.
    if (pendingID != 0) announce(pendingID);
    return any;
}

// Second half of WriteTransformValues: it sends out what the deferred setters have collected.
// Announcing after all writes means that listeners see the complete new pose and not a
// half-written one.
void AnnounceTransformChanges(const AnimatorControllerBinding& binding) {
    for (uint32_t i = 0; i < binding.m_TransformCount; ++i)
        if (Morva::Transform* transform = binding.m_Transforms[i].transform)
            if (transform->GetPendingChanges() != 0) transform->SendPendingTransformChanges();
}

// Writes only the entries bound to the root and sends its changes at once, so no separate announce
// call is needed for it. Returns false when no value animates the root or the root is gone, and
// true otherwise, even if nothing turned out to be pending.
bool WriteRootTransformValues(const AnimatorControllerBinding& binding, const ValueArray& values) {
    if (!binding.m_BindsRoot || binding.m_Root == nullptr) return false;
    // The root's own values, announced at once.
    for (uint32_t i = 0; i < binding.m_TransformCount; ++i) {
        const AnimatorBoundTransform& bound = binding.m_Transforms[i];
        if (bound.transform != binding.m_Root) continue;
        const uint32_t v = bound.valueIndex;
        if (bound.kind == 1 && v < values.m_PositionCount) {
            const kinetra::float4& p = values.m_PositionValues[v];
            binding.m_Root->SetLocalPositionDeferred(Vector3f(p.x, p.y, p.z));
        } else if (bound.kind == 2 && v < values.m_QuaternionCount) {
            const kinetra::float4& q = values.m_QuaternionValues[v];
            binding.m_Root->SetLocalRotationDeferred(Quaternionf(q.x, q.y, q.z, q.w));
        } else if (bound.kind == 3 && v < values.m_ScaleCount) {
            const kinetra::float4& s = values.m_ScaleValues[v];
            binding.m_Root->SetLocalScaleDeferred(Vector3f(s.x, s.y, s.z));
        }
    }
    if (binding.m_Root->GetPendingChanges() != 0) binding.m_Root->SendPendingTransformChanges();
    return true;
}

namespace {

// The counterpart of BoundTransformDestroyed for skeleton bindings. Node entries are set to null
// in place, since their position is the skeleton node index that WriteSkeletonPose uses.
void ExposedTransformDestroyed(void* userData, Morva::Object* sender, int32_t eventKind) {
    if (eventKind != kObjectWillBeDestroyedEvent) return;
    AnimatorSkeletonBindings* bindings = static_cast<AnimatorSkeletonBindings*>(userData);
    for (uint32_t i = 0; i < bindings->m_ExposedCount; ++i)
        if (bindings->m_Exposed[i].transform != nullptr &&
            static_cast<Morva::Object*>(bindings->m_Exposed[i].transform) == sender)
            bindings->m_Exposed[i].transform = nullptr;
    for (uint32_t i = 0; i < bindings->m_NodeCount; ++i)
        if (bindings->m_NodeTransforms[i] != nullptr &&
            static_cast<Morva::Object*>(bindings->m_NodeTransforms[i]) == sender)
            bindings->m_NodeTransforms[i] = nullptr;
}

void WatchSkeletonTransform(Morva::Transform* transform, AnimatorSkeletonBindings* bindings) {
    if (transform != nullptr && !transform->HasEventCallback(&ExposedTransformDestroyed, bindings))
        transform->AddEventCallback(&ExposedTransformDestroyed, bindings);
}

// With a hierarchy: the human bones' nodes and the chain from the first of them to the root take
// the transforms at their paths; generic nodes are left to the controller binding.
bool BindHumanSkeletonTransforms(Morva::Transform& root, const kinetra::AvatarConstant& avatar,
                                 AnimatorSkeletonBindings& bindings, kinetra::memory::Allocator& allocator) {
    // Returns false only when the allocation fails. An avatar without a skeleton or without human
    // bones is a valid case and leaves the bindings with nothing to write.
    const kinetra::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    if (skeleton == nullptr || skeleton->m_Count == 0) return true;
    bindings.m_NodeTransforms = allocator.ConstructArray<Morva::Transform*>(skeleton->m_Count);
    if (bindings.m_NodeTransforms == nullptr) return false;
    bindings.m_NodeCount = skeleton->m_Count;
    const int32_t* humanNodes = avatar.m_HumanSkeletonIndexArray.Get();
    const uint32_t humanCount = humanNodes != nullptr ? avatar.m_HumanSkeletonIndexCount : 0;
    if (humanCount == 0) return true;
    // One mark per skeleton node, telling which nodes may take a transform. If the first human
    // bone is node 5 with parents 2 and 0, the walk below marks 5, 2 and 0, and the other human
    // bones are then added without their parents.
    std::vector<uint8_t> wanted(skeleton->m_Count, 0);
    const kinetra::Node* nodes = skeleton->m_Node.Get();
    // Parents come before their children, so the walk up ends; a bad link ends it too.
    for (int32_t n = humanNodes[0]; n >= 0 && uint32_t(n) < skeleton->m_Count && !wanted[uint32_t(n)];
         n = nodes != nullptr && nodes[n].m_ParentId < n ? nodes[n].m_ParentId : -1)
        wanted[uint32_t(n)] = 1;
    for (uint32_t i = 0; i < humanCount; ++i)
        if (humanNodes[i] >= 0 && uint32_t(humanNodes[i]) < skeleton->m_Count) wanted[uint32_t(humanNodes[i])] = 1;
    std::vector<std::pair<uint32_t, Morva::Transform*>> hierarchy;
    CollectHierarchy(root, kinetra::kEmptyPathRegister, 0, hierarchy);
    for (const auto& [path, transform] : hierarchy) {
        const int32_t node = kinetra::FindSkeletonNodeIndex(skeleton, path);
        // The first transform found for a node keeps it, so among siblings with equal names the
        // same one is chosen as in the controller binding.
        if (node < 0 || !wanted[uint32_t(node)] || bindings.m_NodeTransforms[node] != nullptr) continue;
        bindings.m_NodeTransforms[node] = transform;
        // Set as soon as one node has a transform. AnnounceSkeletonTransformChanges tests it for
        // zero to skip the whole walk.
        bindings.m_HumanBonesBound = 3;
    }
    return true;
}

}  // namespace

// Chooses between two forms of the same structure: with a transform hierarchy the human bones'
// nodes are bound for WriteSkeletonPose; without one, the root's direct children are bound for
// PlaceExposedTransforms. Returns null when memory runs out, and the caller frees either form with
// DestroySkeletonBindings.
AnimatorSkeletonBindings* CreateSkeletonTransformBindings(Morva::Transform& root, const kinetra::AvatarConstant& avatar,
                                                          bool hasTransformHierarchy,
                                                          kinetra::memory::Allocator& allocator) {
    if (!hasTransformHierarchy) return CreateExposedTransformBindings(root, avatar, allocator);
    AnimatorSkeletonBindings* bindings = allocator.Construct<AnimatorSkeletonBindings>();
    if (bindings == nullptr) return nullptr;
    if (!BindHumanSkeletonTransforms(root, avatar, *bindings, allocator)) {
        DestroySkeletonBindings(bindings, allocator);
        return nullptr;
    }
    // Callbacks are added only after binding has succeeded, with the finished structure as their
    // user data.
    for (uint32_t i = 0; i < bindings->m_NodeCount; ++i)
        WatchSkeletonTransform(bindings->m_NodeTransforms[i], bindings);
    return bindings;
}

// Writes local positions and rotations to the bound nodes and leaves scales alone. The setters are
// deferred, so AnnounceSkeletonTransformChanges has to follow. Bindings made without a hierarchy
// have no nodes, and the call then does nothing.
void WriteSkeletonPose(const AnimatorSkeletonBindings& bindings, const kinetra::SkeletonPose& localPose) {
    const uint32_t count = std::min(bindings.m_NodeCount, localPose.m_Count);
    // Starts at 1, so the skeleton's first node is never written, even when a transform is bound
    // to it.
    for (uint32_t i = 1; i < count; ++i) {
        Morva::Transform* transform = bindings.m_NodeTransforms[i];
        if (transform == nullptr) continue;
        const kinetra::xform& x = localPose.m_X[i];
        transform->SetLocalPositionDeferred(Vector3f(x.t.x, x.t.y, x.t.z));
        const float length = std::sqrt(x.q.x * x.q.x + x.q.y * x.q.y + x.q.z * x.q.z + x.q.w * x.q.w);
        // A rotation of zero length is not written, but the position above still is.
        if (length > 0.0f)
            transform->SetLocalRotationDeferred(
                Quaternionf(x.q.x / length, x.q.y / length, x.q.z / length, x.q.w / length));
    }
}

void AnnounceSkeletonTransformChanges(const AnimatorSkeletonBindings& bindings) {
    // Without a bound human bone there is no node transform that could have pending changes.
    if (bindings.m_HumanBonesBound == 0) return;
    for (uint32_t i = 0; i < bindings.m_NodeCount; ++i)
        if (Morva::Transform* transform = bindings.m_NodeTransforms[i])
            if (transform->GetPendingChanges() != 0) transform->SendPendingTransformChanges();
}

// Looks only at the root's direct children and keeps those that can be tied to a skeleton node.
// The root's grandchildren are not searched. Finding none is not a failure: the result is then an
// empty structure, and null means that memory ran out.
AnimatorSkeletonBindings* CreateExposedTransformBindings(Morva::Transform& root, const kinetra::AvatarConstant& avatar,
                                                         kinetra::memory::Allocator& allocator) {
    AnimatorSkeletonBindings* bindings = allocator.Construct<AnimatorSkeletonBindings>();
    if (bindings == nullptr) return nullptr;
    std::vector<AnimatorExposedTransform> kept;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        Morva::Transform* child = root.GetChild(i);
        Morva::GameObject* owner = child != nullptr ? child->GetGameObjectPtr() : nullptr;
        if (owner == nullptr) continue;
        // For a direct child the path from the root is just its name, so this hash can be compared
        // with the avatar's node name IDs.
        const uint32_t path = kinetra::PathIDFromRegister(
            kinetra::ExtendPathRegister(kinetra::kEmptyPathRegister, std::string_view(owner->GetName())));
        AnimatorExposedTransform record;
        record.transform = child;
        record.node = AvatarNodeOfNameID(avatar, path);
        // The child follows its own node unless its skinned mesh names another. A child with no
        // node of its own, but with a mesh whose root bone is node 3, has node -1 and placement
        // node 3, and is kept.
        record.placementNode = record.node;
        if (Morva::SkinnedMeshRenderer* skin = owner->QueryComponent<Morva::SkinnedMeshRenderer>()) {
            const Morva::Mesh* mesh = skin->GetMesh();
            // A hash of 0 counts as no root bone, and the child then stays with its own node.
            const uint32_t rootBone = mesh != nullptr ? mesh->GetRootBoneNameHash() : 0;
            // The mesh names its root bone by the bone's path in the skeleton.
            const int32_t bone =
                rootBone != 0 ? kinetra::FindSkeletonNodeIndex(avatar.m_AvatarSkeleton.Get(), rootBone) : -1;
            if (bone != -1) record.placementNode = bone;
        }
        if (record.placementNode != -1) kept.push_back(record);
    }
    if (!kept.empty()) {
        bindings->m_Exposed = allocator.ConstructArray<AnimatorExposedTransform>(kept.size());
        if (bindings->m_Exposed == nullptr) {
            // Only the structure itself exists at this point and no callback has been registered,
            // so freeing it is the whole cleanup.
            allocator.Deallocate(bindings);
            return nullptr;
        }
        std::copy(kept.begin(), kept.end(), bindings->m_Exposed);
        bindings->m_ExposedCount = uint32_t(kept.size());
    }
    for (uint32_t i = 0; i < bindings->m_ExposedCount; ++i) {
        Morva::Transform* transform = bindings->m_Exposed[i].transform;
        if (!transform->HasEventCallback(&ExposedTransformDestroyed, bindings))
            transform->AddEventCallback(&ExposedTransformDestroyed, bindings);
    }
    return bindings;
}

// Serves both forms of the bindings: the counts of the unused form are zero, so its loop does
// nothing. Callbacks come off before the memory is freed, since they hold this structure as their
// user data.
void DestroySkeletonBindings(AnimatorSkeletonBindings* bindings, kinetra::memory::Allocator& allocator) {
    if (bindings == nullptr) return;
    for (uint32_t i = 0; i < bindings->m_ExposedCount; ++i)
        if (Morva::Transform* transform = bindings->m_Exposed[i].transform)
            transform->RemoveEventCallback(&ExposedTransformDestroyed, bindings);
    for (uint32_t i = 0; i < bindings->m_NodeCount; ++i)
        if (Morva::Transform* transform = bindings->m_NodeTransforms[i])
            transform->RemoveEventCallback(&ExposedTransformDestroyed, bindings);
    allocator.Deallocate(bindings->m_NodeTransforms);
    allocator.Deallocate(bindings->m_Exposed);
    allocator.Deallocate(bindings);
}

// Moves each exposed transform to the place of its node in the global pose, setting position and
// rotation in one call and leaving the scale. Unlike the local pose writers it does not defer, and
// no announce call belongs to it.
void PlaceExposedTransforms(const AnimatorSkeletonBindings& bindings, const kinetra::SkeletonPose& globalPose) {
    for (uint32_t i = 0; i < bindings.m_ExposedCount; ++i) {
        const AnimatorExposedTransform& record = bindings.m_Exposed[i];
        if (record.transform == nullptr || record.placementNode < 0 || globalPose.m_X.IsNull() ||
            uint32_t(record.placementNode) >= globalPose.m_Count)
            continue;
        const kinetra::xform& x = globalPose.m_X[uint32_t(record.placementNode)];
        const float length = std::sqrt(x.q.x * x.q.x + x.q.y * x.q.y + x.q.z * x.q.z + x.q.w * x.q.w);
        // Without a usable rotation the transform is left entirely as it is, its position
        // included, whereas WriteSkeletonPose would still write the position.
        if (!(length > 0.0f)) continue;
        record.transform->SetPositionAndRotation(
            Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(x.q.x / length, x.q.y / length, x.q.z / length, x.q.w / length));
    }
}
