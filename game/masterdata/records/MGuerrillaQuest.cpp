/*
 * Loads guerrilla quests from master data and exposes them to managed code. Loading and printing
 * go through one family::Table for the record, while Fields() pairs each member with its managed
 * name. A quest can also be turned into an MMainQuestSection, built from the quest that the
 * primary key finds. The binding at the end publishes getters and loaders.
 */
#include "game/masterdata/records/MGuerrillaQuest.h"

#include "game/masterdata/records/MMainQuestSection.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace guerrillaquests {
using QuestTable = family::Table<MGuerrillaQuest>;
}  // namespace guerrillaquests

// The entries follow the column order of SELECT_STMT and the parameter order of the constructor; a
// new column keeps the three aligned only if it goes in at the same place in each. The return type
// is deduced, so code that calls this must come after this body.
auto MGuerrillaQuest::Fields() {
    using family::Field;
    return std::make_tuple(
        Field{"Id", &MGuerrillaQuest::id_}, Field{"EventId", &MGuerrillaQuest::eventId_},
        Field{"Priority", &MGuerrillaQuest::priority_},
        Field{"IsAllLevelForceOpen", &MGuerrillaQuest::isAllLevelForceOpen_},
        Field{"MGuerrillaQuestStageIdNormal", &MGuerrillaQuest::mGuerrillaQuestStageIdNormal_},
        Field{"MGuerrillaQuestStageIdHard", &MGuerrillaQuest::mGuerrillaQuestStageIdHard_},
        Field{"MGuerrillaQuestStageIdNightmare", &MGuerrillaQuest::mGuerrillaQuestStageIdNightmare_},
        Field{"Title", &MGuerrillaQuest::title_}, Field{"SubDescription", &MGuerrillaQuest::subDescription_},
        Field{"Description", &MGuerrillaQuest::description_},
        Field{"BannerImagePath", &MGuerrillaQuest::bannerImagePath_},
        Field{"MainImagePath", &MGuerrillaQuest::mainImagePath_}, Field{"NewsId", &MGuerrillaQuest::newsId_});
}

MGuerrillaQuest* MGuerrillaQuest::LoadFromPK(int32_t id) { return guerrillaquests::QuestTable::LoadFromPK("id", id); }

MasterRecordSequence* MGuerrillaQuest::LoadAll(System::String* whereClause) {
    return guerrillaquests::QuestTable::LoadAll(whereClause);
}

MMainQuestSection* MGuerrillaQuest::LoadFromPKCreateMMainQuestSection(int32_t guerrillaQuestId) {
    MGuerrillaQuest* quest = LoadFromPK(guerrillaQuestId);
    if (quest == nullptr) return nullptr;
    IQuest* asQuest = quest;
    // Id, title and description are read through IQuest, the priority straight from the member.
    // For quest 12 with priority 3 the section gets 12, the two texts, 3, 0 and "Guerrilla".
    return managed::New<MMainQuestSection>(asQuest->get_Id(), asQuest->get_Title(), asQuest->get_Description(),
                                           quest->priority_, 0, System::String::New("Guerrilla"));
}

System::String* MGuerrillaQuest::ToString() { return guerrillaquests::QuestTable::ToString(this); }

// NewsId stays C++ only: the binding boxes no optional value.
MORVA_BIND(MGuerrillaQuest) {
    // Id, Title and Description are the getters that override IQuest, so these three are bound as
    // virtual.
    constexpr auto kVirtual = managed::MethodAttr::Public | managed::MethodAttr::Virtual;
    b.Interface<IQuest>();
    MORVA_GETTER(Id, kVirtual);
    MORVA_GETTER(EventId);
    MORVA_GETTER(Priority);
    MORVA_GETTER(IsAllLevelForceOpen);
    MORVA_GETTER(MGuerrillaQuestStageIdNormal);
    MORVA_GETTER(MGuerrillaQuestStageIdHard);
    MORVA_GETTER(MGuerrillaQuestStageIdNightmare);
    MORVA_GETTER(Title, kVirtual);
    MORVA_GETTER(SubDescription);
    MORVA_GETTER(Description, kVirtual);
    MORVA_GETTER(BannerImagePath);
    MORVA_GETTER(MainImagePath);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(LoadFromPKCreateMMainQuestSection).Params("guerrillaQuestId");
}

}  // namespace Vantor::Model::Orvels
