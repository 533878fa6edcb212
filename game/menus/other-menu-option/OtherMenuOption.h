/*
 * Declares the parts of the popup: a model with one bindable float per setting, a command that
 * turns stored switches into such floats and back, a view that ties the floats to sliders and
 * labels, and the controller that holds all three. The layout's handlers carry a setting's name,
 * but they do no work of their own: each passes its OptionSetting on to Tap, SliderMoved or
 * Changed. A new setting therefore touches the enum, the count, the model's fields, the view's
 * widgets and the handler list together. The view is started by Initialize, which takes the model
 * and the command.
 */
#pragma once
// The option popup: thirteen switches and three volumes, each stored in the preferences as it changes
// and applied to what it drives (sleep timeout, sound parameters, push columns, local notifications).
// Closing sends the five server-kept settings. A switch's view value is 0 for on and 1 for off.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class GameObject;
}
namespace Pinwale {
class ILogger;
template <class T>
class BindableObject;
}  // namespace Pinwale
class UILabel;
class UISlider;

namespace Vantor::Menus::OtherMenuOption {

// The settings in the screen's order; the index of a view model value and of a widget row.
enum class OptionSetting : int32_t {
    // The explicit 0 and the implied steps number the settings 0 to 15 without a gap. A setting
    // put in the middle shifts all that follow it, so whatever is ordered by this index has to
    // move along.
    StopSleepMode = 0,
    NoticeDisplay,
    BgmVolume,
    SEVolume,
    VoiceVolume,
    MessageSpeed,
    GraphicQuality,
    UseOfHand,
    ShowStoryCleared,
    ExCutInSkip,
    CameraZoom,
    PushAll,
    PushActionPointHeal,
    PushUnei,
    PushEventStart,
    PushEventEnd,
};
// One more than PushEventEnd, 15 + 1. It is written by hand, so a new setting has to raise it as
// well.
constexpr int32_t kOptionSettingCount = 16;

class OtherMenuOptionViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.OtherMenuOption", OtherMenuOptionViewModel, System::Object)
  public:
    using Value = Pinwale::BindableObject<float>;
    OtherMenuOptionViewModel();
    // The setting's value by its place in the table.
    Value* Get(OptionSetting setting) const;

    // The fields stand in the enum's order, from StopSleepMode at index 0 to PushEventEnd at 15;
    // keep the two in step.
    Value* StopSleepMode = nullptr;
    Value* NoticeDisplay = nullptr;
    Value* BgmVolume = nullptr;
    Value* SEVolume = nullptr;
    Value* VoiceVolume = nullptr;
    Value* MessageSpeed = nullptr;
    Value* GraphicQuality = nullptr;
    Value* UseOfHand = nullptr;
    Value* ShowStoryCleared = nullptr;
    Value* ExCutInSkip = nullptr;
    Value* CameraZoom = nullptr;
    Value* PushAll = nullptr;
    Value* PushActionPointHeal = nullptr;
    Value* PushUnei = nullptr;
    Value* PushEventStart = nullptr;
    Value* PushEventEnd = nullptr;
};

// The conversions between stored switch and view value are static, so they need neither a model
// nor an open popup; the tests call them directly.
class OtherMenuOptionCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.OtherMenuOption", OtherMenuOptionCommand, System::Object)
  public:
    OtherMenuOptionCommand() : OtherMenuOptionCommand(managed::NoConstructorTag{}) { Ctor(); }
    explicit OtherMenuOptionCommand(OtherMenuOptionViewModel* model)
        : OtherMenuOptionCommand(managed::NoConstructorTag{}) {
        Ctor(model);
    }
    // Runs no Ctor, so logger is still null afterwards. Both constructors above start here and
    // then call their own Ctor overload.
    explicit OtherMenuOptionCommand(managed::NoConstructorTag) {}
    void Ctor();
    void Ctor(OtherMenuOptionViewModel* model);

    // 1 when the stored switch (missing: false) differs from reverse, else 0.
    static float GetCurrentSetting(System::String* key, bool reverse);
    // Stores reverse xor (value == 1).
    static void SetCurrentSetting(System::String* key, bool reverse, float value);
    static void SetCurrentSetting(System::String* key, float value);
    static bool CheckInitializedSetting(System::String* key);
    // "playerSetting/update" with the five server-kept settings; the answer only reaches the debug log.
    void RequestPlayerSettingUpdate();

    Pinwale::ILogger* logger = nullptr;
    managed::Ptr<OtherMenuOptionViewModel> viewModel;
};

