/*
 * Runs the tab where owned characters are linked into the slots of a base character and lend it
 * their skill values. The scene creates the view model, the command and the view; the view binds
 * its handlers to the model first, and the command then fills the model, which makes the handlers
 * build the slots and the list rows. Taps and drags from either side meet in CheckLink, which
 * hands an accepted change to the command's UpdateSlot, and the edited link list makes the view
 * rebuild its slots. Edits stay local until OnClickBack collects the ids from the slots and
 * ApplyLink sends them, provided a slot was edited. The rules that need no widgets, such as slot
 * states, row marks and bonus sums, are kept apart in LinkRules.
 */
#include "game/menus/character-powerup/CharacterLink.h"

#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/api/CharacterApi.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/CommonPopup.h"
#include "game/common/Extend/CharacterListExtend.h"
#include "game/common/GridChildren.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SeEvent.h"
#include "game/common/SimpleRequest.h"
#include "game/common/SortConditions.h"
#include "game/common/SortPanels.h"
#include "game/common/SoundManager.h"
#include "game/common/StringUtils.h"
#include "game/common/TransitionUtils.h"
#include "game/common/UIParts.h"
#include "game/common/User.h"
#include "game/common/WidgetUtils.h"
#include "game/masterdata/records/MCharacterLinkSlot.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/menus/character-powerup/EquipmentSlotDescriptionHover.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/model/CharacterGrowthRecords.h"
#include "game/model/CharacterLinkModel.h"
#include "game/model/CharacterModel.h"
#include "game/model/CharacterSkillModel.h"
#include "game/model/CharactersExtensions.h"
#include "game/model/PlayerModel.h"
#include "game/model/ShopModels.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"
#include "ui-toolkit/interaction/UIToggle.h"

using System::String;
using Vantor::Common::PlayerPrefsManager;
using Vantor::Common::SortCharacterCondition;
using Vantor::Model::CharacterModel;

CharacterLinkViewModel::CharacterLinkViewModel()
    : BaseCharacter(managed::New<Pinwale::BindableObject<CharacterModel*>>()),
      IsEditable(managed::New<Pinwale::BindableObject<bool>>()),
      LinkedCharacters(managed::New<CharacterList>()),
      Characters(managed::New<CharacterList>()),
      MaxCharacter(managed::New<Pinwale::BindableObject<int32_t>>()),
      SortCondition(managed::New<SortCharacterCondition>()) {
    // The three sort settings are read from the same keys that OnSort writes, so the tab opens
    // with the player's last choice. The second argument of each read is the value used while
    // nothing is stored yet.
    SortCondition->set_SortType(Vantor::Common::SortType(
        PlayerPrefsManager::GetInt(MORVA_LITERAL(PlayerPrefsManager::PrefsSortCharacterLinkType), 5)));
    SortCondition->set_SortOrder(Vantor::Common::SortOrder(
        PlayerPrefsManager::GetInt(MORVA_LITERAL(PlayerPrefsManager::PrefsSortCharacterLinkOrder), 1)));
    SortCondition->set_SortAttrs(SortCharacterCondition::ReadStoredAttributes(
        PlayerPrefsManager::GetString(MORVA_LITERAL(PlayerPrefsManager::PrefsSortCharacterLinkAttr),
                                      SortCharacterCondition::get_DefaultSortAttributesJson())));
}

