/*
 * Holds the process-wide tables of images and classes, and implements the field, method and class
 * records that registration fills and reflection reads. Images come first, then a setup function
 * makes a Class, then the builders in reg append its members, and from then on lookups find it by
 * image and name, by element and rank, or by generic definition and arguments. The tables share
 * one mutex, so code here drops the lock before it calls class getters or build callbacks, and
 * settles races when it inserts. A class's own member lists are appended to without that lock. Bad
 * registrations log and abort, while misuse at run time throws managed exceptions or returns null.
 */
#include "platform/managed/Metadata.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/Registration.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/Type.h"

namespace managed {
namespace {
// One non-recursive mutex guards all the tables: a function that holds it must not call another
// that locks it.
struct Registry {
    std::mutex mutex;
    std::vector<Image*> images;
    std::unordered_map<std::string, Class*> byName;  // per image: key "image\0ns.name"
    std::map<std::pair<Class*, int>, Class*> arrays;
    std::map<std::pair<Class*, std::vector<Class*>>, Class*> closed;
    // Compared by address only, which lets IsRegisteredClass answer for a pointer that may not be
    // a class at all.
    std::unordered_set<const Class*> all;
};
// Built on first use and never deleted, so it is usable from static initialisers and stays valid
// while other statics are destroyed at exit.
Registry& Reg() {
    static Registry* r = new Registry;
    return *r;
}
// The NUL keeps the file name apart from the rest. The dot is added even for an empty namespace:
// class C without one in "a.dll" gives "a.dll\0.C", unlike GetFullName, which then leaves the dot
// out.
std::string Key(const Image* image, std::string_view ns, std::string_view name) {
    std::string k = image->GetFileName();
    k.push_back('\0');
    k.append(ns);
    k.push_back('.');
    k.append(name);
    return k;
}
Image* g_corlib = nullptr;
Image* g_engine = nullptr;
Image* g_game = nullptr;
// "mscorlib.dll" becomes "mscorlib". The match is case-sensitive, and a bare ".dll" stays as it is
// because the name must be longer than four characters.
std::string StripExtension(std::string_view n) {
    if (n.size() > 4 && (n.substr(n.size() - 4) == ".dll" || n.substr(n.size() - 4) == ".exe")) {
        n = n.substr(0, n.size() - 4);
    }
    return std::string(n);
}
}  // namespace

// k is hashed and compared but never dereferenced. The liveness walk depends on this, since it
// passes the second word of arbitrary heap blocks.
bool IsRegisteredClass(const Class* k) {
    Registry& r = Reg();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.all.count(k) != 0;
}

// The second initialiser reads the member fileName_, not the parameter that was just moved from,
// so fileName_ has to be declared before assemblyName_.
Image::Image(std::string fileName, bool isCorlib)
    : fileName_(std::move(fileName)), assemblyName_(StripExtension(fileName_)), isCorlib_(isCorlib) {}

Class* Image::FindClass(std::string_view ns, std::string_view name) const {
    Registry& r = Reg();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.byName.find(Key(this, ns, name));
    return it == r.byName.end() ? nullptr : it->second;
}

void AddClassToImage(Image* image, Class* klass) {
    Registry& r = Reg();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.all.insert(klass);
    // A class without an image still counts as registered, but no lookup by name can find it.
    if (image == nullptr) return;
    image->classes_.push_back(klass);
    // Closed types of a generic script class share their definition's name; lookups by name find the definition.
    Class*& entry = r.byName[Key(image, klass->GetNamespace(), klass->GetName())];
    // A definition keeps its entry once it is there, and replaces a closed type that was
    // registered before it. Between two ordinary classes with the same key, the later one wins.
    if (entry == nullptr || !entry->IsGenericDefinition()) entry = klass;
}

// The order matters: CreateImage marks an image as the core library when the image list is still
// empty, so "mscorlib.dll" has to be made first.
void CreateStandardImages() {
    g_corlib = CreateImage("mscorlib.dll");
    g_engine = CreateImage("MorvaEngine.dll");
    g_game = CreateImage("Assembly-CSharp.dll");
}

Image* GetCorlibImage() { return g_corlib; }
Image* GetEngineImage() { return g_engine; }
Image* GetGameImage() { return g_game; }

Image* CreateImage(const std::string& fileName) {
    // FindImage takes the lock itself, so this must run before the lock below. A name that is
    // already known returns the existing image.
    if (Image* existing = FindImage(fileName)) return existing;
    Registry& r = Reg();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto* image = new Image(fileName, r.images.empty());
    r.images.push_back(image);
    return image;
}

Image* FindImage(std::string_view name) {
    Registry& r = Reg();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Names match in full or with the extension stripped, so "mscorlib", "mscorlib.dll" and
    // "mscorlib.exe" all find the image "mscorlib.dll".
    std::string wanted = StripExtension(name);
    for (Image* i : r.images) {
        if (i->GetFileName() == name || i->GetAssemblyName() == wanted) return i;
    }
    return nullptr;
}

// Returns a copy, so callers can loop without the lock. FindClassAnywhere needs this, because
// FindClass locks on each call.
std::vector<Image*> GetImages() {
    Registry& r = Reg();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.images;
}

// Searches the images in the order they were created; when two hold the same full name, the
// earlier image wins.
Class* FindClassAnywhere(std::string_view ns, std::string_view name) {
    for (Image* i : GetImages()) {
        if (Class* k = i->FindClass(ns, name)) return k;
    }
    return nullptr;
}

// ---- Field

Field::Field(std::string name, uint32_t flags, Class* parent, ClassGetter type, int32_t offset, void* staticAddress)
    : name_(std::move(name)),
      flags_(flags),
      parent_(parent),
      type_(type),
      offset_(offset),
      staticAddress_(staticAddress) {}

// The subclass test means that asking for a base attribute also finds one derived from it, and the
// first in list order is returned. The result points into the list, so adding attributes may
// invalidate it.
static const AttributeData* FindIn(const std::vector<AttributeData>& list, Class* attributeClass) {
    for (const AttributeData& a : list) {
        Class* k = a.klass ? a.klass() : nullptr;
        if (k != nullptr && k->IsSubclassOf(attributeClass)) return &a;
    }
    return nullptr;
}

bool Field::HasAttribute(Class* attributeClass) const { return FindAttribute(attributeClass) != nullptr; }
const AttributeData* Field::FindAttribute(Class* attributeClass) const {
    return attributeClass ? FindIn(attributes_, attributeClass) : nullptr;
}

// References, and fields whose type is unknown, are moved as one pointer; value types are moved at
// their unboxed size.
static uint32_t ValueSizeOf(Class* type) { return type && type->IsValueType() ? type->GetValueSize() : sizeof(void*); }

// A static field ignores obj, so null is fine there. For an instance field the offset counts from
// the start of the object, header included.
void* Field::GetAddress(System::Object* obj) const {
    if (IsStatic()) return staticAddress_;
    if (obj == nullptr) ThrowNew<System::NullReferenceException>("field %s of a null object", name_.c_str());
    return reinterpret_cast<char*>(obj) + offset_;
}

// Copies raw bits without a type check: out must have room for the value size, or for one pointer
// when the field holds a reference.
void Field::GetValue(System::Object* obj, void* out) const {
    std::memcpy(out, GetAddress(obj), ValueSizeOf(GetType()));
}

void Field::SetValue(System::Object* obj, const void* in) const {
    std::memcpy(GetAddress(obj), in, ValueSizeOf(GetType()));
}

System::Object* Field::GetValueObject(System::Object* obj) const {
    Class* type = GetType();
    void* address = GetAddress(obj);
    if (type && type->IsValueType()) return Box(type, address);
    return *static_cast<System::Object**>(address);
}

// Unlike SetValue, this checks the type before it writes: value types go through CheckUnbox,
// references through IsSubclassOf. A null reference is stored without a check.
void Field::SetValueObject(System::Object* obj, System::Object* value) const {
    Class* type = GetType();
    void* address = GetAddress(obj);
    if (type && type->IsValueType()) {
        CheckUnbox(value, type);
        std::memcpy(address, UnboxAddress(value), type->GetValueSize());
        return;
    }
    if (value && type && !value->GetClass()->IsSubclassOf(type)) ThrowInvalidCast(value->GetClass(), type);
    *static_cast<System::Object**>(address) = value;
}

// ---- Method

Method::Method(std::string name, Class* klass, uint32_t flags, std::vector<ParamInfo> params, ClassGetter returnType,
               MethodInvoker invoker, const void* invokerData)
    : name_(std::move(name)),
      klass_(klass),
      flags_(flags),
      params_(std::move(params)),
      returnType_(returnType),
      invoker_(invoker),
      invokerData_(invokerData) {}

void Method::SetTarget(const void* bytes, size_t size) {
    // target_ has a fixed size, so the check has to come before the copy. A callable that does not
    // fit stops start-up instead of overrunning the record.
    if (size > sizeof(target_)) FatalRegistration("a bound function too large for its record:", name_.c_str());
    std::memcpy(target_, bytes, size);
}

// Null means either an index out of range or a parameter without a known class; GetSignatureText
// prints the latter as "?".
Class* Method::GetParamType(int i) const {
    if (i < 0 || i >= GetParamCount()) return nullptr;
    ClassGetter g = params_[static_cast<size_t>(i)].type;
    return g ? g() : nullptr;
}

bool Method::IsParamEnum(int i) const {
    Class* k = GetParamType(i);
    return k != nullptr && k->IsEnum();
}

bool Method::HasAttribute(Class* attributeClass) const {
    return attributeClass && FindIn(attributes_, attributeClass) != nullptr;
}

// For a method M of Ns.C that takes an Ns.A and an Ns.B by reference, this gives
// "Ns.C::M(Ns.A,Ns.B&)".
std::string Method::GetSignatureText() const {
    std::string s = klass_->GetFullName() + "::" + name_ + "(";
    for (int i = 0; i < GetParamCount(); ++i) {
        if (i) s += ",";
        Class* k = GetParamType(i);
        s += k ? k->GetFullName() : std::string("?");
        if (params_[static_cast<size_t>(i)].byRef) s += "&";
    }
    return s + ")";
}

bool Method::PassesFilter(uint32_t filter) const {
    // A filter with none of its three low bits set lets every method through; otherwise each skip
    // flag can reject the method on its own.
    if ((filter & 7) == 0) return true;
    if ((filter & MethodFilter::SkipInstance) && IsInstance()) return false;
    if ((filter & MethodFilter::SkipStatic) && IsStatic()) return false;
    return (filter & MethodFilter::SkipWithParameters) == 0 || params_.empty();
}

// ---- Class

Class::Class(Image* image, std::string ns, std::string name, ClassKind kind, Class* parent)
    : image_(image), namespace_(std::move(ns)), name_(std::move(name)), kind_(kind), parent_(parent) {
    // SetupInterface sets no flags itself, so interfaces get theirs here.
    if (kind == ClassKind::Interface) flags_ |= TypeAttr::Interface | TypeAttr::Abstract;
}

// Builds an array's name from its element, recursively: an array of Ns.C[] is "Ns.C[][]", and a
// rank 2 array of Ns.C is "Ns.C[,]".
std::string Class::GetFullName() const {
    if (kind_ == ClassKind::Array && elementClass_) {
        return elementClass_->GetFullName() + (rank_ == 2 ? "[,]" : "[]");
    }
    return namespace_.empty() ? name_ : namespace_ + "." + name_;
}

// Relies on the order of TypeCode: a code inserted between Boolean and R8 would count as
// primitive. IntPtr is tested by itself.
bool Class::IsPrimitive() const {
    return (typeCode_ >= TypeCode::Boolean && typeCode_ <= TypeCode::R8) || typeCode_ == TypeCode::IntPtr;
}

// Asked of the element class, not of the array class: it is the width of one slot, which is a
// pointer for reference types.
uint32_t Class::GetArrayElementSize() const { return IsValueType() ? valueSize_ : sizeof(void*); }

// Looks at the interfaces of each class up the parent chain, and recursively at the interfaces
// those extend. It does not test whether this class is iface itself; IsSubclassOf does that first.
bool Class::Implements(const Class* iface) const {
    for (const Class* c = this; c; c = c->parent_) {
        for (ClassGetter g : c->interfaces_) {
            Class* i = g ? g() : nullptr;
            if (i == nullptr) continue;
            if (i == iface || i->Implements(iface)) return true;
        }
    }
    return false;
}

// A class counts as a subclass of itself. The slower interface search runs only when base is an
// interface, and a null base gives false.
bool Class::IsSubclassOf(const Class* base) const {
    if (base == nullptr) return false;
    for (const Class* c = this; c; c = c->parent_) {
        if (c == base) return true;
    }
    return base->IsInterface() && Implements(base);
}

bool Class::HasAttribute(Class* attributeClass) const {
    return attributeClass && FindIn(attributes_, attributeClass) != nullptr;
}

// The most derived class is searched first, so its field hides one of the same name in a base.
Field* Class::FindField(std::string_view name) const {
    for (const Class* c = this; c; c = c->parent_) {
        for (Field* f : c->fields_) {
            if (f->GetName() == name) return f;
        }
    }
    return nullptr;
}

PropertyInfo* Class::FindProperty(std::string_view name) {
    for (Class* c = this; c; c = c->parent_) {
        for (PropertyInfo& p : c->properties_) {
            if (p.name == name) return &p;
        }
    }
    return nullptr;
}

void Class::SetLayout(uint32_t instanceSize, uint32_t valueSize, bool pointerFree) {
    instanceSize_ = instanceSize;
    valueSize_ = valueSize;
    pointerFree_ = pointerFree;
}

Field* Class::AddField(Field* f) {
    fields_.push_back(f);
    return f;
}

Method* Class::AddMethod(Method* m) {
    methods_.push_back(m);
    return m;
}

System::Object* Class::CreateInstance() {
    if (IsValueType()) {
        // At least one byte, so that data() is a real address even for a value type of size zero.
        std::vector<unsigned char> zero(valueSize_ ? valueSize_ : 1);
        return Box(this, zero.data());
    }
    // Abstract classes and those without a constructor function give null rather than an
    // exception, so callers must test the result.
    if (construct_ == nullptr || IsAbstract()) return nullptr;
    void* mem = AllocObjectMemory(instanceSize_, pointerFree_);
    {
        // The scope covers the constructor call alone and ends before the finalizer is registered.
        detail::ConstructingScope scope(this);
        construct_(mem);
    }
    // Registered only after the constructor has returned, so an object whose constructor throws
    // never gets a finalizer.
    if (finalize_) RegisterObjectFinalizer(mem, finalize_);
    return static_cast<System::Object*>(mem);
}

// Makes a shallow copy. Strings return themselves, and a class without a copy function gives null.
System::Object* Class::Clone(System::Object* obj) {
    if (obj == nullptr) return nullptr;
    if (IsValueType()) return Box(this, UnboxAddress(obj));
    if (typeCode_ == TypeCode::String) return obj;  // immutable
    if (IsArray()) {
        auto* a = static_cast<ArrayBase*>(obj);
        ArrayBase* copy = rank_ == 2 ? NewArray2D(elementClass_, a->GetLength(0), a->GetLength(1))
                                     : NewArray(elementClass_, a->Length());
        // Copies the slots as raw bits, so a cloned array of references points to the same objects
        // as the source.
        std::memcpy(copy->Data(), a->Data(),
                    static_cast<size_t>(a->Length()) * GetElementClass()->GetArrayElementSize());
        return copy;
    }
    if (copy_ == nullptr) return nullptr;
    void* mem = AllocObjectMemory(instanceSize_, pointerFree_);
    {
        detail::ConstructingScope scope(this);
        copy_(mem, obj);
    }
    if (finalize_) RegisterObjectFinalizer(mem, finalize_);
    return static_cast<System::Object*>(mem);
}

// Threads may race to make the type object. The exchange from 0 lets one handle win; a loser frees
// its own and reads the target through the winner's, so all of them return the same object.
System::Object* Class::MakeTypeObject() {
    if (typeHandle_.load(std::memory_order_acquire) == 0) {
        uint32_t handle = NewGCHandle(New<System::Type>(this));
        uint32_t expected = 0;
        if (!typeHandle_.compare_exchange_strong(expected, handle)) FreeGCHandle(handle);  // another thread won
    }
    System::Object* type = GetGCHandleTarget(typeHandle_.load(std::memory_order_acquire));
    typeObject_.store(type, std::memory_order_release);
    return type;
}

// ---- Arrays, generics, value types

Class* GetArrayClass(Class* element, int rank) {
    // Only ranks 1 and 2 exist; anything else gives null, as does a null element.
    if (element == nullptr || (rank != 1 && rank != 2)) return nullptr;
    Registry& r = Reg();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.arrays.find({element, rank});
        if (it != r.arrays.end()) return it->second;
    }
    auto* k = new Class(element->GetImage(), element->GetNamespace(), element->GetName() + (rank == 2 ? "[,]" : "[]"),
                        ClassKind::Array, ClassOf<ArrayBase>());
    // The collector may skip the array only when its slots are values without pointers. For a
    // reference element, IsPointerFree describes the object and not the slot that points to it,
    // hence the IsValueType test as well.
    k->SetLayout(ArrayBase::kDataOffset, 0, element->IsValueType() && element->IsPointerFree());
    k->SetTypeCode(rank == 1 ? TypeCode::SzArray : TypeCode::Array);
    k->SetElementClass(element, rank);
    k->SetFlags(TypeAttr::Public | TypeAttr::Sealed | TypeAttr::Serializable);
    if (Class::ConstructFn typed = element->GetElementArrayConstruct(rank)) k->SetArrayConstructFn(typed);
    std::lock_guard<std::mutex> lock(r.mutex);
    // The class was built outside the lock, so another thread may have added the same one
    // meanwhile. emplace keeps the existing entry, and every caller gets the class that is in the
    // map.
    auto [it, inserted] = r.arrays.emplace(std::make_pair(element, rank), k);
    if (inserted) r.all.insert(k);
    return it->second;
}

