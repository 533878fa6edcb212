/*
 * Loads a descriptions folder into a DescriptionSet and gives the typed readers through which JSON
 * members are taken out of it. ReadDescriptions clears the set, reads the master tables, then runs
 * one reader per kind; the JSON kinds go through ReadDescriptionFile, the text kinds keep their
 * bytes unparsed. Failures travel as a false return with a message in error, and the first one
 * ends the load. WhitelistBytes later turns a loaded text into the binary character list, and the
 * two whole-file helpers do plain byte input and output.
 */
#include "tools/sample-data/game/GameDescriptions.h"

#include <rapidjson/error/en.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>

namespace SampleData {

// A linear search that returns the first match, or null when no name fits. The pointer goes into
// the vector passed in, so adding descriptions to that vector can leave it dangling.
const Description* DescriptionSet::Find(const std::vector<Description>& kind, const std::string& name) const {
    for (const Description& d : kind)
        if (d.name == name) return &d;
    return nullptr;
}

// Binary mode keeps line endings as they are on disk. An empty file succeeds with an empty text,
// and a file that cannot be opened leaves text untouched.
bool ReadWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size, std::string& error) {
    std::error_code code;
    const std::filesystem::path file(path);
    // A bare file name has no parent to create. The error code is not looked at here: if the
    // folder could not be made, the fopen below fails and reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), code);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        error = "could not write " + path;
        return false;
    }
    // With size 0 nothing is written, so data may be null and the result is an empty file.
    const bool written = size == 0 || std::fwrite(data, 1, size, out) == size;
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered bytes may reach the disk only now and fail there.
    if (std::fclose(out) != 0 || !written) {
        error = "could not write " + path;
        return false;
    }
    return true;
}

namespace {
// The files of one kind folder with the given extension, in name order.
std::vector<std::filesystem::path> KindFiles(const std::string& folder, const char* kind, const char* extension) {
    std::vector<std::filesystem::path> files;
    std::error_code code;
    // The error_code overload yields an empty range for a folder that is missing, which is what
    // makes an absent kind an empty one instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/" + kind, code))
        if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
    // Directory iteration has no defined order; sorting keeps the loaded order the same from one
    // machine to the next.
    std::sort(files.begin(), files.end());
    return files;
}

bool ReadTextKind(const std::string& folder, const char* kind, const char* extension, std::vector<TextDescription>& out,
                  std::string& error) {
    for (const std::filesystem::path& path : KindFiles(folder, kind, extension)) {
        TextDescription d;
        // stem drops just the last extension, so "a.b.shader" is named "a.b".
        d.name = path.stem().string();
        d.path = std::string(kind) + "/" + path.filename().string();
        if (!ReadWholeFile(path.string(), d.text)) {
            error = "could not read " + path.string();
            return false;
        }
        out.push_back(std::move(d));
    }
    return true;
}

// Every file of the extensions below a kind folder ("resources", "texts"), named by its path there without
// the extension.
bool ReadNestedTextKind(const std::string& folder, const char* kind, std::initializer_list<const char*> extensions,
                        std::vector<TextDescription>& out, std::string& error) {
    // The root is kept as a path because names are later computed relative to it.
    const std::filesystem::path root = std::filesystem::path(folder) / kind;
    std::error_code code;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, code)) {
        const std::string extension = entry.path().extension().string();
        bool wanted = false;
        for (const char* e : extensions) wanted = wanted || extension == e;
        if (entry.is_regular_file() && wanted) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& path : files) {
        TextDescription d;
        const std::filesystem::path relative = std::filesystem::relative(path, root);
        // Joins the subfolder and the stem with forward slashes on every platform:
        // "texts/_Settings/a.txt" gives the name "_Settings/a", while path keeps the kind folder
        // and the extension for messages.
        d.name = (relative.parent_path() / relative.stem()).generic_string();
        d.path = std::string(kind) + "/" + relative.generic_string();
        if (!ReadWholeFile(path.string(), d.text)) {
            error = "could not read " + path.string();
            return false;
        }
        out.push_back(std::move(d));
    }
    return true;
}

bool ReadJsonKind(const std::string& folder, const char* kind, std::vector<Description>& out, std::string& error) {
    for (const std::filesystem::path& path : KindFiles(folder, kind, ".json")) {
        Description d;
        if (!ReadDescriptionFile(path.string(), kind, d, error)) return false;
        // A Description owns its document through a unique_ptr, so it can be moved but not copied.
        out.push_back(std::move(d));
    }
    return true;
}
}  // namespace

