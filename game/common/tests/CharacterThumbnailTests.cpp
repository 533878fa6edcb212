// The character thumbnail over fixture prefabs: the holder's prefab by size, the parts a character sets (frame
// and element names per view size, level, limit break 0 and 2, the main-team badge, the maximum-level badge),
// the empty state, click, depth correction over inactive widgets, the press-and-hold gesture that tells a
// drag toward the drop target (or to the left) from a scroll, and the copy a drag leaves in place.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "framework/core/lang/Callables.h"
#include "game/common/ButtonController.h"
#include "game/common/CharacterThumbnail.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/ManagedText.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace characterthumbnailtest {
namespace {

using gametest::S;
using MorvaEngine::GameObject;
using MorvaEngine::Vector2;
using Vantor::Common::AbstractDragDropItem;
using Vantor::Common::CharacterThumbnailHolder;
using Vantor::Common::CharacterThumbnailView;
using Vantor::Model::CharacterModel;
using ViewSize = CharacterThumbnailView::ThumbnailSize;
using HolderSize = CharacterThumbnailHolder::ThumbnailSize;

using managedtest::U;

// Passing false to SetParent keeps the local transform, so the node sits at its parent's origin
// whatever the parent's own place. A null parent gives a root object.
GameObject* Node(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}
template <class W>
W* Part(GameObject* parent, const char* name) {
    return Node(parent, name)->AddComponent<W>();
}

// The view prefab with every part, a drag scroll view and a button controller (the suites run without
// physics, so without the collider), built inactive as
// a served prefab is.
GameObject* ViewPrefab(const char* name, ViewSize size) {
    // The order in which the parts are made is the hierarchy order, and the depth test counts on
    // it: with the root at 10, Bg is 11, Thumb 12, Frame 13 and so on to MaxLevel at 20 and
    // MaskSprite at 21. A part inserted here shifts the numbers after it.
    GameObject* root = Node(nullptr, name);
    // The root is switched off before any component goes on, so Awake of the view does not run on
    // the prefab while its part fields are still empty.
    root->SetActive(false);
    root->AddComponent<UIWidget>();
    root->AddComponent<UIDragScrollView>();
    auto* button = root->AddComponent<Vantor::Common::ButtonController>();
    auto* view = root->AddComponent<CharacterThumbnailView>();
    view->size = size;
    view->buttonController = button;
    view->bg = Part<UITexture>(root, "Bg");
    view->content = Node(root, "Content");
    view->thumb = Part<UITexture>(view->content.Get(), "Thumb");
    view->frame = Part<UISprite>(root, "Frame");
    view->element = Part<UISprite>(root, "Element");
    view->inTeamIcon = Part<UISprite>(root, "InTeam");
    view->level = Part<UILabel>(root, "Level");
    view->limitBreakLevel = Part<UILabel>(root, "LimitBreak");
    view->loupe = Part<UISprite>(root, "Loupe");
    view->link = Part<UISprite>(root, "Link");
    view->maxLevel = Part<UISprite>(root, "MaxLevel");
    view->mask = Node(root, "Mask");
    // The mask node has no widget of its own; the sprite under it is what gets a depth.
    Part<UISprite>(view->mask.Get(), "MaskSprite");
    view->focus = Node(root, "Focus");
    view->select = Node(root, "Select");
    return root;
}

// Reads the part's own switch and not whether it is visible on screen, so a hidden parent does not
// affect the answer.
bool Shown(MorvaEngine::Component* part) { return part->get_gameObject()->get_activeSelf(); }

// Each test gets a database with the sample characters, a UI root with a panel, and the three
// prefabs under the paths the holder loads. The drag state and the current touch are static, so
// they are cleared around each test.
class CharacterThumbnailTest : public masterdatatest::MasterGameWorldTest {
  protected:
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        std::vector<SampleData::MasterTable> tables;
        std::string error;
        // A failed ASSERT leaves SetUp at once, so the database and the UI root are not built from
        // tables that could not be read.
        ASSERT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
        for (const auto& table : tables)
            if (table.name == "m_character") WriteMasterDatabase({table, SampleData::RawImageTableColumns()});
        // A negative layer number means the name is unknown. The check keeps the default tags and
        // layers from being registered again when an earlier test has already done so.
        if (MorvaEngine::LayerMask::NameToLayer(S("UI")) < 0) RegisterDefaultTagsAndLayers();
        // The busy flag is static, so a drag left unfinished by an earlier test would otherwise
        // reach into this one.
        AbstractDragDropItem::isBusy = false;
        uiRoot_.Reset(Node(nullptr, "UI Root"));
        uiRoot_->AddComponent<UIRoot>();
        uiRoot_->AddComponent<UIPanel>();
        // The prefab without a suffix holds the Medium view. The holder's own size names do not
        // line up with this: its Large takes this prefab and its Medium takes the Large one.
        ServeResource("Default/Prefabs/Common/CharacterThumbnail", ViewPrefab("CharacterThumbnail", ViewSize::Medium));
        ServeResource("Default/Prefabs/Common/CharacterThumbnailSmall",
                      ViewPrefab("CharacterThumbnailSmall", ViewSize::Small));
        ServeResource("Default/Prefabs/Common/CharacterThumbnailLarge",
                      ViewPrefab("CharacterThumbnailLarge", ViewSize::Large));
    }
    // The touch is cleared first because it refers to a view under the root that is about to be
    // destroyed. Destroying the root takes along the holders and views still beneath it.
    void TearDown() override {
        UICamera::currentTouch = nullptr;
        MorvaEngine::Object::DestroyImmediate(uiRoot_.Get());
        AbstractDragDropItem::isBusy = false;
        MasterGameWorldTest::TearDown();
    }
    // The object stays inactive until the size is set, since Start picks the prefab by it. The
    // frame after activation lets Start run, so get_Thumbnail has a view to return.
    CharacterThumbnailHolder* Holder(HolderSize size) {
        GameObject* go = Node(uiRoot_.Get(), "Holder");
        go->SetActive(false);
        auto* holder = go->AddComponent<CharacterThumbnailHolder>();
        holder->size = size;
        go->SetActive(true);  // Start builds the view
        Frame();
        return holder;
    }
    // Character 10001 of the sample (rarity 5, element 3).
    static CharacterModel* Character(int32_t level, int32_t limitBreak) {
        // Returns null when the sample has no such record, so a caller that goes on to use the
        // character depends on 10001 being there.
        auto* master = Vantor::Model::Orvels::MCharacter::LoadFromPK(10001);
        if (master == nullptr) return nullptr;
        auto* character = managed::New<CharacterModel>(master, level);
        character->set_LimitBreakLevel(limitBreak);
        return character;
    }