// The arguments are compared in order by address, so <A, B> and <B, A> are different classes.
Class* FindClosedGeneric(Class* definition, const std::vector<Class*>& args) {
    Registry& r = Reg();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.closed.find({definition, args});
    return it == r.closed.end() ? nullptr : it->second;
}

Class* GetOrCreateClosedGeneric(Class* definition, const std::vector<Class*>& args, uint32_t instanceSize,
                                void (*construct)(void*), void (*build)(Class*)) {
    return GetOrCreateClosedGeneric(definition, args, definition->GetParent(), instanceSize, construct, build);
}

Class* GetOrCreateClosedGeneric(Class* definition, const std::vector<Class*>& args, Class* parent,
                                uint32_t instanceSize, void (*construct)(void*), void (*build)(Class*)) {
    if (Class* k = FindClosedGeneric(definition, args)) return k;
    auto* k = new Class(definition->GetImage(), definition->GetNamespace(), definition->GetName(), ClassKind::Reference,
                        parent);
    k->SetLayout(instanceSize, 0, false);
    k->SetConstruct(construct, nullptr);
    k->SetGeneric(definition, args);
    k->SetTypeCode(TypeCode::GenericInst);
    k->SetFlags(definition->GetFlags());
    for (ClassGetter i : definition->GetInterfaces()) k->AddInterface(i);
    // Runs without the lock, so the callback may look up or create other classes. The class enters
    // the map only afterwards, so no thread can find it there half built.
    if (build) build(k);
    Registry& r = Reg();
    std::lock_guard<std::mutex> lock(r.mutex);
    // If another thread closed the same type first, its class is returned and k is not registered.
    auto [it, inserted] = r.closed.emplace(std::make_pair(definition, args), k);
    if (inserted) r.all.insert(k);
    return it->second;
}

