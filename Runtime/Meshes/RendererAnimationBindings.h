#pragma once
// The renderers' animation bindings: object-reference curves that swap the material in one of a
// renderer's slots, float curves that animate one value of a material property through the
// renderer's property block (the shared material never changes), float curves on a skinned mesh
// renderer's blend-shape weights ("blendShape." and the channel name) and object-reference curves
// that swap a sprite renderer's sprite. Each renderer class registers the bindings of its own
// properties from its post-initialise step; the bindings are stateless and live for the process.

#include <cstddef>
#include <cstdint>

class IAnimationBinding;

enum RendererAnimationBindingType : int {
    kBlendShapeWeightBinding = 20,
    kRendererMaterialSlotBinding = 21,
    kRendererMaterialPropertyBinding = 22,
    kSpriteRendererSpriteBinding = 23,
};

const IAnimationBinding& GetRendererAnimationBinding(RendererAnimationBindingType type);

// The post-initialise steps: Renderer (class 25: material slots and material properties),
// SkinnedMeshRenderer (137: blend-shape weights), SpriteRenderer (212: the sprite).
void RegisterRendererAnimationBindings();
void RegisterSkinnedMeshRendererAnimationBindings();
void RegisterSpriteRendererAnimationBindings();

// The attribute of a "blendShape." curve: the standard CRC-32 of the channel name's bytes.
uint32_t ComputeBlendShapeNameHash(const char* name, size_t length);
