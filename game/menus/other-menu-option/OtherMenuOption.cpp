#include "game/menus/other-menu-option/OtherMenuOption.h"

#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "framework/plugins/ClientPlugin.h"
#include "game/api/PlayerApis.h"
#include "game/common/CommonPopup.h"
#include "game/common/Game.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/SoundManager.h"
#include "game/model/PlayerSettingModels.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIProgressBar.h"

namespace Vantor::Menus::OtherMenuOption {
namespace {
using System::String;
using Vantor::Common::PlayerPrefsManager;
using Column = Vantor::Common::Plugin::ParseColumn;
using Value = OtherMenuOptionViewModel::Value;

struct SettingRow {
    const char* key;
    bool volume;
};
// In OptionSetting order.
constexpr SettingRow kSettings[kOptionSettingCount] = {
    {PlayerPrefsManager::PrefsOptionStopSleepMode, false},
    {PlayerPrefsManager::PrefsOptionNoticeDisplay, false},
    {PlayerPrefsManager::PrefsOptionBgmVolume, true},
    {PlayerPrefsManager::PrefsOptionSEVolume, true},
    {PlayerPrefsManager::PrefsOptionVoiceVolume, true},
    {PlayerPrefsManager::PrefsOptionMessageSpeed, false},
    {PlayerPrefsManager::PrefsOptionGraphicQuality, false},
    {PlayerPrefsManager::PrefsOptionUseOfHand, false},
    {PlayerPrefsManager::PrefsOptionShowStoryCleared, false},
    {PlayerPrefsManager::PrefsOptionExCutInSkip, false},
    {PlayerPrefsManager::PrefsOptionCameraZoom, false},
    {PlayerPrefsManager::PrefsOptionPushAll, false},
    {PlayerPrefsManager::PrefsOptionPushActionPointHeal, false},
    {PlayerPrefsManager::PrefsOptionPushUnei, false},
    {PlayerPrefsManager::PrefsOptionPushEventStart, false},
    {PlayerPrefsManager::PrefsOptionPushEventEnd, false},
};

String* KeyOf(OptionSetting setting) { return String::Intern(kSettings[int32_t(setting)].key); }

void UpdateColumn(Column column, float value) {
    Vantor::Common::Game::get_VantorClientObject()->UpdateParseColumn(column, value != 1.0f);
}
void CancelNotification(int32_t id) { Vantor::Common::Game::get_VantorClientObject()->CancelLocalNotification(id); }
}  // namespace

// --- view model ------------------------------------------------------------------------------------------

OtherMenuOptionViewModel::OtherMenuOptionViewModel()
    : StopSleepMode(managed::New<Value>(-1.0f)),
      NoticeDisplay(managed::New<Value>(-1.0f)),
      BgmVolume(managed::New<Value>(-1.0f)),
      SEVolume(managed::New<Value>(-1.0f)),
      VoiceVolume(managed::New<Value>(-1.0f)),
      MessageSpeed(managed::New<Value>(-1.0f)),
      GraphicQuality(managed::New<Value>(-1.0f)),
      UseOfHand(managed::New<Value>(-1.0f)),
      ShowStoryCleared(managed::New<Value>(-1.0f)),
      ExCutInSkip(managed::New<Value>(-1.0f)),
      CameraZoom(managed::New<Value>(-1.0f)),
      PushAll(managed::New<Value>(-1.0f)),
      PushActionPointHeal(managed::New<Value>(-1.0f)),
      PushUnei(managed::New<Value>(-1.0f)),
      PushEventStart(managed::New<Value>(-1.0f)),
      PushEventEnd(managed::New<Value>(-1.0f)) {}

Value* OtherMenuOptionViewModel::Get(OptionSetting setting) const {
    Value* const values[kOptionSettingCount] = {StopSleepMode,       NoticeDisplay, BgmVolume,      SEVolume,
                                                VoiceVolume,         MessageSpeed,  GraphicQuality, UseOfHand,
                                                ShowStoryCleared,    ExCutInSkip,   CameraZoom,     PushAll,
                                                PushActionPointHeal, PushUnei,      PushEventStart, PushEventEnd};
    return values[int32_t(setting)];
}

// --- command ---------------------------------------------------------------------------------------------

void OtherMenuOptionCommand::Ctor() { logger = OtherMenuOptionController::get_logger(); }
void OtherMenuOptionCommand::Ctor(OtherMenuOptionViewModel* model) {
    logger = OtherMenuOptionController::get_logger();
    viewModel = model;
}

float OtherMenuOptionCommand::GetCurrentSetting(String* key, bool reverse) {
    return PlayerPrefsManager::GetBool(key, false) != reverse ? 1.0f : 0.0f;
}

void OtherMenuOptionCommand::SetCurrentSetting(String* key, bool reverse, float value) {
    PlayerPrefsManager::SetBool(key, reverse != (value == 1.0f));
}

void OtherMenuOptionCommand::SetCurrentSetting(String* key, float value) { PlayerPrefsManager::SetFloat(key, value); }

bool OtherMenuOptionCommand::CheckInitializedSetting(String* key) { return PlayerPrefsManager::HasKey(key); }

void OtherMenuOptionCommand::RequestPlayerSettingUpdate() {
    Pinwale::ILogger* log = logger;
    managed::New<Vantor::Common::Api::PlayerSettingApi>()->PlayerSettingUpdate(
        managed::NewDelegate<Pinwale::Action<Model::PlayerSettingResponse*>>([log](Model::PlayerSettingResponse*) {
            if (log) log->Debug(MORVA_LITERAL("API PlayerSettingUpdate: success"));
        }),
        managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>([log](auto*) {
            if (log) log->Debug(MORVA_LITERAL("API PlayerSettingUpdate: failed"));
        }));
}

// --- view ------------------------------------------------------------------------------------------------

UISlider* OtherMenuOptionView::SliderOf(OptionSetting setting) {
    UISlider* const sliders[kOptionSettingCount] = {stopSleepModeSlider.Get(),       noticeDisplaySlider.Get(),
                                                    bgmVolumeSlider.Get(),           seVolumeSlider.Get(),
                                                    voiceVolumeSlider.Get(),         messageSpeedSlider.Get(),
                                                    graphicQualitySlider.Get(),      useOfHandSlider.Get(),
                                                    hideStoryClearedSlider.Get(),    exCutInSkipSlider.Get(),
                                                    cameraZoomSlider.Get(),          pushAllSlider.Get(),
                                                    pushActionPointHealSlider.Get(), pushUneiSlider.Get(),
                                                    pushEventStartSlider.Get(),      pushEventEndSlider.Get()};
    return sliders[int32_t(setting)];
}

UILabel* OtherMenuOptionView::LeftLabelOf(OptionSetting setting) {
    UILabel* const labels[kOptionSettingCount] = {stopSleepModeLeftLabel.Get(),
                                                  noticeDisplayLeftLabel.Get(),
                                                  nullptr,
                                                  nullptr,
                                                  nullptr,
                                                  messageSpeedLeftLabel.Get(),
                                                  graphicQualityLeftLabel.Get(),
                                                  useOfHandLeftLabel.Get(),
                                                  hideStoryClearedLeftLabel.Get(),
                                                  exCutInSkipLeftLabel.Get(),
                                                  cameraZoomLeftLabel.Get(),
                                                  pushAllLeftLabel.Get(),
                                                  pushActionPointHealLeftLabel.Get(),
                                                  pushUneiLeftLabel.Get(),
                                                  pushEventStartLeftLabel.Get(),
                                                  pushEventEndLeftLabel.Get()};
    return labels[int32_t(setting)];
}

UILabel* OtherMenuOptionView::RightLabelOf(OptionSetting setting) {
    UILabel* const labels[kOptionSettingCount] = {stopSleepModeRightLabel.Get(),
                                                  noticeDisplayRightLabel.Get(),
                                                  nullptr,
                                                  nullptr,
                                                  nullptr,
                                                  messageSpeedRightLabel.Get(),
                                                  graphicQualityRightLabel.Get(),
                                                  useOfHandRightLabel.Get(),
                                                  hideStoryClearedRightLabel.Get(),
                                                  exCutInSkipRightLabel.Get(),
                                                  cameraZoomRightLabel.Get(),
                                                  pushAllRightLabel.Get(),
                                                  pushActionPointHealRightLabel.Get(),
                                                  pushUneiRightLabel.Get(),
                                                  pushEventStartRightLabel.Get(),
                                                  pushEventEndRightLabel.Get()};
    return labels[int32_t(setting)];
}

void OtherMenuOptionView::ChangeLabelColor(UILabel* left, UILabel* right, float value) {
    const MorvaEngine::Color green = MorvaEngine::Color::get_green();
    const MorvaEngine::Color white = MorvaEngine::Color::get_white();
    if (managed::IsAlive(left)) left->set_color(value == 0.0f ? green : white);
    if (managed::IsAlive(right)) right->set_color(value == 0.0f ? white : green);
}

void OtherMenuOptionView::BindChanged(OptionSetting setting) {
    OtherMenuOptionView* self = this;
    viewModel->Get(setting)->Bind(
        managed::NewDelegate<Value::Handler>([self, setting](System::Object*, Value::Args* e) {
            if (managed::IsAlive(self)) self->Changed(setting, e->get_NewValue());
        }));
}

// The slider takes the view model's value, then the labels follow it.
void OtherMenuOptionView::ShowSwitch(OptionSetting setting) {
    const float value = viewModel->Get(setting)->get_Value();
    if (UISlider* slider = SliderOf(setting); managed::IsAlive(slider)) slider->set_value(value);
    ChangeLabelColor(LeftLabelOf(setting), RightLabelOf(setting), value);
}

void OtherMenuOptionView::Initialize(OtherMenuOptionViewModel* model, OtherMenuOptionCommand* optionCommand) {
    viewModel = model;
    command = optionCommand;
    // A value set before its handler is bound does not run it; only the notice display's handler is bound
    // first, so opening stores that one setting.
    model->StopSleepMode->set_Value(
        OtherMenuOptionCommand::GetCurrentSetting(KeyOf(OptionSetting::StopSleepMode), true));
    BindChanged(OptionSetting::StopSleepMode);
    ShowSwitch(OptionSetting::StopSleepMode);

    BindChanged(OptionSetting::NoticeDisplay);
    String* noticeKey = KeyOf(OptionSetting::NoticeDisplay);
    model->NoticeDisplay->set_Value(OtherMenuOptionCommand::CheckInitializedSetting(noticeKey)
                                        ? OtherMenuOptionCommand::GetCurrentSetting(noticeKey, true)
                                        : 1.0f);
    ShowSwitch(OptionSetting::NoticeDisplay);

    for (OptionSetting volume : {OptionSetting::BgmVolume, OptionSetting::SEVolume, OptionSetting::VoiceVolume}) {
        model->Get(volume)->set_Value(PlayerPrefsManager::GetFloat(KeyOf(volume), 70.0f) * 0.01f);
        BindChanged(volume);
        if (UISlider* slider = SliderOf(volume); managed::IsAlive(slider))
            slider->set_value(model->Get(volume)->get_Value());
    }

    for (int32_t i = int32_t(OptionSetting::MessageSpeed); i < kOptionSettingCount; ++i) {
        const OptionSetting setting = OptionSetting(i);
        model->Get(setting)->set_Value(OtherMenuOptionCommand::GetCurrentSetting(KeyOf(setting), true));
        BindChanged(setting);
        ShowSwitch(setting);
        if (setting == OptionSetting::PushAll && pushMask)
            pushMask->SetActive(managed::IsAlive(pushAllSlider.Get()) ? pushAllSlider->get_value() == 1.0f
                                                                      : model->PushAll->get_Value() == 1.0f);
    }
    RegistInitialActionConfigValue();
}

void OtherMenuOptionView::RegistInitialActionConfigValue() {
    initialGraphicQuality = PlayerPrefsManager::GetBool(KeyOf(OptionSetting::GraphicQuality), false);
    initialUseOfHand = PlayerPrefsManager::GetBool(KeyOf(OptionSetting::UseOfHand), false);
    initialHideStoryCleared = PlayerPrefsManager::GetBool(KeyOf(OptionSetting::ShowStoryCleared), false);
}

bool OtherMenuOptionView::IsChangedActionConfigValue() {
    return initialGraphicQuality != PlayerPrefsManager::GetBool(KeyOf(OptionSetting::GraphicQuality), false) ||
           initialUseOfHand != PlayerPrefsManager::GetBool(KeyOf(OptionSetting::UseOfHand), false) ||
           initialHideStoryCleared != PlayerPrefsManager::GetBool(KeyOf(OptionSetting::ShowStoryCleared), false);
}

void OtherMenuOptionView::Tap(OptionSetting setting) {
    UISlider* slider = SliderOf(setting);
    if (!managed::IsAlive(slider)) return;
    const float value = float((int32_t(slider->get_value()) + 1) % 2);
    viewModel->Get(setting)->set_Value(value);
    slider->set_value(viewModel->Get(setting)->get_Value());
}

void OtherMenuOptionView::SliderMoved(OptionSetting setting) {
    UISlider* slider = SliderOf(setting);
    if (managed::IsAlive(slider) && viewModel) viewModel->Get(setting)->set_Value(slider->get_value());
}

void OtherMenuOptionView::Changed(OptionSetting setting, float value) {
    String* key = KeyOf(setting);
    if (kSettings[int32_t(setting)].volume) {
        const float volume = value * 100.0f;
        OtherMenuOptionCommand::SetCurrentSetting(key, volume);
        Vantor::Common::SoundManager* sound = Vantor::Common::SoundManager::get_Instance();
        if (setting == OptionSetting::BgmVolume) sound->SetBGMVolume(volume);
        if (setting == OptionSetting::SEVolume) sound->SetSEVolume(volume);
        if (setting == OptionSetting::VoiceVolume) sound->SetVoiceVolume(volume);
        return;
    }
    if (setting == OptionSetting::StopSleepMode) MorvaEngine::Screen::set_sleepTimeout(value == 0.0f ? -1 : -2);
    ChangeLabelColor(LeftLabelOf(setting), RightLabelOf(setting), value);
    OtherMenuOptionCommand::SetCurrentSetting(key, true, value);
    const bool off = value == 1.0f;
    Vantor::Common::Game* game = Vantor::Common::Game::get_Instance();
    switch (setting) {
        case OptionSetting::PushAll:
            if (pushMask) pushMask->SetActive(off);
            UpdateColumn(Column::isPushNotificationEnabled, value);
            if (!off) {
                game->SetEventStartNotification();
                game->SetEventEndNotification();
            } else {
                CancelNotification(Vantor::Common::Plugin::VantorClientObject::KeyLocalNotificationApRest);
                CancelNotification(Vantor::Common::Plugin::VantorClientObject::KeyLocalNotificationBattleStart);
                CancelNotification(Vantor::Common::Plugin::VantorClientObject::KeyLocalNotificationBattleEnd);
            }
            break;
        case OptionSetting::PushActionPointHeal:
            UpdateColumn(Column::isPushApRefreshEnabled, value);
            if (off) CancelNotification(Vantor::Common::Plugin::VantorClientObject::KeyLocalNotificationApRest);
            break;
        case OptionSetting::PushUnei:
            UpdateColumn(Column::isPushNewsEnabled, value);
            break;
        case OptionSetting::PushEventStart:
            UpdateColumn(Column::isPushEventStartEnabled, value);
            if (!off)
                game->SetEventStartNotification();
            else
                CancelNotification(Vantor::Common::Plugin::VantorClientObject::KeyLocalNotificationBattleStart);
            break;
        case OptionSetting::PushEventEnd:
            UpdateColumn(Column::isPushEventEndEnabled, value);
            if (!off)
                game->SetEventEndNotification();
            else
                CancelNotification(Vantor::Common::Plugin::VantorClientObject::KeyLocalNotificationBattleEnd);
            break;
        default:
            break;
    }
}

void OtherMenuOptionView::OnClickClose() {
    if (command) command->RequestPlayerSettingUpdate();
    Vantor::Common::SceneManager* scenes = Vantor::Common::SceneManager::get_Instance();
    if (scenes->get_PreviousScene() == Vantor::Common::Scenes::QuestBattlePause && IsChangedActionConfigValue()) {
        auto* back = managed::NewDelegate<System::Action>([] {
            Vantor::Common::CommonPopup::get_Instance()->Close();
            Vantor::Common::SceneManager::get_Instance()->BackScene();
        });
        Vantor::Common::CommonPopup::get_Instance()->Open(
            I18n::GetMessage("ui_pause_config_confirm_title"), I18n::GetMessage("ui_pause_config_confirm_description"),
            managed::New<Vantor::Common::PopupButton>(I18n::GetMessage("ui_ok"), back,
                                                      Vantor::Common::ButtonSoundType::None),
            true);
        return;
    }
    scenes->BackScene();
}

// --- controller --------------------------------------------------------------------------------------------

Pinwale::ILogger* OtherMenuOptionController::get_logger() { return Pinwale::Logger::Get<OtherMenuOptionController>(); }

void OtherMenuOptionController::Awake() { command = managed::New<OtherMenuOptionCommand>(); }

void OtherMenuOptionController::RegisteringTaskPhase() {
    OtherMenuOptionController* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void OtherMenuOptionController::Initialize() {
    viewModel = managed::New<OtherMenuOptionViewModel>();
    if (!command) command = managed::New<OtherMenuOptionCommand>();
    view->Initialize(viewModel.Get(), command.Get());
    CompleteTask();
}

MORVA_BIND(OtherMenuOptionViewModel) {
    MORVA_FIELD(StopSleepMode);
    MORVA_FIELD(NoticeDisplay);
    MORVA_FIELD(BgmVolume);
    MORVA_FIELD(SEVolume);
    MORVA_FIELD(VoiceVolume);
    MORVA_FIELD(MessageSpeed);
    MORVA_FIELD(GraphicQuality);
    MORVA_FIELD(UseOfHand);
    MORVA_FIELD(ShowStoryCleared);
    MORVA_FIELD(ExCutInSkip);
    MORVA_FIELD(CameraZoom);
    MORVA_FIELD(PushAll);
    MORVA_FIELD(PushActionPointHeal);
    MORVA_FIELD(PushUnei);
    MORVA_FIELD(PushEventStart);
    MORVA_FIELD(PushEventEnd);
}

MORVA_BIND(OtherMenuOptionCommand) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void()), kConstructorFlags);
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(OtherMenuOptionViewModel*)), kConstructorFlags).Params("viewModel");
    MORVA_FIELD(logger);
    MORVA_FIELD(viewModel);
    MORVA_METHOD(GetCurrentSetting, kStatic).Params("key, reverse");
    MORVA_OVERLOAD(SetCurrentSetting, (void(String*, bool, float)), kStatic).Params("key, reverse, value");
    MORVA_OVERLOAD(SetCurrentSetting, (void(String*, float)), kStatic).Params("key, value");
    MORVA_METHOD(CheckInitializedSetting, kStatic).Params("key");
    MORVA_METHOD(RequestPlayerSettingUpdate);
}

