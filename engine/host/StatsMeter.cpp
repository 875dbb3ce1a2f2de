/*
 * Measures frames through hooks on the App: two hooks at the lowest and highest order bracket each
 * phase, BeginFrame opens the record current_ at the start of Input, and EndFrame closes it at the
 * end of Flush. EndFrame folds the record into the whole-run figures (histogram, worst frame,
 * allocation counts) and copies it into the ring kept_. Report and Line turn these into text, with
 * percentiles from the histogram and medians from the ring. The hooks hold a pointer to the meter,
 * so it must outlive their last run.
 */
#include "engine/host/StatsMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "engine/core/Time.h"
#include "engine/host/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace engine {

namespace {
// Listed in the order of the Phase enumeration, because the phase number indexes the names. The
// assertion below catches a changed count but not a changed order.
constexpr const char* kPhaseNames[] = {"input", "fixed update", "physics step", "physics events", "update", "sequences",
                                       "late update", "ui", "render", "end of frame", "flush"};
static_assert(std::size(kPhaseNames) == static_cast<std::size_t>(Phase::Count));
}  // namespace

StatsMeter::StatsMeter(Engine& engine, std::function<long long()> allocations)
    : engine_(engine), allocations_(std::move(allocations)) {
    // Median resizes this buffer to at most kKept values, so with the space reserved here the
    // resize does not add to the allocations being counted.
    scratch_.reserve(kKept);
    App& app = engine.app();
    for (int p = 0; p < kPhases; ++p) {
        const auto phase = static_cast<Phase>(p);
        app.AddHook(phase, [this, p] { phaseStart_[static_cast<std::size_t>(p)] = Clock::now(); }, std::numeric_limits<int>::min());
        app.AddHook(phase, [this, p] {
            const auto i = static_cast<std::size_t>(p);
            // Added rather than assigned because a phase can run several times in a frame: two
            // fixed steps of 300 and 200 us give 500 us.
            current_.phaseMicros[i] += std::chrono::duration<float, std::micro>(Clock::now() - phaseStart_[i]).count();
        }, std::numeric_limits<int>::max());
    }
    // The frame runs from the start of Input to the end of Flush (the main-thread queue before
    // Input is left out).
    app.AddHook(Phase::Input, [this] { BeginFrame(); }, std::numeric_limits<int>::min());
    // Has the same order as the loop's own Flush hook and must run after it; otherwise the time of
    // Flush would reach current_ only after the record had been stored.
    app.AddHook(Phase::Flush, [this] { EndFrame(); }, std::numeric_limits<int>::max());
}

void StatsMeter::BeginFrame() {
    current_ = Frame{};
    frameStart_ = Clock::now();
    // The start hook of Input has the same order as this one, so the start is set again here to
    // let phase and frame begin at one instant.
    phaseStart_[static_cast<std::size_t>(Phase::Input)] = frameStart_;
    if (allocations_) allocationsAtBegin_ = allocations_();
}

