/*
 * Turns JSON into item stacks and the item-box answer, and position text into points. A stack is
 * created blank and then filled by BaseSetFromJson, so an existing object can be refilled in the
 * same way. The master row is not part of the JSON: ItemModel looks it up by item id when first
 * asked and keeps it. The bindings at the end register the members by name with the managed layer.
 */
#include "game/model/ItemModel.h"

#include "game/api/JsonReader.h"
#include "game/masterdata/records/MItem.h"
#include "game/model/Point.h"
#include "game/model/SoulPieceModels.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberParse.h"
#include "platform/managed/corlib/StringOps.h"

namespace Vantor::Model {

// Copies the three stored values and nothing else. ItemModel's copying constructor, and through it
// Clone, relies on this, so a value added to the base has to be copied here too. The source is
// read at once and must not be null.
BaseItemModel::BaseItemModel(BaseItemModel* source)
    : playerId_(source->playerId_), mItemId_(source->mItemId_), amount_(source->amount_) {}

BaseItemModel* BaseItemModel::CreateFromJson(Common::Api::JsonReader* reader) {
    auto* item = managed::New<BaseItemModel>();
    item->BaseSetFromJson(reader);
    return item;
}

void BaseItemModel::BaseSetFromJson(Common::Api::JsonReader* reader) {
    mItemId_ = reader->GetInt(MORVA_LITERAL("m_item_id"), 0);
    playerId_ = reader->GetInt(MORVA_LITERAL("player_id"), 0);
    amount_ = reader->GetInt(MORVA_LITERAL("amount"), 0);
}

Orvels::MItem* ItemModel::get_Master() {
    // The item id is read only while no row is held, so it has to be set before the first call.
    if (master_ == nullptr) master_ = Orvels::MItem::LoadFromPK(get_MItemId());
    return master_;
}

ItemModel* ItemModel::Clone() { return managed::New<ItemModel>(this); }

ItemModel* ItemModel::CreateFromJson(Common::Api::JsonReader*) { return nullptr; }

ItemListResponse* ItemListResponse::CreateFromJson(Common::Api::JsonReader* reader) {
    auto* response = managed::New<ItemListResponse>();
    response->characters_ = ReadCharacters(reader, "characters");
    auto* pieces = reader->GetJsonReaderList(MORVA_LITERAL("soulpieces"));
    // The number of pieces is passed as the list's capacity, so the adds below need no regrowth.
    response->soulpieces_ = managed::New<SoulPieceList>(pieces->Count());
    for (int32_t i = 0; i < pieces->Count(); ++i)
        response->soulpieces_->Add(SoulPieceItem::CreateFromJson((*pieces)[i]));
    return response;
}

Point Point::FromString(System::String* point) {
    if (point == nullptr)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    // The parts are x, z and an optional angle: "3&5&90" gives x 3, z 5, angle 90, and "3&5" gives
    // angle 0.
    auto* parts = managed::StringOps::Split(point, u"&");
    // Checked before any part is read. A text without a separator, such as "7", splits into one
    // part and raises here.
    if (parts->Length() < 2)
        managed::ThrowNew<System::IndexOutOfRangeException>("Index was outside the bounds of the array.");
    const int32_t x = managed::corlib::ParseInt32((*parts)[0]->View());
    const int32_t z = managed::corlib::ParseInt32((*parts)[1]->View());
    // Exactly three parts supply an angle; with any other count it is 0.
    const int32_t angle = parts->Length() == 3 ? managed::corlib::ParseInt32((*parts)[2]->View()) : 0;
    return Point(x, z, angle);
}

MORVA_BIND(BaseItemModel) {
    MORVA_PROPERTY(PlayerId);
    MORVA_PROPERTY(MItemId);
    MORVA_PROPERTY(Amount);
    MORVA_METHOD(CreateFromJson).Params("reader");
    MORVA_METHOD(BaseSetFromJson).Params("reader");
}

MORVA_BIND(ItemModel) {
    MORVA_GETTER(Master);
    MORVA_METHOD(Clone);
    MORVA_METHOD(CreateFromJson).Params("reader");
}

MORVA_BIND(ItemListResponse) {
    MORVA_GETTER(Characters);
    MORVA_GETTER(Soulpieces);
    MORVA_METHOD(CreateFromJson).Params("reader");
}

MORVA_BIND(Point) {
    MORVA_FIELD(X);
    MORVA_FIELD(Z);
    MORVA_FIELD(AngleY);
    MORVA_GETTER(Position);
    MORVA_METHOD(FromString).Params("point");
}

}  // namespace Vantor::Model

// Bound outside the namespace block because the class itself is declared in the global namespace.
MORVA_BIND(BattleItemModel) {
    MORVA_PROPERTY(Id);
    MORVA_PROPERTY(Type);
    MORVA_PROPERTY(Name);
    MORVA_PROPERTY(Ranking);
    MORVA_PROPERTY(TicketNum);
    MORVA_PROPERTY(MaxTicketNum);
    MORVA_PROPERTY(ImageUrl);
}
