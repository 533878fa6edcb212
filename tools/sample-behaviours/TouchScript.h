#pragma once
// A touch script: fingers written down frame by frame, standing in for a player's hands in the sample runs
// (the player's --touches). Lines:
//   frames N                        how many frames the run lasts (optional)
//   FRAME began|moved|ended FINGER X Y
//   FRAME type TEXT                 the on-screen keyboard's whole text becomes TEXT (the rest of the line)
//   FRAME done                      the on-screen keyboard's done key
// with FRAME from 1, FINGER a small number naming one finger while it is down, and X and Y screen pixels
// from the lower left. Blank lines and lines starting with "#" are skipped. A finger moves or ends only
// while down, and begins only while up.

#include <cstdint>
#include <string>
#include <vector>

namespace Sample {

struct TouchScriptEvent {
    int frame = 0;
    int phase = 0;  // 0 began, 1 moved, 3 ended (the shell's touch phases)
    int finger = 0;
    float x = 0, y = 0;
};

// What the player's hands do on the on-screen keyboard.
struct TouchScriptKeyboard {
    int frame = 0;
    bool done = false;  // the done key; else the text typed
    std::string text;
};

struct TouchScript {
    int frames = 0;                             // 0 when the script does not say
    std::vector<TouchScriptEvent> events;       // by frame, in the script's order within a frame
    std::vector<TouchScriptKeyboard> keyboard;  // by frame, in the script's order within a frame
};

// A word of decimal digits only, read as a number from `low` to `high` (both scripts' counts and frames).
bool ScriptWholeNumber(const std::string& word, int low, int high, int& out);

// False with a message naming the line; at most kMaxTouchScriptEvents events (keyboard lines included) and
// fingers 0..15.
constexpr size_t kMaxTouchScriptEvents = 100000;
bool ParseTouchScript(const std::string& text, TouchScript& out, std::string& error);

}  // namespace Sample
