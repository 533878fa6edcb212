// Team edit's effect rows and status view over widgets made in code and texts from a master dictionary: the
// bonuses in stat order (two at most), their signs and colours, the rarity in the effect's name, the block's
// rows against its records, and a character's stats with what links and effects add.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/masterdata/records/MTeamEffect.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/masterdata/tests/RecordTables.h"
#include "game/menus/team-edit/TeamEffectViews.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace teameffecttest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Menus::TeamEdit::CharacterStatusView;
using Vantor::Menus::TeamEdit::TeamEffectContainerView;
using Vantor::Menus::TeamEdit::TeamEffectView;
using Vantor::Model::Orvels::MTeamEffect;

// The new object hangs directly under the parent, which is what lets Find reach it by its bare
// name.
GameObject* Child(GameObject* parent, const char* name) {
    auto* child = managed::New<GameObject>(S(name));
    child->get_transform()->set_parent(parent->get_transform());
    return child;
}
template <class W>
W* Widget(GameObject* parent, const char* name) {
    return Child(parent, name)->AddComponent<W>();
}
// Looks the widget up by child name, as Child named it. The row must have such a child with a W on
// it, since the chain uses each result without a null test.
template <class W>
W* Find(GameObject* row, const char* name) {
    return row->get_transform()->Find(S(name))->get_gameObject()->GetComponent<W>();
}

// hp, sp, atk, def, crt as the record lists them.
MTeamEffect* Effect(const char* name, managed::Nullable<int32_t> rarity, int32_t hp, int32_t sp, int32_t atk,
                    int32_t def, int32_t crt) {
    // Arguments are positional, so the order matters: Effect("effect_rare", 5, 30, 0, 10, 20, 0)
    // is rarity 5, hp 30, sp 0, atk 10, def 20, crt 0. The name is a dictionary key, not the text
    // shown, and every record gets the same first argument, 1.
    return managed::New<MTeamEffect>(1, nullptr, S(name), nullptr, nullptr, nullptr, rarity, nullptr, nullptr, nullptr,
                                     0, hp, sp, atk, def, crt);
}

// Builds a fresh widget tree on each call, so cases share no state. The child names "Name",
// "Value" and "Icon" are the ones Rows looks up, and the two parameter rows set the limit of two
// visible bonuses.
TeamEffectView* EffectRow() {
    auto* root = managed::New<GameObject>(S("TeamEffect"));
    auto* view = root->AddComponent<TeamEffectView>();
    view->Name = Widget<UILabel>(root, "EffectName");
    view->effectParams = managed::New<TeamEffectView::GameObjectList>();
    for (const char* rowName : {"Param1", "Param2"}) {
        GameObject* row = Child(root, rowName);
        Widget<UILabel>(row, "Name");
        Widget<UILabel>(row, "Value");
        Widget<UISprite>(row, "Icon");
        view->effectParams->Add(row);
    }
    return view;
}

// "<attr> <value> <icon> <colour>" per shown row, "hidden" for a hidden one.
std::string Rows(TeamEffectView* view) {
    std::string text;
    // Two is the number of parameter rows EffectRow adds.
    for (int32_t i = 0; i < 2; ++i) {
        GameObject* row = (*view->effectParams)[i];
        auto* value = Find<UILabel>(row, "Value");
        // A row counts as hidden when its Value label's own object is inactive; the state of the
        // row object around it is not looked at.
        if (!value->get_gameObject()->get_activeSelf()) {
            text += "[hidden]";
            continue;
        }
        // Only the value label's colour is read, and only its red channel: above 0.5 is reported
        // as red, anything else as green.
        text += "[" + U(Find<UILabel>(row, "Name")->get_text()) + " " + U(value->get_text()) + " " +
                U(Find<UISprite>(row, "Icon")->get_spriteName()) + " " +
                (value->get_color().r > 0.5f ? "red" : "green") + "]";
    }
    return text;
}

