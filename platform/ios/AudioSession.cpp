/*
 * Keeps three pieces of audio state in memory behind one mutex: the last recorded request, the
 * output ports of the route and the other-audio flag. The setters overwrite that state and the
 * getters hand back copies, so a caller keeps a stable snapshot while other threads write. A route
 * change is the one update that also tells listeners: it stores the ports first and posts the
 * notification afterwards, so a listener that queries the route finds it already updated.
 */
#include "platform/ios/AudioSession.h"

#include <mutex>

#include "platform/ios/Application.h"

namespace {
std::mutex s_AudioSessionMutex;
AudioSessionRequest s_AudioSession;
std::vector<AudioPortType> s_RouteOutputs{AudioPortType::BuiltInSpeaker};
bool s_OtherAudioPlaying = false;
const char s_SharedSession = 0;  // its address names the session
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

// A value outside the enumerators, possible through a cast from an integer, falls past the switch
// and gives an empty text, not null.
const char* AudioPortTypeName(AudioPortType type) {
    switch (type) {
        case AudioPortType::BuiltInSpeaker:
            return "Speaker";
        case AudioPortType::BuiltInReceiver:
            return "Receiver";
        case AudioPortType::Headphones:
            return "Headphones";
        case AudioPortType::BluetoothA2DP:
            return "BluetoothA2DPOutput";
        case AudioPortType::BluetoothHFP:
            return "BluetoothHFP";
        case AudioPortType::BluetoothLE:
            return "BluetoothLE";
        case AudioPortType::LineOut:
            return "LineOut";
        case AudioPortType::HDMI:
            return "HDMIOutput";
        case AudioPortType::AirPlay:
            return "AirPlay";
        case AudioPortType::USBAudio:
            return "USBAudio";
        case AudioPortType::CarAudio:
            return "CarAudio";
    }
    return "";
}

const void* SharedAudioSession() { return &s_SharedSession; }

std::vector<AudioPortType> GetAudioRouteOutputs() {
    std::lock_guard<std::mutex> lock(s_AudioSessionMutex);
    return s_RouteOutputs;
}

void ChangeAudioRoute(const std::vector<AudioPortType>& outputs, AudioRouteChangeReason reason) {
    {
        // The lock covers only the store. An observer run by the post may call
        // GetAudioRouteOutputs, which takes this same non-recursive mutex and would deadlock if it
        // were still held.
        std::lock_guard<std::mutex> lock(s_AudioSessionMutex);
        s_RouteOutputs = outputs;
    }
    ios::PlistValue userInfo = ios::PlistValue::MakeDictionary();
    userInfo.Set(kAudioSessionRouteChangeReasonKey, ios::PlistValue::Integer(int64_t(reason)));
    ios::NotificationCenter::Default().Post(kAudioSessionRouteChangeNotification, SharedAudioSession(), userInfo);
}

bool IsOtherAudioPlaying() {
    std::lock_guard<std::mutex> lock(s_AudioSessionMutex);
    return s_OtherAudioPlaying;
}

void SetOtherAudioPlaying(bool playing) {
    std::lock_guard<std::mutex> lock(s_AudioSessionMutex);
    s_OtherAudioPlaying = playing;
}

// The recorded request is left alone; ResetAudioSessionRequest clears that.
void ResetAudioSessionRoute() {
    std::lock_guard<std::mutex> lock(s_AudioSessionMutex);
    s_RouteOutputs = {AudioPortType::BuiltInSpeaker};
    s_OtherAudioPlaying = false;
}
