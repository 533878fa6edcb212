#include "tools/sample-data/game/GameSample.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Bundles/BundleStreamWriter.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageDecoding.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/Store.h"
#include "tools/sample-data/SampleDataCommon.h"
#include "tools/sample-data/game/BattleField.h"
#include "tools/sample-data/game/CharacterShadowShader.h"
#include "tools/sample-data/game/CharacterToonShader.h"
#include "tools/sample-data/game/FigurePictures.h"
#include "tools/sample-data/game/GachaCutClips.h"
#include "tools/sample-data/game/GameDescriptions.h"
#include "tools/sample-data/game/ImagePacking.h"
#include "tools/sample-data/game/MissionBanner.h"
#include "tools/sample-data/game/ObjectBuilder.h"
#include "tools/sample-data/game/SampleCharacter.h"
#include "tools/sample-data/game/SampleFigures.h"
#include "tools/sample-data/game/SoulBoardClips.h"
#include "tools/sample-data/game/SoundBanks.h"
#include "tools/sample-data/game/WebPages.h"
#include "tools/sample-data/game/WorldMapMemory.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-server/SampleCertificates.h"
#include "ui-toolkit/core/panels/shaders/LiroShaders.h"

namespace SampleData {

std::string SampleMasterDatabaseKey(const std::string& seed) {
    return Sha256Hex("master database key of the sample deployment\n" + seed).substr(0, 32);
}

std::string SampleAssetKey(const std::string& seed) {
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789-:.#~]ABCDEFGHIJKLMNOPQRSTUV";
    const std::string digest = Sha256Hex("asset key of the sample deployment\n" + seed);
    std::string key;
    for (size_t i = 0; i < 32; ++i) key.push_back(kAlphabet[std::stoi(digest.substr(i * 2, 2), nullptr, 16) % 64]);
    return key;
}

namespace {
// The push backend's application and client keys of the sample deployment: 40 letters and digits each.
std::string SamplePushKey(const std::string& seed, const char* which) {
    return Sha256Hex(std::string("push ") + which + " key of the sample deployment\n" + seed).substr(0, 40);
}

const char* const kBootLevel = "Intro";
// The UI toolkit's fifteen shaders in the built-in resources, found by name only.
constexpr int32_t kLiroShaderFirstID = 10800;
// After the effect shaders (from 10900) and before the built-in skin (11000).
constexpr int32_t kMapShaderFirstID = 10980;
// The fixed change time of generated rows, so the output does not depend on the clock.
const char* const kGeneratedRowTime = "2000-01-01 00:00:00";
const char* const kResourcePrefabsFile = "resources.assets";

std::string JsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

bool WriteText(const std::string& path, const std::string& text, std::string& error) {
    if (!WriteWholeFile(path, text.data(), text.size(), error)) return false;
    std::printf("wrote %s\n", path.c_str());
    return true;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    if (!WriteWholeFile(path, bytes.data(), bytes.size(), error)) return false;
    std::printf("wrote %s\n", path.c_str());
    return true;
}

// A name that is one plain path segment (bundle and asset names become file names and URL parts).
bool IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(uint8_t(c)) || c == '_' || c == '-' || c == '.'; });
}

// A bundle is served enciphered as "<name>.byte" unless its description says "plain": true (then it is
// served as written, and the engine's own bundle cache keeps it).
bool IsPlainBundle(const Description& d) {
    auto plain = d.Root().FindMember("plain");
    return plain != d.Root().MemberEnd() && plain->value.IsBool() && plain->value.GetBool();
}

std::string ServedBundleName(const DescriptionSet& set, const std::string& name) {
    const Description* d = set.Find(set.bundles, name);
    return d != nullptr && IsPlainBundle(*d) ? name : name + ".byte";
}

struct BundleRecord {
    std::string name;
    int64_t version = 1;
    std::string tag;
    std::string dependencies;
    int64_t plainSize = 0;
    int64_t encryptedSize = 0;
    std::string hash;
    struct Asset {
        std::string name;
        bool i18n;
    };
    std::vector<Asset> assets;
};

// Every prefab with a "resource" path, built into the data folder's resources file, and every picture with
// one ("resource": "Default/Textures/..."), its texture stored beside them; mainData then lists each under
// its path. The builder keeps the objects alive until mainData is written.
bool WriteResourcePrefabs(const DescriptionSet& set, AssetTable& assets, ObjectBuilder& builder,
                          const std::string& dataFolder, std::vector<MainDataOptions::FileResource>& out,
                          std::string& error) {
    std::vector<std::pair<std::string, Morva::GameObject*>> roots;
    std::set<std::string> used;  // the objects a resource prefab refers to (its atlas, its fonts), stored once
    for (const Description& d : set.prefabs) {
        std::string path;
        if (!GetString(d, *d.document, "resource", path, error)) return false;
        if (path.empty()) continue;
        auto uses = d.Root().FindMember("uses");
        if (uses != d.Root().MemberEnd()) {
            if (!uses->value.IsArray()) {
                error = d.path + ": \"uses\" lists prefab names";
                return false;
            }
            for (const rapidjson::Value& name : uses->value.GetArray()) {
                const Description* u = name.IsString() ? set.Find(set.prefabs, name.GetString()) : nullptr;
                if (u == nullptr) {
                    error = d.path + ": \"uses\" names a prefab that is not there";
                    return false;
                }
                if (!used.insert(u->name).second) continue;
                if (builder.BuildRoot(*u, *u->document, error) == nullptr) return false;
            }
        }
        Morva::GameObject* root = builder.BuildRoot(d, *d.document, error);
        if (root == nullptr) return false;
        roots.emplace_back(path, root);
    }
    std::vector<std::pair<std::string, Morva::Object*>> textures;
    for (const Description& d : set.pictures) {
        std::string path;
        if (!GetString(d, *d.document, "resource", path, error)) return false;
        if (path.empty()) continue;
        Morva::Object* texture = assets.Find("picture:" + d.name);
        if (texture == nullptr) {
            error = d.path + ": the picture's texture was not made";
            return false;
        }
        textures.emplace_back(path, texture);
    }
    if (roots.empty() && textures.empty()) return true;
    if (!builder.Finish(error)) return false;
    SerializedFileWriter writer;
    builder.AddTo(writer);
    for (const auto& [path, root] : roots) {
        const int32_t localID = writer.PathIDOf(root->GetInstanceID());
        out.push_back({path, root->GetInstanceID(), kResourcePrefabsFile, localID});
        // Levels refer to it as "resource:PATH" (a screen's template it instantiates), in this file.
        assets.AddStoredElsewhere("resource:" + path, root, kResourcePrefabsFile, localID);
    }
    for (const auto& [path, texture] : textures) {
        int32_t localID = writer.PathIDOf(texture->GetInstanceID());
        if (localID == 0) localID = writer.AddObject(*texture);  // not already stored for a prefab
        out.push_back({path, texture->GetInstanceID(), kResourcePrefabsFile, localID});
    }
    if (!WriteSerializedFile(writer, dataFolder + "/" + kResourcePrefabsFile)) {
        error = "the resource prefabs could not be written";
        return false;
    }
    return true;
}

// One asset bundle: a serialized file holding the bundle object (path 1) and its assets, in a stream,
// padded with zeros to whole cipher blocks and enciphered.
// Building it touches the shared objects and runs on the calling thread; packing the built file (compression,
// cipher, hash and writing) touches only its own bytes and runs in a PackedBundleJob.
struct PackedBundleJob {
    std::string context;  // the description's path, for errors
    std::vector<uint8_t> fileBytes;
    bool plain = false;
    std::string key;
    std::string path;
    BundleRecord* record = nullptr;
    std::string error;
    bool ok = false;
};

void PackAssetBundle(PackedBundleJob& job) {
    BundleRecord& record = *job.record;
    std::string& error = job.error;
    std::vector<uint8_t> stream;
    // LZMA's fast mode: the sample's bundles, mostly flat-coloured textures, come out 13 % larger than in its
    // normal mode (0.87 MB against 0.77 MB all told) in a fifth of the time.
    BundleStreamOptions options;
    options.lzmaLevel = 4;
    if (!WriteBundleStream({BundleStreamFile{"CAB-" + record.name, std::move(job.fileBytes)}}, options, &stream,
                           &error)) {
        error = job.context + ": " + error;
        return;
    }
    record.plainSize = int64_t(stream.size());
    if (job.plain) {
        record.encryptedSize = record.plainSize;
        record.hash = Md5Hex(stream);
        job.ok = WriteWholeFile(job.path, stream.data(), stream.size(), error);
        return;
    }
    stream.resize((stream.size() + 31) / 32 * 32, 0);
    std::vector<uint8_t> enciphered;
    if (!EncipherBlocks256(stream, job.key, enciphered)) {
        error = "the asset key is not 32 bytes";
        return;
    }
    record.encryptedSize = int64_t(enciphered.size());
    record.hash = Md5Hex(enciphered);
    job.ok = WriteWholeFile(job.path, enciphered.data(), enciphered.size(), error);
}

// Runs the packing jobs on worker threads as they come; each job writes only its own record and file (told by
// the caller afterwards, in order).
class BundlePackingPool {
  public:
    explicit BundlePackingPool(int workers) {
        for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
    }
    ~BundlePackingPool() { Finish(); }
    BundlePackingPool(const BundlePackingPool&) = delete;
    BundlePackingPool& operator=(const BundlePackingPool&) = delete;

    // With no workers the job runs at once on the calling thread.
    void Add(PackedBundleJob* job) {
        if (threads_.empty()) {
            PackAssetBundle(*job);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(job);
        }
        wake_.notify_one();
    }

    // Waits for every job added.
    void Finish() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            closed_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) thread.join();
        threads_.clear();
    }

  private:
    void Work() {
        for (;;) {
            PackedBundleJob* job = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return closed_ || !queue_.empty(); });
                if (queue_.empty()) return;
                job = queue_.front();
                queue_.pop_front();
            }
            PackAssetBundle(*job);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<PackedBundleJob*> queue_;
    std::vector<std::thread> threads_;
    bool closed_ = false;
};

