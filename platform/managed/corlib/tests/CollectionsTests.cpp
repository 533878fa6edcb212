// Collections: the reference exceptions, versioned enumeration, ordering and the untyped table.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/managed/Exception.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/TypeInfo.h"

using namespace managed;
using System::String;

namespace {
// Joins the full class name and the message, so one string comparison checks both. Null gives
// "(none)", which makes a call that raised nothing show up as a readable mismatch.
std::string ExceptionText(System::Exception* ex) {
    if (ex == nullptr) return "(none)";
    return ex->GetClass()->GetFullName() + ": " + ToUTF8(ex->get_Message());
}
template <class F>
std::string Failure(F&& fn) {
    // CatchManaged runs the callable and hands back the managed exception, or null, which
    // ExceptionText turns into text.
    return ExceptionText(CatchManaged(fn));
}
// Shared by the enumeration cases, whichever collection was changed.
const char* kModified =
    "System.InvalidOperationException: Collection was modified; enumeration operation may not execute.";
// The text includes the line break and the parameter name, so a case using it also pins which
// argument is blamed.
const char* kOutOfRange =
    "System.ArgumentOutOfRangeException: Index was out of range. Must be non-negative and less than the size of the "
    "collection.\nParameter name: index";

List<int32_t>* Ints(std::initializer_list<int32_t> v) {
    auto* l = New<List<int32_t>>();
    for (int32_t x : v) l->Add(x);
    return l;
}
// Copies the elements out through the list's own iterators, so the result can be compared with a
// vector literal and does not follow later changes to the list.
std::vector<int32_t> Items(List<int32_t>* l) { return std::vector<int32_t>(l->begin(), l->end()); }

TEST(Collections, ReferenceExceptionsAndMessages) {
    auto* list = Ints({1, 2, 3});
    auto* map = New<Dictionary<String*, int32_t>>();
    map->Add(String::New("a"), 1);
    auto* queue = New<Queue<int32_t>>();
    auto* stack = New<Stack<String*>>();
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string expected;
    };
    // Each call is wrapped in a lambda so that it runs inside Failure rather than while the table
    // is built. The list holds three elements, so index 3 is the first one past the end.
    // GetRange(2, 2) would need indices 2 and 3, and its message blames count instead of index.
    std::vector<Case> cases = {
        {"list index past end", [&] { (*list)[3]; }, kOutOfRange},
        {"list negative index", [&] { list->get_Item(-1); }, kOutOfRange},
        {"insert past end", [&] { list->Insert(4, 0); }, kOutOfRange},
        {"remove at count", [&] { list->RemoveAt(3); }, kOutOfRange},
        {"range past end", [&] { list->GetRange(2, 2); },
         "System.ArgumentOutOfRangeException: Index was out of range. Must be non-negative and less than the size "
         "of the collection.\nParameter name: count"},
        {"missing key", [&] { map->get_Item(String::New("b")); },
         "System.Collections.Generic.KeyNotFoundException: The given key was not present in the dictionary."},
        {"duplicate key", [&] { map->Add(String::New("a"), 2); },
         "System.ArgumentException: An element with the same key already exists in the dictionary."},
        {"null key", [&] { map->ContainsKey(nullptr); },
         "System.ArgumentNullException: Argument cannot be null.\nParameter name: key"},
        {"empty queue", [&] { queue->Dequeue(); }, "System.InvalidOperationException: Queue empty."},
        {"peek empty queue", [&] { queue->Peek(); }, "System.InvalidOperationException: Queue empty."},
        {"empty stack", [&] { stack->Pop(); }, "System.InvalidOperationException: Stack empty."},
        {"nullable without value", [&] { Nullable<int32_t>().get_Value(); },
         "System.InvalidOperationException: Nullable object must have a value."},
    };
    for (auto& c : cases) EXPECT_EQ(Failure(c.call), c.expected) << c.what;
    // Failed calls leave the collections as they were.
    EXPECT_EQ(Items(list), (std::vector<int32_t>{1, 2, 3}));
    // One entry remains, so neither the refused duplicate Add nor the lookup of the missing key
    // "b" inserted anything.
    EXPECT_EQ(map->Count(), 1);
}

