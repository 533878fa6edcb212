/*
 * Plays a theater and sends the quest's finish request side by side, then shows a clear effect and
 * moves on to stage select at a tap. The scene creates one state object and hands it to both
 * command and view. The end of the theater and the arrival of the response each set a flag there;
 * once both are true the view sets a third, which starts the effect. The command keeps the
 * response, which decides whether the first-clear items appear and what stage select is given. The
 * view has to be bound before theater and request start, or it could miss a flag.
 */
#include "game/menus/theater-only-quest/TheaterOnlyQuest.h"

#include <string>

#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/api/QuestBattleApi.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SeEvent.h"
#include "game/common/SimpleRequest.h"
#include "game/common/SoundManager.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/model/QuestBattleResponses.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"

namespace Vantor::Menus::TheaterOnlyQuest {

using ::Vantor::Common::SceneManager;
using ::Vantor::Common::Scenes;
using Flag = TheaterOnlyQuestViewModel::Flag;

TheaterOnlyQuestViewModel::TheaterOnlyQuestViewModel()
    : hasFinishedTheater(managed::New<Flag>(false)),
      hasFinishedApi(managed::New<Flag>(false)),
      hasEndTap(managed::New<Flag>(false)) {}

// ---- command ----

TheaterOnlyQuestCommand::TheaterOnlyQuestCommand(TheaterOnlyQuestViewModel* state)
    : state(state), logger(static_cast<Pinwale::Logger*>(Pinwale::Logger::Get<TheaterOnlyQuestCommand>())) {}

// Returns without a result; the outcome arrives through one of the two callbacks.
void TheaterOnlyQuestCommand::AccessFinishApi(int32_t playLogId) {
    TheaterOnlyQuestCommand* self = this;
    auto* api = managed::New<::Vantor::Common::Api::QuestBattleApi>();
    api->GetQuestBattleFinish(managed::NewDelegate<::Vantor::Common::Api::QuestBattleApi::FinishCallback>(
                                  [self](Model::QuestBattleFinishResponse* r) { self->OnSucceededApi(r); }),
                              managed::NewDelegate<::Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
                                  [self](::Vantor::Common::HTTPResponseWrapper* error) {
                                      // The error object may be null, in which case code 0 is
                                      // logged.
                                      const int32_t code = error ? error->get_ErrorCode() : 0;
                                      self->logger->Debug(System::String::New("error : " + std::to_string(code)));
                                  }),
                              playLogId, true, nullptr, nullptr, 0.0f, MORVA_LITERAL("Main"), true);
}

void TheaterOnlyQuestCommand::OnSucceededApi(Model::QuestBattleFinishResponse* finished) {
    // Kept before the flag is set: if the theater has already ended, the flag leads on to the
    // clear effect, which asks IsFirstClear and so needs the response.
    response = finished;
    state->get_HasFinishedApi()->set_Value(true);
    SceneManager* scenes = SceneManager::get_Instance();
    Model::SceneParameter* parameter = scenes->GetParameter(Scenes::QuestStageSelect);
    // Stage select is told of a new stage only when a first clear moved the quest on. With
    // previous id 12 and next id 13 both entries are written, each with the next stage number;
    // with equal ids, or on a repeat clear, neither is.
    if (IsFirstClear() && finished->get_PrevQuestId() != finished->get_NextQuestId()) {
        parameter->Set<System::String*>("new_quest_pos", finished->get_NextStageNumber());
        parameter->Set<System::String*>("next_stage", finished->get_NextStageNumber());
    }
    scenes->StoreParameter(Scenes::QuestStageSelect, parameter);
}

// False as long as no response has arrived.
bool TheaterOnlyQuestCommand::IsFirstClear() { return response && response->get_IsFirstClear(); }

void TheaterOnlyQuestCommand::GoToStageSelect() {
    SceneManager::get_Instance()->NextScene(Scenes::QuestStageSelect, nullptr, nullptr, true);
}

// ---- view ----

void TheaterOnlyQuestView::ShowItem(int32_t index, bool show) {
    // A missing array, an index past its end and an empty slot are passed over silently, so a
    // layout may have fewer items. The index must not be negative, as only the upper end is
    // tested.
    if (uiItems && index < uiItems->Length() && (*uiItems)[index]) (*uiItems)[index]->SetActive(show);
}

void TheaterOnlyQuestView::Initialize(TheaterOnlyQuestCommand* commandIn, TheaterOnlyQuestViewModel* model) {
    if (clearEffectRootObj) clearEffectRootObj->SetActive(false);
    if (uiItems)
        for (int32_t i = 0; i < uiItems->Length(); ++i) ShowItem(i, false);
    viewModel = model;
    command = commandIn;
    isSkip = false;
    endFlg = false;
    // Out of reach until the clear effect starts.
    endTapCollider->get_transform()->set_localPosition(MorvaEngine::Vector3{0, 9000, 0});
    TheaterOnlyQuestView* self = this;
    // One handler serves both flags because either the theater or the request may finish last.
    auto* changed =
        managed::NewDelegate<Flag::Handler>([self](System::Object*, Flag::Args*) { self->OnChangedState(); });
    model->get_HasFinishedTheater()->Bind(changed);
    model->get_HasFinishedApi()->Bind(changed);
    model->get_HasEndTap()->Bind(managed::NewDelegate<Flag::Handler>([self](System::Object*, Flag::Args* e) {
        // Reacts only to a change to true.
        if (e->get_NewValue()) self->StartCoroutine(self->PlayClearEffect());
    }));
}

