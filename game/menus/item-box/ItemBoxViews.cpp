/*
 * Draws the item box: the screen itself, its character and soul-piece rows, and the two sell
 * confirmation popups. The view binds to the view model's lists and rebuilds its grids when they
 * change. Rows pass taps to the shared command, and the changed selection comes back through the
 * bindings to refresh all rows. In a clipped list a character row leaves its thumbnail and link
 * slots until it comes near the view. Scene parameters carry the choice into the popups, and keep
 * the tab and selection while the character detail is open. An accepted sale ends in a request
 * made by the command.
 */
#include <cmath>
#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "game/common/ButtonController.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/CommonPopup.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/GridChildren.h"
#include "game/common/I18n.h"
#include "game/common/ListReach.h"
#include "game/common/ObjectImages.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SeEvent.h"
#include "game/common/SortConditions.h"
#include "game/common/SortPanels.h"
#include "game/common/SoundManager.h"
#include "game/common/TransitionUtils.h"
#include "game/common/UI/TabController.h"
#include "game/common/UIParts.h"
#include "game/common/User.h"
#include "game/common/WidgetUtils.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/records/MCharacterLinkSlot.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/records/MItemSoulPieceCategory.h"
#include "game/masterdata/records/MRawImage.h"
#include "game/masterdata/store/MConstant.h"
#include "game/menus/item-box/ItemBox.h"
#include "game/model/CharacterLinkModel.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/SoulPieceModels.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIProgressBar.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Menus::ItemBox {
namespace {
using Model::Orvels::MItem;
using Model::Orvels::MItemSoulPieceCategory;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using System::String;
using Vantor::Common::CharacterThumbnailView;
using Vantor::Common::CommonPopup;
using Vantor::Common::PopupButton;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;

String* Localized(String* key) { return Vantor::I18n::GetMessage(key, nullptr); }
String* Localized(const char* key) { return Localized(String::New(key)); }
namespace Widgets = ::Vantor::Common::Widgets;

// An unassigned reference is skipped, so a prefab may lack any of the parts switched through here.
void SetActive(const managed::Ref<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

void DestroyChildren(UIGrid* grid) { Vantor::Common::DestroyChildren(grid); }

// Makes an active copy of a prefab at scale 1, or returns null when the prefab is gone or the copy
// is no game object. A null parent leaves the placing to the caller, as the link slots do.
GameObject* Spawn(GameObject* prefab, UIGrid* parent) {
    if (!managed::IsAlive(prefab)) return nullptr;
    auto* go = managed::As<GameObject*>(MorvaEngine::Object::Instantiate(prefab));
    if (go == nullptr) return nullptr;
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    go->get_transform()->set_localScale(Vector3{1, 1, 1});
    // The copy of an inactive prefab would be inactive too.
    go->SetActive(true);
    return go;
}

// A missing row and a text that is no number both give 0. Used as the coin limit, 0 refuses any
// sale that would leave the player with coins.
int32_t ConstantInt(const char* id) {
    int32_t value = 0;
    Model::Orvels::MConstant* row = Model::Orvels::MConstant::LoadById(id);
    if (row == nullptr || !managed::corlib::TryParseInt32(row->get_Value(), value)) return 0;
    return value;
}

int64_t PlayerCoin() {
    Model::PlayerModel* player = Vantor::Common::User::get_Player();
    return player != nullptr ? player->get_Coin() : 0;
}

void OpenOneButtonPopup(String* title, String* message) {
    CommonPopup::get_Instance()->Open(
        title, message,
        managed::New<PopupButton>(Localized("ui_close"),
                                  managed::NewDelegate<System::Action>([] { CommonPopup::get_Instance()->Close(); }),
                                  Vantor::Common::ButtonSoundType::Default),
        false);
}

// The character must not be null; a null list of team ids counts as no link.
bool LinkedToTeam(CharacterModel* c) {
    return c->get_LinkedTeamIds() != nullptr && c->get_LinkedTeamIds()->Count() > 0;
}

// The owned amount of the item: the last owned entry of the id; -1 when none is owned.
int32_t OwnedAmount(int32_t itemId) {
    int32_t amount = -1;
    if (Vantor::Common::User::ItemList* owned = Vantor::Common::User::get_Items()) {
        for (Model::BaseItemModel* item : *owned) {
            if (item != nullptr && item->get_MItemId() == itemId) amount = item->get_Amount();
        }
    }
    return amount;
}
}  // namespace

// --- character row ---

bool CharacterListItemView::Fixed() const {
    // A fixed character cannot be chosen for sale: it is in a team or linked to one. A row without
    // a character is not fixed, so callers test for the character separately.
    return characterModel && (characterModel->get_IsInTeam() || LinkedToTeam(characterModel.Get()));
}

// Remembers the state as well as applying it, because the thumbnail may not be made yet;
// DressThumbnail applies the remembered value later.
void CharacterListItemView::SetLoupe(bool visible) {
    loupeShown = visible;
    if (CharacterThumbnailView* thumb = ShownThumbnail()) thumb->VisibleLoupe(visible);
}

// Fills the row for one character. With whenShown the thumbnail and link slots are left for
// ShowWaitingParts; texts, marks and button states are set at once. A null character ends the call
// after the three fields are stored.
void CharacterListItemView::Initialize(ItemBoxCommand* itemBoxCommand, CharacterModel* character, bool whenShown) {
    command = itemBoxCommand;
    characterModel = character;
    partsWhenShown = whenShown;
    if (character == nullptr) return;
    // DressThumbnail reads these three flags, possibly much later, so they are reset before
    // anything can dress the thumbnail.
    loupeShown = true;
    inCurrentTeam = false;
    linkMarkShown = false;
    // Being in some team and being in the current team are told apart: the first blocks the sale,
    // the second also shows the team icon. Members are compared by id, not by object, and the
    // result must be ready before DressThumbnail below.
    if (character->get_IsInTeam()) {
        if (Model::TeamModel* team = Vantor::Common::User::get_CurrentTeam()) {
            if (auto* members = team->get_Characters()) {
                for (CharacterModel* m : *members) {
                    if (m != nullptr && m->get_Id() == character->get_Id()) inCurrentTeam = true;
                }
            }
        }
    }
    if (thumbnail) {
        if (whenShown) {
            // Kept inactive until shown, so that the holder does not make its view at its start.
            thumbnailPending = true;
            thumbnail->get_gameObject()->SetActive(false);
        } else {
            DressThumbnail();
        }
    }
    SetActive(checkedButtonSprite, true);
    if (characterName) characterName->set_text(Localized(character->get_Name()));
    if (characterLevel)
        characterLevel->set_text(String::New("Lv." + std::to_string(character->get_Level()) + "/" +
                                             std::to_string(character->get_MaxLevel())));
    SetActive(levelMax, character->get_IsLevelMaxInSpec());
    if (limitBreakObj) {
        // Marks count from zero, so a limit break level of 3 lights Mark_0, Mark_1 and Mark_2. A
        // prefab with fewer marks ends the loop at the first one missing.
        for (int32_t i = 0; i < character->get_LimitBreakLevel(); ++i) {
            MorvaEngine::Transform* mark =
                limitBreakObj->get_transform()->Find(String::New("Mark_" + std::to_string(i)));
            if (mark == nullptr) break;
            if (auto* sprite = mark->GetComponent<UISprite>()) sprite->set_spriteName(MORVA_LITERAL("limitbreak_on"));
        }
    }
    // Locks the sell button of a team member. The state lasts because UpdateCheckedNum and
    // OnClickSell leave fixed rows alone.
    if (character->get_IsInTeam()) {
        if (checkedNum) checkedNum->get_gameObject()->SetActive(false);
        SetActive(checkedButtonSprite, false);
        if (sellButton) sellButton->set_Enable(false);
        SetActive(sellbuttonMask, true);
        if (selectButtonLabel) selectButtonLabel->get_gameObject()->SetActive(false);
        if (selectButtonSprite) selectButtonSprite->set_spriteName(MORVA_LITERAL(baseButtonSpriteName));
    }
    // Runs after the flags were reset, since it may set linkMarkShown, and after partsWhenShown
    // was stored, since that decides whether the slots are made now.
    UpdateLinksGrid();
    ViewReInitializeCheck();
    notSell = false;
}

// Null while the thumbnail is still waiting, even though its holder exists. Callers then rely on
// the stored flags.
CharacterThumbnailView* CharacterListItemView::ShownThumbnail() const {
    return thumbnail && !thumbnailPending ? thumbnail->get_Thumbnail() : nullptr;
}

// Makes the thumbnail and applies what was remembered while it waited: loupe, team icon and link
// mark. Called at once by Initialize, or later by ShowWaitingParts.
void CharacterListItemView::DressThumbnail() {
    CharacterModel* character = characterModel.Get();
    if (!thumbnail || character == nullptr) return;
    // Cleared before the holder is set up, so from here on ShownThumbnail returns the real
    // thumbnail.
    thumbnailPending = false;
    CharacterListItemView* self = this;
    thumbnail->Initialize(character, managed::NewDelegate<CharacterThumbnailView::ClickCallback>(
                                         [self](CharacterModel*) { self->OnClickCharacter(); }));
    CharacterThumbnailView* thumb = thumbnail->get_Thumbnail();
    if (thumb == nullptr) return;
    thumb->VisibleLoupe(loupeShown);
    thumb->CorrectDepth(10);
    if (character->get_IsInTeam()) {
        // A member of another team only has the icon hidden here; one of the current team has it
        // shown and set.
        thumb->VisibleInTeamIcon(inCurrentTeam);
        if (inCurrentTeam) thumb->SetInTeamIcon(true, true);
    }
    // Matters for a delayed thumbnail. When the row is made in one go, UpdateLinksGrid runs after
    // this and shows the mark itself.
    if (linkMarkShown) thumb->VisibleLink(true);
}

// Changes looks only; the selection itself lives in the command and is changed by OnClickSell.
void CharacterListItemView::ShowSelected(bool selected) {
    if (selectButtonSprite)
        selectButtonSprite->set_spriteName(String::New(selected ? selectedOnBtnSpriteName : selectedOffBtnSpriteName));
    if (selectButtonLabel) selectButtonLabel->set_text(Localized(selected ? "common_lift" : "common_select"));
    SetActive(checkedLabel, selected);
    SetActive(checkedButtonSprite, selected);
}

// Brings the row in line with the command's selection. It runs when the row is filled and again
// for every row when the selection changes.
void CharacterListItemView::ViewReInitializeCheck() {
    if (!characterModel || !command) return;
    // A character linked to a team cannot be chosen; its button still reads as the others' do.
    if (Fixed()) {
        if (selectButtonLabel) selectButtonLabel->set_text(Localized("common_select"));
        return;
    }
    ShowSelected(command->IsSelectedCharacter(characterModel.Get()));
    UpdateCheckedNum();
}

// Toggles the character in the selection. Add and Remove change the bindable list, and the view
// answers that by refreshing all rows, this one included.
void CharacterListItemView::OnClickSell() {
    if (!characterModel || Fixed() || !command) return;
    if (command->IsSelectedCharacter(characterModel.Get())) {
        Widgets::PlaySe(Vantor::Common::SeEvent::Unselect);
        ShowSelected(false);
        command->RemoveSelectedCharacter(characterModel.Get());
        return;
    }
    // The count already includes the character about to be added. With CharacterMax - 1 chosen it
    // equals CharacterMax and the choice goes through; with CharacterMax chosen it is one higher
    // and the tap does nothing.
    if (command->GetSelectedCharacterCount() > CharacterMax) return;
    Widgets::PlaySe(Vantor::Common::SeEvent::Select);
    ShowSelected(true);
    command->AddSelectedCharacter(characterModel.Get());
    // Has to follow AddSelectedCharacter, because the number shown is the character's place in the
    // selection.
    UpdateCheckedNum();
}

// Shows the place of a chosen character, or the state of one not chosen. Places move up when an
// earlier character is dropped: of three chosen, removing the first turns the third's index from 2
// to 1, so its number changes from 3 to 2.
void CharacterListItemView::UpdateCheckedNum() {
    if (!characterModel || Fixed() || !command) return;
    if (command->IsSelectedCharacter(characterModel.Get())) {
        checkedNumber = command->GetSelectedCharacterIndex(characterModel.Get()) + 1;
        if (checkedNum) {
            checkedNum->set_text(Widgets::Decimal(checkedNumber));
            checkedNum->get_gameObject()->SetActive(true);
        }
        SetActive(checkedButtonSprite, true);
        // A chosen row stays usable when the selection is full, as tapping it is the way to free a
        // place.
        SetActive(checkMaxMask, false);
        if (sellButton) sellButton->set_Enable(true);
        return;
    }
    if (checkedNum) checkedNum->get_gameObject()->SetActive(false);
    // With the selection full, each row not chosen is masked, its button disabled and its loupe
    // hidden; all three come back once a place is free.
    const bool full = command->GetSelectedCharacterCount() > CharacterMax;
    SetActive(checkMaxMask, full);
    if (sellButton) sellButton->set_Enable(!full);
    SetLoupe(!full);
}

// Opens the detail of the character. Tab and selection go into the item box's own parameter first,
// and OnChangeCharacters takes them out again when the list is next built.
void CharacterListItemView::OnClickCharacter() {
    if (!characterModel) return;
    SceneManager* manager = SceneManager::get_Instance();
    Model::SceneParameter* box = manager->GetParameter(Scenes::ItemBox);
    // Stored as int32_t because OnChangeCharacters reads it back as that type.
    box->Set("tabIndex", int32_t(1));
    if (command) command->SetSelectedCharacter(box);
    manager->StoreParameter(Scenes::ItemBox, box);
    Model::SceneParameter* detail = manager->GetParameter(Scenes::CharacterDetail);
    detail->Set(SelectChrModel, characterModel->get_Id());
    manager->NextScene(Scenes::CharacterDetail, detail, nullptr, true);
}

// Sets the link marks for three cases: no links, a base that others are linked to, and a character
// linked under a base. The slot pictures are made right after, or left pending when the row waits
// to be shown.
void CharacterListItemView::UpdateLinksGrid() {
    DestroyChildren(gridBgLink.Get());
    DestroyChildren(gridLink.Get());
    // Reset before the early returns, so a row without links never keeps slots pending from an
    // earlier filling.
    linksPending = false;
    CharacterModel* c = characterModel.Get();
    if (c == nullptr) return;
    Model::CharacterLinkModel* link = c->get_CharacterLink();
    auto* linkedCharacters = link != nullptr ? link->get_LinkedCharacters() : nullptr;
    // Counts the entries of the array, whether or not they hold a character; the loop below looks
    // for one with a real id.
    const int32_t linkedCount = linkedCharacters != nullptr ? linkedCharacters->Length() : 0;
    if (linkedCount == 0) {
        SetActive(linkAttention, true);
        SetActive(linked, false);
        SetActive(isLinkParent, false);
        return;
    }
    // A positive parent id means this character is itself linked under another; zero or less makes
    // it a base.
    if (c->get_LinkedParentCharacterId() <= 0) {
        // A base of links: the rarity's slots, the linked ones first.
        const int32_t quantity = command ? command->SlotQuantityOf(c->get_Rarity()) : -1;
        // The first real linked character is enough to set the marks, so the loop stops there. A
        // rarity without a slot row gives -1 and leaves the marks as they are.
        for (int32_t i = 0; i < quantity && i < linkedCount; ++i) {
            CharacterModel* shown = (*linkedCharacters)[i];
            if (shown == nullptr || shown->get_Id() <= 0) continue;
            SetActive(linkedArrow, true);
            SetActive(linkAttention, true);
            SetActive(isLinkParent, true);
            SetActive(linkEmpty, false);
            SetActive(linked, false);
            break;
        }
    } else {
        // Linked under another: the base it serves.
        SetActive(linkAttention, true);
        SetActive(linked, true);
        SetActive(linkEmpty, false);
        SetActive(isLinkParent, false);
        if (linkedArrow) {
            linkedArrow->SetActive(true);
            Vector3 scale = linkedArrow->get_transform()->get_localScale();
            // Mirrors the arrow. Taking the absolute value first keeps it mirrored on a second
            // call: 1 becomes -1 and -1 stays -1, where a plain negation would turn it back.
            scale.x = -std::fabs(scale.x);
            linkedArrow->get_transform()->set_localScale(scale);
        }
        // The flag serves a thumbnail made later, the call below one that already exists.
        linkMarkShown = true;
        if (CharacterThumbnailView* thumb = ShownThumbnail()) thumb->VisibleLink(true);
    }
    // Only a row with links gets here, so a row without them is left waiting for its thumbnail
    // alone.
    if (partsWhenShown) {
        linksPending = true;
        return;
    }
    MakeLinkSlots();
}

// Makes the parts Initialize put off. Each pending flag is cleared as its part is made, so further
// calls do nothing.
void CharacterListItemView::ShowWaitingParts() {
    if (thumbnailPending) {
        // Undoes the deactivation from Initialize before the holder is asked to make its
        // thumbnail.
        if (thumbnail) thumbnail->get_gameObject()->SetActive(true);
        DressThumbnail();
    }
    if (linksPending) {
        linksPending = false;
        MakeLinkSlots();
    }
}

// Fills the link grids, which UpdateLinksGrid has emptied before. The links are read again here,
// because this may run many frames later.
void CharacterListItemView::MakeLinkSlots() {
    CharacterModel* c = characterModel.Get();
    if (c == nullptr) return;
    Model::CharacterLinkModel* link = c->get_CharacterLink();
    auto* linkedCharacters = link != nullptr ? link->get_LinkedCharacters() : nullptr;
    const int32_t linkedCount = linkedCharacters != nullptr ? linkedCharacters->Length() : 0;
    if (linkedCount == 0) return;
    // Moves a finished slot into the link grid and sets its scale back to 1 under the new parent.
    // It accepts null, so the results of Spawn and slotOf can be passed straight in.
    auto place = [this](GameObject* go) {
        if (go == nullptr) return;
        if (gridLink) go->get_transform()->SetParent(gridLink->get_transform(), false);
        go->get_transform()->set_localScale(Vector3{1, 1, 1});
    };
    // A link slot shows whom it holds by the picture alone, as the other link slots do: shrunk into the slot's
    // cell, the thumbnail's level, limit break and loupe would be a few pixels high.
    auto slotOf = [this](CharacterModel* shown) -> GameObject* {
        GameObject* go = Spawn(charaLinkSlotPrefab.Get(), nullptr);
        if (go == nullptr) return nullptr;
        if (auto* holder = go->GetComponentInChildren<Vantor::Common::CharacterThumbnailHolder>()) {
            holder->Initialize(shown);
            if (Vantor::Common::CharacterThumbnailView* thumb = holder->get_Thumbnail()) {
                thumb->VisibleLoupe(false);
                thumb->VisibleLevel(false);
                thumb->VisibleLimitBreakLevel(false);
            }
        }
        return go;
    };
    if (c->get_LinkedParentCharacterId() <= 0) {
        const int32_t quantity = command ? command->SlotQuantityOf(c->get_Rarity()) : -1;
        // Each slot gets a background, and in front of it a character, an empty cell or a lock.
        // With a quantity of 4, a LinkSlotCount of 2 and one linked character, slot 0 shows the
        // character, slot 1 is empty, and slots 2 and 3 are locked.
        for (int32_t i = 0; i < quantity; ++i) {
            if (GameObject* bg = Spawn(emptyBgPrefab.Get(), gridBgLink.Get()))
                bg->set_name(String::New("charalinkBg_" + std::to_string(i)));
            // The rarity may allow more slots than the array has entries; those beyond its end
            // count as unfilled.
            CharacterModel* shown = i < linkedCount ? (*linkedCharacters)[i] : nullptr;
            if (shown != nullptr && shown->get_Id() > 0) {
                place(slotOf(shown));
            } else {
                place(Spawn(i < c->get_LinkSlotCount() ? emptyBgPrefab.Get() : lockPrefab.Get(), nullptr));
            }
        }
        // The grids are laid out once, after all slots are in them.
        if (gridLink) gridLink->Reposition();
        if (gridBgLink) gridBgLink->Reposition();
        return;
    }
    CharacterModel* parent = c->get_LinkedParentCharacter();
    // A linked character has a single slot showing its base. If the base cannot be had, the empty
    // character stands in, so the slot is still drawn.
    place(slotOf(parent != nullptr ? parent : CharacterModel::get_EmptyCharacter()));
    if (gridLink) gridLink->Reposition();
}

// --- soul-piece row ---

void SoulPieceListItemView::Initialize(ItemBoxCommand* itemBoxCommand, CategoryList* group) {
    // One row shows one type in three sizes. The group comes from FormatItemsList, may be empty,
    // and is kept for the sell popup.
    command = itemBoxCommand;
    soulPieceAllData = group;
    // All rows of a group share their type, so the first one speaks for the group; an empty group
    // leaves the type null and the name untouched.
    type = group != nullptr && group->Count() > 0 && (*group)[0] != nullptr ? (*group)[0]->get_Type() : nullptr;
    static constexpr std::pair<const char*, const char*> kNames[] = {
        {"atk", "item_name_soulpiece_red"},   {"hp", "item_name_soulpiece_green"},
        {"def", "item_name_soulpiece_blue"},  {"crt", "item_name_soulpiece_orange"},
        {"sp", "item_name_soulpiece_purple"}, {"exp", "item_name_soulpiece_gold"}};
    if (soulPieceName && type != nullptr) {
        const std::string t = type->ToUTF8();
        for (const auto& [name, key] : kNames) {
            if (t == name) soulPieceName->set_text(Localized(key));
        }
    }
    if (group == nullptr) return;
    // Each category row fills the column of its size. A size without a row keeps what the prefab
    // shows, and an unknown size is skipped.
    for (MItemSoulPieceCategory* row : *group) {
        if (row == nullptr || row->get_Size() == nullptr) continue;
        const std::string size = row->get_Size()->ToUTF8();
        const int index = size == "SMALL" ? 1 : size == "MIDDLE" ? 2 : size == "LARGE" ? 3 : 0;
        if (index == 0) continue;
        UILabel* amountLabel = (index == 1 ? rarity1Amount : index == 2 ? rarity2Amount : rarity3Amount).Get();
        GameObject* mask = (index == 1 ? rarity1Mask : index == 2 ? rarity2Mask : rarity3Mask).Get();
        Vantor::Common::CommonThumbnailHolder* icon = (index == 1   ? rarity1icon
                                                       : index == 2 ? rarity2icon
                                                                    : rarity3icon)
                                                          .Get();
        // Gives -1 when the user has no entry for the item. That and an entry of 0 look the same
        // here: "×0" with the mask on.
        const int32_t owned = OwnedAmount(row->get_MItemId());
        if (amountLabel != nullptr) amountLabel->set_text(String::New("×" + std::to_string(owned < 0 ? 0 : owned)));
        if (mask != nullptr) mask->SetActive(owned <= 0);
        if (icon != nullptr) {
            icon->Initialize();
            if (auto* thumb = icon->get_Thumbnail()) {
                thumb->Initialize(row);
                // With its collider off, the thumbnail takes no touches of its own.
                if (auto* collider = thumb->get_Collider()) collider->set_enabled(false);
            }
        }
    }
}

// Hands type and size to the popup as text, and the popup finds the category row by that pair. The
// size must therefore be one of the words compared in Initialize.
void SoulPieceListItemView::OpenSellConfirm(const char* size) {
    SceneManager* manager = SceneManager::get_Instance();
    Model::SceneParameter* bag = manager->GetParameter(Scenes::SoulPieceSellConfirmPopup);
    bag->Set("soulpieceAll", soulPieceAllData.Get());
    bag->Set("item_box_command", command.Get());
    bag->Set("soul_type", type);
    bag->Set("soul_size", String::New(size));
    manager->StoreParameter(Scenes::SoulPieceSellConfirmPopup, bag);
    manager->NextScene(Scenes::SoulPieceSellConfirmPopup, bag, nullptr, true);
}

void SoulPieceListItemView::SetCurrentButtonSmall() { OpenSellConfirm("SMALL"); }
void SoulPieceListItemView::SetCurrentButtonMiddle() { OpenSellConfirm("MIDDLE"); }
void SoulPieceListItemView::SetCurrentButtonLarge() { OpenSellConfirm("LARGE"); }

// --- screen ---

void ItemBoxView::Initialize(ItemBoxCommand* itemBoxCommand, ItemBoxViewModel* model) {
    // Must run before the command loads the lists: it makes the view's own lists, binds the
    // handlers and prepares the soul-piece groups that those handlers use.
    command = itemBoxCommand;
    viewModel = model;
    logger = Pinwale::Logger::Get<ItemBoxView>();
    // The handlers clear and refill these three lists without a null check, so they exist before
    // the first Bind.
    characterList = managed::New<CharacterList>();
    itemList = managed::New<System::Collections::Generic::List<Model::SoulPieceItem*>>();
    selectedCharacters = managed::New<CharacterList>();
    ItemBoxView* self = this;
    // The handlers hold a plain pointer to the view, and the view model may outlive it; so each
    // one first checks that the view is alive.
    model->ItemList->Bind(
        managed::NewDelegate<ItemBoxViewModel::Items::Handler>([self](System::Object*, ItemBoxViewModel::Items::Args*) {
            if (managed::IsAlive(self)) self->OnChangeItems();
        }));
    model->MaxCharacter->Bind(managed::NewDelegate<Pinwale::BindableObject<int32_t>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<int32_t>*) {
            if (managed::IsAlive(self)) self->OnChangeMaxCharacter();
        }));
    model->CharacterList->Bind(managed::NewDelegate<ItemBoxViewModel::Characters::Handler>(
        [self](System::Object*, ItemBoxViewModel::Characters::Args* e) {
            if (managed::IsAlive(self)) self->OnChangeCharacters(e);
        }));
    model->SelectedCharacter->Bind(managed::NewDelegate<ItemBoxViewModel::Characters::Handler>(
        [self](System::Object*, ItemBoxViewModel::Characters::Args*) {
            if (managed::IsAlive(self)) self->OnchangeSelectedCharacters();
        }));
    model->ErrorString->Bind(managed::NewDelegate<Pinwale::BindableObject<String*>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<String*>* e) {
            if (managed::IsAlive(self)) self->OnError(e->get_NewValue());
        }));
    // Needed by WarmThumbnails on the next line and by OnChangeItems at the first load. The groups
    // come from master data and are not rebuilt after a sale.
    soulPieceList = command->FormatItemsList();
    WarmThumbnails();
    maxCharacterStorageSize = ConstantInt("player.max_characters");
    Model::SceneParameter* box = SceneManager::get_Instance()->GetParameter(Scenes::ItemBox);
    // When the box was opened with this flag, the header's back button leads to MyPage and the
    // character tab is shown at once.
    if (box->Get<bool>("isLimitedCharacters", false)) {
        if (auto* header = Menus::Common::MenuHeaderManager::GetController()) {
            header->ActionClickBack = managed::NewDelegate<System::Action>([] {
                SceneManager* manager = SceneManager::get_Instance();
                // Drops the flag along with the rest, so the next visit starts as an ordinary one.
                manager->GetParameter(Scenes::ItemBox)->RemoveAll();
                manager->NextScene(Scenes::MyPage, nullptr, nullptr, true);
            });
        }
        if (tab) tab->SwitchTab(1, false);
    }
}

