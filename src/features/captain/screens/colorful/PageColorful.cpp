/*
 * Runs the smelting hub from the choice of an outfit to the reward list, together with the stone
 * socket it uses. onCreate wires the buttons; onActivate redraws the page from the data sets, and
 * drops the choice and the placed stones unless it is resumed. The popups answer through callbacks
 * with a skin id or a record string, kept in _selectedCaptainSkinId and _investedRecordBySkinId,
 * and OnClickSmelt reads both before it starts a smelt. A finished smelt empties the record,
 * refreshes the page, plays the furnace and then shows the rewards. onDeactivate stops the timer
 * and drops the furnace callback.
 */
#include "features/captain/screens/colorful/PageColorful.h"

#include <algorithm>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/battle/data/BattleParse.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/logic/ColorSkinLogic.h"
#include "features/captain/screens/PageCaptainInfo.h"
#include "features/captain/screens/SDManager.h"
#include "features/captain/screens/colorful/PopupColorfulChoice.h"
#include "features/captain/screens/colorful/PopupColorfulSmelt.h"
#include "features/contents/farm/logic/FarmLogic.h"
#include "features/contents/farm/screens/PageWorldmapFarmBattle.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/boxes/PopupResultItemSelect.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/screens/chain/PopupChainPackage.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

using foundation::Locale;
using foundation::SoundManager;
using foundation::TimeControl;

// ---- the socket

void ObjSkinJewel::Bind(engine::SpriteRef icon, std::function<void()> onClick) {
    _normalIcon = icon;
    // An empty icon leaves the picture already on the socket, while the click action is replaced
    // either way.
    if (icon) ticon_Jewel->setSprite(icon);
    BindClick(std::move(onClick));
}

void ObjSkinJewel::BindClick(std::function<void()> onClick) {
    // Binding makes the socket's button shown and usable again, also after it was greyed.
    tBtn_Jewel->gameObject().setActive(true);
    tBtn_Jewel->interactable = true;
    Rebind(std::move(onClick));
}

void ObjSkinJewel::Rebind(std::function<void()> onClick) {
    _onClick = std::move(onClick);
    // Cleared before adding, or repeated binds would stack listeners and one tap would run the
    // action several times.
    tBtn_Jewel->onClick.clear();
    tBtn_Jewel->onClick.add(*this, [this] {
        // The action is looked up at the tap, and an empty one makes the tap do nothing.
        if (_onClick) _onClick();
    });
}

void ObjSkinJewel::ShowResultIcon(engine::SpriteRef sprite, std::function<void()> afterSmelt) {
    ticon_Jewel->setSprite(sprite);
    // From here a tap runs afterSmelt in place of the action bound before; Bind or BindClick gives
    // the socket a placing action again.
    Rebind(std::move(afterSmelt));
}

void ObjSkinJewel::SetCount(int count) {
    if (_tCountText) _tCountText->setText(std::to_string(count));
}

// Tint and usability change together here. BindClick makes the button usable again but leaves the
// tint, so SetGrayed(false) is what brings back the full colour.
void ObjSkinJewel::SetGrayed(bool grayed) {
    ticon_Jewel->color = grayed ? engine::Color{0.5f, 0.5f, 0.5f, 1} : engine::Color{1, 1, 1, 1};
    tBtn_Jewel->interactable = !grayed;
}

// ---- the page

PageColorful::PageColorful() = default;
// Defined here because the header only forward-declares RemainTimer, and unique_ptr needs the
// complete type to delete it.
PageColorful::~PageColorful() = default;

// The flag makes onActivate keep the confirmed choice and the placed stones instead of starting
// over.
ParamRef PageColorful::MakeResumeParam() {
    auto p = makeParam();
    p->set(ResumeKey, true);
    return p;
}

int PageColorful::GetStoneCount(int itemId) {
    auto stone = CaptainSkinColorDataSet::GetPlayerStone(itemId);
    // A stone the player has no entry for counts as 0.
    return stone ? stone->count : 0;
}

