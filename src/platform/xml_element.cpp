/*
 * Turns the text of a data file into a pugixml tree and answers questions about its elements.
 * parseXml first repairs attribute spacing, then loads the result and hands back either a root
 * handle or an error text. Handles reached from that root carry the same shared document pointer,
 * so the tree lives as long as one of them does. A lookup that finds nothing gives an empty
 * handle, which can itself be queried and again yields nothing.
 */
#include "platform/xml_element.hpp"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace vz::platform {

namespace {

// Inserts the missing space in `a="1"b="2"` inside tags, leaving text and quoted values alone.
std::string spaceAttributes(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    bool inTag = false;
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        out.push_back(c);
        if (quote) {
            if (c == quote) {
                quote = 0;
                // A space is added only before a letter or underscore, so `a="1"b="2"` becomes
                // `a="1" b="2"`, while `a="1">` and `a="1"/>` stay as they are.
                char next = i + 1 < text.size() ? text[i + 1] : '\0';
                if (std::isalpha(static_cast<unsigned char>(next)) || next == '_')
                    out.push_back(' ');
            }
        } else if (inTag) {
            if (c == '"' || c == '\'') quote = c;
            if (c == '>') inTag = false;
        } else if (c == '<') {
            // Comments, declarations and CDATA are copied as they are.
            if (text.substr(i, 4) == "<!--") {
                // The '<' is already in the output, so copying starts at i + 1, and i ends on the
                // last copied character for the loop to step past. An unterminated comment is
                // copied to the end of the text.
                size_t end = text.find("-->", i + 4);
                end = end == std::string_view::npos ? text.size() : end + 3;
                out.append(text.substr(i + 1, end - i - 1));
                i = end - 1;
            } else if (text.substr(i, 9) == "<![CDATA[") {
                size_t end = text.find("]]>", i + 9);
                end = end == std::string_view::npos ? text.size() : end + 3;
                out.append(text.substr(i + 1, end - i - 1));
                i = end - 1;
            } else {
                inTag = true;
            }
        }
    }
    return out;
}

} // namespace

std::optional<std::string> XmlElement::attribute(const std::string& name) const {
    auto a = node_.attribute(name.c_str());
    // An attribute that is present but empty gives an empty string, not nullopt.
    if (!a) return std::nullopt;
    return std::string(a.value());
}

XmlElement XmlElement::child(const std::string& name) const {
    return {document_, node_.child(name.c_str())};
}

std::vector<XmlElement> XmlElement::children(const std::string& name) const {
    std::vector<XmlElement> out;
    for (auto c : node_.children()) {
        // An empty name matches each child element; text nodes are skipped either way.
        if (c.type() == pugi::node_element && (name.empty() || name == c.name())) {
            out.emplace_back(document_, c);
        }
    }
    return out;
}

XmlElement XmlElement::descendant(const std::string& name) const {
    auto found = node_.find_node([&](const pugi::xml_node& n) {
        return n.type() == pugi::node_element && name == n.name();
    });
    return {document_, found};
}

std::string XmlElement::value() const {
    // One child element is enough to switch to markup, which includes this element's own tags:
    // `<a>x<b/></a>` comes back whole, not as "x".
    for (auto c : node_.children()) {
        if (c.type() == pugi::node_element) {
            std::ostringstream markup;
            node_.print(markup, "", pugi::format_raw);
            return markup.str();
        }
    }
    std::string text;
    for (auto c : node_.children()) {
        // Text split by CDATA sections or dropped comments is joined without a separator.
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
    }
    return text;
}

XmlParseResult parseXml(std::string_view text) {
    auto document = std::make_shared<pugi::xml_document>();
    std::string source = spaceAttributes(text);
    auto result =
        document->load_buffer(source.data(), source.size(),
                              pugi::parse_default | pugi::parse_trim_pcdata, pugi::encoding_utf8);
    if (!result) {
        // The pre-pass adds only spaces, so lines counted in its output are the file's lines.
        const auto before = std::string_view(source).substr(
            0, std::min<std::size_t>(static_cast<std::size_t>(result.offset), source.size()));
        std::ostringstream error;
        error << result.description() << " on line "
              << std::count(before.begin(), before.end(), '\n') + 1;
        return {{}, error.str()};
    }
    return {XmlElement(document, document->document_element()), {}};
}

} // namespace vz::platform
