/*
 * Loads ranking pages into a bindable view model and holds back the scene's loading task until the
 * first page request has ended. The scene loads a placeholder texture, then builds the command,
 * initializes the view and asks for the weekly page. Responses pass through TakePage, which
 * replaces the list instead of extending it. Weekly requests also share a stack whose depth tells
 * FinishLoad when to run the one-time initFinished callback; total requests leave that stack
 * alone.
 */
#include "game/menus/team-battle/Ranking/TeamBattleRanking.h"

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/api/TeamBattleApi.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/menus/team-battle/Ranking/TeamBattleRankingView.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor::Menus::TeamBattle::Ranking {

using Model::TeamBattleIndexResponse;
using Model::TeamBattleRankingPlayerInfoModel;
using Model::TeamBattleRankingResponse;

// The three bindable holders exist from construction, so the view and command can use them before
// a response arrives. The placeholder texture is filled in later by the scene.
TeamBattleRankingViewModel::TeamBattleRankingViewModel()
    : IndexResponse(managed::New<Pinwale::BindableObject<TeamBattleIndexResponse*>>()),
      RankingResponse(managed::New<Pinwale::BindableObject<TeamBattleRankingResponse*>>()),
      CurrentRankingList(managed::New<Pinwale::BindableList<TeamBattleRankingPlayerInfoModel*>>()) {}

TeamBattleRankingCommand::TeamBattleRankingCommand(TeamBattleRankingViewModel* model)
    : viewModel(model), loadAsyncStack(managed::New<System::Collections::Generic::Stack<System::String*>>()) {}

void TeamBattleRankingCommand::RefreshPlayerInfo(TeamBattleIndexResponse* index) {
    viewModel->IndexResponse->set_Value(index);
}

// A null page is accepted: rows becomes null and the list ends up empty. The flag is a plain bool
// without a binding, so it is written before the list edit, and code reacting to that edit reads
// the value belonging to this page.
void TeamBattleRankingCommand::TakePage(TeamBattleRankingResponse* page, bool isShowSelf) {
    viewModel->RankingResponse->set_Value(page);
    viewModel->ScrollToMe = isShowSelf;
    auto* rows = page ? page->RankingList : nullptr;
    viewModel->CurrentRankingList->Edit(
        managed::NewDelegate<Pinwale::BindableList<TeamBattleRankingPlayerInfoModel*>::ListAction>(
            [rows](System::Collections::Generic::List<TeamBattleRankingPlayerInfoModel*>* list) {
                // Clearing and refilling happen inside one edit action. With 20 old rows and a
                // page of 3, the list ends with 3 rows, in the order of the response.
                list->Clear();
                if (rows)
                    for (int32_t i = 0; i < rows->Length(); ++i) list->Add((*rows)[i]);
            }));
}

void TeamBattleRankingCommand::RequestWeeklyRankingPage(Finished* finished) {
    // The short form asks for the page around the player and passes 0 as the league id.
    RequestWeeklyRankingPage(true, 0, finished);
}

void TeamBattleRankingCommand::RequestWeeklyRankingPage(bool isShowSelf, int32_t leagueId, Finished* finished) {
    TeamBattleRankingCommand* self = this;
    managed::New<::Vantor::Common::Api::TeamBattleApi>()->RequestWeeklyRankingPage(
        managed::NewDelegate<::Vantor::Common::Api::TeamBattleApi::Callback<TeamBattleRankingResponse>>(
            [self, isShowSelf, finished](TeamBattleRankingResponse* page) {
                // The page is stored before FinishLoad, so the rows are already in the view model
                // when initFinished runs. The caller's own callback comes last.
                self->TakePage(page, isShowSelf);
                self->FinishLoad();
                if (finished) finished->Invoke(true);
            }),
        managed::NewDelegate<::Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [self, finished](::Vantor::Common::HTTPResponseWrapper*) {
                // A failed request must give up its stack entry too, otherwise the set-up would
                // wait forever. The view model keeps its earlier contents, and finished receives
                // false.
                self->FinishLoad();
                if (finished) finished->Invoke(false);
            }),
        leagueId, isShowSelf);
    // The text is not read anywhere here; what counts is the one entry per weekly request, which
    // FinishLoad pops from either callback.
    loadAsyncStack->Push(MORVA_LITERAL("async"));
}

void TeamBattleRankingCommand::RequestTotalRankingPage(Finished* finished) { RequestTotalRankingPage(true, finished); }

