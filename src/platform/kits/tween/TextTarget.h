// What a text tween animates: a label's text. Labels implement it.
#pragma once

#include <string>

namespace deadeye {

class TextTarget {
public:
    virtual ~TextTarget() = default;
    virtual std::string labelText() const = 0;
    virtual void set_labelText(const std::string& text) = 0;
};

}  // namespace deadeye
