#pragma once
// The theater's character slots: the container of the three slot views, each slot showing one character
// visual (standing picture, face laid over it, emotion mark) placed by a position number and scaled to the
// screen, with its highlight, entrances, exits, tackles, shakes and bounces; the slot's horizontal slides,
// the emotion mark near the face and the point-of-view copies that special effects blow up.

#include <cstdint>

#include "game/menus/character-theater/TheaterTypes.h"
#include "game/model/CharacterFaceModel.h"
#include "game/model/CharacterTheaterTypes.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "platform/tween/TweenEasing.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Coroutine;
class GameObject;
}  // namespace MorvaEngine
namespace System {
class Action;
class String;
}  // namespace System
namespace System::Collections::Generic {
template <class T>
class List;
template <class K, class V>
class Dictionary;
}  // namespace System::Collections::Generic
namespace Pinwale {
template <class... A>
class Action;
}
namespace Vantor::Model::Orvels {
class MCharacterVisual;
}
class UIPanel;
class UITexture;
class UIWidget;

namespace Vantor::Menus::CharacterTheater {

class CharacterPositionView;
class TwoStepFadableView;

// Drawing depths of a slot: the standing picture at the level, its face one above.
enum class DepthLevel : int32_t { Bottom = 1, Middle = 3, Top = 5, Attention = 7 };
MORVA_ENUM("Vantor.Menus.CharacterTheater", DepthLevel, Bottom, Middle, Top, Attention)

enum class CharacterSlidableViewSide : int32_t { Left = 0, Right = 1 };
MORVA_ENUM_NAMED("Vantor.Menus.CharacterTheater", CharacterSlidableViewSide, "CharacterSlidableView/Side", Left, Right)

class CharacterSlidableView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", CharacterSlidableView, MorvaEngine::MonoBehaviour)
  public:
    using Coroutine = MorvaEngine::Coroutine;
    using Side = CharacterSlidableViewSide;
    using EaseType = TweenKit::EaseType;

    void Awake();
    Coroutine* SlideTo(int32_t to);
    Coroutine* SlideTo(int32_t to, EaseType easeType, float time);
    Coroutine* SlideInFromLeft();
    Coroutine* SlideInFromLeft(EaseType easeType, bool doFade, float time);
    Coroutine* SlideInFromRight();
    Coroutine* SlideInFromRight(EaseType easeType, bool doFade, float time);
    Coroutine* SlideOutToLeft();
    Coroutine* SlideOutToLeft(EaseType easeType, bool doFade, float time);
    Coroutine* SlideOutToRight();
    Coroutine* SlideOutToRight(EaseType easeType, bool doFade, float time);
    // Just beyond that screen edge: the slot's whole width off-screen.
    int32_t GetOffScreenX(Side side);

    // Tween callbacks, called by name.
    void OnUpdated(float value);
    void OnCompleted(bool hide);

    managed::Ref<UIWidget> widget;
    managed::Ref<CharacterPositionView> view;
    managed::Ref<TwoStepFadableView> fade;
    bool completed = false;

  private:
    managed::Enumerator SlideToImpl(int32_t to, EaseType easeType, float time);
    managed::Enumerator SlideIn(Side side, EaseType easeType, bool doFade, float time);
    managed::Enumerator SlideOut(Side side, EaseType easeType, bool doFade, float time);
    void Launch(float from, float to, EaseType easeType, float time, bool hide);
};

class EmotionView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", EmotionView, MorvaEngine::MonoBehaviour)
  public:
    struct Placement {
        int32_t x;
        int32_t y;
        float rotation;
    };

    EmotionIcon get_CurrentIcon() const { return currentIcon; }
    MorvaEngine::GameObject* get_CurrentObject() const { return currentObject.Get(); }

    void Awake();
    void Show(EmotionIcon icon, Model::Orvels::MCharacterVisual* visual);
    // A fresh instance of the current icon's mark from the playing theater's resources.
    void SetPosition(int32_t x, int32_t y, float rotation);
    void SetHighlightColor(MorvaEngine::Color color);
    static Placement PlacementOf(EmotionIcon icon, Model::Orvels::MCharacterVisual* visual);

    managed::Ref<CharacterPositionView> character;
    managed::Ref<UIWidget> widget;

  private:
    EmotionIcon currentIcon = EmotionIcon::Default;
    managed::Ref<MorvaEngine::GameObject> currentObject;
};

class CharacterPOVView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", CharacterPOVView, MorvaEngine::MonoBehaviour)
  public:
    using Coroutine = MorvaEngine::Coroutine;

    void Initialize(CharacterPositionView* slot);
    float get_Zoom() const { return zoom; }
    // Below 1.0 is refused with an error and nothing changes.
    void set_Zoom(float value);
    float get_Alpha() const;
    void set_Alpha(float value);
    UITexture* get_Texture() const { return texture.Get(); }

    Coroutine* AlphaAnimation(System::Action* callback, float from, float to, float time);
    Coroutine* ZoomAnimation(System::Action* callback, float from, float to, float time);
    Coroutine* AlphaAndZoomAnimation(float alphaStart, float alphaEnd, float zoomStart, float zoomEnd, float time);

    // Tween callbacks, called by name.
    void OnUpdatedAlpha(float value);
    void OnUpdatedZoom(float value);
    void OnCompleted(System::Action* callback);

    managed::Ref<UITexture> texture;
    float ratio = 1.0f;
    float zoom = 1.0f;

  private:
    void Resize();
    void Launch(const char* onUpdate, System::Action* callback, float from, float to, float time);
    managed::Enumerator AlphaAndZoomAnimationImpl(float alphaStart, float alphaEnd, float zoomStart, float zoomEnd,
                                                  float time);
    int32_t running_ = 0;
};

