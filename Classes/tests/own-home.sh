# Sourced by the player's tests once $work is set: the run gets a home of its own, so its documents, caches and
# library (downloaded banks, bundles) are not shared with tests running beside it; Mesa's shader cache stays the
# user's.
export XDG_CACHE_HOME="${XDG_CACHE_HOME:-$HOME/.cache}" HOME="$work/home"
mkdir -p "$HOME"
