// Creating, loading, discarding and saving the whole text.
#include "textbuffer/CTextBuffer.h"

#include "textbuffer/ContentHash.h"
#include "textbuffer/CTextEncoder.h"
#include "textbuffer/CUnicodeConverter.h"
#include "textbuffer/LineSplitter.h"
#include "textbuffer/TextDecoding.h"
#include "textbuffer/TextFileReader.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <stdexcept>

namespace {

void CheckLineEnd(int nLineEnd, bool bDetectAllowed)
{
    if (nLineEnd < (bDetectAllowed ? LINEEND_DETECT : LINEEND_CRLF) || nLineEnd > LINEEND_LF)
        throw std::invalid_argument("unknown line-end style");
}

// Room for one piece of the saved text; big enough that writing costs
// little per call, small enough to stay in the cache.
constexpr size_t kWritePiece = size_t(64) << 10;

// Bytes of a loaded text passed over between two steps: a few milliseconds.
constexpr size_t kScanPiece = size_t(1) << 20;

// Runs fnPiece over [0, nLen) a piece at a time, as pass nPass (0-based) of
// three; step hears after each piece how far the load got and may abandon
// it (false, errno ECANCELED). False too when fnPiece fails.
template <typename PieceFunc>
bool InPieces(size_t nLen, size_t nPass, const ReadStep& step, PieceFunc fnPiece)
{
    size_t nFrom = 0;
    do {
        const size_t nTo = nLen - nFrom > kScanPiece ? nFrom + kScanPiece : nLen;
        if (!fnPiece(nFrom, nTo))
            return false;
        if (step && !step(nPass * nLen + nTo, 3 * nLen)) {
            errno = ECANCELED;
            return false;
        }
        nFrom = nTo;
    } while (nFrom < nLen);
    return true;
}

// Finds the encoding of the file's bytes and, where it is not UTF-8 and
// decodes exactly, replaces them with their text in UTF-8; otherwise they
// stay as they are and the encoding says why. A byte-order mark is never
// part of the text: it is written again before it.
TEXTENCODING DecodeText(CLargeBytes& bytes, size_t& nLineFeeds)
{
    constexpr size_t kDeclarationLength = 1024;
    const std::string_view file(bytes.data(), bytes.size());
    TEXTENCODING encoding = DetectEncoding(file.substr(0, kDeclarationLength));
    if (!encoding.IsConverted())
        return encoding;
    CLargeBytes text;
    DECODEFAILURE failure;
    if (!DecodeToUtf8(file.substr(encoding.ByteOrderMarkLength()), encoding.strName, text, failure)) {
        encoding = TEXTENCODING();
        encoding.bAsBytes = true;
        encoding.strReason = failure.strReason;
        encoding.nReasonLine = failure.nLine;
        return encoding;
    }
    CLargeBytes().swap(bytes);
    bytes.swap(text);
    nLineFeeds = CLineSplitter::CountLineFeeds(bytes.data(), bytes.size());
    return encoding;
}

} // namespace

bool CTextBuffer::CreateEmpty(int nLineEnd)
{
    CheckLineEnd(nLineEnd, false);
    TextLineTable arrLines;
    arrLines.emplace_back("", 0);
    ReplaceText(std::move(arrLines), CLargeBytes(), nLineEnd, false);
    m_encoding = TEXTENCODING();
    return true;
}

// The file is read whole, then hashed and split into lines, so that a
// failure at any point leaves the buffer as it was. Each of the three
// passes over the bytes reports to step as a third of the load.
bool CTextBuffer::LoadText(const char* pszPath, int nLineEnd, const ReadStep& step)
{
    CheckLineEnd(nLineEnd, true);
    try {
        CLargeBytes bytes;
        bool bReadOnly = false;
        FILEIDENTITY loaded;
        const ReadStep readStep = [&step](size_t nDone, size_t nTotal) { return step(nDone, 3 * nTotal); };
        if (!ReadTextFile(pszPath, bytes, bReadOnly, loaded, step ? readStep : step))
            return false;
        char* const pch = bytes.data();
        const size_t nLen = bytes.size();
        CContentHash hash;
        size_t nLineFeeds = 0;
        const auto scan = [&](size_t nFrom, size_t nTo) {
            hash.Add(pch + nFrom, nTo - nFrom);
            nLineFeeds += CLineSplitter::CountLineFeeds(pch + nFrom, nTo - nFrom);
            return true;
        };
        if (!InPieces(nLen, 1, step, scan))
            return false;
        loaded.nSize = nLen; // what the hash covers, should the file have grown meanwhile
        const TEXTENCODING encoding = DecodeText(bytes, nLineFeeds);
        const size_t nSkip = encoding.IsConverted() ? 0 : encoding.ByteOrderMarkLength();
        char* const pText = bytes.data() + nSkip;
        const size_t nText = bytes.size() - nSkip;
        if (nLineEnd == LINEEND_DETECT)
            nLineEnd = CLineSplitter::DetectLineEnd(pText, nText);
        TextLineTable arrLines;
        CLineSplitter splitter(pText, nText, nLineEnd, arrLines);
        const auto split = [&splitter](size_t, size_t nTo) { return splitter.SplitTo(nTo); };
        if (!splitter.Reserve(nLineFeeds) || !InPieces(nText, 2, step, split))
            return false;
        ReplaceText(std::move(arrLines), std::move(bytes), nLineEnd, bReadOnly);
        m_encoding = encoding;
        m_loadedFile = loaded;
        m_nLoadedHash = hash.Value();
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return false;
    }
    return true;
}

