#pragma once

// The player's object model for tests and benchmarks, once per process (later calls return at once),
// and the player settings a test may render under.
class PlayerSettings;

namespace testsupport {

// Main thread, object registries, the player's classes and the suite's own (may be null), the class
// registry, every message identifier, the manager IDs, the class initialisers and message handlers:
// the player's own start-up order.
void StartPlayerObjectModel(void (*registerClasses)() = nullptr);

// Rendering in linear colour space while it lives: player settings asking for it, on a device the
// seam says supports it. The global player settings and the seam are put back afterwards.
class LinearRenderingScope {
  public:
    LinearRenderingScope();
    ~LinearRenderingScope();
    LinearRenderingScope(const LinearRenderingScope&) = delete;
    LinearRenderingScope& operator=(const LinearRenderingScope&) = delete;

  private:
    PlayerSettings* m_Settings = nullptr;
    PlayerSettings* m_SavedSettings = nullptr;
    bool (*m_SavedSeam)() = nullptr;
};

}  // namespace testsupport
