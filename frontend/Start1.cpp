/*
 * Spawns the template at this object's own position and rotation; Envirement must be set before
 * creation.
 */
#include "frontend/Start1.h"

#include "platform/engine/Engine.h"
#include "platform/engine/object/Transform.h"

void Start1::Bind(pv::ClassBuilder<Start1>& c) { c.Field("Envirement", &Start1::Envirement); }

void Start1::OnCreate() { GetEngine().Spawn(*Envirement, GetTransform().Position(), GetTransform().Rotation()); }
