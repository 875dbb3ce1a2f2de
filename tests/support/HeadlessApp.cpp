/*
 * Builds an App with its scene, timers, sequences and tweens after seeding the random generator,
 * and takes them down on destruction.
 */
#include "tests/support/HeadlessApp.h"

#include "engine/rx/Timers.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace testing_support {

HeadlessApp::HeadlessApp(std::uint64_t seed) {
    engine::Random::Seed(seed);
    app_ = std::make_unique<engine::App>();
    scene_ = std::make_unique<engine::Scene>();
    scene_->AttachTo(*app_);
    engine::Timers::AttachTo(*app_);
    engine::Sequences::AttachTo(*app_);
    engine::Tweens::AttachTo(*app_);
}

HeadlessApp::~HeadlessApp() {
    // Clears the state behind these static calls while the scene and app still exist.
    engine::Sequences::StopAll();
    engine::Tweens::KillAll();
    engine::Timers::Reset();
    scene_.reset();
    app_.reset();
}

}  // namespace testing_support