bool BuildAssetBundle(const DescriptionSet& set, const Description& d, AssetTable& assets, const std::string& key,
                      const std::string& serverFolder, BundleRecord& record, PackedBundleJob& job, std::string& error) {
    const rapidjson::Value& root = *d.document;
    record.name = ServedBundleName(set, d.name);
    if (!IsPlainName(d.name) || !GetInt(d, root, "version", record.version, error) ||
        !GetString(d, root, "tag", record.tag, error))
        return false;
    if (record.version < 1 || record.version > 0x7fffffff) {
        error = d.path + ": \"version\" is 1 or more";
        return false;
    }
    auto deps = root.FindMember("dependencies");
    if (deps != root.MemberEnd()) {
        if (!deps->value.IsArray()) {
            error = d.path + ": \"dependencies\" is an array of bundle names";
            return false;
        }
        for (const rapidjson::Value& dep : deps->value.GetArray()) {
            if (!dep.IsString() || set.Find(set.bundles, dep.GetString()) == nullptr) {
                error = d.path + ": a dependency names another described bundle";
                return false;
            }
            record.dependencies +=
                std::string(record.dependencies.empty() ? "" : "&") + ServedBundleName(set, dep.GetString());
        }
    }
    auto list = root.FindMember("assets");
    if (list == root.MemberEnd() || !list->value.IsArray() || list->value.Empty()) {
        error = d.path + ": a bundle lists its \"assets\"";
        return false;
    }
    Morva::AssetBundle* bundle = CreateObject<Morva::AssetBundle>();
    bundle->m_RuntimeCompatibility = 1;
    ObjectBuilder builder(set, assets);
    std::vector<std::pair<std::string, Morva::Object*>> contents;
    bool ok = true;
    for (const rapidjson::Value& entry : list->value.GetArray()) {
        if (!entry.IsObject()) {
            error = d.path + ": an asset is a JSON object";
            ok = false;
            break;
        }
        std::string name, asset, prefab, rootName;
        bool i18n = false;
        if (!GetString(d, entry, "name", name, error) || !GetString(d, entry, "asset", asset, error) ||
            !GetString(d, entry, "prefab", prefab, error) || !GetString(d, entry, "rootName", rootName, error) ||
            !GetBool(d, entry, "i18n", i18n, error)) {
            ok = false;
            break;
        }
        Morva::Object* object = nullptr;
        if (!prefab.empty()) {
            const Description* p = set.Find(set.prefabs, prefab);
            object = p != nullptr ? builder.BuildRoot(*p, *p->document, error) : nullptr;
            if (p == nullptr) error = d.path + ": no prefab \"" + prefab + "\"";
            // Its references name the description's own objects: they are resolved before the next entry builds the
            // same description again (with every copy standing under one name, each copy's references went to the
            // last), then the root takes the name its entry gives (one description built under several names).
            if (object != nullptr && !builder.Finish(error)) object = nullptr;
            if (object != nullptr && !rootName.empty())
                if (auto* go = dynamic_object_cast<Morva::GameObject>(object)) go->SetName(rootName.c_str());
        } else {
            object = assets.Find(asset);
            if (object == nullptr || assets.IsStoredElsewhere(object)) error = d.path + ": no asset \"" + asset + "\"";
            if (assets.IsStoredElsewhere(object)) object = nullptr;
        }
        if (object == nullptr || name.empty()) {
            if (name.empty()) error = d.path + ": every asset has a \"name\"";
            ok = false;
            break;
        }
        contents.emplace_back(name, object);
        record.assets.push_back(BundleRecord::Asset{name, i18n});
    }
    ok = ok && builder.Finish(error);
    std::vector<uint8_t> fileBytes;
    if (ok) {
        SerializedFileWriter writer;
        writer.AddObject(*bundle, 1);
        builder.AddTo(writer);
        for (const auto& [name, object] : contents) {
            if (writer.PathIDOf(object->GetInstanceID()) == 0) writer.AddObject(*object);
            for (Morva::Object* dependency : assets.DependenciesOf(object))
                if (writer.PathIDOf(dependency->GetInstanceID()) == 0) writer.AddObject(*dependency);
        }
        // Each asset preloads the whole file's objects: a prefab needs its components, scripts and assets.
        std::vector<Morva::Object*> preload;
        builder.CollectObjects(preload);
        for (const auto& [name, object] : contents) {
            if (std::find(preload.begin(), preload.end(), object) == preload.end()) preload.push_back(object);
            for (Morva::Object* dependency : assets.DependenciesOf(object))
                if (std::find(preload.begin(), preload.end(), dependency) == preload.end())
                    preload.push_back(dependency);
        }
        for (Morva::Object* object : preload) bundle->m_PreloadTable.push_back(PPtr<Morva::Object>(object));
        for (size_t i = 0; i < contents.size(); ++i) {
            AssetInfo info;
            info.asset = PPtr<Morva::Object>(contents[i].second);
            info.preloadIndex = 0;
            info.preloadSize = int32_t(preload.size());
            // A short name under its type's folder ("Prefabs/Hero") is what the asset map lists; inside the
            // bundle it sits under the resource root, as the loader asks for it ("default/prefabs/hero").
            const std::string& name = contents[i].first;
            bundle->m_Container.emplace(name.find('/') != std::string::npos ? ToLower("Default/" + name) : name, info);
            if (i == 0) bundle->m_MainAsset = info;
        }
        ok = writer.Write(fileBytes, SerializedFileWriteOptions());
        if (!ok) error = d.path + ": the bundle's file could not be written";
    }
    DestroySingleObject(bundle);
    if (!ok) return false;
    job.context = d.path;
    job.fileBytes = std::move(fileBytes);
    job.plain = IsPlainBundle(d);
    job.key = key;
    job.path = serverFolder + "/asset_bundle/ios/" + std::to_string(record.version) + "/" + record.name;
    job.record = &record;
    return true;
}

// A picture published as a raw image: "raw": [{"path": "bg/title.pb", "version": 1, "tag": "TOP_DL"}], a
// path ending in ".pb" (the PNG enciphered with the asset key) or ".png" (as it is).
struct RawImageFile {
    std::string path;
    std::string tag;
    int64_t version = 1;
    int64_t id = 0;  // a fixed row id a master constant names; 0: the next free one
    std::vector<uint8_t> png;
    int64_t servedSize = 0;
};

// The raw images of a picture description, from its drawn raw pictures (PackRawPictures).
bool CollectRawImages(const Description& d, const std::vector<RawPicture>& drawn, std::vector<RawImageFile>& out,
                      std::string& error) {
    const rapidjson::Value& root = *d.document;
    auto list = root.FindMember("raw");
    if (list == root.MemberEnd()) return true;
    size_t index = 0;
    for (const rapidjson::Value& entry : list->value.GetArray()) {
        RawImageFile raw;
        auto path = entry.FindMember("path");
        auto version = entry.FindMember("version");
        auto tag = entry.FindMember("tag");
        const bool ok = entry.IsObject() && path != entry.MemberEnd() && path->value.IsString() &&
                        version != entry.MemberEnd() && version->value.IsInt() && version->value.GetInt() >= 1;
        if (ok) raw.path = path->value.GetString();
        // Segments that are plain names, and an image ending the server and the client both know.
        bool plainPath = ok && !raw.path.empty() && raw.path.front() != '/' && raw.path.back() != '/';
        for (size_t at = 0; plainPath && at < raw.path.size();) {
            const size_t slash = std::min(raw.path.find('/', at), raw.path.size());
            plainPath = IsPlainName(raw.path.substr(at, slash - at));
            at = slash + 1;
        }
        const bool pb = raw.path.size() > 3 && raw.path.compare(raw.path.size() - 3, 3, ".pb") == 0;
        const bool plainPng = raw.path.size() > 4 && raw.path.compare(raw.path.size() - 4, 4, ".png") == 0;
        if (!plainPath || !(pb || plainPng)) {
            error = d.path +
                    ": each raw image has a \"path\" of plain names ending in \".pb\" or \".png\" and a "
                    "\"version\" of 1 or more";
            return false;
        }
        raw.version = version->value.GetInt();
        auto id = entry.FindMember("id");
        if (id != entry.MemberEnd()) {
            if (!id->value.IsInt() || id->value.GetInt() < 1) {
                error = d.path + ": a raw image's \"id\" is a row id of 1 or more";
                return false;
            }
            raw.id = id->value.GetInt();
        }
        if (tag != entry.MemberEnd() && tag->value.IsString()) raw.tag = tag->value.GetString();
        if (index >= drawn.size() || !EncodePicturePng(drawn[index++].image, raw.png)) {
            error = d.path + ": the picture could not be encoded as PNG";
            return false;
        }
        out.push_back(std::move(raw));
    }
    return true;
}

bool WriteRawImage(RawImageFile& raw, const std::string& key, const std::string& serverFolder, std::string& error) {
    std::vector<uint8_t> served = raw.png;
    if (raw.path.size() > 3 && raw.path.compare(raw.path.size() - 3, 3, ".pb") == 0) {
        std::vector<uint8_t> padded = raw.png;
        padded.resize((padded.size() + 31) / 32 * 32, 0);
        if (!EncipherBlocks256(padded, key, served)) {
            error = "the asset key is not 32 bytes";
            return false;
        }
    }
    raw.servedSize = int64_t(served.size());
    return WriteBytes(serverFolder + "/raw_image/" + std::to_string(raw.version) + "/" + raw.path, served, error);
}

MasterTable AssetBundleTable(const std::vector<BundleRecord>& records) {
    MasterTable table = AssetBundleTableColumns();
    for (size_t i = 0; i < records.size(); ++i) {
        const BundleRecord& r = records[i];
        table.rows.push_back({std::to_string(i + 1), r.name, std::to_string(r.version), r.tag, r.dependencies,
                              std::to_string(r.plainSize), std::to_string(r.encryptedSize), std::to_string(r.plainSize),
                              std::to_string(r.encryptedSize), std::string(kGeneratedRowTime)});
    }
    return table;
}

MasterTable AssetMapTable(const std::vector<BundleRecord>& records, std::string& error) {
    MasterTable table = AssetMapTableColumns();
    std::vector<std::string> names;
    for (const BundleRecord& r : records) {
        for (const BundleRecord::Asset& a : r.assets) {
            if (std::find(names.begin(), names.end(), a.name) != names.end())
                error = "the asset name \"" + a.name + "\" is in two bundles";
            names.push_back(a.name);
            table.rows.push_back({std::to_string(table.rows.size() + 1), r.name, a.name,
                                  a.i18n ? std::optional<std::string>("1") : std::nullopt});
        }
    }
    return table;
}

// A UI atlas's material: one of the toolkit's shaders (kept in the built-in resources) over the atlas texture.
Morva::Material* UIAtlasMaterial(Morva::Shader* shader, Morva::Texture2D* texture, const std::string& name) {
    Morva::Material* material = Morva::Material::CreateMaterialWithShader(shader, 0);
    material->SetName(name.c_str());
    // Into the saved sheet: the shader is parsed only when the player loads it.
    material->GetSavedProperties().GetOrAddTexEnv(FastPropertyName("_MainTex").index).m_Texture =
        texture->GetInstanceID();
    return material;
}

