#pragma once
#include "foundation/core/FSMSystem.h"

namespace features {

/// The state machine's samples: a base with empty hooks and three states that log their begin and end.
class TestFSMState : public foundation::FSMState {
public:
    explicit TestFSMState(int stateValue) { state = stateValue; }
};

class TestFSMState1 : public TestFSMState {
public:
    using TestFSMState::TestFSMState;
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
};

class TestFSMState2 : public TestFSMState {
public:
    using TestFSMState::TestFSMState;
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
};

class TestFSMState3 : public TestFSMState {
public:
    using TestFSMState::TestFSMState;
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
};

}  // namespace features
