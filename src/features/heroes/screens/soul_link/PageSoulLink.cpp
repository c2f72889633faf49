/*
 * Shows the soul link page: a row of origin slots, a grid of member cells, and a popup that picks
 * the grid's order. The page reads the records through HeroDataSet and flattens them into
 * `_cells`; the recycling list then asks fillSlot for one entry at a time, and a small set of
 * reused cells draws them. Cells and slots do not call the page. They publish messages, and the
 * page redraws the row, the grid or both in reply, so a change of data shows only once its message
 * has been sent. The chosen order travels through CSave: the popup saves its name and BuildMember
 * reads it back at each rebuild.
 */
#include "features/heroes/screens/soul_link/PageSoulLink.h"

#include "features/captain/screens/PageCaptainInfo.h"
#include "features/captain/screens/SDManager.h"

#include <algorithm>

#include "features/captain/data/PlayerCaptain.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/SoulLinkLogic.h"
#include "features/missions/logic/MissionLogic.h"
#include "features/platform/AmbriskManager.h"
#include "features/platform/sdk/SdkInterface.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CSave;
using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItem;
using foundation::TimeControl;
using foundation::ZUtil;
using SlotState = SlotSoulLinkMember::SlotState;

namespace {

// Gives 0 while the player has no soul link, so callers can print or compare the level without a
// null check of their own.
int linkLevel() {
    auto link = HeroDataSet::GetPlayerSoulLink();
    return link ? link->link_level : 0;
}

int memberCap() { return HeroDataSet::GetSoulLinkConstModel()->getMaxCount(); }

/// A level in the link style when it is the link level: an origin slot's hero level as it stands, the captain's
/// with its digits grouped.
std::string linkStyled(int level, std::string number) {
    // The number comes in as finished text so that the caller decides on digit grouping, while the
    // match below uses the integer. With a link level of 1200, both "1200" and a grouped "1,200"
    // get the link style.
    auto text = Locale::getValue("COMMON.LEVEL", std::move(number));
    return level == linkLevel() ? HeroDataSet::WrapLinkLevelStr(text) : text;
}
std::string levelText(int level) { return linkStyled(level, std::to_string(level)); }
std::string captainLevelText(int level) { return linkStyled(level, ZUtil::commaNotation(level)); }

// Level 1 stands in while there is no captain record, so the label has a number to show.
int captainLevel() {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    return captain ? captain->GetCaptainLevel(PartyType::None) : 1;
}

/// Linked heroes first, by their first key, awakening (higher first), their other key and id; then free slots by
/// index; then waiting slots, the one that ends first first.
bool sortMembers(const PlayerSoulLinkMember& a, const PlayerSoulLinkMember& b, bool attributeFirst) {
    // A hero_id of 0 marks a slot without a hero. When just one side has a hero, that side comes
    // first and no other key is looked at.
    bool ha = a.hero_id != 0, hb = b.hero_id != 0;
    if (ha != hb) return ha;
    if (ha) {
        auto heroA = HeroDataSet::getHero(a.hero_id), heroB = HeroDataSet::getHero(b.hero_id);
        auto rowA = heroA ? heroA->heroModel() : nullptr, rowB = heroB ? heroB->heroModel() : nullptr;
        if (!rowA || !rowB) return a.hero_id < b.hero_id;
        int attrA = static_cast<int>(rowA->attribute), attrB = static_cast<int>(rowB->attribute);
        int roleA = static_cast<int>(rowA->role), roleB = static_cast<int>(rowB->role);
        // The flag swaps the first and third keys; awakening stays second and the id last. Take A
        // with attribute 1, role 2, awakening 3 and B with attribute 2, role 1, awakening 5: by
        // attribute A leads (1 < 2), by role B leads (1 < 2), and awakening is not reached in
        // either case.
        int firstA = attributeFirst ? attrA : roleA, firstB = attributeFirst ? attrB : roleB;
        int thirdA = attributeFirst ? roleA : attrA, thirdB = attributeFirst ? roleB : attrB;
        if (firstA != firstB) return firstA < firstB;
        if (heroA->awake != heroB->awake) return heroA->awake > heroB->awake;
        if (thirdA != thirdB) return thirdA < thirdB;
        return a.hero_id < b.hero_id;
    }
    // Neither side has a hero from here on. Free slots compare by idx, a free slot beats a waiting
    // one, and two waiting slots compare by can_link_at, so the wait with the earliest end leads.
    bool readyA = a.State() == SoulLinkSlotState::Empty, readyB = b.State() == SoulLinkSlotState::Empty;
    if (readyA && readyB) return a.idx < b.idx;
    if (readyA != readyB) return readyA;
    return a.can_link_at < b.can_link_at;
}

/// A stable sort by index, so equal records keep their order.
template <class Less>
std::vector<Ref<PlayerSoulLinkMember>> sorted(std::vector<Ref<PlayerSoulLinkMember>> v, Less less) {
    std::vector<size_t> idx(v.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
        // Asking less in both directions tells a tie from a loss. Two waits with the same
        // can_link_at answer false both ways, and their positions in the list then decide, which
        // std::sort alone would not guarantee.
        if (less(*v[a], *v[b])) return true;
        if (less(*v[b], *v[a])) return false;
        return a < b;
    });
    std::vector<Ref<PlayerSoulLinkMember>> out;
    for (size_t i : idx) out.push_back(v[i]);
    return out;
}

