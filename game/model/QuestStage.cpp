/*
 * Turns quest and stage master rows into stages whose blocks are prepared, singly or in batches.
 * GetById resolves a type name to a table, loads one row and builds a QuestStage that does its own
 * reads. GetByIds gathers the rows first, builds one QuestStageModel with the records their blocks
 * refer to, and lets each stage look its parts up there; if that model cannot be built, it uses
 * the single-stage constructor for each row. Both constructors set the coefficients before
 * preloading the blocks. QuestBlockSequence then steps through a stage's blocks by index.
 */
#include "game/model/QuestStage.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/battle/common/ResourceLoader.h"
#include "game/common/ObjectImages.h"
#include "game/common/StoredValues.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MBossAi.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/records/MGuerrillaQuest.h"
#include "game/masterdata/records/MGuerrillaQuestStage.h"
#include "game/masterdata/records/MLimitedQuest.h"
#include "game/masterdata/records/MLimitedQuestStage.h"
#include "game/masterdata/records/MMainQuest.h"
#include "game/masterdata/records/MMapModel.h"
#include "game/masterdata/records/MQuestBlock.h"
#include "game/masterdata/records/MQuestBlockAssignment.h"
#include "game/masterdata/records/MQuestBlockEvent.h"
#include "game/masterdata/records/MQuestBoxModel.h"
#include "game/masterdata/records/MQuestStage.h"
#include "game/masterdata/records/MRawImage.h"
#include "game/masterdata/records/MStageMission.h"
#include "game/masterdata/records/MWeeklyQuest.h"
#include "game/masterdata/records/MWeeklyQuestStage.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterRecord.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/managed/corlib/ManagedFormat.h"

