#pragma once
// The theater's full-screen singletons: the screen's size in UI units and the twelve-column character
// positions, the black fill sheet that hides the screen at once, and the black or white sheet that fades the
// whole screen. The sheets (and the system window and the slide) draw one shared 4 x 4 solid texture kind.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Coroutine;
class Texture2D;
}  // namespace MorvaEngine
namespace System {
class Action;
}
class UITexture;
class UIWidget;

namespace Vantor::Menus::CharacterTheater {

class FadableView;
enum class FadeSpeed : int32_t;

// A 4 x 4 RGBA32 texture without mipmaps, all sixteen pixels one colour, applied once.
MorvaEngine::Texture2D* MakeSolidTexture(MorvaEngine::Color color);
// The callback that does nothing, shared by the views that stand it in for a missing one.
System::Action* SharedNoOpCallback();

class FullScreenSizeView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", FullScreenSizeView, MorvaEngine::MonoBehaviour)
  public:
    static FullScreenSizeView* get_Instance() { return instance.Get(); }
    int32_t get_Width() const { return width; }
    int32_t get_Height() const { return height; }

    void Awake();
    // The class's instance lets go of this view as it is destroyed, unless a newer view has taken its place.
    void OnDestroy();
    // Measured once: later changes of the screen's size are not followed.
    void Start();
    // Twelve equal columns: 0 the left edge, 6 the centre, 12 the right edge (single precision, truncated).
    int32_t GetXByPositionNumber(int32_t n) const;

    managed::Ref<UIWidget> widget;

  private:
    int32_t width = 0;
    int32_t height = 0;
    inline static managed::StaticRoot<FullScreenSizeView> instance{};
};

class FullScreenFillView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", FullScreenFillView, MorvaEngine::MonoBehaviour)
  public:
    static FullScreenFillView* get_Instance() { return instance.Get(); }
    bool get_IsFilled() const { return isFilled; }

    void Awake();
    // The class's instance lets go of this view as it is destroyed, unless a newer view has taken its place.
    void OnDestroy();
    // Filled from Start (the alpha stays as the screen data set it) until the first UnFill.
    void Start();
    void Fill();
    void UnFill();

    managed::Ref<UITexture> texture;

  private:
    bool isFilled = false;
    inline static managed::StaticRoot<FullScreenFillView> instance{};
};

enum class FullScreenColor : int32_t { Black = 0, White = 1 };
MORVA_ENUM("Vantor.Menus.CharacterTheater", FullScreenColor, Black, White)

class FullScreenFadableView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", FullScreenFadableView, MorvaEngine::MonoBehaviour)
  public:
    using Coroutine = MorvaEngine::Coroutine;

    static FullScreenFadableView* get_Instance() { return instance.Get(); }
    bool get_IsShown() const;

    void Awake();
    // The class's instance lets go of this view as it is destroyed, unless a newer view has taken its place.
    void OnDestroy();
    void Start();
    Coroutine* FadeIn(FadeSpeed speed, FullScreenColor color);
    Coroutine* FadeOut(FadeSpeed speed);
    void Show(FullScreenColor color);
    void Hide();

    managed::Ref<FadableView> fade;
    managed::Ref<MorvaEngine::Texture2D> black;
    managed::Ref<MorvaEngine::Texture2D> white;

  private:
    // Any value outside the enumeration keeps the current colour.
    void SetColor(FullScreenColor color);
    inline static managed::StaticRoot<FullScreenFadableView> instance{};
};

}  // namespace Vantor::Menus::CharacterTheater
