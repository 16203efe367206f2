#pragma once

#include "platform/LogFont.h"

class QWidget;

// The platform's font dialog, offering only fixed-pitch faces, for the face
// and the size of a text view's font.
class CFontDialog {
public:
    CFontDialog(QWidget* pParent, const LOGFONT& lf);

    // IDOK when the user chose a font; only then do the face and the height
    // (in pixels, negative) of m_lf change.
    int DoModal();

    LOGFONT m_lf;

private:
    QWidget* m_pParent;
};