// The hero is tested before State(), so a record with a hero becomes Fill whatever its state says.
// The record's own idx goes along, because after sorting a cell's place in the grid no longer
// tells which member slot a tap is about.
PageSoulLink::Cell cellOf(const PlayerSoulLinkMember& m) {
    if (m.hero_id != 0) return {SlotState::Fill, m.hero_id, m.idx};
    return {m.State() == SoulLinkSlotState::CoolTime ? SlotState::CoolTime : SlotState::Empty, 0, m.idx};
}

}  // namespace

// ---- origin slots ----

void SlotSoulLinkPartyEdit::OnCreate(int slotId) {
    // slotId is the zero-based place in the origin row. The lock is tested inside the click
    // handler, not when it is wired, so a slot that opens later starts to answer without being
    // created again.
    _slotId = slotId;
    _thisBtn->onClick.add(*this, [this] {
        if (isLocked()) return;
        // The first argument tells the picker that an origin slot is meant; member cells send
        // false. ShowObjHeroList unpacks the two as bool and int, so their order and exact types
        // must stay as they are.
        MM::pub(MMKey::CallSoulLinkHeroList, MM::Args{true, _slotId});
    });
}

// Slots open from the left: with an origin slot count of 3, slots 0 to 2 are usable and slot 3
// onwards is locked.
bool SlotSoulLinkPartyEdit::isLocked() const { return _slotId >= HeroDataSet::GetOriginSlotCount(); }

// A locked or empty slot also takes away the thumbnail and level of a hero it held before: the marks are drawn over
// them and do not hide them, and the level sits below the picture.
void SlotSoulLinkPartyEdit::Build(int heroId) {
    // Stored before the lock test, so heroId() returns the id last handed in, even when the slot
    // draws a lock or an empty mark.
    _heroId = heroId;
    if (isLocked()) {
        _emptyObj->setActive(false);
        _researchObj->setActive(true);
        _heroThumb->gameObject().setActive(false);
        _levelText->setText("");
        return;
    }
    _researchObj->setActive(false);
    // Both lookups must succeed: the level and skin come from the player's hero, the attribute
    // from the table row. An id of 0, or an id that either side does not know, ends in the empty
    // mark.
    auto hero = heroId ? HeroDataSet::getHero(heroId) : nullptr;
    auto model = heroId ? HeroDataSet::getHeroModel(heroId) : nullptr;
    if (!hero || !model) {
        _emptyObj->setActive(true);
        _heroThumb->gameObject().setActive(false);
        _levelText->setText("");
        return;
    }
    _emptyObj->setActive(false);
    _heroThumb->gameObject().setActive(true);
    _attributeUiTypeSetting->active(model->attribute);
    _heroThumb->setSprite(ResourceManager::getHeroThumbnail(heroId, hero->set_skin));
    _levelText->setText(levelText(hero->GetHeroLevel(0)));
}

