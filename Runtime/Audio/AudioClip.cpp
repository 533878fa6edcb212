/*
 * Turns a clip's data into kit sounds and hands out channels to play them. The data is a block of
 * bytes in memory, a range of a resource file or a WWW request, set by Transfer, InitFromMemory or
 * InitStream. LoadFMODSound then drops earlier sounds, has CreateSound build a new one with the
 * flags from GetMode, and copies the sound's real properties back. CreateChannel shares one sample
 * between channels but gives overlapping streams a sound each. Loading, releasing, channel
 * creation and Set3D take the same recursive mutex, as loading can also start from
 * AwakeAfterLoadThreaded.
 */
#include "Runtime/Audio/AudioClip.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/ApplicationFolders.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Serialization/CachedReader.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "platform/ios/WWW.h"

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::AudioClip)

namespace {
std::string& ClipDataFolder() {
    // Being local to the function, the string is constructed on first use and does not depend on
    // the order in which globals are initialised.
    static std::string folder;
    return folder;
}

std::string LowerAscii(std::string text) {
    // Changes A to Z alone, so the result does not depend on the locale.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// The extension of a URL's last path component (query and fragment dropped).
std::string UrlExtension(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    // The folders are cut off before the dot is searched: "v1.2/song" gives an empty extension,
    // not "2/song", while "music/Theme.MP3?v=2" gives "MP3".
    size_t slash = path.find_last_of('/');
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = last.find_last_of('.');
    return dot == std::string::npos ? std::string() : last.substr(dot + 1);
}

bool IsTrackerType(int type) {
    return type == AudioKit::kTypeIT || type == AudioKit::kTypeMOD || type == AudioKit::kTypeS3M ||
           type == AudioKit::kTypeXM;
}

// A clip's resource file must be a regular file inside the data folder, and the clip's bytes must
// lie inside it: the path and range come from the data file, which is outside input.
bool CheckClipResource(const std::string& path, uint32_t offset, uint32_t size, std::string& error) {
    std::string folder = Morva::AudioClip::GetDataFolder();
    char resolvedFolder[PATH_MAX];
    char resolvedFile[PATH_MAX];
    // realpath resolves symbolic links and ".." in both paths, so the prefix test below compares
    // real locations and not spellings.
    if (folder.empty() || realpath(folder.c_str(), resolvedFolder) == nullptr) {
        error = "the data folder is not known";
        return false;
    }
    if (realpath(path.c_str(), resolvedFile) == nullptr) {
        error = "the resource file does not exist";
        return false;
    }
    // The closing slash makes the prefix end at a folder name. Without it, "/data/app2/x" would
    // pass as lying inside "/data/app".
    std::string base = std::string(resolvedFolder) + "/";
    if (std::string(resolvedFile).compare(0, base.size(), base) != 0) {
        error = "the resource file lies outside the data folder";
        return false;
    }
    struct stat info;
    if (stat(resolvedFile, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "the resource file is not a regular file";
        return false;
    }
    // The sum is taken in 64 bits: offset 0xFFFFFFFF with size 2 would wrap to 1 in 32 bits and
    // look valid. An empty range is refused too.
    if (size == 0 || uint64_t(offset) + uint64_t(size) > uint64_t(info.st_size)) {
        error = "the clip's range lies outside the resource file";
        return false;
    }
    return true;
}
}  // namespace

void Morva::AudioClip::SetDataFolder(const std::string& folder) { ClipDataFolder() = folder; }
const std::string& Morva::AudioClip::GetDataFolder() {
    // The application's data path is the default, looked up on first need and then kept until
    // SetDataFolder replaces it.
    if (ClipDataFolder().empty()) ClipDataFolder() = GetAppDataPath();
    return ClipDataFolder();
}

int GetAudioTypeFromExtension(const std::string& extension) {
    // Case is ignored, so "MP3" and "mp3" give the same type. An extension not listed gives
    // kTypeUnknown.
    const std::string e = LowerAscii(extension);
    if (e == "ogg") return AudioKit::kTypeOGGVORBIS;
    if (e == "mp2" || e == "mp3") return AudioKit::kTypeMPEG;
    if (e == "wav") return AudioKit::kTypeWAV;
    if (e == "it") return AudioKit::kTypeIT;
    if (e == "xm") return AudioKit::kTypeXM;
    if (e == "s3m") return AudioKit::kTypeS3M;
    if (e == "mod") return AudioKit::kTypeMOD;
    return AudioKit::kTypeUnknown;
}

int GetAudioTypeFromURL(const std::string& url) { return GetAudioTypeFromExtension(UrlExtension(url)); }

bool IsSupportedAudioURL(const std::string& url) {
    int type = GetAudioTypeFromURL(url);
    // Ogg Vorbis is recognised but not supported from a URL, in line with InitStream, which
    // refuses it.
    return type != AudioKit::kTypeUnknown && type != AudioKit::kTypeOGGVORBIS;
}

Morva::AudioClip::AudioClip(MemoryLabel label, int creationMode) : Super(label, creationMode) {}

Morva::AudioClip::~AudioClip() {
    // The sounds go first, so that none made from the request outlives the clip's hold on it.
    ReleaseAllFMODSounds();
    if (m_WWW != nullptr) m_WWW->Release();
    m_WWW = nullptr;
}

template <class TransferFunction>
void Morva::AudioClip::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    // The order of these calls is the order of the fields in the data, and the alignment after the
    // two flags is part of that layout.
    transfer.Transfer(m_Format, "m_Format", kNotEditableMask);
    transfer.Transfer(m_Type, "m_Type", kNotEditableMask);
    transfer.Transfer(m_3D, "m_3D", kNotEditableMask);
    transfer.Transfer(m_UseHardware, "m_UseHardware", kNotEditableMask);
    transfer.Align();
    transfer.Transfer(m_Stream, "m_Stream", kNotEditableMask);
    if constexpr (TransferFunction::kIsReading) {
        CachedReader& reader = transfer.GetCachedReader();
        // A streamed clip's bytes stay in the serialized file's resource file when it has one.
        if (m_Stream == 2 && reader.GetActiveResourceImage() == nullptr) reader.SetActiveResourceImage(0);
        if (m_Stream == 2 && reader.GetActiveResourceImage() != nullptr) {
            // Streamed from the resource file: size and offset, nothing after them.
            uint32_t size = 0, offset = 0;
            // The size comes before the offset in the data; swapping the two reads would swap
            // their meaning.
            reader.Read(size);
            reader.Read(offset);
            // The location is looked up while the resource image is still active; clearing it
            // comes after.
            StreamedResourceInfo info = reader.GetStreamedResourceInfo(offset, size);
            reader.ClearActiveResourceImage();
            m_AudioData.clear();
            std::string error;
            if (info.path != nullptr && CheckClipResource(info.path, offset, size, error)) {
                m_ResourcePath = info.path;
                m_ResourceOffset = offset;
                m_ResourceSize = size;
            } else {
                // With no path and no bytes left, CreateSound returns null, so a refused clip has
                // nothing to play.
                m_ResourcePath.clear();
                ReportLogMessage(std::string("The audio clip's data cannot be streamed: ") + error, __LINE__,
                                 kLogModeError, GetInstanceID());
            }
            return;
        }
    }
    // The remaining clips carry their bytes inline, streamed ones without a resource image
    // included.
    transfer.Transfer(m_AudioData, "m_AudioData");
    transfer.Align();
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::AudioClip)

void Morva::AudioClip::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    if ((awakeMode & 2) != 0) return;
    LoadFMODSound();
}

