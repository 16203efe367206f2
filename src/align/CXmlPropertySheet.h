#pragma once

#include "align/CXmlPropPageAlign.h"

#include <QDialog>

// The "Properties" sheet: its one page is the alignment page. OK keeps the
// sheet open while the page refuses what was entered.
class CXmlPropertySheet : public QDialog {
    Q_OBJECT

public:
    CXmlPropertySheet(const QString& strCaption, QWidget* pParent);

    void accept() override;

private:
    CXmlPropPageAlign m_pageAlign;
};
