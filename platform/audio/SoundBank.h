#pragma once
// Sound banks of the sound-event engine (SoundEngine.h): a bank names the real-time parameters it
// uses, carries its media (whole sound files the audio kit decodes: WAV, Ogg Vorbis, MP3, tracker
// modules) and defines events, each a list of actions (play a medium, stop, pause or resume the
// instances of another event, stop everything).
//
// The file form, little-endian throughout:
//   "MSBK", u32 version (1), u32 chunk count, then chunks of u8[4] tag, u32 size, payload:
//   "NAME"  the bank's own name (text)
//   "PARM"  u32 count; per parameter: text name, f32 min, f32 max, f32 default
//   "MDIA"  u32 count; per medium: text name, u32 size, bytes
//   "EVNT"  u32 count; per event: text name, u16 action count; per action: u8 kind, u8 scope, then
//           play: u32 medium index, u8 looping, text volume parameter, u8 positioned, f32 min
//           distance, f32 max distance; stop, pause, resume: text target event, u32 transition (ms);
//           stop all: nothing
// A text is a u16 byte count and that many UTF-8 bytes. Unknown chunks are skipped. Banks may
// arrive with downloaded data: every size and count is checked against the bytes present.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace soundengine {

enum class ActionKind : uint8_t { Play = 0, Stop = 1, Pause = 2, Resume = 3, StopAll = 4 };
// Which instances a stop, pause, resume or stop-all action reaches: those on the game object the
// event was posted on, or those on every object.
enum class ActionScope : uint8_t { GameObject = 0, Global = 1 };

struct BankParameter {
    std::string name;
    float minValue = 0.0f;
    float maxValue = 100.0f;
    float defaultValue = 100.0f;
};

struct BankMedium {
    std::string name;
    std::vector<uint8_t> data;  // a whole sound file
};

struct BankAction {
    ActionKind kind = ActionKind::Play;
    ActionScope scope = ActionScope::GameObject;
    // Play.
    uint32_t medium = 0;          // index into the bank's media
    bool looping = false;         // plays until stopped or broken
    std::string volumeParameter;  // empty: full volume; else the parameter's place in its range
    bool positioned = false;      // 3D at the emitting object, heard from the listener
    float minDistance = 1.0f;
    float maxDistance = 50.0f;
    // Stop, pause, resume.
    std::string target;  // an event name
    uint32_t transitionMs = 0;
};

struct BankEvent {
    std::string name;
    std::vector<BankAction> actions;
};

struct SoundBankData {
    std::string name;
    std::vector<BankParameter> parameters;
    std::vector<BankMedium> media;
    std::vector<BankEvent> events;
};

enum class BankReadStatus { Ok, Malformed, WrongVersion };

constexpr uint32_t kSoundBankVersion = 1;
// Reader limits, beyond the bytes present.
constexpr size_t kMaxBankNameBytes = 1024;
constexpr uint32_t kMaxBankParameters = 4096;
constexpr uint32_t kMaxBankMedia = 4096;
constexpr uint32_t kMaxBankEvents = 65536;
constexpr uint32_t kMaxEventActions = 256;

std::vector<uint8_t> WriteSoundBank(const SoundBankData& bank);
// On failure `error` says what was refused and `out` is left empty.
BankReadStatus ReadSoundBank(const uint8_t* data, size_t size, SoundBankData* out, std::string* error);

// The 32-bit identifier of a name: FNV-1a over its bytes with ASCII letters lower-cased, so names
// match whatever their case.
uint32_t NameId(std::string_view name);

}  // namespace soundengine
