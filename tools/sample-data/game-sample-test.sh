#!/bin/sh
# The game sample is reproducible: two runs of the generator write the same files, byte for byte, and the
# master database's version file names the MD5 of the file beside it. The runs use different numbers of
# worker threads (one, four, or one a core for the shared copy): the output does not depend on them.
set -e
generator="$1"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# A run of the generator that fails ends the test saying which and with what the generator said (set -e would end
# it silently, its log going with the folder).
failed() {
    echo "$1 of the generator failed:"
    tail -20 "$2"
    exit 1
}
# Under ctest the first run is the one the player's tests copy (MORVA_TEST_GAME_SAMPLE), written once per run.
a="${MORVA_TEST_GAME_SAMPLE:-}"
if [ -z "$a" ] || [ ! -d "$a" ]; then
    a="$out/a"
    "$generator" --game --jobs 4 --bundle "$a/bundle" --server "$a/server" --certs "$a/certs" > "$out/a.log" 2>&1 ||
        failed "the first run" "$out/a.log"
fi
"$generator" --game --jobs 1 --bundle "$out/b/bundle" --server "$out/b/server" --certs "$out/b/certs" > "$out/b.log" 2>&1 ||
    failed "the second run" "$out/b.log"
diff -r "$a" "$out/b" || { echo "the two runs wrote different files (above)"; exit 1; }
test -s "$a/bundle/Data/mainData"
test -s "$a/bundle/Data/deployment.json"
hash=$(md5sum "$a/server/master/master.db" | cut -d' ' -f1)
grep -q "\"hash\":\"$hash\"" "$a/server/master/version.json"
# Another seed makes other keys, so other enciphered files.
"$generator" --game --bundle "$out/c/bundle" --server "$out/c/server" --seed other > "$out/c.log" 2>&1 ||
    failed "the run with another seed" "$out/c.log"
! cmp -s "$a/server/master/master.db" "$out/c/server/master/master.db"
