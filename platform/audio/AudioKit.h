#pragma once
// The audio kit: systems, sounds, channels, channel groups, DSP units, 3D reverbs and the 3D
// listener, over OpenAL Soft. See platform/audio/README.md for what it stands in for and where it
// departs from the kit the engine was written against.
//
// Every call answers a Result: 0 is success, other codes have a text (GetErrorString). Sounds, groups,
// DSP units and reverbs are objects owned by their system and released explicitly; channels are
// values (a system and a handle) so a channel whose sound has ended answers kErrInvalidHandle
// instead of touching a reused voice.

#include <cstddef>
#include <cstdint>

namespace AudioKit {

typedef int Result;
enum ResultCode : int {
    kOK = 0,
    kErrFileBad = 19,
    kErrFileCouldNotSeek = 20,
    kErrFileEOF = 22,
    kErrFileNotFound = 23,
    kErrFormat = 25,
    kErrChannelAlloc = 13,
    kErrInitialized = 31,
    kErrInvalidHandle = 36,
    kErrInvalidParam = 37,
    kErrInvalidSpeaker = 40,
    kErrMemory = 44,
    kErrNeedsSoftware = 50,
    kErrNotReady = 54,
    kErrOutputInit = 60,
    kErrUninitialized = 85,
    kErrUnsupported = 86,
};
// The text of a code: codes 0-95 have their own, any other answers "Unknown error.".
const char* GetErrorString(Result result);

// Mode bits of sounds and channels.
enum ModeBits : uint32_t {
    kLoopOff = 0x1,
    kLoopNormal = 0x2,
    kMode2D = 0x8,
    kMode3D = 0x10,
    kHardware = 0x20,
    kSoftware = 0x40,
    kCreateStream = 0x80,
    kCreateSample = 0x100,
    kCreateCompressedSample = 0x200,
    kOpenUser = 0x400,
    kOpenMemory = 0x800,
    kOpenRaw = 0x1000,
    kAccurateTime = 0x4000,
    kMpegSearch = 0x8000,
    kUnicode = 0x1000000,
    kIgnoreTags = 0x2000000,
    k3DCustomRolloff = 0x4000000,
};

// Sound types (what a file holds).
enum SoundType : int {
    kTypeUnknown = 0,
    kTypeIT = 10,
    kTypeMOD = 12,
    kTypeMPEG = 13,
    kTypeOGGVORBIS = 14,
    kTypeRAW = 16,
    kTypeS3M = 17,
    kTypeWAV = 20,
    kTypeXM = 21,
    kTypeAudioQueue = 24,
};

// Sample formats.
enum SoundFormat : int {
    kFormatNone = 0,
    kFormatPCM8 = 1,
    kFormatPCM16 = 2,
    kFormatPCM24 = 3,
    kFormatPCM32 = 4,
    kFormatPCMFloat = 5,
};

enum OutputType : int { kOutputAuto = 0, kOutputNoSound = 2 };
enum TimeUnit : int { kTimeUnitMS = 1, kTimeUnitPCM = 2, kTimeUnitRawBytes = 8 };
enum DelayType : int { kDelayDSPClockStart = 0, kDelayDSPClockEnd = 1 };
enum SystemCallbackType : int { kCallbackDeviceListChanged = 0, kCallbackOther = 1 };
enum InitFlags : uint32_t { kInitNormal = 0, kInitEnableProfile = 32, kInitManualRender = 0x10000 };

// Speaker modes: 1 mono, 2 stereo, 3 quad, 5 5.1, 6 7.1, 7 a stereo downmix; 0, 4 and 8 are
// modes this layer cannot render and refuses.
enum SpeakerMode : int {
    kSpeakerRaw = 0,
    kSpeakerMono = 1,
    kSpeakerStereo = 2,
    kSpeakerQuad = 3,
    kSpeakerSurround = 4,
    kSpeaker5Point1 = 5,
    kSpeaker7Point1 = 6,
    kSpeakerPrologic = 7,
};

// Built-in DSP types.
enum DSPType : int {
    kDSPTypeUnknown = 0,
    kDSPTypeLowPass = 3,
    kDSPTypeHighPass = 5,
    kDSPTypeEcho = 6,
    kDSPTypeDistortion = 8,
    kDSPTypeChorus = 12,
    kDSPTypeSFXReverb = 17,
};

// Memory types handed to the memory callbacks (low 16 bits).
enum MemoryType : uint32_t {
    kMemNormal = 0,
    kMemStreamFile = 1,
    kMemStreamDecode = 2,
    kMemSample = 4,
    kMemDSPBuffer = 8
};
typedef void* (*MemoryAllocCallback)(unsigned int size, uint32_t type);
typedef void* (*MemoryReallocCallback)(void* pointer, unsigned int size, uint32_t type);
typedef void (*MemoryFreeCallback)(void* pointer, uint32_t type);
// Installs the allocator of sample and decode memory (null callbacks: malloc). Before System_Create.
Result Memory_Initialize(MemoryAllocCallback alloc, MemoryReallocCallback realloc, MemoryFreeCallback free);
Result Debug_SetLevel(int level);
// Systems created after this call render only when asked (renderSamples) instead of on their own
// mixer thread: tests and benchmarks pull the mix sample by sample.
void SetManualRenderDefault(bool manual);
// Systems created after this call bend the mix's peaks under full scale (a sample past -0.9 dBFS is bent smoothly
// towards a ceiling just under it, each sample on its own) instead of leaving a sum of loud channels to clip in
// the converter; the game's player turns it on. Off by default: a mix is the plain sum of its channels.
void SetPeakLimitDefault(bool on);
// The mix capture: what the output device would be handed, the sum of every system's rendered samples, taken in step
// with the caller's clock (the player's frames) so a stepped run captures the same sound each time. Once started,
// systems created afterwards render only when CaptureMix asks (no mixer thread, no device). CaptureMix renders the
// next frames of each live system and adds them into stereo (interleaved, frames x 2, zeroed first); a mono system
// is heard on both sides, a system of more channels by its front pair, and one at another rate than the capture's
// is left out (said once).
void StartMixCapture(int sampleRate);
// Systems created from now on render on their own again; those already captured stay so until released (tests).
void StopMixCapture();
bool MixCaptureStarted();
int MixCaptureSampleRate();
void CaptureMix(unsigned frames, float* stereo);
// Where the systems created from now on are heard. Loopback (the default): the mix is rendered and stays in
// the process. DefaultDevice (a window run): each buffer the mixer thread renders is also played on the
// machine's default output device (OpenAL Soft's); where there is none, the system renders into the loopback
// device alone and says so once. Systems that render only when asked never open a device.
enum class AudioOutput { Loopback, DefaultDevice };
void SetAudioOutput(AudioOutput output);
// True while a system plays on an output device (tests).
bool IsPlayingOnOutputDevice();

class System;
class Sound;
class ChannelGroup;
class DSP;
class Reverb;
class Channel;

struct Vector {
    float x, y, z;
};

// The state a DSP read callback sees.
struct DSPState {
    DSP* instance;
    void* pluginData;
};
typedef Result (*DSPReadCallback)(DSPState* state, float* inBuffer, float* outBuffer, unsigned int length,
                                  int inChannels, int outChannels);

struct DSPDescription {
    char name[32];
    unsigned int version;
    int channels;
    DSPReadCallback read;
    void* userData;
};

// File callbacks for sounds read through user code.
typedef Result (*FileOpenCallback)(const char* name, int unicode, unsigned int* fileSize, void** handle,
                                   void** userData);
typedef Result (*FileCloseCallback)(void* handle, void* userData);
typedef Result (*FileReadCallback)(void* handle, void* buffer, unsigned int sizeBytes, unsigned int* bytesRead,
                                   void* userData);
typedef Result (*FileSeekCallback)(void* handle, unsigned int position, void* userData);
typedef Result (*SoundPCMReadCallback)(Sound* sound, void* data, unsigned int dataLength);
typedef Result (*SoundPCMSetPosCallback)(Sound* sound, int subsound, unsigned int position, int posType);

struct CreateSoundExInfo {
    int cbsize = 216;
    unsigned int length = 0;      // bytes of the file (memory: the block's size)
    unsigned int fileoffset = 0;  // where the file starts inside a path
    int numchannels = 0;
    int defaultfrequency = 0;
    int format = 0;
    unsigned int decodebuffersize = 0;
    int suggestedsoundtype = 0;
    int audioqueuepolicy = 0;
    SoundPCMReadCallback pcmreadcallback = nullptr;
    SoundPCMSetPosCallback pcmsetposcallback = nullptr;
    FileOpenCallback useropen = nullptr;
    FileCloseCallback userclose = nullptr;
    FileReadCallback userread = nullptr;
    FileSeekCallback userseek = nullptr;
    void* userdata = nullptr;
};

struct ReverbProperties {
    int instance = 0;
    int environment = -1;
    float envDiffusion = 1.0f;
    int room = -1000;
    int roomHF = -100;
    int roomLF = 0;
    float decayTime = 1.49f;
    float decayHFRatio = 0.83f;
    float decayLFRatio = 1.0f;
    int reflections = -2602;
    float reflectionsDelay = 0.007f;
    int reverb = 200;
    float reverbDelay = 0.011f;
    float modulationTime = 0.25f;
    float modulationDepth = 0.0f;
    float hfReference = 5000.0f;
    float lfReference = 250.0f;
    float diffusion = 100.0f;
    float density = 100.0f;
    unsigned int flags = 0x3F;
};

struct ReverbChannelProperties {
    int direct = 0;
    int room = 0;
    unsigned int flags = 0;
    DSP* connectionPoint = nullptr;
};

typedef Result (*SystemCallback)(System* system, int type, void* data1, void* data2);
typedef float (*RolloffCallback)(Channel channel, float distance);

// A channel: the system it plays on and a handle naming one use of a voice.
class Channel {
  public:
    Channel() = default;
    Channel(System* system, uint32_t handle) : m_System(system), m_Handle(handle) {}
    explicit operator bool() const { return m_System != nullptr && m_Handle != 0; }
    bool operator==(const Channel& other) const { return m_System == other.m_System && m_Handle == other.m_Handle; }
    bool operator!=(const Channel& other) const { return !(*this == other); }
    uint32_t GetHandle() const { return m_Handle; }
    System* GetSystem() const { return m_System; }

