#pragma once
// The generic binding cache: turns an animated value of a clip (a GenericBinding: hashes of the
// transform path and of the property) into a bound property of an object below the animated root,
// through which the skeletal animator reads defaults and writes evaluated values. Plain serialized
// fields (floats, booleans and a script's object references) are found in a table per class and per
// script class built once from the type tree; other properties are served by bindings that their
// subsystems register under a custom binding type.

#include <cstdint>

#include "Runtime/Core/Objects/AnimationBinding.h"

namespace Morva {
class Transform;
}

class AnimationBindingCache {
  public:
    static constexpr int kCustomBindingTypeCount = 25;
    static constexpr int kBindableClassCount = 236;

    AnimationBindingCache();
    ~AnimationBindingCache();
    AnimationBindingCache(const AnimationBindingCache&) = delete;
    AnimationBindingCache& operator=(const AnimationBindingCache&) = delete;

    void RegisterIAnimationBinding(int classID, int customType, const IAnimationBinding* binding);
    const IAnimationBinding* GetCustomBinding(int customType) const;

    // The curve's path is already resolved to the transform; property is filled when bound. Returns
    // a value type code, or -1 (property kind 0) when the value cannot be bound.
    int32_t BindFloat(const GenericBinding& binding, Morva::Transform& transform, BoundProperty& property);
    int32_t BindObjectReference(const GenericBinding& binding, Morva::Transform& transform, BoundProperty& property);

    // Frees every script class's table (script classes can be reloaded).
    void ClearScriptTables();
    size_t GetClassTableCount() const;
    size_t GetScriptTableCount() const;

  private:
    struct Impl;
    Impl* m_Impl;
};

// The process's cache, made on first use; it receives the custom bindings that the classes owning
// them register (RegisterAnimationBinding).
AnimationBindingCache& GetAnimationBindingCache();
void DestroyAnimationBindingCache();
// Enters the cache's creation and clean-up in the engine's start-up table (once).
void RegisterAnimationBindingCacheLifetime();

float ReadBoundFloat(const BoundProperty& property);
// True when the stored value changed (custom and active-state writes report no change).
bool WriteBoundFloat(const BoundProperty& property, float value);
int32_t ReadBoundReference(const BoundProperty& property);
bool WriteBoundReference(const BoundProperty& property, int32_t instanceID);
