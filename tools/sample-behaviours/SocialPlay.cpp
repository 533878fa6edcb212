/*
 * Plays three scripted routes through the menus, the chat, the friend screen and the other menu,
 * by tapping buttons and typing as a player would, and logs what the labels then show. A route is
 * a state machine run from Update: a finished route stops first, a loading screen or a popup with
 * a button holds the stage back, and then one step of the current stage runs. The stage, the frame
 * counter `waited_` and the few remembered counts live in the finger, while screens are looked up
 * again in every frame because they come and go with the levels. A stage typically waits until its
 * screen is there, counts `interval` frames, reads the labels, taps and moves on, so the result of
 * a tap is read one stage later. The free functions before each Update find rows, tabs and links
 * and turn views into text for the log.
 */
#include "tools/sample-behaviours/SocialPlay.h"

#include <cstdlib>
#include <string>

#include "game/common/CommonPopup.h"
#include "game/common/Loading.h"
#include "game/common/UI/TabController.h"
#include "game/menus/chat/ChatController.h"
#include "game/menus/chat/ChatScene.h"
#include "game/menus/data-linking/DataLinkingPopups.h"
#include "game/menus/edit-name/EditName.h"
#include "game/menus/friend-invitation/FriendInvitationScene.h"
#include "game/menus/friend/FriendCommand.h"
#include "game/menus/friend/FriendListItems.h"
#include "game/menus/friend/FriendView.h"
#include "game/menus/my-page/MyPageScene.h"
#include "game/menus/other-menu-book/OtherMenuBook.h"
#include "game/menus/other-menu-history/OtherMenuHistory.h"
#include "game/menus/other-menu-option/OtherMenuOption.h"
#include "game/menus/other-menu-serial/OtherMenuSerial.h"
#include "game/menus/other-menu-status/OtherMenuStatus.h"
#include "game/menus/other-menu/OtherMenu.h"
#include "platform/ios/SharingServices.h"
#include "platform/ios/SocialNetworkSdk.h"
#include "platform/ios/Views.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "tools/sample-behaviours/FingerTools.h"
#include "tools/sample-behaviours/StartupPlay.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIInput.h"
#include "ui-toolkit/interaction/UIPopupList.h"
#include "ui-toolkit/interaction/UIProgressBar.h"

