#pragma once
#include <string>
#include <utility>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// One growth stage of a seed in the crop popup: its picture and a lock while its atlas page is not unlocked.
class CropStageSet : public engine::Component {
    COMPONENT(CropStageSet)
public:
    VIEW_OPTIONAL(engine::Image, tquality);
    VIEW(engine::Image, ticon_crop);
    VIEW(engine::GameObject, tlock);
};

/// What a seed grows into: its ripe picture and quality, its atlas name and progress, the three growth stages with
/// their locks, the growth time, what a ripe crop yields and the bonus its atlas line gives. It only shows.
class PopupFarmCrop : public UIBase {
    COMPONENT(PopupFarmCrop)
public:
    /// The seed type whose ripe crop gives dew, never fruit.
    static constexpr int LuckySeedTypeKey = 1;
    static constexpr const char* LocaleSeedRipeObtainDew = "FARM.SEED_RIPE_OBTAIN_DEW";
    static constexpr const char* LocaleSeedRipeObtainFruitRange = "FARM.SEED_RIPE_OBTAIN_FRUIT_RANGE";
    /// The fruit range's words where the texts lack them.
    static constexpr const char* SeedRipeObtainFruitRangeDefault = "果实收获范围：{0} - {1}";

    VIEW_OPTIONAL(engine::Button, _closeBtn);
    VIEW(engine::Image, ticon_crop);
    VIEW(engine::Image, tbg_quality);
    VIEW(engine::Label, tText_name);
    VIEW_OPTIONAL(engine::Label, Text_growthTime);
    VIEW_OPTIONAL(engine::Label, Text_obtain);
    VIEW(engine::Label, expValue);
    VIEW(engine::Label, tText_type);
    VIEW(engine::Label, tText_valua);
    VIEW(engine::Slider, tSlider_Exp);
    VIEW_LIST(CropStageSet, tcrop_stage);

    static ParamRef MakeParam(int seedId);
    /// The seconds of stages 1 and 2 (a negative stage time counts as none).
    static int GrowthSeconds(int typeKey, int quality);
    /// What a ripe crop of the seed yields: the fruit range, or the dew of the lucky seed and of seeds without fruit.
    static std::string ObtainText(int seedId);
    /// The bonus kind and value of the seed's atlas line; "-" without one.
    static std::pair<std::string, std::string> BonusTexts(int typeKey, int quality);
    /// "n/3" while fewer than three atlas pages of the line are unlocked, then "已收集".
    static std::string ProgressText(int qualityLine);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    /// Fills the view for a seed; the plant popup calls it for the seed it shows.
    void BuildSeedInfo(int seedId);
    int seedId() const { return _seedId; }

private:
    int _seedId = 0, _typeKey = 0, _qualityLineKey = 0;
};

}  // namespace features
