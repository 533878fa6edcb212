// Font and TextGenerator: the font bodies call the native Font (Runtime/Text); the generator's keep
// a NativeTextGenerator behind the managed object's m_Ptr.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/NativeTextGenerator.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "scripting-api/bindings/ICallString.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/text/TextGeneration.h"

namespace MorvaEngine {
namespace {
// Records are copied with a single memcpy of sizeof(Record) * count bytes, so a size difference
// would misplace each record after the first. Equal size does not prove equal field order: a field
// moved or retyped in one struct must be changed the same way in its counterpart.
static_assert(sizeof(UI::UIVertex) == sizeof(MorvaEngine::UIVertex), "the generator's vertices are UI vertices");
static_assert(sizeof(::UICharInfo) == sizeof(MorvaEngine::UICharInfo), "character records are copied as blocks");
static_assert(sizeof(::UILineInfo) == sizeof(MorvaEngine::UILineInfo), "line records are copied as blocks");

// Fonts arrive as objects: the engine's own Font class shares the managed name.
Morva::Font& FontSelf(System::Object* self) {
    // The class ID handed to the lookup is the type check; the static_cast itself verifies
    // nothing, so the two types named here must stay in step.
    return *static_cast<Morva::Font*>(ScriptingWrapperToObjectOrThrow(self, Morva::Font::kClassID));
}

// A null wrapper and a zero m_Ptr raise the same exception, so a generator used before
// TextGenerator_Init or after TextGenerator_Dispose_cpp fails here instead of dereferencing
// address 0. The reference is borrowed: it stays valid until Dispose_cpp deletes the object.
NativeTextGenerator& GeneratorSelf(MorvaEngine::TextGenerator* self) {
    if (self == nullptr || self->m_Ptr == 0) managed::ThrowNew<System::NullReferenceException>("GetRef");
    return *reinterpret_cast<NativeTextGenerator*>(self->m_Ptr);
}

MorvaEngine::Material* Font_get_material(System::Object* self) {
    Morva::Object* material = FontSelf(self).GetMaterial();
    // A font without a material gives scripts null, and no wrapper is looked up.
    return material != nullptr ? static_cast<MorvaEngine::Material*>(GetScriptingWrapper(material)) : nullptr;
}
// Booleans cross the script boundary as int32_t, exactly 0 or 1, here and in the other yes/no
// bodies.
int32_t Font_get_dynamic(System::Object* self) { return FontSelf(self).IsDynamic() ? 1 : 0; }
int32_t Font_get_fontSize(System::Object* self) { return FontSelf(self).GetFontSize(); }
int32_t Font_HasCharacter(System::Object* self, char16_t c) { return FontSelf(self).HasCharacter(c) ? 1 : 0; }

managed::ArrayBase* Font_get_fontNames(System::Object* self) {
    const std::vector<std::string>& names = FontSelf(self).GetFontNames();
    // The array is sized once from the vector, so a font that lists no names gives an empty array
    // and not null.
    auto* result = managed::Array<System::String*>::New(static_cast<int32_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
        (*result)[static_cast<int32_t>(i)] = System::String::New(names[i].c_str());
    return result;
}

// The text goes through UTF-8, so unpaired surrogates arrive as the font sees any other text.
void Font_RequestCharactersInTexture(System::Object* self, System::String* characters, int32_t size, int32_t style) {
    // Resolving the font first means that a bad wrapper raises before any text is converted.
    Morva::Font& font = FontSelf(self);
    const std::string utf8 = ICallString::ToUTF8(characters);
    // Buffer and count both come from this converted string, not from the managed one, so they
    // agree with each other. Both strings are named locals and outlive the request below.
    const UTF16String text(utf8.c_str());
    font.RequestCharactersInTexture(text.GetBuffer(), text.GetCount(), size, style);
}

// Answers for one exact combination of character, size and style. When the font holds no record of
// it, the result is 0 and *info keeps whatever it held, so a caller must look at the result before
// reading the fields.
int32_t Font_GetCharacterInfo(System::Object* self, char16_t ch, MorvaEngine::CharacterInfo* info, int32_t size,
                              int32_t style) {
    Morva::Font& font = FontSelf(self);
    if (!font.HasGlyphRecord(ch, size, style)) return 0;
    info->index = ch;
    info->size = size;
    info->style = static_cast<MorvaEngine::FontStyle>(style);
    FontCharacterRect vert, uv;
    bool flipped = false;
    // The rectangles and the advance are asked for with the same three values that HasGlyphRecord
    // has just confirmed; changing one call means changing all three.
    font.GetGlyphRects(ch, size, style, vert, uv, flipped);
    info->vert = MorvaEngine::Rect{vert.x, vert.y, vert.width, vert.height};
    info->uv = MorvaEngine::Rect{uv.x, uv.y, uv.width, uv.height};
    info->flipped = flipped;
    // The width reported is the glyph's advance, obtained by its own query; it is not vert.width
    // and may differ from it.
    info->width = font.GetGlyphAdvance(ch, size, style);
    return 1;
}

// Creates the native generator only when there is none, so a repeated call keeps the existing one
// and its results instead of leaking it. After Dispose_cpp has zeroed m_Ptr, another call starts
// with a fresh generator.
void TextGenerator_Init(MorvaEngine::TextGenerator* self) {
    if (self->m_Ptr == 0) self->m_Ptr = reinterpret_cast<intptr_t>(new NativeTextGenerator());
}
// Deleting a null pointer does nothing, so a generator that was never initialised can be disposed
// too. Zeroing m_Ptr afterwards keeps a second call from deleting twice and makes later calls
// raise in GeneratorSelf.
void TextGenerator_Dispose_cpp(MorvaEngine::TextGenerator* self) {
    delete reinterpret_cast<NativeTextGenerator*>(self->m_Ptr);
    self->m_Ptr = 0;
}

// Packs the flat argument list into one TextGenerationParameters and runs the generator, which
// keeps the results for the count, list and array calls below. Styles, overflow modes and the
// anchor pass through as plain integers; flags become bool by comparing with 0.
int32_t TextGenerator_Populate(MorvaEngine::TextGenerator* self, System::String* str, System::Object* font,
                               MorvaEngine::Color* color, int32_t fontSize, float scaleFactor, float lineSpacing,
                               int32_t style, int32_t richText, int32_t resizeTextForBestFit, int32_t resizeTextMinSize,
                               int32_t resizeTextMaxSize, int32_t verticalOverflow, int32_t horizontalOverflow,
                               int32_t updateBounds, int32_t anchor, float extentsX, float extentsY, float pivotX,
                               float pivotY, int32_t generateOutOfBounds) {
    NativeTextGenerator& generator = GeneratorSelf(self);
    // Kept in a local because Populate receives only a pointer into it.
    const std::string text = ICallString::ToUTF8(str);
    TextGenerationParameters p;
    // Unlike FontSelf, this is not the throwing lookup, so what happens without a usable font is
    // decided by the generator's Populate.
    p.font = static_cast<Morva::Font*>(ScriptingWrapperToObject(font, Morva::Font::kClassID));
    // The managed colour holds four floats and the generator takes the packed 32-bit form, so
    // differences finer than a byte per channel are lost here.
    p.color = ColorRGBA32(ColorRGBAf(color->r, color->g, color->b, color->a));
    p.fontSize = fontSize;
    p.scaleFactor = scaleFactor;
    p.lineSpacing = lineSpacing;
    p.fontStyle = style;
    p.richText = richText != 0;
    p.resizeTextForBestFit = resizeTextForBestFit != 0;
    p.resizeTextMinSize = resizeTextMinSize;
    p.resizeTextMaxSize = resizeTextMaxSize;
    p.verticalOverflow = verticalOverflow;
    p.horizontalOverflow = horizontalOverflow;
    p.updateBounds = updateBounds != 0;
    p.textAnchor = anchor;
    p.extents = Vector2f(extentsX, extentsY);
    p.pivot = Vector2f(pivotX, pivotY);
    p.generateOutOfBounds = generateOutOfBounds != 0;
    return generator.Populate(text.c_str(), p) ? 1 : 0;
}

MorvaEngine::Rect TextGenerator_get_rectExtents(MorvaEngine::TextGenerator* self) {
    const Rectf r = GeneratorSelf(self).GetRectExtents();
    return MorvaEngine::Rect{r.x, r.y, r.width, r.height};
}
// The counts come from the generator's own counters. The array calls below trim to these counters,
// while the list calls go by the size of the record vector.
int32_t TextGenerator_get_vertexCount(MorvaEngine::TextGenerator* self) { return GeneratorSelf(self).GetVertexCount(); }
int32_t TextGenerator_get_characterCount(MorvaEngine::TextGenerator* self) {
    return GeneratorSelf(self).GetCharacterCount();
}
int32_t TextGenerator_get_lineCount(MorvaEngine::TextGenerator* self) { return GeneratorSelf(self).GetLineCount(); }
int32_t TextGenerator_get_fontSizeUsedForBestFit(MorvaEngine::TextGenerator* self) {
    return GeneratorSelf(self).GetFontSizeUsedForBestFit();
}

// The results list arrives as an object of the record's list type; its storage grows to exactly the
// native count when it is too short and is never shrunk, and open enumerators become invalid.
template <class Record, class Native>
void TextGeneratorFillList(MorvaEngine::TextGenerator* self, System::Object* list,
                           const std::vector<Native>& (NativeTextGenerator::*records)() const) {
    // The list is tested before the generator, so a null list on a disposed generator raises
    // ArgumentException and not NullReferenceException.
    if (list == nullptr) managed::ThrowNew<System::ArgumentException>("The results list cannot be null");
    NativeTextGenerator& generator = GeneratorSelf(self);
    // Only a list of exactly this record type passes: a list of UILineInfo given to the vertex
    // call yields null here and raises before its storage is touched.
    auto* results = dynamic_cast<managed::List<Record>*>(list);
    if (results == nullptr) managed::ThrowNew<System::ArgumentException>("The results list has the wrong type");
    // The member pointer selects which vector to read, so one template serves vertices, characters
    // and lines. The vector is referenced, not copied.
    const std::vector<Native>& source = (generator.*records)();
    const int32_t count = static_cast<int32_t>(source.size());
    // With room for 4 and 6 native records, a new array of 6 replaces the storage; the old
    // elements need no copying, as all 6 slots are overwritten. With room for 10 the storage
    // stays, and slots 6 to 9 keep old values beyond _size.
    if (results->_items == nullptr || results->_items->Length() < count)
        results->_items = managed::Array<Record>::New(count);
    // An empty vector may return a null data(), which memcpy must not be given even for zero
    // bytes.
    if (count > 0) std::memcpy(results->_items->Get(), source.data(), sizeof(Record) * static_cast<size_t>(count));
    results->_size = count;
    // Raised even when no records were copied, since the list's contents have been replaced either
    // way.
    ++results->_version;
}

// Only the managed record type is spelled out; the native one is deduced from the member pointer.
void TextGenerator_GetVerticesInternal(MorvaEngine::TextGenerator* self, System::Object* list) {
    TextGeneratorFillList<MorvaEngine::UIVertex>(self, list, &NativeTextGenerator::GetVertices);
}
void TextGenerator_GetCharactersInternal(MorvaEngine::TextGenerator* self, System::Object* list) {
    TextGeneratorFillList<MorvaEngine::UICharInfo>(self, list, &NativeTextGenerator::GetCharacters);
}
void TextGenerator_GetLinesInternal(MorvaEngine::TextGenerator* self, System::Object* list) {
    TextGeneratorFillList<MorvaEngine::UILineInfo>(self, list, &NativeTextGenerator::GetLines);
}

// A new array of the first `count` native records (count 0 after a failed generation).
template <class Record, class Native>
managed::ArrayBase* TextGeneratorNewArray(const std::vector<Native>& source, int32_t count) {
    // Keeps the copy inside the vector when counter and vector disagree: a count of 10 over 6
    // records gives 6, and a count of 0 over 6 leftover records gives none.
    count = std::min(count, static_cast<int32_t>(source.size()));
    // A negative count becomes 0, so the result is an empty array and not null.
    auto* result = managed::Array<Record>::New(std::max(count, 0));
    if (count > 0) std::memcpy(result->Get(), source.data(), sizeof(Record) * static_cast<size_t>(count));
    return result;
}
// Each call allocates a new managed array, so scripts can change the result without touching the
// generator's records; the list variants reuse the caller's storage instead.
managed::ArrayBase* TextGenerator_GetVerticesArray(MorvaEngine::TextGenerator* self) {
    const NativeTextGenerator& generator = GeneratorSelf(self);
    return TextGeneratorNewArray<MorvaEngine::UIVertex>(generator.GetVertices(), generator.GetVertexCount());
}
managed::ArrayBase* TextGenerator_GetCharactersArray(MorvaEngine::TextGenerator* self) {
    const NativeTextGenerator& generator = GeneratorSelf(self);
    return TextGeneratorNewArray<MorvaEngine::UICharInfo>(generator.GetCharacters(), generator.GetCharacterCount());
}
managed::ArrayBase* TextGenerator_GetLinesArray(MorvaEngine::TextGenerator* self) {
    const NativeTextGenerator& generator = GeneratorSelf(self);
    return TextGeneratorNewArray<MorvaEngine::UILineInfo>(generator.GetLines(), generator.GetLineCount());
}
}  // namespace

// The bodies above have internal linkage, so this table is their only way out of the file: a new
// body stays unreachable until it gets a line here. Keys and bodies are paired by hand, and
// Populate's key differs in name from its body.
void RegisterTextGeneratorBindings() {
    RegisterICall<ICall::Font_get_material>(&Font_get_material);
    RegisterICall<ICall::Font_get_dynamic>(&Font_get_dynamic);
    RegisterICall<ICall::Font_get_fontSize>(&Font_get_fontSize);
    RegisterICall<ICall::Font_HasCharacter>(&Font_HasCharacter);
    RegisterICall<ICall::TextGenerator_Init>(&TextGenerator_Init);
    RegisterICall<ICall::TextGenerator_Dispose_cpp>(&TextGenerator_Dispose_cpp);
    RegisterICall<ICall::TextGenerator_INTERNAL_CALL_Populate_Internal_cpp>(&TextGenerator_Populate);
    RegisterICall<ICall::TextGenerator_get_rectExtents>(&TextGenerator_get_rectExtents);
    RegisterICall<ICall::TextGenerator_get_vertexCount>(&TextGenerator_get_vertexCount);
    RegisterICall<ICall::TextGenerator_get_characterCount>(&TextGenerator_get_characterCount);
    RegisterICall<ICall::TextGenerator_get_lineCount>(&TextGenerator_get_lineCount);
    RegisterICall<ICall::TextGenerator_get_fontSizeUsedForBestFit>(&TextGenerator_get_fontSizeUsedForBestFit);
    RegisterICall<ICall::TextGenerator_GetVerticesInternal>(&TextGenerator_GetVerticesInternal);
    RegisterICall<ICall::Font_get_fontNames>(&Font_get_fontNames);
    RegisterICall<ICall::Font_RequestCharactersInTexture>(&Font_RequestCharactersInTexture);
    RegisterICall<ICall::Font_GetCharacterInfo>(&Font_GetCharacterInfo);
    RegisterICall<ICall::TextGenerator_GetCharactersInternal>(&TextGenerator_GetCharactersInternal);
    RegisterICall<ICall::TextGenerator_GetLinesInternal>(&TextGenerator_GetLinesInternal);
    RegisterICall<ICall::TextGenerator_GetVerticesArray>(&TextGenerator_GetVerticesArray);
    RegisterICall<ICall::TextGenerator_GetCharactersArray>(&TextGenerator_GetCharactersArray);
    RegisterICall<ICall::TextGenerator_GetLinesArray>(&TextGenerator_GetLinesArray);
}

}  // namespace MorvaEngine
