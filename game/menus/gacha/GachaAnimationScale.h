#pragma once
// The gacha animation is laid out for a 1280 x 640 design screen. AutoScaleWidget measures the real screen
// area once (the character pictures are scaled by its height), AutoScale scales an object by the measured
// size over the design size, and CharacterScaleController is the tuning tool for a character picture's scale.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"

class UILabel;
class UITexture;
class UIWidget;
namespace MorvaEngine {
class GameObject;
class Texture;
}  // namespace MorvaEngine
namespace Vantor::Model {
class GachaDrawInfo;
}

namespace Vantor::Menus::Gacha {

// Where the percentage is applied: last ((H / h) * p * 0.01) or first ((H / h) * (p * 0.01)); single precision
// either way, so the two orders can differ in the last bit.
enum class ScaleOrder { PercentLast, PercentFirst };
// H over min(640, textureHeight), times imageScale percent.
float CharacterImageScale(int32_t measuredHeight, int32_t textureHeight, int32_t imageScale, ScaleOrder order);

class AutoScaleWidget : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Gacha", AutoScaleWidget, MorvaEngine::MonoBehaviour)
  public:
    static managed::StaticRoot<AutoScaleWidget> Instance;
    static AutoScaleWidget* get_Instance() { return Instance.Get(); }
    // The instance's height; the design height (640) without an instance, with one warning.
    static int32_t MeasuredHeight();

    int32_t get_Width() const { return width_; }
    int32_t get_Height() const { return height_; }

    void Awake();
    void Start();

    managed::Ref<UIWidget> widget;

  private:
    int32_t width_ = 0;
    int32_t height_ = 0;
};

// AutoScale's dimension that gives the ratio.
enum class AutoScaleAdjustType : int32_t { Width = 0, Height = 1 };
MORVA_ENUM_NAMED("Vantor.Menus.Gacha", AutoScaleAdjustType, "AutoScale/AdjustType", Width, Height)

class AutoScale : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Gacha", AutoScale, MorvaEngine::MonoBehaviour)
  public:
    using AdjustType = AutoScaleAdjustType;

    void Start();
    float GetScaleSize();

    int32_t constantWidth = 1280;
    int32_t constantHeight = 640;
    AdjustType adjustType = AdjustType::Width;
    bool isWidthHeightScale = true;
    managed::Ref<UIWidget> widget;
};

class CharacterScaleController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Gacha", CharacterScaleController, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* TexturePath1 = "cut04_chara_rarity_3/cut04_rarity_all/chara_all/chara/chara_rarity_3";
    static constexpr const char* TexturePath2 =
        "cut04_chara_rarity_3/cut04_rarity_all/chara_all/chara/chara_shadow_rarity_3";
    static constexpr const char* TexturePath3 =
        "cut04_chara_rarity_3/cut04_rarity_all/chara_all_add/chara_rarity_3_add";

    void Start();
    void OnClickPlus();
    void OnClickMinus();
    void ReflectionScaleSize();
    void DisplayScaleSize();
    void ChangeTexture(MorvaEngine::Texture* texture);
    void SetTextureAndHeightWidth(MorvaEngine::Texture* texture, System::String* path);
    void OnClick();
    static Model::GachaDrawInfo* CreateTestData(int32_t rarity);

    float get_ScaleSize() const { return scaleSize; }

    managed::Ref<UILabel> label;
    managed::Ref<MorvaEngine::GameObject> anchorBottom;

  private:
    UITexture* TextureAt(System::String* path);

    float scaleSize = 1.0f;
    float diffrentSize = 0.02f;
    managed::Ptr<Model::GachaDrawInfo> gachaDrawInfo;
};

}  // namespace Vantor::Menus::Gacha
