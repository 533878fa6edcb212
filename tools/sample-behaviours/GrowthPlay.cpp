/*
 * Plays a person's taps through the game's growth screens, one step at a time, and reports what
 * each screen shows. Update runs as a state machine: stage_ names the step being waited for, and
 * waited_ counts frames so that a step is taken only after the screen has been ready for a while.
 * From the home page a character's detail is opened, and there the soul flag picks one of two
 * roads: limit breaks followed by links, or the soul board's purchases followed by an exp orb.
 * Each road says RouteFinished at its end; a step that cannot go on sets Done alone, and the next
 * frame then ends the route as stopped. waited_ is shared by the stages, so a step that completes
 * sets it back to zero for the next one.
 */
#include "tools/sample-behaviours/GrowthPlay.h"

#include <iterator>
#include <string>

#include "game/common/CharacterMenu.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/CommonPopup.h"
#include "game/common/Loading.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/SceneManager.h"
#include "game/menus/character-detail/CharacterDetailView.h"
#include "game/menus/character-powerup/CharacterLink.h"
#include "game/menus/character-powerup/CharacterPowerup.h"
#include "game/menus/character-powerup/LimitBreakEffect.h"
#include "game/menus/character-powerup/LimitBreakViews.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/my-page/MyPageScene.h"
#include "game/menus/soul-piece/ExpSelectionPopup.h"
#include "game/menus/soul-piece/SoulPieceNode.h"
#include "game/menus/soul-piece/SoulPieceView.h"
#include "game/menus/soul-piece/StatusUpPopup.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "tools/sample-behaviours/FingerTools.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace Sample {

void GrowthFinger::Awake() {
    // The road crosses three levels: the finger goes along.
    MorvaEngine::Object::DontDestroyOnLoad(get_gameObject());
}

// Home and Detail are common to both roads and handled here; the later stages belong to
// UpdatePowerup or UpdateBoard. Each branch returns, so a frame takes one step at most.
void GrowthFinger::Update() {
    using namespace Vantor::Menus;
    // The first common popup is reported whatever the stage, Done included, so a refusal by the
    // game shows up in the progress lines. popupSeen_ stays set afterwards, so later popups are
    // not reported here; the ones the power-up road expects are reported by its Confirm stage.
    if (auto* popup = FindScreen<Vantor::Common::CommonPopupComponent>();
        managed::IsAlive(popup) && Vantor::Common::CommonPopup::get_Instance()->get_IsShowPopup() && !popupSeen_) {
        popupSeen_ = true;
        SayProgress("Growth: a popup says \"" + Text(popup->dialogMessage.Get()) + "\"");
    }
    // Both good endings call RouteFinished before they set Done, and RouteStopped leaves a
    // finished route as it is. Set Done without that call and the route counts as stopped, with
    // the last progress line as its reason, so say why before giving up.
    if (stage_ == Stage::Done) return RouteStopped();
    if (stage_ == Stage::Home) {
        if (TapsHeldBack()) return;
        auto* home = FindScreen<MyPage::MyPageScene>();
        // The count stands last in the condition on purpose: short-circuiting means only frames on
        // which the page is ready are counted. With an interval of 30, the first 29 ready frames
        // return and the 30th goes on. The other waits below are built the same way, so a new
        // condition belongs before the ++waited_.
        if (!managed::IsAlive(home) || home->get_Characters() == nullptr || ++waited_ < interval) return;
        waited_ = 0;
        // Entries that are gone, have no controller or have no character model yet are passed
        // over; the first usable one is tapped and the loop ends there. If none is usable the
        // route stops, as the wait above has already given the page its time.
        for (MorvaEngine::GameObject* model : *home->get_Characters()) {
            auto* controller =
                managed::IsAlive(model) ? model->GetComponent<Vantor::Common::CharacterMenuController>() : nullptr;
            if (controller == nullptr || controller->get_CharacterModel() == nullptr) continue;
            // A tap on the model: its press and release, as the camera's ray delivers them.
            SayProgress("Finger: taps the home page's first character");
            // The controller is called directly rather than through Tap, which sends a click
            // message and writes its own line, so the "Finger:" line is said by hand. The press
            // has to come before the release for the two to make one tap.
            controller->PressModel();
            controller->ReleaseModel();
            stage_ = Stage::Detail;
            return;
        }
        SayProgress("Growth: the home page shows no character to tap");
        stage_ = Stage::Done;
        return;
    }
    if (stage_ == Stage::Detail) {
        if (TapsHeldBack()) return;
        auto* detail = FindScreen<CharacterDetail::CharacterDetailView>();
        // The detail shows its character once the character's bundles have loaded.
        if (!managed::IsAlive(detail) || !detail->datailObj || !detail->datailObj->get_activeInHierarchy() ||
            Text(detail->characterName.Get()).empty() || ++waited_ < interval)
            return;
        waited_ = 0;
        SayProgress("Growth: the detail shows " + Text(detail->characterName.Get()) + ", " +
                    Text(detail->levelLabel.Get()));
        // The button is looked up by its object's name under the detail, so renaming either object
        // in the level breaks this step. Tap then answers false and the route stops.
        const char* button = soul ? "Soul" : "Powerup";
        MorvaEngine::Transform* target = detail->datailObj->get_transform()->Find(System::String::New(button));
        stage_ = Tap(target, soul ? "the detail's soul board button" : "the detail's power-up button")
                     ? (soul ? Stage::Board : Stage::Powerup)
                     : Stage::Done;
        return;
    }
    if (soul)
        UpdateBoard();
    else
        UpdatePowerup();
}

