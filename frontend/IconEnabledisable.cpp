/*
 * Sets the icons to the opposite of this object's own state through one shared loop, which needs
 * every entry of `icon` to be set.
 */
#include "frontend/IconEnabledisable.h"

void IconEnabledisable::Bind(pv::ClassBuilder<IconEnabledisable>& c) { c.Field("icon", &IconEnabledisable::icon); }

void IconEnabledisable::OnEnable() { SetIconsActive(false); }

void IconEnabledisable::OnDisable() { SetIconsActive(true); }

void IconEnabledisable::SetIconsActive(bool active) {
    for (const auto& each : icon) each->SetActive(active);
}
