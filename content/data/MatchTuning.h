// The tuning of a match, as data: how fast contestants move and turn, how big the fields are, how
// the camera frames play, how many opponents there are, the sun and the sea. The values below are
// the built-in defaults and the one place each is written: resources/Settings/MatchTuning.json holds
// only what the shipped game plays differently (its matches last two minutes), and a missing or
// unreadable file plays these (a value that does not read or breaks its limits is logged and the
// default kept). A match on the defaults fits a phone screen and lasts about a minute.
#pragma once

#include "arena/SnowBall.h"
#include "engine/core/Math.h"
#include "storage/SettingsObject.h"

namespace content {

// A point or a set of Euler angles in a settings record.
struct TuningVec3 {
    float x = 0, y = 0, z = 0;
    operator engine::Vec3() const { return {x, y, z}; }
    template <class V>
    void Fields(V& v) {
        v("x", x)("y", y)("z", z);
    }
};

struct MatchTuning : SettingsObject<MatchTuning> {
    // Opponents per match; with the player, ten contestants.
    int enemyNum = 9;
    // The player's travel per physics step at speed factor 1: about 4 m/s with a growing ball, twice
    // that with none, so a drag feels responsive without overshooting the edge of a 12.5 m field.
    float playerMoveSensitivity = 0.08f;
    // The player's turning blend per step: a quarter of the way to the new heading, a smooth but
    // quick turn (about 0.2 s to face the other way).
    float playerRotateSensitivity = 0.25f;
    // Every contestant starts a match at this scale; kills add to it.
    float DefScale = 1.0f;
    // Opponents move a little slower than the player, so the player can chase and escape.
    float enemyMoveSensitivity = 0.07f;
    float enemyRotateSensitivity = 0.2f;

    // Contestants' linear drag: a head-butt (11 m/s) slides its victim about 2 m, a size-1 snowball
    // (30 m/s) about 5 m and a size-2 one about 7 m — off the field from its outer half, as a big
    // hit should. Matches last most of a minute on it.
    float contestantDrag = 6.0f;
    // Contestants fall at four times the world's gravity: with that drag a knocked-off contestant
    // still drops into the sea within a second or two instead of drifting down.
    float contestantGravityScale = 4.0f;

    // Field geometry: a main disc that never breaks, and a ring of breakable parts around it.
    float fieldMainRadius = 4.5f;
    float fieldOuterRadius = 12.5f;
    float fieldThickness = 1.2f;
    // Opponents start on a circle around the centre; the placement spreads them up to 4 m further,
    // so the circle leaves that much room to the edge and keeps them clear of the player at the
    // centre (a held ball that touches a neighbour at the countdown would launch it).
    float spawnRadius = 7.8f;
    // Seconds over which the field breaks away or shrinks; the field manager's time of one play.
    float timeOfOnePlay = 60.0f;
    // Parts of the field drop away on a schedule (instead of the whole field shrinking): a clearer
    // clock for the player, and the flashing parts warn before they go.
    bool enableBreakField = true;
    // Balls of similar size bounce off each other instead of both crashing: livelier rallies.
    bool enableSnowballBounce = true;

    // The camera follows the player from above and behind; the layout distance and the pitch frame
    // about 14 m of field across a portrait screen, and ratioBySize pulls the camera back as the
    // player grows (a scale-2 player is seen from 1.17 × as far).
    float cameraLayoutDistance = 21.0f;
    float cameraPitch = 56.0f;
    float cameraFieldOfView = 55.0f;
    float cameraFarClip = 300.0f;
    float ratioBySize = 0.2f;
    // The title camera: a low view of the player's figure, far enough back that the figure stands
    // whole between the name field and the buttons.
    TuningVec3 titleCameraPosition{7.48f, 3.37f, -7.92f};
    TuningVec3 titleCameraLookAt{0.0f, 0.4f, 0.0f};
    float titleFieldOfView = 45.0f;

