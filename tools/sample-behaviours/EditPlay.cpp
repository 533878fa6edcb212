/*
 * Plays two menu routes by itself, the team edit and the item box, by tapping buttons and dragging
 * thumbnails as a finger would, and logs what the screens show. Each route is a state machine
 * advanced from Update: a stage waits until its screen is ready, lets a number of updates pass,
 * acts once and names the next stage. The helpers at the top find buttons, answer popups and turn
 * models and views into text for the log. When a tap fails, the route goes on at a later stage or
 * ends, so one absent button does not hold it up. The waiting counter waited_ is shared by all
 * stages of a route, so a stage sets it back to 0 when it acts.
 */
#include "tools/sample-behaviours/EditPlay.h"

#include <string>

#include "framework/bindings/BindableList.h"
#include "game/common/ButtonController.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/CommonPopup.h"
#include "game/common/DragDropItem.h"
#include "game/common/Loading.h"
#include "game/common/SortPanels.h"
#include "game/common/UI/TabController.h"
#include "game/common/User.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/item-box/ItemBox.h"
#include "game/menus/my-page/MyPageScene.h"
#include "game/menus/team-edit/TeamEditCommand.h"
#include "game/menus/team-edit/TeamEditScene.h"
#include "game/menus/team-edit/TeamEditView.h"
#include "game/menus/team-edit/TeamEffectViews.h"
#include "game/model/CharacterModel.h"
#include "game/model/TeamModel.h"
#include "platform/ios/TouchInput.h"
#include "platform/ios/Views.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "tools/sample-behaviours/FingerTools.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace Sample {
namespace {
using Vantor::Common::CharacterThumbnailView;
using Vantor::Model::CharacterModel;
using Vantor::Model::TeamModel;

// The switched-on menu button under `root` whose click sends `method`, else null.
MorvaEngine::Transform* PressableUnder(MorvaEngine::Transform* root, const char* method) {
    if (!managed::IsAlive(root)) return nullptr;
    // The first match wins. Passing a single list row as `root` keeps the search to that row's
    // button, which matters where every row has a button with the same method.
    for (Vantor::Common::ButtonController* button :
         *root->get_gameObject()->GetComponentsInChildren<Vantor::Common::ButtonController>(false))
        if (Shown(button) && managed::ToUTF8(button->clickAction) == method) return button->get_transform();
    return nullptr;
}

// The common popup's right (else middle) button when a popup shows one: its message logged under `who`.
bool AnswerPopup(const char* who) {
    // False also when a popup is up but neither button is shown yet; the caller then leaves its
    // counter alone and asks again in a later update.
    auto* popup = FindScreen<Vantor::Common::CommonPopupComponent>();
    if (!managed::IsAlive(popup) || !Vantor::Common::CommonPopup::get_Instance()->get_IsShowPopup()) return false;
    UISprite* button = Shown(popup->rightButton.Get())    ? popup->rightButton.Get()
                       : Shown(popup->middleButton.Get()) ? popup->middleButton.Get()
                                                          : nullptr;
    if (button == nullptr) return false;
    // Line breaks become spaces so that the message stays on one line of the log.
    std::string message = Text(popup->dialogMessage.Get());
    for (char& c : message)
        if (c == '\n') c = ' ';
    SayProgress(std::string(who) + ": a popup says \"" + message + "\"");
    return Tap(button->get_transform(), "the popup's button");
}

// Where the UI camera draws a point, in screen pixels from the lower left.
bool ScreenPoint(MorvaEngine::Transform* target, float out[2]) {
    // The camera is looked up by the target's layer, so the point comes from the camera that draws
    // that layer. On false `out` is left as it was, and the caller must not start a drag with it.
    if (!managed::IsAlive(target)) return false;
    UICamera* ui = UICamera::FindCameraForLayer(target->get_gameObject()->get_layer());
    MorvaEngine::Camera* camera = ui != nullptr ? ui->get_cachedCamera() : nullptr;
    if (camera == nullptr) return false;
    const MorvaEngine::Vector3 p = camera->WorldToScreenPoint(target->get_position());
    out[0] = p.x;
    out[1] = p.y;
    return true;
}

// One finger at a screen pixel, as the system delivers it to the game's view: `phase` began, moved or ended.
void TouchAt(int32_t phase, const float at[2]) { Sample::TouchAt(at[0], at[1], phase); }

// Gives "Name #12" for a character with id 12. The id tells two copies of one character apart in
// the log, and an empty slot still gets an entry.
std::string CharacterName(CharacterModel* c) {
    if (c == nullptr) return "(empty)";
    return managed::ToUTF8(c->get_Name()) + " #" + std::to_string(c->get_Id());
}

// The first team flagged as main, or null when the list is null or no team has the flag. Members
// accepts that null and prints "[]".
TeamModel* MainTeam(System::Collections::Generic::List<TeamModel*>* teams) {
    if (teams == nullptr) return nullptr;
    for (TeamModel* team : *teams)
        if (team != nullptr && team->get_IsMain()) return team;
    return nullptr;
}

// Reads the team's model, while SlotsShown reads the thumbnails on the screen; the two can be
// compared in the log.
std::string Members(TeamModel* team) {
    std::string shown;
    TeamModel::CharacterList* members = team != nullptr ? team->get_Characters() : nullptr;
    for (int32_t i = 0; members != nullptr && i < members->Count(); ++i)
        shown += (i == 0 ? "" : ", ") + CharacterName((*members)[i]);
    return "[" + shown + "]";
}

// A character counts as present by its own id or by sharing its identity with a member. If #5 is
// in a team, a second copy #12 with the same identity is reported too, though #12 itself is in
// none. `c` and the model's team list must not be null.
bool InAnyTeam(Vantor::Menus::TeamEdit::TeamEditViewModel* model, CharacterModel* c) {
    for (int32_t t = 0; t < model->Teams->get_Count(); ++t) {
        TeamModel* team = model->Teams->get_Item(t);
        if (team == nullptr || team->get_Characters() == nullptr) continue;
        for (CharacterModel* member : *team->get_Characters())
            if (member != nullptr && (member->get_Id() == c->get_Id() ||
                                      System::String::Equals(member->get_CharaIdentityId(), c->get_CharaIdentityId())))
                return true;
    }
    return false;
}

// One entry for each child of the grid, in slot order. A child without a thumbnail view or without
// a character prints "(empty)", so positions in the text match the slots.
std::string SlotsShown(Vantor::Menus::TeamEdit::TeamEditView* view) {
    std::string shown;
    MorvaEngine::Transform* grid = view->teamCharactersGrid->get_transform();
    for (int32_t i = 0; i < grid->get_childCount(); ++i) {
        auto* thumb = grid->GetChild(i)->get_gameObject()->GetComponent<CharacterThumbnailView>();
        shown += (i == 0 ? "" : ", ") + CharacterName(thumb != nullptr ? thumb->get_Character() : nullptr);
    }
    return "[" + shown + "]";
}

// Shown rows are joined with "; ", and each row is its name followed by its parameters. A row
// "Guard" with the parameters HP 5 and ATK 3 gives "Guard HP 5 ATK 3". Empty when the view has no
// effect rows.
std::string Effects(Vantor::Menus::TeamEdit::TeamEditView* view) {
    std::string shown;
    if (!view->teamEffectViews) return shown;
    for (Vantor::Menus::TeamEdit::TeamEffectView* row : *view->teamEffectViews) {
        if (!Shown(row)) continue;
        std::string line = Text(row->Name.Get());
        if (row->effectParams) {
            for (MorvaEngine::GameObject* param : *row->effectParams) {
                if (!managed::IsAlive(param)) continue;
                MorvaEngine::Transform* name = param->get_transform()->Find(MORVA_LITERAL("Name"));
                MorvaEngine::Transform* value = param->get_transform()->Find(MORVA_LITERAL("Value"));
                // A parameter whose Name object is switched off adds nothing to the line, nor does
                // one that lacks either child.
                if (name == nullptr || !name->get_gameObject()->get_activeSelf() || value == nullptr) continue;
                line += " " + Text(name->GetComponent<UILabel>()) + " " + Text(value->GetComponent<UILabel>());
            }
        }
        shown += (shown.empty() ? "" : "; ") + line;
    }
    return shown;
}

// Stops at `count` or at the end of the list, whichever comes first: three thumbnails and a count
// of 4 give three names. A null list gives an empty text.
std::string FirstListed(Vantor::Menus::TeamEdit::TeamEditView* view, int32_t count) {
    std::string shown;
    Vantor::Menus::TeamEdit::TeamEditView::ThumbList* thumbs = view->get_CharacterThumbs();
    for (int32_t i = 0; thumbs != nullptr && i < thumbs->Count() && i < count; ++i)
        shown += (i == 0 ? "" : ", ") + CharacterName((*thumbs)[i]->get_Character());
    return shown;
}

// Linked under another character or holding links: spare characters are neither (the sample server refuses
// their sale).
bool Linked(CharacterModel* c) {
    // Null counts as linked, so a list row without a character is passed over when characters to
    // sell are chosen. If #7 has #3 as its parent, this line catches #7 and the loop below catches
    // #3.
    if (c == nullptr || c->get_LinkedParentCharacterId() > 0) return true;
    if (Vantor::Common::User::CharacterList* owned = Vantor::Common::User::get_Characters())
        for (CharacterModel* other : *owned)
            if (other != nullptr && other != c && other->get_LinkedParentCharacterId() == c->get_Id()) return true;
    return false;
}

// The number of steps in a drag. Both ends are touched, so a drag takes 25 updates, for steps 0 to
// 24.
constexpr int32_t kDragFrames = 24;
}  // namespace

