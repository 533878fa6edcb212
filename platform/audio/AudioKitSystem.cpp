// The audio kit over OpenAL Soft. One loopback device per system; channels are OpenAL sources fed
// with small streaming buffers by the mixer (the caller of renderSamples, or the layer's own mixer
// thread). Every public call takes the system's lock, so a DSP unit's release waits for a script
// callback that is running on the mixer.
#define AL_ALEXT_PROTOTYPES 1
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioDecoders.h"
#include "platform/audio/AudioKit.h"

namespace AudioKit {

// --- Results, memory, debug level --------------------------------------------------------------------

const char* GetErrorString(Result result) {
    switch (result) {
        case kOK:
            return "No errors.";
        case kErrChannelAlloc:
            return "Error trying to allocate a channel.";
        case kErrFileBad:
            return "Error loading file.";
        case kErrFileCouldNotSeek:
            return "Couldn't perform seek operation.";
        case kErrFileEOF:
            return "End of file unexpectedly reached while trying to read essential data (truncated data?).";
        case kErrFileNotFound:
            return "File not found.";
        case kErrFormat:
            return "Unsupported file or audio format.";
        case kErrInitialized:
            return "Cannot call this command after System::init.";
        case kErrInvalidHandle:
            return "An invalid object handle was used.";
        case kErrInvalidParam:
            return "An invalid parameter was passed to this function.";
        case kErrInvalidSpeaker:
            return "An invalid speaker was passed to this function based on the current speaker mode.";
        case kErrMemory:
            return "Not enough memory or resources.";
        case kErrNeedsSoftware:
            return "This command is only supported with software mixing.";
        case kErrNotReady:
            return "Operation could not be performed because specified sound/DSP connection is not ready.";
        case kErrOutputInit:
            return "Error initializing output device.";
        case kErrUninitialized:
            return "This command failed because System::init or System::setDriver was not called.";
        case kErrUnsupported:
            return "A command issued was not supported by this object.";
        default:
            break;
    }
    // Codes from 1 to 95 that have no case above share one text: 24 gets it, while 96 or -1 falls
    // through to the last line. Zero never gets this far, because kOK has its own case.
    if (result > 0 && result <= 95) return "An error occurred in the audio layer.";
    return "Unknown error.";
}

namespace {
// Plain globals without a lock, read on whichever thread allocates or frees. They must be in place
// before a second thread can reach KitAllocate or KitFree. Null means malloc or free.
MemoryAllocCallback s_KitAlloc = nullptr;
MemoryReallocCallback s_KitRealloc = nullptr;
MemoryFreeCallback s_KitFree = nullptr;
std::atomic<int> s_DebugLevel{0};
// Both defaults are read once, in System_Create. Changing them later leaves existing systems as
// they are.
std::atomic<bool> s_ManualRenderDefault{false};
std::atomic<bool> s_PeakLimitDefault{false};

// The size is in bytes. The type is only passed through to the callback. The result can be null,
// which KitFloatBlock::Allocate turns into a false return.
void* KitAllocate(size_t size, uint32_t type) {
    if (s_KitAlloc) return s_KitAlloc(unsigned(size), type);
    return std::malloc(size);
}
// The type has to be the one the block was allocated with, which is why KitFloatBlock keeps it
// beside the pointer. Null is dropped here, so an installed callback never has to deal with it.
void KitFree(void* pointer, uint32_t type) {
    if (pointer == nullptr) return;
    if (s_KitFree)
        s_KitFree(pointer, type);
    else
        std::free(pointer);
}

}  // namespace

// A float block from the kit allocator, tagged with the memory type it came from.
struct KitFloatBlock {
    // Owned by this object and given back in the destructor. Copying is deleted because two blocks
    // holding one pointer would free it twice; ownership moves only through Take.
    float* data = nullptr;
    // Counts floats, not frames: 100 stereo frames make 200. DecodeWhole lowers it when a sound
    // ends before its stated length, so the memory behind data can be larger than this says.
    size_t count = 0;
    uint32_t type = kMemSample;
    KitFloatBlock() = default;
    KitFloatBlock(const KitFloatBlock&) = delete;
    KitFloatBlock& operator=(const KitFloatBlock&) = delete;
    ~KitFloatBlock() { KitFree(data, type); }
    // Takes the other's block, leaving it empty.
    void Take(KitFloatBlock& other) {
        // The old data is freed while type still describes it, before the new type overwrites it.
        // The other block must be a different object, since the data is freed before other.data is
        // read.
        KitFree(data, type);
        data = other.data;
        count = other.count;
        type = other.type;
        // With the pointer cleared, the other block's destructor has nothing left to free.
        other.data = nullptr;
        other.count = 0;
    }
    // The old contents are gone even when the new allocation fails, and count is then 0. A request
    // for 0 floats succeeds whatever pointer the allocator answers, so an empty sound is not an
    // error.
    bool Allocate(size_t n, uint32_t memoryType) {
        KitFree(data, type);
        type = memoryType;
        data = static_cast<float*>(KitAllocate(n * sizeof(float), memoryType));
        count = data ? n : 0;
        return data != nullptr || n == 0;
    }
};

// KitFree uses the callback installed at the time of the free, not the one that was there at the
// allocation. Changing the set while blocks are alive would hand a pointer to an allocator that
// never made it.
Result Memory_Initialize(MemoryAllocCallback alloc, MemoryReallocCallback realloc, MemoryFreeCallback free) {
    s_KitAlloc = alloc;
    s_KitRealloc = realloc;
    s_KitFree = free;
    return kOK;
}

Result Debug_SetLevel(int level) {
    s_DebugLevel = level;
    return kOK;
}

void SetManualRenderDefault(bool manual) { s_ManualRenderDefault = manual; }
void SetPeakLimitDefault(bool on) { s_PeakLimitDefault = on; }

namespace {
// Read in System::init just before the mixer thread starts. A running system stays on the output
// it began with.
std::atomic<AudioOutput> s_AudioOutput{AudioOutput::Loopback};
// Counts systems, not devices: OpenOutputDevice adds one on success and CloseOutputDevice takes it
// away again.
std::atomic<int> s_SystemsOnOutputDevice{0};
// One flag for the whole process, so several systems on a machine without an output print the
// message a single time.
std::atomic<bool> s_SaidNoOutputDevice{false};
}  // namespace

void SetAudioOutput(AudioOutput output) { s_AudioOutput = output; }
bool IsPlayingOnOutputDevice() { return s_SystemsOnOutputDevice.load() > 0; }

// --- Objects -----------------------------------------------------------------------------------------

struct ChannelGroupImpl;
struct DSPImpl;

// A sound takes one of three forms: a sample with all frames in pcm, a stream with a decoder, or a
// stream fed by pcmRead. ProduceSoundFrames looks at isStream first and then at which of the two
// pointers is set.
struct SoundImpl final : Sound {
    SystemImpl* system = nullptr;
    uint32_t mode = 0;
    int type = 0, format = 0, channels = 0, bits = 0;
    float frequency = 48000.0f;
    int priority = 128;
    void* userData = nullptr;
    // Frames, so a stereo sound of one second at 48000 Hz has 48000, not 96000. For a stream, 0
    // means the decoder could not tell, and Channel::setPosition then skips its range check.
    uint64_t lengthFrames = 0;
    bool isStream = false;
    KitFloatBlock pcm;                 // samples: every frame decoded at creation
    std::unique_ptr<Decoder> decoder;  // streams: read while playing, one channel at a time
    SoundPCMReadCallback pcmRead = nullptr;
    SoundPCMSetPosCallback pcmSetPos = nullptr;
    // Raised by playSound and lowered by EndVoice, so the two must stay paired.
    int voiceCount = 0;
};

// A node in the tree of groups under the system's master. The pointers here own nothing:
// SystemImpl's lists own groups and units. Code that moves a node must update both the parent
// pointer and the parent's children, as Detach and addGroup do.
struct ChannelGroupImpl final : ChannelGroup {
    SystemImpl* system = nullptr;
    std::string name;
    ChannelGroupImpl* parent = nullptr;
    std::vector<ChannelGroupImpl*> children;
    std::vector<DSPImpl*> dsps;
    float volume = 1.0f;
    bool isMaster = false;
};

// Covers two kinds of unit. With read set it is a callback unit that works on samples; without it,
// type selects a built-in effect that OpenAL applies. UpdateVoiceParameters skips the first kind,
// and the sample paths skip the second.
struct DSPImpl final : DSP {
    SystemImpl* system = nullptr;
    int type = kDSPTypeUnknown;
    float params[16] = {};
    bool bypass = false;
    bool active = true;
    void* userData = nullptr;
    DSPReadCallback read = nullptr;
    // The one group whose list holds this unit, or null. addDSP, remove and the group's release
    // keep it in step with that list.
    ChannelGroupImpl* group = nullptr;
    bool playingAsGenerator = false;
    // All zero for callback units and for low- and high-pass units. Those two filters act through
    // the voice's direct filter and need neither an effect object nor a slot.
    ALuint alFilter = 0, alEffect = 0, alSlot = 0;
    // Starts true so that the first use sends the parameters to OpenAL. Afterwards
    // DSP::setParameter raises it and ApplyEffect clears it.
    bool effectDirty = true;
};

struct ReverbImpl final : Reverb {
    SystemImpl* system = nullptr;
    Vector position{0, 0, 0};
    float minDistance = 0, maxDistance = 0;
    ReverbProperties properties;
    bool active = true;
    // Until set3DAttributes has been called the zone has no place in the world, and
    // ZoneReverbAtListener passes over it.
    bool hasAttributes = false;
};

// The longest queue a voice can have. FeedVoice fills as many as the next render needs, and
// ReclaimBuffers brings finished ones back for reuse.
constexpr int kBuffersPerVoice = 4;
constexpr int kMaxEffectSends = 3;  // send 0 carries the 3D reverb zones

// One reusable playing slot with its own OpenAL source. A voice in use has either a sound or a
// generator, never both. The slots are created in init and live until close, while plays come and
// go through StartVoice and EndVoice.
struct KitVoice {
    // Part of the handle. It changes when a play ends, so a Channel kept from an earlier play no
    // longer matches the slot. It is never 0, which keeps a valid handle from being 0.
    uint32_t generation = 1;
    bool inUse = false;
    SoundImpl* sound = nullptr;
    DSPImpl* generator = nullptr;
    ChannelGroupImpl* group = nullptr;
    ALuint source = 0;
    ALuint buffers[kBuffersPerVoice] = {};
    std::deque<ALuint> freeBuffers;
    std::deque<std::pair<ALuint, unsigned>> queued;  // buffer, frames in it
    bool paused = false;
    // True once alSourcePlay has been called since the last queue reset. It stays true through a
    // pause or when the source runs dry, so code that needs the real state asks OpenAL for it.
    bool alPlaying = false;
    // The source has no more frames to give, though queued buffers may still be sounding.
    // RenderLocked ends the voice only after those have played out.
    bool dataEnded = false;
    bool muted = false;
    uint32_t mode = 0;
    float volume = 1.0f, frequency = 48000.0f, pan = 0.0f, panLevel = 1.0f, spread = 0.0f, doppler = 1.0f;
    float minDistance = 1.0f, maxDistance = 10000.0f;
    float coneInside = 360.0f, coneOutside = 360.0f, coneOutsideVolume = 1.0f;
    int priority = 128;
    Vector position{0, 0, 0}, velocity{0, 0, 0};
    // Times on the system's clock, in output frames. The hasStart and hasEnd flags say whether
    // they count, as setDelay treats a value of 0 as no time at all.
    uint64_t startDelay = 0, endDelay = 0;
    bool hasStart = false, hasEnd = false;
    // The next source frame to be put into a buffer. It runs ahead of the frame being heard by
    // whatever is still queued.
    uint64_t samplePosition = 0;
    int reverbRoom = 0;
    void* userData = nullptr;
    // Created the first time a filter is needed and kept when the voice is reused. It is deleted
    // in close.
    ALuint directFilter = 0;
    // What was last handed to OpenAL, so unchanged settings cost no calls. Reset with the voice.
    float sentPitch = -1.0f, sentRadius = -1.0f, sentGainHF = -1.0f, sentGainLF = -1.0f;
    ALuint sentSlots[kMaxEffectSends + 1] = {};
    bool sentValid = false;
};

// All the state behind one System. Settings such as rate, buffer length and speaker mode are fixed
// once initialized is true, because the device, the context and the mixer's buffers are built from
// them.
struct SystemImpl {
    // The public object lives inside the private one, so System::release frees both with one
    // delete and a System pointer is valid exactly as long as its SystemImpl.
    System facade{this};
    // Recursive because locked code calls public methods that lock again: DSP::release calls
    // remove, and a callback run during a render may call back into the system on the same thread.
    std::recursive_mutex mutex;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool initialized = false;
    int output = kOutputAuto;
    int driverCount = 1;
    int driverSpeakerMode = kSpeakerStereo;
    int speakerMode = kSpeakerStereo;
    unsigned dspBufferLength = 1024;
    int dspBufferCount = 4;
    int sampleRate = 48000;
    int maxInputChannels = 6;
    int outputChannels = 2;
    unsigned streamBufferSize = 16384;
    SystemCallback callback = nullptr;
    RolloffCallback rolloff = nullptr;
    float dopplerScale = 1.0f, distanceFactor = 1.0f, rolloffScale = 1.0f;
    Vector listenerPosition{0, 0, 0}, listenerVelocity{0, 0, 0}, listenerForward{0, 0, 1}, listenerUp{0, 1, 0};
    ChannelGroupImpl* master = nullptr;
    // The master group is not in this list, so close deletes it separately.
    std::vector<ChannelGroupImpl*> groups;
    std::vector<SoundImpl*> sounds;
    std::vector<DSPImpl*> dsps;
    std::vector<ReverbImpl*> reverbs;
    // Sized once in init and not resized until close. HandleOf and the pointers from FindVoice
    // depend on the elements staying where they are.
    std::vector<KitVoice> voices;
    // Output frames rendered since init. It moves forward only at the end of a render, so during
    // one it names the first frame of the block being made.
    uint64_t clock = 0;
    bool limitPeaks = false;  // SetPeakLimitDefault when made
    uint8_t session[8] = {};
    bool hasSession = false;
    ALuint zoneReverbEffect = 0, zoneReverbSlot = 0;
    // Work buffers kept between renders to avoid allocating per block. QueueBlock holds the source
    // frames in A, uses B first for the filters' input and then for the finished samples, and
    // gives a generator its silent input from C.
    std::vector<float> scratchA, scratchB, scratchC;
    std::thread mixer;
    std::atomic<bool> mixerStop{false};
    bool manualRender = false;
    bool hasSourceRadius = false;
    // The output device's context the mixer thread also plays its buffers on (AudioOutput::DefaultDevice).
    ALCcontext* outputContext = nullptr;
    ALuint outputSource = 0;
    ALenum outputFormat = 0;
    std::vector<ALuint> outputBuffers, freeOutputBuffers;
};

namespace {

struct KitLock {
    // The system's context becomes the calling thread's and stays (switching per call costs more
    // than the calls); threads the layer starts clear it before they end.
    explicit KitLock(SystemImpl* s) : system(s), lock(s->mutex) {
        // Runs after the mutex is taken, so the context cannot be destroyed between the test and
        // the switch. Before init the context is null and the thread's current one is left alone.
        if (s->context != nullptr && alcGetThreadContext() != s->context) alcSetThreadContext(s->context);
    }
    SystemImpl* system;
    std::lock_guard<std::recursive_mutex> lock;
};

inline SystemImpl* SystemOf(const Sound* s) { return static_cast<const SoundImpl*>(s)->system; }
// A hundredth of a decibel per unit: 0 gives 1.0, -1000 about 0.316 and -2000 gives 0.1.
inline float MillibelsToGain(float mb) { return std::pow(10.0f, mb / 2000.0f); }
inline float Clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Splits a handle back into slot and generation; null means the play it named is over. The low 12
// bits hold the index plus one, so low bits of 0 wrap to a huge index and fail the size test.
KitVoice* FindVoice(SystemImpl* s, uint32_t handle) {
    if (s == nullptr || handle == 0) return nullptr;
    uint32_t index = (handle & 0xFFF) - 1;
    if (index >= s->voices.size()) return nullptr;
    KitVoice& v = s->voices[index];
    if (!v.inUse || v.generation != (handle >> 12)) return nullptr;
    return &v;
}

// Packs 20 bits of generation above 12 bits of index plus one. Slot 2 in generation 1 gives 4096 +
// 3 = 4099, which FindVoice reads back as index 2. The voice must be the element inside s->voices,
// not a copy, since the index comes from its address.
uint32_t HandleOf(SystemImpl* s, const KitVoice& v) {
    return (v.generation << 12) | uint32_t(&v - s->voices.data() + 1);
}

// The source is stopped and its queue detached with buffer 0 first, because OpenAL only lets go of
// queued buffers on a stopped source. After that all four buffers are free again, and the next
// FeedVoice fills them and starts the source.
void ResetSourceQueue(KitVoice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.queued.clear();
    v.freeBuffers.assign(v.buffers, v.buffers + kBuffersPerVoice);
    v.alPlaying = false;
}

// Ends a channel: its handle stops naming anything.
void EndVoice(SystemImpl* s, KitVoice& v) {
    (void)s;
    // Stops the OpenAL source before the sound is let go. Callers such as Sound::release delete
    // the sound right after this returns.
    ResetSourceQueue(v);
    if (v.sound) --v.sound->voiceCount;
    if (v.generator) v.generator->playingAsGenerator = false;
    v.sound = nullptr;
    v.generator = nullptr;
    v.group = nullptr;
    v.inUse = false;
    // Kept to the 20 bits that fit in a handle. After 0xFFFFF the count wraps to 0, which is
    // skipped.
    v.generation = (v.generation + 1) & 0xFFFFF;
    if (v.generation == 0) v.generation = 1;
}

// Decides where a callback unit runs. On the master or a direct child of it the unit processes the
// finished mix in RenderLocked; on a deeper group it processes one channel's samples in
// QueueBlock.
bool IsTopLevel(const SystemImpl* s, const ChannelGroupImpl* g) { return g == s->master || g->parent == s->master; }

// The channel's groups from its own up to the master.
void GroupChain(SystemImpl* s, const KitVoice& v, std::vector<ChannelGroupImpl*>& chain) {
    chain.clear();
    // A voice without a group counts as being in the master. The limit of 64 bounds the walk
    // should the parents ever form a loop.
    for (ChannelGroupImpl* g = v.group ? v.group : s->master; g != nullptr && chain.size() < 64; g = g->parent)
        chain.push_back(g);
}

bool IsCustom(const DSPImpl* d) { return d->read != nullptr; }
// Either switch alone silences the unit: it must be active and also not bypassed.
bool IsLive(const DSPImpl* d) { return d->active && !d->bypass; }

// The callback reads from the copy and writes over the samples, so it may write output before it
// has read all its input. If it writes nothing, the samples pass through unchanged.
void RunCustomDSP(DSPImpl* dsp, float* samples, size_t frames, int channels, std::vector<float>& scratch) {
    scratch.assign(samples, samples + frames * size_t(channels));
    DSPState state{dsp, nullptr};
    dsp->read(&state, scratch.data(), samples, unsigned(frames), channels, channels);
}

// Source frames for the channel, interleaved in the sound's channel count. Pads with silence past
// the end of a non-looping sound and reports the end.
size_t ProduceSoundFrames(SystemImpl* s, KitVoice& v, float* out, size_t frames) {
    SoundImpl* sound = v.sound;
    const int ch = sound->channels;
    const bool loop = (v.mode & kLoopNormal) != 0;
    size_t done = 0;
    // Samples are copied from the decoded block, wrapping as often as needed. With 1000 frames,
    // position 900 and 300 wanted, a loop copies 100, returns to 0 and copies 200, leaving the
    // position at 200. Without a loop it copies 100 and the remaining 200 become silence.
    if (!sound->isStream) {
        uint64_t length = sound->lengthFrames;
        while (done < frames && length > 0) {
            if (v.samplePosition >= length) {
                if (!loop) break;
                v.samplePosition = 0;
            }
            size_t n = size_t(std::min<uint64_t>(frames - done, length - v.samplePosition));
            std::memcpy(out + done * size_t(ch), sound->pcm.data + v.samplePosition * size_t(ch),
                        n * size_t(ch) * sizeof(float));
            done += n;
            v.samplePosition += n;
        }
    } else if (sound->decoder) {
        int emptyReads = 0;
        while (done < frames) {
            size_t got = sound->decoder->Read(out + done * size_t(ch), frames - done);
            done += got;
            v.samplePosition += got;
            if (got == 0) {
                // An empty read means the end of the stream, and a loop goes back to frame 0 and
                // reads again. A second empty read in a row stops the attempt, so a stream with no
                // frames at all cannot spin here forever.
                if (!loop || ++emptyReads > 1 || !sound->decoder->SeekFrame(0)) break;
                v.samplePosition = 0;
            } else {
                emptyReads = 0;
            }
        }
    } else if (sound->pcmRead) {
        // Script-generated sounds: the callback fills float frames.
        sound->pcmRead(sound, out, unsigned(frames * size_t(ch) * sizeof(float)));
        // A callback sound counts as delivering the full request, so it never reports an end. It
        // plays until it is stopped, released or reaches its end time.
        done = frames;
    }
    (void)s;
    // A sound whose last frame exactly fills the request is not marked here. The next call then
    // finds nothing, returns pure silence and sets the flag.
    if (done < frames) {
        std::fill(out + done * size_t(ch), out + frames * size_t(ch), 0.0f);
        v.dataEnded = true;
    }
    return done;
}

// Fills one AL buffer for the channel and queues it. Returns false when nothing more can come.
bool QueueBlock(SystemImpl* s, KitVoice& v, size_t sourceFrames, size_t silentPrefix) {
    // With no free buffer the caller must wait for the next render. Once the data has ended,
    // nothing more may be queued, or the voice would never run out and end.
    if (v.freeBuffers.empty() || v.dataEnded) return false;
    const bool is3D = (v.mode & kMode3D) != 0;
    int ch;
    int rate;
    std::vector<float>& block = s->scratchA;
    if (v.generator) {
        // A generator produces at the system's own rate, in mono for a mono system and in stereo
        // for the others, which is a layout the 2D path below can take directly.
        ch = s->outputChannels < 2 ? 1 : 2;
        rate = s->sampleRate;
        block.assign(sourceFrames * size_t(ch), 0.0f);
        std::vector<float>& zeros = s->scratchC;
        zeros.assign(block.size(), 0.0f);
        DSPState state{v.generator, nullptr};
        if (IsLive(v.generator) || v.generator->playingAsGenerator)
            v.generator->read(&state, zeros.data(), block.data(), unsigned(sourceFrames), ch, ch);
    } else {
        ch = v.sound->channels;
        rate = int(v.sound->frequency);
        block.assign(sourceFrames * size_t(ch), 0.0f);
        // The prefix stays silent from the assign above, and the sound's first frame lands right
        // after it. This places a delayed start inside the block instead of at its edge.
        size_t prefix = std::min(silentPrefix, sourceFrames);
        ProduceSoundFrames(s, v, block.data() + prefix * size_t(ch), sourceFrames - prefix);
    }
    // Script filters below the top-level groups process this channel's own samples.
    static thread_local std::vector<ChannelGroupImpl*> chain;
    GroupChain(s, v, chain);
    // Runs from the channel's own group upwards and stops at the first top-level group, whose
    // units wait for the mix. For a group two levels below the master, its own units run here and
    // its parent's do not. A generator skips itself, so its output is not passed through its own
    // callback again.
    for (ChannelGroupImpl* g : chain) {
        if (IsTopLevel(s, g)) break;
        for (DSPImpl* d : g->dsps)
            if (IsCustom(d) && IsLive(d) && d != v.generator)
                RunCustomDSP(d, block.data(), sourceFrames, ch, s->scratchB);
    }
    // 3D channels are spatialised by OpenAL from a mono signal; 2D channels are panned here and
    // sent straight to the front pair.
    std::vector<float>& pcm = s->scratchB;
    ALenum format;
    // Averaging instead of adding keeps the mono signal within the range of its inputs: stereo 0.8
    // and 0.4 give 0.6.
    if (is3D) {
        pcm.resize(sourceFrames);
        for (size_t f = 0; f < sourceFrames; ++f) {
            float sum = 0;
            for (int c = 0; c < ch; ++c) sum += block[f * size_t(ch) + size_t(c)];
            pcm[f] = sum / float(ch);
        }
        format = AL_FORMAT_MONO_FLOAT32;
    } else {
        pcm.resize(sourceFrames * 2);
        float pan = Clampf(v.pan, -1.0f, 1.0f);
        // Panning lowers the far side and leaves the near side at full level. A pan of 0.25 gives
        // left 0.75 and right 1.0, and the centre leaves both at 1.0.
        float left = std::min(1.0f, 1.0f - pan), right = std::min(1.0f, 1.0f + pan);
        for (size_t f = 0; f < sourceFrames; ++f) {
            float l, r;
            if (ch == 1) {
                l = r = block[f];
            } else {
                l = block[f * size_t(ch)];
                r = block[f * size_t(ch) + 1];
            }
            pcm[2 * f] = l * left;
            pcm[2 * f + 1] = r * right;
        }
        format = AL_FORMAT_STEREO_FLOAT32;
    }
    ALuint buffer = v.freeBuffers.front();
    v.freeBuffers.pop_front();
    // alBufferData copies the samples, so the scratch buffer can be reused for the next block at
    // once. The rate passed is the sound's own; conversion to the mix rate and pitch is left to
    // OpenAL.
    alBufferData(buffer, format, pcm.data(), ALsizei(pcm.size() * sizeof(float)), rate);
    alSourceQueueBuffers(v.source, 1, &buffer);
    // Kept in the same order as OpenAL's queue. ReclaimBuffers pops from the front without
    // comparing buffer names.
    v.queued.emplace_back(buffer, unsigned(sourceFrames));
    return true;
}

// Frees the buffers the source has finished. It runs before QueuedFramesLeft in FeedVoice, so that
// frames already played no longer count as waiting.
void ReclaimBuffers(KitVoice& v) {
    ALint processed = 0;
    alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0 && !v.queued.empty()) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(v.source, 1, &buffer);
        v.queued.pop_front();
        v.freeBuffers.push_back(buffer);
    }
}

