#pragma once
#include <functional>
#include <memory>
#include <string>
#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"

#include "engine/core/Dict.h"
#include "engine/render/Sprite.h"
#include "foundation/ui/UIBase.h"

namespace foundation {
class RemainTimer;
}
class UIObjEnum;

namespace features {

/// The stone socket of the colour screens: a tap starts placing stones; after a smelt it can show what came out.
class ObjSkinJewel : public engine::Component {
    COMPONENT(ObjSkinJewel)
public:
    VIEW(engine::Button, tBtn_Jewel);
    VIEW(engine::Image, ticon_Jewel);
    VIEW_OPTIONAL(engine::Label, _tCountText);

    void Bind(engine::SpriteRef icon, std::function<void()> onClick);
    void BindClick(std::function<void()> onClick);
    void ShowResultIcon(engine::SpriteRef sprite, std::function<void()> afterSmelt);
    void SetCount(int count);
    void SetGrayed(bool grayed);

private:
    /// Every click listener gives way to this one.
    void Rebind(std::function<void()> onClick);
    engine::SpriteRef _normalIcon;
    std::function<void()> _onClick;
};

/// The hub of colour variants: pick a skin that has them, place stones for it, smelt. Around it the stone counts,
/// the mileage and its exchange, the countdown of the pity cycle, three featured skins and the chosen one, and the
/// ways to the album, the captain's outfits and the rules. Records of placed stones live per skin until smelted.
class PageColorful : public UIBase {
    COMPONENT(PageColorful)
public:
    static constexpr const char* ResumeKey = "resume";
    static constexpr int ColorSkinGiftPackageId = 924;
    static constexpr const char* AnimIdle = "idle";
    static constexpr const char* AnimGacha = "gacha";

    VIEW(engine::Button, tBtn_Choice);
    VIEW(engine::Button, tBtn_Clothes);
    VIEW(engine::Button, tBtn_Atlas);
    VIEW(engine::Button, tBtn_Relic);
    VIEW(engine::Button, tBtn_Gift);
    VIEW(engine::Button, _tBtn_ActionSmelt);
    VIEW(engine::Button, Btn_mileage);
    VIEW(engine::Button, Btn_Point);
    VIEW(engine::Button, _closeBtn);
    VIEW_OPTIONAL(engine::Button, _dimBtn);
    VIEW(UIObjEnum, _enumRedStone);
    VIEW(UIObjEnum, _enumYellowStone);
    VIEW(UIObjEnum, _enumBlueStone);
    VIEW(engine::SkeletonGraphic, _captainSDCenter);
    VIEW(engine::SkeletonGraphic, _captainSDLeft);
    VIEW(engine::SkeletonGraphic, _captainSDRight);
    VIEW(engine::SkeletonGraphic, _captainSDSelected);
    VIEW_OPTIONAL(engine::SkeletonGraphic, Obj_Spines);
    VIEW(engine::Label, _tTextInvestedCount);
    VIEW_OPTIONAL(engine::Label, Text_mileageCount);
    VIEW_OPTIONAL(engine::Label, Text_Time);
    /// The countdown's row, shown only while a pity cycle runs.
    VIEW_OPTIONAL(engine::GameObject, _pityTimeObj);
    /// Stands in the chosen outfit's frame until an outfit is confirmed.
    VIEW_OPTIONAL(engine::GameObject, _selectedEmptyObj);
    VIEW(engine::GameObject, FX_UI_GetReward);
    VIEW(ObjSkinJewel, _jewel);

    PageColorful();
    ~PageColorful() override;

    static ParamRef MakeResumeParam();
    static int GetStoneCount(int itemId);
    /// The stones placed for the chosen skin: one exclusive stone of one, or basic stones of ten.
    static std::string InvestedText(int count, bool exclusive);

    int SelectedCaptainSkinId() const { return _selectedCaptainSkinId; }
    bool HasConfirmedChoiceSkin() const { return _hasConfirmedChoiceSkin; }
    void RefreshStoneEnums();
    std::string GetInvestedRecord(int captainSkinId) const;
    void ApplyInvestedRecord(int captainSkinId, const std::string& record);
    void ClearInvestedRecord(int captainSkinId);
    void SetSelectedCaptainSkinId(int captainSkinId);
    void RefreshAfterColorDoneForSkin(int captainSkinId);
    void OnChoiceConfirmed(int captainSkinId);
    void OnSmeltConfirmed(const std::string& record);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    /// The farm boss: its page in the lobby, once the farm data is fresh; locked, a toast.
    void OnClickRelic();
    void onBack() override;
    void onDeactivate() override;

    void OnClickJewel();
    void OnClickChoice();
    void OnClickSmelt();
    void OnClickMileage();

private:
    void ChooseInitialSkin();
    void RefreshSelectedPreview();
    void RefreshInvestedCount();
    void RefreshPreviews();
    void RefreshMileage();
    void RefreshPityTime();
    void PlayGacha(std::function<void()> rewardStep);

    int _selectedCaptainSkinId = 0;
    bool _hasConfirmedChoiceSkin = false;
    engine::Dict<int, std::string> _investedRecordBySkinId;
    bool _isTransitionToFarmBattle = false;
    std::function<void()> _pendingGachaCompleteCb;
    std::unique_ptr<foundation::RemainTimer> _pityResetTimer;
};

}  // namespace features
