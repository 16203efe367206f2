#pragma once

#include "framework/CView.h"
#include "textbuffer/ITextBufferView.h"
#include "xml/CQuilletDoc.h"
#include "xml/CShowXmlLineMessage.h"

#include <QCoreApplication>
#include <QWidget>

#include <climits>
#include <fstream>
#include <string>
#include <vector>

// Stands in for the XML view: a view of the document's text that keeps
// every WM_SHOWXMLLINE posted to it.
class CReportReceiver : public CView, public ITextBufferView {
public:
    QWidget* GetWidget() override { return &m_wnd; }
    void OnBufferChanged(ITextBufferView*, const CEditHint*, uint32_t, int) override {}
    void OnEditAction(int, const char*) override {}
    void OnPostedMessage(std::unique_ptr<CPostedMessage> pMessage) override
    {
        if (pMessage->Message() == WM_SHOWXMLLINE)
            m_arrReports.emplace_back(static_cast<CShowXmlLineMessage*>(pMessage.release()));
    }
    // Delivers what has been posted and returns it.
    const std::vector<std::unique_ptr<CShowXmlLineMessage>>& Reports()
    {
        QCoreApplication::processEvents();
        return m_arrReports;
    }

private:
    QWidget m_wnd;
    std::vector<std::unique_ptr<CShowXmlLineMessage>> m_arrReports;
};

// Replaces the document's text; lines are separated by '\n' in strText and
// joined with CR LF in the buffer.
inline void SetText(CQuilletDoc& doc, const std::string& strText)
{
    doc.TextBuffer().CreateEmpty(LINEEND_CRLF);
    std::string strCrLf;
    for (char ch : strText)
        strCrLf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    int nEndLine = 0;
    int nEndChar = 0;
    doc.TextBuffer().InsertNoUndo(nullptr, 0, 0, strCrLf.c_str(), nEndLine, nEndChar);
}

// Replaces the document's text with these lines, in the given style; a
// line may hold LF bytes of its own, as a text typed in may.
inline void SetLines(CQuilletDoc& doc, int nLineEnd, const std::vector<std::string>& arrLines)
{
    CTextBuffer& buffer = doc.TextBuffer();
    buffer.CreateEmpty(nLineEnd);
    int nEndLine = 0;
    int nEndChar = 0;
    for (size_t i = 0; i < arrLines.size(); ++i) {
        // The break apart: a CR just before an LF of the line would take it.
        if (i > 0)
            buffer.InsertNoUndo(nullptr, nEndLine, nEndChar, "\r", nEndLine, nEndChar);
        buffer.InsertNoUndo(nullptr, nEndLine, nEndChar, arrLines[i].c_str(), nEndLine, nEndChar);
    }
}

// Replaces the document's text with the bytes, loaded from strPath as Open
// loads a file, line-end style and all.
inline bool LoadBytes(CQuilletDoc& doc, const std::string& strPath, const std::string& strBytes)
{
    std::ofstream(strPath, std::ios::binary | std::ios::trunc) << strBytes;
    return doc.TextBuffer().LoadText(strPath.c_str(), LINEEND_DETECT);
}

// The tree as text: one item a line, "label @line image/selected image",
// two blanks of indent per level.
inline std::string DumpTree(const CElementTree& tree)
{
    std::string strDump;
    HTREEITEM hItem = tree.GetRootItem();
    int nLevel = 0;
    while (hItem) {
        strDump += std::string(2 * nLevel, ' ') + std::string(tree.GetItemText(hItem)) + " @" +
                   std::to_string(tree.GetItemData(hItem)) + " " + std::to_string(tree.GetItemImage(hItem)) + "/" +
                   std::to_string(tree.GetItemSelectedImage(hItem)) + "\n";
        if (tree.GetChildItem(hItem)) {
            hItem = tree.GetChildItem(hItem);
            ++nLevel;
            continue;
        }
        while (hItem && !tree.GetNextSiblingItem(hItem)) {
            hItem = tree.GetParentItem(hItem);
            --nLevel;
        }
        if (hItem)
            hItem = tree.GetNextSiblingItem(hItem);
    }
    return strDump;
}

// The depths of lines 1 to nLines, or of every line the map holds.
inline std::vector<int> Depths(const CLineDepthMap& map, int nLines = INT_MAX)
{
    std::vector<int> arrDepths;
    int nDepth = 0;
    for (int nLine = 1; nLine <= nLines && map.Lookup(nLine, nDepth); ++nLine)
        arrDepths.push_back(nDepth);
    return arrDepths;
}
