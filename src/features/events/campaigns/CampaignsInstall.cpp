/*
 * Registers the campaign screens and slots as components, then tells the UI manager how to open
 * some of them as samples. A sample function runs when its screen is opened that way, not at
 * installation. For the rookie contest it sends the page's request if a player is signed in and
 * returns an empty param at once; the reply callback later finds the page and draws it again.
 */
#include "features/events/campaigns/CampaignsInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/events/campaigns/logic/RookieKingLogic.h"
#include "features/events/campaigns/screens/PageGiftShop.h"
#include "features/events/campaigns/screens/PopupGiftShopTokenShop.h"
#include "features/events/campaigns/screens/rookie/PageRookieKingEnter.h"
#include "features/events/campaigns/screens/rookie/PageRookieKingRushPack.h"
#include "features/events/campaigns/screens/rookie/PageRookieKingSpend.h"
#include "features/events/campaigns/screens/rookie/PageRookieKingVanGuard.h"
#include "features/events/campaigns/screens/rookie/RookieKingRanking.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/ui/UIManager.h"

namespace features {

void installCampaigns() {
    using engine::ComponentRegistry;
    // Registration is by type, so each slot class has its own entry beside the screen that uses
    // it.
    ComponentRegistry::add<PageGiftShop>();
    ComponentRegistry::add<SlotGiftShopTab>();
    ComponentRegistry::add<SlotGiftShopReward>();
    ComponentRegistry::add<SlotGiftShopAchieveReward>();
    ComponentRegistry::add<SlotGiftShopAchieveRewardPoint>();
    ComponentRegistry::add<PopupGiftShopTokenShop>();
    ComponentRegistry::add<SlotCommonTokenShop>();
    ComponentRegistry::add<PageRookieKingEnter>();
    ComponentRegistry::add<PageRookieKingRanking>();
    ComponentRegistry::add<SlotRookieKingRanking>();
    ComponentRegistry::add<PopupRookieKingRankingReward>();
    ComponentRegistry::add<PageRookieKingSpend>();
    ComponentRegistry::add<SlotRookieKingSpend>();
    ComponentRegistry::add<PageRookieKingVanGuard>();
    ComponentRegistry::add<SlotRookieKingVanGuard>();
    ComponentRegistry::add<PageRookieKingRushPack>();
    ComponentRegistry::add<SlotRookieKingPack>();
    // The gallery draws the exchange of the first open content.
    UIManager::sampleParams().set(UI::Type::PopupGiftShopTokenShop, [] {
        // The list is sorted by ascending order value, so back() is the open content with the
        // highest one: with orders 1, 2 and 5 open, the content of order 5 is used. With nothing
        // open the id falls back to 1.
        auto open = GiftShopDataSet::GetOpenContentsModelList();
        return PopupGiftShopTokenShop::MakeParam(open.empty() ? 1 : open.back()->id);
    });
    // The gallery opens the contest's pages as the hub does, after their replies: a signed-in player's page is
    // asked for and drawn again once it comes.
    auto signedIn = [] { return PlayerDataSet::getPlayer() != nullptr; };
    // signedIn is captured by value because the stored function outlives installCampaigns. It asks
    // for the player on each opening, so a later sign-in is noticed.
    UIManager::sampleParams().set(UI::Type::PageRookieKingRanking, [signedIn] {
        if (signedIn())
            RookieKingLogic::RankingPage([] {
                // The page is looked up when the reply arrives, not captured beforehand, so a page
                // that no longer exists by then is simply skipped.
                if (auto* page = UIManager::get<PageRookieKingRanking>(UI::Type::PageRookieKingRanking)) page->Build();
            });
        // Returned without waiting for the reply: the page first opens with the data at hand.
        return ParamRef();
    });
    UIManager::sampleParams().set(UI::Type::PageRookieKingVanGuard, [signedIn] {
        if (signedIn())
            RookieKingLogic::VanguardPage([] {
                if (auto* page = UIManager::get<PageRookieKingVanGuard>(UI::Type::PageRookieKingVanGuard))
                    page->BuildList();
            });
        return ParamRef();
    });
    UIManager::sampleParams().set(UI::Type::PageRookieKingSpend, [signedIn] {
        if (signedIn())
            RookieKingLogic::SpendPage(RookieKingDataSet::GetCurrentSpendIdx(), [] {
                if (auto* page = UIManager::get<PageRookieKingSpend>(UI::Type::PageRookieKingSpend)) page->Build();
            });
        return ParamRef();
    });
    UIManager::sampleParams().set(UI::Type::PageRookieKingRushPack, [signedIn] {
        if (signedIn())
            RookieKingLogic::PackPage([] {
                if (auto* page = UIManager::get<PageRookieKingRushPack>(UI::Type::PageRookieKingRushPack))
                    page->Build(true);
            });
        return ParamRef();
    });
    UIManager::sampleParams().set(UI::Type::PopupRookieKingRankingReward, [signedIn] {
        if (signedIn())
            RookieKingLogic::RankingReward([] {
                // The popup is already open at this point, so only its scroll list is built again.
                if (auto* popup = UIManager::get<PopupRookieKingRankingReward>(UI::Type::PopupRookieKingRankingReward))
                    popup->BuildScroll();
            });
        return ParamRef();
    });
}

}  // namespace features
