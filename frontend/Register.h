#pragma once

namespace pv {
class ClassDB;
}

/// Registers the front end's behaviours (main menu, level lists, menu animation and helpers).
void RegisterFrontendClasses(pv::ClassDB& db);