void ItemBoxView::WarmThumbnails() {
    // One query for every thumbnail the screen can show, so the rows find their rows cached.
    auto* paths = managed::New<System::Collections::Generic::List<String*>>();
    auto* ids = managed::New<System::Collections::Generic::List<int32_t>>();
    for (CategoryList* group : *soulPieceList) {
        for (MItemSoulPieceCategory* row : *group) ids->Add(row->get_MItemId());
    }
    // Items and characters both add to one list of paths; a side that has nothing to show adds
    // none.
    if (ids->Count() > 0) {
        if (auto* items = MItem::LoadByIds(ids)) {
            for (MItem* item : *items) {
                if (item != nullptr && item->get_Resource2DId() != nullptr)
                    paths->Add(Vantor::Common::ItemImage::GetThumbnailPath(item->get_Resource2DId()));
            }
        }
    }
    if (CharacterList* owned = Vantor::Common::User::get_Characters()) {
        // Done for the whole list before the loop asks each character for its resource id.
        CharacterModel::LoadMasters(owned);
        for (CharacterModel* c : *owned) {
            if (c != nullptr && c->get_Resource2dId() != nullptr)
                paths->Add(Vantor::Common::CharacterImage::GetThumbnailPath(c->get_Resource2dId()));
        }
    }
    if (paths->Count() > 0) Model::Orvels::MRawImage::LoadByPaths(paths);
}

