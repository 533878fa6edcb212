/*
 * Runs the sound engine for a test, writes banks whose events have no actions, and reads posted
 * event names back from the engine's call records. Taking the records empties them, so
 * StartSoundEngine takes them once to keep start-up calls out of the test's first look.
 */
#include "game/common/tests/CommonSounds.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundEngine.h"
#include "platform/audio/binding/SoundKit.h"
#include "platform/managed/String.h"

namespace commontest {

void StartSoundEngine() {
    SoundKit::SoundEngine::SetManualRenderForTests(true);
    ASSERT_EQ(SoundKit::SoundEngine::Init(), SoundKit::SoundResult::Success);
    soundengine::TakeCallRecords();
}

void StopSoundEngine() { SoundKit::SoundEngine::Term(); }

void WriteSilentBank(const std::string& name, std::initializer_list<const char*> events) {
    soundengine::SoundBankData bank;
    bank.name = name;
    for (const char* event : events) bank.events.push_back(soundengine::BankEvent{event, {}});
    const std::vector<uint8_t> bytes = soundengine::WriteSoundBank(bank);
    std::ofstream(SoundKit::SoundEngine::GetBankFolderPath()->ToUTF8() + name + ".bnk", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<std::string> TakePostedEvents() {
    static const std::string kPrefix = "PostEvent ";
    std::vector<std::string> names;
    for (const std::string& line : soundengine::TakeCallRecords()) {
        if (line.rfind(kPrefix, 0) != 0) continue;
        // The name ends at the next space: "PostEvent Click 7" gives "Click". Without one, the
        // huge length makes substr take the rest of the line.
        names.push_back(line.substr(kPrefix.size(), line.find(' ', kPrefix.size()) - kPrefix.size()));
    }
    return names;
}

}  // namespace commontest
