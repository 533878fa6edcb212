#pragma once
// The theater's text windows. The talk window shows a speaker's name and types a marked-up text one character
// a call of Next, page by page: a bobbing arrow asks for a tap when the window is full, a pulsing ring when a page
// has ended. The system window shows the first page of a narration at once and only records that it was tapped.
// Neither keeps time for the text: the theater's commands call Next and poll, and taps come from the dispatcher.

#include <cstdint>

#include "game/menus/character-theater/TheaterTypes.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Coroutine;
}
namespace System::Collections::Generic {
template <class T>
class Queue;
template <class T>
class List;
}  // namespace System::Collections::Generic
namespace Vantor::Model::Orvels {
class MCharacterVisual;
}
class UILabel;
class UISprite;
class UITexture;
class UIWidget;

namespace Vantor::Menus::CharacterTheater {

class FadableView;
class TheaterTextCharacter;

// The arrow of the talk window: bobs 0 to 12 pixels above its place once every 0.8 second.
class NextPageButtonView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", NextPageButtonView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr float Speed = 0.8f;    // seconds a bob
    static constexpr float Movable = 6.0f;  // half the bob's height

    void Awake();
    void Start();
    void Show();
    void Hide();
    // Every frame, shown or not.
    void Update();

    managed::Ref<UISprite> sprite;
    int32_t anchorTop = 0;
    int32_t anchorBottom = 0;
    float up = 0.0f;
};

// The ring of the talk window: grows from half to 1.3 times its size over 1.2 seconds, fading over the last 0.4,
// then rests 0.2 second.
class EndPageButtonView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", EndPageButtonView, MorvaEngine::MonoBehaviour)
  public:
    void Start();
    void Show();
    void Hide();

    // Tween callbacks, called by name.
    void OnUpdatedScale(float x);
    void OnCompletedScale();
    void OnUpdatedAlpha(float x);

    managed::Ref<UISprite> outer;
    managed::Ref<UISprite> inner;
    MorvaEngine::Coroutine* scaling = nullptr;
    bool scalingNow = false;

  private:
    managed::Enumerator Scaling();
};

class WindowView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", WindowView, MorvaEngine::MonoBehaviour)
  public:
    using Coroutine = MorvaEngine::Coroutine;
    using Line = System::Collections::Generic::Queue<TheaterTextCharacter*>;
    using Page = System::Collections::Generic::Queue<Line*>;
    using PageQueue = System::Collections::Generic::Queue<Page*>;
    using NarratorList = System::Collections::Generic::List<Model::Orvels::MCharacterVisual*>;

    static WindowView* get_Instance() { return instance.Get(); }
    bool get_IsShown() const;
    bool get_IsWaitingTap() const { return isWaitingTap; }
    bool get_HasShownAll() const;
    bool get_Done() const { return done; }
    int32_t get_MaxLine() const { return currentSize == TextSize::Big ? 1 : 3; }

    void Awake();
    // The class's instance lets go of this view as it is destroyed, unless a newer view has taken its place.
    void OnDestroy();
    void Start();
    // Starts a text; the speakers' names, joined by "&", go on the name plate, which an empty list hides (keeping
    // the current speakers). A text that does not parse is logged and shown as it stands.
    void SetText(NarratorList* narrators, System::String* text, TextSize size);
    NarratorList* get_CurrentNarrators() const { return currentNarrators; }
    void set_CurrentNarrators(NarratorList* value) { currentNarrators = value; }
    // A current speaker has the visual's Id.
    bool IsCurrentNarrator(Model::Orvels::MCharacterVisual* visual);
    // The same speakers by Id; sorts both lists by Id.
    bool IsSameNarrator(NarratorList* narrators);
    // One more character, or a stop at the end of a window or a page.
    void Next();
    // Registered with the tap dispatcher: completes the window up to its next stop, or turns the page.
    void OnTapped();
    Coroutine* FadeIn();
    Coroutine* FadeOut();
    void Hide();
    Coroutine* SlideDown();

    // Tween callbacks, called by name.
    void OnUpdatedSlideDown(float x);
    void OnCompletedSlideDown();

    managed::Ref<UISprite> background;
    managed::Ref<UILabel> nameLabel;
    managed::Ref<NextPageButtonView> nextPage;
    managed::Ref<EndPageButtonView> endPage;
    managed::Ref<UILabel> displayLabel;
    TextSize currentSize = TextSize::Default;
    managed::Ref<FadableView> fade;
    managed::Ref<UIWidget> widget;
    int32_t defaultTopAnchor = 0;
    bool hasCompletedSlideDown = false;
    PageQueue* pages = nullptr;
    int32_t shownLine = 0;
    NarratorList* currentNarrators = nullptr;

  private:
    void SetTextAndName(System::String* text, TextSize size, System::String* name);
    void ResizeLabel(TextSize size);
    void ShowName(System::String* name);
    managed::Enumerator SlideDownImpl(float duration);

    // The label is given the whole of what the window will type before its next stop, so each character
    // shows within that layout instead of a new wrap of the typed text.
    void KeepWindowLayout(Page* page);

    bool isWaitingTap = false;
    bool done = false;
    bool windowLaidOut = false;
    inline static managed::StaticRoot<WindowView> instance{};
};

class SystemWindowView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", SystemWindowView, MorvaEngine::MonoBehaviour)
  public:
    using Coroutine = MorvaEngine::Coroutine;

    static SystemWindowView* get_Instance() { return instance.Get(); }
    bool get_IsShown() const;
    bool get_IsPushedNext() const { return isPushedNext; }
    void set_IsPushedNext(bool value) { isPushedNext = value; }

    void Awake();
    // The class's instance lets go of this view as it is destroyed, unless a newer view has taken its place.
    void OnDestroy();
    void Start();
    // Only the text's first page is shown, all at once.
    void SetText(System::String* text, TextSize size);
    // Called on every tap, shown or not: the tap sound once until the next SetText.
    void OnTapped();
    Coroutine* FadeIn();
    Coroutine* FadeOut();
    void Hide();

    managed::Ref<UITexture> background;
    MorvaEngine::Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    managed::Ref<UILabel> measureLabel;
    managed::Ref<UILabel> displayLabel;
    managed::Ref<FadableView> fade;

  private:
    bool isPushedNext = false;
    inline static managed::StaticRoot<SystemWindowView> instance{};
};

}  // namespace Vantor::Menus::CharacterTheater
