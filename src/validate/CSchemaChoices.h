#pragma once

#include <string>

// The schema file the user chose for a document (Validate Against), kept
// per document path in the settings store ("Validation\Schemas").
class CSchemaChoices {
public:
    static std::string Get(const std::string& strDocumentPath);
    static bool Set(const std::string& strDocumentPath, const std::string& strSchemaPath);

private:
    // A path as a settings key: '/' would nest groups, '\' is the store's
    // own separator.
    static std::string Key(const std::string& strPath);
};
