/*
 * Runs poppler's pdfinfo and pdftotext on a PDF file and turns their output into a page count,
 * plain text or a list of words with their places. Everything goes through Run, which gives an
 * empty string on failure. A failed tool therefore shows as -1 pages, an empty text or a layout
 * without words. Both programs must be found on the search path.
 */
#include "PdfReader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace {

QString Run(const QString& strProgram, const QStringList& arrArgs)
{
    QProcess process;
    process.start(strProgram, arrArgs);
    // waitForFinished is false both when the program could not start and when it takes over 60
    // seconds.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The ampersand comes last: done first, "&amp;lt;" would turn into "&lt;" and then wrongly into
// "<".
QString Unescaped(QString str)
{
    return str.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

} // namespace

std::vector<PdfWord> PdfLayout::Page(int nPage) const
{
    std::vector<PdfWord> arrPage;
    for (const PdfWord& word : arrWords) {
        if (word.nPage == nPage)
            arrPage.push_back(word);
    }
    return arrPage;
}

// The pointer leads into arrWords, so it is good only while this layout lives and its words are
// not changed.
const PdfWord* PdfLayout::Find(const std::string& strText) const
{
    for (const PdfWord& word : arrWords) {
        if (word.strText == strText)
            return &word;
    }
    return nullptr;
}

int PdfPageCount(const std::string& strPath)
{
    const QString strInfo = Run(QStringLiteral("pdfinfo"), {QString::fromStdString(strPath)});
    // With the multiline option ^ and $ match at each line, so the entry is found anywhere in the
    // output.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                                             QRegularExpression::MultilineOption)
                                              .match(strInfo);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

std::string PdfText(const std::string& strPath, int nPage)
{
    QStringList arrArgs;
    // Giving the same number as first and last page limits the output to that page.
    if (nPage > 0)
        arrArgs << QStringLiteral("-f") << QString::number(nPage) << QStringLiteral("-l") << QString::number(nPage);
    // The final "-" sends the text to standard output, where Run picks it up.
    arrArgs << QString::fromStdString(strPath) << QStringLiteral("-");
    return Run(QStringLiteral("pdftotext"), arrArgs).toStdString();
}

PdfLayout PdfWords(const std::string& strPath)
{
    const QString strHtml = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QString::fromStdString(strPath), QStringLiteral("-")});
    static const QRegularExpression s_page(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    // Works on one line at a time and relies on each word element being on a line of its own.
    static const QRegularExpression s_word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">(.*)</word>"));
    PdfLayout layout;
    int nPage = 0;
    for (const QString& strLine : strHtml.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch page = s_page.match(strLine);
        if (page.hasMatch()) {
            // A page's element comes before its words, so the running count is the page number of
            // the words that follow.
            ++nPage;
            // Each page overwrites the size, so the layout ends up with that of the last page.
            layout.dPageWidth = page.captured(1).toDouble();
            layout.dPageHeight = page.captured(2).toDouble();
            continue;
        }
        const QRegularExpressionMatch word = s_word.match(strLine);
        if (word.hasMatch())
            layout.arrWords.push_back({Unescaped(word.captured(5)).toStdString(), nPage, word.captured(1).toDouble(),
                                       word.captured(2).toDouble(), word.captured(3).toDouble(),
                                       word.captured(4).toDouble()});
    }
    return layout;
}
