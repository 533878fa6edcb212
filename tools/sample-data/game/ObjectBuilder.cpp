/*
 * Turns JSON descriptions into live engine objects and gathers what a serialized file has to hold
 * for them. Object trees are built first, with their components' field values only queued; Finish
 * then applies them, so a reference may name an object built later. Applying fields means writing
 * the object to bytes, walking its type tree to put the JSON values in among the old ones, and
 * reading the result back. Assets come from a table that owns them, and resolving a reference to
 * one marks it as used. Collect or add objects only after Finish, when the used assets are known.
 */
#include "tools/sample-data/game/ObjectBuilder.h"

#include <cstring>

#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Text/Font.h"
#include "platform/managed/Metadata.h"
#include "tools/sample-data/SampleDataCommon.h"

namespace SampleData {

// --- Serialized fields through the type tree ---------------------------------------------------------

namespace {

// Bounded reads over an object's current bytes.
struct FieldInput {
    const std::vector<uint8_t>& bytes;
    // Stays within bytes.size(), as Take checks before it advances and Align clamps; the
    // subtraction in Take would wrap around otherwise.
    size_t position = 0;
    bool failed = false;
    const uint8_t* Take(size_t size) {
        // A failure sticks: after one short read each later Take returns null too, even for zero
        // bytes, so a caller may read several parts and test once.
        if (failed || bytes.size() - position < size) {
            failed = true;
            return nullptr;
        }
        const uint8_t* p = bytes.data() + position;
        position += size;
        return p;
    }
    // Rounds up to a multiple of four (5 becomes 8, 8 stays 8), but not past the end of the bytes.
    void Align() { position = std::min(bytes.size(), (position + 3) / 4 * 4); }
};

// Pads by the length of the whole output, so `out` has to begin at the object's first byte for the
// padding to fall where a reader expects it.
void AlignOutput(std::vector<uint8_t>& out) {
    while (out.size() % 4 != 0) out.push_back(0);
}

void PutInt32(std::vector<uint8_t>& out, int32_t value) {
    uint8_t bytes[4];
    std::memcpy(bytes, &value, 4);
    out.insert(out.end(), bytes, bytes + 4);
}

// A string node has children too, so the walkers test for it before arrays and records and handle
// its text in one piece.
bool IsStringNode(const TypeTree& node) { return node.m_Type == "string" && !node.m_Children.empty(); }
// The two children are the count and the layout of one element. The walkers handle the count
// themselves and recurse only into m_Children[1].
bool IsArrayNode(const TypeTree& node) { return node.m_IsArray != 0 && node.m_Children.size() == 2; }
// Only the prefix is compared, so a reference to any type matches; its two children are the file
// ID and the path ID.
bool IsReferenceNode(const TypeTree& node) {
    return node.m_Type.compare(0, 5, "PPtr<") == 0 && node.m_Children.size() == 2;
}
// Either the string or the character array inside it may carry the flag. Reads m_Children[0], so
// call it only on a node that IsStringNode accepted.
bool AlignsAfterString(const TypeTree& node) {
    return (node.m_Children[0].m_MetaFlag & kAlignBytesFlag) != 0 || (node.m_MetaFlag & kAlignBytesFlag) != 0;
}

// Walks a type tree, reading old bytes from a FieldInput and appending new ones to `out` in tree
// order. A node that takes its value from JSON must still consume its old bytes, or the fields
// after it would be read from the wrong place. `error` is the caller's text, which the resolver
// writes to as well.
struct FieldWriter {
    ReferenceResolver resolve;
    void* context;
    std::string& error;

    // Returns false so that a check can fail in one statement. `why` may be `error` itself: the
    // new text is complete before it is assigned.
    bool Fail(const std::string& path, const std::string& why) {
        error = "field " + path + ": " + why;
        return false;
    }

    // Copies one node's bytes from the input, re-aligning in the output (lengths before it may differ).
    bool Copy(const TypeTree& node, FieldInput& in, std::vector<uint8_t>& out) {
        if (IsStringNode(node)) {
            const uint8_t* p = in.Take(4);
            int32_t length = 0;
            if (p != nullptr) std::memcpy(&length, p, 4);
            // If the length could not be read it is still 0, and the sticky failure makes this
            // Take return null as well, so one test covers both. A negative length is refused
            // before the cast could make it a huge size.
            const uint8_t* text = length >= 0 ? in.Take(size_t(length)) : nullptr;
            if (text == nullptr) return false;
            PutInt32(out, length);
            out.insert(out.end(), text, text + length);
            if (AlignsAfterString(node)) {
                in.Align();
                AlignOutput(out);
            }
            return true;
        }
        if (IsArrayNode(node)) {
            const uint8_t* p = in.Take(4);
            int32_t count = 0;
            if (p != nullptr) std::memcpy(&count, p, 4);
            // A count above the object's whole byte size is refused before the loop, so bytes that
            // do not fit the tree end here rather than in a very long loop.
            if (p == nullptr || count < 0 || size_t(count) > in.bytes.size()) return false;
            PutInt32(out, count);
            for (int32_t i = 0; i < count; ++i)
                if (!Copy(node.m_Children[1], in, out)) return false;
        } else if (node.m_Children.empty()) {
            // A leaf without a positive size takes no bytes.
            const size_t size = node.m_ByteSize > 0 ? size_t(node.m_ByteSize) : 0;
            const uint8_t* p = in.Take(size);
            if (p == nullptr) return false;
            out.insert(out.end(), p, p + size);
        } else {
            for (const TypeTree& child : node.m_Children)
                if (!Copy(child, in, out)) return false;
        }
        // Reached by arrays, leaves and records; a string has aligned itself and returned above.
        if (node.m_MetaFlag & kAlignBytesFlag) {
            in.Align();
            AlignOutput(out);
        }
        return !in.failed;
    }

