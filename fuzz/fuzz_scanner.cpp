// The XML colour scanner over arbitrary lines and start states: runs in
// order and within the line, valid states, the visible part of a line and a
// scan taken up part way coloured as in a scan of the whole line, and the
// XML view's kept line states equal to a fresh scan after edits elsewhere.
#include "support/FuzzCheck.h"
#include "support/FuzzText.h"
#include "support/OffscreenApp.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"
#include "textview/CColourRuns.h"
#include "xmlui/CQuilletView.h"
#include "xmlui/CXmlScanner.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

namespace {

constexpr ScanState kStateBits = CXmlScanner::XS_COMMENT | CXmlScanner::XS_STRING | CXmlScanner::XS_TAG;

bool IsScannerColour(int nColour)
{
    return nColour == CI_TEXT || nColour == CI_KEYWORD || nColour == CI_COMMENT || nColour == CI_STRING
        || nColour == CI_TAG;
}

// The colour runs give character i, CI_TEXT before the first run.
int ColourAt(const CColourRuns& runs, int i)
{
    int nColour = CI_TEXT;
    for (int k = 0; k < runs.Count() && runs[k].nCharPos <= i; ++k)
        nColour = runs[k].nColourIndex;
    return nColour;
}

void CheckLine(FuzzedDataProvider& input, const char* pChars, int nLen)
{
    const ScanState state = input.ConsumeIntegral<ScanState>() & kStateBits;
    const ScanState end = CXmlScanner::ScanLine(state, pChars, nLen, nullptr);
    FUZZ_CHECK((end & ~kStateBits) == 0);

    CColourRuns whole;
    whole.Reset(nLen);
    FUZZ_CHECK(CXmlScanner::ScanLine(state, pChars, nLen, &whole) == end);
    FUZZ_CHECK(!whole.WasCut());
    for (int k = 0; k < whole.Count(); ++k) {
        FUZZ_CHECK(whole[k].nCharPos >= 0 && whole[k].nCharPos <= nLen);
        FUZZ_CHECK(k == 0 || whole[k].nCharPos >= whole[k - 1].nCharPos);
        FUZZ_CHECK(IsScannerColour(whole[k].nColourIndex));
    }

    // A painted window of the line: its characters get the same colours.
    const int nFirst = input.ConsumeIntegralInRange(0, nLen);
    const int nLimit = input.ConsumeIntegralInRange(nFirst, nLen);
    CColourRuns part;
    part.Reset(nFirst, nLimit);
    const ScanState partEnd = CXmlScanner::ScanLine(state, pChars, nLen, &part);
    FUZZ_CHECK(part.WasCut() || partEnd == end);
    for (int i = nFirst; i <= nLimit && i < nLen; ++i)
        FUZZ_CHECK(ColourAt(part, i) == ColourAt(whole, i));

    // A scan taken up where an earlier one stopped, as from a long line's
    // checkpoint, ends in the same state and colours the same.
    const int nStop = input.ConsumeIntegralInRange(0, nLen);
    ScanCursor plain;
    plain.state = state;
    CXmlScanner::ScanFrom(plain, pChars, nLen, nStop, nullptr);
    FUZZ_CHECK(CXmlScanner::ScanFrom(plain, pChars, nLen, nLen, nullptr) == end);
    ScanCursor coloured;
    coloured.state = state;
    CColourRuns scratch;
    scratch.Reset(nLen);
    CXmlScanner::ScanFrom(coloured, pChars, nLen, nStop, &scratch);
    CColourRuns rest;
    rest.Reset(nStop, nLen);
    ColourRun last;
    if (scratch.LastAdded(last))
        rest.Resume(last);
    FUZZ_CHECK(CXmlScanner::ScanFrom(coloured, pChars, nLen, nLen, &rest) == end);
    for (int i = nStop; i < nLen; ++i)
        FUZZ_CHECK(ColourAt(rest, i) == ColourAt(whole, i));
}

// The end state of every line, scanned from the top.
std::vector<ScanState> FreshStates(const CTextBuffer& buffer)
{
    std::vector<ScanState> arrStates;
    ScanState state = 0;
    for (int i = 0; i < buffer.LineCount(); ++i) {
        state = CXmlScanner::ScanLine(state, buffer.LineChars(i), buffer.LineLength(i), nullptr);
        arrStates.push_back(state);
    }
    return arrStates;
}

void CheckViewStates(FuzzedDataProvider& input, CTextBuffer& buffer, CQuilletView& view)
{
    while (input.remaining_bytes() > 0) {
        // Some line's state gets known, then the text changes somewhere.
        const int nLast = buffer.LineCount() - 1;
        const int nAsked = input.ConsumeIntegralInRange(0, nLast);
        FUZZ_CHECK(view.LineEndState(nAsked) == FreshStates(buffer)[nAsked]);
        const int nLine = input.ConsumeIntegralInRange(0, nLast);
        const int nChar = input.ConsumeIntegralInRange(0, buffer.LineLength(nLine));
        int nEndLine = 0;
        int nEndChar = 0;
        if (input.ConsumeBool()) {
            std::string strText = input.ConsumeRandomLengthString(8);
            for (char& ch : strText)
                ch = ch == '\0' ? '\r' : ch;
            FUZZ_CHECK(buffer.InsertString(nullptr, nLine, nChar, strText.c_str(), nEndLine, nEndChar, EA_TYPING));
        } else {
            const int nLine2 = input.ConsumeIntegralInRange(nLine, nLast);
            const int nChar2 = input.ConsumeIntegralInRange(nLine2 == nLine ? nChar : 0, buffer.LineLength(nLine2));
            FUZZ_CHECK(buffer.RemoveRange(nullptr, nLine, nChar, nLine2, nChar2, EA_DELETE));
        }
        const std::vector<ScanState> arrFresh = FreshStates(buffer);
        for (int i = buffer.LineCount() - 1; i >= 0; i -= 1 + i / 2)
            FUZZ_CHECK(view.LineEndState(i) == arrFresh[i]);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    StartOffscreenApp(pArgc, pArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzedDataProvider input(pData, nSize);
    CTextBuffer buffer;
    LoadFuzzText(buffer, input.ConsumeRandomLengthString(2048));
    for (int i = 0; i < buffer.LineCount(); ++i)
        CheckLine(input, buffer.LineChars(i), buffer.LineLength(i));

    CQuilletView view;
    view.BindBuffer(&buffer);
    CheckViewStates(input, buffer, view);
    return 0;
}
