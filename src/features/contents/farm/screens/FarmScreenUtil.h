#pragma once
#include <cctype>
#include <string>
#include <vector>

#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"

namespace features {

/// A text of the farm screens: its key, and the game's own words for when the texts hold none under it.
struct FarmText {
    const char* key;
    const char* fallback;
    /// The text with {0}, {1} ... filled in order.
    std::string operator()(const std::vector<std::string>& values = {}) const {
        return foundation::Locale::format(foundation::Locale::get(key, fallback), values);
    }
};

/// What several farm screens do alike.
class FarmScreenUtil {
public:
    /// The rule line of the seed bag and of the fruit sale, and its words where the texts lack them.
    static constexpr const char* InventoryRuleKey = "Farm_Inventory_Rule";
    static constexpr const char* InventoryRuleDefault = "每种种子/果实都有10个品阶，品阶不同边框不同";
    /// The fruit warehouse's and the fruit sale's texts.
    static constexpr FarmText WarehouseUnitPrice{"FARM.WAREHOUSE_UNIT_PRICE", "单价：{0}"};
    static constexpr FarmText WarehouseSellNoSelect{"FARM.WAREHOUSE_SELL_NO_SELECT", "请先选择果实"};
    static constexpr FarmText WarehouseSellBatchCount{"FARM.WAREHOUSE_SELL_BATCH_COUNT", "已勾选 {0} 个格位"};
    static constexpr FarmText WarehouseSellBatchIncome{"FARM.WAREHOUSE_SELL_BATCH_INCOME", "总收入：{0}"};
    static constexpr FarmText WarehouseVipLock{"FARM.WAREHOUSE_VIP_LOCK", "开通VIP月卡后可使用VIP格位"};
    static constexpr FarmText WarehouseExpandConfirm{
        "FARM.WAREHOUSE_EXPAND_CONFIRM", "确认花费<sprite name=icon_resultitem_2801_s> {0}扩建果实仓库吗？"};
    static constexpr FarmText WarehouseSellAmount{"FARM.WAREHOUSE_SELL_AMOUNT", "出售数量 {0}/{1}"};
    static constexpr FarmText WarehouseSellIncome{"FARM.WAREHOUSE_SELL_INCOME", "总收入:{0}"};
    /// The text with its first "{0}" replaced by the value.
    static std::string FillFirst(std::string text, const std::string& value) {
        if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
        return text;
    }
    /// The picture of a farm seed type at a stage: 0 the seed itself, 1 and 2 the growing crop, 3 the ripe crop.
    /// A picture of the farm's own atlas by name: none, with an error line, when that atlas lacks it, whatever other
    /// atlases hold.
    static engine::SpriteRef SystemSprite(const std::string& name) {
        return ::ResourceManager::getSpriteFromAtlas(AtlasName::UIAtlas_Farm_System, name);
    }
    static std::string SeedSpriteName(int stage, int typeKey) {
        return "icon_resultitem_2810_" + std::to_string(stage) + "_" + std::to_string(typeKey);
    }
    /// The text in capitals.
    static std::string Upper(std::string text) {
        for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
};

}  // namespace features
