#pragma once
// Vantor.Common.UI.TabController: a tab bar found by child names ("TabBtn_<i>" under "TabBtnContainer" or
// the controller, "Container_<i>" under the controller). The selected tab's button shows "tab_on" and its
// container is active; locked tabs keep their look and refuse selection. Changes and clicks are sent as
// named messages with the tab index to the target.
// SectionPanel shows a stage's area and stage numbers and its difficulty badge.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class String;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace MorvaEngine {
class GameObject;
}
class UILabel;
class UISprite;

namespace Vantor::Common {
class ButtonController;
}

namespace Vantor::Common::UI {

class TabController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common.UI", TabController, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* TabOn = "tab_on";
    static constexpr const char* TabOff = "tab_off";

    virtual void SwitchTab(int32_t tabIndex, bool isForceChange);
    int32_t GetCurrentTabIndex() const { return currentTabIndex; }
    int32_t get_TabCount() const;
    void SetTabBtnText(int32_t tabIndex, System::String* text);
    void SetTabBtnLock(int32_t tabIndex, bool isLock);
    void OnClickTab(MorvaEngine::GameObject* targetTab);

    void Awake();
    virtual void Start();

    managed::Ref<MorvaEngine::GameObject> target;
    System::String* changeTabAction = nullptr;
    System::String* clickTabAction = nullptr;

  protected:
    managed::Ref<MorvaEngine::GameObject> tabBtnContainer;
    System::Collections::Generic::List<UISprite*>* tabBtns = nullptr;
    System::Collections::Generic::List<bool>* tabBtnLocks = nullptr;
    System::Collections::Generic::List<ButtonController*>* btnCtrls = nullptr;
    System::Collections::Generic::List<MorvaEngine::GameObject*>* containers = nullptr;
    int32_t currentTabIndex = -1;

    // Sends the change message when the index differs from the current one or the change is forced.
    void OnChangeTab(int32_t tabIndex, bool isForceChange);

  private:
    static int32_t GetTabIndexFromTarget(MorvaEngine::GameObject* target);
    void CheckIndex(int32_t tabIndex) const;
};

class SectionPanel : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common.UI", SectionPanel, MorvaEngine::MonoBehaviour)
  public:
    enum class Difficulty : int32_t { mode_normal = 0, mode_hard = 1, mode_veryhard = 2 };

    // "<x>-<area>-<stage>": any other number of pieces changes nothing.
    void SetLabel(System::String* areaStage);
    void SetDifficulty(Difficulty difficulty);
    void VisibleDiffculty(bool visible);

    managed::Ref<UISprite> difficulty;
    managed::Ref<UILabel> areaValue;
    managed::Ref<UILabel> stageValue;
};
MORVA_ENUM_NAMED("Vantor.Common.UI", SectionPanel::Difficulty, "SectionPanel/Difficulty", mode_normal, mode_hard,
                 mode_veryhard)

}  // namespace Vantor::Common::UI
