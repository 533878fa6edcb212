#pragma once
// The renderers' animation bindings: object-reference curves that swap the material in one of a
// renderer's slots, float curves that animate one value of a material property through the
// renderer's property block (the shared material never changes), float curves on a skinned mesh
// renderer's blend-shape weights ("blendShape." and the channel name) and object-reference curves
// that swap a sprite renderer's sprite. The animation binding cache registers them under their
// custom binding types when it is made; the bindings are stateless and live for the process.

#include <cstddef>
#include <cstdint>

class IAnimationBinding;

enum RendererAnimationBindingType : int {
    kBlendShapeWeightBinding = 20,
    kRendererMaterialSlotBinding = 21,
    kRendererMaterialPropertyBinding = 22,
    kSpriteRendererSpriteBinding = 23,
};

struct RendererAnimationBindingEntry {
    int classID;
    int customType;
    const IAnimationBinding* binding;
};

// The four bindings with the class each serves; count receives their number.
const RendererAnimationBindingEntry* GetRendererAnimationBindings(size_t& count);
const IAnimationBinding& GetRendererAnimationBinding(RendererAnimationBindingType type);

// The attribute of a "blendShape." curve: the standard CRC-32 of the channel name's bytes.
uint32_t ComputeBlendShapeNameHash(const char* name, size_t length);
