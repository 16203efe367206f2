#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// A recovery file in the user's state folder. The process that writes one
// holds it open under an exclusive lock, and its name carries that process's
// id, so two running copies never share a file; a file that nobody holds is
// a leftover of a writer that is gone. Names are made from a hash of the
// original's path, never from the path itself. Failures leave errno set.
class CRecoveryFile {
public:
    CRecoveryFile() = default;
    // Closes the file and lets go of the lock; the file stays. A rewrite
    // still going on is given up.
    ~CRecoveryFile();
    CRecoveryFile(const CRecoveryFile&) = delete;
    CRecoveryFile& operator=(const CRecoveryFile&) = delete;

    // $XDG_STATE_HOME/OrrinQuillet/Quillet, with ~/.local/state when the
    // variable is unset or not an absolute path.
    static std::string Directory();
    // What the file names of an original start with; "untitled" for none.
    static std::string KeyOf(const std::string& strOriginal);
    // Whether the bytes of a rewrite's new file hold a whole new content.
    using WholeTest = std::function<bool(std::string_view bytes)>;
    // The leftovers whose names start with strKey (all when it is empty),
    // newest first, each open and locked by this process, those set aside
    // included. The new file of a rewrite cut short takes the old one's
    // place when fnIsWhole says it is whole, and is deleted otherwise.
    static std::vector<std::unique_ptr<CRecoveryFile>> FindLeftovers(const std::string& strKey,
                                                                     const WholeTest& fnIsWhole);

    // A new file of this process for strKey, holding bytes, durable on return.
    bool Create(const std::string& strKey, std::string_view bytes);
    // Adds bytes and makes them durable; on failure the file keeps its old end.
    bool Append(std::string_view bytes);
    // Replacing the whole content goes through a new file, which takes the
    // old one's place only once it is complete and synced: a crash
    // meanwhile leaves the old content whole. StartRewrite makes the new
    // file, WriteRewrite fills it (only the system's cache), CommitRewrite
    // leaves the wait for the disk and the rename to a worker thread, and
    // FinishRewrite takes the result. Nothing else may be written between
    // StartRewrite and FinishRewrite or AbandonRewrite.
    bool StartRewrite();
    bool WriteRewrite(const char* pch, size_t nLen);
    bool CommitRewrite();
    // While the worker waits for the disk: adds bytes after the new content,
    // in the system's cache (the first Append after FinishRewrite makes them
    // durable); on failure the new file keeps its old end.
    bool AppendToRewrite(std::string_view bytes);
    bool IsRewriting() const { return m_rewrite.joinable(); }
    uint64_t RewriteSize() const { return m_nNewSize; }
    // The worker has ended: FinishRewrite will not wait.
    bool IsRewriteDone() const { return m_bRewriteDone.load(std::memory_order_acquire); }
    // Waits for the worker; true when the file now holds the new content.
    bool FinishRewrite();
    // Gives the new file up, waiting for the worker if there is one.
    void AbandonRewrite();
    // Deletes the file, giving up a rewrite still going on.
    void Remove();
    // Marks a leftover to be offered only once its original can be read
    // again; false when it keeps its plain name.
    bool SetAside();
    bool IsSetAside() const;

    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Path() const { return m_strPath; }
    uint64_t Size() const { return m_nSize; }
    bool ReadAll(std::string& strBytes) const;
    // Nanoseconds since the epoch of the last write.
    int64_t ModifiedTime() const;

private:
    bool TakeLeftover(const std::string& strPath);
    bool TakeNewFileName();
    void Close();
    std::string NameWith(const char* pszSuffix) const;
    void SyncReplacement();

    std::string m_strPath;
    int m_fd = -1;
    uint64_t m_nSize = 0;
    // A rewrite: the worker, the new file and its size, and how it ended.
    std::thread m_rewrite;
    int m_fdNew = -1;
    uint64_t m_nNewSize = 0;
    std::atomic<bool> m_bRewriteDone{false};
    int m_nRewriteError = 0;
};
