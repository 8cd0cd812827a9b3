#include "content/XMLHandler.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace vz {

namespace {

std::string_view trim(std::string_view s) {
    const char* ws = " \t\r\n\f\v";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

void assign(const FieldRef& field, const std::string& text) {
    if (field.text) *field.text = text;
    if (field.real) *field.real = parseNumber(text);
    if (field.integer) *field.integer = toInt32(parseNumber(text));
    if (field.unsignedInteger) *field.unsignedInteger = toUint32(parseNumber(text));
    if (field.boolean) *field.boolean = !text.empty();
    if (field.optionalText) *field.optionalText = text;
}

} // namespace

double parseNumber(std::string_view text) {
    text = trim(text);
    if (text.empty()) return 0;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    bool negative = false;
    std::string_view body = text;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        double value = 0;
        for (char c : body.substr(2)) {
            int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                        : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                    : -1;
            if (digit < 0) return nan;
            value = value * 16 + digit;
        }
        return negative ? -value : value;
    }
    if (body.empty() || body.front() == '+' || body.front() == '-') return nan;
    double value = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (ec == std::errc::result_out_of_range) {
        value = std::numeric_limits<double>::infinity();
    } else if (ec != std::errc() || end != body.data() + body.size()) {
        return nan;
    }
    return negative ? -value : value;
}

std::uint32_t toUint32(double value) {
    if (!std::isfinite(value)) return 0;
    double whole = std::trunc(value);
    double wrapped = std::fmod(whole, 4294967296.0);
    if (wrapped < 0) wrapped += 4294967296.0;
    return static_cast<std::uint32_t>(wrapped);
}

std::int32_t toInt32(double value) {
    return static_cast<std::int32_t>(toUint32(value));
}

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
    if (auto element = coreXML_.descendant(name)) {
        assign(into.field(key), element.value());
        return;
    }
    if (!parameterExists(name)) return;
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
