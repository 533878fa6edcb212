#include "game/masterdata/records/MStageMission.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/core/logging/Logger.h"
#include "game/common/I18n.h"
#include "game/common/WidgetUtils.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/records/MasterRecordTexts.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "game/masterdata/store/Sqlite.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/managed/corlib/ManagedFormat.h"

namespace Vantor::Model::Orvels {
namespace stagemissions {
using MissionTable = family::Table<MStageMission>;
using Parameters = I18n::TextDictionary;

enum class TextGroup { Time, Plain, ItemName, Count, Characters, StoredCount };

// Built on first use and kept.
const std::unordered_map<std::u16string_view, TextGroup>& Groups() {
    static const auto* groups = new std::unordered_map<std::u16string_view, TextGroup>{
        {u"clear_within_time", TextGroup::Time},
        {u"quest_clear", TextGroup::Plain},
        {u"no_damage_clear", TextGroup::Plain},
        {u"last_attack_ex", TextGroup::Plain},
        {u"boss_attack_dodge", TextGroup::Plain},
        {u"use_ex_attack", TextGroup::Plain},
        {u"no_bad_status", TextGroup::Plain},
        {u"no_character_defeated", TextGroup::Plain},
        {u"no_following_friend_defeated", TextGroup::Plain},
        {u"not_use_auto_battle", TextGroup::Plain},
        {u"item_acquire", TextGroup::ItemName},
        {u"combo_max", TextGroup::Count},
        {u"specified_character", TextGroup::Characters},
        {u"character_count_within", TextGroup::StoredCount},
    };
    return *groups;
}

namespace Widgets = ::Vantor::Common::Widgets;

void Put(Parameters* parameters, const char* name, System::String* value) {
    parameters->set_Item(System::String::New(name), value);
}

// The localised name behind a record's name key; empty, with one error naming the mission, when the data
// names no record (or one without a name).
System::String* NameOf(System::String* nameKey, MStageMission* mission) {
    if (nameKey != nullptr) return I18n::GetMessage(nameKey, nullptr);
    Pinwale::Logger::Get<MStageMission>()->Error(
        texts::Join("Stage mission names a missing record: ", mission->ToString()));
    return System::String::Empty();
}

// The mission's first parameter as the number its sentence needs; false, with one error naming the
// mission, when the data holds no 32-bit decimal there (the sentence is then left out).
bool NumberOf(System::String* parameter, MStageMission* mission, int32_t& value) {
    if (managed::corlib::TryParseInt32(parameter, value)) return true;
    Pinwale::Logger::Get<MStageMission>()->Error(
        texts::Join("Stage mission's parameter is no number: ", mission->ToString()));
    return false;
}

// What the missions' sentences look up in other tables (records by key, a key the table lacks as null), kept while
// the database file stays the one it was read from (a rewritten or replaced file is read again; a file written just
// now at every call): the missions of a long table name the same items and characters, a query each. The caller
// holds the caches' lock.
RecordCache* KeptLookups(System::String* cacheKey, uint64_t stamp, uint64_t& keptStamp) {
    RecordCache* kept = BaseMasterData::SetCacheByKey(cacheKey, managed::New<RecordCache>(), 0);
    if (keptStamp != stamp) {
        kept->Clear();
        keptStamp = stamp;
    }
    return kept;
}

bool SettledStamp(uint64_t& stamp) { return Sqlite::SettledFileStamp(MORVA_LITERAL("_master.db"), stamp); }

MItem* ItemOf(int32_t id) {
    static uint64_t keptStamp = 0;  // under the caches' lock
    uint64_t stamp = 0;
    if (!SettledStamp(stamp)) return MItem::LoadFromPK(id);
    System::String* cacheKey = MORVA_LITERAL("Vantor.Model.Orvels.MStageMission items");
    System::String* key = System::String::New(std::to_string(id));
    {
        RecordCache::Guard guard;
        BaseMasterData* found = nullptr;
        if (KeptLookups(cacheKey, stamp, keptStamp)->TryGetValue(key, &found)) return static_cast<MItem*>(found);
    }
    MItem* item = MItem::LoadFromPK(id);
    RecordCache::Guard guard;
    KeptLookups(cacheKey, stamp, keptStamp)->Put(key, item);
    return item;
}

// Of each piece, the name key of the first character whose identity is the piece exactly (a piece no character
// has is left out). One read of the characters for the pieces not kept, stopped once every one is found: a query
// per piece made a long list of names cost a read of the whole table each.
Parameters* CharacterNameKeys(System::Collections::Generic::List<System::String*>* pieces) {
    static uint64_t keptStamp = 0;  // under the caches' lock
    uint64_t stamp = 0;
    const bool settled = SettledStamp(stamp);
    System::String* cacheKey = MORVA_LITERAL("Vantor.Model.Orvels.MStageMission characters");
    auto* nameKeys = managed::New<Parameters>();
    auto* wanted = managed::New<System::Collections::Generic::HashSet<System::String*>>();
    {
        RecordCache::Guard guard;
        RecordCache* kept = settled ? KeptLookups(cacheKey, stamp, keptStamp) : nullptr;
        for (int32_t i = 0; i < pieces->Count(); ++i) {
            System::String* piece = pieces->get_Item(i);
            BaseMasterData* found = nullptr;
            if (kept == nullptr || !kept->TryGetValue(piece, &found)) {
                wanted->Add(piece);
            } else if (found != nullptr && !nameKeys->ContainsKey(piece)) {
                nameKeys->Add(piece, static_cast<MCharacter*>(found)->get_Name());
            }
        }
    }
    if (wanted->Count() == 0) return nameKeys;
    auto* characters = managed::New<RecordCache>();  // the first character of each wanted identity
    managed::ForEach<MCharacter*>(MCharacter::LoadAll(System::String::Empty())->GetEnumerator(),
                                  [&](MCharacter* character) {
                                      System::String* id = character->get_CharaIdentityId();
                                      if (id == nullptr || !wanted->Contains(id) || characters->ContainsKey(id))
                                          return true;
                                      characters->Add(id, character);
                                      nameKeys->Add(id, character->get_Name());
                                      return characters->get_Count() < wanted->Count();
                                  });
    if (!settled) return nameKeys;
    // The read went on to the end unless every wanted identity was found: one not found is none of the table's.
    RecordCache::Guard guard;
    RecordCache* kept = KeptLookups(cacheKey, stamp, keptStamp);
    for (System::String* piece : *wanted) kept->Put(piece, characters->Find(piece));
    return nameKeys;
}
}  // namespace stagemissions

auto MStageMission::Fields() {
    using family::Field;
    return std::make_tuple(
        Field{"Id", &MStageMission::id_}, Field{"MissionType", &MStageMission::missionType_},
        Field{"Parameter1", &MStageMission::parameter1_}, Field{"Parameter2", &MStageMission::parameter2_},
        Field{"Parameter3", &MStageMission::parameter3_},
        Field{"RewardContentType", &MStageMission::rewardContentType_},
        Field{"RewardContentId", &MStageMission::rewardContentId_}, Field{"Amount", &MStageMission::amount_});
}

MStageMission* MStageMission::LoadFromPK(int32_t id) { return stagemissions::MissionTable::LoadFromPK("id", id); }

MasterRecordSequence* MStageMission::LoadAll(System::String* whereClause) {
    return stagemissions::MissionTable::LoadAll(whereClause);
}

System::String* MStageMission::ToString() { return stagemissions::MissionTable::ToString(this); }

System::String* MStageMission::GetStageMissionText() {
    using namespace stagemissions;
    if (missionType_ == nullptr) return System::String::Empty();
    const auto& groups = Groups();
    const auto found = groups.find(missionType_->View());
    if (found == groups.end()) return System::String::Empty();
    System::String* key = texts::Join(MissionTypeDictKey, missionType_);
    auto* parameters = managed::New<Parameters>();
    switch (found->second) {
        case TextGroup::Plain:
            return I18n::GetMessage(key, nullptr);
        case TextGroup::Time: {
            int32_t seconds = 0;
            if (!NumberOf(parameter1_, this, seconds)) return System::String::Empty();
            // C++ division truncates toward zero, as the sentence wants.
            Put(parameters, "minute", Widgets::Decimal(seconds / 60));
            Put(parameters, "second", Widgets::Decimal(seconds % 60));
            break;
        }
        case TextGroup::ItemName: {
            int32_t itemId = 0;
            if (!NumberOf(parameter1_, this, itemId)) return System::String::Empty();
            MItem* item = ItemOf(itemId);
            Put(parameters, "param1", NameOf(item != nullptr ? item->get_Name() : nullptr, this));
            break;
        }
        case TextGroup::Count: {
            int32_t count = 0;
            if (!NumberOf(parameter1_, this, count)) return System::String::Empty();
            Put(parameters, "param1", Widgets::Decimal(count));
            break;
        }
        case TextGroup::Characters: {
            auto* pieces = texts::SplitAt(parameter1_, u'&');
            Parameters* nameKeys = CharacterNameKeys(pieces);
            for (int32_t i = 0; i < pieces->Count(); ++i) {
                System::String* nameKey = nullptr;
                nameKeys->TryGetValue(pieces->get_Item(i), &nameKey);
                Put(parameters, ("name_" + std::to_string(i + 1)).c_str(), NameOf(nameKey, this));
            }
            key = System::String::Concat(key, System::String::New("_" + std::to_string(pieces->Count())));
            break;
        }
        case TextGroup::StoredCount:
            Put(parameters, "count", parameter1_);
            break;
    }
    return I18n::GetMessage(key, parameters);
}

MORVA_BIND(MStageMission) {
    MORVA_GETTER(Id);
    MORVA_GETTER(MissionType);
    MORVA_GETTER(Parameter1);
    MORVA_GETTER(Parameter2);
    MORVA_GETTER(Parameter3);
    MORVA_GETTER(RewardContentType);
    MORVA_GETTER(RewardContentId);
    MORVA_GETTER(Amount);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(GetStageMissionText);
}

}  // namespace Vantor::Model::Orvels
