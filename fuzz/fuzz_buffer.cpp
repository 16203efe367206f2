// Loads arbitrary bytes into a text buffer, then applies the inserts,
// removals, groups, undo and redo the input asks for, checking the buffer
// after every step against a plain model of the text and its history.
#include "support/FuzzCheck.h"
#include "support/FuzzText.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Text = std::vector<std::string>;

// Fewer steps than the history keeps, so that undo always reaches the
// loaded text.
constexpr int kMaxSteps = 500;

Text LinesOf(const CTextBuffer& buffer)
{
    Text lines;
    for (int i = 0; i < buffer.LineCount(); ++i)
        lines.emplace_back(buffer.LineChars(i), buffer.LineLength(i));
    return lines;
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

// What saving a loaded file writes: its bytes, except that a CR LF file
// writes a lone LF as CR LF.
std::string SavedForm(const std::string& strFile, int nLineEnd)
{
    if (nLineEnd != LINEEND_CRLF)
        return strFile;
    std::string str;
    for (size_t i = 0; i < strFile.size(); ++i) {
        if (strFile[i] == '\n' && (i == 0 || strFile[i - 1] != '\r'))
            str += '\r';
        str += strFile[i];
    }
    return str;
}

CPoint PickPoint(FuzzedDataProvider& input, const Text& lines)
{
    const int y = input.ConsumeIntegralInRange<int>(0, static_cast<int>(lines.size()) - 1);
    const int x = input.ConsumeIntegralInRange<int>(0, static_cast<int>(lines[y].size()));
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

// The text with strText put in at pt, where CR and CR LF break lines.
Text InsertedInto(Text lines, CPoint pt, const std::string& strText)
{
    const std::string strTail = lines[pt.y].substr(pt.x);
    lines[pt.y].resize(pt.x);
    int y = pt.y;
    for (size_t i = 0; i < strText.size(); ++i) {
        if (strText[i] != '\r') {
            lines[y] += strText[i];
            continue;
        }
        if (i + 1 < strText.size() && strText[i + 1] == '\n')
            ++i;
        lines.insert(lines.begin() + ++y, std::string());
    }
    lines[y] += strTail;
    return lines;
}

Text RemovedFrom(Text lines, CPoint pt1, CPoint pt2)
{
    lines[pt1.y] = lines[pt1.y].substr(0, pt1.x) + lines[pt2.y].substr(pt2.x);
    lines.erase(lines.begin() + pt1.y + 1, lines.begin() + pt2.y + 1);
    return lines;
}

void CheckBuffer(const CTextBuffer& buffer, const CHistoryModel& model)
{
    FUZZ_CHECK(LinesOf(buffer) == model.Current());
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
            const Text after = InsertedInto(lines, pt, strText);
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
    const std::string strLoaded = SavedForm(strFile, buffer.LineEndStyle());
    std::string strSaved;
    buffer.SavedText(strSaved);
    FUZZ_CHECK(strSaved == strLoaded);
    FUZZ_CHECK(!buffer.IsDirty());

    CHistoryModel model;
    model.arrUnits.push_back(LinesOf(buffer));
    RunEdits(input, buffer, model);

    // Undoing everything gives back the loaded text, redoing it the last.
    CPoint ptCaret;
    while (buffer.HasUndo())
        buffer.UndoGroup(ptCaret);
    buffer.SavedText(strSaved);
    FUZZ_CHECK(strSaved == strLoaded);
    FUZZ_CHECK(buffer.IsDirty() == (model.nSaved != 0));
    while (buffer.HasRedo())
        buffer.RedoGroup(ptCaret);
    FUZZ_CHECK(LinesOf(buffer) == model.arrUnits.back());
    return 0;
}
