#!/usr/bin/env bash
# Generates the sample bundle, runs the player on it and compares the output with the golden file.
# The build revision and the temporary folder are masked; UPDATE_GOLDEN=1 rewrites the file.
set -euo pipefail
generator="$1"; player="$2"; golden="$3"
work="$(mktemp -d)"
. "$(dirname "${BASH_SOURCE[0]}")/own-home.sh"
trap 'rm -rf "$work"' EXIT
"$generator" --bundle "$work" --levels 3 --objects 6 --behaviour-every 2 --script-every 2 >/dev/null
# A refresh period of 1/60 s and the display link's interval 2 (no target frame rate): 1/30 s a frame.
# The golden run keeps the null device, whose output does not depend on the machine's GL driver.
"$player" --data "$work" --frames 12 --dt 0.0166666667 --switch 2@7 --gfx null --trace-bodies >"$work/out.txt" 2>&1
sed -e "s|$work|DATA|g" -e 's/^\(Initialize engine version: [^ ]*\) (.*)$/\1 (REV)/' \
    -e 's/^\(-> registered mono modules\) .*$/\1 ADDRESS/' "$work/out.txt" >"$work/masked.txt"
if [[ "${UPDATE_GOLDEN:-}" == 1 ]]; then cp "$work/masked.txt" "$golden"; exit 0; fi
diff -u "$golden" "$work/masked.txt"

# A quiet start on every device: the sample run reports no error, assertion or exception.
clean_log() {
    grep -qx "logged 0 errors, 0 assertions, 0 exceptions, [0-9]* warnings" "$1" ||
        { echo "$2 reported errors:"; cat "$1"; exit 1; }
}
"$player" --data "$work" --frames 3 --gfx null --log-summary >"$work/null.txt" 2>&1
clean_log "$work/null.txt" "the null run"

# The OpenGL ES 3.0 device, the default: frames begin, clear, end and present on Mesa, and the frame
# and level lines are those of the golden run.
"$player" --data "$work" --frames 12 --dt 0.0166666667 --switch 2@7 --log-summary >"$work/gles3.txt" 2>&1
clean_log "$work/gles3.txt" "the ES 3 run"
grep -q "^Version:  OpenGL ES 3" "$work/gles3.txt" || { echo "no ES 3 context"; cat "$work/gles3.txt"; exit 1; }
grep -q "Creating OpenGL ES 3.0 graphics device" "$work/gles3.txt" || { echo "no ES 3 device"; cat "$work/gles3.txt"; exit 1; }
grep -q "^-> applicationWillTerminate()" "$work/gles3.txt" || { echo "the ES 3 run did not terminate"; exit 1; }
# The frame lines end with the device's draw calls and triangles: none on the null device, some on ES 3.
strip_draws() { grep -E "^(frame|switching) " "$1" | sed -e 's/ draws [0-9]* triangles [0-9]*$//'; }
diff <(strip_draws "$golden") <(strip_draws "$work/gles3.txt") ||
    { echo "the ES 3 run's frames differ from the golden run's"; exit 1; }
grep -qE "^frame 1 .* draws [1-9][0-9]* triangles [1-9][0-9]*$" "$work/gles3.txt" ||
    { echo "the ES 3 run counted no draws"; grep "^frame 1 " "$work/gles3.txt"; exit 1; }
if grep -q "^captured " "$work/gles3.txt"; then echo "a run without --capture captured"; exit 1; fi
# The context's extension list is printed only when asked for (--verbose, below).
if grep -q "GL_EXT_" "$work/gles3.txt"; then echo "a run without --verbose listed the GL extensions"; exit 1; fi

# Captures: the listed frames and every K-th one, as PNG files of the screen's size in the folder the
# run names at the end; a capture on the null device is refused.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }
"$player" --data "$work" --frames 6 --size 320x200 --capture 2,1,2 --capture-every 5 --capture-dir "$work/caps" \
    >"$work/capture.txt" 2>&1
grep -qx "captured 3 frames into $work/caps" "$work/capture.txt" || { echo "no capture report"; cat "$work/capture.txt"; exit 1; }
[[ "$(cd "$work/caps" && echo *.png)" == "frame-0001.png frame-0002.png frame-0005.png" ]] ||
    { echo "wrong capture files:"; ls "$work/caps"; exit 1; }
