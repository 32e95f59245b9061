/*
 * Hides `nativads` when this behaviour is destroyed; merely disabling it changes nothing.
 */
#include "frontend/LoadingDestroy.h"

void LoadingDestroy::Bind(pv::ClassBuilder<LoadingDestroy>& c) { c.Field("nativads", &LoadingDestroy::nativads); }

void LoadingDestroy::OnDestroy() { nativads->Deactivate(); }
