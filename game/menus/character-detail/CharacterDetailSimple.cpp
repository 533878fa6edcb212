/*
 * Shows a reduced character detail: one character's values, its link skill and its link slots. The
 * scene creates view model and command, lets the view bind its handler, then pushes the character
 * from the scene parameters through the command. That change event runs OnChangeCharacter, which
 * fills the labels and calls the three update methods for limit break, skill and slot grid. The
 * grid creates one item per slot, and each item draws itself as locked, empty or filled. Binding
 * has to come before the push, since the view draws only in answer to the event.
 */
#include "game/menus/character-detail/CharacterDetailSimple.h"

#include <string>

#include "framework/bindings/BindableObject.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/GridChildren.h"
#include "game/common/I18n.h"
#include "game/common/SceneGraphUtils.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/StringUtils.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MCharacterLinkSlot.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/model/CharacterLinkModel.h"
#include "game/model/CharacterModel.h"
#include "game/model/CharacterSkillModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace Vantor::Menus::CharacterDetailSimple {
namespace {
using Model::CharacterModel;
using MorvaEngine::GameObject;
using System::String;
namespace Orvels = Model::Orvels;

String* S(const std::string& text) { return String::New(text); }
// The widget helpers skip one that is unassigned or destroyed, so a layout may leave out labels
// without any check at the calls.
void SetText(UILabel* label, String* text) {
    if (managed::IsAlive(label)) label->set_text(text);
}
void SetAlpha(UISprite* sprite, float alpha) {
    if (managed::IsAlive(sprite)) sprite->set_alpha(alpha);
}
// The one test for a filled slot: no info, no skill list and an empty list all count as unfilled.
// The grid and the slot item both use it, so they agree on what is empty.
bool HasSkills(Model::CharacterLinkInfoModel* info) {
    return info != nullptr && info->get_SkillList() != nullptr && info->get_SkillList()->Length() > 0;
}
// The thumbnail's own view without loupe, level and limit break.
void PlainThumbnail(Vantor::Common::CharacterThumbnailHolder* holder, CharacterModel* character) {
    if (!managed::IsAlive(holder)) return;
    holder->Initialize(character);
    // Asked for after Initialize, and null is tolerated. The three parts are switched off last, so
    // whatever Initialize showed of them does not remain.
    if (Vantor::Common::CharacterThumbnailView* thumb = holder->get_Thumbnail()) {
        thumb->VisibleLoupe(false);
        thumb->VisibleLevel(false);
        thumb->VisibleLimitBreakLevel(false);
    }
}
}  // namespace

CharacterDetailSimpleViewModel::CharacterDetailSimpleViewModel() : character(managed::New<CharacterValue>()) {}

// Passes the value straight to set_Value, without the forced update for an unchanged object that
// the full screen's command has. The scene calls it once per set-up.
void CharacterDetailSimpleCommand::UpdateCharacter(CharacterModel* value) {
    viewModel->get_Character()->set_Value(value);
}

// --- slot item ---

void CharacterDetailSimpleCharaLinkItemView::NoSkill() {
    // Hides the attribute sprite by alpha and leaves its object active. The name label is not
    // touched, because the callers put different texts there.
    SetAlpha(linkSkillAttrSprite.Get(), 0.0f);
    SetText(linkSkillUpperLabel.Get(), MORVA_LITERAL("---"));
}

// Picks one of three looks. Locked wins over everything and ignores info, so info may be null
// then; an unlocked slot without skills shows the no-setting text; only the last case builds a
// thumbnail and reads the skill.
void CharacterDetailSimpleCharaLinkItemView::Initialize(Model::CharacterLinkInfoModel* info, bool locked) {
    if (locked) {
        SetAlpha(lockIcon.Get(), 1.0f);
        SetText(linkSkillNameLabel.Get(), I18n::GetMessage(lockedKey));
        NoSkill();
        return;
    }
    SetAlpha(lockIcon.Get(), 0.0f);
    if (!HasSkills(info)) {
        SetText(linkSkillNameLabel.Get(), I18n::GetMessage(noSettingKey));
        NoSkill();
        return;
    }
    Orvels::MCharacter* master = nullptr;
    // Returning false ends the iteration, so the first row found is taken and the others are not
    // visited. With no row, master stays null.
    managed::ForEach<Orvels::MCharacter*>(
        Orvels::MCharacter::LoadAll(S("id = '" + std::to_string(info->get_MCharacterId()) + "'"))->GetEnumerator(),
        [&master](Orvels::MCharacter* row) {
            master = row;
            return false;
        });
    // A missing master record costs only the thumbnail; the skill text below is still filled in.
    if (master != nullptr) {
        PlainThumbnail(characterThumbnail.Get(), managed::New<CharacterModel>(master));
        if (characterThumbnail)
            characterThumbnail->get_transform()->set_localScale(MorvaEngine::Vector3{0.5f, 0.5f, 0.5f});
    }
    UpdateSkillStatus(info);
}

