/*
 * Flattens the nested profile JSON into one record of counters, small value structs and lists.
 * CreateFromJson walks the categories in turn, fetching each nested object through
 * RequiredJsonReader and its numbers through ProfileInt, and hands lists and repeated shapes to
 * three static helpers. A required object that is missing raises an exception and ends the walk,
 * so no half-filled record is returned. A number, in contrast, has 0 as its fallback.
 */
#include "game/model/PlayerProfileResponse.h"

#include "game/api/JsonReader.h"
#include "game/model/RequiredJson.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberFormat.h"

namespace Vantor::Model {
namespace {
using Common::Api::JsonReader;
using Profile = PlayerProfileResponse;

// Builds the managed key string from a plain C string, which lets one helper serve all integer
// keys of this record.
int32_t ProfileInt(JsonReader* json, const char* key) { return json->GetValue<int32_t>(System::String::New(key), 0); }
}  // namespace

PlayerProfileResponse* PlayerProfileResponse::CreateFromJson(JsonReader* json) {
    if (json == nullptr) managed::RaiseException("System", "FormatException", "No profile object");
    auto* r = managed::New<PlayerProfileResponse>();
    // The favourite character sits at the top level of the answer, not inside the character object
    // read next.
    r->favoriteCharaId_ = ProfileInt(json, FavoriteCharacterIdKey);

    JsonReader* character = RequiredJsonReader(json, CharacterCategoryKey);
    // The book is nested inside the character object, so its count is found at character,
    // character_book, count. The two play-count lists below are siblings of the book and are read
    // from character again.
    JsonReader* book = RequiredJsonReader(character, CharacterBookBlockKey);
    r->bookCount_ = ProfileInt(book, BookCountKey);
    r->bookMaxLevelCount_ = ProfileInt(book, BookMaxLevelCountKey);
    r->bookAllCount_ = ProfileInt(book, BookAllCountKey);
    r->playCountSallyList_ = CreatePlayCountInfo(character->GetJsonReaderList(MORVA_LITERAL(PlayCountSallyBlockKey)));
    r->playCountLinkList_ = CreatePlayCountInfo(character->GetJsonReaderList(MORVA_LITERAL(PlayCountLinkBlockKey)));

    JsonReader* quest = RequiredJsonReader(json, QuestCategoryKey);
    r->clearedCount_ = ProfileInt(quest, ClearedCountKey);
    JsonReader* progress = RequiredJsonReader(quest, ProgressBlockKey);
    // The hard and normal keys occur under progress and again under mission_complete_rate. The
    // reader passed in decides which pair is meant, so progress and rates must not be swapped.
    r->progressInfoHard_ = CreateProgressInfo(RequiredJsonReader(progress, HardBlockKey));
    r->progressInfoNormal_ = CreateProgressInfo(RequiredJsonReader(progress, NormalBlockKey));
    JsonReader* rates = RequiredJsonReader(quest, CompleteRateBlockKey);
    r->completeRateListHard_ = CreateMissionCompleteRateList(RequiredJsonReader(rates, HardBlockKey));
    r->completeRateListNormal_ = CreateMissionCompleteRateList(RequiredJsonReader(rates, NormalBlockKey));

    JsonReader* battle = RequiredJsonReader(json, BattleCategoryKey);
    r->leagueId_ = ProfileInt(battle, LeagueIdKey);
    r->prevRanking_ = ProfileInt(battle, PrevRankingKey);
    r->totalVictories_ = ProfileInt(battle, TotalVictoriesKey);
    r->maxSuccessiveVictories_ = ProfileInt(battle, SuccessiveVictoriesKey);
    // The JSON calls this total_point, while the record exposes it as TotalScore.
    r->totalScore_ = ProfileInt(battle, TotalPointKey);

    JsonReader* totals = RequiredJsonReader(json, TotalCategoryKey);
    r->totalLoginCount_ = ProfileInt(totals, TotalLoginCountKey);
    r->totalCoin_ = ProfileInt(totals, TotalCoinKey);
    r->totalExp_ = ProfileInt(totals, TotalExpKey);
    r->friendCount_ = ProfileInt(totals, FriendCountKey);
    r->maxDamage_ = ProfileInt(totals, MaxDamageKey);
    r->maxCombo_ = ProfileInt(totals, MaxComboKey);
    return r;
}

// Entries keep the order of the JSON list, and a character that occurs twice gives two entries.
// Null input gives an empty list, so callers can loop over the result without a null test.
PlayerProfileResponse::List<Profile::PlayCountInfo>* PlayerProfileResponse::CreatePlayCountInfo(ReaderList* jsons) {
    auto* list = managed::New<List<PlayCountInfo>>();
    if (jsons == nullptr) return list;
    for (int32_t i = 0; i < jsons->Count(); ++i) {
        JsonReader* json = (*jsons)[i];
        PlayCountInfo info;
        info.CharacterId = ProfileInt(json, CharacterIdKey);
        info.Count = ProfileInt(json, CountKey);
        list->Add(info);
    }
    return list;
}

// Returns the struct by value; a number without a usable entry stays 0. The same shape serves both
// difficulties.
PlayerProfileResponse::ProgressInfo PlayerProfileResponse::CreateProgressInfo(JsonReader* json) {
    ProgressInfo info;
    info.SectionId = ProfileInt(json, SectionIdKey);
    info.QuestId = ProfileInt(json, QuestIdKey);
    return info;
}

PlayerProfileResponse::List<Profile::CompleteRateInfo>* PlayerProfileResponse::CreateMissionCompleteRateList(
    JsonReader* json) {
    auto* list = managed::New<List<CompleteRateInfo>>();
    System::String* text = json->ToString();
    // The object's size is taken from its text: one comma separates two members, so
    // {"1":80,"2":50,"3":0} has two commas and three pieces. This holds only while the values are
    // plain numbers, because a comma inside a value would count as well.
    int32_t pieces = 1;
    for (char16_t c : text->View())
        if (c == u',') ++pieces;
    // Runs from the highest section down, so the example gives sections 3, 2, 1 with rates 0, 50,
    // 80. Code that wants ascending order has to reverse the list.
    for (int32_t section = pieces; section >= 1; --section) {
        CompleteRateInfo info;
        info.SectionId = section;
        // The section number in decimal text is the member name, so section 3 is looked up as "3".
        // The names must therefore run from 1 without gaps: with only "1" and "3" present,
        // sections 2 and 1 would be asked for and "3" never read.
        info.Rate = json->GetValue<int32_t>(System::String::NewUtf16(managed::corlib::ToString(section)), 0);
        list->Add(info);
    }
    return list;
}

// The structs are bound by their public fields, while the record further down is bound by getters.
MORVA_BIND(PlayerProfileResponse::PlayCountInfo) {
    MORVA_FIELD(CharacterId);
    MORVA_FIELD(Count);
}

MORVA_BIND(PlayerProfileResponse::ProgressInfo) {
    MORVA_FIELD(SectionId);
    MORVA_FIELD(QuestId);
}

MORVA_BIND(PlayerProfileResponse::CompleteRateInfo) {
    MORVA_FIELD(SectionId);
    MORVA_FIELD(Rate);
}

// All properties are getters because the record has no setters. The creation helpers are listed as
// well, so each can be called by itself, without going through CreateFromJson.
MORVA_BIND(PlayerProfileResponse) {
    MORVA_METHOD(CreateFromJson);
    MORVA_METHOD(CreatePlayCountInfo);
    MORVA_METHOD(CreateProgressInfo);
    MORVA_METHOD(CreateMissionCompleteRateList);
    MORVA_GETTER(FavoriteCharaId);
    MORVA_GETTER(BookCount);
    MORVA_GETTER(BookMaxLevelCount);
    MORVA_GETTER(BookAllCount);
    MORVA_GETTER(PlayCountSallyList);
    MORVA_GETTER(PlayCountLinkList);
    MORVA_GETTER(ClearedCount);
    MORVA_GETTER(ProgressInfoHard);
    MORVA_GETTER(ProgressInfoNormal);
    MORVA_GETTER(CompleteRateListHard);
    MORVA_GETTER(CompleteRateListNormal);
    MORVA_GETTER(LeagueId);
    MORVA_GETTER(PrevRanking);
    MORVA_GETTER(TotalVictories);
    MORVA_GETTER(MaxSuccessiveVictories);
    MORVA_GETTER(TotalScore);
    MORVA_GETTER(TotalLoginCount);
    MORVA_GETTER(TotalCoin);
    MORVA_GETTER(TotalExp);
    MORVA_GETTER(FriendCount);
    MORVA_GETTER(MaxDamage);
    MORVA_GETTER(MaxCombo);
}

}  // namespace Vantor::Model