// A switch has a slider and two labels, of which the green one marks the current side; a volume
// has a slider only.
class OtherMenuOptionView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.OtherMenuOption", OtherMenuOptionView, MorvaEngine::MonoBehaviour)
  public:
    managed::Ptr<OtherMenuOptionViewModel> viewModel;
    managed::Ptr<OtherMenuOptionCommand> command;
    managed::Ref<UISlider> stopSleepModeSlider;
    managed::Ref<UILabel> stopSleepModeLeftLabel;
    managed::Ref<UILabel> stopSleepModeRightLabel;
    managed::Ref<UISlider> noticeDisplaySlider;
    managed::Ref<UILabel> noticeDisplayLeftLabel;
    managed::Ref<UILabel> noticeDisplayRightLabel;
    managed::Ref<UISlider> bgmVolumeSlider;
    managed::Ref<UISlider> seVolumeSlider;
    managed::Ref<UISlider> voiceVolumeSlider;
    managed::Ref<UISlider> messageSpeedSlider;
    managed::Ref<UILabel> messageSpeedLeftLabel;
    managed::Ref<UILabel> messageSpeedRightLabel;
    managed::Ref<UISlider> graphicQualitySlider;
    managed::Ref<UILabel> graphicQualityLeftLabel;
    managed::Ref<UILabel> graphicQualityRightLabel;
    managed::Ref<UISlider> useOfHandSlider;
    managed::Ref<UILabel> useOfHandLeftLabel;
    managed::Ref<UILabel> useOfHandRightLabel;
    // These three widgets belong to OptionSetting::ShowStoryCleared, although their names say
    // hide.
    managed::Ref<UISlider> hideStoryClearedSlider;
    managed::Ref<UILabel> hideStoryClearedLeftLabel;
    managed::Ref<UILabel> hideStoryClearedRightLabel;
    managed::Ref<UISlider> exCutInSkipSlider;
    managed::Ref<UILabel> exCutInSkipLeftLabel;
    managed::Ref<UILabel> exCutInSkipRightLabel;
    managed::Ref<UISlider> cameraZoomSlider;
    managed::Ref<UILabel> cameraZoomLeftLabel;
    managed::Ref<UILabel> cameraZoomRightLabel;
    managed::Ref<UISlider> pushAllSlider;
    managed::Ref<UILabel> pushAllLeftLabel;
    managed::Ref<UILabel> pushAllRightLabel;
    managed::Ref<UISlider> pushActionPointHealSlider;
    managed::Ref<UILabel> pushActionPointHealLeftLabel;
    managed::Ref<UILabel> pushActionPointHealRightLabel;
    managed::Ref<UISlider> pushUneiSlider;
    managed::Ref<UILabel> pushUneiLeftLabel;
    managed::Ref<UILabel> pushUneiRightLabel;
    managed::Ref<UISlider> pushEventStartSlider;
    managed::Ref<UILabel> pushEventStartLeftLabel;
    managed::Ref<UILabel> pushEventStartRightLabel;
    managed::Ref<UISlider> pushEventEndSlider;
    managed::Ref<UILabel> pushEventEndLeftLabel;
    managed::Ref<UILabel> pushEventEndRightLabel;
    // Active while PushAll is off, so that it covers the push categories, and inactive while
    // PushAll is on.
    managed::Ref<MorvaEngine::GameObject> pushMask;
    // Starting values are kept for three settings. CameraZoom has none, and the tests show the
    // difference: coming from the battle pause, closing after a change of CameraZoom asks nothing,
    // while a change of UseOfHand opens a popup.
    bool initialGraphicQuality = false;
    bool initialUseOfHand = false;
    bool initialHideStoryCleared = false;

    // The parameters have the names of the fields and hide them, so the body reaches the fields
    // through this->.
    void Initialize(OtherMenuOptionViewModel* viewModel, OtherMenuOptionCommand* command);
    void OnClickClose();
    // Left green and right white for 0, the other way round otherwise.
    static void ChangeLabelColor(UILabel* left, UILabel* right, float value);
    void RegistInitialActionConfigValue();
    bool IsChangedActionConfigValue();

    // The layout's handlers, by setting.
