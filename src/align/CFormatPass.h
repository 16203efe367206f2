#pragma once

#include "align/CAlignPass.h"
#include "align/CIndentSettings.h"
#include "align/CMarkupGaps.h"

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

    CFormatPass(CTextBuffer& buffer, std::vector<CMarkupGaps::GAP> vecGaps, Layout layout, ITextBufferView* pSource)
        : m_buffer(buffer), m_vecGaps(std::move(vecGaps)), m_layout(layout), m_pSource(pSource)
    {
    }

    // Works out the new text, then puts it in place, calling step before
    // each piece of work; false when step stopped it (nothing changed) or
    // the buffer refused. A text that is laid out already stays as it is.
    bool Run(const CAlignPass::Step& step);
    // Whether Run changed the text.
    bool Changed() const { return m_bChanged; }

private:
    static constexpr int kGapsPerStep = 1 << 14;

    std::shared_ptr<CTextRewrite> Plan(const CAlignPass::Step& step);
    void ReadGap(const CMarkupGaps::GAP& gap, std::string& strText) const;

    CTextBuffer& m_buffer;
    std::vector<CMarkupGaps::GAP> m_vecGaps;
    Layout m_layout;
    ITextBufferView* m_pSource;
    CIndentSettings m_settings;
    bool m_bChanged = false;
};
