/*
 * Opens FreeType faces and turns a character code into a coverage bitmap. StartUpFontSystem must
 * create the library first; CreateMemoryFaces then fills a font's cache from its own bytes, and
 * further faces are opened from system font files when a lookup needs them. RasterizeGlyph picks a
 * face by name, style and coverage, sets its size and transform, renders, and converts the result
 * to 8-bit grey where needed. The library, the last face setup and the conversion bitmap are
 * shared by all fonts. Faces must be released before the library, which destroys those still open.
 */
#include "Runtime/Text/FontFaces.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_MODULE_H

#include <cmath>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Text/SystemFonts.h"

namespace {

FT_Library s_FreeTypeLibrary = nullptr;
FT_Memory s_FreeTypeMemoryCopy = nullptr;  // the library's own copy of the memory record
bool s_FreeTypeInitialized = false;
// One buffer reused for each glyph that needs conversion, so its pixels last only until the next
// conversion.
FT_Bitmap s_ConversionBitmap;
bool s_ConversionBitmapExists = false;
int s_FontFileOpenCount = 0;

void* FreeTypeAlloc(FT_Memory, long size) { return MORVA_MALLOC_ALIGNED(MemoryLabel::Font, size_t(size), 16); }
void FreeTypeFree(FT_Memory, void* block) { MORVA_FREE(MemoryLabel::Font, block); }
// FreeType passes the old size as well; the allocator is not given it.
void* FreeTypeRealloc(FT_Memory, long, long newSize, void* block) {
    return MORVA_REALLOC_ALIGNED(MemoryLabel::Font, block, size_t(newSize), 16);
}

const FT_MemoryRec_ kFreeTypeMemory = {nullptr, &FreeTypeAlloc, &FreeTypeFree, &FreeTypeRealloc};

// Builds the library by hand so that FreeType allocates through the engine's Font label. Returns 0
// or an error code, and leaves the library null on failure.
int InitFreeTypeLibrary(FT_Library& library, const FT_MemoryRec_& memory) {
    auto* copy = static_cast<FT_Memory>(AllocateLabeled(sizeof(FT_MemoryRec_), 16, MemoryLabel::Font,
                                                        kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__));
    if (copy == nullptr) {
        ErrorString("FT_Init_FreeType: cannot allocate memory manager");
        return FT_Err_Unimplemented_Feature;
    }
    *copy = memory;
    // The library keeps the pointer to the memory record rather than copying it, so the record
    // must outlive the library and is freed here only when creation fails.
    FT_Error error = FT_New_Library(copy, &library);
    if (error != 0) {
        MORVA_FREE(MemoryLabel::Font, copy);
        library = nullptr;
        return error;
    }
    // FT_New_Library starts with no modules; without these there would be no font drivers or
    // renderers.
    FT_Add_Default_Modules(library);
    s_FreeTypeMemoryCopy = copy;
    return 0;
}

int DoneFreeTypeLibrary(FT_Library library) {
    if (library != nullptr) {
        // The library frees its own blocks through the memory record, so the record can go only
        // afterwards.
        FT_Done_Library(library);
        MORVA_FREE(MemoryLabel::Font, s_FreeTypeMemoryCopy);
        s_FreeTypeMemoryCopy = nullptr;
    }
    return 0;
}

// The face goes on reading from the vector's storage, so the bytes must not be moved, changed or
// freed while it lives. Returns null without a library, for empty data or when FreeType rejects
// it.
FT_Face NewMemoryFace(const std::vector<char>& bytes, int faceIndex) {
    if (s_FreeTypeLibrary == nullptr || bytes.empty()) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(s_FreeTypeLibrary, reinterpret_cast<const FT_Byte*>(bytes.data()), FT_Long(bytes.size()),
                           faceIndex, &face) != 0)
        return nullptr;
    return face;
}

int FaceStyleBits(FT_Face face) {
    int style = 0;
    if (face->style_flags & FT_STYLE_FLAG_BOLD) style |= kStyleBold;
    if (face->style_flags & FT_STYLE_FLAG_ITALIC) style |= kStyleItalic;
    return style;
}

