#!/usr/bin/env bash
# The README and the pages in docs/ name only what exists: each link's file, each path in the checkout they name in
# backticks, each script with the options of scripts/run.sh they pass it and the values they give them, and each ctest
# test or label they run.
set -euo pipefail
root="$1"
cd "$root"
failed=0
fail() { echo "$1: $2"; failed=1; }
top_level=" $(ls -A | tr '\n' ' ') "
help="$(grep -o -- '--[a-z][a-z-]*' scripts/run.sh | sort -u | tr '\n' ' ')"
tests="$(cat tools/CMakeLists.txt CMakeLists.txt cmake/*.cmake fuzz/CMakeLists.txt 2>/dev/null)"
for page in README.md docs/*.md; do
    dir="$(dirname "$page")"
    # Links to files beside the page.
    while read -r target; do
        target="${target%%#*}"
        [[ -z "$target" || "$target" == http* ]] && continue
        [[ -e "$dir/$target" ]] || fail "$page" "the link ($target) names nothing"
    done < <(grep -o '\](\([^)]*\))' "$page" | sed 's/^](\(.*\))$/\1/')
    # Paths in the checkout: backticked words whose first part is a top-level entry; commands are checked below.
    while read -r word; do
        path="${word%% *}"
        path="${path%%:*}"
        first="${path%%/*}"
        # The build's folders are made by a run, not kept in the checkout.
        [[ "$path" == */* && "$top_level" == *" $first "* && "$first" != build* ]] || continue
        [[ "$path" == *'<'* || "$path" == *'*'* || "$path" == *'{'* ]] && continue
        [[ -e "$path" ]] || fail "$page" "\`$word\` names no path"
    done < <(grep -o '`[^`]*`' "$page" | tr -d '`')
    # Commands, in backticks or in code blocks: the script exists, run.sh knows each option it is given, and each
    # ctest -R or -L names a test or label.
    while read -r command; do
        script="${command%% *}"
        [[ -f "$script" ]] || { fail "$page" "\`$command\` runs no script"; continue; }
        if [[ "$script" == scripts/run.sh ]]; then
            for option in $(grep -o -- ' --[a-z][a-z-]*' <<<"$command"); do
                [[ " $help " == *" $option "* ]] || fail "$page" "\`$command\`: run.sh has no option $option"
            done
        fi
    done < <(grep -o 'scripts/[a-z-]*\.sh[^`|#]*' "$page" | sed 's/ *$//; s/[.,;)]*$//')
    # Each value they give run.sh's options with values is one it takes: parsed in order, the value passes and the
    # stray option after it is what is refused (before anything is set up).
    while read -r option value; do
        said="$(bash scripts/run.sh "$option" "$value" --no-such-option 2>&1 >/dev/null || true)"
        [[ "$said" == *"unknown option --no-such-option"* ]] ||
            fail "$page" "run.sh refuses $option $value: ${said%%$'\n'*}"
    done < <(grep -o 'run.sh[^`|]*' "$page" | grep -o -- '--\(account\|sample\|gfx\|route\|size\|level\|frames\) [a-z0-9][A-Za-z0-9]*' |
        sort -u)
    while read -r kind name; do
        if [[ "$kind" == -R ]]; then
            grep -q "NAME ${name}" <<<"$tests" || fail "$page" "ctest -R $name names no test"
        else
            grep -qE "LABELS? \"?([a-z0-9;]*;)?${name}\b" <<<"$tests" || fail "$page" "ctest -L $name names no label"
        fi
    done < <(grep -o 'ctest -[RL] [A-Za-z0-9_.]*' "$page" | sed 's/^ctest //')
done
exit "$failed"
