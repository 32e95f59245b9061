#pragma once
#include <ostream>
#include <string>

namespace pv::app {

/// `pvgame events`: the analytics events stored in a user folder, as a table, newest last.
class EventsTable {
public:
    /// Prints the table; 0 when the store could be read (an empty one included), 1 otherwise.
    static int Print(const std::string& userDir, std::ostream& out, std::ostream& err);
};

} // namespace pv::app
