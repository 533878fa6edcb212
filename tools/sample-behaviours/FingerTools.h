#pragma once
// What the sample's stand-in fingers share: finding a screen's script, tapping an object as the UI camera delivers
// a tap, and reading texts.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/object/Object.h"

namespace System {
class String;
}
namespace MorvaEngine {
class Component;
class Transform;
}  // namespace MorvaEngine
class UILabel;

namespace Sample {

// The first loaded object of the script T, else null.
template <class T>
T* FindScreen() {
    return managed::As<T*>(MorvaEngine::Object::FindObjectOfType(managed::TypeOf<T>()));
}

// A tap on the object, as the UI camera delivers one: its click message; logged as "Finger: taps WHAT". False (and
// nothing logged) when the object is gone or switched off.
bool Tap(MorvaEngine::Transform* target, const char* what);

// The component exists and its object is on in the hierarchy.
bool Shown(MorvaEngine::Component* component);

// The object's path in the hierarchy ("UI Root/Buttons/Quest"), numbered where shown siblings share its name
// ("Grid/Item(Clone)[2]", as a play names it).
std::string PathOf(MorvaEngine::Transform* t);
// PathOf for many objects of one moment's hierarchy (a screen's widgets, thousands a look): each object's path and
// each parent's children are read once, where PathOf alone reads every sibling's name on the way up. What it knows
// is right only while the hierarchy stands as it did.
class PathNames {
  public:
    PathNames();
    ~PathNames();
    PathNames(const PathNames&) = delete;
    PathNames& operator=(const PathNames&) = delete;
    const std::string& Of(MorvaEngine::Transform* t);

  private:
    struct Known;
    std::unique_ptr<Known> known_;
};
// A label's text without its inline codes, on one line; empty for a missing label.
std::string PlainText(UILabel* label);
// A label's text as it stands (codes and line breaks kept); empty for a missing label.
std::string Text(UILabel* label);
// The number of children under the component's object; 0 for a missing component.
int32_t Children(MorvaEngine::Component* holder);
// The top of the object's hierarchy (the object itself at the top).
MorvaEngine::Transform* RootOf(MorvaEngine::Transform* t);

// One finger on the game view, as the system delivers it: `phase` (the shell's touch phases) at X, Y in pixels from
// the lower left, or at the view's middle when X is negative. One finger only: a new began moves it.
void TouchAt(float x, float y, int32_t phase);
// The same for one of two fingers (0 is the one above; 1 a thumb that stays down while finger 0 taps): each event
// carries every finger that is down, as the system's do.
void TouchAt(float x, float y, int32_t phase, int finger);

// The switched-on toolkit button whose click calls `method`, else null.
MorvaEngine::Transform* ButtonCalling(const char* method);
// The switched-on button whose click sends `method` (a menu button's action or a toolkit button's call), else null.
MorvaEngine::Transform* Pressable(const char* method);

// A screen change's curtain is up: from its cover until the next screen has been uncovered, the screen under it
// takes no taps a player could aim.
bool CurtainUp();
// The screen keeps taps away: a screen change's curtain, the loading indicator, a theater or the common popup shows.
bool TapsHeldBack();

// A line of a finger's progress ("Chat: Mira answers ..."): into the engine's log, and to the run's console through
// the sink the player sets (its console is not the log's when the log goes to a file).
void SayProgress(const std::string& line);
void SetProgressSink(void (*sink)(const std::string& line));

// The route Sample.HomeFinger takes after the home page's report: "gacha" (the default) or another of run.sh's
// --route names, from the environment's MORVA_SAMPLE_ROUTE (which run.sh sets).
std::string SampleRoute();
// A route was asked for (MORVA_SAMPLE_ROUTE is set): the run ends with it.
bool RouteAskedFor();

// A route (run.sh --route) ends when its finger has done its work: Finished, saying what it did last; Stopped when
// the finger could not go on (its last progress line says where). The player ends the run there.
enum class RouteState { Running, Finished, Stopped };
void RouteFinished(const std::string& what);
// Called while the finger is done: Stopped unless it has finished.
void RouteStopped();
RouteState CurrentRouteState();
// What the route's end says: what it finished with, or the last progress line before it stopped.
const std::string& RouteEndLine();
// The last progress line said, empty before the first.
const std::string& LastProgressLine();

// A play (--play) or a person at the window drives the game: the stand-in fingers and hands leave it alone.
bool PlayDrives();
// A person plays by hand (a window run without a play or a route).
void SetPersonDrives(bool drives);
bool PersonDrives();

// The menu header's one-line chat bar's label, else null.
UILabel* HeaderBarLabel();
// A press of one of the menu header's buttons, as its click delivers it; false without a header.
enum class HeaderButton { Back, OtherMenu };
bool TapHeader(HeaderButton button);

}  // namespace Sample