    // A gradient from its keys: {"colorKeys": [[r, g, b, time], ...], "alphaKeys": [[alpha, time], ...]}, each
    // number 0..1, 2 to 8 keys of a kind in ascending time (a kind not given keeps the default, opaque white).
    bool WriteGradient(const rapidjson::Value& value, std::vector<uint8_t>& out, const std::string& path) {
        // Starts from a new gradient, not from the object's present one, whose bytes Write has
        // already skipped. Giving only "colorKeys" therefore resets the alpha keys.
        Morva::Gradient gradient;
        for (const auto& member : value.GetObject()) {
            const std::string name = member.name.GetString();
            if (name != "colorKeys" && name != "alphaKeys")
                return Fail(path + "." + name, "no such gradient member (colorKeys, alphaKeys)");
        }
        for (const char* kind : {"colorKeys", "alphaKeys"}) {
            if (!value.HasMember(kind)) continue;
            const bool colors = std::string(kind) == "colorKeys";
            const rapidjson::Value& keys = value[kind];
            const std::string at = path + "." + kind;
            if (!keys.IsArray() || keys.Size() < 2 || keys.Size() > Morva::Gradient::kMaxKeys)
                return Fail(at, "an array of 2 to 8 keys");
            ColorRGBA32 rgb[Morva::Gradient::kMaxKeys];
            uint8_t alphas[Morva::Gradient::kMaxKeys] = {};
            uint16_t times[Morva::Gradient::kMaxKeys] = {};
            // The time is the last number in a key of either kind, hence parts[width - 1] below.
            const rapidjson::SizeType width = colors ? 4 : 2;
            for (rapidjson::SizeType i = 0; i < keys.Size(); ++i) {
                const rapidjson::Value& key = keys[i];
                if (!key.IsArray() || key.Size() != width)
                    return Fail(at, colors ? "keys of [r, g, b, time]" : "keys of [alpha, time]");
                float parts[4] = {};
                for (rapidjson::SizeType c = 0; c < width; ++c) {
                    if (!key[c].IsNumber() || key[c].GetDouble() < 0 || key[c].GetDouble() > 1)
                        return Fail(at, "numbers from 0 to 1");
                    parts[c] = float(key[c].GetDouble());
                }
                const float time = parts[width - 1];
                // Times are kept as 16-bit fractions: 0.5 gives 32767.5 + 0.5 = 32768, and 1 gives
                // 65535.
                times[i] = uint16_t(time * 65535.0f + 0.5f);
                // Compared after rounding; equal times pass.
                if (i > 0 && times[i] < times[i - 1]) return Fail(at, "keys in ascending time");
                // A colour key carries no transparency of its own, so its alpha is set to 1. An
                // alpha key of 0.5 becomes 127.5 + 0.5 = 128.
                if (colors)
                    rgb[i] = ColorRGBA32(ColorRGBAf(parts[0], parts[1], parts[2], 1));
                else
                    alphas[i] = uint8_t(parts[0] * 255.0f + 0.5f);
            }
            if (colors)
                gradient.SetColorKeys(rgb, times, int(keys.Size()));
            else
                gradient.SetAlphaKeys(alphas, times, int(keys.Size()));
        }
        // The native layout: eight keys, eight colour and eight alpha times, both counts, padding.
        for (const ColorRGBA32& key : gradient.m_Keys) out.insert(out.end(), {key.r, key.g, key.b, key.a});
        // Low byte first, whatever the machine's order: 32768 goes out as 0x00, 0x80.
        for (uint16_t t : gradient.m_ColorTimes) out.insert(out.end(), {uint8_t(t), uint8_t(t >> 8)});
        for (uint16_t t : gradient.m_AlphaTimes) out.insert(out.end(), {uint8_t(t), uint8_t(t >> 8)});
        out.insert(out.end(), {gradient.m_NumColorKeys, gradient.m_NumAlphaKeys});
        // 32 bytes of keys, 16 and 16 of times and 2 of counts make 66, which the padding brings
        // to 68.
        AlignOutput(out);
        return true;
    }

