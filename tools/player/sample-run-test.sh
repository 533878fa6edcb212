#!/usr/bin/env bash
# Generates the sample data, runs the headless player on it and compares the output with the golden
# file. The build revision and the temporary folder are masked; UPDATE_GOLDEN=1 rewrites the file.
set -euo pipefail
generator="$1"; player="$2"; golden="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$generator" --out "$work/Data" --levels 2 --objects 6 --behaviour-every 2 >/dev/null
"$player" --data "$work/Data" --frames 12 --dt 0.0333333333 >"$work/out.txt" 2>&1
sed -e "s|$work|DATA|g" -e 's/^\(Initialize engine version: [^ ]*\) (.*)$/\1 (REV)/' "$work/out.txt" >"$work/masked.txt"
if [[ "${UPDATE_GOLDEN:-}" == 1 ]]; then cp "$work/masked.txt" "$golden"; exit 0; fi
diff -u "$golden" "$work/masked.txt"
