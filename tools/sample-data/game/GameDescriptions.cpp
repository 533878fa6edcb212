#include "tools/sample-data/game/GameDescriptions.h"

#include <rapidjson/error/en.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>

namespace SampleData {

const Description* DescriptionSet::Find(const std::vector<Description>& kind, const std::string& name) const {
    for (const Description& d : kind)
        if (d.name == name) return &d;
    return nullptr;
}

bool ReadWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size, std::string& error) {
    std::error_code code;
    const std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), code);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        error = "could not write " + path;
        return false;
    }
    const bool written = size == 0 || std::fwrite(data, 1, size, out) == size;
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
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/" + kind, code))
        if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

bool ReadTextKind(const std::string& folder, const char* kind, const char* extension, std::vector<TextDescription>& out,
                  std::string& error) {
    for (const std::filesystem::path& path : KindFiles(folder, kind, extension)) {
        TextDescription d;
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
        out.push_back(std::move(d));
    }
    return true;
}
}  // namespace

bool ReadDescriptionFile(const std::string& path, const std::string& kind, Description& out, std::string& error) {
    const std::filesystem::path file(path);
    out = Description();
    out.name = file.stem().string();
    out.path = kind + "/" + file.filename().string();
    std::string text;
    if (!ReadWholeFile(path, text)) {
        error = "could not read " + path;
        return false;
    }
    out.document = std::make_unique<rapidjson::Document>();
    out.document->Parse<rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag |
                        rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag>(text.data(),
                                                                                                text.size());
    if (out.document->HasParseError()) {
        error = out.path + ": " + rapidjson::GetParseError_En(out.document->GetParseError()) + " at offset " +
                std::to_string(out.document->GetErrorOffset());
        return false;
    }
    if (!out.document->IsObject()) {
        error = out.path + ": a description is one JSON object";
        return false;
    }
    return true;
}

bool ReadDescriptions(const std::string& folder, DescriptionSet& out, std::string& error) {
    out = DescriptionSet();
    if (!std::filesystem::is_directory(folder)) {
        error = "no descriptions folder " + folder;
        return false;
    }
    if (!ReadMasterTables(folder, out.tables, error)) return false;
    return ReadJsonKind(folder, "atlases", out.atlases, error) && ReadJsonKind(folder, "fonts", out.fonts, error) &&
           ReadJsonKind(folder, "pictures", out.pictures, error) &&
           ReadJsonKind(folder, "prefabs", out.prefabs, error) && ReadJsonKind(folder, "levels", out.levels, error) &&
           ReadJsonKind(folder, "bundles", out.bundles, error) && ReadJsonKind(folder, "sounds", out.sounds, error) &&
           ReadJsonKind(folder, "meshes", out.meshes, error) &&
           ReadJsonKind(folder, "materials", out.materials, error) && ReadJsonKind(folder, "clips", out.clips, error) &&
           ReadTextKind(folder, "shaders", ".shader", out.shaders, error) &&
           ReadTextKind(folder, "touches", ".touches", out.touches, error) &&
           ReadNestedTextKind(folder, "resources", {".txt", ".json"}, out.resources, error) &&
           ReadNestedTextKind(folder, "texts", {".txt"}, out.texts, error);
}

namespace {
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
    value.assign(it->value.GetString(), it->value.GetStringLength());
    return true;
}

bool GetInt(const Description& d, const rapidjson::Value& object, const char* key, int64_t& value, std::string& error) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return true;
    if (!it->value.IsInt64()) return WrongType(d, key, "a whole number", error);
    value = it->value.GetInt64();
    return true;
}

bool GetFloat(const Description& d, const rapidjson::Value& object, const char* key, float& value, std::string& error) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return true;
    if (!it->value.IsNumber()) return WrongType(d, key, "a number", error);
    value = float(it->value.GetDouble());
    return true;
}

bool GetBool(const Description& d, const rapidjson::Value& object, const char* key, bool& value, std::string& error) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return true;
    if (!it->value.IsBool()) return WrongType(d, key, "true or false", error);
    value = it->value.GetBool();
    return true;
}

bool GetFloats(const Description& d, const rapidjson::Value& object, const char* key, float* values, size_t count,
               std::string& error) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return true;
    const rapidjson::Value& array = it->value;
    if (!array.IsArray() || array.Size() != count) return WrongType(d, key, "an array of numbers", error);
    for (rapidjson::SizeType i = 0; i < array.Size(); ++i) {
        if (!array[i].IsNumber()) return WrongType(d, key, "an array of numbers", error);
        values[i] = float(array[i].GetDouble());
    }
    return true;
}

}  // namespace SampleData
