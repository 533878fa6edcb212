// The friend routes: a player's first look at the list finds two friends (Mira and Taro, who also
// follow the player in quests and chat) and one request received (from Sana); requests can be sent to
// other accounts, allowed, refused, cancelled, and friends removed; the search finds sample players
// and accounts by name or id; the detail shows a player's main team and profile. The invitation routes
// answer the invitation addresses (messages from the sample's m_invite_message rows, which carry the
// "$$INVITE_URL$$" placeholder) and the invitation statistics; the social-network friend update is
// acknowledged.
#include <rapidjson/document.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/sample-server/LargeAccount.h"
#include "tools/sample-server/PlayerCollection.h"
#include "tools/sample-server/PlayerJson.h"
#include "tools/sample-server/ServerContext.h"
#include "tools/sample-server/handlers/Handlers.h"

namespace MorvaSampleServer {
namespace {

// The sample players who are no accounts of this server.
struct SamplePlayer {
    int64_t id;
    const char* name;
    const char* comment;
    int32_t leaderId;
    int32_t level;
    int32_t lastLogin;  // seconds ago
};
// These ids are looked up before crowd players and stored accounts, so an account sharing one of
// them would be shown as the sample player. FirstRelations repeats the ids by hand: a row removed
// here but left there resolves to nobody unless another source has that id, and then drops out of
// the lists.
constexpr SamplePlayer kSamplePlayers[] = {
    {900001, "Mira", "チャットで声をかけてね！", 10001, 32, 120},
    {900002, "Taro", "週末プレイヤーです。", 10002, 18, 7200},
    {900003, "Sana", "フレンド募集中です。", 101, 9, 600},
};

// Handed to the store with each read of a player's relations, so all readers in this file start
// from the same set. The ids are 0 here, while ReadId accepts only positive ones: Sana's request
// can be allowed or refused only under an id other than this 0.
std::vector<FriendRelation> FirstRelations() {
    return {{0, 900001, "friend"}, {0, 900002, "friend"}, {0, 900003, "receive"}};
}

// The result points into the constant table, so it stays valid and is never owned by the caller;
// nullptr means the id belongs to no sample player.
const SamplePlayer* FindSamplePlayer(int64_t id) {
    for (const SamplePlayer& p : kSamplePlayers)
        if (p.id == id) return &p;
    return nullptr;
}

// A friend object for the other player of a relation (or of a search); false when nobody has that id.
// snsName: the name on the social network, for the social-network friends only.
bool WriteFriendObject(JsonWriter& json, ServerContext& context, int64_t otherId, int64_t relationId,
                       const std::string& status, bool detail, const char* snsName = nullptr) {
    // Only the numbers of this struct are read further down. Two of the branches leave its name
    // and comment pointers null, so the text must come from the two strings below.
    SamplePlayer shown{};
    std::string name, comment;
    if (const SamplePlayer* sample = FindSamplePlayer(otherId)) {
        shown = *sample;
        name = sample->name;
        comment = sample->comment;
    } else if (const CrowdPlayer* crowd = FindCrowdPlayer(otherId)) {
        shown = {crowd->id, nullptr, nullptr, crowd->leaderId, crowd->level, crowd->lastLogin};
        name = crowd->name;
        comment = crowd->comment;
    } else if (const std::optional<Player> player = context.store.LoadPlayer(otherId)) {
        // A stored account is listed with the fixed leader 101 and a last login of 0 seconds ago,
        // whatever team it really has; its main team appears only in the detail answer.
        shown = {player->id, nullptr, nullptr, 101, player->level, 0};
        name = player->name;
        comment = player->comment;
    } else {
        // Nothing has been written to the JSON yet, so a caller filling an array can ignore the
        // result and simply gets one element fewer. A caller that has already written a key
        // cannot, because the key would be left without a value.
        return false;
    }
    json.StartObject();
    // The same relation id goes out under two names: "id" in lists and search results, "demand_id"
    // in the detail.
    json.Key(detail ? "demand_id" : "id");
    json.Int64(relationId);
    json.Key("player_id");
    json.Int64(otherId);
    json.Key("name");
    json.String(name.data(), static_cast<rapidjson::SizeType>(name.size()));
    json.Key("comment");
    json.String(comment.data(), static_cast<rapidjson::SizeType>(comment.size()));
    json.Key("leader_id");
    json.Int(shown.leaderId);
    json.Key("level");
    json.Int(shown.level);
    json.Key("last_login");
    json.Int(shown.lastLogin);
    json.Key("status");
    json.String(status.c_str());
    json.Key("allow_limit");
    // A received request gets 7 * 24 * 3600 = 604800, seven days in seconds, and any other state
    // gets 0. The value is constant and does not count down from the arrival of the request.
    json.Int(status == "receive" ? 7 * 24 * 3600 : 0);
    if (!detail) {
        json.Key("is_new");
        json.Bool(status == "receive");
    }
    if (snsName != nullptr) {
        json.Key("facebook_name");
        json.String(snsName);
    }
    json.EndObject();
    return true;
}

// Writes the relations in one state as an array under the key. The array is written even when
// nothing matches, and a relation whose other player cannot be found is left out.
void WriteRelationList(JsonWriter& json, ServerContext& context, const char* key,
                       const std::vector<FriendRelation>& relations, const char* state) {
    json.Key(key);
    json.StartArray();
    for (const FriendRelation& r : relations)
        if (r.state == state) WriteFriendObject(json, context, r.otherId, r.id, r.state, false);
    json.EndArray();
}

// Declared ahead because WriteFriendLists needs it before its definition.
std::string RelationStatus(ServerContext& context, int64_t playerId, int64_t otherId, int64_t* relationId);

// Adds its members to an object the caller has already opened. The three relation lists come from
// a single read, so they agree with each other. demandResultId is the id of a request just sent,
// and 0 for callers that sent none.
void WriteFriendLists(JsonWriter& json, ServerContext& context, int64_t playerId, int64_t demandResultId) {
    const std::vector<FriendRelation> relations = context.store.FriendRelations(playerId, FirstRelations());
    WriteRelationList(json, context, "friend", relations, "friend");
    json.Key("sns_friends");
    json.StartObject();
    json.Key("facebook");
    json.StartArray();
    // Once the account is linked to the social network, the sample players are its friends there too.
    if (context.store.HasLink("facebook", playerId)) {
        // All the sample players are listed whatever their relation is: one without a relation
        // appears with status "none" and id 0.
        for (const SamplePlayer& p : kSamplePlayers) {
            int64_t relationId = 0;
            const std::string status = RelationStatus(context, playerId, p.id, &relationId);
            const std::string snsName = std::string(p.name) + " on the network";
            WriteFriendObject(json, context, p.id, relationId, status, false, snsName.c_str());
        }
    }
    json.EndArray();
    json.EndObject();
    WriteRelationList(json, context, "send_demand", relations, "send");
    WriteRelationList(json, context, "receive_demand", relations, "receive");
    // Always empty here; only HandleFriendSearch fills this key.
    json.Key("search_result");
    json.StartArray();
    json.EndArray();
    json.Key("demand_result_id");
    json.Int64(demandResultId);
}

// Gives the state of the first relation with the other player, or "none". In the "none" case
// relationId is left untouched, so callers that pass it set it to 0 first. The relations are read
// anew on each call, so a change made just before is looked up again and not taken from an earlier
// copy.
std::string RelationStatus(ServerContext& context, int64_t playerId, int64_t otherId, int64_t* relationId) {
    for (const FriendRelation& r : context.store.FriendRelations(playerId, FirstRelations())) {
        if (r.otherId != otherId) continue;
        if (relationId != nullptr) *relationId = r.id;
        return r.state;
    }
    return "none";
}

// The answer "response_type" asks for: the lists, or the detail of the other player.
void WriteRequestedAnswer(const ApiRequest& request, ServerContext& context, ApiAnswer& answer, int64_t otherId,
                          int64_t demandResultId);

// On false the answer already carries the error, so the caller only has to return. A missing
// field, text that is no decimal number, and values such as 0 or -5 are all rejected; an id that
// passes is at least 1.
bool ReadId(const ApiRequest& request, const char* field, int64_t& id, ApiAnswer& answer) {
    const std::string* text = request.form.Find(field);
    if (text == nullptr || !ParseDecimal(*text, id) || id <= 0) {
        answer.Fail(ApiError::Validation, std::string(field) + " is not an id");
        return false;
    }
    return true;
}

// The other player must be known, since the "friend" key is written before WriteFriendObject gets
// to look the id up. The handlers make sure of it with KnownPlayer or by taking the id from an
// existing relation.
void WriteDetailMembers(JsonWriter& json, ServerContext& context, int64_t playerId, int64_t otherId) {
    int64_t relationId = 0;
    const std::string status = RelationStatus(context, playerId, otherId, &relationId);
    json.Key("friend");
    WriteFriendObject(json, context, otherId, relationId, status, true);
    // A stored account shows what its own profile shows; the sample's own players, stored nowhere, a new player's.
    std::optional<Player> stored = context.store.LoadPlayer(otherId);
    Player shown = stored ? *stored : Player{};
    if (!stored) {
        // The collection and the profile are built from this Player, so it has to carry the other
        // player's id even though no record was loaded.
        shown.id = otherId;
        shown.userType = 1;
    }
    const StoredCollection collection = CollectionOf(context.store, shown);
    json.Key("team");
    WriteMainTeamObject(json, collection);
    json.Key("profile");
    json.StartObject();
    WriteProfileMembers(json, shown, collection, context.store.QuestProgresses(otherId),
                        context.store.LoadLeague(otherId));
    json.EndObject();
}

void WriteRequestedAnswer(const ApiRequest& request, ServerContext& context, ApiAnswer& answer, int64_t otherId,
                          int64_t demandResultId) {
    // The detail is given only for exactly "Detail" with a player id; a missing or different value
    // gives the lists. demandResultId appears in the lists only.
    const std::string* type = request.form.Find("response_type");
    if (type != nullptr && *type == "Detail" && otherId != 0)
        return WriteDetailMembers(answer.Json(), context, request.signer->userId, otherId);
    WriteFriendLists(answer.Json(), context, request.signer->userId, demandResultId);
}

// Asks the same three sources as WriteFriendObject. The two must stay in step, or a player
// accepted here could not be written afterwards.
bool KnownPlayer(ServerContext& context, int64_t id) {
    return FindSamplePlayer(id) != nullptr || FindCrowdPlayer(id) != nullptr ||
           context.store.LoadPlayer(id).has_value();
}

}  // namespace

// The signer is dereferenced directly here and in the other handlers that use it, so these routes
// need a signed request.
void HandleFriendGetLists(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    WriteFriendLists(answer.Json(), context, request.signer->userId, 0);
}

void HandleFriendSendDemand(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    int64_t otherId = 0;
    if (!ReadId(request, "player_id", otherId, answer)) return;
    const int64_t self = request.signer->userId;
    if (otherId == self || !KnownPlayer(context, otherId)) return answer.Fail(ApiError::Validation, "no such player");
    // Any state blocks a new request, not just "send". While Sana's request is still waiting, for
    // example, sending one to her fails and hers has to be allowed instead.
    if (RelationStatus(context, self, otherId, nullptr) != "none")
        return answer.Fail(ApiError::Validation, "a relation with that player exists");
    const int64_t id = context.store.AddFriendRelation(self, otherId, "send");
    // Accounts of this server see the request; the sample players never answer.
    if (!FindSamplePlayer(otherId)) context.store.AddFriendRelation(otherId, self, "receive");
    WriteRequestedAnswer(request, context, answer, otherId, id);
}

// The two sides hold separate relations, "receive" for this player and "send" for the other, and
// both must become "friend". Only this side is addressed by relation id; the other side is found
// through the two player ids, because demand_id is known to belong to this player's relation
// alone.
void HandleFriendAllowDemand(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    int64_t relationId = 0;
    if (!ReadId(request, "demand_id", relationId, answer)) return;
    const std::optional<FriendRelation> relation =
        context.store.ChangeFriendRelation(request.signer->userId, relationId, "receive", "friend");
    if (!relation) return answer.Fail(ApiError::Validation, "no such request");
    context.store.ChangeFriendRelationWith(relation->otherId, request.signer->userId, "send", "friend");
    WriteRequestedAnswer(request, context, answer, relation->otherId, 0);
}

void HandleFriendRefuseDemand(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    int64_t relationId = 0;
    if (!ReadId(request, "demand_id", relationId, answer)) return;
    const std::optional<FriendRelation> relation =
        context.store.RemoveFriendRelation(request.signer->userId, relationId, "receive");
    if (!relation) return answer.Fail(ApiError::Validation, "no such request");
    // The removed relation was handed back, so its otherId is still at hand to clear the other
    // side. A detail answer after this shows the status "none" with demand_id 0.
    context.store.RemoveFriendRelationWith(relation->otherId, request.signer->userId);
    WriteRequestedAnswer(request, context, answer, relation->otherId, 0);
}

// Clears each received request on both sides and leaves friends and sent requests alone. It always
// answers with the lists, since no single player is left to show in detail, and having nothing to
// refuse is no error.
void HandleFriendRefuseAllReceiveDemand(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const int64_t self = request.signer->userId;
    for (const FriendRelation& r : context.store.FriendRelations(self, FirstRelations())) {
        if (r.state != "receive") continue;
        context.store.RemoveFriendRelation(self, r.id, "receive");
        context.store.RemoveFriendRelationWith(r.otherId, self);
    }
    WriteFriendLists(answer.Json(), context, self, 0);
}

// The counterpart of refusing, for the sender: the relation removed on this side must be in state
// "send".
void HandleFriendCancelDemand(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    int64_t relationId = 0;
    if (!ReadId(request, "demand_id", relationId, answer)) return;
    const std::optional<FriendRelation> relation =
        context.store.RemoveFriendRelation(request.signer->userId, relationId, "send");
    if (!relation) return answer.Fail(ApiError::Validation, "no such request");
    context.store.RemoveFriendRelationWith(relation->otherId, request.signer->userId);
    WriteRequestedAnswer(request, context, answer, relation->otherId, 0);
}

// Takes a player id, not a relation id as the request routes do, so the relation id has to be
// looked up first. RelationStatus sets it for any state, and it is used only once the state has
// proved to be "friend".
void HandleFriendRemoveFriend(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    int64_t otherId = 0;
    if (!ReadId(request, "friend_id", otherId, answer)) return;
    const int64_t self = request.signer->userId;
    int64_t relationId = 0;
    if (RelationStatus(context, self, otherId, &relationId) != "friend")
        return answer.Fail(ApiError::Validation, "not a friend");
    context.store.RemoveFriendRelation(self, relationId, "friend");
    context.store.RemoveFriendRelationWith(otherId, self);
    WriteRequestedAnswer(request, context, answer, otherId, 0);
}

// With text, "Id" looks up one player, while "Name" and "Simple" both search by name. Without
// text, "Simple" suggests sample players and the other two find nobody. Finding nobody is a
// successful answer with an empty array; only an unknown type is an error.
void HandleFriendSearch(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const std::string* type = request.form.Find("type");
    const std::string* param = request.form.Find("param");
    if (type == nullptr || (*type != "Simple" && *type != "Name" && *type != "Id"))
        return answer.Fail(ApiError::Validation, "bad search type");
    const int64_t self = request.signer->userId;
    std::vector<int64_t> found;
    if (param != nullptr && !param->empty()) {
        int64_t id = 0;
        if (*type == "Id") {
            // The parse must come first, as the later tests use the id it yields. Text that is no
            // number, the player's own id and an unknown id all end as an empty result.
            if (ParseDecimal(*param, id) && id != self && KnownPlayer(context, id)) found.push_back(id);
        } else {
            // Sample names must match exactly, capitals included: "Mira" is found, "mira" is not.
            // Sample players come before accounts in the result.
            for (const SamplePlayer& p : kSamplePlayers)
                if (*param == p.name) found.push_back(p.id);
            for (int64_t account : context.store.PlayersNamed(*param, 20))
                if (account != self) found.push_back(account);
        }
    } else if (*type == "Simple") {
        // A few players to befriend: the sample players this one has no relation with.
        for (const SamplePlayer& p : kSamplePlayers)
            if (RelationStatus(context, self, p.id, nullptr) == "none") found.push_back(p.id);
    }
    JsonWriter& json = answer.Json();
    json.Key("search_result");
    json.StartArray();
    for (int64_t id : found) {
        int64_t relationId = 0;
        WriteFriendObject(json, context, id, relationId, RelationStatus(context, self, id, &relationId), false);
    }
    json.EndArray();
}

// Hands the sample players to code outside this file, where the SamplePlayer type cannot be named.
// The last login is left out.
std::vector<SampleOtherPlayer> SampleOtherPlayers() {
    std::vector<SampleOtherPlayer> players;
    for (const SamplePlayer& p : kSamplePlayers) players.push_back({p.id, p.name, p.comment, p.leaderId, p.level});
    return players;
}

// The way to RelationStatus for code outside this file; players without a relation give "none".
std::string FriendStatusOf(ServerContext& context, int64_t playerId, int64_t otherId) {
    return RelationStatus(context, playerId, otherId, nullptr);
}

void HandleFriendDetail(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    int64_t otherId = 0;
    if (!ReadId(request, "friend_id", otherId, answer)) return;
    // Any known player may be viewed, friend or not. The check has to come before
    // WriteDetailMembers, which cannot turn back once it has written its first key.
    if (!KnownPlayer(context, otherId)) return answer.Fail(ApiError::Validation, "no such player");
    WriteDetailMembers(answer.Json(), context, request.signer->userId, otherId);
}

void HandleInviteCreateUrl(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    // The path is appended directly, so apiBase has to end with a slash. For player 42 the "line"
    // address ends in page/invite?code=sample-42&share_type=line.
    const std::string base = context.apiBase + "page/invite?code=sample-" + std::to_string(request.signer->userId);
    JsonWriter& json = answer.Json();
    json.Key("invitation_url");
    json.StartObject();
    for (const char* channel : {"facebook", "twitter", "line", "email", "other"}) {
        json.Key(channel);
        json.String((base + "&share_type=" + channel).c_str());
    }
    json.EndObject();
    // The sample's m_invite_message rows: 1 mail, 2 line, 3 twitter.
    json.Key("invitation_messages");
    json.StartObject();
    json.Key("twitter");
    json.Int(3);
    json.Key("line");
    json.Int(2);
    json.Key("email");
    json.Int(1);
    json.EndObject();
    json.Key("image_url");
    json.String((context.apiBase + "page/invite_image").c_str());
}

// A fixed answer that reads neither the request nor the store.
void HandleInviteGetInfo(const ApiRequest&, ServerContext&, ApiAnswer& answer) {
    JsonWriter& json = answer.Json();
    json.Key("invited_user_number");
    json.Int(0);
    json.Key("campaign");
    json.Int(1);
}

void HandleFacebookUpdateFriends(const ApiRequest& request, ServerContext&, ApiAnswer& answer) {
    const std::string* info = request.form.Find("friends_info");
    if (info == nullptr) return answer.Fail(ApiError::Validation, "friends_info is missing");
    rapidjson::Document document;
    // The text is parsed with its explicit length, and a syntax error is reported through
    // HasParseError instead of an exception.
    document.Parse(info->data(), info->size());
    // The order matters: rapidjson asserts when HasMember is called on something that is no
    // object, or when a missing member is indexed, so each test guards the next.
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("data") || !document["data"].IsArray())
        return answer.Fail(ApiError::Validation, "friends_info is no friend list");
    // The sample has no social network to match against: the list is read and not kept.
    JsonWriter& json = answer.Json();
    // Counts the entries as sent without looking into them: {"data":[{},{}]} answers 2 and an
    // empty array answers 0.
    json.Key("updated_count");
    json.Uint(document["data"].Size());
}

}  // namespace MorvaSampleServer
