#pragma once
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "features/heroes/screens/PopupSoulList.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// Turns surplus souls into something useful a few times a game day: a material hero's souls into a chosen hero's
/// souls, or into awaken stones, at a ratio that grows with today's count. A countdown fetches the next day's state.
class PopupSoulConversion : public UIBase, public PopupSoulList::IUISoulList {
    COMPONENT(PopupSoulConversion)
public:
    ENUM_NESTED(ConversionState, int, NONE = 0, Resource = 1, Result = 2, AwakenResource = 3)

    VIEW(engine::Toggle, _soulToggle);
    VIEW(engine::Toggle, _awakenStoneToggle);
    VIEW(engine::Label, _descText);
    VIEW(engine::Label, _remainText);
    VIEW(engine::Button, _resourceBtn);
    VIEW(SlotResultReward, _resourceSlot);
    VIEW(engine::Button, _resultBtn);
    VIEW(SlotResultReward, _resultSlot);
    VIEW(engine::Label, _haveResourceSoulText);
    VIEW(engine::Label, _haveResultSoulText);
    VIEW(engine::GameObject, _resourceSoultText);
    VIEW(engine::GameObject, _resultSoultText);
    VIEW(engine::Label, _needResourceText);
    VIEW(engine::Label, _resourceSoulText);
    VIEW(engine::Label, _resultSoulText);
    VIEW(engine::Label, _timeText);
    VIEW(engine::Label, _timeDescText);
    VIEW(engine::Button, _cancelBtn);
    VIEW(engine::Button, _conversionBtn);
    VIEW(engine::Button, _dimBtn);
    VIEW_EVENT(OnChangeSoulToggle);
    VIEW_EVENT(OnChangeAwakenStoneToggle);

    /// Asks for today's state, then opens the popup: what every button that leads here does.
    static void Open();

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;

    std::vector<Ref<HeroModel>> heroSoulList() const override { return _heroSoulList; }
    int needCount() const override { return _needCount; }
    void SelectHero(int heroId) override;

    bool isAwaken() const { return _isAwaken; }
    int resourceId() const { return _resourceId; }
    int resultId() const { return _resultId; }
    ConversionState currentState() const { return _currentState; }

private:
    void BuildMode(bool awaken);
    void BuildResourceSlot();
    void BuildResultSlot();
    void BuildAwakenStoneSlot();
    void BuildRemainText();
    void BuildRatio();
    void BuildTimer();
    void BuildHeroSlot(SlotResultReward& slot, int heroId, int need);
    void OnClickResourceBtn();
    void OnClickResultBtn();
    void OnClickConversionBtn();
    void SendConvert();
    void AfterConvert();

    ConversionState _currentState = ConversionState::NONE;
    int _resourceId = 0;
    int _resultId = 0;
    bool _isAwaken = false;
    std::vector<Ref<HeroModel>> _heroSoulList;
    int _needCount = 0;
    foundation::RemainTimer _resetTimer;
};

}  // namespace features