class CharacterPositionView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", CharacterPositionView, MorvaEngine::MonoBehaviour)
  public:
    using Coroutine = MorvaEngine::Coroutine;
    using Visual = Model::Orvels::MCharacterVisual;
    using POVList = System::Collections::Generic::List<CharacterPOVView*>;
    using AppearanceType = Model::CharacterTheaterAppearanceType;
    using ExitType = Model::CharacterTheaterExitType;
    static constexpr int32_t TextureHeightConstant = 640;

    int32_t get_PositionNumber() const { return positionNumber; }
    // 1..11; anything else raises "Invalid position number: n" and changes nothing.
    void set_PositionNumber(int32_t value);
    int32_t get_BaseX() const { return baseX; }
    void set_BaseX(int32_t value) { baseX = value; }
    Model::TheaterPosition get_Position() const { return position; }
    void set_Position(Model::TheaterPosition value) { position = value; }
    void SetPosition(Model::TheaterPosition value) { position = value; }
    float get_DisplayRatio() const { return displayRatio; }
    void set_DisplayRatio(float value) { displayRatio = value; }
    float get_Zoom() const { return zoom; }
    void set_Zoom(float value);
    DepthLevel get_Depth() const { return currentDepth; }
    void set_Depth(DepthLevel value);
    Visual* get_CurrentVisual() const { return currentVisual; }
    void set_CurrentVisual(Visual* value) { currentVisual = value; }
    Model::CharacterFaceType get_CurrentFace() const { return currentFace; }
    bool get_IsShown() const;
    bool get_IsHighlighted() const;
    EmotionView* get_Emotion() const { return emotion.Get(); }
    UITexture* get_MainTexture() const { return mainCharacterTexture.Get(); }

    void Awake();
    void SetCharacter(Visual* visual);
    void SetFace(Model::CharacterFaceType face);
    void SetEmotion(EmotionIcon icon);
    void Highlight(bool on);
    // The callback runs when the seven steps are done, or at once when nothing changes.
    Coroutine* AnimatedHighlight(bool on, System::Action* callback);
    void SetHighlighColor(MorvaEngine::Color color);
    void Positioning();
    void Positioning(int32_t x, int32_t yOffset);
    float CalculateYOffsetForScale();

    Coroutine* SlideTo(int32_t x);
    Coroutine* Appear(AppearanceType type, CharacterPositionView* tackleTarget);
    Coroutine* Exit(ExitType type);
    Coroutine* ShakeHorizontal();
    Coroutine* ShakeHorizontalAndVertical();
    void Bounce(System::Action* callback);
    void Hide();
    CharacterPOVView* CreatePOV();
    POVList* CreatePOV(int32_t count);

    // Tween and highlight callbacks, called by name.
    void OnUpdatedBouncing(float value);
    void OnCompletedBouncing(System::Action* callback);
    void OnAnimatedHighlightEnable(float v);
    void OnAnimatedHighlightDisable(float v);

    MorvaEngine::Color HighlightColor{0.5f, 0.5f, 0.5f, 1.0f};
    managed::Ref<UITexture> mainCharacterTexture;
    managed::Ref<UITexture> faceTexture;
    managed::Ref<EmotionView> emotion;
    managed::Ref<UIWidget> widget;
    managed::Ref<TwoStepFadableView> fade;
    managed::Ref<CharacterSlidableView> slidable;

  private:
    managed::Enumerator AnimatedHighlightImpl(bool on, System::Action* callback);
    managed::Enumerator AppearImpl(AppearanceType type, CharacterPositionView* tackleTarget);
    managed::Enumerator ExitImpl(ExitType type);
    managed::Enumerator Tackle(CharacterSlidableView::Side from, CharacterPositionView* target);
    managed::Enumerator Shake(const int32_t* dx, const int32_t* dy, int32_t steps);

    DepthLevel currentDepth = DepthLevel::Bottom;
    float zoom = 1.0f;
    Model::CharacterFaceType currentFace = Model::CharacterFaceType::Default;
    int32_t positionNumber = 0;
    int32_t baseX = 0;
    float displayRatio = 1.0f;
    Visual* currentVisual = nullptr;
    Model::TheaterPosition position = Model::TheaterPosition::Center;
};

class CharacterPositionContainerView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", CharacterPositionContainerView, MorvaEngine::MonoBehaviour)
  public:
    using ViewList = System::Collections::Generic::List<CharacterPositionView*>;
    using ViewMap = System::Collections::Generic::Dictionary<System::String*, CharacterPositionView*>;
    using ViewAction = Pinwale::Action<CharacterPositionView*>;
    static constexpr const char* CharacterPositionViewPrefabPath = "Menus/CharacterTheater/CharacterPositionView";

    static CharacterPositionContainerView* get_Instance() { return instance.Get(); }
    // Tests: forget the view, as in a process whose panels were never loaded.
    static void ResetForTests() { instance = nullptr; }
    UIPanel* get_Panel() const { return parentPanel.Get(); }

    void Awake();
    // The class's instance lets go of this view as it is destroyed, unless a newer view has taken its place.
    void OnDestroy();
    void Start();
    void Initialize();
    CharacterPositionView* GetPositionView(Model::TheaterPosition position);
    // Left, Center, Right.
    ViewList* get_Positions();
    // A fresh view takes the slot (with the old one's position number); the old one is returned, still shown.
    CharacterPositionView* Replace(Model::TheaterPosition position);
    void ForShown(ViewAction* action);

    managed::Ref<UIPanel> parentPanel;

  private:
    CharacterPositionView* CreateView(Model::TheaterPosition position);
    ViewMap* views = nullptr;
    inline static managed::StaticRoot<CharacterPositionContainerView> instance{};
};

}  // namespace Vantor::Menus::CharacterTheater
