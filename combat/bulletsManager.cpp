/*
 * Fills three static ammunition counters when it starts in level index 1; being static, they are
 * shared and outlast any single object.
 */
#include "combat/bulletsManager.h"

#include "core/state/GlobalScripts.h"

int bulletsManager::Count1 = 0;
int bulletsManager::Count2 = 0;
int bulletsManager::Count3 = 0;

void bulletsManager::Bind(pv::ClassBuilder<bulletsManager>& c) {
    c.Field("pistol", &bulletsManager::pistol)
        .Field("MachineGun", &bulletsManager::MachineGun)
        .Field("ShotGun", &bulletsManager::ShotGun)
        .Static("Count1", &bulletsManager::Count1)
        .Static("Count2", &bulletsManager::Count2)
        .Static("Count3", &bulletsManager::Count3);
}

void bulletsManager::OnStart() {
    // In other levels the counters keep whatever they held, 0 at first.
    if (GlobalScripts::CurrLevelIndex != 1) return;
    Count1 = kLevelOneRounds;
    Count2 = kLevelOneRounds;
    Count3 = kLevelOneRounds;
}
