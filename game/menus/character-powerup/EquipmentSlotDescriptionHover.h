#pragma once
// A small hover naming a linked character with its limit-break count and link skill, or a plain
// description; it fades in where it is shown and closes itself after a few seconds of game time.
// SlotParameter is one signed stat line of it.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class GameObject;
}
namespace Vantor::Model {
class CharacterModel;
}
class UIGrid;
class UILabel;
class UISprite;

namespace Vantor::Menus::CharacterEquipment {

enum class HoverType : int32_t { DescriptionOnly = 0, CharacterLink = 1 };
MORVA_ENUM("Vantor.Menus.CharacterEquipment", HoverType, DescriptionOnly, CharacterLink)

class SlotParameter : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterEquipment", SlotParameter, MorvaEngine::MonoBehaviour)
  public:
    int32_t parameterValue = 0;
    managed::Ref<UILabel> parameter;

    int32_t get_Parameter() const { return parameterValue; }
    // The label changes only with the value.
    void set_Parameter(int32_t value);
    bool get_IsVisible();
    void set_IsVisible(bool value);
};

class EquipmentSlotDescriptionHover : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterEquipment", EquipmentSlotDescriptionHover, MorvaEngine::MonoBehaviour)
  public:
    static constexpr float visibleValue = 1.0f;
    static constexpr float hideValue = 0.0f;
    static constexpr float transitionTime = 0.2f;
    static constexpr float showTimeOut = 3.0f;

    managed::Ptr<Model::CharacterModel> character;
    float latestShowTime = 0.0f;
    managed::Ref<UIGrid> parameterSlotGrid;
    managed::Ref<MorvaEngine::GameObject> descriptionOnlyPanel;
    managed::Ref<MorvaEngine::GameObject> characterLinkPanel;
    managed::Ref<UILabel> descriptionOnlyDescriptionLabel;
    managed::Ref<UILabel> limitBreakCountLabel;
    managed::Ref<UILabel> chLinkDescription;
    managed::Ref<UILabel> nameLabel;
    managed::Ref<UISprite> chLinkAttributeSprite;
    managed::Ref<UISprite> chLinkAttributeBadge;
    managed::Ref<SlotParameter> hp;
    managed::Ref<SlotParameter> atk;
    managed::Ref<SlotParameter> def;
    managed::Ref<SlotParameter> crt;
    managed::Ref<SlotParameter> sp;

    void Awake();
    void Update();
    // Null and the empty character are ignored.
    void Show(Model::CharacterModel* shown, float x, float y, float z);
    void Initialize(Model::CharacterModel* shown);
    void ChangeVisibility(HoverType type);
    void Close();
    bool get_IsShowing() const { return isShowing; }

  private:
    bool isShowing = false;
};

}  // namespace Vantor::Menus::CharacterEquipment
