#pragma once

#include "xpath/CMemoryBudget.h"
#include "xpath/CXPathResults.h"
#include "xpath/XPathOutcome.h"

#include <QWidget>

#include <optional>

class CQuilletDoc;
class CResultsPane;
class QComboBox;
class QToolButton;

// The query bar of XML > XPath, above the results pane: a field that keeps
// the last MAX_HISTORY queries in the settings store. Enter runs the query
// on the text as it is now and lists the nodes it matched in the pane, as
// they come; choosing a row selects its line in the text and its item in
// the tree. Esc closes the bar and the pane.
class CXPathBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int MAX_HISTORY = 20;

    CXPathBar(CQuilletDoc& doc, CResultsPane& pane);

    // Shows the pane with the bar, the keyboard focus in the field.
    void Open();
    void Close();
    // Runs the query in the field.
    void Run();
    QComboBox* GetField() const { return m_pField; }
    const CXPathResults& Results() const { return m_results; }
    // For tests: the budget instead of the one of the memory available, and
    // at most nMaxRows listed.
    void SetBudget(const CMemoryBudget& budget) { m_budget = budget; }
    void SetMaxRows(size_t nMaxRows) { m_results = CXPathResults(nMaxRows); }

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void LoadHistory();
    void Remember(const QString& strQuery);
    void StartListing(const std::string& strQuery);
    void ListNewRows();
    void ShowOutcome(const std::string& strQuery, const XPATHOUTCOME& outcome, double dSeconds);
    void ShowMessage(const std::string& strText);
    void SelectTreeItem(size_t nRow);

    CQuilletDoc& m_doc;
    CResultsPane& m_pane;
    QComboBox* m_pField;
    QToolButton* m_pRun;
    CXPathResults m_results;
    std::optional<CMemoryBudget> m_budget;
    size_t m_nListed = 0;
    bool m_bRunning = false;
};
