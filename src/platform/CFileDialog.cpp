// The open and save file dialogs.

#include "platform/CFileDialog.h"

#include "platform/CFilePath.h"

#include <sys/stat.h>

// Accepts an open dialog at once when Qt finds no file under the single chosen name but its
// recovered bytes lead to a regular file.
void CFileDialog::accept()
{
    const QStringList files = selectedFiles();
    if (acceptMode() == AcceptOpen && files.size() == 1 && !QFileInfo::exists(files.first())) {
        struct stat st;
        if (stat(CFilePath::FromQt(files.first()).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            QDialog::accept();
            return;
        }
    }
    QFileDialog::accept();
}
