#pragma once

#include <QDialog>

namespace norvia {

/// The about box: the program's name and version, the copyright, and two links whose
/// clicks run Help > Homepage and Help > Forums through `openCommand`.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

signals:
    /// ID_HELP_HOMEPAGE or ID_HELP_FORUMS.
    void openCommand(int id);
};

} // namespace norvia
