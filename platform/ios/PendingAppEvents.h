#pragma once
// Application events the shell raises between frames (the display list changed, an advertisement
// banner was clicked or loaded, an interstitial loaded) and the player delivers in its next frame.
// Main thread only.

#include <cstdint>

namespace ios {

// In delivery order. kUnused is a slot nothing raises.
enum class PendingAppEvent : uint8_t { kDisplaysUpdated, kBannerClicked, kBannerLoaded, kInterstitialLoaded, kUnused };
constexpr int kPendingAppEventCount = 5;

void RaisePendingAppEvent(PendingAppEvent event);
bool IsPendingAppEventRaised(PendingAppEvent event);
// Tests the flag and clears it: true when it was raised.
bool TakePendingAppEvent(PendingAppEvent event);
void ResetPendingAppEvents();

}  // namespace ios
