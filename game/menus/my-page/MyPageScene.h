#pragma once
// The home page: the main team's three characters on a small stage with a name plate over each, drifting
// clouds, the menu buttons with their localized captions and badges, the limited-time event banner, the
// time buff's countdown and the shop icon's swing while a shop theater waits. Taps stay blocked until the
// entry notifications have run; during the first-play tutorial the page steers to the step's button.
#include <cstdint>
#include <string>

#include "game/common/BaseScene.h"
#include "game/common/CameraInfo.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Camera;
class GameObject;
class Transform;
}  // namespace MorvaEngine
namespace System {
class Action;
}
namespace Vantor::Common {
class ButtonController;
}
namespace Vantor::Model {
class CharacterModel;
class SceneParameter;
}  // namespace Vantor::Model
class UILabel;
class UIPanel;
class UISprite;
class UITexture;

namespace Vantor::Menus::MyPage {

class MyPageViewModel;
class MyPageCommand;
class NamePlateView;
class NotificationState;
class Vibrator;

class MyPageScene : public Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.MyPage", MyPageScene, Vantor::Common::BaseScene)
  public:
    using GameObjectList = System::Collections::Generic::List<MorvaEngine::GameObject*>;
    using PositionList = System::Collections::Generic::List<MorvaEngine::Vector3>;
    using PlateList = System::Collections::Generic::List<NamePlateView*>;

    static constexpr const char* CloudPrefabPath = "Default/Prefabs/Menus/MyPage/Cloud_0";
    static constexpr const char* NamePlatePrefabPath = "Menus/MyPage/NamePlate";
    static constexpr const char* GuerrillaBannerPath = "EventQuest/bn_event_guerrilla_10101_home";
    static constexpr const char* ShadowShaderName = "VANTOR/Characters/Character One Light Shadow";
    static constexpr int32_t CloudCount = 6;
    static constexpr int32_t FirstEncouragementTheaterId = 9012;
    static constexpr int32_t TutorialEndTheaterId = 9400;
    static constexpr int32_t TheaterBaseDepth = 300;

    managed::Ref<MorvaEngine::Camera> cameraUI;
    managed::Ref<MorvaEngine::Camera> camera3d;
    managed::Ref<MorvaEngine::Transform> charactersContainer;
    managed::Ref<MorvaEngine::Transform> nameplateContainer;
    managed::Ref<MorvaEngine::Transform> cloudsContainer;
    managed::Ref<Vantor::Common::ButtonController> gachaButton;
    managed::Ref<Vantor::Common::ButtonController> teamEditButton;
    managed::Ref<Vantor::Common::ButtonController> questButton;
    managed::Ref<Vibrator> missionButtonVibrator;
    managed::Ref<UISprite> missionButtonSprite;
    managed::Ref<MorvaEngine::GameObject> missionButtonLight;
    managed::Ref<MorvaEngine::GameObject> presentBoxBadge;
    managed::Ref<MorvaEngine::GameObject> friendBadge;
    managed::Ref<UITexture> gachaButtonTexture;
    managed::Ref<UITexture> friendButtonTexture;
    managed::Ref<UITexture> teamEditButtonTexture;
    managed::Ref<UITexture> itemButtonTexture;
    managed::Ref<UITexture> questButtonTexture;
    managed::Ref<UITexture> battleButtonTexture;
    managed::Ref<UITexture> missionButtonTexture;
    managed::Ref<UITexture> otherButtonTexture;
    managed::Ref<MorvaEngine::GameObject> RemainingTime;
    managed::Ref<UILabel> RemainingTimeValue;
    managed::Ref<MorvaEngine::GameObject> shopCharacterIcon;
    managed::Ref<MorvaEngine::GameObject> shopIconEffect;
    managed::Ref<MorvaEngine::GameObject> arrowPointGacha;
    managed::Ref<MorvaEngine::GameObject> arrowPointEdit;
    managed::Ref<MorvaEngine::GameObject> arrowPointQuest;
    managed::Ref<UIPanel> protecter;
    managed::Ref<UITexture> guerrillaEventTexture;

    void Awake();

