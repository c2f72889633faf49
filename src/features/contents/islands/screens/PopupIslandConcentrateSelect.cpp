/*
 * Lists the heroes able to carry a mark and works in one of two modes, fixed at activation by
 * whether the param names a source hero. Browsing closes the popup and opens the tapped hero's
 * mark page. Swapping first marks a choice; the main button then loads both heroes' details, asks
 * for confirmation and sends the request. _requesting covers the loading and the swap itself but
 * is down while the question is open. BuildModeTexts must follow each change of it, since that is
 * where the main button is enabled or disabled.
 */
#include "features/contents/islands/screens/PopupIslandConcentrateSelect.h"

#include <algorithm>

#include "features/contents/islands/concentrate/IslandsConcentrateRules.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/contents/islands/screens/PageIslandConcentrate.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/data/HeroDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using Rules = IslandsConcentrateRules;

ParamRef PopupIslandConcentrateSelect::MakeSwapParam(int sourceHeroId) {
    auto p = std::make_shared<UIParam>();
    p->set(SwapSourceHeroIdKey, sourceHeroId);
    return p;
}

void PopupIslandConcentrateSelect::onCreate() {
    UIBase::onCreate();
    if (Dim) Dim->onClick.add(*this, [this] { onBack(); });
    if (Btn_Red) Btn_Red->onClick.add(*this, [this] { OnClickMainButton(); });
    InitSlots(*_scroll, *tSlotHeroIslandRoster, 18);
}

// Clears the choice and the request state of an earlier showing. The mode has to be set before the
// two build calls, as both texts and list depend on it.
void PopupIslandConcentrateSelect::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _sourceHeroId = param ? param->getOr<int>(SwapSourceHeroIdKey, 0) : 0;
    _selectedHeroId = 0;
    _requesting = false;
    _listBuilt = false;
    _mode = _sourceHeroId > 0 ? SelectMode::Swap : SelectMode::Browse;
    BuildModeTexts();
    BuildHeroList();
}

// Also called just to refresh the main button after _requesting changes, so it has to stay
// harmless to repeat.
void PopupIslandConcentrateSelect::BuildModeTexts() {
    bool swap = _mode == SelectMode::Swap;
    if (tUITypeSetting) tUITypeSetting->active(swap ? 1 : 0);
    if (Text_Title)
        Text_Title->setText(
            swap ? Rules::FormatLocalizedText("ISLANDS.CONCENTRATE_SWAP_TITLE", "碧屿印记置换")
                 : Rules::FormatLocalizedText("ISLANDS.CONCENTRATE_SELECT_TITLE", "碧屿印记Tarrant列表"));
    if (Text_content_1)
        Text_content_1->setText(
            swap ? Rules::FormatLocalizedText("ISLANDS.CONCENTRATE_SWAP_REMAIN", "今日剩余次数：{0}/{1}",
                                              {std::to_string(IslandsDataSet::GetConcentrateSwapRemain()),
                                               std::to_string(IslandsDataSet::GetConcentrateSwapDailyMaxTimes())})
                 : Rules::FormatLocalizedText("ISLANDS.CONCENTRATE_SELECT_DESC",
                                              "点击Tarrant可查看对应Tarrant的碧屿印记详情"));
    if (Text_content_2) {
        Text_content_2->gameObject().setActive(swap);
        Text_content_2->setText(swap ? Rules::FormatLocalizedText("ISLANDS.CONCENTRATE_SWAP_DESC",
                                                                  "下方展示的为符合置换条件的Tarrant，请选择置换对象")
                                     : "");
    }
    if (Text_btnContent)
        Text_btnContent->setText(
            swap ? Rules::FormatLocalizedText("ISLANDS.CONCENTRATE_SWAP_COST", "<sprite name=icon_resultitem_0_s> {0}",
                                              {std::to_string(IslandsDataSet::GetConcentrateSwapCostCash())})
                 : std::string("关闭"));
    if (Btn_Red) Btn_Red->interactable = !_requesting;
}

// Browsing needs only a hero who can carry a mark; swapping also needs a pair the data set accepts
// for the source hero.
bool PopupIslandConcentrateSelect::CanShowHero(int heroId) const {
    if (!IslandsDataSet::CanConcentrate(heroId)) return false;
    return _mode != SelectMode::Swap || IslandsDataSet::CanSwapConcentrate(_sourceHeroId, heroId);
}

// Builds the row params and _heroIds in the same order, so an index means the same hero in both.
std::vector<ParamRef> PopupIslandConcentrateSelect::MakeHeroParamList() {
    _heroIds.clear();
    std::vector<std::pair<int, bool>> heroes;
    auto add = [&](int id, bool roster) {
        if (id < 1 || !CanShowHero(id)) return;
        // The first entry wins, and roster heroes are added first. With 7 and 9 in the roster and
        // 9 and 12 from the picker, the list is 7, 9, 12, and 9 keeps its roster flag.
        if (std::any_of(heroes.begin(), heroes.end(), [id](const auto& h) { return h.first == id; })) return;
        heroes.emplace_back(id, roster);
    };
    for (auto& slot : IslandsDataSet::RosterList())
        if (slot) add(slot->hero_id, true);
    for (auto& hero : IslandsDataSet::GetRosterPickerHeroes(true))
        if (hero) add(hero->hero_id, false);
    bool swap = _mode == SelectMode::Swap;
    std::vector<ParamRef> out;
    int n = 0;
    for (auto& [id, roster] : heroes) {
        // The selected look is tied to swap mode, so browsing never shows a chosen row.
        IslandsRosterConcentrateLook look{true, roster, swap, swap && id == _selectedHeroId};
        out.push_back(SlotHeroIslandRoster::MakeParam(
            ++n, IslandsRosterSlotState::Have, id, nullptr,
            [this](int slot, int heroId, IslandsRosterSlotState state) { OnClickHero(slot, heroId, state); }, false,
            nullptr, look));
        _heroIds.push_back(id);
    }
    return out;
}

