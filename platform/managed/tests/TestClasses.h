// Classes the runtime's tests register in their own image ("ManagedTests.dll").
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/CoreTypes.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/List.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"

namespace Tests {
// Three floats passed and returned by value; MakeVec and SumVec carry it across calls in both
// directions.
struct Vec3 {
    MORVA_VALUE_TYPE("Tests", Vec3)
    float x, y, z;
};
// Numbering starts at 1, so a zero-initialized Color matches neither name. Small differs in its
// one-byte underlying type and starts at 0.
enum class Color : int32_t { Red = 1, Green = 2 };
MORVA_ENUM("Tests", Color, Red, Green)
enum class Small : uint8_t { A, B };
MORVA_ENUM("Tests", Small, A, B)

class SerializeField : public System::Attribute {
    MORVA_MEMBERLESS_CLASS("Tests", SerializeField, System::Attribute)
};

// Nodes link through next and can form chains or cycles. The pointers are null and value is 0
// unless set.
class Node : public System::Object {
    MORVA_CLASS("Tests", Node, System::Object)

  public:
    Node() = default;
    explicit Node(int32_t v) : value(v) {}
    int32_t value = 0;
    Node* next = nullptr;
    System::String* name = nullptr;
};

// The methods return distinct constants, so a result shows which one ran: Speak gives 1 here and 2
// in Derived.
class Base : public System::Object {
    MORVA_CLASS("Tests", Base, System::Object)

  public:
    virtual int32_t Speak() { return 1; }
    int32_t OnlyBase() { return 10; }
    int32_t Overloaded() { return 100; }
    int32_t Get(int32_t x) { return x; }
    static int32_t StaticHelper() { return 7; }
    // Public in C++ so that the bind block can name it; the private attribute exists only in the
    // registered description.
    int32_t Secret() { return 8; }  // registered private
    int32_t baseField = 5;
};

class Derived : public Base {
    MORVA_CLASS("Tests", Derived, Base)

  public:
    int32_t Speak() override { return 2; }
    // Hides the parameterless Overloaded of Base in C++ and differs from it in parameter count, so
    // a lookup by name and arguments has two candidates along the hierarchy.
    int32_t Overloaded(int32_t x) { return x * 2; }
    int32_t Add(int32_t a, int32_t b) { return a + b; }
    // Both arguments and the result are floats, which common calling conventions pass in other
    // registers than integers.
    float Scale(float v, float factor) { return v * factor; }
    // A plain C++ exception, unlike ThrowsManaged, which raises a managed exception type.
    void Throws() { throw std::runtime_error("native failure"); }
    void ThrowsManaged();
    // MakeVec(1) gives {1, 2, 3}, and SumVec of that is 6. Unequal components reveal a swapped or
    // dropped one.
    Vec3 MakeVec(float x) { return {x, x + 1, x + 2}; }
    float SumVec(Vec3 v) { return v.x + v.y + v.z; }
    void Out(int32_t* result) { *result = 42; }
    // Returns the opposite of its input, so an argument merely echoed back is noticed.
    bool Flag(bool f) { return !f; }
    // Ten integers plus the object pointer exceed the integer argument registers of the usual
    // 64-bit calling conventions, so some travel on the stack. The values 1 to 10 sum to 55.
    int32_t Ten(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h, int32_t i,
                int32_t j) {
        return a + b + c + d + e + f + g + h + i + j;
    }
    Color Paint(Color c) { return c; }
    System::String* Greet(System::String* who);
    int32_t Fire(int32_t count, float delay, System::String* tag);
    int32_t get_Level() { return level_; }
    void set_Level(int32_t v) { level_ = v; }
    managed::Enumerator Count(int32_t n);
    managed::Enumerator Failing();

    int32_t publicField = 3;
    int32_t privateField = 4;
    float floatField = 1.5f;
    Vec3 position{1, 2, 3};
    Color color = Color::Green;
    managed::Ref<Node> ref;
    managed::List<int32_t>* numbers = nullptr;
    static int32_t s_counter;

