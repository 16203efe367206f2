#pragma once

#include "validate/SchemaSpec.h"

class CTextBuffer;

// The schema a document names: the XML Schema of xsi:schemaLocation or
// xsi:noNamespaceSchemaLocation on its root element, else the DTD of its
// DOCTYPE. Only the text up to the root's start tag is read, and nothing
// outside it. Relative schema locations are taken against strFolder, then
// looked up in the XML catalogs.
class CNamedSchema {
public:
    static SCHEMASPEC Find(const CTextBuffer& text, const std::string& strFolder);
    // The location of a schema file named by a document.
    static std::string Resolve(const std::string& strLocation, const std::string& strFolder);
};
