// Images, classes, fields and methods: the metadata the engine's bridge queries by name.
// Metadata records are plain native memory owned by the runtime and never freed; they hold
// no managed pointers (the System.Type object of a class sits behind a GC handle).
#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/managed/Object.h"

namespace managed {
class Class;
class Field;
class Method;

using ClassGetter = Class* (*)();

// Byte offset of a data member from the object's start.
template <class M, class C>
int32_t MemberOffset(M C::*member) {
    static_assert(sizeof(member) == sizeof(std::ptrdiff_t), "data member pointers are offsets on this ABI");
    return static_cast<int32_t>(std::bit_cast<std::ptrdiff_t>(member));
}

// ECMA-335 element-type codes.
enum class TypeCode : uint8_t {
    Void = 1,
    Boolean = 2,
    Char = 3,
    I1 = 4,
    U1 = 5,
    I2 = 6,
    U2 = 7,
    I4 = 8,
    U4 = 9,
    I8 = 10,
    U8 = 11,
    R4 = 12,
    R8 = 13,
    String = 14,
    Ptr = 15,
    ValueType = 17,
    Class = 18,
    Var = 19,
    Array = 20,
    GenericInst = 21,
    IntPtr = 24,
    Object = 28,
    SzArray = 29,
};

// ECMA-335 attribute bits.
namespace TypeAttr {
inline constexpr uint32_t Public = 0x1;
inline constexpr uint32_t Interface = 0x20;
inline constexpr uint32_t Abstract = 0x80;
inline constexpr uint32_t Sealed = 0x100;
inline constexpr uint32_t Serializable = 0x2000;
}  // namespace TypeAttr
namespace FieldAttr {
inline constexpr uint32_t Private = 0x1;
inline constexpr uint32_t Assembly = 0x3;
inline constexpr uint32_t Family = 0x4;
inline constexpr uint32_t Public = 0x6;
inline constexpr uint32_t AccessMask = 0x7;
inline constexpr uint32_t Static = 0x10;
inline constexpr uint32_t InitOnly = 0x20;
inline constexpr uint32_t Literal = 0x40;
inline constexpr uint32_t NotSerialized = 0x80;
}  // namespace FieldAttr
namespace MethodAttr {
inline constexpr uint32_t Private = 0x1;
inline constexpr uint32_t Public = 0x6;
inline constexpr uint32_t AccessMask = 0x7;
inline constexpr uint32_t Static = 0x10;
inline constexpr uint32_t Virtual = 0x40;
inline constexpr uint32_t Abstract = 0x400;
inline constexpr uint32_t SpecialName = 0x800;
}  // namespace MethodAttr

// Method filter flags of the engine's method searches.
namespace MethodFilter {
inline constexpr uint32_t SkipStatic = 1;
inline constexpr uint32_t SkipInstance = 2;
inline constexpr uint32_t SkipWithParameters = 4;
inline constexpr uint32_t OwnClassOnly = 8;
}  // namespace MethodFilter

inline constexpr int kMaxInvokeArguments = 10;

// An attribute applied to a class, field or method: its class, at most one text argument and the
// numeric arguments after it (AddComponentMenu("UI/Mask", 13): the text, then the order).
struct AttributeData {
    AttributeData(ClassGetter attributeClass, std::string argument, std::vector<double> more = {})
        : klass(attributeClass), text(std::move(argument)), numbers(std::move(more)) {}
    ClassGetter klass;
    std::string text;
    std::vector<double> numbers;
};

class Image {
  public:
    Image(std::string fileName, bool isCorlib);
    const std::string& GetFileName() const { return fileName_; }          // "MorvaEngine.dll"
    const std::string& GetAssemblyName() const { return assemblyName_; }  // "MorvaEngine"
    bool IsCorlib() const { return isCorlib_; }
    // Class by namespace and name; null when missing. Generic classes answer with their definition.
    Class* FindClass(std::string_view ns, std::string_view name) const;
    const std::vector<Class*>& GetClasses() const { return classes_; }

