// The sample's sound banks: built from their tones, one sound per event, and the voices the battles ask for.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Animator/kinetra/ControllerConstant.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Meshes/Sprites/SpriteRenderer.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Text/TextMesh.h"
#include "platform/audio/SoundBank.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/Store.h"
#include "platform/managed/Array.h"
#include "platform/managed/Metadata.h"
#include "tools/sample-behaviours/PlayScript.h"
#include "tools/sample-behaviours/SampleScripts.h"
#include "tools/sample-behaviours/TouchScript.h"
#include "tools/sample-data/SampleDataCommon.h"
#include "tools/sample-data/game/DescribedLevels.h"
#include "tools/sample-data/game/FigurePictures.h"
#include "tools/sample-data/game/GameDescriptions.h"
#include "tools/sample-data/game/GameSample.h"
#include "tools/sample-data/game/ImagePacking.h"
#include "tools/sample-data/game/MissionBanner.h"
#include "tools/sample-data/game/ObjectBuilder.h"
#include "tools/sample-data/game/SampleCharacter.h"
#include "tools/sample-data/game/SampleFigures.h"
#include "tools/sample-data/game/SoundBanks.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/tests/SampleDataTestSupport.h"
#include "ui-toolkit/core/panels/shaders/LiroShaders.h"

namespace {

using namespace SampleData;
using namespace SampleDataTest;

// A good description goes through BuildSoundBank and back through ReadSoundBank, so the checks see
// what the encoded bytes decode to. Then five broken descriptions must each be refused with a
// message that holds both the description's path and words about its own mistake.
TEST(SoundBankDescriptions, BanksAreBuiltFromTonesAndBrokenOnesNameTheirDescription) {
    Description good = JsonDescription("Bank", R"({
        "parameters": [{"name": "VOL", "min": 0, "max": 10, "default": 5}],
        "media": [{"name": "tone", "frequency": 440, "seconds": 0.01, "amplitude": 0.5}],
        "events": [{"name": "Play", "actions": [{"play": "tone", "loop": true, "volume": "VOL"}]},
                   {"name": "Stop", "actions": [{"stop": "Play", "global": true, "transitionMs": 100}]},
                   {"name": "All", "actions": [{"stopAll": true}]}]})");
    good.path = "sounds/Bank.json";
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(BuildSoundBank(good, bytes, error)) << error;
    soundengine::SoundBankData bank;
    ASSERT_EQ(soundengine::ReadSoundBank(bytes.data(), bytes.size(), &bank, &error), soundengine::BankReadStatus::Ok);
    // Asserted, not just expected, because the next line indexes the first medium.
    ASSERT_EQ(bank.media.size(), 1u);
    // 0.01 s at 48,000 samples a second is 480 samples of 2 bytes, so 960 bytes after the 44-byte
    // header, 1,004 in all.
    EXPECT_EQ(bank.media[0].data.size(), 44u + 480u * 2u);  // a 16-bit mono WAV of 10 ms at 48 kHz
    EXPECT_TRUE(bank.events[0].actions[0].looping);
    // The events are looked up by position, so this also relies on the bank keeping the
    // description's order: Play, Stop, All.
    EXPECT_EQ(bank.events[1].actions[0].kind, soundengine::ActionKind::Stop);
    EXPECT_EQ(bank.events[1].actions[0].scope, soundengine::ActionScope::Global);
    EXPECT_EQ(bank.events[2].actions[0].kind, soundengine::ActionKind::StopAll);
    // Each pair is a description and a fragment its error must contain: a medium that is not
    // listed, a frequency of zero, a parameter whose range is empty (min equals max), an action
    // that does nothing, and an event without an action list.
    const char* broken[][2] = {
        {R"({"events": [{"name": "E", "actions": [{"play": "missing"}]}]})", "no medium \"missing\""},
        {R"({"media": [{"name": "t", "frequency": 0}]})", "out of range"},
        {R"({"parameters": [{"name": "P", "min": 1, "max": 1}]})", "min < max"},
        {R"({"events": [{"name": "E", "actions": [{}]}]})", "an action plays"},
        {R"({"events": [{"name": "E"}]})", "lists its \"actions\""},
    };
    for (const auto& c : broken) {
        Description d = JsonDescription("Broken", c[0]);
        // The path is set by hand because the message is searched for it with its folder, while
        // JsonDescription is given only the bare name.
        d.path = "sounds/Broken.json";
        // Cleared for each case, so that a message left by the one before cannot satisfy the
        // searches below.
        error.clear();
        EXPECT_FALSE(BuildSoundBank(d, bytes, error)) << c[0];
        EXPECT_NE(error.find("sounds/Broken.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c[1]), std::string::npos) << error;
    }
}

// Every sound the sample's events play is heard: a waveform well above silence yet short of full scale, no two
// play events of the sample sound alike (each hit, tap, voice and tune is its own), and the scenes' tunes sit
// under the effects' level.
TEST(SoundBankDescriptions, EverySampleEventPlaysASoundOfItsOwn) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    // Keyed by the whole WAV, so only byte-identical sounds count as alike. The map outlives the
    // loop over the banks, which lets it catch a repeat in another bank too.
    std::map<std::vector<uint8_t>, std::string> heard;
    // RMS levels, one per play action: those whose volume follows VOL_BGM_MASTER are tunes, all
    // others are effects.
    std::vector<double> tunes, effects;
    int plays = 0;
    for (const Description& d : set.sounds) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(BuildSoundBank(d, bytes, error)) << error;
        soundengine::SoundBankData bank;
        ASSERT_EQ(soundengine::ReadSoundBank(bytes.data(), bytes.size(), &bank, &error),
                  soundengine::BankReadStatus::Ok);
        for (const soundengine::BankEvent& event : bank.events)
            for (const soundengine::BankAction& action : event.actions) {
                // Only play actions have a sound to measure; stops are passed over.
                if (action.kind != soundengine::ActionKind::Play) continue;
                ++plays;
                const std::vector<uint8_t>& wav = bank.media.at(action.medium).data;
                // At least 100 samples must follow the 44-byte header. This also keeps the
                // unsigned subtraction below from wrapping and the mean from dividing by zero.
                ASSERT_GT(wav.size(), 44u + 200u) << event.name;
                double energy = 0;
                const size_t samples = (wav.size() - 44) / 2;
                for (size_t i = 0; i < samples; ++i) {
                    // Samples are little-endian, low byte first, and the cast to int16_t brings
                    // back the sign: bytes 00 C0 make 0xC000, which is -16384, or -0.5 after
                    // scaling.
                    const double v = double(int16_t(uint16_t(wav[44 + 2 * i] | wav[45 + 2 * i] << 8))) / 32768.0;
                    energy += v * v;
                }
                const double rms = std::sqrt(energy / double(samples));
                // An RMS of 0.03 is about 30 dB below full scale.
                EXPECT_GT(rms, 0.03) << d.name << " " << event.name << " is too quiet";
                // Headroom: no sound reaches full scale, where the mixer's sum of a few would clip.
                int peak = 0;
                // Widened to int before abs, so that -32768 has a positive counterpart.
                for (size_t i = 0; i < samples; ++i)
                    peak = std::max(peak, std::abs(int(int16_t(uint16_t(wav[44 + 2 * i] | wav[45 + 2 * i] << 8)))));
                // 29500 of 32768 is about 90 % of full scale.
                EXPECT_LT(peak, 29500) << d.name << " " << event.name << " is too loud";
                (action.volumeParameter == "VOL_BGM_MASTER" ? tunes : effects).push_back(rms);
                // On a repeat, emplace keeps the first entry and `at` points to it, so the message
                // can name the earlier event. One event playing the same medium in two actions
                // fails here as well.
                auto [at, added] = heard.emplace(wav, event.name);
                EXPECT_TRUE(added) << event.name << " sounds the same as " << at->second;
            }
    }
    // A floor, so that the loop cannot pass by finding next to nothing to check.
    EXPECT_GT(plays, 100);
    // The music lies under the effects: no scene's tune is louder than the middle of the effects, taps and voices.
    ASSERT_GE(tunes.size(), 7u);
    ASSERT_GT(effects.size(), 50u);
    // Only the middle element needs its sorted place, so a full sort is not needed. For an even
    // count this is the upper of the two middle values: of 60 levels, the one at index 30.
    std::nth_element(effects.begin(), effects.begin() + long(effects.size() / 2), effects.end());
    for (const double tune : tunes) EXPECT_LE(tune, effects[effects.size() / 2]);
}

