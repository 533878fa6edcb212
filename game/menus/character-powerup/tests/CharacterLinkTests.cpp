// The link tab's rules and command: the slot layout, the candidate marking table, the stat bonus sums, the compact
// slot list, and the commit (nothing without an edit, the ids in slot order, an empty list as empty text, a failed
// commit that sends nothing on the next leave) against the loopback server; the power-up screen's host refreshing
// its two tabs after a commit on a tab change and on leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/menus/character-detail/tests/CharacterDetailWorld.h"
#include "game/menus/character-powerup/CharacterLink.h"
#include "game/menus/character-powerup/CharacterPowerup.h"
#include "game/menus/character-powerup/LimitBreakModel.h"
#include "game/menus/character-powerup/LimitBreakViews.h"
#include "game/menus/character-powerup/tests/LimitBreakCellPrefab.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace characterdetailtest {
namespace {
using Vantor::Model::CharacterModel;
using namespace Vantor::Menus::CharacterLink;

// Builds characters and lists for the rule and command tests. The view and host fixtures below
// derive from it, so a change to its helpers reaches every test here.
class CharacterLinkTest : public CharacterDetailWorld {
  protected:
    // An owned character of Alice's row (rarity 4: four slots in the suite's table).
    static CharacterModel* Chara(int32_t id, const char* identity, const std::string& more = "") {
        // Every character made here has master id 401 and rarity 4, so tests tell them apart by id
        // and identity. `more` is spliced in raw after the identity: it must be empty or begin
        // with a comma, as in `,"link_slot_count":2`.
        return Owned(R"({"id":)" + std::to_string(id) + R"(,"m_character_id":401,"rarity":4,"chara_identity_id":")" +
                     identity + "\"" + more + "}");
    }
    static CharacterList* ListOf(std::initializer_list<CharacterModel*> characters) {
        auto* list = managed::New<CharacterList>();
        for (CharacterModel* c : characters) list->Add(c);
        return list;
    }
    // One unlocked skill worth 7 attack. A candidate without any skill is refused by the marking
    // rules, so characters meant to be linkable carry this; the leading comma is for Chara's
    // splice.
    static constexpr const char* kSkill = R"(,"unlocked_soul_skills":[{"type":"atk","value":7}])";
};

TEST_F(CharacterLinkTest, SlotsAreFilledThenOpenThenLockedAndBonusesSumTheLinkedSkills) {
    using Slot = LinkRules::Slot;
    std::vector<Slot> five;
    // Two linked of three unlocked: indexes 0 and 1 lie below the linked count, 2 lies below the
    // unlocked count, 3 and 4 lie past both.
    for (int32_t i = 0; i < 5; ++i) five.push_back(LinkRules::SlotAt(i, 2, 3));
    EXPECT_EQ(five, (std::vector<Slot>{Slot::Filled, Slot::Filled, Slot::Open, Slot::Locked, Slot::Locked}));
    EXPECT_EQ(LinkRules::SlotQuantity(4), 4);
    EXPECT_EQ(LinkRules::SlotQuantity(5), -1);  // no row: no slot
    CharacterModel* a =
        Chara(2, "bob", R"(,"unlocked_soul_skills":[{"type":"hp","value":10},{"type":"atk","value":3}])");
    CharacterModel* b =
        Chara(3, "cy", R"(,"unlocked_soul_skills":[{"type":"HP","value":99},{"type":"sp","value":-2}])");
    // The empty character between the two adds nothing, and a negative value is summed as it
    // stands: sp comes to -2, not 0.
    const LinkRules::Bonus bonus = LinkRules::BonusOf(ListOf({a, CharacterModel::get_EmptyCharacter(), b}));
    EXPECT_EQ(bonus.hp, 10);  // "HP" is not "hp"
    EXPECT_EQ(bonus.atk, 3);
    EXPECT_EQ(bonus.sp, -2);
    EXPECT_EQ(bonus.def, 0);
}

