#!/usr/bin/env bash
# The "ImageEffects" level on the ES 3 device: the run is quiet; the stand-in script switches the camera's
# effects on one at a time in their order, ten frames each from the level's first frame (frame 0): the
# capture at frame 10 k shows effect k (frame 340 the first again), and each differs from the plain view
# (the accumulation motion blur on its first frame, its history restarted) except the two motion blurs, which
# have seen no motion yet on the frame they come on (the camera's turn is at the same point on every such
# frame).
set -euo pipefail
generator="$1"; player="$2"; diff_tool="$3"
work="$(mktemp -d)"
. "$(dirname "${BASH_SOURCE[0]}")/own-home.sh"
trap 'rm -rf "$work"' EXIT
"$generator" --bundle "$work/bundle" --levels 1 --objects 1 --described-levels >/dev/null 2>&1 ||
    { echo "the generator failed"; exit 1; }
"$player" --data "$work/bundle" --level ImageEffects --frames 340 --capture-every 10 --capture-dir "$work/frames" \
    --log-summary >"$work/run.txt" 2>&1 || { echo "the run failed"; cat "$work/run.txt"; exit 1; }
grep -qx "logged 0 errors, 0 assertions, 0 exceptions, 0 warnings" "$work/run.txt" ||
    { echo "the run reported problems:"; grep -v "^frame " "$work/run.txt"; exit 1; }
expected="ColorCorrectionEffect GrayscaleEffect SepiaToneEffect TwirlEffect VortexEffect BlurEffect GlowEffect
MotionBlur ContrastStretchEffect NoiseEffect SSAOEffect Bloom BloomAndLensFlares Blur FastBloom TiltShiftHdr
SunShafts DepthOfField34 DepthOfFieldScatter CameraMotionBlur ColorCorrectionCurves ColorCorrectionLut Tonemapping ContrastEnhance
AmbientObscurance Crease EdgeDetectEffectNormals GlobalFog Fisheye Vignetting NoiseAndGrain ScreenOverlay
AntialiasingAsPostEffect FastGlow"
shown="$(sed -n 's/^ImageEffects: //p' "$work/run.txt" | tr '\n' ' ')"
[[ "$shown" == "$(echo $expected) ColorCorrectionEffect " ]] || { echo "effects shown: $shown"; echo "expected: $(echo $expected)"; exit 1; }
plain="$work/frames/frame-0070.png"  # motion blur over a still view
k=0
for name in $expected; do
  frame="$(printf '%s/frames/frame-%04d.png' "$work" $(( k == 0 ? 340 : k * 10 )))"
  k=$((k + 1))
  [[ "$name" == MotionBlur || "$name" == CameraMotionBlur ]] && continue
  if "$diff_tool" "$frame" "$plain" --tolerance 3 --max-differing 0.002 >/dev/null; then
    echo "$name did not change the picture ($frame)"; exit 1
  fi
done
