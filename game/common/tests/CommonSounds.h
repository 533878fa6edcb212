#pragma once
// The sound-event engine for the client-common suites: started on manual rendering per test, banks of
// silent events written into its bank folder, and the events posted since the last look.

#include <initializer_list>
#include <string>
#include <vector>

namespace commontest {

void StartSoundEngine();
void StopSoundEngine();
// A bank whose events play nothing (they end at the next render).
void WriteSilentBank(const std::string& name, std::initializer_list<const char*> events);
// The names of the events posted since the last call, in order; the other records are dropped.
std::vector<std::string> TakePostedEvents();

}  // namespace commontest
