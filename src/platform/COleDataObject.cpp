// The data of a drag as a drop target sees it.

#include "platform/COleDataObject.h"

#include <QMimeData>
#include <QUrl>

bool COleDataObject::HasText() const
{
    if (!m_pData || !m_pData->hasText())
        return false;
    // One local file is enough to refuse; web links alone still pass.
    if (m_pData->hasUrls())
        for (const QUrl& url : m_pData->urls())
            if (url.isLocalFile())
                return false;
    return true;
}

bool COleDataObject::GetText(std::string& strOut) const
{
    if (!HasText())
        return false;
    strOut = m_pData->text().toStdString();
    return true;
}
