#pragma once
// The class-load work of the native plug-ins that reach into the shell, run once by the program before the
// application starts: the game's application controller becomes the delegate class the shell builds, and
// the invitation plug-in starts listening for opened URLs.

// A second call does nothing.
void RegisterNativePlugins();