  private:
    friend class Class;
    friend void AddClassToImage(Image*, Class*);
    std::string fileName_, assemblyName_;
    bool isCorlib_;
    std::vector<Class*> classes_;
};

// The images that exist from start-up: the core library, the engine API and the game.
Image* GetCorlibImage();
Image* GetEngineImage();  // "MorvaEngine.dll"
Image* GetGameImage();    // "Assembly-CSharp.dll"
// By file name ("X.dll"), with or without the extension; null when unknown.
Image* FindImage(std::string_view name);
Image* CreateImage(const std::string& fileName);  // tests and plug-ins; returns the existing one when present
std::vector<Image*> GetImages();
// The first class of that namespace and name in the core library, then in every image in order.
Class* FindClassAnywhere(std::string_view ns, std::string_view name);

struct ParamInfo {
    std::string name;
    ClassGetter type = nullptr;  // resolved on query: the class may register later
    bool byRef = false;
};

class Field {
  public:
    const std::string& GetName() const { return name_; }
    uint32_t GetFlags() const { return flags_; }
    bool IsStatic() const { return (flags_ & FieldAttr::Static) != 0; }
    bool IsPublic() const { return (flags_ & FieldAttr::AccessMask) == FieldAttr::Public; }
    Class* GetParent() const { return parent_; }
    Class* GetType() const { return type_ ? type_() : nullptr; }
    // Byte offset inside the object, header included; -1 for a static field.
    int32_t GetOffset() const { return offset_; }
    void* GetStaticAddress() const { return staticAddress_; }
    const std::vector<AttributeData>& GetAttributes() const { return attributes_; }
    bool HasAttribute(Class* attributeClass) const;
    const AttributeData* FindAttribute(Class* attributeClass) const;
    // Address of the field's storage in obj (or of the static); copies the field's value size.
    void* GetAddress(System::Object* obj) const;
    void GetValue(System::Object* obj, void* out) const;
    void SetValue(System::Object* obj, const void* in) const;
    // The value as an object: references as they are, values boxed.
    System::Object* GetValueObject(System::Object* obj) const;
    void SetValueObject(System::Object* obj, System::Object* value) const;  // unboxes for value fields

    Field(std::string name, uint32_t flags, Class* parent, ClassGetter type, int32_t offset, void* staticAddress);
    void AddAttribute(AttributeData a) { attributes_.push_back(std::move(a)); }

  private:
    std::string name_;
    uint32_t flags_;
    Class* parent_;
    ClassGetter type_;
    int32_t offset_;
    void* staticAddress_;
    std::vector<AttributeData> attributes_;
};

// Calls the method: args[i] is the address of a value argument or the reference itself; the
// result is the returned reference, a boxed value, or null for void. May throw ManagedException.
using MethodInvoker = System::Object* (*)(const Method* method, System::Object* self, void** args);

class Method {
  public:
    const std::string& GetName() const { return name_; }
    Class* GetClass() const { return klass_; }
    uint32_t GetFlags() const { return flags_; }
    bool IsStatic() const { return (flags_ & MethodAttr::Static) != 0; }
    bool IsInstance() const { return !IsStatic(); }
    bool IsVirtual() const { return (flags_ & MethodAttr::Virtual) != 0; }
    bool IsPrivate() const { return (flags_ & MethodAttr::AccessMask) == MethodAttr::Private; }
    bool IsGenericDefinition() const { return genericDefinition_; }
    // One of the shorter arities registered for a method's default values: reflection sees the full
    // method only.
    bool IsShorterArity() const { return shorterArity_; }
    // The registered C++ function (member pointer or function pointer bytes), which delegates made
    // from it carry as their identity.
    bool HasIdentity(const uintptr_t identity[2]) const {
        return (identity_[0] | identity_[1]) != 0 && identity_[0] == identity[0] && identity_[1] == identity[1];
    }
    int GetParamCount() const { return static_cast<int>(params_.size()); }
    const ParamInfo& GetParam(int i) const { return params_[static_cast<size_t>(i)]; }
    // Class of parameter i, null when i is out of range (or its class is not registered yet).
    Class* GetParamType(int i) const;
    bool IsParamEnum(int i) const;
    Class* GetReturnType() const { return returnType_ ? returnType_() : nullptr; }
    const std::vector<AttributeData>& GetAttributes() const { return attributes_; }
    bool HasAttribute(Class* attributeClass) const;
    MethodInvoker GetInvoker() const { return invoker_; }
    // Data the invoker needs (default argument values); owned by the method.
    const void* GetInvokerData() const { return invokerData_; }
    // The bound function in the form the invoker calls it (member or function pointer bytes): one
    // invoker serves every method of a signature.
    const void* GetTarget() const { return target_; }
    void SetTarget(const void* bytes, size_t size);
    // "Namespace.Class::Name(System.Int32,MorvaEngine.Vector3&)", as internal-call lookups spell it.
    std::string GetSignatureText() const;
    // Passes the method filter flags (bits 0-2).
    bool PassesFilter(uint32_t filter) const;