// Shows only the first entry of the skill list. An empty info, a null entry and a skill that could
// not be created all end in the same place: name cleared and NoSkill applied.
void CharacterDetailSimpleCharaLinkItemView::UpdateSkillStatus(Model::CharacterLinkInfoModel* info) {
    Model::CharacterSkillModel* skill = nullptr;
    if (HasSkills(info)) {
        Model::CharacterLinkInfoTypeValue* entry = (*info->get_SkillList())[0];
        if (entry != nullptr)
            skill = Model::CharacterSkillModel::CreateFromTypeAndValue(entry->get_Type(), entry->get_Value());
    }
    // On success only the name label is written, with the link skill's description; the attribute
    // sprite and the upper label keep what they had.
    if (skill != nullptr) {
        SetText(linkSkillNameLabel.Get(), skill->get_LinkSkillDescription());
        return;
    }
    SetText(linkSkillNameLabel.Get(), String::Empty());
    NoSkill();
}

// --- view ---

void CharacterDetailSimpleView::Initialize(CharacterDetailSimpleViewModel* model,
                                           CharacterDetailSimpleCommand* simpleCommand) {
    viewModel = model;
    command = simpleCommand;
    CharacterDetailSimpleView* self = this;
    // The handler forwards to OnChangeCharacter, so from here on a change of the character value
    // redraws the view. Nothing is drawn by this method itself.
    model->get_Character()->Bind(managed::NewDelegate<CharacterDetailSimpleViewModel::CharacterValue::Handler>(
        [self](System::Object* sender, CharacterDetailSimpleViewModel::CharacterValue::Args* e) {
            self->OnChangeCharacter(sender, e);
        }));
}

// Guards the label and leaves the formatting to the shared helper. Callers pass the full value
// first and its correction second.
void CharacterDetailSimpleView::SetParamDelta(UILabel* label, int32_t value, int32_t correction) {
    if (managed::IsAlive(label)) Utils::StringUtils::SetDeltaValueUILabel(label, value, correction);
}

// The second parameter is declared as a plain object and cast without a check, so this must be
// called only with the change arguments of the character value.
void CharacterDetailSimpleView::OnChangeCharacter(System::Object*, System::Object* change) {
    CharacterModel* c = static_cast<CharacterDetailSimpleViewModel::CharacterValue::Args*>(change)->get_NewValue();
    // Without a character the view is left as it stands; no label is cleared. This also covers a
    // scene opened without the "character" parameter.
    if (c == nullptr) return;
    PlainThumbnail(characterThumbnail.Get(), c);
    // Level 12 of at most 40 gives "Lv.12/40".
    SetText(level.Get(), S("Lv." + std::to_string(c->get_Level()) + "/" + std::to_string(c->get_MaxLevel())));
    SetText(hpValue.Get(), S(std::to_string(c->get_Hp())));
    SetParamDelta(hpDelta.Get(), c->get_Hp(), c->get_CorrectionHp());
    SetText(spValue.Get(), S(std::to_string(c->get_Sp())));
    SetParamDelta(spDelta.Get(), c->get_Sp(), c->get_CorrectionSp());
    SetText(defValue.Get(), S(std::to_string(c->get_Def())));
    SetParamDelta(defDelta.Get(), c->get_Def(), c->get_CorrectionDef());
    SetText(atkValue.Get(), S(std::to_string(c->get_Atk())));
    SetParamDelta(atkDelta.Get(), c->get_Atk(), c->get_CorrectionAtk());
    SetText(crtValue.Get(), S(std::to_string(c->get_Crt())));
    SetParamDelta(crtDelta.Get(), c->get_Crt(), c->get_CorrectionCrt());
    SetText(characterName.Get(), I18n::GetMessage(c->get_Name(), nullptr));
    UpdateLimitBreak(c);
    UpdateSkillStatus(c);
    UpdateLinksGrid(c);
}

// The marks are children named from 0, so a limit break level of 3 switches on Level_0, Level_1
// and Level_2. Level 0 touches none.
void CharacterDetailSimpleView::UpdateLimitBreak(CharacterModel* c) {
    if (!limitBreak) return;
    for (int32_t i = 0; i < c->get_LimitBreakLevel(); ++i) {
        MorvaEngine::Transform* mark = limitBreak->get_transform()->Find(S("Level_" + std::to_string(i)));
        // The names are taken to be gapless: the first missing mark ends the loop, which also
        // limits a level higher than the number of marks in the layout.
        if (mark == nullptr) break;
        if (auto* sprite = mark->get_gameObject()->GetComponent<UISprite>()) sprite->set_spriteName(S("limitbreak_on"));
    }
}

