/*
 * Declares a hero picker whose rows come from a recycling list, with the popup itself acting as
 * the list's slot source. The activation param decides between browsing and swapping, and the
 * private callbacks carry a swap from loading the details to its result.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "features/contents/islands/data/IslandsRules.h"
#include "features/contents/islands/screens/IslandsRoster.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// The heroes that can carry an island mark: browsing them opens a hero's mark page; choosing one for a swap trades
/// its mark with the mark page's hero, for cash and a few times a day.
class PopupIslandConcentrateSelect : public UIBase, public engine::SlotSource {
    COMPONENT(PopupIslandConcentrateSelect)
public:
    // Never passed in directly: a source hero id above 0 means Swap, anything else Browse.
    enum class SelectMode { Browse = 0, Swap = 1 };
    static constexpr const char* SwapSourceHeroIdKey = "swap_source_hero_id";
    // Showing the popup without this param opens it for browsing.
    static ParamRef MakeSwapParam(int sourceHeroId);

    VIEW_OPTIONAL(engine::Label, Text_Title);
    VIEW_OPTIONAL(engine::Label, Text_content_1);
    VIEW_OPTIONAL(engine::Label, Text_content_2);
    VIEW_OPTIONAL(engine::Button, Btn_Red);
    VIEW_OPTIONAL(engine::Label, Text_btnContent);
    VIEW_OPTIONAL(engine::Button, Dim);
    VIEW_OPTIONAL(UITypeSetting, tUITypeSetting);
    VIEW(SlotHeroIslandRoster, tSlotHeroIslandRoster);
    VIEW(engine::RecyclingList, _scroll);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;

    void BuildModeTexts();
    void BuildHeroList();
    bool CanShowHero(int heroId) const;
    std::vector<ParamRef> MakeHeroParamList();
    void OnClickHero(int slot, int heroId, IslandsRosterSlotState state);
    void OnClickMainButton();
    void ShowSwapConfirm();
    void RequestSwap();

    SelectMode mode() const { return _mode; }
    int selectedHeroId() const { return _selectedHeroId; }
    // In row order and without duplicates, as of the last time the list was made.
    const std::vector<int>& listedHeroIds() const { return _heroIds; }

    engine::GameObject* takeSlot(engine::RecyclingList& list) override;
    void returnSlot(engine::GameObject& slot) override;
    void fillSlot(engine::GameObject& slot, int index) override;

private:
    // Calls success straight away when the hero's data is already held, so callers must be ready
    // for it to run before this returns.
    void EnsureHeroDetail(int heroId, std::function<void()> success, std::function<void()> failure);
    void OnPrepareSwapFail();
    void OnSwapSuccess();
    void OnSwapFail();

    SelectMode _mode = SelectMode::Browse;
    // 0 stands for no hero in both fields.
    int _sourceHeroId = 0, _selectedHeroId = 0;
    // _requesting blocks the main button during a load or swap; _listBuilt is reset on activation
    // so that the list is built once and then refreshed.
    bool _requesting = false, _listBuilt = false;
    std::vector<ParamRef> _entries;
    std::vector<int> _heroIds;
    std::unique_ptr<SlotPool<SlotHeroIslandRoster>> _slotPool;
};

}  // namespace features