// The offset OpenAL reports counts from the first buffer still queued, so it is taken off the sum
// of all queued frames. With 1005 queued and an offset of 941, 64 are left.
size_t QueuedFramesLeft(KitVoice& v) {
    size_t total = 0;
    for (auto& q : v.queued) total += q.second;
    ALint offset = 0;
    alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
    return total > size_t(offset) ? total - size_t(offset) : 0;
}

// The playing speed as a ratio of the channel's frequency to the sound's own: 88200 on a 44100 Hz
// sound gives 2. A generator already runs at the system's rate and keeps 1.
float VoicePitch(const KitVoice& v) {
    if (v.generator) return 1.0f;
    float rate = v.sound ? v.sound->frequency : 48000.0f;
    // OpenAL plays forwards only: zero and negative frequencies play at the slowest rate it takes.
    return std::max(v.frequency / rate, 1.0f / 1024.0f);
}

// Full level up to the minimum distance, then falling with distance until the maximum, beyond
// which it stays put. With a minimum of 1 and a scale of 1, distance 4 gives 1 / (1 + 3) = 0.25.
// The small floor keeps a minimum of 0 from dividing zero by zero.
float DefaultRolloff(SystemImpl* s, const KitVoice& v, float distance) {
    float minD = std::max(v.minDistance, 1e-6f);
    float d = Clampf(distance, minD, std::max(v.maxDistance, minD));
    return minD / (minD + s->rolloffScale * (d - minD));
}

