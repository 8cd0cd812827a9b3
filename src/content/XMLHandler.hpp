#pragma once

#include "core/DataFolder.hpp"
#include "core/NumberRules.hpp"
#include "platform/event_dispatcher.hpp"
#include "platform/file_loader.hpp"
#include "platform/xml_element.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

namespace vz {

// A property that can be filled by name: at most one of the pointers is set, by its kind.
struct FieldRef {
    FieldRef() = default;
    FieldRef(std::string* p) : text(p) {}
    FieldRef(double* p) : real(p) {}
    FieldRef(std::int32_t* p) : integer(p) {}
    FieldRef(std::uint32_t* p) : unsignedInteger(p) {}
    FieldRef(bool* p) : boolean(p) {}
    FieldRef(std::optional<std::string>* p) : optionalText(p) {}

    std::string* text = nullptr;
    double* real = nullptr;
    std::int32_t* integer = nullptr;
    std::uint32_t* unsignedInteger = nullptr;
    bool* boolean = nullptr;
    std::optional<std::string>* optionalText = nullptr;
};

// Something whose properties are filled by name from an element: a record, or a placed object.
class Fillable {
public:
    virtual ~Fillable() = default;
    // The property of that name, or none.
    virtual FieldRef field(const std::string& name) = 0;
    // "top" / "bottom" attributes place the target that far from that edge of the visible area.
    virtual void placeFromEdge(const std::string& edge, double distance) {
        (void)edge;
        (void)distance;
    }
};

// A table of member fields by name, shared by every instance of a record class.
template <class T> class FieldTable {
public:
    using Member = std::variant<std::string T::*, double T::*, std::int32_t T::*,
                                std::uint32_t T::*, bool T::*, std::optional<std::string> T::*>;

    FieldTable(std::initializer_list<std::pair<const char*, Member>> fields) : fields_(fields) {}

    FieldRef find(T& record, const std::string& name) const {
        for (const auto& [fieldName, member] : fields_) {
            if (name == fieldName) return refer(record, member);
        }
        return {};
    }

private:
    // Alternative by alternative: a visit over the variant trips a false warning of GCC 12.
    template <size_t I = 0> static FieldRef refer(T& record, const Member& member) {
        if constexpr (I < std::variant_size_v<Member>) {
            if (auto* m = std::get_if<I>(&member)) return FieldRef(&(record.**m));
            return refer<I + 1>(record, member);
        } else {
            return {};
        }
    }

    std::vector<std::pair<const char*, Member>> fields_;
};

// The base of every record read from XML. It holds the record's element, can load its file
// relative to the data folder, and fills fields by name from the element.
class XMLHandler : public platform::EventDispatcher, public Fillable, public DataFolder {
public:
    static inline const std::string XML_LOAD_SUCCESS = "XML_LOAD_SUCCESS";
    static inline const std::string XML_LOAD_FAIL = "XML_LOAD_FAIL";
    static inline std::int32_t totalFilesToLoad = 0;
    static inline std::int32_t totalFilesLoaded = 0;
    // Puts this class's shared state back as it starts.
    static void resetShared();

    XMLHandler() = default;
    explicit XMLHandler(platform::XmlElement element) : coreXML_(std::move(element)) {}

    const platform::XmlElement& coreXML() const { return coreXML_; }
    virtual void updateXML(platform::XmlElement element) { coreXML_ = std::move(element); }
    // Loads basePath + path (the previous path when none), counting the file.
    virtual void loadXML(const std::optional<std::string>& path = std::nullopt);

    const std::string& filePath() const { return filePath_; }
    void setFilePath(std::string path) { filePath_ = std::move(path); }

    // Fills `property` (default: the name) of `target` (default: this record) from the element:
    // the first descendant element of that name wins, then a non-empty attribute.
    void autoPopulateFromXML(const std::string& name, Fillable* target = nullptr,
                             const std::string& property = {});
    bool parameterExists(const std::string& name) const;
    std::string getParameter(const std::string& name) const;
    std::int32_t getParameterInt(const std::string& name) const;
    double getParameterNumber(const std::string& name) const;

    FieldRef field(const std::string&) override { return {}; }

protected:
    virtual void eventXMLLoadComplete();
    virtual void eventXMLLoadError();
    virtual void XMLLoaded() {}

    platform::XmlElement coreXML_;

private:
    std::string filePath_;
    std::unique_ptr<platform::FileLoader> loader_;
};

} // namespace vz