namespace Vantor::Model {
namespace queststages {
using namespace Orvels;
using Orvels::QuestStageMaster::IQuestStageMaster;
using IntList = System::Collections::Generic::List<int32_t>;
template <class T>
using List = System::Collections::Generic::List<T>;

// None covers a null or unknown type name. GetById answers it with null, GetByIds with an empty
// list.
enum class StageTable { None, Main, Guerrilla, Weekly, Limited };

// Exact, case-sensitive names.
StageTable TableOf(System::String* questTypeName) {
    if (questTypeName == nullptr) return StageTable::None;
    const std::u16string_view name = questTypeName->View();
    if (name == u"Guerrilla") return StageTable::Guerrilla;
    if (name == u"Weekly") return StageTable::Weekly;
    if (name == u"Limited") return StageTable::Limited;
    if (name == u"Main") return StageTable::Main;
    return StageTable::None;
}

// The four row classes share IQuestStageMaster, so code past this point does not need to know
// which table a stage came from.
IQuestStageMaster* LoadStage(StageTable table, int32_t id) {
    switch (table) {
        case StageTable::Main:
            return MQuestStage::LoadFromPK(id);
        case StageTable::Guerrilla:
            return MGuerrillaQuestStage::LoadFromPK(id);
        case StageTable::Weekly:
            return MWeeklyQuestStage::LoadFromPK(id);
        case StageTable::Limited:
            return MLimitedQuestStage::LoadFromPK(id);
        case StageTable::None:
            break;
    }
    return nullptr;
}

template <class T>
void AppendAll(MasterRecordSequence* rows, List<T*>* out) {
    managed::ForEach<T*>(rows->GetEnumerator(), [out](T* row) { out->Add(row); });
}

// Copies the rows into a managed list, which the Find methods can then scan by index as often as
// needed.
template <class T>
List<T*>* ReadAll(MasterRecordSequence* rows) {
    auto* list = managed::New<List<T*>>();
    AppendAll(rows, list);
    return list;
}

// Rows of any stage table go into one list typed by the shared interface, which is what
// QuestStageModel takes.
template <class Stage>
void AppendStages(System::String* condition, QuestStageModel::MasterList* out) {
    managed::ForEach<Stage*>(Stage::LoadAll(condition)->GetEnumerator(), [out](Stage* row) { out->Add(row); });
}

// The ids kept in first-seen order, each once.
struct DistinctIds {
    // The vector holds the order and the set answers whether an id was seen. Adding 7, 3, 7 leaves
    // 7, 3.
    std::vector<int32_t> ids;
    std::set<int32_t> seen;
    void Add(int32_t id) {
        if (seen.insert(id).second) ids.push_back(id);
    }
};

// "id IN (1,2,3)": only integers ever reach the condition.
System::String* IdCondition(const std::vector<int32_t>& ids) {
    // No ids gives "id IN ()". A repeated id is written twice, which does not change the rows an
    // IN test matches, so callers may pass plain vectors with duplicates.
    std::string text = "id IN (";
    for (size_t i = 0; i < ids.size(); ++i) text += (i == 0 ? "" : ",") + std::to_string(ids[i]);
    text += ')';
    return System::String::New(text);
}

IntList* ToIntList(const std::vector<int32_t>& ids) {
    auto* list = managed::New<IntList>(int32_t(ids.size()));
    for (int32_t id : ids) list->Add(id);
    return list;
}

// 150 becomes 1.5. The division is done in double because integer division would drop the fraction
// and give 1.
float Hundredths(int32_t value) { return float(double(value) / 100.0); }

// A linear scan that returns the first match. A null list and an id that is not found both give
// null, so callers cannot tell the two apart.
template <class T>
T* FindById(List<T*>* list, int32_t id) {
    if (list == nullptr) return nullptr;
    for (int32_t i = 0; i < list->Count(); ++i) {
        T* item = list->get_Item(i);
        if (item->get_Id() == id) return item;
    }
    return nullptr;
}
}  // namespace queststages

using namespace queststages;

// ---- Quest ----

Orvels::IQuest* Quest::Load(QuestType type, int32_t questId) {
    // There is no default label: a value outside the four types leaves the switch and returns
    // null.
    switch (type) {
        case QuestType::Main:
            return MMainQuest::LoadFromPK(questId);
        case QuestType::Guerrilla:
            return MGuerrillaQuest::LoadFromPK(questId);
        case QuestType::Weekly:
            return MWeeklyQuest::LoadFromPK(questId);
        case QuestType::Limited:
            return MLimitedQuest::LoadFromPK(questId);
    }
    return nullptr;
}

// These names must stay equal to the ones TableOf compares against, or a stage lookup by the
// returned name finds no table. An unknown type reads as "Main" here, whereas Load returns null
// for it.
System::String* Quest::GetQuestTypeNameString(QuestType type) {
    switch (type) {
        case QuestType::Limited:
            return MORVA_LITERAL("Limited");
        case QuestType::Weekly:
            return MORVA_LITERAL("Weekly");
        case QuestType::Guerrilla:
            return MORVA_LITERAL("Guerrilla");
        default:
            return MORVA_LITERAL("Main");
    }
}

// ---- QuestStageModel ----

QuestStageModel::QuestStageModel(MasterList* masters) {
    // The load order follows the references: stages name blocks and missions, blocks name maps and
    // boxes, assignments name enemies and bosses. Moving a step above the one that supplies its
    // ids would leave it with nothing to collect. A null list counts as no stages.
    const int32_t masterCount = masters == nullptr ? 0 : masters->Count();

    // A block used by several stages is requested once.
    DistinctIds blockIds;
    for (int32_t i = 0; i < masterCount; ++i) {
        IntList* ids = QuestStageMaster::IQuestStageMasterExtention::GetBlockIds(masters->get_Item(i),
                                                                                 QuestStage::get_MaxBlocks());
        for (int32_t j = 0; j < ids->Count(); ++j) blockIds.Add(ids->get_Item(j));
    }
    blocks = MQuestBlock::LoadFromIds(ToIntList(blockIds.ids));

    DistinctIds missionIds;
    for (int32_t i = 0; i < masterCount; ++i) {
        IQuestStageMaster* master = masters->get_Item(i);
        // Id 0 is collected like any other. It matches nothing unless the table has a row with
        // that id.
        missionIds.Add(master->get_MStageMissionId1());
        missionIds.Add(master->get_MStageMissionId2());
        missionIds.Add(master->get_MStageMissionId3());
    }
    stageMissions = ReadAll<MStageMission>(MStageMission::LoadAll(IdCondition(missionIds.ids)));

    // Assignments, events and barricades are all selected by block id, so this one condition
    // serves three tables, two of them at the end of the constructor.
    System::String* blockCondition = IdCondition(blockIds.ids);
    assignments = ReadAll<MQuestBlockAssignment>(MQuestBlockAssignment::LoadAll(blockCondition));

    // Needs the loaded blocks, since the map ids come from their rows and not from the stages.
    DistinctIds mapIds;
    for (int32_t i = 0; i < blocks->Count(); ++i) mapIds.Add(blocks->get_Item(i)->get_ModelId());
    maps = ReadAll<MMapModel>(MMapModel::LoadAll(IdCondition(mapIds.ids)));

    DistinctIds enemyIds;
    for (int32_t i = 0; i < assignments->Count(); ++i) {
        MQuestBlockAssignment* assignment = assignments->get_Item(i);
        // Slots are numbered from 1, so the loop includes the last number. With 3 slots it asks
        // for 1, 2 and 3.
        for (int32_t n = 1, slots = MQuestBlock::SpawnPointSlots(); n <= slots; ++n) {
            IntList* ids = assignment->GetSpawnPointEnemyIds(n);
            for (int32_t j = 0; j < ids->Count(); ++j) enemyIds.Add(ids->get_Item(j));
        }
    }
    enemys = MEnemy::LoadFromIds(ToIntList(enemyIds.ids));

    // The enemies' thumbnail rows in the same pass; the preload keeps each row once.
    auto* thumbnails = managed::New<List<System::String*>>(enemys->Count());
    // Every enemy row adds its path here, even when two rows share a resource id.
    for (int32_t i = 0; i < enemys->Count(); ++i)
        thumbnails->Add(Common::QuestEnemyImage::GetThumbnailPath(enemys->get_Item(i)->get_ResourceId()));
    MRawImage::LoadByPaths(thumbnails);

    // Plain vectors without duplicate removal: a boss placed in two slots appears twice in the
    // condition but still matches one row.
    std::vector<int32_t> bossIds;
    std::vector<int32_t> aiIds;
    for (int32_t i = 0; i < assignments->Count(); ++i) {
        MQuestBlockAssignment* assignment = assignments->get_Item(i);
        for (int32_t n = 1, slots = MQuestBlock::BossSlots(); n <= slots; ++n) {
            // Boss id 0 marks an empty slot. Its AI id is skipped along with it, so AI rows are
            // requested only for slots that have a boss.
            if (assignment->GetBossId(n) == 0) continue;
            bossIds.push_back(assignment->GetBossId(n));
            aiIds.push_back(assignment->GetBossAiId(n));
        }
    }
    bosses = ReadAll<MBoss>(MBoss::LoadAll(IdCondition(bossIds)));
    bossAis = ReadAll<MBossAi>(MBossAi::LoadAll(IdCondition(aiIds)));

    std::vector<int32_t> boxModelIds;
    for (int32_t i = 0; i < blocks->Count(); ++i) {
        MQuestBlock* block = blocks->get_Item(i);
        for (int32_t n = 1, slots = MQuestBlock::BoxSlots(); n <= slots; ++n) {
            // The location decides whether a box slot is used; a model id in a slot without a
            // location is not requested.
            if (block->GetBoxLocation(n).hasValue) boxModelIds.push_back(block->GetBoxModelId(n));
        }
    }
    boxModels = ReadAll<MQuestBoxModel>(MQuestBoxModel::LoadAll(IdCondition(boxModelIds)));

    blockEvents = ReadAll<MQuestBlockEvent>(MQuestBlockEvent::LoadAll(blockCondition));
    questBlockBarricades = ReadAll<MQuestBlockBarricade>(MQuestBlockBarricade::LoadAll(blockCondition));
}

// These lookups search only what the constructor loaded and never go to the database. A null
// result therefore means that the row was not in the batch, and callers must handle it.
MQuestBlock* QuestStageModel::FindBlock(int32_t id) const { return FindById(blocks.Get(), id); }
MStageMission* QuestStageModel::FindStageMission(int32_t id) const { return FindById(stageMissions.Get(), id); }
MQuestBlockAssignment* QuestStageModel::FindAssignment(int32_t id) const { return FindById(assignments.Get(), id); }
MMapModel* QuestStageModel::FindMap(int32_t id) const { return FindById(maps.Get(), id); }
MBoss* QuestStageModel::FindBoss(int32_t id) const { return FindById(bosses.Get(), id); }
MBossAi* QuestStageModel::FindBossAi(int32_t id) const { return FindById(bossAis.Get(), id); }
MQuestBoxModel* QuestStageModel::FindBoxModel(int32_t id) const { return FindById(boxModels.Get(), id); }
MQuestBlockEvent* QuestStageModel::FindBlockEvent(int32_t id) const { return FindById(blockEvents.Get(), id); }
MQuestBlockBarricade* QuestStageModel::FindBarricade(int32_t id) const {
    return FindById(questBlockBarricades.Get(), id);
}

// ---- QuestStage ----

int32_t QuestStage::get_MaxBlocks() {
    // The constant is looked up on each call. If it is missing the call throws, so a stage is not
    // built with a default limit.
    MConstant* constant = MConstant::LoadById("quest.stage.max_blocks");
    if (constant == nullptr) {
        managed::ThrowNew<System::Collections::Generic::KeyNotFoundException>("No constant quest.stage.max_blocks");
    }
    return managed::corlib::ParseInt32(constant->get_Value());
}

void QuestStage::SetCommon(IQuestStageMaster* master) {
    // Both constructors call SetCommon first. The list has to exist before get_TheaterIds runs,
    // because that getter clears and refills it and does not create it.
    theaterIds = managed::New<IntList>();
    managed::Ptr<IQuestStageMaster> stage(master);
    Id_ = stage->get_Id();
    // Set before the blocks are prepared: every spawned enemy takes them.
    CoinCoefficient_ = Hundredths(stage->get_CoinCoefficient());
    ExpCoefficient_ = Hundredths(stage->get_ExpCoefficient());
}

void QuestStage::SetTheaters(IQuestStageMaster* master) {
    // Ids are copied as they stand, including 0 for no theater; get_TheaterIds filters the zeros
    // out later.
    MCharacterTheaterIdBeforeAction_ = master->get_MCharacterTheaterIdBeforeAction();
    MCharacterTheaterIdBeforeBoss1_ = master->get_MCharacterTheaterIdBeforeBoss1();
    MCharacterTheaterIdBeforeBoss2_ = master->get_MCharacterTheaterIdBeforeBoss2();
    MCharacterTheaterIdResult_ = master->get_MCharacterTheaterIdResult();
    Boss2TheaterPlayTiming_ = master->get_Boss2TheaterPlayTiming();
    ResultTheaterPlayTiming_ = master->get_ResultTheaterPlayTiming();
}

QuestStage::QuestStage(IQuestStageMaster* master) {
    SetCommon(master);
    // This constructor reads for itself, without a batch: blocks here, then missions by key, then
    // the thumbnails.
    Blocks_ =
        MQuestBlock::LoadFromIds(QuestStageMaster::IQuestStageMasterExtention::GetBlockIds(master, get_MaxBlocks()));
    // PreLoad receives the stage, so the coefficients from SetCommon must already be in place.
    for (int32_t i = 0; i < Blocks_->Count(); ++i) Blocks_->get_Item(i)->PreLoad(this);
    // Mission id 0 names no mission.
    auto mission = [](int32_t id) { return id == 0 ? nullptr : MStageMission::LoadFromPK(id); };
    StageMission1_ = mission(master->get_MStageMissionId1());
    StageMission2_ = mission(master->get_MStageMissionId2());
    StageMission3_ = mission(master->get_MStageMissionId3());
    SetTheaters(master);
    // Comes after the PreLoad loop because it walks the spawned enemies of the blocks.
    PreloadEnemyThumbnails();
}

void QuestStage::PreloadEnemyThumbnails() {
    // One path per look: an enemy equal to an earlier one (same model and element) adds none.
    std::set<std::pair<std::string, int32_t>> seen;
    auto* paths = managed::New<List<System::String*>>();
    for (int32_t b = 0; b < Blocks_->Count(); ++b) {
        List<MEnemy*>* enemies = Blocks_->get_Item(b)->GetAllSpawnedEnemies();
        for (int32_t i = 0; i < enemies->Count(); ++i) {
            MEnemy* enemy = enemies->get_Item(i);
            System::String* resource = enemy->get_ResourceId();
            // The path is built from the resource alone, while the key also has the element. The
            // same model in two elements therefore adds the same path twice.
            if (!seen.emplace(resource->ToUTF8(), int32_t(enemy->get_CharacterElementType())).second) continue;
            paths->Add(Common::QuestEnemyImage::GetThumbnailPath(resource));
        }
    }
    MRawImage::LoadByPaths(paths);
}

QuestStage::QuestStage(IQuestStageMaster* master, QuestStageModel* model) {
    SetCommon(master);
    managed::Ptr<QuestStageModel> batch(model);
    IntList* blockIds = QuestStageMaster::IQuestStageMasterExtention::GetBlockIds(master, get_MaxBlocks());
    Blocks_ = managed::New<BlockList>(blockIds->Count());
    // A block id that the batch lacks is added as null, so the list keeps the count and order of
    // the ids.
    for (int32_t i = 0; i < blockIds->Count(); ++i) Blocks_->Add(batch->FindBlock(blockIds->get_Item(i)));
    // Starts only once Blocks_ is complete. The model is passed on so that a block can take its
    // parts from the batch.
    for (int32_t i = 0; i < Blocks_->Count(); ++i)
        managed::Ptr<MQuestBlock>(Blocks_->get_Item(i))->PreLoad(this, model);
    // Unlike the other constructor this has no test for 0: an id without a row in the batch, 0
    // included, simply gives null.
    auto mission = [&batch](int32_t id) { return batch->FindStageMission(id); };
    StageMission1_ = mission(master->get_MStageMissionId1());
    StageMission2_ = mission(master->get_MStageMissionId2());
    StageMission3_ = mission(master->get_MStageMissionId3());
    // No thumbnail preload follows, because the model's constructor has already done it for the
    // enemies of the whole batch.
    SetTheaters(master);
}

// Null has three causes: an unknown type name, an id without a row, and a row whose stage could
// not be built.
QuestStage* QuestStage::GetById(int32_t id, System::String* questTypeName) {
    StageTable table = TableOf(questTypeName);
    if (table == StageTable::None) return nullptr;
    IQuestStageMaster* master = LoadStage(table, id);
    if (master == nullptr) return nullptr;
    // A stage whose layout does not read is no stage, as one without a row is (said once).
    QuestStage* stage = nullptr;
    // The assignment happens only after the constructor has finished, so a failure part-way leaves
    // stage null and no half-built object gets out.
    Common::StoredValues::TryReadRecord("a quest stage", [&] { stage = managed::New<QuestStage>(master); });
    return stage;
}

QuestStage::StageList* QuestStage::GetByIds(IntList* ids, System::String* questTypeName) {
    // Stages come back in the order the table returns its rows, not in the order of ids, and an id
    // without a row leaves no gap. Match results by Id and not by position. Null ids are treated
    // as an empty list.
    std::vector<int32_t> wanted;
    if (ids != nullptr) {
        for (int32_t i = 0; i < ids->Count(); ++i) wanted.push_back(ids->get_Item(i));
    }
    System::String* condition = IdCondition(wanted);
    auto* masters = managed::New<QuestStageModel::MasterList>();
    // An unknown type name matches no table and leaves masters empty, so the result is an empty
    // list.
    switch (TableOf(questTypeName)) {
        case StageTable::Main:
            AppendStages<MQuestStage>(condition, masters);
            break;
        case StageTable::Guerrilla:
            AppendStages<MGuerrillaQuestStage>(condition, masters);
            break;
        case StageTable::Weekly:
            AppendStages<MWeeklyQuestStage>(condition, masters);
            break;
        case StageTable::Limited:
            AppendStages<MLimitedQuestStage>(condition, masters);
            break;
        case StageTable::None:
            break;
    }
    auto* stages = managed::New<StageList>(masters->Count());
    // A stage whose layout does not read (a block without its rows, an enemy entry or a place that is no
    // number) is left out, as a stage without a row is; a batch that does not read is built one stage at a
    // time, so that only those stages go.
    QuestStageModel* model = nullptr;
    // CatchManaged returns null when nothing was thrown, so batched is true only if the whole
    // model was built. Otherwise model stays null and must not be passed to a constructor.
    const bool batched = managed::CatchManaged([&] { model = managed::New<QuestStageModel>(masters); }) == nullptr;
    for (int32_t i = 0; i < masters->Count(); ++i) {
        IQuestStageMaster* master = masters->get_Item(i);
        QuestStage* stage = nullptr;
        // Each stage is tried on its own: if the second of three fails, the first and third are
        // still returned.
        if (Common::StoredValues::TryReadRecord("a quest stage", [&] {
                stage = batched ? managed::New<QuestStage>(master, model) : managed::New<QuestStage>(master);
            }))
            stages->Add(stage);
    }
    return stages;
}

IntList* QuestStage::GetAllQuestId() {
    // Despite the name, these are ids of stage rows from the Main table; the other three stage
    // tables are not read.
    std::vector<int32_t> ids;
    managed::ForEach<MQuestStage*>(MQuestStage::LoadAll(System::String::Empty())->GetEnumerator(),
                                   [&ids](MQuestStage* stage) { ids.push_back(stage->get_Id()); });
    // Gives ascending ids whatever order the rows arrived in.
    std::stable_sort(ids.begin(), ids.end());
    return ToIntList(ids);
}

IntList* QuestStage::get_TheaterIds() {
    // The same list object is returned each time. A later call clears and refills the list an
    // earlier caller may still hold, so copy it to keep it or to change it.
    theaterIds->Clear();
    // The order is fixed: before action, before boss 1, before boss 2, result. Ids 5, 0, 0, 8 give
    // a list of 5 and 8, so a position does not tell which scene an id belongs to.
    for (int32_t id : {MCharacterTheaterIdBeforeAction_, MCharacterTheaterIdBeforeBoss1_,
                       MCharacterTheaterIdBeforeBoss2_, MCharacterTheaterIdResult_}) {
        if (id != 0) theaterIds->Add(id);
    }
    return theaterIds;
}

// Each call makes a new sequence with its own index, so two walks over the same stage do not move
// each other.
QuestBlockSequence* QuestStage::GetSequence() { return managed::New<QuestBlockSequence>(this); }

QuestStage::StringList* QuestStage::GetAllSpawnEnemyModelIds() {
    auto* names = managed::New<StringList>();
    // One set serves enemies and bosses across all blocks, so a model used by both is named once,
    // at its first appearance.
    std::set<std::u16string> seen;
    auto add = [&](System::String* resource) {
        // A null resource counts as empty text and adds the bare name "_mdl".
        std::u16string name = resource == nullptr ? std::u16string() : std::u16string(resource->View());
        name += u"_mdl";
        if (seen.insert(name).second) names->Add(System::String::NewUtf16(name));
    };
    for (int32_t i = 0; i < Blocks_->Count(); ++i) {
        MQuestBlock* block = Blocks_->get_Item(i);
        List<MEnemy*>* enemies = block->GetAllSpawnedEnemies();
        for (int32_t j = 0; j < enemies->Count(); ++j) add(enemies->get_Item(j)->get_Resource3DId());
        List<MBoss*>* bossList = block->GetAllSpawnedBosses();
        for (int32_t j = 0; j < bossList->Count(); ++j) add(bossList->get_Item(j)->get_Resource3DId());
    }
    return names;
}

QuestStage::StringList* QuestStage::GetTextureVariationPathEnemyAndBoss() {
    auto* paths = managed::New<StringList>();
    std::set<std::u16string> seen;
    auto add = [&](System::String* resource, System::String* variation) {
        // An enemy or boss without a variation adds no path.
        if (System::String::IsNullOrEmpty(variation)) return;
        System::String* path = Games::Common::ResourceLoader::GetEnemyTextureVariationPath(resource, variation);
        // Duplicates are judged by the finished path, so an enemy and a boss that lead to the same
        // texture add it once.
        if (seen.insert(std::u16string(path->View())).second) paths->Add(path);
    };
    for (int32_t i = 0; i < Blocks_->Count(); ++i) {
        MQuestBlock* block = Blocks_->get_Item(i);
        List<MEnemy*>* enemies = block->GetAllSpawnedEnemies();
        for (int32_t j = 0; j < enemies->Count(); ++j) {
            MEnemy* enemy = enemies->get_Item(j);
            add(enemy->get_Resource3DId(), enemy->get_Variation());
        }
        List<MBoss*>* bossList = block->GetAllSpawnedBosses();
        for (int32_t j = 0; j < bossList->Count(); ++j) {
            MBoss* boss = bossList->get_Item(j);
            add(boss->get_Resource3DId(), boss->get_Variation());
        }
    }
    return paths;
}

// ---- QuestBlockSequence ----

bool QuestBlockSequence::get_HasNext() { return blockIndex + 1 < Stage->get_Blocks()->Count(); }

// An index below 0 or past the end gives null, as does a stage without blocks. With three blocks,
// 0 to 2 are valid.
Orvels::MQuestBlock* QuestBlockSequence::GetCurrent() {
    QuestStage::BlockList* blockList = Stage->get_Blocks();
    if (blockIndex < 0 || blockIndex >= blockList->Count()) return nullptr;
    return blockList->get_Item(blockIndex);
}

Orvels::MQuestBlock* QuestBlockSequence::GetNext() {
    // At the last block this returns null and leaves the index alone, so GetCurrent still gives
    // the last block. With three blocks and index 1, one call moves to index 2 and the next
    // returns null.
    if (!get_HasNext()) return nullptr;
    ++blockIndex;
    return Stage->get_Blocks()->get_Item(blockIndex);
}

// The total number of blocks in the stage, not the number still to come.
int32_t QuestBlockSequence::GetCurrentStageBlockCount() { return Stage->get_Blocks()->Count(); }

MORVA_BIND(Quest) {
    MORVA_METHOD(Load).Params("type, questId");
    MORVA_METHOD(GetQuestTypeNameString).Params("type");
}

MORVA_BIND(QuestStageModel) {
    MORVA_FIELD(blocks);
    MORVA_FIELD(stageMissions);
    MORVA_FIELD(assignments);
    MORVA_FIELD(maps);
    MORVA_FIELD(enemys);
    MORVA_FIELD(bosses);
    MORVA_FIELD(bossAis);
    MORVA_FIELD(boxModels);
    MORVA_FIELD(blockEvents);
    MORVA_FIELD(questBlockBarricades);
}

// Getter entries drop the get_ prefix of the methods they name: MaxBlocks stands for
// get_MaxBlocks.
MORVA_BIND(QuestStage) {
    MORVA_METHOD(GetById).Params("id, questTypeName");
    MORVA_METHOD(GetByIds).Params("ids, questTypeName");
    MORVA_METHOD(GetAllQuestId);
    MORVA_GETTER(MaxBlocks);
    MORVA_GETTER(Blocks);
    MORVA_GETTER(Id);
    MORVA_GETTER(CoinCoefficient);
    MORVA_GETTER(ExpCoefficient);
    MORVA_GETTER(StageMission1);
    MORVA_GETTER(StageMission2);
    MORVA_GETTER(StageMission3);
    MORVA_GETTER(MCharacterTheaterIdBeforeAction);
    MORVA_GETTER(MCharacterTheaterIdBeforeBoss1);
    MORVA_GETTER(MCharacterTheaterIdBeforeBoss2);
    MORVA_GETTER(MCharacterTheaterIdResult);
    MORVA_GETTER(Boss2TheaterPlayTiming);
    MORVA_GETTER(ResultTheaterPlayTiming);
    MORVA_GETTER(HasTheaterBeforeAction);
    MORVA_GETTER(HasTheaterBeforeBoss1);
    MORVA_GETTER(HasTheaterBeforeBoss2);
    MORVA_GETTER(HasTheaterResult);
    MORVA_GETTER(TheaterIds);
    MORVA_METHOD(GetSequence);
    MORVA_METHOD(GetAllSpawnEnemyModelIds);
    MORVA_METHOD(GetTextureVariationPathEnemyAndBoss);
}

MORVA_BIND(QuestBlockSequence) {
    MORVA_FIELD(blockIndex);
    MORVA_FIELD(Stage);
    MORVA_GETTER(HasNext);
    MORVA_METHOD(GetCurrent);
    MORVA_METHOD(GetNext);
    MORVA_METHOD(Reset);
    MORVA_METHOD(GetCurrentStageBlockCount);
    MORVA_METHOD(GetCurrentBlockIndex);
}

}  // namespace Vantor::Model
