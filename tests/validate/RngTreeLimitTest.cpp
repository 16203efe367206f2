/*
 * Sends generated documents through CLibXmlReader with a CRngValidation as its parse hook, and
 * checks what a limit on the tree held for one element does to the results. libxml2 parses the
 * schema once and the cases share it, while each case builds its own recorder, validation and
 * reader. The recorder takes the results in memory, so the test needs no window.
 */
#include "validate/CRngValidation.h"
#include "xml/CLibXmlReader.h"
#include "xml/CMemoryInputSource.h"
#include "xml/IResultList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class CResultRecorder : public IResultList {
public:
    std::vector<std::string> rows;

    void StartResults(const std::string&) override { rows.clear(); }
    void SetResultsTitle(const std::string&) override {}
    void AddResult(int nLine, int, std::string_view strText) override
    {
        rows.push_back(std::to_string(nLine) + " " + std::string(strText));
    }
    size_t ResultCount() const override { return rows.size(); }
    void ShowResults() override {}
    void CloseResults() override {}
};

// interleave cannot be checked as the elements stream by: libxml2 needs
// the element as a tree.
const char* const INTERLEAVED =
    "<element name=\"r\" xmlns=\"http://relaxng.org/ns/structure/1.0\">\n"
    "  <interleave>\n"
    "    <element name=\"a\"><text/></element>\n"
    "    <zeroOrMore><element name=\"b\"><text/></element></zeroOrMore>\n"
    "  </interleave>\n"
    "</element>\n";

TEST(RngTreeLimitTest, AnElementCheckedAsATreeStopsTheValidationPastTheLimit)
{
    const std::unique_ptr<xmlRelaxNGParserCtxt, decltype(&xmlRelaxNGFreeParserCtxt)> pParser(
        xmlRelaxNGNewMemParserCtxt(INTERLEAVED, static_cast<int>(std::string(INTERLEAVED).size())),
        xmlRelaxNGFreeParserCtxt);
    const std::unique_ptr<xmlRelaxNG, decltype(&xmlRelaxNGFree)> pSchema(xmlRelaxNGParse(pParser.get()), xmlRelaxNGFree);
    ASSERT_TRUE(pSchema);
    std::string strDocument = "<r>\n";
    // Each line is 22 bytes, so the loop adds 44,000 bytes of children to the one r element that
    // has to be held as a tree. That is meant to pass the limit of 4096 but not MIN_TREE_LIMIT.
    for (int i = 0; i < 2000; ++i)
        strDocument += "<b>some text in b</b>\n";
    const std::string strValid = strDocument + "<a>x</a>\n</r>\n";
    // Invalid twice over: the pattern has no c, and the a it requires is missing.
    const std::string strInvalid = strDocument + "<c/>\n</r>\n";

    struct Case {
        const char* pszName;
        const std::string& strText;
        size_t nLimit;
        const char* pszRow; // a part of the last result, or null for none
    };
    const Case cases[] = {
        {"valid, within the limit", strValid, CRngValidation::MIN_TREE_LIMIT, nullptr},
        {"invalid, within the limit", strInvalid, CRngValidation::MIN_TREE_LIMIT, "c"},
        {"past the limit", strValid, 4096, "RELAX NG validation stopped here: the pattern of element 'r' (line 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CResultRecorder results;
        CRngValidation validation(results, "", pSchema.get(), c.nLimit);
        CLibXmlReader reader;
        reader.putParseHook(&validation);
        CMemoryInputSource input(c.strText);
        // The parse has to succeed in each case: neither an invalid document nor a validation that
        // stops at its limit may end the reading.
        EXPECT_TRUE(reader.parse(input));
        if (!c.pszRow) {
            EXPECT_TRUE(results.rows.empty()) << results.rows.front();
            continue;
        }
        ASSERT_FALSE(results.rows.empty());
        EXPECT_NE(results.rows.back().find(c.pszRow), std::string::npos) << results.rows.back();
    }
}

} // namespace
