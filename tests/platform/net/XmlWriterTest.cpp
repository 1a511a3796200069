/*
 * Checks that the XML writer starts its output with a UTF-8 declaration, escapes markup characters
 * in attributes and text while passing UTF-8 bytes through, and saves exactly the text finish()
 * returned.
 */
#include "platform/net/XmlWriter.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlWriter, EscapesTextsAndAttributes)
{
    platform::XmlWriter w;
    w.startElement("Project");
    w.attribute("name", "a\"<b>&'c");
    w.startElement("Yarn");
    w.text("P/F <SD> & \xEC\x9B\x90\xEC\x82\xAC");
    w.endElement();
    const std::string xml = w.finish();
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << xml;
    // Inside the double-quoted attribute the apostrophe stays bare, while the double quote becomes
    // &quot;.
    EXPECT_NE(xml.find("name=\"a&quot;&lt;b&gt;&amp;'c\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Yarn>P/F &lt;SD&gt; &amp; \xEC\x9B\x90\xEC\x82\xAC</Yarn>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("</Project>"), std::string::npos);

    testenv::ScratchFolder dir;
    ASSERT_TRUE(w.saveTo(dir.file("p.xml")));
    EXPECT_EQ(dir.read("p.xml"), xml);
}

} // namespace
