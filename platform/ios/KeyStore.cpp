/*
 * Keeps small secrets in one text file, held in memory as a map from (service, account) to value.
 * The first operation after Open reads the file; later ones work from the map. Each change builds
 * a new map, writes the whole file from it and only then adopts it, so a failed write leaves
 * memory as it was. A file that cannot be read blocks operations and is tried again, while one in
 * an unknown form counts as empty and is renamed before the next write. One mutex guards all of
 * this state.
 */
#include "platform/ios/KeyStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "platform/ios/OwnerOnlyFile.h"

namespace ios {
namespace {
constexpr std::string_view kKeyStoreHeader = "morva-key-store 1";

// Upper-case digits give -1 too, since AppendKeyStoreHex writes lower case only.
int KeyStoreHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void AppendKeyStoreHex(std::string& out, std::string_view bytes) {
    static const char kDigits[] = "0123456789abcdef";
    // The unsigned type matters: a byte from 0x80 up would be negative as a signed char and index
    // outside the digits. 0xAF becomes 'a' (10) and 'f' (15).
    for (unsigned char c : bytes) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
}

// A field of lower-case hexadecimal digits into at most `limit` bytes.
bool KeyStoreUnhex(std::string_view hex, size_t limit, std::string& out) {
    // The limit is checked before anything is reserved, so an overlong field costs no memory. An
    // empty field passes and gives an empty string.
    if (hex.size() % 2 != 0 || hex.size() / 2 > limit) return false;
    out.clear();
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = KeyStoreHexDigit(hex[i]), lo = KeyStoreHexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // "6b" gives 6 * 16 + 11 = 107, the byte 'k'.
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

// "service account value", each in hexadecimal; the account not empty (the service may be).
bool DecodeKeyStoreLine(std::string_view line, std::string& service, std::string& account, std::string& value) {
    // Exactly two spaces are required; hexadecimal fields contain none, so the split is
    // unambiguous. An empty service leaves the line starting with a space: " 61 62" has its first
    // space at 0 and its second at 3, giving account "a" and value "b".
    const size_t first = line.find(' ');
    if (first == std::string_view::npos) return false;
    const size_t second = line.find(' ', first + 1);
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos) return false;
    return KeyStoreUnhex(line.substr(0, first), kMaxKeyStoreNameBytes, service) &&
           KeyStoreUnhex(line.substr(first + 1, second - first - 1), kMaxKeyStoreNameBytes, account) &&
           !account.empty() && KeyStoreUnhex(line.substr(second + 1), kMaxKeyStoreValueBytes, value);
}

// Applies the same limits as DecodeKeyStoreLine, so an item accepted for writing is not skipped
// when the file is loaded again.
bool ValidKeyStoreItem(const std::string& service, const std::string& account, size_t valueSize) {
    return !account.empty() && service.size() <= kMaxKeyStoreNameBytes && account.size() <= kMaxKeyStoreNameBytes &&
           valueSize <= kMaxKeyStoreValueBytes;
}

std::string DefaultKeyStorePath() {
    // An empty variable counts as unset, here and for HOME. The mkdir result is not needed: the
    // directory usually exists already, and any real problem surfaces when the file is opened or
    // written.
    if (const char* p = std::getenv("MORVA_KEY_STORE"); p != nullptr && *p != '\0') return p;
    const char* home = std::getenv("HOME");
    const std::string dir = std::string(home != nullptr && *home != '\0' ? home : "/tmp") + "/.morva";
    ::mkdir(dir.c_str(), 0700);
    return dir + "/KeyStore.items";
}

// Missing and Failed must stay apart: a missing file is an empty store that may be written, a
// failed read must not lead to overwriting.
enum class KeyStoreFileRead : uint8_t { Read, Missing, Failed, TooLarge };

// The file's bytes, up to one past the size limit. Links are not followed: the store is a regular file.
KeyStoreFileRead ReadKeyStoreFile(const std::string& path, std::string& text, int& error) {
    text.clear();
    error = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        error = errno;
        return error == ENOENT ? KeyStoreFileRead::Missing : KeyStoreFileRead::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = errno != 0 ? errno : EINVAL;
        ::close(fd);
        return KeyStoreFileRead::Failed;
    }
    char buffer[16384];
    KeyStoreFileRead result = KeyStoreFileRead::Read;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        // A signal that interrupts the read is no error, so the same read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            result = KeyStoreFileRead::Failed;
            break;
        }
        if (n == 0) break;
        // Tested before appending, so `text` never exceeds the limit; a file of exactly the limit
        // is still accepted.
        if (text.size() + static_cast<size_t>(n) > kMaxKeyStoreFileBytes) {
            result = KeyStoreFileRead::TooLarge;
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return result;
}
}  // namespace