#define VANTOR_OPTION_SWITCH_HANDLERS(Name)                         \
    void OnClick##Name() { Tap(OptionSetting::Name); }              \
    void ChangeSlider##Name() { SliderMoved(OptionSetting::Name); } \
    void Changed##Name(float value) { Changed(OptionSetting::Name, value); }
// Leaves out OnClick: flipping between on and off has no meaning for a volume.
#define VANTOR_OPTION_VOLUME_HANDLERS(Name)                         \
    void ChangeSlider##Name() { SliderMoved(OptionSetting::Name); } \
    void Changed##Name(float value) { Changed(OptionSetting::Name, value); }
    // The name is pasted into the handlers and also has to be an OptionSetting. StopSleepMode
    // gives OnClickStopSleepMode, ChangeSliderStopSleepMode and ChangedStopSleepMode.
    VANTOR_OPTION_SWITCH_HANDLERS(StopSleepMode)
    VANTOR_OPTION_SWITCH_HANDLERS(NoticeDisplay)
    VANTOR_OPTION_VOLUME_HANDLERS(BgmVolume)
    VANTOR_OPTION_VOLUME_HANDLERS(SEVolume)
    VANTOR_OPTION_VOLUME_HANDLERS(VoiceVolume)
    VANTOR_OPTION_SWITCH_HANDLERS(MessageSpeed)
    VANTOR_OPTION_SWITCH_HANDLERS(GraphicQuality)
    VANTOR_OPTION_SWITCH_HANDLERS(UseOfHand)
    void OnClickHideStoryCleared() { Tap(OptionSetting::ShowStoryCleared); }
    // The HideStoryCleared handlers are written out because the macro uses one name for both
    // handler and setting, and here the two differ.
    void ChangeSliderHideStoryCleared() { SliderMoved(OptionSetting::ShowStoryCleared); }
    void ChangedHideStoryCleared(float value) { Changed(OptionSetting::ShowStoryCleared, value); }
    VANTOR_OPTION_SWITCH_HANDLERS(ExCutInSkip)
    VANTOR_OPTION_SWITCH_HANDLERS(CameraZoom)
    VANTOR_OPTION_SWITCH_HANDLERS(PushAll)
    VANTOR_OPTION_SWITCH_HANDLERS(PushActionPointHeal)
    VANTOR_OPTION_SWITCH_HANDLERS(PushUnei)
    VANTOR_OPTION_SWITCH_HANDLERS(PushEventStart)
    VANTOR_OPTION_SWITCH_HANDLERS(PushEventEnd)
#undef VANTOR_OPTION_SWITCH_HANDLERS
#undef VANTOR_OPTION_VOLUME_HANDLERS

  private:
    // Handlers know a setting while the widgets are separate members; these three lookups join the
    // two.
    UISlider* SliderOf(OptionSetting setting);
    UILabel* LeftLabelOf(OptionSetting setting);
    UILabel* RightLabelOf(OptionSetting setting);
    void BindChanged(OptionSetting setting);
    void ShowSwitch(OptionSetting setting);
    // Flips a switch, 0 to 1 or 1 to 0; slider, stored value and label colours all follow.
    void Tap(OptionSetting setting);
    // Gets no position, so the slider must hold the new one before the call. With BgmVolume at 0.5
    // on the slider, 50 is stored.
    void SliderMoved(OptionSetting setting);
    void Changed(OptionSetting setting, float value);
};

class OtherMenuOptionController : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.OtherMenuOption", OtherMenuOptionController, Vantor::Common::BasePopupScene)
  public:
    static Pinwale::ILogger* get_logger();

    managed::Ptr<OtherMenuOptionViewModel> viewModel;
    managed::Ptr<OtherMenuOptionCommand> command;
    managed::Ref<OtherMenuOptionView> view;

    void Awake();
    void Initialize();

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::OtherMenuOption
