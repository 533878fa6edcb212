/*
 * Keeps a running hit count and lays it out as up to three digit sprites followed by a caption,
 * centred on the background sprite. Start records where the sprites sit in the scene and then
 * moves them away, so it has to run before anything else here. AddCombo restarts the timeout and
 * redraws through DisplayCombo, while Update counts the timeout and plays the shake. Hiding only
 * moves sprites to hidePosition; nothing is deactivated, and the count survives until ResetCombo.
 */
#include "game/battle/hud/ComboUI.h"

#include <algorithm>
#include <string>

#include "game/battle/quest/QuestRecords.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace Vantor::Games::QuestBattle::UI {
namespace {
using MorvaEngine::Vector3;

MorvaEngine::Transform* T(MorvaEngine::Component* c) { return c->get_transform(); }
// The sprite a checked reference holds; NullReferenceException when the HUD prefab lacks it.
template <class C>
C* Live(const managed::Ref<C>& ref) {
    return ref.operator->();
}
}  // namespace

UISprite* ComboUI::Digit(int32_t index) {
    return index == 0 ? Live(oneSprite) : index == 1 ? Live(twoSprite) : Live(threeSprite);
}

void ComboUI::Start() {
    // The layout is read before Hide below overwrites the sprites' positions; read afterwards, the
    // base positions would all be hidePosition.
    containerBasePosition = container->get_transform()->get_localPosition();
    oneSpriteBasePosition = T(Live(oneSprite))->get_localPosition();
    bgSpriteBasePosition = T(Live(bgSprite))->get_localPosition();
    comboSpriteBasePosition = T(Live(comboSprite))->get_localPosition();
    hasStartedCombo = false;
    hasReached100 = false;
    comboEndProgress = 0;
    combo = 0;
    Hide();
    SetNormalDigitPosition();
}

void ComboUI::Update() {
    if (!hasStartedCombo) return;
    comboEndProgress += MorvaEngine::Time::get_deltaTime();
    // A timeout leaves combo and hasStartedCombo as they are, so the next AddCombo goes on from
    // the old count.
    if (comboEndProgress >= comboEndTime) Hide();
    MorvaEngine::Transform* t = container->get_transform();
    // Back to the base before each random offset, so that offsets never add up and the container
    // cannot drift.
    t->set_localPosition(containerBasePosition);
    t->set_localPosition(t->get_localPosition() + MorvaEngine::Random::get_insideUnitSphere() * shakeAmount);
    // decreaseFactor is strength lost per second: Shake(16, 16) and Shake(2, 2) both fade out in
    // one second.
    shakeAmount -= MorvaEngine::Time::get_deltaTime() * decreaseFactor;
    if (shakeAmount <= 0) {
        shakeAmount = 0;
        t->set_localPosition(containerBasePosition);
    }
}

void ComboUI::AddCombo(int32_t add) {
    comboEndProgress = 0;
    hasStartedCombo = true;
    combo += add;
    ::Vantor::Menus::Quest::QuestRecords::get_Instance()->SetComboCount(combo);
    // The flag lets this run once per combo, and >= catches a jump past the mark, such as 98 + 5.
    if (combo >= 100 && !hasReached100) {
        hasReached100 = true;
        Shake(16, 16);
        // The narrower width must be set before DisplayCombo, which reads it back from oneSprite
        // for its layout.
        SetThreeDigitPosition();
    }
    DisplayCombo();
}

void ComboUI::ResetCombo() {
    hasStartedCombo = false;
    hasReached100 = false;
    comboEndProgress = 0;
    combo = 0;
    Hide();
    SetNormalDigitPosition();
}

// Only the drawn number stops at 999, the most three sprites can show; combo itself and the quest
// record go on counting.
int32_t ComboUI::GetDisplayComboNum() const { return std::clamp(combo, 0, 999); }

void ComboUI::SetNumberPosition(int32_t width) {
    for (int32_t i = 0; i < 3; ++i) Digit(i)->set_width(width);
}

void ComboUI::Hide() {
    for (int32_t i = 0; i < 3; ++i) T(Digit(i))->set_localPosition(hidePosition);
    T(Live(bgSprite))->set_localPosition(hidePosition);
    T(Live(comboSprite))->set_localPosition(hidePosition);
}

void ComboUI::DisplayCombo() {
    const std::string digits = std::to_string(GetDisplayComboNum());
    const int32_t length = int32_t(digits.size());
    T(Live(bgSprite))->set_localPosition(bgSpriteBasePosition);
    const int32_t digitWidth = oneSprite->get_width();
    const int32_t captionWidth = comboSprite->get_width();
    // With two digits 44 wide and a caption 100 wide, whole is 2 * 42 + 98 = 182. Relative to the
    // background's x the digits are centred at -69 and -27 and the caption at 43, each overlapping
    // its neighbour by 2.
    const int32_t whole = length * (digitWidth - adjustWidthPixels) + captionWidth - adjustWidthPixels;
    float lastX = 0;
    for (int32_t i = 0; i < length; ++i) {
        float x = bgSpriteBasePosition.x - float(whole / 2) + float(digitWidth / 2) +
                  float(i * (digitWidth - adjustWidthPixels));
        if (length == 3) x -= 3;
        // Sprites past the number's length are not touched, so a shorter number relies on an
        // earlier Hide, as in ResetCombo.
        UISprite* digit = Digit(i);
        T(digit)->set_localPosition(Vector3{x, oneSpriteBasePosition.y, bgSpriteBasePosition.z});
        digit->set_spriteName(System::String::New(std::string("combo_") + digits[size_t(i)]));
        lastX = x;
    }
    T(Live(comboSprite))
        ->set_localPosition(Vector3{lastX + float(digitWidth / 2) + float(captionWidth / 2) - adjustWidthPixels,
                                    comboSpriteBasePosition.y, 0});
}

}  // namespace Vantor::Games::QuestBattle::UI

MORVA_BIND(Vantor::Games::QuestBattle::UI::ComboUI) {
    MORVA_FIELD(container);
    MORVA_FIELD(oneSprite);
    MORVA_FIELD(twoSprite);
    MORVA_FIELD(threeSprite);
    MORVA_FIELD(bgSprite);
    MORVA_FIELD(comboSprite);
    MORVA_FIELD(oneSpriteBasePosition);
    MORVA_FIELD(bgSpriteBasePosition);
    MORVA_FIELD(comboSpriteBasePosition);
    MORVA_FIELD(containerBasePosition);
    MORVA_FIELD(hidePosition);
    MORVA_FIELD(comboEndProgress);
    MORVA_FIELD(combo);
    MORVA_FIELD(hasStartedCombo);
    MORVA_FIELD(hasReached100);
    MORVA_FIELD(shakeAmount);
    MORVA_FIELD(decreaseFactor);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_GETTER(Combo);
    MORVA_METHOD(AddCombo).Params("add");
    MORVA_METHOD(ResetCombo);
    MORVA_OVERLOAD(Shake, (void()));
    MORVA_OVERLOAD(Shake, (void(float, float))).Params("shakeAmount, decreaseFactor");
    MORVA_METHOD(SetNormalDigitPosition);
    MORVA_METHOD(SetThreeDigitPosition);
    MORVA_METHOD(GetDisplayComboNum);
    MORVA_METHOD(DisplayCombo);
}