void Morva::AudioClip::AwakeAfterLoadThreaded() { LoadFMODSound(); }

// Picks the flags from the source of the data, in the same order as CreateSound: request first,
// then resource file, then memory. The two must agree, since kOpenMemory makes the first argument
// a pointer to data and not a file name.
uint32_t Morva::AudioClip::GetMode() const {
    uint32_t mode = AudioKit::kLoopNormal | AudioKit::kSoftware | AudioKit::kMpegSearch | AudioKit::k3DCustomRolloff |
                    (m_3D ? AudioKit::kMode3D : AudioKit::kMode2D);
    if (m_WWW != nullptr) {
        mode |= AudioKit::kCreateStream;
    } else if (!m_ResourcePath.empty()) {
        mode |= AudioKit::kCreateStream;
    } else if (m_Stream == 0) {
        mode |= AudioKit::kOpenMemory;
    } else {
        // Here the bytes are in memory and m_Stream is not 0. The listed types become samples that
        // stay compressed; other types are streamed out of memory, which needs m_AudioData to stay
        // alive.
        switch (m_Type) {
            case 2:
            case AudioKit::kTypeIT:
            case AudioKit::kTypeMOD:
            case AudioKit::kTypeMPEG:
            case AudioKit::kTypeS3M:
            case AudioKit::kTypeWAV:
            case AudioKit::kTypeXM:
            case 22:
                mode |= AudioKit::kOpenMemory | AudioKit::kCreateCompressedSample;
                break;
            default:
                mode |= AudioKit::kOpenMemory | AudioKit::kCreateStream;
        }
    }
    // Depends on the type alone, so it is added after the source has been decided.
    if (m_Type == AudioKit::kTypeIT || m_Type == AudioKit::kTypeMOD || m_Type == AudioKit::kTypeMPEG ||
        m_Type == AudioKit::kTypeS3M || m_Type == AudioKit::kTypeXM)
        mode |= AudioKit::kAccurateTime;
    return mode;
}

