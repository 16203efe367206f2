#include "xpath/CBackgroundEvaluation.h"
#include "xpath/XPathOwners.h"

#include <libxml/parser.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

const char* const TEXT = "<r><a/><b><a/></b><a/></r>";

struct DocDeleter {
    void operator()(xmlDocPtr p) const { xmlFreeDoc(p); }
};

class BackgroundEvaluationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pDoc.reset(xmlReadMemory(TEXT, static_cast<int>(std::strlen(TEXT)), nullptr, nullptr, XML_PARSE_NONET));
        ASSERT_TRUE(m_pDoc);
        m_pContext.reset(xmlXPathNewContext(m_pDoc.get()));
        ASSERT_TRUE(m_pContext);
    }
    // The query evaluated with step; its result, or null with the outcome.
    XPathObjectPtr Evaluate(const char* pszQuery, const CBackgroundEvaluation::Step& step,
                                                            XPATHOUTCOME& outcome)
    {
        m_pCompiled.reset(xmlXPathCtxtCompile(m_pContext.get(), reinterpret_cast<const xmlChar*>(pszQuery)));
        EXPECT_TRUE(m_pCompiled);
        CBackgroundEvaluation evaluation(m_pCompiled.get(), m_pContext.get());
        XPathObjectPtr pResult(evaluation.Run(step, 7, 9));
        outcome = evaluation.Outcome();
        return pResult;
    }

    std::unique_ptr<xmlDoc, DocDeleter> m_pDoc;
    XPathContextPtr m_pContext;
    XPathCompPtr m_pCompiled;
};

// On this thread without a step, on its own thread with one: the same
// nodes, and the same error for a query that fails as it runs.
TEST_F(BackgroundEvaluationTest, ResultsAndErrorsAreTheSameOnEitherThread)
{
    int nSteps = 0;
    const CBackgroundEvaluation::Step counting = [&nSteps](size_t nDone, size_t nTotal) {
        EXPECT_EQ(nDone, 7u);
        EXPECT_EQ(nTotal, 9u);
        ++nSteps;
        return true;
    };
    for (const bool bStepped : {false, true}) {
        SCOPED_TRACE(bStepped ? "stepped" : "not stepped");
        nSteps = 0;
        const CBackgroundEvaluation::Step step = bStepped ? counting : CBackgroundEvaluation::Step();
        XPATHOUTCOME outcome;
        auto pResult = Evaluate("//a", step, outcome);
        ASSERT_TRUE(pResult);
        ASSERT_EQ(pResult->type, XPATH_NODESET);
        EXPECT_EQ(pResult->nodesetval->nodeNr, 3);
        // The window gets its turn at least once while the query runs.
        EXPECT_EQ(nSteps > 0, bStepped);

        EXPECT_FALSE(Evaluate("nosuch(//a)", step, outcome));
        EXPECT_EQ(outcome.status, XPathStatus::Error);
        EXPECT_EQ(outcome.strMessage, "XPath error: Unregistered function: nosuch()");
    }
}

TEST_F(BackgroundEvaluationTest, AStepThatSaysStopEndsTheQueryWithNoResult)
{
    XPATHOUTCOME outcome;
    EXPECT_FALSE(Evaluate("count(//*) > 1", [](size_t, size_t) { return false; }, outcome));
    EXPECT_EQ(outcome.status, XPathStatus::Cancelled);
}

} // namespace