// Runs once a frame while the limit-break and link stages last. The order of the blocks matters:
// the confirmation popup is answered first, then a screen that holds taps back ends the frame, and
// only then do the stages proper get their turn.
void GrowthFinger::UpdatePowerup() {
    using namespace Vantor::Menus::LimitBreak;
    auto* screen = FindScreen<Vantor::Menus::CharacterPowerup::CharacterPowerupView>();
    UIManager* tab = UIManager::get_Instance();
    LimitBreakInfoView* info = managed::IsAlive(tab) ? tab->limitBreakInfoView.Get() : nullptr;
    if (!managed::IsAlive(screen) || !managed::IsAlive(info)) return;
    // The labels and the bar are read when the lambda is called, not when it is made, so each
    // report shows the state after the taps before it. A missing bar prints "-" for both numbers.
    auto gauge = [info] {
        LimitBreakGaugeView* bar = info->gauge.Get();
        return "gain \"" + Text(info->totalGainExp.Get()) + "\", coins \"" + Text(info->necessaryCoin.Get()) +
               "\", gauge " + (managed::IsAlive(bar) ? std::to_string(bar->get_CurrentValue()) : std::string("-")) +
               " previewing " +
               (managed::IsAlive(bar) ? std::to_string(bar->get_CurrentPreviewValue()) : std::string("-"));
    };
    // The confirmations: the popup's message, then its right button (yes, or OK).
    if (stage_ == Stage::Confirm) {
        // This must stay ahead of the TapsHeldBack test: the common popup is itself one of the
        // things that hold taps back, so behind that test the popup would never be answered. The
        // stage stays Confirm after the tap, which lets several popups in a row be answered, one
        // per interval. With no popup up, control falls through to the Confirm case in the switch.
        auto* popup = FindScreen<Vantor::Common::CommonPopupComponent>();
        if (Vantor::Common::CommonPopup::get_Instance()->get_IsShowPopup() && managed::IsAlive(popup)) {
            // A popup with a choice is answered on its right button; one that shows no right
            // button is answered on the middle one. With neither on show yet, the frame is left
            // without counting.
            UISprite* button = Shown(popup->rightButton.Get())    ? popup->rightButton.Get()
                               : Shown(popup->middleButton.Get()) ? popup->middleButton.Get()
                                                                  : nullptr;
            if (button == nullptr || ++waited_ < interval) return;
            waited_ = 0;
            SayProgress("Growth: the power-up asks \"" + Text(popup->dialogMessage.Get()) + "\"");
            Tap(button->get_transform(), "the popup's right button");
            return;
        }
    }
    // The count starts again here, so the full interval runs from the moment the curtain, loading
    // indicator, theater or popup has gone, and not from some frame before it came.
    if (TapsHeldBack()) {
        waited_ = 0;
        return;
    }
    // This relies on the order of Stage's enumerators: every link stage must be declared at or
    // after LinkTab, and the stages the switch below handles must be declared before it. A
    // power-up stage added after LinkTab would be sent to UpdateLink and never reach this switch.
    if (stage_ >= Stage::LinkTab) {
        UpdateLink(screen);
        return;
    }
    switch (stage_) {
        case Stage::Powerup: {
            // The list view can exist before its cells do, so an empty grid counts as not ready.
            // The candidates are only meaningful once there is at least one child.
            MaterialCharactersView* list = tab->CharactersView.Get();
            if (!managed::IsAlive(list) || !list->grid || list->grid->get_transform()->get_childCount() == 0 ||
                ++waited_ < interval)
                return;
            waited_ = 0;
            SayProgress("Growth: the power-up screen opens on tab " + std::to_string(screen->get_CurrentTabIndex()) +
                        ", " + Text(info->lvLabel.Get()) + ", " +
                        std::to_string(list->grid->get_transform()->get_childCount()) + " candidates, " + gauge());
            stage_ = Stage::Materials;
            return;
        }
        case Stage::Materials: {
            // One candidate is tapped per visit and the stage stays the same, so this half
            // interval is the pause between taps: 15 frames for an interval of 30. It lets the
            // screen mark the last cell as selected before the cells are looked at again.
            if (++waited_ < interval / 2) return;
            waited_ = 0;
            MaterialCharactersView* list = tab->CharactersView.Get();
            MorvaEngine::Transform* cells = list->grid->get_transform();
            // The next spare the break can take, the least rare first: three of them, which the coins bought on the
            // way pay for.
            CellView* next = nullptr;
            // After three taps the loop body is skipped, next stays null and control reaches the
            // report below. Cells already selected are passed over, which is what moves the choice
            // on from visit to visit. The strict comparison keeps the earliest cell among equals:
            // with rarities 3, 2, 2 the second cell is taken.
            for (int32_t i = 0; chosen_ < 3 && i < cells->get_childCount(); ++i) {
                auto* cell = cells->GetChild(i)->get_gameObject()->GetComponent<CellView>();
                if (cell == nullptr || !cell->get_CanMaterialize() || cell->get_IsSelected() ||
                    !cell->thumbnailHolder || cell->thumbnailHolder->get_Thumbnail() == nullptr ||
                    cell->get_Character() == nullptr)
                    continue;
                if (next == nullptr || cell->get_Character()->get_Rarity() < next->get_Character()->get_Rarity())
                    next = cell;
            }
            if (next != nullptr) {
                Vantor::Model::CharacterModel* character = next->get_Character();
                const std::string what = "the candidate " + managed::ToUTF8(character->get_Name()) + " of rarity " +
                                         std::to_string(character->get_Rarity()) +
                                         (next->get_IsBonus() ? " (same character)" : "");
                // Only a delivered tap is counted and ends the frame. If the tap is not delivered,
                // the road goes on with the materials chosen so far instead of trying the same
                // cell again.
                if (Tap(next->thumbnailHolder->get_Thumbnail()->get_transform(), what.c_str())) {
                    ++chosen_;
                    return;
                }
            }
            SayProgress("Growth: " + std::to_string(chosen_) + " materials chosen, " + gauge());
            // A limit broken to its maximum takes no material: the taps chose nothing, and the gain stays 0.
            if (chosen_ == 0 || PlainText(info->totalGainExp.Get()) == "0") {
                // The account's earlier runs have spent what the road needs: a limit still to break and spare
                // characters to break it with.
                SayProgress(
                    "Growth: no candidate can break this character's limit any further; the power-up road "
                    "needs a limit still to break and three spare characters, which the ready account's "
                    "earlier runs have used up (scripts/run.sh --reset gives a fresh account)");
                stage_ = Stage::Done;
                return;
            }
            if (!info->limitBreakButtonCollider) {
                stage_ = Stage::Done;
                return;
            }
            stage_ = Tap(info->limitBreakButtonCollider->get_transform(), "the limit-break button") ? Stage::Confirm
                                                                                                    : Stage::Done;
            return;
        }
        case Stage::Confirm: {
            // The request has gone: the result animation and the level-up effect follow.
            auto* effect = FindScreen<LimitBreakEffectController>();
            // This case is reached only on frames with no popup to answer. The effect object
            // becoming active is the sign that the confirmations are over, and the stage moves on
            // without a tap.
            if (!managed::IsAlive(effect) || !effect->get_gameObject()->get_activeInHierarchy()) return;
            stage_ = Stage::Animation;
            return;
        }
        case Stage::Animation: {
            auto* effect = FindScreen<LimitBreakEffectController>();
            // While the effect is up it is pressed once per interval, as one press need not close
            // it. The stage ends only when the effect is no longer active.
            if (managed::IsAlive(effect) && effect->get_gameObject()->get_activeInHierarchy()) {
                auto* collider = effect->backgroundCollider
                                     ? effect->backgroundCollider->GetComponent<MorvaEngine::Collider>()
                                     : nullptr;
                // The effect takes a tap once its wait is over.
                if (collider == nullptr || !collider->get_enabled() || ++waited_ < interval) return;
                waited_ = 0;
                // A mark in any state other than Blank counts as lit, so marks of every kind of
                // progress are added into one number.
                int32_t lit = 0;
                if (LimitBreakEffectPanel* panel = effect->LimitBreakPanel.Get()) {
                    for (LimitBreakPanelProgress* mark : *panel->ProgressList)
                        if (managed::IsAlive(mark) && mark->get_State() != LimitBreakProgressState::Blank) ++lit;
                }
                SayProgress("Growth: the level-up effect shows " + std::to_string(lit) + " marks lit");
                SayProgress("Finger: presses the level-up effect");
                UICamera::Notify(effect->backgroundCollider->get_gameObject(), MORVA_LITERAL("OnPress"),
                                 managed::Box(true));
                pressed_ = true;
                return;
            }
            // pressed_ tells an effect that was shown and dismissed from one that is merely not
            // active at the moment. Without it, a gap before the effect takes its press would be
            // read as the end of the break.
            if (!pressed_ || ++waited_ < interval) return;
            waited_ = 0;
            SayProgress("Growth: after the break the tab shows " + Text(info->lvLabel.Get()) + ", " + gauge());
            stage_ = Stage::LinkTab;
            return;
        }
        default:
            return;
    }
}