AudioKit::CreateSoundExInfo Morva::AudioClip::MakeExInfo() const {
    AudioKit::CreateSoundExInfo info;
    info.suggestedsoundtype = m_Type;
    info.format = m_Format;
    info.length = unsigned(m_AudioData.size());
    info.defaultfrequency = m_Frequency;
    info.numchannels = m_Channels;
    info.userdata = const_cast<Morva::AudioClip*>(this);
    // A resource clip describes a slice of a larger file: 1000 bytes at 4096 give length 1000 and
    // fileoffset 4096. Otherwise the length is that of the bytes in memory.
    if (!m_ResourcePath.empty()) {
        info.length = m_ResourceSize;
        info.fileoffset = m_ResourceOffset;
    }
    return info;
}

// Returns a new sound that the caller must release, or null when there is no manager, no data or a
// download is not finished.
AudioKit::Sound* Morva::AudioClip::CreateSound() {
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr) return nullptr;
    if (m_WWW != nullptr) {
        // A downloaded (not streamed) clip waits for its request to finish.
        if (!m_WWWStreamed && !m_WWW->IsDone()) return nullptr;
        return manager->CreateFMODSoundFromWWW(m_WWW, m_3D, m_Type, m_Format, m_Frequency, m_Channels, m_WWWStreamed,
                                               m_WWWCompressed);
    }
    const uint32_t mode = GetMode();
    if (!m_ResourcePath.empty())
        return manager->CreateFMODSound(m_ResourcePath.c_str(), MakeExInfo(), mode, m_UseHardware);
    if (m_AudioData.empty()) return nullptr;
    AudioKit::Sound* sound = manager->CreateFMODSound(m_AudioData.data(), MakeExInfo(), mode, m_UseHardware);
    // The kit keeps its own copy of a sample.
    if ((mode & AudioKit::kCreateStream) == 0) std::vector<uint8_t>().swap(m_AudioData);
    return sound;
}

void Morva::AudioClip::ReleaseAllFMODSounds() {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // With stream instances present, m_Sound is the sound of one of them. It is therefore just set
    // to null here, as releasing it as well would free it twice. Channels are stopped before their
    // sound goes.
    if (!m_StreamInstances.empty()) {
        for (auto& instance : m_StreamInstances) {
            if (instance.second) instance.second.stop();
            if (instance.first != nullptr) instance.first->release();
        }
        m_StreamInstances.clear();
        m_Sound = nullptr;
    } else if (m_Sound != nullptr) {
        m_Sound->release();
        m_Sound = nullptr;
    }
    m_LoadState = kNotLoaded;
}

