#pragma once

#include "base/Geometry.h"

class QWidget;

// The platform's page-setup dialog, asking for the four page margins only:
// the paper and orientation controls are disabled. Margins are given and
// returned in hundredths of a millimetre.
class CPageSetupDialog {
public:
    explicit CPageSetupDialog(QWidget* pParent);

    // IDOK when the user confirmed; only then are the margins changed.
    int DoModal();

    CRect m_rcMargins; // left, top, right and bottom margins

private:
    QWidget* m_pParent;
};