namespace Sample {

// An unset variable and an empty one both give "gacha", so the caller gets a non-empty route name
// in every case.
std::string SampleRoute() {
    const char* route = std::getenv("MORVA_SAMPLE_ROUTE");
    // The null test has to come first: reading `route[0]` or building a string from a null pointer
    // is undefined behaviour.
    return route != nullptr && route[0] != '\0' ? route : "gacha";
}

// Tells a route that was asked for from the default one. With MORVA_SAMPLE_ROUTE set to "gacha",
// SampleRoute returns the same text as with no variable at all, but only then is this true.
bool RouteAskedFor() {
    const char* route = std::getenv("MORVA_SAMPLE_ROUTE");
    return route != nullptr && route[0] != '\0';
}

namespace {

// Logs the miss itself, so callers need only choose the next stage from the result: some end the
// route on false, others skip to a later step.
bool TapButtonCalling(const char* method, const char* what) {
    if (Tap(ButtonCalling(method), what)) return true;
    SayProgress(std::string("Finger: finds no button for ") + what);
    return false;
}

// The screen is busy: the loading indicator shows or a screen change's curtain is up.
bool LoadingShows() { return CurtainUp() || Vantor::Common::Loading::get_Instance()->get_IsShowing(); }

// The common popup when one shows a button; its message logged under `who` and its right (else middle) button
// tapped `interval` frames after it showed. True while a popup is handled.
bool AnswerPopup(const char* who, int32_t interval, int32_t& waited) {
    // `waited` is the caller's own stage counter. Frames a stage has already counted go towards
    // the popup's wait, and the reset after the tap makes the stage count a full interval again
    // once the popup is gone.
    auto* popup = FindScreen<Vantor::Common::CommonPopupComponent>();
    if (!managed::IsAlive(popup)) return false;
    UISprite* button = Shown(popup->rightButton.Get())    ? popup->rightButton.Get()
                       : Shown(popup->middleButton.Get()) ? popup->middleButton.Get()
                                                          : nullptr;
    // A popup object that shows neither button is not handled, so the caller's stage goes on as if
    // there were no popup.
    if (button == nullptr) return false;
    // Returning true during the wait keeps the caller's stage from tapping behind the popup. With
    // an interval of 30 and a counter at 0, 29 calls end here and the 30th taps.
    if (++waited < interval) return true;
    waited = 0;
    // The message is read before the tap, while the popup still shows it.
    SayProgress(std::string(who) + ": a popup says \"" + PlainText(popup->dialogMessage.Get()) + "\"");
    Tap(button->get_transform(), "the popup's button");
    return true;
}

// The chat screen's lines, oldest first.
int32_t ChatLineCount(Vantor::Menus::Chat::ChatScene* chat) {
    // A missing table counts as no lines, which the Open stage takes as a chat that has not filled
    // yet.
    return chat->chatTable ? chat->chatTable->get_transform()->get_childCount() : 0;
}
UILabel* ChatLine(Vantor::Menus::Chat::ChatScene* chat, int32_t index) {
    // The table is not tested here, so `index` must lie below a ChatLineCount taken in the same
    // frame. The Open stage makes sure of at least one line first, and NewestLineWith loops within
    // the count.
    MorvaEngine::Transform* row = chat->chatTable->get_transform()->GetChild(index);
    return row != nullptr ? row->get_gameObject()->GetComponentInChildren<UILabel>() : nullptr;
}
// The newest line after `from` whose text holds `needle`, else null.
UILabel* NewestLineWith(Vantor::Menus::Chat::ChatScene* chat, int32_t from, const std::string& needle) {
    // Searches from the bottom up, and `from` itself is included. A count of 12 taken before a
    // message is sent makes index 12, the 13th row, the first candidate, so older answers are
    // passed over; 0 searches the whole table.
    for (int32_t i = ChatLineCount(chat) - 1; i >= from; --i) {
        UILabel* line = ChatLine(chat, i);
        if (line != nullptr && PlainText(line).find(needle) != std::string::npos) return line;
    }
    return nullptr;
}

// A tap on the label's first link, as the UI camera delivers one: the hit point walked along the label's first line
// until it lands on a link, then the click message. False when the label shows no link.
bool TapLink(UILabel* label, const char* what) {
    // The corners are used as bottom left, top left and top right at 0, 1 and 2, hence the need
    // for at least three.
    auto* corners = label->get_worldCorners();
    if (corners == nullptr || corners->Length() < 3) return false;
    const MorvaEngine::Vector3 topLeft = (*corners)[1], topRight = (*corners)[2], bottomLeft = (*corners)[0];
    // The share of the label's height that one line takes; the lower bound of 1 avoids a division
    // by zero. A font of 20 in a label 60 high gives 0.33, so `down` below is 0.17 and the probe
    // runs through the middle of the first line. The cap of 0.5 keeps it at the middle of the
    // label when the font is larger than the label is high.
    const float lineHeight = static_cast<float>(label->get_fontSize()) / std::max(1, label->get_height());
    // 201 probes with both ends included, each half a percent of the width further on. On a label
    // 400 units wide that is one every 2 units.
    for (int32_t step = 0; step <= 200; ++step) {
        const float along = step / 200.0f, down = std::min(0.5f, lineHeight * 0.5f);
        // The point moves along the top edge and down the left edge as vectors, not along x and y,
        // so a turned or scaled label is followed too.
        const MorvaEngine::Vector3 point{
            topLeft.x + (topRight.x - topLeft.x) * along + (bottomLeft.x - topLeft.x) * down,
            topLeft.y + (topRight.y - topLeft.y) * along + (bottomLeft.y - topLeft.y) * down, topLeft.z};
        if (label->GetUrlAtPosition(point) == nullptr) continue;
        // The hit goes into `lastHit` before the click is sent, because the click message carries
        // no position: its argument is null, and a handler that wants the place of the click has
        // to find it there.
        MorvaEngine::RaycastHit hit;
        hit.set_point(point);
        UICamera::lastHit = hit;
        SayProgress(std::string("Finger: taps ") + what);
        UICamera::Notify(label->get_gameObject(), MORVA_LITERAL("OnClick"), nullptr);
        // Ends at the first link from the left, so one call sends one click.
        return true;
    }
    // Nothing has been logged on this path or the early one above, so the caller has to say that
    // no link was found.
    return false;
}

// Shared by the three fingers, for another player's status and for the own one. The view must be
// alive; the callers test that before they wait.
std::string StatusText(Vantor::Menus::OtherMenuStatus::OtherMenuStatusView* view) {
    return "name \"" + PlainText(view->nameLabel.Get()) + "\", comment \"" + PlainText(view->commentLabel.Get()) +
           "\", last login \"" + PlainText(view->lastLoginDate.Get()) + "\"";
}
}  // namespace

void ChatFinger::Awake() {
    // The name link opens the status screen, a level of its own: the finger goes along.
    MorvaEngine::Object::DontDestroyOnLoad(get_gameObject());
}

// The route sends a line and closes the chat at once, sees the answer in the home page's header,
// reopens the chat and reads it there. It then moves to room 002 and talks again, opens Mira's
// status through the link in the answer, renames the own player through the other menu, and ends
// when the renamed player is answered. Conditions are ordered so that `++waited_` comes last: only
// frames in which the screen is ready are counted.
void ChatFinger::Update() {
    using Vantor::Menus::Chat::ChatController;
    using Vantor::Menus::Chat::ChatScene;
    using Vantor::Menus::Chat::RoomSelectPopup;
    auto* chat = FindScreen<ChatScene>();
    ChatController* controller = ChatController::get_Instance();
    // Tested before loading and popups, so a finished route leaves later popups alone and reports
    // itself stopped in every further frame.
    if (stage_ == Stage::Done) return RouteStopped();
    // Comes before the popup check and the stages, so no wait is counted while the screen is
    // covered.
    if (LoadingShows()) return;
    if (AnswerPopup("Chat", interval, waited_)) return;
    switch (stage_) {
        case Stage::Home: {
            if (++waited_ < interval) return;
            waited_ = 0;
            // The home page is expected to have the button after one interval; when it has none
            // the route ends here, with the miss already logged.
            if (TapButtonCalling("OnClickChat", "the home page's chat button"))
                stage_ = Stage::Open;
            else
                stage_ = Stage::Done;
            return;
        }
        case Stage::Open: {
            // The order matters: `chat` must be known to be alive before ChatLineCount reads it,
            // and the controller to exist before it is asked for its connection. The line test
            // holds the stage until the room's lines have arrived, which also makes `lines - 1`
            // below a valid index.
            if (!managed::IsAlive(chat) || controller == nullptr || !controller->IsConnected() ||
                ChatLineCount(chat) == 0 || ++waited_ < interval)
                return;
            waited_ = 0;
            const int32_t lines = ChatLineCount(chat);
            SayProgress("Chat: the screen shows " + std::to_string(lines) + " lines in room " +
                        managed::ToUTF8(controller->get_CurrentRoomNumber()) + ", the newest \"" +
                        PlainText(ChatLine(chat, lines - 1)) + "\"");
            // The text has to be in the input before the send button is tapped in the same frame.
            chat->messageInput->set_value(MORVA_LITERAL("Hello Mira"));
            SayProgress("Finger: types \"Hello Mira\"");
            // When the tap fails the stage stays as it is and, with the counter back at 0, types
            // and taps again after another interval.
            if (Tap(chat->submitBtn->get_transform(), "the chat's send button")) stage_ = Stage::CloseForBar;
            return;
        }
        case Stage::CloseForBar:
            // Closed at once: Mira's answer a second later reaches the home page's header instead of the screen.
            if (!managed::IsAlive(chat) || !chat->closeBtn) return;
            // There is no interval here on purpose: a wait could let the answer arrive while the
            // chat is still open.
            stage_ = Tap(chat->closeBtn->get_transform(), "the chat's close button") ? Stage::HomeBar : Stage::Done;
            return;
        case Stage::HomeBar: {
            // The header is read only after the chat screen has gone.
            if (managed::IsAlive(chat)) return;
            UILabel* bar = HeaderBarLabel();
            const std::string shown = bar != nullptr ? PlainText(bar) : std::string();
            // Waits for the phrase that marks Mira's answers, but for at most ten intervals: with
            // an interval of 30, the 300th frame without it goes on, and the log then tells what
            // the bar holds. `barWaited_` is a counter of its own because `waited_` afterwards
            // still has to measure the usual pause.
            if (shown.find("って言ったね") == std::string::npos && ++barWaited_ < interval * 10) return;
            if (++waited_ < interval) return;
            waited_ = 0;
            SayProgress("Chat: the header's bar shows " +
                        (shown.empty() ? std::string("nothing") : "\"" + shown + "\""));
            // The answer came while the chat was closed, so after reopening it is among the lines
            // already there, and the search must start at the first row.
            linesBefore_ = 0;
            stage_ = TapButtonCalling("OnClickChat", "the home page's chat button") ? Stage::Reply : Stage::Done;
            return;
        }
        // Both replies are awaited and logged in the same way. The first leads on to the room
        // dialog, the second to the link in Mira's name.
        case Stage::Reply:
        case Stage::SecondReply: {
            if (!managed::IsAlive(chat)) return;
            // For the second reply `linesBefore_` is the count taken in room 002 just before
            // sending, so an older answer in that room is not mistaken for the new one.
            UILabel* answer = NewestLineWith(chat, linesBefore_, "って言ったね");
            if (answer == nullptr) return;
            if (++waited_ < interval) return;
            waited_ = 0;
            SayProgress("Chat: Mira answers \"" + PlainText(answer) + "\" in room " +
                        managed::ToUTF8(controller->get_CurrentRoomNumber()));
            if (stage_ == Stage::Reply) {
                if (Tap(chat->roomSelectBtn->get_transform(), "the chat's room button")) stage_ = Stage::Room;
                return;
            }
            // The label was found in this same frame, so it still belongs to the open chat when
            // its link is looked for.
            stage_ = TapLink(answer, "Mira's name") ? Stage::Status : Stage::Done;
            if (stage_ == Stage::Done) SayProgress("Chat: Mira's line shows no name link");
            return;
        }
        case Stage::Room: {
            auto* dialog = FindScreen<RoomSelectPopup>();
            // The dialog's input is tested as well as the dialog, since the stage writes into it
            // next.
            if (!managed::IsAlive(dialog) || !dialog->inputText || ++waited_ < interval) return;
            waited_ = 0;
            // The room is typed as "2", while the next stage waits for the number in its
            // three-digit form, "002".
            dialog->inputText->set_value(MORVA_LITERAL("2"));
            SayProgress("Finger: types room \"2\"");
            if (Tap(dialog->rightButton->get_transform(), "the room dialog's OK")) stage_ = Stage::Moved;
            return;
        }
        case Stage::Moved: {
            // The move counts as done when the chat is connected again, reports the new room and
            // the dialog has closed. Without the room test, a connection still in the old room
            // would pass and the message would go there.
            if (!managed::IsAlive(chat) || controller == nullptr || !controller->IsConnected() ||
                managed::ToUTF8(controller->get_CurrentRoomNumber()) != "002" ||
                FindScreen<RoomSelectPopup>() != nullptr || ++waited_ < interval)
                return;
            waited_ = 0;
            // Must be taken before the message is sent, as the border between the lines already
            // there and the answer to come.
            linesBefore_ = ChatLineCount(chat);
            SayProgress("Chat: moved to room " + managed::ToUTF8(controller->get_CurrentRoomNumber()) +
                        ", the room line \"" + PlainText(chat->roomNumberLabel.Get()) + "\"");
            chat->messageInput->set_value(MORVA_LITERAL("Hello from room 002"));
            SayProgress("Finger: types \"Hello from room 002\"");
            if (Tap(chat->submitBtn->get_transform(), "the chat's send button")) stage_ = Stage::SecondReply;
            return;
        }
        case Stage::Status: {
            auto* status = FindScreen<Vantor::Menus::OtherMenuStatus::OtherMenuStatusView>();
            // This is the other player's status, opened by the link. The own status uses the same
            // view type, and OwnStatus tells it by its edit button.
            if (!managed::IsAlive(status) || ++waited_ < interval) return;
            waited_ = 0;
            SayProgress("Chat: the status screen shows " + StatusText(status));
            stage_ = Stage::OtherMenu;
            return;
        }
        case Stage::OtherMenu:
            if (++waited_ < interval) return;
            waited_ = 0;
            stage_ = TapButtonCalling("OnClickOtherMenu", "the header's other menu") ? Stage::OwnStatus : Stage::Done;
            return;
        // Covers two screens without a stage change. While the other menu is up its status entry
        // is tapped and the stage stays; once the menu has gone, the lower half waits for the
        // status view.
        case Stage::OwnStatus: {
            auto* own = FindScreen<Vantor::Menus::OtherMenuStatus::OtherMenuStatusView>();
            // The other menu first, then the own status with its name editor's button.
            if (FindScreen<Vantor::Menus::OtherMenu::OtherMenuController>() != nullptr) {
                if (++waited_ < interval) return;
                waited_ = 0;
                if (!TapButtonCalling("OnClickStatus", "the other menu's status")) stage_ = Stage::Done;
                return;
            }
            // The edit button must be active in the hierarchy, not merely present, so a status
            // view that hides it, such as one left from the other player, does not pass.
            if (!managed::IsAlive(own) || !own->editNameButton || !own->editNameButton->get_activeInHierarchy() ||
                ++waited_ < interval)
                return;
            waited_ = 0;
            SayProgress("Chat: the own status shows " + StatusText(own));
            if (Tap(own->editNameButton->get_transform(), "the name editor's button"))
                stage_ = Stage::Rename;
            else
                stage_ = Stage::Done;
            return;
        }
        case Stage::Rename: {
            auto* editor = FindScreen<Vantor::Menus::EditName::EditNameView>();
            if (!managed::IsAlive(editor) || !editor->inputName || ++waited_ < interval) return;
            waited_ = 0;
            // Typed before OK is tapped in the same frame, so that the confirmed name is the new
            // one.
            editor->inputName->set_value(MORVA_LITERAL("Rin"));
            SayProgress("Finger: types the name \"Rin\"");
            stage_ = TapButtonCalling("OnClickOk", "the name editor's OK") ? Stage::Renamed : Stage::Done;
            return;
        }
        case Stage::Renamed:
            // The chat goes back in under the new name once the server has taken it.
            if (FindScreen<Vantor::Menus::EditName::EditNameView>() != nullptr || controller == nullptr ||
                !controller->IsConnected() || ++waited_ < interval)
                return;
            // Reached when the editor has closed and the chat is connected, each for a counted
            // interval of frames; only then is the room number read for the log.
            waited_ = 0;
            SayProgress("Chat: renamed, the chat is back in room " +
                        managed::ToUTF8(controller->get_CurrentRoomNumber()));
            stage_ = TapButtonCalling("OnClickChat", "the header's chat button") ? Stage::Reopen : Stage::Done;
            return;
        case Stage::Reopen:
            // Unlike in Open, the chat may still be empty here: the count below is then 0, and the
            // whole table is searched for the answer.
            if (!managed::IsAlive(chat) || controller == nullptr || !controller->IsConnected() || ++waited_ < interval)
                return;
            waited_ = 0;
            linesBefore_ = ChatLineCount(chat);
            // The new name is part of the message, but what the last stage waits for is the answer
            // phrase in a row that was not there before sending.
            chat->messageInput->set_value(MORVA_LITERAL("I am Rin now"));
            SayProgress("Finger: types \"I am Rin now\"");
            if (Tap(chat->submitBtn->get_transform(), "the chat's send button")) stage_ = Stage::RenamedReply;
            return;
        case Stage::RenamedReply: {
            if (!managed::IsAlive(chat)) return;
            UILabel* answer = NewestLineWith(chat, linesBefore_, "って言ったね");
            if (answer == nullptr || ++waited_ < interval) return;
            waited_ = 0;
            SayProgress("Chat: Mira answers \"" + PlainText(answer) + "\" in room " +
                        managed::ToUTF8(controller->get_CurrentRoomNumber()));
            // The one place where this route reports success. The other ways into Done skip it, so
            // a route that stopped short can be told by the missing report.
            RouteFinished("Mira answered the renamed player");
            stage_ = Stage::Done;
            return;
        }
        case Stage::Done:
            return;
    }
}

void FriendFinger::Awake() {
    // The friend's status is a level of its own, and so is the way back.
    MorvaEngine::Object::DontDestroyOnLoad(get_gameObject());
}

namespace {
using Vantor::Menus::Friend::FriendScene;
using Vantor::Menus::Friend::FriendView;

// A grid that is not alive counts as empty, so the helpers below can loop or test for 0 without a
// check of their own.
int32_t Rows(UIGrid* grid) { return managed::IsAlive(grid) ? grid->get_transform()->get_childCount() : 0; }

// Null both for an empty grid and for a first row without the component asked for. Callers read it
// as a result that has not arrived yet or as a list with nobody in it.
template <class Row>
Row* FirstRow(UIGrid* grid) {
    if (Rows(grid) == 0) return nullptr;
    return grid->get_transform()->GetChild(0)->get_gameObject()->GetComponent<Row>();
}

// "Mira (friend), Taro (friend)": the grid's rows by name.
std::string RowNames(UIGrid* grid) {
    std::string names;
    for (int32_t i = 0; i < Rows(grid); ++i) {
        MorvaEngine::GameObject* row = grid->get_transform()->GetChild(i)->get_gameObject();
        UILabel* name = nullptr;
        // The rows of the search tab carry another component than those of the other tabs, so both
        // are tried and the one found supplies the name.
        if (auto* item = row->GetComponent<Vantor::Menus::Friend::FriendListItemView>()) name = item->userName.Get();
        if (auto* item = row->GetComponent<Vantor::Menus::Friend::SearchListItemView>()) name = item->userName.Get();
        names += (names.empty() ? "" : ", ") + PlainText(name);
    }
    return names.empty() ? "none" : names;
}

// The tab shown: the index of the switched-on container.
int32_t ShownTab(FriendView* view) {
    // The order gives the same numbers that TapTab and TabText take. The search tab is not tested:
    // 3 is the answer whenever none of the first three containers shows.
    if (Shown(view->containerFriend->get_transform())) return 0;
    if (Shown(view->containerSNS->get_transform())) return 1;
    if (Shown(view->containerDemand->get_transform())) return 2;
    return 3;
}

// A tap on the bar's button "TabBtn_N", as its click delivers it.
bool TapTabOf(Vantor::Common::UI::TabController* bar, int32_t index, const char* screen) {
    // False when the bar or the button is missing. The friend and history stages do not look at
    // the result; they read whichever tab is shown after the next wait.
    if (!managed::IsAlive(bar)) return false;
    MorvaEngine::Transform* tab = bar->get_transform();
    const std::string name = "TabBtn_" + std::to_string(index);
    // Two layouts of the bar are served. For index 2 the path "TabBtnContainer/TabBtn_2" is tried
    // first and then "TabBtn_2" directly under the bar.
    MorvaEngine::Transform* button = tab->Find(System::String::New("TabBtnContainer/" + name));
    if (button == nullptr) button = tab->Find(System::String::New(name));
    if (button == nullptr) return false;
    SayProgress(std::string("Finger: taps the ") + screen + " tab " + std::to_string(index));
    // Calls the bar's click handler with the button object instead of sending a touch, so nothing
    // lying over the button can catch the tap.
    bar->OnClickTab(button->get_gameObject());
    return true;
}

bool TapTab(FriendView* view, int32_t index) { return TapTabOf(view->tab.Get(), index, "friend screen's"); }

std::string TabText(FriendView* view, int32_t index) {
    // The names and the grids must stay in the same order as ShownTab's numbers. `index` is not
    // checked and has to be 0 to 3.
    static const char* const kNames[] = {"friends", "social network", "requests", "search"};
    UIGrid* grids[] = {view->gridFriend.Get(), view->gridSNS.Get(), view->gridDemand.Get(), view->gridSearch.Get()};
    return std::string(kNames[index]) + ": " + RowNames(grids[index]);
}

// The sheet the invitation plug-in presented over the game, else null.
ios::ComposeViewController* PresentedSheet() {
    // A sheet is presented on top of whatever is presented already, so the chain is followed from
    // the root controller to its last link.
    ios::Window* window = ios::Window::KeyWindow();
    ios::ViewController* top = window != nullptr ? window->RootViewController() : nullptr;
    while (top != nullptr && top->PresentedViewController() != nullptr) top = top->PresentedViewController();
    // Null when there is no window or root controller, and also when the topmost controller is of
    // another kind, such as the game's own.
    return dynamic_cast<ios::ComposeViewController*>(top);
}
}  // namespace

// The route looks at the tabs, sorts the friends, searches a player by id and asks for the
// friendship, allows a waiting request, shares an invitation and links the social network. It then
// opens a linked friend's status, comes back, and reads the rows of the account-linking popup. The
// cases below are not in running order: Detail, Back and Returned follow LinkDone.
void FriendFinger::Update() {
    // The network's side of the link, under the link's loading indicator: the player allows the game, the network
    // answers the profile and the friend list asked for.
    if (stage_ == Stage::LinkDone) {
        // This block stands before the loading check because the link keeps the loading indicator
        // up until it is answered; behind that check the two would wait for each other. Only the
        // sign-in waits an interval, as a person would.
        if (ios::social::HasPendingLogin()) {
            if (++waited_ < interval) return;
            waited_ = 0;
            SayProgress("Finger: signs in to the social network");
            ios::social::AnswerLogin("sample-session");
            return;
        }
        // The result says whether a request was there to be answered. Once neither the profile nor
        // the friend list is asked for, control falls through to the ordinary stages.
        if (ios::social::AnswerProfile(R"({"id":"sns-1","name":"Sample Player"})")) {
            SayProgress("Friends: the social network answers the profile");
            return;
        }
        // The answer lists one friend in the network's own format. Its id is the sample friend's
        // user id, 900001, with the prefix "sns-".
        if (ios::social::AnswerGraph(
                R"({"data":[{"id":"sns-900001","name":"Mira on the network",)"
                R"("picture":{"data":{"url":"https://127.0.0.1/sns/900001.png","is_silhouette":false}}}]})")) {
            SayProgress("Friends: the social network answers the friend list");
            return;
        }
    }
    if (stage_ == Stage::Done) return RouteStopped();
    if (LoadingShows()) return;
    if (AnswerPopup("Friends", interval, waited_)) return;
    auto* scene = FindScreen<FriendScene>();
    // Folds a missing scene and a scene without its view into one null, so the stages have a
    // single pointer to test.
    FriendView* view = managed::IsAlive(scene) && scene->friendView ? scene->friendView.Get() : nullptr;
    switch (stage_) {
        case Stage::Home:
            if (++waited_ < interval) return;
            waited_ = 0;
            stage_ = TapButtonCalling("OnClickFriend", "the home page's friend button") ? Stage::Tabs : Stage::Done;
            return;
        case Stage::Tabs:
            if (view == nullptr || ++waited_ < interval) return;
            waited_ = 0;
            // Runs once per tab. With `tab_` at 0 the head of the screen is reported and tab 1
            // tapped; the next pass reports 1 and taps 2; the third reports 2, counts to 3 and
            // goes back to tab 0 for sorting. A tab is reported one interval after its tap, when
            // its rows have had time to appear.
            if (tab_ == 0)
                SayProgress(
                    "Friends: the screen shows \"" + PlainText(view->friendCount.Get()) + "\" friends, user id \"" +
                    PlainText(view->userIdLabel.Get()) + "\", request badge " +
                    (Shown(view->isNewBadge.Get()) ? "\"" + PlainText(view->isNewDemandCount.Get()) + "\"" : "hidden"));
            if (tab_ > 0) SayProgress("Friends: tab " + TabText(view, tab_));
            if (++tab_ < 3) {
                TapTab(view, tab_);
                return;
            }
            TapTab(view, 0);
            stage_ = Stage::Sort;
            return;
        case Stage::Sort:
            if (view == nullptr || ++waited_ < interval) return;
            waited_ = 0;
            SayProgress("Friends: tab " + TabText(view, 0));
            // The cast to void lets the stage be set and the function left in one statement.
            if (!TapButtonCalling("OnClickSortButton", "the sort button")) return void(stage_ = Stage::Done);
            stage_ = Stage::Search;
            return;
        case Stage::Search:
            if (view == nullptr || ++waited_ < interval) return;
            waited_ = 0;
            // The order of the names here, compared with the line the Sort stage logged, shows
            // what the sort button did.
            SayProgress("Friends: sorted, tab " + TabText(view, 0));
            // The search tab is opened and the id typed before the search button is looked up,
            // since that button belongs to this tab.
            TapTab(view, 3);
            view->searchParam->set_value(MORVA_LITERAL("900001"));
            SayProgress("Finger: types \"900001\" into the search");
            stage_ = TapButtonCalling("OnClickSearchByIdButton", "the search by id") ? Stage::Request : Stage::Done;
            return;
        case Stage::Request: {
            // No row yet means the search has not been answered, so the stage keeps waiting
            // without counting.
            auto* row =
                view != nullptr ? FirstRow<Vantor::Menus::Friend::SearchListItemView>(view->gridSearch.Get()) : nullptr;
            if (row == nullptr || ++waited_ < interval) return;
            waited_ = 0;
            SayProgress("Friends: the search finds " + RowNames(view->gridSearch.Get()));
            // The buttons tell how the two players stand. An active request button is tapped;
            // otherwise an active remove button means they are friends already, and neither means
            // that a request is under way.
            if (row->demandButton && row->demandButton->get_activeInHierarchy())
                Tap(row->demandButton->get_transform(), "the row's friend request");
            else
                SayProgress(std::string("Friends: the row offers no request (") +
                            (row->removeButton && row->removeButton->get_activeInHierarchy() ? "already a friend"
                                                                                             : "a request waits") +
                            ")");
            // The requests tab is opened whether or not a request was sent, so that the next stage
            // finds its rows loaded.
            TapTab(view, 2);
            stage_ = Stage::Allow;
            return;
        }
        case Stage::Allow: {
            if (view == nullptr || ++waited_ < interval) return;
            waited_ = 0;
            // The requests may be empty. The row is then null, nothing is allowed and the route
            // goes on, unlike in the search stage, which waits for its row.
            auto* row = FirstRow<Vantor::Menus::Friend::FriendListItemView>(view->gridDemand.Get());
            SayProgress("Friends: tab " + TabText(view, 2));
            if (row != nullptr && row->allowFriendBtn && row->allowFriendBtn->get_activeInHierarchy())
                Tap(row->allowFriendBtn->get_transform(), "the request's allow button");
            TapTab(view, 0);
            stage_ = Stage::Invite;
            return;
        }
        case Stage::Detail: {
            // Opened from the social network's tab once it lists the linked friends, so the way back shows the tab
            // is restored.
            if (view == nullptr || ++waited_ < interval) return;
            waited_ = 0;
            auto* row = FirstRow<Vantor::Menus::Friend::FriendListItemView>(view->gridSNS.Get());
            // Without a linked friend there is no status to open, so Back and Returned are skipped
            // and the route goes on with the other menu.
            if (row == nullptr) return void(stage_ = Stage::OtherMenu);
            // Taken before the status level replaces the screen, so the log can be compared with
            // the tab that Returned finds.
            detailTab_ = ShownTab(view);
            SayProgress("Finger: taps the loupe of " + PlainText(row->userName.Get()) + " on tab " +
                        std::to_string(detailTab_));
            // The row's own handler is called, so the loupe need not be visible in the scrolled
            // list.
            row->OnClickLoupe();
            stage_ = Stage::Back;
            return;
        }
        case Stage::Back: {
            auto* status = FindScreen<Vantor::Menus::OtherMenuStatus::OtherMenuStatusView>();
            if (!managed::IsAlive(status) || ++waited_ < interval) return;
            waited_ = 0;
            SayProgress("Friends: the status screen shows " + StatusText(status));
            stage_ = TapHeader(HeaderButton::Back) ? Stage::Returned : Stage::Done;
            return;
        }
        case Stage::Returned:
            if (view == nullptr || ++waited_ < interval) return;
            waited_ = 0;
            // Asks the view anew which tab is on. The same number as the one logged with the loupe
            // shows that the tab was restored.
            SayProgress("Friends: back on tab " + std::to_string(ShownTab(view)) + ", " +
                        TabText(view, ShownTab(view)));
            stage_ = Stage::OtherMenu;
            return;
        case Stage::Invite:
            if (view == nullptr || ++waited_ < interval) return;
            waited_ = 0;
            // The stage is passed at least twice when it starts on another tab: the first pass
            // reports the friends and taps tab 1, a later one finds tab 1 shown and goes on. The
            // flag keeps the friends from being reported again in between.
            if (!friendsShown_) {
                SayProgress("Friends: tab " + TabText(view, 0));
                friendsShown_ = true;
            }
            // The invitation and the link are offered on the social network's tab.
            if (ShownTab(view) != 1) {
                TapTab(view, 1);
                return;
            }
            // A missing invite button does not end the route; the sharing steps are left out and
            // the link is tried next.
            stage_ = TapButtonCalling("OnClickInvite", "the invite button") ? Stage::Share : Stage::Link;
            return;
        case Stage::Share: {
            auto* invitation = FindScreen<Vantor::Menus::FriendInvitation::FriendInvitationScene>();
            if (!managed::IsAlive(invitation) || ++waited_ < interval) return;
            waited_ = 0;
            SayProgress("Friends: the invitation shows \"" + PlainText(invitation->GetItemLabel.Get()) + "\"");
            SayProgress("Finger: taps the invitation's Twitter share");
            // Called on the scene itself. The sheet it brings up is looked for in the next stage.
            invitation->OnTwitterClick();
            stage_ = Stage::InviteClose;
            return;
        }
        case Stage::InviteClose: {
            auto* invitation = FindScreen<Vantor::Menus::FriendInvitation::FriendInvitationScene>();
            ios::ComposeViewController* sheet = PresentedSheet();
            // A sheet is handled in the first frame it is seen. Without one the stage waits up to
            // ten intervals, 300 frames at an interval of 30, and then goes on, so a device that
            // cannot share does not hold up the route.
            if (sheet == nullptr) {
                if (++waited_ < interval * 10) return;
                SayProgress("Friends: the share presented no sheet");
            } else {
                SayProgress("Friends: the share sheet (" + sheet->ServiceType() + ") holds \"" + sheet->InitialText() +
                            "\"");
                // Finishing the sheet comes after its service and text have been read for the log.
                sheet->UserFinishes(ios::ComposeViewController::kDone);
            }
            waited_ = 0;
            // Closed whether or not a sheet came; the Link stage waits until the invitation has
            // gone.
            if (managed::IsAlive(invitation)) invitation->Close();
            stage_ = Stage::Link;
            return;
        }
        case Stage::Link:
            if (view == nullptr || FindScreen<Vantor::Menus::FriendInvitation::FriendInvitationScene>() != nullptr ||
                ++waited_ < interval)
                return;
            waited_ = 0;
            // With no link button on the tab there is nothing to sign in to, so the link, the
            // friend's detail and the way back are all passed over.
            stage_ = TapButtonCalling("OnClickLinkSNS", "the social network's link button") ? Stage::LinkDone
                                                                                            : Stage::OtherMenu;
            return;
        case Stage::LinkDone:
            // Three intervals in a row without a request to answer, a loading indicator or a
            // popup, since each of these leaves Update earlier. That gives the linked friends time
            // to be listed before the tab is read.
            if (view == nullptr || ++waited_ < interval * 3) return;
            waited_ = 0;
            SayProgress("Friends: tab " + TabText(view, 1));
            stage_ = Stage::Detail;
            return;
        // Passed twice: the first time the menu is not there and the header's button opens it, the
        // second time it is found and its account-linking entry is tapped.
        case Stage::OtherMenu: {
            if (++waited_ < interval) return;
            waited_ = 0;
            auto* menu = FindScreen<Vantor::Menus::OtherMenu::OtherMenuController>();
            if (managed::IsAlive(menu)) {
                stage_ = TapButtonCalling("OnClickDataLinking", "the other menu's account linking") ? Stage::IndexPopup
                                                                                                    : Stage::Done;
                return;
            }
            // The button is first looked for by the method it calls and, failing that, by its
            // place in the header. Tap is used directly so that the first miss is not logged as a
            // failure.
            if (!Tap(ButtonCalling("OnClickOtherMenu"), "the header's other menu") &&
                !TapHeader(HeaderButton::OtherMenu)) {
                SayProgress("Friends: the screen shows no other menu");
                stage_ = Stage::Done;
            }
            return;
        }
        case Stage::IndexPopup: {
            auto* index = FindScreen<Vantor::Menus::DataLinking::DataLinkingIndexPopupScene>();
            if (!managed::IsAlive(index) || ++waited_ < interval) return;
            waited_ = 0;
            for (Vantor::Menus::DataLinking::ServiceLoginView* row :
                 {index->gameServiceLoginView.Get(), index->facebookLoginView.Get()}) {
                // A service whose row is missing is left out, and the other one is still read.
                if (!managed::IsAlive(row)) continue;
                // The row's look says its state: a plain base when locked, the toggle on or off otherwise.
                const std::string look =
                    row->buttonSprite ? managed::ToUTF8(row->buttonSprite->get_spriteName()) : std::string();
                // Only two sprite names are told apart. Any other name, and the empty one of a row
                // without a sprite, reads as signed out.
                SayProgress("Friends: the index popup's row \"" + PlainText(row->nameLabel.Get()) + "\" is " +
                            (look == "base_list"       ? "locked"
                             : look == "bt_toggle2_on" ? "signed in, offering sign-out"
                                                       : "signed out, offering sign-in"));
            }
            RouteFinished("the account-linking popup's rows are read");
            stage_ = Stage::Done;
            return;
        }
        case Stage::Done:
            return;
    }
}

void OtherFinger::Awake() {
    // The status, history and book pages are levels of their own, and so is the way back home.
    MorvaEngine::Object::DontDestroyOnLoad(get_gameObject());
}

namespace {
using Vantor::Menus::OtherMenuOption::OtherMenuOptionView;

// "on" when the switch's left label is the green one, "off" when the right one is.
std::string SwitchText(const char* name, UISlider* slider, UILabel* left) {
    // Reports a missing slider by name instead of failing, so one absent switch does not cost the
    // rest of the line.
    if (!managed::IsAlive(slider)) return std::string(name) + " missing";
    const MorvaEngine::Color color = managed::IsAlive(left) ? left->get_color() : MorvaEngine::Color::get_white();
    // Both channels are needed: white, the fallback for a missing label, has full green but also
    // full red and so reads as "off", while 0.2 red with 0.8 green reads as "on".
    const bool leftGreen = color.g > 0.5f && color.r < 0.5f;
    // The slider's number stands beside the word so that the two can be compared. std::to_string
    // writes 0.5 as "0.500000", and four characters leave "0.50".
    return std::string(name) + " " + (leftGreen ? "on" : "off") + " (" +
           std::to_string(slider->get_value()).substr(0, 4) + ")";
}

std::string OptionText(OtherMenuOptionView* view) {
    // The volumes are plain sliders without an on and an off label, so only their number is given.
    auto volume = [](const char* name, UISlider* slider) {
        return std::string(name) + " " +
               (managed::IsAlive(slider) ? std::to_string(slider->get_value()).substr(0, 4) : std::string("missing"));
    };
    return SwitchText("sleep stop", view->stopSleepModeSlider.Get(), view->stopSleepModeLeftLabel.Get()) + ", " +
           SwitchText("notices", view->noticeDisplaySlider.Get(), view->noticeDisplayLeftLabel.Get()) + ", " +
           volume("music", view->bgmVolumeSlider.Get()) + ", " + volume("effects", view->seVolumeSlider.Get()) + ", " +
           volume("voices", view->voiceVolumeSlider.Get()) + ", " +
           SwitchText("message speed", view->messageSpeedSlider.Get(), view->messageSpeedLeftLabel.Get()) + ", " +
           SwitchText("quality", view->graphicQualitySlider.Get(), view->graphicQualityLeftLabel.Get()) + ", " +
           SwitchText("hand", view->useOfHandSlider.Get(), view->useOfHandLeftLabel.Get()) + ", " +
           SwitchText("cleared stories", view->hideStoryClearedSlider.Get(), view->hideStoryClearedLeftLabel.Get()) +
           ", " + SwitchText("cut-in skip", view->exCutInSkipSlider.Get(), view->exCutInSkipLeftLabel.Get()) + ", " +
           SwitchText("zoom", view->cameraZoomSlider.Get(), view->cameraZoomLeftLabel.Get()) + ", " +
           SwitchText("push", view->pushAllSlider.Get(), view->pushAllLeftLabel.Get()) + ", " +
           SwitchText("AP push", view->pushActionPointHealSlider.Get(), view->pushActionPointHealLeftLabel.Get()) +
           ", " + SwitchText("news push", view->pushUneiSlider.Get(), view->pushUneiLeftLabel.Get()) + ", " +
           SwitchText("event start push", view->pushEventStartSlider.Get(), view->pushEventStartLeftLabel.Get()) +
           ", " + SwitchText("event end push", view->pushEventEndSlider.Get(), view->pushEventEndLeftLabel.Get()) +
           ", push mask " + (view->pushMask && view->pushMask->get_activeSelf() ? "shown" : "hidden");
}

std::string ProfileText(Vantor::Menus::OtherMenuStatus::PlayerProfileView* profile) {
    // The Status stage passes the lookup's result straight in, so a screen without a profile is
    // answered here.
    if (!managed::IsAlive(profile)) return "no profile";
    return "logins \"" + PlainText(profile->totalLoginLabel.Get()) + "\", coins \"" +
           PlainText(profile->totalCoinLabel.Get()) + "\", exp \"" + PlainText(profile->totalExpLabel.Get()) +
           "\", friends \"" + PlainText(profile->friendCountLabel.Get()) + "\", quests cleared \"" +
           PlainText(profile->questClearCountLabel.Get()) + "\", characters \"" +
           PlainText(profile->characterCompleteRateLabel.Get()) + "\", max damage \"" +
           PlainText(profile->maxDamageLabel.Get()) + "\", max combo \"" + PlainText(profile->maxComboLabel.Get()) +
           "\", league rank \"" + PlainText(profile->leagueRankLabel.Get()) + "\"";
}

// The history tab's rows and its page line.
std::string HistoryTabText(Vantor::Menus::OtherMenuHistory::OtherMenuHistoryView* view, int32_t tab) {
    // The balance tab has no grid. The History stage writes that tab itself and comes here with 1
    // to 3 only; the null entry keeps the index equal to the tab's number.
    static const char* const kNames[] = {"balance", "purchases", "gems used", "coins used"};
    UIGrid* grids[] = {nullptr, view->gridCharged.Get(), view->gridUseGold.Get(), view->gridUseCoin.Get()};
    std::string text = std::string(kNames[tab]) + ": " + std::to_string(Rows(grids[tab])) + " rows";
    if (Rows(grids[tab]) > 0) {
        MorvaEngine::GameObject* row = grids[tab]->get_transform()->GetChild(0)->get_gameObject();
        UILabel* title = nullptr;
        // Purchases and uses have different row components, so both are tried, and the one found
        // gives the title.
        if (auto* item = row->GetComponent<Vantor::Menus::OtherMenuHistory::BuyRecordItemView>())
            title = item->title.Get();
        if (auto* item = row->GetComponent<Vantor::Menus::OtherMenuHistory::UseRecordItemView>())
            title = item->title.Get();
        text += ", the first \"" + PlainText(title) + "\"";
    }
    // The page text is read only while the page changer is switched on; a hidden one may still
    // hold an old text.
    return text + ", page " +
           (view->pageChanger && view->pageChanger->get_activeSelf() ? "\"" + PlainText(view->pageCount.Get()) + "\""
                                                                     : std::string("line hidden"));
}
}  // namespace

// The home page and the menu are the hub that every page returns to. `page_` names the page to
// open next, and a page's stages set it before they leave, which makes the order option, serial,
// status, history, book and then the end. Back serves both kinds of return, a popup that closes
// onto the menu and a level that leads back to the home page.
void OtherFinger::Update() {
    using Vantor::Menus::OtherMenu::OtherMenuController;
    if (stage_ == Stage::Done) return RouteStopped();
    if (LoadingShows()) return;
    if (AnswerPopup("Other", interval, waited_)) return;
    auto* home = FindScreen<Vantor::Menus::MyPage::MyPageScene>();
    switch (stage_) {
        case Stage::Home:
        case Stage::Back: {
            // Home again: the menu is reopened for the next page; after the serial popup the route ends. A popup
            // page closes back onto the menu, which then serves the next page at once.
            if (stage_ == Stage::Back && FindScreen<OtherMenuController>() != nullptr) {
                // With the menu still open the next page can start from it. After the last page
                // the menu is closed instead, and the stage stays Back until the home page below
                // is clear.
                if (page_ != Page::End) return void(stage_ = Stage::Menu);
                if (++waited_ < interval) return;
                waited_ = 0;
                if (!TapButtonCalling("OnClickClose", "the other menu's close")) stage_ = Stage::Done;
                return;
            }
            // The page's entry sequence (its badges fetched) has ended once its taps are let through.
            if (!managed::IsAlive(home) || FindScreen<OtherMenuController>() != nullptr ||
                (home->protecter && home->protecter->get_gameObject()->get_activeSelf()) || ++waited_ < interval)
                return;
            waited_ = 0;
            // The home page is reported on the first visit and on the last, so that the two lines
            // can be compared, but not between pages.
            if (stage_ == Stage::Home || page_ == Page::End)
                SayProgress("Other: the home page shows " + HomeText(home));
            if (page_ == Page::End) {
                RouteFinished("every page of the other menu has been read");
                return void(stage_ = Stage::Done);
            }
            // The second way is tried only when the first finds no button. Either one leads to the
            // menu, and the message below is logged when both miss.
            stage_ =
                Tap(ButtonCalling("OnClickOtherMenu"), "the header's other menu") || TapHeader(HeaderButton::OtherMenu)
                    ? Stage::Menu
                    : Stage::Done;
            if (stage_ == Stage::Done) SayProgress("Other: the home page shows no other menu");
            return;
        }
        case Stage::Menu: {
            auto* menu = FindScreen<OtherMenuController>();
            if (!managed::IsAlive(menu) || ++waited_ < interval) return;
            waited_ = 0;
            // The entries are listed at the first opening only; the menu is opened again between
            // pages.
            if (!menuShown_) {
                menuShown_ = true;
                std::string entries;
                // The entries are the controller's siblings under the popup's root.
                MorvaEngine::Transform* root = menu->get_transform()->get_parent();
                // A controller without a parent is searched by itself.
                if (root == nullptr) root = menu->get_transform();
                auto* buttons = root->get_gameObject()->GetComponentsInChildren<UIButton>();
                // The null test sits in the loop's condition, so a search without a result gives
                // an empty list. Hidden buttons are left out, since the line is to tell what a
                // player sees.
                for (int32_t i = 0; buttons != nullptr && i < buttons->Length(); ++i)
                    if (Shown((*buttons)[i]))
                        entries += (entries.empty() ? "" : ", ") +
                                   managed::ToUTF8((*buttons)[i]->get_gameObject()->get_name());
                SayProgress("Other: the menu shows " + entries);
            }
            // `page_` is used as the index, so the order of Page, of this table and of the stages
            // below must agree. Page::End has no row, and it never gets here: Back closes the menu
            // for it, and the home branch ends the route before the menu is opened again.
            static const char* const kEntries[][2] = {{"OnClickOption", "the option entry"},
                                                      {"OnClickSerial", "the serial entry"},
                                                      {"OnClickStatus", "the status entry"},
                                                      {"OnClickHistory", "the history entry"},
                                                      {"OnClickBook", "the book entry"}};
            static const Stage kStages[] = {Stage::Option, Stage::Serial, Stage::Status, Stage::History, Stage::Book};
            const auto page = static_cast<int32_t>(page_);
            stage_ = TapButtonCalling(kEntries[page][0], kEntries[page][1]) ? kStages[page] : Stage::Done;
            return;
        }
        case Stage::Option: {
            auto* view = FindScreen<OtherMenuOptionView>();
            if (!managed::IsAlive(view) || ++waited_ < interval) return;
            waited_ = 0;
            SayProgress("Other: the option popup shows " + OptionText(view));
            // The result is not used: without the switch, the volume is still changed and the
            // popup read again.
            TapButtonCalling("OnClickStopSleepMode", "the sleep-stop switch");
            if (managed::IsAlive(view->bgmVolumeSlider.Get())) {
                SayProgress("Finger: slides the music volume to 0.5");
                // Set through the slider's value instead of a drag, and tested first because the
                // popup may have no such slider.
                view->bgmVolumeSlider->set_value(0.5f);
            }
            stage_ = Stage::OptionChanged;
            return;
        }
        case Stage::OptionChanged: {
            auto* view = FindScreen<OtherMenuOptionView>();
            if (!managed::IsAlive(view) || ++waited_ < interval) return;
            waited_ = 0;
            // Read an interval after the changes. Against the line before it, the sleep-stop
            // switch should have turned over and the music should read 0.50.
            SayProgress("Other: the option popup now shows " + OptionText(view));
            // Set before the popup closes, since Back picks the next page from it.
            page_ = Page::Serial;
            stage_ = TapButtonCalling("OnClickClose", "the option popup's close") ? Stage::Back : Stage::Done;
            return;
        }
        case Stage::Status: {
            auto* view = FindScreen<Vantor::Menus::OtherMenuStatus::OtherMenuStatusView>();
            // Two waits follow. `tab_` is borrowed to count the frames without a model, up to ten
            // intervals, so a status with no models is still reported in the end; then `waited_`
            // counts the usual pause.
            if (!managed::IsAlive(view)) return;
            // The models load after the screen: they are waited for a while.
            if (Children(view->charactersContainer.Get()) == 0 && ++tab_ < interval * 10) return;
            if (++waited_ < interval) return;
            waited_ = 0;
            // The History stage starts with its first tab at 0, so the borrowed counter has to be
            // cleared here.
            tab_ = 0;
            SayProgress("Other: the own status shows " + StatusText(view) + ", " +
                        std::to_string(Children(view->charactersContainer.Get())) + " models");
            SayProgress("Other: the profile shows " +
                        ProfileText(FindScreen<Vantor::Menus::OtherMenuStatus::PlayerProfileView>()));
            page_ = Page::History;
            stage_ = TapHeader(HeaderButton::Back) ? Stage::Back : Stage::Done;
            return;
        }
        case Stage::History: {
            auto* view = FindScreen<Vantor::Menus::OtherMenuHistory::OtherMenuHistoryView>();
            if (!managed::IsAlive(view) || ++waited_ < interval) return;
            waited_ = 0;
            // Tab 0 shows the balance as labels, the others show rows.
            if (tab_ == 0)
                SayProgress("Other: the wallet shows gems \"" + PlainText(view->totalGold.Get()) + "\" (bought \"" +
                            PlainText(view->chargedGold.Get()) + "\", free \"" + PlainText(view->commonGold.Get()) +
                            "\"), coins \"" + PlainText(view->totalCoin.Get()) + "\" (bought \"" +
                            PlainText(view->chargedCoin.Get()) + "\", free \"" + PlainText(view->commonCoin.Get()) +
                            "\")");
            else
                SayProgress("Other: the wallet tab " + HistoryTabText(view, tab_));
            // After tab 0 the tabs 1, 2 and 3 are tapped in turn, each read one interval later.
            // The count of 4 ends the stage and goes back to 0.
            if (++tab_ < 4) {
                TapTabOf(view->tabController.Get(), tab_, "wallet history's");
                return;
            }
            tab_ = 0;
            page_ = Page::Book;
            stage_ = TapHeader(HeaderButton::Back) ? Stage::Back : Stage::Done;
            return;
        }
        case Stage::Book: {
            auto* view = FindScreen<Vantor::Menus::OtherMenuBook::BookView>();
            // The completion text is empty until the book has been filled, so its presence stands
            // for the loaded cells.
            if (!managed::IsAlive(view) || PlainText(view->completeLabel.Get()).empty() || ++waited_ < interval) return;
            waited_ = 0;
            std::string groups;
            // A missing container gives no groups instead of a failure.
            MorvaEngine::Transform* cells = view->cellContainer ? view->cellContainer->get_transform() : nullptr;
            for (int32_t i = 0; cells != nullptr && i < cells->get_childCount(); ++i) {
                auto* list =
                    cells->GetChild(i)->get_gameObject()->GetComponent<Vantor::Menus::OtherMenuBook::BookListView>();
                // Children of the container that are not a group's list are passed over.
                if (!managed::IsAlive(list)) continue;
                groups += (groups.empty() ? "" : ", ") + PlainText(list->RarityLabel.Get()) + " " +
                          std::to_string(Rows(list->characterGrid.Get())) + " cells";
            }
            SayProgress("Other: the book shows \"" + PlainText(view->completeLabel.Get()) + "\", " +
                        (groups.empty() ? std::string("no groups") : groups));
            page_ = Page::End;
            stage_ = TapHeader(HeaderButton::Back) ? Stage::Back : Stage::Done;
            return;
        }
        // Passed twice: with the campaign list closed it reports the form and opens the list, and
        // an interval later it finds the list open, picks a campaign, types the code and sends it.
        case Stage::Serial: {
            auto* popup = FindScreen<Vantor::Menus::OtherMenuSerial::OtherMenuSerialController>();
            auto* form = managed::IsAlive(popup) ? popup->serialCodeInputForm.Get() : nullptr;
            if (!managed::IsAlive(form) || ++waited_ < interval) return;
            waited_ = 0;
            UIPopupList* list = form->campaignPopupList.Get();
            if (!managed::IsAlive(list) || !list->get_isOpen()) {
                SayProgress("Other: the serial popup shows \"" + PlainText(form->campaignLabel.Get()) +
                            "\", the form " +
                            (form->DisableMask && form->DisableMask->get_activeSelf() ? "disabled" : "enabled"));
                // When no button calls the method, the form's handler is called directly, so the
                // list opens in either case.
                if (!TapButtonCalling("onClickPullDown", "the serial popup's pull-down")) form->onClickPullDown();
                // The list is expected to be open as soon as the call returns. If it is not, there
                // is no campaign to choose and the route ends, instead of pulling down again in
                // every interval.
                if (!managed::IsAlive(list) || !list->get_isOpen()) {
                    SayProgress("Other: the serial popup lists no campaign");
                    stage_ = Stage::Done;
                }
                return;
            }
            std::string offered;
            for (int32_t i = 0; list->items != nullptr && i < list->items->get_Count(); ++i)
                offered += (offered.empty() ? "\"" : ", \"") + managed::ToUTF8(list->items->get_Item(i)) + "\"";
            SayProgress("Other: the campaign list offers " + offered);
            // An open but empty list has no first item to pick, so the route ends before get_Item
            // is called.
            if (list->items == nullptr || list->items->get_Count() == 0) return void(stage_ = Stage::Done);
            // The first row picked, as its click picks it.
            list->set_value(list->items->get_Item(0));
            // The list is closed after the pick, and the label logged next shows whether the form
            // took it over.
            list->Close();
            SayProgress("Finger: picks \"" + PlainText(form->campaignLabel.Get()) + "\"");
            if (form->serialInput) form->serialInput->set_value(MORVA_LITERAL("SAMPLE-0001"));
            SayProgress("Finger: types \"SAMPLE-0001\"");
            // The campaign and the code are both in place by now, as the send button submits them
            // together.
            stage_ = TapButtonCalling("OnClickSend", "the serial popup's send button") ? Stage::Sent : Stage::Done;
            return;
        }
        case Stage::Sent:
            // The result popup has been answered above; the serial popup is closed then.
            if (FindScreen<Vantor::Menus::OtherMenuSerial::OtherMenuSerialController>() == nullptr ||
                ++waited_ < interval * 2)
                return;
            // The two intervals leave the result popup time to come up. While it shows,
            // AnswerPopup keeps this stage from running, and its tap sets the count back to 0.
            waited_ = 0;
            page_ = Page::Status;
            stage_ = TapButtonCalling("OnClickOk", "the serial popup's close") ? Stage::Back : Stage::Done;
            return;
        case Stage::Done:
            return;
    }
}

// For each finger only `interval` is named as a field; the stage, the counters and the flags are
// the route's own state and are left out of the binding.
MORVA_BIND(ChatFinger) {
    MORVA_FIELD(interval);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
}

MORVA_BIND(FriendFinger) {
    MORVA_FIELD(interval);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
}

MORVA_BIND(OtherFinger) {
    MORVA_FIELD(interval);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
}

}  // namespace Sample