// One candidate can satisfy several rows, so their order is part of the rule. Character 4 is a
// base of links and also has no skill, yet gets the base-of-links message; character 2 is in a
// slot, yet a base without unlocked slots refuses it with no message.
TEST_F(CharacterLinkTest, TheFirstMatchingRowMarksACandidate) {
    CharacterModel* base = Chara(1, "alice", R"(,"link_slot_count":2)");
    // The other base that character 3 points to through its linked_character_id of 9.
    CharacterModel* other = Chara(9, "zed", R"(,"link_slot_count":2)");
    CharacterModel* linkedHere = Chara(2, "bob", kSkill);
    CharacterModel* linkedElsewhere = Chara(3, "cy", std::string(kSkill) + R"(,"linked_character_id":9)");
    CharacterModel* parentOfLinks = Chara(4, "dee", R"(,"character_link":{"id":4,"linked_character_info":[{"id":2}]})");
    // The account still records this one as linked to base 1, but the edited list below leaves it
    // out: a removal that has not been committed.
    CharacterModel* removedHere = Chara(5, "eve", std::string(kSkill) + R"(,"linked_character_id":1)");
    Vantor::Common::User::set_Characters(
        ListOf({base, other, linkedHere, linkedElsewhere, parentOfLinks, removedHere}));
    // The slots as edited on screen, holding only character 2. MarkOf gets them separately because
    // they can differ from the links stored in the account.
    CharacterList* linked = ListOf({linkedHere});
    struct Case {
        const char* name;
        CharacterModel* candidate;
        CharacterModel* base;
        bool enabled;
        const char* message;
        bool mark;
    };
    // The copy of the base and the team member both carry a skill, so neither can be refused for
    // the lack of one.
    const std::vector<Case> cases = {
        {"no unlocked slot", linkedHere, Chara(1, "alice"), false, nullptr, false},
        {"a copy of the base", Chara(6, "alice", kSkill), base, false,
         "ui_characterlink_list_cantset_equals_character_message", false},
        {"in a team", Chara(7, "fay", std::string(kSkill) + R"(,"is_in_team":true)"), base, false,
         "ui_characterlink_list_cantset_in_team_message", false},
        {"a base of links", parentOfLinks, base, false, "ui_characterlink_list_cantset_parent_other_message", false},
        {"in a slot now", linkedHere, base, true, "ui_characterlink_list_setting_message", true},
        {"no skill", Chara(8, "gus"), base, false, "ui_characterlink_list_nothing_skill_message", false},
        {"free with a skill", Chara(10, "hal", kSkill), base, true, nullptr, false},
        {"linked into another base", linkedElsewhere, base, true, "ui_characterlink_list_setting_member_message", true},
        {"removed from this base in the edit", removedHere, base, true, nullptr, false},
    };
    for (const Case& c : cases) {
        const LinkRules::Mark m = LinkRules::MarkOf(c.candidate, c.base, linked);
        EXPECT_EQ(m.enabled, c.enabled) << c.name;
        // A std::string cannot be built from a null pointer, so a null key is turned into empty
        // text on both sides.
        EXPECT_EQ(std::string(m.messageKey ? m.messageKey : ""), std::string(c.message ? c.message : "")) << c.name;
        EXPECT_EQ(m.linkMark, c.mark) << c.name;
    }
}

