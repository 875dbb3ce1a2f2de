// The opponents' behaviour the match rules ask for as the field thins out. An opponent's steering
// component that can follow such a request implements MatchAiSwitch; the rules find it on the
// contestant and never need to know which AI family it belongs to. Main thread only.
#pragma once

enum class MatchAi { Stay = 1, RandomWalk = 2, AttackPlayer = 3 };

class MatchAiSwitch {
public:
    virtual ~MatchAiSwitch() = default;
    virtual void SwitchTo(MatchAi behaviour) = 0;
};
