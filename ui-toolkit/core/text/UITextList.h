#pragma once
// UITextList: a scrolling text log in one label. Paragraphs are kept up to a history (the oldest is
// recycled), wrapped to the label's width, and the label shows the window of lines that fits its height
// at the scroll position. Text style reads from the top, chat style is anchored at the bottom.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"
#include "ui-toolkit/core/util/BetterList.h"

class UILabel;
class UIProgressBar;

// UITextList/Style.
enum class UITextListStyle : int32_t { Text = 0, Chat = 1 };
MORVA_ENUM_NAMED("", UITextListStyle, "UITextList/Style", Text, Chat)

// UITextList/Paragraph: a paragraph as added and its wrapped lines.
class UITextListParagraph : public System::Object {
    MORVA_CLASS_NAMED("", UITextListParagraph, "UITextList/Paragraph", System::Object)
  public:
    System::String* text = nullptr;
    managed::Array<System::String*>* lines = nullptr;
};

class UITextList : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UITextList, MorvaEngine::MonoBehaviour)
  public:
    using Style = UITextListStyle;
    using Paragraph = UITextListParagraph;

    bool get_isValid();
    float get_scrollValue() const { return mScroll; }
    void set_scrollValue(float value);
    void Clear();
    void Add(System::String* text) { Add(text, true); }
    // Scroll and drag events sent by the UI camera to the object under the pointer.
    void OnScroll(float val);
    void OnDrag(MorvaEngine::Vector2 delta);

    // Engine callbacks.
    void Start();
    void Update();

    managed::Ref<UILabel> textLabel;
    // Optional; a scroll bar also gets its bar size.
    managed::Ref<UIProgressBar> scrollBar;
    Style style = Style::Text;
    int32_t paragraphHistory = 50;

    // Read by tests.
    int32_t get_totalLines() const { return mTotalLines; }
    int32_t get_paragraphCount() const;
    Paragraph* GetParagraph(int32_t index) const;

  protected:
    float get_lineHeight();
    int32_t get_scrollHeight();
    void Add(System::String* text, bool updateVisible);
    void Rebuild();
    void UpdateVisibleText();
    // The scroll bar's change callback.
    void OnScrollBar();

    managed::Array<char16_t>* mSeparator = NewSeparator();
    BetterList<Paragraph*>* mParagraphs = managed::New<BetterList<Paragraph*>>();
    float mScroll = 0.0f;
    int32_t mTotalLines = 0;
    int32_t mLastWidth = 0;
    int32_t mLastHeight = 0;

  private:
    static managed::Array<char16_t>* NewSeparator();
    int32_t VisibleLineCount();
};
