#pragma once
// The sound plug-in's C entry point: whether another application is playing audio (the shared audio
// session's flag).

extern "C" bool _QMPWwise_IsOtherAudioPlaying(void);
