#include "ui-toolkit/core/text/LiroTextClasses.h"

#include "platform/managed/Binding.h"
#include "ui-toolkit/core/text/BMFont.h"
#include "ui-toolkit/core/text/LiroText.h"
#include "ui-toolkit/core/text/UIFont.h"

namespace {
// In registration order: a base before the classes that derive from it.
using LiroTextClassesList = managed::ClassList<BMGlyph, BMFont, BMSymbol, UIFont, LiroTextAlignment,
                                               LiroTextSymbolStyle, LiroTextGlyphInfo, LiroText>;
static_assert(LiroTextClassesList::kCount == LiroTextClasses::kClassCount,
              "LiroTextClasses.h counts the folder's list");
}  // namespace

void LiroTextClasses::Register(managed::Image* image) { LiroTextClassesList::Register(image); }