    Result stop();
    Result setPaused(bool paused);
    Result getPaused(bool* paused);
    Result isPlaying(bool* playing);
    Result getCurrentSound(Sound** sound);
    Result setVolume(float volume);
    Result setFrequency(float frequency);
    Result setPan(float pan);
    Result setMute(bool mute);
    Result setPriority(int priority);
    Result setDelay(int type, unsigned int hi, unsigned int lo);
    Result getDelay(int type, unsigned int* hi, unsigned int* lo);
    Result setPosition(unsigned int position, int unit);
    Result getPosition(unsigned int* position, int unit);
    Result setMode(uint32_t mode);
    Result setReverbProperties(const ReverbChannelProperties& properties);
    Result setChannelGroup(ChannelGroup* group);
    Result set3DAttributes(const Vector* position, const Vector* velocity);
    Result set3DMinMaxDistance(float minDistance, float maxDistance);
    Result set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume);
    Result set3DSpread(float angle);
    Result set3DPanLevel(float level);
    Result set3DDopplerLevel(float level);
    Result setUserData(void* data);
    Result getUserData(void** data);

  private:
    System* m_System = nullptr;
    uint32_t m_Handle = 0;
};

class Sound {
  public:
    Result setMode(uint32_t mode);
    Result getMode(uint32_t* mode);
    Result getFormat(int* type, int* format, int* channels, int* bits);
    Result getDefaults(float* frequency, int* priority);
    Result getLength(unsigned int* length, int unit);
    Result getUserData(void** data);
    Result setUserData(void* data);
    Result release();