// Each value is clamped to the range OpenAL accepts, because it refuses a value outside the range
// and would leave the old one in the effect. Levels in hundredths of a decibel become linear
// gains, and percentages become fractions.
void SetReverbEffect(ALuint effect, const ReverbProperties& r) {
    alEffectf(effect, AL_EAXREVERB_DENSITY, Clampf(r.density / 100.0f, 0.0f, 1.0f));
    alEffectf(effect, AL_EAXREVERB_DIFFUSION, Clampf(r.diffusion / 100.0f, 0.0f, 1.0f));
    alEffectf(effect, AL_EAXREVERB_GAIN, Clampf(MillibelsToGain(float(r.room)), 0.0f, 1.0f));
    alEffectf(effect, AL_EAXREVERB_GAINHF, Clampf(MillibelsToGain(float(r.roomHF)), 0.0f, 1.0f));
    alEffectf(effect, AL_EAXREVERB_GAINLF, Clampf(MillibelsToGain(float(r.roomLF)), 0.0f, 1.0f));
    alEffectf(effect, AL_EAXREVERB_DECAY_TIME, Clampf(r.decayTime, 0.1f, 20.0f));
    alEffectf(effect, AL_EAXREVERB_DECAY_HFRATIO, Clampf(r.decayHFRatio, 0.1f, 2.0f));
    alEffectf(effect, AL_EAXREVERB_DECAY_LFRATIO, Clampf(r.decayLFRatio, 0.1f, 2.0f));
    alEffectf(effect, AL_EAXREVERB_REFLECTIONS_GAIN, Clampf(MillibelsToGain(float(r.reflections)), 0.0f, 3.16f));
    alEffectf(effect, AL_EAXREVERB_REFLECTIONS_DELAY, Clampf(r.reflectionsDelay, 0.0f, 0.3f));
    alEffectf(effect, AL_EAXREVERB_LATE_REVERB_GAIN, Clampf(MillibelsToGain(float(r.reverb)), 0.0f, 10.0f));
    alEffectf(effect, AL_EAXREVERB_LATE_REVERB_DELAY, Clampf(r.reverbDelay, 0.0f, 0.1f));
    alEffectf(effect, AL_EAXREVERB_MODULATION_TIME, Clampf(r.modulationTime, 0.04f, 4.0f));
    alEffectf(effect, AL_EAXREVERB_MODULATION_DEPTH, Clampf(r.modulationDepth, 0.0f, 1.0f));
    alEffectf(effect, AL_EAXREVERB_HFREFERENCE, Clampf(r.hfReference, 1000.0f, 20000.0f));
    alEffectf(effect, AL_EAXREVERB_LFREFERENCE, Clampf(r.lfReference, 20.0f, 1000.0f));
}

void ApplyEffect(SystemImpl* s, DSPImpl* d) {
    (void)s;
    // The effect is only rebuilt after a parameter change, as this is reached for each voice that
    // uses the unit in each render.
    if (!d->effectDirty) return;
    d->effectDirty = false;
    const float* p = d->params;
    switch (d->type) {
        case kDSPTypeLowPass:
        case kDSPTypeHighPass:
            return;
        case kDSPTypeEcho:
            // The first parameter is in milliseconds and OpenAL takes seconds: 100 becomes 0.1.
            // Delays above OpenAL's limit are held at that limit.
            alEffectf(d->alEffect, AL_ECHO_DELAY, Clampf(p[0] / 1000.0f, 0.0f, AL_ECHO_MAX_DELAY));
            alEffectf(d->alEffect, AL_ECHO_LRDELAY, 0.0f);
            alEffectf(d->alEffect, AL_ECHO_FEEDBACK, Clampf(p[1], 0.0f, 1.0f));
            // A slot takes a copy of the effect's settings when the effect is attached. Attaching
            // it again after the changes above is what makes them heard, so this has to come last.
            alAuxiliaryEffectSloti(d->alSlot, AL_EFFECTSLOT_EFFECT, ALint(d->alEffect));
            alAuxiliaryEffectSlotf(d->alSlot, AL_EFFECTSLOT_GAIN, Clampf(p[4], 0.0f, 1.0f));
            return;
        case kDSPTypeChorus:
            alEffectf(d->alEffect, AL_CHORUS_DELAY, Clampf(p[4] / 1000.0f, 0.0f, AL_CHORUS_MAX_DELAY));
            alEffectf(d->alEffect, AL_CHORUS_RATE, Clampf(p[5], 0.0f, 10.0f));
            alEffectf(d->alEffect, AL_CHORUS_DEPTH, Clampf(p[6], 0.0f, 1.0f));
            alAuxiliaryEffectSloti(d->alSlot, AL_EFFECTSLOT_EFFECT, ALint(d->alEffect));
            // OpenAL has one level for the slot where the unit has three mix parameters, so their
            // mean is used.
            alAuxiliaryEffectSlotf(d->alSlot, AL_EFFECTSLOT_GAIN, Clampf((p[1] + p[2] + p[3]) / 3.0f, 0.0f, 1.0f));
            return;
        case kDSPTypeDistortion:
            alEffectf(d->alEffect, AL_DISTORTION_EDGE, Clampf(p[0], 0.0f, 1.0f));
            alAuxiliaryEffectSloti(d->alSlot, AL_EFFECTSLOT_EFFECT, ALint(d->alEffect));
            alAuxiliaryEffectSlotf(d->alSlot, AL_EFFECTSLOT_GAIN, 1.0f);
            return;
        case kDSPTypeSFXReverb: {
            // Fields that no parameter sets keep the defaults of ReverbProperties.
            ReverbProperties r;
            r.room = int(p[1]);
            r.roomHF = int(p[2]);
            r.decayTime = p[3];
            r.decayHFRatio = p[4];
            r.reflections = int(p[5]);
            r.reflectionsDelay = p[6];
            r.reverb = int(p[7]);
            r.reverbDelay = p[8];
            r.diffusion = p[9];
            r.density = p[10];
            r.hfReference = p[11];
            r.roomLF = int(p[12]);
            r.lfReference = p[13];
            SetReverbEffect(d->alEffect, r);
            alAuxiliaryEffectSloti(d->alSlot, AL_EFFECTSLOT_EFFECT, ALint(d->alEffect));
            alAuxiliaryEffectSlotf(d->alSlot, AL_EFFECTSLOT_GAIN, 1.0f);
            return;
        }
        default:
            return;
    }
}

// The weighted reverb of the active 3D reverbs at the listener; false when none reaches it.
bool ZoneReverbAtListener(SystemImpl* s, ReverbProperties& out) {
    // The strongest zone wins outright and zones are not blended. With equal weights the one
    // created first stays, because a later one has to be strictly stronger.
    float best = 0.0f;
    for (ReverbImpl* r : s->reverbs) {
        if (!r->active || !r->hasAttributes) continue;
        float dx = s->listenerPosition.x - r->position.x, dy = s->listenerPosition.y - r->position.y,
              dz = s->listenerPosition.z - r->position.z;
        float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Full weight inside the minimum distance, falling in a straight line to 0 at the maximum.
        // With 10 and 30, a listener at 20 gets 0.5. A maximum not above the minimum gives a hard
        // edge and avoids dividing by zero.
        float weight = d <= r->minDistance ? 1.0f
                       : (r->maxDistance > r->minDistance && d < r->maxDistance)
                           ? 1.0f - (d - r->minDistance) / (r->maxDistance - r->minDistance)
                           : 0.0f;
        if (weight > best) {
            best = weight;
            out = r->properties;
            // The weight becomes a level drop in hundredths of a decibel. A weight of 0.5 takes
            // off about 602, so a room of -1000 becomes -1602.
            out.room = int(float(out.room) + 2000.0f * std::log10(std::max(weight, 1e-5f)));
        }
    }
    return best > 0.0f;
}

// Brings one OpenAL source in line with the voice, its groups, its effects and the listener before
// a block is rendered. Volumes multiply along the chain: a channel at 0.5 in a group at 0.5 under
// a master at 1 plays at 0.25.
void UpdateVoiceParameters(SystemImpl* s, KitVoice& v, bool zoneReverb) {
    static thread_local std::vector<ChannelGroupImpl*> chain;
    GroupChain(s, v, chain);
    float gain = v.muted ? 0.0f : v.volume;
    for (ChannelGroupImpl* g : chain) gain *= g->volume;
    const bool is3D = (v.mode & kMode3D) != 0 && v.generator == nullptr;
    const Vector& L = s->listenerPosition;
    if (is3D) {
        Vector d{v.position.x - L.x, v.position.y - L.y, v.position.z - L.z};
        float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        float rolloffGain = 1.0f;
        // A callback needs both the mode bit on the channel and a function on the system;
        // otherwise the built-in curve applies. It runs on the rendering thread with the lock
        // held, and its answer is clamped to 0..1 afterwards.
        if ((v.mode & k3DCustomRolloff) != 0 && s->rolloff != nullptr)
            rolloffGain = s->rolloff(Channel(&s->facade, HandleOf(s, v)), distance);
        else
            rolloffGain = DefaultRolloff(s, v, distance);
        gain *= Clampf(rolloffGain, 0.0f, 1.0f);
        // The listener's frame: right = up x forward (left-handed world), OpenAL looks down -z.
        const Vector& f = s->listenerForward;
        // The two listener vectors are used as axes just as they were given, so they should be
        // unit length and at right angles. With up (0,1,0) and forward (0,0,1), right is (1,0,0),
        // and a sound straight ahead comes out at -z.
        const Vector& u = s->listenerUp;
        Vector r{u.y * f.z - u.z * f.y, u.z * f.x - u.x * f.z, u.x * f.y - u.y * f.x};
        auto toListener = [&](const Vector& w) {
            return Vector{w.x * r.x + w.y * r.y + w.z * r.z, w.x * u.x + w.y * u.y + w.z * u.z,
                          -(w.x * f.x + w.y * f.y + w.z * f.z)};
        };
        Vector local = toListener(d);
        float len = std::sqrt(local.x * local.x + local.y * local.y + local.z * local.z);
        // OpenAL only gets the direction, since the distance is already in the gain. A sound on
        // top of the listener has no direction and is placed straight ahead.
        Vector dir = len > 1e-6f ? Vector{local.x / len, local.y / len, local.z / len} : Vector{0, 0, -1};
        float pan = Clampf(v.pan, -1.0f, 1.0f);
        // A point on the half circle in front of the listener: pan 0 is straight ahead and pan 1
        // fully right. The pan level mixes this with the real direction, so 0 ignores where the
        // sound is and 1 ignores the pan.
        Vector flat{pan, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - pan * pan))};
        float level = Clampf(v.panLevel, 0.0f, 1.0f);
        Vector pos{level * dir.x + (1 - level) * flat.x, level * dir.y + (1 - level) * flat.y,
                   level * dir.z + (1 - level) * flat.z};
        // Two opposite directions can cancel out. A sound right behind at level 0.5 with pan 0
        // gives 0.5 - 0.5 = 0, which names no direction, so it is placed ahead.
        if (std::fabs(pos.x) + std::fabs(pos.y) + std::fabs(pos.z) < 1e-4f) pos = Vector{0, 0, -1};
        alSource3f(v.source, AL_POSITION, pos.x, pos.y, pos.z);
        // Velocity relative to the listener, scaled by the channel's own Doppler level. A level of
        // 0 removes the effect for this channel alone, while the system's scale is set through
        // alDopplerFactor.
        Vector rel{(v.velocity.x - s->listenerVelocity.x) * v.doppler,
                   (v.velocity.y - s->listenerVelocity.y) * v.doppler,
                   (v.velocity.z - s->listenerVelocity.z) * v.doppler};
        Vector localVelocity = toListener(rel);
        // Only the component along the line to the listener matters, and it must scale with the
        // unit direction OpenAL sees.
        alSource3f(v.source, AL_VELOCITY, localVelocity.x, localVelocity.y, localVelocity.z);
        // A spread of 360 degrees gives a radius of 1 and 180 gives 0.5. This only reaches OpenAL
        // when init found the extension.
        const float radius = Clampf(v.spread / 360.0f, 0.0f, 1.0f);
        if (s->hasSourceRadius && (!v.sentValid || radius != v.sentRadius))
            alSourcef(v.source, AL_SOURCE_RADIUS, v.sentRadius = radius);
    }
    alSourcef(v.source, AL_GAIN, gain);
    const float pitch = VoicePitch(v);
    if (!v.sentValid || pitch != v.sentPitch) alSourcef(v.source, AL_PITCH, v.sentPitch = pitch);
    // Built-in units along the chain: low- and high-pass as the direct filter, effects as sends.
    float gainHF = 1.0f, gainLF = 1.0f;
    int send = 1;
    ALuint slots[kMaxEffectSends + 1] = {};
    for (ChannelGroupImpl* g : chain) {
        for (DSPImpl* d : g->dsps) {
            if (!IsLive(d) || IsCustom(d)) continue;
            if (d->type == kDSPTypeLowPass) {
                float fc = std::max(d->params[0], 10.0f);
                // The filter's strength at 5000 Hz, where OpenAL applies the high-frequency gain.
                // A cutoff of 5000 gives 1 / sqrt(2), about 0.707, and several units multiply.
                gainHF *= 1.0f / std::sqrt(1.0f + (5000.0f / fc) * (5000.0f / fc));
            } else if (d->type == kDSPTypeHighPass) {
                float fc = std::max(d->params[0], 10.0f);
                // The same idea at 250 Hz for the low end: a cutoff of 250 gives about 0.707, and
                // 5000 gives about 0.05.
                gainLF *= 1.0f / std::sqrt(1.0f + (fc / 250.0f) * (fc / 250.0f));
            } else if (d->alSlot != 0 && send <= kMaxEffectSends) {
                ApplyEffect(s, d);
                slots[send] = d->alSlot;
                ++send;
            }
        }
    }
    gainHF = Clampf(gainHF, 0.0f, 1.0f);
    gainLF = Clampf(gainLF, 0.0f, 1.0f);
    if (!v.sentValid || gainHF != v.sentGainHF || gainLF != v.sentGainLF) {
        ALuint& direct = v.directFilter;
        // OpenAL's band-pass filter carries both the high and the low gain, so one filter object
        // serves any mix of units. When both gains return to 1 the filter is detached but kept for
        // later.
        if (gainHF < 1.0f || gainLF < 1.0f) {
            if (direct == 0) alGenFilters(1, &direct);
            alFilteri(direct, AL_FILTER_TYPE, AL_FILTER_BANDPASS);
            alFilterf(direct, AL_BANDPASS_GAIN, 1.0f);
            alFilterf(direct, AL_BANDPASS_GAINHF, gainHF);
            alFilterf(direct, AL_BANDPASS_GAINLF, gainLF);
            // The source takes a copy of the filter's settings when it is attached, so this has to
            // follow the changes even when the same filter is already in place.
            alSourcei(v.source, AL_DIRECT_FILTER, ALint(direct));
        } else {
            alSourcei(v.source, AL_DIRECT_FILTER, AL_FILTER_NULL);
        }
        v.sentGainHF = gainHF;
        v.sentGainLF = gainLF;
    }
    // Send 0: the 3D reverb zones; sends 1-3: the chain's effects.
    slots[0] = (zoneReverb && v.reverbRoom > -10000) ? s->zoneReverbSlot : 0;
    for (int i = 0; i <= kMaxEffectSends; ++i) {
        if (v.sentValid && slots[i] == v.sentSlots[i]) continue;
        alSource3i(v.source, AL_AUXILIARY_SEND_FILTER, ALint(slots[i]), i, AL_FILTER_NULL);
        v.sentSlots[i] = slots[i];
    }
    // Set last, so that a fresh voice sends pitch, radius, filter and all four sends once
    // regardless of the cached values, which may date from the slot's previous use.
    v.sentValid = true;
}