// One command goes through four stages: no edit, edits with a commit, a failed commit, and a leave
// after the failure. `done` counts successes across all of them (1, 2, still 2, then 3), so a
// stage added in between shifts the later numbers.
TEST_F(CharacterLinkTest, SlotEditsStayCompactAndTheCommitSendsOnlyAfterAnEdit) {
    // The 120 comes back below as the model's MaxCharacter.
    SetPlayer(0, 0, 120);
    CharacterModel* a = Chara(2, "bob", kSkill);
    CharacterModel* b = Chara(3, "cy", kSkill);
    CharacterModel* c = Chara(4, "dee", kSkill);
    CharacterModel* base = Chara(1, "alice",
                                 R"(,"link_slot_count":3,"character_link":{"id":1,"linked_character_info":)"
                                 R"([{"id":2},{"id":3},{"id":4}]})");
    // The base names its links by id alone, while the model's list gives back these same objects
    // (b and c below), so the account is filled before UpdateCharacter.
    Vantor::Common::User::set_Characters(ListOf({base, a, b, c}));
    auto* model = managed::New<CharacterLinkViewModel>();
    auto* command = managed::New<CharacterLinkCommand>(model);
    command->UpdateCharacter(base);
    EXPECT_TRUE(model->IsEditable->get_Value());
    EXPECT_EQ(model->MaxCharacter->get_Value(), 120);
    ASSERT_EQ(model->LinkedCharacters->get_Count(), 3);
    int done = 0;
    auto* success = managed::NewDelegate<System::Action>([&done] { ++done; });
    // The list passed is empty although three are linked: the edit flag, not a comparison of ids,
    // decides whether to send. Success still runs at once, so the caller can go on.
    command->ApplyLink(managed::New<CharacterLinkCommand::IdList>(), success);
    EXPECT_EQ(done, 1);  // no edit: nothing sent
    EXPECT_EQ(Server().RequestCount("character_link/apply_link"), 0u);

    command->UpdateSlot(0, nullptr);  // unlinking the first moves the others up
    ASSERT_EQ(model->LinkedCharacters->get_Count(), 2);
    EXPECT_EQ(model->LinkedCharacters->get_Item(0), b);
    EXPECT_EQ(model->LinkedCharacters->get_Item(1), c);
    // From [b, c] this leaves [b]. The drop on slot 3 then lands at index 1, because the list
    // never keeps a gap.
    command->UpdateSlot(1, nullptr);
    command->UpdateSlot(3, c);  // a drop past the list appends
    ASSERT_EQ(model->LinkedCharacters->get_Count(), 2);
    EXPECT_EQ(model->LinkedCharacters->get_Item(1), c);

    // The answer is set up before the commit, so it is ready when the request arrives.
    Server().Answer("character_link/apply_link", gameapitest::SignedBody(R"({"teams":[],"characters":[]})"));
    // The ids to send come from the caller, not from the model. They are given here in slot order,
    // 3 for b and 4 for c, and reach the server joined by "&".
    auto* ids = managed::New<CharacterLinkCommand::IdList>();
    ids->Add(3);
    ids->Add(4);
    command->ApplyLink(ids, success);
    EXPECT_FALSE(command->get_SlotEdited());  // cleared before the answer
    // Unlike the call without an edit, this success waits for the server's answer, so the test has
    // to pump until it arrives.
    Pump([&] { return done == 2; });
    gameapitest::GameRequest sent = Server().Requests().back();
    EXPECT_EQ(sent.Field("linked_character_ids"), "3&4");
    EXPECT_EQ(sent.Field("character_id"), "1");

    // A failed commit leaves the slots shown but no longer edited: the next leave sends nothing.
    Vantor::Common::User::set_Characters(ListOf({base, a, b, c}));
    // Slot 0 twice, because the first removal moves the next character up into it.
    command->UpdateSlot(0, nullptr);
    command->UpdateSlot(0, nullptr);
    Server().Fail("character_link/apply_link", 2001, "error_validation");
    command->ApplyLink(managed::New<CharacterLinkCommand::IdList>(), success);
    // Success does not run for a failed commit, so the wait is on the request count instead of on
    // `done`.
    Pump([&] { return Server().RequestCount("character_link/apply_link") == 2u; });
    // The count can rise before the failure has been handled. Without this step, `done` still
    // being 2 would prove nothing.
    Settle();
    EXPECT_EQ(Server().Requests().back().Field("linked_character_ids"), "");  // all empty: empty text
    EXPECT_EQ(done, 2);
    ClearPopups();
    // The flag was cleared when the failed commit went out and is not set again, so this call
    // succeeds at once: `done` reaches 3 while the request count stays at 2.
    command->ApplyLink(managed::New<CharacterLinkCommand::IdList>(), success);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(Server().RequestCount("character_link/apply_link"), 2u);
}

TEST_F(CharacterLinkTest, ALinkedBaseOrOneWithoutSlotsCannotBeEdited) {
    CharacterModel* host = Chara(9, "zed", R"(,"link_slot_count":2)");
    // It has two unlocked slots of its own, so only its link into character 9 can make it
    // uneditable.
    CharacterModel* linkedBase = Chara(1, "alice", R"(,"link_slot_count":2,"linked_character_id":9)");
    // Without a link_slot_count nothing is unlocked, although rarity 4 gives the row four slots.
    CharacterModel* noSlots = Chara(2, "bob");
    Vantor::Common::User::set_Characters(ListOf({host, linkedBase, noSlots}));
    auto* model = managed::New<CharacterLinkViewModel>();
    auto* command = managed::New<CharacterLinkCommand>(model);
    command->UpdateCharacter(linkedBase);
    EXPECT_FALSE(model->IsEditable->get_Value());
    command->UpdateCharacter(noSlots);
    EXPECT_FALSE(model->IsEditable->get_Value());
    // The base gone from the account: a reload changes nothing.
    Vantor::Common::User::set_Characters(ListOf({host}));
    // Without an argument the command reloads its current base from the account. The base is no
    // longer there, so the model keeps the object it had.
    command->UpdateCharacter();
    EXPECT_EQ(model->BaseCharacter->get_Value(), noSlots);
}

}  // namespace
}  // namespace characterdetailtest

