// The simple detail popup over the suite's master data: statuses and deltas, the link slots (linked with a
// skill, not selected, locked), a rarity without slots, a character without a link record, and the introduction
// page's texts.
#include <gtest/gtest.h>

#include <string>

#include "framework/bindings/BindableObject.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/menus/character-detail/CharacterDetailIntroduction.h"
#include "game/menus/character-detail/CharacterDetailSimple.h"
#include "game/menus/character-detail/tests/CharacterDetailWorld.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace characterdetailtest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using namespace Vantor::Menus::CharacterDetailSimple;

// Checks two small pages by reading back the texts and sprites they draw. For the popup, SetUp
// builds each widget and the slot prefab in code and joins view, view model and command; Show then
// pushes a character through the command, and the tests read labels, marks and slots from the
// view. One view serves all characters shown in a test, so a redraw also has to clear what the
// last one left. The introduction page runs as a scene of its own instead, taking its character
// from its parameter bag when its host goes active.
class CharacterDetailSimpleTest : public CharacterDetailWorld {
  protected:
    void SetUp() override {
        CharacterDetailWorld::SetUp();
        GameObject* root = Node(nullptr, "CharacterDetailSimple");
        host_.Reset(root);
        view_ = root->AddComponent<CharacterDetailSimpleView>();
        // Pairs each label field of the view with a node name, so every field gets a label of its
        // own under the root and a value written to the wrong field shows up in a test.
        for (auto [field, name] : {std::pair{&CharacterDetailSimpleView::characterName, "Name"},
                                   std::pair{&CharacterDetailSimpleView::level, "Level"},
                                   std::pair{&CharacterDetailSimpleView::hpValue, "Hp"},
                                   std::pair{&CharacterDetailSimpleView::hpDelta, "HpDelta"},
                                   std::pair{&CharacterDetailSimpleView::spValue, "Sp"},
                                   std::pair{&CharacterDetailSimpleView::spDelta, "SpDelta"},
                                   std::pair{&CharacterDetailSimpleView::defValue, "Def"},
                                   std::pair{&CharacterDetailSimpleView::defDelta, "DefDelta"},
                                   std::pair{&CharacterDetailSimpleView::atkValue, "Atk"},
                                   std::pair{&CharacterDetailSimpleView::atkDelta, "AtkDelta"},
                                   std::pair{&CharacterDetailSimpleView::crtValue, "Crt"},
                                   std::pair{&CharacterDetailSimpleView::crtDelta, "CrtDelta"},
                                   std::pair{&CharacterDetailSimpleView::noSlotLabel, "NoSlot"},
                                   std::pair{&CharacterDetailSimpleView::linkSkillNameLabel, "LinkName"},
                                   std::pair{&CharacterDetailSimpleView::linkSkillDescLabel, "LinkDesc"},
                                   std::pair{&CharacterDetailSimpleView::linkSkillUpperLabel, "LinkUpper"}})
            (view_->*field) = Part<UILabel>(root, name);
        view_->linkSkillAttrSprite = Part<UISprite>(root, "LinkAttr");
        view_->limitBreak = Node(root, "LimitBreak");
        // Two marks only, fewer than the limit break level of 3 used below, which brings out the
        // case of a level beyond the last mark.
        for (const char* mark : {"Level_0", "Level_1"}) Part<UISprite>(view_->limitBreak.Get(), mark);
        view_->linksGrid = Part<UIGrid>(root, "LinksGrid");
        GameObject* item = Node(nullptr, "CharaLinkItem");
        // The prefab is inactive and outside the root: it is the pattern for the slot items and
        // must not count as one of them.
        item->SetActive(false);
        auto* itemView = item->AddComponent<CharacterDetailSimpleCharaLinkItemView>();
        itemView->lockIcon = Part<UISprite>(item, "Lock");
        itemView->linkSkillNameLabel = Part<UILabel>(item, "SkillName");
        itemView->linkSkillUpperLabel = Part<UILabel>(item, "SkillUpper");
        itemView->linkSkillAttrSprite = Part<UISprite>(item, "SkillAttr");
        GameObject* holder = Node(item, "Thumbnail");
        auto* thumbnailHolder = holder->AddComponent<Vantor::Common::CharacterThumbnailHolder>();
        // Large is the prefab's own size; the "[half]" in Slots speaks of the transform's scale,
        // not of this setting.
        thumbnailHolder->size = Vantor::Common::CharacterThumbnailHolder::ThumbnailSize::Large;
        itemView->characterThumbnail = thumbnailHolder;
        // Not a child of the root, so destroying the host would not take it along; this list holds
        // it instead.
        prefabs_.emplace_back(item);
        view_->charaLinkItemPrefab = item;
        auto* model = managed::New<CharacterDetailSimpleViewModel>();
        command_ = managed::New<CharacterDetailSimpleCommand>(model);
        // Comes last, when the fields and the prefab are filled. The view and the command have to
        // share one view model, or an update through the command would never reach the labels.
        view_->Initialize(model, command_);
    }
    void TearDown() override {
        // The popup's widgets go before the base class takes down its world.
        MorvaEngine::Object::DestroyImmediate(host_.Get());
        CharacterDetailWorld::TearDown();
    }
    // Shows a character made from JSON by way of the command. A managed exception during the
    // update comes back as text, so comparing with an empty string fails the test with the
    // message.
    void Show(const std::string& json, bool withoutLink = false) {
        CharacterDetailSimpleCommand* command = command_;
        Vantor::Model::CharacterModel* character = Owned(json);
        // Removed from the finished model, so the case does not depend on what a JSON text without
        // a link leaves in it.
        if (withoutLink) character->set_CharacterLink(nullptr);
        EXPECT_EQ(masterdatatest::Thrown([&] { command->UpdateCharacter(character); }), "");
    }
    // "<skill name>[lock]" per slot, "[half]" for a half-size linked thumbnail.
    std::string Slots() {
        std::string text;
        MorvaEngine::Transform* grid = view_->linksGrid->get_transform();
        // Walks the grid's children in order, so the text follows the slots from first to last,
        // joined by " | ".
        for (int32_t i = 0; i < grid->get_childCount(); ++i) {
            auto* item = grid->GetChild(i)->get_gameObject()->GetComponent<CharacterDetailSimpleCharaLinkItemView>();
            if (!text.empty()) text += " | ";
            text += U(item->linkSkillNameLabel->get_text());
            // The lock is hidden by its alpha and not by switching it off, so the alpha decides.
            if (item->lockIcon->get_alpha() > 0.5f) text += "[lock]";
            // A direct comparison works because 0.5 has an exact float value.
            if (item->characterThumbnail->get_transform()->get_localScale().x == 0.5f) text += "[half]";
        }
        return text;
    }

