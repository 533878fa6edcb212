// The record family over MConstant: loading by key, the lazy LoadAll and its connections, the class-wide
// cache (merge order, limit, unstored dictionaries, clearing), the constant lookups and their re-reads,
// the cache limit constant and ToString.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "testsupport/ManagedText.h"

namespace {
using managedtest::S;
using managedtest::U;
using masterdatatest::MasterDataTest;
using masterdatatest::MasterTable;
using masterdatatest::Thrown;
using Vantor::Model::Orvels::BaseMasterData;
using Vantor::Model::Orvels::MasterRecordSequence;
using Vantor::Model::Orvels::MConstant;
using Vantor::Model::Orvels::RecordCache;

// Builds the table of constants with rows given as id, value, description. A nullopt cell stands
// for a NULL, and the columns are TEXT, so a value such as "1" is stored and compared as text.
MasterTable Constants(std::vector<std::vector<std::optional<std::string>>> rows) {
    return MasterTable{"m_constant", {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}}, std::move(rows)};
}

// Joins the keys in the order ForEach visits them, so one string comparison checks both which keys
// are held and their age, oldest first. An empty cache gives an empty string.
std::string CacheKeys(RecordCache* cache) {
    std::string text;
    cache->ForEach([&](System::String* key, BaseMasterData*) { text += (text.empty() ? "" : ",") + U(key); });
    return text;
}

// Asks the sequence for a new enumerator and runs it to the end, so a second call with the same
// sequence queries the database again.
std::vector<std::string> ConstantIds(MasterRecordSequence* sequence) {
    std::vector<std::string> ids;
    managed::ForEach<MConstant*>(sequence->GetEnumerator(), [&](MConstant* c) { ids.push_back(U(c->get_Id())); });
    return ids;
}

class RecordFamilyTest : public MasterDataTest {
  protected:
    void SetUp() override {
        MasterDataTest::SetUp();
        // Counts are compared with this starting value instead of zero, so a connection already
        // open before the test is not blamed on it.
        connections = Sqlite::OpenConnectionCount();
    }
    void TearDown() override {
        EXPECT_EQ(Sqlite::OpenConnectionCount(), connections) << "a connection was left open";
        MasterDataTest::TearDown();
    }
    static MConstant* Constant(const char* id) { return managed::New<MConstant>(S(id), S("v"), nullptr); }
    // Keys must be distinct, because Add throws on a repeated one. The order of the list becomes
    // the order of age, with the first key the oldest.
    static RecordCache* CacheOf(std::initializer_list<const char*> keys) {
        auto* cache = managed::New<RecordCache>();
        for (const char* k : keys) cache->Add(S(k), Constant(k));
        return cache;
    }
    int32_t connections = 0;
};

