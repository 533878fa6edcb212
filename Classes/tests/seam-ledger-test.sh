#!/usr/bin/env bash
# The ledger of seams: the game sample's player (null device) lists, before it shuts down, every seam of the player
# loop, the player, level loading and the shell with whether it is filled; each seam the engine wires must be filled,
# the ones left empty on purpose are named with their reason, and a seam in neither list fails the test, so a new
# seam is sorted into one of them when it is made.
set -euo pipefail
generator="$1"; player="$2"
work="$(mktemp -d)"
. "$(dirname "${BASH_SOURCE[0]}")/own-home.sh"
trap 'rm -rf "$work"' EXIT
export MORVA_USER_DEFAULTS="$work/UserDefaults.prefs" MORVA_KEY_STORE="$work/KeyStore.items"
. "$(dirname "${BASH_SOURCE[0]}")/game-sample-copy.sh"
game_sample_into "$generator" "$work"
"$player" --data "$work/bundle" --level 0 --gfx null --frames 30 --list-seams >"$work/run.txt" 2>&1 ||
    { echo "the player ended with status $?"; tail -20 "$work/run.txt"; exit 1; }

wired=(
    # The loop's per-frame steps of the animation, physics, navigation and canvas modules.
    loop.AnimatorFixedUpdateSecondPass loop.AnimatorUpdateSecondPass loop.AnimatorUpdateFirstPass
    loop.AnimatorFixedUpdateFirstPass loop.PhysicsFixedUpdate loop.PhysicsInterpolate loop.PhysicsZeroTimeStep
    loop.ClothUpdate loop.PhysicsResetInterpolatedPoses loop.Physics2DInterpolate loop.Physics2DFixedUpdate
    loop.NavMeshUpdate loop.AnimationUpdate loop.CanvasUpdateWorldSpace loop.CanvasUpdateCameraSpace
    loop.CanvasRenderOverlays loop.CanvasFitToScreen loop.CanvasFollowCameras loop.CanvasSendWillRender
    # The shell's services to the player.
    player.presentFrame player.startGraphics player.acquireGraphicsContext player.releaseGraphicsContext
    player.queryGraphicsInvalidState player.targetFrameRateChanged player.playerPrefsGetInt
    player.setCursorInsideWindow player.setPausedFlagAndResume player.applyPendingResolution
    player.deliverPendingApplicationEvents player.deliverPluginMessages player.deliverGameCenterCallback
    player.playerPrefsSync player.shutdownInputState player.waitForScreenshotWriter player.sendHardwareStats
    player.releaseHardwareStatsRequest player.deviceGeneration
    # Graphics, transfers, rendering, particles, GUI and skinning.
    player.supportsLinearColorSpace player.checkGraphicsCapabilities player.updateWebRequests player.updateWebStreams
    "player.releaseUnusedFrameResources.invisible renderers" "player.releaseUnusedFrameResources.render-texture pool"
    "player.releaseUnusedFrameResources.text meshes" player.sendMouseEvents player.updateParticleEmitters
    player.clearIntermediateRenderers player.renderCameras player.guiRepaint player.drawSystemViews
    player.guiDispatchInputEvents
    player.particlesBeginUpdate player.particlesEndUpdate "player.finishParticlesAndUpdateRenderers.particle jobs"
    "player.finishParticlesAndUpdateRenderers.renderer updates" player.updateSkinnedMeshes
    "player.frameEndCleanup.glyph frame counter" "player.frameEndCleanup.failed shader programs"
    "player.frameEndCleanup.finalizer hand-offs" "player.cleanupFrameCaches.text meshes"
    "player.cleanupFrameCaches.render-texture pool"
    # Loading, video textures and the procedural-material queue's do-nothing answers.
    player.updatePreloading player.loadFirstLevel player.stopPreloadManager player.destroyPreloadManager
    player.uploadPendingTextures player.updateAllVideoTextures player.pauseAllVideoTextures
    player.reloadAllVideoTextures player.updateProceduralQueue player.proceduralBatchBusy player.beginProceduralBatch
    player.waitForProceduralBatch
    # Level loading: the keyboard, video textures, the caches and the managed heap after a load, particles, physics
    # and lightmaps.
    level.hideKeyboard level.pauseVideoTextures "level.afterLevelLoadedCaches.text meshes"
    "level.afterLevelLoadedCaches.system views" "level.afterLevelLoadedCaches.render-texture pool" level.collectScriptingGarbage level.updateParticles
    level.reawakePhysics level.mergeLightmapSettings
    # The shell's views, displays, keyboard, movies, sensors and touches.
    shell.initializeRenderingViewForAPI shell.createViewHierarchy shell.releaseViewHierarchy shell.showGameUI
    shell.updateOrientationFromSplash shell.checkOrientationRequest shell.recreateSurfaceIfNeeded shell.recreateSurface
    shell.contentOrientation shell.initializeDisplayManager shell.updateDisplayListInMorva shell.prepareFrameRendering
    shell.teardownRendering shell.presentDisplays shell.initRenderingForAPI shell.mainDisplaySurface
    shell.recreateMainDisplaySurface shell.allowScreenshot shell.initializeKeyboard shell.keyboardStartReorientation
    shell.keyboardFinishReorientation shell.stopPlayingMovie shell.loadGameControllerFramework
    shell.startMotionSensors shell.stopMotionSensors shell.initInputState shell.readMotionSensors
    shell.advanceTouchFrame
)
# Empty on purpose, each with its reason.
declare -A unwired=(
    ["player.cleanupFrameCaches.shader property cache"]="interned property names keep their numbers for the process and go with the name tables at exit"
)

declare -A seen=()
failed=0
while IFS= read -r line; do
    name="${line#seam: }"
    state="${name##* }"
    name="${name% *}"
    seen["$name"]="$state"
done < <(grep '^seam: ' "$work/run.txt")
[[ ${#seen[@]} -gt 0 ]] || { echo "the player listed no seams"; tail -20 "$work/run.txt"; exit 1; }
declare -A known=()
for name in "${wired[@]}"; do
    known["$name"]=1
    case "${seen[$name]:-missing}" in
    installed) ;;
    missing) echo "the wired seam $name is not in the player's list"; failed=1 ;;
    *) echo "the wired seam $name is empty"; failed=1 ;;
    esac
done
for name in "${!unwired[@]}"; do
    known["$name"]=1
    [[ "${seen[$name]:-missing}" != missing ]] || { echo "the unwired seam $name is not in the player's list"; failed=1; }
done
for name in "${!seen[@]}"; do
    [[ -n "${known[$name]:-}" ]] || { echo "the seam $name (${seen[$name]}) is in neither list"; failed=1; }
done
exit "$failed"
