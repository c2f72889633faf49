#pragma once
#include <vector>

#include "engine/layout/View.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/events/daily/data/VersionHotNewsDataSet.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// One news banner: its picture once loaded; a tap opens its screen or its address.
class SlotVersionHotNews : public CustomSlotInterface {
    COMPONENT(SlotVersionHotNews)
public:
    VIEW(engine::Image, _bannerImage);
    VIEW(engine::GameObject, _loadingObj);
    VIEW(engine::Button, _thisBtn);

    static ParamRef MakeParam(const engine::Ref<VersionHotNewsModel>& model);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Build(const engine::Ref<VersionHotNewsModel>& model);
    void OnClickThis();
    const engine::Ref<VersionHotNewsModel>& model() const { return _model; }

private:
    engine::Ref<VersionHotNewsModel> _model;
    VersionHotNewsModel::Target _target;
};

/// This version's news banners, in their order, each only where and while it is meant to be seen.
class PageVersionHotNews : public UIBase, public ParamSlotSource<SlotVersionHotNews> {
    COMPONENT(PageVersionHotNews)
public:
    /// Banner slots made ahead when the page is made.
    static constexpr int PooledBanners = 5;
    VIEW(engine::Button, _backBtn);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotVersionHotNews, _tempSlot);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    /// The rows shown: in `order` then id, inside their window, from their level, for this install's app, and
    /// with their screen's target available to the player.
    static std::vector<engine::Ref<VersionHotNewsModel>> ShownRows();
    /// The row is inside its window, from its level and for this install.
    static bool IsOpen(const VersionHotNewsModel& row);
    const std::vector<engine::Ref<VersionHotNewsModel>>& rows() const { return _rows; }

private:
    std::vector<engine::Ref<VersionHotNewsModel>> _rows;
};

}  // namespace features
