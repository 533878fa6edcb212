#pragma once
// What the targets that store hostile preferences share: one value of any kind under a key, as a damaged
// or edited preferences file would leave it.
#include <cstdint>
#include <cstring>

#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"

namespace fuzzsupport {

// Stores under `key` a value of the kind the reader's next byte picks: an int, a float of any bits (NaNs and
// infinities included), a text of any UTF-16 units (lone surrogates and NULs included); the fourth kind
// deletes the key. `Reader` gives Byte(), Word() and Text() (a managed string).
template <class Reader>
void StoreAnyPrefsValue(Reader& in, System::String* key) {
    switch (in.Byte() % 4) {
        case 0:
            MorvaEngine::PlayerPrefs::SetInt(key, int32_t(in.Word()));
            break;
        case 1: {
            const uint32_t bits = in.Word();
            float value;
            static_assert(sizeof value == sizeof bits);
            std::memcpy(&value, &bits, sizeof value);
            MorvaEngine::PlayerPrefs::SetFloat(key, value);
            break;
        }
        case 2:
            MorvaEngine::PlayerPrefs::SetString(key, in.Text());
            break;
        default:
            MorvaEngine::PlayerPrefs::DeleteKey(key);
            break;
    }
}

}  // namespace fuzzsupport
