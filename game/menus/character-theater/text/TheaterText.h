#pragma once
// The markup of theater window texts: coloured spans "[red]...[-]", the lone page break "[p]" and plain text
// with line feeds. TextParser turns a text into one flat list of characters; TextProcessor cuts that list into
// pages, adds the line breaks a label's width needs and cuts each page into lines, which a window then types
// out character by character.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "scripting-api/math/ValueTypes.h"

namespace System::Collections::Generic {
template <class T>
class List;
template <class T>
class Queue;
template <class K, class V>
class Dictionary;
}  // namespace System::Collections::Generic
class UILabel;

namespace Vantor::Menus::CharacterTheater {

class TheaterTextCharacter : public System::Object {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", TheaterTextCharacter, System::Object)
  public:
    using Color = MorvaEngine::Color;

    System::String* get_Tag() const { return tag; }
    void set_Tag(System::String* value) { tag = value; }
    bool get_IsPrintable() const { return isPrintable; }
    void set_IsPrintable(bool value) { isPrintable = value; }
    char16_t get_Character() const { return character; }
    void set_Character(char16_t value) { character = value; }
    Color get_Color() const { return color; }
    void set_Color(Color value) { color = value; }
    bool get_IsLineBreak() const { return character == u'\n'; }

    // The entry as label text: empty when not printable, the character alone when white, else the label's
    // colour code "[RRGGBB]c[-]".
    System::String* ToString() override;
    // The same text, appended.
    void AppendText(std::u16string& out) const;

    static TheaterTextCharacter* Make(System::String* tag, bool printable, char16_t character, Color color);

    TheaterTextCharacter() = default;
    TheaterTextCharacter(System::String* tag, bool printable, char16_t character, Color color)
        : tag(tag), isPrintable(printable), character(character), color(color) {}

  private:
    System::String* tag = nullptr;
    bool isPrintable = false;
    char16_t character = 0;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

using TheaterTextList = System::Collections::Generic::List<TheaterTextCharacter*>;
using TheaterTextLine = System::Collections::Generic::Queue<TheaterTextCharacter*>;
using TheaterTextPage = System::Collections::Generic::Queue<TheaterTextLine*>;
using TheaterTextPages = System::Collections::Generic::List<TheaterTextPage*>;

class TextParser : public System::Object {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", TextParser, System::Object)
  public:
    class TheaterTextCharacterGenerator;
    using GeneratorTable = System::Collections::Generic::Dictionary<System::String*, TheaterTextCharacterGenerator*>;

    // Every entry of the text in order, page breaks included. A tag outside the table fails the whole parse
    // (KeyNotFoundException); a null text raises ArgumentNullException.
    static TheaterTextList* Parse(System::String* text);

  private:
    friend class TextProcessor;
    // Parse of a text whose "\r\n" pairs are already line feeds: NormalizeText's line feed after a final lone
    // "\r" must not swallow it.
    static TheaterTextList* ParseLines(System::String* text);
    static TheaterTextList* ParseSingleTag(System::String* stretch);
    // Made at the first call, and kept.
    static GeneratorTable* GetGenerators();
};

// The generators of the tag table (nested in TextParser in the managed names).
class TextParser::TheaterTextCharacterGenerator : public System::Object {
    MORVA_CLASS_NAMED("Vantor.Menus.CharacterTheater", TheaterTextCharacterGenerator,
                      "TextParser/TheaterTextCharacterGenerator", System::Object)
  public:
    virtual System::Collections::Generic::List<System::String*>* CanProcessTags() = 0;
    virtual TheaterTextList* Generate(System::String* tag, System::String* body) = 0;
};

class TheaterTextGenerator : public TextParser::TheaterTextCharacterGenerator {
    MORVA_CLASS_NAMED("Vantor.Menus.CharacterTheater", TheaterTextGenerator, "TextParser/TheaterTextGenerator",
                      TextParser::TheaterTextCharacterGenerator)
  public:
    System::Collections::Generic::List<System::String*>* CanProcessTags() override;
    TheaterTextList* Generate(System::String* tag, System::String* body) override;
};

class TheaterColorTextGenerator : public TextParser::TheaterTextCharacterGenerator {
    MORVA_CLASS_NAMED("Vantor.Menus.CharacterTheater", TheaterColorTextGenerator,
                      "TextParser/TheaterColorTextGenerator", TextParser::TheaterTextCharacterGenerator)
  public:
    using ColorTable = System::Collections::Generic::Dictionary<System::String*, MorvaEngine::Color>;

    System::Collections::Generic::List<System::String*>* CanProcessTags() override;
    TheaterTextList* Generate(System::String* tag, System::String* body) override;
    // "red", "green" and "blue" in that order; made once, on first use.
    static ColorTable* get_colors();
};

class TheaterNewPageGenerator : public TextParser::TheaterTextCharacterGenerator {
    MORVA_CLASS_NAMED("Vantor.Menus.CharacterTheater", TheaterNewPageGenerator, "TextParser/TheaterNewPageGenerator",
                      TextParser::TheaterTextCharacterGenerator)
  public:
    System::Collections::Generic::List<System::String*>* CanProcessTags() override;
    TheaterTextList* Generate(System::String* tag, System::String* body) override;
};

class TextProcessor : public System::Object {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", TextProcessor, System::Object)
  public:
    // The text's pages, each a queue of lines wrapped for the label's width; a line makes its entries when it is
    // first read. Fails as Parse fails; a null label or text raises ArgumentNullException.
    static TheaterTextPages* NormalizeText(UILabel* label, System::String* text);
    // The text shown as it stands, markup included, on one page with its line feeds kept: what a window shows
    // of a text that does not parse.
    static TheaterTextPages* NormalizePlainText(UILabel* label, System::String* text);

    // The steps under the label's wrap, for callers that wrap another way: `wrap` returns the plain text as the
    // label would lay it out (context is handed through).
    using WrapFunction = System::String* (*)(void* context, System::String* plain);
    static TheaterTextPages* NormalizeTextWith(System::String* text, WrapFunction wrap, void* context);
    static TheaterTextPages* NormalizePlainTextWith(System::String* text, WrapFunction wrap, void* context);
    // One page's entries against the wrapped form of their characters: every break the wrap added becomes an
    // entry at its place (a space the wrap replaced by a break becomes that break), then the lines.
    static TheaterTextPage* CutPage(TheaterTextList* page, System::String* wrapped);

  private:
    static TheaterTextPage* NormalizePage(UILabel* label, TheaterTextList* page);
};

}  // namespace Vantor::Menus::CharacterTheater