    // The popup's root. The raw view pointer below belongs to this object and is of no use once
    // TearDown has destroyed it.
    managed::Handle<GameObject> host_;
    CharacterDetailSimpleView* view_ = nullptr;
    CharacterDetailSimpleCommand* command_ = nullptr;
};

// The deltas are the corrected value minus the plain one: 112 - 100 gives "(+12)" and 38 - 50
// gives "(-12)". Attack has neither value in the JSON and must read "(0)", without a sign.
TEST_F(CharacterDetailSimpleTest, StatusesShowTheirDeltasAndTheLimitBreakStopsAtTheLastMark) {
    Show(R"({"id":1,"m_character_id":401,"name":"chara_alice","rarity":4,"level":7,"max_level":40,"hp":100,)"
         R"("correction_hp":112,"sp":50,"correction_sp":38,"limit_break_level":3})");
    EXPECT_EQ(U(view_->characterName->get_text()), "Alice");
    EXPECT_EQ(U(view_->level->get_text()), "Lv.7/40");
    EXPECT_EQ(U(view_->hpDelta->get_text()), "(+12)");
    EXPECT_EQ(U(view_->spDelta->get_text()), "(-12)");
    EXPECT_EQ(U(view_->atkDelta->get_text()), "(0)");
    // Level 3 against two marks: both are lit, and Show has already made sure that going past the
    // last one raised nothing.
    for (const char* mark : {"Level_0", "Level_1"})
        EXPECT_EQ(U(view_->limitBreak->get_transform()
                        ->Find(S(mark))
                        ->get_gameObject()
                        ->GetComponent<UISprite>()
                        ->get_spriteName()),
                  "limitbreak_on");
    // The JSON names no link skill, so this name can come only from the master data.
    EXPECT_EQ(U(view_->linkSkillNameLabel->get_text()), "Link attack");
}

