/*
 * Keeps settings by key in memory and stores the application's own ones in a text file. Lookups
 * try the application's values, then the global ones, then the registered defaults; only the first
 * group is written out. Open replaces that group with a file's entries, setters change it and mark
 * it dirty, and Synchronize rewrites the whole file from it. Neither the setters nor the
 * destructor write, so a change that is not followed by Synchronize is lost.
 */
#include "platform/ios/UserDefaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "platform/ios/OwnerOnlyFile.h"

namespace ios {
namespace {
// A store larger than this is not ours (user defaults are meant for small settings). Reading keeps
// memory proportional to the file: fields are views into the read text, never one object each, and
// every entry costs at least a few bytes of the file.
constexpr size_t kMaxStoreBytes = 16u << 20;
// String lists come from the system's global domain and are short; a longer one is damage.
constexpr size_t kMaxStoredListItems = 256;
// Open refuses a file whose first line differs, so a change to the entry format needs a new text
// here.
constexpr const char kHeader[] = "morva-user-defaults 1";

// Keeps spaces and line breaks in keys and texts from splitting a field or an entry: "a b" becomes
// "612062". Bytes are taken unsigned so that those above 0x7F give a valid table index.
std::string Hex(const std::string& s) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    for (unsigned char c : s) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
    return out;
}

// Accepts what Hex writes, so lower-case digits only. An empty field gives an empty string; on
// failure out may hold part of the text.
bool Unhex(std::string_view s, std::string* out) {
    if (s.size() % 2 != 0) return false;
    out->clear();
    out->reserve(s.size() / 2);
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (size_t i = 0; i < s.size(); i += 2) {
        int hi = digit(s[i]), lo = digit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out->push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

// The space-separated fields of a line, one at a time, as views into the line.
class StoreFieldCursor {
  public:
    explicit StoreFieldCursor(std::string_view line) : line_(line) {}
    // A space at the end of the line yields one last empty field, which is how an empty text is
    // stored: "s 6b " gives "s", "6b" and "".
    bool Next(std::string_view* field) {
        if (done_) return false;
        size_t end = line_.find(' ', start_);
        if (end == std::string_view::npos) {
            end = line_.size();
            done_ = true;
        }
        *field = line_.substr(start_, end - start_);
        start_ = end + 1;
        return true;
    }
    // True once the last field has been handed out, not when the next call would return an empty
    // one.
    bool AtEnd() const { return done_; }

  private:
    std::string_view line_;
    size_t start_ = 0;
    bool done_ = false;
};

// One entry per line: kind, hex key, value (numbers in decimal, texts in hex).
std::string EncodeEntry(const std::string& key, const DefaultsValue& v) {
    char number[64];
    switch (v.kind) {
        case DefaultsKind::Integer:
            std::snprintf(number, sizeof(number), "%lld", static_cast<long long>(v.integer));
            return "i " + Hex(key) + " " + number;
        case DefaultsKind::Boolean:
            return "b " + Hex(key) + (v.integer != 0 ? " 1" : " 0");
        // Both kinds share the letter d, so a Float comes back as a Double after the store is read
        // again.
        case DefaultsKind::Float:
        case DefaultsKind::Double:
            // 17 significant digits bring a double back exactly; 0.1 is written as
            // 0.10000000000000001.
            std::snprintf(number, sizeof(number), "%.17g", v.number);
            return "d " + Hex(key) + " " + number;
        case DefaultsKind::String:
            return "s " + Hex(key) + " " + Hex(v.text);
        case DefaultsKind::StringArray: {
            // An empty list ends after the key, while a list holding one empty text has a space
            // after it, so the two read back differently.
            std::string line = "a " + Hex(key);
            for (const std::string& t : v.texts) line += " " + Hex(t);
            return line;
        }
    }
    return std::string();
}

bool ParseStoredNumber(std::string_view field, bool integer, DefaultsValue* v) {
    std::string text(field);  // strtoll / strtod need a terminated copy; one field is small
    char* end = nullptr;
    errno = 0;
    if (integer)
        v->integer = std::strtoll(text.c_str(), &end, 10);
    else
        v->number = std::strtod(text.c_str(), &end);
    // The whole field must be a number: "" and "12x" fail. Overflow is refused for integers only,
    // because strtod may also report a range error for tiny values that were stored correctly.
    return (!integer || errno == 0) && end != text.c_str() && *end == '\0';
}

// Reverses EncodeEntry. On failure key and v may be partly filled, so the caller must discard
// both.
bool DecodeEntry(std::string_view line, std::string* key, DefaultsValue* v) {
    StoreFieldCursor fields(line);
    std::string_view kind, hexKey, value;
    if (!fields.Next(&kind) || kind.size() != 1 || !fields.Next(&hexKey) || !Unhex(hexKey, key)) return false;
    if (kind[0] == 'a') {
        v->kind = DefaultsKind::StringArray;
        v->texts.clear();
        while (fields.Next(&value)) {
            // Checked before the list grows, so a damaged line can't build more than 256 strings.
            if (v->texts.size() >= kMaxStoredListItems) return false;
            v->texts.emplace_back();
            if (!Unhex(value, &v->texts.back())) return false;
        }
        return true;
    }
    // Every other kind has exactly one value field.
    if (!fields.Next(&value) || !fields.AtEnd()) return false;
    switch (kind[0]) {
        case 'i':
            v->kind = DefaultsKind::Integer;
            return ParseStoredNumber(value, true, v);
        case 'b':
            // Only the two texts that EncodeEntry writes are accepted; another number counts as
            // damage.
            if (value != "0" && value != "1") return false;
            v->kind = DefaultsKind::Boolean;
            v->integer = value == "1";
            return true;
        case 'd':
            v->kind = DefaultsKind::Double;
            return ParseStoredNumber(value, false, v);
        case 's':
            v->kind = DefaultsKind::String;
            return Unhex(value, &v->text);
        default:
            return false;
    }
}

// The environment's path wins, then a folder under HOME, then one under /tmp. An empty variable
// counts as unset.
std::string DefaultStorePath() {
    if (const char* p = std::getenv("MORVA_USER_DEFAULTS"); p != nullptr && *p != '\0') return p;
    const char* home = std::getenv("HOME");
    std::string dir = std::string(home != nullptr && *home != '\0' ? home : "/tmp") + "/.morva";
    ::mkdir(dir.c_str(), 0700);
    return dir + "/UserDefaults.prefs";
}

// The system's languages as the global domain lists them: from LANG ("de_DE.UTF-8" -> "de"), else "en".
std::vector<std::string> SystemLanguages() {
    const char* lang = std::getenv("LANG");
    std::string code = lang != nullptr ? std::string(lang).substr(0, 2) : std::string();
    // "POSIX" is cut to "PO" above. Like an unset, empty or one-letter LANG, it names no language.
    if (code.size() != 2 || code == "C" || code == "PO") code = "en";
    return {code};
}
}  // namespace

// The three value groups in the order ValueForKey searches them, and the state of the file behind
// app.
struct UserDefaults::Impl {
    std::string path;
    std::map<std::string, DefaultsValue> app;
    std::map<std::string, DefaultsValue> global;
    std::map<std::string, DefaultsValue> registered;
    // app has changes that the file at path lacks.
    bool dirty = false;
    // Stays set after a later write succeeds; Open clears it.
    bool writeFailed = false;
};

UserDefaults::UserDefaults() : impl_(new Impl) {
    DefaultsValue languages;
    languages.kind = DefaultsKind::StringArray;
    languages.texts = SystemLanguages();
    // Lives in the global group, so it answers lookups but doesn't reach the store file.
    impl_->global["AppleLanguages"] = languages;
}

UserDefaults::~UserDefaults() = default;

UserDefaults& UserDefaults::Standard() {
    // Built once on first use, even with several threads calling. The object is not deleted, so it
    // stays usable while other statics are destroyed at exit.
    static UserDefaults* s_standard = [] {
        auto* d = new UserDefaults;
        d->Open(DefaultStorePath());
        return d;
    }();
    return *s_standard;
}

// The first use of Standard reads the default store before this path replaces it. Changes not yet
// synchronized are dropped.
void SetStandardUserDefaultsPath(const std::string& path) { UserDefaults::Standard().Open(path); }

// Returns true for a missing or empty file, which is simply a store without entries, and false
// when something could not be read. Global and registered values are kept.
bool UserDefaults::Open(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->path = path;
    impl_->app.clear();
    impl_->dirty = false;
    impl_->writeFailed = false;
    FILE* file = std::fopen(path.c_str(), "rb");
    // A file that doesn't exist yet is the normal first start; other errors are failures.
    if (file == nullptr) return errno == ENOENT;
    std::string data;
    char buffer[16384];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
        // Tested before the append, so the text in memory stays within the limit whatever size the
        // file has.
        if (data.size() + n > kMaxStoreBytes) {
            ok = false;
            break;
        }
        data.append(buffer, n);
    }
    std::fclose(file);
    if (!ok) {
        ErrorString("User defaults store is too large and was not read: " + path);
        return false;
    }
    const std::string_view text(data);
    size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line counts even without a line break at its end.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (first) {
            first = false;
            if (line != kHeader) {
                ErrorString("User defaults store has an unknown format and was not read: " + path);
                return false;
            }
            continue;
        }
        std::string key;
        DefaultsValue value;
        if (line.empty()) continue;
        if (DecodeEntry(line, &key, &value)) {
            // When a key occurs twice, the later line wins.
            impl_->app[key] = std::move(value);
        } else {
            ok = false;  // skip the damaged line, keep the rest
        }
    }
    if (!ok) ErrorString("User defaults store has damaged entries that were skipped: " + path);
    return ok;
}

