#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace norvia {

class ChildFrameFactory;
class CMainFrame;
class CNorviaDoc;
class CodePageChooser;
struct EncodingCandidate;
struct EncodingReport;

/// What the editor tells about the encoding of a document: the bar that offers a clearly
/// better read format for a file that Automatic read, the detector's report (Detect
/// Encoding), and the question before a Convert Bytes To that would lose characters.
class EncodingInsight {
public:
    enum LossAnswer {
        ConvertAnyway,
        ShowFirst,
        CancelConversion
    };

    EncodingInsight(CMainFrame& frame, ChildFrameFactory& windows);

    /// For a document just opened with Automatic: when the detector finds a clearly better
    /// reading, a bar above the document in `window` offers it. Nothing changes until the
    /// bar's Read button is clicked; then the document's own Read Bytes As command reads it
    /// so, as one undo step. Its Always button does the same for a file without a signature
    /// and sets the preference to read such files as detected; with that preference such a
    /// file is read so at once (one undo step back to code page 1252) and no bar shows. The
    /// bar goes away when the document is read another way.
    void offerBetterReadFormat(CNorviaDoc& doc, QWidget* window);
    /// offerBetterReadFormat() for a document just opened: at once for a small one; for a
    /// large one, whose detection takes long enough to see, once its window has painted and
    /// on a thread of its own, so that the document shows first and takes input while the
    /// detector reads it, and the bar follows.
    void offerBetterReadFormatOnceShown(CNorviaDoc& doc, QWidget* window);

    /// A Convert Bytes To command (1069..1075) on the active document: the target code page
    /// is asked first for Codepage; when the target cannot write everything, the user is
    /// asked whether to convert anyway, to see the first character that would be lost (it is
    /// selected, nothing is converted), or to cancel. A result that would not fit in memory
    /// converts nothing and is told as the frame tells a file error. False for any other
    /// command.
    bool convertBytes(int id);

    /// Detect Encoding: the report on the active document (run by the frame's runDialog); the
    /// offset of a row's first malformed unit chosen in it selects the character there, a
    /// reading chosen in it reads the document so, as Read Bytes As does.
    void showDetectionReport();

    // ---- what the user is asked; replaceable so that tests need no modal boxes ----
    /// The question about a lossy conversion, with its text.
    std::function<LossAnswer(const QString& text)> askLoss;
    /// The code page a Codepage conversion goes to; the preselected one when cancelled.
    std::function<uint32_t(uint32_t preselected)> chooseTargetCodePage;

private:
    /// The bar for `doc` in `window` from the detector's `report` on its bytes.
    void offerReading(CNorviaDoc& doc, QWidget* window, const EncodingReport& report);
    /// Runs `run`, in which `doc` gets `codePage` as the answer when it asks for a code page.
    void answeringCodePage(CNorviaDoc& doc, uint32_t codePage, const std::function<void()>& run);
    /// Reads `doc` as `reading` says, by its own Read Bytes As command (one undo step).
    void readAs(CNorviaDoc& doc, const EncodingCandidate& reading);
    /// Selects character `index` in the active view of the active document.
    void selectInActiveView(int64_t index);

    CMainFrame& frame_;
    ChildFrameFactory& windows_;
};

} // namespace norvia
