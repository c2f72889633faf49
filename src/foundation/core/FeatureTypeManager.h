#pragma once
#include <map>
#include <memory>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"

namespace foundation {

/// The sources of account-wide bonuses.
ENUM(FeatureListType, int, None = -1, Laboratory = 0, Facility = 1, GuildResearch = 2, CarryingEffect = 3,
     CorvaneParts = 4, Familiar = 5, CorvaneComponent = 6, CaptainSkin = 7, TagEffect = 8)

/// One source's bonus list: a value per bonus kind; a kind it lacks counts as neutral.
class FeatureData : public Bean {
public:
    using FeatureListType = foundation::FeatureListType;
    FeatureListType type = FeatureListType::None;
    std::map<FeatureType, BBNumber> featureMap;

    void setdata(const engine::Json& json) override;
    /// Multiplies a factor into a multiplicative kind, adds an amount to an additive one.
    void addFeatureValue(FeatureType t, const BBNumber& v);
    BBNumber getValue(FeatureType t) const;
    /// Zero for added kinds, one for multiplied ones.
    static BBNumber neutral(FeatureType t);
};

/// The latest bonus list of every source, and the totals of each bonus kind over all of them: summed for additive
/// kinds, multiplied for multiplicative ones.
class FeatureTypeManager {
public:
    static void addFeatureData(FeatureListType type, const engine::Json& json);
    static void setFeatureData(FeatureListType type, engine::Ref<FeatureData> data);
    static engine::Ref<FeatureData> getFeatureData(FeatureListType type);
    static BBNumber getValue(FeatureType t);
    static BBNumber getResultValue(FeatureType t, const BBNumber& base);
    /// The base goes through a float on the way in, so bases above 2^24 lose their low digits.
    static int getResultValue(FeatureType t, int base);
    static int64_t getResultValue(FeatureType t, int64_t base);
    /// Forgets every source: a signed-out player's bonuses must not reach the next account.
    static void clear();

private:
    static inline std::map<FeatureListType, engine::Ref<FeatureData>> _featureDataDic;
};

}  // namespace foundation
