#pragma once
// The theater's thumbnail row: the things a scene hands out shown as common thumbnails side by side, centred
// on a character position, faded in and out as one and each with a twinkle that can be replayed.

#include <cstdint>

#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class Coroutine;
class GameObject;
}  // namespace MorvaEngine
namespace managed {
template <class T>
class Array;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Common {
class CommonThumbnailHolder;
}
namespace Vantor::Model {
class IObtainableThings;
}
class UIWidget;

namespace Vantor::Menus::CharacterTheater {

class FadableView;

class ThumbnailItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", ThumbnailItemView, MorvaEngine::MonoBehaviour)
  public:
    // The thumbnail is fully opaque (hidden slots are at alpha 0).
    bool get_IsShown();

    void Awake();
    void SetThumbnail(Model::IObtainableThings* thing);
    // The twinkle sits on the thumbnail at 8/9 of its scale.
    void Positioning(float x, float y, float scale);
    void Hide();
    // Replays the twinkle from its start.
    MorvaEngine::Coroutine* Twinkling();

    managed::Ref<Common::CommonThumbnailHolder> holder;
    managed::Ref<MorvaEngine::GameObject> twinkling;

  private:
    managed::Enumerator TwinklingImpl();
};

class ThumbnailView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", ThumbnailView, MorvaEngine::MonoBehaviour)
  public:
    using Coroutine = MorvaEngine::Coroutine;
    // Each element an obtainable thing (the record itself, as the collector sees it).
    using ThingList = System::Collections::Generic::List<System::Object*>;

    static constexpr int32_t DefaultThumbnail = 3;

    static ThumbnailView* get_Instance() { return instance.Get(); }

    void Awake();
    // The class's instance lets go of this view as it is destroyed, unless a newer view has taken its place.
    void OnDestroy();

    // Shows the things in the first slots (hiding the others), lays the row out and fades it in fast. More
    // things than slots is the caller's index error.
    Coroutine* FadeIn(ThingList* newThings);
    Coroutine* FadeOut();
    // Waits for the fast fade-out, then hides every shown slot.
    managed::Enumerator FadeOutImpl();
    void Hide();
    void TwinklingAll();
    void HideAllTwinkling();
    void Positioning();

    int32_t get_Expand() const { return expand; }
    void set_Expand(int32_t value);
    int32_t get_Padding() const { return padding; }
    void set_Padding(int32_t value);
    int32_t get_PositionNumber() const { return positionNum; }
    void set_PositionNumber(int32_t value);
    // Computed once from the screen's height and the widget's bottom anchor; a written value is at least 0.
    int32_t get_Y();
    void set_Y(int32_t value);

    managed::Array<ThumbnailItemView*>* thumbnails = nullptr;  // the screen data's slots (DefaultThumbnail of them)
    ThingList* things = nullptr;
    int32_t expand = 100;
    int32_t padding = 50;
    int32_t positionNum = 6;
    int32_t y = -1;

  private:
    managed::Ref<FadableView> fade;
    managed::Ref<UIWidget> widget;
    inline static managed::StaticRoot<ThumbnailView> instance{};
};

}  // namespace Vantor::Menus::CharacterTheater
