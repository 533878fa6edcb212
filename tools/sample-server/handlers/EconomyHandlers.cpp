// The economy: gacha 1 draws one of the sample's gacha characters (m_character 113-117) for its gold
// price, picked from the server's seed, the player and the draw number (gacha 2 ten of them; the limited 3 and 4
// the same); the experience boost runs 30
// minutes from its purchase; the character box's extension adds five places for 10 gold; a store receipt credits each
// of its transactions' gold once (a receipt sent again is answered with the player and no second credit); serial code
// "SAMPLE-0001" of campaign 1 adds a present once per player; the wallet's balance and its three histories come from
// the state's ledger, each history followed by fifteen older entries of the sample's; the item list carries the owned
// and drawn characters; the mission state counts the sample's mission rows from zero and lists the cleared ones with
// their rewards, each received once; the shop's gold products give their coins or AP; characters outside teams and
// links sell for their price; the Android store's purchases are credited once per order, against the payload handed out
// before.
#include <rapidjson/document.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/sample-server/AccountCrypto.h"
#include "tools/sample-server/PlayerCollection.h"
#include "tools/sample-server/PlayerJson.h"
#include "tools/sample-server/SampleMissions.h"
#include "tools/sample-server/ServerContext.h"
#include "tools/sample-server/handlers/Handlers.h"