  protected:
    Sound() = default;
    ~Sound() = default;
};

class ChannelGroup {
  public:
    Result addGroup(ChannelGroup* child);
    Result addDSP(DSP* dsp);
    Result setVolume(float volume);
    Result getVolume(float* volume);
    Result release();

  protected:
    ChannelGroup() = default;
    ~ChannelGroup() = default;
};

class DSP {
  public:
    Result setParameter(int index, float value);
    Result getParameter(int index, float* value);
    Result setBypass(bool bypass);
    Result getBypass(bool* bypass);
    Result setActive(bool active);
    Result getActive(bool* active);
    Result remove();
    Result getUserData(void** data);
    Result release();

  protected:
    DSP() = default;
    ~DSP() = default;
};

class Reverb {
  public:
    Result set3DAttributes(const Vector* position, float minDistance, float maxDistance);
    Result setProperties(const ReverbProperties& properties);
    Result getProperties(ReverbProperties* properties);
    Result setActive(bool active);
    Result getActive(bool* active);
    Result release();

  protected:
    Reverb() = default;
    ~Reverb() = default;
};

struct SystemImpl;
struct DecodedSound;

// The decoding half of createSound for a sample (kCreateSample from memory or a file, kOpenRaw as
// createSound reads it): every frame decoded on the calling thread with no system and no lock, so a
// loader thread can do it while the mixer and the main thread go on; System::createDecodedSound then
// only hands the frames to a system. A memory block is read in place and need not outlive the call.
Result DecodeSound(const char* nameOrData, uint32_t mode, CreateSoundExInfo* exInfo, DecodedSound** decoded);
void ReleaseDecodedSound(DecodedSound* decoded);

