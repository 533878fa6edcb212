#pragma once
// The game's server operations as the suites drive them: one row per feature operation with the
// request class, the arguments it is called with, the path, the host, whether it shows the loading
// indicator, the form fields after "XXX" in order, and a writer of an answer its record accepts. Each
// feature adds its rows; a suite walks the table against the loopback game server.
#include <span>
#include <string>
#include <vector>

namespace gameapitest {

// What an operation's callbacks received (plain values, so the table needs no managed types).
struct ApiOutcome {
    int successes = 0;
    std::vector<int> errorCodes;
    std::string record;  // the success record's text form, when it has one
    bool Done() const { return successes > 0 || !errorCodes.empty(); }
};

struct ApiRow {
    const char* className;
    const char* operation;
    const char* arguments;                     // as the row calls it, for messages
    const char* path;                          // relative to the host
    bool secure;                               // the secure API host
    bool loading;                              // shows the loading indicator
    std::vector<const char*> fields;           // after "XXX", in order
    std::vector<const char*> encryptedFields;  // of those, the ones sent encrypted (with "X-VECTOR")
    // Sends the request on a new object of the class with the row's arguments.
    void (*send)(ApiOutcome* outcome);
    // An answer body the operation's record accepts.
    std::string (*answer)();
};

std::span<const ApiRow> ApiTable();

}  // namespace gameapitest
