// The results pane's rows, kept compact and announced in batches.

#include "xmlui/CResultsModel.h"

#include <QMetaObject>

#include <algorithm>
#include <climits>

// Rows go into one vector and their texts end to end into one string, while the view is told of
// them later. Append stores a row and queues a single Publish, which moves the published count up
// to the stored count between the begin and end calls Qt requires. The counts and cells given to
// the view stop at the published count, whereas Text reads any stored row.
void CResultsModel::Clear()
{
    beginResetModel();
    m_arrRows.clear();
    m_arrRows.shrink_to_fit();
    m_strTexts.clear();
    m_strTexts.shrink_to_fit();
    m_nPublished = 0;
    m_fnRowText = nullptr;
    endResetModel();
}

void CResultsModel::Append(int nLine, int nColumn, std::string_view strText)
{
    // The pool's size before the append is where this text starts, so the record comes first: with
    // 2 bytes pooled, "cde" gets start 2 and length 3.
    m_arrRows.push_back({nLine, nColumn, m_strTexts.size(), strText.size()});
    m_strTexts.append(strText);
    if (m_bPublishPending)
        return;
    m_bPublishPending = true;
    QMetaObject::invokeMethod(this, &CResultsModel::Publish, Qt::QueuedConnection);
}

// A view counts its rows in an int; rows beyond that stay stored, unseen.
void CResultsModel::Publish()
{
    // Lowered before the early return, so that the next Append can queue another call.
    m_bPublishPending = false;
    const int nCount = static_cast<int>(std::min<size_t>(m_arrRows.size(), INT_MAX));
    if (nCount <= m_nPublished)
        return;
    // The last row is inclusive: with 3 rows published and 5 stored, rows 3 to 4 are announced.
    beginInsertRows(QModelIndex(), m_nPublished, nCount - 1);
    m_nPublished = nCount;
    endInsertRows();
}

std::string CResultsModel::Text(size_t nRow) const
{
    const RESULTROW& row = m_arrRows[nRow];
    // Length 0 marks a row stored without text; with no function set it reads as an empty string.
    if (row.nTextLength == 0 && m_fnRowText)
        return m_fnRowText(nRow);
    return m_strTexts.substr(row.nTextStart, row.nTextLength);
}

int CResultsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_nPublished;
}

int CResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : COLUMN_COUNT;
}

QVariant CResultsModel::data(const QModelIndex& index, int nRole) const
{
    if (!index.isValid() || index.row() >= m_nPublished)
        return {};
    const auto nRow = static_cast<size_t>(index.row());
    switch (nRole) {
    case Qt::DisplayRole:
        return CellText(nRow, index.column());
    case Qt::ToolTipRole:
        return index.column() == COL_TEXT ? CellText(nRow, COL_TEXT) : QVariant();
    case Qt::AccessibleTextRole:
        // The row's text is filled in last, so a "%1" inside it stays as it is.
        return QStringLiteral("Line %1, column %2: %3")
            .arg(Line(nRow))
            .arg(Column(nRow))
            .arg(CellText(nRow, COL_TEXT));
    case Qt::TextAlignmentRole:
        return index.column() == COL_TEXT ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QString CResultsModel::CellText(size_t nRow, int nColumn) const
{
    switch (nColumn) {
    case COL_LINE:
        // A line of 0 or less leaves the cell blank.
        return Line(nRow) > 0 ? QString::number(Line(nRow)) : QString();
    case COL_COLUMN:
        return Column(nRow) > 0 ? QString::number(Column(nRow)) : QString();
    default: {
        const std::string str = Text(nRow);
        return QString::fromUtf8(str.data(), static_cast<qsizetype>(str.size()));
    }
    }
}

QVariant CResultsModel::headerData(int nSection, Qt::Orientation orientation, int nRole) const
{
    if (orientation != Qt::Horizontal || nRole != Qt::DisplayRole)
        return {};
    switch (nSection) {
    case COL_LINE:
        return QStringLiteral("Line");
    case COL_COLUMN:
        return QStringLiteral("Column");
    case COL_TEXT:
        return QStringLiteral("Text");
    default:
        return {};
    }
}
