/*
 * Reads main quests from their table and ties each to the stages it plays. A quest leaves the
 * loaders with stage ids only; the three stage slots stay null until PreLoad or a setter fills
 * them, and GetStageQuestByLevel then reads those slots. The questions about which levels exist
 * are answered from the ids, so they work before PreLoad. Loading by section sorts the rows in
 * memory, after the query. The binding blocks at the end register the members with the managed
 * side.
 */
#include "game/masterdata/records/MMainQuest.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/masterdata/records/MMainQuestSection.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "game/model/QuestStage.h"
#include "platform/managed/Binding.h"
#include "platform/managed/GcAllocator.h"
#include "platform/managed/List.h"

namespace Vantor::Model::Orvels {
namespace mainquests {
using QuestTable = family::Table<MMainQuest>;
}  // namespace mainquests

// Pairs names with the ten column members. The three bound stages are left out because they are no
// columns. The deduced return type requires this body to stand above the code that calls it.
auto MMainQuest::Fields() {
    using family::Field;
    return std::make_tuple(
        Field{"Id", &MMainQuest::id_}, Field{"MMainQuestSectionId", &MMainQuest::mMainQuestSectionId_},
        Field{"AreaNumber", &MMainQuest::areaNumber_}, Field{"StageNumber", &MMainQuest::stageNumber_},
        Field{"StoryNumber", &MMainQuest::storyNumber_},
        Field{"MQuestStageIdNormal", &MMainQuest::mQuestStageIdNormal_},
        Field{"MQuestStageIdHard", &MMainQuest::mQuestStageIdHard_},
        Field{"MQuestStageIdNightmare", &MMainQuest::mQuestStageIdNightmare_}, Field{"Title", &MMainQuest::title_},
        Field{"Description", &MMainQuest::description_});
}

// Looks at the stage ids, not at the bound stages. True for one of the three levels therefore does
// not promise that GetStageQuestByLevel returns a stage: PreLoad may not have run, or its list may
// have lacked the id.
bool MMainQuest::HasLeveledQuest(Level level) const {
    switch (level) {
        case Level::Normal:
            return get_HasNormalQuest();
        case Level::Hard:
            return get_HasHardQuest();
        case Level::Nightmare:
            return get_HasNightmareQuest();
    }
    return true;
}

System::Collections::Generic::List<int32_t>* MMainQuest::GetStageIds() const {
    auto* ids = managed::New<System::Collections::Generic::List<int32_t>>();
    // Ids 12, 0 and 40 give the list 12, 40. An entry's position therefore does not tell its
    // level, and an id shared by two levels appears twice.
    for (int32_t id : {mQuestStageIdNormal_, mQuestStageIdHard_, mQuestStageIdNightmare_})
        if (id > 0) ids->Add(id);
    return ids;
}

void MMainQuest::PreLoad(System::Collections::Generic::List<Vantor::Model::QuestStage*>* questStages) {
    const bool anyStage = mQuestStageIdNormal_ > 0 || mQuestStageIdHard_ > 0 || mQuestStageIdNightmare_ > 0;
    // Checked before the first bind, so a call that throws leaves all three slots as they were.
    if (questStages == nullptr && anyStage) managed::ThrowNew<System::ArgumentNullException>("questStages");
    // Reads the list without a null check of its own. A null list gets this far only when all
    // three ids are 0 or less, and then the first line returns.
    auto bind = [questStages](int32_t stageId, Vantor::Model::QuestStage*& slot) {
        // A level without a stage keeps what its slot holds, including a stage put there by a
        // setter.
        if (stageId <= 0) return;
        // Cleared before the search, so that a stage from an earlier PreLoad does not remain when
        // this list has no match.
        slot = nullptr;
        for (int32_t i = 0; i < questStages->Count(); ++i) {
            Vantor::Model::QuestStage* stage = questStages->get_Item(i);
            // Null entries are passed over. With Normal id 5 and Hard id 7, the list 7, 5, 5 binds
            // Normal to the second entry and Hard to the first.
            if (stage != nullptr && stage->get_Id() == stageId) {
                slot = stage;
                return;
            }
        }
    };
    bind(mQuestStageIdNormal_, NormalQuestStage_);
    bind(mQuestStageIdHard_, HardQuestStage_);
    bind(mQuestStageIdNightmare_, NightmareQuestStage_);
}

Vantor::Model::QuestStage* MMainQuest::GetStageQuestByLevel(Level level) const {
    switch (level) {
        case Level::Normal:
            return NormalQuestStage_;
        case Level::Hard:
            return HardQuestStage_;
        case Level::Nightmare:
            return NightmareQuestStage_;
    }
    return nullptr;
}

MMainQuest* MMainQuest::LoadFromPK(int32_t id) { return mainquests::QuestTable::LoadFromPK("id", id); }

MasterRecordSequence* MMainQuest::LoadAll(System::String* whereClause) {
    return mainquests::QuestTable::LoadAll(whereClause);
}

MMainQuest::QuestList* MMainQuest::LoadFromParentSectionId(int32_t sectionId) {
    QuestList* read = mainquests::QuestTable::ToList(
        mainquests::QuestTable::LoadAll("m_main_quest_section_id = " + std::to_string(sectionId)));
    // In memory the collector scans: `read` may be gone by the time the sorted list is made.
    std::vector<MMainQuest*, managed::GcAllocator<MMainQuest*>> sorted;
    for (int32_t i = 0; i < read->Count(); ++i) sorted.push_back(read->get_Item(i));
    std::sort(sorted.begin(), sorted.end(), [](MMainQuest* a, MMainQuest* b) {
        // The stage number counts only within one area: area 1 stage 9 comes before area 2 stage
        // 1. Two equal quests compare false both ways, as std::sort requires.
        return a->areaNumber_ != b->areaNumber_ ? a->areaNumber_ < b->areaNumber_ : a->stageNumber_ < b->stageNumber_;
    });
    // With no rows read, the loops do not run and the caller gets an empty list, not null.
    auto* quests = managed::New<QuestList>();
    for (MMainQuest* quest : sorted) quests->Add(quest);
    return quests;
}

MMainQuest::QuestList* MMainQuest::LoadFromParentSection(MMainQuestSection* section) {
    // Checked here because the next line reads the section's id; nothing else of the section is
    // used.
    if (section == nullptr) managed::ThrowNew<System::ArgumentNullException>("section");
    return LoadFromParentSectionId(section->get_Id());
}

System::String* MMainQuest::ToString() { return mainquests::QuestTable::ToString(this); }

MORVA_BIND(IQuest) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Title);
    MORVA_GETTER(Description);
}