void PageColorful::onCreate() {
    UIBase::onCreate();
    // Obj_Spines is optional, so the furnace helpers are handed a null pointer when the layout has
    // none.
    ColorfulFurnace::Build(Obj_Spines ? &*Obj_Spines : nullptr);
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    if (_dimBtn) _dimBtn->onClick.add(*this, [this] { onBack(); });
    tBtn_Choice->onClick.add(*this, [this] { OnClickChoice(); });
    tBtn_Clothes->onClick.add(
        *this, [] { UIManager::show(UI::Type::CaptainInfo, PageCaptainInfo::MakeParam(nullptr, 1, true), true); });
    tBtn_Atlas->onClick.add(*this, [] {
        ColorSkinLogic::AtlasPage([] { UIManager::show(UI::Type::ColorfulIllustration, nullptr, true); });
    });
    tBtn_Relic->onClick.add(*this, [this] { OnClickRelic(); });
    tBtn_Gift->onClick.add(
        *this, [] { UIManager::show(UI::Type::ShopInAppChain, PopupChainPackage::MakeParam(ColorSkinGiftPackageId)); });
    _tBtn_ActionSmelt->onClick.add(*this, [this] { OnClickSmelt(); });
    Btn_mileage->onClick.add(*this, [this] { OnClickMileage(); });
    Btn_Point->onClick.add(*this, [] { ColorSkinLogic::OpenColorfulRule(); });
    using T = foundation::ResultItem::Target;
    // The ids 1, 2 and 3 stand for red, yellow and blue; RefreshStoneEnums must read the counts
    // with the same ids.
    _enumRedStone->OnCreate(T::CaptainSkinColorStone, 1, false);
    _enumYellowStone->OnCreate(T::CaptainSkinColorStone, 2, false);
    _enumBlueStone->OnCreate(T::CaptainSkinColorStone, 3, false);
    _jewel->BindClick([this] { OnClickJewel(); });
    // Has to exist before the first activation, since RefreshPityTime uses the timer without a
    // null check.
    _pityResetTimer = std::make_unique<foundation::RemainTimer>();
    // Each tick counts to the end the countdown was set to; a new cycle shows from the next refresh of the page.
    _pityResetTimer->setTickCallback([this] {
        if (Text_Time)
            Text_Time->setText(
                TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, _pityResetTimer->end_time()));
    });
    // At zero the end time is read from the data set again; if that gives none, the row is hidden
    // and the timer stopped.
    _pityResetTimer->setCompleteCallback([this] { RefreshPityTime(); });
}

void PageColorful::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _isTransitionToFarmBattle = false;
    // The stage is muted before the page's own music starts; onDeactivate undoes the two in
    // reverse order.
    SoundManager::SetStageMuteState(true);
    SoundManager::PlayContentBgm(true, "bgm_gacha_normal");
    bool resume = param && param->getOr<bool>(ResumeKey, false);
    // A missing param counts as a fresh opening. On a resume the chosen skin, its confirmation and
    // every record stay as they were when the page was left.
    if (!resume) {
        _investedRecordBySkinId.clear();
        _hasConfirmedChoiceSkin = false;
        ChooseInitialSkin();
    }
    RefreshSelectedPreview();
    RefreshInvestedCount();
    RefreshPreviews();
    RefreshStoneEnums();
    RefreshMileage();
    RefreshPityTime();
    ColorfulFurnace::Idle(Obj_Spines ? &*Obj_Spines : nullptr, _pendingGachaCompleteCb);
}

// Picks a starting skin in three steps: the worn one if it has colours and is owned, else the
// first owned one in the configured list, else the first of the list, or 0 when the list is empty.
// The pick is not a confirmation, so the chosen outfit's frame stays empty until the player
// confirms.
void PageColorful::ChooseInitialSkin() {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    auto worn = captain ? captain->GetCaptainSkinModel() : nullptr;
    if (worn && CaptainSkinColorDataSet::HasColorChoice(worn->id) && captain->isHaveSkin(worn->id)) {
        _selectedCaptainSkinId = worn->id;
        return;
    }
    auto& list = CaptainSkinColorDataSet::GetConfigChoiceList();
    for (auto& row : list)
        if (captain && captain->isHaveSkin(row->captainskin_id)) {
            _selectedCaptainSkinId = row->captainskin_id;
            return;
        }
    _selectedCaptainSkinId = list.empty() ? 0 : list.front()->captainskin_id;
}

