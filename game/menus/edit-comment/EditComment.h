#pragma once
// The profile-comment editor: a popup screen, its view (widgets set in the prefab) and the command that
// sends the comment. An empty comment is a valid one and is sent.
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

namespace Vantor::Menus::EditComment {

class EditCommentCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.EditComment", EditCommentCommand, System::Object)
  public:
    // "player/update_profile" with "comment"; on success the editor goes back. A refusal is the
    // request layer's to report; the editor stays.
    void DoEditComment(System::String* comment);
};

class EditCommentView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.EditComment", EditCommentView, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<UILabel> commentLabel;
    managed::Ref<UIInput> inputComment;
    managed::Ref<MorvaEngine::TextAsset> characterFileterSource;
    managed::Ref<MorvaEngine::GameObject> mask;
    managed::Ptr<EditCommentCommand> command;
    managed::Ptr<WhitelistCharacterMatcher::VantorWhitelistCharacterMatcher> matcher;

    void Initialize(EditCommentCommand* editCommand);
    void OnClickOk();
    void OnClickClose();
    void OnInputChange();
    // Waits, then flips the mask's active state.
    managed::Enumerator SwitchMask(float waitTime);
};

class EditCommentScene : public Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.EditComment", EditCommentScene, Common::BasePopupScene)
  public:
    managed::Ref<EditCommentView> view;
    managed::Ptr<EditCommentCommand> command;

    void Initialize();

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::EditComment
