#pragma once

#include "base/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CLineMatcher;
class CRegexMatcher;
class CTextBuffer;
class ITextBufferView;

// Find Next, Replace and Replace All of one pattern over a buffer, in a range
// (the selection a Replace dialog was opened with) or from a point to the
// end of the text; the dialog only drives it and shows what it found. A
// search never wraps; after a failed one the next starts again at the start
// of the scope.
class CReplaceSession {
public:
    // Called before each replacement of Replace All, to keep the window
    // alive; false stops before that replacement.
    using StepFunc = std::function<bool()>;

    // pSource is the view the edits are made for (or null).
    CReplaceSession(CTextBuffer& buffer, ITextBufferView* pSource);
    ~CReplaceSession();

    // The scope the session was opened with: a range, whose ends follow
    // the replacements made in it, or a point the first search starts at.
    void OpenInRange(CPoint ptRangeStart, CPoint ptRangeEnd);
    void OpenAt(CPoint ptRestart);
    bool IsRangeAllowed() const { return m_bRangeAllowed; }

    // What the next step searches for, and where: bInRange chooses the
    // range (when one was given) over the whole text. With SEARCH_REGEX the
    // replacement may hold $0 to $9.
    void SetSearch(const std::string& strPattern, const std::string& strReplacement, uint32_t dwOptions,
                   bool bInRange);
    // Why the pattern cannot be searched for (a regular expression that
    // does not compile), or empty; no step searches then.
    const std::string& PatternError() const { return m_strPatternError; }
    // Why the last replacement could not be made, or empty; the match it
    // was to replace stays current.
    const std::string& ReplacementError() const { return m_strReplacementError; }

    // Each step returns whether a match is now current. Find Next starts one
    // character after the current match's start, so overlapping matches are
    // found;
    // Replace first only finds, then replaces the current match and finds
    // the next; Replace All replaces the current match (finding one first)
    // and every one after it, calling fnStep before each replacement.
    bool FindNext();
    bool Replace();
    bool ReplaceAll(const StepFunc& fnStep);

    bool HaveMatch() const { return m_bHaveMatch; }
    CPoint MatchStart() const { return m_ptMatch; }
    int MatchLength() const { return m_nMatchLength; }
    // The text the last replacement put in, while no match is current.
    bool HasReplaced() const { return m_bReplaced; }
    CPoint ReplacedStart() const { return m_ptReplaced; }
    int ReplacedLength() const { return m_nReplacedLength; }

private:
    bool SearchStep(bool bNotEmptyAtStart);
    bool ReplaceMatch();

    CTextBuffer& m_buffer;
    ITextBufferView* m_pSource;
    std::string m_strPattern;
    std::string m_strReplacement;
    uint32_t m_dwOptions = 0;
    std::unique_ptr<CLineMatcher> m_pMatcher;
    const CRegexMatcher* m_pRegex = nullptr; // m_pMatcher when it is a regular expression
    std::string m_strPatternError;
    std::string m_strReplacementError;
    bool m_bInRange = false;
    bool m_bHaveMatch = false;
    CPoint m_ptMatch; // the current match; where the next search starts
    int m_nMatchLength = 0;
    bool m_bRangeAllowed = false;
    CPoint m_ptRestart; // where a search starts when no match is current
    CPoint m_ptRangeStart;
    CPoint m_ptRangeEnd;
    bool m_bReplaced = false;
    CPoint m_ptReplaced;
    int m_nReplacedLength = 0;
    // The last replacement took the place of a match of no characters: the
    // next search does not take one where it starts.
    bool m_bReplacedEmpty = false;
};
