/*
 * Shows the heroes of a pull, first as a reveal that goes from one hero to the next and then as a
 * grid of cards or a single card. Activation copies the results and chooses between the reveal and
 * the skip path; on the skip path the cards are built in AfterActivate instead. Trigger moves the
 * page from the reveal to the results, and _currentGachaResult marks the hero being revealed. Each
 * entrance starts late, from a routine, so a serial number tells it whether its hero is still the
 * current one. In a 110-hero pull further batches are appended while the page is open, and closing
 * it empties both lists.
 */
#include "features/rewards/screens/recruit/PageGachaResult.h"
#include "features/events/daily/logic/AdvContentsLogic.h"
#include "features/events/daily/screens/adv/AdvContentsPopups.h"

#include "engine/animation/Tween.h"
#include "engine/render/Canvas.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/HeroManager.h"
#include "features/heroes/screens/SlotHeroCard.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/recruit/PageGacha.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CSave.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIFullIllustManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CSave;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;

namespace {
// Shrinks the object at once, so it is already small while the delay runs. The tween is returned
// so that the caller can skip, kill or listen to it.
std::shared_ptr<engine::Tween> pop(engine::GameObject& o, float delay, float duration = 0.28f) {
    o.setLocalScale({0.2f, 0.2f, 1});
    auto t = engine::tween::scaleTo(o, {1, 1, 1}, duration);
    t->delay = delay;
    t->play();
    return t;
}

/// The animator's "Type" is set once the page is really on screen; a later hero's reveal drops a pending one.
engine::Routine setTypeWhenShown(engine::Handle<PageGachaResult> page, int serial, int type) {
    // The wait also ends when the page is gone, which is why the handle is resolved again
    // afterwards.
    co_await engine::until([page] {
        auto* p = page.tryGet();
        return !p || p->gameObject().activeInHierarchy();
    });
    // BuildCurrent and onDeactivate both raise the serial, so a routine started for an earlier
    // hero or an earlier opening finds a different number and does nothing.
    if (auto* p = page.tryGet(); p && p->revealSerial() == serial) p->SetAnimType(type);
}

/// A result card fades in after the ones before it.
void fadeIn(engine::GameObject& o, float delay) {
    // Made transparent before the delay starts; otherwise the card would stand fully visible until
    // its turn and then blink out.
    o.getOrAddComponent<engine::CanvasGroup>().alpha = 0;
    auto t = engine::tween::fadeTo(o, 1, 0.25f);
    t->delay = delay;
    t->play();
}

PageGacha* recruitPage() { return UIManager::get<PageGacha>(UI::Type::Gacha); }
}  // namespace

// Index 0 is the flash directly under the cell, any other index the one under "Change". The result
// can be null, so callers test it.
engine::GameObject* SlotGachaResultList::changeFx(int which) const {
    return gameObject().find(which == 0 ? "Fx_Change" : "Change/Fx_Change");
}

// Fills the cell from one result and starts its animations. A null hero gives id 0, no souls and
// grade 0. The delays come from idx, which the page sets once in its onCreate.
void SlotGachaResultList::Build(const Ref<HeroView>& hero, bool playAnim) {
    _heroId = hero ? hero->hero_id : 0;
    auto row = HeroDataSet::getHeroModel(_heroId);
    auto attribute = row ? row->attribute : foundation::Attribute::NONE;
    if (row) _attributeType->active(static_cast<int>(attribute));
    _thumbImage->setSprite(ResourceManager::getHeroThumbnail(_heroId, true));
    showSprite(*_attributeImage, row ? foundation::CommonEnumUtil::getAttributeSprite(attribute).name : "");
    if (row) showSprite(*_roleImage, foundation::CommonEnumUtil::getRoleSprite(row->role).name);
    BBNumber souls(hero ? hero->stone : 0);
    _rewardSlot->BuildInfo(foundation::ResultItemTarget::HeroSoul, _heroId, souls);
    int grade = hero ? hero->grade : 0;
    _heroGradeGrid->BuildGrade(grade, 0);
    _soulGradeGrid->BuildGrade(grade, 0);
    _soulText->setText(ZUtil::commaNotation(hero ? hero->stone : 0));
    // A new hero ends on its card with the new mark; one already owned ends on its souls.
    _soulClip = hero && hero->is_new ? NewClip : ChangeClip;
    gameObject().setActive(true);
    playSoulAnim(playAnim);
    BuildEffect(row ? row->base_grade : 1);
    // Cells start 0.05 s apart, so the cell with idx 4 waits 0.2 s. Without animation the alpha is
    // written back to 1, because an earlier fade may have left it lower.
    if (playAnim)
        fadeIn(gameObject(), 0.05f * static_cast<float>(idx));
    else
        gameObject().getOrAddComponent<engine::CanvasGroup>().alpha = 1;
}

