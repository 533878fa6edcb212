// The team-edit view over thumbnails built in the test: what each drop does to the teams (joins, swaps,
// removals onto the list or a filler, team 0's last member, refusals and the same-person popup), the list's
// fillers and count label, and leaving: no request without edits, one save with them, a failed save keeping
// the player on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/ButtonController.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/DragDropItem.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/UI/TabController.h"
#include "game/common/User.h"
#include "game/common/tests/UserWorld.h"
#include "game/masterdata/records/MTeamEffect.h"
#include "game/masterdata/tests/RecordTables.h"
#include "game/menus/team-edit/TeamEditCommand.h"
#include "game/menus/team-edit/TeamEditView.h"
#include "game/menus/team-edit/tests/TeamEditThumbnails.h"
#include "game/model/CharacterModel.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace teameditviewtest {
namespace {
using gametest::S;
using MorvaEngine::GameObject;
using Vantor::Common::AbstractDragDropItem;
using Vantor::Common::CharacterThumbnailView;
using Vantor::Common::User;
using Vantor::Menus::TeamEdit::TeamEditCommand;
using Vantor::Menus::TeamEdit::TeamEditView;
using Vantor::Menus::TeamEdit::TeamEditViewModel;
using Vantor::Model::CharacterModel;
using Vantor::Model::TeamModel;

using teamedittest::Character;
using teamedittest::Node;
using teamedittest::Part;
using teamedittest::ThumbnailPrefab;

struct Member {
    int32_t id;
    const char* identity;
};

class TeamEditViewTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override {
        UserWorldTestOf::SetUp();
        // The sample's character table: thumbnails look their characters' master rows up.
        std::vector<SampleData::MasterTable> sample;
        std::string error;
        ASSERT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, sample, error)) << error;
        SampleData::MasterTable characters;
        for (const auto& table : sample)
            if (table.name == "m_character") characters = table;
        master_ = {characters,
                   usertest::Constants({{"player.max_teams", "5"},
                                        {"team.max_characters_in_team", "3"},
                                        {"player.max_characters", "300"},
                                        {"db.common_cache_number", "100"}}),
                   masterdatatest::RecordTable(Vantor::Model::Orvels::MTeamEffect::SELECT_STMT,
                                               {"memo", "effect_name", "condition_description", "condition_type",
                                                "higher_condition_groups", "start_date", "end_date"},
                                               {}),
                   SampleData::RawImageTableColumns()};
        WriteMaster(master_);
        AbstractDragDropItem::isBusy = false;
        ServeResource("Default/Prefabs/Common/CharacterThumbnail", ThumbnailPrefab());
        GameObject* filler = Node(nullptr, "CharacterThumbnailEmpty");
        filler->SetActive(false);
        filler->AddComponent<UIWidget>();
        ServeResource("Default/Prefabs/Common/CharacterThumbnailEmpty", filler);
        root.Reset(Node(nullptr, "TeamEdit"));
        root->SetActive(false);
        view = root->AddComponent<TeamEditView>();
        view->teamCharactersGrid = Part<UIGrid>(root.Get(), "TeamGrid");
        view->charactersGrid = Part<UIGrid>(Node(root.Get(), "Scroll"), "CharactersGrid");
        view->charactersNum = Part<UILabel>(root.Get(), "Num");
        view->dropAreaMask = Node(root.Get(), "DropMask");
        root->SetActive(true);
        model = managed::New<TeamEditViewModel>();
        command = managed::New<TeamEditCommand>(model);
        kept.Reset(model);
        keptCommand.Reset(command);
    }
    void TearDown() override {
        MorvaEngine::Object::DestroyImmediate(root.Get());
        User::set_Characters(nullptr);
        User::set_Teams(nullptr);
        AbstractDragDropItem::isBusy = false;
        UserWorldTestOf::TearDown();
    }
    // Team 0 is main unless told; the list holds every member plus the extra characters.
    void Open(const std::vector<std::vector<Member>>& teams, const std::vector<Member>& extra, int32_t main = 0) {
        auto* list = managed::New<User::TeamList>();
        auto* characters = managed::New<User::CharacterList>();
        for (size_t t = 0; t < teams.size(); ++t) {
            auto* team = managed::New<TeamModel>();
            team->set_Id(int32_t(t) + 1);
            team->set_IsMain(int32_t(t) == main);
            for (size_t m = 0; m < teams[t].size(); ++m) {
                CharacterModel* member = Character(teams[t][m].id, teams[t][m].identity);
                member->set_TeamIndex(int32_t(t));
                member->set_CharacterIndex(int32_t(m));
                member->set_IsInTeam(true);
                team->get_Characters()->Add(member);
                characters->Add(Character(teams[t][m].id, teams[t][m].identity));
            }
            list->Add(team);
        }
        for (const Member& m : extra) characters->Add(Character(m.id, m.identity));
        User::set_Teams(list);
        User::set_Characters(characters);
        view->Initialize(model, command);
        // What the tab bar does on the view's forced switch after every edit of the teams.
        TeamEditView* v = view;
        TeamEditCommand* c = command;
        model->Teams->Bind(managed::NewDelegate<TeamEditViewModel::TeamBindableList::Handler>(
            [v, c](System::Object*, TeamEditViewModel::TeamBindableList::Args* e) {
                if (e->get_Kind() == Pinwale::ListChangedEventKind::Edit) v->OnChangeTab(c->GetMainTeamIndex());
            }));
        view->OnChangeTab(main);
    }
    // The screen's list: a view of two lines of four under a vertical scroll view that clips, over a grid of
    // 125-unit cells, four a line; the view, its model and command made anew.
    void ClipTheList() {
        MorvaEngine::Object::DestroyImmediate(root.Get());
        root.Reset(Node(nullptr, "TeamEdit"));
        root->SetActive(false);
        view = root->AddComponent<TeamEditView>();
        view->teamCharactersGrid = Part<UIGrid>(root.Get(), "TeamGrid");
        GameObject* scroll = Node(root.Get(), "Scroll");
        UIPanel* clip = scroll->AddComponent<UIPanel>();
        clip->set_clipping(UIPanel::Clipping::SoftClip);
        clip->set_baseClipRegion(MorvaEngine::Vector4{0, 0, 500, 250});
        scroll->AddComponent<UIScrollView>()->movement = UIScrollView::Movement::Vertical;
        view->charactersGrid = Part<UIGrid>(scroll, "CharactersGrid");
        view->charactersGrid->get_transform()->set_localPosition(MorvaEngine::Vector3{-190, 60, 0});
        view->charactersGrid->cellWidth = 125;
        view->charactersGrid->cellHeight = 125;
        view->charactersGrid->maxPerLine = 4;
        view->charactersNum = Part<UILabel>(root.Get(), "Num");
        view->dropAreaMask = Node(root.Get(), "DropMask");
        root->SetActive(true);
        model = managed::New<TeamEditViewModel>();
        command = managed::New<TeamEditCommand>(model);
        kept.Reset(model);
        keptCommand.Reset(command);
    }
    // "1*:101,102 2:201": each team's members, the main one starred.
    std::string Layout() {
        std::string out;
        for (int32_t t = 0; t < model->Teams->get_Count(); ++t) {
            TeamModel* team = model->Teams->get_Item(t);
            if (!out.empty()) out += " ";
            out += std::to_string(team->get_Id()) + (team->get_IsMain() ? "*:" : ":");
            std::string members;
            for (CharacterModel* c : *team->get_Characters()) {
                if (!members.empty()) members += ",";
                members += std::to_string(c->get_Id());
            }
            out += members.empty() ? "-" : members;
        }
        return out;
    }
    std::vector<CharacterThumbnailView*> Slots() {
        std::vector<CharacterThumbnailView*> out;
        for (CharacterThumbnailView* t :
             *view->teamCharactersGrid->GetComponentsInChildren<CharacterThumbnailView>(true))
            out.push_back(t);
        return out;
    }
    CharacterThumbnailView* Listed(int32_t id) {
        for (CharacterThumbnailView* t : *view->get_CharacterThumbs())
            if (t->get_Character()->get_Id() == id) return t;
        return nullptr;
    }
    GameObject* Filler() {
        MorvaEngine::Transform* grid = view->charactersGrid->get_transform();
        for (int32_t i = 0; i < grid->get_childCount(); ++i)
            if (grid->GetChild(i)->get_gameObject()->get_name()->ToUTF8() == "CharactersBg")
                return grid->GetChild(i)->get_gameObject();
        return nullptr;
    }
    int32_t Fillers() {
        int32_t n = 0;
        MorvaEngine::Transform* grid = view->charactersGrid->get_transform();
        for (int32_t i = 0; i < grid->get_childCount(); ++i)
            n += grid->GetChild(i)->get_gameObject()->get_name()->ToUTF8() == "CharactersBg" ? 1 : 0;
        return n;
    }
    bool Drop(CharacterThumbnailView* dragged, GameObject* surface) {
        EXPECT_TRUE(view->OnDragDropStartThumb(dragged));
        return view->OnDragDropReleaseThumb(dragged, surface);
    }
    int UpdateRequests() {
        int n = 0;
        for (const gameapitest::GameRequest& request : Server().Requests())
            n += request.raw.path == "/team/update_teams" ? 1 : 0;
        return n;
    }

    std::vector<SampleData::MasterTable> master_;
    managed::Handle<GameObject> root;
    TeamEditView* view = nullptr;
    TeamEditViewModel* model = nullptr;
    TeamEditCommand* command = nullptr;
    // The two held for the collector until the view holds them.
    managed::Handle<TeamEditViewModel> kept;
    managed::Handle<TeamEditCommand> keptCommand;
};