// Every case changes a collection inside a range-for over that same collection. The change itself
// succeeds; the exception comes when the loop tries to move on.
TEST(Collections, ModificationDuringEnumerationFailsAtTheNextStep) {
    auto* list = Ints({1, 2, 3});
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    auto* map = New<Dictionary<int32_t, int32_t>>();
    map->Add(1, 1);
    map->Add(2, 2);
    auto* queue = New<Queue<int32_t>>();
    queue->Enqueue(1);
    queue->Enqueue(2);
    auto* set = New<HashSet<int32_t>>();
    set->Add(1);
    set->Add(2);
    // The list cases share one list and run in table order, each seeing what the earlier ones
    // left. Clear has to be the last of them, because a loop over an empty list never enters its
    // body and would raise nothing.
    std::vector<Case> cases = {
        {"list add",
         [&] {
             for (int32_t x : *list) list->Add(x);
         }},
        {"list remove on the last element",
         [&] {
             for (int32_t x : *list)
                 if (x == 3) list->Remove(x);
         }},
        {"list set item",
         [&] {
             // By now the list is {1, 2, 1}, so the first step stores 1 over an equal 1. Storing
             // an unchanged value through set_Item still counts as a modification.
             for (int32_t x : *list) list->set_Item(0, x);
         }},
        {"list clear",
         [&] {
             // The list is empty when the loop steps on, yet the step must report the change and
             // not simply end the loop.
             for (int32_t x : *list) (void)x, list->Clear();
         }},
        {"dictionary set existing key",
         [&] {
             // The key is already present, so the count stays at 2. Replacing a value alone is
             // enough to invalidate the enumeration.
             for (auto& e : *map) map->set_Item(e.key, 5);
         }},
        {"dictionary remove",
         [&] {
             for (auto& e : *map) map->Remove(e.key);
         }},
        {"queue enqueue",
         [&] {
             for (int32_t x : *queue) queue->Enqueue(x);
         }},
        {"set add",
         [&] {
             // Adding 10 gives a value the set does not hold yet (1 or 2 becomes 11 or 12). Adding
             // x itself would be a refused duplicate.
             for (int32_t x : *set) set->Add(x + 10);
         }},
    };
    for (auto& c : cases) EXPECT_EQ(Failure(c.call), kModified) << c.what;

    // Reading and writing element slots in place is not a modification of the list.
    auto* fresh = Ints({1, 2, 3});
    int32_t sum = 0;
    // The loop variable is a reference, so doubling writes straight into the list's storage
    // without going through set_Item. The comma orders the two steps: the sum takes 1, 2 and 3
    // before each is doubled, giving 6.
    for (int32_t& x : *fresh) sum += x, x *= 2;
    EXPECT_EQ(sum, 6);
    EXPECT_EQ(Items(fresh), (std::vector<int32_t>{2, 4, 6}));
}

