#pragma once
// The stage detail popup: one stage of a main or event quest (title, story, visual, difficulty, element,
// missions with their stars, clear time, the stage's enemies each shown once) and the way on to the quest
// preparation, whose parameter it fills. Everything comes from its own parameter and the master rows.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "game/masterdata/records/MMainQuest.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class Action;
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace Pinwale {
class ILogger;
}
namespace MorvaEngine {
class GameObject;
}
namespace Vantor::Model {
class QuestStage;
}
namespace Vantor::Model::Orvels {
class MEnemy;
}
namespace Vantor::Menus::QuestStageSelect::EventSelect {
class EventQuestItemModel;
}
class UIButton;
class UIGrid;
class UILabel;
class UIScrollView;
class UISprite;
class UITexture;

namespace Vantor::Menus::QuestStageDetail {

using Level = Model::Orvels::MMainQuest::Level;

// Enemies are the same when they look the same: one resource in one element.
class EnemyComparer final : public System::Object,
                            public System::Collections::Generic::IEqualityComparer<Model::Orvels::MEnemy*> {
    MORVA_MEMBERLESS_CLASS("Vantor.Menus.QuestStageDetail", EnemyComparer, System::Object)
  public:
    using System::Object::Equals;
    using System::Object::GetHashCode;
    bool Equals(Model::Orvels::MEnemy* const& a, Model::Orvels::MEnemy* const& b) override;
    int32_t GetHashCode(Model::Orvels::MEnemy* const& enemy) override;
};

class QuestStageDetailView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.QuestStageDetail", QuestStageDetailView, MorvaEngine::MonoBehaviour)
  public:
    using EnemyList = System::Collections::Generic::List<Model::Orvels::MEnemy*>;
    static constexpr const char* CommonThumbnailPrefabPath = "Default/Prefabs/Common/CommonThumbnail";
    static constexpr const char* MainVisualTexturePath = "QuestDetail/";
    // The raw-image loader never answers a picture the asset host fails to give: the set-up waits this long for
    // the visual, then ends without it.
    static constexpr float VisualWaitSeconds = 10.0f;

    void Start();
    void Initialize(System::Action* complete);
    void LoadMainVisual(Model::Orvels::MMainQuest* mainQuest, System::Action* done);
    void LoadMainVisual(QuestStageSelect::EventSelect::EventQuestItemModel* eventItem, System::Action* done);
    // After VisualWaitSeconds: `ready`, when the visual has not arrived by then.
    managed::Enumerator EndSetUpWithoutVisual(System::Action* ready);
    static int32_t SortEnemies(Model::Orvels::MEnemy* a, Model::Orvels::MEnemy* b);
    // The enemies of the stage's blocks in block and spawn order, each look once, then sorted.
    static EnemyList* StageEnemies(Model::QuestStage* stage);
    // The first of each look, in the given order, then sorted.
    static EnemyList* DistinctEnemies(EnemyList* enemies);
    void CloseButtonClicked();
    void QuestPrepareButtonClicked();
    void AlphaUpdate(float alpha);

    System::String* get_Title();
    void set_Title(System::String* value);
    System::String* get_QuestTextContent();
    void set_QuestTextContent(System::String* value);
    System::String* get_ClearTime();
    void set_ClearTime(System::String* value);
    System::String* get_Mission1Text();
    void set_Mission1Text(System::String* value);
    System::String* get_Mission2Text();
    void set_Mission2Text(System::String* value);
    System::String* get_Mission3Text();
    void set_Mission3Text(System::String* value);
    Level get_Difficulty() const { return difficulty; }
    void set_Difficulty(Level value);
    bool get_Mission1Complete() const { return isMission1Cleared; }
    void set_Mission1Complete(bool value);
    bool get_Mission2Complete() const { return isMission2Cleared; }
    void set_Mission2Complete(bool value);
    bool get_Mission3Complete() const { return isMission3Cleared; }
    void set_Mission3Complete(bool value);

    managed::Ref<UILabel> title;
    managed::Ref<UISprite> progress;
    managed::Ref<UILabel> progression;
    managed::Ref<UISprite> difficultySprite;
    managed::Ref<UITexture> mainVisual;
    managed::Ref<UILabel> questTextContent;
    managed::Ref<UILabel> clearTime;
    managed::Ref<UISprite> mission1Star;
    managed::Ref<UILabel> mission1Text;
    managed::Ref<UISprite> mission2Star;
    managed::Ref<UILabel> mission2Text;
    managed::Ref<UISprite> mission3Star;
    managed::Ref<UILabel> mission3Text;
    managed::Ref<UIGrid> gridEnemies;
    managed::Ref<UIScrollView> textScrollview;
    managed::Ref<UIButton> questPrepareButton;
    managed::Ref<UISprite> attrSprite;
    managed::Ref<UIScrollView> enemiesScrollview;
    managed::Ref<MorvaEngine::GameObject> mainVisualsObj;
    managed::Ref<MorvaEngine::GameObject> eventVisualsObj;
    managed::Ref<UITexture> eventVisual;
    managed::Ref<UILabel> eventHoldingPeriodLabel;
    managed::Ptr<Model::Orvels::MMainQuest> currentQuest;
    managed::Ptr<QuestStageSelect::EventSelect::EventQuestItemModel> currentEventQuest;
    Level difficulty = Level::Normal;
    managed::Ptr<System::String> questType;
    bool isMission1Cleared = false;
    bool isMission2Cleared = false;
    bool isMission3Cleared = false;
    managed::Ptr<System::String> questElementName;
    bool setUpEnded = false;  // the set-up's completion has run (the visual, or the wait for it, ended it)

  private:
    void SetStar(UISprite* star, bool cleared);
    void ShowEnemies(EnemyList* enemies);
};

class QuestStageDetailScene : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.QuestStageDetail", QuestStageDetailScene, Vantor::Common::BasePopupScene)
  public:
    void Initialize();

    managed::Ref<QuestStageDetailView> view;

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::QuestStageDetail
