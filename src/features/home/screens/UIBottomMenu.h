#pragma once
#include "engine/core/Enum.h"
#include "engine/layout/Looks.h"
#include "engine/layout/View.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

/// The menu bar at the foot of the game screen: five tabs that switch the main screen under it (the ship's home,
/// enchanting, the engine, the heroes and the ship), recruitment and the shop. It shows which tabs are open, keeps
/// red dots on three of them, and reopens the tab the player had open when a content screen hands the game back.
class UIBottomMenu : public UIBase {
    COMPONENT(UIBottomMenu)
public:
    ENUM_NESTED(BottomMenuType, int, NONE = 0, Enchant = 1, Engine = 2, Tarrant = 3, Home = 4, Corvane = 5, Recruit = 6,
                InApp = 7, CorvaneComponent = 8)

    /// The name of the highlight's value: which tab is lit.
    static constexpr const char* ANIM_KEY = "int_MainMenu";

    VIEW(engine::Looks, _buttonAnim);
    VIEW(engine::Button, _enchantBtn);
    VIEW(engine::Button, _engineBtn);
    VIEW(engine::Button, _tarrantBtn);
    VIEW(engine::Button, _homeBtn);
    VIEW(engine::Button, _corvaneBtn);
    VIEW(engine::Button, _recruitBtn);
    VIEW(engine::Button, _inappBtn);
    VIEW(UITypeSetting, _enchantTypeSetting);
    VIEW(UITypeSetting, _engineTypeSetting);
    VIEW(UITypeSetting, _tarrantTypeSetting);
    VIEW(UITypeSetting, _corvaneTypeSetting);
    VIEW(UITypeSetting, _recruitTypeSetting);
    VIEW(UITypeSetting, _inappTypeSetting);
    VIEW(engine::GameObject, _tarrantRedDot);
    VIEW(engine::GameObject, _homeRedDot);
    VIEW(engine::GameObject, _corvaneRedDot);
    VIEW(engine::Toggle, _testToggle);

    static ParamRef MakeParam(bool loadBeforeMenu);
    /// The tab that shows a screen type; NONE for every type that is no tab's.
    static BottomMenuType GetBottomMenuType(UI::Type type);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;

    /// Selects a tab for a shortcut, without the loading overlays.
    void onClickBtn(BottomMenuType type);
    void SetAfterOnActivate(BottomMenuType type);

    void OnClickHomeBtn(bool isLoading);
    void OnClickEnchantBtn(bool isLoading);
    void OnClickEngineBtn(bool isLoading);
    void OnClickTarrantToggle(bool isLoading);
    void OnChangeCorvaneBtn(bool isLoading);
    /// The ship's page is loaded: the tab lights and the ship's screen opens.
    void AfterCorvanePage(bool isLoading);
    void OnClickRecruitBtn();
    void OnClickShopInAppBtn();
    static void AfterGachaPage();
    static void AfterShopInAppPage();
    /// The developer's switch between the stage's display and the battle test panel.
    void onChangeTestToggle(bool change);

    static void showStageMain();
    static void hideStageMain();

    void BuildTutorialTypeSetting();
    void BuildInAppTypeSetting();
    void BuildRecruitTypeSetting();
    void BuildTarrantRedDot();
    void BuildHomeRedDot();
    void BuildCorvaneRedDot();

    BottomMenuType currentType() const { return _currentType; }
    /// The highlight's value last written (the value of `ANIM_KEY`).
    int animValue() const { return _buttonAnim ? _buttonAnim->currentId() : 0; }

private:
    /// A tab with a screen of its own: the open-screen test, the lock, the highlight and the show.
    void selectTab(BottomMenuType tab, bool isLoading);
    void showTabScreen(UI::Type screen, bool isLoading);
    /// The ship's page failed (the player has been told): the screen that shows stays, and the ship stays the tab
    /// to open again; over a content's page the home tab opens.
    void AfterFailedCorvanePage(bool isLoading);
    void afterReturnBase();

    BottomMenuType _currentType = BottomMenuType::NONE;
    BottomMenuType _loadBeforeMenuType = BottomMenuType::NONE;
};
