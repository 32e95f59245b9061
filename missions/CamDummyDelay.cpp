/*
 * Registers the camera point and its delay under their field names.
 */
#include "missions/CamDummyDelay.h"

void CamDummyDelay::Bind(pv::ClassBuilder<CamDummyDelay>& c) {
    c.Field("CamDummy", &CamDummyDelay::CamDummy).Field("delay", &CamDummyDelay::delay);
}