namespace MorvaSampleServer {
namespace {

// The sample's gacha 1 (m_gacha): its gold price and the characters it draws.
constexpr int64_t kSampleGachaId = 1;
constexpr int32_t kSampleGachaPrice = 50;
// Rarities 3, 4 (voiced), 5 (voiced), 2 and 4 (without a voice).
constexpr int32_t kGachaCharacterIds[] = {113, 114, 115, 116, 117};
// The gold gachas the shop offers (m_gacha): the normal one and its ten-draw, the limited pair; all draw from
// the same pool.
struct SampleGacha {
    int64_t id;
    int32_t price;
    int32_t draws;
};
constexpr SampleGacha kSampleGachas[] = {
    {kSampleGachaId, kSampleGachaPrice, 1}, {2, 500, 10}, {3, 50, 1}, {4, 500, 10}};
// The ticket gachas (m_gacha 5 and 6): one gacha ticket (item 1601) for one draw from the same pool.
struct SampleTicketGacha {
    int64_t id;
    int32_t itemId;
    int32_t tickets;
    int32_t draws;
};
constexpr SampleTicketGacha kSampleTicketGachas[] = {{5, 1601, 1, 1}, {6, 1601, 1, 1}};
// The tutorial's steps around its free draw, as the client numbers them.
constexpr int32_t kTutorialStepMyPageToGacha = 20;
constexpr int32_t kTutorialStepMyPageToTeamEdit = 30;

// The sample's experience boosts (m_immediately_content_shop 2 and 6): their prices and running times, the first in
// coins, the second in friend points.
constexpr int64_t kExpUpItemId = 2;
constexpr int64_t kExpUpSeconds = 30 * 60;
constexpr int32_t kExpUpCoins = 50;
constexpr int64_t kFriendExpUpItemId = 6;
constexpr int64_t kFriendExpUpSeconds = 90 * 60;
constexpr int32_t kFriendExpUpPoints = 200;

// The character box's extension (m_product 4, content "max_charas"): its gold price and the places it adds.
constexpr int32_t kMaxCharasPrice = 10;
constexpr int32_t kMaxCharasQuantity = 5;
// The sample's "max_teams" product: one more team for 10 gold.
constexpr int32_t kMaxTeamsPrice = 10;

// The sample's serial code and its campaign (m_serial_code_campaign 1), and what it gives.
constexpr const char* kSampleSerialCode = "SAMPLE-0001";
constexpr int64_t kSampleCampaignId = 1;
constexpr int32_t kSerialCodeCoins = 300;

// The wallet's pages, and the older entries after the ledger's: a day apart, before the answer's time.
constexpr size_t kHistoryPageSize = 10;
constexpr int kEarlierWalletEntries = 15;

int64_t EconomySignerId(const ApiRequest& request) { return request.signer ? request.signer->userId : 0; }

bool WriteEconomyPlayer(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const std::optional<Player> player = context.store.LoadPlayer(EconomySignerId(request));
    if (!player) {
        answer.Fail(ApiError::DeviceNotFound, "no player for the signer");
        return false;
    }
    WritePlayerMember(answer.Json(), *player);
    return true;
}

// A decimal field; fails the answer with Validation when it is missing or no number.
bool RequireEconomyNumber(const ApiRequest& request, const char* name, ApiAnswer& answer, int64_t& value) {
    std::string text;
    if (!RequireField(request.form, name, answer, text)) return false;
    if (!ParseDecimal(text, value)) {
        answer.Fail(ApiError::Validation, std::string(name) + " is not a number");
        return false;
    }
    return true;
}

// FNV-1a over the seed, the player and the draw number: the same state draws the same characters.
int32_t PickGachaCharacter(const std::string& seed, int64_t playerId, size_t drawNumber) {
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](std::string_view bytes) {
        for (char c : bytes) {
            hash ^= static_cast<uint8_t>(c);
            hash *= 1099511628211ull;
        }
    };
    mix(seed);
    mix(std::to_string(playerId));
    mix(std::to_string(drawNumber));
    return kGachaCharacterIds[hash % std::size(kGachaCharacterIds)];
}

// The App Store's gold packs as the sample's m_apple_product rows sell them (quantity plus the common part).
struct GoldPack {
    const char* productId;
    int32_t gold;
    int32_t price;
};
constexpr GoldPack kGoldPacks[] = {{"com.vantor.sample.gold_100", 100, 200},
                                   {"com.vantor.sample.gold_1000", 1100, 2000},
                                   {"com.vantor.sample.gold_12000", 12000, 9800}};

const GoldPack* FindGoldPack(std::string_view productId) {
    for (const GoldPack& pack : kGoldPacks)
        if (productId == pack.productId) return &pack;
    return nullptr;
}

// The gold a player bought is spent first: a use of gold spends what is left of the gold bought before it, then the
// common gold. `chargedLeft` is what is left of the bought gold now, `chargedSpent` the bought part of each use of
// gold (by its entry).
struct GoldLedger {
    int64_t chargedLeft = 0;
    std::map<int64_t, int32_t> chargedSpent;
};

GoldLedger ReadGoldLedger(PlayerStore& store, int64_t playerId) {
    std::vector<WalletEntry> entries = store.WalletEntries(playerId, "charge");
    const std::vector<WalletEntry> uses = store.WalletEntries(playerId, "use_gold");
    entries.insert(entries.end(), uses.begin(), uses.end());
    // The ledger's entries are numbered in the order they were written.
    std::sort(entries.begin(), entries.end(), [](const WalletEntry& a, const WalletEntry& b) { return a.id < b.id; });
    GoldLedger ledger;
    for (const WalletEntry& entry : entries) {
        if (entry.kind == "charge") {
            ledger.chargedLeft += entry.gold;
            continue;
        }
        const int32_t part = int32_t(std::min<int64_t>(entry.gold, ledger.chargedLeft));
        ledger.chargedSpent[entry.id] = part;
        ledger.chargedLeft -= part;
    }
    return ledger;
}

// A record as the history lists it: for a charge its gold is the paid part, for a use of gold the amounts spent
// of each part (`chargedSpent` of it the bought gold), for a use of coins the common coins (no coins are sold).
void WriteWalletHistoryEntry(JsonWriter& json, const WalletEntry& entry, int64_t playerId, int32_t chargedSpent) {
    json.StartObject();
    json.Key("player_id");
    json.Int64(playerId);
    json.Key("gold");
    json.Int(entry.gold);
    json.Key("coin");
    json.Int(entry.coin);
    const bool use = entry.kind == "use_gold";
    json.Key("charged_gold");
    json.Int(entry.kind == "charge" ? entry.gold : use ? chargedSpent : 0);
    json.Key("common_gold");
    json.Int(use ? entry.gold - chargedSpent : 0);
    json.Key("charged_coin");
    json.Int(0);
    json.Key("common_coin");
    json.Int(entry.coin);
    json.Key("reason");
    json.String(entry.reason.c_str());
    json.Key("request_time");
    json.Int64(entry.requestTime);
    json.Key("created");
    json.String(entry.created.c_str());
    // The row's title: a dictionary text per list (the sample data's m_dictionary holds them).
    json.Key("charge_name_dict_key");
    json.String(entry.kind == "charge"     ? "wallet_history_charge_gold"
                : entry.kind == "use_gold" ? "wallet_history_use_gold"
                                           : "wallet_history_use_coin");
    if (entry.kind == "charge") {
        json.Key("payment_type");
        json.String("gold");
        json.Key("yen");
        json.String(entry.yen.c_str());
    }
    json.EndObject();
}

void WriteWalletHistory(const ApiRequest& request, ServerContext& context, ApiAnswer& answer, const char* kind) {
    int64_t page = 1;
    if (const std::string* text = request.form.Find("page")) {
        if (!ParseDecimal(*text, page) || page < 0) return answer.Fail(ApiError::Validation, "page is not a page");
        if (page == 0) page = 1;
    }
    std::vector<WalletEntry> entries = context.store.WalletEntries(EconomySignerId(request), kind);
    const GoldLedger ledger = ReadGoldLedger(context.store, EconomySignerId(request));
    if (context.earlierWalletHistory) {
        // Older than the ledger (newest first); they never count in the balance.
        const std::string which = kind;
        const int64_t now = context.clock.Now();
        for (int i = 1; i <= kEarlierWalletEntries; ++i) {
            WalletEntry entry;
            entry.kind = which;
            entry.requestTime = now - int64_t{i} * 24 * 3600;
            entry.created = DateTimeText(entry.requestTime);
            if (which == "charge") {
                entry.reason = "com.vantor.sample.gold_100";
                entry.gold = 100;
                entry.yen = "200";
            } else if (which == "use_gold") {
                entry.reason = "gacha 1";
                entry.gold = kSampleGachaPrice;
            } else {
                entry.reason = "exp up " + std::to_string(kExpUpItemId);
                entry.coin = kExpUpCoins;
            }
            entries.push_back(std::move(entry));
        }
    }
    const size_t pages = entries.empty() ? 1 : (entries.size() + kHistoryPageSize - 1) / kHistoryPageSize;
    JsonWriter& json = answer.Json();
    json.Key("history");
    json.StartArray();
    if (static_cast<uint64_t>(page) <= pages) {
        const size_t first = static_cast<size_t>(page - 1) * kHistoryPageSize;
        for (size_t i = first; i < entries.size() && i < first + kHistoryPageSize; ++i) {
            // The sample's older entries (no id) were spent from common gold.
            const auto spent = ledger.chargedSpent.find(entries[i].id);
            const int32_t charged = entries[i].id != 0 && spent != ledger.chargedSpent.end() ? spent->second : 0;
            WriteWalletHistoryEntry(json, entries[i], EconomySignerId(request), charged);
        }
    }
    json.EndArray();
    json.Key("page");
    json.Int64(page);
    json.Key("page_count");
    json.Uint64(pages);
}

// The sample's mission rows (m_mission_free 1-29, m_mission_period 1-31), the counters they read and the
// character each gives (content1).
struct SampleMission {
    int32_t id;
    const char* type;
    int32_t rewardCharacter;
};
constexpr SampleMission kFreeMissions[] = {
    {1, "quest_clear_count", 10002},    {2, "character_count", 10003},      {3, "total_destroy_enemy", 10004},
    {4, "quest_clear_count", 10001},    {5, "total_destroy_enemy", 1001},   {6, "quest_clear_count", 10002},
    {7, "total_destroy_enemy", 10003},  {8, "quest_clear_count", 10004},    {9, "total_destroy_enemy", 1001},
    {10, "quest_clear_count", 10001},   {11, "total_destroy_enemy", 10002}, {12, "quest_clear_count", 10003},
    {13, "total_destroy_enemy", 10004}, {14, "quest_clear_count", 1001},    {15, "total_destroy_enemy", 10001},
    {16, "quest_clear_count", 10002},   {17, "total_destroy_enemy", 10003}, {18, "quest_clear_count", 10004},
    {19, "total_destroy_enemy", 1001},  {20, "quest_clear_count", 10001},   {21, "total_destroy_enemy", 10002},
    {22, "quest_clear_count", 10003},   {23, "total_destroy_enemy", 10004}, {24, "quest_clear_count", 1001},
    {25, "total_destroy_enemy", 10001}, {26, "quest_clear_count", 10002},   {27, "total_destroy_enemy", 10003},
    {28, "quest_clear_count", 10004},   {29, "total_destroy_enemy", 1001}};
constexpr SampleMission kPeriodMissions[] = {
    {1, "login_count", 10004},         {2, "battle_count", 10001},        {3, "quest_clear_count", 1001},
    {4, "total_destroy_boss", 10002},  {5, "battle_count", 10003},        {6, "quest_clear_count", 10004},
    {7, "total_destroy_enemy", 10001}, {8, "battle_count", 10004},        {9, "total_destroy_boss", 1001},
    {10, "battle_count", 10001},       {11, "quest_clear_count", 10002},  {12, "battle_count", 10003},
    {13, "total_destroy_boss", 10004}, {14, "battle_count", 1001},        {15, "quest_clear_count", 10001},
    {16, "battle_count", 10002},       {17, "total_destroy_boss", 10003}, {18, "battle_count", 10004},
    {19, "quest_clear_count", 1001},   {20, "battle_count", 10001},       {21, "total_destroy_boss", 10002},
    {22, "battle_count", 10003},       {23, "quest_clear_count", 10004},  {24, "battle_count", 1001},
    {25, "total_destroy_boss", 10001}, {26, "battle_count", 10002},       {27, "quest_clear_count", 10003},
    {28, "battle_count", 10004},       {29, "total_destroy_boss", 1001},  {30, "battle_count", 10001},
    {31, "quest_clear_count", 10002}};

const SampleMission* FindSampleMission(const std::string& kind, int32_t id) {
    const std::span<const SampleMission> missions = kind == "free" ? std::span<const SampleMission>(kFreeMissions)
                                                                   : std::span<const SampleMission>(kPeriodMissions);
    for (const SampleMission& mission : missions)
        if (mission.id == id) return &mission;
    return nullptr;
}

// The reward state of the cleared missions of one kind: "mission_free" or "mission_period" entries, a
// period one with the day it was cleared in as its span.
void WriteMissionRewards(JsonWriter& json, const char* key, const char* idKey,
                         const std::vector<MissionReward>& rewards, const std::string& kind) {
    json.Key(key);
    json.StartArray();
    for (const MissionReward& reward : rewards) {
        if (reward.kind != kind) continue;
        json.StartObject();
        json.Key(idKey);
        json.Int(reward.missionId);
        json.Key("id");
        json.Int64(reward.rewardId);
        json.Key("is_receive");
        json.Int(reward.received ? 1 : 0);
        if (kind == "period") {
            const std::string day = reward.period.empty() ? std::string("2020-01-01") : reward.period;
            json.Key("created");
            json.String((day + " 00:00:00").c_str());
            json.Key("expired");
            json.String((day + " 23:59:59").c_str());
        }
        json.EndObject();
    }
    json.EndArray();
}

// In-game products bought through "shop/purchase" (the sample's m_product 1-3 and 6-8; 4 and 5 have routes of
// their own): what each costs in gold or friend points and gives, the opening bonus (m_product_bonus 1) included.
struct ShopProduct {
    int32_t id;
    int32_t gold;
    int32_t coin;
    int32_t ap;
    int32_t friendPoints = 0;  // paid with friend points instead of gold
};
constexpr ShopProduct kShopProducts[] = {{1, 10, 1000, 0}, {2, 100, 10000 + 500, 0}, {3, 5, 0, 10},
                                         {6, 30, 0, 50},   {7, 20, 0, 50},           {8, 0, 100, 0, 200}};
constexpr int32_t kSlotProducts[] = {4, 5};

// What the sample pays for a sold character (m_character's sell_price of the sample's rows).
constexpr int32_t kCharacterSellPrice = 500;

void WriteMissionProgress(JsonWriter& json, const char* key, const char* idKey, std::span<const SampleMission> missions,
                          const std::string& now) {
    json.Key(key);
    json.StartArray();
    for (const SampleMission& mission : missions) {
        json.StartObject();
        json.Key(idKey);
        json.Int(mission.id);
        json.Key("id");
        json.Int(mission.id);
        json.Key("type");
        json.String(mission.type);
        json.Key("parameter");
        json.Int(0);
        json.Key("updated");
        json.String(now.c_str());
        json.EndObject();
    }
    json.EndArray();
}

// A draw of that many characters at that gold price, answered as the gacha answers; false when it failed.
// A draw for gold, or for tickets when `ticket` names the ticket gacha.
bool AnswerGachaDraw(const ApiRequest& request, ServerContext& context, ApiAnswer& answer, int32_t price, int32_t draws,
                     const char* reason, const SampleTicketGacha* ticket = nullptr) {
    const int64_t playerId = EconomySignerId(request);
    const std::vector<DrawnCharacter> before = context.store.DrawnCharacters(playerId);
    // The generator runs on from the account's draw count, so a ten-draw continues the singles' sequence.
    std::vector<DrawnCharacter> drawn(static_cast<size_t>(draws));
    for (size_t i = 0; i < drawn.size(); ++i)
        drawn[i].masterId = PickGachaCharacter(context.seed, playerId, before.size() + i);
    if (ticket != nullptr) {
        const std::optional<Player> holder = context.store.LoadPlayer(playerId);
        if (!holder) {
            answer.Fail(ApiError::DeviceNotFound, "no player for the signer");
            return false;
        }
        // The stack stays listed at 0 once used up.
        std::vector<std::pair<int32_t, int32_t>> items = HeldItemsOf(context.store, *holder);
        auto held = std::find_if(items.begin(), items.end(), [ticket](const std::pair<int32_t, int32_t>& item) {
            return item.first == ticket->itemId;
        });
        if (held == items.end() || held->second < ticket->tickets) {
            answer.Fail(ApiError::NotEnoughGachaTicket, "the draw takes more tickets than the player has");
            return false;
        }
        held->second -= ticket->tickets;
        if (!context.store.DrawWithItems(playerId, items, drawn)) {
            answer.Fail(ApiError::Validation, "the draw could not be stored");
            return false;
        }
    } else if (!context.store.SpendOnDraws(playerId, price, reason, context.clock.Now(), drawn)) {
        answer.Fail(ApiError::NotEnoughGold, "the draw costs more gold than the player has");
        return false;
    }
    JsonWriter& json = answer.Json();
    json.Key("new_content_ids");
    json.StartArray();
    std::vector<int32_t> listed;
    for (const DrawnCharacter& character : drawn) {
        bool isNew = std::find(listed.begin(), listed.end(), character.masterId) == listed.end();
        for (const DrawnCharacter& earlier : before) isNew = isNew && earlier.masterId != character.masterId;
        if (!isNew) continue;
        listed.push_back(character.masterId);
        json.Int(character.masterId);
    }
    json.EndArray();
    json.Key("characters");
    json.StartArray();
    for (const DrawnCharacter& character : drawn) WriteDrawnCharacter(json, character);
    json.EndArray();
    if (!WriteEconomyPlayer(request, context, answer)) return false;
    const std::optional<Player> player = context.store.LoadPlayer(playerId);
    WriteItemsMember(json, context.store, *player);
    json.Key("activity_log_id");
    json.Int(0);
    return true;
}

}  // namespace