for f in "$work"/caps/*.png; do
    [[ "$(head -c 8 "$f" | od -An -tx1 | tr -d ' ')" == "89504e470d0a1a0a" ]] || { echo "$f is not a PNG"; exit 1; }
    [[ "$(png_size "$f")" == "320x200" ]] || { echo "$f is $(png_size "$f"), not 320x200"; exit 1; }
done
status=0
"$player" --data "$work" --frames 1 --gfx null --capture 1 >"$work/fail.txt" 2>&1 || status=$?
[[ $status -eq 2 ]] && grep -q "needs a GL device" "$work/fail.txt" || { echo "null capture not refused"; cat "$work/fail.txt"; exit 1; }
# Without a GL driver the run ends with the reason and status 1.
status=0
LIBGL_DRIVERS_PATH="$work/no-drivers" "$player" --data "$work" --frames 1 >"$work/fail.txt" 2>&1 || status=$?
[[ $status -eq 1 ]] && grep -q "^No OpenGL ES context could be made on this machine: " "$work/fail.txt" ||
    { echo "a missing GL driver was not reported (status $status)"; cat "$work/fail.txt"; exit 1; }
for bad in "--size 0x10" "--size 10" "--capture 0" "--capture 1,,2" "--capture-every 0" "--capture 1.5"; do
    status=0
    # shellcheck disable=SC2086
    "$player" --data "$work" --frames 1 $bad >/dev/null 2>&1 || status=$?
    [[ $status -eq 2 ]] || { echo "'$bad' was not refused (status $status)"; exit 1; }
done

# The OpenGL ES 2.0 device on the headless context: Mesa reports ES 2.0 and the frames run.
"$player" --data "$work" --frames 2 --gfx gles2 --log-summary >"$work/gles2.txt" 2>&1
clean_log "$work/gles2.txt" "the ES 2 run"
grep -q "^Version:  OpenGL ES 2.0" "$work/gles2.txt" || { echo "no ES 2.0 context"; cat "$work/gles2.txt"; exit 1; }
grep -q "^-> applicationWillTerminate()" "$work/gles2.txt" || { echo "the ES 2 run did not terminate"; exit 1; }
grep -q "Creating OpenGLES2.0 graphics device" "$work/gles2.txt" || { echo "no ES 2 device"; exit 1; }
grep -q "^frame 2 " "$work/gles2.txt" || { echo "the ES 2 run stopped early"; cat "$work/gles2.txt"; exit 1; }

# Output and errors piped together print each start-up line once (the system log's copy goes to the
# same pipe); with only the output piped the copy still reaches the error stream.
"$player" --data "$work" --frames 1 --verbose 2>&1 | cat >"$work/piped.txt"
extensions="$(grep -A1 "^Version:  " "$work/piped.txt" | sed -n 2p)"  # the extension list's first line
for line in "$(grep -m1 "^Renderer: " "$work/piped.txt")" "$extensions" "Creating OpenGL ES 3.0 graphics device" \
    "$(grep -m1 "^Requesting Resolution: " "$work/piped.txt")" "$(grep -m1 "^Initialize engine" "$work/piped.txt")"; do
    [[ -n "$line" && "$(grep -cxF -- "$line" "$work/piped.txt")" == 1 ]] ||
        { echo "'$line' not printed once:"; cat "$work/piped.txt"; exit 1; }
done
"$player" --data "$work" --frames 1 2>"$work/syslog.txt" | cat >/dev/null
grep -q "^Creating OpenGL ES 3.0 graphics device" "$work/syslog.txt" || { echo "no system log copy"; exit 1; }

# The data folder itself names its bundle, also relative; a missing or corrupt one ends the player
# with status 1.
"$player" --data "$work/Data" --frames 1 >/dev/null 2>&1
(cd "$work" && "$player" --data Data --frames 1 >/dev/null 2>&1)
expect_failure() {
    local status=0
    "$player" --data "$1" --frames 1 >"$work/fail.txt" 2>&1 || status=$?
    if [[ $status -ne 1 ]]; then echo "expected status 1 for $1, got $status"; cat "$work/fail.txt"; exit 1; fi
    grep -q "$2" "$work/fail.txt" || { echo "missing '$2' for $1"; cat "$work/fail.txt"; exit 1; }
}
expect_failure "$work/none" "does not exist"
mkdir "$work/empty"
expect_failure "$work/empty" "No mainData file was found, quitting player!"
grep -q "^   engine intialization failed$" "$work/fail.txt" || { echo "no start-up failure text"; cat "$work/fail.txt"; exit 1; }
head -c 600 "$work/Data/mainData" >"$work/cut" && mv "$work/cut" "$work/Data/mainData"
expect_failure "$work/Data" "PlayerInitEngineNoGraphics settings"
# A start level cut short on disk (level 1 is the file level0): the reader says why, once, and the
# load fails with status 1.
"$generator" --bundle "$work/Cut" --levels 2 --objects 2 >/dev/null
head -c 12 "$work/Cut/Data/level0" >"$work/cut" && mv "$work/cut" "$work/Cut/Data/level0"
expect_failure "$work/Cut" "Level 1 could not be loaded"
grep -c "The file 'level0' could not be read: the file is too short to hold a header." "$work/fail.txt" | grep -qx 1 ||
    { echo "the cut level was not reported once with its reason"; cat "$work/fail.txt"; exit 1; }

# Engine flags reach the engine's command line; the player's own options still parse around them.
"$player" --data "$work" -batchmode --frames 1 -fmoddebuglevel 2 >"$work/batch.txt" 2>&1 || true
grep -q "^command line: batch mode$" "$work/batch.txt" || { echo "-batchmode did not reach the engine"; cat "$work/batch.txt"; exit 1; }
if grep -q "^command line:" "$work/out.txt"; then echo "an interactive run reported a batch command line"; exit 1; fi
