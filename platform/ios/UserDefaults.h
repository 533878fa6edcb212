#pragma once
// The application's user defaults: one persistent key-value database per installed application,
// searched before a read-only global domain (system-wide settings such as "AppleLanguages"). Each
// value keeps its kind. Changes reach storage on Synchronize, written to a temporary file and
// renamed over the store, readable by its owner only. Any thread may use it.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ios {

enum class DefaultsKind : uint8_t {
    Integer,  // a signed integer number (64 bits)
    Boolean,  // a number holding a flag
    Float,    // a single-precision number; stored as a double, so it reads back as Double
    Double,
    String,
    StringArray,  // for example the languages list of the global domain
};

struct DefaultsValue {
    DefaultsKind kind = DefaultsKind::Integer;
    int64_t integer = 0;
    double number = 0;
    std::string text;
    std::vector<std::string> texts;
};

class UserDefaults {
  public:
    // The application's store; its file comes from SetStandardUserDefaultsPath or, by default,
    // MORVA_USER_DEFAULTS or "$HOME/.morva/UserDefaults.prefs".
    static UserDefaults& Standard();

    UserDefaults();
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // Drops unsaved changes and reads the application domain from path (a missing file is empty).
    // False when the file exists but cannot be read; the domain is then empty.
    bool Open(const std::string& path);
    const std::string& GetPath() const;

    void SetInteger(const std::string& key, int64_t value);
    void SetBool(const std::string& key, bool value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void Remove(const std::string& key);  // the application domain only

    // The application domain's value, else the global domain's, else the registered default.
    std::optional<DefaultsValue> ValueForKey(const std::string& key) const;
    // Keys of both domains, application first, each once.
    std::vector<std::string> DictionaryRepresentationKeys() const;

    // Writes the application domain when it changed. False (and logged) when writing failed.
    bool Synchronize();
    // Whether a write of this store has failed since it was opened (the device cannot keep the preferences).
    bool HasFailedToWrite() const;

    // The read-only global domain (what the system provides); tests and the shell set it.
    void SetGlobalValue(const std::string& key, const DefaultsValue& value);
    // registerDefaults: values read when neither domain holds the key; kept for the process only,
    // never written to the store.
    void RegisterDefault(const std::string& key, const DefaultsValue& value);
    void ClearRegisteredDefaults();  // tests

  private:
    struct Impl;
    mutable std::mutex mutex_;
    std::unique_ptr<Impl> impl_;
};

// Points the standard store at a file (reopening it); the shell calls it at start-up, tests too.
void SetStandardUserDefaultsPath(const std::string& path);

}  // namespace ios
