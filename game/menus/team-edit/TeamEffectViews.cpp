/*
 * Fills in widgets that already exist in the scene objects, finding labels and sprites by child
 * name and skipping those that are missing. A block hands its effects to its rows in order, and
 * each row turns one effect into a name and at most two bonuses. The character panel works
 * separately: it adds link and effect bonuses to each base stat and shows the base beside the
 * change. Both read bonuses through pointers to the effect's getters, so one loop serves all five
 * stats. Nothing is kept between calls except what the widgets show, so new data needs a new call.
 */
#include "game/menus/team-edit/TeamEffectViews.h"

#include <string>

#include "game/common/CharacterThumbnail.h"
#include "game/common/I18n.h"
#include "game/common/StringUtils.h"
#include "game/common/WidgetUtils.h"
#include "game/masterdata/records/MTeamEffect.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace Vantor::Menus::TeamEdit {
namespace {
using Model::Orvels::MTeamEffect;
using MorvaEngine::GameObject;
using System::String;

// Ties a bonus getter to the message key of its label and the sprite name of its icon. A stat
// missing from the table below is never listed in an effect row.
struct Stat {
    int32_t (MTeamEffect::*bonus)() const;
    const char* labelKey;
    const char* icon;
};
// The order bonuses are listed in.
constexpr Stat kStats[] = {{&MTeamEffect::get_Atk, "common_atk", "ico_attack"},
                           {&MTeamEffect::get_Def, "common_def", "ico_defense"},
                           {&MTeamEffect::get_Hp, "common_hp", "ico_hp"},
                           {&MTeamEffect::get_Crt, "common_crt", "ico_critical"},
                           {&MTeamEffect::get_Sp, "common_sp", "ico_skillpoint"}};

constexpr MorvaEngine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr MorvaEngine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// Null when the row is gone or has no child of that name, which lets callers chain lookups without
// checking each step.
GameObject* Child(GameObject* row, const char* name) {
    if (!managed::IsAlive(row)) return nullptr;
    MorvaEngine::Transform* child = row->get_transform()->Find(String::New(name));
    return child != nullptr ? child->get_gameObject() : nullptr;
}
namespace Widgets = ::Vantor::Common::Widgets;
// Null if either the child or the component on it is missing, so each use tests the result before
// writing to it.
template <class W>
W* Widget(GameObject* row, const char* name) {
    GameObject* child = Child(row, name);
    return child != nullptr ? child->GetComponent<W>() : nullptr;
}
// Covers a missing list and a list shorter than the two rows asked for; the index must not be
// negative.
GameObject* ParamRow(TeamEffectView::GameObjectList* rows, int32_t i) {
    return rows != nullptr && i < rows->Count() ? (*rows)[i] : nullptr;
}
}  // namespace

// --- TeamEffectView ---

void TeamEffectView::Initialize(MTeamEffect* effect) {
    SetModel(effect);
    // Needed on reuse: the container deactivates the rows it has no effect for, and this brings
    // such a row back.
    get_gameObject()->SetActive(true);
}

// The effect must not be null. Non-zero bonuses are gathered first and then laid into the rows, so
// zeros leave no gap. With Atk 10, Def 0, Hp -5 and Crt 3, row 0 shows Atk in green, row 1 shows
// Hp in red, and Crt is dropped.
void TeamEffectView::SetModel(MTeamEffect* effect) {
    auto* items = managed::New<System::Collections::Generic::List<Item*>>();
    for (const Stat& stat : kStats) {
        const int32_t value = (effect->*stat.bonus)();
        if (value != 0)
            items->Add(managed::New<Item>(I18n::GetMessage(String::New(stat.labelKey), nullptr), String::New(stat.icon),
                                          value));
    }
    for (int32_t i = 0; i < 2; ++i) {
        GameObject* row = ParamRow(effectParams.Get(), i);
        const bool shown = i < items->Count();
        // Visibility is set on the parts both ways, so a part hidden by an earlier effect returns.
        // The row object's own active state is left alone here.
        for (const char* part : {"Name", "Value", "Icon"}) Widgets::Show(Child(row, part), shown);
        if (!shown) continue;
        Item* item = (*items)[i];
        if (UILabel* name = Widget<UILabel>(row, "Name")) name->set_text(item->AttrName);
        if (UILabel* value = Widget<UILabel>(row, "Value")) {
            value->set_text(Utils::StringUtils::GetStringValueWithSign(item->Value));
            // Zero never gets this far, so green means a real gain.
            value->set_color(item->Value < 0 ? kRed : kGreen);
        }
        if (UISprite* icon = Widget<UISprite>(row, "Icon")) icon->set_spriteName(item->IconName);
    }
    auto* values = managed::New<System::Collections::Generic::Dictionary<String*, String*>>();
    const MTeamEffect::Nullable rarity = effect->get_ConditionRarity();
    // The key is set even when the effect has no rarity condition, so the name's message can
    // always look it up.
    values->set_Item(MORVA_LITERAL("rarity"),
                     rarity.hasValue ? String::New(std::to_string(rarity.value)) : String::Empty());
    if (managed::IsAlive(Name.Get())) Name->set_text(I18n::GetMessage(effect->get_EffectName(), values));
}

