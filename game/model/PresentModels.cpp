#include "game/model/PresentModels.h"

#include <string>

#include "game/api/JsonReader.h"
#include "game/common/ObjectImages.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MItem.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/RewardContent.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"

namespace Vantor::Model {
namespace {
using Orvels::MCharacter;
using Orvels::MItem;

// The received-content names a present can carry; "bp" never comes as a present.
managed::StaticRoot<ReceiveItemModel::NameTable> s_presentContentNames{managed::StaticImage::Game};

ReceiveItemModel::NameTable* PresentContentNames() {
    if (s_presentContentNames.Get() == nullptr) {
        auto* table = managed::New<ReceiveItemModel::NameTable>();
        int32_t value = 0;
        for (const char* name : {"character", "coin", "common_gold", "friend_point", "item", "ap"})
            table->Add(System::String::New(name), value++);
        s_presentContentNames = table;
    }
    return s_presentContentNames.Get();
}

bool TypeIs(System::String* type, const char* name) { return type != nullptr && managed::ToUTF8(type) == name; }

MCharacter* PresentCharacter(int32_t id) {
    MCharacter* row = MCharacter::LoadFromPK(id);
    if (row == nullptr) {
        managed::ThrowNew<System::Collections::Generic::KeyNotFoundException>("no m_character row for id %d", id);
    }
    return row;
}

}  // namespace

Present::Present() : descriptionParams_(managed::New<Params>()) {}

System::String* Present::get_BackgroundSpriteName() const {
    if (TypeIs(contentType_, "character")) {
        return System::String::New("ch_frame_bg" + std::to_string(get_Rarity()));
    }
    if (TypeIs(contentType_, "coin")) return MORVA_LITERAL("bg_coin");
    if (TypeIs(contentType_, "common_gold")) return MORVA_LITERAL("bg_gold");
    return MORVA_LITERAL("bg_item");
}

ObtainableThingsKind Present::get_ObtainableThingsKind() const {
    return TypeIs(contentType_, "character") ? ObtainableThingsKind::Character : ObtainableThingsKind::Item;
}

int32_t Present::get_Rarity() const {
    if (!TypeIs(contentType_, "character")) return 0;
    MCharacter* row = MCharacter::LoadFromPK(contentId_);
    return row != nullptr ? row->get_Rarity() : 0;
}

System::String* Present::get_ResourceId() const {
    if (TypeIs(contentType_, "character")) return PresentCharacter(contentId_)->get_Resource2DId();
    // A present's coin icon follows its amount; a received coin always shows the default one.
    if (TypeIs(contentType_, "coin")) return Common::ItemImage::GetCoinResource2DId(amount_);
    if (TypeIs(contentType_, "common_gold")) return Common::ItemImage::GetCommonGoldResource2DId();
    if (TypeIs(contentType_, "friend_point")) return Common::ItemImage::GetFriendPointResource2DId();
    if (TypeIs(contentType_, "ap")) return Common::ItemImage::GetApResource2DId();
    MItem* item = MItem::LoadFromPK(contentId_);
    if (item == nullptr)
        managed::ThrowNew<System::Collections::Generic::KeyNotFoundException>("no m_item row for id %d", contentId_);
    return item->get_Resource2DId();
}

ReceiveItemModel* PresentReceiveBulkResponse::CreateFromJson(Common::Api::JsonReader* reader) {
    return ReceiveItemModel::CreateFromReceivedContent(reader, MORVA_LITERAL("amount"), PresentContentNames(), true);
}

MORVA_BIND(Present) {
    b.Interface<IObtainableThings>();
    MORVA_PROPERTY(Id);
    MORVA_PROPERTY(PlayerId);
    MORVA_PROPERTY(Description);
    MORVA_PROPERTY(DescriptionParams);
    MORVA_PROPERTY(ContentType);
    MORVA_PROPERTY(ContentId);
    MORVA_PROPERTY(Amount);
    MORVA_PROPERTY(Created);
    MORVA_PROPERTY(Expiration);
    MORVA_GETTER(BackgroundSpriteName);
    MORVA_GETTER(ObtainableThingsKind);
    MORVA_GETTER(Rarity);
    MORVA_GETTER(ResourceId);
    MORVA_PROPERTY(Size);
}

MORVA_BIND(PresentGetListResponse) { MORVA_PROPERTY(PresentDict); }

MORVA_BIND(PresentReceiveBulkResponse) {
    MORVA_FIELD(ReceivedIds);
    MORVA_FIELD(Player);
    MORVA_PROPERTY(Characters);
    MORVA_PROPERTY(Items);
    MORVA_PROPERTY(RecieveItems);
    MORVA_PROPERTY(IsOverflow);
    MORVA_METHOD(CreateFromJson).Params("reader");
}

MORVA_BIND(PresentReceiveResponse) {
    MORVA_FIELD(ReceivedId);
    MORVA_FIELD(Player);
    MORVA_PROPERTY(Characters);
    MORVA_PROPERTY(Items);
}

}  // namespace Vantor::Model
