// The per-user settings store, by section and value.

#include "framework/Profile.h"

#include <QSettings>

namespace {

unsigned s_nSerial = 0;

QSettings OpenStore()
{
    return QSettings(QStringLiteral("OrrinQuillet"), QStringLiteral("Quillet"));
}

QString Key(const char* pszSection, const char* pszEntry)
{
    QString strSection = QString::fromUtf8(pszSection);
    strSection.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return strSection + QLatin1Char('/') + QString::fromUtf8(pszEntry);
}

bool Written(QSettings& store)
{
    NoteProfileMayHaveChanged();
    store.sync();
    return store.status() == QSettings::NoError;
}

} // namespace

int GetProfileInt(const char* pszSection, const char* pszEntry, int nDefault)
{
    bool bOk = false;
    const int nValue = OpenStore().value(Key(pszSection, pszEntry)).toInt(&bOk);
    return bOk ? nValue : nDefault;
}

std::string GetProfileString(const char* pszSection, const char* pszEntry, const std::string& strDefault)
{
    const QVariant value = OpenStore().value(Key(pszSection, pszEntry));
    if (!value.isValid())
        return strDefault;
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().toStdString();
    return value.toString().toStdString();
}

bool WriteProfileInt(const char* pszSection, const char* pszEntry, int nValue)
{
    QSettings store = OpenStore();
    store.setValue(Key(pszSection, pszEntry), nValue);
    return Written(store);
}

bool WriteProfileString(const char* pszSection, const char* pszEntry, const std::string& strValue)
{
    QSettings store = OpenStore();
    // Text that is not UTF-8 (a file name may be any bytes) is kept as bytes.
    const QByteArray bytes = QByteArray::fromStdString(strValue);
    if (QByteArrayView(bytes).isValidUtf8())
        store.setValue(Key(pszSection, pszEntry), QString::fromUtf8(bytes));
    else
        store.setValue(Key(pszSection, pszEntry), bytes);
    return Written(store);
}

bool RemoveProfileEntry(const char* pszSection, const char* pszEntry)
{
    QSettings store = OpenStore();
    store.remove(Key(pszSection, pszEntry));
    return Written(store);
}

unsigned GetProfileSerial()
{
    return s_nSerial;
}

void NoteProfileMayHaveChanged()
{
    ++s_nSerial;
}
