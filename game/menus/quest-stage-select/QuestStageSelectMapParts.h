#pragma once
// The pieces of the stage select's area map: a stage platform (its look by stage kind, number, clear mark and
// mission stars, whether it can be tapped, its opening effects), the dotted road to the next platform (with the
// animation that opens it), and the strip of area markers at the top with its START and GOAL marks.
#include <cstdint>

#include "game/masterdata/records/MQuestStage.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class Action;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace Pinwale {
template <class... A>
class Action;
}
namespace MorvaEngine {
class GameObject;
class Transform;
}  // namespace MorvaEngine
namespace Vantor::Model {
class AllQuestStateResponse;
class QuestProgressModel;
}  // namespace Vantor::Model
namespace Vantor::Model::Orvels {
class MMainQuest;
}
class UIGrid;
class UIPanel;
class UISprite;
class UITexture;
class TweenAlpha;

namespace Vantor::Menus::QuestStageSelect {

class QuestStageSelectPlatform : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect", QuestStageSelectPlatform, MorvaEngine::MonoBehaviour)
  public:
    using ClickCallback = Pinwale::Action<int32_t>;

    // A missing stage or quest state leaves the platform dark and untappable.
    void Initialize(int32_t platformIndex, int32_t allPlatformIndex, Model::Orvels::MMainQuest* stage,
                    Model::Orvels::MMainQuest* previousStage, Model::AllQuestStateResponse* questState,
                    ClickCallback* clicked, bool isNewStageOpening);
    void OnPlatformClick();
    // The opening effects of the stage's kind and its sound; callback 2 s later.
    void StageOpen(System::Action* callback);
    void DisableAllEffects();
    // One digit sprite per shown digit, from the hundreds down (a thousands digit is never shown).
    void CreatePlatformNumber(int32_t number);

    bool get_IsMission1Finished() const { return isMission1Finished; }
    void set_IsMission1Finished(bool value);
    bool get_IsMission2Finished() const { return isMission2Finished; }
    void set_IsMission2Finished(bool value);
    bool get_IsMission3Finished() const { return isMission3Finished; }
    void set_IsMission3Finished(bool value);
    bool get_IsEnablePlatform() const { return isEnablePlatform; }
    // Tints the platform: white when playable, grey when not.
    void set_IsEnablePlatform(bool value);
    Model::Orvels::StageType get_StageType() const { return stageType; }
    void set_StageType(Model::Orvels::StageType value) { stageType = value; }
    int32_t get_AllPlatformIndex() const { return allPlatformIndex; }
    void set_AllPlatformIndex(int32_t value) { allPlatformIndex = value; }
    int32_t get_PlatformNumber() const { return platformNumber; }
    void set_PlatformNumber(int32_t value) { platformNumber = value; }
    bool get_IsClear() const { return isClear; }
    void set_IsClear(bool value) { isClear = value; }
    int32_t get_DisplayPlatformNumber() const;

    managed::Ref<UISprite> platformSprite;
    managed::Ref<UIGrid> platformNumberGrid;
    managed::Ref<UISprite> effectSprite;
    managed::Ref<TweenAlpha> effect;
    managed::Ref<UISprite> mission1StarSprite;
    managed::Ref<UISprite> mission2StarSprite;
    managed::Ref<UISprite> mission3StarSprite;
    managed::Ref<UISprite> clearSprite;
    managed::Ref<UISprite> elementSprite;
    managed::Ref<UISprite> bossIconSprite;
    managed::Ref<UISprite> bossMidIconSprite;
    managed::Ref<UISprite> secretIconSprite;
    managed::Ref<UISprite> lockIconSprite;
    managed::Ref<UISprite> theaterSnapShotBaseSprite;
    managed::Ref<UITexture> theaterSnapShotTexture;
    managed::Ref<MorvaEngine::GameObject> platformNumberPrefab;
    managed::Ref<MorvaEngine::GameObject> clearedStageEffect;
    managed::Ref<MorvaEngine::GameObject> newStageEffect;
    managed::Ref<MorvaEngine::GameObject> openStageEffect;
    managed::Ref<MorvaEngine::GameObject> openBossStageEffect;
    managed::Ref<MorvaEngine::GameObject> openActionStageEffect;
    managed::Ref<MorvaEngine::GameObject> newActionStageEffect;
    managed::Ref<MorvaEngine::GameObject> clearedActionStageEffect;
    managed::Ref<MorvaEngine::GameObject> openTheaterStageEffect;
    managed::Ref<MorvaEngine::GameObject> newTheaterStageEffect;
    managed::Ref<MorvaEngine::GameObject> clearedTheaterStageEffect;
    managed::Ref<UITexture> photoTexture1;
    managed::Ref<UITexture> photoTexture2;

