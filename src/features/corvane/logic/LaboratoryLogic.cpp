/*
 * Sends the laboratory and training requests and applies their replies. Each public method is a
 * single call of send with its action, its callback slot and an ordered list of Keys naming the
 * parts of the reply to store. Adding a part to a reply therefore means a case in apply plus its
 * Key in the lists that need it. The callback runs last, after the stores are up to date and the
 * overlay has ended.
 */
#include "features/corvane/logic/LaboratoryLogic.h"

#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/data/EngineDataSet.h"
#include "features/corvane/data/LaboratoryDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/ServerOverlay.h"

using foundation::ServerOverlay;

namespace features {

using foundation::Comm;
using foundation::Response;

namespace {
/// One step of applying a reply.
enum class Key { Result, Corvane, Laboratory, Training, LabFeature, SoulLink, Hero, Engine, Missions };

void apply(const engine::Json& r, std::initializer_list<Key> keys) {
    for (Key k : keys) switch (k) {
            case Key::Result:
                foundation::ResultItemUtil::setResultItemList(r);
                break;
            case Key::Corvane:
                CorvaneDataSet::SetPlayerCorvane(r["player_corvane"]);
                break;
            case Key::Laboratory:
                LaboratoryDataSet::setPlayerLaboratory(r["player_laboratory"]);
                break;
            case Key::Training:
                TrainingDataSet::setPlayerTraining(r["player_training"]);
                break;
            case Key::LabFeature:
                // Feature data, soul link and heroes are optional parts: each is applied just when
                // the reply holds the expected kind of value. The other keys hand their part on
                // unchecked, so they belong in the list of a request whose reply carries it.
                if (r["laboratory_feature_data"].isObject())
                    foundation::FeatureTypeManager::addFeatureData(foundation::FeatureListType::Laboratory,
                                                                   r["laboratory_feature_data"]);
                break;
            case Key::SoulLink:
                if (r["player_soul_link"].isObject()) HeroDataSet::SetPlayerSoulLink(r["player_soul_link"]);
                break;
            case Key::Hero:
                if (r["hero"].isArray()) HeroDataSet::updateHeroList(r["hero"]);
                break;
            case Key::Engine:
                EngineDataSet::SetPlayerEngine(r["player_engine"]);
                break;
            case Key::Missions:
                MissionDataSet::SetCanClearViewList(r, true);
                break;
        }
}

/// Sends under the server overlay; the after-handler applies the keys in order, ends the overlay and calls back.
void send(const char* action, LaboratoryLogic::Action& slot, LaboratoryLogic::Action cb,
          std::initializer_list<Key> keys, const foundation::Params& params = {}) {
    slot = std::move(cb);
    ServerOverlay::show();
    // The keys are copied because an initializer_list does not own its elements: they are gone
    // once the calling statement ends, long before the reply arrives.
    std::vector<Key> order(keys);
    // The handler keeps a pointer to the slot, so the slot must outlive the request; the callers
    // pass static members. It also means the callback called is the one in the slot when the reply
    // comes.
    auto* stored = &slot;
    Comm::request(
        action,
        [order, stored](Response& res) {
            // One key at a time, in the order given by the caller, so a later step sees what the
            // earlier ones stored.
            for (Key k : order) apply(res.json, {k});
            ServerOverlay::hide();
            if (*stored) (*stored)();
        },
        params);
}
}  // namespace

void LaboratoryLogic::levelUp(int laboratoryId, Action cb) {
    send("laboratory/level_up", _levelUpCb, std::move(cb), {Key::Result, Key::Corvane, Key::Laboratory, Key::Missions},
         {{"laboratory_id", laboratoryId}});
}

void LaboratoryLogic::complete(Action cb) {
    // Finishing research reaches beyond the laboratory: features, soul link, heroes and the engine
    // are refreshed from the same reply, so the callback sees them all in step.
    send("laboratory/complete", _completeCb, std::move(cb),
         {Key::Corvane, Key::Laboratory, Key::LabFeature, Key::SoulLink, Key::Hero, Key::Engine});
}

void LaboratoryLogic::completeCash(Action cb) {
    send("laboratory/complete_cash", _completeCashCb, std::move(cb),
         {Key::Corvane, Key::Laboratory, Key::LabFeature, Key::SoulLink, Key::Hero, Key::Result, Key::Missions});
}

void LaboratoryLogic::cancel(Action cb) {
    // The player's research state is replaced, but no laboratory level is stored, as the list has
    // no Laboratory key.
    send("laboratory/cancel", _cancelCb, std::move(cb), {Key::Result, Key::Corvane});
}

void TrainingLogic::levelUp(int trainingId, Action cb) {
    send("training/level_up", _levelUpCb, std::move(cb), {Key::Result, Key::Corvane, Key::Training},
         {{"training_id", trainingId}});
}

void TrainingLogic::complete(Action cb) {
    // Stores just the research state and the training levels; unlike the laboratory's completion,
    // it has no feature, hero or engine step.
    send("training/complete", _completeCb, std::move(cb), {Key::Corvane, Key::Training});
}

void TrainingLogic::completeCash(Action cb) {
    send("training/complete_cash", _completeCashCb, std::move(cb),
         {Key::Corvane, Key::Training, Key::Result, Key::Missions});
}

void TrainingLogic::cancel(Action cb) {
    send("training/cancel", _cancelCb, std::move(cb), {Key::Result, Key::Corvane});
}

}  // namespace features