// The showcase's click: a short tone (880 Hz, 80 ms, fading out) as a 16-bit mono WAV at 22050 Hz.
Morva::AudioClip* MakeClickClip() {
    constexpr int kRate = 22050;
    constexpr int kSamples = kRate * 8 / 100;
    std::vector<uint8_t> wav;
    auto put32 = [&wav](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(uint8_t(v >> (8 * i)));
    };
    auto put16 = [&wav](uint16_t v) {
        wav.push_back(uint8_t(v));
        wav.push_back(uint8_t(v >> 8));
    };
    const uint32_t dataBytes = kSamples * 2;
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    put32(36 + dataBytes);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    put32(dataBytes);
    for (int i = 0; i < kSamples; ++i) {
        const double fade = 1.0 - double(i) / kSamples;
        const double value = 0.5 * fade * std::sin(2.0 * 3.14159265358979 * 880.0 * i / kRate);
        put16(uint16_t(int16_t(value * 32767.0)));
    }
    Morva::AudioClip* clip = CreateObject<Morva::AudioClip>();
    clip->SetName("Click");
    clip->SetSettings(0, AudioKit::kTypeWAV, false, false, 0);
    clip->SetAudioData(wav);
    return clip;
}

// The UI atlas's object (its "uiAtlas" object name) as a prefab description the levels instantiate: a
// UIAtlas over "material:NAME" with a record per packed sprite.
Description UIAtlasPrefab(const Description& atlasDescription, const PackedAtlas& atlas) {
    Description d;
    d.name = atlas.uiObject;
    d.path = atlasDescription.path;
    d.document = std::make_unique<rapidjson::Document>(rapidjson::kObjectType);
    rapidjson::Document& doc = *d.document;
    auto& a = doc.GetAllocator();
    auto text = [&](const std::string& value) { return rapidjson::Value(value.c_str(), a); };
    rapidjson::Value sprites(rapidjson::kArrayType);
    for (const PackedSprite& s : atlas.sprites) {
        rapidjson::Value record(rapidjson::kObjectType);
        record.AddMember("name", text(s.name), a);
        const std::pair<const char*, int> values[] = {
            {"x", s.x},
            {"y", s.y},
            {"width", s.width},
            {"height", s.height},
            {"borderLeft", s.borderLeft},
            {"borderRight", s.borderRight},
            {"borderTop", s.borderTop},
            {"borderBottom", s.borderBottom},
            {"paddingLeft", s.paddingLeft},
            {"paddingRight", s.paddingRight},
            {"paddingTop", s.paddingTop},
            {"paddingBottom", s.paddingBottom},
        };
        for (const auto& [key, value] : values) record.AddMember(rapidjson::StringRef(key), value, a);
        sprites.PushBack(record, a);
    }
    rapidjson::Value material(rapidjson::kObjectType);
    material.AddMember("asset", text("material:" + atlasDescription.name), a);
    rapidjson::Value fields(rapidjson::kObjectType);
    fields.AddMember("material", material, a);
    fields.AddMember("mPixelSize", atlas.uiPixelSize, a);
    fields.AddMember("mSprites", sprites, a);
    rapidjson::Value component(rapidjson::kObjectType);
    component.AddMember("script", "UIAtlas", a);
    component.AddMember("fields", fields, a);
    rapidjson::Value components(rapidjson::kArrayType);
    components.PushBack(component, a);
    doc.AddMember("name", text(atlas.uiObject), a);
    doc.AddMember("components", components, a);
    return d;
}

const PackedSprite* FindPackedSprite(const PackedAtlas& atlas, const std::string& name) {
    for (const PackedSprite& s : atlas.sprites)
        if (s.name == name) return &s;
    return nullptr;
}

// A UI font's object (its "uiFont" object name) as a prefab description: a UIFont drawing from the sheet
// sprite of the UI atlas's object (placed in the same level), with the glyph table and the symbols.
Description UIFontPrefab(const Description& fontDescription, const PackedFont& font, const PackedAtlas& atlas,
                         const PackedSprite& sheet) {
    Description d;
    d.name = font.uiObject;
    d.path = fontDescription.path;
    d.document = std::make_unique<rapidjson::Document>(rapidjson::kObjectType);
    rapidjson::Document& doc = *d.document;
    auto& a = doc.GetAllocator();
    auto text = [&](const std::string& value) { return rapidjson::Value(value.c_str(), a); };
    const UIFontTable table = MakeUIFontTable(font, sheet);
    rapidjson::Value glyphs(rapidjson::kArrayType);
    for (const UIFontGlyph& g : table.glyphs) {
        rapidjson::Value record(rapidjson::kObjectType);
        const std::pair<const char*, int> values[] = {
            {"index", g.index},
            {"x", g.x},
            {"y", g.y},
            {"width", g.width},
            {"height", g.height},
            {"offsetX", g.offsetX},
            {"offsetY", g.offsetY},
            {"advance", g.advance},
        };
        for (const auto& [key, value] : values) record.AddMember(rapidjson::StringRef(key), value, a);
        if (!g.kerning.empty()) {
            rapidjson::Value kerning(rapidjson::kArrayType);
            for (int v : g.kerning) kerning.PushBack(v, a);
            record.AddMember("kerning", kerning, a);
        }
        glyphs.PushBack(record, a);
    }
    rapidjson::Value bmFont(rapidjson::kObjectType);
    bmFont.AddMember("mSize", table.charSize, a);
    bmFont.AddMember("mBase", table.baseOffset, a);
    bmFont.AddMember("mWidth", table.texWidth, a);
    bmFont.AddMember("mHeight", table.texHeight, a);
    bmFont.AddMember("mSpriteName", text(sheet.name), a);
    bmFont.AddMember("mSaved", glyphs, a);
    rapidjson::Value symbols(rapidjson::kArrayType);
    for (const auto& [sequence, sprite] : font.uiSymbols) {
        rapidjson::Value symbol(rapidjson::kObjectType);
        symbol.AddMember("sequence", text(sequence), a);
        symbol.AddMember("spriteName", text(sprite), a);
        symbols.PushBack(symbol, a);
    }
    rapidjson::Value atlasRef(rapidjson::kObjectType);
    atlasRef.AddMember("ref", text(atlas.uiObject), a);
    atlasRef.AddMember("component", "UIAtlas", a);
    rapidjson::Value fields(rapidjson::kObjectType);
    fields.AddMember("mAtlas", atlasRef, a);
    fields.AddMember("mFont", bmFont, a);
    fields.AddMember("mSymbols", symbols, a);
    rapidjson::Value component(rapidjson::kObjectType);
    component.AddMember("script", "UIFont", a);
    component.AddMember("fields", fields, a);
    rapidjson::Value components(rapidjson::kArrayType);
    components.PushBack(component, a);
    doc.AddMember("name", text(font.uiObject), a);
    doc.AddMember("components", components, a);
    return d;
}

// A picture's engine sprite: its rectangle the whole picture, its texture rectangle the opaque part, a quad
// about the picture's centre at 100 texels a unit.
Morva::Sprite* PictureSprite(const PackedPicture& picture, Morva::Texture2D* texture, const std::string& name) {
    constexpr float kPixelsToUnits = 100.0f;
    Morva::Sprite* sprite = CreateObject<Morva::Sprite>();
    sprite->SetName(name.c_str());
    const float w = float(picture.image.width), h = float(picture.image.height);
    sprite->SetRect(Rectf(0, 0, w, h));
    sprite->SetPixelsToUnits(kPixelsToUnits);
    SpriteRenderData& rd = sprite->GetRenderData();
    rd.texture = texture;
    rd.textureRect =
        Rectf(float(picture.trimX), float(picture.trimY), float(picture.trimWidth), float(picture.trimHeight));
    rd.textureRectOffset = Vector2f(float(picture.trimX), float(picture.trimY));
    rd.settingsRaw = kSpriteUVsFromTransform;
    rd.uvTransform = Vector4f(kPixelsToUnits, w / 2, kPixelsToUnits, h / 2);
    const float x0 = rd.textureRect.x, y0 = rd.textureRect.y;
    const float x1 = x0 + rd.textureRect.width, y1 = y0 + rd.textureRect.height;
    for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x0, y1}, std::pair{x1, y1}, std::pair{x1, y0}}) {
        SpriteVertex vertex;
        vertex.pos = Vector3f((x - w / 2) / kPixelsToUnits, (y - h / 2) / kPixelsToUnits, 0.0f);
        rd.vertices.push_back(vertex);
    }
    rd.indices = {0, 1, 2, 2, 3, 0};
    return sprite;
}

// The built-in dictionaries' keys ("resources/Default/I18n/*.txt": key, Japanese, English a line) in
// m_dictionary, so the texts shown before and after the master data arrives agree. Rows a description
// of m_dictionary gives keep theirs; the others are added marked as built in.
bool AddBuiltinDictionary(const DescriptionSet& set, std::vector<MasterTable>& tables, std::string& error) {
    MasterTable* table = nullptr;
    for (MasterTable& t : tables)
        if (t.name == "m_dictionary") table = &t;
    if (table == nullptr) {
        tables.push_back(MasterTable{"m_dictionary",
                                     {{"dictkey", "TEXT"},
                                      {"memo_category", "TEXT"},
                                      {"content_ja", "TEXT"},
                                      {"memo_ja", "TEXT"},
                                      {"content_en", "TEXT"},
                                      {"memo_en", "TEXT"},
                                      {"builtin_tsv", "INTEGER"},
                                      {"memo_used_in_place", "TEXT"},
                                      {"memo_max_characters_ja", "INTEGER"},
                                      {"memo_max_rows_ja", "INTEGER"},
                                      {"memo_max_characters_en", "INTEGER"},
                                      {"memo_max_rows_en", "INTEGER"}},
                                     {}});
        table = &tables.back();
    } else if (table->columns.size() != 12 || table->columns[0].name != "dictkey") {
        error = "master/m_dictionary.tsv: the dictionary has the 12 columns from dictkey on";
        return false;
    }
    std::set<std::string> authored;
    for (const auto& row : table->rows)
        if (row[0]) authored.insert(*row[0]);
    auto unescape = [](std::string text) {
        for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
            text.replace(at, 2, "\n");
        return text;
    };
    for (const TextDescription& resource : set.resources) {
        if (resource.name.rfind("Default/I18n/", 0) != 0) continue;
        size_t start = 0;
        while (start < resource.text.size()) {
            size_t end = resource.text.find('\n', start);
            if (end == std::string::npos) end = resource.text.size();
            std::string line = resource.text.substr(start, end - start);
            start = end + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line.rfind("//", 0) == 0) continue;
            std::vector<std::string> fields;
            for (size_t from = 0;;) {
                const size_t tab = line.find('\t', from);
                fields.push_back(line.substr(from, tab == std::string::npos ? tab : tab - from));
                if (tab == std::string::npos) break;
                from = tab + 1;
            }
            if (fields[0].empty()) continue;
            if (fields.size() < 3) {
                error = resource.path + ": \"" + fields[0] + "\" needs a Japanese and an English text";
                return false;
            }
            if (authored.count(fields[0]) != 0) continue;
            std::vector<std::optional<std::string>> row(12);
            row[0] = fields[0];
            row[2] = unescape(fields[1]);
            row[4] = unescape(fields[2]);
            row[6] = "1";
            // A later line of the same key replaces the earlier one, as the client reads them.
            auto same = std::find_if(table->rows.begin(), table->rows.end(),
                                     [&](const auto& r) { return r[0] && *r[0] == fields[0]; });
            if (same != table->rows.end())
                *same = std::move(row);
            else
                table->rows.push_back(std::move(row));
        }
    }
    return true;
}

