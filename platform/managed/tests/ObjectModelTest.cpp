// Object model: images and registration, class metadata, strings, arrays and boxing.
#include <gtest/gtest.h>

#include <typeinfo>

#include "platform/managed/Array.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "platform/managed/Type.h"
#include "platform/managed/WeakReference.h"
#include "platform/managed/tests/TestClasses.h"

using namespace managed;

// A named fixture (not file-local): test classes derive from it in unity batches too.
class ObjectModel : public testing::Test {
  protected:
    // The image returned by the registration is kept for the tests that count or search its
    // classes.
    void SetUp() override { image_ = Tests::RegisterTestClasses(); }
    Image* image_ = nullptr;
};

namespace {

// Runs f and returns the message of the managed exception it throws. A class that does not match E
// is reported without ending the test; if nothing is thrown, the test fails and the text is empty.
// Callers that ignore the message still get both checks. E must be named at the call, while F is
// deduced.
template <class E, class F>
std::string ThrownMessage(F&& f) {
    try {
        f();
    } catch (const ManagedException& e) {
        EXPECT_TRUE(e.Get()->GetClass()->IsSubclassOf(ClassOf<E>())) << e.Get()->GetClass()->GetFullName();
        return ToUTF8(e.Get()->get_Message());
    }
    ADD_FAILURE() << "nothing thrown";
    return {};
}
}  // namespace

TEST_F(ObjectModel, ImagesHoldTheirRegisteredClasses) {
    ASSERT_NE(GetCorlibImage(), nullptr);
    EXPECT_EQ(GetCorlibImage()->GetFileName(), "mscorlib.dll");
    // One image is asked for with the .dll ending and the next without it, and both are found.
    EXPECT_EQ(FindImage("MorvaEngine.dll"), GetEngineImage());
    EXPECT_EQ(FindImage("Assembly-CSharp"), GetGameImage());
    EXPECT_EQ(FindImage("Missing.dll"), nullptr);
    // The declared classes; closed types of the generic definition join when first used.
    size_t declared = 0;
    // Generic instances are left out, because their number depends on what ran earlier in the
    // process.
    for (Class* k : image_->GetClasses()) declared += k->IsGenericInstance() ? 0 : 1;
    EXPECT_EQ(declared, Tests::kTestClassCount);
    // The number is written out as well, so a change in the count of declared classes has to be
    // made here too.
    EXPECT_EQ(Tests::kTestClassCount, 12u);
    // A lower bound, so classes added to the core library do not break the test.
    EXPECT_GE(GetCorlibImage()->GetClasses().size(), 40u);
    EXPECT_EQ(image_->FindClass("Tests", "Derived"), ClassOf<Tests::Derived>());
    EXPECT_EQ(image_->FindClass("Tests", "derived"), nullptr);
    EXPECT_EQ(FindClassAnywhere("System", "String"), ClassOf<System::String>());
    // The number after the backtick is the count of type parameters, and this form of the name
    // finds the open definition rather than a closed list.
    EXPECT_EQ(GetCorlibImage()->FindClass("System.Collections.Generic", "List`1"), GetListDefinition());
    EXPECT_TRUE(GetListDefinition()->IsGenericDefinition());
}