// The link skill's name comes from the master's soul pieces, while its description depends on what
// this character has unlocked. So a skill can be named here before it is usable.
void CharacterDetailSimpleView::UpdateSkillStatus(CharacterModel* c) {
    Orvels::MCharacter* master = c->get_Master();
    Orvels::MSoulPiece* link = nullptr;
    if (master != nullptr) {
        managed::ForEach<Orvels::MSoulPiece*>(
            Orvels::MSoulPiece::GetAllPieces(master->get_MSoulPiecePatternId())->GetEnumerator(),
            [&link](Orvels::MSoulPiece* piece) {
                // Returning true moves on to the next piece; the first one flagged as link skill
                // is kept and ends the search.
                if (piece->get_IsLinkSkill() != 1) return true;
                link = piece;
                return false;
            });
    }
    // Reached for a missing master record as well as for a pattern without a link piece. Both
    // descriptions are cleared, so no text of a previously shown character remains.
    if (link == nullptr) {
        SetText(linkSkillNameLabel.Get(), String::Empty());
        SetText(linkSkillDescLabel.Get(), String::Empty());
        SetAlpha(linkSkillAttrSprite.Get(), 0.0f);
        SetText(linkSkillUpperLabel.Get(), MORVA_LITERAL("---"));
        return;
    }
    // One key serves two messages: type "x" gives "soullink_x" for the name and
    // "soullink_x_locked" for the description while nothing is unlocked. A null type leaves just
    // the prefix.
    const std::string key = "soullink_" + (link->get_Type() ? link->get_Type()->ToUTF8() : std::string());
    SetText(linkSkillNameLabel.Get(), I18n::GetMessage(key.c_str()));
    auto* skills = c->get_UnlockedSkills();
    if (skills != nullptr && skills->Length() > 0) {
        // Takes the first unlocked skill, and the length check in the condition is what makes
        // index 0 valid.
        SetText(linkSkillDescLabel.Get(), (*skills)[0]->get_LinkSkillDescription());
    } else {
        SetText(linkSkillDescLabel.Get(), I18n::GetMessage((key + "_locked").c_str()));
    }
}

// Rebuilds the grid from scratch. The old items are removed before any of the early returns, so a
// character without slots or link data does not keep the slots of the one before.
void CharacterDetailSimpleView::UpdateLinksGrid(CharacterModel* c) {
    if (!linksGrid) return;
    MorvaEngine::Transform* slots = linksGrid->get_transform();
    Vantor::Common::DestroyChildren(slots);
    Orvels::MCharacterLinkSlot* row = nullptr;
    // Takes the first slot row for the character's rarity; without one the slot count below is 0
    // and the no-slot label is shown.
    managed::ForEach<Orvels::MCharacterLinkSlot*>(
        Orvels::MCharacterLinkSlot::LoadAll(S("rarity = '" + std::to_string(c->get_Rarity()) + "'"))->GetEnumerator(),
        [&row](Orvels::MCharacterLinkSlot* found) {
            row = found;
            return false;
        });
    // The character's own slot count is used unless it is 0; then the rarity's initial quantity
    // applies, or 0 without a row. A character with 0 slots on a row starting with 2 is treated as
    // having 2 unlocked.
    const int32_t unlocked =
        c->get_LinkSlotCount() != 0 ? c->get_LinkSlotCount() : (row != nullptr ? row->get_InitUnlockSlotQuantity() : 0);
    const int32_t count = row != nullptr ? row->get_SlotQuantity() : 0;
    // Set in both directions, so the label also disappears again when a character with slots
    // follows.
    if (noSlotLabel) noSlotLabel->get_gameObject()->SetActive(count == 0);
    if (count == 0) return;
    Model::CharacterLinkModel* link = c->get_CharacterLink();
    if (link == nullptr) return;
    auto* infos = link->get_CharacterLinkInfoModels();
    // The info array may be shorter than the slot count, or null; slots past its end are handled
    // as having no info.
    const int32_t known = infos != nullptr ? infos->Length() : 0;
    // With 4 slots, 2 unlocked and one info that has skills, slot 0 is filled, slot 1 shows no
    // setting, and slots 2 and 3 are locked.
    for (int32_t i = 0; i < count; ++i) {
        if (!charaLinkItemPrefab) break;
        auto* item = managed::As<GameObject*>(MorvaEngine::Object::Instantiate(charaLinkItemPrefab.Get()));
        if (item == nullptr) continue;
        // Activated explicitly, so items appear even when the prefab itself is inactive.
        item->SetActive(true);
        if (auto* view = item->GetComponent<CharacterDetailSimpleCharaLinkItemView>()) {
            Model::CharacterLinkInfoModel* info = i < known ? (*infos)[i] : nullptr;
            // A slot with skills is drawn as filled without looking at the unlocked count; the
            // lock applies only to slots with nothing in them.
            if (HasSkills(info)) {
                view->Initialize(info, false);
            } else {
                view->Initialize(nullptr, i >= unlocked);
            }
        }
        // The scale is written after the parent, so the item ends at 1 under the grid whatever the
        // change of parent did to it.
        item->get_transform()->set_parent(slots);
        item->get_transform()->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});
        // Raises the item's whole hierarchy by the same amount, which keeps the order of the
        // widgets within it.
        Utils::DepthUtils::AddDepthRecursively(item, 15);
    }
    // Laid out once, after the loop, when all items are children of the grid.
    linksGrid->Reposition();
}

