#include "game/menus/opening-movie/OpeningMovieMenuClasses.h"

#include "game/menus/opening-movie/OpeningMovieScene.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using namespace Vantor::Menus::OpeningMovie;
using OpeningMovieMenuClassesList = managed::ClassList<OpeningMovieScene>;
static_assert(OpeningMovieMenuClassesList::kCount == OpeningMovieMenuClasses::kClassCount,
              "OpeningMovieMenuClasses.h counts the folder's list");
}  // namespace

void OpeningMovieMenuClasses::Register(managed::Image* image) { OpeningMovieMenuClassesList::Register(image); }
}  // namespace Vantor
