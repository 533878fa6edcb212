#pragma once
// Shared by the memory tests: routing on (the main thread attached, as at engine start-up) and a
// recorder for what the heaps report.

#include <string>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"

struct RecordedReport {
    std::string message;
    int line;
    int mode;
};

// Attaches the main thread once for the whole run, like start-up does.
void EnsureMainThreadAttached();

// Records reports while alive.
class ReportRecorder {
  public:
    ReportRecorder();
    ~ReportRecorder();
    const std::vector<RecordedReport>& Reports() const;
    int Count(int mode) const;
};
