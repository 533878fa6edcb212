#include "plugins/ios/AudioJack.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ios/Application.h"
#include "platform/ios/AudioSession.h"
#include "platform/ios/SendMessageQueue.h"

namespace {

constexpr int kWiredHeadphonesBit = 1;
constexpr int kBluetoothA2DPBit = 2;

// The names a listener sends to; shared with its observer, which may still be running on the
// session's thread while the listener goes.
struct AudioJackTarget {
    std::string gameObjectName;
    std::string methodName;
};

void SendAudioJackStates(const AudioJackTarget& target) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", morva::plugins::AudioJackStates());
    QueueSendMessage(target.gameObjectName.c_str(), target.methodName.c_str(), text);
}

class AudioJackListener {
  public:
    AudioJackListener(const char* gameObjectName, const char* methodName)
        : target_(std::make_shared<AudioJackTarget>(
              AudioJackTarget{gameObjectName ? gameObjectName : "", methodName ? methodName : ""})) {
        std::shared_ptr<AudioJackTarget> target = target_;
        token_ = ios::NotificationCenter::Default().AddObserver(
            kAudioSessionRouteChangeNotification, [target](const ios::NotificationRecord& note) {
                if (note.object == SharedAudioSession()) SendAudioJackStates(*target);  // whatever the reason
            });
        SendAudioJackStates(*target_);
    }
    ~AudioJackListener() { ios::NotificationCenter::Default().RemoveObserver(token_); }
    AudioJackListener(const AudioJackListener&) = delete;
    AudioJackListener& operator=(const AudioJackListener&) = delete;

  private:
    std::shared_ptr<AudioJackTarget> target_;
    int token_ = 0;
};

std::mutex g_audioJackMutex;
std::unique_ptr<AudioJackListener> g_audioJackListener;  // the process-wide slot

}  // namespace

namespace morva::plugins {
int AudioJackStates() {
    int states = 0;
    for (AudioPortType port : GetAudioRouteOutputs()) {
        if (port == AudioPortType::Headphones) {
            states |= kWiredHeadphonesBit;
        } else if (port == AudioPortType::BluetoothA2DP) {
            states |= kBluetoothA2DPBit;
        }
    }
    return states;
}
}  // namespace morva::plugins

extern "C" void _RegisterAudioJackNotifications(const char* gameObjectName, const char* methodName) {
    std::lock_guard<std::mutex> lock(g_audioJackMutex);
    if (g_audioJackListener) return;
    g_audioJackListener = std::make_unique<AudioJackListener>(gameObjectName, methodName);
}

extern "C" void _UnregisterAudioJackNotifications(void) {
    std::lock_guard<std::mutex> lock(g_audioJackMutex);
    g_audioJackListener.reset();
}
