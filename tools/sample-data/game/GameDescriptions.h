#pragma once
// The game sample's descriptions: text files kept in the repository, a folder per kind ("master" tables,
// "atlases", "fonts", "prefabs", "levels", "bundles"), so a screen's data is a description, not code.
//
// A master table is a tab-separated file named after its table ("m_constant.tsv", masterdb/MasterTables.h).
// The other kinds are JSON objects (comments and trailing commas allowed), one per file, named by the
// file's name without ".json".

#include <rapidjson/document.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/sample-data/masterdb/MasterTables.h"

namespace SampleData {

// One JSON description; its name is the file's name without ".json".
struct Description {
    std::string name;
    std::string path;
    std::unique_ptr<rapidjson::Document> document;
    // The document read through its constant view: its member iterators compare without C++20's reversed-operator
    // ambiguity.
    const rapidjson::Value& Root() const { return *document; }
};

// A description kept as text: a shader ("shaders/<name>.shader") or a level's touch script
// ("touches/<level>.touches").
struct TextDescription {
    std::string name;
    std::string path;
    std::string text;
};

// Every description of a folder, in name order.
struct DescriptionSet {
    std::vector<MasterTable> tables;
    std::vector<Description> atlases, fonts, pictures, prefabs, levels, bundles;
    // The sound-event engine's banks (SoundBanks.h).
    std::vector<Description> sounds;
    // The battle's figures, one per model (SampleFigures.h).
    std::vector<Description> figures;
    // The kinds the engine sample's described levels add (DescribedLevels.h).
    std::vector<Description> meshes, materials, clips;
    std::vector<TextDescription> shaders, touches;
    // Text resources of the built-in resources ("resources/Default/I18n/common.txt" is the resource
    // "Default/I18n/common"): `name` is the resource path, `text` the file's bytes.
    std::vector<TextDescription> resources;
    // Text assets that bundles list ("texts/_Settings/ZK_0001_mdl.txt" is the asset "text:_Settings/ZK_0001_mdl"):
    // `name` is the path below "texts" without the extension, `text` the file's bytes.
    std::vector<TextDescription> texts;

    const Description* Find(const std::vector<Description>& kind, const std::string& name) const;
};

// Reads the folder's kinds (a missing kind folder is an empty kind); false with a message naming the file.
bool ReadDescriptions(const std::string& folder, DescriptionSet& out, std::string& error);
// One JSON description file on its own, named "<kind>/<file name>" in messages (tests build the sample's
// assets from the same files the generator reads).
bool ReadDescriptionFile(const std::string& path, const std::string& kind, Description& out, std::string& error);

// Member access with messages that name the description: each returns false and sets error when the
// member is present but of another type; an absent member leaves the value as it was (the default).
bool GetString(const Description& d, const rapidjson::Value& object, const char* key, std::string& value,
               std::string& error);
bool GetInt(const Description& d, const rapidjson::Value& object, const char* key, int64_t& value, std::string& error);
bool GetFloat(const Description& d, const rapidjson::Value& object, const char* key, float& value, std::string& error);
bool GetBool(const Description& d, const rapidjson::Value& object, const char* key, bool& value, std::string& error);
// "[x, y, z]" style arrays of numbers of the given length.
bool GetFloats(const Description& d, const rapidjson::Value& object, const char* key, float* values, size_t count,
               std::string& error);

// A character whitelist description (texts/NAME.whitelist) as the text-input screens read it: a 4-byte
// header word (the entry count), then each listed code point once, ascending, as 4 bytes big-endian.
// A line is "U+XXXX", a range "U+XXXX-U+YYYY" or "chars: " and literal UTF-8 characters; "#" starts a
// comment. False with a message naming the line.
bool WhitelistBytes(const TextDescription& d, std::string& bytes, std::string& error);

// The whole file's bytes; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& text);
// Writes bytes to a file, creating its folder; false with a message.
bool WriteWholeFile(const std::string& path, const void* data, size_t size, std::string& error);

}  // namespace SampleData
