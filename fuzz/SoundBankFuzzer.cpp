// The sound-event engine's bank files, which may arrive with downloaded data: header, chunks,
// parameters, media and events against the bytes present. A bank that reads is written back and
// must read back equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/SoundBank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    soundengine::SoundBankData bank;
    std::string error;
    if (soundengine::ReadSoundBank(data, size, &bank, &error) != soundengine::BankReadStatus::Ok) return 0;
    const std::vector<uint8_t> written = soundengine::WriteSoundBank(bank);
    soundengine::SoundBankData again;
    if (soundengine::ReadSoundBank(written.data(), written.size(), &again, &error) != soundengine::BankReadStatus::Ok ||
        again.name != bank.name || again.parameters.size() != bank.parameters.size() ||
        again.media.size() != bank.media.size() || again.events.size() != bank.events.size()) {
        std::abort();
    }
    for (size_t i = 0; i < bank.events.size(); ++i)
        if (again.events[i].name != bank.events[i].name ||
            again.events[i].actions.size() != bank.events[i].actions.size())
            std::abort();
    return 0;
}
