#pragma once

#include "base/Geometry.h"
#include "xml/CTagScan.h"

#include <cstdint>
#include <optional>

class CTextBuffer;

// Which tag the XML view highlights: the partner of the tag whose name holds
// the caret. It is looked for again only when the caret or the text has
// changed, by a scan bounded so that a keystroke stays cheap on any file.
class CTagHighlight {
public:
    // Bytes each part of the scan may read (the look back for a comment
    // around the caret's tag, then the search for its partner) before the
    // highlight is given up.
    static constexpr uint64_t kBound = 1 << 20;

    // Looks again when the caret or the text has changed since the last
    // look; true when the highlighted tag changed, old receiving the one
    // highlighted before.
    bool Update(const CTextBuffer& buffer, CPoint ptCaret, std::optional<TAGNAME>& old);
    // The tag to highlight, while the text is still the one it was found in.
    const TAGNAME* Shown(const CTextBuffer& buffer) const;

private:
    std::optional<TAGNAME> m_partner;
    const CTextBuffer* m_pBuffer = nullptr;
    uint64_t m_nChanges = 0;
    CPoint m_ptCaret;
};
