// Loading and saving through a file system that fails: the calls the loader and the saver
// make on the files of a folder of this program's own are answered now and then with a short
// read or write, an interruption (EINTR), a full disk (ENOSPC, EDQUOT) or an input/output
// error, as the input says. A load either gives the file's bytes exactly or fails and leaves
// the document as it was; a save either writes the document's bytes and succeeds, or fails
// and leaves the file on disk as it was (its old bytes, or no file), never a mixture, and no
// other file behind it. Short reads and writes and interruptions never fail either. The
// encoding detector's report on the loaded bytes is well formed: every candidate once, best
// first, its counts within the bytes it read, the best one's malformed units those of the
// document read that way.
//
// Input: a flags byte (an old file at the path saved to, the file mapped, saved over the
// file loaded, an edit before the save), a read format byte, a fault count byte and as many
// fault bytes, an old file length byte and as many bytes; then the file's bytes.

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/file_faults.h"
#include "document/codepage/codepage.h"
#include "document/encoding_detector.h"
#include "document/norvia_doc.h"
#include "fuzz_input.h"

using namespace norvia;
using test::FileCall;
using test::FileFault;

namespace {

/// The faults of one run: each call on a file of the folder takes the next byte, which picks
/// what the call does (0 when they are used up: it works).
class FaultScript {
public:
    explicit FaultScript(std::string bytes) : bytes_(std::move(bytes)) {}

    FileFault next(FileCall call)
    {
        const uint8_t b = next_ < bytes_.size() ? static_cast<uint8_t>(bytes_[next_++]) : 0;
        switch (call) {
        case FileCall::Read: return pick(b % 6, {{}, {}, {}, shortened(), failing(EINTR), failing(EIO)});
        case FileCall::Write:
            return pick(b % 8, {{}, {}, {}, shortened(), failing(EINTR), failing(ENOSPC), failing(EIO), failing(EDQUOT)});
        case FileCall::CopyRange: // EXDEV: a file system that cannot, copied by hand
            return pick(b % 5, {{}, {}, failing(EXDEV), failing(ENOSPC), shortened()});
        case FileCall::Close: return pick(b % 8, {{}, {}, {}, {}, {}, {}, {}, failing(EIO)});
        case FileCall::Truncate:
        case FileCall::Replace: return pick(b % 4, {{}, {}, {}, failing(ENOSPC)});
        case FileCall::Sync: return pick(b % 4, {{}, {}, {}, failing(EIO)});
        }
        return {};
    }
    /// A fault was injected that the program may not ride over (a full disk, an I/O error).
    bool hardFault() const { return hardFault_; }
    void forgetHardFaults() { hardFault_ = false; }

private:
    static FileFault shortened() { return {FileFault::Short, 0}; }
    static FileFault failing(int error) { return {FileFault::Fail, error}; }
    FileFault pick(std::size_t k, std::initializer_list<FileFault> choices)
    {
        const FileFault fault = choices.begin()[k];
        hardFault_ = hardFault_ || (fault.kind == FileFault::Fail && fault.error != EINTR && fault.error != EXDEV);
        return fault;
    }

    std::string bytes_;
    std::size_t next_ = 0;
    bool hardFault_ = false;
};

} // namespace

