/*
 * Holds the preparation screen's data and talks to the server for it. The scene loads the battle
 * button's image, then creates the command, lets the view bind to the view model, and only then
 * requests the preparation. Answers are written into the view model's bindable members, whose
 * change events drive the view, so the command never calls the view directly. A play request
 * stores its answer for the battle scene and sets a flag, and PlayBattle changes the scene only
 * when that flag is set.
 */
#include "game/menus/team-battle/Prepare/TeamBattlePrepare.h"

#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/api/TeamApi.h"
#include "game/api/TeamBattleApi.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/SimpleRequest.h"
#include "game/common/StoredValues.h"
#include "game/common/User.h"
#include "game/masterdata/records/MImmediatelyContentShop.h"
#include "game/menus/quest-stage-select/prepare/QuestStageSelectPrepareCommand.h"
#include "game/menus/team-battle/Prepare/TeamBattlePrepareView.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "game/model/TeamBattlePlayRecords.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"

namespace Vantor::Menus::TeamBattle::Prepare {
namespace {
using System::String;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::Api::TeamBattleApi;
}  // namespace

// The three bindable members exist from the start, so the view can attach its handlers before any
// answer has come.
TeamBattlePrepareViewModel::TeamBattlePrepareViewModel()
    : Teams(managed::New<TeamBindableList>()),
      BuffItems(managed::New<ItemBindableList>()),
      BattlePrepareResponse(managed::New<Pinwale::BindableObject<Model::TeamBattlePrepareResponse*>>()) {}

TeamBattlePrepareCommand::TeamBattlePrepareCommand(TeamBattlePrepareViewModel* model)
    : viewModel(model), logger(Pinwale::Logger::Get<TeamBattlePrepareCommand>()) {}

void TeamBattlePrepareCommand::GetPrepare(System::Action* finished) {
    TeamBattlePrepareCommand* self = this;
    managed::New<TeamBattleApi>()->RequestPrepareBattle(
        managed::NewDelegate<TeamBattleApi::Callback<Model::TeamBattlePrepareResponse>>(
            [self, finished](Model::TeamBattlePrepareResponse* response) {
                // The value is set before finished runs, so whoever waits on finished finds the
                // answer in the view model.
                self->viewModel->BattlePrepareResponse->set_Value(response);
                if (finished != nullptr) finished->Invoke();
            }),
        managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [finished](Vantor::Common::HTTPResponseWrapper*) {
                // A failure also reports finished, otherwise the scene's set-up task would never
                // complete. The view model's value stays as it was.
                if (finished != nullptr) finished->Invoke();
            }));
}

void TeamBattlePrepareCommand::RequestPlayBattle(int32_t teamIndex, bool additionalBattle, System::Action* success,
                                                 Model::TeamBattleEnemyInfoModel* enemy) {
    // An index outside the team list changes no mark, so the team that was main before, if there
    // is one, is the one sent.
    SetMainTeam(teamIndex);
    Model::TeamModel* main = get_MainTeam();
    Model::TeamBattlePrepareResponse* prepare = viewModel->BattlePrepareResponse->get_Value();
    if (main == nullptr || prepare == nullptr || enemy == nullptr) {
        logger->Warn(MORVA_LITERAL("no team, preparation or rival to play with; nothing is sent"));
        return;
    }
    // The infos are copied in the answer's order. They are the same objects the tactics popup
    // edits, so a tactic changed on this screen travels with this request without a call of its
    // own.
    auto* infos = managed::New<TeamBattleApi::TeamInfoList>();
    for (int32_t i = 0; prepare->TeamInfos != nullptr && i < prepare->TeamInfos->Length(); ++i)
        infos->Add((*prepare->TeamInfos)[i]);
    // Items that are not selected are left out; with none selected the list is empty, not null.
    auto* buffItemIds = managed::New<IdList>();
    for (int32_t i = 0; i < viewModel->BuffItems->get_Count(); ++i) {
        QuestStageSelect::Prepare::QuestItemItemModel* item = viewModel->BuffItems->get_Item(i);
        if (item != nullptr && item->get_IsSelected()) buffItemIds->Add(item->get_ContentId());
    }
    TeamBattlePrepareCommand* self = this;
    auto* answered = managed::NewDelegate<TeamBattleApi::Callback<Model::TeamBattlePlayResponse>>(
        [self, success](Model::TeamBattlePlayResponse* response) {
            // The answer is stored under the battle scene before success runs, because success may
            // lead straight to PlayBattle, which passes no bag of its own. The flag has to be set
            // before success for the same reason: without an animation to wait for, the view calls
            // PlayBattle from inside success.
            SceneManager* manager = SceneManager::get_Instance();
            Model::SceneParameter* bag = manager->GetParameter(Scenes::TeamBattleCore);
            bag->Set<Model::TeamBattlePlayResponse*>("play_info", response);
            manager->StoreParameter(Scenes::TeamBattleCore, bag);
            self->isInitialized = true;
            if (response != nullptr && success != nullptr) success->Invoke();
        });
    // The request refuses an order it cannot write (a team size the master does not give): nothing is sent, said
    // once, and the screen stays as it is.
    Vantor::Common::StoredValues::TryReadRecord("a league battle's order", [&] {
        managed::New<TeamBattleApi>()->RequestPlayBattle(answered, nullptr, main->get_Id(), infos, enemy->PlayerId,
                                                         buffItemIds, additionalBattle);
    });
}

