#include "ValidationFixture.h"

#include "res/ResourceIds.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const char* const LIB_XSD =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
    "  <xs:element name=\"lib\">\n"
    "    <xs:complexType><xs:sequence>\n"
    "      <xs:element name=\"book\" maxOccurs=\"unbounded\">\n"
    "        <xs:complexType>\n"
    "          <xs:sequence>\n"
    "            <xs:element name=\"title\" type=\"xs:string\"/>\n"
    "            <xs:element name=\"year\" type=\"xs:integer\"/>\n"
    "          </xs:sequence>\n"
    "          <xs:attribute name=\"id\" type=\"xs:ID\" use=\"required\"/>\n"
    "        </xs:complexType>\n"
    "      </xs:element>\n"
    "    </xs:sequence></xs:complexType>\n"
    "  </xs:element>\n"
    "</xs:schema>\n";

// A DTD has no data types, so a year of "soon" is valid here though both schemas refuse it; that
// is why the "wrong type" case has null for the DTD.
const char* const LIB_DTD =
    "<!ELEMENT lib (book+)>\n"
    "<!ELEMENT book (title, year)>\n"
    "<!ATTLIST book id ID #REQUIRED>\n"
    "<!ELEMENT title (#PCDATA)>\n"
    "<!ELEMENT year (#PCDATA)>\n";

const char* const LIB_RNG =
    "<element name=\"lib\" xmlns=\"http://relaxng.org/ns/structure/1.0\"\n"
    "         datatypeLibrary=\"http://www.w3.org/2001/XMLSchema-datatypes\">\n"
    "  <oneOrMore>\n"
    "    <element name=\"book\">\n"
    "      <attribute name=\"id\"><data type=\"ID\"/></attribute>\n"
    "      <element name=\"title\"><text/></element>\n"
    "      <element name=\"year\"><data type=\"integer\"/></element>\n"
    "    </element>\n"
    "  </oneOrMore>\n"
    "</element>\n";

const char* const FIRST_BOOK = "<book id=\"b1\"><title>One</title><year>2001</year></book>\n";

// Line 1 names the schema; line 3 is the case.
std::string Document(const char* pszFirstLine, const char* pszCase)
{
    return std::string(pszFirstLine) + "\n" + FIRST_BOOK + pszCase + "\n</lib>\n";
}

struct Case {
    const char* pszName;
    const char* pszLine3;
    // What the DTD, the XML Schema and the RELAX NG schema say: a part of
    // the message on line 3, or null for valid.
    const char* pszDtd;
    const char* pszXsd;
    const char* pszRng;
};

// The expected parts follow what each validator blames. For "wrong order" the DTD names the
// parent, book, whose content does not match, while the two schemas name year, the child that
// comes too early.
const Case cases[] = {
    {"valid", "<book id=\"b2\"><title>Two</title><year>2002</year></book>", nullptr, nullptr, nullptr},
    {"missing element", "<book id=\"b2\"><title>Two</title></book>", "book", "Missing child element",
     "Expecting an element"},
    {"wrong type", "<book id=\"b2\"><title>Two</title><year>soon</year></book>", nullptr, "xs:integer", "integer"},
    {"unknown attribute", "<book id=\"b2\" lang=\"en\"><title>Two</title><year>2002</year></book>", "lang",
     "lang", "lang"},
    {"wrong order", "<book id=\"b2\"><year>2002</year><title>Two</title></book>", "book", "year", "year"},
};

void ExpectOutcome(ValidationTest& test, const std::vector<std::string>& arrRows, const char* pszExpected,
                   const std::string& strLabel, const std::string& strStatus)
{
    if (!pszExpected) {
        EXPECT_TRUE(arrRows.empty()) << arrRows.front();
        EXPECT_EQ(strStatus, "Valid against " + strLabel);
        return;
    }
    // A failed ASSERT leaves just this helper; the loop that called it goes on with the next case.
    ASSERT_FALSE(arrRows.empty());
    bool bFound = false;
    for (const std::string& strRow : arrRows) {
        EXPECT_EQ(strRow.compare(0, 2, "3:"), 0) << strRow;
        bFound = bFound || strRow.find(pszExpected) != std::string::npos;
    }
    EXPECT_TRUE(bFound) << arrRows.front();
    EXPECT_EQ(strStatus.rfind("Not valid against " + strLabel + ": ", 0), 0u) << strStatus;
    (void)test;
}

