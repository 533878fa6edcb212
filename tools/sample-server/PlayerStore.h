#pragma once
// Player state in a SQLite file, so a second run of the server continues the same accounts. Every
// statement is parameterised; callers serialise access (the server runs one handler at a time).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace MorvaSampleServer {

// Who a sign-up makes: a player at the tutorial's start, one past it with quests 1-5 behind it, a veteran: a ready
// player who has cleared every main quest but the story's last (quests 1-12), so its next clear is the story's end, or
// a large one: a ready player whose lists are long (LargeAccount.h), for timing the list screens.
enum class AccountKind { New, Ready, Veteran, Large };

// How the master database's state request answers, for trying the client's failure roads: as it should;
// with the file's hash in capitals (never the client's own, so every start downloads the file again,
// which still matches it); with status 500; with an error code.
enum class MasterFault { None, ChangedHash, ServerError, ErrorCode };

struct Account {
    int64_t userId = 0;
    std::string deviceId;
    std::string commonKey;       // key bytes
    int32_t authCount = 0;       // the last login counter accepted (0 before the first login)
    std::string sessionKey;      // key bytes of the current login; empty before the first
    int64_t sessionStarted = 0;  // unix seconds of the current login
};

// A signed request's id as the state keeps it: the hash of the body it came with and, once answered, the answer
// (kept for resends a shorter time than the id itself).
struct SignedRequestRecord {
    std::string bodyHash;  // SHA-256 bytes
    bool answered = false;
    std::string answer;
    std::string signature;
};

// The player record the client reads (its "player" object).
struct Player {
    int64_t id = 0;
    std::string name;
    std::string comment;
    int32_t level = 1;
    int32_t exp = 0;
    int32_t ap = 0;
    int32_t coin = 0;
    int32_t gold = 0;
    int32_t friendPoint = 0;
    int32_t maxCharacter = 0;
    int32_t maxTeam = 0;
    int32_t friendMax = 0;
    int32_t totalLoginCount = 0;
    int32_t userType = 0;        // 0 tutorial, 1 normal
    int32_t tutorialStatus = 0;  // the tutorial step reached
    std::string lastLoginDate;   // "yyyy-MM-dd HH:mm:ss", empty before the first login
    std::string lastLoginCountUpdated;
    int32_t presentCount = 0;  // the presents waiting in the box: counted as the player is loaded, never stored
};

// A present waiting in the player's box: its tab ("other", "ap", "friend_point") and what it gives.
struct StoredPresent {
    int64_t id = 0;
    std::string group;
    std::string description;
    std::string contentType;  // "coin", "common_gold", "friend_point", "ap" credit the player record
    int32_t contentId = 0;
    int32_t amount = 0;
    std::string created;
    std::string expiration;
};

// The option settings the client sends ("playerSetting/update") and the start-up answer carries.
struct PlayerSettings {
    int32_t noticeDisplay = 1;
    int32_t messageSpeed = 1;
    int32_t useOfHand = 0;
    int32_t hideStoryCleared = 0;
    int32_t screenZoom = 1;
    int32_t exCutInSkip = 0;
};

// One friend relation seen from a player: the other player and "friend", "send" (asked by this player)
// or "receive" (asked of this player).
struct FriendRelation {
    int64_t id = 0;
    int64_t otherId = 0;
    std::string state;
};

// The player texts the profile request changes.
enum class ProfileText { Name, Comment };

// One line of the wallet's ledger: gold bought in the store ("charge"), gold spent ("use_gold") or coins
// spent ("use_coin"); amounts are positive.
struct WalletEntry {
    int64_t id = 0;
    std::string kind;
    std::string reason;
    int32_t gold = 0;
    int32_t coin = 0;
    int64_t requestTime = 0;  // unix seconds
    std::string created;      // "yyyy-MM-dd HH:mm:ss"
    std::string yen;          // the price paid, for a charge
};

// A character the player drew: its own id (above the owned collection's) and its master row.
struct DrawnCharacter {
    int64_t id = 0;
    int32_t masterId = 0;
};

