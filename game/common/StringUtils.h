#pragma once
// Text helpers the screens share: the NG-word check of what players type, blank removal, signed and
// delta number texts, the player-id format and two string transforms; hiragana to katakana; attaching
// an object under a UI parent. Main thread only (the NG-word check reads the master data).
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}
namespace MorvaEngine {
class GameObject;
}
class UILabel;

namespace Vantor::Utils {

class StringUtils : public System::Object {
    MORVA_CLASS("Vantor.Utils", StringUtils, System::Object)
  public:
    // Whether the message, ignoring blanks, case, width and hiragana against katakana, holds any word
    // of the NG-word table. A table word that is empty after its normalization matches every message.
    static bool HasNgWord(System::String* message);
    // The normalization of the message side: blanks out, form KC, upper case, katakana.
    static System::String* NormalizeForNgCheck(System::String* message);
    // "" for null or empty; otherwise the text without any space, ideographic space or tab.
    static System::String* TrimBlank(System::String* param);
    // "+7", "0", "-5".
    static System::String* GetStringValueWithSign(int32_t value);
    // "(0)" or "(+15)" in green, "(-15)" in red: the change from rawValue to correctionValue.
    static void SetDeltaValueUILabel(UILabel* label, int32_t rawValue, int32_t correctionValue);
    // Eight digits in groups of 2, 3 and 3: 1234 gives "00 001 234".
    static System::String* FormatPlayerId(int32_t id);
    // "team_effect" gives "TeamEffect"; an empty part adds nothing.
    static System::String* ToPascalCase(System::String* input);
    // The first `count` ordinal occurrences replaced, left to right; a negative count replaces one.
    static System::String* Replace(System::String* input, System::String* oldValue, System::String* newValue,
                                   int32_t count);
    // "mode_normal", "mode_hard", "mode_veryhard" for 0, 1, 2; any other level logs and gives the first.
    static System::String* GetLevelSpriteName(int32_t level);
};

class Japanese : public System::Object {
    MORVA_CLASS("Vantor.Utils", Japanese, System::Object)
  public:
    // Hiragana U+3041..U+3093 (but wi and we) to their katakana; everything else kept.
    static System::String* ToKatakana(System::String* str);
    static bool HasKatakana(char16_t c);
};

class Liro : public System::Object {
    MORVA_CLASS("Vantor.Utils", Liro, System::Object)
  public:
    // Puts child under parent with an identity local transform and the parent's layer (the child object
    // only); nothing when either is missing or destroyed. Returns child.
    static MorvaEngine::GameObject* AddChild(MorvaEngine::GameObject* parent, MorvaEngine::GameObject* child);
};

}  // namespace Vantor::Utils
