#pragma once

namespace pv {
class ClassDB;
} // namespace pv

/// Registers the graphs' host components under their scene names.
void RegisterGraphsClasses(pv::ClassDB& db);