namespace Vantor::Menus::CharacterLink {
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Common::AbstractDragDropItem;
using Vantor::Common::CharacterThumbnailView;
using Vantor::Common::CommonPopup;
using Vantor::Common::PopupButton;

namespace {
namespace Widgets = ::Vantor::Common::Widgets;
bool SameText(String* a, String* b) { return String::Equals(a, b); }
// A place without a character can be null or the shared empty character, which is recognised by
// its address. Code that tests for null alone would take the shared object for a real character.
bool IsEmpty(CharacterModel* c) { return c == nullptr || c == CharacterModel::get_EmptyCharacter(); }

// A null array gives an empty list, so callers can pass on the links of a character that has none.
// Entries are copied as they are, with null and empty ones included; WithoutEmpty removes those
// before slots are built.
CharacterList* ListOf(managed::Array<CharacterModel*>* array) {
    auto* list = managed::New<CharacterList>();
    if (array == nullptr) return list;
    for (int32_t i = 0; i < array->Length(); ++i) list->Add((*array)[i]);
    return list;
}

// Returns null when there is no first unlocked skill. The callers treat that differently: a slot
// keeps the text its label has, while a list row clears its label.
String* FirstSkillDescription(CharacterModel* c) {
    auto* skills = c != nullptr ? c->get_UnlockedSkills() : nullptr;
    if (skills == nullptr || skills->Length() == 0 || (*skills)[0] == nullptr) return nullptr;
    return (*skills)[0]->get_LinkSkillDescription();
}

void DestroyChildren(UIGrid* grid) { Vantor::Common::DestroyChildren(grid); }

// The character must not be null. The icon has two forms, told apart by the last flag: member of
// the current team, or member of some other team. Members are compared by id, because the same
// character may be held as different objects.
void InTeamIcon(CharacterThumbnailView* thumb, CharacterModel* c) {
    if (thumb == nullptr) return;
    thumb->VisibleInTeamIcon(c->get_IsInTeam());
    if (!c->get_IsInTeam()) return;
    bool current = false;
    if (Model::TeamModel* team = Vantor::Common::User::get_CurrentTeam()) {
        if (auto* members = team->get_Characters()) {
            for (CharacterModel* m : *members) {
                if (m != nullptr && m->get_Id() == c->get_Id()) current = true;
            }
        }
    }
    thumb->SetInTeamIcon(true, current);
}
}  // namespace

// --- rules ---

LinkRules::Slot LinkRules::SlotAt(int32_t index, int32_t linkedCount, int32_t linkSlotCount) {
    // The order of the tests matters: a linked character is shown even if its index lies beyond
    // the opened slots. With 1 linked character, 2 opened slots and 4 slots for the rarity, index
    // 0 is Filled, 1 is Open, and 2 and 3 are Locked.
    if (index < linkedCount) return Slot::Filled;
    if (index < linkSlotCount) return Slot::Open;
    return Slot::Locked;
}

int32_t LinkRules::SlotQuantity(int32_t rarity) {
    // The -1 survives when the table has no row for this rarity. CreateSlotList then makes no
    // slots and shows the no-slots object, which a row with quantity 0 would not cause there.
    int32_t quantity = -1;
    managed::ForEach<Model::Orvels::MCharacterLinkSlot*>(
        Model::Orvels::MCharacterLinkSlot::LoadAll(String::New("rarity = '" + std::to_string(rarity) + "'"))
            ->GetEnumerator(),
        [&quantity](Model::Orvels::MCharacterLinkSlot* row) {
            quantity = row->get_SlotQuantity();
            return false;
        });
    return quantity;
}

LinkRules::Mark LinkRules::MarkOf(CharacterModel* c, CharacterModel* b, CharacterList* linked) {
    Mark m;
    // The checks run from the strongest obstacle to the weakest and the first match decides, so a
    // row shows one message even when several apply. The values of a Mark are, in order, whether
    // the row is enabled, the message key and whether the link mark is shown. A base without slots
    // disables the row and gives no reason. The base is read without a null check, so callers must
    // pass one.
    if (b->get_LinkSlotCount() <= 0) return {false, nullptr, false};
    if (SameText(c->get_CharaIdentityId(), b->get_CharaIdentityId()))
        return {false, "ui_characterlink_list_cantset_equals_character_message", false};
    if (c->get_IsInTeam()) return {false, "ui_characterlink_list_cantset_in_team_message", false};
    // A character that holds links of its own cannot be linked into another, which keeps links one
    // level deep. Entries that are null or the shared empty character do not count as links, so an
    // array of empty places does not block the row.
    if (auto* own = c->get_CharacterLink() ? c->get_CharacterLink()->get_LinkedCharacters() : nullptr) {
        for (int32_t i = 0; i < own->Length(); ++i) {
            if (!IsEmpty((*own)[i])) return {false, "ui_characterlink_list_cantset_parent_other_message", false};
        }
    }
    // This compares with the list being edited, not with the parent stored on the character, so a
    // link made a moment ago is marked before it has been sent. The row stays enabled because
    // selecting it is how the link is removed again.
    if (linked != nullptr) {
        for (CharacterModel* l : *linked) {
            if (l != nullptr && l->get_Id() == c->get_Id())
                return {true, "ui_characterlink_list_setting_message", true};
        }
    }
    auto* skills = c->get_UnlockedSkills();
    const bool hasSkill = skills != nullptr && skills->Length() > 0;
    // The missing skill matters just for a character that has no parent. One that is linked
    // somewhere already passes this check and is judged by its parent below.
    if (c->get_LinkedParentCharacter() == nullptr && !hasSkill)
        return {false, "ui_characterlink_list_nothing_skill_message", false};
    if (c->get_LinkedParentCharacter() == nullptr) return m;
    // A character linked to another base stays selectable and carries a message; CheckLink asks
    // for confirmation before taking it over. If the parent is this base but the character is
    // absent from the edited list, it was taken out in this session and gets the plain mark.
    if (c->get_LinkedParentCharacterId() != b->get_Id())
        return {true, "ui_characterlink_list_setting_member_message", true};
    return m;
}

// Adds up every unlocked skill of each linked character, not just the first one that the labels
// describe. Two hp skills of 100 and 50 add 150 to hp. Skills without a type, or with a type other
// than the five below, add nothing.
LinkRules::Bonus LinkRules::BonusOf(CharacterList* linked) {
    Bonus sum;
    if (linked == nullptr) return sum;
    for (CharacterModel* c : *linked) {
        auto* skills = IsEmpty(c) ? nullptr : c->get_UnlockedSkills();
        if (skills == nullptr) continue;
        for (int32_t i = 0; i < skills->Length(); ++i) {
            auto* skill = (*skills)[i];
            if (skill == nullptr || skill->get_Type() == nullptr) continue;
            const std::string type = skill->get_Type()->ToUTF8();
            const int32_t v = skill->get_Value();
            if (type == "hp")
                sum.hp += v;
            else if (type == "atk")
                sum.atk += v;
            else if (type == "def")
                sum.def += v;
            else if (type == "crt")
                sum.crt += v;
            else if (type == "sp")
                sum.sp += v;
        }
    }
    return sum;
}

// Builds a new list and leaves the given one as it is. The order is kept and gaps close, so the
// filled slots stand in front of the open ones: a list of A, empty, B becomes A, B.
CharacterList* LinkRules::WithoutEmpty(CharacterList* list) {
    auto* out = managed::New<CharacterList>();
    if (list == nullptr) return out;
    for (CharacterModel* c : *list) {
        if (!IsEmpty(c)) out->Add(c);
    }
    return out;
}

// --- command ---

CharacterLinkCommand::CharacterLinkCommand(CharacterLinkViewModel* model)
    : logger(Pinwale::Logger::Get("Vantor.Menus.CharacterLink.CharacterLinkCommand")), viewModel(model) {}

void CharacterLinkCommand::UpdateCharacter(CharacterModel* shown) {
    // Sorting works on a copy, so the player's own character list keeps its order. With no owned
    // characters the copy stays empty and the list is built without rows.
    auto* sorted = managed::New<CharacterList>();
    if (CharacterList* owned = Vantor::Common::User::get_Characters()) sorted->AddRange(owned);
    Model::Extensions::CharactersExtensions::Sort(sorted, viewModel->SortCondition);
    character = shown;
    // The base has to be set before the two lists, since the handlers of both read it to build
    // slots and rows. The linked characters come before the owned ones because each row is marked
    // against the linked list; in the other order the rows would be marked with the links of the
    // previous base.
    viewModel->BaseCharacter->set_Value(shown);
    viewModel->LinkedCharacters->Edit(
        ListOf(shown->get_CharacterLink() ? shown->get_CharacterLink()->get_LinkedCharacters() : nullptr));
    // A base that is itself linked into another character cannot be edited, the counterpart of the
    // rule in MarkOf that a character with links cannot be linked. A base without an opened slot
    // cannot be edited either.
    viewModel->IsEditable->set_Value(shown->get_LinkedParentCharacter() == nullptr && shown->get_LinkSlotCount() > 0);
    viewModel->Characters->Edit(sorted);
    if (Model::PlayerModel* player = Vantor::Common::User::get_Player())
        viewModel->MaxCharacter->set_Value(player->get_MaxCharacter());
}

void CharacterLinkCommand::UpdateCharacter() {
    if (!character) return;
    // The character is looked up again by id, so that a newer object from the player's data
    // replaces the remembered one. If the id is no longer owned, the tab keeps what it shows. A
    // successful lookup refills the linked list from that object and so replaces slot changes made
    // on screen.
    if (CharacterModel* found = Vantor::Common::User::FindCharacter(character->get_Id())) UpdateCharacter(found);
}

void CharacterLinkCommand::UpdateSlot(int32_t index, CharacterModel* shown) {
    // A null character empties the slot. The list is closed up afterwards, so later links move
    // forward: with A and B linked, clearing index 0 leaves B at index 0. An index past the end
    // appends instead, so a character dropped on the third slot while one is linked lands in the
    // second.
    CharacterList* list = viewModel->LinkedCharacters->AsList();
    if (index < list->Count())
        (*list)[index] = shown;
    else
        list->Add(shown);
    // This flag is what lets ApplyLink send a request; a change to the links that bypasses this
    // method would not be saved. It records that a slot was touched, not that the result differs,
    // so linking and unlinking the same character still counts as an edit.
    slotEdited = true;
    auto* compact = managed::New<CharacterList>();
    for (CharacterModel* c : *list) {
        if (c != nullptr) compact->Add(c);
    }
    // Publishing the list as an edit is what makes the view destroy its slots and build new ones,
    // so slot views obtained before this call should not be used after it.
    viewModel->LinkedCharacters->Edit(compact);
}

void CharacterLinkCommand::SortCharacterList(SortCharacterCondition* condition) {
    CharacterList* copy = viewModel->Characters->AsList();
    Model::Extensions::CharactersExtensions::Sort(copy, condition);
    // The sorted list is published again because the view rebuilds its rows on an edit
    // notification; sorting alone would leave the screen unchanged. The rows are then marked
    // afresh and the selection is dropped.
    viewModel->Characters->Edit(copy);
}

void CharacterLinkCommand::ApplyLink(IdList* linkedIds, Success* success) {
    // Without an edit there is nothing to send, and success is reported at once so that the caller
    // can go on leaving the tab.
    if (!slotEdited) {
        if (success != nullptr) success->Invoke();
        return;
    }
    CharacterModel* base = viewModel->BaseCharacter->get_Value();
    ApplyLink(base != nullptr ? base->get_Id() : 0, linkedIds, success);
    // The overload called above tests the same flag, so it may be cleared only afterwards;
    // clearing it first would drop the request and still report success.
    slotEdited = false;
}

void CharacterLinkCommand::ApplyLink(int32_t characterId, IdList* linkedIds, Success* success) {
    if (!slotEdited) {
        if (success != nullptr) success->Invoke();
        return;
    }
    CharacterLinkCommand* self = this;
    // The command is captured as a plain pointer, because the answer arrives after this method has
    // returned. A null id list is sent as an empty one.
    managed::New<Vantor::Common::Api::CharacterLinkApi>()->RequestApplyLink(
        characterId, linkedIds != nullptr ? linkedIds : managed::New<IdList>(),
        managed::NewDelegate<Pinwale::Action<Model::CharacterLinkResponse*>>(
            [self, success](Model::CharacterLinkResponse*) {
                // The parent object is told first, so its data is refreshed before the caller's
                // success action runs. The message is found by its name, so a method renamed on
                // the parent must be renamed here too. When the request fails, neither step
                // happens.
                if (self->parent) self->parent->SendMessage(MORVA_LITERAL("UpdateCharacter"));
                if (success != nullptr) success->Invoke();
            }),
        // Errors are the central handler's alone.
        managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [](Vantor::Common::HTTPResponseWrapper*) {}));
}

