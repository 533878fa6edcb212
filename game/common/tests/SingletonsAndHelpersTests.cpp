// Component singletons in levels, the plain singleton raced from many threads, and the collection
// helpers: the bounded queue, the shuffle and safe enumeration.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "game/common/CollectionUtils.h"
#include "game/common/Collections.h"
#include "game/common/Singletons.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/GameWorld.h"

namespace commontest {

// A component singleton that counts its hooks; `keep` is what OnInitialize answers.
class CountedSingleton : public Vantor::Common::MonoSingleton<CountedSingleton> {
    MORVA_CLASS("CommonTests", CountedSingleton, Vantor::Common::MonoSingleton<CountedSingleton>)
  public:
    bool OnInitialize() override {
        ++initialized;
        return keep;
    }
    void OnFinalize() override { ++finalized; }
    inline static int initialized = 0;
    inline static int finalized = 0;
    inline static bool keep = false;
};
MORVA_BIND(CountedSingleton) {}

// A plain singleton whose constructor is slow enough for threads to meet inside Instance.
class RacedSingleton : public Vantor::Common::GenericSingleton<RacedSingleton> {
    MORVA_CLASS("CommonTests", RacedSingleton, Vantor::Common::GenericSingleton<RacedSingleton>)
  public:
    RacedSingleton() {
        ++constructed;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        payload = System::String::New("built");
    }
    System::String* payload = nullptr;
    inline static std::atomic<int> constructed{0};
};
MORVA_BIND(RacedSingleton) {}

namespace {
using gametest::S;
using gametest::U;

[[maybe_unused]] const bool g_registered = [] {
    gametest::RegisterGameWorldClasses(
        [](managed::Image* image) { managed::ClassList<CountedSingleton, RacedSingleton>::Register(image); });
    return true;
}();

class SingletonTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        gametest::GameWorldTest::SetUp();
        CountedSingleton::initialized = 0;
        CountedSingleton::finalized = 0;
        CountedSingleton::keep = false;
    }
    static CountedSingleton* Place(const char* name) {
        auto* go = managed::New<MorvaEngine::GameObject>(S(name));
        return go->AddComponent<CountedSingleton>();
    }
};

TEST_F(SingletonTest, TheFirstCopyInALevelIsTheInstanceAndASecondIsDestroyedAtOnce) {
    CountedSingleton* first = Place("First");
    CountedSingleton* second = Place("Second");
    EXPECT_TRUE(managed::IsAlive(first));
    EXPECT_FALSE(managed::IsAlive(second));  // destroyed inside its own Awake
    EXPECT_EQ(MorvaEngine::GameObject::Find(S("Second")), nullptr);
    EXPECT_EQ(CountedSingleton::get_Instance(), first);
    EXPECT_EQ(CountedSingleton::initialized, 1);
    EXPECT_EQ(CountedSingleton::finalized, 0);  // the copy was never the instance
}

TEST_F(SingletonTest, InstanceCreatesAnObjectNamedAfterTheTypeOnceAndFindsAPlacedOne) {
    CountedSingleton* made = CountedSingleton::get_Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(U(made->get_gameObject()->get_name()), "CommonTests.CountedSingleton");
    EXPECT_EQ(CountedSingleton::get_Instance(), made);
    EXPECT_EQ(CountedSingleton::initialized, 1);

    // Destroyed: released once, and the next access finds a copy a level placed.
    MorvaEngine::Object::DestroyImmediate(made->get_gameObject());
    EXPECT_EQ(CountedSingleton::finalized, 1);
    auto* placed = managed::New<MorvaEngine::GameObject>(S("Placed"));
    placed->SetActive(false);
    CountedSingleton* dormant = placed->AddComponent<CountedSingleton>();  // no Awake while inactive
    placed->SetActive(true);
    EXPECT_EQ(CountedSingleton::get_Instance(), dormant);
    EXPECT_EQ(CountedSingleton::initialized, 2);
}