    // Writes a node whose old value (if any, in `in`) is skipped: from the JSON value where given, else
    // zeros (empty texts and arrays) for parts of a new array element.
    bool Write(const TypeTree& node, const rapidjson::Value* value, FieldInput* in, std::vector<uint8_t>& out,
               const std::string& path) {
        // Arrays, texts, numbers, booleans and null come in here. An object does not, as it may be
        // a partial record that still needs the old bytes. Once `in` is cleared, the branches
        // below take nothing from the old value and skip nothing twice.
        if (in != nullptr && value != nullptr && !value->IsObject()) {
            // A whole value replaces the old one: skip it.
            std::vector<uint8_t> skipped;
            // The copy goes to a scratch buffer that is dropped; only the advance of the input
            // matters.
            if (!Copy(node, *in, skipped)) return Fail(path, "the object's bytes do not match its type tree");
            in = nullptr;
        }
        if (node.m_Type == "GradientNEW" && value != nullptr && value->IsObject() &&
            (value->HasMember("colorKeys") || value->HasMember("alphaKeys"))) {
            // This value is an object, so the block above has not skipped the old gradient.
            if (in != nullptr) {
                std::vector<uint8_t> skipped;
                if (!Copy(node, *in, skipped)) return Fail(path, "the object's bytes do not match its type tree");
            }
            return WriteGradient(*value, out, path);
        }
        // A reference left out of a new array element has no value and does not come here: it
        // falls through to the record branch, which writes both IDs as zeros, the same bytes as a
        // null reference.
        if (IsReferenceNode(node) && value != nullptr) {
            int32_t instanceID = 0;
            if (!value->IsNull()) {
                if (!value->IsObject()) return Fail(path, "a reference is null, {\"ref\": ...} or {\"asset\": ...}");
                Morva::Object* target = resolve(context, *value, error);
                // The resolver leaves its reason in `error`, and Fail puts the field's path in
                // front of it.
                if (target == nullptr) return Fail(path, error);
                instanceID = target->GetInstanceID();
            }
            // For a null reference `in` is already cleared, so this skips the old IDs only when a
            // target was given.
            if (in != nullptr) {
                std::vector<uint8_t> skipped;
                if (!Copy(node, *in, skipped)) return Fail(path, "the object's bytes do not match its type tree");
            }
            // Unremapped references carry the instance ID in the file ID.
            PutInt32(out, instanceID);
            // The path ID is zero and as wide as the tree says, so a 64-bit one takes eight bytes.
            const TypeTree& pathNode = node.m_Children[1];
            for (int32_t i = 0; i < pathNode.m_ByteSize; ++i) out.push_back(0);
            if (node.m_MetaFlag & kAlignBytesFlag) AlignOutput(out);
            return true;
        }
        if (IsStringNode(node)) {
            if (value != nullptr && !value->IsString()) return Fail(path, "a text");
            const char* text = value != nullptr ? value->GetString() : "";
            // The length comes from the JSON value and not from a search for the terminator, so a
            // text with a zero character inside is kept whole.
            const size_t length = value != nullptr ? value->GetStringLength() : 0;
            PutInt32(out, int32_t(length));
            out.insert(out.end(), text, text + length);
            if (AlignsAfterString(node)) AlignOutput(out);
            return true;
        }
        if (IsArrayNode(node)) {
            if (value != nullptr && !value->IsArray()) return Fail(path, "an array");
            const rapidjson::SizeType count = value != nullptr ? value->Size() : 0;
            PutInt32(out, int32_t(count));
            // Elements are written without old bytes, even when the old array had one at the same
            // index. An element {"x": 1} of a record with x and y therefore gets y = 0, not its
            // former y.
            for (rapidjson::SizeType i = 0; i < count; ++i)
                if (!Write(node.m_Children[1], &(*value)[i], nullptr, out, path + "[" + std::to_string(i) + "]"))
                    return false;
        } else if (node.m_Children.empty()) {
            if (!WriteBasic(node, value, out, path)) return false;
        } else if (value != nullptr && value->IsArray() && node.m_Children.size() == 1 &&
                   IsArrayNode(node.m_Children[0])) {
            // A vector field: its one child is the array.
            if (!Write(node.m_Children[0], value, nullptr, out, path)) return false;
        } else if (value != nullptr && value->IsArray()) {
            // A record of numbers from an array: [x, y, z], [r, g, b, a].
            if (value->Size() != node.m_Children.size()) return Fail(path, "an array of the record's members");
            // Members are taken in tree order: [1, 2, 3] sets x, y and z where the tree lists them
            // so. A member with children of its own is refused, and a text is such a member too.
            for (size_t i = 0; i < node.m_Children.size(); ++i) {
                if (!node.m_Children[i].m_Children.empty()) return Fail(path, "an object (the record has records)");
                if (!WriteBasic(node.m_Children[i], &(*value)[rapidjson::SizeType(i)], out, path)) return false;
            }
        } else if (value != nullptr && !value->IsObject()) {
            return Fail(path, "an object of the record's members");
        } else {
            // The merge of a partial record. With old values (1, 2, 3) and {"y": 5}, x is copied,
            // the old y is skipped and 5 written, and z is copied, giving (1, 5, 3). The loop
            // follows the tree, so the order of the JSON members does not matter.
            if (value != nullptr && !CheckMembers(node, *value, path)) return false;
            for (const TypeTree& child : node.m_Children) {
                const std::string childPath = path + "." + child.m_Name.c_str();
                const rapidjson::Value* given = nullptr;
                if (value != nullptr) {
                    auto member = value->FindMember(child.m_Name.c_str());
                    if (member != value->MemberEnd()) given = &member->value;
                }
                // A member that is not given keeps its old bytes if there are any; inside a new
                // array element there are none, and Write fills in zeros.
                if (given == nullptr && in != nullptr) {
                    if (!Copy(child, *in, out)) return Fail(childPath, "the object's bytes do not match its type tree");
                } else if (!Write(child, given, in, out, childPath)) {
                    return false;
                }
            }
        }
        // When the old value was skipped as a whole, Copy consumed its padding too, so the input
        // is aligned only if it was walked here.
        if (node.m_MetaFlag & kAlignBytesFlag) {
            if (in != nullptr) in->Align();
            AlignOutput(out);
        }
        return true;
    }