    // A handle and not a plain pointer, because the root is a managed object kept in a native test
    // fixture.
    managed::Handle<GameObject> uiRoot_;
};

TEST_F(CharacterThumbnailTest, TheHoldersSizePicksThePrefabAndTheViewsSizeTheNames) {
    struct Case {
        HolderSize holder;
        const char* prefab;
        const char* frame;
        const char* element;
    };
    const Case cases[] = {
        {HolderSize::Large, "CharacterThumbnail", "thum_frame_5_m", "ch_element_3_m"},
        {HolderSize::Small, "CharacterThumbnailSmall", "thum_frame_5_s", "ch_element_3_s"},
        // The largest view still takes the medium element icon.
        {HolderSize::Medium, "CharacterThumbnailLarge", "thum_frame_5_l", "ch_element_3_m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        CharacterThumbnailHolder* holder = Holder(c.holder);
        CharacterThumbnailView* view = holder->get_Thumbnail();
        ASSERT_NE(view, nullptr);
        // The search for the prefix at position 0 means "starts with", which leaves room for a
        // suffix on an instance's name. "CharacterThumbnail" is also the start of the other two
        // names, so for that case it is the frame name ending in _m that tells the prefabs apart.
        EXPECT_EQ(U(view->get_gameObject()->get_name()).rfind(c.prefab, 0), 0u);
        EXPECT_EQ(view->get_transform()->get_parent(), holder->get_transform());
        CharacterModel* character = Character(12, 0);
        ASSERT_NE(character, nullptr);
        holder->Initialize(character);
        EXPECT_EQ(U(view->frame->get_spriteName()), c.frame);
        EXPECT_EQ(U(view->element->get_spriteName()), c.element);
        // Initialize is given just the character, so these are its defaults: an ordinary item, no
        // restriction, and a hold of 0.3 s.
        EXPECT_EQ(view->get_Type(), AbstractDragDropItem::ItemType::Item);
        EXPECT_EQ(view->restriction, UIDragDropItem::Restriction::None);
        EXPECT_FLOAT_EQ(view->pressAndHoldDelay, 0.3f);
        holder->set_ThumbnailDepth(33);
        EXPECT_EQ(holder->get_ThumbnailDepth(), 33);
        // The widget handed out is the one on the view's own root, the same one that CorrectDepth
        // gives the base number.
        EXPECT_EQ(holder->get_ThumbnailWidget(), view->GetComponent<UIWidget>());
    }
}

// One view serves all the cases in turn, so each Initialize has to overwrite what the character
// before it left. The rows run from nothing shown to everything shown.
TEST_F(CharacterThumbnailTest, LevelLimitBreakAndBadgesFollowTheCharacter) {
    CharacterThumbnailView* view = Holder(HolderSize::Small)->get_Thumbnail();
    struct Case {
        int32_t limitBreak;
        bool inTeam, mainTeam, maxInSpec;
        const char* limitText;
        bool limitShown, badge, maxBadge;
    };
    const Case cases[] = {
        {0, false, false, false, "0", false, false, false},
        {2, true, false, false, "+2", true, false, false},  // in a team that is not the main one: no badge
        {2, true, true, true, "+2", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limitText);
        CharacterModel* character = Character(40, c.limitBreak);
        character->set_IsInTeam(c.inTeam);
        character->set_IsMainTeam(c.mainTeam);
        character->set_IsLevelMaxInSpec(c.maxInSpec);
        view->Initialize(character);
        EXPECT_TRUE(view->content->get_activeSelf());
        EXPECT_EQ(U(view->level->get_text()), "Lv.40");
        EXPECT_TRUE(Shown(view->level.Get()));
        EXPECT_EQ(U(view->limitBreakLevel->get_text()), c.limitText);
        EXPECT_EQ(Shown(view->limitBreakLevel.Get()), c.limitShown);
        // The switch and the character's value must both agree. Asking for the label shows it at
        // +2 but not at 0, whose text is set and yet stays hidden.
        view->VisibleLimitBreakLevel(false);
        EXPECT_FALSE(Shown(view->limitBreakLevel.Get()));
        view->VisibleLimitBreakLevel(true);
        EXPECT_EQ(Shown(view->limitBreakLevel.Get()), c.limitShown);
        view->SetLimitBreakLevel(c.limitBreak);
        EXPECT_EQ(Shown(view->limitBreakLevel.Get()), c.limitShown);
        // The badge needs the main team: the second row is in a team and still shows none. The
        // sprite name is set in every case, even while the badge is hidden.
        EXPECT_EQ(Shown(view->inTeamIcon.Get()), c.badge);
        EXPECT_EQ(U(view->inTeamIcon->get_spriteName()), "ico_mainteam");
        // The maximum-level badge is hidden after Initialize even for a character at its maximum.
        // It takes both the request on the next line and the character's flag, as in the third
        // row.
        EXPECT_FALSE(Shown(view->maxLevel.Get()));
        view->VisibleMaxLevel(true);
        EXPECT_EQ(Shown(view->maxLevel.Get()), c.maxBadge);
        EXPECT_FALSE(Shown(view->loupe.Get()));
        EXPECT_FALSE(Shown(view->link.Get()));
    }
    // Without a character the badges that need one stay hidden whatever the screen asks.
    view->Initialize(nullptr);
    // These calls also have to get by without a character to read from.
    view->VisibleLimitBreakLevel(true);
    view->VisibleMaxLevel(true);
    EXPECT_FALSE(Shown(view->limitBreakLevel.Get()));
    EXPECT_FALSE(Shown(view->maxLevel.Get()));
}

// Checks first what the view shows before any Initialize, then one click with and one without an
// action, the sound and colour switches, and finally the way back through Reset.
TEST_F(CharacterThumbnailTest, TheEmptyStateClickAndSwitches) {
    CharacterThumbnailView* view = Holder(HolderSize::Large)->get_Thumbnail();
    // Awake left the empty state.
    EXPECT_FALSE(view->content->get_activeSelf());
    // The empty frame uses rarity 1, and the _m comes from the view's own Medium size, as the
    // holder's Large picks that prefab.
    EXPECT_EQ(U(view->frame->get_spriteName()), "thum_frame_1_m");
    EXPECT_EQ(U(view->level->get_text()), "Lv.0");
    EXPECT_FALSE(Shown(view->level.Get()));
    EXPECT_FALSE(Shown(view->inTeamIcon.Get()));

    std::vector<CharacterModel*> clicked;
    auto* onClick = managed::NewDelegate<CharacterThumbnailView::ClickCallback>(
        [&clicked](CharacterModel* character) { clicked.push_back(character); });
    CharacterModel* character = Character(1, 0);
    view->Initialize(character, onClick, AbstractDragDropItem::ItemType::ItemInList);
    view->OnClickThumbnail();
    view->set_ClickAction(nullptr);
    view->OnClickThumbnail();  // no action: nothing
    // An ASSERT, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], character);

    EXPECT_TRUE(view->get_PlayDefaultSe());
    view->set_PlayDefaultSe(false);
    // The view keeps no sound switch apart from the button's: the setter writes through to the
    // button controller.
    EXPECT_FALSE(view->buttonController->isPlaySE);
    view->set_ThumbnailColor(MorvaEngine::Color{0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_FLOAT_EQ(view->get_ThumbnailColor().r, 0.5f);
    // The picture is taken away to reach the fallback: the colour set above was 0.5, so a 1.0
    // shows that it was not remembered anywhere else.
    view->thumb = nullptr;
    EXPECT_FLOAT_EQ(view->get_ThumbnailColor().r, 1.0f);  // white without a picture

    // Reset runs here with the picture still missing, so it has to cope with that too.
    view->Reset();
    EXPECT_EQ(view->get_Character(), nullptr);
    EXPECT_FALSE(view->content->get_activeSelf());
}

// The numbers run depth first: Thumb, a child of Content, comes right after Bg and before Frame.
// Content itself has no widget and uses up no number.
TEST_F(CharacterThumbnailTest, CorrectDepthRenumbersEveryWidgetInHierarchyOrder) {
    CharacterThumbnailView* view = Holder(HolderSize::Small)->get_Thumbnail();
    // Were inactive widgets left out, the mask would keep its old depth and could land under other
    // parts once it is shown.
    view->mask->SetActive(false);  // inactive widgets are renumbered too
    view->CorrectDepth(10);
    EXPECT_EQ(view->GetComponent<UIWidget>()->get_depth(), 10);
    EXPECT_EQ(view->bg->get_depth(), 11);
    EXPECT_EQ(view->thumb->get_depth(), 12);
    EXPECT_EQ(view->frame->get_depth(), 13);
    EXPECT_EQ(view->maxLevel->get_depth(), 20);
    EXPECT_EQ(view->mask->get_transform()->GetChild(0)->GetComponent<UISprite>()->get_depth(), 21);
}

// Press-and-hold in a list: the finger starts at the screen centre, and each frame's total movement (in UI
// units) is judged against the drop target's direction.
TEST_F(CharacterThumbnailTest, ThePressAndHoldGestureTellsADragFromAScroll) {
    // Each case presses once, applies its movements frame by frame and then looks for a copy,
    // which is the sign that a drag began. The cases run twice, with drags allowed and with the
    // default setting, where none may start.
    struct Case {
        const char* name;
        Vector2 target;
        std::vector<Vector2> moves;  // the total movement at successive frames of one press
        bool drags;
    };
    // The two values form a unit vector towards (-270, 100), whose length is about 287.9, so ux is
    // about -0.938 and uy about 0.347. Multiplying by 41 or 39 gives a movement of exactly that
    // length, one on each side of the distance needed for a drag.
    const float ux = -270.0f / std::sqrt(270.0f * 270.0f + 100.0f * 100.0f);
    const float uy = 100.0f / std::sqrt(270.0f * 270.0f + 100.0f * 100.0f);
    // `drags` of a screen that lets its thumbnails drag; elsewhere (the default) none does, and the press stays
    // the list's: a friend's leader or a character of the item box dragged up would leave its list.
    const Case cases[] = {
        {"41 toward the target", {-270.0f, 100.0f}, {{41 * ux, 41 * uy}}, true},
        {"39 toward the target", {-270.0f, 100.0f}, {{39 * ux, 39 * uy}}, false},
        {"39, then 41", {-270.0f, 100.0f}, {{39 * ux, 39 * uy}, {41 * ux, 41 * uy}}, true},
        {"100 up with the target below", {0.0f, -300.0f}, {{0.0f, 100.0f}}, false},
        {"a scroll stays one for the press", {0.0f, -300.0f}, {{0.0f, 100.0f}, {0.0f, -100.0f}}, false},
        {"leftward at 45 degrees", {300.0f, 0.0f}, {{-50.0f, 50.0f}}, true},
        {"leftward at 69 degrees", {300.0f, 0.0f}, {{-30.0f, 80.0f}}, false},
        {"rightward, away from the target", {-300.0f, 0.0f}, {{50.0f, 0.0f}}, false},
    };
    // A drag start failing inside a frame would only be logged.
    const uint64_t exceptions = GetLogMessageCount(LogType::Exception) + GetLogMessageCount(LogType::Error);
    // The angle rows put the target to the right, so the rule for moving towards it cannot explain
    // a drag there. Leftward at 45 degrees still starts one, while (-30, 80), about 69 degrees up,
    // counts as a scroll even though it is about 85 units long.
    for (const bool enabled : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (enabled ? "" : ", drags not enabled"));
            // A drag started by the case before has not been released, so the flag may still be
            // set and would affect the next one.
            AbstractDragDropItem::isBusy = false;
            CharacterThumbnailHolder* holder = Holder(HolderSize::Small);
            CharacterThumbnailView* view = holder->get_Thumbnail();
            view->Initialize(Character(1, 0), nullptr, AbstractDragDropItem::ItemType::ItemInList);
            // Set after Initialize, since Initialize without further arguments leaves the
            // restriction at None.
            view->restriction = UIDragDropItem::Restriction::PressAndHold;
            if (enabled) view->set_DragDropEnable(true);
            // The parent is noted before the press, because a drag moves the view out to the UI
            // root.
            GameObject* const list = view->get_transform()->get_parent()->get_gameObject();
            view->set_TargetPosition(c.target);
            Frame();

            auto* root = uiRoot_->GetComponent<UIRoot>();
            // This is UI units per pixel. The offset is the lower left corner in UI units measured
            // from the centre; activeHeight is in UI units already, so only the width is
            // multiplied.
            const float adjust = root->get_pixelSizeAdjustment();
            const Vector2 offset{float(MorvaEngine::Screen::get_width()) * adjust * -0.5f,
                                 float(root->get_activeHeight()) * -0.5f};
            auto* touch = managed::New<UICamera::MouseOrTouch>();
            touch->pressed = view->get_gameObject();
            // The view's press is about the current touch, so this has to be in place before
            // OnPress.
            UICamera::currentTouch = touch;
            view->OnPress(true);
            // Each entry replaces the total and is not added to it. In the scroll row the finger
            // ends 100 below its start, straight towards the target, but the first frame has
            // already decided that this press is a scroll.
            for (Vector2 moved : c.moves) {
                // In pixels: the finger from the centre by the movement.
                touch->totalDelta = moved * (1.0f / adjust);
                // Undoes the conversion: with no movement the position is -offset / adjust, half
                // the screen width in pixels, which is the centre.
                touch->pos = Vector2{(moved.x - offset.x) / adjust, (moved.y - offset.y) / adjust};
                Frame();
            }
            EXPECT_EQ(view->get_CloneObject() != nullptr, c.drags && enabled);
            if (c.drags && enabled) {
                EXPECT_EQ(view->get_transform()->get_parent(), uiRoot_->get_transform());
            } else {
                // Without a drag the view must still be in its list.
                EXPECT_EQ(view->get_transform()->get_parent()->get_gameObject(), list);
            }

            // This runs for the rows that ended without a drag and shows that their verdict does
            // not outlast the press.
            if (!c.drags && enabled) {
                // A new press is judged afresh.
                view->OnPress(false);
                Frame();  // the release ends the scroll
                view->OnPress(true);
                // The movement is 60 units straight left, which starts a drag whatever the row's
                // target is, even one lying to the right or below.
                touch->totalDelta = Vector2{-60.0f, 0.0f} * (1.0f / adjust);
                Frame();
                EXPECT_NE(view->get_CloneObject(), nullptr) << "a straight leftward move on the next press";
            }
            // Destroying the holder takes along what is still under it. After a drag the view
            // hangs under the UI root instead, so the copy and the view are each tested for life
            // before they are destroyed, and nothing is destroyed twice.
            MorvaEngine::Object::DestroyImmediate(holder->get_gameObject());
            if (AbstractDragDropItem* copy = view->get_CloneObject(); managed::IsAlive(copy))
                MorvaEngine::Object::DestroyImmediate(copy->get_gameObject());
            if (managed::IsAlive(view)) MorvaEngine::Object::DestroyImmediate(view->get_gameObject());
        }
    // The count is compared with the one taken before the loops, so one logged failure in any case
    // is enough to fail the test.
    EXPECT_EQ(GetLogMessageCount(LogType::Exception) + GetLogMessageCount(LogType::Error), exceptions);
}

// Every value set on the original differs from the default, so a copy that was merely initialized
// afresh would not pass.
TEST_F(CharacterThumbnailTest, TheCopyLeftInPlaceCarriesTheCharacterActionsAndRestriction) {
    CharacterThumbnailHolder* holder = Holder(HolderSize::Small);
    CharacterThumbnailView* view = holder->get_Thumbnail();
    int released = 0;
    // The click action does nothing; the test needs it for its identity, to see that the copy
    // holds the very same delegate.
    auto* onClick = managed::NewDelegate<CharacterThumbnailView::ClickCallback>([](CharacterModel*) {});
    // The return value says whether the item was taken: with no surface under it, the answer is
    // no.
    auto* onRelease = managed::NewDelegate<AbstractDragDropItem::ReleaseAction>(
        [&released](AbstractDragDropItem*, GameObject* surface) {
            ++released;
            return surface != nullptr;
        });
    CharacterModel* character = Character(7, 2);
    view->Initialize(character, onClick, AbstractDragDropItem::ItemType::ItemInList);
    // These follow Initialize, which would otherwise set its own default restriction over this
    // one.
    view->restriction = UIDragDropItem::Restriction::Vertical;
    view->set_ActionDragDropRelease(onRelease);
    view->set_TargetPosition(Vector2{12.0f, 34.0f});
    view->get_transform()->set_localPosition(MorvaEngine::Vector3{5.0f, 6.0f, 0.0f});

    // Called directly, without a gesture, so the copy can be examined on its own. The cast is
    // valid because the copy of a thumbnail view is again one.
    auto* copy = static_cast<CharacterThumbnailView*>(view->CloneDragDropItem());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, view);
    // The copy takes the original's place: same parent, same local position and the same name,
    // with no suffix from the copying.
    EXPECT_EQ(copy->get_transform()->get_parent(), holder->get_transform());
    EXPECT_FLOAT_EQ(copy->get_transform()->get_localPosition().x, 5.0f);
    EXPECT_EQ(U(copy->get_gameObject()->get_name()), U(view->get_gameObject()->get_name()));
    EXPECT_EQ(copy->get_Character(), character);
    EXPECT_EQ(copy->get_ClickAction(), onClick);
    EXPECT_EQ(copy->get_Type(), AbstractDragDropItem::ItemType::ItemInList);
    EXPECT_EQ(copy->restriction, UIDragDropItem::Restriction::Vertical);
    EXPECT_EQ(copy->get_ActionDragDropRelease(), onRelease);
    EXPECT_FLOAT_EQ(copy->get_TargetPosition().y, 34.0f);
    // The label shows that the copy's parts were filled from the character, and not just its
    // fields.
    EXPECT_EQ(U(copy->level->get_text()), "Lv.7");

    // A release of the press hands the item to the owner with no surface.
    view->OnPress(true);
    view->OnPress(false);
    // One press and release makes exactly one call. The finger did not move, so the owner hears of
    // the release even when no drag took place.
    EXPECT_EQ(released, 1);
}

}  // namespace
}  // namespace characterthumbnailtest