void CharacterLinkCommand::RequestExtendMaxCharacter() {
    CharacterLinkCommand* self = this;
    Vantor::Common::Extend::CharacterListExtend::ShowDialog(
        nullptr,
        managed::NewDelegate<Pinwale::Action<Model::PurchaseMaxCharacterResponse*>>(
            [self](Model::PurchaseMaxCharacterResponse* r) {
                // The new limit goes into the model, whose handler redraws the count and the
                // colour of the buy button. The parent is then told in the same way as after a
                // link request.
                self->viewModel->MaxCharacter->set_Value(r->get_MaxCharacter());
                if (self->parent) self->parent->SendMessage(MORVA_LITERAL("UpdateCharacter"));
                self->logger->Debug(
                    String::New(">> success RequestExtendMaxCharacter : " + std::to_string(r->get_MaxCharacter())));
            }),
        managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [self](Vantor::Common::HTTPResponseWrapper* e) {
                // A failure without a response object leaves the code empty, so the popup ends
                // after the colon instead of reading a null pointer.
                const std::string code = e != nullptr ? std::to_string(e->get_ErrorCode()) : std::string();
                CommonPopup::get_Instance()->Open(String::New("エラー"), String::New("通信に失敗しました: " + code),
                                                  managed::New<PopupButton>(Vantor::I18n::GetMessage("ui_ok"),
                                                                            managed::NewDelegate<System::Action>([] {
                                                                                CommonPopup::get_Instance()->Close();
                                                                            }),
                                                                            Vantor::Common::ButtonSoundType::Default),
                                                  false);
                self->logger->Debug(String::New(">> error RequestExtendMaxCharacter : " + code));
            }));
}

// Until a parent is set, the success handlers above skip their message.
void CharacterLinkCommand::SetParentObject(GameObject* parentObject) { parent = parentObject; }

// --- slot view ---

void CharacterLinkSlotView::Initialize(CharacterModel* shown, CharacterModel* base, SlotAction* onTap) {
    // The widget is fetched before the early return because open slots leave there, and
    // ActiveSelection still has to raise their depth when they are offered as a target.
    slotWidget = GetComponent<UIWidget>();
    // An open slot is initialised with the shared empty character twice and ends here, so its
    // Character is not set by this call. The view relies on that: a slot whose character is null
    // counts as free.
    if (IsEmpty(shown) || IsEmpty(base)) {
        set_IsEmpty(true);
        return;
    }
    Character = shown;
    onTapThumbnail = onTap;
    if (characterThumbnail) {
        CharacterLinkSlotView* self = this;
        characterThumbnail->Initialize(
            shown, managed::NewDelegate<CharacterThumbnailView::ClickCallback>([self](CharacterModel*) {
                // A tap on the thumbnail picks the slot's character in the list. While the slot is
                // offered as a target this is held back, so that the tap does not replace the
                // selection that is waiting to be linked.
                if (self->onTapThumbnail && !self->isSelectable && !self->isEmpty) self->onTapThumbnail->Invoke(self);
            }));
        if (CharacterThumbnailView* thumb = characterThumbnail->get_Thumbnail()) {
            thumb->VisibleLoupe(false);
            thumb->VisibleLevel(false);
            thumb->VisibleLimitBreakLevel(false);
            thumb->VisibleInTeamIcon(false);
            if (auto* collider = thumb->GetComponent<MorvaEngine::BoxCollider>()) {
                // The touch area is stretched far beyond the picture. Around centre 145 with width
                // 380 it runs from x = -45 to 335, and from y = -40 to 40, in the thumbnail's own
                // coordinates.
                collider->set_center(Vector3{145, 0, 0});
                collider->set_size(Vector3{380, 80, 0});
            }
            thumb->set_DragDropEnable(true);
            thumb->set_Type(AbstractDragDropItem::ItemType::Item);
            thumb->restriction = UIDragDropItem::Restriction::PressAndHold;
            characterThumbnail->set_ThumbnailDepth(3);
            // The slot itself decides how a drag starts and ends; the thumbnail merely reports it.
            // Both delegates capture the slot as a plain pointer, and the thumbnail is a part of
            // that slot.
            thumb->set_ActionDragDropStart(managed::NewDelegate<AbstractDragDropItem::StartAction>(
                [self](AbstractDragDropItem* item) { return self->OnDragStart(item); }));
            thumb->set_ActionDragDropRelease(managed::NewDelegate<AbstractDragDropItem::ReleaseAction>(
                [self](AbstractDragDropItem* item, GameObject* target) { return self->OnDragRelease(item, target); }));
            thumb->set_TargetPosition(MorvaEngine::Vector2{198.0f, -10.0f});
        }
    }
    if (String* description = FirstSkillDescription(shown)) {
        if (descriptionLabel) descriptionLabel->set_text(description);
    }
}

void CharacterLinkSlotView::set_IsEmpty(bool value) {
    // Without both objects nothing changes, not even the flag, so the flag cannot disagree with
    // what is shown.
    if (!emptyViewObject || !slotViewObject) return;
    isEmpty = value;
    emptyViewObject->SetActive(value);
    slotViewObject->SetActive(!value);
    // The empty text is written for either value. A caller that wants another text has to set it
    // after this call, as set_IsRequireUnlockSoul does.
    if (descriptionLabel) descriptionLabel->set_text(Vantor::I18n::GetMessage(emptyMessageKey));
}

void CharacterLinkSlotView::set_IsRequireUnlockSoul(bool value) {
    isLocked = value;
    if (value) {
        // A locked slot is also an empty one. Its text follows the call because set_IsEmpty has
        // just written the message of an open slot. Passing false removes the lock flag and sprite
        // but leaves the slot empty.
        set_IsEmpty(true);
        if (descriptionLabel) descriptionLabel->set_text(Vantor::I18n::GetMessage(lockedMessageKey));
    }
    if (lockedSprite) lockedSprite->get_gameObject()->SetActive(value);
}

void CharacterLinkSlotView::set_IsSelectable(bool value) {
    if (value == isSelectable) return;
    // Locked slots and slots without an arrow object refuse to become selectable, whatever the
    // caller asks. The lock must therefore be set before a selection is offered.
    isSelectable = value && !isLocked && static_cast<bool>(selectArrow);
    if (selectArrow) selectArrow->SetActive(isSelectable);
}

void CharacterLinkSlotView::set_IsDetachable(bool value) {
    isDetachable = value;
    if (detachMaskObject) detachMaskObject->SetActive(value);
}

// A depth of -1 means that no widget is known. CreateSlotList does not call Initialize on locked
// slots, which is where the widget is fetched.
int32_t CharacterLinkSlotView::get_SlotDepth() { return slotWidget ? slotWidget->get_depth() : -1; }

void CharacterLinkSlotView::set_SlotDepth(int32_t value) {
    if (slotWidget) slotWidget->set_depth(value);
}

void CharacterLinkSlotView::OnItemSelected() {
    // A tap counts when the current selection has made this slot a target for linking or for
    // removal. The view's handler behind Selected then takes the selected row and runs CheckLink.
    if ((isSelectable || isDetachable) && Selected) Selected->Invoke(this);
}

bool CharacterLinkSlotView::OnDragStart(AbstractDragDropItem* item) {
    // The view reacts first: it shows the drop area mask and selects the matching list row. That
    // selection is what OnListDropped later uses to know which character is being removed.
    if (SlotDragStarted) SlotDragStarted->Invoke(this);
    if (auto* thumb = dynamic_cast<CharacterThumbnailView*>(item)) thumb->VisibleSelect(true);
    return true;
}

