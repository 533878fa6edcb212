#pragma once
// Every seam the player meets, named as in its record, and whether it is filled: the loop's callbacks,
// the player's seams (each step of a shared list on its own), and level loading's hooks. What an
// application installs is read off this list (and a seam added to a record without a line here does
// not compile).
#include <string>
#include <vector>

struct SeamEntry {
    std::string name;
    bool installed;
};

std::vector<SeamEntry> ListPlayerSeams();
