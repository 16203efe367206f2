// Key tables: from a key press to its command, and from a command to its keys.

#include "framework/CAccelTable.h"

#include "res/Accelerators.h"

#include <QKeyEvent>
#include <algorithm>

namespace {

// Shift+Tab arrives as Backtab; the keypad flag plays no part in a table.
QKeyCombination Normalise(Qt::Key nKey, Qt::KeyboardModifiers mods)
{
    if (nKey == Qt::Key_Backtab)
        nKey = Qt::Key_Tab;
    return QKeyCombination(mods & ~Qt::KeypadModifier, nKey);
}

} // namespace

CAccelTable::CAccelTable(UINT nIDResource)
{
    for (const ACCELENTRY& e : LoadAccelTable(nIDResource)) {
        const QKeySequence seq(QString::fromLatin1(e.pszKey), QKeySequence::PortableText);
        const QKeyCombination combo = seq[0];
        m_keys.push_back({Normalise(combo.key(), combo.keyboardModifiers()), e.nCmd});
    }
}

UINT CAccelTable::Lookup(const QKeyEvent* pEvent) const
{
    const QKeyCombination pressed = Normalise(static_cast<Qt::Key>(pEvent->key()), pEvent->modifiers());
    for (const KEY& k : m_keys) {
        if (k.key == pressed)
            return k.nCmd;
    }
    return 0;
}

QList<QKeySequence> CAccelTable::KeysOf(UINT nCmd) const
{
    QList<QKeySequence> keys;
    for (const KEY& k : m_keys) {
        if (k.nCmd == nCmd)
            keys.append(QKeySequence(k.key));
    }
    return keys;
}

std::vector<UINT> CAccelTable::Commands() const
{
    std::vector<UINT> cmds;
    for (const KEY& k : m_keys) {
        if (std::find(cmds.begin(), cmds.end(), k.nCmd) == cmds.end())
            cmds.push_back(k.nCmd);
    }
    return cmds;
}
