#pragma once
// The world choice (Japan or global) with a small character hopping through a 384-frame cycle of keys.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"

namespace MorvaEngine {
class GameObject;
}

namespace Vantor::Menus::WorldSelect {

// The client's common code, never the menus' own Common namespace.
namespace Common = ::Vantor::Common;

class WorldSelectScene : public Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.WorldSelect", WorldSelectScene, Common::BaseScene)
  public:
    static constexpr int32_t kKeyCount = 8;
    enum class KeyAction : int32_t { Stop, Jump, Reverse };

    managed::Ref<MorvaEngine::GameObject> charactor;

    void Initialize();
    void OnClickJapan();
    void OnClickGlobal();
    void GotoNext();
    void Play(int32_t frame);
    void Stop(int32_t t, int32_t keyLength);
    void Jump(int32_t t, int32_t keyLength);
    void Reverse(int32_t t, int32_t keyLength);

    int32_t get_Length() const { return length; }
    bool get_Reversed() const { return reversed; }

  protected:
    void RegisteringTaskPhase() override;
    void OnUpdate() override;
    void PlayBGM() override;

  private:
    void ConfirmWorld(const char* nameKey, int32_t world);

    int32_t counter = 0;
    bool reversed = false;
    int32_t keyFrames[kKeyCount] = {};
    KeyAction actions[kKeyCount] = {};
    int32_t length = 0;
};

}  // namespace Vantor::Menus::WorldSelect
