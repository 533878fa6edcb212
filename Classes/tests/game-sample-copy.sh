# Sourced by the player's tests against the game sample. game_sample_into GENERATOR DIR puts the game sample (its
# bundle, server and certs folders) into DIR. Under ctest the sample is written once per run (the test
# player.game_sample.write, into MORVA_TEST_GAME_SAMPLE) and each test plays a copy of its own, which it may change;
# a test run by hand writes its own.
game_sample_into() {
    local generator="$1" dir="$2" shared="${MORVA_TEST_GAME_SAMPLE:-}"
    if [[ -n "$shared" && -d "$shared" ]]; then
        cp -R "$shared/bundle" "$shared/server" "$shared/certs" "$dir/" ||
            { echo "the game sample could not be copied from $shared"; exit 1; }
        return
    fi
    "$generator" --game --bundle "$dir/bundle" --server "$dir/server" --certs "$dir/certs" >"$dir/gen.txt" 2>&1 ||
        { echo "the generator failed"; cat "$dir/gen.txt"; exit 1; }
}