ios::DeploymentSettings SampleDeployment(const std::string& seed) {
    // Production-shaped placeholders in a reserved domain; the sample server rewrites the hosts, ports and
    // the certificate authority once it has bound its ports.
    ios::DeploymentSettings deployment;
    deployment.SetString("apiHost", "https://api.vantor.invalid/");
    deployment.SetString("assetHost", "https://assets.vantor.invalid/");
    deployment.SetString("chatHost", "chat.vantor.invalid");
    deployment.SetInteger("chatPort", 6667);
    deployment.SetString("roomHost", "rooms.vantor.invalid");
    deployment.SetInteger("roomPort", 0);
    deployment.SetString("caFile", kSampleCaFile);
    deployment.SetString("masterDatabaseKey", SampleMasterDatabaseKey(seed));
    deployment.SetString("assetBundleKey", SampleAssetKey(seed));
    deployment.SetString("pushApplicationKey", SamplePushKey(seed, "application"));
    deployment.SetString("pushClientKey", SamplePushKey(seed, "client"));
    // The device's game-service account: the sample player is signed in, so achievement reports complete.
    deployment.SetString("gameCenterPlayerID", "G:1000001");
    deployment.SetString("gameCenterAlias", "Sample Player");
    return deployment;
}
// A battle model's motion setting (model path, controller path, state count, then per state "State,clip,n"
// followed by its n event lines): the controller's name and the states with their clips. False for a text that
// is no enemy or boss setting.
bool BattleModelStates(const std::string& text, std::string& controllerName, std::vector<std::string>& states,
                       std::vector<std::string>& clips) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    if (lines.size() < 3) return false;
    const bool battleModel =
        lines[0].rfind("Default/Prefabs/Enemy/", 0) == 0 || lines[0].rfind("Default/Prefabs/Boss/", 0) == 0;
    if (!battleModel) return false;
    const size_t slash = lines[1].rfind('/');
    controllerName = slash == std::string::npos ? lines[1] : lines[1].substr(slash + 1);
    const int count = std::atoi(lines[2].c_str());
    size_t at = 3;
    for (int i = 0; i < count && at < lines.size(); ++i) {
        const std::string& line = lines[at++];
        const size_t a = line.find(',');
        const size_t b = a == std::string::npos ? a : line.find(',', a + 1);
        if (b == std::string::npos) return false;
        states.push_back(line.substr(0, a));
        clips.push_back(line.substr(a + 1, b - a - 1));
        at += size_t(std::max(0, std::atoi(line.c_str() + b + 1)));
    }
    return !states.empty();
}

// A flat ground centred on the origin facing up, in square cells, each wound counter-clockwise seen from above.
Morva::Mesh* MakeSampleGround(const char* name, float width, float depth, float cell) {
    const int columns = int(width / cell);
    const int rows = int(depth / cell);
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uvs;
    std::vector<uint32_t> indices;
    for (int z = 0; z <= rows; ++z)
        for (int x = 0; x <= columns; ++x) {
            positions.push_back(Vector3f(-width * 0.5f + x * cell, 0, -depth * 0.5f + z * cell));
            normals.push_back(Vector3f(0, 1, 0));
            uvs.push_back(Vector2f(float(x) / float(columns), float(z) / float(rows)));
        }
    auto at = [columns](int x, int z) { return uint32_t(z * (columns + 1) + x); };
    for (int z = 0; z < rows; ++z)
        for (int x = 0; x < columns; ++x) {
            const uint32_t a = at(x, z), b = at(x + 1, z), c = at(x + 1, z + 1), d = at(x, z + 1);
            for (uint32_t index : {a, b, c, a, c, d}) indices.push_back(index);
        }
    return MakeSampleMesh(name, positions, normals, uvs, indices);
}

}  // namespace