namespace {
// The link tab's slots in order: the linked character's name, "open" or "locked".
std::string SlotsText(Vantor::Menus::CharacterLink::CharacterLinkView* link) {
    // The character is asked for first, so an occupied slot prints its name whatever its lock
    // says. Three slots, one taken, one free and one still to be unlocked, give the name followed
    // by "open, locked".
    std::string text;
    for (Vantor::Menus::CharacterLink::CharacterLinkSlotView* slot : *link->get_Slots()) {
        Vantor::Model::CharacterModel* c = slot->get_Character();
        text += (text.empty() ? "" : ", ") + (c != nullptr                      ? managed::ToUTF8(c->get_Name())
                                              : slot->get_IsRequireUnlockSoul() ? std::string("locked")
                                                                                : std::string("open"));
    }
    return text;
}

std::string BonusText(Vantor::Menus::CharacterLink::CharacterLinkView* link) {
    return "HP " + Text(link->hpValueLabel.Get()) + " " + Text(link->hpDiffLabel.Get()) + ", attack " +
           Text(link->attackValueLabel.Get()) + " " + Text(link->attackDiffLabel.Get()) + ", defence " +
           Text(link->defenceValueLabel.Get()) + " " + Text(link->defenceDiffLabel.Get()) + ", SP " +
           Text(link->spValueLabel.Get()) + " " + Text(link->spDiffLabel.Get());
}

// Gives the tab bar's button by its place in the hierarchy: index 1 looks for
// "TabBtnContainer/TabBtn_1". The result is null when the bar is missing, and the caller leaves
// that to Tap, whose false ends the route.
MorvaEngine::Transform* PowerupTab(Vantor::Menus::CharacterPowerup::CharacterPowerupView* screen, int32_t index) {
    MorvaEngine::Transform* bar = screen->tab ? screen->tab->get_transform() : nullptr;
    return bar != nullptr ? bar->Find(System::String::New("TabBtnContainer/TabBtn_" + std::to_string(index))) : nullptr;
}
}  // namespace

