#pragma once
// The shell's side of the on-screen keyboard and of the pending application events: the keyboard
// delegate's start-up and its hide-and-show around rotations, the keyboard's main view, the hide when
// a level starts loading, and the once-a-frame delivery of the application events raised between
// frames to their managed static methods. Main thread only.

namespace managed {
class Method;
}

// Fills the keyboard hooks of the shell, the keyboard's main view (the game view), the level-load
// keyboard hide and the player's pending-application-event seam.
void InstallMorvaKeyboardHooks();

// The player loop's step: each raised flag, in order (displays updated, banner clicked, banner loaded,
// interstitial loaded), is cleared and its managed static method invoked without arguments. A method
// the scripting manager did not find is skipped.
void DispatchPendingAppEvents();
// The same with the lookup and the call given (tests); invoke never sees a null method.
void DispatchPendingAppEventsWith(const managed::Method* (*lookup)(const char* name),
                                  void (*invoke)(const managed::Method* method));

// The shell's events, raised for the next frame.
void MorvaOnDisplaysUpdated();
void MorvaOnAdBannerActionFinished();
void MorvaOnAdBannerLoaded();
void MorvaOnInterstitialAdLoaded();
