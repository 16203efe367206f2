#pragma once

#include "align/CIndentSettings.h"

#include <functional>

class CLineDepthMap;
class CTextBuffer;
class ITextBufferView;

// Align Document's pass: re-indents every line of a buffer by the depth the
// last parse recorded for it, with the "Indent" settings. The edits are
// unrecorded and made in the name of a view. The caller drives the pass
// through a step called before each line, which may stop it there.
class CAlignPass {
public:
    // nLine: the line about to be re-indented, of nLines. False stops the
    // pass before that line.
    using Step = std::function<bool(int nLine, int nLines)>;

    CAlignPass(CTextBuffer& buffer, const CLineDepthMap& depths, ITextBufferView* pSource)
        : m_buffer(buffer), m_depths(depths), m_pSource(pSource)
    {
    }

    // Goes over the lines from the top; false when step stopped it.
    bool Run(const Step& step);
    // Re-indents line nLine (0-based) to nDepth levels: its leading and
    // trailing whitespace goes, and a non-empty line gets the indentation.
    void AlignLine(int nLine, int nDepth);

private:
    CTextBuffer& m_buffer;
    const CLineDepthMap& m_depths;
    ITextBufferView* m_pSource;
    CIndentSettings m_settings;
};
