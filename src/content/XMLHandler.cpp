/*
 * Loads an XML document through an event-driven file loader and copies values from its root
 * element into typed fields chosen by name. loadXML starts the request; the completion handler
 * parses the text, keeps the root, calls XMLLoaded and then announces success. The lookups read
 * that kept root, so without one they give an empty text or no match.
 */
#include "content/XMLHandler.hpp"

#include <stdexcept>

namespace vz {

namespace {

void assign(const FieldRef& field, const std::string& text) {
    if (field.text) *field.text = text;
    if (field.real) *field.real = parseNumber(text);
    if (field.integer) *field.integer = toInt32(parseNumber(text));
    if (field.unsignedInteger) *field.unsignedInteger = toUint32(parseNumber(text));
    // Any non-empty text gives true, "0" and "false" included.
    if (field.boolean) *field.boolean = !text.empty();
    if (field.optionalText) *field.optionalText = text;
}

} // namespace

void XMLHandler::loadXML(const std::optional<std::string>& path) {
    ++totalFilesToLoad;
    if (path) filePath_ = *path;
    loader_ = std::make_unique<platform::FileLoader>();
    loader_->addEventListener(platform::Event::COMPLETE, this, &XMLHandler::eventXMLLoadComplete);
    loader_->addEventListener(platform::IOErrorEvent::IO_ERROR, this,
                              &XMLHandler::eventXMLLoadError);
    loader_->load(basePath + filePath_);
}

void XMLHandler::eventXMLLoadComplete() {
    auto parsed = platform::parseXml(loader_->data());
    if (!parsed.error.empty()) {
        throw std::runtime_error("cannot read " + basePath + filePath_ + ": " + parsed.error);
    }
    // The root is stored before the hook runs so that XMLLoaded can already read it, and the file
    // is counted before listeners hear of success.
    coreXML_ = parsed.root;
    XMLLoaded();
    ++totalFilesLoaded;
    dispatchEvent(platform::Event(XML_LOAD_SUCCESS, true));
}

void XMLHandler::eventXMLLoadError() {
    dispatchEvent(platform::Event(XML_LOAD_FAIL, true));
    coreXML_ = {};
}

void XMLHandler::autoPopulateFromXML(const std::string& name, Fillable* target,
                                     const std::string& property) {
    if (!coreXML_) return;
    Fillable& into = target ? *target : *this;
    const std::string& key = property.empty() ? name : property;
    // An element wins even when its text is empty, whereas an empty attribute counts as missing
    // and leaves the field untouched.
    if (auto element = coreXML_.descendant(name)) {
        assign(into.field(key), element.value());
        return;
    }
    if (!parameterExists(name)) return;
    // As attributes these two are distances and move the target; as child elements they were
    // already handled above as ordinary fields.
    if (name == "top" || name == "bottom") {
        into.placeFromEdge(name, getParameterNumber(name));
        return;
    }
    assign(into.field(key), getParameter(name));
}

bool XMLHandler::parameterExists(const std::string& name) const {
    auto a = coreXML_ ? coreXML_.attribute(name) : std::nullopt;
    return a && !a->empty();
}

std::string XMLHandler::getParameter(const std::string& name) const {
    auto a = coreXML_ ? coreXML_.attribute(name) : std::nullopt;
    return a ? *a : std::string();
}

std::int32_t XMLHandler::getParameterInt(const std::string& name) const {
    return toInt32(parseNumber(getParameter(name)));
}

double XMLHandler::getParameterNumber(const std::string& name) const {
    return parseNumber(getParameter(name));
}

void XMLHandler::resetShared() {
    basePath.clear();
    totalFilesToLoad = 0;
    totalFilesLoaded = 0;
}

} // namespace vz
