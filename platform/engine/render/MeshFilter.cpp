/*
 * Exposes the one mesh reference under two reflected names, so values bound as "sharedMesh" and
 * "mesh" land in the same member.
 */
#include "platform/engine/render/MeshFilter.h"

namespace pv {

void MeshFilter::Bind(ClassBuilder<MeshFilter>& c) {
    c.Field("sharedMesh", &MeshFilter::sharedMesh).Field("mesh", &MeshFilter::sharedMesh);
}

} // namespace pv