class ValidateTest : public ValidationTest {};

TEST_F(ValidateTest, DocumentsAreCheckedAgainstTheDtdOrSchemaTheyName)
{
    WriteFile("lib.xsd", LIB_XSD);
    WriteFile("lib.dtd", LIB_DTD);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        {
            SCOPED_TRACE("DTD");
            WriteFile("d.xml", Document("<!DOCTYPE lib SYSTEM \"lib.dtd\"><lib>", c.pszLine3));
            Open("d.xml");
            Run(ID_XML_VALIDATE);
            ExpectOutcome(*this, Rows(), c.pszDtd, "lib.dtd", Status());
            // The same window serves the whole loop, so a valid run must also close a pane opened
            // before it: "missing element" opens it, and the DTD run of "wrong type" must find it
            // closed afterwards.
            EXPECT_EQ(Pane().IsOpen(), c.pszDtd != nullptr);
        }
        {
            SCOPED_TRACE("XML Schema");
            WriteFile("x.xml", Document("<lib xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                        "xsi:noNamespaceSchemaLocation=\"lib.xsd\">",
                                        c.pszLine3));
            Open("x.xml");
            Run(ID_XML_VALIDATE);
            ExpectOutcome(*this, Rows(), c.pszXsd, "lib.xsd", Status());
            EXPECT_EQ(Pane().IsOpen(), c.pszXsd != nullptr);
        }
    }
}

// The DTD a document names may declare the entities it uses; where it
// does not, or cannot be read, Validate reports the entity, once.
TEST_F(ValidateTest, EntitiesAreCheckedAgainstTheDtdTheDocumentNames)
{
    WriteFile("lib.dtd", LIB_DTD);
    WriteFile("nbsp.dtd", std::string(LIB_DTD) + "<!ENTITY nbsp \"&#160;\">\n");
    // Three situations: the DTD declares the entity, it can be read but does not declare it, and
    // it was never written to the folder and so cannot be read.
    const struct {
        const char* pszDtd;
        bool bDeclares;
    } cases[] = {{"nbsp.dtd", true}, {"lib.dtd", false}, {"absent.dtd", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszDtd);
        WriteFile("d.xml", Document(("<!DOCTYPE lib SYSTEM \"" + std::string(c.pszDtd) + "\"><lib>").c_str(),
                                    "<book id=\"b2\"><title>T&nbsp;</title><year>2002</year></book>"));
        Open("d.xml");
        Run(ID_XML_VALIDATE);
        const std::vector<std::string> arrRows = Rows();
        // Counts exact matches, so an entity reported twice fails too. Column 15 is the start of
        // the title tag, after the 14 characters of the book tag, and not the place of the
        // reference itself.
        EXPECT_EQ(std::count(arrRows.begin(), arrRows.end(), "3:15 Entity 'nbsp' not defined"), c.bDeclares ? 0 : 1);
        const std::string strOutcome = std::string(c.bDeclares ? "Valid" : "Not valid") + " against " + c.pszDtd;
        EXPECT_EQ(Status().rfind(strOutcome, 0), 0u) << Status();
    }
}

TEST_F(ValidateTest, ValidateAgainstAChosenSchemaRemembersItForTheDocument)
{
    WriteFile("lib.rng", LIB_RNG);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        WriteFile("r.xml", Document("<lib>", c.pszLine3));
        Open("r.xml");
        // Set before the command runs, because the dialog hook reads it while the command is under
        // way.
        m_strChosenFile = Path("lib.rng");
        Run(ID_XML_VALIDATE_AGAINST);
        ExpectOutcome(*this, Rows(), c.pszRng, "lib.rng", Status());
    }
}

} // namespace
