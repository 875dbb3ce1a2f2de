// The managers the match's components use, handed to each of them by the scene's composition root
// (a constructor argument or a Bind step before the component starts) and by the factories and
// pools it configures. The struct holds references only; the root keeps it alive as long as the
// scene, and tests build the same struct over the managers of a test scene. Main thread only.
#pragma once

class StateManager;
class SettingManager;
class GameAudioManager;
class PoolManager;
class FieldManager;
class GameRuleController;
class MatchServices;

struct ArenaServices {
    StateManager& states;
    SettingManager& settings;
    GameAudioManager& audio;
    PoolManager& pools;
    FieldManager& fields;
    GameRuleController& rules;
    MatchServices& match;
};
