// The font dialog for a text view's face and size, fixed-pitch faces only.

#include "platform/CFontDialog.h"

#include "platform/CFont.h"
#include "platform/Prompts.h"
#include "res/StringTable.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QFormLayout>
#include <QSpinBox>

#include <cstring>

namespace {

constexpr int kSmallestPoints = 4;
constexpr int kLargestPoints = 72;

} // namespace

CFontDialog::CFontDialog(QWidget* pParent, const LOGFONT& lf) : m_lf(lf), m_pParent(pParent) {}

// A face box that lists fixed-pitch faces only and a size in points, as
// font dialogs give sizes; the record takes the size in pixels.
int CFontDialog::DoModal()
{
    CFont font;
    font.CreateFontIndirect(m_lf);
    const QFontInfo shown(font.Font());

    QDialog dlg(m_pParent);
    dlg.setWindowTitle(QString::fromUtf8(LoadResString(IDS_FONT_TITLE)));
    auto* pFace = new QFontComboBox(&dlg);
    pFace->setObjectName(QStringLiteral("face"));
    pFace->setFontFilters(QFontComboBox::MonospacedFonts);
    pFace->setCurrentFont(QFont(shown.family()));
    auto* pSize = new QSpinBox(&dlg);
    pSize->setObjectName(QStringLiteral("size"));
    pSize->setRange(kSmallestPoints, kLargestPoints);
    pSize->setValue(shown.pointSize());
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(pButtons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(pButtons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto* pLayout = new QFormLayout(&dlg);
    pLayout->addRow(QString::fromUtf8(LoadResString(IDS_FONT_FACE)), pFace);
    pLayout->addRow(QString::fromUtf8(LoadResString(IDS_FONT_SIZE)), pSize);
    pLayout->addRow(pButtons);

    if (::DoModal(dlg) != QDialog::Accepted)
        return IDCANCEL;
    QFont chosen(pFace->currentFont().family());
    chosen.setPointSize(pSize->value());
    const QByteArray face = chosen.family().toUtf8();
    // A face whose name the record cannot hold is not taken half-named.
    if (face.isEmpty() || face.size() >= int(sizeof m_lf.lfFaceName))
        return IDCANCEL;
    std::memcpy(m_lf.lfFaceName, face.constData(), face.size() + 1);
    m_lf.lfHeight = -QFontInfo(chosen).pixelSize();
    m_lf.lfWidth = 0;
    return IDOK;
}