void FeedVoice(SystemImpl* s, KitVoice& v, unsigned frames) {
    ReclaimBuffers(v);
    if (v.paused) return;
    // The block about to be rendered covers the clock up to but not including this frame. A start
    // time at or after it leaves the voice unfed until a later render.
    const uint64_t blockEnd = s->clock + frames;
    if (v.hasStart && v.startDelay >= blockEnd) return;  // not yet
    size_t silentOutputFrames = (v.hasStart && v.startDelay > s->clock) ? size_t(v.startDelay - s->clock) : 0;
    float rate = v.generator ? float(s->sampleRate) : v.sound->frequency;
    // Source frames used up per output frame. A 44100 Hz sound at normal speed in a 48000 Hz mix
    // gives 0.91875.
    float ratio = VoicePitch(v) * rate / float(s->sampleRate);
    // For 1024 output frames at that ratio, 941 source frames are needed, and the 64 spare ones
    // make 1005. The spare frames keep the source from running dry inside the block while OpenAL
    // resamples.
    size_t need = size_t(std::ceil(double(frames) * ratio)) + 64;
    // The wait is measured in output frames but the block is filled in source frames. A start 512
    // frames into the block becomes 470 silent source frames at a ratio of 0.91875.
    size_t silentPrefix = size_t(double(silentOutputFrames) * ratio);
    size_t left = QueuedFramesLeft(v);
    while (left < need && !v.dataEnded && !v.freeBuffers.empty()) {
        // At least 256 frames go into a buffer, so that a small shortfall does not use up one of
        // the four buffers for a few frames.
        size_t block = std::max<size_t>(need - left, 256);
        if (!QueueBlock(s, v, block, silentPrefix)) break;
        // Only the first block carries the wait; a prefix on later ones would cut gaps into the
        // sound.
        silentPrefix = 0;
        left += block;
    }
    if (!v.queued.empty() && !v.alPlaying) {
        alSourcePlay(v.source);
        v.alPlaying = true;
    } else if (v.alPlaying) {
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        // A source that ran dry stops by itself and stays stopped even after new buffers are
        // queued, so it has to be started again.
        if (state == AL_STOPPED && !v.queued.empty() && QueuedFramesLeft(v) > 0) alSourcePlay(v.source);
        // This is where a resumed channel starts to sound again, as Channel::setPaused(false) only
        // changes the flag.
        if (state == AL_PAUSED) alSourcePlay(v.source);
    }
}

// The mix's peak stays under full scale, so that a sum of loud channels is never clipped by the converter: a
// sample past the knee (-0.9 dBFS) bends smoothly towards the ceiling, just under full scale, and a mix that
// stays under the knee is left as it is. Each sample on its own: the same channels always render the same mix.
constexpr float kLimiterKnee = 0.9f;
// Together with the knee this gives the ceiling: tanh stays below 1, so the result stays within
// 0.9 + 0.0999.
constexpr float kLimiterRoom = 0.0999f;  // from the knee to the ceiling, 0.9999

void LimitPeaks(SystemImpl* s, float* out, unsigned frames) {
    const size_t samples = size_t(frames) * size_t(std::max(1, s->outputChannels));
    for (size_t i = 0; i < samples; ++i) {
        const float magnitude = std::fabs(out[i]);
        // Written as a negated test so that a value that is not a number is also left alone.
        if (!(magnitude > kLimiterKnee)) continue;
        // The curve leaves the knee with a slope of 1, so there is no audible corner. A magnitude
        // of 1.0 becomes about 0.976, and copysign then restores the sign.
        const float bent = kLimiterKnee + kLimiterRoom * std::tanh((magnitude - kLimiterKnee) / kLimiterRoom);
        out[i] = std::copysign(bent, out[i]);
    }
}

// Makes the next block of the mix; the caller holds the system's lock. The order matters: voices
// are set up and fed, OpenAL renders, the mix filters and limiter run on the result, the clock
// moves on, and only then are finished voices ended.
void RenderLocked(SystemImpl* s, float* out, unsigned frames) {
    ReverbProperties zone;
    bool zoneReverb = ZoneReverbAtListener(s, zone);
    if (zoneReverb) {
        SetReverbEffect(s->zoneReverbEffect, zone);
        alAuxiliaryEffectSloti(s->zoneReverbSlot, AL_EFFECTSLOT_EFFECT, ALint(s->zoneReverbEffect));
    }
    for (KitVoice& v : s->voices) {
        if (!v.inUse) continue;
        if (v.paused) {
            if (v.alPlaying) {
                ALint state = 0;
                alGetSourcei(v.source, AL_SOURCE_STATE, &state);
                // A voice can be marked paused while OpenAL still plays it. Stopping it here keeps
                // it out of the block about to be rendered, and its queue stays in place for the
                // resume.
                if (state == AL_PLAYING) alSourcePause(v.source);
            }
            continue;
        }
        // Runs before FeedVoice, so a source that starts in this block begins with its right gain,
        // position and filters.
        UpdateVoiceParameters(s, v, zoneReverb);
        FeedVoice(s, v, frames);
    }
    alcRenderSamplesSOFT(s->device, out, ALCsizei(frames));
    // Script filters on the top-level groups process the rendered mix.
    std::vector<ChannelGroupImpl*> top;
    // The master's units run first and then those of its direct children, all on the same buffer.
    // A unit playing as a channel of its own is left out, since its sound is already in the mix.
    top.push_back(s->master);
    for (ChannelGroupImpl* g : s->master->children) top.push_back(g);
    for (ChannelGroupImpl* g : top)
        for (DSPImpl* d : g->dsps)
            if (IsCustom(d) && IsLive(d) && !d->playingAsGenerator)
                RunCustomDSP(d, out, frames, s->outputChannels, s->scratchB);
    // After the filters, because they can raise the peaks again.
    if (s->limitPeaks) LimitPeaks(s, out, frames);
    s->clock += frames;
    // Channels whose data has run out and whose queue is played, or that reached their end time.
    for (KitVoice& v : s->voices) {
        if (!v.inUse) continue;
        bool ended = false;
        // Tested once per block against the clock that has just moved, so a channel ends at a
        // block edge. With blocks of 1024, an end time of 1500 takes effect once the clock is at
        // 2048. A paused channel ends this way as well.
        if (v.hasEnd && v.endDelay <= s->clock) ended = true;
        if (!ended && v.dataEnded && !v.paused) {
            ReclaimBuffers(v);
            ALint state = 0;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            // Data that has run out is not enough: the last buffers must also have played, or the
            // tail of the sound would be cut off.
            if (v.queued.empty() || state == AL_STOPPED) ended = true;
        }
        if (ended) EndVoice(s, v);
    }
}

// The float format of the mix's channel count on the output device; 0 when the device has none.
ALenum OutputFormatFor(int channels) {
    const char* name = nullptr;
    switch (channels) {
        case 1:
            name = "AL_FORMAT_MONO_FLOAT32";
            break;
        case 2:
            name = "AL_FORMAT_STEREO_FLOAT32";
            break;
        case 4:
            name = "AL_FORMAT_QUAD32";
            break;
        case 6:
            name = "AL_FORMAT_51CHN32";
            break;
        case 8:
            name = "AL_FORMAT_71CHN32";
            break;
        default:
            return 0;
    }
    const ALenum format = alGetEnumValue(name);
    return format == -1 ? 0 : format;
}

// The process's one output device, shared by its systems (each plays on a source of its own there).
struct SharedOutputDevice {
    std::mutex mutex;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    int users = 0;
};
// Allocated once and never deleted, so a system released while the program is shutting down still
// finds it.
SharedOutputDevice& OutputDevice() {
    static SharedOutputDevice* s_Device = new SharedOutputDevice();
    return *s_Device;
}

void CloseOutputDevice(SystemImpl* s) {
    if (s->outputContext == nullptr) return;
    SharedOutputDevice& output = OutputDevice();
    // Guards the user count and the shared device, as systems with separate locks can open and
    // close at the same time.
    std::lock_guard<std::mutex> lock(output.mutex);
    ALCcontext* previous = alcGetThreadContext();
    alcSetThreadContext(s->outputContext);
    alSourceStop(s->outputSource);
    // The buffers are detached before they are deleted, because OpenAL refuses to delete a buffer
    // that a source still holds.
    alSourcei(s->outputSource, AL_BUFFER, 0);
    alDeleteSources(1, &s->outputSource);
    alDeleteBuffers(ALsizei(s->outputBuffers.size()), s->outputBuffers.data());
    // The output context may be destroyed a few lines below, so it must not stay current on this
    // thread even if it was before.
    alcSetThreadContext(previous == s->outputContext ? nullptr : previous);
    s->outputContext = nullptr;
    s->outputSource = 0;
    s->outputBuffers.clear();
    s->freeOutputBuffers.clear();
    s_SystemsOnOutputDevice.fetch_sub(1);
    // The last system to leave closes the device. Until then the others go on playing through the
    // same context.
    if (--output.users > 0) return;
    alcDestroyContext(output.context);
    alcCloseDevice(output.device);
    output.context = nullptr;
    output.device = nullptr;
}