namespace characterdetailtest {
namespace {

// The tab view over served slot and candidate prefabs: selection, the two popups of a link and the link itself.
class CharacterLinkViewTest : public CharacterLinkTest {
  protected:
    // Builds the slot and candidate templates the tab loads by resource path. Call it before a tab
    // is built; a changed path in the view needs the same change here.
    void ServePrefabs() {
        using MorvaEngine::GameObject;
        GameObject* slot = Node(nullptr, "CharacterLinkSlot");
        // Switched off before its components go on, so the template is wired while inactive and
        // stays that way.
        slot->SetActive(false);
        slot->AddComponent<UIWidget>();
        auto* view = slot->AddComponent<CharacterLinkSlotView>();
        view->slotViewObject = Node(slot, "Slot");
        view->emptyViewObject = Node(slot, "Empty");
        view->selectArrow = Node(slot, "Arrow");
        view->detachMaskObject = Node(slot, "Detach");
        view->lockedSprite = Part<UISprite>(slot, "Locked");
        view->descriptionLabel = Part<UILabel>(slot, "Description");
        prefabs_.emplace_back(slot);
        ServeResource("Default/Prefabs/Menus/CharacterLink/CharacterLinkSlot", slot);
        GameObject* item = Node(nullptr, "CharacterItem");
        item->SetActive(false);
        auto* itemView = item->AddComponent<CharacterLinkCharacterListItemView>();
        itemView->disabledMask = Node(item, "Disabled");
        itemView->messageMask = Node(item, "Message");
        itemView->messageLabel = Part<UILabel>(item, "MessageText");
        itemView->characterName = Part<UILabel>(item, "Name");
        prefabs_.emplace_back(item);
        ServeResource("Default/Prefabs/Menus/CharacterLink/CharacterItem", item);
    }
    // Builds a tab by hand around `base`. The grids and labels are wired before Initialize, and
    // Initialize comes before UpdateCharacter, so the view already has its model and command when
    // the base's data arrives.
    CharacterLinkView* MakeTab(CharacterModel* base) {
        MorvaEngine::GameObject* root = Node(nullptr, "LinkTab");
        prefabs_.emplace_back(root);
        auto* view = root->AddComponent<CharacterLinkView>();
        view->characterLinkSlotsGrid = Part<UIGrid>(root, "Slots");
        view->characterListGrid = Part<UIGrid>(root, "List");
        view->hpDiffLabel = Part<UILabel>(root, "HpDiff");
        view->attackDiffLabel = Part<UILabel>(root, "AtkDiff");
        model = managed::New<CharacterLinkViewModel>();
        command = managed::New<CharacterLinkCommand>(model);
        view->Initialize(model, command);
        command->UpdateCharacter(base);
        return view;
    }
    // Looks up a candidate by character id. It returns null for an id the tab does not list, and
    // the tests use the result unchecked, so ask only for listed characters.
    CharacterLinkCharacterListItemView* Item(CharacterLinkView* view, int32_t id) {
        for (CharacterLinkCharacterListItemView* item : *view->get_Items()) {
            if (item->get_Character()->get_Id() == id) return item;
        }
        return nullptr;
    }
    // Both are set by MakeTab and null until then. The host tests below do not call it, so they
    // have to go through the view the host builds.
    CharacterLinkViewModel* model = nullptr;
    CharacterLinkCommand* command = nullptr;
};

TEST_F(CharacterLinkViewTest, ASecondCopyOfALinkedIdentityIsRefusedButMayReplaceTheFirst) {
    ServePrefabs();
    CharacterModel* a = Chara(2, "bob", R"(,"unlocked_soul_skills":[{"type":"atk","value":7}])");
    // Same identity as character 2 under another id, which is what makes it a second copy.
    CharacterModel* copy = Chara(3, "bob", kSkill);
    CharacterModel* base =
        Chara(1, "alice", R"(,"link_slot_count":3,"character_link":{"id":1,"linked_character_info":[{"id":2}]})");
    Vantor::Common::User::set_Characters(ListOf({base, a, copy}));
    CharacterLinkView* view = MakeTab(base);
    ASSERT_EQ(view->get_Slots()->Count(), 4);  // rarity 4: four slots, three unlocked, one linked
    EXPECT_NE((*view->get_Slots())[0]->get_Character(), nullptr);
    EXPECT_TRUE((*view->get_Slots())[1]->get_IsEmpty());
    EXPECT_TRUE((*view->get_Slots())[3]->get_IsRequireUnlockSoul());
    // The one linked character's attack skill of 7, shown with its sign.
    EXPECT_EQ(gametest::U(view->attackDiffLabel->get_text()), "+7");
    Item(view, 3)->SetSelected(true);
    // With three unlocked slots, index 3 is the first locked one, and selecting a candidate does
    // not open it.
    EXPECT_FALSE((*view->get_Slots())[3]->get_IsSelectable());  // locked
    (*view->get_Slots())[1]->OnItemSelected();
    EXPECT_EQ(Popup().message, "Already linked");
    // The refusal leaves the list as it was, even though slot 1 was open.
    EXPECT_EQ(model->LinkedCharacters->get_Count(), 1);
    // Only the popup is closed here. The copy is not selected again, so the press on slot 0 below
    // relies on the refusal keeping the selection.
    PressLeftOrMiddle();
    ClearPopups();
    // The slot that holds the identity takes the other copy.
    (*view->get_Slots())[0]->OnItemSelected();
    // Still one: the copy takes the place of the first character and is not added after it.
    ASSERT_EQ(model->LinkedCharacters->get_Count(), 1);
    EXPECT_EQ(model->LinkedCharacters->get_Item(0), copy);
    EXPECT_TRUE(command->get_SlotEdited());
}

TEST_F(CharacterLinkViewTest, TakingACharacterFromAnotherBaseAsksFirstAndNoChangesNothing) {
    ServePrefabs();
    // Made with Owned directly because Chara fixes the master id. The link is recorded on both
    // sides: this base lists character 3, and character 3 names base 9. The question below shows
    // the name as "Bobbie".
    CharacterModel* other =
        Owned(R"({"id":9,"m_character_id":402,"rarity":4,"chara_identity_id":"bobbie","name":"chara_bobbie",)"
              R"("link_slot_count":2,"character_link":{"id":9,"linked_character_info":[{"id":3}]}})");
    CharacterModel* linkedElsewhere = Chara(3, "cy", std::string(kSkill) + R"(,"linked_character_id":9)");
    CharacterModel* base = Chara(1, "alice", R"(,"link_slot_count":2)");
    Vantor::Common::User::set_Characters(ListOf({base, other, linkedElsewhere}));
    CharacterLinkView* view = MakeTab(base);
    // The other base is a base of links: disabled, and listed after the enabled one.
    ASSERT_EQ(view->get_Items()->Count(), 2);
    // Three characters are owned but two listed, since the base is not its own candidate. The
    // account has 9 ahead of 3, so this order comes from putting enabled candidates first.
    EXPECT_EQ((*view->get_Items())[0]->get_Character(), linkedElsewhere);
    EXPECT_FALSE((*view->get_Items())[1]->get_IsEnabled());
    Item(view, 3)->SetSelected(true);
    (*view->get_Slots())[0]->OnItemSelected();
    // A link into another base does not disable a candidate; it only puts this question before the
    // edit.
    EXPECT_EQ(Popup().message, "Take it from Bobbie?");
    PressLeftOrMiddle();  // "ui_no"
    EXPECT_EQ(model->LinkedCharacters->get_Count(), 0);
    ClearPopups();
    // Selected afresh, so the second try does not depend on whether "no" kept the selection.
    Item(view, 3)->SetSelected(true);
    (*view->get_Slots())[0]->OnItemSelected();
    PressRight();  // "ui_yes"
    ASSERT_EQ(model->LinkedCharacters->get_Count(), 1);
    EXPECT_EQ(model->LinkedCharacters->get_Item(0), linkedElsewhere);
}

}  // namespace
}  // namespace characterdetailtest