// The params are replaced before the list is told the new size. The first call after an activation
// builds the list; later ones, such as after a choice, only refresh it.
void PopupIslandConcentrateSelect::BuildHeroList() {
    _params = MakeHeroParamList();
    if (_listBuilt) {
        _scroll->refresh(static_cast<int>(_params.size()));
        return;
    }
    _listBuilt = true;
    _scroll->build(static_cast<int>(_params.size()));
}

void PopupIslandConcentrateSelect::OnClickHero(int, int heroId, IslandsRosterSlotState) {
    if (!CanShowHero(heroId)) return;
    if (_mode == SelectMode::Swap) {
        // The highlight is part of the row params, so the list is made again to move it from the
        // old choice to the new one.
        _selectedHeroId = heroId;
        BuildHeroList();
        return;
    }
    // Set before this popup closes and the mark page opens, so the request to reopen already
    // stands when either happens.
    IslandsDataSet::PendingReopenConcentrateSelect = true;
    onBack();
    UIManager::show(UI::Type::PageIslandConcentrate, PageIslandConcentrate::MakeParam(heroId, nullptr), true);
}

void PopupIslandConcentrateSelect::OnClickMainButton() {
    if (_mode == SelectMode::Browse) return onBack();
    if (_requesting) return;
    if (IslandsDataSet::GetConcentrateSwapRemain() < 1)
        return UIManager::playToast(Locale::get("islands_concentrate_swap_limit", "今日碧屿印记置换次数已用尽"));
    if (_selectedHeroId <= 0)
        return UIManager::playToast(Locale::get("ISLANDS.CONCENTRATE_SWAP_SELECT_REQUIRED", "请选择置换Tarrant"));
    _requesting = true;
    BuildModeTexts();
    // The choice is copied so that the second load, which may start much later, asks for the hero
    // chosen at the tap.
    int selected = _selectedHeroId;
    // The loads run one after the other because the confirmation quotes the total mark level of
    // both heroes. If either fails, the button is freed and no question appears.
    EnsureHeroDetail(
        _sourceHeroId,
        [this, selected] {
            EnsureHeroDetail(selected, [this] { ShowSwapConfirm(); }, [this] { OnPrepareSwapFail(); });
        },
        [this] { OnPrepareSwapFail(); });
}

// A hero already in the data set goes on at once, within this call; otherwise a page request is
// sent and its callbacks decide.
void PopupIslandConcentrateSelect::EnsureHeroDetail(int heroId, std::function<void()> success,
                                                    std::function<void()> failure) {
    if (!IslandsDataSet::GetConcentrateHero(heroId)) return IslandsLogic::ConcentratePage(heroId, success, failure);
    if (success) success();
}

void PopupIslandConcentrateSelect::OnPrepareSwapFail() {
    _requesting = false;
    BuildModeTexts();
}

void PopupIslandConcentrateSelect::ShowSwapConfirm() {
    // Lowered before the question is shown: RequestSwap returns while the flag is set, and a
    // declined question must leave the button usable.
    _requesting = false;
    BuildModeTexts();
    UIManager::showYesnoPopup(
        Rules::FormatConcentrateSwapConfirmText(
            IslandsDataSet::GetConcentrateSwapCostCash(), HeroDataSet::GetName(_selectedHeroId),
            HeroDataSet::GetName(_sourceHeroId), IslandsDataSet::GetConcentrateTotalLevel(_sourceHeroId),
            IslandsDataSet::GetConcentrateTotalLevel(_selectedHeroId)),
        [this] { RequestSwap(); });
}

void PopupIslandConcentrateSelect::RequestSwap() {
    // Stops a repeated confirmation from sending a second swap and refuses a pair with a missing
    // id.
    if (_requesting || _selectedHeroId <= 0 || _sourceHeroId <= 0) return;
    _requesting = true;
    BuildModeTexts();
    IslandsLogic::ConcentrateSwap(
        _selectedHeroId, _sourceHeroId, [this] { OnSwapSuccess(); }, [this] { OnSwapFail(); },
        // The list and the choice were made on marks that may have moved: the popup closes on the marks asked again.
        [self = handle<PopupIslandConcentrateSelect>()] {
            // The reply may come after the popup is gone or closed, so it is reached through a
            // handle and left alone unless still active.
            if (auto* popup = self.tryGet(); popup && popup->isActive) popup->onBack();
        });
}

void PopupIslandConcentrateSelect::OnSwapSuccess() {
    _requesting = false;
    UIManager::playToast(Rules::FormatConcentrateSwapSuccessText());
    onBack();
}

// The popup stays open with the choice kept, so the player can try again.
void PopupIslandConcentrateSelect::OnSwapFail() {
    _requesting = false;
    BuildModeTexts();
}

}  // namespace features
