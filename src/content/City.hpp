#pragma once

#include "content/XMLHandler.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vz {

// An arena: its board of tile tags, its default health factor and its databank texts.
class City : public XMLHandler {
public:
    explicit City(platform::XmlElement element);

    // Every city of the core data, first of each id only, in file order.
    static std::vector<std::shared_ptr<City>>& activeCities();
    // Puts this class's shared state back as it starts.
    static void resetShared();
    // Builds a city and lists it unless its id is listed already.
    static std::shared_ptr<City> add(platform::XmlElement element);
    static std::string getRandomCityID();
    static std::shared_ptr<City> getCityByID(const std::string& id);
    static std::shared_ptr<City> nextCity(const std::string& id);
    static std::shared_ptr<City> prevCity(const std::string& id);

    FieldRef field(const std::string& name) override;

    std::string id;
    std::string name = "DefaultCity";
    std::string character;
    std::string description;
    std::string shortDesc;
    std::string tagline;
    std::string trivia;
    std::optional<std::string> mpTileset;
    std::optional<std::string> mpDescription;
    double mpDefaultHealthFactor;
    bool inDatabank = false;
};

} // namespace vz