namespace characterdetailtest {
namespace {

// The power-up host over a link tab prefab: both contents built once, a tab change commits pending links before the
// tabs reload, an index past the tabs is ignored.
// The power-up screen's host over a served link tab and a limit-break tab (with its candidate grid when asked for),
// opened on the link tab for `base`, with `owned` as the account's characters.
class CharacterPowerupHostTest : public CharacterLinkViewTest {
  protected:
    // Plain pointers into the scene OpenHost builds, for use within the one test. The two parents
    // are the containers a tab change moves.
    struct Host {
        Vantor::Menus::CharacterPowerup::CharacterPowerupView* view = nullptr;
        Vantor::Menus::CharacterPowerup::CharacterPowerUpTabController* tab = nullptr;
        MorvaEngine::GameObject* limitBreakParent = nullptr;
        MorvaEngine::GameObject* linkParent = nullptr;
    };
    // Prefabs, account and scene parameter are all in place before Initialize runs. Pass
    // `limitBreakGrid` as true for a test that reads LimitBreakCells, which needs the grid's view
    // in the built tab.
    Host OpenHost(CharacterModel* base, CharacterList* owned, bool limitBreakGrid) {
        using namespace Vantor::Menus::CharacterPowerup;
        using MorvaEngine::GameObject;
        ServePrefabs();
        Vantor::Common::User::set_Characters(owned);
        auto* scenes = Vantor::Common::SceneManager::get_Instance();
        auto* bag = scenes->GetParameter(Vantor::Common::Scenes::CharacterPowerup);
        // The base reaches the screen only through this parameter; Initialize gets no character.
        bag->Set("character", base);
        scenes->StoreParameter(Vantor::Common::Scenes::CharacterPowerup, bag);

        GameObject* linkPrefab = Node(nullptr, "LinkTab");
        linkPrefab->SetActive(false);
        prefabs_.emplace_back(linkPrefab);
        // Only the grids are wired here, not the stat labels as in MakeTab, so host tests cannot
        // check the bonus text.
        auto* linkView = linkPrefab->AddComponent<CharacterLinkView>();
        linkView->characterLinkSlotsGrid = Part<UIGrid>(linkPrefab, "Slots");
        linkView->characterListGrid = Part<UIGrid>(linkPrefab, "List");
        linkPrefab->AddComponent<CharacterLinkScene>()->view = linkView;
        GameObject* limitBreakPrefab = Node(nullptr, "LimitBreakTab");
        limitBreakPrefab->SetActive(false);
        prefabs_.emplace_back(limitBreakPrefab);
        // Without the grid the limit-break prefab is a bare object, which is enough for tests that
        // look only at the link tab and the container positions.
        if (limitBreakGrid) AddLimitBreakGrid(limitBreakPrefab);

        Host host;
        GameObject* root = Node(nullptr, "Powerup");
        prefabs_.emplace_back(root);
        GameObject* tabs = Node(root, "Tabs");
        // Kept off until the buttons, the containers and the controller's fields are set, so the
        // controller becomes active with all of them in place.
        tabs->SetActive(false);
        GameObject* buttons = Node(tabs, "TabBtnContainer");
        // The number at the end of a button or container name is the tab index: 0 for limit break,
        // 1 for links.
        for (const char* name : {"TabBtn_0", "TabBtn_1"}) Part<UISprite>(buttons, name);
        host.limitBreakParent = Node(tabs, "Container_0");
        host.linkParent = Node(tabs, "Container_1");
        host.tab = tabs->AddComponent<CharacterPowerUpTabController>();
        host.tab->target = root;
        host.tab->changeTabAction = System::String::New("OnChangeTab");
        tabs->SetActive(true);
        host.view = root->AddComponent<CharacterPowerupView>();
        host.view->tab = host.tab;
        host.view->limitBreakPrefab = limitBreakPrefab;
        host.view->limitBreakParent = host.limitBreakParent->get_transform();
        host.view->characterLinkPrefab = linkPrefab;
        host.view->characterLinkParent = host.linkParent->get_transform();
        // A frame passes here so the new components have been through an update before Initialize.
        Frame();
        host.view->Initialize(managed::New<CharacterPowerupViewModel>(), nullptr, nullptr);
        // The controller and the view each hold a current tab, so both are set to 1, the link tab.
        host.tab->SwitchTab(1, false);
        host.view->set_CurrentTabIndex(1);
        return host;
    }
    // The limit-break tab's scene, views and candidate grid as its prefab wires them, with the cell prefab served.
    void AddLimitBreakGrid(MorvaEngine::GameObject* tab) {
        using namespace Vantor::Menus::LimitBreak;
        using MorvaEngine::GameObject;
        GameObject* cell = Node(nullptr, "Cell");
        cell->SetActive(false);
        prefabs_.emplace_back(cell);
        AddLimitBreakCellView(cell);
        ServeResource("Default/Prefabs/Menus/LimitBreak/Cell", cell);
        auto* info = tab->AddComponent<LimitBreakInfoView>();
        auto* ui = tab->AddComponent<UIManager>();
        ui->limitBreakInfoView = info;
        ui->CharactersView = Part<MaterialCharactersView>(tab, "Grid");
        ui->CharactersView->grid = Part<UIGrid>(tab, "Cells");
        // The scene reaches its views through uiManager, and uiManager reaches the cell grid
        // through CharactersView, the same grid LimitBreakCells reads.
        tab->AddComponent<LimitBreakScene>()->uiManager = ui;
    }
    // Returns the cells as object pointers, so a test can tell cells that were kept from cells
    // that were rebuilt with the same content.
    static std::vector<MorvaEngine::Object*> LimitBreakCells(Host& host) {
        std::vector<MorvaEngine::Object*> cells;
        auto* view =
            host.view->get_LimitBreakObj()->GetComponentInChildren<Vantor::Menus::LimitBreak::MaterialCharactersView>();
        for (MorvaEngine::Transform* t : *view->grid->GetChildList())
            cells.push_back(t->GetComponent<Vantor::Menus::LimitBreak::CellView>());
        return cells;
    }
    // Gives the view in the content the host built, not the one on the prefab.
    static CharacterLinkView* LinkTab(Host& host) {
        return host.view->get_CharacterLinkObj()->GetComponent<CharacterLinkView>();
    }
    // Links owned character `id` into the link tab's first slot.
    static void LinkIntoFirstSlot(CharacterLinkView* built, int32_t id) {
        // The candidate is selected first, because pressing a slot acts on the current selection.
        for (CharacterLinkCharacterListItemView* item : *built->get_Items()) {
            if (item->get_Character()->get_Id() == id) item->SetSelected(true);
        }
        (*built->get_Slots())[0]->OnItemSelected();
    }
    // The reply holds both sides of the link: base 1 lists character 2, and character 2 names base
    // 1. Call it before the action that commits, so the answer is waiting.
    void AnswerLinkOfTwoIntoOne() {
        Server().Answer(
            "character_link/apply_link",
            gameapitest::SignedBody(R"({"teams":[],"characters":[{"id":1,"m_character_id":401,"rarity":4,)"
                                    R"("link_slot_count":2,"character_link":{"id":1,"linked_character_info":)"
                                    R"([{"id":2}]}},{"id":2,"m_character_id":401,"linked_character_id":1}]})"));
    }
    // The link tab's first slot holds the server's copy of its character (the refresh after the commit).
    static bool LinkTabReloaded(CharacterLinkView* built, CharacterModel* before) {
        // The edit itself puts the old object in the slot, so a filled slot proves nothing; only a
        // different object shows that the server's data came in. An empty slot list or an empty
        // first slot counts as not reloaded yet.
        auto* reloaded = built->get_Slots()->Count() > 0 ? (*built->get_Slots())[0]->get_Character() : nullptr;
        return reloaded != nullptr && reloaded != before;
    }
};

TEST_F(CharacterPowerupHostTest, TheHostBuildsBothTabsAndCommitsLinksOnATabChange) {
    CharacterModel* a = Chara(2, "bob", kSkill);
    CharacterModel* base = Chara(1, "alice", R"(,"link_slot_count":2)");
    Host host = OpenHost(base, ListOf({base, a}), false);
    ASSERT_NE(host.view->get_CharacterLinkObj(), nullptr);
    ASSERT_NE(host.view->get_LimitBreakObj(), nullptr);
    EXPECT_EQ(host.view->get_CharacterLinkObj()->get_transform()->get_parent(), host.linkParent->get_transform());

    // Link the spare in the built tab, then switch: the commit goes out before the tabs reload.
    CharacterLinkView* built = LinkTab(host);
    ASSERT_NE(built, nullptr);
    ASSERT_EQ(built->get_Slots()->Count(), 4);
    LinkIntoFirstSlot(built, 2);
    AnswerLinkOfTwoIntoOne();
    // The edit is pending at this point, and the index still has to stay at 1.
    host.view->OnClickTab(2);  // no such tab
    EXPECT_EQ(host.view->get_CurrentTabIndex(), 1);
    host.view->OnClickTab(0);
    // Waits for the reloaded slot and not just for the request, since the refresh follows the
    // answer.
    Pump([&] { return LinkTabReloaded(built, a); });  // the server's copy after "UpdateCharacterModel"
    EXPECT_EQ(Server().RequestCount("character_link/apply_link"), 1u);
    EXPECT_EQ(Server().Requests().back().Field("linked_character_ids"), "2");
    EXPECT_EQ(host.view->get_CurrentTabIndex(), 0);
    // Tabs are switched by moving their containers: the current one sits at the origin and the
    // other far off screen. Both stay built, which is why the link tab can be checked after
    // leaving it.
    EXPECT_EQ(host.limitBreakParent->get_transform()->get_localPosition(), (MorvaEngine::Vector3{0, 0, 0}));
    EXPECT_EQ(host.linkParent->get_transform()->get_localPosition(), (MorvaEngine::Vector3{9999, 9999, 0}));
    EXPECT_TRUE(host.view->get_CharacterLinkObj()->get_activeSelf());
}

// Left through the link tab after an edit, the commit's refresh rebuilds the link tab, which shows through the
// curtain, and brings the off-screen limit-break tab's list up to date while its cells stay as they were (the level
// takes them); if the screen stays after all, the next tab change rebuilds the limit-break cells from the new list.
TEST_F(CharacterPowerupHostTest, LeavingThroughTheLinkTabRefreshesItAndKeepsTheHiddenLimitBreakCells) {
    using Vantor::Menus::LimitBreak::LimitBreakViewCommand;
    CharacterModel* a = Chara(2, "bob", kSkill);
    CharacterModel* base = Chara(1, "alice", R"(,"link_slot_count":2)");
    Host host = OpenHost(base, ListOf({base, a}), true);
    Frame();
    // Taken before the edit as the reference for both checks below; one cell for each of the two
    // owned characters.
    const std::vector<MorvaEngine::Object*> cells = LimitBreakCells(host);
    ASSERT_EQ(cells.size(), 2u);

    CharacterLinkView* built = LinkTab(host);
    LinkIntoFirstSlot(built, 2);
    AnswerLinkOfTwoIntoOne();
    bool left = false;
    host.view->LeaveThroughLinkTab(managed::NewDelegate<System::Action>([&left] { left = true; }));
    Pump([&] { return left; });
    // Checked without another wait: the link tab has to be refreshed by the time the leave action
    // runs.
    EXPECT_TRUE(LinkTabReloaded(built, a));
    // Gives a rebuild of the cells a frame to show up, so that finding the same objects afterwards
    // means something.
    Frame();
    EXPECT_EQ(LimitBreakCells(host), cells);
    // The list itself is the account's new one, as a full refresh leaves it.
    auto* listed = LimitBreakViewCommand::get_Instance()->get_ViewModel()->MaterialCharacters->AsList();
    ASSERT_EQ(listed->Count(), 2);
    // Compares each entry with the old object of the same id: 1 with `base`, 2 with `a`. Both must
    // have been replaced by the server's copies.
    for (CharacterModel* c : *listed) EXPECT_NE(c, c->get_Id() == 1 ? base : a);

    // No link edit is pending now, so this change tests the delayed rebuild alone.
    host.view->OnClickTab(0);
    Frame();
    const std::vector<MorvaEngine::Object*> rebuilt = LimitBreakCells(host);
    ASSERT_EQ(rebuilt.size(), 2u);
    // Two cells again, but none of the earlier objects among them: the list was rebuilt, not
    // refilled in place.
    for (MorvaEngine::Object* cell : rebuilt) EXPECT_EQ(std::count(cells.begin(), cells.end(), cell), 0);
}

}  // namespace
}  // namespace characterdetailtest
