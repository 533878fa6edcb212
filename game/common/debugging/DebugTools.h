#pragma once
// Developers' components of the debug menu scene and the debug scenes and prefabs: a carousel of screen
// cards, a level loader window, a quest-battle starter over every master quest stage, a theater entry,
// a frame-rate counter, the debug menu's animated background and the components that hide debug-only
// objects in normal play. Nothing in the player's screens calls them. Main thread only.
#include <cstdint>

#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace System::Collections::Generic {
template <class T>
class List;
}
namespace managed {
template <class T>
class Array;
}
namespace MorvaEngine {
class GameObject;
class GUISkin;
class ParticleSystem;
class SpriteRenderer;
class TouchScreenKeyboard;
}  // namespace MorvaEngine
namespace Vantor::Common {
class MouseSwipe;
}
namespace Vantor::UI {
class Carousel;
}
class UIGrid;
class UILabel;
class UIPanel;
class UIScrollView;

namespace Vantor::Debugging {

class DebuggingController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Debugging", DebuggingController, MorvaEngine::MonoBehaviour)
  public:
    using StringList = System::Collections::Generic::List<System::String*>;

    managed::Ref<UIPanel> panelContainer;
    managed::Ref<::Vantor::Common::MouseSwipe> mouseSwipe;
    managed::Ref<::Vantor::UI::Carousel> carousel;
    managed::Ptr<StringList> carouselItems;

    void Start();
    void Update();
    void GoButtonReleased();
    void OnMouseUp(::Vantor::Common::MouseSwipe* swipe);
    // The level the front card names.
    System::String* FrontLevel();
};

class SceneSelect : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Debugging", SceneSelect, MorvaEngine::MonoBehaviour)
  public:
    void OnGUI();
};

class QuestBattleDebug : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Debugging", QuestBattleDebug, MorvaEngine::MonoBehaviour)
  public:
    using IntList = System::Collections::Generic::List<int32_t>;
    static constexpr const char* RowPrefabPath = "_Debug/QuestBattleDebug_Label";
    static constexpr float RowSpacing = 70.0f;

    static inline int32_t QuestID = 1;

    managed::Ref<UIGrid> uiGrid;
    managed::Ref<UIScrollView> scrollView;
    managed::Ref<UILabel> selectedMap;
    managed::Ref<UILabel> searchLabel;
    managed::Ptr<MorvaEngine::TouchScreenKeyboard> keyboard;
    managed::Ptr<System::String> touchScreenKeyboardText;
    managed::Ptr<IntList> allQuestID;

    void Start();
    void Update();
    // A coroutine started by name; it fills the list in its first step.
    managed::Enumerator DisplayMapID();
    void SelectMap(UILabel* label);
    void SearchLabelChanged();
    void SearchBoxClicked();
    void OnMyPageClicked();
    void OnGoClicked();
    // The row of an id in the list; -1 when it is not there.
    int32_t RowOf(System::String* searchText);
};

class FPSCounter : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Debugging", FPSCounter, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<UILabel> FPSLabel;
    float UpdateInterval = 0.5f;

    void Start();
    void Update();

  private:
    float accum = 0;
    int32_t frames = 0;
    float timeleft = 0;
};

}  // namespace Vantor::Debugging

namespace Vantor::Debugging::TheaterDevelopment {

class EntryPoint : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Debugging.TheaterDevelopment", EntryPoint, MorvaEngine::MonoBehaviour)
  public:
    int32_t theaterId = 0;
    void Start();
};

}  // namespace Vantor::Debugging::TheaterDevelopment

namespace Vantor::Debugging {

class DebugMenuBackScreen : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", DebugMenuBackScreen, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<MorvaEngine::ParticleSystem> backPs;
    managed::Ref<MorvaEngine::ParticleSystem> pointPs;
    MorvaEngine::Vector3 startPointPs{};
    MorvaEngine::Vector3 beforePos{};
    managed::Ptr<managed::Array<MorvaEngine::SpriteRenderer*>> srs;

    void Awake();
    void Start();
    void Update();
    void BackFlash();
};

class DebugComponent : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", DebugComponent, MorvaEngine::MonoBehaviour)
  public:
    void Start();
};

class DebugGuideViewObject : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", DebugGuideViewObject, MorvaEngine::MonoBehaviour)
  public:
    void Awake();
    void Update() {}
};

class QuestDebugWindow : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", QuestDebugWindow, MorvaEngine::MonoBehaviour)
  public:
    // The walking-dust effect type's value for brown smoke, the battle effects' default.
    static constexpr int32_t BrownSmork = 1;

    static QuestDebugWindow* get_Instance();
    bool get_IsView() const { return isView; }
    void ToggleIsView() { isView = !isView; }
    void CloseView() { isView = false; }

    managed::Ref<MorvaEngine::GUISkin> ViewSkin;
    int32_t walkEffectType = BrownSmork;

    void Awake();
    void Start() {}
    void Update() {}
    void OnGUI() {}

  private:
    bool isView = false;
};

}  // namespace Vantor::Debugging
