/*
 * Gathers ads entities that gain a request or rewarded-result component and lets them all through
 * its filter; Execute takes no action on them.
 */
#include "systems/AdSystem.hpp"

#include "ecs/Contexts.hpp"

AdSystem::AdSystem(Contexts& contexts) : ReactiveSystem(GetTrigger(contexts.ads)) {}

std::unique_ptr<ecs::Collector> AdSystem::GetTrigger(AdsContext& context) {
    // Static, so the matcher is built once and shared by all instances.
    static const ecs::Matcher matcher = AdsMatcher::AnyOf(
        {AdsMatcher::RequestBanner(), AdsMatcher::RequestInterstitial(), AdsMatcher::RequestRewarded(),
         AdsMatcher::RewardedFailed(), AdsMatcher::RewardedSkipped(), AdsMatcher::RewardedSuccessful()});
    return context.CreateCollector(matcher, ecs::GroupEvent::Added);
}

bool AdSystem::Filter(AdsEntity*) {
    return true;
}

void AdSystem::Execute(std::vector<AdsEntity*>&) {}