    // The three stand positions on the stage's ellipse for the screen's aspect.
    static void StandPositions(Vantor::Common::CameraInfo::AspectRatio aspect, MorvaEngine::Vector3 out[3]);
    // The countdown's text: "h:mm:ss" from an hour on (days counted as hours), else "m:ss".
    static std::string FormatRemainingTime(int64_t ticks);
    // A count badge: a sprite with a child label "Count"; nothing shown at 0 or below, 99 at most.
    static void SetBadge(MorvaEngine::GameObject* badge, int32_t count);
    // A shop theater is still to be played (its preference count below its repeat count).
    static bool TheaterStartCheck();
    // A stage model's skinned body in the shadowed character shader, its shadow 0.5 below in black at 0.6.
    static void UseShadowShader(MorvaEngine::GameObject* model);
    // That shader's passes drawn once off-screen, as a camera showing `layer` draws them (Games::Common::
    // WarmUpMaterial), in a material set as UseShadowShader sets a model's; returns 1 when drawn.
    static int32_t WarmUpShadowShader(int32_t layer);
    // The same shader's passes drawn off-screen ahead of the page, the next one not drawn yet at each call
    // (Games::Common::WarmUpMaterialPass): together they build more driver code than a frame has room for, so a
    // screen before the page (the title, while it stands still) draws them a frame apiece, and the page's own
    // warm-up with its level then finds their code built. Returns 1 when a pass was drawn, 0 once both have been (or
    // on a device that draws nothing off-screen).
    static int32_t WarmUpShadowShaderAhead();

    void InitCirclePosition();
    void InstantiateClouds();
    void InstantiateCharacter(Model::CharacterModel* character, int32_t index);
    NamePlateView* CreateNamePlateView();
    void NamePlateProcess();
    void SetPresentBoxBadge(int32_t count);
    void SetFriendBadge(int32_t count);
    void SetMissionIcon(bool on);
    void UpdateRemainingTime();
    void ShopIconMoveStart();
    void RotateTo();
    void RotateReset();
    void EffectScaleTo();
    void EffectScaleReset();

    // From the notification sequence.
    void ProtectAllTap(bool active);
    void PlayFirstEncouragementTheater(System::Action* onEnd);
    void ReleaseCharaTap();

    void InitializeTutorial();
    void FinishTutorial(Model::SceneParameter* parameter);

    // The buttons, wired by name in the scene data.
    void OnClickQuest();
    void OnClickGacha();
    void OnClickTeamEdit();
    void OnClickFriend();
    void OnClickMission();
    void OnClickChat();
    void OnClickOtherMenu();
    void OnClickBattle();
    void OnClickItem();
    void OnClickEvent();

    MyPageViewModel* get_ViewModel() const { return viewModel.Get(); }
    MyPageCommand* get_Command() const { return command.Get(); }
    NotificationState* get_Notification() const { return notificationState.Get(); }
    GameObjectList* get_Characters() const { return characters.Get(); }
    PlateList* get_NamePlateViews() const { return namePlateViews.Get(); }
    PositionList* get_CharactersBasePosition() const { return charactersBasePosition.Get(); }

  protected:
    // The team's models are made when their bundles have loaded, after the level: their shader's driver code is built
    // with the level rather than in the frame the first model shows.
    void LoadBeforeWarmUp() override;
    void RegisteringTaskPhase() override;
    void OnUpdate() override;

  private:
    void LoadCharacterModelAssetBundle();
    // The voice banks of the team's characters whose motion settings were read on an earlier visit, read and
    // decoded ahead on the sound engine's loader thread while the models' bundles come, so the models' set-up
    // only hands them over; what no set-up took is given up once the last model has come, or with the page.
    void ReadVoiceBanksAhead(System::Collections::Generic::List<Model::CharacterModel*>* members);
    void ReleaseVoiceBanksAhead();
    void OnDestroy();
    void Initialize();
    void OnGuerrillaEventsChanged();
    void PlayTheater(int32_t theaterId, System::Action* onFinished);

    managed::Ptr<MyPageViewModel> viewModel;
    managed::Ptr<MyPageCommand> command;
    managed::Ptr<NotificationState> notificationState;
    managed::Ptr<GameObjectList> characters;
    managed::Ptr<PositionList> charactersBasePosition;
    managed::Ptr<PlateList> namePlateViews;
    managed::Ptr<System::Collections::Generic::List<System::String*>> voiceBanksAhead;
    // Frames the page has stood still in a row (set up, no curtain, no level loading, no popup framing).
    int32_t stillFrames = 0;
};

}  // namespace Vantor::Menus::MyPage