    managed::Ptr<Model::Orvels::MMainQuest> mMainQuest;
    managed::Ptr<Model::Orvels::MQuestStage> mQuestStage;
    managed::Ptr<Model::QuestProgressModel> progress;
    managed::Ptr<ClickCallback> onClicked;

  private:
    bool isMission1Finished = false;
    bool isMission2Finished = false;
    bool isMission3Finished = false;
    bool isEnablePlatform = false;
    Model::Orvels::StageType stageType = Model::Orvels::StageType::MixBossSmall;
    int32_t allPlatformIndex = 0;
    int32_t platformNumber = 0;
    bool isClear = false;
};

class QuestPlatformRoadView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect", QuestPlatformRoadView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr int32_t LineSpeed = 30;
    static constexpr int32_t LineSpace = 30;
    using TransformList = System::Collections::Generic::List<MorvaEngine::Transform*>;

    // A road into a platform that cannot be played gets no dots.
    void Initialize(int32_t length, QuestStageSelectPlatform* platform, bool isNewStageOpening);
    // Opens the road; callback once the dots have appeared. A road without dots runs it at once.
    void SetLineActive(System::Action* callback);
    bool get_isOpeningLine() const { return isOpeningLine; }
    void Update();

    managed::Ref<UISprite> roadSprite;
    managed::Ref<UIPanel> roadPanel;
    managed::Ref<MorvaEngine::Transform> linesContainer;
    managed::Ref<MorvaEngine::GameObject> blueLine;
    managed::Ref<MorvaEngine::GameObject> yellowLine;
    managed::Ptr<TransformList> lines;
    MorvaEngine::Vector3 offset{15.0f, 4.5f, 0.0f};
    bool isLineActive = false;
    managed::Ptr<System::Action> callback;

  private:
    bool isOpeningLine = false;
};

enum class ProgressMapPosType : int32_t {
    NotOpen = 0,
    Opened = 1,
    Newest = 2,
    OpenAndSelected = 3,
    NewestAndSelected = 4
};
MORVA_ENUM("Vantor.Menus.QuestStageSelect", ProgressMapPosType, NotOpen, Opened, Newest, OpenAndSelected,
           NewestAndSelected)

class ProgressMapPosView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect", ProgressMapPosView, MorvaEngine::MonoBehaviour)
  public:
    ProgressMapPosType get_MapPosType() const { return mapPosType; }
    void set_MapPosType(ProgressMapPosType value);
    void SetSpriteDepth(int32_t depth);

    managed::Ref<UISprite> sprite;
    managed::Ref<MorvaEngine::GameObject> stayEffect;

  private:
    ProgressMapPosType mapPosType = ProgressMapPosType::NotOpen;
};

class QuestStageProgressMapView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect", QuestStageProgressMapView, MorvaEngine::MonoBehaviour)
  public:
    // Rebuilds the page of the current area: markers of the areas up to maxArea, the newest being openedArea.
    void UpdateProgressMap(int32_t maxArea, int32_t openedArea, int32_t currentArea);
    UISprite* CreateProgressMapRoad();
    ProgressMapPosView* CreateProgressMapPos();

    managed::Ref<MorvaEngine::GameObject> progressMapRoadPrefab;
    managed::Ref<MorvaEngine::GameObject> progressMapPosPrefab;
    managed::Ref<UIGrid> progressMapRoadGrid;
    managed::Ref<UIGrid> progressMapPosGrid;
    managed::Ref<UISprite> arrowLeftSprite;
    managed::Ref<UISprite> arrowRightSprite;
    managed::Ref<UISprite> textStartSprite;
    managed::Ref<UISprite> textGoalSprite;
    int32_t maxDisplayProgressNum = 5;
};

}  // namespace Vantor::Menus::QuestStageSelect
