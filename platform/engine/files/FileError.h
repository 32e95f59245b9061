#pragma once
#include <stdexcept>
#include <string>

namespace pv {

/// A file could not be read or written, or lies outside the folders the game may use.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace pv
