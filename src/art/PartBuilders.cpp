/*
 * Small builders for the descriptions a clip is made of: parts, caption styles, keyframes and
 * labelled frames. A part gets its look from one of three fields: a drawing, the class of another
 * clip or a factory that makes the object. Most builders return a value, so calls can be wrapped
 * in one another, while addLabelledFrames writes into the design it is given.
 */
#include "art/PartBuilders.hpp"

namespace vz::art {

PartDesign drawn(std::string name, Drawing drawing, double x, double y, double scale) {
    PartDesign part;
    part.name = std::move(name);
    part.drawing = std::move(drawing);
    part.x = x;
    part.y = y;
    part.scaleX = part.scaleY = scale;
    return part;
}

PartDesign nested(std::string name, std::string clipClass, double x, double y, double scale) {
    PartDesign part;
    part.name = std::move(name);
    part.clipClass = std::move(clipClass);
    part.x = x;
    part.y = y;
    part.scaleX = part.scaleY = scale;
    return part;
}

PartDesign textPart(std::string name, const CaptionStyle& style, std::string shown,
                    bool multiline) {
    PartDesign part;
    part.name = std::move(name);
    part.x = style.x;
    part.y = style.y;
    // The factory runs after this call has returned, so it keeps its own copies of the style and
    // text.
    part.make = [style, shown, multiline] {
        auto field = captionField(style);
        field->setMouseEnabled(false);
        field->setMultiline(multiline);
        field->setWordWrap(multiline);
        if (!shown.empty()) field->setText(shown);
        return field;
    };
    return part;
}

CaptionStyle caption(const char* font, double size, std::uint32_t colour,
                     platform::TextFormatAlign align, double x, double y, double width,
                     double height) {
    CaptionStyle style;
    style.font = font;
    style.size = size;
    style.color = colour;
    style.align = align;
    style.x = x;
    style.y = y;
    style.width = width;
    style.height = height;
    return style;
}

Keyframe key(std::string part, int at, Ease ease) {
    Keyframe k;
    k.part = std::move(part);
    k.at = at;
    k.ease = ease;
    return k;
}

PartDesign spanned(PartDesign part, int first, int last) {
    part.spanFirst = first;
    part.spanLast = last;
    return part;
}

void addLabelledFrames(ClipDesign& design, const std::vector<std::string>& labels,
                       const std::function<std::vector<PartDesign>(const std::string&)>& partsOf) {
    // The extra frame is the blank first one: labels {a, b} make 3 frames, with a on 2 and b on 3.
    // The total is overwritten while segments and parts are appended.
    design.totalFrames = int(labels.size()) + 1;
    design.segments.push_back({1, 1, {}, SegmentEnd::Stop, {}});
    for (size_t i = 0; i < labels.size(); ++i) {
        const int frame = int(i) + 2;
        design.segments.push_back({frame, frame, {labels[i]}, SegmentEnd::Stop, {}});
        // Pinning the part to its label's frame replaces any span that partsOf gave it.
        for (auto& part : partsOf(labels[i]))
            design.parts.push_back(spanned(std::move(part), frame, frame));
    }
}

} // namespace vz::art
