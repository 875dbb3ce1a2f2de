// The per-scene tuning of a match, in one place: how fast contestants move and turn, how big the
// fields are, how the camera frames play, and how many opponents there are. A match on these values
// fits a phone screen and lasts about a minute.
#pragma once

#include "engine/core/Math.h"

namespace content::tuning {

// Opponents per match; with the player, ten contestants.
inline constexpr int enemyNum = 9;
// The player's travel per physics step at speed factor 1: about 4 m/s with a growing ball, twice
// that with none, so a drag feels responsive without overshooting the edge of a 12.5 m field.
inline constexpr float playerMoveSensitivity = 0.08f;
// The player's turning blend per step: a quarter of the way to the new heading, a smooth but quick
// turn (about 0.2 s to face the other way).
inline constexpr float playerRotateSensitivity = 0.25f;
// Every contestant starts a match at this scale; kills add to it.
inline constexpr float DefScale = 1.0f;
// Opponents move a little slower than the player, so the player can chase and escape.
inline constexpr float enemyMoveSensitivity = 0.07f;
inline constexpr float enemyRotateSensitivity = 0.2f;

// Contestants' linear drag: a head-butt (11 m/s) slides its victim about 2 m, a size-1 snowball
// (30 m/s) about 5 m and a size-2 one about 7 m — off the field from its outer half, as a big hit
// should. Matches last most of a minute on it.
inline constexpr float contestantDrag = 6.0f;
// Contestants fall at four times the world's gravity: with that drag a knocked-off contestant
// still drops into the sea within a second or two instead of drifting down.
inline constexpr float contestantGravityScale = 4.0f;

// Field geometry: a main disc that never breaks, and a ring of breakable parts around it.
inline constexpr float fieldMainRadius = 4.5f;
inline constexpr float fieldOuterRadius = 12.5f;
inline constexpr float fieldThickness = 1.2f;
// Opponents start on a circle around the centre; the placement spreads them up to 4 m further, so
// the circle leaves that much room to the edge and keeps them clear of the player at the centre
// (a held ball that touches a neighbour at the countdown would launch it).
inline constexpr float spawnRadius = 7.8f;
// Seconds over which the field breaks away or shrinks; the field manager's time of one play.
inline constexpr float timeOfOnePlay = 60.0f;

// The camera follows the player from above and behind; the layout distance and the pitch frame
// about 14 m of field across a portrait screen, and ratioBySize pulls the camera back as the player
// grows (a scale-2 player is seen from 1.17 × as far).
inline constexpr float cameraLayoutDistance = 21.0f;
inline constexpr float cameraPitch = 56.0f;
inline constexpr float cameraFieldOfView = 55.0f;
inline constexpr float ratioBySize = 0.2f;
// The title camera: a close, low view of the player's figure.
inline constexpr engine::Vec3 titleCameraPosition{3.4f, 2.1f, -3.6f};
inline constexpr engine::Vec3 titleCameraLookAt{0.0f, 0.75f, 0.0f};
inline constexpr float titleFieldOfView = 45.0f;

// The dead area: a wide trigger this far below the field's surface.
inline constexpr float deadAreaDepth = 6.0f;
// The sea's surface, between the field and the dead area.
inline constexpr float seaLevel = -2.4f;

// Snowballs travel this far per physics step once shot (14 m/s), outrunning any contestant.
inline constexpr float snowballSpeed = 0.28f;
// Ski trails: width at scale 1.
inline constexpr float trailWidth = 0.14f;


}  // namespace content::tuning

namespace content::tuning {
// Parts of the field drop away on a schedule (instead of the whole field shrinking): a clearer
// clock for the player, and the flashing parts warn before they go.
inline constexpr bool enableBreakField = true;
// Balls of similar size bounce off each other instead of both crashing: longer, livelier rallies.
inline constexpr bool enableSnowballBounce = true;
}  // namespace content::tuning
