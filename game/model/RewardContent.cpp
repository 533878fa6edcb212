/*
 * Turns the server's content names into RewardContentType values, writes reward texts for display,
 * and builds the record of one received content. A wire name goes through a lookup table made on
 * first use; the text builder then picks a translated name by type and joins it with the grouped
 * amount. The record builder reads type, amount and id from the JSON, and fills in the name key,
 * image id and rarity only when the caller's table lists the type. The bind blocks at the end
 * expose both classes to managed code.
 */
#include "game/model/RewardContent.h"

#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "game/api/JsonReader.h"
#include "game/common/I18n.h"
#include "game/common/ObjectImages.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MItem.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberFormat.h"

namespace Vantor::Model {
namespace {
using Orvels::MCharacter;
using Orvels::MItem;
using ContentTable = System::Collections::Generic::Dictionary<System::String*, int32_t>;

// Null until ContentTypes() is first called, so read the table through that function and not
// directly.
managed::StaticRoot<ContentTable> s_contentTypes{managed::StaticImage::Game};

// The position of a name is its enum value: "character" is 0, "coin" is 3 and "bp" is 7. Keep this
// order in step with RewardContentType, because ToEnum casts the position straight to the enum.
constexpr const char* kWireNames[] = {"character",    "drop_character", "item", "coin",
                                      "friend_point", "common_gold",    "ap",   "bp"};

ContentTable* ContentTypes() {
    if (s_contentTypes.Get() == nullptr) {
        auto* table = managed::New<ContentTable>();
        int32_t value = 0;
        for (const char* name : kWireNames) table->Add(System::String::New(name), value++);
        // The root is set after the loop, so later calls find a complete table and skip the build.
        s_contentTypes = table;
    }
    return s_contentTypes.Get();
}

// Serves the display texts, where a character id without a row raises KeyNotFoundException.
// Received contents go through RequireReceivedRow, which raises FormatException instead.
MCharacter* RequireCharacter(int32_t id) {
    MCharacter* row = MCharacter::LoadFromPK(id);
    if (row == nullptr) {
        managed::ThrowNew<System::Collections::Generic::KeyNotFoundException>("no m_character row for id %d", id);
    }
    return row;
}

// A received content whose row the master data lacks cannot be completed: a malformed answer.
template <class Row>
Row* RequireReceivedRow(Row* row, const char* table, int32_t id) {
    // A row that exists is handed back unchanged, so the check can wrap a LoadFromPK call; table
    // and id serve only the message.
    if (row == nullptr) managed::ThrowNew<System::FormatException>("content_id %d names no %s row", id, table);
    return row;
}
}  // namespace

RewardContentType RewardContentTypeUtility::ToEnum(System::String* contentType) {
    // Null has to be caught here, since a Dictionary lookup raises on a null key.
    if (contentType == nullptr) return RewardContentType::None;
    int32_t value = 0;
    if (ContentTypes()->TryGetValue(contentType, &value)) return static_cast<RewardContentType>(value);
    return RewardContentType::None;
}

System::String* RewardContentTypeUtility::GetDisplayText(RewardContentType contentType, int32_t id, int32_t amount) {
    System::String* name = nullptr;
    switch (contentType) {
        case RewardContentType::Character:
            // The row's name is itself a message key, so it is translated just like the fixed keys
            // below.
            name = I18n::GetMessage(RequireCharacter(id)->get_Name(), nullptr);
            break;
        case RewardContentType::Coin:
            name = I18n::GetMessage("common_unit_coin");
            break;
        case RewardContentType::FriendPoint:
            name = I18n::GetMessage("common_friendpoint");
            break;
        case RewardContentType::CommonGold:
            name = I18n::GetMessage("common_gold");
            break;
        case RewardContentType::AP:
            name = I18n::GetMessage("common_ap");
            break;
        case RewardContentType::BP:
            name = I18n::GetMessage("common_bp");
            break;
        default: {
            // A type without a case of its own ends up here, None included, and its id is taken as
            // an item id.
            MItem* item = MItem::LoadFromPK(id);
            name = item ? I18n::GetMessage(item->get_Name(), nullptr) : System::String::Empty();
            break;
        }
    }
    // Groups the thousands and still prints a zero: 1234567 gives "1,234,567" and 0 gives "0".
    System::String* formatted = System::String::NewUtf16(managed::corlib::ToString(amount, u"#,0"));
    if (contentType == RewardContentType::Coin || contentType == RewardContentType::FriendPoint) {
        return System::String::Concat(formatted, name);
    }
    // An item whose translated name is "Potion" with amount 1500 reads "Potionx1,500"; if its row
    // is absent, the text is just "x1,500".
    return System::String::Concat(System::String::Concat(name, MORVA_LITERAL("x")), formatted);
}

System::String* RewardContentTypeUtility::GetDisplayText(System::String* contentType, int32_t id, int32_t amount) {
    return GetDisplayText(ToEnum(contentType), id, amount);
}

// The id and name key start as empty strings and not as null, so a record left at its defaults
// still hands out string objects.
ReceiveItemModel::ReceiveItemModel()
    : resourceId_(System::String::Empty()),
      contentNameKey_(System::String::Empty()),
      characterBackgroundFormat_(MORVA_LITERAL("ch_frame_bg{0}")),
      itemBackgroundFormat_(MORVA_LITERAL("it_frame_bg{0}")),
      goldBackground_(MORVA_LITERAL("bg_gold")),
      coinBackground_(MORVA_LITERAL("bg_coin")),
      itemBackground_(MORVA_LITERAL("bg_item")) {}

System::String* ReceiveItemModel::get_BackgroundSpriteName() const {
    switch (contentType_) {
        case RewardContentType::Character: {
            std::string name = managed::ToUTF8(characterBackgroundFormat_);
            // The placeholder, three characters long, gives way to the rarity: rarity 4 makes
            // "ch_frame_bg4". A pattern without a placeholder is returned as it stands.
            const size_t at = name.find("{0}");
            if (at != std::string::npos) name.replace(at, 3, std::to_string(get_Rarity()));
            return System::String::New(name);
        }
        case RewardContentType::Coin:
            return coinBackground_;
        case RewardContentType::CommonGold:
            return goldBackground_;
        // Items, friend points, AP and BP share this one background.
        default:
            return itemBackground_;
    }
}

ReceiveItemModel* ReceiveItemModel::CreateFromReceivedContent(Common::Api::JsonReader* reader,
                                                              System::String* amountKey, NameTable* names,
                                                              bool logType) {
    auto* model = managed::New<ReceiveItemModel>();
    System::String* type = reader->GetString(MORVA_LITERAL("content_type"), System::String::Empty());
    if (logType) Debug::Log(System::String::Concat(MORVA_LITERAL("CreateFromJson >>> type:"), type));
    // Amount and id are stored before the table check, so a record of an unlisted type still
    // carries both.
    model->amount_ = reader->GetInt(amountKey, 0);
    model->contentId_ = reader->GetInt(MORVA_LITERAL("content_id"), 0);
    // The table works purely as a filter: its integer values are not read, and the type is matched
    // again by name below.
    if (names == nullptr || !names->ContainsKey(type)) return model;

    const std::string name = managed::ToUTF8(type);
    if (name == "character") {
        model->contentType_ = RewardContentType::Character;
        MCharacter* row =
            RequireReceivedRow(MCharacter::LoadFromPK(model->contentId_), "m_character", model->contentId_);
        model->contentNameKey_ = row->get_Name();
        model->resourceId_ = row->get_Resource2DId();
        // Only characters get a rarity; for the other types it stays 0.
        model->rarity_ = row->get_Rarity();
    } else if (name == "coin") {
        // Coins, gold, friend points, AP and BP need no row: the image id comes from ItemImage and
        // the name from a fixed key, whatever "content_id" holds.
        model->contentType_ = RewardContentType::Coin;
        model->resourceId_ = ::Vantor::Common::ItemImage::GetCoinResource2DIdDefault();
        model->contentNameKey_ = MORVA_LITERAL("common_unit_coin");
    } else if (name == "common_gold") {
        model->contentType_ = RewardContentType::CommonGold;
        model->resourceId_ = ::Vantor::Common::ItemImage::GetCommonGoldResource2DId();
        model->contentNameKey_ = MORVA_LITERAL("common_gold");
    } else if (name == "friend_point") {
        model->contentType_ = RewardContentType::FriendPoint;
        model->resourceId_ = ::Vantor::Common::ItemImage::GetFriendPointResource2DId();
        model->contentNameKey_ = MORVA_LITERAL("common_friendpoint");
    } else if (name == "item") {
        model->contentType_ = RewardContentType::Item;
        MItem* row = RequireReceivedRow(MItem::LoadFromPK(model->contentId_), "m_item", model->contentId_);
        model->resourceId_ = row->get_Resource2DId();
        model->contentNameKey_ = row->get_Name();
    } else if (name == "ap") {
        model->contentType_ = RewardContentType::AP;
        model->resourceId_ = ::Vantor::Common::ItemImage::GetApResource2DId();
        model->contentNameKey_ = MORVA_LITERAL("common_soulticket");
    } else if (name == "bp") {
        model->contentType_ = RewardContentType::BP;
        model->resourceId_ = ::Vantor::Common::ItemImage::GetBpResource2DId();
        model->contentNameKey_ = MORVA_LITERAL("common_bp");
    }
    return model;
}

MORVA_BIND(RewardContentTypeUtility) {
    MORVA_METHOD(ToEnum).Params("contentType");
    // The two overloads share one name, so each is bound by its full signature.
    MORVA_OVERLOAD(GetDisplayText, (System::String * (RewardContentType, int32_t, int32_t)))
        .Params("contentType, id, amount");
    MORVA_OVERLOAD(GetDisplayText, (System::String * (System::String*, int32_t, int32_t)))
        .Params("contentType, id, amount");
}

MORVA_BIND(ReceiveItemModel) {
    b.Interface<IObtainableThings>();
    MORVA_PROPERTY(ContentId);
    MORVA_PROPERTY(ContentType);
    MORVA_PROPERTY(Amount);
    MORVA_PROPERTY(ContentNameKey);
    MORVA_GETTER(IsEmpty);
    MORVA_GETTER(BackgroundSpriteName);
    MORVA_GETTER(ObtainableThingsKind);
    MORVA_PROPERTY(Rarity);
    MORVA_PROPERTY(ResourceId);
    MORVA_PROPERTY(Size);
    MORVA_METHOD(CreateFromReceivedContent);
}

}  // namespace Vantor::Model
