/*
 * Takes a snapshot of three callback records, the player loop's, the player's and level loading's,
 * as a flat list of names and filled flags. A plain pointer gets one entry from its own line,
 * while AddSteps expands a shared step list into one entry per step. Compile-time size checks tie
 * the hand-written lines to the records, so the two have to change together. None of the seams is
 * called, and one filled after the call shows up only in the next list.
 */
#include "Runtime/Player/SeamLedger.h"

#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerSeams.h"

namespace {
// Expands one step list under the prefix in list. Step is deduced from the seams argument, so a
// new kind of step list needs a GetPlayerSeamStepName that accepts its enum before it can be
// passed here.
template <class Step>
void AddSteps(std::vector<SeamEntry>& out, const char* list, const PlayerSeamList<Step>& seams) {
    // The bound is the list's own step count, so a new step appears in the ledger without another
    // line here.
    for (size_t i = 0; i < PlayerSeamList<Step>::kStepCount; ++i) {
        // The cast relies on the enumerators running from 0 to kStepCount - 1 without gaps.
        const Step step = static_cast<Step>(i);
        // The prefix becomes a std::string first because two character pointers can't be joined
        // with +. With the prefix "player.frameEndCleanup" and a step named X, the entry reads
        // "player.frameEndCleanup.X".
        out.push_back({std::string(list) + "." + GetPlayerSeamStepName(step), seams.Get(step) != nullptr});
    }
}

// A record that gains a member breaks these: its new seam gets its line below.
static_assert(sizeof(PlayerLoopCallbacks) == 19 * sizeof(void*));
// The 45 pointers match the 45 single player entries below, and the four step lists match the four
// player calls to AddSteps. The two ints are no seams, so they count towards the size but get no
// entry. With 8-byte pointers the part before the lists is 45 * 8 + 2 * 4 = 368 bytes; one more
// pointer makes it 376 and the check fails. Raise the count only together with a new entry.
static_assert(sizeof(PlayerSeams) == 45 * sizeof(void*) + 2 * sizeof(int) + sizeof(PlayerSeamList<ReleaseUnusedStep>) +
                                         sizeof(PlayerSeamList<FinishParticlesStep>) +
                                         sizeof(PlayerSeamList<FrameEndCleanupStep>) +
                                         sizeof(PlayerSeamList<CleanupFrameCachesStep>));
static_assert(sizeof(LevelLoadingHooks) == 6 * sizeof(void*) + sizeof(PlayerSeamList<AfterLevelLoadedStep>));
}  // namespace