TEST_F(ObjectModel, NewObjectsCarryTheirClassAndFieldsSitAtTheirOffsets) {
    auto* d = New<Tests::Derived>();
    Class* k = d->GetClass();
    EXPECT_EQ(k, ClassOf<Tests::Derived>());
    EXPECT_EQ(k->GetParent(), ClassOf<Tests::Base>());
    EXPECT_EQ(k->GetParent()->GetParent(), ClassOf<System::Object>());
    // The parent chain runs from Derived through Base to Object and ends there with null.
    EXPECT_EQ(ClassOf<System::Object>()->GetParent(), nullptr);
    // The instance size is that of the whole C++ object, so metadata and native layout must agree.
    EXPECT_EQ(k->GetInstanceSize(), sizeof(Tests::Derived));
    EXPECT_TRUE(k->IsSubclassOf(ClassOf<Tests::Base>()));
    EXPECT_FALSE(ClassOf<Tests::Base>()->IsSubclassOf(k));

    Field* f = k->FindField("publicField");
    ASSERT_NE(f, nullptr);
    // Offsets count from the start of the object, so object address plus offset must be the
    // address of the C++ member itself. The inherited field below obeys the same rule.
    EXPECT_EQ(reinterpret_cast<char*>(d) + f->GetOffset(), reinterpret_cast<char*>(&d->publicField));
    EXPECT_TRUE(f->IsPublic());
    EXPECT_EQ(f->GetType(), ClassOf<int32_t>());
    Field* inherited = k->FindField("baseField");
    ASSERT_NE(inherited, nullptr);
    // The search starts at Derived, yet the field names the class that declares it.
    EXPECT_EQ(inherited->GetParent(), ClassOf<Tests::Base>());
    EXPECT_EQ(reinterpret_cast<char*>(d) + inherited->GetOffset(), reinterpret_cast<char*>(&d->baseField));

    Field* priv = k->FindField("privateField");
    EXPECT_FALSE(priv->IsPublic());
    EXPECT_TRUE(priv->HasAttribute(ClassOf<Tests::SerializeField>()));
    EXPECT_FALSE(f->HasAttribute(ClassOf<Tests::SerializeField>()));

    // The C++ member wraps its reference, but the metadata gives the class referred to, not the
    // wrapper.
    EXPECT_EQ(k->FindField("ref")->GetType(), ClassOf<Tests::Node>());
    Class* listClass = k->FindField("numbers")->GetType();
    EXPECT_EQ(listClass->GetName(), "List`1");
    EXPECT_EQ(listClass->GetGenericDefinition(), GetListDefinition());
    EXPECT_EQ(listClass->GetTypeCode(), TypeCode::GenericInst);
    // A fatal check, because the next line reads the second field.
    ASSERT_GE(listClass->GetFields().size(), 2u);
    EXPECT_EQ(listClass->GetFields()[1]->GetName(), "_items");

    Field* s = k->FindField("s_counter");
    ASSERT_TRUE(s->IsStatic());
    // A static field has no place in an instance; it gives the address of the C++ static directly.
    EXPECT_EQ(s->GetStaticAddress(), &Tests::Derived::s_counter);
}

TEST_F(ObjectModel, ValueTypesEnumsAndPrimitivesDescribeTheirLayout) {
    Class* vec = ClassOf<Tests::Vec3>();
    EXPECT_TRUE(vec->IsValueType());
    EXPECT_EQ(vec->GetValueSize(), 12u);
    // As an object, a Vec3 is the header followed by its three floats of 4 bytes. GetValueSize
    // counts only the 12 bytes of the value.
    EXPECT_EQ(vec->GetInstanceSize(), kObjectHeaderSize + 12);
    EXPECT_EQ(vec->GetArrayElementSize(), 12u);
    // Field offsets of a value type count from the start of the boxed object too: y follows the
    // header and the 4 bytes of x.
    EXPECT_EQ(vec->GetFields()[1]->GetOffset(), static_cast<int32_t>(kObjectHeaderSize + 4));

    Class* color = ClassOf<Tests::Color>();
    EXPECT_TRUE(color->IsEnum());
    EXPECT_EQ(color->GetElementClass(), ClassOf<int32_t>());
    // An enumeration keeps the width of its underlying type, so a Small takes one byte in an
    // array, while Color rests on a 4-byte integer.
    EXPECT_EQ(ClassOf<Tests::Small>()->GetElementClass(), ClassOf<uint8_t>());
    EXPECT_EQ(ClassOf<Tests::Small>()->GetArrayElementSize(), 1u);

    struct Row {
        Class* k;
        TypeCode code;
        uint32_t size;
    };
    for (const Row& r :
         {Row{ClassOf<bool>(), TypeCode::Boolean, 1}, Row{ClassOf<int32_t>(), TypeCode::I4, 4},
          Row{ClassOf<int64_t>(), TypeCode::I8, 8}, Row{ClassOf<float>(), TypeCode::R4, 4},
          Row{ClassOf<double>(), TypeCode::R8, 8}, Row{ClassOf<char16_t>(), TypeCode::Char, 2},
          Row{ClassOf<System::String>(), TypeCode::String, 8}, Row{ClassOf<Tests::Node>(), TypeCode::Class, 8}}) {
        EXPECT_EQ(r.k->GetTypeCode(), r.code) << r.k->GetFullName();
        // For String and Node the size is 8, that of the reference stored in the array, whatever
        // the size of the object it refers to.
        EXPECT_EQ(r.k->GetArrayElementSize(), r.size) << r.k->GetFullName();
    }
    EXPECT_EQ(ClassOf<int32_t>()->GetFullName(), "System.Int32");
    // The way from class to type object and back must end at the same class, and asking twice must
    // give the same object, so type objects can be compared by address.
    EXPECT_EQ(ClassFromTypeObject(ClassOf<Tests::Node>()->GetTypeObject()), ClassOf<Tests::Node>());
    EXPECT_EQ(ClassOf<Tests::Node>()->GetTypeObject(), ClassOf<Tests::Node>()->GetTypeObject());
}