// Stops the tweens on the cell's parts and on both flashes. The playing flag is cleared here
// directly, so it does not depend on a completion handler having run.
void SlotGachaResultList::stopSoulAnim() {
    for (auto* o : {_soulAnimObj.get(), _newObj.get(), _changeObj.get(), _heroObj.get()})
        if (auto* player = o->getComponent<engine::TweenPlayer>()) player->killAll();
    for (int i = 0; i < 2; ++i)
        if (auto* fx = changeFx(i))
            if (auto* player = fx->getComponent<engine::TweenPlayer>()) player->killAll();
    _soulAnimPlaying = false;
}

// Puts the cell in the last frame of its clip, with either the hero side or the soul side showing.
// Scale and alpha are restored too, since a stopped animation can leave them anywhere between
// start and end.
void SlotGachaResultList::showSoulAnimEnd() {
    bool isNew = _soulClip == NewClip;
    _heroObj->setActive(isNew);
    _heroGradeGrid->gameObject().setActive(isNew);
    _newObj->setActive(isNew);
    _newObj->setLocalScale({1, 1, 1});
    _changeObj->setActive(!isNew);
    _changeObj->getOrAddComponent<engine::CanvasGroup>().alpha = 1;
    _soulGradeGrid->gameObject().setActive(!isNew);
}

// Runs one of three courses: the end state at once, the pop of the new mark, or the change into
// souls. Whatever ran before is stopped first, because cells are built again for other heroes.
void SlotGachaResultList::playSoulAnim(bool playAnim) {
    stopSoulAnim();
    _soulAnimObj->setActive(true);
    if (!playAnim) {
        // Not played: the cell stands at the clip's last frame, without the flashes.
        showSoulAnimEnd();
        for (int i = 0; i < 2; ++i)
            if (auto* fx = changeFx(i)) fx->setActive(false);
        return;
    }
    // The card's own fade starts at 0.05 * idx and lasts 0.25 s, so the soul animation begins as
    // that fade ends. For idx 4 that is 0.45 s.
    float at = 0.05f * static_cast<float>(idx) + 0.25f;
    _soulAnimPlaying = true;
    if (_soulClip == NewClip) {
        showSoulAnimEnd();
        for (int i = 0; i < 2; ++i)
            if (auto* fx = changeFx(i)) fx->setActive(false);
        // Everything else already stands in its end state; the mark alone is shrunk again and
        // popped.
        _newObj->setLocalScale({0.2f, 0.2f, 1});
        auto t = engine::tween::scaleTo(*_newObj, {1, 1, 1}, 0.28f);
        t->delay = at;
        t->onComplete.add(*this, [this] { _soulAnimPlaying = false; });
        t->play();
        return;
    }
    // A hero already owned shows its card first, then flashes and turns into its souls.
    _heroObj->setActive(true);
    _heroGradeGrid->gameObject().setActive(true);
    _soulGradeGrid->gameObject().setActive(false);
    _newObj->setActive(false);
    _changeObj->setActive(true);
    _changeObj->getOrAddComponent<engine::CanvasGroup>().alpha = 0;
    auto t = engine::tween::fadeTo(*_changeObj, 1, 0.3f);
    t->delay = at + 0.3f;
    // The hero card stays up under the fade and is switched off only when the fade is complete.
    // For idx 4 the fade runs from 0.75 s to 1.05 s.
    t->onComplete.add(*this, [this] {
        _soulAnimPlaying = false;
        showSoulAnimEnd();
    });
    t->play();
    // The flashes start together with the change but take 0.6 s instead of 0.3 s, so they are
    // still fading for 0.3 s after _soulAnimPlaying has turned false.
    for (int i = 0; i < 2; ++i)
        if (auto* fx = changeFx(i)) {
            fx->setActive(true);
            fx->getOrAddComponent<engine::CanvasGroup>().alpha = 1;
            auto flash = engine::tween::fadeTo(*fx, 0, 0.6f);
            flash->delay = at + 0.3f;
            flash->play();
        }
}