Class* CloseGenericClass(Class*& slot, Class* definition, Class* const* args, size_t count, const char* closedType,
                         Class* parent, uint32_t instanceSize, void (*construct)(void*), void (*build)(Class*)) {
    // Must come first: the lines below dereference the definition and use the arguments as a key.
    CheckClosedGeneric(definition, args, count, closedType);
    slot = GetOrCreateClosedGeneric(definition, std::vector<Class*>(args, args + count),
                                    parent ? parent : definition->GetParent(), instanceSize, construct, build);
    return slot;
}

Class* SetupReferenceClass(Image* image, const char* ns, const char* name, Class** slot, ClassGetter base,
                           uint32_t flags, uint32_t instanceSize, bool pointerFree, void (*construct)(void*),
                           void (*finalize)(void*), void (*copy)(void*, const System::Object*)) {
    // The class exists before its base is resolved: a base closed over the class itself
    // (class Sound : MonoSingleton<Sound>) finds it as its type argument.
    auto* k = new Class(image, ns, name, ClassKind::Reference, nullptr);
    *slot = k;
    // Without a base getter the parent stays null, which ends the parent walks used by member
    // lookup and subclass tests.
    if (base) {
        Class* parent = base();
        if (!parent) FatalRegistration("base class not registered before", name);
        k->SetParent(parent);
    }
    k->SetFlags(flags);
    k->SetLayout(instanceSize, 0, pointerFree);
    if (construct) k->SetConstruct(construct, finalize);
    if (copy) k->SetCopy(copy);
    // Comes last, so that a lookup by name finds the class with its parent, flags and layout
    // already set.
    AddClassToImage(image, k);
    return k;
}

