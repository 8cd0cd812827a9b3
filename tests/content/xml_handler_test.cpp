/*
 * Tests how XML text turns into typed fields, cities and missions, and how XML files are loaded.
 * Parsed elements go into a handler, which fills a named field by the kind of that field or reads
 * the element's own attributes on request. The city list and the file counters are static, so the
 * fixtures reset them before each test. A load reports its result through events, and the tests
 * run a frame before they read it.
 */
#include "content/City.hpp"
#include "content/Mission.hpp"
#include "content/XMLHandler.hpp"
#include "support/harness.hpp"
#include "support/xml_fixture.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

// A record with one field of each kind, filled by name.
struct Sample : XMLHandler {
    explicit Sample(platform::XmlElement e) : XMLHandler(std::move(e)) {}
    FieldRef field(const std::string& name) override {
        // The table is built once and shared, since it holds member pointers; find applies them to
        // the record passed in.
        static const FieldTable<Sample> table{
            {"flag", &Sample::flag},   {"color", &Sample::color},
            {"count", &Sample::count}, {"factor", &Sample::factor},
            {"label", &Sample::label}, {"unlockCost", &Sample::unlockCost}};
        return table.find(*this, name);
    }
    // Keeps the edge and distance as text, so that a test can see that "top" led here and not to a
    // field.
    void placeFromEdge(const std::string& edge, double distance) override {
        placed = edge + " " + std::to_string(static_cast<int>(distance));
    }
    // Most defaults differ from zero or empty, so a field that was left alone can be told from one
    // that was filled with nothing.
    bool flag = false;
    std::uint32_t color = 7;
    std::int32_t count = 5;
    double factor = 2.5;
    std::string label = "default";
    std::int32_t unlockCost = 0;
    std::string placed;
};

TEST(XmlHandlerTest, FillsByTheKindOfTheField) {
    struct Case {
        const char* xml;
        const char* field;
        std::function<void(const Sample&)> check;
    };
    // A flag is set by being present, whatever its text, so "false" gives true. Text that is no
    // number gives 0 in an integer and NaN in a double, while an empty attribute leaves the
    // default of 2.5. Hex is read for both kinds: 0x80661A is 8414746. Fractions are cut toward
    // zero, so -7.9 gives -7. A child element wins over an attribute of the same name, and
    // unlockCost is found two levels down.
    const Case cases[] = {
        {R"(<a flag="false"/>)", "flag", [](const Sample& s) { EXPECT_TRUE(s.flag); }},
        {R"(<a/>)", "flag", [](const Sample& s) { EXPECT_FALSE(s.flag); }},
        {R"(<a color="0x80661A"/>)", "color",
         [](const Sample& s) { EXPECT_EQ(s.color, 8414746u); }},
        {R"(<a factor="0x80661A"/>)", "factor",
         [](const Sample& s) { EXPECT_EQ(s.factor, 8414746); }},
        {R"(<a count="abc"/>)", "count", [](const Sample& s) { EXPECT_EQ(s.count, 0); }},
        {R"(<a factor="abc"/>)", "factor",
         [](const Sample& s) { EXPECT_TRUE(std::isnan(s.factor)); }},
        {R"(<a factor=""/>)", "factor", [](const Sample& s) { EXPECT_EQ(s.factor, 2.5); }},
        {R"(<a count=" -7.9 "/>)", "count", [](const Sample& s) { EXPECT_EQ(s.count, -7); }},
        {R"(<a factor="1.5e2"/>)", "factor", [](const Sample& s) { EXPECT_EQ(s.factor, 150); }},
        {R"(<a label="x"><label>  inner  </label></a>)", "label",
         [](const Sample& s) { EXPECT_EQ(s.label, "inner"); }},
        {R"(<character><stats><unlockCost>10000</unlockCost></stats></character>)", "unlockCost",
         [](const Sample& s) { EXPECT_EQ(s.unlockCost, 10000); }},
        {R"(<a top="20"/>)", "top", [](const Sample& s) { EXPECT_EQ(s.placed, "top 20"); }},
        {R"(<a missing="1"/>)", "missing", [](const Sample& s) { EXPECT_EQ(s.label, "default"); }},
    };
    for (const auto& c : cases) {
        // Each case gets a new record, so the defaults are in place before the fill.
        Sample s(parseOrFail(c.xml));
        s.autoPopulateFromXML(c.field);
        SCOPED_TRACE(c.xml);
        c.check(s);
    }
}