  private:
    // Not registered as a field; managed code sees it through the Level property and its
    // accessors.
    int32_t level_ = 0;
};

// Records where its finalizer ran and hands its native resource to the main thread.
class Finalizable : public System::Object {
    MORVA_MEMBERLESS_CLASS("Tests", Finalizable, System::Object)

  public:
    static std::atomic<int> finalized;
    static std::atomic<int> finalizedOnFinalizerThread;
    static std::atomic<int> released;
    void Finalize();
    std::string payload = "a string that must be destroyed with the object";
};

// Writes its calls into a shared log, so several recorders can show the order in which they ran.
// With id 2, Call(5) appends 205 and returns 2. log must be set before the first call, and it must
// outlive the recorder's use of it.
class Recorder : public System::Object {
    MORVA_CLASS("Tests", Recorder, System::Object)

  public:
    std::vector<int>* log = nullptr;  // native memory owned by the test
    int32_t id = 0;
    int32_t Call(int32_t x) {
        log->push_back(id * 100 + x);
        return id;
    }
};

// A generic script class: one registered class per closed type, all named "Pool`1".
MORVA_GENERIC_DEFINITION("Tests", PoolDefinition, "Pool`1", System::Object);
template <class T>
class Pool : public System::Object {
  public:
    using MorvaSelf = Pool;
    static void Bind(managed::Binder<Pool>& b) {  // for each closed type
        MORVA_FIELD(items);
        MORVA_METHOD(Take);
    }
    Pool() = default;
    // Leaves constructed false, which lets a caller tell an object that was only set up from one
    // whose default constructor ran.
    explicit Pool(managed::NoConstructorTag) : constructed(false) {}
    // Returns the first element without removing it, or null when the list is missing or empty.
    T* Take() { return items ? items->Count() ? (*items)[0] : nullptr : nullptr; }
    managed::List<T*>* items = nullptr;
    bool constructed = true;
};

// A class whose constructor has a side effect: created by class, only its fields are set up
// until the engine runs ".ctor".
class Counted : public System::Object {
    MORVA_CLASS("Tests", Counted, System::Object)

  public:
    // Shared by all instances and never reset here, so compare it with its value before the step
    // under test.
    static inline int constructed = 0;
    // Delegates to the tag constructor and then runs Ctor, so direct construction ends in the same
    // state as set-up followed by a separate Ctor call. Each Ctor run counts, even a second one on
    // the same object.
    Counted() : Counted(managed::NoConstructorTag{}) { Ctor(); }
    explicit Counted(managed::NoConstructorTag) {}
    void Ctor() {
        ++constructed;
        ready = true;
    }
    bool ready = false;
};

// Has the same signature as Recorder::Call, so a recorder's method can serve as its target.
class Callback : public managed::DelegateOf<int32_t(int32_t)> {
    MORVA_MEMBERLESS_CLASS("Tests", Callback, System::MulticastDelegate)
};

// Registers the classes above once; kTestClassCount is what the image gains.
managed::Image* RegisterTestClasses();
extern const size_t kTestClassCount;
}  // namespace Tests

// Gives each closed Pool type its own class, built from the shared definition, the element type
// and that type's Bind. It stands outside Tests because a specialization must be declared in a
// namespace that encloses the template, and it must be visible before the first use that would
// instantiate the resolver for a Pool.
template <class T>
struct managed::ClassResolver<Tests::Pool<T>> {
    static Class* Get() {
        return CloseGeneric<Tests::Pool<T>, T*>(ClassOf<Tests::PoolDefinition>(), &BindClosed<Tests::Pool<T>>);
    }
};

namespace Tests {

// The single definition is in TestClasses.cpp, so files including this header share one root.
extern managed::StaticRoot<Node> s_root;
}  // namespace Tests