void SlotGachaResultList::onDisable() {
    // A cell put away stops its soul animation where it is; the next build starts it again.
    stopSoulAnim();
}

// Everything is switched off first, as the cell may still show the effects of another hero. Base
// grade 3 lights the _grade5 pair, 2 the _grade4 pair, and other grades neither.
void SlotGachaResultList::BuildEffect(int baseGrade) {
    _grade4Fx->setActive(false);
    _grade4Particle->setActive(false);
    _grade5Fx->setActive(false);
    _grade5Particle->setActive(false);
    // Base grades 1, 2 and 3 become 0, 1 and 2; the clamp keeps a grade outside that range on the
    // nearest look.
    _changeType->active(std::clamp(baseGrade - 1, 0, 2));
    if (baseGrade == 3) {
        _grade5Fx->setActive(true);
        _grade5Particle->setActive(true);
    } else if (baseGrade == 2) {
        _grade4Fx->setActive(true);
        _grade4Particle->setActive(true);
    }
}

void SlotGachaResultList::HideSoulFx() {
    // Stopped before hiding: a change fade that ran to its end would call showSoulAnimEnd and
    // bring parts back.
    stopSoulAnim();
    _newObj->setActive(false);
    _changeObj->setActive(false);
    for (int i = 0; i < 2; ++i)
        if (auto* fx = changeFx(i)) fx->setActive(false);
}

PageGachaResult::PageGachaResult() = default;
PageGachaResult::~PageGachaResult() = default;

// Looks the recruitment page up again once the kept handle no longer resolves. The result can be
// null, and callers have to allow for that.
PageGacha* PageGachaResult::pageGacha() {
    if (!_pageGacha.tryGet())
        if (auto* page = recruitPage()) _pageGacha = page->handle<PageGacha>();
    return _pageGacha.tryGet();
}

// The keys must match the ones onActivate reads. An empty closeCb is left out, and onActivate then
// falls back to null.
ParamRef PageGachaResult::MakeParam(std::shared_ptr<Heroes> heroes, int gachaId, std::function<void()> closeCb,
                                    bool isAdv, bool isSkip, bool isHundred) {
    auto p = makeParam();
    p->set("gachaResultList", std::move(heroes));
    p->set("gachaId", gachaId);
    if (closeCb) p->set("closeCb", std::move(closeCb));
    p->set("is_adv", isAdv);
    p->set("is_skip", isSkip);
    p->set("is_hundred", isHundred);
    return p;
}

void PageGachaResult::onCreate() {
    UIBase::onCreate();
    _cashEnum->OnCreate(foundation::ResultItemTarget::Cash, false);
    _ticketEnum->OnCreate(foundation::ResultItemTarget::GachaTicket, false);
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _nextBtn->onClick.add(*this, [this] { OnClickNextBtn(); });
    _skipBtn->onClick.add(*this, [this] { Trigger("Skip"); });
    _totalSkipBtn->onClick.add(*this, [this] { OnClickTotalSkip(); });
    _againOneBtn->onClick.add(*this, [this] { OnClickAgain(false); });
    _againMultiBtn->onClick.add(*this, [this] { OnClickAgain(true); });
    _pageLeftBtn->onClick.add(*this, [this] { MovePage(-1); });
    _pageRightBtn->onClick.add(*this, [this] { MovePage(1); });
    _fullIllustManager = std::make_unique<UIFullIllustManager>(*_illustParent);
    // Saves the switch and tells the listeners. AfterActivate sets the toggle silently, so that
    // showing the stored value does not come through here.
    _skipToggle->onValueChanged.add(*this, [](bool on) {
        CSave::SetBool(GachaDataSet::GACHA_SKIP_LOCAL_KEY, on);
        CSave::save();
        MM::pub(MMKey::GachaSkipToggleChange);
    });
    // The index sets each cell's place in the staggered animations. Once is enough, since the
    // cells are kept between openings.
    for (size_t i = 0; i < _resultCells.size(); ++i) _resultCells[static_cast<long long>(i)].idx = static_cast<int>(i);
}

