#pragma once
// The audio module: registers the audio classes and installs the IAudio interface through which the
// player loop, pause handling, the bridge and web requests reach audio.

// Records the lifetime callbacks of the audio classes (and WebCamTexture's, which the module owns).
void RegisterAudioClasses();
// Appends the module's entry to the runtime module table and installs the module as IAudio.
void RegisterAudioModule();
// Removes the module from the IAudio slot (tests).
void UnregisterAudioModule();
