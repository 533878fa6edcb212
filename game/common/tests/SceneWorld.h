#pragma once
// The scene layer's fixture: levels named after screens in the build settings (each level file holds one
// text asset, so a level load replaces the objects as a screen change does), and the curtain, popup
// container and popup prefabs built here and handed to the prefab load. Probe scripts record what the
// screens and popups are told.

#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "game/common/BaseScene.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "testsupport/GameWorld.h"

namespace MorvaEngine {
class GameObject;
}

namespace scenetest {

// What the probes saw, in order ("start LoginBonusBeginner", "done MyPage", …).
std::vector<std::string>& Events();

// A full screen whose set-up is one task, completing at once or failing.
class ScreenProbe : public Vantor::Common::BaseScene {
    MORVA_CLASS("SceneTests", ScreenProbe, Vantor::Common::BaseScene)
  public:
    bool fail = false;
    // The set-up's task waits for FinishSetUp: a screen whose data comes late.
    bool holdSetUp = false;
    // The set-up's completed action records "shown <screen>".
    bool noteShown = false;
    void FinishSetUp() { CompleteTask(!fail); }

  protected:
    void RegisteringTaskPhase() override;
    void PlayBGM() override;  // silent: the screens under test have no sound banks
};

// A popup screen whose set-up is one task completing at once; it writes its label into its own bag.
class PopupProbe : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("SceneTests", PopupProbe, Vantor::Common::BasePopupScene)
  public:
    managed::Ptr<System::String> label;
    bool fail = false;

  protected:
    void RegisteringTaskPhase() override;
};

class SceneWorldTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Loads a level by name at once, as the engine's level load finishes it.
    void LoadLevelNow(const char* name);
    // Frames until the loading queue has no level left, then one more.
    void FinishLoad();
    // Frames of `step` seconds (engine and real time) for `seconds`.
    void Run(double seconds, double step = 1.0 / 60.0);
    // The screen's objects after its level load: "UI Root/Camera" and the screen script.
    ScreenProbe* PlaceScreen(bool fail = false);

    static std::string LoadedLevel();
    static MorvaEngine::GameObject* Popup(const char* path);  // by path from the scene root, or null

    managed::Handle<MorvaEngine::GameObject> curtainPrefab_;
    managed::Handle<MorvaEngine::GameObject> containerPrefab_;
    managed::Handle<MorvaEngine::GameObject> popupPrefabs_[3];
    // The managers at set-up, by instance ID: a level load may destroy some of them during the test.
    int32_t savedManagerIds_[kManagerCount] = {};
    std::vector<std::string> savedLevels_;
};

}  // namespace scenetest
