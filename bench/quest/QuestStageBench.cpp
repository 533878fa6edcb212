// The stages of a section as the stage select builds them: GetByIds of 40 stages (one query per table)
// against 40 GetById calls (one query per row) on the same database, the sample's master tables with 40
// stages over the sample's blocks.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/model/QuestStage.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "testsupport/GameWorld.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace {
using Vantor::Model::QuestStage;
// Sets the number of rows written, the ids asked for and the count expected back, so the three
// always agree.
constexpr int kStages = 40;

// Owns a temporary home directory with a generated master database in it. The environment is a
// member because the platform layer keeps a pointer to it, and the destructor withdraws that
// pointer before the member goes away.
struct QuestBenchWorld {
    ios::RecordingAppEnvironment environment;
    std::string home;
    QuestBenchWorld() {
        gametest::EnsureGameWorld();
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        // The process id keeps two runs at the same time out of each other's directory.
        home = (std::filesystem::temp_directory_path() / ("morva-questbench-" + std::to_string(::getpid()))).string();
        environment.SetHomeDirectory(home);
        ios::SetAppEnvironment(&environment);
        // Paths worked out under an earlier environment may be cached. Clearing them after the new
        // one is installed makes the next line return a path for this home directory.
        Pinwale::IosPlatform::ResetCachedValues();
        // The directory comes from the platform layer, not from a path put together here, so the
        // database is written where the game will look for it.
        const std::string files = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
        std::filesystem::create_directories(files);

        std::vector<SampleData::MasterTable> tables;
        std::string error;
        // Without the tables there is nothing meaningful to time, so set-up failures end the
        // process.
        if (!SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) std::abort();
        for (SampleData::MasterTable& table : tables) {
            if (table.name != "m_quest_stage") continue;
            // Stages 1 to 40, each the sample's Hard stage of quest 1 (three blocks with bosses and boxes).
            std::vector<std::optional<std::string>> first;
            // Copies the row, because the table it comes from is emptied below. An empty result
            // means the sample no longer has stage 1101.
            for (const auto& row : table.rows)
                if (row.at(0) == "1101") first = row;
            if (first.empty()) std::abort();
            table.rows.clear();
            for (int i = 1; i <= kStages; ++i) {
                // Only the id in column 0 differs between the copies, so every stage costs the
                // same to build and neither way of loading gains from an easier row.
                std::vector<std::optional<std::string>> row = first;
                row[0] = std::to_string(i);
                table.rows.push_back(row);
            }
        }
        tables.push_back(SampleData::RawImageTableColumns());  // the stages look up their enemies' thumbnails
        std::vector<uint8_t> file;
        if (!SampleData::BuildMasterDatabase(tables, file, error)) std::abort();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any query opens it.
        std::ofstream(files + "/_master.db", std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    ~QuestBenchWorld() {
        ios::SetAppEnvironment(nullptr);
        // The overload taking an error code does not throw on a file system error, which matters
        // inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
};

// Created by whichever benchmark runs first and kept until the process exits. The benchmarks call
// it before their loops for its effect alone, so building the database is not timed.
QuestBenchWorld& World() {
    static QuestBenchWorld world;
    return world;
}

// The id list and the type string are made once outside the loop, leaving only the load itself in
// the measurement.
void BM_QuestStage_GetByIds40(benchmark::State& state) {
    World();
    auto* ids = managed::New<System::Collections::Generic::List<int32_t>>();
    for (int i = 1; i <= kStages; ++i) ids->Add(i);
    System::String* main = System::String::New("Main");
    for (auto _ : state) {
        QuestStage::StageList* stages = QuestStage::GetByIds(ids, main);
        // A load that lost stages would look faster than it is, so a wrong count is reported as an
        // error, not as a time.
        if (stages->Count() != kStages) state.SkipWithError("stages missing");
        benchmark::DoNotOptimize(stages);
    }
}
BENCHMARK(BM_QuestStage_GetByIds40)->Unit(benchmark::kMillisecond);

// One iteration loads all 40 stages, as in the benchmark above, so the two times can be compared
// directly without dividing by the number of stages.
void BM_QuestStage_GetById40(benchmark::State& state) {
    World();
    System::String* main = System::String::New("Main");
    for (auto _ : state) {
        for (int i = 1; i <= kStages; ++i) {
            QuestStage* stage = QuestStage::GetById(i, main);
            if (stage == nullptr) state.SkipWithError("stage missing");
            benchmark::DoNotOptimize(stage);
        }
    }
}
BENCHMARK(BM_QuestStage_GetById40)->Unit(benchmark::kMillisecond);

}  // namespace
