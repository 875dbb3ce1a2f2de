// One difficulty level of the state-machine AI: how often a walk turns into an attack, the attack's
// ranges and the contestant's speed and turning. One record is shared by every opponent that
// started at its level; its public fields are the read and write properties. The table of levels
// is data (AiDifficultyTable).
#pragma once

#include "storage/SettingsCheck.h"

struct AiStrategy {
    int randomWalkAttackRatio = 50;  // percent chance that a walk leg ends in an attack
    int attackStateGuardRange = 30;  // the attack holds while the player is nearer (horizontally)
    int attackStateShootRange = 14;  // shooting is considered only while the player is nearer
    int attackMinDistance = 3;       // nearer than this the attack breaks off into a walk
    float moveSensitivity = 0.03f;   // written to the contestant on entering walk or attack
    float rotateSensitivity = 0.05f;

    AiStrategy() = default;
    AiStrategy(int randomWalkAttackRatio, int attackStateGuardRange, int attackStateShootRange, int attackMinDistance,
               float moveSensitivity, float rotateSensitivity)
        : randomWalkAttackRatio(randomWalkAttackRatio),
          attackStateGuardRange(attackStateGuardRange),
          attackStateShootRange(attackStateShootRange),
          attackMinDistance(attackMinDistance),
          moveSensitivity(moveSensitivity),
          rotateSensitivity(rotateSensitivity) {}

    template <class V>
    void Fields(V& v) {
        settings::Field(v, "randomWalkAttackRatio", randomWalkAttackRatio, 0, 100);
        settings::Field(v, "attackStateGuardRange", attackStateGuardRange, 0, 200);
        settings::Field(v, "attackStateShootRange", attackStateShootRange, 0, 200);
        settings::Field(v, "attackMinDistance", attackMinDistance, 0, 50);
        settings::Field(v, "moveSensitivity", moveSensitivity, 0.001, 1);
        settings::Field(v, "rotateSensitivity", rotateSensitivity, 0.001, 1);
    }
};