bool CharacterLinkSlotView::OnDragRelease(AbstractDragDropItem* item, GameObject* target) {
    if (target == nullptr) return false;
    // The target is recognised by parts of its object name, so renaming the list, its rows or the
    // mask in a prefab changes where a slot can be dropped. An object without a name matches
    // nothing.
    const std::string name = target->get_name() ? target->get_name()->ToUTF8() : std::string();
    bool toList = name.find("CharacterItem") != std::string::npos || name.find("CharactersList") != std::string::npos ||
                  name.find("Mask") != std::string::npos;
    // Thumbnails exist in slots as well as in list rows, so the name alone does not tell where the
    // drop landed. The surface status decides, and a target without the thumbnail component counts
    // as outside the list.
    if (!toList && name.find("CharacterThumbnail") != std::string::npos) {
        auto* surface = target->GetComponent<CharacterThumbnailView>();
        toList =
            surface != nullptr && item->GetSurfaceStatus(surface) == AbstractDragDropItem::SurfaceStatus::ItemToList;
    }
    // The argument carries the result: the slot itself means that it was dropped on the list and
    // should be unlinked, null means that it was dropped elsewhere and the selection is to be
    // cleared.
    if (ListDropped) ListDropped->Invoke(toList ? this : nullptr);
    return toList;
}

// --- list item view ---

void CharacterLinkCharacterListItemView::Initialize(CharacterModel* shown, CharacterModel* base, LinkRules::Mark mark) {
    Character = shown;
    CharacterLinkCharacterListItemView* self = this;
    CharacterThumbnailView* thumb = nullptr;
    if (characterThumbnail) {
        // A tap flips the selection through SetSelected, which ignores the request on a disabled
        // row.
        characterThumbnail->Initialize(shown, managed::NewDelegate<CharacterThumbnailView::ClickCallback>(
                                                  [self](CharacterModel*) { self->SetSelected(!self->selected); }));
        thumb = characterThumbnail->get_Thumbnail();
    }
    if (thumb != nullptr) {
        thumb->VisibleLoupe(false);
        thumb->VisibleLevel(false);
        thumb->VisibleLimitBreakLevel(false);
        thumb->set_Type(AbstractDragDropItem::ItemType::ItemInList);
        // Dragging starts after a press and hold, which leaves a plain swipe over the row free for
        // scrolling the list.
        thumb->restriction = UIDragDropItem::Restriction::PressAndHold;
        characterThumbnail->set_ThumbnailDepth(3);
        if (auto* collider = thumb->GetComponent<MorvaEngine::BoxCollider>()) {
            // The touch area covers the row, not just the picture: around centre 210 with width
            // 580 it runs from x = -80 to 500, and from y = -78 to 78.
            collider->set_center(Vector3{210, 0, 0});
            collider->set_size(Vector3{580, 156, 0});
        }
        thumb->set_ActionDragDropStart(managed::NewDelegate<AbstractDragDropItem::StartAction>(
            [self](AbstractDragDropItem* item) { return self->OnDragStart(item); }));
        thumb->set_ActionDragDropRelease(managed::NewDelegate<AbstractDragDropItem::ReleaseAction>(
            [self](AbstractDragDropItem* item, GameObject* target) { return self->OnDragRelease(item, target); }));
        thumb->set_TargetPosition(MorvaEngine::Vector2{-272.0f, -106.0f});
        InTeamIcon(thumb, shown);
    }
    if (characterName) characterName->set_text(Vantor::I18n::GetMessage(shown->get_Name(), nullptr));
    (void)base;
    set_IsEnabled(mark.enabled);
    set_IsMessageVisibled(mark.messageKey != nullptr);
    SetMessage(mark.messageKey != nullptr ? Vantor::I18n::GetMessage(mark.messageKey) : String::Empty());
    linkMark = mark.linkMark;
    if (linkMarkObject) linkMarkObject->SetActive(linkMark);
    String* description = FirstSkillDescription(shown);
    if (descriptionLabel) descriptionLabel->set_text(description != nullptr ? description : String::Empty());
    // This has to follow set_IsEnabled, which stores the flag read here. A disabled row cannot be
    // dragged.
    if (thumb != nullptr) thumb->set_DragDropEnable(isEnabled);
}

void CharacterLinkCharacterListItemView::Mark(CharacterModel* base, CharacterList* linked) {
    if (!Character) return;
    // Renews what depends on the links after a slot change without building the row again; name,
    // picture and description stay as Initialize set them. The steps match those of Initialize, so
    // a change to one belongs in the other. The base must not be null, since MarkOf reads it.
    const LinkRules::Mark mark = LinkRules::MarkOf(Character.Get(), base, linked);
    set_IsEnabled(mark.enabled);
    set_IsMessageVisibled(mark.messageKey != nullptr);
    SetMessage(mark.messageKey != nullptr ? Vantor::I18n::GetMessage(mark.messageKey) : String::Empty());
    linkMark = mark.linkMark;
    if (linkMarkObject) linkMarkObject->SetActive(linkMark);
    if (characterThumbnail && characterThumbnail->get_Thumbnail())
        characterThumbnail->get_Thumbnail()->set_DragDropEnable(isEnabled);
}

void CharacterLinkCharacterListItemView::set_IsEnabled(bool value) {
    isEnabled = value;
    if (disabledMask) disabledMask->SetActive(!value);
    // The selection is dropped even if the row stays enabled, so marking the rows again also
    // unticks them. The toggle gets its value before it is switched on or off.
    selected = false;
    if (toggle) {
        toggle->set_value(false);
        toggle->set_enabled(value);
    }
}

void CharacterLinkCharacterListItemView::set_IsMessageVisibled(bool value) {
    isMessageVisibled = value;
    if (messageMask) messageMask->SetActive(value);
}

void CharacterLinkCharacterListItemView::SetMessage(String* text) {
    if (messageLabel) messageLabel->set_text(text);
}

void CharacterLinkCharacterListItemView::SetSelected(bool value) {
    // A disabled row turns any request into false, and OnItemSelected then returns without telling
    // the view. For an enabled row the toggle is written first, because OnItemSelected reads the
    // state back from it.
    if (!isEnabled) value = false;
    selected = value;
    if (toggle) toggle->set_value(value);
    OnItemSelected();
}

void CharacterLinkCharacterListItemView::OnItemSelected() {
    // The toggle has the last word over the field, so a toggle flipped directly and one set
    // through SetSelected give the same result. Without a toggle the field set by SetSelected
    // stands.
    if (toggle) selected = toggle->get_value();
    if (!isEnabled) {
        selected = false;
        if (toggle) toggle->set_value(false);
        return;
    }
    if (SelectionChanged) SelectionChanged->Invoke(this, selected);
}

bool CharacterLinkCharacterListItemView::OnDragStart(AbstractDragDropItem* item) {
    // The flag must be set before SetSelected, whose report leads to ActiveSelection. There it
    // keeps a slot that holds this character from being offered for removal while the row is being
    // dragged.
    DragMoving = true;
    if (!isEnabled) return false;
    if (auto* thumb = dynamic_cast<CharacterThumbnailView*>(item)) thumb->VisibleSelect(true);
    SetSelected(true);
    return true;
}

bool CharacterLinkCharacterListItemView::OnDragRelease(AbstractDragDropItem* item, GameObject* target) {
    if (auto* thumb = dynamic_cast<CharacterThumbnailView*>(item)) thumb->VisibleSelect(false);
    bool accepted = false;
    if (target != nullptr) {
        // Clearing the selection first also takes the arrows off the slots and resets the view's
        // selection. The drop handler therefore works with the character of this row and not with
        // the selection. A release over no target at all keeps the row selected.
        SetSelected(false);
        const std::string name = target->get_name() ? target->get_name()->ToUTF8() : std::string();
        if (name.find("CharacterLinkSlot") != std::string::npos) {
            if (auto* slot = target->GetComponent<CharacterLinkSlotView>()) {
                if (SlotDroppingCheck) SlotDroppingCheck->Invoke(this, slot);
                // A drop on a slot is reported as accepted whether or not the view goes on to
                // link; CanDrop may refuse it or a popup may open first.
                accepted = true;
            }
        }
    }
    DragMoving = false;
    return accepted;
}

// --- tab view ---

CharacterModel* CharacterLinkView::Base() { return viewModel ? viewModel->BaseCharacter->get_Value() : nullptr; }

