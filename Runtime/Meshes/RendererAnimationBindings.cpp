/*
 * Connects animation curves to renderer properties: materials in slots, single values of material
 * properties, blend-shape weights and a sprite renderer's sprite. Data takes one path through each
 * binding: RecognizeAttribute turns the curve's attribute text into a 32-bit number, Bind turns
 * that number into what playback needs, and the read and write methods use it on the target
 * object. Except for sprites, Bind packs its result into BoundProperty::address, which here
 * carries plain numbers and must not be dereferenced. The binding objects hold no fields, so one
 * constant instance of each serves all targets.
 */
#include "Runtime/Meshes/RendererAnimationBindings.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "Runtime/Core/Objects/AnimationBinding.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Meshes/Sprites/SpriteRenderer.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"

static_assert(sizeof(void*) >= 8, "the material-property binding keeps a 64-bit word in the bound property");

namespace {

// Two roles: 25, 137 and 212 are the classes that bindings are registered under, while 21 and 213
// are what Bind returns to tell which class of object a reference curve supplies.
constexpr int kRendererBindingClassID = 25;
constexpr int kMaterialBindingClassID = 21;
constexpr int kSkinnedRendererBindingClassID = 137;
constexpr int kSpriteRendererBindingClassID = 212;
constexpr int kSpriteBindingClassID = 213;

constexpr const char kMaterialSlotPrefix[] = "m_Materials.Array.data[";
constexpr const char kMaterialPropertyPrefix[] = "material.";
constexpr const char kBlendShapePrefix[] = "blendShape.";
constexpr const char kBlendShapeWeightPathPrefix[] = "m_BlendShapeWeights.Array.data[";

// Material-property attribute layout: the 28-bit name hash (after binding: the property ID's low
// 28 bits), the component in bits 28-29 and the kind in bits 30-31.
constexpr uint32_t kPropertyIDMask = 0x0FFFFFFFu;
// Kind 3 also fits in the two bits but has no meaning here: ReadFloat gives 0 for it and
// WriteFloat stores no value.
enum MaterialPropertyKind : uint32_t { kAnimatedVector = 0, kAnimatedColor = 1, kAnimatedFloat = 2 };

// A text shorter than the prefix compares as unequal, so it is rejected without a separate length
// check.
bool HasPrefix(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The bound curve keeps its 32-bit target word in the property's address.
uint32_t TargetWord(const BoundProperty& property) {
    // The mask matters for material properties, whose Bind also fills the upper 32 bits with the
    // property ID.
    return uint32_t(reinterpret_cast<uintptr_t>(property.address) & 0xFFFFFFFFu);
}

// Null when the target is not a renderer, so callers test the result before using it.
Morva::Renderer* BoundRenderer(const BoundProperty& property) {
    return dynamic_object_cast<Morva::Renderer>(property.target);
}

// Here the target word is simply the slot index: "m_Materials.Array.data[2]" is recognised as
// attribute 2, and Bind stores 2 in the address. Only reference curves apply, so the float methods
// do nothing.
class RendererMaterialSlotBinding final : public IAnimationBinding {
  public:
    float ReadFloat(const BoundProperty&) const override { return 0.0f; }
    void WriteFloat(const BoundProperty&, float) const override {}
    void WriteReference(const BoundProperty& property, int32_t instanceID) const override {
        Morva::Renderer* renderer = BoundRenderer(property);
        // Bind never looks at the renderer, so the slot is checked against the current material
        // count on each write. A slot past the end, for instance after the list has shrunk, is
        // ignored.
        const int slot = int32_t(TargetWord(property));
        // Swapped raw: the curve writes every frame and the slot's draw data are read at render time.
        if (renderer != nullptr && slot >= 0 && slot < renderer->GetMaterialCount())
            renderer->SetMaterialRaw(slot, PPtr<Morva::Material>(instanceID));
    }
    int32_t ReadReference(const BoundProperty& property) const override {
        Morva::Renderer* renderer = BoundRenderer(property);
        const int slot = int32_t(TargetWord(property));
        // 0 stands for no object: it is returned for a target that is no renderer and for a slot
        // outside the list.
        if (renderer == nullptr || slot < 0 || slot >= renderer->GetMaterialCount()) return 0;
        return renderer->GetMaterial(slot).GetInstanceID();
    }
    bool RecognizeAttribute(const std::string& attribute, bool isReferenceCurve,
                            GenericBinding& binding) const override {
        if (!isReferenceCurve || !HasPrefix(attribute, kMaterialSlotPrefix)) return false;
        const size_t open = attribute.find('[');
        if (open == std::string::npos || attribute.find(']') == std::string::npos) return false;
        // atoi stops at the closing bracket, so "[12]" gives 12. Negative numbers other than -1
        // get through here, but the range checks in the read and write methods ignore them.
        const int slot = std::atoi(attribute.c_str() + open + 1);
        if (slot == -1) return false;
        binding.attribute = uint32_t(slot);
        return true;
    }
    int32_t Bind(Morva::Object&, const GenericBinding& binding, BoundProperty& property) const override {
        property.address = reinterpret_cast<void*>(uintptr_t(binding.attribute));
        // The returned class ID marks the bound value as a material reference; the float bindings
        // return kFloatValueType instead.
        return kMaterialBindingClassID;
    }
};

// Animates one float, or one component of a vector or colour, of a material property. After Bind
// the address has two halves: the lower word holds 28 bits of ID, the component and the kind, and
// the upper word holds the full property ID. Reads and writes take the ID from the upper half and
// use the lower one only for component and kind.
class RendererMaterialPropertyBinding final : public IAnimationBinding {
  public:
    float ReadFloat(const BoundProperty& property) const override {
        Morva::Renderer* renderer = BoundRenderer(property);
        if (renderer == nullptr) return 0.0f;
        const int id = PropertyID(property);
        const uint32_t word = TargetWord(property);
        const int component = int((word >> 28) & 3u);
        const uint32_t kind = word >> 30;
        // The property block comes first because WriteFloat stores there: a value already animated
        // must be read back in preference to the material's own. The lookup goes by kind, and when
        // it finds nothing the materials are searched.
        if (const MaterialPropertyBlock* block = renderer->GetCustomProperties()) {
            if (kind == kAnimatedVector) {
                if (const float* vector = block->FindVector(id)) return vector[component];
            } else if (kind == kAnimatedColor) {
                float color[4];
                if (block->GetColor(id, color)) return color[component];
            } else if (kind == kAnimatedFloat) {
                if (const float* value = block->FindFloat(id)) return *value;
            }
        }
        // The first material in slot order that has the property decides the result. Empty slots
        // and materials without the property are passed over, and 0 is returned when none has it.
        for (int i = 0; i < renderer->GetMaterialCount(); ++i) {
            Morva::Material* material = renderer->GetMaterial(i).Get();
            if (material == nullptr || !material->HasProperty(id)) continue;
            if (kind == kAnimatedVector || kind == kAnimatedColor) return material->GetColor(id)[component];
            if (kind == kAnimatedFloat) return material->GetFloat(id);
            return 0.0f;
        }
        return 0.0f;
    }
    void WriteFloat(const BoundProperty& property, float value) const override {
        Morva::Renderer* renderer = BoundRenderer(property);
        if (renderer == nullptr) return;
        const int id = PropertyID(property);
        const uint32_t word = TargetWord(property);
        const int component = int((word >> 28) & 3u);
        // The renderer's own block takes the value, so a material shared with other renderers keeps it.
        MaterialPropertyBlock& block = renderer->GetOrCreatePropertyBlock();
        switch (word >> 30) {
            // One component is written at a time, so the curves for x, y, z and w of one vector
            // each deliver their own part through separate calls.
            case kAnimatedVector:
                block.ReplacePartialProperty(id, 4, component, value);
                break;
            case kAnimatedColor:
                block.ReplacePartialColorProperty(id, 4, component, value);
                break;
            case kAnimatedFloat:
                block.ReplacePropertyFloat(id, value);
                break;
            default:
                break;
        }
        // Has to follow the write, since the hash must describe the block with the new value in
        // it.
        renderer->ComputePropertyBlockHash();
    }
    void WriteReference(const BoundProperty&, int32_t) const override {}
    int32_t ReadReference(const BoundProperty&) const override { return 0; }
    bool RecognizeAttribute(const std::string& attribute, bool isReferenceCurve,
                            GenericBinding& binding) const override {
        if (isReferenceCurve || !HasPrefix(attribute, kMaterialPropertyPrefix)) return false;
        const std::string rest = attribute.substr(sizeof(kMaterialPropertyPrefix) - 1);
        // With no dot the whole rest is the name of a float property. With a dot, the part before
        // it is the name and one letter after it picks the component.
        const size_t dot = rest.find('.');
        if (dot == std::string::npos) {
            // The component bits stay 0 for a float, so only 0x80000000 is added to the hash. The
            // OR relies on the hash leaving the top four bits clear.
            binding.attribute = ComputePropertyNameHash(rest.c_str()) | (uint32_t(kAnimatedFloat) << 30);
            return true;
        }
        // Exactly one character may follow the first dot: "_Color.g" passes, while "_Color.",
        // "_Color.rg" and "_Color.r.g" are refused.
        if (rest.size() != dot + 2) return false;
        static const char kColorLetters[] = "rgba";
        static const char kVectorLetters[] = "xyzw";
        const char letter = rest[dot + 1];
        uint32_t kind = 0, component = 0;
        // strchr also matches the terminating zero of the letter list, so a zero character is
        // ruled out first; otherwise it would count as component 4 and spill into the kind bits.
        // The two lists share no letter, so the letter alone decides between colour and vector.
        if (const char* found = letter != 0 ? std::strchr(kColorLetters, letter) : nullptr) {
            kind = kAnimatedColor;
            component = uint32_t(found - kColorLetters);
        } else if (const char* vectorFound = letter != 0 ? std::strchr(kVectorLetters, letter) : nullptr) {
            kind = kAnimatedVector;
            component = uint32_t(vectorFound - kVectorLetters);
        } else {
            return false;
        }
        // For "material._Color.b" the component is 2 and the kind 1, which adds 0x20000000 and
        // 0x40000000: the top four bits read 0x6, above the hash of "_Color".
        binding.attribute = ComputePropertyNameHash(rest.substr(0, dot).c_str()) | component << 28 | kind << 30;
        return true;
    }
    // Never fails: a name no shader property has binds the ID whose 28 bits are all ones.
    int32_t Bind(Morva::Object&, const GenericBinding& binding, BoundProperty& property) const override {
        // Component and kind are masked off first, because the lookup expects the bare name hash.
        const int32_t id = FindPropertyIDByNameHash(binding.attribute & kPropertyIDMask);
        // The hash gives way to the ID while the top four bits carry over. With ID 37 and top bits
        // 0x6 the word is 0x60000025, and the finished address is 0x0000002560000025.
        const uint32_t word = (uint32_t(id) & kPropertyIDMask) | (binding.attribute & ~kPropertyIDMask);
        // The whole ID rides above the target word: the device's built-in names carry their kind in
        // the top bits, which the 28-bit word alone would drop (and so name an ordinary property).
        const uint32_t fullID = id == -1 ? kPropertyIDMask : uint32_t(id);
        property.address = reinterpret_cast<void*>(uintptr_t(word) | (uintptr_t(fullID) << 32));
        return kFloatValueType;
    }

  private:
    // Reads the upper half rather than the low 28 bits of the target word, so IDs with bits set
    // above those 28 come back whole.
    static int PropertyID(const BoundProperty& property) {
        return int(uint32_t(reinterpret_cast<uintptr_t>(property.address) >> 32));
    }
};

// Animates one blend-shape weight of a skinned mesh renderer. The attribute is the hash of the
// channel name, but after Bind the target word is the channel's index. That index belongs to the
// mesh present at Bind time, so a renderer given a mesh with another channel order must be bound
// again.
class BlendShapeWeightBinding final : public IAnimationBinding {
  public:
    float ReadFloat(const BoundProperty& property) const override {
        auto* renderer = dynamic_object_cast<Morva::SkinnedMeshRenderer>(property.target);
        return renderer != nullptr ? renderer->GetBlendShapeWeight(int(TargetWord(property))) : 0.0f;
    }
    void WriteFloat(const BoundProperty& property, float value) const override {
        auto* renderer = dynamic_object_cast<Morva::SkinnedMeshRenderer>(property.target);
        if (renderer != nullptr) renderer->SetBlendShapeWeight(int(TargetWord(property)), value);
    }
    void WriteReference(const BoundProperty&, int32_t) const override {}
    int32_t ReadReference(const BoundProperty&) const override { return 0; }
    bool RecognizeAttribute(const std::string& attribute, bool isReferenceCurve,
                            GenericBinding& binding) const override {
        if (isReferenceCurve || !HasPrefix(attribute, kBlendShapePrefix)) return false;
        const size_t prefix = sizeof(kBlendShapePrefix) - 1;
        // Only the bytes after the prefix are hashed, without a terminator. FindChannelIndexByHash
        // must use the same hash over the channel names, or Bind finds no channel.
        binding.attribute = ComputeBlendShapeNameHash(attribute.data() + prefix, attribute.size() - prefix);
        return true;
    }
    // Resolved by hash against the current mesh, so a clip finds its channels whatever their order.
    int32_t Bind(Morva::Object& target, const GenericBinding& binding, BoundProperty& property) const override {
        auto* renderer = dynamic_object_cast<Morva::SkinnedMeshRenderer>(&target);
        Morva::Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
        // Without a renderer, a mesh or a matching channel the curve stays unbound, and the
        // address is left as it was.
        if (mesh == nullptr) return kUnboundValue;
        const int channel = mesh->GetBlendShapeData().FindChannelIndexByHash(binding.attribute);
        if (channel == -1) return kUnboundValue;
        property.address = reinterpret_cast<void*>(uintptr_t(uint32_t(channel)));
        return kFloatValueType;
    }
    // Translates a serialized path into a curve attribute: if channel 3 is called "Smile",
    // "m_BlendShapeWeights.Array.data[3]" becomes "blendShape.Smile". An empty string means that
    // the path is not a weight of this target. The name comes from the current mesh, so one must
    // be assigned.
    std::string PropertyPathToAttribute(Morva::Object& target, const std::string& path) const override {
        if (!HasPrefix(path, kBlendShapeWeightPathPrefix) ||
            !IsDerivedFrom(target.GetClassID(), kSkinnedRendererBindingClassID))
            return std::string();
        auto* renderer = dynamic_object_cast<Morva::SkinnedMeshRenderer>(&target);
        Morva::Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
        if (mesh == nullptr) return std::string();
        const char* number = path.c_str() + sizeof(kBlendShapeWeightPathPrefix) - 1;
        char* end = nullptr;
        const long index = std::strtol(number, &end, 10);
        const BlendShapeData& shapes = mesh->GetBlendShapeData();
        // When no digits follow the bracket, strtol leaves end at number. That case is told apart
        // from a real index 0 here, before the range check.
        if (end == number || index < 0 || size_t(index) >= shapes.GetChannelCount()) return std::string();
        return std::string(kBlendShapePrefix) + shapes.GetChannelName(int(index));
    }
    // The way back needs no mesh: the bound index goes straight into the path, so the property
    // must have been bound first.
    std::string AttributeToPropertyPath(const BoundProperty& property) const override {
        return std::string(kBlendShapeWeightPathPrefix) + std::to_string(TargetWord(property)) + "]";
    }
};

// A sprite renderer has a single property to bind here, so nothing needs encoding: the attribute
// is 0, Bind leaves the address alone, and reads and writes go directly to the target.
class SpriteRendererSpriteBinding final : public IAnimationBinding {
  public:
    float ReadFloat(const BoundProperty&) const override { return 0.0f; }
    void WriteFloat(const BoundProperty&, float) const override {}
    void WriteReference(const BoundProperty& property, int32_t instanceID) const override {
        if (auto* renderer = dynamic_object_cast<Morva::SpriteRenderer>(property.target))
            renderer->SetSprite(instanceID);
    }
    int32_t ReadReference(const BoundProperty& property) const override {
        auto* renderer = dynamic_object_cast<Morva::SpriteRenderer>(property.target);
        return renderer != nullptr ? renderer->GetSprite().GetInstanceID() : 0;
    }
    bool RecognizeAttribute(const std::string& attribute, bool isReferenceCurve,
                            GenericBinding& binding) const override {
        if (!isReferenceCurve || attribute != "m_Sprite") return false;
        binding.attribute = 0;
        return true;
    }
    int32_t Bind(Morva::Object&, const GenericBinding&, BoundProperty&) const override { return kSpriteBindingClassID; }
};

// Registration passes on the addresses of these objects, so they need static lifetime.
const RendererMaterialSlotBinding g_RendererMaterialSlotBinding;
const RendererMaterialPropertyBinding g_RendererMaterialPropertyBinding;
const BlendShapeWeightBinding g_BlendShapeWeightBinding;
const SpriteRendererSpriteBinding g_SpriteRendererSpriteBinding;

}  // namespace

// Both bindings share class 25 without competing for an attribute: the slot binding accepts only
// reference curves and the property binding only float curves.
void RegisterRendererAnimationBindings() {
    RegisterAnimationBinding(kRendererBindingClassID, kRendererMaterialSlotBinding, &g_RendererMaterialSlotBinding);
    RegisterAnimationBinding(kRendererBindingClassID, kRendererMaterialPropertyBinding,
                             &g_RendererMaterialPropertyBinding);
}

void RegisterSkinnedMeshRendererAnimationBindings() {
    RegisterAnimationBinding(kSkinnedRendererBindingClassID, kBlendShapeWeightBinding, &g_BlendShapeWeightBinding);
}

void RegisterSpriteRendererAnimationBindings() {
    RegisterAnimationBinding(kSpriteRendererBindingClassID, kSpriteRendererSpriteBinding,
                             &g_SpriteRendererSpriteBinding);
}

// The sprite case leaves the switch for the final return, which also serves any value outside the
// enum, so a valid reference is returned in each case.
const IAnimationBinding& GetRendererAnimationBinding(RendererAnimationBindingType type) {
    switch (type) {
        case kBlendShapeWeightBinding:
            return g_BlendShapeWeightBinding;
        case kRendererMaterialSlotBinding:
            return g_RendererMaterialSlotBinding;
        case kRendererMaterialPropertyBinding:
            return g_RendererMaterialPropertyBinding;
        case kSpriteRendererSpriteBinding:
            break;
    }
    return g_SpriteRendererSpriteBinding;
}

// Passing the running value back into crc32 gives the same result as one call over all the bytes.
// The length is cut into pieces of at most 0x40000000 bytes because uInt may be narrower than
// size_t: 0xA0000000 bytes take two full pieces and one of 0x20000000. The name needs no
// terminator, and a length of 0 returns the initial value.
uint32_t ComputeBlendShapeNameHash(const char* name, size_t length) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most 4 GB per call; names are far shorter, but the loop keeps it exact.
    while (length > 0) {
        const uInt chunk = length > 0x40000000u ? 0x40000000u : uInt(length);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(name), chunk);
        name += chunk;
        length -= chunk;
    }
    return uint32_t(crc);
}