// Throws away all soul-piece rows and builds one for each group, empty groups included. The
// amounts shown are read from the user's items by each row, not from itemList, so the user's data
// must be up to date when this runs.
void ItemBoxView::OnChangeItems() {
    itemList->Clear();
    itemList->AddRange(viewModel->ItemList->AsList());
    DestroyChildren(gridSoul.Get());
    for (CategoryList* group : *soulPieceList) {
        auto* go = Vantor::I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(SoulPieceItemPrefabPath));
        if (go == nullptr) continue;
        if (gridSoul) go->get_transform()->SetParent(gridSoul->get_transform(), false);
        go->get_transform()->set_localScale(Vector3{1, 1, 1});
        if (auto* row = go->GetComponent<SoulPieceListItemView>()) row->Initialize(command.Get(), group);
    }
    if (gridSoul) gridSoul->Reposition();
    if (uiSoulScrollView) uiSoulScrollView->ResetPosition();
}

// Writes owned characters against the player's storage, such as "12/50", and colours the extend
// button. Both numbers come from the user's data at the time of the call.
void ItemBoxView::UpdateCount() {
    Model::PlayerModel* player = Vantor::Common::User::get_Player();
    const int32_t storage = player != nullptr ? player->get_MaxCharacter() : 0;
    CharacterList* owned = Vantor::Common::User::get_Characters();
    const int32_t count = owned != nullptr ? owned->Count() : 0;
    if (haveCharacter) haveCharacter->set_text(String::New(std::to_string(count) + "/" + std::to_string(storage)));
    if (extendCharacterButtonSprite) {
        // At or above the limit from the constants, the button takes the disabled colour. Only the
        // colour changes here; a tap still reaches the command.
        const MorvaEngine::Color32 c = storage < maxCharacterStorageSize ? Vantor::Common::UIParts::get_EnableColor()
                                                                         : Vantor::Common::UIParts::get_DisableColor();
        // Turns colour bytes from 0 to 255 into fractions from 0 to 1, so that 51 becomes 0.2.
        extendCharacterButtonSprite->set_color(
            MorvaEngine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f});
    }
}

