/*
 * Declares commands whose moment in the scene is chosen by the caller: each constructor takes an
 * ExecutionOrder and GetExecutionOrder hands it back. One command can so serve several stages,
 * unlike those with a fixed order. The values are stored as given and read when Execute runs.
 */
#pragma once
// Commands screens add to a scene through effect hooks: whole panels faded in or out (the player's five by
// default), and the row of reward thumbnails shown and taken away.

#include "game/menus/character-theater/commands/TheaterEffect.h"

namespace managed {
template <class T>
class Array;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
class UIPanel;

namespace Vantor::Menus::CharacterTheater {

class PanelTransparentEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", PanelTransparentEffect, TheaterEffect)

  public:
    using PanelArray = managed::Array<UIPanel*>;
    // A null or empty array is allowed and stands for the controller's panels.
    PanelTransparentEffect(ExecutionOrder order, bool fadeIn, PanelArray* panels, float time)
        : order(order), fadeIn(fadeIn), panels(panels), time(time) {}
    int32_t GetExecutionOrder() override { return int32_t(order); }
    managed::Enumerator Execute(Resource* resource) override;

    ExecutionOrder order;
    bool fadeIn;
    // Execute overwrites a null or empty array here, so a second run would use the panels found by
    // the first.
    PanelArray* panels;
    // Seconds for a full fade. The frame time is divided by it, so it has to be above zero.
    float time;

  private:
    void SetAlpha(float value);
};

class ThumbnailEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", ThumbnailEffect, TheaterEffect)

  public:
    // Obtainable things (the records themselves).
    using ThingList = System::Collections::Generic::List<System::Object*>;
    // The list is kept by pointer and read only when Execute runs, so later changes to it still
    // show.
    ThumbnailEffect(ExecutionOrder timing, int32_t expand, int32_t padding, int32_t position, ThingList* things,
                    bool twinkling, int32_t y)
        : timing(timing),
          expand(expand),
          padding(padding),
          position(position),
          things(things),
          twinkling(twinkling),
          y(y) {}
    int32_t GetExecutionOrder() override { return int32_t(timing); }
    managed::Enumerator Execute(Resource* resource) override;

    ExecutionOrder timing;
    int32_t expand;
    int32_t padding;
    int32_t position;
    ThingList* things;
    // Adds the sound, the short lead before the fade and the sparkle after it.
    bool twinkling;
    int32_t y;  // -1 keeps the view's own
};

// Counterpart of ThumbnailEffect. It needs no list, because both work on the one ThumbnailView
// instance.
class ThumbnailDisposeEffect : public TheaterEffect {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", ThumbnailDisposeEffect, TheaterEffect)

  public:
    explicit ThumbnailDisposeEffect(ExecutionOrder timing) : timing(timing) {}
    int32_t GetExecutionOrder() override { return int32_t(timing); }
    managed::Enumerator Execute(Resource* resource) override;

    ExecutionOrder timing;
};

}  // namespace Vantor::Menus::CharacterTheater