void TheaterOnlyQuestView::OnChangedState() {
    // Runs at each change of the two flags. The first to turn true finds the other still false and
    // nothing happens; the second one opens the way to the effect.
    if (viewModel->get_HasFinishedTheater()->get_Value() && viewModel->get_HasFinishedApi()->get_Value())
        viewModel->get_HasEndTap()->set_Value(true);
}

managed::Enumerator TheaterOnlyQuestView::WaitTime(float seconds) {
    // isSkip is read once, as the wait begins. A tap during the 0.6 second wait therefore does not
    // shorten it, but turns the following 0.2 second wait into zero.
    co_yield managed::New<MorvaEngine::WaitForSeconds>(isSkip ? 0.0f : seconds);
}

managed::Enumerator TheaterOnlyQuestView::PlayClearEffect() {
    // Brings the collider back from its parked position, so taps count from here on.
    endTapCollider->get_transform()->set_localPosition(MorvaEngine::Vector3{0, 0, 0});
    if (clearEffectRootObj) clearEffectRootObj->SetActive(true);
    ShowItem(0, true);
    ::Vantor::Common::SoundManager* sound = ::Vantor::Common::SoundManager::get_Instance();
    sound->PlayResultBGM();
    sound->PlaySe(::Vantor::Common::SeEvent::CutinStageClear, nullptr);
    // On a repeat clear this block with its waits is left out, and the effect ends in the same
    // step in which it began.
    if (command->IsFirstClear()) {
        co_yield StartCoroutine(WaitTime(0.6f));
        ShowItem(1, true);
        sound->PlaySe(::Vantor::Common::SeEvent::ResultStamp, nullptr);
        co_yield StartCoroutine(WaitTime(0.2f));
        ShowItem(2, true);
    }
    // Set even if nobody tapped, so that the next tap goes straight to the endFlg branch of
    // EndColliderTap instead of being spent on skipping.
    isSkip = true;
    endFlg = true;
}

// A first tap while the effect runs only asks to skip. Further taps do nothing until endFlg is
// set, and after that a single tap leaves the scene.
void TheaterOnlyQuestView::EndColliderTap() {
    if (!isSkip) {
        isSkip = true;
    } else if (endFlg) {
        command->GoToStageSelect();
    }
}

// ---- scene ----

void TheaterOnlyQuestScene::RegisteringTaskPhase() {
    TheaterOnlyQuestScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] {
        // The state comes first because the command takes it in its constructor. StartScene is
        // registered before CompleteTask, so it is already in place when the task is reported
        // complete.
        self->viewModel = managed::New<TheaterOnlyQuestViewModel>();
        self->command = managed::New<TheaterOnlyQuestCommand>(self->viewModel.Get());
        self->RegisterCompletedAction(managed::NewDelegate<System::Action>([self] { self->StartScene(); }));
        self->CompleteTask();
    }));
}

void TheaterOnlyQuestScene::StartScene() {
    view->Initialize(command.Get(), viewModel.Get());
    Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(Scenes::TheaterOnlyQuest);
    const int32_t theaterId = parameter->Get<int32_t>("theaterId", 0);
    const int32_t playLogId = parameter->Get<int32_t>("playLogId", 0);
    TheaterOnlyQuestScene* self = this;
    // Set before Play, so that the end of the theater cannot come before there is a handler for
    // it.
    theater->OnFinished = managed::NewDelegate<System::Action>([self] { self->OnFinishedTheater(); });
    theater->Play(theaterId, true, true, nullptr);
    command->AccessFinishApi(playLogId);
}

// The theater's half of the condition; the other half is set in OnSucceededApi.
void TheaterOnlyQuestScene::OnFinishedTheater() { viewModel->get_HasFinishedTheater()->set_Value(true); }

}  // namespace Vantor::Menus::TheaterOnlyQuest

using namespace Vantor::Menus::TheaterOnlyQuest;

MORVA_BIND(TheaterOnlyQuestViewModel) {
    MORVA_GETTER(HasFinishedTheater);
    MORVA_GETTER(HasFinishedApi);
    MORVA_GETTER(HasEndTap);
}
MORVA_BIND(TheaterOnlyQuestCommand) {
    MORVA_FIELD(state);
    MORVA_FIELD(response);
    MORVA_METHOD(AccessFinishApi);
    MORVA_METHOD(OnSucceededApi);
    MORVA_METHOD(IsFirstClear);
    MORVA_METHOD(GoToStageSelect);
}
MORVA_BIND(TheaterOnlyQuestView) {
    MORVA_FIELD(clearEffectRootObj);
    MORVA_FIELD(uiItems);
    MORVA_FIELD(endTapCollider);
    // The view's progress flags, registered as private; Initialize resets both.
    MORVA_FIELD(isSkip, managed::FieldAttr::Private);
    MORVA_FIELD(endFlg, managed::FieldAttr::Private);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(EndColliderTap);
    MORVA_METHOD(PlayClearEffect);
    MORVA_METHOD(WaitTime);
    MORVA_METHOD(OnChangedState);
}
MORVA_BIND(TheaterOnlyQuestScene) {
    MORVA_FIELD(theater);
    MORVA_FIELD(view);
    MORVA_METHOD(StartScene);
    MORVA_METHOD(OnFinishedTheater);
}