    Method(std::string name, Class* klass, uint32_t flags, std::vector<ParamInfo> params, ClassGetter returnType,
           MethodInvoker invoker, const void* invokerData);
    void AddAttribute(AttributeData a) { attributes_.push_back(std::move(a)); }
    void SetGenericDefinition(bool v) { genericDefinition_ = v; }
    void SetParamName(int i, std::string name) { params_[static_cast<size_t>(i)].name = std::move(name); }
    void SetShorterArity(bool v) { shorterArity_ = v; }
    void SetIdentity(uintptr_t first, uintptr_t second) {
        identity_[0] = first;
        identity_[1] = second;
    }

  private:
    std::string name_;
    Class* klass_;
    uint32_t flags_;
    std::vector<ParamInfo> params_;
    ClassGetter returnType_;
    MethodInvoker invoker_;
    const void* invokerData_;
    bool genericDefinition_ = false;
    bool shorterArity_ = false;
    uintptr_t identity_[2] = {0, 0};
    alignas(uintptr_t) unsigned char target_[2 * sizeof(uintptr_t)] = {};
    std::vector<AttributeData> attributes_;
};

struct PropertyInfo {
    std::string name;
    Method* getter = nullptr;
    Method* setter = nullptr;
};

enum class ClassKind : uint8_t { Reference, ValueType, Enum, Interface, Array };

class Class {
  public:
    const std::string& GetName() const { return name_; }
    const std::string& GetNamespace() const { return namespace_; }
    std::string GetFullName() const;  // "Namespace.Name"
    Image* GetImage() const { return image_; }
    Class* GetParent() const { return parent_; }
    const std::vector<ClassGetter>& GetInterfaces() const { return interfaces_; }
    uint32_t GetFlags() const { return flags_; }
    ClassKind GetKind() const { return kind_; }
    TypeCode GetTypeCode() const { return typeCode_; }
    bool IsValueType() const { return kind_ == ClassKind::ValueType || kind_ == ClassKind::Enum; }
    bool IsEnum() const { return kind_ == ClassKind::Enum; }
    bool IsInterface() const { return kind_ == ClassKind::Interface; }
    bool IsArray() const { return kind_ == ClassKind::Array; }
    bool IsAbstract() const { return (flags_ & TypeAttr::Abstract) != 0; }
    bool IsPrimitive() const;
    bool IsGenericDefinition() const { return genericDefinition_; }
    bool IsGenericInstance() const { return genericDefinitionClass_ != nullptr; }
    Class* GetGenericDefinition() const { return genericDefinitionClass_; }
    const std::vector<Class*>& GetGenericArguments() const { return genericArgs_; }
    // Bytes of an instance, header included (for a value type: header + value).
    uint32_t GetInstanceSize() const { return instanceSize_; }
    // Bytes of the value of a value type (no header).
    uint32_t GetValueSize() const { return valueSize_; }
    // Size of one element in an array of this class: the value size, or a pointer for references.
    uint32_t GetArrayElementSize() const;
    // Element class of an array class, underlying class of an enumeration; else null.
    Class* GetElementClass() const { return elementClass_; }
    int GetRank() const { return rank_; }
    // True when instances of the class (or its values) hold no managed references.
    bool IsPointerFree() const { return pointerFree_; }