// A character the player owns, as features change it: its level, limit breaks and the characters linked
// to it (its children).
struct StoredCharacter {
    int32_t id = 0;
    int32_t masterId = 0;
    int32_t level = 1;
    int32_t limitBreakLevel = 0;
    std::vector<int32_t> linkedIds;
    // The soul-piece board's bought nodes (node id to the highest level), read with the collection; kept in a
    // table of their own, not stored with it.
    std::vector<std::pair<int32_t, int32_t>> soulNodes;
    // The experience last fed, read with the collection (0 before any feed).
    int64_t fedExp = 0;
};
// A team: its members in slot order (at most three), one team of the player's being the main one.
struct StoredTeam {
    int32_t id = 0;
    bool main = false;
    std::vector<int32_t> members;
};
struct StoredCollection {
    std::vector<StoredCharacter> characters;
    std::vector<StoredTeam> teams;
    // Drawn characters a limit break used up (drawn ones are not stored here until a change).
    std::vector<int32_t> consumedIds;
};
// The player's standing in the team-battle league and the battle in progress (battleId 0 when none).
struct LeagueStanding {
    int32_t point = 0;
    int32_t successive = 0;
    int32_t totalVictory = 0;
    int32_t battles = 0;
    int64_t battleId = 0;
    int64_t battleEnemyId = 0;
    int32_t battleTeamId = 0;
    int32_t defeats = 0;  // losses in a row
    int64_t freeDay = 0;  // the in-game day (UTC+9, days since 1970) of the free battles used
    int32_t freeUsed = 0;
};

// A quest battle the player started: what the play answer decided, and once finished the finish
// answer's members as sent, so a repeated finish gets the same answer and no second reward.
struct QuestPlay {
    int64_t playLogId = 0;
    std::string kind;  // "main", "weekly", "guerrilla", "limited"
    int32_t questId = 0;
    int32_t level = 0;  // 0 normal, 1 hard, 2 nightmare
    int32_t stageId = 0;
    int32_t teamId = 0;
    // The character the play's enemies drop as a present box (its master row), 0 for none.
    int32_t dropCharacterId = 0;
    bool finished = false;
    std::string answer;  // the finish answer's members as one JSON object
};

// A cleared mission whose reward the player may receive: its reward id (what "mission/receive" names), the
// mission ("free" or "period" and its row), the period it was cleared in (the day of a daily mission, empty
// for one cleared once) and whether its reward was received.
struct MissionReward {
    int64_t rewardId = 0;
    std::string kind;
    int32_t missionId = 0;
    std::string period;
    bool received = false;
};

// The player's best result on one quest at one difficulty.
struct QuestProgress {
    std::string kind;
    int32_t questId = 0;
    int32_t level = 0;
    int32_t clearTimeMs = 0;  // the best clear time
    std::string missions;     // one '1' or '0' per stage mission slot, cleared at least once
};

class PlayerStore {
  public:
    PlayerStore() = default;
    ~PlayerStore();
    PlayerStore(const PlayerStore&) = delete;
    PlayerStore& operator=(const PlayerStore&) = delete;

    // Opens (creating) the state file; reset removes an earlier one first. The file is readable by
    // its owner only: it holds the accounts' common keys.
    bool Open(const std::string& path, bool reset, std::string& error);
    void Close();

