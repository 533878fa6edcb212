/*
 * Declares a screen component that receives its view model and command through Initialize and
 * keeps both for its handlers. Rival rows travel through it as EnemyListItem pointers: the
 * selection callback, the click handler and the two effect methods share that type. GoToBattle
 * takes no argument, so it has to work from state held in the object. The battle count and its
 * reset time are kept side by side and are read from outside through two getters.
 */
#pragma once
// The league preparation screen's view: the three team tabs with the chosen team's characters, power and
// tactic, the buff rows (their prices reserved in the header), the rival rows, the rematch for coins, the free
// or gold battle with its go-to-battle animation, the daily free-battle count kept with its reset moment, and
// the summary period closing the offer.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/corlib/DateTime.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class GameObject;
}
namespace managed {
template <class T>
class Array;
}
namespace Pinwale {
class ILogger;
template <class... A>
class Action;
}  // namespace Pinwale
namespace Vantor::Common {
class AnimatorFinishedEventBridge;
namespace UI {
class TabController;
}
}  // namespace Vantor::Common
namespace Vantor::Menus::CharacterTheater {
class CharacterTheaterController;
}
namespace Vantor::Model {
// Forward declarations are enough here because the header uses these types just as pointers or
// template arguments. A source file that reaches into their members has to include the full
// definitions itself.
class CharacterModel;
class TeamBattleEnemyInfoModel;
class TeamBattlePrepareResponse;
}  // namespace Vantor::Model
class UIGrid;
class UILabel;
class UIPanel;
class UIScrollView;

namespace Vantor::Menus::TeamBattle::Prepare {

class BattleTacticsButton;
class BattleTacticsPopupView;
class EnemyListItem;
class TeamBattlePrepareCommand;
class TeamBattlePrepareViewModel;

class TeamBattlePrepareView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.TeamBattle.Prepare", TeamBattlePrepareView, MorvaEngine::MonoBehaviour)
  public:
    using EnemyInfoArray = managed::Array<Model::TeamBattleEnemyInfoModel*>;
    using SelectAction = Pinwale::Action<EnemyListItem*>;
    static constexpr const char* CharacterThumbnailPrefabPath = "Common/CharacterThumbnail";
    // Points into the quest stage menu's folder, unlike the rival row below, so moving or renaming
    // that asset there would leave this constant stale.
    static constexpr const char* BuffItemPrefabPath = "Menus/QuestStageSelect/Prepare/BuffItem";
    static constexpr const char* enemyListPrefabPath = "Menus/TeamBattle/Prepare/EnemyListItem";
    static constexpr const char* FirstViewTutorialKey = "first_view_tutorial_teambattle_prepare";
    static constexpr int32_t FirstViewTheaterId = 9005;

    managed::Ref<UIPanel> touchBlocker;
    managed::Ref<UIGrid> teamCharactersGrid;
    managed::Ref<UIGrid> buffItemsGrid;
    managed::Ref<Vantor::Common::UI::TabController> tab;
    managed::Ref<BattleTacticsButton> battleTacticsButton;
    managed::Ref<UIScrollView> rivalListScrollView;
    managed::Ref<UIGrid> rivalListGrid;
    managed::Ref<UILabel> rivalNothingLabel;
    managed::Ref<UILabel> playerBattlePowerLabel;
    managed::Ref<BattleTacticsPopupView> battleTacticsPopup;
    managed::Ref<CharacterTheater::CharacterTheaterController> characterTheater;
    managed::Ref<MorvaEngine::GameObject> gotoBattleAnimationObject;
    managed::Ref<Vantor::Common::AnimatorFinishedEventBridge> gotoBattleAnimation;
    managed::Ref<Vantor::Common::AnimatorFinishedEventBridge> gotoBattleGoldAnimation;

    // No constructor takes these two objects, so they arrive here, and handlers that use them
    // depend on this call having come first.
    void Initialize(TeamBattlePrepareViewModel* viewModel, TeamBattlePrepareCommand* command);
    void Awake();
    void Start();
    void OnDestroy();

    void OnTabClicked(int32_t index);
    void RivalListRefreshButtonClicked();
    void OnClickGoToMyPage();
    // The empty body means a call changes nothing in this view.
    void OnCompletedTransition() {}
    void OnClickGoToBattle(EnemyListItem* rival);
    void CheckHeldTime();
    void CheckBp();

    void RivalListInitialize(EnemyInfoArray* rivals, SelectAction* selected);
    void CreateTeamView(int32_t teamIndex);
    void UpdateTabLock();
    void CreateBuffItemView();
    void PlayGoToBattleEffect(EnemyListItem* rival);
    void PlayGoToBattleWithGold(EnemyListItem* rival);
    void GoToBattle();

    // Returns the stored number as it stands, without comparing the reset time first.
    int32_t get_BattlePoint() const { return battlePoint; }
    managed::corlib::DateTimeOffset get_BpResetTime() const { return bpResetTime; }

  private:
    void OnPrepareResponse(Model::TeamBattlePrepareResponse* response);
    void OnTeamCharacterThumbnailClicked(Model::CharacterModel* character);
    void OpenTacticsPopup(int32_t teamIndex);
    // One routine serves both kinds of battle, and the flag tells them apart, so each caller has
    // to choose it deliberately.
    void StartBattle(EnemyListItem* rival, bool additionalBattle);
    void PublishBp();

    managed::Ptr<TeamBattlePrepareViewModel> viewModel;
    managed::Ptr<TeamBattlePrepareCommand> command;
    managed::Ptr<EnemyInfoArray> rivalInfos;
    managed::Ref<EnemyListItem> selectedRivalInfo;
    managed::Ptr<Pinwale::ILogger> logger;
    // Stays 0 until a value is assigned, so the field alone cannot tell a count not yet set from a
    // real zero.
    int32_t battlePoint = 0;
    managed::corlib::DateTimeOffset bpResetTime;
};

}  // namespace Vantor::Menus::TeamBattle::Prepare
