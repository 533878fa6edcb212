#pragma once
// The quest result screen: the finish answer presented in two timed phases (the clear presentation with
// banner, stamps, the character in 3-D and the mission stars; the score sheet with clear time, experience
// gauges, coins, the grid of obtained things and the exit buttons), then the first-clear reward popups, the
// tutorial's and the all-clear theaters, and the exit buttons leaving for the stage selection, the shop or
// home. A tap hurries the skippable waits. A failed stage starts at the score sheet.
#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

class UILabel;
namespace MorvaEngine {
class BoxCollider;
class Camera;
class GameObject;
class YieldInstruction;
}  // namespace MorvaEngine
namespace System {
class Action;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Common {
class PopupButton;
}
namespace Vantor::Model {
class CharacterModel;
class IObtainableThings;
class QuestBattleFinishResponse;
class SceneParameter;
}  // namespace Vantor::Model
namespace Vantor::Model::QuestBattle::Result {
class QuestResultModel;
class Reward;
}  // namespace Vantor::Model::QuestBattle::Result
namespace Vantor::Games::QuestBattle::Characters {
class Playable;
}
namespace Vantor::Games::QuestBattle::Result::GridItem {
class ResultPresentItemModel;
}

namespace Vantor::Games::QuestBattle::Result {

class QuestResultViewController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Result", QuestResultViewController, MorvaEngine::MonoBehaviour)
  public:
    using Objects = managed::Array<MorvaEngine::GameObject*>;
    using Labels = managed::Array<UILabel*>;
    using ItemModel = GridItem::ResultPresentItemModel;
    using ItemModels = System::Collections::Generic::List<ItemModel*>;
    using Colliders = System::Collections::Generic::List<MorvaEngine::BoxCollider*>;

    static constexpr const char* ResultTagName = "QuestBattleResult";
    static constexpr float SkippedWait = 0.06f;

    // A thing of the grid made from a content id, an amount and a content type.
    class GetItemInfo : public System::Object {
        MORVA_CLASS_NAMED("Vantor.Games.QuestBattle.Result", GetItemInfo, "QuestResultViewController/GetItemInfo",
                          System::Object)
      public:
        managed::Ptr<ItemModel> mdl;
    };

    QuestResultViewController();
    void Awake();
    void Update();
    void SetFailedMode();
    void OnFinishedTheater();
    void OnButtonRetry();
    void OnButtonStageSelect();
    void OnButtonNextStage();
    void OnButtonShop();
    void OnButtonHome();
    void PlayPressButtonSound(MorvaEngine::GameObject* button);

    managed::Enumerator Phase1();
    managed::Enumerator Phase2();
    managed::Enumerator RewardPopup();
    managed::Enumerator TapWait();
    managed::Enumerator PlaySoundDelay(int32_t se, float seconds);
    MorvaEngine::YieldInstruction* WaitTime(bool skippable, float seconds);
    void CheckEndExpGaugeAnimation();
    bool CheckCharaHaveLimitOver();
    // The grid's cells in drop order: coins left out, each character unit a cell of its own, other things
    // merged by content type and id.
    static ItemModels* BuildGridCells(ItemModels* drops);
    // The thing a reward popup shows: a character row, the premium currency, or an item row.
    static Vantor::Model::IObtainableThings* CreateItemFromReward(Vantor::Model::QuestBattle::Result::Reward* reward);

    managed::Ptr<Objects> phase1Roots;
    managed::Ptr<Objects> phase2Roots;
    managed::Ptr<Objects> CutPanels;
    managed::Ptr<Objects> UiItems;
    managed::Ptr<Objects> UiAnimStars;
    managed::Ptr<Objects> UiFixStars;
    managed::Ptr<Objects> UiStarsBase;
    managed::Ptr<Objects> UiStarBoard;
    managed::Ptr<Labels> UiStarBoardText;
    managed::Ptr<Objects> partyCharas;
    managed::Ref<MorvaEngine::GameObject> itemsWindow;
    managed::Ref<MorvaEngine::GameObject> itemBase;
    managed::Ref<UILabel> UiStageTitle;
    managed::Ref<UILabel> UiClearTime;
    managed::Ref<UILabel> UiGetExp;
    managed::Ref<UILabel> UiGetCoins;
    managed::Ref<UILabel> UiNoItemLabel;
    managed::Ref<UILabel> UiStageSelectButtonLabel;
    managed::Ref<MorvaEngine::GameObject> slideBoardTitle;
    managed::Ref<MorvaEngine::GameObject> slideBoardClearTime;
    managed::Ref<MorvaEngine::GameObject> slideBoardExp;
    managed::Ref<MorvaEngine::GameObject> newRecordStamp;
    managed::Ref<MorvaEngine::GameObject> player3dModel;
    managed::Ref<MorvaEngine::Camera> camera3dModel;
    managed::Ref<MorvaEngine::GameObject> guide3dModel;
    managed::Ptr<Objects> bottomButtons;
    managed::Ptr<System::Action> AllClearAction;
    int32_t currentPhase = 0;

    bool isPhaseComplete = true;
    bool isNewRecord = false;
    bool isLock = false;
    bool isPlayingPhase1 = false;
    bool isPlayingPhase2 = false;
    bool isStarEffectSkip = false;
    bool isFailedMode = false;
    int32_t teamCharacterNum = 0;
    int32_t itemDisplayMaxNum = 16;
    managed::Ptr<Vantor::Model::QuestBattleFinishResponse> res;
    managed::Ptr<Vantor::Model::QuestBattle::Result::QuestResultModel> resModel;
    managed::Ref<MorvaEngine::GameObject> resultGameObject;
    managed::Ref<Characters::Playable> playableChara;
    managed::Ptr<Vantor::Model::SceneParameter> sceneParam;
    managed::Ptr<System::String> questType;
    managed::Ptr<Colliders> enableButtonColliders;
    bool isTapWait = false;
    bool isSkipInput = false;

  private:
    bool IsEventQuest() const;
    void CollectExitButtons();
    void StagePlayableCharacter();
    // The exit handlers' common part; false when the screen is locked (or, unless allowed, in the tutorial).
    bool BeginExit(bool allowedInTutorial);
    void Leave(int32_t destination);
    Vantor::Common::PopupButton* RewardCloseButton(bool last);
    void SetNewQuestPos();
};

}  // namespace Vantor::Games::QuestBattle::Result
