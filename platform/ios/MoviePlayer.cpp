#include "platform/ios/MoviePlayer.h"

#include "Runtime/Core/Utilities/ApplicationFolders.h"
#include "platform/ios/OnScreenKeyboard.h"

namespace ios {
namespace {
constexpr int32_t kCancelOnInput = 2;
MovieRequest s_Last;
bool s_Playing = false;
}  // namespace

bool StartFullScreenMovie(const std::string& path, const uint8_t color[4], int32_t controlMode, int32_t scalingMode,
                          bool isURL) {
    if (s_Playing || path.empty()) return false;
    MovieRequest request;
    request.isURL = isURL;
    request.path = isURL || path[0] == '/' ? path : GetBundlePath() + "/Data/Raw/" + path;
    for (int i = 0; i < 4; ++i) request.color[i] = color[i];
    request.controlMode = controlMode;
    request.scalingMode = scalingMode;
    MorvaKeyboardHide();
    s_Last = request;
    s_Playing = true;
    return true;
}

bool IsMoviePlaying() { return s_Playing; }
MovieRequest GetLastMovieRequest() { return s_Last; }
void FinishMovie() { s_Playing = false; }

void TouchDuringMovie() {
    if (s_Playing && s_Last.controlMode == kCancelOnInput) s_Playing = false;
}

void ResetMoviePlayer() {
    s_Playing = false;
    s_Last = MovieRequest();
}

}  // namespace ios