void PageGachaResult::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The animator starts over: no trigger, no type.
    _lastTrigger.clear();
    _animType = 0;
    auto list = param ? param->getOr<std::shared_ptr<Heroes>>("gachaResultList", nullptr) : nullptr;
    // The list is copied now, when the page opens: batches before this moment are in it, later ones are appended.
    _allResultList = list ? *list : Heroes{};
    // From here until onDeactivate, AppendHundredResults accepts batches.
    _opened = true;
    _gachaId = param ? param->getOr<int>("gachaId", 1) : 1;
    _closeCb = param ? param->getOr<std::function<void()>>("closeCb", nullptr) : nullptr;
    _isAdv = param && param->getOr<bool>("is_adv", false);
    _isHundred = param && param->getOr<bool>("is_hundred", false);
    bool skip = param && param->getOr<bool>("is_skip", false);
    _resultPageIndex = 0;
    _hasLeftFirstPage = false;
    // A page holds as many results as there are cells; 11 is the fallback that keeps the divisor
    // in GetLoadedPageCount above zero.
    _pageSize = _resultCells.empty() ? 11 : static_cast<int>(_resultCells.size());
    _totalPages = _isHundred ? GachaLogic::HundredGachaBatchTimes : 1;
    // The reveal walks its own copy with an iterator, while the grid reads _allResultList by
    // index. The iterator must be taken after the refill, as it has to point into the new
    // contents.
    _gachaResultList.assign(_allResultList.begin(), _allResultList.end());
    _currentGachaResult = _gachaResultList.begin();
    // A 110-hero pull goes straight to the grid, so its illustrations are not needed.
    if (!_isHundred) {
        std::vector<int> ids;
        for (auto& hero : _allResultList)
            if (hero) ids.push_back(hero->hero_id);
        _fullIllustManager->Preload(ids);
    }
    pageGacha();
    BuildResource();
    BuildMileage();
    BuildGachaBtn();
    BuildPagination();
    _againOneBtn->gameObject().setActive(!_isAdv);
    _againMultiBtn->gameObject().setActive(!_isAdv);
    // Cells keep the heroes of the last opening, so they are hidden until they are built again.
    for (auto* cell : _resultCells.all()) cell->gameObject().setActive(false);
    _singleResult->gameObject().setActive(false);
    // A 110-hero pull skips the reveal whatever the skip parameter says.
    _isSkip = skip || _isHundred;
    if (!_isSkip) {
        // The results are built now, under the reveal: their animations wait until the grid shows.
        _revealObj->setActive(true);
        _gridObj->setActive(false);
        BuildCurrent();
        _totalSkipBtn->gameObject().setActive(IsMultiGacha());
        if (IsMultiGacha())
            BuildMultiResult(true);
        else if (!_allResultList.empty())
            _singleResult->Build(_allResultList.front(), true);
    } else {
        // The grid is opened empty here; AfterActivate fills it.
        _revealObj->setActive(false);
        _gridObj->setActive(true);
    }
    // Paired with the call in onDeactivate that sets it back to false.
    foundation::SoundManager::SetGachaResultState(true);
}

void PageGachaResult::AfterActivate() {
    UIBase::AfterActivate();
    if (_isSkip) {
        _totalSkipBtn->gameObject().setActive(false);
        if (IsMultiGacha() || _isHundred) {
            // An 11-hero grid is built with animation here, while a 110-hero one asks
            // ShouldPlayFirstPageAnim.
            BuildMultiResult(!_isHundred || ShouldPlayFirstPageAnim());
            Trigger("TotalSkip");
        } else if (!_allResultList.empty()) {
            // The reveal is hidden on this path, but BuildCurrent also schedules the entrance, and
            // with it the hero's quote.
            BuildCurrent();
            _singleResult->Build(_allResultList.front(), true);
            Trigger("OnceTotalSkip");
        }
    }
    _skipToggle->setOnSilently(CSave::GetBool(GachaDataSet::GACHA_SKIP_LOCAL_KEY, false));
}

