#pragma once
// The sample's sound banks, in the sound-event engine's own form (platform/audio/SoundBank.h), made from
// the descriptions in sounds/ and shipped in the bundle's streaming assets as Data/Raw/Audio/<name>.bnk.
// A description is one bank named by its file:
//
//   {"parameters": [{"name": "VOL_SE_MASTER", "min": 0, "max": 100, "default": 70}],
//    "media": [{"name": "tap", "frequency": 880, "seconds": 0.08, "amplitude": 0.4}],
//    "events": [{"name": "Play_SE_UI_YES", "actions": [{"play": "tap", "loop": false,
//                                                        "volume": "VOL_SE_MASTER", "positioned": false}]},
//               {"name": "Stop_BGM", "actions": [{"stop": "Play_BGM", "global": true, "transitionMs": 200}]},
//               {"name": "Stop_ALL", "actions": [{"stopAll": true}]}]}
//
// A medium is a synthesized sound (mono, 16 bits, 48 kHz unless its "rate" says otherwise) written as a WAV file,
// its loudest sample at "amplitude"; "synth" names its kind:
//   "tone" (the default): a sine at "frequency" for "seconds";
//   "blip": a short tap gliding from "frequency" to "to", in a "wave" (sine, square, triangle, saw);
//   "chime": bell "notes" (MIDI numbers) "step" seconds apart, ringing for "seconds";
//   "hit": a blow, a thump at "frequency" under a burst of noise ("noise" of the mix, coloured at "cutoff") and,
//     for metal, a "ring";
//   "crash": a hit followed by "pieces" smaller ones, something breaking;
//   "sweep": a rush of air and a tone sliding from "frequency" to "to";
//   "pulse": a seamless loop of a tone pulsing every "step" seconds, for a lasting state;
//   "voice": a short phrase of "syllables" ("ma-ka-se-te") spoken at the pitch "frequency";
//   "tune": a looping piece in a "key" (MIDI number of its tonic) and "mode" (major, minor) at "tempo" beats a
//     minute over "chords" (scale degrees 1 to 7, "beatsPerChord" each) in a "style" (calm, heroic, march, drive,
//     bright) with its melody in "wave"; its length is that of its chords.
// Short fades end every sound but a tune and a pulse, whose ends meet when they loop. "pause" and "resume"
// name events as "stop" does.

#include <string>
#include <vector>

namespace SampleData {

struct DescriptionSet;
struct Description;
struct MasterTable;

// The bank a description makes, as file bytes; false with a message naming the description.
bool BuildSoundBank(const Description& d, std::vector<uint8_t>& bytes, std::string& error);
// Every described bank built ahead (set.sounds' order), on up to `workers` threads: the writers below take
// them in place of building each bank again; a bank is the same bytes whichever thread builds it.
struct BuiltSoundBanks {
    std::vector<std::vector<uint8_t>> bytes;
    std::vector<std::string> errors;
    std::vector<char> built;  // 1 where the bank was built, else errors says why
};
void BuildSoundBanks(const DescriptionSet& set, int workers, BuiltSoundBanks& out);
// Every described bank into <data>/Raw/Audio/.
bool WriteSoundBanks(const DescriptionSet& set, const std::string& dataFolder, std::string& error,
                     const BuiltSoundBanks* prebuilt = nullptr);
// The banks the asset host publishes for download: a description's "published" list names versions and
// groups ({"version": 1, "flag": 0}: 0 a default bank, 1 a tutorial bank). Each becomes
// <server>/Audio/iOS/v<version>/<name>.bnk, a row of m_sound_bank (ids in the order versions appear) and
// a row of m_sound_bank_event per event (its id the sound engine's id of the name, in decimal); the two
// tables are appended to tables.
bool PublishSoundBanks(const DescriptionSet& set, const std::string& serverFolder, const std::string& rowTime,
                       std::vector<MasterTable>& tables, std::string& error, const BuiltSoundBanks* prebuilt = nullptr);

}  // namespace SampleData
