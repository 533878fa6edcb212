#!/bin/sh
# The game sample is reproducible: two runs of the generator write the same files, byte for byte, and the
# master database's version file names the MD5 of the file beside it.
set -e
generator="$1"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$generator" --game --bundle "$out/a/bundle" --server "$out/a/server" > "$out/a.log" 2>&1
"$generator" --game --bundle "$out/b/bundle" --server "$out/b/server" > "$out/b.log" 2>&1
diff -r "$out/a" "$out/b"
test -s "$out/a/bundle/Data/mainData"
test -s "$out/a/bundle/Data/deployment.json"
hash=$(md5sum "$out/a/server/master/master.db" | cut -d' ' -f1)
grep -q "\"hash\":\"$hash\"" "$out/a/server/master/version.json"
# Another seed makes other keys, so other enciphered files.
"$generator" --game --bundle "$out/c/bundle" --server "$out/c/server" --seed other > "$out/c.log" 2>&1
! cmp -s "$out/a/server/master/master.db" "$out/c/server/master/master.db"