// Moves the page on by name. "Again" is just recorded, because BuildCurrent has already set up the
// next hero; "Skip" stays in the reveal; the remaining names end it and show the results.
void PageGachaResult::Trigger(const std::string& name) {
    _lastTrigger = name;
    if (name == "Again") return;
    if (name == "Skip") {
        // The revealed hero's entrance jumps to its end; the reveal waits for the next touch.
        if (auto t = _entrance.lock()) t->complete();
        _skipBtn->gameObject().setActive(false);
        return;
    }
    // "Touch", "OnceTotalSkip": the one hero's card; "TotalSkip": the whole grid.
    _revealObj->setActive(false);
    _gridObj->setActive(true);
    _singleResult->gameObject().setActive(name != "TotalSkip");
}

// Fills the reveal for the hero under the iterator and schedules its entrance. With an empty list
// the iterator is at the end and nothing happens. A hero without a data row is treated as base
// grade 1.
void PageGachaResult::BuildCurrent() {
    if (_currentGachaResult == _gachaResultList.end()) return;
    auto hero = *_currentGachaResult;
    auto row = HeroDataSet::getHeroModel(hero->hero_id);
    int baseGrade = row ? row->base_grade : 1;
    _nameText->setText(HeroDataSet::GetName(hero->hero_id));
    _descText->setText(HeroDataSet::GetHeroComment(hero->hero_id));
    _gradeGrid->BuildGrade(baseGrade, 0);
    showSprite(*_attributeImage, row ? foundation::CommonEnumUtil::getAttributeSprite(row->attribute).name : "");
    if (row) showSprite(*_roleImage, foundation::CommonEnumUtil::getRoleSprite(row->role).name);
    // The card's portrait is the hero's own, the common one when it has none.
    _heroImage->setSprite(ResourceManager::getHeroThumbnail(hero->hero_id, true));
    _heroImage->setEnabled(_heroImage->sprite() != nullptr);
    // Heroes of the two higher grades stand in their full illustration; the others show their card.
    bool illustrated = baseGrade == 2 || baseGrade == 3;
    _heroCard->setActive(!illustrated);
    if (illustrated)
        _fullIllustManager->ShowFullIllust(hero->hero_id, nullptr);
    else
        _fullIllustManager->SetAllIllustActive(false);
    auto foothold =
        ResourceManager::getSpriteFromAtlas(AtlasName::GACHA, "Img_Gacha_Grade" + std::to_string(baseGrade));
    _footholdImage->setSprite(foothold);
    _footholdImage->setEnabled(foothold != nullptr);
    BuildCurrentGradeEff(baseGrade);
    // The hero's figure, from the package as every hero figure, comes in with its entrance and then stands by; the
    // best grade is standing at once. It shows once loaded.
    _heroFigure->gameObject().setActive(false);
    if (row) {
        auto clips = baseGrade == 3 ? HeroManager::Names{"idle"} : HeroManager::Names{"revive", "idle"};
        // Loading may finish after the figure is gone, so the callback keeps a handle and not a
        // pointer.
        engine::Handle<engine::SkeletonGraphic> figure = _heroFigure->handle<engine::SkeletonGraphic>();
        HeroManager::setHeroModelSkeletonGraphic(*_heroFigure, hero->hero_id, clips, 1.0f, false, [figure] {
            if (auto* f = figure.tryGet()) f->gameObject().setActive(true);
        });
    }
    // Raised before the new routine takes its copy, which makes routines still waiting for the
    // previous hero stale. The previous entrance is killed as well, so that two never run
    // together.
    ++_revealSerial;
    _animType = 0;
    if (auto t = _entrance.lock()) t->kill(true);
    _skipBtn->gameObject().setActive(false);
    // A grade outside 1 to 3 gets no entrance: the type stays 0 and the skip button stays hidden.
    if (baseGrade >= 1 && baseGrade <= 3)
        UIManager::run(setTypeWhenShown(handle<PageGachaResult>(), _revealSerial, baseGrade));
}