void CharacterLinkView::Initialize(CharacterLinkViewModel* model, CharacterLinkCommand* linkCommand) {
    viewModel = model;
    command = linkCommand;
    linkedSlotViewList = managed::New<SlotList>();
    characterList = managed::New<ItemList>();
    Model::Orvels::MConstant* row = Model::Orvels::MConstant::LoadById("player.max_characters");
    // A missing row or a value that is not a number gives 0. No limit of 0 or more lies below
    // that, so the buy button then takes the disabled colour. With a constant of 200 and a current
    // limit of 150 it takes the enabled one.
    if (row == nullptr || !managed::corlib::TryParseInt32(row->get_Value(), maxStorageSize)) maxStorageSize = 0;
    CharacterLinkView* self = this;
    model->BaseCharacter->Bind(managed::NewDelegate<Pinwale::BindableObject<CharacterModel*>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<CharacterModel*>* e) {
            // Each handler holds the view as a plain pointer, and the model can outlive the view's
            // object, so the handler checks that the view is alive before touching it.
            if (managed::IsAlive(self)) self->ShowBase(e->get_NewValue());
        }));
    model->LinkedCharacters->Bind(managed::NewDelegate<CharacterLinkViewModel::CharacterList::Handler>(
        [self](System::Object*, CharacterLinkViewModel::CharacterList::Args* e) {
            if (!managed::IsAlive(self)) return;
            // Slots are rebuilt when the list is replaced or an update is forced. Other kinds of
            // change, such as a single entry being written, are ignored here, which is why
            // UpdateSlot finishes with Edit.
            if (e->get_Kind() != Pinwale::ListChangedEventKind::Edit &&
                e->get_Kind() != Pinwale::ListChangedEventKind::ForceUpdate)
                return;
            // The old slots have to go before new ones are made, or the grid would hold both sets.
            DestroyChildren(self->characterLinkSlotsGrid.Get());
            self->CreateSlotList(LinkRules::WithoutEmpty(self->viewModel->LinkedCharacters->AsList()));
        }));
    model->Characters->Bind(managed::NewDelegate<CharacterLinkViewModel::CharacterList::Handler>(
        [self](System::Object*, CharacterLinkViewModel::CharacterList::Args* e) {
            if (!managed::IsAlive(self)) return;
            // The count is refreshed on any kind of change, while the rows are rebuilt just for an
            // edit.
            self->UpdateCharacterStorageInfo();
            if (e->get_Kind() != Pinwale::ListChangedEventKind::Edit) return;
            DestroyChildren(self->characterListGrid.Get());
            self->CreateCharacterList(self->viewModel->Characters->AsList());
        }));
    model->IsEditable->Bind(managed::NewDelegate<Pinwale::BindableObject<bool>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<bool>* e) {
            if (!managed::IsAlive(self)) return;
            const bool v = e->get_NewValue();
            // The list and the extend button are shown together, and the notice that the base
            // cannot be edited takes their place.
            if (self->characterListGrid) self->characterListGrid->get_gameObject()->SetActive(v);
            if (self->extendCharacterObject) self->extendCharacterObject->SetActive(v);
            if (self->cannotEditObject) self->cannotEditObject->SetActive(!v);
        }));
    model->MaxCharacter->Bind(managed::NewDelegate<Pinwale::BindableObject<int32_t>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<int32_t>*) {
            if (managed::IsAlive(self)) self->UpdateCharacterStorageInfo();
        }));
}

void CharacterLinkView::ShowBase(CharacterModel* c) {
    if (c == nullptr) return;
    if (characterThumbnail) {
        characterThumbnail->Initialize(c);
        if (CharacterThumbnailView* thumb = characterThumbnail->get_Thumbnail()) {
            thumb->VisibleLevel(false);
            thumb->VisibleLimitBreakLevel(false);
            InTeamIcon(thumb, c);
        }
    }
    if (characterLevelLabel)
        characterLevelLabel->set_text(
            String::New(std::to_string(c->get_Level()) + "/" + std::to_string(c->get_MaxLevel())));
    if (hpValueLabel) hpValueLabel->set_text(Widgets::Decimal(c->get_Hp()));
    if (attackValueLabel) attackValueLabel->set_text(Widgets::Decimal(c->get_Atk()));
    if (defenceValueLabel) defenceValueLabel->set_text(Widgets::Decimal(c->get_Def()));
    if (criticalValueLabel) criticalValueLabel->set_text(Widgets::Decimal(c->get_Crt()));
    if (spValueLabel) spValueLabel->set_text(Widgets::Decimal(c->get_Sp()));
    if (limitBreakLevelContainer) {
        // Marks are found by name and counted from zero: at limit break level 3 the sprites of
        // Mark_0, Mark_1 and Mark_2 are switched on. The first name that is not found ends the
        // loop, so a prefab with fewer marks than the level is fine.
        for (int32_t i = 0; i < c->get_LimitBreakLevel(); ++i) {
            MorvaEngine::Transform* mark =
                limitBreakLevelContainer->get_transform()->Find(String::New("Mark_" + std::to_string(i)));
            if (mark == nullptr) break;
            if (auto* sprite = mark->GetComponent<UISprite>()) sprite->set_spriteName(MORVA_LITERAL("limitbreak_on"));
        }
    }
    if (hasNoSlotsObject) hasNoSlotsObject->SetActive(c->get_LinkSlotCount() <= 0);
}

void CharacterLinkView::CreateSlotList(CharacterList* linked) {
    linkedSlotViewList->Clear();
    CharacterModel* base = Base();
    if (base == nullptr) return;
    // Two numbers shape the row: the quantity for the rarity says how many slots are drawn, and
    // the base's own slot count says how many of them are open. The difference is drawn as locked
    // slots.
    const int32_t quantity = LinkRules::SlotQuantity(base->get_Rarity());
    // Without a row for the rarity the tab shows no slot and the no-slots object.
    if (quantity < 0 && hasNoSlotsObject) hasNoSlotsObject->SetActive(true);
    CharacterLinkView* self = this;
    for (int32_t i = 0; i < quantity; ++i) {
        auto* go = Vantor::I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(slotItemPrefabPath));
        auto* slot = go != nullptr ? go->GetComponent<CharacterLinkSlotView>() : nullptr;
        if (slot == nullptr) continue;
        if (characterLinkSlotsGrid) go->get_transform()->SetParent(characterLinkSlotsGrid->get_transform(), false);
        go->get_transform()->set_localScale(Vector3{1, 1, 1});
        // The handler reads the selection when the slot is tapped, not when it is built, so one
        // delegate serves whatever row is selected later. Without a selection the tap has no
        // effect.
        auto* check = managed::NewDelegate<CharacterLinkSlotView::SlotAction>([self](CharacterLinkSlotView* s) {
            if (self->selection) self->CheckLink(s, self->Base(), self->selection->get_Character());
        });
        switch (LinkRules::SlotAt(i, linked->Count(), base->get_LinkSlotCount())) {
            case LinkRules::Slot::Filled:
                slot->Initialize(
                    (*linked)[i], base,
                    managed::NewDelegate<CharacterLinkSlotView::SlotAction>([self](CharacterLinkSlotView* s) {
                        // Tapping a filled slot selects the matching row, and ActiveSelection then
                        // marks this slot for removal. A second tap reaches Selected and unlinks
                        // the character. If the list has no row for it, nothing is selected.
                        if (auto* item = self->ItemOf(s->get_Character())) item->SetSelected(true);
                    }));
                slot->Selected = check;
                slot->SlotDragStarted =
                    managed::NewDelegate<CharacterLinkSlotView::SlotAction>([self](CharacterLinkSlotView* s) {
                        if (self->dropAreaMask) self->dropAreaMask->SetActive(true);
                        if (auto* item = self->ItemOf(s->get_Character())) item->SetSelected(true);
                    });
                slot->ListDropped = managed::NewDelegate<CharacterLinkSlotView::SlotAction>(
                    [self](CharacterLinkSlotView* s) { self->OnListDropped(s); });
                break;
            case LinkRules::Slot::Open:
                slot->Initialize(CharacterModel::get_EmptyCharacter(), CharacterModel::get_EmptyCharacter(), nullptr);
                slot->Selected = check;
                break;
            case LinkRules::Slot::Locked:
                // A locked slot gets no handler, and because the lock also blocks
                // set_IsSelectable, a tap on it leads nowhere.
                slot->set_IsRequireUnlockSoul(true);
                slot->Selected = nullptr;
                break;
        }
        // The position in this list is the index that ApplyLink passes to UpdateSlot, so slots
        // have to be added in the order in which they are drawn.
        linkedSlotViewList->Add(slot);
    }
    // The bonus is taken from the edited list, so the labels show the effect of a change before it
    // is saved.
    const LinkRules::Bonus bonus = LinkRules::BonusOf(linked);
    using Vantor::Utils::StringUtils;
    if (hpDiffLabel) hpDiffLabel->set_text(StringUtils::GetStringValueWithSign(bonus.hp));
    if (attackDiffLabel) attackDiffLabel->set_text(StringUtils::GetStringValueWithSign(bonus.atk));
    if (defenceDiffLabel) defenceDiffLabel->set_text(StringUtils::GetStringValueWithSign(bonus.def));
    if (criticalDiffLabel) criticalDiffLabel->set_text(StringUtils::GetStringValueWithSign(bonus.crt));
    if (spDiffLabel) spDiffLabel->set_text(StringUtils::GetStringValueWithSign(bonus.sp));
    // The grids arrange their children on request, so this follows the loop that adds them.
    if (characterLinkSlotsGrid) characterLinkSlotsGrid->Reposition();
    if (characterListGrid) characterListGrid->Reposition();
    if (characterListScrollView) characterListScrollView->ResetPosition();
}

