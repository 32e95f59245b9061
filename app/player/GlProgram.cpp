/*
 * Builds a shader program from two sources and wraps its use. The constructor compiles both
 * stages, links them and drops the shader objects, so a constructed object holds just the program
 * id. A failure at any stage frees what was made so far and throws with the driver's log.
 */
#include "app/player/GlProgram.h"

#include <stdexcept>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace pv::app {

namespace {
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed character, so an empty log still reads as a terminated empty string.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.data();
}
} // namespace

unsigned GlProgram::Compile(unsigned kind, std::string_view source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    // The length is passed explicitly because a string_view need not end in a null character.
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error("shader does not compile: " + log);
    }
    return shader;
}

GlProgram::GlProgram(std::string_view vertexSource, std::string_view fragmentSource) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the vertex shader has to be
        // deleted here; the same holds for the program after a failed link.
        glDeleteShader(vertex);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vertex);
    glAttachShader(id_, fragment);
    glLinkProgram(id_);
    // OpenGL only marks an attached shader for deletion and frees it together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        const std::string log = InfoLog(id_, true);
        glDeleteProgram(id_);
        throw std::runtime_error("shader program does not link: " + log);
    }
}

GlProgram::~GlProgram() { glDeleteProgram(id_); }

void GlProgram::Use() const { glUseProgram(id_); }

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

// The setters write to the program currently in use, so call Use first. OpenGL ignores location
// -1, so a uniform the program lacks needs no check. glm stores matrices by column as OpenGL does,
// hence no transpose.
void GlProgram::Set(int location, const glm::mat4& m) const {
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::Set(int location, const glm::mat3& m) const {
    glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::Set(int location, Vec4 v) const { glUniform4f(location, v.x, v.y, v.z, v.w); }
void GlProgram::Set(int location, Vec3 v) const { glUniform3f(location, v.x, v.y, v.z); }
void GlProgram::Set(int location, int i) const { glUniform1i(location, i); }

} // namespace pv::app