// Starts the entrance of the current hero. The iterator is checked again because this runs later
// than BuildCurrent, and closing the page moves it to the end.
void PageGachaResult::SetAnimType(int type) {
    _animType = type;
    if (_currentGachaResult == _gachaResultList.end() || !*_currentGachaResult) return;
    auto row = HeroDataSet::getHeroModel((*_currentGachaResult)->hero_id);
    int baseGrade = row ? row->base_grade : 1;
    bool illustrated = baseGrade == 2 || baseGrade == 3;
    // Higher grades come in more slowly: 0.5 s for type 1, 0.8 s for type 2 and 1.1 s for type 3.
    float duration = type >= 3 ? 1.1f : type == 2 ? 0.8f : 0.5f;
    auto t = pop(*(illustrated ? _illustParent.get() : _heroCard.get()), 0, duration);
    _entrance = t;
    _skipBtn->gameObject().setActive(true);
    // The entrance's own events: the hero's quote as it comes in, its one swing once it stands.
    PlayQuoteSound();
    engine::Handle<PageGachaResult> self = handle<PageGachaResult>();
    t->onComplete.add(*this, [self] {
        if (auto* page = self.tryGet()) {
            page->_skipBtn->gameObject().setActive(false);
            page->ActiveHeroSDAnim();
        }
    });
}

// The page holds the tween weakly, so an entrance that has already been released counts as not
// playing.
bool PageGachaResult::entrancePlaying() const {
    auto t = _entrance.lock();
    return t && !t->isComplete() && !t->isKilled();
}

void PageGachaResult::BuildCurrentGradeEff(int baseGrade) {
    // Lights the effect at index baseGrade - 1 and turns the others off: grade 2 lights index 1,
    // and a grade with no matching index lights none.
    for (size_t i = 0; i < _gradeEffList.size(); ++i)
        _gradeEffList[static_cast<long long>(i)].setActive(static_cast<int>(i) == baseGrade - 1);
}

void PageGachaResult::PlayQuoteSound() {
    if (_currentGachaResult == _gachaResultList.end() || !*_currentGachaResult) return;
    auto row = HeroDataSet::getHeroModel((*_currentGachaResult)->hero_id);
    foundation::SoundManager::PlayHeroLocaleQuoteSound(foundation::SoundType::GachaEffect,
                                                       foundation::QuoteType::QUOTE_RECRUIT, row ? row->name : "");
}

void PageGachaResult::ActiveHeroSDAnim() {
    if (!_heroFigure->valid()) return;
    _heroFigure->gameObject().setActive(true);
    // One swing once the entrance is over, then back to standing by.
    auto& state = _heroFigure->state();
    state.addAnimation(0, "attack", false);
    state.addAnimation(0, "idle", true);
}

// A single pull goes straight to its card. In a pull of 11 the first hero is up at opening, ten
// taps bring the others, and the next tap opens the grid.
void PageGachaResult::OnClickNextBtn() {
    if (!IsMultiGacha()) {
        Trigger("Touch");
        return;
    }
    auto next = std::next(_currentGachaResult);
    if (next != _gachaResultList.end()) {
        // Moved before BuildCurrent, which reads the hero from this iterator.
        _currentGachaResult = next;
        BuildCurrent();
        Trigger("Again");
    } else {
        _totalSkipBtn->gameObject().setActive(false);
        Trigger("TotalSkip");
    }
}

void PageGachaResult::OnClickTotalSkip() {
    _totalSkipBtn->gameObject().setActive(false);
    Trigger("TotalSkip");
}

void PageGachaResult::BuildMultiResult(bool playAnim) {
    _singleResult->gameObject().setActive(false);
    // Paging applies to 110-hero pulls alone. With 11 cells, page index 2 starts at result 22, so
    // cell 3 shows result 25.
    int first = _isHundred ? _resultPageIndex * _pageSize : 0;
    for (int i = 0; i < static_cast<int>(_resultCells.size()); ++i) {
        int at = first + i;
        if (at < static_cast<int>(_allResultList.size()))
            _resultCells[i].Build(_allResultList[static_cast<size_t>(at)], playAnim);
        else
            // A cell past the results is hidden in every pull, not only in a 110-hero pull: the cells are kept
            // between openings, and one left standing would show a hero of an earlier pull.
            _resultCells[i].gameObject().setActive(false);
    }
}

