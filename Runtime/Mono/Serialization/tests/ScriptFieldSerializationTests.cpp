/*
 * Exercises the script field transfers from start to finish: which fields are chosen, the exact
 * bytes they take, what reading makes of them, the type tree, reference remapping, the shared
 * command cache and the straight clone copy. Small managed classes are declared and bound first,
 * and the fixture registers them once before its tests run. Write and Read then pass an instance
 * through an in-memory byte vector, and many tests compare that vector with one put together by
 * hand. Stored order follows the bound fields, so adding or moving a field in a class changes the
 * bytes its tests expect. Passing a cache slot shares command lists between calls, while passing
 * null builds one for that call.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/Serialization/ScriptFieldSerialization.h"
#include "Runtime/Mono/tests/BridgeTestSupport.h"
#include "Runtime/Serialization/CacheReaderBase.h"
#include "Runtime/Serialization/CacheWriterBase.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace fieldtest {

// Stand-ins of the engine API's value types and attributes, registered in "MorvaEngine.dll".
struct Vector3 {
    MORVA_VALUE_TYPE("MorvaEngine", Vector3)
    float x, y, z;
};
struct Matrix4x4 {
    MORVA_VALUE_TYPE("MorvaEngine", Matrix4x4)
    float m[16];  // column-major
};
struct Color32 {
    MORVA_VALUE_TYPE("MorvaEngine", Color32)
    uint8_t r, g, b, a;
};
struct Rect {
    MORVA_VALUE_TYPE("MorvaEngine", Rect)
    float x, y, width, height;
};
class SerializeField : public System::Object {
    MORVA_MEMBERLESS_CLASS("MorvaEngine", SerializeField, System::Object)
};
class SerializePrivateVariables : public System::Object {
    MORVA_MEMBERLESS_CLASS("MorvaEngine", SerializePrivateVariables, System::Object)
};
class ISerializationCallbackReceiver : public System::Object {
    MORVA_INTERFACE("MorvaEngine", ISerializationCallbackReceiver)
};
class Handler : public managed::DelegateOf<void()> {
    MORVA_MEMBERLESS_CLASS("FieldTests", Handler, System::MulticastDelegate)
};
enum class Mode : int32_t { A = 0, B = 7 };
// B is 7 rather than 1, so a round trip shows that the enum's value is stored and not the position
// of its name.
MORVA_ENUM("FieldTests", Mode, A, B)
enum class Small : uint8_t { X = 0, Y = 200 };
// Y is 200, above the range of a signed byte: read back as signed it would come out as -56. A
// field of this type takes one byte plus three of padding in the stream.
MORVA_ENUM("FieldTests", Small, X, Y)
enum class Wide : int64_t { P = 0 };
// A 64-bit enum. Choice has a field of this type, and the serializer is expected to leave it out
// of the stream and report it.
MORVA_ENUM("FieldTests", Wide, P)

template <class T>
using Arr = managed::Array<T>;
template <class T>
using List = System::Collections::Generic::List<T>;

// Holds one field for each rule of field choice; FieldChoiceTable looks them up by managed name.
// Four of them reach the stream: publicInt, privateMarked, shortList and self. Another serialized
// field here would also change the bytes expected in UnsupportedEnumLeftOutAndReported.
class Choice : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("FieldTests", Choice, MorvaEngine::MonoBehaviour)

  public:
    int32_t publicInt = 0;
    static inline int32_t staticInt = 0;
    int32_t readonlyInt = 0;
    int32_t notSerialized = 0;
    int32_t privateInt = 0;
    int32_t privateMarked = 0;
    int16_t shortField = 0;
    uint16_t ushortField = 0;
    uint32_t uintField = 0;
    int64_t longField = 0;
    uint64_t ulongField = 0;
    Arr<int16_t>* shortArray = nullptr;
    // Chosen although neither a bare short nor an array of shorts is, so the rule for a list's
    // element differs from the rule for an array's.
    List<int16_t>* shortList = nullptr;
    Handler* handler = nullptr;
    int32_t dotted = 0;
    Choice* self = nullptr;
    Wide wide = Wide::P;
};

// A serializable class that is not an engine object. Nested classes are inlined into the command
// list, so a field of the class's own type would never come to an end; next is therefore dropped
// at field choice while value stays.
class Node : public System::Object {
    MORVA_CLASS("FieldTests", Node, System::Object)

  public:
    Node* next = nullptr;
    int32_t value = 0;
};

class PrivateBase : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("FieldTests", PrivateBase, MorvaEngine::MonoBehaviour)

  public:
    int32_t basePrivate = 0;
};
// The attribute that makes private fields serialized sits on this class alone. derivedPrivate is
// stored because of it, while basePrivate, asked for on PrivateBase itself, is not.
class PrivateDerived : public PrivateBase {
    MORVA_CLASS("FieldTests", PrivateDerived, PrivateBase)

  public:
    int32_t derivedPrivate = 0;
};

// Mixes narrow values, arrays and fixed-size structs so that padding shows up in the bytes. The
// field order is spelled out by hand in ExactByteLayouts and, for the first three fields, in
// DamagedCountsLeaveFieldsEmpty; both must follow a change here.
class Layout : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("FieldTests", Layout, MorvaEngine::MonoBehaviour)

  public:
    bool a = false;
    bool b = false;
    Arr<uint8_t>* bytes = nullptr;
    Arr<int8_t>* sbytes = nullptr;
    Arr<System::String*>* strings = nullptr;
    System::String* nullString = nullptr;
    Matrix4x4 matrix{};
    Color32 color{};
    List<int16_t>* shorts = nullptr;
};

struct Point {
    MORVA_VALUE_TYPE("FieldTests", Point)
    int32_t x, y;
};
class Item : public System::Object {
    MORVA_CLASS("FieldTests", Item, System::Object)

  public:
    // Not zero, so a fresh instance made to fill a null can be told from blank memory: the tests
    // expect 5 in such objects and in the bytes written for them.
    int32_t weight = 5;
    System::String* label = nullptr;
};

// Covers values, text, enums, structs, nested classes, arrays and lists, but holds no engine
// reference, which is why its remap list is expected to be empty. DamagedCountsLeaveFieldsEmpty
// builds the bytes of position to tags by hand and depends on their order.
class Round : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("FieldTests", Round, MorvaEngine::MonoBehaviour)

  public:
    Vector3 position{};
    Rect area{};
    Mode mode = Mode::A;
    Small small = Small::X;
    System::String* name = nullptr;
    List<System::String*>* tags = nullptr;
    Point point{};
    Item* item = nullptr;
    Arr<Item*>* items = nullptr;
    Arr<Point>* points = nullptr;
    Arr<int32_t>* numbers = nullptr;
    List<int32_t>* counts = nullptr;
    double ratio = 0;
};

class Foreign : public System::Object {
    MORVA_CLASS("Other", Foreign, System::Object)

  public:
    int32_t value = 1;
};
class Plain : public System::Object {
    MORVA_CLASS("FieldTests", Plain, System::Object)

  public:
    int32_t value = 2;
};
class Holder : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("FieldTests", Holder, MorvaEngine::MonoBehaviour)

  public:
    Foreign* foreign = nullptr;  // serializable, but from an image the scripting manager does not list
    Plain* plain = nullptr;      // not marked serializable
    Item* item = nullptr;
    Arr<Foreign*>* foreigners = nullptr;
};

// References alone, in an array and in an array left null, followed by a plain integer that
// remapping must leave at 3.
class Refs : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("FieldTests", Refs, MorvaEngine::MonoBehaviour)

  public:
    MorvaEngine::TextAsset* asset = nullptr;
    Arr<MorvaEngine::TextAsset*>* assets = nullptr;
    Arr<MorvaEngine::TextAsset*>* none = nullptr;
    int32_t plain = 3;
};

// Nesting as widgets hold it: structs in place and in arrays, a class holding references and a struct.
struct Slot {
    MORVA_VALUE_TYPE("FieldTests", Slot)
    int32_t count;
    Vector3 at;
};
// A nested class that itself holds a list of references, a struct and a text, so a reference has
// to be reached through two levels: list of bags, then list of assets.
class Bag : public System::Object {
    MORVA_CLASS("FieldTests", Bag, System::Object)

  public:
    List<MorvaEngine::TextAsset*>* assets = nullptr;
    Slot slot{};
    System::String* name = nullptr;
};
class Nest : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("FieldTests", Nest, MorvaEngine::MonoBehaviour)

  public:
    Slot slot{};
    Bag* bag = nullptr;
    Arr<Slot>* slots = nullptr;
    List<Bag*>* bags = nullptr;
    MorvaEngine::TextAsset* asset = nullptr;
};

// Declared ahead because the two classes point at each other; a pointer member needs no more than
// the name.
class CycleB;
// One half of a cycle through two classes. Node's direct self reference is refused at field
// choice, but here each field names a different class, so nesting goes on until the depth limit
// cuts it.
class CycleA : public System::Object {
    MORVA_CLASS("FieldTests", CycleA, System::Object)

  public:
    CycleB* b = nullptr;
};
class CycleB : public System::Object {
    MORVA_CLASS("FieldTests", CycleB, System::Object)

  public:
    CycleA* a = nullptr;
};
// The script that leads into the cycle. No class on the way down has a value field, so writing it
// creates objects yet produces no bytes.
class Deep : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("FieldTests", Deep, MorvaEngine::MonoBehaviour)

  public:
    CycleA* a = nullptr;
};

// Counts its own callbacks. before and after are left out of the binding below, so counting does
// not change what is stored: an instance takes 4 bytes, for value.
class Callbacks : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("FieldTests", Callbacks, MorvaEngine::MonoBehaviour)

  public:
    int32_t value = 0;
    int32_t before = 0;
    int32_t after = 0;
    void OnBeforeSerialize() { before++; }
    void OnAfterDeserialize() { after++; }
};

// The engine API's curve: its data is a native curve that its first field points to.
class Curve : public System::Object {
    // The runtime knows this class as AnimationCurve, which is also the type name its node gets in
    // the type tree. In the C++ code of these tests AnimationCurve means the native curve instead.
    MORVA_CLASS_NAMED("MorvaEngine", Curve, "AnimationCurve", System::Object)

  public:
    Curve() : Curve(managed::NoConstructorTag{}) { Ctor(); }
    // Leaves m_Ptr at 0. An object made this way has no native curve until Ctor runs, and Native()
    // gives null until then.
    explicit Curve(managed::NoConstructorTag) {}
    // Makes the native curve once. The test for 0 means a second call keeps the curve already
    // there instead of losing the pointer to it.
    void Ctor() {
        if (m_Ptr == 0) m_Ptr = reinterpret_cast<intptr_t>(new AnimationCurve());
    }
    // The managed object owns its native curve and gives it up here. Clearing m_Ptr makes a second
    // call delete a null pointer, which does nothing.
    void Finalize() {
        delete Native();
        m_Ptr = 0;
    }
    AnimationCurve* Native() const { return reinterpret_cast<AnimationCurve*>(m_Ptr); }
    intptr_t m_Ptr = 0;
};

class Curves : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("FieldTests", Curves, MorvaEngine::MonoBehaviour)

  public:
    Curve* curve = nullptr;
    Arr<Curve*>* curves = nullptr;
    Curve* nullCurve = nullptr;
};

// The engine API's gradient: its keys live in a native gradient its first field points to.
class Grad : public System::Object {
    // Follows the same ownership pattern as Curve: Ctor makes the native gradient if there is
    // none, and Finalize deletes it and clears the pointer.
    MORVA_CLASS_NAMED("MorvaEngine", Grad, "Gradient", System::Object)

  public:
    Grad() : Grad(managed::NoConstructorTag{}) { Ctor(); }
    explicit Grad(managed::NoConstructorTag) {}
    void Ctor() {
        if (m_Ptr == 0) m_Ptr = reinterpret_cast<intptr_t>(new Morva::Gradient());
    }
    void Finalize() {
        delete Native();
        m_Ptr = 0;
    }
    Morva::Gradient* Native() const { return reinterpret_cast<Morva::Gradient*>(m_Ptr); }
    intptr_t m_Ptr = 0;
};

// A pattern as scripts nest them: gradients inside a serializable class, in an array of them.
class Pattern : public System::Object {
    MORVA_CLASS("FieldTests", Pattern, System::Object)

  public:
    Grad* main = nullptr;
    Grad* sub = nullptr;
};

// after comes last on purpose of position: it reads back right only if each gradient and pattern
// before it used up exactly the bytes written for it.
class Gradients : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("FieldTests", Gradients, MorvaEngine::MonoBehaviour)

  public:
    Grad* gradient = nullptr;
    Arr<Pattern*>* patterns = nullptr;
    Grad* nullGradient = nullptr;
    int32_t after = 0;
};

// The engine API's offsets and style: handles whose first field points to a native record.
class Offsets : public System::Object {
    // A handle owning one native record of four integers, made and deleted in the same way as
    // Curve's native value.
    MORVA_CLASS_NAMED("MorvaEngine", Offsets, "RectOffset", System::Object)

  public:
    Offsets() : Offsets(managed::NoConstructorTag{}) { Ctor(); }
    explicit Offsets(managed::NoConstructorTag) {}
    void Ctor() {
        if (m_Ptr == 0) m_Ptr = reinterpret_cast<intptr_t>(new Morva::RectOffset());
    }
    void Finalize() {
        delete Native();
        m_Ptr = 0;
    }
    Morva::RectOffset* Native() const { return reinterpret_cast<Morva::RectOffset*>(m_Ptr); }
    intptr_t m_Ptr = 0;
};

class Style : public System::Object {
    MORVA_CLASS_NAMED("MorvaEngine", Style, "GUIStyle", System::Object)

  public:
    Style() : Style(managed::NoConstructorTag{}) { Ctor(); }
    explicit Style(managed::NoConstructorTag) {}
    void Ctor() {
        if (m_Ptr == 0) m_Ptr = reinterpret_cast<intptr_t>(new Morva::GUIStyle());
    }
    void Finalize() {
        delete Native();
        m_Ptr = 0;
    }
    // Counts the calls made after a style has been read. The tests expect one per read and style,
    // including styles that reading itself created for null entries.
    void InternalOnAfterDeserialize() { afterDeserialize++; }
    Morva::GUIStyle* Native() const { return reinterpret_cast<Morva::GUIStyle*>(m_Ptr); }
    intptr_t m_Ptr = 0;
    // Left out of the binding, so the count neither reaches the stream nor is reset by a read;
    // after two reads of the same style it stands at 2.
    int32_t afterDeserialize = 0;
};

// A stored skin: single styles, offsets, and an array of custom styles.
class Skin : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("FieldTests", Skin, MorvaEngine::MonoBehaviour)

  public:
    Style* label = nullptr;
    Offsets* offsets = nullptr;
    Arr<Style*>* customStyles = nullptr;
    Style* nullStyle = nullptr;
};

constexpr uint32_t kFieldTestSerializable = managed::TypeAttr::Public | managed::TypeAttr::Serializable;

MORVA_BIND(Vector3) {
    MORVA_FIELD(x);
    MORVA_FIELD(y);
    MORVA_FIELD(z);
}
// Bound without fields, as are Color32 and Rect. Their values are still stored (64, 4 and 16
// bytes), so their layout comes from the serializer's knowledge of the type and not from bound
// fields.
MORVA_BIND(Matrix4x4) {}
MORVA_BIND(Color32) {}
MORVA_BIND(Rect) {}
MORVA_BIND(ISerializationCallbackReceiver) {
    b.AbstractMethod("OnBeforeSerialize", 0);
    b.AbstractMethod("OnAfterDeserialize", 0);
}

MORVA_BIND(Point) {
    MORVA_FIELD(x);
    MORVA_FIELD(y);
    // Adds the serializable flag to the flags the struct already has; setting the flag by itself
    // would drop those.
    b.GetClass()->SetFlags(b.GetClass()->GetFlags() | managed::TypeAttr::Serializable);
}

MORVA_BIND(Curve) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Serializable);
    // The pointer is the first field of the object, which is how the native curve is reached. It
    // gets no node of its own in the type tree: the children of a curve start with m_Curve.
    MORVA_FIELD(m_Ptr, FieldAttr::Assembly);
    MORVA_CTOR();
}

// Unlike Curve, this binding sets no class flags, and gradient fields are stored all the same.
MORVA_BIND(Grad) {
    MORVA_FIELD(m_Ptr, managed::FieldAttr::Assembly);
    MORVA_CTOR();
}
MORVA_BIND(Pattern) {
    b.ClassFlags(managed::TypeAttr::Public | managed::TypeAttr::Serializable);
    MORVA_FIELD(main);
    MORVA_FIELD(sub);
}
MORVA_BIND(Gradients) {
    MORVA_FIELD(gradient);
    MORVA_FIELD(patterns);
    MORVA_FIELD(nullGradient);
    MORVA_FIELD(after);
}

MORVA_BIND(Offsets) {
    MORVA_FIELD(m_Ptr, managed::FieldAttr::Assembly);
    MORVA_CTOR();
}
MORVA_BIND(Style) {
    MORVA_FIELD(m_Ptr, managed::FieldAttr::Assembly);
    MORVA_CTOR();
    MORVA_METHOD(InternalOnAfterDeserialize);
}

// Fields are bound in the order in which they are expected in the stream. The access flags given
// here decide the choice; the C++ members are all public and say nothing to the serializer.
MORVA_BIND(Choice) {
    using namespace managed;
    MORVA_FIELD(publicInt);
    MORVA_STATIC_FIELD(staticInt);
    // The C++ member is not const. The InitOnly flag alone stands for a read-only field, and
    // public access does not outweigh it.
    MORVA_FIELD(readonlyInt, FieldAttr::Public | FieldAttr::InitOnly);
    MORVA_FIELD(notSerialized, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_FIELD(privateInt, FieldAttr::Private);
    // The attribute is what sets this field apart from privateInt, which has the same type and
    // access but is not serialized.
    MORVA_FIELD(privateMarked, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(shortField);
    MORVA_FIELD(ushortField);
    MORVA_FIELD(uintField);
    MORVA_FIELD(longField);
    MORVA_FIELD(ulongField);
    MORVA_FIELD(shortArray);
    MORVA_FIELD(shortList);
    MORVA_FIELD(handler);
    // A public integer that would be chosen under a plain name. Its managed name is the
    // difference, so the row for it in FieldChoiceTable tests the rule on names. Lookups must use
    // this name, not dotted.
    MORVA_FIELD_AS(dotted, "<dotted>k__BackingField.x");
    MORVA_FIELD(self);
    MORVA_FIELD(wide);
}

MORVA_BIND(Node) {
    b.ClassFlags(kFieldTestSerializable);
    MORVA_FIELD(next);
    MORVA_FIELD(value);
}

MORVA_BIND(PrivateBase) {
    using namespace managed;
    MORVA_FIELD(basePrivate, FieldAttr::Private);
}

MORVA_BIND(PrivateDerived) {
    using namespace managed;
    b.ClassAttribute<SerializePrivateVariables>();
    MORVA_FIELD(derivedPrivate, FieldAttr::Private);
}

MORVA_BIND(Layout) {
    MORVA_FIELD(a);
    MORVA_FIELD(b);
    MORVA_FIELD(bytes);
    MORVA_FIELD(sbytes);
    MORVA_FIELD(strings);
    MORVA_FIELD(nullString);
    MORVA_FIELD(matrix);
    MORVA_FIELD(color);
    MORVA_FIELD(shorts);
}

MORVA_BIND(Item) {
    b.ClassFlags(kFieldTestSerializable);
    MORVA_FIELD(weight);
    MORVA_FIELD(label);
}

MORVA_BIND(Round) {
    MORVA_FIELD(position);
    MORVA_FIELD(area);
    MORVA_FIELD(mode);
    MORVA_FIELD(small);
    MORVA_FIELD(name);
    MORVA_FIELD(tags);
    MORVA_FIELD(point);
    MORVA_FIELD(item);
    MORVA_FIELD(items);
    MORVA_FIELD(points);
    MORVA_FIELD(numbers);
    MORVA_FIELD(counts);
    MORVA_FIELD(ratio);
}

// Flagged serializable just like Item. The one thing that keeps it out of Holder's stream is the
// image it is registered in.
MORVA_BIND(Foreign) {
    b.ClassFlags(kFieldTestSerializable);
    MORVA_FIELD(value);
}

MORVA_BIND(Plain) { MORVA_FIELD(value); }

MORVA_BIND(Holder) {
    MORVA_FIELD(foreign);
    MORVA_FIELD(plain);
    MORVA_FIELD(item);
    MORVA_FIELD(foreigners);
}

MORVA_BIND(Refs) {
    MORVA_FIELD(asset);
    MORVA_FIELD(assets);
    MORVA_FIELD(none);
    MORVA_FIELD(plain);
}

// Declared before CycleB: its field's class is looked up when first asked for.
MORVA_BIND(CycleA) {
    b.ClassFlags(kFieldTestSerializable);
    MORVA_FIELD(b);
}

MORVA_BIND(CycleB) {
    b.ClassFlags(kFieldTestSerializable);
    MORVA_FIELD(a);
}

MORVA_BIND(Deep) { MORVA_FIELD(a); }

MORVA_BIND(Slot) {
    MORVA_FIELD(count);
    MORVA_FIELD(at);
    b.GetClass()->SetFlags(b.GetClass()->GetFlags() | managed::TypeAttr::Serializable);
}
MORVA_BIND(Bag) {
    b.ClassFlags(kFieldTestSerializable);
    MORVA_FIELD(assets);
    MORVA_FIELD(slot);
    MORVA_FIELD(name);
}
MORVA_BIND(Nest) {
    MORVA_FIELD(slot);
    MORVA_FIELD(bag);
    MORVA_FIELD(slots);
    MORVA_FIELD(bags);
    MORVA_FIELD(asset);
}

MORVA_BIND(Curves) {
    MORVA_FIELD(curve);
    MORVA_FIELD(curves);
    MORVA_FIELD(nullCurve);
}

MORVA_BIND(Skin) {
    MORVA_FIELD(label);
    MORVA_FIELD(offsets);
    MORVA_FIELD(customStyles);
    MORVA_FIELD(nullStyle);
}

MORVA_BIND(Callbacks) {
    b.Interface<ISerializationCallbackReceiver>();
    MORVA_FIELD(value);
    MORVA_METHOD(OnBeforeSerialize);
    MORVA_METHOD(OnAfterDeserialize);
}

// Spreads the classes over three images: the engine's, the game's and one called Other.dll. The
// image is part of what is tested, since a serializable class nests according to where it comes
// from. The fixture makes sure this runs once.
void RegisterClasses() {
    using namespace managed;
    ClassList<Vector3, Matrix4x4, Color32, Rect, SerializeField, SerializePrivateVariables,
              ISerializationCallbackReceiver, Curve, Offsets, Style, Grad>::Register(GetEngineImage());
    Image* game = GetGameImage();
    ClassList<Handler, Mode, Small, Wide, Choice, Node, PrivateBase, PrivateDerived, Layout, Point, Item,
              Round>::Register(game);
    ClassList<Foreign>::Register(CreateImage("Other.dll"));
    ClassList<Plain, Holder, Refs, CycleA, CycleB, Deep, Curves, Callbacks, Skin, Pattern, Gradients, Slot, Bag,
              Nest>::Register(game);
}

class ScriptFieldTest : public ::testing::Test {
  protected:
    // Runs once for each suite, and CloneCopyTest inherits it, so it is called for both suites in
    // one process. The static flag keeps the second call from registering the same classes again.
    // The bridge comes first because registering needs the images to exist.
    static void SetUpTestSuite() {
        bridgetest::EnsureBridge();
        static bool registered = false;
        if (!registered) {
            registered = true;
            RegisterClasses();
        }
    }

    template <class T>
    static ScriptingClass* Klass() {
        // Gives the class by the C++ type and not by looking at an instance, so Write and Read
        // transfer the fields of T even if the object behind the pointer were of a derived class.
        return managed::ClassOf<T>();
    }

    template <class T>
    static std::vector<uint8_t> Write(T* instance, ScriptTransferCommandCacheSlot* slot = nullptr, uint32_t flags = 0) {
        // Runs one binary write into a fresh vector. The instance is not left untouched: null
        // nested objects, alone or in arrays, are created while writing, whereas null texts,
        // lists, curves, gradients and styles stay null. Tests that look at nulls in a source have
        // to take this into account.
        std::vector<uint8_t> bytes;
        MemoryCacheWriter cache(bytes);
        CachedWriter writer;
        writer.InitWrite(cache);
        BinaryWriteTransfer transfer(flags);
        transfer.SetWriter(writer);
        TransferScriptFieldsBinaryWrite(transfer, instance, Klass<T>(), slot);
        // Finishes the writer before the vector is returned; the bytes go through the cached
        // writer first, so the vector is complete only after this.
        writer.CompleteWriting();
        return bytes;
    }

    // False when the reader ran out of data or met a damaged count.
    template <class T>
    static bool Read(T* instance, const std::vector<uint8_t>& bytes, ScriptTransferCommandCacheSlot* slot = nullptr,
                     uint32_t flags = 0) {
        // Reads over exactly the bytes given, from 0 to their size, so that running past the end
        // is noticed. Fields are read into the instance as it stands, which lets tests check which
        // of its arrays and objects are kept.
        MemoryCacheReader cache(bytes);
        CachedReader reader;
        reader.InitRead(cache, 0, bytes.size());
        BinaryReadTransfer transfer(flags);
        transfer.SetReader(reader);
        TransferScriptFieldsBinaryRead(transfer, instance, Klass<T>(), slot);
        // Taken before End, while the reader still holds the state of this read.
        bool ok = !reader.IsOutOfBounds();
        reader.End();
        return ok;
    }

    // Appends a 32-bit word, low byte first: 9 becomes 09 00 00 00. Negative values are passed as
    // their unsigned pattern, so a count of -1 is 0xFFFFFFFF.
    static void Put32(std::vector<uint8_t>& bytes, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
    }
};

// Asks the choice rules about one field by its managed name, at depth 0. A chosen field must also
// come back with meta flags of exactly 0x800. The list is needed by the call and freed afterwards,
// since the function could have added to it.
bool Chosen(ScriptingClass* klass, const char* name) {
    ScriptTransferCommandList list;
    uint32_t meta = 0;
    ScriptingField* field = nullptr;
    for (ScriptingField* each : klass->GetFields())
        if (each->GetName() == name) field = each;
    // An ASSERT cannot be used in a function that returns a value, so the search is checked
    // without stopping, and the next line tests field again before using it. A misspelt name fails
    // here and then counts as not chosen.
    EXPECT_NE(field, nullptr) << name;
    bool result = field && ShouldSerializeScriptField(list, klass, 0, field, meta);
    if (result) {
        EXPECT_EQ(meta, 0x800u);
    }
    FreeScriptTransferCommandList(list);
    return result;
}

TEST_F(ScriptFieldTest, FieldChoiceTable) {
    // One row per rule. Rows that share a class differ in a single property, such as access,
    // attribute, type or name, so a failing row points at the rule behind it; the field name is
    // printed with the failure.
    struct Case {
        ScriptingClass* klass;
        const char* field;
        bool serialized;
    };
    const Case cases[] = {
        {Klass<Choice>(), "publicInt", true},
        {Klass<Choice>(), "staticInt", false},
        {Klass<Choice>(), "readonlyInt", false},
        {Klass<Choice>(), "notSerialized", false},
        {Klass<Choice>(), "privateInt", false},
        {Klass<Choice>(), "privateMarked", true},
        {Klass<Choice>(), "shortField", false},
        {Klass<Choice>(), "ushortField", false},
        {Klass<Choice>(), "uintField", false},
        {Klass<Choice>(), "longField", false},
        {Klass<Choice>(), "ulongField", false},
        {Klass<Choice>(), "shortArray", false},
        {Klass<Choice>(), "shortList", true},
        {Klass<Choice>(), "handler", false},
        {Klass<Choice>(), "<dotted>k__BackingField.x", false},
        // A script (an engine object) may hold a reference to its own class; a plain class may not.
        {Klass<Choice>(), "self", true},
        {Klass<Node>(), "next", false},
        {Klass<Node>(), "value", true},
        {Klass<PrivateDerived>(), "derivedPrivate", true},
        {Klass<PrivateBase>(), "basePrivate", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Chosen(c.klass, c.field), c.serialized) << c.field;
}

TEST_F(ScriptFieldTest, UnsupportedEnumLeftOutAndReported) {
    // Must exist before the write, because the message about the enum is raised while the command
    // list is built.
    bridgetest::CapturedReports reports;
    // The handle keeps the script reachable through the allocations that follow. The list hung
    // from it needs no handle of its own once it is stored in a field.
    managed::Handle<Choice> choice(managed::New<Choice>());
    choice->publicInt = 9;
    choice->shortList = managed::New<List<int16_t>>();
    choice->shortList->Add(-2);
    std::vector<uint8_t> bytes = Write(choice.Get());
    // publicInt, privateMarked, then the short list (count, 2 bytes, padding), then self (a null reference).
    std::vector<uint8_t> expected;
    // 24 bytes in all: 4 for publicInt, 4 for privateMarked, 8 for the list and 8 for the null
    // reference. The element -2 is 0xFFFE, stored low byte first as FE FF. wide comes last and
    // adds nothing.
    Put32(expected, 9);
    Put32(expected, 0);
    Put32(expected, 1);
    expected.insert(expected.end(), {0xFE, 0xFF, 0, 0});
    Put32(expected, 0);
    Put32(expected, 0);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(reports.Count("Unsupported enum type 'Wide' used for field 'wide' in class 'Choice'"), 1u);
}

TEST_F(ScriptFieldTest, ExactByteLayouts) {
    managed::Handle<Layout> layout(managed::New<Layout>());
    layout->a = true;
    layout->b = true;
    layout->bytes = Arr<uint8_t>::New(5);
    layout->sbytes = Arr<int8_t>::New(5);
    // Gives 1 to 5 in the unsigned array and -1 to -5 in the signed one, which shows in the stream
    // as FF FE FD FC FB.
    for (int i = 0; i < 5; ++i) {
        layout->bytes->Get()[i] = uint8_t(i + 1);
        layout->sbytes->Get()[i] = int8_t(-i - 1);
    }
    layout->strings = Arr<System::String*>::New(2);
    layout->strings->Get()[0] = System::String::New("hi");
    layout->strings->Get()[1] = nullptr;
    // Each element tells its place: row 1, column 2 holds 12 and lies at index 9 in memory (2 * 4
    // + 1), but comes at position 6 in the stream (1 * 4 + 2). A mix-up of rows and columns
    // therefore changes the bytes.
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) layout->matrix.m[column * 4 + row] = float(row * 10 + column);
    layout->color = {1, 2, 3, 4};

    std::vector<uint8_t> bytes = Write(layout.Get());
    // The whole vector comes to 124 bytes. A bool is one byte but each is padded to 4 on its own;
    // the two are not packed together.
    std::vector<uint8_t> expected = {1, 0, 0, 0, 1, 0, 0, 0};  // two bools, 4 bytes each
    Put32(expected, 5);
    expected.insert(expected.end(), {1, 2, 3, 4, 5, 0, 0, 0});  // byte array padded
    Put32(expected, 5);
    expected.insert(expected.end(), {0xFF, 0xFE, 0xFD, 0xFC, 0xFB, 0, 0, 0});
    Put32(expected, 2);  // string array
    Put32(expected, 2);
    expected.insert(expected.end(), {'h', 'i', 0, 0});
    Put32(expected, 0);                  // a null element
    Put32(expected, 0);                  // the null string field
    for (int row = 0; row < 4; ++row) {  // matrix row by row
        for (int column = 0; column < 4; ++column) {
            float value = float(row * 10 + column);
            uint32_t word;
            std::memcpy(&word, &value, 4);
            Put32(expected, word);
        }
    }
    expected.insert(expected.end(), {1, 2, 3, 4});  // Color32 r, g, b, a
    Put32(expected, 0);                             // a null list writes as empty
    EXPECT_EQ(bytes, expected);
    // Unlike a null nested object, a null list is not created by writing. It takes a count of 0 in
    // the stream, the same as an empty list.
    EXPECT_EQ(layout->shorts, nullptr);

    // Read back: the null string becomes empty, the matrix lands column-major again.
    managed::Handle<Layout> copy(managed::New<Layout>());
    // Stops the test on failure, as the checks after it follow pointers that a failed read might
    // not have set.
    ASSERT_TRUE(Read(copy.Get(), bytes));
    EXPECT_TRUE(copy->a && copy->b);
    EXPECT_EQ(copy->bytes->Length(), 5);
    EXPECT_EQ(copy->sbytes->Get()[4], -5);
    EXPECT_EQ(copy->strings->Get()[0]->ToUTF8(), "hi");
    // Null and empty text are the same in the stream, a length of 0, so a null does not come back
    // as null.
    EXPECT_EQ(copy->strings->Get()[1]->ToUTF8(), "");
    ASSERT_NE(copy->nullString, nullptr);
    EXPECT_EQ(copy->nullString->ToUTF8(), "");
    // A byte comparison is enough here: the struct is sixteen floats without gaps, and the values
    // are copied and not recomputed.
    EXPECT_EQ(std::memcmp(&copy->matrix, &layout->matrix, sizeof(Matrix4x4)), 0);
    EXPECT_EQ(copy->color.b, 3);
    ASSERT_NE(copy->shorts, nullptr);
    EXPECT_EQ(copy->shorts->Count(), 0);
}

// Appends a float's bytes in the order of the machine, which agrees with Put32 on a little-endian
// one.
void PutFloat(std::vector<uint8_t>& bytes, float value) {
    uint8_t raw[4];
    std::memcpy(raw, &value, 4);
    bytes.insert(bytes.end(), raw, raw + 4);
}

TEST_F(ScriptFieldTest, CurvesThroughTheirNativeValue) {
    managed::Handle<Curves> source(managed::New<Curves>());
    source->curve = managed::New<Curve>();
    source->curve->Native()->AddKey(Keyframe(0.0f, 1.0f));
    source->curve->Native()->AddKey(Keyframe(2.0f, 3.0f));
    // The modes before and after the keys are given different values, so swapping the two would
    // show. In the stream ping-pong is 0, repeat is 1 and clamp is 2.
    source->curve->Native()->SetPreInfinityInternal(kInternalPingPong);
    source->curve->Native()->SetPostInfinityInternal(kInternalRepeat);
    source->curves = Arr<Curve*>::New(2);
    source->curves->Get()[0] = managed::New<Curve>();
    source->curves->Get()[0]->Native()->AddKey(Keyframe(5.0f, 6.0f));
    source->curves->Get()[0]->Native()->SetPreInfinityInternal(kInternalClamp);
    source->curves->Get()[0]->Native()->SetPostInfinityInternal(kInternalClamp);

    std::vector<uint8_t> bytes = Write(source.Get());
    // A key takes 16 bytes: time, value and two more floats, which are zero for keys made from a
    // time and a value.
    auto key = [](std::vector<uint8_t>& out, float time, float value) {
        PutFloat(out, time);
        PutFloat(out, value);
        PutFloat(out, 0);
        PutFloat(out, 0);
    };
    std::vector<uint8_t> expected;
    // 100 bytes in all. The first curve has a count, two keys of 16 bytes and two modes, 44 bytes;
    // then come 4 for the array count, 28 for the one-key curve, and 12 for each of the two null
    // curves.
    Put32(expected, 2);
    key(expected, 0, 1);
    key(expected, 2, 3);
    Put32(expected, 0);
    Put32(expected, 1);
    Put32(expected, 2);  // the array
    Put32(expected, 1);
    key(expected, 5, 6);
    Put32(expected, 2);
    Put32(expected, 2);
    for (int i = 0; i < 2; ++i) {  // a null element, then the null field: empty clamped curves
        Put32(expected, 0);
        Put32(expected, 2);
        Put32(expected, 2);
    }
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(source->nullCurve, nullptr);  // writing a null curve leaves it null
    EXPECT_EQ(source->curves->Get()[1], nullptr);

    managed::Handle<Curves> copy(managed::New<Curves>());
    ASSERT_TRUE(Read(copy.Get(), bytes));
    ASSERT_NE(copy->curve, nullptr);
    ASSERT_EQ(copy->curve->Native()->GetKeyCount(), 2);
    EXPECT_EQ(copy->curve->Native()->GetKey(1).value, 3.0f);
    EXPECT_EQ(copy->curve->Native()->m_PreInfinity, kInternalPingPong);
    // Evaluated at 1, between the keys at 0 and 2, so the result depends on both keys and not on
    // one stored value.
    EXPECT_EQ(copy->curve->Native()->Evaluate(1.0f), source->curve->Native()->Evaluate(1.0f));
    ASSERT_NE(copy->curves->Get()[1], nullptr);
    EXPECT_EQ(copy->curves->Get()[0]->Native()->GetKey(0).time, 5.0f);
    ASSERT_NE(copy->nullCurve, nullptr);
    EXPECT_EQ(copy->nullCurve->Native()->GetKeyCount(), 0);

    // The type tree is built from the class alone, so the instance may be null. The pair of
    // BeginTransfer and EndTransfer around the call makes the root node, and the script's fields
    // become its children.
    TypeTree root;
    TypeTreeTransfer tree(root, 0, nullptr, 0);
    tree.BeginTransfer("Base", "MonoBehaviour", nullptr, 0);
    TransferScriptFieldsTypeTree(tree, nullptr, Klass<Curves>(), nullptr);
    tree.EndTransfer();
    ASSERT_EQ(root.m_Children.size(), 3u);
    const TypeTree& curve = root.m_Children[0];
    EXPECT_EQ(curve.m_Type, "AnimationCurve");
    ASSERT_EQ(curve.m_Children.size(), 3u);
    EXPECT_EQ(curve.m_Children[0].m_Name, "m_Curve");
    // The way down is the same for each array: the field's node, its Array node as child 0, and
    // the element as child 1 of that.
    EXPECT_EQ(curve.m_Children[0].m_Children[0].m_Children[1].m_Type, "Keyframe");
    EXPECT_EQ(curve.m_Children[2].m_Name, "m_PostInfinity");
    EXPECT_EQ(root.m_Children[1].m_Children[0].m_Children[1].m_Type, "AnimationCurve");
}

// A gradient as the stream holds it: eight keys (r, g, b of the colour keys, a of the alpha keys), eight colour
// and eight alpha times, both counts, two bytes of padding.
void PutGradient(std::vector<uint8_t>& out, const Morva::Gradient& g) {
    // Produces 68 bytes: 32 of keys, 16 of colour times, 16 of alpha times and 4 for the counts
    // and padding. The size does not depend on how many keys are used. A time goes low byte first,
    // so 30000 (0x7530) is 30 75.
    for (const ColorRGBA32& key : g.m_Keys) out.insert(out.end(), {key.r, key.g, key.b, key.a});
    for (uint16_t t : g.m_ColorTimes) out.insert(out.end(), {uint8_t(t), uint8_t(t >> 8)});
    for (uint16_t t : g.m_AlphaTimes) out.insert(out.end(), {uint8_t(t), uint8_t(t >> 8)});
    out.insert(out.end(), {g.m_NumColorKeys, g.m_NumAlphaKeys, 0, 0});
}

Morva::Gradient RedToBlue() {
    Morva::Gradient g;
    const ColorRGBA32 colors[3] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 255),
                                   ColorRGBA32(0, 0, 255, 255)};
    // Times run over the full 16-bit range, from 0 at the start to 65535 at the end; 30000 lies a
    // little before the middle, at about 0.46. Three colour keys against two alpha keys make an
    // exchange of the two counts visible.
    const uint16_t times[3] = {0, 30000, 65535};
    g.SetColorKeys(colors, times, 3);
    const uint8_t alphas[2] = {255, 64};
    const uint16_t alphaTimes[2] = {0, 65535};
    g.SetAlphaKeys(alphas, alphaTimes, 2);
    return g;
}

TEST_F(ScriptFieldTest, GradientsThroughTheirNativeValue) {
    managed::Handle<Gradients> source(managed::New<Gradients>());
    source->gradient = managed::New<Grad>();
    *source->gradient->Native() = RedToBlue();
    // Leaves two kinds of null behind: the sub gradient of the first pattern, and the whole second
    // pattern.
    source->patterns = Arr<Pattern*>::New(2);
    source->patterns->Get()[0] = managed::New<Pattern>();
    source->patterns->Get()[0]->main = managed::New<Grad>();
    *source->patterns->Get()[0]->main->Native() = RedToBlue();
    source->after = 77;

    std::vector<uint8_t> bytes = Write(source.Get());
    // Null gradient fields write the default gradient and stay null (a null element gets its object, as any
    // nested class's does).
    std::vector<uint8_t> expected;
    // The four default gradients are, in order, the first pattern's sub, the second pattern's main
    // and sub, and nullGradient. With six gradients of 68 bytes and two integers the stream is 416
    // bytes long.
    PutGradient(expected, RedToBlue());
    Put32(expected, 2);
    PutGradient(expected, RedToBlue());
    for (int i = 0; i < 4; ++i) PutGradient(expected, Morva::Gradient());
    Put32(expected, 77);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(source->nullGradient, nullptr);
    EXPECT_EQ(source->patterns->Get()[0]->sub, nullptr);

    managed::Handle<Gradients> copy(managed::New<Gradients>());
    ASSERT_TRUE(Read(copy.Get(), bytes));
    ASSERT_NE(copy->gradient, nullptr);
    // Compares colours at both ends and at two points between them, so keys, times and counts all
    // have to have come through.
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
        const ColorRGBA32 want = RedToBlue().Evaluate(t);
        const ColorRGBA32 got = copy->gradient->Native()->Evaluate(t);
        EXPECT_EQ(got.GetUInt32(), want.GetUInt32()) << t;
    }
    ASSERT_NE(copy->patterns, nullptr);
    ASSERT_EQ(copy->patterns->Length(), 2);
    ASSERT_NE(copy->patterns->Get()[1], nullptr);
    ASSERT_NE(copy->patterns->Get()[1]->sub, nullptr);
    EXPECT_EQ(copy->patterns->Get()[0]->main->Native()->m_NumColorKeys, 3);
    // The second pattern was null in the source. Its sub now holds the default gradient, which is
    // opaque white, all four bytes 255.
    EXPECT_EQ(copy->patterns->Get()[1]->sub->Native()->Evaluate(0.5f).GetUInt32(), 0xFFFFFFFFu);
    ASSERT_NE(copy->nullGradient, nullptr);
    EXPECT_EQ(copy->after, 77);

    // Stored counts beyond the key arrays are cut to them; a single key becomes two of its value.
    std::vector<uint8_t> hostile;
    Morva::Gradient wide = RedToBlue();
    // Counts are changed on the native value directly, past SetColorKeys, so the bytes claim 200
    // colour keys in a record with room for 8. The record's length stays the same, which is why
    // after still reads as 5.
    wide.m_NumColorKeys = 200;
    wide.m_NumAlphaKeys = 1;
    PutGradient(hostile, wide);
    Put32(hostile, 0);
    PutGradient(hostile, Morva::Gradient());
    Put32(hostile, 5);
    managed::Handle<Gradients> repaired(managed::New<Gradients>());
    ASSERT_TRUE(Read(repaired.Get(), hostile));
    EXPECT_EQ(repaired->gradient->Native()->m_NumColorKeys, 8);
    EXPECT_EQ(repaired->gradient->Native()->m_NumAlphaKeys, 2);
    // The first alpha key, 255, is the one kept and doubled. The stored second key of 64 at the
    // end no longer counts, or this would be 64.
    EXPECT_EQ(repaired->gradient->Native()->Evaluate(1.0f).a, 255);
    EXPECT_EQ(repaired->after, 5);
    // A pattern count the bytes left cannot hold reads no pattern and reports the damage.
    std::vector<uint8_t> cut(expected.begin(), expected.begin() + 68);
    // The first 68 bytes are the one complete gradient; the count of 1000 follows with nothing
    // after it.
    Put32(cut, 1000);
    managed::Handle<Gradients> damaged(managed::New<Gradients>());
    EXPECT_FALSE(Read(damaged.Get(), cut));
    ASSERT_NE(damaged->patterns, nullptr);
    EXPECT_EQ(damaged->patterns->Length(), 0);

    TypeTree root;
    TypeTreeTransfer tree(root, 0, nullptr, 0);
    tree.BeginTransfer("Base", "MonoBehaviour", nullptr, 0);
    TransferScriptFieldsTypeTree(tree, nullptr, Klass<Gradients>(), nullptr);
    tree.EndTransfer();
    ASSERT_EQ(root.m_Children.size(), 4u);
    const TypeTree& gradient = root.m_Children[0];
    EXPECT_EQ(gradient.m_Type, "GradientNEW");
    // 8 keys, 8 colour times, 8 alpha times and 2 counts. That puts the groups at 0, 8 and 16 and
    // the counts at 24 and 25. The two padding bytes get no node.
    ASSERT_EQ(gradient.m_Children.size(), 26u);
    EXPECT_EQ(gradient.m_Children[0].m_Name, "key0");
    EXPECT_EQ(gradient.m_Children[0].m_Type, "ColorRGBA");
    EXPECT_EQ(gradient.m_Children[8].m_Name, "ctime0");
    EXPECT_EQ(gradient.m_Children[16].m_Name, "atime0");
    EXPECT_EQ(gradient.m_Children[25].m_Name, "m_NumAlphaKeys");
    const TypeTree& element = root.m_Children[1].m_Children[0].m_Children[1];
    ASSERT_EQ(element.m_Children.size(), 2u);
    EXPECT_EQ(element.m_Children[0].m_Type, "GradientNEW");
}

// Finds a direct child by name, the first one if several match, or null. The result points into
// the node's own list of children and holds as long as that list is not changed.
const TypeTree* Child(const TypeTree& node, const char* name) {
    for (const TypeTree& child : node.m_Children)
        if (child.m_Name == name) return &child;
    return nullptr;
}

TEST_F(ScriptFieldTest, TypeTreeNodes) {
    TypeTree root;
    TypeTreeTransfer transfer(root, 0, nullptr, 0);
    transfer.BeginTransfer("Base", "MonoBehaviour", nullptr, 0);
    TransferScriptFieldsTypeTree(transfer, nullptr, Klass<Layout>(), nullptr);
    transfer.EndTransfer();

    const TypeTree* a = Child(root, "a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_Type, "UInt8");
    // Masking and comparing with the full 0x900 asks for both bits; a test against 0 would pass
    // with one of them.
    EXPECT_EQ(a->m_MetaFlag & 0x900u, 0x900u);
    EXPECT_NE(a->m_MetaFlag & kAlignBytesFlag, 0u);

    const TypeTree* bytes = Child(root, "bytes");
    const TypeTree* sbytes = Child(root, "sbytes");
    ASSERT_TRUE(bytes && sbytes);
    EXPECT_EQ(bytes->m_Type, "vector");
    EXPECT_NE(bytes->m_MetaFlag & kAlignBytesFlag, 0u);
    EXPECT_NE(Child(*bytes, "Array")->m_MetaFlag & kAlignBytesFlag, 0u);  // byte arrays align twice
    EXPECT_NE(sbytes->m_MetaFlag & kAlignBytesFlag, 0u);
    EXPECT_EQ(Child(*sbytes, "Array")->m_MetaFlag & kAlignBytesFlag, 0u);  // sbyte arrays once
    EXPECT_EQ(Child(*Child(*sbytes, "Array"), "data")->m_Type, "SInt8");

    const TypeTree* strings = Child(root, "strings");
    ASSERT_NE(strings, nullptr);
    EXPECT_EQ(strings->m_MetaFlag & kAlignBytesFlag, 0u);
    const TypeTree* element = Child(*Child(*strings, "Array"), "data");
    EXPECT_EQ(element->m_Type, "string");
    // A text is itself described as an array of char, so the element of a text array has an Array
    // node of its own.
    EXPECT_EQ(Child(*element, "Array")->m_IsArray, 1);
    EXPECT_EQ(Child(*Child(*element, "Array"), "data")->m_Type, "char");

    const TypeTree* matrix = Child(root, "matrix");
    ASSERT_EQ(matrix->m_Children.size(), 16u);
    // The second node is row 0, column 1: the tree lists the matrix row by row, in the same order
    // as the stream.
    EXPECT_EQ(matrix->m_Children[1].m_Name, "e01");
    EXPECT_EQ(matrix->m_ByteSize, 64);
    const TypeTree* color = Child(root, "color");
    EXPECT_EQ(color->m_Type, "ColorRGBA");
    // In the tree a Color32 is one unsigned integer called rgba, while ExactByteLayouts shows its
    // four bytes in the order r, g, b, a.
    EXPECT_EQ(color->m_Children[0].m_Name, "rgba");
    EXPECT_EQ(color->m_Children[0].m_Type, "unsigned int");
    EXPECT_EQ(Child(*Child(*Child(root, "shorts"), "Array"), "data")->m_Type, "SInt16");
}

TEST_F(ScriptFieldTest, RoundTripOfNestedClassesStructsAndLists) {
    // Shared by the calls below: the first write builds the lists for each kind, and the read and
    // the second write use them again. The test owns the slot and frees its cache at the end.
    ScriptTransferCommandCacheSlot slot{nullptr};
    managed::Handle<Round> source(managed::New<Round>());
    source->position = {1, 2, 3};
    source->area = {4, 5, 6, 7};
    source->mode = Mode::B;
    source->small = Small::Y;
    // Contains a letter outside ASCII, so the text only survives if it is converted properly on
    // the way out and back.
    source->name = System::String::New("héllo");
    source->tags = managed::New<List<System::String*>>();
    source->tags->Add(System::String::New("x"));
    source->tags->Add(System::String::New("yz"));
    source->point = {8, 9};
    // Entry 0 stays null on purpose of the checks after the write, which expect an Item with its
    // initial weight of 5 there.
    source->items = Arr<Item*>::New(2);
    source->items->Get()[1] = managed::New<Item>();
    source->items->Get()[1]->weight = 42;
    source->points = Arr<Point>::New(2);
    source->points->Get()[1] = {10, 11};
    source->numbers = Arr<int32_t>::New(3);
    source->numbers->Get()[2] = -1;
    source->ratio = 0.25;

    std::vector<uint8_t> bytes = Write(source.Get(), &slot);
    // Writing fills null nested instances: the item field and the null array entry.
    ASSERT_NE(source->item, nullptr);
    ASSERT_NE(source->items->Get()[0], nullptr);
    EXPECT_EQ(source->items->Get()[0]->weight, 5);
    EXPECT_EQ(source->counts, nullptr);

    managed::Handle<Round> copy(managed::New<Round>());
    ASSERT_TRUE(Read(copy.Get(), bytes, &slot));
    EXPECT_EQ(copy->position.z, 3);
    EXPECT_EQ(copy->area.height, 7);
    EXPECT_EQ(copy->mode, Mode::B);
    EXPECT_EQ(copy->small, Small::Y);
    EXPECT_EQ(copy->name->ToUTF8(), "héllo");
    ASSERT_NE(copy->tags, nullptr);
    EXPECT_EQ(copy->tags->Count(), 2);
    EXPECT_EQ((*copy->tags)[1]->ToUTF8(), "yz");
    EXPECT_EQ(copy->point.y, 9);
    ASSERT_NE(copy->item, nullptr);
    ASSERT_EQ(copy->items->Length(), 2);
    EXPECT_EQ(copy->items->Get()[1]->weight, 42);
    EXPECT_EQ(copy->points->Get()[1].x, 10);
    EXPECT_EQ(copy->numbers->Get()[2], -1);
    ASSERT_NE(copy->counts, nullptr);  // a null list reads as a new empty list
    EXPECT_EQ(copy->counts->Count(), 0);
    EXPECT_EQ(copy->ratio, 0.25);
    // Equal bytes do not mean equal objects: counts is null in the source and an empty list in the
    // copy, and both are stored as a count of 0.
    EXPECT_EQ(Write(copy.Get(), &slot), bytes);
    FreeScriptTransferCommandCache(slot.load());
}

TEST_F(ScriptFieldTest, OnlyListedSerializableClassesNest) {
    managed::Handle<Holder> holder(managed::New<Holder>());
    std::vector<uint8_t> bytes = Write(holder.Get());
    // 8 bytes in all. The fields of unsuitable classes leave no trace, not even a count of 0 for
    // the foreigners array, and their pointers stay null because no command touches them.
    std::vector<uint8_t> expected;
    Put32(expected, 5);  // item.weight
    Put32(expected, 0);  // item.label
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(holder->foreign, nullptr);
    EXPECT_EQ(holder->plain, nullptr);
    EXPECT_NE(holder->item, nullptr);
    EXPECT_EQ(holder->foreigners, nullptr);
}

TEST_F(ScriptFieldTest, ArraysReusedWhenTheStoredCountMatches) {
    managed::Handle<Round> source(managed::New<Round>());
    source->numbers = Arr<int32_t>::New(4);
    source->numbers->Get()[3] = 77;
    // Capacity 8 with 3 elements, so the tests can tell whether a read goes by the number of
    // elements or by the length of the array behind the list.
    source->counts = managed::New<List<int32_t>>(8);
    for (int i = 0; i < 3; ++i) source->counts->Add(i);
    source->items = Arr<Item*>::New(2);
    std::vector<uint8_t> four = Write(source.Get());

    managed::Handle<Round> target(managed::New<Round>());
    target->numbers = Arr<int32_t>::New(4);
    target->counts = managed::New<List<int32_t>>(8);
    for (int i = 0; i < 3; ++i) target->counts->Add(9);
    target->items = Arr<Item*>::New(2);
    Item* kept = managed::New<Item>();
    target->items->Get()[0] = kept;
    // Addresses taken before the read, to tell by identity whether the same arrays are still in
    // use afterwards. They are compared and not followed.
    Arr<int32_t>* numbers = target->numbers;
    Arr<int32_t>* items = target->counts->_items;
    Arr<Item*>* itemArray = target->items;
    ASSERT_TRUE(Read(target.Get(), four));
    EXPECT_EQ(target->numbers, numbers);
    EXPECT_EQ(target->numbers->Get()[3], 77);
    EXPECT_EQ(target->counts->_items, items);  // capacity 8, size 3: kept
    EXPECT_EQ(target->counts->Count(), 3);
    EXPECT_EQ((*target->counts)[2], 2);
    EXPECT_EQ(target->items, itemArray);
    // Not just the array but also the object in it is kept and overwritten in place, so a
    // reference to it held elsewhere sees the new values.
    EXPECT_EQ(target->items->Get()[0], kept);
    ASSERT_NE(target->items->Get()[1], nullptr);  // a null entry gets a new instance

    // Two elements where the target has four: an array cannot change its length, so the read has
    // to put a new one in place.
    source->numbers = Arr<int32_t>::New(2);
    ASSERT_TRUE(Read(target.Get(), Write(source.Get())));
    EXPECT_NE(target->numbers, numbers);
    EXPECT_EQ(target->numbers->Length(), 2);
}

TEST_F(ScriptFieldTest, DamagedCountsLeaveFieldsEmpty) {
    // The Layout fields up to the byte array: two bools, then a byte array whose count claims far
    // more bytes than are left.
    struct Case {
        const char* what;
        uint32_t count;
    };
    // Eight bytes follow the count. 0x7FFFFFF0 is close to the largest int, 0xFFFFFFFF is -1 when
    // signed, and 9 is just one more than is there, which tests the exact edge.
    for (const Case& c : {Case{"huge", 0x7FFFFFF0u}, Case{"negative", 0xFFFFFFFFu}, Case{"one too many", 9u}}) {
        bridgetest::CapturedReports reports;
        std::vector<uint8_t> bytes = {1, 0, 0, 0, 0, 0, 0, 0};
        Put32(bytes, c.count);
        bytes.insert(bytes.end(), {1, 2, 3, 4, 5, 6, 7, 8});
        managed::Handle<Layout> layout(managed::New<Layout>());
        // The field starts with an array of three, so the checks show that a refused count
        // replaces old content with an empty array rather than leaving it.
        layout->bytes = Arr<uint8_t>::New(3);
        EXPECT_FALSE(Read(layout.Get(), bytes)) << c.what;
        ASSERT_NE(layout->bytes, nullptr) << c.what;
        EXPECT_EQ(layout->bytes->Length(), 0) << c.what;
        EXPECT_GE(reports.messages.size(), 1u) << c.what;
    }
    // The same for a list of structs and an array of classes.
    for (uint32_t count : {0x40000000u, 0xFFFFFFFEu}) {
        // The damaged count lands on tags, a list of texts. 0x40000000 times an element size of 4
        // or 8 is 0 in 32 bits, so the size has to be worked out in a wider type to be refused;
        // 0xFFFFFFFE is -2 when signed.
        std::vector<uint8_t> bytes;
        for (int i = 0; i < 3; ++i) Put32(bytes, 0);  // position
        for (int i = 0; i < 4; ++i) Put32(bytes, 0);  // area
        Put32(bytes, 0);                              // mode
        bytes.insert(bytes.end(), {0, 0, 0, 0});      // small
        Put32(bytes, 0);                              // name
        Put32(bytes, count);                          // tags
        bridgetest::CapturedReports reports;
        managed::Handle<Round> round(managed::New<Round>());
        EXPECT_FALSE(Read(round.Get(), bytes));
        ASSERT_NE(round->tags, nullptr);
        EXPECT_EQ(round->tags->Count(), 0);
    }
}

// Replaces one ID by another and passes the rest through, noting each ID and its flags in the
// order of the calls. A null reference arrives as 0. With from and to left at 0 it changes
// nothing.
class RecordingFunctor : public GenerateIDFunctor {
  public:
    int32_t GenerateInstanceID(int32_t oldInstanceID, uint32_t metaFlags) override {
        seen.push_back(oldInstanceID);
        flags.push_back(metaFlags);
        return oldInstanceID == from ? to : oldInstanceID;
    }
    std::vector<int32_t> seen;
    std::vector<uint32_t> flags;
    int32_t from = 0;
    int32_t to = 0;
};

TEST_F(ScriptFieldTest, RemappingWithAndWithoutWriteBack) {
    Morva::TextAsset* first = CreateObject<Morva::TextAsset>();
    Morva::TextAsset* second = CreateObject<Morva::TextAsset>();
    managed::Handle<Refs> refs(managed::New<Refs>());
    refs->asset = static_cast<MorvaEngine::TextAsset*>(GetScriptingWrapper(first));
    refs->assets = Arr<MorvaEngine::TextAsset*>::New(2);
    refs->assets->Get()[1] = static_cast<MorvaEngine::TextAsset*>(GetScriptingWrapper(first));

    // The pass without write-back has to come first: the other one stores the new reference in the
    // script, after which first would no longer be found there.
    for (bool writeBack : {false, true}) {
        RecordingFunctor functor;
        functor.from = first->GetInstanceID();
        functor.to = second->GetInstanceID();
        PPtrRemapTransfer transfer(0, writeBack);
        transfer.SetGenerateIDFunctor(&functor);
        TransferScriptFieldsPPtrRemap(transfer, refs.Get(), Klass<Refs>(), nullptr);
        // asset, then the two array entries. The null entry is reported as 0, while the null array
        // none has no entries and adds no call.
        std::vector<int32_t> expected = {first->GetInstanceID(), 0, first->GetInstanceID()};
        EXPECT_EQ(functor.seen, expected);
        for (uint32_t flags : functor.flags) EXPECT_EQ(flags & 0x800u, 0x800u);
        ScriptingObject* want = GetScriptingWrapper(writeBack ? second : first);
        EXPECT_EQ(refs->asset, want);
        EXPECT_EQ(refs->assets->Get()[1], want);
        EXPECT_EQ(refs->assets->Get()[0], nullptr);
        EXPECT_EQ(refs->plain, 3);
        if (writeBack) {
            ASSERT_NE(refs->none, nullptr);  // a null reference array becomes an empty one
            EXPECT_EQ(refs->none->Length(), 0);
        } else {
            EXPECT_EQ(refs->none, nullptr);
        }
    }

    // Writing maps the wrapper to its instance ID; reading finds the wrapper again.
    std::vector<uint8_t> bytes = Write(refs.Get());
    std::vector<uint8_t> expected;
    // A reference takes 8 bytes here, the instance ID and a zero word. Just these first 8 bytes
    // are compared; the rest of the stream is left to the reads below.
    Put32(expected, uint32_t(second->GetInstanceID()));
    Put32(expected, 0);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes.begin()));
    for (uint32_t flags : {0u, uint32_t(kLoadingOnLoadingThread)}) {
        managed::Handle<Refs> copy(managed::New<Refs>());
        ASSERT_TRUE(Read(copy.Get(), bytes, nullptr, flags));
        EXPECT_EQ(copy->asset, GetScriptingWrapper(second));
    }
    // On the loading thread the reference comes from the instance-ID map.
    managed::Handle<Refs> threaded(managed::New<Refs>());
    std::thread loader([&] {
        // A thread has to be attached to the scripting runtime before it works with managed
        // objects, and it is detached again before it ends. The target is created outside and kept
        // by its handle, so it can be examined after the join.
        ScriptingThread* thread = AttachScriptingThread();
        EXPECT_TRUE(Read(threaded.Get(), bytes, nullptr, kLoadingOnLoadingThread));
        DetachScriptingThread(thread);
    });
    loader.join();
    EXPECT_EQ(threaded->asset, GetScriptingWrapper(second));
    DestroySingleObject(first);
    DestroySingleObject(second);
}

TEST_F(ScriptFieldTest, RemapListOfValueOnlyClassIsEmpty) {
    ScriptTransferCommandCacheSlot slot{nullptr};
    bool logged = false;
    const ScriptTransferCommandList* list =
        GetScriptTransferCommands(&slot, Klass<Round>(), kScriptTransferPPtrRemap, logged);
    ASSERT_NE(list, nullptr);
    // The list exists but is empty, which differs from null, the answer given when there is no
    // slot. The next check shows that the same cache has commands for reading, so the empty list
    // is not a failed build.
    EXPECT_EQ(list->size, 0);
    EXPECT_GT(GetScriptTransferCommands(&slot, Klass<Round>(), kScriptTransferBinaryRead, logged)->size, 0);
    FreeScriptTransferCommandCache(slot.load());
}

TEST_F(ScriptFieldTest, DepthLimitReportedOncePerClass) {
    bridgetest::CapturedReports reports;
    ScriptTransferCommandCacheSlot slot{nullptr};
    bool logged = false;
    // One request builds the lists of each kind, yet the message may appear once. logged starts
    // false and comes back true to carry that state.
    GetScriptTransferCommands(&slot, Klass<Deep>(), kScriptTransferBinaryWrite, logged);
    EXPECT_TRUE(logged);
    EXPECT_EQ(reports.Count("Serialization depth limit exceeded at 'FieldTests::"), 1u);

    // Writing a fresh instance fills the chain down to the cut: four levels of A and B each.
    managed::Handle<Deep> deep(managed::New<Deep>());
    std::vector<uint8_t> bytes = Write(deep.Get(), &slot);
    // The classes in the chain hold pointers to one another and no values, so the write creates
    // eight objects and stores nothing.
    EXPECT_TRUE(bytes.empty());
    int depth = 0;
    System::Object* cursor = deep->a;
    while (cursor != nullptr) {
        // Counted before the cast, so odd depths are CycleA and even ones CycleB: at depth 1 the
        // cursor is Deep's own a and moves on to its b.
        ++depth;
        cursor = depth % 2 ? static_cast<System::Object*>(static_cast<CycleA*>(cursor)->b)
                           : static_cast<System::Object*>(static_cast<CycleB*>(cursor)->a);
    }
    EXPECT_EQ(depth, 8);
    FreeScriptTransferCommandCache(slot.load());
}

TEST_F(ScriptFieldTest, SerializationCallbacksPerKind) {
    managed::Handle<Callbacks> script(managed::New<Callbacks>());
    script->value = 4;
    std::vector<uint8_t> bytes = Write(script.Get());
    EXPECT_EQ(bytes.size(), 4u);
    EXPECT_EQ(script->before, 1);
    EXPECT_EQ(script->after, 0);
    // The same script is read into again, so the counters go on from the write: before stays at 1
    // and after becomes 1.
    ASSERT_TRUE(Read(script.Get(), bytes));
    EXPECT_EQ(script->after, 1);
    TypeTree root;
    TypeTreeTransfer tree(root, 0, nullptr, 0);
    tree.BeginTransfer("Base", "MonoBehaviour", nullptr, 0);
    // A live instance is passed this time, and still neither callback runs for the type tree.
    TransferScriptFieldsTypeTree(tree, script.Get(), Klass<Callbacks>(), nullptr);
    tree.EndTransfer();
    EXPECT_EQ(script->before, 1);
    EXPECT_EQ(script->after, 1);
    PPtrRemapTransfer remap(0, false);
    // A remap without write-back calls OnBeforeSerialize but not OnAfterDeserialize, so before
    // goes to 2 and after stays at 1.
    TransferScriptFieldsPPtrRemap(remap, script.Get(), Klass<Callbacks>(), nullptr);
    EXPECT_EQ(script->before, 2);
    EXPECT_EQ(script->after, 1);
}

// Global because the build hook is a plain function pointer and has no way to carry the barrier
// with it.
std::barrier<>* s_Barrier = nullptr;
std::atomic<int> s_Builds{0};
// Runs after a thread has built its cache and before it publishes it. Waiting here makes both
// threads hold a finished cache at the same moment, so both go for the slot. Exactly two builds
// must happen while it is installed; a single one would wait for ever.
void LineUp() {
    s_Builds++;
    s_Barrier->arrive_and_wait();
}

TEST_F(ScriptFieldTest, TwoThreadsPublishOneCache) {
    ScriptTransferCommandCacheSlot slot{nullptr};
    std::barrier<> barrier(2);
    s_Barrier = &barrier;
    s_Builds = 0;
    SetScriptTransferCommandCacheBuildHook(&LineUp);
    const ScriptTransferCommandList* lists[2] = {};
    // Looked up before the threads start, so they share the class and have nothing left to contend
    // for but the slot.
    ScriptingClass* klass = Klass<Round>();
    auto run = [&](int index) {
        ScriptingThread* thread = AttachScriptingThread();
        bool logged = false;
        lists[index] = GetScriptTransferCommands(&slot, klass, kScriptTransferBinaryRead, logged);
        DetachScriptingThread(thread);
    };
    std::thread one(run, 0);
    std::thread two(run, 1);
    one.join();
    two.join();
    // Cleared before the next build. The barrier is a local variable, and a later build on this
    // thread alone would wait for a partner that never comes.
    SetScriptTransferCommandCacheBuildHook(nullptr);
    // Two caches were built but both threads got the same list, so the thread that lost the
    // exchange took the published cache and did not keep its own.
    EXPECT_EQ(s_Builds.load(), 2);
    ASSERT_NE(lists[0], nullptr);
    EXPECT_EQ(lists[0], lists[1]);
    bool logged = false;
    EXPECT_EQ(GetScriptTransferCommands(&slot, klass, kScriptTransferBinaryRead, logged), lists[0]);

    // The published list runs like a fresh one.
    managed::Handle<Round> source(managed::New<Round>());
    source->ratio = 2.5;
    ScriptTransferCommandCacheSlot none{nullptr};
    EXPECT_EQ(Write(source.Get(), &slot), Write(source.Get(), &none));
    FreeScriptTransferCommandCache(slot.load());
}

}  // namespace fieldtest

namespace fieldtest {

// A skin whose styles differ from the defaults in every kind of stored field.
managed::Handle<Skin> MakeStoredSkin() {
    managed::Handle<Skin> skin(managed::New<Skin>());
    skin->label = managed::New<Style>();
    Morva::GUIStyle& label = *skin->label->Native();
    label.m_Name = "label";
    label.m_States[0].textColor = ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f);
    // Backgrounds and fonts are bare instance IDs here. The tests compare the numbers, so no
    // texture or font has to exist for them.
    label.m_States[0].background = 1234;
    label.m_States[7].background = 4321;
    // Four different values show the order left, right, top, bottom. m_Overflow uses negative ones
    // to check the sign as well.
    label.m_Border = {1, 2, 3, 4};
    label.m_Overflow = {-1, -2, -3, -4};
    label.m_Font = 777;
    label.m_FontSize = 14;
    label.m_WordWrap = true;
    label.m_ContentOffset = Vector2f(3, 4);
    label.m_StretchHeight = true;
    skin->offsets = managed::New<Offsets>();
    *skin->offsets->Native() = {5, 6, 7, 8};
    skin->customStyles = Arr<Style*>::New(3);
    for (int i = 0; i < 2; ++i) {
        Style* custom = managed::New<Style>();
        custom->Native()->m_Name = i == 0 ? "first" : "second";
        custom->Native()->m_FontSize = 9 + i;
        skin->customStyles->Get()[i] = custom;
    }
    return skin;  // customStyles[2] and nullStyle stay null
}

// Copies the four bytes out, since an offset into a byte vector need not be aligned for a float.
// The offset must leave four bytes before the end.
float FloatAt(const std::vector<uint8_t>& bytes, size_t offset) {
    float value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}
int32_t IntAt(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Checks the stored form by offsets instead of a full expected vector. A state is 24 bytes, an
// 8-byte reference and four floats of colour, so with a 12-byte name the first background is at
// 12, red at 20 and blue at 28.
TEST_F(ScriptFieldTest, StoredSkinRoundTripsItsStyles) {
    managed::Handle<Skin> skin = MakeStoredSkin();
    std::vector<uint8_t> bytes = Write(skin.Get());
    EXPECT_EQ(skin->nullStyle, nullptr);  // writing a null style leaves it null
    EXPECT_EQ(skin->customStyles->Get()[2], nullptr);

    // "label": length, 5 bytes and 3 of padding; then the normal state's background and colour.
    EXPECT_EQ(IntAt(bytes, 0), 5);
    EXPECT_EQ(IntAt(bytes, 12), 1234);
    EXPECT_EQ(FloatAt(bytes, 20), 0.25f);
    EXPECT_EQ(FloatAt(bytes, 28), 0.75f);
    // Border after the eight 24-byte states, then font size after the offsets and the font.
    EXPECT_EQ(IntAt(bytes, 12 + 192), 1);
    EXPECT_EQ(IntAt(bytes, 12 + 192 + 12), 4);
    EXPECT_EQ(IntAt(bytes, 12 + 192 + 64), 777);
    EXPECT_EQ(IntAt(bytes, 12 + 192 + 64 + 8), 14);
    // Adds up to 320 bytes. A style with an empty name needs 312, as its name is a length of 0
    // without the 8 bytes of letters and padding. The whole skin is then 320 + 16 + 4 + 640 + 624
    // = 1604 bytes.
    const size_t styleSize = 12 + 192 + 64 + 8 + 12 + 4 + 8 + 8 + 8 + 4;  // a 5-letter name
    EXPECT_EQ(IntAt(bytes, styleSize), 5);                                // the offsets field
    EXPECT_EQ(IntAt(bytes, styleSize + 12), 8);
    EXPECT_EQ(IntAt(bytes, styleSize + 16), 3);  // custom style count, null entry included
    // first and second (5 and 6 letters: 8 bytes of name each), a default style, the null field.
    EXPECT_EQ(bytes.size(), styleSize + 16 + 4 + 2 * styleSize + 2 * 312);

    managed::Handle<Skin> copy(managed::New<Skin>());
    ASSERT_TRUE(Read(copy.Get(), bytes));
    ASSERT_NE(copy->label, nullptr);
    const Morva::GUIStyle& label = *copy->label->Native();
    EXPECT_EQ(label.m_Name, "label");
    EXPECT_EQ(label.m_States[0].textColor.g, 0.5f);
    EXPECT_EQ(label.m_States[0].background, 1234);
    EXPECT_EQ(label.m_States[7].background, 4321);
    EXPECT_EQ(label.m_Border.bottom, 4);
    EXPECT_EQ(label.m_Overflow.left, -1);
    EXPECT_EQ(label.m_Font, 777);
    EXPECT_EQ(label.m_FontSize, 14);
    EXPECT_TRUE(label.m_WordWrap);
    // Not set in MakeStoredSkin, as with m_StretchWidth: these check that a style's defaults
    // survive the trip, not just the values that were changed.
    EXPECT_TRUE(label.m_RichText);
    EXPECT_EQ(label.m_ContentOffset.y, 4.0f);
    EXPECT_TRUE(label.m_StretchWidth);
    EXPECT_TRUE(label.m_StretchHeight);
    EXPECT_EQ(copy->label->afterDeserialize, 1);
    ASSERT_NE(copy->offsets, nullptr);
    EXPECT_EQ(copy->offsets->Native()->top, 7);
    ASSERT_NE(copy->customStyles, nullptr);
    ASSERT_EQ(copy->customStyles->Length(), 3);
    for (int i = 0; i < 3; ++i) {
        Style* custom = copy->customStyles->Get()[i];
        ASSERT_NE(custom, nullptr) << i;
        EXPECT_EQ(custom->afterDeserialize, 1) << i;
    }
    EXPECT_EQ(copy->customStyles->Get()[1]->Native()->m_Name, "second");
    EXPECT_EQ(copy->customStyles->Get()[1]->Native()->m_FontSize, 10);
    EXPECT_EQ(copy->customStyles->Get()[2]->Native()->m_Name, "");
    ASSERT_NE(copy->nullStyle, nullptr);
    EXPECT_EQ(copy->nullStyle->Native()->m_States[3].textColor.a, 1.0f);

    // Reading again reuses the style objects and their records, so handles into them stay valid.
    Style* first = copy->customStyles->Get()[0];
    Morva::GUIStyle* firstRecord = first->Native();
    // Changed on the native record, so finding "first" again afterwards proves that the second
    // read wrote into this very record.
    first->Native()->m_Name = "changed";
    ASSERT_TRUE(Read(copy.Get(), bytes));
    EXPECT_EQ(copy->customStyles->Get()[0], first);
    EXPECT_EQ(first->Native(), firstRecord);
    EXPECT_EQ(firstRecord->m_Name, "first");
    EXPECT_EQ(first->afterDeserialize, 2);
    EXPECT_EQ(Write(copy.Get()), bytes);

    // The type tree: the style's nodes in stored order, offsets as four ints.
    TypeTree root;
    TypeTreeTransfer tree(root, 0, nullptr, 0);
    tree.BeginTransfer("Base", "MonoBehaviour", nullptr, 0);
    TransferScriptFieldsTypeTree(tree, nullptr, Klass<Skin>(), nullptr);
    tree.EndTransfer();
    ASSERT_EQ(root.m_Children.size(), 4u);
    const TypeTree& style = root.m_Children[0];
    EXPECT_EQ(style.m_Type, "GUIStyle");
    // The name, eight states at 1 to 8, four offsets at 9 to 12 and the font at 13, then the
    // remaining settings up to 25.
    ASSERT_EQ(style.m_Children.size(), 26u);
    EXPECT_EQ(style.m_Children[0].m_Type, "string");
    EXPECT_EQ(style.m_Children[1].m_Name, "m_Normal");
    EXPECT_EQ(style.m_Children[1].m_Children[0].m_Type, "PPtr<Texture2D>");
    EXPECT_EQ(style.m_Children[1].m_Children[1].m_Type, "ColorRGBA");
    EXPECT_EQ(style.m_Children[9].m_Name, "m_Border");
    EXPECT_EQ(style.m_Children[13].m_Type, "PPtr<Font>");
    EXPECT_EQ(style.m_Children[21].m_Name, "m_ContentOffset");
    EXPECT_EQ(style.m_Children[21].m_MetaFlag & kScriptVectorMask, uint32_t(kScriptVectorMask));
    EXPECT_EQ(style.m_Children[25].m_Name, "m_StretchHeight");
    const TypeTree& offsets = root.m_Children[1];
    EXPECT_EQ(offsets.m_Type, "RectOffset");
    EXPECT_EQ(offsets.m_ByteSize, 16);
    EXPECT_EQ(root.m_Children[2].m_Children[0].m_Children[1].m_Type, "GUIStyle");
}

TEST_F(ScriptFieldTest, StyleReferencesReachTheRemapFunctor) {
    managed::Handle<Skin> skin = MakeStoredSkin();
    // Without write-back first: the second pass turns the background 1234 into 99 in the skin
    // itself, and a pass after it would no longer see the ID it expects.
    for (bool writeBack : {false, true}) {
        RecordingFunctor functor;
        functor.from = 1234;
        functor.to = 99;
        PPtrRemapTransfer transfer(0, writeBack);
        transfer.SetGenerateIDFunctor(&functor);
        TransferScriptFieldsPPtrRemap(transfer, skin.Get(), Klass<Skin>(), nullptr);
        // label's eight backgrounds and font, nine per custom style (three), nine for nullStyle.
        ASSERT_EQ(functor.seen.size(), 9u * 5u);
        // label is the first field, so its nine IDs come first: the backgrounds of states 0 to 7,
        // then the font. Empty backgrounds are passed on as 0.
        std::vector<int32_t> labelIDs(functor.seen.begin(), functor.seen.begin() + 9);
        std::vector<int32_t> expected = {1234, 0, 0, 0, 0, 0, 0, 4321, 777};
        EXPECT_EQ(labelIDs, expected);
        for (uint32_t flags : functor.flags) EXPECT_EQ(flags & 0x800u, 0x800u);
        EXPECT_EQ(skin->label->Native()->m_States[0].background, writeBack ? 99 : 1234);
        // New styles fill the null entries, with or without write-back.
        EXPECT_NE(skin->nullStyle, nullptr);
        EXPECT_NE(skin->customStyles->Get()[2], nullptr);
    }
}

TEST_F(ScriptFieldTest, DamagedStoredSkinLoadsWithoutCrashing) {
    managed::Handle<Skin> skin = MakeStoredSkin();
    std::vector<uint8_t> bytes = Write(skin.Get());
    // Cut anywhere (inside a name, a state, the count, a custom style): a clear failure, no crash.
    for (size_t cut :
         {size_t(2), size_t(9), size_t(100), size_t(300), size_t(335), bytes.size() - 400, bytes.size() - 4}) {
        bridgetest::CapturedReports reports;
        // In the 1604 bytes, 2 cuts the name's length, 9 its padding, 100 a state, 300 the end of
        // label, and 335 leaves the offsets field one byte short. 1204 falls inside the third
        // custom style, and 1600 drops the last word of nullStyle.
        std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut));
        managed::Handle<Skin> copy(managed::New<Skin>());
        EXPECT_FALSE(Read(copy.Get(), truncated)) << cut;
    }
    // Custom style counts the bytes left cannot hold leave an empty array and report.
    const size_t countOffset = 12 + 192 + 64 + 8 + 12 + 4 + 8 + 8 + 8 + 4 + 16;
    // The count sits at 336, after the 320 bytes of label and 16 of offsets, with 1264 bytes
    // following it. Even 5 is too many: five styles need at least 5 * 312 = 1560 bytes.
    for (uint32_t count : {0x7FFFFFFFu, 0xFFFFFFFFu, 5u}) {
        std::vector<uint8_t> damaged = bytes;
        std::memcpy(damaged.data() + countOffset, &count, 4);
        bridgetest::CapturedReports reports;
        managed::Handle<Skin> copy(managed::New<Skin>());
        EXPECT_FALSE(Read(copy.Get(), damaged)) << count;
        ASSERT_NE(copy->customStyles, nullptr) << count;
        EXPECT_EQ(copy->customStyles->Length(), 0) << count;
        EXPECT_GE(reports.messages.size(), 1u) << count;
    }
    // A name length beyond the data: the style reads with an empty name, reported.
    std::vector<uint8_t> badName = bytes;
    uint32_t length = 0x7FFFFFF0u;
    // Overwrites the first word of the stream, which is the length of label's name.
    std::memcpy(badName.data(), &length, 4);
    bridgetest::CapturedReports reports;
    managed::Handle<Skin> copy(managed::New<Skin>());
    EXPECT_FALSE(Read(copy.Get(), badName));
    ASSERT_NE(copy->label, nullptr);
    EXPECT_EQ(copy->label->Native()->m_Name, "");
    EXPECT_GE(reports.messages.size(), 1u);
}

// A clone's fields by both roads: [0] written out, read back and remapped as the clone did it, [1] copied
// straight. Each road gets its own source and target, prepared alike.
template <class T>
struct BothRoads {
    // Index 0 belongs to the serialized road and index 1 to the straight copy, the same number
    // that is passed to prepare as road.
    managed::Handle<T> source[2];
    managed::Handle<T> target[2];
};

class CloneCopyTest : public ScriptFieldTest {
  protected:
    template <class T, class Prepare>
    static BothRoads<T> CloneBothWays(Prepare prepare, int32_t from = 0, int32_t to = 0);
    // What both targets and both sources read as afterwards; the checks before it hold on each road.
    template <class T>
    static void ExpectTheSameOnBothRoads(BothRoads<T>& roads, const char* what) {
        // The objects differ in identity, so their written bytes are compared instead. This has
        // two limits: null and empty come out the same, and writing itself creates missing nested
        // objects. Checks on null or on identity therefore belong before this call.
        EXPECT_EQ(Write(roads.target[0].Get()), Write(roads.target[1].Get())) << what;
        // The sources are compared too, since cloning has an effect on them: the straight copy
        // must create the same missing nested objects as writing would.
        EXPECT_EQ(Write(roads.source[0].Get()), Write(roads.source[1].Get())) << what;
    }
};

template <class T, class Prepare>
BothRoads<T> CloneCopyTest::CloneBothWays(Prepare prepare, int32_t from, int32_t to) {
    // Runs prepare anew for each road, so neither works on objects the other has already filled or
    // changed. from and to set up the functor; left at 0 they map nothing.
    BothRoads<T> roads;
    for (int road = 0; road < 2; ++road) {
        roads.source[road].Reset(managed::New<T>());
        roads.target[road].Reset(managed::New<T>());
        T* source = roads.source[road].Get();
        T* target = roads.target[road].Get();
        prepare(source, target, road);
        RecordingFunctor functor;
        functor.from = from;
        functor.to = to;
        if (road == 0) {
            // The source is written first and its bytes are then read into the target, both with
            // the cloning flag. The result stands for what the straight copy has to match.
            EXPECT_TRUE(Read(target, Write(source, nullptr, kIsCloningObject), nullptr, kIsCloningObject));
            // With write-back, and run on the target after the read, so the mapped references are
            // stored in the clone while the source keeps its own.
            PPtrRemapTransfer remap(kIsCloningObject, true);
            remap.SetGenerateIDFunctor(&functor);
            TransferScriptFieldsPPtrRemap(remap, target, managed::ClassOf<T>(), nullptr);
        } else {
            EXPECT_TRUE(CopyScriptFieldsForClone(source, target, managed::ClassOf<T>(), nullptr, &functor));
        }
    }
    return roads;
}

TEST_F(CloneCopyTest, ACloneCopiedStraightGetsWhatTheSerializedRoadGives) {
    // Plain values, texts, enumerations, structs, nested classes and their arrays, lists.
    Arr<int32_t>* keptNumbers[2] = {};
    // Kept per road, because each road has a target of its own; prepare fills the entry for the
    // road it is called with.
    Arr<int32_t>* keptCounts[2] = {};
    Item* keptItem[2] = {};
    auto rounds = CloneBothWays<Round>([&](Round* source, Round* target, int road) {
        source->position = {1, 2, 3};
        source->area = {4, 5, 6, 7};
        source->mode = Mode::B;
        source->small = Small::Y;
        source->tags = managed::New<List<System::String*>>();
        source->tags->Add(System::String::New("x"));
        source->tags->Add(nullptr);
        source->point = {8, 9};
        source->items = Arr<Item*>::New(2);
        source->items->Get()[1] = managed::New<Item>();
        source->items->Get()[1]->weight = 42;
        source->items->Get()[1]->label = System::String::New("héllo");
        source->points = Arr<Point>::New(2);
        source->points->Get()[1] = {10, 11};
        source->numbers = Arr<int32_t>::New(3);
        source->numbers->Get()[2] = -1;
        source->counts = managed::New<List<int32_t>>(8);
        for (int i = 0; i < 3; ++i) source->counts->Add(i * 10);
        source->ratio = 0.25;
        // The clone's own initial state: an array of the same count and a list of another size.
        target->numbers = keptNumbers[road] = Arr<int32_t>::New(3);
        target->counts = managed::New<List<int32_t>>(8);
        // One element against three in the source. The backing array has room for 8, but the
        // counts differ, so both roads are expected to replace it with one of exactly 3.
        target->counts->Add(5);
        keptCounts[road] = target->counts->_items;
        target->item = keptItem[road] = managed::New<Item>();
    });
    for (int road = 0; road < 2; ++road) {
        Round* source = rounds.source[road].Get();
        Round* target = rounds.target[road].Get();
        ASSERT_NE(target->name, nullptr) << road;  // a null text reads back empty
        EXPECT_EQ(target->name->Length(), 0) << road;
        EXPECT_EQ(source->name, nullptr) << road;
        ASSERT_NE((*target->tags)[1], nullptr) << road;
        EXPECT_EQ(target->numbers, keptNumbers[road]) << road;  // same count: the clone's array is kept
        EXPECT_NE(target->counts->_items, keptCounts[road]) << road;
        EXPECT_EQ(target->counts->_items->Length(), 3) << road;
        EXPECT_EQ(target->item, keptItem[road]) << road;
        // A trace of the source being changed: item was null before the clone, and the straight
        // copy has to leave an object there as well.
        ASSERT_NE(source->item, nullptr) << road;  // writing made the source's missing objects
        EXPECT_NE(source->items->Get()[0], nullptr) << road;
        // Nested objects are copied and not shared. Handing over the source's pointer would let a
        // change in the clone show up in the original.
        EXPECT_NE(target->items->Get()[0], source->items->Get()[0]) << road;
        EXPECT_EQ(target->items->Get()[1]->label->ToUTF8(), "héllo") << road;
    }
    ExpectTheSameOnBothRoads(rounds, "values");

    // Narrow values and their arrays, a text array with nulls and a lone surrogate, a matrix, a null list.
    auto layouts = CloneBothWays<Layout>([](Layout* source, Layout* target, int) {
        source->a = true;
        source->bytes = Arr<uint8_t>::New(5);
        source->bytes->Get()[4] = 200;
        source->strings = Arr<System::String*>::New(3);
        source->strings->Get()[0] = System::String::New("one");
        // A surrogate without its partner has no valid UTF-8 form, so storing it as bytes may
        // alter the text. The straight copy has to end with the same text, which is why the two
        // results are compared with each other and not with a fixed string.
        const char16_t lone[] = {u'a', char16_t(0xD800), u'b'};
        source->strings->Get()[2] = System::String::NewUtf16(lone, 3);
        for (int i = 0; i < 16; ++i) source->matrix.m[i] = float(i);
        source->color = {1, 2, 3, 4};
        // The target starts with one element and the source has no list at all, so the old 7 has
        // to go.
        target->shorts = managed::New<List<int16_t>>();
        target->shorts->Add(7);
    });
    for (int road = 0; road < 2; ++road) {
        Layout* target = layouts.target[road].Get();
        ASSERT_NE(target->sbytes, nullptr) << road;  // a null array reads back empty
        EXPECT_EQ(target->sbytes->Length(), 0) << road;
        EXPECT_EQ(target->shorts->Count(), 0) << road;
        EXPECT_EQ(target->matrix.m[7], 7.0f) << road;
    }
    EXPECT_EQ(layouts.target[0].Get()->strings->Get()[2]->ToUTF8(),
              layouts.target[1].Get()->strings->Get()[2]->ToUTF8());
    ExpectTheSameOnBothRoads(layouts, "narrow values");

    // References: one into the cloned set (the functor maps it), one outside it, one destroyed.
    Morva::TextAsset* original = CreateObject<Morva::TextAsset>();
    Morva::TextAsset* clone = CreateObject<Morva::TextAsset>();
    Morva::TextAsset* outside = CreateObject<Morva::TextAsset>();
    Morva::TextAsset* destroyed = CreateObject<Morva::TextAsset>();
    auto wrap = [](Morva::TextAsset* asset) {
        return static_cast<MorvaEngine::TextAsset*>(GetScriptingWrapper(asset));
    };
    // Fetched while the native object still exists. After the next line the managed wrapper is
    // left pointing at a destroyed object, and both roads must turn such a reference into null.
    MorvaEngine::TextAsset* destroyedWrapper = wrap(destroyed);
    DestroySingleObject(destroyed);
    auto refs = CloneBothWays<Refs>(
        [&](Refs* source, Refs*, int) {
            source->asset = wrap(original);
            // Four entries for four cases: outside the cloned set, destroyed, null, and a member
            // of the set that the functor maps to its clone.
            source->assets = Arr<MorvaEngine::TextAsset*>::New(4);
            source->assets->Get()[0] = wrap(outside);
            source->assets->Get()[1] = destroyedWrapper;
            source->assets->Get()[3] = wrap(original);
            source->plain = 11;
        },
        original->GetInstanceID(), clone->GetInstanceID());
    for (int road = 0; road < 2; ++road) {
        Refs* target = refs.target[road].Get();
        EXPECT_EQ(target->asset, wrap(clone)) << road;
        EXPECT_EQ(target->assets->Get()[0], wrap(outside)) << road;
        EXPECT_EQ(target->assets->Get()[1], nullptr) << road;
        EXPECT_EQ(target->assets->Get()[3], wrap(clone)) << road;
        ASSERT_NE(target->none, nullptr) << road;
        EXPECT_EQ(target->plain, 11) << road;
    }
    ExpectTheSameOnBothRoads(refs, "references");

    // References inside nested classes, structs in place and in arrays, a list of classes.
    Bag* keptBag[2] = {};
    auto nests = CloneBothWays<Nest>(
        [&](Nest* source, Nest* target, int road) {
            source->slot = {3, {1, 2, 3}};
            source->slots = Arr<Slot>::New(2);
            source->slots->Get()[1] = {4, {5, 6, 7}};
            source->bags = managed::New<List<Bag*>>();
            Bag* bag = managed::New<Bag>();
            bag->assets = managed::New<List<MorvaEngine::TextAsset*>>();
            bag->assets->Add(wrap(original));
            bag->assets->Add(wrap(outside));
            bag->slot = {9, {0, 0, 1}};
            source->bags->Add(bag);
            source->bags->Add(nullptr);
            source->asset = wrap(original);
            // The target brings its own bag while the source has none. The source's is created on
            // the way, and its missing name then replaces "mine" in a bag that stays the same
            // object.
            target->bag = keptBag[road] = managed::New<Bag>();
            target->bag->name = System::String::New("mine");
        },
        original->GetInstanceID(), clone->GetInstanceID());
    for (int road = 0; road < 2; ++road) {
        Nest* target = nests.target[road].Get();
        EXPECT_EQ(target->bag, keptBag[road]) << road;
        EXPECT_EQ(target->bag->name->Length(), 0) << road;  // overwritten by the source's missing text
        ASSERT_EQ(target->bags->Count(), 2) << road;
        // The list's elements must be new objects too, not just the list around them; the same
        // holds for the assets list inside, whose references are remapped one by one.
        EXPECT_NE((*target->bags)[0], (*nests.source[road].Get()->bags)[0]) << road;
        EXPECT_EQ((*(*target->bags)[0]->assets)[0], wrap(clone)) << road;
        EXPECT_EQ((*(*target->bags)[0]->assets)[1], wrap(outside)) << road;
        EXPECT_EQ((*target->bags)[0]->slot.count, 9) << road;
        EXPECT_NE((*target->bags)[1], nullptr) << road;
        EXPECT_EQ(target->slots->Get()[1].at.z, 7.0f) << road;
        EXPECT_EQ(target->asset, wrap(clone)) << road;
    }
    ExpectTheSameOnBothRoads(nests, "nested");

    // Values held in native twins: curves and gradients, null ones among them.
    auto curves = CloneBothWays<Curves>([](Curves* source, Curves*, int) {
        source->curve = managed::New<Curve>();
        source->curve->Native()->AddKey(Keyframe(0.0f, 1.0f));
        source->curve->Native()->SetPostInfinityInternal(kInternalRepeat);
        source->curves = Arr<Curve*>::New(2);
    });
    for (int road = 0; road < 2; ++road) {
        // A curve object owns its native curve and deletes it when finalized, so source and clone
        // must not share one.
        EXPECT_NE(curves.target[road].Get()->curve, curves.source[road].Get()->curve) << road;
        EXPECT_NE(curves.target[road].Get()->nullCurve, nullptr) << road;
    }
    ExpectTheSameOnBothRoads(curves, "curves");
    auto gradients = CloneBothWays<Gradients>([](Gradients* source, Gradients*, int) {
        source->gradient = managed::New<Grad>();
        *source->gradient->Native() = RedToBlue();
        source->patterns = Arr<Pattern*>::New(2);
        source->patterns->Get()[0] = managed::New<Pattern>();
        source->patterns->Get()[0]->sub = managed::New<Grad>();
        source->after = 3;
    });
    ExpectTheSameOnBothRoads(gradients, "gradients");

    DestroySingleObject(original);
    DestroySingleObject(clone);
    DestroySingleObject(outside);
}

TEST_F(CloneCopyTest, ClassesWithCallbacksOrStylesKeepTheSerializedRoad) {
    ScriptTransferCommandCacheSlot slot{nullptr};
    managed::Handle<Callbacks> source(managed::New<Callbacks>());
    managed::Handle<Callbacks> target(managed::New<Callbacks>());
    source->value = 5;
    // Refused before anything happens: value is still 0 in the target and neither object had a
    // callback run, so the caller can go on to the serialized road from an unchanged state.
    EXPECT_FALSE(CopyScriptFieldsForClone(source.Get(), target.Get(), Klass<Callbacks>(), &slot, nullptr));
    EXPECT_EQ(target->value, 0);
    EXPECT_EQ(source->before, 0);
    EXPECT_EQ(target->after, 0);
    FreeScriptTransferCommandCache(slot.load());

    managed::Handle<Skin> skin(managed::New<Skin>());
    managed::Handle<Skin> copy(managed::New<Skin>());
    // Skin is refused because of its styles. label is still null on both sides, which shows that
    // no missing object was created in the source before the refusal.
    EXPECT_FALSE(CopyScriptFieldsForClone(skin.Get(), copy.Get(), Klass<Skin>(), nullptr, nullptr));
    EXPECT_EQ(copy->label, nullptr);
    EXPECT_EQ(skin->label, nullptr);
}

}  // namespace fieldtest