const std::string& UserDefaults::GetPath() const { return impl_->path; }

void UserDefaults::SetInteger(const std::string& key, int64_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Assigning a fresh value first clears what an earlier value of another kind left in the
    // entry.
    DefaultsValue& v = impl_->app[key] = DefaultsValue();
    v.kind = DefaultsKind::Integer;
    v.integer = value;
    impl_->dirty = true;
}

void UserDefaults::SetBool(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(mutex_);
    DefaultsValue& v = impl_->app[key] = DefaultsValue();
    v.kind = DefaultsKind::Boolean;
    // Booleans share the integer field; EncodeEntry and DecodeEntry rely on 0 and 1 there.
    v.integer = value ? 1 : 0;
    impl_->dirty = true;
}

void UserDefaults::SetFloat(const std::string& key, float value) {
    std::lock_guard<std::mutex> lock(mutex_);
    DefaultsValue& v = impl_->app[key] = DefaultsValue();
    v.kind = DefaultsKind::Float;
    // Widening to double loses nothing, so the float's exact value is stored.
    v.number = value;
    impl_->dirty = true;
}

void UserDefaults::SetString(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    DefaultsValue& v = impl_->app[key] = DefaultsValue();
    v.kind = DefaultsKind::String;
    v.text = value;
    impl_->dirty = true;
}

