#pragma once
// The theater-only quest: a stage that is a story scene. The scene plays the stage's theater and, side by
// side, reports the quest cleared; once both are over it shows a short clear effect, and a tap returns to
// the stage select with the next stage marked.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"

namespace MorvaEngine {
class BoxCollider;
class GameObject;
}  // namespace MorvaEngine
namespace Pinwale {
template <class T>
class BindableObject;
class Logger;
}  // namespace Pinwale
namespace Vantor::Model {
class QuestBattleFinishResponse;
}
namespace Vantor::Menus::CharacterTheater {
class CharacterTheaterController;
}

namespace Vantor::Menus::TheaterOnlyQuest {

class TheaterOnlyQuestViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.TheaterOnlyQuest", TheaterOnlyQuestViewModel, System::Object)
  public:
    using Flag = Pinwale::BindableObject<bool>;
    TheaterOnlyQuestViewModel();
    Flag* get_HasFinishedTheater() const { return hasFinishedTheater; }
    Flag* get_HasFinishedApi() const { return hasFinishedApi; }
    Flag* get_HasEndTap() const { return hasEndTap; }

  private:
    Flag* hasFinishedTheater = nullptr;
    Flag* hasFinishedApi = nullptr;
    Flag* hasEndTap = nullptr;
};

class TheaterOnlyQuestCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.TheaterOnlyQuest", TheaterOnlyQuestCommand, System::Object)
  public:
    explicit TheaterOnlyQuestCommand(TheaterOnlyQuestViewModel* state);
    // The quest finish of the theater-only form; success goes to OnSucceededApi, a failure is logged.
    void AccessFinishApi(int32_t playLogId);
    void OnSucceededApi(Model::QuestBattleFinishResponse* response);
    bool IsFirstClear();
    void GoToStageSelect();

    managed::Ptr<TheaterOnlyQuestViewModel> state;
    managed::Ptr<Model::QuestBattleFinishResponse> response;
    managed::Ptr<Pinwale::Logger> logger;
};

class TheaterOnlyQuestView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.TheaterOnlyQuest", TheaterOnlyQuestView, MorvaEngine::MonoBehaviour)
  public:
    void Initialize(TheaterOnlyQuestCommand* command, TheaterOnlyQuestViewModel* viewModel);
    // The full-screen tap area's handler: the first tap cuts the effect's waits, a tap after the effect leaves.
    void EndColliderTap();
    managed::Enumerator PlayClearEffect();
    // A wait of `seconds`, or of none once the effect is being skipped.
    managed::Enumerator WaitTime(float seconds);
    void OnChangedState();

    managed::Ref<MorvaEngine::GameObject> clearEffectRootObj;
    managed::Array<MorvaEngine::GameObject*>* uiItems = nullptr;
    managed::Ref<MorvaEngine::BoxCollider> endTapCollider;
    managed::Ptr<TheaterOnlyQuestViewModel> viewModel;
    managed::Ptr<TheaterOnlyQuestCommand> command;
    bool isSkip = false;
    bool endFlg = false;

  private:
    void ShowItem(int32_t index, bool show);
};

class TheaterOnlyQuestScene : public ::Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.TheaterOnlyQuest", TheaterOnlyQuestScene, ::Vantor::Common::BaseScene)
  public:
    void RegisteringTaskPhase() override;
    void StartScene();
    void OnFinishedTheater();

    managed::Ref<CharacterTheater::CharacterTheaterController> theater;
    managed::Ref<TheaterOnlyQuestView> view;
    managed::Ptr<TheaterOnlyQuestViewModel> viewModel;
    managed::Ptr<TheaterOnlyQuestCommand> command;
};

}  // namespace Vantor::Menus::TheaterOnlyQuest
