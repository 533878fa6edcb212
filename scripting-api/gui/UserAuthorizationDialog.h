#pragma once
// MorvaEngine.UserAuthorizationDialog: the window that asks whether the content may use the web
// camera, the microphone or both, and answers the engine's pending request with the user's choice.
// The engine's user-authorization state makes it when a request is pending and destroys it once the
// request is answered; while it exists the GUI sends its events to this dialog alone.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/Shapes.h"

namespace MorvaEngine {

class GUISkin;

class UserAuthorizationDialog : public MonoBehaviour {
    MORVA_CLASS("MorvaEngine", UserAuthorizationDialog, MonoBehaviour)
  public:
    static constexpr int32_t width = 385;
    static constexpr int32_t height = 155;

    void Start();
    void OnGUI();
    void DoUserAuthorizationDialog(int32_t windowID);

    Rect windowRect{};
    MorvaEngine::Object* warningIcon = nullptr;  // a Texture2D

  private:
    GUISkin* MakeSkin();
    // One skin per dialog, made on its first GUI event.
    GUISkin* skin_ = nullptr;
};

void RegisterUserAuthorizationDialogClasses();
// Lets the engine's user-authorization state make, find and destroy the dialog.
void InstallUserAuthorizationDialogFactory();

}  // namespace MorvaEngine