    // The sun's direction (Euler angles, degrees) and the fog's range in metres from the camera.
    TuningVec3 sunAngles{48, -30, 0};
    float fogStartDistance = 24;
    float fogEndDistance = 110;
    // The sea: its surface between the field and the dead area, its square's side and grid.
    float seaLevel = -2.4f;
    float seaSize = 240.0f;
    int seaSegments = 40;
    // The dead area: a wide trigger this far below the field's surface.
    float deadAreaDepth = 6.0f;
    float deadAreaSize = 400.0f;

    // Contact solver passes per physics step: contestants and balls rest on flat slabs and meet one
    // another in pairs, so four settle them as Bullet's ten do, at less than half the solver's cost.
    int physicsSolverIterations = 4;

    // Snowballs travel this far per physics step once shot (14 m/s), outrunning any contestant.
    float snowballSpeed = SnowBallDef{}.speed;
    // A shot ball this far from the field's centre, heading out, is taken back to its pool.
    float snowballOutOfPlayRadius = SnowBallDef{}.outOfPlayRadius;
    // Ski trails: width at scale 1, and how soon they fade (TrailRenderer::colorFadePower).
    float trailWidth = 0.14f;
    float trailFadePower = 3.0f;

    void Init() { IsInitialized = true; }

    template <class V>
    void Fields(V& v) {
        using settings::Field;
        Field(v, "enemyNum", enemyNum, 1, 9);
        Field(v, "playerMoveSensitivity", playerMoveSensitivity, 0.001, 1);
        Field(v, "playerRotateSensitivity", playerRotateSensitivity, 0.001, 1);
        Field(v, "DefScale", DefScale, 0.1, 5);
        Field(v, "enemyMoveSensitivity", enemyMoveSensitivity, 0.001, 1);
        Field(v, "enemyRotateSensitivity", enemyRotateSensitivity, 0.001, 1);
        Field(v, "contestantDrag", contestantDrag, 0, 50);
        Field(v, "contestantGravityScale", contestantGravityScale, 0.1, 20);
        Field(v, "fieldMainRadius", fieldMainRadius, 1, 50);
        Field(v, "fieldOuterRadius", fieldOuterRadius, 1, 50);
        Field(v, "fieldThickness", fieldThickness, 0.1, 5);
        Field(v, "spawnRadius", spawnRadius, 0, 50);
        Field(v, "timeOfOnePlay", timeOfOnePlay, 5, 600);
        v("enableBreakField", enableBreakField)("enableSnowballBounce", enableSnowballBounce);
        Field(v, "cameraLayoutDistance", cameraLayoutDistance, 1, 200);
        Field(v, "cameraPitch", cameraPitch, 0, 90);
        Field(v, "cameraFieldOfView", cameraFieldOfView, 10, 120);
        Field(v, "cameraFarClip", cameraFarClip, 10, 5000);
        Field(v, "ratioBySize", ratioBySize, 0, 2);
        v("titleCameraPosition", titleCameraPosition)("titleCameraLookAt", titleCameraLookAt);
        Field(v, "titleFieldOfView", titleFieldOfView, 10, 120);
        v("sunAngles", sunAngles);
        Field(v, "fogStartDistance", fogStartDistance, 0, 5000);
        Field(v, "fogEndDistance", fogEndDistance, 0, 5000);
        Field(v, "seaLevel", seaLevel, -50, 0);
        Field(v, "seaSize", seaSize, 10, 5000);
        Field(v, "seaSegments", seaSegments, 1, 400);
        Field(v, "deadAreaDepth", deadAreaDepth, 0.5, 100);
        Field(v, "deadAreaSize", deadAreaSize, 10, 5000);
        Field(v, "physicsSolverIterations", physicsSolverIterations, 1, 50);
        Field(v, "snowballSpeed", snowballSpeed, 0.01, 2);
        Field(v, "snowballOutOfPlayRadius", snowballOutOfPlayRadius, 5, 1000);
        Field(v, "trailWidth", trailWidth, 0, 2);
        Field(v, "trailFadePower", trailFadePower, 0.1, 20);
    }
};

// The tuning in force: read from its settings resource on first use, then kept for the process.
inline const MatchTuning& Tuning() { return MatchTuning::Instance(); }

}  // namespace content