void PageColorful::RefreshSelectedPreview() {
    auto* sd = &*_captainSDSelected;
    bool none = !_hasConfirmedChoiceSkin || _selectedCaptainSkinId <= 0 ||
                !CaptainSkinColorDataSet::HasColorChoice(_selectedCaptainSkinId);
    if (_selectedEmptyObj) _selectedEmptyObj->setActive(none);
    if (none) {
        sd->gameObject().setActive(false);
        return;
    }
    // Hidden until the new outfit has loaded, so the previous one is not seen in its place.
    sd->gameObject().setActive(false);
    auto captain = PlayerDataSet::GetPlayerCaptain();
    SDManager::loadCaptainAssetUI(
        sd, captain ? captain->captainView : nullptr, _selectedCaptainSkinId, SDManager::ANIM_EMPTY,
        [h = sd->handle<engine::SkeletonGraphic>()] {
            // The callback holds a handle and checks it, because the figure may be gone by the
            // time the load ends.
            if (auto* g = h.tryGet()) g->gameObject().setActive(true);
        },
        true, 0);
}

void PageColorful::RefreshInvestedCount() {
    if (_selectedCaptainSkinId <= 0) {
        _tTextInvestedCount->setText("");
        return;
    }
    // The record is kept as the smelt popup's string and parsed at each refresh, so the popup's
    // parser alone knows its format.
    auto inv = PopupColorfulSmelt::ParseInvestedRecord(GetInvestedRecord(_selectedCaptainSkinId));
    _tTextInvestedCount->setText(InvestedText(inv.count, inv.exclusive));
}

// Only the count is filled in; the totals 1 and 10 are part of the texts. With the fallback text,
// 3 basic stones read as 3/10.
std::string PageColorful::InvestedText(int count, bool exclusive) {
    auto text = exclusive ? Locale::get("COLOR_SKIN.INVESTED_EXCLUSIVE", "已投入{0}/1颗指定焕金宝石")
                          : Locale::get("COLOR_SKIN.INVESTED_BASIC", "已投入{0}/10颗焕金宝石");
    return Locale::format(text, {std::to_string(count)});
}

void PageColorful::RefreshPreviews() {
    auto list = CaptainSkinColorDataSet::GetConfigChoiceList();
    std::vector<engine::Ref<CaptainSkinColorChoiceModel>> pinned, other, featured;
    for (auto& r : list) (r->is_pin_to_top ? pinned : other).push_back(r);
    // Stable: equal orders keep the configured order.
    stableSort(pinned, [](auto& a, auto& b) { return a->order < b->order; });
    // Pinned rows go by rising order, the others by falling order. Without pinned rows, others
    // with orders 5, 9, 7 and 1 give 9, 7 and 5 as the featured three.
    stableSort(other, [](auto& a, auto& b) { return a->order > b->order; });
    // The two groups are not mixed: with two pinned rows, two figures are shown and the third
    // stays hidden.
    auto& from = pinned.empty() ? other : pinned;
    for (size_t i = 0; i < from.size() && i < 3; ++i) featured.push_back(from[i]);
    // The order of this array decides the places: the first featured skin stands in the centre,
    // the second left, the third right.
    engine::SkeletonGraphic* graphics[] = {&*_captainSDCenter, &*_captainSDLeft, &*_captainSDRight};
    auto captain = PlayerDataSet::GetPlayerCaptain();
    for (size_t i = 0; i < 3; ++i) {
        auto* g = graphics[i];
        g->gameObject().setActive(false);
        if (i >= featured.size()) continue;
        // Each figure gets a view of its own, with the player's gender and the featured skin, so
        // the captain's real view is not changed. Without a captain the figure is male.
        auto view = engine::makeRef<CaptainView>();
        view->gender = captain && captain->captainView ? captain->captainView->gender : CaptainGender::Male;
        view->set_skin = featured[i]->captainskin_id;
        SDManager::loadCaptainAssetUI(
            g, view, view->set_skin, SDManager::ANIM_IDLE,
            [h = g->handle<engine::SkeletonGraphic>()] {
                if (auto* s = h.tryGet()) s->gameObject().setActive(true);
            },
            true, 0);
    }
}

void PageColorful::RefreshStoneEnums() {
    _enumRedStone->BuildValue(BBNumber(static_cast<double>(GetStoneCount(1))));
    _enumYellowStone->BuildValue(BBNumber(static_cast<double>(GetStoneCount(2))));
    _enumBlueStone->BuildValue(BBNumber(static_cast<double>(GetStoneCount(3))));
}

