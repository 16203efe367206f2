// Loads arbitrary bytes into a text buffer, then applies the inserts,
// removals, groups, undo and redo the input asks for, checking the buffer
// after every step against a plain model of the text, each line's
// terminator and the history.
#include "support/FuzzCheck.h"
#include "support/FuzzText.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A line and the style of the terminator after it (meaningless for the
// last line, which has none).
struct LINE {
    std::string strChars;
    int nLineEnd;
    bool operator==(const LINE& other) const
    {
        return strChars == other.strChars && nLineEnd == other.nLineEnd;
    }
};
using Text = std::vector<LINE>;

// Fewer steps than the history keeps, so that undo always reaches the
// loaded text.
constexpr int kMaxSteps = 500;

Text LinesOf(const CTextBuffer& buffer)
{
    Text lines;
    for (int i = 0; i < buffer.LineCount(); ++i)
        lines.push_back({std::string(buffer.LineChars(i), buffer.LineLength(i)), buffer.LineEndStyleOf(i)});
    return lines;
}

// Whether the two texts hold the same lines with the same terminators
// between them.
bool SameText(Text a, Text b)
{
    if (a.empty() || b.empty())
        return a.empty() == b.empty();
    a.back().nLineEnd = b.back().nLineEnd = LINEEND_DETECT;
    return a == b;
}

// What the history should be: the text after each undo unit, the current
// unit and the unit whose text was saved (-1: none gives it back).
struct CHistoryModel {
    std::vector<Text> arrUnits;
    int nPos = 0;
    int nSaved = 0;
    bool bGroupOpen = false;
    bool bJoin = false;
    bool bGroupHasSteps = false;

    const Text& Current() const { return arrUnits[nPos]; }
    bool Dirty() const { return nPos != nSaved; }

    // A step either starts a unit or changes the text of the current one.
    void Step(const Text& after)
    {
        const bool bNewUnit = !bGroupOpen || (!bGroupHasSteps && !(bJoin && nPos > 0));
        if (!bGroupOpen || !bGroupHasSteps) {
            arrUnits.resize(nPos + 1);
            if (nSaved > nPos)
                nSaved = -1;
        }
        if (bNewUnit) {
            arrUnits.push_back(after);
            ++nPos;
        } else {
            if (nSaved == nPos)
                nSaved = -1;
            arrUnits[nPos] = after;
        }
        bGroupHasSteps = bGroupOpen;
    }
};

// The lines a file of the given style splits into, plainly: every LF ends
// a line; a CR after it makes LF CR first in a LF CR file, a CR before it
// CR LF, a CR after it (not starting CR LF) LF CR elsewhere.
Text SplitFile(const std::string& strFile, int nStyle)
{
    Text lines(1, LINE{"", nStyle});
    const size_t n = strFile.size();
    for (size_t i = 0; i < n; ++i) {
        std::string& strLine = lines.back().strChars;
        if (strFile[i] != '\n') {
            strLine += strFile[i];
            continue;
        }
        const bool bCrAfter = i + 1 < n && strFile[i + 1] == '\r';
        int nEnd = LINEEND_LF;
        if (bCrAfter && nStyle == LINEEND_LFCR)
            nEnd = LINEEND_LFCR;
        else if (!strLine.empty() && strLine.back() == '\r')
            nEnd = LINEEND_CRLF;
        else if (bCrAfter && !(i + 2 < n && strFile[i + 2] == '\n'))
            nEnd = LINEEND_LFCR;
        if (nEnd == LINEEND_CRLF)
            strLine.pop_back();
        if (nEnd == LINEEND_LFCR)
            ++i;
        lines.back().nLineEnd = nEnd;
        lines.push_back(LINE{"", nStyle});
    }
    return lines;
}

CPoint PickPoint(FuzzedDataProvider& input, const Text& lines)
{
    const int y = input.ConsumeIntegralInRange<int>(0, static_cast<int>(lines.size()) - 1);
    const int x = input.ConsumeIntegralInRange<int>(0, static_cast<int>(lines[y].strChars.size()));
    return CPoint(x, y);
}

// Insert text may hold anything but NUL; CR and CR LF break lines.
std::string PickInsertText(FuzzedDataProvider& input)
{
    std::string str = input.ConsumeRandomLengthString(16);
    for (char& ch : str)
        if (ch == '\0')
            ch = '\r';
    return str;
}

// The text with strText put in at pt, where CR and CR LF break lines: the
// line keeps its terminator, the lines after it take the document's style.
Text InsertedInto(Text lines, CPoint pt, const std::string& strText, int nStyle)
{
    const std::string strTail = lines[pt.y].strChars.substr(pt.x);
    lines[pt.y].strChars.resize(pt.x);
    int y = pt.y;
    for (size_t i = 0; i < strText.size(); ++i) {
        if (strText[i] != '\r') {
            lines[y].strChars += strText[i];
            continue;
        }
        if (i + 1 < strText.size() && strText[i + 1] == '\n')
            ++i;
        lines.insert(lines.begin() + ++y, LINE{"", nStyle});
    }
    lines[y].strChars += strTail;
    return lines;
}

