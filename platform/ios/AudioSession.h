#pragma once
// The audio session as recorded state: the category and the speaker and mix-with-others flags the
// audio layer asked for when it started (1 ambient, 2 solo ambient, 4 play and record); the current
// route's output ports, whose changes are posted as the route-change notification on whatever
// thread makes them (as the platform posts from its own threads); and whether another application
// plays audio. There is no platform session here: tests and the sample run set the route and the
// flag, and the shell and the plug-ins read them.

#include <cstdint>
#include <vector>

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

// Output port kinds of a route.
enum class AudioPortType : int32_t {
    BuiltInSpeaker,
    BuiltInReceiver,
    Headphones,     // wired
    BluetoothA2DP,  // stereo Bluetooth output
    BluetoothHFP,   // Bluetooth hands-free
    BluetoothLE,
    LineOut,
    HDMI,
    AirPlay,
    USBAudio,
    CarAudio,
};
// The platform's port-type texts ("Speaker", "Headphones", "BluetoothA2DPOutput", ...).
const char* AudioPortTypeName(AudioPortType type);

// Route-change reasons as the platform numbers them (the user info's reason entry).
enum class AudioRouteChangeReason : int32_t {
    Unknown = 0,
    NewDeviceAvailable = 1,
    OldDeviceUnavailable = 2,
    CategoryChange = 3,
    Override = 4,
};
constexpr const char* kAudioSessionRouteChangeNotification = "AVAudioSessionRouteChangeNotification";
constexpr const char* kAudioSessionRouteChangeReasonKey = "AVAudioSessionRouteChangeReasonKey";

// The object route changes are posted with (the shared session).
const void* SharedAudioSession();
// The current route's outputs, in order; the route starts on the built-in speaker.
std::vector<AudioPortType> GetAudioRouteOutputs();
// Sets the route's outputs, then posts the route-change notification on the calling thread with the
// shared session as object and the reason in the user info. Any thread.
void ChangeAudioRoute(const std::vector<AudioPortType>& outputs,
                      AudioRouteChangeReason reason = AudioRouteChangeReason::NewDeviceAvailable);

// Whether another application is playing audio (false at start).
bool IsOtherAudioPlaying();
void SetOtherAudioPlaying(bool playing);

// Tests: the route back on the built-in speaker (without a notification), no other audio.
void ResetAudioSessionRoute();