bool ReadDescriptionFile(const std::string& path, const std::string& kind, Description& out, std::string& error) {
    const std::filesystem::path file(path);
    // Starts from a fresh object, then sets name and path before parsing so that the messages
    // below can use them.
    out = Description();
    out.name = file.stem().string();
    out.path = kind + "/" + file.filename().string();
    std::string text;
    if (!ReadWholeFile(path, text)) {
        error = "could not read " + path;
        return false;
    }
    out.document = std::make_unique<rapidjson::Document>();
    // Iterative parsing keeps its state on the heap, so deep nesting does not use up the call
    // stack. Encoding validation turns malformed UTF-8 into a parse error with an offset.
    out.document->Parse<rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag |
                        rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag>(text.data(),
                                                                                                text.size());
    if (out.document->HasParseError()) {
        error = out.path + ": " + rapidjson::GetParseError_En(out.document->GetParseError()) + " at offset " +
                std::to_string(out.document->GetErrorOffset());
        return false;
    }
    // The readers below call FindMember on the root, which RapidJSON allows on objects alone.
    if (!out.document->IsObject()) {
        error = out.path + ": a description is one JSON object";
        return false;
    }
    return true;
}

bool ReadDescriptions(const std::string& folder, DescriptionSet& out, std::string& error) {
    out = DescriptionSet();
    // Checked explicitly, since the kind readers would take a missing folder for a set of empty
    // kinds.
    if (!std::filesystem::is_directory(folder)) {
        error = "no descriptions folder " + folder;
        return false;
    }
    if (!ReadMasterTables(folder, out.tables, error)) return false;
    // The && chain stops at the first kind that fails, so error still holds that file's message.
    // Kinds read before it stay in out, which is therefore not usable after false.
    return ReadJsonKind(folder, "atlases", out.atlases, error) && ReadJsonKind(folder, "fonts", out.fonts, error) &&
           ReadJsonKind(folder, "pictures", out.pictures, error) &&
           ReadJsonKind(folder, "prefabs", out.prefabs, error) && ReadJsonKind(folder, "levels", out.levels, error) &&
           ReadJsonKind(folder, "bundles", out.bundles, error) && ReadJsonKind(folder, "sounds", out.sounds, error) &&
           ReadJsonKind(folder, "figures", out.figures, error) && ReadJsonKind(folder, "meshes", out.meshes, error) &&
           ReadJsonKind(folder, "materials", out.materials, error) && ReadJsonKind(folder, "clips", out.clips, error) &&
           ReadTextKind(folder, "shaders", ".shader", out.shaders, error) &&
           ReadTextKind(folder, "touches", ".touches", out.touches, error) &&
           ReadNestedTextKind(folder, "resources", {".txt", ".json"}, out.resources, error) &&
           ReadNestedTextKind(folder, "texts", {".txt", ".whitelist"}, out.texts, error);
}

namespace {
// Always returns false, so a reader can set the message and fail in one return statement.
bool WrongType(const Description& d, const char* key, const char* what, std::string& error) {
    error = d.path + ": \"" + key + "\" must be " + what;
    return false;
}
}  // namespace

bool GetString(const Description& d, const rapidjson::Value& object, const char* key, std::string& value,
               std::string& error) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return true;
    if (!it->value.IsString()) return WrongType(d, key, "a text", error);
    // Copies by length, so a text holding an escaped zero character is not cut short there.
    value.assign(it->value.GetString(), it->value.GetStringLength());
    return true;
}

bool GetInt(const Description& d, const rapidjson::Value& object, const char* key, int64_t& value, std::string& error) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return true;
    // The test is on how the number was parsed: 3 passes, while 3.0 is a double and is refused, as
    // is a value beyond 64 signed bits.
    if (!it->value.IsInt64()) return WrongType(d, key, "a whole number", error);
    value = it->value.GetInt64();
    return true;
}

bool GetFloat(const Description& d, const rapidjson::Value& object, const char* key, float& value, std::string& error) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return true;
    // Whole numbers pass as well; GetDouble converts them before the narrowing to float.
    if (!it->value.IsNumber()) return WrongType(d, key, "a number", error);
    value = float(it->value.GetDouble());
    return true;
}

bool GetBool(const Description& d, const rapidjson::Value& object, const char* key, bool& value, std::string& error) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return true;
    // Numbers do not stand in for booleans: 0 and 1 are refused.
    if (!it->value.IsBool()) return WrongType(d, key, "true or false", error);
    value = it->value.GetBool();
    return true;
}