// Counts the pages that have results so far, rounding up: with 11 a page, 22 results give 32 / 11
// = 2 and 23 give 33 / 11 = 3. An empty list counts as one page, so the first page index stays
// valid.
int PageGachaResult::GetLoadedPageCount() const {
    if (_allResultList.empty()) return 1;
    int n =
        static_cast<int>((_allResultList.size() + static_cast<size_t>(_pageSize) - 1) / static_cast<size_t>(_pageSize));
    return std::max(1, n);
}

void PageGachaResult::BuildPagination() {
    _paginationObj->setActive(_isHundred);
    _pageText->setText(fmt::format("{}/{}", _resultPageIndex + 1, _totalPages));
    // The label shows the full number of pages, but the arrows stop at what has arrived. With 22
    // results and 11 a page, the right arrow works on index 0 and is off on index 1.
    bool left = _resultPageIndex > 0, right = _resultPageIndex < GetLoadedPageCount() - 1;
    _pageLeftBtn->interactable = left;
    _pageRightBtn->interactable = right;
    _pageLeftBtn->setUsableLook(left);
    _pageRightBtn->setUsableLook(right);
}

void PageGachaResult::MovePage(int delta) {
    if (!_isHundred) return;
    int next = _resultPageIndex + delta;
    // Checked against the arrived pages, so a move never lands on a page without results while
    // later batches are still coming.
    if (next < 0 || next > GetLoadedPageCount() - 1) return;
    if (delta > 0) _hasLeftFirstPage = true;
    _resultPageIndex = next;
    BuildMultiResult(ShouldPlayFirstPageAnim());
    BuildPagination();
}

// Takes a later batch of a 110-hero pull. It is ignored when the page is closed, shows another
// kind of pull, or the batch is empty. The reveal's list is not extended, as such a pull has no
// reveal.
void PageGachaResult::AppendHundredResults(const Heroes& batch) {
    if (!_isHundred || !_opened || batch.empty()) return;
    // Taken before the insert, to tell new results from those already on screen.
    int oldCount = static_cast<int>(_allResultList.size());
    _allResultList.insert(_allResultList.end(), batch.begin(), batch.end());
    BuildResource();
    BuildMileage();
    // Has to follow the insert: the again buttons become usable according to the number of pages
    // arrived.
    BuildGachaBtn();
    BuildPagination();
    int first = _resultPageIndex * _pageSize;
    for (int i = 0; i < static_cast<int>(_resultCells.size()); ++i) {
        int at = first + i;
        // Builds just the cells the batch fills, so cards already showing do not animate again.
        // With 5 results before and 11 added, cells 5 to 10 of the first page are built.
        if (at >= oldCount && at < static_cast<int>(_allResultList.size()))
            _resultCells[i].Build(_allResultList[static_cast<size_t>(at)], ShouldPlayFirstPageAnim());
    }
}

void PageGachaResult::BuildResource() {
    auto res = PlayerDataSet::playerResource();
    auto cash = PlayerDataSet::playerCash();
    _cashEnum->BuildValue(BBNumber(cash ? cash->totalCash() : 0));
    _ticketEnum->BuildValue(BBNumber(res ? res->gacha_ticket : 0));
}

void PageGachaResult::BuildMileage() {
    auto banner = GachaDataSet::getGachaModel(_gachaId);
    auto adjust = GachaDataSet::getGachaAdjust(_gachaId);
    // Points and maximum are shown only when both the banner and the player's record for it are
    // found.
    _mileageText->setText(banner && adjust
                              ? ZUtil::commaNotation(adjust->mileage) + "/" + ZUtil::commaNotation(banner->mileage_max)
                              : "0/100");
}

