#pragma once
// The preferences store over the application's user defaults: typed reads that return the
// caller's default for a missing key or a value of another kind. Every key is converted first:
// '@' becomes '_'. No cache of its own; values reach storage on Sync.

#include <cstdint>
#include <string>

namespace PlayerPrefs {
// Always true: the store accepts every value.
bool SetInt(const std::string& key, int32_t value);
bool SetFloat(const std::string& key, float value);
bool SetString(const std::string& key, const std::string& value);
int32_t GetInt(const std::string& key, int32_t defaultValue);
float GetFloat(const std::string& key, float defaultValue);
std::string GetString(const std::string& key, const std::string& defaultValue);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
// Removes every key the store lists; the global domain's keys stay visible.
void DeleteAll();
void Sync();

std::string KeyToStoreKey(const std::string& key);
}  // namespace PlayerPrefs

// Yes/no preferences ("yes" and "no", exactly in that case).
std::string ReadStringPreference(const std::string& key);
bool ReadBoolPreference(const std::string& key, bool defaultValue);
void WriteStringPreference(const std::string& key, const std::string& value);
void WriteBoolPreference(const std::string& key, bool value);
