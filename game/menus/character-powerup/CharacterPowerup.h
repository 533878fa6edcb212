#pragma once
// The power-up screen: it caches the character's settings bundle, loads the localized result image, builds the
// limit-break and link tabs once from their prefabs, switches them by moving them on and off screen, keeps the
// header title in step, relays "UpdateCharacter" to both tabs and leaves through the link tab's commit.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "game/common/UI/TabController.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class Action;
class String;
}  // namespace System
namespace Pinwale {
class ILogger;
template <class T>
class BindableList;
template <class T>
class BindableObject;
}  // namespace Pinwale
namespace MorvaEngine {
class GameObject;
class Texture;
class Texture2D;
class Transform;
}  // namespace MorvaEngine
namespace Vantor::Model {
class CharacterModel;
class TeamModel;
}  // namespace Vantor::Model
namespace Vantor::Menus::CharacterTheater {
class CharacterTheaterController;
}
namespace Vantor::Menus::LimitBreak {
class LimitBreakInfoView;
}
namespace Vantor::Menus::CharacterLink {
class CharacterLinkView;
}

namespace Vantor::Menus::CharacterPowerup {

enum class PowerupScenes : int32_t { LimitBreak = 0, CharacterLink = 1 };
MORVA_ENUM("Vantor.Menus.CharacterPowerup", PowerupScenes, LimitBreak, CharacterLink)

class CharacterPowerupViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.CharacterPowerup", CharacterPowerupViewModel, System::Object)
  public:
    CharacterPowerupViewModel();
    explicit CharacterPowerupViewModel(managed::NoConstructorTag) {}

    Pinwale::BindableObject<int32_t>* MaxTeam = nullptr;
    Pinwale::BindableList<Model::TeamModel*>* Teams = nullptr;
    Pinwale::BindableObject<int32_t>* MaxCharacter = nullptr;
    Pinwale::BindableList<Model::CharacterModel*>* Characters = nullptr;
    Pinwale::BindableObject<bool>* UpdateTeamsSuccess = nullptr;
    Pinwale::BindableObject<System::String*>* ErrorString = nullptr;
};

class CharacterPowerupCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.CharacterPowerup", CharacterPowerupCommand, System::Object)
  public:
    explicit CharacterPowerupCommand(CharacterPowerupViewModel* model);
    explicit CharacterPowerupCommand(managed::NoConstructorTag) {}

  private:
    Pinwale::ILogger* logger = nullptr;
    managed::Ptr<CharacterPowerupViewModel> viewModel;
};

class CharacterPowerUpTabController : public Vantor::Common::UI::TabController {
    MORVA_CLASS("Vantor.Menus.CharacterPowerup", CharacterPowerUpTabController, Vantor::Common::UI::TabController)
  public:
    // Buttons unlocked; no tab is chosen here (the scene chooses).
    void Start() override;
    // Containers stay active: the hidden tab only moves off screen.
    void SwitchTab(int32_t tabIndex, bool isForceChange) override;

    MorvaEngine::Vector3 disablePosition{9999.0f, 9999.0f, 0.0f};
    MorvaEngine::Vector3 enablePosition{0.0f, 0.0f, 0.0f};
};

class CharacterPowerupView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterPowerup", CharacterPowerupView, MorvaEngine::MonoBehaviour)
  public:
    void Initialize(CharacterPowerupViewModel* viewModel, CharacterPowerupCommand* command,
                    MorvaEngine::Texture* limitBreakTexture);
    void Start();
    int32_t get_CurrentTabIndex() const { return tabIndex; }
    void set_CurrentTabIndex(int32_t value);
    void OnClickTab(int32_t index);
    void OnChangeTab(int32_t index);
    void OnClickSort();
    void UpdateCharacter();
    void CheckFirstViewTutorial();
    // Leaving (the header's back and home page) goes through the link tab's commit when it exists.
    void LeaveThroughLinkTab(System::Action* leave);

    MorvaEngine::GameObject* get_LimitBreakObj() const { return limitBreakObj.Get(); }
    MorvaEngine::GameObject* get_CharacterLinkObj() const { return characterLinkObj.Get(); }

    managed::Ref<CharacterPowerUpTabController> tab;
    managed::Ref<MorvaEngine::GameObject> limitBreakPrefab;
    managed::Ref<MorvaEngine::GameObject> characterLinkPrefab;
    managed::Ref<MorvaEngine::Transform> limitBreakParent;
    managed::Ref<MorvaEngine::Transform> characterLinkParent;
    managed::Ref<Vantor::Menus::CharacterTheater::CharacterTheaterController> characterTheater;

  private:
    MorvaEngine::GameObject* CurrentContent() const;

    managed::Ptr<CharacterPowerupViewModel> viewModel;
    managed::Ptr<CharacterPowerupCommand> command;
    int32_t tabIndex = 0;
    // Set as the screen is left through the link tab's commit, until the commit's refresh (or a tab change).
    bool leavingThroughLinkTab = false;
    Pinwale::ILogger* logger = nullptr;
    managed::Ref<MorvaEngine::GameObject> limitBreakObj;
    managed::Ref<MorvaEngine::GameObject> characterLinkObj;
    managed::Ref<Vantor::Menus::LimitBreak::LimitBreakInfoView> limitBreakInfoView;
    managed::Ref<Vantor::Menus::CharacterLink::CharacterLinkView> characterLinkView;
};

class CharacterPowerupScene : public Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.CharacterPowerup", CharacterPowerupScene, Vantor::Common::BaseScene)
  public:
    void RegisteringTaskPhase() override;
    void LoadCharacterAssetBundle();
    void Initialize();

    managed::Ref<CharacterPowerupView> powerUpView;
    managed::Ref<CharacterPowerUpTabController> tab;

  private:
    void OnImageLoaded(MorvaEngine::Texture2D* image);

    managed::Ptr<CharacterPowerupViewModel> viewModel;
    managed::Ptr<CharacterPowerupCommand> command;
    managed::Ptr<System::Action> assetBundleLoaded;
};

}  // namespace Vantor::Menus::CharacterPowerup