// --- The team edit ---

void TeamEditFinger::Awake() { MorvaEngine::Object::DontDestroyOnLoad(get_gameObject()); }

// The order of the checks matters: a finished route does nothing more, a drag under way comes
// before everything else, and held-back taps stop the stages below. At most one stage runs in an
// update.
void TeamEditFinger::Update() {
    using namespace Vantor::Menus::TeamEdit;
    if (stage_ == Stage::Done) {
        RouteStopped();
        return;
    }
    // This comes before the held-back check so that a finger that is down keeps moving and is
    // lifted in the end, whatever TapsHeldBack says meanwhile.
    if (stage_ == Stage::Drag) {
        // A hand's drag: down on the list thumbnail, a straight move over the frames, up over the slot.
        const float t = float(dragFrame_) / float(kDragFrames);
        const float at[2] = {from_[0] + (to_[0] - from_[0]) * t, from_[1] + (to_[1] - from_[1]) * t};
        // Step 0 begins the touch at from_ with t = 0, steps 1 to 23 move it (step 12 is halfway),
        // and step 24 ends it at to_ with t = 1.
        TouchAt(dragFrame_ == 0            ? ios::kTouchBegan
                : dragFrame_ < kDragFrames ? ios::kTouchMoved
                                           : ios::kTouchEnded,
                at);
        // After step 24 the counter becomes 25 and the drag is over. copyDragged_ tells which of
        // the two drags this was, and so which stage reports on it.
        if (++dragFrame_ > kDragFrames) {
            stage_ = copyDragged_ ? Stage::CopyDropped : Stage::Dropped;
            waited_ = 0;
        }
        return;
    }
    // The stages do not run while taps are held back, so a popup has to be answered here. waited_
    // keeps growing meanwhile: with an interval of 30, a popup is answered once the counter has
    // reached 30, and the count then starts again.
    if (TapsHeldBack()) {
        if (waited_ >= interval && AnswerPopup("TeamEdit")) waited_ = 0;
        ++waited_;
        return;
    }
    auto* scene = FindScreen<TeamEditScene>();
    auto* view = FindScreen<TeamEditView>();
    // The stages that test this first can use view, scene and the scene's view model without
    // further null checks.
    const bool onScreen = managed::IsAlive(scene) && managed::IsAlive(view) && scene->get_ViewModel() != nullptr;
    switch (stage_) {
        case Stage::Home: {
            auto* home = FindScreen<Vantor::Menus::MyPage::MyPageScene>();
            // The wait used throughout: the conditions stand before ++waited_, so within a stage
            // an update counts only when they all hold. With an interval of 30 and a counter at 0,
            // the 30th such update goes on to act.
            if (!managed::IsAlive(home) || !home->teamEditButton || ++waited_ < interval) return;
            waited_ = 0;
            stage_ =
                Tap(home->teamEditButton->get_transform(), "the home page's team button") ? Stage::Look : Stage::Done;
            return;
        }
        case Stage::Look: {
            // The screen can exist before its contents do, so the stage also waits for at least
            // one listed character and one team slot. The code below takes the last slot by index
            // and needs that.
            if (!onScreen || view->get_CharacterThumbs() == nullptr || view->get_CharacterThumbs()->Count() == 0 ||
                view->teamCharactersGrid->get_transform()->get_childCount() == 0 || ++waited_ < interval)
                return;
            waited_ = 0;
            TeamEditViewModel* model = scene->get_ViewModel();
            TeamEditCommand* command = scene->get_Command();
            // Indices count from 0 and the text from 1: main team index 0 is logged as team 1.
            SayProgress("TeamEdit: the screen shows " + std::to_string(view->tab ? view->tab->get_TabCount() : 0) +
                        " tabs, team " + std::to_string(command->GetMainTeamIndex() + 1) + " of " +
                        std::to_string(model->Teams->get_Count()) + " " + SlotsShown(view) + ", effects \"" +
                        Effects(view) + "\", " + std::to_string(view->get_CharacterThumbs()->Count()) +
                        " characters listed (\"" + Text(view->charactersNum.Get()) + "\")");
            // A list character in no team goes onto the main team's last slot.
            CharacterThumbnailView* source = nullptr;
            for (CharacterThumbnailView* thumb : *view->get_CharacterThumbs()) {
                // Copies of team members are left out by InAnyTeam, since a drop of one may be
                // refused; the second drag uses just such a copy. A character linked under a
                // parent is left out as well.
                CharacterModel* c = thumb->get_Character();
                if (c != nullptr && thumb->get_DragDropEnable() && !InAnyTeam(model, c) &&
                    c->get_LinkedParentCharacter() == nullptr) {
                    source = thumb;
                    break;
                }
            }
            MorvaEngine::Transform* slots = view->teamCharactersGrid->get_transform();
            MorvaEngine::Transform* slot = slots->GetChild(slots->get_childCount() - 1);
            // Both ends of the drag are fixed here, in screen pixels, before the finger goes down.
            // If there is no source or either point cannot be found, the route passes over both
            // drags and goes on to sorting.
            if (source == nullptr || !ScreenPoint(source->get_transform(), from_) || !ScreenPoint(slot, to_)) {
                SayProgress("TeamEdit: the list has no character to drag");
                stage_ = Stage::Sort;
                return;
            }
            dragged_ = CharacterName(source->get_Character());
            SayProgress("Finger: drags " + dragged_ + " from the list onto the team's slot " +
                        std::to_string(slots->get_childCount()));
            // dragFrame_ must be 0 before the stage changes, as the touch begins only at step 0.
            dragFrame_ = 0;
            stage_ = Stage::Drag;
            return;
        }
        case Stage::Dropped: {
            // isBusy holds the stage back until the drop has been dealt with, so the log shows the
            // settled team.
            if (!onScreen || Vantor::Common::AbstractDragDropItem::isBusy || ++waited_ < interval) return;
            waited_ = 0;
            SayProgress("TeamEdit: after the drop the team shows " + SlotsShown(view) + ", effects \"" + Effects(view) +
                        "\", edited " + (scene->get_Command()->get_IsEdited() ? "yes" : "no"));
            // A second copy of a member (the same identity) onto another member's slot: refused with a popup.
            stage_ = Stage::Sort;
            // The copy is looked for against the character now in slot 1. Without one there, every
            // thumbnail is passed over and the route continues with sorting.
            CharacterModel* first = nullptr;
            MorvaEngine::Transform* slots = view->teamCharactersGrid->get_transform();
            if (auto* thumb = slots->GetChild(0)->get_gameObject()->GetComponent<CharacterThumbnailView>())
                first = thumb->get_Character();
            for (CharacterThumbnailView* thumb : *view->get_CharacterThumbs()) {
                CharacterModel* c = thumb->get_Character();
                // A copy has another id but the same identity: with #5 in slot 1, a listed #12 of
                // the same identity fits. The screen points come last, so they are worked out only
                // for a thumbnail that fits, and slot 2 is the target because slot 1 holds the
                // original.
                if (first == nullptr || c == nullptr || c->get_Id() == first->get_Id() ||
                    !System::String::Equals(c->get_CharaIdentityId(), first->get_CharaIdentityId()) ||
                    !ScreenPoint(thumb->get_transform(), from_) || !ScreenPoint(slots->GetChild(1), to_))
                    continue;
                SayProgress("Finger: drags " + CharacterName(c) + ", a second copy of " + CharacterName(first) +
                            ", onto the team's slot 2");
                // Set before the drag starts, so that its end leads to CopyDropped; otherwise it
                // would return to Dropped and look for a copy again.
                copyDragged_ = true;
                dragFrame_ = 0;
                stage_ = Stage::Drag;
                break;
            }
            return;
        }
        case Stage::CopyDropped: {
            // Its popup is answered while the screen is busy; then the team as it stayed.
            if (!onScreen || Vantor::Common::AbstractDragDropItem::isBusy || ++waited_ < interval) return;
            waited_ = 0;
            // Logged in the same form as after the first drop, so a team left unchanged by the
            // refusal shows the same slots in both lines.
            SayProgress("TeamEdit: after the refused drop the team shows " + SlotsShown(view));
            stage_ = Stage::Sort;
            return;
        }
        case Stage::Sort: {
            if (!onScreen || ++waited_ < interval) return;
            waited_ = 0;
            // Without a sort button all the sorting stages are skipped and the route goes on with
            // the tabs.
            stage_ = Tap(Pressable("OnClickSort"), "the team edit's sort button") ? Stage::SortOk : Stage::Tab;
            return;
        }
        case Stage::SortOk: {
            auto* panel = view->sortPanel.Get();
            // The panel has to be shown before its buttons are looked up by path.
            if (!Shown(panel) || ++waited_ < interval) return;
            waited_ = 0;
            // The second kind of order (level), then OK.
            MorvaEngine::Transform* other = panel->get_transform()->Find(MORVA_LITERAL("Content/Other/Grid/Other2Btn"));
            stage_ = Tap(other, "the sort panel's second order") ? Stage::SortConfirm : Stage::Tab;
            return;
        }
        case Stage::SortConfirm: {
            // A menu button takes no click in the frame another one took its click.
            if (++waited_ < interval) return;
            waited_ = 0;
            stage_ = Tap(Pressable("OnClickOk"), "the sort panel's OK button") ? Stage::Sorted : Stage::Tab;
            return;
        }
        case Stage::Sorted: {
            // The list is read only after the panel has gone and the wait has passed.
            if (!onScreen || Shown(view->sortPanel.Get()) || ++waited_ < interval) return;
            waited_ = 0;
            SayProgress("TeamEdit: sorted, the list starts " + FirstListed(view, 4));
            stage_ = Stage::Tab;
            return;
        }
        case Stage::Tab:
        case Stage::TabBack: {
            if (!onScreen || ++waited_ < interval) return;
            waited_ = 0;
            // One body serves both directions. In Tab it presses TabBtn_1 and goes to TabBack;
            // there it logs the second team's slots and then presses TabBtn_0. The log line has to
            // come before that tap, while the second team is still the one selected.
            const bool there = stage_ == Stage::Tab;
            MorvaEngine::Transform* bar = view->tab ? view->tab->get_transform() : nullptr;
            MorvaEngine::Transform* button =
                bar != nullptr
                    ? bar->Find(System::String::New(std::string("TabBtnContainer/TabBtn_") + (there ? "1" : "0")))
                    : nullptr;
            if (!there) SayProgress("TeamEdit: team 2 shows " + SlotsShown(view));
            // A failed tap on the second tab goes straight to Leave, so nothing is logged as team
            // 2 when that tab was not pressed.
            stage_ = Tap(button, there ? "the second team's tab" : "the first team's tab")
                         ? (there ? Stage::TabBack : Stage::Leave)
                         : Stage::Leave;
            return;
        }
        case Stage::Leave: {
            if (!onScreen || ++waited_ < interval) return;
            waited_ = 0;
            SayProgress("TeamEdit: leaves with team " + std::to_string(scene->get_Command()->GetMainTeamIndex() + 1) +
                        " main " + SlotsShown(view));
            // If the back button cannot be tapped the route ends here, without reaching
            // RouteFinished.
            stage_ = TapHeader(HeaderButton::Back) ? Stage::Home2 : Stage::Done;
            return;
        }
        case Stage::Home2: {
            auto* home = FindScreen<Vantor::Menus::MyPage::MyPageScene>();
            if (!managed::IsAlive(home) || ++waited_ < interval) return;
            // The team edit has been left by now, so the result is read from the user's teams and
            // not from the view.
            SayProgress("TeamEdit: back on the home page, the main team is " +
                        Members(MainTeam(Vantor::Common::User::get_Teams())));
            RouteFinished("back on the home page with the new main team");
            stage_ = Stage::Done;
            return;
        }
        // Done and Drag have returned before the switch, so they need no case of their own.
        default:
            return;
    }
}

