/*
 * Passes its game object to the engine's KeepAcrossLoads once, at creation.
 */
#include "ads/SurviveSceneLoads.h"

#include "platform/engine/Engine.h"

void SurviveSceneLoads::OnCreate() { GetEngine().KeepAcrossLoads(GetGameObject()); }