void PageGachaResult::BuildGachaBtn() {
    auto* page = pageGacha();
    // The recruitment page holds the 11 or 110 mode; if it cannot be found, the label and price of
    // 11 are used.
    bool hundred = page && page->IsHundredGachaMode();
    _againMultiBtn->setText(Locale::get(hundred ? "RECRUIT.GACHA_COUNT_110" : "RECRUIT.GACHA_COUNT_11"));
    auto one = PageGacha::OnePrice(), multi = PageGacha::MultiPrice(hundred);
    _againOneBtn->setCost(PageGacha::PriceText(one));
    _againMultiBtn->setCost(PageGacha::PriceText(multi));
    // A 110-hero pull is offered again only once all its pages have arrived.
    bool usable = !_isHundred || GetLoadedPageCount() >= _totalPages;
    _againOneBtn->interactable = usable;
    _againMultiBtn->interactable = usable;
    _againOneBtn->setUsableLook(usable);
    _againMultiBtn->setUsableLook(usable);
}

void PageGachaResult::OnClickAgain(bool multi) {
    auto* page = pageGacha();
    if (!page) return;
    bool hundred = page->IsHundredGachaMode();
    auto price = multi ? PageGacha::MultiPrice(hundred) : PageGacha::OnePrice();
    // The popups answer later, when this page may be gone, so their callbacks go through a handle.
    engine::Handle<PageGachaResult> self = handle<PageGachaResult>();
    if (!price.affordable) {
        UIManager::showPurchaseInducement([self] {
            if (auto* r = self.tryGet()) UIManager::hide(*r);
        });
        return;
    }
    int gachaId = _gachaId;
    // The count is MultiGachaCount in 110 mode as well; the mode itself stays with the recruitment
    // page.
    int count = multi ? GachaLogic::MultiGachaCount : 1;
    std::string message = multi ? (hundred ? Locale::get("GACHA.RECRUIT_NOTICE_110", "召集110次")
                                           : Locale::getValue("GACHA.RECRUIT_NOTICE_11", {PageGacha::PriceText(price)}))
                                : Locale::getValue("GACHA.RECRUIT_NOTICE_1", {PageGacha::PriceText(price)});
    // The banner, count and price are copied when the popup opens, so the confirmed pull uses the
    // cost type chosen for the message. The result page is hidden before the new pull starts, and
    // the recruitment page is looked up afresh.
    page->ShowRecruitConfirmPopupThen(message, [self, gachaId, count, price] {
        if (auto* r = self.tryGet()) UIManager::hide(*r);
        if (auto* p = recruitPage()) p->AfterGachaConfirm(gachaId, count, price.type);
    });
}

void PageGachaResult::onBack() {
    // Taken out before the base class closes the page, because onDeactivate clears _closeCb.
    // Emptying the member also keeps a second back from running it twice. It is called last, once
    // the mission toast has been asked for.
    auto cb = _closeCb;
    _closeCb = nullptr;
    UIBase::onBack();
    MissionDataSet::PlayMissionToast();
    if (cb) cb();
}

void PageGachaResult::onDeactivate() {
    UIBase::onDeactivate();
    _opened = false;
    // Drops an entrance that is still waiting for the page to be shown, so it cannot start at the
    // next opening.
    ++_revealSerial;
    if (auto t = _entrance.lock()) t->kill(true);
    _fullIllustManager->SetAllIllustActive(false);
    // The ticket count stays: nothing would show it again at the next opening, and the page needs it.
    _paginationObj->setActive(false);
    _allResultList.clear();
    _gachaResultList.clear();
    // Set to the refilled list's own end marker after clearing, so that BuildCurrent, SetAnimType
    // and PlayQuoteSound see that there is no hero and return.
    _currentGachaResult = _gachaResultList.end();
    _closeCb = nullptr;
    // After an advertisement pull the player's advertisement state is requested first, and the
    // stamp popup opens from its callback.
    if (_isAdv) {
        AdvContentsLogic::getPlayerAdv(
            [] { UIManager::show(UI::Type::EventStamp, PopupEventStamp::MakeParam(false)); });
    }
    foundation::SoundManager::SetGachaResultState(false);
    _isHundred = false;
}

}  // namespace features
