#pragma once

#include "platform/CProgressCtrl.h"

#include <QDialog>

class CQuilletDoc;
class QPushButton;

// The "Alignment Progress" dialog: waits for Start, then re-indents every
// line of the document by its element depth while the bar shows how far it
// got. Cancel stops the pass before the next line; the dialog closes itself
// when the pass ends.
class CAlignProgress : public QDialog {
    Q_OBJECT

public:
    CAlignProgress(CQuilletDoc* pDoc, QWidget* pParent);

    // The pass over every line; the undo history has been emptied before.
    void RunAlignment();
    // Cancel, Esc and closing the window all come here.
    void reject() override;

private:
    void OnStart();

    bool m_bCancel = false;
    CProgressCtrl m_ctlProgress;
    CQuilletDoc* m_pDoc;
    QPushButton* m_pStart;
};