void CharacterDetailSimpleView::OnClickClose() { Vantor::Common::SceneManager::get_Instance()->BackScene(); }

// --- scene ---

void CharacterDetailSimpleScene::RegisteringTaskPhase() {
    CharacterDetailSimpleScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

// Runs through without waiting for anything: there are no awaited loads and no failure path, so
// the task completes in the same call.
void CharacterDetailSimpleScene::Initialize() {
    viewModel = managed::New<CharacterDetailSimpleViewModel>();
    command = managed::New<CharacterDetailSimpleCommand>(viewModel.Get());
    // A missing view is skipped and the task still completes; the value is then set with no
    // handler from this view.
    if (characterDetailSimpleView) characterDetailSimpleView->Initialize(viewModel.Get(), command.Get());
    Model::SceneParameter* bag =
        Vantor::Common::SceneManager::get_Instance()->GetParameter(Vantor::Common::Scenes::CharacterDetailSimple);
    // Comes after the view's Initialize, so the bound handler receives this change. A missing
    // parameter gives null, which the handler ignores.
    command->UpdateCharacter(bag->Get<CharacterModel*>("character", nullptr));
    CompleteTask();
}

MORVA_BIND(CharacterDetailSimpleViewModel) {
    MORVA_FIELD(character);
    MORVA_GETTER(Character);
}

MORVA_BIND(CharacterDetailSimpleCommand) {
    MORVA_FIELD(viewModel);
    MORVA_METHOD(UpdateCharacter);
}

// Exposes the slot item by name. NoSkill is not listed, being a helper of the two registered
// methods.
MORVA_BIND(CharacterDetailSimpleCharaLinkItemView) {
    MORVA_FIELD(characterThumbnail);
    MORVA_FIELD(lockIcon);
    MORVA_FIELD(linkSkillNameLabel);
    MORVA_FIELD(linkSkillUpperLabel);
    MORVA_FIELD(linkSkillAttrSprite);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(UpdateSkillStatus);
}

// Fields are registered under their member names, so renaming a member in the class means changing
// its entry here as well.
MORVA_BIND(CharacterDetailSimpleView) {
    MORVA_FIELD(characterName);
    MORVA_FIELD(level);
    MORVA_FIELD(hpValue);
    MORVA_FIELD(hpDelta);
    MORVA_FIELD(spValue);
    MORVA_FIELD(spDelta);
    MORVA_FIELD(defValue);
    MORVA_FIELD(defDelta);
    MORVA_FIELD(atkValue);
    MORVA_FIELD(atkDelta);
    MORVA_FIELD(crtValue);
    MORVA_FIELD(crtDelta);
    MORVA_FIELD(noSlotLabel);
    MORVA_FIELD(linkSkillNameLabel);
    MORVA_FIELD(linkSkillDescLabel);
    MORVA_FIELD(linkSkillUpperLabel);
    MORVA_FIELD(skillStatus);
    MORVA_FIELD(limitBreak);
    MORVA_FIELD(characterThumbnail);
    MORVA_FIELD(linksGrid);
    MORVA_FIELD(linkSkillAttrSprite);
    MORVA_FIELD(charaLinkItemPrefab);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnChangeCharacter);
    MORVA_METHOD(UpdateLimitBreak);
    MORVA_METHOD(UpdateSkillStatus);
    MORVA_METHOD(UpdateLinksGrid);
    MORVA_METHOD(SetParamDelta);
    MORVA_METHOD(OnClickClose);
}

MORVA_BIND(CharacterDetailSimpleScene) {
    MORVA_FIELD(characterDetailSimpleView);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    MORVA_METHOD(Initialize);
}

}  // namespace Vantor::Menus::CharacterDetailSimple
