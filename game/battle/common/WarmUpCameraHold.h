#pragma once
// A camera held off while the GL driver's warm-up thread builds the code of what it would draw: the camera culls
// nothing, so its first real draws come once that code is built instead of building it on the main thread. Its
// culling mask is 0 only from its OnPreCull to its OnPostRender, while the camera culls and renders; every script
// before and after reads the mask the game set and changes it as it would without the hold (a battle shows and hides
// its layers while its loading screen stays).
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class Camera;
}

namespace Vantor::Games::Common {

class WarmUpCameraHold : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.Common", WarmUpCameraHold, MorvaEngine::MonoBehaviour)
  public:
    // Puts a hold on the camera's object; null for no camera.
    static WarmUpCameraHold* Hold(MorvaEngine::Camera* camera);
    // Lets the camera draw again and removes the hold; nothing for null or a hold gone with its camera.
    static void Release(WarmUpCameraHold* hold);

    void OnPreCull();
    void OnPostRender();
    // A cull that no render followed (the camera turned off in between) gives its mask back here.
    void Update();
    void OnDisable();

  private:
    void GiveBack();

    int32_t m_Kept = 0;
    bool m_Culling = false;
    bool m_Released = false;
};

}  // namespace Vantor::Games::Common
