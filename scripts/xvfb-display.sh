# Sourced by the scripts and tests that play in a window on an X server of their own.
# start_xvfb DIR: starts Xvfb (1280x800, no TCP), which takes a free display number itself and tells which
# (-displayfd), so runs side by side (other checkouts' too) never meet on one, as a number chosen by looking for its
# lock could; its output in DIR/xvfb.txt. Then DISPLAY names it (WAYLAND_DISPLAY unset) and xvfb_pid is its process,
# which the caller stops. Status 1, its output shown, when it gave no display.
start_xvfb() {
    local dir="$1" n
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.txt" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 100); do
        [[ -s "$dir/display" ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    n="$(tr -dc 0-9 <"$dir/display" 2>/dev/null || true)"
    [[ -n "$n" ]] && xdpyinfo -display ":$n" >/dev/null 2>&1 || { cat "$dir/xvfb.txt"; return 1; }
    export DISPLAY=":$n"
    unset WAYLAND_DISPLAY
}
