/*
 * Looks up the tutorial id of a screen type, and sends two reports to the server: a tutorial seen,
 * and the new captain's name and look. Each report keeps its caller's callback in a static member,
 * because the reply handlers are static functions that receive only the response. A handler stores
 * the returned player data first and runs the callback last.
 */
#include "features/story/logic/TutorialLogic.h"

#include "engine/core/Enum.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Log.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/ServerOverlay.h"

using foundation::ServerOverlay;

namespace features {

using foundation::Comm;
using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Response;

const engine::Dict<UI::Type, TutorialMeta>& TutorialManager::dictionary() {
    using T = UI::Type;
    // Built on the first call and shared by later ones. The ids have gaps (4, 7, 10 and 12 are
    // absent), so an id cannot be worked out from an entry's position.
    static const engine::Dict<UI::Type, TutorialMeta> table = {
        {T::Enchant, {1}},           {T::PartyEdit, {2}},     {T::Engine, {3}},         {T::CorvaneFacility, {5}},
        {T::FacilityFormation, {6}}, {T::ReturnConfirm, {8}}, {T::HeroInfo, {9}},       {T::Wasteland, {11}},
        {T::SoulConversion, {13}},   {T::FlyIsland, {14}},    {T::Alchemy, {15}},       {T::EquipInfo, {16}},
        {T::FacilityResearch, {17}}, {T::Raid, {18}},         {T::StarryCoast, {19}},   {T::RelicList, {20}},
        {T::RelicRestore, {21}},     {T::GuildBoss, {22}},    {T::MagiciteMine, {23}},  {T::CaptainAwakenBattle, {24}},
        {T::CaptainInfoTrait, {25}}, {T::Arena, {26}},        {T::StageMainBoss, {27}}, {T::CorvaneComponent, {28}},
    };
    return table;
}

int TutorialManager::GetTutorialMeta(UI::Type type) {
    foundation::Log::d("[TutorialManager] " + engine::enumName(type));
    // 0 can mean "no tutorial" because no entry uses it: Raid gives 18, a type outside the table
    // gives 0.
    auto* meta = dictionary().find(type);
    return meta ? meta->tutorialId : 0;
}

void TutorialLogic::ViewTutorial(int tutorialId, Callback cb) {
    tutoCb = std::move(cb);
    // A refused or lost report plays nothing and leaves the tutorial unseen; the veil over the touches goes, and
    // the transport's common handling tells the player of the failure as for any refused request, so the screen
    // stays usable and tries again at its next opening.
    auto veilOff = [](Response&) { LoadingManager::endLoading(LoadingType::Transparent); };
    auto builder = Comm::newBuilder(foundation::CommType::main);
    // Without a builder no request goes out and neither reply callback will run, so the veil is
    // lifted here.
    if (!builder) {
        LoadingManager::endLoading(LoadingType::Transparent);
        return;
    }
    builder->setAction("contents/view_tutorial")
        .setSuccessCallback(&TutorialLogic::AfterViewTutorial)
        .setFailCallback(veilOff)
        .addParams({{"tutorial_id", std::to_string(tutorialId)}});
    Comm::call(*builder);
}

void TutorialLogic::AfterViewTutorial(Response& res) {
    // A reply without the contents key leaves the stored contents as they are; the callback runs
    // in both cases.
    if (res.json.isObject() && res.json.contains(PlayerContents::KEY))
        ContentsDataSet::SetPlayerContents(res.json[PlayerContents::KEY], false);
    if (tutoCb) tutoCb();
}

void TutorialLogic::TutorialCaptainCustom(Callback cb) {
    ServerOverlay::show();
    s_returnCb = std::move(cb);
    auto player = PlayerDataSet::getPlayer();
    // The captain's looks as the customisation left them on the local captain.
    auto captain = PlayerDataSet::GetPlayerCaptain();
    // The look is copied. With no captain the default look is sent, and with no player an empty
    // name, so the request carries its six fields either way.
    CaptainView view = captain ? *captain->captainView : CaptainView();
    Comm::request("contents/tutorial_captain_custom", &TutorialLogic::AfterTutorialCaptainCustom,
                  {{"name", player ? player->name : std::string()},
                   {"gender", engine::enumName(view.gender)},
                   {"hair", view.hair_idx},
                   {"hair_color", view.hair_color},
                   {"eye", view.eye_idx},
                   {"eye_color", view.eye_color}});
}

void TutorialLogic::AfterTutorialCaptainCustom(Response& res) {
    PlayerDataSet::setPlayer(res.json);
    // The captain is replaced only when the reply brings one, while the player is set from the
    // whole reply.
    if (res.json.isObject() && res.json.contains("player_captain"))
        PlayerDataSet::setPlayerCaptain(res.json["player_captain"]);
    ServerOverlay::hide();
    if (s_returnCb) s_returnCb();
}

}  // namespace features
