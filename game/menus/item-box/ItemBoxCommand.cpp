/*
 * Holds the item box's data and its actions: it fills the view model's lists, keeps the selection,
 * sorts, prices and sells. The scene creates the view model, then the command, lets the view bind
 * to both, and only then loads, so the first edit of each list finds its handlers bound. Data
 * flows from the user's items and characters, through LoadItemBoxLists, into bindable lists that
 * the view draws from. Sales and storage extension answer by callback and then change the view
 * model or reload the lists. The sort condition is one static value shared by all commands and
 * backed by the player preferences.
 */
#include <limits>
#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "game/api/SampleApi.h"
#include "game/common/CommonPopup.h"
#include "game/common/Extend/CharacterListExtend.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SimpleRequest.h"
#include "game/common/SortConditions.h"
#include "game/common/User.h"
#include "game/masterdata/records/MCharacterLinkSlot.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/records/MItemSoulPieceCategory.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/menus/item-box/ItemBox.h"
#include "game/model/CharacterModel.h"
#include "game/model/CharactersExtensions.h"
#include "game/model/EconomyRecords.h"
#include "game/model/ItemModel.h"
#include "game/model/ShopModels.h"
#include "game/model/SoulPieceModels.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"

namespace Vantor::Menus::ItemBox {
namespace {
using Model::Orvels::MCharacterLinkSlot;
using Model::Orvels::MItem;
using Model::Orvels::MItemSoulPieceCategory;
using System::String;
using Vantor::Common::CommonPopup;
using Vantor::Common::PlayerPrefsManager;
using Vantor::Common::PopupButton;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::SortCharacterCondition;

// Null until the first get_SortCondition, which fills it from the preferences. Being static, it
// outlives a single command, so a screen opened later sorts the same way without reading them
// again.
managed::StaticRoot<SortCharacterCondition> s_sortCondition{managed::StaticImage::Game};

// The matching order of the types; the groups come out in kGroupOrder.
constexpr const char* kTypes[] = {"atk", "hp", "def", "crt", "sp", "exp"};
// Indexes into kTypes, so the groups come out as atk, hp, crt, def, sp, exp: the third place holds
// index 3, "crt", and the fourth holds index 2, "def".
constexpr int kGroupOrder[] = {0, 1, 3, 2, 4, 5};

// Reached from OnSold for characters and soul pieces alike, after the lists have been reloaded.
void OpenSoldPopup() {
    CommonPopup::get_Instance()->Open(
        Vantor::I18n::GetMessage("ui_common_sell_success_caption"), Vantor::I18n::GetMessage("ui_sell_end"),
        managed::New<PopupButton>(Vantor::I18n::GetMessage("ui_close"),
                                  managed::NewDelegate<System::Action>([] { CommonPopup::get_Instance()->Close(); }),
                                  Vantor::Common::ButtonSoundType::Default),
        false);
}
}  // namespace

// Every bindable exists from the start, because the view binds to them and the command edits them
// without a null check.
ItemBoxViewModel::ItemBoxViewModel()
    : ItemList(managed::New<Items>()),
      CharacterList(managed::New<Characters>()),
      SelectedCharacter(managed::New<Characters>()),
      ErrorString(managed::New<Pinwale::BindableObject<String*>>()),
      MaxCharacter(managed::New<Pinwale::BindableObject<int32_t>>()) {}

// Copies the link slot rows once, so that SlotQuantityOf can be asked for each character row
// without loading the records again.
ItemBoxCommand::ItemBoxCommand(ItemBoxViewModel* model, ItemBoxView* view)
    : logger(Pinwale::Logger::Get<ItemBoxCommand>()),
      viewModel(model),
      itemBoxView(view),
      characterLinkSlots(managed::New<LinkSlotList>()) {
    LinkSlotList* slots = characterLinkSlots.Get();
    managed::ForEach<MCharacterLinkSlot*>(MCharacterLinkSlot::LoadAll(static_cast<String*>(nullptr))->GetEnumerator(),
                                          [slots](MCharacterLinkSlot* row) {
                                              slots->Add(row);
                                              return true;
                                          });
}

// The first row of the rarity decides. Without one the answer is -1, which callers use as a loop
// bound, so no slot is drawn.
int32_t ItemBoxCommand::SlotQuantityOf(int32_t rarity) const {
    for (MCharacterLinkSlot* row : *characterLinkSlots) {
        if (row != nullptr && row->get_Rarity() == rarity) return row->get_SlotQuantity();
    }
    return -1;
}

// Rebuilds both lists from the user's local data, without a request. The callback runs before this
// method returns, once both lists have been edited, so it may rely on the new contents.
void ItemBoxCommand::LoadItemBoxLists(System::Action* callback) {
    auto* soulPieces = managed::New<managed::Dictionary<int32_t, MItem*>>();
    managed::ForEach<MItem*>(MItem::GetSoulPieceItemModels()->GetEnumerator(), [soulPieces](MItem* item) {
        // Keyed by item id, for the test below of whether an owned item is a soul piece at all; a
        // repeated id keeps the later record.
        if (item != nullptr) soulPieces->set_Item(item->get_Id(), item);
        return true;
    });
    auto* categories = managed::New<managed::Dictionary<int32_t, MItemSoulPieceCategory*>>();
    managed::ForEach<MItemSoulPieceCategory*>(
        MItemSoulPieceCategory::LoadAll(static_cast<String*>(nullptr))->GetEnumerator(),
        [categories](MItemSoulPieceCategory* row) {
            // Keyed by the item the category belongs to, not by the category's own id, so that an
            // owned item can look up its row directly.
            if (row != nullptr) categories->set_Item(row->get_MItemId(), row);
            return true;
        });
    auto* items = managed::New<System::Collections::Generic::List<Model::SoulPieceItem*>>();
    if (Vantor::Common::User::ItemList* owned = Vantor::Common::User::get_Items()) {
        for (Model::BaseItemModel* item : *owned) {
            // Owned items of other kinds are left out here; the soul pieces keep the order of the
            // user's list.
            if (item == nullptr || !soulPieces->ContainsKey(item->get_MItemId())) continue;
            MItemSoulPieceCategory* category = nullptr;
            // A soul piece without its category row is listed with the model's "0" type and size.
            if (categories->TryGetValue(item->get_MItemId(), &category))
                items->Add(managed::New<Model::SoulPieceItem>(item, category));
            else
                items->Add(managed::New<Model::SoulPieceItem>(item));
        }
    }
    // The lists are edited in place rather than replaced, because the view's handlers are bound to
    // these very objects.
    viewModel->ItemList->Edit(items);
    viewModel->CharacterList->Edit(SortCharacters());
    if (callback != nullptr) callback->Invoke();
}

// Sorts the category rows into six groups by type. A group without rows is still returned, empty,
// so the result has six entries in a fixed order and readers must allow for an empty one. Rows
// with a null or unknown type are dropped. A "crt" row matches at i = 3, goes into byType[3] and
// comes out in the third group.
CategoryGroups* ItemBoxCommand::FormatItemsList() {
    CategoryList* byType[6];
    for (auto& list : byType) list = managed::New<CategoryList>();
    managed::ForEach<MItemSoulPieceCategory*>(
        MItemSoulPieceCategory::LoadAll(static_cast<String*>(nullptr))->GetEnumerator(),
        [&byType](MItemSoulPieceCategory* row) {
            if (row == nullptr || row->get_Type() == nullptr) return true;
            const std::string type = row->get_Type()->ToUTF8();
            for (int i = 0; i < 6; ++i) {
                if (type == kTypes[i]) {
                    byType[i]->Add(row);
                    break;
                }
            }
            return true;
        });
    auto* groups = managed::New<CategoryGroups>();
    for (int index : kGroupOrder) groups->Add(byType[index]);
    return groups;
}

// Loads the stored condition on first use and hands out the same object afterwards. Type and order
// fall back to 1 and 2, and the attributes to the default JSON text.
SortCharacterCondition* ItemBoxCommand::get_SortCondition() {
    if (SortCharacterCondition* stored = s_sortCondition.Get()) return stored;
    auto* condition = managed::New<SortCharacterCondition>();
    condition->set_SortType(Vantor::Common::SortType(
        PlayerPrefsManager::GetInt(MORVA_LITERAL(PlayerPrefsManager::PrefsSortItemBoxCharacterType), 1)));
    condition->set_SortOrder(Vantor::Common::SortOrder(
        PlayerPrefsManager::GetInt(MORVA_LITERAL(PlayerPrefsManager::PrefsSortItemBoxCharacterOrder), 2)));
    condition->set_SortAttrs(SortCharacterCondition::ReadStoredAttributes(
        PlayerPrefsManager::GetString(MORVA_LITERAL(PlayerPrefsManager::PrefsSortItemBoxCharacterAttr),
                                      SortCharacterCondition::get_DefaultSortAttributesJson())));
    // Kept from here on, so a later change made directly in the preferences goes unseen until the
    // static is cleared or replaced.
    s_sortCondition = condition;
    return condition;
}

// Replaces only the value in memory. To save a condition and sort the shown list as well, use
// SortCharacters with the condition.
void ItemBoxCommand::set_SortCondition(SortCharacterCondition* condition) { s_sortCondition = condition; }

// With the static cleared, the next get_SortCondition reads the preferences afresh.
void ItemBoxCommand::ResetSortConditionForTests() { s_sortCondition = nullptr; }

// Sorts a copy, so the user's own list keeps its order. With no owned list the result is empty,
// not null.
CharacterList* ItemBoxCommand::SortCharacters() {
    auto* sorted = managed::New<CharacterList>();
    if (CharacterList* owned = Vantor::Common::User::get_Characters()) sorted->AddRange(owned);
    Model::Extensions::CharactersExtensions::Sort(sorted, get_SortCondition());
    return sorted;
}

// Applies a condition chosen in the sort panel: remembers it, writes its three parts to the
// preferences and edits the shown list. A null condition changes nothing.
void ItemBoxCommand::SortCharacters(SortCharacterCondition* condition) {
    if (condition == nullptr) return;
    // Must come before the call of SortCharacters() at the end, which takes its condition from
    // this static through get_SortCondition.
    s_sortCondition = condition;
    PlayerPrefsManager::SetInt(MORVA_LITERAL(PlayerPrefsManager::PrefsSortItemBoxCharacterType),
                               int32_t(condition->get_SortType()));
    PlayerPrefsManager::SetInt(MORVA_LITERAL(PlayerPrefsManager::PrefsSortItemBoxCharacterOrder),
                               int32_t(condition->get_SortOrder()));
    PlayerPrefsManager::SetString(MORVA_LITERAL(PlayerPrefsManager::PrefsSortItemBoxCharacterAttr),
                                  SortCharacterCondition::ConvertAttributesToJsonString(condition->get_SortAttrs()));
    viewModel->CharacterList->Edit(SortCharacters());
}

// A full selection ignores the call without a sign. A character already in the list is not looked
// for here; the row's OnClickSell asks IsSelectedCharacter first.
void ItemBoxCommand::AddSelectedCharacter(CharacterModel* character) {
    if (character == nullptr || viewModel->SelectedCharacter->get_Count() >= CharacterMax) return;
    viewModel->SelectedCharacter->Add(character);
}

void ItemBoxCommand::RemoveSelectedCharacter(CharacterModel* character) {
    viewModel->SelectedCharacter->Remove(character);
}

bool ItemBoxCommand::IsSelectedCharacter(CharacterModel* character) {
    return viewModel->SelectedCharacter->Contains(character);
}

// Returns the place the next chosen character would take, not the present count: with three chosen
// it gives 4. Callers therefore test for greater than CharacterMax, which holds once CharacterMax
// characters are chosen.
int32_t ItemBoxCommand::GetSelectedCharacterCount() { return viewModel->SelectedCharacter->get_Count() + 1; }

// Counts from zero; the row adds 1 for the number it shows.
int32_t ItemBoxCommand::GetSelectedCharacterIndex(CharacterModel* character) {
    return viewModel->SelectedCharacter->IndexOf(character);
}

// Stores a copy, so later changes of the selection do not reach the list kept for the return to
// this screen. The caller still has to store the parameter itself.
void ItemBoxCommand::SetSelectedCharacter(Model::SceneParameter* parameter) {
    if (parameter == nullptr) return;
    auto* copy = managed::New<CharacterList>();
    copy->AddRange(viewModel->SelectedCharacter->AsList());
    parameter->Set("selectedCharacters", copy);
}

// The unclamped sum, which the view adds to the player's coins when it checks the purse limit.
int64_t ItemBoxCommand::GetCharactersSellValue64() {
    int64_t sum = 0;
    for (CharacterModel* c : *viewModel->SelectedCharacter) {
        if (c != nullptr) sum += c->get_SellPrice();
    }
    return sum;
}

// Clamps the sum to 32 bits instead of letting it wrap: 3,000,000,000 comes back as 2,147,483,647.
int32_t ItemBoxCommand::GetCharactersSellValue() {
    const int64_t sum = GetCharactersSellValue64();
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(sum);
}

// Multiplies in 64 bits and returns plain digits without separators, because the soul-piece popup
// parses the text back into a number. A price of 50 and an amount of 3 give "150"; an unknown item
// gives "0".
String* ItemBoxCommand::GetPriceSum(int32_t itemId, int32_t amount) {
    MItem* item = MItem::LoadFromPK(itemId);
    const int64_t price = item != nullptr ? item->get_SellPrice() : 0;
    return String::New(std::to_string(price * int64_t(amount)));
}

// The common end of both kinds of sale: reload the lists, then play the sound and open the popup.
// The view may have gone while the request ran, so only the sound depends on it.
void ItemBoxCommand::OnSold() {
    ItemBoxCommand* self = this;
    LoadItemBoxLists(managed::NewDelegate<System::Action>([self] {
        if (self->itemBoxView && managed::IsAlive(self->itemBoxView.Get())) self->itemBoxView->CallPlaySellSE();
        OpenSoldPopup();
    }));
}

// Takes the ids out of the list before sending. The caller passes the view's own
// selectedCharacters, which is emptied and refilled whenever the selection changes, so the list
// must not be relied on when the answer comes.
void ItemBoxCommand::SellRequestCharacters(CharacterList* characters) {
    auto* ids = managed::New<Vantor::Common::Api::SellApi::IdList>();
    if (characters != nullptr) {
        for (CharacterModel* c : *characters) {
            if (c != nullptr) ids->Add(c->get_Id());
        }
    }
    ItemBoxCommand* self = this;
    managed::New<Vantor::Common::Api::SellApi>()->RequestExecute(
        Model::SellType::Characters, ids, 1,
        managed::NewDelegate<Pinwale::Action<Model::SellResponse*>>([self](Model::SellResponse*) {
            // The popup's parameter still refers to the models just sold; without this they would
            // stay reachable under that key.
            SceneManager::get_Instance()
                ->GetParameter(Scenes::CharactersSellConfirmPopup)
                ->Remove(MORVA_LITERAL("chara_models"));
            // Cleared before the reload, so the rows built by OnSold are not checked against a
            // selection of sold characters.
            self->viewModel->SelectedCharacter->Clear();
            self->OnSold();
        }),
        // The central error handling reports the failure; nothing here changes.
        managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [](Vantor::Common::HTTPResponseWrapper*) {}));
}

