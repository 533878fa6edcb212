#include "game/model/TimeBuffItemModel.h"

#include <string>

#include "game/api/JsonReader.h"
#include "game/common/AppTime.h"
#include "game/common/I18n.h"
#include "game/masterdata/store/MConstant.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/NumberFormat.h"
#include "scripting-api/logging/Debug.h"

namespace Vantor::Model {
namespace {
using Orvels::MImmediatelyContentShop;
constexpr const char* kIncreasedRateConstant = "exp_up_buff_item.increased_percentage";

[[noreturn]] void ThrowBuffError(const std::string& message) {
    managed::Throw(managed::New<MorvaEngine::MorvaException>(System::String::New(message)));
}

System::String* BuffResourceId(System::String* id) {
    if (id != nullptr && id->Length() == 4) return id;
    return System::String::NewUtf16(managed::corlib::ToString(managed::corlib::ParseInt32(id), u"D4"));
}
}  // namespace

TimeBuffItemModel::TimeBuffItemModel(MImmediatelyContentShop* row) {
    if (row->get_Content() != MImmediatelyContentShop::Contents::ExpUp)
        ThrowBuffError("TimeBuffItemModel couldn't be instantiated by type:" + managed::ToUTF8(row->get_ContentType()));
    id_ = row->get_Id();
    auto* nameArgs = managed::New<managed::Dictionary<System::String*, System::String*>>();
    nameArgs->set_Item(MORVA_LITERAL("time"), MORVA_LITERAL("{0}"));
    name_ = I18n::GetMessage(row->get_Name(), nameArgs);
    payment_ = row->get_Payment();
    effectTime_ = TimeSpan::FromMinutes(managed::corlib::ParseInt32(row->get_ContentParameter()));
    price_ = row->get_Price();
    description_ = I18n::GetMessage(row->get_Description(), nullptr);
    resource2dId_ = BuffResourceId(row->get_Resource2DId());
}

TimeBuffItemModel::ItemList* TimeBuffItemModel::LoadAll() {
    auto* contents = managed::New<MImmediatelyContentShop::ContentList>();
    contents->Add(MImmediatelyContentShop::Contents::ExpUp);
    MImmediatelyContentShop::ShopList* rows = MImmediatelyContentShop::LoadByContent(contents);
    auto* items = managed::New<ItemList>(rows->Count());
    for (int32_t i = 0; i < rows->Count(); ++i) items->Add(managed::New<TimeBuffItemModel>((*rows)[i]));
    return items;
}

int32_t TimeBuffItemModel::get_IncreasedRate() {
    Orvels::MConstant* constant = Orvels::MConstant::LoadById(kIncreasedRateConstant);
    if (constant == nullptr) ThrowBuffError(std::string("Constant \"") + kIncreasedRateConstant + "\" is not found.");
    return managed::corlib::ParseInt32(constant->get_Value());
}

UsedTimeBuffItemModel::UsedTimeBuffItemModel(Common::Api::JsonReader* json) {
    if (json == nullptr) managed::RaiseException("System", "FormatException", "No running buff object");
    System::String* expiry =
        json->GetValue<System::String*>(MORVA_LITERAL(ExpirationDateKey), MORVA_LITERAL(DefaultExpirationDate));
    expirationDate_ = Common::AppTime::Parse(expiry);
    isEnabled_ = json->GetValue<bool>(MORVA_LITERAL(IsEnabledKey), false);
}

MORVA_BIND(TimeBuffItemModel) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(LoadAll);
    MORVA_GETTER(IncreasedRate, kStatic);
    MORVA_GETTER(Id);
    MORVA_GETTER(Name);
    MORVA_GETTER(Description);
    MORVA_GETTER(Resource2dId);
    MORVA_GETTER(Payment);
    MORVA_GETTER(Price);
}

MORVA_BIND(UsedTimeBuffItemModel) { MORVA_GETTER(IsEnabled); }

}  // namespace Vantor::Model