// Any change refreshes the copy and the count, but only a whole edit rebuilds the rows. After that
// the state kept for the return is restored and the rows in view get their waiting parts.
void ItemBoxView::OnChangeCharacters(Pinwale::ListChangedEventArgs<CharacterModel*>* args) {
    characterList->Clear();
    characterList->AddRange(viewModel->CharacterList->AsList());
    UpdateCount();
    if (args == nullptr || args->get_Kind() != Pinwale::ListChangedEventKind::Edit) return;
    DestroyChildren(gridCharacter.Get());
    // Under a clipping view a row's thumbnail and link slots (a base's backgrounds and slots, a linked thumbnail
    // each) are made once the row comes within reach of the view: most of a long list is never scrolled to.
    const bool whenShown = Vantor::Common::ListClips(uiCharacterScrollView.Get());
    // Counts the rows with parts still to be made. It starts anew because the old rows have just
    // been destroyed.
    rowsWaiting = 0;
    for (CharacterModel* c : *characterList) {
        if (c == nullptr || !c->get_Visible()) continue;
        auto* go = Vantor::I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(CharacterListItemPrefabPath));
        if (go == nullptr) continue;
        if (gridCharacter) go->get_transform()->SetParent(gridCharacter->get_transform(), false);
        go->get_transform()->set_localScale(Vector3{1, 1, 1});
        if (auto* row = go->GetComponent<CharacterListItemView>()) {
            row->Initialize(command.Get(), c, whenShown);
            if (row->get_PartsPending()) ++rowsWaiting;
        }
    }
    // Must come before ShowRowsInView at the end, which judges each row by its position in the
    // grid.
    if (gridCharacter) gridCharacter->Reposition();
    if (uiCharacterScrollView) uiCharacterScrollView->ResetPosition();
    // The state kept when the detail or a confirmation opened, restored once.
    Model::SceneParameter* box = SceneManager::get_Instance()->GetParameter(Scenes::ItemBox);
    const int32_t tabIndex = box->Get<int32_t>("tabIndex", 0);
    if (auto* stored = box->Get<CharacterList*>("selectedCharacters", nullptr)) {
        if (executeSellCharacterBtn) executeSellCharacterBtn->set_Enable(true);
        auto* restored = managed::New<CharacterList>();
        restored->AddRange(stored);
        // Done after the rows exist, so that the change of selection finds them and marks the
        // chosen ones. The copy keeps the stored list apart from the bound one.
        viewModel->SelectedCharacter->Edit(restored);
    }
    // Taken out once used. Otherwise a later edit, such as a new sort or the reload after a sale,
    // would bring the old tab and selection back.
    box->Remove(MORVA_LITERAL("tabIndex"));
    box->Remove(MORVA_LITERAL("selectedCharacters"));
    if (tabIndex == 1 && tab) tab->SwitchTab(1, false);
    if (sortButton) sortButton->SetActive(tab && tab->GetCurrentTabIndex() == 1);
    // The rows are new, so whatever was noted about the former list is dropped before they are
    // looked at.
    reach.Forget();
    ShowRowsInView();
}