void TeamEffectView::CreateNothing() {
    if (managed::IsAlive(Name.Get())) Name->set_text(MORVA_LITERAL("-"));
    for (int32_t i = 0; i < 2; ++i) {
        GameObject* row = ParamRow(effectParams.Get(), i);
        for (const char* part : {"Name", "Value", "Icon"}) Widgets::Show(Child(row, part), false);
        // The row object itself stays shown, with its three parts hidden.
        Widgets::Show(row, true);
    }
}

// --- TeamEffectContainerView ---

void TeamEffectContainerView::Initialize(EffectList* effects) {
    InitCoodinate();
    SetModels(effects);
}

void TeamEffectContainerView::InitCoodinate() {
    MorvaEngine::Transform* transform = get_transform();
    transform->set_position(MorvaEngine::Vector3{0.0f, 0.0f, 0.0f});
    transform->set_localScale(MorvaEngine::Vector3::get_one());
    transform->set_rotation(MorvaEngine::Quaternion::get_identity());
}

void TeamEffectContainerView::SetModels(EffectList* effects) {
    const int32_t count = effects != nullptr ? effects->Count() : 0;
    // Walks the views, not the effects: with three views and two effects, views 0 and 1 are filled
    // and view 2 is deactivated. A null effect list deactivates them all, and a dead view still
    // uses up its index, so that effect is not shown.
    for (int32_t k = 0; teamEffectViews && k < teamEffectViews->Count(); ++k) {
        TeamEffectView* view = (*teamEffectViews)[k];
        if (!managed::IsAlive(view)) continue;
        if (k < count)
            view->Initialize((*effects)[k]);
        else
            view->get_gameObject()->SetActive(false);
    }
}

// --- CharacterStatusView ---

void CharacterStatusView::Initialize(Model::CharacterModel* character, EffectArray* effects) {
    if (character != nullptr) {
        struct Row {
            GameObject* row;
            int32_t base, link;
            int32_t (MTeamEffect::*bonus)() const;
        };
        // Each entry must pair a stat's row, base, link value and bonus getter; a mix-up would
        // compile, since the types are the same.
        const Row rows[] = {{Hp.Get(), character->get_Hp(), character->get_CharacterLinkHp(), &MTeamEffect::get_Hp},
                            {Atk.Get(), character->get_Atk(), character->get_CharacterLinkAtk(), &MTeamEffect::get_Atk},
                            {Def.Get(), character->get_Def(), character->get_CharacterLinkDef(), &MTeamEffect::get_Def},
                            {Crt.Get(), character->get_Crt(), character->get_CharacterLinkCrt(), &MTeamEffect::get_Crt},
                            {Sp.Get(), character->get_Sp(), character->get_CharacterLinkSp(), &MTeamEffect::get_Sp}};
        for (const Row& r : rows) {
            // With base 100, link 20 and effects giving 10 and -5, the total is 125: "Value" shows
            // 100 and "DiffValue" is set from 100 and 125. Null entries in the array are skipped.
            int32_t total = r.base + r.link;
            for (int32_t i = 0; effects != nullptr && i < effects->Length(); ++i)
                if ((*effects)[i] != nullptr) total += ((*effects)[i]->*r.bonus)();
            SetValue(r.row, r.base);
            SetDeltaValue(r.row, r.base, total);
        }
    } else {
        Reset();
    }
    // Runs for a null character too, so the thumbnail is updated along with the zeroed stats.
    if (managed::IsAlive(thumbnail.Get())) thumbnail->Initialize(character);
}

void CharacterStatusView::Reset() {
    for (GameObject* row : {Hp.Get(), Atk.Get(), Def.Get(), Crt.Get(), Sp.Get()}) {
        SetValue(row, 0);
        // Equal base and total mean no change, which replaces the difference left by the previous
        // character.
        SetDeltaValue(row, 0, 0);
    }
}

void CharacterStatusView::SetValue(GameObject* row, int32_t value) {
    if (UILabel* label = GetUILabel(row, "Value")) label->set_text(String::New(std::to_string(value)));
}

void CharacterStatusView::SetDeltaValue(GameObject* row, int32_t base, int32_t total) {
    if (UILabel* label = GetUILabel(row, "DiffValue")) Utils::StringUtils::SetDeltaValueUILabel(label, base, total);
}

UILabel* CharacterStatusView::GetUILabel(GameObject* row, const char* childName) {
    return Widget<UILabel>(row, childName);
}

MORVA_BIND(TeamEffectView::Item) {
    MORVA_FIELD(AttrName);
    MORVA_FIELD(IconName);
    MORVA_FIELD(Value);
}

MORVA_BIND(TeamEffectView) {
    MORVA_FIELD(Name);
    MORVA_FIELD(effectParams);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(SetModel);
    MORVA_METHOD(CreateNothing);
}

MORVA_BIND(TeamEffectContainerView) {
    MORVA_FIELD(teamEffectViews);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(InitCoodinate);
    MORVA_METHOD(SetModels);
}

MORVA_BIND(CharacterStatusView) {
    MORVA_FIELD(Hp);
    MORVA_FIELD(Atk);
    MORVA_FIELD(Def);
    MORVA_FIELD(Crt);
    MORVA_FIELD(Sp);
    MORVA_FIELD(thumbnail);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(Reset);
}

MORVA_BIND(TeamEditNotDragView) {}

}  // namespace Vantor::Menus::TeamEdit
