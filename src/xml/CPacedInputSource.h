#pragma once

#include "xml/ISAXInputSource.h"

#include <cstddef>
#include <functional>
#include <utility>

// The bytes of another source, with a call before each piece: a parse of
// a long text can give the event loop its turns, show how far it got, or
// stop. A read of no bytes makes the call too, for a reader that waits.
class CPacedInputSource : public ISAXInputSource {
public:
    // nDone: the bytes handed over so far. False: the source ends here.
    using Step = std::function<bool(size_t nDone)>;

    CPacedInputSource(ISAXInputSource& source, Step step) : m_source(source), m_step(std::move(step)) {}
    size_t Read(char* pBuffer, size_t nMax) override;
    bool HasLineFeedsWithinLines() const override { return m_source.HasLineFeedsWithinLines(); }
    void MapPosition(int& nLine, int& nColumn) override { m_source.MapPosition(nLine, nColumn); }
    int LineCount() const override { return m_source.LineCount(); }
    bool IsDecodedText() const override { return m_source.IsDecodedText(); }

private:
    ISAXInputSource& m_source;
    Step m_step;
    size_t m_nDone = 0;
    bool m_bStopped = false;
};
