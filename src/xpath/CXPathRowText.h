#pragma once

#include "xpath/XPathRow.h"

#include <string>

class CQuilletDoc;

// What a result row shows and where it leads, read when it is shown: the
// path of its tree item as Find In Tree gives it, and its short value.
class CXPathRowText {
public:
    explicit CXPathRowText(const CQuilletDoc& doc) : m_doc(doc) {}

    // The row's tree item; when the text has been parsed again since the
    // query, the item of the row's line.
    HTREEITEM Item(const XPATHROW& row) const;
    std::string Path(const XPATHROW& row) const;
    std::string Value(const XPATHROW& row) const;
    // Path and value, as the results pane lists them.
    std::string Text(const XPATHROW& row) const;

private:
    const CQuilletDoc& m_doc;
};
