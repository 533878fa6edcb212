// Writes the seeds of the targets that read stored components, settings and clips, each stored form
// written by its class's own transfer: fuzz_physics and fuzz_terrain_navigation (records of every
// component of their scenes, then steps and queries), fuzz_audio_clip (a clip holding a WAV file, the
// same clip streamed from a resource file, and web downloads of it) and fuzz_stored_assets (the settings,
// bundle and preload classes as created). A program of its own because it links the audio, physics and
// terrain libraries; make-fuzz-seeds runs it.
//
//   make-component-fuzz-seeds OUT_DIR     (makes OUT_DIR/<target>/seed-N)
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavigationModule.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PreloadData.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Time/TimeManager.h"
#include "fuzz/ComponentFuzzSlots.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::string s_ComponentSeedRoot;
bool s_ComponentSeedFailed = false;

void WriteComponentSeed(const char* target, int index, const std::vector<uint8_t>& bytes) {
    const std::string folder = s_ComponentSeedRoot + "/" + target;
    ::mkdir(folder.c_str(), 0755);
    std::ofstream out(folder + "/seed-" + std::to_string(index), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", folder.c_str());
        s_ComponentSeedFailed = true;
    }
}

// A record [kind][length][bytes]; forms longer than a record holds are left out.
void AddRecord(std::vector<uint8_t>& out, size_t kind, const std::vector<uint8_t>& bytes) {
    if (bytes.size() > 255) return;
    out.push_back(uint8_t(kind));
    out.push_back(uint8_t(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

std::vector<uint8_t> Floats(std::initializer_list<float> values) {
    std::vector<uint8_t> out;
    for (float v : values) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
        out.insert(out.end(), p, p + sizeof(float));
    }
    return out;
}

std::vector<uint8_t> Stored(Morva::Object& object) {
    std::vector<uint8_t> bytes;
    WriteObjectToVector(object, bytes, 0);
    return bytes;
}

// One record per component of a scene's table, each component as added to a fresh game object.
template <size_t N>
std::vector<uint8_t> ComponentRecords(const fuzzsupport::ComponentFuzzSlot (&slots)[N]) {
    std::vector<uint8_t> records;
    for (size_t kind = 0; kind < N; ++kind) {
        Morva::GameObject* go = Morva::CreateGameObjectWithTransform("seed");
        if (Morva::Object* component = AddComponentByName(*go, slots[kind].className, nullptr))
            AddRecord(records, kind, Stored(*component));
        DestroyObjectImmediate(go, true);
    }
    return records;
}

template <class T>
T* CreateStoredClass() {
    T* made = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    made->Reset();
    return made;
}

void WritePhysicsSeeds() {
    constexpr size_t step = std::size(fuzzsupport::kPhysicsFuzzSlots);
    std::vector<uint8_t> scene = ComponentRecords(fuzzsupport::kPhysicsFuzzSlots);
    for (int i = 0; i < 3; ++i) AddRecord(scene, step, {});
    AddRecord(scene, step + 1, Floats({-5, 3, 0, 1, -0.2f, 0, 0.5f, 20}));
    AddRecord(scene, step + 3, Floats({0.5f, -0.1f, 0.2f}));
    WriteComponentSeed("fuzz_physics", 0, scene);
    std::vector<uint8_t> settings;
    Morva::PhysicMaterial* material = CreateStoredClass<Morva::PhysicMaterial>();
    AddRecord(settings, step + 4, Stored(*material));
    DestroySingleObject(material);
    PhysicsManager* manager = CreateStoredClass<PhysicsManager>();
    AddRecord(settings, step + 5, Stored(*manager));
    DestroySingleObject(manager);
    AddRecord(settings, step, {});
    AddRecord(settings, step + 2, {0});
    AddRecord(settings, step, {});
    WriteComponentSeed("fuzz_physics", 1, settings);
}

void WriteTerrainNavigationSeeds() {
    constexpr size_t frame = std::size(fuzzsupport::kTerrainNavigationFuzzSlots);
    std::vector<uint8_t> scene = ComponentRecords(fuzzsupport::kTerrainNavigationFuzzSlots);
    AddRecord(scene, frame + 1, Floats({18, 0, 8, 1, 0, 9}));
    for (int i = 0; i < 4; ++i) AddRecord(scene, frame, {});
    AddRecord(scene, frame + 2, Floats({5, 50, 5, 0, -1, 0, 100}));
    AddRecord(scene, frame + 3, {});
    WriteComponentSeed("fuzz_terrain_navigation", 0, scene);
    std::vector<uint8_t> settings;
    NavMeshSettings* navigation = CreateStoredClass<NavMeshSettings>();
    AddRecord(settings, frame + 4, Stored(*navigation));
    DestroySingleObject(navigation);
    AddRecord(settings, frame + 1, Floats({1, 0, 1, 19, 0, 1}));
    AddRecord(settings, frame, {});
    WriteComponentSeed("fuzz_terrain_navigation", 1, settings);
}

// A short 16-bit mono WAV file.
std::vector<uint8_t> SeedWav() {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    auto put = [&out](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    const uint32_t frames = 800, bytes = frames * 2;
    put(36 + bytes, 4);
    for (char c : std::string("WAVEfmt ")) out.push_back(uint8_t(c));
    put(16, 4), put(1, 2), put(1, 2), put(8000, 4), put(16000, 4), put(2, 2), put(16, 2);
    for (char c : std::string("data")) out.push_back(uint8_t(c));
    put(bytes, 4);
    for (uint32_t i = 0; i < frames; ++i) put(uint32_t(int16_t((i % 40) * 800 - 16000)), 2);
    return out;
}

void WriteAudioClipSeeds() {
    const std::vector<uint8_t> wav = SeedWav();
    Morva::AudioClip* clip = CreateObject<Morva::AudioClip>(MemoryLabel::Audio);
    clip->Reset();
    clip->SetSettings(0, 20, true, false, 0);
    clip->SetAudioData(wav);
    std::vector<uint8_t> inMemory = Stored(*clip);
    inMemory.insert(inMemory.begin(), 0);
    WriteComponentSeed("fuzz_audio_clip", 0, inMemory);
    // Streamed: the form up to its stream mode from the clip's own transfer (no data inside: its count
    // is the last word), then the range of the resource file that holds the WAV file after 16 bytes.
    clip->SetSettings(0, 20, false, false, 2);
    clip->SetAudioData({});
    std::vector<uint8_t> form = Stored(*clip);
    form.resize(form.size() - 4);
    const uint32_t range[2] = {uint32_t(wav.size()), 16};
    const uint8_t* rangeBytes = reinterpret_cast<const uint8_t*>(range);
    form.insert(form.end(), rangeBytes, rangeBytes + sizeof(range));
    std::vector<uint8_t> streamed = {1, uint8_t(form.size()), uint8_t(form.size() >> 8)};
    streamed.insert(streamed.end(), form.begin(), form.end());
    streamed.insert(streamed.end(), 16, 0);
    streamed.insert(streamed.end(), wav.begin(), wav.end());
    WriteComponentSeed("fuzz_audio_clip", 1, streamed);
    DestroySingleObject(clip);
    // Web downloads of the WAV file: streamed while they arrive, and waited for whole.
    int index = 2;
    for (uint8_t choice : {uint8_t(0x10), uint8_t(0x00), uint8_t(0x58)}) {
        std::vector<uint8_t> web = {2, choice};
        web.insert(web.end(), wav.begin(), wav.end());
        WriteComponentSeed("fuzz_audio_clip", index++, web);
    }
}

void WriteStoredAssetSeeds() {
    // In the target's selector order.
    const int classes[] = {Morva::AssetBundle::kClassID, PreloadData::kClassID,      PlayerSettings::kClassID,
                           BuildSettings::kClassID,      GraphicsSettings::kClassID, Morva::QualitySettings::kClassID,
                           ResourceManager::kClassID,    TagManager::kClassID,       TimeManager::kClassID,
                           InputManager::kClassID};
    for (size_t i = 0; i < std::size(classes); ++i) {
        Morva::Object* object = CreateObjectOfClass(classes[i], 0, MemoryLabel::BaseObject, kCreateObjectDefault);
        if (object == nullptr) continue;
        object->Reset();
        std::vector<uint8_t> bytes = Stored(*object);
        bytes.insert(bytes.begin(), uint8_t(i));
        WriteComponentSeed("fuzz_stored_assets", int(i), bytes);
        DestroySingleObject(object);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-component-fuzz-seeds OUT_DIR\n");
        return 2;
    }
    s_ComponentSeedRoot = argv[1];
    ::mkdir(s_ComponentSeedRoot.c_str(), 0755);
    fuzzsupport::StartEngineOnce({RegisterPlayerClasses, RegisterGraphicsClasses, RegisterPhysicsClasses,
                                  RegisterNavigationClasses, RegisterTerrainClasses, RegisterAudioClasses},
                                 fuzzsupport::kStartManagerClassIDs | fuzzsupport::kStartGameObjectMessages,
                                 [] { InstallNullGfxDevice(); });
    WritePhysicsSeeds();
    WriteTerrainNavigationSeeds();
    WriteAudioClipSeeds();
    WriteStoredAssetSeeds();
    return s_ComponentSeedFailed ? 1 : 0;
}