// --- The item box ---

void ItemBoxFinger::Awake() { MorvaEngine::Object::DontDestroyOnLoad(get_gameObject()); }

// The same scheme as the team edit, without drags: soul pieces are sold first, then characters. A
// failed step in the first sale leads on to the character tab; a failed step in the second leads
// to leaving the box.
void ItemBoxFinger::Update() {
    using namespace Vantor::Menus::ItemBox;
    if (stage_ == Stage::Done) {
        RouteStopped();
        return;
    }
    if (TapsHeldBack()) {
        // A success popup is answered once it has been seen for a while.
        if (waited_ >= interval && AnswerPopup("ItemBox")) waited_ = 0;
        ++waited_;
        return;
    }
    auto* view = FindScreen<ItemBoxView>();
    auto* scene = FindScreen<ItemBoxScene>();
    // Guards the uses of view and scene in the stages that test it first.
    const bool onScreen = managed::IsAlive(view) && managed::IsAlive(scene) && scene->get_ViewModel() != nullptr;
    switch (stage_) {
        case Stage::Home: {
            auto* home = FindScreen<Vantor::Menus::MyPage::MyPageScene>();
            if (!managed::IsAlive(home) || ++waited_ < interval) return;
            waited_ = 0;
            stage_ = Tap(Pressable("OnClickItem"), "the home page's item button") ? Stage::Pieces : Stage::Done;
            return;
        }
        case Stage::Pieces: {
            if (!onScreen || !view->gridSoul || view->gridSoul->get_transform()->get_childCount() == 0 ||
                ++waited_ < interval)
                return;
            waited_ = 0;
            MorvaEngine::Transform* rows = view->gridSoul->get_transform();
            std::string shown;
            MorvaEngine::Transform* sell = nullptr;
            for (int32_t i = 0; i < rows->get_childCount(); ++i) {
                auto* row = rows->GetChild(i)->get_gameObject()->GetComponent<SoulPieceListItemView>();
                // A child without the row view is not described, though the group count logged
                // below still includes it.
                if (row == nullptr) continue;
                const std::string amounts = Text(row->rarity1Amount.Get()) + "/" + Text(row->rarity2Amount.Get()) +
                                            "/" + Text(row->rarity3Amount.Get());
                shown += (shown.empty() ? "" : ", ") + Text(row->soulPieceName.Get()) + " " + amounts;
                // The first small stack the player has some of.
                if (sell == nullptr && row->rarity1Mask && !row->rarity1Mask->get_activeSelf())
                    sell = PressableUnder(row->get_transform(), "SetCurrentButtonSmall");
            }
            SayProgress("ItemBox: the soul-piece tab lists " + std::to_string(rows->get_childCount()) +
                        " groups: " + shown);
            // `sell` is still null when every small stack is masked or no unmasked row has a
            // button shown; the route then has no piece to sell.
            stage_ = Tap(sell, "a small soul piece to sell") ? Stage::PiecePopup : Stage::CharacterTab;
            return;
        }
        case Stage::PiecePopup: {
            auto* popup = FindScreen<SoulPieceSellConfirmScene>();
            if (!managed::IsAlive(popup) || !Shown(popup->sellPriceValueSumLabel.Get()) || ++waited_ < interval) return;
            waited_ = 0;
            // Raises the amount to 2 before confirming. From 1, the plus button is tapped and the
            // stage stays the same; waited_ is 0 again, so the amount is read anew after a full
            // wait. If the button cannot be tapped, the sale goes on with the amount as it is.
            if (popup->get_SellAmount() < 2 && Tap(Pressable("IncreaseAmount"), "the popup's plus button")) return;
            SayProgress("ItemBox: the sale popup offers " + std::to_string(popup->get_SellAmount()) + " of \"" +
                        Text(popup->soulPieceHaveAmount.Get()) + "\" for " + Text(popup->sellPriceValueSumLabel.Get()));
            stage_ = Tap(Pressable("SellConfirmOkButtonClicked"), "the popup's OK button") ? Stage::PieceSold
                                                                                           : Stage::CharacterTab;
            return;
        }
        case Stage::PieceSold: {
            // The box may already be on screen behind the popup, so the popup's absence is tested
            // separately.
            if (!onScreen || FindScreen<SoulPieceSellConfirmScene>() != nullptr || ++waited_ < interval) return;
            waited_ = 0;
            stage_ = Stage::CharacterTab;
            return;
        }
        case Stage::CharacterTab: {
            if (!onScreen || ++waited_ < interval) return;
            waited_ = 0;
            MorvaEngine::Transform* bar = view->tab ? view->tab->get_transform() : nullptr;
            MorvaEngine::Transform* button =
                bar != nullptr ? bar->Find(MORVA_LITERAL("TabBtnContainer/TabBtn_1")) : nullptr;
            // The tabs are numbered from 0, so TabBtn_1 is the second one. If it cannot be pressed
            // the character sale is skipped.
            stage_ = Tap(button, "the box's character tab") ? Stage::Characters : Stage::Leave;
            return;
        }
        case Stage::Characters: {
            if (!onScreen || !view->gridCharacter || view->gridCharacter->get_transform()->get_childCount() == 0 ||
                ++waited_ < interval)
                return;
            waited_ = 0;
            MorvaEngine::Transform* rows = view->gridCharacter->get_transform();
            int32_t fixed = 0;
            // Counts the rows whose sell button is covered by an active mask; Choose passes over
            // the same rows.
            for (int32_t i = 0; i < rows->get_childCount(); ++i) {
                auto* row = rows->GetChild(i)->get_gameObject()->GetComponent<CharacterListItemView>();
                if (row != nullptr && row->sellbuttonMask && row->sellbuttonMask->get_activeSelf()) ++fixed;
            }
            SayProgress("ItemBox: the character tab lists " + std::to_string(rows->get_childCount()) + " characters, " +
                        std::to_string(fixed) + " of them not for sale, count \"" + Text(view->haveCharacter.Get()) +
                        "\"");
            // chosen_ starts from 0 here, before the first pass of Choose.
            chosen_ = 0;
            stage_ = Stage::Choose;
            return;
        }
        case Stage::Choose: {
            // A third of the usual wait between marks: with an interval of 30, one tap every 10
            // updates.
            if (!onScreen || ++waited_ < interval / 3) return;
            waited_ = 0;
            // Three spare characters, from the end of the list: one tap each.
            MorvaEngine::Transform* rows = view->gridCharacter->get_transform();
            // Each pass searches again from the end and returns after one tap. Rows already marked
            // have a checked number above 0 and are passed over, so the search moves on to the
            // next spare one.
            for (int32_t i = rows->get_childCount() - 1; i >= 0 && chosen_ < 3; --i) {
                auto* row = rows->GetChild(i)->get_gameObject()->GetComponent<CharacterListItemView>();
                if (row == nullptr || row->get_CheckedNumber() > 0 || !row->sellButton ||
                    (row->sellbuttonMask && row->sellbuttonMask->get_activeSelf()) || Linked(row->get_Character()))
                    continue;
                // Only a tap that succeeds is counted; after a failed one the next pass searches
                // again from the end.
                if (Tap(row->sellButton->get_transform(),
                        ("the sell mark of " + CharacterName(row->get_Character())).c_str()))
                    ++chosen_;
                return;
            }
            // Reached when three are chosen or no suitable row is left, so fewer than three can go
            // to the sale. The number logged comes from the view's own selection and not from
            // chosen_.
            CharacterList* selected = view->get_SelectedCharacters();
            SayProgress("ItemBox: " + std::to_string(selected != nullptr ? selected->get_Count() : 0) +
                        " characters chosen");
            stage_ = Tap(view->executeSellCharacterBtn ? view->executeSellCharacterBtn->get_transform() : nullptr,
                         "the box's sell button")
                         ? Stage::Confirm
                         : Stage::Leave;
            return;
        }
        case Stage::Confirm: {
            auto* popup = FindScreen<CharactersSellConfirmScene>();
            // The price label has to be shown before its text is logged and the sale confirmed.
            if (!managed::IsAlive(popup) || !Shown(popup->sellPriceValueLabel.Get()) || ++waited_ < interval) return;
            waited_ = 0;
            SayProgress("ItemBox: the confirmation shows " +
                        std::to_string(popup->gridConfirmThumbNail
                                           ? popup->gridConfirmThumbNail->get_transform()->get_childCount()
                                           : 0) +
                        " characters for " + Text(popup->sellPriceValueLabel.Get()));
            stage_ = Tap(Pressable("SellConfirmOkButtonClicked"), "the confirmation's OK button") ? Stage::Sold
                                                                                                  : Stage::Leave;
            return;
        }
        case Stage::Sold: {
            // Waits until the confirmation has gone. Report then waits a full interval of its own,
            // so with an interval of 30 the new list is read about 60 updates after the box is
            // back.
            if (!onScreen || FindScreen<CharactersSellConfirmScene>() != nullptr || ++waited_ < interval) return;
            waited_ = 0;
            stage_ = Stage::Report;
            return;
        }
        case Stage::Report: {
            if (!onScreen || ++waited_ < interval) return;
            waited_ = 0;
            // The same two figures as in the Characters stage, so the log shows the list before
            // and after the sale.
            SayProgress("ItemBox: after the sale the character tab lists " +
                        std::to_string(view->gridCharacter->get_transform()->get_childCount()) +
                        " characters, count \"" + Text(view->haveCharacter.Get()) + "\"");
            stage_ = Stage::Leave;
            return;
        }
        case Stage::Leave: {
            if (!onScreen || ++waited_ < interval) return;
            waited_ = 0;
            // The route counts as finished only when the back button was tapped; the stage becomes
            // Done either way.
            if (TapHeader(HeaderButton::Back)) RouteFinished("the sales are done; the finger leaves the item box");
            stage_ = Stage::Done;
            return;
        }
        default:
            return;
    }
}

// The interval is the one field listed; the route's running state, such as stage_ and waited_, is
// not.
MORVA_BIND(TeamEditFinger) {
    MORVA_FIELD(interval);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
}

MORVA_BIND(ItemBoxFinger) {
    MORVA_FIELD(interval);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
}

}  // namespace Sample
