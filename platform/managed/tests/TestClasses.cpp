#include "platform/managed/tests/TestClasses.h"

#include <stdexcept>

#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/Runtime.h"

namespace Tests {
int32_t Derived::s_counter = 0;
std::atomic<int> Finalizable::finalized{0};
std::atomic<int> Finalizable::finalizedOnFinalizerThread{0};
std::atomic<int> Finalizable::released{0};
managed::StaticRoot<Node> s_root{managed::StaticImage::Other};

void Derived::ThrowsManaged() { managed::ThrowNew<System::InvalidOperationException>("bad state %d", 7); }
System::String* Derived::Greet(System::String* who) { return System::String::New("hello " + managed::ToUTF8(who)); }
int32_t Derived::Fire(int32_t count, float delay, System::String* tag) {
    return count * 100 + static_cast<int32_t>(delay * 10) + (tag ? tag->Length() : -1);
}
managed::Enumerator Derived::Count(int32_t n) {
    for (int32_t i = 0; i < n; ++i) co_yield i;
}
managed::Enumerator Derived::Failing() {
    co_yield nullptr;
    managed::ThrowNew<System::InvalidOperationException>("step failed");
}

void Finalizable::Finalize() {
    ++finalized;
    if (managed::IsFinalizerThread()) ++finalizedOnFinalizerThread;
    // What the main thread also uses is released there.
    managed::PostToMainThread([](void*) { ++released; }, nullptr);
}

managed::Image* RegisterTestClasses() {
    static managed::Image* image = nullptr;
    if (image) return image;
    using namespace managed;
    image = CreateImage("ManagedTests.dll");
    ValueTypeBuilder<Vec3>(image, "Tests", "Vec3").Field<&Vec3::x>("x").Field<&Vec3::y>("y").Field<&Vec3::z>("z");
    EnumBuilder<Color>(image, "Tests", "Color").Value("Red", Color::Red).Value("Green", Color::Green);
    EnumBuilder<Small>(image, "Tests", "Small").Value("A", Small::A).Value("B", Small::B);
    ClassBuilder<SerializeField, System::Attribute>(image, "Tests", "SerializeField");
    ClassBuilder<Node>(image, "Tests", "Node")
        .Field<&Node::value>("value")
        .Field<&Node::next>("next")
        .Field<&Node::name>("name");
    ClassBuilder<Base>(image, "Tests", "Base")
        .Method<&Base::Speak>("Speak", MethodAttr::Public | MethodAttr::Virtual)
        .Method<&Base::OnlyBase>("OnlyBase")
        .Method<&Base::Overloaded>("Overloaded")
        .Method<&Base::Get>("Get")
        .Method<&Base::StaticHelper>("StaticHelper")
        .GenericMethodDefinition("Generic", 0)
        .Field<&Base::baseField>("baseField");
    ClassBuilder<Derived, Base>(image, "Tests", "Derived")
        .GenericMethodDefinition("Get", 1)
        .Method<&Derived::Speak>("Speak", MethodAttr::Public | MethodAttr::Virtual)
        .Method<&Derived::Overloaded>("Overloaded")
        .Method<&Derived::Add>("Add")
        .Method<&Derived::Scale>("Scale")
        .Method<&Derived::Throws>("Throws")
        .Method<&Derived::ThrowsManaged>("ThrowsManaged")
        .Method<&Derived::MakeVec>("MakeVec")
        .Method<&Derived::SumVec>("SumVec")
        .Method<&Derived::Out>("Out")
        .Method<&Derived::Flag>("Flag")
        .Method<&Derived::Ten>("Ten")
        .Method<&Derived::Paint>("Paint")
        .Method<&Derived::Greet>("Greet")
        .Method<&Derived::Fire>("Fire", Defaults(0.5f, "tag"))
        .Method<&Derived::Count>("Count")
        .Method<&Derived::Failing>("Failing")
        .Property<&Derived::get_Level, &Derived::set_Level>("Level")
        .Field<&Derived::publicField>("publicField")
        .Field<&Derived::privateField>("privateField", FieldAttr::Private)
        .Attribute<SerializeField>()
        .Field<&Derived::floatField>("floatField")
        .Field<&Derived::position>("position")
        .Field<&Derived::color>("color")
        .Field<&Derived::ref>("ref")
        .Field<&Derived::numbers>("numbers")
        .StaticField<&Derived::s_counter>("s_counter");
    ClassBuilder<Finalizable>(image, "Tests", "Finalizable");
    Class* poolDefinition = RegisterGenericDefinition(image, "Tests", "Pool`1", 1);
    ClassBuilder<Pool<Node>>(image, "Tests", "Pool`1")
        .GenericInstanceOf(poolDefinition, {ClassOf<Node>()})
        .Field<&Pool<Node>::items>("items")
        .Method<&Pool<Node>::Take>("Take");
    ClassBuilder<Pool<Derived>>(image, "Tests", "Pool`1")
        .GenericInstanceOf(poolDefinition, {ClassOf<Derived>()})
        .Field<&Pool<Derived>::items>("items")
        .Method<&Pool<Derived>::Take>("Take");
    ClassBuilder<Counted>(image, "Tests", "Counted")
        .Method<&Counted::Ctor>(".ctor", MethodAttr::Public | MethodAttr::SpecialName);
    ClassBuilder<Recorder>(image, "Tests", "Recorder").Method<&Recorder::Call>("Call");
    ClassBuilder<Callback, System::MulticastDelegate>(image, "Tests", "Callback");
    return image;
}
}  // namespace Tests
