#include "game/masterdata/records/MLimitedQuest.h"

#include "game/masterdata/records/MMainQuestSection.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace limitedquests {
using QuestTable = family::Table<MLimitedQuest>;
}  // namespace limitedquests

auto MLimitedQuest::Fields() {
    using family::Field;
    return std::make_tuple(
        Field{"Id", &MLimitedQuest::id_}, Field{"EventId", &MLimitedQuest::eventId_},
        Field{"Priority", &MLimitedQuest::priority_}, Field{"NeedClearQuestIds", &MLimitedQuest::needClearQuestIds_},
        Field{"IsAllLevelForceOpen", &MLimitedQuest::isAllLevelForceOpen_},
        Field{"MLimitedQuestStageIdNormal", &MLimitedQuest::mLimitedQuestStageIdNormal_},
        Field{"MLimitedQuestStageIdHard", &MLimitedQuest::mLimitedQuestStageIdHard_},
        Field{"MLimitedQuestStageIdNightmare", &MLimitedQuest::mLimitedQuestStageIdNightmare_},
        Field{"Title", &MLimitedQuest::title_}, Field{"SubDescription", &MLimitedQuest::subDescription_},
        Field{"Description", &MLimitedQuest::description_}, Field{"BannerImagePath", &MLimitedQuest::bannerImagePath_},
        Field{"MainImagePath", &MLimitedQuest::mainImagePath_}, Field{"NewsId", &MLimitedQuest::newsId_});
}

MLimitedQuest* MLimitedQuest::LoadFromPK(int32_t id) { return limitedquests::QuestTable::LoadFromPK("id", id); }

MasterRecordSequence* MLimitedQuest::LoadAll(System::String* whereClause) {
    return limitedquests::QuestTable::LoadAll(whereClause);
}

MMainQuestSection* MLimitedQuest::LoadFromPKCreateMMainQuestSection(int32_t limitedQuestId) {
    MLimitedQuest* quest = LoadFromPK(limitedQuestId);
    if (quest == nullptr) return nullptr;
    IQuest* asQuest = quest;
    return managed::New<MMainQuestSection>(asQuest->get_Id(), asQuest->get_Title(), asQuest->get_Description(),
                                           quest->priority_, 0, System::String::New("Limited"));
}

System::String* MLimitedQuest::ToString() { return limitedquests::QuestTable::ToString(this); }

// NewsId stays C++ only: the binding boxes no optional value.
MORVA_BIND(MLimitedQuest) {
    constexpr auto kVirtual = managed::MethodAttr::Public | managed::MethodAttr::Virtual;
    b.Interface<IQuest>();
    MORVA_GETTER(Id, kVirtual);
    MORVA_GETTER(EventId);
    MORVA_GETTER(Priority);
    MORVA_GETTER(NeedClearQuestIds);
    MORVA_GETTER(IsAllLevelForceOpen);
    MORVA_GETTER(MLimitedQuestStageIdNormal);
    MORVA_GETTER(MLimitedQuestStageIdHard);
    MORVA_GETTER(MLimitedQuestStageIdNightmare);
    MORVA_GETTER(Title, kVirtual);
    MORVA_GETTER(SubDescription);
    MORVA_GETTER(Description, kVirtual);
    MORVA_GETTER(BannerImagePath);
    MORVA_GETTER(MainImagePath);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(LoadFromPKCreateMMainQuestSection).Params("limitedQuestId");
}

}  // namespace Vantor::Model::Orvels
