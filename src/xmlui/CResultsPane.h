#pragma once

#include "xml/IResultList.h"

#include <QWidget>

#include <functional>

class CQuilletDoc;
class CResultsModel;
class QLabel;
class QSplitter;
class QTableView;
class QToolButton;
class QVBoxLayout;

// The list of results at the bottom of the main window: a title with a
// close button, room for a query bar, and the rows of line, column and
// text. Choosing a row (double-click, Enter, F4 and Shift+F4) selects its
// line in the text as an error report does. The pane sits in a splitter
// below the document's panes and remembers its height.
class CResultsPane : public QWidget, public IResultList {
    Q_OBJECT

public:
    explicit CResultsPane(QWidget* pParent = nullptr);
    ~CResultsPane() override;

    // The document whose text the results point into.
    void SetDocument(CQuilletDoc* pDoc) { m_pDoc = pDoc; }
    // Places pBar (a query field, say) between the title and the list; the
    // pane takes it over. Null removes the bar.
    void SetQueryBar(QWidget* pBar);
    QWidget* GetQueryBar() const { return m_pQueryBar; }

    // StartResults forgets both: rows appended with no text take it from
    // fnText when shown, and fnChosen hears of each row chosen before its
    // line is selected.
    void SetRowText(std::function<std::string(size_t nRow)> fnText);
    void SetRowChosen(std::function<void(size_t nRow)> fnChosen) { m_fnRowChosen = std::move(fnChosen); }
    void StartResults(const std::string& strTitle) override;
    void SetResultsTitle(const std::string& strTitle) override;
    void AddResult(int nLine, int nColumn, std::string_view strText) override;
    size_t ResultCount() const override;
    void ShowResults() override;
    void CloseResults() override;

    bool IsOpen() const { return !isHidden(); }
    std::string GetTitle() const;
    // F4 and Shift+F4: the next or previous result after the current one,
    // wrapping around; false when there is none to go to.
    bool GoToNextResult(bool bPrev);
    // Selects row nRow in the list and its line in the text.
    void GoToResult(int nRow);
    int CurrentResult() const;
    QTableView* GetList() const { return m_pList; }
    QToolButton* GetCloseButton() const { return m_pClose; }

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    QSplitter* Splitter() const;
    void RestoreHeight();
    void SaveHeight();
    void ShowLine(int nRow);

    CQuilletDoc* m_pDoc = nullptr;
    CResultsModel* m_pModel;
    QLabel* m_pTitle;
    QToolButton* m_pClose;
    QVBoxLayout* m_pLayout;
    QWidget* m_pQueryBar = nullptr;
    QTableView* m_pList;
    bool m_bSplitterWatched = false;
    std::function<void(size_t nRow)> m_fnRowChosen;
};
