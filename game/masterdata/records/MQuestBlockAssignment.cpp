/*
 * Turns one assignment row into values and lists per slot. The constructor keeps the enemy lists
 * as raw text, and each list getter splits the text of its slot anew: SpawnPointEnemyIds picks the
 * column, EachEntry walks the entries, and EntryId, EntryLevel or EntryElement reads one part of
 * each. As all three readers walk the same text in the same order, index j means the same enemy in
 * the id, level and element lists. Boss and box getters choose a column by slot number and give 0
 * for null. Loading and printing are left to the shared table template.
 */
#include "game/masterdata/records/MQuestBlockAssignment.h"

#include <string>

#include "framework/core/logging/Logger.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/StringOps.h"

namespace Vantor::Model::Orvels {
namespace assignments {
using AssignmentTable = family::Table<MQuestBlockAssignment>;
using IntList = MQuestBlockAssignment::IntList;
using managed::StringOps::Split;

// The entries of an enemy list; none for no text. Empty pieces are entries too.
managed::Array<System::String*>* Entries(System::String* text) {
    // Empty text has to stop here: empty pieces count as entries, so splitting it would yield one
    // empty entry and the number readers would refuse it. For the same reason a trailing
    // separator, as in "1001=5&", adds a second, empty entry.
    if (text == nullptr || text->Length() == 0) return nullptr;
    return Split(text, u"&");
}

// Where an entry was read, for the refusal's text.
struct EntryPlace {
    // The row's id_, not its position in the table.
    int32_t row;
    int32_t slot;
};

// A number of an entry: a format error naming the table, row and column for any text that is no 32-bit decimal
// integer (a number past the range too, which would otherwise raise an overflow the readers do not expect).
int32_t EntryNumber(System::String* piece, const EntryPlace& at) {
    int32_t value = 0;
    if (!managed::corlib::TryParseInt32(piece, value)) {
        // The UTF-8 pointer is used inside the same full expression that creates it, so it is
        // still valid while the message is formatted.
        managed::ThrowNew<System::FormatException>(
            "m_quest_block_assignment row %d, spawn_point%d_enemy_ids: \"%s\" is no 32-bit decimal integer", at.row,
            at.slot, piece != nullptr ? piece->ToUTF8().c_str() : "");
    }
    // Reached only after a successful parse, so the 0 set above is not a fallback value.
    return value;
}

// The part before "=": "1002=3@7" gives 1002. An entry without "=" is one whole piece, so its id
// can still be read although its level and element cannot.
int32_t EntryId(System::String* entry, const EntryPlace& at) { return EntryNumber((*Split(entry, u"="))[0], at); }

// Takes the number after "@" if there is one, otherwise everything after "=": "1002=3@7" leaves
// "3@7" and gives 7, "1001=5" leaves "5" and gives 5.
int32_t EntryLevel(System::String* entry, const EntryPlace& at) {
    System::String* rest = (*Split(entry, u"="))[1];
    // Without this test, piece [1] of a split on "@" would be out of range for the short form
    // "id=level".
    if (managed::StringOps::IndexOf(rest, u'@') < 0) return EntryNumber(rest, at);
    return EntryNumber((*Split(rest, u"@"))[1], at);
}

// Hp (1) when the entry names no element or one that is no number.
Vantor::Common::CharacterElementType EntryElement(System::String* entry, const EntryPlace&) {
    // Indexing [1] fails for an entry without "=", so the fallback to Hp covers a missing element
    // but not a missing "=".
    System::String* rest = (*Split(entry, u"="))[1];
    // In the short form the number after "=" is the level, so it must not be read as an element.
    if (managed::StringOps::IndexOf(rest, u'@') < 0) return Vantor::Common::CharacterElementType::Hp;
    int32_t element = 0;
    if (!managed::corlib::TryParseInt32((*Split(rest, u"@"))[0], element))
        return Vantor::Common::CharacterElementType::Hp;
    // The number is cast as it is: one that matches no named element passes through and is not
    // turned into Hp.
    return Vantor::Common::CharacterElementType(element);
}

// Calls read once per entry and collects the results, so the list is as long as the entry list,
// with repeats kept. T is named by the caller when read does not return int32_t; at is passed on
// for the reader's error text. An exception from read leaves this function, so no partial list is
// returned.
template <class T = int32_t, class F>
System::Collections::Generic::List<T>* EachEntry(System::String* text, const EntryPlace& at, F&& read) {
    auto* values = managed::New<System::Collections::Generic::List<T>>();
    // Entries gives null for no text; the loop is skipped and callers get an empty list, not null.
    if (managed::Array<System::String*>* entries = Entries(text)) {
        for (System::String* entry : *entries) values->Add(read(entry, at));
    }
    return values;
}

// A null column and a stored 0 both read 0, so callers can treat 0 as "none" but cannot tell the
// two apart.
int32_t AssignedValue(const managed::Nullable<int32_t>& v) { return v.hasValue ? v.value : 0; }
}  // namespace assignments
using namespace assignments;

// The parameters follow the column order of SELECT_STMT, and Fields() lists the members in that
// order too. Enemy texts are stored unparsed, so a malformed list shows up when a list getter is
// called, not when the row is built.
MQuestBlockAssignment::MQuestBlockAssignment(
    int32_t id, int32_t isNight, System::String* spawnPoint1EnemyIds, System::String* spawnPoint2EnemyIds,
    System::String* spawnPoint3EnemyIds, System::String* spawnPoint4EnemyIds, System::String* spawnPoint5EnemyIds,
    System::String* spawnPoint6EnemyIds, managed::Nullable<int32_t> bossId1, int32_t bossId1Ai, int32_t bossId1Level,
    int32_t bossId1CharacterElement, managed::Nullable<int32_t> bossId2, int32_t bossId2Ai, int32_t bossId2Level,
    int32_t bossId2CharacterElement, int32_t removeDestroyedBoss, managed::Nullable<int32_t> boxPoint1Id,
    managed::Nullable<int32_t> boxPoint2Id, managed::Nullable<int32_t> boxPoint3Id)
    : logger_(Pinwale::Logger::Get<MQuestBlockAssignment>()),
      id_(id),
      isNight_(isNight),
      spawnPoint1EnemyIds_(spawnPoint1EnemyIds),
      spawnPoint2EnemyIds_(spawnPoint2EnemyIds),
      spawnPoint3EnemyIds_(spawnPoint3EnemyIds),
      spawnPoint4EnemyIds_(spawnPoint4EnemyIds),
      spawnPoint5EnemyIds_(spawnPoint5EnemyIds),
      spawnPoint6EnemyIds_(spawnPoint6EnemyIds),
      bossId1_(bossId1),
      bossId1Ai_(bossId1Ai),
      bossId1Level_(bossId1Level),
      bossId1CharacterElement_(bossId1CharacterElement),
      bossId2_(bossId2),
      bossId2Ai_(bossId2Ai),
      bossId2Level_(bossId2Level),
      bossId2CharacterElement_(bossId2CharacterElement),
      removeDestroyedBoss_(removeDestroyedBoss),
      boxPoint1Id_(boxPoint1Id),
      boxPoint2Id_(boxPoint2Id),
      boxPoint3Id_(boxPoint3Id) {}

// The return type is deduced, so this definition has to stand before code in this file that calls
// it. logger_ is left out because it is no column of the row.
auto MQuestBlockAssignment::Fields() {
    using family::Field;
    using C = MQuestBlockAssignment;
    return std::make_tuple(
        Field{"Id", &C::id_}, Field{"IsNight", &C::isNight_}, Field{"SpawnPoint1EnemyIds", &C::spawnPoint1EnemyIds_},
        Field{"SpawnPoint2EnemyIds", &C::spawnPoint2EnemyIds_}, Field{"SpawnPoint3EnemyIds", &C::spawnPoint3EnemyIds_},
        Field{"SpawnPoint4EnemyIds", &C::spawnPoint4EnemyIds_}, Field{"SpawnPoint5EnemyIds", &C::spawnPoint5EnemyIds_},
        Field{"SpawnPoint6EnemyIds", &C::spawnPoint6EnemyIds_}, Field{"BossId1", &C::bossId1_},
        Field{"BossId1Ai", &C::bossId1Ai_}, Field{"BossId1Level", &C::bossId1Level_},
        Field{"BossId1CharacterElement", &C::bossId1CharacterElement_}, Field{"BossId2", &C::bossId2_},
        Field{"BossId2Ai", &C::bossId2Ai_}, Field{"BossId2Level", &C::bossId2Level_},
        Field{"BossId2CharacterElement", &C::bossId2CharacterElement_},
        Field{"RemoveDestroyedBoss", &C::removeDestroyedBoss_}, Field{"BoxPoint1Id", &C::boxPoint1Id_},
        Field{"BoxPoint2Id", &C::boxPoint2Id_}, Field{"BoxPoint3Id", &C::boxPoint3Id_});
}

// The primary key is a single column, named here as "id".
MQuestBlockAssignment* MQuestBlockAssignment::LoadFromPK(int32_t id) { return AssignmentTable::LoadFromPK("id", id); }
MasterRecordSequence* MQuestBlockAssignment::LoadAll(System::String* whereClause) {
    return AssignmentTable::LoadAll(whereClause);
}
System::String* MQuestBlockAssignment::ToString() { return AssignmentTable::ToString(this); }

// Chooses the raw text for the list getters. Null for a slot outside 1 to 6 reads the same as an
// unused column, which is how such a slot ends as an empty list.
System::String* MQuestBlockAssignment::SpawnPointEnemyIds(int32_t n) const {
    switch (n) {
        case 1:
            return spawnPoint1EnemyIds_;
        case 2:
            return spawnPoint2EnemyIds_;
        case 3:
            return spawnPoint3EnemyIds_;
        case 4:
            return spawnPoint4EnemyIds_;
        case 5:
            return spawnPoint5EnemyIds_;
        case 6:
            return spawnPoint6EnemyIds_;
        default:
            return nullptr;
    }
}

// {id_, n} becomes the EntryPlace, so a bad id in slot 3 of row 12 is reported as row 12,
// spawn_point3_enemy_ids.
IntList* MQuestBlockAssignment::GetSpawnPointEnemyIds(int32_t n) const {
    return EachEntry(SpawnPointEnemyIds(n), {id_, n}, EntryId);
}
IntList* MQuestBlockAssignment::GetSpawnPointEnemyLevels(int32_t n) const {
    return EachEntry(SpawnPointEnemyIds(n), {id_, n}, EntryLevel);
}

System::Collections::Generic::List<Vantor::Common::CharacterElementType>*
MQuestBlockAssignment::GetSpawnPointEnemyCharacterElements(int32_t n) const {
    // The element type must be spelled out, as T would otherwise default to int32_t.
    return EachEntry<Vantor::Common::CharacterElementType>(SpawnPointEnemyIds(n), {id_, n}, EntryElement);
}

// The columns are not nullable, so slots 1 and 2 return an element even when the boss id is null;
// check GetBossId first.
Vantor::Common::CharacterElementType MQuestBlockAssignment::GetBossCharacterelement(int32_t n) const {
    if (n == 1) return Vantor::Common::CharacterElementType(bossId1CharacterElement_);
    if (n == 2) return Vantor::Common::CharacterElementType(bossId2CharacterElement_);
    // Unlike the other boss getters, which quietly give 0, this one reports a wrong slot: n = 3 on
    // block 40 logs "Please set boss_id3_character_element. MQuestBlock id : 40".
    logger_->Error(System::String::New("Please set boss_id" + std::to_string(n) +
                                       "_character_element. MQuestBlock id : " + std::to_string(id_)));
    return Vantor::Common::CharacterElementType::Hp;
}

// The 0 for a null id is what MQuestBlock::Prepare tests to skip a boss slot.
int32_t MQuestBlockAssignment::GetBossId(int32_t n) const {
    return n == 1 ? AssignedValue(bossId1_) : n == 2 ? AssignedValue(bossId2_) : 0;
}
int32_t MQuestBlockAssignment::GetBossAiId(int32_t n) const { return n == 1 ? bossId1Ai_ : n == 2 ? bossId2Ai_ : 0; }
int32_t MQuestBlockAssignment::GetBossLevel(int32_t n) const {
    return n == 1 ? bossId1Level_ : n == 2 ? bossId2Level_ : 0;
}
int32_t MQuestBlockAssignment::GetBoxId(int32_t n) const {
    switch (n) {
        case 1:
            return AssignedValue(boxPoint1Id_);
        case 2:
            return AssignedValue(boxPoint2Id_);
        case 3:
            return AssignedValue(boxPoint3Id_);
        default:
            return 0;
    }
}

// The optional boss and box columns stay C++ only.
MORVA_BIND(MQuestBlockAssignment) {
    MORVA_GETTER(Id);
    MORVA_GETTER(IsNight);
    MORVA_GETTER(SpawnPoint1EnemyIds);
    MORVA_GETTER(SpawnPoint2EnemyIds);
    MORVA_GETTER(SpawnPoint3EnemyIds);
    MORVA_GETTER(SpawnPoint4EnemyIds);
    MORVA_GETTER(SpawnPoint5EnemyIds);
    MORVA_GETTER(SpawnPoint6EnemyIds);
    MORVA_GETTER(BossId1Ai);
    MORVA_GETTER(BossId1Level);
    MORVA_GETTER(BossId1CharacterElement);
    MORVA_GETTER(BossId2Ai);
    MORVA_GETTER(BossId2Level);
    MORVA_GETTER(BossId2CharacterElement);
    MORVA_GETTER(RemoveDestroyedBoss);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(GetSpawnPointEnemyIds).Params("n");
    MORVA_METHOD(GetSpawnPointEnemyLevels).Params("n");
    MORVA_METHOD(GetSpawnPointEnemyCharacterElements).Params("n");
    MORVA_METHOD(GetBossCharacterelement).Params("n");
    // GetBossId and GetBoxId are how the bound side reads the nullable columns: as plain integers,
    // with 0 for null.
    MORVA_METHOD(GetBossId).Params("n");
    MORVA_METHOD(GetBossAiId).Params("n");
    MORVA_METHOD(GetBossLevel).Params("n");
    MORVA_METHOD(GetBoxId).Params("n");
    MORVA_FIELD(logger_, managed::FieldAttr::Private);
}

}  // namespace Vantor::Model::Orvels