// The size and transform last set on a face: consecutive glyphs of one face and size skip FreeType's
// size request. Forgotten whenever a face is released (a new face may take its address).
struct FaceSetup {
    FT_Face face = nullptr;
    FT_F26Dot6 height = 0;
    // Only these two matrix entries vary; the other two are constants in RasterizeGlyph and need
    // no comparison.
    FT_Fixed xx = 0, xy = 0;
} s_LastFaceSetup;

void ReleaseFace(FT_Face face) {
    // Null is normal here: the cache keeps empty entries for files that failed to open.
    if (face == nullptr) return;
    if (face == s_LastFaceSetup.face) s_LastFaceSetup = FaceSetup();
    FT_Done_Face(face);
}

// Stores a face, releasing one the key held before (a re-awake must not leak the faces it replaces).
void StoreFace(FontFaceCache& cache, const FontFaceKey& key, FT_Face face) {
    auto it = cache.find(key);
    if (it != cache.end()) {
        // Storing the same face again must not release it, or the entry would point to a dead
        // face.
        if (it->second != nullptr && it->second != face) ReleaseFace(it->second);
        it->second = face;
    } else {
        cache.emplace(key, face);
    }
}

// Gives null when the reference resolves to nothing or to an object that is not a font; LookupFace
// skips those.
Morva::Font* ResolveFallbackFont(const PPtr<FontLayoutFontName>& reference) {
    return dynamic_object_cast<Morva::Font>(ResolveObjectReference(reference.GetInstanceID()));
}

GlyphRasterizerFunction s_GlyphRasterizer = nullptr;
// Above the largest size text may ask for; a stored font size beyond it rasterises nothing.
constexpr int kMaxGlyphPixelSize = 4096;

}  // namespace

FT_LibraryRec_* GetFreeTypeLibrary() { return s_FreeTypeLibrary; }
bool IsFreeTypeInitialized() { return s_FreeTypeInitialized && s_FreeTypeLibrary != nullptr; }
int GetFontFileOpenCount() { return s_FontFileOpenCount; }
void SetGlyphRasterizerForTests(GlyphRasterizerFunction function) { s_GlyphRasterizer = function; }

// The flags also carry the render mode in bits 16 to 19, which RasterizeGlyph extracts. Mode 2
// gives monochrome rendering, the others normal grey. An unknown mode logs an error and renders
// like mode 0.
int32_t LoadFlagsForRenderingMode(int mode) {
    switch (mode) {
        case 0:
            return FT_LOAD_NO_HINTING;
        case 1:
            return FT_LOAD_DEFAULT;
        case 2:
            return FT_LOAD_TARGET_MONO;
        case 3:
            return FT_LOAD_NO_HINTING;
        default:
            ErrorString("Unknown font rendering mode.");
            return FT_LOAD_NO_HINTING;
    }
}

void Morva::Font::StartUpFontSystem() {
    InitializeSystemFonts();
    // An existing library is kept, so a repeated start-up does not orphan the faces made from it.
    if (s_FreeTypeLibrary == nullptr && InitFreeTypeLibrary(s_FreeTypeLibrary, kFreeTypeMemory) != 0)
        ErrorString("Could not initialize FreeType");
    // Initialised means a usable library: a failed creation leaves every face operation failing cleanly.
    s_FreeTypeInitialized = s_FreeTypeLibrary != nullptr;
    GetPlayerSeams().frameEndCleanup.Install(FrameEndCleanupStep::kAdvanceGlyphFrameCounter,
                                             &AdvanceDynamicFontFrameCounter);
    SetGraphicsResourceReloadHook(kReloadFonts, &Morva::Font::ResetDynamicFontsAfterContextLoss);
}