    // Fails on the first JSON member the record does not have and lists the names it does have.
    // Write looks members up by the tree's names, so without this check a misspelt field would be
    // ignored in silence.
    bool CheckMembers(const TypeTree& node, const rapidjson::Value& value, const std::string& path) {
        for (rapidjson::SizeType m = 0; m < value.MemberCount(); ++m) {
            const auto& member = *(value.MemberBegin() + m);
            bool known = false;
            for (const TypeTree& child : node.m_Children) known = known || child.m_Name == member.name.GetString();
            if (known) continue;
            std::string names;
            for (const TypeTree& child : node.m_Children)
                names += std::string(names.empty() ? "" : ", ") + child.m_Name.c_str();
            return Fail(path.empty() ? std::string(member.name.GetString()) : path + "." + member.name.GetString(),
                        "no such field (the fields are " + names + ")");
        }
        return true;
    }

    // Writes one leaf from zeroed bytes, so a missing value gives 0 or false. The type name only
    // tells floating point from the rest; how many bytes go out depends on the node's size.
    bool WriteBasic(const TypeTree& node, const rapidjson::Value* value, std::vector<uint8_t>& out,
                    const std::string& path) {
        const size_t size = node.m_ByteSize > 0 ? size_t(node.m_ByteSize) : 0;
        uint8_t bytes[8] = {};
        if (value != nullptr) {
            if (node.m_Type == "float" || node.m_Type == "double") {
                if (!value->IsNumber()) return Fail(path, "a number");
                if (size == 4) {
                    const float f = float(value->GetDouble());
                    std::memcpy(bytes, &f, 4);
                } else {
                    const double d = value->GetDouble();
                    std::memcpy(bytes, &d, 8);
                }
            } else if (value->IsBool()) {
                // Only the first byte is set; in a wider integer field that is the value 1 on a
                // little-endian machine.
                bytes[0] = value->GetBool() ? 1 : 0;
            } else if (value->IsInt64() || value->IsUint64()) {
                // The first `size` bytes are kept, the low ones on a little-endian machine: -1 in
                // a two-byte field becomes FF FF. A number written as 1.0 is not an integer to
                // rapidjson and is refused below.
                const uint64_t v = value->IsInt64() ? uint64_t(value->GetInt64()) : value->GetUint64();
                std::memcpy(bytes, &v, std::min<size_t>(size, 8));
            } else {
                return Fail(path, std::string("a whole number or a boolean (") + node.m_Type.c_str() + ")");
            }
        }
        // `bytes` holds eight, so a wider leaf must stop here, before the insert reads past it.
        // This applies to leaves without a value too.
        if (size > 8) return Fail(path, "an unsupported field");
        out.insert(out.end(), bytes, bytes + size);
        return true;
    }
};

}  // namespace

// Changes the fields named in `fields` and keeps the others. The object itself is touched only by
// the read at the end, so a failure in an earlier step leaves its fields as they were. The tree,
// the write and the read are all given the same 0, as the three have to agree on one layout.
bool SetSerializedFields(Morva::Object& object, const rapidjson::Value& fields, ReferenceResolver resolve,
                         void* context, std::string& error) {
    if (!fields.IsObject()) {
        error = "\"fields\" is an object of field names and values";
        return false;
    }
    TypeTree tree;
    GenerateTypeTree(object, tree, 0);
    std::vector<uint8_t> bytes;
    if (!WriteObjectToVector(object, bytes, 0)) {
        error = "the object could not be written";
        return false;
    }
    FieldInput in{bytes};
    std::vector<uint8_t> out;
    FieldWriter writer{resolve, context, error};
    if (!writer.Write(tree, &fields, &in, out, "")) return false;
    // The walk has to consume exactly what was written. Bytes left over mean that the tree and the
    // data disagree, and the new bytes must not be read into the object.
    if (in.position != bytes.size()) {
        error = "the object's bytes do not match its type tree";
        return false;
    }
    if (!ReadObjectFromVector(object, out, 0)) {
        error = "the object did not read its new fields back";
        return false;
    }
    return true;
}

// --- Assets --------------------------------------------------------------------------------------------

AssetTable::AssetTable() {
    // Stand-ins for the built-in font and its material; levels refer to them in the built-in file.
    Morva::Font* font = CreateObject<Morva::Font>();
    font->Reset();
    font->SetName("Arial.ttf");
    Morva::Material* material = CreateObject<Morva::Material>();
    material->Reset();
    material->SetName("Arial.ttf");
    AddBuiltin("builtin:Arial", font, kBuiltinArialFontID);
    AddBuiltin("builtin:ArialMaterial", material, kBuiltinArialMaterialID);
}

// Destroys what came in through Add and AddBuiltin. Objects given to AddStoredElsewhere or
// MapExternal are not owned and stay alive.
AssetTable::~AssetTable() {
    for (auto& [name, asset] : assets_) DestroySingleObject(asset);
}

// Takes ownership of the asset. An asset already under that name is destroyed, so pointers that
// Find returned for it must not be used afterwards.
void AssetTable::Add(const std::string& name, Morva::Object* asset) {
    auto it = assets_.find(name);
    if (it != assets_.end()) DestroySingleObject(it->second);
    assets_[name] = asset;
}

// A name stored elsewhere wins over an asset of the same name in this table. Gives null when
// neither has it; the caller still does not own the result.
Morva::Object* AssetTable::Find(const std::string& name) const {
    if (auto there = elsewhere_.find(name); there != elsewhere_.end()) return there->second.object;
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : it->second;
}

void AssetTable::AddBuiltin(const std::string& name, Morva::Object* standIn, int32_t localID) {
    Add(name, standIn);
    builtins_.push_back(standIn);
    builtinIDs_.push_back(localID);
}

// Keeps the instance ID and not the pointer, so the object need not be alive when MapBuiltins
// runs.
void AssetTable::MapExternal(Morva::Object* object, int32_t builtinLocalID) {
    externals_.emplace_back(object->GetInstanceID(), builtinLocalID);
}

// Records that a file holding `asset` needs `dependency` as well; ObjectBuilder::Resolve follows
// these links. Repeats do no harm, as it takes each object once.
void AssetTable::AddDependency(Morva::Object* asset, Morva::Object* dependency) {
    dependencies_[asset].push_back(dependency);
}

// Returns a reference, so an asset without dependencies needs an empty list that outlives the
// call.
const std::vector<Morva::Object*>& AssetTable::DependenciesOf(const Morva::Object* asset) const {
    static const std::vector<Morva::Object*> kNone;
    auto it = dependencies_.find(asset);
    return it == dependencies_.end() ? kNone : it->second;
}

void AssetTable::MapBuiltins(SerializedFileWriter& writer) const {
    // Gives the writer a file and a local ID for the objects that the written file refers to but
    // does not contain: built-ins, mapped externals, then assets stored in other files.
    for (size_t i = 0; i < builtins_.size(); ++i)
        writer.MapExternalObject(builtins_[i]->GetInstanceID(), kBuiltinResourcesPath, builtinIDs_[i]);
    for (const auto& [instanceID, localID] : externals_)
        writer.MapExternalObject(instanceID, kBuiltinResourcesPath, localID);
    for (const auto& [name, there] : elsewhere_)
        writer.MapExternalObject(there.object->GetInstanceID(), there.file, there.localID);
}

// A second call with the same name replaces the entry. The object must stay alive as long as the
// table is used, since MapBuiltins asks it for its instance ID.
void AssetTable::AddStoredElsewhere(const std::string& name, Morva::Object* object, const std::string& file,
                                    int32_t localID) {
    elsewhere_[name] = Elsewhere{object, file, localID};
}

bool AssetTable::IsStoredElsewhere(const Morva::Object* asset) const {
    if (IsBuiltin(asset)) return true;
    for (const auto& [name, there] : elsewhere_)
        if (there.object == asset) return true;
    return false;
}

bool AssetTable::IsBuiltin(const Morva::Object* asset) const {
    for (const Morva::Object* builtin : builtins_)
        if (builtin == asset) return true;
    return false;
}

// --- Objects -------------------------------------------------------------------------------------------

namespace {
// Each child and each step into a prefab adds one level, so a prefab that contains itself ends in
// an error instead of endless recursion.
constexpr int kMaxObjectDepth = 32;

// What the resolver in Finish gets through its untyped context pointer: the builder and the queued
// fields being applied.
struct ResolveContext {
    ObjectBuilder* builder;
    const void* pending;
};

// Follows a path such as "Panel/Button/Label": the first name is looked up among the roots, each
// further one among the direct children of the object before it. Among objects of one name at a
// level the last wins, and the search does not go back to try another. Gives null as soon as a
// name is missing.
Morva::GameObject* FindChildByPath(const std::vector<Morva::GameObject*>& roots, const std::string& path) {
    size_t start = 0;
    Morva::GameObject* current = nullptr;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        // Without a further slash the count is huge and substr stops at the end of the path, which
        // gives the last name.
        const std::string name = path.substr(start, slash - start);
        Morva::GameObject* next = nullptr;
        if (current == nullptr) {
            for (Morva::GameObject* root : roots)
                if (name == root->GetName()) next = root;
        } else {
            Morva::Transform* transform = current->GetTransform();
            for (int i = 0; transform != nullptr && i < transform->GetChildCount(); ++i) {
                Morva::GameObject* child = transform->GetChild(i)->GetGameObjectPtr();
                if (child != nullptr && name == child->GetName()) next = child;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return current;
}
}  // namespace

ObjectBuilder::ObjectBuilder(const DescriptionSet& descriptions, AssetTable& assets)
    : descriptions_(descriptions), assets_(assets) {}

// Destroys the finished hierarchies. Used assets are left alone, as they belong to the asset
// table.
ObjectBuilder::~ObjectBuilder() {
    for (Morva::GameObject* root : roots_) DestroyGameObjectHierarchy(*root);
}

// The root is listed only once its whole tree is built. From then on, references queued by any
// tree can find it by its path.
Morva::GameObject* ObjectBuilder::BuildRoot(const Description& d, const rapidjson::Value& object, std::string& error) {
    Morva::GameObject* root = Build(d, object, nullptr, 0, error);
    if (root != nullptr) roots_.push_back(root);
    return root;
}

// Makes an object with its components and children, or an instance of a prefab, then applies name,
// placement, layer, tag and active flag in one place for both. Parents are made before their
// children. Returns null with `error` set on failure.
Morva::GameObject* ObjectBuilder::Build(const Description& d, const rapidjson::Value& object, Morva::GameObject* parent,
                                        int depth, std::string& error) {
    if (!object.IsObject()) {
        error = d.path + ": an object description is a JSON object";
        return nullptr;
    }
    if (depth > kMaxObjectDepth) {
        error = d.path + ": objects nest deeper than " + std::to_string(kMaxObjectDepth) + " (a prefab in itself?)";
        return nullptr;
    }
    Morva::GameObject* go = nullptr;
    std::string prefabName;
    if (!GetString(d, object, "prefab", prefabName, error)) return nullptr;
    if (!prefabName.empty()) {
        // An instance: the prefab's object, then this description's name and placement over it.
        const Description* prefab = descriptions_.Find(descriptions_.prefabs, prefabName);
        if (prefab == nullptr) {
            error = d.path + ": no prefab \"" + prefabName + "\"";
            return nullptr;
        }
        // Building the prefab replaces the current root, so the outer one is put back afterwards;
        // otherwise fields queued later in the outer description would look for their objects
        // inside this instance.
        Morva::GameObject* outerRoot = currentRoot_;
        std::string outerRootName = currentRootName_;
        // The prefab is built from its own description, so errors name its path. Of the instance's
        // description only the members read at the end of this method count; "components" and
        // "children" are not read from it.
        go = Build(*prefab, *prefab->document, parent, depth + 1, error);
        currentRoot_ = outerRoot;
        currentRootName_ = std::move(outerRootName);
        if (go == nullptr) return nullptr;
    } else {
        // An object without a "name" takes the description's.
        std::string name = d.name;
        bool rect = false;
        if (!GetString(d, object, "name", name, error) || !GetBool(d, object, "rectTransform", rect, error))
            return nullptr;
        go = rect ? CreateGameObject(name.c_str(), "RectTransform", nullptr)
                  : Morva::CreateGameObjectWithTransform(name.c_str());
        if (go == nullptr) {
            error = d.path + ": " + name + " could not be made";
            return nullptr;
        }
        // Marked as a stored object while it is built: nothing under it is active in the hierarchy, so no
        // script wakes or runs in the generator (the file keeps each object's own active flag).
        go->SetIsPersistent(true);
        go->SetActiveCachedInternal(255);  // asked again, now as a stored object
        // This order is also the order in the file: the object, its transform, its components,
        // then its children.
        objects_.push_back(go);
        objects_.push_back(go->GetTransform());
        // True only when the object is the description's whole document, as for the top of a
        // prefab, and not for a level's objects or for children. The name is noted as the
        // description has it, because an instance may rename the object later while references
        // inside the prefab keep using the old name.
        if (&object == d.document.get()) {
            currentRoot_ = go;
            currentRootName_ = name;
        }
        if (parent != nullptr) go->GetTransform()->SetParent(parent->GetTransform(), false);
        auto components = object.FindMember("components");
        if (components != object.MemberEnd()) {
            if (!components->value.IsArray()) {
                error = d.path + ": \"components\" is an array";
                return nullptr;
            }
            for (const rapidjson::Value& component : components->value.GetArray())
                if (!AddComponent(d, *go, component, error)) return nullptr;
        }
        auto children = object.FindMember("children");
        if (children != object.MemberEnd()) {
            if (!children->value.IsArray()) {
                error = d.path + ": \"children\" is an array";
                return nullptr;
            }
            // Children share `d` and the current root, so their references are looked up in the
            // same tree as their parent's.
            for (const rapidjson::Value& child : children->value.GetArray())
                if (Build(d, child, go, depth + 1, error) == nullptr) return nullptr;
        }
    }
    // Name and placement: an instance's override its prefab's.
    std::string name;
    // Left without values on purpose: each array is read only if its member is present.
    float position[3], rotation[3], scale[3];
    // -1 stands for "not given"; a negative layer in the description leaves the layer as it is
    // too.
    int64_t layer = -1;
    bool active = true;
    const bool hasPosition = object.HasMember("position"), hasRotation = object.HasMember("rotation"),
               hasScale = object.HasMember("scale"), hasActive = object.HasMember("active");
    if (!GetString(d, object, "name", name, error) || !GetFloats(d, object, "position", position, 3, error) ||
        !GetFloats(d, object, "rotation", rotation, 3, error) || !GetFloats(d, object, "scale", scale, 3, error) ||
        !GetInt(d, object, "layer", layer, error) || !GetBool(d, object, "active", active, error))
        return nullptr;
    std::string tag;
    if (!GetString(d, object, "tag", tag, error)) return nullptr;
    if (!name.empty()) go->SetName(name.c_str());
    Morva::Transform* transform = go->GetTransform();
    if (hasPosition) transform->SetLocalPosition(Vector3f(position[0], position[1], position[2]));
    if (hasRotation) transform->SetLocalEulerAngles(Vector3f(rotation[0], rotation[1], rotation[2]));
    if (hasScale) transform->SetLocalScale(Vector3f(scale[0], scale[1], scale[2]));
    if (layer >= 0) {
        if (layer > 31) {
            error = d.path + ": a layer is 0 to 31";
            return nullptr;
        }
        go->SetLayer(uint32_t(layer));
    }
    if (!tag.empty()) {
        const int value = StringToTag(tag.c_str());
        if (value < 0) {
            error = d.path + ": no tag \"" + tag + "\"";
            return nullptr;
        }
        go->SetTag(uint32_t(value));
    }
    if (hasActive && !active) go->SetActive(false);
    return go;
}

// Adds one component, or finds the one already there, and queues its "fields" for Finish. When
// both are given, "script" wins over "class".
bool ObjectBuilder::AddComponent(const Description& d, Morva::GameObject& go, const rapidjson::Value& component,
                                 std::string& error) {
    if (!component.IsObject()) {
        error = d.path + ": a component is a JSON object";
        return false;
    }
    std::string className, script;
    if (!GetString(d, component, "class", className, error) || !GetString(d, component, "script", script, error))
        return false;
    Morva::Component* added = nullptr;
    std::string why;
    if (!script.empty()) {
        // The last dot separates namespace and class: "Game.UI.Panel" gives "Game.UI" and "Panel",
        // and "Panel" alone gives an empty namespace.
        const size_t dot = script.rfind('.');
        const std::string ns = dot == std::string::npos ? "" : script.substr(0, dot);
        const std::string name = dot == std::string::npos ? script : script.substr(dot + 1);
        ScriptingClass* klass = FindScriptingClass("Assembly-CSharp.dll", ns.c_str(), name.c_str());
        // A class found in another image than the game's is refused as well.
        if (klass == nullptr || klass->GetImage() != managed::GetGameImage()) {
            error = d.path + ": no script class " + script + " in the game assembly";
            return false;
        }
        // The script asset first, so the component binds it rather than the bare class: one per class in
        // this file.
        MonoScript* asset = nullptr;
        // Looks for the script asset among those this builder already uses, then with the manager,
        // and makes a new one only if both fail. A new one is registered, so that the next lookup
        // for the class can find it.
        for (MonoScript* s : scripts_)
            if (s->GetClass() == klass) asset = s;
        MonoManager* manager = GetMonoManagerPtr();
        if (asset == nullptr && manager != nullptr) asset = manager->FindScriptForClass(klass);
        if (asset == nullptr) {
            asset = CreateMonoScriptForClass(klass);
            if (manager != nullptr) manager->RegisterScript(asset);
        }
        bool known = false;
        for (MonoScript* s : scripts_) known = known || s == asset;
        if (!known) scripts_.push_back(asset);
        added = AddComponentByClassIDWithScript(go, Morva::MonoBehaviour::kClassID, klass, &why);
        // The file names the script by its asset: bind it where no scripting manager's set did.
        auto* behaviour = dynamic_object_cast<Morva::MonoBehaviour>(added);
        if (behaviour != nullptr && behaviour->GetScript().GetInstanceID() != asset->GetInstanceID())
            behaviour->SetScript(PPtr<MonoScript>(asset));
    } else if (!className.empty()) {
        // A component the transform already is, or one another component required, is reused.
        const int classID = ClassIDForName(className.c_str());
        // This is how an entry with "class": "Transform" sets fields of the transform the object
        // already has. It also means that two entries of one class on one object address the same
        // component. An unknown name has a negative ID and goes on to AddComponentByName, which
        // gives the reason.
        Morva::Component* present = classID >= 0 ? go.FindComponentOfClass(classID) : nullptr;
        added = present != nullptr ? present : AddComponentByName(go, className.c_str(), &why);
    } else {
        error = d.path + ": a component names its \"class\" or its \"script\"";
        return false;
    }
    if (added == nullptr) {
        error = d.path + ": " + go.GetName() + ": " + why;
        return false;
    }
    // Components added as requirements of this one are written too.
    for (int i = 0; i < go.GetComponentCount(); ++i) {
        // Goes over the object's whole component list, not just `added`, and lists those not seen
        // yet; the transform and reused components are already there.
        Morva::Component* c = go.GetComponentAtIndex(i);
        bool known = false;
        for (Morva::Object* o : objects_) known = known || o == c;
        if (!known) objects_.push_back(c);
    }
    auto fields = component.FindMember("fields");
    // Keeps pointers to the description and its JSON, so both must live until Finish. The root and
    // its name are taken now, because they change as building goes on.
    if (fields != component.MemberEnd())
        pending_.push_back(PendingFields{&d, added, &fields->value, currentRoot_, currentRootName_});
    return true;
}

// Turns {"asset": name} or {"ref": path, "component": class} into an object. With "asset" given,
// the path is not looked at. Returns null with the reason in `error` if nothing matches.
Morva::Object* ObjectBuilder::Resolve(const PendingFields& p, const rapidjson::Value& reference, std::string& error) {
    const Description& d = *p.description;
    std::string path, component, asset;
    if (!GetString(d, reference, "ref", path, error) || !GetString(d, reference, "component", component, error) ||
        !GetString(d, reference, "asset", asset, error))
        return nullptr;
    if (!asset.empty()) {
        Morva::Object* found = assets_.Find(asset);
        if (found == nullptr) {
            error = "no asset \"" + asset + "\"";
            return nullptr;
        }
        // The asset and what it refers to (a material's texture), once each.
        std::vector<Morva::Object*> needed{found};
        // `needed` grows while it is walked, hence the index and not an iterator. For a material
        // with a texture it starts as the material and gains the texture. Objects already listed
        // are passed over, which also ends the loop when dependencies form a circle.
        for (size_t i = 0; i < needed.size(); ++i) {
            bool known = false;
            for (Morva::Object* o : usedAssets_) known = known || o == needed[i];
            if (known) continue;
            usedAssets_.push_back(needed[i]);
            for (Morva::Object* dependency : assets_.DependenciesOf(needed[i])) needed.push_back(dependency);
        }
        return found;
    }
    Morva::GameObject* go = nullptr;
    const size_t slash = path.find('/');
    // A path that starts with the prefab's own root name is searched only in this instance, under
    // the name the root has now. If "Button" was instanced as "OkButton", "Button/Label" is looked
    // up as "OkButton/Label". Other paths start from the built roots; a failed search inside the
    // instance does not fall back to them.
    if (p.root != nullptr && path.substr(0, slash) == p.rootName)
        go = FindChildByPath({p.root},
                             slash == std::string::npos ? p.root->GetName() : p.root->GetName() + path.substr(slash));
    else
        go = FindChildByPath(roots_, path);
    if (go == nullptr) {
        error = "no object \"" + path + "\"";
        return nullptr;
    }
    // Without a "component" the reference is to the game object itself.
    if (component.empty()) return go;
    for (int i = 0; i < go->GetComponentCount(); ++i) {
        Morva::Component* c = go->GetComponentAtIndex(i);
        // The first match in component order wins, by engine class name or, for a script, by its
        // full class name.
        if (component == c->GetClassName()) return c;
        if (auto* behaviour = dynamic_object_cast<Morva::MonoBehaviour>(c)) {
            ScriptingClass* klass = behaviour->GetClass();
            if (klass == nullptr) continue;
            // A script of the managed global namespace is named by its class alone.
            const std::string full =
                klass->GetNamespace().empty() ? klass->GetName() : klass->GetNamespace() + "." + klass->GetName();
            if (component == full) return c;
        }
    }
    error = "\"" + path + "\" has no " + component;
    return nullptr;
}

// Applies the queued fields in the order their components were added, so where two entries address
// one component the later values win. Placement is already set by then, so a transform field given
// in "fields" overrides "position". Call it after the last BuildRoot, when all the objects that
// paths may name exist.
bool ObjectBuilder::Finish(std::string& error) {
    for (const PendingFields& p : pending_) {
        ResolveContext context{this, &p};
        // Captures nothing; the builder and the queued entry reach it through the context pointer,
        // which is valid only during this call.
        auto resolve = [](void* c, const rapidjson::Value& reference, std::string& why) -> Morva::Object* {
            auto* ctx = static_cast<ResolveContext*>(c);
            return ctx->builder->Resolve(*static_cast<const PendingFields*>(ctx->pending), reference, why);
        };
        if (!SetSerializedFields(*p.object, *p.fields, resolve, &context, error)) {
            error = p.description->path + ": " + error;
            return false;
        }
    }
    // Reached only if all fields were applied, so another call does not apply them again. After a
    // failure the queue is kept, although the entries before the failing one have already taken
    // effect.
    pending_.clear();
    return true;
}

// Lists the same objects in the same order as AddTo puts them in a file. The used assets are
// filled in by Resolve, so before Finish they would be missing here.
void ObjectBuilder::CollectObjects(std::vector<Morva::Object*>& out) const {
    out.insert(out.end(), objects_.begin(), objects_.end());
    out.insert(out.end(), scripts_.begin(), scripts_.end());
    for (Morva::Object* asset : usedAssets_)
        if (!assets_.IsStoredElsewhere(asset)) out.push_back(asset);
}

// Objects and their scripts go in first, then the mappings for what lives in other files, then the
// used assets that have to be in this one.
void ObjectBuilder::AddTo(SerializedFileWriter& writer) const {
    for (Morva::Object* object : objects_) writer.AddObject(*object);
    for (MonoScript* script : scripts_) writer.AddObject(*script);
    assets_.MapBuiltins(writer);
    for (Morva::Object* asset : usedAssets_)
        if (!assets_.IsStoredElsewhere(asset)) writer.AddObject(*asset);
}

// A level's objects from its description: {"objects": [object descriptions]}.
bool BuildLevel(const Description& d, ObjectBuilder& builder, std::string& error) {
    auto objects = d.Root().FindMember("objects");
    if (objects == d.Root().MemberEnd() || !objects->value.IsArray()) {
        error = d.path + ": a level lists its \"objects\"";
        return false;
    }
    // All roots are built before any field is set, so objects of the level may refer to each other
    // in either direction. The first failure ends the build; roots finished by then stay with the
    // builder, which destroys them.
    for (const rapidjson::Value& object : objects->value.GetArray())
        if (builder.BuildRoot(d, object, error) == nullptr) return false;
    return builder.Finish(error);
}

}  // namespace SampleData
