/*
 * Puts a file in place by writing its bytes to target + ".tmp" and then moving that file over the
 * target. WriteAll writes and flushes the bytes; MoveFileReplacing performs the one-step replace.
 */
#include "FileReplace.h"

#include <windows.h>

namespace {

bool WriteAll(HANDLE file, const std::string& bytes) {
    // WriteFile takes a DWORD count, so bytes go out at most 1 MiB per call: 2.5 MiB takes three
    // calls of 1, 1 and 0.5 MiB. A short write counts as failure. An empty string writes nothing
    // and only flushes.
    const DWORD kChunk = 1u << 20;
    for (size_t done = 0; done < bytes.size();) {
        const DWORD wanted = bytes.size() - done < kChunk ? static_cast<DWORD>(bytes.size() - done) : kChunk;
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data() + done, wanted, &written, nullptr) || written != wanted) return false;
        done += written;
    }
    return ::FlushFileBuffers(file) != FALSE;
}

}  // namespace

bool MoveFileReplacing(const char* source, const char* target) {
    // With MOVEFILE_WRITE_THROUGH the call returns only once the move is on disk.
    // MOVEFILE_COPY_ALLOWED lets it work across volumes.
    return ::MoveFileExA(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH) !=
           FALSE;
}

bool WriteFileReplacing(const char* target, const std::string& bytes) {
    // A file the user made read-only is not replaced (Windows refuses the move too).
    const DWORD attributes = ::GetFileAttributesA(target);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
    const std::string temporary = std::string(target) + ".tmp";
    // CREATE_ALWAYS truncates a .tmp file left by an earlier attempt.
    HANDLE file = ::CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool written = WriteAll(file, bytes);
    // The handle is closed before the move, because the file was opened with share mode 0.
    const bool closed = ::CloseHandle(file) != FALSE;
    if (written && closed && MoveFileReplacing(temporary.c_str(), target)) return true;
    ::DeleteFileA(temporary.c_str());
    return false;
}
