#pragma once

#include "base/Geometry.h"

// Moves a position kept by a view from its place before a change to its
// place after it. Hints live only for the duration of one notification.
class CEditHint {
public:
    CEditHint(CPoint ptStart, CPoint ptEnd) : ptFrom(ptStart), ptTo(ptEnd) {}
    virtual ~CEditHint() = default;
    virtual void AdjustPoint(CPoint& pt) const = 0;
    // Text was put between ptFrom and ptTo, rather than taken out from there.
    virtual bool IsInsertion() const = 0;

    CPoint ptFrom;
    CPoint ptTo;
};

// ptFrom is the insertion point, ptTo the position just after the inserted text.
class CInsertHint : public CEditHint {
public:
    using CEditHint::CEditHint;
    void AdjustPoint(CPoint& pt) const override;
    bool IsInsertion() const override { return true; }
};

// ptFrom and ptTo are the start and end of the removed range.
class CRemoveHint : public CEditHint {
public:
    using CEditHint::CEditHint;
    void AdjustPoint(CPoint& pt) const override;
    bool IsInsertion() const override { return false; }
};

class CTextRewrite;

// Many places rewritten at once: ptFrom is the text's start and ptTo the
// end of the text before; positions move as the rewrite maps them.
class CRewriteHint : public CEditHint {
public:
    CRewriteHint(CPoint ptEnd, const CTextRewrite& rewrite, bool bForward)
        : CEditHint(CPoint(0, 0), ptEnd), m_rewrite(rewrite), m_bForward(bForward)
    {
    }
    void AdjustPoint(CPoint& pt) const override;
    bool IsInsertion() const override { return false; }

private:
    const CTextRewrite& m_rewrite;
    bool m_bForward;
};
