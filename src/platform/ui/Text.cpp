// Label styling.
#include "platform/ui/Text.h"

#include "platform/reflect/Reflector.h"
#include "platform/ui/RichText.h"

namespace deadeye {

// Turns a label's fields into styled runs for drawing. Runs() starts from baseStyle() and either
// lets the rich-text parser split the text or wraps it whole in one run; plainText() joins those
// same runs, so both follow supportRichText.
TextStyle Text::baseStyle() const {
    return {color, fontSize, fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic,
            fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic};
}

std::vector<TextRun> Text::Runs() const {
    if (supportRichText) return RichText::Parse(text, baseStyle());
    // With rich text off, an empty label gives no runs rather than one empty run.
    if (text.empty()) return {};
    return {TextRun{text, baseStyle()}};
}

std::string Text::plainText() const {
    std::string plain;
    for (const TextRun& run : Runs()) plain += run.text;
    return plain;
}

void Text::Reflect(Reflector<Text>& r) {
    r.base<Graphic>();
    r.field("text", &Text::text).field("font", &Text::font).field("fontSize", &Text::fontSize);
    r.field("fontStyle", &Text::fontStyle).field("alignment", &Text::alignment);
    r.field("supportRichText", &Text::supportRichText);
}

DEADEYE_REGISTER(Text)

}  // namespace deadeye
