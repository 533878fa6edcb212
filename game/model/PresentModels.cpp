/*
 * Works out how a present is shown: its content type text decides which master table applies, and
 * the row found there gives the rarity and the resource id. Rows are read one at a time on first
 * use, or for a whole list at once through LoadMasters, which is best called before the getters
 * run over a long list. Both ways share the masterRead_ flag, and setting the content type or id
 * clears it so that the next getter reads again. Received contents of a bulk receive are read
 * separately, with a name table of their own.
 */
#include "game/model/PresentModels.h"

#include <string>
#include <string_view>
#include <unordered_map>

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

// Built on first use and then held by the static root. A name's position is its value: "character"
// is 0, "coin" 1, "common_gold" 2, "friend_point" 3, "item" 4 and "ap" 5, so a name inserted in
// the middle renumbers those after it.
ReceiveItemModel::NameTable* PresentContentNames() {
    if (s_presentContentNames.Get() == nullptr) {
        auto* table = managed::New<ReceiveItemModel::NameTable>();
        int32_t value = 0;
        for (const char* name : {"character", "coin", "common_gold", "friend_point", "item", "ap"})
            table->Add(System::String::New(name), value++);
        // Stored only once it is full, so a failure while filling leaves the root empty and the
        // next call starts over.
        s_presentContentNames = table;
    }
    return s_presentContentNames.Get();
}

// The type is exactly the (ASCII) name; compared in place, as a list asks it of every present.
bool TypeIs(System::String* type, const char* name) {
    if (type == nullptr) return false;
    const std::u16string_view text = type->View();
    size_t i = 0;
    for (; name[i] != '\0'; ++i) {
        // The length test must come before the index: with the text "co" and the name "coin" it
        // stops at i = 2 without reading past the end.
        if (i >= text.size() || text[i] != char16_t(static_cast<unsigned char>(name[i]))) return false;
    }
    // Rejects a text that merely begins with the name: "coins" against "coin" leaves i at 4 with a
    // size of 5.
    return i == text.size();
}

}  // namespace

// Starts with an empty dictionary, so the parameters are not null unless a caller sets them so.
Present::Present() : descriptionParams_(managed::New<Params>()) {}

// Item is the default, not a tested name: a null or unknown type is looked up as an item too. A
// new currency must be added to the list here, or its content id is searched among the items.
Present::MasterKind Present::KindOfMaster() const {
    if (TypeIs(contentType_, "character")) return MasterKind::Character;
    for (const char* currency : {"coin", "common_gold", "friend_point", "ap"}) {
        if (TypeIs(contentType_, currency)) return MasterKind::None;
    }
    return MasterKind::Item;
}

void Present::ReadMasterRow() const {
    if (masterRead_) return;
    // Both rows are cleared first, because the type may have changed since the last read: a
    // present turned from character to item must not keep its old character row.
    masterCharacter_ = nullptr;
    masterItem_ = nullptr;
    switch (KindOfMaster()) {
        case MasterKind::Character:
            masterCharacter_ = MCharacter::LoadFromPK(contentId_);
            break;
        case MasterKind::Item:
            masterItem_ = MItem::LoadFromPK(contentId_);
            break;
        case MasterKind::None:
            break;
    }
    // Set last, so a load that throws is tried again on the next call, while a row that was simply
    // not found stays null and is not queried again.
    masterRead_ = true;
}

// Either getter fills both fields, so on an item present this one reads the item row and returns
// null.
MCharacter* Present::get_MasterCharacter() const {
    ReadMasterRow();
    return masterCharacter_;
}

MItem* Present::get_MasterItem() const {
    ReadMasterRow();
    return masterItem_;
}