// The machine's default output device, fed by the mixer thread; false (said once) where there is none.
bool OpenOutputDevice(SystemImpl* s) {
    auto none = [](const char* why) {
        if (!s_SaidNoOutputDevice.exchange(true))
            std::printf("audio: %s; the sound is rendered without being heard\n", why);
        return false;
    };
    SharedOutputDevice& output = OutputDevice();
    std::lock_guard<std::mutex> lock(output.mutex);
    if (output.device == nullptr) {
        output.device = alcOpenDevice(nullptr);
        if (output.device == nullptr) return none("no output device");
        // The first system to open the device chooses its rate. Later systems share it, and OpenAL
        // converts their buffers, which carry their own rate.
        const ALCint attributes[] = {ALC_FREQUENCY, s->sampleRate, 0};
        output.context = alcCreateContext(output.device, attributes);
        if (output.context == nullptr) {
            alcCloseDevice(output.device);
            output.device = nullptr;
            return none("the output device cannot be used");
        }
    }
    ALCcontext* previous = alcGetThreadContext();
    alcSetThreadContext(output.context);
    const ALenum format = alIsExtensionPresent("AL_EXT_FLOAT32") ? OutputFormatFor(s->outputChannels) : 0;
    ALuint source = 0;
    // Four buffers bound the delay: at 1024 frames and 48000 Hz a full queue holds about 85 ms.
    std::vector<ALuint> buffers(4, 0);
    if (format != 0) {
        alGenSources(1, &source);
        alGenBuffers(ALsizei(buffers.size()), buffers.data());
        // The mix is already placed in its channels: played as it is.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    }
    const bool ok = format != 0 && alGetError() == AL_NO_ERROR;
    // The thread's earlier context comes back before the failure path below may destroy the output
    // context.
    alcSetThreadContext(previous);
    if (!ok) {
        if (output.users == 0) {
            alcDestroyContext(output.context);
            alcCloseDevice(output.device);
            output.context = nullptr;
            output.device = nullptr;
        }
        return none("the output device takes no float samples");
    }
    ++output.users;
    s->outputContext = output.context;
    s->outputSource = source;
    s->outputFormat = format;
    s->outputBuffers = buffers;
    s->freeOutputBuffers = buffers;
    s_SystemsOnOutputDevice.fetch_add(1);
    return true;
}

// A rendered buffer onto the output device's queue; a queue still full drops it (the device runs slower than
// the mixer's clock), an empty one restarts the source (it ran dry).
void PlayOnOutputDevice(SystemImpl* s, const float* samples, unsigned frames) {
    if (s->outputContext == nullptr) return;
    alcSetThreadContext(s->outputContext);
    ALint processed = 0;
    alGetSourcei(s->outputSource, AL_BUFFERS_PROCESSED, &processed);
    // Finished buffers are collected first, since they may be the only free ones for the samples
    // at hand.
    while (processed-- > 0) {
        ALuint done = 0;
        alSourceUnqueueBuffers(s->outputSource, 1, &done);
        if (done != 0) s->freeOutputBuffers.push_back(done);
    }
    if (!s->freeOutputBuffers.empty()) {
        const ALuint buffer = s->freeOutputBuffers.back();
        s->freeOutputBuffers.pop_back();
        alBufferData(buffer, s->outputFormat, samples,
                     ALsizei(size_t(frames) * size_t(s->outputChannels) * sizeof(float)), s->sampleRate);
        alSourceQueueBuffers(s->outputSource, 1, &buffer);
        ALint state = 0;
        alGetSourcei(s->outputSource, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) alSourcePlay(s->outputSource);
    }
    // Clears errors left in the output context, then hands the thread back to the system's own
    // context, which the code after this call expects to be current.
    alGetError();
    alcSetThreadContext(s->context);
}

// Renders one buffer per buffer period until close sets mixerStop. The lock is held only while
// rendering and queueing and is released for the sleep, which is when other threads get their
// calls in.
void MixerThreadMain(SystemImpl* s) {
    std::vector<float> buffer;
    auto next = std::chrono::steady_clock::now();
    while (!s->mixerStop.load()) {
        unsigned frames;
        {
            KitLock lock(s);
            frames = s->dspBufferLength;
            buffer.resize(size_t(frames) * size_t(s->outputChannels));
            RenderLocked(s, buffer.data(), frames);
            PlayOnOutputDevice(s, buffer.data(), frames);
        }
        // The due time is advanced by a fixed step, not taken from the present, so time spent
        // rendering does not add up as drift. 1024 frames at 48000 Hz step by 21333 microseconds.
        next += std::chrono::microseconds(int64_t(1e6 * frames / s->sampleRate));
        std::this_thread::sleep_until(next);
        // A short delay is made up by rendering without a pause. After more than 250 ms, for
        // example when the process was suspended, the schedule starts afresh instead of producing
        // a long burst of buffers.
        if (std::chrono::steady_clock::now() > next + std::chrono::milliseconds(250))
            next = std::chrono::steady_clock::now();
    }
    alcSetThreadContext(nullptr);
}

// Must agree with OutputChannelCount for each mode. OpenAL writes as many channels as this asks
// for, while buffer sizes are worked out from the other.
ALCint ChannelsForSpeakerMode(int mode) {
    switch (mode) {
        case kSpeakerMono:
            return ALC_MONO_SOFT;
        case kSpeakerQuad:
            return ALC_QUAD_SOFT;
        case kSpeaker5Point1:
            return ALC_5POINT1_SOFT;
        case kSpeaker7Point1:
            return ALC_7POINT1_SOFT;
        default:
            return ALC_STEREO_SOFT;
    }
}
int OutputChannelCount(int mode) {
    switch (mode) {
        case kSpeakerMono:
            return 1;
        case kSpeakerQuad:
            return 4;
        case kSpeaker5Point1:
            return 6;
        case kSpeaker7Point1:
            return 8;
        default:
            return 2;
    }
}

// The decoder of a sound read from memory, user callbacks or a file. A sample's memory is read in place
// (`inPlace`: it is decoded whole before the caller's block goes); a stream keeps its own copy.
Result OpenSoundDecoder(const char* nameOrData, uint32_t mode, const CreateSoundExInfo& info, bool inPlace,
                        std::unique_ptr<Decoder>* out) {
    Result result = kOK;
    std::unique_ptr<ByteSource> source;
    if (mode & kOpenMemory) {
        // A memory sound has to state its size, as nothing in the bytes is trusted to end them.
        // For a file, by contrast, a length of 0 means up to its end.
        if (nameOrData == nullptr || info.length == 0) return kErrInvalidParam;
        source = inPlace ? MakeMemoryViewSource(nameOrData, info.length) : MakeMemorySource(nameOrData, info.length);
    } else if (info.useropen != nullptr) {
        source = MakeUserSource(info, nameOrData, &result);
        if (!source) return result;
    } else {
        if (nameOrData == nullptr) return kErrInvalidParam;
        std::string path;
        if (mode & kUnicode) {
            // UTF-16 with a double zero terminator: this layer reads the ASCII/BMP path back to UTF-8.
            const uint16_t* w = reinterpret_cast<const uint16_t*>(nameOrData);
            // Units below 0x80 stay one byte, those below 0x800 become two and the others three:
            // 0xE9 turns into C3 A9. At most 4096 units are taken.
            for (size_t i = 0; w[i] != 0 && i < 4096; ++i) {
                uint32_t c = w[i];
                if (c < 0x80)
                    path += char(c);
                else if (c < 0x800) {
                    path += char(0xC0 | (c >> 6));
                    path += char(0x80 | (c & 0x3F));
                } else {
                    path += char(0xE0 | (c >> 12));
                    path += char(0x80 | ((c >> 6) & 0x3F));
                    path += char(0x80 | (c & 0x3F));
                }
            }
        } else {
            path = nameOrData;
        }
        source = MakeFileSource(path, info.fileoffset, info.length);
        if (!source) return kErrFileNotFound;
    }
    if (mode & kOpenRaw)
        *out = OpenRawDecoder(std::move(source), info.format, info.numchannels, info.defaultfrequency, &result);
    else
        *out = OpenDecoder(std::move(source), info.suggestedsoundtype, &result);
    // A missing decoder is reported as a failure even when the opener left the result at kOK, so
    // callers may use the decoder whenever they get kOK.
    if (!*out) return result == kOK ? kErrFormat : result;
    return kOK;
}

// Every frame of a sample. A length the decoder knows is decoded straight into a block of that size; a
// decoder that knows none, or gives more than it said, grows a list of frames first.
Result DecodeWhole(Decoder& decoder, KitFloatBlock& pcm, uint64_t* lengthFrames) {
    // Thirty minutes at 48000 Hz, or 86,400,000 frames. A length above this is not allocated up
    // front; such a sound goes through the growing list and fails only if the frames really come.
    constexpr uint64_t kMaxSampleFrames = uint64_t(48000) * 60 * 30;
    const size_t channels = size_t(decoder.channels);
    size_t done = 0;
    if (decoder.lengthFrames > 0 && decoder.lengthFrames <= kMaxSampleFrames) {
        const size_t known = size_t(decoder.lengthFrames);
        if (!pcm.Allocate(known * channels, kMemSample)) return kErrMemory;
        while (done < known) {
            const size_t got = decoder.Read(pcm.data + done * channels, known - done);
            // The data may stop short of its stated length. With 1000 frames stated and 800
            // present, the loop ends here and 800 becomes the length.
            if (got == 0) break;
            done += got;
        }
    }
    std::vector<float> probe(channels);  // is there more than the length said?
    size_t got = decoder.Read(probe.data(), 1);
    // Nothing follows, so the block is already right. The count shrinks to what was read, and the
    // memory keeps its first size. An empty sound also ends here, with 0 frames.
    if (got == 0) {
        pcm.count = done * channels;
        *lengthFrames = done;
        return kOK;
    }
    // Copies what was decoded so far, because the Allocate below frees the old block. The probed
    // frame goes in next, as the decoder has already moved past it.
    std::vector<float> frames(pcm.data, pcm.data + done * channels);
    frames.insert(frames.end(), probe.begin(), probe.end());
    std::vector<float> chunk(4096 * channels);
    for (;;) {
        // Checked before each read, so a decoder that never ends cannot use up all memory.
        if (frames.size() / channels > kMaxSampleFrames) return kErrMemory;
        got = decoder.Read(chunk.data(), 4096);
        if (got == 0) break;
        frames.insert(frames.end(), chunk.begin(), chunk.begin() + ptrdiff_t(got * channels));
    }
    *lengthFrames = frames.size() / channels;
    if (!pcm.Allocate(frames.size(), kMemSample)) return kErrMemory;
    if (!frames.empty()) std::memcpy(pcm.data, frames.data(), frames.size() * sizeof(float));
    return kOK;
}

// The caller holds the lock. The new sound stays in a unique_ptr until it is in the system's list,
// so each early return frees it without further work.
Result CreateSoundLocked(SystemImpl* s, const char* nameOrData, uint32_t mode, CreateSoundExInfo* ex, Sound** out) {
    *out = nullptr;
    CreateSoundExInfo info;
    if (ex) info = *ex;
    auto sound = std::make_unique<SoundImpl>();
    sound->system = s;
    sound->mode = mode;
    if (mode & kOpenUser) {
        // Script-generated: the format comes from the info; samples come from the read callback.
        if (info.numchannels < 1 || info.numchannels > 8 || info.defaultfrequency < 1 ||
            info.pcmreadcallback == nullptr)
            return kErrInvalidParam;
        sound->channels = info.numchannels;
        sound->frequency = float(info.defaultfrequency);
        sound->type = kTypeUnknown;
        sound->format = kFormatPCMFloat;
        sound->bits = 32;
        // Script sounds deliver float frames of 4 bytes per channel: 384000 bytes in stereo are
        // 48000 frames.
        sound->lengthFrames = info.length / (unsigned(info.numchannels) * 4u);
        // Counted as a stream because the callback has one position, so only one channel can play
        // the sound at a time.
        sound->isStream = true;
        sound->pcmRead = info.pcmreadcallback;
        sound->pcmSetPos = info.pcmsetposcallback;
        sound->userData = info.userdata;
        s->sounds.push_back(sound.get());
        *out = sound.release();
        return kOK;
    }
    std::unique_ptr<Decoder> decoder;
    const bool isStream = (mode & kCreateStream) != 0;
    // A sample may read the caller's memory in place because it is fully decoded before this
    // function returns. A stream reads on while it plays and needs its own copy.
    Result result = OpenSoundDecoder(nameOrData, mode, info, !isStream, &decoder);
    if (result != kOK) return result;
    sound->type = decoder->type;
    sound->format = decoder->format;
    sound->channels = decoder->channels;
    sound->bits = decoder->bits;
    sound->frequency = float(decoder->sampleRate);
    sound->lengthFrames = decoder->lengthFrames;
    sound->isStream = isStream;
    if (sound->isStream) {
        sound->decoder = std::move(decoder);
    } else {
        // Samples and compressed samples are decoded whole at creation (see the README).
        result = DecodeWhole(*decoder, sound->pcm, &sound->lengthFrames);
        if (result != kOK) return result;
    }
    // Added to the list while the unique_ptr still owns it; if the list cannot grow, the sound is
    // freed and not lost.
    s->sounds.push_back(sound.get());
    *out = sound.release();
    return kOK;
}

}  // namespace

// A sample's format and frames, decoded away from any system.
struct DecodedSound {
    uint32_t mode = 0;
    int type = 0, format = 0, channels = 0, bits = 0;
    float frequency = 48000.0f;
    uint64_t lengthFrames = 0;
    KitFloatBlock pcm;
};

Result DecodeSound(const char* nameOrData, uint32_t mode, CreateSoundExInfo* ex, DecodedSound** decoded) {
    *decoded = nullptr;
    // Streams and script-generated sounds read while they play: there is nothing to decode ahead.
    if (mode & (kCreateStream | kOpenUser)) return kErrInvalidParam;
    CreateSoundExInfo info;
    if (ex) info = *ex;
    std::unique_ptr<Decoder> decoder;
    Result result = OpenSoundDecoder(nameOrData, mode, info, true, &decoder);
    if (result != kOK) return result;
    // The kit's allocator is called on this thread, so installed memory callbacks must cope with
    // loader threads as well as the main one.
    auto out = std::make_unique<DecodedSound>();
    out->mode = mode;
    out->type = decoder->type;
    out->format = decoder->format;
    out->channels = decoder->channels;
    out->bits = decoder->bits;
    out->frequency = float(decoder->sampleRate);
    result = DecodeWhole(*decoder, out->pcm, &out->lengthFrames);
    if (result != kOK) return result;
    *decoded = out.release();
    return kOK;
}

void ReleaseDecodedSound(DecodedSound* decoded) { delete decoded; }

// --- System ------------------------------------------------------------------------------------------

namespace {
// The systems a mix capture adds up, while one is started.
struct MixCaptureState {
    // Taken before any system's lock in CaptureMix. Code that holds a system's lock must therefore
    // not wait for this one, or the two threads could block each other.
    std::mutex mutex;
    bool started = false;
    int sampleRate = 48000;
    bool saidLeftOut = false;
    std::vector<SystemImpl*> systems;
    std::vector<float> scratch;
};
MixCaptureState& MixCapture() {
    // Never deleted, so systems released during shutdown can still take themselves off the list.
    static auto* s_State = new MixCaptureState();
    return *s_State;
}
}  // namespace

void StartMixCapture(int sampleRate) {
    MixCaptureState& capture = MixCapture();
    std::lock_guard<std::mutex> lock(capture.mutex);
    capture.started = true;
    capture.sampleRate = sampleRate > 0 ? sampleRate : 48000;
}

void StopMixCapture() {
    MixCaptureState& capture = MixCapture();
    std::lock_guard<std::mutex> lock(capture.mutex);
    capture.started = false;
}

bool MixCaptureStarted() {
    MixCaptureState& capture = MixCapture();
    std::lock_guard<std::mutex> lock(capture.mutex);
    return capture.started;
}

int MixCaptureSampleRate() {
    MixCaptureState& capture = MixCapture();
    std::lock_guard<std::mutex> lock(capture.mutex);
    return capture.sampleRate;
}

void CaptureMix(unsigned frames, float* stereo) {
    // Zeroed before anything can be skipped, so the caller gets silence when there is no system to
    // hear.
    std::fill(stereo, stereo + size_t(frames) * 2, 0.0f);
    MixCaptureState& capture = MixCapture();
    std::lock_guard<std::mutex> lock(capture.mutex);
    for (SystemImpl* s : capture.systems) {
        KitLock kit(s);
        // Advances the system's clock by the same number of frames, just as a mixer thread's
        // render would, so delays and channel ends work in step with the capture.
        if (!s->initialized || frames == 0) continue;
        if (s->sampleRate != capture.sampleRate) {
            if (!capture.saidLeftOut)
                std::printf("audio: a system at %d Hz is left out of the %d Hz mix capture\n", s->sampleRate,
                            capture.sampleRate);
            capture.saidLeftOut = true;
            continue;
        }
        const size_t channels = size_t(std::max(1, s->outputChannels));
        capture.scratch.resize(size_t(frames) * channels);
        RenderLocked(s, capture.scratch.data(), frames);
        for (size_t f = 0; f < frames; ++f) {
            const float* in = &capture.scratch[f * channels];
            stereo[f * 2] += in[0];
            // Front left and right are the first two channels of a frame. A mono system has only
            // one, which goes to both sides.
            stereo[f * 2 + 1] += channels > 1 ? in[1] : in[0];
        }
    }
}

