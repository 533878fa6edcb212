#pragma once
// Vantor.Common.SceneManager: the client's one navigator. It knows the current screen, keeps a back
// stack of full screens and one parameter bag per destination, and moves between full screens (one
// engine level each, behind the transition curtain) and popup screens (prefabs stacked above the level
// in a shared container; each covers the one below and closing it frames that one back in). Popup
// screens never enter the back stack. Before every forward or backward move the registered transition
// callbacks run, and only then the move itself.
//
// A move is in three phases: the bookkeeping (current screen and stacks, at once), the callbacks
// (possibly over several frames), and the move (curtain and level load, or popup frames).

#include <cstdint>
#include <vector>

#include "game/common/SceneTransition.h"
#include "game/common/Scenes.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"

namespace MorvaEngine {
class GameObject;
}
namespace Pinwale {
template <class... A>
class Action;
}
namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
template <class T>
class List;
}  // namespace System::Collections::Generic
namespace Vantor::Model {
class SceneParameter;
}
class UIPanel;

namespace Vantor::Common {
namespace UI {
class PopupSceneTransition;
}

class SceneManager : public System::Object {
    MORVA_CLASS("Vantor.Common", SceneManager, System::Object)
  public:
    using SceneParameter = Vantor::Model::SceneParameter;
    using ParameterAction = Pinwale::Action<SceneParameter*>;

    static constexpr const char* PopupScenePrefabPath = "Default/Prefabs/PopupScenes/";
    static constexpr const char* PopupSceneContainerPrefabPath = "Default/Prefabs/Common/PopupSceneContainer";

    SceneManager();
    static SceneManager* get_Instance();

    // The current screen. Before the first move it is the loaded level's name read as a screen (which
    // also empties the back stack); a level named after no screen answers None, reported once per name.
    Scenes get_CurrentScene();
    Scenes get_PreviousScene() const { return previousScene; }
    void set_PreviousScene(Scenes value) { previousScene = value; }

    // Forward to a full screen or open a popup screen. A null parameter keeps the screen's stored bag;
    // the callback serves popup screens only (it gets the popup's bag whenever the popup frames out);
    // addStack serves full screens only.
    void NextScene(Scenes scene, SceneParameter* parameter, ParameterAction* actionCompletePopupScene, bool addStack);
    // Closes the top popup, or returns to the previous full screen (nothing on an empty back stack).
    void BackScene();
    // Loads the popup screen's prefab now, kept until the level changes, as its opening loads it: a screen that
    // opens the popup calls this with its level, so the level's warm-up draws the popup's widgets and meshes.
    static void LoadPopupScenePrefab(Scenes scene);

    SceneParameter* GetParameter(Scenes scene);
    void StoreParameter(Scenes scene, SceneParameter* parameter);
    void DeleteAllParameters();
    bool IsPopupScene(Scenes scene);

    // Loads the screen's level at once: no curtain, stack change, callbacks or release.
    void ChangeSceneImmediate(Scenes scene, bool isRegistCurrentScene);
    // The curtain-and-load sequence alone, leaving the current screen, the stacks and the callbacks.
    void ForceChangeScene(Scenes scene);
    void ForceChangeBackButtonScene(Scenes forceChangeScene);
    // Pops up to `depth` entries; a negative depth pops none.
    void RemovePreviousStack(int32_t depth);

    void AddTransitionCallback(TransitionCallback::Task* callback);
    void AddNextTransitionCallback(TransitionCallback::Task* callback);
    void AddBackTransitionCallback(TransitionCallback::Task* callback);

    // Diagnostics and tests: the back stack, bottom first, and the popup layer.
    std::vector<Scenes> BackStack() const { return sceneStack; }
    MorvaEngine::GameObject* get_PopupContainer() const { return popupContainerObj.Get(); }
    MorvaEngine::GameObject* get_CurrentPopup() const { return currentPopupObj.Get(); }
    Scenes get_OffsetScene() const { return offsetScene; }
    // A popup screen is framing in or out.
    bool get_IsFramingPopup() const { return isUnderFrameIn || isUnderFrameOut; }
    // Tests: a new manager, as at start-up.
    static void ResetForTests();

  private:
    void OnChangeScene();
    void ChangeScene(Scenes scene);
    void LoadSceneLevel(Scenes scene);
    void NextPopupScene(Scenes scene, ParameterAction* callback);
    void PopupSceneWorkClear();
    void CreatePopupSceneContainer();
    void NextPopupSceneCreate();
    void StartOpenSE();
    void PopupFrameIn(UI::PopupSceneTransition* transition);
    void OnCompleteFrameIn(UI::PopupSceneTransition* transition);
    void PopupFrameOut(UI::PopupSceneTransition* transition);
    void OnCompleteFrameOut(UI::PopupSceneTransition* transition);
    void FrontMaskEnable(bool enable);
    void BackPopupScene();
    void BackPopupSceneCreate();
    void InitializeMenuHeader(Scenes scene, bool isUseHeader);

    managed::Ptr<System::Collections::Generic::Dictionary<Scenes, SceneParameter*>> sceneParametersDict;
    Scenes currentScene = Scenes::None;
    Scenes previousScene = Scenes::None;
    std::vector<Scenes> sceneStack;
    managed::Ptr<SceneTransitionDelegate> transitionDelegate;
    Scenes nextPopupScene = Scenes::None;
    managed::Ptr<ParameterAction> actionCompletePopupScene;
    std::vector<Scenes> popupSceneStack;
    managed::Ptr<System::Collections::Generic::List<MorvaEngine::GameObject*>> popupSceneObjStack;
    managed::Ref<MorvaEngine::GameObject> currentPopupObj;
    managed::Ref<MorvaEngine::GameObject> previousObj;
    managed::Ref<MorvaEngine::GameObject> popupContainerObj;
    managed::Ref<UIPanel> popupContainer;
    bool isUnderFrameIn = false;
    bool isUnderFrameOut = false;
    Scenes offsetScene = Scenes::None;
    bool isNextPopupScene = false;
    managed::Ptr<ParameterAction> actionComplete;
};

}  // namespace Vantor::Common
