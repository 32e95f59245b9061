#include "frontend/RateUS.h"

#include "ads/HalvardAds.h"
#include "platform/engine/Required.h"
#include "platform/ui/Button.h"

void RateUS::Bind(pv::ClassBuilder<RateUS>& c) { c.Field("RateUSButton", &RateUS::RateUSButton); }

// The facade is the one of this moment; a click does not look for another.
void RateUS::OnStart() {
    RateUSButton = pv::Required(Get<pv::Button>(), "the Button of '" + Name() + "'");
    pv::Ref<HalvardAds> facade = HalvardAds::Instance(GetEngine());
    RateUSButton->AddListener([facade] { facade->RateUs(); });
}