bool Morva::AudioClip::LoadFMODSound() {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // Releases what an earlier load left behind, which also resets the state, so a failed load
    // ends as kNotLoaded. The nested lock works because the mutex is recursive.
    ReleaseAllFMODSounds();
    AudioKit::Sound* sound = CreateSound();
    if (sound == nullptr) return false;
    m_Sound = sound;
    m_LoadState = kLoaded;
    uint32_t mode = 0;
    sound->getMode(&mode);
    // Asked before m_Type is filled in below, because GetMode depends on it and must describe the
    // sound as it was created.
    const bool stream = (GetMode() & AudioKit::kCreateStream) != 0;
    // The first sound joins the list with an empty channel, so CreateChannel can use it before
    // making another.
    if (stream && !m_UseHardware && !IsWWWStream()) m_StreamInstances.emplace_back(sound, AudioKit::Channel());
    int type = 0, format = 0, channels = 0, bits = 0;
    sound->getFormat(&type, &format, &channels, &bits);
    // A type or format of 0 means not known, and the kit's finding fills it in; a given one is
    // kept. Channels, bits, frequency and the 3D flag are taken from the sound regardless.
    if (m_Type == 0) m_Type = type;
    if (m_Format == 0) m_Format = format;
    m_Channels = channels;
    m_BitsPerSample = bits;
    float frequency = 0;
    sound->getDefaults(&frequency, nullptr);
    m_Frequency = int(frequency);
    m_3D = (mode & AudioKit::kMode3D) != 0;
    // For a hardware stream this sound served to read the properties above. CreateChannel makes a
    // new one for playback, so m_Sound is null here although the state says loaded.
    if (m_UseHardware && stream) {
        sound->release();
        m_Sound = nullptr;
        m_StreamInstances.clear();
    }
    return true;
}

bool Morva::AudioClip::ReadyToPlay() {
    // Clips without a request report ready at once. For a request each call tries the load again
    // until it succeeds, which for a download cannot happen before it is done.
    if (m_WWW == nullptr || m_LoadState == kLoaded) return true;
    bool loaded = LoadFMODSound();
    m_LoadState = loaded ? kLoaded : kNotLoaded;
    return loaded;
}

// Returns an empty channel when there is no manager or none could be had.
AudioKit::Channel Morva::AudioClip::CreateChannel(Morva::AudioSource* source) {
    (void)source;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    AudioManager* manager = GetAudioManagerPtr();
    AudioKit::Channel channel;
    if (manager == nullptr) return channel;
    const bool stream = (GetMode() & AudioKit::kCreateStream) != 0;
    if (!stream) {
        // A sample can play on several channels at a time, so they all share m_Sound.
        channel = manager->GetFreeFMODChannel(m_Sound, true);
    } else if (IsWWWStream()) {
        // A request stream has one sound at a time: starting again releases the earlier one, and
        // whatever played from it ends.
        if (m_Sound != nullptr) m_Sound->release();
        m_Sound = CreateSound();
        channel = manager->GetFreeFMODChannel(m_Sound, true);
    } else if (m_UseHardware) {
        if (m_Sound != nullptr) m_Sound->release();
        m_Sound = CreateSound();
        channel = manager->GetFreeFMODChannel(m_Sound, true);
    } else {
        for (auto& instance : m_StreamInstances) {
            bool paused = false, playing = false;
            // An instance is passed over while its channel plays or still answers getPaused. What
            // remains is an instance with no channel, or with a handle the kit no longer accepts.
            if (instance.second && (instance.second.isPlaying(&playing) == AudioKit::kOK && playing)) continue;
            if (instance.second && instance.second.getPaused(&paused) == AudioKit::kOK) continue;
            if (instance.second) {
                // A source may still hold the dead handle, so it has to let go of it before the
                // instance gets a new channel.
                if (Morva::AudioSource* holder = Morva::AudioSource::GetSourceFromChannel(instance.second))
                    holder->RemoveChannel(instance.second);
            }
            instance.second = manager->GetFreeFMODChannel(instance.first, true);
            if (instance.second) {
                channel = instance.second;
                break;
            }
        }
        if (!channel) {
            // All instances are busy, so another sound is made. Three overlapping plays of one
            // stream thus end with three instances, which stay in the list for reuse.
            AudioKit::Sound* sound = CreateSound();
            if (sound != nullptr) {
                AudioKit::Channel fresh = manager->GetFreeFMODChannel(sound, true);
                if (fresh) {
                    m_StreamInstances.emplace_back(sound, fresh);
                    channel = fresh;
                } else {
                    // The sound was not put in the list, so nothing else would release it.
                    sound->release();
                }
            }
        }
    }
    // The mode is set on the channel itself, because an instance's sound may have been created
    // before Set3D changed the flag.
    if (channel) channel.setMode(m_3D ? AudioKit::kMode3D : AudioKit::kMode2D);
    return channel;
}

