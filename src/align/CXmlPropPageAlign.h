#pragma once

#include <QWidget>

#include <string>

class QLineEdit;
class QRadioButton;

// The "Alignment Properties" page: one indentation level is a tab or a
// number of spaces. Its values come from the "Indent" settings and go back
// to them both when the page is first shown and when OK accepts it.
class CXmlPropPageAlign : public QWidget {
    Q_OBJECT

public:
    explicit CXmlPropPageAlign(QWidget* pParent = nullptr);

    // Fills the controls from the members, or reads them back into the
    // members (bSaveAndValidate), then writes both to the settings. False,
    // after telling the user why and writing nothing, when a value read
    // back is not acceptable.
    bool UpdateData(bool bSaveAndValidate);

    int m_nSpaces;
    int m_nSymbol; // 0 Tab, 1 Spaces, -1 neither selected

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    bool ExchangeSpaces(bool bSaveAndValidate);
    void ExchangeSymbol(bool bSaveAndValidate);
    bool Fail(const std::string& strMessage);

    QRadioButton* m_pTab;
    QRadioButton* m_pSpaces;
    QLineEdit* m_pSpaceCount;
    bool m_bFilled = false;
};