Class* RegisterGenericDefinition(Image* image, const char* ns, const char* name, int arity) {
    return RegisterGenericDefinition(image, ns, name, arity, ClassOf<System::Object>());
}

// An arity of 0 turns off the argument count check in CheckClosedGeneric.
Class* RegisterGenericDefinition(Image* image, const char* ns, const char* name, int arity, Class* parent) {
    auto* k = new Class(image, ns, name, ClassKind::Reference, parent);
    k->SetGenericDefinition(true);
    k->SetTypeCode(TypeCode::Class);
    k->SetGenericArity(arity);
    AddClassToImage(image, k);
    return k;
}

// The instance size is that of the boxed form: a 4-byte value has a value size of 4 and an
// instance size of the object header plus 4.
void SetupValueType(Class* k, uint32_t size, bool pointerFree, TypeCode code) {
    k->SetLayout(static_cast<uint32_t>(kObjectHeaderSize) + size, size, pointerFree);
    k->SetTypeCode(code);
    k->SetFlags(TypeAttr::Public | TypeAttr::Sealed | TypeAttr::Serializable);
}

Class* SetupEnum(Image* image, const char* ns, const char* name, uint32_t size, Class* underlying) {
    auto* k = new Class(image, ns, name, ClassKind::Enum, GetEnumBaseClass());
    k->SetLayout(static_cast<uint32_t>(kObjectHeaderSize) + size, size, true);
    k->SetTypeCode(TypeCode::ValueType);
    // An enum keeps its underlying integer class in the element slot with rank 0; its kind is
    // still Enum, so it is not treated as an array.
    k->SetElementClass(underlying, 0);
    k->SetFlags(TypeAttr::Public | TypeAttr::Sealed | TypeAttr::Serializable);
    AddClassToImage(image, k);
    return k;
}

