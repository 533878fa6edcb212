/*
 * Keeps the running tally of one quest in a single shared record and turns it into a JSON snapshot
 * and back. During play, small methods raise counters, keep maxima and append to lists, and some
 * also advance missions. ToJson writes the tally, with the coins taken from the battle HUD.
 * CreateFromJson checks and reads a snapshot into a temporary record, and only then does TakeOver
 * move the values into this one and the coins return to the HUD. Reset should precede a resume,
 * because defeated enemies and bosses are appended.
 */
#include "game/battle/quest/QuestRecords.h"

#include <cmath>
#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "framework/core/logging/Logger.h"
#include "game/battle/hud/UIController.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/result/ResultGridItems.h"
#include "game/common/MissionManager.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/records/MItemSoulPieceCategory.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/json/Json.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/logging/Debug.h"

namespace Vantor::Menus::Quest {
namespace {
using managed::json::JsonArray;
using managed::json::JsonObject;
using managed::json::Kind;
using System::String;

// Empty until get_Instance first asks for it; the temporary record in CreateFromJson is never
// stored here.
managed::StaticRoot<QuestRecords> s_questRecords{managed::StaticImage::Game};

// Refuses a snapshot by throwing. As it does not return, the callers can use a checked value on
// the next line without an else branch.
[[noreturn]] void NotASnapshot(const std::string& why) {
    managed::ThrowNew<System::FormatException>("quest record snapshot: %s", why.c_str());
}

// The reads of a snapshot: a missing key (or null) is the zero value; a value of another kind fails.
class SnapshotReader {
  public:
    // The root is not checked here; CreateFromJson has already made sure it is an object.
    explicit SnapshotReader(JsonObject* root) : root_(root) {}

    // A null result stands for both an absent key and a stored null, which lets the typed reads
    // below treat the two alike.
    System::Object* Find(const char* key) {
        System::Object* value = nullptr;
        root_->TryGetValue(String::New(key), &value);
        return value;
    }
    int32_t Int(const char* key) {
        // The conversion is tried only on a value that is there, so absence gives 0 while text
        // that is no number is refused with the key in the message.
        System::Object* value = Find(key);
        int32_t result = 0;
        if (value != nullptr && !managed::json::ChangeToInt32(value, result))
            NotASnapshot(std::string(key) + " is no integer");
        return result;
    }
    float Float(const char* key) {
        System::Object* value = Find(key);
        float result = 0;
        if (value != nullptr && !managed::json::ChangeToSingle(value, result))
            NotASnapshot(std::string(key) + " is no number");
        return result;
    }
    bool Bool(const char* key) {
        System::Object* value = Find(key);
        bool result = false;
        if (value != nullptr && !managed::json::ChangeToBoolean(value, result))
            NotASnapshot(std::string(key) + " is no flag");
        return result;
    }
    JsonArray* Array(const char* key) {
        System::Object* value = Find(key);
        // Null tells the caller there is no array; IntsOf turns that into an empty list.
        if (value == nullptr) return nullptr;
        if (managed::json::KindOf(value) != Kind::Array) NotASnapshot(std::string(key) + " is no array");
        return static_cast<JsonArray*>(value);
    }
    JsonObject* Object(const char* key) {
        System::Object* value = Find(key);
        // The callers test for null and skip the section. The cast below is valid only because the
        // kind has been checked first.
        if (value == nullptr) return nullptr;
        if (managed::json::KindOf(value) != Kind::Object) NotASnapshot(std::string(key) + " is no object");
        return static_cast<JsonObject*>(value);
    }

