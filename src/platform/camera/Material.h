// How the renderer draws something: a shader by name and the named values it reads.
// Materials are values; a widget that needs its own variant takes a copy.
#pragma once

#include <map>
#include <string>

#include "platform/math/Color.h"

namespace deadeye {

class Material {
public:
    explicit Material(std::string shaderName = "Default") : shaderName_(std::move(shaderName)) {}

    const std::string& shaderName() const { return shaderName_; }

    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    void SetInt(const std::string& name, int value) { ints_[name] = value; }
    void SetColor(const std::string& name, const Color& value) { colors_[name] = value; }
    // A property never set reads as zero (black for a colour).
    float GetFloat(const std::string& name) const;
    int GetInt(const std::string& name) const;
    Color GetColor(const std::string& name) const;
    bool HasProperty(const std::string& name) const;

    // The integer property interface shaders read as their depth-test comparison.
    static constexpr const char* kDepthTestMode = "_DepthTestMode";

private:
    std::string shaderName_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::map<std::string, Color> colors_;
};

}  // namespace deadeye
