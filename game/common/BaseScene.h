#pragma once
// The two kinds of screen script. BaseScene: a full screen (one engine level); it starts its set-up and
// music on the engine's start, and lifts the transition curtain when the set-up is over (after showing
// the error popup when it failed). BasePopupScene: a popup screen opened by the scene manager above the
// level; it tells the manager when it may frame in, and closes itself by scaling out and going back.

#include "game/common/BaseSceneInitializer.h"
#include "platform/managed/Ref.h"

namespace MorvaEngine {
class GameObject;
}
namespace Pinwale {
template <class... A>
class Action;
}
namespace Vantor::Model {
class SceneParameter;
}

namespace Vantor::Common {

class BaseScene : public BaseSceneInitializer {
    MORVA_CLASS("Vantor.Common", BaseScene, BaseSceneInitializer)
  public:
    // Runs once the curtain is lifted after a successful set-up.
    void RegisterCompletedAction(System::Action* action) { completedAction = action; }

  protected:
    // The screen's music: by default every bank but the default one unloaded and the default music played.
    virtual void PlayBGM();
    // What the screen loads with its level before the level's warm-up (by default nothing): the prefabs of the
    // popups it opens, whose widgets and meshes would otherwise build driver code in their opening frame.
    virtual void LoadBeforeWarmUp() {}
    void OnCompletedTasks(bool success) override;

  private:
    void Start();
    void OnApplicationPause(bool pause);

    managed::Ptr<System::Action> completedAction;
};

class BasePopupScene : public BaseSceneInitializer {
    MORVA_CLASS("Vantor.Common", BasePopupScene, BaseSceneInitializer)
  public:
    using ParameterAction = Pinwale::Action<Vantor::Model::SceneParameter*>;

    // The halves the side transition moves in from the sides; null for popups without sides.
    managed::Ref<MorvaEngine::GameObject> ContainerL;
    managed::Ref<MorvaEngine::GameObject> ContainerR;

    // From the scene manager as it places the popup: the action run when the set-up is over.
    void StartInitialize(System::Action* onInitComplete);
    // Scales the popup out and goes back.
    void Close();
    // Run when the popup's own content transition reports completion.
    void RegisterCompletedAction(System::Action* action) { completedAction = action; }
    // The opener's callback; the scene manager runs it with the popup's bag whenever the popup frames out.
    ParameterAction* get_ActionComplete() const { return actionComplete.Get(); }
    void set_ActionComplete(ParameterAction* value) { actionComplete = value; }

  protected:
    // The engine's start message for popup screens.
    virtual void Start();
    void OnCompletedTasks(bool success) override;
    // What Close scales out; null: the parent of the popup's object.
    MorvaEngine::GameObject* get_PopupTransitionTarget() const { return popupTransitionTarget.Get(); }
    void set_PopupTransitionTarget(MorvaEngine::GameObject* value) { popupTransitionTarget = value; }

  private:
    void Close(System::String* callbackMethod, MorvaEngine::GameObject* callbackTarget);
    void OnCompletedClose();
    void OnCompletedTransition();

    managed::Ptr<System::Action> actionInitComplete;
    managed::Ptr<System::Action> completedAction;
    managed::Ptr<ParameterAction> actionComplete;
    managed::Ref<MorvaEngine::GameObject> popupTransitionTarget;
};

}  // namespace Vantor::Common
