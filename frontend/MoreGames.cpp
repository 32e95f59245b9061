#include "frontend/MoreGames.h"

#include "ads/HalvardAds.h"
#include "platform/engine/Required.h"
#include "platform/ui/Button.h"

void MoreGames::Bind(pv::ClassBuilder<MoreGames>& c) { c.Field("MoreAppsButton", &MoreGames::MoreAppsButton); }

// The facade is the one of this moment; a click does not look for another.
void MoreGames::OnStart() {
    MoreAppsButton = pv::Required(Get<pv::Button>(), "the Button of '" + Name() + "'");
    pv::Ref<HalvardAds> facade = HalvardAds::Instance(GetEngine());
    MoreAppsButton->AddListener([facade] { facade->MoreApps(); });
}
