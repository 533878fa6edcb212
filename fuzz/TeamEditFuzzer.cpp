// Team edit's rules over teams and characters from the server: the input is a team-list answer's text, a NUL,
// a character-list answer's text, a NUL, then pairs of bytes that pick joins (list character onto a main-team
// slot or the end), swaps, removals, main-team changes and saves, each run only when its check allows it. After
// every step each member's team and slot numbers match its place, an allowed join never repeats a person in
// the main team, a non-empty team 0 never empties, and the saved form reads back with every team and
// its three slots. Refused answers must fail as managed exceptions.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/core/logging/Logger.h"
#include "game/api/JsonReader.h"
#include "game/menus/team-edit/TeamEditCommand.h"
#include "game/model/CharacterModel.h"
#include "game/model/TeamModel.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {
using Vantor::Common::Api::JsonReader;
using Vantor::Menus::TeamEdit::TeamEditCommand;
using Vantor::Menus::TeamEdit::TeamEditViewModel;
using Vantor::Model::CharacterModel;
using Vantor::Model::TeamModel;

void StartWorld() {
    static bool started = false;
    if (started) return;
    started = true;
    testsupport::ScriptingSetup setup;
    setup.assetClasses = true;
    setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
    testsupport::StartScriptingWorld(setup);
    Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_team_edit: %s\n", what);
    std::abort();
}

JsonReader* Reader(const std::string& text) { return managed::New<JsonReader>(System::String::New(text)); }

int32_t Members(TeamModel* team) { return team->get_Characters()->Count(); }

std::string Identity(CharacterModel* c) {
    return c->get_CharaIdentityId() == nullptr ? std::string("\x01null") : managed::ToUTF8(c->get_CharaIdentityId());
}

// Repeated people among a team's members (the join checks identities; an id names one person in real data).
bool HasRepeats(TeamModel* team) {
    std::set<std::string> people;
    for (int32_t m = 0; m < Members(team); ++m)
        if (!people.insert(Identity((*team->get_Characters())[m])).second) return true;
    return false;
}

void CheckNumbers(TeamEditViewModel* model) {
    for (int32_t t = 0; t < model->Teams->get_Count(); ++t) {
        TeamModel* team = model->Teams->get_Item(t);
        for (int32_t m = 0; m < Members(team); ++m) {
            CharacterModel* c = (*team->get_Characters())[m];
            if (c->get_TeamIndex() != t || c->get_CharacterIndex() != m) Fail("a member's numbers left its place");
        }
    }
}

void CheckSavedForm(TeamEditCommand* command, TeamEditViewModel* model) {
    JsonReader* saved = Reader(managed::ToUTF8(command->MakeTeamListRequest()->ToJsonString()));
    auto* teams = saved->GetJsonReaderList(System::String::New("teams"));
    if (teams->Count() != model->Teams->get_Count()) Fail("the saved form lost a team");
    int32_t mains = 0;
    for (int32_t t = 0; t < teams->Count(); ++t) {
        JsonReader* team = (*teams)[t];
        for (const char* key : {"character_id_1", "character_id_2", "character_id_3"})
            if (team->GetString(System::String::New(key), nullptr) == nullptr) Fail("a saved slot is missing");
        if (team->GetString(System::String::New("is_main"), System::String::New(""))->EqualsUtf8("1")) ++mains;
    }
    if (mains > 1) Fail("the saved form has two main teams");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartWorld();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t first = input.find('\0');
    if (first == std::string::npos) return 0;
    const size_t second = input.find('\0', first + 1);
    const std::string teamText = input.substr(0, first);
    const std::string characterText =
        input.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    const std::string steps = second == std::string::npos ? std::string() : input.substr(second + 1);

    auto* model = managed::New<TeamEditViewModel>();
    auto* command = managed::New<TeamEditCommand>(model);
    System::Exception* refused = managed::CatchManaged([&] {
        // Team effects need master data; the rules do not.
        model->Teams->Edit(Vantor::Model::ReadTeams(Reader(teamText), "teams", false));
        model->Characters->Edit(
            Vantor::Model::CharacterListResponse::CreateFromJson(Reader(characterText))->get_Characters());
    });
    if (refused != nullptr || model->Teams->get_Count() == 0) return 0;

    const bool teamZeroFilled = Members(model->Teams->get_Item(0)) > 0;
    for (size_t i = 0; i + 1 < steps.size() && i < 256; i += 2) {
        const uint8_t op = uint8_t(steps[i]) % 5;
        const uint8_t arg = uint8_t(steps[i + 1]);
        TeamModel* main = command->GetMainTeam();
        const bool mainClean = !HasRepeats(main);
        CharacterModel* slot = Members(main) > 0 ? (*main->get_Characters())[arg % Members(main)] : nullptr;
        System::Exception* error = managed::CatchManaged([&] {
            switch (op) {
                case 0: {
                    if (model->Characters->get_Count() == 0) break;
                    CharacterModel* character = model->Characters->get_Item(arg % model->Characters->get_Count());
                    CharacterModel* target = (arg & 0x80) ? slot : nullptr;
                    if (command->CheckChangeJoinCharacter(character, target)) {
                        command->JoinCharacter(character, target);
                        if (Members(command->GetMainTeam()) > 3 && target == nullptr)
                            Fail("a join passed the saved form's three slots");
                        if (mainClean && HasRepeats(command->GetMainTeam())) Fail("an allowed join repeated a member");
                    }
                    break;
                }
                case 1: {
                    if (Members(main) == 0) break;
                    CharacterModel* other = (*main->get_Characters())[(arg >> 4) % Members(main)];
                    if (command->CheckChangeOrderCharacter(slot, other)) command->ChangeOrderCharacter(slot, other);
                    break;
                }
                case 2:
                    if (slot != nullptr && command->CheckRemoveTeamCharacter(slot)) command->RemoveTeamCharacter(slot);
                    break;
                case 3:
                    command->SetMainTeam(arg % (model->Teams->get_Count() + 1));
                    break;
                default:
                    CheckSavedForm(command, model);
                    break;
            }
        });
        if (error != nullptr) {
            std::fprintf(stderr, "fuzz_team_edit: %s\n", managed::ToUTF8(error->ToString()).c_str());
            std::abort();
        }
        CheckNumbers(model);
        if (teamZeroFilled && Members(model->Teams->get_Item(0)) == 0) Fail("team 0 lost its last member");
    }
    CheckSavedForm(command, model);
    return 0;
}