void Morva::Font::ShutDownFontSystem() {
    // Freeing the bitmap's buffer needs the library, so this comes before the library is
    // destroyed.
    if (s_ConversionBitmapExists) {
        FT_Bitmap_Done(s_FreeTypeLibrary, &s_ConversionBitmap);
        s_ConversionBitmapExists = false;
    }
    // The remembered face dies with the library; a later face at the same address must not match
    // it.
    s_LastFaceSetup = FaceSetup();
    if (s_FreeTypeLibrary != nullptr) {
        DoneFreeTypeLibrary(s_FreeTypeLibrary);
        s_FreeTypeLibrary = nullptr;
    }
    s_FreeTypeInitialized = false;
    DestroySystemFontCatalogue();
    CleanupSystemFonts();
    GetPlayerSeams().frameEndCleanup.Install(FrameEndCleanupStep::kAdvanceGlyphFrameCounter, nullptr);
}

FT_FaceRec_* OpenFontFileFace(const std::string& path, int faceIndex) {
    if (s_FreeTypeLibrary == nullptr) return nullptr;
    ++s_FontFileOpenCount;
    FT_Face face = nullptr;
    // The caller owns the returned face. LookupFace puts it in a cache, and DestroyFaceCache
    // releases it.
    if (FT_New_Face(s_FreeTypeLibrary, path.c_str(), faceIndex, &face) != 0) return nullptr;
    return face;
}

void Morva::Font::DestroyFaceCache() {
    // Going through ReleaseFace also forgets the last setup if it belonged to one of these faces.
    for (auto& entry : m_FaceCache) ReleaseFace(entry.second);
    m_FaceCache.clear();
}

void Morva::Font::CreateMemoryFaces() {
    // Faces of an earlier awake read the same bytes and would be replaced without release.
    DestroyFaceCache();
    if (m_Layout.m_FontData.empty()) return;
    FT_Face face = NewMemoryFace(m_Layout.m_FontData, 0);
    if (face == nullptr) {
        ErrorString("Failed to load font from memory");
        return;
    }
    // The name is both the cache key and an entry in the font's name list. The two must be the
    // same string, even for the placeholder, or the lookup would miss the face.
    const std::string family = face->family_name != nullptr ? face->family_name : "Unreadeable font name.";
    std::vector<std::string>& names = m_Layout.m_FontNames;
    // In front, the font's own file is tried before any other name. The comparison keeps a
    // repeated awake from adding the family again.
    if (names.empty() || names.front() != family) names.insert(names.begin(), family);
    const int style = FaceStyleBits(face);
    StoreFace(m_FaceCache, FontFaceKey{family, style}, face);
    // A file that is itself bold is stored under style 1, so a request for style 0 would miss it
    // and go on to fallbacks or system fonts. A second entry covers that. It needs a face of its
    // own because each cache entry is released separately.
    if (style != 0) {
        if (FT_Face regular = NewMemoryFace(m_Layout.m_FontData, 0))
            StoreFace(m_FaceCache, FontFaceKey{family, 0}, regular);
    }
}

// Searches the given cache, then the caches of the fallback fonts, then the system fonts. An empty
// entry ends the search too and gives null. A face found in a fallback font stays owned by that
// font, while one opened from a system file belongs to the given cache.
FT_FaceRec_* LookupFace(FontFaceCache& cache, const FontFaceKey& key, const FontFallbackList& fallbacks) {
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    for (const PPtr<FontLayoutFontName>& reference : fallbacks) {
        Morva::Font* fallback = ResolveFallbackFont(reference);
        if (fallback == nullptr) continue;
        FontFaceCache& other = fallback->GetFaceCache();
        auto found = other.find(key);
        if (found != other.end()) return found->second;
    }
    std::string path;
    int faceIndex = 0;
    // A family the system does not know leaves no entry, so it is looked up again next time.
    if (FindSystemFontFace(key.family, key.style, path, faceIndex) && !path.empty()) {
        // A failed open is remembered as an empty entry so the file is not tried again.
        FT_Face face = OpenFontFileFace(path, faceIndex);
        cache[key] = face;
        return face;
    }
    return nullptr;
}