namespace {

namespace fs = std::filesystem;

const ReadFormatDefaults kReadings[] = {
    {ReadFormat::Automatic, 0},
    {ReadFormat::Codepage, 1252},
    {ReadFormat::Codepage, 932},
    {ReadFormat::Utf8, 0},
    {ReadFormat::Utf16, 0},
    {ReadFormat::Utf32BE, 0},
    {ReadFormat::SourceCode, 0},
};

/// The folder of this process's files, made at the first run and removed at the end: in
/// memory where the system has a file system there (flushing to a disk would take most of the
/// time), else with the other temporary files.
class OwnFolder {
public:
    OwnFolder()
    {
        for (const fs::path& parent : {fs::path("/dev/shm"), fs::temp_directory_path()}) {
            path_ = (parent / "norvia-fuzz-io-XXXXXX").string();
            if (::mkdtemp(path_.data()))
                return;
        }
        std::abort();
    }
    ~OwnFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const std::string& ownFolder()
{
    static const OwnFolder folder;
    return folder.path();
}

std::string contentsOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
}

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

/// The detector's report on `bytes` is well formed, and its best reading's malformed units are
/// those the document finds reading the bytes that way.
void checkReport(const EncodingReport& report, std::string_view bytes, bool whole)
{
    FUZZ_CHECK(report.totalBytes == static_cast<int64_t>(bytes.size()));
    FUZZ_CHECK(report.bytesRead >= 0 && report.bytesRead <= report.totalBytes);
    FUZZ_CHECK(!whole || !report.sampled());
    FUZZ_CHECK(!report.candidates.empty());
    std::set<std::pair<ReadFormat, uint32_t>> seen;
    const auto& installed = codepage::installedCodePages();
    for (std::size_t k = 0; k < report.candidates.size(); ++k) {
        const EncodingCandidate& c = report.candidates[k];
        FUZZ_CHECK(c.readFormat != ReadFormat::Automatic);
        FUZZ_CHECK(c.readFormat == ReadFormat::Codepage ? installed.count(c.codePage) == 1 && c.codePage != 65001
                                                        : c.codePage == 0);
        FUZZ_CHECK(seen.insert({c.readFormat, c.codePage}).second);
        FUZZ_CHECK(c.confidence >= 0 && c.confidence <= 100);
        FUZZ_CHECK(c.malformed >= 0 && c.malformed <= report.bytesRead);
        FUZZ_CHECK((c.malformed == 0) == (c.firstMalformed == -1));
        FUZZ_CHECK(c.firstMalformed < report.totalBytes);
        if (k > 0) {
            const EncodingCandidate& before = report.candidates[k - 1];
            FUZZ_CHECK(before.confidence > c.confidence ||
                       (before.confidence == c.confidence && before.netEvidence >= c.netEvidence));
        }
    }
    if (!whole)
        return;
    const EncodingCandidate& best = report.candidates.front();
    CNorviaDoc doc;
    std::string copy(bytes);
    doc.swapBytes(copy);
    doc.setReadFormat(best.readFormat, best.codePage);
    doc.rebuildIndex();
    int64_t malformed = 0;
    int64_t first = -1;
    std::string scratch;
    for (int64_t i = 0; i < doc.charCount(); ++i) {
        const std::string_view unit = doc.charBytes(i, scratch);
        if (isMalformedChar(doc.effectiveReadFormat(), reinterpret_cast<const uint8_t*>(unit.data()), unit.size(),
                            doc.quoteStateAt(i), doc.codePageTables())) {
            int64_t length = 0;
            int64_t offset = 0;
            doc.charSpan(i, length, offset);
            first = first < 0 ? offset : first;
            ++malformed;
        }
    }
    FUZZ_CHECK(best.malformed == malformed && best.firstMalformed == first);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    const uint8_t flags = input.byte();
    const ReadFormatDefaults reading = kReadings[input.byte() % std::size(kReadings)];
    std::string faults;
    for (int n = input.byte() % 32; n > 0; --n)
        faults += static_cast<char>(input.byte());
    std::string old;
    for (int n = input.byte(); n > 0; --n)
        old += static_cast<char>(input.byte());
    const std::string bytes = input.rest();

    const fs::path folder = ownFolder();
    const fs::path from = folder / "from";
    const fs::path to = folder / "to";
    fs::remove_all(from);
    fs::remove_all(to);
    fs::create_directory(from);
    fs::create_directory(to);
    const fs::path source = from / "file";
    const bool overItself = flags & 4;
    const fs::path target = overItself ? source : to / "file";
    writeFile(source, bytes);
    const bool oldFile = (flags & 1) && !overItself;
    if (oldFile)
        writeFile(target, old);

    FaultScript script(faults);
    const auto faultsOf = [&](FileCall call, const std::string&) { return script.next(call); };
    CNorviaDoc doc;
    if (flags & 2)
        doc.setMapFilesFrom(1);
    test::setFileFaults(folder.string(), faultsOf);
    const FileError loaded = doc.loadFile(source.string(), reading);
    test::clearFileFaults();
    if (loaded != FileError::None) {
        FUZZ_CHECK(script.hardFault() && loaded != FileError::Cancelled);
        FUZZ_CHECK(doc.byteLength() == 0 && doc.charCount() == 0 && doc.GetPathName().empty());
        return 0;
    }
    FUZZ_CHECK(doc.bytes() == bytes);
    checkReport(detectEncoding(doc.bytes(), true), doc.bytes(), true);
    checkReport(detectEncoding(doc.bytes(), false, {16, 16, 2, 8}), doc.bytes(), false);

    if (flags & 8)
        doc.changeBytes(flags >> 4, 1, "edit");
    const std::string saved(doc.bytes());
    const std::string before = overItself ? bytes : old;
    const bool existed = oldFile || overItself;
    script.forgetHardFaults();
    test::setFileFaults(folder.string(), faultsOf);
    const FileError error = doc.saveFile(target.string());
    test::clearFileFaults();
    if (error == FileError::None) {
        FUZZ_CHECK(contentsOf(target) == saved);
    } else {
        FUZZ_CHECK(script.hardFault() && error != FileError::Cancelled);
        if (existed)
            FUZZ_CHECK(contentsOf(target) == before);
        else
            FUZZ_CHECK(!fs::exists(target));
    }
    // Nothing else is left in the folder saved to.
    const std::set<std::string> names = namesIn(target.parent_path());
    FUZZ_CHECK(names == std::set<std::string>{"file"} || (names.empty() && !existed && error != FileError::None));
    return 0;
}
