/*
 * Gathers the folder's font, text and localization classes into one compile-time list and hands
 * that list to an image for registration. The static_assert ties the list's length to kClassCount
 * in the header, so a class added to the list without raising the count, or the other way round,
 * stops the build.
 */
#include "ui-toolkit/core/text/LiroTextClasses.h"

#include "platform/managed/Binding.h"
#include "ui-toolkit/core/text/BMFont.h"
#include "ui-toolkit/core/text/ByteReader.h"
#include "ui-toolkit/core/text/LiroText.h"
#include "ui-toolkit/core/text/Localization.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/text/UILocalize.h"
#include "ui-toolkit/core/text/UITextList.h"
#include "ui-toolkit/core/text/UITooltip.h"

namespace {
// In registration order: a base before the classes that derive from it.
using LiroTextClassesList =
    managed::ClassList<BMGlyph, BMFont, BMSymbol, UIFont, LiroTextAlignment, LiroTextSymbolStyle, LiroTextGlyphInfo,
                       LiroText, ByteReader, LocalizationLoadFunction, Localization, UILocalize, UITextListStyle,
                       UITextListParagraph, UITextList, UITooltip>;
static_assert(LiroTextClassesList::kCount == LiroTextClasses::kClassCount,
              "LiroTextClasses.h counts the folder's list");
}  // namespace

void LiroTextClasses::Register(managed::Image* image) { LiroTextClassesList::Register(image); }