bool ReadStoreReceipt(std::string_view receipt, std::vector<ReceiptPurchase>& purchases) {
    std::string text;
    if (!Base64Decode(receipt, text)) return false;
    rapidjson::Document document;
    if (!ReadJsonText(text, document) || !document.IsObject()) return false;
    // Read through a constant view: clang finds a mutable document's member iterators' comparison ambiguous.
    const rapidjson::Value& root = document;
    std::string bundleId;
    if (auto bundle = root.FindMember("bundleId"); bundle != root.MemberEnd() && bundle->value.IsString())
        bundleId = bundle->value.GetString();
    auto take = [&purchases, &bundleId](const rapidjson::Value& entry) {
        if (!entry.IsObject()) return;
        auto product = entry.FindMember("productId");
        auto transaction = entry.FindMember("transactionId");
        if (product == entry.MemberEnd() || transaction == entry.MemberEnd() || !product->value.IsString() ||
            !transaction->value.IsString() || transaction->value.GetStringLength() == 0)
            return;
        ReceiptPurchase purchase;
        purchase.productId = product->value.GetString();
        purchase.transactionId = transaction->value.GetString();
        purchase.bundleId = bundleId;
        if (auto quantity = entry.FindMember("quantity"); quantity != entry.MemberEnd() && quantity->value.IsInt())
            purchase.quantity = quantity->value.GetInt();
        if (auto date = entry.FindMember("purchaseDateMs"); date != entry.MemberEnd() && date->value.IsInt64())
            purchase.purchaseDateMs = date->value.GetInt64();
        if (auto signature = entry.FindMember("signature");
            signature != entry.MemberEnd() && signature->value.IsString())
            purchase.signature = signature->value.GetString();
        purchases.push_back(std::move(purchase));
    };
    auto one = root.FindMember("purchase");
    if (one != root.MemberEnd()) take(one->value);
    auto all = root.FindMember("inApp");
    if (all != root.MemberEnd() && all->value.IsArray())
        for (const auto& entry : all->value.GetArray()) take(entry);
    return true;
}