TEST(Collections, ListMembers) {
    auto* list = Ints({5, 3, 8, 3, 1});
    EXPECT_EQ(list->IndexOf(3), 1);
    EXPECT_EQ(list->LastIndexOf(3), 3);
    EXPECT_EQ(list->Find([](int32_t x) { return x > 4; }), 5);
    // With no match, Find returns the element type's default value, so for integers a result of 0
    // does not tell whether a zero was found.
    EXPECT_EQ(list->Find([](int32_t x) { return x > 40; }), 0);
    EXPECT_EQ(list->FindIndex([](int32_t x) { return x == 8; }), 2);
    // RemoveAll returns how many elements went, and the survivors keep their relative order.
    EXPECT_EQ(list->RemoveAll([](int32_t x) { return x == 3; }), 2);
    EXPECT_EQ(Items(list), (std::vector<int32_t>{5, 8, 1}));
    list->AddRange(list);  // from itself: the copy is taken before the count grows
    EXPECT_EQ(Items(list), (std::vector<int32_t>{5, 8, 1, 5, 8, 1}));
    list->Sort();
    EXPECT_EQ(Items(list), (std::vector<int32_t>{1, 1, 5, 5, 8, 8}));
    // A negative result places a before b. With b - a that happens when a is the larger, so the
    // order is descending.
    list->Sort([](int32_t a, int32_t b) { return b - a; });
    EXPECT_EQ(Items(list), (std::vector<int32_t>{8, 8, 5, 5, 1, 1}));
    // Removing four elements from index 1 of {8, 8, 5, 5, 1, 1} leaves {8, 1}. Inserting 7 in
    // front gives {7, 8, 1}, and reversing gives {1, 8, 7}.
    list->RemoveRange(1, 4);
    list->Insert(0, 7);
    list->Reverse();
    EXPECT_EQ(Items(list), (std::vector<int32_t>{1, 8, 7}));
    // The second argument is a count, not an end index: two elements starting at index 1.
    EXPECT_EQ(Items(list->GetRange(1, 2)), (std::vector<int32_t>{8, 7}));
    auto* arr = list->ToArray();
    EXPECT_EQ(arr->Length(), 3);
    EXPECT_EQ(arr->Get()[1], 8);

    auto* names = New<List<String*>>();
    for (const char* s : {"b", "B", "a", "", "ab"}) names->Add(String::New(s));
    names->Sort();  // ordinal: upper case before lower case
    std::vector<std::string> sorted;
    for (String* s : *names) sorted.push_back(s->ToUTF8());
    EXPECT_EQ(sorted, (std::vector<std::string>{"", "B", "a", "ab", "b"}));
    EXPECT_TRUE(names->Contains(String::New("ab")));  // by content
}

// A comparison callback may contradict itself. Sort must still finish, stay within the list's
// elements and lose or duplicate none of them, even though the resulting order means nothing.
TEST(Collections, SortStaysInsideTheListWithAnInconsistentComparison) {
    for (int32_t n : {2, 17, 100, 1000}) {
        auto* list = New<List<String*>>();
        // Only the texts "0" to "6" occur, which lets the number of each be worked out from n
        // afterwards.
        for (int32_t i = 0; i < n; ++i) list->Add(String::New(std::to_string(i % 7)));
        // The fixed seed makes the sequence of answers repeatable, so a failure can be reproduced.
        uint32_t state = 12345;
        // Answers "less" both ways and at random: no order at all.
        list->Sort([&](String*, String*) {
            state = state * 1103515245u + 12345u;
            // The remainder is 0, 1 or 2, so the answer is -1, 0 or 1 regardless of the two
            // strings.
            return static_cast<int32_t>(state >> 16) % 3 - 1;
        });
        // Every element claims to be smaller than every other, including itself, so a scan that
        // relies on some comparison to stop it would run past the ends.
        list->Sort([](String*, String*) { return -1; });
        std::vector<int> counts(7);
        for (String* s : *list) {
            // ASSERT leaves the test before a null string is dereferenced on the next line.
            ASSERT_NE(s, nullptr);
            ++counts[static_cast<size_t>(std::stoi(s->ToUTF8()))];
        }
        // The first n % 7 texts occur once more than the rest. For n = 17 the quotient is 2 and
        // the remainder 3, so "0", "1" and "2" occur three times and "3" to "6" twice.
        for (int32_t k = 0; k < 7; ++k) EXPECT_EQ(counts[static_cast<size_t>(k)], n / 7 + (k < n % 7 ? 1 : 0)) << n;
        list->Sort([](String* a, String* b) { return CompareStringsOrdinal(a, b); });
        // Checking neighbours is enough, because a consistent order is transitive. Equal texts are
        // expected, hence LE and not LT.
        for (int32_t i = 1; i < n; ++i) EXPECT_LE(CompareStringsOrdinal((*list)[i - 1], (*list)[i]), 0);
    }
}