// ---- member cells ----

ParamRef SlotSoulLinkMember::MakeParam(SlotState state, int heroId, int idx) {
    // The keys and value types here must match what OnActivate reads back; "idx" is the one the
    // base class takes.
    auto p = ::makeParam();
    p->set("slot_state", state);
    p->set("hero_id", heroId);
    p->set("idx", idx);
    return p;
}

void SlotSoulLinkMember::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClick(); });
    _remainTimer.setTickCallback([this] { BuildRemainTime(); });
    // The end of a wait changes no cell directly. It publishes the member change, the page
    // recomputes its cells from the records, and the slot is drawn again by whatever state its
    // record then reports.
    _remainTimer.setCompleteCallback([] { MM::pub(MMKey::SoulLinkMemberChange); });
}

void SlotSoulLinkMember::BuildRemainTime() {
    _remainTimeText->setText(TimeControl::getRemainTimeStr(foundation::TimeStrType::HH_mm_ss, _remainTimer.end_time()));
}

void SlotSoulLinkMember::OnActivate(const UIParam& param) {
    // Wiring has to come first: the timer set further down relies on the tick and complete
    // callbacks that OnCreate installs.
    if (!isInit) OnCreate();
    // The base call fills idx, which the record lookup for the wait below depends on.
    CustomSlotInterface::OnActivate(param);
    _slotState = param.get<SlotState>("slot_state");
    _heroId = param.get<int>("hero_id");
    // A reused cell starts clean: a countdown, thumbnail or level of the cell it was before would stay on it, and
    // its old wait would still publish its end.
    _remainTimer.tickOff();
    _remainTimeText->setText("");
    bool fill = _slotState == SlotState::Fill;
    _maskObj->setActive(!fill);
    _heroThumb->gameObject().setActive(fill);
    _levelText->setText("");
    // The mask types count from 0 and the states from 1, hence the minus one: Empty gives 0,
    // CoolTime 1, CanUnlock 2 and Lock 3. NONE would give -1 and is kept out; Fill hides the mask
    // altogether.
    if (!fill && _slotState != SlotState::NONE) _maskUiTypeSetting->active(static_cast<int>(_slotState) - 1);
    if (_slotState == SlotState::CoolTime) {
        // The parameter carries no end time, so it is fetched from the record by idx. The text is
        // then drawn at once instead of staying blank until the first tick.
        if (auto record = HeroDataSet::GetPlayerSoulLinkMember(idx)) _remainTimer.setTime(record->can_link_at);
        BuildRemainTime();
    }
    if (fill) {
        auto hero = HeroDataSet::getHero(_heroId);
        auto model = HeroDataSet::getHeroModel(_heroId);
        if (model) {
            _attributeUiTypeSetting->active(model->attribute);
            _roleUiTypeSetting->active(model->role);
        }
        _heroThumb->setSprite(ResourceManager::getHeroThumbnail(_heroId, hero ? hero->set_skin : 0));
        // A filled cell shows the link level, not the hero's own, so it goes stale when the link
        // level moves. That is why hero changes and the auto button rebuild the grid as well as
        // the origin row.
        _levelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(linkLevel())));
    }
}

