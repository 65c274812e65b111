#pragma once

// The temporary file a save writes beside its target before the file takes the target's
// place, and the removal of what saves that died midway left behind.

#include <string>
#include <sys/types.h>

namespace norvia {

/// A new file in a folder for a save to write: in the folder of the target, so that putting
/// it in the target's place is one rename. It has no name until it is complete where the file
/// system allows (O_TMPFILE); elsewhere its name, .norvia-save-<process id>-<eight letters>,
/// tells the process that writes it, which holds a lock on it while it lives. It is removed
/// when it goes out of scope without having taken the target's place.
class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    /// Opens a new file in `folder` for writing with `mode` (less the umask). False with errno
    /// set on failure.
    bool create(const std::string& folder, mode_t mode);
    int fd() const { return fd_; }
    /// Closes the complete file and puts it in the place of `target`, a file of the folder.
    /// False with errno set on failure.
    bool replace(const std::string& target);

private:
    bool openUnnamed(const std::string& folder, mode_t mode);
    /// Gives the unnamed file a name of its own in the folder.
    bool link();
    std::string procPath() const;

    int fd_ = -1;
    std::string folder_;
    /// Empty while the file has no name.
    std::string name_;
};

/// Removes from `folder` the temporary files of saves whose process died before the save
/// ended. A file is left alone while the process its name tells is alive, and while any
/// process holds its lock (a writer whose id names no process here, as one of another pid
/// namespace, still holds it); a name that tells no process is not one of these files.
void removeLeftoversOfSaves(const std::string& folder);

/// Whether a save may write its temporary file without a name where the file system can. On
/// by default; tests turn it off to take the way of file systems that cannot.
void allowUnnamedTemporaryFiles(bool allowed);

} // namespace norvia