// Writes the master dictionary before each test, so that stat names and effect titles come out as
// known texts.
class TeamEffectViewsTest : public masterdatatest::MasterGameWorldTest {
  protected:
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        std::vector<masterdatatest::RecordRow> rows;
        // Each text goes into both the Japanese and the English column, so the expected strings
        // hold for either of the two languages. The {rarity} mark in the last entry is what the
        // record's rarity replaces: 5 gives "Rarity 5 team".
        for (const auto& [key, text] :
             std::vector<std::pair<const char*, const char*>>{{"common_atk", "ATK"},
                                                              {"common_def", "DEF"},
                                                              {"common_hp", "HP"},
                                                              {"common_crt", "CRT"},
                                                              {"common_sp", "SP"},
                                                              {"effect_rare", "Rarity {rarity} team"}})
            rows.push_back({{"dictkey", key}, {"content_ja", text}, {"content_en", text}});
        WriteMasterDatabase({masterdatatest::RecordTable(
            "SELECT dictkey, memo_category, content_ja, memo_ja, content_en, memo_en, builtin_tsv, "
            "memo_used_in_place, memo_max_characters_ja, memo_max_rows_ja, memo_max_characters_en, "
            "memo_max_rows_en FROM m_dictionary",
            {"dictkey", "memo_category", "content_ja", "memo_ja", "content_en", "memo_en", "memo_used_in_place"},
            rows)});
    }
};

