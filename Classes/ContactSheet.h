#pragma once
// The contact sheet of a run's pictures: every captured screen as a thumbnail with its name under it, in rows of
// four, on one PNG. The layout is fixed so that a reader can check a sheet against its pictures: each cell is a
// thumbnail kContactSheetThumbWidth wide, as tall as the first picture's shape makes it (a picture of another
// shape is fitted inside, centred), over a strip of kContactSheetLabelHeight for its label; cells and the sheet's
// edges are kContactSheetGap apart. A sheet of n pictures is thus gap + min(n, 4) * (width + gap) wide and
// gap + ceil(n / 4) * (height + label + gap) tall.

#include <string>
#include <vector>

inline constexpr int kContactSheetColumns = 4;
inline constexpr int kContactSheetThumbWidth = 160;
inline constexpr int kContactSheetLabelHeight = 18;
inline constexpr int kContactSheetGap = 8;
// Pictures with a longer side are refused before anything is allocated for them.
inline constexpr int kContactSheetLargestSide = 8192;

struct ContactSheetPicture {
    std::string path;   // a PNG file
    std::string label;  // shown under its thumbnail (UTF-8; cut at the cell's edge)
};

// The thumbnails' height for pictures of width x height (at least 1).
int ContactSheetThumbHeight(int width, int height);

// Writes the sheet of `pictures` (in their order) to `path` as a PNG, the labels drawn with the font file. False,
// with `error` saying why, when there are no pictures, one cannot be read or is too large, the font cannot be read
// or the sheet cannot be written.
bool WriteContactSheet(const std::vector<ContactSheetPicture>& pictures, const std::string& fontFile,
                       const std::string& path, std::string& error);
