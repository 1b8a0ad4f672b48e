// A linked OpenGL shader program and its uniform locations, looked up once by name.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Math.h"

namespace deadeye {

class GlProgram {
public:
    // Null, with the compiler's or linker's message, when the sources do not build.
    static std::unique_ptr<GlProgram> Build(const std::string& vertexSource, const std::string& fragmentSource,
                                            std::string& error);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const;
    void Set(const char* name, float value);
    void Set(const char* name, int value);
    void Set(const char* name, const Vector2& value);
    void Set(const char* name, const Vector3& value);
    void Set(const char* name, const Color& value);
    void Set(const char* name, const Matrix4x4& value);
    void Set(const char* name, const glm::mat3& value);

private:
    explicit GlProgram(unsigned id) : id_(id) {}
    int Location(const char* name);

    unsigned id_;
    std::map<std::string, int> locations_;
};

}  // namespace deadeye
