#include "features/contents/farm/FarmInstall.h"

#include "features/contents/farm/data/FarmDataSet.h"
#include "foundation/core/ResultItemFarm.h"

namespace features {

void installFarm() {
    foundation::farmDressTypeOfDressId = [](int dressId) {
        auto row = FarmDataSet::GetDressUpModel(dressId);
        return row ? row->dress_type : std::string();
    };
}

}  // namespace features
