#pragma once
// The process's FreeType library and the choice of a face for a character: the font's own family
// names, its fallback fonts, the system fonts and the operating system's fallback families. Main
// thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Text/Font.h"

struct FT_LibraryRec_;

// Null before start-up, after shut-down, or when FreeType could not be created.
FT_LibraryRec_* GetFreeTypeLibrary();
bool IsFreeTypeInitialized();

// Codes 0-31 are never rasterised or requested.
inline bool IsPrintableCharacter(uint32_t code) { return code > 31; }
int32_t LoadFlagsForRenderingMode(int mode);

// Face references of a font's fallback list (null entries for references that do not resolve).
typedef std::vector<PPtr<FontLayoutFontName>> FontFallbackList;

FT_FaceRec_* LookupFace(FontFaceCache& cache, const FontFaceKey& key, const FontFallbackList& fallbacks);
FT_FaceRec_* LookupFaceContaining(FontFaceCache& cache, const FontFaceKey& key, const FontFallbackList& fallbacks,
                                  uint32_t code);
FT_FaceRec_* SelectFaceForCharacter(FontFaceCache& cache, const std::vector<std::string>& names,
                                    const FontFallbackList& fallbacks, int style, uint32_t code);

// Opens a face of a font file (counted by GetFontFileOpenCount); null when FreeType refuses it.
FT_FaceRec_* OpenFontFileFace(const std::string& path, int faceIndex);
