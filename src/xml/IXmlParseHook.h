#pragma once

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <string>
#include <string_view>

class ISAXLocator;

// Markup the content handler does not hear of.
enum class XmlMarkup {
    DocumentStart, // the XML declaration, or none: where the document's markup begins
    DocType,       // the document type declaration with its internal subset
    Comment,
    ProcessingInstruction,
};

// Rides along the reader's push parse, to check the document on the way
// (validation): it sees libxml2's parser as it is made and before it is
// freed, every element and piece of text after the content handler, the
// reports the parse makes, and the problems libxml2 raises that are not
// about well-formedness (validity, resources that could not be loaded),
// which do not stop the parse.
class IXmlParseHook {
public:
    virtual ~IXmlParseHook() = default;

    // The document's location, the base of relative locations it names;
    // empty when it has none.
    virtual std::string DocumentUrl() const = 0;
    // The parser is made and its options set; the hook may add options of
    // its own and plug a validator. locator is where the reader stands.
    virtual void OnParserCreated(xmlParserCtxtPtr pCtxt, const ISAXLocator& locator) = 0;
    virtual void OnStartElement(xmlParserCtxtPtr pCtxt, const xmlChar* pszLocalName, const xmlChar* pszPrefix,
                                const xmlChar* pszUri, int nNamespaces, const xmlChar** pNamespaces,
                                int nAttributes, int nDefaulted, const xmlChar** pAttributes) = 0;
    virtual void OnEndElement(xmlParserCtxtPtr pCtxt, const xmlChar* pszLocalName, const xmlChar* pszPrefix,
                              const xmlChar* pszUri) = 0;
    virtual void OnCharacters(xmlParserCtxtPtr pCtxt, const xmlChar* pch, int nLength) = 0;
    // The parser has just read such markup and stands after it; also in
    // the internal subset and in entities, which pCtxt tells. Layout work
    // (Format Document) needs where markup lies; validation does not.
    virtual void OnMarkup(xmlParserCtxtPtr /*pCtxt*/, XmlMarkup /*markup*/) {}
    // A problem of the kind above, at the reader's locator.
    virtual void OnValidityError(const ISAXLocator& locator, const xmlError& error) = 0;
    // A report the parse makes to the error handler (nLevel: an xmlErrorLevel).
    virtual void OnReport(int nLevel, const ISAXLocator& locator, std::string_view strMessage) = 0;
    // Before the parser is freed; bEnded when the document was read to its
    // end without a fatal error or a stop.
    virtual void OnParserFinished(xmlParserCtxtPtr pCtxt, bool bEnded) = 0;
};
