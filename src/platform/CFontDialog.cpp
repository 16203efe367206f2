#include "platform/CFontDialog.h"

#include "platform/CFont.h"
#include "platform/Prompts.h"

#include <QFontDialog>
#include <QFontInfo>

#include <cstring>

CFontDialog::CFontDialog(QWidget* pParent, const LOGFONT& lf) : m_lf(lf), m_pParent(pParent) {}

int CFontDialog::DoModal()
{
    CFont font;
    font.CreateFontIndirect(m_lf);
    QFontDialog dlg(font.Font(), m_pParent);
    dlg.setOption(QFontDialog::MonospacedFonts);
    if (::DoModal(dlg) != QDialog::Accepted)
        return IDCANCEL;
    const QFont chosen = dlg.currentFont();
    const QByteArray face = chosen.family().toUtf8();
    // A face whose name the record cannot hold is not taken half-named.
    if (face.isEmpty() || face.size() >= int(sizeof m_lf.lfFaceName))
        return IDCANCEL;
    std::memcpy(m_lf.lfFaceName, face.constData(), face.size() + 1);
    m_lf.lfHeight = -QFontInfo(chosen).pixelSize();
    m_lf.lfWidth = 0;
    return IDOK;
}
