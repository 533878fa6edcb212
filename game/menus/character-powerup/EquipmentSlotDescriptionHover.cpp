/*
 * Fills a hover with a character's name, limit-break count and first link skill, fades it in, and
 * closes it on a timer. Show raises a flag, stamps the time, fills the labels and starts the fade.
 * Update compares the stamp with the clock and calls Close, which lowers the flag so that Update
 * goes idle again. SlotParameter stands apart from that path and writes one signed number to its
 * label.
 */
#include "game/menus/character-powerup/EquipmentSlotDescriptionHover.h"

#include <string>

#include "game/common/I18n.h"
#include "game/common/StringUtils.h"
#include "game/common/TransitionUtils.h"
#include "game/model/CharacterModel.h"
#include "game/model/CharacterSkillModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace Vantor::Menus::CharacterEquipment {

void SlotParameter::set_Parameter(int32_t value) {
    // An equal value returns before the label is touched. The stored value starts at 0, so setting
    // 0 on a fresh line leaves the label's text as it is.
    if (value == parameterValue) return;
    parameterValue = value;
    if (parameter) parameter->set_text(Vantor::Utils::StringUtils::GetStringValueWithSign(value));
}

bool SlotParameter::get_IsVisible() { return get_gameObject()->get_activeSelf(); }

void SlotParameter::set_IsVisible(bool value) { get_gameObject()->SetActive(value); }

void EquipmentSlotDescriptionHover::Awake() {
    // Duration 0 instead of transitionTime, so that the hover starts out hidden without a visible
    // fade.
    Vantor::Utils::TransitionUtils::AlphaTo(get_gameObject(), hideValue, 0.0f, nullptr);
}

void EquipmentSlotDescriptionHover::Update() {
    if (!isShowing) return;
    // Strictly greater: a hover shown at 10.0 is still up at 13.0 and closes on the first frame
    // after that.
    if (MorvaEngine::Time::get_time() - latestShowTime > showTimeOut) Close();
}

void EquipmentSlotDescriptionHover::Show(Model::CharacterModel* shown, float x, float y, float z) {
    // Tested before any state changes, so a rejected call leaves a hover that is already up with
    // its text and its timer.
    if (shown == nullptr || shown == Model::CharacterModel::get_EmptyCharacter()) return;
    isShowing = true;
    // Every accepted call restarts the timeout, also while the hover is already showing.
    latestShowTime = MorvaEngine::Time::get_time();
    Initialize(shown);
    get_transform()->set_position(MorvaEngine::Vector3{x, y, z});
    Vantor::Utils::TransitionUtils::AlphaTo(get_gameObject(), visibleValue, transitionTime, nullptr);
}

void EquipmentSlotDescriptionHover::Initialize(Model::CharacterModel* shown) {
    // Repeats the guard of Show because Initialize is public and can be called without it.
    if (shown == nullptr || shown == Model::CharacterModel::get_EmptyCharacter()) return;
    character = shown;
    ChangeVisibility(HoverType::CharacterLink);
    // The model's name serves as a message key here; the label gets the text found for it.
    if (nameLabel) nameLabel->set_text(Vantor::I18n::GetMessage(shown->get_Name(), nullptr));
    if (limitBreakCountLabel)
        limitBreakCountLabel->set_text(System::String::New(std::to_string(shown->get_LimitBreakLevel())));
    // These two are hidden through alpha, so their game objects stay active.
    if (chLinkAttributeBadge) chLinkAttributeBadge->set_alpha(0.0f);
    if (chLinkAttributeSprite) chLinkAttributeSprite->set_alpha(0.0f);
    auto* skills = shown->get_UnlockedSkills();
    if (skills != nullptr && skills->Length() > 0 && chLinkDescription)
        chLinkDescription->set_text((*skills)[0]->get_LinkSkillDescription());
}

void EquipmentSlotDescriptionHover::ChangeVisibility(HoverType type) {
    // The two panels exclude each other, while the parameter grid is switched off for both types.
    const bool link = type == HoverType::CharacterLink;
    if (parameterSlotGrid) parameterSlotGrid->get_gameObject()->SetActive(false);
    if (descriptionOnlyPanel) descriptionOnlyPanel->SetActive(!link);
    if (characterLinkPanel) characterLinkPanel->SetActive(link);
}

void EquipmentSlotDescriptionHover::Close() {
    // Lowered before the fade starts; otherwise Update would call Close again on each frame of the
    // fade.
    isShowing = false;
    Vantor::Utils::TransitionUtils::AlphaTo(get_gameObject(), hideValue, transitionTime, nullptr);
}

MORVA_BIND(SlotParameter) {
    MORVA_FIELD(parameterValue);
    MORVA_FIELD(parameter);
    MORVA_PROPERTY(Parameter);
    MORVA_PROPERTY(IsVisible);
}

MORVA_BIND(EquipmentSlotDescriptionHover) {
    MORVA_FIELD(character);
    MORVA_FIELD(latestShowTime);
    MORVA_FIELD(parameterSlotGrid);
    MORVA_FIELD(descriptionOnlyPanel);
    MORVA_FIELD(characterLinkPanel);
    MORVA_FIELD(descriptionOnlyDescriptionLabel);
    MORVA_FIELD(limitBreakCountLabel);
    MORVA_FIELD(chLinkDescription);
    MORVA_FIELD(nameLabel);
    MORVA_FIELD(chLinkAttributeSprite);
    MORVA_FIELD(chLinkAttributeBadge);
    MORVA_FIELD(hp);
    MORVA_FIELD(atk);
    MORVA_FIELD(def);
    MORVA_FIELD(crt);
    MORVA_FIELD(sp);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
    MORVA_METHOD(Show);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(ChangeVisibility);
    MORVA_METHOD(Close);
    MORVA_GETTER(IsShowing);
}

}  // namespace Vantor::Menus::CharacterEquipment