// False means the text as a whole is not a store (too large or another header). Damaged lines do
// not fail it: they are counted in `skipped` and the remaining lines still load.
bool ParseKeyStoreText(std::string_view text, KeyStoreItems& items, size_t& skipped) {
    items.clear();
    skipped = 0;
    if (text.size() > kMaxKeyStoreFileBytes) return false;
    const size_t headerEnd = text.find('\n');
    // Without a newline headerEnd is npos and substr takes the whole text, so a bare header is a
    // valid empty store.
    if (text.substr(0, headerEnd) != kKeyStoreHeader) return false;
    if (headerEnd == std::string_view::npos) return true;
    size_t start = headerEnd + 1;
    std::string service, account, value;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        // At the item limit a line for a known key is still taken, as it replaces a value without
        // growing the map. Of duplicate lines the last one wins.
        if (!DecodeKeyStoreLine(line, service, account, value) ||
            (items.size() >= kMaxKeyStoreItems && items.count({service, account}) == 0)) {
            ++skipped;
            continue;
        }
        items[{service, account}] = value;
    }
    return true;
}

// The inverse of ParseKeyStoreText. An empty value leaves a trailing space: service "a" and
// account "b" give "61 62 ", which decodes back to an empty value.
std::string WriteKeyStoreText(const KeyStoreItems& items) {
    std::string text(kKeyStoreHeader);
    text.push_back('\n');
    for (const auto& [key, value] : items) {
        AppendKeyStoreHex(text, key.first);
        text.push_back(' ');
        AppendKeyStoreHex(text, key.second);
        text.push_back(' ');
        AppendKeyStoreHex(text, value);
        text.push_back('\n');
    }
    return text;
}

KeyStore& KeyStore::Default() {
    // Allocated once and never deleted, so code running during static destruction can still use
    // it.
    static KeyStore* s_default = [] {
        auto* store = new KeyStore;
        store->Open(DefaultKeyStorePath());
        return store;
    }();
    return *s_default;
}

KeyStore::KeyStore() = default;
KeyStore::~KeyStore() = default;

// Touches no file: it only forgets the old items, and the next operation loads from the new path.
// The switch set by SetReadFailure stays as it was.
void KeyStore::Open(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    path_ = path;
    items_.clear();
    loaded_ = false;
    setAside_ = false;
}

std::string KeyStore::Path() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
}