void PageColorful::RefreshMileage() {
    if (!Text_mileageCount) return;
    int mileage = CaptainSkinColorDataSet::GetCraftMileage(),
        required = CaptainSkinColorDataSet::GetMileageRequireTimes();
    // The reward effect lights up as soon as the mileage reaches the requirement: at 7 of 10 it is
    // off, at 10 of 10 or above it is on.
    FX_UI_GetReward->setActive(mileage >= required);
    Text_mileageCount->setText(std::to_string(mileage) + "/" + std::to_string(required));
}

void PageColorful::RefreshPityTime() {
    if (!Text_Time) return;
    int64_t end = CaptainSkinColorDataSet::GetPityResetCycleEndTime();
    if (_pityTimeObj) _pityTimeObj->setActive(end >= 1);
    // An end time below 1 means no cycle is running, so the timer is stopped too, or a later tick
    // would write into the emptied label.
    if (end < 1) {
        _pityResetTimer->tickOff();
        Text_Time->setText("");
        return;
    }
    _pityResetTimer->setTime(end);
    // Written at once, so the label does not show an old time until the first tick.
    Text_Time->setText(TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, end));
}

std::string PageColorful::GetInvestedRecord(int captainSkinId) const {
    return _investedRecordBySkinId.get(captainSkinId, "");
}

// Stores the record for any valid skin, but redraws the count only for the selected one, since the
// label belongs to that skin.
void PageColorful::ApplyInvestedRecord(int captainSkinId, const std::string& record) {
    if (captainSkinId < 1) return;
    _investedRecordBySkinId.set(captainSkinId, record);
    if (captainSkinId == _selectedCaptainSkinId) RefreshInvestedCount();
}

// The entry is emptied rather than removed, which GetInvestedRecord reports the same way as a skin
// without an entry.
void PageColorful::ClearInvestedRecord(int captainSkinId) { ApplyInvestedRecord(captainSkinId, ""); }

void PageColorful::SetSelectedCaptainSkinId(int captainSkinId) {
    // An id without colour variants is ignored and the previous selection stays.
    if (captainSkinId <= 0 || !CaptainSkinColorDataSet::HasColorChoice(captainSkinId)) return;
    _selectedCaptainSkinId = captainSkinId;
    RefreshSelectedPreview();
    RefreshInvestedCount();
}

void PageColorful::RefreshAfterColorDoneForSkin(int captainSkinId) {
    if (captainSkinId < 1) return;
    // The stones of this skin are used up, so its record goes even if another skin has been
    // selected in the meantime.
    _investedRecordBySkinId.set(captainSkinId, "");
    if (captainSkinId != _selectedCaptainSkinId) return;
    RefreshInvestedCount();
    RefreshSelectedPreview();
    RefreshPreviews();
    RefreshStoneEnums();
    RefreshMileage();
}

void PageColorful::OnChoiceConfirmed(int captainSkinId) {
    // Set before the selection because RefreshSelectedPreview, called from there, reads it; in the
    // other order the first confirmed outfit would stay hidden.
    _hasConfirmedChoiceSkin = captainSkinId > 0;
    SetSelectedCaptainSkinId(captainSkinId);
}

void PageColorful::OnSmeltConfirmed(const std::string& record) { ApplyInvestedRecord(_selectedCaptainSkinId, record); }

// With a confirmed outfit a tap opens the stone placing with the stones placed so far; without one
// it leads to the choice first.
void PageColorful::OnClickJewel() {
    if (_hasConfirmedChoiceSkin && _selectedCaptainSkinId > 0 &&
        CaptainSkinColorDataSet::HasColorChoice(_selectedCaptainSkinId)) {
        ColorSkinLogic::OpenColorfulSmelt(_selectedCaptainSkinId, GetInvestedRecord(_selectedCaptainSkinId),
                                          [this](const std::string& record) { OnSmeltConfirmed(record); });
        return;
    }
    OnClickChoice();
}

void PageColorful::OnClickChoice() {
    UIManager::show(UI::Type::ColorfulChoice,
                    PopupColorfulChoice::MakeParam([this](int skinId) { OnChoiceConfirmed(skinId); }));
}