Class* SetupInterface(Image* image, const char* ns, const char* name) {
    auto* k = new Class(image, ns, name, ClassKind::Interface, nullptr);
    AddClassToImage(image, k);
    return k;
}

void AddAbstractMethod(Class* k, const char* name, int paramCount, ClassGetter returnType) {
    std::vector<ParamInfo> params(static_cast<size_t>(paramCount));
    k->AddMethod(new Method(name, k, MethodAttr::Public | MethodAttr::Virtual | MethodAttr::Abstract, std::move(params),
                            returnType, &AbstractMethodInvoker, nullptr));
}

// The checks go from the definition to its arguments, since the later ones dereference what the
// earlier ones tested. Closing a definition of arity 1 with two arguments logs both counts and
// aborts.
void CheckClosedGeneric(Class* definition, Class* const* args, size_t count, const char* closedType) {
    if (definition == nullptr) FatalRegistration("generic definition not registered at start-up for", closedType);
    if (!definition->IsGenericDefinition()) FatalRegistration("not a generic definition:", closedType);
    if (definition->GetGenericArity() != 0 && static_cast<size_t>(definition->GetGenericArity()) != count) {
        Log(LogLevel::Error, "class registration failed: %s takes %d type arguments, %s gives %zu",
            definition->GetFullName().c_str(), definition->GetGenericArity(), closedType, count);
        std::abort();
    }
    for (size_t i = 0; i < count; ++i) {
        if (args[i] == nullptr) {
            Log(LogLevel::Error, "class registration failed: type argument %zu of %s is not a registered class", i,
                closedType);
            std::abort();
        }
    }
}

