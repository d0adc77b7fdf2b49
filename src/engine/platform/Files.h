#pragma once
// File access for the game: whole-file UTF-8 text, atomic replacement and folder listing. Failures are
// logged and reported through the return value; nothing here throws.
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bg {

class Files {
public:
    // The file's bytes, or none when it cannot be read. A missing file gives none without an error line,
    // so callers that treat "absent" as normal need not test existence first; other failures are logged.
    // Only regular files are read (a link is followed to one): a device or a pipe is refused at once,
    // as is a file larger than `maxBytes`.
    static std::optional<std::string> ReadAllText(const std::string& path,
                                                  size_t maxBytes = std::numeric_limits<size_t>::max());

    // Replaces the file in one step: the text goes to a temporary file in the same folder, is flushed to
    // disk and then renamed over `path`, so a crash or a full disk leaves either the old or the new
    // content, never a mix. Once it returns true the folder is synced too, so the new content survives a
    // power cut. On failure no temporary is left behind and the old file is untouched, unless only that
    // last sync failed: then the new content is in place but reported as not durable.
    // Missing folders are not created. On failure `reason`, when given, gets the system's reason
    // ("Permission denied").
    static bool WriteAllText(const std::string& path, std::string_view text, std::string* reason = nullptr);
    // Adds the text at the end of the file, creating it when missing. One write in append mode, so that
    // lines appended this way never interleave; a failure may leave part of the text (logged, false).
    static bool AppendText(const std::string& path, std::string_view text);

    static bool Exists(const std::string& path);
    static bool IsDirectory(const std::string& path);

    // True when the folder exists afterwards, including when it already did.
    static bool CreateDirectories(const std::string& path);
    // Removes a file or an empty folder. True when nothing is left at `path`, including when nothing
    // was there; a folder with contents is refused.
    static bool Delete(const std::string& path);
    // Moves `from` to `to`, replacing a file at `to`.
    static bool Rename(const std::string& from, const std::string& to);

    // Names (not paths) of the files in `folder` whose names match `pattern`, sorted by name. Folders
    // are not listed. A missing folder gives an empty list without an error line.
    static std::vector<std::string> ListFiles(const std::string& folder, std::string_view pattern);

    // Glob match of a whole name: `*` matches any run of characters, `?` exactly one UTF-8 character,
    // anything else itself (case-sensitive).
    static bool MatchesPattern(std::string_view name, std::string_view pattern);
};

}  // namespace bg
