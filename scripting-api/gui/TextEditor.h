#pragma once
// MorvaEngine.TextEditor: the editing state behind an immediate-mode text field: the text, cursor and
// selection, focus that follows the GUI's keyboard control, the scroll offset of the visible part,
// a backup, and copy and paste through the engine's copy buffer.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "scripting-api/gui/GUIStyle.h"
#include "scripting-api/input/TouchScreenKeyboard.h"

namespace MorvaEngine {

enum class DblClickSnapping : uint8_t { WORDS = 0, PARAGRAPHS = 1 };
MORVA_ENUM_NAMED("MorvaEngine", DblClickSnapping, "TextEditor/DblClickSnapping", WORDS, PARAGRAPHS)

class TextEditor : public System::Object {
    MORVA_CLASS("MorvaEngine", TextEditor, System::Object)
  public:
    explicit TextEditor(managed::NoConstructorTag) {}
    TextEditor() { Ctor(); }
    void Ctor();

    void ClearCursorPos();
    void OnFocus();
    void OnLostFocus();
    void SelectAll();
    bool DeleteSelection();
    // A null text raises the argument exception after the selection is deleted.
    void ReplaceSelection(System::String* replace);
    void UpdateScrollOffset();
    void UpdateScrollOffsetIfNeeded();
    void SaveBackup();
    // Nothing without a selection or in a password field.
    void Copy();
    bool Paste();
    void ClampPos();

    TouchScreenKeyboard* keyboardOnScreen = nullptr;
    int32_t pos = 0;
    int32_t selectPos = 0;
    int32_t controlID = 0;
    GUIContent* content = nullptr;
    GUIStyle* style = nullptr;
    Rect position{};
    bool multiline = false;
    bool hasHorizontalCursorPos = false;
    bool isPasswordField = false;
    bool m_HasFocus = false;
    Vector2 scrollOffset{};
    bool m_TextHeightPotentiallyChanged = false;
    Vector2 graphicalCursorPos{};
    Vector2 graphicalSelectCursorPos{};
    bool m_MouseDragSelectsWholeWords = false;
    int32_t m_DblClickInitPos = 0;
    DblClickSnapping m_DblClickSnap = DblClickSnapping::WORDS;
    bool m_bJustSelected = false;
    int32_t m_iAltCursorPos = -1;
    System::String* oldText = nullptr;
    int32_t oldPos = 0;
    int32_t oldSelectPos = 0;

  private:
    System::String* Text();
    void SetText(System::String* text);
};

void RegisterTextEditorClasses();

}  // namespace MorvaEngine