    bool IsSubclassOf(const Class* base) const;  // the class itself, a base, or an implemented interface
    bool Implements(const Class* iface) const;
    bool HasAttribute(Class* attributeClass) const;
    const std::vector<AttributeData>& GetAttributes() const { return attributes_; }

    // Members the class itself declares, in registration order.
    const std::vector<Field*>& GetFields() const { return fields_; }
    const std::vector<Method*>& GetMethods() const { return methods_; }
    const std::vector<PropertyInfo>& GetProperties() const { return properties_; }
    // Field by name in this class, then its bases.
    Field* FindField(std::string_view name) const;
    PropertyInfo* FindProperty(std::string_view name);
    // Enumeration constants (name, value) in registration order.
    const std::vector<std::pair<std::string, int64_t>>& GetEnumValues() const { return enumValues_; }

    // Creates an instance without running the managed constructor (the C++ field initialisers
    // run; classes with side effects in their constructor provide a NoConstructor constructor).
    // Value types come back boxed with a zeroed value. Null for abstract classes and interfaces.
    System::Object* CreateInstance();
    // A memberwise copy of obj (which must be of this class); null when the class cannot be copied.
    System::Object* Clone(System::Object* obj);
    // The System.Type object of the class (created on first use, never collected): one load
    // once made.
    System::Object* GetTypeObject() {
        System::Object* type = typeObject_.load(std::memory_order_acquire);
        return type != nullptr ? type : MakeTypeObject();
    }