Result System_Create(System** system) {
    auto* impl = new SystemImpl();
    impl->manualRender = s_ManualRenderDefault.load();
    impl->limitPeaks = s_PeakLimitDefault.load();
    MixCaptureState& capture = MixCapture();
    {
        std::lock_guard<std::mutex> lock(capture.mutex);
        if (capture.started) {
            // Overrides the default, because a mixer thread would take blocks the capture should
            // get. The system joins the list before init, and CaptureMix passes over it until it
            // is initialized.
            impl->manualRender = true;
            capture.systems.push_back(impl);
        }
    }
    *system = &impl->facade;
    return kOK;
}

Result System::setOutput(int output) {
    KitLock lock(m_Impl);
    if (m_Impl->initialized) return kErrInitialized;
    m_Impl->output = output;
    return kOK;
}

Result System::getNumDrivers(int* count) {
    KitLock lock(m_Impl);
    *count = m_Impl->output == kOutputNoSound ? 0 : m_Impl->driverCount;
    return kOK;
}

Result System::getDriver(int* driver) {
    *driver = 0;
    return kOK;
}

Result System::setDriver(int driver) {
    KitLock lock(m_Impl);
    // Driver 0 is accepted even when no driver is present, so choosing the default does not fail
    // on a machine without one.
    if (driver < 0 || driver >= std::max(1, m_Impl->driverCount)) return kErrInvalidParam;
    return kOK;
}

Result System::getDriverCaps(int driver, unsigned int* caps, int* minFrequency, int* maxFrequency, int* speakerMode) {
    KitLock lock(m_Impl);
    if (driver < 0 || (driver >= m_Impl->driverCount && m_Impl->driverCount > 0)) return kErrInvalidParam;
    if (caps) *caps = 0;
    if (minFrequency) *minFrequency = 8000;
    if (maxFrequency) *maxFrequency = 192000;
    if (speakerMode) *speakerMode = m_Impl->driverSpeakerMode;
    return kOK;
}

Result System::setSpeakerMode(int mode) {
    KitLock lock(m_Impl);
    // The context is created for a fixed channel layout, so the mode can only change before init.
    if (m_Impl->initialized) return kErrInitialized;
    if (mode == kSpeakerRaw || mode == kSpeakerSurround || mode < 0 || mode > kSpeakerPrologic)
        return kErrInvalidSpeaker;
    m_Impl->speakerMode = mode;
    return kOK;
}

Result System::getSpeakerMode(int* mode) {
    *mode = m_Impl->speakerMode;
    return kOK;
}

Result System::setDSPBufferSize(unsigned int length, int count) {
    KitLock lock(m_Impl);
    if (m_Impl->initialized) return kErrInitialized;
    // The length is the number of frames per mixer block and therefore also how finely channel
    // ends are timed. At 48000 Hz the range runs from about 1.3 ms to 341 ms.
    if (length < 64 || length > 16384 || count < 2) return kErrInvalidParam;
    m_Impl->dspBufferLength = length;
    m_Impl->dspBufferCount = count;
    return kOK;
}

Result System::getDSPBufferSize(unsigned int* length, int* count) {
    if (length) *length = m_Impl->dspBufferLength;
    if (count) *count = m_Impl->dspBufferCount;
    return kOK;
}

Result System::setSoftwareFormat(int sampleRate, int maxInputChannels) {
    KitLock lock(m_Impl);
    if (m_Impl->initialized) return kErrInitialized;
    if (sampleRate < 8000 || sampleRate > 192000 || maxInputChannels < 1 || maxInputChannels > 8)
        return kErrInvalidParam;
    m_Impl->sampleRate = sampleRate;
    m_Impl->maxInputChannels = maxInputChannels;
    return kOK;
}

Result System::getSoftwareFormat(int* sampleRate, int* outputChannels, int* maxInputChannels) {
    if (sampleRate) *sampleRate = m_Impl->sampleRate;
    if (outputChannels) *outputChannels = m_Impl->outputChannels;
    if (maxInputChannels) *maxInputChannels = m_Impl->maxInputChannels;
    return kOK;
}

Result System::init(int maxChannels, uint32_t flags, void* extraDriverData) {
    SystemImpl* s = m_Impl;
    // A plain lock instead of KitLock, as there is no context yet to make current. It is held to
    // the end, so the new mixer thread waits until init has returned.
    std::lock_guard<std::recursive_mutex> guard(s->mutex);
    if (s->initialized) return kErrInitialized;
    // A handle has 12 bits for the index plus one, so 4095 is the highest number of voices it can
    // name.
    if (maxChannels < 1 || maxChannels > 4095) return kErrInvalidParam;
    if (extraDriverData != nullptr) {
        // The caller's block must hold at least 8 bytes. GetSessionRequest later reads the first 6
        // of them.
        std::memcpy(s->session, extraDriverData, 8);
        s->hasSession = true;
    }
    // The loopback device renders only when asked; no output device is opened.
    s->device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (s->device == nullptr) return kErrOutputInit;
    // Worked out before the context is made, with the same speaker mode as the attribute list
    // below, since the render buffers are sized from it.
    s->outputChannels = OutputChannelCount(s->speakerMode);
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ChannelsForSpeakerMode(s->speakerMode),
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 s->sampleRate,
                                 ALC_MAX_AUXILIARY_SENDS,
                                 kMaxEffectSends + 1,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 ALC_MONO_SOURCES,
                                 maxChannels + 8,
                                 0};
    s->context = alcCreateContext(s->device, attributes);
    if (s->context == nullptr) {
        alcCloseDevice(s->device);
        s->device = nullptr;
        return kErrOutputInit;
    }
    ALCcontext* previousContext = alcGetThreadContext();
    alcSetThreadContext(s->context);
    s->hasSourceRadius = alIsExtensionPresent("AL_EXT_SOURCE_RADIUS") == AL_TRUE;
    alDistanceModel(AL_NONE);  // the engine's rolloff sets each channel's gain
    alDopplerFactor(s->dopplerScale);
    s->voices.assign(size_t(maxChannels), KitVoice{});
    for (KitVoice& v : s->voices) {
        // Sources sit relative to the listener and have no distance falloff, because
        // UpdateVoiceParameters already gives positions in the listener's frame and puts the
        // distance into the gain.
        alGenSources(1, &v.source);
        alGenBuffers(kBuffersPerVoice, v.buffers);
        v.freeBuffers.assign(v.buffers, v.buffers + kBuffersPerVoice);
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 0.0f);
    }
    if (alGetError() != AL_NO_ERROR) {
        alcSetThreadContext(previousContext);
        return kErrMemory;
    }
    alGenEffects(1, &s->zoneReverbEffect);
    alEffecti(s->zoneReverbEffect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
    alGenAuxiliaryEffectSlots(1, &s->zoneReverbSlot);
    // A missing zone reverb does not stop the system. The error is dropped so that a later check,
    // such as the one in createDSPByType, does not mistake it for its own.
    alGetError();
    auto* master = new ChannelGroupImpl();
    master->system = s;
    master->name = "ChannelGroup";
    master->isMaster = true;
    s->master = master;
    s->initialized = true;
    s->clock = 0;
    (void)flags;
    alcSetThreadContext(previousContext);
    // The thread starts last, when voices, master group and clock are ready for its first block.
    // With manual rendering no thread starts, and frames come only from renderSamples or
    // CaptureMix.
    if (!s->manualRender && (flags & kInitManualRender) == 0) {
        if (s_AudioOutput.load() == AudioOutput::DefaultDevice) OpenOutputDevice(s);
        // A previous close leaves this true, and a new thread would end at once without the reset.
        s->mixerStop = false;
        s->mixer = std::thread(&MixerThreadMain, s);
    }
    return kOK;
}

Result System::setStreamBufferSize(unsigned int size, int unit) {
    (void)unit;
    if (size == 0) return kErrInvalidParam;
    m_Impl->streamBufferSize = size;
    return kOK;
}

Result System::setCallback(SystemCallback callback) {
    KitLock lock(m_Impl);
    m_Impl->callback = callback;
    return kOK;
}

Result System::set3DRolloffCallback(RolloffCallback callback) {
    KitLock lock(m_Impl);
    m_Impl->rolloff = callback;
    return kOK;
}

Result System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale) {
    KitLock lock(m_Impl);
    // A rolloff scale of 0 is allowed and switches off distance falloff in the built-in curve.
    if (dopplerScale < 0 || distanceFactor <= 0 || rolloffScale < 0) return kErrInvalidParam;
    m_Impl->dopplerScale = dopplerScale;
    m_Impl->distanceFactor = distanceFactor;
    m_Impl->rolloffScale = rolloffScale;
    // Needs the system's context to be current, which KitLock has seen to. Before init the value
    // is only stored, and init applies it.
    if (m_Impl->context) alDopplerFactor(dopplerScale);
    return kOK;
}

Result System::set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
                                       const Vector* forward, const Vector* up) {
    KitLock lock(m_Impl);
    if (listener != 0) return kErrInvalidParam;
    if (position) m_Impl->listenerPosition = *position;
    if (velocity) m_Impl->listenerVelocity = *velocity;
    // Forward and up are replaced only as a pair, since changing one alone could leave them no
    // longer at right angles. They are stored without being normalised.
    if (forward && up) {
        m_Impl->listenerForward = *forward;
        m_Impl->listenerUp = *up;
    }
    return kOK;
}

Result System::get3DListenerAttributes(int listener, Vector* position, Vector* velocity, Vector* forward, Vector* up) {
    KitLock lock(m_Impl);
    if (listener != 0) return kErrInvalidParam;
    if (position) *position = m_Impl->listenerPosition;
    if (velocity) *velocity = m_Impl->listenerVelocity;
    if (forward) *forward = m_Impl->listenerForward;
    if (up) *up = m_Impl->listenerUp;
    return kOK;
}

Result System::getMasterChannelGroup(ChannelGroup** group) {
    KitLock lock(m_Impl);
    if (!m_Impl->initialized) return kErrUninitialized;
    *group = m_Impl->master;
    return kOK;
}

Result System::createChannelGroup(const char* name, ChannelGroup** group) {
    KitLock lock(m_Impl);
    if (!m_Impl->initialized) return kErrUninitialized;
    auto* g = new ChannelGroupImpl();
    g->system = m_Impl;
    g->name = name ? name : "";
    // A new group plays into the master until it is added elsewhere.
    g->parent = m_Impl->master;
    m_Impl->master->children.push_back(g);
    m_Impl->groups.push_back(g);
    *group = g;
    return kOK;
}

Result System::createSound(const char* nameOrData, uint32_t mode, CreateSoundExInfo* exInfo, Sound** sound) {
    KitLock lock(m_Impl);
    if (!m_Impl->initialized) return kErrUninitialized;
    return CreateSoundLocked(m_Impl, nameOrData, mode, exInfo, sound);
}

Result System::createDecodedSound(DecodedSound* decoded, Sound** out) {
    *out = nullptr;
    if (decoded == nullptr) return kErrInvalidParam;
    KitLock lock(m_Impl);
    if (!m_Impl->initialized) return kErrUninitialized;
    auto sound = std::make_unique<SoundImpl>();
    sound->system = m_Impl;
    sound->mode = decoded->mode;
    sound->type = decoded->type;
    sound->format = decoded->format;
    sound->channels = decoded->channels;
    sound->bits = decoded->bits;
    sound->frequency = decoded->frequency;
    sound->lengthFrames = decoded->lengthFrames;
    // Moves the frames without copying, so the time under the lock does not grow with the sound's
    // length.
    sound->pcm.Take(decoded->pcm);
    // Keeps the emptied object consistent: a second call with it makes a sound of 0 frames and not
    // one that reads a null block.
    decoded->lengthFrames = 0;
    m_Impl->sounds.push_back(sound.get());
    *out = sound.release();
    return kOK;
}

Result System::createDSP(const DSPDescription* description, DSP** dsp) {
    KitLock lock(m_Impl);
    if (!m_Impl->initialized) return kErrUninitialized;
    if (description == nullptr || description->read == nullptr) return kErrInvalidParam;
    auto* d = new DSPImpl();
    d->system = m_Impl;
    d->read = description->read;
    d->userData = description->userData;
    m_Impl->dsps.push_back(d);
    *dsp = d;
    return kOK;
}

Result System::createDSPByType(int type, DSP** dsp) {
    KitLock lock(m_Impl);
    if (!m_Impl->initialized) return kErrUninitialized;
    ALenum effectType = AL_EFFECT_NULL;
    switch (type) {
        case kDSPTypeLowPass:
        case kDSPTypeHighPass:
            break;
        case kDSPTypeEcho:
            effectType = AL_EFFECT_ECHO;
            break;
        case kDSPTypeDistortion:
            effectType = AL_EFFECT_DISTORTION;
            break;
        case kDSPTypeChorus:
            effectType = AL_EFFECT_CHORUS;
            break;
        case kDSPTypeSFXReverb:
            effectType = AL_EFFECT_EAXREVERB;
            break;
        default:
            return kErrUnsupported;
    }
    auto* d = new DSPImpl();
    d->system = m_Impl;
    d->type = type;
    if (type == kDSPTypeLowPass || type == kDSPTypeHighPass) {
        d->params[0] = 5000.0f;
        d->params[1] = 1.0f;
    }
    if (effectType != AL_EFFECT_NULL) {
        alGenEffects(1, &d->alEffect);
        alEffecti(d->alEffect, AL_EFFECT_TYPE, effectType);
        alGenAuxiliaryEffectSlots(1, &d->alSlot);
        // One check covers the calls above, as OpenAL remembers the first error until it is asked.
        if (alGetError() != AL_NO_ERROR) {
            if (d->alEffect) alDeleteEffects(1, &d->alEffect);
            delete d;
            return kErrMemory;
        }
    }
    m_Impl->dsps.push_back(d);
    *dsp = d;
    return kOK;
}

