#pragma once
// The league tactic of a team on the preparation screen: the button that shows it, and the popup where the
// player picks one of the three with grouped toggles (each with its name and bonus text), confirming with OK
// (the caller hears the record) or cancelling. The popup re-reads the tactic rows at every opening.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class GameObject;
}
namespace managed {
template <class T>
class Array;
}
namespace Pinwale {
template <class... A>
class Action;
}
namespace Vantor::Model::Orvels {
class MTeamBattleOrder;
}
class UILabel;
class UISprite;
class UIToggle;

namespace Vantor::Menus::TeamBattle::Prepare {

class BattleTacticsButton : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.TeamBattle.Prepare", BattleTacticsButton, MorvaEngine::MonoBehaviour)
  public:
    using ClickAction = Pinwale::Action<int32_t>;

    managed::Ref<UISprite> tacticsSprite;
    managed::Ref<UILabel> tacticsLabel;
    managed::Ptr<ClickAction> clicked;
    managed::Ptr<Model::Orvels::MTeamBattleOrder> tactics;
    int32_t ButtonIndex = 0;
    bool IsEnabled = false;

    Model::Orvels::MTeamBattleOrder* get_BattleTacticsSetting() const { return tactics.Get(); }
    // Shows the record's icon and name.
    void set_BattleTacticsSetting(Model::Orvels::MTeamBattleOrder* value);
    void Initialize(Model::Orvels::MTeamBattleOrder* setting, int32_t buttonIndex, ClickAction* onClick,
                    bool isEnabled);
    void OnClickButton();
};

class BattleTacticsPopupView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.TeamBattle.Prepare", BattleTacticsPopupView, MorvaEngine::MonoBehaviour)
  public:
    using EditedAction = Pinwale::Action<Model::Orvels::MTeamBattleOrder*>;
    using OrderArray = managed::Array<Model::Orvels::MTeamBattleOrder*>;

    managed::Ptr<Model::Orvels::MTeamBattleOrder> current;
    managed::Ptr<EditedAction> edited;
    managed::Ptr<OrderArray> tacticses;
    // hp belongs to Guard and crt to Support.
    managed::Ref<UISprite> attackSprite, hpSprite, crtSprite;
    managed::Ref<UISprite> attackCheckedSprite, hpCheckedSprite, crtCheckedSprite;
    managed::Ref<UIToggle> attackToggle, hpToggle, crtToggle;
    managed::Ref<UILabel> attackLabel, hpLabel, crtLabel;
    managed::Ref<UILabel> attackMessageLabel, hpMessageLabel, crtMessageLabel;
    managed::Ref<MorvaEngine::GameObject> contentObj;

    MorvaEngine::GameObject* get_ContentObject() const { return contentObj.Get(); }

    // The opener has activated the popup and scaled its content in. A tactic without its row hides its toggle.
    void Initialize(Model::Orvels::MTeamBattleOrder* selected, EditedAction* onEdited);
    // Each acts only on its toggle turning on.
    void OnClickAttack();
    void OnClickGuard();
    void OnClickSupport();
    void OnClickOk();
    void OnClickCancel();
    void Close();
    void OnCompletedTransition();

  private:
    Model::Orvels::MTeamBattleOrder* FindTactics(int32_t tactics);
    void Choose(UIToggle* toggle, int32_t tactics);
};

}  // namespace Vantor::Menus::TeamBattle::Prepare