// Every sound a battle figure's motion settings name is in a bank, so the game finds it (an event no bank holds
// is never posted): each character's cries, last words and skill shouts, its own and not another's, and the line
// each playable character starts a quest with, named by its identity. None of the characters' voices was there.
TEST(SoundBankDescriptions, TheCharactersVoicesTheBattlesAskForAreInTheBanks) {
    const DescriptionSet& set = SampleDescriptions();
    // Names from all banks together: an event counts as present whichever bank holds it.
    std::set<std::string> events;
    for (const Description& d : set.sounds)
        if (d.Root().HasMember("events"))
            for (const rapidjson::Value& event : d.Root()["events"].GetArray())
                events.insert(event["name"].GetString());
    // The settings are searched as plain text, not parsed, so a name counts wherever it stands in
    // them.
    const std::regex named("Play_[A-Za-z0-9_]+");
    int voices = 0;
    for (const TextDescription& text : set.texts) {
        if (text.name.rfind("_Settings/", 0) != 0) continue;
        // Skips the 10 characters of "_Settings/" and stops before "_base_00":
        // "_Settings/abc_base_00" gives "abc". Without that suffix the length becomes huge and
        // substr takes the rest of the name.
        const std::string model = text.name.substr(10, text.name.find("_base_00") - 10);
        for (auto it = std::sregex_iterator(text.text.begin(), text.text.end(), named); it != std::sregex_iterator();
             ++it) {
            const std::string event = it->str();
            EXPECT_TRUE(events.count(event)) << text.name << " names " << event << ", which no bank holds";
            // Other sounds may be shared between figures; only voices must belong to the model.
            if (event.rfind("Play_VOX_", 0) != 0) continue;
            ++voices;
            // The closing underscore keeps a model's name from matching a longer one that begins
            // with it.
            EXPECT_NE(event.find("Play_VOX_" + model + "_"), std::string::npos)
                << text.name << " speaks with " << event;
        }
    }
    // Counts mentions, not distinct events: a voice named twice adds two.
    EXPECT_GT(voices, 60);
    int starts = 0;
    for (const MasterTable& table : set.tables) {
        if (table.name != "m_character") continue;
        // Zero also stands for "not found", so the assertion below needs the column to exist and
        // not to be the table's first.
        size_t identity = 0;
        for (size_t c = 0; c < table.columns.size(); ++c)
            if (table.columns[c].name == "chara_identity_id") identity = c;
        ASSERT_GT(identity, 0u);
        for (const auto& row : table.rows) {
            ++starts;
            // An empty cell gives "Play_VOX__START", so a character without an identity is looked
            // up too instead of being skipped.
            const std::string event = "Play_VOX_" + row[identity].value_or("") + "_START";
            EXPECT_TRUE(events.count(event)) << event;
        }
    }
    // Also fails when the m_character table is absent, since no row is then counted.
    EXPECT_GE(starts, 22);
}

}  // namespace
