#pragma once
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace pv::app {

/// A linked GLSL 330 core program. Throws std::runtime_error with the compiler's log when a
/// shader does not compile or link.
class GlProgram {
public:
    GlProgram(std::string_view vertexSource, std::string_view fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const;
    /// The location of a uniform (-1 when the program does not use it).
    int Uniform(const char* name) const;

    void Set(int location, const glm::mat4& m) const;
    void Set(int location, const glm::mat3& m) const;
    void Set(int location, Vec4 v) const;
    void Set(int location, Vec3 v) const;
    void Set(int location, int i) const;

private:
    static unsigned Compile(unsigned kind, std::string_view source);

    unsigned id_ = 0;
};

} // namespace pv::app
