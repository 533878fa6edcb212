/*
 * Produces the text shown for a mission and makes independent copies of mission records. The
 * description is fetched twice: first without values, to see from the words in it which kind of
 * mission it is, then with the values that kind needs. The meaning of the parameter depends on
 * that kind: a league id, a section id or a plain number. For league and section missions the
 * progress text of the model is rewritten as well, so building a description can change the model.
 */
#include "game/model/MissionItemModel.h"

#include <string>

#include "game/common/I18n.h"
#include "game/masterdata/records/MMainQuestSection.h"
#include "game/masterdata/records/MTeamBattleLeague.h"
#include "game/model/RewardContent.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Regex.h"

namespace Vantor::Model {
namespace {
using MissionTextMap = System::Collections::Generic::Dictionary<System::String*, System::String*>;

// A case-sensitive substring search, so a word also matches inside a longer one. A null text
// contains nothing.
bool MissionHasWord(System::String* text, std::u16string_view word) {
    return text != nullptr && text->View().find(word) != std::u16string_view::npos;
}

// Pairs placeholder names with their values for I18n::GetMessage. Should a name be given twice,
// the later value wins.
MissionTextMap* MissionValues(std::initializer_list<std::pair<const char*, System::String*>> entries) {
    auto* map = managed::New<MissionTextMap>();
    for (const auto& [key, value] : entries) map->set_Item(System::String::Intern(key), value);
    return map;
}

// The row's name through the dictionary; empty for a row without one (NullReferenceException without a row).
template <class Row>
System::String* MissionRowName(Row* row) {
    // An id without a master row ends the description here, before the caller has changed the
    // model.
    if (row == nullptr)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    return row->get_Name() != nullptr ? I18n::GetMessage(row->get_Name(), nullptr) : System::String::Empty();
}

// League and section missions count one goal, whatever their parameter (an id) says: "/3" becomes "/1".
void RewriteMissionProgress(MissionItemModel* model) {
    // Tested first because the replacement below reads the text. Running the rewrite again changes
    // nothing, since "/1" is replaced by "/1", so a description can be built repeatedly for the
    // same model.
    if (model->Progress == nullptr) managed::ThrowNew<System::ArgumentNullException>("input");
    // Static, so the pattern is built once, on the first call, and then reused.
    static const managed::corlib::Regex slashDigit(u"/\\d");
    model->Progress = System::String::NewUtf16(slashDigit.Replace(model->Progress->View(), u"/1"));
}

System::String* MissionDecimal(int32_t value) { return System::String::New(std::to_string(value)); }
}  // namespace

// The kinds are tried in the order league, soul piece size, scenario, plain parameter, and the
// first word found decides. The later kinds are reached only when the earlier words are missing
// from the text.
System::String* MissionItemModel::CreateDescription(MissionItemModel* model) {
    // A parameter of 0 or less is neither an id nor a count, so the text is returned without
    // values.
    if (model->Parameter < 1) return I18n::GetMessage(model->Description, nullptr);
    System::String* templateText = I18n::GetMessage(model->Description, nullptr);
    if (MissionHasWord(templateText, u"league")) {
        // Here the parameter is the id of a league row, not a goal count, which is why the
        // progress is rewritten below.
        System::String* league = MissionRowName(Orvels::MTeamBattleLeague::LoadFromPK(model->Parameter));
        RewriteMissionProgress(model);
        return I18n::GetMessage(model->Description, MissionValues({{"league", league}}));
    }
    if (MissionHasWord(templateText, u"soulpiese_size")) {
        // The size comes from the mission type, the count from the parameter: a type containing
        // "small" with parameter 5 fills in the "lb_size_small" text and "5". The progress text
        // stays as it is, because the parameter is a real count here.
        System::String* size = nullptr;
        if (MissionHasWord(model->MissionType, u"small")) {
            size = I18n::GetMessage("lb_size_small");
        } else if (MissionHasWord(model->MissionType, u"middle")) {
            size = I18n::GetMessage("lb_size_middle");
        } else if (MissionHasWord(model->MissionType, u"large")) {
            size = I18n::GetMessage("lb_size_large");
        } else {
            // A type that names no size gives an empty description rather than one with an
            // unfilled size.
            return System::String::Empty();
        }
        return I18n::GetMessage(model->Description,
                                MissionValues({{"soulpiese_size", size}, {"param", MissionDecimal(model->Parameter)}}));
    }
    if (MissionHasWord(templateText, u"scenario")) {
        // The parameter is a section id in this kind; the difficulty is taken from the mission
        // type.
        System::String* section = MissionRowName(Orvels::MMainQuestSection::LoadFromPK(model->Parameter));
        System::String* difficulty = nullptr;
        if (MissionHasWord(model->MissionType, u"hard")) {
            difficulty = I18n::GetMessage("lb_difficulty_hard");
        } else if (MissionHasWord(model->MissionType, u"nightmare")) {
            difficulty = I18n::GetMessage("lb_difficulty_nightmare");
        } else if (MissionHasWord(model->MissionType, u"normal")) {
            difficulty = I18n::GetMessage("lb_difficulty_normal");
        } else {
            // Returns before the rewrite below, so a type without a known difficulty leaves the
            // progress text unchanged.
            return System::String::Empty();
        }
        RewriteMissionProgress(model);
        return I18n::GetMessage(model->Description, MissionValues({{"scenario", section}, {"difficulty", difficulty}}));
    }
    // For the two rarity types the number in the text is the rarity, so the parameter is ignored:
    // "rare_four" shows 4 even with parameter 10. Other types show the parameter itself.
    System::String* param = MissionHasWord(model->MissionType, u"rare_four")   ? System::String::New("4")
                            : MissionHasWord(model->MissionType, u"rare_five") ? System::String::New("5")
                                                                               : MissionDecimal(model->Parameter);
    return I18n::GetMessage(model->Description, MissionValues({{"param", param}}));
}

// Strings are shared with the source, but the reward becomes a new object, so changing the copy's
// reward does not touch the source. A source without a reward cannot be copied and raises before
// any field is set.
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
    // Copied value by value, so a value added to ReceiveItemModel reaches the copy only if it gets
    // a line here.
    RewardInfo = managed::New<ReceiveItemModel>();
    RewardInfo->set_Amount(from->get_Amount());
    RewardInfo->set_ContentId(from->get_ContentId());
    RewardInfo->set_ContentNameKey(from->get_ContentNameKey());
    RewardInfo->set_ContentType(from->get_ContentType());
    RewardInfo->set_Rarity(from->get_Rarity());
    RewardInfo->set_ResourceId(from->get_ResourceId());
}

MORVA_BIND(MissionItemModel) {
    MORVA_METHOD(CreateDescription, managed::MethodAttr::Public | managed::MethodAttr::Static).Params("model");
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