void CharacterLinkView::CreateCharacterList(CharacterList* characters) {
    characterList->Clear();
    // The selection points to a row of the old list, and those rows have just been destroyed by
    // the caller.
    selection = nullptr;
    CharacterModel* base = Base();
    if (base == nullptr || base->get_LinkedParentCharacter() != nullptr) {
        if (characterListGrid) characterListGrid->get_gameObject()->SetActive(false);
        if (cannotEditObject) cannotEditObject->SetActive(true);
        return;
    }
    // Rows that can be used are placed before disabled ones, and within each group the sort order
    // is kept. If the sorted list is A, B, C and A is disabled, the rows appear as B, C, A.
    auto* enabled = managed::New<ItemList>();
    auto* disabled = managed::New<ItemList>();
    CharacterList* linked = viewModel->LinkedCharacters->AsList();
    CharacterLinkView* self = this;
    for (CharacterModel* c : *characters) {
        // The base cannot be linked to itself and is left out, as are characters flagged as not
        // visible. For those ItemOf finds no row.
        if (c == nullptr || !c->get_Visible() || c->get_Id() == base->get_Id()) continue;
        auto* go = Vantor::I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(listItemPrefabPath));
        auto* item = go != nullptr ? go->GetComponent<CharacterLinkCharacterListItemView>() : nullptr;
        if (item == nullptr) continue;
        item->Initialize(c, base, LinkRules::MarkOf(c, base, linked));
        item->SelectionChanged = managed::NewDelegate<CharacterLinkCharacterListItemView::SelectionAction>(
            [self](CharacterLinkCharacterListItemView* it, bool on) {
                if (on)
                    self->ActiveSelection(it);
                else
                    self->DeactiveSelection();
            });
        item->SlotDroppingCheck = managed::NewDelegate<CharacterLinkCharacterListItemView::DropAction>(
            [self](CharacterLinkCharacterListItemView* it, CharacterLinkSlotView* slot) {
                // A drag reaches this point without the checks that the arrows provide for taps,
                // so CanDrop rules out locked slots and characters that are already linked before
                // CheckLink runs.
                if (!self->CanDrop(it->get_Character(), slot)) return;
                self->CheckLink(slot, self->Base(), it->get_Character());
            });
        (item->get_IsEnabled() ? enabled : disabled)->Add(item);
    }
    for (auto* group : {enabled, disabled}) {
        for (CharacterLinkCharacterListItemView* item : *group) {
            if (characterListGrid) item->get_transform()->SetParent(characterListGrid->get_transform(), false);
            item->get_transform()->set_localScale(Vector3{1, 1, 1});
            characterList->Add(item);
        }
    }
    if (characterListGrid) characterListGrid->Reposition();
    if (characterListScrollView) characterListScrollView->ResetPosition();
}

CharacterLinkCharacterListItemView* CharacterLinkView::ItemOf(CharacterModel* shown) {
    if (shown == nullptr || !characterList) return nullptr;
    for (CharacterLinkCharacterListItemView* item : *characterList) {
        // Compared by id, because the character held by a slot and the one held by a row may be
        // different objects for the same character.
        if (item->get_Character() != nullptr && item->get_Character()->get_Id() == shown->get_Id()) return item;
    }
    return nullptr;
}

void CharacterLinkView::ActiveSelection(CharacterLinkCharacterListItemView* item) {
    selection = item;
    CharacterModel* x = item->get_Character();
    bool held = false;
    // Whether the character is linked has to be known before the second loop, since it affects
    // every slot. If it sits in slot 0 of 3, no slot gets an arrow and slot 0 alone is offered for
    // removal; if it sits in none, each unlocked slot gets an arrow.
    for (CharacterLinkSlotView* slot : *linkedSlotViewList) {
        if (slot->get_Character() != nullptr && slot->get_Character()->get_Id() == x->get_Id()) held = true;
    }
    for (CharacterLinkSlotView* slot : *linkedSlotViewList) {
        slot->set_IsSelectable(!held && !slot->get_IsRequireUnlockSoul());
        const bool own = slot->get_Character() != nullptr && slot->get_Character()->get_Id() == x->get_Id();
        if (!item->get_DragMoving() && own) slot->set_IsDetachable(true);
        // A slot that can be tapped is raised to depth 4, and DeactiveSelection puts it back to 1.
        if (slot->get_IsSelectable() || slot->get_IsDetachable()) slot->set_SlotDepth(4);
    }
}

void CharacterLinkView::DeactiveSelection() {
    // Undoes what ActiveSelection set on the slots. It does not touch the toggle of the selected
    // row, so a caller that wants the row unticked has to do that itself.
    for (CharacterLinkSlotView* slot : *linkedSlotViewList) {
        slot->set_IsSelectable(false);
        slot->set_IsDetachable(false);
        slot->set_SlotDepth(1);
    }
    selection = nullptr;
}

bool CharacterLinkView::CanDrop(CharacterModel* dragged, CharacterLinkSlotView* slot) {
    if (dragged == nullptr || slot == nullptr || slot->get_IsRequireUnlockSoul()) return false;
    // A character that is linked already cannot be dropped on a second slot, nor on its own one;
    // removal goes through a tap or through dragging the slot to the list.
    for (CharacterLinkSlotView* s : *linkedSlotViewList) {
        if (s->get_Character() != nullptr && s->get_Character()->get_Id() == dragged->get_Id()) return false;
    }
    return slot->get_Character() == nullptr || slot->get_Character()->get_Id() != dragged->get_Id();
}

