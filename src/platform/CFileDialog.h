#pragma once

#include <QFileDialog>

// The file dialog, which also accepts for opening a typed name of a file
// whose name is not UTF-8: Qt neither lists such a file nor finds it under
// its text, but the name as the title shows it leads to it.
class CFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override;
};
