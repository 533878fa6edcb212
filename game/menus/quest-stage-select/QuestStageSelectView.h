#pragma once
// The main-quest stage select's view and scene. The view shows one section as a strip of areas, each as wide as
// the distance between two anchors, holding its stage platforms joined by dotted roads, with the progress strip at
// the top and the leader walking from platform to platform; it switches areas by arrows or a flick, switches
// difficulty, opens the stage detail, plays the opening of a newly reached stage and leads to the world map, the
// event quests, the team editor and the shop. The scene holds the set-up: five steps, the quest-state request and
// the parameters written on its answer.
#include <cstdint>
#include <string_view>

#include "game/common/BaseScene.h"
#include "game/menus/quest-stage-select/QuestStageSelectCommand.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class Action;
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace MorvaEngine {
class Camera;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace MorvaEngine
namespace Vantor::Common {
class CharacterMenuController;
}
namespace Vantor::Model {
class AllQuestStateResponse;
class CharacterModel;
}  // namespace Vantor::Model
namespace Vantor::Model::Orvels {
enum class StageType : int32_t;
}
class TweenPosition;
class UILabel;
class UISprite;
class UITexture;
class UITweener;

namespace Vantor::Menus::QuestStageSelect {

class QuestStageSelectPlatform;
class QuestPlatformRoadView;
class QuestStageProgressMapView;

// A section-area-stage text; anything but three positive integers reads as section-1-1 of the given section.
struct QuestPosition {
    int32_t section = 1;
    int32_t area = 1;
    int32_t stage = 1;
    bool valid = false;
    static QuestPosition Parse(System::String* text, int32_t defaultSection);
    static QuestPosition Parse(const std::u16string_view& text, int32_t defaultSection);
};

class QuestStageSelectView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect", QuestStageSelectView, MorvaEngine::MonoBehaviour)
  public:
    using EndCallback = Pinwale::Action<System::String*>;
    using PlatformList = System::Collections::Generic::List<QuestStageSelectPlatform*>;
    using RoadList = System::Collections::Generic::List<QuestPlatformRoadView*>;
    using QuestList = Model::Orvels::MMainQuest::QuestList;
    using StageRowList = System::Collections::Generic::List<Model::Orvels::MQuestStage*>;

    static constexpr int32_t PlatformYDistance = 80;
    static constexpr int32_t BaseOffsetY = -110;
    static constexpr float CharacterScale = 0.82f;
    static constexpr int32_t nextStageSectionIndex = 0;
    static constexpr int32_t nextStageAreaIndex = 1;
    static constexpr int32_t nextStageStageIndex = 2;
    static constexpr float FlickDistance = 100.0f;
    static constexpr float FlickOkTime = 0.3f;
    static constexpr int32_t AvailableWidthCorrect = 120;
    static constexpr MorvaEngine::Vector3 StageSelectEffectDiff{0.012f, 0.012f, 0.0f};
    static constexpr MorvaEngine::Vector3 StageSelectEffectDiffAction{0.011f, 0.03f, 0.0f};
    static constexpr MorvaEngine::Vector3 StageSelectEffectDiffTheater{0.012f, -0.025f, 0.0f};
    static constexpr float CharacterPosDiffX = 0.14f;
    static constexpr float CharacterPosDiffY = -0.02f;
    static constexpr float CharacterPosDiffXAction = 0.1f;
    static constexpr float CharacterPosDiffYAction = -0.02f;
    static constexpr float CharacterPosDiffXTheater = 0.23f;
    static constexpr float CharacterPosDiffYTheater = -0.02f;

    void Initialize(QuestStageSelectViewModel* viewModel, QuestStageSelectCommand* command, EndCallback* endCallback);
    void QuestStateSuccess(Model::AllQuestStateResponse* state);
    void CompletedAction();

    void LeftArrowPressed();
    void RightArrowPressed();
    void BackgroundPress();
    void BackgroundRelease();
    void OnDifficultyChangeToggleButtonClick();
    void OnWorldMapSelectButtonClicked();
    void OnEventQuestSelectButtonClicked();
    void OnClickTeamEdit();
    void OnClickGacha();
    void PlatformHasBeenClicked(int32_t stageNumber);

    // 1-based stage number within the area to the number among all platforms (-1 past the last area).
    int32_t GetSelectAllPlatformNumber(int32_t area, int32_t stage);
    MorvaEngine::Vector3 GetPlatformPosition(int32_t index);
    QuestList* FindQuestsByArea(int32_t area);
    // The previous area's last stage cleared at the current difficulty, and the area exists.
    bool HasNextArea(int32_t area);
    bool HasPrevArea(int32_t area) { return area > 0; }
    void MoveArea(int32_t area, System::Action* onDone);
    void MoveArea(int32_t area) { MoveArea(area, nullptr); }
    void RefreshDisplay();
    void SetDifficultySprites();
    void SetSelectedStageEffect(int32_t index);
    void MoveCharacter(int32_t fromIndex, int32_t toIndex);
    void MoveCharacterToPlatform(int32_t number);
    void OpenStage();
    void OpenNextStage();
    void NewStageOpenDirection();
    int32_t GetQuestId();
    void TeamError(System::String* code);
    managed::Enumerator ForceDestroy(MorvaEngine::GameObject* target, float delay);
    void SetPresentBoxBadge(int32_t count);
    // Platforms area by area, the roads between them, the progress strip, the strip's place and the arrows.
    void GenerateSectionMap();
    void InitPlatforms(int32_t count, int32_t area);
    void InitAllRoads();
    void SetMapPanelDirectPosition();
    void InstantiateCharacter(Model::CharacterModel* character);
    // Hides the leader's model, has the warm-up draw it off-screen in the next frame and shows it once drawn.
    managed::Enumerator ShowLeaderOnceDrawn();
    // The next difficulty from the current one and the playable map; the current one when none is reachable.
    static Level NextDifficulty(Level current, PlayableMap* playable);
    // Whether another difficulty than the current one can be reached.
    static bool IsOtherDifficultyReachable(Level current, PlayableMap* playable);
    // The x of the index-th of count platforms of an area (index from 0) in an area of the width.
    static int32_t PlatformX(int32_t width, int32_t area, int32_t index, int32_t count);

    bool get_DisableTap();
    void set_DisableTap(bool value);

    managed::Ref<MorvaEngine::Transform> characterContainer;
    managed::Ref<MorvaEngine::GameObject> mapPanelContainer;
    managed::Ref<MorvaEngine::Transform> platformsContainer;
    managed::Ref<MorvaEngine::Transform> roadsContainer;
    managed::Ref<MorvaEngine::Transform> leftAnchor;
    managed::Ref<MorvaEngine::Transform> rightAnchor;
    managed::Ref<MorvaEngine::GameObject> leftArrow;
    managed::Ref<MorvaEngine::GameObject> rightArrow;
    managed::Ref<UITweener> leftArrowTween;
    managed::Ref<UITweener> rightArrowTween;
    managed::Ref<MorvaEngine::Camera> cameraUI;
    managed::Ref<MorvaEngine::Camera> cameraCharacter;
    managed::Ref<UILabel> title;
    managed::Ref<UISprite> difficultyIconSprite;
    managed::Ref<UISprite> difficultyChangeButtonSprite;
    managed::Ref<UILabel> difficultyNameLabel;
    managed::Ref<UITexture> teamEditDescriptionTexture;
    managed::Ref<UITexture> gachaDescriptionTexture;
    managed::Ref<UITexture> eventDescriptionTexture;
    managed::Ref<UITexture> eventGuerrillaDescriptionTexture;
    managed::Ref<UITexture> sectionDescriptionTexture;
    managed::Ref<MorvaEngine::GameObject> eventButtonContainer;
    managed::Ref<MorvaEngine::GameObject> eventButton;
    managed::Ref<MorvaEngine::GameObject> guerrillaButton;
    managed::Ref<MorvaEngine::GameObject> disableColliderObj;
    managed::Ref<MorvaEngine::GameObject> disableBgColliderObj;
    managed::Ref<MorvaEngine::GameObject> platformPrefab;
    managed::Ref<MorvaEngine::GameObject> roadPrefab;
    managed::Ref<QuestStageProgressMapView> progressMapView;
    managed::Ref<MorvaEngine::Transform> effectContainer;
    managed::Ref<MorvaEngine::ParticleSystem> selectedStageEffect;
    managed::Ref<MorvaEngine::GameObject> bossStageClearEffect;
    managed::Ref<MorvaEngine::GameObject> bossStageClearFlashEffect;
    managed::Ref<UISprite> presentBoxBadge;

    managed::Ptr<PlatformList> allPlatforms;
    managed::Ptr<RoadList> allRoads;
    managed::Ptr<QuestStageSelectViewModel> viewModel;
    managed::Ptr<QuestStageSelectCommand> command;
    managed::Ref<MorvaEngine::GameObject> characterInstance;
    managed::Ref<Vantor::Common::CharacterMenuController> characterMenuController;
    managed::Ptr<QuestList> allMainQuests;
    managed::Ptr<StageRowList> allQuestStages;
    managed::Ptr<QuestList> currentQuests;
    managed::Ptr<Model::Orvels::MMainQuest> currentQuest;
    managed::Ptr<Model::AllQuestStateResponse> questState;
    managed::Ptr<System::String> nextStage;
    managed::Ptr<Model::Orvels::MStageMission> mission_first;
    managed::Ptr<Model::Orvels::MStageMission> mission_second;
    managed::Ptr<Model::Orvels::MStageMission> mission_third;
    MorvaEngine::Vector3 mousePosition{};
    MorvaEngine::Vector3 mousePositionOrigin{};
    float flickStartTime = 0.0f;
    int32_t maxAreaNo = 0;
    int32_t openedAreaNo = 0;
    int32_t prevAreaNo = 0;
    int32_t availableWidth = 0;
    MorvaEngine::Vector3 difficultyIconPos{};
    MorvaEngine::Vector3 leftArrowStartPos{};
    MorvaEngine::Vector3 rightArrowStartPos{};
    managed::Ptr<System::String> newQuestOpenString;
    int32_t newQuestOpenSection = 0;
    int32_t newQuestOpenArea = 0;
    int32_t newQuestOpenStage = 0;
    managed::Ptr<PlayableMap> playableDifficulty;
    managed::Ptr<EndCallback> endCallback;
    bool IsNewQuestOpen = false;
    bool IsEventQuestOpen = false;

  private:
    void End(const char* step);
    void UpdateArrows(bool leftShown);
    Model::QuestStage* StageModelOf(Model::Orvels::MMainQuest* quest);
    Model::Orvels::StageType KindOf(QuestStageSelectPlatform* platform);
    void PlaceLeaderOnMap();
    // The leader's voice banks, read ahead from the screen's set-up while the quest state and the leader's bundle
    // come (as the home page reads its team's), so its model's set-up only hands them over; what the set-up did not
    // take is given up once it has run, when the leader cannot be placed, or with the screen.
    void ReadLeaderVoiceBanksAhead(Model::CharacterModel* leader);
    void ReleaseVoiceBanksAhead();
    void OnDestroy();

    // The leader's bundle may answer before the map exists; it is placed once the map is built.
    managed::Ptr<Model::CharacterModel> pendingLeader;
    managed::Ptr<System::Collections::Generic::List<System::String*>> voiceBanksAhead;
    bool mapBuilt = false;
    bool questStateArrived = false;
};

class QuestStageSelectScene : public Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect", QuestStageSelectScene, Vantor::Common::BaseScene)
  public:
    using StringList = System::Collections::Generic::List<System::String*>;

    void Initialize();
    void LoadEndCallback(System::String* name);
    void OnUpdate() override {}

    managed::Ref<QuestStageSelectView> questStageSelectView;
    managed::Ptr<QuestStageSelectViewModel> viewModel;
    managed::Ptr<QuestStageSelectCommand> command;
    managed::Ptr<StringList> loadingList;

  protected:
    void LoadBeforeWarmUp() override;
    void RegisteringTaskPhase() override;

  private:
    void QuestStateSuccess(Model::AllQuestStateResponse* state);
    void QuestStateError(System::String* code);
    bool taskCompleted = false;
};

}  // namespace Vantor::Menus::QuestStageSelect
