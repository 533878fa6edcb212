#include "platform/ios/AudioSession.h"

#include <mutex>

namespace {
std::mutex s_AudioSessionMutex;
AudioSessionRequest s_AudioSession;
}  // namespace

void RecordAudioSessionRequest(uint32_t category, bool forceSpeaker, bool mixWithOthers) {
    std::lock_guard<std::mutex> lock(s_AudioSessionMutex);
    s_AudioSession.category = category;
    s_AudioSession.forceSpeaker = forceSpeaker;
    s_AudioSession.mixWithOthers = mixWithOthers;
    ++s_AudioSession.requestCount;
}

AudioSessionRequest GetAudioSessionRequest() {
    std::lock_guard<std::mutex> lock(s_AudioSessionMutex);
    return s_AudioSession;
}

void ResetAudioSessionRequest() {
    std::lock_guard<std::mutex> lock(s_AudioSessionMutex);
    s_AudioSession = AudioSessionRequest();
}
