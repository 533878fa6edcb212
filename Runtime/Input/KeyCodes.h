#pragma once
// The key-code space (0-569; 0 is no key) and the table of key names: keyboard keys by their
// character or name, mouse buttons from 323, joystick buttons from 330 (any joystick) and 350
// (joysticks 1-11). Names are exact byte strings. Written once at start-up, read afterwards.

#include <string>

constexpr int kKeyCodeCount = 570;
constexpr int kMouseButton0KeyCode = 323;
constexpr int kJoystickButton0KeyCode = 330;

// Fills both maps once (a second call does nothing); the InputManager's class initialisation runs it.
void BuildKeyNameTables();
// Frees both maps (class clean-up).
void CleanupKeyNameTables();
bool AreKeyNameTablesBuilt();

// 0 when the name is not in the table.
int KeyCodeFromName(const std::string& name);
// Empty when the code has no name.
std::string KeyNameFromCode(int code);
