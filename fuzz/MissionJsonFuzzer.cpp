// The two mission readers of a server answer: the first byte picks the signed answer's "clear_missions"
// object (bit 0 clear) or the quest-play answer with "mission_free" and "mission_period" (bit 0 set); the
// rest is the JSON text. Missions of each counted kind, free and period, some at huge goals, stand in the
// lists. The reader's FormatException for a text or a value it cannot read is the only exception allowed;
// after reading, every kind is counted by a small and by a huge amount, and the queue holds only known
// missions.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/logging/Logger.h"
#include "game/api/JsonReader.h"
#include "game/common/MissionManager.h"
#include "game/model/MissionItemModel.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/ScriptingSetup.h"

namespace {
using Vantor::Common::MissionCountType;
using Vantor::Common::MissionManager;
using Vantor::Model::MissionItemModel;

managed::StaticRoot<MissionManager> s_manager{managed::StaticImage::Other};

void AddMission(MissionManager::ItemList* into, int32_t id, MissionCountType kind, int32_t goal) {
    auto* item = managed::New<MissionItemModel>();
    item->MissionId = id;
    item->MissionType = Vantor::Common::MissionCountTypeExt::Text(kind);
    item->Parameter = goal;
    item->Description = System::String::New("mission");
    into->Add(item);
}

void StartWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        auto* object = managed::New<MorvaEngine::GameObject>(System::String::New("Mission"));
        s_manager = object->AddComponent<MissionManager>();
        for (int32_t kind = 0; kind <= int32_t(MissionCountType::None); ++kind) {
            AddMission(MissionManager::get_MissionFreeItems(), kind + 1, MissionCountType(kind), 10);
            AddMission(MissionManager::get_MissionPeriodItems(), kind + 101, MissionCountType(kind), INT32_MAX);
        }
        return true;
    }();
    (void)started;
}

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_mission_json: %s\n", what.c_str());
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Before any input check: libFuzzer's first, empty call starts it outside the runs it counts (fuzz/README.md).
    StartWorld();
    if (size < 1) return 0;
    MissionManager* manager = s_manager.Get();
    const uint8_t selector = data[0];
    System::String* text = System::String::New(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    System::Exception* error = managed::CatchManaged([&] {
        auto* reader = managed::New<Vantor::Common::Api::JsonReader>(text);
        if (selector & 1)
            manager->SetUnachievedMissions(reader);
        else
            manager->SetAchievedMissions(reader);
    });
    if (error && managed::GetObjectClass(error) != managed::ClassOf<System::FormatException>())
        Fault(managed::ToUTF8(error->ToString()));
    error = managed::CatchManaged([&] {
        for (int32_t kind = 0; kind <= int32_t(MissionCountType::None); ++kind) {
            manager->UpdateUnachievedMissions(MissionCountType(kind), 1);
            manager->UpdateUnachievedMissions(MissionCountType(kind), INT32_MAX);
        }
    });
    if (error) Fault("counting threw: " + managed::ToUTF8(error->ToString()));
    MissionManager::ItemList* queued = manager->get_AchievedMissionItems();
    for (int32_t i = 0; i < queued->Count(); ++i)
        if ((*queued)[i] == nullptr) Fault("an unknown mission was queued");
    queued->Clear();
    manager->SetUnachievedMissions(nullptr);
    return 0;
}
