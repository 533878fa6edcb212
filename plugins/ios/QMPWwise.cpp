/*
 * Returns the platform layer's answer unchanged and keeps no state.
 */
#include "plugins/ios/QMPWwise.h"

#include "platform/ios/AudioSession.h"

extern "C" bool _QMPWwise_IsOtherAudioPlaying(void) { return IsOtherAudioPlaying(); }