// Makes the waiting parts of the rows near the view and leaves the others for a later frame. It
// does nothing once no row waits, or while the grid is hidden.
void ItemBoxView::ShowRowsInView() {
    if (rowsWaiting <= 0 || !gridCharacter || !uiCharacterScrollView) return;
    UIPanel* view = Vantor::Common::ListPanel(uiCharacterScrollView.Get());
    // Begin stands last in the test, so it is not called while the panel is gone or the grid is
    // hidden behind the other tab.
    if (!managed::IsAlive(view) || !gridCharacter->get_gameObject()->get_activeInHierarchy() || !reach.Begin(view))
        return;
    MorvaEngine::Transform* grid = gridCharacter->get_transform();
    // Half a cell each way, so that a row is judged by its whole cell and not by its centre alone.
    const float halfWidth = gridCharacter->cellWidth * 0.5f, halfHeight = gridCharacter->cellHeight * 0.5f;
    int32_t waiting = 0;
    for (int32_t i = 0; i < grid->get_childCount(); ++i) {
        MorvaEngine::Transform* child = grid->GetChild(i);
        auto* row = child->GetComponent<CharacterListItemView>();
        // Rows already complete are passed over, as are children that are no character rows.
        if (row == nullptr || !row->get_PartsPending()) continue;
        if (reach.Near(view, grid, child->get_localPosition(), halfWidth, halfHeight)) {
            row->ShowWaitingParts();
        } else {
            ++waiting;
        }
    }
    // The fresh count replaces the old one; at 0 the later calls from LateUpdate return at once.
    rowsWaiting = waiting;
}

// Scrolling can bring a row near in any frame, so the look is repeated each frame until no row
// waits.
void ItemBoxView::LateUpdate() { ShowRowsInView(); }

// Copies the selection and refreshes all rows, not just the tapped one: removing a character
// renumbers those after it, and a full or newly free selection changes the rows not chosen.
void ItemBoxView::OnchangeSelectedCharacters() {
    selectedCharacters->Clear();
    selectedCharacters->AddRange(viewModel->SelectedCharacter->AsList());
    if (gridCharacter) {
        MorvaEngine::Transform* t = gridCharacter->get_transform();
        for (int32_t i = 0; i < t->get_childCount(); ++i) {
            if (auto* row = t->GetChild(i)->GetComponent<CharacterListItemView>()) {
                row->ViewReInitializeCheck();
                row->UpdateCheckedNum();
            }
        }
    }
    // The mask and the button's state move together, so a sale can be started only with at least
    // one character chosen.
    const bool none = selectedCharacters->Count() == 0;
    SetActive(sellCharacterBtnMask, none);
    if (executeSellCharacterBtn) executeSellCharacterBtn->set_Enable(!none);
}

void ItemBoxView::OnChangeMaxCharacter() { UpdateCount(); }

// The title is fixed; the text is the error code the command placed in ErrorString.
void ItemBoxView::OnError(String* text) {
    CommonPopup::get_Instance()->Open(MORVA_LITERAL("CommError"), text, Vantor::Common::ButtonSoundType::Default);
    if (logger) logger->Debug(MORVA_LITERAL("ErrorCommError"));
}

// Index 1 is the character tab, the one with a sort button; any other index hides that button.
void ItemBoxView::OnClickTab(int32_t index) {
    if (index == 1) {
        if (sortButton) sortButton->SetActive(true);
        if (uiCharacterScrollView) uiCharacterScrollView->ResetPosition();
        // The rows in view are made in the frame of the tap, not a frame after it.
        ShowRowsInView();
    } else if (sortButton) {
        sortButton->SetActive(false);
    }
}

void ItemBoxView::OnChangeTab(int32_t) {}