Result System::createReverb(Reverb** reverb) {
    KitLock lock(m_Impl);
    if (!m_Impl->initialized) return kErrUninitialized;
    auto* r = new ReverbImpl();
    r->system = m_Impl;
    m_Impl->reverbs.push_back(r);
    *reverb = r;
    return kOK;
}

namespace {
KitVoice* TakeFreeVoice(SystemImpl* s) {
    // Takes the lowest free slot. Playing channels are not cut off to make room, whatever their
    // priority; the caller reports kErrChannelAlloc instead.
    for (KitVoice& v : s->voices)
        if (!v.inUse) return &v;
    return nullptr;
}
// Puts a reused slot back to its defaults, so nothing of the last channel carries over. Mode,
// frequency and the sound or generator are left for playSound and playDSP to set, and the mixer
// cannot see the half-filled voice because they hold the lock.
void StartVoice(SystemImpl* s, KitVoice& v, bool paused) {
    ResetSourceQueue(v);
    v.inUse = true;
    v.paused = paused;
    v.dataEnded = false;
    v.muted = false;
    v.volume = 1.0f;
    v.pan = 0.0f;
    v.panLevel = 1.0f;
    v.spread = 0.0f;
    v.doppler = 1.0f;
    v.minDistance = 1.0f;
    v.maxDistance = 10000.0f;
    v.priority = 128;
    v.position = v.velocity = Vector{0, 0, 0};
    v.hasStart = v.hasEnd = false;
    v.startDelay = v.endDelay = 0;
    v.samplePosition = 0;
    v.reverbRoom = 0;
    v.userData = nullptr;
    // Forces the first update to send everything, as the OpenAL source still has the last
    // channel's pitch, filter and sends.
    v.sentValid = false;
    v.group = s->master;
}
}  // namespace

Result System::playSound(int channelIndex, Sound* sound, bool paused, Channel* channel) {
    SystemImpl* s = m_Impl;
    KitLock lock(s);
    if (!s->initialized) return kErrUninitialized;
    if (sound == nullptr || channel == nullptr) return kErrInvalidParam;
    (void)channelIndex;
    auto* snd = static_cast<SoundImpl*>(sound);
    if (snd->isStream) {
        // A stream feeds one channel: a new play takes it from the old one.
        for (KitVoice& other : s->voices)
            if (other.inUse && other.sound == snd) EndVoice(s, other);
        // Rewinds only after the old channel has ended, since both share one decoder position.
        // Ending it first also frees a slot for the search below.
        if (snd->decoder) snd->decoder->SeekFrame(0);
        if (snd->pcmSetPos) snd->pcmSetPos(snd, 0, 0, kTimeUnitPCM);
    }
    KitVoice* v = TakeFreeVoice(s);
    if (v == nullptr) return kErrChannelAlloc;
    StartVoice(s, *v, paused);
    v->sound = snd;
    // Copied at the start of the play, so Sound::setMode changes later plays while
    // Channel::setMode changes this one.
    v->mode = snd->mode;
    v->frequency = snd->frequency;
    v->priority = snd->priority;
    ++snd->voiceCount;
    *channel = Channel(&s->facade, HandleOf(s, *v));
    return kOK;
}

Result System::playDSP(int channelIndex, DSP* dsp, bool paused, Channel* channel) {
    SystemImpl* s = m_Impl;
    KitLock lock(s);
    if (!s->initialized) return kErrUninitialized;
    auto* d = static_cast<DSPImpl*>(dsp);
    if (d == nullptr || !IsCustom(d) || channel == nullptr) return kErrInvalidParam;
    (void)channelIndex;
    KitVoice* v = TakeFreeVoice(s);
    if (v == nullptr) return kErrChannelAlloc;
    StartVoice(s, *v, paused);
    v->generator = d;
    // Generators are 2D and never report an end of data. Such a channel plays until it is stopped,
    // its unit is released or its end time comes.
    v->mode = kMode2D | kLoopNormal;
    v->frequency = float(s->sampleRate);
    d->playingAsGenerator = true;
    *channel = Channel(&s->facade, HandleOf(s, *v));
    return kOK;
}

Result System::getDSPClock(unsigned int* hi, unsigned int* lo) {
    // The two halves come from a single reading under the lock, so they belong together. A clock
    // of 4294967301 gives hi 1 and lo 5, the same form setDelay takes.
    KitLock lock(m_Impl);
    *hi = unsigned(m_Impl->clock >> 32);
    *lo = unsigned(m_Impl->clock & 0xFFFFFFFFu);
    return kOK;
}

Result System::update() {
    KitLock lock(m_Impl);
    // There is no work to do here, as mixing happens on the mixer thread or in the render calls.
    // The call only reports whether the system is ready.
    if (!m_Impl->initialized) return kErrUninitialized;
    return kOK;
}

Result System::renderSamples(float* out, unsigned int frames) {
    KitLock lock(m_Impl);
    if (!m_Impl->initialized) return kErrUninitialized;
    if (frames == 0) return kOK;
    // The buffer must hold frames times the output channels, so 1024 frames of 5.1 need 6144
    // floats.
    RenderLocked(m_Impl, out, frames);
    return kOK;
}

Result System::close() {
    SystemImpl* s = m_Impl;
    // The thread is joined before the lock is taken, because it needs that lock to finish its
    // block. For the same reason close must not be called from a callback on the mixer thread or
    // with the system's lock held.
    if (s->mixer.joinable()) {
        s->mixerStop = true;
        s->mixer.join();
    }
    CloseOutputDevice(s);
    KitLock lock(s);
    if (!s->initialized) return kOK;
    // Voices end first, while their sounds and generators still exist, because EndVoice writes to
    // both.
    for (KitVoice& v : s->voices)
        if (v.inUse) EndVoice(s, v);
    for (KitVoice& v : s->voices) {
        // Sources go before their buffers, and before the effect slots further down, since OpenAL
        // refuses to delete an object a source still uses.
        alDeleteSources(1, &v.source);
        alDeleteBuffers(kBuffersPerVoice, v.buffers);
        if (v.directFilter) alDeleteFilters(1, &v.directFilter);
    }
    s->voices.clear();
    // Everything the system made is deleted here, so pointers to sounds, units, reverbs and groups
    // are dead after close, even if they were never released.
    for (SoundImpl* snd : s->sounds) delete snd;
    s->sounds.clear();
    for (DSPImpl* d : s->dsps) {
        if (d->alSlot) alDeleteAuxiliaryEffectSlots(1, &d->alSlot);
        if (d->alEffect) alDeleteEffects(1, &d->alEffect);
        delete d;
    }
    s->dsps.clear();
    for (ReverbImpl* r : s->reverbs) delete r;
    s->reverbs.clear();
    for (ChannelGroupImpl* g : s->groups) delete g;
    s->groups.clear();
    delete s->master;
    s->master = nullptr;
    if (s->zoneReverbSlot) alDeleteAuxiliaryEffectSlots(1, &s->zoneReverbSlot);
    if (s->zoneReverbEffect) alDeleteEffects(1, &s->zoneReverbEffect);
    s->zoneReverbSlot = s->zoneReverbEffect = 0;
    // The context is taken off this thread before it is destroyed. Afterwards the pointers are
    // null, so a later KitLock leaves the thread's context alone.
    alcSetThreadContext(nullptr);
    alcDestroyContext(s->context);
    alcCloseDevice(s->device);
    s->context = nullptr;
    s->device = nullptr;
    s->initialized = false;
    return kOK;
}

Result System::release() {
    // Returns with the system's lock free again, so the capture's lock below is not taken while
    // holding it.
    close();
    {
        MixCaptureState& capture = MixCapture();
        std::lock_guard<std::mutex> lock(capture.mutex);
        // Has to come before the delete: a capture running on another thread walks this list and
        // would otherwise use the freed system.
        capture.systems.erase(std::remove(capture.systems.begin(), capture.systems.end(), m_Impl),
                              capture.systems.end());
    }
    delete m_Impl;
    return kOK;
}

bool System::GetSessionRequest(uint32_t* category, uint8_t* forceSpeaker, uint8_t* forceMix) const {
    if (!m_Impl->hasSession) return false;
    // Copied by bytes, as the block has no alignment the code could rely on. Bytes 0 to 3 are the
    // category, 4 the speaker request and 5 the mixing request.
    std::memcpy(category, m_Impl->session, 4);
    *forceSpeaker = m_Impl->session[4];
    *forceMix = m_Impl->session[5];
    return true;
}

void System::SetAvailableDrivers(int count) {
    KitLock lock(m_Impl);
    m_Impl->driverCount = std::max(0, count);
}

void System::SetDriverSpeakerMode(int mode) {
    KitLock lock(m_Impl);
    m_Impl->driverSpeakerMode = mode;
}

Result System::NotifyDeviceListChanged() {
    SystemCallback callback;
    {
        KitLock lock(m_Impl);
        // Copied under the lock and called outside it, so a callback that waits for another thread
        // using this system does not block both.
        callback = m_Impl->callback;
    }
    return callback ? callback(this, kCallbackDeviceListChanged, nullptr, nullptr) : kOK;
}

int System::GetPlayingChannelCount() {
    KitLock lock(m_Impl);
    int n = 0;
    for (KitVoice& v : m_Impl->voices) n += v.inUse ? 1 : 0;
    return n;
}

// --- Channel -----------------------------------------------------------------------------------------

#define MORVA_KIT_CHANNEL_BEGIN                        \
    if (m_System == nullptr) return kErrInvalidHandle; \
    SystemImpl* s = m_System->impl();                  \
    KitLock lock(s);                                   \
    KitVoice* v = FindVoice(s, m_Handle);              \
    if (v == nullptr) return kErrInvalidHandle;

// The macro opens the Channel methods here: it turns the handle into a locked voice, or returns
// kErrInvalidHandle when the play is over. The lock lasts to the end of the method, so the mixer
// cannot end the voice in the meantime.
Result Channel::stop() {
    MORVA_KIT_CHANNEL_BEGIN
    EndVoice(s, *v);
    return kOK;
}
Result Channel::setPaused(bool paused) {
    MORVA_KIT_CHANNEL_BEGIN
    v->paused = paused;
    // A pause silences the source at once. A resume only clears the flag, and the next render
    // starts the source again.
    if (paused && v->alPlaying) alSourcePause(v->source);
    return kOK;
}
Result Channel::getPaused(bool* paused) {
    MORVA_KIT_CHANNEL_BEGIN
    *paused = v->paused;
    return kOK;
}
// A valid handle is the whole answer, and a paused channel also counts as playing. For an ended
// one the macro returns kErrInvalidHandle before the output is written.
Result Channel::isPlaying(bool* playing) {
    MORVA_KIT_CHANNEL_BEGIN
    *playing = true;
    return kOK;
}
Result Channel::getCurrentSound(Sound** sound) {
    MORVA_KIT_CHANNEL_BEGIN
    *sound = v->sound;
    return kOK;
}
Result Channel::setVolume(float volume) {
    MORVA_KIT_CHANNEL_BEGIN
    v->volume = std::max(0.0f, volume);
    return kOK;
}
Result Channel::setFrequency(float frequency) {
    MORVA_KIT_CHANNEL_BEGIN
    if (!std::isfinite(frequency)) return kErrInvalidParam;
    // Zero and negative values are stored as given, and VoicePitch holds them at the slowest
    // speed. Infinities and values that are not numbers were refused above, as they would go
    // straight into the pitch.
    v->frequency = frequency;
    return kOK;
}
Result Channel::setPan(float pan) {
    MORVA_KIT_CHANNEL_BEGIN
    v->pan = Clampf(pan, -1.0f, 1.0f);
    return kOK;
}
Result Channel::setMute(bool mute) {
    MORVA_KIT_CHANNEL_BEGIN
    v->muted = mute;
    return kOK;
}
Result Channel::setPriority(int priority) {
    MORVA_KIT_CHANNEL_BEGIN
    if (priority < 0 || priority > 256) return kErrInvalidParam;
    v->priority = priority;
    return kOK;
}
Result Channel::setDelay(int type, unsigned int hi, unsigned int lo) {
    MORVA_KIT_CHANNEL_BEGIN
    uint64_t value = uint64_t(hi) << 32 | lo;
    // Times are absolute values of the system's clock in output frames, so a caller adds its wait
    // to getDSPClock. Hi 1 and lo 0 mean frame 4294967296, and 0 clears the time.
    if (type == kDelayDSPClockStart) {
        v->startDelay = value;
        v->hasStart = value != 0;
    } else if (type == kDelayDSPClockEnd) {
        v->endDelay = value;
        v->hasEnd = value != 0;
    } else {
        return kErrInvalidParam;
    }
    return kOK;
}
Result Channel::getDelay(int type, unsigned int* hi, unsigned int* lo) {
    MORVA_KIT_CHANNEL_BEGIN
    uint64_t value = type == kDelayDSPClockStart ? v->startDelay : v->endDelay;
    *hi = unsigned(value >> 32);
    *lo = unsigned(value & 0xFFFFFFFFu);
    return kOK;
}
Result Channel::setPosition(unsigned int position, int unit) {
    MORVA_KIT_CHANNEL_BEGIN
    if (v->sound == nullptr) return kOK;
    uint64_t frame = unit == kTimeUnitMS ? uint64_t(double(position) * v->sound->frequency / 1000.0) : position;
    // The end itself is a valid position: a looping sample then wraps to 0, and a plain one ends.
    // A length of 0 means unknown, and the position is passed on unchecked.
    if (v->sound->lengthFrames != 0 && frame > v->sound->lengthFrames) return kErrInvalidParam;
    // Drops what was queued from the old place, so the jump is heard in the next block. Clearing
    // dataEnded lets a sound that had run out be filled again.
    ResetSourceQueue(*v);
    v->dataEnded = false;
    v->samplePosition = frame;
    if (v->sound->decoder) v->sound->decoder->SeekFrame(frame);
    if (v->sound->pcmSetPos) v->sound->pcmSetPos(v->sound, 0, unsigned(frame), kTimeUnitPCM);
    return kOK;
}
Result Channel::getPosition(unsigned int* position, int unit) {
    MORVA_KIT_CHANNEL_BEGIN
    uint64_t frame = v->samplePosition;
    *position =
        unit == kTimeUnitMS && v->sound ? unsigned(double(frame) * 1000.0 / v->sound->frequency) : unsigned(frame);
    return kOK;
}
Result Channel::setMode(uint32_t mode) {
    MORVA_KIT_CHANNEL_BEGIN
    if (mode & k3DCustomRolloff) v->mode |= k3DCustomRolloff;
    // The loop bits are replaced as a pair and the 2D and 3D bits as another, and a pair missing
    // from the argument stays as it is. Other bits are ignored, and the custom rolloff bit can be
    // added here but not taken away.
    if (mode & (kLoopNormal | kLoopOff))
        v->mode = (v->mode & ~(kLoopNormal | kLoopOff)) | (mode & (kLoopNormal | kLoopOff));
    if (mode & (kMode2D | kMode3D)) {
        uint32_t before = v->mode & (kMode2D | kMode3D);
        v->mode = (v->mode & ~(kMode2D | kMode3D)) | (mode & (kMode2D | kMode3D));
        // Queued blocks carry the old layout; refill from where the listener is.
        if (before != (v->mode & (kMode2D | kMode3D)) && !v->queued.empty() && !v->generator) {
            ResetSourceQueue(*v);
            v->dataEnded = false;
        }
    }
    return kOK;
}
Result Channel::setReverbProperties(const ReverbChannelProperties& properties) {
    MORVA_KIT_CHANNEL_BEGIN
    v->reverbRoom = properties.room;
    return kOK;
}
Result Channel::setChannelGroup(ChannelGroup* group) {
    MORVA_KIT_CHANNEL_BEGIN
    v->group = group ? static_cast<ChannelGroupImpl*>(group) : s->master;
    return kOK;
}
Result Channel::set3DAttributes(const Vector* position, const Vector* velocity) {
    MORVA_KIT_CHANNEL_BEGIN
    if (position) v->position = *position;
    if (velocity) v->velocity = *velocity;
    return kOK;
}
Result Channel::set3DMinMaxDistance(float minDistance, float maxDistance) {
    MORVA_KIT_CHANNEL_BEGIN
    if (minDistance < 0 || maxDistance < minDistance) return kErrInvalidParam;
    // A minimum of 0 is accepted, and DefaultRolloff lifts it to a tiny value before it divides.
    v->minDistance = minDistance;
    v->maxDistance = maxDistance;
    return kOK;
}
Result Channel::set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume) {
    MORVA_KIT_CHANNEL_BEGIN
    v->coneInside = insideAngle;
    v->coneOutside = outsideAngle;
    v->coneOutsideVolume = outsideVolume;
    return kOK;
}
Result Channel::set3DSpread(float angle) {
    MORVA_KIT_CHANNEL_BEGIN
    v->spread = Clampf(angle, 0.0f, 360.0f);
    return kOK;
}
Result Channel::set3DPanLevel(float level) {
    MORVA_KIT_CHANNEL_BEGIN
    v->panLevel = Clampf(level, 0.0f, 1.0f);
    return kOK;
}
Result Channel::set3DDopplerLevel(float level) {
    MORVA_KIT_CHANNEL_BEGIN
    v->doppler = Clampf(level, 0.0f, 5.0f);
    return kOK;
}
Result Channel::setUserData(void* data) {
    MORVA_KIT_CHANNEL_BEGIN
    v->userData = data;
    return kOK;
}
Result Channel::getUserData(void** data) {
    MORVA_KIT_CHANNEL_BEGIN
    *data = v->userData;
    return kOK;
}
#undef MORVA_KIT_CHANNEL_BEGIN