TEST_F(ObjectModel, CreateInstanceRunsFieldInitialisersAndCloneCopies) {
    auto* d = static_cast<Tests::Derived*>(ClassOf<Tests::Derived>()->CreateInstance());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Speak(), 2);
    // The 3 comes from the field's initialiser, so creation by class must have run it and not only
    // cleared the memory.
    EXPECT_EQ(d->publicField, 3);
    // The value is moved away from its initial 3, so the copy below can only hold 9 if Clone took
    // over the present state.
    d->publicField = 9;
    auto* copy = static_cast<Tests::Derived*>(d->GetClass()->Clone(d));
    EXPECT_NE(copy, d);
    EXPECT_EQ(copy->publicField, 9);
    EXPECT_EQ(copy->GetClass(), d->GetClass());
    EXPECT_EQ(ClassOf<System::ValueType>()->CreateInstance(), nullptr);  // abstract
    // Creating a value type by class gives a boxed value with its fields at zero.
    System::Object* zeroVec = ClassOf<Tests::Vec3>()->CreateInstance();
    EXPECT_EQ(Unbox<Tests::Vec3>(zeroVec).y, 0.0f);
}

TEST_F(ObjectModel, StringsConvertLenientlyBetweenUtf8AndUtf16) {
    struct Case {
        const char* utf8;
        std::u16string utf16;
    };
    // Bad input never fails the conversion; it becomes U+FFFD. A sequence cut short gives one
    // replacement for its two bytes, while a lead byte that cannot start a sequence gives one of
    // its own and so does the stray byte after it. Some literals are split because a \x escape
    // takes in all hex digits that follow, and the letter b is one.
    const Case cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\xC3\xA9", u"\u00E9"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},  // a surrogate pair
        {"a\xFF"
         "b",
         u"a\uFFFD"
         "b"},                          // invalid byte
        {"\xE2\x82", u"\uFFFD"},        // truncated sequence
        {"\xC0\xAF", u"\uFFFD\uFFFD"},  // overlong lead byte, stray continuation
    };
    for (const Case& c : cases) {
        System::String* s = System::String::New(c.utf8);
        EXPECT_EQ(std::u16string(s->View()), c.utf16) << c.utf8;
    }
    EXPECT_EQ(System::String::New("\xF0\x9F\x98\x80")->ToUTF8(), "\xF0\x9F\x98\x80");
    // Back to UTF-8 after text already there: ASCII alone, wide units first, after an ASCII run, between.
    for (const char* text : {"", "abc", "\xC3\xA9", "ab\xC3\xA9",
                             "ab\xC3\xA9"
                             "cd\xE6\x97\xA5"
                             "e",
                             "\xF0\x9F\x98\x80z"}) {
        const std::u16string wide = managed::Utf8ToUtf16(text);
        // The text already in place must survive, since the function appends to the string instead
        // of replacing it.
        std::string out = "pre";
        managed::AppendUtf16AsUtf8(out, wide.data(), wide.size());
        EXPECT_EQ(out, std::string("pre") + text) << text;
    }
    // The array has no terminator, so its length is passed along. The lone surrogate D800 is not
    // replaced but written out as the three bytes ED A0 80, unlike bad UTF-8 on the way in.
    const char16_t unpaired[] = {u'a', 0xD800, u'b'};
    EXPECT_EQ(System::String::NewUtf16(unpaired, 3)->ToUTF8(),
              "a\xED\xA0\x80"
              "b");
    EXPECT_EQ(ToUTF8(nullptr), "");
    EXPECT_EQ(System::String::New("")->Length(), 0);
    // A null text gives the shared empty string itself, not a new one of length 0.
    EXPECT_EQ(System::String::New(nullptr), System::String::Empty());

    System::String* a = System::String::New("key");
    System::String* b = System::String::New("key");
    // New makes a fresh object each time even for equal text, so equality and hash code must come
    // from the characters and not the address.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->Equals(b));
    EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
    EXPECT_EQ(System::String::Concat(a, b)->ToUTF8(), "keykey");
    EXPECT_EQ(System::String::Intern("key"), System::String::Intern("key"));
    // The string made with New was not put into the intern table, so the interned one is a
    // different object.
    EXPECT_NE(System::String::Intern("key"), a);
    System::String* literal = MORVA_LITERAL("Update");
    // A literal is the interned string of the same text, so the two can be compared by address.
    EXPECT_EQ(literal, System::String::Intern("Update"));
    EXPECT_EQ(literal->ToUTF8(), "Update");
    // The string has 3 characters, so index 3 is the first one outside it. The cast to void only
    // discards the value read.
    EXPECT_EQ(ThrownMessage<System::IndexOutOfRangeException>([&] { (void)(*a)[3]; }),
              "Index was outside the bounds of the array.");
}