void StatsMeter::EndFrame() {
    current_.totalMicros = std::chrono::duration<float, std::micro>(Clock::now() - frameStart_).count();
    const FrameStats drawn = engine_.graphics().lastFrame();
    current_.draws = engine_.graphics().presenting() ? drawn.drawCalls : 0;
    current_.stateChanges = engine_.graphics().presenting() ? drawn.stateChanges : 0;
    current_.triangles = engine_.graphics().presenting() ? drawn.triangles : 0;
    if (allocations_) current_.allocations = allocations_() - allocationsAtBegin_;
    // The bucket is the whole part of the logarithm to base 1.04: 1000 us gives 176.1 and so
    // bucket 176, which spans about 995 to 1035 us. Raising the time to at least 1 us keeps the
    // logarithm from going negative, and the clamp puts frames longer than about 0.27 s into the
    // last bucket.
    const double logMicros = std::log(std::max(1.0, static_cast<double>(current_.totalMicros))) / std::log(kBucketBase);
    ++histogram_[static_cast<std::size_t>(std::clamp(static_cast<int>(logMicros), 0, kBuckets - 1))];
    // The index test lets the first frame in even at 0 us. Here frames_ is still this frame's own
    // number, counted from 0, as it is raised only after the records are taken.
    if (current_.totalMicros > worst_.totalMicros || worstIndex_ < 0) {
        worst_ = current_;
        worstIndex_ = frames_;
        worstGameTime_ = Time::timeAsDouble();
    }
    allocationsInRun_ += current_.allocations;
    if (current_.allocations > mostAllocations_) {
        mostAllocations_ = current_.allocations;
        mostAllocationsIndex_ = frames_;
    }
    if (frames_ > 0 && current_.allocations > mostAfterFirst_) {
        mostAfterFirst_ = current_.allocations;
        mostAfterFirstIndex_ = frames_;
    }
    if (frames_ > 0 && current_.allocations > kHitchAllocations) {
        // Storing stops when the array is full but the count goes on: 20 such frames leave 16
        // entries and a count of 20.
        if (framesOverHitch_ < static_cast<long long>(hitches_.size()))
            hitches_[static_cast<std::size_t>(framesOverHitch_)] = {frames_, Time::timeAsDouble(), current_.allocations};
        ++framesOverHitch_;
    }
    // A ring: frame 600 overwrites slot 0, so once full it holds the latest 600 frames.
    kept_[static_cast<std::size_t>(frames_ % kKept)] = current_;
    ++frames_;
    // The frame's time and allocations have been read by now and the next BeginFrame takes new
    // starting values, so building this text is charged to neither frame.
    if (overlay_ && frames_ % 30 == 0) overlay_->text = Line();
}

void StatsMeter::ShowOverlay() {
    Scene& scene = engine_.scene();
    Canvas& canvas = UiFactory::CreateCanvas(scene, "StatsOverlay");
    canvas.sortingOrder = 10000;
    Text& text = UiFactory::CreateText(scene, "Stats", canvas.transform(), {1060, 56}, "", 30);
    RectTransform& rect = *text.rectTransform();
    // Anchors and pivot sit at the top-left corner with y up, so the offset below moves the text
    // 12 to the right and 12 down.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
    rect.SetAnchoredPosition({12, -12});
    text.raycastTarget = false;
    text.alignment = TextAnchor::UpperLeft;
    text.outline = true;
    overlay_ = &text;
}

double StatsMeter::Median(const std::function<double(const Frame&)>& of) const {
    // Until the ring is full only its first frames_ slots hold data. Once it has wrapped the slots
    // are out of time order, which does not matter to a median.
    const auto n = static_cast<std::size_t>(std::min<long long>(frames_, kKept));
    if (n == 0) return 0;
    std::vector<double>& values = scratch_;
    values.resize(n);
    for (std::size_t i = 0; i < n; ++i) values[i] = of(kept_[i]);
    // Places just the middle value instead of sorting everything. For an even count this is the
    // upper of the two middle values: of 4 values, the third smallest.
    std::nth_element(values.begin(), values.begin() + static_cast<long>(n / 2), values.end());
    return values[n / 2];
}

double StatsMeter::Percentile(double share) const {
    const auto wanted = static_cast<long long>(std::ceil(share * static_cast<double>(frames_)));
    long long seen = 0;
    for (int i = 0; i < kBuckets; ++i) {
        seen += histogram_[static_cast<std::size_t>(i)];
        // Stops at the first bucket where the running count reaches the wanted rank, for 250
        // frames and a share of 0.99 the 248th. The upper edge is capped at the worst frame, so a
        // percentile cannot exceed the real maximum.
        if (seen >= wanted && seen > 0) return std::min(std::pow(kBucketBase, i + 1), static_cast<double>(worst_.totalMicros));
    }
    return worst_.totalMicros;
}

