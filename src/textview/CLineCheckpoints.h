#pragma once

#include "textview/CColourRuns.h"
#include "textview/ColourRun.h"

#include <functional>
#include <vector>

// Checkpoints along one long line, about every kSpacing bytes, so that a
// question about a place far along the line walks only from the checkpoint
// before it. Layout checkpoints stand where a character starts and tell its
// column and how many characters precede it; scan checkpoints tell how the
// colour scanner stands at that byte. Each kind is built on demand for a
// prefix of the line. An edit keeps those before it, and moves those after
// it with the text when the walk over the edit meets them in step.
class CLineCheckpoints {
public:
    static constexpr int kSpacing = 4096;

    struct Layout {
        int nByte;
        int nColumn;
        int nChars;
        bool bTabAfter; // a tab lies between this checkpoint and the next
    };
    struct Scan {
        ScanCursor cursor;
        ColourRun lastRun; // the last run added before cursor.nPos
        bool bHasRun;
    };
    // Scans the line on from the cursor to byte nStop, adding runs.
    using ScanPart = std::function<void(ScanCursor& cursor, int nStop, CColourRuns& runs)>;

    // The last layout checkpoint at or before byte n.
    Layout LayoutAtByte(const char* pChars, int nLen, int n, int nTabWidth);
    // The last layout checkpoint whose column is below nColumn (the line's
    // start when nColumn is 0 or less).
    Layout LayoutBeforeColumn(const char* pChars, int nLen, int nColumn, int nTabWidth);

    // The last scan checkpoint at or before byte n of a line that starts in
    // state; scan goes on from the last one known.
    const Scan& ScanAtByte(int n, int nLen, ScanState state, const ScanPart& scan);

    // Builds both kinds of checkpoints up to nBytes further along the line
    // (one that starts in state), so that a far move later finds them;
    // true once they reach its end.
    bool BuildAhead(const char* pChars, int nLen, int nTabWidth, ScanState state, const ScanPart& scan, int nBytes);
    bool IsBuilt(int nLen, ScanState state) const;

    // The bytes from n on changed: checkpoints that depend on them go.
    void ForgetFrom(int n);
    // Bytes [nFrom, nOldTo) became [nFrom, nNewTo) of the line now at pChars.
    void Replaced(const char* pChars, int nLen, int nFrom, int nOldTo, int nNewTo, int nTabWidth,
                  const ScanPart& scan);

private:
    void PushLayout(const char* pChars, const Layout& mark);
    void ExtendLayout(const char* pChars, int nLen, int nTabWidth);
    void WalkLayoutTo(const char* pChars, int nLen, int nByte, int nTabWidth);
    void ExtendScan(int nStop, const ScanPart& scan);
    void MoveLayout(const char* pChars, int nLen, std::vector<Layout> vecAfter, int nDelta, int nTabWidth);
    void MoveScan(std::vector<Scan> vecAfter, int nFrom, int nOldTo, int nDelta, const ScanPart& scan);

    std::vector<Layout> m_vecLayout;
    std::vector<Scan> m_vecScan;
    ScanState m_startState = 0;
};
