// The touch scripts and plays that stand in for fingers: every step form reads, and mistakes name their line.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Animator/kinetra/ControllerConstant.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Meshes/Sprites/SpriteRenderer.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Text/TextMesh.h"
#include "platform/audio/SoundBank.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/Store.h"
#include "platform/managed/Array.h"
#include "platform/managed/Metadata.h"
#include "tools/sample-behaviours/PlayScript.h"
#include "tools/sample-behaviours/SampleScripts.h"
#include "tools/sample-behaviours/TouchScript.h"
#include "tools/sample-data/SampleDataCommon.h"
#include "tools/sample-data/game/DescribedLevels.h"
#include "tools/sample-data/game/FigurePictures.h"
#include "tools/sample-data/game/GameDescriptions.h"
#include "tools/sample-data/game/GameSample.h"
#include "tools/sample-data/game/ImagePacking.h"
#include "tools/sample-data/game/MissionBanner.h"
#include "tools/sample-data/game/ObjectBuilder.h"
#include "tools/sample-data/game/SampleCharacter.h"
#include "tools/sample-data/game/SampleFigures.h"
#include "tools/sample-data/game/SoundBanks.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/tests/SampleDataTestSupport.h"
#include "ui-toolkit/core/panels/shaders/LiroShaders.h"