bool WriteGameSample(const GameSampleOptions& options, std::string& error) {
    DescriptionSet set;
    if (!ReadDescriptions(options.descriptions, set, error)) return false;
    if (set.Find(set.levels, kBootLevel) == nullptr) {
        error = "no boot level: levels/" + std::string(kBootLevel) + ".json";
        return false;
    }
    for (const MasterTable& table : set.tables) {
        for (const MasterTable& generated : {AssetBundleTableColumns(), AssetMapTableColumns(), RawImageTableColumns(),
                                             SoundBankTableColumns(), SoundBankEventTableColumns()}) {
            if (table.name == generated.name) {
                error = "master/" + table.name + ".tsv: this table is made from the bundle and sound descriptions";
                return false;
            }
        }
    }
    const std::string data = options.bundle + "/Data";
    const std::string certs = !options.certs.empty()
                                  ? options.certs
                                  : (std::filesystem::path(options.server).parent_path() / "certs").string();
    std::error_code code;
    std::filesystem::remove_all(options.bundle, code);
    std::filesystem::remove_all(options.server, code);
    if (!WriteSampleCertificates(certs) || !WriteSampleAccountKey(certs)) {
        error = "could not write the sample certificates into " + certs;
        return false;
    }
    if (!CreateDirectoryRecursive(data) || !CreateDirectoryRecursive(options.server) ||
        !WriteBundleFrame(options.bundle, data, "com.vantor.sample", "Vantor Sample")) {
        error = "could not make " + options.bundle + " and " + options.server;
        return false;
    }
    if (!WriteWebPages(options.descriptions, options.server, error)) return false;
    if (!StartSampleDataEngine() || !CreateBuiltinShaders()) {
        error = "the generator's engine did not start";
        return false;
    }

    // The UI toolkit's shader set, with the built-in shaders: its draw calls find every variant by name, and
    // the UI atlases' materials refer to them there. They live until everything is written.
    std::vector<SampleShader> uiShaders;
    std::vector<std::string> uiShaderNames;  // a baked shader has no parsed name of its own
    struct ShaderKeeper {
        std::vector<SampleShader>& shaders;
        ~ShaderKeeper() {
            for (const SampleShader& own : shaders) DestroySingleObject(own.shader);
        }
    } keepUIShaders{uiShaders};
    for (const LiroShaderText& text : MakeLiroShaderTexts()) {
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        shader->SetName(text.name.c_str());
        // Only the text is stored; the player parses it when it loads the shader.
        shader->TextAsset::SetScriptText(text.text);
        shader->SetShaderIsBaked(true);
        uiShaders.push_back(SampleShader{shader, kLiroShaderFirstID + int32_t(uiShaders.size())});
        uiShaderNames.push_back(text.name);
    }
    // The camera image effects' shaders, found by name too.
    std::vector<SampleShader> effectShaders = MakeEffectShaders();
    ShaderKeeper keepEffectShaders{effectShaders};
    // The quest maps' shaders the map builder looks up by name (the bundle's map shader and its mobile forms,
    // the boxes' and gate's), kept with the built-in ones after the effect shaders: the grounds' blend of two
    // textures by their vertex colours and the props' sunlit texture (BattleField.h).
    std::vector<SampleShader> mapShaders;
    ShaderKeeper keepMapShaders{mapShaders};
    for (const char* name : {"VANTOR/Map/MAP Vertex Colored", "VANTOR/Map/Mobile MAP Vertex Colored",
                             "VANTOR/Map/Mobile MAP Vertex Colored Transparent", "VANTOR/Map/Boxes"}) {
        const std::string text =
            std::string(name) == "VANTOR/Map/Boxes"
                ? FieldPropShaderText(name)
                : FieldGroundShaderText(name, std::string(name).find("Transparent") != std::string::npos);
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        shader->SetName(name);
        shader->TextAsset::SetScriptText(text);
        shader->SetShaderIsBaked(true);
        mapShaders.push_back(SampleShader{shader, kMapShaderFirstID + int32_t(mapShaders.size())});
    }
    // The menus' character models (home, shop banners, character detail) switch to the shadowed character shader
    // by name and set its shadow colour and offsets (CharacterShadowShader.h).
    {
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        shader->SetName(kCharacterShadowShader);
        shader->TextAsset::SetScriptText(CharacterShadowShaderText());
        shader->SetShaderIsBaked(true);
        mapShaders.push_back(SampleShader{shader, kMapShaderFirstID + int32_t(mapShaders.size())});
    }
    // The battle characters' shaders (the playables' toon shader, the one their EX cut-in swaps in and the one the
    // quest result stages the player character in): the texture tinted by "_Color", with the face atlas "_MainTex2"
    // and the outline and emission colours the flashes set; the toon shader is lit by the block's light
    // (CharacterToonShader.h).
    const size_t toonShader = mapShaders.size();
    for (const char* name :
         {"VANTOR/Characters/Character One Light One Material", "VANTOR/Characters/Character One Light Movie",
          "VANTOR/Characters/Character One Light One Material No Shadow"}) {
        const std::string unlit =
            std::string("Shader \"") + name +
            "\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} _MainTex2 (\"Faces\", 2D) = \"white\" {} "
            "_Color (\"Color\", Color) = (1, 1, 1, 1) _OutlineColor (\"Outline\", Color) = (0, 0, 0, 1) "
            "_Emission (\"Emission\", Color) = (0, 0, 0, 1) } SubShader { Pass { Cull Off Lighting Off "
            "SetTexture [_MainTex] { constantColor [_Color] combine texture * constant } } } }\n";
        const std::string text = std::string(name) == "VANTOR/Characters/Character One Light One Material"
                                     ? CharacterToonShaderText(name)
                                     : unlit;
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        shader->SetName(name);
        shader->TextAsset::SetScriptText(text);
        shader->SetShaderIsBaked(true);
        mapShaders.push_back(SampleShader{shader, kMapShaderFirstID + int32_t(mapShaders.size())});
    }
    // The team battle's foot ring: a plain plate in the "_Color" the ring sets on its copy, blue or red.
    const size_t ringShader = mapShaders.size();
    {
        const char* name = "VANTOR/TeamBattle/Character Circle";
        const std::string text = std::string("Shader \"") + name +
                                 "\" { Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) } SubShader { Pass { "
                                 "Cull Off Lighting Off Color [_Color] } } }\n";
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        shader->SetName(name);
        shader->TextAsset::SetScriptText(text);
        shader->SetShaderIsBaked(true);
        mapShaders.push_back(SampleShader{shader, kMapShaderFirstID + int32_t(mapShaders.size())});
    }

    // The world map's memory picture: its texture faded by "_Color" (WorldMapMemory.h).
    const size_t memoryShader = mapShaders.size();
    {
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        shader->SetName(kWorldMapMemoryShader);
        shader->TextAsset::SetScriptText(WorldMapMemoryShaderText());
        shader->SetShaderIsBaked(true);
        mapShaders.push_back(SampleShader{shader, kMapShaderFirstID + int32_t(mapShaders.size())});
    }

    // The quest battle's floating pad: its texture tinted by the "_TintColor" its controller fades, blended over the
    // field, so a released pad fades out of sight.
    const size_t padShader = mapShaders.size();
    {
        const char* name = "VANTOR/UI/Virtual Pad";
        const std::string text =
            std::string("Shader \"") + name +
            "\" { Properties { _TintColor (\"Tint\", Color) = (0.5, 0.5, 0.5, 0) _MainTex (\"Pad\", 2D) = \"white\" {} "
            "} SubShader { Tags { \"Queue\" = \"Transparent\" \"RenderType\" = \"Transparent\" } Cull Off ZWrite Off "
            "Lighting Off Fog { Mode Off } Blend SrcAlpha OneMinusSrcAlpha Pass { SetTexture [_MainTex] { "
            "constantColor [_TintColor] combine texture * constant } } } }\n";
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        shader->SetName(name);
        shader->TextAsset::SetScriptText(text);
        shader->SetShaderIsBaked(true);
        mapShaders.push_back(SampleShader{shader, kMapShaderFirstID + int32_t(mapShaders.size())});
    }

    AssetTable assets;
    for (const SampleShader& own : uiShaders) assets.MapExternal(own.shader, own.localID);
    for (const SampleShader& own : mapShaders) assets.MapExternal(own.shader, own.localID);
    // The battle fields: the maps' grounds, walls and props, the map boxes by kind (BattleField.h).
    AddBattleFieldAssets(assets, mapShaders[0].shader, mapShaders[3].shader);
    // The memory picture's quad, 800 x 450 behind the world map's cards, clear until its animator fades it in, and
    // drawn over the popup's dim background and under the cards' panels.
    {
        Morva::Material* memory = Morva::Material::CreateMaterialWithShader(mapShaders[memoryShader].shader, 0);
        memory->SetName("WorldMapMemory");
        memory->GetSavedProperties().GetOrAddColor(FastPropertyName("_Color").index) = ColorRGBAf(1, 1, 1, 0);
        memory->SetCustomRenderQueue(kWorldMapMemoryRenderQueue);
        assets.Add("material:WorldMapMemory", memory);
        assets.Add("mesh:WorldMapMemory", MakeWorldMapMemoryQuad("WorldMapMemory", 800.0f, 450.0f));
        std::vector<Morva::AnimationClip*> clips;
        AnimatorController* controller = MakeWorldMapMemoryController("Picture", clips);
        assets.Add("controller:QuestWorldMapMemory", controller);
        for (Morva::AnimationClip* clip : clips) {
            assets.Add(std::string("clip:") + clip->GetName(), clip);
            assets.AddDependency(controller, clip);
        }
    }
    Morva::Material* ring = Morva::Material::CreateMaterialWithShader(mapShaders[ringShader].shader, 0);
    ring->SetName("SampleFootRing");
    assets.Add("material:SampleFootRing", ring);
    std::map<std::string, float> figurePelvis;  // by model
    std::vector<SampleFigure> figures;          // the pictures render characters from them
    // The playable characters' skin in their toon shader, its face atlas "_MainTex2" a 2 x 2 grid of faces (the
    // face events move its offset by halves).
    {
        PackedImage faces;
        faces.width = faces.height = 2;
        faces.rgba = {255, 224, 200, 255, 250, 200, 180, 255, 240, 210, 190, 255, 230, 190, 170, 255};
        Morva::Texture2D* facesTexture = ToTexture(faces, "SampleCharacterFaces", true);
        Morva::Material* skin = Morva::Material::CreateMaterialWithShader(mapShaders[toonShader].shader, 0);
        skin->SetName("SampleCharacterSkin");
        skin->GetSavedProperties().GetOrAddTexEnv(FastPropertyName("_MainTex2").index).m_Texture =
            facesTexture->GetInstanceID();
        assets.Add("picture:SampleCharacterFaces", facesTexture);
        assets.Add("material:SampleCharacterSkin", skin);
        assets.AddDependency(skin, facesTexture);
        // The battle's figures in the same shader, each with its own texture and the same face atlas.
        if (!MakeSampleFigures(set, figures, error) ||
            !AddSampleFigures(set, figures, assets, mapShaders[toonShader].shader, facesTexture, figurePelvis, error))
            return false;
    }
    // Fonts first: a UI atlas may place a font's glyph sheet as one of its sprites.
    std::map<std::string, PackedFont> fonts;
    for (const Description& d : set.fonts) {
        PackedFont font;
        if (!PackFont(d, font, error)) return false;
        assets.Add("font:" + d.name, ToTexture(font.image, d.name));
        fonts.emplace(d.name, std::move(font));
    }
    std::map<std::string, PackedAtlas> uiAtlases;
    for (const Description& d : set.atlases) {
        PackedAtlas atlas;
        if (!PackAtlas(d, atlas, error, &fonts)) return false;
        Morva::Texture2D* texture = ToTexture(atlas.image, d.name, atlas.pointFilter);
        assets.Add("atlas:" + d.name, texture);
        if (!atlas.uiAtlas) continue;
        Morva::Shader* shader = nullptr;
        for (size_t i = 0; i < uiShaders.size(); ++i)
            if (uiShaderNames[i] == atlas.uiShader) shader = uiShaders[i].shader;
        if (shader == nullptr || set.Find(set.prefabs, atlas.uiObject) != nullptr) {
            error = d.path + ": \"uiAtlas\" names one of the UI toolkit's shaders and an object no prefab has";
            return false;
        }
        Morva::Material* material = UIAtlasMaterial(shader, texture, atlas.uiObject);
        assets.Add("material:" + d.name, material);
        assets.AddDependency(material, texture);
        set.prefabs.push_back(UIAtlasPrefab(d, atlas));
        uiAtlases.emplace(d.name, std::move(atlas));
    }
    for (const Description& d : set.fonts) {
        const PackedFont& font = fonts.at(d.name);
        if (!font.uiFont) continue;
        auto atlas = uiAtlases.find(font.uiAtlas);
        const PackedSprite* sheet = atlas != uiAtlases.end() ? FindPackedSprite(atlas->second, font.uiSprite) : nullptr;
        bool symbolsFound = sheet != nullptr;
        for (const auto& symbol : font.uiSymbols)
            symbolsFound = symbolsFound && FindPackedSprite(atlas->second, symbol.second) != nullptr;
        if (!symbolsFound || set.Find(set.prefabs, font.uiObject) != nullptr) {
            error = d.path +
                    ": \"uiFont\" names a UI atlas, its sprites for the sheet and the symbols, and an object "
                    "no prefab has";
            return false;
        }
        set.prefabs.push_back(UIFontPrefab(d, font, atlas->second, *sheet));
    }
    std::vector<RawImageFile> rawImages;
    const CaptionDictionary dictionary = CaptionDictionaryOf(set);
    const int workers = options.jobs > 0 ? options.jobs : int(std::max(1u, std::thread::hardware_concurrency()));
    // Characters' thumbnails and standing pictures are rendered from their figures.
    const FigurePainter figurePainter(figures);
    // Drawing reads only the descriptions, the dictionary and the figures: the pictures are drawn on worker
    // threads a batch at a time, then taken in their order on this thread, which makes the objects.
    struct DrawnPicture {
        PackedPicture picture;
        std::vector<RawPicture> raws;
        std::string error;
        bool ok = false;
    };
    auto draw = [&](const Description& d, DrawnPicture& drawn) {
        // The picture's own texture letters the first raw image's caption in English.
        PictureTexts texts;
        texts.dictionary = &dictionary;
        texts.figures = &figurePainter;
        const rapidjson::Value& root = *d.document;
        auto raws = root.FindMember("raw");
        if (raws != root.MemberEnd() && raws->value.IsArray() && !raws->value.Empty() && raws->value[0].IsObject() &&
            !GetString(d, raws->value[0], "caption", texts.caption, drawn.error))
            return;
        drawn.ok = PackPicture(d, drawn.picture, drawn.error, &texts) &&
                   PackRawPictures(d, &dictionary, drawn.raws, drawn.error, &figurePainter);
    };
    const size_t batch = size_t(std::min(workers, 64)) * 4;
    std::vector<DrawnPicture> drawnPictures;
    for (size_t at = 0; at < set.pictures.size(); ++at) {
        const size_t slot = at % batch;
        if (slot == 0) {
            const size_t count = std::min(batch, set.pictures.size() - at);
            drawnPictures.assign(count, DrawnPicture());
            std::atomic<size_t> next{0};
            auto work = [&] {
                for (size_t i = next++; i < count; i = next++) draw(set.pictures[at + i], drawnPictures[i]);
            };
            std::vector<std::thread> threads;
            for (int i = 1; i < std::min(workers, 64); ++i) threads.emplace_back(work);
            work();
            for (std::thread& thread : threads) thread.join();
        }
        const Description& d = set.pictures[at];
        DrawnPicture& drawn = drawnPictures[slot];
        if (!drawn.ok) {
            error = drawn.error;
            return false;
        }
        const PackedPicture& picture = drawn.picture;
        if (!CollectRawImages(d, drawn.raws, rawImages, error)) return false;
        Morva::Texture2D* texture = ToTexture(picture.image, d.name, true);
        assets.Add("picture:" + d.name, texture);
        if (!picture.sprite) continue;
        Morva::Sprite* sprite = PictureSprite(picture, texture, d.name);
        assets.Add("sprite:" + d.name, sprite);
        assets.AddDependency(sprite, texture);
    }

    assets.Add("audio:Click", MakeClickClip());
    if (IsBuiltClass(Morva::Animator::kClassID) && IsBuiltClass(AnimatorController::kClassID)) {
        Morva::AnimationClip* bannerClip = MakeMissionBannerClip();
        AnimatorController* banner = MakeMissionBannerController(bannerClip);
        assets.Add("clip:MissionBannerPlay", bannerClip);
        assets.Add("controller:MissionBanner", banner);
        assets.AddDependency(banner, bannerClip);
    }
    // The gacha animation's cut clips, whose events drive its cuts.
    for (const auto& [name, clip] : MakeGachaCutClips()) assets.Add("clip:" + name, clip);
    // The quest preparation's go animation: 0.8 s, then its finish bridge hears the end.
    assets.Add("clip:QuestGoToBattle", MakeTimedEventClip("QuestGoToBattle", 0.8f, 0.75f, "Finished"));
    // The stage select's boss-clear band (1.6 s, its end opens the next stage) and its flash (0.4 s), each removed by
    // its finish bridge.
    assets.Add("clip:QuestBossClear", MakeTimedEventClip("QuestBossClear", 1.6f, 1.55f, "Finished"));
    assets.Add("clip:QuestBossClearFlash", MakeTimedEventClip("QuestBossClearFlash", 0.4f, 0.35f, "Finished"));
    // The league preparation's two go-to-battle animations (a free battle, one paid in gold): the same timing.
    assets.Add("clip:TeamBattleGoToBattle", MakeTimedEventClip("TeamBattleGoToBattle", 0.8f, 0.75f, "Finished"));
    // The sample character's model: a box body drawn unlit and its legacy run clip with the step sound.
    Morva::AnimationClip* sampleRun = MakeSampleCharacterRunClip();
    assets.Add("clip:SampleCharacterRun", sampleRun);
    // Each state of its motion setting has a clip by the setting's name (Run's is the run clip), and the
    // controller the menu puts on an animator plays them.
    // The battle's Run plays a generic clip of its own that swings the figure's legs and arms (an animator plays no
    // legacy clip).
    std::vector<Morva::AnimationClip*> stateClips;
    for (const SampleCharacterState& s : SampleCharacterStates()) {
        const bool run = std::string(s.state) == "Run";
        Morva::AnimationClip* clip = MakeSampleBattleStateClip(run ? std::string("SampleCharacterBattleRun") : s.clip,
                                                               s.state, kSampleCharacterPelvis);
        assets.Add(std::string("clip:") + clip->GetName(), clip);
        stateClips.push_back(clip);
    }
    if (IsBuiltClass(Morva::Animator::kClassID) && IsBuiltClass(AnimatorController::kClassID)) {
        AnimatorController* controller = MakeSampleCharacterController("ch10001_base_00_ctrl", stateClips);
        assets.Add("controller:ch10001_base_00_ctrl", controller);
        for (Morva::AnimationClip* clip : stateClips) assets.AddDependency(controller, clip);
    }
    // The quest battle's enemy and boss models: a motion setting whose model lies under Enemy/ or Boss/ names
    // its controller and its states' clips, which the controller under the setting's controller name plays (a legacy
    // clip under an animator fired none of the hit windows the battle puts on it, and no enemy ever struck the party).
    if (IsBuiltClass(Morva::Animator::kClassID) && IsBuiltClass(AnimatorController::kClassID)) {
        for (const TextDescription& t : set.texts) {
            std::vector<std::string> states, clips;
            std::string controllerName;
            if (!BattleModelStates(t.text, controllerName, states, clips)) continue;
            // The figure of the model beside the controller ("ZK_0001_ctrl" moves "ZK_0001_mdl").
            const size_t suffix = controllerName.rfind("_ctrl");
            const auto figure = suffix == std::string::npos
                                    ? figurePelvis.end()
                                    : figurePelvis.find(controllerName.substr(0, suffix) + "_mdl");
            std::vector<Morva::AnimationClip*> made;
            AnimatorController* controller = MakeSampleBattleModelController(
                controllerName, states, clips, made, figure == figurePelvis.end() ? 0.0f : figure->second);
            for (Morva::AnimationClip* clip : made) assets.Add(std::string("clip:") + clip->GetName(), clip);
            assets.Add("controller:" + controllerName, controller);
            for (Morva::AnimationClip* clip : made) assets.AddDependency(controller, clip);
        }
        // The map boxes break with "Broke"; the gate opens with "Open"; the limit break's level-up effect
        // replays from its start with "Restart"; the quest's cut-ins play "Play" once, which near its end calls the
        // cut-in's "Finished" (the battle goes on from there, and the cut-in goes). Their animator plays a generic
        // clip: it plays no legacy clip, whose event would never come.
        const std::pair<const char*, std::vector<std::string>> props[] = {{"QuestMapBox", {"Idle", "Broke"}},
                                                                          {"QuestMapGate", {"Idle", "Open"}},
                                                                          {"LimitBreakLevelUp", {"Restart"}},
                                                                          {"QuestCutin", {"Play"}}};
        for (const auto& [name, propStates] : props) {
            std::vector<Morva::AnimationClip*> made;
            for (const std::string& state : propStates) {
                const bool cutIn = std::string(name) == "QuestCutin";
                const bool boxBreaks = std::string(name) == "QuestMapBox" && state == "Broke";
                Morva::AnimationClip* clip = cutIn       ? MakeSampleOneShotClip(std::string(name) + state, 1.0f)
                                             : boxBreaks ? MakeFieldBoxBrokeClip(std::string(name) + state)
                                                         : MakeSampleCharacterStateClip(std::string(name) + state);
                if (cutIn) {
                    Morva::AnimationEvent finished;
                    finished.time = clip->GetLength() * 0.9f;
                    finished.functionName = "Finished";
                    clip->AddEvent(finished);
                }
                assets.Add("clip:" + std::string(name) + state, clip);
                made.push_back(clip);
            }
            AnimatorController* controller = MakeSampleController(name, propStates, made);
            assets.Add(std::string("controller:") + name, controller);
            for (Morva::AnimationClip* clip : made) assets.AddDependency(controller, clip);
        }
        // The soul bomb's box swaps its intact mesh for the broken one with "Broke".
        {
            std::vector<Morva::AnimationClip*> made;
            AnimatorController* controller = MakeSampleWoodBoxController(made);
            assets.Add("controller:TeamBattleWoodBox", controller);
            for (Morva::AnimationClip* clip : made) {
                assets.Add(std::string("clip:") + clip->GetName(), clip);
                assets.AddDependency(controller, clip);
            }
        }
        // The league battle's HUD panels: the team panels frame out, slide in (reporting their end) and stand, the
        // opponent's mirrored under the "Rev" names (both stand with "CompleteTeamUi"); the tactics panels slide in
        // and out again, the team-effect slots and the banner title grow in and shrink away, each reporting just
        // before its end; "EnhanceHide" (and the title's first state) keeps them out of sight.
        {
            struct UiState {
                const char* state;
                std::vector<SampleUiKey> keys;
                bool scale;
                float finishedAt;
            };
            // A tactics panel (300 wide) stands between its team's panel (140 wide at x 400) and the middle.
            const float kSlide = 2.5f, kReport = 2.4f;
            auto slide = [&](float out, float in) {
                return std::vector<SampleUiKey>{{0, out, 0}, {0.3f, in, 0}, {2.1f, in, 0}, {kSlide, out, 0}};
            };
            const std::vector<SampleUiKey> grow{{0, 0, 0}, {0.25f, 1, 1}, {2.2f, 1, 1}, {kSlide, 0, 0}};
            const std::vector<std::pair<std::string, std::vector<UiState>>> hud = {
                {"TeamBattleTeamUi",
                 {{"FrameOutTeamUi", {{0, -640, 0}}, false, -1},
                  {"AppearTeamUi", {{0, -640, 0}, {0.4f, -400, 0}}, false, 0.38f},
                  {"CompleteTeamUi", {{0, -400, 0}}, false, -1}}},
                {"TeamBattleTeamUiRev",
                 {{"FrameOutTeamUiRev", {{0, 640, 0}}, false, -1},
                  {"AppearTeamUiRev", {{0, 640, 0}, {0.4f, 400, 0}}, false, 0.38f},
                  {"CompleteTeamUi", {{0, 400, 0}}, false, -1}}},
                {"TeamBattleTactics",
                 {{"EnhanceHide", {{0, -720, 0}}, false, -1},
                  {"TacticsSlideInOut", slide(-720, -175), false, kReport}}},
                {"TeamBattleTacticsRev",
                 {{"EnhanceHide", {{0, 720, 0}}, false, -1},
                  {"TacticsSlideInOutRev", slide(720, 175), false, kReport}}},
                {"TeamBattleTeamEffects",
                 {{"EnhanceHide", {{0, 0, 0}}, true, -1},
                  {"TeamEffectsSlideInOut", grow, true, kReport},
                  {"TeamEffectsSlideInOutRev", grow, true, kReport}}},
                {"TeamBattleEnhanceTitle", {{"Hidden", {{0, 0, 0}}, true, -1}, {"UI_BAT_003", grow, true, kReport}}},
            };
            for (const auto& [controllerName, states] : hud) {
                std::vector<std::string> names;
                std::vector<Morva::AnimationClip*> made;
                for (const UiState& state : states) {
                    const bool holds = state.keys.size() == 1;
                    Morva::AnimationClip* clip = MakeSampleUiClip(controllerName + state.state, state.keys, state.scale,
                                                                  state.finishedAt, holds);
                    assets.Add("clip:" + controllerName + state.state, clip);
                    names.push_back(state.state);
                    made.push_back(clip);
                }
                AnimatorController* controller = MakeSampleController(controllerName, names, made);
                assets.Add("controller:" + controllerName, controller);
                for (Morva::AnimationClip* clip : made) assets.AddDependency(controller, clip);
            }
        }
        // The league battle's cut-ins play "Play" once and report their end; the win's reaches its white flash
        // first (its ResultWinEventBridge takes "OnWhiteFlashEvent").
        for (const bool win : {false, true}) {
            const std::string name = win ? "TeamBattleWinCutin" : "TeamBattleCutin";
            Morva::AnimationClip* clip = MakeSampleOneShotClip(name + "Play", 1.0f);
            if (win) {
                Morva::AnimationEvent flash;
                flash.time = 0.3f;
                flash.functionName = "OnWhiteFlashEvent";
                clip->AddEvent(flash);
            }
            Morva::AnimationEvent finished;
            finished.time = 0.9f;
            finished.functionName = "Finished";
            clip->AddEvent(finished);
            AnimatorController* controller = MakeSampleController(name, {"Play"}, {clip});
            assets.Add("clip:" + name + "Play", clip);
            assets.Add("controller:" + name, controller);
            assets.AddDependency(controller, clip);
        }
        // The world map card's unlock: "Play" once, whose end calls the card's UnLock (the lock goes, the new
        // difficulty is announced).
        // (The event comes before the clip's end, so a frame on the boundary cannot skip it.)
        Morva::AnimationClip* unlockClip = MakeSampleOneShotEventClip("QuestWorldMapUnLockPlay", 1.0f, 0.9f, "UnLock");
        AnimatorController* unlock = MakeSampleTriggeredController("QuestWorldMapUnLock", "Play", unlockClip);
        assets.Add("clip:QuestWorldMapUnLockPlay", unlockClip);
        assets.Add("controller:QuestWorldMapUnLock", unlock);
        assets.AddDependency(unlock, unlockClip);
        // The growth board's road draws itself out once with "UI_SOL_010_01" and reports its end.
        Morva::AnimationClip* roadClip = MakeSoulPieceRoadClip();
        AnimatorController* road = MakeSoulPieceRoadController(roadClip);
        assets.Add(std::string("clip:") + roadClip->GetName(), roadClip);
        assets.Add("controller:SoulPieceRoad", road);
        assets.AddDependency(road, roadClip);
    }
    // The quest map blocks' ground: 60 x 40 in cells of 2, facing up (the pathfinding graph is scanned from it).
    assets.Add("mesh:SampleQuestGround", MakeSampleGround("SampleQuestGround", 60.0f, 40.0f, 2.0f));
    assets.Add("mesh:SampleQuestBody", MakeSampleBox("SampleQuestBody", Vector3f(0.8f, 1.6f, 0.8f), 1.0f));
    // The enemies' body as their skinned renderer draws it: every vertex wholly on one bone (the body's own
    // transform) whose bind pose is the identity, so it stands as the plain box.
    auto skinnedBox = [](const char* name, const Vector3f& size) {
        Morva::Mesh* skinned = MakeSampleBox(name, size, 1.0f);
        skinned->GetSkin().resize(skinned->GetVertexCount());
        for (BoneInfluence& influence : skinned->GetSkin()) influence.weight[0] = 1.0f;
        skinned->GetBindPose().resize(1);
        skinned->GetBindPose()[0].SetIdentity();
        skinned->GetBoneNameHashes().resize(1);
        return skinned;
    };
    assets.Add("mesh:SampleQuestSkinnedBody", skinnedBox("SampleQuestSkinnedBody", Vector3f(0.8f, 1.6f, 0.8f)));
    assets.Add("mesh:SampleCharacterBody", MakeSampleBox("SampleCharacterBody", Vector3f(0.6f, 1.5f, 0.4f), 1.0f));
    // The playable characters' body as their skinned renderer draws it, the same way as the enemies'.
    assets.Add("mesh:SampleCharacterSkinnedBody", skinnedBox("SampleCharacterSkinnedBody", Vector3f(0.6f, 1.5f, 0.4f)));
    assets.Add("mesh:SampleWoodBox", MakeSampleBox("SampleWoodBox", Vector3f(1.0f, 1.0f, 1.0f), 1.0f));
    // The foot ring's plate stands in its x-y plane: the ring's spin turns it 90 degrees about x every frame, which
    // lays it flat (a plate lying in x-z stood upright through the fighter).
    assets.Add("mesh:SampleFootRing", MakeFieldFootRing("SampleFootRing"));
    for (size_t i = 0; i < uiShaders.size(); ++i) {
        if (uiShaderNames[i] != "Unlit/Transparent Colored") continue;
        Morva::Material* body = Morva::Material::CreateMaterialWithShader(uiShaders[i].shader, 0);
        body->SetName("SampleCharacterBody");
        assets.Add("material:SampleCharacterBody", body);
        // The tap flash's particles: plain white squares in their own colours.
        PackedImage white;
        white.width = white.height = 2;
        white.rgba.assign(2 * 2 * 4, 255);
        Morva::Texture2D* flashTexture = ToTexture(white, "TapFlash");
        Morva::Material* flash = UIAtlasMaterial(uiShaders[i].shader, flashTexture, "TapFlash");
        assets.Add("picture:TapFlash", flashTexture);
        assets.Add("material:TapFlash", flash);
        assets.AddDependency(flash, flashTexture);
        // The battle effects' particles: a soft spark each effect tints by its particles' colours (BattleField.h).
        Morva::Texture2D* sparkTexture = ToTexture(MakeFieldSpark(), "FieldSpark");
        Morva::Material* spark = UIAtlasMaterial(uiShaders[i].shader, sparkTexture, "FieldSpark");
        assets.Add("picture:FieldSpark", sparkTexture);
        assets.Add("material:FieldSpark", spark);
        assets.AddDependency(spark, sparkTexture);
        // The menus' particles: their own pictures (BattleField.h), not the tap flash's squares.
        for (const auto& [name, kind] : {std::pair<const char*, MenuParticle>{"MenuTwinkle", MenuParticle::Twinkle},
                                         {"MenuGlow", MenuParticle::Glow}}) {
            Morva::Texture2D* texture = ToTexture(MakeMenuParticle(kind), name);
            Morva::Material* material = UIAtlasMaterial(uiShaders[i].shader, texture, name);
            assets.Add(std::string("picture:") + name, texture);
            assets.Add(std::string("material:") + name, material);
            assets.AddDependency(material, texture);
        }
    }
    // The quest battle's floating pad: the controller's band (white, its controller tints it), the base's ring and
    // the knob, each in a material of its own, as the controller tints each apart; clear until a finger plants it.
    {
        PackedImage white;
        white.width = white.height = 2;
        white.rgba.assign(2 * 2 * 4, 255);
        const struct {
            const char* name;
            PackedImage picture;
        } parts[] = {{"SamplePad", white},
                     {"SamplePadBase", MakePadPicture(PadPart::Base)},
                     {"SamplePadKnob", MakePadPicture(PadPart::Knob)}};
        for (const auto& part : parts) {
            Morva::Texture2D* texture = ToTexture(part.picture, part.name);
            Morva::Material* pad = UIAtlasMaterial(mapShaders[padShader].shader, texture, part.name);
            pad->GetSavedProperties().GetOrAddColor(FastPropertyName("_TintColor").index) =
                ColorRGBAf(0.5f, 0.5f, 0.5f, 0);
            assets.Add(std::string("picture:") + part.name, texture);
            assets.Add(std::string("material:") + part.name, pad);
            assets.AddDependency(pad, texture);
        }
    }
    // The goal arrow under the controlled character: a flat gold arrow in the pad's blended shader, whose "_TintColor"
    // the arrow's pulse fades on the outer arrow (BattleField.h).
    {
        PackedImage gold;
        gold.width = gold.height = 2;
        for (int i = 0; i < 4; ++i) gold.rgba.insert(gold.rgba.end(), {255, 214, 72, 255});
        Morva::Texture2D* texture = ToTexture(gold, "SampleGoalArrow");
        assets.Add("picture:SampleGoalArrow", texture);
        for (const char* name : {"SampleGoalArrow", "SampleGoalArrowPulse"}) {
            Morva::Material* arrow = UIAtlasMaterial(mapShaders[padShader].shader, texture, name);
            arrow->GetSavedProperties().GetOrAddColor(FastPropertyName("_TintColor").index) =
                ColorRGBAf(1, 1, 1, std::string(name) == "SampleGoalArrow" ? 0.9f : 0.5f);
            assets.Add(std::string("material:") + name, arrow);
            assets.AddDependency(arrow, texture);
        }
        assets.Add("mesh:SampleGoalArrow", MakeFieldGoalArrow("SampleGoalArrow"));
    }
    assets.Add("mesh:SamplePadBase", MakeSampleBox("SamplePadBase", Vector3f(120.0f, 120.0f, 1.0f), 1.0f));
    assets.Add("mesh:SamplePadKnob", MakeSampleBox("SamplePadKnob", Vector3f(60.0f, 60.0f, 1.0f), 1.0f));
    // The account key the title hands to sign-up and login: the public half of the key the sample server
    // decrypts with.
    Morva::TextAsset* accountKey = CreateObject<Morva::TextAsset>();
    accountKey->SetName("SampleAccountPublicKey");
    accountKey->SetScriptText(SampleAccountPublicKeyXml());
    assets.Add("text:SampleAccountPublicKey", accountKey);
    // Text assets for the bundles, named by the last part of their path.
    for (const TextDescription& t : set.texts) {
        Morva::TextAsset* text = CreateObject<Morva::TextAsset>();
        const size_t slash = t.name.rfind('/');
        text->SetName((slash == std::string::npos ? t.name : t.name.substr(slash + 1)).c_str());
        if (t.path.size() > 10 && t.path.compare(t.path.size() - 10, 10, ".whitelist") == 0) {
            std::string bytes;
            if (!WhitelistBytes(t, bytes, error)) return false;
            text->SetScriptText(bytes);
        } else {
            text->SetScriptText(t.text);
        }
        assets.Add("text:" + t.name, text);
    }

    // Levels: the boot level first (it is mainData), then the others by name.
    std::vector<const Description*> levels{set.Find(set.levels, kBootLevel)};
    for (const Description& d : set.levels)
        if (d.name != kBootLevel) levels.push_back(&d);
    MainDataOptions mainData;
    mainData.shadows = false;
    // The quest battle's named layers (its effects, characters and map pieces are put on them by name), the layer a
    // menu model's attack puts its effects on, the league battle's two sides, and the layer of the screens'
    // backgrounds that their own camera draws under the 3D models (the shop moves its background there by name).
    mainData.layers = {{13, "UIBackground"}, {20, "Map"},           {21, "Ground"}, {22, "Playable"},
                       {23, "Enemy"},        {24, "Box"},           {25, "Evade"},  {26, "Invisible"},
                       {27, "Navi"},         {28, "BattleEffects"}, {29, "MyTeam"}, {30, "OpTeam"}};
    // The UI's colliders only answer the touches' ray casts: the HUD's buttons lie on the battle field near its
    // origin, and a character walking into one was held there for good.
    mainData.layersTouchingNothing = {5};
    // The quest battle's finish answer rides on an object of this tag across the scene change; a layout tags an
    // object "Overlay" that lies over others on purpose (a badge on its button) and "OverlayAlone" that does so
    // without what it holds (a plate interlocking with its neighbour), which the play's screen check reads.
    mainData.tags = {"QuestBattleResult", "Overlay", "OverlayAlone"};
    // The camera image effects' shaders beside them, found by name.
    std::vector<SampleShader> ownShaders = uiShaders;
    ownShaders.insert(ownShaders.end(), effectShaders.begin(), effectShaders.end());
    ownShaders.insert(ownShaders.end(), mapShaders.begin(), mapShaders.end());
    mainData.shaders = ownShaders;
    for (const Description* d : levels) mainData.levelPaths.push_back("Assets/Scenes/" + d->name + ".scene");
    for (const TextDescription& r : set.resources) mainData.textResources.emplace_back(r.name, r.text);
    // Prefabs the game loads by resource path ("resource": "Default/Prefabs/Common/CommonPopup") live in a
    // file of their own, listed in mainData's resource table; they are assets there, never scene objects.
    ObjectBuilder resourceBuilder(set, assets);
    std::string resourceError;
    mainData.fileResources = [&](std::vector<MainDataOptions::FileResource>& out) {
        return WriteResourcePrefabs(set, assets, resourceBuilder, data, out, resourceError);
    };
    // The boot level's objects live until mainData is written.
    ObjectBuilder bootBuilder(set, assets);
    bool bootBuilt = false;
    std::string levelError;
    mainData.firstLevelObjects = [&](SerializedFileWriter& writer) {
        if (!BuildLevel(*levels[0], bootBuilder, levelError)) return false;
        bootBuilder.AddTo(writer);
        bootBuilt = true;
        return true;
    };
    if (!WriteMainData(data, mainData) || !bootBuilt) {
        error = !resourceError.empty() ? resourceError
                : levelError.empty()   ? "mainData could not be written"
                                       : levelError;
        return false;
    }
    const bool builtinsWritten = WriteBuiltinResources(data, ownShaders);
    if (!builtinsWritten) {
        error = "the built-in resources could not be written";
        return false;
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        if (i > 0) {
            ObjectBuilder builder(set, assets);
            if (!BuildLevel(*levels[i], builder, error)) return false;
            SerializedFileWriter writer;
            builder.AddTo(writer);
            if (!WriteSerializedFile(writer, data + "/level" + std::to_string(i - 1))) {
                error = "a level could not be written";
                return false;
            }
        }
        SerializedFileWriter shared;
        if (!WriteSerializedFile(shared, data + "/sharedassets" + std::to_string(i) + ".assets")) {
            error = "a shared-assets file could not be written";
            return false;
        }
        // A level's touch script beside it (the player's --touches).
        for (const TextDescription& touches : set.touches)
            if (touches.name == levels[i]->name && !WriteWholeFile(data + "/" + touches.name + ".touches",
                                                                   touches.text.data(), touches.text.size(), error))
                return false;
    }

    // The sound banks build on their own threads meanwhile (they read only their descriptions); both writers
    // below take them.
    BuiltSoundBanks soundBanks;
    std::thread soundBankThread;
    if (workers > 1)
        soundBankThread = std::thread([&set, &soundBanks, workers] { BuildSoundBanks(set, workers / 2, soundBanks); });
    else
        BuildSoundBanks(set, 1, soundBanks);
    struct JoinOnExit {
        std::thread& thread;
        ~JoinOnExit() {
            if (thread.joinable()) thread.join();
        }
    } soundBankJoin{soundBankThread};

    const std::string assetKey = SampleAssetKey(options.seed);
    std::vector<BundleRecord> records;
    rapidjson::Document versions(rapidjson::kObjectType);
    rapidjson::Value bundleList(rapidjson::kArrayType);
    auto& allocator = versions.GetAllocator();
    // The bundles build one after another and pack (the bulk of their time) on the worker threads meanwhile;
    // every record and file is the same whatever the number of workers.
    records.resize(set.bundles.size());
    std::vector<PackedBundleJob> jobs(set.bundles.size());
    {
        BundlePackingPool pool(workers > 1 ? std::min(workers, 64) : 0);
        std::string buildError;
        size_t built = 0;
        for (; built < set.bundles.size(); ++built) {
            if (!BuildAssetBundle(set, set.bundles[built], assets, assetKey, options.server, records[built],
                                  jobs[built], buildError))
                break;
            pool.Add(&jobs[built]);
        }
        pool.Finish();
        // The first failure in the bundles' order is the one reported, as if they had run one by one.
        // The files written are told here, in that order too.
        for (size_t i = 0; i < built; ++i) {
            if (!jobs[i].ok) {
                error = jobs[i].error;
                return false;
            }
            std::printf("wrote %s\n", jobs[i].path.c_str());
        }
        if (built < set.bundles.size()) {
            error = buildError;
            return false;
        }
    }
    for (const BundleRecord& record : records) {
        rapidjson::Value entry(rapidjson::kObjectType);
        entry.AddMember("name", rapidjson::Value(record.name.c_str(), allocator), allocator);
        entry.AddMember("version", record.version, allocator);
        entry.AddMember("size", record.plainSize, allocator);
        entry.AddMember("encryptedSize", record.encryptedSize, allocator);
        entry.AddMember("hash", rapidjson::Value(record.hash.c_str(), allocator), allocator);
        bundleList.PushBack(entry, allocator);
    }
    versions.AddMember("bundles", bundleList, allocator);
    if (!WriteText(options.server + "/asset_bundle/ios/versions.json", JsonText(versions), error)) return false;

    std::vector<MasterTable> tables = set.tables;
    if (!AddBuiltinDictionary(set, tables, error)) return false;
    tables.push_back(AssetBundleTable(records));
    tables.push_back(AssetMapTable(records, error));
    if (!error.empty()) return false;
    MasterTable rawTable = RawImageTableColumns();
    // Images without a fixed id are numbered in order, passing over the fixed ones.
    std::set<int64_t> rawIds;
    for (const RawImageFile& raw : rawImages)
        if (raw.id != 0 && !rawIds.insert(raw.id).second) {
            error = "raw image id " + std::to_string(raw.id) + " is given twice";
            return false;
        }
    int64_t nextRawId = 1;
    for (RawImageFile& raw : rawImages) {
        if (!WriteRawImage(raw, assetKey, options.server, error)) return false;
        if (raw.id == 0) {
            while (rawIds.count(nextRawId) != 0) ++nextRawId;
            raw.id = nextRawId++;
        }
        rawTable.rows.push_back({std::to_string(raw.id), raw.tag, raw.path, std::to_string(raw.version),
                                 std::to_string(raw.servedSize), std::string(kGeneratedRowTime)});
    }
    tables.push_back(std::move(rawTable));
    if (soundBankThread.joinable()) soundBankThread.join();
    if (!PublishSoundBanks(set, options.server, kGeneratedRowTime, tables, error, &soundBanks)) return false;
    std::sort(tables.begin(), tables.end(), [](const MasterTable& a, const MasterTable& b) { return a.name < b.name; });
    std::vector<uint8_t> plain, enciphered;
    if (!BuildMasterDatabase(tables, plain, error)) return false;
    if (!EncipherBlocks256(plain, SampleMasterDatabaseKey(options.seed), enciphered)) {
        error = "the master key is not 32 bytes";
        return false;
    }
    if (!WriteText(data + "/store/products", ios::WriteStoreCatalogue(StoreCatalogueOf(tables)), error)) return false;
    rapidjson::Document master(rapidjson::kObjectType);
    const std::string hash = Md5Hex(enciphered);
    master.AddMember("hash", rapidjson::Value(hash.c_str(), master.GetAllocator()), master.GetAllocator());
    master.AddMember("size", int64_t(enciphered.size()), master.GetAllocator());
    if (!WriteBytes(options.server + "/master/master.db", enciphered, error) ||
        !WriteText(options.server + "/master/version.json", JsonText(master), error))
        return false;

    // The sound banks ship in the streaming assets; the sound facade copies "Init.bnk" on the first run.
    if (!WriteSoundBanks(set, data, error, &soundBanks)) return false;
    // The opening movie's file: a placeholder the movie player's stand-in records by path and never decodes.
    if (!WriteText(data + "/Raw/Movie/opening_movie.mp4", "placeholder: the opening movie\n", error)) return false;

    // The client trusts the sample CA through the bundle's own copy.
    std::string ca;
    if (!ReadWholeFile(certs + "/" + kSampleCaFile, ca) || !WriteText(data + "/" + kSampleCaFile, ca, error)) {
        if (error.empty()) error = "could not read the sample CA";
        return false;
    }
    return WriteText(data + "/deployment.json", ios::WriteDeploymentSettings(SampleDeployment(options.seed)), error);
}

