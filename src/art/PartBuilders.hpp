#pragma once

#include "art/CaptionText.hpp"
#include "art/ClipDesign.hpp"

#include <functional>
#include <string>
#include <vector>

namespace vz::art {

// Shorthands for the parts of a clip description.
PartDesign drawn(std::string name, Drawing drawing, double x = 0, double y = 0, double scale = 1);
PartDesign nested(std::string name, std::string clipClass, double x = 0, double y = 0,
                  double scale = 1);
// A text field for the code to caption, placed where the style says and deaf to the pointer.
// A multiline field wraps at its width.
PartDesign textPart(std::string name, const CaptionStyle& style, std::string shown = {},
                    bool multiline = false);
// A caption style from its font, size, colour, alignment and box.
CaptionStyle caption(const char* font, double size, std::uint32_t colour,
                     platform::TextFormatAlign align, double x, double y, double width,
                     double height);
// A keyframe of a part on a frame, with no channel set yet.
Keyframe key(std::string part, int at, Ease ease = Ease::Linear);

// The part exists only while the playhead is within [first, last].
PartDesign spanned(PartDesign part, int first, int last);

// One frame per entry of `labels`, from frame 2 on, each holding its own parts; frame 1 is blank.
// Every frame stops the clip.
void addLabelledFrames(ClipDesign& design, const std::vector<std::string>& labels,
                       const std::function<std::vector<PartDesign>(const std::string&)>& partsOf);

} // namespace vz::art
