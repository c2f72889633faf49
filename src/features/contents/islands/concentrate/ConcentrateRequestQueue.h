#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <utility>

namespace features {

/// The stamp of one island mark request: whose it is, the login session it was sent in and its place in the order
/// of all requests.
struct ConcentrateRequestToken {
    int HeroId = 0;
    int SessionVersion = 0;
    int64_t RequestVersion = 0;
};

/// Tells whether a reply is still the latest asked for its hero in the current session. Request numbers only grow,
/// across sessions too.
class ConcentrateRequestVersionTracker {
public:
    ConcentrateRequestToken Begin(int heroId) {
        ++_nextRequestVersion;
        _latestRequestByHero[heroId] = _nextRequestVersion;
        return {heroId, _sessionVersion, _nextRequestVersion};
    }
    bool IsSameSession(const ConcentrateRequestToken& token) const { return token.SessionVersion == _sessionVersion; }
    bool IsCurrent(const ConcentrateRequestToken& token) const {
        if (!IsSameSession(token)) return false;
        auto it = _latestRequestByHero.find(token.HeroId);
        return it != _latestRequestByHero.end() && it->second == token.RequestVersion;
    }
    void InvalidateSession() {
        ++_sessionVersion;
        _latestRequestByHero.clear();
    }
    int SessionVersion() const { return _sessionVersion; }

private:
    std::map<int, int64_t> _latestRequestByHero;
    int _sessionVersion = 0;
    int64_t _nextRequestVersion = 0;
};

/// One island mark request in flight at a time, for all heroes; the others start in the order they were asked
/// for. An action asked for while the queue is idle runs inside `Enqueue`.
class ConcentrateRequestQueue {
public:
    using Action = std::function<void()>;

    void Enqueue(int /*heroId*/, Action start) {
        if (!start) return;
        if (_isActive) {
            _pending.push_back(std::move(start));
            return;
        }
        _isActive = true;
        start();
    }
    /// The reply of a request of `sessionVersion` has been handled: the next one starts, if any.
    void Complete(int /*heroId*/, int sessionVersion) {
        if (sessionVersion != _sessionVersion || !_isActive) return;
        if (_pending.empty()) {
            _isActive = false;
            return;
        }
        auto next = std::move(_pending.front());
        _pending.pop_front();
        next();
    }
    void InvalidateSession() {
        ++_sessionVersion;
        _pending.clear();
        _isActive = false;
    }
    int SessionVersion() const { return _sessionVersion; }
    bool IsActive() const { return _isActive; }
    size_t PendingCount() const { return _pending.size(); }

private:
    std::deque<Action> _pending;
    bool _isActive = false;
    int _sessionVersion = 0;
};

/// Lets a popup tell whether a reply still belongs to its current opening and its current operation.
class ConcentrateUpgradeOperationGuard {
public:
    void Activate() {
        _isActive = true;
        ++_activationVersion;
        _operationVersion = 0;
    }
    void Deactivate() {
        _isActive = false;
        ++_activationVersion;
        ++_operationVersion;
    }
    int BeginOperation() { return ++_operationVersion; }
    bool IsCurrent(int activationVersion, int operationVersion) const {
        return _isActive && activationVersion == _activationVersion && operationVersion == _operationVersion;
    }
    int ActivationVersion() const { return _activationVersion; }

private:
    int _activationVersion = 0, _operationVersion = 0;
    bool _isActive = false;
};

}  // namespace features
