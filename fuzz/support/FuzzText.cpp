/*
 * Passes the bytes through one memory file that is kept for the whole process and rewritten on
 * each call.
 */
#include "support/FuzzText.h"

#include "support/CMemoryFile.h"
#include "support/FuzzCheck.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"

void LoadFuzzText(CTextBuffer& buffer, std::string_view strBytes)
{
    static CMemoryFile s_file;
    s_file.Write(strBytes);
    FUZZ_CHECK(buffer.LoadText(s_file.Path(), LINEEND_DETECT));
}