    std::optional<Account> FindByDeviceId(const std::string& deviceId);
    std::optional<Account> FindByUserId(int64_t userId);
    // The user id the next account gets.
    int64_t NextUserId();
    // Stores a new account and its player (a ready one with ReadyQuestProgresses); false when the device id is
    // taken or the write fails.
    bool CreateAccount(const Account& account, const Player& player, AccountKind kind);
    // Records an accepted login: the counter, the new session key and when it began, the login time, the login count.
    bool RecordLogin(int64_t userId, int32_t authCount, const std::string& loginDate, const std::string& sessionKey,
                     int64_t now);
    // Accounts of an older state file that logged in before their session keys were kept.
    std::vector<Account> AccountsWithoutSessionKey();
    bool SetSessionKey(int64_t userId, const std::string& sessionKey, int64_t started);
    // Signed request ids, per account. Claim records a new id with its body's hash (false when the id is known
    // already or the write fails); Answered keeps its answer for resends; Release forgets an id whose request
    // changed nothing (an error, a fault of the server), so that the client's retry runs it.
    std::optional<SignedRequestRecord> FindSignedRequest(int64_t userId, const std::string& requestId);
    bool ClaimSignedRequest(int64_t userId, const std::string& requestId, const std::string& bodyHash, int64_t now);
    // The state file's last error (SQLite's code and message), for a log line about a failed call.
    std::string LastError() const;
    bool StoreSignedAnswer(int64_t userId, const std::string& requestId, const std::string& answer,
                           const std::string& signature);
    void ReleaseSignedRequest(int64_t userId, const std::string& requestId);
    // Drops the ids seen before idsBefore and the answers kept from before answersBefore (unix seconds).
    void PruneSignedRequests(int64_t idsBefore, int64_t answersBefore);
    int64_t CountSignedRequests(int64_t userId);
    std::optional<Player> LoadPlayer(int64_t playerId);
    // Links to outside accounts ("game_center", "gpgs", "facebook"): the game account an outside id is
    // linked to, a new link (false when the id is linked already), and the removal of this account's link.
    std::optional<int64_t> FindLinkedUser(const std::string& kind, const std::string& externalId);
    bool Link(const std::string& kind, const std::string& externalId, int64_t userId);
    bool Unlink(const std::string& kind, const std::string& externalId, int64_t userId);
    // Whether this account holds a link of that kind.
    bool HasLink(const std::string& kind, int64_t userId);
    // The outside id this account is linked to by that kind, if any.
    std::optional<std::string> LinkedId(const std::string& kind, int64_t userId);
    // The present box. The first look at a player's box fills it with the given presents once.
    std::vector<StoredPresent> Presents(int64_t playerId, const std::vector<StoredPresent>& firstPresents);
    bool AddPresent(int64_t playerId, const StoredPresent& present);
    // Takes the presents of these ids the player holds out of the box, credits their currencies and adds their
    // characters to the collection, all or nothing; the ids not held are left out of the result.
    std::optional<std::vector<StoredPresent>> ReceivePresents(int64_t playerId, const std::vector<int64_t>& ids);
    // The daily login bonus: the day count after a login on this day (counted once per day) and
    // whether this call counted it.
    std::optional<std::pair<int32_t, bool>> CountLoginBonusDay(int64_t playerId, const std::string& day);
    // Marks a cleared mission ("free" or "period") as told to the player for the period key (the day for a
    // daily mission, empty for one told once); true only the first time.
    bool MarkMissionReported(int64_t playerId, const std::string& kind, int32_t missionId, const std::string& period);
    // The missions marked cleared, oldest first, with their reward state.
    std::vector<MissionReward> MissionRewards(int64_t playerId);
    // Marks these rewards received and adds the characters they give, all or nothing; false when one of
    // them was received before or the write failed. The characters' new ids are written back.
    bool ReceiveMissionRewards(int64_t playerId, const std::vector<int64_t>& rewardIds,
                               std::vector<DrawnCharacter>& granted);