// A tap while the panel is open is ignored, so the opening movement and the set-up do not start
// over.
void ItemBoxView::OnClickSort() {
    if (!sortPanel || sortPanel->get_gameObject()->get_activeSelf()) return;
    GameObject* panel = sortPanel->get_gameObject();
    panel->SetActive(true);
    // Starts the panel almost invisibly small, and PopupScaleIn brings it up to full size.
    panel->get_transform()->set_localScale(Vector3{0.0001f, 0.0001f, 0.0001f});
    Vantor::Utils::TransitionUtils::PopupScaleIn(panel, Vector3{1, 1, 1}, MORVA_LITERAL("OnCompletedTransition"),
                                                 get_gameObject());
    // The chosen condition goes to SortCharacters, which saves it and edits the list; the rows are
    // then rebuilt through the binding. The panel opens with the condition now in use.
    ItemBoxCommand* target = command.Get();
    sortPanel->Initialize(managed::NewDelegate<Vantor::Common::SortCharacterPanel::SortAction>(
                              [target](Vantor::Common::SortCharacterCondition* c) { target->SortCharacters(c); }),
                          ItemBoxCommand::get_SortCondition());
}

void ItemBoxView::OnClickExtendMaxCharacter() {
    if (command) command->RequestExtendMaxCharacter();
}

// Checks the coin limit, then opens the confirmation with the chosen characters and the warnings
// that apply. Reaching the limit exactly is allowed: with a limit of 1000 and 900 coins, a sale
// worth 100 passes and one worth 101 is refused.
void ItemBoxView::OnClickSellCharacters() {
    // In 64 bits: a full purse and ten dear characters overflow 32.
    if (int64_t(ConstantInt("player.coin_max")) < PlayerCoin() + command->GetCharactersSellValue64()) {
        OpenOneButtonPopup(Localized("ui_sell_failure_title"), Localized("ui_sell_failure_description"));
        return;
    }
    SceneManager* manager = SceneManager::get_Instance();
    Model::SceneParameter* box = manager->GetParameter(Scenes::ItemBox);
    // Kept so that the list rebuilt after the sale opens on the same tab. The selection is not
    // stored here, unlike when the detail opens.
    box->Set("tabIndex", tab ? tab->GetCurrentTabIndex() : int32_t(0));
    manager->StoreParameter(Scenes::ItemBox, box);
    Model::SceneParameter* bag = manager->GetParameter(Scenes::CharactersSellConfirmPopup);
    // The popup gets its own list, since selectedCharacters is emptied and refilled with every
    // change of the selection.
    auto* chosen = managed::New<CharacterList>();
    chosen->AddRange(selectedCharacters.Get());
    bool rare = false, linkedAny = false;
    for (CharacterModel* c : *chosen) {
        if (c == nullptr) continue;
        if (c->get_Rarity() >= 3) rare = true;
        // Either side of a link counts: a character linked under another, or a base with at least
        // one real character linked to it.
        if (c->get_LinkedParentCharacterId() > 0) linkedAny = true;
        if (Model::CharacterLinkModel* link = c->get_CharacterLink()) {
            if (auto* linkedCharacters = link->get_LinkedCharacters()) {
                for (int32_t i = 0; i < linkedCharacters->Length(); ++i) {
                    if ((*linkedCharacters)[i] != nullptr && (*linkedCharacters)[i]->get_Id() > 0) linkedAny = true;
                }
            }
        }
    }
    bag->Set("confirm_type", MORVA_LITERAL("SellConfirm"));
    bag->Set("chara_models", chosen);
    // Lets the popup hand its OK back to this view, which makes the request.
    bag->Set("item_box_view", this);
    // Set only when true. The popup reads a missing flag as false and removes both after use, so a
    // warning does not carry over to the next sale.
    if (rare) bag->Set("rarityCheck", true);
    if (linkedAny) bag->Set("linkedCheck", true);
    manager->StoreParameter(Scenes::CharactersSellConfirmPopup, bag);
    manager->NextScene(Scenes::CharactersSellConfirmPopup, bag, nullptr, true);
}

// Runs after the popup was accepted. Characters of rarity 3 or more need a second confirmation;
// without any, the request goes out at once. The test matches the one that set the popup's rarity
// warning.
void ItemBoxView::CharactersSellConfirmOkButtonClicked() {
    bool rare = false;
    for (CharacterModel* c : *selectedCharacters) {
        if (c != nullptr && c->get_Rarity() > 2) rare = true;
    }
    if (!rare) {
        command->SellRequestCharacters(selectedCharacters.Get());
        return;
    }
    ItemBoxView* self = this;
    CommonPopup::get_Instance()->Open(
        Localized("ui_last_confirm_title"), Localized("ui_sell_rarity_attention_popup"),
        managed::New<PopupButton>(Localized("ui_cancel"),
                                  managed::NewDelegate<System::Action>([] { CommonPopup::get_Instance()->Close(); }),
                                  Vantor::Common::ButtonSoundType::No),
        managed::New<PopupButton>(Localized("ui_ok"), managed::NewDelegate<System::Action>([self] {
                                      // The view may be gone by the time the button is pressed;
                                      // the popup is closed either way.
                                      if (managed::IsAlive(self)) self->CharactersSellRequest();
                                      CommonPopup::get_Instance()->Close();
                                  }),
                                  Vantor::Common::ButtonSoundType::Yes),
        false, true);
}

void ItemBoxView::SellConfirmCancelButtonClicked() { SceneManager::get_Instance()->BackScene(); }

void ItemBoxView::CharactersSellRequest() { command->SellRequestCharacters(selectedCharacters.Get()); }

// Called by the command after a sale; the sound runs as a coroutine so that the caller need not
// wait for it.
void ItemBoxView::CallPlaySellSE() { StartCoroutine(PlaySellSE()); }

// Plays the sound 0.6 seconds after the start. OnSold opens its popup straight after starting
// this, so the sound follows the popup.
managed::Enumerator ItemBoxView::PlaySellSE() {
    co_yield managed::New<MorvaEngine::WaitForSeconds>(0.6f);
    Widgets::PlaySe(Vantor::Common::SeEvent::Sell);
}

// --- the characters' sell confirmation ---

void CharactersSellConfirmScene::RegisteringTaskPhase() {
    CharactersSellConfirmScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

// Builds the popup from the parameter that OnClickSellCharacters filled. Without a character list
// it still opens, with a price of 0 and no thumbnails.
void CharactersSellConfirmScene::Initialize() {
    Model::SceneParameter* bag = SceneManager::get_Instance()->GetParameter(Scenes::CharactersSellConfirmPopup);
    characterModels = bag->Get<CharacterList*>("chara_models", nullptr);
    charaView = bag->Get<ItemBoxView*>("item_box_view", nullptr);
    rarityCheck = bag->Get<bool>("rarityCheck", false);
    linkedCherk = bag->Get<bool>("linkedCheck", false);
    DestroyChildren(gridConfirmThumbNail.Get());
    int64_t price = 0;
    if (characterModels) {
        for (CharacterModel* c : *characterModels) {
            if (c == nullptr) continue;
            // Added before the thumbnail is loaded, so a character whose picture cannot be made
            // still counts in the price.
            price += c->get_SellPrice();
            auto* go = Vantor::I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(CharacterThumbnailPrefabPath));
            if (go == nullptr) continue;
            if (gridConfirmThumbNail) go->get_transform()->SetParent(gridConfirmThumbNail->get_transform(), false);
            go->get_transform()->set_localScale(Vector3{1, 1, 1});
            if (auto* thumb = go->GetComponent<CharacterThumbnailView>()) thumb->Initialize(c);
        }
    }
    if (gridConfirmThumbNail) gridConfirmThumbNail->Reposition();
    if (sellPriceValueLabel) sellPriceValueLabel->set_text(Widgets::Decimal(price));
    SetActive(sellConfirmObject, true);
    SetActive(rarityCheckAttention, rarityCheck);
    SetActive(linkedCheckAttention, linkedCherk);
    // Laid out after the two warnings were switched, so that the grid is arranged for the ones now
    // shown.
    if (attentionLabelGrid) attentionLabelGrid->Reposition();
    // Both flags have been copied into fields above and must not be found again at the next
    // opening.
    bag->Remove(MORVA_LITERAL("rarityCheck"));
    bag->Remove(MORVA_LITERAL("linkedCheck"));
    CompleteTask();
}