std::vector<ios::StoreProduct> StoreCatalogueOf(const std::vector<MasterTable>& tables) {
    std::vector<ios::StoreProduct> products;
    // A product's name is a dictionary key, which the game's own list shows through the dictionary; the store,
    // set for Japan, titles it with the Japanese text (a name the dictionary lacks stands as it is).
    std::map<std::string, std::string> japanese;
    for (const MasterTable& table : tables) {
        if (table.name != "m_dictionary") continue;
        int key = -1, text = -1;
        for (size_t i = 0; i < table.columns.size(); ++i) {
            if (table.columns[i].name == "dictkey") key = int(i);
            if (table.columns[i].name == "content_ja") text = int(i);
        }
        if (key < 0 || text < 0) break;
        for (const auto& row : table.rows)
            if (row[size_t(key)] && row[size_t(text)]) japanese[*row[size_t(key)]] = *row[size_t(text)];
    }
    for (const MasterTable& table : tables) {
        if (table.name != "m_apple_product") continue;
        auto column = [&table](const char* name) {
            for (size_t i = 0; i < table.columns.size(); ++i)
                if (table.columns[i].name == name) return int(i);
            return -1;
        };
        const int id = column("product_id"), name = column("name"), about = column("description"),
                  price = column("price");
        if (id < 0 || price < 0) break;
        for (const auto& row : table.rows) {
            ios::StoreProduct product;
            if (!row[size_t(id)] || row[size_t(id)]->empty() || !row[size_t(price)]) continue;
            if (!ios::NormalizeDecimalPrice(*row[size_t(price)], product.price)) continue;
            product.productIdentifier = *row[size_t(id)];
            if (name >= 0) {
                product.localizedTitle = row[size_t(name)].value_or("");
                if (auto text = japanese.find(product.localizedTitle); text != japanese.end())
                    product.localizedTitle = text->second;
            }
            if (about >= 0) product.localizedDescription = row[size_t(about)].value_or("");
            product.priceLocale = "ja_JP";
            products.push_back(std::move(product));
        }
    }
    return products;
}

}  // namespace SampleData
