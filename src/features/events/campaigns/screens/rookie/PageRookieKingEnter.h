#pragma once
#include <cstdint>
#include <string>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/events/campaigns/data/RookieKingDataSet.h"
#include "features/shop/data/InAppTables.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// The newcomer contest's hub: the stage ranking with its window's state, the time left in the whole contest, the
/// contest's own pages (spending quests, rush packs), the linked contents (the seven-day missions, the quiz board,
/// the newcomer chain and the first purchase offer), each with its red dot.
class PageRookieKingEnter : public UIBase {
    COMPONENT(PageRookieKingEnter)
public:
    /// The windows of the contest's event list that the hub reads.
    static constexpr int EventWhole = 1, EventRanking = 5;
    /// The list places of the spending quests' and the rush packs' windows.
    static constexpr size_t SpendPosition = 1, PackPosition = 2;

    VIEW(engine::Button, _exitBtn);
    VIEW(engine::Button, _rankingBtn);
    VIEW(engine::Button, _leftBtn1);
    VIEW(engine::Button, _leftBtn2);
    VIEW(engine::Button, _rightBtn1);
    VIEW(engine::Button, _rightBtn2);
    VIEW(engine::Button, _bottomRBtn);
    VIEW(engine::Button, _bottomLBtn);
    VIEW(engine::Label, _rankingStatuText);
    VIEW(engine::Label, _leftText1);
    VIEW_OPTIONAL(engine::Label, _leftStatuText1);
    VIEW(engine::Label, _leftText2);
    VIEW_OPTIONAL(engine::Label, _leftStatuText2);
    VIEW(engine::Label, _rightText1);
    VIEW(engine::Label, _rightStatuText1);
    VIEW(engine::Label, _rightText2);
    VIEW(engine::Label, _rightStatuText2);
    VIEW_OPTIONAL(engine::Label, _endTimeText);
    VIEW(engine::Label, _bottomRText);
    VIEW(engine::Label, _bottomLText);
    VIEW_OPTIONAL(engine::GameObject, Lock);
    VIEW_OPTIONAL(engine::GameObject, lLock1);
    VIEW_OPTIONAL(engine::GameObject, lLock2);
    VIEW_OPTIONAL(engine::GameObject, rLock1);
    VIEW_OPTIONAL(engine::GameObject, rLock2);
    VIEW_OPTIONAL(engine::GameObject, _maskRanking);
    VIEW_OPTIONAL(engine::GameObject, _maskLeft1);
    VIEW_OPTIONAL(engine::GameObject, _maskLeft2);
    VIEW_OPTIONAL(engine::GameObject, _maskRight1);
    VIEW_OPTIONAL(engine::GameObject, _maskRight2);
    VIEW_OPTIONAL(engine::GameObject, _bottomObj);
    VIEW_OPTIONAL(engine::GameObject, _L1ReDot);
    VIEW_OPTIONAL(engine::GameObject, _L2ReDot);
    VIEW_OPTIONAL(engine::GameObject, _R1ReDot);
    VIEW_OPTIONAL(engine::GameObject, _R2ReDot);
    VIEW_OPTIONAL(engine::GameObject, ReDot);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onBack() override;

    void Build();
    void UpdateCountdown();
    void BuildChainPackage();
    void BuildRedDots();
    void OnRefresh();

    void OnClickRanking();
    void OnClickPeriodMission();
    void OnClickBingo();
    void OnClickSpend();
    void OnClickRushPack();
    void OnClickChainPackage();
    void OnClickFirstPurchase();

    /// A time left as the hub writes it: minutes under an hour, hours under a day, else days and hours. The
    /// ranking rounds its minutes up, the other windows down.
    static std::string CountdownText(int64_t seconds, bool ceilMinutes);
    /// The state of the window at that place of the list: ongoing, the time until it starts, or ended (and its
    /// button then takes no taps); empty without such a place.
    void BuildRightStatus(size_t position, engine::Label& text, engine::Button& button);

    const Ref<RookieKingEnterModel>& enterModel() const { return model; }
    const Ref<ShopInAppChainModel>& chainPackage() const { return _chainPackageModel; }

private:
    static engine::Routine CountdownLoop(engine::Handle<PageRookieKingEnter> page);
    void subscribe(bool on);

    Ref<RookieKingEnterModel> model;
    Ref<ShopInAppChainModel> _chainPackageModel;
    engine::RoutineHandle _countdownRoutine;
};

}  // namespace features