TEST_F(RecordFamilyTest, SetCacheKeepsTheNewestLastAndDropsTheOldestOverTheLimit) {
    // The stored a,b,c is merged with b,d: b leaves its old place and goes in behind c, then d
    // follows, giving a,c,b,d. Limit 3 drops a from the front, limit 1 leaves only d, limit 4 is
    // just met and drops nothing, and 0 or below means no limit.
    struct Case {
        int32_t limit;
        const char* kept;
    } cases[] = {{3, "c,b,d"}, {0, "a,c,b,d"}, {-1, "a,c,b,d"}, {1, "d"}, {4, "a,c,b,d"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        BaseMasterData::ClearCache();
        BaseMasterData::SetCache<MConstant>(CacheOf({"a", "b", "c"}), 0);
        RecordCache* data = CacheOf({"b", "d"});
        // Taken before the merge, because both records under b have equal contents and only the
        // address tells the new one from the old.
        MConstant* newB = data->Find<MConstant>(S("b"));
        RecordCache* stored = BaseMasterData::SetCache<MConstant>(data, c.limit);
        EXPECT_EQ(CacheKeys(stored), c.kept);
        EXPECT_EQ(stored, BaseMasterData::GetCache<MConstant>()) << "what SetCache returns is what GetCache hands out";
        // With limit 1 the key b has been dropped, so there is no record to compare.
        if (stored->ContainsKey(S("b"))) {
            EXPECT_EQ(stored->Find<MConstant>(S("b")), newB) << "data's entry replaces";
        }
    }
    // One record at a time: a hit becomes the newest entry.
    BaseMasterData::ClearCache();
    BaseMasterData::SetCache<MConstant>(CacheOf({"a", "b", "c"}), 0);
    // Storing a again moves it behind c and leaves the count at 3, so nothing is dropped. The
    // later d makes four entries, and b, by then the oldest, goes.
    BaseMasterData::SetCache<MConstant>(S("a"), Constant("a"), 3);
    EXPECT_EQ(CacheKeys(BaseMasterData::GetCache<MConstant>()), "b,c,a");
    BaseMasterData::SetCache<MConstant>(S("d"), Constant("d"), 3);
    EXPECT_EQ(CacheKeys(BaseMasterData::GetCache<MConstant>()), "c,a,d");
    // A null record is answered with null and leaves the stored cache as it was, with neither a
    // new key nor a changed order.
    EXPECT_EQ(BaseMasterData::SetCache<MConstant>(S("e"), static_cast<MConstant*>(nullptr), 3), nullptr);
    EXPECT_EQ(CacheKeys(BaseMasterData::GetCache<MConstant>()), "c,a,d");
}

TEST_F(RecordFamilyTest, ACacheNeverStoredIsANewEmptyDictionaryEachTime) {
    RecordCache* first = BaseMasterData::GetCache<MConstant>();
    EXPECT_EQ(first->get_Count(), 0);
    // Filling a dictionary that GetCache made does not store it. Only SetCache or a load does
    // that, so the next GetCache starts empty again.
    first->Add(S("x"), Constant("x"));
    RecordCache* second = BaseMasterData::GetCache<MConstant>();
    EXPECT_NE(first, second);
    EXPECT_EQ(second->get_Count(), 0);
    // Reused slots keep the order: remove from the middle, add again.
    RecordCache* cache = CacheOf({"a", "b", "c"});
    cache->Remove(S("b"));
    cache->Add(S("d"), Constant("d"));
    // Put on a key already present moves it to the end, where Add would throw: a,c,d becomes
    // c,d,a.
    cache->Put(S("a"), Constant("a"));
    EXPECT_EQ(CacheKeys(cache), "c,d,a");
    EXPECT_EQ(Thrown([&] { cache->Add(S("c"), Constant("c")); }),
              "System.ArgumentException: An element with the same key already exists in the dictionary.");
}

TEST_F(RecordFamilyTest, LoadFromPKReadsTheFirstMatchingRowOrNull) {
    WriteMasterDatabase({Constants({{"a", "1", "first"}, {"it's", "2", std::nullopt}})});
    MConstant* a = MConstant::LoadFromPK(S("a"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(U(a->ToString()), "MConstant(Id=a,Value=1,Description=first,)");
    // The key is bound: a quote in it matches instead of breaking the query.
    MConstant* quoted = MConstant::LoadFromPK(S("it's"));
    ASSERT_NE(quoted, nullptr);
    // A NULL description prints as nothing between the equals sign and the comma, so this text
    // alone cannot tell NULL from an empty string.
    EXPECT_EQ(U(quoted->ToString()), "MConstant(Id=it's,Value=2,Description=,)");
    EXPECT_EQ(MConstant::LoadFromPK(S("missing")), nullptr);
    // Written into the query text this would hold for each row; as a bound value it is just an id
    // that no row has.
    EXPECT_EQ(MConstant::LoadFromPK(S("x' OR '1'='1")), nullptr);
}

TEST_F(RecordFamilyTest, LoadAllRunsNothingUntilStepped) {
    WriteMasterDatabase({Constants({{"a", "1", ""}, {"b", "2", ""}, {"c", "3", ""}})});
    MasterRecordSequence* all = MConstant::LoadAll(S(""));
    // An empty condition leaves out the WHERE clause altogether, and the query text can be read
    // before anything has run.
    EXPECT_EQ(all->Query(), "SELECT id, value, description FROM m_constant");
    EXPECT_EQ(Sqlite::OpenConnectionCount(), connections) << "no query before the first step";
    EXPECT_EQ(ConstantIds(all), (std::vector<std::string>{"a", "b", "c"}));
    // The argument may carry an ORDER BY after its condition. SQLite turns the 1 into text to
    // compare it with a TEXT column, so '2' and '3' pass here, but '10' would not pass a condition
    // of value > 9.
    EXPECT_EQ(ConstantIds(MConstant::LoadAll(S("value > 1 ORDER BY id DESC"))), (std::vector<std::string>{"c", "b"}));

    // Open while enumerating; closed after a break out of the loop.
    std::vector<int32_t> openDuring;
    managed::ForEach<MConstant*>(all->GetEnumerator(), [&](MConstant*) {
        openDuring.push_back(Sqlite::OpenConnectionCount() - connections);
        // Returning false ends the loop after the first of three rows, which is why openDuring
        // holds a single entry.
        return false;
    });
    EXPECT_EQ(openDuring, (std::vector<int32_t>{1}));
    EXPECT_EQ(Sqlite::OpenConnectionCount(), connections);

    // Each enumeration runs the query anew.
    WriteMasterDatabase({Constants({{"z", "9", ""}})});
    // The sequence was made before the file was rewritten and still yields the new row: it holds
    // the query, not the rows.
    EXPECT_EQ(ConstantIds(all), (std::vector<std::string>{"z"}));
    // This enumerator is never stepped, so it opens no connection and TearDown's count still holds
    // without disposing it.
    System::Collections::IEnumerator* e = all->GetEnumerator();
    EXPECT_EQ(Thrown([&] { e->Reset(); }), "System.NotSupportedException: Specified method is not supported.");
}

TEST_F(RecordFamilyTest, LoadAllErrorsReachTheCallerAfterTheClientCloses) {
    WriteMasterDatabase({Constants({{"a", "1", ""}})});
    // The enumeration has to be inside the lambda: LoadAll alone runs nothing, so a bad column
    // name shows up only at the first step.
    EXPECT_EQ(Thrown([] { ConstantIds(MConstant::LoadAll(S("no_such_column = 1"))); }),
              "System.Exception: no such column: no_such_column");
    // The smallest 64-bit integer has no positive counterpart, so abs overflows. The query
    // prepares without error and fails while stepping, and that failure is reported when the
    // client is disposed.
    EXPECT_EQ(Thrown([] { ConstantIds(MConstant::LoadAll(S("abs(-9223372036854775807 - 1) > 0"))); }),
              "System.Exception: Could not finalize SQL statement.");
    // A body that throws: the enumeration is disposed and the body's error comes out.
    EXPECT_EQ(Thrown([] {
                  managed::ForEach<MConstant*>(MConstant::LoadAll(S(""))->GetEnumerator(), [](MConstant*) {
                      managed::ThrowNew<System::FormatException>("bad value");
                  });
              }),
              "System.FormatException: bad value");
}

TEST_F(RecordFamilyTest, LoadByIdFillsTheCacheOnceAndReReadsOnlyAnEmptyTable) {
    WriteMasterDatabase({Constants({{"db.common_cache_number", "2", ""}, {"player.gold_max", "999", ""}})});
    EXPECT_EQ(U(MConstant::LoadById("player.gold_max")->get_Value()), "999");
    // Filled: a changed database is not seen, and an unknown name runs no query.
    WriteMasterDatabase({Constants({{"player.gold_max", "1", ""}, {"late", "x", ""}})});
    EXPECT_EQ(U(MConstant::LoadById("player.gold_max")->get_Value()), "999");
    // The row is in the database by now, but the cache is not empty, so a miss is answered with
    // null from the cache alone.
    EXPECT_EQ(MConstant::LoadById("late"), nullptr);
    // After ClearCache the whole table is read again.
    BaseMasterData::ClearCache();
    EXPECT_EQ(U(MConstant::LoadById("player.gold_max")->get_Value()), "1");
    EXPECT_EQ(U(MConstant::LoadById("late")->get_Value()), "x");
    // Cache: emptied in place and read again.
    WriteMasterDatabase({Constants({{"late", "y", ""}})});
    RecordCache* before = BaseMasterData::GetCache<MConstant>();
    RecordCache* after = MConstant::Cache();
    // The same dictionary object is refilled, so code that still holds it sees the new rows. The
    // old player.gold_max is gone as well, since the refill does not merge.
    EXPECT_EQ(before, after);
    EXPECT_EQ(CacheKeys(after), "late");
    EXPECT_EQ(U(MConstant::LoadById("late")->get_Value()), "y");

    // An empty table stays unread into the cache, so the next lookup reads it again.
    BaseMasterData::ClearCache();
    WriteMasterDatabase({Constants({})});
    EXPECT_EQ(MConstant::LoadById("late"), nullptr);
    WriteMasterDatabase({Constants({{"late", "z", ""}})});
    EXPECT_EQ(U(MConstant::LoadById("late")->get_Value()), "z");
}

// A missing file gives null or an empty sequence instead of an exception, so a caller cannot tell
// it from a missing row.
TEST_F(RecordFamilyTest, WithoutTheDatabaseEveryLookupFindsNothing) {
    EXPECT_EQ(MConstant::LoadFromPK(S("a")), nullptr);
    EXPECT_EQ(MConstant::LoadById("a"), nullptr);
    EXPECT_TRUE(ConstantIds(MConstant::LoadAll(S(""))).empty());
}

TEST_F(RecordFamilyTest, CacheAllWithARepeatedKeyStoresNothing) {
    WriteMasterDatabaseSql(
        "CREATE TABLE m_constant (id TEXT, value TEXT, description TEXT);"
        "INSERT INTO m_constant VALUES ('a', '1', NULL), ('a', '2', NULL);");
    EXPECT_EQ(Thrown([] { MConstant::Cache(); }),
              "System.ArgumentException: An element with the same key already exists in the dictionary.");
    // The first 'a' row was readable before the second one failed, yet it is not kept: a failed
    // load leaves no partly filled cache behind.
    EXPECT_EQ(BaseMasterData::GetCache<MConstant>()->get_Count(), 0);
}

TEST_F(RecordFamilyTest, MaxCacheNumReadsTheConstantAndLogsOnceWhenItIsUnusable) {
    struct Case {
        std::optional<std::string> value;  // nullopt: no row
        int32_t limit;
        // A value of "0" is valid and logs nothing, though it gives the same limit as the unusable
        // ones. "12abc" is rejected whole and not read as 12.
        bool logged;
    } cases[] = {{"100", 100, false}, {"0", 0, false}, {std::nullopt, 0, true}, {"12abc", 0, true}, {"", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.value_or("<none>"));
        BaseMasterData::ClearCache();
        TakeLogLines();
        // The case without the constant still writes another row, x, because an empty table would
        // be read again on each lookup.
        WriteMasterDatabase({Constants(
            c.value ? std::vector<std::vector<std::optional<std::string>>>{{"db.common_cache_number", *c.value, ""}}
                    : std::vector<std::vector<std::optional<std::string>>>{{"x", "1", ""}})});
        EXPECT_EQ(BaseMasterData::get_MaxCacheNum(), c.limit);
        // The second call gives the same limit, and the single log line expected below shows that
        // it does not report the problem again.
        EXPECT_EQ(BaseMasterData::get_MaxCacheNum(), c.limit);
        EXPECT_EQ(TakeLogLines().size(), c.logged ? 1u : 0u);
    }
}

// The title fills the caches on a worker while the main thread looks records up (and a lookup re-caches its
// hit): both sides working one class's cache at once leave it whole, every key once.
TEST_F(RecordFamilyTest, ACacheFilledOnAWorkerWhileTheMainThreadUsesItStaysWhole) {
    constexpr int kKeys = 400;
    constexpr int kRounds = 20;
    // The vector is malloc'd memory the collector does not scan: each key goes into the managed list as it
    // is made, so a collection while the later keys are made keeps the earlier ones.
    auto* keysRoot = managed::New<managed::List<System::String*>>();
    std::vector<System::String*> keys;
    for (int i = 0; i < kKeys; ++i) {
        System::String* key = S(("k" + std::to_string(i)).c_str());
        keysRoot->Add(key);
        keys.push_back(key);
    }
    std::atomic<bool> go{false};
    std::thread filler([&] {
        // The worker allocates managed records, so it has to stay attached to the runtime for as
        // long as it runs.
        managed::ThreadAttachScope attached;
        while (!go.load()) std::this_thread::yield();
        for (int round = 0; round < kRounds; ++round) {
            for (int i = 0; i < kKeys; ++i) BaseMasterData::SetCache<MConstant>(keys[size_t(i)], Constant("w"), 0);
        }
    });
    go = true;
    for (int round = 0; round < kRounds; ++round) {
        // Runs from the last key down while the worker runs up from the first, so the two sides
        // meet on the same keys.
        for (int i = kKeys - 1; i >= 0; --i) {
            RecordCache* cache = BaseMasterData::GetCache<MConstant>();
            BaseMasterData* found = nullptr;
            // The worker may store this key between the lookup and the Put, so either side's
            // record can end up in the cache. The checks below therefore ask for a non-null value,
            // not for a particular one. Before anything is stored, GetCache gives a new empty
            // dictionary and the lookup misses.
            if (cache->TryGetValue(keys[size_t(i)], &found)) cache->Put(keys[size_t(i)], found);
            BaseMasterData::SetCache<MConstant>(keys[size_t(i)], Constant("m"), 0);
        }
    }
    // The worker uses this function's locals by reference and must end before they are read or go
    // out of scope.
    filler.join();
    RecordCache* cache = BaseMasterData::GetCache<MConstant>();
    EXPECT_EQ(cache->get_Count(), kKeys);
    int listed = 0;
    // Walks the entries as well as asking for the count, since a lost or doubled link in the order
    // could leave the count right.
    cache->ForEach([&](System::String* key, BaseMasterData* value) {
        ++listed;
        EXPECT_NE(value, nullptr) << U(key);
    });
    EXPECT_EQ(listed, kKeys);
    // Using the list here keeps it reachable to the end of the test, and with it the keys that the
    // vector alone would not keep alive.
    EXPECT_EQ(keysRoot->Count(), kKeys);
}

}  // namespace