// Builds the list afresh on each call, in a fixed order: loop, player, level. Its length is 19 +
// 45 + 6 = 70 single entries plus the step counts of the five shared lists. Look entries up by
// name, since positions after the first step list shift whenever a step is added.
std::vector<SeamEntry> ListPlayerSeams() {
    std::vector<SeamEntry> out;
    const PlayerLoopCallbacks& loop = GetPlayerLoopCallbacks();
    out.push_back({"loop.AnimatorFixedUpdateSecondPass", loop.AnimatorFixedUpdateSecondPass != nullptr});
    out.push_back({"loop.AnimatorUpdateSecondPass", loop.AnimatorUpdateSecondPass != nullptr});
    out.push_back({"loop.AnimatorUpdateFirstPass", loop.AnimatorUpdateFirstPass != nullptr});
    out.push_back({"loop.AnimatorFixedUpdateFirstPass", loop.AnimatorFixedUpdateFirstPass != nullptr});
    out.push_back({"loop.PhysicsFixedUpdate", loop.PhysicsFixedUpdate != nullptr});
    out.push_back({"loop.PhysicsInterpolate", loop.PhysicsInterpolate != nullptr});
    out.push_back({"loop.PhysicsZeroTimeStep", loop.PhysicsZeroTimeStep != nullptr});
    out.push_back({"loop.ClothUpdate", loop.ClothUpdate != nullptr});
    out.push_back({"loop.PhysicsResetInterpolatedPoses", loop.PhysicsResetInterpolatedPoses != nullptr});
    out.push_back({"loop.Physics2DInterpolate", loop.Physics2DInterpolate != nullptr});
    out.push_back({"loop.Physics2DFixedUpdate", loop.Physics2DFixedUpdate != nullptr});
    out.push_back({"loop.NavMeshUpdate", loop.NavMeshUpdate != nullptr});
    out.push_back({"loop.AnimationUpdate", loop.AnimationUpdate != nullptr});
    out.push_back({"loop.CanvasUpdateWorldSpace", loop.CanvasUpdateWorldSpace != nullptr});
    out.push_back({"loop.CanvasUpdateCameraSpace", loop.CanvasUpdateCameraSpace != nullptr});
    out.push_back({"loop.CanvasRenderOverlays", loop.CanvasRenderOverlays != nullptr});
    out.push_back({"loop.CanvasFitToScreen", loop.CanvasFitToScreen != nullptr});
    out.push_back({"loop.CanvasFollowCameras", loop.CanvasFollowCameras != nullptr});
    out.push_back({"loop.CanvasSendWillRender", loop.CanvasSendWillRender != nullptr});
    const PlayerSeams& seams = GetPlayerSeams();
    out.push_back({"player.presentFrame", seams.presentFrame != nullptr});
    out.push_back({"player.startGraphics", seams.startGraphics != nullptr});
    out.push_back({"player.acquireGraphicsContext", seams.acquireGraphicsContext != nullptr});
    out.push_back({"player.releaseGraphicsContext", seams.releaseGraphicsContext != nullptr});
    out.push_back({"player.queryGraphicsInvalidState", seams.queryGraphicsInvalidState != nullptr});
    out.push_back({"player.targetFrameRateChanged", seams.targetFrameRateChanged != nullptr});
    out.push_back({"player.playerPrefsGetInt", seams.playerPrefsGetInt != nullptr});
    out.push_back({"player.setCursorInsideWindow", seams.setCursorInsideWindow != nullptr});
    out.push_back({"player.setPausedFlagAndResume", seams.setPausedFlagAndResume != nullptr});
    out.push_back({"player.applyPendingResolution", seams.applyPendingResolution != nullptr});
    out.push_back({"player.deliverPendingApplicationEvents", seams.deliverPendingApplicationEvents != nullptr});
    out.push_back({"player.deliverPluginMessages", seams.deliverPluginMessages != nullptr});
    out.push_back({"player.deliverGameCenterCallback", seams.deliverGameCenterCallback != nullptr});
    out.push_back({"player.playerPrefsSync", seams.playerPrefsSync != nullptr});
    out.push_back({"player.shutdownInputState", seams.shutdownInputState != nullptr});
    out.push_back({"player.waitForScreenshotWriter", seams.waitForScreenshotWriter != nullptr});
    out.push_back({"player.sendHardwareStats", seams.sendHardwareStats != nullptr});
    out.push_back({"player.releaseHardwareStatsRequest", seams.releaseHardwareStatsRequest != nullptr});
    out.push_back({"player.supportsLinearColorSpace", seams.supportsLinearColorSpace != nullptr});
    out.push_back({"player.checkGraphicsCapabilities", seams.checkGraphicsCapabilities != nullptr});
    out.push_back({"player.updateWebRequests", seams.updateWebRequests != nullptr});
    out.push_back({"player.updateWebStreams", seams.updateWebStreams != nullptr});
    // The steps take their place among the single entries. The 19 loop entries and 22 player
    // entries come first, so these start at index 41; with three steps, player.sendMouseEvents
    // would land at index 44.
    AddSteps(out, "player.releaseUnusedFrameResources", seams.releaseUnusedFrameResources);
    out.push_back({"player.sendMouseEvents", seams.sendMouseEvents != nullptr});
    out.push_back({"player.updateParticleEmitters", seams.updateParticleEmitters != nullptr});
    out.push_back({"player.clearIntermediateRenderers", seams.clearIntermediateRenderers != nullptr});
    out.push_back({"player.renderCameras", seams.renderCameras != nullptr});
    out.push_back({"player.guiRepaint", seams.guiRepaint != nullptr});
    out.push_back({"player.drawSystemViews", seams.drawSystemViews != nullptr});
    out.push_back({"player.guiDispatchInputEvents", seams.guiDispatchInputEvents != nullptr});
    out.push_back({"player.particlesBeginUpdate", seams.particlesBeginUpdate != nullptr});
    out.push_back({"player.particlesEndUpdate", seams.particlesEndUpdate != nullptr});
    AddSteps(out, "player.finishParticlesAndUpdateRenderers", seams.finishParticlesAndUpdateRenderers);
    out.push_back({"player.updateSkinnedMeshes", seams.updateSkinnedMeshes != nullptr});
    AddSteps(out, "player.frameEndCleanup", seams.frameEndCleanup);
    AddSteps(out, "player.cleanupFrameCaches", seams.cleanupFrameCaches);
    out.push_back({"player.updatePreloading", seams.updatePreloading != nullptr});
    out.push_back({"player.loadFirstLevel", seams.loadFirstLevel != nullptr});
    out.push_back({"player.stopPreloadManager", seams.stopPreloadManager != nullptr});
    out.push_back({"player.destroyPreloadManager", seams.destroyPreloadManager != nullptr});
    out.push_back({"player.uploadPendingTextures", seams.uploadPendingTextures != nullptr});
    out.push_back({"player.updateAllVideoTextures", seams.updateAllVideoTextures != nullptr});
    out.push_back({"player.pauseAllVideoTextures", seams.pauseAllVideoTextures != nullptr});
    out.push_back({"player.reloadAllVideoTextures", seams.reloadAllVideoTextures != nullptr});
    out.push_back({"player.updateProceduralQueue", seams.updateProceduralQueue != nullptr});
    out.push_back({"player.proceduralBatchBusy", seams.proceduralBatchBusy != nullptr});
    out.push_back({"player.beginProceduralBatch", seams.beginProceduralBatch != nullptr});
    out.push_back({"player.waitForProceduralBatch", seams.waitForProceduralBatch != nullptr});
    out.push_back({"player.deviceGeneration", seams.deviceGeneration != nullptr});
    const LevelLoadingHooks& level = GetLevelLoadingHooks();
    out.push_back({"level.hideKeyboard", level.hideKeyboard != nullptr});
    out.push_back({"level.pauseVideoTextures", level.pauseVideoTextures != nullptr});
    // A step list can be partly filled, so each step carries its own flag and one empty step does
    // not hide the others.
    AddSteps(out, "level.afterLevelLoadedCaches", level.afterLevelLoadedCaches);
    out.push_back({"level.collectScriptingGarbage", level.collectScriptingGarbage != nullptr});
    out.push_back({"level.updateParticles", level.updateParticles != nullptr});
    out.push_back({"level.reawakePhysics", level.reawakePhysics != nullptr});
    out.push_back({"level.mergeLightmapSettings", level.mergeLightmapSettings != nullptr});
    return out;
}
