#pragma once

namespace pv {
class ClassDB;
}

/// Registers the run state: the play-state enumeration and the GlobalScripts statics (again: no-op).
void RegisterStateClasses(pv::ClassDB& db);
