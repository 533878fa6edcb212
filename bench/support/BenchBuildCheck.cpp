// Linked into every benchmark program whose own sources were compiled at another optimisation level than
// the libraries' (MORVA_BENCH_OPT, as CI builds them: to check that they build, not to run them). The
// loops such a program times, and the header code inlined into them, are not what ships, so it stops
// before it times anything rather than print figures that would be taken for the real ones.
#include <cstdio>
#include <cstdlib>

namespace {

[[maybe_unused]] const bool kRefused = [] {
    std::fprintf(stderr,
                 "benchmark: this program's own sources were built at %s (MORVA_BENCH_OPT) to check that it "
                 "builds; its timings would not be the shipped code's. Configure with -DMORVA_BENCH_OPT= "
                 "to measure.\n",
                 MORVA_BENCH_OPT_TEXT);
    std::_Exit(2);
    return true;
}();

}  // namespace
