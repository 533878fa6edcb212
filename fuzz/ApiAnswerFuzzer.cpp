// Server answers as the records read them: the first byte picks a record's builder from the table
// below, the rest is the answer's text, read through the answer reader and built into the record,
// whose derived values are then read. An unreadable answer (FormatException) is what the request
// layer reports as malformed; any other exception is a fault. Each record of the server API adds its
// builder to the table.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "framework/accounts/AccountValues.h"
#include "framework/core/logging/Logger.h"
#include "game/api/JsonReader.h"
#include "game/common/World.h"
#include "game/model/CharacterSkillModel.h"
#include "game/model/DataLinkModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/PlayerProfileResponse.h"
#include "game/model/PlayerSettingModels.h"
#include "game/model/TimeBuffItemModel.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {
using Vantor::Common::Api::JsonReader;

void StartWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.assetClasses = true;  // text assets: the records' texts look in the local dictionaries
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        // The link record opens its Game Center id with the session key; the linking answer picks its
        // players by the selected world.
        auto* key = managed::Array<uint8_t>::New(32);
        for (int32_t i = 0; i < 32; ++i) key->Get()[i] = uint8_t(i * 7 + 1);
        Pinwale::Accounts::SessionKey::Store(managed::New<Pinwale::Accounts::SessionKey>(key));
        Vantor::Common::World::SelectWorld(Vantor::Common::WorldType::Japan);
        return true;
    }();
    (void)started;
}

struct Builder {
    const char* record;
    void (*build)(JsonReader* answer);
};

using namespace Vantor::Model;

// The AP figures need the engine clock, which this world does not run; the record's own numbers go
// through the quotient instead, zero and negative intervals included.
void ReadPlayer(PlayerModel* player) {
    PlayerModel::GetRestCnt(static_cast<float>(player->get_ApRestSecond()), player->get_Ap());
    player->GetLoginPastSeconds();  // an unparsable last login is a FormatException
}

const Builder kBuilders[] = {
    {"CharacterSkillModel",
     [](JsonReader* answer) {
         Vantor::Model::CharacterSkillModel* skill = Vantor::Model::CharacterSkillModel::CreateFromJson(answer);
         if (!skill) return;
         skill->get_LinkSkillName();
         skill->get_LinkSkillDescription();
     }},
    {"PlayerModel", [](JsonReader* answer) { ReadPlayer(PlayerModel::CreateFromJson(answer)); }},
    {"PlayerModel (my page)", [](JsonReader* answer) { ReadPlayer(PlayerModel::CreateFromMyPageInfoJson(answer)); }},
    {"PlayerResponse", [](JsonReader* answer) { ReadPlayer(PlayerResponse::CreateFromJson(answer)->get_Player()); }},
    {"PlayerProfileResponse", [](JsonReader* answer) { PlayerProfileResponse::CreateFromJson(answer); }},
    {"PlayerSettingResponse", [](JsonReader* answer) { PlayerSettingResponse::CreateFromJson(answer); }},
    {"PlayerWarningMessageModel", [](JsonReader* answer) { PlayerWarningMessageModel::CreateFromJson(answer); }},
    {"UsedTimeBuffItemModel", [](JsonReader* answer) { managed::New<UsedTimeBuffItemModel>(answer); }},
    {"DataLinkModel",
     [](JsonReader* answer) {
         DataLinkModel* link = DataLinkModel::CreateFromJson(answer);
         link->get_AppleGameCenterId();
     }},
    {"DataLinkingResponse",
     [](JsonReader* answer) {
         DataLinkingResponse* linking = DataLinkingResponse::CreateFromJson(answer);
         if (linking->get_DestinationPlayer()) ReadPlayer(linking->get_DestinationPlayer());
         if (linking->get_AnotherWorldPlayer()) ReadPlayer(linking->get_AnotherWorldPlayer());
     }},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    StartWorld();
    const Builder& builder = kBuilders[data[0] % std::size(kBuilders)];
    System::String* text = System::String::New(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    System::Exception* error = managed::CatchManaged([&] { builder.build(managed::New<JsonReader>(text)); });
    if (error && managed::GetObjectClass(error) != managed::ClassOf<System::FormatException>()) {
        std::fprintf(stderr, "fuzz_api_answer (%s): %s\n", builder.record, managed::ToUTF8(error->ToString()).c_str());
        std::abort();
    }
    return 0;
}
