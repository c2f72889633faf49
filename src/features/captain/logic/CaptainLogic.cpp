#include "features/captain/logic/CaptainLogic.h"

#include "features/captain/data/CaptainDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"

namespace features {
using foundation::Comm;
using foundation::CommType;
using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Locale;
using foundation::Log;
using foundation::Response;

void CaptainLogic::returnBase(int returnType, int stage, bool isTutorial, std::function<void()> cb) {
    LoadingManager::startLoading(LoadingType::Server);
    PlayerStageInfo::SyncStop = true;
    _returnBaseCb = std::move(cb);
    // An ordered list: the progress carries its own "stage", and the stage being left follows it.
    foundation::Params params;
    if (auto info = PlayerDataSet::getPlayerStageInfo())
        for (auto& [name, value] : info->getParam()) params.push_back({name, value});
    params.push_back({"return_type", returnType});
    params.push_back({"stage", stage});
    params.push_back({"is_tutorial", isTutorial});
    PlayerDataSet::UpdateBeforeReturnData();
    auto player = PlayerDataSet::getPlayer();
    if (player && player->return_count < 1) UIManager::isTutorialReturnChk = true;
    Comm::request(CommType::main, "captain/return_base", &CaptainLogic::afterReturnBase,
                  &CaptainLogic::AfterReturnBaseFail, params);
}

void CaptainLogic::afterReturnBase(Response& res) {
    auto& r = res.json;
    if (r.contains("player")) PlayerDataSet::setPlayer(r);
    PlayerDataSet::setPlayerStageInfoAfterReturnBase(r["player_stage_info"]);
    // TODO(corvane): FacilityDataSet::SetNewPlayerFacilityList with "new_facility_list".
    if (r.contains("feature_data"))
        foundation::FeatureTypeManager::addFeatureData(foundation::FeatureListType::Facility, r["feature_data"]);
    auto gained = foundation::ResultItemUtil::setResultItemAndGetAcquireOne(r);
    CaptainDataSet::returnMagicite = BBNumber::Zero;
    if (gained && gained->target == foundation::ResultItemTarget::Magicite)
        CaptainDataSet::returnMagicite =
            gained->big_amount > BBNumber::Zero ? gained->big_amount : BBNumber(gained->amount);
    // TODO(missions): MissionDataSet::SetCanClearViewList(true).
    if (r.contains("player_buff")) PlayerDataSet::SetPlayerBuff(r["player_buff"]);
    if (r.contains("player_return")) PlayerDataSet::SetPlayerReturn(r["player_return"]);
    // TODO(corvane): EngineDataSet::SetPlayerEngine with "player_engine".
    PlayerStageInfo::SyncStop = false;
    LoadingManager::endLoading(LoadingType::Server);
    if (_returnBaseCb) _returnBaseCb();
}

void CaptainLogic::AfterReturnBaseFail(Response& res) {
    std::string key = "SERVER_" + res.message.value_or("");
    std::string text = Locale::get(key, key);
    auto popup = [](const std::string& k, bool quit) {
        auto message = Locale::get(k, k);
        if (quit)
            Comm::showSystemPopup(message, [] { Comm::quitApplication(); });
        else
            Comm::showSystemPopup(message, nullptr);
    };
    switch (res.statusCode) {
        case 406:
            if (key == "SERVER_stage_error")
                popup("SERVER_invalid_access", true);
            else
                PlayerStageInfo::SyncStop = false;
            break;
        case 409:
            popup("SERVER_duplicate_user", true);
            break;
        case 500:
            PlayerStageInfo::SyncStop = false;
            popup("SERVER_internal_server_error", false);
            break;
        case 503:
            popup("SERVER_server_in_maintenance", true);
            break;
        default:
            popup("SERVER_data_loading_failed_restart", true);
            break;
    }
    Log::i("FAIL RETURN - " + text);
    LoadingManager::endLoading(LoadingType::Server);
}

}  // namespace features
