/*
 * Picks the news banners a player may see, shows them in a recycling list and opens what a tapped
 * one points to. On activation the page filters and sorts the rows, wraps each in a param and
 * gives the list their count; a slot then reads its row back from its param, starts loading the
 * picture and keeps the parsed target for the tap. The rows are picked when the page is activated,
 * so a banner whose window ends while the page is open stays until the next activation.
 */
#include "features/events/daily/screens/news/PageVersionHotNews.h"

#include <algorithm>

#include "features/events/daily/data/AttendanceDataSet.h"
#include "features/events/daily/screens/attendance/AttendancePopups.h"
#include "features/platform/sdk/AmbriskManager.h"
#include "features/platform/sdk/SdkInterface.h"
#include "features/platform/web/RewardPageManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/screens/chain/PopupChainPackage.h"
#include "foundation/assets/WebBannerManager.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::TimeControl;
using CallbackType = VersionHotNewsModel::CallbackType;

// ---- a banner ----

ParamRef SlotVersionHotNews::MakeParam(const engine::Ref<VersionHotNewsModel>& model) {
    // The key must match the one OnActivate reads; otherwise the slot gets a null row and stays on
    // its loading sign.
    auto p = ::makeParam();
    p->set("version_hot_news_model", model);
    return p;
}

void SlotVersionHotNews::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickThis(); });
}

void SlotVersionHotNews::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    if (!isInit) OnCreate();
    Build(param.getOr<engine::Ref<VersionHotNewsModel>>("version_hot_news_model", nullptr));
}

void SlotVersionHotNews::Build(const engine::Ref<VersionHotNewsModel>& model) {
    if (!isInit) OnCreate();
    _model = model;
    _target = {};
    // Slots are reused, so the picture is hidden and the loading sign shown before either early
    // return; otherwise the previous row's banner would remain. A null row or an empty banner_key
    // leaves the slot like this.
    _bannerImage->gameObject().setActive(false);
    _loadingObj->setActive(true);
    if (!_model) return;
    if (_model->callbackType == CallbackType::Popup && !_model->data.empty()) _target = _model->ParseData();
    if (_model->banner_key.empty()) return;
    // The picture can arrive after the slot is gone, so the callback holds a handle instead of
    // `this`. A null sprite leaves the loading sign up.
    auto self = handle<SlotVersionHotNews>();
    auto key = _model->banner_key;
    WebBannerManager::ImageLoad(key, [self, key](engine::SpriteRef sprite) {
        auto* slot = self.tryGet();
        // A slot filled again with another banner keeps its own picture.
        if (!slot || !sprite || !slot->_model || slot->_model->banner_key != key) return;
        slot->_bannerImage->setSprite(sprite);
        slot->_bannerImage->gameObject().setActive(true);
        slot->_loadingObj->setActive(false);
    });
}

// Link rows finish in the first switch. A Popup row goes on to the second, which uses the target
// Build parsed, so a tap depends on Build having run for the current row.
void SlotVersionHotNews::OnClickThis() {
    if (!_model) return;
    switch (_model->callbackType) {
        case CallbackType::ExternalLink:
            // The machine's own browser, even where the store has one: that one is the inside link's.
            platform::OpenUrlManager::OpenPage(_model->data, true);
            return;
        case CallbackType::InternalLink:
            platform::SdkInterface::gotoBrowser(_model->data);
            return;
        case CallbackType::Popup:
            break;
    }
    switch (_target.type) {
        case UI::Type::NONE:
            return;
        case UI::Type::AttendanceNewbie:
            return UIManager::show(_target.type, PopupAttendanceNewbie::MakeParam(_target.id));
        case UI::Type::AttendanceNew:
            // With no calendar for the id, the tap does nothing.
            if (auto calendar = AttendanceDataSet::getAttendanceModel(_target.id))
                UIManager::show(_target.type, PopupAttendanceNew::MakeParam(calendar, false));
            return;
        case UI::Type::ShopInAppChain:
            return UIManager::show(_target.type, PopupChainPackage::MakeParam(_target.id));
        default:
            return UIManager::show(_target.type);
    }
}

// ---- the page ----

void PageVersionHotNews::onCreate() {
    UIBase::onCreate();
    _backBtn->onClick.add(*this, [this] { onBack(); });
    InitSlots(*_scroll, *_tempSlot, PooledBanners);
}

void PageVersionHotNews::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _rows = ShownRows();
    // The params follow _rows index for index and must be refilled before build, which takes its
    // count from them.
    _params.clear();
    for (auto& row : _rows) _params.push_back(SlotVersionHotNews::MakeParam(row));
    _scroll->build(static_cast<int>(_params.size()));
}

bool PageVersionHotNews::IsOpen(const VersionHotNewsModel& row) {
    // A missing player counts as level 0, so only rows that ask for no level pass. An empty app
    // list admits every install.
    if (!TimeControl::nowIsAfter(row.start_at) || !TimeControl::nowIsBefore(row.end_at)) return false;
    auto player = PlayerDataSet::getPlayer();
    if ((player ? player->level : 0) < row.level) return false;
    auto& apps = row.viewAppIdList;
    return apps.empty() || std::find(apps.begin(), apps.end(), platform::AmbriskManager::appId()) != apps.end();
}

std::vector<engine::Ref<VersionHotNewsModel>> PageVersionHotNews::ShownRows() {
    auto rows = VersionHotNewsDataSet::GetModelList();
    // `rows` is a local list, so sorting it leaves the data set's order alone. The id settles
    // equal `order` values: (2, id 7) comes before (2, id 9).
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a->order != b->order ? a->order < b->order : a->id < b->id; });
    std::vector<engine::Ref<VersionHotNewsModel>> shown;
    for (auto& row : rows) {
        if (!IsOpen(*row)) continue;
        if (row->callbackType == CallbackType::Popup && !row->data.empty()) {
            auto target = row->ParseData();
            if (target.type == UI::Type::ShopInAppChain) {
                auto chain = InAppDataSet::GetInAppModelChainList(target.id);
                // One null or hidden entry drops the whole chain's banner; a chain with no entries
                // passes, since all_of holds for an empty range.
                if (!std::all_of(chain.begin(), chain.end(),
                                 [](const auto& entry) { return entry && entry->isView(); }))
                    continue;
            } else if (target.type == UI::Type::AttendanceNewbie) {
                if (!AttendanceDataSet::GetPlayerNewbie(target.id)) continue;
            } else if (target.type == UI::Type::AttendanceNew) {
                if (!AttendanceDataSet::getPlayerAttendance(target.id)) continue;
            }
        }
        shown.push_back(row);
    }
    return shown;
}

}  // namespace features