namespace reg {
// Parameters are named "arg0", "arg1" and so on until SetParameterNames replaces them. SetTarget
// copies the callable's bytes, so the caller's buffer need not outlive this call.
Method* AddMethodRecord(Class* klass, const char* name, uint32_t flags, const ParamSpec* params, size_t count,
                        ClassGetter returnType, MethodInvoker invoker, const void* data, uintptr_t identityFirst,
                        uintptr_t identitySecond, const void* target, size_t targetSize) {
    std::vector<ParamInfo> infos;
    infos.reserve(count);
    for (size_t i = 0; i < count; ++i)
        infos.push_back(ParamInfo{"arg" + std::to_string(i), params[i].type, params[i].byRef});
    auto* m = new Method(name, klass, flags, std::move(infos), returnType, invoker, data);
    m->SetIdentity(identityFirst, identitySecond);
    m->SetTarget(target, targetSize);
    return klass->AddMethod(m);
}

void BuilderCore::AddFieldRecord(const char* name, uint32_t flags, ClassGetter type, int32_t offset, void* address) {
    // Remembers what was added last, so that AddAttributeRecord can attach the attributes that
    // follow to it.
    last_ = LastKind::Field;
    lastField_ = klass_->AddField(new managed::Field(name, flags, klass_, type, offset, address));
}

void BuilderCore::AddMethodFrom(const char* name, uint32_t flags, const MethodSpec& spec) {
    if (spec.isStatic) flags |= MethodAttr::Static;
    last_ = LastKind::Method;
    lastMethod_ = AddMethodRecord(klass_, name, flags, spec.params, spec.count, spec.returnType, spec.invoker,
                                  spec.data, spec.identity[0], spec.identity[1], spec.target, spec.targetSize);
}

void BuilderCore::AddPropertyFrom(const char* name, uint32_t flags, const MethodSpec& getter,
                                  const MethodSpec* setter) {
    PropertyInfo p{name, nullptr, nullptr};
    // Appended rather than concatenated: GCC 12 misreads the moved temporary as out of bounds.
    std::string getName("get_");
    getName += name;
    AddMethodFrom(getName.c_str(), flags | MethodAttr::SpecialName, getter);
    // Has to be read before the setter is added, because AddMethodFrom overwrites lastMethod_. For
    // a property "speed" the methods are "get_speed" and "set_speed".
    p.getter = lastMethod_;
    if (setter) {
        std::string setName("set_");
        setName += name;
        AddMethodFrom(setName.c_str(), flags | MethodAttr::SpecialName, *setter);
        p.setter = lastMethod_;
    }
    klass_->AddProperty(std::move(p));
}

void BuilderCore::AddAbstractMember(const char* name, int paramCount, ClassGetter returnType) {
    AddAbstractMethod(klass_, name, paramCount, returnType);
    last_ = LastKind::Method;
    // AddAbstractMethod returns nothing, so the new method is taken from the end of the list it
    // was just appended to.
    lastMethod_ = klass_->GetMethods().back();
}

void BuilderCore::AddGenericMethodDefinition(const char* name, int paramCount, uint32_t flags) {
    std::vector<ParamInfo> params(static_cast<size_t>(paramCount));
    // Records only a parameter count, with no return class; a call to the open definition ends up
    // in GenericDefinitionInvoker.
    auto* m = new managed::Method(name, klass_, flags, std::move(params), nullptr, &GenericDefinitionInvoker, nullptr);
    m->SetGenericDefinition(true);
    last_ = LastKind::Method;
    lastMethod_ = klass_->AddMethod(m);
}

// Attaches the attribute to the field or method added last, or to the class itself when neither
// has been recorded yet. AddClassAttributeRecord targets the class at any time.
void BuilderCore::AddAttributeRecord(ClassGetter type, const char* text) {
    AttributeData a{type, text};
    if (last_ == LastKind::Field) {
        lastField_->AddAttribute(std::move(a));
    } else if (last_ == LastKind::Method) {
        lastMethod_->AddAttribute(std::move(a));
    } else {
        klass_->AddAttribute(std::move(a));
    }
}

void BuilderCore::AddClassAttributeRecord(ClassGetter type, const char* text, const double* numbers, size_t count) {
    klass_->AddAttribute(AttributeData{type, text, std::vector<double>(numbers, numbers + count)});
}

void BuilderCore::AddInterfaceRecord(ClassGetter iface) { klass_->AddInterface(iface); }
}  // namespace reg

