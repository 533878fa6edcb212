/*
 * Supplies the out-of-line bodies, static storage and type descriptions for a set of sample
 * managed classes. The bind blocks name the members that are registered for a class, and the class
 * list gathers the types themselves. RegisterTestClasses creates the image on its first call and
 * registers that list into it; later calls return the same image. kTestClassCount is taken from
 * the same list, so it follows when a type is added or removed.
 */
#include "platform/managed/tests/TestClasses.h"

#include <stdexcept>

#include "platform/managed/Exception.h"
#include "platform/managed/Runtime.h"

namespace Tests {
int32_t Derived::s_counter = 0;
std::atomic<int> Finalizable::finalized{0};
std::atomic<int> Finalizable::finalizedOnFinalizerThread{0};
std::atomic<int> Finalizable::released{0};
managed::StaticRoot<Node> s_root{managed::StaticImage::Other};

void Derived::ThrowsManaged() { managed::ThrowNew<System::InvalidOperationException>("bad state %d", 7); }
System::String* Derived::Greet(System::String* who) { return System::String::New("hello " + managed::ToUTF8(who)); }
// The three arguments land in separate parts of the result: count 2, delay 0.5 and a
// three-character tag give 200 + 5 + 3 = 208. A null tag adds -1, giving 204, which tells it apart
// from an empty one.
int32_t Derived::Fire(int32_t count, float delay, System::String* tag) {
    return count * 100 + static_cast<int32_t>(delay * 10) + (tag ? tag->Length() : -1);
}
managed::Enumerator Derived::Count(int32_t n) {
    for (int32_t i = 0; i < n; ++i) co_yield i;
}
// The throw sits behind a yield, so one null element is delivered before the sequence fails on the
// next step.
managed::Enumerator Derived::Failing() {
    co_yield nullptr;
    managed::ThrowNew<System::InvalidOperationException>("step failed");
}

// released is raised in the posted callback, so it can trail finalized until the main thread runs
// it. The callback captures nothing and gets a null argument, so it never reaches back into the
// finalized object.
void Finalizable::Finalize() {
    ++finalized;
    if (managed::IsFinalizerThread()) ++finalizedOnFinalizerThread;
    // What the main thread also uses is released there.
    managed::PostToMainThread([](void*) { ++released; }, nullptr);
}

MORVA_BIND(Vec3) {
    MORVA_FIELD(x);
    MORVA_FIELD(y);
    MORVA_FIELD(z);
}

MORVA_BIND(Node) {
    MORVA_FIELD(value);
    MORVA_FIELD(next);
    MORVA_FIELD(name);
}

MORVA_BIND(Base) {
    MORVA_METHOD(Speak, managed::kVirtualMethod);
    MORVA_METHOD(OnlyBase);
    MORVA_METHOD(Overloaded);
    MORVA_METHOD(Get);
    MORVA_METHOD(StaticHelper);
    MORVA_METHOD(Secret, managed::MethodAttr::Private);
    b.GenericMethodDefinition("Generic", 0);
    MORVA_FIELD(baseField);
}

MORVA_BIND(Derived) {
    // Base registers an ordinary Get, so this name exists at both levels of the hierarchy.
    b.GenericMethodDefinition("Get", 1);
    MORVA_METHOD(Speak, managed::kVirtualMethod);
    MORVA_METHOD(Overloaded);
    MORVA_METHOD(Add);
    MORVA_METHOD(Scale);
    MORVA_METHOD(Throws);
    MORVA_METHOD(ThrowsManaged);
    MORVA_METHOD(MakeVec);
    MORVA_METHOD(SumVec);
    MORVA_METHOD(Out);
    MORVA_METHOD(Flag);
    MORVA_METHOD(Ten);
    MORVA_METHOD(Paint);
    MORVA_METHOD(Greet);
    MORVA_METHOD(Fire, managed::Defaults(0.5f, "tag"));
    MORVA_METHOD(Count);
    MORVA_METHOD(Failing);
    MORVA_PROPERTY(Level);
    MORVA_FIELD(publicField);
    MORVA_FIELD(privateField, managed::FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(floatField);
    MORVA_FIELD(position);
    MORVA_FIELD(color);
    MORVA_FIELD(ref);
    MORVA_FIELD(numbers);
    MORVA_STATIC_FIELD(s_counter);
}

MORVA_BIND(Counted) { MORVA_CTOR(); }

MORVA_BIND(Recorder) { MORVA_METHOD(Call); }

namespace {
using ManagedTestClasses = managed::ClassList<Vec3, Color, Small, SerializeField, Node, Base, Derived, Finalizable,
                                              PoolDefinition, Counted, Recorder, Callback>;
}  // namespace

const size_t kTestClassCount = ManagedTestClasses::kCount;

managed::Image* RegisterTestClasses() {
    static managed::Image* image = nullptr;
    if (image) return image;
    image = managed::CreateImage("ManagedTests.dll");
    ManagedTestClasses::Register(image);
    return image;
}
}  // namespace Tests
