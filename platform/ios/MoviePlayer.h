#pragma once
// Full-screen movies, headless: a start request is checked and resolved as the device would (one
// movie at a time, bundle-relative paths under "Data/Raw/") and recorded; nothing is decoded. The
// shell or a test ends the movie. Main thread only.

#include <cstdint>
#include <string>

namespace ios {

struct MovieRequest {
    std::string path;  // as resolved: a URL or an absolute path
    bool isURL = false;
    uint8_t color[4] = {0, 0, 0, 255};  // background, r g b a
    int32_t controlMode = 0;            // Full 0, Minimal 1, CancelOnInput 2, Hidden 3
    int32_t scalingMode = 0;            // None 0, AspectFit 1, AspectFill 2, Fill 3
};

// Nothing (false) while a movie plays or for an empty path. A URL or a path starting with "/" is
// used as it is, any other path lies under the bundle's "Data/Raw/". Starting hides the on-screen
// keyboard.
bool StartFullScreenMovie(const std::string& path, const uint8_t color[4], int32_t controlMode, int32_t scalingMode,
                          bool isURL);
bool IsMoviePlaying();
// The last movie started (also after it ended); a default record before the first.
MovieRequest GetLastMovieRequest();
// The movie reached its end or the player closed it.
void FinishMovie();
// A touch on the screen while a movie plays: ends it only in CancelOnInput mode.
void TouchDuringMovie();
void ResetMoviePlayer();

}  // namespace ios