void TeamBattleRankingCommand::RequestTotalRankingPage(bool isShowSelf, Finished* finished) {
    TeamBattleRankingCommand* self = this;
    managed::New<::Vantor::Common::Api::TeamBattleApi>()->RequestTotalRankingPage(
        managed::NewDelegate<::Vantor::Common::Api::TeamBattleApi::Callback<TeamBattleRankingResponse>>(
            [self, isShowSelf, finished](TeamBattleRankingResponse* page) {
                // FinishLoad is left out on purpose of balance: this request pushed nothing, so a
                // pop here could remove the entry of a weekly request still running.
                self->TakePage(page, isShowSelf);
                if (finished) finished->Invoke(true);
            }),
        managed::NewDelegate<::Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [finished](::Vantor::Common::HTTPResponseWrapper*) {
                if (finished) finished->Invoke(false);
            }),
        isShowSelf);
}

void TeamBattleRankingCommand::FinishLoad() {
    // The check keeps Pop away from an empty stack, where it would fail. With two weekly requests
    // pending, the first answer takes the depth from 2 to 1 and nothing more happens; the second
    // takes it to 0 and starts the callback.
    if (loadAsyncStack->get_Count() > 0) loadAsyncStack->Pop();
    if (loadAsyncStack->get_Count() == 0 && initFinished) {
        System::Action* once = initFinished.Get();
        // The field is cleared before the call, so a FinishLoad reached from inside the callback,
        // or after a later page change, finds nothing to invoke again.
        initFinished = nullptr;
        once->Invoke();
    }
}

// ---- scene ----

TeamBattleRankingScene::TeamBattleRankingScene() : viewModel(managed::New<TeamBattleRankingViewModel>()) {}

void TeamBattleRankingScene::RegisteringTaskPhase() {
    TeamBattleRankingScene* self = this;
    // The registered task does not end when its function returns. It stays open through the
    // texture load and the weekly request, until CompleteTask is called from initFinished.
    RegisterTask(managed::NewDelegate<System::Action>([self] {
        ::Vantor::Common::RawImageLoader::LoadAsync(MORVA_LITERAL("Characters/0117/stand"),
                                                    managed::NewDelegate<::Vantor::Common::RawImageLoader::Callback>(
                                                        [self](System::String*, MorvaEngine::Texture2D* texture) {
                                                            // Stored before Initialize, so the view finds the
                                                            // texture in the view model when it is set up.
                                                            self->viewModel->EmptyPlaceHolderTexture = texture;
                                                            self->Initialize();
                                                        }));
    }));
}

void TeamBattleRankingScene::Initialize() {
    command = managed::New<TeamBattleRankingCommand>(viewModel.Get());
    view->Initialize(viewModel.Get(), command.Get());
    Model::SceneParameter* parameter =
        ::Vantor::Common::SceneManager::get_Instance()->GetParameter(::Vantor::Common::Scenes::TeamBattleRanking);
    // When the scene was opened without an "index" parameter, the shared empty response takes its
    // place.
    command->RefreshPlayerInfo(parameter->Get<TeamBattleIndexResponse*>("index", TeamBattleIndexResponse::get_Empty()));
    TeamBattleRankingScene* self = this;
    // Has to be set before the request below, because FinishLoad skips a missing callback and the
    // scene task would then stay open. A failed request completes the task as well.
    command->initFinished = managed::NewDelegate<System::Action>([self] { self->CompleteTask(); });
    command->RequestWeeklyRankingPage(true, 0, nullptr);
}

}  // namespace Vantor::Menus::TeamBattle::Ranking

using namespace Vantor::Menus::TeamBattle::Ranking;

// These blocks stand outside the namespace and find the class names through the using directive
// above. The names listed must match the members, so renaming a field means changing its entry
// too.
MORVA_BIND(TeamBattleRankingViewModel) {
    MORVA_FIELD(IndexResponse);
    MORVA_FIELD(RankingResponse);
    MORVA_FIELD(CurrentRankingList);
    MORVA_FIELD(EmptyPlaceHolderTexture);
    MORVA_FIELD(ScrollToMe);
}
MORVA_BIND(TeamBattleRankingCommand) {
    MORVA_FIELD(viewModel);
    MORVA_FIELD(loadAsyncStack);
    MORVA_FIELD(initFinished);
    MORVA_METHOD(RefreshPlayerInfo);
    // An overloaded name does not identify one method, so each entry spells out its signature; a
    // changed parameter list has to be repeated here.
    MORVA_OVERLOAD(RequestWeeklyRankingPage, (void(TeamBattleRankingCommand::Finished*)));
    MORVA_OVERLOAD(RequestWeeklyRankingPage, (void(bool, int32_t, TeamBattleRankingCommand::Finished*)));
    MORVA_OVERLOAD(RequestTotalRankingPage, (void(TeamBattleRankingCommand::Finished*)));
    MORVA_OVERLOAD(RequestTotalRankingPage, (void(bool, TeamBattleRankingCommand::Finished*)));
    MORVA_METHOD(FinishLoad);
}
MORVA_BIND(TeamBattleRankingScene) {
    // The constructor and Initialize create the view model and command, but nothing above assigns
    // view, so it must be supplied from outside before Initialize runs.
    MORVA_FIELD(view);
    MORVA_METHOD(Initialize);
}
