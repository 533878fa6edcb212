/*
 * Checks the bindable list and dictionary when they are used through the class library's untyped
 * collection interfaces, where keys and values arrive as plain objects. The interface pointers
 * refer to the same object as the typed ones, so a test changes it through one view and reads it
 * through the other. Arguments of the wrong type must be refused before anything is stored, while
 * list lookups simply find nothing. Enumeration, copying into arrays and the class metadata are
 * covered as well.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "framework/bindings/BindableDictionary.h"
#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindingsRegistration.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "testsupport/ManagedText.h"

namespace Pinwale {
namespace {

using System::Collections::DictionaryEntry;
using System::Collections::IDictionary;
using System::Collections::IEnumerator;
using System::Collections::IList;
using IntList = BindableList<int32_t>;
using TextList = BindableList<System::String*>;
using TextToInt = BindableDictionary<System::String*, int32_t>;

using managedtest::S;
// Boxes exactly a 32-bit int. The box's type matters below: a 64-bit box with the same number is
// not accepted in its place.
System::Object* I(int32_t v) { return managed::Box(v); }

// The kind of failure and its message ("" when nothing failed).
template <class F>
std::string Failure(F&& fn) {
    System::Exception* e = managed::CatchManaged(fn);
    if (!e) return "";
    return managed::GetObjectClass(e)->GetName() + ": " + e->get_Message()->ToUTF8();
}

// Walks from the enumerator's present position without resetting it and leaves it past the end,
// which the enumerator test relies on. Null elements print as "null".
std::string Walk(IEnumerator* e) {
    std::string s;
    while (e->MoveNext()) {
        System::Object* v = e->get_Current();
        s += (s.empty() ? "" : ",") + (v ? v->ToString()->ToUTF8() : std::string("null"));
    }
    return s;
}

// Holds no state: each test builds the collections it needs.
class UntypedProtocolTest : public testing::Test {
  protected:
    void SetUp() override {}
};

TEST_F(UntypedProtocolTest, ListOfValuesChecksAndConvertsUntypedArguments) {
    auto* list = managed::New<IntList>();
    int events = 0;
    list->Bind(managed::NewDelegate<EventHandler<ListChangedEventArgs<int32_t>>>(
        [&events](System::Object*, ListChangedEventArgs<int32_t>*) { ++events; }));
    IList* untyped = list;
    // Returns the index at which the element was stored.
    EXPECT_EQ(untyped->AddObject(I(4)), 0);
    EXPECT_EQ(untyped->AddObject(I(6)), 1);
    // Turns 4, 6 into 4, 5, 6, so the lookup of 6 below gives index 2.
    untyped->InsertObject(1, I(5));
    EXPECT_EQ(events, 3);  // the typed changes, with their events
    EXPECT_EQ(managed::Unbox<int32_t>(untyped->GetItemObject(1)), 5);
    EXPECT_TRUE(untyped->ContainsObject(I(6)));
    EXPECT_EQ(untyped->IndexOfObject(I(6)), 2);

    // Values that cannot stand for an int: never found, never removed; refused where they would be stored.
    EXPECT_FALSE(untyped->ContainsObject(S("6")));
    EXPECT_EQ(untyped->IndexOfObject(nullptr), -1);
    EXPECT_EQ(untyped->IndexOfObject(managed::Box<int64_t>(6)), -1);
    // Text that looks like the element is no match. The call does nothing, and both the count and
    // the number of events stay at 3.
    untyped->RemoveObject(S("4"));
    EXPECT_EQ(list->get_Count(), 3);
    EXPECT_EQ(events, 3);
    // Null and a box of the wrong type fail differently: null cannot be a value of this element
    // type and is an argument error, while the 64-bit box fails as a cast.
    EXPECT_EQ(Failure([&] { untyped->AddObject(nullptr); }), "ArgumentNullException: Argument cannot be null.");
    EXPECT_EQ(Failure([&] { untyped->InsertObject(0, nullptr); }), "ArgumentNullException: Argument cannot be null.");
    EXPECT_EQ(Failure([&] { untyped->AddObject(managed::Box<int64_t>(1)); }).rfind("InvalidCastException", 0), 0u);
    EXPECT_EQ(Failure([&] { untyped->SetItemObject(0, nullptr); }), "ArgumentNullException: Argument cannot be null.");

    // From 4, 5, 6 this gives 40, 5, 6. Removing 5 and then index 0 leaves the single 6.
    untyped->SetItemObject(0, I(40));
    untyped->RemoveObject(I(5));
    untyped->RemoveAt(0);
    EXPECT_EQ(list->get_Count(), 1);
    EXPECT_EQ(list->get_Item(0), 6);
    untyped->Clear();
    EXPECT_EQ(list->get_Count(), 0);
    EXPECT_FALSE(untyped->get_IsSynchronized());
    // The cast compares object identity: the list serves as its own synchronization root.
    EXPECT_EQ(untyped->get_SyncRoot(), static_cast<System::Object*>(list));
    EXPECT_FALSE(untyped->get_IsReadOnly());
    EXPECT_FALSE(untyped->get_IsFixedSize());
}

TEST_F(UntypedProtocolTest, ListOfObjectsTakesNullButNotAsAnUntypedSet) {
    auto* list = managed::New<TextList>();
    IList* untyped = list;
    // Strings are references, so null is an ordinary element that can be added and found.
    EXPECT_EQ(untyped->AddObject(nullptr), 0);
    EXPECT_TRUE(untyped->ContainsObject(nullptr));
    EXPECT_EQ(untyped->IndexOfObject(nullptr), 0);
    EXPECT_EQ(Failure([&] { untyped->AddObject(I(1)); }).rfind("InvalidCastException", 0), 0u);
    // Setting by index refuses null even though adding it worked, so the two paths do not share
    // one null rule.
    EXPECT_EQ(Failure([&] { untyped->SetItemObject(0, nullptr); }), "ArgumentNullException: Argument cannot be null.");
    untyped->SetItemObject(0, S("a"));
    EXPECT_EQ(list->get_Item(0)->ToUTF8(), "a");

    // An untyped set inside an edit section fails its edit check first.
    std::string inside;
    list->Edit(managed::NewDelegate<TextList::ListAction>([&inside, untyped](managed::List<System::String*>*) {
        // "b" would be a valid element, so the failure can come only from the open edit section.
        // It is caught inside the action, and the Edit call itself finishes normally.
        inside = Failure([untyped] { untyped->SetItemObject(0, S("b")); });
    }));
    // The text is compared exactly, spelling included, so it has to change together with the
    // message.
    EXPECT_EQ(inside, "InvalidOperationException: Still Editting. type: Edit");
}

TEST_F(UntypedProtocolTest, ListEnumeratorBoxesAndFailsOnceTheListChanges) {
    auto* list = managed::New<IntList>();
    list->Add(1, {2, 3});
    IEnumerator* e = static_cast<IList*>(list)->GetEnumerator();
    // There is no current element before the first MoveNext, and none after the last one either,
    // as the check after the walk shows.
    EXPECT_EQ(Failure([e] { e->get_Current(); }).rfind("InvalidOperationException", 0), 0u);
    EXPECT_EQ(Walk(e), "1,2,3");
    EXPECT_EQ(Failure([e] { e->get_Current(); }).rfind("InvalidOperationException", 0), 0u);
    e->Reset();
    ASSERT_TRUE(e->MoveNext());
    // The enumerator stands on 1 with elements still ahead, so the failure comes from the change
    // and not from reaching the end.
    list->Add(4);
    EXPECT_EQ(Failure([e] { e->MoveNext(); }).rfind("InvalidOperationException", 0), 0u);
}

TEST_F(UntypedProtocolTest, CopyToAnUntypedArrayChecksItsTarget) {
    auto* list = managed::New<IntList>();
    list->Add(7, {8});
    IList* untyped = list;
    auto* objects = managed::Array<System::Object*>::New(3);
    // The elements go to slots 1 and 2 as boxes, and slot 0 is left alone. The int array further
    // down receives the plain numbers.
    untyped->CopyToArray(objects, 1);
    EXPECT_EQ((*objects)[0], nullptr);
    EXPECT_EQ(managed::Unbox<int32_t>((*objects)[2]), 8);
    auto* ints = managed::Array<int32_t>::New(2);
    untyped->CopyToArray(ints, 0);
    EXPECT_EQ((*ints)[1], 8);

    // Each row breaks one rule. A length of 2 from index 1 leaves one slot for two elements. The 2
    // by 2 array has enough cells and an element type that takes boxes, so its shape alone is the
    // reason to refuse it.
    const struct {
        const char* name;
        managed::ArrayBase* array;
        int32_t index;
        const char* failure;
    } cases[] = {
        {"no array", nullptr, 0, "ArgumentNullException"},
        {"negative index", managed::Array<int32_t>::New(5), -1, "ArgumentOutOfRangeException"},
        {"too little room", managed::Array<int32_t>::New(2), 1, "ArgumentException"},
        {"other element type", managed::Array<System::String*>::New(5), 0, "ArgumentException"},
        {"two dimensions", managed::Array2D<System::Object*>::New(2, 2), 0, "ArgumentException"},
    };
    for (const auto& c : cases) {
        const std::string failure = Failure([&] { untyped->CopyToArray(c.array, c.index); });
        // Cuts the text at the first colon, so only the exception class is compared. The full text
        // is printed on a mismatch.
        EXPECT_EQ(failure.substr(0, failure.find(':')), c.failure) << c.name << ": " << failure;
    }
}

TEST_F(UntypedProtocolTest, DictionaryChecksKeysAndValuesBeforeTheTypedForms) {
    auto* map = managed::New<TextToInt>();
    IDictionary* untyped = map;
    untyped->AddObject(S("a"), I(1));
    // Setting an absent key adds it, so the count below is 2.
    untyped->SetItemObject(S("b"), I(2));
    EXPECT_EQ(managed::Unbox<int32_t>(untyped->GetItemObject(S("b"))), 2);
    EXPECT_TRUE(untyped->ContainsObject(S("a")));
    EXPECT_EQ(untyped->get_Count(), 2);

    EXPECT_EQ(Failure([&] { untyped->GetItemObject(nullptr); }), "ArgumentNullException: key");
    // A key of the wrong type is an error here, whereas the list's ContainsObject just answers
    // false.
    EXPECT_EQ(Failure([&] { untyped->ContainsObject(I(1)); }),
              "ArgumentException: not of type: System.String\nParameter name: key");
    EXPECT_EQ(Failure([&] { untyped->AddObject(S("c"), nullptr); }),
              "ArgumentException: not of type: System.Int32\nParameter name: value");
    EXPECT_EQ(Failure([&] { untyped->SetItemObject(S("c"), S("3")); }),
              "ArgumentException: not of type: System.Int32\nParameter name: value");
    // Both refused calls used a valid key with a bad value, so this shows that the value is
    // checked before the entry is created.
    EXPECT_FALSE(map->ContainsKey(S("c")));

    untyped->RemoveObject(S("a"));
    EXPECT_FALSE(map->ContainsKey(S("a")));
    EXPECT_FALSE(untyped->get_IsSynchronized());
    EXPECT_EQ(untyped->get_SyncRoot(), static_cast<System::Object*>(map));
    untyped->Clear();
    EXPECT_EQ(map->get_Count(), 0);
}

TEST_F(UntypedProtocolTest, DictionaryEnumeratesEntriesInOrderAndCopiesThem) {
    auto* map = managed::New<TextToInt>();
    map->Add(S("x"), 1);
    map->Add(S("y"), 2);
    IDictionary* untyped = map;
    System::Collections::IDictionaryEnumerator* e = untyped->GetEnumerator();
    std::string seen;
    while (e->MoveNext()) {
        // Current is a boxed entry, while the enumerator's own key and value accessors give the
        // two parts separately. The loop mixes both to show that they agree.
        DictionaryEntry entry = managed::Unbox<DictionaryEntry>(e->get_Current());
        seen += entry.key->ToString()->ToUTF8() + "=" + e->get_Value()->ToString()->ToUTF8() + ";";
        EXPECT_EQ(e->get_Key(), e->get_Entry().key);
    }
    EXPECT_EQ(seen, "x=1;y=2;");
    e->Reset();
    ASSERT_TRUE(e->MoveNext());
    // Adds a new key while y is still ahead of the enumerator, so the next step fails because of
    // the change. It also makes z the third entry for the copies below.
    map->set_Item(S("z"), 3);
    EXPECT_EQ(Failure([e] { e->MoveNext(); }).rfind("InvalidOperationException", 0), 0u);

    auto* entries = managed::Array<DictionaryEntry>::New(3);
    untyped->CopyToArray(entries, 0);
    EXPECT_EQ(managed::Unbox<int32_t>((*entries)[2].value), 3);
    // An object array receives each entry as a box, unlike the entry array above, which holds the
    // entries themselves.
    auto* objects = managed::Array<System::Object*>::New(3);
    untyped->CopyToArray(objects, 0);
    EXPECT_EQ(managed::Unbox<DictionaryEntry>((*objects)[0]).key->ToString()->ToUTF8(), "x");
    // Only the fact of a failure is checked, not its kind.
    EXPECT_FALSE(Failure([&] { untyped->CopyToArray(managed::Array<int32_t>::New(3), 0); }).empty());

    EXPECT_EQ(Walk(untyped->GetKeysObject()->GetEnumerator()), "x,y,z");
    EXPECT_EQ(Walk(untyped->GetValuesObject()->GetEnumerator()), "1,2,3");
    EXPECT_EQ(untyped->GetValuesObject()->get_Count(), 3);
}

TEST_F(UntypedProtocolTest, TheProtocolsAreTheClassLibrarys) {
    auto* list = managed::New<TextList>();
    list->Add(S("a"));
    managed::Class* listClass = managed::GetObjectClass(list);
    // The metadata has to list these interfaces too: IsSubclassOf is expected to answer true for
    // an interface and not just for a base class.
    for (managed::Class* i :
         {managed::ClassOf<IList>(), managed::ClassOf<System::Collections::ICollection>(),
          managed::ClassOf<System::Collections::IEnumerable>(), managed::ClassOf<System::ICloneable>()}) {
        EXPECT_TRUE(listClass->IsSubclassOf(i)) << i->GetFullName();
    }
    EXPECT_TRUE(managed::GetObjectClass(managed::New<TextToInt>())->IsSubclassOf(managed::ClassOf<IDictionary>()));
    EXPECT_TRUE(managed::ClassOf<ListChangedEventArgs<int32_t>>()->IsSubclassOf(managed::ClassOf<System::EventArgs>()));
    EXPECT_EQ(managed::ClassOf<System::EventArgs>()->GetFullName(), "System.EventArgs");

    // Reached from a plain object, as a caller that knows only the protocols would.
    System::Object* plain = list;
    // A cross-cast from the plain object to an interface. It works on the object's runtime type
    // and yields null when the interface is not implemented, hence the ASSERT before use.
    auto* cloneable = dynamic_cast<System::ICloneable*>(plain);
    ASSERT_NE(cloneable, nullptr);
    auto* copy = dynamic_cast<TextList*>(cloneable->Clone());
    ASSERT_NE(copy, nullptr);
    // The clone is a separate list of the same type that holds the same element.
    EXPECT_NE(copy, list);
    EXPECT_EQ(copy->get_Item(0)->ToUTF8(), "a");
    EXPECT_EQ(dynamic_cast<IList*>(plain)->get_Count(), 1);
}

}  // namespace
}  // namespace Pinwale
