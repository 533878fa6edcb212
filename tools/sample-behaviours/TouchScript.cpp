/*
 * Reads a touch script in one pass, splitting each line into words and choosing its kind from the
 * first or second word. Numbers are range-checked before an entry is stored in one of two lists,
 * finger events or keyboard actions. The last frame seen and the fingers now down carry over from
 * line to line, so a line is judged by those above it. The first bad line ends the parse, leaving
 * in the result what was accepted before it.
 */
#include "tools/sample-behaviours/TouchScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace Sample {
namespace {

// Sizes the table of fingers that are down and bounds the finger number; the error text spells out
// "0 to 15" and has to change with it.
constexpr int kTouchScriptFingers = 16;
constexpr int kTouchScriptMaxFrame = 1000000000;

bool Coordinate(const std::string& word, float& out) {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // An empty word needs its own test, because strtod would stop at its end and pass the next
    // one. "12px" stops early, and "nan" parses but is not finite.
    if (word.empty() || end != word.c_str() + word.size() || !std::isfinite(value) || std::fabs(value) > 1e6)
        return false;
    out = float(value);
    return true;
}

bool WholeNumber(const std::string& word, int low, int high, int& out) {
    return ScriptWholeNumber(word, low, high, out);
}

}  // namespace

bool ScriptWholeNumber(const std::string& word, int low, int high, int& out) {
    // Ten digits at most keep atoll in range; leading zeros count, so "00000000001" is refused.
    if (word.empty() || word.size() > 10) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    const long long value = std::atoll(word.c_str());
    if (value < low || value > high) return false;
    out = int(value);
    return true;
}

bool ParseTouchScript(const std::string& text, TouchScript& out, std::string& error) {
    out = TouchScript();
    bool down[kTouchScriptFingers] = {};
    int lastFrame = 0;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        auto fail = [&](const char* why) {
            error = "touch script line " + std::to_string(number) + ": " + why;
            return false;
        };
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string word; in >> word;) words.push_back(word);
        if (words.empty() || words[0][0] == '#') continue;
        if (words[0] == "frames") {
            if (words.size() != 2 || !WholeNumber(words[1], 1, kTouchScriptMaxFrame, out.frames))
                return fail("\"frames N\" with N from 1");
            continue;
        }
        // Tested before the five-word rule, since typed text can hold any number of words: "12
        // type a b c" has five.
        if (words.size() >= 2 && (words[1] == "type" || words[1] == "done")) {
            TouchScriptKeyboard key;
            if (!WholeNumber(words[0], 1, kTouchScriptMaxFrame, key.frame)) return fail("a frame number from 1");
            if (key.frame < lastFrame) return fail("frames go forward");
            key.done = words[1] == "done";
            if (key.done && words.size() != 2) return fail("\"FRAME done\" takes nothing more");
            if (!key.done) {
                // The text is the rest of the line after one space, spaces inside kept.
                const size_t at = line.find("type") + 4;
                // The first word is digits by now, so the first "type" found is the command. "7
                // type  hi" gives " hi", and "7 type" gives an empty text.
                key.text = at < line.size() ? line.substr(at + 1) : std::string();
            }
            if (out.events.size() + out.keyboard.size() >= kMaxTouchScriptEvents) return fail("too many events");
            lastFrame = key.frame;
            out.keyboard.push_back(std::move(key));
            continue;
        }
        TouchScriptEvent event;
        if (words.size() != 5) return fail("FRAME began|moved|ended FINGER X Y");
        if (!WholeNumber(words[0], 1, kTouchScriptMaxFrame, event.frame)) return fail("a frame number from 1");
        if (event.frame < lastFrame) return fail("frames go forward");
        if (words[1] == "began")
            event.phase = 0;
        else if (words[1] == "moved")
            event.phase = 1;
        else if (words[1] == "ended")
            event.phase = 3;
        else
            return fail("the phase is began, moved or ended");
        if (!WholeNumber(words[2], 0, kTouchScriptFingers - 1, event.finger)) return fail("a finger from 0 to 15");
        if (!Coordinate(words[3], event.x) || !Coordinate(words[4], event.y)) return fail("X and Y are numbers");
        // A reference, so the assignment below updates the table for later lines.
        bool& isDown = down[event.finger];
        if (event.phase == 0 && isDown) return fail("the finger is down already");
        if (event.phase != 0 && !isDown) return fail("the finger is not down");
        isDown = event.phase != 3;
        if (out.events.size() + out.keyboard.size() >= kMaxTouchScriptEvents) return fail("too many events");
        lastFrame = event.frame;
        out.events.push_back(event);
    }
    // A finger still down at the end is accepted, as is an empty script.
    return true;
}

}  // namespace Sample
