/*
 * Builds the contents of a well-filled player account from fixed tables and formulas, without
 * randomness, so repeated runs give the same data. Crowd makes the extra players once; the friend
 * relations, the chat lines and FindCrowdPlayer all read that one list, which keeps their ids and
 * names in agreement. FillLargeAccount writes the collection, items, presents and relations into a
 * PlayerStore, while the chat history is only returned to the caller.
 */
#include "tools/sample-server/LargeAccount.h"

#include <iterator>

#include "tools/sample-server/chat/ChatHub.h"

namespace MorvaSampleServer {
namespace {

// The sample's character rows a player can own (101-117 but 107, which the ready account lacks too).
constexpr int32_t kLargeRows[] = {101, 102, 103, 104, 105, 106, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117};
// Every item row the ready account can hold: exp orbs, the soul pieces of each type and size, medals, tickets.
constexpr int32_t kLargeItemRows[] = {1,   2,   101, 102, 103, 104, 105, 106, 107, 108, 109,
                                      110, 111, 112, 113, 114, 115, 116, 117, 118, 902, 1601};
// Crowd ids run on from here without gaps, which lets FindCrowdPlayer turn an id into an index by
// subtraction: 910003 is index 2.
constexpr int64_t kFirstCrowdId = 910001;
constexpr int32_t kCrowdFriends = kLargeAccountFriends - 2;  // Mira and Taro are the other two

// The static list is built on the first call, which C++ guards against concurrent callers, and is
// const afterwards. References and pointers into it therefore stay valid.
const std::vector<CrowdPlayer>& Crowd() {
    static const std::vector<CrowdPlayer> crowd = [] {
        static constexpr const char* kFirst[] = {"Aki", "Ko", "Mi", "Sa", "Ta", "Yu", "Ri", "Na"};
        static constexpr const char* kSecond[] = {"ki", "ko", "to", "mi", "ne", "ya"};
        static constexpr const char* kComments[] = {"毎朝デイリークエスト。", "チームバトルの相手募集中。",
                                                    "ソウルピース集め中。", "よろしく！"};
        std::vector<CrowdPlayer> players;
        for (int32_t i = 0; i < kCrowdFriends; ++i) {
            CrowdPlayer p;
            p.id = kFirstCrowdId + i;
            // The first part changes with each player and the second after every eight, giving 8 *
            // 6 = 48 combinations before a repeat. For i = 9 both indexes are 1, which makes
            // "Koko".
            p.name = std::string(kFirst[i % std::size(kFirst)]) + kSecond[(i / std::size(kFirst)) % std::size(kSecond)];
            p.comment = kComments[i % std::size(kComments)];
            p.leaderId = kLargeRows[i % std::size(kLargeRows)];
            // Levels stay within 5 to 84; i = 12 gives 5 + 84 % 80 = 9.
            p.level = 5 + (i * 7) % 80;
            p.lastLogin = 300 + i * 1800;
            players.push_back(p);
        }
        return players;
    }();
    return crowd;
}

}  // namespace

const CrowdPlayer* FindCrowdPlayer(int64_t id) {
    const std::vector<CrowdPlayer>& crowd = Crowd();
    if (id < kFirstCrowdId || id >= kFirstCrowdId + static_cast<int64_t>(crowd.size())) return nullptr;
    return &crowd[static_cast<size_t>(id - kFirstCrowdId)];
}

StoredCollection LargeAccountCollection() {
    StoredCollection collection;
    // Ids start at 1 and are appended in order, so the character with a given id sits at index id
    // - 1. The linking below depends on this.
    for (int32_t id = 1; id <= kLargeAccountCharacters; ++id) {
        StoredCharacter c;
        c.id = id;
        // There are 16 rows, so id 17 wraps around to row 101 again.
        c.masterId = kLargeRows[(id - 1) % std::size(kLargeRows)];
        c.level = 1 + (id * 7) % 60;
        c.limitBreakLevel = id % 5;
        collection.characters.push_back(c);
    }
    // Index 1 is the character with id 2. Its linked ids 11 and 12 lie just below 13, the lowest
    // id that the loop links.
    collection.characters[1].linkedIds = {11, 12};
    // Bases from 15 on hold the two before them, none of which is a base, a team member or linked elsewhere.
    for (int32_t id = 15; id <= kLargeAccountCharacters; id += 3)
        collection.characters[static_cast<size_t>(id - 1)].linkedIds = {id - 1, id - 2};
    // Team members come from ids 1 to 5, none of which appears in a linkedIds list. The third team
    // is left empty.
    collection.teams = {{1, true, {1, 2, 3}}, {2, false, {4, 5}}, {3, false, {}}};
    return collection;
}

// The amounts add up to exactly kLargeAccountItems. With 22 rows, a total of 50 would give 2 each
// with 6 left over, so six stacks of 3 and sixteen of 2.
std::vector<std::pair<int32_t, int32_t>> LargeAccountItems() {
    std::vector<std::pair<int32_t, int32_t>> items;
    const int32_t rows = static_cast<int32_t>(std::size(kLargeItemRows));
    for (int32_t i = 0; i < rows; ++i) {
        // An even share, the remainder one more each in the first stacks.
        const int32_t amount = kLargeAccountItems / rows + (i < kLargeAccountItems % rows ? 1 : 0);
        items.emplace_back(kLargeItemRows[i], amount);
    }
    return items;
}

// Two fixed friends and the crowd make kLargeAccountFriends entries; the "receive" entry comes on
// top, so the list is one longer.
std::vector<FriendRelation> LargeAccountRelations() {
    std::vector<FriendRelation> relations = {{0, 900001, "friend"}, {0, 900002, "friend"}};
    for (const CrowdPlayer& p : Crowd()) relations.push_back({0, p.id, "friend"});
    relations.push_back({0, 900003, "receive"});
    return relations;
}

// Speakers and texts cycle independently, so the seventh line repeats the first text. The
// remainder by crowd.size() needs a crowd that is not empty, which means kLargeAccountFriends must
// be above 2.
std::vector<ChatHistoryLine> LargeAccountChatHistory() {
    static constexpr const char* kLines[] = {"おはよう！",
                                             "イベントクエスト行く人いる？",
                                             "ステージ1005クリアした！",
                                             "どのソウルピースから？",
                                             "新しいガチャ楽しそう。",
                                             "またね！"};
    const std::vector<CrowdPlayer>& crowd = Crowd();
    std::vector<ChatHistoryLine> lines;
    for (int32_t i = 0; i < kLargeAccountChatLines; ++i) {
        const CrowdPlayer& speaker = crowd[static_cast<size_t>(i) % crowd.size()];
        lines.push_back({speaker.name, speaker.id, kLines[i % std::size(kLines)]});
    }
    return lines;
}

// Stops at the first step that fails, and nothing here undoes the steps before it. Presents and
// relations count as stored when the store returns as many as were passed in.
bool FillLargeAccount(PlayerStore& store, int64_t playerId, const std::vector<StoredPresent>& presents) {
    if (!store.SaveCollection(playerId, LargeAccountCollection())) return false;
    if (!store.SellItems(playerId, LargeAccountItems(), 0)) return false;
    if (store.Presents(playerId, presents).size() != presents.size()) return false;
    // The relations are built a second time just for their number, which is the same because the
    // list is fixed.
    return store.FriendRelations(playerId, LargeAccountRelations()).size() == LargeAccountRelations().size();
}

}  // namespace MorvaSampleServer