std::string StoreReceiptSignedText(const ReceiptPurchase& purchase) {
    std::string text = "morva-store-receipt-1\n";
    for (const std::string* line : {&purchase.bundleId, &purchase.productId, &purchase.transactionId})
        text.append(*line).push_back('\n');
    return text + std::to_string(purchase.quantity) + "\n" + std::to_string(purchase.purchaseDateMs) + "\n";
}

std::optional<int32_t> GoldPackQuantity(std::string_view productId) {
    const GoldPack* pack = FindGoldPack(productId);
    return pack != nullptr ? std::optional<int32_t>(pack->gold) : std::nullopt;
}

void WriteMissionStateMembers(JsonWriter& json, const std::vector<MissionReward>& rewards, const std::string& now) {
    WriteMissionRewards(json, "mission_free", "m_mission_free_id", rewards, "free");
    WriteMissionRewards(json, "mission_period", "m_mission_period_id", rewards, "period");
    WriteMissionProgress(json, "mission_free_progress", "m_mission_free_id", kFreeMissions, now);
    WriteMissionProgress(json, "mission_period_progress", "m_mission_period_id", kPeriodMissions, now);
}

void WriteMissionContentsMember(JsonWriter& json, const std::vector<DrawnCharacter>& granted) {
    json.Key("contents");
    json.StartArray();
    for (const DrawnCharacter& character : granted) {
        json.StartObject();
        json.Key("content_type");
        json.String("character");
        json.Key("content_id");
        json.Int(character.masterId);
        json.Key("content_amount");
        json.Int(1);
        json.EndObject();
    }
    json.EndArray();
}

