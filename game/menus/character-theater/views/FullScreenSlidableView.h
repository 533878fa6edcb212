#pragma once
// The black sheet with a shaped edge that wipes across the theater screen between scenes: it slides in from the
// left or the right until the screen is covered, or out to either side to uncover it. The sheet is a container
// widget holding the body (a black texture as wide as the screen) and the edge (an atlas sprite scaled to the
// screen's height), which leads or trails the body.

#include <cstdint>

#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Coroutine;
}
class UISprite;
class UITexture;
class UIWidget;

namespace Vantor::Menus::CharacterTheater {

enum class FullScreenSlidableViewSide : int32_t { Right = 0, Left = 1 };
MORVA_ENUM_NAMED("Vantor.Menus.CharacterTheater", FullScreenSlidableViewSide, "FullScreenSlidableView/Side", Right,
                 Left)
enum class FullScreenSlidableViewSlideSpeed : int32_t { Normal = 0, Fast = 1 };
MORVA_ENUM_NAMED("Vantor.Menus.CharacterTheater", FullScreenSlidableViewSlideSpeed, "FullScreenSlidableView/SlideSpeed",
                 Normal, Fast)

class FullScreenSlidableView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", FullScreenSlidableView, MorvaEngine::MonoBehaviour)
  public:
    using Side = FullScreenSlidableViewSide;
    using SlideSpeed = FullScreenSlidableViewSlideSpeed;
    using Coroutine = MorvaEngine::Coroutine;

    static FullScreenSlidableView* get_Instance() { return instance.Get(); }
    bool get_IsShown() const { return isShown; }

    void Awake();
    // The class's instance lets go of this view as it is destroyed, unless a newer view has taken its place.
    void OnDestroy();
    void Start();
    Coroutine* SlideInFromLeft(SlideSpeed speed);
    Coroutine* SlideInFromRight(SlideSpeed speed);
    Coroutine* SlideOutToLeft(SlideSpeed speed);
    Coroutine* SlideOutToRight(SlideSpeed speed);
    // Invisible at once; a running slide still moves the anchors and sets IsShown when it completes.
    void Hide();
    // Seconds: Normal 0.75, Fast 0.4.
    static float EnumToSpeed(SlideSpeed speed);
    // The screen's width plus the edge's.
    int32_t GetTotalWidth() const;

    // Tween callbacks, called by name.
    void OnUpdated(float x);
    void OnCompleted(bool isSlideOut);

    managed::Ref<UISprite> sprite;    // the edge
    managed::Ref<UITexture> texture;  // the body
    managed::Ref<UIWidget> widget;    // the container
    MorvaEngine::Vector2 spriteSize{0.0f, 0.0f};
    float zoomRatio = 1.0f;
    bool completed = false;
    Side currentSide = Side::Right;
    bool currentIsSlideOut = false;

  private:
    managed::Enumerator Slide(Side side, SlideSpeed speed, bool isSlideOut);
    void Setup(Side side, bool isSlideOut);
    void LayoutParts(Side side);
    int32_t EdgeWidth() const;

    bool isShown = false;
    inline static managed::StaticRoot<FullScreenSlidableView> instance{};
};

}  // namespace Vantor::Menus::CharacterTheater