void SlotSoulLinkMember::OnClick() {
    auto consts = HeroDataSet::GetSoulLinkConstModel();
    auto cash = PlayerDataSet::playerCash();
    BBNumber owned(cash ? cash->totalCash() : 0);
    // The callbacks below may run long after the tap, when this cell may already show another
    // slot. They capture this copy and not the cell, so the answer still applies to the slot that
    // was tapped.
    int slot = idx;
    switch (_slotState) {
        case SlotState::Empty:
            MM::pub(MMKey::CallSoulLinkHeroList, MM::Args{false, slot});
            break;
        case SlotState::CoolTime:
            // Paying is left to the popup; its callback asks SoulLinkLogic to end the wait, and
            // the grid is redrawn only when that reports back.
            UIManager::show(
                UI::Type::CommonPopupPay,
                PopupCommonPay::MakeParam(
                    Locale::get("SOULLINK.REMOVE_COOLTIME"), ResultItem::Target::Cash, owned,
                    BBNumber(consts->wait_member_reset_cost), nullptr,
                    [slot] { SoulLinkLogic::ResetMemberTime(slot, [] { MM::pub(MMKey::SoulLinkMemberChange); }); }, "",
                    true));
            break;
        // A purchase names no slot: the cells to buy all carry idx 0 as a filler, and
        // BuyMemberCount takes only its completion callback.
        case SlotState::CanUnlock:
            UIManager::show(
                UI::Type::CommonPopupPay,
                PopupCommonPay::MakeParam(
                    Locale::get("SOULLINK.UNLOCK_MEMBER"), ResultItem::Target::Cash, owned,
                    BBNumber(consts->add_member_cost), nullptr,
                    [] { SoulLinkLogic::BuyMemberCount([] { MM::pub(MMKey::SoulLinkMemberChange); }); }, "", true));
            break;
        case SlotState::Lock:
            UIManager::playToast(Locale::get("SOULLINK.LOCKED_CANNOT_OPEN"));
            break;
        case SlotState::Fill:
            UIManager::showYesnoPopup(Locale::get("SOULLINK.REMOVE_MEMBER_DESC"), [slot] {
                // Two messages follow a removal. The first redraws the member grid; the second
                // reaches AfterChangeHero, which also redraws the origin row and its link level.
                SoulLinkLogic::RemoveMember(slot, [] {
                    MM::pub(MMKey::SoulLinkMemberChange);
                    MM::pub(MMKey::HeroChange);
                });
            });
            break;
        case SlotState::NONE:
            break;
    }
}

// ---- the page ----

bool PageSoulLink::AttributeSort(const PlayerSoulLinkMember& a, const PlayerSoulLinkMember& b) {
    return sortMembers(a, b, true);
}

bool PageSoulLink::RoleSort(const PlayerSoulLinkMember& a, const PlayerSoulLinkMember& b) {
    return sortMembers(a, b, false);
}

std::vector<PageSoulLink::Cell> PageSoulLink::MemberCells(SortType sort) {
    auto records = HeroDataSet::GetPlayerSoulLinkMemberList();
    int n = HeroDataSet::GetMaxMemberCount();
    int cap = memberCap();
    std::vector<Cell> cells;
    if (sort == SortType::Normal) {
        // A record may sit beyond the current member count and must still get a cell. With a count
        // of 3 and a record at idx 4, last becomes 4 and five cells are made. With no slots and no
        // records last is -1 and the loop does not run.
        int last = n - 1;
        for (auto& r : records) last = std::max(last, r->idx);
        for (int pos = 0; pos <= last; ++pos) {
            auto record = HeroDataSet::GetPlayerSoulLinkMember(pos);
            cells.push_back(record ? cellOf(*record) : Cell{SlotState::Empty, 0, pos});
        }
    } else {
        // The sort alone cannot give the final list, since bought slots without a record are not
        // in it. The four passes put them between free records and waiting ones. With 5 slots, a
        // hero at 0, a wait at 1 and a free record at 3, the cells come out as 0, 3, 2, 4, 1.
        auto order = sorted(records, sort == SortType::Attribute ? &AttributeSort : &RoleSort);
        for (auto& r : order)
            if (r->hero_id != 0) cells.push_back(cellOf(*r));
        for (auto& r : order)
            if (r->hero_id == 0 && r->State() == SoulLinkSlotState::Empty) cells.push_back(cellOf(*r));
        for (int pos = 0; pos < n; ++pos)
            if (!HeroDataSet::GetPlayerSoulLinkMember(pos)) cells.push_back({SlotState::Empty, 0, pos});
        for (auto& r : order)
            if (r->hero_id == 0 && r->State() == SoulLinkSlotState::CoolTime) cells.push_back(cellOf(*r));
    }
    // A slot is offered only below the cap: slots bought before the cap was lowered leave nothing to buy, where a
    // purchase cell would ask for cash the server must refuse.
    if (n < cap) {
        // One slot at a time is for sale, and the rest up to the cap are locked. With 3 slots and
        // a cap of 10 this adds one CanUnlock and 10 - 3 - 1 = 6 Lock cells. Their idx of 0 is a
        // filler and must not be used to look up a record.
        cells.push_back({SlotState::CanUnlock, 0, 0});
        for (int i = 0; i < cap - n - 1; ++i) cells.push_back({SlotState::Lock, 0, 0});
    }
    return cells;
}