void HandleMissionGetAll(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const int64_t playerId = EconomySignerId(request);
    const std::string now = DateTimeText(context.clock.Now());
    JsonWriter& json = answer.Json();
    // Missions cleared by now are told first, so the reward state below already lists them (the road's own
    // call after the handler then finds nothing new).
    WriteClearMissionsMember(json, context, playerId, context.clock.Now());
    WriteMissionStateMembers(json, context.store.MissionRewards(playerId), now);
}

void HandleGachaPlay(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    int64_t gachaId = 0;
    if (!RequireEconomyNumber(request, "gacha_id", answer, gachaId)) return;
    for (const SampleGacha& gacha : kSampleGachas) {
        if (gacha.id != gachaId) continue;
        AnswerGachaDraw(request, context, answer, gacha.price, gacha.draws,
                        ("gacha " + std::to_string(gacha.id)).c_str());
        return;
    }
    for (const SampleTicketGacha& gacha : kSampleTicketGachas) {
        if (gacha.id != gachaId) continue;
        AnswerGachaDraw(request, context, answer, 0, gacha.draws, ("gacha " + std::to_string(gacha.id)).c_str(),
                        &gacha);
        return;
    }
    answer.Fail(ApiError::Validation, "no such gacha");
}

void HandleTutorialGachaPlay(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const std::optional<Player> player = context.store.LoadPlayer(EconomySignerId(request));
    if (!player) return answer.Fail(ApiError::DeviceNotFound, "no player for the signer");
    // One free draw, between the first quest and the team edit.
    if (player->userType != 0 || player->tutorialStatus < kTutorialStepMyPageToGacha ||
        player->tutorialStatus >= kTutorialStepMyPageToTeamEdit)
        return answer.Fail(ApiError::Validation, "no tutorial draw at this step");
    if (!AnswerGachaDraw(request, context, answer, 0, 1, "tutorial gacha")) return;
    context.store.SetTutorial(player->id, 0, kTutorialStepMyPageToTeamEdit);
}

void HandlePurchaseExpUpItem(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    int64_t itemId = 0;
    if (!RequireEconomyNumber(request, "immediately_item_id", answer, itemId)) return;
    if (itemId != kExpUpItemId && itemId != kFriendExpUpItemId)
        return answer.Fail(ApiError::Validation, "no such boost");
    const int64_t playerId = EconomySignerId(request);
    const int64_t now = context.clock.Now();
    if (itemId == kFriendExpUpItemId) {
        if (!context.store.BuyWithFriendPoints(playerId, kFriendExpUpPoints, 0, 0))
            return answer.Fail(ApiError::NotEnoughFriendPoint,
                               "the boost costs more friend points than the player has");
    } else if (!context.store.Spend(playerId, 0, kExpUpCoins, "exp up " + std::to_string(itemId), now)) {
        return answer.Fail(ApiError::Validation, "the boost costs more coins than the player has");
    }
    // A boost bought while one runs extends it.
    const int64_t end = std::max(context.store.ExpUpEnd(playerId), now) +
                        (itemId == kFriendExpUpItemId ? kFriendExpUpSeconds : kExpUpSeconds);
    if (!context.store.SetExpUpEnd(playerId, end)) return answer.Fail(ApiError::Validation, "cannot store the boost");
    if (!WriteEconomyPlayer(request, context, answer)) return;
    JsonWriter& json = answer.Json();
    // "yyyy-MM-ddTHH:mm:ss+00:00", the offset form the client parses.
    std::string expiry = DateTimeText(end);
    expiry[10] = 'T';
    expiry += "+00:00";
    json.Key("expired_at");
    json.String(expiry.c_str());
    json.Key("using_now");
    json.Bool(true);
}

void HandlePurchaseMaxCharacter(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    // Team edits sent with the purchase ("teams") are not applied here; the team requests keep teams.
    const int64_t playerId = EconomySignerId(request);
    if (!context.store.Spend(playerId, kMaxCharasPrice, 0, "product_max_charas", context.clock.Now(), nullptr,
                             kMaxCharasQuantity))
        return answer.Fail(ApiError::NotEnoughGold, "the places cost more gold than the player has");
    const std::optional<Player> player = context.store.LoadPlayer(playerId);
    if (!player) return answer.Fail(ApiError::DeviceNotFound, "no player for the signer");
    JsonWriter& json = answer.Json();
    json.Key("max_character");
    json.Int(player->maxCharacter);
    WritePlayerMember(json, *player);
}

