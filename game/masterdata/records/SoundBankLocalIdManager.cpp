/*
 * Keeps one recorded id for each of the flags 0 and 1 in a mutex-guarded array that is filled from
 * the preferences when first needed. Get runs Cache itself, so a caller needs no load beforehand.
 * Save writes through to the preferences and drops the array, so the next read takes the new value
 * from there. The lock covers just the array: no preference call runs while it is held.
 */
#include "game/masterdata/records/SoundBankLocalIdManager.h"

#include <array>
#include <mutex>
#include <optional>

#include "game/common/PlayerPrefsManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"

namespace Vantor::Model::Orvels {
namespace {
// Filled on the main thread, read by the title's download worker: guarded, as the two threads meet here.
std::mutex s_localIdMutex;
std::optional<std::array<int32_t, 2>> s_localId;

const char* PrefsKeyOf(int32_t flag) {
    switch (flag) {
        case 0:
            return "sound_bank_default_flag_last_id";
        case 1:
            return "sound_bank_tutorial_flag_last_id";
        default:
            return nullptr;
    }
}
}  // namespace

void SoundBankLocalIdManager::Cache() {
    {
        std::lock_guard<std::mutex> lock(s_localIdMutex);
        if (s_localId) return;
    }
    // Read without the lock, so two threads may both get here; the second check below keeps
    // whichever result was stored first.
    std::array<int32_t, 2> ids{};
    for (int32_t flag = 0; flag < 2; ++flag)
        ids[size_t(flag)] = Common::PlayerPrefsManager::GetInt(ResolvePrefsKey(flag), 0);
    std::lock_guard<std::mutex> lock(s_localIdMutex);
    if (!s_localId) s_localId = ids;
}

int32_t SoundBankLocalIdManager::Get(int32_t flag) {
    Cache();
    if (flag < 0 || flag > 1) return 0;
    std::lock_guard<std::mutex> lock(s_localIdMutex);
    // ClearCache may have run since Cache returned, so the array can be empty again; the answer is
    // then 0.
    return s_localId ? (*s_localId)[size_t(flag)] : 0;
}

void SoundBankLocalIdManager::Save(int32_t flag, int32_t id) {
    Common::PlayerPrefsManager::SetInt(ResolvePrefsKey(flag), id);
    Common::PlayerPrefsManager::Save();
    ClearCache();
}

void SoundBankLocalIdManager::ClearCache() {
    std::lock_guard<std::mutex> lock(s_localIdMutex);
    s_localId.reset();
}

System::String* SoundBankLocalIdManager::ResolvePrefsKey(int32_t flag) {
    const char* key = PrefsKeyOf(flag);
    return key != nullptr ? System::String::New(key) : System::String::Empty();
}

MORVA_BIND(SoundBankLocalIdManager) {
    MORVA_METHOD(Cache);
    MORVA_METHOD(Get).Params("flag");
    MORVA_METHOD(Save).Params("flag, id");
    MORVA_METHOD(ClearCache);
    MORVA_METHOD(ResolvePrefsKey).Params("flag");
}

}  // namespace Vantor::Model::Orvels