MORVA_BIND(OtherMenuOptionView) {
    using namespace managed;
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
#define VANTOR_OPTION_SWITCH_FIELDS(name) \
    MORVA_FIELD(name##Slider);            \
    MORVA_FIELD(name##LeftLabel);         \
    MORVA_FIELD(name##RightLabel)
    VANTOR_OPTION_SWITCH_FIELDS(stopSleepMode);
    VANTOR_OPTION_SWITCH_FIELDS(noticeDisplay);
    MORVA_FIELD(bgmVolumeSlider);
    MORVA_FIELD(seVolumeSlider);
    MORVA_FIELD(voiceVolumeSlider);
    VANTOR_OPTION_SWITCH_FIELDS(messageSpeed);
    VANTOR_OPTION_SWITCH_FIELDS(graphicQuality);
    VANTOR_OPTION_SWITCH_FIELDS(useOfHand);
    VANTOR_OPTION_SWITCH_FIELDS(hideStoryCleared);
    VANTOR_OPTION_SWITCH_FIELDS(exCutInSkip);
    VANTOR_OPTION_SWITCH_FIELDS(cameraZoom);
    VANTOR_OPTION_SWITCH_FIELDS(pushAll);
    VANTOR_OPTION_SWITCH_FIELDS(pushActionPointHeal);
    VANTOR_OPTION_SWITCH_FIELDS(pushUnei);
    VANTOR_OPTION_SWITCH_FIELDS(pushEventStart);
    VANTOR_OPTION_SWITCH_FIELDS(pushEventEnd);
#undef VANTOR_OPTION_SWITCH_FIELDS
    MORVA_FIELD(pushMask);
    MORVA_FIELD(initialGraphicQuality);
    MORVA_FIELD(initialUseOfHand);
    MORVA_FIELD(initialHideStoryCleared);
    MORVA_METHOD(Initialize).Params("viewModel, command");
    MORVA_METHOD(OnClickClose);
    MORVA_METHOD(ChangeLabelColor, MethodAttr::Public | MethodAttr::Static).Params("left, right, value");
    MORVA_METHOD(RegistInitialActionConfigValue);
    MORVA_METHOD(IsChangedActionConfigValue);
#define VANTOR_OPTION_SWITCH_METHODS(Name) \
    MORVA_METHOD(OnClick##Name);           \
    MORVA_METHOD(ChangeSlider##Name);      \
    MORVA_METHOD(Changed##Name).Params("value")
#define VANTOR_OPTION_VOLUME_METHODS(Name) \
    MORVA_METHOD(ChangeSlider##Name);      \
    MORVA_METHOD(Changed##Name).Params("value")
    VANTOR_OPTION_SWITCH_METHODS(StopSleepMode);
    VANTOR_OPTION_SWITCH_METHODS(NoticeDisplay);
    VANTOR_OPTION_VOLUME_METHODS(BgmVolume);
    VANTOR_OPTION_VOLUME_METHODS(SEVolume);
    VANTOR_OPTION_VOLUME_METHODS(VoiceVolume);
    VANTOR_OPTION_SWITCH_METHODS(MessageSpeed);
    VANTOR_OPTION_SWITCH_METHODS(GraphicQuality);
    VANTOR_OPTION_SWITCH_METHODS(UseOfHand);
    VANTOR_OPTION_SWITCH_METHODS(HideStoryCleared);
    VANTOR_OPTION_SWITCH_METHODS(ExCutInSkip);
    VANTOR_OPTION_SWITCH_METHODS(CameraZoom);
    VANTOR_OPTION_SWITCH_METHODS(PushAll);
    VANTOR_OPTION_SWITCH_METHODS(PushActionPointHeal);
    VANTOR_OPTION_SWITCH_METHODS(PushUnei);
    VANTOR_OPTION_SWITCH_METHODS(PushEventStart);
    VANTOR_OPTION_SWITCH_METHODS(PushEventEnd);
#undef VANTOR_OPTION_SWITCH_METHODS
#undef VANTOR_OPTION_VOLUME_METHODS
}

MORVA_BIND(OtherMenuOptionController) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    MORVA_FIELD(view);
    MORVA_METHOD(get_logger, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(Awake);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
}

}  // namespace Vantor::Menus::OtherMenuOption
