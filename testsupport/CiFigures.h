#pragma once
// A figure a suite measured (a sweep's counts, a window's pacing) for the summary of the pass that ran it: printed,
// and added as a line to the file MORVA_CI_FIGURES names when it is set (scripts/test.sh sets it).
#include <cstdio>
#include <cstdlib>
#include <string>

namespace testsupport {

inline void ReportFigure(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    if (const char* path = std::getenv("MORVA_CI_FIGURES"); path != nullptr && *path != '\0') {
        if (std::FILE* f = std::fopen(path, "a")) {
            std::fprintf(f, "%s\n", line.c_str());
            std::fclose(f);
        }
    }
}

}  // namespace testsupport
