#pragma once

#include <QString>

// The characters the view shows for the bytes of a text: UTF-8 sequences as
// the characters they encode, any other byte as its Windows-1252 character.
QString ShownText(const char* pText, qsizetype nLen);
