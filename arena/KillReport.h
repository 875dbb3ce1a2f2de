// One knock-out as the in-game display shows it: published by the victim's contestant after the
// killer's own kill handlers have run.
#pragma once

#include <string>

struct KillReport {
    std::string killer;
    std::string victim;
    bool isPlayer = false;  // the killer is the human player
    int killCount = 0;      // the killer's kills in this match, this one included
};
