/*
 * Gives three sample states that run the base hook first and then log a line, so that the log
 * shows the order in which a state machine enters and leaves them.
 */
#include "features/devtools/samples/TestFSMState.h"

#include "foundation/core/Log.h"

namespace features {

// The parameter is dropped: the base receives null whatever the caller passed, and the same holds
// for the other two states.
void TestFSMState1::OnBegin(const foundation::FSMParam*) {
    TestFSMState::OnBegin(nullptr);
    foundation::Log::i("Test fsm state 1 begin");
}
void TestFSMState1::OnEnd() {
    TestFSMState::OnEnd();
    foundation::Log::i("Test fsm state 1 end");
}
void TestFSMState2::OnBegin(const foundation::FSMParam*) {
    TestFSMState::OnBegin(nullptr);
    foundation::Log::i("Test fsm state 2 begin");
}
void TestFSMState2::OnEnd() {
    TestFSMState::OnEnd();
    foundation::Log::i("Test fsm state 2 end");
}
void TestFSMState3::OnBegin(const foundation::FSMParam*) {
    TestFSMState::OnBegin(nullptr);
    foundation::Log::i("Test fsm state 3 begin");
}
void TestFSMState3::OnEnd() {
    TestFSMState::OnEnd();
    foundation::Log::i("Test fsm state 3 end");
}

}  // namespace features