// Called before a play request was answered, this does nothing, so the battle scene is not entered
// without its answer having been stored.
void TeamBattlePrepareCommand::PlayBattle() {
    if (!isInitialized) return;
    SceneManager::get_Instance()->NextScene(Scenes::TeamBattleCore, nullptr, nullptr, false);
}

// Walks the whole shop table and keeps the ids of rows whose content type is one of the offered
// names. Rows without a content type are passed over.
TeamBattlePrepareCommand::IdList* TeamBattlePrepareCommand::TeamBattleBuffItemIds() {
    auto* ids = managed::New<IdList>();
    managed::ForEach<Model::Orvels::MImmediatelyContentShop*>(
        Model::Orvels::MImmediatelyContentShop::LoadAll(nullptr)->GetEnumerator(),
        [ids](Model::Orvels::MImmediatelyContentShop* row) {
            for (const char* name : TeamBattleEnableBuffItemNames)
                if (row->get_ContentType() != nullptr && row->get_ContentType()->EqualsUtf8(name)) {
                    // The names differ from each other, so a row matches one at most and its id is
                    // added once.
                    ids->Add(row->get_Id());
                    break;
                }
            return true;
        });
    return ids;
}

// Builds new item models that carry only the content id, then hands them over in a single Edit.
// The view redraws its tiles on that kind of event and ignores the others, so adding the items one
// by one would not refresh it.
void TeamBattlePrepareCommand::GetBuffItems() {
    auto* items = managed::New<System::Collections::Generic::List<QuestStageSelect::Prepare::QuestItemItemModel*>>();
    IdList* ids = TeamBattleBuffItemIds();
    for (int32_t i = 0; i < ids->get_Count(); ++i) {
        auto* item = managed::New<QuestStageSelect::Prepare::QuestItemItemModel>();
        item->set_ContentId(ids->get_Item(i));
        items->Add(item);
    }
    viewModel->BuffItems->Edit(items);
}

void TeamBattlePrepareCommand::GetTeamListFromServer() {
    TeamBattlePrepareCommand* self = this;
    managed::New<Vantor::Common::Api::TeamApi>()->GetTeamList(
        managed::NewDelegate<Pinwale::Action<Model::TeamListResponse*>>([self](Model::TeamListResponse* response) {
            self->viewModel->Teams->Edit(response->get_Teams());
            self->logger->Debug(String::Concat(MORVA_LITERAL(">> success: "), response->ToString()));
        }),
        managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [self](Vantor::Common::HTTPResponseWrapper* error) {
                // A failure is only logged: Teams keeps its content, no Edit event follows and the
                // tabs stay as they are.
                self->logger->Debug(String::New(">> error: " + std::to_string(error->get_ErrorCode())));
            }));
}