// The joined line keeps the first line's terminator.
Text RemovedFrom(Text lines, CPoint pt1, CPoint pt2)
{
    lines[pt1.y].strChars = lines[pt1.y].strChars.substr(0, pt1.x) + lines[pt2.y].strChars.substr(pt2.x);
    lines.erase(lines.begin() + pt1.y + 1, lines.begin() + pt2.y + 1);
    return lines;
}

std::string SavedForm(const Text& lines)
{
    std::string str;
    for (size_t i = 0; i < lines.size(); ++i)
        str += lines[i].strChars + (i + 1 < lines.size() ? CTextBuffer::TerminatorOf(lines[i].nLineEnd) : "");
    return str;
}

void CheckBuffer(const CTextBuffer& buffer, const CHistoryModel& model)
{
    FUZZ_CHECK(SameText(LinesOf(buffer), model.Current()));
    FUZZ_CHECK(buffer.IsDirty() == model.Dirty());
    FUZZ_CHECK(buffer.HasUndo() == (model.nPos > 0));
    FUZZ_CHECK(buffer.HasRedo() == (model.nPos + 1 < static_cast<int>(model.arrUnits.size())));
}

void RunEdits(FuzzedDataProvider& input, CTextBuffer& buffer, CHistoryModel& model)
{
    for (int nStep = 0; nStep < kMaxSteps && input.remaining_bytes() > 0; ++nStep) {
        const Text& lines = model.Current();
        CPoint ptCaret;
        switch (input.ConsumeIntegralInRange(0, 6)) {
        case 0: {
            const CPoint pt = PickPoint(input, lines);
            const std::string strText = PickInsertText(input);
            int nEndLine = 0;
            int nEndChar = 0;
            FUZZ_CHECK(buffer.InsertString(nullptr, pt.y, pt.x, strText.c_str(), nEndLine, nEndChar, EA_TYPING));
            const Text after = InsertedInto(lines, pt, strText, buffer.LineEndStyle());
            FUZZ_CHECK(nEndLine >= pt.y && nEndLine < static_cast<int>(after.size()));
            model.Step(after);
            break;
        }
        case 1: {
            CPoint pt1 = PickPoint(input, lines);
            CPoint pt2 = PickPoint(input, lines);
            if (pt2 < pt1)
                std::swap(pt1, pt2);
            FUZZ_CHECK(buffer.RemoveRange(nullptr, pt1.y, pt1.x, pt2.y, pt2.x, EA_DELETE));
            model.Step(RemovedFrom(lines, pt1, pt2));
            break;
        }
        case 2:
            if (model.bGroupOpen)
                break;
            model.bJoin = input.ConsumeBool();
            buffer.OpenStepGroup(model.bJoin);
            model.bGroupOpen = true;
            model.bGroupHasSteps = false;
            break;
        case 3:
            if (!model.bGroupOpen)
                break;
            buffer.CloseStepGroup(nullptr);
            model.bGroupOpen = false;
            break;
        case 4:
            if (model.bGroupOpen)
                break;
            buffer.UndoGroup(ptCaret);
            if (model.nPos > 0)
                --model.nPos;
            break;
        case 5:
            if (model.bGroupOpen)
                break;
            buffer.RedoGroup(ptCaret);
            if (model.nPos + 1 < static_cast<int>(model.arrUnits.size()))
                ++model.nPos;
            break;
        case 6:
            if (model.bGroupOpen)
                break;
            // As a save does.
            buffer.MarkSaved();
            buffer.SetDirty(false);
            model.nSaved = model.nPos;
            break;
        }
        CheckBuffer(buffer, model);
    }
    if (model.bGroupOpen) {
        buffer.CloseStepGroup(nullptr);
        model.bGroupOpen = false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzedDataProvider input(pData, nSize);
    const std::string strFile = input.ConsumeRandomLengthString(4096);
    CTextBuffer buffer;
    LoadFuzzText(buffer, strFile);
    // The model splits the file's own bytes; a file in another encoding is
    // decoded first and a byte-order mark set apart, which the encoding
    // tests check.
    if (buffer.Encoding().IsConverted() || buffer.Encoding().bByteOrderMark)
        return 0;
    const Text loaded = SplitFile(strFile, buffer.LineEndStyle());
    FUZZ_CHECK(SameText(LinesOf(buffer), loaded));
    // Every file saves back byte for byte.
    std::string strSaved;
    buffer.SavedText(strSaved);
    FUZZ_CHECK(strSaved == strFile);
    FUZZ_CHECK(!buffer.IsDirty());

    CHistoryModel model;
    model.arrUnits.push_back(loaded);
    RunEdits(input, buffer, model);
    buffer.SavedText(strSaved);
    FUZZ_CHECK(strSaved == SavedForm(model.Current()));

    // Undoing everything gives back the loaded text, redoing it the last.
    CPoint ptCaret;
    while (buffer.HasUndo())
        buffer.UndoGroup(ptCaret);
    buffer.SavedText(strSaved);
    FUZZ_CHECK(strSaved == strFile);
    FUZZ_CHECK(buffer.IsDirty() == (model.nSaved != 0));
    while (buffer.HasRedo())
        buffer.RedoGroup(ptCaret);
    FUZZ_CHECK(SameText(LinesOf(buffer), model.arrUnits.back()));
    return 0;
}