TEST_F(ObjectModel, ArraysKeepNativeLayoutAndCheckIndices) {
    auto* ints = Array<int32_t>::New(4);
    EXPECT_EQ(ints->Length(), 4);
    EXPECT_EQ(ints->GetClass()->GetName(), "Int32[]");
    EXPECT_EQ(ints->GetClass()->GetTypeCode(), TypeCode::SzArray);
    // Integers hold no references, so the class is marked pointer-free. The array of Node pointers
    // below must not be, as its elements refer to other objects.
    EXPECT_TRUE(ints->GetClass()->IsPointerFree());
    // Array classes are shared: asking by element class and rank gives the very class that the
    // typed array carries.
    EXPECT_EQ(ints->GetClass(), GetArrayClass(ClassOf<int32_t>(), 1));
    for (int32_t v : *ints) EXPECT_EQ(v, 0);
    (*ints)[3] = 7;
    // The untyped address must lead to the same element that the typed index wrote.
    EXPECT_EQ(*static_cast<int32_t*>(ints->ElementAddress(3, 4)), 7);
    // Index 4 equals the length, so it is the first one past the end.
    EXPECT_EQ(ThrownMessage<System::IndexOutOfRangeException>([&] { (*ints)[4] = 1; }),
              "Index was outside the bounds of the array.");
    // A negative length is refused with an exception. The message is ignored, but the helper still
    // checks that this class was thrown.
    ThrownMessage<System::OverflowException>([] { Array<int32_t>::New(-1); });

    auto* vecs = Array<Tests::Vec3>::New(3);
    EXPECT_EQ(vecs->GetElementSize(), 12u);
    (*vecs)[1] = {1, 2, 3};
    // The data is read as plain floats: one Vec3 takes three of them, so y of element 1 is float 3
    // + 1 = 4.
    EXPECT_EQ(static_cast<float*>(vecs->Data())[4], 2.0f);  // element 1, field y: stride 12

    auto* nodes = Array<Tests::Node*>::New(2);
    EXPECT_FALSE(nodes->GetClass()->IsPointerFree());
    EXPECT_EQ(nodes->GetElementClass(), ClassOf<Tests::Node>());

    auto* grid = Array2D<int32_t>::New(3, 5);
    EXPECT_EQ(grid->GetRank(), 2);
    EXPECT_EQ(grid->GetLength(0), 3);
    EXPECT_EQ(grid->GetLength(1), 5);
    EXPECT_EQ(grid->Length(), 15);
    EXPECT_EQ(grid->GetClass()->GetName(), "Int32[,]");
    EXPECT_EQ(grid->GetClass()->GetTypeCode(), TypeCode::Array);
    grid->At(2, 4) = 9;
    // Rows lie one after another: row 2, column 4 of a grid five wide is element 2 * 5 + 4 = 14,
    // the last of the 15.
    EXPECT_EQ(grid->Get()[14], 9);
    // Rows run from 0 to 2, so row 3 is refused even though column 0 is valid.
    ThrownMessage<System::IndexOutOfRangeException>([&] { grid->At(3, 0); });

    auto* clone = static_cast<Array<int32_t>*>(ints->GetClass()->Clone(ints));
    EXPECT_EQ((*clone)[3], 7);
    EXPECT_NE(clone, ints);
}

