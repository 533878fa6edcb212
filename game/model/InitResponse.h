#pragma once
// The start-up answer ("init/index", and "tutorial/finish"): the player, teams, characters and items, the
// linked outside accounts, the option flags, the start-up warning, the experience boost in use and the
// news entry to open. Built on a pool worker; nothing of it reaches shared state before the main thread.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Common::Api {
class JsonReader;
}
namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Model {

class BaseItemModel;
class CharacterModel;
class DataLinkModel;
class PlayerModel;
class PlayerWarningMessageModel;
class TeamModel;
class UsedTimeBuffItemModel;

class InitResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", InitResponse, System::Object)
  public:
    using TeamList = System::Collections::Generic::List<TeamModel*>;
    using CharacterList = System::Collections::Generic::List<CharacterModel*>;
    using ItemList = System::Collections::Generic::List<BaseItemModel*>;

    static constexpr const char* PlayerKey = "player";
    static constexpr const char* TeamsKey = "teams";
    static constexpr const char* CharactersKey = "characters";
    static constexpr const char* ItemsKey = "items";
    static constexpr const char* DataLinkKey = "data_link";
    static constexpr const char* NoticeDisplayKey = "is_activity_notification_enabled";
    static constexpr const char* MessageSpeedKey = "message_speed";
    static constexpr const char* UseOfHandKey = "is_control_position_reverse";
    static constexpr const char* HideStoryClearedKey = "is_clear_character_theater";
    static constexpr const char* ScreenZoomKey = "is_heavy_atk_zoom";
    static constexpr const char* ExCutInSkipKey = "is_ex_cut_in_skip";
    static constexpr const char* InviteStatusKey = "invite_status";
    static constexpr const char* PlayerWarningMessageKey = "warning";
    static constexpr const char* UsingExpUpItemKey = "using_exp_up_item";
    static constexpr const char* LandingNewsIdKey = "landing_news_id";

    // Every key in order; FormatException for a missing "player", "data_link", "warning" or
    // "using_exp_up_item" object, or a list key that holds no list. The teams' effects are computed here
    // unless withoutTeamEffects: a record built off the main thread leaves them absent, and the main thread
    // computes them team by team before the teams are shared.
    static InitResponse* CreateFromJson(Common::Api::JsonReader* json);
    static InitResponse* CreateFromJson(Common::Api::JsonReader* json, bool withoutTeamEffects);

    PlayerModel* get_Player() const { return player_; }
    TeamList* get_Teams() const { return teams_; }
    CharacterList* get_Characters() const { return characters_; }
    ItemList* get_Items() const { return items_; }
    DataLinkModel* get_DataLink() const { return dataLink_; }
    bool get_NoticeDisplay() const { return noticeDisplay_; }
    bool get_MessageSpeed() const { return messageSpeed_; }
    bool get_UseOfHand() const { return useOfHand_; }
    bool get_HideStoryCleared() const { return hideStoryCleared_; }
    bool get_ScreenZoom() const { return screenZoom_; }
    bool get_ExCutInSkip() const { return exCutInSkip_; }
    bool get_InviteStatus() const { return inviteStatus_; }
    PlayerWarningMessageModel* get_PlayerWarning() const { return playerWarning_; }
    UsedTimeBuffItemModel* get_UsingExpUpItem() const { return usingExpUpItem_; }
    int32_t get_LandingNewsId() const { return landingNewsId_; }

  private:
    PlayerModel* player_ = nullptr;
    TeamList* teams_ = nullptr;
    CharacterList* characters_ = nullptr;
    ItemList* items_ = nullptr;
    DataLinkModel* dataLink_ = nullptr;
    bool noticeDisplay_ = false;
    bool messageSpeed_ = false;
    bool useOfHand_ = false;
    bool hideStoryCleared_ = false;
    bool screenZoom_ = false;
    bool exCutInSkip_ = false;
    bool inviteStatus_ = false;
    PlayerWarningMessageModel* playerWarning_ = nullptr;
    UsedTimeBuffItemModel* usingExpUpItem_ = nullptr;
    int32_t landingNewsId_ = 0;
};

}  // namespace Vantor::Model