void PageSoulLink::Open() {
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::SoulLink)) {
        ContentsDataSet::PlayToastContentsUnlock(ContentsType::SoulLink);
        return;
    }
    // Back returns to the list it was opened from.
    UIManager::show(UI::Type::SoulLink, nullptr, true);
}

void PageSoulLink::onCreate() {
    UIBase::onCreate();
    // The place in the view list becomes the slot id, and BuildOrigin uses the same place to index
    // originList, so the order of these views decides which stored hero each one shows.
    for (size_t i = 0; i < _slotSoulLinkPartyEditList.size(); ++i)
        _slotSoulLinkPartyEditList[static_cast<long long>(i)].OnCreate(static_cast<int>(i));
    _objHeroListSoulLink->OnCreate();
    _objHeroListSoulLink->gameObject().setActive(false);
    _infoBtn->onClick.add(*this, [] {
        auto count = ZUtil::commaNotation(HeroDataSet::GetOriginSlotCount());
        UIManager::show(UI::Type::CommonPopupTitle,
                        PopupCommonTitle::makeParam(Locale::get("SOULLINK.TITLE_NAME"),
                                                    Locale::getValue("SOULLINK.TITLE_DESC", count, count), false));
    });
    _captainBtn->onClick.add(
        *this, [] { UIManager::show(UI::Type::CaptainInfo, PageCaptainInfo::MakeParam(nullptr, 1), true); });
    // New origin heroes can move the link level, which the member cells print, so both parts are
    // rebuilt once the logic reports back.
    _autoBtn->onClick.add(*this, [this] {
        SoulLinkLogic::AutoOrigin([this] {
            BuildOrigin();
            BuildMember(true);
        });
    });
    _sortBtn->onClick.add(*this, [this] {
        UIManager::show(UI::Type::SoulLinkSort, PopupSoulLinkSortingOption::MakeParam(_sortTypeNow));
    });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _shareBtn->gameObject().setActive(false);
    SetUpLoopScroll(*_scroll, *_tempSlot, 10);
}

// The list supplies the index and `_cells` the content. An index outside `_cells` leaves the cell
// as it is, and each valid call hands over a full parameter, since the same cell object serves
// different entries while scrolling.
void PageSoulLink::fillSlot(engine::GameObject& slot, int index) {
    auto* cell = slot.getComponent<SlotSoulLinkMember>();
    if (!cell || index < 0 || index >= static_cast<int>(_cells.size())) return;
    const auto& c = _cells[static_cast<size_t>(index)];
    cell->OnActivate(*SlotSoulLinkMember::MakeParam(c.state, c.heroId, c.idx));
}

void PageSoulLink::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    Build();
    // These six subscriptions are mirrored one for one in onDeactivate. A new message needs both
    // lines, or a closed page would go on rebuilding itself.
    MM::sub(MMKey::CallSoulLinkHeroList, this, &PageSoulLink::ShowObjHeroList);
    MM::sub(MMKey::SoulLinkOriginChange, this, &PageSoulLink::BuildOrigin);
    MM::sub(MMKey::SoulLinkMemberChange, this, &PageSoulLink::AfterChangeMember);
    MM::sub(MMKey::HeroChange, this, &PageSoulLink::AfterChangeHero);
    MM::sub(MMKey::HeroSkinChange, this, &PageSoulLink::AfterChangeHero);
    MM::sub(MMKey::SoulLinkSortChange, this, &PageSoulLink::AfterChangeSort);
}

