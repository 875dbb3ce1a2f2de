/*
 * Pins down the rules of the state machine: which state is current, when the entry and exit hooks
 * run, and how misuse is reported. Every test builds a fresh machine with two recording states,
 * walk and attack, which append to one shared list, so comparing that list checks both which hooks
 * ran and in what order. Misuse comes from a table of actions that must each log one error and
 * leave the machine as it was built.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ai/FSMSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "tests/support/HeadlessApp.h"

namespace {

class Owner : public engine::Component {};

// Records its entry and exit calls.
class Probe : public FSMState<Owner> {
public:
    // Keeps a reference to the caller's list, so the list must outlive the probe.
    Probe(StateID id, std::vector<std::string>& calls) : calls_(calls) { stateID = id; }
    void DoBeforeEntering() override { calls_.push_back("enter " + std::string(ToString(ID()))); }
    void DoBeforeLeaving() override { calls_.push_back("leave " + std::string(ToString(ID()))); }
    void Reason() override {}
    void Act() override {}

private:
    std::vector<std::string>& calls_;
};

// Members are initialised in the order they are declared, so that order matters: the application
// comes before the owner made in its scene, the owner before the machine that points to it, and
// the list before the probes that refer to it.
struct Machine {
    testing_support::HeadlessApp h;
    Owner& owner = h.scene().CreateGameObject("owner").AddComponent<Owner>();
    std::vector<std::string> calls;
    FSMSystem<Owner> fsm{&owner, std::make_shared<AiStrategy>()};
    std::shared_ptr<Probe> walk = std::make_shared<Probe>(StateID::WalkStateID, calls);
    std::shared_ptr<Probe> attack = std::make_shared<Probe>(StateID::AttackStateID, calls);

    Machine() {
        // Walk must be added first, because the first state added becomes the current one and the
        // tests expect to begin there.
        fsm.AddState(walk);
        fsm.AddState(attack);
        // The only transition there is. Attack has no way out, which the cases for a missing
        // transition rely on.
        walk->AddTransition(Transition::START_GAME, StateID::AttackStateID);
    }
};

// Each row: a misuse, the one error line it writes, and what it must leave unchanged.
struct MisuseCase {
    // Also used as the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::function<void(Machine&)> act;
    const char* message;
};
class FrameworkMessages : public testing::TestWithParam<MisuseCase> {};

TEST_P(FrameworkMessages, AreLoggedAsErrorsAndChangeNothing) {
    Machine m;
    // Capture begins after the machine is built, so only lines written by the misuse itself are
    // counted.
    engine::LogCapture log;
    GetParam().act(m);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.lines()[0].text, GetParam().message);
    EXPECT_EQ(m.fsm.CurrentState(), m.walk.get());
    EXPECT_EQ(m.fsm.CurrentStateID(), StateID::WalkStateID);
    EXPECT_EQ(m.fsm.States().size(), 2u);
    // Catches a refused change that still took effect: AddTransitionTwice offers DeadStateID for
    // this transition, and AttackStateID must stay.
    EXPECT_EQ(m.walk->GetOutputState(Transition::START_GAME), StateID::AttackStateID);
    EXPECT_TRUE(m.calls.empty());
}

// Messages are compared in full, so changing any wording in the framework means changing its row
// here.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameworkMessages,
    testing::Values(
        MisuseCase{"AddNullTransition", [](Machine& m) { m.walk->AddTransition(Transition::NullTransition, StateID::DeadStateID); },
                   "FSMState ERROR: NullTransition is not allowed for a real transition"},
        MisuseCase{"AddTransitionToNull", [](Machine& m) { m.attack->AddTransition(Transition::START_GAME, StateID::NullStateID); },
                   "FSMState ERROR: NullStateID is not allowed for a real ID"},
        MisuseCase{"AddTransitionTwice", [](Machine& m) { m.walk->AddTransition(Transition::START_GAME, StateID::DeadStateID); },
                   "FSMState ERROR: State WalkStateID already has transition START_GAMEImpossible to assign to another state"},
        MisuseCase{"DeleteNullTransition", [](Machine& m) { m.walk->DeleteTransition(Transition::NullTransition); },
                   "FSMState ERROR: NullTransition is not allowed"},
        MisuseCase{"DeleteMissingTransition", [](Machine& m) { m.attack->DeleteTransition(Transition::START_GAME); },
                   "FSMState ERROR: Transition START_GAME passed to AttackStateID was not on the state's transition list"},
        MisuseCase{"AddNullState", [](Machine& m) { m.fsm.AddState(nullptr); }, "FSM ERROR: Null reference is not allowed"},
        MisuseCase{"AddDuplicateState",
                   [](Machine& m) { m.fsm.AddState(std::make_shared<Probe>(StateID::AttackStateID, m.calls)); },
                   "FSM ERROR: Impossible to add state AttackStateID because state has already been added"},
        MisuseCase{"DeleteNullState", [](Machine& m) { m.fsm.DeleteState(StateID::NullStateID); },
                   "FSM ERROR: NullStateID is not allowed for a real state"},
        MisuseCase{"DeleteMissingState", [](Machine& m) { m.fsm.DeleteState(StateID::DeadStateID); },
                   "FSM ERROR: Impossible to delete state DeadStateID. It was not on the list of states"},
        MisuseCase{"PerformNullTransition", [](Machine& m) { m.fsm.PerformTransition(Transition::NullTransition); },
                   "FSM ERROR: NullTransition is not allowed for a real transition"},
        MisuseCase{"SetNullState", [](Machine& m) { m.fsm.SetCurrentState(StateID::NullStateID); },
                   "FSM ERROR: Cannot change to Null State!"},
        MisuseCase{"PerformMissingTransition",
                   [](Machine& m) {
                       // A round trip through attack ends with walk current again, as the shared
                       // checks expect. Those two moves run hooks properly, so the list is cleared
                       // after each; otherwise the final check for no calls would fail.
                       m.fsm.SetCurrentState(StateID::AttackStateID);
                       m.calls.clear();
                       m.fsm.SetCurrentState(StateID::WalkStateID);
                       m.calls.clear();
                       // With its transition gone, walk has no target for START_GAME, so the
                       // lookup yields the null state and the message is the same as for
                       // SetNullState.
                       m.walk->DeleteTransition(Transition::START_GAME);
                       m.fsm.PerformTransition(Transition::START_GAME);
                       // Put back because the shared checks expect walk to lead to attack after
                       // every case.
                       m.walk->AddTransition(Transition::START_GAME, StateID::AttackStateID);
                   },
                   "FSM ERROR: Cannot change to Null State!"}),
    [](const testing::TestParamInfo<MisuseCase>& info) { return info.param.name; });

TEST(FSMSystem, FirstStateIsCurrentWithoutEntryAndTransitionsEnterAndLeave) {
    Machine m;
    EXPECT_TRUE(m.calls.empty()) << "the first state added becomes current without its entry";
    EXPECT_EQ(m.fsm.Owner(), &m.owner);
    EXPECT_EQ(m.walk->FsmSystem(), &m.fsm);
    // Asking for a transition the state does not have gives NullStateID.
    EXPECT_EQ(m.attack->GetOutputState(Transition::START_GAME), StateID::NullStateID);

    m.fsm.PerformTransition(Transition::START_GAME);
    // The old state is left before the new one is entered.
    EXPECT_EQ(m.calls, (std::vector<std::string>{"leave WalkStateID", "enter AttackStateID"}));
    EXPECT_EQ(m.fsm.CurrentState(), m.attack.get());
}

TEST(FSMSystem, ReenteringTheCurrentStateLeavesAndEntersOnceEach) {
    Machine m;
    // Setting the state that is already current is not skipped as a change to nothing; both hooks
    // run.
    m.fsm.SetCurrentState(StateID::WalkStateID);
    EXPECT_EQ(m.calls, (std::vector<std::string>{"leave WalkStateID", "enter WalkStateID"}));
}

TEST(FSMSystem, AnUnregisteredIdentityMovesOnlyTheCurrentID) {
    Machine m;
    m.fsm.SetCurrentState(StateID::DeadStateID);
    // The ID and the state now disagree: the ID says dead while walk is still the state object in
    // use, and no hook has run.
    EXPECT_EQ(m.fsm.CurrentStateID(), StateID::DeadStateID);
    EXPECT_EQ(m.fsm.CurrentState(), m.walk.get());
    EXPECT_TRUE(m.calls.empty());

    // Deleting the current state keeps it current (and alive).
    m.fsm.DeleteState(StateID::WalkStateID);
    EXPECT_EQ(m.fsm.States().size(), 1u);
    EXPECT_EQ(m.fsm.CurrentState(), m.walk.get());
    m.fsm.SetCurrentState(StateID::AttackStateID);
    // The exit hook belongs to the state object still held, so walk is left here although the ID
    // said dead and walk is no longer in the list. The list holds just these two entries, so the
    // deletion ran no hook.
    EXPECT_EQ(m.calls, (std::vector<std::string>{"leave WalkStateID", "enter AttackStateID"}));
}

}  // namespace
