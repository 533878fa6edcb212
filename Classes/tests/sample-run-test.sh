#!/usr/bin/env bash
# Generates the sample bundle, runs the player on it and compares the output with the golden file.
# The build revision and the temporary folder are masked; UPDATE_GOLDEN=1 rewrites the file.
set -euo pipefail
generator="$1"; player="$2"; golden="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$generator" --bundle "$work" --levels 3 --objects 6 --behaviour-every 2 --script-every 2 >/dev/null
# A refresh period of 1/60 s and the display link's interval 2 (no target frame rate): 1/30 s a frame.
# The golden run keeps the null device, whose output does not depend on the machine's GL driver.
"$player" --data "$work" --frames 12 --dt 0.0166666667 --switch 2@7 --gfx null >"$work/out.txt" 2>&1
# The scripting manager's reports of engine API classes and members not written yet are left out:
# they shrink as the API grows (each is a message line and three lines of report tail).
awk '/^(Unable to find (type|method|field) |Mono Class .* couldn.t be found!)/ { skip = 4 } skip > 0 { skip--; next } { print }' \
    "$work/out.txt" |
    sed -e "s|$work|DATA|g" -e 's/^\(Initialize engine version: [^ ]*\) (.*)$/\1 (REV)/' \
        -e 's/^\(-> registered mono modules\) .*$/\1 ADDRESS/' >"$work/masked.txt"
if [[ "${UPDATE_GOLDEN:-}" == 1 ]]; then cp "$work/masked.txt" "$golden"; exit 0; fi
diff -u "$golden" "$work/masked.txt"

# The OpenGL ES 3.0 device, the default: frames begin, clear, end and present on Mesa, and the frame
# and level lines are those of the golden run.
"$player" --data "$work" --frames 12 --dt 0.0166666667 --switch 2@7 >"$work/gles3.txt" 2>&1
grep -q "^Version:  OpenGL ES 3" "$work/gles3.txt" || { echo "no ES 3 context"; cat "$work/gles3.txt"; exit 1; }
grep -q "Creating OpenGL ES 3.0 graphics device" "$work/gles3.txt" || { echo "no ES 3 device"; cat "$work/gles3.txt"; exit 1; }
grep -q "^-> applicationWillTerminate()" "$work/gles3.txt" || { echo "the ES 3 run did not terminate"; exit 1; }
diff <(grep -E "^(frame|switching) " "$golden") <(grep -E "^(frame|switching) " "$work/gles3.txt") ||
    { echo "the ES 3 run's frames differ from the golden run's"; exit 1; }

# The OpenGL ES 2.0 device on the headless context: Mesa reports ES 2.0 and the frames run.
"$player" --data "$work" --frames 2 --gfx gles2 >"$work/gles2.txt" 2>&1
grep -q "^Version:  OpenGL ES 2.0" "$work/gles2.txt" || { echo "no ES 2.0 context"; cat "$work/gles2.txt"; exit 1; }
grep -q "^-> applicationWillTerminate()" "$work/gles2.txt" || { echo "the ES 2 run did not terminate"; exit 1; }
grep -q "Creating OpenGLES2.0 graphics device" "$work/gles2.txt" || { echo "no ES 2 device"; exit 1; }
grep -q "^frame 2 " "$work/gles2.txt" || { echo "the ES 2 run stopped early"; cat "$work/gles2.txt"; exit 1; }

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