void HandlePurchaseMaxTeam(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    // As with the character box, team edits sent with the purchase are left to the team requests.
    const int64_t playerId = EconomySignerId(request);
    if (!context.store.Spend(playerId, kMaxTeamsPrice, 0, "product_max_teams", context.clock.Now(), nullptr, 0, 1))
        return answer.Fail(ApiError::NotEnoughGold, "the team costs more gold than the player has");
    const std::optional<Player> player = context.store.LoadPlayer(playerId);
    if (!player) return answer.Fail(ApiError::DeviceNotFound, "no player for the signer");
    JsonWriter& json = answer.Json();
    json.Key("max_team");
    json.Int(player->maxTeam);
    WriteTeamsMember(json, CollectionOf(context.store, *player));
    WritePlayerMember(json, *player);
}

void HandleAppleFeatureDeliver(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    std::string receipt;
    if (!RequireField(request.form, "receipt", answer, receipt)) return;
    std::vector<ReceiptPurchase> purchases;
    if (!ReadStoreReceipt(receipt, purchases)) return answer.Fail(ApiError::AppleFeatureDeliver, "unreadable receipt");
    const int64_t playerId = EconomySignerId(request);
    // Every entry is checked before anything is credited: signed by the store (its bundle and fields as they stand) and
    // not a transaction another player was credited for. An entry of a product the store does not sell is left out.
    std::vector<std::pair<const ReceiptPurchase*, const GoldPack*>> credits;
    for (const ReceiptPurchase& purchase : purchases) {
        if (!context.storeKey.Verify(StoreReceiptSignedText(purchase), purchase.signature))
            return answer.Fail(ApiError::AppleFeatureDeliver, "a receipt the store did not sign");
        const GoldPack* pack = FindGoldPack(purchase.productId);
        if (pack == nullptr) continue;
        if (const std::optional<int64_t> owner = context.store.TransactionOwner(purchase.transactionId);
            owner && *owner != playerId)
            return answer.Fail(ApiError::AppleFeatureDeliver, "a transaction credited to another player");
        credits.emplace_back(&purchase, pack);
    }
    if (credits.empty()) return answer.Fail(ApiError::AppleFeatureDeliver, "the receipt names no gold pack");
    for (const auto& [purchase, pack] : credits) {
        // A transaction credited to this player before (a delivery whose answer was lost, sent again at the next
        // start) is answered like the first time, without a second credit.
        if (!context.store.CreditTransaction(playerId, purchase->transactionId, pack->gold, purchase->productId,
                                             std::to_string(pack->price), context.clock.Now()))
            return answer.Fail(ApiError::AppleFeatureDeliver, "the purchase could not be credited");
    }
    WriteEconomyPlayer(request, context, answer);
}

void HandleSerialCodeRegister(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    int64_t campaignId = 0;
    if (!RequireEconomyNumber(request, "campaign_id", answer, campaignId)) return;
    std::string code;
    if (!RequireField(request.form, "serial_code", answer, code)) return;
    if (campaignId != kSampleCampaignId) return answer.Fail(ApiError::SerialCodeCampaignOutOfDate, "not running");
    if (code != kSampleSerialCode) return answer.Fail(ApiError::SerialCodeNotFound, "no such code");
    const int64_t playerId = EconomySignerId(request);
    const std::optional<bool> entered = context.store.RegisterSerialCode(playerId, campaignId);
    if (!entered) return answer.Fail(ApiError::Validation, "cannot store the code");
    if (!*entered) return answer.Fail(ApiError::SerialCodeAlreadyRegistered, "entered before");
    const int64_t now = context.clock.Now();
    StoredPresent present;
    present.group = "other";
    present.description = "present_serial_code";
    present.contentType = "coin";
    present.amount = kSerialCodeCoins;
    present.created = DateTimeText(now);
    present.expiration = DateTimeText(now + 30 * 24 * 3600);
    context.store.AddPresent(playerId, present);
    JsonWriter& json = answer.Json();
    json.Key("player_present_count");
    json.Uint64(context.store.Presents(playerId, {}).size());
    json.Key("title_dictionary_id");
    json.String("serial_campaign_welcome");
    json.Key("description_dictionary_id");
    json.String("present_serial_code");
}

void HandleWalletAmount(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const std::optional<Player> player = context.store.LoadPlayer(EconomySignerId(request));
    if (!player) return answer.Fail(ApiError::DeviceNotFound, "no player for the signer");
    // The gold bought and not spent since counts as charged; the rest as common.
    const int64_t charged = std::clamp<int64_t>(ReadGoldLedger(context.store, player->id).chargedLeft, 0, player->gold);
    const int64_t now = context.clock.Now();
    JsonWriter& json = answer.Json();
    json.Key("player_id");
    json.Int64(player->id);
    json.Key("charged_gold");
    json.Int64(charged);
    json.Key("common_gold");
    json.Int64(player->gold - charged);
    json.Key("gold");
    json.Int(player->gold);
    json.Key("charged_coin");
    json.Int(0);
    json.Key("common_coin");
    json.Int(player->coin);
    json.Key("coin");
    json.Int(player->coin);
    json.Key("request_time");
    json.Int64(now);
    json.Key("created");
    json.String(DateTimeText(now).c_str());
}

void HandleChargeHistory(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    WriteWalletHistory(request, context, answer, "charge");
}

void HandleUseGoldHistory(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    WriteWalletHistory(request, context, answer, "use_gold");
}

void HandleUseCoinHistory(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    WriteWalletHistory(request, context, answer, "use_coin");
}

void HandleItemList(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const std::optional<Player> player = context.store.LoadPlayer(EconomySignerId(request));
    if (!player) return answer.Fail(ApiError::DeviceNotFound, "no player for the signer");
    JsonWriter& json = answer.Json();
    // The player's collection as the character requests keep it, drawn characters included.
    WriteCharactersMember(json, CollectionOf(context.store, *player));
    json.Key("soulpieces");
    json.StartArray();
    json.EndArray();
}

