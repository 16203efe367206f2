// Creating, loading, discarding and saving the whole text.
#include "textbuffer/CTextBuffer.h"

#include "textbuffer/ContentHash.h"
#include "textbuffer/CTextDecoder.h"
#include "textbuffer/CTextEncoder.h"
#include "textbuffer/CTextFileReader.h"
#include "textbuffer/LineSplitter.h"
#include "textbuffer/TextConverter.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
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

// The start of a file, which tells its encoding.
constexpr size_t kDeclarationLength = 1024;
// Bytes of a file in another encoding read and decoded at a time, so that
// they and their text stay in the cache.
constexpr size_t kDecodePiece = size_t(256) << 10;

// At most three UTF-8 bytes a byte, a little more for the few encodings
// that give two characters for two bytes; untouched room of a mapped block
// costs nothing.
size_t RoomFor(size_t nBytes) { return nBytes * 3 + 64; }

// What a load has of the file: its bytes, or the text decoded from them.
struct LOADEDFILE {
    CLargeBytes bytes;
    TEXTENCODING encoding;
    CContentHash hash;    // of the file's bytes
    size_t nRead = 0;     // bytes of the file that the hash covers
    size_t nLineFeeds = 0; // in bytes
};

// Reads the rest of a file whole after its start, then hashes it and
// counts its lines: the first two of the load's three passes.
bool ReadBytes(CTextFileReader& file, std::string_view start, LOADEDFILE& loaded, const ReadStep& step)
{
    const ReadStep readStep = [&step](size_t nDone, size_t nTotal) { return step(nDone, 3 * nTotal); };
    if (!file.ReadRest(loaded.bytes, start, step ? readStep : step))
        return false;
    const char* const pch = loaded.bytes.data();
    loaded.hash = CContentHash();
    loaded.nRead = loaded.bytes.size();
    loaded.nLineFeeds = 0;
    const auto scan = [&](size_t nFrom, size_t nTo) {
        loaded.hash.Add(pch + nFrom, nTo - nFrom);
        loaded.nLineFeeds += CLineSplitter::CountLineFeeds(pch + nFrom, nTo - nFrom);
        return true;
    };
    return InPieces(loaded.nRead, 1, step, scan);
}

enum class DECODED { TEXT, NOT_EXACTLY, FAILED };

// Reads the rest of a file in pieces, hashing each and decoding it into
// UTF-8 text, which is never a copy of the file's bytes beside them; these
// count as the first two passes of the load.
DECODED DecodeFile(CTextFileReader& file, std::string_view start, CTextDecoder& decoder, LOADEDFILE& loaded,
                   const ReadStep& step)
{
    if (!decoder.IsOpen())
        return DECODED::NOT_EXACTLY;
    loaded.hash.Add(start.data(), start.size());
    loaded.nRead = start.size();
    std::string strPiece(kDecodePiece, '\0');
    std::string_view piece = start.substr(std::min(start.size(), loaded.encoding.ByteOrderMarkLength()));
    bool bLast = start.size() < kDeclarationLength;
    CLargeBytes& text = loaded.bytes;
    text.resize(RoomFor(file.Size()));
    size_t nText = 0;
    for (;;) {
        const size_t nFrom = nText;
        if (!decoder.Decode(piece.empty() ? strPiece.data() : piece.data(), piece.size(), bLast, text, nText))
            return DECODED::NOT_EXACTLY;
        loaded.nLineFeeds += CLineSplitter::CountLineFeeds(text.data() + nFrom, nText - nFrom);
        if (bLast)
            break;
        if (step && !step(2 * loaded.nRead, 3 * file.Size())) {
            errno = ECANCELED;
            return DECODED::FAILED;
        }
        size_t nRead = 0;
        if (!file.Read(strPiece.data(), strPiece.size(), nRead))
            return DECODED::FAILED;
        loaded.hash.Add(strPiece.data(), nRead);
        loaded.nRead += nRead;
        piece = std::string_view(strPiece.data(), nRead);
        bLast = nRead < strPiece.size();
    }
    text.resize(nText);
    return DECODED::TEXT;
}

// A file that does not decode exactly is held as its bytes, saying why.
TEXTENCODING ShownAsBytes(const CTextDecoder& decoder, const CLargeBytes& bytes, size_t nMark)
{
    TEXTENCODING encoding;
    encoding.bAsBytes = true;
    const size_t nAt = std::min(bytes.size(), nMark + decoder.FailedAt());
    encoding.nReasonLine = CLineSplitter::CountLineFeeds(bytes.data(), nAt);
    encoding.strReason = decoder.FailureReason(encoding.nReasonLine);
    return encoding;
}

