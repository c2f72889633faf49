#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/contents/lobby/ContentLobby.h"
#include "features/stage/screens/worldmap/PageWorldmapContents.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// One seed a boss difficulty may drop, with its chance.
class FarmSeepRewardLikelihood : public engine::Component {
    COMPONENT(FarmSeepRewardLikelihood)
public:
    VIEW_OPTIONAL(engine::Image, Icon_Enum);
    VIEW_OPTIONAL(engine::Label, text_likelihood);

    void SetData(int seedId, const std::string& likelihoodText);
    void Hide();
    int seedId() const { return _seedId; }

private:
    int _seedId = 0;
};

/// The farm boss in its lobby: the chosen difficulty with the best level reached on it, the boss tickets and the
/// time until ticket purchases refresh, and the ways to the party, the rules, the difficulties, the purchase and the
/// fight. Left, it returns to where it was entered from: the captain's colours or the farm.
class PageWorldmapFarmBattle : public PageWorldmapContents {
    COMPONENT(PageWorldmapFarmBattle)
public:
    static constexpr const char* ReturnToColorfulKey = "return_to_colorful";
    static constexpr int MinDifficultyId = 1;
    static constexpr int MaxDifficultyId = 10;
    /// Whether leaving goes back to the captain's colours; it outlives the lobby's re-entries after fights.
    static inline bool s_returnToColorful = false;

    VIEW_OPTIONAL(engine::Button, _homeBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _challengeBtn);
    VIEW(engine::Button, _ruleBtn);
    VIEW(engine::Button, _formationBtn);
    VIEW(engine::Button, _selectDifficultyBtn);
    VIEW(engine::Button, _ticketBtn);
    VIEW(engine::Image, _ticketIcon);
    VIEW(engine::Label, _ticketCountText);
    VIEW(engine::Label, _countdownText);
    VIEW(engine::Label, _difficultyTitleText);
    VIEW_OPTIONAL(engine::Label, _difficultyTitleText2);
    VIEW(engine::Label, _historyText);
    VIEW(engine::SkeletonGraphic, _bossSD);

    /// Remembers the return flag; the page's parameter names it only when it is set.
    static ParamRef MakeParam(bool returnToColorful);
    /// The parameter that brings the player back to this page after a fight, with the remembered flag.
    static ParamRef MakeLobbyReenterUiParam();
    /// The return flag the page goes by on activation: the parameter's when it holds a flag, else the remembered.
    static bool TakeReturnFlag(const ParamRef& param);
    /// Enters the farm boss's lobby with this page over it, from the farm or (`returnToColorful`) the colourful
    /// captain's page.
    static void EnterLobby(bool returnToColorful);
    /// Enters the lobby again after a fight, with the remembered flag; `after` runs once it stands.
    static void ReenterLobby(std::function<void()> after = nullptr);
    static int NormalizeDifficultyId(int id);
    /// The difficulty the page opens on: the one the boss stands at on the servers, else the one last chosen on
    /// the device.
    static int ShownDifficultyId();

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onBack() override;
    void OnClickStartBtn() override;
    void OnClickBuyTicketBtn();
    void OnClickSelectDifficultyBtn();
    /// Selects the (clamped) difficulty and writes its titles and best level.
    void BuildDifficultyTexts(int id);
    /// The boss of the shown difficulty's fight.
    void BuildBoss();
    /// The farm boss the page draws (0: none).
    int shownBossId() const { return _shownBossId; }
    void BuildTicket();
    void BuildCountdown();
    int selectedDifficultyId() const { return _selectedDifficultyId; }
    bool returnsToColorful() const { return _returnToColorful; }

private:
    void BattleStart();
    void ReturnToColorful();
    int _selectedDifficultyId = MinDifficultyId;
    int _shownBossId = 0;
    bool _returnToColorful = false;
    UITicketTimer _buyTicketRefreshTimer{"", "剩余时间："};
    std::unique_ptr<UIWorldmapHome> _worldmapHome;
};

/// The boss difficulties, each with the level that opens it, and the odds of the seeds the chosen one drops, by
/// quality and by seed. The choice is remembered on the device.
class PopupFarmBattleDifficulty : public UIBase {
    COMPONENT(PopupFarmBattleDifficulty)
public:
    static constexpr const char* SAVE_KEY_SELECTED_DIFFICULTY = "FARM_BOSS_SELECTED_DIFFICULTY";
    static constexpr const char* LOCALE_KEY_SEED_DROP_LIKELIHOOD = "FARM_BOSS_NORMAL_SEED_DROP_LIKELIHOOD";
    static constexpr int MinDifficultyId = 1;
    static constexpr int MaxDifficultyId = 10;

    VIEW(engine::Button, _closeBtn);
    VIEW_OPTIONAL(engine::Button, _redBtn);
    VIEW(engine::Button, _blueBtn);
    /// One button a difficulty; each holds its unlock text `Text_Unlock` and its marker `Img_Select`.
    VIEW_LIST(engine::Button, _difficultyBtnList);
    VIEW_LIST(engine::Label, _qualityTextList);
    VIEW_LIST(FarmSeepRewardLikelihood, _seedOddsList);

    static ParamRef MakeParam(std::function<void(int)> confirmCb, int defaultId);
    static int GetSavedDifficultyId();
    static void SaveSelectedDifficultyId(int id);
    static int NormalizeDifficultyId(int id);
    /// "{0:0.##}%": at most two decimals, no trailing zeros.
    static std::string FormatPercent(double value);
    /// The odds of each seed quality a difficulty drops, lowest quality first: (quality, odds text).
    static std::vector<std::pair<int, std::string>> QualityOdds(int difficultyId);
    /// The seeds of the heaviest drop row of a difficulty, each once, in the row's order.
    static std::vector<int> OddsSeeds(int difficultyId);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void Select(int index, int id);
    void OnClickConfirm();
    int pendingDifficultyId() const { return _pendingDifficultyId; }

private:
    void BuildDifficultyTexts();
    void RefreshQualityOdds(int difficultyId);
    void RefreshSeedOdds(int difficultyId);
    int _pendingDifficultyId = MinDifficultyId;
    int _selectedDifficultyIndex = -1;
    int _defaultDifficultyId = MinDifficultyId;
    std::function<void(int)> _confirmCb;
};

}  // namespace features