    // Registration (Registration.h builds on these).
    Class(Image* image, std::string ns, std::string name, ClassKind kind, Class* parent);
    using ConstructFn = void (*)(void* memory);
    using CopyFn = void (*)(void* memory, const System::Object* from);
    using FinalizeFn = void (*)(void* obj);
    void SetLayout(uint32_t instanceSize, uint32_t valueSize, bool pointerFree);
    void SetConstruct(ConstructFn construct, FinalizeFn finalize) {
        construct_ = construct;
        finalize_ = finalize;
    }
    void SetCopy(CopyFn copy) { copy_ = copy; }
    // Once, while the class is registered (before anything derives from it).
    void SetParent(Class* parent) { parent_ = parent; }
    ConstructFn GetArrayConstruct() const { return arrayConstruct_; }
    void SetArrayConstructFn(ConstructFn fn) { arrayConstruct_ = fn; }
    // What this class's arrays of rank 1 and 2 are constructed as (set at registration; null: untyped).
    ConstructFn GetElementArrayConstruct(int rank) const { return elementArrays_[rank == 2 ? 1 : 0]; }
    void SetElementArrayConstructs(ConstructFn rank1, ConstructFn rank2) {
        elementArrays_[0] = rank1;
        elementArrays_[1] = rank2;
    }
    void SetTypeCode(TypeCode code) { typeCode_ = code; }
    void SetFlags(uint32_t flags) { flags_ = flags; }
    void SetElementClass(Class* element, int rank) {
        elementClass_ = element;
        rank_ = rank;
    }
    void SetGeneric(Class* definition, std::vector<Class*> args) {
        genericDefinitionClass_ = definition;
        genericArgs_ = std::move(args);
    }
    void SetGenericDefinition(bool v) { genericDefinition_ = v; }
    // Type parameters of a generic definition (0: not declared).
    int GetGenericArity() const { return genericArity_; }
    void SetGenericArity(int arity) { genericArity_ = arity; }
    void AddInterface(ClassGetter iface) { interfaces_.push_back(iface); }
    void AddAttribute(AttributeData a) { attributes_.push_back(std::move(a)); }
    Field* AddField(Field* f);
    Method* AddMethod(Method* m);
    void AddProperty(PropertyInfo p) { properties_.push_back(std::move(p)); }
    void AddEnumValue(std::string name, int64_t value) { enumValues_.emplace_back(std::move(name), value); }
    // Runtime-private data (ToString/Equals hooks of boxed values).
    using BoxToStringFn = System::String* (*)(const void* value);
    void SetBoxToString(BoxToStringFn fn) { boxToString_ = fn; }
    BoxToStringFn GetBoxToString() const { return boxToString_; }
    // A value type's own Equals(object) and GetHashCode() for its boxes (default: the bytes).
    using BoxEqualsFn = bool (*)(const void* value, System::Object* other);
    using BoxHashFn = int32_t (*)(const void* value);
    void SetBoxEquality(BoxEqualsFn equals, BoxHashFn hash) {
        boxEquals_ = equals;
        boxHash_ = hash;
    }
    BoxEqualsFn GetBoxEquals() const { return boxEquals_; }
    BoxHashFn GetBoxHash() const { return boxHash_; }
    // The liveness hook's cached answer for this class (0: not asked; see EngineLiveness in Ref.h).
    mutable uint8_t engineObjectState = 0;
    // The engine bridge's cached per-class answer (its native class ID), tagged with the bridge's
    // table generation so a rebuilt table invalidates it: one atomic word, (generation << 32) | value.
    mutable std::atomic<uint64_t> bridgeCache{0};

  private:
    Image* image_;
    std::string namespace_, name_;
    ClassKind kind_;
    Class* parent_;
    uint32_t flags_ = TypeAttr::Public;
    TypeCode typeCode_ = TypeCode::Class;
    uint32_t instanceSize_ = kObjectHeaderSize;
    uint32_t valueSize_ = 0;
    bool pointerFree_ = false;
    bool genericDefinition_ = false;
    int genericArity_ = 0;
    int rank_ = 0;
    Class* elementClass_ = nullptr;
    Class* genericDefinitionClass_ = nullptr;
    std::vector<Class*> genericArgs_;
    std::vector<ClassGetter> interfaces_;
    std::vector<AttributeData> attributes_;
    std::vector<Field*> fields_;
    std::vector<Method*> methods_;
    std::vector<PropertyInfo> properties_;
    std::vector<std::pair<std::string, int64_t>> enumValues_;
    ConstructFn construct_ = nullptr;
    FinalizeFn finalize_ = nullptr;
    CopyFn copy_ = nullptr;
    std::atomic<ConstructFn> arrayConstruct_{nullptr};
    ConstructFn elementArrays_[2] = {nullptr, nullptr};
    BoxToStringFn boxToString_ = nullptr;
    BoxEqualsFn boxEquals_ = nullptr;
    BoxHashFn boxHash_ = nullptr;
    std::atomic<uint32_t> typeHandle_{0};
    // The handle's target, read without the handle table; the handle keeps it alive and the
    // collector never moves objects.
    std::atomic<System::Object*> typeObject_{nullptr};
    System::Object* MakeTypeObject();
};

// Array class of an element class (rank 1 or 2), created on first use.
Class* GetArrayClass(Class* element, int rank);
// A closed generic class of a definition ("List`1" with System.Int32); null when not created yet.
Class* FindClosedGeneric(Class* definition, const std::vector<Class*>& args);
// Implementation of a virtual or interface method for obj's class; non-virtual methods come back unchanged.
const Method* ResolveVirtualMethod(System::Object* obj, const Method* method);
}  // namespace managed