// The list is new, but its entries are the team objects User holds, so a main mark set here is set
// on those too. With no teams held, Teams is edited to an empty list.
void TeamBattlePrepareCommand::GetTeamListFromMemory() {
    auto* teams = managed::New<System::Collections::Generic::List<Model::TeamModel*>>();
    if (auto* held = Vantor::Common::User::get_Teams()) teams->AddRange(held);
    viewModel->Teams->Edit(teams);
}

// Writes the mark on each team, so a valid index leaves exactly one main team: with three teams
// and index 1 the marks become false, true, false. An index out of range leaves them all alone.
void TeamBattlePrepareCommand::SetMainTeam(int32_t index) {
    if (index < 0 || index >= viewModel->Teams->get_Count()) return;
    for (int32_t i = 0; i < viewModel->Teams->get_Count(); ++i) viewModel->Teams->get_Item(i)->set_IsMain(i == index);
}

Model::TeamModel* TeamBattlePrepareCommand::get_MainTeam() {
    for (int32_t i = 0; i < viewModel->Teams->get_Count(); ++i)
        if (viewModel->Teams->get_Item(i)->get_IsMain()) return viewModel->Teams->get_Item(i);
    return nullptr;
}

// The returned 0 need not be a valid index: with an empty list it points at nothing, so callers
// check it against the team count.
int32_t TeamBattlePrepareCommand::get_MainTeamIndex() {
    for (int32_t i = 0; i < viewModel->Teams->get_Count(); ++i)
        if (viewModel->Teams->get_Item(i)->get_IsMain()) return i;
    logger->Warn(MORVA_LITERAL("no team is marked main; the first team is taken"));
    return 0;
}

// The image callback writes into the view model and Initialize passes it on, so it has to exist
// before the scene's task starts.
void TeamBattlePrepareScene::Awake() { viewModel = managed::New<TeamBattlePrepareViewModel>(); }

// Initialize waits for the image because the view reads the texture while it builds the rival rows
// and hands it to each one. Starting earlier could leave rows with an empty button texture.
void TeamBattlePrepareScene::RegisteringTaskPhase() {
    TeamBattlePrepareScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] {
        Vantor::Common::LocalizeImageLoader::LoadAsync(MORVA_LITERAL(GotoBattleImage),
                                                       managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                                                           [self](String*, MorvaEngine::Texture2D* texture) {
                                                               self->viewModel->GotoBattleButtonTexture = texture;
                                                               self->Initialize();
                                                           }));
    }));
}

// The view binds its handlers before the request goes out, so the answer's change event finds them
// attached. With no view the error is logged and the request is still made, so that the scene's
// task can complete.
void TeamBattlePrepareScene::Initialize() {
    command = managed::New<TeamBattlePrepareCommand>(viewModel.Get());
    if (view)
        view->Initialize(viewModel.Get(), command.Get());
    else
        Pinwale::Logger::Get<TeamBattlePrepareScene>()->Error(MORVA_LITERAL("the preparation screen has no view"));
    TeamBattlePrepareScene* self = this;
    command->GetPrepare(managed::NewDelegate<System::Action>([self] { self->CompleteTask(); }));
}

MORVA_BIND(TeamBattlePrepareViewModel) {
    MORVA_FIELD(Teams);
    MORVA_FIELD(BuffItems);
    MORVA_FIELD(BattlePrepareResponse);
    MORVA_FIELD(GotoBattleButtonTexture);
}

MORVA_BIND(TeamBattlePrepareCommand) {
    MORVA_FIELD(viewModel);
    MORVA_FIELD(isInitialized);
    MORVA_METHOD(GetPrepare);
    MORVA_METHOD(RequestPlayBattle);
    MORVA_METHOD(PlayBattle);
    MORVA_METHOD(GetBuffItems);
    MORVA_METHOD(GetTeamListFromServer);
    MORVA_METHOD(GetTeamListFromMemory);
    MORVA_METHOD(SetMainTeam);
    MORVA_GETTER(MainTeam);
    MORVA_GETTER(MainTeamIndex);
}

MORVA_BIND(TeamBattlePrepareScene) {
    MORVA_FIELD(view);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Initialize);
}

}  // namespace Vantor::Menus::TeamBattle::Prepare
