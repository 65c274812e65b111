#pragma once

#include <QFrame>

#include "document/encoding_detector.h"

class QLabel;
class QPushButton;

namespace norvia {

/// The one-line bar above a document that Automatic read in one way while another reads it
/// clearly better: what it reads better as, a button to read it that way, a button to read
/// it so and every such file from now on, and a button to dismiss the bar. The bar changes
/// nothing itself; it deletes itself when any button is clicked.
class CReadFormatBar : public QFrame {
    Q_OBJECT
public:
    /// `offered` is the better reading; `readFormat` and `codePage` the reading in use.
    CReadFormatBar(const EncodingCandidate& offered, ReadFormat readFormat, uint32_t codePage, QWidget* parent = nullptr);

    const EncodingCandidate& offered() const { return offered_; }
    QLabel* message() const { return message_; }
    QPushButton* readButton() const { return read_; }
    QPushButton* dismissButton() const { return dismiss_; }
    QPushButton* alwaysButton() const { return always_; }

signals:
    /// The user asked to read the document as offered().
    void readAsOffered();
    /// The user asked to read the document as offered(), and every file without a signature
    /// as detected from now on.
    void alwaysReadAsDetected();

private:
    EncodingCandidate offered_;
    QLabel* message_;
    QPushButton* read_;
    QPushButton* always_;
    QPushButton* dismiss_;
};

} // namespace norvia