std::string StatsMeter::Report() const {
    char line[220];
    std::string out;
    if (frames_ > 0) {
        std::snprintf(line, sizeof line, "stats: over all %lld frames: frame p50 %.1f us, p99 %.1f us\n", frames_, Percentile(0.5),
                      Percentile(0.99));
        out += line;
        const auto slowest = std::max_element(worst_.phaseMicros.begin(), worst_.phaseMicros.end());
        std::snprintf(line, sizeof line, "stats:   worst frame %.1f us (frame %lld, game time %.2f s), most of it in %s (%.1f us)\n",
                      worst_.totalMicros, worstIndex_, worstGameTime_, kPhaseNames[slowest - worst_.phaseMicros.begin()], *slowest);
        out += line;
        if (allocations_) {
            std::snprintf(line, sizeof line, "stats:   heap allocations %.3f per frame on average, most %lld (frame %lld)\n",
                          static_cast<double>(allocationsInRun_) / static_cast<double>(frames_), mostAllocations_,
                          mostAllocationsIndex_);
            out += line;
            // The most is still -1 when only one frame has run, hence the floor of 0.
            std::snprintf(line, sizeof line, "stats:   after the first frame most %lld (frame %lld); %lld frames over %lld\n",
                          std::max(mostAfterFirst_, 0LL), mostAfterFirstIndex_, framesOverHitch_, kHitchAllocations);
            out += line;
            const auto listed = std::min<long long>(framesOverHitch_, static_cast<long long>(hitches_.size()));
            for (long long i = 0; i < listed; ++i) {
                const Hitch& h = hitches_[static_cast<std::size_t>(i)];
                std::snprintf(line, sizeof line, "stats:     frame %lld (game time %.2f s): %lld allocations\n", h.frame, h.gameTime, h.allocations);
                out += line;
            }
        }
    }
    out += "stats: medians of the last " + std::to_string(std::min<long long>(frames_, kKept)) + " of " + std::to_string(frames_) +
           " frames\n";
    std::snprintf(line, sizeof line, "stats:   frame %.1f us\n", Median([](const Frame& f) { return f.totalMicros; }));
    out += line;
    for (int p = 0; p < kPhases; ++p) {
        // The median is taken for each phase on its own, so these figures need not add up to the
        // frame median above.
        std::snprintf(line, sizeof line, "stats:     %-15s %8.1f us\n", kPhaseNames[p],
                      Median([p](const Frame& f) { return f.phaseMicros[static_cast<std::size_t>(p)]; }));
        out += line;
    }
    std::snprintf(line, sizeof line, "stats:   draw calls %.0f, triangles %.0f, state changes %.0f%s\n",
                  Median([](const Frame& f) { return f.draws; }), Median([](const Frame& f) { return static_cast<double>(f.triangles); }),
                  Median([](const Frame& f) { return f.stateChanges; }), engine_.graphics().presenting() ? "" : " (nothing drawn)");
    out += line;
    if (allocations_) {
        std::snprintf(line, sizeof line, "stats:   heap allocations per frame %.0f\n",
                      Median([](const Frame& f) { return static_cast<double>(f.allocations); }));
        out += line;
    }
    if (PhysicsWorld::HasCurrent()) {
        const PhysicsWorld& world = PhysicsWorld::Current();
        std::snprintf(line, sizeof line, "stats:   bodies %zu (parked %zu), touching pairs %zu\n", world.collisionObjectCount(),
                      world.parkedObjectCount(), world.touchingPairCount());
        out += line;
    }
    std::snprintf(line, sizeof line, "stats:   objects %zu alive in %zu registry slots", Object::liveCount(), Object::slotCount());
    out += line;
    return out;
}

std::string StatsMeter::Line() const {
    char line[160];
    std::snprintf(line, sizeof line, "%.0f us  %.0f draws  %.0f allocs  %zu bodies", Median([](const Frame& f) { return f.totalMicros; }),
                  Median([](const Frame& f) { return f.draws; }), Median([](const Frame& f) { return static_cast<double>(f.allocations); }),
                  PhysicsWorld::HasCurrent() ? PhysicsWorld::Current().collisionObjectCount() : std::size_t{0});
    return line;
}

}  // namespace engine
