// How the renderer draws something: a shader by name and the named values it reads.
// Materials are values; a widget or renderer slot that needs its own variant takes a copy.
//
// In content a material is {"color": [r, g, b, a]}: the default shader in that colour
// (white when left out).
#pragma once

#include <map>
#include <string>

#include "platform/math/Color.h"
#include "platform/reflect/FieldTraits.h"

namespace deadeye {

class Material {
public:
    explicit Material(std::string shaderName = "Default") : shaderName_(std::move(shaderName)) {}
    // The default shader in a colour.
    static Material Colored(const Color& color);

    const std::string& shaderName() const { return shaderName_; }

    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    void SetInt(const std::string& name, int value) { ints_[name] = value; }
    void SetColor(const std::string& name, const Color& value) { colors_[name] = value; }
    // A property never set reads as zero (black for a colour).
    float GetFloat(const std::string& name) const;
    int GetInt(const std::string& name) const;
    Color GetColor(const std::string& name) const;
    bool HasProperty(const std::string& name) const;

    // The surface colour the mesh shader draws in.
    Color color() const { return GetColor(kColor); }
    void set_color(const Color& value) { SetColor(kColor, value); }

    bool operator==(const Material&) const = default;

    // The integer property interface shaders read as their depth-test comparison.
    static constexpr const char* kDepthTestMode = "_DepthTestMode";
    static constexpr const char* kColor = "_Color";

private:
    std::string shaderName_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::map<std::string, Color> colors_;
};

template <>
struct FieldTraits<Material> {
    static void Load(Material& field, const nlohmann::json& value, LoadContext& context);
    static void Copy(Material& field, const Material& source, const CloneMap&) { field = source; }
    static nlohmann::json Save(const Material& field);
};

}  // namespace deadeye
