#pragma once

#include "base/Geometry.h"

#include <cstdint>
#include <string>

// What a text view tells assistive tools, in character offsets over its
// whole text (UTF-16 units of the shown characters, one "\n" between lines).
// The view answers each question from the lines it concerns; nothing asks
// for the whole text.
class IAccessibleText {
public:
    virtual ~IAccessibleText() = default;

    virtual int64_t CharacterCount() = 0;
    // nOffset, or CharacterCount() when it lies beyond, found without
    // counting the text past nOffset.
    virtual int64_t ClampOffset(int64_t nOffset) = 0;
    virtual int64_t CaretOffset() = 0;
    // False when nothing is selected.
    virtual bool SelectionOffsets(int64_t& nStart, int64_t& nEnd) = 0;
    // Selects from nStart to nEnd with the caret at nEnd; equal offsets
    // only move the caret.
    virtual void SetSelectionOffsets(int64_t nStart, int64_t nEnd) = 0;
    // The bytes between two offsets, lines joined by "\n".
    virtual std::string TextBetween(int64_t nStart, int64_t nEnd) = 0;
    // The line holding nOffset: its first offset and the one of its end,
    // before the "\n".
    virtual void LineBounds(int64_t nOffset, int64_t& nStart, int64_t& nEnd) = 0;
    // The character's cell in client coordinates; empty when not shown.
    virtual CRect CharacterRect(int64_t nOffset) = 0;
    virtual int64_t OffsetAtPoint(CPoint ptClient) = 0;
    virtual void ScrollToOffset(int64_t nOffset) = 0;
    virtual bool IsEditable() = 0;
    // Replaces the text between the offsets by strText (UTF-8) as one undo
    // step; false when the text may not be changed.
    virtual bool ReplaceText(int64_t nStart, int64_t nEnd, const std::string& strText) = 0;
};
