#pragma once
// The sample character's model clips. The run clip, a legacy clip that bobs the model's "mdl" child, calls
// PostEvent mid-stride with the step sound's name, which the model's AnimationSound plays on the model. The other
// states' clips and the animator controller are what the menu and the battles ask for by the names the motion
// setting gives.

#include <string>
#include <vector>

class AnimatorController;
namespace Morva {
class AnimationClip;
}

namespace SampleData {

constexpr const char* kSampleStepSound = "se_sample_step";

Morva::AnimationClip* MakeSampleCharacterRunClip();

// A state of the sample character's motion setting ("Idle") and its clip's name ("ch10001_base_00_idle"); the
// Run state's clip is the run clip.
struct SampleCharacterState {
    const char* state;
    const char* clip;
};
const std::vector<SampleCharacterState>& SampleCharacterStates();
// A still bob of one second under the clip's name, for a state other than Run.
Morva::AnimationClip* MakeSampleCharacterStateClip(const std::string& name);
// A battle state's clip: a generic clip whose length holds the events the motion setting adds at run time (the
// animator only plays and fires events of clips with a muscle clip), its only curve an attack's lunge of "Root/center"
// (0.4 forward by 0.3 s, the battle character's root motion). Attacks and the death play once, the skill for two
// seconds, the rest loop.
// With `pelvisHeight` above 0 the clip also poses a figure's limbs for the state (SampleFigurePose), its pelvis that
// high at rest.
Morva::AnimationClip* MakeSampleBattleStateClip(const std::string& name, const std::string& state,
                                                float pelvisHeight = 0.0f);

// The bones every figure's body hangs on (SampleFigures.h), below the model's "mdl": pelvis, chest, neck, left and
// right arm, left and right leg, in that order. The playables share one skeleton, so one controller's clips fit all.
const std::vector<std::string>& SampleFigureBonePaths();
enum SampleFigureBone { kPelvis, kChest, kNeck, kArmL, kArmR, kLegL, kLegR, kFigureBones };
// The playables stand 1.2 high (the home page's camera sees a model of that height whole), the pelvis here.
constexpr float kSampleCharacterPelvis = 0.56f;
// "Root/center"'s rest height above a model's root, which the attacks' lunge keeps.
constexpr float kSampleCenterHeight = 0.9f;
// A figure's pose at `time` seconds into a state's motion: each bone's rotation (degrees about x, then z, then y,
// in its parent's frame; a figure faces +z) and how far the pelvis has sunk towards lying (0 standing, 1 down).
struct SampleFigurePose {
    float euler[7][3] = {};
    float down = 0.0f;
};
SampleFigurePose SampleFigurePoseAt(const std::string& state, float time);
// A generic clip without curves that plays once for `length` seconds, for events the animator fires.
Morva::AnimationClip* MakeSampleOneShotClip(const std::string& name, float length);
// The same calling `function` on its animator's object at `at` seconds.
Morva::AnimationClip* MakeSampleOneShotEventClip(const std::string& name, float length, float at, const char* function);
// One state per motion-setting state playing its clip (the first, Idle, the default), named as the setting names
// the controller. Refers to the clips by instance id: keep them with it. The attacks (Attack1-3, Sp1) go back
// to Idle at their clip's end, as the battle's attack state waits for, and so do an enemy's attack readinesses
// (Attack1Ready-3Ready: the enemy strikes once its ready motion has left the state) and its StandUp.
// The same for any states: state i plays clip i.
// With runsOnIsRunning the bool parameter "IsRunning" moves Idle to Run and back (as a playable character's
// controller does while the battle moves it).
AnimatorController* MakeSampleController(const std::string& name, const std::vector<std::string>& stateNames,
                                         const std::vector<Morva::AnimationClip*>& stateClips,
                                         bool runsOnIsRunning = false);
// The soul bomb's wooden box: "Idle" shows the intact mesh "wood_box_01_master/wood_box_01_mdl", "Broke" (played
// once, holding its end) the broken "wood_box_02_mdl" in its place, by the meshes' active states. The clips are
// appended to `clips`; keep them with the controller.
AnimatorController* MakeSampleWoodBoxController(std::vector<Morva::AnimationClip*>& clips);
// A UI panel's clip: the animated object's own local position (or, with `scale`, its local scale on x and y),
// linear between keys (time, x, y), held after the last; "Finished" (the animator-finished bridge's) at
// `finishedAt` when it is not negative. Looping clips start over at the last key's time.
struct SampleUiKey {
    float time, x, y;
};
Morva::AnimationClip* MakeSampleUiClip(const std::string& name, const std::vector<SampleUiKey>& keys, bool scale,
                                       float finishedAt, bool loop);
// A quest enemy's or boss's controller under its setting's controller name: state i plays a battle state clip
// (MakeSampleBattleStateClip) named clipNames[i], appended to `clips` (keep them with the controller). The setting's
// hit windows are events the battle adds to these clips, which the animator fires.
AnimatorController* MakeSampleBattleModelController(const std::string& name, const std::vector<std::string>& stateNames,
                                                    const std::vector<std::string>& clipNames,
                                                    std::vector<Morva::AnimationClip*>& clips,
                                                    float pelvisHeight = 0.0f);
AnimatorController* MakeSampleCharacterController(const std::string& name,
                                                  const std::vector<Morva::AnimationClip*>& stateClips);
// Waits in "Idle" (no motion) until the trigger, plays the clip once in a state named after the trigger and goes
// back to "Idle" at the clip's end. Refers to the clip by instance id: keep the clip with it.
AnimatorController* MakeSampleTriggeredController(const std::string& name, const std::string& trigger,
                                                  Morva::AnimationClip* clip);

}  // namespace SampleData