TEST(XmlHandlerTest, ClampingToAnIntegerKeepsTheWholePartWithinRange) {
    const double big = 1e300, nan = std::nan("");
    // A plain cast of an out-of-range double or NaN is undefined in C++, so the edges matter.
    // 2147483648 is one above the 32-bit maximum and clamps there but fits in 64 bits; 9.3e18 is
    // above the 64-bit maximum of about 9.22e18 and clamps in both.
    const struct {
        double value;
        std::int32_t as32;
        std::int64_t as64;
    } cases[] = {{big, INT32_MAX, INT64_MAX},
                 {-big, INT32_MIN, INT64_MIN},
                 {nan, 0, 0},
                 {2147483648.0, INT32_MAX, 2147483648LL},
                 {-2147483649.0, INT32_MIN, -2147483649LL},
                 {9.3e18, INT32_MAX, INT64_MAX},
                 {-7.9, -7, -7}};
    for (const auto& c : cases) {
        EXPECT_EQ(clampToInteger<std::int32_t>(c.value), c.as32) << c.value;
        EXPECT_EQ(clampToInteger<std::int64_t>(c.value), c.as64) << c.value;
    }
}

TEST(XmlHandlerTest, ParametersLookOnlyAtTheElementsOwnAttributes) {
    // The child element n with 99 is there to be ignored; autoPopulateFromXML would look at
    // children as well.
    Sample s(parseOrFail(R"(<a n="12.7" t="text" e=""><n>99</n></a>)"));
    EXPECT_TRUE(s.parameterExists("n"));
    // An empty attribute counts as absent, and as a number it reads 0, not NaN.
    EXPECT_FALSE(s.parameterExists("e"));
    EXPECT_FALSE(s.parameterExists("none"));
    EXPECT_EQ(s.getParameterInt("n"), 12);
    EXPECT_EQ(s.getParameterNumber("n"), 12.7);
    EXPECT_EQ(s.getParameter("t"), "text");
    EXPECT_EQ(s.getParameterInt("t"), 0);
    EXPECT_EQ(s.getParameterNumber("e"), 0);
}

TEST(XmlHandlerTest, AcceptsAnAttributeRightAfterAClosingQuote) {
    // Standard XML demands a space between attributes; this parser must accept effectR directly
    // after the closing quote.
    auto e = parseOrFail(R"(<ability aiOdds="0.6"effectR="-1" name='a "b"'>text "x"y</ability>)");
    EXPECT_EQ(e.attribute("aiOdds"), "0.6");
    EXPECT_EQ(e.attribute("effectR"), "-1");
    EXPECT_EQ(e.text(), "text \"x\"y");
    // The tolerance ends at structure: a wrong closing tag must still report an error.
    EXPECT_NE(platform::parseXml("<a><b></a>").error, "");
}

TEST(XmlHandlerTest, ElementWithChildrenGivesItsMarkup) {
    // A label with only text gives that text, but one with child elements gives its markup, its
    // own tags included.
    Sample s(parseOrFail(R"(<a><label><b>bold</b> text</label></a>)"));
    s.autoPopulateFromXML("label");
    // Each text node is trimmed at both ends.
    EXPECT_EQ(s.label, "<label><b>bold</b>text</label>");
}

class CityTest : public RuntimeFixture {
protected:
    // The list outlives a test, and cities left in it would change both lookups and default ids.
    void SetUp() override { City::activeCities().clear(); }
};

TEST_F(CityTest, FirstCityOfAnIdWinsAndDefaultIdsCountListedCities) {
    City::add(parseOrFail(R"(<city id="alpha" name="Alpha" inDatabank="false"/>)"));
    // The second alpha is returned to the caller but does not enter the list, so lookup still
    // finds the first.
    auto duplicate = City::add(parseOrFail(R"(<city id="alpha" name="Second"/>)"));
    City::add(parseOrFail(R"(<city id="beta"/>)"));
    City::add(parseOrFail(R"(<city id="gamma" mpDefaultHealthFactor="1.5"/>)"));
    auto unnamed = City::add(parseOrFail(R"(<city name="Nameless"/>)"));
    EXPECT_EQ(City::getCityByID("alpha")->name, "Alpha");
    EXPECT_EQ(duplicate->name, "Second");
    // Alpha, beta and gamma are listed by now, hence 3; the duplicate does not count.
    EXPECT_EQ(unnamed->id, "defaultID_3");
    // The attribute says "false", but its presence alone sets the flag.
    EXPECT_TRUE(City::getCityByID("alpha")->inDatabank);
    EXPECT_FALSE(City::getCityByID("beta")->inDatabank);
    // NaN marks a factor that the XML did not give, so it must be tested with isnan, not by
    // comparison.
    EXPECT_TRUE(std::isnan(City::getCityByID("beta")->mpDefaultHealthFactor));
    EXPECT_EQ(City::getCityByID("gamma")->mpDefaultHealthFactor, 1.5);
    EXPECT_EQ(City::getCityByID("beta")->name, "DefaultCity");
    EXPECT_EQ(City::getCityByID("nowhere"), nullptr);
}

