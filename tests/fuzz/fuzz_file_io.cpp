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

#include <fcntl.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document/codepage/codepage.h"
#include "document/encoding_detector.h"
#include "document/norvia_doc.h"
#include "fuzz_input.h"

using namespace norvia;

namespace {

/// The faults of one run: each call on a file of the folder takes the next byte, which picks
/// what the call does (0 when they are used up: it works).
struct FaultPlan {
    std::string folder;
    bool armed = false;
    std::string bytes;
    std::size_t next = 0;
    /// A fault was injected that the program may not ride over (a full disk, an I/O error).
    bool hardFault = false;

    uint8_t take() { return next < bytes.size() ? static_cast<uint8_t>(bytes[next++]) : 0; }
};

FaultPlan plan;

bool insideFolder(const char* path)
{
    return path && !plan.folder.empty() && std::strncmp(path, plan.folder.c_str(), plan.folder.size()) == 0;
}

/// Whether faults apply to descriptor `fd`: while armed, for a file of the folder.
bool faulted(int fd)
{
    if (!plan.armed || fd < 0)
        return false;
    char link[64];
    char target[PATH_MAX + 1];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, target, PATH_MAX);
    if (length <= 0)
        return false;
    target[length] = '\0';
    return insideFolder(target);
}

/// Fails the call with `error`: -1 with errno set.
long failWith(int error, bool hard)
{
    plan.hardFault = plan.hardFault || hard;
    errno = error;
    return -1;
}

} // namespace

// The seam: these calls of the C library are answered here first, for the program's code and
// the libraries alike, and passed on to the kernel unless a fault is due.
extern "C" {

ssize_t read(int fd, void* buffer, size_t count)
{
    if (faulted(fd) && count > 0) {
        switch (plan.take() % 6) {
        case 3: count = std::max<size_t>(1, count / 2); break;
        case 4: return failWith(EINTR, false);
        case 5: return failWith(EIO, true);
        default: break;
        }
    }
    return syscall(SYS_read, fd, buffer, count);
}

ssize_t write(int fd, const void* buffer, size_t count)
{
    if (faulted(fd) && count > 0) {
        switch (plan.take() % 8) {
        case 3: count = std::max<size_t>(1, count / 2); break;
        case 4: return failWith(EINTR, false);
        case 5: return failWith(ENOSPC, true);
        case 6: return failWith(EIO, true);
        case 7: return failWith(EDQUOT, true);
        default: break;
        }
    }
    return syscall(SYS_write, fd, buffer, count);
}

ssize_t copy_file_range(int in, loff_t* inOffset, int out, loff_t* outOffset, size_t count, unsigned flags)
{
    if (faulted(out)) {
        switch (plan.take() % 5) {
        case 2: return failWith(EXDEV, false); // a file system that cannot: copied by hand
        case 3: return failWith(ENOSPC, true);
        case 4: count = std::max<size_t>(1, count / 2); break;
        default: break;
        }
    }
    return syscall(SYS_copy_file_range, in, inOffset, out, outOffset, count, flags);
}

int fsync(int fd)
{
    if (faulted(fd) && plan.take() % 4 == 3)
        return static_cast<int>(failWith(EIO, true));
    return static_cast<int>(syscall(SYS_fsync, fd));
}

int fdatasync(int fd)
{
    if (faulted(fd) && plan.take() % 4 == 3)
        return static_cast<int>(failWith(EIO, true));
    return static_cast<int>(syscall(SYS_fdatasync, fd));
}

int ftruncate(int fd, off_t length) noexcept
{
    if (faulted(fd) && plan.take() % 4 == 3)
        return static_cast<int>(failWith(ENOSPC, true));
    return static_cast<int>(syscall(SYS_ftruncate, fd, length));
}

int close(int fd)
{
    // The descriptor is gone all the same, as on Linux.
    const bool fail = faulted(fd) && plan.take() % 8 == 7;
    const auto result = static_cast<int>(syscall(SYS_close, fd));
    return fail ? static_cast<int>(failWith(EIO, true)) : result;
}

int rename(const char* from, const char* to) noexcept
{
    if (plan.armed && insideFolder(to) && plan.take() % 4 == 3)
        return static_cast<int>(failWith(ENOSPC, true));
    return static_cast<int>(syscall(SYS_rename, from, to));
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept
{
    if (plan.armed && insideFolder(to) && plan.take() % 4 == 3)
        return static_cast<int>(failWith(ENOSPC, true));
    return static_cast<int>(syscall(SYS_linkat, fromFolder, from, toFolder, to, flags));
}

} // extern "C"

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

    plan = FaultPlan{folder.string(), true, faults};
    CNorviaDoc doc;
    if (flags & 2)
        doc.setMapFilesFrom(1);
    const FileError loaded = doc.loadFile(source.string(), reading);
    plan.armed = false;
    if (loaded != FileError::None) {
        FUZZ_CHECK(plan.hardFault && loaded != FileError::Cancelled);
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
    plan.hardFault = false;
    plan.armed = true;
    const FileError error = doc.saveFile(target.string());
    plan.armed = false;
    if (error == FileError::None) {
        FUZZ_CHECK(contentsOf(target) == saved);
    } else {
        FUZZ_CHECK(plan.hardFault && error != FileError::Cancelled);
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