// Sends the master item id and an amount, where the character sale sends owned ids and 1. The
// character selection is left alone on success.
void ItemBoxCommand::SellRequestSoulPieces(int32_t itemId, int32_t amount) {
    auto* ids = managed::New<Vantor::Common::Api::SellApi::IdList>();
    ids->Add(itemId);
    ItemBoxCommand* self = this;
    managed::New<Vantor::Common::Api::SellApi>()->RequestExecute(
        Model::SellType::SoulPieces, ids, amount,
        managed::NewDelegate<Pinwale::Action<Model::SellResponse*>>([self](Model::SellResponse*) { self->OnSold(); }),
        managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [](Vantor::Common::HTTPResponseWrapper*) {}));
}

// Shows the extension dialog and passes its outcome on through the view model: a new size raises
// MaxCharacter, a failure raises ErrorString, and the view reacts to both.
void ItemBoxCommand::RequestExtendMaxCharacter() {
    using Extend = Vantor::Common::Extend::CharacterListExtend;
    ItemBoxCommand* self = this;
    Extend::ShowDialog(
        nullptr, managed::NewDelegate<Extend::SuccessCallback>([self](Model::PurchaseMaxCharacterResponse* r) {
            if (r == nullptr) return;
            // Serves the view as a signal: its handler redraws the count with the size read from
            // the user's player, not with this value.
            self->viewModel->MaxCharacter->set_Value(r->get_MaxCharacter());
            self->logger->Debug(
                String::New(">> success RequestExtendMaxCharacter : " + std::to_string(r->get_MaxCharacter())));
        }),
        managed::NewDelegate<Extend::ErrorCallback>([self](Vantor::Common::HTTPResponseWrapper* e) {
            // A failure without a response object is reported as code "0".
            const std::string code = e != nullptr ? std::to_string(e->get_ErrorCode()) : std::string("0");
            self->ForceUpdateErrorString(String::New(code));
            self->logger->Debug(String::New(">> error RequestExtendMaxCharacter : " + code));
        }));
}

