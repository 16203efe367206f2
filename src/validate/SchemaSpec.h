#pragma once

#include <string>

enum SCHEMAKIND { SCHEMA_NONE, SCHEMA_DTD, SCHEMA_XSD, SCHEMA_RNG };

// What to validate against. A DTD without a location is the document's
// own (its DOCTYPE); otherwise strLocation is the schema file, and an XML
// Schema for several namespaces is strImports, a schema that imports them.
struct SCHEMASPEC {
    SCHEMAKIND nKind = SCHEMA_NONE;
    std::string strLocation;
    std::string strImports;
    // How the title and the status bar name it: "catalog.xsd".
    std::string strLabel;
};