FT_FaceRec_* LookupFaceContaining(FontFaceCache& cache, const FontFaceKey& key, const FontFallbackList& fallbacks,
                                  uint32_t code) {
    FT_Face face = LookupFace(cache, key, fallbacks);
    // FreeType returns index 0 for a character the face lacks, so a face is accepted only if it
    // can draw the code.
    if (face != nullptr && FT_Get_Char_Index(face, code) != 0) return face;
    if (key.style == 0) return nullptr;
    // The regular face stands in for a missing style: RasterizeGlyph sees that its style flags
    // lack bold or italic and imitates them through the transform.
    face = LookupFace(cache, FontFaceKey{key.family, 0}, fallbacks);
    if (face != nullptr && FT_Get_Char_Index(face, code) != 0) return face;
    return nullptr;
}

FT_FaceRec_* SelectFaceForCharacter(FontFaceCache& cache, const std::vector<std::string>& names,
                                    const FontFallbackList& fallbacks, int style, uint32_t code) {
    for (const std::string& name : names) {
        // The name is tried unchanged first, since a family may really contain the word Bold or
        // Italic.
        if (FT_Face face = LookupFaceContaining(cache, FontFaceKey{name, style}, fallbacks, code)) return face;
        std::string family = name;
        int suffixStyle = style;
        // Style words inside the name become style bits. "Arial Bold Italic" with style 0 loses 5
        // characters, then 7, and is looked up as "Arial" with style 3. Bits the caller asked for
        // are kept.
        size_t at = family.find(" Bold");
        if (at != std::string::npos) {
            family.erase(at, 5);
            suffixStyle |= kStyleBold;
        }
        at = family.find(" Italic");
        if (at != std::string::npos) {
            family.erase(at, 7);
            suffixStyle |= kStyleItalic;
        }
        if (FT_Face face = LookupFaceContaining(cache, FontFaceKey{family, suffixStyle}, fallbacks, code)) return face;
    }
    // The system's fallback families come only after every name of the font has failed, and their
    // names are used as they are.
    for (const std::string& family : GetOSFallbackFontNames())
        if (FT_Face face = LookupFaceContaining(cache, FontFaceKey{family, style}, fallbacks, code)) return face;
    return nullptr;
}