void CharacterLinkView::CheckLink(CharacterLinkSlotView* slot, CharacterModel* base, CharacterModel* chosen) {
    if (slot == nullptr || chosen == nullptr || base == nullptr) return;
    CharacterLinkView* self = this;
    // Taking a character away from another base needs the player's consent. A slot marked for
    // removal skips the question, since nothing is taken over there.
    if (!slot->get_IsDetachable() && chosen->get_LinkedParentCharacter() != nullptr &&
        chosen->get_LinkedParentCharacterId() != base->get_Id()) {
        auto* values = managed::New<managed::Dictionary<String*, String*>>();
        values->set_Item(MORVA_LITERAL("name"),
                         Vantor::I18n::GetMessage(chosen->get_LinkedParentCharacter()->get_Name(), nullptr));
        CommonPopup::get_Instance()->Open(
            Vantor::I18n::GetMessage(confirmCaptionKey),
            Vantor::I18n::GetMessage(MORVA_LITERAL(confirmMessageKey), values),
            managed::New<PopupButton>(Vantor::I18n::GetMessage(noKey), managed::NewDelegate<System::Action>([] {
                                          CommonPopup::get_Instance()->Close();
                                      }),
                                      Vantor::Common::ButtonSoundType::No),
            managed::New<PopupButton>(Vantor::I18n::GetMessage(yesKey),
                                      managed::NewDelegate<System::Action>([self, slot, chosen] {
                                          // The popup can stay open while the slots are rebuilt or
                                          // the tab is closed, so both the view and the slot are
                                          // checked before the change is made.
                                          if (managed::IsAlive(self) && managed::IsAlive(slot))
                                              self->ApplyLink(slot, chosen);
                                          CommonPopup::get_Instance()->Close();
                                      }),
                                      Vantor::Common::ButtonSoundType::Yes),
            false, false);
        return;
    }
    CharacterModel* own = slot->get_Character();
    // Two characters with the same identity may not be linked at once, but one may take the
    // other's place. If slot 0 holds id 10 and id 11 has the same identity, id 11 is accepted on
    // slot 0 and refused on slot 1. Removing a character passes as well, since it has its own
    // identity.
    const bool ownHasIdentity = own != nullptr && SameText(own->get_CharaIdentityId(), chosen->get_CharaIdentityId());
    if (!ownHasIdentity) {
        for (CharacterLinkSlotView* s : *linkedSlotViewList) {
            CharacterModel* c = s->get_Character();
            if (c != nullptr && SameText(c->get_CharaIdentityId(), chosen->get_CharaIdentityId())) {
                CommonPopup::get_Instance()->Open(Vantor::I18n::GetMessage(confirmCaptionKey),
                                                  Vantor::I18n::GetMessage(alreadyLinkedMessageKey),
                                                  Vantor::Common::ButtonSoundType::Default);
                return;
            }
        }
    }
    ApplyLink(slot, chosen);
}

void CharacterLinkView::ApplyLink(CharacterLinkSlotView* slot, CharacterModel* chosen) {
    const int32_t index = linkedSlotViewList->IndexOf(slot);
    // A slot that is no longer in the list belongs to an earlier build, and its position would
    // mean nothing.
    if (index < 0) return;
    // Choosing the character that the slot already holds means removing it; any other character
    // fills the slot or replaces its occupant. Comparison is by id, and the sound follows the same
    // choice.
    if (slot->get_Character() != nullptr && slot->get_Character()->get_Id() == chosen->get_Id()) {
        command->UpdateSlot(index, nullptr);
        Widgets::PlaySe(Vantor::Common::SeEvent::Unselect);
    } else {
        command->UpdateSlot(index, chosen);
        Widgets::PlaySe(Vantor::Common::SeEvent::Select);
    }
    // The marks depend on the linked list, so they are renewed after UpdateSlot has changed it.
    RemarkItems();
}

void CharacterLinkView::RemarkItems() {
    CharacterList* linked = viewModel->LinkedCharacters->AsList();
    // Rows are marked again where they stand and are not regrouped, so a row that has just been
    // disabled stays among the enabled ones until the list is next built. This also keeps the
    // scroll position.
    for (CharacterLinkCharacterListItemView* item : *characterList) item->Mark(Base(), linked);
}

void CharacterLinkView::OnListDropped(CharacterLinkSlotView* slot) {
    if (dropAreaMask) dropAreaMask->SetActive(false);
    if (slot != nullptr) {
        // The drag has selected the row of this slot's character and marked the slot for removal.
        // CheckLink therefore asks nothing, and ApplyLink finds the same id in the slot and clears
        // it.
        if (selection) CheckLink(slot, Base(), selection->get_Character());
        return;
    }
    // The row is remembered first because DeactiveSelection sets the selection to null, and the
    // row's toggle still has to be cleared.
    CharacterLinkCharacterListItemView* selected = selection.Get();
    DeactiveSelection();
    if (selected != nullptr && managed::IsAlive(selected)) selected->SetSelected(false);
}

void CharacterLinkView::UpdateCharacterStorageInfo() {
    if (characterListCount)
        characterListCount->set_text(String::New(std::to_string(viewModel->Characters->get_Count()) + "/" +
                                                 std::to_string(viewModel->MaxCharacter->get_Value())));
    if (storageBuyButton) {
        const MorvaEngine::Color32 c = viewModel->MaxCharacter->get_Value() < maxStorageSize
                                           ? Vantor::Common::UIParts::get_EnableColor()
                                           : Vantor::Common::UIParts::get_DisableColor();
        // The colour bytes are scaled to the 0 to 1 range, so 255 becomes 1.0. Only the look of
        // the button changes here; clicks are not blocked.
        storageBuyButton->set_color(MorvaEngine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f});
    }
}

void CharacterLinkView::OnClickExtendMaxCharacter() { command->RequestExtendMaxCharacter(); }

void CharacterLinkView::OpenSortPanel() {
    // With no characters there is nothing to sort, and a panel that is already open is not started
    // a second time.
    if (!sortPanel || sortPanel->get_gameObject()->get_activeInHierarchy() || viewModel->Characters->get_Count() == 0)
        return;
    GameObject* panel = sortPanel->get_gameObject();
    panel->SetActive(true);
    // The panel is activated and shrunk to almost nothing before the transition scales it up to
    // full size. The transition reports its end to this object by method name.
    panel->get_transform()->set_localScale(Vector3{0.0001f, 0.0001f, 0.0001f});
    Vantor::Utils::TransitionUtils::PopupScaleIn(panel, Vector3{1, 1, 1}, MORVA_LITERAL("OnCompletedTransition"),
                                                 get_gameObject());
    CharacterLinkView* self = this;
    sortPanel->Initialize(managed::NewDelegate<Vantor::Common::SortCharacterPanel::SortAction>(
                              [self](SortCharacterCondition* c) { self->OnSort(c); }),
                          viewModel->SortCondition);
    auto* manager = Vantor::Common::SceneManager::get_Instance();
    Model::SceneParameter* bag = manager->GetParameter(Vantor::Common::Scenes::CharacterPowerup);
    // The open state is kept in the scene's parameters, where other code of that scene can read
    // it. OnSort sets it back to false.
    bag->Set("isSortPopupOn", true);
    manager->StoreParameter(Vantor::Common::Scenes::CharacterPowerup, bag);
}

void CharacterLinkView::OnSort(SortCharacterCondition* condition) {
    if (condition == nullptr) return;
    // The model keeps the new condition, so that UpdateCharacter sorts a refreshed list in the
    // same way. The writes below cover the next start, when the view model reads them back.
    viewModel->SortCondition = condition;
    PlayerPrefsManager::SetInt(MORVA_LITERAL(PlayerPrefsManager::PrefsSortCharacterLinkType),
                               int32_t(condition->get_SortType()));
    PlayerPrefsManager::SetInt(MORVA_LITERAL(PlayerPrefsManager::PrefsSortCharacterLinkOrder),
                               int32_t(condition->get_SortOrder()));
    PlayerPrefsManager::SetString(MORVA_LITERAL(PlayerPrefsManager::PrefsSortCharacterLinkAttr),
                                  SortCharacterCondition::ConvertAttributesToJsonString(condition->get_SortAttrs()));
    command->SortCharacterList(condition);
    auto* manager = Vantor::Common::SceneManager::get_Instance();
    Model::SceneParameter* bag = manager->GetParameter(Vantor::Common::Scenes::CharacterPowerup);
    bag->Set("isSortPopupOn", false);
    manager->StoreParameter(Vantor::Common::Scenes::CharacterPowerup, bag);
}

void CharacterLinkView::OnClickBack(System::Action* success) {
    // The ids are taken from the slot views in drawing order. Open and locked slots have no
    // character and are left out, so an empty list means that every link was removed or none
    // existed.
    auto* ids = managed::New<CharacterLinkCommand::IdList>();
    for (CharacterLinkSlotView* slot : *linkedSlotViewList) {
        if (slot->get_Character() != nullptr) ids->Add(slot->get_Character()->get_Id());
    }
    command->ApplyLink(ids, success);
}

void CharacterLinkView::OnClickGotoTeamTop() {
    Vantor::Common::SceneManager::get_Instance()->NextScene(Vantor::Common::Scenes::TeamEdit, nullptr, nullptr, true);
}

