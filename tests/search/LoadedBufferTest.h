#pragma once

#include "textbuffer/CTextBuffer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

// A buffer loaded from a file, so lines may hold NUL bytes; '\n' separates
// the lines of a text, which are stored with CR LF.
class LoadedBufferTest : public ::testing::Test {
protected:
    void Load(const std::string& strText);
    // The buffer's lines joined with "\n".
    std::string Text() const;

    QTemporaryDir m_dir;
    CTextBuffer m_buffer;
};
