#include "content/AutoFlow.h"

#include "content/Tuning.h"
#include "engine/input/Input.h"
#include "engine/rx/Timers.h"
#include "flow/StateManager.h"

namespace content {
namespace {

using S = StateManager;

// Shifts from `from` to `to` once `seconds` have passed, if the flow is still in `from`.
engine::Subscription After(S::State& from, double seconds, S::State& to) {
    return engine::rx::Delay(from.OnStart(), seconds).Subscribe([&from, &to] {
        if (S::current == &from) from.ShiftTo(to);
    });
}

engine::Subscription OnTap(S::State& from, S::State& to) {
    return from.OnUpdate().Subscribe([&from, &to] {
        if (engine::Input::GetMouseButtonUp(0)) from.ShiftTo(to);
    });
}

}  // namespace

void AutoFlow::Start() {
    if (unattended) {
        Own(After(S::Title, tuning::autoFlowTitleSeconds, S::Matching));
        Own(After(S::Result, tuning::autoFlowResultSeconds, S::Back));
    } else {
        Own(OnTap(S::Title, S::Matching));
        Own(OnTap(S::Result, S::Back));
    }
    Own(After(S::Matching, tuning::matchingSeconds, S::CountDown));
    Own(After(S::CountDown, tuning::countDownSeconds, S::Game));
    Own(After(S::Success, tuning::successSeconds, S::Result));
}

}  // namespace content