TEST_F(TeamEffectViewsTest, AnEffectRowShowsTwoBonusesInStatOrderWithSignAndColour) {
    struct Case {
        const char* name;
        MTeamEffect* effect;
        // Expected output of Rows, always two bracketed parts, one per parameter row.
        const char* rows;
        const char* title;
    };
    // The first case has hp 30, atk 10 and def 20, but attack and defence come first and fill both
    // rows, so HP is left out. In the second, critical comes before sp although the record lists
    // sp earlier. An empty rarity puts nothing in place of the mark, hence the two spaces in
    // "Rarity  team".
    const Case cases[] = {
        {"three bonuses: attack and defence", Effect("effect_rare", 5, 30, 0, 10, 20, 0),
         "[ATK +10 ico_attack green][DEF +20 ico_defense green]", "Rarity 5 team"},
        {"a negative bonus in red, sp last", Effect("effect_rare", 4, 0, 7, 0, 0, -3),
         "[CRT -3 ico_critical red][SP +7 ico_skillpoint green]", "Rarity 4 team"},
        {"no bonus and no rarity", Effect("effect_rare", {}, 0, 0, 0, 0, 0), "[hidden][hidden]", "Rarity  team"},
        {"one bonus", Effect("effect_rare", 1, 12, 0, 0, 0, 0), "[HP +12 ico_hp green][hidden]", "Rarity 1 team"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeamEffectView* view = EffectRow();
        // Switched off first, so the activeSelf check below proves that Initialize turns the row
        // on.
        view->get_gameObject()->SetActive(false);
        view->Initialize(c.effect);
        EXPECT_TRUE(view->get_gameObject()->get_activeSelf());
        EXPECT_EQ(Rows(view), c.rows);
        EXPECT_EQ(U(view->Name->get_text()), c.title);
    }
    // The row is filled with a real bonus before it is emptied; otherwise the checks could pass on
    // a row that had never shown anything.
    TeamEffectView* nothing = EffectRow();
    nothing->Initialize(Effect("effect_rare", 1, 12, 0, 0, 0, 0));
    nothing->CreateNothing();
    EXPECT_EQ(U(nothing->Name->get_text()), "-");
    EXPECT_EQ(Rows(nothing), "[hidden][hidden]");
}

TEST_F(TeamEffectViewsTest, TheBlockShowsOneRowPerRecordAndHidesTheRest) {
    auto* root = managed::New<GameObject>(S("Effects"));
    // Starts at scale 2, so that the later check for 1 shows Initialize has reset it.
    root->get_transform()->set_localScale(MorvaEngine::Vector3{2.0f, 2.0f, 2.0f});
    auto* block = root->AddComponent<TeamEffectContainerView>();
    block->teamEffectViews = managed::New<TeamEffectContainerView::ViewList>();
    for (int i = 0; i < 3; ++i) block->teamEffectViews->Add(EffectRow());
    // One digit per effect row, 1 for active: two records over three rows give "110".
    auto shown = [block] {
        std::string flags;
        for (int32_t i = 0; i < block->teamEffectViews->Count(); ++i)
            flags += (*block->teamEffectViews)[i]->get_gameObject()->get_activeSelf() ? '1' : '0';
        return flags;
    };
    auto* effects = managed::New<TeamEffectContainerView::EffectList>();
    effects->Add(Effect("effect_rare", 1, 1, 0, 0, 0, 0));
    effects->Add(Effect("effect_rare", 2, 0, 0, 2, 0, 0));
    block->Initialize(effects);
    EXPECT_EQ(shown(), "110");
    EXPECT_EQ(root->get_transform()->get_localScale().x, 1.0f);
    // The same list grows from two records to five while the block still has three rows. All rows
    // are then shown, the surplus records get none, and the third row carries the first of the
    // added records, rarity 3.
    for (int i = 0; i < 3; ++i) effects->Add(Effect("effect_rare", 3, 0, 0, 0, 3, 0));
    block->SetModels(effects);
    EXPECT_EQ(shown(), "111");
    EXPECT_EQ(U((*block->teamEffectViews)[2]->Name->get_text()), "Rarity 3 team");
}

TEST_F(TeamEffectViewsTest, TheStatusViewAddsLinksAndEffectsToEachStat) {
    auto* root = managed::New<GameObject>(S("Status"));
    auto* status = root->AddComponent<CharacterStatusView>();
    // Walks the addresses of the view's five fields, so that each gets its own row with a value
    // label and a label for the difference.
    for (auto* slot : {&status->Hp, &status->Atk, &status->Def, &status->Crt, &status->Sp}) {
        GameObject* row = Child(root, "Row");
        Widget<UILabel>(row, "Value");
        Widget<UILabel>(row, "DiffValue");
        *slot = row;
    }
    // Prints the stats in the order Hp, Atk, Def, Crt, Sp, each as value, difference and r or g
    // for the difference's colour. This is not the order in which Effect takes them.
    auto show = [&] {
        std::string text;
        for (GameObject* row :
             {status->Hp.Get(), status->Atk.Get(), status->Def.Get(), status->Crt.Get(), status->Sp.Get()}) {
            auto* diff = Find<UILabel>(row, "DiffValue");
            text += U(Find<UILabel>(row, "Value")->get_text()) + U(diff->get_text()) +
                    (diff->get_color().r > 0.5f ? "r " : "g ");
        }
        return text;
    };
    auto* character = managed::New<Vantor::Model::CharacterModel>();
    character->set_Hp(1000);
    character->set_Atk(200);
    character->set_Def(150);
    character->set_Crt(10);
    character->set_Sp(50);
    // Null effects are accepted and add nothing; a zero difference still appears as "(0)" and in
    // green.
    status->Initialize(character, nullptr);
    EXPECT_EQ(show(), "1000(0)g 200(0)g 150(0)g 10(0)g 50(0)g ");
    character->set_CharacterLinkAtk(15);
    // The differences are sums over both records plus the link: hp 100 + 50 = 150, atk 15 from the
    // link + 5 = 20, def -20, sp 5. The first number stays the character's own stat, so attack
    // reads 200(+20) and not 220.
    auto* effects = CharacterStatusView::EffectArray::New(2);
    (*effects)[0] = Effect("effect_rare", 1, 100, 0, 0, -20, 0);
    (*effects)[1] = Effect("effect_rare", 1, 50, 5, 5, 0, 0);
    status->Initialize(character, effects);
    EXPECT_EQ(show(), "1000(+150)g 200(+20)g 150(-20)r 10(0)g 50(+5)g ");
    // Without a character everything falls to zero, even though effects are passed. The view still
    // holds the former values at this point, so the check also shows that they are overwritten and
    // that defence goes back from red to green.
    status->Initialize(nullptr, effects);
    EXPECT_EQ(show(), "0(0)g 0(0)g 0(0)g 0(0)g 0(0)g ");
}

}  // namespace
}  // namespace teameffecttest
