/*
 * Splits the support popup into a view with one tap handler per mail kind, a command object handed
 * to the view through Initialize, and a controller that is the popup scene itself and holds both.
 * The view has to receive its command before a tap handler runs.
 */
#pragma once
// The support popup: the player picks one of three kinds of support mail, which the device's mail program
// opens addressed and filled in.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Vantor::Menus::OtherMenuSupport {

// OtherMenuSupportView.MailType.
enum class OtherMenuSupportViewMailType : int32_t { AboutGem = 0, Order = 1, Other = 2 };
// The managed name nests the enum inside the view, while C++ declares it at namespace level so
// that the command, declared before the view, can take it as a parameter.
MORVA_ENUM_NAMED("Vantor.Menus.OtherMenuSupport", OtherMenuSupportViewMailType, "OtherMenuSupportView/MailType",
                 AboutGem, Order, Other)

class OtherMenuSupportCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.OtherMenuSupport", OtherMenuSupportCommand, System::Object)
  public:
    // Static: the kind is its one input, so it uses no state of the command object.
    static void CallMailer(OtherMenuSupportViewMailType type);
    void OnClickOk();
};

class OtherMenuSupportView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.OtherMenuSupport", OtherMenuSupportView, MorvaEngine::MonoBehaviour)
  public:
    using MailType = OtherMenuSupportViewMailType;

    managed::Ptr<OtherMenuSupportCommand> command;

    void Initialize(OtherMenuSupportCommand* command);
    void OnClickClose();
    void OnClickAboutGem();
    void OnClickOrder();
    void OnClickOther();
};

class OtherMenuSupportController : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.OtherMenuSupport", OtherMenuSupportController, Vantor::Common::BasePopupScene)
  public:
    managed::Ref<OtherMenuSupportView> view;
    managed::Ptr<OtherMenuSupportCommand> command;

    void Initialize();
    void OnClickOk();

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::OtherMenuSupport
