#pragma once
// The generic binding cache: turns an animated value of a clip (a GenericBinding: hashes of the
// transform path and of the property) into a bound property of an object below the animated root,
// through which the skeletal animator reads defaults and writes evaluated values. Plain serialized
// fields (floats, booleans and a script's object references) are found in a table per class and per
// script class built once from the type tree; other properties are served by bindings that their
// subsystems register under a custom binding type.

#include <cstdint>
#include <string>

struct GenericBinding;
namespace Morva {
class Transform;
}
namespace Morva {
class Object;
}

class IAnimationBinding;

// All zero: unbound.
struct BoundProperty {
    void* address = nullptr;  // the field; custom kinds store what their binding needs
    int32_t kind = 0;         // see AnimationBindingKind; 20..24: the custom binding type
    const IAnimationBinding* customBinding = nullptr;
    Morva::Object* target = nullptr;
};

enum AnimationBindingKind : int32_t {
    kBoundNone = 0,
    kBoundFloatField = 5,
    kBoundBoolField = 6,
    kBoundGameObjectActive = 7,
    kBoundScriptReference = 9,
};

// Value type codes of the bind operations (a reference curve answers the referenced class ID).
constexpr int32_t kUnboundValue = -1;
constexpr int32_t kBoolValueType = 100001;
constexpr int32_t kFloatValueType = 100002;

// A property that is not a plain field; implementations are stateless and live for the process.
class IAnimationBinding {
  public:
    virtual float ReadFloat(const BoundProperty& property) const = 0;
    virtual void WriteFloat(const BoundProperty& property, float value) const = 0;
    virtual void WriteReference(const BoundProperty& property, int32_t instanceID) const = 0;
    virtual int32_t ReadReference(const BoundProperty& property) const = 0;
    // For tools: whether the attribute name is served here (fills the binding's attribute).
    virtual bool RecognizeAttribute(const std::string& attribute, bool isReferenceCurve,
                                    GenericBinding& binding) const = 0;
    // Fills the prepared property; a value type code, or -1 when the binding does not apply.
    virtual int32_t Bind(Morva::Object& target, const GenericBinding& binding, BoundProperty& property) const = 0;
    virtual std::string PropertyPathToAttribute(Morva::Object&, const std::string&) const { return std::string(); }
    virtual std::string AttributeToPropertyPath(const BoundProperty&) const { return std::string(); }

  protected:
    ~IAnimationBinding() = default;
};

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

// The process's cache, made on first use with the engine's own custom bindings registered.
AnimationBindingCache& GetAnimationBindingCache();
void DestroyAnimationBindingCache();
// Enters the cache's creation and clean-up in the engine's start-up table (once).
void RegisterAnimationBindingCacheLifetime();

float ReadBoundFloat(const BoundProperty& property);
// True when the stored value changed (custom and active-state writes report no change).
bool WriteBoundFloat(const BoundProperty& property, float value);
int32_t ReadBoundReference(const BoundProperty& property);
bool WriteBoundReference(const BoundProperty& property, int32_t instanceID);