    // The profile's name or comment; false when no such player.
    bool UpdateProfileText(int64_t playerId, ProfileText which, const std::string& value);
    int64_t CountPlayersNamed(const std::string& name);
    // The tutorial's progress: user type (0 in the tutorial, 1 after) and the step reached.
    bool SetTutorial(int64_t playerId, int32_t userType, int32_t tutorialStatus);
    // The stored settings, or the defaults before the first change.
    PlayerSettings LoadSettings(int64_t playerId);
    bool SaveSettings(int64_t playerId, const PlayerSettings& settings);
    // The start-up warnings the player agreed to.
    bool IsWarningAccepted(int64_t playerId, int64_t messageId);
    bool AcceptWarning(int64_t playerId, int64_t messageId);
    // The player's friend relations; the first look gives the player the first relations once.
    std::vector<FriendRelation> FriendRelations(int64_t playerId, const std::vector<FriendRelation>& first);
    // The new relation's id, 0 when the write fails.
    int64_t AddFriendRelation(int64_t playerId, int64_t otherId, const std::string& state);
    // The player's relation of that id in the state `from`, moved to `to`; none when there is no such one.
    std::optional<FriendRelation> ChangeFriendRelation(int64_t playerId, int64_t relationId, const std::string& from,
                                                       const std::string& to);
    void ChangeFriendRelationWith(int64_t playerId, int64_t otherId, const std::string& from, const std::string& to);
    // The player's relation of that id in that state, removed; none when there is no such one.
    std::optional<FriendRelation> RemoveFriendRelation(int64_t playerId, int64_t relationId, const std::string& state);
    void RemoveFriendRelationWith(int64_t playerId, int64_t otherId);
    // Accounts whose player has exactly that name, at most `limit`.
    std::vector<int64_t> PlayersNamed(const std::string& name, int64_t limit);
    // The player's characters and teams once a feature changed them; none before (the sample collection).
    std::optional<StoredCollection> LoadCollection(int64_t playerId);
    // Replaces the stored collection whole, in one transaction.
    bool SaveCollection(int64_t playerId, const StoredCollection& collection);
    // Drops the stored collection (the tutorial's, at its end), in one transaction: the sample collection again.
    bool ForgetCollection(int64_t playerId);
    // The player's item stacks once a sale changed them, in their order; none before (the sample's stacks).
    std::optional<std::vector<std::pair<int32_t, int32_t>>> LoadHeldItems(int64_t playerId);
    // Replaces the item stacks with what remains after a sale (emptied stacks kept at 0) and credits the coins.
    bool SellItems(int64_t playerId, const std::vector<std::pair<int32_t, int32_t>>& remaining, int32_t coins);
    // The same for a purchase paid in items and coins; refused when the coins are short.
    bool SpendItems(int64_t playerId, const std::vector<std::pair<int32_t, int32_t>>& remaining, int32_t coins);
    // Replaces the collection with what remains after a sale and credits the sale's coins, in one transaction.
    bool SellCharacters(int64_t playerId, const StoredCollection& remaining, int32_t coins);
    // A character's soul-piece board: node id to the highest level unlocked.
    std::vector<std::pair<int32_t, int32_t>> SoulPieceNodes(int64_t playerId, int32_t characterId);
    bool SetSoulPieceNode(int64_t playerId, int32_t characterId, int32_t nodeId, int32_t level);
    // A character's experience as last fed (0 before any feed).
    int64_t CharacterExpOf(int64_t playerId, int32_t characterId);
    bool SetCharacterExp(int64_t playerId, int32_t characterId, int64_t exp);
    LeagueStanding LoadLeague(int64_t playerId);
    bool SaveLeague(int64_t playerId, const LeagueStanding& standing);
    // Whether the league top has shown the player last week's result; marking it is kept.
    bool LeagueWeeklyResultSeen(int64_t playerId);
    bool MarkLeagueWeeklyResultSeen(int64_t playerId);
    // Quest battles: a new play (its play-log id), a play of this player, the player's progress, and the
    // finish, which credits coins and experience, keeps the best time and the missions ever cleared, adds a
    // dropped character (its new id written back) and stores the answer, all or nothing; a play finished
    // already is refused. The answer is written once the character is added, so it can list it.
    std::optional<int64_t> StartQuestPlay(int64_t playerId, const QuestPlay& play);
    std::optional<QuestPlay> FindQuestPlay(int64_t playerId, int64_t playLogId);
    std::vector<QuestProgress> QuestProgresses(int64_t playerId);
    bool FinishQuestPlay(int64_t playerId, int64_t playLogId, int32_t coins, int32_t exp, const QuestProgress* cleared,
                         DrawnCharacter* dropped, const std::function<std::string()>& answer);

