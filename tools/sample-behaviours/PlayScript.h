#pragma once
// A play: what a person does with the game, step by step, each step naming what it acts on the way the person
// sees it (the player's --play). One step a line:
//   tap TARGET                      taps the object once it can be tapped
//   hold TARGET for S               puts a finger on the object once it can be tapped and lifts it S seconds later
//   tap at X Y until CONDITION      taps the point once a second until CONDITION holds: "PATH", label "TEXT" (the
//                                   object shows), no "PATH" (nothing shown is at the path: the last of a battle's
//                                   enemies of that name has gone), screen NAME, or no theater (no story plays): a
//                                   story's pages tapped away
//   hold at X Y for S until CONDITION
//                                   holds the point S seconds at a time, lifting for a frame between, until
//                                   CONDITION holds (an attack button kept pressed until the battle's end)
//   press at X Y [to X2 Y2]         a second finger (a thumb on a battle's pad) goes down at the point, rests a
//                                   moment (a quick slide is a flick) and leans over to X2 Y2, and stays down while
//                                   the next steps act; one thumb at a time
//   lift                            lifts the thumb
//   wait TARGET                     waits until the object shows
//   wait no "PATH"                  waits until nothing shown is at the path (a screen's panel has gone)
//   wait N frames | wait S s        lets the game run
//   screen NAME                     waits until the screen NAME is the current one and nothing moves
//   type "TEXT"                     the on-screen keyboard's whole text becomes TEXT (the keyboard must be open)
//   done                            the on-screen keyboard's done key
//   app resign|active|background|foreground
//                                   the application's events; one that sends it away (resign, background) is
//                                   followed by its return (active, foreground), carried out in the same turn, as
//                                   an application away from the front draws no frames
//   expect popup ["TEXT"]           waits for a popup (whose message holds TEXT)
//   expect browser                  waits until the game has opened a page in the device's browser
//   scene NAME                      asks the scene manager for the screen NAME (screens no other screen opens)
//   capture NAME                    writes the screen's picture as NAME.png into the capture folder once the
//                                   screen is at rest (nothing moves, no one-time UI tween plays); the player
//                                   checks the screen (ScreenCheck.h) and the next step waits for the check
//   capture NAME when "PATH"        a standing capture: acts at once, and takes the picture NAME between the steps
//                                   that follow, the first time an object shows at the path while the screen is
//                                   at rest (a battle's drop, which comes when it comes and soon flies away); its
//                                   "within S" bounds the wait from this step on, and the play ends only once it
//                                   has been taken
// with TARGET one of
//   "PATH"                          an object by its path in the hierarchy ("Root/Panel/Button"); a part
//                                   "NAME[N]" is the Nth shown child so named, for a list's rows
//                                   ("Root/Grid/Item(Clone)[2]/Buy")
//   label "TEXT"                    the shown label reading TEXT (without its inline codes)
//   at X Y                          a screen point, pixels from the lower left of a 3:2 screen of the same height;
//                                   a wider screen moves it right by half its extra width (layouts stay centred)
//   link "TEXT"                     (tap only) the link reading TEXT on the web page the game shows
// A tap is a finger put down on the object's middle (a widget's, else its origin) and lifted on the next frame:
// what takes it is what the game finds under the finger, as on a device.
// Any step may end with "within S": how long it may wait before the play fails (60 s by default), in the game's
// time and in the world's (the play fails once both have passed). Texts are in double quotes, with \" and \\ inside;
// NAME and TEXT words are one word without quotes or a quoted text. Blank lines and lines starting with "#" are
// skipped.

#include <cstddef>
#include <string>
#include <vector>

namespace Sample {

enum class PlayStepKind {
    Tap,
    Hold,
    Wait,
    WaitFrames,
    WaitSeconds,
    Screen,
    Type,
    Done,
    App,
    ExpectPopup,
    ExpectBrowser,
    Scene,
    Capture,
    Press,
    Lift,
    NoTheater  // a repeated tap's end only
};
enum class PlayTargetKind { None, Path, Label, Point, Link };
enum class PlayAppEvent { Resign, Active, Background, Foreground };

struct PlayStep {
    PlayStepKind kind = PlayStepKind::Wait;
    int line = 0;
    PlayTargetKind target = PlayTargetKind::None;
    std::string text;  // the path, label text, typed text, popup text, screen or capture name
    float x = 0, y = 0;
    float toX = 0, toY = 0;  // where a Press leans to
    int frames = 0;
    double seconds = 0;  // WaitSeconds, and how long a Hold holds
    PlayAppEvent app = PlayAppEvent::Resign;
    double within = 60;  // the longest the step may wait, in game seconds
    // A repeated tap's or hold's end: Screen (untilText names it), Wait (untilTarget and untilText name the object) or
    // NoTheater.
    bool repeat = false;
    PlayStepKind untilKind = PlayStepKind::Wait;
    PlayTargetKind untilTarget = PlayTargetKind::None;
    std::string untilText;
    bool untilGone = false;  // the end (or a Wait) is that nothing shows at the path
    bool standing = false;   // a Capture taken when the object at untilText first shows
    std::string source;      // the line as written, for messages
};

struct PlayScript {
    std::vector<PlayStep> steps;
};

constexpr size_t kMaxPlaySteps = 10000;
constexpr size_t kMaxPlayText = 1024;
// False with a message naming the line.
bool ParsePlayScript(const std::string& text, PlayScript& out, std::string& error);

}  // namespace Sample
