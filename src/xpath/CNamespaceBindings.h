#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The prefixes a query may use: those declared on the document element,
// and DEFAULT_PREFIX for its default namespace (XPath 1.0 has no default
// namespace for names, so an unprefixed name never matches an element in
// one).
class CNamespaceBindings {
public:
    static constexpr std::string_view DEFAULT_PREFIX = "_";

    // An empty prefix is the default namespace; a declaration of
    // DEFAULT_PREFIX itself takes the place of the default one.
    void Declare(std::string_view strPrefix, std::string_view strUri);
    // Prefix and namespace name, in the order declared.
    const std::vector<std::pair<std::string, std::string>>& Bindings() const { return m_vecBindings; }

    // The prefixes of the query's qualified names, name tests and variable
    // references, outside its string literals; an axis ("child::") is none.
    static std::vector<std::string_view> QueryPrefixes(std::string_view strQuery);
    // The first prefix the query uses that is not bound, or empty.
    std::string FirstUnknownPrefix(std::string_view strQuery) const;
    // The line that tells the user about an unknown prefix.
    std::string UnknownPrefixMessage(const std::string& strPrefix) const;

private:
    bool IsBound(std::string_view strPrefix) const;

    std::vector<std::pair<std::string, std::string>> m_vecBindings;
};
