#pragma once
// The serial-code popup: the player picks a running campaign from the pull-down, types the code and sends
// it; the server puts the campaign's rewards in the present box. The form stays disabled, under its grey
// mask, while no campaign runs.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class GameObject;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Model::Orvels {
class MSerialCodeCampaign;
}
namespace Vantor::Common {
class ButtonController;
}
class UIInput;
class UILabel;
class UIPopupList;

namespace Vantor::Menus::OtherMenuSerial {

class SerialCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.OtherMenuSerial", SerialCommand, System::Object)
  public:
    // A refusal is the request layer's to report; the form keeps its input.
    void Register(int32_t campaignId, System::String* serial);
    static void registerResultDialog(System::String* title, System::String* message);
};

class SerialCodeInputForm : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.OtherMenuSerial", SerialCodeInputForm, MorvaEngine::MonoBehaviour)
  public:
    using CampaignList = System::Collections::Generic::List<Model::Orvels::MSerialCodeCampaign*>;

    managed::Ptr<SerialCommand> command;
    CampaignList* mSerialCodeCampaigns = nullptr;
    managed::Ref<UILabel> campaignSelectHintLabel;
    managed::Ref<UILabel> serialInputHintLabel;
    managed::Ref<UILabel> campaignLabel;
    managed::Ref<UIPopupList> campaignPopupList;
    managed::Ref<Vantor::Common::ButtonController> campaignPopupButton;
    managed::Ref<UIInput> serialInput;
    managed::Ref<MorvaEngine::GameObject> SendButton;
    managed::Ref<MorvaEngine::GameObject> DisableMask;
    bool isButtonPressed = false;

    void Awake();
    void Initialize();
    void Enable();
    void Disable();
    void OnUpdateItemList();
    void onClickPullDown();
    void OnClickSend();
    // A campaign label and a code are both there.
    bool IsSendable();

  private:
    void SetFormEnabled(bool enabled);
};

class OtherMenuSerialController : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.OtherMenuSerial", OtherMenuSerialController, Vantor::Common::BasePopupScene)
  public:
    managed::Ref<UILabel> titleLabel;
    managed::Ref<SerialCodeInputForm> serialCodeInputForm;
    managed::Ref<UILabel> descriptionLabel;
    managed::Ref<UILabel> closeButtonLable;

    void Initialize();
    void OnClickOk();

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::OtherMenuSerial