void CTextBuffer::TakeText(CTextBuffer& loaded)
{
    m_loadedFile = loaded.m_loadedFile;
    m_nLoadedHash = loaded.m_nLoadedHash;
    m_encoding = loaded.m_encoding;
    ReplaceText(std::move(loaded.m_arrLines), std::move(loaded.m_loadedText), loaded.m_nLineEnd, loaded.m_bReadOnly);
    loaded.DiscardAll();
}

// Replacing the text also drops the history: its steps belong to the old one.
void CTextBuffer::ReplaceText(TextLineTable&& arrLines, CLargeBytes&& bytes, int nLineEnd, bool bReadOnly)
{
    m_arrLines = std::move(arrLines);
    m_loadedText = std::move(bytes);
    ClearSteps();
    m_nLineEnd = nLineEnd;
    m_bReadOnly = bReadOnly;
    m_bDirty = false;
    m_nStepPos = 0;
    m_nSavedStepPos = 0;
    m_bGroupStartPending = false;
    m_bGroupOpen = false;
    m_nMaxSteps = 1024;
    NotifyViews(nullptr, nullptr, VU_RELOAD, -1);
}

void CTextBuffer::DiscardAll()
{
    TextLineTable().swap(m_arrLines);
    CLargeBytes().swap(m_loadedText);
    ClearSteps();
}

void CTextBuffer::SavedText(std::string& strText) const
{
    strText.clear();
    const int nLines = LineCount();
    if (nLines == 0 || (nLines == 1 && m_arrLines[0].nTextLen == 0))
        return;
    CopyTextWithLineEnds(0, 0, nLines - 1, m_arrLines[nLines - 1].nTextLen, strText);
}

bool CTextBuffer::WriteSavedText(const WriteFunc& fnWrite, CPoint* pUnencodable) const
{
    const std::string_view mark = m_encoding.ByteOrderMark();
    if (!mark.empty() && !fnWrite(mark.data(), mark.size()))
        return false;
    if (!m_encoding.IsConverted())
        return WriteText(fnWrite);
    CTextEncoder encoder(m_encoding.strName, fnWrite);
    if (WriteText([&encoder](const char* pch, size_t nLen) { return encoder.Write(pch, nLen); }) && encoder.Finish())
        return true;
    if (pUnencodable && encoder.Unencodable() >= 0)
        *pUnencodable = PositionAfter(static_cast<size_t>(encoder.Unencodable()));
    return false;
}

// UTF-16 and UTF-32 hold every character: only bytes that are not UTF-8
// cannot be saved in them. Other encodings are tried.
bool CTextBuffer::IsEncodable(CPoint* pUnencodable) const
{
    if (!m_encoding.IsConverted())
        return true;
    if (!CUnicodeConverter::Converts(m_encoding.strName.c_str()))
        return WriteSavedText([](const char*, size_t) { return true; }, pUnencodable);
    for (int i = 0; i < LineCount(); ++i) {
        const size_t nLen = static_cast<size_t>(m_arrLines[i].nTextLen);
        const size_t nValid = CUnicodeConverter::ValidUtf8(m_arrLines[i].pchText, nLen);
        if (nValid < nLen) {
            if (pUnencodable)
                *pUnencodable = CPoint(static_cast<int>(nValid), i);
            return false;
        }
    }
    return true;
}

// The position nBytes into the saved text.
CPoint CTextBuffer::PositionAfter(size_t nBytes) const
{
    const std::string_view docLineEnd = LineEndText();
    for (int i = 0; i < LineCount(); ++i) {
        const size_t nLen = static_cast<size_t>(m_arrLines[i].nTextLen);
        if (nBytes <= nLen || i + 1 == LineCount())
            return CPoint(static_cast<int>(std::min(nBytes, nLen)), i);
        nBytes -= std::min(nBytes, nLen + LineEndTextIn(m_arrLines[i].dwLineFlags, docLineEnd).size());
    }
    return CPoint();
}

bool CTextBuffer::WriteText(const WriteFunc& fnWrite) const
{
    const std::string_view docLineEnd = LineEndText();
    std::string strPiece;
    strPiece.reserve(kWritePiece);
    for (int i = 0; i < LineCount(); ++i) {
        const TEXTLINE& line = m_arrLines[i];
        const std::string_view lineEnd = LineEndTextIn(line.dwLineFlags, docLineEnd);
        if (strPiece.size() + line.nTextLen + lineEnd.size() > kWritePiece && !strPiece.empty()) {
            if (!fnWrite(strPiece.data(), strPiece.size()))
                return false;
            strPiece.clear();
        }
        if (static_cast<size_t>(line.nTextLen) > kWritePiece) {
            if (!fnWrite(line.pchText, line.nTextLen))
                return false;
        } else {
            strPiece.append(line.pchText, line.nTextLen);
        }
        if (i + 1 < LineCount())
            strPiece.append(lineEnd);
    }
    return strPiece.empty() || fnWrite(strPiece.data(), strPiece.size());
}