// Called by UpdatePowerup with a live screen and only on frames when taps are not held back. Every
// step here, including one that only looks and returns, waits a full interval first, so a check
// that fails is tried again an interval later.
void GrowthFinger::UpdateLink(Vantor::Menus::CharacterPowerup::CharacterPowerupView* screen) {
    using namespace Vantor::Menus::CharacterLink;
    auto* link = FindScreen<CharacterLinkView>();
    if (!managed::IsAlive(link) || link->get_Slots() == nullptr || link->get_Items() == nullptr) return;
    if (++waited_ < interval) return;
    waited_ = 0;
    switch (stage_) {
        case Stage::LinkTab:
        case Stage::LinkCommit:
        case Stage::LinkBack: {
            // To the link tab, back to the limit-break tab (which commits the slots), and to the link tab again.
            const bool toLink = stage_ != Stage::LinkCommit;
            if (!Tap(PowerupTab(screen, toLink ? 1 : 0), toLink ? "the link tab" : "the limit-break tab")) {
                stage_ = Stage::Done;
                return;
            }
            // The three taps share one case: LinkTab taps button 1 and goes to LinkList,
            // LinkCommit taps button 0 and goes to LinkBack, LinkBack taps button 1 and goes to
            // LinkRead. The visit to the other tab is what makes the last reading show committed
            // slots.
            stage_ = stage_ == Stage::LinkTab      ? Stage::LinkList
                     : stage_ == Stage::LinkCommit ? Stage::LinkBack
                                                   : Stage::LinkRead;
            return;
        }
        case Stage::LinkList: {
            // A delivered tap does not mean the tab has changed yet. The slots are read only when
            // the screen names tab 1 as current and the slot list has been filled.
            if (screen->get_CurrentTabIndex() != 1 || link->get_Slots()->get_Count() == 0) return;
            int32_t enabled = 0;
            for (CharacterLinkCharacterListItemView* item : *link->get_Items())
                if (item->get_IsEnabled()) ++enabled;
            SayProgress("Growth: the link tab shows " + Text(link->characterLevelLabel.Get()) + ", slots " +
                        SlotsText(link) + ", " + std::to_string(link->get_Items()->get_Count()) +
                        " characters listed, " + std::to_string(enabled) + " linkable");
            stage_ = Stage::LinkPick;
            return;
        }
        case Stage::LinkPick: {
            // The first linkable character no slot holds yet.
            CharacterLinkCharacterListItemView* next = nullptr;
            for (CharacterLinkCharacterListItemView* item : *link->get_Items()) {
                if (!item->get_IsEnabled() || item->get_LinkMark() || !item->characterThumbnail ||
                    item->characterThumbnail->get_Thumbnail() == nullptr)
                    continue;
                next = item;
                break;
            }
            const std::string what = next != nullptr ? "the list's " + Text(next->characterName.Get()) + " (" +
                                                           Text(next->descriptionLabel.Get()) + ")"
                                                     : std::string();
            // The order of these tests matters: at two links the third candidate is not tapped,
            // and a null next is caught before it is dereferenced. LinkPick and LinkSlot alternate
            // until one of the tests ends the round, so the slots are reported once, just before
            // the commit.
            if (linked_ >= 2 || next == nullptr ||
                !Tap(next->characterThumbnail->get_Thumbnail()->get_transform(), what.c_str())) {
                SayProgress("Growth: " + std::to_string(linked_) + " characters linked, slots " + SlotsText(link) +
                            "; " + BonusText(link));
                stage_ = Stage::LinkCommit;
                return;
            }
            stage_ = Stage::LinkSlot;
            return;
        }
        case Stage::LinkSlot: {
            // The chosen character marks the slots it may take.
            for (CharacterLinkSlotView* slot : *link->get_Slots()) {
                // Only an empty slot is taken, so an earlier link is not replaced. linked_ grows
                // when the slot's tap is delivered, not when the character is chosen, and the
                // break keeps it to one slot per chosen character.
                if (!slot->get_IsSelectable() || slot->get_Character() != nullptr) continue;
                if (Tap(slot->get_transform(), "an open link slot")) ++linked_;
                break;
            }
            stage_ = Stage::LinkPick;
            return;
        }
        case Stage::LinkRead: {
            if (screen->get_CurrentTabIndex() != 1) return;
            SayProgress("Growth: back on the link tab the slots are " + SlotsText(link) + "; " + BonusText(link));
            RouteFinished("the limit breaks and the links are done");
            stage_ = Stage::Done;
            return;
        }
        default:
            return;
    }
}

