#pragma once
// The handlers of the game server's API, one file per server feature as the client has one request
// class per feature; HandlerTable.cpp maps each path to its handler.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sample-server/ApiTypes.h"

namespace MorvaSampleServer {

struct DrawnCharacter;
struct LeagueStanding;
struct MissionReward;
struct Player;
struct StoredPresent;

// Shared by the handlers. The tutorial's step at which my page leads on to the data download, as the client
// numbers the steps.
constexpr int32_t kStepMyPageToDataDownload = 40;
// The signer's stored player; without one the answer fails with DeviceNotFound.
std::optional<Player> SignerPlayer(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
// The integer member "key": value.
void WriteIntMember(JsonWriter& json, const char* key, int64_t value);

// PlayerAuthenticationHandlers.cpp: sign-up and login of the account scheme.
void HandleRegister(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleLogin(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);

// PlatformHandlers.cpp: the client's version check before login.
void HandleCheckPlatformVersion(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);

// MasterHandlers.cpp: the current master database.
void HandleGetCurrentMasterData(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);

// DataLinkingHandlers.cpp: links to outside accounts, transfers and unlinks.
void HandleLinkWithGameCenter(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleTransferWithGameCenter(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleLinkWithGooglePlayGameServices(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleTransferWithGooglePlayGameServices(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleUnlinkWithGooglePlayGameServices(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleLinkWithFacebook(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleTransferWithFacebook(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleUnlinkWithFacebook(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);

// ChatHandlers.cpp: the chat rooms' login (the chat server's credentials of a room) and logout.
void HandleLoginChatRoom(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleQuitChatMember(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);

// QuestStateHandlers.cpp: the player's quest state (sections, progress, following friends, events); the
// members are written by WriteQuestStateMembers, which the suites read back as the client does.
void WriteQuestStateMembers(JsonWriter& json);
void WriteQuestStateMembers(JsonWriter& json, const std::vector<QuestProgress>& progresses);
// now (Unix seconds) dates the friend who may be followed again in 50 minutes.
void WriteQuestStateMembers(JsonWriter& json, const std::vector<QuestProgress>& progresses, int64_t now);
void HandleGetAllQuests(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);

// QuestBattleHandlers.cpp: quest battles of the four kinds (the path names the kind): the start with the
// drops drawn in advance, the continue, and the finish with its rewards, once per play; the tutorial's
// quests through the same answers, moving the tutorial step on.
void HandleQuestPlay(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleQuestContinue(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleQuestFinish(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleTutorialQuestPlay(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleTutorialQuestFinish(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
// The chapter (section) of one of the sample's main quests, 0 for another id; the main quests that have a stage at
// the level (0 normal, 1 hard, 2 nightmare), ascending.
int32_t MainQuestSection(int64_t questId);
std::vector<int32_t> MainQuestsWithLevel(int32_t level);

// PresentHandlers.cpp: the present box (list, receive) and the daily login bonus.
// Decimal ids joined by "," (an empty text is no ids); false when a piece is no number.
bool ParseIdList(const std::string& text, std::vector<int64_t>& ids);
// The presents a player's first look at the box finds (the home page's badge looks too): the three welcome ones,
// or the sample's full box of 75 when the server keeps one.
std::vector<StoredPresent> WelcomePresents(ServerContext& context);
// The large account's box: the sample's full box and 25 more (LargeAccount.h).
std::vector<StoredPresent> LargePresentBox(int64_t now);
void HandlePresentGetList(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandlePresentReceiveBulk(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleLoginBonusReceive(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);

// PlayerHandlers.cpp: the start-up answer, the tutorial's steps, the profile, settings, warning and my page.
void HandleInit(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleTutorialUpdateTeams(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleTutorialFinish(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleTutorialSkip(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandlePlayerCountName(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandlePlayerUpdateProfile(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandlePlayerCreateWebViewToken(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandlePlayerProfile(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandlePlayerSettingUpdate(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandlePlayerWarningAccept(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
// The home page's badges: the box's presents, the missions' unreceived rewards; one limited-time event open: the
// guerrilla event 10101, whose one quest (also 10101) the quest state lists as open.
constexpr int32_t kSampleGuerrillaEventId = 10101;
void HandleMyPageIndex(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
// The profile statistics' members ("player/profile", and a friend's detail inside its own object): the main quests
// from the player's progresses (how many are cleared, and at each level the furthest one and its chapter).
// The book's counts are the collection's.
// The team battle's from the player's league standing: the league its points put it in, its victories and points.
void WriteProfileMembers(JsonWriter& json, const Player& player, const StoredCollection& collection,
                         const std::vector<QuestProgress>& progresses, const LeagueStanding& league);
// TeamBattleHandlers.cpp: the league a standing's points put the player in (1 to the top league).
int32_t LeagueOf(int32_t point);
// FriendHandlers.cpp: the friend lists and requests, search and detail; invitations; social-network friends.
void HandleFriendGetLists(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleFriendAllowDemand(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleFriendSendDemand(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleFriendRefuseDemand(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleFriendRefuseAllReceiveDemand(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleFriendCancelDemand(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleFriendSearch(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleFriendRemoveFriend(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleFriendDetail(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleInviteCreateUrl(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleInviteGetInfo(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleFacebookUpdateFriends(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
// The sample's other players, who have no account on this server (the league offers them as rivals too).
struct SampleOtherPlayer {
    int64_t id;
    const char* name;
    const char* comment;
    int32_t leaderId;
    int32_t level;
};
std::vector<SampleOtherPlayer> SampleOtherPlayers();
// The relation of the player to the other player: "friend", "send", "receive" or "none".
std::string FriendStatusOf(ServerContext& context, int64_t playerId, int64_t otherId);

// EconomyHandlers.cpp: the mission state, the item list, the gacha, the experience boost, the character box's
// extension, store receipts, serial codes and the wallet.
void HandleMissionGetAll(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleItemList(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleGachaPlay(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
// The tutorial's free draw, once, moving the step on to the team edit.
void HandleTutorialGachaPlay(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandlePurchaseExpUpItem(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandlePurchaseMaxCharacter(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandlePurchaseMaxTeam(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleAppleFeatureDeliver(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleSerialCodeRegister(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleWalletAmount(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleChargeHistory(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleUseGoldHistory(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleUseCoinHistory(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
// A cleared mission's reward (the character of its row), once; shop products for gold; the sale of
// characters; the Android store's payload before a purchase and its delivery after, credited once per order.
void HandleMissionReceive(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
// The mission state's four lists ("mission_free" and "mission_period" with the rewards' state, the two
// progress lists), and a receive's "contents"; the client's suites read them back as the client does.
void WriteMissionStateMembers(JsonWriter& json, const std::vector<MissionReward>& rewards, const std::string& now);
void WriteMissionContentsMember(JsonWriter& json, const std::vector<DrawnCharacter>& granted);
void HandleShopPurchase(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleResourceSell(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleGooglePlayPrePurchase(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleGooglePlayPurchaseFinished(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
// The gold a store product credits, as the sample's m_apple_product rows sell it; none for another product.
std::optional<int32_t> GoldPackQuantity(std::string_view productId);
// One purchase a store receipt names.
struct ReceiptPurchase {
    std::string productId;
    std::string transactionId;
    std::string bundleId;  // the receipt's
    int32_t quantity = 0;
    int64_t purchaseDateMs = 0;
    std::string signature;  // Base64; empty when the entry has none
};
// The store's receipt: Base64 of a JSON object with its "bundleId" and one "purchase" (a transaction's own receipt)
// or the application's "inApp" list; entries without both texts (or with an empty transaction) are left out.
// Reading checks no signature: StoreReceiptSignedText gives what each entry's "signature" must cover.
bool ReadStoreReceipt(std::string_view receipt, std::vector<ReceiptPurchase>& purchases);
// The lines a receipt entry's signature covers, as the store signs them.
std::string StoreReceiptSignedText(const ReceiptPurchase& purchase);

// TeamHandlers.cpp: characters (list, book, links, limit breaks), soul-piece boards and teams.
void HandleCharacterGetAll(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleCharacterBook(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleApplyLink(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleLimitBreakExecute(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleSoulPieceIndex(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleSoulPieceUpdate(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleUseSpecialSoulPiece(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleTeamGetAll(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleTeamUpdate(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
// Stores the team edit of a request's "json" (team/update_teams' form) into the player's collection, which it
// leaves in `collection`; false, with the answer failed, for an edit of teams or characters the player does not have.
bool StoreTeamEdit(const std::string& text, ServerContext& context, const Player& player, ApiAnswer& answer,
                   StoredCollection& collection);

// TeamBattleHandlers.cpp: the team-battle league against the seed's NPC players.
// The in-game day (the game's zone, UTC+9) of a moment in Unix seconds, in days since 1970.
int64_t InGameDay(int64_t unixSeconds);
// Noon of the in-game day holding the moment, in Unix seconds: a start that leaves twelve hours before the day turns.
int64_t InGameNoon(int64_t unixSeconds);
// The free battles the player has left at now: three an in-game day.
int32_t FreeLeagueBattlesLeft(const LeagueStanding& standing, int64_t now);
void HandleTeamBattleIndex(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleTeamBattlePrepare(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleTeamBattleRematching(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleTeamBattlePlay(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleTeamBattleFinish(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleTeamBattleWeeklyRanking(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);
void HandleTeamBattleTotalRanking(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);

// SampleHandlers.cpp: the developer test route of the sample request.
void HandleSampleInfo(const ApiRequest& request, ServerContext& context, ApiAnswer& answer);

}  // namespace MorvaSampleServer
