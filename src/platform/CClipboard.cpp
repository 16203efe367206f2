#include "platform/CClipboard.h"

#include "platform/CUtf8.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

namespace {

QClipboard* Clipboard()
{
    return qGuiApp ? QGuiApplication::clipboard() : nullptr;
}

bool IsAllUtf8(const std::string& str)
{
    const char* p = str.data();
    const char* end = p + str.size();
    while (p < end) {
        if (static_cast<unsigned char>(*p) >= 0x80 && CUtf8::CharLength(p, end) == 1)
            return false;
        p += CUtf8::CharLength(p, end);
    }
    return true;
}

QString ShownText(const std::string& str)
{
    if (IsAllUtf8(str))
        return QString::fromUtf8(str.data(), qsizetype(str.size()));
    QString strOut;
    strOut.reserve(qsizetype(str.size()));
    const char* p = str.data();
    const char* end = p + str.size();
    while (p < end) {
        const int n = CUtf8::CharLength(p, end);
        const char32_t ch = CUtf8::Decode(p, n);
        strOut.append(QString::fromUcs4(&ch, 1));
        p += n;
    }
    return strOut;
}

} // namespace

bool CClipboard::PutText(const std::string& strText)
{
    QClipboard* pClipboard = Clipboard();
    if (!pClipboard)
        return false;
    pClipboard->setText(ShownText(strText));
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
