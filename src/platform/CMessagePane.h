#pragma once

#include <QLabel>

// The status bar's message pane. It shows its text on one line, line
// breaks as blanks, elided in the middle when it does not fit, so that the
// start and the end (an XML report's line and column) stay in view; the
// whole text is then its tooltip. The status bar keeps its height.
class CMessagePane : public QLabel {
    Q_OBJECT

public:
    explicit CMessagePane(QWidget* pParent);

    void SetMessage(const QString& strMessage);
    // Tells assistive tools to read the message out.
    void Announce();
    const QString& Message() const { return m_strMessage; }

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    void ShowFitted();

    QString m_strMessage;
    QString m_strOneLine;
};
