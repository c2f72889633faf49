#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "foundation/core/Bean.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// One notice of the banner list: its picture, its text, its link and its period.
class BannerBean : public foundation::Bean {
public:
    std::string key, link, content;
    int64_t start_at = 0, end_at = 0;
    int order = 0, is_big = 0;
    BEAN_FIELDS(key, link, content, start_at, end_at, order, is_big)
};

ENUM(BannerSlotType, int, Big = 0, Small = 1)

/// A notice's banner: its picture once loaded and its period; a tap hands the notice to the list.
class SlotBanner : public CustomSlotInterface {
    COMPONENT(SlotBanner)
public:
    using SlotType = BannerSlotType;
    VIEW(engine::Image, imgMain);
    VIEW(engine::Button, btnThis);
    VIEW(engine::Label, _periodText);
    VIEW_VALUE(SlotType, slotType, SlotType::Big);

    static ParamRef MakeParam(const engine::Ref<BannerBean>& banner,
                              std::function<void(engine::Ref<BannerBean>)> callback);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Build(const engine::Ref<BannerBean>& banner, std::function<void(engine::Ref<BannerBean>)> callback);
    const engine::Ref<BannerBean>& banner() const { return _banner; }

private:
    engine::Ref<BannerBean> _banner;
    std::function<void(engine::Ref<BannerBean>)> _callback;
};

/// The notices as big and small banners, highest order first; a banner opens its text, with a link to its page.
class PopupBannerList : public UIBase, public engine::SlotSource {
    COMPONENT(PopupBannerList)
public:
    /// The heights of the two banner rows, as the layout draws them.
    static constexpr float BigHeight = 250, SmallHeight = 150;
    VIEW(engine::Button, _closeBtn);
    VIEW(SlotBanner, _bigBanner);
    VIEW(SlotBanner, _smallBanner);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(engine::GameObject, _bodyObj);
    VIEW(engine::Label, _contentText);
    VIEW(SlotBanner, _mainBigBanner);
    VIEW(SlotBanner, _mainSmallBanner);
    VIEW(engine::Button, _communityBtn);
    VIEW(engine::Button, _closeContentBtn);

    static ParamRef makeParam(const std::vector<engine::Ref<BannerBean>>& bannerList, std::function<void()> closeCb);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;
    void clickCallback(const engine::Ref<BannerBean>& banner);
    void OnClickCommunity();
    void OnClickCloseContent();
    void OnClickClose();
    /// Highest order first.
    static void SortBanners(std::vector<engine::Ref<BannerBean>>& list);
    const std::vector<engine::Ref<BannerBean>>& curBannerList() const { return _curBannerList; }
    const engine::Ref<BannerBean>& selected() const { return _selectSlot; }

    engine::GameObject* takeSlot(engine::RecyclingList& list) override;
    engine::GameObject* takeSlotAt(engine::RecyclingList& list, int index) override;
    void returnSlot(engine::GameObject& slot) override;
    void fillSlot(engine::GameObject& slot, int index) override;
    bool fitsSlot(engine::GameObject& slot, int index) override;

private:
    bool bigAt(int index) const;
    std::vector<engine::Ref<BannerBean>> _curBannerList;
    engine::Ref<BannerBean> _selectSlot;
    std::function<void()> _closeCb;
    std::unique_ptr<SlotPool<SlotBanner>> _bigPool, _smallPool;
};

}  // namespace features