void PageSoulLink::onDeactivate() {
    _objHeroListSoulLink->OnDeactivate();
    UIBase::onDeactivate();
    MM::unsub(MMKey::CallSoulLinkHeroList, this, &PageSoulLink::ShowObjHeroList);
    MM::unsub(MMKey::SoulLinkOriginChange, this, &PageSoulLink::BuildOrigin);
    MM::unsub(MMKey::SoulLinkMemberChange, this, &PageSoulLink::AfterChangeMember);
    MM::unsub(MMKey::HeroChange, this, &PageSoulLink::AfterChangeHero);
    MM::unsub(MMKey::HeroSkinChange, this, &PageSoulLink::AfterChangeHero);
    MM::unsub(MMKey::SoulLinkSortChange, this, &PageSoulLink::AfterChangeSort);
}

void PageSoulLink::Build() {
    if (!HeroDataSet::GetPlayerSoulLink()) {
        // Before the player's soul link arrives there is nothing to place: the slots show locked and empty.
        for (auto* slot : _slotSoulLinkPartyEditList.all()) slot->Build(0);
        // `_cells` and the count given to the list have to change together, as fillSlot looks up
        // the list's indices in `_cells`.
        _cells.clear();
        _scroll->build(0);
        _captainLevelText->setText("");
        _linkLevelText->setText("");
        _sortBtnText->setText(Locale::get("SOULLINK.SORT_1"));
        _shareBtn->gameObject().setActive(false);
        return;
    }
    BuildCaptain();
    BuildOrigin();
    BuildMember(true);
    _shareBtn->gameObject().setActive(platform::AmbriskManager::IsShare());
}

void PageSoulLink::BuildCaptain() {
    // The cover stays until the captain's figure in its current look has loaded.
    _loadingObj->setActive(true);
    if (_captainSD) {
        _captainSD->gameObject().setActive(false);
        auto captain = PlayerDataSet::GetPlayerCaptain();
        // The load can finish after the page is gone. The handle then tests false and the callback
        // does nothing, where a captured raw pointer would be left dangling.
        engine::Handle<PageSoulLink> self = handle<PageSoulLink>();
        // The figure shows itself once its skeleton is in; the end of the load only takes the mark away.
        SDManager::loadCaptainAssetUI(&*_captainSD, captain ? captain->captainView : nullptr, SDManager::ANIM_IDLE,
                                      [self] {
                                          if (self) self->_loadingObj->setActive(false);
                                      });
    }
    _captainLevelText->setText(captainLevelText(captainLevel()));
}

void PageSoulLink::BuildOrigin() {
    auto link = HeroDataSet::GetPlayerSoulLink();
    for (size_t i = 0; i < _slotSoulLinkPartyEditList.size(); ++i) {
        // Views beyond the stored list get 0, which Build draws as empty or locked. With two
        // stored heroes and five views, views 2 to 4 receive 0.
        int id = link && i < link->originList.size() ? link->originList[i] : 0;
        _slotSoulLinkPartyEditList[static_cast<long long>(i)].Build(id);
    }
    _linkLevelText->setText(ZUtil::commaNotation(linkLevel()));
}

// Rebuilds the grid from the records and the saved order. Messages can call this while there is no
// soul link, hence the early return. `fresh` chooses between building the list and refreshing it:
// Build and the auto button pass true, the message handlers false.
void PageSoulLink::BuildMember(bool fresh) {
    if (!HeroDataSet::GetPlayerSoulLink()) return;
    auto stored = CSave::GetString(SORT_KEY, "");
    if (stored.empty()) {
        CSave::SetString(SORT_KEY, "Normal");
        _sortTypeNow = SortType::Normal;
    } else {
        // A stored name that is no order falls back to the plain one.
        _sortTypeNow = engine::enumParse<SortType>(stored, SortType::Normal);
    }
    // The text keys count from 1 and the enum from 0, so Normal reads SORT_1 and Role reads
    // SORT_3.
    _sortBtnText->setText(Locale::get("SOULLINK.SORT_" + std::to_string(static_cast<int>(_sortTypeNow) + 1)));
    _cells = MemberCells(_sortTypeNow);
    if (fresh)
        _scroll->build(static_cast<int>(_cells.size()));
    else
        _scroll->refresh(static_cast<int>(_cells.size()));
}