TEST_F(SingletonTest, OnlyAnInstanceThatAskedToBeKeptSurvivesALevelLoad) {
    CountedSingleton* dropped = CountedSingleton::get_Instance();
    LoadEmptyLevel();
    EXPECT_FALSE(managed::IsAlive(dropped));
    EXPECT_EQ(CountedSingleton::finalized, 1);
    CountedSingleton* again = CountedSingleton::get_Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, dropped);

    MorvaEngine::Object::DestroyImmediate(again->get_gameObject());
    CountedSingleton::keep = true;
    CountedSingleton* kept = CountedSingleton::get_Instance();
    LoadEmptyLevel();
    EXPECT_TRUE(managed::IsAlive(kept));
    EXPECT_EQ(CountedSingleton::get_Instance(), kept);

    // Quitting releases it; its later destruction finds nothing to release.
    kept->get_gameObject()->SendMessage(S("OnApplicationQuit"), nullptr,
                                        MorvaEngine::SendMessageOptions::DontRequireReceiver);
    const int finalizedAtQuit = CountedSingleton::finalized;
    MorvaEngine::Object::DestroyImmediate(kept->get_gameObject());
    EXPECT_EQ(CountedSingleton::finalized, finalizedAtQuit);
}

TEST(GenericSingleton, SixteenThreadsRacingInstanceShareOneWholeInstance) {
    gametest::EnsureGameWorld();
    constexpr int kThreads = 16;
    std::atomic<int> ready{0};
    std::vector<RacedSingleton*> seen(kThreads, nullptr);
    std::vector<std::string> payloads(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            managed::ThreadAttachScope attached;
            ++ready;
            while (ready.load() < kThreads) std::this_thread::yield();
            RacedSingleton* instance = RacedSingleton::get_Instance();
            seen[t] = instance;
            payloads[t] = U(instance->payload);  // never a half-built instance
            managed::Collect();                  // the instance is rooted by its static
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(RacedSingleton::constructed.load(), 1);
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(seen[t], seen[0]);
        EXPECT_EQ(payloads[t], "built");
    }
    EXPECT_EQ(RacedSingleton::get_Instance(), seen[0]);
}

// --- Collection helpers -----------------------------------------------------------------------------

managed::List<int32_t>* Ints(std::initializer_list<int32_t> values) {
    auto* list = managed::New<managed::List<int32_t>>();
    for (int32_t v : values) list->Add(v);
    return list;
}

std::vector<int32_t> Drain(Vantor::Utils::FixedSizeQueue<int32_t>* queue) {
    std::vector<int32_t> out;
    while (queue->Count() > 0) out.push_back(queue->Dequeue());
    return out;
}

TEST(CommonHelpers, BoundedQueuesKeepTheNewestItems) {
    gametest::EnsureGameWorld();
    using Vantor::Utils::FixedSizeQueue;
    struct Case {
        int32_t length;
        int count;
        std::vector<int32_t> kept;
    } cases[] = {
        {3, 4, {2, 3, 4}}, {3, 2, {1, 2}}, {1, 3, {3}}, {0, 3, {3}},  // below 1 counts as 1
        {-5, 2, {2}},                                                 // likewise
    };
    for (const Case& c : cases) {
        auto* queue = managed::New<FixedSizeQueue<int32_t>>(c.length);
        for (int i = 1; i <= c.count; ++i) queue->Enqueue(i);
        EXPECT_EQ(Drain(queue), c.kept) << "length " << c.length;
    }
    auto* defaulted = managed::New<FixedSizeQueue<int32_t>>();
    for (int i = 1; i <= 200; ++i) defaulted->Enqueue(i);
    EXPECT_EQ(defaulted->Count(), 150);
    EXPECT_EQ(defaulted->Peek(), 51);
    EXPECT_EQ(managed::GetObjectClass(defaulted)->GetName(), "FixedSizeQueue`1");
    EXPECT_EQ(managed::GetObjectClass(defaulted)->GetParent()->GetName(), "Queue`1");
}

TEST(CommonHelpers, PairCountsAndUniqueLists) {
    gametest::EnsureGameWorld();
    using Vantor::Utils::CollectionUtils;
    EXPECT_EQ(CollectionUtils::GetIntersectCount(Ints({1, 2, 3}), Ints({3, 3, 4})), 2);
    auto* texts = managed::New<managed::List<System::String*>>();
    for (const char* t : {"b", "a", "b", "c", "a"}) texts->Add(S(t));
    managed::List<System::String*>* unique = CollectionUtils::CreateUniqueList(texts);
    ASSERT_EQ(unique->Count(), 3);
    EXPECT_EQ(U((*unique)[0]) + U((*unique)[1]) + U((*unique)[2]), "bac");
}

