#pragma once

#include <string>

// The record of a named temporary file that a save puts beside its target,
// kept in a folder of the user's state, so that a save killed half-way
// leaves nothing there for good: the next start removes the temporary files
// of savers that are gone. A saver holds its record open under an exclusive
// lock from before the temporary file is made until it is renamed or
// removed; a record that nobody holds belongs to a dead saver. A record is
// complete when it has its final name, since it is filled under a name of
// its own first.
class CPendingSave {
public:
    CPendingSave() = default;
    ~CPendingSave() { Forget(); }
    CPendingSave(const CPendingSave&) = delete;
    CPendingSave& operator=(const CPendingSave&) = delete;

    // Where the records go; none are kept while it is empty.
    static void SetFolder(std::string strFolder);
    static const std::string& Folder();
    // Removes the temporary files and records of savers that are gone;
    // those of savers still running stay.
    static void RemoveAbandoned();

    // Records strTemp, which is about to be made; false (errno set) when no
    // record could be kept, which leaves the save to go on without one.
    bool Record(const std::string& strTemp);
    // The temporary file is gone: the record goes too.
    void Forget();

private:
    std::string m_strRecord;
    int m_fd = -1;
};
