/*
 * Fills one registry with the whole scenario language by passing it through every family's
 * registration in turn. A family needs its call here for RegisterAll to bring it in.
 */
#include "app/scenario/ScenarioCommands.h"

namespace pv::app {

void ScenarioCommands::RegisterAll(CommandRegistry& commands) {
    RegisterTime(commands);
    RegisterScenes(commands);
    RegisterLog(commands);
    RegisterFields(commands);
    RegisterObjects(commands);
    RegisterInput(commands);
    RegisterTouch(commands);
    RegisterWorld(commands);
    RegisterPrefs(commands);
    RegisterAnalytics(commands);
    RegisterUrls(commands);
    RegisterAds(commands);
    RegisterPlay(commands);
    RegisterReplay(commands);
    RegisterPictures(commands);
}

} // namespace pv::app
