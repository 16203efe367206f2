#pragma once

#include <QAbstractTableModel>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The rows of the results pane: line, column and text, kept compact (one
// record and a span of one text pool per row). Rows are stored as they
// come and announced to the view in batches, at the next turn of the event
// loop, so that a million results cost the view a handful of updates.
class CResultsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum { COL_LINE, COL_COLUMN, COL_TEXT, COLUMN_COUNT };

    // A row's text read when it is shown, for lists of millions of rows
    // that would not fit as texts.
    using RowText = std::function<std::string(size_t nRow)>;

    // Clear also forgets the row text.
    void Clear();
    void Append(int nLine, int nColumn, std::string_view strText);
    // Rows appended without a text take theirs from fnText.
    void SetRowText(RowText fnText) { m_fnRowText = std::move(fnText); }
    // Announces the rows stored since the last announcement.
    void Publish();
    // Every row stored, announced or not.
    size_t Count() const { return m_arrRows.size(); }
    int Line(size_t nRow) const { return m_arrRows[nRow].nLine; }
    int Column(size_t nRow) const { return m_arrRows[nRow].nColumn; }
    std::string Text(size_t nRow) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int nRole) const override;
    QVariant headerData(int nSection, Qt::Orientation orientation, int nRole) const override;

private:
    struct RESULTROW {
        int nLine;
        int nColumn;
        size_t nTextStart;
        size_t nTextLength;
    };

    QString CellText(size_t nRow, int nColumn) const;

    std::vector<RESULTROW> m_arrRows;
    std::string m_strTexts;
    int m_nPublished = 0;
    bool m_bPublishPending = false;
    RowText m_fnRowText;
};
