#include "game/model/MissionItemModel.h"

#include "game/model/RewardContent.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"

namespace Vantor::Model {

MissionItemModel::MissionItemModel(MissionItemModel* source) {
    if (source == nullptr || source->RewardInfo == nullptr)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    Title = source->Title;
    Description = source->Description;
    AchievementId = source->AchievementId;
    MissionType = source->MissionType;
    PeriodType = source->PeriodType;
    MissionId = source->MissionId;
    RewardRequestId = source->RewardRequestId;
    RewardRequestType = source->RewardRequestType;
    Parameter = source->Parameter;
    RewardContentId = source->RewardContentId;
    RewardContentAmount = source->RewardContentAmount;
    Progress = source->Progress;
    IsCleared = source->IsCleared;
    IsReceived = source->IsReceived;
    CreateDate = source->CreateDate;
    ExpiredDate = source->ExpiredDate;
    ReceiveItemModel* from = source->RewardInfo;
    RewardInfo = managed::New<ReceiveItemModel>();
    RewardInfo->set_Amount(from->get_Amount());
    RewardInfo->set_ContentId(from->get_ContentId());
    RewardInfo->set_ContentNameKey(from->get_ContentNameKey());
    RewardInfo->set_ContentType(from->get_ContentType());
    RewardInfo->set_Rarity(from->get_Rarity());
    RewardInfo->set_ResourceId(from->get_ResourceId());
}

MORVA_BIND(MissionItemModel) {
    MORVA_FIELD(Title);
    MORVA_FIELD(Description);
    MORVA_FIELD(AchievementId);
    MORVA_FIELD(MissionType);
    MORVA_FIELD(PeriodType);
    MORVA_FIELD(MissionId);
    MORVA_FIELD(RewardRequestId);
    MORVA_FIELD(RewardRequestType);
    MORVA_FIELD(Parameter);
    MORVA_FIELD(RewardContentId);
    MORVA_FIELD(RewardContentAmount);
    MORVA_FIELD(Progress);
    MORVA_FIELD(IsCleared);
    MORVA_FIELD(IsReceived);
    MORVA_FIELD(RewardInfo);
    MORVA_FIELD(CreateDate);
    MORVA_FIELD(ExpiredDate);
}

}  // namespace Vantor::Model