  private:
    JsonObject* root_;
};

// A whole number written as a number or as text ("1001" as an object key).
int32_t WholeNumber(System::Object* value, const std::string& what) {
    int32_t result = 0;
    const Kind kind = managed::json::KindOf(value);
    // The kind is tested before the conversion, so a flag or a nested array is refused outright.
    // Object keys arrive as strings, counts as numbers, and both pass through here.
    if ((kind != Kind::Integer && kind != Kind::String && kind != Kind::Double) ||
        !managed::json::TextFormToInt32(value, result))
        NotASnapshot(what + " is no whole number");
    return result;
}

JsonObject* AsObject(System::Object* value, const std::string& what) {
    // For values nested inside a section, which must be objects; a section itself may be absent
    // and is read with SnapshotReader::Object.
    if (managed::json::KindOf(value) != Kind::Object) NotASnapshot(what + " is no object");
    return static_cast<JsonObject*>(value);
}

IntList* IntsOf(JsonArray* array, const char* what) {
    auto* list = managed::New<IntList>();
    // An absent array gives an empty list, never null, so the result can be looped over or stored
    // directly. A single bad element refuses the whole snapshot.
    if (array == nullptr) return list;
    for (System::Object* element : *array) list->Add(WholeNumber(element, what));
    return list;
}

JsonArray* ArrayOf(IntList* list) {
    auto* array = managed::New<JsonArray>();
    for (int32_t v : *list) array->Add(managed::Box(v));
    return array;
}

void Put(JsonObject* o, const char* key, System::Object* value) { o->set_Item(String::New(key), value); }
}  // namespace

// The map exists from the start, as AddDestroyedBox looks into it without a null check.
QuestDroppedBoxRecords::QuestDroppedBoxRecords() : destroyedBoxDict(managed::New<BlockBoxMap>()) {}

// Boxes are grouped by block, and the inner map acts as a set whose value is 1. Adding "a" twice
// to block "b" leaves {"b": {"a": 1}}, so a repeated report does not count twice.
void QuestDroppedBoxRecords::AddDestroyedBox(String* blockName, String* boxName) {
    BoxMap* boxes = nullptr;
    if (!destroyedBoxDict->TryGetValue(blockName, &boxes)) {
        boxes = managed::New<BoxMap>();
        destroyedBoxDict->set_Item(blockName, boxes);
    }
    boxes->set_Item(boxName, 1);
}

// Adopts the given map without copying it, so the caller should not go on changing it. Returning
// this lets creation and filling be chained, as CreateFromJson does.
QuestDroppedBoxRecords* QuestDroppedBoxRecords::Resume(BlockBoxMap* boxes) {
    destroyedBoxDict = boxes;
    return this;
}

QuestRecords::QuestRecords()
    : logger(Pinwale::Logger::Get("QuestRecords")),
      defeatedEnemies(managed::New<EnemyList>()),
      defeatedBosses(managed::New<BossList>()),
      getItems(managed::New<IntList>()),
      droppedSoulPiecesList(managed::New<IntList>()),
      tempDroppedItems(managed::New<DropList>()) {}

// Created on first use and kept from then on: Reset empties this same object, so pointers to it
// stay valid between quests.
QuestRecords* QuestRecords::get_Instance() {
    if (s_questRecords.Get() == nullptr) s_questRecords = managed::New<QuestRecords>();
    return s_questRecords.Get();
}

// The lists are replaced and not cleared, so a list someone fetched earlier keeps its entries. The
// coins are not touched, since they belong to the HUD.
void QuestRecords::Reset() {
    currentBlockIndex = 0;
    gameStartTime = gameEndTime = 0;
    isStageClear = false;
    comboMax = damageMaxToEnemey = damagePlayerTotal = damagePlayerTotalFromBoss = damageEnemyTotal = 0;
    lastAttackType = AttackButtonType::Normal;
    movementDistance = 0;
    countDash = countNormalAttack = countSpAttack = countExAttack = countPlayerChange = 0;
    questBattleClearedTime = questBattleSnapshotTime = 0;
    countBadStatusChange = countPlayerDead = countFriendDead = 0;
    countAutoTime = 0;
    autoModeCount = 0;
    defeatedEnemies = managed::New<EnemyList>();
    defeatedBosses = managed::New<BossList>();
    getItems = managed::New<IntList>();
    droppedSoulPiecesList = managed::New<IntList>();
    tempDroppedItems = managed::New<DropList>();
    // The constructor's list leaves this one out; AddDestroyedBox uses it unchecked and so relies
    // on a Reset or a resumed snapshot coming first.
    droppedBoxRecords = managed::New<QuestDroppedBoxRecords>();
    ::Debug::LogWarning(String::New("クエストレコードをリセットしました。"));
}

void QuestRecords::CountMission(Vantor::Common::MissionCountType type) {
    // The mission banners' prefab may be missing from a build; its load has reported why.
    if (Vantor::Common::MissionManager* missions = Vantor::Common::MissionManager::get_Instance())
        missions->UpdateUnachievedMissions(type, 1);
}

void QuestRecords::StartQuest() { gameStartTime = MorvaEngine::Time::get_time(); }

// The end time is stamped for a lost quest as well as a cleared one.
void QuestRecords::FinishQuest(bool isClear) {
    isStageClear = isClear;
    gameEndTime = MorvaEngine::Time::get_time();
}

void QuestRecords::IncrementAutoModeCount() {
    ++autoModeCount;
    CountMission(Vantor::Common::MissionCountType::AutoBattle);
}

// Keeps the highest value reported: 12, 30, 7 leaves 30. A lower count, such as after a broken
// combo, changes nothing.
void QuestRecords::SetComboCount(int32_t count) {
    if (count > comboMax) comboMax = count;
}

void QuestRecords::SetDamageMaxToEnemy(int32_t damage) {
    if (damage > damageMaxToEnemey) damageMaxToEnemey = damage;
}

// Boss damage goes into both sums, so the boss figure is a part of the total and must not be added
// to it. A hit of 50 from an enemy and 80 from a boss give 130 and 80.
void QuestRecords::HitEnemyAttackToPlayer(int32_t damage, bool isBoss) {
    damagePlayerTotal += damage;
    if (isBoss) damagePlayerTotalFromBoss += damage;
}

// The last type is stored for every button, even one that falls to the default and raises no
// counter. The three SP buttons share one count.
void QuestRecords::UsePlayerAttack(AttackButtonType buttonType) {
    lastAttackType = buttonType;
    switch (buttonType) {
        case AttackButtonType::Normal:
            ++countNormalAttack;
            break;
        case AttackButtonType::SP1:
        case AttackButtonType::SP2:
        case AttackButtonType::SP3:
            ++countSpAttack;
            break;
        case AttackButtonType::Ex:
            ++countExAttack;
            break;
        default:
            break;
    }
}

// Height is left out, so rising or falling adds no distance.
void QuestRecords::Movement(MorvaEngine::Vector3 displacement) {
    const float length = std::sqrt(displacement.x * displacement.x + displacement.z * displacement.z);
    // The threshold applies to length times frame time, but the plain length is added. A step of
    // 0.05 counts at 30 frames a second (about 0.0017) and is dropped at 60 (about 0.0008).
    if (length * MorvaEngine::Time::get_deltaTime() > 0.001f) movementDistance += length;
}

void QuestRecords::AddItem(int32_t itemId) { getItems->Add(itemId); }

// The list keeps just the id, while the mission type is worked out from the row, so the row must
// not be null.
void QuestRecords::AddDroppedSoulPieces(Vantor::Model::Orvels::MItemSoulPieceCategory* soulpiece) {
    droppedSoulPiecesList->Add(soulpiece->get_Id());
    CountMission(Vantor::Common::MissionManager::GetMissionCountType(soulpiece));
}

// The list holds the row itself; ToJson later groups by the id and level it has at that time.
void QuestRecords::AddDefeatedEnemie(Vantor::Model::Orvels::MEnemy* enemy) {
    defeatedEnemies->Add(enemy);
    CountMission(Vantor::Common::MissionCountType::Enemy);
}

// A boss advances the enemy missions as well as the boss missions, yet it enters only the boss
// list.
void QuestRecords::AddDefeatedBoss(Vantor::Model::Orvels::MBoss* boss) {
    defeatedBosses->Add(boss);
    CountMission(Vantor::Common::MissionCountType::Enemy);
    CountMission(Vantor::Common::MissionCountType::Boss);
}

void QuestRecords::AddDestroyedBox(String* blockName, String* boxName) {
    droppedBoxRecords->AddDestroyedBox(blockName, boxName);
}

void QuestRecords::AddTempDroppedItems(ResultPresentItemModel* dropData) { tempDroppedItems->Add(dropData); }

int32_t QuestRecords::get_Coins() const {
    // The coins live in the battle HUD's counter; without a HUD (outside a battle) there are none.
    auto* hud = Games::QuestBattle::UI::UIController::get_Instance();
    return hud != nullptr ? hud->OptionsUI->get_Coins() : 0;
}

// The keys here must match those read in CreateFromJson. A key renamed on one side would raise no
// error, because the reader takes a missing one as zero. The counts for bad status, dead players,
// dead friends and auto time are not written.
String* QuestRecords::ToJson() {
    auto* o = managed::New<JsonObject>();
    Put(o, "current_block_index", managed::Box(currentBlockIndex));
    Put(o, "get_coins", managed::Box(get_Coins()));
    Put(o, "game_start_time", managed::Box(gameStartTime));
    Put(o, "game_end_time", managed::Box(gameEndTime));
    Put(o, "is_stage_clear", managed::Box(isStageClear));
    Put(o, "combo_max", managed::Box(comboMax));
    Put(o, "damage_max", managed::Box(damageMaxToEnemey));
    Put(o, "damage_player_total", managed::Box(damagePlayerTotal));
    Put(o, "damage_player_total_from_boss", managed::Box(damagePlayerTotalFromBoss));
    Put(o, "damage_enemy_total", managed::Box(damageEnemyTotal));
    // Stored as its number, so the enum's values are part of the snapshot format and renumbering
    // them would change what a stored one means.
    Put(o, "last_attack_type", managed::Box(int32_t(lastAttackType)));
    Put(o, "movement_distance", managed::Box(movementDistance));
    Put(o, "count_dash", managed::Box(countDash));
    Put(o, "count_normal_attack", managed::Box(countNormalAttack));
    Put(o, "count_sp_attack", managed::Box(countSpAttack));
    Put(o, "count_ex_attack", managed::Box(countExAttack));
    Put(o, "count_player_change", managed::Box(countPlayerChange));
    Put(o, "cleared_time", managed::Box(questBattleClearedTime));
    Put(o, "quest_battle_snapshot_time", managed::Box(questBattleSnapshotTime));
    Put(o, "auto_mode_count", managed::Box(autoModeCount));
    Put(o, "get_items", ArrayOf(getItems.Get()));
    Put(o, "dropped_soul_pieces", ArrayOf(droppedSoulPiecesList.Get()));
    auto* blocks = managed::New<JsonObject>();
    // With no box records an empty object is written, and it reads back as an empty map.
    if (droppedBoxRecords != nullptr) {
        for (auto& block : *droppedBoxRecords->GetDestroyedBoxDict()) {
            auto* boxes = managed::New<JsonObject>();
            for (auto& box : *block.value) boxes->set_Item(box.key, managed::Box(box.value));
            blocks->set_Item(block.key, boxes);
        }
    }
    Put(o, "dropped_box_records", blocks);
    auto* drops = managed::New<JsonObject>();
    // Drops are keyed by their position, "0", "1" and so on; the reader ignores these keys and
    // takes the entries as they come.
    for (int32_t i = 0; i < tempDroppedItems->Count(); ++i)
        drops->set_Item(String::New(std::to_string(i)), tempDroppedItems->get_Item(i)->ToDictionary());
    Put(o, "temp_dropped_items", drops);
    // Enemies by id, then by level, with the number of records of each pair.
    auto* enemies = managed::New<JsonObject>();
    // Three enemies of id 1001 at levels 5, 5 and 7 become {"1001": {"5": 2, "7": 1}}. Only id,
    // level and number survive; the order of defeat does not.
    for (Vantor::Model::Orvels::MEnemy* enemy : *defeatedEnemies) {
        String* id = String::New(std::to_string(enemy->get_Id()));
        System::Object* levels = nullptr;
        if (!enemies->TryGetValue(id, &levels)) {
            levels = managed::New<JsonObject>();
            enemies->set_Item(id, levels);
        }
        auto* byLevel = static_cast<JsonObject*>(levels);
        String* level = String::New(std::to_string(enemy->get_Level()));
        System::Object* count = nullptr;
        // The first enemy of a level finds no count and starts from 0, so 1 is stored.
        const int64_t before = byLevel->TryGetValue(level, &count) ? managed::json::IntegerValue(count) : 0;
        byLevel->set_Item(level, managed::Box(int32_t(before + 1)));
    }
    Put(o, "defeated_enemies", enemies);
    auto* bosses = managed::New<JsonArray>();
    // One id per defeat, repeats included, and without a level, unlike the enemies.
    for (Vantor::Model::Orvels::MBoss* boss : *defeatedBosses) bosses->Add(managed::Box(boss->get_Id()));
    Put(o, "defeated_bosses", bosses);
    return String::New(managed::json::Write(o));
}

// Fills this record and returns it. Text that is unusable throws a FormatException, null a null
// reference error, and in both cases this record and the HUD keep their values.
QuestRecords* QuestRecords::CreateFromJson(String* json) {
    if (json == nullptr) managed::ThrowNullReference();
    logger->Debug(String::Concat(MORVA_LITERAL("json:"), json));
    System::Object* parsed = nullptr;
    // The kind is asked only after a successful parse, and the cast below depends on both tests.
    if (!managed::json::TryParse(json, parsed) || managed::json::KindOf(parsed) != Kind::Object)
        NotASnapshot("the text is no JSON object");
    SnapshotReader r(static_cast<JsonObject*>(parsed));

    // Everything is read into a fresh record first, so a refused snapshot changes nothing here.
    auto* read = managed::New<QuestRecords>();
    read->currentBlockIndex = r.Int("current_block_index");
    // Held in a local because the record has no field for coins; they reach the HUD only once the
    // whole snapshot has been accepted.
    const int32_t coins = r.Int("get_coins");
    read->gameStartTime = r.Float("game_start_time");
    read->gameEndTime = r.Float("game_end_time");
    read->isStageClear = r.Bool("is_stage_clear");
    read->comboMax = r.Int("combo_max");
    read->damageMaxToEnemey = r.Int("damage_max");
    read->damagePlayerTotal = r.Int("damage_player_total");
    read->damagePlayerTotalFromBoss = r.Int("damage_player_total_from_boss");
    read->damageEnemyTotal = r.Int("damage_enemy_total");
    read->lastAttackType = AttackButtonType(r.Int("last_attack_type"));
    read->movementDistance = r.Float("movement_distance");
    read->countDash = r.Int("count_dash");
    read->countNormalAttack = r.Int("count_normal_attack");
    read->countSpAttack = r.Int("count_sp_attack");
    read->countExAttack = r.Int("count_ex_attack");
    read->countPlayerChange = r.Int("count_player_change");
    read->questBattleClearedTime = r.Float("cleared_time");
    read->questBattleSnapshotTime = r.Float("quest_battle_snapshot_time");
    read->autoModeCount = r.Int("auto_mode_count");
    // Keys that are absent leave empty lists here, so later adds and loops need no null check.
    read->getItems = IntsOf(r.Array("get_items"), "an item id");
    read->droppedSoulPiecesList = IntsOf(r.Array("dropped_soul_pieces"), "a soul piece id");

    // Enemies: id -> level -> count, every number whole, counts not negative, all together bounded.
    int64_t enemyRecords = 0;
    if (JsonObject* enemies = r.Object("defeated_enemies")) {
        for (auto& byId : *enemies) {
            const int32_t id = WholeNumber(byId.key, "an enemy id");
            Vantor::Model::Orvels::MEnemy* row = nullptr;
            for (auto& byLevel : *AsObject(byId.value, "an enemy's levels")) {
                const int32_t level = WholeNumber(byLevel.key, "an enemy level");
                const int32_t count = WholeNumber(byLevel.value, "an enemy count");
                if (count < 0) NotASnapshot("an enemy count is negative");
                // Summed in 64 bits: one record plus a count of 2147483647 would wrap to a
                // negative number in 32 bits and slip under the limit. The test also comes before
                // the copying loop, so an excessive count is refused before its copies are
                // created.
                enemyRecords += count;
                if (enemyRecords > kMaxSnapshotEnemies) NotASnapshot("more enemy records than a quest holds");
                MorvaEngine::Debug::Log(String::New("id:" + std::to_string(id)));
                MorvaEngine::Debug::Log(String::New("level:" + std::to_string(level)));
                MorvaEngine::Debug::Log(String::New("count:" + std::to_string(count)));
                // The row is loaded once per id, at the first level with a count above zero. An id
                // whose counts are all zero needs no row and adds nothing.
                if (count > 0 && row == nullptr) {
                    row = Vantor::Model::Orvels::MEnemy::LoadFromPK(id);
                    if (row == nullptr) NotASnapshot("enemy " + std::to_string(id) + " has no row");
                }
                for (int32_t i = 0; i < count; ++i) {
                    // Every record gets its own copy, because the level is set on it; setting it
                    // on the loaded row would give all levels of that id the last one read.
                    // {"1001": {"5": 2, "7": 1}} yields three copies at levels 5, 5 and 7.
                    Vantor::Model::Orvels::MEnemy* enemy = row->ShallowCopy();
                    enemy->set_Level(level);
                    MorvaEngine::Debug::Log(String::Concat(MORVA_LITERAL("enemy:"), enemy->ToString()));
                    read->defeatedEnemies->Add(enemy);
                }
            }
        }
    }
    // A missing key gives an empty list and no bosses. A repeated id adds its boss again, matching
    // how ToJson writes one id per defeat.
    for (int32_t id : *IntsOf(r.Array("defeated_bosses"), "a boss id")) {
        Vantor::Model::Orvels::MBoss* boss = Vantor::Model::Orvels::MBoss::LoadFromPK(id);
        if (boss == nullptr) NotASnapshot("boss " + std::to_string(id) + " has no row");
        read->defeatedBosses->Add(boss);
    }

    auto* blocks = managed::New<BlockBoxMap>();
    if (JsonObject* boxRecords = r.Object("dropped_box_records")) {
        for (auto& block : *boxRecords) {
            auto* boxes = managed::New<BoxMap>();
            // The stored value is kept as read, provided it is a whole number; AddDestroyedBox
            // would put 1.
            for (auto& box : *AsObject(block.value, "a block's boxes"))
                boxes->set_Item(box.key, WholeNumber(box.value, "a box value"));
            blocks->set_Item(block.key, boxes);
        }
    }
    // Set even when the section is absent, so a resumed record always has a box map to add to.
    read->droppedBoxRecords = managed::New<QuestDroppedBoxRecords>()->Resume(blocks);

    if (JsonObject* drops = r.Object("temp_dropped_items")) {
        for (auto& drop : *drops) {
            JsonObject* entry = AsObject(drop.value, "a drop");
            auto* copy = managed::New<JsonObject>();
            // The model gets a new object with the same fields, so changes it makes to that
            // object's own entries leave the parsed snapshot alone.
            for (auto& field : *entry) copy->set_Item(field.key, field.value);
            auto* model = managed::New<ResultPresentItemModel>();
            // A failure inside the model is rethrown as a snapshot error, so the caller sees the
            // same exception type as for the other refusals. The message may be null and then
            // counts as empty text.
            if (System::Exception* e = managed::CatchManaged([&] { model->Resume(copy); })) {
                System::String* message = e->get_Message();
                NotASnapshot("a drop is unreadable: " + (message != nullptr ? message->ToUTF8() : std::string()));
            }
            read->tempDroppedItems->Add(model);
        }
    }

    // The first change to this record; the checks that can refuse the snapshot are all behind it.
    TakeOver(read);
    // Without a HUD the coins are dropped, just as get_Coins reports 0 then.
    if (auto* hud = Games::QuestBattle::UI::UIController::get_Instance()) hud->OptionsUI->set_Coins(coins);
    return this;
}

// The snapshot's values; the counts a snapshot does not hold stay as they are, and its enemies and bosses
// join the lists (the battle resets the records before it resumes).
void QuestRecords::TakeOver(QuestRecords* read) {
    // Appended, not replaced: resuming a snapshot of three enemies twice without a Reset between
    // leaves six.
    defeatedEnemies->AddRange(read->defeatedEnemies.Get());
    defeatedBosses->AddRange(read->defeatedBosses.Get());
    // From here on values are overwritten. A new field that ToJson writes must be added here too,
    // or it would be read and then lost with the temporary record.
    currentBlockIndex = read->currentBlockIndex;
    gameStartTime = read->gameStartTime;
    gameEndTime = read->gameEndTime;
    isStageClear = read->isStageClear;
    comboMax = read->comboMax;
    damageMaxToEnemey = read->damageMaxToEnemey;
    damagePlayerTotal = read->damagePlayerTotal;
    damagePlayerTotalFromBoss = read->damagePlayerTotalFromBoss;
    damageEnemyTotal = read->damageEnemyTotal;
    lastAttackType = read->lastAttackType;
    movementDistance = read->movementDistance;
    countDash = read->countDash;
    countNormalAttack = read->countNormalAttack;
    countSpAttack = read->countSpAttack;
    countExAttack = read->countExAttack;
    countPlayerChange = read->countPlayerChange;
    questBattleClearedTime = read->questBattleClearedTime;
    questBattleSnapshotTime = read->questBattleSnapshotTime;
    autoModeCount = read->autoModeCount;
    // The lists are handed over, not copied; that is fine since the temporary record is not used
    // after this.
    getItems = read->getItems;
    droppedSoulPiecesList = read->droppedSoulPiecesList;
    droppedBoxRecords = read->droppedBoxRecords;
    tempDroppedItems = read->tempDroppedItems;
}

MORVA_BIND(QuestDroppedBoxRecords) {
    MORVA_METHOD(AddDestroyedBox);
    MORVA_METHOD(GetDestroyedBoxDict);
    MORVA_METHOD(Resume);
}

// CountMission and TakeOver are not listed: they are inner steps of methods that are.
MORVA_BIND(QuestRecords) {
    MORVA_GETTER(Instance);
    MORVA_METHOD(Reset);
    MORVA_METHOD(StartQuest);
    MORVA_METHOD(FinishQuest);
    MORVA_METHOD(MoveNextBlock);
    MORVA_METHOD(UpdateQuestBattleClearedTime);
    MORVA_METHOD(SetQuestBattleSnapshotTime);
    MORVA_METHOD(IncrementCountDash);
    MORVA_METHOD(ChangePlayerChara);
    MORVA_METHOD(DeadPlayerChara);
    MORVA_METHOD(DeadFriendChara);
    MORVA_METHOD(ChangedBadStatus);
    MORVA_METHOD(AddAutoTime);
    MORVA_METHOD(IncrementAutoModeCount);
    MORVA_METHOD(SetComboCount);
    MORVA_METHOD(SetDamageMaxToEnemy);
    MORVA_METHOD(HitPlayerAttackToEnemy);
    MORVA_METHOD(HitEnemyAttackToPlayer);
    MORVA_METHOD(UsePlayerAttack);
    MORVA_METHOD(Movement);
    MORVA_METHOD(AddItem);
    MORVA_METHOD(AddDroppedSoulPieces);
    MORVA_METHOD(AddDefeatedEnemie);
    MORVA_METHOD(AddDefeatedBoss);
    MORVA_METHOD(AddDestroyedBox);
    MORVA_METHOD(AddTempDroppedItems);
    MORVA_GETTER(DefeatedEnemies);
    MORVA_GETTER(DefeatedBosses);
    MORVA_METHOD(ToJson);
    MORVA_METHOD(CreateFromJson);
    MORVA_GETTER(CurrentBlockIndex);
    MORVA_GETTER(Coins);
    MORVA_GETTER(ComboMax);
    MORVA_GETTER(MovementDistance);
    MORVA_GETTER(Rsp_no_bad_status);
    MORVA_GETTER(Rsp_no_character_defeated);
    MORVA_GETTER(Rsp_no_following_friend_defeated);
}

}  // namespace Vantor::Menus::Quest