// The caller holds mutex_, which is not recursive, so this must not lock it. On false loaded_
// stays unset and the next operation tries the file again.
bool KeyStore::EnsureLoaded() {
    if (loaded_) return true;
    std::string text;
    int error = 0;
    switch (ReadKeyStoreFile(path_, text, error)) {
        case KeyStoreFileRead::Missing:
            loaded_ = true;
            return true;
        case KeyStoreFileRead::Failed:
            // Perhaps only for now: nothing is assumed about the items, and nothing overwrites them.
            ErrorString("The key store could not be read: " + path_ + ": " + std::strerror(error));
            return false;
        case KeyStoreFileRead::TooLarge:
            break;
        case KeyStoreFileRead::Read: {
            size_t skipped = 0;
            // Skipped entries are not in items_, so they remain in the file only until the next
            // save rewrites it.
            if (ParseKeyStoreText(text, items_, skipped)) {
                if (skipped > 0)
                    ErrorString("The key store has " + std::to_string(skipped) +
                                " damaged entries that were skipped: " + path_);
                loaded_ = true;
                return true;
            }
            break;
        }
    }
    ErrorString("The key store is not in a known form and was not read (it is moved aside at the next write): " +
                path_);
    items_.clear();
    // Only marks the file; the rename waits for Save, so reading alone never changes anything on
    // disk.
    setAside_ = true;
    loaded_ = true;
    return true;
}

// Takes the proposed map rather than items_, so callers can adopt it after success. The caller
// holds mutex_.
bool KeyStore::Save(const KeyStoreItems& items) {
    if (setAside_) {
        const std::string aside = path_ + ".damaged";
        // ENOENT means the file has gone in the meantime, which leaves nothing to preserve. Any
        // other failure stops the save, as writing would destroy the unreadable file.
        if (::rename(path_.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
            ErrorString("The unreadable key store could not be moved aside: " + path_ + ": " + std::strerror(errno));
            return false;
        }
        // Cleared before the write: if that fails, a retry must not rename again.
        setAside_ = false;
    }
    std::string why;
    if (!ReplaceOwnerOnlyFile(path_, WriteKeyStoreText(items), "keystore-write", why)) {
        ErrorString("Could not write the key store: " + why);
        return false;
    }
    return true;
}

KeyStoreStatus KeyStore::Read(const std::string& service, const std::string& account, std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Cleared first, so the caller never keeps an old value after a failure.
    value.clear();
    if (failReads_ || !EnsureLoaded()) return KeyStoreStatus::ReadFailed;
    const auto found = items_.find({service, account});
    if (found == items_.end()) return KeyStoreStatus::ItemNotFound;
    value = found->second;
    return KeyStoreStatus::Success;
}

KeyStoreStatus KeyStore::Write(const std::string& service, const std::string& account, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An invalid item is refused before the file is touched.
    if (!ValidKeyStoreItem(service, account, value.size()) || !EnsureLoaded()) return KeyStoreStatus::WriteFailed;
    // Works on a copy: items_ changes only once the file holds the new contents.
    KeyStoreItems next = items_;
    if (next.size() >= kMaxKeyStoreItems && next.count({service, account}) == 0) return KeyStoreStatus::WriteFailed;
    next[{service, account}] = value;
    if (!Save(next)) return KeyStoreStatus::WriteFailed;
    items_ = std::move(next);
    return KeyStoreStatus::Success;
}

KeyStoreStatus KeyStore::Delete(const std::string& service, const std::string& account) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!EnsureLoaded()) return KeyStoreStatus::WriteFailed;
    // An absent item is reported without rewriting the file.
    if (items_.count({service, account}) == 0) return KeyStoreStatus::ItemNotFound;
    KeyStoreItems next = items_;
    next.erase({service, account});
    if (!Save(next)) return KeyStoreStatus::WriteFailed;
    items_ = std::move(next);
    return KeyStoreStatus::Success;
}

void KeyStore::Wipe() {
    std::lock_guard<std::mutex> lock(mutex_);
    ::unlink(path_.c_str());
    items_.clear();
    // Counts as loaded, so the next operation starts from the empty map without reading; setAside_
    // is dropped because there is no old file left to move.
    loaded_ = true;
    setAside_ = false;
}

void KeyStore::SetReadFailure(bool fail) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only Read looks at this switch; Write and Delete go on working.
    failReads_ = fail;
}

// Default() may first open the standard path, but since loading is lazy that file is not read
// before the path changes.
void SetDefaultKeyStorePath(const std::string& path) { KeyStore::Default().Open(path); }

}  // namespace ios
