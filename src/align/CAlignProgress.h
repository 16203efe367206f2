#pragma once

#include "align/CAlignPass.h"
#include "platform/CProgressCtrl.h"

#include <QDialog>

#include <functional>

class CQuilletDoc;
class QPushButton;

// The "Alignment Progress" dialog: waits for Start, then re-indents every
// line of the document by its element depth while the bar shows how far it
// got. Cancel stops the pass before the next line; the dialog closes itself
// when the pass ends. Other passes over the document (Format Document)
// run under the same dialog.
class CAlignProgress : public QDialog {
    Q_OBJECT

public:
    // A pass that calls step before each piece of its work, with how far it
    // got, and stops when step says so.
    using Pass = std::function<void(const CAlignPass::Step& step)>;

    CAlignProgress(CQuilletDoc* pDoc, QWidget* pParent);
    // The dialog under strCaption over another pass: Start runs it, and the
    // undo history stays.
    CAlignProgress(CQuilletDoc* pDoc, QWidget* pParent, const QString& strCaption, Pass pass);

    // The pass over every line; the undo history has been emptied before.
    void RunAlignment();
    // Cancel, Esc and closing the window all come here.
    void reject() override;

private:
    void OnStart();
    void RunPass(const Pass& pass);

    bool m_bCancel = false;
    CProgressCtrl m_ctlProgress;
    CQuilletDoc* m_pDoc;
    QPushButton* m_pStart;
    Pass m_pass;
};