TEST_F(CityTest, NextAndPreviousWrapAndAnUnknownIdCountsAsTheFirst) {
    for (const char* id : {"a", "b", "c"})
        City::add(parseOrFail(std::string("<city id=\"") + id + "\"/>"));
    EXPECT_EQ(City::nextCity("c")->id, "a");
    EXPECT_EQ(City::prevCity("a")->id, "c");
    EXPECT_EQ(City::nextCity("a")->id, "b");
    // An unknown id is taken as "a", so next gives "b" and previous wraps round to "c".
    EXPECT_EQ(City::nextCity("zzz")->id, "b");
    EXPECT_EQ(City::prevCity("zzz")->id, "c");
}

TEST_F(CityTest, RandomCityUsesThePlatformSource) {
    for (const char* id : {"a", "b", "c"})
        City::add(parseOrFail(std::string("<city id=\"") + id + "\"/>"));
    rt.setRandomSource([] { return 0.0; });
    EXPECT_EQ(City::getRandomCityID(), "a");
    // A value just under 1 must still pick the last of the three cities and not run past the end.
    rt.setRandomSource([] { return 0.99999999; });
    EXPECT_EQ(City::getRandomCityID(), "c");
}

TEST(MissionTest, ReadsOpponentAndSpecial) {
    Mission m(
        parseOrFail(R"(<mission opponent="vivi" special="noReload"><tiles>n,n</tiles></mission>)"));
    EXPECT_EQ(m.opponent, "vivi");
    EXPECT_EQ(m.special, "noReload");
    Mission bare(parseOrFail("<mission/>"));
    // A missing opponent has no value at all, while a missing special is an empty string.
    EXPECT_FALSE(bare.opponent);
    EXPECT_EQ(bare.special, "");
}

class XmlLoadTest : public RuntimeFixture {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() / ("vz-xml-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it.
        std::ofstream(folder / "good.xml") << R"(<character name="Rex"/>)";
        std::ofstream(folder / "broken.xml") << "<character><oops></character>";
        previous = platform::FileLoader::dataFolder();
        platform::FileLoader::setDataFolder(folder.string());
        XMLHandler::totalFilesToLoad = XMLHandler::totalFilesLoaded = 0;
    }
    void TearDown() override {
        // The old data folder is put back before the temporary one is deleted, so the loader is
        // not left pointing at a missing folder.
        platform::FileLoader::setDataFolder(previous);
        std::filesystem::remove_all(folder);
        RuntimeFixture::TearDown();
    }
    std::filesystem::path folder;
    std::string previous;
};

TEST_F(XmlLoadTest, LoadsCountsAndReloadsThePreviousPath) {
    XMLHandler record;
    EventLog log;
    log.listen(record, XMLHandler::XML_LOAD_SUCCESS);
    record.loadXML("good.xml");
    runFrames(1);
    EXPECT_EQ(record.coreXML().attribute("name"), "Rex");
    // Without a path the record loads its previous file again, and this counts as another file in
    // both totals.
    record.loadXML();
    runFrames(1);
    EXPECT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(XMLHandler::totalFilesToLoad, 2);
    EXPECT_EQ(XMLHandler::totalFilesLoaded, 2);
}

TEST_F(XmlLoadTest, AMissingFileFailsAndABrokenOneReachesTheErrorHandler) {
    XMLHandler missing;
    EventLog log;
    log.listen(missing, XMLHandler::XML_LOAD_FAIL);
    missing.loadXML("absent.xml");
    XMLHandler broken;
    // The log hears only failure from one record and only success from the other. The single entry
    // therefore shows that the absent file failed and that the broken one did not report success.
    log.listen(broken, XMLHandler::XML_LOAD_SUCCESS);
    broken.loadXML("broken.xml");
    runFrames(1);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"XML_LOAD_FAIL"}));
    EXPECT_FALSE(missing.coreXML());
    auto errors = takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    // The parse error has to name the file it came from.
    EXPECT_NE(errors[0].find("broken.xml"), std::string::npos);
    EXPECT_EQ(XMLHandler::totalFilesLoaded, 0);
}

} // namespace
} // namespace vz::test
