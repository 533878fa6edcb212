#pragma once
// The large account (--account large): a ready player whose lists are long, so that each list screen can be timed
// with the lengths a long-playing player has: 300 characters, 300 items and soul pieces (every soul piece, the exp
// orbs, rare medals and gacha tickets of the sample, in stacks of 13-14), 100 presents, 50 friends and a request
// received, and 150 lines of history in the first chat room. Its quests are the ready account's.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample-server/PlayerStore.h"

namespace MorvaSampleServer {

struct ChatHistoryLine;

inline constexpr int32_t kLargeAccountCharacters = 300;
inline constexpr int32_t kLargeAccountItems = 300;
inline constexpr int32_t kLargeAccountPresents = 100;
inline constexpr int32_t kLargeAccountFriends = 50;
inline constexpr int32_t kLargeAccountChatLines = 150;

// A player of the large account's friend list who is no account of this server (ids from 910001).
struct CrowdPlayer {
    int64_t id = 0;
    std::string name;
    std::string comment;
    int32_t leaderId = 0;
    int32_t level = 0;
    int32_t lastLogin = 0;  // seconds ago
};
// Null for an id that is none of them.
const CrowdPlayer* FindCrowdPlayer(int64_t id);

// The collection: characters 1-300 of the sample's rows, the sample's three teams, Haru (2) holding Sho and Ema as in
// the sample, and from character 15 on every third one the base of the two before it.
StoredCollection LargeAccountCollection();
// The item stacks, 300 pieces in all.
std::vector<std::pair<int32_t, int32_t>> LargeAccountItems();
// The friend list's first relations: the sample's (Mira and Taro friends, Sana's request) and 48 crowd friends.
std::vector<FriendRelation> LargeAccountRelations();
// The first chat room's history: the friends' lines, oldest first.
std::vector<ChatHistoryLine> LargeAccountChatHistory();

// Writes a new large account's lists into the state: its collection, items, present box (the sample's full box and
// 25 more) and friends. False when the state refused a write.
bool FillLargeAccount(PlayerStore& store, int64_t playerId, const std::vector<StoredPresent>& presents);

}  // namespace MorvaSampleServer
