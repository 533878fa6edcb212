/*
 * Builds two in-memory maps between key codes and key names and answers lookups in both
 * directions. The code-to-name map is filled first from fixed ranges, single characters and
 * formatted names; the name-to-code map is then derived from it, so the two cannot disagree.
 * Lookups made while no maps exist return 0 or an empty string instead of failing. The maps and
 * the built flag are plain globals without a lock, so a build or clean-up must not overlap a
 * lookup.
 */
#include "Runtime/Input/KeyCodes.h"

#include <cstdio>
#include <map>

namespace {

typedef std::map<int, std::string> KeyCodeToName;
typedef std::map<std::string, int> KeyNameToCode;

KeyCodeToName* s_KeyCodeToName = nullptr;
KeyNameToCode* s_KeyNameToCode = nullptr;
bool s_Built = false;

// A run of consecutive codes: names[i] belongs to code first + i, so count must equal the length
// of the array and the order of the names matters.
struct NamedRange {
    int first;
    const char* const* names;
    int count;
};

const char* const kControlKeys[] = {"backspace", "tab"};
const char* const kKeypadAndNavigation[] = {"[.]",  "[/]",   "[*]",  "[-]",    "[+]",  "enter", "equals",  "up",
                                            "down", "right", "left", "insert", "home", "end",   "page up", "page down"};
const char* const kModifierKeys[] = {
    "numlock",      "caps lock", "scroll lock", "right shift", "left shift",  "right ctrl", "left ctrl", "right alt",
    "left alt",     "right cmd", "left cmd",    "left super",  "right super", "alt gr",     "compose",   "help",
    "print screen", "sys req",   "break",       "menu",        "power",       "euro",       "undo"};

// The code-to-name map must already be allocated. Naming a code a second time replaces its earlier
// name.
void AddName(int code, const std::string& name) { (*s_KeyCodeToName)[code] = name; }

}  // namespace

bool AreKeyNameTablesBuilt() { return s_Built; }

void BuildKeyNameTables() {
    if (s_Built) return;
    if (s_KeyCodeToName == nullptr) s_KeyCodeToName = new KeyCodeToName();
    if (s_KeyNameToCode == nullptr) s_KeyNameToCode = new KeyNameToCode();
    s_Built = true;

    // The ends follow from the counts: 266 + 15 = 281 is "page down" and 300 + 22 = 322 is "undo".
    // Adding a name in the middle of an array shifts every code after it.
    const NamedRange ranges[] = {{8, kControlKeys, 2}, {266, kKeypadAndNavigation, 16}, {300, kModifierKeys, 23}};
    for (const NamedRange& range : ranges)
        for (int i = 0; i < range.count; ++i) AddName(range.first + i, range.names[i]);
    AddName(12, "clear");
    AddName(13, "return");
    AddName(19, "pause");
    AddName(27, "escape");
    AddName(32, "space");
    // Printable characters name themselves. Code 37 is left out, so "%" is not a key name.
    for (int code = 33; code <= 64; ++code)
        if (code != 37) AddName(code, std::string(1, char(code)));
    for (int code = 91; code <= 96; ++code) AddName(code, std::string(1, char(code)));
    for (int code = 97; code <= 122; ++code) AddName(code, std::string(1, char(code)));
    AddName(127, "delete");
    char text[32];
    for (int n = 0; n < 96; ++n) {
        std::snprintf(text, sizeof(text), "world %d", n);
        AddName(160 + n, text);
    }
    for (int n = 0; n < 10; ++n) {
        std::snprintf(text, sizeof(text), "[%d]", n);
        AddName(256 + n, text);
    }
    // Counting starts at 1, so f1 is 282 and f15 is 296.
    for (int n = 1; n <= 15; ++n) {
        std::snprintf(text, sizeof(text), "f%d", n);
        AddName(281 + n, text);
    }
    for (int button = 0; button < 7; ++button) {
        std::snprintf(text, sizeof(text), "mouse %d", button);
        AddName(kMouseButton0KeyCode + button, text);
    }
    // Joystick 0 stands for any joystick and has no number in its names. Each joystick takes 20
    // codes: joystick 11 button 19 is 330 + 220 + 19 = 569, the last code below kKeyCodeCount.
    for (int joystick = 0; joystick < 12; ++joystick) {
        for (int button = 0; button < 20; ++button) {
            if (joystick == 0)
                std::snprintf(text, sizeof(text), "joystick button %d", button);
            else
                std::snprintf(text, sizeof(text), "joystick %d button %d", joystick, button);
            AddName(kJoystickButton0KeyCode + 20 * joystick + button, text);
        }
    }

    // The map is walked in ascending code order, so if two codes shared a name the higher one
    // would win.
    s_KeyNameToCode->clear();
    for (const auto& entry : *s_KeyCodeToName) (*s_KeyNameToCode)[entry.second] = entry.first;
}

// Resetting the pointers and the flag makes lookups answer "none" again and lets a later build
// start afresh. A repeated call is harmless, since deleting null does nothing.
void CleanupKeyNameTables() {
    delete s_KeyCodeToName;
    s_KeyCodeToName = nullptr;
    delete s_KeyNameToCode;
    s_KeyNameToCode = nullptr;
    s_Built = false;
}

int KeyCodeFromName(const std::string& name) {
    if (s_KeyNameToCode == nullptr) return 0;
    auto found = s_KeyNameToCode->find(name);
    return found != s_KeyNameToCode->end() ? found->second : 0;
}

std::string KeyNameFromCode(int code) {
    if (s_KeyCodeToName == nullptr) return std::string();
    auto found = s_KeyCodeToName->find(code);
    return found != s_KeyCodeToName->end() ? found->second : std::string();
}
