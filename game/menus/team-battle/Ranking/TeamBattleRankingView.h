/*
 * Declares the three scene components behind the screen and the state they keep. The view holds
 * the view model and the command, tabs report a league id through a delegate that the view
 * assigns, and rows are created and filled by the view. Rows and tabs hold no reference back to
 * the view. Most widget references are tested before use, but the grid and the scroll view must be
 * assigned, as building the list uses them directly.
 */
#pragma once
// The league ranking screen's view: the page as a scrolled grid of rows, the league tabs, the buttons to
// the player's page and to the first page, the empty group with its swinging picture, the tutorial theater
// on the first page ever received and the summary popup once during the summary period.
#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class GameObject;
}
namespace Pinwale {
template <class... A>
class Action;
}
namespace Vantor::Common {
class CharacterThumbnailHolder;
}
namespace Vantor::Model {
class CharacterModel;
class TeamBattleRankingPlayerInfoModel;
}  // namespace Vantor::Model
namespace Vantor::Menus::CharacterTheater {
class CharacterTheaterController;
}
class UIGrid;
class UILabel;
class UIPanel;
class UIScrollView;
class UISprite;
class UITexture;
class UIToggle;

namespace Assets::Vantor::Scripts::Menus::TeamBattle::Ranking::Tab {

// One league tab. It knows its league id and its look, and leaves the decision what to load to
// whoever set TabClicked.
class TeamBattleRankingTabButton : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Assets.Vantor.Scripts.Menus.TeamBattle.Ranking.Tab", TeamBattleRankingTabButton,
                MorvaEngine::MonoBehaviour)
  public:
    // Sprite names for the selected and the unselected tab; they have to exist in the atlas used
    // by tabSprite.
    static constexpr const char* tabOn = "tab_on";
    static constexpr const char* tabOff = "tab_off";
    using Clicked = Pinwale::Action<int32_t>;

    void Awake();
    void Select();
    void TabSelectionChanged();
    void OnTabClicked();
    bool get_IsYouAreHere() const { return isYouAreHere; }
    // Keeps the flag and the marker object in step; writing isYouAreHere directly would leave the
    // marker unchanged.
    void set_IsYouAreHere(bool value);

    bool isYouAreHere = false;
    // A value above 0 requests that league's weekly ranking; 0 or less requests the total ranking.
    int32_t leagueId = 1;
    managed::Ref<UILabel> nameLabel;
    managed::Ref<MorvaEngine::GameObject> youAreHereObject;
    managed::Ref<UISprite> tabSprite;
    managed::Ref<UIToggle> toggle;
    // Replaced on every tab each time an index answer is handled.
    managed::Ptr<Clicked> TabClicked;
};

}  // namespace Assets::Vantor::Scripts::Menus::TeamBattle::Ranking::Tab

namespace Vantor::Menus::TeamBattle::Ranking {

class TeamBattleRankingViewModel;
class TeamBattleRankingCommand;

// One row of the ranking. It is filled once after creation, and list changes replace it with a new
// row.
class RankingListItem : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.TeamBattle.Ranking", RankingListItem, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* meListBaseSpriteName = "list_2";
    static constexpr const char* anotherListBaseSpriteName = "list_1";
    static constexpr const char* rankingBase = "seat_rank";
    static constexpr const char* rank1SpriteName = "seat_rank_1";
    static constexpr const char* rank2SpriteName = "seat_rank_2";
    static constexpr const char* rank3SpriteName = "seat_rank_3";
    static constexpr const char* rankOtherSpriteName = "seat_rank_other";

    // `rankingLeagueId`: the league of the page, stored for the profile screen of a rival.
    void Initialize(Model::TeamBattleRankingPlayerInfoModel* player, int32_t rankingLeagueId);
    // For callers without a page league; the profile screen then receives 0 as leagueId.
    void Initialize(Model::TeamBattleRankingPlayerInfoModel* player) { Initialize(player, 0); }
    void ChangeViewMine(bool mine);
    void ShowEnemyDetail(Model::CharacterModel* character);
    bool get_IsMe() const { return isMe; }
    // Also swaps the row's background, so the flag should be changed through here.
    void set_IsMe(bool value) {
        isMe = value;
        ChangeViewMine(value);
    }

    bool isMe = false;
    managed::Ref<UISprite> listBaseSprite;
    managed::Ref<UISprite> rankingSprite;
    managed::Ref<UISprite> rankLeftSprite;
    managed::Ref<UISprite> rankRightSprite;
    // The leader slots of the row, in display order. The array and its entries may be null.
    managed::Array<::Vantor::Common::CharacterThumbnailHolder*>* thumbnail = nullptr;
    managed::Ref<UILabel> rank;
    managed::Ref<UILabel> userNameLabel;
    managed::Ref<UILabel> winningPointValueLabel;
    // Points to the player record's own array, not to a copy.
    managed::Array<Model::CharacterModel*>* Characters = nullptr;
    int32_t PlayerId = 0;
    // Below 1 means no placing, shown as out of range on the player's own row.
    int32_t Rank = 0;
    // League of the page the row was built for, which can differ from the tab opened since.
    int32_t RankingLeagueId = 0;
};

// Needs Initialize before anything else is called. The On methods in the private part are reached
// only through the bindings made there.
class TeamBattleRankingView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.TeamBattle.Ranking", TeamBattleRankingView, MorvaEngine::MonoBehaviour)
  public:
    using TabButton = Assets::Vantor::Scripts::Menus::TeamBattle::Ranking::Tab::TeamBattleRankingTabButton;
    // Resource path of the row prefab, loaded once per list entry. If it yields nothing, that
    // entry is left out.
    static constexpr const char* rankingListItemPath = "Menus/TeamBattle/Ranking/RankItem";

    void Initialize(TeamBattleRankingViewModel* viewModel, TeamBattleRankingCommand* command);
    void OnClickRankingMoveToMe();
    void OnClickRankingMoveToTop();
    void ChangeRankingPage(int32_t leagueId);
    void CheckSummary();
    // Public and taking the target as their one parameter, because the tween calls them by name
    // and hands the target over.
    void RotateNoImage(MorvaEngine::GameObject* target);
    void RotateTo(MorvaEngine::GameObject* target);
    int32_t get_CurrentLeagueId() const { return currentLeagueId; }

    managed::Ptr<TeamBattleRankingViewModel> viewModel;
    managed::Ptr<TeamBattleRankingCommand> command;
    // The ranking currently chosen, not necessarily the one on display: a tab click changes it
    // before the page arrives. It starts at 0, the total ranking, until the index answer sets the
    // player's league.
    int32_t currentLeagueId = 0;
    managed::Ref<UIScrollView> rankingScrollView;
    managed::Ref<UIGrid> rankingGrid;
    managed::Ref<UIPanel> rankingPanel;
    managed::Ref<MorvaEngine::GameObject> selfRankingButton;
    // May be null, in which case the league is still taken over but no tab is wired.
    managed::Array<TabButton*>* tabButtons = nullptr;
    managed::Ref<CharacterTheater::CharacterTheaterController> characterTheater;
    managed::Ref<MorvaEngine::GameObject> emptyObject;
    managed::Ref<UITexture> emptyTexture;
    managed::Ref<UITexture> emptyTextureShadow;
    managed::Ref<UILabel> emptyLabel;

  private:
    void OnIndex();
    void OnList();
    void OnPage();
    // The parameter next must name a method of this view that accepts the target, as it is called
    // when the delay ends.
    void Swing(MorvaEngine::GameObject* target, float degrees, const char* next);
};

}  // namespace Vantor::Menus::TeamBattle::Ranking