void Morva::AudioClip::Set3D(bool threeD) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_3D = threeD;
    const uint32_t bits = threeD ? AudioKit::kMode3D : AudioKit::kMode2D;
    // Setting the sound affects channels started from it later; the loop below switches those
    // already handed out.
    if (m_Sound != nullptr) m_Sound->setMode(bits);
    for (auto& instance : m_StreamInstances)
        if (instance.second) instance.second.setMode(bits);
}

float Morva::AudioClip::GetLength() const {
    if (m_Sound == nullptr) return 0.0f;
    unsigned ms = 0;
    // The kit answers in whole milliseconds, so 2500 becomes 2.5 seconds. Without a sound the
    // length is 0.
    m_Sound->getLength(&ms, AudioKit::kTimeUnitMS);
    return float(ms) / 1000.0f;
}

void Morva::AudioClip::Reload() {
    // With bytes or a request at hand the sound can be rebuilt directly. A sample whose bytes
    // CreateSound has freed, or a clip in a resource file, is read again from disk.
    if (!m_AudioData.empty() || m_WWW != nullptr) {
        LoadFMODSound();
        return;
    }
    if (PersistentManager* persistent = GetPersistentManager()) persistent->ReloadFromDisk(this);
}

bool Morva::AudioClip::InitStream(WWW* request, bool stream, bool compressed, int type) {
    const std::string url = request != nullptr ? request->GetUrl() : std::string();
    // An explicit type wins over the extension in the URL; 0 asks for the extension.
    m_Type = type != 0 ? type : GetAudioTypeFromURL(url);
    if (m_Type == AudioKit::kTypeUnknown) {
        ReportLogMessage("Unable to determine the audio type from the URL (" + url + ") . Please specify the type.",
                         __LINE__, kLogModeError, GetInstanceID());
        return false;
    }
    if (stream && IsTrackerType(m_Type)) {
        ReportLogMessage(
            "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they "
            "can play.",
            __LINE__, kLogModeError, GetInstanceID());
        return false;
    }
    if (m_Type == AudioKit::kTypeOGGVORBIS) {
        ReportLogMessage("Streaming of '" + LowerAscii(UrlExtension(url)) + "' on this platform is not supported",
                         __LINE__, kLogModeError, GetInstanceID());
        return false;
    }
    // The clip holds its own reference until the destructor releases it. The checks above return
    // before this point, so a refused request is not retained.
    request->Retain();
    m_WWW = request;
    m_WWWStreamed = stream;
    m_WWWCompressed = compressed;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        m_SampleQueue.reserve(65536);
    }
    // The result is not checked because an unfinished download makes the load fail at this stage;
    // ReadyToPlay tries again. The returned true means the request was accepted, not that a sound
    // exists.
    LoadFMODSound();
    return true;
}

bool Morva::AudioClip::InitFromMemory(const uint8_t* data, size_t size, bool threeD, bool useHardware, int loadMode,
                                      int type, int format) {
    m_UseHardware = useHardware;
    m_Stream = loadMode;
    m_3D = threeD;
    m_Type = type;
    m_Format = format;
    // The bytes are copied, so the caller may free its buffer on return. The fields above must be
    // set before the load, since GetMode and MakeExInfo read them.
    m_AudioData.assign(data, data + size);
    return LoadFMODSound();
}
