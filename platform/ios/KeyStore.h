#pragma once
// The application's key store (the platform's keychain): secret items kept by service and account, in a
// file of their own apart from the user defaults, readable by its owner only. Every write reaches the
// file at once (a temporary file renamed over it). Values are never logged; neither are the service
// and account names. Any thread may use it.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace ios {

enum class KeyStoreStatus : uint8_t {
    Success,
    ItemNotFound,
    ReadFailed,   // the store could not be read (an I/O error, or a read failure a test asked for)
    WriteFailed,  // the file could not be written; the store is unchanged
};

// Limits of the file and of one item.
inline constexpr size_t kMaxKeyStoreFileBytes = 1u << 20;
inline constexpr size_t kMaxKeyStoreItems = 1024;
inline constexpr size_t kMaxKeyStoreNameBytes = 1024;  // service or account
inline constexpr size_t kMaxKeyStoreValueBytes = 16384;

using KeyStoreItems = std::map<std::pair<std::string, std::string>, std::string>;

// Reads the file's text into items. False (items empty) when the text is not a store of this form at
// all (unknown header, over the size limit); a damaged line or one past the limits is skipped and
// counted in `skipped`, the other items are kept.
bool ParseKeyStoreText(std::string_view text, KeyStoreItems& items, size_t& skipped);
// The file's text: a header line, then one item per line in the map's order.
std::string WriteKeyStoreText(const KeyStoreItems& items);

class KeyStore {
  public:
    // The application's store; its file comes from SetDefaultKeyStorePath or, by default,
    // MORVA_KEY_STORE or "$HOME/.morva/KeyStore.items".
    static KeyStore& Default();

    KeyStore();
    ~KeyStore();
    KeyStore(const KeyStore&) = delete;
    KeyStore& operator=(const KeyStore&) = delete;

    // Points the store at a file; it is read on the next operation.
    void Open(const std::string& path);
    std::string Path() const;

    KeyStoreStatus Read(const std::string& service, const std::string& account, std::string& value);
    // Adds or replaces the item. An empty account, and names and values past the limits, are refused
    // (WriteFailed); the service may be empty.
    KeyStoreStatus Write(const std::string& service, const std::string& account, const std::string& value);
    // ItemNotFound when there was none (nothing written).
    KeyStoreStatus Delete(const std::string& service, const std::string& account);

    // Tests: removes every item and the file.
    void Wipe();
    // Tests: reads fail, as on a locked device, until switched off.
    void SetReadFailure(bool fail);

  private:
    // Reads the file when it has not been read yet; false when it cannot be read now.
    bool EnsureLoaded();
    bool Save(const KeyStoreItems& items);

    mutable std::mutex mutex_;
    std::string path_;
    KeyStoreItems items_;
    bool loaded_ = false;
    bool failReads_ = false;
    // The file was not a store (unknown form, too large): it is moved aside before the first write,
    // so nothing of it is lost without trace.
    bool setAside_ = false;
};

// Points the default store at a file (the shell at start-up, tests).
void SetDefaultKeyStorePath(const std::string& path);

}  // namespace ios
