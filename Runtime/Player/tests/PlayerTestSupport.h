#pragma once
// Shared set-up for the player's tests: the object model with the player's classes, once per process.

#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/tests/ObjectTestSupport.h"

// Captures every message that goes through the log reporter while alive (kept off the console).
class CapturedReports {
  public:
    CapturedReports();
    ~CapturedReports();
    size_t Count(const std::string& fragment) const;
    std::vector<std::string> messages;
    std::vector<uint32_t> modes;
};

void EnsurePlayerObjectModelForTests();