// Does not sell by itself: it leaves an action to run after closing and goes back. The action must
// be set before BackScene.
void CharactersSellConfirmScene::SellConfirmOkButtonClicked() {
    // Taken into a local, so that the action holds the view and not this popup, which is closed by
    // the time it runs.
    ItemBoxView* view = charaView.Get();
    // Run by the scene manager once this popup has closed.
    set_ActionComplete(managed::NewDelegate<ParameterAction>([view](Model::SceneParameter*) {
        if (managed::IsAlive(view)) view->CharactersSellConfirmOkButtonClicked();
    }));
    SceneManager::get_Instance()->BackScene();
}

void CharactersSellConfirmScene::SellConfirmCancelButtonClicked() { SceneManager::get_Instance()->BackScene(); }

// --- the soul pieces' sell confirmation ---

void SoulPieceSellConfirmScene::RegisteringTaskPhase() {
    SoulPieceSellConfirmScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

// The upper bound of sellAmount throughout this popup; with no item entry it is 0.
int32_t SoulPieceSellConfirmScene::Owned() const { return itemModel ? itemModel->get_Amount() : 0; }

// Moves the bar from code. The flag makes ChangeSliderValue ignore the report that arrives during
// set_value, so the amount just set is not worked out again from the bar's position.
void SoulPieceSellConfirmScene::SetSlider(float value) {
    if (!slider) return;
    // The bar reports its own change; that report is not a player's move.
    settingSlider = true;
    slider->set_value(value);
    settingSlider = false;
}

// Finds the category by type and size, loads its item, then sets the bar and the two sums.
// SetSoulPieceInfo comes first because it sets the item and the owned amount that the rest is
// based on.
void SoulPieceSellConfirmScene::Initialize() {
    Model::SceneParameter* bag = SceneManager::get_Instance()->GetParameter(Scenes::SoulPieceSellConfirmPopup);
    command = bag->Get<ItemBoxCommand*>("item_box_command", nullptr);
    MItemSoulPieceCategory* category = MItemSoulPieceCategory::LoadFromTypeAndSize(
        bag->Get<String*>("soul_type", nullptr), bag->Get<String*>("soul_size", nullptr));
    if (category != nullptr) {
        if (sellConfirmSoulThumbnailView) {
            sellConfirmSoulThumbnailView->Initialize();
            if (auto* thumb = sellConfirmSoulThumbnailView->get_Thumbnail()) {
                thumb->Initialize(category);
                thumb->CorrectDepth(32);
            }
        }
        SetSoulPieceInfo(category->get_MItemId());
    }
    SetSlider(ConvertSliderValue());
    SetAmountSum();
    SetPriceSum();
    CompleteTask();
}

// Looks up the master item and the user's entry for it. The last matching entry wins, as in
// OwnedAmount, so row and popup show the same number.
void SoulPieceSellConfirmScene::SetSoulPieceInfo(int32_t mItemId) {
    itemId = mItemId;
    MItem* item = MItem::LoadFromPK(mItemId);
    // Cleared first, so that an item the user does not own leaves no entry from an earlier call.
    itemModel = nullptr;
    if (item != nullptr) {
        if (Vantor::Common::User::ItemList* owned = Vantor::Common::User::get_Items()) {
            for (Model::BaseItemModel* entry : *owned) {
                if (entry != nullptr && entry->get_MItemId() == item->get_Id()) itemModel = entry;
            }
        }
    }
    // Owning none (no entry, or one at 0) the popup opens at 0 of 0.
    if (Owned() <= 0) sellAmount = 0;
    if (soulPieceName && item != nullptr) soulPieceName->set_text(Localized(item->get_Name()));
    if (soulPieceHaveAmount) soulPieceHaveAmount->set_text(Widgets::Decimal(Owned()));
    if (sellPriceValueLabel)
        sellPriceValueLabel->set_text(Widgets::Decimal(item != nullptr ? item->get_SellPrice() : 0));
}

// The share of the owned amount to be sold, from 0 to 1: 3 of 12 gives 0.25. Owning none gives 0
// and avoids a division by zero.
float SoulPieceSellConfirmScene::ConvertSliderValue() {
    if (Owned() <= 0) return 0.0f;
    return float(sellAmount) / float(Owned());
}

// The way back from the bar to an amount. Rounding up means that any position above zero sells at
// least one: 0.01 of 7 is 0.07 and becomes 1.
int32_t SoulPieceSellConfirmScene::ConverAmountValue() {
    const float value = slider ? slider->get_value() : 0.0f;
    const int32_t owned = Owned();
    // In single precision as the bar keeps it: 4/7 of 7 is 4, not 5.
    const float amount = std::ceil(value * float(owned));
    // Written as a negated test so that a value that is not a number ends at 0 too, before the
    // conversion to an integer.
    if (!(amount > 0.0f)) return 0;
    // Rounding up could pass the owned amount, so the result is capped there.
    return amount >= float(owned) ? owned : int32_t(amount);
}

// Shows, for example, 3/12 with only the 3 in yellow: "[-]" ends the colour that YellowColor
// began.
void SoulPieceSellConfirmScene::SetAmountSum() {
    if (sellItemAmountSumLabel)
        sellItemAmountSumLabel->set_text(
            String::New(std::string(YellowColor) + std::to_string(sellAmount) + "[-]/" + std::to_string(Owned())));
}

// The total is worked out by the command, from the same call the OK button uses for its check
// against the coin limit.
void SoulPieceSellConfirmScene::SetPriceSum() {
    if (sellPriceValueSumLabel && command) sellPriceValueSumLabel->set_text(command->GetPriceSum(itemId, sellAmount));
}

// Adds one, up to the owned amount, then moves the bar and refreshes both sums. The bar is set
// from the amount, never the other way round, so a step cannot be lost to rounding.
void SoulPieceSellConfirmScene::IncreaseAmount() {
    if (sellAmount >= Owned()) return;
    ++sellAmount;
    SetSlider(ConvertSliderValue());
    SetAmountSum();
    SetPriceSum();
}

// May go down to 0, although 0 cannot be sold; the OK button answers that with a popup.
void SoulPieceSellConfirmScene::DecreaseAmount() {
    if (sellAmount <= 0) return;
    --sellAmount;
    SetSlider(ConvertSliderValue());
    SetAmountSum();
    SetPriceSum();
}

// Follows the player's own move of the bar. The bar is not set back to the exact share of the
// rounded amount, so it stays where the player left it.
void SoulPieceSellConfirmScene::ChangeSliderValue() {
    if (!itemModel || settingSlider) return;
    sellAmount = ConverAmountValue();
    SetAmountSum();
    SetPriceSum();
}

// Refuses an amount of 0 and a sale that would pass the coin limit, leaving the popup open in both
// cases. Otherwise it goes back first and then sends the request.
void SoulPieceSellConfirmScene::SellConfirmOkButtonClicked() {
    if (sellAmount <= 0) {
        OpenOneButtonPopup(String::Empty(), Localized("itembox_confirm_sell_zero"));
        return;
    }
    int64_t sum = 0;
    // Reads the total from the text GetPriceSum returns, into 64 bits so that adding the player's
    // coins does not overflow.
    if (command) managed::corlib::TryParseInt64(command->GetPriceSum(itemId, sellAmount), sum);
    if (int64_t(ConstantInt("player.coin_max")) < sum + PlayerCoin()) {
        OpenOneButtonPopup(Localized("ui_sell_failure_title"), Localized("ui_sell_failure_description"));
        return;
    }
    SceneManager::get_Instance()->BackScene();
    if (command) command->SellRequestSoulPieces(itemId, sellAmount);
}

void SoulPieceSellConfirmScene::SellConfirmCancelButtonClicked() { SceneManager::get_Instance()->BackScene(); }

MORVA_BIND(CharacterListItemView) {
    MORVA_FIELD(selectButtonSprite);
    MORVA_FIELD(selectButtonLabel);
    MORVA_FIELD(checkedLabel);
    MORVA_FIELD(checkedNum);
    MORVA_FIELD(checkedButtonSprite);
    MORVA_FIELD(checkMaxMask);
    MORVA_FIELD(sellButton);
    MORVA_FIELD(sellbuttonMask);
    MORVA_FIELD(characterName);
    MORVA_FIELD(characterLevel);
    MORVA_FIELD(levelMax);
    MORVA_FIELD(limitBreakObj);
    MORVA_FIELD(thumbnail);
    MORVA_FIELD(linkedArrow);
    MORVA_FIELD(gridBgLink);
    MORVA_FIELD(gridLink);
    MORVA_FIELD(linkAttention);
    MORVA_FIELD(linkEmpty);
    MORVA_FIELD(linked);
    MORVA_FIELD(isLinkParent);
    MORVA_FIELD(charaLinkSlotPrefab);
    MORVA_FIELD(emptyBgPrefab);
    MORVA_FIELD(lockPrefab);
    MORVA_FIELD(command);
    MORVA_FIELD(characterModel);
    MORVA_FIELD(checkedNumber);
    MORVA_FIELD(notSell);
    MORVA_FIELD(partsWhenShown);
    MORVA_FIELD(linksPending);
    MORVA_FIELD(thumbnailPending);
    MORVA_FIELD(loupeShown);
    MORVA_FIELD(inCurrentTeam);
    MORVA_FIELD(linkMarkShown);
    MORVA_METHOD(OnClickSell);
    MORVA_METHOD(OnClickCharacter);
    MORVA_METHOD(ViewReInitializeCheck);
    MORVA_METHOD(UpdateCheckedNum);
    MORVA_METHOD(UpdateLinksGrid);
}

MORVA_BIND(SoulPieceListItemView) {
    MORVA_FIELD(soulPieceName);
    MORVA_FIELD(rarity1icon);
    MORVA_FIELD(rarity2icon);
    MORVA_FIELD(rarity3icon);
    MORVA_FIELD(rarity1Amount);
    MORVA_FIELD(rarity2Amount);
    MORVA_FIELD(rarity3Amount);
    MORVA_FIELD(rarity1Mask);
    MORVA_FIELD(rarity2Mask);
    MORVA_FIELD(rarity3Mask);
    MORVA_FIELD(command);
    MORVA_FIELD(soulPieceAllData);
    MORVA_FIELD(type);
    MORVA_METHOD(SetCurrentButtonSmall);
    MORVA_METHOD(SetCurrentButtonMiddle);
    MORVA_METHOD(SetCurrentButtonLarge);
}

MORVA_BIND(ItemBoxView) {
    MORVA_FIELD(tab);
    MORVA_FIELD(uiCharacterScrollView);
    MORVA_FIELD(gridCharacter);
    MORVA_FIELD(uiSoulScrollView);
    MORVA_FIELD(gridSoul);
    MORVA_FIELD(haveCharacter);
    MORVA_FIELD(executeSellCharacterBtn);
    MORVA_FIELD(sellCharacterBtnMask);
    MORVA_FIELD(extendCharacterButtonSprite);
    MORVA_FIELD(sortPanel);
    MORVA_FIELD(sortButton);
    MORVA_FIELD(command);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(characterList);
    MORVA_FIELD(itemList);
    MORVA_FIELD(selectedCharacters);
    MORVA_FIELD(soulPieceList);
    MORVA_FIELD(maxCharacterStorageSize);
    MORVA_METHOD(OnChangeItems);
    MORVA_METHOD(OnchangeSelectedCharacters);
    MORVA_METHOD(OnChangeMaxCharacter);
    MORVA_METHOD(OnError).Params("text");
    MORVA_METHOD(OnClickTab).Params("index");
    MORVA_METHOD(OnChangeTab).Params("index");
    MORVA_METHOD(OnClickSort);
    // OnClickSort passes this method's name as text to PopupScaleIn, so the two spellings must
    // stay the same.
    MORVA_METHOD(OnCompletedTransition);
    MORVA_METHOD(OnClickExtendMaxCharacter);
    MORVA_METHOD(OnClickSellCharacters);
    MORVA_METHOD(CharactersSellConfirmOkButtonClicked);
    MORVA_METHOD(SellConfirmCancelButtonClicked);
    MORVA_METHOD(CharactersSellRequest);
    MORVA_METHOD(CallPlaySellSE);
    MORVA_METHOD(PlaySellSE);
    MORVA_METHOD(LateUpdate);
}

MORVA_BIND(CharactersSellConfirmScene) {
    MORVA_FIELD(sellConfirmObject);
    MORVA_FIELD(gridConfirmThumbNail);
    MORVA_FIELD(sellPriceValueLabel);
    MORVA_FIELD(rarityCheckAttention);
    MORVA_FIELD(linkedCheckAttention);
    MORVA_FIELD(attentionLabelGrid);
    MORVA_FIELD(charaView);
    MORVA_FIELD(characterModels);
    MORVA_FIELD(rarityCheck);
    // The member's spelling differs from the parameter key "linkedCheck"; the two names are
    // independent, and only the key is shared with OnClickSellCharacters.
    MORVA_FIELD(linkedCherk);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(SellConfirmOkButtonClicked);
    MORVA_METHOD(SellConfirmCancelButtonClicked);
}

MORVA_BIND(SoulPieceSellConfirmScene) {
    MORVA_FIELD(sellConfirmObject);
    MORVA_FIELD(sellConfirmRarityCheckObject);
    MORVA_FIELD(sellConfirmSoulThumbnailView);
    MORVA_FIELD(soulPieceName);
    MORVA_FIELD(soulPieceHaveAmount);
    MORVA_FIELD(sellPriceValueLabel);
    MORVA_FIELD(sellPriceValueSumLabel);
    MORVA_FIELD(sellItemAmountSumLabel);
    MORVA_FIELD(slider);
    MORVA_FIELD(itemModel);
    MORVA_FIELD(itemId);
    MORVA_FIELD(sellAmount);
    MORVA_FIELD(command);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(SetSoulPieceInfo).Params("mItemId");
    MORVA_METHOD(ConvertSliderValue);
    MORVA_METHOD(ConverAmountValue);
    MORVA_METHOD(SetAmountSum);
    MORVA_METHOD(SetPriceSum);
    MORVA_METHOD(IncreaseAmount);
    MORVA_METHOD(DecreaseAmount);
    MORVA_METHOD(ChangeSliderValue);
    MORVA_METHOD(SellConfirmOkButtonClicked);
    MORVA_METHOD(SellConfirmCancelButtonClicked);
}

}  // namespace Vantor::Menus::ItemBox
