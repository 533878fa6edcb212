/*
 * Turns the shop's experience-boost rows into items for display and reads the state of a running
 * boost from JSON. LoadAll asks for rows of that one content type and constructs an item from
 * each; the constructor throws on a value it cannot use, and LoadAll relies on that to drop the
 * row. The increase rate is not part of a row but comes from a single master constant.
 */
#include "game/model/TimeBuffItemModel.h"

#include <string>

#include "game/api/JsonReader.h"
#include "game/common/AppTime.h"
#include "game/common/I18n.h"
#include "game/common/StoredValues.h"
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
// The log text in get_IncreasedRate repeats this key as a literal, so change both together.
constexpr const char* kIncreasedRateConstant = "exp_up_buff_item.increased_percentage";

[[noreturn]] void ThrowBuffError(const std::string& message) {
    managed::Throw(managed::New<MorvaEngine::MorvaException>(System::String::New(message)));
}

// A decimal column of the shop row; FormatException naming it and the row otherwise.
int32_t RowNumber(System::String* text, const char* column, int32_t id) {
    int32_t value = 0;
    if (!managed::corlib::TryParseInt32(text, value)) {  // null does not read
        managed::ThrowNew<System::FormatException>(
            "%s of m_immediately_content_shop row %d is no decimal integer: \"%s\"", column, id,
            text != nullptr ? text->ToUTF8().c_str() : "null");
    }
    return value;
}

// Four characters pass unchanged, without a check that they are digits. Other lengths must read as
// a number and are padded to at least four digits: "12" becomes "0012", "12345" stays as it is,
// and null throws.
System::String* BuffResourceId(System::String* id, int32_t rowId) {
    if (id != nullptr && id->Length() == 4) return id;
    return System::String::NewUtf16(managed::corlib::ToString(RowNumber(id, "resource_2d_id", rowId), u"D4"));
}
}  // namespace

TimeBuffItemModel::TimeBuffItemModel(MImmediatelyContentShop* row) {
    if (row->get_Content() != MImmediatelyContentShop::Contents::ExpUp)
        ThrowBuffError("TimeBuffItemModel couldn't be instantiated by type:" + managed::ToUTF8(row->get_ContentType()));
    // Set before the conversions below, which name the row by id_ in their error messages.
    id_ = row->get_Id();
    auto* nameArgs = managed::New<managed::Dictionary<System::String*, System::String*>>();
    // The time argument is filled with the text {0}, so the name keeps a placeholder for a later
    // format call.
    nameArgs->set_Item(MORVA_LITERAL("time"), MORVA_LITERAL("{0}"));
    name_ = I18n::GetMessage(row->get_Name(), nameArgs);
    payment_ = row->get_Payment();
    // The parameter is a whole number of minutes: "90" gives one hour and thirty minutes.
    effectTime_ = TimeSpan::FromMinutes(RowNumber(row->get_ContentParameter(), "content_parameter", id_));
    price_ = row->get_Price();
    description_ = I18n::GetMessage(row->get_Description(), nullptr);
    resource2dId_ = BuffResourceId(row->get_Resource2DId(), id_);
}

TimeBuffItemModel::ItemList* TimeBuffItemModel::LoadAll() {
    auto* contents = managed::New<MImmediatelyContentShop::ContentList>();
    contents->Add(MImmediatelyContentShop::Contents::ExpUp);
    MImmediatelyContentShop::ShopList* rows = MImmediatelyContentShop::LoadByContent(contents);
    auto* items = managed::New<ItemList>(rows->Count());
    // A row that does not read (an unknown payment, a duration or picture that is no number) is left out.
    for (int32_t i = 0; i < rows->Count(); ++i) {
        // Set inside the lambda through the reference capture and added only when the read
        // succeeded, so the list gets no null from a failed row. The order of the rows is kept.
        TimeBuffItemModel* item = nullptr;
        if (Common::StoredValues::TryReadRecord("an experience boost of the shop",
                                                [&] { item = managed::New<TimeBuffItemModel>((*rows)[i]); }))
            items->Add(item);
    }
    return items;
}

// A missing constant throws, while one that is present but unreadable gives 0. The constant is
// looked up on each call.
int32_t TimeBuffItemModel::get_IncreasedRate() {
    Orvels::MConstant* constant = Orvels::MConstant::LoadById(kIncreasedRateConstant);
    if (constant == nullptr) ThrowBuffError(std::string("Constant \"") + kIncreasedRateConstant + "\" is not found.");
    int32_t rate = 0;  // unreadable: no increase is shown
    Common::StoredValues::TryReadInt32(constant->get_Value(), rate,
                                       "the master constant exp_up_buff_item.increased_percentage",
                                       "no increase is shown");
    return rate;
}

UsedTimeBuffItemModel::UsedTimeBuffItemModel(Common::Api::JsonReader* json) {
    if (json == nullptr) managed::RaiseException("System", "FormatException", "No running buff object");
    // A missing date is replaced by the default text before parsing, so both cases take the same
    // path.
    System::String* expiry =
        json->GetValue<System::String*>(MORVA_LITERAL(ExpirationDateKey), MORVA_LITERAL(DefaultExpirationDate));
    expirationDate_ = Common::AppTime::Parse(expiry);
    // Missing means not enabled. The flag is taken as sent and is not compared with the expiration
    // date here.
    isEnabled_ = json->GetValue<bool>(MORVA_LITERAL(IsEnabledKey), false);
}

MORVA_BIND(TimeBuffItemModel) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(LoadAll);
    // Bound as static because the rate is the same for all boosts.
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
