#pragma once
// The player's finger on the social screens of the game sample, spawned by Sample.HomeFinger once the home page's
// entry sequence has ended when the run asks for that route (run.sh --route chat|friends|other). Each is kept across
// level loads, plays its route once and prints one line per step ("Chat: ...", "Friends: ...", "Other: ...").
//
// Sample.ChatFinger: opens the chat from the home page's chat button, sends a line and closes the chat, reads Mira's
// answer in the header's one-line bar, opens the chat again, moves to room 002 through the room dialog, says hello
// there and taps Mira's name on her answer, and reports the status screen it opens; then it renames the player through
// the header's other menu, the own status and the name editor, opens the chat again from the header and says hello
// under the new name.
//
// Sample.FriendFinger: opens the friend screen from the home page's friend button, reports each tab, sorts the friend
// tab, searches Mira by her id and sends her a request when the row offers one, allows the waiting request, shares an
// invitation (the invitation plug-in's stand-in records it), links the social network from its tab, opens a linked
// friend's status there and comes back to the same tab and, through the header's other menu, reads the sign-in rows
// of the account-linking index popup.
//
// Sample.OtherFinger: walks the pages of the header's other menu from the home page, reopening the menu for each:
// the option popup (its switches and sliders, a switch tapped and the music volume set to half), the serial popup,
// where it picks the campaign, types "SAMPLE-0001" and sends it, the own status (the main team's models and the
// profile's numbers), the wallet history's four tabs and the book by rarity; back on the home page, entered again, it
// reports the present badge.

#include <cstdint>
#include <string>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Sample {

class ChatFinger : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", ChatFinger, MorvaEngine::MonoBehaviour)
  public:
    int32_t interval = 30;  // frames between a screen settling and the finger's next tap

    void Awake();
    void Update();

  private:
    enum class Stage : int32_t {
        Home,
        Open,
        CloseForBar,
        HomeBar,
        Reply,
        Room,
        Moved,
        SecondReply,
        Status,
        OtherMenu,
        OwnStatus,
        Rename,
        Renamed,
        Reopen,
        RenamedReply,
        Done
    };
    Stage stage_ = Stage::Home;
    int32_t waited_ = 0;
    int32_t linesBefore_ = 0;
    int32_t barWaited_ = 0;
};

class FriendFinger : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", FriendFinger, MorvaEngine::MonoBehaviour)
  public:
    int32_t interval = 30;

    void Awake();
    void Update();

  private:
    enum class Stage : int32_t {
        Home,
        Tabs,
        Sort,
        Search,
        Request,
        Allow,
        Invite,
        Share,
        InviteClose,
        Link,
        LinkDone,
        Detail,
        Back,
        Returned,
        OtherMenu,
        IndexPopup,
        Done
    };
    Stage stage_ = Stage::Home;
    int32_t waited_ = 0;
    int32_t tab_ = 0;
    int32_t detailTab_ = -1;
    bool friendsShown_ = false;
};

class OtherFinger : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", OtherFinger, MorvaEngine::MonoBehaviour)
  public:
    int32_t interval = 30;

    void Awake();
    void Update();

  private:
    enum class Stage : int32_t { Home, Menu, Option, OptionChanged, Status, History, Book, Serial, Sent, Back, Done };
    // The menu's entries in the order the finger opens them.
    enum class Page : int32_t { Option, Serial, Status, History, Book, End };
    Stage stage_ = Stage::Home;
    Page page_ = Page::Option;
    int32_t waited_ = 0;
    int32_t tab_ = 0;
    bool menuShown_ = false;
};

}  // namespace Sample
