#pragma once
#include <string>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/captain/screens/SDManager.h"
#include "features/social/ranking/data/RankingItems.h"
#include "features/social/ranking/screens/RankingStates.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One row of a player ranking: rank with its medal, the captain figure, level, title, name and guild, and the one
/// value the ranking is about. Each ranking panel, and each content's own ranking, lists these rows and keeps one
/// more for the player's own row. A tap opens that player's profile.
///
/// Recycled rows reload the captain figure only when the player or the look changes, which is what keeps scrolling
/// cheap.
class SlotRanking : public CustomSlotInterface {
    COMPONENT(SlotRanking)
public:
    using RankingState = ranking_states::RankingState;

    VIEW(engine::GameObject, _rankContentObj);
    VIEW(engine::GameObject, _coverObj);
    VIEW(engine::GameObject, _emptyObj);
    VIEW(engine::Label, _rankingText);
    VIEW(UITypeSetting, _rankingTypeSetting);
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::GameObject, _loadingObj);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Label, _tagText);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _guildText);
    VIEW(UITypeSetting, _contentsTypeSetting);
    VIEW(engine::Label, _arenaPointText);
    VIEW(engine::Image, _leagueImage);
    VIEW(engine::Label, _stageText);
    VIEW(engine::Label, _floorText);
    VIEW(engine::Label, _weekLevelText);
    VIEW(engine::Label, _awakenText);
    VIEW(engine::Label, _grade5Text);
    VIEW(engine::Label, _grade4Text);
    VIEW(engine::Label, _grade3Text);
    VIEW(engine::Label, tmaxFloor);
    VIEW(engine::Label, tTimeDate);
    VIEW(engine::Label, truneVal1);
    VIEW(engine::Label, truneVal2);
    VIEW(engine::Button, _thisBtn);

    /// A row of a ranking list: {"state", "ranking_item"}.
    static ParamRef makeParam(RankingState state, engine::Ref<RankingItem> item);

    void OnCreate() override;
    /// "state" is required; a "ranking_item" of another kind than the state's is shown as no row.
    void OnActivate(const UIParam& param) override;
    /// The player's own row: the row is taken as it is given (of the state's kind, or none).
    void BuildMyRanking(RankingState state, engine::Ref<RankingItem> item);
    void Build();
    bool IsLocalRankingPlayer() const;
    /// After the player changed their captain's look: redraws the figure of their own row.
    void RefreshCaptainSDIfLocal();
    /// The skin and colour variant of the row's look, "" without a row or look.
    std::string GetCaptainDisplayKey() const;
    void OnClickBtn();

    /// Whether a row fits what a state lists.
    static bool IsRowOfState(RankingState state, const RankingItem* item);
    /// The rank as a row shows it: "-" when not ranked, else the short form, rounded (1,234 is 1K, 1,500 is 2K).
    static std::string RankText(int rank);
    /// The rank this kind of row writes; the ranking hub's rows use the short form above.
    virtual std::string RankLabel(int rank) const { return RankText(rank); }
    /// A time of the server's clock on the device's own clock, "2024.3.5 07:09".
    static std::string LocalDateText(int64_t unixSeconds);

    RankingState state() const { return _state; }
    const engine::Ref<RankingItem>& rankingItem() const { return _rankingItem; }

protected:
    /// Whether a row drawn again for the same player keeps its texts and its figure's look; a row that writes
    /// everything at each build says no.
    virtual bool KeepsTheSamePlayersTexts() const { return true; }

private:
    void BuildValue();
    void BuildAbyss();
    void BuildCommon();
    void BuildCaptainSD(bool skipIfUnchanged);
    void ShowEmpty();

    RankingState _state = RankingState::None;
    engine::Ref<RankingItem> _rankingItem;
    std::string _lastCaptainDisplayKey;
    std::string _shownName;  // the raw name the texts were last drawn for
    bool _hasShownName = false;
};

/// Steps that the rows of every ranking share, on their views of the same names.
namespace ranking_rows {

/// A row's look: its content and its cover over a row, the empty note alone without one.
template <class Row>
void ShowFilled(Row& row, bool filled) {
    row._rankContentObj->setActive(filled);
    row._coverObj->setActive(filled);
    row._emptyObj->setActive(!filled);
}

/// A row's captain figure in a look: the loading mark shows until the figure has loaded, then the figure. With
/// `rowShowsFigure` false the row leaves the figure to the loader, which shows it once its look is in: the row's
/// load only takes the mark away, and a look that does not load leaves no figure shown.
template <class Row>
void LoadCaptain(Row& row, const engine::Ref<CaptainView>& look, int playerId, bool rowShowsFigure = true) {
    row._loadingObj->setActive(true);
    row._captainSD->gameObject().setActive(false);
    auto self = row.template handle<Row>();
    SDManager::loadCaptainAssetUI(
        &*row._captainSD, look, SDManager::ANIM_EMPTY,
        [self, rowShowsFigure] {
            if (auto* slot = self.tryGet()) {
                slot->_loadingObj->setActive(false);
                if (rowShowsFigure) slot->_captainSD->gameObject().setActive(true);
            }
        },
        playerId);
}

}  // namespace ranking_rows

/// One place of a podium: the captain figure, a line under it and the name. The screens of the contents fill their
/// places in order with their first rows and clear the rest.
class SlotRankingTopTier : public engine::Component {
    COMPONENT(SlotRankingTopTier)
public:
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::Label, _guildText);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _medalText);
    /// The place this slot stands for on its podium (1 for first), given where the podium includes it; 0 shows none.
    VIEW_VALUE(int, place, 0);

    /// An infinite tower row; the guild line says so when the player has no guild.
    void Build(const engine::Ref<RankingItemTowerInfinite>& item);
    /// The newcomer contest's place shows the player's level in place of the guild.
    void BuildRookieKingRanking(const engine::Ref<CaptainView>& captainView, int playerLevel, const std::string& name);
    /// The shared drawing, for the rows of every content: the figure in the row's look (with `hideWithoutLook`, hidden
    /// when the row has none; otherwise the default look), the guild line and the name as given, both escaped here.
    void BuildPlace(const engine::Ref<CaptainView>& captainView, const std::string& guildLine, const std::string& name,
                    bool hideWithoutLook = false);
    /// The guild line of a row's guild name: the no-guild text for none or empty.
    static std::string GuildLine(const std::optional<std::string>& guildName);
    void Clear();

private:
    /// The place's medal, whether the place is taken or empty.
    void ShowPlace();
};

}  // namespace features
