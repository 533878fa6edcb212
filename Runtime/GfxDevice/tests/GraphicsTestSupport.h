#pragma once
// Shared set-up for the graphics suites: the player's object model with the graphics classes and the
// suites' own test classes, once per process; and a capture of what goes through the log reporter.

#include <cstdint>
#include <string>
#include <vector>

void EnsureGraphicsObjectModelForTests();

// Test classes of the suites, registered with the graphics classes (defined by the suites).
void RegisterTextureTestClasses();
void RegisterShaderTestClasses();

class GraphicsCapturedLog {
  public:
    GraphicsCapturedLog();
    ~GraphicsCapturedLog();
    size_t Count(const std::string& fragment) const;
    std::vector<std::string> messages;
    std::vector<uint32_t> modes;
};