// Arrays the engine or reflection make by class are viewed through Array<T> by the code they reach: each must
// be an object of that class, whether or not any code named Array<T> before it was made.
TEST_F(ObjectModel, ArraysMadeByClassAreObjectsOfTheTypedClassTheyAreViewedAs) {
    // A type_info cannot be copied, so the rows hold references; the objects that typeid refers to
    // live until the program ends.
    struct Case {
        Class* element;
        const std::type_info& rank1;
        const std::type_info& rank2;
    };
    // Reference classes, including the closed generic one, are viewed as arrays of pointers. The
    // enumerations, the struct and the primitive are viewed as arrays of the value itself.
    const Case cases[] = {
        {ClassOf<Tests::Recorder>(), typeid(Array<Tests::Recorder*>), typeid(Array2D<Tests::Recorder*>)},
        {ClassOf<Tests::Derived>(), typeid(Array<Tests::Derived*>), typeid(Array2D<Tests::Derived*>)},
        {ClassOf<Tests::Color>(), typeid(Array<Tests::Color>), typeid(Array2D<Tests::Color>)},
        {ClassOf<Tests::Small>(), typeid(Array<Tests::Small>), typeid(Array2D<Tests::Small>)},
        {ClassOf<Tests::Vec3>(), typeid(Array<Tests::Vec3>), typeid(Array2D<Tests::Vec3>)},
        {ClassOf<Tests::Pool<Tests::Node>>(), typeid(Array<Tests::Pool<Tests::Node>*>),
         typeid(Array2D<Tests::Pool<Tests::Node>*>)},
        {ClassOf<int16_t>(), typeid(Array<int16_t>), typeid(Array2D<int16_t>)},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.element, nullptr);
        SCOPED_TRACE(c.element->GetFullName());
        System::Object* line = NewArray(c.element, 3);
        System::Object* grid = NewArray2D(c.element, 2, 2);
        // On a dereferenced pointer to a polymorphic class, typeid gives the type the object was
        // really constructed as. This therefore tests the C++ type, which a right answer from
        // GetClass alone would not prove.
        EXPECT_EQ(typeid(*line), c.rank1);
        EXPECT_EQ(typeid(*grid), c.rank2);
        // A copy made by class is one too.
        System::Object* copy = line->GetClass()->Clone(line);
        EXPECT_EQ(typeid(*copy), c.rank1);
    }
}

