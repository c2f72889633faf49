/*
 * Puts hero skeletons on UI widgets and starts their animations. The public setters turn a hero, a
 * skin or a plain key into a skeleton key plus a fallback, and all pass through load, which
 * fetches the skeleton and hands it over one frame later. The kind chosen by the setter then
 * decides how skin and animations are applied, and finish positions and activates the widget and
 * calls back. Between the two steps the widget is held by a handle, because it may be destroyed
 * while the routine waits.
 */
#include "features/heroes/screens/HeroManager.h"

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/animation/Tween.h"
#include "engine/routines/Routine.h"
#include "engine/scene/GameObject.h"
#include "features/battle/view/FigureProvider.h"
#include "features/captain/screens/SDManager.h"
#include "features/heroes/data/HeroDataSet.h"
#include "foundation/core/Log.h"

namespace features {

using foundation::Log;

namespace {

// An empty key means the hero has no such skin record. As the main key it makes load return at
// once, without trying the fallback; as the fallback key it means there is nothing to fall back
// to.
std::string modelKey(int heroId, int skinId) {
    auto skin = HeroDataSet::getHeroSkin(heroId, skinId);
    return skin ? skin->skeleton_key : std::string();
}

// Plays the names in order on track 0, and only the last one loops. With three names the first is
// set to play once, the second is queued once and the third is queued looping; a single name loops
// straight away. An empty list leaves the track alone.
void queue(engine::SkeletonGraphic& graphic, const HeroManager::Names& anims) {
    auto& state = graphic.state();
    for (size_t i = 0; i < anims.size(); ++i) {
        bool last = i + 1 == anims.size();
        // The try sits inside the loop so that one name that fails is logged and the names after
        // it are still queued.
        try {
            if (i == 0)
                state.setAnimation(0, anims[i], anims.size() == 1);
            else
                state.addAnimation(0, anims[i], last, 0);
        } catch (const std::exception& e) {
            // One item: the log would put a tab between separate ones.
            Log::w(std::string("playHeroSkeletonGraphicAnim Exception. ") + e.what());
        }
    }
}

}  // namespace

void HeroManager::load(engine::SkeletonGraphic& graphic, const std::string& key, const std::string& fallbackKey,
                       Kind kind, const Names& anims, float scale, bool center, Callback callback) {
    auto source = FigureProvider::skeletonSource;
    // A figure that names no key leaves the widget as it was, with no callback. The package is the only store of
    // figures, so a key it lacks reads as a figure that came back empty: the fallback below is tried, and a table
    // row's look that is missing shows the hero's plain look rather than whatever the reused widget showed before.
    if (!source || key.empty()) return;
    // Holds everything the delivery needs by value, with a handle in place of the widget
    // reference, because load has returned by the time it is used.
    Request request{graphic.handle<engine::SkeletonGraphic>(), fallbackKey, anims, scale, center, std::move(callback)};
    // The skeleton comes as a loaded asset does: asked for now and handed over at the next frame, in the order the
    // figures were asked for, so that of two asked for on one widget in a frame the later one shows.
    engine::Routines::start(nullptr, deliver(kind, std::move(request), source(key)));
}

// Parameters are taken by value on purpose: a coroutine keeps its own copies across the
// suspension, while references to the caller's locals would dangle after co_await.
engine::Routine HeroManager::deliver(Kind kind, Request request, std::shared_ptr<const engine::SkeletonData> data) {
    co_await engine::nextFrame();
    switch (kind) {
        case Kind::Owned:
            AssetLoaded(request, data);
            break;
        case Kind::Model:
            HeroModelAssetLoaded(request, data);
            break;
        case Kind::InApp:
            InAppAssetLoaded(request, data);
            break;
    }
}

// The fallback is fetched at delivery time, so it is looked up only when the first skeleton came
// back empty. The result may still be null, and each caller must check it.
std::shared_ptr<const engine::SkeletonData> HeroManager::orFallback(const Request& request,
                                                                    std::shared_ptr<const engine::SkeletonData> data) {
    if (data || request.fallbackKey.empty()) return data;
    Log::w("setHeroSkeletonGraphic SkeletonDataAsset is null");
    auto source = FigureProvider::skeletonSource;
    return source ? source(request.fallbackKey) : nullptr;
}

// Runs last, so the widget becomes active with skeleton, scale and animation already in place, and
// the callback sees the finished figure. A load that gave up earlier never gets here and so never
// calls back.
void HeroManager::finish(const Request& request, engine::SkeletonGraphic& graphic) {
    // The figure keeps its place; only a centred one is moved onto its thumbnail bone, as every screen figure is.
    if (request.center) SDManager::buildPos(graphic, request.scale);
    graphic.gameObject().setActive(true);
    if (request.callback) request.callback();
}

void HeroManager::AssetLoaded(const Request& request, std::shared_ptr<const engine::SkeletonData> data) {
    data = orFallback(request, std::move(data));
    // Null when the widget was destroyed during the wait; the figure is then dropped without a
    // callback.
    auto* graphic = request.graphic.tryGet();
    if (!data || !graphic) return;
    graphic->setSkeletonData(data, "default");
    graphic->gameObject().setLocalScale({request.scale, request.scale, request.scale});
    // With no names the track is emptied, so a reused widget does not go on with the animation of
    // its previous figure.
    if (request.anims.empty())
        graphic->state().setEmptyAnimation(0, 0);
    else
        queue(*graphic, request.anims);
    finish(request, *graphic);
}

void HeroManager::HeroModelAssetLoaded(const Request& request, std::shared_ptr<const engine::SkeletonData> data) {
    data = orFallback(request, std::move(data));
    auto* graphic = request.graphic.tryGet();
    if (!data || !graphic) return;
    graphic->setSkeletonData(data, "default");
    // Not every skeleton has a "normal" skin, so "default" is set first and replaced only when the
    // skin exists. Asking for it untested would fail on the skeletons that lack it.
    if (data->findSkin("normal")) graphic->setSkeletonData(data, "normal");
    graphic->gameObject().setLocalScale({request.scale, request.scale, request.scale});
    // Unlike the owned figure, an empty list of names does not clear the track here, as queue then
    // does nothing.
    queue(*graphic, request.anims);
    finish(request, *graphic);
}

void HeroManager::InAppAssetLoaded(const Request& request, std::shared_ptr<const engine::SkeletonData> data) {
    data = orFallback(request, std::move(data));
    auto* graphic = request.graphic.tryGet();
    if (!data || !graphic) return;
    graphic->setSkeletonData(data, "default");
    graphic->gameObject().setLocalScale({request.scale, request.scale, request.scale});
    // Only the first name is used. The conditional yields a temporary string, whose life the const
    // reference extends to the end of the function.
    const std::string& anim = request.anims.empty() ? std::string() : request.anims.front();
    if (anim.empty())
        graphic->state().setEmptyAnimation(0, 0);
    else
        playHeroSkeletonGraphicAnim(*graphic, anim, true);
    finish(request, *graphic);
}

void HeroManager::setHeroSkeletonGraphic(engine::SkeletonGraphic& graphic, int heroId, const std::string& anim,
                                         float scale, bool center, Callback callback) {
    setHeroSkeletonGraphic(graphic, heroId, Names{anim}, scale, center, std::move(callback));
}

// Works for heroes found among the player's own. For an unknown id it returns with the widget
// unchanged and the callback not run. The main key doubles as the fallback, so an owned figure has
// no other look to turn to.
void HeroManager::setHeroSkeletonGraphic(engine::SkeletonGraphic& graphic, int heroId, const Names& anims, float scale,
                                         bool center, Callback callback) {
    auto hero = HeroDataSet::getHero(heroId);
    if (!hero) return;
    auto key = hero->GetSkeletonKey();
    load(graphic, key, key, Kind::Owned, anims, scale, center, std::move(callback));
}

// The awakened look is skin 1 and the plain look skin 0, which is also the fallback when the
// skeleton of the awakened key cannot be found.
void HeroManager::setHeroModelSkeletonGraphic(engine::SkeletonGraphic& graphic, int heroId, const std::string& anim,
                                              float scale, bool center, Callback callback, bool awakened) {
    load(graphic, modelKey(heroId, awakened ? 1 : 0), modelKey(heroId, 0), Kind::Model, Names{anim}, scale, center,
         std::move(callback));
}

void HeroManager::setHeroModelSkeletonGraphic(engine::SkeletonGraphic& graphic, int heroId, const Names& anims,
                                              float scale, bool center, Callback callback) {
    load(graphic, modelKey(heroId, 0), modelKey(heroId, 0), Kind::Model, anims, scale, center, std::move(callback));
}

// Any skin falls back to the hero's skin 0 when its own skeleton is missing from the source.
void HeroManager::setHeroSkinModelSkeletonGraphic(engine::SkeletonGraphic& graphic, int heroId, int skinId,
                                                  const std::string& anim, float scale, bool center,
                                                  Callback callback) {
    load(graphic, modelKey(heroId, skinId), modelKey(heroId, 0), Kind::Model, Names{anim}, scale, center,
         std::move(callback));
}

// Takes a skeleton key directly, so no hero data is consulted.
void HeroManager::setInAppInduceSkeletonGraphic(engine::SkeletonGraphic& graphic, const std::string& key,
                                                const std::string& anim, float scale, bool center, Callback callback) {
    load(graphic, key, key, Kind::InApp, Names{anim}, scale, center, std::move(callback));
}

// The name is checked before the track is touched, so a missing animation ends in the error log
// and the one now playing goes on. The exception does not reach the caller.
void HeroManager::playHeroSkeletonGraphicAnim(engine::SkeletonGraphic& graphic, const std::string& anim, bool loop) {
    try {
        if (!graphic.hasAnimation(anim)) engine::fail("no animation " + anim);
        graphic.state().setAnimation(0, anim, loop);
    } catch (const std::exception& e) {
        Log::e(std::string("playHeroSkeletonGraphicAnim Exception. ") + e.what());
    }
}

// Grows the figure from 0.85 to full size. The tween is returned paused, so the caller has to
// start it. It writes absolute scales, so a scale set by an earlier load is replaced and the
// figure ends at 1.
std::shared_ptr<engine::Tween> HeroManager::makeFigureStepIn(engine::SkeletonGraphic& graphic) {
    auto& figure = graphic.gameObject();
    // Captures a handle and not the object, so a step that runs after the figure is destroyed does
    // nothing.
    auto tween = engine::tween::value(figure, 0.85f, 1.0f, 0.3f, [handle = figure.handle()](float s) {
        if (auto* o = handle.tryGet()) o->setLocalScale({s, s, 1});
    });
    tween->pause();
    return tween;
}

}  // namespace features
