#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/core/CommonEnum.h"

namespace foundation {
struct Response;
class ResultItem;
}  // namespace foundation

namespace features {

/// The captain's requests: one function per action and one after-handler per reply, which feeds the reply to the data
/// sets before the caller's callback runs. Each call replaces its action's callback slot. Only the level-up and the
/// start of a promotion battle handle their own failures (no popup); every other failure gets the common popup and
/// leaves its callback uncalled. It also carries the return to base of the stage loop.
class CaptainLogic {
public:
    using Action = std::function<void()>;
    using Lines = std::optional<std::vector<engine::Ref<foundation::ResultItem>>>;
    using ResetAction = std::function<void(const Lines&)>;

    /// Set when the captain's looks were changed; the battle clears it when it keeps the captain's figure.
    static inline bool IsCaptainChanged = false;

    /// Sends the return with the chosen grade; the progress sync stops until the reply is in.
    static void returnBase(int returnType, int stage, bool isTutorial, std::function<void()> cb);
    static void afterReturnBase(foundation::Response& res);
    static void AfterReturnBaseFail(foundation::Response& res);

    /// `level` is the captain's level before the request; crossing a step of 20 may open the party-enhance notice.
    static void levelUpCaptain(int level, int amount, Action done, Action fail);
    static void ResetLevel(ResetAction done);
    static void promoteCaptain(Action done);
    static void PromoteBattleStart(int grade, Action done, Action fail);
    /// `failed` runs when the result is not taken, after the error popup: the fight must be left without it.
    static void PromoteBattleResult(int battleId, bool isWin, Action done, Action failed);
    static void Awaken(int heroId1, int heroId2, Action done);
    static void AwakenBattleStart(int stage, Action done);
    static void AwakenBattleEnd(int battleId, bool isWin, const std::vector<int>& surviveHero, Action done,
                                Action failed);
    static void JobChange(int presetId, foundation::Role role, foundation::Attribute attribute, Action done);
    static void PresetNameChange(int presetId, const std::string& presetName, Action done);
    static void TraitSave(int presetId, const std::string& traitStr, Action done);
    static void PresetBuy(Action done);
    static void EquipMount(int presetId, int equipId, Action done);
    static void EquipUnmount(int presetId, int equipId, Action done);
    static void changeSkin(int skinId, Action done);
    static void changeCustom(const std::string& gender, int hairId, int hairColorId, int eyeId, int eyeColorId,
                             Action done);
    static void changeName(const std::string& name, Action done);
    static void changeTag(int tagId, Action done);

    /// The surviving heroes as the server reads them: ids joined by single blanks, empty for none.
    static std::string surviveText(const std::vector<int>& heroes);
    static void reset();

private:
    static void afterLevelUpCaptain(foundation::Response& res, bool isUnity);
    static void afterLevelUpCaptainFailed(foundation::Response& res);
    static void AfterResetLevel(foundation::Response& res);
    static void afterPromoteCaptain(foundation::Response& res);
    static void AfterPromoteBattleStart(foundation::Response& res);
    static void AfterPromoteBattleStartFail(foundation::Response& res);
    static void AfterPromoteBattleResult(foundation::Response& res);
    static void AfterAwaken(foundation::Response& res);
    static void AfterAwakenBattleStart(foundation::Response& res);
    static void AfterAwakenBattleEnd(foundation::Response& res);
    static void AfterPresetReply(foundation::Response& res, Action& slot);
    static void AfterJobChange(foundation::Response& res) { AfterPresetReply(res, _jobChangeCb); }
    static void AfterPresetNameChange(foundation::Response& res) { AfterPresetReply(res, _presetNameChangeCb); }
    static void AfterEquipMount(foundation::Response& res) { AfterPresetReply(res, _equipMountCb); }
    static void AfterEquipUnMount(foundation::Response& res) { AfterPresetReply(res, _equipUnmountCb); }
    static void AfterTraitSave(foundation::Response& res);
    static void AfterPresetBuy(foundation::Response& res);
    static void afterChangeSkin(foundation::Response& res);
    static void afterChangeCustom(foundation::Response& res);
    static void afterChangeName(foundation::Response& res);
    static void afterChangeTag(foundation::Response& res);

    static inline std::function<void()> _returnBaseCb;
    static inline Action _awakenBattleStartCb, _awakenBattleEndCb, _awakenCb, _jobChangeCb, _presetNameChangeCb,
        _traitSaveCb, _presetBuyCb, setSkinCb, changeCustomCb, changeNameCb, setTagCb, levelUpCaptainCb,
        levelUpCaptainFailCb, _promoteCaptainCb, _promoteBattleStartCb, _promoteBattleStartFailCb,
        _promoteBattleResultCb, _equipMountCb, _equipUnmountCb;
    static inline ResetAction _resetLevelCb;
};

}  // namespace features
