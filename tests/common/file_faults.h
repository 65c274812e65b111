#pragma once

// A file system that fails on demand, for the tests of loading and saving: file_faults.cpp
// stands in front of the C library's calls on open files (read, write, copy_file_range,
// fsync, fdatasync, ftruncate, close) and of rename and linkat, and asks a rule what each call
// on a file inside one folder does. Link it into a test program of its own: it takes those
// calls of the whole program, and passes every other call on to the kernel unchanged.

#include <functional>
#include <string>

namespace norvia::test {

enum class FileCall {
    Read,
    Write,
    /// copy_file_range, judged by the file it writes to.
    CopyRange,
    /// fsync and fdatasync.
    Sync,
    Truncate,
    /// The descriptor is closed all the same, as on Linux, when the call fails.
    Close,
    /// rename and linkat, judged by the new name.
    Replace,
};

/// What one call does: as asked, or half as many bytes (at least one) for a read, a write or
/// a copy, or nothing but failing with `error`.
struct FileFault {
    enum Kind {
        Pass,
        Short,
        Fail
    } kind = Pass;
    int error = 0;
};

/// Decides each call on a file inside the folder: `path` names the file as the system tells
/// it (a folder's descriptor names the folder; an unnamed temporary file ends in
/// "(deleted)").
using FileFaultRule = std::function<FileFault(FileCall call, const std::string& path)>;

/// From now on the calls on files inside `folder` follow `rule`.
void setFileFaults(const std::string& folder, FileFaultRule rule);
/// Every call passes again.
void clearFileFaults();

} // namespace norvia::test