void PageColorful::OnClickSmelt() {
    if (!_hasConfirmedChoiceSkin || _selectedCaptainSkinId < 1) {
        UIManager::playToast(Locale::get("COLOR_SKIN.TOAST_CHOICE_SKIN_FIRST", "请先选择焕金服饰"));
        return;
    }
    // Gives no value until the record holds enough stones for a smelt, and that is the only check
    // of the amount made here.
    auto stones = PopupColorfulSmelt::TryGetColorDoneStones(GetInvestedRecord(_selectedCaptainSkinId));
    if (!stones) {
        UIManager::playToast(
            Locale::get("COLOR_SKIN.TOAST_SMELT_NOT_READY", "投入宝石数量不足，需投入10颗普通宝石或1颗指定宝石"));
        return;
    }
    // Copied so that the callback works on the skin whose stones were sent, whatever is selected
    // when it runs.
    int skin = _selectedCaptainSkinId;
    ColorSkinLogic::ColorDone(skin, *stones, [this, skin](auto, auto) {
        // The page is brought up to date before the animation, so the counts are right even if the
        // player leaves while it plays.
        RefreshAfterColorDoneForSkin(skin);
        PlayGacha([this] {
            // The furnace goes back to idle before the rewards open, and an empty reward list
            // opens no popup.
            ColorfulFurnace::Idle(Obj_Spines ? &*Obj_Spines : nullptr, _pendingGachaCompleteCb);
            auto& list = ColorSkinLogic::GetColorDoneRewardList();
            if (list && !list->empty())
                UIManager::show(UI::Type::RewardList,
                                PopupRewardList::MakeParam(*list, std::nullopt, nullptr, false, false, false));
        });
    });
}

void PageColorful::PlayGacha(std::function<void()> rewardStep) {
    ColorfulFurnace::PlayGacha(Obj_Spines ? &*Obj_Spines : nullptr, _pendingGachaCompleteCb, std::move(rewardStep),
                               *this);
}

void PageColorful::OnClickMileage() {
    if (!CaptainSkinColorDataSet::CanExchangeMileage()) {
        UIManager::playToast(Locale::get("COLOR_SKIN.TOAST_MILEAGE_NOT_READY", "暂未满足领取条件"));
        return;
    }
    UIManager::show(UI::Type::ResultItemSelect, PopupResultItemSelect::MakeParamMileageColorStone([this](int itemId) {
                        // Closing without a valid pick sends nothing.
                        if (itemId <= 0) return;
                        ColorSkinLogic::MileageChange(itemId, [this] {
                            // Mileage and stones are refreshed first, so the page behind the
                            // reward list already shows the new counts.
                            RefreshMileage();
                            RefreshStoneEnums();
                            auto& list = ColorSkinLogic::GetMileageChangeRewardList();
                            if (list && !list->empty())
                                UIManager::show(
                                    UI::Type::RewardList,
                                    PopupRewardList::MakeParam(*list, std::nullopt, nullptr, false, false, false));
                        });
                    }));
}

void PageColorful::OnClickRelic() {
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::Farm)) {
        ContentsDataSet::PlayToastContentsUnlock(ContentsType::Farm);
        return;
    }
    // The farm boss's page comes back here, resumed, when it is left.
    _isTransitionToFarmBattle = true;
    // The flag above must be set before this call: if the page is deactivated on the way to the
    // lobby, onDeactivate then leaves the music and the stage mute alone.
    FarmLogic::BattlePage([] { PageWorldmapFarmBattle::EnterLobby(true); });
}

void PageColorful::onBack() {
    // Leaving by the back button is no trip to the farm boss, so the flag is lowered before the
    // base call and the sound is restored on deactivation.
    _isTransitionToFarmBattle = false;
    UIBase::onBack();
}

void PageColorful::onDeactivate() {
    if (_pityResetTimer) _pityResetTimer->tickOff();
    // Listeners are removed by their owner, here the page as a Lifetime, so an animation cut short
    // cannot call its reward step on a closed page.
    if (Obj_Spines && Obj_Spines->valid())
        Obj_Spines->state().onComplete.removeOwner(static_cast<const engine::Lifetime*>(this));
    _pendingGachaCompleteCb = nullptr;
    // Skipped on the way to the farm boss, where the stage stays muted and the page's music is not
    // stopped from here.
    if (!_isTransitionToFarmBattle) {
        SoundManager::PlayContentBgm(false, "bgm_gacha_normal");
        SoundManager::SetStageMuteState(false);
    }
    UIBase::onDeactivate();
}

}  // namespace features