// --- Sound -------------------------------------------------------------------------------------------

Result Sound::setMode(uint32_t mode) {
    auto* self = static_cast<SoundImpl*>(this);
    KitLock lock(self->system);
    // Only the loop and dimension bits can change after creation, because the others describe how
    // the sound was opened. Channels already playing keep the mode they copied at the start.
    if (mode & (kLoopNormal | kLoopOff))
        self->mode = (self->mode & ~(kLoopNormal | kLoopOff)) | (mode & (kLoopNormal | kLoopOff));
    if (mode & (kMode2D | kMode3D)) self->mode = (self->mode & ~(kMode2D | kMode3D)) | (mode & (kMode2D | kMode3D));
    return kOK;
}
Result Sound::getMode(uint32_t* mode) {
    *mode = static_cast<SoundImpl*>(this)->mode;
    return kOK;
}
Result Sound::getFormat(int* type, int* format, int* channels, int* bits) {
    auto* self = static_cast<SoundImpl*>(this);
    if (type) *type = self->type;
    if (format) *format = self->format;
    if (channels) *channels = self->channels;
    if (bits) *bits = self->bits;
    return kOK;
}
Result Sound::getDefaults(float* frequency, int* priority) {
    auto* self = static_cast<SoundImpl*>(this);
    if (frequency) *frequency = self->frequency;
    if (priority) *priority = self->priority;
    return kOK;
}
Result Sound::getLength(unsigned int* length, int unit) {
    auto* self = static_cast<SoundImpl*>(this);
    // 22050 frames at 44100 Hz give 500 ms. The floor of 1 on the frequency avoids a division by
    // zero.
    if (unit == kTimeUnitMS)
        *length = unsigned(double(self->lengthFrames) * 1000.0 / std::max(1.0f, self->frequency));
    else if (unit == kTimeUnitPCM)
        *length = unsigned(self->lengthFrames);
    else
        return kErrInvalidParam;
    return kOK;
}
Result Sound::getUserData(void** data) {
    *data = static_cast<SoundImpl*>(this)->userData;
    return kOK;
}
Result Sound::setUserData(void* data) {
    static_cast<SoundImpl*>(this)->userData = data;
    return kOK;
}
Result Sound::release() {
    auto* self = static_cast<SoundImpl*>(this);
    SystemImpl* s = SystemOf(this);
    KitLock lock(s);
    // Every voice playing the sound ends before the delete, since a render would otherwise read
    // freed frames. The lock keeps the mixer out for the whole sequence.
    for (KitVoice& v : s->voices)
        if (v.inUse && v.sound == self) EndVoice(s, v);
    s->sounds.erase(std::remove(s->sounds.begin(), s->sounds.end(), self), s->sounds.end());
    delete self;
    return kOK;
}

// --- Channel groups ----------------------------------------------------------------------------------

namespace {
// Leaves the group without a parent, so GroupChain would stop at it and miss the master's volume.
// Callers give it a new parent at once or delete it, all under the lock.
void Detach(ChannelGroupImpl* g) {
    if (g->parent) {
        auto& siblings = g->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), g), siblings.end());
        g->parent = nullptr;
    }
}
}  // namespace

Result ChannelGroup::addGroup(ChannelGroup* child) {
    auto* self = static_cast<ChannelGroupImpl*>(this);
    auto* c = static_cast<ChannelGroupImpl*>(child);
    // The master must stay the root, so it cannot be put under another group.
    if (c == nullptr || c == self || c->isMaster) return kErrInvalidParam;
    KitLock lock(self->system);
    // Walks from this group to the root. If the child is met on the way it is an ancestor, and
    // adding it would close a loop.
    for (ChannelGroupImpl* g = self; g != nullptr; g = g->parent)
        if (g == c) return kErrInvalidParam;  // no cycles
    Detach(c);
    c->parent = self;
    self->children.push_back(c);
    return kOK;
}
Result ChannelGroup::addDSP(DSP* dsp) {
    auto* self = static_cast<ChannelGroupImpl*>(this);
    auto* d = static_cast<DSPImpl*>(dsp);
    if (d == nullptr) return kErrInvalidParam;
    KitLock lock(self->system);
    // A unit sits in one group at a time. Adding it elsewhere moves it, and adding it to the same
    // group again puts it at the end, which matters because units run in list order.
    if (d->group) {
        auto& list = d->group->dsps;
        list.erase(std::remove(list.begin(), list.end(), d), list.end());
    }
    d->group = self;
    self->dsps.push_back(d);
    return kOK;
}
Result ChannelGroup::setVolume(float volume) {
    auto* self = static_cast<ChannelGroupImpl*>(this);
    KitLock lock(self->system);
    // Scales all channels below this group through the chain in UpdateVoiceParameters, from the
    // next render on. There is no upper limit.
    self->volume = std::max(0.0f, volume);
    return kOK;
}
Result ChannelGroup::getVolume(float* volume) {
    *volume = static_cast<ChannelGroupImpl*>(this)->volume;
    return kOK;
}
Result ChannelGroup::release() {
    auto* self = static_cast<ChannelGroupImpl*>(this);
    if (self->isMaster) return kErrInvalidParam;
    SystemImpl* s = self->system;
    KitLock lock(s);
    // Its children and channels play into the master from now on.
    for (ChannelGroupImpl* c : std::vector<ChannelGroupImpl*>(self->children)) {
        Detach(c);
        c->parent = s->master;
        s->master->children.push_back(c);
    }
    // Moves the channels before the group is deleted, so no voice keeps a pointer to it.
    for (KitVoice& v : s->voices)
        if (v.inUse && v.group == self) v.group = s->master;
    // The units outlive the group and stay with the system. Clearing the pointer keeps addDSP and
    // remove from later reaching into the deleted group's list.
    for (DSPImpl* d : self->dsps) d->group = nullptr;
    Detach(self);
    s->groups.erase(std::remove(s->groups.begin(), s->groups.end(), self), s->groups.end());
    delete self;
    return kOK;
}

// --- DSP units ---------------------------------------------------------------------------------------

Result DSP::setParameter(int index, float value) {
    auto* self = static_cast<DSPImpl*>(this);
    if (index < 0 || index >= 16 || !std::isfinite(value)) return kErrInvalidParam;
    KitLock lock(self->system);
    self->params[index] = value;
    // The effect itself is updated in the next render that uses the unit. Low- and high-pass units
    // do not need the flag, as their cutoff is read again for each voice.
    self->effectDirty = true;
    return kOK;
}
Result DSP::getParameter(int index, float* value) {
    auto* self = static_cast<DSPImpl*>(this);
    if (index < 0 || index >= 16) return kErrInvalidParam;
    KitLock lock(self->system);
    *value = self->params[index];
    return kOK;
}
Result DSP::setBypass(bool bypass) {
    auto* self = static_cast<DSPImpl*>(this);
    KitLock lock(self->system);
    self->bypass = bypass;
    return kOK;
}
Result DSP::getBypass(bool* bypass) {
    *bypass = static_cast<DSPImpl*>(this)->bypass;
    return kOK;
}
Result DSP::setActive(bool active) {
    auto* self = static_cast<DSPImpl*>(this);
    KitLock lock(self->system);
    self->active = active;
    return kOK;
}
Result DSP::getActive(bool* active) {
    *active = static_cast<DSPImpl*>(this)->active;
    return kOK;
}
Result DSP::remove() {
    auto* self = static_cast<DSPImpl*>(this);
    KitLock lock(self->system);
    // The unit only leaves its group and can be added to another one later. A unit without a group
    // is not an error.
    if (self->group) {
        auto& list = self->group->dsps;
        list.erase(std::remove(list.begin(), list.end(), self), list.end());
        self->group = nullptr;
    }
    return kOK;
}
Result DSP::getUserData(void** data) {
    *data = static_cast<DSPImpl*>(this)->userData;
    return kOK;
}
Result DSP::release() {
    auto* self = static_cast<DSPImpl*>(this);
    SystemImpl* s = self->system;
    // Taking the lock waits for a read callback of this unit that the mixer is running.
    KitLock lock(s);
    // Locks a second time on this thread, which the recursive mutex permits. The unit leaves its
    // group first, so no later render finds it there.
    remove();
    // Channels that play the unit as a generator end here, as QueueBlock would otherwise call
    // through a deleted unit.
    for (KitVoice& v : s->voices)
        if (v.inUse && v.generator == self) EndVoice(s, v);
    // The slot goes before the effect it was given, and both before the object that holds their
    // names.
    if (self->alSlot) alDeleteAuxiliaryEffectSlots(1, &self->alSlot);
    if (self->alEffect) alDeleteEffects(1, &self->alEffect);
    s->dsps.erase(std::remove(s->dsps.begin(), s->dsps.end(), self), s->dsps.end());
    delete self;
    return kOK;
}

// --- Reverbs -----------------------------------------------------------------------------------------

Result Reverb::set3DAttributes(const Vector* position, float minDistance, float maxDistance) {
    auto* self = static_cast<ReverbImpl*>(this);
    KitLock lock(self->system);
    // A null position keeps the old one, while the distances are always replaced. Positions share
    // the listener's world coordinates.
    if (position) self->position = *position;
    self->minDistance = minDistance;
    self->maxDistance = maxDistance;
    self->hasAttributes = true;
    return kOK;
}
Result Reverb::setProperties(const ReverbProperties& properties) {
    auto* self = static_cast<ReverbImpl*>(this);
    KitLock lock(self->system);
    // Copied whole. ZoneReverbAtListener reads the copy in each render, so the change is heard
    // from the next block while the listener is in reach.
    self->properties = properties;
    return kOK;
}
Result Reverb::getProperties(ReverbProperties* properties) {
    auto* self = static_cast<ReverbImpl*>(this);
    KitLock lock(self->system);
    *properties = self->properties;
    return kOK;
}
Result Reverb::setActive(bool active) {
    auto* self = static_cast<ReverbImpl*>(this);
    KitLock lock(self->system);
    self->active = active;
    return kOK;
}
Result Reverb::getActive(bool* active) {
    *active = static_cast<ReverbImpl*>(this)->active;
    return kOK;
}
Result Reverb::release() {
    auto* self = static_cast<ReverbImpl*>(this);
    SystemImpl* s = self->system;
    KitLock lock(s);
    // Once off the list the zone no longer competes for the listener. The shared effect and slot
    // belong to the system and stay for the other zones.
    s->reverbs.erase(std::remove(s->reverbs.begin(), s->reverbs.end(), self), s->reverbs.end());
    delete self;
    return kOK;
}

}  // namespace AudioKit
