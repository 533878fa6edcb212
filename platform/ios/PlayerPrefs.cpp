/*
 * Passes typed preference calls on to the standard user defaults. Calls that take a key convert it
 * with KeyToStoreKey first, so a write, a read and a deletion of one name meet at the same entry.
 * The typed reads check the stored kind before they convert the value. The yes/no helpers at the
 * end are built on the string calls, so their preferences are stored as text.
 */
#include "platform/ios/PlayerPrefs.h"

#include "platform/ios/UserDefaults.h"

namespace PlayerPrefs {

// Two names that differ only in '@' and '_' share one entry: "a@b" and "a_b" both become "a_b".
std::string KeyToStoreKey(const std::string& key) {
    std::string out = key;
    for (char& c : out) {
        if (c == '@') c = '_';
    }
    return out;
}

bool SetInt(const std::string& key, int32_t value) {
    ios::UserDefaults::Standard().SetInteger(KeyToStoreKey(key), value);
    return true;
}

bool SetFloat(const std::string& key, float value) {
    ios::UserDefaults::Standard().SetFloat(KeyToStoreKey(key), value);
    return true;
}

bool SetString(const std::string& key, const std::string& value) {
    ios::UserDefaults::Standard().SetString(KeyToStoreKey(key), value);
    return true;
}

int32_t GetInt(const std::string& key, int32_t defaultValue) {
    auto v = ios::UserDefaults::Standard().ValueForKey(KeyToStoreKey(key));
    // A stored boolean also counts as an integer here; a stored float or text yields the default
    // and is not converted.
    if (!v || (v->kind != ios::DefaultsKind::Integer && v->kind != ios::DefaultsKind::Boolean)) return defaultValue;
    // Keeps the low 32 bits without saturating: a stored 4294967297 reads as 1.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v->integer)));  // cut to 32 bits
}

float GetFloat(const std::string& key, float defaultValue) {
    auto v = ios::UserDefaults::Standard().ValueForKey(KeyToStoreKey(key));
    if (!v || (v->kind != ios::DefaultsKind::Float && v->kind != ios::DefaultsKind::Double)) return defaultValue;
    return static_cast<float>(v->number);
}

std::string GetString(const std::string& key, const std::string& defaultValue) {
    auto v = ios::UserDefaults::Standard().ValueForKey(KeyToStoreKey(key));
    if (!v || v->kind != ios::DefaultsKind::String) return defaultValue;
    return v->text;
}

bool HasKey(const std::string& key) {
    return ios::UserDefaults::Standard().ValueForKey(KeyToStoreKey(key)).has_value();
}

void DeleteKey(const std::string& key) { ios::UserDefaults::Standard().Remove(KeyToStoreKey(key)); }

void DeleteAll() {
    ios::UserDefaults& defaults = ios::UserDefaults::Standard();
    // The listed keys are already in stored form. Converting them would miss an entry whose stored
    // name contains '@'.
    for (const std::string& key : defaults.DictionaryRepresentationKeys()) defaults.Remove(key);  // keys as listed
}

void Sync() { ios::UserDefaults::Standard().Synchronize(); }

}  // namespace PlayerPrefs

std::string ReadStringPreference(const std::string& key) { return PlayerPrefs::GetString(key, std::string()); }

// A missing key reads as empty text, matches neither word and so gives the default, as does "YES".
bool ReadBoolPreference(const std::string& key, bool defaultValue) {
    std::string value = ReadStringPreference(key);
    if (value == "yes") return true;
    if (value == "no") return false;
    return defaultValue;
}

void WriteStringPreference(const std::string& key, const std::string& value) { PlayerPrefs::SetString(key, value); }

void WriteBoolPreference(const std::string& key, bool value) { PlayerPrefs::SetString(key, value ? "yes" : "no"); }
