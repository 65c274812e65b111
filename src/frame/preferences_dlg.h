#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>

#include "frame/frame_settings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace norvia {

/// The Preferences dialog: the default read format with its code page, the default edit
/// format, the colours, and how Automatic reads a file without a signature (code page 1252
/// or the detected encoding). OK writes them into the settings given to the constructor (in
/// memory only).
class CPreferencesDlg : public QDialog {
    Q_OBJECT
public:
    CPreferencesDlg(FrameSettings& settings, QWidget* parent = nullptr);

    void OnInitDialog();
    int exec() override;
    void accept() override;

    QComboBox* readFormatBox() const { return readFormat_; }
    QComboBox* editFormatBox() const { return editFormat_; }
    QLineEdit* codePageBox() const { return codePageBox_; }
    QComboBox* coloursBox() const { return colours_; }
    /// Item 0: code page 1252; item 1: the detected encoding.
    QComboBox* unmarkedBox() const { return unmarked_; }
    QCheckBox* restoreSessionBox() const { return restoreSession_; }

    /// Asks for a code page, preselecting `codePage`; true with the choice after OK. The
    /// default opens the code page dialog.
    std::function<bool(int32_t& codePage)> askCodePage;

    /// The code page being edited.
    int32_t codePage = 0;

private:
    void onReadFormatChanged(int index);
    void showCodePage();

    FrameSettings& settings_;
    QComboBox* readFormat_;
    QComboBox* editFormat_;
    QLineEdit* codePageBox_;
    QComboBox* colours_;
    QComboBox* unmarked_;
    QCheckBox* restoreSession_;
    bool initialised_ = false;
};

} // namespace norvia