namespace {

using namespace SampleData;
using namespace SampleDataTest;

// One script and one error string serve all the parses in this test, so the later counts also show
// that a parse replaces what the script held instead of adding to it.
TEST(TouchScripts, LinesBecomeEventsAndMistakesNameTheirLine) {
    Sample::TouchScript script;
    std::string error;
    // The text mixes a comment, a setting, a blank line and five touch lines, and just the touch
    // lines become events. Fingers 1 and 2 both begin on frame 3, so two lines may share a frame;
    // what is refused, further down, is a frame lower than the one before.
    ASSERT_TRUE(
        Sample::ParseTouchScript("# fingers\nframes 40\n\n3 began 1 90 90\n3 began 2 800 100.5\n"
                                 "5 moved 1 120 90\n9 ended 1 120 90\n12 began 1 10 10\n",
                                 script, error))
        << error;
    // The count comes from the "frames 40" line and not from the last event, which is on frame 12.
    EXPECT_EQ(script.frames, 40);
    // An ASSERT and not an EXPECT, because the lines below index into the vector and would read
    // past its end if events were missing.
    ASSERT_EQ(script.events.size(), 5u);
    EXPECT_EQ(script.events[1].finger, 2);
    EXPECT_FLOAT_EQ(script.events[1].y, 100.5f);
    // Phases are stored as numbers: "moved" is 1 and "ended" is 3. They are not the position of
    // the word among the three a script may use, so renumbering them breaks these two checks.
    EXPECT_EQ(script.events[2].phase, 1);
    EXPECT_EQ(script.events[3].phase, 3);
    EXPECT_EQ(script.events[4].frame, 12);  // a finger that ended may begin again

    // Keyboard lines: the rest of the line is the text, spaces kept.
    ASSERT_TRUE(Sample::ParseTouchScript("2 began 0 1 1\n3 type good  day\n3 ended 0 1 1\n4 done\n", script, error))
        << error;
    // "type" and "done" lines go to a list of their own, apart from the touches, though both kinds
    // carry a frame and may be mixed in one text. Here the text typed on frame 3 shares that frame
    // with a finger lifting.
    ASSERT_EQ(script.keyboard.size(), 2u);
    EXPECT_EQ(script.keyboard[0].frame, 3);
    EXPECT_EQ(script.keyboard[0].text, "good  day");
    EXPECT_TRUE(script.keyboard[1].done);
    // Two touches, the begin and the end of finger 0. The five events of the first parse are gone,
    // and the two keyboard lines are not counted here.
    EXPECT_EQ(script.events.size(), 2u);

    // A text that must be refused, paired with a fragment its error must contain. The fragment is
    // searched for, so it may leave out the line number or the rest of the wording.
    struct Case {
        const char* text;
        const char* message;
    };
    // The rows cover state as well as form. A finger must be up to begin and down to move, and
    // frames may not go back, as from 5 to 4, for touches and keyboard lines alike. The ranges are
    // tried just outside their edges: finger 16 where 15 is the highest, frame 0 where 1 is the
    // lowest. A coordinate must also be of a sensible size, since 5e9 is refused with the same
    // message as nan.
    const Case cases[] = {
        {"frames 0\n", "line 1: \"frames N\""},
        {"1 began 1 0 0\n1 began 1 0 0\n", "line 2: the finger is down already"},
        {"2 moved 1 0 0\n", "line 1: the finger is not down"},
        {"5 began 1 0 0\n4 ended 1 0 0\n", "line 2: frames go forward"},
        {"1 pressed 1 0 0\n", "the phase is began, moved or ended"},
        {"1 began 16 0 0\n", "a finger from 0 to 15"},
        {"1 began 1 nan 0\n", "X and Y are numbers"},
        {"1 began 1 5e9 0\n", "X and Y are numbers"},
        {"0 began 1 0 0\n", "a frame number from 1"},
        {"-3 began 1 0 0\n", "a frame number from 1"},
        {"1 began 1 0\n", "FRAME began|moved|ended FINGER X Y"},
        {"4 done now\n", "line 1: \"FRAME done\" takes nothing more"},
        {"5 type a\n4 done\n", "line 2: frames go forward"},
        {"0 type a\n", "a frame number from 1"},
    };
    // EXPECT keeps the loop going after a failed row, so one run reports every row that is wrong.
    for (const Case& c : cases) {
        EXPECT_FALSE(Sample::ParseTouchScript(c.text, script, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// A play's lines: every step form with its targets, quoted texts with escapes and the bound on waiting; mistakes
// name their line, and an application sent away must come back before anything else.
TEST(PlayScripts, EveryStepFormReadsAndMistakesNameTheirLine) {
    Sample::PlayScript play;
    std::string error;
    // The first line is a comment and each line after it is one step, so step i stands on line i +
    // 2. The checks below go by index: a step put in the middle shifts all those after it.
    ASSERT_TRUE(
        Sample::ParsePlayScript("# a play\n"
                                "tap \"UI Root/Panel/Start\"\n"
                                "tap label \"Say \\\"hi\\\" \\\\ there\" within 2.5\n"
                                "tap at 10 20.5\n"
                                "wait label \"OK\"\n"
                                "wait 3 frames\n"
                                "wait 1.5 s\n"
                                "screen MyPage within 300\n"
                                "type \"Ren  Aoi\"\n"
                                "done\n"
                                "app background\n"
                                "app foreground\n"
                                "expect popup\n"
                                "expect popup \"Error\"\n"
                                "expect browser\n"
                                "scene WorldSelect\n"
                                "capture home-1.png\n"
                                "tap link \"Close\"\n"
                                "hold at 480 320 for 0.5\n"
                                "tap at 480 320 until screen MyPage within 90\n"
                                "tap at 1 1 until label \"OK\"\n"
                                "tap at 1 1 until no theater\n"
                                "capture chest when \"Drops/Chest(Clone)\" within 180\n",
                                play, error))
        << error;
    ASSERT_EQ(play.steps.size(), 22u);
    using K = Sample::PlayStepKind;
    using T = Sample::PlayTargetKind;
    EXPECT_EQ(play.steps[0].kind, K::Tap);
    EXPECT_EQ(play.steps[0].target, T::Path);
    EXPECT_EQ(play.steps[0].text, "UI Root/Panel/Start");
    EXPECT_EQ(play.steps[0].line, 2);
    // No "within" was written, so this is the default bound on waiting.
    EXPECT_EQ(play.steps[0].within, 60);
    EXPECT_EQ(play.steps[1].target, T::Label);
    EXPECT_EQ(play.steps[1].text, "Say \"hi\" \\ there");
    EXPECT_EQ(play.steps[1].within, 2.5);
    EXPECT_EQ(play.steps[2].target, T::Point);
    EXPECT_FLOAT_EQ(play.steps[2].y, 20.5f);
    EXPECT_EQ(play.steps[3].kind, K::Wait);
    // What follows "wait" picks the kind: a target gives Wait, a number with "frames" gives
    // WaitFrames, and a number with "s" gives WaitSeconds. The number lands in a different field
    // for each of the last two.
    EXPECT_EQ(play.steps[4].kind, K::WaitFrames);
    EXPECT_EQ(play.steps[4].frames, 3);
    EXPECT_EQ(play.steps[5].kind, K::WaitSeconds);
    EXPECT_EQ(play.steps[5].seconds, 1.5);
    EXPECT_EQ(play.steps[6].kind, K::Screen);
    EXPECT_EQ(play.steps[6].within, 300);
    EXPECT_EQ(play.steps[7].text, "Ren  Aoi");  // spaces inside a text are kept
    EXPECT_EQ(play.steps[8].kind, K::Done);
    // The foreground step must follow: a play that ends with the application in the background is
    // refused, as a row in the table below shows.
    EXPECT_EQ(play.steps[9].app, Sample::PlayAppEvent::Background);
    EXPECT_EQ(play.steps[10].app, Sample::PlayAppEvent::Foreground);
    EXPECT_EQ(play.steps[11].text, "");
    EXPECT_EQ(play.steps[12].text, "Error");
    EXPECT_EQ(play.steps[13].kind, K::ExpectBrowser);
    EXPECT_EQ(play.steps[14].kind, K::Scene);
    EXPECT_EQ(play.steps[15].text, "home-1.png");
    // Besides the parsed fields, a step keeps its line as it was written, without the line break.
    EXPECT_EQ(play.steps[15].source, "capture home-1.png");
    EXPECT_EQ(play.steps[16].target, T::Link);
    EXPECT_EQ(play.steps[16].text, "Close");
    EXPECT_EQ(play.steps[17].kind, K::Hold);
    EXPECT_EQ(play.steps[17].target, T::Point);
    // The time after "for" uses the same field as "wait S s", and stays apart from the bound given
    // by "within".
    EXPECT_EQ(play.steps[17].seconds, 0.5);
    // "until" makes the step repeat. Its condition has its own kind, target and text, so the point
    // being tapped is kept beside it, and a "within" after the condition still fills the usual
    // bound.
    EXPECT_TRUE(play.steps[18].repeat);
    EXPECT_EQ(play.steps[18].untilKind, K::Screen);
    EXPECT_EQ(play.steps[18].untilText, "MyPage");
    EXPECT_EQ(play.steps[18].within, 90);
    EXPECT_EQ(play.steps[19].untilTarget, T::Label);
    EXPECT_EQ(play.steps[19].untilText, "OK");
    // "no theater" is a kind of its own, unlike "no" before a quoted path, which sets untilGone in
    // the second play below.
    EXPECT_EQ(play.steps[20].untilKind, K::NoTheater);
    // The two captures differ by "when". Without it the step is an ordinary one; with it the step
    // is marked standing, its name stays in text, and the awaited object's path goes to untilText.
    EXPECT_FALSE(play.steps[15].standing);
    EXPECT_EQ(play.steps[21].kind, K::Capture);
    EXPECT_TRUE(play.steps[21].standing);
    EXPECT_EQ(play.steps[21].text, "chest");
    EXPECT_EQ(play.steps[21].untilText, "Drops/Chest(Clone)");
    EXPECT_EQ(play.steps[21].within, 180);

    // A battle's two hands: a thumb down on the pad while the other finger holds the attack, again and again.
    ASSERT_TRUE(
        Sample::ParsePlayScript("press at 300 280 to 300 200\n"
                                "hold at 900 100 for 1 until no \"Enemies/Boss(Clone)\" within 90\n"
                                "hold at 900 100 for 0.5 until screen MyPage\n"
                                "lift\n"
                                "press at 10 20\n"
                                "wait no \"UI Root/WaitingRoomPanel\"\n"
                                "lift\n",
                                play, error))
        << error;
    // The seven steps replace the 22 of the first play. The second press is accepted because a
    // "lift" comes between the two; pressing again with the thumb still down is an error.
    ASSERT_EQ(play.steps.size(), 7u);
    EXPECT_EQ(play.steps[0].kind, K::Press);
    EXPECT_FLOAT_EQ(play.steps[0].x, 300);
    // A press has two points. "at 300 280 to 300 200" starts at y 280 and ends at y 200.
    EXPECT_FLOAT_EQ(play.steps[0].toY, 200);
    EXPECT_EQ(play.steps[1].kind, K::Hold);
    EXPECT_TRUE(play.steps[1].repeat);
    EXPECT_TRUE(play.steps[1].untilGone);
    EXPECT_EQ(play.steps[1].untilText, "Enemies/Boss(Clone)");
    // "for 1" and "within 90" do not mix: one second is the length of the hold, 90 the bound on
    // the step.
    EXPECT_EQ(play.steps[1].seconds, 1);
    EXPECT_EQ(play.steps[1].within, 90);
    EXPECT_FALSE(play.steps[2].untilGone);
    EXPECT_EQ(play.steps[2].untilKind, K::Screen);
    EXPECT_EQ(play.steps[3].kind, K::Lift);
    EXPECT_FLOAT_EQ(play.steps[4].toX, 10);  // without "to" the thumb stays where it went down
    EXPECT_FLOAT_EQ(play.steps[4].toY, 20);
    EXPECT_EQ(play.steps[5].kind, K::Wait);
    // A wait shares the untilGone flag with the repeating steps, but its path is in text and not
    // in untilText, because here the object is the step's own target.
    EXPECT_TRUE(play.steps[5].untilGone);
    EXPECT_EQ(play.steps[5].text, "UI Root/WaitingRoomPanel");

    // As in the touch test, the message is a fragment to be found in the error, so a row can pin
    // the line number or just the wording.
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"wait 1 frames\ntap\n", "play line 2: \"tap\" takes one target"},
        {"tap \"\"\n", "\"tap\" takes one target"},
        {"tap label OK\n", "\"tap\" takes one target"},
        {"tap at 1\n", "\"tap\" takes one target"},
        {"tap at 1 nan\n", "\"tap\" takes one target"},
        {"tap \"A\" \"B\"\n", "\"tap\" takes one target"},
        {"wait at 1 2\n", "\"wait\" takes an object or a label"},
        {"wait link \"Close\"\n", "\"wait\" takes an object or a label"},
        {"tap link \"\"\n", "\"tap\" takes one target"},
        {"hold at 1 2\n", "\"hold\" takes a target"},
        {"hold at 1 2 for 0\n", "\"hold\" takes a target"},
        {"hold link \"A\" for 1\n", "\"hold\" takes a target"},
        {"tap \"A\" until screen MyPage\n", "only \"tap at X Y\" and \"hold at X Y\" repeat"},
        {"wait label \"A\" until screen MyPage\n", "only \"tap at X Y\" and \"hold at X Y\" repeat"},
        {"tap at 1 2 until\n", "\"until\" takes"},
        {"tap at 1 2 until screen\n", "\"until\" takes"},
        {"wait 0 frames\n", "\"wait N frames\""},
        {"wait -1 s\n", "\"wait S s\""},
        {"tap \"A\" within 0\n", "\"within S\" takes seconds above 0"},
        {"tap \"A\" within inf\n", "\"within S\""},
        {"tap \"A\n", "a text without its closing quote"},
        {"tap \"A\"B\n", "a text runs into the next word"},
        {"tap \"A\\n\"\n", "a backslash in a text goes before"},
        {"type Ren\n", "\"type\" takes one quoted text"},
        {"done now\n", "\"done\" takes nothing more"},
        {"app sleep\n", "\"app\" takes resign"},
        {"expect dialog\n", "\"expect\" takes popup"},
        {"expect browser now\n", "\"expect browser\" takes nothing more"},
        {"screen\n", "\"screen\" takes a screen's name"},
        {"capture ../outside\n", "\"capture\" takes a name"},
        {"capture .hidden\n", "\"capture\" takes a name"},
        {"capture a/b\n", "\"capture\" takes a name"},
        {"capture \"a\"\n", "\"capture\" takes a name"},
        {"capture a when\n", "\"capture\" takes a name"},
        {"capture a when \"\"\n", "\"capture\" takes a name"},
        {"capture a when label \"A\"\n", "\"capture\" takes a name"},
        {"capture a if \"A\"\n", "\"capture\" takes a name"},
        {"jump\n", "play line 1: no step \"jump\""},
        {"app resign\ntap \"A\"\n", "play line 2: after \"app resign\""},
        {"app background\n", "the play ends with the application away"},
        {"hold \"A\" for 1 until screen MyPage\n", "\"hold at X Y\" repeat"},
        {"wait no label \"A\"\n", "\"wait\" takes one target"},
        {"tap at 1 2 until no label \"A\"\n", "\"until\" takes"},
        {"press \"A\"\nlift\n", "\"press\" takes at X Y"},
        {"press at 1 2 to 3\nlift\n", "\"press\" takes at X Y"},
        {"press at 1 2 until screen A\nlift\n", "only \"tap at X Y\" and \"hold at X Y\" repeat"},
        {"press at 1 2\npress at 3 4\n", "play line 2: a thumb is already down since line 1"},
        {"lift\n", "\"lift\" without a thumb down"},
        {"lift now\n", "\"lift\" takes nothing more"},
        {"wait 1 s\npress at 1 2\nwait 1 s\n", "play line 2: the play ends with this thumb down"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Sample::ParsePlayScript(c.text, play, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << ": " << error;
    }
    // A text past its bound, and more steps than the limit.
    EXPECT_FALSE(Sample::ParsePlayScript("type \"" + std::string(Sample::kMaxPlayText + 1, 'a') + "\"\n", play, error));
    // The text was one character over kMaxPlayText, the shortest that must be refused.
    EXPECT_NE(error.find("a text longer than"), std::string::npos) << error;
    std::string many;
    // The <= is deliberate: it writes kMaxPlaySteps + 1 lines, one more than a play may have.
    // "done" serves because it is a complete step with no arguments and may be repeated.
    for (size_t i = 0; i <= Sample::kMaxPlaySteps; ++i) many += "done\n";
    EXPECT_FALSE(Sample::ParsePlayScript(many, play, error));
    // The number is spelled out here while the loop uses the constant, so a new limit has to be
    // changed in this text too.
    EXPECT_NE(error.find("more than 10000 steps"), std::string::npos) << error;
}

}  // namespace
