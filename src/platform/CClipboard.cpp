#include "platform/CClipboard.h"

#include "platform/ShownText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

namespace {

QClipboard* Clipboard()
{
    return qGuiApp ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

bool CClipboard::PutText(const std::string& strText)
{
    QClipboard* pClipboard = Clipboard();
    if (!pClipboard)
        return false;
    pClipboard->setText(ShownText(strText.data(), qsizetype(strText.size())));
    return true;
}

bool CClipboard::TakeText(std::string& strOut)
{
    QClipboard* pClipboard = Clipboard();
    const QMimeData* pData = pClipboard ? pClipboard->mimeData() : nullptr;
    if (!pData || !pData->hasText())
        return false;
    strOut = pData->text().toStdString();
    return true;
}

bool CClipboard::HasText()
{
    QClipboard* pClipboard = Clipboard();
    const QMimeData* pData = pClipboard ? pClipboard->mimeData() : nullptr;
    return pData && pData->hasText();
}