namespace {
// The board's node views (the special node apart) counted by state, with their roads.
struct BoardCounts {
    // The counts overlap and need not add up to shown: a node at its highest level is complete and
    // not open, while locked is counted on its own. firstOpen is the first open node in the order
    // the tree gives them, and null when there is nothing left to buy.
    int32_t shown = 0, open = 0, complete = 0, locked = 0, fullRoads = 0, openRoads = 0;
    Vantor::Menus::SoulPiece::SoulPieceNode* firstOpen = nullptr;
};

// Takes a fresh count from the view on each call, so its result is good only for the frame it was
// made in. The view and its treeHolder must be set. Nodes without master pieces are left out, so a
// board still being filled can give a shown of 0.
BoardCounts CountBoard(Vantor::Menus::SoulPiece::SoulPieceView* view) {
    using Vantor::Menus::SoulPiece::SoulPieceNode;
    BoardCounts counts;
    for (SoulPieceNode* node : *view->treeHolder->GetComponentsInChildren<SoulPieceNode>(false)) {
        if (node->isSpecialNode || node->get_MasterPieces() == nullptr) continue;
        ++counts.shown;
        if (node->get_IsLocked()) ++counts.locked;
        if (node->get_IsMaxLevel()) ++counts.complete;
        if (node->get_IsEnabled() && !node->get_IsMaxLevel()) {
            ++counts.open;
            if (counts.firstOpen == nullptr) counts.firstOpen = node;
        }
        // Roads are counted by which of their lines is switched on, apart from the node's own
        // state, and a node may have no road at all.
        if (auto* road = node->get_RoadView()) {
            if (road->maxLine && road->maxLine->get_activeInHierarchy()) ++counts.fullRoads;
            if (road->availableLine && road->availableLine->get_activeInHierarchy()) ++counts.openRoads;
        }
    }
    return counts;
}

std::string BoardText(const BoardCounts& counts) {
    return std::to_string(counts.shown) + " nodes, " + std::to_string(counts.complete) + " complete, " +
           std::to_string(counts.open) + " open, " + std::to_string(counts.locked) + " locked, roads " +
           std::to_string(counts.fullRoads) + " full and " + std::to_string(counts.openRoads) + " open";
}

// The three ways the road buys a level, in its order: with coins, several levels at once, then with gold.
constexpr const char* kPurchaseNames[] = {"coin", "jump-up", "gold"};
}  // namespace