TEST(Collections, DictionaryKeysValuesAndOrder) {
    auto* map = New<Dictionary<String*, int32_t>>();
    for (int i = 0; i < 50; ++i) map->Add(String::New("k" + std::to_string(i)), i);
    // Keys and values are fetched as two lists whose positions correspond, here in the order of
    // insertion.
    auto* keys = map->get_Keys();
    auto* values = map->get_Values();
    ASSERT_EQ(keys->Count(), 50);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ((*keys)[i]->ToUTF8(), "k" + std::to_string(i));
        EXPECT_EQ((*values)[i], i);
    }
    int32_t v = -1;
    EXPECT_TRUE(map->TryGetValue(String::New("k7"), &v));
    EXPECT_EQ(v, 7);
    // A failed lookup overwrites the output: v held 7 from the previous call and must now be 0, so
    // callers cannot rely on a preset default surviving.
    EXPECT_FALSE(map->TryGetValue(String::New("zz"), &v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(map->ContainsValue(49));
    EXPECT_TRUE(map->Remove(String::New("k0")));
    EXPECT_EQ(map->Count(), 49);
    EXPECT_FALSE(map->ContainsKey(String::New("k0")));
}

TEST(Collections, QueueStackAndSet) {
    auto* queue = New<Queue<String*>>();
    // Wrap the ring around several times with the collector running between steps.
    std::vector<std::string> out;
    // An element is taken out after every third one put in, at i = 2, 5, ... 38. That makes 13
    // removals from 40 additions, so 27 remain and the front is "13".
    for (int i = 0; i < 40; ++i) {
        queue->Enqueue(String::New(std::to_string(i)));
        if (i % 3 == 2) out.push_back(queue->Dequeue()->ToUTF8());
    }
    EXPECT_EQ(queue->Count(), 27);
    EXPECT_EQ(queue->Peek()->ToUTF8(), "13");
    EXPECT_EQ(out.front(), "0");
    EXPECT_TRUE(queue->Contains(String::New("39")));
    std::string order;
    for (String* s : *queue) order += s->ToUTF8() + ",";
    EXPECT_EQ(order.substr(0, 9), "13,14,15,");
    // Index 26 is the last of the 27 elements, and 13 + 26 = 39. The array therefore starts at the
    // queue's front, wherever that lies in the ring.
    EXPECT_EQ(queue->ToArray()->Get()[26]->ToUTF8(), "39");

    auto* stack = New<Stack<int32_t>>();
    for (int32_t i = 1; i <= 4; ++i) stack->Push(i);
    std::vector<int32_t> top;
    for (int32_t x : *stack) top.push_back(x);
    // Enumeration runs from the top of the stack down, the reverse of the pushes.
    EXPECT_EQ(top, (std::vector<int32_t>{4, 3, 2, 1}));
    EXPECT_EQ(stack->Pop(), 4);
    EXPECT_EQ(stack->Peek(), 3);
    // ToArray uses the same top-first order: after 4 was popped, slot 0 holds 3.
    EXPECT_EQ(stack->ToArray()->Get()[0], 3);

    auto* set = New<HashSet<String*>>();
    EXPECT_TRUE(set->Add(String::New("x")));
    EXPECT_FALSE(set->Add(String::New("x")));
    // Null is an ordinary element of a set, unlike a dictionary key, and is stored at most once.
    EXPECT_TRUE(set->Add(nullptr));
    EXPECT_FALSE(set->Add(nullptr));
    EXPECT_EQ(set->Count(), 2);
    EXPECT_TRUE(set->Remove(nullptr));
    EXPECT_TRUE(set->Contains(String::New("x")));
    EXPECT_EQ(set->Count(), 1);
    // The reflected name carries the number of type parameters after a backtick and leaves out the
    // arguments, which are reached through GetGenericArguments.
    EXPECT_EQ(ClassOf<HashSet<String*>>()->GetName(), "HashSet`1");
    EXPECT_EQ(ClassOf<Queue<int32_t>>()->GetGenericArguments()[0], ClassOf<int32_t>());
}

// A deferred queue of strings "from".."from+n-1", made from a context the collector must keep: the count of makes is
// kept in a static so the maker needs nothing else.
int g_makes = 0;
// The context string doubles as a switch: "throw" raises after the call has been counted, "short"
// makes one element too few, and other texts give the full count.
Array<String*>* MakeNumbers(System::Object* context, int32_t from, int32_t count) {
    ++g_makes;
    const std::string prefix = static_cast<String*>(context)->ToUTF8();
    if (prefix == "throw") ThrowNew<System::InvalidOperationException>("maker failed");
    const int32_t made = prefix == "short" ? count - 1 : count;
    auto* a = Array<String*>::New(made);
    for (int32_t i = 0; i < made; ++i) a->Get()[i] = String::New(std::to_string(from + i));
    return a;
}

TEST(Collections, ADeferredQueueMakesItsElementsOnceAtItsFirstReadOrChange) {
    // Every read or change of a deferred queue sees what a queue filled with the same elements sees, and the maker
    // runs once, at the first of them; the count alone makes nothing.
    using Q = Queue<String*>;
    struct Case {
        const char* name;
        std::function<std::string(Q*)> use;
    };
    // Enumerating leaves the queue's contents in place, so this can be appended to a case's result
    // to compare what remains.
    const auto joined = [](Q* q) {
        std::string out;
        for (String* s : *q) out += s->ToUTF8() + ",";
        return out;
    };
    const std::vector<Case> cases = {
        {"dequeue", [&](Q* q) { return q->Dequeue()->ToUTF8() + "|" + joined(q); }},
        {"peek", [&](Q* q) { return q->Peek()->ToUTF8() + "|" + joined(q); }},
        {"contains", [&](Q* q) { return std::to_string(q->Contains(nullptr)) + "|" + joined(q); }},
        {"to array", [&](Q* q) { return std::to_string(q->ToArray()->Length()) + "|" + joined(q); }},
        {"enumerate", [&](Q* q) { return joined(q); }},
        {"enqueue past the made ones",
         [&](Q* q) {
             // Starting from 7 to 11, the queue gains x, loses 7 and gains y, so both queues must
             // read 8,9,10,11,x,y.
             q->Enqueue(String::New("x"));
             q->Dequeue();
             q->Enqueue(String::New("y"));
             return joined(q);
         }},
        {"clear", [&](Q* q) {
             q->Clear();
             q->Enqueue(String::New("z"));
             return std::to_string(q->Count()) + "|" + joined(q);
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* filled = New<Q>();
        // Builds by hand the same texts, "7" to "11", that MakeNumbers gives for from = 7 and
        // count = 5.
        for (int32_t i = 0; i < 5; ++i) filled->Enqueue(String::New(std::to_string(7 + i)));
        // The counter outlives each case, so it has to be reset before the next deferred queue is
        // used.
        g_makes = 0;
        Q* deferred = Q::Deferred(5, &MakeNumbers, String::New("numbers"), 7);
        Collect();  // the context lives with the queue
        EXPECT_EQ(deferred->Count(), 5);
        EXPECT_EQ(g_makes, 0);
        EXPECT_EQ(c.use(deferred), c.use(filled));
        EXPECT_EQ(deferred->Count(), filled->Count());
        // Clear discards the elements before anything needed them, so the maker must not run at
        // all. The other cases read the queue several times and must still count one run.
        EXPECT_EQ(g_makes, std::string(c.name) == "clear" ? 0 : 1);
    }

    // A maker that throws leaves the queue as it was, to be made at the next read; one that makes another number of
    // elements fails the read and leaves the queue empty; a deferred queue of none is a plain empty queue.
    g_makes = 0;
    Q* throwing = Q::Deferred(3, &MakeNumbers, String::New("throw"));
    EXPECT_EQ(Failure([&] { throwing->Peek(); }), "System.InvalidOperationException: maker failed");
    EXPECT_EQ(Failure([&] { throwing->Peek(); }), "System.InvalidOperationException: maker failed");
    // Each failed Peek called the maker again; a failure is not remembered as the queue's result.
    EXPECT_EQ(g_makes, 2);
    EXPECT_EQ(throwing->Count(), 3);
    Q* shortOne = Q::Deferred(3, &MakeNumbers, String::New("short"));
    // The maker returns two elements where three were promised.
    EXPECT_EQ(Failure([&] { shortOne->ToArray(); }), "System.InvalidOperationException: Queue elements were not made.");
    EXPECT_EQ(shortOne->Count(), 0);
    EXPECT_EQ(Failure([&] { shortOne->Dequeue(); }), "System.InvalidOperationException: Queue empty.");
    // MakeNumbers reads its context as a string, so the null passed here depends on the maker not
    // being called for a count of zero.
    Q* none = Q::Deferred(0, &MakeNumbers, nullptr);
    EXPECT_EQ(none->Count(), 0);
    EXPECT_EQ(none->ToArray()->Length(), 0);
    // Searching backwards from position 0 can match only at the start, so this tests the class
    // name as a prefix and leaves the message open.
    EXPECT_EQ(Failure([&] { Q::Deferred(-1, &MakeNumbers, nullptr); }).rfind("System.ArgumentOutOfRangeException", 0),
              0u);
}

TEST(Collections, HashtableOfBoxedValues) {
    auto* table = New<System::Collections::Hashtable>();
    // Keys and values are plain objects, so one table can mix a boxed integer key with a string
    // key.
    table->set_Item(Box(int32_t{1}), String::New("one"));
    table->Add(String::New("two"), Box(2.0f));
    EXPECT_EQ(table->get_Count(), 2);
    EXPECT_EQ(ToUTF8(static_cast<String*>(table->get_Item(Box(int32_t{1})))), "one");  // boxes compare by value
    EXPECT_EQ(Unbox<float>(table->get_Item(String::New("two"))), 2.0f);
    EXPECT_EQ(table->get_Item(String::New("three")), nullptr);  // missing: null, no exception
    EXPECT_EQ(Failure([&] { table->get_Item(nullptr); }),
              "System.ArgumentNullException: Argument cannot be null.\nParameter name: key");
    // This is a different box from the one stored earlier, yet it is a duplicate because it holds
    // the same value.
    EXPECT_EQ(Failure([&] { table->Add(Box(int32_t{1}), nullptr); }),
              "System.ArgumentException: An element with the same key already exists in the dictionary.");
    table->Remove(Box(int32_t{1}));
    EXPECT_FALSE(table->ContainsKey(Box(int32_t{1})));
    EXPECT_NE(ClassOf<System::Collections::Hashtable>(), nullptr);
}

TEST(Collections, NullableBoxing) {
    Nullable<int32_t> none;
    Nullable<int32_t> five = 5;
    // An empty nullable boxes to a null reference, and a filled one to a box of the plain
    // underlying type. That is why the next line can unbox it as int32_t.
    EXPECT_EQ(BoxNullable(none), nullptr);
    EXPECT_EQ(Unbox<int32_t>(BoxNullable(five)), 5);
    EXPECT_FALSE(UnboxNullable<int32_t>(nullptr).get_HasValue());
    EXPECT_EQ(UnboxNullable<int32_t>(Box(int32_t{7})).get_Value(), 7);
    EXPECT_EQ(none.GetValueOrDefault(3), 3);
    EXPECT_TRUE(none == Nullable<int32_t>());
    EXPECT_FALSE(five == none);
    // Unboxing requires the exact type: a boxed float is refused and not converted.
    EXPECT_EQ(Failure([] { UnboxNullable<int32_t>(Box(1.5f)); }).rfind("System.InvalidCastException", 0), 0u);
}
}  // namespace