const uint8_t* Morva::Font::RasterizeGlyph(uint32_t code, int size, int style, GlyphBitmapInfo& info) {
    // The replacement takes over completely: neither the library nor the size is checked before it
    // runs.
    if (s_GlyphRasterizer != nullptr) return s_GlyphRasterizer(*this, code, size, style, info);
    if (!IsFreeTypeInitialized()) return nullptr;
    if (size == 0) size = m_Layout.m_FontSize;
    // A stored size can be anything: no glyph for sizes FreeType cannot make.
    if (size <= 0 || size > kMaxGlyphPixelSize) return nullptr;
    FT_Face face = SelectFaceForCharacter(m_FaceCache, m_Layout.m_FontNames, m_Layout.m_FallbackFonts, style, code);
    if (face == nullptr) {
        Morva::Font* builtin =
            dynamic_object_cast<Morva::Font>(GetBuiltinResourceManager().GetResource(kClassID, "Arial.ttf"));
        if (builtin == nullptr) return nullptr;
        // Files opened during this search are stored in the built-in font's cache and live as long
        // as that cache keeps them, not as long as this font's.
        face = SelectFaceForCharacter(builtin->m_FaceCache, m_Layout.m_FontNames, builtin->m_Layout.m_FallbackFonts,
                                      style, code);
        // The built-in font's file is of a family that neither this font nor the OS fallback list
        // names, so its faces are reached through its own names: it stays the last fallback.
        if (face == nullptr && builtin != this)
            face = SelectFaceForCharacter(builtin->m_FaceCache, builtin->m_Layout.m_FontNames,
                                          builtin->m_Layout.m_FallbackFonts, style, code);
        if (face == nullptr) return nullptr;
    }
    FT_Matrix matrix;
    // Matrix entries are 16.16 fixed point. A face without bold is widened by 0x14000, which is
    // 1.25. A face without italic is sheared by 0x4000, a quarter, so a point 8 pixels up moves 2
    // to the right. A face that already has the style is left alone, or the effect would be
    // applied twice.
    matrix.xx = (style & kStyleBold) && !(face->style_flags & FT_STYLE_FLAG_BOLD) ? 0x14000 : 0x10000;
    matrix.xy = (style & kStyleItalic) && !(face->style_flags & FT_STYLE_FLAG_ITALIC) ? 0x4000 : 0;
    matrix.yx = 0;
    matrix.yy = 0x10000;
    // FreeType takes sizes in 1/64 of a point, so 16 becomes 1024. At the 72 dpi passed below, a
    // point is a pixel.
    const FT_F26Dot6 height = FT_F26Dot6(float(size) * 64.0f);
    if (s_LastFaceSetup.face != face || s_LastFaceSetup.height != height || s_LastFaceSetup.xx != matrix.xx ||
        s_LastFaceSetup.xy != matrix.xy) {
        // Cleared before the face is touched: if the size request fails, the transform has already
        // changed, and the old record must not match on a later call.
        s_LastFaceSetup = FaceSetup();
        FT_Set_Transform(face, &matrix, nullptr);
        if (FT_Set_Char_Size(face, 0, height, 72, 72) != 0) return nullptr;
        s_LastFaceSetup = FaceSetup{face, height, matrix.xx, matrix.xy};
    }
    const FT_UInt glyphIndex = FT_Get_Char_Index(face, code);
    if (glyphIndex == 0) return nullptr;
    const int32_t loadFlags = LoadFlagsForRenderingMode(m_Layout.m_FontRenderingMode);
    if (FT_Load_Glyph(face, glyphIndex, loadFlags) != 0) return nullptr;
    FT_GlyphSlot slot = face->glyph;
    // A glyph loaded from an embedded bitmap is already in bitmap format and needs no rendering.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_Render_Mode((loadFlags >> 16) & 15)) != 0)
        return nullptr;
    const FT_Bitmap* bitmap = &slot->bitmap;
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY) {
        if (!s_ConversionBitmapExists) {
            FT_Bitmap_Init(&s_ConversionBitmap);
            s_ConversionBitmapExists = true;
        }
        // Monochrome bitmaps pack eight pixels to a byte; this expands them to one byte each, with
        // rows padded to a multiple of 4 bytes.
        if (FT_Bitmap_Convert(s_FreeTypeLibrary, bitmap, &s_ConversionBitmap, 4) != 0) return nullptr;
        // Converted pixels run from 0 to num_grays - 1 and are stretched to 0 to 255. With two
        // levels the factor is 1, so a set pixel goes from 1 to 255. The test for more than one
        // level avoids dividing by zero.
        if (s_ConversionBitmap.num_grays != 256 && s_ConversionBitmap.num_grays > 1) {
            const float factor = 1.0f / float(s_ConversionBitmap.num_grays - 1);
            const size_t bytes = size_t(s_ConversionBitmap.rows) * size_t(std::abs(s_ConversionBitmap.pitch));
            for (size_t i = 0; i < bytes; ++i)
                s_ConversionBitmap.buffer[i] = uint8_t(int(float(s_ConversionBitmap.buffer[i]) * factor * 255.0f));
        }
        bitmap = &s_ConversionBitmap;
    }
    info.width = int(bitmap->width);
    info.rows = int(bitmap->rows);
    info.pitch = std::abs(bitmap->pitch);
    // bitmap_top is measured up from the baseline; subtracting the ascent measures it from the
    // ascent line. Top 10, ascent 12 and 11 rows give y -2 and height -11, so the glyph ends at
    // -13.
    info.vert = FontCharacterRect{float(slot->bitmap_left), float(slot->bitmap_top) - m_Layout.m_Ascent,
                                  float(bitmap->width), -float(bitmap->rows)};
    // The advance is in 1/64 pixel and is rounded to whole pixels: 600 is 9.375 and gives 9, 608
    // is 9.5 and gives 10.
    info.advance = float(std::floor(double(slot->advance.x) / 64.0 + 0.5));
    // By now info is complete, so a blank glyph still delivers its advance, whereas the failures
    // above return before writing to info.
    if (info.width * info.rows == 0) return nullptr;
    return bitmap->buffer;
}
