#pragma once

#include <QDialog>

// The About box: the program's name, version and icon.
class CAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit CAboutBox(QWidget* pParent);
};
