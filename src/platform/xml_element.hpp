#pragma once

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace vz::platform {

// An element of a parsed data file. Copies share the document, so a record can keep its element
// for its whole life and read it again.
class XmlElement {
public:
    XmlElement() = default;
    XmlElement(std::shared_ptr<pugi::xml_document> document, pugi::xml_node node)
        : document_(std::move(document)), node_(node) {}

    explicit operator bool() const { return static_cast<bool>(node_); }
    const pugi::xml_node& node() const { return node_; }
    std::string name() const { return node_.name(); }

    // The attribute's text, or none when the element has no such attribute.
    std::optional<std::string> attribute(const std::string& name) const;
    // The first child element of that name, or an empty element.
    XmlElement child(const std::string& name) const;
    std::vector<XmlElement> children(const std::string& name = {}) const;
    // The first element of that name at any depth below this one, in document order.
    XmlElement descendant(const std::string& name) const;
    // The text of a simple element, or the markup of one with child elements.
    std::string value() const;
    std::string text() const { return node_.text().get(); }

private:
    std::shared_ptr<pugi::xml_document> document_;
    pugi::xml_node node_;
};

struct XmlParseResult {
    XmlElement root;
    std::string error; // empty when parsed
};

// Parses a data file: UTF-8 without a declaration, text nodes trimmed, white-space-only text,
// comments and processing instructions dropped. Accepts an attribute that follows the previous
// one's closing quote with no space between them.
XmlParseResult parseXml(std::string_view text);

} // namespace vz::platform
