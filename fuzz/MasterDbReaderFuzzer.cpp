// A downloaded master database as the records read it: the input becomes "_master.db" in the persistent
// files folder, and every registered master record class's LoadAll("") is walked with each record's
// properties (the derived ones parse the record's texts) and ToString. SQLite's refusals of a damaged
// file (the class library's plain Exception, FileNotFoundException) and unreadable texts
// (FormatException) are answers; any other exception is a fault. A statement runs under a step budget,
// so a hostile file cannot stall the run.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/platform/Platform.h"
#include "fuzz/GameFuzzWorld.h"
#include "fuzz/MasterFuzzParts.h"
#include "game/masterdata/records/MCharacterTheater.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/records/MQuestBlock.h"
#include "game/masterdata/records/MQuestBlockAssignment.h"
#include "game/masterdata/records/MQuestBlockEvent.h"
#include "game/masterdata/records/MSerialCodeCampaign.h"
#include "game/masterdata/records/MStageMission.h"
#include "game/masterdata/records/MissionInfo.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/masterdata/tests/RecordRefusals.h"
#include "game/masterdata/tests/RecordWalk.h"
#include "game/model/MissionItemModel.h"
#include "game/model/QuestBlockObjects.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/IO.h"

namespace {

std::string s_databasePath;
std::vector<managed::Class*> s_recordClasses;

void StartWorld() {
    static const bool started = [] {
        fuzzsupport::StartGameWorldOnce();
        s_databasePath =
            Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8() + "/_master.db";
        s_recordClasses = masterdatatest::MasterRecordClasses();
        Sqlite::SetStepBudget(200000);
        return true;
    }();
    (void)started;
}

using fuzzsupport::IsMasterDatabaseRefusal;

// Beside a damaged file's refusals, the records' own (game/masterdata/tests/RecordRefusals.h): a text that does
// not read, and the getters whose raise is their contract (an unknown payment or content of a shop product, a
// node's price without its piece items, a map's prefab path without a path).
bool IsAnAnswerOf(const std::string& className, System::Exception* error) {
    return IsMasterDatabaseRefusal(error) || masterdatatest::IsRecordRefusal(className, error);
}

// The texts a row packs several values into (enemy lists, locations): a piece missing or out of range is an
// answer.
bool IsAParsingAnswer(System::Exception* error) {
    managed::Class* k = managed::GetObjectClass(error);
    return IsMasterDatabaseRefusal(error) || k == managed::ClassOf<System::IndexOutOfRangeException>() ||
           k == managed::ClassOf<System::OverflowException>();
}

// Every slot lookup that parses a text, on every row; each lookup's own failure is an answer.
void ParsePackedTexts() {
    using namespace Vantor::Model::Orvels;
    auto lookup = [](auto&& fn) {
        System::Exception* error = managed::CatchManaged(fn);
        if (error != nullptr && !IsAParsingAnswer(error)) managed::Throw(error);
    };
    managed::ForEach<MQuestBlockAssignment*>(
        MQuestBlockAssignment::LoadAll(System::String::Empty())->GetEnumerator(),
        [&lookup](MQuestBlockAssignment* assignment) {
            for (int32_t n = 0; n <= 7; ++n) {
                lookup([assignment, n] { assignment->GetSpawnPointEnemyIds(n); });
                lookup([assignment, n] { assignment->GetSpawnPointEnemyLevels(n); });
                lookup([assignment, n] { assignment->GetSpawnPointEnemyCharacterElements(n); });
                assignment->GetBossCharacterelement(n);
            }
        });
    managed::ForEach<MQuestBlock*>(MQuestBlock::LoadAll(System::String::Empty())->GetEnumerator(),
                                   [&lookup](MQuestBlock* block) {
                                       for (int32_t n = 0; n <= 7; ++n) {
                                           lookup([block, n] { block->GetSpawnPointLocation(n); });
                                           lookup([block, n] { block->GetBossLocation(n); });
                                           lookup([block, n] { block->GetBoxLocation(n); });
                                       }
                                   });
    // Event areas and barricades decoded from their location and size texts; a slot with a location and no
    // size reads no size (NullReferenceException), an answer of these rows.
    auto areaLookup = [&lookup](auto&& fn) {
        lookup([&fn] {
            System::Exception* error = managed::CatchManaged(fn);
            if (error != nullptr &&
                managed::GetObjectClass(error) != managed::ClassOf<System::NullReferenceException>())
                managed::Throw(error);
        });
    };
    managed::ForEach<MQuestBlockEvent*>(
        MQuestBlockEvent::LoadAll(System::String::Empty())->GetEnumerator(),
        [&areaLookup](MQuestBlockEvent* row) { areaLookup([row] { row->GetEvents(); }); });
    managed::ForEach<MQuestBlockBarricade*>(
        MQuestBlockBarricade::LoadAll(System::String::Empty())->GetEnumerator(),
        [&areaLookup](MQuestBlockBarricade* row) {
            const int32_t id = row->get_Id();
            areaLookup([id] { Vantor::Model::QuestBlockBarricade::GetById(id, nullptr); });
        });
    // Each enemy row's copy by its id; an id the row does not hold as an integer finds no row (an answer).
    auto* ids = managed::New<System::Collections::Generic::List<int32_t>>();
    managed::ForEach<MEnemy*>(MEnemy::LoadAll(System::String::Empty())->GetEnumerator(),
                              [ids](MEnemy* enemy) { ids->Add(enemy->get_Id()); });
    System::Exception* copies = managed::CatchManaged([ids] { MEnemy::LoadFromIds(ids); });
    if (copies != nullptr && !IsMasterDatabaseRefusal(copies) &&
        managed::GetObjectClass(copies) != managed::ClassOf<System::Collections::Generic::KeyNotFoundException>())
        managed::Throw(copies);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartWorld();
    {
        std::ofstream out(s_databasePath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();
    const int32_t connections = Sqlite::OpenConnectionCount();
    for (managed::Class* k : s_recordClasses) {
        const masterdatatest::RecordWalkResult walked = masterdatatest::WalkRecords(k);
        if (walked.error != nullptr && !IsAnAnswerOf(walked.className, walked.error)) {
            std::fprintf(stderr, "fuzz_master_db_reader (%s): %s\n", walked.className.c_str(),
                         managed::ToUTF8(walked.error->ToString()).c_str());
            std::abort();
        }
    }
    // Mission sentences read their parameters as integers and look up items: a parameter out of range is
    // an answer too.
    System::Exception* missionError = managed::CatchManaged([] {
        using Vantor::Model::Orvels::MStageMission;
        managed::ForEach<MStageMission*>(
            MStageMission::LoadAll(System::String::Empty())->GetEnumerator(), [](MStageMission* mission) {
                System::Exception* textError = managed::CatchManaged([mission] { mission->GetStageMissionText(); });
                if (textError != nullptr && !IsMasterDatabaseRefusal(textError) &&
                    managed::GetObjectClass(textError) != managed::ClassOf<System::OverflowException>())
                    managed::Throw(textError);
            });
    });
    if (missionError != nullptr && !IsMasterDatabaseRefusal(missionError)) {
        std::fprintf(stderr, "fuzz_master_db_reader (mission texts): %s\n",
                     managed::ToUTF8(missionError->ToString()).c_str());
        std::abort();
    }
    System::Exception* packedError = managed::CatchManaged([] { ParsePackedTexts(); });
    if (packedError != nullptr && !IsMasterDatabaseRefusal(packedError)) {
        std::fprintf(stderr, "fuzz_master_db_reader (packed texts): %s\n",
                     managed::ToUTF8(packedError->ToString()).c_str());
        std::abort();
    }
    // The mission lists convert reward ids and look up items, the serial campaigns parse their periods and the
    // theaters order and initialize their rows: refused texts, missing items and absent dates are answers.
    System::Exception* listError = managed::CatchManaged([] {
        using namespace Vantor::Model::Orvels;
        auto isAnswer = [](System::Exception* e) {
            managed::Class* k = managed::GetObjectClass(e);
            return IsMasterDatabaseRefusal(e) || k == managed::ClassOf<System::OverflowException>() ||
                   k == managed::ClassOf<System::Collections::Generic::KeyNotFoundException>() ||
                   k == managed::ClassOf<System::ArgumentNullException>();
        };
        auto run = [&isAnswer](auto&& body) {
            System::Exception* e = managed::CatchManaged(body);
            if (e != nullptr && !isAnswer(e)) managed::Throw(e);
        };
        run([] {
            managed::ForEach<Vantor::Model::MissionItemModel*>(MissionInfo::GetMissionFreeItems(), [](auto*) {});
        });
        run([] {
            managed::ForEach<Vantor::Model::MissionItemModel*>(
                MissionInfo::GetMissionPeriodItems(System::String::Empty()), [](auto*) {});
        });
        run([] { MSerialCodeCampaign::ActiveList(); });
        run([] {
            managed::ForEach<MCharacterTheater*>(
                MCharacterTheater::LoadAll(System::String::Empty())->GetEnumerator(), [](MCharacterTheater* row) {
                    for (MCharacterTheater* step : *MCharacterTheater::LoadByTheaterId(row->get_TheaterId()))
                        step->get_AppearanceVisualIds();
                    return false;  // the first row's theater is enough
                });
        });
    });
    if (listError != nullptr) {
        std::fprintf(stderr, "fuzz_master_db_reader (lists): %s\n", managed::ToUTF8(listError->ToString()).c_str());
        std::abort();
    }
    if (Sqlite::OpenConnectionCount() != connections) {
        std::fprintf(stderr, "fuzz_master_db_reader: a query left its connection open\n");
        std::abort();
    }
    return 0;
}
