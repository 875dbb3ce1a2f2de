/*
 * Fills the experience bar and its labels and animates them. Start and Init show the stored state
 * at once; OnUpdateView starts UpdateGauge, which raises currentExp frame by frame and moves rank
 * up with it. Show draws from these two fields, so both must be set before it runs.
 */
#include "screens/RankGauge.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/ScoreManager.h"
#include "screens/RankBadge.h"
#include "screens/ScreenServices.h"
#include "screens/ScreenText.h"

// A table entry is the total at which its rank ends: rank 3 runs from entry 2 to entry 3. Ranks
// above 44 use the span of 44.
int RankGauge::Low(int r) { return r <= 0 ? 0 : ScoreManager::totalRequireExp[static_cast<std::size_t>(std::min(r, 44) - 1)]; }
int RankGauge::High(int r) { return ScoreManager::totalRequireExp[static_cast<std::size_t>(std::clamp(r, 0, 44))]; }

void RankGauge::Start() {
    currentExp = static_cast<float>(services_.score.Exp());
    Init();
}

void RankGauge::Init() {
    rank = services_.score.Rank();
    Show(true);
}

void RankGauge::Show(bool numbers) {
    if (numbers) {
        const int lo = Low(rank), hi = High(rank);
        // Every frame while the gauge counts: written into the labels' own texts.
        if (engine::Text* t = nowExpText.Get()) screens::FormatInto(t->text, "{0}", static_cast<int>(currentExp) - lo);
        if (engine::Text* t = requreExpText.Get()) screens::FormatInto(t->text, "{0}", hi - lo);
        if (engine::Image* g = gauge.Get()) g->fillAmount = std::clamp((currentExp - lo) / static_cast<float>(hi - lo), 0.0f, 1.0f);
        if (engine::Image* icon = rankIcon.Get()) screens::RankBadge::Apply(services_.rankIcons, *icon, rank);
    }
    // The name is translated again only when the rank (or the language) has changed.
    if (engine::Text* t = rankNameText.Get(); t && (rank != namedRank_ || LangText::Source().code() != namedLanguage_)) {
        t->text = rank < 0 ? "" : screens::Tr(std::string(ScoreManager::RankNames[static_cast<std::size_t>(std::min(rank, 44))]));
        namedRank_ = rank;
        namedLanguage_ = LangText::Source().code();
    }
}

void RankGauge::OnUpdateView(int next) {
    // A new call may come while the bar still runs; two sequences would both add to currentExp.
    running_.Stop();
    running_ = engine::Sequences::Start(*this, UpdateGauge(next));
}

engine::Sequence RankGauge::UpdateGauge(int nextExp) {
    int lo = Low(rank), hi = High(rank);
    while (currentExp < static_cast<float>(nextExp)) {
        // A span of 100 gains 40 a second; at most one rank is crossed per frame.
        currentExp += engine::Time::deltaTime() * static_cast<float>(hi - lo) * 0.4f;
        if (currentExp >= static_cast<float>(hi) && rank < 44) {
            ++rank;
            lo = Low(rank);
            hi = High(rank);
        }
        Show(true);
        co_await engine::wait::frames(1);
    }
    // The last step can overshoot, so the exact total is set here.
    currentExp = static_cast<float>(nextExp);
    Show(false);
}
