// What the opponents' steering uses besides the match's managers: the difficulty table and the
// debug panel whose level is in force. The composition root fills it and the opponent template
// hands it to each opponent's input component; tests build the same struct. Main thread only.
#pragma once

struct ArenaServices;
struct AiDifficultyTable;
class DebugUI;

struct AiServices {
    const ArenaServices& arena;
    const AiDifficultyTable& difficulty;
    // None in a scene without the panel (most tests, the balance runs): opponents then play the
    // table's default (last) level.
    const DebugUI* debug = nullptr;
};