TEST_F(CharacterDetailSimpleTest, SlotsShowLinkedSkillsNotSelectedAndLockedSlotsAndNothingWithoutALinkRecord) {
    struct Case {
        const char* name;
        std::string json;
        const char* slots;
        bool noSlotLabel;
        // False unless a case says otherwise; only the case without a link record sets it.
        bool withoutLink = false;
    };
    // A rarity 4 character has four slots here, and link_slot_count says how many are open. With a
    // count of 2 and one linked character, the first slot names the skill, the second is open and
    // the other two are locked. A linked entry without skills reads as not selected.
    const Case cases[] = {
        {"an entry without skills at 0, one unlocked of four",
         R"({"id":1,"m_character_id":401,"rarity":4,"link_slot_count":1,)"
         R"("character_link":{"id":3,"linked_character_info":[{"id":9,"m_character_id":402}]}})",
         "Not selected | Locked[lock] | Locked[lock] | Locked[lock]", false},
        {"a linked character with its skill at half size",
         R"({"id":1,"m_character_id":401,"rarity":4,"link_slot_count":2,"character_link":{"id":3,)"
         R"("linked_character_info":[{"id":9,"m_character_id":402,"link_skills":[{"type":"atk","value":4}]}]}})",
         "Attack +4[half] | Not selected | Locked[lock] | Locked[lock]", false},
        {"no link record: neither slots nor the no-slot text", R"({"id":1,"m_character_id":401,"rarity":4})", "", false,
         true},
        {"a rarity without slots: the no-slot text only", R"({"id":1,"m_character_id":201,"rarity":2})", "", true},
    };
    // The view is not rebuilt between cases. The second leaves four items in the grid, so the
    // empty text expected by the third also proves that they were removed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.json, c.withoutLink);
        EXPECT_EQ(Slots(), c.slots);
        // Tells the last two cases apart, as both have no slots: a missing link record keeps the
        // text hidden, a rarity without slots shows it.
        EXPECT_EQ(view_->noSlotLabel->get_gameObject()->get_activeSelf(), c.noSlotLabel);
    }
}

// The introduction page: the full name and profile only where the master names the character, both pictures asked
// for, the header's right side hidden; without a character the page fails its set-up instead of waiting.
class CharacterDetailIntroductionTest : public CharacterDetailWorld {};

// Runs the page once per case on a fresh host. The label starts with a known text, so an untouched
// label can be told from a filled one.
TEST_F(CharacterDetailIntroductionTest, ThePageFillsItsTextsByTheMasterAndFailsWithoutACharacter) {
    using Vantor::Menus::CharacterDetail::CharacterDetailIntroductionScene;
    struct Case {
        const char* name;
        const char* json;  // empty: no character
        const char* nameLabel;
        bool succeeds;
    };
    const Case cases[] = {
        {"a named master shows its full name", R"({"id":1,"m_character_id":401,"rarity":4})", "Alice in full", true},
        {"a master without a name keeps the label as laid out", R"({"id":1,"m_character_id":701,"rarity":7})",
         "As laid out", true},
        {"no character", "", "As laid out", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vantor::Model::SceneParameter* bag = Vantor::Common::SceneManager::get_Instance()->GetParameter(
            Vantor::Common::Scenes::CharacterDetailIntroduction);
        // Without this the last case would find the character of the case before it and would not
        // fail.
        bag->RemoveAll();
        // An empty JSON text leaves the key out altogether, which is the missing character of the
        // last case.
        if (c.json[0] != '\0') bag->Set("character", Owned(c.json));
        GameObject* host = Node(nullptr, "CharacterDetailIntroduction");
        prefabs_.emplace_back(host);
        // Inactive until the labels and the header part are wired, since activation starts the
        // page's set-up.
        host->SetActive(false);
        auto* page = host->AddComponent<CharacterDetailIntroductionScene>();
        page->nameLabel = Part<UILabel>(host, "Name");
        page->nameLabel->set_text(S("As laid out"));
        page->descriptionLabel = Part<UILabel>(host, "Profile");
        // The test sets only the right part and never menuHeaderObj; the page has to find the
        // header as that part's parent, which is checked below.
        GameObject* header = Node(host, "Header");
        page->menuHeaderRightObjs = Node(header, "Right");
        host->SetActive(true);
        // A fixed number of frames, because a page with a character never completes here and
        // waiting for completion would not end by itself.
        Frames(5);
        EXPECT_EQ(U(page->nameLabel->get_text()), c.nameLabel);
        if (c.succeeds) {
            // Both pictures come from the asset host, which this world lacks: the page waits for exactly those two.
            EXPECT_FALSE(page->get_IsCompleted());
            EXPECT_EQ(page->get_LoadingList()->get_Count(), 2);
            EXPECT_FALSE(page->menuHeaderRightObjs->get_activeSelf());
            EXPECT_EQ(page->menuHeaderObj.Get(), header);
        } else {
            // Both checks are needed: completed shows that the page did not wait, not succeeded
            // shows that it noticed the missing character.
            EXPECT_TRUE(page->get_IsCompleted());
            EXPECT_FALSE(page->get_IsSucceeded());
        }
    }
}

}  // namespace
}  // namespace characterdetailtest
