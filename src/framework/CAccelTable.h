#pragma once

#include "res/ResourceIds.h"

#include <QKeySequence>
#include <QList>
#include <vector>

class QKeyEvent;

// A key table loaded from the resources: which command a key press means.
class CAccelTable {
public:
    explicit CAccelTable(UINT nIDResource);

    // The command of the pressed key, or 0.
    UINT Lookup(const QKeyEvent* pEvent) const;
    QList<QKeySequence> KeysOf(UINT nCmd) const;
    // Every command the table names, each once, in table order.
    std::vector<UINT> Commands() const;

private:
    struct KEY {
        QKeyCombination key;
        UINT nCmd;
    };
    std::vector<KEY> m_keys;
};
