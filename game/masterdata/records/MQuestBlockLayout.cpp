// A quest block's battle layout: the assignment, map, enemy groups, bosses, boxes, events and barricades
// hung on the block record, read one by one from the database or taken from a batch's stage model.
#include <string>

#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MBossAi.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/records/MMapModel.h"
#include "game/masterdata/records/MQuestBlock.h"
#include "game/masterdata/records/MQuestBlockAssignment.h"
#include "game/masterdata/records/MQuestBlockEvent.h"
#include "game/masterdata/records/MQuestBoxModel.h"
#include "game/model/QuestBlockObjects.h"
#include "game/model/QuestStage.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"

namespace Vantor::Model::Orvels {
namespace questblocklayout {
// Shortens the managed list's name for the two row sources and for Prepare.
template <class T>
using List = System::Collections::Generic::List<T>;

// Each companion record by its own query.
struct DatabaseRows {
    // The block's own id is used here, as the assignment row has the same key.
    MQuestBlockAssignment* Assignment(int32_t id) { return MQuestBlockAssignment::LoadFromPK(id); }
    MMapModel* Map(int32_t id) { return MMapModel::LoadFromPK(id); }
    List<MEnemy*>* Enemies(List<int32_t>* ids) { return MEnemy::LoadFromIds(ids); }
    MBoss* Boss(int32_t id) { return MBoss::LoadFromPK(id); }
    MBossAi* Ai(int32_t id) { return MBossAi::Load(id); }
    MQuestBoxModel* BoxModel(int32_t id) { return MQuestBoxModel::LoadFromPK(id); }
    MQuestBlockEvent* Event(int32_t id) { return MQuestBlockEvent::LoadFromPK(id); }
    // Null tells Prepare's barricade step that there is no batch to take rows from.
    Vantor::Model::QuestStageModel* Model() { return nullptr; }
};

// Every record from the batch; nothing is read.
struct BatchRows {
    // Borrowed from the caller for the length of one PreLoad. Assignment and Map accept a null
    // model, the other methods do not; Prepare refuses a missing assignment before it calls any of
    // them.
    Vantor::Model::QuestStageModel* model;
    MQuestBlockAssignment* Assignment(int32_t id) { return model ? model->FindAssignment(id) : nullptr; }
    MMapModel* Map(int32_t id) { return model ? model->FindMap(id) : nullptr; }
    // Gives one enemy per id, in the order of ids and with repeats kept, because Prepare matches
    // the result to levels and elements by index.
    List<MEnemy*>* Enemies(List<int32_t>* ids) {
        auto* enemies = managed::New<List<MEnemy*>>(ids->Count());
        for (int32_t i = 0; i < ids->Count(); ++i) {
            const int32_t id = ids->get_Item(i);
            MEnemy* found = nullptr;
            // Stops at the first match, so if the batch holds an id twice the earlier record is
            // used.
            for (int32_t j = 0; j < model->enemys->Count() && found == nullptr; ++j) {
                if (model->enemys->get_Item(j)->get_Id() == id) found = model->enemys->get_Item(j);
            }
            // An unknown id fails the whole call; leaving it out would shift the later enemies
            // onto the wrong levels.
            if (found == nullptr) {
                managed::ThrowNew<System::Collections::Generic::KeyNotFoundException>(
                    "The given key '%d' was not present in the dictionary.", id);
            }
            // Prepare writes level, element and coefficients into each enemy, so each entry needs
            // its own object. With "1001=5&1001=9" and no copy, both entries would be the batch's
            // one record and end at level 9.
            enemies->Add(found->ShallowCopy());
        }
        return enemies;
    }
    MBoss* Boss(int32_t id) { return model->FindBoss(id); }
    MBossAi* Ai(int32_t id) { return model->FindBossAi(id); }
    MQuestBoxModel* BoxModel(int32_t id) { return model->FindBoxModel(id); }
    MQuestBlockEvent* Event(int32_t id) { return model->FindBlockEvent(id); }
    Vantor::Model::QuestStageModel* Model() { return model; }
};
}  // namespace questblocklayout

// Fills the block from one row source; being a template, it runs the same steps for database and
// batch. Source must offer the methods of DatabaseRows. The lists are created anew, so a second
// call replaces the layout and does not add to it. Members are assigned along the way, so an
// exception leaves the earlier ones filled and the later ones as they were.
template <class Source>
void MQuestBlock::Prepare(Vantor::Model::QuestStage* stage, Source& source) {
    using namespace Vantor::Model;
    using questblocklayout::List;
    managed::Ptr<QuestStage> stageRef(stage);

    Assignment = source.Assignment(id_);
    Map_ = source.Map(modelId_);
    // Has to come before the steps below, which read night flag, enemies and bosses from the
    // assignment.
    if (!Assignment) {
        managed::ThrowNew<System::NullReferenceException>("MQuestBlock %d has no MQuestBlockAssignment", id_);
    }
    // Exactly 1 means night; other values count as day.
    IsNight_ = Assignment->get_IsNight() == 1 ? MapTime::Night : MapTime::Day;
    StartPointData_ = Point::FromString(startPoint_);
    ClearConditionType_ = QuestClearCondition(clearCondition_);

    EnemiesSpawnPoints_ = managed::New<List<QuestEnemySpawnPoint*>>();
    for (int32_t n = 1, slots = SpawnPointSlots(); n <= slots; ++n) {
        const int32_t type = GetSpawnPointEnemyFormationType(n);
        // Formation type 0 marks an unused spawn point. The skip comes before the enemy text is
        // read, so that text is not parsed for such a slot.
        if (type == 0) continue;
        const int32_t amount = GetSpawnPointEnemyFormationAmount(n);
        const float range = GetSpawnPointEnemyFormationRange(n);
        List<MEnemy*>* enemies = source.Enemies(Assignment->GetSpawnPointEnemyIds(n));
        managed::Nullable<Point> location = GetSpawnPointLocation(n);
        // A spawn point with a formation must have a location, whereas a box without one is just
        // skipped.
        if (!location.hasValue) {
            managed::ThrowNew<System::InvalidOperationException>("MQuestBlock %d: spawn point %d has no location", id_,
                                                                 n);
        }
        // The spawn point is given the enemies before their levels are set; the loop below then
        // changes the MEnemy objects through their pointers, not the list.
        auto* spawnPoint =
            managed::New<QuestEnemySpawnPoint>(EnemyFormationType(type), amount, enemies, location.value, range);
        // Both lists come from the same text as the ids: 1001=5&1002=3@7 gives ids 1001 and 1002,
        // levels 5 and 7, elements Hp and 3, so index j fits all of them.
        List<int32_t>* levels = Assignment->GetSpawnPointEnemyLevels(n);
        auto* elements = Assignment->GetSpawnPointEnemyCharacterElements(n);
        for (int32_t j = 0; j < enemies->Count(); ++j) {
            MEnemy* enemy = enemies->get_Item(j);
            enemy->set_Level(levels->get_Item(j));
            enemy->set_CharacterElementType(elements->get_Item(j));
            enemy->UpdateExpCoefficient(stageRef->get_ExpCoefficient());
            enemy->UpdateCoinCoefficient(stageRef->get_CoinCoefficient());
        }
        EnemiesSpawnPoints_->Add(spawnPoint);
    }

    BossesSpawnPoints_ = managed::New<List<QuestBossesSpawnPoint*>>();
    for (int32_t n = 1, slots = BossSlots(); n <= slots; ++n) {
        const int32_t bossId = Assignment->GetBossId(n);
        // Covers a null boss id and also slots above 2, for which GetBossId gives 0.
        // GetBossCharacterelement is therefore not called here with a slot it would log as an
        // error.
        if (bossId == 0) continue;
        managed::Ptr<MBoss> boss(source.Boss(bossId));
        boss->CharacterElementType = Assignment->GetBossCharacterelement(n);
        // Only the first two slots carry an AI and a level.
        const int32_t aiId = n <= 2 ? Assignment->GetBossAiId(n) : 0;
        const int32_t level = n <= 2 ? Assignment->GetBossLevel(n) : 0;
        MBossAi* ai = source.Ai(aiId);
        Point location = GetBossLocation(n).value;
        BossesSpawnPoints_->Add(managed::New<QuestBossesSpawnPoint>(boss.Get(), level, ai, location));
    }

    Boxes_ = managed::New<List<QuestBoxSpawnPoint*>>();
    for (int32_t n = 1, slots = BoxSlots(); n <= slots; ++n) {
        managed::Nullable<Point> location = GetBoxLocation(n);
        // For boxes the location decides whether a slot is used. The model id comes from the
        // block's GetBoxModelId, not from the assignment's box ids.
        if (!location.hasValue) continue;
        Boxes_->Add(managed::New<QuestBoxSpawnPoint>(source.BoxModel(GetBoxModelId(n)), location.value));
    }

    MQuestBlockEvent* eventRow = source.Event(id_);
    // The row is required even for a block without events; such a block needs a row whose
    // locations are empty, which gives an empty list.
    if (eventRow == nullptr) {
        managed::ThrowNew<System::NullReferenceException>("MQuestBlock %d has no MQuestBlockEvent", id_);
    }
    Events_ = eventRow->GetEvents();
    // Passes the batch's model, or null when the rows come from the database.
    Barricades_ = QuestBlockBarricade::GetById(id_, source.Model());
}

// Reads the companion rows with separate queries, so preparing many blocks this way repeats them
// for each block.
void MQuestBlock::PreLoad(Vantor::Model::QuestStage* stage) {
    questblocklayout::DatabaseRows rows;
    Prepare(stage, rows);
}

// Takes the rows from stageModel. A null model finds no assignment and so ends in the
// NullReferenceException from Prepare.
void MQuestBlock::PreLoad(Vantor::Model::QuestStage* stage, Vantor::Model::QuestStageModel* stageModel) {
    questblocklayout::BatchRows rows{stageModel};
    Prepare(stage, rows);
}

// Flattens the spawn points in slot order, then list order. The new list holds the same MEnemy
// objects as the spawn points, so a change to an enemy shows in both. Call it after PreLoad, which
// builds the points.
System::Collections::Generic::List<MEnemy*>* MQuestBlock::GetAllSpawnedEnemies() {
    managed::Ptr<System::Collections::Generic::List<Vantor::Model::QuestEnemySpawnPoint*>> points(EnemiesSpawnPoints_);
    auto* enemies = managed::New<System::Collections::Generic::List<MEnemy*>>();
    for (int32_t i = 0; i < points->Count(); ++i) {
        auto* group = points->get_Item(i)->get_Enemies();
        for (int32_t j = 0; j < group->Count(); ++j) enemies->Add(group->get_Item(j));
    }
    return enemies;
}

// One boss per spawn point, in slot order; a boss id used in both slots gives two elements. Needs
// PreLoad first, as above.
System::Collections::Generic::List<MBoss*>* MQuestBlock::GetAllSpawnedBosses() {
    managed::Ptr<System::Collections::Generic::List<Vantor::Model::QuestBossesSpawnPoint*>> points(BossesSpawnPoints_);
    auto* bosses = managed::New<System::Collections::Generic::List<MBoss*>>();
    for (int32_t i = 0; i < points->Count(); ++i) bosses->Add(points->get_Item(i)->get_Boss());
    return bosses;
}

// Reads the assignment stored by PreLoad; only the value 1 counts as true.
bool MQuestBlock::get_IsBossDestroyable() { return Assignment->get_RemoveDestroyedBoss() == 1; }

}  // namespace Vantor::Model::Orvels