TEST_F(ObjectModel, BoxingKeepsTheValueAndTheClass) {
    System::Object* boxed = Box<int32_t>(41);
    EXPECT_EQ(boxed->GetClass(), ClassOf<int32_t>());
    EXPECT_EQ(Unbox<int32_t>(boxed), 41);
    EXPECT_EQ(boxed->ToString()->ToUTF8(), "41");
    EXPECT_TRUE(boxed->Equals(Box<int32_t>(41)));
    // Equality needs the same class as well as the same number, so an Int64 of 41 differs from an
    // Int32 of 41.
    EXPECT_FALSE(boxed->Equals(Box<int64_t>(41)));
    EXPECT_EQ(Box<bool>(true)->ToString()->ToUTF8(), "True");

    System::Object* color = Box(Tests::Color::Green);
    EXPECT_EQ(color->GetClass(), ClassOf<Tests::Color>());
    // Green has the value 2. The box keeps Color as its class and so prints the name rather than
    // the number.
    EXPECT_EQ(Unbox<int32_t>(color), 2);  // an enumeration unboxes as its underlying type
    EXPECT_EQ(color->ToString()->ToUTF8(), "Green");
    Tests::Vec3 v{1, 2, 3};
    EXPECT_EQ(Unbox<Tests::Vec3>(Box(v)).z, 3.0f);
    // Unboxing does not convert: an Int32 is not turned into a float, and the message names the
    // class that was found in the box.
    EXPECT_NE(ThrownMessage<System::InvalidCastException>([&] { Unbox<float>(boxed); }).find("System.Int32"),
              std::string::npos);
    ThrownMessage<System::NullReferenceException>([] { Unbox<int32_t>(nullptr); });
}

TEST_F(ObjectModel, GenericScriptClassesRegisterOneClassPerClosedType) {
    Class* nodes = ClassOf<Tests::Pool<Tests::Node>>();
    Class* deriveds = ClassOf<Tests::Pool<Tests::Derived>>();
    EXPECT_NE(nodes, deriveds);
    // Closed types share the name of their definition, so the name cannot tell them apart; their
    // generic arguments do.
    EXPECT_EQ(nodes->GetName(), "Pool`1");
    EXPECT_EQ(deriveds->GetName(), "Pool`1");
    Class* definition = image_->FindClass("Tests", "Pool`1");
    ASSERT_NE(definition, nullptr);
    EXPECT_TRUE(definition->IsGenericDefinition());  // the name finds the definition
    EXPECT_EQ(nodes->GetGenericDefinition(), definition);
    EXPECT_EQ(nodes->GetGenericArguments(), std::vector<Class*>{ClassOf<Tests::Node>()});
    // The closing reaches into the fields: the type of items is itself closed over Node.
    EXPECT_EQ(nodes->FindField("items")->GetType()->GetGenericArguments()[0], ClassOf<Tests::Node>());
    // Created by class, the NoConstructor constructor runs instead of the default one.
    auto* pool = static_cast<Tests::Pool<Tests::Node>*>(nodes->CreateInstance());
    EXPECT_FALSE(pool->constructed);
    // New does run the default constructor, so here the flag is set.
    EXPECT_TRUE(New<Tests::Pool<Tests::Node>>()->constructed);
}

TEST_F(ObjectModel, TypesAreFoundByAssemblyQualifiedName) {
    struct Case {
        const char* name;
        Class* expected;
    };
    // The part after the first comma names the image, with or without .dll, and the version and
    // culture do not change the result. A class asked for in the wrong image is not found
    // elsewhere: Tests.Node in mscorlib gives null. Outer blanks are ignored, [] asks for the
    // array class of rank 1 and [,] for rank 2. An empty or unfinished name gives null.
    const Case cases[] = {
        {"System.Int32", ClassOf<int32_t>()},
        {"System.String, mscorlib", ClassOf<System::String>()},
        {"System.String, mscorlib, Version=2.0.0.0, Culture=neutral", ClassOf<System::String>()},
        {"Tests.Node, ManagedTests", ClassOf<Tests::Node>()},
        {"Tests.Node, ManagedTests.dll", ClassOf<Tests::Node>()},
        {" Tests.Node ", ClassOf<Tests::Node>()},
        {"Tests.Node[]", GetArrayClass(ClassOf<Tests::Node>(), 1)},
        {"System.Single[,]", GetArrayClass(ClassOf<float>(), 2)},
        {"Tests.Node, mscorlib", nullptr},
        {"Tests.Missing", nullptr},
        {"", nullptr},
        {"Tests.", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(FindClassByTypeName(c.name), c.expected) << c.name;
}
