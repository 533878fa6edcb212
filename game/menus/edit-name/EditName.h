#pragma once
// The display-name editor: a popup screen, its view (widgets set in the prefab) and the command that
// sends the new name. An accepted name reconnects the chat, whose nick carries the name, before the
// editor goes back.
#include "game/common/BaseScene.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class GameObject;
class TextAsset;
}  // namespace MorvaEngine
namespace WhitelistCharacterMatcher {
class VantorWhitelistCharacterMatcher;
}
class UIInput;
class UILabel;

namespace Vantor::Menus::EditName {

class EditNameCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.EditName", EditNameCommand, System::Object)
  public:
    // "player/update_profile" with "name"; on success the chat reconnects (the server picks the room),
    // then the editor goes back. A refusal is the request layer's to report; the editor stays.
    void DoEditName(System::String* name);
};

class EditNameView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.EditName", EditNameView, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<UILabel> nameLabel;
    managed::Ref<UIInput> inputName;
    managed::Ref<UILabel> nameCount;
    managed::Ref<MorvaEngine::TextAsset> characterFileterSource;
    managed::Ref<MorvaEngine::GameObject> mask;
    managed::Ptr<EditNameCommand> command;
    managed::Ptr<WhitelistCharacterMatcher::VantorWhitelistCharacterMatcher> matcher;

    void Initialize(EditNameCommand* editCommand);
    void OnClickOk();
    void OnClickClose();
    void OnInputChange();
    // The input's submit: the number of players already bearing the typed name.
    void OnSubmit();
    // Waits, then flips the mask's active state.
    managed::Enumerator SwitchMask(float waitTime);
};

class EditNameScene : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.EditName", EditNameScene, Vantor::Common::BasePopupScene)
  public:
    managed::Ref<EditNameView> view;
    managed::Ptr<EditNameCommand> command;

    void Initialize();

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::EditName
