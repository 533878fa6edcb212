// Master records against SQLite used directly on the same "_master.db": the cached lookups against a
// lookup through an open connection with a reused statement, the key lookup and the whole-table read
// against the same work done by hand.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/masterdata/records/MAssetBundle.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterRecord.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "testsupport/GameWorld.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"

namespace {
using Vantor::Model::Orvels::MAssetBundle;
using Vantor::Model::Orvels::MConstant;

// This counts all rows of m_constant, the cache-limit row included, so the "tuning." ids run from
// 1 to 1,999. The same number is written as the limit itself, and the whole-table benchmarks check
// against it.
constexpr int kConstants = 2000;
// It stays below the cache limit of 2,000, so loading each bundle by name can leave them all
// cached together.
constexpr int kBundles = 1000;

// The index starts at zero while the row id starts at one: index 500 gives "bundle_500.morva3d",
// stored in the row with id 501.
std::string BundleName(int i) { return "bundle_" + std::to_string(i) + ".morva3d"; }

// The game world with a home of its own holding the database: 2,000 constants (the cache limit among
// them, 2,000) and 1,000 asset bundles.
struct MasterBenchWorld {
    // Held as a member because SetAppEnvironment receives its address; it has to live for as long
    // as that pointer is installed.
    ios::RecordingAppEnvironment environment;
    std::string home;
    std::string path;
    MasterBenchWorld() {
        gametest::EnsureGameWorld();
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        // The process id in the name gives two runs at the same time separate homes, so neither
        // overwrites or deletes the other's database.
        home = (std::filesystem::temp_directory_path() / ("morva-masterbench-" + std::to_string(::getpid()))).string();
        environment.SetHomeDirectory(home);
        ios::SetAppEnvironment(&environment);
        // Comes after the new environment is installed and before the path is asked for, so values
        // remembered during the world's start do not decide where the database goes.
        Pinwale::IosPlatform::ResetCachedValues();
        const std::string files = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
        // An ofstream does not create missing directories, so the folder has to exist before the
        // database is written.
        std::filesystem::create_directories(files);
        path = files + "/_master.db";

        SampleData::MasterTable constants{
            "m_constant", {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}}, {}};
        // The limit row takes the first of the 2,000 places, which is why the loop below starts at
        // 1.
        constants.rows.push_back({"db.common_cache_number", std::to_string(kConstants), "records kept per class"});
        // Row 777, the one the lookup benchmarks ask for, gets the id "tuning.777" and the value
        // 5439 (777 * 7).
        for (int i = 1; i < kConstants; ++i)
            constants.rows.push_back({"tuning." + std::to_string(i), std::to_string(i * 7), "a tuning value"});
        SampleData::MasterTable bundles = SampleData::AssetBundleTableColumns();
        for (int i = 0; i < kBundles; ++i) {
            // Values follow the column order of the table. For i = 500 the row holds id 501,
            // version 3, file sizes of 1500 and encrypted sizes of 1524.
            bundles.rows.push_back({std::to_string(i + 1), BundleName(i), "3", "title,common", "",
                                    std::to_string(1000 + i), std::to_string(1024 + i), std::to_string(1000 + i),
                                    std::to_string(1024 + i), "2015-07-01 00:00:00"});
        }
        std::vector<uint8_t> file;
        std::string error;
        // Without a database no figure would mean anything, so a failed build ends the process
        // instead of skipping one benchmark.
        if (!SampleData::BuildMasterDatabase({constants, bundles}, file, error)) std::abort();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before any benchmark opens the file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    // The installed pointer is cleared first, because the environment member is destroyed right
    // after this body. The error_code form of remove_all reports a failure through its argument,
    // so a file that cannot be removed does not throw out of the destructor.
    ~MasterBenchWorld() {
        ios::SetAppEnvironment(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
};

// Built on the first call, shared by the benchmarks and torn down at process exit. A benchmark has
// to reach this, directly or through RawLookup, before it touches the database.
MasterBenchWorld& World() {
    static MasterBenchWorld world;
    return world;
}

// An open connection with the statement prepared once, bound and reset per lookup.
struct RawLookup {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    // Calling World() here creates the database before it is opened, so the benchmarks using this
    // type need no call of their own. The -1 tells SQLite to read the SQL up to its terminator.
    explicit RawLookup(const char* sql) {
        sqlite3_open_v2(World().path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    }
    // The statement is finalized before the connection closes, since sqlite3_close refuses to
    // close a connection that still has unfinalized statements.
    ~RawLookup() {
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
};

// Empties the cache, loads one constant to fill it, then times repeated loads of that id, so the
// loop measures hits and not the first read.
void BM_ConstantLoadByIdCached(benchmark::State& state) {
    World();
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    managed::Handle<System::String> key(System::String::New("tuning.777"));  // kept alive
    MConstant::LoadById(key.Get());                                          // fills the cache
    for (auto _ : state) {
        MConstant* c = MConstant::LoadById(key.Get());
        benchmark::DoNotOptimize(c->get_Value());
    }
}
BENCHMARK(BM_ConstantLoadByIdCached);

void BM_RawConstantLookupReusedStatement(benchmark::State& state) {
    RawLookup raw("SELECT id, value, description FROM m_constant WHERE id = ?");
    for (auto _ : state) {
        // SQLITE_STATIC tells SQLite not to copy the text, which is fine for a literal because it
        // outlives the statement.
        sqlite3_bind_text(raw.statement, 1, "tuning.777", -1, SQLITE_STATIC);
        if (sqlite3_step(raw.statement) != SQLITE_ROW) state.SkipWithError("no row");
        // Column 1 is value, counted from zero. SQLite owns the returned text and may drop it at
        // the next step or reset, so it is copied before the reset below.
        std::string value(reinterpret_cast<const char*>(sqlite3_column_text(raw.statement, 1)));
        benchmark::DoNotOptimize(value);
        // The reset makes the statement ready to be bound and stepped again; SQLite rejects a bind
        // on a statement that is still in the middle of its rows.
        sqlite3_reset(raw.statement);
    }
}
BENCHMARK(BM_RawConstantLookupReusedStatement);

// Fills the cache with the whole bundle table by name, then times one hit, so the lookup runs
// against a cache of 1,000 entries and not a nearly empty one.
void BM_AssetBundleLoadByNameCached(benchmark::State& state) {
    World();
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    auto* names = managed::New<System::Collections::Generic::List<System::String*>>();
    for (int i = 0; i < kBundles; ++i) names->Add(System::String::New(BundleName(i)));
    managed::Handle<System::Collections::Generic::List<System::String*>> kept(names);
    MAssetBundle::LoadByNames(names);  // 1,000 bundles cached
    // Guards the premise of the benchmark: with entries missing, the loop might time database
    // reads under the name of a cached lookup.
    if (Vantor::Model::Orvels::BaseMasterData::GetCache<MAssetBundle>()->get_Count() != kBundles)
        state.SkipWithError("not all cached");
    managed::Handle<System::String> key(System::String::New(BundleName(500)));
    for (auto _ : state) {
        MAssetBundle* b = MAssetBundle::LoadByName(key.Get());
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_AssetBundleLoadByNameCached);

// Looks up the same bundle as the cached benchmark, and reads two integers and two texts from the
// row so that decoding columns is part of the cost.
void BM_RawAssetBundleLookupReusedStatement(benchmark::State& state) {
    RawLookup raw(
        "SELECT id, asset_bundle_name, version, tag, dependencies, ios_file_size, ios_encrypted_file_size, "
        "android_file_size, android_encrypted_file_size, updated FROM m_asset_bundle WHERE asset_bundle_name = ?");
    // Declared outside the loop because SQLITE_STATIC leaves SQLite pointing into this string; it
    // has to stay unchanged while it is bound.
    const std::string name = BundleName(500);
    for (auto _ : state) {
        sqlite3_bind_text(raw.statement, 1, name.c_str(), int(name.size()), SQLITE_STATIC);
        if (sqlite3_step(raw.statement) != SQLITE_ROW) state.SkipWithError("no row");
        // Columns 0 and 2 are id and version, so for this row the sum is 501 + 3 = 504.
        int sum = sqlite3_column_int(raw.statement, 0) + sqlite3_column_int(raw.statement, 2);
        std::string text(reinterpret_cast<const char*>(sqlite3_column_text(raw.statement, 1)));
        text += reinterpret_cast<const char*>(sqlite3_column_text(raw.statement, 3));
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(text);
        sqlite3_reset(raw.statement);
    }
}
BENCHMARK(BM_RawAssetBundleLookupReusedStatement);

// Times the key lookup without priming or clearing the cache. Its counterpart is
// BM_RawOpenPrepareStepClose, which opens the database anew for each lookup.
void BM_ConstantLoadFromPK(benchmark::State& state) {
    World();
    managed::Handle<System::String> key(System::String::New("tuning.777"));  // kept alive
    for (auto _ : state) {
        MConstant* c = MConstant::LoadFromPK(key.Get());
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_ConstantLoadFromPK);

// Keeps the open, prepare and close inside the loop, so the difference from the reused-statement
// benchmark is the price of setting up a connection and a statement per lookup.
void BM_RawOpenPrepareStepClose(benchmark::State& state) {
    World();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(World().path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT id, value, description FROM m_constant WHERE id = ?", -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, "tuning.777", -1, SQLITE_STATIC);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            std::string value(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
            benchmark::DoNotOptimize(value);
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_RawOpenPrepareStepClose);

void BM_ConstantLoadAll2000(benchmark::State& state) {
    World();
    for (auto _ : state) {
        // Each constant with a non-null value adds one, which both touches every loaded record and
        // gives a count to check against the table.
        int rows = 0;
        managed::ForEach<MConstant*>(MConstant::LoadAll(System::String::Empty())->GetEnumerator(),
                                     [&rows](MConstant* c) { rows += c->get_Value() != nullptr; });
        if (rows != kConstants) state.SkipWithError("rows");
    }
    // Reports rows per second, the same unit as the raw loop below, so the two can be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * kConstants);
}
BENCHMARK(BM_ConstantLoadAll2000);

void BM_RawStepLoop2000(benchmark::State& state) {
    World();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(World().path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT id, value, description FROM m_constant", -1, &statement, nullptr);
        std::vector<std::string> rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // Joins the three text columns into one string per row, so each column is copied out
            // before the next step invalidates it. The limit row becomes
            // "db.common_cache_number2000records kept per class".
            std::string row(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            row += reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            row += reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        // The loop above ends on any result other than a row, an error included, so the count is
        // what tells a full read from one cut short.
        if (int(rows.size()) != kConstants) state.SkipWithError("rows");
    }
    state.SetItemsProcessed(state.iterations() * kConstants);
}
BENCHMARK(BM_RawStepLoop2000);

}  // namespace