// Reads a file as the XML rules find its encoding: UTF-8 is kept as the
// file's bytes; another encoding is decoded into UTF-8 where that is
// exact, else the bytes are kept and the encoding says why. A byte-order
// mark is never part of a decoded text: it is written again before it.
bool ReadFile(CTextFileReader& file, LOADEDFILE& loaded, const ReadStep& step)
{
    if (step && !step(0, 3 * file.Size())) {
        errno = ECANCELED;
        return false;
    }
    std::string strStart(kDeclarationLength, '\0');
    size_t nStart = 0;
    if (!file.Read(strStart.data(), strStart.size(), nStart))
        return false;
    strStart.resize(nStart);
    loaded.encoding = DetectEncoding(strStart);
    if (!loaded.encoding.IsConverted())
        return ReadBytes(file, strStart, loaded, step);
    CTextDecoder decoder(loaded.encoding.strName);
    switch (DecodeFile(file, strStart, decoder, loaded, step)) {
    case DECODED::TEXT:
        return true;
    case DECODED::FAILED:
        return false;
    case DECODED::NOT_EXACTLY:
        break;
    }
    const size_t nMark = loaded.encoding.ByteOrderMarkLength();
    if (!file.Rewind() || !ReadBytes(file, {}, loaded, step))
        return false;
    loaded.encoding = ShownAsBytes(decoder, loaded.bytes, nMark);
    return true;
}

// Whether pNext begins right after the one or two CR and LF bytes at pEnd.
bool OnlyLineEndBetween(const char* pEnd, const char* pNext)
{
    const uintptr_t nGap = reinterpret_cast<uintptr_t>(pNext) - reinterpret_cast<uintptr_t>(pEnd);
    if (nGap == 0 || nGap > 2)
        return false;
    return std::all_of(pEnd, pEnd + nGap, [](char ch) { return ch == '\r' || ch == '\n'; });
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

// The file is read whole, then hashed (or, in another encoding, read,
// hashed and decoded a piece at a time) and split into lines, so that a
// failure at any point leaves the buffer as it was. Each of the three
// passes reports to step as a third of the load.
bool CTextBuffer::LoadText(const char* pszPath, int nLineEnd, const ReadStep& step)
{
    CheckLineEnd(nLineEnd, true);
    try {
        CTextFileReader file;
        LOADEDFILE loaded;
        if (!file.Open(pszPath) || !ReadFile(file, loaded, step))
            return false;
        const size_t nSkip = loaded.encoding.IsConverted() ? 0 : loaded.encoding.ByteOrderMarkLength();
        char* const pText = loaded.bytes.data() + nSkip;
        const size_t nText = loaded.bytes.size() - nSkip;
        if (nLineEnd == LINEEND_DETECT)
            nLineEnd = CLineSplitter::DetectLineEnd(pText, nText);
        TextLineTable arrLines;
        CLineSplitter splitter(pText, nText, nLineEnd, arrLines);
        const auto split = [&splitter](size_t, size_t nTo) { return splitter.SplitTo(nTo); };
        if (!splitter.Reserve(loaded.nLineFeeds) || !InPieces(nText, 2, step, split))
            return false;
        ReplaceText(std::move(arrLines), std::move(loaded.bytes), nLineEnd, file.IsReadOnly());
        m_encoding = loaded.encoding;
        m_loadedFile = file.Identity();
        m_loadedFile.nSize = loaded.nRead; // what the hash covers, should the file have grown meanwhile
        m_nLoadedHash = loaded.hash.Value();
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

// Lines that follow each other in memory with only their line end between
// them, as loaded lines do, are tried as one run: a call a line would cost
// more than the trying. The line ends are ASCII, which every encoding
// holds, and no character spans one.
bool CTextBuffer::IsEncodable(CPoint* pUnencodable) const
{
    if (!m_encoding.IsConverted())
        return true;
    const std::unique_ptr<ITextConverter> pEncoder = OpenTextConverter(m_encoding.strName.c_str(), "UTF-8");
    if (!pEncoder)
        return false;
    const auto lineEnd = [this](int nLine) { return m_arrLines[nLine].pchText + m_arrLines[nLine].nTextLen; };
    for (int nFirst = 0; nFirst < LineCount();) {
        int nLast = nFirst;
        while (nLast + 1 < LineCount() && OnlyLineEndBetween(lineEnd(nLast), m_arrLines[nLast + 1].pchText))
            ++nLast;
        const char* const pRun = m_arrLines[nFirst].pchText;
        const size_t nRun = static_cast<size_t>(lineEnd(nLast) - pRun);
        const char* const pStop = pRun + pEncoder->Convertible(pRun, nRun);
        if (pStop < pRun + nRun) {
            int nLine = nFirst;
            while (pStop > lineEnd(nLine))
                ++nLine;
            if (pUnencodable)
                *pUnencodable = CPoint(static_cast<int>(pStop - m_arrLines[nLine].pchText), nLine);
            return false;
        }
        nFirst = nLast + 1;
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
