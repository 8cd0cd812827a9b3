/*
 * Reads XML from a string or a data file and hands back its root element. Failures go through
 * EXPECT checks, so a bad file or parse marks the test failed but still returns a root.
 */
#include "support/xml_fixture.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace vz::test {

platform::XmlElement parseOrFail(const std::string& text) {
    auto parsed = platform::parseXml(text);
    EXPECT_EQ(parsed.error, "") << text.substr(0, 200);
    return parsed.root;
}

platform::XmlElement dataFile(const std::string& relativePath) {
    std::ifstream in(std::string(VZ_TEST_DATA_DIR) + "/" + relativePath);
    EXPECT_TRUE(in) << "cannot read " << relativePath;
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = platform::parseXml(text.str());
    EXPECT_EQ(parsed.error, "") << relativePath;
    return parsed.root;
}

} // namespace vz::test
