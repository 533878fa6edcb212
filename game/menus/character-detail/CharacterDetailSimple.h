/*
 * Declares the popup in the model, command and view split: a view model with one bindable
 * character, a command built around that view model, a view with the widgets, and a scene that
 * keeps a reference to the three. The view receives model and command together through Initialize,
 * and its OnChangeCharacter has the sender and change signature of a binding handler. Statuses,
 * limit break, link skill and link slots have separate update methods, each taking the character
 * as an argument, and the link slots have an item view of their own.
 */
#pragma once
// The simple character detail popup: another player's (or one's own) character in brief, with its statuses, limit
// break, link skill and the link slots with the skills of the linked characters. Read-only; nothing is sent.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Pinwale {
template <class T>
class BindableObject;
}
namespace MorvaEngine {
class GameObject;
}
namespace Vantor::Model {
class CharacterLinkInfoModel;
class CharacterModel;
}  // namespace Vantor::Model
namespace Vantor::Common {
class CharacterThumbnailHolder;
}
class UIGrid;
class UILabel;
class UISprite;

namespace Vantor::Menus::CharacterDetailSimple {

class CharacterDetailSimpleViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.CharacterDetailSimple", CharacterDetailSimpleViewModel, System::Object)
  public:
    using CharacterValue = Pinwale::BindableObject<Model::CharacterModel*>;
    CharacterDetailSimpleViewModel();
    // Hands out the bindable rather than the character inside it, so a caller can bind a handler
    // for later changes.
    CharacterValue* get_Character() const { return character; }

  private:
    CharacterValue* character = nullptr;
};

class CharacterDetailSimpleCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.CharacterDetailSimple", CharacterDetailSimpleCommand, System::Object)
  public:
    explicit CharacterDetailSimpleCommand(CharacterDetailSimpleViewModel* model) : viewModel(model) {}
    // Leaves viewModel null; an instance made this way has no model until the field is filled.
    explicit CharacterDetailSimpleCommand(managed::NoConstructorTag) {}
    void UpdateCharacter(Model::CharacterModel* character);

  private:
    CharacterDetailSimpleViewModel* viewModel = nullptr;
};

// One link slot: the linked character at half size with its skill, the not-selected text or the lock.
class CharacterDetailSimpleCharaLinkItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterDetailSimple", CharacterDetailSimpleCharaLinkItemView,
                MorvaEngine::MonoBehaviour)
  public:
    // Message keys, not display text. They must keep the spelling of the message table.
    static constexpr const char* lockedKey = "ui_characterlink_slot_locked_message";
    static constexpr const char* noSettingKey = "ui_characterlink_slot_not_selected_message";

    managed::Ref<Vantor::Common::CharacterThumbnailHolder> characterThumbnail;
    managed::Ref<UISprite> lockIcon;
    managed::Ref<UILabel> linkSkillNameLabel;
    managed::Ref<UILabel> linkSkillUpperLabel;
    managed::Ref<UISprite> linkSkillAttrSprite;

    // The lock state comes in beside the link info, so the caller decides it for each slot.
    void Initialize(Model::CharacterLinkInfoModel* info, bool locked);
    void UpdateSkillStatus(Model::CharacterLinkInfoModel* info);

  private:
    void NoSkill();
};

class CharacterDetailSimpleView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterDetailSimple", CharacterDetailSimpleView, MorvaEngine::MonoBehaviour)
  public:
    // The parameter labels come in pairs, the value and its delta, matching the two numbers
    // SetParamDelta takes.
    managed::Ref<UILabel> characterName;
    managed::Ref<UILabel> level;
    managed::Ref<UILabel> hpValue;
    managed::Ref<UILabel> hpDelta;
    managed::Ref<UILabel> spValue;
    managed::Ref<UILabel> spDelta;
    managed::Ref<UILabel> defValue;
    managed::Ref<UILabel> defDelta;
    managed::Ref<UILabel> atkValue;
    managed::Ref<UILabel> atkDelta;
    managed::Ref<UILabel> crtValue;
    managed::Ref<UILabel> crtDelta;
    managed::Ref<UILabel> noSlotLabel;
    managed::Ref<UILabel> linkSkillNameLabel;
    managed::Ref<UILabel> linkSkillDescLabel;
    managed::Ref<UILabel> linkSkillUpperLabel;
    managed::Ref<MorvaEngine::GameObject> skillStatus;
    managed::Ref<MorvaEngine::GameObject> limitBreak;
    managed::Ref<Vantor::Common::CharacterThumbnailHolder> characterThumbnail;
    managed::Ref<UIGrid> linksGrid;
    managed::Ref<UISprite> linkSkillAttrSprite;
    managed::Ref<MorvaEngine::GameObject> charaLinkItemPrefab;
    // Model and command are plain System::Object types and are held through Ptr, while the engine
    // objects above use Ref.
    managed::Ptr<CharacterDetailSimpleViewModel> viewModel;
    managed::Ptr<CharacterDetailSimpleCommand> command;

    void Initialize(CharacterDetailSimpleViewModel* model, CharacterDetailSimpleCommand* simpleCommand);
    // Both arguments arrive as plain objects, so the change has to be cast to the binding's
    // argument type before its new value can be read.
    void OnChangeCharacter(System::Object* sender, System::Object* change);
    void UpdateLimitBreak(Model::CharacterModel* character);
    void UpdateSkillStatus(Model::CharacterModel* character);
    void UpdateLinksGrid(Model::CharacterModel* character);
    // Static, so it reads no view state: label, value and correction must all be passed in.
    static void SetParamDelta(UILabel* label, int32_t value, int32_t correction);
    void OnClickClose();
};

class CharacterDetailSimpleScene : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.CharacterDetailSimple", CharacterDetailSimpleScene, Vantor::Common::BasePopupScene)
  public:
    managed::Ref<CharacterDetailSimpleView> characterDetailSimpleView;
    managed::Ptr<CharacterDetailSimpleViewModel> viewModel;
    managed::Ptr<CharacterDetailSimpleCommand> command;

    void Initialize();

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::CharacterDetailSimple