// Removes the application's value only, so a global or registered value under the same key shows
// through again. An unknown key leaves the store clean and causes no write.
void UserDefaults::Remove(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (impl_->app.erase(key) != 0) impl_->dirty = true;
}

// The first group that holds the key decides, whatever kind its value has. The result is a copy,
// so later changes by other threads don't affect it.
std::optional<DefaultsValue> UserDefaults::ValueForKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = impl_->app.find(key);
    if (it != impl_->app.end()) return it->second;
    it = impl_->global.find(key);
    if (it != impl_->global.end()) return it->second;
    it = impl_->registered.find(key);
    if (it != impl_->registered.end()) return it->second;
    return std::nullopt;
}

// Application keys come first, then the global keys they don't hide, so no key appears twice.
// Registered defaults are not listed.
std::vector<std::string> UserDefaults::DictionaryRepresentationKeys() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> keys;
    for (const auto& [key, value] : impl_->app) keys.push_back(key);
    for (const auto& [key, value] : impl_->global) {
        if (impl_->app.count(key) == 0) keys.push_back(key);
    }
    return keys;
}

bool UserDefaults::HasFailedToWrite() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return impl_->writeFailed;
}

// Doesn't mark the store dirty, because global values are not part of the file. The same holds for
// registered defaults.
void UserDefaults::SetGlobalValue(const std::string& key, const DefaultsValue& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->global[key] = value;
}

void UserDefaults::RegisterDefault(const std::string& key, const DefaultsValue& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->registered[key] = value;
}

void UserDefaults::ClearRegisteredDefaults() {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->registered.clear();
}

// Without changes it returns true and leaves the file alone. The lock is held through the write,
// so a setter can't slip in between and have its change marked as saved.
bool UserDefaults::Synchronize() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!impl_->dirty) return true;
    std::string data = kHeader;
    data += '\n';
    // The map is sorted, so the same settings give the same text.
    for (const auto& [key, value] : impl_->app) data += EncodeEntry(key, value) + "\n";
    std::string why;
    if (!ReplaceOwnerOnlyFile(impl_->path, data, "defaults-write", why)) {
        ErrorString("Could not write the user defaults store: " + why);
        // dirty stays set on failure, so the next call tries the write again.
        impl_->writeFailed = true;
        return false;
    }
    impl_->dirty = false;
    return true;
}

}  // namespace ios
