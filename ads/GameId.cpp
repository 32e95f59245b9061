/*
 * Logs the configured gameid and stores it under "GameId" on creation, for AdAssets::Folder to
 * read.
 */
#include "ads/GameId.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/store/PrefsStore.h"

void GameId::Bind(pv::ClassBuilder<GameId>& c) { c.Field("gameid", &GameId::gameid); }

void GameId::OnCreate() {
    LogInfo(gameid);
    pv::Required(GetEngine().Service<pv::PrefsStore>(), "the key-value store").SetString("GameId", gameid);
}
