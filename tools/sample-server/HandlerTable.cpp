// Every path of the game server's API: its method, how it is signed, and its handler. A feature adds
// its handler file under handlers/, declares the handlers in handlers/Handlers.h and lists them here.
#include "tools/sample-server/handlers/Handlers.h"

namespace MorvaSampleServer {

namespace {

// Each row gives a path, its method, its signing and its handler. The first four rows use
// ApiSigning::None, and every row after them uses ApiSigning::Session; only the platform version
// and master data rows are Get. Two paths may share a handler, as sample/info and sample/get_info
// do. Paths are written without a leading "/" and with letters, digits, "_" and "/" only.
// ValidApiPath in the fault parser accepts just that alphabet, so a path with another character,
// such as "-", could not be named as a fault's target.
constexpr ApiHandlerEntry kApiHandlers[] = {
    {"player_authentication/register", ApiMethod::Post, ApiSigning::None, &HandleRegister},
    {"player_authentication/login", ApiMethod::Post, ApiSigning::None, &HandleLogin},
    {"platform/check_platform_version", ApiMethod::Get, ApiSigning::None, &HandleCheckPlatformVersion},
    {"master/get_current_master_data", ApiMethod::Get, ApiSigning::None, &HandleGetCurrentMasterData},
    {"sample/info", ApiMethod::Post, ApiSigning::Session, &HandleSampleInfo},
    {"sample/get_info", ApiMethod::Post, ApiSigning::Session, &HandleSampleInfo},
    {"data_linking/link_with_game_center", ApiMethod::Post, ApiSigning::Session, &HandleLinkWithGameCenter},
    {"data_linking/transfer_with_game_center", ApiMethod::Post, ApiSigning::Session, &HandleTransferWithGameCenter},
    {"data_linking/link_with_google_play_game_services", ApiMethod::Post, ApiSigning::Session,
     &HandleLinkWithGooglePlayGameServices},
    {"data_linking/transfer_with_google_play_game_services", ApiMethod::Post, ApiSigning::Session,
     &HandleTransferWithGooglePlayGameServices},
    {"data_linking/unlink_with_google_play_game_services", ApiMethod::Post, ApiSigning::Session,
     &HandleUnlinkWithGooglePlayGameServices},
    {"data_linking/link_with_facebook", ApiMethod::Post, ApiSigning::Session, &HandleLinkWithFacebook},
    {"data_linking/transfer_with_facebook", ApiMethod::Post, ApiSigning::Session, &HandleTransferWithFacebook},
    {"data_linking/unlink_with_facebook", ApiMethod::Post, ApiSigning::Session, &HandleUnlinkWithFacebook},
    {"chat/login_chat_room", ApiMethod::Post, ApiSigning::Session, &HandleLoginChatRoom},
    {"chat/quit_chat_member", ApiMethod::Post, ApiSigning::Session, &HandleQuitChatMember},
    {"present/get_list", ApiMethod::Post, ApiSigning::Session, &HandlePresentGetList},
    {"present/receive_bulk", ApiMethod::Post, ApiSigning::Session, &HandlePresentReceiveBulk},
    {"login_bonus/receive", ApiMethod::Post, ApiSigning::Session, &HandleLoginBonusReceive},
    {"current_quest_state/get_all_quests", ApiMethod::Post, ApiSigning::Session, &HandleGetAllQuests},
    {"init/index", ApiMethod::Post, ApiSigning::Session, &HandleInit},
    {"tutorial/update_teams", ApiMethod::Post, ApiSigning::Session, &HandleTutorialUpdateTeams},
    {"tutorial/finish", ApiMethod::Post, ApiSigning::Session, &HandleTutorialFinish},
    {"debug_api/tutorial_skip", ApiMethod::Post, ApiSigning::Session, &HandleTutorialSkip},
    {"player/count_name", ApiMethod::Post, ApiSigning::Session, &HandlePlayerCountName},
    {"player/update_profile", ApiMethod::Post, ApiSigning::Session, &HandlePlayerUpdateProfile},
    {"player/create_web_view_token", ApiMethod::Post, ApiSigning::Session, &HandlePlayerCreateWebViewToken},
    {"player/profile", ApiMethod::Post, ApiSigning::Session, &HandlePlayerProfile},
    {"playerSetting/update", ApiMethod::Post, ApiSigning::Session, &HandlePlayerSettingUpdate},
    {"playerWarning/accept", ApiMethod::Post, ApiSigning::Session, &HandlePlayerWarningAccept},
    {"mypage/index", ApiMethod::Post, ApiSigning::Session, &HandleMyPageIndex},
    {"mission/get_all", ApiMethod::Post, ApiSigning::Session, &HandleMissionGetAll},
    {"item/list", ApiMethod::Post, ApiSigning::Session, &HandleItemList},
    {"gacha/play", ApiMethod::Post, ApiSigning::Session, &HandleGachaPlay},
    {"shop/purchase_exp_up_item", ApiMethod::Post, ApiSigning::Session, &HandlePurchaseExpUpItem},
    {"apple_feature_delivery/deliver", ApiMethod::Post, ApiSigning::Session, &HandleAppleFeatureDeliver},
    {"serial_code/register", ApiMethod::Post, ApiSigning::Session, &HandleSerialCodeRegister},
    {"wallet_history/get_wallet_amount", ApiMethod::Post, ApiSigning::Session, &HandleWalletAmount},
    {"wallet_history/get_charge_history", ApiMethod::Post, ApiSigning::Session, &HandleChargeHistory},
    {"wallet_history/get_use_gold_history", ApiMethod::Post, ApiSigning::Session, &HandleUseGoldHistory},
    {"wallet_history/get_use_coin_history", ApiMethod::Post, ApiSigning::Session, &HandleUseCoinHistory},
    {"friend_list/get_lists", ApiMethod::Post, ApiSigning::Session, &HandleFriendGetLists},
    {"friend_list/allow_demand", ApiMethod::Post, ApiSigning::Session, &HandleFriendAllowDemand},
    {"friend_list/send_demand", ApiMethod::Post, ApiSigning::Session, &HandleFriendSendDemand},
    {"friend_list/refuse_demand", ApiMethod::Post, ApiSigning::Session, &HandleFriendRefuseDemand},
    {"friend_list/refuse_all_receive_demand", ApiMethod::Post, ApiSigning::Session,
     &HandleFriendRefuseAllReceiveDemand},
    {"friend_list/cancel_demand", ApiMethod::Post, ApiSigning::Session, &HandleFriendCancelDemand},
    {"friend_list/friend_search", ApiMethod::Post, ApiSigning::Session, &HandleFriendSearch},
    {"friend_list/remove_friend", ApiMethod::Post, ApiSigning::Session, &HandleFriendRemoveFriend},
    {"friend_list/detail", ApiMethod::Post, ApiSigning::Session, &HandleFriendDetail},
    {"invite/create_url", ApiMethod::Post, ApiSigning::Session, &HandleInviteCreateUrl},
    {"invite/get_info", ApiMethod::Post, ApiSigning::Session, &HandleInviteGetInfo},
    {"facebook/update_facebook_friends", ApiMethod::Post, ApiSigning::Session, &HandleFacebookUpdateFriends},
};

}  // namespace

// The span takes its length from the array's type, so an added row is included without a count to
// update. The array has static storage, so the view stays valid for the whole run and callers
// neither copy nor free it. Since kApiHandlers is local to this file, other files reach the rows
// through this function, and the const element type keeps them from changing any.
std::span<const ApiHandlerEntry> ApiHandlerTable() { return kApiHandlers; }

}  // namespace MorvaSampleServer
