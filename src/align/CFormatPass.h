#pragma once

#include "align/CAlignPass.h"
#include "align/CIndentSettings.h"
#include "align/CMarkupGaps.h"
#include "xml/CLineDepthMap.h"
#include "xml/TreeItem.h"

#include <memory>
#include <vector>

class CTextBuffer;
class CTextRewrite;
class ITextBufferView;

// Format Document and Linearize Document over the gaps a parse found:
// Format puts a line break and the indentation of the markup's depth (the
// "Indent" settings, as Align Document has them) in each gap, Linearize
// takes every gap out. The text changes at once, as one undo step, and
// only where a gap changes.
class CFormatPass {
public:
    enum class Layout { Format, Linearize };

    CFormatPass(CTextBuffer& buffer, CMarkupGaps::GAPS vecGaps, CMarkupGaps::TAGS vecTags,
                Layout layout, ITextBufferView* pSource)
        : m_buffer(buffer), m_vecGaps(std::move(vecGaps)), m_vecTags(std::move(vecTags)), m_layout(layout),
          m_pSource(pSource)
    {
    }

    // Works out the new text, then puts it in place, calling step before
    // each piece of work; false when step stopped it (nothing changed) or
    // the buffer refused. A text that is laid out already stays as it is.
    bool Run(const CAlignPass::Step& step);
    // Whether Run changed the text.
    bool Changed() const { return m_bChanged; }
    // Once Run changed the text, what a parse of it would record: the
    // depth map (taken), and each item's line, asked for in handle order
    // (element items have the image of the first item; attribute items
    // follow theirs), calling step now and then without stopping.
    void TakeNewDepths(CLineDepthMap& depths) { depths = std::move(m_newDepths); }
    int NewItemLine(HTREEITEM hItem, int nImage, const CAlignPass::Step& step);

private:
    static constexpr int kGapsPerStep = 1 << 14;
    static constexpr HTREEITEM kItemsPerStep = 1 << 16;

    std::shared_ptr<CTextRewrite> Plan(const CAlignPass::Step& step);
    void ReadGap(const CMarkupGaps::GAP& gap, std::string& strText) const;
    void MoveTags(size_t nGaps, int nLinesGained);
    void FollowTags(int nLines);

    CTextBuffer& m_buffer;
    CMarkupGaps::GAPS m_vecGaps;
    CMarkupGaps::TAGS m_vecTags; // their lines in the new text once planned
    size_t m_nTagsMoved = 0;
    // What the tags come to before the text changes, so that they go first.
    CLineDepthMap m_newDepths;
    std::vector<int, CLargeAllocator<int>> m_vecStartLines;
    size_t m_nItemTag = 0; // the start tag of the next element item
    int m_nItemLine = 0;
    int m_nElementImage = -1;
    int m_nStepsTotal = 0;
    Layout m_layout;
    ITextBufferView* m_pSource;
    CIndentSettings m_settings;
    bool m_bChanged = false;
};