class System {
  public:
    Result setOutput(int output);
    Result getNumDrivers(int* count);
    Result getDriver(int* driver);
    Result setDriver(int driver);
    Result getDriverCaps(int driver, unsigned int* caps, int* minFrequency, int* maxFrequency, int* speakerMode);
    Result setSpeakerMode(int mode);
    Result getSpeakerMode(int* mode);
    Result setDSPBufferSize(unsigned int length, int count);
    Result getDSPBufferSize(unsigned int* length, int* count);
    Result setSoftwareFormat(int sampleRate, int maxInputChannels);
    Result getSoftwareFormat(int* sampleRate, int* outputChannels, int* maxInputChannels);
    // extraDriverData: for this layer, 8 bytes of audio-session request (category, force speaker,
    // force mix-with-others), kept for readers of the session state (GetSessionRequest).
    Result init(int maxChannels, uint32_t flags, void* extraDriverData);
    Result setStreamBufferSize(unsigned int size, int unit);
    Result setCallback(SystemCallback callback);
    Result set3DRolloffCallback(RolloffCallback callback);
    Result set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    Result set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward,
                                   const Vector* up);
    Result get3DListenerAttributes(int listener, Vector* position, Vector* velocity, Vector* forward, Vector* up);
    Result getMasterChannelGroup(ChannelGroup** group);
    Result createChannelGroup(const char* name, ChannelGroup** group);
    Result createSound(const char* nameOrData, uint32_t mode, CreateSoundExInfo* exInfo, Sound** sound);
    // A sound of the decoded frames, as createSound would have made it; the frames move into the sound
    // (the decoded sound is left empty and is still released by its owner).
    Result createDecodedSound(DecodedSound* decoded, Sound** sound);
    Result createDSP(const DSPDescription* description, DSP** dsp);
    Result createDSPByType(int type, DSP** dsp);
    Result createReverb(Reverb** reverb);
    Result playSound(int channelIndex, Sound* sound, bool paused, Channel* channel);
    Result playDSP(int channelIndex, DSP* dsp, bool paused, Channel* channel);
    Result getDSPClock(unsigned int* hi, unsigned int* lo);
    Result update();
    Result close();
    Result release();

    // Rendering: with kInitManualRender the caller pulls the mix (tests and benchmarks); otherwise
    // the layer's own mixer thread renders one DSP buffer per buffer period in real time.
    // Interleaved floats, frames x output channels.
    Result renderSamples(float* out, unsigned int frames);
    // What the layer knows after init: the audio-session request handed to init.
    bool GetSessionRequest(uint32_t* category, uint8_t* forceSpeaker, uint8_t* forceMix) const;
    // Settable state for tests: the number of output drivers (1 by default) and the speaker mode
    // the driver reports (stereo by default); raising the device-list notification.
    void SetAvailableDrivers(int count);
    void SetDriverSpeakerMode(int mode);
    Result NotifyDeviceListChanged();
    // Number of channels currently playing or paused.
    int GetPlayingChannelCount();

    SystemImpl* impl() { return m_Impl; }
    explicit System(SystemImpl* impl) : m_Impl(impl) {}

  private:
    SystemImpl* m_Impl;
};

Result System_Create(System** system);

}  // namespace AudioKit