void CharacterLinkView::UpdatePowerupParent(GameObject* parent) { command->SetParentObject(parent); }

void CharacterLinkView::UpdateCharacterModel() { command->UpdateCharacter(); }

void CharacterLinkView::OpenFirstViewTutorial(Vantor::Menus::CharacterTheater::CharacterTheaterController* theater) {
    String* key = MORVA_LITERAL(PlayerPrefsManager::PrefsFirstViewTutorialCharacterLink);
    // The default of true stands for a player who has not opened the tab before. The flag is
    // cleared before playback, so opening the tab again does not start the tutorial a second time.
    if (!PlayerPrefsManager::GetBool(key, true)) return;
    PlayerPrefsManager::SetBool(key, false);
    if (theater != nullptr && managed::IsAlive(theater)) theater->Play(9003, true, false, nullptr);
}

// --- scene ---

void CharacterLinkScene::Initialize() {
    // The base character is handed over through the parameters of the power-up scene under the key
    // below; a missing entry gives null.
    auto* manager = Vantor::Common::SceneManager::get_Instance();
    auto* shown =
        manager->GetParameter(Vantor::Common::Scenes::CharacterPowerup)->Get<CharacterModel*>("character", nullptr);
    viewModel = managed::New<CharacterLinkViewModel>();
    command = managed::New<CharacterLinkCommand>(viewModel.Get());
    // The view binds to the model before the command fills it, so that its handlers are in place
    // when the values arrive.
    if (view) view->Initialize(viewModel.Get(), command.Get());
    // Without a base the tab stays empty.
    if (shown != nullptr) command->UpdateCharacter(shown);
}

}  // namespace Vantor::Menus::CharacterLink

MORVA_BIND(CharacterLinkViewModel) {
    MORVA_FIELD(BaseCharacter);
    MORVA_FIELD(IsEditable);
    MORVA_FIELD(LinkedCharacters);
    MORVA_FIELD(Characters);
    MORVA_FIELD(MaxCharacter);
    // Unlike its neighbours this is a plain reference and not a bindable value: replacing it
    // notifies nobody, which is why OnSort calls SortCharacterList itself.
    MORVA_FIELD(SortCondition);
}

namespace Vantor::Menus::CharacterLink {

MORVA_BIND(CharacterLinkCommand) {
    MORVA_FIELD(viewModel, managed::FieldAttr::Private);
    MORVA_FIELD(character, managed::FieldAttr::Private);
    MORVA_FIELD(slotEdited, managed::FieldAttr::Private);
    MORVA_FIELD(parent, managed::FieldAttr::Private);
    // UpdateCharacter and ApplyLink exist in two forms each, so their signatures are spelled out;
    // the name alone would be ambiguous.
    MORVA_OVERLOAD(UpdateCharacter, (void(CharacterModel*))).Params("character");
    MORVA_OVERLOAD(UpdateCharacter, (void()));
    MORVA_METHOD(UpdateSlot).Params("index, character");
    MORVA_METHOD(SortCharacterList).Params("condition");
    MORVA_OVERLOAD(ApplyLink, (void(IdList*, Success*))).Params("linkedIds, success");
    MORVA_OVERLOAD(ApplyLink, (void(int32_t, IdList*, Success*))).Params("characterId, linkedIds, success");
    MORVA_METHOD(RequestExtendMaxCharacter);
    MORVA_METHOD(SetParentObject).Params("parent");
}

MORVA_BIND(CharacterLinkSlotView) {
    MORVA_FIELD(characterThumbnail);
    MORVA_FIELD(descriptionLabel);
    MORVA_FIELD(slotViewObject);
    MORVA_FIELD(emptyViewObject);
    MORVA_FIELD(lockedSprite);
    MORVA_FIELD(selectArrow);
    MORVA_FIELD(detachMaskObject);
    MORVA_FIELD(DescriptionHover);
    MORVA_FIELD(Selected);
    MORVA_FIELD(ListDropped);
    MORVA_FIELD(SlotDragStarted);
    MORVA_FIELD(slotWidget, managed::FieldAttr::Private);
    MORVA_FIELD(Character, managed::FieldAttr::Private);
    MORVA_FIELD(onTapThumbnail, managed::FieldAttr::Private);
    MORVA_METHOD(Initialize).Params("character, baseCharacter, onTap");
    MORVA_PROPERTY(IsEmpty);
    MORVA_PROPERTY(IsRequireUnlockSoul);
    MORVA_PROPERTY(IsSelectable);
    MORVA_PROPERTY(IsDetachable);
    MORVA_PROPERTY(SlotDepth);
    MORVA_METHOD(OnItemSelected);
}

MORVA_BIND(CharacterLinkCharacterListItemView) {
    MORVA_FIELD(characterThumbnail);
    MORVA_FIELD(characterName);
    MORVA_FIELD(descriptionLabel);
    MORVA_FIELD(disabledMask);
    MORVA_FIELD(messageMask);
    MORVA_FIELD(messageLabel);
    MORVA_FIELD(linkMarkObject);
    MORVA_FIELD(toggle);
    MORVA_FIELD(SelectionChanged);
    MORVA_FIELD(SlotDropped);
    MORVA_FIELD(SlotDroppingCheck);
    MORVA_FIELD(Character, managed::FieldAttr::Private);
    MORVA_PROPERTY(IsEnabled);
    MORVA_PROPERTY(IsMessageVisibled);
    MORVA_METHOD(SetMessage).Params("text");
    MORVA_METHOD(OnItemSelected);
}

MORVA_BIND(CharacterLinkView) {
    MORVA_FIELD(characterThumbnail);
    MORVA_FIELD(characterLevelLabel);
    MORVA_FIELD(hpValueLabel);
    MORVA_FIELD(hpDiffLabel);
    MORVA_FIELD(attackValueLabel);
    MORVA_FIELD(attackDiffLabel);
    MORVA_FIELD(defenceValueLabel);
    MORVA_FIELD(defenceDiffLabel);
    MORVA_FIELD(criticalValueLabel);
    MORVA_FIELD(criticalDiffLabel);
    MORVA_FIELD(spValueLabel);
    MORVA_FIELD(spDiffLabel);
    MORVA_FIELD(limitBreakLevelContainer);
    MORVA_FIELD(characterLinkSlotsGrid);
    MORVA_FIELD(characterListGrid);
    MORVA_FIELD(characterListScrollView);
    MORVA_FIELD(sortPanel);
    MORVA_FIELD(cannotEditObject);
    MORVA_FIELD(extendCharacterObject);
    MORVA_FIELD(hasNoSlotsObject);
    MORVA_FIELD(dropAreaMask);
    MORVA_FIELD(characterListCount);
    MORVA_FIELD(storageBuyButton);
    MORVA_FIELD(viewModel, managed::FieldAttr::Private);
    MORVA_FIELD(command, managed::FieldAttr::Private);
    MORVA_FIELD(selection, managed::FieldAttr::Private);
    MORVA_FIELD(linkedSlotViewList, managed::FieldAttr::Private);
    MORVA_FIELD(characterList, managed::FieldAttr::Private);
    MORVA_METHOD(Initialize).Params("viewModel, command");
    MORVA_METHOD(OnClickExtendMaxCharacter);
    MORVA_METHOD(OpenSortPanel);
    // OpenSortPanel passes this name as text to the transition, so the two have to be changed
    // together.
    MORVA_METHOD(OnCompletedTransition);
    MORVA_METHOD(OnClickBack).Params("success");
    MORVA_METHOD(OnClickGotoTeamTop);
    MORVA_METHOD(UpdatePowerupParent).Params("parent");
    MORVA_METHOD(UpdateCharacterModel);
    MORVA_METHOD(OpenFirstViewTutorial).Params("theater");
}

MORVA_BIND(CharacterLinkScene) {
    MORVA_FIELD(view);
    MORVA_FIELD(viewModel, managed::FieldAttr::Private);
    MORVA_FIELD(command, managed::FieldAttr::Private);
    MORVA_METHOD(Initialize);
}

}  // namespace Vantor::Menus::CharacterLink