MORVA_BIND(MMainQuest) {
    constexpr auto kVirtual = managed::MethodAttr::Public | managed::MethodAttr::Virtual;
    b.Interface<IQuest>();
    // Id, Title and Description carry the virtual attribute because they implement IQuest; the
    // other getters are the class's own.
    MORVA_GETTER(Id, kVirtual);
    MORVA_GETTER(MMainQuestSectionId);
    MORVA_GETTER(AreaNumber);
    MORVA_GETTER(StageNumber);
    MORVA_GETTER(StoryNumber);
    MORVA_GETTER(MQuestStageIdNormal);
    MORVA_GETTER(MQuestStageIdHard);
    MORVA_GETTER(MQuestStageIdNightmare);
    MORVA_GETTER(Title, kVirtual);
    MORVA_GETTER(Description, kVirtual);
    MORVA_GETTER(HasNormalQuest);
    MORVA_GETTER(HasHardQuest);
    MORVA_GETTER(HasNightmareQuest);
    MORVA_METHOD(HasLeveledQuest).Params("level");
    MORVA_METHOD(GetStageIds);
    MORVA_METHOD(PreLoad).Params("questStages");
    MORVA_METHOD(GetStageQuestByLevel).Params("level");
    // The stages are bound as properties, since they have setters too; the column values have
    // getters only.
    MORVA_PROPERTY(NormalQuestStage);
    MORVA_PROPERTY(HardQuestStage);
    MORVA_PROPERTY(NightmareQuestStage);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(LoadFromParentSectionId).Params("sectionId");
    MORVA_METHOD(LoadFromParentSection).Params("section");
}

}  // namespace Vantor::Model::Orvels
