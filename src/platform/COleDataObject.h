#pragma once

#include <string>

class QMimeData;

// What a drop did, or may do, with the dragged data; the values are the
// desktop's own.
enum : unsigned { DROPEFFECT_NONE = 0, DROPEFFECT_COPY = 1, DROPEFFECT_MOVE = 2 };
using DROPEFFECT = unsigned;

// The data a drag offers a drop target. A drag of files offers no text,
// even when its source adds their names as text: the main window opens them.
class COleDataObject {
public:
    explicit COleDataObject(const QMimeData* pData) : m_pData(pData) {}

    bool HasText() const;
    // False, leaving strOut alone, when there is no text.
    bool GetText(std::string& strOut) const;

private:
    const QMimeData* m_pData;
};
