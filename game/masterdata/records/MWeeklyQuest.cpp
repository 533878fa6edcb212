/*
 * Loads weekly quests through the shared table template and binds them to managed code as an
 * IQuest. It can also present a weekly quest as a main quest section, so that code written for
 * sections can take one.
 */
#include "game/masterdata/records/MWeeklyQuest.h"

#include "game/masterdata/records/MMainQuestSection.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace weeklyquests {
using QuestTable = family::Table<MWeeklyQuest>;
}  // namespace weeklyquests

// Normal, hard and nightmare each have their own stage id entry; keep each label with the member
// of the same difficulty.
auto MWeeklyQuest::Fields() {
    using family::Field;
    return std::make_tuple(
        Field{"Id", &MWeeklyQuest::id_}, Field{"EventId", &MWeeklyQuest::eventId_},
        Field{"Priority", &MWeeklyQuest::priority_}, Field{"IsAllLevelForceOpen", &MWeeklyQuest::isAllLevelForceOpen_},
        Field{"MWeeklyQuestStageIdNormal", &MWeeklyQuest::mWeeklyQuestStageIdNormal_},
        Field{"MWeeklyQuestStageIdHard", &MWeeklyQuest::mWeeklyQuestStageIdHard_},
        Field{"MWeeklyQuestStageIdNightmare", &MWeeklyQuest::mWeeklyQuestStageIdNightmare_},
        Field{"Title", &MWeeklyQuest::title_}, Field{"SubDescription", &MWeeklyQuest::subDescription_},
        Field{"Description", &MWeeklyQuest::description_}, Field{"BannerImagePath", &MWeeklyQuest::bannerImagePath_},
        Field{"MainImagePath", &MWeeklyQuest::mainImagePath_}, Field{"NewsId", &MWeeklyQuest::newsId_});
}

MWeeklyQuest* MWeeklyQuest::LoadFromPK(int32_t id) { return weeklyquests::QuestTable::LoadFromPK("id", id); }

MasterRecordSequence* MWeeklyQuest::LoadAll(System::String* whereClause) {
    return weeklyquests::QuestTable::LoadAll(whereClause);
}

// Makes a new section from the loaded quest on each call; the section is not read from a table of
// its own. An id with no quest gives null.
MMainQuestSection* MWeeklyQuest::LoadFromPKCreateMMainQuestSection(int32_t id) {
    MWeeklyQuest* quest = LoadFromPK(id);
    if (quest == nullptr) return nullptr;
    // Id, title and description are read through the interface, while the priority comes straight
    // from the member.
    IQuest* asQuest = quest;
    return managed::New<MMainQuestSection>(asQuest->get_Id(), asQuest->get_Title(), asQuest->get_Description(),
                                           quest->priority_, 0, System::String::New("Weekly"));
}

System::String* MWeeklyQuest::ToString() { return weeklyquests::QuestTable::ToString(this); }

// NewsId stays C++ only: the binding boxes no optional value.
MORVA_BIND(MWeeklyQuest) {
    // Used for Id, Title and Description, the same three getters that the section conversion calls
    // through IQuest. The other getters are bound without it.
    constexpr auto kVirtual = managed::MethodAttr::Public | managed::MethodAttr::Virtual;
    b.Interface<IQuest>();
    MORVA_GETTER(Id, kVirtual);
    MORVA_GETTER(EventId);
    MORVA_GETTER(Priority);
    MORVA_GETTER(IsAllLevelForceOpen);
    MORVA_GETTER(MWeeklyQuestStageIdNormal);
    MORVA_GETTER(MWeeklyQuestStageIdHard);
    MORVA_GETTER(MWeeklyQuestStageIdNightmare);
    MORVA_GETTER(Title, kVirtual);
    MORVA_GETTER(SubDescription);
    MORVA_GETTER(Description, kVirtual);
    MORVA_GETTER(BannerImagePath);
    MORVA_GETTER(MainImagePath);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(LoadFromPKCreateMMainQuestSection).Params("id");
}

}  // namespace Vantor::Model::Orvels
