#pragma once
// The quest HUD's combo: the count of consecutive hits on enemies drawn with digit sprites, hidden after
// three seconds without a hit, shaking once when it first reaches 100, reset when a player character is hit.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
}
class UISprite;

namespace Vantor::Games::QuestBattle::UI {

class ComboUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", ComboUI, MorvaEngine::MonoBehaviour)
  public:
    static constexpr float comboEndTime = 3;
    static constexpr int32_t numberNormalWidth = 44;
    static constexpr int32_t numberThreeDigitWidth = 33;
    static constexpr int32_t adjustWidthPixels = 2;  // overlap between neighbouring sprites

    void Start();
    void Update();
    int32_t get_Combo() const { return combo; }
    void AddCombo(int32_t add);
    void ResetCombo();
    void Shake() { Shake(2, 2); }
    void Shake(float amount, float decrease) {
        shakeAmount = amount;
        decreaseFactor = decrease;
    }
    void SetNormalDigitPosition() { SetNumberPosition(numberNormalWidth); }
    void SetThreeDigitPosition() { SetNumberPosition(numberThreeDigitWidth); }
    int32_t GetDisplayComboNum() const;
    void DisplayCombo();

    managed::Ref<MorvaEngine::GameObject> container;
    managed::Ref<UISprite> oneSprite;
    managed::Ref<UISprite> twoSprite;
    managed::Ref<UISprite> threeSprite;
    managed::Ref<UISprite> bgSprite;
    managed::Ref<UISprite> comboSprite;
    MorvaEngine::Vector3 oneSpriteBasePosition{};
    MorvaEngine::Vector3 bgSpriteBasePosition{};
    MorvaEngine::Vector3 comboSpriteBasePosition{};
    MorvaEngine::Vector3 containerBasePosition{};
    MorvaEngine::Vector3 hidePosition{0, 1000, 0};
    float comboEndProgress = 0;
    int32_t combo = 0;
    bool hasStartedCombo = false;
    bool hasReached100 = false;
    float shakeAmount = 0;
    float decreaseFactor = 2;

  private:
    void SetNumberPosition(int32_t width);
    void Hide();
    UISprite* Digit(int32_t index);
};

}  // namespace Vantor::Games::QuestBattle::UI