void HandleMissionReceive(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    std::string kind;
    if (!RequireField(request.form, "type", answer, kind)) return;
    if (kind != "free" && kind != "period") return answer.Fail(ApiError::Validation, "type is no mission kind");
    std::string text;
    if (!RequireField(request.form, "ids", answer, text)) return;
    std::vector<int64_t> ids;
    if (!ParseIdList(text, ids)) return answer.Fail(ApiError::Validation, "ids is not a list of ids");
    const int64_t playerId = EconomySignerId(request);
    const std::optional<Player> before = context.store.LoadPlayer(playerId);
    if (!before) return answer.Fail(ApiError::DeviceNotFound, "no player for the signer");
    // Rewards of cleared missions of this kind not received yet; other ids are left out, so a repeated
    // receive gives nothing.
    std::vector<int64_t> taken;
    std::vector<DrawnCharacter> granted;
    for (const MissionReward& reward : context.store.MissionRewards(playerId)) {
        if (reward.kind != kind || reward.received || std::find(ids.begin(), ids.end(), reward.rewardId) == ids.end() ||
            std::find(taken.begin(), taken.end(), reward.rewardId) != taken.end())
            continue;
        const SampleMission* mission = FindSampleMission(kind, reward.missionId);
        if (mission == nullptr) continue;
        taken.push_back(reward.rewardId);
        granted.push_back({0, mission->rewardCharacter});
    }
    if (!context.store.ReceiveMissionRewards(playerId, taken, granted))
        return answer.Fail(ApiError::Validation, "the rewards could not be received");
    const std::optional<Player> player = context.store.LoadPlayer(playerId);
    JsonWriter& json = answer.Json();
    json.Key("received_id");
    json.Int64(taken.empty() ? -1 : taken.front());
    json.Key("over_flow");
    json.Int(0);
    WritePlayerMember(json, *player);
    WriteCharactersMember(json, CollectionOf(context.store, *player));
    WriteItemsMember(json, context.store, *player);
    WriteMissionContentsMember(json, granted);
}

void HandleShopPurchase(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    int64_t productId = 0;
    if (!RequireEconomyNumber(request, "product_id", answer, productId)) return;
    if (std::find(std::begin(kSlotProducts), std::end(kSlotProducts), productId) != std::end(kSlotProducts))
        return answer.Fail(ApiError::Validation, "the product has a route of its own");
    const ShopProduct* product = nullptr;
    for (const ShopProduct& candidate : kShopProducts)
        if (candidate.id == productId) product = &candidate;
    if (product == nullptr) return answer.Fail(ApiError::ProductSellOutOfDate, "the product is not on sale");
    if (product->friendPoints > 0) {
        if (!context.store.BuyWithFriendPoints(EconomySignerId(request), product->friendPoints, product->coin,
                                               product->ap))
            return answer.Fail(ApiError::NotEnoughFriendPoint,
                               "the product costs more friend points than the player has");
        WriteEconomyPlayer(request, context, answer);
        return;
    }
    if (!context.store.Buy(EconomySignerId(request), product->gold, product->coin, product->ap,
                           "product " + std::to_string(productId), context.clock.Now()))
        return answer.Fail(ApiError::NotEnoughGold, "the product costs more gold than the player has");
    WriteEconomyPlayer(request, context, answer);
}

void HandleResourceSell(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    int64_t type = 0;
    if (!RequireEconomyNumber(request, "type", answer, type)) return;
    int64_t amount = 0;
    if (!RequireEconomyNumber(request, "amount", answer, amount)) return;
    std::string text;
    if (!RequireField(request.form, "ids", answer, text)) return;
    std::vector<int64_t> ids;
    if (!ParseIdList(text, ids) || ids.empty()) return answer.Fail(ApiError::Validation, "ids is not a list of ids");
    if (type != 0 && type != 1) return answer.Fail(ApiError::Validation, "the sample sells characters and soul pieces");
    const int64_t playerId = EconomySignerId(request);
    const std::optional<Player> player = context.store.LoadPlayer(playerId);
    if (!player) return answer.Fail(ApiError::DeviceNotFound, "no player for the signer");
    if (type == 1) {
        // One soul-piece stack, at least one piece and at most what is held; the stack stays listed at 0.
        if (ids.size() != 1) return answer.Fail(ApiError::Validation, "one soul piece is sold at a time");
        const int64_t price = SoulPieceSellPrice(static_cast<int32_t>(ids.front()));
        if (price == 0) return answer.Fail(ApiError::Validation, "not a soul piece");
        std::vector<std::pair<int32_t, int32_t>> items = HeldItemsOf(context.store, *player);
        auto held = std::find_if(items.begin(), items.end(),
                                 [&ids](const std::pair<int32_t, int32_t>& item) { return item.first == ids.front(); });
        if (held == items.end() || amount < 1 || amount > held->second)
            return answer.Fail(ApiError::Validation, "more soul pieces than the player holds");
        const int64_t coins = price * amount;
        if (coins > std::numeric_limits<int32_t>::max() - int64_t(player->coin))
            return answer.Fail(ApiError::Validation, "the coins would overflow");
        held->second -= static_cast<int32_t>(amount);
        if (!context.store.SellItems(playerId, items, static_cast<int32_t>(coins)))
            return answer.Fail(ApiError::Validation, "the sale could not be stored");
        const std::optional<Player> after = context.store.LoadPlayer(playerId);
        JsonWriter& json = answer.Json();
        WriteItemsMember(json, context.store, *after);
        WritePlayerMember(json, *after);
        return;
    }
    StoredCollection collection = CollectionOf(context.store, *player);
    const std::vector<DrawnCharacter> drawn = context.store.DrawnCharacters(playerId);
    for (size_t i = 0; i < ids.size(); ++i) {
        const int64_t id = ids[i];
        if (std::find(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(i), id) != ids.begin() + i)
            return answer.Fail(ApiError::Validation, "a character named twice");
        auto owned = std::find_if(collection.characters.begin(), collection.characters.end(),
                                  [id](const StoredCharacter& c) { return c.id == id; });
        if (owned == collection.characters.end())
            return answer.Fail(ApiError::Validation, "not the player's character");
        // Team members and linked characters stay: the team or the link would lose them.
        for (const StoredTeam& team : collection.teams)
            if (std::find(team.members.begin(), team.members.end(), owned->id) != team.members.end())
                return answer.Fail(ApiError::Validation, "the character is in a team");
        if (!owned->linkedIds.empty()) return answer.Fail(ApiError::Validation, "the character has linked characters");
        for (const StoredCharacter& other : collection.characters)
            if (std::find(other.linkedIds.begin(), other.linkedIds.end(), owned->id) != other.linkedIds.end())
                return answer.Fail(ApiError::Validation, "the character is linked");
        const int32_t soldId = owned->id;
        collection.characters.erase(owned);
        // A drawn character sold stays gone (the collection would otherwise take it in again).
        if (std::any_of(drawn.begin(), drawn.end(), [soldId](const DrawnCharacter& d) { return d.id == soldId; }))
            collection.consumedIds.push_back(soldId);
    }
    if (!context.store.SellCharacters(playerId, collection, kCharacterSellPrice * static_cast<int32_t>(ids.size())))
        return answer.Fail(ApiError::Validation, "the sale could not be stored");
    const std::optional<Player> after = context.store.LoadPlayer(playerId);
    JsonWriter& json = answer.Json();
    WriteCharactersMember(json, collection);
    WritePlayerMember(json, *after);
}

