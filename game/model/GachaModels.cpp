/*
 * Reads a gacha draw's answer into models and carries the result into the shared user.
 * CreateFromJson builds the record, then Apply adds the drawn characters to the box, replaces the
 * player and the items, and last hands the activity entry to the chat. AddToBox is the first of
 * these steps and can also run alone. GachaDrawInfo stands apart from this path and copies its
 * values out of one master row.
 */
#include "game/model/GachaModels.h"

#include "game/api/JsonReader.h"
#include "game/common/I18n.h"
#include "game/common/User.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/menus/chat/ChatController.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/RequiredJson.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace Vantor::Model {

GachaPlayResponse* GachaPlayResponse::CreateFromJson(Common::Api::JsonReader* json) {
    auto* response = managed::New<GachaPlayResponse>();
    response->isNewIds_ = json->GetIntList(MORVA_LITERAL("new_content_ids"));
    auto* drawn = json->GetJsonReaderList(MORVA_LITERAL("characters"));
    response->characters_ = managed::New<CharacterList>(drawn->Count());
    response->contentIds_ = managed::New<IdList>(drawn->Count());
    for (int32_t i = 0; i < drawn->Count(); ++i) {
        // Both lists grow in step, so one index names the same draw in characters_ and
        // contentIds_. The i passed here counts within the draw; AddToBox sets the box index
        // later.
        CharacterModel* character = CharacterModel::CreateFromJson((*drawn)[i], 0, i);
        response->characters_->Add(character);
        response->contentIds_->Add(character->get_MCharacterId());
    }
    response->player_ = PlayerModel::CreateFromJson(RequiredJsonReader(json, "player"));
    auto* items = json->GetJsonReaderList(MORVA_LITERAL("items"));
    response->items_ = managed::New<ItemList>(items->Count());
    for (int32_t i = 0; i < items->Count(); ++i) response->items_->Add(BaseItemModel::CreateFromJson((*items)[i]));
    // An absent id becomes 0, the value for which Apply skips the chat.
    response->activityLogId_ = json->GetValue<int32_t>(MORVA_LITERAL("activity_log_id"), 0);
    return response;
}

void GachaPlayResponse::AddToBox() {
    CharacterList* box = Common::User::get_Characters();
    if (box == nullptr) {  // no box read yet: the drawn characters start it
        box = managed::New<CharacterList>();
        Common::User::set_Characters(box);
    }
    // Numbering starts at the current size: with 40 characters in the box, three drawn ones get
    // 40, 41 and 42. Each call appends again, so it belongs once to an answer.
    int32_t index = box->Count();
    for (int32_t i = 0; characters_ != nullptr && i < characters_->Count(); ++i) {
        CharacterModel* character = (*characters_)[i];
        character->set_CharacterIndex(index++);
        box->Add(character);
    }
}

// Characters are appended because the answer holds just the drawn ones, while the items are
// replaced because the answer carries the list as a whole.
void GachaPlayResponse::Apply() {
    AddToBox();
    Common::User::UpdatePlayer(player_);
    Common::User::set_Items(items_);
    // An id of 0 announces nothing, so the chat is not even looked up for it.
    if (activityLogId_ != 0) {
        // Without a chat instance the entry is not announced, and the rest of the draw stays
        // applied.
        if (Menus::Chat::ChatController* chat = Menus::Chat::ChatController::get_Instance())
            chat->SendActivity(activityLogId_);
    }
}

// productRow is read without a check, so it must not be null. GachaContentType keeps its default
// from the class.
void GachaDrawInfo::Ctor(int32_t gachaId, Orvels::MCharacter* productRow, bool isNew) {
    gachaId_ = gachaId;
    rarity_ = productRow->get_Rarity();
    contentId_ = productRow->get_Id();
    name_ = I18n::GetMessage(productRow->get_Name(), nullptr);
    maxHp_ = productRow->get_MaxHp();
    maxAtk_ = productRow->get_MaxAtk();
    maxDef_ = productRow->get_MaxDef();
    maxCrt_ = productRow->get_MaxCrt();
    maxSp_ = productRow->get_MaxSp();
    isNew_ = isNew;
}

MORVA_BIND(GachaPlayResponse) {
    MORVA_METHOD(CreateFromJson).Params("json");
    MORVA_METHOD(Apply);
    MORVA_PROPERTY(Characters);
    MORVA_PROPERTY(ContentIds);
    MORVA_PROPERTY(Player);
    MORVA_PROPERTY(ActivityLogId);
    MORVA_PROPERTY(Items);
    MORVA_PROPERTY(IsNewIds);
}

MORVA_BIND(GachaDrawInfo) {
    MORVA_CTOR().Params("gachaId, productRow, isNew");
    MORVA_FIELD(GachaContentType);
    MORVA_PROPERTY(GachaId);
    MORVA_PROPERTY(ContentId);
    MORVA_PROPERTY(Rarity);
    MORVA_PROPERTY(Name);
    MORVA_PROPERTY(MaxHp);
    MORVA_PROPERTY(MaxAtk);
    MORVA_PROPERTY(MaxDef);
    MORVA_PROPERTY(MaxCrt);
    MORVA_PROPERTY(MaxSp);
    MORVA_PROPERTY(IsNew);
    MORVA_PROPERTY(Description);
}

}  // namespace Vantor::Model