    // Spends gold and coins and writes the ledger's lines, all or nothing; false when the player has too
    // little. A drawn character, when given, joins the player's drawn characters in the same step; its new
    // id is written back.
    // The character box's size grows by maxCharacterDelta in the same step.
    bool Spend(int64_t playerId, int32_t gold, int32_t coin, const std::string& reason, int64_t now,
               DrawnCharacter* drawn = nullptr, int32_t maxCharacterDelta = 0, int32_t maxTeamDelta = 0);
    // A draw of several characters: the gold, the ledger's line and every character, all or nothing.
    bool SpendOnDraws(int64_t playerId, int32_t gold, const std::string& reason, int64_t now,
                      std::vector<DrawnCharacter>& drawn);
    std::vector<DrawnCharacter> DrawnCharacters(int64_t playerId);
    // A draw paid with items (gacha tickets): the item stacks replaced with what remains after it and every
    // drawn character added, all or nothing.
    bool DrawWithItems(int64_t playerId, const std::vector<std::pair<int32_t, int32_t>>& remaining,
                       std::vector<DrawnCharacter>& drawn);
    // Spends gold on a shop product and credits its coins or AP, with the ledger's line, all or nothing;
    // false when the player has too little gold.
    bool Buy(int64_t playerId, int32_t gold, int32_t coinGain, int32_t apGain, const std::string& reason, int64_t now);
    // The same for a product paid with friend points (no ledger line: the wallet lists gold and coins only).
    bool BuyWithFriendPoints(int64_t playerId, int32_t friendPoints, int32_t coinGain, int32_t apGain);
    // Takes a quest's AP; false when the player has less.
    bool SpendAp(int64_t playerId, int32_t ap);
    // The developer payloads handed out before Android store purchases: one is kept with the player and the
    // product it was asked for; the product of a payload this player was given, none otherwise.
    bool AddStorePayload(const std::string& payload, int64_t playerId, const std::string& productId);
    std::optional<std::string> StorePayloadProduct(const std::string& payload, int64_t playerId);
    // Credits a store transaction's gold once: true when this call credited it, false when the transaction
    // was credited before (nothing changes); none when the write failed.
    // The player a store transaction was credited to, none when it is new.
    std::optional<int64_t> TransactionOwner(const std::string& transactionId);
    std::optional<bool> CreditTransaction(int64_t playerId, const std::string& transactionId, int32_t gold,
                                          const std::string& reason, const std::string& yen, int64_t now);
    // The ledger's lines of one kind, newest first.
    std::vector<WalletEntry> WalletEntries(int64_t playerId, const std::string& kind);
    // Enters a campaign's serial code once per player: true when this call entered it.
    std::optional<bool> RegisterSerialCode(int64_t playerId, int64_t campaignId);
    // The running experience boost's end (unix seconds), 0 when none was bought; a purchase sets it.
    int64_t ExpUpEnd(int64_t playerId);
    bool SetExpUpEnd(int64_t playerId, int64_t end);

  private:
    bool ReplaceItemsAndCoin(int64_t playerId, const std::vector<std::pair<int32_t, int32_t>>& remaining,
                             int64_t coins);
    bool SpendAll(int64_t playerId, int32_t gold, int32_t coin, const std::string& reason, int64_t now,
                  DrawnCharacter* drawn, size_t drawnCount, int32_t maxCharacterDelta, int32_t maxTeamDelta);
    bool Execute(const char* sql, std::string& error);
    // The collection's rows replaced, inside the caller's transaction.
    bool WriteCollection(int64_t playerId, const StoredCollection& collection);
    bool WriteWalletEntry(int64_t playerId, const WalletEntry& entry);
    std::optional<Account> FindAccount(const char* sql, const std::string* text, int64_t number);

    sqlite3* db_ = nullptr;
};

// The player a sign-up makes for the kind.
Player MakeStartingPlayer(int64_t playerId, const std::string& name, AccountKind kind);
// What a ready account has played: the main quests 1-5 (chapter 1's first area and two stages of its second)
// cleared on normal, with their best times and the stage missions met.
std::vector<QuestProgress> ReadyQuestProgresses();
// What a veteran has played: the ready account's quests and the main quests 6-12 on normal.
std::vector<QuestProgress> VeteranQuestProgresses();

}  // namespace MorvaSampleServer
