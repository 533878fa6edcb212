#pragma once
// What the device and the player do during the game sample's start-up, as a level's script: Sample.ShellReturn
// sees the system browser open a page (the intro's invitation page), then resigns the application and makes it
// active again, as a player coming back to the game does; Sample.MovieWatcher lets a full-screen movie play
// `playFrames` turns of the run loop and then ends it as the movie's end would; Sample.StartupFinger is the
// player's finger at the title: `interval` frames after the title waits for its start tap it taps the screen's
// background, `interval` frames after the user-policy popup shows it taps "Agree", it agrees to the server's
// warning and answers the start-up's two-button questions with their right button ("yes"); when the start-up fails
// (its error offering to retry), it taps the retry `retries` times (`retryFrames` frames after the error shows),
// then gives up `giveUpFrames` frames after the error shows again and the run ends with status 1. Each prints what
// it did; the fingers also print each mission banner that slides over their screen.

#include <cstdint>
#include <string>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Vantor::Menus::MyPage {
class MyPageScene;
}

namespace Sample {

// "N of 8 captions, present badge B, mission button on|off, event banner shown|hidden": what the home page shows.
std::string HomeText(Vantor::Menus::MyPage::MyPageScene* page);

class ShellReturn : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", ShellReturn, MorvaEngine::MonoBehaviour)
  public:
    void Update();
};

class MovieWatcher : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", MovieWatcher, MorvaEngine::MonoBehaviour)
  public:
    int32_t playFrames = 30;  // serialized: run-loop turns the movie plays

    void Start();
};

class StartupFinger : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", StartupFinger, MorvaEngine::MonoBehaviour)
  public:
    int32_t interval = 30;  // serialized: frames between a screen asking for a tap and the tap
    // serialized: frames the start-up's error (no server, or a port answering something else) stays on screen
    // before the player gives up; the run then ends with status 1
    int32_t giveUpFrames = 300;
    // serialized: how many times in the run the player taps the error's retry, `retryFrames` frames after it shows,
    // before waiting to give up; a connection lost once is then retried, a missing server still ends the run (the
    // retry starts over at the intro, whose title has a finger of its own, so the count is the process's)
    int32_t retries = 1;
    int32_t retryFrames = 150;

    void Update();

  private:
    int32_t errorShown_ = 0;
    int32_t titleWaited_ = 0;
    int32_t policyWaited_ = 0;
    int32_t questionWaited_ = 0;
    bool policyTapped_ = false;
    std::string lastBanner_;
};

// Sample.HomeFinger is the player's finger on the home page: `interval` frames after the news page has loaded it
// follows the page's close link, and once the page's entry sequence has ended it prints what the page shows.
// (The theaters the sequence plays are tapped through by Sample.TheaterTapper beside it.) When the beginner login
// bonus waits for the player after its stamp, the finger touches the screen and holds it `interval` frames, as
// the calendar asks, before it lifts. `interval` frames after its report it taps the page's gacha button, or, on
// the chat, friends and other routes (SampleRoute), hands over to a Sample.ChatFinger, Sample.FriendFinger or
// Sample.OtherFinger, and on the
// league route taps the league button (Sample.LeagueFinger takes the league screens). On the default route it first
// buys coins, then soul tickets, then coins for friend points from the header: it taps the header's coin (AP, coin)
// button, the popup's first (first, last) pack, confirms, closes the notice and the popup (each `interval` frames
// after it shows, printing "Home: ...").
class HomeFinger : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", HomeFinger, MorvaEngine::MonoBehaviour)
  public:
    int32_t interval = 30;  // serialized

    void Update();

  private:
    void BuyCoins();

    int32_t newsWaited_ = 0;
    int32_t held_ = -1;  // frames the finger has held the beginner calendar; -1 while it is up
    bool reported_ = false;
    int32_t gachaWaited_ = 0;
    bool gachaTapped_ = false;
    // The purchase through the header: 0 not started, 1 popup asked for, 2 pack tapped, 3 notice closed, 4 done
    // (the popup closed, or it never came); of coins (currency 0), of soul tickets (1), then of coins for friend
    // points (2).
    int32_t coinStep_ = 0;
    int32_t coinWaited_ = 0;
    int32_t currency_ = 0;
    // Gold short for a pack (an account's later runs have spent the first gold): the notice's offer taken into the
    // gold shop, its biggest pack bought through the store, then the pack asked for again; once a purchase.
    bool goldOffered_ = false;  // the notice's offer taken: the gold shop is on its way
    bool goldShopping_ = false;
    bool goldBought_ = false;
    std::string lastBanner_;
};

// Sample.ShopFinger is the player's finger in the shop and through the draw it starts: `interval` frames after the
// shop's set-up has ended (and its theater, tapped through by Sample.TheaterTapper, is over) it taps the front
// page's ten-draw button (its single draw when the page has none) and answers the gold confirmation with OK (gold
// short, it takes the popup's offer once: it buys the gold popup's biggest pack, answers the age question with
// "over 20", closes the notices and the popup, and taps the draw again); it
// lets the draw animation play `skipFrames` frames per character before it taps the screen, and prints one line per
// screen it reaches ("Shop: ...", "Gacha: ...", "Gacha result: ..."). On the result it taps "draw again" once and
// confirms; on the second result it goes back to the shop with the header's back button, opens the ticket area,
// uses its first ticket gacha and confirms, and the single draw's animation ends on the drawn character's detail,
// whose model it taps four times once it stands (a second tap during the first attack, which the model ignores),
// printing the attack each tap plays ("Detail: ..."). It is kept across the draw's level loads.
class ShopFinger : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", ShopFinger, MorvaEngine::MonoBehaviour)
  public:
    int32_t interval = 30;     // serialized
    int32_t skipFrames = 120;  // serialized: frames a character's animation plays before the finger taps it on

    void Awake();
    void Update();

  private:
    enum class Stage : int32_t {
        Shop,
        Confirm,
        Gold,
        Animation,
        Result,
        Redraw,
        Tickets,
        TicketConfirm,
        DetailTaps,
        Done
    };
    void TapDetailModel();
    Stage stage_ = Stage::Shop;
    int32_t waited_ = 0;
    int32_t character_ = -1;  // the animation's character last reported
    int32_t results_ = 0;     // result screens reached
    bool goldBought_ = false;
    bool ticketDraw_ = false;     // the animation under way is the ticket draw's
    bool animationSeen_ = false;  // the animation of the draw under way has shown (a redraw leaves the result late)
    int32_t modelTaps_ = 0;       // taps on the detail's model
    std::string lastBanner_;
};

}  // namespace Sample
