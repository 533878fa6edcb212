#pragma once
// TweenWidth: the width of the object's widget, in whole units; with updateTable the table above it lays
// its children out again after each step.

#include <cstdint>

#include "platform/managed/Ref.h"
#include "ui-toolkit/core/anim/UITweener.h"

class UITable;
class UIWidget;

class TweenWidth : public UITweener {
    MORVA_CLASS("", TweenWidth, UITweener)
  public:
    // The object's widget, looked up again once the cached one is destroyed.
    UIWidget* get_cachedWidget();
    int32_t get_value();
    void set_value(int32_t value);
    int32_t get_width() { return get_value(); }
    void set_width(int32_t value) { set_value(value); }

    void SetStartToCurrentValue() override { from = get_value(); }
    void SetEndToCurrentValue() override { to = get_value(); }
    void SetCurrentValueToStart() { set_value(from); }
    void SetCurrentValueToEnd() { set_value(to); }

    // The tween goes on the widget's game object and starts at the widget's width.
    static TweenWidth* Begin(UIWidget* widget, float duration, int32_t width);

    int32_t from = 100;
    int32_t to = 100;
    bool updateTable = false;

  protected:
    void OnUpdate(float factor, bool isFinished) override;

  private:
    managed::Ref<UITable> mTable;
    managed::Ref<UIWidget> mWidget;
};
