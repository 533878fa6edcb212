// The economy: gacha 1 draws one of the sample's gacha characters (m_character 113-115) for its gold
// price, picked from the server's seed, the player and the draw number; the experience boost runs 30
// minutes from its purchase; the character box's extension adds five places for 10 gold; a store receipt credits each
// of its transactions' gold once (a receipt sent again is answered with the player and no second credit); serial code
// "SAMPLE-CODE" of campaign 1 adds a present once per player; the wallet's balance and its three histories come from
// the state's ledger; the item list carries the owned and drawn characters; the mission state counts the sample's
// mission rows from zero, none cleared yet.
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sample-server/AccountCrypto.h"
#include "tools/sample-server/PlayerCollection.h"
#include "tools/sample-server/PlayerJson.h"
#include "tools/sample-server/ServerContext.h"
#include "tools/sample-server/handlers/Handlers.h"

namespace MorvaSampleServer {
namespace {

// The sample's gacha 1 (m_gacha): its gold price and the characters it draws.
constexpr int64_t kSampleGachaId = 1;
constexpr int32_t kSampleGachaPrice = 300;
constexpr int32_t kGachaCharacters[] = {113, 114, 115};
// The tutorial's steps around its free draw, as the client numbers them.
constexpr int32_t kTutorialStepMyPageToGacha = 20;
constexpr int32_t kTutorialStepMyPageToTeamEdit = 30;

// The sample's experience boost (m_immediately_content_shop 2): its coin price and running time.
constexpr int64_t kExpUpItemId = 2;
constexpr int64_t kExpUpSeconds = 30 * 60;
constexpr int32_t kExpUpCoins = 50;

// The character box's extension (m_product 4, content "max_charas"): its gold price and the places it adds.
constexpr int32_t kMaxCharasPrice = 10;
constexpr int32_t kMaxCharasQuantity = 5;
// The sample's "max_teams" product: one more team for 10 gold.
constexpr int32_t kMaxTeamsPrice = 10;

// The sample's serial code and its campaign (m_serial_code_campaign 1), and what it gives.
constexpr const char* kSampleSerialCode = "SAMPLE-CODE";
constexpr int64_t kSampleCampaignId = 1;
constexpr int32_t kSerialCodeCoins = 300;

// The wallet's pages.
constexpr size_t kHistoryPageSize = 10;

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
    return kGachaCharacters[hash % std::size(kGachaCharacters)];
}

// The App Store's gold packs as the sample's m_apple_product rows sell them (quantity plus the common part).
struct GoldPack {
    const char* productId;
    int32_t gold;
    int32_t price;
};
constexpr GoldPack kGoldPacks[] = {{"com.vantor.sample.gold_60", 60, 120},
                                   {"com.vantor.sample.gold_100", 100, 200},
                                   {"com.vantor.sample.gold_300", 330, 600},
                                   {"com.vantor.sample.gold_1200", 1400, 2400}};

const GoldPack* FindGoldPack(std::string_view productId) {
    for (const GoldPack& pack : kGoldPacks)
        if (productId == pack.productId) return &pack;
    return nullptr;
}

void WriteWalletHistoryEntry(JsonWriter& json, const WalletEntry& entry, int64_t playerId) {
    json.StartObject();
    json.Key("player_id");
    json.Int64(playerId);
    json.Key("gold");
    json.Int(entry.gold);
    json.Key("coin");
    json.Int(entry.coin);
    json.Key("charged_gold");
    json.Int(entry.kind == "charge" ? entry.gold : 0);
    json.Key("common_gold");
    json.Int(0);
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
    const std::vector<WalletEntry> entries = context.store.WalletEntries(EconomySignerId(request), kind);
    const size_t pages = entries.empty() ? 1 : (entries.size() + kHistoryPageSize - 1) / kHistoryPageSize;
    JsonWriter& json = answer.Json();
    json.Key("history");
    json.StartArray();
    if (static_cast<uint64_t>(page) <= pages) {
        const size_t first = static_cast<size_t>(page - 1) * kHistoryPageSize;
        for (size_t i = first; i < entries.size() && i < first + kHistoryPageSize; ++i)
            WriteWalletHistoryEntry(json, entries[i], EconomySignerId(request));
    }
    json.EndArray();
    json.Key("page");
    json.Int64(page);
    json.Key("page_count");
    json.Uint64(pages);
}

// The sample's mission rows (m_mission_free 1-3, m_mission_period 1-4) and the counters they read.
struct SampleMission {
    int32_t id;
    const char* type;
};
constexpr SampleMission kFreeMissions[] = {
    {1, "quest_clear_count"}, {2, "character_count"}, {3, "total_destroy_enemy"}};
constexpr SampleMission kPeriodMissions[] = {
    {1, "login_count"}, {2, "battle_count"}, {3, "quest_clear_count"}, {4, "total_destroy_boss"}};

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

// One draw of the sample gacha at that gold price, answered as the gacha answers; false when it failed.
bool AnswerGachaDraw(const ApiRequest& request, ServerContext& context, ApiAnswer& answer, int32_t price,
                     const char* reason) {
    const int64_t playerId = EconomySignerId(request);
    const std::vector<DrawnCharacter> before = context.store.DrawnCharacters(playerId);
    DrawnCharacter drawn;
    drawn.masterId = PickGachaCharacter(context.seed, playerId, before.size());
    if (!context.store.Spend(playerId, price, 0, reason, context.clock.Now(), &drawn)) {
        answer.Fail(ApiError::NotEnoughGold, "the draw costs more gold than the player has");
        return false;
    }
    bool isNew = true;
    for (const DrawnCharacter& earlier : before) isNew = isNew && earlier.masterId != drawn.masterId;
    JsonWriter& json = answer.Json();
    json.Key("new_content_ids");
    json.StartArray();
    if (isNew) json.Int(drawn.masterId);
    json.EndArray();
    json.Key("characters");
    json.StartArray();
    WriteDrawnCharacter(json, drawn);
    json.EndArray();
    if (!WriteEconomyPlayer(request, context, answer)) return false;
    const std::optional<Player> player = context.store.LoadPlayer(playerId);
    WriteItemsMember(json, *player);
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
    auto take = [&purchases](const rapidjson::Value& entry) {
        if (!entry.IsObject()) return;
        auto product = entry.FindMember("productId");
        auto transaction = entry.FindMember("transactionId");
        if (product == entry.MemberEnd() || transaction == entry.MemberEnd() || !product->value.IsString() ||
            !transaction->value.IsString() || transaction->value.GetStringLength() == 0)
            return;
        purchases.push_back({product->value.GetString(), transaction->value.GetString()});
    };
    auto one = document.FindMember("purchase");
    if (one != document.MemberEnd()) take(one->value);
    auto all = document.FindMember("inApp");
    if (all != document.MemberEnd() && all->value.IsArray())
        for (const auto& entry : all->value.GetArray()) take(entry);
    return true;
}

std::optional<int32_t> GoldPackQuantity(std::string_view productId) {
    const GoldPack* pack = FindGoldPack(productId);
    return pack != nullptr ? std::optional<int32_t>(pack->gold) : std::nullopt;
}

void HandleMissionGetAll(const ApiRequest&, ServerContext& context, ApiAnswer& answer) {
    const std::string now = DateTimeText(context.clock.Now());
    JsonWriter& json = answer.Json();
    for (const char* cleared : {"mission_free", "mission_period"}) {
        json.Key(cleared);
        json.StartArray();
        json.EndArray();
    }
    WriteMissionProgress(json, "mission_free_progress", "m_mission_free_id", kFreeMissions, now);
    WriteMissionProgress(json, "mission_period_progress", "m_mission_period_id", kPeriodMissions, now);
}

void HandleGachaPlay(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    int64_t gachaId = 0;
    if (!RequireEconomyNumber(request, "gacha_id", answer, gachaId)) return;
    if (gachaId != kSampleGachaId) return answer.Fail(ApiError::Validation, "no such gacha");
    AnswerGachaDraw(request, context, answer, kSampleGachaPrice, "gacha 1");
}

void HandleTutorialGachaPlay(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const std::optional<Player> player = context.store.LoadPlayer(EconomySignerId(request));
    if (!player) return answer.Fail(ApiError::DeviceNotFound, "no player for the signer");
    // One free draw, between the first quest and the team edit.
    if (player->userType != 0 || player->tutorialStatus < kTutorialStepMyPageToGacha ||
        player->tutorialStatus >= kTutorialStepMyPageToTeamEdit)
        return answer.Fail(ApiError::Validation, "no tutorial draw at this step");
    if (!AnswerGachaDraw(request, context, answer, 0, "tutorial gacha")) return;
    context.store.SetTutorial(player->id, 0, kTutorialStepMyPageToTeamEdit);
}

void HandlePurchaseExpUpItem(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    int64_t itemId = 0;
    if (!RequireEconomyNumber(request, "immediately_item_id", answer, itemId)) return;
    if (itemId != kExpUpItemId) return answer.Fail(ApiError::Validation, "no such boost");
    const int64_t playerId = EconomySignerId(request);
    const int64_t now = context.clock.Now();
    if (!context.store.Spend(playerId, 0, kExpUpCoins, "exp up " + std::to_string(itemId), now))
        return answer.Fail(ApiError::Validation, "the boost costs more coins than the player has");
    // A boost bought while one runs extends it.
    const int64_t end = std::max(context.store.ExpUpEnd(playerId), now) + kExpUpSeconds;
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
    bool known = false;
    for (const ReceiptPurchase& purchase : purchases) {
        const GoldPack* pack = FindGoldPack(purchase.productId);
        if (pack == nullptr) continue;
        known = true;
        // A transaction credited before is answered like the first time, without a second credit.
        if (!context.store.CreditTransaction(EconomySignerId(request), purchase.transactionId, pack->gold,
                                             purchase.productId, std::to_string(pack->price), context.clock.Now()))
            return answer.Fail(ApiError::AppleFeatureDeliver, "the purchase could not be credited");
    }
    if (!known) return answer.Fail(ApiError::AppleFeatureDeliver, "the receipt names no gold pack");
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
    int64_t bought = 0;
    for (const WalletEntry& entry : context.store.WalletEntries(player->id, "charge")) bought += entry.gold;
    for (const WalletEntry& entry : context.store.WalletEntries(player->id, "use_gold")) bought -= entry.gold;
    const int64_t charged = std::clamp<int64_t>(bought, 0, player->gold);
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

}  // namespace MorvaSampleServer
