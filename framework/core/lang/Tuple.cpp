#include "framework/core/lang/Tuple.h"

#include <cstring>

#include "framework/core/lang/Callables.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"

namespace Pinwale {
namespace {

class ObjectEqualityComparer final : public IEqualityComparer {
    MORVA_CLASS("Pinwale", ObjectEqualityComparer, System::Object)

  public:
    bool Equals(System::Object* x, System::Object* y) override { return managed::ObjectEquals(x, y); }
    int32_t GetHashCode(System::Object* x) override { return managed::ObjectHash(x); }
};

class ObjectComparer final : public IComparer {
    MORVA_CLASS("Pinwale", ObjectComparer, System::Object)

  public:
    int32_t Compare(System::Object* x, System::Object* y) override { return detail::CompareObjects(x, y); }
};

// Pinwale.Tuple: the class-wide factory (its generic operations are templates in C++).
class TupleClass : public System::Object {
    MORVA_CLASS_NAMED("Pinwale", TupleClass, "Tuple", System::Object)
};

managed::Class* g_tupleDefinitions[9] = {};
managed::Class* g_actionDefinitions[9] = {};
managed::Class* g_funcDefinitions[10] = {};

template <class V>
bool CompareBoxedAs(System::Object* a, System::Object* b, int32_t& r) {
    if (a->GetClass() != managed::ClassOf<V>()) return false;
    V x, y;
    std::memcpy(&x, managed::UnboxAddress(a), sizeof(V));
    std::memcpy(&y, managed::UnboxAddress(b), sizeof(V));
    r = x < y ? -1 : (y < x ? 1 : 0);
    return true;
}

managed::Class* DelegateDefinition(managed::Image* image, const char* name) {
    auto* k = new managed::Class(image, "Pinwale", name, managed::ClassKind::Reference,
                                 managed::ClassOf<System::MulticastDelegate>());
    k->SetGenericDefinition(true);
    k->SetTypeCode(managed::TypeCode::Class);
    managed::AddClassToImage(image, k);
    return k;
}

}  // namespace

IEqualityComparer* DefaultEqualityComparer() {
    static auto* instance = new managed::Handle<IEqualityComparer>(managed::New<ObjectEqualityComparer>());
    return instance->Get();
}
IComparer* DefaultComparer() {
    static auto* instance = new managed::Handle<IComparer>(managed::New<ObjectComparer>());
    return instance->Get();
}

System::String* TupleBase::ToString() {
    std::u16string text = u"(";
    text += InnerText();
    text += u")";
    return System::String::NewUtf16(text);
}

namespace detail {
void ThrowTupleRestNotTuple() { managed::ThrowNew<System::ArgumentException>("Tuple`8 last argument not Tuple"); }
void ThrowNullComparer() {
    managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
}

void AppendItemText(std::u16string& out, System::Object* item) {
    if (!item) return;
    if (System::String* text = item->ToString()) out += text->View();
}
void AppendNumberText(std::u16string& out, System::Object* boxed) { AppendItemText(out, boxed); }

int32_t CompareObjects(System::Object* a, System::Object* b) {
    if (!a) return b ? -1 : 0;
    if (!b) return 1;
    if (auto* tuple = dynamic_cast<TupleBase*>(a)) return tuple->CompareTo(b);
    managed::Class* stringClass = managed::ClassOf<System::String>();
    if (a->GetClass() == stringClass && b->GetClass() == stringClass) {
        return managed::CompareStringsOrdinal(static_cast<System::String*>(a), static_cast<System::String*>(b));
    }
    int32_t r = 0;
    if (a->GetClass() == b->GetClass() &&
        (CompareBoxedAs<int32_t>(a, b, r) || CompareBoxedAs<int64_t>(a, b, r) || CompareBoxedAs<uint32_t>(a, b, r) ||
         CompareBoxedAs<uint64_t>(a, b, r) || CompareBoxedAs<int16_t>(a, b, r) || CompareBoxedAs<uint16_t>(a, b, r) ||
         CompareBoxedAs<int8_t>(a, b, r) || CompareBoxedAs<uint8_t>(a, b, r) || CompareBoxedAs<double>(a, b, r) ||
         CompareBoxedAs<float>(a, b, r) || CompareBoxedAs<bool>(a, b, r) || CompareBoxedAs<char16_t>(a, b, r))) {
        return r;
    }
    managed::ThrowNew<System::ArgumentException>("At least one object must implement IComparable.");
}

managed::Class* ActionDefinition(size_t arity) { return arity < 9 ? g_actionDefinitions[arity] : nullptr; }
managed::Class* FuncDefinition(size_t arity) { return arity < 10 ? g_funcDefinitions[arity] : nullptr; }
}  // namespace detail

MORVA_BIND(ITuple) {
    b.AbstractMethod("get_Size", 0);
    b.AbstractMethod("ToString", 0);
}

MORVA_BIND(IStructuralEquatable) {
    b.AbstractMethod("Equals", 2);
    b.AbstractMethod("GetHashCode", 1);
}

MORVA_BIND(IStructuralComparable) { b.AbstractMethod("CompareTo", 2); }

MORVA_BIND(IComparable) { b.AbstractMethod("CompareTo", 1); }

MORVA_BIND(IEqualityComparer) {
    b.AbstractMethod("Equals", 2);
    b.AbstractMethod("GetHashCode", 1);
}

MORVA_BIND(IComparer) { MORVA_METHOD(Compare); }

MORVA_BIND(ObjectEqualityComparer) {
    b.ClassFlags(0);
    b.Interface<IEqualityComparer>();
}

MORVA_BIND(ObjectComparer) {
    b.ClassFlags(0);
    b.Interface<IComparer>();
}

MORVA_BIND(TupleClass) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
}

void TupleDefinitions::Register(managed::Image* image) {
    using namespace managed;
    ClassList<ObjectEqualityComparer, ObjectComparer, TupleClass>::Register(image);
    // Stand-ins for the class library's untyped comparison protocols.

    for (int arity = 1; arity <= 8; ++arity) {
        std::string name = "Tuple`" + std::to_string(arity);
        Class* k = RegisterGenericDefinition(image, "Pinwale", name.c_str(), arity);
        k->AddInterface(&ClassOf<IComparable>);
        k->AddInterface(&ClassOf<IStructuralEquatable>);
        k->AddInterface(&ClassOf<IStructuralComparable>);
        k->AddInterface(&ClassOf<ITuple>);
        g_tupleDefinitions[arity] = k;
        g_actionDefinitions[arity] = DelegateDefinition(image, ("Action`" + std::to_string(arity)).c_str());
    }
    for (int arity = 1; arity <= 9; ++arity) {
        g_funcDefinitions[arity] = DelegateDefinition(image, ("Func`" + std::to_string(arity)).c_str());
    }
}

}  // namespace Pinwale

namespace managed::detail {
Class* TupleDefinition(size_t arity) { return arity < 9 ? Pinwale::g_tupleDefinitions[arity] : nullptr; }
}  // namespace managed::detail
