/*
 * Each request parks its caller's callback in a static slot of its own. The reply handler first
 * writes the reply into the data sets and then runs that callback, so a screen's callback finds
 * the reply already applied. A second call of the same request before the reply replaces the
 * waiting callback.
 */
#include "features/story/logic/MemoirLogic.h"
#include "features/social/mail/data/MailDataSet.h"

#include "features/story/data/MemoirTables.h"
#include "foundation/core/MM.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"

using foundation::ServerOverlay;

namespace features {

using foundation::Comm;
using foundation::Response;

namespace {
// The slot is emptied before the call, so a callback that sends the same request again keeps the
// new callback it stores.
void runOnce(MemoirLogic::Callback& cb) {
    auto call = std::move(cb);
    cb = nullptr;
    if (call) call();
}
}  // namespace

void MemoirLogic::Entry(Callback cb) {
    _entryCb = std::move(cb);
    Comm::request("memoir/entry", &MemoirLogic::AfterEntry);
}

void MemoirLogic::AfterEntry(Response& res) {
    MemoirDataSet::ApplyEntry(res.json);
    runOnce(_entryCb);
}

void MemoirLogic::Page(Callback cb) {
    _pageCb = std::move(cb);
    ServerOverlay::send("memoir/page", &MemoirLogic::AfterPage);
}

void MemoirLogic::AfterPage(Response& res) {
    MemoirDataSet::ApplyPage(res.json);
    ServerOverlay::hide();
    runOnce(_pageCb);
}

void MemoirLogic::Claim(Callback cb) {
    _claimCb = std::move(cb);
    ServerOverlay::send("memoir/claim", &MemoirLogic::AfterClaim);
}

void MemoirLogic::AfterClaim(Response& res) {
    MemoirDataSet::ApplyClaim(res.json);
    MailDataSet::SetExistNewMail(res.json);
    foundation::MM::pub(foundation::MM::Key::MemoirRefresh);
    ServerOverlay::hide();
    runOnce(_claimCb);
}

}  // namespace features
