/*
 * Moves plain text between the program and the system clipboard through Qt. Each call fetches the
 * clipboard afresh and returns false when there is none to use.
 */
#include "platform/CClipboard.h"

#include "platform/ShownText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

namespace {

QClipboard* Clipboard()
{
    // qGuiApp is null until the application object exists, and the clipboard cannot be asked for
    // before that.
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

// The bytes go to fnTake as Qt made them: a big text is not copied again.
bool CClipboard::TakeText(const std::function<void(std::string_view)>& fnTake)
{
    QClipboard* pClipboard = Clipboard();
    const QMimeData* pData = pClipboard ? pClipboard->mimeData() : nullptr;
    if (!pData || !pData->hasText())
        return false;
    // This local array owns the bytes, so the view passed to fnTake dies when TakeText returns.
    const QByteArray utf8 = pData->text().toUtf8();
    fnTake(std::string_view(utf8.constData(), size_t(utf8.size())));
    return true;
}

bool CClipboard::HasText()
{
    QClipboard* pClipboard = Clipboard();
    const QMimeData* pData = pClipboard ? pClipboard->mimeData() : nullptr;
    return pData && pData->hasText();
}
