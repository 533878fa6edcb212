#pragma once
// What an animated value of a clip is and how a property that is not a plain serialized field is
// animated: the 16-byte GenericBinding a clip stores, the BoundProperty it binds to, and the
// IAnimationBinding that a subsystem implements for its own properties (blend-shape weights,
// renderer materials, sprites, a script's enabled state). The subsystems register their bindings
// from their classes' post-initialise step; the animation module's binding cache receives them. The
// seam sits here so that those subsystems need not link the animation module.

#include <cstdint>
#include <string>

namespace Morva {
class Object;
}

#pragma pack(push, 1)
struct GenericBinding {
    uint32_t path = 0;
    uint32_t attribute = 0;
    int32_t script = 0;  // instance ID
    uint16_t classID = 0;
    uint8_t customType = 0;
    uint8_t isPPtrCurve = 0;
};
#pragma pack(pop)
static_assert(sizeof(GenericBinding) == 16, "GenericBinding is stored as 16 packed bytes");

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

// Registers a custom binding for the class that owns the property under its custom binding type.
// Every registration is kept for the process and handed to the receiver, at once when one is
// installed, else when one is installed later (again to each receiver installed after it).
void RegisterAnimationBinding(int classID, int customType, const IAnimationBinding* binding);

// The animation module's binding cache installs its receiver when it is made and removes it (null)
// when it is destroyed.
typedef void (*AnimationBindingReceiver)(int classID, int customType, const IAnimationBinding* binding);
void SetAnimationBindingReceiver(AnimationBindingReceiver receiver);