void HandleGooglePlayPrePurchase(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    std::string productId;
    if (!RequireField(request.form, "product_id", answer, productId)) return;
    if (!GoldPackQuantity(productId))
        return answer.Fail(ApiError::GooglePlayPrePurchase, "the store product is no gold pack");
    const int64_t playerId = EconomySignerId(request);
    // A payload no one can guess: random (the seed, the player, the product, the time and the attempt under the
    // fixed test keys); kept with the player and the product for the purchase that follows.
    std::string payload;
    for (int attempt = 0; attempt < 8 && payload.empty(); ++attempt) {
        std::string text;
        if (context.fixedKeysForTests) {
            text = HexLower(DerivedSecret(context.seed,
                                          "store payload " + std::to_string(playerId) + " " + productId + " " +
                                              std::to_string(context.clock.Now()) + " " + std::to_string(attempt),
                                          8));
        } else {
            text = context.NewToken(8);
        }
        if (context.store.AddStorePayload(text, playerId, productId)) payload = text;
    }
    if (payload.empty()) return answer.Fail(ApiError::GooglePlayPrePurchase, "no payload could be stored");
    JsonWriter& json = answer.Json();
    json.Key("process_response");
    json.StartObject();
    json.Key("developer_payload");
    json.String(payload.c_str());
    json.EndObject();
}

void HandleGooglePlayPurchaseFinished(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    std::string orderId, sku, state, payload;
    if (!RequireField(request.form, "order_id", answer, orderId) || !RequireField(request.form, "sku", answer, sku) ||
        !RequireField(request.form, "purchase_state", answer, state) ||
        !RequireField(request.form, "payload", answer, payload))
        return;
    for (const char* name : {"base64_signature", "package_name", "purchase_time", "purchase_token"})
        if (request.form.Find(name) == nullptr)
            return answer.Fail(ApiError::Validation, std::string(name) + " missing");
    const int64_t playerId = EconomySignerId(request);
    int64_t purchaseState = -1;
    if (orderId.empty() || !ParseDecimal(state, purchaseState) || purchaseState != 0)
        return answer.Fail(ApiError::GooglePlayPurchaseFinished, "no finished purchase");
    // The payload must be one this player was given for this product.
    const std::optional<std::string> payloadProduct = context.store.StorePayloadProduct(payload, playerId);
    if (!payloadProduct || *payloadProduct != sku)
        return answer.Fail(ApiError::GooglePlayPurchaseFinished, "the payload was not given for this purchase");
    // The purchase data the store signed, when sent, must name the same order, product and payload.
    if (const std::string* signedData = request.form.Find("signed_data")) {
        rapidjson::Document document;
        auto same = [&document](const char* key, const std::string& value) {
            const rapidjson::Value& root = document;  // a constant view, as above
            auto member = root.FindMember(key);
            return member != root.MemberEnd() && member->value.IsString() && value == member->value.GetString();
        };
        if (!ReadJsonText(*signedData, document) || !document.IsObject() || !same("orderId", orderId) ||
            !same("productId", sku) || !same("developerPayload", payload))
            return answer.Fail(ApiError::GooglePlayPurchaseFinished, "the signed data names another purchase");
    }
    const std::optional<int32_t> gold = GoldPackQuantity(sku);
    const GoldPack* pack = FindGoldPack(sku);
    if (!gold || pack == nullptr) return answer.Fail(ApiError::GooglePlayPurchaseFinished, "no gold pack");
    // An order credited before is answered like the first time, without a second credit.
    if (!context.store.CreditTransaction(playerId, "google:" + orderId, *gold, sku, std::to_string(pack->price),
                                         context.clock.Now()))
        return answer.Fail(ApiError::GooglePlayPurchaseFinished, "the purchase could not be credited");
    WriteEconomyPlayer(request, context, answer);
}

}  // namespace MorvaSampleServer