// Works in three passes: collect the ids by kind, hand the loaded rows to their presents, then
// mark the currencies, which need no row. Null entries and presents already read are skipped
// throughout, so calling it again on the same list runs no further query.
void Present::LoadMasters(System::Collections::Generic::List<Present*>* presents) {
    if (presents == nullptr) return;
    using IdList = System::Collections::Generic::List<int32_t>;
    auto* characterIds = managed::New<IdList>();
    auto* itemIds = managed::New<IdList>();
    for (Present* present : *presents) {
        if (present == nullptr || present->masterRead_) continue;
        const MasterKind kind = present->KindOfMaster();
        // Ids are added once per present, so two presents of the same character put the id in the
        // list twice.
        if (kind == MasterKind::Character) characterIds->Add(present->contentId_);
        if (kind == MasterKind::Item) itemIds->Add(present->contentId_);
    }
    // Each kind's rows go to their presents by an index of their positions, so the list holds them until then.
    const auto give = [presents](MasterKind kind, auto* rows, auto setRow) {
        // Maps a row id to its position in the loaded list; emplace keeps the first position if an
        // id comes twice. Presents with equal ids then share one row object. When rows is null the
        // map stays empty and each waiting present of this kind gets null.
        std::unordered_map<int32_t, int32_t> positionOf;
        for (int32_t i = 0; rows != nullptr && i < rows->Count(); ++i)
            positionOf.emplace(rows->get_Item(i)->get_Id(), i);
        for (Present* present : *presents) {
            // The kind is checked again because ids are unique only within a kind: character 7 and
            // item 7 may stand in the same list and must not receive each other's row.
            if (present == nullptr || present->masterRead_ || present->KindOfMaster() != kind) continue;
            const auto found = positionOf.find(present->contentId_);
            setRow(present, found != positionOf.end() ? rows->get_Item(found->second) : nullptr);
            // Marked even when no row was found, so the getters do not repeat the query for a
            // missing id; get_ResourceId then throws for that present.
            present->masterRead_ = true;
        }
    };
    // Skips the query when no present of this kind is waiting for its row.
    if (characterIds->Count() > 0) {
        give(MasterKind::Character, MCharacter::LoadByIds(characterIds), [](Present* present, MCharacter* row) {
            present->masterCharacter_ = row;
            present->masterItem_ = nullptr;
        });
    }
    if (itemIds->Count() > 0) {
        give(MasterKind::Item, MItem::LoadUncachedByIds(itemIds), [](Present* present, MItem* row) {
            present->masterCharacter_ = nullptr;
            present->masterItem_ = row;
        });
    }
    // What is left are the currencies. Their fields are cleared as well, since a present whose
    // type was changed may still hold a row from before.
    for (Present* present : *presents) {
        if (present == nullptr || present->masterRead_ || present->KindOfMaster() != MasterKind::None) continue;
        present->masterCharacter_ = nullptr;
        present->masterItem_ = nullptr;
        present->masterRead_ = true;
    }
}

System::String* Present::get_BackgroundSpriteName() const {
    if (TypeIs(contentType_, "character")) {
        // The rarity picks the frame: 4 gives "ch_frame_bg4". A character without its master row
        // has rarity 0 and gets "ch_frame_bg0", so this getter does not throw where get_ResourceId
        // would.
        return System::String::New("ch_frame_bg" + std::to_string(get_Rarity()));
    }
    if (TypeIs(contentType_, "coin")) return MORVA_LITERAL("bg_coin");
    if (TypeIs(contentType_, "common_gold")) return MORVA_LITERAL("bg_gold");
    // Also the background for "friend_point", "ap" and unknown types.
    return MORVA_LITERAL("bg_item");
}

ObtainableThingsKind Present::get_ObtainableThingsKind() const {
    // Two kinds are enough here, so currencies count as items too.
    return TypeIs(contentType_, "character") ? ObtainableThingsKind::Character : ObtainableThingsKind::Item;
}

int32_t Present::get_Rarity() const {
    // Tested before the row is asked for, so the rarity of an item or currency costs no master
    // read.
    if (!TypeIs(contentType_, "character")) return 0;
    MCharacter* row = get_MasterCharacter();
    return row != nullptr ? row->get_Rarity() : 0;
}

// Currencies are answered before the item lookup because they have no master row and would
// otherwise end in the exception below.
System::String* Present::get_ResourceId() const {
    if (TypeIs(contentType_, "character")) {
        MCharacter* row = get_MasterCharacter();
        if (row == nullptr) {
            managed::ThrowNew<System::Collections::Generic::KeyNotFoundException>("no m_character row for id %d",
                                                                                  contentId_);
        }
        return row->get_Resource2DId();
    }
    // A present's coin icon follows its amount; a received coin always shows the default one.
    if (TypeIs(contentType_, "coin")) return Common::ItemImage::GetCoinResource2DId(amount_);
    if (TypeIs(contentType_, "common_gold")) return Common::ItemImage::GetCommonGoldResource2DId();
    if (TypeIs(contentType_, "friend_point")) return Common::ItemImage::GetFriendPointResource2DId();
    if (TypeIs(contentType_, "ap")) return Common::ItemImage::GetApResource2DId();
    // Reached by "item" and by null or unknown types as well, which throw here if their content id
    // matches no item row.
    MItem* item = get_MasterItem();
    if (item == nullptr)
        managed::ThrowNew<System::Collections::Generic::KeyNotFoundException>("no m_item row for id %d", contentId_);
    return item->get_Resource2DId();
}

ReceiveItemModel* PresentReceiveBulkResponse::CreateFromJson(Common::Api::JsonReader* reader) {
    // The parsing is left to ReceiveItemModel; this call supplies the key of the amount and the
    // names a present may use.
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
    // These four are bound as getters only, since they are worked out from the type, content id
    // and amount and have nothing of their own to set.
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