// A changed hero can alter a thumbnail, an origin level and through it the link level, so neither
// half of the page can be skipped.
void PageSoulLink::AfterChangeHero() {
    BuildOrigin();
    BuildMember(false);
}

void PageSoulLink::ShowObjHeroList(const MM::Args& args) {
    // Shorter messages are dropped, but a wrong type is not: std::any_cast to a value throws when
    // the stored type differs, so publishers must send exactly a bool and an int.
    if (args.size() < 2) return;
    _objHeroListSoulLink->OnActivate(std::any_cast<bool>(args[0]), std::any_cast<int>(args[1]));
}

void PageSoulLink::OnClickShareBtn() {
    _capture = startRoutine(TakeScreenshotCoroutine(platform::SdkInterface::shareScreenshotPath()));
}

// The path is taken by value because the routine suspends: the copy lives in the coroutine's
// frame, while a reference to the caller's temporary would dangle after the first co_await.
engine::Routine PageSoulLink::TakeScreenshotCoroutine(std::string path) {
    // The picture is of the finished frame. It is written, into a folder made for it, before anything is shared;
    // a failed write shares nothing and reports nothing.
    co_await engine::endOfFrame();
    std::string failure;
    if (!platform::SdkInterface::writeShareScreenshot(path, failure)) {
        Log::w("[PageSoulLink] the soul link's picture could not be written to " + path + ": " + failure);
        co_return;
    }
    Log::i("截图已保存到：", path);
    platform::SdkInterface::screenToShare(2, path, "AfterScreenToShare");
    // The share sheet gives no answer of its own here: the share counts as made once it is asked for.
    AfterScreenToShare("0");
}

void PageSoulLink::AfterScreenToShare(const std::string& code) {
    // Codes other than "0" leave the mission untouched.
    if (code != "0") return;
    MissionLogic::AmbriskMissionClear(MissionObjective::ShareSoulLinkInfo, 1, nullptr);
}

// ---- the order popup ----

ParamRef PopupSoulLinkSortingOption::MakeParam(SoulLinkSortType sortType) {
    auto p = ::makeParam();
    p->set("sort_type", sortType);
    return p;
}

void PopupSoulLinkSortingOption::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _confirmBtn->onClick.add(*this, [this] { OnClickConfirmBtn(); });
    for (auto& [type, toggle] : _toggleDic.items()) {
        // Each handler keeps its own copy of the key, so it does not depend on the loop's entry
        // after the loop has ended.
        auto t = type;
        toggle->onValueChanged.add(*this, [this, t](bool on) { OnChangeToggle(t, on); });
    }
}

void PopupSoulLinkSortingOption::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Opened without a parameter, the popup starts from the plain order.
    _sortTypeNow = param ? param->get<SoulLinkSortType>("sort_type") : SoulLinkSortType::Normal;
}

void PopupSoulLinkSortingOption::AfterActivate() {
    UIBase::AfterActivate();
    // Only the toggle of the current order is switched on. If that raises a change event,
    // OnChangeToggle stores the value already held.
    for (auto& [type, toggle] : _toggleDic.items())
        if (type == _sortTypeNow && !toggle->isOn()) toggle->setOn(true);
}

void PopupSoulLinkSortingOption::OnChangeToggle(SoulLinkSortType sortType, bool on) {
    // Switch-off events are ignored. Moving from one toggle to another can raise an off and an on
    // event, and this way the result is the same in either order.
    if (on) _sortTypeNow = sortType;
}

void PopupSoulLinkSortingOption::OnClickConfirmBtn() {
    // Saving must come before publishing, because the page's handler reads the order back from
    // CSave. The enum's name is stored, which is the form BuildMember parses. Closing without
    // confirming skips this, so the old order stays.
    CSave::SetString(PageSoulLink::SORT_KEY, std::string(engine::enumName(_sortTypeNow)));
    MM::pub(MMKey::SoulLinkSortChange);
    UIManager::hide(*this);
}

}  // namespace features