// Counts the draws and answers from a seeded generator.
class CountingRandom : public managed::corlib::Random {
  public:
    explicit CountingRandom(int32_t seed) : managed::corlib::Random(seed) {}
    int32_t Next(int32_t maxValue) override {
        ++draws;
        return managed::corlib::Random::Next(maxValue);
    }
    int draws = 0;
};

TEST(CommonHelpers, ShuffleIsASeededPermutationAndLeavesShortListsAndTheGeneratorAlone) {
    gametest::EnsureGameWorld();
    using Vantor::StaticResource::RandomExtensions;
    CountingRandom single(1);
    managed::List<int32_t>* one = Ints({7});
    RandomExtensions::Shuffle(single, one);
    RandomExtensions::Shuffle(single, Ints({}));
    EXPECT_EQ(single.draws, 0);
    EXPECT_EQ((*one)[0], 7);

    auto shuffled = [](int32_t seed) {
        CountingRandom rng(seed);
        managed::List<int32_t>* list = Ints({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        RandomExtensions::Shuffle(rng, list);
        EXPECT_EQ(rng.draws, 9);  // one draw for each position from the last down to 1
        std::vector<int32_t> out;
        for (int32_t i = 0; i < list->Count(); ++i) out.push_back((*list)[i]);
        return out;
    };
    std::vector<int32_t> a = shuffled(42);
    EXPECT_EQ(a, shuffled(42));
    EXPECT_NE(a, shuffled(43));
    std::vector<int32_t> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// A source whose untyped enumerator yields the boxed values and counts its disposals.
struct SourceLog {
    int started = 0;
    int disposed = 0;
};

managed::Enumerator BoxedValues(SourceLog* log, managed::Array<System::Object*>* items) {
    ++log->started;
    struct Disposal {
        SourceLog* log;
        ~Disposal() { ++log->disposed; }
    } disposal{log};
    for (int32_t i = 0; i < items->Length(); ++i) co_yield (*items)[i];
}

TEST(CommonHelpers, SafeEnumerationIsLazyFreshEachPassCheckedAndDisposed) {
    gametest::EnsureGameWorld();
    using Vantor::Common::AotSafeExtensions;
    SourceLog log;
    auto* items = managed::Array<System::Object*>::New(3);
    for (int32_t i = 0; i < 3; ++i) (*items)[i] = managed::Box<int32_t>(10 + i);
    managed::Sequence* source = managed::MakeSequence([&log, items] { return BoxedValues(&log, items); });

    managed::Sequence* safe = AotSafeExtensions::AsSafeEnumerable<int32_t>(source);
    EXPECT_EQ(log.started, 0);  // nothing before enumeration
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int32_t> seen;
        managed::ForEach<int32_t>(safe, [&](int32_t v) { seen.push_back(v); });
        EXPECT_EQ(seen, (std::vector<int32_t>{10, 11, 12}));
    }
    EXPECT_EQ(log.started, 2);
    EXPECT_EQ(log.disposed, 2);

    // Abandoned after the first item: the source is disposed all the same.
    managed::ForEach<int32_t>(safe, [](int32_t) { return false; });
    EXPECT_EQ(log.disposed, 3);

    // An element of another type fails with the cast error, and the source is still disposed.
    (*items)[1] = S("eleven");
    System::Exception* e = managed::CatchManaged([&] { managed::ForEach<int32_t>(safe, [](int32_t) {}); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(managed::GetObjectClass(e), managed::ClassOf<System::InvalidCastException>());
    EXPECT_EQ(log.disposed, 4);

    System::Exception* reset = managed::CatchManaged([&] { safe->GetEnumerator()->Reset(); });
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(managed::GetObjectClass(reset), managed::ClassOf<System::NotSupportedException>());

    System::Exception* none = managed::CatchManaged(
        [] { managed::ForEach<int32_t>(AotSafeExtensions::AsSafeEnumerable<int32_t>(nullptr), [](int32_t) {}); });
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(managed::GetObjectClass(none), managed::ClassOf<System::NullReferenceException>());
}

}  // namespace
}  // namespace commontest