// Gives one list of names to every method from index first on, matched by position. With "a, b"
// and two overloads taking one and two parameters, the first gets "a" and the second gets "a" and
// "b".
void SetParameterNames(Class* k, size_t first, std::string_view names) {
    std::vector<std::string> split;
    while (!names.empty()) {
        size_t comma = names.find(',');
        std::string_view one = names.substr(0, comma);
        while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
        while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
        split.emplace_back(one);
        // A trailing comma adds no name, but two commas in a row add an empty one, which counts
        // towards the total checked below.
        names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    }
    const std::vector<Method*>& methods = k->GetMethods();
    size_t longest = 0;
    for (size_t i = first; i < methods.size(); ++i) {
        longest = std::max(longest, static_cast<size_t>(methods[i]->GetParamCount()));
    }
    // The list must be exactly as long as the longest parameter list. This also keeps the split[p]
    // index below in range.
    if (first >= methods.size() || longest != split.size()) {
        FatalRegistration("parameter names do not match the parameters of a method of", k->GetFullName().c_str());
    }
    for (size_t i = first; i < methods.size(); ++i) {
        for (int p = 0; p < methods[i]->GetParamCount(); ++p)
            methods[i]->SetParamName(p, split[static_cast<size_t>(p)]);
    }
}

void ThrowAbstractGenericInstance(const char* closedType) {
    ThrowNew<System::MissingMethodException>("cannot create an instance of the abstract class %s", closedType);
}

