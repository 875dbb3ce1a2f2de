// One arena: a main part that never breaks and a ring of breakable parts, with spawn points. During
// a match it either shrinks steadily or drops its parts one after another on a fixed schedule; the
// field manager drives it once per frame and resets it at every Matching start. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"

class BreakablePart;

// One arena as content describes it; MakeField (arena/ArenaFactory.h) assembles it.
struct FieldDef {
    std::string name;  // the object name; chooses the arena's lighting entry
    // Child 0 of the parts' parent: the main part. Each part template builds the part's mesh and
    // collider on its root object and a child named "center".
    engine::Template mainPart;
    // Children 1 … n−1, in child order: the last one breaks first.
    std::vector<engine::Template> breakableParts;
    std::vector<engine::Vec3> spawnPoints;  // local to the field
    bool snowFall = false;
    engine::Template decoration;  // optional: scenery that is shown and hidden with the field
};

class MatchServices;

class Field : public engine::Component {
public:
    Field() { SetNeeds(NeedsNone); }

    // The match's services (the loaded configuration); the field manager binds every stage.
    void Bind(const MatchServices& match) { match_ = &match; }

    // Configured per scene: the spawn points' parent and the parts' parent.
    engine::WeakRef<engine::GameObject> SpawnPointParent;
    engine::WeakRef<engine::GameObject> BreakablePartParent;
    bool snowFall = false;
    // The play time the schedule spreads the breaks over; the field manager's TimeofOnePlay.
    float timeOfOnePlay = 60;

    float timer = 0;
    int currentIndex = 0;
    float breakPerTime = 0;
    std::vector<engine::WeakRef<BreakablePart>> BreakableParts;
    // A part has finished flashing and starts to sink: what lies on it (trails) goes with it.
    engine::Subject<BreakablePart*> OnPartSinking;

    bool SnowFall() const { return snowFall; }
    void SetSnowFall(bool value) { snowFall = value; }
    BreakablePart* MainPart() const;
    // The children of SpawnPointParent in child order, cached on first use.
    const std::vector<engine::WeakRef<engine::GameObject>>& SpawnPoints();
    int BreakablePartCount() const { return static_cast<int>(BreakableParts.size()); }

    // Builds the break order: children n−1 down to 1 get indices 0, 1, …; child 0 is the main part.
    void Init();
    BreakablePart* GetPartByIndex(int index) const;
    void Reset();
    // One frame of the shrinking mode.
    void UpdateStatus();
    // One frame of the breaking mode.
    void UpdateStatusForBreak();

private:
    engine::Sequence BreakSequence(BreakablePart& part);

    const MatchServices* match_ = nullptr;
    engine::WeakRef<BreakablePart> mainPart_;
    std::vector<engine::SequenceHandle> breakSequences_;
    std::vector<engine::WeakRef<engine::GameObject>> spawnPoints_;
    bool spawnPointsBuilt_ = false;
};
