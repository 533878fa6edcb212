#pragma once
// The audio session as recorded state: the category and the speaker and mix-with-others flags the
// audio layer asked for when it started (1 ambient, 2 solo ambient, 4 play and record). There is no
// platform session here; tests and the shell read what was requested.

#include <cstdint>

struct AudioSessionRequest {
    uint32_t category = 0;  // 0 until the audio layer starts
    bool forceSpeaker = false;
    bool mixWithOthers = false;
    int requestCount = 0;
};

void RecordAudioSessionRequest(uint32_t category, bool forceSpeaker, bool mixWithOthers);
AudioSessionRequest GetAudioSessionRequest();
// Tests only.
void ResetAudioSessionRequest();
