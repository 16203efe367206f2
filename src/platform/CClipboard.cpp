// Plain text to and from the system clipboard.

#include "platform/CClipboard.h"

#include "platform/ShownText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QString>

namespace {

QClipboard* Clipboard()
{
    // qGuiApp is null until the application object exists, and the clipboard cannot be asked for
    // before that.
    return qGuiApp ? QGuiApplication::clipboard() : nullptr;
}

// Plain text made when asked for.
class COfferedText : public QMimeData {
public:
    COfferedText(const void* pOwner, std::function<std::string()> fnText)
        : m_pOwner(pOwner), m_fnText(std::move(fnText))
    {
    }
    const void* Owner() const { return m_pOwner; }
    void Withdraw() { m_fnText = nullptr; }

    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& strType) const override { return strType == QLatin1String("text/plain"); }

protected:
    QVariant retrieveData(const QString& strType, QMetaType) const override
    {
        if (strType != QLatin1String("text/plain") || !m_fnText)
            return {};
        const std::string strText = m_fnText();
        return ShownText(strText.data(), qsizetype(strText.size()));
    }

private:
    const void* m_pOwner;
    std::function<std::string()> m_fnText;
};

// The clipboard owns the offer and deletes it when another one replaces it.
QPointer<COfferedText> s_pOffered;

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

bool CClipboard::SupportsSelection()
{
    QClipboard* pClipboard = Clipboard();
    return pClipboard && pClipboard->supportsSelection();
}

bool CClipboard::OwnsSelection(const void* pOwner)
{
    QClipboard* pClipboard = Clipboard();
    return s_pOffered && s_pOffered->Owner() == pOwner && pClipboard && pClipboard->ownsSelection();
}

void CClipboard::OfferSelection(const void* pOwner, std::function<std::string()> fnText)
{
    if (!SupportsSelection())
        return;
    s_pOffered = new COfferedText(pOwner, std::move(fnText));
    Clipboard()->setMimeData(s_pOffered, QClipboard::Selection);
}

void CClipboard::WithdrawSelection(const void* pOwner)
{
    if (s_pOffered && s_pOffered->Owner() == pOwner)
        s_pOffered->Withdraw();
}

bool CClipboard::TakeSelectionText(const std::function<void(std::string_view)>& fnTake)
{
    if (!SupportsSelection())
        return false;
    const QMimeData* pData = Clipboard()->mimeData(QClipboard::Selection);
    if (!pData || !pData->hasText())
        return false;
    const QByteArray utf8 = pData->text().toUtf8();
    fnTake(std::string_view(utf8.constData(), size_t(utf8.size())));
    return true;
}
