#pragma once

namespace pv {

class ClassDB;

/// Registers the visual-scripting runtime's components: the debug registry and the two event
/// components the graphs add to their hosts.
void RegisterScriptingClasses(ClassDB& db);

} // namespace pv