// The stages go round from Board to StatusUp, through Confirm for purchases that ask first, to
// Effect and back to Board, three times; then the exp node leads to OrbPopup and OrbFed. Confirm
// is dealt with before the TapsHeldBack test, so nothing that test reports delays the answer.
void GrowthFinger::UpdateBoard() {
    using namespace Vantor::Menus::SoulPiece;
    using View::PowerUp::Exp::ExpSelectionPopupView;
    using View::PowerUp::Status::StatusUpPopupView;
    // The jump-up's and the gold purchase's confirmation: its message, then its OK.
    if (stage_ == Stage::Confirm) {
        auto* confirm = FindScreen<Vantor::Common::QuantityConfirmPopupComponent>();
        if (!managed::IsAlive(confirm) || !Shown(confirm->rightButton.Get()) || ++waited_ < interval) return;
        waited_ = 0;
        SayProgress("Growth: the " + std::string(kPurchaseNames[kind_]) + " purchase asks \"" +
                    PlainText(confirm->dialogMessage.Get()) + "\", " + Text(confirm->leftLabel.Get()) + " to " +
                    Text(confirm->rightLabel.Get()));
        stage_ = Tap(confirm->rightButton->get_transform(), "the confirmation's OK") ? Stage::Effect : Stage::Done;
        return;
    }
    if (TapsHeldBack()) {
        waited_ = 0;
        return;
    }
    auto* view = FindScreen<SoulPieceView>();
    if (!managed::IsAlive(view)) return;
    switch (stage_) {
        case Stage::Board: {
            if (view->get_EffectPlaying() || !view->treeHolder || ++waited_ < interval) return;
            waited_ = 0;
            const BoardCounts counts = CountBoard(view);
            // waited_ is already back at zero, so an empty board is counted again after another
            // interval instead of every frame.
            if (counts.shown == 0) return;  // the board's rows are still on their way
            if (purchases_ == 0)
                SayProgress("Growth: the board shows \"" + Text(view->levelLabel.Get()) + "\", " + BoardText(counts));
            SoulPieceNode* target = counts.firstOpen;
            if (target == nullptr) {
                stage_ = Stage::Done;
                return;
            }
            // The node's id is kept because the report comes in the Effect stage, by which time
            // the popup has closed and the first open node may be a different one.
            boughtNode_ = target->get_NodeId();
            stage_ = Tap(target->get_transform(), ("node " + std::to_string(boughtNode_)).c_str()) ? Stage::StatusUp
                                                                                                   : Stage::Done;
            return;
        }
        case Stage::StatusUp: {
            auto* popup = FindScreen<StatusUpPopupView>();
            if (!managed::IsAlive(popup) || !Shown(popup->coinButton.Get()) || ++waited_ < interval) return;
            waited_ = 0;
            StrengthenButtonHelper* jump = popup->jumpUpButton.Get();
            const bool jumpShown = Shown(jump);
            SayProgress("Growth: the status-up popup shows \"" + Text(popup->titleLabel.Get()) + "\", \"" +
                        Text(popup->statusBeforeLabel.Get()) + "\" to \"" + Text(popup->statusAfterLabel.Get()) +
                        "\", coin price " + std::to_string(popup->coinButton->get_Price()) +
                        (popup->coinButton->get_IsEnabled() ? "" : " (refused)") + ", gold price " +
                        std::to_string(popup->goldButton ? popup->goldButton->get_Price() : 0) +
                        (jumpShown ? ", jump-up \"" + Text(popup->jumpUpLevelLeftLabel.Get()) + "\" for " +
                                         std::to_string(jump->get_Price()) + (jump->get_IsEnabled() ? "" : " (refused)")
                                   : std::string(", no jump-up")));
            // Maps a kind to its button: 0 coin, 1 jump-up, 2 gold, the same order as
            // kPurchaseNames. A button that is missing or refuses gives null, so the caller has
            // one test for "cannot buy this way". The jump-up button must also be on show.
            auto offered = [&](int32_t kind) -> StrengthenButtonHelper* {
                StrengthenButtonHelper* b = kind == 0   ? popup->coinButton.Get()
                                            : kind == 1 ? (jumpShown ? jump : nullptr)
                                                        : popup->goldButton.Get();
                return b != nullptr && b->get_IsEnabled() ? b : nullptr;
            };
            // The road's way for this purchase; where the node does not offer it (a node bought on an earlier run,
            // near its last levels, takes no coins and has no jump-up), the way it offers, gold first, as a player
            // buys.
            kind_ = purchases_;
            StrengthenButtonHelper* button = offered(kind_);
            // kind_ changes together with button, so it names the way really used. On the second
            // purchase kind_ starts at 1; without a jump-up it becomes 2, and if gold is offered
            // the next pass breaks with kind_ still 2. If gold is refused too, coins are tried.
            // purchases_ is not touched, so a substitute still uses up that round.
            for (const int32_t other : {2, 0}) {
                if (button != nullptr) break;
                kind_ = other;
                button = offered(other);
            }
            if (button == nullptr) {
                stage_ = Stage::Done;
                return;
            }
            const std::string what = "the popup's " + std::string(kPurchaseNames[kind_]) + " button";
            // The coin button buys at once; the jump-up and gold buttons ask first.
            stage_ = !Tap(button->get_transform(), what.c_str()) ? Stage::Done
                     : kind_ == 0                                ? Stage::Effect
                                                                 : Stage::Confirm;
            return;
        }
        case Stage::Effect: {
            // Waits for both signs that the purchase is through: the status-up popup has gone and
            // the board's effect has stopped. Reading the labels earlier could report values from
            // before the purchase.
            if (FindScreen<StatusUpPopupView>() != nullptr || view->get_EffectPlaying() || ++waited_ < interval) return;
            waited_ = 0;
            std::string diffs;
            for (UILabel* label : {view->hpDiffLabel.Get(), view->attackDiffLabel.Get(), view->defenseDiffLabel.Get(),
                                   view->criticalDiffLabel.Get(), view->spDiffLabel.Get()}) {
                // A status the purchase did not change keeps its difference label off.
                if (Shown(label) && label->get_enabled()) diffs += (diffs.empty() ? "" : ", ") + Text(label);
            }
            SayProgress("Growth: node " + std::to_string(boughtNode_) + " bought (" + kPurchaseNames[kind_] +
                        "); the status panel shows \"" + Text(view->levelLabel.Get()) + "\", " +
                        (diffs.empty() ? std::string("no difference") : diffs) + "; the board shows " +
                        BoardText(CountBoard(view)));
            // The next way of buying on the board, then the exp node.
            if (++purchases_ < static_cast<int32_t>(std::size(kPurchaseNames))) {
                stage_ = Stage::Board;
                return;
            }
            // CountBoard skips the special node, so the purchases never pick it and it is tapped
            // only here.
            stage_ = view->specialNode && Tap(view->specialNode->get_transform(), "the exp node") ? Stage::OrbPopup
                                                                                                  : Stage::Done;
            return;
        }
        case Stage::OrbPopup: {
            auto* popup = FindScreen<ExpSelectionPopupView>();
            // The small selector is required because the report reads it unguarded; the other two
            // may be missing there and then print as empty text. The middle one is tested
            // separately below, since its plus is what gets pressed.
            if (!managed::IsAlive(popup) || !popup->smallSelector || ++waited_ < interval) return;
            waited_ = 0;
            SayProgress("Growth: the orb popup shows \"" + Text(popup->currentLevelLabel.Get()) + "\", orbs held \"" +
                        Text(popup->smallSelector->possessionLabel.Get()) + "\", \"" +
                        Text(popup->mediumSelector ? popup->mediumSelector->possessionLabel.Get() : nullptr) +
                        "\", \"" + Text(popup->largeSelector ? popup->largeSelector->possessionLabel.Get() : nullptr) +
                        "\"");
            // A press and release of the middle orb's plus, as its trigger delivers them.
            if (!popup->mediumSelector) {
                stage_ = Stage::Done;
                return;
            }
            SayProgress("Finger: presses the middle orb's plus");
            // These calls go straight to the selector, so the line above stands in for the one Tap
            // would write. The release follows at once, making it a single short press, and the
            // preview is read in the same frame.
            popup->mediumSelector->PlusButtonClick();
            popup->mediumSelector->ButtonRelease();
            SayProgress("Growth: the orb popup previews \"" + Text(popup->afterLevelLabel.Get()) + "\", total \"" +
                        Text(popup->totalExpLabel.Get()) + "\"");
            stage_ = popup->strengthenButton &&
                             Tap(popup->strengthenButton->get_transform(), "the orb popup's strengthen button")
                         ? Stage::OrbFed
                         : Stage::Done;
            return;
        }
        case Stage::OrbFed: {
            auto* popup = FindScreen<ExpSelectionPopupView>();
            // Frames count only while the popup's blocker is off, and four times the usual wait is
            // asked for: 120 frames at an interval of 30. That leaves the new level and the orb
            // count time to settle before they are reported.
            if (!managed::IsAlive(popup) || (popup->touchBlocker && popup->touchBlocker->get_activeSelf()) ||
                ++waited_ < 4 * interval)
                return;
            waited_ = 0;
            // The middle selector needs no test here, because OrbPopup goes on to this stage only
            // when it has one.
            SayProgress("Growth: after the feed the orb popup shows \"" + Text(popup->currentLevelLabel.Get()) +
                        "\", middle orbs held \"" + Text(popup->mediumSelector->possessionLabel.Get()) + "\"");
            RouteFinished("the board's purchases and the exp orb are done");
            stage_ = Stage::Done;
            return;
        }
        default:
            return;
    }
}

MORVA_BIND(GrowthFinger) {
    MORVA_FIELD(interval);
    // The code above only reads soul, so it must hold its value before the Detail stage chooses a
    // road. Changed later, it would send a stage of one road to the other road's function, whose
    // switch ignores stages it does not know.
    MORVA_FIELD(soul);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
}

}  // namespace Sample