TEST_F(TeamEditViewTest, EachDropMovesTheTeamAsTheRulesSay) {
    struct Case {
        const char* name;
        int32_t from;  // a list character's id, or -(slot + 1) for a team slot
        int32_t onto;  // the same, 0 for a filler cell
        bool returns;
        const char* after;
    };
    // Team 1 (main) holds 101 and 102 in slots 0 and 1, slot 2 is empty; team 2 holds 201.
    const Case cases[] = {
        {"a list character onto the empty slot is appended", 103, -3, true, "1*:101,102,103 2:201"},
        {"a list character onto a filled slot replaces it", 103, -2, true, "1*:101,103 2:201"},
        {"slot onto slot swaps", -1, -2, true, "1*:102,101 2:201"},
        {"slot onto itself changes nothing", -1, -1, true, "1*:101,102 2:201"},
        {"slot onto the empty slot changes nothing", -1, -3, true, "1*:101,102 2:201"},
        {"slot onto a filler leaves the team", -2, 0, true, "1*:101 2:201"},
        {"slot onto a list thumbnail leaves the team", -1, 103, true, "1*:102 2:201"},
        {"list onto list changes nothing", 103, 201, true, "1*:101,102 2:201"},
        {"a member of another team may join", 201, -3, true, "1*:101,102,201 2:201"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Open({{{101, "a"}, {102, "b"}}, {{201, "d"}}}, {{103, "c"}, {104, "e"}, {105, "f"}});
        std::vector<CharacterThumbnailView*> slots = Slots();
        ASSERT_EQ(slots.size(), 3u);
        CharacterThumbnailView* dragged = c.from < 0 ? slots[size_t(-c.from - 1)] : Listed(c.from);
        GameObject* surface = c.onto == 0  ? Filler()
                              : c.onto < 0 ? slots[size_t(-c.onto - 1)]->get_gameObject()
                                           : Listed(c.onto)->get_gameObject();
        ASSERT_NE(dragged, nullptr);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(Drop(dragged, surface), c.returns);
        EXPECT_EQ(Layout(), c.after);
        // The slots are rebuilt from the teams after every change.
        std::string shown;
        for (CharacterThumbnailView* slot : Slots())
            shown += slot->get_Character() ? std::to_string(slot->get_Character()->get_Id()) + " " : "- ";
        std::string expected;
        const std::string main = std::string(c.after).substr(3, std::string(c.after).find(' ') - 3);
        size_t count = 0;
        for (size_t p = 0, q; p < main.size(); p = q + 1, ++count) {
            q = main.find(',', p);
            if (q == std::string::npos) q = main.size();
            expected += main.substr(p, q - p) + " ";
        }
        for (; count < 3; ++count) expected += "- ";
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(TeamEditViewTest, TheSlotsAreLaidOutSideBySideEachTimeTheTeamIsRebuilt) {
    view->teamCharactersGrid->cellWidth = 125;
    view->teamCharactersGrid->maxPerLine = 3;
    Open({{{101, "a"}, {102, "b"}}}, {{103, "c"}});
    // Twice: the opening build, then the rebuild after a join (the old slots gone in between).
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        std::vector<CharacterThumbnailView*> slots = Slots();
        ASSERT_EQ(slots.size(), 3u);
        for (size_t i = 0; i < slots.size(); ++i)
            EXPECT_FLOAT_EQ(slots[i]->get_transform()->get_localPosition().x, 125.0f * float(i));
        if (pass == 0) {
            ASSERT_TRUE(Drop(Listed(103), slots[2]->get_gameObject()));
        }
    }
    EXPECT_EQ(Layout(), "1*:101,102,103");
}

// A team count or size the master cannot give raises nothing out of the screen: the tabs lock by the teams held,
// and the team shows the members it holds without empty slots.
TEST_F(TeamEditViewTest, ATeamCountOrSizeThatDoesNotReadLocksByTheTeamsHeldAndShowsTheMembers) {
    std::vector<usertest::HostileConstant> cases = usertest::HostileConstants();
    cases.push_back({"as written (five teams of three)", std::nullopt});
    for (const usertest::HostileConstant& stored : cases) {
        SCOPED_TRACE(stored.what);
        const bool readable = &stored == &cases.back();
        WriteMaster(readable ? master_
                             : usertest::WithConstant(usertest::WithConstant(master_, "player.max_teams", stored),
                                                      "team.max_characters_in_team", stored));
        GameObject* bar = Node(root.Get(), "Tabs");
        bar->SetActive(false);
        for (int i = 0; i < 5; ++i) {
            GameObject* button = Node(bar, ("TabBtn_" + std::to_string(i)).c_str());
            button->AddComponent<UISprite>();
            Node(button, "Lock");
            Node(bar, ("Container_" + std::to_string(i)).c_str());
        }
        view->tab = bar->AddComponent<Vantor::Common::UI::TabController>();
        bar->SetActive(true);
        Frame();  // the bar's locks are made at its start
        System::Exception* raised = managed::CatchManaged([&] { Open({{{101, "a"}, {102, "b"}}, {{201, "c"}}}, {}); });
        ASSERT_EQ(raised, nullptr) << managed::ToUTF8(raised->ToString());
        std::string locks;
        for (int i = 0; i < 5; ++i)
            locks += bar->get_transform()
                             ->Find(S(("TabBtn_" + std::to_string(i)).c_str()))
                             ->Find(S("Lock"))
                             ->get_gameObject()
                             ->get_activeSelf()
                         ? "1"
                         : "0";
        EXPECT_EQ(locks, "00111");
        EXPECT_EQ(Slots().size(), readable ? 3u : 2u);
        view->tab = nullptr;
        MorvaEngine::Object::DestroyImmediate(bar);
    }
}

TEST_F(TeamEditViewTest, DropsOutsideAndTeamZerosLastMemberStayPut) {
    Open({{{101, "a"}}, {{201, "d"}}}, {{103, "c"}});
    CharacterThumbnailView* only = Slots()[0];
    // Team 0's only member cannot leave: no drop mask while it is dragged, and a drop on the list keeps it.
    EXPECT_TRUE(view->OnDragDropStartThumb(only));
    EXPECT_FALSE(view->dropAreaMask->get_activeSelf());
    EXPECT_TRUE(view->OnDragDropReleaseThumb(only, Filler()));
    EXPECT_EQ(Layout(), "1*:101 2:201");
    // A drop over nothing flies back.
    EXPECT_FALSE(Drop(Listed(103), nullptr));
    EXPECT_EQ(Layout(), "1*:101 2:201");
}

TEST_F(TeamEditViewTest, DraggingShowsFocusOnAllowedSlotsAndTheDropMaskForRemovableOnes) {
    Open({{{101, "a"}, {102, "b"}}}, {{111, "a"}});
    std::vector<CharacterThumbnailView*> slots = Slots();
    auto focus = [&] {
        std::string out;
        for (CharacterThumbnailView* s : Slots())
            out += s->focus->get_activeSelf() ? "F" : (s->mask->get_activeSelf() ? "M" : "-");
        return out;
    };
    // Another version of 101's person may only take 101's own slot.
    view->OnDragDropStartThumb(Listed(111));
    EXPECT_EQ(focus(), "FMM");
    EXPECT_FALSE(view->dropAreaMask->get_activeSelf());
    view->OnDragDropReleaseThumb(Listed(111), nullptr);
    EXPECT_EQ(focus(), "---");
    view->OnDragDropStartThumb(slots[0]);
    EXPECT_EQ(focus(), "MFM");
    EXPECT_TRUE(view->dropAreaMask->get_activeSelf());
    view->OnDragDropReleaseThumb(slots[0], nullptr);
    EXPECT_FALSE(view->dropAreaMask->get_activeSelf());
}

TEST_F(TeamEditViewTest, ASecondVersionOfAMemberIsRefusedWithOnePopup) {
    Open({{{101, "a"}, {102, "b"}}}, {{111, "a"}});
    ClearPopups();
    EXPECT_TRUE(Drop(Listed(111), Slots()[2]->get_gameObject()));
    EXPECT_EQ(Layout(), "1*:101,102");
    EXPECT_TRUE(Popup().shown);
    EXPECT_EQ(Popup().title, "");
    ClearPopups();
    // Onto its own person's slot it replaces them, without a popup.
    EXPECT_TRUE(Drop(Listed(111), Slots()[0]->get_gameObject()));
    EXPECT_EQ(Layout(), "1*:111,102");
    EXPECT_FALSE(Popup().shown);
}

TEST_F(TeamEditViewTest, TheListFillsItsLastRowOfFourAndCountsHiddenCharacters) {
    struct Case {
        int32_t characters;
        int32_t fillers;
    };
    for (const Case c : {Case{8, 0}, Case{9, 3}, Case{10, 2}}) {
        SCOPED_TRACE(c.characters);
        TearDown();
        SetUp();
        std::vector<Member> extra;
        for (int32_t i = 0; i < c.characters - 1; ++i) extra.push_back({300 + i, "x"});
        extra.push_back({399, "hidden"});  // one more, not shown
        Open({{{101, "a"}}}, extra);
        for (CharacterModel* ch : *User::get_Characters())
            if (ch->get_Id() == 399) ch->set_Visible(false);
        view->CreateCharactersView();
        EXPECT_EQ(view->get_CharacterThumbs()->Count(), c.characters);
        EXPECT_EQ(Fillers(), c.fillers);
        EXPECT_TRUE(view->get_RequireResetPosition());
        model->MaxCharacter->set_Value(50);
        EXPECT_EQ(view->charactersNum->get_text()->ToUTF8(), std::to_string(c.characters + 1) + "/50");
    }
}

// The count follows the list whichever arrives last: a box read (or sorted) after its size is known showed the count
// of the list before it.
TEST_F(TeamEditViewTest, TheCountFollowsAListThatArrivesAfterTheBoxsSize) {
    Open({{{101, "a"}}}, {});
    model->MaxCharacter->set_Value(100);
    EXPECT_EQ(view->charactersNum->get_text()->ToUTF8(), "1/100");
    auto* box = managed::New<System::Collections::Generic::List<CharacterModel*>>();
    box->AddRange(User::get_Characters());
    auto* drawn = managed::New<CharacterModel>();
    drawn->set_Id(102);
    box->Add(drawn);
    model->Characters->Edit(box);
    EXPECT_EQ(view->charactersNum->get_text()->ToUTF8(), "2/100");
}

TEST_F(TeamEditViewTest, TheListMarksOnlyMainTeamMembers) {
    Open({{{101, "a"}}, {{201, "d"}}}, {});
    EXPECT_TRUE(Listed(101)->inTeamIcon->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(Listed(201)->inTeamIcon->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(Listed(201)->get_Character()->get_IsInTeam());
    EXPECT_FALSE(Listed(201)->get_Character()->get_IsMainTeam());
}

// Under the screen's clipping view a list thumbnail is made as its cell comes near the view; until then the cell is
// a bare widget of the thumbnail's size and the character keeps its team marks. What each thumbnail shows once made,
// where it stands and the list's order are the whole list's; drops work on thumbnails made late, and a thumbnail
// made after a drop changed the team shows the team as it is then.
TEST_F(TeamEditViewTest, UnderAClippingViewListThumbnailsAreMadeNearTheViewAsTheWholeListHasThem) {
    // Team 1 (main): 101, 102, 140; team 2: 201; thirty-six more, some at their maximum level or limit broken, one
    // linked under 101.
    const std::vector<std::vector<Member>> teams = {{{101, "a"}, {102, "b"}, {140, "z"}}, {{201, "d"}}};
    std::vector<Member> extra;
    for (int32_t i = 0; i < 36; ++i) extra.push_back({300 + i, "x"});
    auto dress = [] {
        for (CharacterModel* c : *User::get_Characters()) {
            c->set_LimitBreakLevel(c->get_Id() % 3);
            c->set_IsLevelMaxInSpec(c->get_Id() % 4 == 0);
            if (c->get_Id() == 305) c->set_LinkedParentCharacterId(101);
        }
    };
    // A thumbnail's look: its character and marks, the icons shown, whether it drags, and where it stands.
    auto lookOf = [](CharacterThumbnailView* t) {
        CharacterModel* c = t->get_Character();
        std::string look =
            std::to_string(c->get_Id()) + (c->get_IsInTeam() ? " team" : "") + (c->get_IsMainTeam() ? " main" : "");
        const std::pair<const char*, UIWidget*> parts[] = {{"icon", t->inTeamIcon.Get()},
                                                           {"link", t->link.Get()},
                                                           {"max", t->maxLevel.Get()},
                                                           {"limit", t->limitBreakLevel.Get()},
                                                           {"level", t->level.Get()}};
        for (auto [name, part] : parts)
            look += std::string(" ") + name + (part->get_gameObject()->get_activeSelf() ? "+" : "-");
        const MorvaEngine::Vector3 at = t->get_transform()->get_localPosition();
        return look + (t->get_DragDropEnable() ? " drags" : " fixed") + " at " + std::to_string(int(at.x)) + "," +
               std::to_string(int(at.y));
    };
    // The whole list: the same grid without a view that clips.
    view->charactersGrid->cellWidth = 125;
    view->charactersGrid->cellHeight = 125;
    view->charactersGrid->maxPerLine = 4;
    Open(teams, extra);
    dress();
    view->CreateCharactersView();
    Settle(2);
    std::vector<std::string> whole;
    for (CharacterThumbnailView* t : *view->get_CharacterThumbs()) whole.push_back(lookOf(t));
    ASSERT_EQ(whole.size(), 40u);

    TearDown();
    SetUp();
    ClipTheList();
    Open(teams, extra);
    dress();
    view->CreateCharactersView();
    // Only the cells near the view have thumbnails: the first lines of four and a view's height below them.
    const int32_t madeAtOnce = view->get_CharacterThumbs()->Count();
    EXPECT_GE(madeAtOnce, 8);
    EXPECT_LE(madeAtOnce, 20);
    EXPECT_EQ(view->get_WaitingCharacters()->Count(), 40 - madeAtOnce);
    for (int32_t i = 0; i < madeAtOnce; ++i)
        EXPECT_EQ(lookOf(view->get_CharacterThumbs()->get_Item(i)), whole[size_t(i)]) << i;
    // The grid holds a cell for every character and the fillers; a waiting cell is the thumbnail's size.
    MorvaEngine::Transform* grid = view->charactersGrid->get_transform();
    EXPECT_EQ(grid->get_childCount(), 40);
    GameObject* waiting = grid->GetChild(39)->get_gameObject();
    EXPECT_EQ(waiting->get_name()->ToUTF8(), TeamEditView::WaitingCellName);
    EXPECT_EQ(waiting->GetComponent<UIWidget>()->get_width(), grid->GetChild(0)->GetComponent<UIWidget>()->get_width());
    // The characters still waiting carry their team marks.
    auto waitingOne = [&](int32_t id) -> CharacterModel* {
        for (CharacterModel* c : *view->get_WaitingCharacters())
            if (c->get_Id() == id) return c;
        return nullptr;
    };
    ASSERT_NE(waitingOne(140), nullptr);
    EXPECT_TRUE(waitingOne(140)->get_IsMainTeam());

    // A visible list character joins the main team over 140's slot while 140's thumbnail waits.
    Settle(2);
    CharacterThumbnailView* joining = nullptr;
    for (CharacterThumbnailView* t : *view->get_CharacterThumbs())
        if (!t->get_Character()->get_IsInTeam() && t->get_Character()->get_LinkedParentCharacterId() <= 0) joining = t;
    ASSERT_NE(joining, nullptr);
    const int32_t joinedId = joining->get_Character()->get_Id();
    ASSERT_TRUE(Drop(joining, Slots()[2]->get_gameObject()));
    EXPECT_EQ(Layout(), "1*:101,102," + std::to_string(joinedId) + " 2:201");
    ASSERT_NE(waitingOne(140), nullptr);
    EXPECT_FALSE(waitingOne(140)->get_IsInTeam());

    UIScrollView* scroll = grid->get_parent()->GetComponent<UIScrollView>();
    ASSERT_NE(scroll, nullptr);
    // Dragged to the end: every thumbnail is made, in the list's order and places; 140, out of the team now, shows
    // no team mark, the one that joined shows it, the rest look as the whole list's did.
    for (int i = 0; i < 6; ++i) {
        scroll->MoveRelative(MorvaEngine::Vector3{0, 250, 0});
        Settle(1);
    }
    EXPECT_EQ(view->get_WaitingCharacters()->Count(), 0);
    ASSERT_EQ(view->get_CharacterThumbs()->Count(), 40);
    for (int32_t i = 0; i < 40; ++i) {
        CharacterThumbnailView* t = view->get_CharacterThumbs()->get_Item(i);
        EXPECT_EQ(grid->GetChild(i)->get_gameObject(), t->get_gameObject()) << i;
        const int32_t id = t->get_Character()->get_Id();
        if (id == 140) {
            EXPECT_FALSE(t->inTeamIcon->get_gameObject()->get_activeSelf());
            EXPECT_FALSE(t->get_Character()->get_IsInTeam());
        } else if (id == joinedId) {
            EXPECT_TRUE(t->inTeamIcon->get_gameObject()->get_activeSelf());
        } else {
            EXPECT_EQ(lookOf(t), whole[size_t(i)]) << i;
        }
    }
    // A thumbnail made late drags as any other: the last in no team joins the team over the first slot.
    CharacterThumbnailView* last = nullptr;
    for (int32_t i = 39; i >= 0 && last == nullptr; --i) {
        CharacterThumbnailView* t = view->get_CharacterThumbs()->get_Item(i);
        if (!t->get_Character()->get_IsInTeam() && t->get_Character()->get_LinkedParentCharacterId() <= 0) last = t;
    }
    ASSERT_NE(last, nullptr);
    ASSERT_GE(view->get_CharacterThumbs()->IndexOf(last), madeAtOnce);
    const std::string lastId = std::to_string(last->get_Character()->get_Id());
    ASSERT_TRUE(Drop(last, Slots()[0]->get_gameObject()));
    EXPECT_EQ(Layout().substr(0, 3 + lastId.size()), "1*:" + lastId);
    EXPECT_TRUE(last->inTeamIcon->get_gameObject()->get_activeSelf());
}

TEST_F(TeamEditViewTest, LeavingWithoutEditsSendsNothingAndGoesHome) {
    Open({{{101, "a"}, {102, "b"}}}, {{103, "c"}});
    LevelRequested("MyPage");
    view->OnClickMyPage();
    EXPECT_EQ(view->get_NextSceneValue(), TeamEditView::NextScene::MyPage);
    Settle();
    EXPECT_EQ(UpdateRequests(), 0);
    EXPECT_TRUE(LevelRequested("MyPage"));
}

TEST_F(TeamEditViewTest, LeavingAfterADropSavesOnceAndAFailureKeepsThePlayer) {
    Open({{{101, "a"}, {102, "b"}}}, {{103, "c"}});
    ASSERT_TRUE(Drop(Listed(103), Slots()[2]->get_gameObject()));
    Server().Fail("team/update_teams", 1004, "error_sample");
    LevelRequested("MyPage");
    view->OnClickMyPage();
    Pump([&] { return Popup().shown && Popup().title == "CommError"; });
    EXPECT_EQ(Popup().message, "1004");
    EXPECT_EQ(UpdateRequests(), 1);
    EXPECT_FALSE(LevelRequested("MyPage"));
    EXPECT_EQ(Layout(), "1*:101,102,103");
    ClearPopups();

    Server().Answer("team/update_teams",
                    gameapitest::SignedBody(R"({"teams":[{"id":1,"is_main":1,"characters":[{"id":101},{"id":102},)"
                                            R"({"id":103}]}],"characters":[{"id":101},{"id":102},{"id":103}]})"));
    view->OnClickMyPage();
    Pump([&] { return UpdateRequests() == 2 && LevelRequested("MyPage"); });
}

TEST_F(TeamEditViewTest, AThumbnailClickHandsTheCharacterAndTeamToTheDetailScreen) {
    using Vantor::Common::SceneManager;
    using Vantor::Common::Scenes;
    Open({{{101, "a"}, {102, "b"}}}, {{103, "c"}});
    LevelRequested("CharacterDetail");
    view->OnClickTeamCharacterThumbnail(Slots()[1]->get_Character());
    EXPECT_EQ(view->get_NextSceneValue(), TeamEditView::NextScene::CharacterDetail);
    Vantor::Model::SceneParameter* bag = SceneManager::get_Instance()->GetParameter(Scenes::CharacterDetail);
    EXPECT_EQ(bag->Get<int32_t>("select_chr_model", 0), 102);
    EXPECT_EQ(bag->Get<TeamModel*>("select_team_model", nullptr), command->GetMainTeam());
    Settle();
    EXPECT_EQ(UpdateRequests(), 0);
    EXPECT_TRUE(LevelRequested("CharacterDetail"));
}

}  // namespace
}  // namespace teameditviewtest
