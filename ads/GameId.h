#pragma once
#include <string>

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// Names this build's asset folder: stores `gameid` under "GameId" when created, so that the ad
/// layer finds its files at streaming assets + "/" + that value + file name (no separator added).
class GameId : public pv::Behaviour {
public:
    std::string gameid;

    static void Bind(pv::ClassBuilder<GameId>& c);

protected:
    void OnCreate() override;
};
