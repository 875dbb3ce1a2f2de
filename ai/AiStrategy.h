// One difficulty level of the state-machine AI: how often a walk turns into an attack, the attack's
// ranges and the contestant's speed and turning. One record is shared by every opponent that
// started at its level; its public fields are the read and write properties.
#pragma once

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
};