// Does not return, so callers can go on to use the value they have just tested.
void FatalRegistration(const char* what, const char* name) {
    Log(LogLevel::Error, "class registration failed: %s %s", what, name);
    std::abort();
}

static bool SameParams(const Method* a, const Method* b) {
    if (a->GetParamCount() != b->GetParamCount()) return false;
    // Interface methods declare only a count; their parameters carry no classes.
    for (int i = 0; i < a->GetParamCount(); ++i) {
        Class* ka = a->GetParamType(i);
        Class* kb = b->GetParamType(i);
        // A parameter without a class matches any class, so only two known and different classes
        // tell methods apart. Return types are not compared.
        if (ka && kb && ka != kb) return false;
    }
    return true;
}

// Finds the implementation to run for obj by walking from its own class towards the root, taking
// the first concrete instance method with the same name and parameters. Interface methods go
// through the same walk.
const Method* ResolveVirtualMethod(System::Object* obj, const Method* method) {
    if (obj == nullptr || method == nullptr) return method;
    if (!method->IsVirtual() && !method->GetClass()->IsInterface()) return method;
    for (const Class* c = obj->GetClass(); c; c = c->GetParent()) {
        for (const Method* m : c->GetMethods()) {
            if (m != method && !m->IsStatic() && (m->GetFlags() & MethodAttr::Abstract) == 0 &&
                m->GetName() == method->GetName() && SameParams(m, method)) {
                return m;
            }
            // Reaching the method itself means that no more derived class overrides it. Going on
            // would let a base class version win.
            if (m == method) return method;
        }
    }
    // No implementation was found, so the method comes back unchanged; if it came from
    // AddAbstractMethod, invoking it reaches AbstractMethodInvoker.
    return method;
}

namespace detail {
void AddListFields(Class* k, ClassGetter itemsType, int32_t itemsOffset, int32_t sizeOffset, int32_t versionOffset) {
    // Static storage, because the field record keeps this address after the function returns. The
    // offset of -1 is never used, as GetAddress returns the static address for static fields.
    static const int32_t kDefaultCapacity = 4;
    k->AddField(new Field("DefaultCapacity", FieldAttr::Private | FieldAttr::Static | FieldAttr::Literal, k,
                          &ClassOf<int32_t>, -1, const_cast<int32_t*>(&kDefaultCapacity)));
    k->AddField(new Field("_items", FieldAttr::Private, k, itemsType, itemsOffset, nullptr));
    k->AddField(new Field("_size", FieldAttr::Private, k, &ClassOf<int32_t>, sizeOffset, nullptr));
    k->AddField(new Field("_version", FieldAttr::Private, k, &ClassOf<int32_t>, versionOffset, nullptr));
}
}  // namespace detail
}  // namespace managed