// An equal text goes through ForceUpdate, so that the same error code twice in a row is announced
// twice and the player sees the second failure too.
void ItemBoxCommand::ForceUpdateErrorString(String* text) {
    if (String::Equals(viewModel->ErrorString->get_Value(), text))
        viewModel->ErrorString->ForceUpdate();
    else
        viewModel->ErrorString->set_Value(text);
}

// --- scene ---

void ItemBoxScene::RegisteringTaskPhase() {
    // The task registered here stays open until CompleteTask, which runs at the end of the load
    // started by Initialize.
    ItemBoxScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void ItemBoxScene::Initialize() {
    viewModel = managed::New<ItemBoxViewModel>();
    command = managed::New<ItemBoxCommand>(viewModel.Get(), view.Get());
    // Has to come before LoadItemBoxLists: the view makes its lists, groups and handlers here, and
    // the load's edits depend on them. Without a view the lists still load and the task still
    // ends.
    if (view) view->Initialize(command.Get(), viewModel.Get());
    ItemBoxScene* self = this;
    command->LoadItemBoxLists(managed::NewDelegate<System::Action>([self] {
        if (managed::IsAlive(self)) self->OnLoadItemBoxListsFinished();
    }));
}

void ItemBoxScene::OnLoadItemBoxListsFinished() { CompleteTask(); }

MORVA_BIND(ItemBoxViewModel) {
    MORVA_FIELD(ItemList);
    MORVA_FIELD(CharacterList);
    MORVA_FIELD(SelectedCharacter);
    MORVA_FIELD(ErrorString);
    MORVA_FIELD(MaxCharacter);
}

// GetCharactersSellValue64, SlotQuantityOf, OnSold and the sort methods are not listed, so the sum
// offered through this binding is the clamped one.
MORVA_BIND(ItemBoxCommand) {
    MORVA_FIELD(viewModel);
    MORVA_FIELD(itemBoxView);
    MORVA_FIELD(characterLinkSlots);
    MORVA_METHOD(LoadItemBoxLists).Params("callback");
    MORVA_METHOD(FormatItemsList);
    MORVA_METHOD(AddSelectedCharacter).Params("character");
    MORVA_METHOD(RemoveSelectedCharacter).Params("character");
    MORVA_METHOD(IsSelectedCharacter).Params("character");
    MORVA_METHOD(GetSelectedCharacterCount);
    MORVA_METHOD(GetSelectedCharacterIndex).Params("character");
    MORVA_METHOD(SetSelectedCharacter).Params("parameter");
    MORVA_METHOD(GetCharactersSellValue);
    // Several parameters are named in one string, separated by commas, in the order of the
    // declaration.
    MORVA_METHOD(GetPriceSum).Params("itemId, amount");
    MORVA_METHOD(SellRequestCharacters).Params("characters");
    MORVA_METHOD(SellRequestSoulPieces).Params("itemId, amount");
    MORVA_METHOD(RequestExtendMaxCharacter);
    MORVA_METHOD(ForceUpdateErrorString).Params("text");
}

MORVA_BIND(ItemBoxScene) {
    MORVA_FIELD(view);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnLoadItemBoxListsFinished);
}

}  // namespace Vantor::Menus::ItemBox