bool GetFloats(const Description& d, const rapidjson::Value& object, const char* key, float* values, size_t count,
               std::string& error) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return true;
    const rapidjson::Value& array = it->value;
    // The length must match exactly, so values needs room for count floats and is never filled in
    // part by a shorter array.
    if (!array.IsArray() || array.Size() != count) return WrongType(d, key, "an array of numbers", error);
    for (rapidjson::SizeType i = 0; i < array.Size(); ++i) {
        if (!array[i].IsNumber()) return WrongType(d, key, "an array of numbers", error);
        // Elements are stored as they are checked: [1, 2, "x"] overwrites the first two values and
        // then fails, so the defaults are not intact after false.
        values[i] = float(array[i].GetDouble());
    }
    return true;
}

namespace {
// Accepts "U+" and one to six uppercase hex digits. Six digits reach at most 0xFFFFFF, so value
// cannot overflow before the final limit check. "U+3042" builds up as 0x3, 0x30, 0x304, 0x3042.
bool ReadCodePoint(const std::string& token, uint32_t& value) {
    if (token.size() < 3 || token.compare(0, 2, "U+") != 0 || token.size() > 8) return false;
    value = 0;
    for (size_t i = 2; i < token.size(); ++i) {
        const char c = token[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return false;
        value = value * 16 + uint32_t(digit);
    }
    return value <= 0x10FFFF;
}

// The code points of UTF-8 text; false for malformed text.
bool DecodeUtf8(const std::string& text, std::set<uint32_t>& out) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = uint8_t(text[i]);
        // The lead byte's high bits tell how many continuation bytes follow; a stray continuation
        // byte gets -1. For E3 81 82, E3 >> 4 is 14, so two follow: the mask 0x0F leaves 3, then 3
        // << 6 | 1 is 0xC1, and 0xC1 << 6 | 2 is 0x3042.
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
        // Refuses a sequence cut off by the end of the text before its bytes are read.
        if (extra < 0 || i + size_t(extra) >= text.size()) return false;
        uint32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = uint8_t(text[i + size_t(k)]);
            if ((next >> 6) != 2) return false;
            value = value << 6 | (next & 0x3F);
        }
        out.insert(value);
        i += size_t(extra) + 1;
    }
    return true;
}
}  // namespace

bool WhitelistBytes(const TextDescription& d, std::string& bytes, std::string& error) {
    // An ordered set gives both the ascending order and the single entry per code point, however
    // the lines overlap.
    std::set<uint32_t> points;
    size_t start = 0;
    // The line number advances in the loop header, so blank and comment lines, which continue
    // early, are still counted in messages. After a final newline one empty line is visited and
    // skipped.
    for (int line = 1; start <= d.text.size(); ++line) {
        size_t end = d.text.find('\n', start);
        if (end == std::string::npos) end = d.text.size();
        std::string text = d.text.substr(start, end - start);
        start = end + 1;
        // Comments are cut before the line's form is known, also on a "chars: " line, so the
        // character # itself has to be listed as U+0023.
        if (const size_t hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\t')) text.pop_back();
        if (text.empty()) continue;
        const std::string where = d.path + ":" + std::to_string(line);
        if (text.rfind("chars: ", 0) == 0) {
            if (!DecodeUtf8(text.substr(7), points)) {
                error = where + ": the characters are not UTF-8";
                return false;
            }
            continue;
        }
        const size_t dash = text.find('-');
        uint32_t first = 0, last = 0;
        // Without a dash, substr takes the whole line and both ends read the same token, making a
        // range of one. A range that runs backwards is refused.
        if (!ReadCodePoint(text.substr(0, dash), first) ||
            !ReadCodePoint(dash == std::string::npos ? text : text.substr(dash + 1), last) || last < first) {
            error = where + ": expected U+XXXX, U+XXXX-U+YYYY or chars: followed by characters";
            return false;
        }
        // ReadCodePoint caps last at 0x10FFFF, so the counter cannot wrap round.
        for (uint32_t c = first; c <= last; ++c) points.insert(c);
    }
    bytes.clear();
    const auto word = [&bytes](uint32_t w) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(char((w >> shift) & 0xFF));
    };
    // The count comes from the finished set, after duplicates have merged. "U+0041-U+0043" plus
    // "chars: A" gives 3, so the output is 00 00 00 03 and three more words, 16 bytes.
    word(uint32_t(points.size()));
    for (uint32_t c : points) word(c);
    return true;
}

}  // namespace SampleData
