#pragma once
// AudioClip (class 83): the sound asset. Holds the encoded file (or where it lies in the serialized
// file's resource image), creates the kit sound, and hands sources paused kit channels; a streamed
// clip keeps one kit sound per playing instance.

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Managers/NamedObject.h"
#include "platform/audio/AudioKit.h"

namespace Morva {
class AudioSource;
}
class WWW;

namespace Morva {
class AudioClip : public NamedObject {
    MORVA_DECLARE_OBJECT_CLASS(AudioClip, 83)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef NamedObject Super;
    ~AudioClip() override;
    void AwakeAfterLoad(int awakeMode) override;
    void AwakeAfterLoadThreaded() override;

    enum LoadState { kLoaded = 0, kNotLoaded = 3 };

    bool LoadFMODSound();
    bool ReadyToPlay();
    AudioKit::Channel CreateChannel(AudioSource* source);
    void Set3D(bool threeD);
    bool Get3D() const { return m_3D; }
    float GetLength() const;
    void Reload();
    void ReleaseAllFMODSounds();
    bool InitStream(WWW* request, bool stream, bool compressed, int type);
    bool InitFromMemory(const uint8_t* data, size_t size, bool threeD, bool useHardware, int loadMode, int type,
                        int format);
    uint32_t GetMode() const;

    int GetFrequency() const { return m_Frequency; }
    int GetChannelCount() const { return m_Channels; }
    int GetBitsPerSample() const { return m_BitsPerSample; }
    int GetType() const { return m_Type; }
    int GetFormat() const { return m_Format; }
    int GetStreamMode() const { return m_Stream; }
    int GetLoadState() const { return m_LoadState; }
    const std::vector<uint8_t>& GetAudioData() const { return m_AudioData; }
    void SetAudioData(const std::vector<uint8_t>& data) { m_AudioData = data; }
    void SetSettings(int format, int type, bool threeD, bool useHardware, int stream) {
        m_Format = format;
        m_Type = type;
        m_3D = threeD;
        m_UseHardware = useHardware;
        m_Stream = stream;
    }
    const std::string& GetResourcePath() const { return m_ResourcePath; }
    AudioKit::Sound* GetSound() const { return m_Sound; }
    size_t GetStreamInstanceCount() const { return m_StreamInstances.size(); }

    // The folder a clip's resource file must lie in (the player's data folder).
    static void SetDataFolder(const std::string& folder);
    static const std::string& GetDataFolder();

  private:
    AudioKit::Sound* CreateSound();
    AudioKit::CreateSoundExInfo MakeExInfo() const;
    bool IsWWWStream() const { return m_WWW != nullptr && m_WWWStreamed; }

    int m_Format = 0;
    int m_Type = 0;
    bool m_3D = true;
    bool m_UseHardware = false;
    int m_Stream = 0;
    std::vector<uint8_t> m_AudioData;

    int m_Frequency = 0;
    int m_Channels = 0;
    int m_BitsPerSample = 0;
    AudioKit::Sound* m_Sound = nullptr;
    int m_LoadState = kNotLoaded;
    std::vector<std::pair<AudioKit::Sound*, AudioKit::Channel>> m_StreamInstances;
    std::recursive_mutex m_Mutex;
    std::string m_ResourcePath;
    uint32_t m_ResourceOffset = 0;
    uint32_t m_ResourceSize = 0;
    WWW* m_WWW = nullptr;
    bool m_WWWStreamed = false;
    bool m_WWWCompressed = false;
    std::vector<float> m_SampleQueue;
};
}  // namespace Morva

// The audio type of a file extension ("ogg" 14, "mp2"/"mp3" 13, "wav" 20, "it" 10, "xm" 21,
// "s3m" 17, "mod" 12, anything else 0).
int GetAudioTypeFromExtension(const std::string& extension);
// The type of a URL from its last path component's lower-cased extension.
int GetAudioTypeFromURL(const std::string& url);
bool IsSupportedAudioURL(const std::string& url);
