#pragma once
// The headphone plug-in's C entry points: while registered, the current audio route's headphone
// state goes to a game object's method as a text ("0" none, "1" wired, "2" Bluetooth stereo, "3"
// both) through the shell's message queue, once at registration and again at every route change,
// from whatever thread the audio session posts the change on. Strings are NUL-terminated UTF-8.

extern "C" {
// The first registration's names stay in force until _UnregisterAudioJackNotifications; a null name
// counts as empty.
void _RegisterAudioJackNotifications(const char* gameObjectName, const char* methodName);
void _UnregisterAudioJackNotifications(void);
}

namespace morva::plugins {
// The headphone bits of the current route (1 wired, 2 Bluetooth stereo), as the state text carries them.
int AudioJackStates();
}  // namespace morva::plugins
