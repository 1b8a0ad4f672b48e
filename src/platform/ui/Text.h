// A label: text in a rectangle, optionally with rich-text style tags.
#pragma once

#include <string>
#include <vector>

#include "platform/kits/sequencer/TextSwitchTarget.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextRun.h"

namespace deadeye {

template <class T> class Reflector;

enum class FontStyle : int { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class TextAnchor : int {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

class Text : public Graphic, public TextSwitchTarget {
public:
    std::string text;
    std::string font;  // font name; empty for the default
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;

    // The styled runs to draw: tags applied when rich text is on, the raw text otherwise.
    std::vector<TextRun> Runs() const;
    // What a reader sees, tags removed.
    std::string plainText() const;

    // What text tweens and cut-scene text tracks animate.
    std::string labelText() const override { return text; }
    void set_labelText(const std::string& value) override { text = value; }
    Color labelColor() const override { return color; }
    void set_labelColor(const Color& value) override { color = value; }
    int labelFontSize() const override { return fontSize; }
    void set_labelFontSize(int size) override { fontSize = size; }

    static void Reflect(Reflector<Text>& r);

private:
    TextStyle baseStyle() const;
};

}  // namespace deadeye
